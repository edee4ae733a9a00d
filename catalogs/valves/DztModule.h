#pragma once
// The valve catalogue module: "Armatura.dzt" (the catalogue's index until the host's LoadCatDoc),
// "Global.dzt" (the index read at LoadCatDoc, type 14 shown as 117), the cache of full items, the block
// catalogue "Armatura - Bloki" and the picture blocks (both from "Armatura.sbl"), the documentation index,
// the 114 valve and fitting types with their group lookups, the pseudo items KV=, DZT= and DP=, the
// selection options, the records binding a valve, its rows and presets to the forms, the row tables,
// and the host commands SelectDzt, ViewDzt and InfoDzt. It also serves the valve items' requests
// (DztModuleSeam.h): their information window and their blocks.
#include "DztKinds.h"
#include "DztModuleSeam.h"
#include "DztSeries.h"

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


class TBlock;

// The block file of the valve module in the catalogue folder: the type blocks of CatBlocks and the
// picture blocks.
extern const char* const ValveBlocksFile;  // "Armatura.sbl"

// The kinds of a new item (TF_NewDztCatItem's list, ids 0 to 8).
enum TNewDztKind : Integer {
    ndkKv = 0, ndkKvFQ = 1, ndkRKv = 2, ndkFM = 3, ndkTVCyr = 4, ndkTVMix = 5, ndkPReg = 6, ndkOrifice = 7, ndkSeries = 8
};
// The item of a kind (nil for any other number), with its links resolved against Cat.
TCatDztItem0* NewDztItemOfKind(Integer Kind, TCustomCat* Cat);

// The most DN rows a valve's table holds: the pipe's own rows in a pipe's sub-catalogue, else the rows of
// the table of connection 1's DN kind (steel 19, metric 10, copper 18).
Integer MaxDztDnRows(const TCatDztOrFittItem0* Item);

// The records R_DnItemGroup presents for an item, and the preset record, by the item's class (names).
struct TDztRecordChoice {
    std::vector<String> DnRecords;
    String PresetRecord;
};
TDztRecordChoice DztRecordsFor(const TCatItem* Item);

// A DN row's connection key as text: the connection type's code of Types (its IdStr) and the DN in mm,
// "GW 20"; the code alone when the table's DN applies; blank for the empty key.
String ConnKeyText(TCustomLookUp* Types, Integer Key);
// The key of such a text (blank: the empty key). False for a code Types does not hold, a DN that is not
// a whole number from 1 to 65534, or more than two words.
bool ConnKeyFromText(TCustomLookUp* Types, const String& Text, Integer& Key);

class TDM_CatDzt : public TDataModule, public TCatalogModule, public IDztModuleServices, public IDztSubCatalogueServices {
    DECLARE_CLASS(TDM_CatDzt, TDataModule)
public:
    explicit TDM_CatDzt(TComponent* AOwner);
    ~TDM_CatDzt() override;

    // ---- from the resource ----
    TImageList* Glyphs = nullptr;
    TLookUp* LUp_Types = nullptr;
    TLookUp* LUp_ConnTypes = nullptr;
    // The pictures of LUp_ConnTypes (not in the resource).
    TImageList* ConnTypeGlyphs = nullptr;
    TCatDlg* CatDlg = nullptr;
    TCatDlg* IndCatDlg = nullptr;
    TCatDlg* CatBlocksDlg = nullptr;
    TCatManagerDlg* CatManDlg = nullptr;
    TCatManagerDlg* IndCatManDlg = nullptr;
    TCat* Cat = nullptr;
    TIndCat* IndCat = nullptr;
    TCat* TempCat = nullptr;
    TCat* CatBlocks = nullptr;
    TIndCat* IndPicturesCat = nullptr;
    TCat* TempPicturesCat = nullptr;
    TIndCat* IndCatDoc = nullptr;
    TCat* TempCatDoc = nullptr;
    TCatLookUp* LookUp = nullptr;
    TCatLookUp* LUp_All = nullptr;
    TCatLookUp *LUp_ZaworyOdc = nullptr, *LUp_ZaworySilow = nullptr, *LUp_Wodomierze = nullptr,
               *LUp_KlapyZwrotne = nullptr, *LUp_RozdzielaczeRur = nullptr, *LUp_Rozdzielacze = nullptr,
               *LUp_Filtry = nullptr, *LUp_ZaworyZwr = nullptr, *LUp_ZaworyRed = nullptr, *LUp_Zasuwy = nullptr,
               *LUp_Ksztaltki = nullptr, *LUp_NarzuconeKvdPDzt = nullptr, *LUp_ZTCyr = nullptr, *LUp_ZAntySk = nullptr,
               *LUp_ZTMixCwu = nullptr, *LUp_ZawGrz = nullptr, *LUp_ZawGrzZesp = nullptr, *LUp_ZawGrz1 = nullptr,
               *LUp_RegQ = nullptr, *LUp_Odmul = nullptr, *LUp_ZaworySilowCO = nullptr, *LUp_ZawGrzZesp1 = nullptr,
               *LUp_RegdP = nullptr;
    TQVDBRecord *R_CatItem = nullptr, *R_SeriesCatItem = nullptr, *R_Series = nullptr;
    TQVDBRecord *R_DnItem0 = nullptr, *R_DnItem = nullptr, *R_DnKvItem = nullptr, *R_DnKvFQItem = nullptr,
                *R_DnFMItem = nullptr, *R_DnRKvItem = nullptr, *R_DnTVCyrItem = nullptr, *R_DnItemQ = nullptr,
                *R_DnItemPreg = nullptr, *R_DnOrificeItem = nullptr, *R_DnSDPItem = nullptr;
    TQVDBRecordsGroup* R_DnItemGroup = nullptr;
    TQVDBRecord *R_Presets = nullptr, *R_Presets1Pipe = nullptr, *R_PresetsRQ = nullptr, *R_PresetsdP = nullptr,
                *R_TPresetItem = nullptr, *R_AddFittItem = nullptr, *R_CalcParams = nullptr;
    TDBTabData *TD_Series = nullptr, *TD_DnItems = nullptr, *TD_Presets = nullptr, *TD_TPresetItems = nullptr,
               *TD_AddFittItems = nullptr;

    // The pseudo items (made with the module, freed with it).
    TCatDztSetKvItem* SetKvItem = nullptr;   // KV= (106)
    TCatDztSetKvItem* SetDztItem = nullptr;  // DZT= (122)
    TCatDztSetKvItem* SetDpItem = nullptr;   // DP= (121)

    // ---- loading ----
    // "Global.dzt" at LoadCatDoc: Cat unloaded, the index read in the host's layout, type 14 shown as 117.
    void LoadIndex() override { LoadGlobalIndex(); }
    void LoadGlobalIndex();
    // "Armatura.dzt" as the index (current layout): Cat unloaded.
    void LoadArmaturaIndex();
    // "Armatura.cdoc" of DocDir.
    void LoadDocIndex() override;
    // The block file into CatBlocks and the picture index (silently: a missing file leaves them empty).
    void LoadBlocks();
    // Cat while it is loaded; else IndCat, read from "Armatura.dzt" first when it is not loaded either.
    TCustomCat* ActiveCat();
    void BindLookups();

    // ---- finders ----
    bool FindBySymbol(String& Symbol, TCatItem*& Item);
    bool FindByDisplaySymbol(String& Symbol, TCatItem*& Item);
    // The index's find event: a valve asked for with a pipe symbol is looked for in that pipe's armature
    // catalogue first (the pipe found by the pipe module); else, or when the pipe has no such valve, by
    // FindBySymbol.
    bool FindForPipe(const String& Symbol, const String& PipeSymbol, TCatItem*& Item);
    bool FindDocItem(const String& Symbol, TCatItem*& Item);
    // The picture block of Symbol: read from the picture index into TempPicturesCat; nil when none.
    TBlock* FindPictureBlock(const String& Symbol);

    // ---- host commands ----
    String Select(const String& Symbol, const TTypeFilter* Filter) override;
    void View(const String& Symbol, const TTypeFilter* Filter) override;
    // Message 10457 when no valve has the symbol.
    bool Info(TComponent* Owner, const String& Symbol) override;

    // ---- what the valve items ask (IDztModuleServices) ----
    void ShowItemInfo(TComponent* Owner, TCatDztOrFittItem0* Item) override;
    TObject* PictureBlock(const String& Symbol) override;
    TObject* BlockBySymbol(const String& Symbol, Integer A, Integer B) override;
    TObject* DefaultDiagramBlock(Integer Typ, Integer A, Integer B) override;
    TObject* DefaultPlanBlock(Integer Typ, Integer A, Integer B) override;
    // A pipe's armature catalogue set up as the valve catalogue is: titles, filter, item types, pictures,
    // the item events and forms; the lookups bound, the series member field pointing at it.
    void PrepareSubCatalogue(TCustomCat* C) override;

    // ---- the shown item and its rows ----
    TCatItem* ShownItem() const;
    TCatDztDnItemsItem* ShownDnItem() const;
    TCatDztOrificeItem* ShownOrifice() const;
    TCatDztSeriesItem* ShownSeries() const;
    bool Editing() const;
    // The index of the current DN row (-1 for none) and the current DN row with presets (nil for none).
    Integer CurrentDnRow() const { return FCurrentDnRow; }
    TDztDNPresetItem0* CurrentPresetRow() const;
    // The DN rows' record group made again for the item's class, with the preset table's record.
    void RebuildDnItemGroup(TCatItem* Item);
    // Makes DN row Row current (its presets go to the preset table).
    void EnterDnRow(Integer Row);
    void RowTablesChanged();
    // Settings section of a catalogue ("Cat\DM_CatDzt", ...).
    String Section(const char* Prefix) const;
    TCustomQVField* Field(TCustomQVDBRecord* R, const char* Name) const;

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
    void ShowFieldsForItem(TCatItem* Item);
    TBlock* Variant(TBlock* Block, Integer A, Integer B) const;
    TCustomCat* FShownCat = nullptr;
    TCatDisplayMode FMode = cdmViewItems;
    Integer FCurrentDnRow = -1;
    TCustomQVDBRecord* FPresetRecord = nullptr;
};

// The module created at start-up (nil before and after).
TDM_CatDzt* DM_CatDzt();
