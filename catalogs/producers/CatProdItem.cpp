/*
 * Stores and copies producer entries in two record layouts: one keeps the five contact values as
 * separate strings after the base record, the other packs four of them in pairs joined by a bar.
 * Each reader takes the strings in the order its writer emits them, so both sides must change
 * together. Showing an entry first tries a replaceable window function, then the base class.
 */
#include "CatProdItem.h"

#include "objects/ObjStream.h"
#include "objects/tools/Messages.h"
#include "platform/core/Reflection.h"

namespace {

// "first|second": the parts before and after the first '|'; no '|' leaves Second empty.
void SplitBar(const String& Text, String& First, String& Second) {
    // Only the first bar splits: "12|ab" gives "12" and "ab", and "a|b|c" gives "a" and "b|c".
    const qsizetype Bar = Text.indexOf(QLatin1Char('|'));
    First = Bar >= 0 ? Text.left(Bar) : Text;
    Second = Bar >= 0 ? Text.mid(Bar + 1) : String();
}

// An empty Second adds no bar, which SplitBar reads back as an empty second part.
String JoinBar(const String& First, const String& Second) {
    return Second.isEmpty() ? First : First + QLatin1Char('|') + Second;
}

}  // namespace

BEGIN_CLASS(TCatProdItem, TSDPPicCatItem)
    PROPERTY("WWW", &TCatProdItem::WWW, &TCatProdItem::SetWWW)
    PROPERTY("Email", &TCatProdItem::Email, &TCatProdItem::SetEmail)
    PROPERTY("Phone", &TCatProdItem::Phone, &TCatProdItem::SetPhone)
    PROPERTY("Fax", &TCatProdItem::Fax, &TCatProdItem::SetFax)
    PROPERTY("Address", &TCatProdItem::Address, &TCatProdItem::SetAddress)
END_CLASS

TProducerInfoWindow& ProducerInfoWindow() {
    // Built on the first call, so a module can set the window whatever the order of static
    // initialisation.
    static TProducerInfoWindow Window;
    return Window;
}

TCatProdItem::TCatProdItem() { SetTyp(1); }

void TCatProdItem::Load(TObjectStream& S) {
    inherited::Load(S);
    FProducer.clear();
    SetWWW(S.ReadString());
    SetEmail(S.ReadString());
    SetPhone(S.ReadString());
    SetFax(S.ReadString());
    SetAddress(S.ReadString());
}

void TCatProdItem::Load16(TObjectStream& S) {
    // The noted position lies two bytes before the type number read next.
    SetStreamPos(Integer(S.GetPosition() - 2));
    S.ReadSmallInt();
    SetTyp(1);
    SetFlags(cifVisible);
    FSymbol = S.ReadString();
    FDescription = S.ReadString();
    S.ReadString();  // the producer of other classes' records
    String Part;
    SplitBar(S.ReadString(), FPhone, FWWW);
    SplitBar(S.ReadString(), FFax, FEmail);
    FAddress = S.ReadString();
}

void TCatProdItem::Store(TObjectStream& S) {
    // Emptied before the base writes its record, because an entry's producer is its own symbol.
    FProducer.clear();
    inherited::Store(S);
    S.WriteString(FWWW);
    S.WriteString(FEmail);
    S.WriteString(FPhone);
    S.WriteString(FFax);
    S.WriteString(FAddress);
}

void TCatProdItem::Store16(TObjectStream& S) {
    S.WriteSmallInt(SmallInt(RawTyp()));
    S.WriteString(FSymbol);
    S.WriteString(FDescription);
    // Keeps the place of the string Load16 drops; without it each later string would be read one
    // field too early.
    S.WriteString(String());
    S.WriteString(JoinBar(FPhone, FWWW));
    S.WriteString(JoinBar(FFax, FEmail));
    S.WriteString(FAddress);
}

void TCatProdItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatProdItem> D(Dest);
    inherited::CopyTo(Dest);
    D->FWWW = FWWW;
    D->FEmail = FEmail;
    D->FPhone = FPhone;
    D->FFax = FFax;
    D->FAddress = FAddress;
    D.Commit();
}

void TCatProdItem::ShowInfo(TComponent* Owner) {
    // An unset function and one that returns false both fall back to the base class.
    if (!ProducerInfoWindow() || !ProducerInfoWindow()(Owner, this)) inherited::ShowInfo(Owner);
}
