/*
 * Offers printing through device contexts in the manner of Windows, with a built-in PDF printer
 * beside the system's printers, and a printer object on top. MakeDC merges the caller's DEVMODE
 * with the device's defaults into a driver; StartDoc then opens a paint device through the print
 * module, and drawing calls reach its QPainter while a page is open. The expected order is
 * StartDoc, StartPage, EndPage, EndDoc, and a call out of turn mostly answers SP_ERROR. TPrinter
 * drives this sequence and keeps its settings in step with a memory block shared with callers.
 */
#include "platform/printing/Printer.h"

#include "platform/graphics/DCDriver.h"
#include "platform/graphics/Fonts.h"
#include "platform/graphics/Metafile.h"
#include "platform/printing/PrintSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QPagedPaintDevice>
#include <QRawFont>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cmath>
#include <cstring>
#include <map>
#include <optional>

namespace {

// Both the name shown to users and the mark by which the code tells the built-in printer from the
// system's ones. A system printer called the same is therefore left out of PrinterNames.
const QString PdfName = QStringLiteral("PDF");

// Sizes are for portrait. Name is null for a system printer's papers, whose names PapersOf hands
// out separately.
struct TPaper {
    short Id;
    const char* Name;
    int WidthTenthMM, LengthTenthMM;
};
// The PDF printer's sheets: the office sizes and the large ones a plotter takes.
const TPaper PdfPapers[] = {
    {DMPAPER_A4, "A4", 2100, 2970}, {DMPAPER_A3, "A3", 2970, 4200}, {DMPAPER_A5, "A5", 1480, 2100},
    {DMPAPER_LETTER, "Letter", 2159, 2794}, {DMPAPER_LEGAL, "Legal", 2159, 3556}, {DMPAPER_A2, "A2", 4200, 5940},
    {DMPAPER_A1, "A1", 5940, 8410}, {DMPAPER_A0, "A0", 8410, 11890},
};
// Only what DeviceCapabilities lists. Merge accepts any quality from 72 to 2400, so a DC may run
// at a resolution that is not here.
const short Resolutions[] = {300, 600, 1200};

// Shared by the whole process: a change affects every later printer query and every later document
// without a file name.
struct TState {
    QString PdfFolder;
    bool SystemPrinters = true;
};
TState& State() {
    static TState S;
    return S;
}

// The system's printers are asked of the printing module, loaded only then.
const PrintSupport::TModule* SystemPrinting() { return State().SystemPrinters ? PrintSupport::Module() : nullptr; }

// Asked anew at each call, while TPrinter keeps a copy that changes only with Refresh.
QStringList SystemPrinters() {
    const PrintSupport::TModule* M = SystemPrinting();
    return M ? M->PrinterNames() : QStringList();
}

// The PDF name is tested first, so using the built-in printer does not load the print module at
// this point.
bool KnownPrinter(const QString& Name) { return Name == PdfName || SystemPrinters().contains(Name); }

// Papers of a printer: id, name and size.
std::vector<TPaper> PapersOf(const QString& Device, std::vector<QString>* Names = nullptr) {
    // Names, when given, is filled in step with the list, so the same index means the same paper
    // in both. An unknown device gives an empty list.
    std::vector<TPaper> L;
    if (Device == PdfName) {
        for (const TPaper& P : PdfPapers) {
            L.push_back(P);
            if (Names) Names->push_back(QString::fromLatin1(P.Name));
        }
        return L;
    }
    const PrintSupport::TModule* M = SystemPrinting();
    if (!M || !SystemPrinters().contains(Device)) return L;
    for (const PrintSupport::TPaper& S : M->Papers(Device)) {
        // dmPaperSize can name a paper only by its Windows number, so a size without one could not
        // be selected.
        if (S.WindowsId <= 0) continue;
        // Millimetres become tenths: 215.9 gives 2159. Rounding matters because the product may
        // fall just below the whole number.
        L.push_back(TPaper{short(S.WindowsId), nullptr, int(std::lround(S.MM.width() * 10)), int(std::lround(S.MM.height() * 10))});
        if (Names) Names->push_back(S.Name);
    }
    return L;
}

// The sheet of the settings in 0.1 mm, portrait.
QSize SheetTenthMM(const QString& Device, const DEVMODE& DM) {
    // A custom size counts only with both measures positive. Next comes the device's own list, and
    // a paper found nowhere is taken as A4. Orientation is not applied here; callers do that
    // themselves.
    if (DM.dmPaperSize == DMPAPER_USER && DM.dmPaperWidth > 0 && DM.dmPaperLength > 0)
        return QSize(DM.dmPaperWidth, DM.dmPaperLength);
    for (const TPaper& P : PapersOf(Device))
        if (P.Id == DM.dmPaperSize) return QSize(P.WidthTenthMM, P.LengthTenthMM);
    return QSize(2100, 2970);
}

// A zero or negative quality carries no dot count, so 600 is used.
short Dpi(const DEVMODE& DM) { return DM.dmPrintQuality > 0 ? DM.dmPrintQuality : 600; }

DEVMODE DefaultDevMode(const QString& Device) {
    DEVMODE D;
    // Copies at most CCHDEVICENAME - 1 units, leaving the last element of the array untouched for
    // the terminator.
    for (int I = 0; I < CCHDEVICENAME - 1 && I < Device.size(); ++I) D.dmDeviceName[I] = Device[I].unicode();
    D.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_COLOR |
                 DM_YRESOLUTION | DM_COLLATE;
    if (Device != PdfName) {
        const PrintSupport::TModule* M = SystemPrinting();
        // Id 0 (no module, unknown printer or unknown paper) keeps the paper a fresh DEVMODE
        // starts with.
        const int Id = M && SystemPrinters().contains(Device) ? M->DefaultPaper(Device) : 0;
        if (Id > 0) D.dmPaperSize = short(Id);
    }
    return D;
}

// Settings from a caller: only the fields it names, sizes kept within what the printer has.
DEVMODE Merge(const QString& Device, const DEVMODE* Given) {
    // The base is the device's defaults, not the settings in force before. A field the caller does
    // not flag, or flags with a refused value, goes back to its default.
    DEVMODE D = DefaultDevMode(Device);
    if (!Given) return D;
    const DWORD F = Given->dmFields;
    if ((F & DM_ORIENTATION) && (Given->dmOrientation == DMORIENT_PORTRAIT || Given->dmOrientation == DMORIENT_LANDSCAPE))
        D.dmOrientation = Given->dmOrientation;
    if (F & DM_PAPERSIZE) {
        if (Given->dmPaperSize == DMPAPER_USER && Given->dmPaperWidth > 0 && Given->dmPaperLength > 0) {
            D.dmPaperSize = DMPAPER_USER;
            D.dmPaperWidth = Given->dmPaperWidth;
            D.dmPaperLength = Given->dmPaperLength;
        } else {
            // A paper the device does not list leaves the default paper in place. A custom size
            // lacking a positive measure also ends up here.
            for (const TPaper& P : PapersOf(Device))
                if (P.Id == Given->dmPaperSize) D.dmPaperSize = P.Id;
        }
    }
    if ((F & DM_COPIES) && Given->dmCopies >= 1) D.dmCopies = Given->dmCopies;
    if ((F & DM_DEFAULTSOURCE) && Given->dmDefaultSource > 0) D.dmDefaultSource = Given->dmDefaultSource;
    // A value out of range is dropped, not clamped: 50 leaves the default quality. The vertical
    // resolution follows the horizontal one, so a dmYResolution given by the caller has no effect.
    if ((F & DM_PRINTQUALITY) && Given->dmPrintQuality >= 72 && Given->dmPrintQuality <= 2400) {
        D.dmPrintQuality = Given->dmPrintQuality;
        D.dmYResolution = Given->dmPrintQuality;
    }
    if ((F & DM_COLOR) && (Given->dmColor == DMCOLOR_MONOCHROME || Given->dmColor == DMCOLOR_COLOR)) D.dmColor = Given->dmColor;
    if (F & DM_COLLATE) D.dmCollate = Given->dmCollate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    return D;
}

// ---- The printer device and driver ----

class TPrinterTarget : public TDCTarget {
public:
    QSize Dots;    // the whole sheet in the current orientation
    QSize MM;
    int DpiX = 600, DpiY = 600;
    // There is no pixel surface behind a printer DC; everything is drawn through the driver's
    // QPainter.
    QImage* Image() override { return nullptr; }
    QSize Size() const override { return Dots; }
    QSize Resolution() const override { return Dots; }
    QSize SizeMM() const override { return MM; }
    int LogPixelsX() const override { return DpiX; }
    int LogPixelsY() const override { return DpiY; }
    int Technology() const override { return DT_RASPRINTER; }
};

// A COLORREF holds red in its lowest byte: 0x0000FF gives QColor(255, 0, 0).
QColor Colour(COLORREF C) { return QColor(int(C & 0xFF), int((C >> 8) & 0xFF), int((C >> 16) & 0xFF)); }

// Each figure becomes a subpath of one common path, so the fill rule works across figures and an
// inner one can cut a hole. An open figure is still filled as if closed, but its outline lacks the
// closing line.
QPainterPath PathOf(const std::vector<TPathFigure>& Figs, bool Winding) {
    QPainterPath P;
    P.setFillRule(Winding ? Qt::WindingFill : Qt::OddEvenFill);
    for (const TPathFigure& F : Figs) {
        if (F.Points.empty()) continue;
        P.moveTo(F.Points[0]);
        for (size_t I = 1; I < F.Points.size(); ++I) P.lineTo(F.Points[I]);
        if (F.Closed) P.closeSubpath();
    }
    return P;
}

// A Qt font for a font file of the layer at the realised size.
QFont QtFontOf(const TRealizedFont& F, const TFontFile* File) {
    const QString Family = File ? QtFamilyOfFile(File->Path, File->Family) : QString();
    QFont Q(Family);
    // Qt refuses a pixel size of 0 or less.
    Q.setPixelSize(std::max(1, F.Ppem));
    Q.setWeight(QFont::Weight(std::clamp(F.Weight, 100, 900)));
    Q.setItalic(F.Italic);
    // Kerning and hinting stay off because the caller's advances already place each character; Qt
    // must not shift anything.
    Q.setKerning(false);
    Q.setHintingPreference(QFont::PreferNoHinting);
    // Without merging, Qt takes no glyphs from other fonts. The font layer has already picked a
    // file for each character.
    Q.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    return Q;
}

// Printer and Painter are both set from a successful Begin until End, so a non-null Painter means
// an open document. InPage marks an open page within it, and drawing outside a page is dropped.
class TPrinterDriver : public TDCDriver {
public:
    TPrinterTarget Target;
    QString Device;
    DEVMODE DevMode;
    QString Output;         // the file of the DC (CreateDC) or of the document (StartDoc)
    bool Information = false;
    // Declared before Painter and so destroyed after it: a QPainter must not outlive the device it
    // paints on.
    std::unique_ptr<QPagedPaintDevice> Printer;
    std::unique_ptr<QPainter> Painter;
    bool InPage = false;
    int Pages = 0;
    // Outlives End, since AbortDoc and Detach remove the file afterwards and PrinterOutputFile
    // reports it.
    QString LastFile;
    int Job = 0;
    // The PDF printer prints copies as repeated pages: each page is also recorded, and played again.
    std::unique_ptr<TDCDriver> Copy;
    // Filled only for collated copies; uncollated pages are replayed straight from EndPage.
    std::vector<QByteArray> PageCopies;
    bool Replaying = false;
    // A system printer counts as one here because Begin passes dmCopies on to it. Repeating pages
    // as well would multiply the copies.
    int CopyCount() const { return Device == PdfName ? std::max<int>(1, DevMode.dmCopies) : 1; }
    void StartCopy() {
        if (CopyCount() < 2 || Replaying) return;
        // The frame is in hundredths of a millimetre: a sheet 210 mm wide gives 21000.
        TRect Frame(0, 0, Target.MM.width() * 100, Target.MM.height() * 100);
        Copy = MakeEmfRecorderDriver(TSize(Target.Dots.width(), Target.Dots.height()),
                                     TSize(Target.MM.width(), Target.MM.height()), &Frame);
    }
    // Plays a recorded page onto the DC, in device units whatever the DC's mapping and clip.
    void Replay(HDC Dc, const QByteArray& Page) {
        // Copy must be null by now, as EndPage ensures, or the replayed drawing would be recorded
        // again. A recording that cannot be read adds no page, because NewPage is then not called.
        HENHMETAFILE E = SetEnhMetaFileBits(Page);
        if (!E || !NewPage()) {
            DeleteEnhMetaFile(E);
            return;
        }
        Replaying = true;
        // The caller's mapping and clip are set aside for the playback and come back with
        // RestoreDC, so its next page is drawn as if no copy had been made.
        SaveDC(Dc);
        SetMapMode(Dc, MM_TEXT);
        SetWindowOrgEx(Dc, 0, 0, nullptr);
        SetViewportOrgEx(Dc, 0, 0, nullptr);
        SelectClipRgn(Dc, nullptr);
        TRect R = EnhMetaFileFramePixels(E->Header);
        PlayEnhMetaFile(Dc, E, &R);
        RestoreDC(Dc, -1);
        Replaying = false;
        InPage = false;
        DeleteEnhMetaFile(E);
    }

    // Works out the sheet for the current DevMode; MakeDC runs it once, so a later change to
    // DevMode would need it again. There are 254 tenths of a millimetre to the inch: A4 at 600 dpi
    // has 2100 / 254 * 600 = 4961 dots across and 7016 down. Landscape swaps the sides first.
    void Configure() {
        QSize Sheet = SheetTenthMM(Device, DevMode);
        if (DevMode.dmOrientation == DMORIENT_LANDSCAPE) Sheet.transpose();
        Target.DpiX = Dpi(DevMode);
        Target.DpiY = DevMode.dmYResolution > 0 ? DevMode.dmYResolution : Target.DpiX;
        Target.MM = QSize(int(std::lround(Sheet.width() / 10.0)), int(std::lround(Sheet.height() / 10.0)));
        Target.Dots = QSize(int(std::lround(Sheet.width() / 254.0 * Target.DpiX)),
                            int(std::lround(Sheet.height() / 254.0 * Target.DpiY)));
    }

    bool Begin(const QString& File, const QString& Title) {
        // Stays portrait here, unlike in Configure: QPageLayout takes the upright size together
        // with the orientation and turns it itself.
        QSize Sheet = SheetTenthMM(Device, DevMode);
        // Asked directly and not through SystemPrinting, since the PDF printer needs the module
        // even when system printers are switched off.
        const PrintSupport::TModule* M = PrintSupport::Module();
        if (!M) return false;
        PrintSupport::TJob Job;
        Job.Pdf = Device == PdfName;
        if (!Job.Pdf) Job.Printer = Device;
        Job.File = File;
        Job.Title = Title;
        Job.Creator = QStringLiteral("Ardol");
        Job.Resolution = Target.DpiX;
        // One for PDF, where the driver repeats the pages itself.
        Job.Copies = Device == PdfName ? 1 : DevMode.dmCopies;
        Job.Collate = DevMode.dmCollate == DMCOLLATE_TRUE;
        Job.Gray = DevMode.dmColor == DMCOLOR_MONOCHROME;
        // ExactMatch keeps the measures as given; a looser policy could snap a custom sheet to a
        // standard size close to it.
        QPageSize Size(QSizeF(Sheet.width() / 10.0, Sheet.height() / 10.0), QPageSize::Millimeter, QString(),
                       QPageSize::ExactMatch);
        Job.Layout = QPageLayout(Size, DevMode.dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait,
                                 QMarginsF(0, 0, 0, 0));
        Printer = M->Open(Job);
        if (!Printer) return false;
        Painter = std::make_unique<QPainter>();
        // Fails, for example, when the output file cannot be written. Both pointers are cleared so
        // that the DC does not look as if a document were open, and StartDoc can be tried again.
        if (!Painter->begin(Printer.get())) {
            Painter.reset();
            Printer.reset();
            return false;
        }
        // Painter units are the printer's dots.
        const double SX = double(Printer->width()) / Target.Dots.width(), SY = double(Printer->height()) / Target.Dots.height();
        if (std::fabs(SX - 1) > 1e-3 || std::fabs(SY - 1) > 1e-3) Painter->scale(SX, SY);
        Painter->setRenderHint(QPainter::Antialiasing, false);
        ClipSet.reset();
        Pages = 0;
        LastFile = File;
        return true;
    }
    bool NewPage() {
        if (!Painter) return false;
        // The device already stands on its first page once the painter has begun, so newPage is
        // called from the second page on. Calling it at once would leave an empty sheet in front.
        if (Pages > 0 && !Printer->newPage()) return false;
        ClipSet.reset();
        ++Pages;
        InPage = true;
        return true;
    }
    void End() {
        // The painter ends before its device is deleted. Ending the document here also finishes
        // the output file.
        if (Painter) Painter->end();
        Painter.reset();
        Printer.reset();
        InPage = false;
    }

    // Drawing is only where a page is open and clipped as the DC says.
    bool Ready(TDeviceContext* D) {
        if (!Painter || !InPage) return false;
        QRegion Clip = D->ClipRegion();
        // Set only when it changed: the PDF writer writes the clip path out again at every change, and
        // the state around it, which made most of a page's stream.
        if (!ClipSet || *ClipSet != Clip) {
            Painter->setClipRegion(Clip);
            ClipSet = Clip;
        }
        // An empty clip means nothing can show, so the drawing methods skip their work.
        return !Clip.isEmpty();
    }
    std::optional<QRegion> ClipSet;  // the clip last given to the painter (none: give it again)
    QPen PenOf(const TDevicePen& P) {
        if (P.Null) return Qt::NoPen;
        QPen Q(Colour(P.Color));
        Q.setWidthF(P.Width);
        if (P.Thin) {
            Q.setCapStyle(Qt::SquareCap);
            Q.setJoinStyle(Qt::MiterJoin);
            if (!P.Dash.empty()) {
                QList<qreal> D;
                // Qt reads dash lengths in pen widths, not in dots: a 4 means 4 dots with a pen of
                // width 1 but 12 with a width of 3.
                for (int V : P.Dash) D << qreal(V);
                Q.setDashPattern(D);
            }
        } else {
            Q.setCapStyle(P.Stroke.Cap);
            Q.setJoinStyle(P.Stroke.Join);
            if (!P.Stroke.Dashes.empty()) Q.setDashPattern(QList<qreal>(P.Stroke.Dashes.begin(), P.Stroke.Dashes.end()));
        }
        return Q;
    }
    // The brush of a paint; Gaps receives the background of an opaque hatch.
    QBrush BrushOf(const TGdiBrush* B, COLORREF Color, COLORREF Text, COLORREF Bk, bool Opaque, QPoint Origin, QBrush* Gaps) {
        *Gaps = Qt::NoBrush;
        if (!B || B->Style == BS_NULL) return Qt::NoBrush;
        if (B->Style == BS_HATCHED) {
            static const Qt::BrushStyle Hatch[] = {Qt::HorPattern, Qt::VerPattern, Qt::BDiagPattern, Qt::FDiagPattern,
                                                   Qt::CrossPattern, Qt::DiagCrossPattern};
            // Qt paints only the lines of a hatch. Its background is returned as a second brush,
            // which the caller must paint before the hatch itself.
            if (Opaque) *Gaps = QBrush(Colour(Bk));
            // The clamp keeps a hatch number out of range inside the six entries of the table.
            return QBrush(Colour(Color), Hatch[std::clamp(B->Hatch, 0, 5)]);
        }
        if (B->Style == BS_PATTERN && !B->Pattern.isNull()) {
            // A 32-bit format is needed for the loop below to read rows as QRgb; the brush's own
            // image is not changed. In a monochrome pattern black takes the text colour and
            // anything else the background colour.
            QImage Img = B->Pattern.convertToFormat(QImage::Format_RGB32);
            if (B->MonoPattern)
                for (int Y = 0; Y < Img.height(); ++Y) {
                    auto* Row = reinterpret_cast<QRgb*>(Img.scanLine(Y));
                    for (int X = 0; X < Img.width(); ++X)
                        Row[X] = (Row[X] & 0xFFFFFF) ? Colour(Bk).rgb() : Colour(Text).rgb();
                }
            QBrush Q(Img);
            // Moves the tiling to the DC's brush origin: with origin (3, 5) a tile starts at that
            // dot instead of at (0, 0).
            Q.setTransform(QTransform::fromTranslate(Origin.x(), Origin.y()));
            return Q;
        }
        // Solid brushes end here, and so do pattern brushes without an image.
        return QBrush(Colour(Color));
    }
    QBrush DCBrush(TDeviceContext* D, QBrush* Gaps) {
        TGdiBrush* B = Gdi::Brush(D->S.Brush);
        // A brush marked DCBrush has no colour of its own and takes the one set in the DC. The 0
        // for a missing brush is never seen, as BrushOf answers NoBrush for null.
        COLORREF C = B ? (B->DCBrush ? D->S.DCBrushColor : B->Color) : 0;
        return BrushOf(B, C, D->S.TextColor, D->S.BkColor, D->S.BkMode == OPAQUE, QPoint(D->S.BrushOrg.X, D->S.BrushOrg.Y), Gaps);
    }
    // What fillPath and strokePath do, without putting the painter's pen and brush back after each
    // call: the PDF writer writes a changed pen out again, so lines in one pen now share it.
    void FillAndStroke(const QPainterPath& Path, const QBrush& Fill, const QBrush& Gaps, const QPen& Pen) {
        // Background first, then the hatch or fill, then the outline on top. Fills run without a
        // pen, or each would draw an outline of its own.
        for (const QBrush* B : {&Gaps, &Fill}) {
            if (B->style() == Qt::NoBrush) continue;
            Painter->setPen(Qt::NoPen);
            Painter->setBrush(*B);
            Painter->drawPath(Path);
        }
        if (Pen.style() != Qt::NoPen) {
            Painter->setPen(Pen);
            Painter->setBrush(Qt::NoBrush);
            Painter->drawPath(Path);
        }
    }

    void Figures(TDeviceContext* D, const TFigureCall& C) override {
        // Recorded before Ready can turn the call away, so what the copies contain does not depend
        // on this page's clip. The other drawing methods do the same.
        if (Copy && InPage) Copy->Figures(D, C);
        if (!Ready(D) || D->S.Rop2 == R2_NOP) return;
        QPen Pen = PenOf(C.Pen);
        QBrush Gaps, Fill = C.Fill ? DCBrush(D, &Gaps) : QBrush(Qt::NoBrush);
        if (D->S.Rop2 == R2_WHITE || D->S.Rop2 == R2_BLACK) {
            // Paper takes no raster operations; the two that give a fixed colour are kept.
            QColor Fixed = D->S.Rop2 == R2_WHITE ? Qt::white : Qt::black;
            // Only parts that would be drawn anyway take the fixed colour; an absent pen or fill
            // stays absent. Operations other than white, black and no-op are drawn as plain
            // colour.
            if (Pen.style() != Qt::NoPen) Pen.setColor(Fixed);
            if (Fill.style() != Qt::NoBrush) Fill = QBrush(Fixed);
            Gaps = Qt::NoBrush;
        }
        QPainterPath Path;
        if (!C.Box.isNull() && C.Outline) {
            // Box shapes: the outline's centre line inside the box, as GDI draws it.
            const int L = C.Box.left(), T = C.Box.top(), R = C.Box.right() + 1, B = C.Box.bottom() + 1;
            // A wide inside-frame pen moves its centre line inward by half of its width less one.
            // Width 5 gives Half = 2, so the box from 0 to 9 is drawn from 2 to 7 and the stroke
            // stays within it.
            double Half = C.Pen.InsideFrame && !C.Pen.Thin ? (C.Pen.Width - 1) / 2.0 : 0;
            double R2 = C.Pen.Null ? R - 1 : R - 1 - Half, B2 = C.Pen.Null ? B - 1 : B - 1 - Half;
            double L2 = L + Half, T2 = T + Half;
            if (C.Kind == TFigureKind::Rectangle) {
                Path.addRect(QRectF(QPointF(L2, T2), QPointF(R2, B2)));
            } else if (C.Kind == TFigureKind::Ellipse) {
                Path.addEllipse(QRectF(QPointF(L2, T2), QPointF(R2, B2)));
            } else if (C.Kind == TFigureKind::RoundRect) {
                // Corner holds the full width and height of the corner ellipse, while Qt wants
                // radii: 20 becomes 10.
                Path.addRoundedRect(QRectF(QPointF(L2, T2), QPointF(R2, B2)), C.Corner.width() / 2.0, C.Corner.height() / 2.0);
            } else {
                std::vector<TPathFigure> Figs;
                // Other shapes build their own figures for the adjusted box, through the callback
                // that came with the call.
                C.Outline(Figs, L2, T2, R2, B2);
                Path = PathOf(Figs, true);
            }
        } else {
            Path = PathOf(C.Figures, C.Winding);
        }
        FillAndStroke(Path, Fill, Gaps, Pen);
    }

    void Text(TDeviceContext* D, const TTextCall& C) override {
        if (Copy && InPage) Copy->Text(D, C);
        if (!Ready(D)) return;
        // Done before the checks on font and characters, since an opaque rectangle is filled even
        // when there is no text.
        if ((C.Options & ETO_OPAQUE) && C.HasRect) Painter->fillRect(C.Rect, Colour(D->S.BkColor));
        if (!C.Font || C.Chars.empty() || !C.Font->Valid()) return;
        const TRealizedFont& F = *C.Font;
        // Clip, rotation, scale and font changes below are undone by the restore at the end. The
        // early returns therefore stand before this line, and ClipSet stays a true account of the
        // painter's clip.
        Painter->save();
        if ((C.Options & ETO_CLIPPED) && C.HasRect) Painter->setClipRect(C.Rect, Qt::IntersectClip);
        int W = 0;
        for (int A : C.Advances) W += A;
        // Reference point, then the run along the escapement.
        Painter->translate(C.Ref);
        // Escapement counts tenths of a degree counter-clockwise and Qt rotates clockwise: 900
        // becomes rotate(-90).
        if (F.Escapement) Painter->rotate(-F.Escapement / 10.0);
        // TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM, so the masked
        // value is compared as a whole. For a run 200 dots wide, centring starts it at -100. With
        // top alignment the baseline lies one ascent below the reference point.
        const UINT H = C.Align & (TA_CENTER | TA_RIGHT | TA_LEFT), V = C.Align & TA_BASELINE;
        double X0 = H == TA_CENTER ? -W / 2.0 : H == TA_RIGHT ? -W : 0;
        double Base = V == TA_BASELINE ? 0 : V == TA_BOTTOM ? -F.Descent : F.Ascent;
        if (C.OpaqueCells) Painter->fillRect(QRectF(X0, Base - F.Ascent, W, F.Ascent + F.Descent), Colour(D->S.BkColor));
        double X = X0;
        const QColor Ink = Colour(D->S.TextColor);
        Painter->setPen(Ink);
        if (F.XScale != 1) Painter->scale(F.XScale, 1);
        // Text as text: each character at its advance, in the face the DC chose (a font the PDF embeds).
        // The characters of one face go as one glyph run with their places given, so the page holds
        // one text item per run, not one per character.
        Glyphs.clear();
        Places.clear();
        RunChars.clear();
        const TFontFile* RunFile = nullptr;
        const QRawFont* Raw = nullptr;
        // Draws the collected run and empties it; it must run before the face changes and once
        // after the loop. Without a raw font each character is drawn singly with drawText, which
        // is why RunChars is kept beside the glyphs.
        auto Flush = [&] {
            if (Glyphs.isEmpty()) return;
            if (Raw) {
                QGlyphRun Run;
                Run.setRawFont(*Raw);
                Run.setGlyphIndexes(Glyphs);
                Run.setPositions(Places);
                Painter->drawGlyphRun(QPointF(0, 0), Run);
            } else {
                Painter->setFont(QtFontOf(F, RunFile));
                for (qsizetype K = 0; K < Places.size(); ++K)
                    Painter->drawText(Places[K], QString::fromUcs4(&RunChars[size_t(K)], 1));
            }
            Glyphs.clear();
            Places.clear();
            RunChars.clear();
        };
        for (size_t I = 0; I < C.Chars.size(); ++I) {
            char32_t M = F.MapChar(C.Chars[I]);
            // Control characters and the no-break space leave no glyph but still advance X below.
            if (M >= 0x20 && M != 0xA0) {
                const TFontFile* File = F.FileFor(C.Chars[I]);
                // The test for Raw covers the first character, whose File may be null just like
                // the initial RunFile. A face without a raw font also passes here for every
                // character, in runs of one.
                if (File != RunFile || !Raw) {
                    Flush();
                    RunFile = File;
                    Raw = RawFontOf(F, File);
                }
                quint32 G = 0;
                if (Raw) {
                    int N = 1;
                    const QChar* U = nullptr;
                    char16_t Pair[2];
                    // A character above 0xFFFF goes to Qt as two UTF-16 units: 0x1F600 becomes
                    // D83D DE00. Both together give one glyph.
                    if (M > 0xFFFF) {
                        Pair[0] = QChar::highSurrogate(M);
                        Pair[1] = QChar::lowSurrogate(M);
                        N = 2;
                    } else {
                        Pair[0] = char16_t(M);
                    }
                    U = reinterpret_cast<const QChar*>(Pair);
                    // N goes in as the room for glyphs and comes back as their number. If the
                    // lookup fails, glyph 0 stands for the missing character, so glyphs and places
                    // stay equal in number.
                    if (!Raw->glyphIndexesForChars(U, N, &G, &N)) G = 0;
                }
                Glyphs.push_back(G);
                // Advances are in final dots, but the painter is scaled across. Dividing cancels
                // this: at XScale 0.5, an X of 100 is placed at 200 and lands at 100 again.
                Places.push_back(QPointF(X / F.XScale, Base));
                RunChars.push_back(M);
            }
            X += C.Advances[I];
        }
        Flush();
        // The line positions and W below are in unscaled dots, so the scale is undone first.
        if (F.XScale != 1) Painter->scale(1 / F.XScale, 1);
        // Converts font units to dots: at 100 pixels per em and 2048 units per em, a thickness of
        // 150 gives about 7.3 dots. Positions count upward from the baseline and y grows downward,
        // hence the subtraction. A line is at least one dot thick.
        double S = double(F.Ppem) / F.File->UnitsPerEm;
        if (F.Underline)
            Painter->fillRect(QRectF(X0, Base - F.File->UnderlinePosition * S, W, std::max(1.0, F.File->UnderlineThickness * S)), Ink);
        if (F.StrikeOut)
            Painter->fillRect(QRectF(X0, Base - F.File->StrikeoutPosition * S, W, std::max(1.0, F.File->StrikeoutSize * S)), Ink);
        Painter->restore();
    }

    // The glyphs of a face at a size, as the PDF embeds them (null when Qt has no such face).
    const QRawFont* RawFontOf(const TRealizedFont& F, const TFontFile* File) {
        // The key holds what QtFontOf takes from the realised font: file, size, weight and slant.
        // A new setting there that depends on the font must be added here, or two fonts would
        // share one entry.
        const QString Key = (File ? File->Path : QString()) + QLatin1Char('|') + QString::number(F.Ppem) +
                            QLatin1Char('|') + QString::number(F.Weight) + QLatin1Char(F.Italic ? 'i' : 'n');
        auto It = RawFonts.find(Key);
        if (It == RawFonts.end()) {
            QRawFont Raw = QRawFont::fromFont(QtFontOf(F, File));
            // A failed lookup is stored too, as an empty optional, so Qt is not asked again for
            // that face.
            It = RawFonts.emplace(Key, Raw.isValid() ? std::optional<QRawFont>(Raw) : std::nullopt).first;
        }
        // The pointer goes into the map and stays good while other faces are added, because
        // std::map does not move its entries. A container that does would break Text, which holds
        // it across lookups.
        return It->second ? &*It->second : nullptr;
    }
    std::map<QString, std::optional<QRawFont>> RawFonts;
    // Working lists of one Text call, cleared at its start and at every flush.
    QList<quint32> Glyphs;
    QList<QPointF> Places;
    std::vector<char32_t> RunChars;

    bool Transfer(TDeviceContext* D, const TTransferCall& C) override {
        if (Copy && InPage) Copy->Transfer(D, C);
        // Nothing to draw counts as success; false is kept for a source whose pixels cannot be
        // read.
        if (!Ready(D)) return true;
        // Drops the flag bits above the operation code, which would spoil the comparisons below.
        const DWORD Rop = C.Rop & 0xFFFFFF;
        if (!C.Source) {
            QBrush Gaps, B = DCBrush(D, &Gaps);
            if (Rop == BLACKNESS) Painter->fillRect(C.Dest, Qt::black);
            else if (Rop == WHITENESS) Painter->fillRect(C.Dest, Qt::white);
            else if (Rop == PATCOPY || Rop == PATINVERT || Rop == PATPAINT) {
                if (Gaps.style() != Qt::NoBrush) Painter->fillRect(C.Dest, Gaps);
                Painter->fillRect(C.Dest, B);
            }
            return true;  // DSTINVERT and the like change nothing on paper
        }
        QImage* Pix = C.Source->Driver ? C.Source->Driver->Pixels(C.Source) : nullptr;
        if (!Pix) return false;
        // The part is a copy of its own, so the colour changes below leave the source DC alone.
        // The format needs an alpha channel for the transparent colour.
        QImage Part = Pix->copy(C.SourceRect).convertToFormat(QImage::Format_ARGB32);
        if (C.Source->MonoSurface()) {
            // A monochrome source takes the DC's text colour for black and background colour for white.
            const QRgb Fore = Colour(D->S.TextColor).rgb(), Back = Colour(D->S.BkColor).rgb();
            for (int Y = 0; Y < Part.height(); ++Y) {
                auto* Row = reinterpret_cast<QRgb*>(Part.scanLine(Y));
                for (int X = 0; X < Part.width(); ++X) Row[X] = (Row[X] & 0xFFFFFF) ? Back : Fore;
            }
        }
        // A pixel of the transparent colour becomes 0, that is alpha 0, and leaves the paper as it
        // is. Only the 24 colour bits are compared, because the copy carries alpha as well.
        if (C.HasTransparent)
            for (int Y = 0; Y < Part.height(); ++Y) {
                auto* Row = reinterpret_cast<QRgb*>(Part.scanLine(Y));
                for (int X = 0; X < Part.width(); ++X)
                    if ((Row[X] & 0xFFFFFF) == (C.Transparent & 0xFFFFFF)) Row[X] = 0;
            }
        if (C.MirrorX || C.MirrorY) Part = Part.mirrored(C.MirrorX, C.MirrorY);
        // Copies and the masks that only keep or darken paper; other codes print the source as it is.
        Painter->save();
        // Multiplying matches a bitwise AND for black and white masks: white keeps what is on the
        // paper, black prints black.
        if (Rop == SRCAND || Rop == MERGECOPY) Painter->setCompositionMode(QPainter::CompositionMode_Multiply);
        Painter->drawImage(QRectF(C.Dest), Part);
        Painter->restore();
        return true;
    }

    void Region(TDeviceContext* D, const TRegionCall& C) override {
        if (Copy && InPage) Copy->Region(D, C);
        if (!Ready(D) || C.Rop2 == R2_NOT || C.Rop2 == R2_NOP) return;  // paper cannot be inverted
        QPainterPath P;
        P.addRegion(C.Region);
        QBrush Gaps;
        // The paint is either a brush, perhaps with a background for its gaps, or a plain colour.
        // Operations other than the two refused above print as an ordinary fill.
        QBrush B = C.Paint.Kind == TPaint::Brush
                       ? BrushOf(C.Paint.BrushObj, C.Paint.Color, C.Paint.TextColor, C.Paint.BkColor, C.Paint.Opaque, C.Paint.Origin, &Gaps)
                       : QBrush(Colour(C.Paint.Color));
        if (Gaps.style() != Qt::NoBrush) Painter->fillPath(P, Gaps);
        Painter->fillPath(P, B);
    }

    void Pixel(TDeviceContext* D, const TPixelCall& C) override {
        if (Copy && InPage) Copy->Pixel(D, C);
        // A point combined with what lies below it has no meaning on paper, so only plain copying
        // is printed.
        if (!Ready(D) || C.Rop2 != R2_COPYPEN) return;
        for (const QPoint& P : C.Points) Painter->fillRect(QRect(P, QSize(1, 1)), Colour(C.Paint.Color));
    }

    void Detach(TDeviceContext* D) override {
        (void)D;
        if (Painter) {
            // A DC deleted while printing: the document is given up.
            End();
            // A document sent to a system printer has no file name and so nothing to remove.
            if (!LastFile.isEmpty()) QFile::remove(LastFile);
        }
    }
};

// The validity test of every function below that takes a DC: null for a handle that is no DC, and
// for a DC run by another kind of driver. The DC keeps ownership of the driver.
TPrinterDriver* DriverOf(HDC Dc) {
    return Gdi::DC(Dc) ? dynamic_cast<TPrinterDriver*>(GetDCDriver(Dc)) : nullptr;
}

// Characters unfit for file names become underscores, so the title "a/b" gives "a_b.pdf". If that
// file exists, the numbers from 2 up are tried: "a_b (2).pdf".
QString UniqueFile(const QString& Folder, QString Title) {
    static const QRegularExpression Bad(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1F]"));
    Title.replace(Bad, QStringLiteral("_"));
    Title = Title.trimmed();
    if (Title.isEmpty()) Title = QStringLiteral("Wydruk");
    QString Base = QDir(Folder).filePath(Title);
    QString Name = Base + QStringLiteral(".pdf");
    for (int I = 2; QFileInfo::exists(Name); ++I) Name = QStringLiteral("%1 (%2).pdf").arg(Base).arg(I);
    return Name;
}

// A port naming a file: "FILE:x" or a path.
QString PortFile(const QString& Port) {
    if (Port.startsWith(QStringLiteral("FILE:"), Qt::CaseInsensitive)) return Port.mid(5);
    if (Port.contains(QChar('/')) || Port.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) return Port;
    return {};
}

HDC MakeDC(const QString& Device, const QString& Output, const DEVMODE* DevMode, bool Information) {
    QString Name = Device.isEmpty() ? DefaultPrinterName() : Device;
    if (!KnownPrinter(Name)) return nullptr;
    auto Drv = std::make_unique<TPrinterDriver>();
    Drv->Device = Name;
    Drv->DevMode = Merge(Name, DevMode);
    Drv->Output = PortFile(Output).isEmpty() ? Output : PortFile(Output);
    Drv->Information = Information;
    // Must follow Merge, whose result it reads, and come before the DC is made, so that the target
    // already has its size.
    Drv->Configure();
    // Taken before the driver is moved away in the next call. The target is a member of the
    // driver, so it lives as long as the driver does.
    TPrinterTarget* T = &Drv->Target;
    return CreateDriverDC(T, std::move(Drv), OBJ_DC);
}

}  // namespace

QString DevModeDeviceName(const DEVMODE& D) {
    QString S;
    // Stops at the terminator or at the end of the array, so a name filling the whole array is
    // read without running over.
    for (int I = 0; I < CCHDEVICENAME && D.dmDeviceName[I]; ++I) S += QChar(D.dmDeviceName[I]);
    return S;
}

QStringList PrinterNames() {
    // The PDF printer is always index 0, and the system's printers follow in the order the module
    // gives.
    QStringList L{PdfName};
    for (const QString& P : SystemPrinters())
        if (P != PdfName) L << P;
    return L;
}

QString DefaultPrinterName() {
    if (const PrintSupport::TModule* M = SystemPrinting()) {
        const QString D = M->DefaultPrinterName();
        if (!D.isEmpty()) return D;
    }
    return PdfName;
}

QString PdfPrinterFolder() {
    if (!State().PdfFolder.isEmpty()) return State().PdfFolder;
    QString Docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return Docs.isEmpty() ? QDir::homePath() : Docs;
}

// Read when a document starts without a file name; files already being written are not moved.
void SetPdfPrinterFolder(const QString& Folder) { State().PdfFolder = Folder; }
// New DCs and queries obey at once, while a TPrinter goes on showing its old list until Refresh.
void SetSystemPrintersEnabled(bool Value) { State().SystemPrinters = Value; }

// With a null Output only the count is returned, so callers ask twice and provide a buffer of that
// size. Nothing here checks the buffer. An unknown device or capability gives -1.
int DeviceCapabilities(const QString& Device, const QString& Port, WORD Capability, void* Output, const DEVMODE* DevMode) {
    (void)Port;
    (void)DevMode;
    if (!KnownPrinter(Device)) return -1;
    std::vector<QString> Names;
    std::vector<TPaper> Papers = PapersOf(Device, &Names);
    auto PutNames = [&](const std::vector<QString>& L, int Width) {
        if (Output) {
            auto* O = static_cast<char16_t*>(Output);
            for (size_t I = 0; I < L.size(); ++I)
                for (int K = 0; K < Width; ++K)
                    O[I * size_t(Width) + size_t(K)] = K < L[I].size() && K < Width - 1 ? L[I][K].unicode() : 0;
        }
        return int(L.size());
    };
    switch (Capability) {
    case DC_PAPERS:
        if (Output)
            for (size_t I = 0; I < Papers.size(); ++I) static_cast<WORD*>(Output)[I] = WORD(Papers[I].Id);
        return int(Papers.size());
    case DC_PAPERNAMES: return PutNames(Names, PAPERNAME_LENGTH);
    case DC_PAPERSIZE:
        if (Output)
            for (size_t I = 0; I < Papers.size(); ++I)
                static_cast<TPoint*>(Output)[I] = TPoint(Papers[I].WidthTenthMM, Papers[I].LengthTenthMM);
        return int(Papers.size());
    case DC_BINS:
        if (Output) static_cast<WORD*>(Output)[0] = DMBIN_UPPER;
        return 1;
    case DC_BINNAMES: return PutNames({QStringLiteral("Podajnik główny")}, BINNAME_LENGTH);
    // Each resolution takes two LONGs, horizontal then vertical, so the buffer needs twice the
    // returned count.
    case DC_ENUMRESOLUTIONS:
        if (Output)
            for (size_t I = 0; I < std::size(Resolutions); ++I) {
                static_cast<LONG*>(Output)[I * 2] = Resolutions[I];
                static_cast<LONG*>(Output)[I * 2 + 1] = Resolutions[I];
            }
        return int(std::size(Resolutions));
    case DC_COPIES: return Device == PdfName ? 1 : 999;
    case DC_ORIENTATION: return 90;
    case DC_COLORDEVICE: return 1;
    case DC_FIELDS: return int(DefaultDevMode(Device).dmFields);
    case DC_SIZE: return int(sizeof(DEVMODE));
    case DC_EXTRA: return 0;
    case DC_VERSION:
    case DC_DRIVER: return 0x400;
    default: return -1;
    }
}

HDC CreateDC(const QString& Driver, const QString& Device, const QString& Output, const DEVMODE* DevMode) {
    (void)Driver;
    return MakeDC(Device, Output, DevMode, false);
}

// An information DC has the same measures and can be asked about the printer, but StartDoc refuses
// it.
HDC CreateIC(const QString& Driver, const QString& Device, const QString& Output, const DEVMODE* DevMode) {
    (void)Driver;
    return MakeDC(Device, Output, DevMode, true);
}

bool IsPrinterDC(HDC Dc) { return DriverOf(Dc) != nullptr; }

int StartDoc(HDC Dc, const DOCINFO* Info) {
    TPrinterDriver* P = DriverOf(Dc);
    // A Painter means that a document is already open on this DC.
    if (!P || P->Information || P->Painter) return SP_ERROR;
    QString Title = Info ? Info->lpszDocName : QString();
    // The file named for the document goes before the one given when the DC was made.
    QString File = Info && !Info->lpszOutput.isEmpty() ? Info->lpszOutput : P->Output;
    if (!PortFile(File).isEmpty()) File = PortFile(File);
    // Only the PDF printer needs a made-up name. For a system printer an empty name sends the job
    // to the printer itself.
    if (File.isEmpty() && P->Device == PdfName) File = UniqueFile(PdfPrinterFolder(), Title);
    if (!P->Begin(File, Title)) return SP_ERROR;
    // Numbered from 1 across all DCs; callers take a value of 0 or less as failure.
    static int Jobs = 0;
    P->Job = ++Jobs;
    return P->Job;
}

int StartPage(HDC Dc) {
    TPrinterDriver* P = DriverOf(Dc);
    if (!P || !P->Painter || P->InPage) return SP_ERROR;
    if (!P->NewPage()) return SP_ERROR;
    // The recorder starts after the page is open and before any drawing on it, so the copy holds
    // the whole page.
    P->StartCopy();
    return 1;
}

int EndPage(HDC Dc) {
    TPrinterDriver* P = DriverOf(Dc);
    if (!P || !P->Painter || !P->InPage) return SP_ERROR;
    P->InPage = false;
    if (P->Copy) {
        // The recorder is finished and dropped before any replay, or the replay would be recorded.
        // With three uncollated copies each page is replayed twice, giving the order 1, 1, 1, 2,
        // 2, 2.
        QByteArray Page = FinishEmfRecorderDriver(P->Copy.get());
        P->Copy.reset();
        // Uncollated copies follow their page at once; collated ones come as whole documents at the end.
        if (P->DevMode.dmCollate == DMCOLLATE_TRUE) P->PageCopies.push_back(Page);
        else
            for (int I = 1; I < P->CopyCount(); ++I) P->Replay(Dc, Page);
    }
    return 1;
}

int EndDoc(HDC Dc) {
    TPrinterDriver* P = DriverOf(Dc);
    if (!P || !P->Painter) return SP_ERROR;
    // A page left open is closed first, so that it too is included in the copies.
    if (P->InPage) EndPage(Dc);
    if (P->Pages == 0) P->NewPage();  // a document without pages still makes a valid file
    // Three collated copies of two pages append 1, 2, 1, 2 after the originals. Without collating
    // PageCopies is empty and nothing is added.
    for (int I = 1; I < P->CopyCount(); ++I)
        for (const QByteArray& Page : P->PageCopies) P->Replay(Dc, Page);
    P->PageCopies.clear();
    P->End();
    return 1;
}

int AbortDoc(HDC Dc) {
    TPrinterDriver* P = DriverOf(Dc);
    if (!P || !P->Painter) return SP_ERROR;
    // Recorded pages are dropped so that a later document on this DC does not repeat them. The
    // file goes after End, which may still write to it.
    P->Copy.reset();
    P->PageCopies.clear();
    P->End();
    if (!P->LastFile.isEmpty()) QFile::remove(P->LastFile);
    return 1;
}

// Still valid after the document has ended, until the DC is deleted or starts another one. Empty
// when the job went straight to a printer.
QString PrinterOutputFile(HDC Dc) {
    TPrinterDriver* P = DriverOf(Dc);
    return P ? P->LastFile : QString();
}

// ---- TPrinter ----

IMPLEMENT_CLASS(TPrinter, TObject)

TPrinter* Printer() {
    static TPrinter* P = new TPrinter;
    return P;
}

TPrinter::TPrinter() {
    // Comes first because SelectIndex checks its index against the list. With system printers
    // enabled this loads the print module.
    Refresh();
    SelectIndex(-1);
}

TPrinter::~TPrinter() {
    // The canvas goes while its DC is still valid. The memory block handed out by GetPrinter is
    // released last.
    FCanvas.reset();
    FreeDC();
    GlobalRelease(FDevModeBlock);
}

void TPrinter::FreeDC() {
    // The canvas lets go of the handle before the DC is deleted. If a document is still open on
    // that DC, the driver's Detach gives it up.
    if (FCanvas) FCanvas->SetHandle(nullptr);
    if (FDC) DeleteDC(FDC);
    FDC = nullptr;
    FDCIsDoc = false;
}

// FIndex is a position in this list and is not adjusted here, so an index should be selected again
// afterwards, as the constructor and SetPrinter do.
void TPrinter::Refresh() { FPrinters = PrinterNames(); }

void TPrinter::SelectIndex(int Index) {
    if (FPrinting) throw EPrinter(QStringLiteral("Printing in progress"));
    if (Index < -1 || Index >= FPrinters.size()) Index = -1;
    FIndex = Index;
    FreeDC();
    // Choosing a printer, even the same one, resets orientation, copies and paper to its defaults.
    // The shared block is overwritten as well, or TakeBlockSettings would bring the old settings
    // back.
    FDevMode = DefaultDevMode(PrinterName());
    if (TGlobalBlock* B = GlobalBlock(FDevModeBlock)) std::memcpy(B->Data.data(), &FDevMode, sizeof(DEVMODE));
}

void TPrinter::SetPrinterIndex(int Value) {
    // Out of range (as -2 or the count) means the default printer, as the class library does.
    SelectIndex(Value);
}

QString TPrinter::PrinterName() const {
    if (FIndex >= 0 && FIndex < FPrinters.size()) return FPrinters[FIndex];
    // With index -1 the default is looked up at each call, so it follows a change of the system's
    // default printer.
    return DefaultPrinterName();
}

void TPrinter::TakeBlockSettings() {
    // The block GetPrinter gave out is the printer's live device mode: what callers wrote into it holds
    // from the next DC on.
    TGlobalBlock* B = GlobalBlock(FDevModeBlock);
    if (!B || B->Data.size() < qsizetype(sizeof(DEVMODE))) return;
    DEVMODE D;
    std::memcpy(&D, B->Data.constData(), sizeof(DEVMODE));
    // The merged result is written back, so the caller sees which of its values were accepted.
    FDevMode = Merge(PrinterName(), &D);
    std::memcpy(B->Data.data(), &FDevMode, sizeof(DEVMODE));
}

HDC TPrinter::Handle() {
    // The block is read only when a DC is about to be made; an existing one keeps its settings.
    // During printing FDC is the document's DC, and outside it an information DC is created on
    // demand.
    if (!FDC) TakeBlockSettings();
    if (!FDC) {
        FDC = CreateIC(QString(), PrinterName(), QString(), &FDevMode);
        if (!FDC) throw EPrinter(QStringLiteral("Printer selected is not valid"));
    }
    return FDC;
}

TCanvas* TPrinter::Canvas() {
    if (!FCanvas) FCanvas = std::make_unique<TCanvas>();
    // FreeDC takes the handle away, so a canvas kept by the caller has to be asked for again here
    // to be usable.
    if (!FCanvas->HandleAllocated()) FCanvas->SetHandle(Handle());
    return FCanvas.get();
}

void TPrinter::BeginDoc() {
    if (FPrinting) throw EPrinter(QStringLiteral("Printing in progress"));
    // An information DC cannot print, so it is replaced. The block's settings are taken after that
    // and before the new DC is made from them.
    FreeDC();
    TakeBlockSettings();
    FDC = CreateDC(QString(), PrinterName(), FFileName, &FDevMode);
    if (!FDC) throw EPrinter(QStringLiteral("Printer selected is not valid"));
    FDCIsDoc = true;
    DOCINFO Info;
    Info.lpszDocName = FTitle;
    // The first page is opened with the document, so drawing can begin at once and page numbers
    // start at 1. On failure the new DC is deleted and FPrinting stays false.
    if (StartDoc(FDC, &Info) <= 0 || StartPage(FDC) <= 0) {
        FreeDC();
        throw EPrinter(QStringLiteral("Printer is not currently printing"));
    }
    // Copied now because the DC, which holds the name, is deleted at the end of the document.
    FOutput = PrinterOutputFile(FDC);
    FPrinting = true;
    FAborted = false;
    FPageNumber = 1;
    // A canvas made earlier is moved to the document's DC; one made later gets it through Handle.
    if (FCanvas) FCanvas->SetHandle(FDC);
}

void TPrinter::NewPage() {
    if (!FPrinting) throw EPrinter(QStringLiteral("Printer is not currently printing"));
    // The canvas selects its objects again on the new page.
    if (FCanvas) FCanvas->Refresh();
    EndPage(FDC);
    StartPage(FDC);
    ++FPageNumber;
}

void TPrinter::EndDoc() {
    if (!FPrinting) throw EPrinter(QStringLiteral("Printer is not currently printing"));
    if (FCanvas) FCanvas->Refresh();
    // Closing the page first records it for the copies. The global EndDoc needs its :: because the
    // method of the same name hides it.
    EndPage(FDC);
    ::EndDoc(FDC);
    FPrinting = false;
    FreeDC();
}

void TPrinter::Abort() {
    if (!FPrinting) throw EPrinter(QStringLiteral("Printer is not currently printing"));
    if (FCanvas) FCanvas->Refresh();
    AbortDoc(FDC);
    FPrinting = false;
    // Stays set until the next BeginDoc, so callers can tell afterwards how the document ended.
    FAborted = true;
    FreeDC();
}

// Outside a document these two create an information DC through Handle, so they can throw when the
// printer is not valid.
int TPrinter::PageWidth() { return GetDeviceCaps(Handle(), HORZRES); }
int TPrinter::PageHeight() { return GetDeviceCaps(Handle(), VERTRES); }

void TPrinter::SetDevMode(const DEVMODE& Value) {
    if (FPrinting) throw EPrinter(QStringLiteral("Printing in progress"));
    DEVMODE Given = Value;
    // With no field flagged, Merge would ignore the whole record. Zero is therefore read as all
    // fields given.
    if (!Given.dmFields) Given.dmFields = DefaultDevMode(PrinterName()).dmFields;
    FDevMode = Merge(PrinterName(), &Given);
    // The next use of the printer makes a DC with the new settings. The block must be updated too,
    // since it is read again at that moment.
    FreeDC();
    if (TGlobalBlock* B = GlobalBlock(FDevModeBlock)) std::memcpy(B->Data.data(), &FDevMode, sizeof(DEVMODE));
}

// Starts from the current settings, so the others are kept. As it goes through SetDevMode, it
// drops the DC and throws while printing; SetCopies works the same way.
void TPrinter::SetLandscape(bool Value) {
    DEVMODE D = FDevMode;
    D.dmOrientation = Value ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    SetDevMode(D);
}

void TPrinter::SetCopies(int Value) {
    DEVMODE D = FDevMode;
    D.dmCopies = short(std::clamp(Value, 1, 999));
    SetDevMode(D);
}

void TPrinter::GetPrinter(String& Device, String& Driver, String& Port, HGLOBAL& DeviceMode) {
    // Changes the caller makes to the device mode take effect with the next DC.
    if (!FPrinting) FreeDC();
    TakeBlockSettings();
    Device = PrinterName();
    Driver = Device == PdfName ? QStringLiteral("PDF") : QStringLiteral("CUPS");
    // PortFile can read this back: "FILE:" with a name gives the file again, and a bare "FILE:"
    // gives none.
    Port = FFileName.isEmpty() ? (Device == PdfName ? QStringLiteral("FILE:") : Device) : QStringLiteral("FILE:") + FFileName;
    // Allocated once and then reused, so a handle given out earlier stays valid. The printer owns
    // it and releases it in its destructor; callers must not free it.
    if (!FDevModeBlock) FDevModeBlock = GlobalAlloc(GHND, sizeof(DEVMODE));
    std::memcpy(GlobalLock(FDevModeBlock), &FDevMode, sizeof(DEVMODE));
    GlobalUnlock(FDevModeBlock);
    DeviceMode = FDevModeBlock;
}

void TPrinter::SetPrinter(const String& Device, const String& Driver, const String& Port, HGLOBAL DeviceMode) {
    (void)Driver;
    // The settings are read first: the block may be the printer's own, which selecting resets.
    std::optional<DEVMODE> Given;
    // A block too small for a DEVMODE is ignored, and the printer then starts with its defaults.
    if (TGlobalBlock* B = GlobalBlock(DeviceMode); B && B->Data.size() >= qsizetype(sizeof(DEVMODE))) {
        DEVMODE D;
        std::memcpy(&D, B->Data.constData(), sizeof(DEVMODE));
        Given = D;
    }
    // The list is renewed first so that a printer added since the last look is found. The name
    // must match exactly, and an unknown one throws before the selection or its settings change.
    Refresh();
    int I = FPrinters.indexOf(Device);
    if (I < 0) throw EPrinter(QStringLiteral("Printer selected is not valid"));
    SelectIndex(I);
    FFileName = PortFile(Port);
    // Has to come last: SelectIndex has just reset the settings to the new printer's defaults, and
    // SetDevMode merges the given ones for that printer.
    if (Given) SetDevMode(*Given);
}
