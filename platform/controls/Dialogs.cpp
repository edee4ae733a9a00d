// The font, colour, print and printer set-up dialogs.
#include "platform/controls/Dialogs.h"

#include "platform/forms/Forms.h"
#include "platform/forms/QtDialogs.h"
#include "platform/graphics/Fonts.h"
#include "platform/printing/Printer.h"
#include "platform/printing/PrintSupport.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QTimer>

#include <functional>

namespace {
// The printer handed in through SetDialogPrinter. It is only pointed to, not owned, and while it
// is set DialogPrinter prefers it to GOwnPrinter.
QPrinter* GPrinter = nullptr;
// The printer comes from the print module's NewDialogPrinter, so it has to go back to that
// module's DeletePrinter instead of a plain delete.
struct TPrinterDeleter {
    void operator()(QPrinter* P) const { PrintSupport::Module()->DeletePrinter(P); }
};
// Made by DialogPrinter on first need and then reused, so the print and set-up dialogs work on the
// same printer when none was handed in.
std::unique_ptr<QPrinter, TPrinterDeleter> GOwnPrinter;

// How a dialog ended.
enum class TEnd { Cancelled, Chosen, ChosenByHook };

// Runs a Qt dialog modally. The modal hook hears it when it opens and while it waits; when the hook closes
// it with IDOK, the component's values (which the hook may have set) are the choice, and the dialog's own
// fields are not read back.
TEnd RunDialog(QDialog& D, TCommonDialog* Component, const String& Caption) {
    PrepareQtDialog(D);
    D.setWindowTitle(Caption);
    QTimer Idle;
    // Closing silences the hook once it has asked for an end, as the timer may still fire. ByHook
    // tells an IDOK from the hook apart from the user's own OK.
    bool Closing = false, ByHook = false;
    if (GetModalHook()) {
        auto Notify = [&](TModalPhase Phase) {
            if (Closing) return;
            TModalEvent E;
            E.Kind = TModalKind::CommonDialog;
            E.Phase = Phase;
            E.Form = Component;
            E.Caption = Caption;
            // One above the modal level already running, or 1 when there is no Application.
            E.Level = Application ? Application->ModalLevel() + 1 : 1;
            // Close holds references to locals of RunDialog, so the hook may call it only while
            // the dialog is running.
            E.Close = [&](int Result) {
                Closing = true;
                if (Result == IDOK) {
                    ByHook = true;
                    // QDialog::done ends the dialog directly, without passing through accept(),
                    // which a dialog class may override.
                    D.done(QDialog::Accepted);
                } else {
                    D.reject();
                }
            };
            NotifyModal(E);
        };
        // A zero timer fires only once exec() below runs its event loop, so the hook hears Opened
        // when the dialog is already up. Calling Notify here directly would be too early for that.
        QTimer::singleShot(0, &D, [Notify] { Notify(TModalPhase::Opened); });
        QObject::connect(&Idle, &QTimer::timeout, &D, [Notify] { Notify(TModalPhase::Idle); });
        Idle.start(20);
    }
    if (D.exec() != QDialog::Accepted) return TEnd::Cancelled;
    return ByHook ? TEnd::ChosenByHook : TEnd::Chosen;
}

QFont ToQFont(TFont* F) {
    QFont Q(F->Name());
    // Qt takes only point sizes above 0, so a size of 0 or less becomes 1.
    Q.setPointSize(std::max(1, F->Size()));
    Q.setBold(F->Style().Contains(fsBold));
    Q.setItalic(F->Style().Contains(fsItalic));
    Q.setUnderline(F->Style().Contains(fsUnderline));
    Q.setStrikeOut(F->Style().Contains(fsStrikeOut));
    return Q;
}

void FromQFont(const QFont& Q, TFont* F) {
    F->SetName(Q.family());
    // Qt reports -1 when a font is sized in pixels. The old size is then kept.
    if (Q.pointSize() > 0) F->SetSize(Q.pointSize());
    TFontStyles S;
    if (Q.bold()) S.Include(fsBold);
    if (Q.italic()) S.Include(fsItalic);
    if (Q.underline()) S.Include(fsUnderline);
    if (Q.strikeOut()) S.Include(fsStrikeOut);
    F->SetStyle(S);
}

// The choice of a print dialog goes to the class library's printer, which prints the document.
void ChosenToPrinter(const PrintSupport::TChoice& P, bool PageSettings) {
    TPrinter* Prn = Printer();
    Prn->Refresh();
    // A PDF choice without a printer name is looked up in the printer list as "PDF".
    const QString Name = P.Pdf && P.Printer.isEmpty() ? QStringLiteral("PDF") : P.Printer;
    // A name that is not in the list leaves the current printer selected.
    if (Prn->Printers().contains(Name) && Name != Prn->PrinterName()) Prn->SetPrinterIndex(int(Prn->Printers().indexOf(Name)));
    // Read after the printer is switched, so that the settings changed below are those of the
    // chosen printer.
    DEVMODE D = Prn->DevMode();
    // dmFields names the members that count. It is assigned afresh, so only copies and collation
    // are passed on unless page settings are added below.
    D.dmFields = DM_COPIES | DM_COLLATE;
    // dmCopies is a short, so the count is held to 1..999: 0 becomes 1 and 1200 becomes 999.
    D.dmCopies = short(std::clamp(P.Copies, 1, 999));
    D.dmCollate = P.Collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    if (PageSettings) {
        D.dmFields |= DM_ORIENTATION | DM_PAPERSIZE;
        D.dmOrientation = P.Layout.orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        D.dmPaperSize = short(P.Layout.pageSize().windowsId());
    }
    Prn->SetDevMode(D);
    if (P.Pdf || !P.File.isEmpty()) Prn->SetFileName(P.File);
}

QColor ToQColor(TColor C) { return ColorRefToQColor(COLORREF(ColorToRGB(C))); }
// RGB puts red in the lowest byte, so red 255, green 128, blue 0 gives $0080FF. The alpha part is
// dropped.
TColor FromQColor(const QColor& Q) { return TColor(RGB(Q.red(), Q.green(), Q.blue())); }
}  // namespace

// Tries the supplied printer first, then its own, which it makes on first use. Without a print
// module there is nothing to make one with and the result is null, so callers must check it.
QPrinter* DialogPrinter() {
    if (GPrinter) return GPrinter;
    if (!GOwnPrinter) {
        const PrintSupport::TModule* M = PrintSupport::Module();
        if (!M) return nullptr;
        GOwnPrinter.reset(M->NewDialogPrinter());
    }
    return GOwnPrinter.get();
}

// The caller keeps ownership and must keep the printer alive while it is set. Passing null goes
// back to the printer made here.
void SetDialogPrinter(QPrinter* Printer) { GPrinter = Printer; }

// ---- TFontDialog ----

BEGIN_CLASS(TFontDialog, TCommonDialog)
    PROPERTY("Device", &TFontDialog::Device, &TFontDialog::SetDevice) DEFAULT(fdScreen)
    PROPERTY("Font", &TFontDialog::Font, &TFontDialog::SetFont)
    PROPERTY("MaxFontSize", &TFontDialog::MaxFontSize, &TFontDialog::SetMaxFontSize) DEFAULT(0)
    PROPERTY("MinFontSize", &TFontDialog::MinFontSize, &TFontDialog::SetMinFontSize) DEFAULT(0)
    PROPERTY("Options", &TFontDialog::Options, &TFontDialog::SetOptions) DEFAULT((TFontDialogOptions{fdEffects}))
    PROPERTY("OnApply", &TFontDialog::OnApply, &TFontDialog::OnApply)
END_CLASS

TFontDialog::TFontDialog(TComponent* AOwner) : TCommonDialog(AOwner), FFont(std::make_unique<TFont>()) {}
TFontDialog::~TFontDialog() = default;

// OnShow runs before the properties are read, so a handler can still change what the dialog starts
// with. The choice is stored before OnClose, so that handler already sees the new font.
bool TFontDialog::Execute() {
    OnShow(this);
    RegisterDrawingFonts();  // the dialog lists Qt's families: the layer's files among them
    QFontDialog D;
    D.setOption(QFontDialog::DontUseNativeDialog);
    D.setCurrentFont(ToQFont(FFont.get()));
    if (FOptions.Contains(fdFixedPitchOnly)) D.setOption(QFontDialog::MonospacedFonts);
    // Both options lead to the same Qt filter, which tells scalable fonts from others but does not
    // single out TrueType.
    if (FOptions.Contains(fdScalableOnly) || FOptions.Contains(fdTrueTypeOnly)) D.setOption(QFontDialog::ScalableFonts);
    const TEnd End = RunDialog(D, this, QStringLiteral("Czcionka"));
    const bool Ok = End != TEnd::Cancelled;
    if (Ok) {
        // After a close by the hook FFont already holds the choice. Reading the dialog would
        // overwrite it with the font shown there.
        if (End == TEnd::Chosen) FromQFont(D.selectedFont(), FFont.get());
        // A size outside the limits comes back inside them.
        if (FOptions.Contains(fdLimitSize)) {
            // A limit of 0 means none. With limits 8 and 24, a size of 6 becomes 8 and 30 becomes
            // 24. The upper limit is applied last, so it wins if the two cross.
            if (FMinFontSize > 0 && FFont->Size() < FMinFontSize) FFont->SetSize(FMinFontSize);
            if (FMaxFontSize > 0 && FFont->Size() > FMaxFontSize) FFont->SetSize(FMaxFontSize);
        }
    }
    OnClose(this);
    return Ok;
}

// ---- TColorDialog ----

BEGIN_CLASS(TColorDialog, TCommonDialog)
    PROPERTY("Color", &TColorDialog::Color, &TColorDialog::SetColor) DEFAULT(clBlack) TYPE_NAME("TColor")
    PROPERTY("CustomColors", &TColorDialog::CustomColors, &TColorDialog::SetCustomColors)
    PROPERTY("Options", &TColorDialog::Options, &TColorDialog::SetOptions) DEFAULT(TColorDialogOptions())
END_CLASS

TColorDialog::TColorDialog(TComponent* AOwner) : TCommonDialog(AOwner), FCustomColors(std::make_unique<TStringList>()) {}
TColorDialog::~TColorDialog() = default;

bool TColorDialog::Execute() {
    OnShow(this);
    // The user's own colours travel as "ColorA" .. "ColorP" in the colour's hexadecimal form.
    for (int I = 0; I < QColorDialog::customCount() && I < 16; ++I) {
        // Index 2 reads the entry "ColorC". An entry that does not parse as a hexadecimal number
        // leaves Qt's colour in that place as it was.
        const String V = FCustomColors->Values(QStringLiteral("Color%1").arg(QChar('A' + I)));
        bool Ok = false;
        const uint32_t C = V.toUInt(&Ok, 16);
        // Qt keeps its custom colours in one static set for the application, so they are filled in
        // before the dialog is built.
        if (Ok) QColorDialog::setCustomColor(I, ToQColor(TColor(C)));
    }
    QColorDialog D;
    D.setOption(QColorDialog::DontUseNativeDialog);
    D.setCurrentColor(ToQColor(FColor));
    const TEnd End = RunDialog(D, this, QStringLiteral("Kolor"));
    const bool Ok = End != TEnd::Cancelled;
    if (Ok) {
        // A colour set by the hook may be a system colour constant. ColorToRGB turns it into a
        // plain RGB value, the same form a colour picked by the user has.
        FColor = End == TEnd::Chosen ? FromQColor(D.selectedColor()) : TColor(ColorToRGB(FColor));
        for (int I = 0; I < QColorDialog::customCount() && I < 16; ++I) {
            const QColor Q = QColorDialog::customColor(I);
            // Six digits with leading zeros, in the order blue, green, red: red 255, green 128,
            // blue 0 is stored as "0080FF".
            FCustomColors->SetValues(QStringLiteral("Color%1").arg(QChar('A' + I)),
                                     QStringLiteral("%1").arg(uint32_t(FromQColor(Q)), 6, 16, QLatin1Char('0')).toUpper());
        }
    }
    OnClose(this);
    return Ok;
}

// ---- TPrintDialog ----

BEGIN_CLASS(TPrintDialog, TCommonDialog)
    PROPERTY("Collate", &TPrintDialog::Collate, &TPrintDialog::SetCollate) DEFAULT(false)
    PROPERTY("Copies", &TPrintDialog::Copies, &TPrintDialog::SetCopies) DEFAULT(1)
    PROPERTY("FromPage", &TPrintDialog::FromPage, &TPrintDialog::SetFromPage) DEFAULT(0)
    PROPERTY("MaxPage", &TPrintDialog::MaxPage, &TPrintDialog::SetMaxPage) DEFAULT(0)
    PROPERTY("MinPage", &TPrintDialog::MinPage, &TPrintDialog::SetMinPage) DEFAULT(0)
    PROPERTY("Options", &TPrintDialog::Options, &TPrintDialog::SetOptions) DEFAULT(TPrintDialogOptions())
    PROPERTY("PrintRange", &TPrintDialog::PrintRange, &TPrintDialog::SetPrintRange) DEFAULT(prAllPages)
    PROPERTY("PrintToFile", &TPrintDialog::PrintToFile, &TPrintDialog::SetPrintToFile) DEFAULT(false)
    PROPERTY("ToPage", &TPrintDialog::ToPage, &TPrintDialog::SetToPage) DEFAULT(0)
END_CLASS

TPrintDialog::TPrintDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

bool TPrintDialog::Execute() {
    const PrintSupport::TModule* M = PrintSupport::Module();
    QPrinter* P = M ? DialogPrinter() : nullptr;
    // Without a printer the dialog fails before OnShow, so neither OnShow nor OnClose is raised.
    if (!P) return false;
    OnShow(this);
    // Filled after OnShow, so a name set by the handler is kept; otherwise the printer's current
    // name is used.
    if (FPrinterName.isEmpty()) FPrinterName = M->Choice(P).Printer;
    // Copies the component's values to the printer. It runs before the dialog is built, so that it
    // opens with them, and again when the hook has chosen, so that the hook's values reach the
    // printer.
    auto Give = [&] {
        M->GivePrint(P, FPrinterName, FCopies, FCollate,
                     FPrintRange == prPageNums    ? PrintSupport::TRange::Pages
                     : FPrintRange == prSelection ? PrintSupport::TRange::Selection
                                                  : PrintSupport::TRange::All,
                     FFromPage, FToPage);
    };
    Give();
    // The print-to-file choice is offered only with poPrintToFile, and poDisablePrintToFile
    // overrides that.
    std::unique_ptr<QDialog> D = M->PrintDialog(P, FMinPage, FMaxPage, FOptions.Contains(poPageNums), FOptions.Contains(poSelection),
                                                FOptions.Contains(poPrintToFile) && !FOptions.Contains(poDisablePrintToFile));
    const TEnd End = RunDialog(*D, this, QStringLiteral("Drukuj"));
    const bool Ok = End != TEnd::Cancelled;
    if (End == TEnd::ChosenByHook) Give();
    else if (Ok) {
        const PrintSupport::TChoice C = M->Choice(P);
        FPrinterName = C.Printer;
        FCopies = std::max(1, C.Copies);
        FCollate = C.Collate;
        switch (C.Range) {
        case PrintSupport::TRange::Pages:
            FPrintRange = prPageNums;
            // The page numbers are taken over only for a page range. With the other ranges the
            // component keeps those it had.
            FFromPage = C.From;
            FToPage = C.To;
            break;
        case PrintSupport::TRange::Selection: FPrintRange = prSelection; break;
        default: FPrintRange = prAllPages; break;
        }
        FPrintToFile = !C.File.isEmpty();
    }
    // Choice is asked again here because in the hook's case the printer has just been given new
    // values. False leaves orientation and paper of the class library's printer alone.
    if (Ok) ChosenToPrinter(M->Choice(P), false);
    OnClose(this);
    return Ok;
}

// ---- TPrinterSetupDialog ----

IMPLEMENT_CLASS(TPrinterSetupDialog, TCommonDialog)

bool TPrinterSetupDialog::Execute() {
    const PrintSupport::TModule* M = PrintSupport::Module();
    QPrinter* P = M ? DialogPrinter() : nullptr;
    if (!P) return false;
    OnShow(this);
    if (FPrinterName.isEmpty()) FPrinterName = M->Choice(P).Printer;
    auto Give = [&] { M->GivePageSetup(P, FPrinterName, FOrientation == poLandscape, FPaperName); };
    Give();
    // The system's page set-up serves the system's printers only.
    std::unique_ptr<QDialog> D = M->PageSetupDialog(P);
    const TEnd End = RunDialog(*D, this, QStringLiteral("Ustawienia wydruku"));
    const bool Ok = End != TEnd::Cancelled;
    // The read-back below follows in this case too, unlike in the print dialog, so the properties
    // end up with what the printer reports after taking the hook's values.
    if (End == TEnd::ChosenByHook) Give();
    if (Ok) {
        const PrintSupport::TChoice C = M->Choice(P);
        FPrinterName = C.Printer;
        FOrientation = C.Layout.orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
        FPaperName = C.Layout.pageSize().name();
        ChosenToPrinter(C, true);
    }
    OnClose(this);
    return Ok;
}
