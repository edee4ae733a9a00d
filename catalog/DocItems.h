#pragma once
// Document entries of catalogue items: TDocItem0 (one titled reference to a document file) and TDocItem,
// whose caption "<symbol>" names an item of the documentation catalogue. Only the stored form and the
// copy live here; the document types and the viewer belong to the documentation module.
#include "objects/Collections.h"
#include "objects/tools/Tools.h"

#include <functional>

class TCatItem;

// What document entries take from the documentation module: the caption and image of a document type
// code, and the shared documentation folder (stored file names beginning with ':' lie in it).
struct TDocItemHooks {
    std::function<String(Integer Code)> TypeCaption;
    std::function<Integer(Integer Code)> TypeImageIndex;
    std::function<String()> FamilyDocDir;
};
TDocItemHooks& DocItemHooks();

class TDocItem0 : public TLinesItem {
    DECLARE_CLASS(TDocItem0, TLinesItem)
public:
    Integer Level = 0;
    String Caption;
    String Hint;
    String FileName;  // stored form (may begin with ':')
    bool VisibleForUser = true;
    String Pages;
    String Destination;
    Integer CaptionTyp;
    Integer Typ;
    TDocItem0();

    // Published forms of the fields.
    Integer GetLevel() const { return Level < 0 ? 0 : Level; }
    // The stored caption, else the caption of the document type CaptionTyp.
    String GetCaption() const;
    // A stored name beginning with ':' lies in the shared documentation folder.
    String GetFileName() const;
    // Trimmed; a name inside the shared documentation folder is stored as ':' and the rest.
    void SetFileName(const String& Value);
    void SetPages(const String& Value) { Pages = TrimStr(Value); }
    void SetDestination(const String& Value) { Destination = TrimStr(Value); }
    // The caption names a documentation item: "<symbol>".
    bool IsDocItem() const;
    // The image of the document type CaptionTyp; -1 without one.
    Integer TypeImageIndex() const;
    // The page a viewer opens first: 1 for no page list or one that starts with another character, the
    // number of a list starting with '-', else the number its leading digits make.
    Integer StartPage() const;

    // Layout A only: Int32 Level, Caption, Hint, FileName, Boolean VisibleForUser, Pages, Destination,
    // Int32 CaptionTyp, Int32 Typ.
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    bool IsEmpty() const override;
    void CopyTo(TStreamableObject*& Dest) const override;
    virtual TCatItem* GetCatDocItem() const { return nullptr; }
};

class TDocItem : public TDocItem0 {
    DECLARE_CLASS(TDocItem, TDocItem0)
public:
    // The documentation item named "<symbol>" by the caption, else nil.
    TCatItem* GetCatDocItem() const override;
    void CopyTo(TStreamableObject*& Dest) const override;
};

// The document list of an item (owning).
class TDocItemsCollection : public TObjectCollection {
    DECLARE_CLASS(TDocItemsCollection, TObjectCollection)
public:
    explicit TDocItemsCollection(Integer ALimit = 0) : TObjectCollection(ALimit) {}
    // The item whose list this is (nil for a list of its own): a view of the list holds it (CatHolds.h).
    TCatItem* OwnerItem = nullptr;
    TDocItem0* Doc(Integer Index) const { return static_cast<TDocItem0*>(At(Index)); }
};
