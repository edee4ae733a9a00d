#pragma once
// The catalogue component: TCustomCat owns a catalogue's item collection, finds items by symbol (aliases
// redirect), keeps the derived lists of symbols, producers and types, carries the events through which a
// module supplies new items, item forms and documents, and is the entry point of the catalogue dialogs.
// TCat holds full items; TIndCat holds index entries and reads full items from its file when asked.
// FindCachedCatItem runs a module's cache of the full items used last.
#include "CatCollection.h"

#include "components/ComponentTypes.h"

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Reflection.h"
#include "platform/core/StringList.h"
#include "platform/core/Types.h"
#include "platform/graphics/Graphics.h"

#include <bitset>
#include <memory>
#include <vector>

class TWinControl;
class TCanvas;
class TCompare;
class TCustomImageList;

ENUM(TCatDisplayMode, cdmSelectItem, cdmViewItems, cdmEditItems, cdmEditandSelectItems)

// One bit per item type; a nil filter or an empty set allows every type.
using TTypeFilter = std::bitset<256>;
bool TypeAllowed(const TTypeFilter* Filter, Integer Typ);

class TCustomLookUp;
class TCustomLookUpItem;
class TCatManagerDlgBase;
class TCustomQVField;

// A catalogue open in a dialog refuses to be unloaded, cleared or loaded again: the dialog shows its items.
DECLARE_EXCEPTION(ECatalogInDialog, Exception)

// The dialog a catalogue's Select, View and Edit run (the browse and extended dialogs build on it).
class TCatDlgBase : public TComponent {
    DECLARE_CLASS(TCatDlgBase, TComponent)
public:
    explicit TCatDlgBase(TComponent* AOwner) : TComponent(AOwner) {}
    // Shows Cat in Mode starting at Symbol; True with the chosen symbol in Result.
    virtual bool Execute(TCustomCat* Cat, const String& Symbol, const TTypeFilter* Filter, TCatDisplayMode Mode,
                         bool Modal, String& Result) = 0;
};

using TGetNewItemEvent = TEvent<void(TObject* Sender, TCatItem*& NewItem)>;
using TCatItemActionEvent = TEvent<void(TObject* Sender, TCatItem* Item, bool& CanDoIt)>;
using TCatFileEvent = TEvent<void(TObject* Sender, String& FileName, TFileVerInfo*& VerInfo, bool& UseDefaultRutine)>;
using TItemSelChangeEvent = TEvent<void(TObject* Sender, TCatItem* NewItem, bool GetDataFromItem)>;
using TGetFormExEvent = TEvent<void(TObject* Sender, TCatDisplayMode Mode, TCatItem* CatItem, TComponent*& Form)>;
using TFindCatItemExEvent = TEvent<void(const String& Symbol, const String& PipeSymbol, TCatItem*& CatItem)>;
using TGetDocItemsEvent = TEvent<void(TCatItem* CatItem, TDocItemsCollection*& DocItems)>;
using TDrawCatItemEvent = TEvent<void(TWinControl* Control, TCanvas* Canvas, TCatItem* CatItem, TRect Rect,
                                      Integer State, Integer ControlType, bool& UseDefaultRutine)>;
using TMeasureCatItemEvent =
    TEvent<void(TWinControl* Control, TCanvas* Canvas, TCatItem* CatItem, Integer& Height, Integer ControlType)>;

// What keeps pointers to a catalogue's items without owning them (a lookup's own list): told when the
// catalogue frees items, so that it forgets them first.
class TCatItemsWatcher {
public:
    // Item is going; nil: every item of Cat went (unloaded, cleared, read again).
    virtual void CatItemsFreed(TCustomCat* Cat, TCatItem* Item) = 0;

protected:
    ~TCatItemsWatcher() = default;
};

class TCustomCat : public TCatalogBase {
    DECLARE_CLASS(TCustomCat, TCatalogBase)
public:
    explicit TCustomCat(TComponent* AOwner);

    // ---- what fields use (TCatalogBase) ----
    String CatalogCaption() const override { return Caption; }
    bool HasDisplaySymbol(const String& Symbol) override { return FindByDisplaySymbol(Symbol) != nullptr; }
    bool SelectSymbol(const String& Symbol, String& Chosen) override;

    ~TCustomCat() override;
    // A bare catalogue holding every item of a layout-A or layout-B file (unsorted).
    static TCustomCat* CreateFromFile(TComponent* AOwner, const String& FileName, TFileVerInfo* VerInfo, bool ShowErrors);
    static TCustomCat* CreateFromFile16(TComponent* AOwner, const String& FileName, TFileVerInfo* VerInfo, bool ShowErrors);

    // ---- loading and saving ----
    virtual void LoadFromFile(const String& FileName, TFileVerInfo* VerInfo, bool ShowErrors, bool Sorted);
    virtual void LoadFromFile16(const String& FileName, TFileVerInfo* VerInfo, bool ShowErrors, bool Sorted);
    virtual void ReadItems(TObjectStream& S);
    virtual void WriteItems(TObjectStream& S);
    virtual void WriteItems16(TObjectStream& S);
    // Catalogues kept inside another object: the items' body (no file header).
    virtual void Load(TObjectStream& S);
    virtual void Load16(TObjectStream& S);
    bool SaveToFile(const String& FileName, TFileVerInfo* VerInfo);
    void Unload();
    bool IsNotLoaded() const { return !FItems; }
    TCatCollection* Items() const { return FItems; }
    bool Layout16() const { return FLayout16; }

    // ---- items ----
    Integer GetCount() const;
    virtual TCatItem* GetItem(Integer Index) const;
    Integer IndexOf(TCatItem* Item) const;
    virtual Integer AddItem(TCatItem* Item);
    Integer InsertAt(Integer Index, TCatItem* Item);
    void DeleteItem(TCatItem* Item);
    void DeleteItemAt(Integer Index);
    void FreeItem(TCatItem* Item);
    void FreeItemAt(Integer Index);
    void DetachItems();
    void Clear();
    virtual void GetItemSymbol(TCatItem* Item, String& S) const { S = Item->GetSymbol(); }
    bool GetModified() const;
    void SetModified(bool Value);
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    void SetCompare(TCompare* Compare);
    TCompare* GetCompare() const { return FCompare; }
    bool KeepStreamOpen() const { return FItems && FItems->KeepStreamOpen(); }
    void SetKeepStreamOpen(bool Value) {
        if (FItems) FItems->SetKeepStreamOpen(Value);
    }

    // ---- searching (trimmed, case-insensitive) ----
    virtual TCatItem* FindBySymbol(const String& Symbol);
    virtual TCatItem* FindByDisplaySymbol(const String& Symbol);
    virtual TCatItem* FindBySymbolAndPipe(const String& Symbol, const String& PipeSymbol);

    // ---- links, lists, types ----
    virtual void ResolveLinks();
    void BuildLists();
    TStringList* SymbolsList() const { return FSymbols.get(); }
    TStringList* ProducersList() const { return FProducers.get(); }
    TStringList* TypesList() const { return FTypes.get(); }
    // The ItemsTypeLookUp entry whose Id is Typ; nil without lookup or entry.
    TCustomLookUpItem* FindItemType(Integer Typ) const;
    TBitmap* GetItemTypeGlyph(const String& DisplaySymbol) override;
    void CopyToCat(TCustomCat*& Cat) const;
    TCustomCat* NextCat() const { return FNextCat; }
    void SetNextCat(TCustomCat* Cat);
    // Cuts or restores the link alone, without passing settings on (a search of one catalogue of a chain).
    void SetNextCatLink(TCustomCat* Cat) { FNextCat = Cat; }

    // ---- current item, forms, linked fields ----
    void ItemSelChange(TCatItem* NewItem, bool GetDataFromItem);
    bool GetFormEx(TObject* Sender, TCatDisplayMode Mode, TCatItem* CatItem, TComponent*& Form);
    TCatItem* CurrentItem() const { return FCurrentItem; }
    void SetCurrentItem(TCatItem* Item) { FCurrentItem = Item; }
    // The item form a catalogue dialog shows now (not owned; forgotten when it goes).
    TComponent* CurrentItemForm() const { return FCurrentItemForm; }
    void SetCurrentItemForm(TComponent* Form);
    void AddLinkedField(TCustomQVField* Field) override;
    void RemoveLinkedField(TCustomQVField* Field) override;
    const std::vector<TCustomQVField*>& LinkedFields() const { return FLinkedFields; }
    // Called by an item that is being destroyed.
    void ItemDestroyed(TCatItem* Item);
    void AddItemsWatcher(TCatItemsWatcher* Watcher);
    void RemoveItemsWatcher(TCatItemsWatcher* Watcher);

    // ---- dialogs ----
    void Select(const String& Symbol, const TTypeFilter* Filter, String& Result);
    void SelectWithCallback(const String& Symbol, const TTypeFilter* Filter, String& Result, TSetTextEvent OnSetText);
    void View(const String& Symbol, const TTypeFilter* Filter, String& Result);
    void ViewSymbol(const String& Symbol) override;
    void Edit(const String& Symbol, bool Modal, String& Result);
    void EditAndSelect(const String& Symbol, String& Result);
    void EditAndSelectWithCallback(const String& Symbol, String& Result, TSetTextEvent OnSetText);
    TCatDisplayMode DisplayMode() const { return FDisplayMode; }
    void SetDisplayMode(TCatDisplayMode Value) { FDisplayMode = Value; }
    bool InDialog() const { return FInDialog; }
    // ECatalogInDialog while the catalogue is open in a dialog.
    void CheckNotInDialog() const;
    void SetInDialog(bool Value) { FInDialog = Value; }

    // ---- published ----
    String Caption;
    String Hint;
    bool AllowEmptySymbols = false;
    bool AllowDuplicates = false;
    String FileName, DefaultExt, Filter, InitialDir, OpenTitle, StoreTitle;
    Integer FilterIndex = 1;
    Integer ImageIndex = -1;
    Integer GetTabImageIndex() const { return FTabImageIndex == -1 ? ImageIndex : FTabImageIndex; }
    void SetTabImageIndex(Integer Value) { FTabImageIndex = Value; }
    Byte Id = 0;
    bool ViewEx = false;
    bool SelectEx = false;
    bool System = true;
    Integer NewCatItemClassTypeId = 0;
    // The item that holds this catalogue inside its record (a pipe's sub-catalogues); not owned.
    TCatItem* OwnerItem = nullptr;
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    // Picture ImageIndex of Images through the shared scratch bitmap (valid until its next use); nil
    // without list or index.
    TBitmap* GetGlyph() const;
    TCustomLookUp* ItemsTypeLookUp() const { return FItemsTypeLookUp; }
    void SetItemsTypeLookUp(TCustomLookUp* Value);
    TCatDlgBase* EditCatDlg() const { return FEditCatDlg; }
    TCatDlgBase* ViewCatDlg() const { return FViewCatDlg; }
    TCatDlgBase* SelectCatDlg() const { return FSelectCatDlg; }
    void SetEditCatDlg(TCatDlgBase* Value) { SetDlg(FEditCatDlg, Value); }
    void SetViewCatDlg(TCatDlgBase* Value) { SetDlg(FViewCatDlg, Value); }
    void SetSelectCatDlg(TCatDlgBase* Value) { SetDlg(FSelectCatDlg, Value); }
    // The multi-selection dialog of the catalogue (not owned; forgotten when it goes).
    TCatManagerDlgBase* CatManagerDlg() const { return FCatManagerDlg; }
    void SetCatManagerDlg(TCatManagerDlgBase* Value);

    TGetNewItemEvent OnGetNewItem;
    TCatItemActionEvent OnInsertItem;
    TCatItemActionEvent OnDeleteItem;
    TCatFileEvent OnLoadItems;
    TCatFileEvent OnStoreItems;
    TItemSelChangeEvent OnItemSelChange;
    TGetFormExEvent OnGetFormEx;
    TFindCatItemExEvent OnFindCatItemEx;
    TGetDocItemsEvent OnGetDocItems;
    TDrawCatItemEvent OnDrawCatItem;
    TMeasureCatItemEvent OnMeasureCatItem;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Replaces the collection (the old one is freed) and attaches the compare.
    void SetItems(TCatCollection* Items);
    virtual TCatCollection* NewCollection() const { return new TCatCollection(10); }
    // First own item whose text (by Key) equals the trimmed symbol, ignoring case.
    template <class K> TCatItem* FindOwn(const String& Symbol, K Key) const;
    bool FSorted = true;
    bool FLayout16 = false;

private:
    void SetDlg(TCatDlgBase*& Field, TCatDlgBase* Value);
    bool RunDlg(TCatDlgBase* Dlg, const String& Symbol, const TTypeFilter* Filter, TCatDisplayMode Mode, bool Modal,
                String& Result);
    TCatItem* FindBySymbolDepth(const String& Symbol, int Depth);
    TCatItem* FindByDisplaySymbolDepth(const String& Symbol, int Depth);
    TCatItem* FindBySymbolAndPipeDepth(const String& Symbol, const String& PipeSymbol, int Depth);
    void TellWatchers(TCatItem* Item);

    TCatCollection* FItems = nullptr;
    std::unique_ptr<TStringList> FSymbols, FProducers, FTypes;
    TCompare* FCompare = nullptr;
    bool FModified = false;
    Integer FTabImageIndex = -1;
    TCustomLookUp* FItemsTypeLookUp = nullptr;
    TCustomImageList* FImages = nullptr;
    TCatDlgBase* FEditCatDlg = nullptr;
    TCatDlgBase* FViewCatDlg = nullptr;
    TCatDlgBase* FSelectCatDlg = nullptr;
    TCatManagerDlgBase* FCatManagerDlg = nullptr;
    TCatDisplayMode FDisplayMode = cdmSelectItem;
    TCustomCat* FNextCat = nullptr;
    bool FInDialog = false;
    TCatItem* FCurrentItem = nullptr;
    TComponent* FCurrentItemForm = nullptr;
    std::vector<TCustomQVField*> FLinkedFields;
    std::vector<TCatItemsWatcher*> FWatchers;
};

// The multi-selection dialog that maintains a lookup's own list (the catalogue manager).
class TCatManagerDlgBase : public TComponent {
    DECLARE_CLASS(TCatManagerDlgBase, TComponent)
public:
    explicit TCatManagerDlgBase(TComponent* AOwner) : TComponent(AOwner) {}
    // Items: the list the dialog starts from and, on OK, receives the chosen items (not owned).
    virtual void SetItems(TCustomCat* Cat, std::vector<TCatItem*>* Items) = 0;
    virtual void SetTypeFilter(const TTypeFilter& Filter) = 0;
    virtual bool Execute() = 0;
};

class TCat : public TCustomCat {
    DECLARE_CLASS(TCat, TCustomCat)
public:
    explicit TCat(TComponent* AOwner) : TCustomCat(AOwner) {}
    TNotifyEvent OnTabEdit;  // stored for the modules, never fired here
};

class TIndCat : public TCustomCat {
    DECLARE_CLASS(TIndCat, TCustomCat)
public:
    explicit TIndCat(TComponent* AOwner);
    // Loads index entries only; the index is always sorted.
    void LoadFromFile(const String& FileName, TFileVerInfo* VerInfo, bool ShowErrors, bool Sorted) override;
    void LoadFromFile16(const String& FileName, TFileVerInfo* VerInfo, bool ShowErrors, bool Sorted) override;
    // Own entries and the chain; no event, no alias redirection.
    TCatItem* FindBySymbol(const String& Symbol) override;

protected:
    TCatCollection* NewCollection() const override { return new TIndCatCollection(100); }
};

// True while Cat exists (a catalogue dialog's chain may outlive a catalogue).
bool IsLiveCatalogue(const TCustomCat* Cat);
// Tells Cat (when it still exists) that Item is going.
void NotifyCatItemDestroyed(TCustomCat* Cat, TCatItem* Item);

// The most-recently-used cache of full items: TempCat's item, else IndCat's entry read in full and
// added to TempCat (at most 20 kept, items held by a view aside, CatHolds.h; the least recently used
// goes). True when Item was found.
constexpr Integer CatCacheSize = 20;
bool FindCachedCatItem(const String& Symbol, TCustomCat* TempCat, TCustomCat* IndCat, TCatItem*& Item);

// The rename dialog: True with the new symbol (set by the catalogue dialogs' module).
using TRenameDialog = std::function<bool(TCatItem* Item, const String& OldSymbol, String& NewSymbol)>;
TRenameDialog& RenameCatItemDialog();
bool RenameCatItem(TCustomCat* Cat, TCatItem* Item, const String& NewSymbol, Integer MaxLength);
