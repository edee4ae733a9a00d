// Painting: each window's backing image, invalid regions, WM_PAINT, device contexts over the image at any
// time, scrolling the contents, and the default non-client frame with its scroll bars.
#include "platform/windows/WindowObjects.h"

#include <QPainter>

#include <algorithm>

namespace {
// Gives each window a backing image and device contexts that draw straight into its pixels.
// Invalid areas gather in the window until a WM_PAINT is sent; BeginPaint then takes the area over
// as the visible region of its context, and EndPaint releases that context. A locked window still
// goes through the calls, but its contexts get an empty visible region. The frame code cuts the
// client area out of the window rectangle, and hit testing, drawing and scroll bars work back from
// that client area with the same width helpers, so a change to one must be carried to the others.
// Handlers may destroy a window, which is why it is looked up again after messages.
TWindowTarget* TargetOf(HDC Dc) {
    TDCTarget* T = GetDCTarget(Dc);
    return dynamic_cast<TWindowTarget*>(T);
}

QRect ClientQRect(const TWnd* W) { return QRect(0, 0, W->Client.Width(), W->Client.Height()); }

// The target is allocated here and deleted in ReleaseDC, so each context made this way has to be
// given back there.
HDC MakeDC(TWnd* W, bool Whole, const QRegion& Visible) {
    auto* T = new TWindowTarget(W, Whole);
    T->SetVisible(Visible);
    HDC Dc = CreateTargetDC(T);
    T->Dc = Dc;
    return Dc;
}

// LockWindowUpdate: one window (and its children) at a time paints nothing until it is unlocked.
TWnd* GLocked = nullptr;

bool Locked(const TWnd* W) {
    // The lookup makes a lock on a window that no longer exists count as no lock.
    TWnd* L = Win::Get(GLocked);
    if (!L) return false;
    // Climbs only through child windows: a top-level window ends the walk, so locking an owner
    // does not lock the popups it owns.
    for (const TWnd* T = W; T; T = T->IsChild() ? T->Parent : nullptr)
        if (T == L) return true;
    return false;
}

COLORREF BackgroundColor(TWnd* W) {
    if (!W->ClassBackground) return GetSysColor(COLOR_BTNFACE);
    uintptr_t V = reinterpret_cast<uintptr_t>(W->ClassBackground);
    // A class background is either a brush or a system colour index plus one, small enough to tell
    // from a handle: the value 6 means colour 5. Zero was dealt with above, so the subtraction
    // cannot go below 0.
    if (V <= uintptr_t(SysColorCount + 1)) return GetSysColor(int(V) - 1);
    LOGBRUSH LB{};
    if (GetObject(reinterpret_cast<HGDIOBJ>(W->ClassBackground), sizeof LB, &LB)) return LB.lbColor;
    return GetSysColor(COLOR_BTNFACE);
}
}  // namespace

// ---- Targets ----

TWindowTarget::TWindowTarget(TWnd* W, bool WholeWindow) : FWnd(W), FWhole(WholeWindow) {
    // The window keeps a list of its open targets, so that a new image can be passed on to them
    // and they can be cut loose from the window.
    W->Targets.push_back(this);
    Rebind();
}

TWindowTarget::~TWindowTarget() { Detach(); }

// Points the target at the window's current pixels. Needed whenever the image is replaced or the
// client area moves inside it, as the old view would address the wrong or freed memory.
void TWindowTarget::Rebind() {
    if (!FWnd) return;
    QImage& Img = FWnd->Image;
    // Clipped to the image because the view is built from a raw pointer, which must not run past
    // the last row or column.
    QRect R = FWhole ? QRect(QPoint(0, 0), Img.size())
                     : QRect(FWnd->Client.Left, FWnd->Client.Top, FWnd->Client.Width(), FWnd->Client.Height())
                           .intersected(QRect(QPoint(0, 0), Img.size()));
    FOffset = R.topLeft();
    if (Img.isNull() || R.isEmpty()) {
        // A one pixel dummy leaves drawing code a valid image to work on, while the empty visible
        // region shows that nothing is on view.
        FSub = QImage(1, 1, QImage::Format_RGB32);
        FVisible = QRegion();
        return;
    }
    // A view of the window's pixels: drawing through the DC lands in the backing image itself.
    uchar* Bits = Img.bits() + qsizetype(R.top()) * Img.bytesPerLine() + qsizetype(R.left()) * 4;
    // QImage neither copies nor owns a buffer passed this way. With 4 bytes a pixel, a client area
    // at (4, 23) in an image of 800 bytes a row starts at byte 23 * 800 + 16 = 18416; the row
    // length stays that of the whole image.
    FSub = QImage(Bits, R.width(), R.height(), Img.bytesPerLine(), QImage::Format_RGB32);
    // This can only shrink the region, so a context held while its window grows does not gain the
    // new area.
    FVisible = FVisible.intersected(QRect(QPoint(0, 0), R.size()));
}

// A context may outlive its window. Afterwards the target has no window, its view of the pixels is
// dropped and Changed does nothing; a second call returns at once.
void TWindowTarget::Detach() {
    if (!FWnd) return;
    auto& L = FWnd->Targets;
    L.erase(std::remove(L.begin(), L.end(), this), L.end());
    FWnd = nullptr;
    FSub = QImage();
}

void TWindowTarget::Changed(const QRect& DeviceRect) {
    // The rectangle arrives relative to the context's origin and is shifted to window coordinates,
    // which for a client context adds the client area's offset.
    if (FWnd) Win::ShowImage(FWnd, DeviceRect.translated(FOffset));
}

void Win::DetachTargets(TWnd* W) {
    // Loops over a copy, because Detach erases the target from the window's own list.
    std::vector<TWindowTarget*> L = W->Targets;
    for (TWindowTarget* T : L) T->Detach();
}

void Win::SetImageSize(TWnd* W) {
    QSize S(std::max(W->Rect.Width(), 0), std::max(W->Rect.Height(), 0));
    if (W->Image.size() == S && !W->Image.isNull()) {
        // Even at an unchanged size the client area may have moved within the window, so the views
        // are set up again.
        for (TWindowTarget* T : W->Targets) T->Rebind();
        return;
    }
    // An empty window still gets an image of one pixel, so the image is never null after this
    // call.
    QImage New(S.isEmpty() ? QSize(1, 1) : S, QImage::Format_RGB32);
    New.fill(ColorRefToQRgb(BackgroundColor(W)));
    if (!W->Image.isNull()) {
        QPainter P(&New);
        // Old contents stay at the top left and the background fill shows only where the window
        // grew. The painter ends with this block, before the image is handed over.
        P.drawImage(0, 0, W->Image);
    }
    W->Image = New;
    // The open targets still point into the image just replaced, so they must be moved over before
    // anything draws.
    for (TWindowTarget* T : W->Targets) T->Rebind();
}

const QImage* GetWindowImage(HWND Wnd) {
    TWnd* W = Win::Get(Wnd);
    // The caller sees the live image and not a copy, so later drawing shows through the pointer.
    return W ? &W->Image : nullptr;
}

// ---- Invalidation ----

void Win::InvalidateClient(TWnd* W, const QRegion& R, bool Erase) {
    QRegion Clip = R.intersected(ClientQRect(W));
    if (Clip.isEmpty()) return;
    W->Update += Clip;
    // The flag only accumulates: a later call without Erase does not take back an erase that is
    // already due.
    if (Erase) W->Erase = true;
    WakeUp();
}

void Win::InvalidateFrame(TWnd* W) {
    // When the client area fills the whole window there is no frame to paint.
    if (W->Client == TRect(0, 0, W->Rect.Width(), W->Rect.Height())) return;
    W->NcDirty = true;
    WakeUp();
}

bool Win::OffScreen(const TWnd* W) {
    while (W->IsChild()) W = W->Parent;
    const QRect R = W->Rect.ToQRect();  // screen coordinates
    // A window without area does not count as off screen, so it is not held back from painting on
    // that ground.
    if (R.isEmpty()) return false;
    const int N = MonitorCount();
    for (int I = 0; I < N; ++I) {
        MONITORINFO Info;
        // One overlapping pixel on one monitor is enough to count as on screen.
        if (GetMonitorInfo(MonitorAt(I), &Info) && Info.rcMonitor.ToQRect().intersects(R)) return false;
    }
    return true;
}

TWnd* Win::NextPaintWindow(TWnd* Filter) {
    std::function<TWnd*(TWnd*)> Walk = [&](TWnd* W) -> TWnd* {
        // A hidden or locked window ends the search for its whole subtree. Otherwise a window
        // comes before its children, so that they paint over what it has drawn.
        if (!(W->Style & WS_VISIBLE) || Locked(W)) return nullptr;
        if (!W->IsChild() && OffScreen(W)) return nullptr;
        if (!W->Update.isEmpty() || W->NcDirty || W->InternalPaint) return W;
        for (TWnd* C : W->Children)
            if (TWnd* R = Walk(C)) return R;
        return nullptr;
    };
    // The filter may be a child, and Walk tests only top-level windows for being off screen, so
    // that test is made here.
    if (Filter) return OffScreen(Filter) ? nullptr : Walk(Filter);
    for (TWnd* T : TopLevels())
        if (TWnd* R = Walk(T)) return R;
    return nullptr;
}

void Win::PaintNow(TWnd* W, bool Children) {
    if (!Get(W) || !Visible(W) || Locked(W) || OffScreen(W)) return;
    if (!W->Update.isEmpty() || W->NcDirty || W->InternalPaint) Send(W, WM_PAINT, 0, 0);
    // What is still invalid after WM_PAINT is dropped. A handler that never calls BeginPaint would
    // otherwise leave the window due for painting again and again.
    if (Get(W) && !W->Update.isEmpty()) {
        W->Update = QRegion();
        W->Erase = false;
    }
    if (!Children || !Get(W)) return;
    // Handlers may add or destroy children, so the loop runs over a copy and each call checks that
    // its window still exists.
    std::vector<TWnd*> Kids = W->Children;
    for (TWnd* C : Kids) PaintNow(C, true);
}

BOOL InvalidateRect(HWND Wnd, const TRect* R, BOOL Erase) {
    TWnd* W = Win::Get(Wnd);
    if (!W) {
        // A null handle means every window, frame included; a handle that is not null but unknown
        // does nothing and gives FALSE.
        if (!Wnd)
            for (TWnd* T : Win::AllWindows()) Win::InvalidateClient(T, ClientQRect(T), Erase), Win::InvalidateFrame(T);
        return Wnd == nullptr;
    }
    Win::InvalidateClient(W, R ? QRegion(R->ToQRect()) : QRegion(ClientQRect(W)), Erase);
    return TRUE;
}

BOOL InvalidateRgn(HWND Wnd, HRGN Rgn, BOOL Erase) {
    TWnd* W = Win::Get(Wnd);
    if (!W) return FALSE;
    Win::InvalidateClient(W, Rgn ? RegionToQRegion(Rgn) : QRegion(ClientQRect(W)), Erase);
    return TRUE;
}

BOOL ValidateRect(HWND Wnd, const TRect* R) {
    TWnd* W = Win::Get(Wnd);
    if (!W) return FALSE;
    if (R) W->Update -= QRegion(R->ToQRect());
    else W->Update = QRegion(), W->NcDirty = false, W->InternalPaint = false;
    // The erase stays due as long as any part is invalid.
    if (W->Update.isEmpty()) W->Erase = false;
    return TRUE;
}

BOOL ValidateRgn(HWND Wnd, HRGN Rgn) {
    TWnd* W = Win::Get(Wnd);
    if (!W) return FALSE;
    if (Rgn) W->Update -= RegionToQRegion(Rgn);
    else W->Update = QRegion();
    if (W->Update.isEmpty()) W->Erase = false;
    return TRUE;
}

BOOL UpdateWindow(HWND Wnd) {
    TWnd* W = Win::Get(Wnd);
    if (!W) return FALSE;
    Win::PaintNow(W, true);
    return TRUE;
}

BOOL RedrawWindow(HWND Wnd, const TRect* Update, HRGN UpdateRgn, UINT Flags) {
    TWnd* W = Win::Get(Wnd);
    if (!W) return FALSE;
    // A region takes precedence over a rectangle, and with neither the whole client area is meant.
    QRegion R = UpdateRgn ? RegionToQRegion(UpdateRgn) : Update ? QRegion(Update->ToQRect()) : QRegion(ClientQRect(W));
    std::function<void(TWnd*, const QRegion&)> Apply = [&](TWnd* T, const QRegion& Rg) {
        if (Flags & RDW_INVALIDATE) Win::InvalidateClient(T, Rg, (Flags & RDW_ERASE) != 0);
        if (Flags & RDW_VALIDATE) {
            T->Update -= Rg;
            if (Flags & RDW_NOERASE) T->Erase = false;
        }
        if (Flags & RDW_FRAME) {
            if (Flags & RDW_INVALIDATE) Win::InvalidateFrame(T);
            if (Flags & RDW_VALIDATE) T->NcDirty = false;
        }
        // An internal paint asks for WM_PAINT even though no area is invalid; NextPaintWindow and
        // PaintNow both test for it.
        if (Flags & RDW_INTERNALPAINT) T->InternalPaint = true;
        if (Flags & RDW_NOINTERNALPAINT) T->InternalPaint = false;
        if (Flags & RDW_ALLCHILDREN)
            for (TWnd* C : T->Children) {
                QRegion CR = Rg.translated(-C->Rect.Left, -C->Rect.Top);
                Apply(C, CR.intersected(QRect(-C->Client.Left, -C->Client.Top, C->Rect.Width(), C->Rect.Height()))
                             .translated(0, 0));
            }
    };
    Apply(W, R);
    // Everything is marked before anything is painted, so children are already invalid when their
    // turn comes. RDW_ERASENOW has no step of its own: it runs a full paint of this window alone,
    // and only if an erase is due.
    if (Flags & RDW_UPDATENOW) Win::PaintNow(W, (Flags & RDW_NOCHILDREN) == 0);
    else if ((Flags & RDW_ERASENOW) && W->Erase) Win::PaintNow(W, false);
    return TRUE;
}

BOOL GetUpdateRect(HWND Wnd, TRect* R, BOOL) {
    TWnd* W = Win::Get(Wnd);
    if (!W) return FALSE;
    if (R) *R = W->Update.isEmpty() ? TRect() : TRect::FromQRect(W->Update.boundingRect());
    return !W->Update.isEmpty();
}

int GetUpdateRgn(HWND Wnd, HRGN Rgn, BOOL) {
    TWnd* W = Win::Get(Wnd);
    if (!W || !Rgn) return ERROR;
    // The caller's region object is kept and filled with a copy, so its handle stays the same; the
    // temporary one is freed here. The result is the kind of region, as CombineRgn reports it.
    HRGN Tmp = CreateRgnFromQRegion(W->Update);
    int R = CombineRgn(Rgn, Tmp, nullptr, RGN_COPY);
    DeleteObject(reinterpret_cast<HGDIOBJ>(Tmp));
    return R;
}

// ---- Paint and window DCs ----

HDC BeginPaint(HWND Wnd, PAINTSTRUCT* Paint) {
    TWnd* W = Win::Get(Wnd);
    if (!W || !Paint) return nullptr;
    if (W->NcDirty) {
        // Cleared before the message, because DefNcPaint sets it again for a window that is off
        // screen, and clearing it afterwards would lose that.
        W->NcDirty = false;
        Win::Send(W, WM_NCPAINT, 1, 0);
        if (!Win::Get(W)) return nullptr;
    }
    // Opens a pair that EndPaint closes by the same call with false.
    Win::CaretPaint(W, true);
    QRegion U = W->Update.intersected(ClientQRect(W));
    const bool Erase = W->Erase;
    // The pending state is taken over before WM_ERASEBKGND goes out, so an area that a handler
    // invalidates meanwhile is recorded afresh and not wiped by this reset.
    W->Update = QRegion();
    W->Erase = false;
    W->InternalPaint = false;
    HDC Dc = MakeDC(W, false, Locked(W) ? QRegion() : U);
    Paint->hdc = Dc;
    Paint->rcPaint = U.isEmpty() ? TRect() : TRect::FromQRect(U.boundingRect());
    Paint->fErase = TRUE;
    // A handler that returns nonzero has erased the background, which leaves fErase FALSE; after
    // zero the painting code has to do it.
    if (Erase) Paint->fErase = Win::Send(W, WM_ERASEBKGND, reinterpret_cast<WPARAM>(Dc), 0) ? FALSE : TRUE;
    return Dc;
}

BOOL EndPaint(HWND Wnd, const PAINTSTRUCT* Paint) {
    if (!Paint || !Paint->hdc) return FALSE;
    // The context is released even if the window was destroyed during painting; only the caret
    // call needs a live window.
    ReleaseDC(Wnd, Paint->hdc);
    if (TWnd* W = Win::Get(Wnd)) Win::CaretPaint(W, false);
    return TRUE;
}

HDC GetDC(HWND Wnd) {
    TWnd* W = Win::Get(Wnd);
    if (!W) {
        if (Wnd) return nullptr;
        // The screen: a scratch image that nothing shows.
        static QImage Screen(1, 1, QImage::Format_RGB32);
        // Shared by all screen contexts and never freed: ReleaseDC deletes only window targets,
        // and this is not one.
        static TImageTarget ScreenTarget(&Screen);
        return CreateTargetDC(&ScreenTarget);
    }
    return MakeDC(W, false, Locked(W) ? QRegion() : QRegion(ClientQRect(W)));
}

HDC GetWindowDC(HWND Wnd) {
    TWnd* W = Win::Get(Wnd);
    if (!W) return GetDC(Wnd);
    return MakeDC(W, true, Locked(W) ? QRegion() : QRegion(0, 0, W->Rect.Width(), W->Rect.Height()));
}

HDC GetDCEx(HWND Wnd, HRGN Clip, DWORD Flags) {
    TWnd* W = Win::Get(Wnd);
    if (!W) return GetDC(Wnd);
    const bool Whole = (Flags & DCX_WINDOW) != 0;
    QRegion V = Whole ? QRegion(0, 0, W->Rect.Width(), W->Rect.Height()) : QRegion(ClientQRect(W));
    if (Clip) {
        // The region is in window coordinates for a window DC and client ones otherwise (as NCPAINT's).
        QRegion C = RegionToQRegion(Clip);
        // Without either flag the region is ignored, and with both the exclusion is applied to the
        // intersection.
        if (Flags & DCX_INTERSECTRGN) V = V.intersected(C);
        if (Flags & DCX_EXCLUDERGN) V = V.subtracted(C);
    }
    // Drawing into a locked window is lost, except through a DC that asks to draw over the lock (a drag
    // image drawn while the window below stays still).
    if (Locked(W) && !(Flags & DCX_LOCKWINDOWUPDATE)) V = QRegion();
    return MakeDC(W, Whole, V);
}

int ReleaseDC(HWND, HDC Dc) {
    if (!Dc) return 0;
    // The target has to be fetched while the handle is valid and deleted only after the context
    // that draws through it. For other kinds of target the cast gives null, and deleting null does
    // nothing.
    TDCTarget* T = GetDCTarget(Dc);
    TWindowTarget* WT = dynamic_cast<TWindowTarget*>(T);
    DeleteDC(Dc);
    delete WT;
    return 1;
}

HWND WindowFromDC(HDC Dc) {
    TWindowTarget* T = TargetOf(Dc);
    return T ? T->Wnd() : nullptr;
}

BOOL LockWindowUpdate(HWND Wnd) {
    TWnd* W = Win::Get(Wnd);
    TWnd* Old = Win::Get(GLocked);
    if (Wnd) {
        // One lock at a time: a second window is refused while the first is locked.
        if (!W || (Old && Old != W)) return FALSE;
        GLocked = W;
        return TRUE;
    }
    GLocked = nullptr;
    // What could not be drawn meanwhile is drawn now: the window, frame and children, repainted by the
    // pump as any invalid area.
    if (Old) RedrawWindow(Old, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}

// ---- Scrolling the contents ----

int ScrollWindowEx(HWND Wnd, int DX, int DY, const TRect* Scroll, const TRect* Clip, HRGN Update, TRect* UpdateRect,
                   UINT Flags) {
    TWnd* W = Win::Get(Wnd);
    if (!W) return ERROR;
    QRect Client = ClientQRect(W);
    QRect S = Scroll ? Scroll->ToQRect().intersected(Client) : Client;
    QRect C = Clip ? Clip->ToQRect().intersected(Client) : Client;
    QRect Area = S.intersected(C);
    QRect Src = S.translated(DX, DY).intersected(Area);  // destination of the pixels that stay visible
    // With a client area of 100 by 100 and DY of -10, the surviving pixels land in rows 0 to 89
    // and come from rows 10 to 99, leaving rows 90 to 99 uncovered. A shift larger than the area
    // leaves nothing to copy and uncovers all of it.
    QRect From = Src.translated(-DX, -DY);
    if (!Area.isEmpty() && !Src.isEmpty()) {
        // Source and destination overlap in the same image, so the pixels go through a copy first.
        QImage Copy = W->Image.copy(From.translated(W->Client.Left, W->Client.Top));
        QPainter P(&W->Image);
        P.setCompositionMode(QPainter::CompositionMode_Source);
        P.drawImage(Src.topLeft() + QPoint(W->Client.Left, W->Client.Top), Copy);
    }
    QRegion Uncovered = QRegion(Area).subtracted(QRegion(Src));
    // What was waiting to be painted moves with the contents.
    QRegion Moved = W->Update.intersected(S).translated(DX, DY).intersected(Area);
    // An invalid strip at row 50 scrolled by -10 is then due at row 40; without this, the stale
    // pixels that moved would never be repainted.
    W->Update = W->Update.subtracted(QRegion(S)) + Moved;
    // Scrolling the whole client area takes the children along even without the flag. With a
    // rectangle they move only when the flag is set, and then only those that touch it.
    if (Flags & SW_SCROLLCHILDREN || !Scroll) {
        for (TWnd* Ch : W->Children) {
            if (Scroll && !S.intersects(Ch->Rect.ToQRect())) continue;
            Ch->Rect = Bounds(Ch->Rect.Left + DX, Ch->Rect.Top + DY, Ch->Rect.Width(), Ch->Rect.Height());
            Win::SyncPeerGeometry(Ch);
        }
    }
    if (Update) {
        HRGN Tmp = CreateRgnFromQRegion(Uncovered);
        CombineRgn(Update, Tmp, nullptr, RGN_COPY);
        DeleteObject(reinterpret_cast<HGDIOBJ>(Tmp));
    }
    if (UpdateRect) *UpdateRect = Uncovered.isEmpty() ? TRect() : TRect::FromQRect(Uncovered.boundingRect());
    // Added after the pending area was shifted, so the newly uncovered strip is not moved itself.
    if (Flags & SW_INVALIDATE) Win::InvalidateClient(W, Uncovered, (Flags & SW_ERASE) != 0);
    Win::ShowImage(W, Area.translated(W->Client.Left, W->Client.Top));
    return Uncovered.isEmpty() ? NULLREGION : (Uncovered.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION);
}

BOOL ScrollWindow(HWND Wnd, int DX, int DY, const TRect* Scroll, const TRect* Clip) {
    return ScrollWindowEx(Wnd, DX, DY, Scroll, Clip, nullptr, nullptr, SW_INVALIDATE | SW_ERASE) != ERROR;
}

// ---- The default frame ----

namespace {
// The first style that matches decides, so a sizing frame outranks a dialog frame, and that
// outranks a thin border.
int BorderWidth(const TWnd* W) {
    if (W->Style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
    if ((W->Style & WS_DLGFRAME) || (W->ExStyle & WS_EX_DLGMODALFRAME)) return GetSystemMetrics(SM_CXDLGFRAME);
    if (W->Style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
    return 0;
}
// WS_CAPTION consists of two bits, one of them WS_BORDER, so a test for nonzero would take any
// window with a border for one with a caption.
bool HasCaption(const TWnd* W) { return (W->Style & WS_CAPTION) == WS_CAPTION; }
int CaptionHeight(const TWnd* W) {
    return GetSystemMetrics((W->ExStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}
int EdgeWidth(const TWnd* W) {
    if (W->ExStyle & WS_EX_CLIENTEDGE) return GetSystemMetrics(SM_CXEDGE);
    if (W->ExStyle & WS_EX_STATICEDGE) return 1;
    return 0;
}
}  // namespace

// Turns the window rectangle into the client one, working inwards. A 200 by 100 window with sizing
// frame, caption, client edge and vertical bar goes from (4, 4, 196, 96) to top 23, then with the
// edge to (6, 25, 194, 94), and the bar leaves a right side of 178. Scroll bars thus lie inside
// the edge.
void Win::DefNcCalcSize(TWnd* W, TRect& R) {
    if (W->Minimized && !W->IsChild()) return;
    int B = BorderWidth(W);
    InflateRect(&R, -B, -B);
    if (HasCaption(W)) R.Top += CaptionHeight(W) - ((W->Style & WS_THICKFRAME) || (W->Style & WS_DLGFRAME) ? 0 : 0);
    int E = EdgeWidth(W);
    InflateRect(&R, -E, -E);
    if (W->Style & WS_VSCROLL) R.Right -= GetSystemMetrics(SM_CXVSCROLL);
    if (W->Style & WS_HSCROLL) R.Bottom -= GetSystemMetrics(SM_CYHSCROLL);
    // A window smaller than its frame gets an empty client area rather than a negative size.
    if (R.Right < R.Left) R.Right = R.Left;
    if (R.Bottom < R.Top) R.Bottom = R.Top;
}

TRect Win::CaptionRect(TWnd* W) {
    if (!HasCaption(W)) return TRect();
    int B = BorderWidth(W);
    // One pixel shorter than the caption height: with a frame of 4 it covers rows 4 to 21, and
    // DefNcPaint draws row 22 as a separating line above the client area.
    return TRect(B, B, W->Rect.Width() - B, B + CaptionHeight(W) - 1);
}

TRect Win::CloseButtonRect(TWnd* W) {
    if (!HasCaption(W) || !(W->Style & WS_SYSMENU)) return TRect();
    TRect C = CaptionRect(W);
    const bool Small = (W->ExStyle & WS_EX_TOOLWINDOW) != 0;
    int BW = GetSystemMetrics(Small ? SM_CXSMSIZE : SM_CXSIZE) - 2;
    int BH = C.Height() - 4;
    // For a 200 wide window with a frame of 4, the caption ends at 196, which puts a button of 16
    // by 14 at (178, 6).
    return Bounds(C.Right - 2 - BW, C.Top + 2, BW, BH);
}

// Bars lie directly against the client area, in the strip that DefNcCalcSize cut off, and in
// window coordinates. Without the style bit the result is empty, which callers use as the test for
// a bar.
TRect Win::ScrollBarRect(TWnd* W, int Bar) {
    TRect Client = W->Client;
    if (Bar == SB_VERT && (W->Style & WS_VSCROLL))
        return TRect(Client.Right, Client.Top, Client.Right + GetSystemMetrics(SM_CXVSCROLL), Client.Bottom);
    if (Bar == SB_HORZ && (W->Style & WS_HSCROLL))
        return TRect(Client.Left, Client.Bottom, Client.Right, Client.Bottom + GetSystemMetrics(SM_CYHSCROLL));
    return TRect();
}

LRESULT Win::DefNcHitTest(TWnd* W, TPoint Screen) {
    TPoint O = W->WindowOrigin();
    TPoint P(Screen.X - O.X, Screen.Y - O.Y);
    TRect Whole(0, 0, W->Rect.Width(), W->Rect.Height());
    if (!PtInRect(Whole, P)) return HTNOWHERE;
    if (PtInRect(W->Client, P)) return HTCLIENT;
    if (W->Minimized) return HTCAPTION;
    TRect V = ScrollBarRect(W, SB_VERT), H = ScrollBarRect(W, SB_HORZ);
    if (PtInRect(V, P)) return HTVSCROLL;
    if (PtInRect(H, P)) return HTHSCROLL;
    // The square where both bars meet belongs to neither; it acts as a size grip if the window can
    // be resized.
    if (!IsRectEmpty(V) && !IsRectEmpty(H) && P.X >= V.Left && P.Y >= H.Top && P.X < V.Right && P.Y < H.Bottom)
        return (W->Style & WS_THICKFRAME) ? HTBOTTOMRIGHT : HTNOWHERE;
    int B = BorderWidth(W);
    // A maximized window offers no sizing edges, so its border falls through to the tests below.
    if ((W->Style & WS_THICKFRAME) && !W->Maximized) {
        // Corners reach further along the edge than the frame is thick, which makes them easier to
        // hit. With 19 + 4 = 23, the point (2, 10) is the top left corner, while (2, 50) in a
        // window 100 high is the left edge.
        const int Corner = GetSystemMetrics(SM_CYCAPTION) + B;
        const int X = P.X, Y = P.Y, Wd = Whole.Width(), Ht = Whole.Height();
        const bool L = X < B, R = X >= Wd - B, T = Y < B, Bt = Y >= Ht - B;
        if (L || R || T || Bt) {
            const bool NearL = X < Corner, NearR = X >= Wd - Corner, NearT = Y < Corner, NearB = Y >= Ht - Corner;
            if ((T && NearL) || (L && NearT)) return HTTOPLEFT;
            if ((T && NearR) || (R && NearT)) return HTTOPRIGHT;
            if ((Bt && NearL) || (L && NearB)) return HTBOTTOMLEFT;
            if ((Bt && NearR) || (R && NearB)) return HTBOTTOMRIGHT;
            if (L) return HTLEFT;
            if (R) return HTRIGHT;
            if (T) return HTTOP;
            return HTBOTTOM;
        }
    }
    // The button lies inside the caption and so must be tested before it.
    if (PtInRect(CloseButtonRect(W), P)) return HTCLOSE;
    TRect Cap = CaptionRect(W);
    if (PtInRect(Cap, P)) return HTCAPTION;
    return HTBORDER;
}

namespace {
void DrawScrollBar(HDC Dc, TWnd* W, int Bar) {
    TRect R = Win::ScrollBarRect(W, Bar);
    if (IsRectEmpty(R)) return;
    const bool Vert = Bar == SB_VERT;
    const TScrollState& S = Vert ? W->VScroll : W->HScroll;
    // On a bar too short for both arrows each gets half, so a length of 20 gives arrows of 10 and
    // no track. ScrollThumbRect uses the same sum, and the two must agree for the thumb to sit on
    // the track.
    const int Arrow = Vert ? std::min(GetSystemMetrics(SM_CYVSCROLL), R.Height() / 2)
                           : std::min(GetSystemMetrics(SM_CXHSCROLL), R.Width() / 2);
    TRect A1 = Vert ? TRect(R.Left, R.Top, R.Right, R.Top + Arrow) : TRect(R.Left, R.Top, R.Left + Arrow, R.Bottom);
    TRect A2 = Vert ? TRect(R.Left, R.Bottom - Arrow, R.Right, R.Bottom) : TRect(R.Right - Arrow, R.Top, R.Right, R.Bottom);
    TRect Track = Vert ? TRect(R.Left, A1.Bottom, R.Right, A2.Top) : TRect(A1.Right, R.Top, A2.Left, R.Bottom);
    FillRect(Dc, &Track, GetSysColorBrush(COLOR_SCROLLBAR));
    // An empty range greys the arrows and hides the thumb, just as disabling both arrows does.
    const bool Disabled = S.Max <= S.Min || S.Disabled == ESB_DISABLE_BOTH;
    UINT Dis = Disabled ? UINT(DFCS_INACTIVE) : 0u;
    DrawFrameControl(Dc, &A1, DFC_SCROLL, (Vert ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | Dis);
    DrawFrameControl(Dc, &A2, DFC_SCROLL, (Vert ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | Dis);
    if (!Disabled) {
        TRect Thumb;
        if (Win::ScrollThumbRect(W, Bar, &Thumb)) {
            FillRect(Dc, &Thumb, GetSysColorBrush(COLOR_BTNFACE));
            DrawEdge(Dc, &Thumb, EDGE_RAISED, BF_RECT);
        }
    }
}
}  // namespace

bool Win::ScrollThumbRect(TWnd* W, int Bar, TRect* Thumb) {
    TRect R = ScrollBarRect(W, Bar);
    if (IsRectEmpty(R)) return false;
    const bool Vert = Bar == SB_VERT;
    const TScrollState& S = Vert ? W->VScroll : W->HScroll;
    const int Arrow = Vert ? std::min(GetSystemMetrics(SM_CYVSCROLL), R.Height() / 2)
                           : std::min(GetSystemMetrics(SM_CXHSCROLL), R.Width() / 2);
    const int TrackLen = (Vert ? R.Height() : R.Width()) - 2 * Arrow;
    const int Range = S.Max - S.Min + 1;
    if (Range <= 0 || TrackLen <= 0) return false;
    // The thumb shows the page's share of the range but is at least 8 long to stay visible;
    // without a page it has a fixed size. MulDiv keeps the product in 64 bits and rounds. A track
    // of 100 with range 0 to 99 and page 20 gives a length of 20.
    int Len = S.Page ? std::max(MulDiv(TrackLen, int(S.Page), Range), 8) : GetSystemMetrics(Vert ? SM_CYVTHUMB : SM_CXHTHUMB);
    if (Len > TrackLen) return false;
    // The last position is the one where the final page is in view: 99 - 19 = 80. Position 40 then
    // puts the thumb at (100 - 20) * 40 / 80 = 40.
    const int MaxPos = S.Max - std::max(int(S.Page) - 1, 0);
    // During a drag the thumb follows the tracked position, while Pos may still hold the old one.
    const int Pos = S.Tracking ? S.TrackPos : S.Pos;
    const int Span = MaxPos - S.Min;
    const int Off = Span > 0 ? MulDiv(TrackLen - Len, Pos - S.Min, Span) : 0;
    if (Vert) *Thumb = TRect(R.Left, R.Top + Arrow + Off, R.Right, R.Top + Arrow + Off + Len);
    else *Thumb = TRect(R.Left + Arrow + Off, R.Top, R.Left + Arrow + Off + Len, R.Bottom);
    return true;
}

void Win::DefNcPaint(TWnd* W) {
    if (!Visible(W)) return;
    if (OffScreen(W)) {
        // Drawn when the window comes onto a screen.
        W->NcDirty = true;
        return;
    }
    HDC Dc = GetWindowDC(W);
    if (!Dc) return;
    TRect Whole(0, 0, W->Rect.Width(), W->Rect.Height());
    // Leave the client area alone.
    ExcludeClipRect(Dc, W->Client.Left, W->Client.Top, W->Client.Right, W->Client.Bottom);
    TRect R = Whole;
    int B = BorderWidth(W);
    if (W->Style & (WS_THICKFRAME | WS_DLGFRAME) || (W->ExStyle & WS_EX_DLGMODALFRAME)) {
        FillRect(Dc, &R, GetSysColorBrush(COLOR_BTNFACE));
        TRect E = R;
        DrawEdge(Dc, &E, EDGE_RAISED, BF_RECT);
    } else if (B > 0) {
        FrameRect(Dc, &R, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    if (HasCaption(W)) {
        const bool Active = ActiveWindow() == W->Root() || (W->ExStyle & WS_EX_TOOLWINDOW && W->Root() == W && ActiveWindow() == W);
        TRect Cap = CaptionRect(W);
        FillRect(Dc, &Cap, GetSysColorBrush(Active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        TRect Line(Cap.Left, Cap.Bottom, Cap.Right, Cap.Bottom + 1);
        FillRect(Dc, &Line, GetSysColorBrush(COLOR_BTNFACE));
        NONCLIENTMETRICS NCM;
        // Asked through the parameters rather than built here, so that caption fonts set by the
        // program take effect.
        SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof NCM, &NCM, 0);
        HFONT F = CreateFontIndirect((W->ExStyle & WS_EX_TOOLWINDOW) ? &NCM.lfSmCaptionFont : &NCM.lfCaptionFont);
        HFONT OldF = SelectFont(Dc, F);
        SetBkMode(Dc, TRANSPARENT);
        SetTextColor(Dc, GetSysColor(Active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        TRect T = Cap;
        T.Left += 4;
        TRect Close = CloseButtonRect(W);
        // The text ends before the close button, and a longer title is cut with an ellipsis.
        if (!IsRectEmpty(Close)) T.Right = Close.Left - 2;
        DrawText(Dc, W->Text, &T, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
        // The old font goes back first, as a font must not be deleted while it is selected into a
        // context.
        SelectFont(Dc, OldF);
        DeleteObject(reinterpret_cast<HGDIOBJ>(F));
        if (!IsRectEmpty(Close)) DrawFrameControl(Dc, &Close, DFC_CAPTION, DFCS_CAPTIONCLOSE);
    }
    int E = EdgeWidth(W);
    if (E > 0) {
        // Rebuilds the rectangle that the edge surrounds: the client area with its scroll bars
        // added back, then widened by the edge, the reverse of the steps in DefNcCalcSize.
        TRect CE = W->Client;
        if (W->Style & WS_VSCROLL) CE.Right += GetSystemMetrics(SM_CXVSCROLL);
        if (W->Style & WS_HSCROLL) CE.Bottom += GetSystemMetrics(SM_CYHSCROLL);
        InflateRect(&CE, E, E);
        DrawEdge(Dc, &CE, E == 1 ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT);
    }
    DrawScrollBar(Dc, W, SB_VERT);
    DrawScrollBar(Dc, W, SB_HORZ);
    TRect V = ScrollBarRect(W, SB_VERT), H = ScrollBarRect(W, SB_HORZ);
    if (!IsRectEmpty(V) && !IsRectEmpty(H)) {
        TRect Box(V.Left, H.Top, V.Right, H.Bottom);
        FillRect(Dc, &Box, GetSysColorBrush(COLOR_BTNFACE));
    }
    ReleaseDC(W, Dc);
}

void Win::DefEraseBackground(TWnd* W, HDC Dc) {
    TRect R(0, 0, W->Client.Width(), W->Client.Height());
    HBRUSH B = W->ClassBackground;
    uintptr_t V = reinterpret_cast<uintptr_t>(B);
    // Without a class brush the pixels are left as they are, although a new image is still filled
    // with the button face colour.
    if (!B) return;
    if (V <= uintptr_t(SysColorCount + 1)) B = GetSysColorBrush(int(V) - 1);
    FillRect(Dc, &R, B);
}

// ---- Scroll bars ----

namespace {
// Only the two window bars have a state; any other value, SB_BOTH included, gives null, and the
// callers turn that into their failure result.
TScrollState* BarOf(TWnd* W, int Bar) {
    if (Bar == SB_HORZ) return &W->HScroll;
    if (Bar == SB_VERT) return &W->VScroll;
    return nullptr;
}

void SetBarVisible(TWnd* W, int Bar, bool Show) {
    DWORD Bit = Bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    // Does nothing when the style already matches, which spares a new frame calculation on each
    // scroll update.
    if (((W->Style & Bit) != 0) == Show) return;
    if (Show) W->Style |= Bit;
    else W->Style &= ~Bit;
    // The bar takes its room from the client area, so SWP_FRAMECHANGED is needed to have the frame
    // worked out again; position, size and order stay.
    SetWindowPos(W, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void RedrawBar(TWnd* W) {
    Win::InvalidateFrame(W);
}
}  // namespace

int SetScrollInfo(HWND Wnd, int Bar, const SCROLLINFO* Info, BOOL Redraw) {
    TWnd* W = Win::Get(Wnd);
    TScrollState* S = W ? BarOf(W, Bar) : nullptr;
    if (!S || !Info) return 0;
    if (Info->fMask & SIF_RANGE) {
        S->Min = Info->nMin;
        S->Max = Info->nMax;
    }
    // Range, page and position are taken in this order because each is limited by the one before.
    // A page larger than the range is cut to it: 150 on 0 to 99 becomes 100.
    if (Info->fMask & SIF_PAGE) S->Page = std::min<UINT>(Info->nPage, UINT(std::max(S->Max - S->Min + 1, 0)));
    if (Info->fMask & SIF_POS) S->Pos = Info->nPos;
    const int MaxPos = S->Max - std::max(int(S->Page) - 1, 0);
    // Runs even when no position was passed, so a smaller range or larger page pulls the old
    // position in. On 0 to 99 with page 20, position 95 becomes 80.
    S->Pos = std::max(S->Min, std::min(S->Pos, std::max(MaxPos, S->Min)));
    if (Info->fMask & (SIF_RANGE | SIF_PAGE)) {
        // A page that covers the whole range leaves nothing to scroll: page 100 on 0 to 99 needs
        // no bar, page 99 still does. The bar is then hidden, or with SIF_DISABLENOSCROLL kept in
        // place and greyed.
        const bool Needed = S->Max > S->Min && (S->Page == 0 || int(S->Page) <= S->Max - S->Min);
        if (Info->fMask & SIF_DISABLENOSCROLL) {
            SetBarVisible(W, Bar, true);
            S->Disabled = Needed ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH;
        } else {
            SetBarVisible(W, Bar, Needed);
        }
    }
    if (Redraw && Win::Get(W)) RedrawBar(W);
    return S->Pos;
}

BOOL GetScrollInfo(HWND Wnd, int Bar, SCROLLINFO* Info) {
    TWnd* W = Win::Get(Wnd);
    TScrollState* S = W ? BarOf(W, Bar) : nullptr;
    if (!S || !Info) return FALSE;
    if (Info->fMask & SIF_RANGE) Info->nMin = S->Min, Info->nMax = S->Max;
    if (Info->fMask & SIF_PAGE) Info->nPage = S->Page;
    if (Info->fMask & SIF_POS) Info->nPos = S->Pos;
    // Outside a drag the track position is simply the current one.
    if (Info->fMask & SIF_TRACKPOS) Info->nTrackPos = S->Tracking ? S->TrackPos : S->Pos;
    return TRUE;
}

int SetScrollPos(HWND Wnd, int Bar, int Pos, BOOL Redraw) {
    TWnd* W = Win::Get(Wnd);
    TScrollState* S = W ? BarOf(W, Bar) : nullptr;
    if (!S) return 0;
    int Old = S->Pos;
    SCROLLINFO SI;
    SI.fMask = SIF_POS;
    SI.nPos = Pos;
    // Goes through SetScrollInfo so that the position is limited to the range; the return value is
    // the position from before.
    SetScrollInfo(Wnd, Bar, &SI, Redraw);
    return Old;
}

int GetScrollPos(HWND Wnd, int Bar) {
    TWnd* W = Win::Get(Wnd);
    TScrollState* S = W ? BarOf(W, Bar) : nullptr;
    return S ? S->Pos : 0;
}

BOOL SetScrollRange(HWND Wnd, int Bar, int Min, int Max, BOOL Redraw) {
    SCROLLINFO SI;
    SI.fMask = SIF_RANGE;
    SI.nMin = Min;
    SI.nMax = Max;
    // The range change can also move the position and show or hide the bar, as SetScrollInfo does
    // both.
    return Win::Get(Wnd) ? (SetScrollInfo(Wnd, Bar, &SI, Redraw), TRUE) : FALSE;
}

BOOL GetScrollRange(HWND Wnd, int Bar, int* Min, int* Max) {
    TWnd* W = Win::Get(Wnd);
    TScrollState* S = W ? BarOf(W, Bar) : nullptr;
    if (!S) return FALSE;
    if (Min) *Min = S->Min;
    if (Max) *Max = S->Max;
    return TRUE;
}

BOOL ShowScrollBar(HWND Wnd, int Bar, BOOL Show) {
    TWnd* W = Win::Get(Wnd);
    if (!W) return FALSE;
    if (Bar == SB_HORZ || Bar == SB_BOTH) SetBarVisible(W, SB_HORZ, Show);
    // Showing the first bar changes the frame and may run handlers that destroy the window, so it
    // is looked up again before the second.
    if (Win::Get(W) && (Bar == SB_VERT || Bar == SB_BOTH)) SetBarVisible(W, SB_VERT, Show);
    return TRUE;
}

BOOL EnableScrollBar(HWND Wnd, UINT Bar, UINT Arrows) {
    TWnd* W = Win::Get(Wnd);
    if (!W) return FALSE;
    // The arrow flags are stored as given, but drawing greys the bar only for ESB_DISABLE_BOTH.
    if (Bar == SB_HORZ || Bar == SB_BOTH) W->HScroll.Disabled = Arrows;
    if (Bar == SB_VERT || Bar == SB_BOTH) W->VScroll.Disabled = Arrows;
    RedrawBar(W);
    return TRUE;
}

BOOL AdjustWindowRectEx(TRect* R, DWORD Style, BOOL, DWORD ExStyle) {
    if (!R) return FALSE;
    TWnd Probe;
    Probe.Style = Style;
    Probe.ExStyle = ExStyle;
    // Measures the frame by running the normal calculation on a stand-alone window with these
    // styles. The size only has to be large enough that the limits for tiny windows do not come
    // into play.
    TRect Whole(0, 0, 10000, 10000);
    TRect Client = Whole;
    Win::DefNcCalcSize(&Probe, Client);
    // The margins found are added around the wanted client area: with sizing frame and caption
    // they are 4, 23, 4 and 4, so 200 by 100 grows to 208 by 127.
    R->Left -= Client.Left;
    R->Top -= Client.Top;
    R->Right += Whole.Right - Client.Right;
    R->Bottom += Whole.Bottom - Client.Bottom;
    return TRUE;
}
