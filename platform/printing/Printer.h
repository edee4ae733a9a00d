#pragma once
// Printers with the Windows API names and the class library's TPrinter.
//
// There is always a "PDF" printer, which writes PDF files (into the output file of the document, or
// of the port "FILE:<name>"/a file name, else into PdfPrinterFolder()); the system's printers (CUPS)
// come through Qt where installed. A printer DC draws through the printer driver: ONE painter for the
// whole document, pages in order, figures as vectors, text as text, bitmaps embedded as images.
// Device units are the printer's dots at its resolution (600 dpi unless the settings say otherwise);
// the page is the whole sheet, so the physical offsets are 0.
#include "platform/graphics/Graphics.h"
#include "platform/system/GlobalMemory.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

DECLARE_EXCEPTION(EPrinter, Exception)

// ---- Device settings ----
enum : short {
    DMPAPER_LETTER = 1, DMPAPER_LEGAL = 5, DMPAPER_A3 = 8, DMPAPER_A4 = 9, DMPAPER_A5 = 11, DMPAPER_B5 = 13,
    DMPAPER_A2 = 66,
    // Sheets Windows has no number for, numbered as user sizes of this system.
    DMPAPER_USER = 256, DMPAPER_A1 = 257, DMPAPER_A0 = 258,
};
enum : short { DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2 };
enum : short { DMBIN_UPPER = 1, DMBIN_ONLYONE = 1, DMBIN_LOWER = 2, DMBIN_MANUAL = 4, DMBIN_AUTO = 7 };
enum : short { DMCOLOR_MONOCHROME = 1, DMCOLOR_COLOR = 2 };
enum : short { DMCOLLATE_FALSE = 0, DMCOLLATE_TRUE = 1 };
enum : DWORD {
    DM_ORIENTATION = 0x00000001, DM_PAPERSIZE = 0x00000002, DM_PAPERLENGTH = 0x00000004, DM_PAPERWIDTH = 0x00000008,
    DM_SCALE = 0x00000010, DM_COPIES = 0x00000100, DM_DEFAULTSOURCE = 0x00000200, DM_PRINTQUALITY = 0x00000400,
    DM_COLOR = 0x00000800, DM_DUPLEX = 0x00001000, DM_YRESOLUTION = 0x00002000, DM_COLLATE = 0x00008000,
};
constexpr int CCHDEVICENAME = 32;

// Device settings of a printer. Paper length and width in 0.1 mm (for DMPAPER_USER); print quality and
// y resolution in dots per inch.
struct DEVMODE {
    char16_t dmDeviceName[CCHDEVICENAME] = {};
    WORD dmSize = sizeof(DEVMODE);
    DWORD dmFields = 0;
    short dmOrientation = DMORIENT_PORTRAIT;
    short dmPaperSize = DMPAPER_A4;
    short dmPaperLength = 0;
    short dmPaperWidth = 0;
    short dmScale = 100;
    short dmCopies = 1;
    short dmDefaultSource = DMBIN_UPPER;
    short dmPrintQuality = 600;
    short dmColor = DMCOLOR_COLOR;
    short dmDuplex = 1;
    short dmYResolution = 600;
    short dmCollate = DMCOLLATE_FALSE;
};
QString DevModeDeviceName(const DEVMODE& D);

// DeviceCapabilities.
enum : WORD {
    DC_FIELDS = 1, DC_PAPERS = 2, DC_PAPERSIZE = 3, DC_MINEXTENT = 4, DC_MAXEXTENT = 5, DC_BINS = 6,
    DC_DUPLEX = 7, DC_SIZE = 8, DC_EXTRA = 9, DC_VERSION = 10, DC_DRIVER = 11, DC_BINNAMES = 12,
    DC_ENUMRESOLUTIONS = 13, DC_COPIES = 18, DC_ORIENTATION = 17, DC_PAPERNAMES = 16, DC_COLORDEVICE = 32,
};
constexpr int PAPERNAME_LENGTH = 64;  // characters per DC_PAPERNAMES entry
constexpr int BINNAME_LENGTH = 24;    // characters per DC_BINNAMES entry
// The count of items, or -1 for an unknown printer or capability. Output (when not null) receives:
// DC_PAPERS and DC_BINS WORDs; DC_PAPERNAMES and DC_BINNAMES char16_t names of 64 and 24 characters;
// DC_PAPERSIZE TPoint sizes in 0.1 mm; DC_ENUMRESOLUTIONS pairs of LONG dots per inch.
int DeviceCapabilities(const QString& Device, const QString& Port, WORD Capability, void* Output,
                       const DEVMODE* DevMode = nullptr);

// The printers: "PDF" first, then the system's. The default is the system's default printer, else "PDF".
QStringList PrinterNames();
QString DefaultPrinterName();
// The folder the PDF printer writes documents without an output file into (the documents folder).
QString PdfPrinterFolder();
void SetPdfPrinterFolder(const QString& Folder);
// Leaves out the system's printers (tests, and a machine where printing must stay in files).
void SetSystemPrintersEnabled(bool Value);

// A printer DC (Device = printer name, Output = a file to print into or empty) or an information
// context that measures like it and draws nothing. Null for an unknown printer.
HDC CreateDC(const QString& Driver, const QString& Device, const QString& Output, const DEVMODE* DevMode);
HDC CreateIC(const QString& Driver, const QString& Device, const QString& Output, const DEVMODE* DevMode);
bool IsPrinterDC(HDC Dc);

struct DOCINFO {
    int cbSize = sizeof(DOCINFO);
    QString lpszDocName;
    QString lpszOutput;    // a file to print into (the PDF printer writes PDF files, the others too)
    QString lpszDatatype;
    DWORD fwType = 0;
};
enum : int { SP_ERROR = -1, SP_APPABORT = -2, SP_USERABORT = -3, SP_OUTOFDISK = -4, SP_OUTOFMEMORY = -5 };
// The job number (> 0), or SP_ERROR (a document already open, an information context, a file that
// cannot be written).
int StartDoc(HDC Dc, const DOCINFO* Info);
int StartPage(HDC Dc);
int EndPage(HDC Dc);
int EndDoc(HDC Dc);
int AbortDoc(HDC Dc);
// The file the last document of the DC was written to.
QString PrinterOutputFile(HDC Dc);

// ---- The class library's printer ----

class TPrinter : public TObject {
    DECLARE_CLASS(TPrinter, TObject)
public:
    TPrinter();
    ~TPrinter() override;
    // Names of the printers (re-read by Refresh).
    const QStringList& Printers() const { return FPrinters; }
    void Refresh();
    // -1 (or an index out of range when set) selects the default printer.
    int PrinterIndex() const { return FIndex; }
    void SetPrinterIndex(int Value);
    QString PrinterName() const;
    // The printer's DC (an information context until BeginDoc; the document's DC while printing).
    HDC Handle();
    TCanvas* Canvas();
    void BeginDoc();
    void NewPage();
    void EndDoc();
    void Abort();
    bool Printing() const { return FPrinting; }
    bool Aborted() const { return FAborted; }
    int PageNumber() const { return FPageNumber; }
    // The printable page in dots.
    int PageWidth();
    int PageHeight();
    bool Landscape() const { return FDevMode.dmOrientation == DMORIENT_LANDSCAPE; }
    void SetLandscape(bool Value);
    int Copies() const { return FDevMode.dmCopies; }
    void SetCopies(int Value);
    String Title() const { return FTitle; }
    void SetTitle(const String& Value) { FTitle = Value; }
    // A file the next document is printed into (empty: the printer's own output).
    String FileName() const { return FFileName; }
    void SetFileName(const String& Value) { FFileName = Value; }
    // The settings of the current printer.
    const DEVMODE& DevMode() const { return FDevMode; }
    void SetDevMode(const DEVMODE& Value);
    // Device, driver and port of the current printer, and the block holding its DEVMODE (owned by the
    // printer): what the caller writes into it (with the fields named in dmFields) holds from the next DC.
    void GetPrinter(String& Device, String& Driver, String& Port, HGLOBAL& DeviceMode);
    // Selects Device; a port naming a file ("FILE:x.pdf" or a path) prints into it; DeviceMode (a block
    // with a DEVMODE) gives the settings. EPrinter for an unknown printer.
    void SetPrinter(const String& Device, const String& Driver, const String& Port, HGLOBAL DeviceMode);
    // The file the last document went to.
    String OutputFile() const { return FOutput; }

private:
    void FreeDC();
    void SelectIndex(int Index);
    void TakeBlockSettings();
    QStringList FPrinters;
    int FIndex = -1;
    DEVMODE FDevMode;
    HGLOBAL FDevModeBlock = nullptr;
    HDC FDC = nullptr;
    bool FDCIsDoc = false;
    std::unique_ptr<TCanvas> FCanvas;
    bool FPrinting = false, FAborted = false;
    int FPageNumber = 0;
    String FTitle, FFileName, FOutput;
};

// The process's printer.
TPrinter* Printer();
