/*
 * Implements the windows of toolbars and menus and feeds them input. TCustomBarControl holds the
 * selection, activation, mouse and key handling the windows share; TBarControl adds docking,
 * floating, measuring and frame painting. Thread hooks route keys to the innermost active window,
 * GActive, and close open menus on presses outside them. RebuildLayout leads, through the dock or
 * directly, to CalcItemRects, whose rectangles both painting and hit-testing read. Callbacks may
 * end a window, so code asks IsBarControlAlive before going on, and FreeWindow leaves the deletion
 * to a timer. InstallBarWindows sets up factories and hooks, RemoveBarWindows takes them down.
 */
#include "BarWindows.h"

#include "BarCustomizingPopups.h"
#include "CustomizeForm.h"

#include "BarDocks.h"
#include "BarHelpers.h"
#include "BarHint.h"
#include "BarItems.h"
#include "BarLinks.h"
#include "BarMove.h"
#include "MenuAnimation.h"
#include "BarManager.h"
#include "BarPopupMenu.h"
#include "BarRegistry.h"
#include "Bars.h"

#include "platform/forms/Forms.h"
#include "platform/graphics/Gdi.h"

#include <algorithm>

IMPLEMENT_CLASS(TCustomBarControl, TCustomControl)
IMPLEMENT_CLASS(TBarControl, TCustomBarControl)

namespace {
// Holds the windows that are constructed and not yet destroyed: the constructor adds, the
// destructor erases. As a static inside a function it is built on first use, so it is there for
// whichever window comes first.
std::vector<TCustomBarControl*>& LiveBars() {
    static std::vector<TCustomBarControl*> L;
    return L;
}
// The innermost window of the open chain, or null when no bar or menu is active. SetActive moves
// it forward and back, and the hooks at the end of the file decide by it where keys and presses
// go.
TCustomBarControl* GActive = nullptr;
// The dither of the face and highlight colours behind checked buttons (made on first use).

// Windows whose object is freed once the current message is done (a menu closes from its own click).
std::vector<TCustomBarControl*>& Released() {
    static std::vector<TCustomBarControl*> L;
    return L;
}
// Nonzero while a release is scheduled. Several windows queued before the timer fires share this
// one timer.
UINT_PTR GReleaseTimer = 0;
// A bar's caption or system button is held with the mouse: every key is swallowed meanwhile.
bool GCaptionButtonPressed = false;

// The timer is stopped first, because a Windows timer repeats until it is killed. Zeroing the id
// lets a release that is queued while the objects are being freed start a new timer.
void FreeReleased() {
    if (GReleaseTimer) KillTimer(nullptr, GReleaseTimer);
    GReleaseTimer = 0;
    // The queue is moved into a local before anything is freed. If freeing one window queues
    // another, that one lands in the emptied queue and does not disturb the vector being walked.
    auto L = std::move(Released());
    Released().clear();
    // Freed as the class library frees (the application forgets a control under the pointer).
    for (TCustomBarControl* W : L) FreeObject(W);
}

// Hides the object's end from the code still running in it: the window leaves its parent and is
// queued, and the deletion waits until a message loop dispatches the timer. The null window handle
// makes Windows choose the timer id, which is why the result is stored for KillTimer.
void ReleaseLater(TCustomBarControl* W) {
    W->SetParent(nullptr);
    Released().push_back(W);
    if (!GReleaseTimer) GReleaseTimer = SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR, DWORD) { FreeReleased(); });
}

// The GET_X and GET_Y macros sign-extend the 16-bit halves, so points left of or above the origin
// stay negative: a low word of 0xFFFB gives -5, not 65531.
TPoint LParamPoint(LPARAM L) { return TPoint(GET_X_LPARAM(L), GET_Y_LPARAM(L)); }

// One memory DC is made on the first call and kept. It lets text be measured before a window has a
// handle, which the constructor needs for CalcMetrics.
HDC MeasureDc() {
    static HDC Dc = CreateCompatibleDC(nullptr);
    return Dc;
}

// GetKeyState reports the key as of the message being processed, and the high bit means held.
// Tests made while a key message is handled therefore agree with that message.
bool KeyDown_(int Vk) { return (GetKeyState(Vk) & 0x8000) != 0; }
}  // namespace

void ReleaseBarWindowLater(TCustomBarControl* W) { ReleaseLater(W); }

TCustomBarControl* ActiveBarWindow() { return GActive; }

// Compares addresses and does not look into W, so it can be asked about a pointer whose object is
// already gone. Null answers false. Callers use it after each step that may run foreign code, such
// as a click, a deactivation or a menu closing.
bool IsBarControlAlive(const TCustomBarControl* W) {
    return W && std::find(LiveBars().begin(), LiveBars().end(), W) != LiveBars().end();
}

// A cast from the interface across to the window class, checked at run time. It answers null for a
// null argument and for an implementer that is not a TCustomBarControl.
TCustomBarControl* BarWindowOf(IBarWindow* W) { return dynamic_cast<TCustomBarControl*>(W); }

// ===== TCustomBarControl =====

BEGIN_MESSAGE_MAP(TCustomBarControl, TCustomControl)
    MESSAGE_HANDLER(WM_MOUSEACTIVATE, WMMouseActivate)
    MESSAGE_HANDLER(WM_LBUTTONDOWN, WMLButtonDown)
    MESSAGE_HANDLER(WM_LBUTTONUP, WMLButtonUp)
    MESSAGE_HANDLER(WM_LBUTTONDBLCLK, WMLButtonDblClk)
    MESSAGE_HANDLER(WM_RBUTTONDOWN, WMRButtonDown)
    MESSAGE_HANDLER(WM_MOUSEMOVE, WMMouseMove)
    MESSAGE_HANDLER(WM_MOUSELEAVE, WMMouseLeave)
    MESSAGE_HANDLER(WM_KEYDOWN, WMKeyDown)
    MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd)
    MESSAGE_HANDLER(WM_CAPTURECHANGED, WMCaptureChanged)
    MESSAGE_HANDLER(WM_USER + 1, WMRecalc)
    MESSAGE_HANDLER(WM_COMMAND, WMCommand)
    MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode)
END_MESSAGE_MAP

TCustomBarControl::TCustomBarControl(TBarManager* Manager, TBarItemLinks* Links)
    : TCustomControl(nullptr), FManager(Manager), FLinks(Links) {
    LiveBars().push_back(this);
    FVisible = false;
    SetColor(clBtnFace);
    SetBounds(100, 100, 50, 30);
    // Virtual calls made inside this constructor reach the versions of this class, so the first
    // metrics come from the manager's font. CreateWnd measures again, and by then a derived
    // window's own font is used.
    CalcMetrics();
}

TCustomBarControl::~TCustomBarControl() {
    // Leaves the live list first, so checks made from now on answer false for this address.
    // GActive is cleared as well, since the keyboard and mouse hooks start from it.
    std::erase(LiveBars(), this);
    if (GActive == this) GActive = nullptr;
}

bool TCustomBarControl::IsFlat() const { return FManager && FManager->IsFlat(); }
// The shadow is a strip two pixels wide at the right and bottom, inside the window's own
// rectangle. Code that works out frame, caption or client area has to take those two pixels off
// when this answers true.
bool TCustomBarControl::HasShadow() const { return IsFlat() && FDockingStyle == dsNone; }
// Fills the shadow strips and returns what is left for the frame, in window coordinates starting
// at (0, 0). For a shadowed window of 100 by 40 the strips are (98, 2)-(100, 40) and (2, 38)-(100,
// 40), and the result is (0, 0)-(98, 38).
TRect TCustomBarControl::PaintShadowNC(HDC Dc) const {
    TRect WR;
    GetWindowRect(FHandle, &WR);
    OffsetRect(&WR, -WR.Left, -WR.Top);
    if (HasShadow()) {
        const TRect Right(WR.Right - 2, WR.Top + 2, WR.Right, WR.Bottom), Bottom(WR.Left + 2, WR.Bottom - 2, WR.Right, WR.Bottom);
        FillRect(Dc, &Right, FManager->ShadowBrush());
        FillRect(Dc, &Bottom, FManager->ShadowBrush());
        WR.Right -= 2, WR.Bottom -= 2;
    }
    return WR;
}

// Cuts two squares of two by two pixels out of the window, at the top right and bottom left, where
// the shadow does not reach. After SetWindowRgn the system owns R, so R is not deleted here, while
// the two helper regions are.
void TCustomBarControl::ApplyShadowRegion() {
    if (!HasShadow() || !HandleAllocated()) return;
    TRect WR;
    GetWindowRect(FHandle, &WR);
    const int W = WR.Width(), H = WR.Height();
    HRGN R = CreateRectRgn(0, 0, W, H);
    HRGN TopRight = CreateRectRgn(W - 2, 0, W, 2), BottomLeft = CreateRectRgn(0, H - 2, 2, H);
    CombineRgn(R, R, TopRight, RGN_DIFF);
    CombineRgn(R, R, BottomLeft, RGN_DIFF);
    DeleteObject(TopRight);
    DeleteObject(BottomLeft);
    SetWindowRgn(FHandle, R, TRUE);
}

bool TCustomBarControl::IsCustomizingWindow() const { return FManager && FManager->IsCustomizing(); }

HFONT TCustomBarControl::ItemFontHandle() const {
    if (FManager && FManager->FontHandle()) return FManager->FontHandle();
    return HFONT(GetStockObject(DEFAULT_GUI_FONT));
}

// The font goes out of the measuring DC again so that its owner can delete it.
TSize TCustomBarControl::TextSize(const String& S) const {
    HDC Dc = MeasureDc();
    HGDIOBJ Old = SelectObject(Dc, ItemFontHandle());
    TSize Sz{0, 0};
    GetTextExtentPoint32(Dc, S, &Sz);
    SelectObject(Dc, Old);
    return Sz;
}

// Derives the sizes from the digit 0 in the item font. With a digit 7 wide and 13 high, ItemHeight
// is 19, TextMargin is max(4, 3) = 4 and DoubleDigitWidth is 13; FontItemHeight is 19, or 20 in
// the flat style. To be called again whenever the font or the style changes.
void TCustomBarControl::CalcMetrics() {
    const TSize Sz = TextSize(QStringLiteral("0"));
    ItemHeight = Sz.cy + 6;
    TextMargin = std::max(4, ItemHeight / 5);
    FontItemHeight = Sz.cy + 6 + (IsFlat() ? 1 : 0);
    DoubleDigitWidth = 2 * Sz.cx - 1;
}

TRect TCustomBarControl::GetItemDrawRect(TBarItemControl* C) const { return C ? C->ItemRect() : TRect(); }

// This and the brush getters below can use FManager unchecked in the flat case, because IsFlat
// answers true only with a manager. The brushes are borrowed from the manager or the system, so
// callers must not delete them.
HBRUSH TCustomBarControl::BackgroundBrush() const {
    return IsFlat() ? FManager->FlatBackgroundBrush() : GetSysColorBrush(COLOR_BTNFACE);
}

HBRUSH TCustomBarControl::CheckedBrush() const {
    if (IsFlat()) return FManager->FlatDownBrush();
    return DitherBrush();
}

HBRUSH TCustomBarControl::PressedBrush() const {
    return IsFlat() ? FManager->FlatPressedBrush() : GetSysColorBrush(COLOR_BTNFACE);
}

HBRUSH TCustomBarControl::HighlightBrush() const {
    return IsFlat() ? FManager->FlatSelectionBrush() : GetSysColorBrush(COLOR_HIGHLIGHT);
}

// Windows also sends mouse moves when the pointer has not moved, for example when a menu opens
// under it. Comparing with the position stored at the last selection keeps such a move from
// overriding a selection made with the keys.
bool TCustomBarControl::IgnoreMouse() const {
    if (IsCustomizingWindow()) return true;
    TPoint P;
    GetCursorPos(&P);
    return P == FLastCursorPos;
}

// Marks the rectangle for repainting and draws nothing itself, so several calls in a row end in
// one paint. An empty rectangle belongs to an item without a place in the layout and is skipped.
void TCustomBarControl::DrawItem(TBarItemControl* Control) {
    if (!Control || FDestroying || !HandleAllocated()) return;
    const TRect R = GetItemDrawRect(Control);
    if (!IsRectEmpty(&R)) InvalidateRect(FHandle, &R, FALSE);
}

namespace {
// Customizing: the selected command (this window's and the manager's selection, while nothing is dragged)
// and the command being dragged carry a two-pixel frame; a sub-menu entry in a menu an inverted one.
void DrawCustomizeFrame(TCustomBarControl* W, HDC Dc, TBarItemControl* C) {
    TBarManager* FManager = W->BarManager();
    if (!C || !FManager || !W->IsCustomizingWindow() || !C->ItemLink()) return;
    // While something is dragged the frame goes to the dragged link alone. Otherwise both this
    // window and the manager must name the control as selected, so a selection left over in
    // another window shows no frame.
    const bool Dragged = FManager->Dragging() && FManager->DraggedLink() == C->ItemLink();
    const bool Selected = !FManager->Dragging() && W->Selected() == C && FManager->SelectedControl() == C;
    if (!Dragged && !Selected) return;
    TRect R = C->ItemLink()->ItemRect;
    if (IsRectEmpty(&R)) return;
    if (W->IsMenuLike() && dynamic_cast<TBarSubItemControl*>(C)) {
        const int Saved = SaveDC(Dc);
        // R2_NOT inverts the pixels under the pen whatever its colour, and the null brush leaves
        // the inside alone. The second rectangle, one pixel further in, makes the frame two pixels
        // thick.
        SetROP2(Dc, R2_NOT);
        SelectObject(Dc, GetStockObject(NULL_BRUSH));
        SelectObject(Dc, GetStockObject(BLACK_PEN));
        Rectangle(Dc, R.Left, R.Top, R.Right, R.Bottom);
        Rectangle(Dc, R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
        RestoreDC(Dc, Saved);
        return;
    }
    HBRUSH B = GetSysColorBrush(COLOR_WINDOWTEXT);
    FrameRect(Dc, &R, B);
    InflateRect(&R, -1, -1);
    FrameRect(Dc, &R, B);
}
}  // namespace

// A control paints clipped to its area, and leaves the DC as it found it.
void TCustomBarControl::PaintControl(HDC Dc, TBarItemControl* C, const TRect& Clip, int PaintType) {
    // Everything the control changes in the DC, the clip region included, is undone by RestoreDC.
    // That also brings back the earlier font, which is why the canvas font is selected a second
    // time afterwards.
    const int Saved = SaveDC(Dc);
    SelectObject(Dc, CanvasFont());
    IntersectClipRect(Dc, Clip.Left, Clip.Top, Clip.Right, Clip.Bottom);
    C->Draw(C->ItemRect(), PaintType);
    RestoreDC(Dc, Saved);
    SelectObject(Dc, CanvasFont());
    // Comes after RestoreDC so that the clip rectangle of the control does not cut the frame.
    DrawCustomizeFrame(this, Dc, C);
}

void TCustomBarControl::RepaintSelection(TBarItemControl* Old) {
    // While DestroyControls runs, both the old and the new selection may point at controls about
    // to go, so nothing is repainted then.
    if (FDestroyingControls) return;
    if (Old && Old->Item()) DrawItem(Old);
    if (FSelectedControl) DrawItem(FSelectedControl);
}

// Makes controls for the visible links, which can be more than the shown ones. With no links, as
// after FreeWindow, nothing happens.
void TCustomBarControl::CreateControls() {
    if (!FLinks) return;
    for (int I = 0; I < FLinks->GetVisibleLinkCount(); ++I) FLinks->GetVisibleLink(I)->CreateControl();
}

// Walks the whole list and not just the visible links, because a link hidden after its control was
// made still holds one. The flag keeps repaints and mouse moves away meanwhile. Selection and
// pressed control are cleared at the end, since they would point at destroyed controls.
void TCustomBarControl::DestroyControls() {
    if (!FLinks) return;
    FDestroyingControls = true;
    for (int I = 0; I < FLinks->Count(); ++I) FLinks->Items(I)->DestroyControl();
    FDestroyingControls = false;
    FSelectedControl = nullptr;
    FPressedControl = nullptr;
}

// The walk starts at the parent of W, so a window does not count as its own ancestor. A null W
// answers false.
bool TCustomBarControl::IsAncestorOf(const TCustomBarControl* W) const {
    for (const TCustomBarControl* P = W ? W->FParentBar : nullptr; P; P = P->FParentBar)
        if (P == this) return true;
    return false;
}

// True for the active window and for the windows it was opened from. WndProc drops mouse messages
// for any other bar window while a chain is open.
bool TCustomBarControl::InActiveChain() const {
    return GActive && (GActive == this || IsAncestorOf(GActive));
}

TCustomBarControl* TCustomBarControl::RootBar() {
    TCustomBarControl* W = this;
    while (W->FParentBar) W = W->FParentBar;
    return W;
}

bool TCustomBarControl::CanCustomizeItems() const { return FManager && FManager->Designing(); }

TBarItemControl* TCustomBarControl::ControlAtPos(TPoint P) const {
    if (!FLinks) return nullptr;
    // A fixed bar gives nothing to customizing: no press, drag, popup or deletion reaches its links.
    if (IsCustomizingWindow() && !CanCustomizeItems()) return nullptr;
    // Tests the link's own ItemRect, not the drawing rectangle that ItemAtPos uses. In a tall
    // toolbar row the space above and below a low item is therefore no hit for a press. The first
    // match wins.
    for (int I = 0; I < FLinks->GetShownLinkCount(); ++I) {
        TBarItemLink* L = FLinks->GetShownLink(I);
        if (L->Control() && PtInRect(&L->ItemRect, P)) return L->Control();
    }
    return nullptr;
}

// Finds the place where a dragged command would be dropped. Outside tells that the point is on the
// separator, AcrossRows that the mark lies across the rows, and Before on which side of the item
// it goes. The separator rectangles tested here are the ones the last paint stored.
TBarItemControl* TCustomBarControl::ItemAtPos(TPoint P, bool& Outside, bool& AcrossRows, bool& Before) {
    Outside = AcrossRows = Before = false;
    if (!FLinks) return nullptr;
    for (int I = 0; I < FLinks->GetShownLinkCount(); ++I) {
        TBarItemLink* L = FLinks->GetShownLink(I);
        TBarItemControl* C = L->Control();
        if (!C) continue;
        TRect R = GetItemDrawRect(C);
        const TRect S = C->SeparatorRect;
        const bool OnItem = PtInRect(&R, P) != 0;
        if (!OnItem && !PtInRect(&S, P)) continue;
        Outside = !OnItem;
        AcrossRows = IsMenuLike() || FDockingStyle == dsLeft || FDockingStyle == dsRight;
        // On the separator above an item (it starts a row): the mark runs across the rows.
        if (Outside && P.Y < R.Top) {
            AcrossRows = true;
            R = L->ItemRect;
        }
        // The middle of the item decides the side. For an item from X 10 to 30 the middle is 20,
        // so a point at 15 means before it and one at 25 after it.
        Before = AcrossRows ? P.Y < (R.Top + R.Bottom) / 2 : P.X < (R.Left + R.Right) / 2;
        return C;
    }
    return nullptr;
}

// Compares pointers without looking into C, so it can be asked after a callback that may have
// destroyed the control. Callers test the window with IsBarControlAlive first, because this reads
// FLinks.
bool TCustomBarControl::HasControl(TBarItemControl* C) const {
    if (!C || !FLinks) return false;
    for (int I = 0; I < FLinks->Count(); ++I)
        if (FLinks->Items(I)->Control() == C) return true;
    return false;
}

// The selected control gets a key before the window uses it to move the selection. False means the
// key is still free: nothing is selected, the control is disabled or it does not want this key.
bool TCustomBarControl::SelectedKeyDown(Word Key) {
    TBarItemControl* C = FSelectedControl;
    if (!C || !C->GetEnabled() || !C->WantsKey(Key)) return false;
    C->KeyDown(Key);
    return true;
}

// Puts the window at the end of the active chain or takes it off again. The previous window is
// remembered in FPreviousActive, so nested menus unwind in the reverse of the order they opened
// in. The hint is updated before the early return, so even a call that changes nothing does that.
void TCustomBarControl::SetActive(bool Value) {
    if (FManager) UpdateBarHint(FManager, false);
    if (Value == FActive) return;
    FActive = Value;
    if (Value) {
        // A new menu cycle: its menus open personalized again (full while customizing).
        if (!GActive) BarMenusExpanded() = IsCustomizingWindow();
        FPreviousActive = GActive;
        GActive = this;
        ActiveBarControl() = dynamic_cast<IBarWindow*>(this);
        if (!IsCustomizingWindow() && FLinks) FLinks->UpdateActions();
    } else {
        // While customizing, the field is cleared directly. SelectControl would also hand null to
        // the manager, and the command chosen for customizing would be lost there.
        if (IsCustomizingWindow()) FSelectedControl = nullptr;
        else SelectControl(nullptr);
        // The chain steps back just when this window was its end. The remembered window may have
        // been destroyed or deactivated in the meantime, so the next line drops it unless it is
        // alive and still active.
        if (GActive == this) GActive = FPreviousActive;
        if (GActive && (!IsBarControlAlive(GActive) || !GActive->FActive)) GActive = nullptr;
        ActiveBarControl() = dynamic_cast<IBarWindow*>(GActive);
    }
}

// Selects for a key or a press: the old control is closed, and the new one is marked as not chosen
// by hovering. Hovering takes SelectAndOpen instead, which also opens a sub-menu. Both paths end
// in SetSelectedControl.
void TCustomBarControl::SelectControl(TBarItemControl* Control) {
    if (Control == FSelectedControl) return;
    if (FSelectedControl && FSelectedControl->Active()) FSelectedControl->Deactivate(true);
    // Deactivating the old control may run code that ends this window, so its members are not
    // touched until the live list confirms it.
    if (!IsBarControlAlive(this)) return;
    if (auto* S = dynamic_cast<TBarSubItemControl*>(FSelectedControl)) S->OpenByMouse = false;
    if (Control) Control->SelectedByMouse = false;
    SetSelectedControl(Control);
}

// The hover path, also used with null to drop the selection. It does nothing while the selected
// control shows its in-place editor, so moving the pointer does not take the editor away from the
// user. A sub-menu entry is activated right after it is selected.
void TCustomBarControl::SelectAndOpen(TBarItemControl* Control) {
    if (!HandleAllocated() || Control == FSelectedControl) return;
    if (FSelectedControl && FSelectedControl->IsWindowControl() && FSelectedControl->EditorShown()) return;
    if (FSelectedControl && FSelectedControl->Active()) FSelectedControl->Deactivate(false);
    if (!IsBarControlAlive(this)) return;
    if (Control) Control->SelectedByMouse = true;
    SetSelectedControl(Control);
    if (IsBarControlAlive(this))
        if (auto* S = dynamic_cast<TBarSubItemControl*>(FSelectedControl)) {
            S->OpenByMouse = true;
            S->Activate(false);
        }
}

// The common end of the selection paths. Field and manager are set before the repaint, because the
// customizing frame is drawn only when the two agree.
void TCustomBarControl::SetSelectedControl(TBarItemControl* Control) {
    if (Control == FSelectedControl) return;
    TBarItemControl* Old = FSelectedControl;
    FSelectedControl = Control;
    if (FManager) FManager->SetSelectedControl(Control);
    BarSelectionMoved(this, Control);
    RepaintSelection(Old);
    // Remembers where the pointer was at this moment, so that IgnoreMouse discards mouse moves
    // until it really leaves this point.
    GetCursorPos(&FLastCursorPos);
    if (FManager && (Control || IsMenuLike() || FMarkState == 0)) UpdateBarHint(FManager, true);
    // The status line follows the entries of a popup menu.
    String Long;
    // Long stays empty for no control, and for a disabled one unless the manager shows hints for
    // those. An empty text is passed on too, so the hint of the previous entry does not linger.
    if (Control && (Control->GetEnabled() || (FManager && FManager->ShowHintForDisabledItems())))
        Long = GetLongHint(Control->GetHint());
    if (TCustomBarControl* Root = RootBar(); Root->FLinks && dynamic_cast<TBarPopupMenu*>(Root->FLinks->OwnerObject()))
        if (Application) Application->SetHint(Long);
}

// Deactivates this window and then climbs to its parent, so one call on the innermost menu closes
// the whole chain. The live check in between is needed because deactivation may end this window
// before FParentBar is read.
void TCustomBarControl::HideAllWindows() {
    SetActive(false);
    if (IsBarControlAlive(this) && FParentBar && IsBarControlAlive(FParentBar)) FParentBar->HideAllWindows();
}

void TCustomBarControl::CreateParams(TCreateParams& P) {
    inherited::CreateParams(P);
    // Windows sends WM_LBUTTONDBLCLK only to classes with this style, and WMLButtonDblClk depends
    // on that message.
    P.WindowClass.style |= CS_DBLCLKS;
}

void TCustomBarControl::CreateWnd() {
    inherited::CreateWnd();
    CalcMetrics();
}

// Destroying a window destroys its child windows as well. The controls are told beforehand, while
// their in-place windows still exist.
void TCustomBarControl::DestroyWnd() {
    FMarkState = 0;
    if (FLinks)
        for (int I = 0; I < FLinks->Count(); ++I)
            if (TBarItemControl* C = FLinks->Items(I)->Control()) C->ParentWindowDestroying();
    inherited::DestroyWnd();
}

void TCustomBarControl::WndProc(TMessage& M) {
    // While a menu chain is open only its windows take the mouse.
    const bool ClientMouse = M.Msg >= WM_MOUSEMOVE && M.Msg <= 0x20A;
    const bool NcMouse = M.Msg >= 0xA0 && M.Msg <= 0xA9;
    // The message is dropped without default handling. The windows in the chain, from the root bar
    // to the innermost menu, pass this test.
    if ((ClientMouse || NcMouse) && GActive && !InActiveChain()) return;
    // Input is handled on the finished menu, never on a step of its animation.
    if ((ClientMouse || NcMouse) && FHandle) TMenuAnimation::WaitForAnimation(FHandle);
    // A bar window does not keep the focus for itself: it goes on to the owner form. The exception
    // is a selected control with a window of its own, whose editor needs the focus to stay within
    // the bar.
    if (M.Msg == WM_SETFOCUS && !(FSelectedControl && FSelectedControl->IsWindowControl())) {
        inherited::WndProc(M);
        TCustomForm* F = FManager ? FManager->OwnerForm() : nullptr;
        if (F && F->Visible() && F->HandleAllocated()) ::SetFocus(F->Handle());
        return;
    }
    if (M.Msg == WM_KILLFOCUS) {
        inherited::WndProc(M);
        // WParam names the window that receives the focus. Zero means no window of this thread
        // gets it, as when the user switches to another application, and the open menus close. A
        // move of the focus to another window here leaves them open.
        if (M.WParam == 0 && IsBarControlAlive(this)) HideAllWindows();
        return;
    }
    inherited::WndProc(M);
}

// Keeps a click from activating the bar, so the form and its focused control stay as they are
// while the user works with the toolbar.
void TCustomBarControl::WMMouseActivate(TMessage& M) { M.Result = MA_NOACTIVATE; }

// Tells Windows that the background is done. Paint fills the client area itself, and erasing it
// first would flicker.
void TCustomBarControl::WMEraseBkgnd(TMessage& M) { M.Result = 1; }

// The receiving end of PostRecalc. Because the message is posted, the layout is rebuilt after the
// code that asked for it has returned.
void TCustomBarControl::WMRecalc(TMessage&) { RebuildLayout(); }

void TCustomBarControl::WMCommand(TMessage& M) { INHERITED_MESSAGE(M); }

// A dialog leaves every key to a bar window.
void TCustomBarControl::WMGetDlgCode(TMessage& M) { M.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS; }

void TCustomBarControl::WMCaptureChanged(TMessage& M) {
    INHERITED_MESSAGE(M);
    AbandonDrag();
    // The field is cleared before the repaint, so the item is drawn released. Handlers that give
    // up the capture on purpose clear their state first, and then this finds nothing to do.
    if (FPressedControl) {
        TBarItemControl* C = FPressedControl;
        FPressedControl = nullptr;
        DrawItem(C);
    }
}

// A press beside the in-place window (the buttons of a spin edit) goes to that window too.
bool TCustomBarControl::ForwardBesideEdit(TBarItemControl* C, TPoint P, const TMessage& M) {
    auto* Win = dynamic_cast<TBarWinControl*>(C);
    // Combos are left out because WMLButtonDown handles their arrow before it comes here.
    if (!Win || !Win->EditHandle() || dynamic_cast<TCustomBarComboControl*>(C)) return false;
    const TRect E = Win->GetEditRect();
    if (PtInRect(&E, P)) return false;
    TPoint Q = P;
    // The point is carried into the editor's coordinates although it lies outside it. With an
    // editor from X 40 to 100 in the bar, a press at 105 arrives as 65 in a window 60 wide, so the
    // editor can tell which of its outer parts was hit.
    MapWindowPoints(FHandle, Win->EditHandle(), &Q, 1);
    SendMessage(Win->EditHandle(), M.Msg, M.WParam, MAKELPARAM(Q.X, Q.Y));
    return true;
}

// The press only prepares the drag: the manager knows the command at once, the drag itself waits for
// the pointer to move. A disabled command is customized like any other.
void TCustomBarControl::CustomizingPress(TBarItemControl* C, bool Inside, TPoint P) {
    if (C && !C->IsCustomizable()) return;
    // A press between the items keeps the selection. A press outside the client area has no
    // control either, but goes on and clears the selection through SelectAndOpen(nullptr).
    if (!C && Inside) return;
    // Pressing the selected command again opens it if it was closed and closes it if it was open,
    // so a sub-menu can be folded away while customizing.
    if (C && C == FSelectedControl) {
        if (C->Active()) C->Deactivate(true);
        else C->Activate(true);
        if (!IsBarControlAlive(this) || !HasControl(C)) return;
        if (FManager) FManager->SetSelectedControl(C);
        DrawItem(C);
    }
    SelectAndOpen(C);
    // Opening the command may have rebuilt the controls. The drag is prepared just when window,
    // control and link are all still there.
    if (!C || !FManager || !C->ItemLink() || !IsBarControlAlive(this) || !HasControl(C)) return;
    FDragPressPoint = P;
    FDragControl = C;
    // Captured before the drag is marked pending: a capture taken from this window abandons it.
    SetCapture(FHandle);
    FManager->SetDragState(FManager->Dragging(), C->Item(), C->ItemLink());
    FDragPending = true;
}

// Does nothing unless a press is waiting, so both the capture handler and the release may call it.
// The flag is cleared before the manager is told that no link is being prepared any more.
void TCustomBarControl::AbandonDrag() {
    if (!FDragPending) return;
    FDragPending = false;
    if (FManager) FManager->SetDragState(FManager->Dragging(), nullptr, nullptr);
}

void TCustomBarControl::WMLButtonDown(TMessage& M) {
    // While IgnoreMouseButton is set the press is dropped here, and WMLButtonUp clears the flag at
    // the release, so one press and its release are ignored together.
    if (IgnoreMouseButton || !FLinks || FLinks->GetShownLinkCount() == 0) return;
    INHERITED_MESSAGE(M);
    const TPoint P = LParamPoint(M.LParam);
    const TRect CR = ClientRect();
    const bool Inside = PtInRect(&CR, P) != 0;
    TBarItemControl* C = Inside ? ControlAtPos(P) : nullptr;
    if (IsCustomizingWindow()) {
        CustomizingPress(C, Inside, P);
        return;
    }
    // A disabled or unselectable item counts as empty space. The selection made earlier stays in
    // that case.
    if (C && (!C->GetEnabled() || !C->CanSelect())) C = nullptr;
    if (!C) return;
    SelectControl(C);
    // Selecting and pressing both run code that may close the window or replace its controls. C is
    // a plain pointer, so both checks are repeated after each of these steps.
    if (!IsBarControlAlive(this) || !HasControl(C)) return;
    if (auto* S = dynamic_cast<TBarSubItemControl*>(C)) S->OpenByMouse = true;
    C->Press(true);
    if (!IsBarControlAlive(this) || !HasControl(C)) return;
    if (auto* Combo = dynamic_cast<TCustomBarComboControl*>(C)) {
        const TRect A = Combo->ArrowRect();
        // On the arrow of a combo the press toggles the list. Elsewhere on the combo the press has
        // already been passed to the control, and no button capture is taken.
        if (PtInRect(&A, P)) Combo->SetDroppedDown(!Combo->DroppedDown());
        return;
    }
    if (ForwardBesideEdit(C, P, M)) return;
    // On a toolbar the button is held until the release, and the capture lets the release arrive
    // even if the pointer has left the bar. Menus take no capture here.
    if (!IsMenuLike() && C == FSelectedControl && C->CapturesMouse()) {
        FPressedControl = C;
        FPressedUnderMouse = true;
        SetCapture(FHandle);
        DrawItem(C);
    }
}

// Beyond the drag rectangle (SM_CXDRAG by SM_CYDRAG centred on the press) a pending press becomes the
// modal drag of the pressed link. Answers whether the move was taken.
bool TCustomBarControl::ContinuePendingDrag(const TMessage& M) {
    if (!FDragPending) return false;
    const TPoint P = LParamPoint(M.LParam);
    // The button may have been released elsewhere, the control may be gone or customizing may have
    // ended. The drag is then given up, and false lets the move be handled as an ordinary one.
    if (!(M.WParam & MK_LBUTTON) || !HasControl(FDragControl) || !IsCustomizingWindow()) {
        if (GetCapture() == FHandle) ReleaseCapture();
        AbandonDrag();
        return false;
    }
    // The system metrics give the whole rectangle, so half of each is allowed to either side. With
    // a drag width of 4, a pointer 2 pixels away still waits and one 3 pixels away starts the
    // drag.
    if (std::abs(P.X - FDragPressPoint.X) <= GetSystemMetrics(SM_CXDRAG) / 2 &&
        std::abs(P.Y - FDragPressPoint.Y) <= GetSystemMetrics(SM_CYDRAG) / 2)
        return true;
    // The flag goes before ReleaseCapture, which sends WM_CAPTURECHANGED at once. With the flag
    // still set, AbandonDrag would clear the link from the manager just as its drag begins.
    FDragPending = false;
    if (GetCapture() == FHandle) ReleaseCapture();
    TBarItemControl* C = FDragControl;
    // Kept in a local because Deactivate may end in FreeWindow, which sets FManager to null. The
    // manager must still be told when the drag cannot go on.
    TBarManager* Mgr = FManager;
    if (C->Active()) C->Deactivate(true);
    if (!IsBarControlAlive(this) || !HasControl(C) || !C->ItemLink() || !C->Item()) {
        if (Mgr) Mgr->SetDragState(Mgr->Dragging(), nullptr, nullptr);
        return true;
    }
    BarCustomizeDragItem(Mgr, C->Item(), C->ItemLink());
    return true;
}

void TCustomBarControl::WMLButtonUp(TMessage& M) {
    if (IgnoreMouseButton) {
        IgnoreMouseButton = false;
        return;
    }
    INHERITED_MESSAGE(M);
    // Released before the pointer left the drag rectangle: the press only selected.
    if (FDragPending) {
        if (GetCapture() == FHandle) ReleaseCapture();
        AbandonDrag();
        return;
    }
    // Remembered now because the field is cleared before the click runs, and the last line needs
    // to know whether a toolbar button was held.
    const bool HadPressed = FPressedControl != nullptr;
    if (FPressedControl) {
        // Cleared before the capture is released, so that WMCaptureChanged does not treat the
        // normal release as a lost press.
        FPressedControl = nullptr;
        if (GetCapture() == FHandle) ReleaseCapture();
    }
    const TPoint P = LParamPoint(M.LParam);
    TRect CR = ClientRect();
    if (PtInRect(&CR, P) && FActive) {
        TBarItemControl* C = ControlAtPos(P);
        // In customizing mode a click only selects: no command runs, no in-place editor opens.
        if (C && C->CanSelect() && C->GetEnabled() && C == FSelectedControl) {
            if (!IsCustomizingWindow()) C->Click(true);
        } else if (C && !C->GetEnabled() && C != FSelectedControl && !IsMenuLike()) {
            // On a toolbar, releasing over a disabled item that is not selected closes the open
            // windows, unless the selected button still shows its drop-down.
            auto* B = dynamic_cast<TBarButtonControl*>(FSelectedControl);
            if (!(B && B->DroppedDown())) HideAllWindows();
        }
    }
    // After a held toolbar button is released, the bar leaves its active state, whether the
    // release hit the button or not. The click above may have ended the window, hence the checks
    // first.
    if (HadPressed && IsBarControlAlive(this) && !FDestroying && !IsMenuLike()) HideAllWindows();
}

void TCustomBarControl::WMLButtonDblClk(TMessage& M) {
    INHERITED_MESSAGE(M);
    const TPoint P = LParamPoint(M.LParam);
    TBarItemControl* C = ControlAtPos(P);
    if (!C || C != FSelectedControl) return;
    if (C->WantsDblClick()) {
        if (!C->IsSubMenuOpener()) C->DblClick();
        return;
    }
    // Because of CS_DBLCLKS the second quick press comes as a double click and not as a
    // button-down. For items without a use for double clicks it is turned back into a press, so
    // clicking fast does not lose every other click.
    M.Msg = WM_LBUTTONDOWN;
    WMLButtonDown(M);
}

// In customizing mode the item's customizing popup; otherwise a toolbar shows the toolbars popup.
void TCustomBarControl::WMRButtonDown(TMessage& M) {
    INHERITED_MESSAGE(M);
    if (!FManager) return;
    TPoint Screen = LParamPoint(M.LParam);
    if (IsCustomizingWindow()) {
        // Despite its name the point still holds client coordinates here, as the hit test needs
        // them. It is converted to the screen only afterwards, for the popup.
        TBarItemControl* C = ControlAtPos(Screen);
        ::ClientToScreen(FHandle, &Screen);
        if (C && C->ItemLink()) ShowCustomizingPopup(FManager, C->ItemLink(), Screen);
        return;
    }
    if (IsMenuLike() || !dynamic_cast<TBarControl*>(this)) return;
    if (GetCapture() == FHandle) ReleaseCapture();
    ::ClientToScreen(FHandle, &Screen);
    ShowToolbarsPopup(this, FManager, Screen);
}

// TrackMouseEvent gives one leave message per request, so the flag avoids asking again on each
// move, and WMMouseLeave clears it. If the request fails the flag stays false and the next move
// tries again.
void TCustomBarControl::StartLeaveTracking() {
    if (FTrackingLeave || !HandleAllocated()) return;
    TRACKMOUSEEVENT T{};
    T.cbSize = sizeof(T);
    T.dwFlags = TME_LEAVE;
    T.hwndTrack = FHandle;
    FTrackingLeave = TrackMouseEvent(&T) != 0;
}

void TCustomBarControl::WMMouseMove(TMessage& M) {
    if (FDestroyingControls) return;
    if (ContinuePendingDrag(M)) return;
    const TPoint P = LParamPoint(M.LParam);
    if (FPressedControl) {
        // A held button is drawn down only while the pointer is over it. Comparing with the last
        // state limits the repaint to the moves that cross its edge.
        const bool Under = ControlAtPos(P) == FPressedControl;
        if (Under != FPressedUnderMouse) {
            FPressedUnderMouse = Under;
            DrawItem(FPressedControl);
        }
    }
    TRect CR = ClientRect();
    if (!PtInRect(&CR, P)) return;
    INHERITED_MESSAGE(M);
    if (IgnoreMouse()) return;
    // The position is stored before the selection changes, so a repeated message at the same point
    // is ignored by the test above.
    GetCursorPos(&FLastCursorPos);
    if (FSelectedControl && FSelectedControl->IsWindowControl() && FSelectedControl->EditorShown()) return;
    StartLeaveTracking();
    TBarItemControl* C = ControlAtPos(P);
    if (C && !C->CanSelect()) C = nullptr;
    // In an active toolbar the selection stays when the pointer is between items or a button is
    // held. A bar that is not active goes on and drops its highlight.
    if (!IsMenuLike() && FActive && (!C || FPressedControl)) return;
    if (!C)
        if (auto* S = dynamic_cast<TBarSubItemControl*>(FSelectedControl); S && S->Active() && FChildMenu) return;
    SelectAndOpen(C);
}

// The selection stays while something is still open from it, a child menu or a button's drop-down,
// and while customizing. Otherwise leaving the window removes the highlight. A mark in state 1,
// the hot one, returns to normal in either case.
void TCustomBarControl::MouseLeft() {
    if (FMarkState == 1) SetMarkState(0);
    if (FChildMenu || IsCustomizingWindow()) return;
    if (auto* B = dynamic_cast<TBarButtonControl*>(FSelectedControl); B && B->DroppedDown()) return;
    SelectAndOpen(nullptr);
}

void TCustomBarControl::WMMouseLeave(TMessage&) {
    FTrackingLeave = false;
    MouseLeft();
}

// Answers true when the key was used. The order matters: the selected control first, then movement
// and closing keys, and the mnemonics last. A derived window calls this first and adds its own
// keys for what is left.
bool TCustomBarControl::HandleKey(Word Key) {
    if (!GActive || !FLinks) return false;
    if (SelectedKeyDown(Key)) return true;
    const bool Menu = IsMenuLike();
    // In a menu these two keys do not move between the entries, so they are handed back to the
    // caller as unused.
    if (Menu && (Key == VK_LEFT || Key == VK_RIGHT)) return false;
    // Movement is worked out for a horizontal bar and other keys are mapped onto it: Down in a
    // menu becomes VK_RIGHT and so NextSelectableLink, and Shift+Tab becomes VK_LEFT and so
    // PrevSelectableLink.
    Word K = Key;
    if (Menu && Key == VK_UP) K = VK_LEFT;
    if (Menu && Key == VK_DOWN) K = VK_RIGHT;
    if (Key == VK_TAB) K = KeyDown_(VK_SHIFT) ? VK_LEFT : VK_RIGHT;
    TBarItemLink* Cur = FSelectedControl ? FSelectedControl->ItemLink() : nullptr;
    TBarItemLink* L = nullptr;
    switch (K) {
    case VK_END: L = FLinks->LastSelectableLink(); break;
    case VK_HOME: L = FLinks->FirstSelectableLink(); break;
    case VK_LEFT: L = Cur ? FLinks->PrevSelectableLink(Cur) : FLinks->FirstSelectableLink(); break;
    case VK_RIGHT: L = Cur ? FLinks->NextSelectableLink(Cur) : FLinks->FirstSelectableLink(); break;
    case VK_F10:
        if (!FManager || !FManager->UseF10ForMenu()) return false;
        HideAllWindows();
        return true;
    case VK_MENU: HideAllWindows(); return true;
    default: break;
    }
    // A movement key counts as used even when there is no link to move to, so that it does not
    // reach the form behind the open menu. Arriving with Tab on a control with its own window also
    // clicks it.
    if (K == VK_END || K == VK_HOME || K == VK_LEFT || K == VK_RIGHT) {
        if (L) {
            if (L->Control() == nullptr) L->CreateControl();
            SelectControl(L->Control());
            if (Key == VK_TAB && FSelectedControl && FSelectedControl->IsWindowControl()) FSelectedControl->ControlClick(false);
        }
        return true;
    }
    // Mnemonics: letters and digits.
    const UINT Ch = MapVirtualKey(Key, 2 /* MAPVK_VK_TO_CHAR */);
    const QChar C = QChar(char16_t(Ch)).toUpper();
    // Only the letters A to Z and the digits are mnemonics; other characters go back as unused.
    if (!((C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9'))) return false;
    TShiftState Shift;
    if (KeyDown_(VK_SHIFT)) Shift << ssShift;
    // The search starts after the current link, so pressing the same letter again moves on to the
    // next entry that has it.
    TBarItemLink* Found = FLinks->FindAccelLink(Word(C.unicode()), Shift, Cur);
    if (!Found || !Found->Item() || !Found->Item()->GetEnabled()) return false;
    // Every match once: several of them, and whether one is hidden in a shortened menu.
    bool Multiple = false, Hidden = Found->ShownIndex() < 0;
    for (TBarItemLink* N = FLinks->FindAccelLink(Word(C.unicode()), Shift, Found); N && N != Found;
         N = FLinks->FindAccelLink(Word(C.unicode()), Shift, N)) {
        Multiple = true;
        if (N->ShownIndex() < 0) Hidden = true;
    }
    if (!Found->Control()) Found->CreateControl();
    // A shortened menu shows its rarely used entries first when the letter leaves one selected in it.
    if (auto* Menu_ = dynamic_cast<TBarSubMenuControl*>(this);
        Menu_ && Hidden && FManager && FManager->Style() != bmsStandard &&
        (Multiple || !Found->Control() || !Found->Control()->ClosesMenus())) {
        Menu_->SetMarkState(2);
        if (!IsBarControlAlive(this)) return true;
        if (!Found->Control()) Found->CreateControl();
    }
    SelectControl(Found->Control());
    // A single match is carried out as if Return had been pressed on it. With several matches the
    // entry is just selected, and the user goes on with the letter or confirms.
    if (!Multiple && IsBarControlAlive(this) && FSelectedControl == Found->Control()) HandleKey(VK_RETURN);
    return true;
}

void TCustomBarControl::WMKeyDown(TMessage& M) {
    INHERITED_MESSAGE(M);
    HandleKey(Word(M.WParam));
}

// ===== TBarControl =====

BEGIN_MESSAGE_MAP(TBarControl, TCustomBarControl)
    MESSAGE_HANDLER(WM_NCCALCSIZE, WMNCCalcSize)
    MESSAGE_HANDLER(WM_NCPAINT, WMNCPaint)
    MESSAGE_HANDLER(WM_LBUTTONDOWN, WMLButtonDown)
    MESSAGE_HANDLER(WM_MOUSEMOVE, WMMouseMove)
    MESSAGE_HANDLER(WM_NCLBUTTONDOWN, WMNCLButtonDown)
    MESSAGE_HANDLER(WM_NCLBUTTONDBLCLK, WMNCLButtonDblClk)
    MESSAGE_HANDLER(WM_NCHITTEST, WMNCHitTest)
    MESSAGE_HANDLER(WM_LBUTTONUP, WMLButtonUp)
    MESSAGE_HANDLER(WM_CAPTURECHANGED, WMCaptureChanged)
    MESSAGE_HANDLER(WM_SETCURSOR, WMSetCursor)
    MESSAGE_HANDLER(WM_NCMOUSEMOVE, WMNCMouseMove)
    MESSAGE_HANDLER(WM_NCMOUSELEAVE, WMNCMouseLeave)
    MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
    MESSAGE_HANDLER(WM_TIMER, WMTimer)
    MESSAGE_HANDLER(WM_DESTROY, WMDestroy)
    MESSAGE_HANDLER(WM_SIZE, WMSize)
    MESSAGE_HANDLER(WM_SIZING, WMSizing)
    MESSAGE_HANDLER(WM_WINDOWPOSCHANGING, WMWindowPosChanging)
    MESSAGE_HANDLER(WM_WINDOWPOSCHANGED, WMWindowPosChanged)
    MESSAGE_HANDLER(WM_GETMINMAXINFO, WMGetMinMaxInfo)
END_MESSAGE_MAP

TBarControl::TBarControl(TBarManager* Manager, TBar* Bar) : TCustomBarControl(Manager, Bar->ItemLinks()), FBar(Bar) {
    // The links learn their window here, and other code finds the bar's window through them. The
    // destructor and FreeWindow take the entry back if it still names this window.
    FLinks->SetBarControl(this);
}

TBarControl::~TBarControl() {
    BarQuickSourceGoing(this);
    // Set before the rest is taken apart, because messages sent meanwhile can still arrive here.
    // RebuildLayout, Paint and WMSize return at once when they see it.
    FDestroying = true;
    FreeRotatedFont();
    // After FreeWindow these pointers are null and this part has nothing to do. It works when the
    // object is deleted directly. The links and the bar are detached before the controls go, so
    // neither leads back to a window half destroyed.
    if (FBar && FLinks) {
        if (FLinks->BarControl() == this) FLinks->SetBarControl(nullptr);
        if (FBar->Control() == this) FBar->ControlDestroyed();
        DestroyControls();
    }
    // A dock that is being destroyed gives up its own rows and is left alone. FDock is cleared
    // before RemoveBar, so nothing called from there finds the old dock through this window.
    if (FDock && IsBarControlAlive(this) && !FDock->ComponentState().Contains(csDestroying)) {
        TDockControl* D = FDock;
        FDock = nullptr;
        SetParent(nullptr);
        D->RemoveBar(this, true);
    }
}

bool TBarControl::CanCustomizeItems() const {
    return TCustomBarControl::CanCustomizeItems() || (FBar && FBar->AllowCustomizing());
}

// A floating bar counts as having several rows whatever its setting, which lets the user change
// its shape by dragging its sides.
bool TBarControl::IsMultiLine() const { return FDockingStyle == dsNone || FBar->MultiLine(); }
bool TBarControl::IsRotated() const { return IsVertical() && FBar->RotateWhenVertical(); }
int TBarControl::SeparatorSize() const { return IsFlat() ? 5 : 6; }

// The mark serves two purposes: it leads to the hidden items, and outside the standard style it
// offers quick customizing. Either one is enough, provided the bar shows a mark at all.
bool TBarControl::HasMark() const {
    return FBar->ShowMark() &&
           (ItemsHidden || (FManager && FManager->Style() != bmsStandard && FBar->AllowQuickCustomizing()));
}

HFONT TBarControl::ItemFontHandle() const {
    if (FBar->UseOwnFont() && FBar->FontHandle()) return FBar->FontHandle();
    return TCustomBarControl::ItemFontHandle();
}

// Widens the item to the full extent of its row, so that highlights in one row have equal size. An
// item from Top 5 to 25 in a row extent of 26 moves up by 3 and covers 2 to 28. The far edge is
// computed from the new near edge, so an odd difference still gives the exact extent.
TRect TBarControl::GetItemDrawRect(TBarItemControl* C) const {
    if (!C) return TRect();
    TRect R = C->ItemRect();
    if (IsRectEmpty(&R) || C->RowExtent <= 0) return R;
    if (IsVertical()) {
        const int D = (C->RowExtent - R.Width()) / 2;
        R.Left -= D, R.Right = R.Left + C->RowExtent;
    } else {
        const int D = (C->RowExtent - R.Height()) / 2;
        R.Top -= D, R.Bottom = R.Top + C->RowExtent;
    }
    return R;
}

HBRUSH TBarControl::BackgroundBrush() const {
    if (IsFlat() && (FBar->IsMainMenu() || FBar->IsStatusBar())) return GetSysColorBrush(COLOR_BTNFACE);
    return TCustomBarControl::BackgroundBrush();
}

HWND TBarControl::WindowHandle() const { return FHandle; }

void TBarControl::Repaint() {
    if (HandleAllocated()) Invalidate();
}

// Asks for a new layout later, through WMRecalc. Without a window handle nothing is posted, and
// CreateWnd and the placing methods do the measuring when the window is made.
void TBarControl::PostRecalc() {
    if (HandleAllocated()) PostMessage(FHandle, WM_USER + 1, 0, 0);
}

// Ends the window while its own code may still be running. HideAllWindows and DestroyControls come
// first because they need manager and links; the dock is then left, and the three pointers are
// cleared last. Since the object lives on until the timer fires, handlers running late find null
// and return.
void TBarControl::FreeWindow() {
    BarQuickSourceGoing(this);
    FDestroying = true;
    HideAllWindows();
    if (FLinks && FLinks->BarControl() == this) FLinks->SetBarControl(nullptr);
    DestroyControls();
    if (FBar->Control() == this) FBar->ControlDestroyed();
    TDockControl* D = FDock;
    FDock = nullptr;
    Visible() ? SetVisible(false) : void();
    SetParent(nullptr);
    if (D) D->RemoveBar(this, true);
    FLinks = nullptr;
    FBar = nullptr;
    FManager = nullptr;
    ReleaseLater(this);
}

// Collects what the free layout functions need, so that these work on plain numbers without a
// window. Lengths run along the bar: on a vertical one the height of the system buttons counts
// along it and their width across it. The const_cast is there because ClientRect is not const.
TBarLayoutFrame TBarControl::LayoutFrame() const {
    TBarLayoutFrame F;
    F.MultiLine = IsMultiLine();
    F.Vertical = IsVertical();
    F.Docked = FDockingStyle != dsNone;
    F.HasMark = HasMark();
    F.SeparatorSize = SeparatorSize();
    const TRect CR = const_cast<TBarControl*>(this)->ClientRect();
    F.ClientWidth = CR.Width();
    F.ClientHeight = CR.Height();
    if (HasSysButtons()) {
        F.SysButtonsAlong = IsVertical() ? SysButtonsHeight() : SysButtonsWidth();
        F.SysButtonsAcross = IsVertical() ? SysButtonsWidth() : SysButtonsHeight();
    }
    return F;
}

namespace {
// The maximized MDI child whose buttons the main menu of its frame carries.
TCustomForm* MaximizedMDIChild(TBarManager* M) {
    if (!M || !M->MDIChildMaximized()) return nullptr;
    const HWND H = M->GetActiveMDIChild();
    return H ? dynamic_cast<TCustomForm*>(TWinControl::FindControl(H)) : nullptr;
}

// Both tables share one index: 0 minimizes, 1 restores and 2 closes. GetSysButtonRect,
// IsSysButtonEnabled and FSysIndex use the same numbers, so the order must stay the same in all of
// them.
constexpr UINT SysCommands[3] = {SC_MINIMIZE, SC_RESTORE, SC_CLOSE};
constexpr UINT SysGlyphs[3] = {DFCS_CAPTIONMIN, DFCS_CAPTIONRESTORE, DFCS_CAPTIONCLOSE};
}  // namespace

bool TBarControl::HasMDIButtons() const {
    if (!FBar || !FBar->IsMainMenu()) return false;
    TCustomForm* C = MaximizedMDIChild(FManager);
    return C && C->BorderIcons().Contains(biSystemMenu);
}

// The buttons come in two forms: three for a maximized MDI child, or a single close button when
// the manager shows one. Index 2 exists in both.
bool TBarControl::HasSysButtons() const {
    return FBar && FManager && FBar->IsMainMenu() && (HasMDIButtons() || FManager->ShowCloseButton());
}

// At the end of the row (before the mark of a docked bar); across it centred in one row, in a band at
// the far edge of several rows unless an item of the last row reaches into it.
TRect TBarControl::GetSysButtonRect(int Index) const {
    if (!HasSysButtons() || Index < 0 || Index > 2) return TRect();
    const bool MDI = HasMDIButtons();
    // Without an MDI child just the close button exists; the others get an empty rectangle. Loops
    // over all three indexes rely on that.
    if (!MDI && Index != 2) return TRect();
    const TRect CR = const_cast<TBarControl*>(this)->ClientRect();
    const bool V = IsVertical();
    const int Mark = FDockingStyle != dsNone && HasMark() ? BarMarkSize : 0;
    const int End = (V ? CR.Height() : CR.Width()) - Mark;
    const int Unit = V ? SysButtonHeight() : SysButtonWidth(), Across = V ? SysButtonWidth() : SysButtonHeight();
    // Two extra pixels separate the close button from the other two. With a Unit of 16 and End at
    // 300 the group is 50 long, and its buttons start at 250, 266 and 284.
    const int Along = MDI ? 3 * Unit + 2 : Unit;
    const int Depth = V ? CR.Width() : CR.Height();
    int From = (Depth - Across) / 2;
    if (IsMultiLine() && FLinks) {
        int LastRow = 0;
        bool Reaches = false;
        for (int I = 0; I < FLinks->GetShownLinkCount(); ++I) {
            const TRect& R = FLinks->GetShownLink(I)->ItemRect;
            if (IsRectEmpty(&R)) continue;
            LastRow = V ? std::min(LastRow == 0 ? R.Left : LastRow, int(R.Left)) : std::max(LastRow, int(R.Top));
        }
        for (int I = 0; I < FLinks->GetShownLinkCount(); ++I) {
            const TRect& R = FLinks->GetShownLink(I)->ItemRect;
            if (IsRectEmpty(&R)) continue;
            if (V ? R.Left == LastRow && R.Left < Across : R.Top == LastRow && R.Bottom > Depth - Across) Reaches = true;
        }
        From = Reaches ? From : (V ? 0 : Depth - Across);
    }
    const int Start = End - Along + (MDI ? Index * Unit + (Index == 2 ? 2 : 0) : 0);
    // Worked out as for a horizontal bar and turned afterwards. With a Depth of 40, the rectangle
    // (250, 10)-(266, 26) becomes (14, 250)-(30, 266) in a vertical bar.
    const TRect H(Start, From, Start + Unit, From + Across);
    // A vertical window: along and across exchanged, across measured from the right.
    return V ? TRect(Depth - H.Bottom, H.Left, Depth - H.Top, H.Right) : H;
}

// A button that does not exist has an empty rectangle, which contains no point, so it cannot be
// found. The answer is -1 when no button is hit.
int TBarControl::SysButtonAt(TPoint P) const {
    for (int I = 0; I < 3; ++I) {
        const TRect R = GetSysButtonRect(I);
        if (PtInRect(&R, P)) return I;
    }
    return -1;
}

// The layer keeps no system menus: a child's minimize command is there when its border icons offer it;
// restore and close are always there.
bool TBarControl::IsSysButtonEnabled(int Index) const {
    if (Index == 1 || !HasMDIButtons()) return true;
    TCustomForm* C = MaximizedMDIChild(FManager);
    return C && (Index != 0 || C->BorderIcons().Contains(biMinimize));
}

void TBarControl::DrawSysButton(HDC Dc, int Index, bool Pressed) {
    TRect R = GetSysButtonRect(Index);
    if (IsRectEmpty(&R)) return;
    const UINT State = SysGlyphs[Index] | (IsSysButtonEnabled(Index) ? 0u : UINT(DFCS_INACTIVE));
    if (IsFlat() || (!HasMDIButtons() && FManager->FlatCloseButton())) {
        TRect I = R;
        InflateRect(&I, -1, -1);
        FillRect(Dc, &R, BackgroundBrush());
        DrawFrameControl(Dc, &I, DFC_CAPTION, State | DFCS_FLAT);
        if (IsFlat()) FrameRect(Dc, &R, BackgroundBrush());
        else DrawEdge(Dc, &R, Pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        return;
    }
    DrawFrameControl(Dc, &R, DFC_CAPTION, State | (Pressed ? UINT(DFCS_PUSHED) : 0u));
}

// Gives one entry per shown link in their order. CalcItemRects and the sizing methods write
// results back by index, so a link without a control still gets an entry. Len runs along the bar
// and Cross across it, which exchanges width and height on a vertical one.
std::vector<TBarLayoutItem> TBarControl::LayoutItems() {
    std::vector<TBarLayoutItem> Items;
    for (int I = 0; I < FLinks->GetShownLinkCount(); ++I) {
        TBarItemLink* L = FLinks->GetShownLink(I);
        if (!L->Control()) L->CreateControl();
        TBarItemControl* C = L->Control();
        TBarLayoutItem It;
        if (C) {
            const bool V = IsVertical();
            It.Len = V ? C->GetHeight() : C->GetWidth();
            It.Cross = V ? C->GetWidth() : C->GetHeight();
            It.MinLen = V ? C->CalcMinHeight() : C->CalcMinWidth();
            It.Align = C->GetAlign();
            It.NewLine = C->NewLine;
        }
        It.BeginGroup = L->BeginGroup();
        Items.push_back(It);
    }
    return Items;
}

void TBarControl::CalcItemRects() {
    if (!FLinks) return;
    // Links beyond the shown ones keep an empty rectangle after this, and drawing and hit-testing
    // skip them.
    FLinks->ClearItemRects();
    std::vector<TBarLayoutItem> Items = LayoutItems();
    const TBarLayoutResult R = ::CalcItemRects(LayoutFrame(), Items);
    // The flag is only raised here. It is lowered where the layout starts afresh: in ArrangeDock,
    // PlaceDocked and SwitchHandle.
    if (R.ItemsHidden) ItemsHidden = true;
    for (int I = 0; I < FLinks->GetShownLinkCount() && I < int(Items.size()); ++I) {
        TBarItemLink* L = FLinks->GetShownLink(I);
        L->ItemRect = Items[size_t(I)].Rect;
        if (TBarItemControl* C = L->Control()) {
            C->RowExtent = Items[size_t(I)].RowExtent;
            C->LastInRow = Items[size_t(I)].LastInRow;
        }
    }
}

// Beyond the last item of a row (the rest of the row is empty): after that item.
TBarItemControl* TBarControl::ItemAtPos(TPoint P, bool& Outside, bool& AcrossRows, bool& Before) {
    if (TBarItemControl* C = TCustomBarControl::ItemAtPos(P, Outside, AcrossRows, Before)) return C;
    const TRect CR = ClientRect();
    if (!FLinks || !PtInRect(&CR, P)) return nullptr;
    for (int I = 0; I < FLinks->GetShownLinkCount(); ++I) {
        TBarItemControl* C = FLinks->GetShownLink(I)->Control();
        if (!C || !C->LastInRow) continue;
        const TRect R = GetItemDrawRect(C);
        if (IsRectEmpty(&R)) continue;
        const bool InRow = IsVertical() ? P.X >= R.Left && P.X < R.Right : P.Y >= R.Top && P.Y < R.Bottom;
        const bool Beyond = IsVertical() ? P.Y >= R.Top : P.X >= R.Left;
        if (!InRow || !Beyond) continue;
        Outside = false;
        AcrossRows = IsVertical();
        Before = false;
        return C;
    }
    return nullptr;
}

// Lets the window answer as if it were docked in Style while Fn measures. IsVertical, IsMultiLine
// and the frame data follow FDockingStyle, so no window has to move. The destructor of Restore
// puts the old style back after the result is made, also when Fn throws, and calls may be nested.
template <class F>
auto TBarControl::InStyle(TBarDockingStyle Style, F Fn) {
    struct TRestore {
        TBarControl* W;
        TBarDockingStyle Saved;
        ~TRestore() { W->FDockingStyle = Saved; }
    } Restore{this, FDockingStyle};
    FDockingStyle = Style;
    return Fn();
}

namespace {
bool VerticalStyle(TBarDockingStyle S) { return S == dsLeft || S == dsRight; }
bool HorizontalStyle(TBarDockingStyle S) { return S == dsTop || S == dsBottom; }

// The items with every link shown (or the first RecentCount ones), in the window's current orientation.
struct TItemSizes {
    std::vector<TBarLayoutItem> Items;
    // Tells how to turn lengths back into width and height. An item with Len 60 and Cross 22 is 60
    // wide on a horizontal bar, and 22 wide and 60 high on a vertical one.
    bool Vertical = false;
    int Width(size_t I) const { return Vertical ? Items[I].Cross : Items[I].Len; }
    int Height(size_t I) const { return Vertical ? Items[I].Len : Items[I].Cross; }
};
}  // namespace

// Sizes in a style are measured with the window seen in that style; with RecentCount the links are
// limited as the personalized toolbars do.
#define BAR_ITEMS(Count)                                                                                         \
    [&] {                                                                                                        \
        FLinks->SetRecentItemCount(Count);                                                                       \
        TItemSizes S{LayoutItems(), IsVertical()};                                                               \
        FLinks->RestoreRecentItemCount();                                                                        \
        return S;                                                                                                \
    }()

// With several rows, or on a vertical bar, the widest item decides: widths of 40, 70 and 30 give
// 70. A single row can be cut down to one link, so there the first link shown under a limit of one
// counts, plus the system buttons. The space for the mark is added on a horizontal dock.
int TBarControl::GetMinWidth(TBarDockingStyle Style) {
    return InStyle(Style, [&] {
        int V;
        if (VerticalStyle(Style) || IsMultiLine()) {
            const TItemSizes S = BAR_ITEMS(-1);
            V = S.Items.empty() ? FManager->DefaultButtonWidth() : 0;
            for (size_t I = 0; I < S.Items.size(); ++I) V = std::max(V, S.Width(I));
            if (HasSysButtons()) V = std::max(V, SysButtonsWidth());
        } else {
            const TItemSizes S = BAR_ITEMS(1);
            V = (S.Items.empty() ? FManager->DefaultButtonWidth() : S.Width(0)) + (HasSysButtons() ? SysButtonsWidth() : 0);
        }
        return V + (HorizontalStyle(Style) && HasMark() ? BarMarkSize : 0);
    });
}

// The same rule with width and height exchanged: a single row here is a column that can shrink to
// one link.
int TBarControl::GetMinHeight(TBarDockingStyle Style) {
    return InStyle(Style, [&] {
        int V;
        if (HorizontalStyle(Style) || IsMultiLine()) {
            const TItemSizes S = BAR_ITEMS(-1);
            V = S.Items.empty() ? FManager->DefaultButtonHeight() : 0;
            for (size_t I = 0; I < S.Items.size(); ++I) V = std::max(V, S.Height(I));
            if (HasSysButtons()) V = std::max(V, SysButtonsHeight());
        } else {
            const TItemSizes S = BAR_ITEMS(1);
            V = (S.Items.empty() ? FManager->DefaultButtonHeight() : S.Height(0)) + (HasSysButtons() ? SysButtonsHeight() : 0);
        }
        return V + (VerticalStyle(Style) && HasMark() ? BarMarkSize : 0);
    });
}

// The width of one row with every link in it, separators included: widths 40, 70 and 30 with a
// separator of 6 before the second give 146. Across the bar the widest item counts instead. The
// result is at least the minimum, so the two limits cannot cross.
int TBarControl::GetMaxWidth(TBarDockingStyle Style) {
    const int Min = GetMinWidth(Style);
    return std::max(Min, InStyle(Style, [&] {
        const TItemSizes S = BAR_ITEMS(-1);
        int V = 0;
        if (HorizontalStyle(Style) || IsMultiLine()) {
            for (size_t I = 0; I < S.Items.size(); ++I) V += S.Width(I) + (S.Items[I].BeginGroup ? SeparatorSize() : 0);
            if (HasSysButtons()) V += SysButtonsWidth();
            if (HorizontalStyle(Style) && HasMark()) V += BarMarkSize;
        } else {
            for (size_t I = 0; I < S.Items.size(); ++I) V = std::max(V, S.Width(I));
            if (HasSysButtons()) V = std::max(V, SysButtonsWidth());
        }
        return V;
    }));
}

// The counterpart for heights: items add up along a vertical bar or in a bar with several rows,
// and the highest one counts otherwise.
int TBarControl::GetMaxHeight(TBarDockingStyle Style) {
    const int Min = GetMinHeight(Style);
    return std::max(Min, InStyle(Style, [&] {
        const TItemSizes S = BAR_ITEMS(-1);
        int V = 0;
        if (VerticalStyle(Style) || IsMultiLine()) {
            for (size_t I = 0; I < S.Items.size(); ++I) V += S.Height(I) + (S.Items[I].BeginGroup ? SeparatorSize() : 0);
            if (HasSysButtons()) V += SysButtonsHeight();
            if (VerticalStyle(Style) && HasMark()) V += BarMarkSize;
        } else {
            for (size_t I = 0; I < S.Items.size(); ++I) V = std::max(V, S.Height(I));
            if (HasSysButtons()) V = std::max(V, SysButtonsHeight());
        }
        return V;
    }));
}

namespace {
// One row along a length: the items up to the first that would pass it (the first always counts).
struct TRowFit {
    TPoint Size;
    size_t Count = 0;
};
// With items of 50, 60 and 40 and a Length of 120, the first two take 110, the third would reach
// 150, and the result is a Count of 2 with Size.X 110. Size.X runs along the row and Size.Y across
// it.
TRowFit FitRow(const std::vector<TBarLayoutItem>& Items, int Length, int Sep) {
    TRowFit F;
    for (; F.Count < Items.size(); ++F.Count) {
        const TBarLayoutItem& It = Items[F.Count];
        const int L = It.Len + (It.BeginGroup ? Sep : 0);
        // The first item is taken even when it is too long by itself, so a row is not left empty
        // and callers make progress.
        if (F.Count > 0 && F.Size.X + L > Length) break;
        F.Size.X += L;
        F.Size.Y = std::max(F.Size.Y, It.Cross);
    }
    return F;
}
}  // namespace

// One row along Length (the window seen in the style asked): every link when all fit; otherwise, with
// personalized toolbars, as many of the most recently used links as fit, which the links then keep
// showing (their recent count stays at that limit).
TPoint TBarControl::FitSingleRow(int Length) {
    FLinks->SetRecentItemCount(-1);
    std::vector<TBarLayoutItem> Items = LayoutItems();
    const int Sep = SeparatorSize();
    // The place of the mark is reserved before the items are fitted; otherwise the last item could
    // end up beneath it.
    const int Avail = Length - (Items.empty() ? 0 : (HasMark() ? BarMarkSize : 0));
    TRowFit Fit = FitRow(Items, Avail, Sep);
    if (Fit.Count < Items.size() && FLinks->RecentItemsActive() && !FManager->Designing()) {
        const int Visible = FLinks->GetVisibleLinkCount();
        // Tries one link more until the row overflows. With six visible links of which five no
        // longer fit, N stops at 4 and becomes the limit. Starting from 1 leaves at least one
        // link, and if N reaches the full number the limit is taken off with -1.
        int N = 1;
        for (; N < Visible; ++N) {
            FLinks->SetRecentItemCount(N + 1);
            Items = LayoutItems();
            if (FitRow(Items, Avail, Sep).Count < Items.size()) break;
        }
        FLinks->SetRecentItemCount(N < Visible ? N : -1);
        Items = LayoutItems();
        Fit = FitRow(Items, Avail, Sep);
    }
    return Fit.Size;
}

// Several rows wrap to the width (the controls' NewLine flags follow); a vertical window with several
// rows narrows its height until it is as wide as asked.
TPoint TBarControl::GetSizeForWidth(TBarDockingStyle Style, int Width) {
    const TPoint Min(GetMinWidth(Style), GetMinHeight(Style));
    return InStyle(Style, [&] {
        TPoint Size;
        // A vertical bar wraps by height, so the height for a wanted width is searched for.
        // GetSizeForHeight wraps directly in this case and does not come back here, so the two
        // methods do not recurse endlessly.
        if (IsMultiLine() && IsVertical()) {
            int H = GetMaxHeight(Style);
            Size = GetSizeForHeight(Style, H);
            // Starts from the greatest height and goes down. Taking over the height really used
            // skips values that wrap the same way, and the loop ends when the size stops changing.
            // Guard puts a limit on the number of steps.
            for (int Guard = 0; Size.X < Width && H > 1 && Guard < 4096; ++Guard) {
                const TPoint Next = GetSizeForHeight(Style, --H);
                if (Next.Y == Size.Y) break;
                Size = Next;
                H = Size.Y;
            }
        } else if (IsMultiLine()) {
            FLinks->SetRecentItemCount(-1);
            std::vector<TBarLayoutItem> Items = LayoutItems();
            Size = WrapItems(LayoutFrame(), Items, Width, Min);
            // The row breaks are stored in the controls, where LayoutItems picks them up for
            // CalcItemRects. Asking for a size therefore also changes the layout, and the last
            // size asked for decides how the bar wraps.
            for (int I = 0; I < FLinks->GetShownLinkCount() && I < int(Items.size()); ++I)
                if (TBarItemControl* C = FLinks->GetShownLink(I)->Control()) C->NewLine = Items[size_t(I)].NewLine;
            FLinks->RestoreRecentItemCount();
        } else if (IsVertical()) {
            Size = TPoint(Min.X, GetMaxHeight(Style));
        } else {
            const int Mark = HasMark() ? BarMarkSize : 0;
            const int Sys = HasSysButtons() ? SysButtonsWidth() : 0;
            const TPoint Fit = FitSingleRow(std::max(Width, Min.X) - Sys);
            const bool None = FLinks->GetShownLinkCount() == 0;
            // The mark is added back because FitSingleRow took it off the available length. A bar
            // with no shown links keeps the minimum height instead of shrinking to nothing.
            Size = TPoint(std::max(Min.X, Fit.X + Mark), None ? Min.Y : Fit.Y);
            if (Sys) Size.X += Sys, Size.Y = std::max(Size.Y, SysButtonsHeight());
        }
        return Size;
    });
}

// Works like GetSizeForWidth with the directions exchanged: a vertical bar wraps at the height
// directly, and a horizontal one with several rows is narrowed step by step until it is high
// enough.
TPoint TBarControl::GetSizeForHeight(TBarDockingStyle Style, int Height) {
    const TPoint Min(GetMinWidth(Style), GetMinHeight(Style));
    return InStyle(Style, [&] {
        TPoint Size;
        if (IsMultiLine() && !IsVertical()) {
            int W = GetMaxWidth(Style);
            Size = GetSizeForWidth(Style, W);
            for (int Guard = 0; Size.Y < Height && W > 1 && Guard < 4096; ++Guard) {
                const TPoint Next = GetSizeForWidth(Style, --W);
                if (Next.X == Size.X) break;
                Size = Next;
                W = Size.X;
            }
        } else if (IsMultiLine()) {
            FLinks->SetRecentItemCount(-1);
            std::vector<TBarLayoutItem> Items = LayoutItems();
            Size = WrapItems(LayoutFrame(), Items, Height, Min);
            for (int I = 0; I < FLinks->GetShownLinkCount() && I < int(Items.size()); ++I)
                if (TBarItemControl* C = FLinks->GetShownLink(I)->Control()) C->NewLine = Items[size_t(I)].NewLine;
            FLinks->RestoreRecentItemCount();
        } else if (!IsVertical()) {
            Size = TPoint(GetMaxWidth(Style), Min.Y);
        } else {
            const int Mark = HasMark() ? BarMarkSize : 0;
            const int Sys = HasSysButtons() ? SysButtonsHeight() : 0;
            const TPoint Fit = FitSingleRow(std::max(Height, Min.Y) - Sys);
            const bool None = FLinks->GetShownLinkCount() == 0;
            // FitSingleRow answers with the length in X and the depth in Y. On a vertical bar the
            // depth is the width, so the two change places here.
            Size = TPoint(None ? Min.X : Fit.Y, std::max(Min.Y, Fit.X + Mark));
            if (Sys) Size.Y += Sys, Size.X = std::max(Size.X, SysButtonsWidth());
        }
        return Size;
    });
}
#undef BAR_ITEMS

// A bar never floated before (no floating width yet) floats as one row. Asking leaves the window showing
// the links it shows.
TPoint TBarControl::GetSize(TBarDockingStyle Style) {
    // Measuring changes the recent count and the row breaks. On every way out of GetSize this puts
    // the count back and lays the items out again for the real window.
    struct TKeepShown {
        TBarControl* W;
        int Count;
        ~TKeepShown() {
            if (W->FLinks && W->FLinks->RecentItemCount() != Count) W->FLinks->SetRecentItemCount(Count);
            W->CalcItemRects();
        }
    } Keep{this, FLinks ? FLinks->RecentItemCount() : -1};
    const int HB = FBar->HorzBorderSize(Style), VB = FBar->VertBorderSize(Style);
    TPoint S;
    if (Style == dsNone) {
        const int W = FBar->FloatClientWidth() > 0 ? FBar->FloatClientWidth() : GetMaxWidth(dsNone);
        S = GetSizeForWidth(dsNone, W);
        return TPoint(S.X + HB, S.Y + VB);
    }
    TDockControl* D = FDock ? FDock : FManager->Bars()->EdgeDock(Style);
    // A bar that takes the whole row gets the full length of its dock. In a dock 800 wide with 13
    // pixels of horizontal border, the items are laid out in 787 and the returned width is 800.
    const bool Whole = FBar->WholeRow() && D;
    if (VerticalStyle(Style)) {
        const int H = Whole ? D->ClientHeight() - VB : GetMaxHeight(Style);
        S = GetSizeForHeight(Style, H);
        S.X += HB;
        if (Whole) S.Y = D->ClientHeight();
        else S.Y += VB;
    } else {
        const int W = Whole ? D->ClientWidth() - HB : GetMaxWidth(Style);
        S = GetSizeForWidth(Style, W);
        S.X = Whole ? D->ClientWidth() : S.X + HB;
        S.Y += VB;
    }
    return S;
}

// Keeps the pointer at the same relative place when a move changes the shape of the bar: a bar
// grabbed at X 30 of 120 is held at 50 once it is 200 wide. With no size known, or in the style
// the move started in, the original point is used.
TPoint TBarControl::GetGripPoint(TBarDockingStyle Style) {
    TPoint Grab, Size;
    TBarDockingStyle Start = dsNone;
    if (!MoveGrab(FBar, Grab, Size, Start)) return TPoint();
    if (Style == Start || Size.X <= 0 || Size.Y <= 0) return Grab;
    const TPoint S = GetSize(Style);
    return TPoint(MulDiv(S.X, Grab.X, Size.X), MulDiv(S.Y, Grab.Y, Size.Y));
}

// Flat: a caption-high square at the right end of the text (left of the close button); otherwise 13
// pixels at the caption's left end.
TRect TBarControl::GetCaptionMarkRect() const {
    if (FDockingStyle != dsNone || !HasMark()) return TRect();
    const TRect C = GetCaptionRect();
    if (IsRectEmpty(&C)) return TRect();
    if (!IsFlat()) return TRect(C.Left, C.Top, C.Left + 13, C.Bottom);
    const TRect Close = GetCloseButtonRect();
    const int Right = IsRectEmpty(&Close) ? C.Right : Close.Left - 1;
    return TRect(std::max(C.Left, Right - C.Height()), C.Top, Right, C.Bottom);
}

TRect TBarControl::GetMarkRect() const {
    if (FDockingStyle == dsNone) {
        TRect R = GetCaptionMarkRect();
        if (IsRectEmpty(&R) || !HandleAllocated()) return R;
        TRect W;
        GetWindowRect(FHandle, &W);
        TPoint O(0, 0);
        ::ClientToScreen(FHandle, &O);
        // The caption rectangle is in window coordinates, while callers compare the mark with
        // client points. If the window starts at X 100 and its client area at 104, it shifts by
        // -4; its Y becomes negative, above the client area.
        OffsetRect(&R, W.Left - O.X, W.Top - O.Y);
        return R;
    }
    const TRect CR = const_cast<TBarControl*>(this)->ClientRect();
    if (IsVertical()) return TRect(CR.Left, CR.Bottom - BarMarkSize, CR.Right, CR.Bottom);
    return TRect(CR.Right - BarMarkSize, CR.Top, CR.Right, CR.Bottom);
}

int TBarControl::GetDockRowIndex() const {
    const TDockCol* C = FDock ? FDock->FindCol(this) : nullptr;
    return C ? std::max(FDock->RowIndex(C->Row), 0) : 0;
}

int TBarControl::GetDockColIndex() const {
    const TDockCol* C = FDock ? FDock->FindCol(this) : nullptr;
    if (!C) return 0;
    for (int I = 0; I < C->Row->ColCount(); ++I)
        if (C->Row->Col(I) == C) return I;
    return 0;
}

// Copies the window's place into the bar, which outlives the window and uses it when the bar is
// shown again. During a move nothing is stored, because the places passed on the way are not
// final; SetDragging stores the place at the end.
void TBarControl::StorePosition() {
    if (!FBar || !FBar->Visible() || MovingBar() == FBar || (FManager && FManager->IsDestroying())) return;
    if (FDockingStyle != dsNone) {
        // Not yet in a row of its dock (being shown): the bar's place is still the one to go to.
        const TDockCol* C = FDock ? FDock->FindCol(this) : nullptr;
        if (!C) return;
        FBar->SetDockedDockingStyle(FDockingStyle);
        // An edge dock can be found again from the docking style, so null is stored for it. Other
        // docks have to be remembered themselves.
        FBar->SetDockedDockControl(!FDock->IsEdgeDock() ? dynamic_cast<TBarDockControl*>(FDock) : nullptr);
        FBar->SetRow(GetDockRowIndex());
        FBar->SetOneOnRow(C->Row->ColCount() == 1);
        FBar->SetDockedLeft(Left());
        FBar->SetDockedTop(Top());
    } else {
        FBar->SetFloatLeft(Left());
        FBar->SetFloatTop(Top());
        FBar->SetFloatClientWidth(ClientWidth());
        FBar->SetFloatClientHeight(ClientHeight());
    }
}

void TBarControl::PlaceDocked(TBarDockingStyle Style, TDockControl* Dock) {
    TDockControl* D = Dock ? Dock : (FManager ? FManager->Bars()->EdgeDock(Style) : nullptr);
    const bool Changed = Style != FDockingStyle;
    FDockingStyle = Style;
    if (Changed) ItemsHidden = false;
    TDockControl* Old = FDock;
    FDock = D;
    // Changing the parent may destroy and make the window handle. Between Begin and EndRecreate,
    // WMDestroy does not take this for the loss of the window, and WMWindowPosChanged does not
    // store positions from in between.
    BeginRecreate();
    if (D) SetParent(D);
    EndRecreate();
    // The old dock lets go last, when the window already belongs to its new place. A bar that
    // stays in the same dock is not removed.
    if (Old && Old != D) Old->RemoveBar(this, true);
}

void TBarControl::PlaceFloating(int Left, int Top) {
    FDockingStyle = dsNone;
    TDockControl* Old = FDock;
    FDock = nullptr;
    BeginRecreate();
    SetParent(nullptr);
    if (Old) Old->RemoveBar(this, true);
    // Measured only after the style and the dock have been changed, so that the size is that of a
    // floating bar.
    const TPoint S = GetSize(dsNone);
    SetBounds(Left, Top, S.X, S.Y);
    EndRecreate();
    if (Visible()) {
        HandleNeeded();
        SetWindowPos(FHandle, nullptr, Left, Top, S.X, S.Y, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
}

// Without a dock the bar is a tool window of its own above the form, with a sizing frame.
void TBarControl::CreateParams(TCreateParams& P) {
    TCustomBarControl::CreateParams(P);
    // In a dock the inherited child-window style is right. What follows is for a window on its
    // own: it is owned by the form and so stays above it, and it does not become active when
    // clicked.
    if (Parent()) return;
    P.Style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_SYSMENU | WS_THICKFRAME;
    P.ExStyle = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    TCustomForm* F = FManager ? FManager->OwnerForm() : nullptr;
    P.WndParent = F && F->HandleAllocated() ? F->Handle() : nullptr;
}

// While a move runs the window takes the handle it keeps for its place instead of making one.
void TBarControl::CreateWnd() {
    // A kept handle is taken only during a drag and inside a recreate, and only if Windows still
    // knows it. In any other case a window is made in the usual way, the hidden twin included.
    HWND Kept = FDockingStyle != dsNone ? FDockedHandle : FFloatingHandle;
    if (!(FDragging && InRecreate() && Kept && IsWindow(Kept))) {
        TCustomBarControl::CreateWnd();
        if (FMakingTwin) ShowWindow(FHandle, SW_HIDE);
        return;
    }
    FHandle = Kept;
    if (FDockingStyle != dsNone) {
        if (FDock && FDock->HandleAllocated()) ::SetParent(Kept, FDock->Handle());
    } else if (FDockedHandle && IsWindow(FDockedHandle)) {
        // The docked window waits hidden and without a parent while the floating one is in use, so
        // it does not lie in a dock the bar has left.
        ShowWindow(FDockedHandle, SW_HIDE);
        ::SetParent(FDockedHandle, nullptr);
    }
    // The handle takes the control's bounds; the move places it right after.
    SetWindowPos(FHandle, nullptr, Left(), Top(), Width(), Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (FBar) SetWindowText(FHandle, FBar->Caption());
    // Has the kept window draw its caption as active, since it does not become active by itself.
    SendMessage(FHandle, WM_NCACTIVATE, TRUE, 0);
    CalcMetrics();
}

// Drops the current handle (kept, not destroyed) and takes the one of Style: a docked one in Dock, or
// the floating one.
void TBarControl::SwitchHandle(TBarDockingStyle Style, TDockControl* Dock) {
    // To be called only while FDragging is set: CreateWnd then picks up the kept handle, and the
    // dropped one is still known as FDockedHandle or FFloatingHandle. The controls go first
    // because their in-place windows belong to the old handle.
    DestroyControls();
    if (Style != FDockingStyle) ItemsHidden = false;
    FDockingStyle = Style;
    FDock = Style != dsNone ? Dock : nullptr;
    FreeRotatedFont();
    FHandle = nullptr;
    BeginRecreate();
    SetParent(FDock);
    HandleNeeded();
    EndRecreate();
}

// At the start of a drag it prepares a second window, so that the bar can change between docked
// and floating without destroying one. At the end the unused window goes. True also means that
// nothing had to change; false means that a drag cannot start now.
bool TBarControl::SetDragging(bool Value) {
    if (Value == FDragging) return true;
    if (Value && (!HandleAllocated() || !FManager || FDestroying)) return false;
    if (Value) {
        const TBarDockingStyle Style = FDockingStyle;
        TDockControl* Dock = FDock;
        // Style and dock are kept in locals because making the twin overwrites the fields;
        // SwitchHandle then returns to them.
        FDragging = true;
        DestroyControls();
        // The twin: a floating window for a docked bar, a docked one (in the left edge dock, then taken
        // off it) for a floating bar; made hidden.
        if (Style != dsNone) {
            FDockedHandle = FHandle;
            FHandle = nullptr;
            FDockingStyle = dsNone;
            FDock = nullptr;
            TBarScopedValue Twin(FMakingTwin, true);
            SetParent(nullptr);
            HandleNeeded();
            FFloatingHandle = FHandle;
        } else {
            FFloatingHandle = FHandle;
            FHandle = nullptr;
            FDockingStyle = dsLeft;
            FDock = FManager->Bars()->EdgeDock(dsLeft);
            TBarScopedValue Twin(FMakingTwin, true);
            SetParent(FDock);
            HandleNeeded();
            FDockedHandle = FHandle;
            // FHandle is emptied before the parent is taken away, so the control lets go of the
            // docked window without destroying it. The handle is kept in FDockedHandle.
            FHandle = nullptr;
            SetParent(nullptr);
            if (FDockedHandle) ::SetParent(FDockedHandle, nullptr);
        }
        SwitchHandle(Style, Dock);
    } else {
        FDragging = false;
        // Whichever window is not in use is destroyed directly, as the control no longer refers to
        // it. Both fields are cleared first, so the messages sent during the destruction find no
        // kept handles.
        const HWND Unused = FHandle == FDockedHandle ? FFloatingHandle : FDockedHandle;
        FDockedHandle = FFloatingHandle = nullptr;
        if (Unused && Unused != FHandle && IsWindow(Unused)) DestroyWindow(Unused);
        StorePosition();
    }
    if (HandleAllocated()) {
        // The kept window paints its frame and caption anew.
        SetWindowPos(FHandle, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The size may be the same as before, and Windows then sends no WM_SIZE. WMSize has to run
        // all the same, because it sets or removes the region that shapes the shadow.
        Perform(WM_SIZE, 0, MAKELPARAM(ClientWidth(), ClientHeight()));
    }
    RebuildLayout();
    return true;
}

// During a drag the bar changes to its other prepared window; otherwise it is placed in the usual
// way. Without a given dock the edge dock of the style is used, and for dsNone there is none.
void TBarControl::ChangeDockStyle(TBarDockingStyle Style, TDockControl* Dock) {
    if (FDestroying) return;
    TDockControl* D = Style != dsNone ? (Dock ? Dock : FManager->Bars()->EdgeDock(Style)) : nullptr;
    if (FDragging) {
        SwitchHandle(Style, D);
        if (HandleAllocated())
            SetWindowPos(FHandle, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        RebuildLayout();
        return;
    }
    if (Style == dsNone) PlaceFloating(Left(), Top());
    else PlaceDocked(Style, D);
}

void TBarControl::ShowNoActivate() {
    if (FDock) {
        BeginRecreate();
        SetVisible(true);
        // A window without a column in its dock is inserted, which gives it a row. One that
        // already has a place just needs the dock to be arranged again.
        if (!FDock->FindCol(this)) FDock->InsertBar(FBar, this, TPoint(), TPoint(), true, true);
        else FDock->UpdateDock();
        EndRecreate();
    } else {
        SetVisible(true);
        HandleNeeded();
        SetWindowPos(FHandle, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
}

void TBarControl::Hide() {
    SetVisible(false);
    // The bar leaves its row, so that its neighbours can use the space.
    if (FDock) FDock->RemoveBar(this, true);
}

void TBarControl::CaptionChanged() {
    if (HandleAllocated()) SetWindowText(FHandle, FBar->Caption());
}

void TBarControl::FontChanged() { Perform(CM_FONTCHANGED, 0, 0); }

// The rotated copy is made again from the new font on the next paint; the selection starts afresh in
// the new layout.
void TBarControl::CMFontChanged(TMessage& M) {
    FreeRotatedFont();
    CalcMetrics();
    if (!InRecreate()) {
        SelectAndOpen(nullptr);
        RebuildLayout();
    }
    INHERITED_MESSAGE(M);
}

// A vertical bar that rotates its captions paints with a copy of its font running downwards.
HFONT TBarControl::CanvasFont() {
    // The copy is made once and used until FreeRotatedFont, which runs when the font or the
    // docking style changes. Upright text uses the item font itself, which does not belong to this
    // window.
    if (!IsRotated()) return ItemFontHandle();
    if (!FRotatedFont) {
        LOGFONT LF{};
        GetObject(ItemFontHandle(), sizeof(LF), &LF);
        // Escapement counts tenths of a degree counterclockwise, so -900 turns the text a quarter
        // clockwise. TrueType is asked for because bitmap fonts cannot be turned.
        LF.lfEscapement = LF.lfOrientation = -900;
        LF.lfOutPrecision = OUT_TT_ONLY_PRECIS;
        FRotatedFont = CreateFontIndirect(&LF);
    }
    return FRotatedFont;
}

void TBarControl::FreeRotatedFont() {
    if (FRotatedFont) DeleteObject(FRotatedFont);
    FRotatedFont = nullptr;
}

void TBarControl::FrameChanged() {
    // SWP_FRAMECHANGED makes Windows ask for the client area again although neither size nor place
    // changes. That is how WMNCCalcSize comes to apply a new border or grab handle.
    if (HandleAllocated())
        SetWindowPos(FHandle, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (FDock) FDock->UpdateDock();
}

// Metrics, grab handle and frame depend on the style. A floating window is made again by hiding and
// showing its bar (its own frame in the flat style, the platform's otherwise).
void TBarControl::StyleChanged() {
    if (FDestroying || !FBar) return;
    CalcMetrics();
    if (FDockingStyle == dsNone) {
        if (!FBar->Visible() || InRecreate()) return;
        // Hiding the bar frees this window, so the second call must go through a local and not
        // through FBar.
        TBar* B = FBar;
        B->SetVisible(false);  // frees this window
        B->SetVisible(true);
        return;
    }
    FrameChanged();
    RebuildLayout();
}

// A docked window lets its dock arrange the rows again; a floating one takes the size its items need
// at its current width.
void TBarControl::RebuildLayout() {
    if (FDestroying || !FLinks) return;
    CreateControls();
    if (FDock) {
        FDock->UpdateDock();
    } else if (FDockingStyle == dsNone && HandleAllocated()) {
        const TPoint S = GetSizeForWidth(dsNone, ClientWidth());
        const int W = S.X + FBar->HorzBorderSize(dsNone), H = S.Y + FBar->VertBorderSize(dsNone);
        // The bounds are set only when they differ, so a rebuild that changes nothing sends no
        // size or position messages.
        if (W != Width() || H != Height()) SetBounds(Left(), Top(), W, H);
    }
    CalcItemRects();
    if (HandleAllocated()) Invalidate();
}

// A docked bar tracks the mouse only on the form the user works in: an MDI frame while the application
// is active, any other form while it is active or one of its manager's bar windows is.
bool TBarControl::IgnoreMouse() const {
    if (TCustomBarControl::IgnoreMouse()) return true;
    TCustomForm* F = FManager ? FManager->OwnerForm() : nullptr;
    if (FDockingStyle == dsNone || !F) return false;
    if (F->FormStyle() == fsMDIForm) return GetActiveWindow() == nullptr;
    const HWND A = GetActiveWindow();
    if (F->HandleAllocated() && A == F->Handle()) return false;
    auto* W = dynamic_cast<TCustomBarControl*>(TWinControl::FindControl(A));
    return !(W && W->BarManager() == FManager);
}

void TBarControl::DrawItem(TBarItemControl* Control) {
    // While the manager holds updates back, single items are not repainted.
    if (FManager && FManager->UpdateLock()) return;
    TCustomBarControl::DrawItem(Control);
}

void TBarControl::SetActive(bool Value) {
    if (!Value && FActive) {
        // In keyboard mode the way out is LeaveMenuMode, which also gives the focus back and
        // deactivates the window itself. KeyboardMode is cleared first, so a nested call takes the
        // plain path below.
        if (KeyboardMode) {
            KeyboardMode = false;
            if (!IsCustomizingWindow()) {
                LeaveMenuMode();
                return;
            }
        }
    }
    TCustomBarControl::SetActive(Value);
}

// Once the bar is active, moving the selection also opens what it lands on, as in a menu bar: a
// sub-menu is pressed and other controls are activated. The test on FSelectedControl makes sure
// the selection really happened.
void TBarControl::SelectControl(TBarItemControl* Control) {
    TBarItemControl* Old = FSelectedControl;
    TCustomBarControl::SelectControl(Control);
    if (Control && Control != Old && FSelectedControl == Control && !Control->Active() && !IsCustomizingWindow() && FActive) {
        if (dynamic_cast<TBarSubItemControl*>(Control)) Control->Press(true);
        else Control->Activate(true);
    }
}

// The states are 0 for normal, 1 for hot and 2 for pressed or open. The mark of a floating bar
// lies in the caption, outside the client area, so it is redrawn through WM_NCPAINT and needs the
// timer to notice that the pointer has left.
void TBarControl::SetMarkState(int State) {
    if (State == FMarkState || IsCustomizingWindow()) return;
    FMarkState = State;
    if (HandleAllocated()) {
        if (FDockingStyle == dsNone) {
            SendMessage(FHandle, WM_NCPAINT, 1, 0);
        } else {
            const TRect R = GetMarkRect();
            InvalidateRect(FHandle, &R, FALSE);
        }
    }
    if (State == 1 && FDockingStyle == dsNone) StartMarkTracking();
    BarMarkStateChanged(this, State);
}

void TBarControl::EnterMenuMode(TBarItemControl* Control) {
    if (!FManager) return;
    // The focus is remembered before an editor in the bar can take it, and LeaveMenuMode returns
    // it.
    FSavedFocus = GetFocus();
    // The loop runs at most once, because its step sets L to null. It picks the first selectable
    // link and makes its control if needed; without such a link the bar becomes active with
    // nothing selected.
    if (!Control && FLinks)
        for (TBarItemLink* L = FLinks->FirstSelectableLink(); L; L = nullptr) {
            if (!L->Control()) L->CreateControl();
            Control = L->Control();
        }
    SetActive(true);
    SelectControl(Control);
    FManager->SetMenuModeControl(this);
}

void TBarControl::LeaveMenuMode() {
    // A window that is active without being the manager's menu-mode window is just deactivated;
    // there is no saved focus to return.
    if (!FManager || FManager->MenuModeControl() != this) {
        if (FActive) {
            KeyboardMode = false;
            TCustomBarControl::SetActive(false);
        }
        return;
    }
    // The manager forgets this window first. Calls that come back here while the selection is
    // cleared then take the short path above.
    FManager->SetMenuModeControl(nullptr);
    KeyboardMode = false;
    SelectControl(nullptr);
    TCustomBarControl::SetActive(false);
    // A position outside the usual range makes the next mouse message count as a move, so the item
    // under a resting pointer can become hot again.
    FLastCursorPos = TPoint(-1, -1);
    // The focus goes back only to a window that is still visible, and only if it is not there
    // already.
    if (FSavedFocus && IsWindowVisible(FSavedFocus) && GetFocus() != FSavedFocus) ::SetFocus(FSavedFocus);
    FSavedFocus = nullptr;
}

void TBarControl::HideAllWindows() {
    LeaveMenuMode();
    TCustomBarControl::HideAllWindows();
}

bool TBarControl::HandleKey(Word Key) {
    // The general keys go first; here follow the ones a toolbar treats in its own way. Return, Up
    // and Down count as used in an active bar even with nothing selected, so that they do not
    // reach the form.
    if (TCustomBarControl::HandleKey(Key)) return true;
    if (!FActive) return false;
    TBarItemControl* C = FSelectedControl;
    if (Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN) {
        if (!C) return true;
        if (dynamic_cast<TBarSubItemControl*>(C) && C->GetEnabled()) KeyboardMode = true;
        if (dynamic_cast<TBarSubItemControl*>(C)) C->Press(false);
        else if (Key == VK_RETURN) C->ControlClick(false);
        return true;
    }
    if (Key == VK_ESCAPE) {
        HideAllWindows();
        return true;
    }
    return false;
}

// Docked: a frame of 2 pixels with the grab handle. Floating: the thick frame (drawn by the bar itself in
// the flat style) with the small caption above the client area.
void TBarControl::WMNCCalcSize(TMessage& M) {
    // The flat style draws the floating frame itself, so the default calculation is left out and
    // the window rectangle itself is the starting point.
    const bool OwnFrame = FDockingStyle == dsNone && IsFlat();
    if (!OwnFrame) INHERITED_MESSAGE(M);
    // Only with a nonzero WParam does LParam point to NCCALCSIZE_PARAMS. Its first rectangle comes
    // in as the window and goes out as the client area.
    if (!M.WParam || !FBar) return;
    auto* P = reinterpret_cast<NCCALCSIZE_PARAMS*>(M.LParam);
    TRect& R = P->rgrc[0];
    if (FDockingStyle == dsNone) {
        if (OwnFrame) InflateRect(&R, -3, -3);
        if (HasShadow()) R.Right -= 2, R.Bottom -= 2;
        if (HasCaption) R.Top += GetSystemMetrics(SM_CYSMCAPTION);
        if (!OwnFrame) R.Left += 4, R.Right -= 4, R.Top += 2, R.Bottom -= 1;
        // A very small window would come out with its right or bottom edge before the left or top.
        // An empty client area is given instead.
        if (R.Right < R.Left) R.Right = R.Left;
        if (R.Bottom < R.Top) R.Bottom = R.Top;
    } else if (FBar->BorderStyle() == bbsSingle) {
        // What is taken here has to match the border sizes of the bar, because GetSize adds those
        // to the size of the items. In the standard style a horizontal bar of 100 by 30 keeps a
        // client area from (11, 2) to (98, 28).
        InflateRect(&R, -2, -2);
        const int Grab = FManager->Style() == bmsStandard ? 9 : 6;
        if (IsVertical()) R.Top += Grab;
        else R.Left += Grab;
    } else if (FBar->IsStatusBar()) {
        R.Top += 2;
        // Decided once per frame calculation and stored, so that painting and hit-testing agree
        // with the space kept free here.
        FSizeGripShown = CalcSizeGripShown();
        if (FSizeGripShown) R.Right = std::max(R.Left, R.Right - GetSystemMetrics(SM_CXHSCROLL));
    }
}

// The grip sizes the form: only where the bar's window ends at the form's lower right corner.
bool TBarControl::CalcSizeGripShown() const {
    if (!FBar || FDockingStyle == dsNone || !FBar->SizeGripVisible() || !HandleAllocated()) return false;
    TCustomForm* F = FManager ? FManager->OwnerForm() : nullptr;
    if (!F || !F->HandleAllocated()) return false;
    TRect W, C;
    GetWindowRect(FHandle, &W);
    ::GetClientRect(F->Handle(), &C);
    TPoint BR(C.Right, C.Bottom);
    ::ClientToScreen(F->Handle(), &BR);
    return W.Right >= BR.X && W.Bottom >= BR.Y;
}

TRect TBarControl::GetSizeGripRect() const {
    if (!FSizeGripShown || !HandleAllocated()) return TRect();
    TRect W;
    GetWindowRect(FHandle, &W);
    return TRect(W.Width() - GetSystemMetrics(SM_CXHSCROLL), std::max(0, W.Height() - GetSystemMetrics(SM_CYHSCROLL)),
                 W.Width(), W.Height());
}

int TBarControl::CaptionColor() const { return IsFlat() ? COLOR_INACTIVECAPTION : COLOR_ACTIVECAPTION; }

// In window coordinates, with the shadow left out. It is empty for a docked bar, and the mark and
// the close button, both derived from it, then disappear as well.
TRect TBarControl::GetCaptionRect() const {
    if (!HasCaption || FDockingStyle != dsNone || !HandleAllocated()) return TRect();
    TRect W;
    GetWindowRect(FHandle, &W);
    const int F = IsFlat() ? 3 : GetSystemMetrics(SM_CXFRAME);
    NONCLIENTMETRICS NCM{};
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof NCM, &NCM, 0);
    return TRect(F, F, W.Width() - (HasShadow() ? 2 : 0) - F, F + NCM.iSmCaptionHeight);
}

TRect TBarControl::GetCloseButtonRect() const {
    if (!FBar || !FBar->CanClose()) return TRect();
    const TRect C = GetCaptionRect();
    if (IsRectEmpty(&C)) return TRect();
    return TRect(std::max(C.Left, C.Right - C.Height()), C.Top, C.Right, C.Bottom);
}

void TBarControl::DrawCloseButton(HDC Dc) {
    TRect R = GetCloseButtonRect();
    if (IsRectEmpty(&R)) return;
    const HBRUSH Caption = GetSysColorBrush(CaptionColor());
    if (IsFlat()) {
        if (FCloseButtonState == 0) {
            FillRect(Dc, &R, Caption);
        } else {
            FrameRect(Dc, &R, GetSysColorBrush(COLOR_HIGHLIGHT));
            TRect I = R;
            InflateRect(&I, -1, -1);
            FillRect(Dc, &I, HighlightBrush());
        }
        TRect X = R;
        InflateRect(&X, -3, -4);
        // The width is rounded down to an even number and the height is one less, which keeps the
        // two strokes symmetrical: 11 pixels become 10 wide and 9 high. The loop draws each stroke
        // twice, one pixel apart, to make it two pixels thick.
        X.Right = X.Left + (X.Width() / 2) * 2;
        X.Bottom = X.Top + X.Width() - 1;
        HPEN Pen = CreatePen(PS_SOLID, 1, GetSysColor(FCloseButtonState == 1 ? COLOR_BTNTEXT : COLOR_CAPTIONTEXT));
        const HGDIOBJ Old = SelectObject(Dc, Pen);
        for (int K = 0; K < 2; ++K) {
            MoveToEx(Dc, X.Left + K, X.Top, nullptr);
            LineTo(Dc, X.Right - 1 + K, X.Bottom);
            MoveToEx(Dc, X.Right - 2 + K, X.Top, nullptr);
            LineTo(Dc, X.Left - 1 + K, X.Bottom);
        }
        SelectObject(Dc, Old);
        // The old pen was put back before this, because a pen still selected into a DC cannot be
        // deleted.
        DeleteObject(Pen);
        return;
    }
    FrameRect(Dc, &R, Caption);
    TRect I = R;
    InflateRect(&I, -1, -1);
    DrawFrameControl(Dc, &I, DFC_CAPTION, DFCS_CAPTIONCLOSE | (FCloseButtonState == 2 ? UINT(DFCS_PUSHED) : 0u));
}

// The caption: its colour, the mark (quick customization) and the text in the small-caption font, the
// close button at its right end.
void TBarControl::DrawCaption(HDC Dc) {
    TRect C = GetCaptionRect();
    if (IsRectEmpty(&C)) return;
    // The line of pixels just below the caption belongs neither to it nor to the client area, so
    // it gets the background here.
    TRect Below(C.Left, C.Bottom, C.Right, C.Bottom + 1);
    FillRect(Dc, &Below, BackgroundBrush());
    TRect Text = C;
    const TRect Close = GetCloseButtonRect();
    if (!IsRectEmpty(&Close)) Text.Right = Close.Left;
    const bool Mark = HasMark();
    const TRect MarkR = GetCaptionMarkRect();
    if (Mark && IsFlat()) Text.Right = MarkR.Left;
    FillRect(Dc, &C, GetSysColorBrush(CaptionColor()));
    NONCLIENTMETRICS NCM{};
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof NCM, &NCM, 0);
    LOGFONT LF = NCM.lfSmCaptionFont;
    // Unless the system font is wanted, the face comes from the bar's font and the height from the
    // small caption. Negative heights give the character size, so -9 is enlarged to -11 while -12
    // stays.
    if (FManager && !FManager->UseSystemFont()) {
        LOGFONT Own{};
        GetObject(ItemFontHandle(), sizeof Own, &Own);
        std::copy(std::begin(Own.lfFaceName), std::end(Own.lfFaceName), std::begin(LF.lfFaceName));
        if (LF.lfHeight >= -10) LF.lfHeight = -11;
    }
    const String S = FBar->Caption();
    if (!S.isEmpty()) {
        HFONT Font = CreateFontIndirect(&LF);
        const HGDIOBJ Old = SelectObject(Dc, Font);
        SetTextColor(Dc, GetSysColor(COLOR_CAPTIONTEXT));
        SetBkColor(Dc, GetSysColor(CaptionColor()));
        TSize Ext{};
        GetTextExtentPoint32(Dc, S, &Ext);
        const int X = Mark && !IsFlat() ? MarkR.Right + 3 : Text.Left + 2;
        TRect Clip(X, Text.Top, Text.Right, Text.Bottom);
        if (Clip.Right > Clip.Left)
            ExtTextOut(Dc, X, Text.Top + (Text.Height() - Ext.cy) / 2, ETO_OPAQUE | ETO_CLIPPED, &Clip, S, nullptr);
        SelectObject(Dc, Old);
        DeleteObject(Font);
    }
    if (Mark) {
        if (IsFlat() && FMarkState != 0) {
            FrameRect(Dc, &MarkR, GetSysColorBrush(COLOR_HIGHLIGHT));
            TRect I = MarkR;
            InflateRect(&I, -1, -1);
            FillRect(Dc, &I, HighlightBrush());
        }
        const int X = (MarkR.Left + MarkR.Right - 7) / 2, Y = (MarkR.Top + MarkR.Bottom - 4 + 1) / 2;
        const COLORREF Cl = GetSysColor(IsFlat() && FMarkState == 1 ? COLOR_BTNTEXT : COLOR_CAPTIONTEXT);
        // Four lines of 7, 5, 3 and 1 pixels form an arrow pointing down.
        for (int I = 0; I <= 3; ++I)
            for (int K = X + I; K <= X + 6 - I; ++K) SetPixel(Dc, K, Y + I, Cl);
    }
    DrawCloseButton(Dc);
}

void TBarControl::SetCloseButtonState(int State) {
    if (State == FCloseButtonState) return;
    FCloseButtonState = State;
    if (!HandleAllocated()) return;
    // The button lies outside the client area and is painted straight into the window DC, without
    // waiting for a paint message.
    HDC Dc = GetWindowDC(FHandle);
    DrawCloseButton(Dc);
    ReleaseDC(FHandle, Dc);
}

// The press on the close button: the bar closes only when the button is released over it.
void TBarControl::TrackCloseButton() {
    // Bar, manager and handle are copied because messages dispatched in the loop, or hiding the
    // bar at the end, can free this window.
    TBar* B = FBar;
    TBarManager* M = FManager;
    HWND H = FHandle;
    bool Close = false;
    SetCloseButtonState(2);
    SetCapture(H);
    // The keyboard hook swallows keys while this flag is set. The scoped value resets it on the
    // early return in the loop as well.
    TBarScopedValue<bool> Held(GCaptionButtonPressed, true);
    auto OnButton = [&] {
        TPoint P;
        GetCursorPos(&P);
        TRect W;
        GetWindowRect(H, &W);
        // The rectangle is in window coordinates, so the cursor position is taken relative to the
        // window's corner.
        const TRect R = GetCloseButtonRect();
        return PtInRect(&R, TPoint(P.X - W.Left, P.Y - W.Top)) != 0;
    };
    MSG Msg;
    // The loop lasts as long as the capture. If another window takes it, the press ends without
    // closing the bar, because Close becomes true only at a release over the button.
    while (GetCapture() == H) {
        if (!GetModalLoopMessage(Msg)) break;
        if (Msg.message == WM_MOUSEMOVE || Msg.message == WM_NCMOUSEMOVE) {
            SetCloseButtonState(OnButton() ? 2 : 1);
            continue;
        }
        if (Msg.message == WM_LBUTTONUP || Msg.message == WM_NCLBUTTONUP) {
            Close = OnButton();
            break;
        }
        TranslateMessage(&Msg);
        DispatchMessage(&Msg);
        if (!IsBarControlAlive(this) || FDestroying) return;
    }
    if (GetCapture() == H) ReleaseCapture();
    SetCloseButtonState(0);
    if (!Close) return;
    B->SetVisible(false);  // frees this window
    if (M->OnBarClose) M->OnBarClose(M, B);
}

void TBarControl::WMSize(TMessage& M) {
    if (FDestroying) return;
    INHERITED_MESSAGE(M);
    // The region has fixed measures, so it is cut again for each new size. FShadowRegion remembers
    // that one is set, so that it is removed just once when the bar loses its shadow.
    if (HasShadow()) {
        ApplyShadowRegion();
        FShadowRegion = true;
    } else if (FShadowRegion && HandleAllocated()) {
        // Docked again: the whole window shows.
        SetWindowRgn(FHandle, nullptr, TRUE);
        FShadowRegion = false;
    }
}

// A floating bar is sized only at its sides (a corner counts as the side next to it); the caption moves
// it and its close button closes it.
void TBarControl::WMNCHitTest(TMessage& M) {
    INHERITED_MESSAGE(M);
    FHitCode = int(M.Result);
    if (FDockingStyle != dsNone && FSizeGripShown && HandleAllocated()) {
        TRect W;
        GetWindowRect(FHandle, &W);
        const TPoint S = LParamPoint(M.LParam);
        const TRect G = GetSizeGripRect();
        if (PtInRect(&G, TPoint(S.X - W.Left, S.Y - W.Top))) M.Result = FHitCode = HTBOTTOMRIGHT;
        return;
    }
    if (FDockingStyle != dsNone || !FBar || !HandleAllocated()) return;
    TRect W;
    GetWindowRect(FHandle, &W);
    const TPoint S = LParamPoint(M.LParam);
    const TPoint P(S.X - W.Left, S.Y - W.Top);
    const int F = IsFlat() ? 3 : GetSystemMetrics(SM_CYFRAME);
    int Code = int(M.Result);
    switch (Code) {
    // WMSizing works with the four sides, so a corner is assigned to one of them. At the top left,
    // a point within the thickness of the frame from the top becomes HTTOP, and one further down
    // becomes HTLEFT.
    case HTTOPLEFT: case HTTOPRIGHT: Code = P.Y < F ? HTTOP : Code == HTTOPLEFT ? HTLEFT : HTRIGHT; break;
    case HTBOTTOMLEFT: case HTBOTTOMRIGHT: Code = P.Y >= W.Height() - F ? HTBOTTOM : Code == HTBOTTOMLEFT ? HTLEFT : HTRIGHT; break;
    case HTCLIENT: break;
    case HTLEFT: case HTRIGHT: case HTTOP: case HTBOTTOM: break;
    default: {
        // The flat frame is drawn by the bar and the default hit test does not know it. A point
        // within 3 pixels of the edge, not counting the shadow, becomes a sizing side; anything
        // further in is the caption or its close button.
        if (IsFlat()) {
            const int FW = WidthNoShadow(), FH = HeightNoShadow();
            const TRect Frame(3, 3, FW - 3, FH - 3);
            if (!PtInRect(&Frame, P)) {
                Code = P.X < 3 ? HTLEFT : P.X >= FW - 3 ? HTRIGHT : P.Y < 3 ? HTTOP : HTBOTTOM;
                break;
            }
        }
        const TRect Close = GetCloseButtonRect();
        Code = PtInRect(&Close, P) ? HTCLOSE : HTCAPTION;
        break;
    }
    }
    FHitCode = Code;
    M.Result = Code;
}

void TBarControl::WMSizing(TMessage& M) {
    INHERITED_MESSAGE(M);
    auto* R = reinterpret_cast<TRect*>(M.LParam);
    if (FDockingStyle != dsNone || !R || !FBar) return;
    const int HB = FBar->HorzBorderSize(dsNone), VB = FBar->VertBorderSize(dsNone);
    switch (M.WParam) {
    case WMSZ_LEFT:
    case WMSZ_RIGHT: {
        // The side being dragged asks for a width, and the items decide what is possible. With
        // borders of 8 and 20, a dragged width of 208 asks for 200; if the items need 180 by 44,
        // the window becomes 188 by 64. The edge opposite the dragged one stays in place.
        const TPoint S = GetSizeForWidth(dsNone, R->Width() - HB);
        if (M.WParam == WMSZ_LEFT) R->Left = R->Right - (S.X + HB);
        else R->Right = R->Left + S.X + HB;
        R->Bottom = R->Top + S.Y + VB;
        break;
    }
    case WMSZ_TOP:
    case WMSZ_BOTTOM: {
        const TPoint S = GetSizeForHeight(dsNone, R->Height() - VB);
        if (M.WParam == WMSZ_TOP) R->Top = R->Bottom - (S.Y + VB);
        else R->Bottom = R->Top + S.Y + VB;
        R->Right = R->Left + S.X + HB;
        break;
    }
    default: GetWindowRect(FHandle, R); break;
    }
    // Keeps the top edge from going further up than -15, so that part of the caption stays within
    // reach.
    if (R->Top < -15) OffsetRect(R, 0, -15 - R->Top);
    M.Result = 1;
}

// A floating bar left wholly outside the work area comes back to its edge.
void TBarControl::WMWindowPosChanging(TMessage& M) {
    INHERITED_MESSAGE(M);
    auto* P = reinterpret_cast<WINDOWPOS*>(M.LParam);
    // Docked bars are placed by their dock, and a change of just the order or visibility needs no
    // correction.
    if (FDockingStyle != dsNone || !P || ((P->flags & SWP_NOMOVE) && (P->flags & SWP_NOSIZE))) return;
    TPoint C;
    GetCursorPos(&C);
    const TRect A = GetWorkArea(C);
    int X = P->x, Y = P->y, Cx = P->cx, Cy = P->cy;
    // With SWP_NOMOVE or SWP_NOSIZE the matching numbers in the structure mean nothing, so the
    // present ones are read from the window.
    if (P->flags & (SWP_NOMOVE | SWP_NOSIZE)) {
        TRect W;
        GetWindowRect(FHandle, &W);
        if (P->flags & SWP_NOMOVE) X = W.Left, Y = W.Top;
        if (P->flags & SWP_NOSIZE) Cx = W.Width(), Cy = W.Height();
    }
    int NX = X, NY = Y;
    // Only a bar that is wholly outside is brought back. In a work area from 0 to 1920, a bar 200
    // wide at -250 goes to 0 and one at 1920 goes to 1720, while one at -150 still shows 50 pixels
    // and stays.
    if (X + Cx <= A.Left) NX = A.Left;
    else if (X >= A.Right) NX = A.Right - Cx;
    if (Y + Cy <= A.Top) NY = A.Top;
    else if (Y >= A.Bottom) NY = A.Bottom - Cy;
    if (NX != X || NY != Y) {
        P->x = NX, P->y = NY;
        // The flag has to go, or Windows would ignore the corrected position when the call meant
        // only to size the window.
        P->flags &= ~UINT(SWP_NOMOVE);
        if (P->flags & SWP_NOSIZE) P->cx = Cx, P->cy = Cy;
    }
}

void TBarControl::WMWindowPosChanged(TMessage& M) {
    INHERITED_MESSAGE(M);
    // Moves by the user are recorded; changes made within a recreate or while the window is ending
    // are not.
    if (!InRecreate() && !FDestroying && FBar) StorePosition();
}

void TBarControl::WMGetMinMaxInfo(TMessage& M) {
    INHERITED_MESSAGE(M);
    if (auto* I = reinterpret_cast<MINMAXINFO*>(M.LParam)) {
        // The system's own limits would keep a small bar wider than its items need, so wide limits
        // are given and WMSizing decides the size.
        I->ptMinTrackSize = TPoint(10, 10);
        I->ptMaxTrackSize = I->ptMaxSize = I->ptMaxPosition = TPoint(30000, 30000);
    }
}

// The part of the frame that moves the bar: the grab handle of a docked bar, the caption of a floating one.
bool TBarControl::InMoveArea(TPoint Screen) const {
    // Takes screen coordinates, as non-client messages bring them. For a floating bar the client
    // area, the close button, the sizing frame and, outside the standard style, the mark are
    // excluded.
    if (!HandleAllocated() || !FBar) return false;
    TRect Win;
    GetWindowRect(FHandle, &Win);
    if (!PtInRect(&Win, Screen)) return false;
    TPoint O(0, 0);
    ::ClientToScreen(FHandle, &O);
    if (FDockingStyle == dsNone) {
        TRect CR;
        ::GetClientRect(FHandle, &CR);
        OffsetRect(&CR, O.X, O.Y);
        if (PtInRect(&CR, Screen)) return false;
        const TRect Close = GetCloseButtonRect(), Mark = GetCaptionMarkRect();
        const TPoint P(Screen.X - Win.Left, Screen.Y - Win.Top);
        if (PtInRect(&Close, P) || (FManager->Style() != bmsStandard && PtInRect(&Mark, P))) return false;
        const int F = IsFlat() ? 3 : GetSystemMetrics(SM_CXFRAME);
        return P.X >= F && P.Y >= F && P.X < WidthNoShadow() - F && P.Y < HeightNoShadow() - F;
    }
    if (FBar->BorderStyle() != bbsSingle) return false;
    // The grab handle is the part of the window before the client area: above it on a vertical
    // bar, left of it on a horizontal one.
    return IsVertical() ? Screen.Y < O.Y : Screen.X < O.X;
}

void TBarControl::WMNCLButtonDown(TMessage& M) {
    // The size grip sizes the form, not the bar.
    if (FDockingStyle != dsNone && M.WParam == HTBOTTOMRIGHT && FSizeGripShown) {
        TCustomForm* F = FManager ? FManager->OwnerForm() : nullptr;
        if (F && F->HandleAllocated()) SendMessage(F->Handle(), WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, M.LParam);
        return;
    }
    if (FDockingStyle == dsNone && HasMark() && FManager->Style() != bmsStandard && !IsCustomizingWindow()) {
        TRect W;
        GetWindowRect(FHandle, &W);
        const TPoint S = LParamPoint(M.LParam);
        const TRect R = GetCaptionMarkRect();
        if (PtInRect(&R, TPoint(S.X - W.Left, S.Y - W.Top))) {
            // A second press on the open mark closes it again. It goes to 1 and not to 0, because
            // the pointer is still over it.
            SetMarkState(FMarkState == 2 ? 1 : 2);
            return;
        }
    }
    if (FDockingStyle == dsNone && M.WParam == HTCLOSE) {
        // Open menus close before the button is tracked, since a release over it hides the bar
        // they belong to.
        HideAllWindows();
        TrackCloseButton();
        return;
    }
    if (!InMoveArea(LParamPoint(M.LParam))) {
        INHERITED_MESSAGE(M);
        return;
    }
    // The move may dock, float or rebuild this window: nothing of it is used afterwards.
    const TPoint Pressed = LParamPoint(M.LParam);
    MoveBar(FBar, &Pressed);
}

void TBarControl::WMNCLButtonDblClk(TMessage& M) {
    if (!InMoveArea(LParamPoint(M.LParam))) {
        INHERITED_MESSAGE(M);
        return;
    }
    ToggleBarDocking(FBar);
}

void TBarControl::WMNCPaint(TMessage&) {
    if (!HandleAllocated() || !FBar || !FManager) return;
    HDC Dc = GetWindowDC(FHandle);
    TRect WR = PaintShadowNC(Dc);
    TRect CR;
    ::GetClientRect(FHandle, &CR);
    TPoint O(0, 0);
    ::ClientToScreen(FHandle, &O);
    TRect Win;
    GetWindowRect(FHandle, &Win);
    // The client rectangle is moved into window coordinates and cut out of the clip, so that
    // filling the frame does not paint over the items.
    OffsetRect(&CR, O.X - Win.Left, O.Y - Win.Top);
    HBRUSH Bg = BackgroundBrush();
    const int Saved = SaveDC(Dc);
    ExcludeClipRect(Dc, CR.Left, CR.Top, CR.Right, CR.Bottom);
    FillRect(Dc, &WR, Bg);
    if (FDockingStyle != dsNone && FBar->BorderStyle() == bbsSingle) {
        TRect R = WR;
        if (IsFlat()) {
            FrameRect(Dc, &R, GetSysColorBrush(COLOR_BTNFACE));
            InflateRect(&R, -1, -1);
        } else {
            DrawEdge(Dc, &R, BDR_RAISEDINNER, BF_RECT);
            InflateRect(&R, -1, -1);
        }
        // The grab handle.
        const TBarManagerStyle St = FManager->Style();
        // Places the lines of the handle. The standard style has two bars, each 3 pixels wide,
        // starting 2 and 5 pixels inside the edge; the other styles have one that starts at 1 and
        // is shortened at its ends.
        const int Off = St == bmsStandard ? 2 : 1;
        const int Shorten = St == bmsEnhanced ? 1 : St == bmsFlat ? 3 : 0;
        const int Bars = St == bmsStandard ? 2 : 1;
        for (int B = 0; B < Bars; ++B) {
            TRect G;
            if (IsVertical()) G = TRect(R.Left + Shorten, R.Top + Off + 3 * B, R.Right - Shorten, R.Top + Off + 3 * B + 3);
            else G = TRect(R.Left + Off + 3 * B, R.Top + Shorten, R.Left + Off + 3 * B + 3, R.Bottom - Shorten);
            if (St == bmsFlat) {
                for (int I = 0; I < (IsVertical() ? G.Height() : G.Width()); ++I) {
                    TRect L = IsVertical() ? TRect(G.Left, G.Top + I, G.Right, G.Top + I + 1)
                                           : TRect(G.Left + I, G.Top, G.Left + I + 1, G.Bottom);
                    (void)L;
                }
                // Shadow and background lines alternate, beginning with the shadow, which gives
                // the striped handle of the flat style.
                for (int Y = G.Top; Y < G.Bottom; ++Y) {
                    TRect L(G.Left, Y, G.Right, Y + 1);
                    FillRect(Dc, &L, (Y - G.Top) % 2 == 0 ? GetSysColorBrush(COLOR_BTNSHADOW) : Bg);
                }
            } else {
                DrawEdge(Dc, &G, BDR_RAISEDINNER, BF_RECT);
            }
        }
    } else if (FDockingStyle != dsNone && FBar->IsStatusBar()) {
        FillRect(Dc, &WR, GetSysColorBrush(COLOR_BTNFACE));
        if (FSizeGripShown) {
            TRect G = GetSizeGripRect();
            const TRect Above(G.Left, WR.Top + 2, G.Right, G.Top);
            FillRect(Dc, &Above, Bg);
            DrawFrameControl(Dc, &G, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
        }
    } else if (FDockingStyle == dsNone) {
        // From the outside in; the band inside the frame keeps the background.
        TRect R = WR;
        if (IsFlat()) {
            FrameRect(Dc, &R, GetSysColorBrush(COLOR_WINDOWFRAME));
            InflateRect(&R, -1, -1);
            FrameRect(Dc, &R, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
        } else {
            DrawEdge(Dc, &R, EDGE_RAISED, BF_RECT);
            InflateRect(&R, -2, -2);
            FrameRect(Dc, &R, GetSysColorBrush(COLOR_BTNFACE));
            InflateRect(&R, -1, -1);
            FrameRect(Dc, &R, GetSysColorBrush(COLOR_BTNFACE));
        }
        DrawCaption(Dc);
    }
    RestoreDC(Dc, Saved);
    ReleaseDC(FHandle, Dc);
}

void TBarControl::DrawSeparator(HDC Dc, TBarItemControl* C) {
    TRect R = C->ItemRect();
    const int S = SeparatorSize();
    TRect Sep;
    const TRect CR = ClientRect();
    bool Across;
    if (IsVertical()) {
        // Decides between a line across the bar, above an item that starts a new row, and one
        // between two neighbours. In a vertical bar an item at the top starts a new column, and
        // its line runs down the full height on its right side.
        Across = R.Top > 0;
        Sep = Across ? TRect(R.Left, R.Top - S, R.Right, R.Top) : TRect(R.Right, 0, R.Right + S, CR.Bottom);
    } else {
        Across = R.Left == 0 && R.Top > 0;
        const int Right = CR.Right - (FDockingStyle != dsNone && HasMark() ? BarMarkSize : 0);
        Sep = Across ? TRect(0, R.Top - S, Right, R.Top) : TRect(R.Left - S, R.Top, R.Left, R.Bottom);
        if (!Across) {
            const TRect D = GetItemDrawRect(C);
            Sep.Top = D.Top, Sep.Bottom = D.Bottom;
        }
    }
    // Kept for ItemAtPos, which lets a command be dropped on the separator. Paint clears it for
    // items that get none.
    C->SeparatorRect = Sep;
    FillRect(Dc, &Sep, BackgroundBrush());
    TRect Line = Sep;
    if (Across) InflateRect(&Line, -2, 0);
    else InflateRect(&Line, 0, -2);
    if (IsFlat()) {
        TRect L = Across ? TRect(Line.Left, Line.Top + S / 2, Line.Right, Line.Top + S / 2 + 1)
                         : TRect(Line.Left + S / 2, Line.Top, Line.Left + S / 2 + 1, Line.Bottom);
        FillRect(Dc, &L, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
        TRect L = Across ? TRect(Line.Left, Line.Top + S / 2 - 1, Line.Right, Line.Top + S / 2 + 1)
                         : TRect(Line.Left + S / 2 - 1, Line.Top, Line.Left + S / 2 + 1, Line.Bottom);
        DrawEdge(Dc, &L, EDGE_ETCHED, Across ? BF_TOP : BF_LEFT);
    }
}

// The mark of a docked bar: a chevron (two arrows) when items are hidden, the quick-customization
// arrow below it.
void TBarControl::DrawMark(HDC Dc) {
    TRect R = GetMarkRect();
    HBRUSH Bg = FMarkState != 0 && IsFlat() ? HighlightBrush() : BackgroundBrush();
    FillRect(Dc, &R, Bg);
    if (FMarkState != 0 && !IsFlat()) {
        TRect E = R;
        DrawEdge(Dc, &E, FMarkState == 2 ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    }
    HPEN Pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ Old = SelectObject(Dc, Pen);
    const int X = (R.Left + R.Right) / 2 - 3, Y = R.Top + 4;
    if (ItemsHidden) {
        // >> : two chevrons of three pixels
        for (int K = 0; K < 2; ++K) {
            const int X0 = X + 4 * K;
            for (int I = 0; I < 3; ++I) {
                MoveToEx(Dc, X0 + I, Y + I, nullptr);
                LineTo(Dc, X0 + I + 2, Y + I);
                MoveToEx(Dc, X0 + I, Y + 6 - I, nullptr);
                LineTo(Dc, X0 + I + 2, Y + 6 - I);
            }
        }
    }
    if (FManager->Style() != bmsStandard && FBar->AllowQuickCustomizing()) {
        const int AY = R.Bottom - 7;
        // LineTo leaves out its end point, so the three lines are 5, 3 and 1 pixels long and form
        // the arrow.
        for (int I = 0; I < 3; ++I) {
            MoveToEx(Dc, X + I, AY + I, nullptr);
            LineTo(Dc, X + 5 - I, AY + I);
        }
    }
    SelectObject(Dc, Old);
    DeleteObject(Pen);
}

void TBarControl::Paint() {
    if (FDestroying || !FLinks) return;
    HDC Dc = Canvas()->Handle();
    const HGDIOBJ OldFont = SelectObject(Dc, CanvasFont());
    // The layout is worked out again at each paint, so what is drawn and what the mouse finds
    // afterwards use the same rectangles.
    CalcItemRects();
    const TRect CR = ClientRect();
    FillRect(Dc, &CR, BackgroundBrush());
    const int Type = IsRotated() ? ptRotated : ptToolbar;
    for (int I = 0; I < FLinks->GetShownLinkCount(); ++I) {
        TBarItemLink* L = FLinks->GetShownLink(I);
        TBarItemControl* C = L->Control();
        if (!C) continue;
        C->SeparatorRect = TRect();
        if (IsRectEmpty(&L->ItemRect)) continue;
        // The first shown item gets no separator even when it begins a group, as there is nothing
        // before it.
        if (L->BeginGroup() && I > 0) DrawSeparator(Dc, C);
        PaintControl(Dc, C, GetItemDrawRect(C), Type);
    }
    if (HasSysButtons())
        for (int I = 0; I < 3; ++I) DrawSysButton(Dc, I, FSysPressed && FSysInside && FSysIndex == I);
    if (HasMark() && FDockingStyle != dsNone) DrawMark(Dc);
    SelectObject(Dc, OldFont);
    // The caption's mark follows the window's state.
    if (FDockingStyle == dsNone && IsFlat()) SendMessage(FHandle, WM_NCPAINT, 1, 0);
}

void TBarControl::WMLButtonDown(TMessage& M) {
    if (IgnoreMouseButton) return;
    const TPoint P = LParamPoint(M.LParam);
    // The pointer is over the edge of the selected edit, as WMSetCursor found out. The press just
    // takes the capture; the width follows the moves and is applied at the release.
    if (FEditSizing && IsCustomizingWindow() && FSizedControl && HasControl(FSizedControl)) {
        SetCapture(FHandle);
        return;
    }
    TBarItemControl* C = ControlAtPos(P);
    // A press on a drop-down button whose menu is open closes the menu first, as a press outside it would.
    if (auto* B = dynamic_cast<TBarButtonControl*>(C); B && B->DroppedDown())
        if (auto* I = dynamic_cast<TBarButton*>(B->Item()); I && I->DropDownMenu())
            if (auto* Menu = dynamic_cast<TBarSubMenuControl*>(BarWindowOf(I->DropDownMenu()->ItemLinks()->BarControl()))) {
                Menu->CloseMenu();
                // Closing the menu may have ended this window or asked for the rest of the click
                // to be ignored. If not, the control is looked up again, because the old pointer
                // may no longer be valid.
                if (!IsBarControlAlive(this) || FDestroying || IgnoreMouseButton) return;
                C = ControlAtPos(P);
            }
    if (C && C->GetEnabled() && C->CanTakeMouse()) {
        // An active bar moves to another item, or back to an edit whose editor is not open. An
        // inactive bar enters menu mode with the pressed item. A press on the item that is already
        // selected leaves the mode, except for a button outside keyboard mode.
        if (FActive && (C != FSelectedControl || (C->IsWindowControl() && !C->EditorShown()))) {
            KeyboardMode = false;
            SelectControl(C);
        } else if (FActive && C->IsWindowControl() && C->EditorShown()) {
            ForwardBesideEdit(C, P, M);
            return;
        } else if (!FActive) {
            EnterMenuMode(C);
        } else if (!dynamic_cast<TBarButtonControl*>(C) || KeyboardMode) {
            LeaveMenuMode();
        }
        if (FActive && !dynamic_cast<TBarButtonControl*>(C)) KeyboardMode = true;
    } else if (!C) {
        SetActive(false);
        // The main menu's system buttons: pressed until released, they act only over the button.
        if (const int Sys = SysButtonAt(P); Sys >= 0 && !IsCustomizingWindow()) {
            // A press on a disabled button ends here, so that it does not start moving the bar.
            if (!IsSysButtonEnabled(Sys)) return;
            FSysPressed = FSysInside = true;
            // From here until the release, the loss of the capture or the end of the window, the
            // keyboard hook swallows the keys. Each of those places has to clear the flag.
            GCaptionButtonPressed = true;
            FSysIndex = Sys;
            const TRect SR = GetSysButtonRect(Sys);
            InvalidateRect(FHandle, &SR, FALSE);
            SetCapture(FHandle);
            return;
        }
        const TRect MR = GetMarkRect();
        if (HasMark() && FDockingStyle != dsNone && PtInRect(&MR, P) && FManager->Style() != bmsStandard) {
            SetMarkState(FMarkState == 2 ? 1 : 2);
        } else if (FDockingStyle == dsNone && !IsCustomizingWindow()) {
            // Between the items of a floating bar: the bar moves as from its caption.
            TPoint Pressed = P;
            ::ClientToScreen(FHandle, &Pressed);
            MoveBar(FBar, &Pressed);
            return;
        }
    }
    // The steps above may have ended the window. If it is still there, the general press handling
    // selects and presses the item.
    if (!IsBarControlAlive(this) || FDestroying) return;
    TCustomBarControl::WMLButtonDown(M);
}

// A lost capture lets go of the pressed close button without acting, and ends an edit's resizing.
void TBarControl::WMCaptureChanged(TMessage& M) {
    // LParam names the window that gets the capture. When this window takes it again for itself,
    // nothing has been lost.
    if (FSysPressed && reinterpret_cast<HWND>(M.LParam) != FHandle) {
        FSysPressed = false;
        GCaptionButtonPressed = false;
        Invalidate();
    }
    if (FEditNewWidth && reinterpret_cast<HWND>(M.LParam) != FHandle) StopEditSizing();
    INHERITED_MESSAGE(M);
}

void TBarControl::StartMarkTracking() {
    if (!HandleAllocated()) return;
    // Asks every 50 milliseconds whether the pointer is still over the caption's mark. The id 1 is
    // what WMTimer and KillTimer look for.
    SetTimer(FHandle, 1, 50, nullptr);
    FMarkTimer = true;
}

void TBarControl::StopMarkTracking() {
    if (FMarkTimer && HandleAllocated()) KillTimer(FHandle, 1);
    FMarkTimer = false;
    if (FMarkState == 1) SetMarkState(0);
}

void TBarControl::WMTimer(TMessage& M) {
    if (M.WParam != 1) {
        INHERITED_MESSAGE(M);
        return;
    }
    TPoint P;
    GetCursorPos(&P);
    P = ScreenToClient(P);
    // GetMarkRect answers in client coordinates for a floating bar too, so the cursor is converted
    // to the same system before the test.
    const TRect R = GetMarkRect();
    if (!(Visible() && PtInRect(&R, P))) StopMarkTracking();
}

// The window goes without the bar being hidden: its dock's or its form's window went. The bar hides and
// waits to be shown again when that window is made again.
void TBarControl::WMDestroy(TMessage& M) {
    // The flag is global. If it stayed set after the window was gone, the keyboard hook would go
    // on swallowing each key.
    if (FSysPressed) GCaptionButtonPressed = false;
    FSysPressed = false;
    if (FMarkTimer) KillTimer(FHandle, 1);
    FMarkTimer = false;
    INHERITED_MESSAGE(M);
    if (InRecreate() || FDestroying || !FBar || !FManager || FManager->IsDestroying()) return;
    TCustomForm* F = FManager->OwnerForm();
    if (!F || F->IsDestroying() || (FDock && FDock->IsDestroying())) return;
    TBar* B = FBar;
    // The bar is put on the list before it is hidden, because hiding frees this window and clears
    // its FManager.
    FManager->AddBarToShow(B);
    B->SetVisible(false);
}

// The close button of a floating flat bar is hot while the cursor is over it; leaving the frame (a
// tracked non-client leave) or moving elsewhere makes it normal again.
void TBarControl::TrackCloseButtonHot(TPoint Screen) {
    if (FDockingStyle != dsNone || !IsFlat() || FCloseButtonState == 2 || !HandleAllocated()) return;
    bool Hot = false;
    if (!IsCustomizingWindow() && !FChildMenu) {
        TRect W;
        GetWindowRect(FHandle, &W);
        const TRect R = GetCloseButtonRect();
        Hot = PtInRect(&R, TPoint(Screen.X - W.Left, Screen.Y - W.Top)) != 0;
    }
    if (Hot) {
        // One window is tracked at a time: the client area's leave happens now.
        if (FTrackingLeave) {
            FTrackingLeave = false;
            MouseLeft();
        }
        TRACKMOUSEEVENT T{};
        T.cbSize = sizeof(T);
        T.dwFlags = TME_LEAVE | TME_NONCLIENT;
        T.hwndTrack = FHandle;
        TrackMouseEvent(&T);
    }
    SetCloseButtonState(Hot ? 1 : 0);
}

void TBarControl::WMNCMouseLeave(TMessage& M) {
    // State 2 is left alone here, because then TrackCloseButton is in charge of the button.
    if (FCloseButtonState == 1) SetCloseButtonState(0);
    INHERITED_MESSAGE(M);
}

// The caption's mark of a floating bar becomes hot under the cursor (enhanced and flat styles).
void TBarControl::WMNCMouseMove(TMessage& M) {
    TrackCloseButtonHot(LParamPoint(M.LParam));
    if (FDockingStyle == dsNone && HasMark() && FManager && FManager->Style() != bmsStandard && FMarkState != 2 &&
        !IsCustomizingWindow() && !FChildMenu) {
        TRect W;
        GetWindowRect(FHandle, &W);
        const TPoint S = LParamPoint(M.LParam);
        const TRect R = GetCaptionMarkRect();
        SetMarkState(PtInRect(&R, TPoint(S.X - W.Left, S.Y - W.Top)) ? 1 : 0);
    }
    INHERITED_MESSAGE(M);
}

// In customizing mode the selected edit item is resized from within 7 pixels of either side.
void TBarControl::WMSetCursor(TMessage& M) {
    // While the mouse is captured the earlier decision stands, so a sizing under way does not end
    // when the pointer leaves the edge.
    if (!GetCapture()) {
        FEditSizing = false;
        auto* E = dynamic_cast<TBarEditControl*>(FSelectedControl);
        if (IsCustomizingWindow() && E && E->ItemLink()) {
            TPoint P;
            GetCursorPos(&P);
            P = ScreenToClient(P);
            const TRect R = E->ItemLink()->ItemRect;
            if (P.Y >= R.Top && P.Y < R.Bottom) {
                // For an item from X 100 to 200 the left zone is 100 to 106 and the right one 193
                // to 199. The side found here decides later which edge moves.
                if (P.X >= R.Left && P.X < R.Left + 7) FEditSizing = true, FEditSizingFromRight = false;
                else if (P.X >= R.Right - 7 && P.X < R.Right) FEditSizing = true, FEditSizingFromRight = true;
            }
            if (FEditSizing) FSizedControl = E;
        }
    }
    if (FEditSizing && Screen) {
        ::SetCursor(Screen->Cursors(crBarEditSizing));
        M.Result = 1;
        return;
    }
    INHERITED_MESSAGE(M);
}

// The item's rectangle with the moving side placed for an edit part of Width.
TRect TBarControl::EditSizingRect(int Width) const {
    auto* E = dynamic_cast<TBarEditControl*>(FSizedControl);
    if (!E || !E->ItemLink()) return TRect();
    TRect R = E->ItemLink()->ItemRect;
    // The caption in front of the edit counts into the whole. For an item from 100 to 220 with a
    // caption of 40, an edit width of 60 gives 100 to 200 when dragged from the right, and 120 to
    // 220 from the left.
    const int Whole = E->GetCaptionWidth() + Width;
    if (FEditSizingFromRight) R.Right = R.Left + Whole;
    else R.Left = R.Right - Whole;
    return R;
}

// The outline of the chosen width, inverted (drawn twice it is gone).
void TBarControl::DrawEditSizingFrame(int Width) {
    if (!HandleAllocated() || Width <= 0) return;
    const TRect R = EditSizingRect(Width);
    HDC Dc = GetDC(FHandle);
    PatBlt(Dc, R.Left, R.Top, R.Width(), 2, DSTINVERT);
    PatBlt(Dc, R.Left, R.Bottom - 2, R.Width(), 2, DSTINVERT);
    // The upright strips leave out the two pixels at top and bottom that the horizontal ones have
    // inverted already. Inverted twice, the corners would vanish.
    PatBlt(Dc, R.Left, R.Top + 2, 2, R.Height() - 4, DSTINVERT);
    PatBlt(Dc, R.Right - 2, R.Top + 2, 2, R.Height() - 4, DSTINVERT);
    ReleaseDC(FHandle, Dc);
}

void TBarControl::StopEditSizing() {
    // The outline must be drawn again before the width is reset, as the same width is needed to
    // remove it.
    if (FEditNewWidth) DrawEditSizingFrame(FEditNewWidth);
    FEditNewWidth = 0;
    FEditSizing = false;
    if (FSizedControl && HasControl(FSizedControl)) DrawItem(FSizedControl);
}

void TBarControl::WMLButtonUp(TMessage& M) {
    if (FEditSizing && GetCapture() == FHandle) {
        const int W = FEditNewWidth;
        if (W) DrawEditSizingFrame(W);
        // Width and flag are reset before ReleaseCapture, so that WMCaptureChanged does not remove
        // the outline a second time and make it visible again.
        FEditNewWidth = 0;
        FEditSizing = false;
        TBarItemControl* C = FSizedControl && HasControl(FSizedControl) ? FSizedControl : nullptr;
        TBarItemLink* L = C ? C->ItemLink() : nullptr;
        ReleaseCapture();
        // A new width goes to the link as the user's choice. If it did not change, the item is
        // just repainted where the outline was.
        if (L && W && W != L->Width()) L->SetUserWidth(W);
        else if (C && IsBarControlAlive(this)) DrawItem(C);
        return;
    }
    if (!FSysPressed) {
        INHERITED_MESSAGE(M);
        return;
    }
    FSysPressed = false;
    GCaptionButtonPressed = false;
    if (GetCapture() == FHandle) ReleaseCapture();
    const TRect SR = GetSysButtonRect(FSysIndex);
    // The release counts only over the button that was pressed, so the user can still change his
    // mind by moving away.
    const bool Fire = PtInRect(&SR, LParamPoint(M.LParam)) != 0;
    Invalidate();
    if (!Fire || !FManager) return;
    if (HasMDIButtons()) {
        if (TCustomForm* C = MaximizedMDIChild(FManager); C && C->HandleAllocated())
            SendMessage(C->Handle(), WM_SYSCOMMAND, SysCommands[FSysIndex], 0);
    } else if (FManager->OnCloseButtonClick) {
        FManager->OnCloseButtonClick(FManager);
    }
}

void TBarControl::WMMouseMove(TMessage& M) {
    if (FEditSizing && GetCapture() == FHandle) {
        auto* E = dynamic_cast<TBarEditControl*>(FSizedControl);
        if (!E || !E->ItemLink()) return;
        const TPoint P = LParamPoint(M.LParam);
        const TRect R = E->ItemLink()->ItemRect;
        const int Dist = FEditSizingFromRight ? P.X - R.Left : R.Right - P.X;
        // The distance runs from the edge that stays fixed. For an item from 100 to 220 with a
        // caption of 40, dragged from the right, a pointer at 170 gives 30, and one at 130 would
        // give -10 and so the minimum of 20.
        const int W = std::max(Dist - E->GetCaptionWidth(), 20);
        if (W == FEditNewWidth) return;
        // The old outline is removed before the new one is drawn. On the first move there is none
        // yet, so the item is marked for repainting instead.
        if (FEditNewWidth) DrawEditSizingFrame(FEditNewWidth);
        else DrawItem(E);
        FEditNewWidth = W;
        DrawEditSizingFrame(W);
        return;
    }
    if (FSysPressed) {
        const TRect SR = GetSysButtonRect(FSysIndex);
        const bool Inside = PtInRect(&SR, LParamPoint(M.LParam)) != 0;
        if (Inside != FSysInside) {
            FSysInside = Inside;
            InvalidateRect(FHandle, &SR, FALSE);
        }
        return;
    }
    // The pointer has come from the frame into the client area, so the close button is no longer
    // under it.
    if (FCloseButtonState == 1) SetCloseButtonState(0);
    if (!IgnoreMouse() && !FChildMenu && HasMark() && FManager && FManager->Style() != bmsStandard && FMarkState != 2) {
        const TPoint P = LParamPoint(M.LParam);
        const TRect MR = GetMarkRect();
        if (PtInRect(&MR, P)) {
            SetMarkState(1);
            StartLeaveTracking();
        } else {
            SetMarkState(0);
        }
    }
    TCustomBarControl::WMMouseMove(M);
}

void TBarControl::MouseLeft() {
    // An active bar keeps its selection when the pointer leaves, because the keyboard or an open
    // menu may still be using it.
    if (FActive) {
        if (FSelectedControl) DrawItem(FSelectedControl);
        return;
    }
    TCustomBarControl::MouseLeft();
}

// ===== Dock arrangement =====

// The rows of a dock in order; in each row the windows share its length (ArrangeDockRow) and take the
// row's depth. A window given less than its full length in one row shows the chevron of its hidden items.
void ArrangeDock(TDockControl* Dock) {
    // Setting bounds here can lead back to UpdateDock through the windows' messages. The guard
    // turns such nested calls away, so the rows do not change while they are being walked.
    static bool Arranging = false;
    if (!Dock || Dock->ComponentState().Contains(csDestroying) || Arranging) return;
    TBarManager* M = Dock->BarManager();
    if (!M) return;
    TBarScopedValue<bool> Guard(Arranging, true);
    const bool Horz = Dock->IsHorizontal();
    const TBarDockingStyle Style = Dock->GetDockingStyle();
    const int E = Horz ? Dock->ClientWidth() : Dock->ClientHeight();
    TBar* Moving = MovingBar();
    int Offset = 0;
    for (int R = 0; R < Dock->RowCount(); ++R) {
        TDockRow* Row = Dock->GetRow(R);
        std::vector<TBarControl*> Windows;
        std::vector<TDockRowWindow> Cols;
        for (int K = 0; K < Row->ColCount(); ++K) {
            TDockCol* Col = Row->Col(K);
            auto* W = dynamic_cast<TBarControl*>(Col->BarControl);
            if (!W || !W->Bar()) continue;
            TBar* B = W->Bar();
            // Each window is measured with nothing hidden and with no limit on its links, so the
            // result does not depend on the previous arrangement.
            W->ItemsHidden = false;
            B->ItemLinks()->SetRecentItemCount(-1);
            const int Along = Horz ? B->HorzBorderSize(Style) : B->VertBorderSize(Style);
            const int Across = Horz ? B->VertBorderSize(Style) : B->HorzBorderSize(Style);
            TDockRowWindow C;
            C.MinLen = (Horz ? W->GetMinWidth(Style) : W->GetMinHeight(Style)) + Along;
            C.MaxLen = (Horz ? W->GetMaxWidth(Style) : W->GetMaxHeight(Style)) + Along;
            // A bar that shows no mark now gets one as soon as items have to be hidden. If its
            // length can shrink at all, the minimum leaves room for that.
            if (!W->HasMark() && C.MinLen != C.MaxLen) C.MinLen += BarMarkSize;
            C.Pos = Horz ? Col->Pos.X : Col->Pos.Y;
            C.MultiLine = W->IsMultiLine();
            C.WholeRow = B->WholeRow();
            C.UseRestSpace = B->UseRestSpace();
            C.Moved = B == Moving;
            const bool Standard = M->Style() == bmsStandard;
            // The row arrangement asks through this how deep a window gets at a given length.
            // ItemsHidden is set for the duration of the question, because HasMark and so the
            // space for the items depend on it. The captured values are copies, since the call
            // comes after this loop step.
            C.DepthFor = [=](int Len, bool Hidden) {
                const bool Was = W->ItemsHidden;
                W->ItemsHidden = Hidden;
                const int L = Len - Along - (Hidden && Standard ? BarMarkSize : 0);
                const TPoint S = Horz ? W->GetSizeForWidth(Style, L) : W->GetSizeForHeight(Style, L);
                W->ItemsHidden = Was;
                return (Horz ? S.Y : S.X) + Across;
            };
            C.FullDepth = (Horz ? W->GetMaxHeight(Style) : W->GetMaxWidth(Style)) + Across;
            Windows.push_back(W);
            Cols.push_back(std::move(C));
        }
        const int Depth = ArrangeDockRow(Cols, E);
        for (size_t K = 0; K < Windows.size(); ++K) {
            TBarControl* W = Windows[K];
            const TDockRowWindow& C = Cols[K];
            W->ItemsHidden = C.ItemsHidden;
            // The window's own layout for its length (the wrap of several rows).
            const int Along = Horz ? W->Bar()->HorzBorderSize(Style) : W->Bar()->VertBorderSize(Style);
            // The result of the call is not needed, but its effect is: it stores the row breaks
            // and the limit of shown links for the final length. The questions asked through
            // DepthFor may have left those of another length.
            const int L = C.Len - Along - (C.ItemsHidden && M->Style() == bmsStandard ? BarMarkSize : 0);
            if (Horz) W->GetSizeForWidth(Style, L);
            else W->GetSizeForHeight(Style, L);
            const TRect Want = Horz ? Bounds(C.Start, Offset, C.Len, Depth) : Bounds(Offset, C.Start, Depth, C.Len);
            if (Want != W->TCustomBarControl::BoundsRect()) {
                // The bracket keeps WMWindowPosChanged from storing places while other windows of
                // the dock are still at their old ones. The loop at the end stores them when every
                // row is done.
                W->BeginRecreate();
                W->SetBounds(Want.Left, Want.Top, Want.Width(), Want.Height());
                W->EndRecreate();
            }
            W->CalcItemRects();
            W->Invalidate();
        }
        // Rows follow each other without gaps: after rows of 26 and 30 the third one starts at 56.
        Offset += Depth;
    }
    // Every bar records its row and place (a bar whose window did not move may have got a neighbour).
    if (!Dock->GetBars()->Loading())
        for (int R = 0; R < Dock->RowCount(); ++R)
            for (int K = 0; K < Dock->GetRow(R)->ColCount(); ++K)
                if (IBarToolbarWindow* W = Dock->GetRow(R)->Col(K)->BarControl) W->StorePosition();
}

void CloseBarWindowsOf(TBarManager* M) {
    if (TBarQuickControl* Q = BarQuickControl(); Q && Q->BarManager() == M) Q->Close();
    if (TCustomBarControl* A = ActiveBarWindow(); A && A->BarManager() == M) A->HideAllWindows();
    // Walks a copy, because closing a menu can change the list of live windows.
    for (TCustomBarControl* W : std::vector<TCustomBarControl*>(LiveBars()))
        if (auto* S = dynamic_cast<TBarSubMenuControl*>(W); S && IsBarControlAlive(S) && S->BarManager() == M && !S->ParentBarControl())
            S->CloseMenu();
}

// ===== Factory =====

void InstallBarWindows() {
    // The rest of the framework makes its windows through these functions and sees just the
    // interfaces. This has to run before the first bar is shown.
    BarWindowFactory().CreateToolbar = [](TBar* Bar) -> IBarToolbarWindow* {
        return new TBarControl(Bar->BarManager(), Bar);
    };
    BarWindowFactory().CreateSubMenu = [](TBarItemLinks* Links, TBarManager* Owner) -> IBarSubMenuWindow* {
        return new TBarSubMenuControl(Owner, Links);
    };
    DockArrangeHook() = [](TDockControl* D) { ArrangeDock(D); };
    BarWindowFactory().ManagerDestroying = [](TBarManager* M) { CloseBarWindowsOf(M); };
    BarWindowFactory().ContextHelp = [](TBarManager* M, const HELPINFO& Info) { BarContextHelp(M, Info); };
    BarWindowFactory().DockDepthChanged = [] {
        for (TCustomBarControl* A = ActiveBarWindow(); A && IsBarControlAlive(A); A = ActiveBarWindow()) {
            // A quick-customization window stays open, and so does a window that holds the mouse
            // capture, since the change may come from its own drag.
            if (dynamic_cast<TBarQuickControl*>(A) || (A->HandleAllocated() && GetCapture() == A->Handle())) break;
            A->HideAllWindows();
            // If closing left the same window active there is no progress, and the loop ends
            // instead of running forever.
            if (ActiveBarWindow() == A) break;
        }
    };
    InstallBarHooks();
}

void RemoveBarWindows() {
    BarWindowFactory() = {};
    DockArrangeHook() = nullptr;
    RemoveBarHooks();
    // Windows still waiting for the release timer are freed now, as nothing guarantees that
    // another message loop will run.
    FreeReleased();
    FreeBarHint();
    FreeDitherBrush();
}

// ===== Hooks =====

namespace {
HHOOK GKeyHook = nullptr, GMouseHook = nullptr, GCallHook = nullptr, GRetHook = nullptr;
// True after Alt went down and as long as no other key followed. Its release then opens the main
// menu.
bool GAltPressed = false;

// The manager for the keys of a form: an MDI frame's active child stands for the frame; a child without
// a main menu of its own uses the main form's manager, and so does any other form without a manager
// when that manager allows it (AllowCallFromAnotherForm) and the main form is enabled.
TBarManager* ManagerForForm(TCustomForm* Form) {
    if (!Form) return nullptr;
    if (Form->FormStyle() == fsMDIForm)
        if (TCustomForm* C = Form->ActiveMDIChild()) Form = C;
    TBarManager* M = GetBarManagerByForm(Form);
    TCustomForm* Main = Application ? Application->MainForm() : nullptr;
    TBarManager* MainM = Main && Main != Form ? GetBarManagerByForm(Main) : nullptr;
    if (Form->FormStyle() == fsMDIChild) {
        if ((!M || !M->MainMenuBar() || !M->MainMenuBar()->Control()) && MainM) return MainM;
        return M;
    }
    if (!M && Form->FormStyle() != fsMDIForm && MainM && MainM->AllowCallFromAnotherForm() && Main->HandleAllocated() &&
        IsWindowEnabled(Main->Handle()))
        return MainM;
    return M;
}

TBarManager* ManagerOfFocus() {
    // The search starts at the focused window, or at the active one without a focus, and climbs to
    // the nearest form. If none is found on the way, the form the screen object calls active is
    // used.
    HWND F = GetFocus();
    if (!F) F = GetActiveWindow();
    for (HWND W = F; W; W = GetParent(W)) {
        TWinControl* C = TWinControl::FindControl(W);
        if (auto* Form = dynamic_cast<TCustomForm*>(C)) return ManagerForForm(Form);
    }
    if (TCustomForm* A = Screen ? Screen->ActiveForm() : nullptr) return ManagerForForm(A);
    return nullptr;
}

TBarControl* MainMenuWindow(TBarManager* M) {
    if (!M) return nullptr;
    for (int I = 0; I < M->Bars()->Count(); ++I) {
        TBar* B = M->Bars()->Items(I);
        if (B->IsMainMenu() && B->Visible()) return dynamic_cast<TBarControl*>(B->ItemLinks()->BarControl());
    }
    return nullptr;
}

// The link an Alt + letter means: the main menu's first, else the first of the other shown bars in bar order.
TBarItemLink* FindAcceleratorLink(TBarManager* M, Word Key, TShiftState Shift) {
    TBar* Main = nullptr;
    for (int I = 0; I < M->Bars()->Count() && !Main; ++I)
        if (TBar* B = M->Bars()->Items(I); B->IsMainMenu()) Main = B;
    if (Main && Main->Visible() && Main->ItemLinks()->BarControl())
        if (TBarItemLink* L = Main->ItemLinks()->FindAccelLink(Key, Shift, nullptr)) return L;
    for (int I = 0; I < M->Bars()->Count(); ++I) {
        TBar* B = M->Bars()->Items(I);
        if (B == Main || !B->Visible() || !B->ItemLinks()->BarControl()) continue;
        if (TBarItemLink* L = B->ItemLinks()->FindAccelLink(Key, Shift, nullptr)) return L;
    }
    return nullptr;
}

// A key pressed on the form: a shortcut first (any key), then, with Alt held, the accelerator of a bar's
// link. One match runs (a command) or opens (a menu) at once; several only select the first, and the
// open bar's own key handling moves on to the next at the following press.
bool HandleKeyDown(TBarManager* M, Word Key) {
    TShortCut SC = Key;
    if (KeyDown_(VK_SHIFT)) SC |= scShift;
    if (KeyDown_(VK_CONTROL)) SC |= scCtrl;
    if (KeyDown_(VK_MENU)) SC |= scAlt;
    if (M->DispatchShortCut(Word(SC))) return true;
    if (!KeyDown_(VK_MENU) || Key == VK_SHIFT || Key == VK_CONTROL) return false;
    const UINT Ch = MapVirtualKey(Key, 2);
    // Keys without a character, such as the function keys, cannot be accelerators.
    if (!Ch) return false;
    const Word Accel = Word(QChar(char16_t(Ch)).toUpper().unicode());
    TShiftState Shift;
    if (KeyDown_(VK_SHIFT)) Shift << ssShift;
    if (KeyDown_(VK_CONTROL)) Shift << ssCtrl;
    TBarItemLink* Link = FindAcceleratorLink(M, Accel, Shift);
    if (!Link || !Link->Item() || !Link->Item()->GetEnabled() || !Link->Links()) return false;
    // The search goes round from Link, so getting Link itself back means that no other link has
    // this letter.
    const bool Unique = Link->Links()->FindAccelLink(Accel, Shift, Link) == Link;
    auto* Bar = dynamic_cast<TBarControl*>(BarWindowOf(Link->Links()->BarControl()));
    if (!Bar) return false;
    if (!Link->Control()) Link->CreateControl();
    TBarItemControl* C = Link->Control();
    if (!C) return false;
    // A command with a unique letter runs without the bar entering menu mode. In the other cases
    // the bar has to be active, to show the menu or the selection.
    if (!(C->ClosesMenus() && Unique)) Bar->EnterMenuMode(C);
    if (Unique) {
        if (dynamic_cast<TBarSubItemControl*>(C)) Bar->KeyboardMode = true;
        C->ControlClick(false);
    }
    return true;
}

// A key-down sent to the open menus whose press closed them all: its release is not for the form.
Word GForwardedKey = 0;
bool GForwardPending = false;

// Set while an in-place edit hands a system key to the hook itself: the chain is not called then.
bool GHookPassThrough = false;

LRESULT KeyboardHook(int Code, WPARAM W, LPARAM L) {
    auto Next = [&]() -> LRESULT { return GHookPassThrough ? 0 : CallNextHookEx(GKeyHook, Code, W, L); };
    if (GCaptionButtonPressed) return 1;
    if (Code != HC_ACTION || W == 0xE5) return Next();
    // Bit 31 of the key data is set for a release.
    const bool Up = (L & (1 << 31)) != 0;
    const Word Key = Word(W);
    // The press of this key closed the menus, so the form never saw it and must not get a release
    // on its own.
    if (Up && GForwardPending && Key == GForwardedKey) {
        GForwardPending = false;
        return 1;
    }
    // While a menu chain is open, keys go to its innermost window.
    if (TCustomBarControl* A = ActiveBarWindow(); A && IsBarControlAlive(A)) {
        // The drag of a detached menu reads its keys itself.
        if (A->BarManager() && A->BarManager()->DetachingSubMenu()) return Next();
        if (!A->IsCustomizingWindow()) {
            if (auto* Cw = A->Selected(); Cw && Cw->IsWindowControl() && Cw->EditorShown())
                return Next();
            if (!Up) {
                // Noted before the key is handled, because handling it may close the menus. Below
                // the note is dropped if a menu is still open, since releases are swallowed then
                // anyway, or if the key is no longer held.
                GForwardedKey = Key;
                GForwardPending = true;
                if (Key == VK_MENU || (Key == VK_F10 && A->BarManager() && A->BarManager()->UseF10ForMenu()))
                    A->HideAllWindows();
                else if (Key == VK_F1 && A->HandleAllocated())
                    // The window's default key handling asks for help (WM_HELP) on the open menus.
                    SendMessage(A->Handle(), WM_KEYDOWN, W, L);
                else
                    A->HandleKey(Key);
                TCustomBarControl* Now = ActiveBarWindow();
                // The thread's key state, not the device's: injected input may already hold the release.
                if ((Now && IsBarControlAlive(Now)) || !KeyDown_(Key)) GForwardPending = false;
            }
            return 1;
        }
        // Customizing: Escape ends a drag held by the window; other keys are the dialog's.
        if (!Up && Key == VK_ESCAPE && A->HandleAllocated() && GetCapture() == A->Handle()) {
            ReleaseCapture();
            return 1;
        }
    }
    // While a window has captured the mouse, for a drag or a selection, neither shortcuts nor
    // accelerators are looked up.
    if (GetCapture()) return Next();
    // The context-menu key (or Shift+F10) opens the focused control's linked popup menu.
    if ((Key == VK_APPS && Up) ||
        (Key == VK_F10 && !Up && KeyDown_(VK_SHIFT) && !KeyDown_(VK_CONTROL) && !KeyDown_(VK_MENU))) {
        const HWND F = GetFocus();
        if (TWinControl* C = FindOwningControl(F))
            if (TBarManager* Mc = GetBarManagerByForm(GetParentForm(C)); Mc && Mc->PopupMenuLinks())
                if (Mc->PopupMenuLinks()->PopupForControl(C, F, TPoint(-1, -1))) return 1;
    }
    TBarManager* M = ManagerOfFocus();
    if (!M || M->IsCustomizing() || M->MenuModeControl()) return Next();
    if (Up) {
        TBarControl* Mm = MainMenuWindow(M);
        // Alt released alone: no other key (nor mouse button) is held.
        auto AnyKeyDown = [] {
            BYTE State[256];
            if (!GetKeyboardState(State)) return false;
            for (BYTE B : State)
                if (B & 0x80) return true;
            return false;
        };
        // Alt counts only if no other key came between press and release and nothing else is held
        // now, so Alt+Tab or Alt with a click does not open the menu.
        const bool Alt = Key == VK_MENU && GAltPressed && !AnyKeyDown();
        const bool F10 = Key == VK_F10 && M->UseF10ForMenu() && !KeyDown_(VK_SHIFT) && !KeyDown_(VK_CONTROL) &&
                         !KeyDown_(VK_MENU);
        GAltPressed = false;
        if (Mm && (Alt || F10)) {
            Mm->EnterMenuMode(nullptr);
            Mm->KeyboardMode = true;
            return 1;
        }
        return Next();
    }
    if (Key == VK_MENU) {
        // Bit 30 tells that the key was already down, so the repeats of a held Alt do not set the
        // flag again after another key has cleared it.
        if (!(L & (1 << 30))) GAltPressed = true;
        return Next();
    }
    GAltPressed = false;
    // Shortcuts reach their items even with the focus in an edit of the form.
    if (HandleKeyDown(M, Key)) return 1;
    return Next();
}

// A press anywhere outside the open menus closes them, innermost first; the press itself goes on
// unless it was meant for a menu window that just closed.
bool OverActiveMenus(TCustomBarControl* A, HWND Wnd) {
    // Counts a window as belonging to the menus if it is one of the chain or a direct child of
    // one, as an in-place editor is.
    for (TCustomBarControl* B = A; B; B = B->ParentBarControl())
        if (B->HandleAllocated() && (Wnd == B->Handle() || (Wnd && GetParent(Wnd) == B->Handle()))) return true;
    // The open list of the selected combo belongs to the menus too.
    if (auto* C = dynamic_cast<TCustomBarComboControl*>(A->Selected()); C && C->DroppedDown())
        if (auto* Item = dynamic_cast<TCustomBarCombo*>(C->Item()))
            if (HWND D = Item->GetDropDownWindow(); D && IsWindowVisible(D))
                for (HWND H = Wnd; H; H = GetParent(H))
                    if (H == D) return true;
    return false;
}

// The Customize dialog disables the forms that carry bars, and the display answers a pointer message over
// a disabled form with HTERROR. While the dialog is active, such a message is meant for the bar window of
// the customized manager under the pointer: the record is turned to that window (its hit-test code, and
// the cursor it wants) and the Customize dialog is answered; nullptr when the message is not redirected.
TBarCustomizingForm* RedirectToCustomizedBar(UINT Msg, MOUSEHOOKSTRUCT& MH) {
    if (int(MH.wHitTestCode) != HTERROR) return nullptr;
    auto* Form = dynamic_cast<TCustomForm*>(TWinControl::FindControl(MH.hwnd));
    if (!Form) return nullptr;
    // Only customizing at run time is redirected, not a manager that is being designed.
    auto RunTime = [](TBarManager* M) { return M && M->Customizing() && !M->Designing(); };
    TBarManager* M = GetBarManagerByForm(Form);
    if (!RunTime(M)) M = BarManagerList() ? BarManagerList()->FirstCustomizingManager() : nullptr;
    TBarCustomizingForm* Dialog = BarCustomizingForm();
    if (!RunTime(M) || !Dialog || !Dialog->HandleAllocated() || GetActiveWindow() != Dialog->Handle()) return nullptr;
    const HWND At = WindowAtPoint(MH.pt);
    HWND Target = nullptr;
    for (int I = 0; I < M->Bars()->Count() && !Target; ++I)
        if (IBarToolbarWindow* B = M->Bars()->Items(I)->Control(); B && At && B->WindowHandle() == At) Target = At;
    if (!Target) return nullptr;
    // The record is changed through the reference, and this happens only once a bar window has
    // been found. On the null answers above it keeps its contents.
    MH.hwnd = Target;
    MH.wHitTestCode = UINT(SendMessage(Target, WM_NCHITTEST, 0, MAKELPARAM(WORD(short(MH.pt.X)), WORD(short(MH.pt.Y)))));
    SendMessage(Target, WM_SETCURSOR, WPARAM(Target), MAKELPARAM(WORD(MH.wHitTestCode), WORD(Msg)));
    return Dialog;
}

// Delivers a redirected message: a non-client one as its client counterpart at the client point.
void DeliverToCustomizedBar(UINT Msg, const MOUSEHOOKSTRUCT& MH, TBarCustomizingForm* Dialog) {
    if (!IsWindow(MH.hwnd)) return;
    TPoint P = MH.pt;
    if (Msg >= WM_NCMOUSEMOVE && Msg <= 0x00A9) {
        // Client and non-client mouse messages are numbered in the same order, so a fixed shift
        // leads from one to the other: WM_NCLBUTTONDOWN becomes WM_LBUTTONDOWN.
        Msg = Msg - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
        ScreenToClient(MH.hwnd, &P);
    }
    if (Msg != WM_MOUSEMOVE && BarCustomizingForm() == Dialog) SetForegroundWindow(Dialog->Handle());
    auto Down = [](int Vk) { return (GetAsyncKeyState(Vk) & 0x8000) != 0; };
    // The hook gets no key flags with the message, so they are put together from the present state
    // of buttons and keys.
    WPARAM Keys = 0;
    if (Down(VK_CONTROL)) Keys |= MK_CONTROL;
    if (IsPrimaryButtonDown()) Keys |= MK_LBUTTON;
    if (IsSecondaryButtonDown()) Keys |= MK_RBUTTON;
    if (Down(VK_MBUTTON)) Keys |= MK_MBUTTON;
    if (Down(VK_SHIFT)) Keys |= MK_SHIFT;
    SendMessage(MH.hwnd, Msg, Keys, MAKELPARAM(WORD(short(P.X)), WORD(short(P.Y))));
}

LRESULT MouseHook(int Code, WPARAM W, LPARAM L) {
    static bool InHook = false;
    if (Code == HC_ACTION && !InHook) {
        const UINT Msg = UINT(W);
        // Works on a copy, so the system's record stays as it was. L is turned to the copy only
        // for a redirected message, and the copy lasts until the hook returns.
        MOUSEHOOKSTRUCT Redirected = *reinterpret_cast<MOUSEHOOKSTRUCT*>(L);
        TBarCustomizingForm* Dialog = RedirectToCustomizedBar(Msg, Redirected);
        if (Dialog) L = reinterpret_cast<LPARAM>(&Redirected);
        const bool Press = Msg == WM_LBUTTONDOWN || Msg == WM_RBUTTONDOWN || Msg == WM_MBUTTONDOWN ||
                           Msg == WM_LBUTTONDBLCLK || Msg == WM_RBUTTONDBLCLK || Msg == WM_MBUTTONDBLCLK ||
                           (Msg >= WM_NCLBUTTONDOWN && Msg <= 0x00A9 && Msg != WM_NCLBUTTONUP &&
                            Msg != WM_NCRBUTTONUP && Msg != WM_NCMBUTTONUP);
        auto* MH = reinterpret_cast<MOUSEHOOKSTRUCT*>(L);
        const bool RightUp = Msg == WM_RBUTTONUP || Msg == WM_NCRBUTTONUP;
        // A right or middle release outside the open menus is not for the form.
        if ((RightUp || Msg == WM_MBUTTONUP || Msg == WM_NCMBUTTONUP) && ActiveBarWindow() &&
            !OverActiveMenus(ActiveBarWindow(), MH->hwnd))
            return 1;
        if (Press) BarQuickMousePress(MH->hwnd);
        if (Press && ActiveBarWindow()) {
            // Closing windows can bring further mouse messages through this hook, and the flag
            // lets them pass straight on.
            InHook = true;
            for (TCustomBarControl* A = ActiveBarWindow(); A && IsBarControlAlive(A); A = ActiveBarWindow()) {
                // The chain is closed only down to the window that was pressed or to one it
                // belongs to. The second break ends the loop if a window remains active after
                // being told to close.
                if (OverActiveMenus(A, MH->hwnd)) break;
                A->HideAllWindows();
                if (ActiveBarWindow() == A) break;
            }
            InHook = false;
            // The window the press was meant for has just been closed, so there is nobody left to
            // receive it.
            if (MH->hwnd && !IsWindowVisible(MH->hwnd)) return 1;
        }
        if (Dialog) {
            DeliverToCustomizedBar(Msg, *MH, Dialog);
            return 1;
        }
        // A right click on a control with a linked popup menu shows that menu at the mouse.
        if (RightUp && !InHook && !ActiveBarWindow()) {
            if (TWinControl* C = FindOwningControl(MH->hwnd))
                if (TBarManager* M = GetBarManagerByForm(GetParentForm(C)); M && M->PopupMenuLinks())
                    if (M->PopupMenuLinks()->PopupForControl(C, MH->hwnd, MH->pt)) return 1;
        }
    }
    return CallNextHookEx(GMouseHook, Code, W, L);
}
// After an MDI child was activated, sized or destroyed, the MDI frames merge their menus again.
LRESULT CallWndRetHook(int Code, WPARAM W, LPARAM L) {
    if (Code == HC_ACTION && L) {
        // This kind of hook runs after the window has handled its message, so the managers merge
        // from the new state of the MDI children.
        const auto* C = reinterpret_cast<const CWPRETSTRUCT*>(L);
        if (C->message == WM_DESTROY || C->message == WM_CHILDACTIVATE || C->message == WM_MDIACTIVATE)
            if (auto* F = dynamic_cast<TCustomForm*>(TWinControl::FindControl(C->hwnd)); F && F->FormStyle() == fsMDIChild)
                if (TBarManagerList* List = BarManagerList())
                    for (int I = 0; I < List->Count(); ++I)
                        if (TBarManager* M = List->Items(I); M && M->OwnerForm() && M->OwnerForm()->FormStyle() == fsMDIForm)
                            M->UpdateMDIChildMenus();
    }
    return CallNextHookEx(GRetHook, Code, W, L);
}

// The window itself or its nearest ancestor that is a form's window.
HWND TopLevelFormWindow(HWND Wnd) {
    for (HWND H = Wnd; H; H = GetParent(H))
        if (dynamic_cast<TCustomForm*>(TWinControl::FindControl(H))) return H;
    return nullptr;
}

// The owner forms' messages reach their managers (activation, system colours and metrics, work area,
// help). Help asked for while a menu is open (the menu window asks) goes to the menu's manager.
LRESULT CallWndHook(int Code, WPARAM W, LPARAM L) {
    if (Code == HC_ACTION && L) {
        // This hook sees a message before its window does, and only messages that are sent, not
        // those taken from the queue.
        const auto* C = reinterpret_cast<const CWPSTRUCT*>(L);
        HWND Wnd = C->hwnd;
        if (C->message == WM_HELP)
            if (TCustomBarControl* A = ActiveBarWindow(); A && IsBarControlAlive(A) && A->BarManager())
                if (TCustomForm* F = A->BarManager()->OwnerForm(); F && F->HandleAllocated() && F->Handle() != TopLevelFormWindow(Wnd))
                    Wnd = F->Handle();
        if (auto* Form = dynamic_cast<TCustomForm*>(TWinControl::FindControl(Wnd)))
            if (TBarManager* M = GetBarManagerByForm(Form)) M->HandleOwnerFormMessage(C->message, C->wParam, C->lParam);
    }
    return CallNextHookEx(GCallHook, Code, W, L);
}
}  // namespace

void InstallBarHooks() {
    // The hooks cover the calling thread alone, so this must be called on the thread that runs the
    // windows. The tests keep a second call from installing them twice.
    if (!GKeyHook) GKeyHook = SetWindowsHookEx(WH_KEYBOARD, KeyboardHook, nullptr, GetCurrentThreadId());
    if (!GMouseHook) GMouseHook = SetWindowsHookEx(WH_MOUSE, MouseHook, nullptr, GetCurrentThreadId());
    if (!GCallHook) GCallHook = SetWindowsHookEx(WH_CALLWNDPROC, CallWndHook, nullptr, GetCurrentThreadId());
    if (!GRetHook) GRetHook = SetWindowsHookEx(WH_CALLWNDPROCRET, CallWndRetHook, nullptr, GetCurrentThreadId());
}

void RemoveBarHooks() {
    if (GKeyHook) UnhookWindowsHookEx(GKeyHook);
    if (GMouseHook) UnhookWindowsHookEx(GMouseHook);
    if (GCallHook) UnhookWindowsHookEx(GCallHook);
    if (GRetHook) UnhookWindowsHookEx(GRetHook);
    // Null handles let InstallBarHooks set the hooks up again later.
    GKeyHook = GMouseHook = GCallHook = GRetHook = nullptr;
}

// An in-place edit's system key (Alt + a letter while editing, Alt released alone): the bar window has
// closed its menus; the key takes the form's path (shortcuts, accelerators, the main menu). Answers 1
// when it was taken.
LRESULT BarKeyFromInPlaceEdit(WPARAM Key, LPARAM KeyData) {
    // The hook function is called directly here and not by Windows, so there is no chain to go on
    // to. With the flag set, a key nobody wants gives 0.
    TBarScopedValue<bool> Through(GHookPassThrough, true);
    // Alt went down in the edit, where the hook did not see it: its release alone enters the main menu.
    GAltPressed = true;
    return KeyboardHook(HC_ACTION, Key, KeyData);
}
