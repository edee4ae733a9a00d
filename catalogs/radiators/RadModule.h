#pragma once
// The radiator catalogue module: the index over "grzejnik.grz" and "grzejni2.grz" read at LoadCatDoc,
// "Grzejniki.rad" as the fallback when nothing is loaded, the cache of full items, the documentation
// index, the records binding a radiator, its rows and the design conditions to the forms, the type and
// connection lookups, the row tables, and the host commands SelectRad, ViewRad and InfoRad.
#include "CatRad.h"

#include "catalog/Cat.h"
#include "catalog/CatDlg.h"
#include "catalog/CatLookUp.h"
#include "catalog/CatManager.h"
#include "components/LookUps.h"
#include "components/GeneratedLookUps.h"
#include "components/Records.h"
#include "server/CatalogModules.h"
#include "tables/DBTab.h"

#include "platform/core/DataModule.h"
#include "platform/graphics/ImgList.h"

// The background of a size row in the tables: the catalogue lists' colour of a withdrawn size, else of
// one not recommended, else of one made to order; clNone for none of these.
constexpr COLORREF RadRowNotRecommendColor = RGB(255, 230, 140);
TColor RadSizeRowColor(const TRadNItem* Row);

// The kinds of a new item (TF_NewRadCatItem's list).
enum TNewRadKind : Integer { nrkRadiator = 0, nrkSeries = 1 };
// The item of a kind (nil for any other number), with its links resolved against Cat.
TCatRadItem0* NewRadItemOfKind(Integer Kind, TCustomCat* Cat);

class TDM_CatRad : public TDataModule, public TCatalogModule {
    DECLARE_CLASS(TDM_CatRad, TDataModule)
public:
    explicit TDM_CatRad(TComponent* AOwner);
    ~TDM_CatRad() override;

    // ---- from the resource ----
    TImageList* Glyphs = nullptr;
    TLookUp* LUp_Types = nullptr;
    TLookUp* LUp_ConnTypes = nullptr;
    TLookUp* LUp_Beta2 = nullptr;
    TNumLookUp* LUp_Lmax = nullptr;
    TNumLookUp* LUp_Qpr = nullptr;
    TLookUp* LUp_NL = nullptr;
    TSubLookUp* LUp_Plytowe = nullptr;
    TSubLookUp* LUp_PlytoweVK = nullptr;
    TSubLookUp* LUp_Konwektorowe = nullptr;
    TSubLookUp* LUp_KonwektoroweVK = nullptr;
    TSubLookUp* LUp_Czlonowe = nullptr;
    TSubLookUp* LUp_Lazienkowe = nullptr;
    TSubLookUp* LUp_RuryH = nullptr;
    TSubLookUp* LUp_RuryOzebrH = nullptr;
    TSubLookUp* LUp_Scienne = nullptr;
    TCatLookUp* LookUp = nullptr;
    TCatLookUp* LUp_All = nullptr;
    TCat* Cat = nullptr;
    TIndCat* IndCat = nullptr;
    TCat* TempCat = nullptr;
    TCat* CatDzt = nullptr;
    TIndCat* IndCatDzt = nullptr;
    TCat* TempCatDzt = nullptr;
    TIndCat* IndCatDoc = nullptr;
    TCat* TempCatDoc = nullptr;
    TIndCat* IndCatDztDoc = nullptr;
    TCat* TempCatDztDoc = nullptr;
    TCatDlg* CatDlg = nullptr;
    TCatDlg* IndCatDlg = nullptr;
    TCatDlg* CatDztDlg = nullptr;
    TCatDlg* IndCatDztDlg = nullptr;
    TCatManagerDlg* CatManDlg = nullptr;
    TCatManagerDlg* IndCatManDlg = nullptr;
    TCatManagerDlg* CatDztManDlg = nullptr;
    TCatManagerDlg* IndCatDztManDlg = nullptr;
    TQVDBRecord* R_CatRadItem = nullptr;
    TQVDBRecord* R_CatRadOptions = nullptr;
    TQVDBRecord* R_SeriesCatRadItem = nullptr;
    TQVDBRecord* R_Series = nullptr;
    TQVDBRecord* R_RadKvDnItem = nullptr;
    TQVDBRecord* R_RadConnItem = nullptr;
    TQVDBRecord* R_RadNItem = nullptr;
    TDBTabData* TD_Series = nullptr;
    TDBTabData* TD_CatRadItems = nullptr;
    TDBTabData* TD_RadKvDnItems = nullptr;
    TDBTabData* TD_RadConnItems = nullptr;
    TDBTabData* TD_RadNItems = nullptr;
    // Made at start, owned by the module: the second radiator index, whose entries IndCat holds.
    TIndCat* IndCat2 = nullptr;

    // ---- loading ----
    // Both index files of CatDir into IndCat (the second file's entries merged at their sorted places).
    void LoadIndex() override;
    // "Grzejniki.cdoc" of DocDir.
    void LoadDocIndex() override;
    // Cat while it holds items; else IndCat, read from "Grzejniki.rad" first when it holds none.
    TCustomCat* ActiveCat();
    void BindLookups();
    // The radiator valves' item types: the producers module's type lookup.
    void BindValveTypes();

    // ---- finders ----
    // Cat while it holds items; else the cache of full items (never trimmed), filled from the index.
    // On success Symbol becomes the item's symbol (display symbol).
    bool FindBySymbol(String& Symbol, TCatItem*& Item);
    bool FindByDisplaySymbol(String& Symbol, TCatItem*& Item);
    bool FindDocItem(const String& Symbol, TCatItem*& Item);

    // ---- host commands ----
    String Select(const String& Symbol, const TTypeFilter* Filter) override;
    void View(const String& Symbol, const TTypeFilter* Filter) override;
    // Message 10480 when no radiator has the symbol.
    bool Info(TComponent* Owner, const String& Symbol) override;
    // The information window of a radiator item: its form, read-only, over IndCat.
    bool ShowItemInfo(TComponent* Owner, TCatRadItem0* Item);

    // ---- the design conditions ----
    double Tz() const;
    double Tp() const;
    double Ti() const;
    Integer N() const;
    // The item the record shows (nil for none or a series).
    TCatRadItem* ShownRadiator() const;
    TCatRadSeriesItem* ShownSeries() const;
    // Whether the shown item's catalogue is editing.
    bool Editing() const;
    // Tells the row tables the shown item changed (counts and cells again).
    void RowTablesChanged();
    // Settings section of a catalogue ("Cat\DM_CatRad", ...).
    String Section(const char* Prefix) const;

    // ---- events ----
    void CatGetNewItem(TObject* Sender, TCatItem*& Item);
    void CatGetFormEx(TObject* Sender, TCatDisplayMode Mode, TCatItem* Item, TComponent*& Form);
    void CatItemSelChange(TObject* Sender, TCatItem* NewItem, bool GetDataFromItem);

protected:
    void DoCreate() override;

private:
    bool FindFull(String& Symbol, bool ByDisplaySymbol, TCatItem*& Item);
    void WireFields();
    void WireTables();
    void ReadSettings();
    TCustomQVField* Field(TQVDBRecord* R, const char* Name) const;
    TCustomCat* FShownCat = nullptr;
    TCatDisplayMode FMode = cdmViewItems;
};

// The module created at start-up (nil before and after).
TDM_CatRad* DM_CatRad();
