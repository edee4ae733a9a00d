#pragma once
// The underfloor module: the catalogues of constructions ("*.ufr"), the records that bind a construction
// (R_CatItem), the calculation inputs (R_CalcData) and results (R_CalcRes) to the forms, the layer tables
// over the materials module's layer record, and the print table of the results with its system blocks.
// The calculation step of UFRadCalc.h runs over the records here; the host's CalcUFRad block comes in
// through RunHostBlock (UFRadHost.h reads it).
#include "CatUFRad.h"
#include "UFRadCalc.h"

#include "catalog/Cat.h"
#include "catalog/CatDlg.h"
#include "catalog/CatManager.h"
#include "components/LookUps.h"
#include "components/Records.h"

#include "platform/core/DataModule.h"

#include <functional>
#include <map>

class TBlock;
class TDBTabData;
class TTabData;
class TCustomQVField;
class TObjectStream;

// The system blocks of the printout ("GP_RES_ROOM", "GP_RES", ...) by symbol; nil when missing. By
// default UFRadSystemBlock: the block of that exact symbol in the system blocks catalogue in force.
using TUFRadBlockFinder = std::function<TBlock*(const String& Symbol)>;
TUFRadBlockFinder& UFRadSystemBlocks();
TBlock* UFRadSystemBlock(const String& Symbol);

class TDM_CatUFRad : public TDataModule {
    DECLARE_CLASS(TDM_CatUFRad, TDataModule)
public:
    explicit TDM_CatUFRad(TComponent* AOwner);
    ~TDM_CatUFRad() override;

    // ---- from the resource ----
    TCat* Cat = nullptr;
    TIndCat* IndCat = nullptr;
    TCat* TempCat = nullptr;
    TIndCat* IndCatDoc = nullptr;
    TCat* TempCatDoc = nullptr;
    TCatDlg* CatDlg = nullptr;
    TCatDlg* IndCatDlg = nullptr;
    TCatManagerDlg* CatManDlg = nullptr;
    TCatManagerDlg* IndCatManDlg = nullptr;
    TLookUp* LUp_Types = nullptr;
    TLookUp* LUp_Location = nullptr;
    TLookUp* LUp_CalcMethod = nullptr;
    TLookUp* LUp_ENRadiatorType = nullptr;
    TLookUp* LUp_RoomDescription = nullptr;
    TQVDBRecord* R_CatItem = nullptr;
    TQVDBRecord* R_CalcData = nullptr;
    TQVDBRecord* R_CalcRes = nullptr;
    TDBTabData* TD_MatLayersTop = nullptr;
    TDBTabData* TD_MatLayersBottom = nullptr;
    TTabData* TD_Print = nullptr;

    // Which of output, area and length the user entered last (ufEntered...), main and border zone.
    Byte ModeMain = ufEnteredOutput;
    Byte ModeBorder = ufEnteredOutput;

    // The construction linked into R_CatItem and R_CalcRes; nil when none.
    TCatUFRadItem* Item() const;
    // Links Item (nil unlinks) into R_CatItem and R_CalcRes and refreshes the layer tables.
    void LinkItem(TCatUFRadItem* Item);
    // The calculation step over the records: nothing without an item or its pipe (false).
    bool RunCalcStep();
    // True while the step runs (a change it makes starts no second run).
    bool Calculating() const { return FCalculating; }
    // PF_Dn set to the pipe's first nominal diameter when the pipe has no row for it.
    void FixDn();
    // The calculation inputs and results as the step sees them.
    TUFRadCalcData CalcData() const;

    // The field of R_CatItem, R_CalcData or R_CalcRes named Name (the first record that has it).
    TCustomQVField* FindAnyField(const String& Name) const;
    double FloatOf(const String& Name) const;
    void SetFloat(const String& Name, double Value);

    // The host's CalcUFRad: the block read (UFRadHost.h), the materials handed to the materials
    // module, the construction's links and formulas, then the calculation dialog, modally. EReadError for
    // a malformed block, before anything changed.
    void RunHostBlock(TObjectStream& S);
    // The inputs into the settings ("CatCalcData\" + the module's name, store 1), read at the next start;
    // a tid the location set goes as the user's own.
    void SaveCalcData();
    // The inputs as the settings hold them (what was last confirmed).
    void LoadCalcData();
    // Told each time the fields' visibility follows the construction and the border zone (the forms show
    // their pictures by it); Key removes it again.
    void AddVisibilityListener(const void* Key, std::function<void()> Listener);
    void RemoveVisibilityListener(const void* Key);
    // The dialog the host entry shows, answering its modal result; tests replace it (nil: the real one).
    std::function<Integer(TCatUFRadItem* Item)> ShowCalcDialog;

    // ---- the printout ----
    // The block symbol of print row Row (0..2) for the border zone on or off.
    static String PrintBlockSymbol(Integer Row, bool BorderZone);
    // The print preview of TD_Print under "UFRadCalcResPrint", without the table header.
    void PrintResults();

    // ---- events of the resource ----
    void PF_PipeSymbolChange(TObject* Sender);
    void PF_LocationChange(TObject* Sender);
    void PF_HumCondChange(TObject* Sender);
    void PF_CalcMethodChange(TObject* Sender);
    void PF_BorderZoneChange(TObject* Sender);
    // PF_Dnmin, PF_Dnmax, PF_Dn: a diameter the construction's pipe has (empty only where allowed).
    void PF_DnCheckText(TObject* Sender, bool ShowErrMsg, bool ValidateStrict, const String& Text, Byte& Result,
                        bool& UseDefaultProc);
    // PF_Dnmin, PF_Dnmax, PF_Dn: the diameters of the construction's pipe (20194/20195 for a blank or
    // unknown pipe); the chosen one replaces the text.
    void PF_DnPullDown(TObject* Sender, TSetTextEvent OnSetText, const String& Text, Integer X, Integer Y, Integer W,
                       Integer H);
    // PF_TiTop, PF_Tibottom: the room temperatures of the system module; the chosen one replaces the text.
    void PF_TiPullDown(TObject* Sender, TSetTextEvent OnSetText, const String& Text, Integer X, Integer Y, Integer W,
                       Integer H);

protected:
    void DoCreate() override;

private:
    String Section(const char* Prefix) const;
    void SetUpCatalogues();
    void SetUpTables();
    void SetUpPrint();
    void ApplyVisibility();
    bool FCalculating = false;
    // The user's tid while the shown construction's location sets the field's (EmptyFloat: none).
    double FOwnTid = EmptyFloat;
    bool FHostDialogOpen = false;
    void SetTidByLocation(bool Set, double Value);
    std::map<const void*, std::function<void()>> FVisibilityListeners;
};

// The module while it exists (nil before and after).
TDM_CatUFRad* DM_CatUFRad();
