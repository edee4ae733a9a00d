// Window bases: a character-cell window scrolled by lines, pages, the thumb (with the scale of large
// ranges), the wheel and the drag loop, all through synthetic input; only the uncovered rows repainted;
// the font window measuring its cell; the scroller's arithmetic.
#include "objects/windows/WinBases.h"

#include "objects/tools/Checks.h"
#include "objects/tools/DrawHelpers.h"
#include "platform/forms/Forms.h"
#include "platform/windows/TestServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace {
QRgb Px(TColor C) { return ColorRefToQRgb(COLORREF(ColorToRGB(C))) & 0xFFFFFF; }
TColor RowColor(int Row) { return TColor(RGB((Row * 37) % 256, (Row * 91) % 256, 128 + Row % 100)); }

// A table-like window: Rows rows of the font's cells, each painted in a colour of its own.
class TCellWindow : public TFontWindow {
public:
    TCellWindow(TComponent* AOwner, Integer Rows) : TFontWindow(AOwner) {
        FScroller = std::make_unique<TScroller>(this, ScrollBarStyle(), CharWidth, LineHeight, 10, Rows);
        SetTabStop(true);
    }
    std::vector<int> Painted;           // rows painted, in order
    std::vector<std::pair<bool, int>> ThumbTracking;  // each hook call with the position at that moment
    int MouseMoves = 0;
    int FocusChanges = 0;
    std::function<void()> OnAutoStep;

    void SetThumbTracking(bool Value) override { ThumbTracking.push_back({Value, Scroller()->YPos}); }
    // Where row Row starts in the client area now.
    int RowTop(int Row) const { return (Row - Scroller()->YPos) * LineHeight; }

protected:
    void PaintWindow(const PAINTSTRUCT& PS) override {
        TScroller* S = Scroller();
        // The scroller put the origin at the position unless it could not (AutoOrg off, or past 512000
        // pixels): rows are placed from whatever origin the DC has.
        TPoint Org;
        GetViewportOrgEx(PS.hdc, &Org);
        if (IsRectEmpty(&PS.rcPaint)) return;  // a frame-only update
        const int First = S->YPos + PS.rcPaint.Top / LineHeight, Last = S->YPos + (PS.rcPaint.Bottom - 1) / LineHeight;
        for (int Row = First; Row <= Last; ++Row) {
            Painted.push_back(Row);
            Canvas()->Brush()->SetColor(RowColor(Row));
            const int Top = (Row - S->YPos) * LineHeight - Org.Y;
            Canvas()->FillRect(TRect(-Org.X, Top, ClientWidth() - Org.X, Top + LineHeight));
        }
    }
    void MouseDown(TMouseButton B, TShiftState S, int X, int Y) override {
        SetFocus();
        TFontWindow::MouseDown(B, S, X, Y);
    }
    void MouseMove(TShiftState S, int X, int Y) override {
        ++MouseMoves;
        TFontWindow::MouseMove(S, X, Y);
    }
    void FocusChanged() override { ++FocusChanges; }
};

class CellWindow : public testing::Test {
protected:
    void SetUp() override {
        ResetTestServices();
        Application->ResetTerminated();
        Form = new TForm(Application, TCustomForm::TCreateNew{});
        Form->AfterConstruction();
        Form->SetBounds(0, 0, 400, 400);
        W = new TCellWindow(Form, 1000);
        W->SetParent(Form);
        W->SetBounds(10, 10, 300, 216);
        Form->Show();
        Application->ProcessMessages();
        LH = W->LineHeight;
        CH = W->ClientHeight();
        W->Painted.clear();
    }
    void TearDown() override {
        SetWaitHandler(nullptr);
        FreeObject(Form);
        Application->ProcessMessages();
        ResetTestServices();
    }
    TScroller* S() const { return W->Scroller(); }
    TPoint Screen(int X, int Y) const {
        TPoint P(X, Y);
        ClientToScreen(W->Handle(), &P);
        return P;
    }
    QRgb ClientPixel(int X, int Y) const {
        TPoint P = Screen(X, Y);
        TRect R;
        GetWindowRect(W->Handle(), &R);
        return GetWindowImage(W->Handle())->pixel(P.X - R.Left, P.Y - R.Top) & 0xFFFFFF;
    }
    // Every visible row shows its own colour, whichever way it got there.
    void ExpectRowsShown() const {
        for (int Y = 0; Y < CH; Y += 3) {
            const int Row = S()->YPos + Y / LH;
            ASSERT_EQ(ClientPixel(5, Y), Px(RowColor(Row))) << "y " << Y << " row " << Row;
        }
    }
    // The rows whose cells meet the client band [Top, Bottom).
    std::vector<int> RowsIn(int Top, int Bottom) const {
        std::vector<int> R;
        for (int Row = S()->YPos + Top / LH; Row <= S()->YPos + (Bottom - 1) / LH; ++Row) R.push_back(Row);
        return R;
    }
    void Click(TPoint ScreenPoint) {
        InputMouseButton(TTestButton::Left, true, ScreenPoint);
        InputMouseButton(TTestButton::Left, false, ScreenPoint);
        Application->ProcessMessages();
    }
    TForm* Form = nullptr;
    TCellWindow* W = nullptr;
    int LH = 0, CH = 0;
};
}  // namespace

TEST_F(CellWindow, FontWindowMeasuresItsCellFromTheFont) {
    // The creation values give 34, not 35: (20 + 5) x 1.4 is just below 35 in binary.
    EXPECT_EQ(TFontWindow::CalcLineHeight(20, 5, 1.4), 34);
    EXPECT_EQ(TFontWindow::CalcLineHeight(15, 0, 1.4), 20);  // 20.99... in extended precision
    EXPECT_EQ(TFontWindow::CalcLineHeight(10, 0, 2.0), 20);

    HDC Dc = GetDC(nullptr);
    HGDIOBJ Old = SelectObject(Dc, reinterpret_cast<HGDIOBJ>(DefaultTableFont->Handle()));
    TEXTMETRIC TM{};
    GetTextMetrics(Dc, &TM);
    SelectObject(Dc, Old);
    ReleaseDC(nullptr, Dc);
    EXPECT_TRUE(W->DefaultFont());
    EXPECT_FALSE(W->ParentFont());
    EXPECT_EQ(W->Font()->Name(), QStringLiteral("Courier New"));
    EXPECT_EQ(W->CharHeight, TM.tmHeight);
    EXPECT_EQ(W->CharWidth, TM.tmAveCharWidth);
    EXPECT_EQ(W->ExternalLeading, TM.tmExternalLeading);
    EXPECT_EQ(W->LineHeight, TFontWindow::CalcLineHeight(TM.tmHeight, TM.tmExternalLeading, 1.4));
    EXPECT_EQ(S()->YUnit, W->LineHeight);
    EXPECT_EQ(S()->XUnit, W->CharWidth);

    // With DefaultFont the window keeps the table font whatever is assigned.
    W->Font()->SetSize(20);
    EXPECT_EQ(W->Font()->Size(), 10);
    EXPECT_EQ(W->CharHeight, TM.tmHeight);
    // Without it the cell follows the font, and so do the scroller's units.
    W->SetDefaultFont(false);
    W->Font()->SetSize(20);
    EXPECT_GT(W->CharHeight, TM.tmHeight);
    EXPECT_GT(W->CharWidth, TM.tmAveCharWidth);
    EXPECT_EQ(S()->YUnit, W->LineHeight);
    W->SetDefaultFont(true);
    EXPECT_EQ(W->CharHeight, TM.tmHeight);

    // The line spacing factor: 0.9 to 20, anything else refused and reported.
    {
        TMessageBoxTestSink Sink;
        W->SetccYMul(0.5);
        EXPECT_DOUBLE_EQ(W->ccYMul(), 1.4);
        EXPECT_EQ(Sink.Count(), 1);
        W->SetccYMul(25);
        EXPECT_DOUBLE_EQ(W->ccYMul(), 1.4);
        // the empty value and NaN are no spacing either
        W->SetccYMul(EmptyFloat);
        EXPECT_DOUBLE_EQ(W->ccYMul(), 1.4);
        W->SetccYMul(std::nan(""));
        EXPECT_DOUBLE_EQ(W->ccYMul(), 1.4);
        EXPECT_EQ(Sink.Count(), 4);
        W->SetccYMul(0.9);  // both limits themselves are taken
        EXPECT_DOUBLE_EQ(W->ccYMul(), 0.9);
        W->SetccYMul(20);
        EXPECT_DOUBLE_EQ(W->ccYMul(), 20.0);
        W->SetccYMul(2.0);
        EXPECT_DOUBLE_EQ(W->ccYMul(), 2.0);
        EXPECT_EQ(Sink.Count(), 4);
    }
    EXPECT_EQ(W->LineHeight, (TM.tmHeight + TM.tmExternalLeading) * 2);
    EXPECT_EQ(S()->YUnit, W->LineHeight);
}

TEST_F(CellWindow, LinesAndPagesThroughTheScrollBarRepaintOnlyTheUncoveredRows) {
    ExpectRowsShown();
    EXPECT_EQ(S()->YPage, CH / LH - 1);
    const int BarX = W->ClientWidth() + 8;
    // The down arrow: one line; the uncovered strip at the bottom is all that is painted.
    Click(Screen(BarX, CH - 4));
    EXPECT_EQ(S()->YPos, 1);
    EXPECT_EQ(W->Painted, RowsIn(CH - LH, CH));
    ExpectRowsShown();
    // Below the thumb: a page.
    W->Painted.clear();
    Click(Screen(BarX, CH - 30));
    EXPECT_EQ(S()->YPos, 1 + S()->YPage);
    EXPECT_EQ(W->Painted, RowsIn(CH - S()->YPage * LH, CH));
    ExpectRowsShown();
    // The up arrow: a line back; the top row is painted.
    W->Painted.clear();
    Click(Screen(BarX, 4));
    EXPECT_EQ(S()->YPos, S()->YPage);
    EXPECT_EQ(W->Painted, RowsIn(0, LH));
    ExpectRowsShown();
    // The thumb follows the position.
    EXPECT_EQ(GetScrollPos(W->Handle(), SB_VERT), S()->YPos);
    EXPECT_EQ(W->ThumbTracking.size(), 0u);

    // A whole repaint when asked for; a long jump without AutoOrg repaints too.
    S()->RepaintAll = true;
    W->Painted.clear();
    S()->ScrollBy(0, 1);
    EXPECT_EQ(W->Painted, RowsIn(0, CH));
    S()->RepaintAll = false;
    S()->AutoOrg = false;
    W->Painted.clear();
    S()->ScrollBy(0, S()->YPage);
    EXPECT_EQ(W->Painted, RowsIn(0, CH));
    ExpectRowsShown();
    W->Painted.clear();
    S()->ScrollBy(0, -1);  // less than a page: the contents move
    EXPECT_EQ(W->Painted, RowsIn(0, LH));
    ExpectRowsShown();
}

TEST_F(CellWindow, ThumbDragWithTheScaleOfLargeRanges) {
    S()->SetRange(10, 1000000);
    int Min = -1, Max = -1;
    GetScrollRange(W->Handle(), SB_VERT, &Min, &Max);
    EXPECT_EQ(Min, 0);
    EXPECT_EQ(Max, ScrollBarMax);
    S()->ScrollTo(0, 500000);
    Application->ProcessMessages();
    EXPECT_EQ(GetScrollPos(W->Handle(), SB_VERT), 256000);
    ExpectRowsShown();

    // Dragging the thumb from the top to the end: the position travels in 32 bits, scaled back to the
    // range. The thumb is 16 pixels long, below the 16-pixel arrow.
    S()->ScrollTo(0, 0);
    Application->ProcessMessages();
    const int BarX = W->ClientWidth() + 8;
    InputMouseButton(TTestButton::Left, true, Screen(BarX, 24));
    InputMouseMove(Screen(BarX, CH + 300));
    InputMouseButton(TTestButton::Left, false, Screen(BarX, CH + 300));
    Application->ProcessMessages();
    EXPECT_EQ(S()->YPos, 1000000);
    EXPECT_EQ(GetScrollPos(W->Handle(), SB_VERT), ScrollBarMax);
    // The table view's hook: on before the view follows the thumb, off afterwards.
    ASSERT_GE(W->ThumbTracking.size(), 2u);
    EXPECT_EQ(W->ThumbTracking[0], std::make_pair(true, 0));
    EXPECT_FALSE(W->ThumbTracking[1].first);
    ExpectRowsShown();

    // Without track mode only the thumb moves while it is dragged; the view follows on release.
    W->SetTracking(false);
    EXPECT_FALSE(S()->TrackMode);
    W->ThumbTracking.clear();
    InputMouseButton(TTestButton::Left, true, Screen(BarX, CH - 24));
    InputMouseMove(Screen(BarX, -300));
    SetWaitHandler([&] {
        // The thumb shows the top, the view has not moved yet.
        EXPECT_EQ(S()->YPos, 1000000);
        SCROLLINFO SI;
        SI.fMask = SIF_TRACKPOS;
        GetScrollInfo(W->Handle(), SB_VERT, &SI);
        EXPECT_EQ(SI.nTrackPos, 0);
        InputMouseButton(TTestButton::Left, false, Screen(BarX, -300));
        SetWaitHandler(nullptr);
        return true;
    });
    Application->ProcessMessages();
    EXPECT_EQ(S()->YPos, 0);
    for (const auto& T : W->ThumbTracking) EXPECT_FALSE(T.first);  // cleared, never set
    ExpectRowsShown();
}

TEST_F(CellWindow, WheelScrollsOneLine) {
    W->SetFocus();
    Application->ProcessMessages();
    W->Painted.clear();
    InputMouseWheel(-WHEEL_DELTA, Screen(20, 20));
    InputMouseWheel(-WHEEL_DELTA, Screen(20, 20));
    Application->ProcessMessages();
    EXPECT_EQ(S()->YPos, 2);
    InputMouseWheel(WHEEL_DELTA, Screen(20, 20));
    Application->ProcessMessages();
    EXPECT_EQ(S()->YPos, 1);
    ExpectRowsShown();
}

TEST_F(CellWindow, DragLoopAutoScrollsAndTheDragFollowsInEveryDirection) {
    // Press inside, move 10 pixels below the client area, wait three ticks, release.
    struct TCase {
        int StartPos;
        int CursorY;  // client coordinates
        int Step;     // units per tick
    };
    for (const TCase& C : {TCase{0, CH - 1 + 10, 9}, TCase{100, -10, -9}, TCase{50, CH, 1}}) {
        SCOPED_TRACE(C.CursorY);
        S()->ScrollTo(0, C.StartPos);
        Application->ProcessMessages();
        AdvanceClock(1000);  // a press, not the second half of a double click
        W->MouseMoves = 0;
        int Waits = 0;
        SetWaitHandler([&] {
            switch (++Waits) {
            case 1: InputMouseMove(Screen(40, C.CursorY)); return true;
            case 5: InputMouseButton(TTestButton::Left, false, Screen(40, C.CursorY)); return true;
            default: return false;  // the clock goes on to the next tick
            }
        });
        InputMouseButton(TTestButton::Left, true, Screen(40, 40));
        Application->ProcessMessages();
        SetWaitHandler(nullptr);
        EXPECT_EQ(Waits, 5);
        EXPECT_EQ(S()->YPos, C.StartPos + 3 * C.Step);
        // The moved mouse, then a follow-up move after each step, up as well as down.
        EXPECT_EQ(W->MouseMoves, 1 + 3);
        EXPECT_EQ(GetCapture(), nullptr);
        ExpectRowsShown();
    }
    // The loop's timer is gone: time passes without a tick.
    AdvanceClock(1000);
    MSG M;
    EXPECT_FALSE(PeekMessage(&M, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
}

TEST_F(CellWindow, DragLoopEndsWhenTheFocusGoesAndWhenAStepFails) {
    auto* Other = new TCustomControl(Form);
    Other->SetParent(Form);
    Other->SetBounds(10, 250, 50, 50);
    Other->SetTabStop(true);
    Application->ProcessMessages();
    int Waits = 0;
    SetWaitHandler([&] {
        if (++Waits == 1) {
            InputMouseMove(Screen(40, CH + 20));
            return true;
        }
        if (Waits == 3) {
            Other->SetFocus();
            PostMessage(W->Handle(), WM_NULL, 0, 0);
            return true;
        }
        if (Waits > 10) throw std::runtime_error("the loop did not end");
        return false;
    });
    InputMouseButton(TTestButton::Left, true, Screen(40, 40));
    Application->ProcessMessages();
    SetWaitHandler(nullptr);
    EXPECT_EQ(Waits, 3);
    EXPECT_GT(S()->YPos, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_LT(GetKeyState(VK_LBUTTON), 0);  // the button is still down: the loop did not wait for it
    InputMouseButton(TTestButton::Left, false, Screen(40, CH + 20));
    Application->ProcessMessages();

    // A scroll listener that fails inside the loop: the error is reported, the capture and timer go.
    S()->OnScrollY = [](TObject*, Integer) { throw EInvalidOperation(QStringLiteral("listener failed")); };
    TMessageBoxTestSink Sink;
    Waits = 0;
    SetWaitHandler([&] {
        if (++Waits == 1) {
            InputMouseMove(Screen(40, CH + 20));
            return true;
        }
        if (Waits > 10) throw std::runtime_error("the loop did not end");
        return false;
    });
    W->SetFocus();
    AdvanceClock(1000);
    InputMouseButton(TTestButton::Left, true, Screen(40, 40));
    Application->ProcessMessages();
    SetWaitHandler(nullptr);
    EXPECT_EQ(Waits, 2);
    ASSERT_EQ(Sink.Count(), 1);
    EXPECT_TRUE(Sink.Last().Text.contains(QStringLiteral("listener failed")));
    EXPECT_EQ(GetCapture(), nullptr);
    AdvanceClock(1000);
    MSG M;
    EXPECT_FALSE(PeekMessage(&M, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    S()->OnScrollY = nullptr;
    InputMouseButton(TTestButton::Left, false, Screen(40, CH + 20));
    Application->ProcessMessages();
}

TEST_F(CellWindow, WindowBasicsAndScrollBarsStyle) {
    TWindow Plain(nullptr);
    EXPECT_EQ(Plain.Width(), 200);
    EXPECT_EQ(Plain.Height(), 100);
    EXPECT_EQ(Plain.Color(), clWindow);
    EXPECT_FALSE(Plain.ParentColor());
    EXPECT_EQ(Plain.ScrollBars(), ssBoth);
    EXPECT_TRUE(Plain.Tracking());
    EXPECT_EQ(Plain.Scroller(), nullptr);
    // A scroller given later takes the window's Tracking, off as well as on.
    Plain.SetTracking(false);
    Plain.SetScroller(new TScroller(&Plain, 0, 1, 1, 10, 10));
    EXPECT_FALSE(Plain.Scroller()->TrackMode);
    Plain.SetTracking(true);
    Plain.SetScroller(new TScroller(&Plain, 0, 1, 1, 10, 10));
    EXPECT_TRUE(Plain.Scroller()->TrackMode);
    Plain.SetTracking(false);
    EXPECT_FALSE(Plain.Scroller()->TrackMode);
    Plain.SetScroller(nullptr);
    EXPECT_EQ(Plain.ScrollBarStyle(), DWORD(WS_HSCROLL | WS_VSCROLL));
    EXPECT_EQ(W->Perform(WM_GETDLGCODE), 135);

    // The style follows ScrollBars: the window is made again, its bars keep range and position.
    S()->ScrollTo(0, 7);
    W->SetScrollBars(ssVertical);
    EXPECT_EQ(GetWindowLong(W->Handle(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), LONG(WS_VSCROLL));
    EXPECT_FALSE(S()->HasHBar);
    EXPECT_TRUE(S()->HasVBar);
    int Min, Max;
    GetScrollRange(W->Handle(), SB_VERT, &Min, &Max);
    EXPECT_EQ(Max, 1000);
    EXPECT_EQ(GetScrollPos(W->Handle(), SB_VERT), 7);
    Application->ProcessMessages();
    CH = W->ClientHeight();
    ExpectRowsShown();

    const int Changes = W->FocusChanges;
    W->SetFocus();
    SetFocus(Form->Handle());
    EXPECT_GE(W->FocusChanges, Changes + 2);  // gained and lost
}

TEST(WindowPaint, PaintRunsOnThePaintDCWithTheScrollersOrigin) {
    ResetTestServices();
    // A drawing-like window in pixel units: a red square at logical (50, 50).
    class TPixels : public TWindow {
    public:
        explicit TPixels(TComponent* O) : TWindow(O) {
            FScroller = std::make_unique<TScroller>(this, ScrollBarStyle(), 1, 1, 500, 500);
        }
        int Paints = 0;

    protected:
        void Paint(const PAINTSTRUCT& PS) override {
            ++Paints;
            EXPECT_EQ(Canvas()->Handle(), PS.hdc);
            Canvas()->Brush()->SetColor(clRed);
            Canvas()->FillRect(TRect(50, 50, 60, 60));
        }
    };
    auto* Form = new TForm(Application, TCustomForm::TCreateNew{});
    Form->AfterConstruction();
    Form->SetBounds(0, 0, 300, 300);
    auto* P = new TPixels(Form);
    P->SetParent(Form);
    P->SetBounds(0, 0, 200, 200);
    Form->Show();
    Application->ProcessMessages();
    auto Pixel = [&](int X, int Y) {
        TPoint Pt(X, Y);
        ClientToScreen(P->Handle(), &Pt);
        TRect R;
        GetWindowRect(P->Handle(), &R);
        return GetWindowImage(P->Handle())->pixel(Pt.X - R.Left, Pt.Y - R.Top) & 0xFFFFFF;
    };
    EXPECT_GT(P->Paints, 0);
    EXPECT_EQ(Pixel(55, 55), Px(clRed));
    P->Scroller()->ScrollTo(20, 30);
    EXPECT_EQ(Pixel(35, 25), Px(clRed));
    EXPECT_EQ(Pixel(55, 55), Px(clWindow));
    P->Invalidate();
    P->Update();
    EXPECT_EQ(Pixel(35, 25), Px(clRed));
    // Page size from the client area: 95 pixels of 20-pixel units give 3.
    P->SetScrollBars(ssNone);
    P->SetBounds(0, 0, 95, 95);
    P->Scroller()->SetUnits(20, 20);
    EXPECT_EQ(P->Scroller()->XPage, 3);
    EXPECT_EQ(P->Scroller()->YPage, 3);
    FreeObject(Form);
    Application->ProcessMessages();
}

TEST(Scroller, ArithmeticAndRanges) {
    struct TCase {
        Integer A, B, C, Result;
    };
    for (TCase T : {TCase{5, 7, 0, 0}, TCase{1, 512000, 1024000, 0}, TCase{3, 512000, 1024000, 2},
                    TCase{500000, 512000, 1000000, 256000}, TCase{256000, 1000000, 512000, 500000},
                    TCase{-7, 1, 2, -4}, TCase{10, 10, 3, 33}})
        EXPECT_EQ(ScaleMulDiv(T.A, T.B, T.C), T.Result) << T.A << " " << T.B << " " << T.C;

    TWindow Owner(nullptr);  // no handle: the positions alone
    TScroller S(&Owner, WS_VSCROLL, 8, 20, -5, 1000000);
    EXPECT_FALSE(S.HasHBar);
    EXPECT_TRUE(S.HasVBar);
    EXPECT_EQ(S.XRange, 0);
    EXPECT_EQ(S.YPosToBar(500000), 256000);
    EXPECT_EQ(S.BarToYPos(256000), 500000);
    EXPECT_EQ(S.XPosToBar(77), 77);  // within the bar's own range: unchanged
    EXPECT_EQ(S.BarToYPos(ScrollBarMax), 1000000);

    std::vector<std::pair<char, Integer>> Told;
    S.OnScrollX = [&](TObject* Sender, Integer Pos) {
        EXPECT_EQ(Sender, &Owner);
        Told.push_back({'x', Pos});
    };
    S.OnScrollY = [&](TObject*, Integer Pos) {
        EXPECT_NE(S.YPos, Pos);  // told before the position changes
        Told.push_back({'y', Pos});
    };
    S.ScrollTo(-5, -5);
    EXPECT_EQ(S.YPos, 0);
    EXPECT_TRUE(Told.empty());
    S.ScrollTo(3, 2000000);
    EXPECT_EQ(S.XPos, 0);
    EXPECT_EQ(S.YPos, 1000000);
    S.SetRange(100, 50);
    S.ScrollTo(80, 40);
    S.ScrollBy(0, -5);
    EXPECT_EQ(S.YPos, 35);
    Told.clear();
    // A range below the position brings it down, and the listeners hear of it.
    S.SetRange(100, 20);
    EXPECT_EQ(S.YPos, 20);
    EXPECT_EQ(S.XPos, 80);
    EXPECT_EQ(Told, (std::vector<std::pair<char, Integer>>{{'y', 20}}));
    S.SetRange(-1, -1);
    EXPECT_EQ(S.XPos, 0);
    EXPECT_EQ(S.YPos, 0);
    // The scroll codes.
    S.SetRange(100, 100);
    S.YPage = 10;
    struct TCode {
        int Code, Thumb, Pos;
    };
    for (TCode C : {TCode{SB_LINEDOWN, 0, 1}, TCode{SB_PAGEDOWN, 0, 11}, TCode{SB_LINEUP, 0, 10}, TCode{SB_PAGEUP, 0, 0},
                    TCode{SB_THUMBPOSITION, 60, 60}, TCode{SB_THUMBTRACK, 70, 70}, TCode{SB_BOTTOM, 0, 70},
                    TCode{SB_ENDSCROLL, 0, 70}}) {
        S.VScroll(C.Code, C.Thumb);
        EXPECT_EQ(S.YPos, C.Pos) << C.Code;
    }
    S.TrackMode = false;
    S.VScroll(SB_THUMBTRACK, 20);
    EXPECT_EQ(S.YPos, 70);
    S.HScroll(SB_LINERIGHT, 0);
    S.HScroll(SB_THUMBPOSITION, 40);
    EXPECT_EQ(S.XPos, 40);
    // Without a window nothing scrolls.
    TScroller Lone(nullptr, 0, 1, 1, 10, 10);
    Lone.ScrollTo(5, 5);
    EXPECT_EQ(Lone.YPos, 0);
    Lone.YPos = 8;
    Lone.SetRange(10, 4);
    EXPECT_EQ(Lone.YPos, 4);
}
