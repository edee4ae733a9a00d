#pragma once
// TCollection / TCollectionItem: owned lists of persistent items of one class, stored in form resources
// as `Name = <item ... end item ... end>`.
//
// An item class has the constructor TFooItem(TCollection* Collection) and is created through its
// metaclass: `new TCollection(TFooItem::StaticClass())` makes a collection of TFooItem. Items are freed
// by the collection (Clear, Delete, its destructor) or by freeing them, which takes them out.
#include "Persistent.h"

#include <vector>

class TCollection;

class TCollectionItem : public TPersistent {
    DECLARE_CLASS(TCollectionItem, TPersistent)
public:
    explicit TCollectionItem(TCollection* Collection);
    ~TCollectionItem() override;

    TCollection* Collection() const { return FCollection; }
    // Moves the item to another collection (nullptr: none; the item is then the caller's to free).
    virtual void SetCollection(TCollection* Value);
    // Unique within the collection, kept when items move.
    int ID() const { return FID; }
    int Index() const;
    virtual void SetIndex(int Value);
    virtual String GetDisplayName();
    virtual void SetDisplayName(const String& Value);
    String GetNamePath() override;

protected:
    // Tells the collection that this item (or, with AllItems, every item) changed.
    void Changed(bool AllItems);
    TPersistent* GetOwner() override;

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    int FID = 0;
};

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollection : public TPersistent {
    DECLARE_CLASS(TCollection, TPersistent)
public:
    explicit TCollection(TClass ItemClass);
    ~TCollection() override;

    TClass ItemClass() const { return FItemClass; }
    int Count() const { return static_cast<int>(FItems.size()); }
    TCollectionItem* Items(int Index) const;  // EListError out of range
    TCollectionItem* operator[](int Index) const { return Items(Index); }

    TCollectionItem* Add();
    TCollectionItem* Insert(int Index);
    void Delete(int Index);
    void Clear();
    TCollectionItem* FindItemID(int ID) const;

    // Changes between BeginUpdate and EndUpdate are reported once, by the last EndUpdate.
    virtual void BeginUpdate();
    virtual void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // Copies the items of another collection (Assign of each item); anything else goes to inherited.
    void Assign(TPersistent* Source) override;
    String GetNamePath() override;
    // Name of the property that holds this collection in its owner ("Columns"), for GetNamePath.
    const String& PropName() const { return FPropName; }
    void SetPropName(const String& Value) { FPropName = Value; }
    TPersistent* Owner() { return GetOwner(); }

protected:
    // Item is the changed item, nullptr when the whole collection changed.
    virtual void Update(TCollectionItem* Item);
    virtual void Notify(TCollectionItem* Item, TCollectionNotification Action);
    void Changed();
    virtual void SetItemName(TCollectionItem* Item);

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* Item);
    void RemoveItem(TCollectionItem* Item);

    TClass FItemClass;
    std::vector<TCollectionItem*> FItems;
    int FUpdateCount = 0;
    int FNextID = 0;
    String FPropName;
};

// A collection that belongs to an object (GetOwner answers it): the usual kind inside components.
class TOwnedCollection : public TCollection {
    DECLARE_CLASS(TOwnedCollection, TCollection)
public:
    TOwnedCollection(TPersistent* AOwner, TClass ItemClass) : TCollection(ItemClass), FOwner(AOwner) {}

protected:
    TPersistent* GetOwner() override { return FOwner; }

private:
    TPersistent* FOwner;
};
