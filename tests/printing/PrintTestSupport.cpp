/*
 * Draws printed documents into memory images and reads finished PDF files back through
 * command-line tools. The paper, bin, orientation and resolution in force give a sheet size, from
 * which both the reported capabilities and the page image are derived. The image and its device
 * context are made on demand and dropped when a printer is selected or a mode applied, so the next
 * request gets the new size. One image serves all pages of a document: it is copied when pages are
 * kept, then whitened for the next.
 */
#include "PrintTestSupport.h"

#include "platform/graphics/Graphics.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>

namespace {
// Upright sizes in tenths of a millimetre, so 9 gives 210 x 297 mm. An unknown id gives an invalid
// QSize, which SheetTenths turns into 0 x 0.
QSize PaperTenths(int Id) {
    switch (Id) {
    case 8: return QSize(2970, 4200);
    case 9: return QSize(2100, 2970);
    case 11: return QSize(1480, 2100);
    default: return QSize();
    }
}
}  // namespace

// What the device context draws on. It only points at the printer's image, and MakePage fills in
// every field before the context is created.
struct TRecordingPrinter::TTarget : TDCTarget {
    QImage* Img = nullptr;
    int DpiX = 254, DpiY = 254;
    QSize MM;
    QImage* Image() override { return Img; }
    QSize Size() const override { return Img ? Img->size() : QSize(); }
    QSize Resolution() const override { return Size(); }
    QSize SizeMM() const override { return MM; }
    int LogPixelsX() const override { return DpiX; }
    int LogPixelsY() const override { return DpiY; }
    int Technology() const override { return DT_RASPRINTER; }
};

TRecordingPrinter::TRecordingPrinter() : FTarget(std::make_unique<TTarget>()) {}

// Runs before the members are destroyed, so the context is deleted while its target and image
// still exist.
TRecordingPrinter::~TRecordingPrinter() { FreePage(); }

void TRecordingPrinter::SetPrinterIndex(Integer I) {
    // An index out of range becomes -1 and is logged as such: with three names, selecting 3 logs
    // "select -1".
    if (I < -1 || I >= Names.size()) I = -1;
    Index = I;
    Log.push_back("select " + std::to_string(I));
    FreePage();
}

// With nothing selected the first name is reported; value() gives an empty string if there are no
// names.
String TRecordingPrinter::PrinterName() { return Index >= 0 ? Names[Index] : Names.value(0); }

bool TRecordingPrinter::TryInformation() { return !BrokenPrinters.count(Index); }

// The values are stored unchecked; a refused paper or bin shows only later, as a sheet of 0 x 0.
// The page is dropped because its size may have changed.
void TRecordingPrinter::ApplyDeviceMode(Integer AOrientation, Integer APaperSize, Integer APaperSource) {
    Orientation = AOrientation;
    Paper = APaperSize;
    Source = APaperSource;
    FreePage();
}

QSize TRecordingPrinter::SheetTenths() const {
    if (RefusedPapers.count(Paper) || RefusedSources.count(Source)) return QSize(0, 0);
    QSize S = PaperTenths(Paper);
    if (!S.isValid()) return QSize(0, 0);
    return Orientation == 2 ? S.transposed() : S;
}

// Rounded to the nearest dot: 2100 x 2970 tenths at 300 dpi is 2480 x 3508 dots. At 254 dpi a dot
// is a tenth of a millimetre.
QSize TRecordingPrinter::SheetDots() const {
    const QSize T = SheetTenths();
    return QSize(int(std::lround(T.width() * Dpi / 254.0)), int(std::lround(T.height() * Dpi / 254.0)));
}

TDeviceCaps TRecordingPrinter::Caps() {
    TDeviceCaps C;
    const QSize T = SheetTenths();
    const QSize D = SheetDots();
    C.LogPixelsX = C.LogPixelsY = Dpi;
    C.PhysicalWidth = D.width();
    C.PhysicalHeight = D.height();
    C.PhysicalOffsetX = int(std::lround(BandL * Dpi / 254.0));
    C.PhysicalOffsetY = int(std::lround(BandT * Dpi / 254.0));
    // The printable width in whole millimetres, cut down by the integer division: 2100 less bands
    // of 50 and 55 is 1995, reported as 199. A refused sheet reports 0 instead of a negative size.
    C.HorzSize = T.width() ? (T.width() - BandL - BandR) / 10 : 0;
    C.VertSize = T.height() ? (T.height() - BandT - BandB) / 10 : 0;
    C.NumColors = -1;
    return C;
}

void TRecordingPrinter::MakePage() {
    if (FDc) return;
    QSize D = SheetDots();
    // A refused sheet still gets a one-dot image, since an image of no size could not be drawn on.
    if (D.isEmpty()) D = QSize(1, 1);
    FImage = QImage(D, QImage::Format_RGB32);
    FImage.fill(Qt::white);
    FTarget->Img = &FImage;
    FTarget->DpiX = FTarget->DpiY = Dpi;
    const QSize T = SheetTenths();
    FTarget->MM = QSize(T.width() / 10, T.height() / 10);
    FDc = CreateTargetDC(FTarget.get());
}

void TRecordingPrinter::FreePage() {
    // The canvas lets go of the context before it is deleted. The canvas object itself stays, so
    // pointers to it remain good.
    if (FCanvas) FCanvas->SetHandle(nullptr);
    if (FDc) DeleteDC(FDc);
    FDc = nullptr;
}

HDC TRecordingPrinter::Handle() {
    if (BrokenPrinters.count(Index)) return nullptr;
    MakePage();
    return FDc;
}

TCanvas* TRecordingPrinter::Canvas() {
    if (!FCanvas) FCanvas = std::make_unique<TCanvas>();
    // After FreePage the canvas has no handle and picks up a new page here; for a broken printer
    // the handle stays null.
    if (!FCanvas->HandleAllocated()) FCanvas->SetHandle(Handle());
    return FCanvas.get();
}

void TRecordingPrinter::BeginDoc(const String& Title, const String& File) {
    Log.push_back("begin " + Title.toStdString() + (File.isEmpty() ? "" : " > " + File.toStdString()));
    // The page is rebuilt so that nothing drawn before the document shows on its first sheet. A
    // canvas handed out earlier is then attached to the new context.
    FreePage();
    MakePage();
    if (FCanvas) FCanvas->SetHandle(FDc);
    Pages.clear();
    PrintingNow = true;
}

// Stores the page just finished; EndDoc stores the last one. Three pages log "begin", "page",
// "page", "end".
void TRecordingPrinter::NewPage() {
    Log.push_back("page");
    if (FCanvas) FCanvas->Refresh();
    if (KeepPages) Pages.push_back(FImage.copy());
    FImage.fill(Qt::white);
}

void TRecordingPrinter::EndDoc() {
    Log.push_back("end");
    if (FCanvas) FCanvas->Refresh();
    if (KeepPages) Pages.push_back(FImage.copy());
    PrintingNow = false;
}

// The page in progress is not kept, but pages already stored stay until the next BeginDoc.
void TRecordingPrinter::Abort() {
    Log.push_back("abort");
    PrintingNow = false;
}

std::vector<TPdfWord> PdfWords(const QString& File, bool* Missing) {
    std::vector<TPdfWord> Words;
    const QString Tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Written in both cases, so a flag reused from an earlier call is reset.
    if (Missing) *Missing = Tool.isEmpty();
    if (Tool.isEmpty()) return Words;
    QProcess P;
    P.start(Tool, {QStringLiteral("-bbox"), File, QStringLiteral("-")});
    P.waitForFinished(60000);
    const QString Html = QString::fromUtf8(P.readAllStandardOutput());
    // Matches either a page start or a word with its box. Matches come in document order, so
    // counting page starts numbers the words.
    static const QRegularExpression PageRe(QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    int Page = 0;
    for (auto It = PageRe.globalMatch(Html); It.hasNext();) {
        const auto M = It.next();
        if (M.captured(0).startsWith(QStringLiteral("<page"))) {
            ++Page;
            continue;
        }
        TPdfWord W;
        W.Page = Page;
        W.XMin = M.captured(1).toDouble();
        W.YMin = M.captured(2).toDouble();
        W.XMax = M.captured(3).toDouble();
        W.YMax = M.captured(4).toDouble();
        W.Text = M.captured(5).replace(QStringLiteral("&amp;"), QStringLiteral("&"))
                     .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                     .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                     .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        Words.push_back(W);
    }
    return Words;
}

std::vector<QImage> PdfPages(const QString& File, int Dpi, bool* Missing) {
    std::vector<QImage> Pages;
    const QString Tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (Missing) *Missing = Tool.isEmpty();
    if (Tool.isEmpty()) return Pages;
    QTemporaryDir Dir;
    QProcess P;
    P.start(Tool, {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-png"), File, Dir.filePath(QStringLiteral("p"))});
    P.waitForFinished(120000);
    // The tool pads page numbers with zeros to equal length, so order by name is page order.
    QStringList Files = QDir(Dir.path()).entryList({QStringLiteral("p-*.png")}, QDir::Files, QDir::Name);
    for (const QString& F : Files) Pages.push_back(QImage(Dir.filePath(F)).convertToFormat(QImage::Format_RGB32));
    return Pages;
}

int PdfPageCount(const QString& File) {
    const QString Tool = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (Tool.isEmpty()) return -1;
    QProcess P;
    P.start(Tool, {File});
    P.waitForFinished(30000);
    const QString Out = QString::fromUtf8(P.readAllStandardOutput());
    const auto M = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Out);
    // A missing tool and output without a page count both give -1.
    return M.hasMatch() ? M.captured(1).toInt() : -1;
}
