/*
 * Implements the catalogue items: each class in the chain reads, writes and copies the fields it
 * adds after calling its parent, so the order of those calls is the record layout. Copying passes
 * symbol, description and producer through the virtual getters and setters, while other fields are
 * copied by the class that holds them. Index entries take a short cut: they decode a few fields
 * straight from record bytes and go back to the owner catalogue's file for the description or the
 * full item. Lookups of types, documents and members work through the owner catalogue, so they
 * answer nothing until an owner is set. Producer lookups go through the shared hooks instead.
 */
#include "CatItems.h"

#include "Cat.h"
#include "CatCollection.h"
#include "DocItems.h"
#include "RecordView.h"

#include "components/LookUps.h"

#include "objects/ObjStream.h"
#include "objects/tools/Messages.h"
#include "objects/tools/Tools.h"
#include "platform/core/Codec.h"
#include "platform/core/Reflection.h"

#include <cstring>
#include <memory>

// The hooks are built on the first call, so a module can fill them in whatever the order of static
// initialisation.
TCatItemHooks& CatItemHooks() {
    static TCatItemHooks Hooks;
    return Hooks;
}

// ---------------------------------------------------------------------------------------------------------
// TCatItem

BEGIN_CLASS(TCatItem, TLinesItem)
    PROPERTY("Symbol", &TCatItem::GetSymbol, &TCatItem::SetSymbol)
    PROPERTY("DisplaySymbol", &TCatItem::GetDisplaySymbol, &TCatItem::SetDisplaySymbol)
    PROPERTY("Description", &TCatItem::GetDescription, &TCatItem::SetDescription)
    PROPERTY("Producer", &TCatItem::GetProducer, &TCatItem::SetProducer)
    PROPERTY_READONLY("DisplayProducer", &TCatItem::GetDisplayProducer)
    PROPERTY_READONLY("PipeSymbol", &TCatItem::GetPipeSymbol)
    PROPERTY("Typ", &TCatItem::GetTypProp, &TCatItem::SetTyp)
    PROPERTY("Visible", &TCatItem::Visible, &TCatItem::SetVisible)
    PROPERTY("Predefinied", &TCatItem::Predefinied, &TCatItem::SetPredefinied)
    PROPERTY("NeedOrder", &TCatItem::NeedOrder, &TCatItem::SetNeedOrder)
    PROPERTY("Removed", &TCatItem::Removed, &TCatItem::SetRemoved)
    PROPERTY_READONLY("AddToMat", &TCatItem::GetAddToMat)
    PROPERTY_READONLY("Series", &TCatItem::GetSeries)
    PROPERTY("PictureSymbol", &TCatItem::GetPictureSymbol, &TCatItem::SetPictureSymbol)
    PROPERTY("BlockForDiagramSymbol", &TCatItem::GetBlockForDiagramSymbol, &TCatItem::SetBlockForDiagramSymbol)
    PROPERTY("BlockForPlanSymbol", &TCatItem::GetBlockForPlanSymbol, &TCatItem::SetBlockForPlanSymbol)
END_CLASS

TCatItem::TCatItem() { Number = EmptyInt; }

// The derived parts are already destroyed here, so whoever is notified can use the pointer to drop
// references but gets only TCatItem's own answers from virtual calls.
TCatItem::~TCatItem() { NotifyCatItemDestroyed(FOwner, this); }

Integer TCatItem::GetTypProp() const { return FTyp == EmptyWord ? EmptyInt : Integer(FTyp); }

// Out-of-range values become EmptyWord instead of being cut to 16 bits: 70000 would otherwise turn
// into type 4464. SetRawTyp makes no such check.
void TCatItem::SetTyp(Integer Value) { FTyp = (Value < 0 || Value > 65534) ? EmptyWord : Word(Value); }

// The type is stored as a signed 16-bit number, so the cast to Word brings back types above 32767:
// 40000 is stored as -25536 and read as 40000 again.
void TCatItem::Load(TObjectStream& S) {
    FTyp = Word(S.ReadSmallInt());
    FFlags = LongWord(S.ReadInteger());
}

// Layout B has no flags word, so the flags are made up from the type: visible, unless it is an
// alias. This assigns the whole word, so producer marks must be decoded after it.
void TCatItem::Load16(TObjectStream& S) {
    FTyp = Word(S.ReadSmallInt());
    FFlags = FTyp != AliasItemTyp ? cifVisible : 0;
}

// The order must match Load, and derived classes append their strings after these two values.
void TCatItem::Store(TObjectStream& S) {
    S.WriteSmallInt(SmallInt(FTyp));
    S.WriteInteger(Integer(FFlags));
}

// Of the flags only NeedOrder and Removed survive in layout B, as marks that TSDPCatItem::Store16
// puts before the producer.
void TCatItem::Store16(TObjectStream& S) { S.WriteSmallInt(SmallInt(FTyp)); }

// A display symbol equal to the symbol is redundant, because GetDisplaySymbol falls back to the
// symbol. Once cleared, the display text also follows later changes of the symbol.
void TCatItem::Pack() {
    if (!FDisplaySymbol.isEmpty() && FDisplaySymbol == GetSymbol()) FDisplaySymbol.clear();
}

// The three texts go through virtual getters and setters, so this one method copies them for every
// class of the chain, and a getter that answers for another item puts that item's text into the
// copy. Stream position and state are not passed on, as they describe where this object came from.
void TCatItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatItem> D(Dest);
    D->SetSymbol(GetSymbol());
    D->FDisplaySymbol = FDisplaySymbol;
    D->SetDescription(GetDescription());
    D->SetProducer(GetProducer());
    D->FTyp = FTyp;
    D->FFlags = FFlags;
    D->FOwner = FOwner;
    D.Commit();
}

String TCatItem::GetDisplaySymbol() const { return FDisplaySymbol.isEmpty() ? GetSymbol() : FDisplaySymbol; }

// The producer text is looked up as an item of the producers catalogue. When the hook is unset or
// finds nothing, the stored text itself is shown.
String TCatItem::GetDisplayProducer() const {
    const String Producer = GetProducer();
    const auto& Find = CatItemHooks().FindProducer;
    if (TCatItem* Item = Find ? Find(Producer) : nullptr) return Item->GetDisplaySymbol();
    return Producer;
}

void TCatItem::SetDisplaySymbol(const String& Value) { FDisplaySymbol = TrimStr(Value); }

void TCatItem::CatItemRenamed(const String&, TCatItem*) {}

void TCatItem::ShowInfo(TComponent*) { ShowErrorFmt(20131, {GetSymbol()}); }

// The hook gets the display producer, while the error message names the producer as stored.
void TCatItem::ShowProducerInfo(TComponent* Form) {
    const auto& Show = CatItemHooks().ShowProducerInfo;
    if (!Show || !Show(Form, GetDisplayProducer())) ShowErrorFmt(20130, {GetProducer()});
}

// Loading leaves FOwner unset. Until this or SetOwner has run, the type and document lookups below
// answer null or an empty text.
void TCatItem::ResolveLinks(TCustomCat* Cat) { FOwner = Cat; }

TDocItemsCollection* TCatItem::GetDocItems() {
    TDocItemsCollection* DocItems = nullptr;
    if (FOwner && FOwner->OnGetDocItems) FOwner->OnGetDocItems(this, DocItems);
    return DocItems;
}

TBitmap* TCatItem::GetTypeGlyph() const {
    TCustomLookUpItem* Info = FOwner ? FOwner->FindItemType(GetTypProp()) : nullptr;
    return Info ? Info->GetGlyph() : nullptr;
}

String TCatItem::GetTypeCaption() const {
    TCustomLookUpItem* Info = FOwner ? FOwner->FindItemType(GetTypProp()) : nullptr;
    return Info ? Info->GetCaption() : String();
}

String TCatItem::GetTypeIdStr() const {
    TCustomLookUpItem* Info = FOwner ? FOwner->FindItemType(GetTypProp()) : nullptr;
    return Info ? Info->GetIdStr() : String();
}

// Only the first TAB splits the string. The symbol passes through the virtual SetSymbol, while the
// display symbol is kept exactly as read; without a TAB it is not touched.
void TCatItem::ReadSymbols(TObjectStream& S) {
    const String Text = S.ReadString();
    const qsizetype Tab = Text.indexOf(QLatin1Char('\t'));
    if (Tab < 0) {
        SetSymbol(Text);
    } else {
        SetSymbol(Text.left(Tab));
        FDisplaySymbol = Text.mid(Tab + 1);
    }
}

// Counterpart of ReadSymbols: an empty or equal display symbol is left out, so symbol "A1" with
// display "A-1" gives "A1<TAB>A-1", but with display "A1" gives just "A1".
String TCatItem::SymbolsToWrite() const {
    const String Symbol = GetSymbol();
    if (FDisplaySymbol.isEmpty() || FDisplaySymbol == Symbol) return Symbol;
    return Symbol + QLatin1Char('\t') + FDisplaySymbol;
}

// One mark: '~' NeedOrder, '-' Removed. Both flags are written "-~": a reader that knows one mark still
// sees Removed (the flag that matters most), and "~-" keeps meaning NeedOrder before a producer that
// begins with '-'.
void TCatItem::DecodeProducerMarks(String& Producer) {
    // Flags are only switched on here, never off. "-~ABC" sets both and leaves "ABC"; "~-ABC" sets
    // NeedOrder alone and leaves "-ABC", since nothing more is looked for after a leading '~'.
    if (Producer.isEmpty()) return;
    if (Producer[0] == QLatin1Char('~')) {
        SetNeedOrder(true);
        Producer.remove(0, 1);
    } else if (Producer[0] == QLatin1Char('-')) {
        SetRemoved(true);
        Producer.remove(0, 1);
        if (Producer.startsWith(QLatin1Char('~'))) {
            SetNeedOrder(true);
            Producer.remove(0, 1);
        }
    }
}

// The case with both flags has to be tested first, or one of the two marks would be lost.
String TCatItem::EncodeProducerMarks(const String& Producer) const {
    if (Removed() && NeedOrder()) return QStringLiteral("-~") + Producer;
    if (NeedOrder()) return QLatin1Char('~') + Producer;
    if (Removed()) return QLatin1Char('-') + Producer;
    return Producer;
}

// ---------------------------------------------------------------------------------------------------------
// The chain

IMPLEMENT_CLASS(TSCatItem, TCatItem)

void TSCatItem::Load(TObjectStream& S) {
    inherited::Load(S);
    ReadSymbols(S);
}

void TSCatItem::Load16(TObjectStream& S) {
    inherited::Load16(S);
    FSymbol = S.ReadString();  // whole, as stored
}

void TSCatItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteString(SymbolsToWrite());
}

// Layout B has no place for a display symbol, so only the symbol is written.
void TSCatItem::Store16(TObjectStream& S) {
    inherited::Store16(S);
    S.WriteString(FSymbol);
}

// The destination is set up as this class before the parent copies into it. The symbol then
// arrives through SetSymbol, so there is no field left to copy here; the two classes below work
// the same way.
void TSCatItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TSCatItem> D(Dest);
    inherited::CopyTo(Dest);
    D.Commit();
}

IMPLEMENT_CLASS(TSDCatItem, TSCatItem)

void TSDCatItem::Load(TObjectStream& S) {
    inherited::Load(S);
    FDescription = S.ReadString();
}

void TSDCatItem::Load16(TObjectStream& S) {
    inherited::Load16(S);
    FDescription = S.ReadString();
}

void TSDCatItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteString(GetDescription());
}

void TSDCatItem::Store16(TObjectStream& S) {
    inherited::Store16(S);
    S.WriteString(GetDescription());
}

void TSDCatItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TSDCatItem> D(Dest);
    inherited::CopyTo(Dest);
    D.Commit();
}

IMPLEMENT_CLASS(TSDPCatItem, TSDCatItem)

void TSDPCatItem::Load(TObjectStream& S) {
    inherited::Load(S);
    FProducer = S.ReadString();
}

void TSDPCatItem::Load16(TObjectStream& S) {
    inherited::Load16(S);
    FProducer = S.ReadString();
    // This must follow the inherited call, which assigns the whole flags word and would wipe out
    // flags set from the marks.
    DecodeProducerMarks(FProducer);
}

// No marks are added here, because layout A carries NeedOrder and Removed in its flags word.
void TSDPCatItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteString(GetProducer());
}

void TSDPCatItem::Store16(TObjectStream& S) {
    inherited::Store16(S);
    S.WriteString(EncodeProducerMarks(GetProducer()));
}

void TSDPCatItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TSDPCatItem> D(Dest);
    inherited::CopyTo(Dest);
    D.Commit();
}

IMPLEMENT_CLASS(TSDPPicCatItem, TSDPCatItem)

void TSDPPicCatItem::Load(TObjectStream& S) {
    inherited::Load(S);
    FPictureSymbol = S.ReadString();
}

void TSDPPicCatItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteString(FPictureSymbol);
}

void TSDPPicCatItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TSDPPicCatItem> D(Dest);
    inherited::CopyTo(Dest);
    // The parents copy only symbol, description and producer, so a field added by a class has to
    // be copied by that class.
    D->FPictureSymbol = FPictureSymbol;
    D.Commit();
}

void TSDPPicCatItem::SetPictureSymbol(const String& Value) {
    if (Value != FPictureSymbol) FPictureSymbol = TrimStr(Value);
}

IMPLEMENT_CLASS(TSDPPicBloCatItem, TSDPCatItem)

void TSDPPicBloCatItem::Load(TObjectStream& S) {
    inherited::Load(S);
    FBlockForDiagramSymbol = S.ReadString();
    FBlockForPlanSymbol = S.ReadString();
}

// Both symbols are plain strings without a tag: their order alone tells them apart, so it must
// stay the same as in Load.
void TSDPPicBloCatItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteString(FBlockForDiagramSymbol);
    S.WriteString(FBlockForPlanSymbol);
}

void TSDPPicBloCatItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TSDPPicBloCatItem> D(Dest);
    inherited::CopyTo(Dest);
    D->FBlockForDiagramSymbol = FBlockForDiagramSymbol;
    D->FBlockForPlanSymbol = FBlockForPlanSymbol;
    D.Commit();
}

void TSDPPicBloCatItem::SetBlockForDiagramSymbol(const String& Value) {
    if (Value != FBlockForDiagramSymbol) FBlockForDiagramSymbol = TrimStr(Value);
}

void TSDPPicBloCatItem::SetBlockForPlanSymbol(const String& Value) {
    if (Value != FBlockForPlanSymbol) FBlockForPlanSymbol = TrimStr(Value);
}

IMPLEMENT_CLASS(TSDPPicPicBloCatItem, TSDPPicBloCatItem)

void TSDPPicPicBloCatItem::Load(TObjectStream& S) {
    // The picture symbol follows the two block symbols, whereas in TSDPPicCatItem it comes
    // directly after the producer.
    inherited::Load(S);
    FPictureSymbol = S.ReadString();
}

void TSDPPicPicBloCatItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteString(FPictureSymbol);
}

void TSDPPicPicBloCatItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TSDPPicPicBloCatItem> D(Dest);
    inherited::CopyTo(Dest);
    D->FPictureSymbol = FPictureSymbol;
    D.Commit();
}

void TSDPPicPicBloCatItem::SetPictureSymbol(const String& Value) {
    if (Value != FPictureSymbol) FPictureSymbol = TrimStr(Value);
}

// ---------------------------------------------------------------------------------------------------------
// Alias, documentation and bill-of-materials items

IMPLEMENT_CLASS(TCatReplaceItem, TSDPCatItem)

TCatReplaceItem::TCatReplaceItem() {
    SetTyp(AliasItemTyp);
    SetVisible(false);
}

void TCatReplaceItem::Load(TObjectStream& S) {
    inherited::Load(S);
    Spare = S.ReadInteger();
    // The inherited Load has just replaced all flags with the stored word, which may say visible,
    // so the alias is hidden again.
    SetVisible(false);
}

void TCatReplaceItem::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteInteger(Spare);
}

void TCatReplaceItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatReplaceItem> D(Dest);
    inherited::CopyTo(Dest);
    D->Spare = Spare;
    D.Commit();
}

IMPLEMENT_CLASS(TCatDocItem, TSDPCatItem)

void TCatDocItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatDocItem> D(Dest);
    inherited::CopyTo(Dest);
    D.Commit();
}

IMPLEMENT_CLASS(TCatDocViewerItem, TSDPCatItem)

TCatDocViewerItem::TCatDocViewerItem() : FDocItems(new TDocItemsCollection(2)) { FDocItems->OwnerItem = this; }

TCatDocViewerItem::~TCatDocViewerItem() { delete FDocItems; }

void TCatDocViewerItem::Load(TObjectStream& S) {
    inherited::Load(S);
    const Integer Count = S.ReadInteger();
    // Each entry takes at least 23 bytes: a count the rest of the data cannot hold is damage.
    const int64_t Left = S.Stream() ? S.Stream()->Size() - S.GetPosition() : 0;
    // The product is computed in 64 bits so that a huge count cannot wrap around. A count of 100
    // needs at least 2300 remaining bytes; without a stream nothing is left and only a count of 0
    // passes.
    if (Count < 0 || int64_t(Count) * 23 > Left)
        throw EReadError(QStringLiteral("Nieprawidłowa liczba dokumentów: %1").arg(Count));
    // Entries are added to those already in the list, so Load expects a freshly made item.
    for (Integer I = 0; I < Count; ++I) FDocItems->Insert(LoadNew<TDocItem>(S));
}

void TCatDocViewerItem::Store(TObjectStream& S) {
    inherited::Store(S);
    // The count stands before the entries in the record, so the visible ones are gathered first:
    // with five entries, two of them hidden, 3 is written and three entries follow.
    std::vector<TDocItem0*> Shown;
    for (TObject* O : *FDocItems)
        if (auto* Doc = static_cast<TDocItem0*>(O); Doc->VisibleForUser) Shown.push_back(Doc);
    S.WriteInteger(Integer(Shown.size()));
    for (TDocItem0* Doc : Shown) Doc->Store(S);
}

void TCatDocViewerItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TCatDocViewerItem> D(Dest);
    inherited::CopyTo(Dest);
    // A destination that already holds entries would otherwise end up with both sets. Each entry
    // is copied rather than shared, because both items have a list of their own.
    D->FDocItems->FreeAll();
    for (TObject* O : *FDocItems) D->FDocItems->Insert(CopyObject(static_cast<TDocItem0*>(O)));
    D.Commit();
}

IMPLEMENT_CLASS(TMatCatItem, TSDPCatItem)

void TMatCatItem::Load(TObjectStream& S) {
    inherited::Load(S);
    // ReadSymbols has already split at the TAB, so the bar may be in either part. "S|P" gives
    // symbol "S" and pipe symbol "P"; "S<TAB>D|P" arrives as "S" and "D|P" and gives display
    // symbol "D" and pipe symbol "P".
    if (const qsizetype Bar = FSymbol.indexOf(QLatin1Char('|')); Bar >= 0) {
        // SetSymbol overwrites FSymbol, so the whole text is kept for cutting out the pipe symbol
        // afterwards.
        const String Whole = FSymbol;
        SetSymbol(Whole.left(Bar));
        PipeSymbol = Whole.mid(Bar + 1);
    } else if (const qsizetype DBar = FDisplaySymbol.indexOf(QLatin1Char('|')); DBar >= 0) {
        // The pipe symbol has to be taken before the next line cuts it off.
        PipeSymbol = FDisplaySymbol.mid(DBar + 1);
        FDisplaySymbol = FDisplaySymbol.left(DBar);
    } else {
        PipeSymbol.clear();
    }
}

void TMatCatItem::Store(TObjectStream& S) {
    const String Saved = FSymbol;
    TCatItem* const Ref = CatItem;
    // The string is built while CatItem is still set, so it holds the texts of the item referred
    // to. Symbol "S", display "D" and pipe "P" give "S<TAB>D|P", the form Load takes apart.
    String T = GetSymbol();
    if (GetDisplaySymbol() != T) T += QLatin1Char('\t') + GetDisplaySymbol();
    if (!GetPipeSymbol().isEmpty()) T += QLatin1Char('|') + GetPipeSymbol();
    const String SavedDisplay = FDisplaySymbol;
    // The packed string is the whole symbol string: no second TAB part.
    FSymbol = T;
    FDisplaySymbol.clear();
    // The inherited Store asks the virtual GetSymbol, which would answer the referred item's plain
    // symbol instead of the packed string. With the reference gone, description and producer also
    // come from this line's own fields.
    CatItem = nullptr;
    try {
        inherited::Store(S);
    } catch (...) {
        // Storing must not change the item, even when writing fails, so the three fields are put
        // back before the exception goes on.
        FSymbol = Saved;
        FDisplaySymbol = SavedDisplay;
        CatItem = Ref;
        throw;
    }
    FSymbol = Saved;
    FDisplaySymbol = SavedDisplay;
    CatItem = Ref;
}

void TMatCatItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TMatCatItem> D(Dest);
    inherited::CopyTo(Dest);
    // The inherited copy went through the getters, so the copy's own texts already hold what the
    // referred item answers. The reference itself is shared, not duplicated.
    D->CatItem = CatItem;
    D->PipeSymbol = PipeSymbol;
    D.Commit();
}

// As long as CatItem is set, it hides the line's own texts, so SetSymbol and the other setters
// change fields whose values do not show. The item referred to must stay alive while it is set.
String TMatCatItem::GetSymbol() const { return CatItem ? CatItem->GetSymbol() : FSymbol; }
String TMatCatItem::GetDisplaySymbol() const { return CatItem ? CatItem->GetDisplaySymbol() : inherited::GetDisplaySymbol(); }
String TMatCatItem::GetDescription() const { return CatItem ? CatItem->GetDescription() : FDescription; }
String TMatCatItem::GetProducer() const { return CatItem ? CatItem->GetProducer() : FProducer; }
String TMatCatItem::GetPipeSymbol() const { return CatItem ? CatItem->GetPipeSymbol() : PipeSymbol; }
TObject* TMatCatItem::GetPictureBlock() const { return CatItem ? CatItem->GetPictureBlock() : nullptr; }

// ---------------------------------------------------------------------------------------------------------
// Index entries

IMPLEMENT_CLASS(TIndCatItem, TCatItem)

namespace {

// Reads the parts of a record held in memory; anything beyond End raises.
class TRecordReader {
public:
    TRecordReader(const char* Data, int64_t Pos, int64_t End) : FData(Data), FPos(Pos), FEnd(End) {}
    void Skip(int64_t Count) {
        Need(Count);
        FPos += Count;
    }
    uint16_t Word16() {
        Need(2);
        // Low byte first: bytes 34 12 (hex) give 0x1234. The casts to uint8_t keep bytes above 127
        // from being sign-extended.
        const uint16_t V = uint16_t(uint8_t(FData[FPos]) | (uint8_t(FData[FPos + 1]) << 8));
        FPos += 2;
        return V;
    }
    uint32_t Word32() {
        Need(4);
        uint32_t V = 0;
        for (int I = 3; I >= 0; --I) V = (V << 8) | uint8_t(FData[FPos + I]);
        FPos += 4;
        return V;
    }
    // The bytes of a string with a 16-bit length.
    QByteArray TextBytes() {
        const uint16_t Length = Word16();
        Need(Length);
        // The array refers to the record's memory without copying it, so it must not outlive that
        // memory.
        const QByteArray B = QByteArray::fromRawData(FData + FPos, Length);
        FPos += Length;
        return B;
    }
    String Text() {
        const QByteArray B = TextBytes();
        return AnsiDecode(B.constData(), B.size());
    }

private:
    // Called before every access to the data. Ending exactly at FEnd is allowed: at position 8
    // with end 10, two bytes pass and three raise.
    void Need(int64_t Count) const {
        if (FPos + Count > FEnd) throw EReadError(QStringLiteral("Rekord jest niepełny"));
    }
    const char* FData;
    int64_t FPos;
    int64_t FEnd;
};

// Trims spaces only when there are any (no copy otherwise).
String Trimmed(const String& S) {
    if (S.isEmpty() || (S.front() != QLatin1Char(' ') && S.back() != QLatin1Char(' '))) return S;
    return TrimStr(S);
}

}  // namespace

namespace {

// Free blocks of index entries, linked through their first bytes; blocks are carved from slabs of 64 KiB
// that live as long as the process.
struct TEntryPool {
    // The link lies in the freed entry's own memory, so the list costs nothing extra, but a block
    // must be large enough for a pointer.
    struct TFree {
        TFree* Next;
    };
    TFree* Free = nullptr;
    char* Slab = nullptr;
    size_t Left = 0;
    static constexpr size_t SlabSize = 64 * 1024;

    // A reused block is handed out without looking at Size, so all callers must ask for the same
    // size; operator new of TIndCatItem sees to that.
    void* Take(size_t Size) {
        if (Free) {
            TFree* F = Free;
            Free = F->Next;
            return F;
        }
        // A remainder too small for an entry is given up. With entries of 120 bytes, for example,
        // a slab holds 546 and its last 16 bytes stay unused.
        if (Left < Size) {
            Slab = static_cast<char*>(::operator new(SlabSize));
            Left = SlabSize;
        }
        void* P = Slab;
        Slab += Size;
        Left -= Size;
        return P;
    }
    // The object must already be destroyed, since its first bytes are overwritten by the link. The
    // block freed last is reused first. There is no lock.
    void Give(void* P) {
        auto* F = static_cast<TFree*>(P);
        F->Next = Free;
        Free = F;
    }
};

// The pool has no destructor of its own to run, so entries deleted late at program exit can still
// be given back.
TEntryPool& EntryPool() {
    static TEntryPool Pool;
    return Pool;
}

}  // namespace

void* TIndCatItem::operator new(size_t Size) {
    // A class derived from the entry (none is) takes the general allocator.
    if (Size != sizeof(TIndCatItem)) return ::operator new(Size);
    return EntryPool().Take(Size);
}

// The destructor is virtual, so Size is that of the object's real class. The test must mirror the
// one in operator new, so that a block returns to where it came from.
void TIndCatItem::operator delete(void* P, size_t Size) {
    if (!P) return;
    if (Size != sizeof(TIndCatItem)) {
        ::operator delete(P);
        return;
    }
    EntryPool().Give(P);
}

void TIndCatItem::LoadEntry(const char* Data, int64_t Pos, int64_t End, bool Layout16,
                            TTextCache* Producers) {
    SetState(cisIndexEntry);
    SetStreamPos(Integer(Pos));
    FEndPos = Integer(End);
    TRecordReader R(Data, Pos, End);
    // Steps over the registration code, which takes 2 bytes in layout B and 4 in layout A.
    R.Skip(Layout16 ? 2 : 4);
    SetRawTyp(R.Word16());
    // Kept apart from the type shown, because ReadOwnRecord compares it with the file even after
    // SetRawTyp has changed the other.
    FFileTyp = RawTyp();
    if (Layout16) {
        SetFlags(RawTyp() != AliasItemTyp ? cifVisible : 0);
        FSymbol = R.Text();
    } else {
        SetFlags(R.Word32());
        // The raw bytes are split at the TAB before decoding, so each part is decoded once and no
        // joined string is made.
        const QByteArray Symbols = R.TextBytes();
        const char* Tab = static_cast<const char*>(std::memchr(Symbols.constData(), '\t', size_t(Symbols.size())));
        if (!Tab) {
            FSymbol = Trimmed(AnsiDecode(Symbols.constData(), Symbols.size()));
        } else {
            const qsizetype At = Tab - Symbols.constData();
            FSymbol = Trimmed(AnsiDecode(Symbols.constData(), At));
            // The display symbol stays untrimmed, just as ReadSymbols leaves it, so the entry and
            // its full item agree.
            FDisplaySymbol = AnsiDecode(Tab + 1, Symbols.size() - At - 1);
        }
    }
    // The inner call reads the length and moves past it; only then is the text itself skipped,
    // without being decoded.
    R.Skip(R.Word16());  // the description
    const QByteArray ProducerBytes = R.TextBytes();
    FProducer = Producers ? Producers->Decode(ProducerBytes.constData(), ProducerBytes.size())
                          : AnsiDecode(ProducerBytes.constData(), ProducerBytes.size());
    // Removing a mark changes only this entry's string: it detaches from the text shared with the
    // cache. The flags were set above, so marks add to them.
    if (Layout16) DecodeProducerMarks(FProducer);
    else SetVisible(Visible() && RawTyp() != AliasItemTyp);
}

// The caller must have checked that there is an owner with items; neither is tested here.
QByteArray TIndCatItem::ReadOwnRecord() const {
    TCustomCat* Cat = Owner();
    const QByteArray Record = Cat->Items()->ReadRecord(StreamPos(), FEndPos);
    // The record read must still be this entry's: a file rewritten in place may keep its size and time.
    TIndCatItem Check;
    // Decoding the bytes again with LoadEntry applies the same trimming and splitting as when the
    // index was made, so the symbols can be compared directly. One record needs no producer cache.
    Check.LoadEntry(Record.constData(), 0, Record.size(), Cat->Layout16(), nullptr);
    if (Check.RawTyp() != FFileTyp || Check.FSymbol != FSymbol || Check.FDisplaySymbol != FDisplaySymbol)
        throw EReadError(QStringLiteral("W pliku %1 na pozycji %2 nie ma już elementu '%3'.")
                             .arg(Cat->Items()->FileName())
                             .arg(StreamPos())
                             .arg(FSymbol));
    return Record;
}

String TIndCatItem::GetDescription() const {
    TCustomCat* Cat = Owner();
    if (!Cat || !Cat->Items()) return String();
    try {
        const QByteArray Record = ReadOwnRecord();
        TRecordView View(Record.constData(), Record.size());
        TObjectStream S(&View);
        // Position of the symbol string: code 2 + type 2 = 4 in layout B, code 4 + type 2 + flags
        // 4 = 10 in layout A. The symbol is read only to get past it.
        S.SetPosition(Cat->Layout16() ? 4 : 10);
        S.ReadString();
        String Description = S.ReadString();
        return View.Overrun ? String() : Description;
    } catch (const Exception&) {
        // A description that cannot be read shows as empty, so a list can go on drawing; LoadItem
        // lets the same error through.
        return String();
    }
}

TCatItem* TIndCatItem::LoadItem() const {
    TCustomCat* Cat = Owner();
    if (!Cat || !Cat->Items()) return nullptr;
    return Cat->Items()->ItemFromRecord(ReadOwnRecord(), StreamPos(), Cat->Layout16());
}

// The full item exists only for this call and is freed when it ends, so what ShowInfo starts must
// not hold on to it.
void TIndCatItem::ShowInfo(TComponent* AOwner) {
    std::unique_ptr<TCatItem> Item(LoadItem());
    if (!Item) return;
    Item->ResolveLinks(Owner());
    // ResolveLinks is virtual and an override need not record the owner, so it is set here in any
    // case.
    Item->SetOwner(Owner());
    Item->ShowInfo(AOwner);
}

String TTextCache::Decode(const char* Data, qsizetype Length) {
    // Besides saving work, this keeps an unused slot, whose Bytes are empty, from ever counting as
    // a match.
    if (Length == 0) return String();
    uint32_t Hash = 2166136261u;  // FNV-1a
    for (qsizetype I = 0; I < Length; ++I) Hash = (Hash ^ uint8_t(Data[I])) * 16777619u;
    TSlot& Slot = FSlots[Hash % SlotCount];
    // Different texts can share a slot: hashes 5 and 256 both land in slot 5. The bytes are
    // therefore compared, and a mismatch replaces the slot, which costs a new decoding but never
    // gives a wrong text.
    if (Slot.Bytes.size() == Length && std::memcmp(Slot.Bytes.constData(), Data, size_t(Length)) == 0) return Slot.Text;
    // A real copy of the bytes, since Data belongs to a record buffer the cache does not control.
    Slot.Bytes = QByteArray(Data, Length);
    Slot.Text = AnsiDecode(Data, Length);
    return Slot.Text;
}

// ---------------------------------------------------------------------------------------------------------
// Symbols and series members

// Published for the records that show a member row (a series' member table).
BEGIN_CLASS(TSymbol, TLinesItem)
    PROPERTY("Symbol", &TSymbol::GetSymbol, &TSymbol::SetSymbol)
    PROPERTY_READONLY("DisplaySymbol", &TSymbol::GetDisplaySymbol)
END_CLASS

void TSymbol::Load(TObjectStream& S) { SetSymbol(S.ReadString()); }
void TSymbol::Load16(TObjectStream& S) { SetSymbol(S.ReadString()); }
void TSymbol::Store(TObjectStream& S) { S.WriteString(FSymbol); }
void TSymbol::Store16(TObjectStream& S) { S.WriteString(FSymbol); }

void TSymbol::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TSymbol> D(Dest);
    D->FSymbol = FSymbol;
    D.Commit();
}

IMPLEMENT_CLASS(TSymbolAndCatItem, TSymbol)

String TSymbolAndCatItem::GetDisplaySymbol() const { return CatItem ? CatItem->GetDisplaySymbol() : FSymbol; }

void TSymbolAndCatItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TSymbolAndCatItem> D(Dest);
    inherited::CopyTo(Dest);
    D->CatItem = CatItem;
    D.Commit();
}

IMPLEMENT_CLASS(TSeriesItem, TSymbolAndCatItem)

void TSeriesItem::SetSymbol(const String& Value) {
    FSymbol = TrimStr(Value);
    // The reference always follows the symbol: without a series, an owner or a match it becomes
    // null, so no earlier item is left behind.
    TCustomCat* Cat = Series ? Series->Owner() : nullptr;
    CatItem = Cat ? Cat->FindBySymbol(FSymbol) : nullptr;
}

// Loaded members resolve their item when the series resolves its links.
void TSeriesItem::Load(TObjectStream& S) { FSymbol = TrimStr(S.ReadString()); }
void TSeriesItem::Load16(TObjectStream& S) { FSymbol = TrimStr(S.ReadString()); }

void TSeriesItem::GetLineText(Integer, Integer, String& Text) {
    // The symbol fills a column of exactly six characters plus a space: "AB" is padded with four
    // spaces, "ABCDEFGH" is cut to "ABCDEF".
    String Sym = FSymbol.left(6);
    Text = QStringLiteral("%P") + Sym.leftJustified(6, QLatin1Char(' ')) + QLatin1Char(' ');
}

void TSeriesItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TSeriesItem> D(Dest);
    inherited::CopyTo(Dest);
    // The copy names the same series as the original. The symbol was copied as a field, without
    // SetSymbol and its lookup.
    D->Series = Series;
    D.Commit();
}

TCatItem* TSeriesItem::FindMemberItem(TCustomCat* Own, TCustomCat* Cat,
                                      const std::function<bool(TCatItem*)>& Accept) const {
    TCatItem* Found = Own ? Own->FindBySymbol(GetSymbol()) : nullptr;
    if (!Found && Cat && Cat != Own) Found = Cat->FindBySymbol(GetSymbol());
    // An index entry is either returned as it is or replaced by its full item; Accept is asked in
    // neither case. Reading the full item can raise EReadError.
    if (auto* Entry = dynamic_cast<TIndCatItem*>(Found)) {
        auto* Full = dynamic_cast<TCat*>(Own);
        if (!Full) return Entry;
        TCatItem* Item = Entry->LoadItem();
        if (Item) {
            // The item joins Own before its links are resolved there. Own is searched first, so
            // later lookups can find the full item without reading the record again.
            Full->AddItem(Item);
            Item->ResolveLinks(Full);
            Item->AfterResolveLinks();
        }
        return Item;
    }
    return Found && Found != Series && Accept(Found) ? Found : nullptr;
}
