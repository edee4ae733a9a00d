// libard_print.so: Qt PrintSupport behind PrintSupport::TModule.
#include "platform/printing/PrintSupport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
using namespace PrintSupport;

// Compares the name exactly, case included. A name no printer has yields a null QPrinterInfo, so
// Papers gives an empty list and DefaultPaper gives 0.
QPrinterInfo SystemPrinter(const QString& Name) {
    for (const QPrinterInfo& P : QPrinterInfo::availablePrinters())
        if (P.printerName() == Name) return P;
    return QPrinterInfo();
}

// The page set-up of a printer that is not the system's (a PDF file): paper and orientation.
class TPageSetup : public QDialog {
public:
    // The combo box and the radio buttons exist before this body runs, made by the member
    // initialisers without a parent. Installing the outer layout on the dialog makes them its
    // children, which gives them an owner and lets the two radio buttons exclude each other.
    explicit TPageSetup(QPrinter* P) : FPrinter(P) {
        auto* Form = new QFormLayout;
        for (QPageSize::PageSizeId Id : {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B5, QPageSize::Letter,
                                         QPageSize::Legal})
            FPaper->addItem(QPageSize::name(Id), int(Id));
        // findData gives -1 for a paper that is not in the list, and max turns that into index 0,
        // the A3 entry.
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
    // The printer is written to here and nowhere else in the dialog, so Cancel leaves it as it
    // was. The base call comes last because it closes the dialog.
    void accept() override {
        FPrinter->setPageSize(QPageSize(QPageSize::PageSizeId(FPaper->currentData().toInt())));
        FPrinter->setPageOrientation(FLandscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
        QDialog::accept();
    }

private:
    // Not owned: the printer must live as long as the dialog.
    QPrinter* FPrinter;
    QComboBox* FPaper = new QComboBox;
    QRadioButton* FPortrait = new QRadioButton(QStringLiteral("&Pionowa"));
    QRadioButton* FLandscape = new QRadioButton(QStringLiteral("Pozi&oma"));
};

// Holds no state of its own. Printers are asked of Qt at each call, and a QPrinter passed in stays
// the caller's, so one constant object can serve the whole program.
class TQtPrinting final : public TModule {
public:
    QStringList PrinterNames() const override {
        QStringList L;
        for (const QPrinterInfo& P : QPrinterInfo::availablePrinters()) L << P.printerName();
        return L;
    }
    QString DefaultPrinterName() const override {
        const QPrinterInfo D = QPrinterInfo::defaultPrinter();
        return D.isNull() ? QString() : D.printerName();
    }
    // windowsId is 0 for a size without a Windows number. Such papers stay in this list, and the
    // reader has to skip them, as PapersOf in Printer.cpp does.
    std::vector<TPaper> Papers(const QString& Printer) const override {
        std::vector<TPaper> L;
        for (const QPageSize& S : SystemPrinter(Printer).supportedPageSizes())
            L.push_back(TPaper{S.windowsId(), S.name(), S.size(QPageSize::Millimeter)});
        return L;
    }
    int DefaultPaper(const QString& Printer) const override { return SystemPrinter(Printer).defaultPageSize().windowsId(); }

    // A printer comes back in every case. An output that cannot be opened shows when
    // QPainter::begin fails on it, which TPrinterDriver::Begin checks.
    std::unique_ptr<QPagedPaintDevice> Open(const TJob& Job) const override {
        auto P = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (!Job.Pdf) P->setPrinterName(Job.Printer);
        // A file name turns a job for a named printer into a PDF file as well. The format is set
        // explicitly, so a name without a .pdf ending still gives PDF, and the file name follows
        // it because it belongs to the chosen output.
        if (!Job.File.isEmpty() || Job.Pdf) {
            P->setOutputFormat(QPrinter::PdfFormat);
            P->setOutputFileName(Job.File);
        }
        P->setDocName(Job.Title);
        P->setCreator(Job.Creator);
        P->setResolution(Job.Resolution);
        P->setFullPage(true);
        P->setCopyCount(Job.Copies);
        P->setCollateCopies(Job.Collate);
        P->setColorMode(Job.Gray ? QPrinter::GrayScale : QPrinter::Color);
        P->setPageLayout(Job.Layout);
        return P;
    }

    // The caller owns the result and gives it back through DeletePrinter: PrintSupport.h only
    // declares QPrinter, so code outside the module cannot delete it properly.
    QPrinter* NewDialogPrinter() const override {
        auto* P = new QPrinter(QPrinter::HighResolution);
        const QPrinterInfo Default = QPrinterInfo::defaultPrinter();
        if (Default.isNull()) P->setOutputFormat(QPrinter::PdfFormat);
        else P->setPrinterName(Default.printerName());
        return P;
    }
    void DeletePrinter(QPrinter* P) const override { delete P; }

    TChoice Choice(QPrinter* P) const override {
        TChoice C;
        C.Printer = P->printerName();
        C.Pdf = P->outputFormat() == QPrinter::PdfFormat;
        C.File = P->outputFileName();
        C.Copies = P->copyCount();
        C.Collate = P->collateCopies();
        // Any other range Qt knows, such as the current page, is reported as All.
        C.Range = P->printRange() == QPrinter::PageRange ? TRange::Pages
                  : P->printRange() == QPrinter::Selection ? TRange::Selection
                                                            : TRange::All;
        C.From = P->fromPage();
        C.To = P->toPage();
        C.Layout = P->pageLayout();
        return C;
    }
    // An empty printer name keeps the printer chosen before.
    void GivePrint(QPrinter* P, const QString& Printer, int Copies, bool Collate, TRange Range, int From,
                   int To) const override {
        if (!Printer.isEmpty() && Printer != P->printerName()) P->setPrinterName(Printer);
        P->setCopyCount(Copies);
        P->setCollateCopies(Collate);
        // From and To count only for a page range. Otherwise 0, 0 clears numbers left by an
        // earlier dialog, which would still limit the pages.
        P->setFromTo(Range == TRange::Pages ? From : 0, Range == TRange::Pages ? To : 0);
        P->setPrintRange(Range == TRange::Pages ? QPrinter::PageRange : Range == TRange::Selection ? QPrinter::Selection
                                                                                                  : QPrinter::AllPages);
    }
    void GivePageSetup(QPrinter* P, const QString& Printer, bool Landscape, const QString& PaperName) const override {
        if (!Printer.isEmpty() && Printer != P->printerName()) P->setPrinterName(Printer);
        P->setPageOrientation(Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        // The first size whose display name matches wins, so "a4" finds A4. A name without a match
        // leaves the printer's paper unchanged.
        if (!PaperName.isEmpty())
            for (int Id = 0; Id < int(QPageSize::LastPageSize); ++Id)
                if (QPageSize::name(QPageSize::PageSizeId(Id)).compare(PaperName, Qt::CaseInsensitive) == 0) {
                    P->setPageSize(QPageSize(QPageSize::PageSizeId(Id)));
                    break;
                }
    }
    std::unique_ptr<QDialog> PrintDialog(QPrinter* P, int MinPage, int MaxPage, bool PageRange, bool Selection,
                                         bool ToFile) const override {
        auto D = std::make_unique<QPrintDialog>(P);
        D->setMinMax(MinPage, MaxPage);
        // setOptions replaces the dialog's whole option set, so page range, selection and print to
        // file are off unless their flag is added here.
        QAbstractPrintDialog::PrintDialogOptions O = QAbstractPrintDialog::PrintShowPageSize;
        if (PageRange) O |= QAbstractPrintDialog::PrintPageRange;
        if (Selection) O |= QAbstractPrintDialog::PrintSelection;
        if (ToFile) O |= QAbstractPrintDialog::PrintToFile;
        O |= QAbstractPrintDialog::PrintCollateCopies;
        D->setOptions(O);
        return D;
    }
    std::unique_ptr<QDialog> PageSetupDialog(QPrinter* P) const override {
        // The output format decides, not the name: a system printer switched to writing a file
        // gets the plain paper and orientation dialog too.
        if (P->outputFormat() == QPrinter::NativeFormat) return std::make_unique<QPageSetupDialog>(P);
        return std::make_unique<TPageSetup>(P);
    }
};
}  // namespace

// C linkage keeps the symbol equal to ModuleFunctionName, by which the loader looks it up. The
// result is cast to TModuleFunction unchecked, so both signatures must change together.
extern "C" __attribute__((visibility("default"))) const PrintSupport::TModule* ArdPrintModule() {
    // Never destroyed: the dialogs' printer is deleted through it by a static destructor of the program.
    static const TQtPrinting* const Module = new TQtPrinting;
    return Module;
}
