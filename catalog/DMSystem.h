#pragma once
// The application-wide settings module: the records of the program configuration, the print page
// layout, the font choice and the error-list options; the shared lookups (check marks, units, indoor
// temperatures, paper orientation, fonts, pen widths); the producer glyphs; the printer lookups made on
// demand; and the start-up options of the find and replace settings.
#include "PageLayOut.h"

#include "components/GeneratedLookUps.h"
#include "components/LookUps.h"
#include "components/NumericFields.h"
#include "components/Records.h"
#include "components/TextFields.h"
#include "platform/core/DataModule.h"
#include "platform/graphics/ImgList.h"

#include <vector>

class TCatLookUp;

// The error list's options (the error list itself is not part of this system).
class TErrListOptions : public TPersistent {
    DECLARE_CLASS(TErrListOptions, TPersistent)
public:
    bool ShowCheckBox = true;
    bool ShowHelpBtn = true;
    bool ShowUnderline = true;
};

class TDM_System : public TDataModule {
    DECLARE_CLASS(TDM_System, TDataModule)
public:
    explicit TDM_System(TComponent* AOwner);
    ~TDM_System() override;

    // ---- from the resource ----
    TQVDBRecord* R_Fonts = nullptr;
    TPropertyStringField* PF_Name = nullptr;
    TEventLookUpField* PF_Style = nullptr;
    TPropertyIntegerField* PF_Size = nullptr;

    TQVDBRecord* R_Config = nullptr;
    TDataBooleanField* PF_DataAutoSave = nullptr;
    TDataBooleanField* PF_CompressDataFiles = nullptr;
    TDataBooleanField* PF_CompressResFiles = nullptr;
    TDataBooleanField* PF_ConfigAutoSave = nullptr;
    TDataBooleanField* PF_DeskTopAutoSave = nullptr;
    TDataBooleanField* PF_BackUpData = nullptr;
    TDataBooleanField* PF_TimerDataAutoSave = nullptr;
    TDataBooleanField* PF_SaveDataBeforeCalc = nullptr;
    TDataBooleanField* PF_StatusLine = nullptr;
    TDataBooleanField* PF_StatusLineHint = nullptr;
    TDataBooleanField* PF_Hint = nullptr;
    TDataBooleanField* PF_ResDataSynchro = nullptr;
    TDataIntegerField* PF_AutoSaveTime = nullptr;
    TDataBooleanField* PF_FormPDFModeEnabled = nullptr;

    TPageLayOut* PLO_Print = nullptr;
    TQVDBRecord* R_PLO_Print = nullptr;
    TPropertyLookUpField* PF_PrinterIndex = nullptr;
    TPropertyLookUpField* PF_PaperSize = nullptr;
    TPropertyLookUpField* PF_PaperSource = nullptr;
    TPropertyLookUpField* PF_PenWidth = nullptr;
    TPropertyFloatField* PF_MargL = nullptr;
    TPropertyFloatField* PF_MargR = nullptr;
    TPropertyFloatField* PF_MargT = nullptr;
    TPropertyFloatField* PF_MargB = nullptr;
    TPropertyFloatField* PF_Gutter = nullptr;
    TPropertyLookUpField* PF_Orientation = nullptr;
    TEventBooleanField* PF_Portrait = nullptr;
    TEventBooleanField* PF_Landscape = nullptr;
    TEventStringField* PF_PrintToFileName = nullptr;
    TPropertyBooleanField* PF_PrintPageNumber = nullptr;
    TPropertyBooleanField* PF_PrintHeader = nullptr;
    TPropertyBooleanField* PF_PrintFooter = nullptr;
    TPropertyIntegerField* PF_StartPageNo = nullptr;

    TQVDBRecord* R_ErrListConfig = nullptr;
    TPropertyBooleanField* PF_ErrListShowCheckBox = nullptr;
    TPropertyBooleanField* PF_ErrListShowHelpBtn = nullptr;
    TPropertyBooleanField* PF_ErrListShowUnderline = nullptr;

    TFontLookUp* LUp_FontName = nullptr;
    TFontStyleLookUp* LUp_FontStyle = nullptr;
    TFontSizeLookUp* LUp_FontSize = nullptr;
    TPenWidthLookUp* LUp_PenWidth = nullptr;
    TLookUp* LUp_Orientation = nullptr;
    TLookUp* LUp_Check = nullptr;
    TLookUp* LUp_CheckRed = nullptr;
    TLookUp* LUp_Ti = nullptr;
    TLookUp* LUp_Units = nullptr;
    TSubLookUp* SLUp_L = nullptr;
    TCatLookUp* LUp_CatEmpty = nullptr;
    TImageList* ProdGlyphs = nullptr;
    TImageList* ImageList1 = nullptr;

    // ---- made on demand ----
    TPrinterLookUp* LUp_Printers = nullptr;
    TPaperSizeLookUp* LUp_PaperSize = nullptr;
    TPaperSourceLookUp* LUp_PaperSource = nullptr;

    // The error list's options that R_ErrListConfig edits.
    TErrListOptions* ErrListOptions() const { return FErrListOptions.get(); }
    // One factor per row of LUp_Units: the row's factor text as a number.
    std::vector<double> UnitFactors;

    // Makes the printer, paper-size and paper-source lookups (once each) and binds them to
    // PF_PrinterIndex, PF_PaperSize and PF_PaperSource.
    void CreatePrinterLookUps();
    // Frees the three lookups and unbinds the fields.
    void FreePrinterLookUps();
    // After a printer change: the paper lists of the chosen printer, the paper size and source kept
    // when the new lists have them.
    void UpdatePaperLookUps();

    // ---- handlers of the resource ----
    void DataModuleCreate(TObject* Sender);
    void DataModuleDestroy(TObject* Sender);
    void PF_StyleGetValue(TObject* Sender, Integer& Value);
    void PF_StyleSetValue(TObject* Sender, Integer Value);
    void PF_PrinterIndexChange(TObject* Sender);
    void PF_OrientationChange(TObject* Sender);
    void PF_PortraitGetValue(TObject* Sender, bool& Value);
    void PF_PortraitSetValue(TObject* Sender, bool Value);
    void PF_LandscapeGetValue(TObject* Sender, bool& Value);
    void PF_LandscapeSetValue(TObject* Sender, bool Value);
    void PF_PrintToFileNameGetText(TObject* Sender, String& Text, bool DisplayText, bool& UseDefaultProc);
    void PF_PrintToFileNameSetText(TObject* Sender, const String& Text, bool& UseDefaultProc);
    void PF_PrintToFileNamePullDown(TObject* Sender, TSetTextEvent OnSetText, const String& Text, Integer X, Integer Y,
                                    Integer W, Integer H);
    void PF_PrintFooterChange(TObject* Sender);

private:
    TPageLayOut* LinkedLayOut() const;
    std::unique_ptr<TErrListOptions> FErrListOptions;
};

// The module created at start-up (nil before and after).
TDM_System* DM_System();

// The file a print to file writes.
extern String PrintToFileName;
// The initial folder of catalogue file dialogs (empty; nothing sets it).
extern String CatInitialDir;
// Chooses the print file (the print-file dialog of the printing library); True with the name. Unset:
// the dots button does nothing.
using TPrintFileDialog = std::function<bool(String& FileName)>;
TPrintFileDialog& PrintFileDialog();
