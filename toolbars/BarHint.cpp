/*
 * Shows one hint window for the whole process after a delay and takes it away again. UpdateBarHint
 * stores the text, stops the running timer and then shows at once, starts the show timer or hides;
 * ShowBarHintNow works out text and place, creates the window on first use and starts the hide
 * timer. The timer callbacks capture nothing, so the request travels in the file's globals.
 * Showing and hiding share one timer, so a new request replaces the one before it.
 */
#include "BarHint.h"

#include "BarItemControl.h"
#include "BarItems.h"
#include "BarManager.h"
#include "BarRegistry.h"
#include "BarWindows.h"

#include "platform/controls/ActnList.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Gdi.h"

IMPLEMENT_CLASS(TBarHintWindow, TCustomControl)

namespace {
TBarHintWindow* GWindow = nullptr;
String GText;
TBarManager* GManager = nullptr;
UINT_PTR GTimer = 0, GPauseTimer = 0;
bool GRecentlyHidden = false;

// A timer may fire after its manager was freed, so the pointer is only compared with the
// registered ones until a match is found.
bool ManagerAlive(TBarManager* M) {
    TBarManagerList* L = BarManagerList();
    if (!M || !L) return false;
    for (int I = 0; I < L->Count(); ++I)
        if (L->Items(I) == M) return !M->IsDestroying();
    return false;
}

void KillTimer_(UINT_PTR& Id) {
    if (Id) KillTimer(nullptr, Id);
    Id = 0;
}

bool SelectionWantsHint(TBarManager* M) {
    TBarItemControl* C = M->SelectedControl();
    return C && C->Parent() && !C->Parent()->IsBarActive();
}
}  // namespace

TBarHintWindow::TBarHintWindow(TComponent* Owner) : TCustomControl(Owner) {
    FVisible = false;
    SetColor(clInfoBk);
    Canvas()->Brush()->SetStyle(bsClear);
}

void TBarHintWindow::CreateParams(TCreateParams& P) {
    inherited::CreateParams(P);
    // A disabled window gets no mouse input, so the hint cannot take clicks meant for what lies
    // under it.
    P.Style = WS_POPUP | WS_DISABLED;
    P.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    P.WindowClass.style |= CS_SAVEBITS;
    P.WndParent = nullptr;
}

void TBarHintWindow::ActivateHint(TPoint P, const String& Text, TBarManager* Manager) {
    SetText(Text);
    if (Manager && !Manager->UseSystemFont()) Font()->Assign(Manager->Font());
    else {
        NONCLIENTMETRICS NCM{};
        NCM.cbSize = sizeof(NCM);
        if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(NCM), &NCM, 0)) {
            Font()->SetName(QString::fromUtf16(NCM.lfStatusFont.lfFaceName));
            Font()->SetHeight(NCM.lfStatusFont.lfHeight);
        } else {
            Font()->SetSize(8);
        }
    }
    Font()->SetColor(clInfoText);
    const TRect WA = GetWorkArea(P);
    HDC Dc = GetDC(nullptr);
    HGDIOBJ Old = SelectObject(Dc, Font()->Handle());
    TRect R(0, 0, WA.Width(), 0);
    DrawText(Dc, Text, &R, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(Dc, Old);
    ReleaseDC(nullptr, Dc);
    // Paint insets the text by 3 pixels at the left and top; a 100 x 13 text gives a 106 x 19
    // window.
    const int W = R.Width() + 6, H = R.Height() + 6;
    int L = P.X, T = P.Y;
    if (L + W > WA.Right) L = WA.Right - W;
    // ShowBarHintNow passes a point 20 pixels below the cursor, so the hint's top moves to 30
    // pixels above it.
    if (T + H > WA.Bottom) T = P.Y - 50;
    // Left and top are clamped last: a hint too wide for the work area keeps its beginning
    // visible.
    L = std::max(L, int(WA.Left));
    T = std::max(T, int(WA.Top));
    SetBounds(L, T, W, H);
    HandleNeeded();
    Invalidate();
    SetWindowPos(Handle(), HWND_TOPMOST, L, T, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE);
    FVisible = true;
}

void TBarHintWindow::Paint() {
    HDC Dc = Canvas()->Handle();
    TRect R = ClientRect();
    FillRect(Dc, &R, GetSysColorBrush(COLOR_INFOBK));
    DrawEdge(Dc, &R, BDR_RAISEDOUTER, BF_RECT);
    InflateRect(&R, -1, -1);
    R.Left += 2, R.Top += 2;
    HGDIOBJ Old = SelectObject(Dc, Font()->Handle());
    SetBkMode(Dc, TRANSPARENT);
    SetTextColor(Dc, GetSysColor(COLOR_INFOTEXT));
    DrawText(Dc, Caption(), &R, DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX);
    SelectObject(Dc, Old);
}

TBarHintWindow* BarHintWindow() { return GWindow; }
bool BarHintVisible() { return GWindow && GWindow->HandleAllocated() && IsWindowVisible(GWindow->Handle()); }

void UpdateBarHint(TBarManager* M, bool Show, const String& Text) {
    if (!M || M->IsCustomizing() || !M->ShowHint()) return;
    GText = Text;
    const bool Want = Show && (SelectionWantsHint(M) || !GText.isEmpty());
    KillTimer_(GTimer);
    if (Want) {
        if (BarHintVisible() || GRecentlyHidden) {
            ShowBarHintNow(M);
        } else {
            GManager = M;
            GTimer = SetTimer(nullptr, 0, BarHintShowDelay, [](HWND, UINT, UINT_PTR, DWORD) {
                // SetTimer repeats until it is killed; killing it first makes this a single shot.
                KillTimer_(GTimer);
                if (ManagerAlive(GManager)) ShowBarHintNow(GManager);
            });
        }
    } else if (BarHintVisible()) {
        ShowWindow(GWindow->Handle(), SW_HIDE);
        GWindow->SetVisible(false);
        // Show with nothing to display means the mouse has moved on, which starts the pause; a
        // plain hide does not.
        if (Show) {
            KillTimer_(GPauseTimer);
            GRecentlyHidden = true;
            GPauseTimer = SetTimer(nullptr, 0, BarHintPause, [](HWND, UINT, UINT_PTR, DWORD) {
                KillTimer_(GPauseTimer);
                GRecentlyHidden = false;
            });
        }
    }
}

void ShowBarHintNow(TBarManager* M) {
    if (!(SelectionWantsHint(M) || !GText.isEmpty())) return;
    TPoint P;
    GetCursorPos(&P);
    TBarItemControl* C = M->SelectedControl();
    String Text = GText;
    if (GText.isEmpty()) {
        TCustomBarControl* W = C->Parent();
        TPoint CP = P;
        ::ScreenToClient(W->Handle(), &CP);
        // The cursor may have left the selected control during the delay.
        if (W->ControlAtPos(CP) != C) return;
        Text = GetShortHint(C->GetHint());
    }
    P.Y += 20;
    // With a text given, C may be null; the test of GText comes first and keeps it from being
    // used.
    if (Text.isEmpty() || !(!GText.isEmpty() || C->GetEnabled() || M->ShowHintForDisabledItems())) {
        UpdateBarHint(M, false);
        return;
    }
    if (GText.isEmpty() && (M->ShowShortCutInHint()))
        if (const String S = ShortCutToText(C->GetShortCut()); !S.isEmpty()) Text += QStringLiteral(" (") + S + QStringLiteral(")");
    if (!GWindow) GWindow = new TBarHintWindow(nullptr);
    GWindow->ActivateHint(P, Text, M);
    GManager = M;
    KillTimer_(GTimer);
    GTimer = SetTimer(nullptr, 0, BarHintHideDelay, [](HWND, UINT, UINT_PTR, DWORD) {
        KillTimer_(GTimer);
        if (ManagerAlive(GManager)) UpdateBarHint(GManager, false);
    });
}

void FreeBarHint() {
    // The timers stop before the window and the manager pointer go, as their callbacks use both.
    KillTimer_(GTimer);
    KillTimer_(GPauseTimer);
    GRecentlyHidden = false;
    GManager = nullptr;
    GText.clear();
    delete GWindow;
    GWindow = nullptr;
}
