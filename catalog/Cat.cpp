/*
 * Keeps a catalogue's items in one replaceable collection, fills it from a file or an object
 * stream, searches it by symbol and runs the dialogs over it. A load first frees the old
 * collection with Unload and then installs the new one through SetItems, and watchers are told
 * with a null item when the whole content changes. Counting, indexing and searching run on into
 * the next catalogue of the chain. A set of live catalogues lets an item report its destruction
 * without touching a catalogue already gone. The functions at the end keep recently used items of
 * an index catalogue in a temporary one and rename an item across a chain.
 */
#include "Cat.h"

#include "CatHolds.h"

#include "components/Fields.h"
#include "components/LookUps.h"
#include "platform/forms/WaitCursor.h"

#include "objects/Compare.h"
#include "objects/tools/DrawHelpers.h"
#include "platform/graphics/ImgList.h"
#include "objects/ObjStream.h"
#include "objects/tools/Messages.h"
#include "platform/core/Collation.h"

#include <unordered_set>

namespace {

// Catalogues alive: an item outliving the catalogue it names as owner must not report to it.
std::unordered_set<const TCustomCat*>& LiveCats() {
    // A function-local static is built on first use, so a catalogue constructed during static
    // initialisation finds the set ready.
    static std::unordered_set<const TCustomCat*> Cats;
    return Cats;
}

// Alias chains longer than this are taken as a cycle: nothing is found.
constexpr int MaxAliasDepth = 16;

// An alias holds in its producer the symbol to look for next; the Depth searches below follow it
// from there.
bool IsAlias(const TCatItem* Item) { return Item->GetTyp() == AliasItemTyp; }

}  // namespace

// The pointer is looked up in the set and not dereferenced, so the question can be asked about a
// catalogue that has been freed.
bool IsLiveCatalogue(const TCustomCat* Cat) { return Cat && LiveCats().count(Cat); }

// The destructor takes the catalogue out of the set as its last step, so reports made while it
// unloads its items still get through.
void NotifyCatItemDestroyed(TCustomCat* Cat, TCatItem* Item) {
    if (Cat && LiveCats().count(Cat)) Cat->ItemDestroyed(Item);
}

// No filter and a filter with no bit set both allow everything, even a type outside the filter's
// range. Once a bit is set, the range is checked before the bit is read: -1 or 300 is then
// refused, and 7 passes if bit 7 is set.
bool TypeAllowed(const TTypeFilter* Filter, Integer Typ) {
    if (!Filter || Filter->none()) return true;
    return Typ >= 0 && Typ <= 255 && Filter->test(size_t(Typ));
}

IMPLEMENT_CLASS(TCatDlgBase, TComponent)

// ---------------------------------------------------------------------------------------------------------
// TCustomCat

BEGIN_CLASS(TCustomCat, TCatalogBase)
    PROPERTY("Caption", &TCustomCat::Caption, &TCustomCat::Caption)
    PROPERTY("Hint", &TCustomCat::Hint, &TCustomCat::Hint)
    PROPERTY("AllowEmptySymbols", &TCustomCat::AllowEmptySymbols, &TCustomCat::AllowEmptySymbols) DEFAULT(false)
    PROPERTY("AllowDuplicates", &TCustomCat::AllowDuplicates, &TCustomCat::AllowDuplicates) DEFAULT(false)
    PROPERTY("FileName", &TCustomCat::FileName, &TCustomCat::FileName)
    PROPERTY("DefaultExt", &TCustomCat::DefaultExt, &TCustomCat::DefaultExt)
    PROPERTY("Filter", &TCustomCat::Filter, &TCustomCat::Filter)
    PROPERTY("FilterIndex", &TCustomCat::FilterIndex, &TCustomCat::FilterIndex) DEFAULT(1)
    PROPERTY("InitialDir", &TCustomCat::InitialDir, &TCustomCat::InitialDir)
    PROPERTY("OpenTitle", &TCustomCat::OpenTitle, &TCustomCat::OpenTitle)
    PROPERTY("StoreTitle", &TCustomCat::StoreTitle, &TCustomCat::StoreTitle)
    PROPERTY("ImageIndex", &TCustomCat::ImageIndex, &TCustomCat::ImageIndex) DEFAULT(-1)
    PROPERTY("TabImageIndex", &TCustomCat::GetTabImageIndex, &TCustomCat::SetTabImageIndex) DEFAULT(-1)
    PROPERTY("Id", &TCustomCat::Id, &TCustomCat::Id) DEFAULT(0)
    PROPERTY("ViewEx", &TCustomCat::ViewEx, &TCustomCat::ViewEx) DEFAULT(false)
    PROPERTY("SelectEx", &TCustomCat::SelectEx, &TCustomCat::SelectEx) DEFAULT(false)
    PROPERTY("System", &TCustomCat::System, &TCustomCat::System) DEFAULT(true)
    PROPERTY("NewCatItemClassTypeId", &TCustomCat::NewCatItemClassTypeId, &TCustomCat::NewCatItemClassTypeId) DEFAULT(0)
    PROPERTY("ItemsTypeLookUp", &TCustomCat::ItemsTypeLookUp, &TCustomCat::SetItemsTypeLookUp)
    PROPERTY("EditCatDlg", &TCustomCat::EditCatDlg, &TCustomCat::SetEditCatDlg)
    PROPERTY("ViewCatDlg", &TCustomCat::ViewCatDlg, &TCustomCat::SetViewCatDlg)
    PROPERTY("SelectCatDlg", &TCustomCat::SelectCatDlg, &TCustomCat::SetSelectCatDlg)
    PROPERTY("CatManagerDlg", &TCustomCat::CatManagerDlg, &TCustomCat::SetCatManagerDlg)
    PROPERTY("KeepStreamOpen", &TCustomCat::KeepStreamOpen, &TCustomCat::SetKeepStreamOpen) DEFAULT(false)
    PROPERTY("Images", &TCustomCat::Images, &TCustomCat::SetImages)
    EVENT("OnGetNewItem", &TCustomCat::OnGetNewItem)
    EVENT("OnInsertItem", &TCustomCat::OnInsertItem)
    EVENT("OnDeleteItem", &TCustomCat::OnDeleteItem)
    EVENT("OnLoadItems", &TCustomCat::OnLoadItems)
    EVENT("OnStoreItems", &TCustomCat::OnStoreItems)
    EVENT("OnItemSelChange", &TCustomCat::OnItemSelChange)
    EVENT("OnGetFormEx", &TCustomCat::OnGetFormEx)
    EVENT("OnFindCatItemEx", &TCustomCat::OnFindCatItemEx)
    EVENT("OnGetDocItems", &TCustomCat::OnGetDocItems)
    EVENT("OnDrawCatItem", &TCustomCat::OnDrawCatItem)
    EVENT("OnMeasureCatItem", &TCustomCat::OnMeasureCatItem)
END_CLASS

BEGIN_CLASS(TCat, TCustomCat)
    EVENT("OnTabEdit", &TCat::OnTabEdit)
END_CLASS

TCustomCat::TCustomCat(TComponent* AOwner) : TCatalogBase(AOwner) {
    LiveCats().insert(this);
    // A new catalogue has an empty collection, but Unload leaves none at all until the next
    // SetItems, which is why the methods below test FItems.
    SetItems(new TCatCollection(10));
}

TCustomCat::~TCustomCat() {
    // Unload throws while this flag is set, and an exception leaving a destructor would end the
    // program.
    FInDialog = false;
    Unload();
    // Fields that name this catalogue forget it (their setter leaves the list).
    while (!FLinkedFields.empty()) {
        // The field leaves the list before its setter runs, so each turn shortens the list even if
        // the setter removes nothing; a RemoveLinkedField from the setter then finds no entry and
        // changes nothing.
        TCustomQVField* Field = FLinkedFields.back();
        FLinkedFields.pop_back();
        Field->RemoveFreeNotification(this);
        // A field that names another catalogue by now keeps it.
        if (Field->Cat() == this) Field->SetCat(nullptr);
    }
    LiveCats().erase(this);
}

TCustomCat* TCustomCat::CreateFromFile(TComponent* AOwner, const String& AFileName, TFileVerInfo* VerInfo, bool ShowErrors) {
    auto* Cat = new TCat(AOwner);
    // The flag is cleared to agree with the false given to the loader, so a later Load into this
    // catalogue is unsorted as well.
    Cat->FSorted = false;
    Cat->SetItems(TCatCollection::LoadFromFile(AFileName, VerInfo, ShowErrors, false));
    return Cat;
}

TCustomCat* TCustomCat::CreateFromFile16(TComponent* AOwner, const String& AFileName, TFileVerInfo* VerInfo, bool ShowErrors) {
    auto* Cat = new TCat(AOwner);
    Cat->FSorted = false;
    Cat->FLayout16 = true;
    Cat->SetItems(TCatCollection::LoadFromFile16(AFileName, VerInfo, ShowErrors, false));
    return Cat;
}

// Takes ownership of Items and frees the collection held before; passing the current one again
// frees nothing. A comparison set earlier is handed to the new collection. After an Unload there
// is no old collection, so watchers are not told a second time.
void TCustomCat::SetItems(TCatCollection* Items) {
    TCatCollection* Old = FItems != Items ? FItems : nullptr;
    // Whoever is told of the items going meanwhile finds the new collection, never the one being freed.
    FItems = Items;
    delete Old;
    if (FItems && FCompare) FItems->SetCompare(FCompare);
    if (Old) TellWatchers(nullptr);
}

// The dialog check comes before any field changes, so a refused load leaves the catalogue as it
// was. The old items are freed before the file is read, so when the loader throws, the catalogue
// is left without a collection.
void TCustomCat::LoadFromFile(const String& AFileName, TFileVerInfo* VerInfo, bool ShowErrors, bool ASorted) {
    CheckNotInDialog();
    FSorted = ASorted;
    FLayout16 = false;
    Unload();
    SetItems(TCatCollection::LoadFromFile(AFileName, VerInfo, ShowErrors, ASorted));
}

void TCustomCat::LoadFromFile16(const String& AFileName, TFileVerInfo* VerInfo, bool ShowErrors, bool ASorted) {
    CheckNotInDialog();
    FSorted = ASorted;
    FLayout16 = true;
    Unload();
    SetItems(TCatCollection::LoadFromFile16(AFileName, VerInfo, ShowErrors, ASorted));
}

void TCustomCat::ReadItems(TObjectStream& S) {
    if (!FItems) SetItems(NewCollection());
    FModified = false;
    // The notice is sent from a destructor, so watchers hear of the change even when reading
    // throws halfway.
    struct TTell {
        TCustomCat* Cat;
        ~TTell() { Cat->TellWatchers(nullptr); }
    } Tell{this};
    FItems->ReadItems(S);
}

void TCustomCat::WriteItems(TObjectStream& S) {
    // This clears the catalogue's own flag; the collection has one too, and GetModified answers
    // true while either is set.
    FModified = false;
    // Without a collection an empty temporary one is stored, so the stream still gets a complete
    // record and a matching read stays in step.
    if (FItems) FItems->Store(S);
    else TCatCollection().Store(S);
}

void TCustomCat::WriteItems16(TObjectStream& S) {
    FModified = false;
    if (FItems) FItems->Store16(S);
    else TCatCollection().Store16(S);
}

// Unlike ReadItems, which reads into the collection at hand, this starts from a fresh one. The
// sort flag and, through SetItems, the comparison are in place before the first item is read.
void TCustomCat::Load(TObjectStream& S) {
    CheckNotInDialog();
    Unload();
    SetItems(NewCollection());
    FItems->SetLimit(0);
    FItems->SetSorted(FSorted);
    FItems->Load(S);
}

void TCustomCat::Load16(TObjectStream& S) {
    CheckNotInDialog();
    Unload();
    FLayout16 = true;
    SetItems(NewCollection());
    FItems->SetLimit(0);
    FItems->SetSorted(FSorted);
    FItems->Load16(S);
}

// The flag is cleared after a successful write, so a failed save leaves the catalogue marked as
// changed. A catalogue without a collection gets an empty one first, so there is something to
// write.
bool TCustomCat::SaveToFile(const String& AFileName, TFileVerInfo* VerInfo) {
    if (!FItems) SetItems(NewCollection());
    const bool Saved = FItems->SaveToFile(AFileName, VerInfo);
    if (Saved) FModified = false;
    return Saved;
}

// Called before items are freed by loading, unloading or clearing, because an open dialog may
// still hold pointers to them. It throws, so the caller's remaining steps are skipped.
void TCustomCat::CheckNotInDialog() const {
    if (FInDialog) throw ECatalogInDialog(QStringLiteral("The catalogue \"%1\" is open in a dialog: not reloaded").arg(Caption));
}

void TCustomCat::Unload() {
    CheckNotInDialog();
    // The current item may belong to the next catalogue, since ItemSelChange takes what it is
    // given; it is dropped here when this collection holds it and is about to free it.
    if (FCurrentItem && FItems && FItems->IndexOf(FCurrentItem) >= 0) FCurrentItem = nullptr;
    TCatCollection* Old = FItems;
    // The field is emptied before the delete, so code called while the items are destroyed finds
    // no collection instead of one half freed.
    FItems = nullptr;
    delete Old;
    // The symbol and type lists carry item pointers as their objects, so they cannot outlive the
    // items; BuildLists makes them again.
    FSymbols.reset();
    FProducers.reset();
    FTypes.reset();
    if (Old) TellWatchers(nullptr);
}

// Counts the whole chain. The chain must not lead back to this catalogue, or the recursion here
// and in GetItem, IndexOf and the searches would not end.
Integer TCustomCat::GetCount() const {
    Integer N = FItems ? FItems->Count() : 0;
    if (FNextCat) N += FNextCat->GetCount();
    return N;
}

// Own items come first and the next catalogue's follow: with 3 own items, index 5 asks the next
// catalogue for its index 2. A negative index or one past the end of the chain gives null.
TCatItem* TCustomCat::GetItem(Integer Index) const {
    const Integer Own = FItems ? FItems->Count() : 0;
    if (Index >= 0 && Index < Own) return FItems->Item(Index);
    if (FNextCat && Index >= Own) return FNextCat->GetItem(Index - Own);
    return nullptr;
}

Integer TCustomCat::IndexOf(TCatItem* Item) const {
    const Integer Own = FItems ? FItems->Count() : 0;
    if (FItems) {
        const Integer I = FItems->IndexOf(Item);
        if (I >= 0) return I;
    }
    if (FNextCat) {
        const Integer I = FNextCat->IndexOf(Item);
        // The reverse of GetItem's shift: index 2 in the next catalogue behind 3 own items comes
        // back as 5.
        if (I >= 0) return I + Own;
    }
    return -1;
}

Integer TCustomCat::AddItem(TCatItem* Item) {
    if (!FItems) SetItems(NewCollection());
    const Integer I = FItems->Insert(Item);
    // An item that already has an owner keeps it and goes on reporting to that catalogue; callers
    // that want this one as owner clear the old owner first.
    if (!Item->Owner()) Item->SetOwner(this);
    return I;
}

Integer TCustomCat::InsertAt(Integer Index, TCatItem* Item) {
    if (!FItems) SetItems(NewCollection());
    // The collection answers with the position it used, and that one is returned, not the one
    // asked for.
    Index = FItems->PlaceAt(Index, Item);
    if (!Item->Owner()) Item->SetOwner(this);
    return Index;
}

// Takes the item out without freeing it, so the caller must keep or free it; FreeItem is the one
// that destroys. The owner is cleared when it is this catalogue, so a later destruction is not
// reported here.
void TCustomCat::DeleteItem(TCatItem* Item) {
    if (!FItems || !Item) return;
    FItems->Delete(Item);
    if (Item->Owner() == this) Item->SetOwner(nullptr);
}

void TCustomCat::DeleteItemAt(Integer Index) { DeleteItem(FItems ? FItems->Item(Index) : nullptr); }

void TCustomCat::FreeItem(TCatItem* Item) {
    // An item this collection does not hold, such as one of the next catalogue, is left alone and
    // nobody is told.
    if (!FItems || !Item || FItems->IndexOf(Item) < 0) return;
    // Watchers are told before the item is freed, while the pointer they compare or read is still
    // good.
    TellWatchers(Item);
    FItems->DeleteAndFree(Item);
}

void TCustomCat::FreeItemAt(Integer Index) {
    if (!FItems) return;
    // The range is tested before the item is fetched; for an index outside it no watcher is told.
    if (Index >= 0 && Index < FItems->Count()) TellWatchers(FItems->Item(Index));
    FItems->AtFree(Index);
}

// Lets the items go without destroying them, so whoever holds their pointers must free them.
// Owners are cleared first, while the collection can still be walked.
void TCustomCat::DetachItems() {
    if (!FItems) return;
    for (TObject* O : *FItems)
        if (auto* Item = static_cast<TCatItem*>(O); Item->Owner() == this) Item->SetOwner(nullptr);
    FItems->DeleteAll();
    FItems->CloseStream();
}

// Frees the items but keeps the collection object with its settings, where Unload removes the
// collection too. The current item is forgotten before the items go.
void TCustomCat::Clear() {
    if (!FItems) return;
    CheckNotInDialog();
    FCurrentItem = nullptr;
    FItems->FreeAll();
    FItems->CloseStream();
    TellWatchers(nullptr);
}

bool TCustomCat::GetModified() const { return FModified || (FItems && FItems->Modified()); }

// The comparison is with the combined state: setting true while the collection is already changed
// does nothing. Clearing has to reach both flags, or GetModified would go on answering true.
void TCustomCat::SetModified(bool Value) {
    if (Value == GetModified()) return;
    FModified = Value;
    if (!Value && FItems) FItems->SetModified(false);
}

void TCustomCat::SetSorted(bool Value) {
    FSorted = Value;
    if (FItems) FItems->SetSorted(Value);
}

void TCustomCat::SetCompare(TCompare* Compare) {
    FCompare = Compare;
    if (FItems) FItems->SetCompare(Compare);
}

// ---- searching

template <class K>
TCatItem* TCustomCat::FindOwn(const String& Symbol, K Key) const {
    // The caller's Key chooses which text of the item is compared. Case is ignored, and blanks are
    // trimmed from the wanted symbol but not from the item's text. The first match in collection
    // order wins, so a later duplicate is not found.
    if (!FItems) return nullptr;
    const String Wanted = TrimStr(Symbol);
    for (TObject* O : *FItems) {
        auto* Item = static_cast<TCatItem*>(O);
        if (AnsiSameText(Key(Item), Wanted)) return Item;
    }
    return nullptr;
}

TCatItem* TCustomCat::FindBySymbol(const String& Symbol) { return FindBySymbolDepth(Symbol, 0); }

// Looks in the own items, then in the next catalogue, then asks the event, and follows an alias
// found in any of them. An alias A with producer B makes a new search for B at depth 1.
TCatItem* TCustomCat::FindBySymbolDepth(const String& Symbol, int Depth) {
    // Depths 0 to 16 are searched, so two aliases naming each other end after 17 lookups with null
    // instead of recursing without end.
    if (Depth > MaxAliasDepth) return nullptr;
    TCatItem* Item = FindOwn(Symbol, [](TCatItem* I) { return I->GetSymbol(); });
    if (!Item && FNextCat) Item = FNextCat->FindBySymbol(Symbol);
    if (!Item && OnFindCatItemEx) OnFindCatItemEx(Symbol, String(), Item);
    // An alias whose producer is the symbol just searched for is returned as it is, since looking
    // again would find the same item.
    if (Item && IsAlias(Item) && Item->GetProducer() != Symbol) return FindBySymbolDepth(Item->GetProducer(), Depth + 1);
    return Item;
}

TCatItem* TCustomCat::FindByDisplaySymbol(const String& Symbol) { return FindByDisplaySymbolDepth(Symbol, 0); }

// Works as FindBySymbolDepth does but asks no event. An alias's producer is itself looked up as a
// display symbol.
TCatItem* TCustomCat::FindByDisplaySymbolDepth(const String& Symbol, int Depth) {
    if (Depth > MaxAliasDepth) return nullptr;
    TCatItem* Item = FindOwn(Symbol, [](TCatItem* I) { return I->GetDisplaySymbol(); });
    if (!Item && FNextCat) Item = FNextCat->FindByDisplaySymbol(Symbol);
    if (Item && IsAlias(Item) && Item->GetProducer() != Symbol)
        return FindByDisplaySymbolDepth(Item->GetProducer(), Depth + 1);
    return Item;
}

TCatItem* TCustomCat::FindBySymbolAndPipe(const String& Symbol, const String& PipeSymbol) {
    return FindBySymbolAndPipeDepth(Symbol, PipeSymbol, 0);
}

TCatItem* TCustomCat::FindBySymbolAndPipeDepth(const String& Symbol, const String& PipeSymbol, int Depth) {
    if (Depth > MaxAliasDepth) return nullptr;
    TCatItem* Item = nullptr;
    // Here a handler replaces the search, next catalogue included, whereas FindBySymbolDepth asks
    // it as a last resort. If it leaves Item null, nothing is found.
    if (OnFindCatItemEx) {
        OnFindCatItemEx(Symbol, PipeSymbol, Item);
    } else {
        const String Wanted = TrimStr(Symbol);
        if (FItems)
            for (TObject* O : *FItems) {
                auto* I = static_cast<TCatItem*>(O);
                if (AnsiSameText(I->GetSymbol(), Wanted) && AnsiSameText(I->GetPipeSymbol(), TrimStr(PipeSymbol))) {
                    Item = I;
                    break;
                }
            }
        if (!Item && FNextCat) Item = FNextCat->FindBySymbolAndPipe(Symbol, PipeSymbol);
    }
    // The pipe symbol stays the same along the alias chain; just the symbol changes.
    if (Item && IsAlias(Item) && Item->GetProducer() != Symbol)
        return FindBySymbolAndPipeDepth(Item->GetProducer(), PipeSymbol, Depth + 1);
    return Item;
}

// ---- links and lists

void TCustomCat::ResolveLinks() {
    if (!FItems) return;
    TWaitCursor Wait;
    for (TObject* O : *FItems) {
        auto* Item = static_cast<TCatItem*>(O);
        // The owner is set whatever it was before, unlike in AddItem, so after this call the items
        // of the collection report to this catalogue.
        Item->SetOwner(this);
        Item->ResolveLinks(this);
    }
    // A second walk, begun once each item has had ResolveLinks, so that AfterResolveLinks can rely
    // on links of items that stand later in the collection.
    for (TObject* O : *FItems) {
        auto* Item = static_cast<TCatItem*>(O);
        Item->SetOwner(this);
        Item->AfterResolveLinks();
    }
}

// Covers the own visible items, not those of the next catalogue. The lists hold plain item
// pointers and do not follow later changes, so they must be built again after items are added or
// removed.
void TCustomCat::BuildLists() {
    auto Fresh = [](std::unique_ptr<TStringList>& L, bool Sorted) {
        // A list that exists is emptied and used again, so a pointer to it obtained earlier stays
        // good until Unload.
        if (!L) L = std::make_unique<TStringList>();
        L->Clear();
        // Duplicates are sorted out by the loop below, so the list accepts them. The symbol list
        // is not sorted and keeps the collection's order.
        if (Sorted) {
            L->SetDuplicates(dupAccept);
            L->SetCaseSensitive(true);
            L->SetSorted(true);
        }
    };
    Fresh(FSymbols, false);
    Fresh(FProducers, true);
    Fresh(FTypes, true);
    FSymbols->BeginUpdate();
    FProducers->BeginUpdate();
    FTypes->BeginUpdate();
    std::unordered_set<QString> SeenProducers;
    std::vector<TCatItem*> TypeItems;
    if (FItems)
        for (TObject* O : *FItems) {
            auto* Item = static_cast<TCatItem*>(O);
            if (!Item->Visible()) continue;
            FSymbols->AddObject(Item->GetListSymbol(), Item);
            const String Producer = Item->GetProducer();
            // Blank producers are left out, and others are told apart by exact text: "AB" and "ab"
            // give two entries.
            if (!IsBlank(Producer) && SeenProducers.insert(Producer).second) {
                const String Display = Item->GetDisplayProducer();
                // When the shown name differs, the entry is the shown name, a tab and the stored
                // one: producer "AB" shown as "Alpha" becomes "Alpha", tab, "AB". Code reading the
                // list has to split at the tab to get the stored value.
                FProducers->Add(Display != Producer ? Display + QLatin1Char('\t') + Producer : Producer);
            }
            bool Seen = false;
            // Each type is entered once, with the first visible item of that type as the entry's
            // object and the source of its caption.
            for (TCatItem* T : TypeItems)
                if (T->GetTyp() == Item->GetTyp()) {
                    Seen = true;
                    break;
                }
            if (!Seen) {
                TypeItems.push_back(Item);
                FTypes->AddObject(Item->GetTypeCaption(), Item);
            }
        }
    FSymbols->EndUpdate();
    FProducers->EndUpdate();
    FTypes->EndUpdate();
}

TCustomLookUpItem* TCustomCat::FindItemType(Integer Typ) const {
    return FItemsTypeLookUp ? FItemsTypeLookUp->FindItemById(Typ) : nullptr;
}

// Without a dialog Chosen is left untouched; after a dialog that answers false it holds Symbol
// again, as RunDlg puts it back.
bool TCustomCat::SelectSymbol(const String& Symbol, String& Chosen) {
    if (!FSelectCatDlg) return false;
    return RunDlg(FSelectCatDlg, Symbol, nullptr, cdmSelectItem, true, Chosen);
}

TBitmap* TCustomCat::GetItemTypeGlyph(const String& DisplaySymbol) {
    TCatItem* Item = FindByDisplaySymbol(DisplaySymbol);
    return Item ? Item->GetTypeGlyph() : nullptr;
}

void TCustomCat::CopyToCat(TCustomCat*& Cat) const {
    // The catalogue passed in is freed first, so Cat must be null or point to one the caller can
    // give up, and not to this catalogue or one in its chain.
    delete Cat;
    auto* New = new TCat(Owner());
    Cat = New;
    // The capacity covers the whole chain and is at least 1, also for an empty catalogue.
    New->SetItems(new TCatCollection(std::max(GetCount(), Integer(1))));
    New->SetCompare(FCompare);
    New->Id = Id;
    New->System = System;
    New->SetSorted(FSorted);
    New->FLayout16 = FLayout16;
    New->FDisplayMode = FDisplayMode;
    New->SetItemsTypeLookUp(FItemsTypeLookUp);
    // Items are fetched through the chain, so the copy holds the next catalogue's items as its own
    // and needs no next catalogue.
    for (Integer I = 0; I < GetCount(); ++I) {
        TStreamableObject* Copy = nullptr;
        GetItem(I)->CopyTo(Copy);
        auto* Item = static_cast<TCatItem*>(Copy);
        // AddItem gives an owner just to an item without one, so whatever owner CopyTo left is
        // cleared for the new catalogue to take its place.
        Item->SetOwner(nullptr);
        New->AddItem(Item);
    }
    // Links are resolved after the last copy is in, so the copies can find one another in the new
    // catalogue.
    New->ResolveLinks();
}

void TCustomCat::SetNextCat(TCustomCat* Cat) {
    if (Cat == FNextCat) return;
    FNextCat = Cat;
    if (!Cat) return;
    // The two flags overwrite those of the next catalogue, while its own event handlers are kept
    // and just the empty ones filled. These are copies made now: a later change here is not passed
    // on, and taking the catalogue off the chain does not undo them.
    Cat->SelectEx = SelectEx;
    Cat->ViewEx = ViewEx;
    if (!Cat->OnGetFormEx) Cat->OnGetFormEx = OnGetFormEx;
    if (!Cat->OnItemSelChange) Cat->OnItemSelChange = OnItemSelChange;
    if (!Cat->OnGetDocItems) Cat->OnGetDocItems = OnGetDocItems;
}

// ---- current item, forms, fields

void TCustomCat::ItemSelChange(TCatItem* NewItem, bool GetDataFromItem) {
    // The handler runs before the current item changes, so it can still read the previous one. A
    // null item is reported but leaves the current item standing.
    if (OnItemSelChange) OnItemSelChange(this, NewItem, GetDataFromItem);
    if (NewItem) FCurrentItem = NewItem;
}

bool TCustomCat::GetFormEx(TObject* Sender, TCatDisplayMode Mode, TCatItem* CatItem, TComponent*& Form) {
    Form = nullptr;
    if (OnGetFormEx) OnGetFormEx(Sender, Mode, CatItem, Form);
    return Form != nullptr;
}

// The free notification lets Notification clear the pointer when the form is destroyed first; it
// is withdrawn from the form being replaced. The setters for the type look-up, the images and the
// manager dialog follow the same pattern.
void TCustomCat::SetCurrentItemForm(TComponent* Form) {
    if (FCurrentItemForm == Form) return;
    if (FCurrentItemForm) FCurrentItemForm->RemoveFreeNotification(this);
    FCurrentItemForm = Form;
    if (Form) Form->FreeNotification(this);
}

void TCustomCat::AddLinkedField(TCustomQVField* Field) {
    // A field is listed once however often it is added, so one removal is enough.
    if (!Field || std::find(FLinkedFields.begin(), FLinkedFields.end(), Field) != FLinkedFields.end()) return;
    FLinkedFields.push_back(Field);
    Field->FreeNotification(this);
}

void TCustomCat::RemoveLinkedField(TCustomQVField* Field) {
    auto It = std::find(FLinkedFields.begin(), FLinkedFields.end(), Field);
    if (It != FLinkedFields.end()) FLinkedFields.erase(It);
}

void TCustomCat::ItemDestroyed(TCatItem* Item) {
    if (FCurrentItem == Item) FCurrentItem = nullptr;
    TellWatchers(Item);
}

void TCustomCat::AddItemsWatcher(TCatItemsWatcher* Watcher) {
    // Null and a watcher already listed are ignored, so a watcher is told once per change and a
    // single RemoveItemsWatcher undoes repeated adds.
    if (Watcher && std::find(FWatchers.begin(), FWatchers.end(), Watcher) == FWatchers.end()) FWatchers.push_back(Watcher);
}

void TCustomCat::RemoveItemsWatcher(TCatItemsWatcher* Watcher) {
    FWatchers.erase(std::remove(FWatchers.begin(), FWatchers.end(), Watcher), FWatchers.end());
}

void TCustomCat::TellWatchers(TCatItem* Item) {
    // Told for every item an unload frees: nothing to do for a catalogue nobody watches.
    if (FWatchers.empty()) return;
    // A watcher may leave the list while it is told.
    const std::vector<TCatItemsWatcher*> Watchers = FWatchers;
    // The walk is over the copy, and each watcher is looked up in the live list before its call,
    // so one removed during the round, and perhaps destroyed, is not called. One added during the
    // round is first told at the next change.
    for (TCatItemsWatcher* W : Watchers)
        if (std::find(FWatchers.begin(), FWatchers.end(), W) != FWatchers.end()) W->CatItemsFreed(this, Item);
}

void TCustomCat::SetItemsTypeLookUp(TCustomLookUp* Value) {
    if (FItemsTypeLookUp == Value) return;
    if (FItemsTypeLookUp) FItemsTypeLookUp->RemoveFreeNotification(this);
    FItemsTypeLookUp = Value;
    if (Value) Value->FreeNotification(this);
}

void TCustomCat::SetImages(TCustomImageList* Value) {
    if (FImages == Value) return;
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (Value) Value->FreeNotification(this);
}

TBitmap* TCustomCat::GetGlyph() const {
    if (ImageIndex < 0 || !FImages) return nullptr;
    return GetImageListBitmap(FImages, ImageIndex);
}

// The old dialog's notification is not withdrawn: the same dialog may also stand in another of the
// dialog fields, which still needs to hear of its destruction.
void TCustomCat::SetDlg(TCatDlgBase*& Field, TCatDlgBase* Value) {
    if (Field == Value) return;
    Field = Value;
    if (Value) Value->FreeNotification(this);
}

void TCustomCat::SetCatManagerDlg(TCatManagerDlgBase* Value) {
    if (FCatManagerDlg == Value) return;
    if (FCatManagerDlg) FCatManagerDlg->RemoveFreeNotification(this);
    FCatManagerDlg = Value;
    if (Value) Value->FreeNotification(this);
}

void TCustomCat::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // The tests are independent, without else, because one component may stand in several fields
    // and each of them has to be cleared.
    if (AComponent == FItemsTypeLookUp) FItemsTypeLookUp = nullptr;
    if (AComponent == FImages) FImages = nullptr;
    if (AComponent == FEditCatDlg) FEditCatDlg = nullptr;
    if (AComponent == FViewCatDlg) FViewCatDlg = nullptr;
    if (AComponent == FSelectCatDlg) FSelectCatDlg = nullptr;
    if (AComponent == FCatManagerDlg) FCatManagerDlg = nullptr;
    if (AComponent == FNextCat) FNextCat = nullptr;
    if (AComponent == FCurrentItemForm) FCurrentItemForm = nullptr;
    auto It = std::find(FLinkedFields.begin(), FLinkedFields.end(), AComponent);
    if (It != FLinkedFields.end()) FLinkedFields.erase(It);
}

// ---- dialogs

bool TCustomCat::RunDlg(TCatDlgBase* Dlg, const String& Symbol, const TTypeFilter* AFilter, TCatDisplayMode Mode,
                        bool Modal, String& Result) {
    // Result ends empty when there is no dialog, and as Symbol when the dialog answers false. It
    // is cleared before Symbol is used, so the two must not be the same string.
    Result.clear();
    if (!Dlg) return false;
    if (Dlg->Execute(this, Symbol, AFilter, Mode, Modal, Result)) return true;
    Result = Symbol;
    return false;
}

void TCustomCat::Select(const String& Symbol, const TTypeFilter* AFilter, String& Result) {
    RunDlg(FSelectCatDlg, Symbol, AFilter, cdmSelectItem, true, Result);
}

void TCustomCat::SelectWithCallback(const String& Symbol, const TTypeFilter* AFilter, String& Result, TSetTextEvent OnSetText) {
    if (!FSelectCatDlg) return;
    RunDlg(FSelectCatDlg, Symbol, AFilter, cdmSelectItem, true, Result);
    // The callback also runs after a cancelled dialog and then gets the original symbol. With no
    // dialog neither Result nor the callback is touched, whereas Select would empty Result.
    if (OnSetText) OnSetText(this, Result);
}

void TCustomCat::View(const String& Symbol, const TTypeFilter* AFilter, String& Result) {
    RunDlg(FViewCatDlg, Symbol, AFilter, cdmViewItems, true, Result);
}

void TCustomCat::ViewSymbol(const String& Symbol) {
    // An unknown symbol is reported, but the dialog opens all the same; a blank one opens it
    // without a message.
    if (!IsBlank(Symbol) && !FindByDisplaySymbol(Symbol)) ShowErrorFmt(20140, {Caption, Symbol});
    String Result;
    View(Symbol, nullptr, Result);
}

// The one entry here that lets the caller choose a dialog that is not modal; the others pass true.
void TCustomCat::Edit(const String& Symbol, bool Modal, String& Result) {
    RunDlg(FEditCatDlg, Symbol, nullptr, cdmEditItems, Modal, Result);
}

void TCustomCat::EditAndSelect(const String& Symbol, String& Result) {
    RunDlg(FEditCatDlg, Symbol, nullptr, cdmEditandSelectItems, true, Result);
}

void TCustomCat::EditAndSelectWithCallback(const String& Symbol, String& Result, TSetTextEvent OnSetText) {
    if (!FEditCatDlg) return;
    RunDlg(FEditCatDlg, Symbol, nullptr, cdmEditandSelectItems, true, Result);
    if (OnSetText) OnSetText(this, Result);
}

// ---------------------------------------------------------------------------------------------------------
// TIndCat

IMPLEMENT_CLASS(TIndCat, TCustomCat)

TIndCat::TIndCat(TComponent* AOwner) : TCustomCat(AOwner) { SetItems(new TIndCatCollection(100)); }

void TIndCat::LoadFromFile(const String& AFileName, TFileVerInfo* VerInfo, bool ShowErrors, bool ASorted) {
    CheckNotInDialog();
    FSorted = ASorted;
    FLayout16 = false;
    Unload();
    // LoadIndex takes no sort argument, so ASorted is recorded in the catalogue but not handed to
    // this loader.
    SetItems(TCatCollection::LoadIndex(AFileName, VerInfo, ShowErrors));
}

void TIndCat::LoadFromFile16(const String& AFileName, TFileVerInfo* VerInfo, bool ShowErrors, bool ASorted) {
    CheckNotInDialog();
    FSorted = ASorted;
    FLayout16 = true;
    Unload();
    SetItems(TCatCollection::LoadIndex16(AFileName, VerInfo, ShowErrors));
    // SetItems does not touch the owners of the items it receives, so the index entries are given
    // theirs here.
    for (TObject* O : *Items()) static_cast<TCatItem*>(O)->SetOwner(this);
}

// Neither follows aliases nor asks the event, unlike the base search: an alias entry is returned
// as itself.
TCatItem* TIndCat::FindBySymbol(const String& Symbol) {
    TCatItem* Item = FindOwn(Symbol, [](TCatItem* I) { return I->GetSymbol(); });
    if (!Item && NextCat()) Item = NextCat()->FindBySymbol(Symbol);
    return Item;
}

// ---------------------------------------------------------------------------------------------------------
// Cache and rename

bool FindCachedCatItem(const String& Symbol, TCustomCat* TempCat, TCustomCat* IndCat, TCatItem*& Item) {
    // TempCat serves as the cache, ordered by last use with the newest at the end, and IndCat as
    // the source. A hit is moved to the end; a miss is loaded or copied from IndCat and added.
    Item = TempCat->FindBySymbol(Symbol);
    if (Item) {
        TCatCollection* Items = TempCat->Items();
        const Integer I = Items->IndexOf(Item);
        // The index is negative when the search came upon the item outside the cache's own
        // collection, as in a next catalogue; there is then nothing to move.
        if (I >= 0) Items->MoveItem(I, Items->Count() - 1);
        TrimCatCache(TempCat, CatCacheSize, Item);
        return true;
    }
    TCatItem* Entry = IndCat->FindBySymbol(Symbol);
    if (!Entry) return false;
    if (auto* IndEntry = dynamic_cast<TIndCatItem*>(Entry)) {
        try {
            Item = IndEntry->LoadItem();
        } catch (const Exception& Ex) {
            // A failed load is shown to the user and then treated as a symbol not found, so the
            // caller gets false and a null item.
            ShowErrorFmt(10150, {IndCat->Items() ? IndCat->Items()->FileName() : String(), Ex.Message()});
            Item = nullptr;
        }
    } else {
        // The entry belongs to IndCat, so the cache gets a copy it can free by itself. The copy's
        // owner is cleared so that AddItem makes TempCat the owner.
        Item = CopyObject(Entry);
        if (Item) Item->SetOwner(nullptr);
    }
    if (!Item) return false;
    // A sorted collection would place the item by its key and lose the order of last use.
    TempCat->SetSorted(false);
    TempCat->AddItem(Item);
    // Links are resolved against IndCat, because the cache holds just some of the items and a
    // linked one may not be among them.
    Item->ResolveLinks(IndCat);
    Item->AfterResolveLinks();
    // Items shown somewhere are held and stay past the size.
    TrimCatCache(TempCat, CatCacheSize, Item);
    return true;
}

// The dialog is empty until another module assigns it through this reference; until then
// RenameCatItem answers false.
TRenameDialog& RenameCatItemDialog() {
    static TRenameDialog Dialog;
    return Dialog;
}

bool RenameCatItem(TCustomCat* Cat, TCatItem* Item, const String& NewSymbol, Integer) {
    if (!Item || !RenameCatItemDialog()) return false;
    // The old symbol is saved before the item changes, because the other items are told of it
    // afterwards. The dialog may alter Symbol, and when it answers false the item has not been
    // touched.
    const String OldSymbol = Item->GetSymbol();
    String Symbol = NewSymbol;
    if (!RenameCatItemDialog()(Item, OldSymbol, Symbol)) return false;
    Item->SetState(Item->State() | cisRenamed);
    Item->SetSymbol(Symbol);
    // The loop covers the whole chain, the renamed item included, so items that refer to the old
    // symbol can take over the new one. Without a catalogue the item alone is renamed.
    if (Cat)
        for (Integer I = 0; I < Cat->GetCount(); ++I) Cat->GetItem(I)->CatItemRenamed(OldSymbol, Item);
    return true;
}
