#pragma once
// Document entries of catalogue items: TDocItem0 (one titled reference to a document file) and TDocItem,
// whose caption "<symbol>" names an item of the documentation catalogue. Only the stored form and the
// copy live here; the document types and the viewer belong to the documentation module.
#include "objects/Collections.h"

class TCatItem;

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
    TDocItem0* Doc(Integer Index) const { return static_cast<TDocItem0*>(At(Index)); }
};
