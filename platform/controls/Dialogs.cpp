// The font, colour, print and printer set-up dialogs.
#include "platform/controls/Dialogs.h"

#include "platform/forms/Forms.h"
#include "platform/graphics/Fonts.h"
#include "platform/printing/Printer.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {
QPrinter* GPrinter = nullptr;
std::unique_ptr<QPrinter> GOwnPrinter;

// How a dialog ended.
enum class TEnd { Cancelled, Chosen, ChosenByHook };

// Runs a Qt dialog modally. The modal hook hears it when it opens and while it waits; when the hook closes
// it with IDOK, the component's values (which the hook may have set) are the choice, and the dialog's own
// fields are not read back.
TEnd RunDialog(QDialog& D, TCommonDialog* Component, const String& Caption) {
    D.setWindowTitle(Caption);
    QTimer Idle;
    bool Closing = false, ByHook = false;
    if (GetModalHook()) {
        auto Notify = [&](TModalPhase Phase) {
            if (Closing) return;
            TModalEvent E;
            E.Kind = TModalKind::CommonDialog;
            E.Phase = Phase;
            E.Form = Component;
            E.Caption = Caption;
            E.Level = Application ? Application->ModalLevel() + 1 : 1;
            E.Close = [&](int Result) {
                Closing = true;
                if (Result == IDOK) {
                    ByHook = true;
                    D.done(QDialog::Accepted);
                } else {
                    D.reject();
                }
            };
            NotifyModal(E);
        };
        QTimer::singleShot(0, &D, [Notify] { Notify(TModalPhase::Opened); });
        QObject::connect(&Idle, &QTimer::timeout, &D, [Notify] { Notify(TModalPhase::Idle); });
        Idle.start(20);
    }
    if (D.exec() != QDialog::Accepted) return TEnd::Cancelled;
    return ByHook ? TEnd::ChosenByHook : TEnd::Chosen;
}

// The page set-up of a printer that is not the system's (a PDF file): paper and orientation.
class TPageSetup : public QDialog {
public:
    explicit TPageSetup(QPrinter* P) : FPrinter(P) {
        auto* Form = new QFormLayout;
        for (QPageSize::PageSizeId Id : {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B5, QPageSize::Letter,
                                         QPageSize::Legal})
            FPaper->addItem(QPageSize::name(Id), int(Id));
        FPaper->setCurrentIndex(std::max(0, FPaper->findData(int(P->pageLayout().pageSize().id()))));
        Form->addRow(QStringLiteral("&Rozmiar papieru:"), FPaper);
        auto* Orient = new QHBoxLayout;
        Orient->addWidget(FPortrait);
        Orient->addWidget(FLandscape);
        (P->pageLayout().orientation() == QPageLayout::Landscape ? FLandscape : FPortrait)->setChecked(true);
        Form->addRow(QStringLiteral("Orientacja:"), Orient);
        auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* All = new QVBoxLayout(this);
        All->addLayout(Form);
        All->addWidget(Buttons);
    }
    void accept() override {
        FPrinter->setPageSize(QPageSize(QPageSize::PageSizeId(FPaper->currentData().toInt())));
        FPrinter->setPageOrientation(FLandscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
        QDialog::accept();
    }

private:
    QPrinter* FPrinter;
    QComboBox* FPaper = new QComboBox;
    QRadioButton* FPortrait = new QRadioButton(QStringLiteral("&Pionowa"));
    QRadioButton* FLandscape = new QRadioButton(QStringLiteral("Pozi&oma"));
};

QFont ToQFont(TFont* F) {
    QFont Q(F->Name());
    Q.setPointSize(std::max(1, F->Size()));
    Q.setBold(F->Style().Contains(fsBold));
    Q.setItalic(F->Style().Contains(fsItalic));
    Q.setUnderline(F->Style().Contains(fsUnderline));
    Q.setStrikeOut(F->Style().Contains(fsStrikeOut));
    return Q;
}

void FromQFont(const QFont& Q, TFont* F) {
    F->SetName(Q.family());
    if (Q.pointSize() > 0) F->SetSize(Q.pointSize());
    TFontStyles S;
    if (Q.bold()) S.Include(fsBold);
    if (Q.italic()) S.Include(fsItalic);
    if (Q.underline()) S.Include(fsUnderline);
    if (Q.strikeOut()) S.Include(fsStrikeOut);
    F->SetStyle(S);
}

// The choice of a print dialog goes to the class library's printer, which prints the document.
void ChosenToPrinter(QPrinter* P, bool PageSettings) {
    TPrinter* Prn = Printer();
    Prn->Refresh();
    const QString Name = P->outputFormat() == QPrinter::PdfFormat && P->printerName().isEmpty() ? QStringLiteral("PDF")
                                                                                                : P->printerName();
    if (Prn->Printers().contains(Name) && Name != Prn->PrinterName()) Prn->SetPrinterIndex(int(Prn->Printers().indexOf(Name)));
    DEVMODE D = Prn->DevMode();
    D.dmFields = DM_COPIES | DM_COLLATE;
    D.dmCopies = short(std::clamp(P->copyCount(), 1, 999));
    D.dmCollate = P->collateCopies() ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    if (PageSettings) {
        D.dmFields |= DM_ORIENTATION | DM_PAPERSIZE;
        D.dmOrientation = P->pageLayout().orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        D.dmPaperSize = short(P->pageLayout().pageSize().windowsId());
    }
    Prn->SetDevMode(D);
    if (P->outputFormat() == QPrinter::PdfFormat || !P->outputFileName().isEmpty()) Prn->SetFileName(P->outputFileName());
}

QColor ToQColor(TColor C) { return ColorRefToQColor(COLORREF(ColorToRGB(C))); }
TColor FromQColor(const QColor& Q) { return TColor(RGB(Q.red(), Q.green(), Q.blue())); }
}  // namespace

QPrinter* DialogPrinter() {
    if (GPrinter) return GPrinter;
    if (!GOwnPrinter) {
        GOwnPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        const QPrinterInfo Default = QPrinterInfo::defaultPrinter();
        if (Default.isNull()) GOwnPrinter->setOutputFormat(QPrinter::PdfFormat);
        else GOwnPrinter->setPrinterName(Default.printerName());
    }
    return GOwnPrinter.get();
}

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

bool TFontDialog::Execute() {
    OnShow(this);
    RegisterDrawingFonts();  // the dialog lists Qt's families: the layer's files among them
    QFontDialog D;
    D.setOption(QFontDialog::DontUseNativeDialog);
    D.setCurrentFont(ToQFont(FFont.get()));
    if (FOptions.Contains(fdFixedPitchOnly)) D.setOption(QFontDialog::MonospacedFonts);
    if (FOptions.Contains(fdScalableOnly) || FOptions.Contains(fdTrueTypeOnly)) D.setOption(QFontDialog::ScalableFonts);
    const TEnd End = RunDialog(D, this, QStringLiteral("Czcionka"));
    const bool Ok = End != TEnd::Cancelled;
    if (Ok) {
        if (End == TEnd::Chosen) FromQFont(D.selectedFont(), FFont.get());
        // A size outside the limits comes back inside them.
        if (FOptions.Contains(fdLimitSize)) {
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
        const String V = FCustomColors->Values(QStringLiteral("Color%1").arg(QChar('A' + I)));
        bool Ok = false;
        const uint32_t C = V.toUInt(&Ok, 16);
        if (Ok) QColorDialog::setCustomColor(I, ToQColor(TColor(C)));
    }
    QColorDialog D;
    D.setOption(QColorDialog::DontUseNativeDialog);
    D.setCurrentColor(ToQColor(FColor));
    const TEnd End = RunDialog(D, this, QStringLiteral("Kolor"));
    const bool Ok = End != TEnd::Cancelled;
    if (Ok) {
        FColor = End == TEnd::Chosen ? FromQColor(D.selectedColor()) : TColor(ColorToRGB(FColor));
        for (int I = 0; I < QColorDialog::customCount() && I < 16; ++I) {
            const QColor Q = QColorDialog::customColor(I);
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
    OnShow(this);
    QPrinter* P = DialogPrinter();
    if (FPrinterName.isEmpty()) FPrinterName = P->printerName();
    auto Give = [&] {
        if (!FPrinterName.isEmpty() && FPrinterName != P->printerName()) P->setPrinterName(FPrinterName);
        P->setCopyCount(FCopies);
        P->setCollateCopies(FCollate);
        P->setFromTo(FPrintRange == prPageNums ? FFromPage : 0, FPrintRange == prPageNums ? FToPage : 0);
        P->setPrintRange(FPrintRange == prPageNums ? QPrinter::PageRange : FPrintRange == prSelection ? QPrinter::Selection
                                                                                                      : QPrinter::AllPages);
    };
    Give();
    QPrintDialog D(P);
    D.setMinMax(FMinPage, FMaxPage);
    QAbstractPrintDialog::PrintDialogOptions O = QAbstractPrintDialog::PrintShowPageSize;
    if (FOptions.Contains(poPageNums)) O |= QAbstractPrintDialog::PrintPageRange;
    if (FOptions.Contains(poSelection)) O |= QAbstractPrintDialog::PrintSelection;
    if (FOptions.Contains(poPrintToFile) && !FOptions.Contains(poDisablePrintToFile)) O |= QAbstractPrintDialog::PrintToFile;
    O |= QAbstractPrintDialog::PrintCollateCopies;
    D.setOptions(O);
    const TEnd End = RunDialog(D, this, QStringLiteral("Drukuj"));
    const bool Ok = End != TEnd::Cancelled;
    if (End == TEnd::ChosenByHook) Give();
    else if (Ok) {
        FPrinterName = P->printerName();
        FCopies = std::max(1, P->copyCount());
        FCollate = P->collateCopies();
        switch (P->printRange()) {
        case QPrinter::PageRange:
            FPrintRange = prPageNums;
            FFromPage = P->fromPage();
            FToPage = P->toPage();
            break;
        case QPrinter::Selection: FPrintRange = prSelection; break;
        default: FPrintRange = prAllPages; break;
        }
        FPrintToFile = !P->outputFileName().isEmpty();
    }
    if (Ok) ChosenToPrinter(P, false);
    OnClose(this);
    return Ok;
}

// ---- TPrinterSetupDialog ----

IMPLEMENT_CLASS(TPrinterSetupDialog, TCommonDialog)

bool TPrinterSetupDialog::Execute() {
    OnShow(this);
    QPrinter* P = DialogPrinter();
    if (FPrinterName.isEmpty()) FPrinterName = P->printerName();
    auto Give = [&] {
        if (!FPrinterName.isEmpty() && FPrinterName != P->printerName()) P->setPrinterName(FPrinterName);
        P->setPageOrientation(FOrientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        if (!FPaperName.isEmpty())
            for (int Id = 0; Id < int(QPageSize::LastPageSize); ++Id)
                if (QPageSize::name(QPageSize::PageSizeId(Id)).compare(FPaperName, Qt::CaseInsensitive) == 0) {
                    P->setPageSize(QPageSize(QPageSize::PageSizeId(Id)));
                    break;
                }
    };
    Give();
    // The system's page set-up serves the system's printers only.
    std::unique_ptr<QDialog> D;
    if (P->outputFormat() == QPrinter::NativeFormat) D = std::make_unique<QPageSetupDialog>(P);
    else D = std::make_unique<TPageSetup>(P);
    const TEnd End = RunDialog(*D, this, QStringLiteral("Ustawienia wydruku"));
    const bool Ok = End != TEnd::Cancelled;
    if (End == TEnd::ChosenByHook) Give();
    if (Ok) {
        FPrinterName = P->printerName();
        FOrientation = P->pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
        FPaperName = P->pageLayout().pageSize().name();
        ChosenToPrinter(P, true);
    }
    OnClose(this);
    return Ok;
}
