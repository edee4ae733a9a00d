/*
 * Reads and writes variables and their catalogue in two layouts, the plain methods for one and
 * those ending in 16 for the other. Each Load must read the fields in the order its Store writes
 * them. An item follows its base record with text, value and flags, and a catalogue follows its
 * items with symbol size, decimals and bounds.
 */
#include "VarCat.h"

#include "objects/ObjStream.h"
#include "platform/core/Codec.h"

IMPLEMENT_CLASS(TVarItem, TSDCatItem)

void TVarItem::Load(TObjectStream& S) {
    inherited::Load(S);
    FText = S.ReadString();
    Value = S.ReadDouble();
    Flag1 = S.ReadBool();
    Flag2 = S.ReadBool();
}

void TVarItem::Load16(TObjectStream& S) {
    inherited::Load16(S);
    S.ReadShortStr(FText);
    Value = S.ReadDouble();
    Flag1 = S.ReadBool();
    Flag2 = S.ReadBool();
}

void TVarItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteString(FText);
    S.WriteDouble(Value);
    S.WriteBoolean(Flag1);
    S.WriteBoolean(Flag2);
}

void TVarItem::Store16(TObjectStream& S) {
    inherited::Store16(S);
    const QByteArray Text = AnsiEncode(FText);
    // The length goes into one byte, so 300 would be written as 44. The encoded bytes are counted,
    // not the characters.
    if (Text.size() > 255) throw EObjectStream(-13, {qint64(Text.size())});
    S.WriteByte(Byte(Text.size()));
    if (!Text.isEmpty()) S.Write(Text.constData(), Integer(Text.size()));
    S.WriteDouble(Value);
    S.WriteBoolean(Flag1);
    S.WriteBoolean(Flag2);
}

// Value and the flags do not count: an item with only a number is empty.
bool TVarItem::IsEmpty() const { return IsBlank(FText) && IsBlank(GetSymbol()) && IsBlank(GetDescription()); }

void TVarItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TVarItem> D(Dest);
    inherited::CopyTo(Dest);
    D->FText = FText;
    D->Value = Value;
    D->Flag1 = Flag1;
    D->Flag2 = Flag2;
    D.Commit();
}

BEGIN_CLASS(TVarCat, TCat)
    PROPERTY("MaxSymbolSize", &TVarCat::MaxSymbolSize, &TVarCat::MaxSymbolSize) DEFAULT(8)
    PROPERTY("NumFp", &TVarCat::NumFp, &TVarCat::NumFp) DEFAULT(2)
    PROPERTY("MinValue", &TVarCat::MinValue, &TVarCat::MinValue)
    PROPERTY("MaxValue", &TVarCat::MaxValue, &TVarCat::MaxValue)
END_CLASS

TVarCat::TVarCat(TComponent* AOwner) : TCat(AOwner) { SetSorted(false); }

void TVarCat::ReadItems(TObjectStream& S) {
    // Sorting is switched off before the items are read, as in the constructor.
    SetSorted(false);
    inherited::ReadItems(S);
}

void TVarCat::Load(TObjectStream& S) {
    FSorted = false;
    inherited::Load(S);
    MaxSymbolSize = S.ReadByte();
    NumFp = S.ReadByte();
    MinValue = S.ReadDouble();
    MaxValue = S.ReadDouble();
}

void TVarCat::Load16(TObjectStream& S) {
    FSorted = false;
    inherited::Load16(S);
    MaxSymbolSize = S.ReadByte();
    NumFp = S.ReadByte();
    // Only the catalogue's bounds are 6-byte reals here; the items' values are Doubles in both
    // layouts.
    MinValue = S.ReadReal48();
    MaxValue = S.ReadReal48();
}

void TVarCat::Store(TObjectStream& S) {
    // Writes the items' body alone, so the four fields follow it directly, where Load expects
    // them.
    WriteItems(S);
    S.WriteByte(MaxSymbolSize);
    S.WriteByte(NumFp);
    S.WriteDouble(MinValue);
    S.WriteDouble(MaxValue);
}

void TVarCat::Store16(TObjectStream& S) {
    WriteItems16(S);
    S.WriteByte(MaxSymbolSize);
    S.WriteByte(NumFp);
    S.WriteReal48(MinValue);
    S.WriteReal48(MaxValue);
}
