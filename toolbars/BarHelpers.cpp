/*
 * Gives the toolbar code its shared drawing, message and window helpers. Glyphs are composed in
 * memory bitmaps and copied out in one step, while arrows, frames and gradients are drawn directly
 * on the target. The dither brush and the menu sound player live in globals here; the brush is
 * made on first use and lasts until it is freed or rebuilt. The functions that take messages from
 * the queue post a quit again, so that the outer loop also ends. The lookup functions walk up from
 * a window, menu or item control to its control, root bar or manager.
 */
#include "BarHelpers.h"

#include "BarItemControl.h"
#include "BarManager.h"
#include "BarWindows.h"
#include "Bars.h"

#include "platform/controls/StdCtrls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImgList.h"

#include <algorithm>
#include <vector>

namespace {
// The brush and its pattern bitmap are owned here and are replaced and freed as a pair.
HBRUSH GDither = nullptr;
HBITMAP GDitherBitmap = nullptr;
// Empty until a player is set; menus are silent until then.
TMenuSoundPlayer GSoundPlayer;

// Restores what was selected into a DC and frees what was created, on every path.
struct TMemDc {
    HDC Dc;
    HGDIOBJ Old = nullptr;
    HBITMAP Bmp = nullptr;
    // Takes over the bitmap: the caller must not delete it or keep using its handle afterwards.
    TMemDc(HDC Like, HBITMAP B) : Dc(CreateCompatibleDC(Like)), Bmp(B) { Old = SelectObject(Dc, Bmp); }
    ~TMemDc() {
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back in
        // first.
        SelectObject(Dc, Old);
        DeleteDC(Dc);
        if (Bmp) DeleteObject(Bmp);
    }
    // A copy would delete the same DC and bitmap a second time.
    TMemDc(const TMemDc&) = delete;
    TMemDc& operator=(const TMemDc&) = delete;
};

// Meant for solid brushes, as a pattern brush has no single colour. If GetObject fails, the zeroed
// structure gives black.
COLORREF BrushColor(HBRUSH B) {
    LOGBRUSH LB{};
    GetObject(B, sizeof(LB), &LB);
    return LB.lbColor;
}
}  // namespace

// Turns the bitmap gray in place and leaves KeyColor pixels alone. The bitmap must not be selected
// into a DC, because GetDIBits and SetDIBits require that.
void GrayBitmap(HDC Dc, HBITMAP Bitmap, int Width, int Height, COLORREF KeyColor) {
    if (!Bitmap || Width <= 0 || Height <= 0) return;
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    Info.bmiHeader.biWidth = Width;
    // A negative height makes the rows run top-down. At 32 bits a pixel the rows need no padding,
    // so Width * Height values hold the whole image.
    Info.bmiHeader.biHeight = -Height;
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    Info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> Px(size_t(Width) * size_t(Height));
    if (!GetDIBits(Dc, Bitmap, 0, UINT(Height), Px.data(), &Info, DIB_RGB_COLORS)) return;
    // DIB pixels are 0x00RRGGBB; a COLORREF is 0x00BBGGRR.
    const uint32_t Key = (GetRValue(KeyColor) << 16) | (GetGValue(KeyColor) << 8) | GetBValue(KeyColor);
    for (uint32_t& P : Px) {
        // The key colour marks the transparent pixels, and DrawItemGlyph builds its mask from it
        // after the graying.
        if ((P & 0xFFFFFF) == Key) continue;
        // A plain average of the channels: pure red 0xFF0000 gives 255 / 3 = 85 and becomes
        // 0x555555.
        const uint32_t G = (((P >> 16) & 0xFF) + ((P >> 8) & 0xFF) + (P & 0xFF)) / 3;
        P = (G << 16) | (G << 8) | G;
    }
    SetDIBits(Dc, Bitmap, 0, UINT(Height), Px.data(), &Info, DIB_RGB_COLORS);
}

// Paints background and glyph for the whole of ItemRect. GlyphRect is in the same coordinates and
// may differ in size from the image, which is then stretched.
void DrawItemGlyph(HDC Dc, HBRUSH Background, const TRect& ItemRect, const TRect& GlyphRect, TBitmap* Bitmap,
                   TCustomImageList* Images, int ImageIndex, bool Enabled, bool Grayed, bool Flat, bool Selected,
                   bool Down, COLORREF ImageBkColor) {
    // A non-empty bitmap wins over the image list. With neither, nothing is drawn, not even the
    // background.
    const bool FromBitmap = Bitmap && !Bitmap->Empty();
    if (!FromBitmap && !Images) return;
    const int W = FromBitmap ? Bitmap->Width() : Images->Width();
    const int H = FromBitmap ? Bitmap->Height() : Images->Height();
    const int IW = ItemRect.Width(), IH = ItemRect.Height();
    if (W <= 0 || H <= 0 || IW <= 0 || IH <= 0) return;
    TRect G = GlyphRect;
    // The memory bitmap starts at the item's corner: an item at x = 100 with its glyph at 104
    // draws the glyph at 4.
    OffsetRect(&G, -ItemRect.Left, -ItemRect.Top);
    const int GW = G.Width(), GH = G.Height();

    TMemDc Img(Dc, CreateCompatibleBitmap(Dc, IW, IH));
    const TRect All(0, 0, IW, IH);
    FillRect(Img.Dc, &All, Background);
    const COLORREF BkColor = BrushColor(Background);

    if (Enabled) {
        TMemDc Colour(Dc, CreateCompatibleBitmap(Dc, W, H));
        if (FromBitmap) {
            BitBlt(Colour.Dc, 0, 0, W, H, Bitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
        } else {
            const TRect Box(0, 0, W, H);
            // The image list leaves transparent pixels untouched, so this fill gives them one
            // known colour.
            HBRUSH B = CreateSolidBrush(ImageBkColor);
            FillRect(Colour.Dc, &Box, B);
            DeleteObject(B);
            ImageList_Draw(Images->Handle(), ImageIndex, Colour.Dc, 0, 0, ILD_NORMAL);
        }
        // The bottom left pixel defines the transparent colour, so an image must not have visible
        // content there.
        const COLORREF Transparent = GetPixel(Colour.Dc, 0, H - 1);
        if (Grayed) {
            // Taken out of its DC for GrayBitmap and put back right after.
            SelectObject(Colour.Dc, Colour.Old);
            GrayBitmap(Dc, Colour.Bmp, W, H, Transparent);
            SelectObject(Colour.Dc, Colour.Bmp);
        }
        TMemDc Mask(Dc, CreateBitmap(W, H, 1, 1, nullptr));
        // In a colour to monochrome copy, pixels of the background colour become white and all
        // others black, so the mask is white outside the glyph.
        SetBkColor(Colour.Dc, Transparent);
        BitBlt(Mask.Dc, 0, 0, W, H, Colour.Dc, 0, 0, SRCCOPY);
        TPoint P{G.Left, G.Top};
        // A hot flat item looks raised: with the glyph's place at 4, the glyph is drawn at 3 and
        // its shadow at 5. The shadow goes first so that the glyph covers it.
        if (Flat && Selected && !Down) {
            P.X -= 1;
            P.Y -= 1;
            SetTextColor(Img.Dc, GetSysColor(COLOR_BTNSHADOW));
            SetBkColor(Img.Dc, BkColor);
            StretchBlt(Img.Dc, P.X + 2, P.Y + 2, GW, GH, Mask.Dc, 0, 0, W, H, SRCCOPY);
        }
        // On a black button face the glyph is drawn in inverse colours, so that its black lines
        // show up white.
        const bool Inverted = !Grayed && !(Flat && Selected) && (GetSysColor(COLOR_BTNFACE) & 0xFFFFFF) == 0;
        SetTextColor(Img.Dc, RGB(0, 0, 0));
        SetBkColor(Img.Dc, RGB(255, 255, 255));
        // Prepares the glyph's shape in the target, white normally and black when inverted. Pixels
        // outside the shape keep the background in both cases.
        StretchBlt(Img.Dc, P.X, P.Y, GW, GH, Mask.Dc, 0, 0, W, H, Inverted ? SRCAND : MERGEPAINT);
        SetTextColor(Colour.Dc, RGB(0, 0, 0));
        SetBkColor(Colour.Dc, RGB(255, 255, 255));
        // Whitens the transparent pixels of the colour copy, which makes them neutral in the last
        // step: AND with white, or OR with its inverse, leaves the target unchanged.
        BitBlt(Colour.Dc, 0, 0, W, H, Mask.Dc, 0, 0, SRCPAINT);
        StretchBlt(Img.Dc, P.X, P.Y, GW, GH, Colour.Dc, 0, 0, W, H, Inverted ? MERGEPAINT : SRCAND);
    } else {
        TMemDc Mask(Dc, CreateBitmap(W, H, 1, 1, nullptr));
        if (FromBitmap) {
            // The bitmap's own canvas holds it selected.
            HDC Src = Bitmap->Canvas()->Handle();
            // First of two passes: white pixels set the mask. The second XORs in the transparent
            // ones. With a transparent colour other than white, white and transparent pixels end
            // up white and the rest of the glyph black.
            const COLORREF OldBk = SetBkColor(Src, RGB(255, 255, 255));
            BitBlt(Mask.Dc, 0, 0, W, H, Src, 0, 0, SRCCOPY);
            SetBkColor(Src, GetPixel(Src, 0, H - 1));
            BitBlt(Mask.Dc, 0, 0, W, H, Src, 0, 0, SRCINVERT);
            // The DC belongs to the caller's bitmap, so its background colour is put back.
            SetBkColor(Src, OldBk);
        } else {
            // Pixels the image does not paint stay white and so count as outside the glyph.
            PatBlt(Mask.Dc, 0, 0, W, H, WHITENESS);
            ImageList_Draw(Images->Handle(), ImageIndex, Mask.Dc, 0, 0, ILD_NORMAL);
        }
        // These colours turn the mask's black pixels white on their way to the target; there the
        // selected brush is painted, and elsewhere the target stays.
        SetTextColor(Img.Dc, RGB(255, 255, 255));
        SetBkColor(Img.Dc, RGB(0, 0, 0));
        constexpr DWORD BrushWhereBlack = 0x00E20746;
        // The etched look: a highlight copy one pixel down and right, then the shadow copy over
        // it. Flat items get just the shadow copy.
        if (!Flat) {
            HGDIOBJ OldB = SelectObject(Img.Dc, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
            StretchBlt(Img.Dc, G.Left + 1, G.Top + 1, GW, GH, Mask.Dc, 0, 0, W, H, BrushWhereBlack);
            SelectObject(Img.Dc, OldB);
        }
        HGDIOBJ OldB = SelectObject(Img.Dc, GetSysColorBrush(COLOR_BTNSHADOW));
        StretchBlt(Img.Dc, G.Left, G.Top, GW, GH, Mask.Dc, 0, 0, W, H, BrushWhereBlack);
        SelectObject(Img.Dc, OldB);
    }
    // The single copy to the target avoids flicker.
    BitBlt(Dc, ItemRect.Left, ItemRect.Top, IW, IH, Img.Dc, 0, 0, SRCCOPY);
}

// Size counts the pixel steps from base to tip. A down arrow in a width of 19 has E = 11, (11 - 1)
// / 2 = 5, plus 1 for odd = 6, and a base of 2 * 6 - 1 = 11. Narrow rectangles still get 3.
int DropArrowSize(const TRect& R, bool Down) {
    const int E = Down ? R.Width() - 8 : R.Height() - 6;
    int Size = (E - 1) / 2;
    if (E % 2 != 0) ++Size;
    return std::max(3, Size);
}

void DrawDropArrow(HDC Dc, const TRect& R, bool Down, bool Enabled, bool Selected, bool Flat) {
    DrawArrow(Dc, R, Down, DropArrowSize(R, Down), Selected, Enabled, Flat);
}

// Draws a filled triangle centred in R, pointing down or, with Down false, to the right.
void DrawArrow(HDC Dc, const TRect& R, bool Down, int Size, bool Selected, bool Enabled, bool Flat) {
    const COLORREF Color =
        GetSysColor(!Enabled ? COLOR_BTNSHADOW : Selected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    const int N = Size;
    int X0, Y0;
    POINT Pts[3];
    if (Down) {
        // The base is 2N - 1 pixels wide, odd so that the tip sits in the middle. In a 16x16
        // rectangle at 0, 0 with N = 3, the corners are (5, 6), (9, 6) and (7, 8).
        X0 = (R.Left + R.Right - (2 * N - 1)) / 2;
        Y0 = (R.Top + R.Bottom - N) / 2;
        Pts[0] = {X0, Y0};
        Pts[1] = {X0 + 2 * N - 2, Y0};
        Pts[2] = {X0 + N - 1, Y0 + N - 1};
    } else {
        X0 = (R.Left + R.Right - N) / 2;
        Y0 = (R.Top + R.Bottom - (2 * N - 1)) / 2;
        Pts[0] = {X0, Y0};
        Pts[1] = {X0, Y0 + 2 * N - 2};
        Pts[2] = {X0 + N - 1, Y0 + N - 1};
    }
    HPEN Pen = CreatePen(PS_SOLID, 1, Color);
    HBRUSH Brush = CreateSolidBrush(Color);
    HGDIOBJ OldPen = SelectObject(Dc, Pen);
    HGDIOBJ OldBrush = SelectObject(Dc, Brush);
    Polygon(Dc, Pts, 3);
    SelectObject(Dc, OldBrush);
    DeleteObject(Brush);
    // Two parallel light lines along the lower right edge give a disabled arrow that is not flat
    // its etched look.
    if (!Enabled && !Flat) {
        HPEN Light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        SelectObject(Dc, Light);
        if (Down) {
            MoveToEx(Dc, X0 + N, Y0 + N - 1, nullptr);
            LineTo(Dc, X0 + 2 * N - 1, Y0);
            MoveToEx(Dc, X0 + N, Y0 + N, nullptr);
            LineTo(Dc, X0 + 2 * N, Y0);
        } else {
            MoveToEx(Dc, X0 + N - 1, Y0 + N, nullptr);
            LineTo(Dc, X0, Y0 + 2 * N - 1);
            MoveToEx(Dc, X0 + N, Y0 + N, nullptr);
            LineTo(Dc, X0, Y0 + 2 * N);
        }
        // Selecting the arrow's pen again releases the light one, so that it can be deleted.
        SelectObject(Dc, Pen);
        DeleteObject(Light);
    }
    SelectObject(Dc, OldPen);
    DeleteObject(Pen);
}

void DrawFlatSelectionFrame(HDC Dc, const TRect& R) { FrameRect(Dc, &R, GetSysColorBrush(COLOR_HIGHLIGHT)); }

// Builds a checkerboard of the button face and highlight colours. They are read once, so a change
// of the system colours needs another call.
void CreateDitherBrush() {
    HDC Screen = GetDC(nullptr);
    // Made from the screen DC, as a fresh memory DC would yield a monochrome bitmap.
    HBITMAP Bmp = CreateCompatibleBitmap(Screen, 8, 8);
    ReleaseDC(nullptr, Screen);
    {
        HDC Dc = CreateCompatibleDC(nullptr);
        HGDIOBJ Old = SelectObject(Dc, Bmp);
        const COLORREF Face = GetSysColor(COLOR_BTNFACE), Light = GetSysColor(COLOR_BTNHIGHLIGHT);
        for (int Y = 0; Y < 8; ++Y)
            for (int X = 0; X < 8; ++X) SetPixel(Dc, X, Y, (X % 2) == (Y % 2) ? Face : Light);
        SelectObject(Dc, Old);
        DeleteDC(Dc);
    }
    HBRUSH Brush = CreatePatternBrush(Bmp);
    // Frees the former pair, so handles handed out earlier by DitherBrush become invalid.
    FreeDitherBrush();
    GDither = Brush;
    GDitherBitmap = Bmp;
}

// The brush stays owned here: callers must neither delete it nor keep it beyond the next rebuild.
HBRUSH DitherBrush() {
    if (!GDither) CreateDitherBrush();
    return GDither;
}

void FreeDitherBrush() {
    if (GDither) DeleteObject(GDither);
    if (GDitherBitmap) DeleteObject(GDitherBitmap);
    // Null handles make a second call harmless and let DitherBrush create the brush anew.
    GDither = nullptr;
    GDitherBitmap = nullptr;
}

// Fills R from top to bottom in 256 colour steps, with start and end value given per channel. Step
// 0 has exactly the start colour and step 255 the end colour.
void FillGradient(TCanvas* Canvas, const TRect& R, int R1, int R2, int G1, int G2, int B1, int B2) {
    const int H = R.Height();
    int Top = R.Top;
    for (int I = 0; I < 256; ++I) {
        // Edges are computed from the full height, so rounding does not add up and the last band
        // ends at the bottom. With a height of 100, step 0 rounds to an empty band and is skipped,
        // and step 1 paints the first row.
        const int Bottom = R.Top + MulDiv(I + 1, H, 256);
        Canvas->Brush()->SetColor(TColor(RGB(R1 + MulDiv(I, R2 - R1, 255), G1 + MulDiv(I, G2 - G1, 255),
                                             B1 + MulDiv(I, B2 - B1, 255))));
        if (Bottom > Top) Canvas->FillRect(TRect(R.Left, Top, R.Right, Bottom));
        Top = Bottom;
    }
}

// False means that the modal loop must end, on an error as well as on a quit. Otherwise the
// message is still to be dispatched by the caller.
bool GetModalLoopMessage(MSG& Msg) {
    const BOOL R = GetMessage(&Msg, nullptr, 0, 0);
    if (R == -1) return false;
    if (R == 0) {
        PostQuitMessage(int(Msg.wParam));
        return false;
    }
    return true;
}

// The caller owns the form. Without a manager it keeps its default font.
std::unique_ptr<TForm> NewComboDialog(TBarManager* Manager, const QString& Caption) {
    std::unique_ptr<TForm> F(new TForm(nullptr, TCustomForm::TCreateNew{}));
    F->AfterConstruction();
    F->SetCaption(Caption);
    if (Manager) F->Font()->Assign(Manager->Font());
    F->SetPosition(poScreenCenter);
    return F;
}

// The form owns the button. mrOk makes it the Enter button and mrCancel the Esc button; with
// mrNone a click does not close the dialog by itself.
TButton* AddDialogButton(TWinControl* Form, const QString& Caption, int ModalResult) {
    auto* B = new TButton(Form);
    B->SetParent(Form);
    B->SetCaption(Caption);
    if (ModalResult == mrOk) B->SetDefault(true);
    if (ModalResult == mrCancel) B->SetCancel(true);
    if (ModalResult != mrNone) B->SetModalResult(ModalResult);
    return B;
}

TWinControl* FindOwningControl(HWND Window) {
    // Starts with the window itself. For a popup window GetParent returns the owner, so the walk
    // also crosses from a popup to its owner.
    for (HWND W = Window; W; W = GetParent(W))
        if (TWinControl* C = TWinControl::FindControl(W)) return C;
    return nullptr;
}

// The window does not count as its own child. Owners of popups count as ancestors here.
bool IsChildWindowOf(HWND Window, HWND Ancestor) {
    if (!Ancestor) return false;
    for (HWND W = GetParent(Window); W; W = GetParent(W))
        if (W == Ancestor) return true;
    return false;
}

HWND DeepestChildAt(HWND Window, TPoint ClientPoint) {
    for (;;) {
        // Finds direct children only, hence the loop. Disabled children are included; hidden ones
        // are skipped.
        HWND Child = ChildWindowFromPointEx(Window, ClientPoint, CWP_SKIPINVISIBLE);
        if (!Child || Child == Window) return Window;
        // The point must be in the child's coordinates before the next round searches there.
        MapWindowPoints(Window, Child, &ClientPoint, 1);
        Window = Child;
    }
}

HWND WindowAtPoint(TPoint ScreenPoint) {
    // WindowFromPoint passes over disabled windows; the descent from its result finds a disabled
    // child.
    HWND W = WindowFromPoint(ScreenPoint);
    if (!W) return nullptr;
    ScreenToClient(W, &ScreenPoint);
    return DeepestChildAt(W, ScreenPoint);
}

bool IsPrimaryButtonDown() {
    // GetAsyncKeyState reports the physical buttons, so swapped buttons have to be mapped here.
    return (GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) & 0x8000) != 0;
}

bool IsSecondaryButtonDown() {
    return (GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_LBUTTON : VK_RBUTTON) & 0x8000) != 0;
}

namespace {
// Dispatches the waiting messages of the range and returns when there are none; the peek keeps
// GetMessage from blocking.
void ProcessMessages(UINT First, UINT Last) {
    MSG M;
    while (PeekMessage(&M, nullptr, First, Last, PM_NOREMOVE)) {
        const int R = GetMessage(&M, nullptr, First, Last);
        if (R == -1) break;
        // A quit message gets through whatever the range, so it can turn up here.
        if (R == 0) {
            PostQuitMessage(int(M.wParam));
            break;
        }
        DispatchMessage(&M);
    }
}
}  // namespace

void ProcessMouseMessages() { ProcessMessages(WM_MOUSEFIRST, 0x020A); }
// WM_PAINT keeps coming until the window's update region is validated, so the loop relies on paint
// handlers that do so.
void ProcessPaintMessages() { ProcessMessages(WM_PAINT, WM_PAINT); }

bool IsMouseLeaveTracked(HWND Window) {
    TRACKMOUSEEVENT T{};
    T.cbSize = sizeof(T);
    T.dwFlags = TME_QUERY;
    T.hwndTrack = Window;
    // The query fills T with the thread's current tracking, which may belong to another window, so
    // the handle is compared too.
    return TrackMouseEvent(&T) && (T.dwFlags & TME_LEAVE) && T.hwndTrack == Window;
}

void StartMouseLeaveTracking(HWND Window) {
    if (!Window || IsMouseLeaveTracked(Window)) return;
    TRACKMOUSEEVENT T{};
    T.cbSize = sizeof(T);
    T.dwFlags = TME_LEAVE;
    T.hwndTrack = Window;
    TrackMouseEvent(&T);
}

void StopMouseLeaveTracking(HWND Window) {
    if (!Window || !IsMouseLeaveTracked(Window)) return;
    TRACKMOUSEEVENT T{};
    T.cbSize = sizeof(T);
    T.dwFlags = TME_CANCEL | TME_LEAVE;
    T.hwndTrack = Window;
    TrackMouseEvent(&T);
    // Cancelling suppresses the system's own message, so it is sent here and the window can drop
    // its hot state at once.
    SendMessage(Window, WM_MOUSELEAVE, 0, 0);
}

void PlayMenuSound(int Sound) {
    // Any value other than msMenuPopup plays the command sound.
    if (GSoundPlayer) GSoundPlayer(Sound == msMenuPopup ? "MenuPopup" : "MenuCommand");
}

TMenuSoundPlayer SetMenuSoundPlayer(TMenuSoundPlayer Player) {
    // After the swap Player holds the former player, which the caller can keep and set again
    // later.
    std::swap(GSoundPlayer, Player);
    return Player;
}

// Climbs through parent bars and from a menu to the bar that holds its opener: a sub-menu opened
// from a toolbar's menu leads to the toolbar. A control that is being destroyed ends the climb and
// is returned.
TCustomBarControl* GetRootBarControl(TCustomBarControl* Control) {
    TCustomBarControl* W = Control;
    while (W && !W->Destroying()) {
        if (TCustomBarControl* P = W->ParentBarControl()) {
            W = P;
            continue;
        }
        auto* Menu = dynamic_cast<TBarSubMenuControl*>(W);
        TBarItemControl* Opener = Menu ? Menu->OpenerControl() : nullptr;
        // An opener on the same menu would keep the loop on one spot.
        if (Opener && Opener->Parent() && Opener->Parent() != W) {
            W = Opener->Parent();
            continue;
        }
        break;
    }
    return W;
}

// A menu without a bar above it, such as a free-standing popup, has no root toolbar and gives
// nullptr.
TCustomBarControl* GetRootToolbar(TCustomBarControl* Control) {
    TCustomBarControl* R = GetRootBarControl(Control);
    return dynamic_cast<TBarSubMenuControl*>(R) ? nullptr : R;
}

TCustomBarControl* GetItemControlRootBar(TBarItemControl* Control) {
    return Control ? GetRootBarControl(Control->Parent()) : nullptr;
}

TCustomBarControl* GetItemControlRootToolbar(TBarItemControl* Control) {
    return Control ? GetRootToolbar(Control->Parent()) : nullptr;
}

bool IsVerticalBarControl(const TCustomBarControl* Control) {
    auto* T = dynamic_cast<const TBarControl*>(Control);
    return T && T->IsVertical();
}

bool IsRotatedBarControl(const TCustomBarControl* Control) {
    auto* T = dynamic_cast<const TBarControl*>(Control);
    return T && T->IsRotated();
}

int SmallCaptionHeight() { return GetSystemMetrics(SM_CYSMCAPTION); }

TBarManager* BarWindowManager(HWND Window) {
    auto* W = dynamic_cast<TCustomBarControl*>(Window ? TWinControl::FindControl(Window) : nullptr);
    // The manager is asked for only after the control has been found alive; other windows give
    // nullptr.
    return W && IsBarControlAlive(W) ? W->BarManager() : nullptr;
}

// R comes back one pixel smaller on each side, which leaves the caller the area inside the frame.
void DrawDesignPlaceholder(HDC Dc, TRect& R, HBRUSH Background) {
    FrameRect(Dc, &R, GetSysColorBrush(COLOR_BTNSHADOW));
    InflateRect(&R, -1, -1);
    LOGBRUSH LB{};
    GetObject(Background, sizeof(LB), &LB);
    HBRUSH Hatch = CreateHatchBrush(HS_BDIAGONAL, GetSysColor(COLOR_BTNSHADOW));
    // In opaque mode the gaps between the hatch lines take the DC's background colour, here that
    // of the given brush.
    const COLORREF OldBk = SetBkColor(Dc, LB.lbColor);
    const int OldMode = SetBkMode(Dc, OPAQUE);
    FillRect(Dc, &R, Hatch);
    SetBkMode(Dc, OldMode);
    SetBkColor(Dc, OldBk);
    DeleteObject(Hatch);
}
