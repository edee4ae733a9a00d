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

#include "platform/forms/Forms.h"
#include "platform/graphics/Gdi.h"

#include <algorithm>
#include <climits>

IMPLEMENT_CLASS(TBarSubMenuControl, TCustomBarControl)

namespace {
TPoint LParamPoint(LPARAM L) { return TPoint(GET_X_LPARAM(L), GET_Y_LPARAM(L)); }
bool KeyDown_(int Vk) { return (GetKeyState(Vk) & 0x8000) != 0; }
}  // namespace

BEGIN_MESSAGE_MAP(TBarSubMenuControl, TCustomBarControl)
    MESSAGE_HANDLER(WM_NCCALCSIZE, WMNCCalcSize)
    MESSAGE_HANDLER(WM_NCPAINT, WMNCPaint)
    MESSAGE_HANDLER(WM_SIZE, WMSize)
END_MESSAGE_MAP

TBarSubMenuControl::TBarSubMenuControl(TBarManager* Manager, TBarItemLinks* Links) : TCustomBarControl(Manager, Links) {
    FLinks->SetBarControl(this);
}

TBarSubMenuControl::~TBarSubMenuControl() { FDestroying = true; }

int TBarSubMenuControl::SeparatorSize() const { return IsFlat() ? 5 : 10; }
int TBarSubMenuControl::GlyphBoxSize() const { return IsFlat() ? 20 : 19; }
int TBarSubMenuControl::MenuBorderOffset() const { return IsFlat() ? 2 : 3; }

HBRUSH TBarSubMenuControl::BackgroundBrush() const {
    return IsFlat() ? GetSysColorBrush(COLOR_WINDOW) : GetSysColorBrush(COLOR_BTNFACE);
}

HFONT TBarSubMenuControl::ItemFontHandle() const {
    if (FParentBar) return FParentBar->ItemFontHandle();
    if (FLinks)
        if (auto* P = dynamic_cast<TBarPopupMenu*>(FLinks->OwnerObject()); P && P->UseOwnFont() && P->FontHandle())
            return P->FontHandle();
    return TCustomBarControl::ItemFontHandle();
}

void TBarSubMenuControl::CalcMetrics() {
    TCustomBarControl::CalcMetrics();
    if (IsFlat()) ++ItemHeight;
}

HWND TBarSubMenuControl::WindowHandle() const { return FHandle; }
IBarWindow* TBarSubMenuControl::ParentBar() const { return dynamic_cast<IBarWindow*>(FParentBar); }
TBarItemControl* TBarSubMenuControl::OpenerControl() const {
    if (OpenerItem) return OpenerItem;
    return OpenerButton;
}

void TBarSubMenuControl::SetOpenerControl(TBarItemControl* Control) {
    OpenerButton = dynamic_cast<TBarButtonControl*>(Control);
    if (Control && Control->Parent()) FParentBar = Control->Parent();
}

void TBarSubMenuControl::PostRecalc() {
    if (HandleAllocated()) PostMessage(FHandle, WM_USER + 1, 0, 0);
}

void TBarSubMenuControl::SetPosition(int X, int Y) {
    FOriginLeft = X, FOriginTop = Y;
    SetBounds(X, Y, Width(), Height());
}

void TBarSubMenuControl::SetDropSize(int W, int H) {
    AvoidWidth = W;
    AvoidHeight = H;
}

void TBarSubMenuControl::CreateParams(TCreateParams& P) {
    TCustomBarControl::CreateParams(P);
    P.Style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    P.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    P.WndParent = nullptr;
}

void TBarSubMenuControl::WMNCCalcSize(TMessage& M) {
    INHERITED_MESSAGE(M);
    if (!M.WParam) return;
    auto* P = reinterpret_cast<NCCALCSIZE_PARAMS*>(M.LParam);
    if (HasShadow()) P->rgrc[0].Right -= 2, P->rgrc[0].Bottom -= 2;
    InflateRect(&P->rgrc[0], -1, -1);
}

// Flat menus cast a two-pixel shadow at the right and the bottom; the window's corners beside the
// shadow are cut from its region so that what lies under them shows.
void TBarSubMenuControl::WMSize(TMessage& M) {
    INHERITED_MESSAGE(M);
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

void TBarSubMenuControl::WMNCPaint(TMessage&) {
    if (!HandleAllocated()) return;
    HDC Dc = GetWindowDC(FHandle);
    TRect WR;
    GetWindowRect(FHandle, &WR);
    OffsetRect(&WR, -WR.Left, -WR.Top);
    if (HasShadow()) {
        const TRect Right(WR.Right - 2, WR.Top + 2, WR.Right, WR.Bottom), Bottom(WR.Left + 2, WR.Bottom - 2, WR.Right, WR.Bottom);
        FillRect(Dc, &Right, FManager->ShadowBrush());
        FillRect(Dc, &Bottom, FManager->ShadowBrush());
        WR.Right -= 2, WR.Bottom -= 2;
    }
    if (IsFlat()) {
        FrameRect(Dc, &WR, GetSysColorBrush(COLOR_BTNTEXT));
    } else {
        TRect L(WR.Left, WR.Top, WR.Left + 1, WR.Bottom), T(WR.Left, WR.Top, WR.Right, WR.Top + 1);
        FillRect(Dc, &L, GetSysColorBrush(COLOR_BTNFACE));
        FillRect(Dc, &T, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(Dc, &WR, BDR_RAISEDOUTER, BF_RIGHT | BF_BOTTOM);
    }
    ReleaseDC(FHandle, Dc);
}

void TBarSubMenuControl::CalcItemRects(TPoint* Size) {
    if (!FLinks) return;
    FLinks->ClearItemRects();
    const bool Flat = IsFlat();
    const TRect CR = ClientRect();
    const int Left = Flat ? 1 : 2;
    const int Right = Size ? 0 : CR.Width() - (Flat ? 1 : 2);
    int Top = Flat ? 1 : 2;
    const int Limit = Size ? INT_MAX : CR.Height() - 1 - (Flat ? 0 : 1);
    int MaxW = 0;
    for (int I = 0; I < FLinks->GetShownLinkCount(); ++I) {
        TBarItemLink* L = FLinks->GetShownLink(I);
        if (!L->Control()) L->CreateControl();
        TBarItemControl* C = L->Control();
        if (!C) continue;
        if (L->BeginGroup() && I > 0) Top += SeparatorSize();
        const int H = C->GetHeight();
        if (Top + H > Limit) break;
        L->ItemRect = TRect(Left, Top, Size ? Left + C->GetWidth() : Right, Top + H);
        MaxW = std::max(MaxW, C->GetWidth());
        Top += H;
    }
    if (Size) {
        Size->X = FLinks->GetShownLinkCount() ? MaxW + 6 : 100;
        Size->Y = Top + (Top <= 2 ? ItemHeight : 0) + (Flat ? 5 : 4);
    }
}

// Fits the menu on the monitor of its requested corner: flips to the other side of the opening item
// when there is more room there, else moves or shortens it.
void TBarSubMenuControl::PlaceWindow() {
    TPoint Sz;
    CalcItemRects(&Sz);
    const int Shadow = HasShadow() ? 2 : 0;
    int W = Sz.X + Shadow, H = Sz.Y + Shadow;
    int L = FOriginLeft, T = FOriginTop;
    const TRect WA = GetWorkArea(TPoint(L, T));
    FlippedH = FlippedV = false;
    if (L + W > WA.Right) {
        if (!AvoidWidth) L = WA.Right - W;
        else if (L - AvoidWidth - WA.Left > WA.Right - L) {
            L = L - AvoidWidth - W;
            FlippedH = true;
        }
    }
    L = std::max(std::min(L, WA.Right - W), int(WA.Left));
    if (T + H > WA.Bottom) {
        if (!AvoidHeight) {
            if (!AvoidWidth && T - H >= WA.Top) {
                T -= H;
                FlippedV = true;
            } else {
                T = WA.Bottom - H;
            }
        } else if (T - AvoidHeight - WA.Top > WA.Bottom - T) {
            T = T - AvoidHeight - H;
            FlippedV = true;
        } else {
            H = WA.Bottom - T;
        }
    }
    if (T < WA.Top) {
        if (FlippedV && AvoidHeight) H -= WA.Top - T;
        T = WA.Top;
        H = std::min(H, int(WA.Bottom - T));
    }
    SetBounds(L, T, W, H);
}

void TBarSubMenuControl::ShowMenu() {
    if (OnPopup) OnPopup();
    if (FDestroying) return;
    if (auto* P = dynamic_cast<TBarPopupMenu*>(FLinks->OwnerObject()); P && !OpenerButton && !FParentBar) {
        (void)P;
    }
    CalcMetrics();
    CreateControls();
    // Sized before its window exists, so that the display never sees an empty window.
    PlaceWindow();
    HandleNeeded();
    SetActive(true);
    CalcItemRects();
    PlayMenuSound(msMenuPopup);
    SetWindowPos(FHandle, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    FVisible = true;
    if (!FByMouse) SelectLink(FLinks->FirstSelectableLink());
    Invalidate();
    if (FManager && FManager->MenuAnimations() != maNone && !FManager->IsCustomizing()) {
        // The finished menu is painted once at full size; the animation shows that picture growing.
        UpdateWindow(FHandle);
        const HWND H = FHandle;
        TMenuAnimation::Start(H, FManager->MenuAnimations(), FlippedH, FlippedV, [H](HDC Dc) {
            TRect CR;
            ::GetClientRect(H, &CR);
            HDC Src = GetDC(H);
            BitBlt(Dc, 0, 0, CR.Width(), CR.Height(), Src, 0, 0, SRCCOPY);
            ReleaseDC(H, Src);
        });
    }
}

void TBarSubMenuControl::SelectLink(TBarItemLink* Link) {
    if (!Link) return;
    if (!Link->Control()) Link->CreateControl();
    SelectControl(Link->Control());
}

void TBarSubMenuControl::RebuildLayout() {
    if (FDestroying || !HandleAllocated()) return;
    CreateControls();
    PlaceWindow();
    CalcItemRects();
    Invalidate();
}

void TBarSubMenuControl::HideAllWindows() {
    if (FParentBar) TCustomBarControl::HideAllWindows();
    else CloseMenu();
}

void TBarSubMenuControl::CloseMenu() {
    if (FClosing) return;
    FClosing = true;
    FDestroying = true;
    TMenuAnimation::WaitForAnimation(FHandle);
    CancelPendingSubItem(dynamic_cast<TBarSubItemControl*>(PendingSubItemControl()));
    if (FChildMenu) FChildMenu->CloseMenu();
    if (GetCapture() == FHandle && FHandle) ReleaseCapture();
    TCustomBarControl::SetActive(false);
    if (FParentBar && IsBarControlAlive(FParentBar) && FParentBar->ChildMenu() == this) FParentBar->SetChildMenu(nullptr);
    if (OpenerItem) {
        TBarSubItemControl* O = OpenerItem;
        OpenerItem = nullptr;
        if (O->Active()) O->Deactivate(true);
    }
    if (FLinks && FLinks->BarControl() == this) FLinks->SetBarControl(nullptr);
    DestroyControls();
    if (HandleAllocated()) ShowWindow(FHandle, SW_HIDE);
    FVisible = false;
    auto Up = OnCloseUp;
    OnCloseUp = nullptr;
    if (OpenerButton && IsBarControlAlive(OpenerButton->Parent()) && OpenerButton->Parent()->HasControl(OpenerButton))
        OpenerButton->CloseUp();
    OpenerButton = nullptr;
    TCustomBarControl* Parent = FParentBar;
    FParentBar = nullptr;
    FLinks = nullptr;
    FManager = nullptr;
    ReleaseBarWindowLater(this);
    if (Up) Up();
    // Closing by a key other than Escape or the arrows closes the chain above too.
    if (Parent && IsBarControlAlive(Parent) && !KeyDown_(VK_ESCAPE) && !KeyDown_(VK_LEFT) && !KeyDown_(VK_RIGHT) &&
        Parent->IsMenuLike() && !Parent->Selected())
        Parent->HideAllWindows();
}

void TBarSubMenuControl::DrawItem(TBarItemControl* Control) { TCustomBarControl::DrawItem(Control); }

bool TBarSubMenuControl::HandleKey(Word Key) {
    TMenuAnimation::WaitForAnimation(FHandle);
    if (TCustomBarControl::HandleKey(Key)) return true;
    if (!FActive) return false;
    TBarItemControl* C = FSelectedControl;
    switch (Key) {
    case VK_RETURN:
        if (C) C->ControlClick(false);
        return true;
    case VK_ESCAPE:
        if (FParentBar && IsBarControlAlive(FParentBar) && FParentBar->Selected()) {
            TCustomBarControl* P = FParentBar;
            P->Selected()->Deactivate(true);
            if (auto* T = dynamic_cast<TBarControl*>(P)) T->KeyboardMode = true;
        } else {
            CloseMenu();
        }
        return true;
    case VK_LEFT:
        if (!FParentBar || !IsBarControlAlive(FParentBar)) return true;
        if (FParentBar->IsMenuLike()) {
            if (FParentBar->Selected()) FParentBar->Selected()->Deactivate(true);
        } else {
            FParentBar->HandleKey(VK_LEFT);
        }
        return true;
    case VK_RIGHT:
        if (FParentBar && IsBarControlAlive(FParentBar)) FParentBar->RootBar()->HandleKey(VK_RIGHT);
        return true;
    default: return false;
    }
}

void TBarSubMenuControl::Paint() {
    if (FDestroying || !FLinks) return;
    HDC Dc = Canvas()->Handle();
    const HGDIOBJ OldFont = SelectObject(Dc, ItemFontHandle());
    CalcItemRects();
    const TRect CR = ClientRect();
    if (IsFlat()) {
        FillRect(Dc, &CR, GetSysColorBrush(COLOR_WINDOW));
    } else {
        TRect R = CR;
        FillRect(Dc, &R, BackgroundBrush());
        DrawEdge(Dc, &R, BDR_RAISEDINNER, BF_RECT);
    }
    const bool Flat = IsFlat();
    for (int I = 0; I < FLinks->GetShownLinkCount(); ++I) {
        TBarItemLink* L = FLinks->GetShownLink(I);
        TBarItemControl* C = L->Control();
        if (!C) continue;
        C->SeparatorRect = TRect();
        if (IsRectEmpty(&L->ItemRect)) continue;
        if (L->BeginGroup() && I > 0) {
            const int S = SeparatorSize();
            TRect Sep(L->ItemRect.Left, L->ItemRect.Top - S, L->ItemRect.Right, L->ItemRect.Top);
            C->SeparatorRect = Sep;
            if (Flat) {
                const int Band = C->GetMenuBandWidth();
                TRect B(Sep.Left, Sep.Top, Sep.Left + Band, Sep.Bottom);
                FillRect(Dc, &B, FManager->FlatBackgroundBrush());
                TRect Line(Sep.Left + Band + 8, Sep.Top + S / 2, Sep.Right, Sep.Top + S / 2 + 1);
                FillRect(Dc, &Line, GetSysColorBrush(COLOR_BTNSHADOW));
            } else {
                const int Indent = FManager->Style() == bmsStandard ? 2 : 12;
                TRect E(Sep.Left + Indent, Sep.Top + 4, Sep.Right - Indent, Sep.Top + 6);
                DrawEdge(Dc, &E, EDGE_ETCHED, BF_TOP);
            }
        }
        PaintControl(Dc, C, L->ItemRect, ptMenu);
    }
    SelectObject(Dc, OldFont);
}
