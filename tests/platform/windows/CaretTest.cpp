// The caret: inverted into its window, blinking on the layer's clock, hidden while the window paints.
#include "WindowSupport.h"

namespace {
const DWORD FormStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;

class CaretTest : public TWindowFixture {
public:
    void TearDown() override {
        DestroyCaret();
        SetCaretBlinkTime(530);
        TWindowFixture::TearDown();
    }
    // Whether the caret's pixel shows inverted against the window's white background.
    static bool Inverted(HWND W, int X, int Y) { return ClientPixel(W, X, Y) == 0x000000; }
};
}  // namespace

TEST_F(CaretTest, ShowsInvertedAndBlinksOnTheClock) {
    HWND W = Make(FormStyle, 0, Bounds(0, 0, 200, 100));
    Drain();
    ASSERT_EQ(ClientPixel(W, 10, 10), 0xFFFFFFu);
    ASSERT_TRUE(CreateCaret(W, nullptr, 2, 12));
    SetCaretPos(10, 10);
    EXPECT_FALSE(Inverted(W, 10, 10));  // a new caret starts hidden
    ShowCaret(W);
    EXPECT_TRUE(Inverted(W, 10, 10));
    EXPECT_TRUE(Inverted(W, 11, 21));   // its whole size: 2 by 12
    EXPECT_FALSE(Inverted(W, 12, 10));
    EXPECT_FALSE(Inverted(W, 10, 22));
    // Blinking: off one blink time later (not one millisecond sooner), on again after another.
    SetCaretBlinkTime(300);
    ShowCaret(W);  // the blink starts over with the new time on the next move or show
    SetCaretPos(20, 10);
    EXPECT_FALSE(Inverted(W, 10, 10));  // moved: the old place is clean
    EXPECT_TRUE(Inverted(W, 20, 10));
    AdvanceClock(299);
    Drain();
    EXPECT_TRUE(Inverted(W, 20, 10));
    AdvanceClock(1);
    Drain();
    EXPECT_FALSE(Inverted(W, 20, 10));
    AdvanceClock(300);
    Drain();
    EXPECT_TRUE(Inverted(W, 20, 10));
    // Hide and show nest; the caret shows only when every hide is undone.
    HideCaret(W);
    HideCaret(W);
    EXPECT_FALSE(Inverted(W, 20, 10));
    ShowCaret(W);
    AdvanceClock(600);
    Drain();
    EXPECT_FALSE(Inverted(W, 20, 10));
    ShowCaret(W);
    EXPECT_TRUE(Inverted(W, 20, 10));
    TPoint P;
    ASSERT_TRUE(GetCaretPos(&P));
    EXPECT_EQ(P, TPoint(20, 10));
    // Another window cannot hide it; destroying it leaves the window clean.
    HWND Other = Make(FormStyle, 0, Bounds(300, 0, 100, 100));
    EXPECT_FALSE(HideCaret(Other));
    EXPECT_TRUE(Inverted(W, 20, 10));
    EXPECT_TRUE(DestroyCaret());
    EXPECT_FALSE(Inverted(W, 20, 10));
    EXPECT_FALSE(GetCaretPos(&P));
    EXPECT_FALSE(DestroyCaret());
}

TEST_F(CaretTest, PaintingSeesTheWindowWithoutTheCaret) {
    std::vector<bool> SeenWhilePainting;
    HWND W = Make(FormStyle, 0, Bounds(0, 0, 200, 100), nullptr, [&](HWND H, UINT M, WPARAM, LPARAM, LRESULT&) {
        if (M != WM_PAINT) return false;
        PAINTSTRUCT PS;
        BeginPaint(H, &PS);
        SeenWhilePainting.push_back(Inverted(H, 30, 30));
        TRect R(0, 0, 200, 100);
        FillRect(PS.hdc, &R, reinterpret_cast<HBRUSH>(uintptr_t(COLOR_WINDOW + 1)));
        EndPaint(H, &PS);
        return true;
    });
    Drain();
    CreateCaret(W, nullptr, 1, 10);
    SetCaretPos(30, 30);
    ShowCaret(W);
    ASSERT_TRUE(Inverted(W, 30, 30));
    SeenWhilePainting.clear();
    InvalidateRect(W, nullptr, TRUE);
    UpdateWindow(W);
    // Hidden while painting, so the painting did not wipe half of it: it shows again after.
    EXPECT_EQ(SeenWhilePainting, std::vector<bool>{false});
    EXPECT_TRUE(Inverted(W, 30, 30));
    // The blink keeps its phase across a paint.
    AdvanceClock(GetCaretBlinkTime());
    Drain();
    EXPECT_FALSE(Inverted(W, 30, 30));
    InvalidateRect(W, nullptr, TRUE);
    UpdateWindow(W);
    EXPECT_FALSE(Inverted(W, 30, 30));  // it was off before the paint: it stays off
    AdvanceClock(GetCaretBlinkTime());
    Drain();
    EXPECT_TRUE(Inverted(W, 30, 30));
}
