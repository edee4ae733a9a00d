// The Qt peers: each window shows its backing image in a widget and turns the widget's input into the
// thread's queue. Top-level windows are real top-level windows without system decoration; popups never
// take the activation. A top-level window wholly off every monitor (the server's hidden main form) gets
// no peer until part of it comes onto one: nothing of it could be seen, and making and mapping a Qt
// window is most of what a window costs at start-up. Once made, a peer stays as the window is, off
// every monitor or not: hiding the display's focused window would take the activation from the
// application.
#include "platform/graphics/GdiObjects.h"
#include "platform/windows/TestServices.h"
#include "platform/windows/WindowObjects.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWindow>
#include <QWheelEvent>
#include <QWidget>

class TWndPeer : public QWidget {
public:
    TWndPeer(TWnd* W, QWidget* Parent, Qt::WindowFlags Flags) : QWidget(Parent, Flags), Wnd(W) {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Parent ? Qt::NoFocus : Qt::StrongFocus);
    }
    TWnd* Wnd;
    bool Syncing = false;
    // Its window is gone; it still takes the input the display sent it (see RetirePeer), placed where
    // the window was.
    bool Retired = false;
    TPoint RetiredOrigin;

protected:
    void paintEvent(QPaintEvent* E) override {
        if (!Wnd) return;
        QPainter P(this);
        P.drawImage(E->rect().topLeft(), Wnd->Image, E->rect());
    }
    TPoint ScreenPoint(const QPointF& Local) const {
        TPoint O = Wnd ? Wnd->WindowOrigin() : RetiredOrigin;
        return TPoint(O.X + int(Local.x()), O.Y + int(Local.y()));
    }
    static UINT ButtonMessage(Qt::MouseButton B, bool Down) {
        switch (B) {
        case Qt::LeftButton: return Down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        case Qt::RightButton: return Down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        case Qt::MiddleButton: return Down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        default: return 0;
        }
    }
    bool Takes() const { return Wnd || Retired; }
    void mousePressEvent(QMouseEvent* E) override {
        if (UINT M = Takes() ? ButtonMessage(E->button(), true) : 0) Win::QueueMouse(M, 0, ScreenPoint(E->position()), 0, E->timestamp());
    }
    void mouseDoubleClickEvent(QMouseEvent* E) override { mousePressEvent(E); }
    void mouseReleaseEvent(QMouseEvent* E) override {
        if (UINT M = Takes() ? ButtonMessage(E->button(), false) : 0) Win::QueueMouse(M, 0, ScreenPoint(E->position()), 0, E->timestamp());
        Win::EndPeerDragGrab();
    }
    void mouseMoveEvent(QMouseEvent* E) override {
        if (Wnd) Win::QueueMouse(WM_MOUSEMOVE, 0, ScreenPoint(E->position()), 0, E->timestamp());
    }
    void wheelEvent(QWheelEvent* E) override {
        if (Wnd && E->angleDelta().y()) Win::QueueMouse(WM_MOUSEWHEEL, 0, ScreenPoint(E->position()), E->angleDelta().y(), E->timestamp());
    }
    void leaveEvent(QEvent*) override {
        if (Wnd && !Wnd->IsChild()) InputMouseLeft();
    }
    void keyPressEvent(QKeyEvent* E) override { Key(E, true); }
    void keyReleaseEvent(QKeyEvent* E) override { Key(E, false); }
    bool focusNextPrevChild(bool) override { return false; }
    void closeEvent(QCloseEvent* E) override {
        E->ignore();
        if (Wnd) PostMessage(Wnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    void moveEvent(QMoveEvent*) override { FollowSystem(); }
    void resizeEvent(QResizeEvent*) override { FollowSystem(); }

private:
    // A window manager moved or sized a top-level window: the window learns it as from SetWindowPos.
    void FollowSystem() {
        if (!Wnd || Syncing || Wnd->IsChild() || !Win::RealDisplay() || !isVisible()) return;
        QRect G = geometry();
        if (G == Wnd->Rect.ToQRect()) return;
        SetWindowPos(Wnd, nullptr, G.x(), G.y(), G.width(), G.height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void Key(QKeyEvent* E, bool Down) {
        if (!Takes()) return;
        if (!Down && E->isAutoRepeat()) return;
        WORD Vk = QtKeyToVk(E->key());
        // A character without a key of its own (Polish letters of the layout, "€", a composed letter)
        // comes as Windows' packet key with its character, as injected Unicode input does there.
        if (!Vk && !E->text().isEmpty()) Vk = PacketKey;
        if (!Vk) return;
        char32_t C = 0;
        if (Down) {
            QString T = E->text();
            if (!T.isEmpty()) C = T.toUcs4().value(0);
            ReleaseLostKeys(E, Vk);
        }
        Win::QueueKey(Vk, Down, C, E->timestamp());
    }
    // A release the display gave to no window of ours is lost: a dialog closed by Alt+Z or Return goes
    // away between the press and the release, and the display sends the release to whatever has its
    // focus then. The key would stay down for good, and every key after it would come as Alt+key (Return
    // and Escape not taken) or as a repeat. A key pressed anew and the event's own modifiers tell what
    // is really held: the keys that are not are released first, in their order in the queue.
    static void ReleaseLostKeys(const QKeyEvent* E, WORD Vk) {
        const Qt::KeyboardModifiers M = E->modifiers();
        const struct {
            WORD Key;
            bool Held;
        } Modifiers[] = {{VK_SHIFT, M.testFlag(Qt::ShiftModifier)},
                         {VK_CONTROL, M.testFlag(Qt::ControlModifier)},
                         {VK_MENU, (M & (Qt::AltModifier | Qt::MetaModifier | Qt::GroupSwitchModifier)) != 0}};
        for (const auto& K : Modifiers)
            if (K.Key != Vk && !K.Held && GetAsyncKeyState(K.Key) < 0) Win::QueueKey(K.Key, false, 0, E->timestamp());
        if (!E->isAutoRepeat() && GetAsyncKeyState(Vk) < 0) Win::QueueKey(Vk, false, 0, E->timestamp());
    }
    static constexpr WORD PacketKey = 0xE7;  // VK_PACKET
    static WORD QtKeyToVk(int K) {
        if (K >= Qt::Key_A && K <= Qt::Key_Z) return WORD('A' + (K - Qt::Key_A));
        if (K >= Qt::Key_0 && K <= Qt::Key_9) return WORD('0' + (K - Qt::Key_0));
        if (K >= Qt::Key_F1 && K <= Qt::Key_F12) return WORD(VK_F1 + (K - Qt::Key_F1));
        switch (K) {
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
        case Qt::Key_Backspace: return VK_BACK;
        case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Insert: return VK_INSERT;
        case Qt::Key_Delete: return VK_DELETE;
        case Qt::Key_Pause: return VK_PAUSE;
        case Qt::Key_Home: return VK_HOME;
        case Qt::Key_End: return VK_END;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Down: return VK_DOWN;
        case Qt::Key_PageUp: return VK_PRIOR;
        case Qt::Key_PageDown: return VK_NEXT;
        case Qt::Key_Shift: return VK_SHIFT;
        case Qt::Key_Control: return VK_CONTROL;
        // X gives the Alt key as Meta while Shift is held (Alt_L's second keysym): still Alt.
        case Qt::Key_Alt: case Qt::Key_AltGr: case Qt::Key_Meta: return VK_MENU;
        case Qt::Key_CapsLock: return VK_CAPITAL;
        case Qt::Key_NumLock: return VK_NUMLOCK;
        case Qt::Key_ScrollLock: return VK_SCROLL;
        case Qt::Key_Menu: return VK_APPS;
        case Qt::Key_Space: return VK_SPACE;
        case Qt::Key_Comma: case Qt::Key_Less: return 0xBC;
        case Qt::Key_Period: case Qt::Key_Greater: return 0xBE;
        case Qt::Key_Minus: case Qt::Key_Underscore: return 0xBD;
        case Qt::Key_Equal: case Qt::Key_Plus: return 0xBB;
        case Qt::Key_Semicolon: case Qt::Key_Colon: return 0xBA;
        case Qt::Key_Slash: case Qt::Key_Question: return 0xBF;
        case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return 0xDB;
        case Qt::Key_BracketRight: case Qt::Key_BraceRight: return 0xDD;
        case Qt::Key_Backslash: case Qt::Key_Bar: return 0xDC;
        case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return 0xDE;
        case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return 0xC0;
        default: return 0;
        }
    }
};

bool Win::RealDisplay() {
    if (!QGuiApplication::instance()) return false;
    const QString P = QGuiApplication::platformName();
    return P != QLatin1String("offscreen") && P != QLatin1String("minimal");
}

namespace {
struct TSyncGuard {
    explicit TSyncGuard(TWndPeer* P) : Peer(P) { Peer->Syncing = true; }
    ~TSyncGuard() { Peer->Syncing = false; }
    TWndPeer* Peer;
};

QRect PeerGeometry(const TWnd* W) {
    if (W->IsChild())
        return QRect(W->Parent->Client.Left + W->Rect.Left, W->Parent->Client.Top + W->Rect.Top, W->Rect.Width(),
                     W->Rect.Height());
    return W->Rect.ToQRect();
}

// A window of no size counts as off every monitor too (the host link's message window): none shows it.
bool OffMonitors(const TWnd* W) {
    return !W->IsChild() && (W->Rect.Width() <= 0 || W->Rect.Height() <= 0 || Win::OffScreen(W));
}

bool ShownAsPeer(const TWnd* W) { return (W->Style & WS_VISIBLE) && !(W->Minimized && W->IsChild()); }

// Windows are placed and painted in device pixels; a display that Qt scales shows them shrunk or
// grown and out of place. Said once, as it comes from how the program started.
void CheckScale(const QWidget* P) {
    static bool Told = false;
    const qreal Ratio = P->devicePixelRatioF();
    if (Told || !Win::RealDisplay() || qFuzzyCompare(Ratio, qreal(1))) return;
    Told = true;
    qWarning("Window layer: the display scales windows by %g; PrepareDisplay() must run before the QApplication "
             "is created",
             double(Ratio));
}
}  // namespace

void Win::CreatePeer(TWnd* W) {
    if (W->Peer || !qobject_cast<QApplication*>(QCoreApplication::instance()) || OffMonitors(W)) return;
    TWndPeer* P;
    if (W->IsChild()) {
        if (!W->Parent->Peer) return;
        P = new TWndPeer(W, W->Parent->Peer, Qt::Widget);
    } else {
        Qt::WindowFlags F = Qt::FramelessWindowHint;
        const bool Popup = (W->Style & WS_POPUP) && (W->Style & WS_CAPTION) != WS_CAPTION;
        if (Popup || (W->ExStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW)))
            F |= Qt::Tool | Qt::WindowDoesNotAcceptFocus | (Popup ? Qt::X11BypassWindowManagerHint : Qt::WindowType(0));
        else
            F |= Qt::Window;
        if (W->ExStyle & WS_EX_TOPMOST) F |= Qt::WindowStaysOnTopHint;
        P = new TWndPeer(W, nullptr, F);
        P->setAttribute(Qt::WA_ShowWithoutActivating);
        P->setWindowTitle(W->Text);
    }
    W->Peer = P;
    if (!W->IsChild()) CheckScale(P);
    {
        TSyncGuard G(P);
        P->setGeometry(PeerGeometry(W));
        if (W->HasWindowRgn) P->setMask(W->WindowRgn);
    }
    for (TWnd* C : W->Children) CreatePeer(C);
    SyncPeerZOrder(W);
    SyncPeerVisible(W);
}

namespace {
// Keys typed ahead of a window's going (Escape that closes a dialog, then at once Ctrl+F) are sent by
// the display to the window that had its focus when they were typed, and may come after the window is
// gone: the layer gives every key to the window that has the focus when the key is taken, but the
// display's window must still be there for Qt to hand the key over. So a top-level peer outlives its
// window, hidden, until what the display sent it has surely come: two rounds of Qt's events and a second
// on the clock. (Qt's own round trip would handle events inside the window's destruction.)
struct TRetiredPeer {
    QPointer<TWndPeer> Peer;
    int Rounds = 0;
    QElapsedTimer Since;
};
std::vector<TRetiredPeer>& RetiredPeers() {
    static std::vector<TRetiredPeer> L;
    return L;
}

bool RetirePeer(TWndPeer* P) {
    if (!Win::RealDisplay() || P->parentWidget() || !P->testAttribute(Qt::WA_WState_Created) ||
        QCoreApplication::closingDown())
        return false;
    P->Retired = true;
    TRetiredPeer R;
    R.Peer = P;
    R.Since.start();
    RetiredPeers().push_back(std::move(R));
    return true;
}
}  // namespace

void Win::DestroyPeer(TWnd* W) {
    for (TWnd* C : W->Children) DestroyPeer(C);
    if (!W->Peer) return;
    TWndPeer* P = W->Peer;
    W->Peer = nullptr;
    P->RetiredOrigin = W->WindowOrigin();
    P->Wnd = nullptr;
    P->hide();
    if (!RetirePeer(P)) delete P;
}

void Win::FreeRetiredPeers() {
    auto& L = RetiredPeers();
    if (L.empty()) return;
    constexpr int RetiredRounds = 2;
    constexpr qint64 RetiredMs = 1000;
    std::erase_if(L, [](TRetiredPeer& R) {
        if (!R.Peer) return true;
        if (++R.Rounds < RetiredRounds || R.Since.elapsed() < RetiredMs) return false;
        delete R.Peer.data();
        return true;
    });
}

void Win::SyncPeerGeometry(TWnd* W) {
    if (!W->Peer) {
        if (!W->IsChild()) CreatePeer(W);  // come onto a monitor
        return;
    }
    TSyncGuard G(W->Peer);
    W->Peer->setGeometry(PeerGeometry(W));
    if (W->HasWindowRgn) W->Peer->setMask(W->WindowRgn);
    else W->Peer->clearMask();
    W->Peer->update();
}

void Win::SyncPeersToMonitors() {
    const std::vector<TWnd*> L = TopLevels();
    for (TWnd* W : L)
        if (Get(W) && !W->Destroying && !W->Peer) CreatePeer(W);
}

void Win::SyncPeerVisible(TWnd* W) {
    if (!W->Peer) return;
    TSyncGuard G(W->Peer);
    if (ShownAsPeer(W)) {
        if (!W->IsChild() && W->Minimized) W->Peer->showMinimized();
        else W->Peer->show();
        // A window the display maps goes on top of everything; the layer's order may want it lower.
        if (!W->IsChild() && RealDisplay()) SyncPeerZOrder(W);
        if (!W->IsChild() && RealDisplay() && ActiveWindow() == W) W->Peer->activateWindow();
    } else {
        W->Peer->hide();
    }
    // A popup that holds the capture grabs the pointer while its peer is shown.
    if (!W->IsChild() && RealDisplay()) SyncPeerGrab(Get(GetCapture()));
}

void Win::SyncPeerZOrder(TWnd* W) {
    if (!W->Peer) return;
    if (W->IsChild()) {
        const auto& L = W->Parent->Children;
        auto It = std::find(L.begin(), L.end(), W);
        if (It == L.begin()) W->Peer->raise();
        else if (It != L.end() && (*(It - 1))->Peer) W->Peer->stackUnder((*(It - 1))->Peer);
    } else if (RealDisplay()) {
        // The display stacks our windows as the layer has them: each shown one raised from the bottom up
        // (owned windows above their owners, topmost ones above the rest). The topmost ones also tell the
        // window manager, to stay above other programs' windows.
        const std::vector<TWnd*> L = TopLevels();
        for (auto It = L.rbegin(); It != L.rend(); ++It) {
            TWnd* T = *It;
            if (!T->Peer || !T->Peer->isVisible()) continue;
            if (QWindow* H = T->Peer->windowHandle()) {
                const bool Top = (T->ExStyle & WS_EX_TOPMOST) != 0;
                if (H->flags().testFlag(Qt::WindowStaysOnTopHint) != Top) H->setFlag(Qt::WindowStaysOnTopHint, Top);
            }
            T->Peer->raise();
        }
    }
}

void Win::ShowImage(TWnd* W, const QRect& WindowRect) {
    if (W->Peer) W->Peer->update(WindowRect);
}

namespace {
bool GCursorHidden = false;
}

void Win::HidePeerCursor(bool Hidden, HCURSOR Cursor) {
    if (GCursorHidden == Hidden) return;
    GCursorHidden = Hidden;
    SyncPeerCursor(Cursor);
}

void Win::SyncPeerCursor(HCURSOR Cursor) {
    if (!RealDisplay()) return;
    QCursor C(Qt::ArrowCursor);
    if (GCursorHidden) Cursor = nullptr;
    switch (StockCursorId(Cursor)) {
    case IDC_IBEAM: C = QCursor(Qt::IBeamCursor); break;
    case IDC_WAIT: C = QCursor(Qt::WaitCursor); break;
    case IDC_CROSS: C = QCursor(Qt::CrossCursor); break;
    case IDC_UPARROW: C = QCursor(Qt::UpArrowCursor); break;
    case IDC_SIZENWSE: C = QCursor(Qt::SizeFDiagCursor); break;
    case IDC_SIZENESW: C = QCursor(Qt::SizeBDiagCursor); break;
    case IDC_SIZEWE: C = QCursor(Qt::SizeHorCursor); break;
    case IDC_SIZENS: C = QCursor(Qt::SizeVerCursor); break;
    case IDC_SIZE: case IDC_SIZEALL: C = QCursor(Qt::SizeAllCursor); break;
    case IDC_NO: C = QCursor(Qt::ForbiddenCursor); break;
    case IDC_HAND: C = QCursor(Qt::PointingHandCursor); break;
    case IDC_APPSTARTING: C = QCursor(Qt::BusyCursor); break;
    case IDC_HELP: C = QCursor(Qt::WhatsThisCursor); break;
    case IDC_ARROW: break;
    default:
        if (Cursor && IsIcon(Cursor)) {
            TGdiIcon* I = Cursor;
            RealizeIcon(I);  // a resource cursor is decoded when first shown
            QImage Img(I->Color.size(), QImage::Format_ARGB32);
            for (int Y = 0; Y < Img.height(); ++Y)
                for (int X = 0; X < Img.width(); ++X) {
                    const bool Transparent = !I->Mask.isNull() && qRed(I->Mask.pixel(X, Y)) > 127;
                    Img.setPixel(X, Y, Transparent ? 0 : (I->Color.pixel(X, Y) | 0xFF000000u));
                }
            C = QCursor(QPixmap::fromImage(Img), I->HotX, I->HotY);
        }
        break;
    }
    if (GCursorHidden) C = QCursor(Qt::BlankCursor);
    if (QGuiApplication::overrideCursor()) QGuiApplication::changeOverrideCursor(C);
    else QGuiApplication::setOverrideCursor(C);
}

QWidget* PeerWidget(HWND Wnd) {
    TWnd* W = Win::Get(Wnd);
    return W ? W->Peer : nullptr;
}

namespace {
QPointer<QWidget> GGrabbing;
bool GDragGrab = false;  // the grab lasts while the buttons are down
}  // namespace

void Win::SyncPeerGrab(TWnd* Capture) {
    if (!RealDisplay()) return;
    TWnd* Root = Capture ? Capture->Root() : nullptr;
    QWidget* Peer = Root && Root->Peer && Root->Peer->isVisible() ? Root->Peer : nullptr;
    // A popup grabs while it holds the capture. A normal window's capture taken while a button is down
    // grabs until the buttons are up: the display sends the drag to the widget the press went to, and
    // Qt drops the moves and the release once that widget is gone (a cell editor that the press closed
    // before its view took the mouse).
    const bool Popup = Root && (Root->Style & WS_POPUP);
    const bool Drag = !Popup && QGuiApplication::mouseButtons() != Qt::NoButton;
    QWidget* Want = Peer && (Popup || Drag || (GDragGrab && GGrabbing == Peer)) ? Peer : nullptr;
    if (GGrabbing == Want) return;
    if (GGrabbing) GGrabbing->releaseMouse();
    GGrabbing = Want;
    GDragGrab = Want && !Popup;
    if (Want) Want->grabMouse();
}

void Win::EndPeerDragGrab() {
    if (!GDragGrab || QGuiApplication::mouseButtons() != Qt::NoButton) return;
    GDragGrab = false;
    if (GGrabbing) GGrabbing->releaseMouse();
    GGrabbing = nullptr;
}

TWnd* Win::WndOfQtWindow(const QWindow* Window) {
    if (!Window) return nullptr;
    for (TWnd* W : TopLevels())
        if (W->Peer && W->Peer->windowHandle() == Window) return W;
    return nullptr;
}
