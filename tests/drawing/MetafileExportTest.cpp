// Export of a drawing to .emf and .wmf files and to the clipboard, read back by our reader and by
// emf2svg; the drawing preview painting into the preview control.
#include <gtest/gtest.h>

#include "TestSkips.h"
#include "FileBytes.h"
#include "TestSupport.h"
#include "XvfbSupport.h"
#include "drawing/DrawAttrs.h"
#include "drawing/DrawState.h"
#include "drawing/MetafileExport.h"
#include "drawing/PicturePreview.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "objects/tools/ColorHelpers.h"
#include "objects/tools/FileTools.h"
#include "platform/graphics/Metafiles.h"
#include "platform/graphics/ScreenInfo.h"
#include "platform/system/Clipboard.h"
#include "platform/system/GlobalMemory.h"
#include "platform/system/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstring>
#include <memory>
#include <vector>
#include "TestPaths.h"

namespace {

// A drawing of rectangles (and texts at their corner) painted straight through GDI in the colours of the
// colour mode; it notes the module state each paint saw.
class TSketch : public IDrawingSource {
public:
    struct TItem {
        TRect R;
        COLORREF Pen = RGB(0, 0, 255);
        COLORREF Fill = RGB(255, 0, 0);
        bool Selected = false;
        String Text;
    };
    std::vector<TItem> Items;
    int Paints = 0;
    bool Throw = false;
    struct TSeen {
        Integer Mode = 0, MinText = 0, DX = 0, DY = 0;
        TColor Fixed = 0;
        bool ReadOnly = false, Exporting = false;
        HDC PaintDC = nullptr;
        double Scale = 0;
    } Seen;

    TItem& Add(const TRect& R) {
        Items.emplace_back();
        Items.back().R = R;
        return Items.back();
    }
    TRect GetExtents(bool SelectedOnly) override {
        bool Any = false;
        TRect E;
        for (const TItem& I : Items) {
            if (SelectedOnly && !I.Selected) continue;
            E = Any ? TRect(std::min(E.Left, I.R.Left), std::min(E.Top, I.R.Top), std::max(E.Right, I.R.Right),
                            std::max(E.Bottom, I.R.Bottom))
                    : I.R;
            Any = true;
        }
        return Any ? E : TRect(0, 0, 1, 1);
    }
    void Paint(HDC Dc, double Scale) override {
        Note(Scale);
        Draw(Dc, 0, 0, false);
    }
    void PaintForExport(HDC Dc, bool SelectedOnly) override {
        Note(0);
        Draw(Dc, DrawState().MoveDeltaX, DrawState().MoveDeltaY, SelectedOnly);
    }

private:
    void Note(double Scale) {
        ++Paints;
        const TDrawState& St = DrawState();
        Seen = TSeen{St.DrawColorMode, GlobalDrawConfig()->MinScreenTextHeigh, St.MoveDeltaX, St.MoveDeltaY,
                     St.DrawFixedColor, St.ReadOnlyPainting, St.Exporting, St.PaintDC, Scale};
        // Painting changes the module's state as objects do (released by the caller).
        DrawState().ClipBox = TRect(1, 2, 3, 4);
        if (Throw) throw EInvalidOperation(QStringLiteral("Rysowanie nie powiodło się"));
    }
    void Draw(HDC Dc, Integer DX, Integer DY, bool SelectedOnly) {
        for (const TItem& I : Items) {
            if (SelectedOnly && !I.Selected) continue;
            HPEN Pen = CreatePen(PS_SOLID, 0, COLORREF(DrawModeColor(TColor(I.Pen), false)));
            HBRUSH Brush = CreateSolidBrush(COLORREF(DrawModeColor(TColor(I.Fill), true)));
            HGDIOBJ OldPen = SelectObject(Dc, Pen), OldBrush = SelectObject(Dc, Brush);
            Rectangle(Dc, I.R.Left + DX, I.R.Top + DY, I.R.Right + DX, I.R.Bottom + DY);
            SelectObject(Dc, OldPen);
            SelectObject(Dc, OldBrush);
            DeleteObject(Pen);
            DeleteObject(Brush);
            if (!I.Text.isEmpty()) {
                SetBkMode(Dc, TRANSPARENT);
                SetTextColor(Dc, COLORREF(DrawModeColor(TColor(I.Pen), false)));
                TextOut(Dc, I.R.Left + DX + 2, I.R.Top + DY + 2, I.Text);
            }
        }
    }
};

struct TImageDC {
    explicit TImageDC(int W, int H) : Image(W, H, QImage::Format_RGB32) {
        Image.fill(Qt::white);
        Target = std::make_unique<TImageTarget>(&Image);
        Dc = CreateTargetDC(Target.get());
    }
    ~TImageDC() { DeleteDC(Dc); }
    COLORREF At(int X, int Y) const {
        const QRgb P = Image.pixel(X, Y);
        return RGB(qRed(P), qGreen(P), qBlue(P));
    }
    // The box of the pixels of colour C, and their number.
    TRect BoxOf(COLORREF C, int* Count = nullptr) const {
        TRect B(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        int N = 0;
        for (int Y = 0; Y < Image.height(); ++Y)
            for (int X = 0; X < Image.width(); ++X)
                if (At(X, Y) == C) {
                    ++N;
                    B = TRect(std::min(B.Left, X), std::min(B.Top, Y), std::max(B.Right, X + 1), std::max(B.Bottom, Y + 1));
                }
        if (Count) *Count = N;
        return B;
    }
    QImage Image;
    std::unique_ptr<TImageTarget> Target;
    HDC Dc = nullptr;
};

// A drawing far from the origin: a red box with a blue outline and a green one below it.
void FillSketch(TSketch& S) {
    S.Add(TRect(1000, 500, 1040, 530));
    TSketch::TItem& G = S.Add(TRect(1020, 540, 1060, 560));
    G.Fill = RGB(0, 255, 0);
    G.Pen = RGB(0, 0, 0);
}

QString Folder() {
    static const QString F = TestTempFolder() + QStringLiteral("/export");
    QDir().mkpath(F);
    return F;
}

// The metafile file played at its own size.
std::unique_ptr<TImageDC> PlayFile(const QString& Name, TMetafile* Out = nullptr) {
    TMetafile M;
    M.LoadFromBytes(ReadFileBytes(Name));
    auto Img = std::make_unique<TImageDC>(M.Width(), M.Height());
    TRect R(0, 0, M.Width(), M.Height());
    PlayEnhMetaFile(Img->Dc, M.Handle(), &R);
    if (Out) Out->Assign(&M);
    return Img;
}

}  // namespace

// Both kinds of file: the drawing's extents' corner at 0, 0, one unit a pixel, every object at its
// place; the module state the export sets is back afterwards.
TEST(SaveAsMetafile, WritesEmfAndPlaceableWmf) {
    TMessageBoxTestSink Boxes;
    TSketch S;
    FillSketch(S);
    struct TCase {
        const char* Name;
        const char* Written;
        bool Enhanced;
    } Cases[] = {{"rysunek", "rysunek.emf", true}, {"rysunek.", "rysunek.emf", true}, {"plan.EMF", "plan.EMF", true},
                 {"plan.WMF", "plan.WMF", false}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        String Name = Folder() + QLatin1Char('/') + QString::fromLatin1(C.Name);
        ASSERT_TRUE(SaveAsMetafile(S, Name, false));
        EXPECT_EQ(Name, Folder() + QLatin1Char('/') + QString::fromLatin1(C.Written));
        const QByteArray B = ReadFileBytes(Name);
        if (C.Enhanced) {
            ENHMETAHEADER H;
            ASSERT_EQ(CheckEnhMetaFile(B, &H), QString());
            EXPECT_EQ(EnhMetaFileDescription(B).value(0), QStringLiteral("Ardol C.O."));
            EXPECT_EQ(EnhMetaFileDescription(B).value(1), QString());
        } else {
            ASSERT_GE(B.size(), 22);
            EXPECT_EQ(B.left(4).toHex(), QByteArray("d7cdc69a"));
            EXPECT_EQ(uint8_t(B[14]) | (uint8_t(B[15]) << 8), GetScreenInfo().PixelsPerInch);
        }
        TMetafile M;
        auto Img = PlayFile(Name, &M);
        EXPECT_EQ(M.Enhanced(), C.Enhanced);
        EXPECT_EQ(M.Width(), 61);
        EXPECT_EQ(M.Height(), 61);
        EXPECT_EQ(Img->At(20, 15), RGB(255, 0, 0));
        EXPECT_EQ(Img->At(0, 15), RGB(0, 0, 255));
        EXPECT_EQ(Img->At(40, 50), RGB(0, 255, 0));
        EXPECT_EQ(Img->At(5, 50), RGB(255, 255, 255));
        // During the paint: exporting, every text drawn, the shift to the corner.
        EXPECT_TRUE(S.Seen.Exporting);
        EXPECT_EQ(S.Seen.MinText, -2147483646);
        EXPECT_EQ(S.Seen.DX, -1000);
        EXPECT_EQ(S.Seen.DY, -500);
        EXPECT_NE(S.Seen.PaintDC, nullptr);
        EXPECT_FALSE(DrawState().Exporting);
        EXPECT_EQ(DrawState().MoveDeltaX, 0);
        EXPECT_EQ(DrawState().PaintDC, nullptr);
        EXPECT_NE(GlobalDrawConfig()->MinScreenTextHeigh, -2147483646);
    }
    EXPECT_EQ(Boxes.Count(), 0);
    // No temporary file is left behind.
    EXPECT_EQ(QDir(Folder()).entryList({QStringLiteral("*.TM*")}, QDir::Files), QStringList());
}

TEST(SaveAsMetafile, EmptyDrawingIsTwoByTwo) {
    TSketch S;
    String Name = Folder() + QStringLiteral("/pusty.emf");
    ASSERT_TRUE(SaveAsMetafile(S, Name, false));
    TMetafile M;
    M.LoadFromBytes(ReadFileBytes(Name));
    EXPECT_EQ(M.Width(), 2);
    EXPECT_EQ(M.Height(), 2);
}

// The previous file is kept under the backup name with Backup; refused and failing exports leave the
// target as it was and say why.
TEST(SaveAsMetafile, BackupAndFailures) {
    TSketch S;
    FillSketch(S);
    const QString Target = Folder() + QStringLiteral("/stary.emf");
    ASSERT_TRUE(WriteFileBytes(Target, "old"));
    String Name = Target;
    {
        TMessageBoxTestSink Boxes;
        ASSERT_TRUE(SaveAsMetafile(S, Name, true));
        EXPECT_EQ(Boxes.Count(), 0);
    }
    EXPECT_EQ(ReadFileBytes(BackupFileName(Target)), "old");
    EXPECT_EQ(CheckEnhMetaFile(ReadFileBytes(Target)), QString());

    struct TCase {
        const char* What;
        const char* Name;
        bool ReadOnly, Throw;
        const char* Message;
    } Cases[] = {
        {"read-only target", "tylko.emf", true, false, "tylko do odczytu"},
        {"painting fails", "blad.emf", false, true, "Zachowywanie danych. Rysowanie nie powiodło się"},
        {"not a metafile extension", "obraz.png", false, false, "Zachowywanie danych."},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        const QString File = Folder() + QLatin1Char('/') + QString::fromLatin1(C.Name);
        ASSERT_TRUE(WriteFileBytes(File, "old"));
        if (C.ReadOnly) QFile::setPermissions(File, QFile::ReadOwner);
        S.Throw = C.Throw;
        TMessageBoxTestSink Boxes;
        String N = File;
        EXPECT_FALSE(SaveAsMetafile(S, N, true));
        ASSERT_EQ(Boxes.Count(), 1);
        EXPECT_TRUE(Boxes.Boxes()[0].Text.contains(QString::fromUtf8(C.Message))) << Boxes.Boxes()[0].Text.toStdString();
        EXPECT_EQ(ReadFileBytes(File), "old");
        EXPECT_FALSE(QFileInfo::exists(BackupFileName(File)));
        QFile::setPermissions(File, QFile::ReadOwner | QFile::WriteOwner);
        S.Throw = false;
    }
    EXPECT_EQ(QDir(Folder()).entryList({QStringLiteral("*.TM*")}, QDir::Files), QStringList());
    EXPECT_FALSE(DrawState().Exporting);
    EXPECT_EQ(DrawState().MoveDeltaX, 0);
}

// Two of ten objects selected: only they go to the clipboard, their extents' corner at 0, 0; the
// exporting flag stays clear (picture objects keep their frames).
TEST(CopyMetafileToClipboard, SelectedObjectsOnly) {
    TSketch S;
    for (int I = 0; I < 10; ++I) S.Add(TRect(I * 50, I * 20, I * 50 + 30, I * 20 + 10)).Selected = I == 3 || I == 6;
    S.Items[6].Fill = RGB(0, 255, 0);
    ASSERT_TRUE(CopyMetafileToClipboard(S, true));
    EXPECT_FALSE(S.Seen.Exporting);
    EXPECT_EQ(S.Seen.DX, -150);
    EXPECT_EQ(S.Seen.DY, -60);
    ASSERT_TRUE(OpenClipboard(nullptr));
    auto H = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
    ASSERT_NE(H, nullptr);
    const QByteArray Bytes = EnhMetaFileBits(H);
    CloseClipboard();
    EXPECT_EQ(EnhMetaFileDescription(Bytes).value(0), QStringLiteral("Ardol C.O. "));
    TMetafile M;
    M.LoadFromBytes(Bytes);
    EXPECT_EQ(M.Width(), 181);  // 150 .. 330
    EXPECT_EQ(M.Height(), 71);  // 60 .. 130
    TImageDC Img(M.Width(), M.Height());
    TRect R(0, 0, M.Width(), M.Height());
    PlayEnhMetaFile(Img.Dc, M.Handle(), &R);
    int Red = 0, Green = 0;
    EXPECT_EQ(Img.BoxOf(RGB(255, 0, 0), &Red), TRect(1, 1, 29, 9));
    EXPECT_EQ(Img.BoxOf(RGB(0, 255, 0), &Green), TRect(151, 61, 179, 69));
    EXPECT_EQ(Red, 28 * 8);
    EXPECT_EQ(Green, 28 * 8);
}

// A failing paint puts nothing on the clipboard and says so; what was there stays.
TEST(CopyMetafileToClipboard, FailureLeavesTheClipboard) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL Text = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(Text), "abc", 4);
    GlobalUnlock(Text);
    SetClipboardData(CF_TEXT, Text);
    CloseClipboard();
    TSketch S;
    FillSketch(S);
    S.Throw = true;
    TMessageBoxTestSink Boxes;
    EXPECT_FALSE(CopyMetafileToClipboard(S, false));
    EXPECT_EQ(Boxes.Count(), 0);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(DrawState().Exporting);
    EXPECT_EQ(DrawState().MoveDeltaX, 0);
}

// A second program on the same X display reads the drawing from the clipboard and plays it with the
// pixels the first one plays from what it put there: size, colours and every pixel alike. (A suite of its
// own, named for Xvfb as every test that starts one, so that the runs of the Xvfb entries find it.)
TEST(XvfbCopyMetafileToClipboard, ReadByASecondProcess) {
    const TXvfbRun Run = RunOnXvfb(BuiltProgram(ArdPath::DrawingClipboardPeer),
                                   {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("640x480x24")}, {});
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    const QString Out = QString::fromUtf8(Run.Output);
    const auto Picture = [&](const QString& Who) {
        const QRegularExpressionMatch M =
            QRegularExpression(Who + QStringLiteral(" PICTURE (\\S+ \\S+ \\S+ \\S+ \\S+)")).match(Out);
        return M.hasMatch() ? M.captured(1) : QString();
    };
    EXPECT_TRUE(Out.contains(QStringLiteral("WRITER COPIED yes"))) << Out.toStdString();
    const QString Writer = Picture(QStringLiteral("WRITER")), Reader = Picture(QStringLiteral("READER"));
    ASSERT_FALSE(Writer.isEmpty()) << Out.toStdString() << Run.Errors.toStdString();
    const QStringList W = Writer.split(QLatin1Char(' '));
    // The extents 1000,500 .. 1171,621 at one unit a pixel, both edges included; both boxes there.
    EXPECT_EQ(W.value(0), QStringLiteral("172"));
    EXPECT_EQ(W.value(1), QStringLiteral("122"));
    EXPECT_GT(W.value(2).toInt(), 1000);  // red fill
    EXPECT_GT(W.value(3).toInt(), 500);   // blue outlines
    EXPECT_EQ(Reader, Writer) << Out.toStdString() << Run.Errors.toStdString();
}

// The DXF/DWG export runs through the CAD exchange's entry, unless the target is read-only.
TEST(SavePictureAsDxfDwg, RunsTheCadExport) {
    static int Runs = 0;
    static String Seen;
    Runs = 0;
    TVectPicture Picture;
    String Name = Folder() + QStringLiteral("/plan.dxf");
    EXPECT_FALSE(SavePictureAsDxfDwg(&Picture, Name, true));  // no export module
    ExportPictureToDxfDwg = [](TVectPicture*, bool ShowWait, String& FileName, bool Backup) {
        ++Runs;
        Seen = FileName;
        EXPECT_TRUE(ShowWait);
        EXPECT_TRUE(Backup);
        return FileName.endsWith(QStringLiteral("tylko.dxf")) ? TSaveResult::Failed(QStringLiteral("nie zapisany"))
                                                              : TSaveResult::Done();
    };
    {
        TMessageBoxTestSink Boxes;
        EXPECT_TRUE(SavePictureAsDxfDwg(&Picture, Name, true));
        EXPECT_EQ(Boxes.Count(), 0);
    }
    EXPECT_EQ(Runs, 1);
    EXPECT_EQ(Seen, Name);
    // An export that did not save is told, once, with its reason.
    {
        TMessageBoxTestSink Boxes;
        String N = Folder() + QStringLiteral("/tylko.dxf");
        EXPECT_FALSE(SavePictureAsDxfDwg(&Picture, N, true));
        ASSERT_EQ(Boxes.Count(), 1);
        EXPECT_EQ(Boxes.Last().Text, QStringLiteral("nie zapisany"));
    }
    ExportPictureToDxfDwg = nullptr;
}

namespace {
QString Tool(const char* Name) { return QStandardPaths::findExecutable(QString::fromLatin1(Name)); }
}  // namespace

// emf2svg reads the exported file: the red box with its blue outline at the corner and the green one
// below it, at their places in the picture's pixels, and the text.
TEST(SaveAsMetafile, ReadByEmf2svg) {
    const QString Conv = Tool("emf2svg-conv");
    if (Conv.isEmpty()) SKIP_MISSING() << "emf2svg-conv is not installed (scripts/setup installs it)";
    TSketch S;
    FillSketch(S);
    S.Items[0].Text = QStringLiteral("Rysunek");
    String Name = Folder() + QStringLiteral("/svg.emf");
    ASSERT_TRUE(SaveAsMetafile(S, Name, false));
    const QString Svg = Folder() + QStringLiteral("/svg.svg");
    QProcess P;
    P.start(Conv, {QStringLiteral("-i"), Name, QStringLiteral("-o"), Svg});
    ASSERT_TRUE(P.waitForFinished(60000));
    ASSERT_EQ(P.exitCode(), 0) << P.readAllStandardError().toStdString();
    const QString Text = QString::fromUtf8(ReadFileBytes(Svg));
    EXPECT_TRUE(Text.contains(QStringLiteral("Rysunek"))) << Text.toStdString();
    // Each box a rectangle in its colour at its place in the picture's pixels.
    struct TBox {
        const char* Fill;
        int X, Y, W, H;
    } Boxes[] = {{"#FF0000", 0, 0, 40, 30}, {"#00FF00", 20, 40, 40, 20}};
    for (const TBox& B : Boxes) {
        SCOPED_TRACE(B.Fill);
        const int At = int(Text.indexOf(QStringLiteral("fill=\"%1\"").arg(QString::fromLatin1(B.Fill)), 0, Qt::CaseInsensitive));
        ASSERT_GE(At, 0) << Text.toStdString();
        const int Start = int(Text.lastIndexOf(QLatin1Char('<'), At));
        const QString Element = Text.mid(Start, Text.indexOf(QLatin1Char('>'), At) - Start + 1);
        ASSERT_TRUE(Element.startsWith(QStringLiteral("<rect"))) << Element.toStdString();
        auto Attr = [&](const char* Name) {
            const QRegularExpression E(QStringLiteral(" %1=\"(-?[0-9.]+)\"").arg(QString::fromLatin1(Name)));
            return E.match(Element).captured(1).toDouble();
        };
        EXPECT_NEAR(Attr("x"), B.X, 0.01) << Element.toStdString();
        EXPECT_NEAR(Attr("y"), B.Y, 0.01);
        EXPECT_NEAR(Attr("width"), B.W, 0.01);
        EXPECT_NEAR(Attr("height"), B.H, 0.01);
    }
}

namespace {

// The preview control painted into an image of its size.
struct TPreviewFixture {
    TPreviewFixture() : Wnd(new TCustomPictureWnd(nullptr)) {}
    ~TPreviewFixture() { delete Wnd; }
    std::unique_ptr<TImageDC> Paint() {
        auto Img = std::make_unique<TImageDC>(Wnd->Width(), Wnd->Height());
        Wnd->PaintTo(Img->Dc, 0, 0);
        return Img;
    }
    TCustomPictureWnd* Wnd;
};

}  // namespace

// The preview of a drawing: fitted and centred, read-only, texts of any size; grayed in the fixed colour
// with white fills; the module state as it was afterwards, also after a failing paint.
TEST(DrawingPreview, PaintsTheDrawingInTheControl) {
    auto S = std::make_shared<TSketch>();
    S->Add(TRect(0, 0, 200, 100));
    TPreviewFixture F;
    F.Wnd->SetPicture(std::make_shared<TDrawingPreview>(S));
    // Another colour mode around the preview (a print in grey, say) comes back too.
    DrawState().DrawColorMode = 2;
    DrawState().DrawFixedColor = TColor(RGB(1, 2, 3));
    const Integer MinText = GlobalDrawConfig()->MinScreenTextHeigh;
    const TRect Clip = DrawState().ClipBox;

    auto Img = F.Paint();
    ASSERT_EQ(S->Paints, 1);
    EXPECT_TRUE(S->Seen.ReadOnly);
    EXPECT_EQ(S->Seen.MinText, 0);
    EXPECT_EQ(S->Seen.Mode, 2);
    EXPECT_NEAR(S->Seen.Scale, 200.0 / 92 * 1.1, 1e-9);
    int Count = 0;
    const COLORREF Fill = COLORREF(ColorToGray(clRed)) & 0xFFFFFF;
    const TRect Box = Img->BoxOf(Fill, &Count);
    EXPECT_NEAR(Box.Width(), 200 / S->Seen.Scale - 2, 1.5);
    EXPECT_LE(std::abs(Box.Left - (100 - Box.Right)), 1);
    EXPECT_LE(std::abs(Box.Top - (100 - Box.Bottom)), 1);
    EXPECT_EQ(Img->At(0, 0), RGB(0, 0, 0));  // the frame

    F.Wnd->SetGrayed(true);
    Img = F.Paint();
    EXPECT_EQ(S->Seen.Mode, 7);
    const COLORREF Gray = COLORREF(S->Seen.Fixed) & 0xFFFFFF;
    EXPECT_EQ(Gray, COLORREF(RGB(200, 200, 200)));
    EXPECT_EQ(Img->At(Box.Left + 10, Box.Top + 10), RGB(255, 255, 255));  // fills white
    EXPECT_EQ(Img->At(Box.Left - 1, Box.Top + 10), Gray);                // lines grey
    int FillLeft = 0;
    Img->BoxOf(Fill, &FillLeft);
    EXPECT_EQ(FillLeft, 0);

    S->Throw = true;
    EXPECT_THROW(F.Paint(), EInvalidOperation);
    S->Throw = false;
    // After every paint: the mode, fixed colour, text height, read-only flag and clip box as before.
    EXPECT_EQ(DrawState().DrawColorMode, 2);
    EXPECT_EQ(DrawState().DrawFixedColor, TColor(RGB(1, 2, 3)));
    EXPECT_EQ(GlobalDrawConfig()->MinScreenTextHeigh, MinText);
    EXPECT_FALSE(DrawState().ReadOnlyPainting);
    EXPECT_EQ(DrawState().ClipBox, Clip);
    DrawState().DrawColorMode = 1;
    DrawState().DrawFixedColor = 0;
}

// An empty drawing has extents (0, 0, 1, 1): at most 0.11 units a pixel, centred on its origin; a fixed
// scale of 200 % gives two pixels a unit.
TEST(DrawingPreview, SmallDrawingsAndFixedScale) {
    auto Empty = std::make_shared<TSketch>();
    TPreviewFixture F;
    F.Wnd->SetPicture(std::make_shared<TDrawingPreview>(Empty));
    F.Paint();
    EXPECT_NEAR(Empty->Seen.Scale, 0.11, 1e-12);

    auto S = std::make_shared<TSketch>();
    S->Add(TRect(-10, -5, 10, 5));
    F.Wnd->SetPicture(std::make_shared<TDrawingPreview>(S));
    F.Wnd->SetScale(200);
    auto Img = F.Paint();
    EXPECT_NEAR(S->Seen.Scale, 0.5, 1e-12);
    const TRect Box = Img->BoxOf(RGB(255, 0, 0));
    EXPECT_EQ(Box.Width(), 38);  // 20 units less the outline, two pixels each
    EXPECT_EQ(Box.Height(), 18);
    EXPECT_LE(std::abs(Box.Left - (100 - Box.Right)), 1);
}

// LibreOffice Draw reads both exported files: inside the picture, the red box at the top left, the green
// one below it to the right, paper elsewhere.
TEST(SaveAsMetafile, ReadByLibreOffice) {
    QString Office = Tool("soffice");
    if (Office.isEmpty()) Office = Tool("libreoffice");
    if (Office.isEmpty()) SKIP_MISSING() << "LibreOffice is not installed (scripts/setup installs it)";
    TSketch S;
    FillSketch(S);
    const QString Dir = Folder() + QStringLiteral("/office");
    QDir().mkpath(Dir);
    QStringList Files;
    for (const char* Ext : {"emf", "wmf"}) {
        String Name = Dir + QStringLiteral("/drawing-%1.%1").arg(QString::fromLatin1(Ext));
        ASSERT_TRUE(SaveAsMetafile(S, Name, false));
        Files << Name;
    }
    QProcess P;
    P.start(Office, QStringList{QStringLiteral("-env:UserInstallation=file://") + Dir + QStringLiteral("/profile"),
                                QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("png"),
                                QStringLiteral("--outdir"), Dir} + Files);
    ASSERT_TRUE(P.waitForFinished(240000));
    for (const char* Ext : {"emf", "wmf"}) {
        SCOPED_TRACE(Ext);
        QImage Png(Dir + QStringLiteral("/drawing-%1.png").arg(QString::fromLatin1(Ext)));
        ASSERT_FALSE(Png.isNull());
        Png = Png.convertToFormat(QImage::Format_RGB32);
        QRect Box;
        for (int Y = 0; Y < Png.height(); ++Y)
            for (int X = 0; X < Png.width(); ++X)
                if ((Png.pixel(X, Y) & 0xFFFFFF) != 0xFFFFFF) Box |= QRect(X, Y, 1, 1);
        ASSERT_FALSE(Box.isEmpty());
        auto At = [&](double FX, double FY) {
            return Png.pixel(Box.left() + int(FX * Box.width()), Box.top() + int(FY * Box.height()));
        };
        auto Is = [](QRgb C, int R, int G, int B) {
            return std::abs(qRed(C) - R) < 60 && std::abs(qGreen(C) - G) < 60 && std::abs(qBlue(C) - B) < 60;
        };
        EXPECT_TRUE(Is(At(0.33, 0.25), 255, 0, 0));
        EXPECT_TRUE(Is(At(0.66, 0.82), 0, 255, 0));
        EXPECT_TRUE(Is(At(0.08, 0.82), 255, 255, 255));
        EXPECT_TRUE(Is(At(0.85, 0.25), 255, 255, 255));
    }
}
