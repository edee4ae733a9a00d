// The floating toolbar window: its frame and caption with the bar's caption and the close button (pixel
// checks), sizing by the sides only with its buttons wrapped again to the new width, the limits of
// sizing and of its place, and the close button that closes the bar only when released over it.
#include "WindowsSupport.h"

#include "toolbars/BarDocks.h"
#include "toolbars/BarMove.h"
#include "toolbars/BarRegistry.h"

#include <memory>

namespace {
class FloatingBarTest : public BarWindowTest {
public:
    void SetUp() override {
        BarWindowTest::SetUp();
        Tools->SetFloatLeft(150);
        Tools->SetFloatTop(320);
        Tools->SetDockingStyle(dsNone);
        Pump();
    }
    TBarControl* W() { return Window(Tools); }
    TRect WindowRect() {
        TRect R;
        GetWindowRect(W()->Handle(), &R);
        return R;
    }
    // A pixel of the whole window (frame included), in window coordinates.
    QRgb At(int X, int Y) { return GetWindowImage(W()->Handle())->pixel(X, Y) & 0xFFFFFF; }
    int CountIn(TRect R, QRgb C) {
        const QImage Img = *GetWindowImage(W()->Handle());
        int N = 0;
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            for (int X = R.Left; X < R.Right; ++X) N += (Img.pixel(X, Y) & 0xFFFFFF) == C;
        return N;
    }
    TPoint Screen(TPoint WindowPoint) {
        const TRect R = WindowRect();
        return TPoint(R.Left + WindowPoint.X, R.Top + WindowPoint.Y);
    }
    int Rows() {
        // Items of a row are centred across it; a row starts below the items of the row before.
        int N = 0, RowBottom = 0;
        for (int I = 0; I < Tools->ItemLinks()->GetShownLinkCount(); ++I) {
            const TRect& R = Tools->ItemLinks()->GetShownLink(I)->ItemRect;
            if (IsRectEmpty(&R)) continue;
            if (N == 0 || R.Top >= RowBottom) ++N, RowBottom = R.Bottom;
            RowBottom = std::max(RowBottom, int(R.Bottom));
        }
        return N;
    }
};
}  // namespace

TEST_F(FloatingBarTest, ShowsItsCaptionAndCloseButton) {
    ASSERT_TRUE(W() && W()->IsShown());
    EXPECT_EQ(W()->Parent(), nullptr);
    const TRect WR = WindowRect();
    EXPECT_EQ(WR.Left, 150);
    EXPECT_EQ(WR.Top, 320);
    // Never floated before: one row of all its buttons, inside the frame and the caption.
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(WR.Width(), W()->ClientWidth() + Tools->HorzBorderSize(dsNone));
    EXPECT_EQ(WR.Height(), W()->ClientHeight() + Tools->VertBorderSize(dsNone));
    const TRect C = W()->GetCaptionRect();
    EXPECT_EQ(C, TRect(4, 4, WR.Width() - 4, 4 + 15));
    // The caption: its colour at its left end, the caption text in it, the close button at its right end.
    EXPECT_EQ(At(C.Left + 1, C.Top + 1), Sys(COLOR_ACTIVECAPTION));
    const TRect Close = W()->GetCloseButtonRect();
    EXPECT_EQ(Close, TRect(C.Right - 15, C.Top, C.Right, C.Bottom));
    EXPECT_GT(CountIn(TRect(C.Left, C.Top, C.Left + 40, C.Bottom), Sys(COLOR_CAPTIONTEXT)), 5);
    EXPECT_EQ(CountIn(TRect(C.Left + 40, C.Top, Close.Left - 1, C.Bottom), Sys(COLOR_CAPTIONTEXT)), 0);
    EXPECT_EQ(At(Close.Left, Close.Top), Sys(COLOR_ACTIVECAPTION));  // the button's ring
    EXPECT_GT(CountIn(Close, Sys(COLOR_BTNFACE)), 20);
    EXPECT_GT(CountIn(Close, Sys(COLOR_BTNTEXT)), 4);              // the cross
    // The frame around: raised edge, then the face colour up to the client area.
    EXPECT_EQ(At(2, WR.Height() / 2), Sys(COLOR_BTNFACE));
    EXPECT_EQ(At(WR.Width() - 4, WR.Height() / 2), Sys(COLOR_BTNFACE));
    // The caption moves the bar, its close button closes it, the sides size it (never a corner).
    struct TCase {
        TPoint P;
        int Hit;
    };
    const TCase Cases[] = {
        {TPoint(C.Left + 30, C.Top + 5), HTCAPTION},
        {TPoint(Close.Left + 5, Close.Top + 5), HTCLOSE},
        {TPoint(1, WR.Height() / 2), HTLEFT},
        {TPoint(WR.Width() - 2, WR.Height() - 10), HTRIGHT},
        {TPoint(WR.Width() - 10, WR.Height() - 2), HTBOTTOM},
        {TPoint(1, 1), HTTOP},
    };
    for (const TCase& K : Cases) {
        SCOPED_TRACE(testing::Message() << K.P.X << "," << K.P.Y);
        const TPoint S = Screen(K.P);
        EXPECT_EQ(SendMessage(W()->Handle(), WM_NCHITTEST, 0, MAKELPARAM(S.X, S.Y)), K.Hit);
    }
}

TEST_F(FloatingBarTest, SizingWrapsTheButtons) {
    UseManualClock();
    const TRect Before = WindowRect();
    const TPoint Edge = Screen(TPoint(Before.Width() - 2, Before.Height() / 2));
    // The right side dragged 120 pixels to the left: the items wrap into more rows, the height follows.
    AdvanceClock(1000);
    MoveTo(Edge);
    const TPoint To(Edge.X - 120, Edge.Y);
    Script({[=] { InputMouseMove(To); }, [=] { InputMouseButton(TTestButton::Left, false, To); }});
    Down(Edge);
    SetWaitHandler(nullptr);
    Pump();
    const TRect After = WindowRect();
    EXPECT_EQ(After.Left, Before.Left);
    EXPECT_EQ(After.Top, Before.Top);
    EXPECT_LE(After.Width(), Before.Width() - 120);
    EXPECT_GT(After.Height(), Before.Height());
    EXPECT_GE(Rows(), 2);
    // The width is one the items allow, and the bar keeps it.
    const TPoint S = W()->GetSizeForWidth(dsNone, W()->ClientWidth());
    EXPECT_EQ(W()->ClientWidth(), S.X);
    EXPECT_EQ(W()->ClientHeight(), S.Y);
    EXPECT_EQ(Tools->FloatClientWidth(), W()->ClientWidth());
    // Every shown link lies inside the client area.
    for (int I = 0; I < Tools->ItemLinks()->GetShownLinkCount(); ++I) {
        const TRect& R = Tools->ItemLinks()->GetShownLink(I)->ItemRect;
        EXPECT_LE(R.Right, W()->ClientWidth());
        EXPECT_LE(R.Bottom, W()->ClientHeight());
    }
    // Hidden and shown again: the same size.
    const TRect Sized = WindowRect();
    Tools->SetVisible(false);
    Tools->SetVisible(true);
    Pump();
    EXPECT_EQ(WindowRect(), Sized);
}

TEST_F(FloatingBarTest, LimitsOfSizeAndPlace) {
    // A side dragged up beyond the screen's top stops 15 pixels above it.
    TRect R = WindowRect();
    R.Top = -40;
    EXPECT_EQ(SendMessage(W()->Handle(), WM_SIZING, WMSZ_LEFT, reinterpret_cast<LPARAM>(&R)), 1);
    EXPECT_EQ(R.Top, -15);
    // A corner keeps the window as it is.
    TRect Corner(R.Left - 50, R.Top, R.Right, R.Bottom);
    SendMessage(W()->Handle(), WM_SIZING, WMSZ_TOPLEFT, reinterpret_cast<LPARAM>(&Corner));
    TRect Now = WindowRect();
    EXPECT_EQ(Corner.Width(), Now.Width());
    // Wholly outside the work area: back at its edge; the second case, beyond a corner.
    MoveTo(TPoint(300, 300));
    const TRect A = GetWorkArea(TPoint(300, 300));
    W()->SetBounds(A.Right + 50, 200, Now.Width(), Now.Height());
    EXPECT_EQ(WindowRect().Right, A.Right);
    EXPECT_EQ(WindowRect().Top, 200);
    W()->SetBounds(A.Left - 500, A.Top - 400, Now.Width(), Now.Height());
    EXPECT_EQ(WindowRect().Left, A.Left);
    EXPECT_EQ(WindowRect().Top, A.Top);
}

TEST_F(FloatingBarTest, TheCloseButtonClosesOnlyWhenReleasedOverIt) {
    UseManualClock();
    std::vector<TBar*> Closed;
    Manager->OnBarClose = [&](TBarManager*, TBar* B) { Closed.push_back(B); };
    const TRect Close = W()->GetCloseButtonRect();
    const TPoint On = Screen(TPoint((Close.Left + Close.Right) / 2, (Close.Top + Close.Bottom) / 2));
    const TPoint Off(On.X - 60, On.Y + 40);
    // Pressed, moved off and released there: nothing.
    AdvanceClock(1000);
    MoveTo(On);
    int StateOff = -1;
    Script({[=] { InputMouseMove(Off); }, [&] { StateOff = W()->CloseButtonState(); },
            [=] { InputMouseButton(TTestButton::Left, false, Off); }});
    Down(On);
    SetWaitHandler(nullptr);
    Pump();
    EXPECT_EQ(StateOff, 1);
    EXPECT_TRUE(Tools->Visible());
    EXPECT_TRUE(Closed.empty());
    ASSERT_TRUE(W());
    EXPECT_EQ(W()->CloseButtonState(), 0);
    EXPECT_EQ(GetCapture(), nullptr);
    // Pressed and released over it: the bar closes.
    AdvanceClock(1000);
    MoveTo(On);
    int StatePressed = -1;
    Script({[&] { StatePressed = W()->CloseButtonState(); }, [=] { InputMouseButton(TTestButton::Left, false, On); }});
    Down(On);
    SetWaitHandler(nullptr);
    Pump();
    EXPECT_EQ(StatePressed, 2);
    EXPECT_FALSE(Tools->Visible());
    ASSERT_EQ(Closed.size(), 1u);
    EXPECT_EQ(Closed[0], Tools);
    EXPECT_EQ(GetCapture(), nullptr);
    // The main menu floats without a close button.
    MainMenu->SetDockingStyle(dsNone);
    Pump();
    ASSERT_TRUE(Window(MainMenu));
    const TRect NoClose = Window(MainMenu)->GetCloseButtonRect();
    EXPECT_TRUE(IsRectEmpty(&NoClose));
}

// The floating bar moves by its caption and by the empty space between its items, and a double click on
// its caption docks it where it was.
TEST_F(FloatingBarTest, MovesByItsCaptionAndDocksByDoubleClick) {
    UseManualClock();
    const TRect C = W()->GetCaptionRect();
    const TPoint Cap = Screen(TPoint(C.Left + 30, C.Top + 5));
    AdvanceClock(1000);
    MoveTo(Cap);
    const TPoint To(Cap.X + 40, Cap.Y + 60);
    Script({[=] { InputMouseMove(To); }, [=] { InputMouseButton(TTestButton::Left, false, To); }});
    Down(Cap);
    SetWaitHandler(nullptr);
    Pump();
    EXPECT_EQ(WindowRect().Left, 190);
    EXPECT_EQ(WindowRect().Top, 380);
    EXPECT_EQ(Tools->FloatLeft(), 190);
    const TPoint Cap2 = Screen(TPoint(C.Left + 30, C.Top + 5));
    AdvanceClock(1000);
    MoveTo(Cap2);
    Script({[=] { InputMouseButton(TTestButton::Left, false, Cap2); }});
    Down(Cap2);
    SetWaitHandler(nullptr);
    Down(Cap2);
    Up(Cap2);
    EXPECT_EQ(Tools->DockingStyle(), dsTop);
    ASSERT_TRUE(Window(Tools));
    EXPECT_EQ(Window(Tools)->Parent(), static_cast<TWinControl*>(Manager->Bars()->EdgeDock(dsTop)));
}

// The mark in the caption of a floating bar (enhanced style): hot under the cursor, back to normal
// within one 50 ms tick once the cursor has gone elsewhere, even when the bar sees no move.
TEST_F(FloatingBarTest, TheCaptionMarkFollowsTheCursor) {
    UseManualClock();
    Manager->SetStyle(bmsEnhanced);
    Pump();
    ASSERT_TRUE(W() && W()->HasMark());
    const TRect C = W()->GetCaptionRect();
    const TRect Mark = W()->GetCaptionMarkRect();
    EXPECT_EQ(Mark, TRect(C.Left, C.Top, C.Left + 13, C.Bottom));
    const TRect ClientMark = W()->GetMarkRect();
    EXPECT_LT(ClientMark.Bottom, 1);  // above the client area
    AdvanceClock(1000);
    MoveTo(Screen(TPoint(Mark.Left + 6, Mark.Top + 7)));
    EXPECT_EQ(W()->MarkState(), 1);
    EXPECT_TRUE(W()->MarkTracking());
    // Off to the form: the bar hears nothing, the tick does it.
    MoveTo(TPoint(300, 250));
    EXPECT_EQ(W()->MarkState(), 1);
    Wait(50);
    EXPECT_EQ(W()->MarkState(), 0);
    EXPECT_FALSE(W()->MarkTracking());
    // Along the caption beside the mark: normal at once.
    MoveTo(Screen(TPoint(Mark.Left + 6, Mark.Top + 7)));
    EXPECT_EQ(W()->MarkState(), 1);
    MoveTo(Screen(TPoint(Mark.Right + 20, Mark.Top + 7)));
    EXPECT_EQ(W()->MarkState(), 0);
}

// The close button of a flat floating bar: hot (highlight frame, text-coloured cross) while the cursor is
// over it, normal again when the cursor moves into the client area or off the bar, and pressed while held.
TEST_F(FloatingBarTest, TheFlatCloseButtonIsHotUnderTheCursor) {
    UseManualClock();
    Manager->SetStyle(bmsFlat);
    Pump();
    ASSERT_TRUE(W());
    const TRect Close = W()->GetCloseButtonRect();
    ASSERT_FALSE(IsRectEmpty(&Close));
    const TPoint On = Screen(TPoint((Close.Left + Close.Right) / 2, (Close.Top + Close.Bottom) / 2));
    const QRgb Highlight = Sys(COLOR_HIGHLIGHT), Text = Sys(COLOR_BTNTEXT);
    EXPECT_EQ(At(Close.Left, Close.Top), Sys(COLOR_INACTIVECAPTION));
    EXPECT_EQ(CountIn(Close, Text), 0);
    struct TCase {
        const char* Where;
        TPoint P;
        int State;
    };
    TPoint Client(0, 0);
    ::ClientToScreen(W()->Handle(), &Client);
    const TCase Cases[] = {
        {"on the button", On, 1},
        {"into the client area", TPoint(Client.X + 3, Client.Y + 3), 0},
        {"back on the button", On, 1},
        {"along the caption", TPoint(On.X - 40, On.Y), 0},
        {"on the button a third time", On, 1},
        {"off the bar", TPoint(On.X + 60, On.Y - 60), 0},
    };
    for (const TCase& K : Cases) {
        SCOPED_TRACE(K.Where);
        AdvanceClock(100);
        MoveTo(K.P);
        Pump();
        EXPECT_EQ(W()->CloseButtonState(), K.State);
        if (K.State == 1) {
            EXPECT_EQ(At(Close.Left, Close.Top), Highlight);
            EXPECT_GT(CountIn(Close, Text), 4);
        } else {
            EXPECT_EQ(At(Close.Left, Close.Top), Sys(COLOR_INACTIVECAPTION));
            EXPECT_EQ(CountIn(Close, Text), 0);
        }
    }
    // Pressed: the state follows the cursor on and off the button; released off it, normal again.
    MoveTo(On);
    int Pressed = -1, Off = -1;
    Script({[&] { Pressed = W()->CloseButtonState(); }, [=] { InputMouseMove(TPoint(On.X - 40, On.Y)); },
            [&] { Off = W()->CloseButtonState(); }, [=] { InputMouseButton(TTestButton::Left, false, TPoint(On.X - 40, On.Y)); }});
    Down(On);
    SetWaitHandler(nullptr);
    Pump();
    EXPECT_EQ(Pressed, 2);
    EXPECT_EQ(Off, 1);
    EXPECT_EQ(W()->CloseButtonState(), 0);
    EXPECT_TRUE(Tools->Visible());
}

// A change of the manager's style makes the bar windows again: the floating bar takes the frame of the
// new style around its client area (its own 3-pixel frame and the 2-pixel shadow in the flat style), the
// docked main menu the grab handle's new size.
TEST_F(FloatingBarTest, AStyleChangeRedoesFramesAndSizes) {
    UseManualClock();
    struct TCase {
        TBarManagerStyle Style;
        int Grab;
        bool Shadow;
    };
    const TCase Cases[] = {{bmsFlat, 6, true}, {bmsStandard, 9, false}, {bmsEnhanced, 6, false}, {bmsFlat, 6, true}};
    for (const TCase& K : Cases) {
        SCOPED_TRACE(int(K.Style));
        Manager->SetStyle(K.Style);
        Pump();
        ASSERT_TRUE(W());
        const TRect WR = WindowRect();
        EXPECT_EQ(WR.Width(), W()->ClientWidth() + Tools->HorzBorderSize(dsNone));
        EXPECT_EQ(WR.Height(), W()->ClientHeight() + Tools->VertBorderSize(dsNone));
        EXPECT_EQ(W()->HasShadow(), K.Shadow);
        // The shadow's grey at the right edge, below its top corner.
        EXPECT_EQ(At(WR.Width() - 1, WR.Height() / 2) == 0x808080, K.Shadow);
        TBarControl* M = Window(MainMenu);
        ASSERT_TRUE(M);
        TPoint O(0, 0);
        ::ClientToScreen(M->Handle(), &O);
        TRect MR;
        GetWindowRect(M->Handle(), &MR);
        EXPECT_EQ(O.X - MR.Left, 2 + K.Grab);
        EXPECT_EQ(MR.Width(), M->ClientWidth() + MainMenu->HorzBorderSize(dsTop));
    }
}
