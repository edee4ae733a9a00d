#pragma once
// A printer for the tests: papers with printable areas that leave unprintable bands, papers and bins it
// refuses, printers that fail to open, and a log of the documents and pages; each page is drawn into an
// image at the printer's resolution.
#include "catalog/PrintDevice.h"

#include <QImage>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class TRecordingPrinter : public TPrintDevice {
public:
    TRecordingPrinter();
    ~TRecordingPrinter() override;

    QStringList Names{QStringLiteral("Rec A"), QStringLiteral("Rec B"), QStringLiteral("Rec C")};
    int Index = -1;
    int Dpi = 254;
    // Unprintable bands, tenths of a millimetre (the printable area is whole millimetres when the sheet
    // less both bands is).
    int BandL = 0, BandT = 0, BandR = 0, BandB = 0;
    std::set<int> RefusedPapers, RefusedSources, BrokenPrinters;
    bool PrintingNow = false;
    bool KeepPages = false;
    int Orientation = 1, Paper = 9, Source = 1;
    std::vector<std::string> Log;
    std::vector<QImage> Pages;

    QStringList Printers() override { return Names; }
    Integer PrinterIndex() override { return Index; }
    void SetPrinterIndex(Integer I) override;
    String PrinterName() override;
    String Port() override { return QStringLiteral("REC:"); }
    bool Printing() override { return PrintingNow; }
    bool TryInformation() override;
    void ApplyDeviceMode(Integer AOrientation, Integer APaperSize, Integer APaperSource) override;
    HDC Handle() override;
    TCanvas* Canvas() override;
    TDeviceCaps Caps() override;
    void BeginDoc(const String& Title, const String& File) override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;
    String OutputFile() override { return String(); }

    // The sheet in tenths of a millimetre in the current orientation; 0 x 0 for a refused paper or bin.
    QSize SheetTenths() const;
    QSize SheetDots() const;

private:
    void MakePage();
    void FreePage();
    struct TTarget;
    std::unique_ptr<TTarget> FTarget;
    QImage FImage;
    HDC FDc = nullptr;
    std::unique_ptr<TCanvas> FCanvas;
};

// Puts a device in force for the life of the object.
class TPrintDeviceScope {
public:
    explicit TPrintDeviceScope(TPrintDevice* D) { SetPrintDevice(D); }
    ~TPrintDeviceScope() { SetPrintDevice(nullptr); }
};

// Words of a PDF as pdftotext -bbox gives them: page (1-based), text, box in points.
struct TPdfWord {
    int Page = 0;
    QString Text;
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};
// Empty when pdftotext is not installed (Missing set) or the file cannot be read.
std::vector<TPdfWord> PdfWords(const QString& File, bool* Missing = nullptr);
// The pages of a PDF as images at Dpi (pdftoppm); empty when pdftoppm is missing.
std::vector<QImage> PdfPages(const QString& File, int Dpi, bool* Missing = nullptr);
// The number of pages of a PDF (pdfinfo), -1 when unknown.
int PdfPageCount(const QString& File);
