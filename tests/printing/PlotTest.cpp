// The plot layout's tiling and plot runs: sheets, documents, page ranges across drawings, and a drawing
// plotted at 1:50 on A4 read back from the PDF.
#include "TestSkips.h"
#include "DrawTestSupport.h"
#include "PrintTestSupport.h"
#include "TestSupport.h"
#include "drawing/DrawState.h"
#include "drawing/Seams.h"
#include "platform/system/MessageBox.h"
#include "printing/Plotting.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(PictureLayOut, ScaleOverlapAndTiling) {
    TPictureLayOut L(nullptr);
    EXPECT_EQ(L.Scale, 100);
    EXPECT_EQ(L.StandardScale, 100);
    EXPECT_EQ(L.OuterMarginX, EmptyInt);
    // Fill the page: 2000 x 1000 cm on 1900 x 2770 tenths of a millimetre gives 1:106.
    L.SetMargL(1), L.SetMargR(1), L.SetMargT(1), L.SetMargB(1);
    L.StandardScale = -2;
    L.Extents = TRect(0, 0, 2000, 1000);
    L.Update();
    EXPECT_EQ(L.Scale, 106);
    // The user's scale stays; nothing below 1.
    L.StandardScale = -1;
    L.Scale = 0;
    L.Update();
    EXPECT_EQ(L.Scale, 1);
    L.Scale = -20;
    L.Update();
    EXPECT_EQ(L.Scale, 1);
    L.Scale = 75;
    L.Update();
    EXPECT_EQ(L.Scale, 75);
    // 1:50 on A4 with margins of 2 cm on the PDF printer (no bands): the overlap grows to 100 so that
    // the outer margin reaches its least value.
    L.SetMargL(2), L.SetMargR(2), L.SetMargT(2), L.SetMargB(2);
    L.StandardScale = 50;
    L.Extents = TRect(0, 0, 2500, 1300);
    L.Update();
    EXPECT_EQ(L.Scale, 50);
    EXPECT_EQ(L.EffOverlapX, 100);
    EXPECT_EQ(L.OuterMarginX, 100);
    EXPECT_EQ(L.FirstColumnSpan, 950);
    EXPECT_EQ(L.ColumnSpan, 1000);
    EXPECT_EQ(L.FirstRowSpan, 1385);
    EXPECT_EQ(L.RowSpan, 1435);
    EXPECT_EQ(L.Columns, 3);  // 950, 1950, 2950
    EXPECT_EQ(L.Rows, 1);
    EXPECT_EQ(L.FirstColumnAdvance, 2100);
    EXPECT_EQ(L.ColumnAdvance, 2000);
    EXPECT_EQ(L.SheetWidth, 6100);
    EXPECT_EQ(L.SheetHeight, 2970);  // one row: the sheet itself
    // A drawing narrower than the first column: one column, the sheet itself.
    L.Extents = TRect(0, 0, 949, 100);
    L.Update();
    EXPECT_EQ(L.Columns, 1);
    EXPECT_EQ(L.SheetWidth, 2100);
    L.Extents = TRect(0, 0, 951, 100);
    L.Update();
    EXPECT_EQ(L.Columns, 2);
    // Colour modes are kept within 0..6.
    struct {
        Integer Set, Stored;
    } const Modes[] = {{9, 6}, {-3, 0}, {6, 6}, {0, 0}, {7, 6}, {3, 3}};
    for (const auto& M : Modes) {
        L.SetColorMode(M.Set);
        EXPECT_EQ(L.ColorMode(), M.Stored) << M.Set;
    }
}

TEST(PictureLayOut, OverlapRaisedToTheLeastOuterMargin) {
    TRecordingPrinter Rec;  // 254 dpi: a dot a tenth of a millimetre
    TPrintDeviceScope Scope(&Rec);
    struct TCase {
        int Band;
        Integer Overlap, EffOverlap, Outer;
    } const Cases[] = {{30, 50, 70, 100}, {60, 50, 50, 110}, {50, 50, 50, 100}, {0, 0, 100, 100}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Band);
        Rec.BandL = Rec.BandR = Rec.BandT = Rec.BandB = C.Band;
        TPictureLayOut L(nullptr);
        L.OverlapX = L.OverlapY = C.Overlap;
        L.Update();
        EXPECT_EQ(L.EffOverlapX, C.EffOverlap);
        EXPECT_EQ(L.OuterMarginX, C.Outer);
        EXPECT_EQ(L.EffOverlapY, C.EffOverlap);
        EXPECT_EQ(L.OuterMarginY, C.Outer);
    }
}

// Drawings with a frame of W x H cm (a box on the base layer).
struct TPlotFixture {
    TPlotFixture() {
        Job.SetPictureLayOut(&Layout);
        Job.JobTitle = QStringLiteral("Plot");
        Layout.StandardScale = 50;
    }
    ~TPlotFixture() {
        Job.ClearPictures();
        for (TVectPicture* P : Pictures) delete P;
    }
    TVectPicture* AddDrawing(const char* Name, Integer W, Integer H) {
        auto* P = new TVectPicture();
        P->NameStr = QString::fromUtf8(Name);
        P->Name = P->NameStr;
        P->BaseLayer->AddObject(new TTestShape(0, 0, W, H));
        Pictures.push_back(P);
        Job.AddPicture(P);
        return P;
    }
    TPictureLayOut Layout{nullptr};
    TVectPicturesPlotData Job{nullptr};
    std::vector<TVectPicture*> Pictures;
};

TEST(PlotRun, SheetsCountAcrossDrawingsOneDocumentEach) {
    TRecordingPrinter Rec;
    Rec.Dpi = 50;
    TPrintDeviceScope Scope(&Rec);
    TPlotFixture F;
    F.AddDrawing("Parter", 1500, 1500);  // 2 x 2 sheets at 1:50
    F.AddDrawing("Piętro", 100, 100);    // 1 sheet
    EXPECT_EQ(F.Job.PageCountOf(0), 4);
    EXPECT_EQ(F.Job.PageCountOf(1), 1);
    EXPECT_EQ(F.Job.PageCountOf(-1), 0);
    EXPECT_EQ(F.Job.TotalPageCount(), 5);
    using TSheets = std::vector<std::pair<Integer, Integer>>;
    auto Sheets = [&] {
        TSheets S;
        for (const auto& P : F.Job.PlottedSheets) S.emplace_back(P.Document, P.Page);
        return S;
    };
    // All sheets: 5 sheets in two documents.
    Rec.Log.clear();
    F.Job.PlotWith(TPlotChoice{});
    EXPECT_EQ(Sheets(), (TSheets{{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 5}}));
    EXPECT_EQ(Rec.Log, (std::vector<std::string>{"begin Plot", "page", "page", "page", "end", "begin Plot", "end"}));
    // Pages 5 to 5 skip the first drawing; pages 3 to 5 begin with its third sheet.
    TPlotChoice C;
    C.PlotPages = true;
    C.FirstPage = 5;
    C.LastPage = 5;
    Rec.Log.clear();
    F.Job.PlotWith(C);
    EXPECT_EQ(Sheets(), (TSheets{{0, 5}}));
    EXPECT_EQ(Rec.Log, (std::vector<std::string>{"begin Plot", "end"}));
    C.FirstPage = 3;
    F.Job.PlotWith(C);
    EXPECT_EQ(Sheets(), (TSheets{{0, 3}, {0, 4}, {1, 5}}));
    // Pages 1 to 2: the second drawing is not begun.
    C.FirstPage = 1;
    C.LastPage = 2;
    Rec.Log.clear();
    F.Job.PlotWith(C);
    EXPECT_EQ(Sheets(), (TSheets{{0, 1}, {0, 2}}));
    EXPECT_EQ(Rec.Log, (std::vector<std::string>{"begin Plot", "page", "end"}));
    // Copies: collated or sheet by sheet.
    C.FirstPage = 2;
    C.LastPage = 3;
    C.Copies = 2;
    C.SortCopies = true;
    F.Job.PlotWith(C);
    EXPECT_EQ(Sheets(), (TSheets{{0, 2}, {0, 3}, {0, 2}, {0, 3}}));
    C.SortCopies = false;
    F.Job.PlotWith(C);
    EXPECT_EQ(Sheets(), (TSheets{{0, 2}, {0, 2}, {0, 3}, {0, 3}}));
    // One drawing: the drawing being plotted, its own sheets.
    TPlotChoice One;
    One.OneDrawing = true;
    DrawState().PlottedPicture = F.Pictures[1];
    F.Job.PlotWith(One, 1);
    EXPECT_EQ(Sheets(), (TSheets{{0, 1}}));
    DrawState().PlottedPicture = nullptr;
    // The run leaves the paint offset and the current drawing as they were.
    EXPECT_EQ(DrawState().PrintOffsetX, 0);
    EXPECT_EQ(F.Job.CurrentIndex(), 0);
    EXPECT_FALSE(F.Job.Plotting);
}

TEST(PlotRun, DrawingsBelongToOneJobAndLeaveItWhenFreed) {
    TPlotFixture F;
    TVectPicture* A = F.AddDrawing("Parter", 100, 100);
    TVectPicture* B = F.AddDrawing("Piętro", 100, 100);
    B->ResultPicture = true;
    TVectPicturesPlotData Other(nullptr);
    try {
        Other.AddPicture(A);
        ADD_FAILURE();
    } catch (const EPrinter& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Parter jest już podłączone w innym miejscu."));
    }
    F.Job.AddPicture(A);  // already there: once
    EXPECT_EQ(F.Job.Pictures().size(), 2u);
    String T;
    F.Job.GetPictureText(0, 1, T);
    EXPECT_EQ(T, QStringLiteral("Parter z danymi do obliczeń"));
    F.Job.GetPictureText(1, 1, T);
    EXPECT_EQ(T, QStringLiteral("Piętro z wynikami obliczeń"));
    F.Job.GetPictureText(1, 2, T);
    EXPECT_EQ(T, QStringLiteral("wyniki rysunek: Piętro"));
    F.Job.GetPictureText(0, 2, T);
    EXPECT_EQ(T, QStringLiteral("dane rysunek: Parter"));
    F.Job.GetPictureText(0, 3, T);
    EXPECT_EQ(T, QStringLiteral("Parter"));
    F.Job.GetPictureText(0, 4, T);
    EXPECT_TRUE(T.isEmpty());
    EXPECT_EQ(F.Job.IndexOfPicture(B), 1);
    EXPECT_EQ(F.Job.IndexOfPicture(nullptr), -1);
    // A drawing freed while listed leaves the job (no dangling drawing to plot).
    F.Job.SetCurrentIndex(1);
    F.Pictures.erase(F.Pictures.begin() + 1);
    delete B;
    EXPECT_EQ(F.Job.Pictures(), (std::vector<TVectPicture*>{A}));
    EXPECT_EQ(F.Job.CurrentIndex(), 0);
    // Removed, it may join another job.
    F.Job.RemovePicture(A);
    EXPECT_EQ(A->PlotData, nullptr);
    Other.AddPicture(A);
    EXPECT_EQ(A->PlotData, &Other);
    Other.ClearPictures();
}

TEST(PlotRun, NoDrawingsAndNoPrinters) {
    TRecordingPrinter Rec;
    TPrintDeviceScope Scope(&Rec);
    TMessageBoxTestSink Boxes;
    TPlotFixture F;
    F.Job.Plot();
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_EQ(Boxes.Last().Text, QStringLiteral("Projekt zawiera wyłącznie puste rysunki. Plotowanie nie jest możliwe."));
    Rec.Names.clear();
    Boxes.Clear();
    F.Job.Plot();
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_TRUE(Boxes.Last().Text.startsWith(QStringLiteral("W systemie operacyjnym")));
    EXPECT_TRUE(Rec.Log.empty());
}

TEST(PlotRun, PaintingSeesTheRunAndItsColourMode) {
    TRecordingPrinter Rec;
    Rec.Dpi = 50;
    TPrintDeviceScope Scope(&Rec);
    TPlotFixture F;
    F.AddDrawing("Parter", 100, 100);
    F.Layout.SetColorMode(4);
    bool Seen = false, MeasuredOnPage = true;
    Integer Mode = 0;
    auto Draw = F.Job.OnDrawPicture;
    F.Job.OnDrawPicture = [&](TObject* S, HDC Dc, Integer I) {
        Seen = PlotServices().Plotting();
        Mode = PlotServices().ColorMode();
        MeasuredOnPage = MeasuredOnPage && DrawState().PaintDC == Dc;
        Draw(S, Dc, I);
    };
    F.Job.PlotWith(TPlotChoice{});
    EXPECT_TRUE(Seen);
    EXPECT_EQ(Mode, 4);
    EXPECT_TRUE(MeasuredOnPage);
    EXPECT_EQ(DrawState().PaintDC, nullptr);
    EXPECT_FALSE(PlotServices().Plotting());
    // Texts are measured on no device after a drawing that failed either.
    F.Job.OnDrawPicture = [](TObject*, HDC, Integer) { throw std::runtime_error("drawing failed"); };
    EXPECT_ANY_THROW(F.Job.DrawPicture(reinterpret_cast<HDC>(&Rec)));
    EXPECT_EQ(DrawState().PaintDC, nullptr);
}

// A drawing at 1:50 on A4 (margins 2 cm, the PDF printer) over 2 x 2 sheets, read back at 50 dpi.
TEST(PlotPdf, SheetsClipAndOverlapAtTheirPlaces) {
    TPlotFixture F;
    TVectPicture* P = new TVectPicture();
    P->NameStr = QStringLiteral("Rzut");
    F.Pictures.push_back(P);
    TLayer* Red = P->BaseLayer;
    Red->BrushColor = 0x0000FF;
    Red->PenColor = 0x0000FF;
    TLayer* Blue = P->NewLayer(QStringLiteral("B"));
    Blue->BrushColor = 0xFF0000;
    Blue->PenColor = 0xFF0000;
    Red->AddObject(new TTestShape(-200, 300, 1600, 20));  // across the first two columns, from left of the extents
    Red->AddObject(new TTestShape(200, -100, 20, 1800));  // down across both rows, past the extents
    Blue->AddObject(new TTestShape(910, 700, 20, 20));    // inside the overlap of columns 1 and 2
    F.Job.AddPicture(P);
    // Only the rectangle 0..1500 x 0..1600 is plotted.
    F.Job.OnGetExtents = [](TObject*, Integer, TRect& R, bool) { R = TRect(0, 0, 1500, 1600); };
    TPlotChoice C;
    C.PlotToFile = true;
    C.FileName = QDir(TestTempFolder()).filePath(QStringLiteral("plot.pdf"));
    F.Job.PlotWith(C);
    ASSERT_EQ(F.Layout.Columns, 2);
    ASSERT_EQ(F.Layout.Rows, 2);
    ASSERT_EQ(F.Layout.EffOverlapX, 100);
    bool Missing = false;
    const std::vector<QImage> Pages = PdfPages(C.FileName, 50, &Missing);
    if (Missing) SKIP_MISSING() << "pdftoppm is not installed";
    ASSERT_EQ(Pages.size(), 4u);
    enum TC { White, RedC, BlueC };
    auto ColourAt = [&](int Sheet, double XCm, double YCm) {
        const QImage& I = Pages[size_t(Sheet - 1)];
        const QRgb C = I.pixel(int(std::lround(XCm * 50 / 2.54)), int(std::lround(YCm * 50 / 2.54)));
        if (qRed(C) > 230 && qGreen(C) > 230 && qBlue(C) > 230) return White;
        if (qRed(C) > 200 && qGreen(C) < 60 && qBlue(C) < 60) return RedC;
        if (qBlue(C) > 200 && qGreen(C) < 60 && qRed(C) < 60) return BlueC;
        return TC(-1);
    };
    struct TProbe {
        int Sheet;
        double X, Y;
        TC Colour;
        const char* What;
    };
    // World (x, y) cm shows on sheet 1 at (2 + x / 50, 2 + y / 50) cm; column 2 starts at world x 900
    // (950 less the overlap of 1 cm of paper, 50 cm of drawing), row 2 at world y 1335.
    const TProbe Probes[] = {
        {1, 5.0, 8.2, RedC, "bar on sheet 1"},
        {1, 2.3, 8.2, RedC, "bar from the left margin"},
        {1, 1.0, 8.2, White, "bar left of the extents clipped"},
        {1, 20.8, 8.2, RedC, "bar to the sheet's edge"},
        {1, 5.0, 7.8, White, "above the bar"},
        {1, 5.0, 8.6, White, "below the bar"},
        {1, 6.2, 15.0, RedC, "upright bar"},
        {1, 6.2, 29.5, RedC, "upright bar to the bottom edge"},
        {1, 6.2, 1.0, White, "upright bar above the extents clipped"},
        {1, 20.4, 16.2, BlueC, "marker at the right of sheet 1"},
        {2, 0.4, 16.2, BlueC, "the same marker at the left of sheet 2"},
        {2, 1.2, 16.2, White, "right of the marker on sheet 2"},
        {2, 5.0, 8.2, RedC, "bar continues on sheet 2"},
        {2, 5.0, 7.8, White, "above the bar on sheet 2"},
        {2, 5.0, 8.6, White, "below the bar on sheet 2"},
        {2, 9.8, 8.2, RedC, "bar end on sheet 2"},
        {2, 10.5, 8.2, White, "past the bar's end"},
        {3, 6.2, 1.0, RedC, "upright bar continues on sheet 3"},
        {3, 6.2, 5.0, RedC, "upright bar down to the extents"},
        {3, 6.2, 6.5, White, "upright bar past the extents clipped"},
        {3, 5.5, 3.0, White, "left of the upright bar"},
        {4, 5.0, 3.0, White, "sheet 4 empty"},
        {4, 0.4, 1.0, White, "sheet 4 corner"},
    };
    for (const TProbe& Pr : Probes) EXPECT_EQ(ColourAt(Pr.Sheet, Pr.X, Pr.Y), Pr.Colour) << Pr.What;
    // The bar's edges lie at the same height on both sheets: it continues where it left off.
    for (double Y = 7.7; Y < 8.8; Y += 0.1)
        EXPECT_EQ(ColourAt(1, 19.0, Y), ColourAt(2, 3.0, Y)) << Y;
}

// A drawing built by a program, objects at -2e9 and +2e9 on one row, "fill the page": the plot run's sheet
// origins step across the whole width without wrapping, each one column span after the one before.
TEST(PlotRun, SheetOriginsAcrossExtentsWiderThan32Bits) {
    TRecordingPrinter Rec;
    TPrintDeviceScope Scope(&Rec);
    TPlotFixture F;
    TVectPicture* P = F.AddDrawing("Daleko", 10, 10);
    P->BaseLayer->AddObject(new TTestShape(-2000000000, 0, 10, 10));
    P->BaseLayer->AddObject(new TTestShape(1999999000, 0, 10, 10));
    F.Layout.StandardScale = -2;
    std::vector<Int64> Origins;
    auto Draw = F.Job.OnDrawPicture;
    F.Job.OnDrawPicture = [&](TObject* S, HDC Dc, Integer I) {
        Origins.push_back(-Int64(DrawState().PrintOffsetX));
        Draw(S, Dc, I);
    };
    TMessageBoxTestSink Boxes;
    F.Job.PlotWith(TPlotChoice{});
    ASSERT_EQ(Boxes.Count(), 0);
    const TPictureLayOut& L = F.Layout;
    ASSERT_GT(L.Columns, 100);  // far more than 2^31 centimetres in all
    ASSERT_EQ(Integer(Origins.size()), L.Columns * L.Rows);
    EXPECT_EQ(Origins.front(), -2000000000);
    for (size_t I = 2; I < Origins.size(); ++I) EXPECT_EQ(Origins[I] - Origins[I - 1], L.ColumnSpan) << I;
    EXPECT_LE(Origins.back(), 2000000000);
    EXPECT_GT(Origins.back() + L.ColumnSpan, 1999999000);
}

}  // namespace

// A stray object far from the plan (an imported plan's lost entity): rows x columns pass 32 bits at
// 1:10; a drawing of more sheets than the limit is refused with a message and nothing is plotted.
TEST(PlotRun, AStrayObjectFarAwayIsCountedWholeAndRefusedWithAMessage) {
    TRecordingPrinter Rec;
    Rec.Dpi = 50;
    TPrintDeviceScope Scope(&Rec);
    TPlotFixture F;
    TVectPicture* P = F.AddDrawing("Plan", 1000, 800);
    P->BaseLayer->AddObject(new TTestShape(16700000, 16700000, 10, 10));
    const Int64 Max = TCustomPicturePlotData::MaxSheets;
    for (Integer Scale : {10, 500, 1000}) {
        SCOPED_TRACE(Scale);
        F.Layout.StandardScale = Scale;
        const Int64 N = F.Job.PageCountOf(0);
        EXPECT_EQ(N, Int64(F.Layout.Rows) * F.Layout.Columns);
        EXPECT_GT(N, Max);
        if (Scale == 10) {
            EXPECT_GT(N, Int64(std::numeric_limits<Integer>::max()));
        }
        EXPECT_EQ(F.Job.TotalPageCount(), N);
        TMessageBoxTestSink Boxes;
        Rec.Log.clear();
        for (bool OneDrawing : {false, true}) {
            TPlotChoice C;
            C.OneDrawing = OneDrawing;
            DrawState().PlottedPicture = OneDrawing ? P : nullptr;
            F.Job.PlotWith(C, OneDrawing ? 1 : -1);
        }
        DrawState().PlottedPicture = nullptr;
        ASSERT_EQ(Boxes.Count(), 2);
        EXPECT_TRUE(Boxes.Last().Text.startsWith(QStringLiteral("Rysunek zajmuje %1 arkuszy, więcej niż 10000.").arg(N)))
            << Boxes.Last().Text.toStdString();
        EXPECT_TRUE(F.Job.PlottedSheets.empty());
        EXPECT_TRUE(Rec.Log.empty());
    }
    // The limit itself is plotted.
    TMessageBoxTestSink Boxes;
    EXPECT_TRUE(TCustomPicturePlotData::SheetCountAccepted(Max));
    EXPECT_EQ(Boxes.Count(), 0);
    EXPECT_FALSE(TCustomPicturePlotData::SheetCountAccepted(Max + 1));
    EXPECT_EQ(Boxes.Count(), 1);
}

TEST(PictureLayOut, FillThePageOverExtentsWiderThan32Bits) {
    TPictureLayOut L(nullptr);
    L.SetMargL(1), L.SetMargR(1), L.SetMargT(1), L.SetMargB(1);
    L.StandardScale = -2;
    struct TCase {
        TRect Extents;
        Integer Scale;
    } const Cases[] = {
        {TRect(-2000000000, -10, 2000000000, 10), 1000000},  // the widest scale, no wrap to a negative one
        {TRect(-1000000, 0, 1000000, 10), 105264},           // 2,000,000 cm over 1900: 1052.63 x 100 + 0.5
    };
    for (const TCase& C : Cases) {
        L.Extents = C.Extents;
        L.Update();
        EXPECT_EQ(L.Scale, C.Scale);
        EXPECT_GE(L.Columns, 1);
        EXPECT_GT(L.SheetWidth, 0);
        EXPECT_GT(L.FirstColumnSpan, 0);
    }
}
