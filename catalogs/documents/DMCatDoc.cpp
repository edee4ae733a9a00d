/*
 * Serves documentation items to the rest of the program through a hook and the module registry.
 * DoCreate connects both catalogues to the same form and selection handlers, which share the
 * record R_CatItem. Look-ups use Cat when it is loaded and not empty; otherwise they use TempCat,
 * which is filled on demand from the entries of IndCat. The cache order is the order of use, and
 * each successful cache look-up trims it. ActiveCat reads the index again when needed, whereas
 * FindDocItem works with the index as it stands.
 */
#include "DMCatDoc.h"

#include "DMDocItem.h"
#include "DocItemForm.h"
#include "DocItemsPane.h"

#include "catalogs/producers/DMCatProd.h"

#include "catalog/CatFiles.h"
#include "catalog/CatHolds.h"
#include "catalog/CatalogInit.h"
#include "catalog/CatItemForm.h"
#include "components/TextFields.h"
#include "catalogs/common/CatModuleSetup.h"
#include "objects/tools/Settings.h"
#include "objects/tools/Tools.h"
#include "platform/core/Modules.h"
#include "platform/core/Reflection.h"
#include "platform/core/StringTable.h"
#include "server/ServerPaths.h"

namespace {
TDM_CatDoc* Instance = nullptr;
}  // namespace

BEGIN_CLASS(TDM_CatDoc, TDataModule)
    PUBLISHED_FIELD("LUp_Types", &TDM_CatDoc::LUp_Types)
    PUBLISHED_FIELD("Cat", &TDM_CatDoc::Cat)
    PUBLISHED_FIELD("IndCat", &TDM_CatDoc::IndCat)
    PUBLISHED_FIELD("TempCat", &TDM_CatDoc::TempCat)
    PUBLISHED_FIELD("LookUp", &TDM_CatDoc::LookUp)
    PUBLISHED_FIELD("CatDlg", &TDM_CatDoc::CatDlg)
    PUBLISHED_FIELD("IndCatDlg", &TDM_CatDoc::IndCatDlg)
    PUBLISHED_FIELD("R_CatItem", &TDM_CatDoc::R_CatItem)
END_CLASS

TDM_CatDoc* DM_CatDoc() { return Instance; }

TDM_CatDoc::~TDM_CatDoc() {
    RetireHeldItems();
    // A module that is no longer the current instance must not remove the hook set by its
    // successor. For the current one the hook has to go, as it captures this.
    if (Instance == this) {
        Instance = nullptr;
        CatItemHooks().FindDocItem = nullptr;
    }
    UnregisterCatalogModule(this);
}

void TDM_CatDoc::DoCreate() {
    ReadCatOptions(Cat, IndCat, Name());
    SetPlainItemEvents<TCatDocItem>(Cat);
    // Both catalogues get the same handlers; Sender tells them which one is calling.
    for (TCustomCat* C : {static_cast<TCustomCat*>(Cat), static_cast<TCustomCat*>(IndCat)}) {
        C->OnGetFormEx = [this](TObject* S, TCatDisplayMode M, TCatItem* I, TComponent*& F) { CatGetFormEx(S, M, I, F); };
        C->OnItemSelChange = [this](TObject* S, TCatItem* I, bool G) { CatItemSelChange(S, I, G); };
    }
    Instance = this;
    // Turns the found flag and out parameter of FindDocItem into one pointer, null when there is
    // no item.
    CatItemHooks().FindDocItem = [this](const String& Symbol) -> TCatItem* {
        TCatItem* Item = nullptr;
        return FindDocItem(Symbol, Item) ? Item : nullptr;
    };
    RegisterCatalogModule(TCatalogRole::Documentation, this);
    TDataModule::DoCreate();
}

void TDM_CatDoc::LoadIndex() {
    // Cat takes precedence in ActiveCat and FindDocItem while it holds items, so it is unloaded
    // for the fresh index to be used.
    Cat->Unload();
    // Has to precede Clear, so that items still held elsewhere survive the emptying of the cache.
    RetireHeldItems();
    TempCat->Clear();
    IndCat->LoadFromFile(FindCatalogFile(DocDir, QString::fromLatin1(DocumentationFile)), DocVerInfo(), true, true);
    IndCat->ResolveLinks();
}

TCustomCat* TDM_CatDoc::ActiveCat() {
    if (!Cat->IsNotLoaded() && Cat->GetCount() > 0) return Cat;
    // The file is checked for changes only when the index is loaded and has entries; in the other
    // cases it is read anyway.
    if (IndCat->IsNotLoaded() || IndCat->GetCount() == 0 || IndexFileChanged(IndCat)) LoadIndex();
    return IndCat;
}

bool TDM_CatDoc::FindDocItem(const String& Symbol, TCatItem*& Item) {
    Item = nullptr;
    // A miss in the loaded catalogue is final; cache and index are not tried.
    if (!Cat->IsNotLoaded() && Cat->GetCount() > 0) return (Item = Cat->FindBySymbol(Symbol)) != nullptr;
    if ((Item = TempCat->FindBySymbol(Symbol))) {
        // Most recently used last.
        TCatCollection* Items = TempCat->Items();
        const Integer At = Items->IndexOf(Item);
        // An item already at the end stays put. With five items and a hit at 1, the deletion
        // leaves four and the item goes back in at 4, the last place.
        if (At >= 0 && At != Items->Count() - 1) {
            Items->AtDelete(At);
            Items->PlaceAt(Items->Count(), Item);
        }
        // Item is named as the one to keep, so trimming cannot free what is about to be returned.
        TrimCache(Item);
        return true;
    }
    auto* Entry = dynamic_cast<TIndCatItem*>(IndCat->FindBySymbol(Symbol));
    // LoadIntoCache has already added the item, so the cache may be one over its limit until the
    // trim below.
    if (!Entry || !(Item = LoadIntoCache(Entry, TempCat, IndCat))) return false;
    TrimCache(Item);
    return true;
}

void TDM_CatDoc::TrimCache(TCatItem* Keep) { TrimCatCache(TempCat, CacheSize, Keep); }

void TDM_CatDoc::RetireHeldItems() { RetireHeldCatItems(TempCat); }

void TDM_CatDoc::CatGetFormEx(TObject* Sender, TCatDisplayMode Mode, TCatItem* Item, TComponent*& Form) {
    // Also unlinks the record, so the item is linked again only by a later CatItemSelChange.
    if (ItemFormSettled(R_CatItem, Item, Form)) return;
    // A form of another class casts to null and is replaced by a new one; a documentation form is
    // reused.
    auto* DocForm = dynamic_cast<TF_CatDocItem*>(Form);
    if (!DocForm) {
        DocForm = Create<TF_CatDocItem>(dynamic_cast<TComponent*>(Sender));
        // Needed once per form, since its controls stay bound to the same record whichever item is
        // linked.
        DocForm->BindRecord(R_CatItem);
    }
    Form = DocForm;
    // Set for reused forms too, because the record is shared between viewing, selecting and
    // editing.
    R_CatItem->SetReadOnly(Mode != cdmEditItems);
}

void TDM_CatDoc::CatItemSelChange(TObject* Sender, TCatItem* NewItem, bool GetDataFromItem) {
    // An index entry shows its full item (the documents are there).
    TCatItem* Shown = LinkShownItem(R_CatItem, Sender, NewItem, GetDataFromItem,
                                    [this](const String& Symbol, TCatItem*& Full) { return FindDocItem(Symbol, Full); });
    if (Shown && !dynamic_cast<TMatCatItem*>(Shown)) TellItemForm(Sender, Shown, GetDataFromItem);
}

String TDM_CatDoc::Select(const String& Symbol, const TTypeFilter* Filter) {
    // The producer's field lists the producers catalogue that is in use.
    if (auto* F = dynamic_cast<TPropertyStringField*>(R_CatItem->FindField(QStringLiteral("PF_Producer"))))
        if (TDM_CatProd* Producers = DM_CatProd()) F->SetCat(Producers->ActiveCat());
    // ActiveCat may read the index again here, before the dialog opens.
    return SelectInModuleCat(ActiveCat(), Symbol, Filter);
}

void TDM_CatDoc::View(const String& Symbol, const TTypeFilter* Filter) { ViewInModuleCat(ActiveCat(), Symbol, Filter); }

bool TDM_CatDoc::Info(TComponent* Owner, const String& Symbol) {
    TCatItem* Item = nullptr;
    // An unknown symbol opens no window, and the caller learns of it from the answer.
    if (!FindDocItem(Symbol, Item)) return false;
    Item->ShowInfo(Owner);
    return true;
}

void InitializeDocuments() {
    StartModule(
        "documents",
        [] {
            // The catalogue base is set up before the classes here that build on it are
            // registered.
            InitializeCatalog();
            RegisterStringTable(QStringLiteral(":/catalogs/documents/Documents.str"));
            RegisterClasses({TDM_DocItem::StaticClass(), TDM_CatDoc::StaticClass(), TF_DocItems::StaticClass(),
                             TF_DocPDFViewer::StaticClass(), TPDF::StaticClass(), TF_CatDocItem::StaticClass()});
        },
        [] { FreePDFViewers(); });
}
