// Qt's printing (system printers, the printer device, the print and page set-up dialogs) lives in a module
// of its own, libard_print.so, loaded when something first prints or asks about printers: linked into the
// server, Qt PrintSupport would be loaded and relocated at every start. Only Qt types cross the boundary.
#pragma once

#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QDialog;
class QPagedPaintDevice;
class QPrinter;

namespace PrintSupport {

struct TPaper {
    int WindowsId = 0;
    QString Name;
    QSizeF MM;
};

// A document to print: on a system printer, or into a PDF file.
struct TJob {
    bool Pdf = false;  // a PDF file, else the printer named
    QString Printer;
    QString File;      // the output file; empty with a printer: the printer itself
    QString Title, Creator;
    int Resolution = 600;
    int Copies = 1;
    bool Collate = false;
    bool Gray = false;
    QPageLayout Layout;
};

enum class TRange { All, Selection, Pages };

// A printer's settings as the print dialogs leave them.
struct TChoice {
    QString Printer;
    bool Pdf = false;
    QString File;
    int Copies = 1;
    bool Collate = false;
    TRange Range = TRange::All;
    int From = 0, To = 0;
    QPageLayout Layout;
};

class TModule {
public:
    virtual ~TModule() = default;
    virtual QStringList PrinterNames() const = 0;
    virtual QString DefaultPrinterName() const = 0;  // empty: none
    virtual std::vector<TPaper> Papers(const QString& Printer) const = 0;
    virtual int DefaultPaper(const QString& Printer) const = 0;  // its Windows id, 0 if unknown
    // The device to paint the job's pages on; null when it cannot be opened.
    virtual std::unique_ptr<QPagedPaintDevice> Open(const TJob& Job) const = 0;

    // The dialogs' printer: the default printer, else a PDF file.
    virtual QPrinter* NewDialogPrinter() const = 0;
    virtual void DeletePrinter(QPrinter* P) const = 0;
    virtual TChoice Choice(QPrinter* P) const = 0;
    virtual void GivePrint(QPrinter* P, const QString& Printer, int Copies, bool Collate, TRange Range, int From,
                           int To) const = 0;
    virtual void GivePageSetup(QPrinter* P, const QString& Printer, bool Landscape, const QString& PaperName) const = 0;
    virtual std::unique_ptr<QDialog> PrintDialog(QPrinter* P, int MinPage, int MaxPage, bool PageRange, bool Selection,
                                                 bool ToFile) const = 0;
    // The system's page set-up for a system printer, a paper and orientation choice for a PDF file.
    virtual std::unique_ptr<QDialog> PageSetupDialog(QPrinter* P) const = 0;
};

inline constexpr char ModuleFunctionName[] = "ArdPrintModule";
using TModuleFunction = const TModule* (*)();

// The module, loaded on first call from beside the executable or from the build tree; null (with a
// warning) when it cannot be loaded: nothing can be printed then.
const TModule* Module();

}  // namespace PrintSupport
