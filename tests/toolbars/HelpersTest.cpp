/*
 * Checks the toolbar drawing helpers pixel by pixel, then drives toolbar and menu windows with
 * simulated input. The BarHelpers tests paint on a fresh off-screen bitmap or on a TBitmap and
 * compare chosen points with colours worked out by hand. The BarWindowTest tests send clicks, keys
 * and waits through their fixture, let the messages run, and then ask for windows, pixels, focus
 * or recorded events. Positions given to the mouse or compared with a menu's place are screen
 * coordinates, so client points are converted first. Handlers that capture a test's locals are
 * taken out again before those locals go.
 */
#include "WindowsSupport.h"

#include "toolbars/BarHelpers.h"

#include "platform/graphics/Graphics.h"

#include <memory>

namespace {
// A 20x20 off-screen surface to paint on and read back.
struct TSurface {
    HDC Dc = CreateCompatibleDC(nullptr);
    HBITMAP Bmp;
    HGDIOBJ Old;
    explicit TSurface(int W = 20, int H = 20) {
        // The bitmap is made to match the screen, not Dc: a new memory DC holds a monochrome 1x1
        // bitmap, and one compatible with it would have no colours.
        HDC S = GetDC(nullptr);
        Bmp = CreateCompatibleBitmap(S, W, H);
        ReleaseDC(nullptr, S);
        Old = SelectObject(Dc, Bmp);
    }
    ~TSurface() {
        // The order matters: a bitmap cannot be deleted while it is selected into a DC, so the old
        // one goes back first.
        SelectObject(Dc, Old);
        DeleteObject(Bmp);
        DeleteDC(Dc);
    }
    // The mask leaves the three colour bytes for comparing with RGB values. GetPixel's failure
    // value 0xFFFFFFFF also becomes 0xFFFFFF, so a point outside the bitmap reads as white.
    COLORREF At(int X, int Y) const { return GetPixel(Dc, X, Y) & 0xFFFFFF; }
};

constexpr COLORREF Key = RGB(255, 0, 255), Red = RGB(200, 0, 0), White = RGB(255, 255, 255);

// An 8x8 glyph: magenta (transparent, bottom-left) around a red 4x4 square at (2, 2) whose pixel
// (3, 3) is white.
std::unique_ptr<TBitmap> Glyph() {
    auto B = std::make_unique<TBitmap>();
    B->SetSize(8, 8);
    HDC Dc = B->Canvas()->Handle();
    for (int Y = 0; Y < 8; ++Y)
        for (int X = 0; X < 8; ++X) SetPixel(Dc, X, Y, X >= 2 && X < 6 && Y >= 2 && Y < 6 ? Red : Key);
    SetPixel(Dc, 3, 3, White);
    return B;
}
}  // namespace

TEST(BarHelpers, GlyphPainterStates) {
    auto G = Glyph();
    const COLORREF Bg = RGB(10, 20, 30), Shadow = GetSysColor(COLOR_BTNSHADOW) & 0xFFFFFF,
                   Light = GetSysColor(COLOR_BTNHIGHLIGHT) & 0xFFFFFF;
    HBRUSH Brush = CreateSolidBrush(Bg);
    // GR is 8x8 like the glyph, so nothing is scaled and glyph pixel (x, y) lands at (6 + x, 6 +
    // y); the white one is at (9, 9).
    const TRect Item(0, 0, 20, 20), GR(6, 6, 14, 14);  // the red square lies at (8..11, 8..11)
    struct Case {
        const char* Name;
        // The rows below fill these flags by position, in the order in which DrawItemGlyph takes
        // them.
        bool Enabled, Grayed, Flat, Selected, Down;
        std::vector<std::tuple<int, int, COLORREF>> Expect;
    };
    // The mean of the red pixel's channels in whole numbers: (200 + 0 + 0) / 3 = 66.
    const COLORREF Grey = RGB(200 / 3, 200 / 3, 200 / 3);
    // Points are chosen where the layers differ. In "flat hot" the red covers 7..10 and the shadow
    // 9..12, so (11, 11) and (12, 12) show only shadow. In "disabled" the shape covers 8..11 and
    // its highlight 9..12, which leaves (12, 12) to the highlight; the flat variant has no such
    // copy and keeps the background there.
    const std::vector<Case> Cases = {
        {"normal", true, false, false, false, false, {{6, 6, Bg}, {8, 8, Red}, {9, 9, White}, {12, 12, Bg}}},
        {"greyed", true, true, false, false, false, {{6, 6, Bg}, {8, 8, Grey}, {9, 9, White}}},
        // Raised one pixel up and left, its shadow one pixel right and below its place.
        {"flat hot", true, false, true, true, false, {{7, 7, Red}, {11, 11, Shadow}, {12, 12, Shadow}, {13, 13, Bg}}},
        {"flat hot down", true, false, true, true, true, {{7, 7, Bg}, {8, 8, Red}, {12, 12, Bg}}},
        // Embossed: the highlight copy one pixel right and below, the shadow shape in place; white
        // pixels are not part of the shape.
        {"disabled", false, false, false, false, false, {{8, 8, Shadow}, {12, 12, Light}, {7, 7, Bg}}},
        {"disabled flat", false, false, true, false, false, {{8, 8, Shadow}, {9, 9, Bg}, {12, 12, Bg}}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TSurface S;
        DrawItemGlyph(S.Dc, Brush, Item, GR, G.get(), nullptr, -1, C.Enabled, C.Grayed, C.Flat, C.Selected, C.Down, 0);
        // Only DrawItemGlyph has painted on this surface, so the background colour here shows that
        // it fills Item outside GR as well.
        EXPECT_EQ(S.At(0, 0), Bg);
        for (auto [X, Y, Color] : C.Expect) EXPECT_EQ(S.At(X, Y), Color) << X << "," << Y;
    }
    // Stretched to twice its size.
    TSurface S;
    // Each glyph pixel becomes 2x2, so the red columns 2..5 cover 2 + 2 * 2 = 6 up to 2 + 2 * 6 -
    // 1 = 13, and 14 is background again.
    DrawItemGlyph(S.Dc, Brush, Item, TRect(2, 2, 18, 18), G.get(), nullptr, -1, true, false, false, false, false, 0);
    EXPECT_EQ(S.At(6, 6), Red);
    EXPECT_EQ(S.At(13, 13), Red);
    EXPECT_EQ(S.At(14, 14), Bg);
    DeleteObject(Brush);
}

TEST(BarHelpers, GrayBitmapKeepsTheKeyColour) {
    auto G = Glyph();
    // GDI lets a bitmap be selected into only one DC at a time, so it is detached from G while
    // GrayBitmap works on the bare handle, and put back before the pixels are read.
    HBITMAP H = G->ReleaseHandle();
    HDC Screen = GetDC(nullptr);
    GrayBitmap(Screen, H, 8, 8, Key);
    ReleaseDC(nullptr, Screen);
    G->SetHandle(H);
    HDC Dc = G->Canvas()->Handle();
    // The key colour would average to (255 + 0 + 255) / 3 = 170 if it were greyed like the rest;
    // it has to stay exact to keep marking the transparent pixels. White is its own average.
    EXPECT_EQ(GetPixel(Dc, 0, 7) & 0xFFFFFF, Key);
    EXPECT_EQ(GetPixel(Dc, 2, 2) & 0xFFFFFF, RGB(66, 66, 66));
    EXPECT_EQ(GetPixel(Dc, 3, 3) & 0xFFFFFF, White);
}

TEST(BarHelpers, ArrowsSizesAndShapes) {
    EXPECT_EQ(DropArrowSize(TRect(0, 0, 16, 22), false), 7);  // E = 16
    EXPECT_EQ(DropArrowSize(TRect(0, 0, 12, 16), true), 3);   // E = 4, the minimum
    // Because of this step the size does not grow evenly with the width: 17 gives 5, but 18 gives
    // 4.
    EXPECT_EQ(DropArrowSize(TRect(0, 0, 17, 16), true), 5);   // E = 9: odd adds one
    EXPECT_EQ(DropArrowSize(TRect(0, 0, 18, 16), true), 4);   // E = 10
    // A down arrow of size 4 in a 20x20 rectangle: X0 = 6, Y0 = 8, rows narrowing to (9, 11).
    const COLORREF Text = GetSysColor(COLOR_BTNTEXT) & 0xFFFFFF, Sel = GetSysColor(COLOR_HIGHLIGHTTEXT) & 0xFFFFFF,
                   Shadow = GetSysColor(COLOR_BTNSHADOW) & 0xFFFFFF, Light = GetSysColor(COLOR_BTNHIGHLIGHT) & 0xFFFFFF;
    struct Case {
        bool Selected, Enabled, Flat;
        COLORREF Body, Edge;
    };
    for (const Case& C : {Case{false, true, false, Text, 0}, Case{true, true, false, Sel, 0},
                          Case{false, false, false, Shadow, Light}, Case{false, false, true, Shadow, 0}}) {
        TSurface S;
        // The black ground makes 0 mean "not painted", which is also what an Edge of 0 stands for
        // in the cases.
        PatBlt(S.Dc, 0, 0, 20, 20, BLACKNESS);
        DrawArrow(S.Dc, TRect(0, 0, 20, 20), true, 4, C.Selected, C.Enabled, C.Flat);
        // The first row is 2 * 4 - 1 = 7 pixels wide, 6..12, and each row below loses one at both
        // ends until only (9, 11) is left. The two zero checks lie just outside the left end and
        // the tip.
        EXPECT_EQ(S.At(6, 8), C.Body);
        EXPECT_EQ(S.At(12, 8), C.Body);
        EXPECT_EQ(S.At(9, 11), C.Body);
        EXPECT_EQ(S.At(5, 8), 0u);
        EXPECT_EQ(S.At(9, 12), 0u);
        EXPECT_EQ(S.At(10, 12), C.Edge);  // the highlight line from (X0 + N, Y0 + N) of a disabled arrow
        // The other end of the same diagonal, which climbs from (10, 12) through (11, 11) and (12,
        // 10) to here.
        EXPECT_EQ(S.At(13, 9), C.Edge);
    }
    TSurface S;
    PatBlt(S.Dc, 0, 0, 20, 20, BLACKNESS);
    // The same shape turned sideways: column 8 runs from 6 to 12 and the tip is at (11, 9).
    DrawArrow(S.Dc, TRect(0, 0, 20, 20), false, 4, false, true, false);  // X0 = 8, Y0 = 6
    EXPECT_EQ(S.At(8, 6), Text);
    EXPECT_EQ(S.At(8, 12), Text);
    EXPECT_EQ(S.At(11, 9), Text);
    EXPECT_EQ(S.At(12, 9), 0u);
}

TEST(BarHelpers, DitherAndGradient) {
    TSurface S(8, 8);
    const TRect All(0, 0, 8, 8);
    FillRect(S.Dc, &All, DitherBrush());
    const COLORREF Face = GetSysColor(COLOR_BTNFACE) & 0xFFFFFF, Light = GetSysColor(COLOR_BTNHIGHLIGHT) & 0xFFFFFF;
    // A checkerboard: pixels with an even X + Y have the face colour, odd ones the highlight, as
    // (6, 7) with its sum of 13.
    EXPECT_EQ(S.At(0, 0), Face);
    EXPECT_EQ(S.At(1, 1), Face);
    EXPECT_EQ(S.At(1, 0), Light);
    EXPECT_EQ(S.At(6, 7), Light);
    HBRUSH Before = DitherBrush();
    CreateDitherBrush();
    EXPECT_NE(DitherBrush(), nullptr);
    (void)Before;

    auto B = std::make_unique<TBitmap>();
    B->SetSize(4, 512);
    // Red runs from 0 to 255, green stays at 100 and blue runs from 255 to 0. The 512 rows make
    // 256 bands of two, so row 2 begins band 1 and row 511 lies in band 255.
    FillGradient(B->Canvas(), TRect(0, 0, 4, 512), 0, 255, 100, 100, 255, 0);
    HDC Dc = B->Canvas()->Handle();
    EXPECT_EQ(GetPixel(Dc, 0, 0) & 0xFFFFFF, RGB(0, 100, 255));
    EXPECT_EQ(GetPixel(Dc, 3, 1) & 0xFFFFFF, RGB(0, 100, 255));  // a band is two rows here
    EXPECT_EQ(GetPixel(Dc, 0, 2) & 0xFFFFFF, RGB(1, 100, 254));
    EXPECT_EQ(GetPixel(Dc, 0, 511) & 0xFFFFFF, RGB(255, 100, 0));
}

TEST_F(BarWindowTest, WindowLookupsAndRoots) {
    TPoint P(30, 210);  // inside the edit on the form
    ::ClientToScreen(Form->Handle(), &P);
    EXPECT_EQ(WindowAtPoint(P), Edit->Handle());
    EXPECT_EQ(FindOwningControl(Edit->Handle()), Edit);
    EXPECT_TRUE(IsChildWindowOf(Edit->Handle(), Form->Handle()));
    EXPECT_FALSE(IsChildWindowOf(Form->Handle(), Edit->Handle()));
    EXPECT_EQ(FindOwningControl(nullptr), nullptr);

    // A sub-menu's root is the main-menu toolbar it was opened from.
    Click(At(MainMenu->ItemLinks(), File));
    // The sub-menu is opened by resting the mouse on its item, not by a click, so the hover delay
    // has to pass before its window exists.
    MoveTo(At(File->ItemLinks(), Recent));
    Wait(SubMenuHoverDelay);
    ASSERT_TRUE(Menu(Recent));
    EXPECT_EQ(GetRootBarControl(Menu(Recent)), Window(MainMenu));
    EXPECT_EQ(GetRootToolbar(Menu(Recent)), Window(MainMenu));
    EXPECT_EQ(GetItemControlRootBar(LinkOf(Recent->ItemLinks(), First)->Control()), Window(MainMenu));
    EXPECT_FALSE(IsVerticalBarControl(Window(MainMenu)));
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
}

TEST_F(BarWindowTest, MenuSoundsForOpeningAndCommands) {
    std::vector<std::string> Sounds;
    // The recorder replaces the sound player and holds a reference to the local Sounds, so it must
    // be removed before the test returns.
    SetMenuSoundPlayer([&](const char* N) { Sounds.push_back(N); });
    Click(At(MainMenu->ItemLinks(), File));
    EXPECT_EQ(Sounds, std::vector<std::string>{"MenuPopup"});
    Click(At(File->ItemLinks(), Open));
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(Sounds, (std::vector<std::string>{"MenuPopup", "MenuCommand"}));
    // A toolbar button runs silently.
    Click(At(Tools->ItemLinks(), New));
    EXPECT_EQ(Sounds.size(), 2u);
    SetMenuSoundPlayer(nullptr);
}

TEST_F(BarWindowTest, MouseLeaveTrackingStartsOnceAndStopsWithALeave) {
    TBarControl* T = Window(Tools);
    HWND H = T->Handle();
    // Ends tracking that may already be on, so that the checks start from a known state.
    StopMouseLeaveTracking(H);
    EXPECT_FALSE(IsMouseLeaveTracked(H));
    StartMouseLeaveTracking(H);
    EXPECT_TRUE(IsMouseLeaveTracked(H));
    StartMouseLeaveTracking(H);
    EXPECT_TRUE(IsMouseLeaveTracked(H));
    // Starts are not counted: one stop ends the tracking after two starts.
    StopMouseLeaveTracking(H);
    EXPECT_FALSE(IsMouseLeaveTracked(H));
}

TEST_F(BarWindowTest, AVerticalBarPaintsItsCaptionsDownwards) {
    TBar* Side = Manager->Bars()->Add();
    Side->SetCaption(QStringLiteral("Side"));
    Side->SetDockingStyle(dsLeft);
    auto* Wide = new TBarButton(Form);
    // Eight wide letters make the caption much longer than it is high, so its direction shows
    // clearly in the proportions of its pixels.
    Wide->SetCaption(QStringLiteral("MMMMMMMM"));
    Wide->SetPaintStyle(psCaption);
    Link(Side->ItemLinks(), Wide);
    Side->SetVisible(true);
    Pump();
    TBarControl* W = Window(Side);
    ASSERT_TRUE(W);
    W->Update();
    // The text pixels of the caption: a band much taller than wide.
    auto Extent = [&](TCustomBarControl* Bar, const TRect& R) {
        // The box starts inside out, so the first matching pixel sets all four sides: (5, 7) alone
        // gives (5, 7, 6, 8), with right and bottom exclusive. Without a match Left stays greater
        // than Right.
        TRect Box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            for (int X = R.Left; X < R.Right; ++X)
                if (Pixel(Bar, X, Y) == Sys(COLOR_BTNTEXT))
                    Box = TRect(std::min(Box.Left, X), std::min(Box.Top, Y), std::max(Box.Right, X + 1),
                                std::max(Box.Bottom, Y + 1));
        return Box;
    };
    const TRect R = LinkOf(Side->ItemLinks(), Wide)->ItemRect;
    EXPECT_GT(R.Height(), R.Width());
    const TRect Text = Extent(W, R);
    // Fails if no text pixel was found, before the height and width of an inside-out box are used.
    ASSERT_LT(Text.Left, Text.Right);
    EXPECT_GT(Text.Height(), 2 * Text.Width());
    // Docked at the top again, the same caption runs across.
    Side->SetDockingStyle(dsTop);
    Pump();
    // The window is looked up again, so the test does not depend on the old pointer surviving the
    // change of docking side.
    W = Window(Side);
    W->Update();
    const TRect Across = Extent(W, LinkOf(Side->ItemLinks(), Wide)->ItemRect);
    EXPECT_GT(Across.Width(), 2 * Across.Height());
}

TEST_F(BarWindowTest, FlatMenusCastATwoPixelShadow) {
    for (TBarManagerStyle Style : {bmsStandard, bmsFlat}) {
        SCOPED_TRACE(int(Style));
        Manager->SetStyle(Style);
        Pump();
        Click(At(MainMenu->ItemLinks(), File));
        TBarSubMenuControl* M = Menu(File);
        ASSERT_TRUE(M);
        M->Update();
        // The image covers the whole window with its frame and shadow, so it is indexed by window
        // size, not client size.
        const QImage* Img = GetWindowImage(M->Handle());
        TRect WR, CR;
        GetWindowRect(M->Handle(), &WR);
        CR = M->ClientRect();
        const int W = WR.Width(), H = WR.Height();
        const QRgb Grey = qRgb(128, 128, 128) & 0xFFFFFF;
        if (Style == bmsFlat) {
            // Client: 1-px frame round it, 2 px of shadow at the right and bottom.
            EXPECT_EQ(CR.Width(), W - 4);
            EXPECT_EQ(CR.Height(), H - 4);
            EXPECT_EQ(Img->pixel(W - 1, H / 2) & 0xFFFFFF, Grey);
            EXPECT_EQ(Img->pixel(W - 2, 2) & 0xFFFFFF, Grey);
            EXPECT_EQ(Img->pixel(W / 2, H - 1) & 0xFFFFFF, Grey);
            EXPECT_EQ(Img->pixel(W - 3, H / 2) & 0xFFFFFF, Sys(COLOR_BTNTEXT));  // the frame
            // The corners beside the shadow are not part of the window.
            HRGN R = CreateRectRgn(0, 0, 0, 0);
            // GetWindowRgn copies into a region that must already exist, and returns ERROR for a
            // window that has none.
            ASSERT_NE(GetWindowRgn(M->Handle(), R), ERROR);
            EXPECT_FALSE(PtInRegion(R, W - 1, 0));
            EXPECT_FALSE(PtInRegion(R, 0, H - 1));
            // The shadow is set off by two pixels, so its right strip begins at row 2, below the
            // cut corner.
            EXPECT_TRUE(PtInRegion(R, W - 1, 2));
            DeleteObject(R);
        } else {
            EXPECT_EQ(CR.Width(), W - 2);
            EXPECT_NE(Img->pixel(W - 1, H / 2) & 0xFFFFFF, Grey);
        }
        Key(VK_ESCAPE);
        Key(VK_ESCAPE);
    }
}

// Focusing the in-place window of an edit in a menu activates the menu window; that is no reason to
// close the menus (the control pressed would be freed under its own feet).
TEST_F(BarWindowTest, AnEditInAMenuTakesTheTypingAndTheMenuStaysOpen) {
    auto* Find = new TBarEdit(Form);
    Find->SetCaption(QStringLiteral("Find"));
    Link(File->ItemLinks(), Find);
    Click(At(MainMenu->ItemLinks(), File));
    ASSERT_TRUE(Menu(File));
    Click(At(File->ItemLinks(), Find));
    ASSERT_TRUE(Menu(File));
    auto* C = dynamic_cast<TBarWinControl*>(LinkOf(File->ItemLinks(), Find)->Control());
    ASSERT_TRUE(C);
    EXPECT_TRUE(C->EditorShown());
    EXPECT_EQ(GetFocus(), C->EditHandle());
    // The loop also meets the literal's closing zero, which the test on Ch skips. Letter keys have
    // the codes of the capital letters, so 'b' is sent as key 0x42 with the character 'b'.
    for (char32_t Ch : U"abc") if (Ch) Key(WORD(0x41 + (Ch - U'a')), Ch);
    Key(VK_RETURN);
    // Return both hands the typed text to the item and closes the menu.
    EXPECT_EQ(Find->Text(), QStringLiteral("abc"));
    EXPECT_EQ(Menu(File), nullptr);
}

// Shift+F10 and the context-menu key open the linked popup menu of the focused control at its caret.
TEST_F(BarWindowTest, TheContextMenuKeyOpensTheFocusedControlsPopupMenu) {
    auto* Popup = new TBarPopupMenu(Form);
    Popup->SetBarManager(Manager);
    Link(Popup->ItemLinks(), Item("&Properties"));
    TBarPopupMenuLink* PL = Manager->PopupMenuLinks()->Add();
    PL->SetControl(Edit);
    PL->SetPopupMenu(Popup);
    Edit->SetFocus();
    Pump();
    ASSERT_EQ(GetFocus(), Edit->Handle());
    TPoint Caret;
    // GetCaretPos answers in client coordinates of the window with the caret, while the menu's
    // Left and Top are compared on the screen.
    GetCaretPos(&Caret);
    ::ClientToScreen(Edit->Handle(), &Caret);
    for (int Way = 0; Way < 2; ++Way) {
        SCOPED_TRACE(Way);
        int Step = 0;
        TPoint Opened(-1, -1);
        // Called while the program waits for input. Only the first call acts: it notes where the
        // menu stands and sends Escape to close it. If no menu is open by then, Opened keeps (-1,
        // -1) and the comparison below fails.
        SetWaitHandler([&] {
            if (Step++ != 0) return false;
            if (auto* W = dynamic_cast<TBarSubMenuControl*>(Popup->ItemLinks()->BarControl()))
                Opened = TPoint(W->Left(), W->Top());
            InputKeyPress(VK_ESCAPE);
            return true;
        });
        if (Way == 0) {
            InputKey(VK_SHIFT, true);
            InputKeyPress(VK_F10);
            // Shift must be up again, or it would still be held for the later key presses, among
            // them the plain F10.
            InputKey(VK_SHIFT, false);
        } else {
            InputKeyPress(VK_APPS);
        }
        Pump();
        // The handler refers to Step and Opened of this pass, so it goes before they do.
        SetWaitHandler(nullptr);
        EXPECT_EQ(Opened, Caret);
        EXPECT_EQ(Popup->ItemLinks()->BarControl(), nullptr);
        EXPECT_EQ(GetFocus(), Edit->Handle());
    }
    // F10 without Shift does not.
    int Opened = 0;
    SetWaitHandler([&] {
        // Adds one for each wait that finds the menu open; returning false without sending input
        // leaves the program to itself.
        Opened += Popup->ItemLinks()->BarControl() != nullptr;
        return false;
    });
    InputKeyPress(VK_F10);
    Pump();
    SetWaitHandler(nullptr);
    EXPECT_EQ(Opened, 0);
}

// A right click on a control with a linked popup menu shows the menu at the mouse; a link whose
// OnAction refuses shows nothing and the form sees the click.
TEST_F(BarWindowTest, ARightClickShowsTheLinkedPopupMenuAtTheMouse) {
    auto* Popup = new TBarPopupMenu(Form);
    Popup->SetBarManager(Manager);
    Link(Popup->ItemLinks(), Item("&Properties"));
    TBarPopupMenuLink* PL = Manager->PopupMenuLinks()->Add();
    PL->SetControl(Edit);
    PL->SetPopupMenu(Popup);
    TPoint P(40, 210);
    ::ClientToScreen(Form->Handle(), &P);
    int Step = 0;
    TPoint Opened(-1, -1);
    SetWaitHandler([&] {
        if (Step++ != 0) return false;
        if (auto* W = dynamic_cast<TBarSubMenuControl*>(Popup->ItemLinks()->BarControl()))
            Opened = TPoint(W->Left(), W->Top());
        InputKeyPress(VK_ESCAPE);
        return true;
    });
    MoveTo(P);
    InputMouseButton(TTestButton::Right, true, P);
    InputMouseButton(TTestButton::Right, false, P);
    Pump();
    SetWaitHandler(nullptr);
    EXPECT_EQ(Opened, P);
    EXPECT_EQ(Popup->ItemLinks()->BarControl(), nullptr);

    bool Asked = false;
    // Asked records that the link was really consulted, and for a mouse click. Without it, Shown
    // staying 0 could just mean that the click never arrived.
    PL->OnAction = [&](TBarPopupMenuLink*, int&, int&, bool ByMouse, bool& Allow) {
        Asked = ByMouse;
        Allow = false;
    };
    int Shown = 0;
    SetWaitHandler([&] {
        Shown += Popup->ItemLinks()->BarControl() != nullptr;
        return false;
    });
    // Moves the clock on so that the second press at the same point does not count as a double
    // click with the first.
    AdvanceClock(1000);
    InputMouseButton(TTestButton::Right, true, P);
    InputMouseButton(TTestButton::Right, false, P);
    Pump();
    SetWaitHandler(nullptr);
    EXPECT_TRUE(Asked);
    EXPECT_EQ(Shown, 0);
}
