#include "DMCatDoc.h"

#include "DMDocItem.h"
#include "DocItemsPane.h"

#include "catalog/CatFiles.h"
#include "catalog/CatalogInit.h"
#include "catalogs/common/CatModuleSetup.h"
#include "objects/tools/Settings.h"
#include "objects/tools/Tools.h"
#include "platform/core/Modules.h"
#include "platform/core/Reflection.h"
#include "platform/core/StringTable.h"
#include "server/ServerPaths.h"

namespace {
TDM_CatDoc* Instance = nullptr;

struct TClearCurrent {
    TCustomCat* Cat;
    ~TClearCurrent() { Cat->ItemSelChange(nullptr, false); }
};
}  // namespace

BEGIN_CLASS(TDM_CatDoc, TDataModule)
    PUBLISHED_FIELD("LUp_Types", &TDM_CatDoc::LUp_Types)
    PUBLISHED_FIELD("Cat", &TDM_CatDoc::Cat)
    PUBLISHED_FIELD("IndCat", &TDM_CatDoc::IndCat)
    PUBLISHED_FIELD("TempCat", &TDM_CatDoc::TempCat)
    PUBLISHED_FIELD("LookUp", &TDM_CatDoc::LookUp)
END_CLASS

TDM_CatDoc* DM_CatDoc() { return Instance; }

TDM_CatDoc::~TDM_CatDoc() {
    if (Instance == this) {
        Instance = nullptr;
        CatItemHooks().FindDocItem = nullptr;
    }
    UnregisterCatalogModule(this);
}

void TDM_CatDoc::DoCreate() {
    ReadCatOptions(Cat, IndCat, Name());
    SetPlainItemEvents<TCatDocItem>(Cat);
    Instance = this;
    CatItemHooks().FindDocItem = [this](const String& Symbol) -> TCatItem* {
        TCatItem* Item = nullptr;
        return FindDocItem(Symbol, Item) ? Item : nullptr;
    };
    RegisterCatalogModule(TCatalogRole::Documentation, this);
    TDataModule::DoCreate();
}

void TDM_CatDoc::LoadIndex() {
    Cat->Unload();
    TempCat->Clear();
    IndCat->LoadFromFile(FindCatalogFile(DocDir, QString::fromLatin1(DocumentationFile)), DocVerInfo(), true, true);
    IndCat->ResolveLinks();
}

TCustomCat* TDM_CatDoc::ActiveCat() {
    if (!Cat->IsNotLoaded() && Cat->GetCount() > 0) return Cat;
    if (IndCat->IsNotLoaded() || IndCat->GetCount() == 0) LoadIndex();
    return IndCat;
}

bool TDM_CatDoc::FindDocItem(const String& Symbol, TCatItem*& Item) {
    Item = nullptr;
    if (!Cat->IsNotLoaded() && Cat->GetCount() > 0) return (Item = Cat->FindBySymbol(Symbol)) != nullptr;
    if ((Item = TempCat->FindBySymbol(Symbol))) {
        // Most recently used last.
        TCatCollection* Items = TempCat->Items();
        const Integer At = Items->IndexOf(Item);
        if (At >= 0 && At != Items->Count() - 1) {
            Items->AtDelete(At);
            Items->PlaceAt(Items->Count(), Item);
        }
        return true;
    }
    auto* Entry = dynamic_cast<TIndCatItem*>(IndCat->FindBySymbol(Symbol));
    if (!Entry) return false;
    try {
        Item = Entry->LoadItem();
    } catch (const std::exception&) {
        Item = nullptr;
    }
    if (!Item) return false;
    TempCat->SetSorted(false);
    TempCat->AddItem(Item);
    Item->ResolveLinks(IndCat);
    Item->AfterResolveLinks();
    if (TempCat->GetCount() > CacheSize) TempCat->FreeItemAt(0);
    return true;
}

String TDM_CatDoc::Select(const String& Symbol, const TTypeFilter* Filter) {
    TCustomCat* C = ActiveCat();
    TClearCurrent Clear{C};
    String Result = Symbol;
    if (C->SelectCatDlg()) C->Select(Symbol, Filter, Result);
    return Result;
}

void TDM_CatDoc::View(const String& Symbol, const TTypeFilter* Filter) {
    TCustomCat* C = ActiveCat();
    TClearCurrent Clear{C};
    String Result;
    C->View(Symbol, Filter, Result);
}

bool TDM_CatDoc::Info(TComponent* Owner, const String& Symbol) {
    TCatItem* Item = nullptr;
    if (!FindDocItem(Symbol, Item)) return false;
    Item->ShowInfo(Owner);
    return true;
}

void InitializeDocuments() {
    StartModule(
        "documents",
        [] {
            InitializeCatalog();
            RegisterStringTable(QStringLiteral(":/catalogs/documents/Documents.str"));
            RegisterClasses({TDM_DocItem::StaticClass(), TDM_CatDoc::StaticClass(), TF_DocItems::StaticClass(),
                             TF_DocPDFViewer::StaticClass(), TPDF::StaticClass()});
        },
        [] { FreePDFViewers(); });
}
