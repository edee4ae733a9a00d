/*
 * Keeps a document reference in its stored form and turns it into what a user sees. Load, Store
 * and CopyTo move the raw fields, while the getters add what the functions in DocItemHooks supply:
 * a type's caption, its image and the shared folder. Those functions may be unset, so the code
 * here tests each before calling it. TDocItem adds the lookup that turns a caption in angle
 * brackets into a catalogue item.
 */
#include "DocItems.h"

#include "CatItems.h"

#include "objects/ObjStream.h"
#include "objects/tools/Tools.h"
#include "platform/core/Reflection.h"

IMPLEMENT_CLASS(TDocItem, TDocItem0)
IMPLEMENT_CLASS(TDocItemsCollection, TObjectCollection)

BEGIN_CLASS(TDocItem0, TLinesItem)
    PROPERTY("Level", &TDocItem0::GetLevel, &TDocItem0::Level)
    PROPERTY("Caption", &TDocItem0::GetCaption, &TDocItem0::Caption)
    PROPERTY("Hint", &TDocItem0::Hint, &TDocItem0::Hint)
    PROPERTY("FileName", &TDocItem0::GetFileName, &TDocItem0::SetFileName)
    PROPERTY("VisibleForUser", &TDocItem0::VisibleForUser, &TDocItem0::VisibleForUser)
    PROPERTY("Pages", &TDocItem0::Pages, &TDocItem0::SetPages)
    PROPERTY("Destination", &TDocItem0::Destination, &TDocItem0::SetDestination)
    PROPERTY("CaptionTyp", &TDocItem0::CaptionTyp, &TDocItem0::CaptionTyp)
    PROPERTY("Typ", &TDocItem0::Typ, &TDocItem0::Typ)
    PROPERTY_READONLY("IsDocItem", &TDocItem0::IsDocItem)
END_CLASS

TDocItemHooks& DocItemHooks() {
    // Made on the first call and shared by all entries; its functions are empty until assigned.
    static TDocItemHooks Hooks;
    return Hooks;
}

TDocItem0::TDocItem0() : CaptionTyp(EmptyInt), Typ(EmptyInt) {}

String TDocItem0::GetCaption() const {
    if (!Caption.isEmpty()) return Caption;
    const auto& TypeCaption = DocItemHooks().TypeCaption;
    return CaptionTyp != EmptyInt && TypeCaption ? TypeCaption(CaptionTyp) : String();
}

// The folder and the rest are joined without a separator, so the folder text must end with its
// own. With folder "D:/doc/", ":a.pdf" gives "D:/doc/a.pdf".
String TDocItem0::GetFileName() const {
    if (!FileName.startsWith(QLatin1Char(':'))) return FileName;
    const auto& Dir = DocItemHooks().FamilyDocDir;
    return (Dir ? Dir() : String()) + FileName.mid(1);
}

void TDocItem0::SetFileName(const String& Value) {
    const String Name = TrimStr(Value);
    const auto& DirSource = DocItemHooks().FamilyDocDir;
    const String Dir = DirSource ? DirSource() : String();
    // An empty folder must not be searched for: it would be found at position 0 and every name
    // would get a ':'. The match ignores case, so with "D:/doc/" the name "d:/DOC/a.pdf" is stored
    // as ":a.pdf".
    const qsizetype At = Dir.isEmpty() ? -1 : Name.indexOf(Dir, 0, Qt::CaseInsensitive);
    FileName = At >= 0 ? QLatin1Char(':') + Name.mid(At + Dir.size()) : Name;
}

bool TDocItem0::IsDocItem() const {
    // Tests the raw Caption, not GetCaption, so a type's caption never counts. Three characters
    // are the least that leave a symbol between the brackets.
    return Caption.size() >= 3 && Caption.startsWith(QLatin1Char('<')) && Caption.endsWith(QLatin1Char('>'));
}

Integer TDocItem0::TypeImageIndex() const {
    const auto& Image = DocItemHooks().TypeImageIndex;
    return Image && CaptionTyp != EmptyInt ? Image(CaptionTyp) : -1;
}

Integer TDocItem0::StartPage() const {
    if (Pages.isEmpty()) return 1;
    const QChar First = Pages[0];
    if (First == QLatin1Char('-')) {
        bool Ok = false;
        // The whole text must be a number here: "-3" gives -3, but "-3-5" does not convert and
        // gives 1.
        const Integer Value = Pages.toInt(&Ok);
        return Ok ? Value : 1;
    }
    if (!First.isDigit()) return 1;
    qsizetype End = 0;
    while (End < Pages.size() && Pages[End].isDigit() && Pages[End].unicode() < 128) ++End;
    bool Ok = false;
    // "12-15" gives 12. Without an ASCII digit at the start the text is empty, and this, like a
    // number too large for an Integer, gives 1.
    const Integer Value = Pages.left(End).toInt(&Ok);
    return Ok ? Value : 1;
}

void TDocItem0::Load(TObjectStream& S) {
    // The fields are set directly, without the setters, so a leading ':' stays as stored. The
    // order must match Store.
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
    // Level and VisibleForUser do not count, so an entry with only these set is still empty.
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
    if (!IsDocItem()) return nullptr;
    const auto& Find = CatItemHooks().FindDocItem;
    // "<AB1>" is looked up as "AB1".
    return Find ? Find(Caption.mid(1, Caption.size() - 2)) : nullptr;
}

void TDocItem::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TDocItem> D(Dest);
    // The base copy fills the fields through the same Dest; TDocItem has none of its own.
    inherited::CopyTo(Dest);
    D.Commit();
}
