#pragma once
// The pipe catalogue module: the pipe catalogues of the core (PipeCatalogs(): "Rury.rur" read at
// LoadCatDoc, "Rury.pipe" when nothing is loaded, the cache of full items), the documentation index, the
// records binding a pipe and its diameters to the form "Informacja o rurach", the lookups, the dialogs of
// the accessory catalogues embedded in a pipe, the diameter pull-down, the project pipe tables and the
// host commands SelectPipe, ViewPipe and InfoPipe.
#include "catalog/Cat.h"
#include "catalog/CatDlg.h"
#include "catalog/CatLookUp.h"
#include "catalog/CatManager.h"
#include "components/LookUps.h"
#include "components/Records.h"
#include "server/CatalogModules.h"
#include "tables/DBTab.h"

#include "platform/core/DataModule.h"
#include "platform/graphics/ImgList.h"

class TCatPipeItem;
class TPipeDnItem;
class TProjectPipeData;

// The most DN rows a pipe takes in the table.
constexpr Integer PipeMaxDnRows = 254;
// The rows of the project pipe table.
constexpr Integer ProjectPipeTypes = 16;
// The background of a DN row in the table: the catalogue lists' colour of a withdrawn row, else of one
// not recommended, else of one made to order; clNone for none of these.
constexpr COLORREF PipeRowNotRecommendColor = RGB(255, 230, 140);
TColor PipeDnRowColor(const TPipeDnItem* Row);

class TDM_CatPipes : public TDataModule, public TCatalogModule {
    DECLARE_CLASS(TDM_CatPipes, TDataModule)
public:
    explicit TDM_CatPipes(TComponent* AOwner);
    ~TDM_CatPipes() override;

    // ---- the core's catalogues (not owned) ----
    TCat* Cat = nullptr;
    TIndCat* IndCat = nullptr;
    TCat* TempCat = nullptr;
    TLookUp* LUp_Dn = nullptr;
    // ---- from the resource ----
    TImageList* Glyphs = nullptr;
    TImageList* ConnTypeGlyphs = nullptr;
    TIndCat* IndCatDoc = nullptr;
    TCat* TempCatDoc = nullptr;
    TCatDlg* CatDlg = nullptr;
    TCatDlg* IndCatDlg = nullptr;
    TCatDlg* CatDztDlg = nullptr;
    TCatDlg* CatDztDlg2 = nullptr;
    TCatDlg* CatFittDlg = nullptr;
    TCatDlg* CatFittDlg2 = nullptr;
    TCatDlg* CatConnDlg = nullptr;
    TCatDlg* CatSetDlg = nullptr;
    TCatManagerDlg* CatManDlg = nullptr;
    TCatManagerDlg* IndCatManDlg = nullptr;
    TLookUp* LUp_Types = nullptr;
    TLookUp* LUp_Dng = nullptr;
    TLookUp* LUp_PipesConnTypes = nullptr;
    TLookUp* LUp_ConnTypes = nullptr;
    TSubLookUp* SLUp_ConnTypes = nullptr;
    TLookUp* LUp_KolLuk = nullptr;
    TLookUp* LUp_Odg = nullptr;
    TLookUp* LUp_ProjectDataPipes = nullptr;
    TLookUp* LUp_ProjectResPipes = nullptr;
    TCatLookUp* LUp_Cat = nullptr;
    TQVDBRecord* R_CatItem = nullptr;
    TQVDBRecord* R_DnItem = nullptr;
    TQVDBRecord* R_CalcParams = nullptr;
    TQVDBRecord* R_ProjectPipeData = nullptr;
    TQVDBRecord* R_ProjectPipeDnData = nullptr;
    TDBTabData* TD_DnItems = nullptr;
    TDBTabData* TD_ProjectPipeData = nullptr;
    TDBTabData* TD_ProjectPipeDnData = nullptr;

    // ---- loading ----
    // "Rury.rur" of CatDir into the index (LoadCatDoc).
    void LoadIndex() override;
    // "Rury.cdoc" of DocDir.
    void LoadDocIndex() override;
    // Cat while it holds items; else IndCat, read from "Rury.pipe" first when it holds none.
    TCustomCat* ActiveCat();
    void BindLookups();

    // ---- finders and checks (the core's) ----
    bool FindBySymbol(String& Symbol, TCatItem*& Item);
    bool FindByDisplaySymbol(String& Symbol, TCatItem*& Item);
    bool FindDocItem(const String& Symbol, TCatItem*& Item);
    bool CheckPipeSymbol(const String& Symbol, TCatPipeItem*& Item, bool Show);
    bool CheckPipeDn(const String& Symbol, Integer Dnom, bool Show);
    // The pipe's diameters in LUp_Dn ("Dobór dn" first with WithChoice), popped up at X, Y; the chosen
    // entry's id text (the Dnom) goes to OnSetText. A blank or unknown symbol shows 20194 or 20195.
    bool PullDownDn(TObject* Control, bool WithChoice, Integer X, Integer Y, const String& Symbol,
                    const TSetTextEvent& OnSetText = {});

    // ---- host commands ----
    String Select(const String& Symbol, const TTypeFilter* Filter) override;
    void View(const String& Symbol, const TTypeFilter* Filter) override;
    // Message 10511 when no pipe has the symbol.
    bool Info(TComponent* Owner, const String& Symbol) override;
    // The information window of a pipe: its form, read-only, over IndCat.
    bool ShowItemInfo(TComponent* Owner, TCatItem* Item);

    // ---- the accessory catalogues of a pipe ----
    // The pipe's armature catalogue in the editing dialog, set up by the valve module (DztModuleSeam.h).
    void EditDztCat(TCatPipeItem* Pipe);

    // ---- the shown item ----
    TCatPipeItem* ShownPipe() const;
    bool Editing() const;
    String Section(const char* Prefix) const;

    // ---- project pipes (none made by this system) ----
    // The table's 16 types; nil entries until a caller sets them.
    void SetProjectPipe(Integer Row, TProjectPipeData* Data);
    TProjectPipeData* ProjectPipe(Integer Row) const;
    // The diameters of Data in TD_ProjectPipeDnData (its undo and redo emptied when the list changes).
    void ShowProjectPipeDns(TProjectPipeData* Data);
    TProjectPipeData* ShownProjectPipe() const { return FShownProject; }

    // ---- events ----
    void CatGetFormEx(TObject* Sender, TCatDisplayMode Mode, TCatItem* Item, TComponent*& Form);
    void CatItemSelChange(TObject* Sender, TCatItem* NewItem, bool GetDataFromItem);

protected:
    void DoCreate() override;

private:
    void SetUpCatalogues();
    void ReadSettings();
    void WireFields();
    void WireTables();
    TCustomQVField* Field(TQVDBRecord* R, const char* Name) const;
    TCustomCat* FShownCat = nullptr;
    TProjectPipeData* FProject[ProjectPipeTypes] = {};
    TProjectPipeData* FShownProject = nullptr;
};

// The module created at start-up (nil before and after).
TDM_CatPipes* DM_CatPipes();
// The picture of the connection type Id (an entry of the pipe module's LUp_ConnTypes), nil when none
// (or no module); valid until the next glyph is asked for.
TBitmap* ConnTypeGlyph(Integer Id);
