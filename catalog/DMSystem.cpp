/*
 * Keeps the program's settings in one module and connects them to the fields that edit them.
 * DataModuleCreate fills in the defaults, links the records to the objects they edit, and
 * publishes the producer glyphs; DataModuleDestroy releases the printer lookups again. The printer
 * lookups are made only by CreatePrinterLookUps, and a change of printer goes through
 * UpdatePaperLookUps to refill the paper lists. Font style and orientation are not stored in their
 * event fields: the handlers compute them from the linked font or page layout. The print file name
 * lives in a global string outside the module.
 */
#include "DMSystem.h"

#include "CatListBox.h"
#include "CatLookUp.h"
#include "SearchReplace.h"

#include "objects/tools/Tools.h"
#include "platform/core/SysUtils.h"
#include "platform/windows/Resources.h"

namespace {

TDM_System* Instance = nullptr;

// The font styles of the style lookup's positions 0..7: bit 0 italic, bit 1 bold, bit 2 underline.
TFontStyles StyleAt(Integer Position) {
    TFontStyles S;
    // A position outside 0 to 7 gives the plain style. Inside the range the bits add up: position
    // 5 is 4 + 1, so underline and italic.
    if (Position < 0 || Position > 7) return S;
    if (Position & 1) S.Include(fsItalic);
    if (Position & 2) S.Include(fsBold);
    if (Position & 4) S.Include(fsUnderline);
    return S;
}

}  // namespace

String PrintToFileName;
String CatInitialDir;

TPrintFileDialog& PrintFileDialog() {
    // The static is built on the first call and handed out by reference, so assigning to the
    // result installs the dialog. Until then it is an empty function, which tests as false.
    static TPrintFileDialog D;
    return D;
}

BEGIN_CLASS(TErrListOptions, TPersistent)
    PROPERTY("ShowCheckBox", &TErrListOptions::ShowCheckBox, &TErrListOptions::ShowCheckBox) DEFAULT(true)
    PROPERTY("ShowHelpBtn", &TErrListOptions::ShowHelpBtn, &TErrListOptions::ShowHelpBtn) DEFAULT(true)
    PROPERTY("ShowUnderline", &TErrListOptions::ShowUnderline, &TErrListOptions::ShowUnderline) DEFAULT(true)
END_CLASS

BEGIN_CLASS(TDM_System, TDataModule)
    PUBLISHED_FIELD("R_Fonts", &TDM_System::R_Fonts)
    PUBLISHED_FIELD("PF_Name", &TDM_System::PF_Name)
    PUBLISHED_FIELD("PF_Style", &TDM_System::PF_Style)
    PUBLISHED_FIELD("PF_Size", &TDM_System::PF_Size)
    PUBLISHED_FIELD("R_Config", &TDM_System::R_Config)
    PUBLISHED_FIELD("PF_DataAutoSave", &TDM_System::PF_DataAutoSave)
    PUBLISHED_FIELD("PF_CompressDataFiles", &TDM_System::PF_CompressDataFiles)
    PUBLISHED_FIELD("PF_CompressResFiles", &TDM_System::PF_CompressResFiles)
    PUBLISHED_FIELD("PF_ConfigAutoSave", &TDM_System::PF_ConfigAutoSave)
    PUBLISHED_FIELD("PF_DeskTopAutoSave", &TDM_System::PF_DeskTopAutoSave)
    PUBLISHED_FIELD("PF_BackUpData", &TDM_System::PF_BackUpData)
    PUBLISHED_FIELD("PF_TimerDataAutoSave", &TDM_System::PF_TimerDataAutoSave)
    PUBLISHED_FIELD("PF_SaveDataBeforeCalc", &TDM_System::PF_SaveDataBeforeCalc)
    PUBLISHED_FIELD("PF_StatusLine", &TDM_System::PF_StatusLine)
    PUBLISHED_FIELD("PF_StatusLineHint", &TDM_System::PF_StatusLineHint)
    PUBLISHED_FIELD("PF_Hint", &TDM_System::PF_Hint)
    PUBLISHED_FIELD("PF_ResDataSynchro", &TDM_System::PF_ResDataSynchro)
    PUBLISHED_FIELD("PF_AutoSaveTime", &TDM_System::PF_AutoSaveTime)
    PUBLISHED_FIELD("PF_FormPDFModeEnabled", &TDM_System::PF_FormPDFModeEnabled)
    PUBLISHED_FIELD("PLO_Print", &TDM_System::PLO_Print)
    PUBLISHED_FIELD("R_PLO_Print", &TDM_System::R_PLO_Print)
    PUBLISHED_FIELD("PF_PrinterIndex", &TDM_System::PF_PrinterIndex)
    PUBLISHED_FIELD("PF_PaperSize", &TDM_System::PF_PaperSize)
    PUBLISHED_FIELD("PF_PaperSource", &TDM_System::PF_PaperSource)
    PUBLISHED_FIELD("PF_PenWidth", &TDM_System::PF_PenWidth)
    PUBLISHED_FIELD("PF_MargL", &TDM_System::PF_MargL)
    PUBLISHED_FIELD("PF_MargR", &TDM_System::PF_MargR)
    PUBLISHED_FIELD("PF_MargT", &TDM_System::PF_MargT)
    PUBLISHED_FIELD("PF_MargB", &TDM_System::PF_MargB)
    PUBLISHED_FIELD("PF_Gutter", &TDM_System::PF_Gutter)
    PUBLISHED_FIELD("PF_Orientation", &TDM_System::PF_Orientation)
    PUBLISHED_FIELD("PF_Portrait", &TDM_System::PF_Portrait)
    PUBLISHED_FIELD("PF_Landscape", &TDM_System::PF_Landscape)
    PUBLISHED_FIELD("PF_PrintToFileName", &TDM_System::PF_PrintToFileName)
    PUBLISHED_FIELD("PF_PrintPageNumber", &TDM_System::PF_PrintPageNumber)
    PUBLISHED_FIELD("PF_PrintHeader", &TDM_System::PF_PrintHeader)
    PUBLISHED_FIELD("PF_PrintFooter", &TDM_System::PF_PrintFooter)
    PUBLISHED_FIELD("PF_StartPageNo", &TDM_System::PF_StartPageNo)
    PUBLISHED_FIELD("R_ErrListConfig", &TDM_System::R_ErrListConfig)
    PUBLISHED_FIELD("PF_ErrListShowCheckBox", &TDM_System::PF_ErrListShowCheckBox)
    PUBLISHED_FIELD("PF_ErrListShowHelpBtn", &TDM_System::PF_ErrListShowHelpBtn)
    PUBLISHED_FIELD("PF_ErrListShowUnderline", &TDM_System::PF_ErrListShowUnderline)
    PUBLISHED_FIELD("LUp_FontName", &TDM_System::LUp_FontName)
    PUBLISHED_FIELD("LUp_FontStyle", &TDM_System::LUp_FontStyle)
    PUBLISHED_FIELD("LUp_FontSize", &TDM_System::LUp_FontSize)
    PUBLISHED_FIELD("LUp_PenWidth", &TDM_System::LUp_PenWidth)
    PUBLISHED_FIELD("LUp_Orientation", &TDM_System::LUp_Orientation)
    PUBLISHED_FIELD("LUp_Check", &TDM_System::LUp_Check)
    PUBLISHED_FIELD("LUp_CheckRed", &TDM_System::LUp_CheckRed)
    PUBLISHED_FIELD("LUp_Ti", &TDM_System::LUp_Ti)
    PUBLISHED_FIELD("LUp_Units", &TDM_System::LUp_Units)
    PUBLISHED_FIELD("SLUp_L", &TDM_System::SLUp_L)
    PUBLISHED_FIELD("LUp_CatEmpty", &TDM_System::LUp_CatEmpty)
    PUBLISHED_FIELD("ProdGlyphs", &TDM_System::ProdGlyphs)
    PUBLISHED_FIELD("ImageList1", &TDM_System::ImageList1)
    PUBLISHED_METHOD("DataModuleCreate", &TDM_System::DataModuleCreate)
    PUBLISHED_METHOD("DataModuleDestroy", &TDM_System::DataModuleDestroy)
    PUBLISHED_METHOD("PF_StyleGetValue", &TDM_System::PF_StyleGetValue)
    PUBLISHED_METHOD("PF_StyleSetValue", &TDM_System::PF_StyleSetValue)
    PUBLISHED_METHOD("PF_PrinterIndexChange", &TDM_System::PF_PrinterIndexChange)
    PUBLISHED_METHOD("PF_OrientationChange", &TDM_System::PF_OrientationChange)
    PUBLISHED_METHOD("PF_PortraitGetValue", &TDM_System::PF_PortraitGetValue)
    PUBLISHED_METHOD("PF_PortraitSetValue", &TDM_System::PF_PortraitSetValue)
    PUBLISHED_METHOD("PF_LandscapeGetValue", &TDM_System::PF_LandscapeGetValue)
    PUBLISHED_METHOD("PF_LandscapeSetValue", &TDM_System::PF_LandscapeSetValue)
    PUBLISHED_METHOD("PF_PrintToFileNameGetText", &TDM_System::PF_PrintToFileNameGetText)
    PUBLISHED_METHOD("PF_PrintToFileNameSetText", &TDM_System::PF_PrintToFileNameSetText)
    PUBLISHED_METHOD("PF_PrintToFileNamePullDown", &TDM_System::PF_PrintToFileNamePullDown)
    PUBLISHED_METHOD("PF_PrintFooterChange", &TDM_System::PF_PrintFooterChange)
END_CLASS

TDM_System* DM_System() { return Instance; }

TDM_System::TDM_System(TComponent* AOwner) : TDataModule(AOwner), FErrListOptions(std::make_unique<TErrListOptions>()) {
    // The first module built keeps Instance, and a later one does not replace it. Being set in the
    // constructor, it makes DM_System() usable before DataModuleCreate has filled in the defaults.
    if (!Instance) Instance = this;
}

TDM_System::~TDM_System() {
    // The catalogue code shares this glyph list by pointer, so the pointer is withdrawn before the
    // module goes. The comparison leaves it alone when it refers to another list.
    if (CatProdGlyphs() == ProdGlyphs) CatProdGlyphs() = nullptr;
    if (Instance == this) Instance = nullptr;
}

void TDM_System::DataModuleCreate(TObject*) {
    // 1. The configuration's defaults.
    for (TDataBooleanField* F : {PF_DataAutoSave, PF_ConfigAutoSave, PF_DeskTopAutoSave, PF_BackUpData, PF_TimerDataAutoSave,
                                 PF_SaveDataBeforeCalc, PF_StatusLine, PF_StatusLineHint, PF_Hint})
        F->SetAsBoolean(true);
    for (TDataBooleanField* F : {PF_CompressDataFiles, PF_CompressResFiles, PF_ResDataSynchro, PF_FormPDFModeEnabled})
        F->SetAsBoolean(false);
    PF_AutoSaveTime->SetAsInteger(15);
    // 2. The print layout's defaults.
    PLO_Print->SetDefaults();
    // 3. Compression is not offered.
    PF_CompressDataFiles->SetVisible(false);
    PF_CompressResFiles->SetVisible(false);
    // 4. The find and replace settings.
    SearchReplace().LoadOptions(QStringLiteral("SearchReplace"), 1);
    // 5. The unit factors.
    UnitFactors.clear();
    // An id text that is not a number becomes 0.0 instead of being skipped, so that UnitFactors[I]
    // still belongs to row I. With three rows of which the second is unreadable, the vector has
    // three entries and the middle one is 0. The clear before the loop keeps a second run from
    // appending.
    for (Integer I = 0; I < LUp_Units->GetCount(); ++I) UnitFactors.push_back(StrToFloatDef(LUp_Units->GetItem(I)->GetIdStr(), 0.0));

    // The layout handlers below find PLO_Print through this link, so until it is made LinkedLayOut
    // has no layout from here to return. The error-list options already exist, because the
    // constructor makes them, and they remain owned by this module.
    R_PLO_Print->SetLinkObjectSilent(PLO_Print);
    R_ErrListConfig->SetLinkObjectSilent(FErrListOptions.get());
    // The pictures drawn for the program (tools/make_resource_images.py).
    ImageListGetResource(ProdGlyphs, QStringLiteral("PRODGLYPHS"), 16, clFuchsia);
    ImageListGetResource(ImageList1, QStringLiteral("CHECKIMAGES"), 16, clFuchsia);
    // Only the module registered as Instance publishes its glyphs; a second one loads its own
    // images but leaves the shared pointer as it is.
    if (Instance == this) CatProdGlyphs() = ProdGlyphs;
}

void TDM_System::DataModuleDestroy(TObject*) {
    FreePrinterLookUps();
    UnitFactors.clear();
}

// Goes through the record and not directly to PLO_Print, so the orientation handlers edit
// whichever layout is linked at the moment. The result is null when nothing or an object of
// another type is linked, and callers must check it.
TPageLayOut* TDM_System::LinkedLayOut() const { return dynamic_cast<TPageLayOut*>(R_PLO_Print->LinkObject()); }

// ---- Printer lookups ----

void TDM_System::CreatePrinterLookUps() {
    // The printer comes from the layout, not from PF_PrinterIndex, and is used only for paper
    // lists made in this call. Lists that already exist keep their printer; a repeated call merely
    // binds them to the fields again.
    const Integer Printer = PLO_Print->PrinterIndex();
    if (!LUp_Printers) {
        LUp_Printers = new TPrinterLookUp(this);
        LUp_Printers->SetDisplayStyle(dsCaptionGlyph);
        LUp_Printers->UpdatePrinters();
    }
    if (!LUp_PaperSize) {
        LUp_PaperSize = new TPaperSizeLookUp(this);
        LUp_PaperSize->SetDisplayStyle(dsCaptionGlyph);
        LUp_PaperSize->SetPrinterIndex(Printer);
    }
    if (!LUp_PaperSource) {
        LUp_PaperSource = new TPaperSourceLookUp(this);
        LUp_PaperSource->SetDisplayStyle(dsCaptionGlyph);
        LUp_PaperSource->SetPrinterIndex(Printer);
    }
    PF_PrinterIndex->SetLookUp(LUp_Printers);
    PF_PaperSize->SetLookUp(LUp_PaperSize);
    PF_PaperSource->SetLookUp(LUp_PaperSource);
}

void TDM_System::FreePrinterLookUps() {
    // The fields are unbound before the lookups are freed, or they would be left holding pointers
    // to deleted objects. FreeAndNil also resets the pointers, which lets this run twice and lets
    // CreatePrinterLookUps build new lists later.
    if (PF_PrinterIndex) PF_PrinterIndex->SetLookUp(nullptr);
    if (PF_PaperSize) PF_PaperSize->SetLookUp(nullptr);
    if (PF_PaperSource) PF_PaperSource->SetLookUp(nullptr);
    FreeAndNil(LUp_Printers);
    FreeAndNil(LUp_PaperSize);
    FreeAndNil(LUp_PaperSource);
}

void TDM_System::UpdatePaperLookUps() {
    // Both values are read before anything changes, because the fields are emptied further down
    // and the old choice would be lost.
    const Integer Size = PF_PaperSize->GetAsInteger();
    const Integer Source = PF_PaperSource->GetAsInteger();
    const Integer Printer = PF_PrinterIndex->GetAsInteger();
    // An index of -1 still goes on; -2 or lower stops here with both paper fields untouched.
    if (Printer < -1) return;
    // Emptied first, then set back: a paper the new printer does not offer stays empty.
    if (LUp_PaperSize) {
        LUp_PaperSize->SetPrinterIndex(Printer);
        PF_PaperSize->SetAsInteger(EmptyInt);
        // If the old size was 9 and the new list has an entry with id 9, the field returns to 9;
        // if IndexOfId gives -1, it stays empty.
        if (LUp_PaperSize->IndexOfId(Size) >= 0) PF_PaperSize->SetAsInteger(Size);
    }
    if (LUp_PaperSource) {
        LUp_PaperSource->SetPrinterIndex(Printer);
        PF_PaperSource->SetAsInteger(EmptyInt);
        if (LUp_PaperSource->IndexOfId(Source) >= 0) PF_PaperSource->SetAsInteger(Source);
    }
}

void TDM_System::PF_PrinterIndexChange(TObject*) { UpdatePaperLookUps(); }

// ---- Font style ----

void TDM_System::PF_StyleGetValue(TObject*, Integer& Value) {
    auto* Font = dynamic_cast<TFont*>(R_Fonts->LinkObject());
    if (!Font) {
        Value = EmptyInt;
        return;
    }
    // Zero is set in advance for a font whose style set equals none of the eight combinations; it
    // then reads the same as plain. A bold, underlined font matches at I = 6, that is 2 + 4.
    Value = 0;
    for (Integer I = 0; I < 8; ++I)
        if (StyleAt(I) == Font->Style()) {
            Value = I;
            return;
        }
}

void TDM_System::PF_StyleSetValue(TObject*, Integer Value) {
    // Replaces the whole style set, so styles outside the three bits are dropped, and a value
    // outside 0 to 7 makes the font plain. Without a linked font the value is ignored.
    if (auto* Font = dynamic_cast<TFont*>(R_Fonts->LinkObject())) Font->SetStyle(StyleAt(Value));
}

// ---- Orientation ----

void TDM_System::PF_OrientationChange(TObject*) {
    // Both fields derive their value from the layout's Orientation and do not notice a change to
    // it themselves, so their controls are refreshed from here.
    PF_Portrait->UpdateControls(false);
    PF_Landscape->UpdateControls(false);
}

void TDM_System::PF_PortraitGetValue(TObject*, bool& Value) {
    TPageLayOut* L = LinkedLayOut();
    // With no layout linked, or an Orientation other than 1 or 2, both this field and PF_Landscape
    // read false.
    Value = L && L->Orientation == 1;
}

void TDM_System::PF_PortraitSetValue(TObject*, bool Value) {
    // Clearing portrait writes 2, which is landscape, so the two fields stay opposites: after
    // setting false here, PF_LandscapeGetValue returns true.
    if (TPageLayOut* L = LinkedLayOut()) L->Orientation = Value ? 1 : 2;
}

void TDM_System::PF_LandscapeGetValue(TObject*, bool& Value) {
    TPageLayOut* L = LinkedLayOut();
    Value = L && L->Orientation == 2;
}

void TDM_System::PF_LandscapeSetValue(TObject*, bool Value) {
    if (TPageLayOut* L = LinkedLayOut()) L->Orientation = Value ? 2 : 1;
}

// ---- Print file and footer ----

void TDM_System::PF_PrintToFileNameGetText(TObject*, String& Text, bool, bool& UseDefaultProc) {
    Text = PrintToFileName;
    // Switches off the field's default processing so that the global string is the one source of
    // the text; the set handler does the same for writing.
    UseDefaultProc = false;
}

void TDM_System::PF_PrintToFileNameSetText(TObject*, const String& Text, bool& UseDefaultProc) {
    PrintToFileName = Text;
    UseDefaultProc = false;
}

void TDM_System::PF_PrintToFileNamePullDown(TObject* Sender, TSetTextEvent OnSetText, const String& Text, Integer, Integer,
                                            Integer, Integer) {
    String FileName = Text;
    // The dialog works on a copy, and OnSetText runs only when it returns true, so a cancelled
    // choice leaves the name as it was. The first test must stay in front: calling an empty
    // std::function throws.
    if (PrintFileDialog() && PrintFileDialog()(FileName)) OnSetText(Sender, FileName);
}

void TDM_System::PF_PrintFooterChange(TObject*) {
    // Page number and start page depend on the footer, so they are enabled and disabled with it.
    // Their values are not changed, and a previous choice is still there when the footer is
    // switched on again.
    const bool Footer = PF_PrintFooter->GetAsBoolean();
    PF_PrintPageNumber->SetEnabled(Footer);
    PF_StartPageNo->SetEnabled(Footer);
}
