#include "DocItems.h"

#include "CatItems.h"

#include "objects/ObjStream.h"
#include "objects/tools/Tools.h"

IMPLEMENT_CLASS(TDocItem0, TLinesItem)
IMPLEMENT_CLASS(TDocItem, TDocItem0)
IMPLEMENT_CLASS(TDocItemsCollection, TObjectCollection)

TDocItem0::TDocItem0() : CaptionTyp(EmptyInt), Typ(EmptyInt) {}

void TDocItem0::Load(TObjectStream& S) {
    Level = S.ReadInteger();
    Caption = S.ReadString();
    Hint = S.ReadString();
    FileName = S.ReadString();
    VisibleForUser = S.ReadBool();
    Pages = S.ReadString();
    Destination = S.ReadString();
    CaptionTyp = S.ReadInteger();
    Typ = S.ReadInteger();
}

void TDocItem0::Store(TObjectStream& S) {
    S.WriteInteger(Level);
    S.WriteString(Caption);
    S.WriteString(Hint);
    S.WriteString(FileName);
    S.WriteBoolean(VisibleForUser);
    S.WriteString(Pages);
    S.WriteString(Destination);
    S.WriteInteger(CaptionTyp);
    S.WriteInteger(Typ);
}

bool TDocItem0::IsEmpty() const {
    return CaptionTyp == EmptyInt && Typ == EmptyInt && IsBlank(Caption) && IsBlank(Hint) && IsBlank(FileName) &&
           IsBlank(Pages) && IsBlank(Destination);
}

void TDocItem0::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TDocItem0> D(Dest);
    D->Level = Level;
    D->Caption = Caption;
    D->Hint = Hint;
    D->FileName = FileName;
    D->VisibleForUser = VisibleForUser;
    D->Pages = Pages;
    D->Destination = Destination;
    D->CaptionTyp = CaptionTyp;
    D->Typ = Typ;
    D.Commit();
}

TCatItem* TDocItem::GetCatDocItem() const {
    if (Caption.size() < 3 || !Caption.startsWith(QLatin1Char('<')) || !Caption.endsWith(QLatin1Char('>'))) return nullptr;
    const auto& Find = CatItemHooks().FindDocItem;
    return Find ? Find(Caption.mid(1, Caption.size() - 2)) : nullptr;
}

void TDocItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TDocItem> D(Dest);
    inherited::CopyTo(Dest);
    D.Commit();
}
