/*
 * Runs the pop-up window that shows one link collection as a menu, with scrolling, hidden rarely
 * used items, a detach bar and a side bar. ShowMenu makes the item controls, limits the shown
 * links, lets PlaceWindow measure and place the window, and then lays out the rows and shows it.
 * CalcItemRects fills the rectangles and arrow slots on which painting, scrolling and the mouse
 * handlers depend. CloseMenu unhooks the menu from its parent, opener and links, and leaves
 * freeing the object for later. Code that calls out to items or bars must therefore test
 * IsBarControlAlive(this) and FDestroying before it touches members again.
 */
#include "BarSubMenu.h"

#include "BarHelpers.h"
#include "BarHint.h"
#include "BarItems.h"
#include "BarLinks.h"
#include "BarManager.h"
#include "BarPopupMenu.h"
#include "BarRegistry.h"
#include "Bars.h"
#include "MenuAnimation.h"

#include "platform/core/StringTable.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Gdi.h"

#include <algorithm>
#include <climits>

IMPLEMENT_CLASS(TBarSubMenuControl, TCustomBarControl)

namespace {
TPoint LParamPoint(LPARAM L) { return TPoint(GET_X_LPARAM(L), GET_Y_LPARAM(L)); }
// The high bit of GetKeyState tells that the key is down; the low bit holds just its toggle state.
bool KeyDown_(int Vk) { return (GetKeyState(Vk) & 0x8000) != 0; }
// Shared by all menus: Expand sets it, and BarMenusExpanded() returns a reference through which it
// can be cleared.
bool GMenusExpanded = false;
// The hot timer lights the expand mark, the expand timer opens the full menu. Both keep their id
// in FExpandTimer, so starting one stops the other.
enum : UINT_PTR { ScrollTimerId = 1, HotTimerId = 2, ExpandTimerId = 3 };
}  // namespace

bool& BarMenusExpanded() { return GMenusExpanded; }

BEGIN_MESSAGE_MAP(TBarSubMenuControl, TCustomBarControl)
    MESSAGE_HANDLER(WM_NCCALCSIZE, WMNCCalcSize)
    MESSAGE_HANDLER(WM_NCPAINT, WMNCPaint)
    MESSAGE_HANDLER(WM_NCHITTEST, WMNCHitTest)
    MESSAGE_HANDLER(WM_SIZE, WMSize)
    MESSAGE_HANDLER(WM_TIMER, WMTimer)
    MESSAGE_HANDLER(WM_MOUSEMOVE, WMMouseMove)
    MESSAGE_HANDLER(WM_LBUTTONDOWN, WMLButtonDown)
    MESSAGE_HANDLER(WM_MOUSELEAVE, WMMouseLeave)
    MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
END_MESSAGE_MAP

TBarSubMenuControl::TBarSubMenuControl(TBarManager* Manager, TBarItemLinks* Links) : TCustomBarControl(Manager, Links) {
    // CloseMenu takes this back, provided the collection still points at this window.
    FLinks->SetBarControl(this);
}

TBarSubMenuControl::~TBarSubMenuControl() {
    FDestroying = true;
    // This brush was created here and must be deleted, unlike the system colour brushes used
    // elsewhere, which belong to Windows.
    if (FRecentBrush) DeleteObject(FRecentBrush);
}

int TBarSubMenuControl::SeparatorSize() const { return IsFlat() ? 5 : 10; }
int TBarSubMenuControl::GlyphBoxSize() const { return IsFlat() ? 20 : 19; }
int TBarSubMenuControl::MenuBorderOffset() const { return IsFlat() ? 2 : 3; }

// Not recently used items lie on a face colour lightened by 20 in each component.
HBRUSH TBarSubMenuControl::RecentBrush() const {
    // Made on first use and kept until the destructor. Each channel stops at 255: 200 gives 220,
    // 240 gives 255.
    if (!FRecentBrush) {
        const COLORREF F = GetSysColor(COLOR_BTNFACE);
        auto Up = [](int C) { return std::min(C + 20, 255); };
        const_cast<TBarSubMenuControl*>(this)->FRecentBrush =
            CreateSolidBrush(RGB(Up(GetRValue(F)), Up(GetGValue(F)), Up(GetBValue(F))));
    }
    return FRecentBrush;
}

HBRUSH TBarSubMenuControl::BackgroundBrush() const {
    // Paint raises this flag around each not recently used item, so an item control that asks for
    // the background gets the lighter brush.
    if (FPaintingNotRecent) return RecentBrush();
    return IsFlat() ? GetSysColorBrush(COLOR_WINDOW) : GetSysColorBrush(COLOR_BTNFACE);
}

HFONT TBarSubMenuControl::ItemFontHandle() const {
    // The question goes up the chain of parents, so the own font of a popup menu also reaches the
    // sub-menus opened from it.
    if (FParentBar) return FParentBar->ItemFontHandle();
    if (FLinks)
        if (auto* P = dynamic_cast<TBarPopupMenu*>(FLinks->OwnerObject()); P && P->UseOwnFont() && P->FontHandle())
            return P->FontHandle();
    return TCustomBarControl::ItemFontHandle();
}

void TBarSubMenuControl::CalcMetrics() {
    TCustomBarControl::CalcMetrics();
    if (IsFlat()) ++ItemHeight;
    // Text height + 1, made so that (height - 6) / 2 is even: the chevron's two halves match.
    int H = TextSize(QStringLiteral("0")).cy + 1;
    if (((H - 6) / 2) % 2) ++H;
    ExpandButtonHeight = H;
}

// Width of the side bar, as told by the popup menu or sub-item that owns the links; 0 for another
// owner. Layout, painting and the expand button all shift right by it.
int TBarSubMenuControl::BarSize() const {
    if (!FLinks) return 0;
    if (auto* P = dynamic_cast<TBarPopupMenu*>(FLinks->OwnerObject())) return P->BarSize();
    if (auto* S = dynamic_cast<TCustomBarSubItem*>(FLinks->OwnerObject())) return S->BarSize();
    return 0;
}

HWND TBarSubMenuControl::WindowHandle() const { return FHandle; }
IBarWindow* TBarSubMenuControl::ParentBar() const { return dynamic_cast<IBarWindow*>(FParentBar); }
TBarItemControl* TBarSubMenuControl::OpenerControl() const {
    // The sub-item that opened the menu goes before a button that dropped it down.
    if (OpenerItem) return OpenerItem;
    return OpenerButton;
}

void TBarSubMenuControl::SetOpenerControl(TBarItemControl* Control) {
    // Becomes nullptr for a control that is not a button, yet such a control still supplies the
    // parent bar. A null Control leaves the parent bar as it was.
    OpenerButton = dynamic_cast<TBarButtonControl*>(Control);
    if (Control && Control->Parent()) FParentBar = Control->Parent();
}

void TBarSubMenuControl::PostRecalc() {
    // Posted and not sent, so the layout is redone after the current handler has returned.
    if (HandleAllocated()) PostMessage(FHandle, WM_USER + 1, 0, 0);
}

void TBarSubMenuControl::SetPosition(int X, int Y) {
    // The requested corner is kept apart from the bounds, because PlaceWindow may move the window
    // and RebuildLayout has to start from the request again.
    FOriginLeft = X, FOriginTop = Y;
    SetBounds(X, Y, Width(), Height());
}

// Size of the opening item that the menu should not cover. Zero in a direction means there is
// nothing to avoid, and PlaceWindow then shifts the menu instead of flipping it across the item.
void TBarSubMenuControl::SetDropSize(int W, int H) {
    AvoidWidth = W;
    AvoidHeight = H;
}

void TBarSubMenuControl::CreateParams(TCreateParams& P) {
    TCustomBarControl::CreateParams(P);
    // Both style words are replaced as a whole, so what the base class put there is dropped.
    // WS_EX_NOACTIVATE leaves the active window active when the menu is clicked.
    P.Style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    P.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    P.WndParent = nullptr;
}

// ---- Personalized menus ----

bool TBarSubMenuControl::CanCustomizeItems() const {
    if (TCustomBarControl::CanCustomizeItems()) return true;
    TPersistent* Owner = FLinks ? FLinks->OwnerObject() : nullptr;
    if (auto* S = dynamic_cast<TBarSubItem*>(Owner)) return S->AllowCustomizing();
    return dynamic_cast<TBarPopupMenu*>(Owner) != nullptr;
}

// Before expanding, the rarely used items are hidden and there is nothing to tell apart; the
// marking starts once they are shown among the others.
bool TBarSubMenuControl::MarkUnusedItems() const {
    return FManager && FManager->IsPersonalizedMenus() && GMenusExpanded;
}

void TBarSubMenuControl::ApplyRecentLimit() {
    if (!FLinks || !FManager) return;
    // A count of -1 lifts the limit.
    if (!FManager->IsPersonalizedMenus() || GMenusExpanded) FLinks->SetRecentItemCount(-1);
    else FLinks->SetRecentItemCount(FLinks->CalcRecentItemCount());
}

bool TBarSubMenuControl::HasMark() const {
    // True while the limit hides something: with 9 visible links and 6 shown, the expand button
    // appears. After Expand the two counts agree and it goes.
    return FManager && FLinks && FManager->IsPersonalizedMenus() &&
           FLinks->GetShownLinkCount() < FLinks->GetVisibleLinkCount();
}

bool TBarSubMenuControl::IsNotRecent(const TBarItemLink* Link) const {
    return std::find(FNotRecent.begin(), FNotRecent.end(), Link) != FNotRecent.end();
}

TRect TBarSubMenuControl::GetExpandButtonRect() const {
    // Measured up from the bottom of the client area, beside the side bar. The cast is there
    // because ClientRect is not const.
    TRect R = const_cast<TBarSubMenuControl*>(this)->ClientRect();
    R.Left += BarSize() + 2;
    R.Right -= 2;
    R.Bottom -= 2;
    R.Top = R.Bottom - ExpandButtonHeight;
    return R;
}

bool TBarSubMenuControl::IsOverExpandButton(TPoint P) const {
    if (!HasMark()) return false;
    const TRect R = GetExpandButtonRect();
    return PtInRect(&R, P);
}

void TBarSubMenuControl::StartExpandTimer(UINT Delay, bool Expand) {
    // A timer already running is dropped first, so each call begins the full delay anew.
    StopExpandTimer();
    if (HandleAllocated()) FExpandTimer = SetTimer(FHandle, Expand ? ExpandTimerId : HotTimerId, Delay, nullptr);
}

void TBarSubMenuControl::StopExpandTimer() {
    if (FExpandTimer && HandleAllocated()) KillTimer(FHandle, FExpandTimer);
    FExpandTimer = 0;
}

// Shows the items that were hidden as not recently used; every later menu of this cycle opens full.
void TBarSubMenuControl::Expand() {
    if (!HasMark() || FDestroying) return;
    // Must come before ApplyRecentLimit, which lifts the limit on seeing this flag.
    GMenusExpanded = true;
    StopExpandTimer();
    FMarkState = 0;
    UpdateBarHint(FManager, false);
    // The window is about to be hidden and resized, so a running animation has to finish first.
    TMenuAnimation::WaitForAnimation(FHandle);
    if (HandleAllocated()) ShowWindow(FHandle, SW_HIDE);
    FVisible = false;
    // The shown links are about to change, and an old top index would point at another item.
    // FollowSelection scrolls down again if the selected item needs it.
    FTopIndex = 0;
    ApplyRecentLimit();
    CreateControls();
    PlaceWindow();
    CalcItemRects();
    FollowSelection(FSelectedControl);
    ShowWindowNow();
}

// State 0 is the plain mark, 1 the lit one, and 2 asks for the full menu. State 2 is not kept:
// Expand puts it back to 0.
void TBarSubMenuControl::SetMarkState(int State) {
    if (!FManager || IsCustomizingWindow() || !FManager->IsPersonalizedMenus()) return;
    // While the selected item has its editor open, the mark does not light up.
    if (State == 1 && FSelectedControl && FSelectedControl->IsWindowControl() && FSelectedControl->EditorShown())
        State = 0;
    if (State != FMarkState) {
        FMarkState = State;
        if (State == 2) {
            Expand();
            return;
        }
        if (HandleAllocated() && HasMark()) {
            const TRect R = GetExpandButtonRect();
            InvalidateRect(FHandle, &R, FALSE);
        }
    }
    // With the delay option, a lit mark under the cursor starts the timer that expands the menu.
    // Without it a hint is shown instead, and the menu waits for a click or a key.
    if (FManager->ShowFullMenusAfterDelay()) {
        StopExpandTimer();
        TPoint P;
        GetCursorPos(&P);
        if (HandleAllocated()) ::ScreenToClient(FHandle, &P);
        if (State == 1 && IsOverExpandButton(P)) StartExpandTimer(ExpandHotDelay, true);
    } else if (State == 1) {
        UpdateBarHint(FManager, true, LoadStr(39304));
    } else {
        UpdateBarHint(FManager, false);
    }
}

void TBarSubMenuControl::SetActive(bool Value) {
    const bool Was = FActive;
    TCustomBarControl::SetActive(Value);
    // The wait starts on the change from inactive to active, so activating an active menu again
    // does not prolong it.
    if (Value && !Was && FManager && FManager->IsPersonalizedMenus() && !GMenusExpanded &&
        FManager->ShowFullMenusAfterDelay() && !IsCustomizingWindow())
        StartExpandTimer(ExpandDelay, true);
}

void TBarSubMenuControl::SetSelectedControl(TBarItemControl* Control) {
    // Each change of selection puts the wait back to its start. This timer just lights the mark;
    // SetMarkState goes on to expanding if the cursor is on the button by then.
    if (FMarkState == 0 && FManager && !IsCustomizingWindow()) {
        StopExpandTimer();
        if (FActive && FManager->IsPersonalizedMenus() && !GMenusExpanded && FManager->ShowFullMenusAfterDelay())
            StartExpandTimer(ExpandDelay, false);
    }
    // Scrolled into view first, so the base class selects an item that has its place in the
    // window.
    FollowSelection(Control);
    TCustomBarControl::SetSelectedControl(Control);
}

// ---- Scrolling ----

bool TBarSubMenuControl::HasMoreBelow() const {
    // FVisibleCount counts the rows placed from FTopIndex on, including those whose slots the
    // arrows take. With 20 shown links, top index 5 and 10 rows, 10 < 15 means there is more
    // below.
    return FLinks && FVisibleCount < FLinks->GetShownLinkCount() - FTopIndex;
}

bool TBarSubMenuControl::IsOverUpArrow(TPoint P) const { return IsScrolled() && PtInRect(&FUpSlot, P); }
bool TBarSubMenuControl::IsOverDownArrow(TPoint P) const { return HasMoreBelow() && PtInRect(&FDownSlot, P); }

void TBarSubMenuControl::SetTopIndex(int Index) {
    if (!FLinks) return;
    // The lower bound is applied last, so a menu with no shown links gives 0 and not -1.
    Index = std::max(0, std::min(Index, FLinks->GetShownLinkCount() - 1));
    if (Index == FTopIndex) return;
    FTopIndex = Index;
    CalcItemRects();
    Invalidate();
}

// A selection outside the shown part scrolls it in.
void TBarSubMenuControl::FollowSelection(TBarItemControl* Control) {
    if (!Control || !FLinks || !Control->ItemLink() || !HandleAllocated()) return;
    const int Index = Control->ItemLink()->ShownIndex();
    if (Index < 0) return;
    const int Old = FTopIndex;
    // The up arrow covers the item at FTopIndex, so that item counts as hidden too. For index 4
    // the top becomes 3: the arrow takes item 3's slot and item 4 lies right under it. Index 1
    // gives top 0, which needs no arrow.
    if (IsScrolled() && Index <= FTopIndex) {
        FTopIndex = std::max(0, Index - 1);
        CalcItemRects();
    } else {
        // The last row lies under the down arrow, so the item must end up above it. With top 0 and
        // 10 rows, item 9 needs one step. The rows are laid out again after each step, because
        // items differ in height and the number that fits can change.
        while (HasMoreBelow() && Index >= FTopIndex + FVisibleCount - 1 && FTopIndex < FLinks->GetShownLinkCount() - 1) {
            ++FTopIndex;
            CalcItemRects();
        }
    }
    if (FTopIndex != Old) Invalidate();
}

void TBarSubMenuControl::StopScrollTimer() {
    if (FScrollTimer && HandleAllocated()) KillTimer(FHandle, ScrollTimerId);
    FScrollTimer = 0;
    FScrollDir = 0;
}

void TBarSubMenuControl::ScrollTick() {
    TPoint P;
    GetCursorPos(&P);
    ::ScreenToClient(FHandle, &P);
    // The cursor is asked for directly, since a mouse resting on an arrow sends no move messages.
    const bool On = FScrollDir < 0 ? IsOverUpArrow(P) : IsOverDownArrow(P);
    if (On) {
        SetTopIndex(FTopIndex + FScrollDir);
        return;
    }
    StopScrollTimer();
    // Hot tracking resumes where the cursor is now.
    FLastCursorPos = TPoint(-1, -1);
    PostMessage(FHandle, WM_MOUSEMOVE, 0, MAKELPARAM(P.X, P.Y));
}

void TBarSubMenuControl::WMTimer(TMessage& M) {
    if (M.WParam == ScrollTimerId) {
        ScrollTick();
        return;
    }
    if (M.WParam == HotTimerId || M.WParam == ExpandTimerId) {
        const bool Exp = M.WParam == ExpandTimerId;
        // Windows timers repeat until they are killed; stopping here makes each of these fire
        // once.
        StopExpandTimer();
        // An open sub-menu keeps the mark from lighting up on its own.
        if (!Exp && FChildMenu) return;
        SetMarkState(Exp ? 2 : 1);
        return;
    }
    INHERITED_MESSAGE(M);
}

// ---- Layout and placement ----

void TBarSubMenuControl::CalcItemRects(TPoint* Size) {
    if (!FLinks) return;
    FLinks->ClearItemRects();
    FNotRecent.clear();
    FBoundary.clear();
    FUpSlot = FDownSlot = TRect();
    const bool Flat = IsFlat();
    const bool Detachable = IsDetachable();
    const bool Mark = MarkUnusedItems();
    const bool Marked = HasMark();
    int RecentCount = FLinks->CalcRecentItemCount();
    // With no recent limit, the visible links all count as recently used.
    if (RecentCount == -1) RecentCount = FLinks->GetVisibleLinkCount();
    const TRect CR = ClientRect();
    const int Side = BarSize();
    const int Left = Side + (Flat ? 1 : 2);
    const int Right = Size ? 0 : CR.Width() - (Flat ? 1 : 2);
    int Top = Flat ? 1 : (Detachable ? 0 : 2);
    // The row of the expand button is kept free at the bottom. In a non-flat marked menu with a
    // client height of 200 and an item height of 20, items may reach down to 178.
    const int Limit = Size ? INT_MAX : CR.Height() - 1 - (Flat ? 0 : 1) - (Marked ? ItemHeight : 0);
    const int From = Size ? 0 : FTopIndex;
    int MaxW = 0;
    bool PrevNotRecent = false;
    std::vector<TBarItemLink*> Placed;
    for (int I = From; I < FLinks->GetShownLinkCount(); ++I) {
        TBarItemLink* L = FLinks->GetShownLink(I);
        // Links that came into view after CreateControls get their control here.
        if (!L->Control()) L->CreateControl();
        TBarItemControl* C = L->Control();
        if (!C) continue;
        const bool First = I == From;
        const bool NotRecent = Mark && L->RecentIndex() >= RecentCount;
        // A boundary is where recently used items meet the others. The first row takes part just
        // in a detachable menu, where the detach bar lies above it.
        const bool Boundary = Mark && (!First || Detachable) && NotRecent != PrevNotRecent;
        int T = Top;
        if (Boundary && !Flat) ++T;
        // No separator stands above the first row, nor above the second when the first holds the
        // up arrow. Paint repeats this test, and the two must agree or separators are drawn over
        // items.
        if (L->BeginGroup() && !First && !(From > 0 && I == From + 1)) T += SeparatorSize();
        const int H = C->GetHeight();
        // Stops at the first item that does not fit, even if a later one would, so that the rows
        // stay in sequence.
        if (T + H > Limit) break;
        L->ItemRect = TRect(Left, T, Size ? Left + C->GetWidth() : Right, T + H);
        MaxW = std::max(MaxW, C->GetWidth());
        Top = T + H;
        PrevNotRecent = NotRecent;
        if (NotRecent) FNotRecent.push_back(L);
        if (Boundary) FBoundary.push_back(L);
        Placed.push_back(L);
    }
    // Measuring must not touch the row count, which describes the rows in the window.
    FVisibleCount = Size ? FVisibleCount : int(Placed.size());
    if (!Size) {
        // The arrows take the slots of the first and the last item.
        if (IsScrolled() && !Placed.empty()) {
            // The covered item gets an empty rectangle, by which Paint knows to skip it.
            FUpSlot = Placed.front()->ItemRect;
            Placed.front()->ItemRect = TRect();
        }
        // One row cannot hold both arrows: in a scrolled menu at least two rows are needed before
        // the down arrow gets a slot.
        if (HasMoreBelow() && Placed.size() > (IsScrolled() ? 1u : 0u)) {
            FDownSlot = Placed.back()->ItemRect;
            Placed.back()->ItemRect = TRect();
        }
    }
    if (Size) {
        Size->X = Placed.empty() ? 100 : MaxW + Side + 6;
        // A menu without items and a menu with the expand button each get one extra item height. A
        // flat menu with three items of 20 pixels ends at 61 and gets a height of 66, plus the
        // detach bar if it has one.
        Size->Y = Top + ((Top <= 2 || Marked) ? ItemHeight : 0) + (Flat ? 5 : 4) + DetachBarHeight();
    }
}

// Fits the menu on the monitor of its requested corner: flips to the other side of the opening item
// when there is more room there, else moves or shortens it (a shortened menu scrolls).
void TBarSubMenuControl::PlaceWindow() {
    TPoint Sz;
    CalcItemRects(&Sz);
    const int Shadow = HasShadow() ? 2 : 0;
    int W = Sz.X + Shadow, H = Sz.Y + Shadow;
    int L = FOriginLeft, T = FOriginTop;
    // The monitor is chosen by the requested corner, so the menu stays on the screen of the item
    // that opened it.
    const TRect WA = GetWorkArea(TPoint(L, T));
    FlippedH = FlippedV = false;
    // Too far right: without an item to avoid, the menu is pushed back in; with one, it moves to
    // the item's other side if there is more room. For a left of 900, an item width of 100, a menu
    // width of 200 and a work area of 0 to 1000, 800 on the left beats 100 on the right and the
    // menu goes to 600.
    if (L + W > WA.Right) {
        if (!AvoidWidth) L = WA.Right - W;
        else if (L - AvoidWidth - WA.Left > WA.Right - L) {
            L = L - AvoidWidth - W;
            FlippedH = true;
        }
    }
    if (L < WA.Left) {
        if (!AvoidWidth) L = WA.Left;
        else if (!PreferRight && WA.Right - (L + W + AvoidWidth) > L + W - WA.Left) {
            L = L + W + AvoidWidth;
            FlippedH = true;
        }
    }
    // The left edge wins when the menu is wider than the work area.
    L = std::max(std::min(L, WA.Right - W), int(WA.Left));
    if (T + H > WA.Bottom) {
        if (!AvoidHeight) {
            // A menu that drops from nothing opens above its point if it fits there in full;
            // otherwise it is moved up until its bottom touches the edge.
            if (!AvoidWidth && T - H >= WA.Top) {
                T -= H;
                FlippedV = true;
            } else {
                T = WA.Bottom - H;
            }
        } else if (T - AvoidHeight - WA.Top > WA.Bottom - T) {
            // The menu goes above the opening item. For a top of 700, an item height of 20 and a
            // menu height of 400 in a work area of 0 to 1000, 680 above beats 300 below, and the
            // menu starts at 280.
            T = T - AvoidHeight - H;
            FlippedV = true;
        } else {
            // No better room above: the menu keeps its top and is cut at the bottom edge.
            H = WA.Bottom - T;
        }
    }
    if (T < WA.Top) {
        if (PreferDown) {
            // A menu flipped above its item loses what sticks out at the top, so its bottom still
            // touches the item: top -50 and height 500 become 0 and 450.
            if (FlippedV && AvoidHeight) H -= WA.Top - T;
            T = WA.Top;
            H = std::min(H, int(WA.Bottom - T));
        } else if (AvoidHeight && WA.Bottom - (T + H + AvoidHeight) > T + H - WA.Top) {
            T = T + H + AvoidHeight;
            H = std::min(H, int(WA.Bottom - T));
            FlippedV = true;
        } else {
            T = WA.Top;
            H = std::min(H, int(WA.Bottom - T));
        }
    }
    SetBounds(L, T, W, H);
}

void TBarSubMenuControl::WMNCCalcSize(TMessage& M) {
    INHERITED_MESSAGE(M);
    // With WParam zero, LParam points to a plain rectangle and not to NCCALCSIZE_PARAMS, so the
    // base class's answer stands.
    if (!M.WParam) return;
    auto* P = reinterpret_cast<NCCALCSIZE_PARAMS*>(M.LParam);
    // Shadow, one-pixel border and detach bar come off in turn. A window of 200 by 100 with a
    // shadow and a detach bar of 8 keeps a client area of 196 by 88.
    if (HasShadow()) P->rgrc[0].Right -= 2, P->rgrc[0].Bottom -= 2;
    InflateRect(&P->rgrc[0], -1, -1);
    P->rgrc[0].Top += DetachBarHeight();
}

// Flat menus cast a two-pixel shadow at the right and the bottom; the window's corners beside the
// shadow are cut from its region so that what lies under them shows.
void TBarSubMenuControl::WMSize(TMessage& M) {
    INHERITED_MESSAGE(M);
    ApplyShadowRegion();
}

void TBarSubMenuControl::CMFontChanged(TMessage& M) {
    // Row heights are measured before the base class handles the change, so it finds those of the
    // new font.
    CalcMetrics();
    INHERITED_MESSAGE(M);
}

void TBarSubMenuControl::WMNCHitTest(TMessage& M) {
    INHERITED_MESSAGE(M);
    // The detach bar lies outside the client area. Reporting it as client brings its mouse
    // messages to WMMouseMove and WMLButtonDown, where the hot state and the drag are handled.
    if (IsOverDetachBar(LParamPoint(M.LParam))) M.Result = HTCLIENT;
}

void TBarSubMenuControl::WMNCPaint(TMessage&) {
    if (!HandleAllocated()) return;
    // The window DC reaches the frame and the detach bar; its origin is the window's corner, as
    // GetDetachBarRect expects.
    HDC Dc = GetWindowDC(FHandle);
    TRect WR = PaintShadowNC(Dc);
    const bool Detachable = IsDetachable();
    if (IsFlat()) {
        FrameRect(Dc, &WR, GetSysColorBrush(COLOR_BTNTEXT));
        if (Detachable) {
            TRect Band(WR.Left + 1, WR.Top + 1, WR.Right - 1, WR.Top + 1 + DetachBarHeight());
            FillRect(Dc, &Band, GetSysColorBrush(COLOR_WINDOW));
        }
    } else {
        TRect L(WR.Left, WR.Top, WR.Left + 1, WR.Bottom), T(WR.Left, WR.Top, WR.Right, WR.Top + 1);
        FillRect(Dc, &L, GetSysColorBrush(COLOR_BTNFACE));
        FillRect(Dc, &T, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(Dc, &WR, BDR_RAISEDOUTER, BF_RIGHT | BF_BOTTOM);
        if (Detachable) {
            TRect Band(WR.Left + 1, WR.Top + 1, WR.Right - 1, WR.Top + 1 + DetachBarHeight());
            FillRect(Dc, &Band, GetSysColorBrush(COLOR_BTNFACE));
            // Reaches two pixels below the band and leaves out the bottom side, so the raised
            // sides run on into the edge Paint draws in the client area.
            TRect E(WR.Left + 1, WR.Top + 1, WR.Right - 1, WR.Top + 1 + DetachBarHeight() + 2);
            DrawEdge(Dc, &E, BDR_RAISEDINNER, BF_LEFT | BF_TOP | BF_RIGHT);
        }
    }
    if (Detachable) DrawDetachBar(Dc, GetDetachBarRect());
    ReleaseDC(FHandle, Dc);
}

// ---- Detaching ----

bool TBarSubMenuControl::IsDetachable() const {
    // Just a menu opened by a sub-item can be detachable. Once CloseMenu has cleared OpenerItem
    // this is false, and the detach bar height becomes 0.
    auto* S = OpenerItem ? dynamic_cast<TCustomBarSubItem*>(OpenerItem->Item()) : nullptr;
    return S && S->Detachable();
}

bool TBarSubMenuControl::CanDetach() const {
    if (!IsDetachable()) return false;
    TBar* Bar = static_cast<TCustomBarSubItem*>(OpenerItem->Item())->DetachingBarObject();
    if (!Bar) return false;
    auto* From = dynamic_cast<TBarControl*>(FParentBar);
    // A menu opened from the very bar it would turn into cannot be detached onto it.
    return !(From && From->Bar() == Bar);
}

int TBarSubMenuControl::DetachBarHeight() const { return IsDetachable() ? (IsFlat() ? 8 : 10) : 0; }

TRect TBarSubMenuControl::GetDetachBarRect() const {
    const int I = IsFlat() ? 2 : 3;
    const int W = Width() - (HasShadow() ? 2 : 0);
    // In window coordinates, without the shadow: a flat menu 122 wide with a shadow gives 2, 2,
    // 118, 9.
    return TRect(I, I, W - I, I + 7);
}

bool TBarSubMenuControl::IsOverDetachBar(TPoint Screen) const {
    if (!IsDetachable() || !HandleAllocated()) return false;
    TRect WR;
    GetWindowRect(FHandle, &WR);
    const TPoint P(Screen.X - WR.Left, Screen.Y - WR.Top);
    const TRect R = GetDetachBarRect();
    return PtInRect(&R, P);
}

void TBarSubMenuControl::DrawDetachBar(HDC Dc, const TRect& R) {
    const int Caption = FDetachHot ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION;
    if (IsFlat()) {
        FillRect(Dc, &R, FDetachHot ? HighlightBrush() : FManager->FlatBackgroundBrush());
        // A grip of every other line, 33 pixels wide, in the middle.
        const int GL = (R.Left + R.Right - 33) / 2;
        // For a bar of seven rows this draws three lines, at offsets 1, 3 and 5.
        for (int Y = R.Top + 1; Y < R.Bottom - 1; Y += 2) {
            TRect Line(GL, Y, GL + 33, Y + 1);
            FillRect(Dc, &Line, GetSysColorBrush(Caption));
        }
    } else {
        FillRect(Dc, &R, GetSysColorBrush(Caption));
    }
}

void TBarSubMenuControl::SetDetachHot(bool Value) {
    if (Value == FDetachHot || IsCustomizingWindow() || GetCapture()) return;
    if (Value) {
        // The mouse left the items: their selection goes.
        TCustomBarControl::MouseLeft();
        // Dropping the selection can run item code that closes this menu.
        if (!IsBarControlAlive(this) || FDestroying) return;
        FDetachHot = true;
        // Sent and not posted, so the bar changes its look at once; WParam 1 asks for the whole
        // frame.
        if (HandleAllocated()) SendMessage(FHandle, WM_NCPAINT, 1, 0);
        StartLeaveTracking();
        UpdateBarHint(FManager, true, LoadStr(39305));
    } else {
        FDetachHot = false;
        if (HandleAllocated()) SendMessage(FHandle, WM_NCPAINT, 1, 0);
        // With an item still selected, the hint is left alone.
        if (!FSelectedControl) UpdateBarHint(FManager, false);
    }
}

namespace {
// The modal drag of a detached menu's bar. The menu itself closes on the way, so everything the loop
// needs is passed in.
void RunDetachLoop(TBarManager* M, TCustomBarControl* Parent, TBarSubItemControl* Opener, TBar* Bar, TRect Zone,
                   const std::function<void()>& CloseMenu) {
    // The parent bar holds the capture, since the menu is closed in the middle of the drag. The
    // loop runs while this capture lasts, so losing it ends the drag.
    const HWND Capture = Parent->Handle();
    SetCapture(Capture);
    M->SetDetachingSubMenu(true);
    bool Floating = false, Dropped = false;
    auto Alive = [&] { return IsBarControlAlive(Parent) && Parent->HasControl(Opener); };
    auto Reopen = [&] {
        if (!Alive()) return;
        auto* T = dynamic_cast<TBarControl*>(Parent);
        // KeyboardMode is raised just for the call that opens the menu, and put back if the bar
        // survived that call.
        const bool Keys = T && T->KeyboardMode;
        if (T) T->KeyboardMode = true;
        Opener->Activate(true);
        if (T && IsBarControlAlive(T)) T->KeyboardMode = Keys;
    };
    TPoint Last(-1, -1);
    try {
        MSG Msg;
        while (GetCapture() == Capture) {
            if (!GetModalLoopMessage(Msg)) break;
            // Keys are swallowed during the drag, so the focused control does not get them. Escape
            // hides the floating bar and opens the menu again.
            if (Msg.message >= WM_KEYFIRST && Msg.message <= WM_KEYLAST) {
                if (Msg.message == WM_KEYDOWN && Msg.wParam == VK_ESCAPE) {
                    if (Floating) Bar->SetVisible(false);
                    Floating = false;
                    Reopen();
                    break;
                }
                continue;
            }
            if (Msg.message == WM_MOUSEMOVE) {
                TPoint P;
                GetCursorPos(&P);
                // Windows also sends move messages when the cursor has not moved, for example
                // after a window appears under it.
                if (P == Last) continue;
                Last = P;
                if (!Floating) {
                    // Nothing happens until the cursor leaves the zone around the detach bar; then
                    // the menu closes and the bar floats.
                    if (PtInRect(&Zone, P)) continue;
                    CloseMenu();
                    if (Bar->Visible() && Bar->DockingStyle() != dsNone) {
                        Bar->SetVisible(false);
                        Bar->SetDockingStyle(dsNone);
                    }
                    if (!Bar->Visible()) {
                        // The cursor ends up on the caption: at 500, 300 with a caption height of
                        // 20, the bar appears at 400, 290.
                        Bar->SetFloatLeft(P.X - 100);
                        Bar->SetFloatTop(P.Y - GetSystemMetrics(SM_CYSMCAPTION) / 2);
                        Bar->SetVisible(true);
                    }
                    Floating = true;
                } else if (PtInRect(&Zone, P)) {
                    // Coming back into the zone undoes the detaching.
                    Bar->SetVisible(false);
                    Floating = false;
                    Reopen();
                    break;
                }
                if (Floating)
                    if (IBarToolbarWindow* W = Bar->Control(); W && W->WindowHandle()) {
                        TRect BR = W->BoundsRect();
                        SetWindowPos(W->WindowHandle(), nullptr, P.X - BR.Width() / 2,
                                     P.Y - GetSystemMetrics(SM_CYSMCAPTION) / 2, 0, 0,
                                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                    }
                continue;
            }
            if (Msg.message == WM_LBUTTONUP) {
                // Set just by letting go of the button over a floating bar. A drag that ends by
                // lost capture leaves it false, and the bar is hidden again below.
                Dropped = Floating;
                break;
            }
            TranslateMessage(&Msg);
            DispatchMessage(&Msg);
        }
    } catch (...) {
        // Capture and the manager's flag must be put back on an exception too, or the bar would go
        // on holding the mouse.
        if (GetCapture() == Capture) ReleaseCapture();
        M->SetDetachingSubMenu(false);
        throw;
    }
    if (GetCapture() == Capture) ReleaseCapture();
    if (Floating) {
        if (Dropped) {
            // The drag moved the window directly, so the bar learns its final place here.
            if (IBarToolbarWindow* W = Bar->Control()) W->StorePosition();
            if (IsBarControlAlive(Parent)) Parent->HideAllWindows();
        } else {
            Bar->SetVisible(false);
        }
    }
    M->SetDetachingSubMenu(false);
}
}  // namespace

void TBarSubMenuControl::DragDetach() {
    auto* S = OpenerItem ? dynamic_cast<TCustomBarSubItem*>(OpenerItem->Item()) : nullptr;
    if (!S) return;
    // Comes before the tests, as it can run code that closes this menu or changes the bar to
    // detach to.
    S->Detaching();
    if (!IsBarControlAlive(this) || FDestroying || !CanDetach() || !FParentBar || !FManager) return;
    TRect Zone = GetDetachBarRect();
    TRect WR;
    GetWindowRect(FHandle, &WR);
    // From window to screen coordinates, since the loop compares the zone with the cursor
    // position.
    OffsetRect(&Zone, WR.Left, WR.Top);
    InflateRect(&Zone, DetachZone, DetachZone);
    TBarSubItemControl* Opener = OpenerItem;
    // The menu may already be gone when the loop calls this, hence the test before its members are
    // used. An active opener closes the menu by being deactivated.
    RunDetachLoop(FManager, FParentBar, Opener, S->DetachingBarObject(), Zone, [Opener, this] {
        if (IsBarControlAlive(this) && !FDestroying) {
            if (Opener->Active()) Opener->Deactivate(true);
            else CloseMenu();
        }
    });
}

// ---- Showing and closing ----

void TBarSubMenuControl::ShowWindowNow() {
    SetWindowPos(FHandle, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    FVisible = true;
    Invalidate();
    TCustomBarControl* Root = RootBar();
    // The manager of the root bar decides on the animation; the menu's own manager is used when
    // the root has none.
    TBarManager* AM = Root && Root->BarManager() ? Root->BarManager() : FManager;
    if (AM && AM->MenuAnimations() != maNone && !FManager->IsCustomizing() && FLinks->GetVisibleLinkCount() > 0) {
        // The finished menu is painted once at full size; the animation shows that picture growing.
        UpdateWindow(FHandle);
        const HWND H = FHandle;
        // Each direction flag is true when the menu lies against the default: preferred right but
        // flipped, or preferred left and not flipped. The painter captures the handle and not the
        // menu object, so it does not depend on the object's life.
        TMenuAnimation::Start(H, AM->MenuAnimations(), FlippedH != !PreferRight, FlippedV != !PreferDown, [H](HDC Dc) {
            TRect CR;
            ::GetClientRect(H, &CR);
            HDC Src = GetDC(H);
            BitBlt(Dc, 0, 0, CR.Width(), CR.Height(), Src, 0, 0, SRCCOPY);
            ReleaseDC(H, Src);
        });
    }
}

void TBarSubMenuControl::ShowMenu() {
    // Runs before anything is made or measured, so the handler may still change the links. It may
    // also close the menu, hence the test after it.
    if (OnPopup) OnPopup();
    if (FDestroying) return;
    CalcMetrics();
    CreateControls();
    FTopIndex = 0;
    ApplyRecentLimit();
    // Sized before its window exists, so that the display never sees an empty window.
    PlaceWindow();
    HandleNeeded();
    SetActive(true);
    // PlaceWindow left the measuring rectangles behind; the rows are now laid out for the real
    // client size.
    CalcItemRects();
    PlayMenuSound(msMenuPopup);
    // Opened by keyboard, the menu starts with its first selectable item; opened by mouse, it
    // leaves the choice to the pointer.
    if (!FByMouse) SelectLink(FLinks->FirstSelectableLink());
    ShowWindowNow();
}

void TBarSubMenuControl::SelectLink(TBarItemLink* Link) {
    if (!Link) return;
    if (!Link->Control()) Link->CreateControl();
    SelectControl(Link->Control());
}

// Last to first, so that the places recorded before stay right; a replaced container's own link leaves
// the collection until the menu is done with the listed ones.
void TBarSubMenuControl::CreateControls() {
    // Done once until DestroyControls collapses the containers again. While customizing, the
    // containers themselves stay in the menu.
    if (FLinks && !FContainersExpanded && !IsCustomizingWindow()) {
        FContainersExpanded = true;
        for (int I = FLinks->GetVisibleLinkCount() - 1; I >= 0; --I) {
            TBarItemLink* L = FLinks->GetVisibleLink(I);
            auto* C = dynamic_cast<TCustomBarContainerItem*>(L->Item());
            if (!C) continue;
            const int Index = L->Index();
            const bool Replaced = C->ReplacedByList();
            FContainerLinks.push_back({Index, L, Replaced});
            // The listed links go in right behind the container. A container at index 2 with three
            // entries puts them at 3 to 5; if it is replaced by its list, it then leaves and they
            // move to 2 to 4. CollapseContainers relies on these places when it deletes them.
            C->AddListedLinks(FLinks, Index + 1, L, true);
            if (Replaced) L->SetCollection(nullptr);
        }
    }
    TCustomBarControl::CreateControls();
}

void TBarSubMenuControl::DestroyControls() {
    // The controls go first, because collapsing deletes the listed links they belong to.
    TCustomBarControl::DestroyControls();
    CollapseContainers();
}

// First to last: each container finds its listed links where it put them.
void TBarSubMenuControl::CollapseContainers() {
    if (!FContainersExpanded) return;
    FContainersExpanded = false;
    std::vector<TContainerLink> Links;
    // Taken out of the member first, so a nested call finds nothing left to undo.
    Links.swap(FContainerLinks);
    if (!FLinks) return;
    // The records were made from last to first, so walking them backwards gives the links from
    // first to last.
    for (auto It = Links.rbegin(); It != Links.rend(); ++It) {
        auto* C = dynamic_cast<TCustomBarContainerItem*>(It->Link->Item());
        if (C) {
            C->DeleteListedLinks(FLinks, It->Replaced ? It->Index : It->Index + 1);
            C->SetListStale(true);
        }
        if (It->Replaced) {
            It->Link->SetCollection(FLinks);
            // The container returns to its old place, or to the end if the collection has become
            // shorter meanwhile.
            It->Link->SetIndex(std::min(It->Index, FLinks->Count() - 1));
        }
    }
}

void TBarSubMenuControl::RebuildLayout() {
    if (FDestroying || !HandleAllocated()) return;
    // The selection is remembered by link, because the controls may be made anew; it is restored
    // at the end.
    TBarItemLink* Sel = IsCustomizingWindow() && FSelectedControl ? FSelectedControl->ItemLink() : nullptr;
    CreateControls();
    ApplyRecentLimit();
    const int OldTop = FTopIndex;
    PlaceWindow();
    CalcItemRects();
    // A scrolled menu that shows no down arrow is scrolled back up as far as it still fills the window.
    while (IsScrolled() && !HasMoreBelow()) {
        // Steps back until a row drops out at the bottom, then takes that last step back: the
        // result is the smallest top index at which the end of the list still fits.
        --FTopIndex;
        CalcItemRects();
        if (HasMoreBelow()) {
            ++FTopIndex;
            CalcItemRects();
            break;
        }
    }
    if (FTopIndex != OldTop) CalcItemRects();
    Invalidate();
    if (Sel && Sel->Control()) SelectControl(Sel->Control());
}

void TBarSubMenuControl::HideAllWindows() {
    // A menu with a parent leaves closing the chain to the base class; a menu on its own just
    // closes itself.
    if (FParentBar) TCustomBarControl::HideAllWindows();
    else CloseMenu();
}

void TBarSubMenuControl::CloseMenu() {
    // Deactivating the opener and closing the child can lead back here, so a second call returns
    // at once.
    if (FClosing) return;
    FClosing = true;
    FDestroying = true;
    TMenuAnimation::WaitForAnimation(FHandle);
    StopScrollTimer();
    StopExpandTimer();
    CancelPendingSubItem(dynamic_cast<TBarSubItemControl*>(PendingSubItemControl()));
    // The child closes while this menu is still linked to it and to its parent.
    if (FChildMenu) FChildMenu->CloseMenu();
    if (GetCapture() == FHandle && FHandle) ReleaseCapture();
    TCustomBarControl::SetActive(false);
    // The parent may have another child menu by now, which must not be cut off.
    if (FParentBar && IsBarControlAlive(FParentBar) && FParentBar->ChildMenu() == this) FParentBar->SetChildMenu(nullptr);
    if (OpenerItem) {
        TBarSubItemControl* O = OpenerItem;
        // Cleared before the opener is deactivated, so a nested call does not meet it again.
        OpenerItem = nullptr;
        if (O->Active()) O->Deactivate(true);
    }
    if (FLinks && FLinks->BarControl() == this) FLinks->SetBarControl(nullptr);
    DestroyControls();
    if (HandleAllocated()) ShowWindow(FHandle, SW_HIDE);
    FVisible = false;
    // Moved to a local and called near the end, when the menu has let go of its links and bars, so
    // the handler finds it closed.
    auto Up = OnCloseUp;
    OnCloseUp = nullptr;
    if (OpenerButton && IsBarControlAlive(OpenerButton->Parent()) && OpenerButton->Parent()->HasControl(OpenerButton)) {
        TBarButtonControl* B = OpenerButton;
        TCustomBarControl* Bar = B->Parent();
        B->CloseUp();
        // Closed by a press on the opener: the release of a press on its arrow must not open the menu
        // again; a press on the button itself goes on as a press on the button.
        TPoint P;
        GetCursorPos(&P);
        P = Bar->ScreenToClient(P);
        const TRect R = B->ItemRect();
        if (IsPrimaryButtonDown() && PtInRect(&R, P)) {
            Bar->IgnoreMouseButton = B->IsMouseOverArrow();
            if (!Bar->IsMenuLike()) Bar->HideAllWindows();
        }
    }
    OpenerButton = nullptr;
    TCustomBarControl* Parent = FParentBar;
    FParentBar = nullptr;
    FLinks = nullptr;
    FManager = nullptr;
    // Freed later and not here, since callers further up the stack may still be running in a
    // method of this object.
    ReleaseBarWindowLater(this);
    if (Up) Up();
    // Closing by a key other than Escape or the arrows closes the chain above too.
    if (Parent && IsBarControlAlive(Parent) && !KeyDown_(VK_ESCAPE) && !KeyDown_(VK_LEFT) && !KeyDown_(VK_RIGHT) &&
        Parent->IsMenuLike() && !Parent->Selected())
        Parent->HideAllWindows();
}

void TBarSubMenuControl::DrawItem(TBarItemControl* Control) { TCustomBarControl::DrawItem(Control); }

// ---- Input ----

bool TBarSubMenuControl::HandleKey(Word Key) {
    TMenuAnimation::WaitForAnimation(FHandle);
    const bool Ctrl = KeyDown_(VK_CONTROL), Shift = KeyDown_(VK_SHIFT), Alt = KeyDown_(VK_MENU);
    if (FActive && HasMark()) {
        if (Key == VK_DOWN && Ctrl && !Shift && !Alt) {
            Expand();
            return true;
        }
        // Moving on from the last recently used item shows the rest first.
        if ((Key == VK_DOWN || Key == VK_TAB) && !Ctrl && !Shift && !Alt && FSelectedControl &&
            FLinks->GetShownLinkCount() > 0 &&
            FSelectedControl->ItemLink() == FLinks->GetShownLink(FLinks->GetShownLinkCount() - 1)) {
            Expand();
            // Nothing is hidden after Expand, so this second pass goes to the base class, which
            // moves on from the same item.
            return HandleKey(Key);
        }
    }
    if (TCustomBarControl::HandleKey(Key)) return true;
    if (!FActive) return false;
    TBarItemControl* C = FSelectedControl;
    switch (Key) {
    case VK_RETURN:
        if (C) C->ControlClick(false);
        return true;
    case VK_ESCAPE:
        if (FParentBar && IsBarControlAlive(FParentBar) && FParentBar->Selected()) {
            // Held in a local, because deactivating the opener closes this menu and clears
            // FParentBar.
            TCustomBarControl* P = FParentBar;
            P->Selected()->Deactivate(true);
            if (auto* T = dynamic_cast<TBarControl*>(P)) T->KeyboardMode = true;
        } else {
            CloseMenu();
        }
        return true;
    case VK_LEFT:
        if (!FParentBar || !IsBarControlAlive(FParentBar)) return true;
        // Below another menu, Left closes this level. Below a toolbar, the toolbar handles the
        // key.
        if (FParentBar->IsMenuLike()) {
            if (FParentBar->Selected()) FParentBar->Selected()->Deactivate(true);
        } else {
            FParentBar->HandleKey(VK_LEFT);
        }
        return true;
    case VK_RIGHT:
        // Right goes to the root bar, past the menus in between.
        if (FParentBar && IsBarControlAlive(FParentBar)) FParentBar->RootBar()->HandleKey(VK_RIGHT);
        return true;
    default: return false;
    }
}

void TBarSubMenuControl::WMMouseMove(TMessage& M) {
    if (FDestroying) return;
    const TPoint P = LParamPoint(M.LParam);
    TPoint Screen = P;
    ::ClientToScreen(FHandle, &Screen);
    // Back in this menu from elsewhere in the parent: the parent selects the opening item again.
    if (OpenerItem && FParentBar && IsBarControlAlive(FParentBar) && FParentBar->Selected() != OpenerItem &&
        FParentBar->HasControl(OpenerItem) && !IgnoreMouse()) {
        // A sub-menu still waiting to open must not replace this one, now that the mouse has
        // arrived here.
        if (auto* Pending = PendingSubItemControl()) CancelPendingSubItem(Pending);
        FParentBar->SetSelectedControl(OpenerItem);
        if (!IsBarControlAlive(this) || FDestroying) return;
    }
    if (IsDetachable()) SetDetachHot(IsOverDetachBar(Screen));
    // While the cursor is on the detach bar, the items do not see the mouse.
    if (FDetachHot) return;
    if (HasMark() && !IgnoreMouse()) {
        const bool Over = IsOverExpandButton(P);
        if (Over && FMarkState == 0) SetMarkState(1);
        else if (!Over && FMarkState == 1) SetMarkState(0);
        if (!IsBarControlAlive(this) || FDestroying) return;
    }
    const bool Up = IsOverUpArrow(P), Down = IsOverDownArrow(P);
    if (Up || Down) {
        TPoint Cur;
        GetCursorPos(&Cur);
        // A message without real movement leaves the running scroll timer alone.
        if (Cur == FLastCursorPos && FScrollTimer) return;
        FLastCursorPos = Cur;
        // Drops the selection, and with it an open sub-menu, before the rows start to move.
        if (FSelectedControl) SelectAndOpen(nullptr);
        FScrollDir = Up ? -1 : 1;
        if (!FScrollTimer) FScrollTimer = SetTimer(FHandle, ScrollTimerId, ScrollInterval, nullptr);
        return;
    }
    if (FScrollTimer) StopScrollTimer();
    TCustomBarControl::WMMouseMove(M);
}

void TBarSubMenuControl::WMLButtonDown(TMessage& M) {
    // While an arrow is scrolling the menu, presses are ignored.
    if (FScrollTimer) return;
    if (FDetachHot) {
        DragDetach();
        return;
    }
    const TPoint P = LParamPoint(M.LParam);
    if (HasMark() && IsOverExpandButton(P)) {
        // A press on a lit button expands the menu; on a plain one it clears the selection and
        // lights the button first.
        if (FMarkState >= 1) {
            SetMarkState(2);
        } else {
            SelectControl(nullptr);
            SetMarkState(1);
        }
        return;
    }
    TCustomBarControl::WMLButtonDown(M);
}

void TBarSubMenuControl::WMMouseLeave(TMessage& M) {
    if (FDetachHot) SetDetachHot(false);
    TCustomBarControl::WMMouseLeave(M);
}

void TBarSubMenuControl::MouseLeft() {
    if (FScrollTimer) StopScrollTimer();
    TCustomBarControl::MouseLeft();
}

// ---- Painting ----

void TBarSubMenuControl::DrawArrow(HDC Dc, const TRect& Slot, bool Up) {
    FillRect(Dc, &Slot, IsFlat() ? GetSysColorBrush(COLOR_WINDOW) : GetSysColorBrush(COLOR_BTNFACE));
    // An item height of 21 gives a triangle 5 rows high and 10 wide, with rows of 2, 4, 6, 8 and
    // 10 pixels. Below an item height of 9 nothing is left to draw.
    const int H = ItemHeight / 3 - 2, W = 2 * (ItemHeight / 3) - 4;
    if (H <= 0 || W <= 0) return;
    const int X = (Slot.Left + Slot.Right - W) / 2, Y = (Slot.Top + Slot.Bottom - H) / 2;
    HBRUSH B = GetSysColorBrush(COLOR_BTNTEXT);
    for (int I = 0; I < H; ++I) {
        // Row I of the triangle, from its point.
        const int Row = Up ? Y + I : Y + H - 1 - I;
        const int Half = std::min(W / 2, I + 1);
        TRect Line(X + W / 2 - Half, Row, X + W / 2 + Half, Row + 1);
        FillRect(Dc, &Line, B);
    }
}

void TBarSubMenuControl::DrawExpandButton(HDC Dc) {
    const TRect CR = ClientRect();
    const int Side = BarSize();
    // Clears the row that CalcItemRects kept free for the button.
    TRect Band(Side + (IsFlat() ? 1 : 2), CR.Bottom - (IsFlat() ? 1 : 2) - ItemHeight, CR.Right - (IsFlat() ? 1 : 2),
               CR.Bottom - (IsFlat() ? 1 : 2));
    FillRect(Dc, &Band, IsFlat() ? GetSysColorBrush(COLOR_WINDOW) : GetSysColorBrush(COLOR_BTNFACE));
    TRect R = GetExpandButtonRect();
    if (FMarkState >= 1) {
        DrawEdge(Dc, &R, BDR_RAISEDINNER, BF_RECT);
        TRect In = R;
        InflateRect(&In, -1, -1);
        FillRect(Dc, &In, RecentBrush());
    }
    // Two downward V shapes.
    const int S = std::max(ChevronSize(), 2);
    const int CX = (R.Left + R.Right) / 2, Top = (R.Top + R.Bottom) / 2 - S;
    HBRUSH B = GetSysColorBrush(COLOR_BTNTEXT);
    for (int V = 0; V < 2; ++V)
        for (int I = 0; I < S; ++I) {
            const int Y = Top + V * S + I;
            // The two arms close in by one pixel per row. With S = 3 they start at CX - 3 and CX +
            // 1 and coincide at CX - 1 in the last row.
            TRect L(CX - S + I, Y, CX - S + I + 2, Y + 1), Rr(CX + S - I - 2, Y, CX + S - I, Y + 1);
            FillRect(Dc, &L, B);
            FillRect(Dc, &Rr, B);
        }
}

void TBarSubMenuControl::Paint() {
    if (FDestroying || !FLinks) return;
    HDC Dc = Canvas()->Handle();
    const HGDIOBJ OldFont = SelectObject(Dc, ItemFontHandle());
    // Laid out anew on each paint, so the rectangles fit the current size and links.
    CalcItemRects();
    const TRect CR = ClientRect();
    const bool Flat = IsFlat();
    if (Flat) {
        FillRect(Dc, &CR, GetSysColorBrush(COLOR_WINDOW));
    } else {
        TRect R = CR;
        FillRect(Dc, &R, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(Dc, &R, BDR_RAISEDINNER, BF_RECT);
    }
    const int Column = BarSize() + (Flat ? 1 : 2), ColumnRight = CR.Right - (Flat ? 1 : 2);
    if (IsScrolled() && !IsRectEmpty(&FUpSlot)) DrawArrow(Dc, FUpSlot, true);
    if (HasMoreBelow() && !IsRectEmpty(&FDownSlot)) DrawArrow(Dc, FDownSlot, false);
    if (HasMark()) DrawExpandButton(Dc);
    TBarItemLink* LastDrawn = nullptr;
    for (int I = FTopIndex; I < FLinks->GetShownLinkCount(); ++I) {
        TBarItemLink* L = FLinks->GetShownLink(I);
        TBarItemControl* C = L->Control();
        if (!C) continue;
        // Cleared even for items that are not drawn, so no old separator rectangle stays behind.
        C->SeparatorRect = TRect();
        // Empty for items that did not fit and for those whose slot an arrow has taken.
        if (IsRectEmpty(&L->ItemRect)) continue;
        const bool NotRecent = IsNotRecent(L);
        const bool Boundary = std::find(FBoundary.begin(), FBoundary.end(), L) != FBoundary.end();
        const bool Separator = L->BeginGroup() && I > FTopIndex && !(IsScrolled() && I == FTopIndex + 1);
        const int S = Separator ? SeparatorSize() : 0;
        // The gap above the item, where CalcItemRects left room for the separator; it has no
        // height when there is none.
        TRect Sep(L->ItemRect.Left, L->ItemRect.Top - S, L->ItemRect.Right, L->ItemRect.Top);
        if (NotRecent) {
            // The lighter band covers the whole column with its margins, and the separator above.
            TRect Band(Column - (Flat ? 1 : 2) + 1, Sep.Top - (Boundary && !Flat ? 1 : 0), ColumnRight + (Flat ? 0 : 1),
                       L->ItemRect.Bottom);
            // Below the last item the lighter band runs on to the bottom edge, unless the expand
            // button stands there.
            if (L == FLinks->GetShownLink(FLinks->GetShownLinkCount() - 1) && !HasMark()) Band.Bottom = CR.Bottom - 1;
            FillRect(Dc, &Band, RecentBrush());
        }
        if (Boundary && !Flat) {
            // Uses the extra pixel that CalcItemRects adds above a boundary item in a non-flat
            // menu.
            TRect Line(Column, Sep.Top - 1, ColumnRight, Sep.Top);
            FillRect(Dc, &Line, GetSysColorBrush(NotRecent ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
        }
        if (Separator) {
            C->SeparatorRect = Sep;
            HBRUSH ItemBg = NotRecent ? RecentBrush() : (Flat ? GetSysColorBrush(COLOR_WINDOW) : GetSysColorBrush(COLOR_BTNFACE));
            if (Flat) {
                const int Band = C->GetMenuBandWidth();
                TRect Rest(Sep.Left + Band, Sep.Top, Sep.Right, Sep.Bottom);
                FillRect(Dc, &Rest, ItemBg);
                TRect B(Sep.Left, Sep.Top, Sep.Left + Band, Sep.Bottom);
                FillRect(Dc, &B, FManager->FlatBackgroundBrush());
                // The line starts to the right of the glyph column; with a separator height of 5
                // it lies in the third row.
                TRect Line(Sep.Left + Band + FManager->MenuSeparatorIndent(), Sep.Top + S / 2, Sep.Right, Sep.Top + S / 2 + 1);
                FillRect(Dc, &Line, GetSysColorBrush(COLOR_BTNSHADOW));
            } else {
                const int Indent = FManager->Style() == bmsStandard ? 2 : 12;
                TRect E(Sep.Left + Indent, Sep.Top + 4, Sep.Right - Indent, Sep.Top + 6);
                DrawEdge(Dc, &E, EDGE_ETCHED, BF_TOP);
            }
        }
        // Read by BackgroundBrush while the item paints, and lowered straight after it so that it
        // does not reach the next item.
        FPaintingNotRecent = NotRecent;
        PaintControl(Dc, C, L->ItemRect, ptMenu);
        FPaintingNotRecent = false;
        LastDrawn = L;
    }
    (void)LastDrawn;
    if (const int Side = BarSize(); Side > 0)
        PaintSideBar(TRect(CR.Left + (Flat ? 1 : 2), CR.Top + (Flat ? 1 : 2), CR.Left + (Flat ? 1 : 2) + Side,
                           CR.Bottom - (Flat ? 1 : 2)));
    // The canvas's own font goes back in, so the menu font is not left selected in its DC.
    SelectObject(Dc, OldFont);
}

// The owner paints its side bar; while the form is designed the bar only marks its place (hatched in
// the shadow colour on the menu's background, framed), as the owner's painting is not run there.
void TBarSubMenuControl::PaintSideBar(TRect R) {
    if (!FLinks) return;
    if (FManager && FManager->Designing()) {
        HDC Dc = Canvas()->Handle();
        DrawDesignPlaceholder(Dc, R, BackgroundBrush());
        return;
    }
    if (auto* P = dynamic_cast<TBarPopupMenu*>(FLinks->OwnerObject())) P->DoPaintBar(Canvas(), R);
    else if (auto* Sub = dynamic_cast<TCustomBarSubItem*>(FLinks->OwnerObject())) Sub->DoPaintBar(Canvas(), R);
}
