#pragma once
// The general documentation catalogue "Dokumentacja.cdoc": documentation items that document entries
// name as "<symbol>", read as an index at LoadCatDoc, with a cache of the 100 full items used last.
#include "catalog/Cat.h"
#include "catalog/CatDlg.h"
#include "components/Records.h"
#include "catalog/CatLookUp.h"
#include "components/LookUps.h"
#include "server/CatalogModules.h"

#include "platform/core/DataModule.h"

class TDM_CatDoc : public TDataModule, public TCatalogModule {
    DECLARE_CLASS(TDM_CatDoc, TDataModule)
public:
    explicit TDM_CatDoc(TComponent* AOwner) : TDataModule(AOwner) {}
    ~TDM_CatDoc() override;

    TLookUp* LUp_Types = nullptr;
    TCat* Cat = nullptr;
    TIndCat* IndCat = nullptr;
    TCat* TempCat = nullptr;
    TCatLookUp* LookUp = nullptr;
    TCatDlg* CatDlg = nullptr;
    TCatDlg* IndCatDlg = nullptr;
    TQVDBRecord* R_CatItem = nullptr;

    static constexpr Integer CacheSize = 100;

    void LoadIndex() override;
    // The general catalogue has no documentation index of its own.
    void LoadDocIndex() override {}
    TCustomCat* ActiveCat();
    // Cat when loaded; else the cache, filled from the index (the least recently used item goes past 100).
    bool FindDocItem(const String& Symbol, TCatItem*& Item);
    // Frees the least recently used items past CacheSize that nobody holds, Keep (just found) aside.
    void TrimCache(TCatItem* Keep);
    // Takes the held items out of the cache before it is emptied; their last holder frees them.
    void RetireHeldItems();

    String Select(const String& Symbol, const TTypeFilter* Filter) override;
    void View(const String& Symbol, const TTypeFilter* Filter) override;
    bool Info(TComponent* Owner, const String& Symbol) override;

    // The documentation item's form, owned by Sender; an existing one stays.
    void CatGetFormEx(TObject* Sender, TCatDisplayMode Mode, TCatItem* Item, TComponent*& Form);
    void CatItemSelChange(TObject* Sender, TCatItem* NewItem, bool GetDataFromItem);

protected:
    void DoCreate() override;
};

TDM_CatDoc* DM_CatDoc();

// Registers the documentation modules' classes (the server creates them by their class names).
void InitializeDocuments();
