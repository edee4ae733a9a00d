#pragma once
// The producers catalogue module: the index "Produc.pro" read at start-up and at LoadCatDoc, the full
// catalogue "Producenci.pro" as a fallback, the cache of full producer items, the producers'
// documentation index, and the host commands SelectProd, ViewProd and InfoProd. It answers the producer
// look-ups of every other catalogue (CatItemHooks()).
#include "CatProdItem.h"

#include "catalog/Cat.h"
#include "catalog/CatDlg.h"
#include "components/Records.h"
#include "tables/DBTab.h"
#include "catalog/CatLookUp.h"
#include "components/LookUps.h"
#include "server/CatalogModules.h"

#include "platform/core/DataModule.h"
#include "platform/graphics/ImgList.h"

class TDM_CatProd : public TDataModule, public TCatalogModule {
    DECLARE_CLASS(TDM_CatProd, TDataModule)
public:
    explicit TDM_CatProd(TComponent* AOwner);
    ~TDM_CatProd() override;

    // ---- from the resource ----
    TLookUp* LUp_Types = nullptr;
    TCat* Cat = nullptr;
    TIndCat* IndCat = nullptr;
    TCat* TempCat = nullptr;
    TIndCat* IndCatDoc = nullptr;
    TCat* TempCatDoc = nullptr;
    TCatLookUp* LookUp = nullptr;
    TCatDlg* CatDlg = nullptr;
    TCatDlg* IndCatDlg = nullptr;
    TQVDBRecord* R_CatItem = nullptr;
    TDBTabData* TD_CatProdItems = nullptr;
    // The catalogue and producer-type pictures (clFuchsia transparent); made when the resource has none.
    TImageList* Glyphs = nullptr;

    // ---- loading ----
    void LoadIndex() override;
    // The index entries of the full catalogue, when the index file gave none.
    void LoadFull();
    void LoadDocIndex() override;
    // Cat when loaded, else IndCat (loading the full catalogue's entries when that is empty too).
    TCustomCat* ActiveCat();

    // ---- producers ----
    // Cat when loaded; else the cache of full items (kept without limit), filled from the index.
    bool FindProducer(const String& Symbol, TCatItem*& Item);
    bool FindProducerByDisplaySymbol(const String& DisplaySymbol, TCatItem*& Item);
    // The producer's information window; message 20130 when there is no such producer.
    bool ShowProducerInfo(TComponent* Owner, const String& DisplaySymbol);
    // The producers' documentation entry of Symbol (cache of 20; items a view holds stay past it).
    bool FindDocItem(const String& Symbol, TCatItem*& Item);

    // ---- host commands ----
    String Select(const String& Symbol, const TTypeFilter* Filter) override;
    void View(const String& Symbol, const TTypeFilter* Filter) override;
    bool Info(TComponent* Owner, const String& Symbol) override;

protected:
    void DoCreate() override;

    // ---- the item form ----
    // The producer's form (a bill-of-materials item gets the generic one), owned by Sender; an existing
    // form of the item's class stays.
    void CatGetFormEx(TObject* Sender, TCatDisplayMode Mode, TCatItem* Item, TComponent*& Form);
    void CatItemSelChange(TObject* Sender, TCatItem* NewItem, bool GetDataFromItem);
    // The information window of a producer: its form, read-only, in a modal window owned by Owner.
    bool ShowItemInfo(TComponent* Owner, TCatProdItem* Item);

private:
    bool FindFull(const String& Symbol, bool ByDisplaySymbol, TCatItem*& Item);
};

// The module created at start-up (nil before and after).
TDM_CatProd* DM_CatProd();

// Registers the module's classes (the server creates the module by its class name).
void InitializeProducers();
