/*
 * Keeps an ordered list of owned items and reports changes through overridable hooks. Membership
 * changes from the item's side: constructing, moving or destroying an item runs SetCollection,
 * which calls RemoveItem on the old collection and InsertItem on the new one, and those two
 * maintain the item's back pointer. Adding therefore only needs the class's factory, and deleting
 * only needs to free the item. Update is held back while FUpdateCount is above zero, whereas
 * Notify runs at once.
 */
#include "Collection.h"

#include "FormResources.h"

#include <algorithm>

IMPLEMENT_CLASS(TCollectionItem, TPersistent)
IMPLEMENT_CLASS(TCollection, TPersistent)
IMPLEMENT_CLASS(TOwnedCollection, TCollection)

TCollectionItem::TCollectionItem(TCollection* Collection) { SetCollection(Collection); }

TCollectionItem::~TCollectionItem() {
    SetCollection(nullptr);
    ForgetFixups(this);
}

void TCollectionItem::SetCollection(TCollection* Value) {
    if (FCollection == Value) return;
    if (FCollection) FCollection->RemoveItem(this);
    if (Value) Value->InsertItem(this);
}

int TCollectionItem::Index() const {
    if (!FCollection) return -1;
    const auto& L = FCollection->FItems;
    const auto It = std::find(L.begin(), L.end(), this);
    return It == L.end() ? -1 : static_cast<int>(It - L.begin());
}

// Value is the final position: with A B C D, moving A to 2 first leaves B C D, then gives B C A D.
// A negative Value is ignored and one past the end means last.
void TCollectionItem::SetIndex(int Value) {
    const int Cur = Index();
    if (Cur < 0 || Value < 0 || Value == Cur) return;
    auto& L = FCollection->FItems;
    Value = std::min(Value, static_cast<int>(L.size()) - 1);
    L.erase(L.begin() + Cur);
    L.insert(L.begin() + Value, this);
    Changed(true);
}

String TCollectionItem::GetDisplayName() { return ClassName(); }

void TCollectionItem::SetDisplayName(const String&) { Changed(false); }

String TCollectionItem::GetNamePath() {
    if (!FCollection) return ClassName();
    return QStringLiteral("%1[%2]").arg(FCollection->GetNamePath()).arg(Index());
}

void TCollectionItem::Changed(bool AllItems) {
    if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

TPersistent* TCollectionItem::GetOwner() { return FCollection; }

TCollection::TCollection(TClass ItemClass) : FItemClass(ItemClass) {
    if (!ItemClass || !ItemClass->InheritsFrom(TCollectionItem::StaticClass()))
        throw EInvalidCast(QStringLiteral("A collection holds TCollectionItem descendants"));
}

// Each item's destructor takes it out of FItems, which ends the loop. Overrides in derived classes
// are already out of reach here, so RemoveItem calls this class's empty Notify.
TCollection::~TCollection() {
    FUpdateCount = 1;  // no change reports while going away
    while (!FItems.empty()) FreeObject(FItems.back());
}

TCollectionItem* TCollection::Items(int Index) const {
    if (Index < 0 || Index >= Count()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FItems[static_cast<std::size_t>(Index)];
}

TCollectionItem* TCollection::Add() {
    if (!FItemClass->CollectionItemFactory)
        throw EAbstractError(QStringLiteral("Cannot create an instance of abstract class %1").arg(FItemClass->ClassName()));
    return FItemClass->CollectionItemFactory(this);
}

TCollectionItem* TCollection::Insert(int Index) {
    TCollectionItem* Item = Add();
    Item->SetIndex(Index);
    return Item;
}

// Hooks hear cnDeleting first, then cnExtracting when the item's destructor reaches RemoveItem.
void TCollection::Delete(int Index) {
    TCollectionItem* Item = Items(Index);
    Notify(Item, cnDeleting);
    FreeObject(Item);
}

void TCollection::Clear() {
    if (FItems.empty()) return;
    BeginUpdate();
    try {
        while (!FItems.empty()) FreeObject(FItems.back());
    } catch (...) {
        // Without this a throw would leave the count raised and Update silent from then on.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int ID) const {
    for (TCollectionItem* Item : FItems)
        if (Item->FID == ID) return Item;
    return nullptr;
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

// Only the outermost call brings the count to 0 and reports; an unmatched call leaves it at 0 and
// still reports.
void TCollection::EndUpdate() {
    if (FUpdateCount > 0) --FUpdateCount;
    Changed();
}

void TCollection::Changed() {
    if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

void TCollection::SetItemName(TCollectionItem*) {}

// The back pointer and ID are set before the hooks run, so they can use both. FNextID only grows,
// so a removed item's ID is not handed out again, and a moved item gets a new one.
void TCollection::InsertItem(TCollectionItem* Item) {
    FItems.push_back(Item);
    Item->FCollection = this;
    Item->FID = FNextID++;
    SetItemName(Item);
    Notify(Item, cnAdded);
    Changed();
}

// Notify comes before the erase, while the item still has its Index and collection.
void TCollection::RemoveItem(TCollectionItem* Item) {
    Notify(Item, cnExtracting);
    const auto It = std::find(FItems.begin(), FItems.end(), Item);
    if (It != FItems.end()) FItems.erase(It);
    Item->FCollection = nullptr;
    Changed();
}

void TCollection::Assign(TPersistent* Source) {
    if (auto* Other = dynamic_cast<TCollection*>(Source)) {
        // Clear would otherwise empty the very list being copied.
        if (Other == this) return;
        BeginUpdate();
        try {
            Clear();
            for (TCollectionItem* Item : Other->FItems) Add()->Assign(Item);
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
        return;
    }
    inherited::Assign(Source);
}

String TCollection::GetNamePath() {
    TPersistent* O = GetOwner();
    if (!O) return ClassName();
    const String S = O->GetNamePath();
    if (S.isEmpty() || FPropName.isEmpty()) return S.isEmpty() ? ClassName() : S;
    return S + QLatin1Char('.') + FPropName;
}
