#pragma once
// The class library's controls over the window layer: TControl, TWinControl (a window of its own),
// TGraphicControl (painted by its parent) and TCustomControl (a window with a canvas), with their
// message handlers, focus, alignment and anchors, and the events the form resources bind.
//
// Message handlers. A class lists its handlers once in its .cpp:
//     BEGIN_MESSAGE_MAP(TFoo, TBar)
//         MESSAGE_HANDLER(WM_PAINT, WMPaint)
//     END_MESSAGE_MAP
// with DECLARE_MESSAGE_MAP in its body. Dispatch finds the handler of the most derived class that has one
// for the message, else calls DefaultHandler; inside a handler INHERITED_MESSAGE(Message) passes the
// message on to the ancestors' handler (or DefaultHandler), as `inherited` does in a message method.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Reflection.h"
#include "platform/core/Set.h"
#include "platform/graphics/Graphics.h"
#include "platform/windows/WinApi.h"

#include <functional>
#include <unordered_map>
#include <vector>

class TControl;
class TWinControl;
class TCustomForm;

ENUM(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom)
ENUM(TAnchorKind, akLeft, akTop, akRight, akBottom)
using TAnchors = TSet<TAnchorKind>;
ENUM(TMouseButton, mbLeft, mbRight, mbMiddle)
ENUM(TShiftStateItem, ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble)
using TShiftState = TSet<TShiftStateItem>;

using TCursor = SmallInt;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6,
                  crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11, crDrag = -12,
                  crNoDrop = -13, crHSplit = -14, crVSplit = -15, crMultiDrag = -16, crSQLWait = -17, crNo = -18,
                  crAppStart = -19, crHelp = -20, crHandPoint = -21, crSizeAll = -22, crSize = crSizeAll;

enum TControlStyleItem {
    csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed, csSetCaption, csOpaque,
    csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible, csReplicatable, csNoStdEvents,
    csDisplayDragImage, csReflector, csActionClient, csMenuEvents,
};
using TControlStyle = TSet<TControlStyleItem>;
enum TControlStateItem {
    csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing, csCreating, csPaintCopy,
    csCustomPaint, csDestroyingHandle, csDocking,
};
using TControlState = TSet<TControlStateItem>;

using TMouseEvent = TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = TEvent<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = TEvent<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = TEvent<void(TObject* Sender, QChar& Key)>;
using TWndMethod = std::function<void(TMessage& Message)>;

// ---- Drag and drop ----
// A drag starts at BeginDrag (by itself on a press when DragMode is dmAutomatic), follows the mouse once it
// has moved DragThreshold pixels (at once when immediate), asks each control under the pointer through
// DragOver whether it takes the source, and ends with DragDrop on the control under the release when it
// did; Escape, a right press or a lost capture cancel it. The source the controls hear is the dragged
// control, or the drag object OnStartDrag supplied.
ENUM(TDragMode, dmManual, dmAutomatic)
ENUM(TDragState, dsDragEnter, dsDragLeave, dsDragMove)
class TDragObject : public TObject {
public:
    TDragObject() = default;
    ~TDragObject() override = default;
    // The control under the pointer and the pointer on the screen.
    TControl* DragTarget() const { return FDragTarget; }
    TPoint DragPos() const { return FDragPos; }
    bool Cancelling() const { return FCancelling; }
    bool Dropped() const { return FDropped; }
    virtual TCursor GetDragCursor(bool Accepted, int X, int Y);
    // Called when the drag ends (Accepted: dropped on a control that took it).
    virtual void Finished(TObject* Target, int X, int Y, bool Accepted);

private:
    TControl* FDragTarget = nullptr;
    TPoint FDragPos;
    bool FCancelling = false, FDropped = false;
    friend struct TDragRun;
};
// The drag object of a dragged control: the controls hear the control itself as the source.
class TDragControlObject : public TDragObject {
public:
    explicit TDragControlObject(TControl* AControl) : FControl(AControl) {}
    TControl* Control() const { return FControl; }
    TCursor GetDragCursor(bool Accepted, int X, int Y) override;
    void Finished(TObject* Target, int X, int Y, bool Accepted) override;

private:
    TControl* FControl;
};
using TDragOverEvent = TEvent<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = TEvent<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TStartDragEvent = TEvent<void(TObject* Sender, TDragObject*& DragObject)>;
using TEndDragEvent = TEvent<void(TObject* Sender, TObject* Target, int X, int Y)>;
// Ends the running drag without a drop (nothing when none runs).
void CancelDrag();
// The object of the running drag (nullptr when none runs).
TDragObject* ActiveDragObject();

// What this layer needs of the menus and actions built above it (platform/controls); each hook is empty
// until that layer starts.
struct TControlHooks {
    // A key going down at the focused control (CN_KEYDOWN, CN_SYSKEYDOWN), before dialog keys: true when
    // a popup menu, the form's menu or action lists, or the main form took it as a shortcut.
    std::function<bool(TWinControl* Control, TMessage& Message)> IsMenuKey;
    // Shows Control's PopupMenu at a screen point ((-1, -1): asked from the keyboard); true when it did.
    std::function<bool(TControl* Control, TPoint ScreenPos)> ContextPopup;
    // Idle time: brings the action links of a visible form's controls up to date.
    std::function<void(TCustomForm* Form)> UpdateActions;
};
TControlHooks& ControlHooks();

// The shift state of a key or mouse message, and of the keyboard now.
TShiftState KeysToShiftState(UINT Keys);
TShiftState KeyDataToShiftState(LPARAM KeyData);
TShiftState GetShiftState();

// ---- Message maps ----
struct TMessageMap {
    const TMessageMap* Parent = nullptr;
    std::unordered_map<UINT, void (*)(TControl*, TMessage&)> Handlers;
};

#define DECLARE_MESSAGE_MAP                                                    \
public:                                                                        \
    static const TMessageMap& StaticMessageMap();                             \
    const TMessageMap& MessageMap() const override { return StaticMessageMap(); }

#define BEGIN_MESSAGE_MAP(Class, Base)                                         \
    const TMessageMap& Class::StaticMessageMap() {                             \
        using ThisClass [[maybe_unused]] = Class;                              \
        static const TMessageMap Map = [] {                                    \
            TMessageMap M;                                                     \
            M.Parent = &Base::StaticMessageMap();
#define MESSAGE_HANDLER(Msg, Method)                                           \
            M.Handlers[Msg] = [](TControl* C, TMessage& Message) { static_cast<ThisClass*>(C)->Method(Message); };
#define END_MESSAGE_MAP                                                        \
            return M;                                                          \
        }();                                                                   \
        return Map;                                                            \
    }
#define INHERITED_MESSAGE(Message) DispatchFrom(inherited::StaticMessageMap(), Message)

// Size limits of a control (0: none).
class TSizeConstraints : public TPersistent {
    DECLARE_CLASS(TSizeConstraints, TPersistent)
public:
    explicit TSizeConstraints(TControl* Control) : FControl(Control) {}
    TSizeConstraints() = default;
    void Assign(TPersistent* Source) override;
    Integer MaxHeight = 0, MaxWidth = 0, MinHeight = 0, MinWidth = 0;
    void SetMaxHeight(Integer V) { MaxHeight = V; Change(); }
    void SetMaxWidth(Integer V) { MaxWidth = V; Change(); }
    void SetMinHeight(Integer V) { MinHeight = V; Change(); }
    void SetMinWidth(Integer V) { MinWidth = V; Change(); }
    TNotifyEvent OnChange;

private:
    void Change();
    TControl* FControl = nullptr;
};

// A control's font, kept inside the control (a form reads hundreds of controls: one allocation less
// each) and used as the pointer it was.
class TControlFont {
public:
    TFont* get() const { return &FFont; }
    TFont* operator->() const { return &FFont; }
    TFont& operator*() const { return FFont; }

private:
    mutable TFont FFont;
};

class TControl : public TComponent {
    DECLARE_CLASS(TControl, TComponent)
public:
    static const TMessageMap& StaticMessageMap();
    virtual const TMessageMap& MessageMap() const { return StaticMessageMap(); }

    explicit TControl(TComponent* AOwner);
    ~TControl() override;
    void BeforeDestruction() override;

    // Messages
    TWndMethod WindowProc;  // replaceable (subclassing); WndProc by default
    virtual void WndProc(TMessage& Message);
    void Dispatch(TMessage& Message);
    void DispatchFrom(const TMessageMap& Map, TMessage& Message);
    virtual void DefaultHandler(TMessage& Message);
    LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);

    // Parent and geometry
    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);
    Integer Left() const { return FLeft; }
    Integer Top() const { return FTop; }
    Integer Width() const { return FWidth; }
    Integer Height() const { return FHeight; }
    void SetLeft(Integer V) { SetBounds(V, FTop, FWidth, FHeight); }
    void SetTop(Integer V) { SetBounds(FLeft, V, FWidth, FHeight); }
    void SetWidth(Integer V) { SetBounds(FLeft, FTop, V, FHeight); }
    void SetHeight(Integer V) { SetBounds(FLeft, FTop, FWidth, V); }
    virtual void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
    virtual TRect ClientRect();
    Integer ClientWidth() { return ClientRect().Width(); }
    Integer ClientHeight() { return ClientRect().Height(); }
    void SetClientWidth(Integer V) { SetClientSize(V, ClientHeight()); }
    void SetClientHeight(Integer V) { SetClientSize(ClientWidth(), V); }
    virtual void SetClientSize(Integer W, Integer H);
    virtual TPoint ClientOrigin();
    TPoint ClientToScreen(const TPoint& P);
    TPoint ScreenToClient(const TPoint& P);
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value);
    // Made on first use: most controls have no limits.
    TSizeConstraints* Constraints() const;
    void SetConstraints(TSizeConstraints* Value) { Constraints()->Assign(Value); }

    // State
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    virtual bool Showing() const;
    String Caption() const { return GetText(); }
    void SetCaption(const String& V) { SetText(V); }
    String Text() const { return GetText(); }
    virtual String GetText() const { return FText; }
    virtual void SetText(const String& Value);
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    String Hint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool Value);
    TComponent* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TComponent* Value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    Integer HelpContext() const { return FHelpContext; }
    void SetHelpContext(Integer Value) { FHelpContext = Value; }
    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle V) { FControlStyle = V; }
    TControlState ControlState() const { return FControlState; }
    void SetControlState(TControlState V) { FControlState = V; }

    // Painting
    virtual void Invalidate();
    virtual void Update();
    virtual void Repaint();
    void Refresh() { Repaint(); }
    void BringToFront();
    void SendToBack();

    // Form resources
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;

    virtual void Click();
    virtual void DblClick();

    TNotifyEvent OnClick, OnDblClick, OnResize;
    TMouseEvent OnMouseDown, OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnMouseEnter, OnMouseLeave;

    // A control under a screen point as the mouse finds it (nullptr when the point is over no control).
    static TControl* FindDragTarget(TPoint ScreenPos, bool AllowDisabled);

    // Drag and drop (Threshold -1: the mouse's)
    TDragMode DragMode() const { return FDragMode; }
    virtual void SetDragMode(TDragMode Value) { FDragMode = Value; }
    TCursor DragCursor() const { return FDragCursor; }
    void SetDragCursor(TCursor Value) { FDragCursor = Value; }
    void BeginDrag(bool Immediate, int Threshold = -1);
    void EndDrag(bool Drop);
    bool Dragging() const;
    virtual void DragDrop(TObject* Source, int X, int Y);
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TStartDragEvent OnStartDrag;
    TEndDragEvent OnEndDrag;

protected:
    void Loaded() override;
    void ReadState(TReader* Reader) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void ChangeScale(int M, int D);
    virtual void Resize();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void ConstrainedResize(Integer& MinWidth, Integer& MinHeight, Integer& MaxWidth, Integer& MaxHeight);
    void ApplyConstraints(Integer& AWidth, Integer& AHeight);
    void UpdateBoundsRect(const TRect& R);
    void RequestAlign();
    virtual void VisibleChanging() {}
    void InvalidateControl(bool IsVisible, bool IsOpaque);
    void FontChanged(TObject* Sender);
    void UpdateAnchorRules();

    // Handlers
    void WMLButtonDown(TMessage& M);
    void WMRButtonDown(TMessage& M);
    void WMMButtonDown(TMessage& M);
    void WMLButtonDblClk(TMessage& M);
    void WMLButtonUp(TMessage& M);
    void WMRButtonUp(TMessage& M);
    void WMMButtonUp(TMessage& M);
    void WMMouseMove(TMessage& M);
    void WMCancelMode(TMessage& M);
    void CMParentFontChanged(TMessage& M);
    void CMParentColorChanged(TMessage& M);
    void CMParentShowHintChanged(TMessage& M);
    void CMMouseEnter(TMessage& M);
    void CMMouseLeave(TMessage& M);
    void CMHitTest(TMessage& M);
    void WMContextMenu(TMessage& M);
    // Drag and drop: whether the control takes Source here; the start and end of its own drag.
    virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
    virtual void DoStartDrag(TDragObject*& DragObject);
    virtual void DoEndDrag(TObject* Target, int X, int Y);
    virtual void DragCanceled() {}
    // A press with DragMode dmAutomatic.
    void BeginAutoDrag();

    TWinControl* FParent = nullptr;
    Integer FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TAlign FAlign = alNone;
    TAnchors FAnchors{akLeft, akTop};
    TPoint FAnchorOrigin;      // distances to the parent's right and bottom edges
    TSize FAnchorParentSize;
    bool FVisible = true, FEnabled = true;
    String FText;
    TControlFont FFont;
    bool FParentFont = true;
    TColor FColor = clWindow;
    bool FParentColor = false;
    String FHint;
    bool FShowHint = false, FParentShowHint = true;
    TComponent* FPopupMenu = nullptr;
    TCursor FCursor = crDefault;
    Integer FHelpContext = 0;
    mutable std::unique_ptr<TSizeConstraints> FConstraints;  // nullptr: no limits asked for yet
    TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    TControlState FControlState;
    bool FMouseInControl = false;
    TDragMode FDragMode = dmManual;
    TCursor FDragCursor = crDrag;

    friend class TWinControl;
    friend class TApplication;
    friend class TCustomForm;
    friend struct TDragRun;
    friend class TDragControlObject;

private:
    void DoMouseDown(TMessage& M, TMouseButton Button, TShiftState Extra);
    void DoMouseUp(TMessage& M, TMouseButton Button);
};

// Creation parameters of a control's window.
struct TCreateParams {
    String Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = nullptr;
    void* Param = nullptr;
    WNDCLASSEX WindowClass;
    String WinClassName;
};

class TWinControl : public TControl {
    DECLARE_CLASS(TWinControl, TControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;
    void BeforeDestruction() override;

    HWND Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded();
    void RecreateWnd();
    // The window procedure the control's window had before the control's own (DefWindowProc by default).
    WNDPROC DefWndProc;

    void WndProc(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;

    int ControlCount() const { return int(FControls.size()); }
    TControl* Controls(int Index) const { return FControls.at(size_t(Index)); }
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    bool ContainsControl(TControl* Control) const;
    TControl* ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls = false);
    TWinControl* FindChildControl(const String& ControlName);
    void GetChildren(TGetChildProc Proc, TComponent* Root) override;
    void SetChildOrder(TComponent* Child, int Order) override;
    void DisableAlign() { ++FAlignLevel; }
    void EnableAlign();
    void Realign();

    // Focus and tab order
    virtual bool CanFocus();
    bool Focused();
    virtual void SetFocus();
    int TabOrder() const;
    void SetTabOrder(int Value);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value);
    void GetTabOrderList(std::vector<TWinControl*>& List);
    TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent);
    void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);

    TRect ClientRect() override;
    TPoint ClientOrigin() override;
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    bool Showing() const override;
    void SetParent(TWinControl* AParent) override;
    void SetVisible(bool Value) override;
    void SetEnabled(bool Value) override;
    // The window's text while it has one (a standard control keeps what the user typed).
    String GetText() const override;
    void SetText(const String& Value) override;
    void Invalidate() override;
    void Update() override;
    void Repaint() override;
    void PaintTo(HDC Dc, int X, int Y);

    TNotifyEvent OnEnter, OnExit;
    TKeyEvent OnKeyDown, OnKeyUp;
    TKeyPressEvent OnKeyPress;

    // The control whose window is Wnd (nullptr for a window of no control).
    static TWinControl* FindControl(HWND Wnd);

protected:
    void Loaded() override;
    virtual void CreateParams(TCreateParams& Params);
    virtual void CreateWnd();
    virtual void CreateWindowHandle(const TCreateParams& Params);
    // Makes the window one of a registered control class (EDIT, BUTTON, ...): that class's styles and
    // cursor, and its procedure as DefWndProc.
    void CreateSubClass(TCreateParams& Params, const String& ControlClassName);
    virtual void CreateHandle();
    virtual void DestroyHandle();
    virtual void DestroyWnd();
    virtual void DestroyWindowHandle();
    virtual void AlignControls(TControl* AControl, TRect& Rect);
    void AlignAll();
    virtual void PaintWindow(HDC Dc);
    void PaintControls(HDC Dc, TControl* First);
    void PaintHandler(TMessage& M);
    virtual void DoEnter();
    virtual void DoExit();
    virtual bool DoKeyDown(TMessage& M);
    virtual bool DoKeyPress(TMessage& M);
    virtual bool DoKeyUp(TMessage& M);
    virtual void KeyDown(Word& Key, TShiftState Shift);
    virtual void KeyUp(Word& Key, TShiftState Shift);
    virtual void KeyPress(QChar& Key);
    bool IsControlMouseMsg(TMessage& M);
    // Hands a notification from a child window (WM_COMMAND, WM_NOTIFY, owner drawing, scrolling, colours)
    // back to the control of that window as CN_*; false when the window is no control's.
    bool DoControlMsg(HWND Control, TMessage& M);
    void WMControlNotify(TMessage& M);
    void UpdateShowing();

    void WMPaint(TMessage& M);
    void WMEraseBkgnd(TMessage& M);
    void WMSetFocus(TMessage& M);
    void WMKillFocus(TMessage& M);
    void WMKeyDown(TMessage& M);
    void WMKeyUp(TMessage& M);
    void WMChar(TMessage& M);
    void WMSysKeyDown(TMessage& M);
    void WMSize(TMessage& M);
    void WMMove(TMessage& M);
    void WMWindowPosChanged(TMessage& M);
    void WMSetCursor(TMessage& M);
    void WMNCDestroy(TMessage& M);
    void WMContextMenu(TMessage& M);
    void WMHelp(TMessage& M);
    void CNKeyDown(TMessage& M);
    void CNChar(TMessage& M);
    void CNSysChar(TMessage& M);
    void CMFocusChanged(TMessage& M);
    void CMDialogKey(TMessage& M);
    void CMDialogChar(TMessage& M);
    void CMFontChanged(TMessage& M);
    void CMColorChanged(TMessage& M);
    void CMEnabledChanged(TMessage& M);
    void CMVisibleChanged(TMessage& M);
    void CMShowingChanged(TMessage& M);

    HWND FHandle = nullptr;
    std::vector<TControl*> FControls;  // graphic and windowed children, in z-order from the bottom
    std::vector<TWinControl*> FTabList;
    bool FTabStop = false;
    int FAlignLevel = 0;
    bool FShowing = false;

    friend class TControl;
    friend class TCustomForm;
    friend class TApplication;
    friend class TScreen;

private:
    LRESULT MainWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
    void UpdateBoundsFromWindow();
    void SetZOrderPosition(TControl* Control, int Position);
    // A key going down or up: the form first when it previews keys, then Handler; true when taken.
    bool DoKeyDownOrUp(TMessage& M, bool (TWinControl::*FormHandler)(TMessage&),
                       void (TWinControl::*Handler)(Word&, TShiftState));
};

// A canvas over a control's window: the DC comes from GetDC when drawing starts and goes on FreeHandle.
class TControlCanvas : public TCanvas {
    DECLARE_CLASS(TControlCanvas, TCanvas)
public:
    TControlCanvas() = default;
    ~TControlCanvas() override;
    TControl* Control() const { return FControl; }
    void SetControl(TControl* Value);
    void FreeHandle();
    // A paint DC handed in by WM_PAINT (not released by the canvas); nullptr ends it.
    void SetPaintDC(HDC Dc, TPoint Origin);

protected:
    void CreateHandle() override;

private:
    TControl* FControl = nullptr;
    HDC FOwnDC = nullptr;
    HWND FWindow = nullptr;
};

class TGraphicControl : public TControl {
    DECLARE_CLASS(TGraphicControl, TControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    // Made on first use: many controls are never painted or measured through it.
    TCanvas* Canvas() const { return ControlCanvas(); }
    TNotifyEvent OnPaint;

protected:
    virtual void Paint();
    void WMPaint(TMessage& M);

    TControlCanvas* ControlCanvas() const;

private:
    mutable std::unique_ptr<TControlCanvas> FCanvas;
};

class TCustomControl : public TWinControl {
    DECLARE_CLASS(TCustomControl, TWinControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;
    // Made on first use: many controls are never painted or measured through it.
    TCanvas* Canvas() const { return ControlCanvas(); }
    TNotifyEvent OnPaint;

protected:
    virtual void Paint();
    void PaintWindow(HDC Dc) override;
    void DestroyWnd() override;
    void WMPaint(TMessage& M);

    TControlCanvas* ControlCanvas() const;

private:
    mutable std::unique_ptr<TControlCanvas> FCanvas;
};

// The control that has the mouse captured (a graphic control captures through its parent's window).
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);
// The form a control sits on (nullptr when none).
TCustomForm* GetParentForm(TControl* Control);

// The mouse as the class library sees it.
class TMouse {
public:
    TPoint CursorPos() const;
    void SetCursorPos(const TPoint& P);
    HWND Capture() const { return GetCapture(); }
    void SetCapture(HWND Wnd);
    int DragThreshold = 5;
    bool DragImmediate = true;
    bool WheelPresent() const { return GetSystemMetrics(SM_MOUSEWHEELPRESENT) != 0; }
    int WheelScrollLines() const;
};
extern TMouse* Mouse;

// Services of the forms layer that controls use (the screen's cursors, exception reporting).
HCURSOR ScreenCursorHandle(TCursor Cursor);
TCursor ScreenCursor();
void HandleControlException(TObject* Sender);
