#pragma once
// The font, colour, print and printer set-up dialogs of the class library over Qt's dialogs (the open
// and save dialogs are in platform/system/FileDialogs.h). Execute shows the dialog modally and takes the
// user's choice back; the modal hook hears each as TModalKind::CommonDialog with the dialog component,
// and may set the component's values and close it with IDOK (they are then the choice, and go to the
// printer for the print dialogs) or IDCANCEL.
#include "platform/core/Reflection.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Graphics.h"
#include "platform/system/FileDialogs.h"
#include "platform/windows/WinApi.h"

#include <memory>

class QPrinter;

ENUM(TFontDialogOption, fdAnsiOnly, fdTrueTypeOnly, fdEffects, fdFixedPitchOnly, fdForceFontExist, fdNoFaceSel,
     fdNoOEMFonts, fdNoSimulations, fdNoSizeSel, fdNoStyleSel, fdNoVectorFonts, fdShowHelp, fdWysiwyg, fdLimitSize,
     fdScalableOnly, fdApplyButton)
using TFontDialogOptions = TSet<TFontDialogOption>;
ENUM(TFontDialogDevice, fdScreen, fdPrinter, fdBoth)
ENUM(TColorDialogOption, cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor)
using TColorDialogOptions = TSet<TColorDialogOption>;
ENUM(TPrintRange, prAllPages, prSelection, prPageNums)
ENUM(TPrintDialogOption, poPrintToFile, poPageNums, poSelection, poWarning, poHelp, poDisablePrintToFile)
using TPrintDialogOptions = TSet<TPrintDialogOption>;
ENUM(TPrinterOrientation, poPortrait, poLandscape)

using TFDApplyEvent = TEvent<void(TObject* Sender, HWND Wnd)>;

class TFontDialog : public TCommonDialog {
    DECLARE_CLASS(TFontDialog, TCommonDialog)
public:
    explicit TFontDialog(TComponent* AOwner);
    ~TFontDialog() override;
    bool Execute() override;
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    TFontDialogDevice Device() const { return FDevice; }
    void SetDevice(TFontDialogDevice Value) { FDevice = Value; }
    Integer MinFontSize() const { return FMinFontSize; }
    void SetMinFontSize(Integer Value) { FMinFontSize = Value; }
    Integer MaxFontSize() const { return FMaxFontSize; }
    void SetMaxFontSize(Integer Value) { FMaxFontSize = Value; }
    TFontDialogOptions Options() const { return FOptions; }
    void SetOptions(TFontDialogOptions Value) { FOptions = Value; }
    TFDApplyEvent OnApply;

private:
    std::unique_ptr<TFont> FFont;
    TFontDialogDevice FDevice = fdScreen;
    Integer FMinFontSize = 0, FMaxFontSize = 0;
    TFontDialogOptions FOptions{fdEffects};
};

class TColorDialog : public TCommonDialog {
    DECLARE_CLASS(TColorDialog, TCommonDialog)
public:
    explicit TColorDialog(TComponent* AOwner);
    ~TColorDialog() override;
    bool Execute() override;
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    // "ColorA=RRGGBB" .. "ColorP=..." lines: the user's own colours, in and out.
    TStrings* CustomColors() const { return FCustomColors.get(); }
    void SetCustomColors(TStrings* Value) { FCustomColors->Assign(Value); }
    TColorDialogOptions Options() const { return FOptions; }
    void SetOptions(TColorDialogOptions Value) { FOptions = Value; }

private:
    TColor FColor = clBlack;
    std::unique_ptr<TStringList> FCustomColors;
    TColorDialogOptions FOptions;
};

class TPrintDialog : public TCommonDialog {
    DECLARE_CLASS(TPrintDialog, TCommonDialog)
public:
    explicit TPrintDialog(TComponent* AOwner);
    bool Execute() override;
    bool Collate() const { return FCollate; }
    void SetCollate(bool Value) { FCollate = Value; }
    Integer Copies() const { return FCopies; }
    void SetCopies(Integer Value) { FCopies = std::max(1, Value); }
    Integer FromPage() const { return FFromPage; }
    void SetFromPage(Integer Value) { FFromPage = Value; }
    Integer ToPage() const { return FToPage; }
    void SetToPage(Integer Value) { FToPage = Value; }
    Integer MinPage() const { return FMinPage; }
    void SetMinPage(Integer Value) { FMinPage = Value; }
    Integer MaxPage() const { return FMaxPage; }
    void SetMaxPage(Integer Value) { FMaxPage = Value; }
    TPrintDialogOptions Options() const { return FOptions; }
    void SetOptions(TPrintDialogOptions Value) { FOptions = Value; }
    TPrintRange PrintRange() const { return FPrintRange; }
    void SetPrintRange(TPrintRange Value) { FPrintRange = Value; }
    bool PrintToFile() const { return FPrintToFile; }
    void SetPrintToFile(bool Value) { FPrintToFile = Value; }
    // The printer chosen (the name of the dialog printer).
    String PrinterName() const { return FPrinterName; }
    void SetPrinterName(const String& Value) { FPrinterName = Value; }

private:
    bool FCollate = false;
    Integer FCopies = 1, FFromPage = 0, FToPage = 0, FMinPage = 0, FMaxPage = 0;
    TPrintDialogOptions FOptions;
    TPrintRange FPrintRange = prAllPages;
    bool FPrintToFile = false;
    String FPrinterName;
};

class TPrinterSetupDialog : public TCommonDialog {
    DECLARE_CLASS(TPrinterSetupDialog, TCommonDialog)
public:
    explicit TPrinterSetupDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
    bool Execute() override;
    String PrinterName() const { return FPrinterName; }
    void SetPrinterName(const String& Value) { FPrinterName = Value; }
    TPrinterOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TPrinterOrientation Value) { FOrientation = Value; }
    // The paper's name as the printer calls it ("A4").
    String PaperName() const { return FPaperName; }
    void SetPaperName(const String& Value) { FPaperName = Value; }

private:
    String FPrinterName;
    TPrinterOrientation FOrientation = poPortrait;
    String FPaperName;
};

// The printer the print dialogs start from and write their choice to. The printing layer may supply its
// own; by default it is a printer of the system's default printer (or a PDF printer when there is none).
QPrinter* DialogPrinter();
void SetDialogPrinter(QPrinter* Printer);
