// The drawing window: the zoom table and its limits, views moved into the drawing space, the previous
// view, the extents, the wheel, the mapping in pixels (grid and objects at a zoom), and XOR feedback drawn
// on the window's device context outside painting.
#include "editor/window/DrawWnd.h"

#include "drawing/DrawState.h"
#include "drawing/DrawWndScroller.h"
#include "drawing/GraphObject.h"
#include "drawing/Layer.h"
#include "drawing/DimObject.h"
#include "drawing/EllipseObjects.h"
#include "drawing/KotaObjects.h"
#include "drawing/LabelObjects.h"
#include "drawing/LineObjects.h"
#include "drawing/PolyObjects.h"
#include "drawing/RectObjects.h"
#include "drawing/TextObjects.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "editor/window/Rulers.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Colors.h"
#include "platform/windows/TestServices.h"
#include "platform/windows/WinApi.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {
// Both colours carry no alpha, so they only match pixels masked with 0xFFFFFF, as the reading
// helpers here do.
constexpr QRgb White = 0xFFFFFF, Black = 0x000000;

// Holds one live 400 by 300 drawing window on a larger form, with an empty picture attached. Views
// are chosen against that client size: a rectangle 800 by 600 gives a scale of 2 world units per
// pixel. Tests read back real pixels, so the form has to be shown and its messages handled before
// anything is compared.
class DrawWndTest : public testing::Test {
protected:
    // Global state is reset first, because the configuration is shared by the whole process and an
    // earlier test may have changed it. The picture is attached only after the form has been
    // shown.
    void SetUp() override {
        ResetTestServices();
        Application->ResetTerminated();
        Config = GlobalDrawConfig();
        ASSERT_NE(Config, nullptr);
        Config->SetDefaults();
        Config->SelMode = smSelect;
        Config->ZoomAnchorX = Config->ZoomAnchorY = EmptyInt;
        Form = new TForm(Application, TCustomForm::TCreateNew{});
        // C++ has no automatic call after construction as Delphi has, so it is made by hand.
        Form->AfterConstruction();
        Form->SetBounds(0, 0, 1100, 900);
        W = new TDrawWnd(Form);
        W->SetParent(Form);
        // Without scroll bars of its own the client area is the full width and height given to
        // SetBounds, which the pixel and scale numbers rely on.
        W->SetScrollBars(ssNone);
        W->SetColor(clWhite);
        W->SetBounds(0, 0, 400, 300);
        // Tests compare this count before and after an action to tell XOR drawing on the device
        // context from real painting.
        W->OnPaint = [this](TObject*, TCanvas*, const PAINTSTRUCT&) { ++Paints; };
        Form->Show();
        Application->ProcessMessages();
        Pic = new TVectPicture();
        W->SetPicture(Pic);
        Application->ProcessMessages();
    }
    // The form goes first and takes the window it owns with it, so the window detaches from a
    // picture that still exists. The picture belongs to the test and is deleted after that. The
    // configuration is put back because it outlives the test.
    void TearDown() override {
        FreeObject(Form);
        Application->ProcessMessages();
        delete Pic;
        Config->SetDefaults();
        ResetTestServices();
    }
    // The window's image starts at the window's outer corner, while the argument counts from the
    // client corner. Going through screen coordinates and subtracting the window rectangle's
    // origin accounts for any border. The mask drops alpha.
    QRgb Pixel(TPoint Client) const {
        TPoint P = Client;
        ClientToScreen(W->Handle(), &P);
        TRect R;
        GetWindowRect(W->Handle(), &R);
        return GetWindowImage(W->Handle())->pixel(P.X - R.Left, P.Y - R.Top) & 0xFFFFFF;
    }
    // The point goes through the current mapping, so the same world point can be checked before
    // and after a scroll or zoom.
    QRgb WorldPixel(Integer X, Integer Y) const { return Pixel(W->WorldToClient(TPoint{X, Y})); }
    // Each of several views, scrolled by lines, pages and the thumb both ways: after each scroll the window
    // shows what a repaint of all of it shows.
    struct TStep {
        UINT Msg;
        WPARAM Code;
    };
    // The default views match the client's proportions and give scales of 1200 / 400 = 3, 800 /
    // 400 = 2 and 1000 / 400 = 2.5. The steps add up: each one starts where the one before it left
    // the window. In a thumb step the low word is the scroll code and the high word the position,
    // here 37.
    void ScrolledShowsWhatARepaintShows(
        const std::vector<TRect>& Views = {TRect{0, 0, 1200, 900}, TRect{300, 200, 1100, 800}, TRect{100, 50, 1100, 800}},
        const std::vector<TStep>& Steps = {{WM_VSCROLL, SB_LINEDOWN}, {WM_HSCROLL, SB_LINERIGHT}, {WM_VSCROLL, SB_PAGEDOWN},
                                           {WM_HSCROLL, SB_PAGERIGHT}, {WM_VSCROLL, SB_LINEUP}, {WM_HSCROLL, SB_LINELEFT},
                                           {WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 37)}, {WM_VSCROLL, SB_PAGEUP},
                                           {WM_HSCROLL, SB_PAGELEFT}}) {
        for (const TRect& View : Views) {
            W->ZoomToRect(View.Left, View.Top, View.Right, View.Bottom);
            // The first scroll must start from a full painting, or leftovers of the previous view
            // would be counted against it.
            W->Repaint();
            Application->ProcessMessages();
            for (const TStep& St : Steps) {
                const TRect Before = W->GetViewRect();
                SendMessage(W->Handle(), St.Msg, St.Code, 0);
                Application->ProcessMessages();
                const TRect After = W->GetViewRect();
                SCOPED_TRACE("view " + std::to_string(View.Right) + ", scroll " + std::to_string(St.Msg) + "/" +
                             std::to_string(LOWORD(St.Code)) + " from " + std::to_string(Before.Left) + "," +
                             std::to_string(Before.Top) + " to " + std::to_string(After.Left) + "," + std::to_string(After.Top));
                // This has to be taken before the Repaint below, which overwrites what the scroll
                // left on the screen. That Repaint also gives the next step a fresh start, so a
                // difference is reported at the scroll that caused it.
                const QImage Scrolled = Client();
                W->Repaint();
                Application->ProcessMessages();
                const QImage Whole = Client();
                int Differ = 0, FX = -1, FY = -1;
                for (int Y = 0; Y < Whole.height(); ++Y)
                    for (int X = 0; X < Whole.width(); ++X)
                        if ((Scrolled.pixel(X, Y) & 0xFFFFFF) != (Whole.pixel(X, Y) & 0xFFFFFF)) {
                            // Keeps only the first differing pixel, in row order, for the message;
                            // Differ is still 0 at that moment.
                            if (!Differ) FX = X, FY = Y;
                            ++Differ;
                        }
                EXPECT_EQ(Differ, 0) << "first at " << FX << "," << FY;
            }
        }

    }
    // Cuts the client area out of the window's image with the same offset as Pixel. The result is
    // a copy, so later drawing does not change it and two of them can be compared.
    QImage Client() const {
        TPoint P{0, 0};
        ClientToScreen(W->Handle(), &P);
        TRect R;
        GetWindowRect(W->Handle(), &R);
        return GetWindowImage(W->Handle())->copy(P.X - R.Left, P.Y - R.Top, W->ClientWidth(), W->ClientHeight());
    }
    // Scale is world units per pixel, so the zoom in per cent is its inverse: a scale of 0.8 is
    // 125 %, a scale of 2 is 50 %.
    double Zoom() const { return 100.0 / W->Scale(); }
    // Views found again by zooming agree to the rounding of the mapping.
    static void ExpectView(const TRect& A, const TRect& B) {
        EXPECT_NEAR(A.Left, B.Left, 2);
        EXPECT_NEAR(A.Top, B.Top, 2);
        EXPECT_NEAR(A.Right, B.Right, 2);
        EXPECT_NEAR(A.Bottom, B.Bottom, 2);
    }
    // Only exact matches count; a blended pixel close to the colour is left out.
    int CountPixels(QRgb C) const {
        const QImage Img = Client();
        int N = 0;
        for (int Y = 0; Y < Img.height(); ++Y)
            for (int X = 0; X < Img.width(); ++X) N += (Img.pixel(X, Y) & 0xFFFFFF) == C;
        return N;
    }
    // The line goes into the picture's base layer, and the tests never delete it themselves. The
    // pointer is returned for those that change the line afterwards.
    TLineObject* AddLine(Integer X1, Integer Y1, Integer X2, Integer Y2) {
        auto* L = new TLineObject(X1, Y1, X2, Y2);
        Pic->BaseLayer->AddObject(L);
        return L;
    }
    // Sends one wheel message with the pointer at LastMouse, which is in world coordinates;
    // WM_MOUSEWHEEL wants screen coordinates, hence the two conversions. Set LastMouse first where
    // the place matters. The delta travels as a signed 16-bit value in the high word, so -120 is
    // sent as 0xFF88.
    void Wheel(int Delta, bool Ctrl) {
        TPoint P = W->WorldToClient(W->LastMouse);
        ClientToScreen(W->Handle(), &P);
        SendMessage(W->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(Ctrl ? UINT(MK_CONTROL) : 0u, WORD(short(Delta))),
                    MAKELPARAM(P.X, P.Y));
        Application->ProcessMessages();
    }

    TGlobalDrawConfig* Config = nullptr;
    TForm* Form = nullptr;
    TDrawWnd* W = nullptr;
    TVectPicture* Pic = nullptr;
    int Paints = 0;
};
}  // namespace

// NextIn and NextOut take a scale but return a zoom in per cent, so each case is turned round with
// 100 / Zoom: 125 % goes in as 0.8 and must give 150 and 100.
TEST(DrawZoomTable, StepsGoToTheNextEntryMoreThanOnePerCentAway) {
    struct Case {
        double Zoom;
        double In, Out;
    };
    // An expected 0 means the table has no further entry: none above 800, none below 1. From 808
    // the entry 800 is within 1 %, so the step out goes on to 700; from 809 it is just past 1 %
    // and 800 is taken. From 790 the step in to 800 is about 1.27 %, so it counts.
    const Case Cases[] = {
        {100, 125, 75}, {99.5, 125, 75},  // 100 is not more than 1 % above 99.5
        {125, 150, 100}, {800, 0, 700},   {1, 1.5, 0}, {0.5, 1, 0}, {790, 800, 700}, {808, 0, 700}, {809, 0, 800},
    };
    for (const Case& C : Cases) {
        EXPECT_DOUBLE_EQ(DrawZoom::NextIn(100 / C.Zoom), C.In) << C.Zoom;
        EXPECT_DOUBLE_EQ(DrawZoom::NextOut(100 / C.Zoom), C.Out) << C.Zoom;
    }
}

TEST(DrawZoomTable, ScaleLimits) {
    struct Case {
        double Value;
        Integer XLimit, YLimit, W, H, MaxZoom;
        double Expect;
    };
    // The lower limit is 100 / MaxZoom: 100 / 200 = 0.5. The upper limit is the smaller of XLimit
    // / W and YLimit / H: 32000 / 1000 = 32 against 32000 / 800 = 40 gives 32, and 1600 / 800 = 2
    // wins in the case after it.
    const Case Cases[] = {
        {0.1, 32000, 32000, 400, 300, 200, 0.5},   // the smallest scale
        {0.5, 32000, 32000, 400, 300, 200, 0.5},   // at it
        {100, 32000, 32000, 1000, 800, 200, 32},   // the space no smaller than the window
        {100, 32000, 1600, 1000, 800, 200, 2},     // the tighter axis wins
        {0.2, 40000, 40000, 100, 100, 200, 1.0},   // a space past 32767 keeps 1 cm per pixel
        {0.1, 32000, 32000, 400, 300, 1000, 0.1},  // MaxZoom moves the limit
    };
    for (const Case& C : Cases)
        EXPECT_DOUBLE_EQ(DrawZoom::Clamp(C.Value, C.XLimit, C.YLimit, C.W, C.H, C.MaxZoom), C.Expect) << C.Value;
}

TEST(DrawZoomTable, ExtentsWidenByOnePerCentThenToTheClientsProportions) {
    struct Case {
        TRect Box;
        Integer W, H;
        TRect Expect;
    };
    // The first case in full: the width grows by 10 on the left and 1 % of 1010, rounded to 10, on
    // the right, giving -10 to 1010. The height becomes -5 to 505, which is 510 against a width of
    // 1020. The missing 510 is split evenly, 255 above and 255 below, so the result runs from -260
    // to 760.
    const Case Cases[] = {
        // 1 % of 1000 and of the widened 1010 on the right; the height grows to the square window.
        {TRect{0, 0, 1000, 500}, 400, 400, TRect{-10, -260, 1010, 760}},
        {TRect{0, 0, 500, 1000}, 400, 400, TRect{-260, -10, 760, 1010}},
        {TRect{0, 0, 1000, 1000}, 400, 400, TRect{-10, -10, 1010, 1010}},
        // A point: the margin rounds to nothing and the empty extent becomes 2.
        {TRect{100, 100, 100, 100}, 400, 400, TRect{100, 100, 102, 102}},
    };
    for (const Case& C : Cases) {
        const TRect R = DrawZoom::FitExtents(C.Box, C.W, C.H);
        EXPECT_EQ(R.Left, C.Expect.Left);
        EXPECT_EQ(R.Top, C.Expect.Top);
        EXPECT_EQ(R.Right, C.Expect.Right);
        EXPECT_EQ(R.Bottom, C.Expect.Bottom);
    }
}

TEST(DrawZoomTable, SpansMoveBackIntoTheDrawingSpace) {
    struct Case {
        Integer Lo, Hi, Limit, ExpLo, ExpHi;
    };
    // A span is shifted, not cut, so its length stays: -500 to 500 moves up by 500, and 31500 to
    // 32600 moves down by 600 to end at 32000. Spans already inside, or touching the limit, do not
    // move.
    const Case Cases[] = {{-500, 500, 32000, 0, 1000}, {31500, 32600, 32000, 30900, 32000},
                          {0, 100, 32000, 0, 100},     {31900, 32000, 32000, 31900, 32000}};
    for (const Case& C : Cases) {
        // IntoSpace changes its first two arguments in place, so it works on copies.
        Integer Lo = C.Lo, Hi = C.Hi;
        DrawZoom::IntoSpace(Lo, Hi, C.Limit);
        EXPECT_EQ(Lo, C.ExpLo);
        EXPECT_EQ(Hi, C.ExpHi);
    }
}

TEST_F(DrawWndTest, SetScaleKeepsItsLimits) {
    W->SetScale(0.1);
    EXPECT_DOUBLE_EQ(W->Scale(), 0.5);
    W->SetPicture(nullptr);
    W->SetBounds(0, 0, 1000, 800);
    Application->ProcessMessages();
    // The expected 32 below is worked out from this width, so a window of another size must stop
    // the test here. The height allows 32000 / 800 = 40 and does not decide.
    ASSERT_EQ(W->ClientWidth(), 1000);
    W->SetScale(100);
    EXPECT_DOUBLE_EQ(W->Scale(), 32);  // 32000 / 1000
}

TEST_F(DrawWndTest, ZoomInAndOutWalkTheTable) {
    W->SetScale(1);
    W->ZoomIn();
    EXPECT_NEAR(Zoom(), 125, 0.5);
    W->SetScale(1);
    W->ZoomOut();
    EXPECT_NEAR(Zoom(), 75, 0.5);
    // From 99.5 % the entry 100 is too near to count as a step, so zooming in passes it and lands
    // on 125.
    W->SetScale(100 / 99.5);
    W->ZoomIn();
    EXPECT_NEAR(Zoom(), 125, 0.5);
    // SetScale limits what it is given: with the default settings a scale of 0.1 ends at 0.5 in
    // the test above, and 100 / 800 = 0.125 lies below that limit too. The window's limit is
    // therefore what ZoomIn meets here, and the scale must not move.
    W->SetScale(100.0 / 800);
    const double At800 = W->Scale();
    W->ZoomIn();
    EXPECT_DOUBLE_EQ(W->Scale(), At800);
}

// ZoomPrevious exchanges the current view with the stored one. SetScale stores Second on leaving
// it, the first call shows Second and stores Third, and the next call comes back to Third.
TEST_F(DrawWndTest, ZoomPreviousTwiceReturnsToTheFirstView) {
    ASSERT_TRUE(W->ZoomToRect(-1000, -1000, 3000, 2000));
    ASSERT_TRUE(W->ZoomToRect(0, 0, 400, 300));
    const TRect Second = W->GetViewRect();
    EXPECT_FALSE(W->ZoomPrevious());  // no previous view was stored by plain ZoomToRect
    W->SetScale(W->Scale() * 2);      // SetScale stores the view it leaves
    const TRect Third = W->GetViewRect();
    ASSERT_TRUE(W->ZoomPrevious());
    ExpectView(W->GetViewRect(), Second);
    ASSERT_TRUE(W->ZoomPrevious());
    ExpectView(W->GetViewRect(), Third);
}

TEST_F(DrawWndTest, RectanglesPastTheSpaceAreMovedBack) {
    struct Case {
        TRect R;
        Integer ExpLeft, ExpTop;
    };
    // World coordinates run from -16000 to 16000 on both axes, and a rectangle outside is shifted
    // without changing its size. In the last case the right edge 16300 is 300 too far, so the left
    // goes from 15500 to 15200; the bottom 16100 is 100 too far, so the top goes to 15400.
    const Case Cases[] = {
        {TRect{-16500, -16200, -15700, -15600}, -16000, -16000},  // past -16000 on both axes
        {TRect{-16000, -16000, -15200, -15400}, -16000, -16000},  // exactly at the edge
        {TRect{15500, 15500, 16300, 16100}, 15200, 15400},        // past +16000: moved left and up
    };
    for (const Case& C : Cases) {
        // Going to another view first matters, because the first two cases end at the same place
        // and the second would otherwise start where it has to arrive.
        W->ZoomToRect(0, 0, 100, 100);
        W->ZoomToRect(C.R.Left, C.R.Top, C.R.Right, C.R.Bottom);
        EXPECT_DOUBLE_EQ(W->Scale(), 2);
        const TRect V = W->GetViewRect();
        EXPECT_NEAR(V.Left, C.ExpLeft, 2) << C.R.Left;
        EXPECT_NEAR(V.Top, C.ExpTop, 2) << C.R.Top;
    }
}

TEST_F(DrawWndTest, ZoomExtentsShowsTheObjectsAndRemembersTheView) {
    AddLine(0, 0, 1000, 500);
    W->SetScale(1);
    const TRect Before = W->GetViewRect();
    W->ZoomExtents();
    const TRect V = W->GetViewRect();
    const TRect Fit = DrawZoom::FitExtents(Pic->GetExtents(false), W->ClientWidth(), W->ClientHeight());
    // FitExtents already returns the client's proportions, so the two ratios differ only by
    // rounding; the larger one makes sure both axes fit. For a bare box of 1000 by 500 the fitted
    // box is 1020 by 765, and both ratios are 2.55.
    EXPECT_DOUBLE_EQ(W->Scale(), std::max(double(Fit.Right - Fit.Left) / W->ClientWidth(),
                                          double(Fit.Bottom - Fit.Top) / W->ClientHeight()));
    EXPECT_NEAR(V.Left, Fit.Left, 3);
    EXPECT_NEAR(V.Top, Fit.Top, 3);
    EXPECT_EQ(W->PrevView(), Before);
}

TEST_F(DrawWndTest, ZoomThatKeepsThePositionRepaints) {
    // At the top left corner a zoom out to the whole space keeps the position 0, 0.
    AddLine(-15905, -15845, -15705, -15845);
    // This gives a scale of 1 with the space's corner at client 0, 0, so the line runs from client
    // x 95 to 295 at y 155, and the pixel at 205, 155 lies on it.
    W->ZoomToRect(-16000, -16000, -15600, -15700);
    W->Repaint();
    ASSERT_EQ(W->DrawScroller()->XPos, 0);
    ASSERT_EQ(Pixel(TPoint{205, 155}), Black);
    const int Was = Paints;
    // The result is false with the position staying at 0, 0, although the scale goes from 1 to 80.
    // A caller therefore cannot take false to mean that the window looks the same.
    EXPECT_FALSE(W->ZoomToRect(-16000, -16000, 16000, 16000));
    // Only messages are handled here, with no Repaint, so the painting has to come from the zoom's
    // own invalidation. A scroll would not cause one, since the position did not change.
    Application->ProcessMessages();
    EXPECT_GT(Paints, Was);
    // Showing the full height would need 32000 / 300, about 107, but the space may not become
    // narrower than the window, which stops the scale at 80.
    EXPECT_DOUBLE_EQ(W->Scale(), 32000.0 / 400);  // the wider axis fits
    // The line is now 2.5 pixels long at the corner; where it was drawn is background again.
    EXPECT_EQ(Pixel(TPoint{205, 155}), White);
    EXPECT_NEAR(CountPixels(Black), 3, 1);
}

// The wheel zooms when the option and Ctrl are both off or both on, and scrolls when just one of
// them is on. One notch forward multiplies the scale by 0.8 and one back by 1.2, so a notch each
// way does not return to the start: 0.8 * 1.2 = 0.96.
TEST_F(DrawWndTest, WheelZoomsOrScrollsByCtrlAndTheOption) {
    struct Case {
        bool WheelScroll, Ctrl;
        int Delta;
        double Factor;  // 0: scrolls
    };
    const Case Cases[] = {
        {false, false, 120, 0.8}, {false, false, -120, 1.2}, {false, true, 120, 0},
        {true, false, 120, 0},    {true, true, 120, 0.8},    {true, true, -120, 1.2},
    };
    for (const Case& C : Cases) {
        Config->MouseWheelScroll = C.WheelScroll;
        // The scale is 10 and the world origin falls on client 200, 150, the middle of the window.
        // The pointer is put on the origin, so a zoom that holds the point under it leaves the
        // origin at x 200.
        W->ZoomToRect(-2000, -1500, 2000, 1500);
        W->LastMouse = TPoint{0, 0};
        const double S = W->Scale();
        const Integer Y = W->DrawScroller()->YPos;
        Wheel(C.Delta, C.Ctrl);
        if (C.Factor == 0) {
            EXPECT_DOUBLE_EQ(W->Scale(), S);
            // A notch forward moves the view up by three lines and leaves the scale alone.
            EXPECT_EQ(W->DrawScroller()->YPos, Y - 3 * W->DrawScroller()->YLine) << C.WheelScroll << C.Ctrl;
        } else {
            EXPECT_NEAR(W->Scale(), S * C.Factor, S * 0.01) << C.WheelScroll << C.Ctrl << C.Delta;
            // Zooming keeps the point under the mouse.
            EXPECT_NEAR(W->WorldToClient(TPoint{0, 0}).X, 200, 2);
        }
    }
}

TEST_F(DrawWndTest, PositionEventsTellTheirAxis) {
    // The view lies well inside the space, so neither scroll below is stopped by an edge. The
    // handlers are set after this zoom, so its own position changes are not counted.
    W->ZoomToRect(-2000, -1500, 2000, 1500);
    int H = 0, V = 0;
    W->OnHPosChange = [&](TObject*, Integer) { ++H; };
    W->OnVPosChange = [&](TObject*, Integer) { ++V; };
    W->DrawScroller()->ScrollBy(10, 0);
    EXPECT_EQ(H, 1);
    EXPECT_EQ(V, 0);
    W->DrawScroller()->ScrollBy(0, -10);
    EXPECT_EQ(H, 1);
    EXPECT_EQ(V, 1);
}

TEST_F(DrawWndTest, GridDotsFromTheOriginAboveFivePixels) {
    W->ZoomToRect(0, 0, 400, 300);
    // Dots are counted from this point in steps of 10, so they fall on x 3, 13, 23 and y 4, 14,
    // 24. World 10, 10 would hold a dot if the origin were ignored, and 18, 14 lies halfway
    // between two.
    Pic->SetZeroPos(3, 4);
    W->Repaint();
    const QRgb Grid = ColorRefToQRgb(COLORREF(ColorToRGB(Config->GridColor))) & 0xFFFFFF;
    EXPECT_EQ(WorldPixel(13, 14), Grid);
    EXPECT_EQ(WorldPixel(103, 54), Grid);
    EXPECT_EQ(WorldPixel(10, 10), White);
    EXPECT_EQ(WorldPixel(18, 14), White);
    // At a scale of 1 the window shows 400 by 300 units, which holds 40 columns and 30 rows of
    // dots.
    EXPECT_EQ(CountPixels(Grid), 40 * 30);
    // 10 cm at 2 cm per pixel is 5 pixels: no grid; just below, dots.
    W->ZoomToRect(0, 0, 800, 600);
    ASSERT_DOUBLE_EQ(W->Scale(), 2);
    W->Repaint();
    EXPECT_EQ(CountPixels(Grid), 0);
    // 796 / 400 and 597 / 300 are both 1.99, so the dots are 10 / 1.99, about 5.03 pixels apart
    // and just over the limit. About 80 by 60 of them fit, hence the bound of 4000.
    W->ZoomToRect(0, 0, 796, 597);
    ASSERT_DOUBLE_EQ(W->Scale(), 1.99);
    W->Repaint();
    EXPECT_GT(CountPixels(Grid), 4000);
}

TEST_F(DrawWndTest, ObjectsAtAZoom) {
    AddLine(100, 55, 300, 55);
    for (double S : {1.0, 2.0, 0.5}) {
        // A rectangle of 400 * S by 300 * S has the client's proportions, so the scale comes out
        // as exactly S.
        W->ZoomToRect(0, 0, Integer(400 * S), Integer(300 * S));
        ASSERT_DOUBLE_EQ(W->Scale(), S);
        W->Repaint();
        EXPECT_EQ(W->WorldToClient(TPoint{106, 55}).X, Integer(106 / S)) << S;
        EXPECT_EQ(WorldPixel(106, 55), Black) << S;
        // These two points check that the line did not spread. At a scale of 2 they are still 6
        // pixels below the line and 3 pixels left of its start.
        EXPECT_EQ(WorldPixel(106, 67), White) << S;
        EXPECT_EQ(WorldPixel(94, 55), White) << S;
        // A line 200 cm long is 200 / S pixels, give or take its end.
        EXPECT_NEAR(CountPixels(Black), 200 / S, 1) << S;
    }
}

TEST_F(DrawWndTest, CursorMarksAreXorOutsidePainting) {
    Config->ThreadCursor = true;
    W->ZoomToRect(0, 0, 400, 300);
    W->Repaint();
    const QImage Before = Client();
    const int Was = Paints;
    const QRgb Thread = ColorRefToQRgb(COLORREF(ColorToRGB(Config->ThreadCursorColor))) & 0xFFFFFF;
    ASSERT_TRUE(Application->Active());
    W->MoveCursorMarks(205, 155);
    EXPECT_EQ(W->MarkPos(), (TPoint{205, 155}));
    // At a scale of 1 this is 30 pixels right of the mark and the next is 30 above it: beyond the
    // small cross, so only the long threads can have coloured them.
    EXPECT_EQ(WorldPixel(235, 155), Thread);
    EXPECT_EQ(WorldPixel(205, 125), Thread);
    EXPECT_EQ(WorldPixel(209, 155), Black);  // the small cross of 5 pixels each way
    EXPECT_EQ(WorldPixel(205, 159), Black);
    // The marks are XORed onto the window, so drawing them once more at the old place takes them
    // off without painting what lies under them.
    W->MoveCursorMarks(105, 55);  // the old marks go, the new come
    EXPECT_EQ(WorldPixel(235, 155), White);
    EXPECT_EQ(WorldPixel(135, 55), Thread);
    EXPECT_EQ(Paints, Was);
    W->HideCursorMarks();  // erases at the remembered place
    // Comparing the whole client area catches any leftover of either mark, not just the points
    // probed above.
    EXPECT_EQ(Client(), Before);
    EXPECT_EQ(Paints, Was);
    EXPECT_TRUE(W->MarksHidden());
}

TEST_F(DrawWndTest, RubberBandAndMovingObjectsToggleWithoutRepainting) {
    TLineObject* L = AddLine(100, 100, 300, 100);
    W->ZoomToRect(0, 0, 400, 300);
    W->Repaint();
    const QImage Before = Client();
    const int Was = Paints;

    // Both corners are world points; with the view at 0, 0 and a scale of 1 they are client pixels
    // as well.
    W->DragAnchor = TPoint{50, 50};
    W->LastMouse = TPoint{250, 200};
    W->RubberBandActive = true;
    W->ToggleRubberBand();
    EXPECT_NE(Client(), Before);
    // Nothing may change between the two toggles: XOR restores the picture only if the second call
    // draws exactly the same band.
    W->ToggleRubberBand();
    EXPECT_EQ(Client(), Before);
    W->RubberBandActive = false;

    L->PaintMode = pmMoving;
    Pic->MovingObjects.push_back(L);
    // Despite its name the call just draws the listed objects in XOR, so the first call puts them
    // on the screen and the second takes them off.
    Pic->EraseMovingObjects();  // through the window's XOR device context
    EXPECT_NE(Client(), Before);
    Pic->EraseMovingObjects();
    EXPECT_EQ(Client(), Before);
    EXPECT_EQ(Paints, Was);
    // The list holds plain pointers, so it is emptied and the line returned to normal before the
    // fixture takes the window and picture down.
    Pic->MovingObjects.clear();
    L->PaintMode = pmNormal;
}

// An XOR drawing moved by a scroll and then drawn a second time would cancel itself out. The test
// therefore wants the same pixel value on the line after the scroll as after one painting.
TEST_F(DrawWndTest, ScrollingKeepsTheMovingObjectsOnce) {
    TLineObject* L = AddLine(100, 100, 300, 100);
    W->ZoomToRect(0, 0, 400, 300);
    L->PaintMode = pmMoving;
    Pic->MovingObjects.push_back(L);
    W->Moving = true;
    W->Repaint();  // painting draws them in XOR once
    // The value is sampled rather than written as a constant, because the result of XOR depends on
    // what lies under the line.
    const QRgb On = WorldPixel(200, 100);
    SendMessage(W->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
    Application->ProcessMessages();
    EXPECT_GT(W->DrawScroller()->YPos, 0);
    EXPECT_EQ(WorldPixel(200, 100), On);
    W->Moving = false;
    Pic->MovingObjects.clear();
    L->PaintMode = pmNormal;
}

// The link runs both ways: the window points to its picture, and the picture lists its windows.
// Changing the picture must update both lists, and deleting a picture must clear the window's
// pointer, or the window would go on using freed memory.
TEST_F(DrawWndTest, PictureAndWindowLetGoOfEachOther) {
    EXPECT_EQ(Pic->Windows.size(), 1u);
    auto* Other = new TVectPicture();
    W->SetPicture(Other);
    EXPECT_TRUE(Pic->Windows.empty());
    EXPECT_EQ(Other->Windows.size(), 1u);
    delete Other;  // the window forgets the freed picture
    EXPECT_EQ(W->Picture(), nullptr);
    // Puts the fixture's own picture back, so TearDown finds the usual state.
    W->SetPicture(Pic);
    EXPECT_EQ(W->Picture(), Pic);
}

TEST(QVRulerSteps, MajorStepAtItsBoundaries) {
    struct Case {
        double Scale;
        Integer Major;
    };
    // The ruler's scale is pixels per unit, the inverse of the window's. Each boundary value still
    // belongs to the smaller step: at 0.25 a step of 100 is 25 pixels, while at 0.2499 it changes
    // to 200, about 50 pixels. 5000 is the last step in these cases and stays down to 0.001, where
    // it covers only 5 pixels.
    const Case Cases[] = {{1, 100},    {0.25, 100},  {0.2499, 200}, {0.1, 200},   {0.0999, 500},  {0.05, 500},
                          {0.0499, 1000}, {0.025, 1000}, {0.0249, 2000}, {0.01, 2000}, {0.0099, 5000}, {0.001, 5000}};
    for (const Case& C : Cases) EXPECT_EQ(TQVRuler::MajorStepFor(C.Scale), C.Major) << C.Scale;
}

TEST_F(DrawWndTest, RulersAndBarsFollowTheWindow) {
    auto* HR = new TQVRuler(Form);
    HR->SetParent(Form);
    auto* VR = new TQVRuler(Form);
    VR->SetStyle(rlVertical);
    VR->SetParent(Form);
    auto* VB = new TDrawWndScrollBar(Form);
    VB->SetKind(sbVertical);
    VB->SetParent(Form);
    W->SetHRuler(HR);
    W->SetVRuler(VR);
    W->SetVScrollBar(VB);
    W->ZoomToRect(-1000, -1000, 3000, 2000);
    EXPECT_DOUBLE_EQ(HR->Scale(), 1 / W->UnitsPerPixelX());
    // The ruler counts from the edge of the space while world coordinates count from its middle,
    // so the origin is at 16000 and a view starting at -1000 has the position 15000.
    EXPECT_EQ(HR->ZeroPos(), 16000);
    EXPECT_EQ(HR->Pos(), W->GetViewRect().Left + 16000);
    // Labels are in metres. World y grows downwards, so the vertical ruler turns the sign: -300
    // reads 3 there and -3 on the horizontal one.
    EXPECT_EQ(VR->LabelAt(-300), 3);  // 300 cm above the origin reads 3 upwards
    EXPECT_EQ(HR->LabelAt(-300), -3);
    // The window moves the bar; the bar does not scroll the window back.
    const Integer Y = W->DrawScroller()->YPos;
    W->DrawScroller()->ScrollBy(0, 40);
    // The bar works in its own range of 32000 and rounds, so a bar that answered by scrolling the
    // window could shift this position. An exact match shows that it did not.
    EXPECT_EQ(W->DrawScroller()->YPos, Y + 40);
    const Integer R = W->DrawScroller()->YRange;
    EXPECT_EQ(VB->Position(), RoundCoord(double(Y + 40) / R * 32000));
    // The bar moves the window.
    VB->SetPosition(16000);
    // The same conversion the other way: 16000 of 32000 puts the window halfway along its range.
    EXPECT_EQ(W->DrawScroller()->YPos, RoundCoord(double(R) * 16000 / 32000));
}

TEST_F(DrawWndTest, RulerTicksAndItsXorMark) {
    auto* HR = new TQVRuler(Form);
    HR->SetParent(Form);
    HR->SetBounds(0, 400, 400, 20);
    HR->SetRange(32000);
    Application->ProcessMessages();
    // Takes form coordinates, the same ones as the ruler's bounds, and reads from the form's
    // window image.
    auto FormPixel = [&](int X, int Y) {
        TPoint P{X, Y};
        ClientToScreen(Form->Handle(), &P);
        TRect R;
        GetWindowRect(Form->Handle(), &R);
        return GetWindowImage(Form->Handle())->pixel(P.X - R.Left, P.Y - R.Top) & 0xFFFFFF;
    };
    // The ruler covers rows 400 to 419, and its ticks grow upwards from the last of these. A half
    // tick of 5 pixels fills Base - 4 to Base, so Base - 5 must be clear; a minor one of 3 ends at
    // Base - 2.
    const int Base = 400 + 19;
    EXPECT_EQ(FormPixel(300, Base), Black);
    EXPECT_EQ(FormPixel(300, Base - 6), Black);    // major tick: 8 pixels
    EXPECT_EQ(FormPixel(150, Base - 4), Black);    // half: 5
    EXPECT_NE(FormPixel(150, Base - 5), Black);
    EXPECT_EQ(FormPixel(110, Base - 2), Black);    // minor: 3
    EXPECT_NE(FormPixel(110, Base - 3), Black);
    EXPECT_NE(FormPixel(105, Base - 1), Black);
    // Sampled above the ticks, the tallest of which reaches only row 412, so this is the plain
    // face colour.
    const QRgb Face = FormPixel(250, 405);
    HR->SetMousePos(250);
    // The mark inverts what it covers. The complement also flips the unused top byte, so it is
    // masked before the comparison.
    EXPECT_EQ(FormPixel(250, 405), ~Face & 0xFFFFFF);
    HR->SetMousePos(260);
    EXPECT_EQ(FormPixel(250, 405), Face);
    EXPECT_EQ(FormPixel(260, 405), ~Face & 0xFFFFFF);
    // EmptyInt takes the mark off without drawing a new one.
    HR->SetMousePos(EmptyInt);
    EXPECT_EQ(FormPixel(260, 405), Face);
}

TEST_F(DrawWndTest, ViewOnlyFitsTheDrawingAndShowsNoCrossHair) {
    AddLine(1000, 1000, 3000, 2000);
    // The picture is detached so that the display style and the handler are in place before it is
    // attached again; attaching it is what fits the view and reports the scale.
    W->SetPicture(nullptr);
    W->SetDisplayStyle(ds_ViewOnly);
    double XScale = 0;
    W->OnScaleChange = [&](TObject*, double X, double, Integer, Integer) { XScale = X; };
    W->SetPicture(Pic);
    const TRect Fit = DrawZoom::FitExtents(Pic->GetExtents(false), W->ClientWidth(), W->ClientHeight());
    EXPECT_DOUBLE_EQ(W->Scale(), std::max(double(Fit.Right - Fit.Left) / W->ClientWidth(),
                                          double(Fit.Bottom - Fit.Top) / W->ClientHeight()));
    // The event reports the ratio the mapping really uses, which can differ slightly from Scale.
    // It is therefore compared loosely with Scale and exactly with UnitsPerPixelX.
    EXPECT_NEAR(XScale, W->Scale(), 0.01);
    EXPECT_EQ(XScale, W->UnitsPerPixelX());
    Config->ThreadCursor = true;
    W->Repaint();
    const QImage Before = Client();
    // The cross-hair option is on, so it is the view-only style alone that keeps the marks from
    // being drawn.
    W->MoveCursorMarks(2000, 1500);
    EXPECT_EQ(Client(), Before);
}

TEST_F(DrawWndTest, ConfigurationChangesRepaintTheGrid) {
    auto* Cfg = new TDrawWndConfig(Form);
    // Attaching adds the window to the configuration's list, through which later changes reach it.
    W->SetDrawConfig(Cfg);
    EXPECT_EQ(Cfg->Windows().size(), 1u);
    W->ZoomToRect(0, 0, 400, 300);
    W->Repaint();
    const QRgb Grid = ColorRefToQRgb(COLORREF(ColorToRGB(Config->GridColor))) & 0xFFFFFF;
    EXPECT_EQ(CountPixels(Grid), 40 * 30);
    Cfg->SetGrid(20);
    // No Repaint is called, so SetGrid itself has to invalidate the attached windows. A step of 20
    // leaves 400 / 20 by 300 / 20 dots.
    Application->ProcessMessages();
    EXPECT_EQ(CountPixels(Grid), 20 * 15);
    Cfg->SetShowGrid(false);
    Application->ProcessMessages();
    EXPECT_EQ(CountPixels(Grid), 0);
    FreeObject(Cfg);  // the window goes on with the defaults
    EXPECT_EQ(W->DrawConfig(), nullptr);
    EXPECT_EQ(W->GetGridStep(), 10);
}

TEST_F(DrawWndTest, RulersAndBarsDirectTheWheelAndTheFocus) {
    auto* HR = new TQVRuler(Form);
    HR->SetParent(Form);
    HR->SetBounds(0, 310, 400, 20);
    auto* VB = new TDrawWndScrollBar(Form);
    VB->SetKind(sbVertical);
    VB->SetParent(Form);
    VB->SetBounds(410, 0, 16, 300);
    auto* Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(450, 10, 100, 20);
    W->SetHRuler(HR);
    W->SetVScrollBar(VB);
    // Starts at -1, so an event that never came is not mistaken for a report of hidden, which is
    // 0.
    int Shown = -1;
    HR->OnVisibleChange = [&](TObject*, bool V) { Shown = V; };
    Application->ProcessMessages();
    struct Case {
        TControl* Over;
        Integer Target;
    };
    for (const Case& C : {Case{HR, 1}, Case{VB, 2}}) {
        // The message goes straight to the control, so no real pointer movement is needed. The
        // target is 1 over the horizontal ruler, 2 over the vertical bar and 0 once the pointer
        // has left.
        C.Over->Perform(CM_MOUSEENTER, 0, 0);
        EXPECT_EQ(W->WheelTarget, C.Target);
        C.Over->Perform(CM_MOUSELEAVE, 0, 0);
        EXPECT_EQ(W->WheelTarget, 0);
    }
    // Over the vertical bar the wheel scrolls down the page, whatever the option says.
    VB->Perform(CM_MOUSEENTER, 0, 0);
    const Integer Y = W->DrawScroller()->YPos;
    Wheel(-120, false);
    EXPECT_GT(W->DrawScroller()->YPos, Y);
    VB->Perform(CM_MOUSELEAVE, 0, 0);
    // A click on the ruler gives the window the focus.
    Other->SetFocus();
    Application->ProcessMessages();
    InputClick(Form->Handle(), TPoint{100, 320});
    Application->ProcessMessages();
    EXPECT_EQ(GetFocus(), W->Handle());
    HR->SetVisible(false);
    EXPECT_EQ(Shown, 0);
    HR->SetVisible(true);
    EXPECT_EQ(Shown, 1);
}

namespace {
// A small linear congruential generator that advances the caller's state in place. Unsigned
// arithmetic wraps at 32 bits by definition, so every platform gets the same sequence. The weak
// low bits are shifted out, and the 24 bits left fit an Integer without turning negative.
uint32_t NextRand(uint32_t& S) {
    S = S * 1103515245u + 12345u;
    return S >> 8;
}
}  // namespace

// Scrolling moves what is on the screen and paints only the strip it uncovers: every object cut by the
// strip's edge (dashed and wide pens, hatched and solid fills, curves, radials, texts) must show there the
// pixels a whole repaint gives it. Lines, pages and thumb positions in both directions, at three zooms
// (3, 2 and 2.5 units a pixel), the grid shown.
TEST_F(DrawWndTest, AScrolledWindowShowsWhatAWholeRepaintShows) {
    // The cross-hair follows the pointer after a scroll; a repaint takes it off.
    Config->ThreadCursor = false;
    // A fixed seed builds the same drawing on every run, so a reported pixel can be found again.
    // Adding, removing or reordering a draw changes everything generated after it.
    uint32_t S = 20261216;
    for (int I = 0; I < 160; ++I) {
        const Integer X = Integer(NextRand(S) % 2600), Y = Integer(NextRand(S) % 1800);
        const Integer DX = 20 + Integer(NextRand(S) % 400), DY = 20 + Integer(NextRand(S) % 300);
        TGraphObject* O = nullptr;
        switch (I % 6) {
        case 0: O = new TLineObject(X, Y, X + DX, Y + DY); break;
        case 1: {
            auto* P = new TPolyLineObject(X, Y);
            // Braces evaluate the two draws from left to right. As ordinary function arguments
            // their order would be the compiler's choice, and the drawing would depend on it.
            for (int K = 0; K < 5; ++K) P->Points.push_back(TPoint{Integer(NextRand(S) % 500), Integer(NextRand(S) % 400)});
            O = P;
            break;
        }
        case 2: O = new TRectangleObject(X, Y, X + DX, Y + DY); break;
        case 3: O = new TEllipseObject(X, Y, X + DX, Y + DY); break;
        case 4: O = new TArcObject(X, Y, X + DX, Y + DY); break;
        default: {
            auto* T = new TTextObject(X, Y);
            T->SetTextValue(QStringLiteral("Grzejnik %1").arg(I));
            O = T;
            break;
        }
        }
        Pic->BaseLayer->AddObject(O);
        // Remainder 5 is the text case, which gets no pen or brush settings.
        if (I % 6 != 5) {
            O->SetPenStyle(Integer(NextRand(S) % 5));
            if (NextRand(S) % 4 == 0) O->SetPenWidth(2 + Integer(NextRand(S) % 3));  // wide pens are solid
            // Only kinds 1 to 4 can be filled; a plain line has no area. The draw comes last in
            // the condition, so it is skipped for lines and the sequence does not advance for
            // them.
            if (I % 6 >= 1 && I % 6 <= 4 && NextRand(S) % 2) {
                O->SetFilled(true);
                O->SetBrushStyle(Integer(NextRand(S) % 8));
            }
        }
    }
    ScrolledShowsWhatARepaintShows();
}

// Labels, text labels, marks and dimensions that no paint has measured yet (their areas from sizes never
// measured: a label's box of no width, a mark's shelf of none) are drawn where a scroll exposes only their
// text, as a repaint draws them. Before, a scroll to the left exposed a label's box first and left it out:
// the window's left edge cut it.
TEST_F(DrawWndTest, ObjectsAPaintMeasuresShowWhenAScrollExposesThemFirst) {
    Config->ThreadCursor = false;
    uint32_t S = 20261217;
    for (int I = 0; I < 40; ++I) {
        const Integer X = Integer(NextRand(S) % 2600), Y = Integer(NextRand(S) % 1800);
        auto* Host = new TLineObject(X, Y, X + 60, Y + 20);
        Pic->BaseLayer->AddObject(Host);
        TGraphObject* Hung[] = {new TLabelObject(X + 10, Y + 5, X + 40, Y + 60), new TTextLabelObject(X + 30, Y + 10, X + 70, Y - 50),
                                new TKotaObject(X + 20, Y + 7), new TDimObject(X, Y + 80, X + 90, Y + 80, okDimHorizontal)};
        // Only the text label, at index 1, is given a text; the order of the array matters here.
        Hung[1]->SetTextValue(QStringLiteral("Grzejnik pokojowy %1").arg(I));
        for (TGraphObject* D : Hung) {
            Pic->BaseLayer->AddObject(D);
            // The dimension stands on its own, while the other three hang on the host line.
            if (D->ObjClass != okDimHorizontal) D->SetAttachedTo(Host);
        }
    }
    // From the far corner towards the drawing's start: everything enters from the left or the top edge.
    ScrolledShowsWhatARepaintShows({TRect{1900, 1300, 2700, 1900}},
                                   {{WM_HSCROLL, SB_LINELEFT}, {WM_HSCROLL, SB_LINELEFT}, {WM_HSCROLL, SB_PAGELEFT},
                                    {WM_VSCROLL, SB_LINEUP}, {WM_HSCROLL, SB_LINELEFT}, {WM_VSCROLL, SB_PAGEUP},
                                    {WM_HSCROLL, SB_PAGELEFT}, {WM_HSCROLL, SB_LINELEFT}, {WM_VSCROLL, SB_LINEUP},
                                    {WM_HSCROLL, SB_PAGELEFT}, {WM_HSCROLL, SB_LINELEFT}});
}
