// The plot preview on an offscreen window: zoom steps, fitting, the sheet boundaries and labels.
#include "DrawTestSupport.h"
#include "PlotPreviewRig.h"
#include "PreviewSupport.h"
#include "drawing/Layer.h"
#include "drawing/VectPicture.h"
#include "printing/PlotPreview.h"

#include <set>

namespace {

TEST_F(PreviewForm, PlotPreviewZoomStepsAndSheets) {
    auto* P = new TPlotPrev(Form);
    P->SetParent(Form);
    P->SetBounds(0, 0, 400, 300);
    Form->Show();
    Application->ProcessMessages();
    // Without a job: an empty portrait sheet fitted into the box.
    P->LayoutSheetWindow();
    TPlotPrev0* S = P->SheetWindow();
    EXPECT_EQ(S->Height(), Integer(2970 / (2970 / (P->ClientHeight() * 0.97))));
    EXPECT_NEAR(double(S->Width()) / S->Height(), 2100.0 / 2970, 0.01);
    // Zoom steps.
    EXPECT_EQ(P->Scale(), 97);
    P->ZoomIn();
    EXPECT_EQ(P->Scale(), 150);
    P->ZoomIn();
    EXPECT_EQ(P->Scale(), 200);
    P->SetScale(500);
    P->ZoomIn();
    EXPECT_EQ(P->Scale(), 500);
    P->SetScale(150);
    const Integer Wide = S->Height();
    P->ZoomOut();
    EXPECT_EQ(P->Scale(), 97);
    EXPECT_LT(S->Height(), Wide);  // at once, not at the next resize
    P->SetScale(50);
    EXPECT_EQ(P->Scale(), 97);
    P->SetScale(300);
    P->ZoomAll();
    EXPECT_EQ(P->Scale(), 97);
    EXPECT_EQ(S->Height(), Integer(2970 / (2970 / (P->ClientHeight() * 0.97))));
    // A drawing of 3 x 2 sheets: two upright and one level dotted line, six labels.
    TPictureLayOut L(nullptr);
    L.StandardScale = 50;
    TVectPicturesPlotData Job(nullptr);
    Job.SetPictureLayOut(&L);
    auto* Pic = new TVectPicture();
    Pic->BaseLayer->AddObject(new TTestShape(0, 0, 2500, 1500));
    Job.AddPicture(Pic);
    P->SetPlotData(&Job);
    S->Invalidate();
    S->Update();  // lays out, and paints again at the new size
    Application->ProcessMessages();
    S->Update();
    ASSERT_EQ(L.Columns, 3);
    ASSERT_EQ(L.Rows, 2);
    const QImage* Img = GetWindowImage(S->Handle());
    const double A = double(S->ClientWidth()) / L.SheetWidth, B = double(S->ClientHeight()) / L.SheetHeight;
    auto RedIn = [&](int X0, int Y0, int X1, int Y1) {
        int N = 0;
        for (int Y = std::max(0, Y0); Y <= std::min(Img->height() - 1, Y1); ++Y)
            for (int X = std::max(0, X0); X <= std::min(Img->width() - 1, X1); ++X) {
                const QRgb C = Img->pixel(X, Y);
                N += qRed(C) > 200 && qGreen(C) < 80 && qBlue(C) < 80;
            }
        return N;
    };
    for (Integer K = 0; K < 2; ++K) {
        const int X = RoundEven((L.FirstColumnAdvance + K * L.ColumnAdvance) * A);
        EXPECT_GT(RedIn(X, 0, X, S->ClientHeight()), S->ClientHeight() / 4) << "column line " << K;
    }
    const int Y = RoundEven(L.FirstRowAdvance * B);
    EXPECT_GT(RedIn(0, Y, S->ClientWidth(), Y), S->ClientWidth() / 4);
    // A label inside each sheet (red text in the middle of the tile), and the layout's font untouched.
    for (Integer R = 0; R < 2; ++R)
        for (Integer C = 0; C < 3; ++C) {
            const int TX = RoundEven(((C == 0 ? 0 : L.FirstColumnAdvance + (C - 1) * L.ColumnAdvance) + L.ColumnAdvance / 2.0) * A);
            const int TY = RoundEven(((R == 0 ? 0 : L.FirstRowAdvance + (R - 1) * L.RowAdvance) + L.RowAdvance / 2.0) * B);
            EXPECT_GT(RedIn(TX - 15, TY - 15, TX + 15, TY + 15), 5) << R << "," << C;
        }
    EXPECT_EQ(L.Font()->Name(), QStringLiteral("Courier New"));
    P->SetPlotData(nullptr);
    Job.ClearPictures();
    delete Pic;
}

// The program's zoom messages, as the view actions send them to the preview's window.
TEST_F(PreviewForm, PlotPreviewZoomMessages) {
    auto* P = new TPlotPrev(Form);
    P->SetParent(Form);
    P->SetBounds(0, 0, 400, 300);
    Form->Show();
    Application->ProcessMessages();
    SendMessage(P->Handle(), 4083, 0, 0);
    EXPECT_EQ(P->Scale(), 150);
    SendMessage(P->Handle(), 4083, 0, 0);
    EXPECT_EQ(P->Scale(), 200);
    SendMessage(P->Handle(), 4084, 0, 0);
    EXPECT_EQ(P->Scale(), 150);
    P->SetScale(400);
    SendMessage(P->Handle(), 4085, 0, 0);
    EXPECT_EQ(P->Scale(), 97);
}

// The label command of the preview goes to the job's handler with the drawing shown (no label object),
// then to its end handler, and the sheet is painted again; without a handler the command is not offered.
TEST_F(PreviewForm, PlotPreviewLabelCommandReachesTheJob) {
    auto* P = new TPlotPrev(Form);
    P->SetParent(Form);
    P->SetBounds(0, 0, 400, 300);
    Form->Show();
    TPictureLayOut L(nullptr);
    TVectPicturesPlotData Job(nullptr);
    Job.SetPictureLayOut(&L);
    TVectPicture First, Second;
    First.BaseLayer->AddObject(new TTestShape(0, 0, 500, 500));
    Second.BaseLayer->AddObject(new TTestShape(0, 0, 500, 500));
    Job.AddPicture(&First);
    Job.AddPicture(&Second);
    P->SetPlotData(&Job);
    Application->ProcessMessages();
    EXPECT_FALSE(P->HasHandler(ppEditLabels));
    // Without the job's layer handler the layer command is not offered.
    EXPECT_FALSE(P->HasHandler(ppEditLayers));
    P->PlotPrevCommand(ppEditLabels);  // nothing to call

    std::vector<std::string> Calls;
    Job.OnEditLabels = [&](TObject* Sender, TObject* Label, bool& Ok) {
        Calls.push_back(Sender == &Second ? "labels second" : "labels other");
        EXPECT_EQ(Label, nullptr);
        Ok = true;
    };
    Job.OnEditLabelsEnd = [&](TObject* Sender) {
        Calls.push_back("end");
        EXPECT_EQ(Sender, &Job);
    };
    Job.SetCurrentIndex(1);
    int Repaints = 0;
    const auto Repaint = Job.RepaintPreview;
    Job.RepaintPreview = [&] {
        ++Repaints;
        Repaint();
    };
    EXPECT_TRUE(P->HasHandler(ppEditLabels));
    P->PlotPrevCommand(ppEditLabels);
    EXPECT_EQ(Calls, (std::vector<std::string>{"labels second", "end"}));
    EXPECT_GE(Repaints, 1);
    // What the handler answered.
    Job.OnEditLabels = [](TObject*, TObject*, bool&) {};
    EXPECT_FALSE(Job.EditLabels());
    P->SetPlotData(nullptr);
    Job.ClearPictures();
}

// The job's layer command: the handler alone unless it lets the layer editing run for all drawings; then
// the drawing named (else the current one) is edited and its layers go to the others. The end handler
// runs also when the editing fails.
TEST_F(PreviewForm, PlotJobLayerCommandEditsOneDrawingForAll) {
    TVectPicturesPlotData Job(nullptr);
    TVectPicture First, Second, Third;
    First.NewLayer(QStringLiteral("Rury"));
    Second.NewLayer(QStringLiteral("Opisy"));
    for (TVectPicture* P : {&First, &Second, &Third}) Job.AddPicture(P);
    std::vector<std::pair<TVectPicture*, Integer>> Edited;
    SetPlotLayerEditor([&](TVectPicture* P, Integer Mode) -> TObject* {
        Edited.push_back({P, Mode});
        if (P == &Third) throw Exception(QStringLiteral("broken"));
        return P->FindLayer(QStringLiteral("Opisy"));
    });
    int Ends = 0;
    Job.OnEditLayersEnd = [&](TObject*) { ++Ends; };
    bool All = false;
    TLayer* Answer = First.FindLayer(QStringLiteral("Rury"));
    Job.OnEditLayers = [&](TObject* Sender, TObject* Data, TObject*& Result, bool& ApplyToAll, Integer Mode) {
        EXPECT_EQ(Sender, &Job);
        EXPECT_EQ(Mode, 2);
        (void)Data;
        Result = Answer;
        ApplyToAll = All;
    };
    // The handler's answer; nothing edited.
    EXPECT_EQ(Job.EditLayers(nullptr, 2), Answer);
    EXPECT_TRUE(Edited.empty());
    EXPECT_FALSE(Second.FindLayer(QStringLiteral("Rury")));
    // For all: the drawing named is edited, the others take its layers.
    All = true;
    EXPECT_EQ(Job.EditLayers(&Second, 2), Second.FindLayer(QStringLiteral("Opisy")));
    ASSERT_EQ(Edited.size(), 1u);
    EXPECT_EQ(Edited[0].first, &Second);
    EXPECT_TRUE(First.FindLayer(QStringLiteral("Opisy")));
    EXPECT_TRUE(Third.FindLayer(QStringLiteral("Opisy")));
    // None named: the current drawing.
    Job.SetCurrentIndex(2);
    EXPECT_THROW(Job.EditLayers(nullptr, 2), Exception);
    ASSERT_EQ(Edited.size(), 2u);
    EXPECT_EQ(Edited[1].first, &Third);
    EXPECT_EQ(Ends, 3);
    SetPlotLayerEditor(nullptr);
    Job.ClearPictures();
}

// A preview paint lays out only the sheets in view: all of them when the whole tiling fits, a few when
// zoomed in, none for a drawing whose stray object far away makes the tiling absurd (a message instead).
TEST_F(PreviewForm, PlotPreviewLaysOutOnlyTheSheetsInView) {
    auto* P = new TPlotPrev(Form);
    P->SetParent(Form);
    P->SetBounds(0, 0, 400, 300);
    Form->Show();
    Application->ProcessMessages();
    TPictureLayOut L(nullptr);
    TVectPicturesPlotData Job(nullptr);
    Job.SetPictureLayOut(&L);
    TVectPicture Pic;
    Pic.BaseLayer->AddObject(new TTestShape(0, 0, 1500, 1200));
    Job.AddPicture(&Pic);
    P->SetPlotData(&Job);
    TPlotPrev0* S = P->SheetWindow();
    auto Paint = [&] {
        Job.NeedsLayout = true;
        S->Invalidate();
        S->Update();
        Application->ProcessMessages();
        S->Update();
    };
    // 1:10 over some 8 x 5 sheets: every sheet is in view at 97 percent, a part of them at 500.
    L.StandardScale = 10;
    Paint();
    const Integer All = L.Rows * L.Columns;
    ASSERT_GT(All, 20);
    EXPECT_EQ(S->LaidOutSheets(), All);
    P->SetScale(500);
    Paint();
    EXPECT_GT(S->LaidOutSheets(), 0);
    EXPECT_LT(S->LaidOutSheets(), All);
    // The tiles the box shows, one more on each side for the labels standing out of them.
    const double A = double(S->ClientWidth()) / L.SheetWidth, B = double(S->ClientHeight()) / L.SheetHeight;
    const Integer Across = Integer(P->ClientWidth() / (L.ColumnAdvance * A)) + 3;
    const Integer Down = Integer(P->ClientHeight() / (L.RowAdvance * B)) + 3;
    EXPECT_LE(S->LaidOutSheets(), Across * Down);
    P->SetScale(97);
    // A stray object far away.
    Pic.BaseLayer->AddObject(new TTestShape(16700000, 16700000, 10, 10));
    for (Integer Scale : {10, 500, 1000}) {
        SCOPED_TRACE(Scale);
        L.StandardScale = Scale;
        Paint();
        EXPECT_GT(Int64(L.Rows) * L.Columns, TCustomPicturePlotData::MaxSheets);
        EXPECT_EQ(S->LaidOutSheets(), 0);
        // The message stands in the window in red.
        const QImage* Img = GetWindowImage(S->Handle());
        int Red = 0;
        for (int Y = 0; Y < std::min(Img->height(), 60); ++Y)
            for (int X = 0; X < Img->width(); ++X) {
                const QRgb C = Img->pixel(X, Y);
                Red += qRed(C) > 200 && qGreen(C) < 80 && qBlue(C) < 80;
            }
        EXPECT_GT(Red, 30);
    }
    P->SetPlotData(nullptr);
    Job.ClearPictures();
}

// Just below the sheet limit (one object some 2 km from the plan at 1:100), the fitted zoom shows every
// sheet a few pixels wide: they are drawn as outlines, without labels or dotted lines, so the window is
// no red block and the paint lays out no labels; zoomed in far enough the labels come back.
TEST_F(PreviewForm, PlotPreviewNearTheSheetLimitDrawsOutlinesOnly) {
    TPlotPreviewRig R(Form, 400, 300);
    TPictureLayOut& L = R.L;
    R.Pic.BaseLayer->AddObject(new TTestShape(270000, 185000, 10, 10));
    L.StandardScale = 100;
    R.Paint();
    const Int64 Sheets = Int64(L.Rows) * L.Columns;
    ASSERT_GT(Sheets, 5000);
    ASSERT_LE(Sheets, TCustomPicturePlotData::MaxSheets);
    EXPECT_TRUE(R.S->OutlinesOnly());
    EXPECT_EQ(R.S->LaidOutSheets(), 0);
    // Red lines, but far from a red block: the sheets' area is mostly white.
    const QImage* Img = GetWindowImage(R.S->Handle());
    ASSERT_TRUE(Img);
    int Red = 0, All = 0;
    for (int Y = 0; Y < Img->height(); ++Y)
        for (int X = 0; X < Img->width(); ++X) {
            const QRgb C = Img->pixel(X, Y);
            ++All;
            Red += qRed(C) > 200 && qGreen(C) < 80 && qBlue(C) < 80;
        }
    EXPECT_GT(Red, 100);
    EXPECT_LT(Red, All / 4) << Red << " of " << All;
    // The same drawing at 1:2000: a few sheets, each with its label.
    L.StandardScale = 2000;
    R.Paint();
    EXPECT_FALSE(R.S->OutlinesOnly());
    EXPECT_EQ(R.S->LaidOutSheets(), L.Rows * L.Columns);
}


// Sheets too small for their labels drawn as outlines: the lines between two columns (rows) are drawn
// only where a sheet is at least 8 pixels wide (high), so a tiling long in one direction shows its sheets
// parted along the other; no labels either way. Drawings long across and long down, on upright and lying
// sheets, give every mix of the two directions.
TEST_F(PreviewForm, PlotPreviewPartsOutlinedSheetsOnlyAlongTheDirectionWideEnough) {
    std::set<std::pair<bool, bool>> Found;
    for (Integer Orientation : {1, 2})
        for (bool Across : {true, false})
            for (Integer Far = 20000; Far <= 400000; Far = Far * 3 / 2) {
                SCOPED_TRACE(testing::Message() << "orientation " << Orientation << (Across ? ", across " : ", down ") << Far);
                TPlotPrev* Made = nullptr;
                [&] {
                    TPlotPreviewRig R(Form, 400, 300);
                    Made = R.P;
                    TPictureLayOut& L = R.L;
                    L.Orientation = Orientation;
                    R.Pic.BaseLayer->AddObject(Across ? new TTestShape(Far, 0, 10, 10) : new TTestShape(0, Far, 10, 10));
                    L.StandardScale = 100;
                    R.Paint();
                    if (!R.S->OutlinesOnly() || Int64(L.Rows) * L.Columns > TCustomPicturePlotData::MaxSheets) return;
                    EXPECT_EQ(R.S->LaidOutSheets(), 0);
                    const double A = double(R.S->ClientWidth()) / L.SheetWidth, B = double(R.S->ClientHeight()) / L.SheetHeight;
                    const bool Columns = L.ColumnAdvance * A >= 8, Rows = L.RowAdvance * B >= 8;
                    Found.insert({Columns, Rows});
                    const QImage* Img = GetWindowImage(R.S->Handle());
                    ASSERT_TRUE(Img);
                    auto Red = [&](int X, int Y) {
                        if (X < 0 || Y < 0 || X >= Img->width() || Y >= Img->height()) return false;
                        const QRgb C = Img->pixel(X, Y);
                        return qRed(C) > 200 && qGreen(C) < 80 && qBlue(C) < 80;
                    };
                    const int W = std::min(Img->width(), RoundEven(L.SheetWidth * A)),
                              H = std::min(Img->height(), RoundEven(L.SheetHeight * B));
                    // The first inner line of each kind, away from the outline: solid where drawn, and
                    // crossed only by the lines of the other kind where not.
                    if (L.Columns > 2) {
                        const int X = RoundEven((L.FirstColumnAdvance + double(L.ColumnAdvance)) * A);
                        int N = 0;
                        for (int Y = 1; Y < H - 1; ++Y) N += Red(X, Y);
                        if (Columns) EXPECT_GT(N, (H - 2) * 9 / 10) << "column line at " << X;
                        else EXPECT_LE(N, L.Rows + 1) << "column line at " << X;
                    }
                    if (L.Rows > 2) {
                        const int Y = RoundEven((L.FirstRowAdvance + double(L.RowAdvance)) * B);
                        int N = 0;
                        for (int X = 1; X < W - 1; ++X) N += Red(X, Y);
                        if (Rows) EXPECT_GT(N, (W - 2) * 9 / 10) << "row line at " << Y;
                        else EXPECT_LE(N, L.Columns + 1) << "row line at " << Y;
                    }
                }();
                FreeObject(Made);
            }
    EXPECT_TRUE(Found.count({true, true}));
    EXPECT_TRUE(Found.count({true, false}));
    EXPECT_TRUE(Found.count({false, true}));
}

}  // namespace
