// TControl, TWinControl, TGraphicControl, TCustomControl and the control canvas.
#include "platform/forms/Controls.h"

#include "platform/core/Filer.h"
#include "platform/forms/Forms.h"

#include <algorithm>
#include <map>

namespace {
// Windowed controls have a platform window; graphic ones are drawn and given their mouse messages
// by the parent's window. A message from a window or from Perform goes through WindowProc, WndProc
// and Dispatch, which looks it up in the message maps, and ends in DefaultHandler if no handler is
// found. SetBounds asks the parent to lay out its children again, while fonts, colours and hint
// switches come down the tree as CM_PARENT... messages. The mouse capture and the running drag are
// shared by all controls, so a control gives up both in BeforeDestruction. GCaptureControl names
// the graphic control for which its parent's window holds the capture.
TControl* GCaptureControl = nullptr;
// The control whose left press took the capture for itself (csCaptureMouse), and the window that got it,
// until the capture is set again.
TControl* GPressCapture = nullptr;
HWND GPressCaptureWnd = nullptr;
// True while CMParentFontChanged copies the parent's font. The copy fires FontChanged, which would
// otherwise take it for a font of the control's own and clear FParentFont.
bool GUpdatingParentFont = false;
// The canvases holding a device context from GetDC: CreateHandle enters them, FreeHandle takes
// them out and FreeControlCanvasDCs walks them. Being a static inside the function, the list
// exists from its first use on.
std::vector<TControlCanvas*>& OwnDCCanvases() {
    static std::vector<TControlCanvas*> L;
    return L;
}

// Reaches direct children. Deeper levels follow because a windowed child that takes a new font or
// colour performs its own CM_FONTCHANGED or CM_COLORCHANGED, whose handler calls this again.
void NotifyChildren(TWinControl* W, UINT Msg, WPARAM WP = 0, LPARAM LP = 0) {
    for (int I = 0; I < W->ControlCount(); ++I) W->Controls(I)->Perform(Msg, WP, LP);
}

// A ParentXxx switch turned on takes the parent's value at once; while loading, Loaded does that.
void SetParentSwitch(TControl* C, bool& Switch, bool Value, UINT Msg) {
    if (Switch == Value) return;
    // Stored before the message goes out, because the handlers return at once when they find their
    // switch off. Turning a switch off keeps the value last taken from the parent.
    Switch = Value;
    if (Value && C->Parent() && !C->IsLoading()) C->Perform(Msg);
}

// A value set on the control itself stops it following its parent.
template <class T>
void SetOwnValue(TControl* C, T& Field, T Value, bool& ParentSwitch, UINT Msg) {
    if (Field != Value) {
        Field = Value;
        C->Perform(Msg);
    }
    // Cleared even when the value was the same, since setting it is what makes it the control's
    // own. The handlers that take a parent's colour or hint setting also come through here and
    // switch it back on afterwards.
    ParentSwitch = false;
}

// PixelsPerInch is compared together with Height, so equal heights at different resolutions are
// not the same font. The names are compared last, when all the rest already agrees.
bool SameFont(TFont& A, TFont& B) {
    return A.PixelsPerInch() == B.PixelsPerInch() && A.Color() == B.Color() && A.Height() == B.Height() &&
           A.Style() == B.Style() && A.Pitch() == B.Pitch() && A.Charset() == B.Charset() &&
           A.Orientation() == B.Orientation() && A.Name() == B.Name();
}

// The control takes every value it follows from its parent.
void TakeParentValues(TControl* C) {
    // The handlers test the same switches again; asking here spares the message for a control that
    // does not follow its parent.
    if (C->ParentColor()) C->Perform(CM_PARENTCOLORCHANGED);
    if (C->ParentFont()) C->Perform(CM_PARENTFONTCHANGED);
    if (C->ParentShowHint()) C->Perform(CM_PARENTSHOWHINTCHANGED);
}
}  // namespace

// ---- The running drag ----
// Its capture window takes the mouse while the drag runs: moves follow it, the left button's release
// drops, a right press or a lost capture cancels.
struct TDragRun {
    // Set to null by ControlGoing when the dragged control is destroyed, so the run does not call
    // into it while it ends.
    TControl* Control = nullptr;
    // Null until DoStartDrag has returned. ActiveDragObject therefore answers null during
    // OnStartDrag, although the run is already current.
    TDragObject* Object = nullptr;
    bool OwnObject = false;  // made here (not given by OnStartDrag)
    bool Active = false;     // past the threshold
    int Threshold = 0;
    TPoint Start;
    // The last answer of the target under the mouse. Done needs it for a drop, so a target that
    // accepted on entry can still refuse on a later move.
    bool Accepted = false;
    // Done clears it before destroying the window, so CaptureProc passes the messages of that
    // destruction to DefWindowProc.
    HWND Capture = nullptr;
    // Lets the body of Done run once: the last dsDragLeave calls a handler, which may ask for the
    // end of the drag again.
    bool Ending = false;

    // Returned by reference so that Begin and Done can set it. A handler called during a drag may
    // end it and so delete the run; code that goes on afterwards compares Current() with its own
    // pointer before it uses a member.
    static TDragRun*& Current() {
        static TDragRun* R = nullptr;
        return R;
    }
    // What the drag handlers get as their Source: the dragged control when the object is a
    // TDragControlObject, otherwise the drag object itself.
    TObject* Source() const {
        if (auto* C = dynamic_cast<TDragControlObject*>(Object)) return C->Control();
        return Object;
    }
    static void Begin(TControl* Control, bool Immediate, int Threshold);
    void MoveTo(TPoint Screen);
    void Done(bool Drop);
    bool AskTarget(TControl* Target, TPoint Screen, TDragState State);
    static void ControlGoing(TControl* C);
    static LRESULT CaptureProc(HWND W, UINT Msg, WPARAM WP, LPARAM LP);
};

// May be null. The drag code then uses a threshold of 5 pixels, and an automatic drag starts at
// once.
TMouse* Mouse = nullptr;

// Callbacks that may be left unset. The places here that use one test it first, so an unset hook
// just leaves its step out.
TControlHooks& ControlHooks() {
    static TControlHooks Hooks;
    return Hooks;
}

// The MK_ flags of a mouse message do not tell about Alt, so that one is asked of GetKeyState,
// where a negative value means held down. MK_SHIFT with MK_LBUTTON gives ssShift and ssLeft, and
// ssAlt as well if Alt is down.
TShiftState KeysToShiftState(UINT Keys) {
    TShiftState S;
    if (Keys & MK_SHIFT) S.Include(ssShift);
    if (Keys & MK_CONTROL) S.Include(ssCtrl);
    if (Keys & MK_LBUTTON) S.Include(ssLeft);
    if (Keys & MK_RBUTTON) S.Include(ssRight);
    if (Keys & MK_MBUTTON) S.Include(ssMiddle);
    if (GetKeyState(VK_MENU) < 0) S.Include(ssAlt);
    return S;
}

// Alt comes from the key data of the message. Shift and Ctrl are not in it and are read from the
// keyboard state.
TShiftState KeyDataToShiftState(LPARAM KeyData) {
    TShiftState S;
    if (GetKeyState(VK_SHIFT) < 0) S.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0) S.Include(ssCtrl);
    if (KeyData & AltMask) S.Include(ssAlt);
    return S;
}

// For use without a message at hand: modifier keys and mouse buttons alike are read from
// GetKeyState.
TShiftState GetShiftState() {
    TShiftState S;
    if (GetKeyState(VK_SHIFT) < 0) S.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0) S.Include(ssCtrl);
    if (GetKeyState(VK_MENU) < 0) S.Include(ssAlt);
    if (GetKeyState(VK_LBUTTON) < 0) S.Include(ssLeft);
    if (GetKeyState(VK_RBUTTON) < 0) S.Include(ssRight);
    if (GetKeyState(VK_MBUTTON) < 0) S.Include(ssMiddle);
    return S;
}

// The window with the capture leads to its control. If that is the parent of GCaptureControl, the
// graphic child is the real holder; comparing the parent keeps a record left from an earlier
// capture from answering for another window.
TControl* GetCaptureControl() {
    TControl* C = TWinControl::FindControl(GetCapture());
    if (C && GCaptureControl && GCaptureControl->Parent() == C) return GCaptureControl;
    return C;
}

// Null gives the capture up. A windowed control captures with its own window, a graphic one with
// its parent's; a graphic control without a parent leaves nothing captured.
void SetCaptureControl(TControl* Control) {
    ReleaseCapture();
    GCaptureControl = nullptr;
    // Forgotten on every change of capture made here. WndProc therefore has to record its press
    // capture after calling this function, not before.
    GPressCapture = nullptr;
    if (!Control) return;
    if (auto* W = dynamic_cast<TWinControl*>(Control)) {
        SetCapture(W->Handle());
        return;
    }
    if (Control->Parent()) {
        GCaptureControl = Control;
        SetCapture(Control->Parent()->Handle());
    }
}

// Climbs to the topmost parent and answers null if that is no form, as for controls not yet placed
// on one. A form without a parent gives itself.
TCustomForm* GetParentForm(TControl* Control) {
    while (Control && Control->Parent()) Control = Control->Parent();
    return dynamic_cast<TCustomForm*>(Control);
}

// ---- TSizeConstraints ----

BEGIN_CLASS(TSizeConstraints, TPersistent)
    PROPERTY("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight) DEFAULT(0)
    PROPERTY("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth) DEFAULT(0)
    PROPERTY("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight) DEFAULT(0)
    PROPERTY("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth) DEFAULT(0)
END_CLASS

void TSizeConstraints::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TSizeConstraints*>(Source)) {
        // The fields are written directly, followed by a single Change, so the control is not
        // fitted to a mixture of old and new limits.
        MaxHeight = S->MaxHeight, MaxWidth = S->MaxWidth, MinHeight = S->MinHeight, MinWidth = S->MinWidth;
        Change();
        return;
    }
    inherited::Assign(Source);
}

// Setting the control to the bounds it already has is enough, as SetBounds applies the limits: a
// control 50 wide whose MinWidth becomes 80 grows to 80. While it is loading it is left alone, but
// OnChange is still raised.
void TSizeConstraints::Change() {
    if (FControl && !FControl->IsLoading()) FControl->SetBounds(FControl->Left(), FControl->Top(), FControl->Width(), FControl->Height());
    OnChange(this);
}

// ---- TControl ----

BEGIN_CLASS(TControl, TComponent)
    PROPERTY("Left", &TControl::Left, &TControl::SetLeft)
    PROPERTY("Top", &TControl::Top, &TControl::SetTop)
    PROPERTY("Width", &TControl::Width, &TControl::SetWidth)
    PROPERTY("Height", &TControl::Height, &TControl::SetHeight)
    PROPERTY("Align", &TControl::Align, &TControl::SetAlign) DEFAULT(alNone)
    PROPERTY("Anchors", &TControl::Anchors, &TControl::SetAnchors) DEFAULT((TAnchors{akLeft, akTop}))
    PROPERTY("Constraints", &TControl::Constraints, &TControl::SetConstraints)
    PROPERTY("Caption", &TControl::Caption, &TControl::SetCaption)
    PROPERTY("Color", &TControl::Color, &TControl::SetColor) DEFAULT(clWindow) TYPE_NAME("TColor")
        STORED([](TObject* O) { return !static_cast<TControl*>(O)->ParentColor(); })
    PROPERTY("Cursor", &TControl::Cursor, &TControl::SetCursor) DEFAULT(crDefault) TYPE_NAME("TCursor")
    PROPERTY("Enabled", &TControl::Enabled, &TControl::SetEnabled) DEFAULT(true)
    PROPERTY("Font", &TControl::Font, &TControl::SetFont)
        STORED([](TObject* O) { return !static_cast<TControl*>(O)->ParentFont(); })
    PROPERTY("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext) DEFAULT(0)
    PROPERTY("Hint", &TControl::Hint, &TControl::SetHint)
    PROPERTY("ParentColor", &TControl::ParentColor, &TControl::SetParentColor) DEFAULT(false)
    PROPERTY("ParentFont", &TControl::ParentFont, &TControl::SetParentFont) DEFAULT(true)
    PROPERTY("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint) DEFAULT(true)
    PROPERTY("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu)
    PROPERTY("ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
        STORED([](TObject* O) { return !static_cast<TControl*>(O)->ParentShowHint(); })
    PROPERTY("Visible", &TControl::Visible, &TControl::SetVisible) DEFAULT(true)
    PROPERTY("OnClick", &TControl::OnClick, &TControl::OnClick)
    PROPERTY("OnDblClick", &TControl::OnDblClick, &TControl::OnDblClick)
    PROPERTY("OnMouseDown", &TControl::OnMouseDown, &TControl::OnMouseDown)
    PROPERTY("OnMouseMove", &TControl::OnMouseMove, &TControl::OnMouseMove)
    PROPERTY("OnMouseUp", &TControl::OnMouseUp, &TControl::OnMouseUp)
    PROPERTY("OnResize", &TControl::OnResize, &TControl::OnResize)
    PROPERTY("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor) DEFAULT(crDrag) TYPE_NAME("TCursor")
    PROPERTY("DragMode", &TControl::DragMode, &TControl::SetDragMode) DEFAULT(dmManual)
    PROPERTY("OnDragDrop", &TControl::OnDragDrop, &TControl::OnDragDrop)
    PROPERTY("OnDragOver", &TControl::OnDragOver, &TControl::OnDragOver)
    PROPERTY("OnEndDrag", &TControl::OnEndDrag, &TControl::OnEndDrag)
    PROPERTY("OnStartDrag", &TControl::OnStartDrag, &TControl::OnStartDrag)
END_CLASS

const TMessageMap& TControl::StaticMessageMap() {
    using ThisClass = TControl;
    // Made at the first call and kept for the whole run. DispatchFrom uses the map's address as
    // part of its cache key, so it must stay one static object and not be built per call.
    static const TMessageMap Map = [] {
        TMessageMap M;
        MESSAGE_HANDLER(WM_LBUTTONDOWN, WMLButtonDown)
        MESSAGE_HANDLER(WM_RBUTTONDOWN, WMRButtonDown)
        MESSAGE_HANDLER(WM_MBUTTONDOWN, WMMButtonDown)
        MESSAGE_HANDLER(WM_LBUTTONDBLCLK, WMLButtonDblClk)
        MESSAGE_HANDLER(WM_LBUTTONUP, WMLButtonUp)
        MESSAGE_HANDLER(WM_RBUTTONUP, WMRButtonUp)
        MESSAGE_HANDLER(WM_MBUTTONUP, WMMButtonUp)
        MESSAGE_HANDLER(WM_MOUSEMOVE, WMMouseMove)
        MESSAGE_HANDLER(WM_CANCELMODE, WMCancelMode)
        MESSAGE_HANDLER(CM_PARENTFONTCHANGED, CMParentFontChanged)
        MESSAGE_HANDLER(CM_PARENTCOLORCHANGED, CMParentColorChanged)
        MESSAGE_HANDLER(CM_PARENTSHOWHINTCHANGED, CMParentShowHintChanged)
        MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter)
        MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
        MESSAGE_HANDLER(CM_HITTEST, CMHitTest)
        MESSAGE_HANDLER(WM_CONTEXTMENU, WMContextMenu)
        return M;
    }();
    return Map;
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    // A change made directly to the font object also arrives at FontChanged this way, not just one
    // made through the property.
    FFont->OnChange.Bind(this, &TControl::FontChanged);
    // Perform and MainWndProc both enter through WindowProc. Code that replaces it sees every
    // message those two deliver and must call the former procedure to keep the control working.
    WindowProc = [this](TMessage& M) { WndProc(M); };
}

// After BeforeDestruction FParent is null and nothing is left to do here. These lines count for an
// object deleted without that step.
TControl::~TControl() {
    if (GCaptureControl == this) GCaptureControl = nullptr;
    if (GPressCapture == this) GPressCapture = nullptr;
    if (FParent) FParent->RemoveControl(this);
}

// The object still has its full class here, so handlers of derived classes can run. In the
// destructor virtual calls would no longer reach them.
void TControl::BeforeDestruction() {
    if (GCaptureControl == this) SetCaptureControl(nullptr);
    if (GPressCapture == this) GPressCapture = nullptr;
    // Comes before the parent link is cut: an ending drag may still tell its target, and that
    // needs the control tree to work out positions.
    TDragRun::ControlGoing(this);
    if (Application) Application->ControlDestroyed(this);
    if (FParent) FParent->RemoveControl(this);
    inherited::BeforeDestruction();
}

void TControl::WndProc(TMessage& M) {
    switch (M.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A press on a control dragged by itself starts the drag and goes no further.
        if (FDragMode == dmAutomatic && !IsDesigning() && !Dragging()) {
            BeginAutoDrag();
            return;
        }
        // Without csDoubleClicks the second press of a double click is treated as a plain one, so
        // two quick clicks give two OnClick and no OnDblClick.
        if (!FControlStyle.Contains(csDoubleClicks)) M.Msg = WM_LBUTTONDOWN;
        if (FControlStyle.Contains(csCaptureMouse)) {
            SetCaptureControl(this);
            // Recorded after SetCaptureControl, which clears it. The window is read back with
            // GetCapture because for a graphic control it is the parent's.
            GPressCapture = this;
            GPressCaptureWnd = GetCapture();
        }
        // Marks a press that the release may turn into a Click. A starting drag or WM_CANCELMODE
        // removes the mark, and the release then clicks nothing.
        if (FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
        FControlState.Include(csLButtonDown);
        break;
    case WM_LBUTTONUP:
        // Done before the handlers run, because the object may not outlive them.
        FControlState.Exclude(csLButtonDown);
        Dispatch(M);
        // The capture the press took here goes with the release here too, also when the control's own
        // handler of the release does not pass it on (a cell editor's did not: every click after it went
        // to the editor, and the dialog's buttons were dead). A capture taken since (a list the release
        // opened) is the taker's. The control may be gone by now: only its address is compared.
        if (GPressCapture == this && GetCapture() == GPressCaptureWnd) SetCaptureControl(nullptr);
        return;
    default: break;
    }
    Dispatch(M);
}

void TControl::Dispatch(TMessage& M) { DispatchFrom(MessageMap(), M); }

namespace {
// The handler of a message from a map up through its ancestors' maps, kept per (map, message) once
// found (nullptr: none, the default handler takes it): looking in each map of the chain in turn was a
// good part of dispatching. Maps never change once made. Direct-mapped: a clash costs only a new search.
struct TDispatchEntry {
    // Null marks an unused slot. No map has that address, so a fresh entry cannot match by
    // accident.
    const TMessageMap* Map = nullptr;
    UINT Msg = 0;
    void (*Handler)(TControl*, TMessage&) = nullptr;
};
}  // namespace

void TControl::DispatchFrom(const TMessageMap& Map, TMessage& M) {
    // Tied to the shift by 54 below: the top 10 bits of a 64-bit number give 0 to 1023. A change
    // to one needs the matching change to the other.
    constexpr std::size_t Slots = 1024;
    // One cache per thread, so it needs no lock.
    thread_local std::vector<TDispatchEntry> Cache(Slots);
    // The multiplication spreads nearby addresses and message numbers over the high bits, which
    // are the ones used as the index. The shift keeps the message number from lying straight on
    // the low bits of the address.
    const uint64_t H = (uint64_t(reinterpret_cast<std::uintptr_t>(&Map)) ^ (uint64_t(M.Msg) << 20)) * 0x9E3779B97F4A7C15ull;
    TDispatchEntry& E = Cache[std::size_t(H >> 54)];
    if (E.Map != &Map || E.Msg != M.Msg) {
        E.Map = &Map;
        E.Msg = M.Msg;
        E.Handler = nullptr;
        // Starts with the nearest map, so a class's own handler hides an ancestor's for the same
        // message.
        for (const TMessageMap* P = &Map; P; P = P->Parent) {
            const auto It = P->Handlers.find(M.Msg);
            if (It != P->Handlers.end()) {
                E.Handler = It->second;
                break;
            }
        }
    }
    // The slot is not used again after the call. A handler may dispatch further messages, and one
    // of those may take over this slot while it runs.
    if (E.Handler)
        E.Handler(this, M);
    else
        DefaultHandler(M);
}

// The end of the way for a control without a window. LParam of the text messages points to a
// QString, not to a character buffer, so WParam is not read as a length; WM_SETTEXT with a null
// pointer empties the text.
void TControl::DefaultHandler(TMessage& M) {
    switch (M.Msg) {
    case WM_GETTEXT:
        if (M.LParam) *reinterpret_cast<QString*>(M.LParam) = FText;
        M.Result = FText.length();
        break;
    case WM_GETTEXTLENGTH: M.Result = FText.length(); break;
    case WM_SETTEXT:
        FText = M.LParam ? *reinterpret_cast<const QString*>(M.LParam) : QString();
        M.Result = 1;
        break;
    case CM_HITTEST: M.Result = 1; break;
    default: break;
    }
}

// Runs the handlers before returning, with no message queue, and works without a window. Callers
// such as CMDialogKey and ControlAtPos read a result of 0 as a no.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
    TMessage M;
    M.Msg = Msg;
    M.WParam = WParam;
    M.LParam = LParam;
    if (WindowProc) WindowProc(M);
    return M.Result;
}

void TControl::SetParent(TWinControl* AParent) {
    if (FParent == AParent) return;
    if (AParent == this) throw EInvalidOperation(QStringLiteral("A control cannot have itself as its parent"));
    // The old parent lets go first, so the control is never in two child lists. RemoveControl also
    // destroys the window of a windowed control; InsertControl makes a new one if the new parent
    // has a window and is not loading.
    if (FParent) FParent->RemoveControl(this);
    if (AParent) AParent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const { return FParent; }

// A value that is no windowed control, null included, is ignored and the present parent stays.
void TControl::SetParentComponent(TComponent* Value) {
    if (auto* W = dynamic_cast<TWinControl*>(Value)) SetParent(W);
}

namespace {
// Asked of every control a form reads: the class system answers without the run-time's search through
// the type names (a label is no windowed control, and finding that out was the slow case).
TWinControl* AsWinControl(TComponent* C) {
    return C && C->InheritsFrom(TWinControl::StaticClass()) ? static_cast<TWinControl*>(C) : nullptr;
}
}  // namespace

void TControl::ReadState(TReader* Reader) {
    FControlState.Include(csReadingState);
    // The parent is set before the inherited reading, so whatever that reads finds it in place. A
    // reader whose parent is no windowed control leaves the parent as it was.
    if (auto* W = AsWinControl(Reader->Parent())) SetParent(W);
    inherited::ReadState(Reader);
    FControlState.Exclude(csReadingState);
}

void TControl::Loaded() {
    inherited::Loaded();
    // Makes up for what was put off while loading: the parent's values, then the anchor distances
    // from the final bounds, then the layout that uses those distances. The last two do nothing
    // while IsLoading, so they stand after the inherited call.
    if (FParent) TakeParentValues(this);
    UpdateAnchorRules();
    RequestAlign();
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // The menu is not owned by the control. FreeNotification in SetPopupMenu makes this call come
    // when the menu is destroyed; without it the pointer would outlive the menu.
    if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TControl::SetPopupMenu(TComponent* Value) {
    FPopupMenu = Value;
    if (Value) Value->FreeNotification(this);
}

// For derived controls to override. The arguments are minimum width, minimum height, maximum width
// and maximum height, changed in place; 0 stands for no limit.
void TControl::ConstrainedResize(Integer&, Integer&, Integer&, Integer&) {}

// Made on first request. ApplyConstraints looks at the member itself, so laying out a control that
// has no limits does not create the object.
TSizeConstraints* TControl::Constraints() const {
    if (!FConstraints) FConstraints = std::make_unique<TSizeConstraints>(const_cast<TControl*>(this));
    return FConstraints.get();
}

// The size limits (the constraints, as ConstrainedResize may change them) applied to a size asked for.
void TControl::ApplyConstraints(Integer& AWidth, Integer& AHeight) {
    Integer MinW = 0, MinH = 0, MaxW = 0, MaxH = 0;
    if (FConstraints) {
        MinW = FConstraints->MinWidth;
        MinH = FConstraints->MinHeight;
        MaxW = FConstraints->MaxWidth;
        MaxH = FConstraints->MaxHeight;
    }
    ConstrainedResize(MinW, MinH, MaxW, MaxH);
    // The maximum goes first and the minimum second, so the minimum wins when they contradict: a
    // width of 50 with a maximum of 40 and a minimum of 60 becomes 40 and then 60.
    if (MaxW > 0 && AWidth > MaxW) AWidth = MaxW;
    if (MinW > 0 && AWidth < MinW) AWidth = MinW;
    if (MaxH > 0 && AHeight > MaxH) AHeight = MaxH;
    if (MinH > 0 && AHeight < MinH) AHeight = MinH;
}

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    ApplyConstraints(AWidth, AHeight);
    // Compared after the limits are applied: asking for 300 on a control held at its maximum of
    // 200 is no change and causes neither a repaint nor a layout.
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    const bool Sized = AWidth != FWidth || AHeight != FHeight;
    // Called before and after the fields change, so both the place left and the place taken are
    // repainted. It does nothing for a windowed control.
    InvalidateControl(FVisible, false);
    FLeft = ALeft, FTop = ATop, FWidth = AWidth, FHeight = AHeight;
    InvalidateControl(FVisible, false);
    // Must come before the parent lays out. With the distances of the old place still stored, that
    // layout would pull an anchored control back there.
    UpdateAnchorRules();
    RequestAlign();
    if (Sized && !IsLoading()) Resize();
}

// Takes over bounds that the window already has. It applies no limits and asks for no layout,
// either of which could move the window again in answer to its own message.
void TControl::UpdateBoundsRect(const TRect& R) {
    FLeft = R.Left, FTop = R.Top, FWidth = R.Width(), FHeight = R.Height();
    UpdateAnchorRules();
}

void TControl::UpdateAnchorRules() {
    // While the parent is laying out its children, the stored distances must go on describing the
    // layout before it. Measuring now would keep a half-finished position.
    if (!FParent || FParent->FAlignLevel > 0 || IsLoading()) return;
    // Held to the left and top only, a control never moves with its parent's size: no need to ask the
    // parent for its client area (which costs its window parameters while it has no handle).
    if (!FAnchors.Contains(akRight) && !FAnchors.Contains(akBottom)) return;
    TRect PR = FParent->ClientRect();
    // The distances from the control's right and bottom edges to those of the parent. In a parent
    // 200 wide, a control at Left 120 with Width 60 stores X = 200 - 180 = 20, and AlignControls
    // later restores that 20.
    FAnchorParentSize = TSize(PR.Width(), PR.Height());
    FAnchorOrigin = TPoint(PR.Width() - (FLeft + FWidth), PR.Height() - (FTop + FHeight));
}

void TControl::RequestAlign() {
    if (FParent && !IsLoading()) FParent->Realign();
}

void TControl::Resize() { OnResize(this); }

TRect TControl::ClientRect() { return TRect(0, 0, FWidth, FHeight); }

void TControl::SetClientSize(Integer W, Integer H) {
    TRect C = ClientRect();
    // Keeps the frame, which is the outer size less the client size: a Width of 110 with a client
    // width of 100, asked for 200, becomes 110 - 100 + 200 = 210.
    SetBounds(FLeft, FTop, FWidth - C.Width() + W, FHeight - C.Height() + H);
}

// A control without a window adds its own offset to its parent's origin. The recursion ends at a
// parent that has a window, or at a control without a parent.
TPoint TControl::ClientOrigin() {
    if (!FParent) return TPoint(FLeft, FTop);
    TPoint P = FParent->ClientOrigin();
    return TPoint(P.X + FLeft, P.Y + FTop);
}

TPoint TControl::ClientToScreen(const TPoint& P) {
    TPoint O = ClientOrigin();
    return TPoint(P.X + O.X, P.Y + O.Y);
}

TPoint TControl::ScreenToClient(const TPoint& P) {
    TPoint O = ClientOrigin();
    return TPoint(P.X - O.X, P.Y - O.Y);
}

void TControl::SetAlign(TAlign Value) {
    if (FAlign == Value) return;
    FAlign = Value;
    RequestAlign();
}

// Moves nothing by itself: the distances are measured where the control stands and take effect
// when the parent next lays out.
void TControl::SetAnchors(TAnchors Value) {
    FAnchors = Value;
    UpdateAnchorRules();
}

void TControl::SetVisible(bool Value) {
    if (FVisible == Value) return;
    VisibleChanging();
    FVisible = Value;
    Perform(CM_VISIBLECHANGED, Value);
    // Passes true and not FVisible, because a control being hidden has FVisible false by now and
    // its old area would not be repainted.
    InvalidateControl(true, false);
    RequestAlign();
}

bool TControl::Showing() const { return FVisible && FParent && FParent->Showing(); }

void TControl::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    Perform(CM_ENABLEDCHANGED);
    Invalidate();
}

void TControl::SetText(const String& Value) {
    if (FText == Value) return;
    FText = Value;
    Perform(CM_TEXTCHANGED);
    Invalidate();
}

void TControl::FontChanged(TObject*) {
    if (!GUpdatingParentFont) FParentFont = false;
    Perform(CM_FONTCHANGED);
    Invalidate();
}

void TControl::SetParentFont(bool Value) { SetParentSwitch(this, FParentFont, Value, CM_PARENTFONTCHANGED); }

void TControl::SetColor(TColor Value) { SetOwnValue(this, FColor, Value, FParentColor, CM_COLORCHANGED); }

void TControl::SetParentColor(bool Value) { SetParentSwitch(this, FParentColor, Value, CM_PARENTCOLORCHANGED); }

void TControl::SetShowHint(bool Value) { SetOwnValue(this, FShowHint, Value, FParentShowHint, CM_SHOWHINTCHANGED); }

void TControl::SetParentShowHint(bool Value) {
    SetParentSwitch(this, FParentShowHint, Value, CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetCursor(TCursor Value) {
    if (FCursor == Value) return;
    FCursor = Value;
    Perform(CM_CURSORCHANGED);
}

void TControl::CMParentFontChanged(TMessage&) {
    // Checked here as well, since the message goes to all children of a parent whose font changed,
    // whether they follow it or not.
    if (!FParentFont || !FParent) return;
    // Every control of a form just read asks this once; most already have their parent's font.
    if (SameFont(*FFont, *FParent->Font())) return;
    GUpdatingParentFont = true;
    // Fires FontChanged and with it CM_FONTCHANGED, so a windowed control hands the font on to its
    // own children before this line is done.
    FFont->Assign(FParent->Font());
    GUpdatingParentFont = false;
    FParentFont = true;
}

void TControl::CMParentColorChanged(TMessage&) {
    if (!FParentColor || !FParent) return;
    SetColor(FParent->Color());
    // SetColor cleared the switch, as it does for any colour set on the control; the control goes
    // on following its parent only because it is set again.
    FParentColor = true;
}

void TControl::CMParentShowHintChanged(TMessage&) {
    if (!FParentShowHint || !FParent) return;
    SetShowHint(FParent->ShowHint());
    FParentShowHint = true;
}

void TControl::CMMouseEnter(TMessage&) {
    FMouseInControl = true;
    OnMouseEnter(this);
}

void TControl::CMMouseLeave(TMessage&) {
    FMouseInControl = false;
    OnMouseLeave(this);
}

void TControl::CMHitTest(TMessage& M) { M.Result = 1; }

void TControl::WMContextMenu(TMessage& M) {
    if (M.Result != 0) return;
    // An LParam of -1 means the menu was asked for from the keyboard, so there is no mouse
    // position. The hook gets (-1, -1) and can tell the two cases apart.
    TPoint P = M.LParam == -1 ? TPoint(-1, -1) : M.Pos();
    if (FPopupMenu && ControlHooks().ContextPopup && ControlHooks().ContextPopup(this, P)) {
        M.Result = 1;
        return;
    }
    DefaultHandler(M);
}

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
    // Only a graphic control gets past this line. It is drawn in its parent's window, so its
    // rectangle, already in the parent's coordinates, is invalidated there; an opaque one spares
    // erasing the background.
    if (!IsVisible || !FParent || !FParent->HandleAllocated() || dynamic_cast<TWinControl*>(this)) return;
    TRect R = BoundsRect();
    InvalidateRect(FParent->Handle(), &R, !IsOpaque);
}

void TControl::Invalidate() { InvalidateControl(FVisible, FControlStyle.Contains(csOpaque)); }

void TControl::Update() {
    if (FParent) FParent->Update();
}

void TControl::Repaint() {
    if (!FVisible || !FParent || !FParent->HandleAllocated()) return;
    Invalidate();
    FParent->Update();
}

// The end of the child list is the front: PaintControls paints from first to last, and
// ControlAtPos searches from last to first.
void TControl::BringToFront() {
    if (FParent) FParent->SetZOrderPosition(this, FParent->ControlCount() - 1);
}

void TControl::SendToBack() {
    if (FParent) FParent->SetZOrderPosition(this, 0);
}

void TControl::ChangeScale(int M, int D) {
    if (M == D) return;
    // MulDiv rounds to the nearest whole number: 75 scaled by 120/96 is 93.75 and becomes 94.
    SetBounds(MulDiv(FLeft, M, D), MulDiv(FTop, M, D), MulDiv(FWidth, M, D), MulDiv(FHeight, M, D));
    // A control that follows its parent's font gets the scaled one from there. Setting the size
    // here would also make the font its own, as FontChanged clears FParentFont.
    if (!FParentFont) FFont->SetSize(MulDiv(FFont->Size(), M, D));
    if (auto* W = dynamic_cast<TWinControl*>(this))
        for (int I = 0; I < W->ControlCount(); ++I) W->Controls(I)->ChangeScale(M, D);
}

void TControl::Click() { OnClick(this); }
void TControl::DblClick() { OnDblClick(this); }

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) { OnMouseDown(this, Button, Shift, X, Y); }
void TControl::MouseMove(TShiftState Shift, int X, int Y) { OnMouseMove(this, Shift, X, Y); }
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) { OnMouseUp(this, Button, Shift, X, Y); }

void TControl::DoMouseDown(TMessage& M, TMouseButton Button, TShiftState Extra) {
    if (FControlStyle.Contains(csNoStdEvents)) return;
    TShiftState S = KeysToShiftState(M.Keys());
    // Adds Extra, which carries ssDouble for a double click, to what the message's keys say. The
    // bound has to reach past the highest item number that can be passed.
    for (int I = 0; I < 7; ++I)
        if (Extra.Contains(TShiftStateItem(I))) S.Include(TShiftStateItem(I));
    MouseDown(Button, S, M.XPos(), M.YPos());
}

void TControl::DoMouseUp(TMessage& M, TMouseButton Button) {
    if (!FControlStyle.Contains(csNoStdEvents)) MouseUp(Button, KeysToShiftState(M.Keys()), M.XPos(), M.YPos());
}

// Mouse messages reach the window's own handling first (a standard control places its caret, presses
// its button), then the class library's events.
void TControl::WMLButtonDown(TMessage& M) {
    DefaultHandler(M);
    DoMouseDown(M, mbLeft, {});
}
void TControl::WMRButtonDown(TMessage& M) {
    DefaultHandler(M);
    DoMouseDown(M, mbRight, {});
}
void TControl::WMMButtonDown(TMessage& M) {
    DefaultHandler(M);
    DoMouseDown(M, mbMiddle, {});
}

void TControl::WMLButtonDblClk(TMessage& M) {
    DefaultHandler(M);
    // Comes before OnMouseDown, which then gets ssDouble. WndProc has marked this press as well,
    // so its release raises another OnClick.
    if (FControlStyle.Contains(csClickEvents)) DblClick();
    DoMouseDown(M, mbLeft, {ssDouble});
}

void TControl::WMLButtonUp(TMessage& M) {
    DefaultHandler(M);
    // Given up before Click, whose handler may open something that needs the mouse for itself.
    if (FControlStyle.Contains(csCaptureMouse) && GetCaptureControl() == this) SetCaptureControl(nullptr);
    if (FControlState.Contains(csClicked)) {
        // Removed before Click, so a release that arrives while the click handler is still running
        // does not click a second time.
        FControlState.Exclude(csClicked);
        TRect R = ClientRect();
        // A release outside the control ends the press without a click. The position is in the
        // control's own coordinates, which is why it is tested against ClientRect.
        if (PtInRect(R, M.Pos())) Click();
    }
    DoMouseUp(M, mbLeft);
}

void TControl::WMRButtonUp(TMessage& M) {
    DefaultHandler(M);
    DoMouseUp(M, mbRight);
}
void TControl::WMMButtonUp(TMessage& M) {
    DefaultHandler(M);
    DoMouseUp(M, mbMiddle);
}

void TControl::WMMouseMove(TMessage& M) {
    DefaultHandler(M);
    if (!FControlStyle.Contains(csNoStdEvents)) MouseMove(KeysToShiftState(M.Keys()), M.XPos(), M.YPos());
}

void TControl::WMCancelMode(TMessage& M) {
    DefaultHandler(M);
    if (GetCaptureControl() == this) SetCaptureControl(nullptr);
    FControlState.Exclude(csClicked);
}

// Finds the window under the point and then the control in it at that place; where there is none,
// the window's own control is the target. Null when no control's window lies there.
TControl* TControl::FindDragTarget(TPoint ScreenPos, bool AllowDisabled) {
    TWinControl* W = TWinControl::FindControl(WindowFromPoint(ScreenPos));
    if (!W) return nullptr;
    TControl* C = W->ControlAtPos(W->ScreenToClient(ScreenPos), AllowDisabled);
    return C ? C : W;
}

// ---- Drag and drop ----

TCursor TDragObject::GetDragCursor(bool Accepted, int, int) { return Accepted ? crDrag : crNoDrop; }
void TDragObject::Finished(TObject*, int, int, bool) {}

TCursor TDragControlObject::GetDragCursor(bool Accepted, int, int) { return Accepted ? FControl->DragCursor() : crNoDrop; }

// A cancelled drag calls DragCanceled and then DoEndDrag too. The null target is how an OnEndDrag
// handler tells it from a drop.
void TDragControlObject::Finished(TObject* Target, int X, int Y, bool Accepted) {
    if (!Accepted) {
        FControl->DragCanceled();
        Target = nullptr;
    }
    FControl->DoEndDrag(Target, X, Y);
}

void CancelDrag() {
    if (TDragRun* R = TDragRun::Current()) R->Done(false);
}

TDragObject* ActiveDragObject() { return TDragRun::Current() ? TDragRun::Current()->Object : nullptr; }

LRESULT TDragRun::CaptureProc(HWND W, UINT Msg, WPARAM WP, LPARAM LP) {
    TDragRun* R = Current();
    // Done sets Ending before it releases the capture and destroys this window. The messages
    // caused by that go to the default procedure and do not end the run a second time.
    if (!R || R->Capture != W || R->Ending) return DefWindowProc(W, Msg, WP, LP);
    auto ScreenPos = [&] {
        TPoint P = LParamToPoint(LP);
        ClientToScreen(W, &P);
        return P;
    };
    switch (Msg) {
    case WM_MOUSEMOVE: R->MoveTo(ScreenPos()); return 0;
    case WM_LBUTTONUP:
        // Brings the target up to date first, so the drop goes to what lies under the release
        // point. A handler called on the way may have ended the drag, hence the comparison before
        // R is used again.
        R->MoveTo(ScreenPos());
        if (Current() == R) R->Done(true);
        return 0;
    case WM_RBUTTONDOWN: R->Done(false); return 0;
    case WM_CAPTURECHANGED:
        // LParam is the window that gets the capture. If it is another one, or none, the release
        // of the button would no longer arrive here, so the drag is cancelled.
        if (reinterpret_cast<HWND>(LP) != W) R->Done(false);
        return 0;
    case WM_KEYDOWN:
        if (WP == VK_ESCAPE) R->Done(false);
        return 0;
    default: return DefWindowProc(W, Msg, WP, LP);
    }
}

void TDragRun::Begin(TControl* Control, bool Immediate, int Threshold) {
    // One drag at a time: a request during another one is ignored.
    if (Current()) return;
    static const QString ClassName = QStringLiteral("ArdDragCapture");
    WNDCLASSEX Existing;
    if (!GetClassInfoEx(nullptr, ClassName, &Existing)) {
        WNDCLASSEX C;
        C.lpszClassName = ClassName;
        C.lpfnWndProc = CaptureProc;
        C.hCursor = LoadCursor(nullptr, IDC_ARROW);
        RegisterClassEx(&C);
    }
    auto* R = new TDragRun;
    R->Control = Control;
    // A negative threshold asks for the default: that of Mouse, or 5 pixels without it.
    R->Threshold = Threshold < 0 ? (Mouse ? Mouse->DragThreshold : 5) : Threshold;
    GetCursorPos(&R->Start);
    // Set before DoStartDrag, so that a handler can end the drag it was told about. Done deletes
    // the run then, which is why the checks below compare the pointer and do not read R.
    Current() = R;
    // The control's own press ends here: the drag has the mouse now.
    Control->FControlState.Exclude(csLButtonDown);
    Control->FControlState.Exclude(csClicked);
    TDragObject* Given = nullptr;
    Control->DoStartDrag(Given);
    if (Current() != R) return;  // OnStartDrag ended it
    R->Object = Given ? Given : new TDragControlObject(Control);
    // An object given by the handler stays the giver's to free; Done deletes just the one made
    // here.
    R->OwnObject = !Given;
    // A popup of size 0 without WS_VISIBLE: it shows nothing and is there to receive the mouse
    // messages of the drag.
    R->Capture = CreateWindowEx(WS_EX_TOOLWINDOW, ClassName, QString(), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                                nullptr);
    SetCaptureControl(nullptr);
    // Giving up the control's capture lets it finish its click, whose handler may end the drag.
    if (Current() != R) return;
    SetCapture(R->Capture);
    if (Current() != R) return;
    if (Immediate) {
        // An immediate drag counts as past its threshold. Moving to the starting point asks the
        // control under the mouse and sets the drag cursor without waiting for the mouse to move.
        R->Active = true;
        R->MoveTo(R->Start);
    }
}

bool TDragRun::AskTarget(TControl* Target, TPoint Screen, TDragState State) {
    const TPoint P = Target->ScreenToClient(Screen);
    bool Accept = false;
    // The target gets the position in its own client coordinates, and its answer comes back in
    // Accept, which DragOver sets in every case.
    Target->DragOver(Source(), P.X, P.Y, State, Accept);
    return Accept;
}

void TDragRun::MoveTo(TPoint Screen) {
    if (!Active) {
        // Waits while both distances are below the threshold. With 5, a move by (4, 4) is still a
        // press, while (5, 0) starts the drag.
        if (std::abs(Screen.X - Start.X) < Threshold && std::abs(Screen.Y - Start.Y) < Threshold) return;
        Active = true;
    }
    Object->FDragPos = Screen;
    TControl* Old = Object->FDragTarget;
    TControl* Target = TControl::FindDragTarget(Screen, false);
    if (Target != Old) {
        // Cleared while the old target is told to leave. If its handler ends the drag, Done finds
        // no target and does not send it a second dsDragLeave.
        Object->FDragTarget = nullptr;
        if (Old) AskTarget(Old, Screen, dsDragLeave);
        // The handler may have ended the drag and deleted this object; from then on the pointer
        // may be compared but no member touched.
        if (Current() != this) return;
        Object->FDragTarget = Target;
        Accepted = Target && AskTarget(Target, Screen, dsDragEnter);
    } else {
        Accepted = Target && AskTarget(Target, Screen, dsDragMove);
    }
    if (Current() != this) return;
    TPoint P = Target ? Target->ScreenToClient(Screen) : Screen;
    ::SetCursor(ScreenCursorHandle(Object->GetDragCursor(Accepted, P.X, P.Y)));
}

void TDragRun::Done(bool Drop) {
    if (Ending) return;
    Ending = true;
    HWND W = Capture;
    Capture = nullptr;
    if (W) {
        // Released only while this window still has it. Losing the capture is itself a reason to
        // come here, and the new holder must keep it.
        if (GetCapture() == W) ReleaseCapture();
        DestroyWindow(W);
    }
    TControl* Target = Object ? Object->FDragTarget : nullptr;
    // A drop needs all of these: it was asked for, the mouse passed the threshold, the last answer
    // was yes and there is still a target. A press and release in place thus ends as not dropped.
    const bool Dropping = Drop && Active && Accepted && Target;
    if (Object) {
        Object->FCancelling = !Drop;
        Object->FDropped = Dropping;
    }
    TPoint P;
    if (Target) {
        P = Target->ScreenToClient(Object->FDragPos);
        // Sent before a drop as well as on a cancel, so a target can take its drag marks down in
        // one place.
        AskTarget(Target, Object->FDragPos, dsDragLeave);
    }
    // Cleared before the final handlers, which may therefore start a new drag. From here this run
    // is known to this call alone.
    Current() = nullptr;
    ::SetCursor(ScreenCursorHandle(crDefault));
    try {
        if (Dropping) Target->DragDrop(Source(), P.X, P.Y);
        // Called for a cancel too, with a null target and the position (0, 0).
        if (Object) Object->Finished(Dropping ? Target : nullptr, Dropping ? P.X : 0, Dropping ? P.Y : 0, Dropping);
    } catch (...) {
        if (OwnObject) delete Object;
        // The run deletes itself on both ways out, so nobody may use it after calling Done.
        delete this;
        throw;
    }
    if (OwnObject) delete Object;
    delete this;
}

void TDragRun::ControlGoing(TControl* C) {
    TDragRun* R = Current();
    if (!R) return;
    // The target is forgotten without a dsDragLeave, since a control being destroyed should not be
    // called back.
    if (R->Object && R->Object->FDragTarget == C) R->Object->FDragTarget = nullptr;
    if (R->Control == C) {
        // The dragged control goes: the drag ends without telling it.
        auto* Own = dynamic_cast<TDragControlObject*>(R->Object);
        // The object made here points to the control that is going, and its Finished would call
        // into it, so it is deleted before Done. An object given by a handler stays and still gets
        // its Finished.
        if (Own && R->OwnObject) {
            delete R->Object;
            R->Object = nullptr;
        }
        R->Control = nullptr;
        R->Done(false);
    }
}

void TControl::BeginDrag(bool Immediate, int Threshold) { TDragRun::Begin(this, Immediate, Threshold); }

void TControl::BeginAutoDrag() { BeginDrag(Mouse ? Mouse->DragImmediate : true, Mouse ? Mouse->DragThreshold : 5); }

void TControl::EndDrag(bool Drop) {
    // Works for the dragged control itself; a call on any other control leaves the running drag
    // alone.
    if (Dragging()) TDragRun::Current()->Done(Drop);
}

bool TControl::Dragging() const { return TDragRun::Current() && TDragRun::Current()->Control == this; }

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    Accept = false;
    if (OnDragOver) {
        // Without a handler the answer is no. With one it starts as yes, so a handler that does
        // not touch Accept accepts.
        Accept = true;
        OnDragOver(this, Source, X, Y, State, Accept);
    }
}

void TControl::DragDrop(TObject* Source, int X, int Y) { OnDragDrop(this, Source, X, Y); }
void TControl::DoStartDrag(TDragObject*& DragObject) { OnStartDrag(this, DragObject); }
void TControl::DoEndDrag(TObject* Target, int X, int Y) { OnEndDrag(this, Target, X, Y); }

// ---- TWinControl ----

BEGIN_CLASS(TWinControl, TControl)
    PROPERTY("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder) DEFAULT(-1)
        STORED([](TObject* O) { return static_cast<TWinControl*>(O)->Parent() != nullptr; })
    PROPERTY("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop) DEFAULT(false)
    PROPERTY("OnEnter", &TWinControl::OnEnter, &TWinControl::OnEnter)
    PROPERTY("OnExit", &TWinControl::OnExit, &TWinControl::OnExit)
    PROPERTY("OnKeyDown", &TWinControl::OnKeyDown, &TWinControl::OnKeyDown)
    PROPERTY("OnKeyPress", &TWinControl::OnKeyPress, &TWinControl::OnKeyPress)
    PROPERTY("OnKeyUp", &TWinControl::OnKeyUp, &TWinControl::OnKeyUp)
END_CLASS

BEGIN_MESSAGE_MAP(TWinControl, TControl)
    MESSAGE_HANDLER(WM_PAINT, WMPaint)
    MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd)
    MESSAGE_HANDLER(WM_SETFOCUS, WMSetFocus)
    MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus)
    MESSAGE_HANDLER(WM_KEYDOWN, WMKeyDown)
    MESSAGE_HANDLER(WM_SYSKEYDOWN, WMSysKeyDown)
    MESSAGE_HANDLER(WM_KEYUP, WMKeyUp)
    MESSAGE_HANDLER(WM_SYSKEYUP, WMKeyUp)
    MESSAGE_HANDLER(WM_CHAR, WMChar)
    MESSAGE_HANDLER(WM_SIZE, WMSize)
    MESSAGE_HANDLER(WM_MOVE, WMMove)
    MESSAGE_HANDLER(WM_WINDOWPOSCHANGED, WMWindowPosChanged)
    MESSAGE_HANDLER(WM_SETCURSOR, WMSetCursor)
    MESSAGE_HANDLER(WM_NCDESTROY, WMNCDestroy)
    MESSAGE_HANDLER(WM_CONTEXTMENU, WMContextMenu)
    MESSAGE_HANDLER(WM_HELP, WMHelp)
    MESSAGE_HANDLER(CN_KEYDOWN, CNKeyDown)
    MESSAGE_HANDLER(CN_SYSKEYDOWN, CNKeyDown)
    MESSAGE_HANDLER(CN_CHAR, CNChar)
    MESSAGE_HANDLER(CN_SYSCHAR, CNSysChar)
    MESSAGE_HANDLER(CM_FOCUSCHANGED, CMFocusChanged)
    MESSAGE_HANDLER(WM_COMMAND, WMControlNotify)
    MESSAGE_HANDLER(WM_NOTIFY, WMControlNotify)
    MESSAGE_HANDLER(WM_DRAWITEM, WMControlNotify)
    MESSAGE_HANDLER(WM_MEASUREITEM, WMControlNotify)
    MESSAGE_HANDLER(WM_DELETEITEM, WMControlNotify)
    MESSAGE_HANDLER(WM_COMPAREITEM, WMControlNotify)
    MESSAGE_HANDLER(WM_HSCROLL, WMControlNotify)
    MESSAGE_HANDLER(WM_VSCROLL, WMControlNotify)
    MESSAGE_HANDLER(WM_CHARTOITEM, WMControlNotify)
    MESSAGE_HANDLER(WM_VKEYTOITEM, WMControlNotify)
    MESSAGE_HANDLER(WM_CTLCOLORMSGBOX, WMControlNotify)
    MESSAGE_HANDLER(WM_CTLCOLOREDIT, WMControlNotify)
    MESSAGE_HANDLER(WM_CTLCOLORLISTBOX, WMControlNotify)
    MESSAGE_HANDLER(WM_CTLCOLORBTN, WMControlNotify)
    MESSAGE_HANDLER(WM_CTLCOLORDLG, WMControlNotify)
    MESSAGE_HANDLER(WM_CTLCOLORSCROLLBAR, WMControlNotify)
    MESSAGE_HANDLER(WM_CTLCOLORSTATIC, WMControlNotify)
    MESSAGE_HANDLER(CM_DIALOGKEY, CMDialogKey)
    MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar)
    MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
    MESSAGE_HANDLER(CM_COLORCHANGED, CMColorChanged)
    MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged)
    MESSAGE_HANDLER(CM_SHOWHINTCHANGED, CMShowingChanged)
END_MESSAGE_MAP

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
    // Where DefaultHandler sends the messages nobody handled, until CreateSubClass puts the
    // procedure of a standard control in its place.
    DefWndProc = DefWindowProc;
    FColor = clBtnFace;
}

TWinControl::~TWinControl() {
    // Finds children only if the object was deleted without BeforeDestruction. Each is removed
    // before it is deleted, so the list shrinks with every round and the child no longer has a
    // parent to call.
    while (!FControls.empty()) {
        TControl* C = FControls.back();
        RemoveControl(C);
        delete C;
    }
    if (FHandle) DestroyHandle();
}

void TWinControl::BeforeDestruction() {
    // Set before the children go: Realign returns while the control is being destroyed, so the
    // remaining children are not laid out again after each removal.
    IncludeState(csDestroying);
    // Children go first, while this control is still whole (they were given to it as their parent).
    while (!FControls.empty()) {
        TControl* C = FControls.back();
        RemoveControl(C);
        FreeObject(C);
    }
    if (FHandle) DestroyHandle();
    inherited::BeforeDestruction();
}

TWinControl* TWinControl::FindControl(HWND Wnd) {
    if (!Wnd || !IsWindow(Wnd)) return nullptr;
    // The pointer MainWndProc stored at WM_NCCREATE; a window without one gives null. The test
    // above keeps a handle that is already destroyed from being asked.
    return reinterpret_cast<TWinControl*>(GetWindowLongPtr(Wnd, GWLP_USERDATA));
}

HWND TWinControl::Handle() {
    HandleNeeded();
    return FHandle;
}

void TWinControl::HandleNeeded() {
    if (FHandle) return;
    if (FParent) FParent->HandleNeeded();
    // Tested again because creating the parent's window also creates those of its windowed
    // children, which may include this one.
    if (!FHandle) CreateHandle();
}

void TWinControl::CreateHandle() {
    if (FHandle) return;
    CreateWnd();
    // Goes over a copy, because creating a window runs handlers that may change the child list.
    for (TControl* C : std::vector<TControl*>(FControls))
        if (auto* W = dynamic_cast<TWinControl*>(C))
            if (!W->FHandle) W->CreateHandle();
}

void TWinControl::CreateParams(TCreateParams& P) {
    P.Caption = FText;
    P.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (FControlStyle.Contains(csAcceptsControls)) P.Style |= WS_CLIPCHILDREN;
    if (FVisible) P.Style |= WS_VISIBLE;
    if (!FEnabled) P.Style |= WS_DISABLED;
    if (FTabStop) P.Style |= WS_TABSTOP;
    P.X = FLeft, P.Y = FTop, P.Width = FWidth, P.Height = FHeight;
    // Takes the parent's handle only if it exists. ClientRect calls this just to learn the styles
    // and must not bring the parent's window into being; CreateWnd fills in the parent when a
    // window is really made.
    if (FParent && FParent->HandleAllocated()) P.WndParent = FParent->FHandle;
    P.WindowClass.style = CS_VREDRAW | CS_HREDRAW | (FControlStyle.Contains(csDoubleClicks) ? UINT(CS_DBLCLKS) : 0u);
    P.WindowClass.lpfnWndProc = DefWindowProc;
    P.WindowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    P.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
    TCreateParams P;
    CreateParams(P);
    if ((P.Style & WS_CHILD) && !P.WndParent) {
        if (!FParent) throw EInvalidOperation(QStringLiteral("Control '%1' has no parent window").arg(Name()));
        P.WndParent = FParent->Handle();
    }
    WNDCLASSEX Existing;
    // The first control with a class name registers it and later ones use that registration, so a
    // different WindowClass given under the same name has no effect.
    if (!GetClassInfoEx(nullptr, P.WinClassName, &Existing)) {
        P.WindowClass.lpszClassName = P.WinClassName;
        RegisterClassEx(&P.WindowClass);
    }
    FControlState.Include(csCreating);
    try {
        CreateWindowHandle(P);
    } catch (...) {
        FControlState.Exclude(csCreating);
        throw;
    }
    FControlState.Exclude(csCreating);
    if (!FHandle) throw EInvalidOperation(QStringLiteral("Error creating window"));
    // The window may not have got exactly the bounds asked for; the fields take what it has.
    UpdateBoundsFromWindow();
    // A font set before there was a window could not be sent to it, as CMFontChanged does so only
    // with a handle. It is passed on here.
    Perform(WM_SETFONT, reinterpret_cast<WPARAM>(FFont->Handle()), 1);
}

void TWinControl::CreateSubClass(TCreateParams& Params, const String& ControlClassName) {
    WNDCLASSEX Info;
    if (!GetClassInfoEx(nullptr, ControlClassName, &Info))
        throw EInvalidOperation(QStringLiteral("Window class %1 is not registered").arg(ControlClassName));
    // Takes over the standard class's style except how it gets its device context and its global
    // registration, which belong to the original class.
    Params.WindowClass.style = Info.style & ~UINT(CS_OWNDC | CS_CLASSDC | CS_PARENTDC | CS_GLOBALCLASS);
    Params.WindowClass.hCursor = Info.hCursor;
    Params.WindowClass.hbrBackground = Info.hbrBackground;
    Params.WindowClass.lpfnWndProc = Info.lpfnWndProc;
    // Keeps the standard control working: what no handler takes goes on to this procedure, through
    // which the control edits, paints and answers messages.
    DefWndProc = Info.lpfnWndProc;
}

void TWinControl::CreateWindowHandle(const TCreateParams& P) {
    auto Proc = [this](HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) -> LRESULT {
        return MainWndProc(Wnd, Msg, WParam, LParam);
    };
    HWND W = CreateWindowExProc(Proc, P.ExStyle, P.WinClassName, P.Caption, P.Style, P.X, P.Y, P.Width, P.Height,
                                P.WndParent, nullptr, P.Param);
    // MainWndProc has stored the same handle at WM_NCCREATE, so the handlers that run during
    // creation could already use it.
    if (W) FHandle = W;
}

LRESULT TWinControl::MainWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    // Stores the handle and the way back from window to object before CreateWindowExProc returns.
    // Messages sent later in the creation then reach WindowProc, and FindControl knows the window.
    if (!FHandle && Msg == WM_NCCREATE) {
        FHandle = Wnd;
        SetWindowLongPtr(Wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    // Covers messages that come before WM_NCCREATE or after WM_NCDESTROY, when FHandle is null.
    if (Wnd != FHandle) return DefWindowProc(Wnd, Msg, WParam, LParam);
    TMessage M;
    M.Msg = Msg;
    M.WParam = WParam;
    M.LParam = LParam;
    try {
        // The library's exceptions are stopped here and not passed through the platform code that
        // called this procedure. EAbort ends the message silently; any other Exception goes to
        // HandleControlException.
        WindowProc(M);
    } catch (EAbort&) {
    } catch (Exception&) {
        HandleControlException(this);
    }
    return M.Result;
}

namespace {
// One brush per colour for the colour answers of standard controls (few colours are ever used).
HBRUSH ColorBrush(TColor Color) {
    static auto* Brushes = new std::map<COLORREF, HBRUSH>;  // for the whole run
    const COLORREF C = COLORREF(ColorToRGB(Color));
    // A colour not seen before enters the map as null and is filled in below. Whoever gets the
    // brush as a message's answer does not free it, so making a new one each time would pile them
    // up.
    HBRUSH& B = (*Brushes)[C];
    if (!B) B = CreateSolidBrush(C);
    return B;
}
}  // namespace

void TWinControl::DefaultHandler(TMessage& M) {
    if (M.Msg >= CN_CTLCOLORMSGBOX && M.Msg <= CN_CTLCOLORSTATIC) {
        // A standard window of this control asks how to paint: the control's font colour and colour.
        HDC Dc = reinterpret_cast<HDC>(M.WParam);
        SetTextColor(Dc, COLORREF(ColorToRGB(FFont->Color())));
        SetBkColor(Dc, COLORREF(ColorToRGB(FColor)));
        M.Result = reinterpret_cast<LRESULT>(ColorBrush(FColor));
        return;
    }
    if (FHandle) {
        // With a window, the text messages are answered by the window itself; the inherited
        // handler and its FText serve only a control without one.
        M.Result = CallWindowProc(DefWndProc, FHandle, M.Msg, M.WParam, M.LParam);
        return;
    }
    inherited::DefaultHandler(M);
}

void TWinControl::DestroyHandle() {
    if (!FHandle) return;
    // A child may leave this control while its window goes (a toolbar hides itself then).
    for (TControl* C : std::vector<TControl*>(FControls))
        if (auto* W = dynamic_cast<TWinControl*>(C)) W->DestroyHandle();
    // Comes after the children: destroying this window would take theirs with it, and their text
    // could no longer be read back.
    DestroyWnd();
}

void TWinControl::DestroyWnd() {
    // The window holds the current text, which the user may have edited. Kept in FText, it goes
    // into the next window through CreateParams.
    FText = GetWindowText(FHandle);
    DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
    FControlState.Include(csDestroyingHandle);
    // A copy, since WMNCDestroy clears FHandle while DestroyWindow is still running.
    HWND H = FHandle;
    DestroyWindow(H);
    FHandle = nullptr;
    FControlState.Exclude(csDestroyingHandle);
}

// Makes the window anew so that changed creation parameters take effect. The windows of the
// children are remade with it; the text survives in FText, and the focus returns if this very
// window had it.
void TWinControl::RecreateWnd() {
    if (!FHandle) return;
    const bool WasFocused = Focused();
    DestroyHandle();
    HandleNeeded();
    if (WasFocused && FHandle) ::SetFocus(FHandle);
}

void TWinControl::WMNCDestroy(TMessage& M) {
    DefaultHandler(M);
    FHandle = nullptr;
}

void TWinControl::UpdateBoundsFromWindow() {
    if (!FHandle) return;
    TRect R;
    GetWindowRect(FHandle, &R);
    if (GetWindowLong(FHandle, GWL_STYLE) & WS_CHILD) {
        // GetWindowRect answers in screen coordinates, while a child's bounds count from its
        // parent's client area, so both corners are converted. A top-level window keeps the screen
        // ones.
        HWND P = GetParent(FHandle);
        TPoint TL = R.TopLeft(), BR = R.BottomRight();
        ::ScreenToClient(P, &TL);
        ::ScreenToClient(P, &BR);
        R = TRect(TL, BR);
    }
    UpdateBoundsRect(R);
}

void TWinControl::InsertControl(TControl* C) {
    // Goes first, because the handle, the parent values and the anchors set up below all read it.
    C->FParent = this;
    // Children come several at a time (a form's panel gets its labels and edits): room for a few at once.
    constexpr std::size_t FirstRoom = 8;
    if (FControls.empty()) FControls.reserve(FirstRoom);
    FControls.push_back(C);
    if (auto* W = AsWinControl(C)) {
        if (FTabList.empty()) FTabList.reserve(FirstRoom);
        FTabList.push_back(W);
        // Without a window here the child gets none yet; CreateHandle makes the children's windows
        // together with this one.
        if (FHandle && !IsLoading()) W->HandleNeeded();
    }
    // A child that is still loading takes these values in its own Loaded, once its properties are
    // complete.
    if (!C->IsLoading()) {
        TakeParentValues(C);
        C->UpdateAnchorRules();
    }
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(C), TRUE);
    C->InvalidateControl(C->FVisible, false);
    Realign();
}

void TWinControl::RemoveControl(TControl* C) {
    auto It = std::find(FControls.begin(), FControls.end(), C);
    if (It == FControls.end()) return;
    // The form is told while C is still in the tree, when it can still be found below this
    // control.
    if (TCustomForm* F = GetParentForm(this)) F->DefocusControl(C, true);
    if (auto* W = dynamic_cast<TWinControl*>(C)) {
        if (W->FHandle) W->DestroyHandle();
        FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), W), FTabList.end());
    } else {
        C->InvalidateControl(C->FVisible, false);
    }
    // Searched for again, because the calls above can run handlers that change the list and leave
    // the first iterator stale.
    FControls.erase(std::find(FControls.begin(), FControls.end(), C));
    C->FParent = nullptr;
    if (GCaptureControl == C) SetCaptureControl(nullptr);
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(C), FALSE);
    if (!IsDestroying()) Realign();
}

// A control contains itself. Null, and a control whose chain of parents does not pass here, give
// false.
bool TWinControl::ContainsControl(TControl* Control) const {
    while (Control && Control != this) Control = Control->Parent();
    return Control == this;
}

TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls) {
    // Runs from the end of the list, where the front control is, so of two that overlap the upper
    // one is found.
    for (auto It = FControls.rbegin(); It != FControls.rend(); ++It) {
        TControl* C = *It;
        if (!AllowWinControls && dynamic_cast<TWinControl*>(C)) continue;
        if (!C->FVisible || (!C->FEnabled && !AllowDisabled)) continue;
        if (!PtInRect(C->BoundsRect(), Pos)) continue;
        // The point is passed in the control's own coordinates: (30, 40) for a control at (10, 10)
        // becomes (20, 30). One that answers 0 lets the search go on to the control beneath.
        if (C->Perform(CM_HITTEST, 0, PointToLParam(TPoint(Pos.X - C->FLeft, Pos.Y - C->FTop))) == 0) continue;
        return C;
    }
    return nullptr;
}

TWinControl* TWinControl::FindChildControl(const String& ControlName) {
    for (TControl* C : FControls)
        if (auto* W = dynamic_cast<TWinControl*>(C))
            if (W->Name().compare(ControlName, Qt::CaseInsensitive) == 0) return W;
    return nullptr;
}

// Passes on just the children owned by Root; parts that belong to another component are left out.
void TWinControl::GetChildren(TGetChildProc Proc, TComponent* Root) {
    for (TControl* C : FControls)
        if (C->Owner() == Root) Proc(C);
}

void TWinControl::SetChildOrder(TComponent* Child, int Order) {
    if (auto* W = dynamic_cast<TWinControl*>(Child)) W->SetTabOrder(Order);
}

void TWinControl::SetZOrderPosition(TControl* Control, int Position) {
    auto It = std::find(FControls.begin(), FControls.end(), Control);
    if (It == FControls.end()) return;
    FControls.erase(It);
    // Limited after the control was taken out, so with three children the places are 0 to 2 and
    // anything higher means the front.
    Position = std::max(0, std::min(Position, int(FControls.size())));
    FControls.insert(FControls.begin() + Position, Control);
    if (auto* W = dynamic_cast<TWinControl*>(Control))
        if (W->FHandle)
            SetWindowPos(W->FHandle, Position == int(FControls.size()) - 1 ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Control->Invalidate();
}

// Calls may be nested: the one that brings the level down to 0 makes up for the layouts refused
// meanwhile. An extra call still realigns but cannot leave the level negative.
void TWinControl::EnableAlign() {
    if (--FAlignLevel <= 0) {
        FAlignLevel = 0;
        Realign();
    }
}

void TWinControl::Realign() {
    if (FAlignLevel > 0 || IsLoading() || IsDestroying()) return;
    // While the children of a form just read get their Loaded one by one, each asks for this; the last
    // one's request places them all (newest first: they are loaded in the order they were made).
    for (auto It = FControls.rbegin(); It != FControls.rend(); ++It)
        if ((*It)->IsLoading()) return;
    AlignAll();
}

void TWinControl::AlignAll() {
    // The client area only matters for placing aligned children (anchored ones ask for it themselves);
    // without a handle it costs the window's parameters.
    const bool AnyAligned =
        std::any_of(FControls.begin(), FControls.end(), [](const TControl* C) { return C->FAlign != alNone; });
    TRect R = AnyAligned ? ClientRect() : TRect();
    // While this is raised, the children's SetBounds neither starts another layout of this control
    // nor measures their anchors again.
    ++FAlignLevel;
    AlignControls(nullptr, R);
    --FAlignLevel;
}

void TWinControl::AlignControls(TControl*, TRect& R) {
    const bool AnyAligned =
        std::any_of(FControls.begin(), FControls.end(), [](const TControl* C) { return C->FAlign != alNone; });
    // The order decides who gets the corners. In an area of 200 x 100, an alTop child 20 high
    // takes the whole width, an alLeft one 50 wide then gets 50 x 80 at (0, 20), and alClient the
    // remaining 150 x 80 at (50, 20).
    for (TAlign A : {alTop, alBottom, alLeft, alRight, alClient}) {
        if (!AnyAligned) break;
        for (TControl* C : std::vector<TControl*>(FControls)) {
            if (C->FAlign != A || !C->FVisible) continue;
            switch (A) {
            // The height is read again after SetBounds, because the control's limits may have
            // changed what it was given; the next one starts where this one really ends.
            case alTop: C->SetBounds(R.Left, R.Top, R.Width(), C->FHeight); R.Top += C->FHeight; break;
            case alBottom: C->SetBounds(R.Left, R.Bottom - C->FHeight, R.Width(), C->FHeight); R.Bottom -= C->FHeight; break;
            case alLeft: C->SetBounds(R.Left, R.Top, C->FWidth, R.Height()); R.Left += C->FWidth; break;
            case alRight: C->SetBounds(R.Right - C->FWidth, R.Top, C->FWidth, R.Height()); R.Right -= C->FWidth; break;
            case alClient: C->SetBounds(R.Left, R.Top, R.Width(), R.Height()); break;
            default: break;
            }
        }
    }
    // Anchored controls keep their distances to the edges they are anchored to.
    const auto Anchored = [](const TControl* C) {
        // An empty FAnchorParentSize means the distances were not measured, as for a control held
        // to the left and top, and such a control stays where it is.
        return C->FAlign == alNone && !C->IsLoading() && !(C->FAnchorParentSize == TSize());
    };
    if (std::none_of(FControls.begin(), FControls.end(), Anchored)) return;
    TRect PR;
    bool HavePR = false;
    for (TControl* C : std::vector<TControl*>(FControls)) {
        if (!Anchored(C)) continue;
        if (!HavePR) {
            PR = ClientRect();
            HavePR = true;
        }
        int L = C->FLeft, T = C->FTop, W = C->FWidth, H = C->FHeight;
        if (C->FAnchors.Contains(akRight)) {
            // Held on both sides the control stretches, on the right alone it moves. With the
            // distance 20, Left 120 and Width 60, a parent grown to 300 gives Width 300 - 20 - 120
            // = 160, or else Left 300 - 20 - 60 = 220.
            if (C->FAnchors.Contains(akLeft)) W = PR.Width() - C->FAnchorOrigin.X - L;
            else L = PR.Width() - C->FAnchorOrigin.X - W;
        }
        if (C->FAnchors.Contains(akBottom)) {
            if (C->FAnchors.Contains(akTop)) H = PR.Height() - C->FAnchorOrigin.Y - T;
            else T = PR.Height() - C->FAnchorOrigin.Y - H;
        }
        // FAnchorOrigin stays untouched by this, as FAlignLevel is raised. The distances do not
        // drift when the parent is resized many times.
        C->SetBounds(L, T, W, H);
    }
}

void TWinControl::Loaded() {
    inherited::Loaded();
    // The inherited call asks the parent for a layout; this one places the control's own children.
    Realign();
}

bool TWinControl::CanFocus() {
    TCustomForm* Form = GetParentForm(this);
    if (!Form) return false;
    // One hidden or disabled control on the way up is enough for a no. The form itself is not
    // asked, so a control can be chosen on a form that is not shown yet.
    for (TControl* C = this; C && C != Form; C = C->Parent())
        if (!C->FVisible || !C->FEnabled) return false;
    return true;
}

bool TWinControl::Focused() { return FHandle && ::GetFocus() == FHandle; }

void TWinControl::SetFocus() {
    if (TCustomForm* Form = GetParentForm(this)) {
        Form->FocusControl(this);
        return;
    }
    ::SetFocus(Handle());
}

// Not stored anywhere: it is the place in the parent's FTabList, so the numbers of one parent's
// children run from 0 without gaps.
int TWinControl::TabOrder() const {
    if (!FParent) return -1;
    auto& L = FParent->FTabList;
    auto It = std::find(L.begin(), L.end(), this);
    return It == L.end() ? -1 : int(It - L.begin());
}

void TWinControl::SetTabOrder(int Value) {
    if (!FParent) return;
    auto& L = FParent->FTabList;
    auto It = std::find(L.begin(), L.end(), this);
    if (It == L.end()) return;
    L.erase(It);
    // Counted in the list without this control; a negative or too large value puts it last. Giving
    // A the value 1 in the order A, B, C yields B, A, C.
    Value = (Value < 0 || Value > int(L.size())) ? int(L.size()) : Value;
    L.insert(L.begin() + Value, this);
}

void TWinControl::SetTabStop(bool Value) {
    if (FTabStop == Value) return;
    FTabStop = Value;
    if (FHandle) {
        LONG S = GetWindowLong(FHandle, GWL_STYLE);
        SetWindowLong(FHandle, GWL_STYLE, Value ? (S | WS_TABSTOP) : (S & ~LONG(WS_TABSTOP)));
    }
    Perform(CM_TABSTOPCHANGED);
}

// Each control is followed at once by all those inside it, which gives the tab sequence across
// nested containers. Hidden and disabled ones are listed too; FindNextControl passes over them.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
    for (TWinControl* W : FTabList) {
        List.push_back(W);
        W->GetTabOrderList(List);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* Cur, bool GoForward, bool CheckTabStop, bool CheckParent) {
    std::vector<TWinControl*> List;
    GetTabOrderList(List);
    if (List.empty()) return nullptr;
    auto Found = std::find(List.begin(), List.end(), Cur);
    // If Cur is not in the list, the start is chosen so that the first step lands on an end:
    // forward from the last wraps to 0, backward from 0 wraps to the last.
    int Start = Found == List.end() ? (GoForward ? int(List.size()) - 1 : 0) : int(Found - List.begin());
    int I = Start;
    // One full round that tests the start last, so Cur itself comes back when no other control
    // fits.
    do {
        if (GoForward) {
            if (++I == int(List.size())) I = 0;
        } else {
            if (I == 0) I = int(List.size());
            --I;
        }
        TWinControl* C = List[size_t(I)];
        if (C->CanFocus() && (!CheckTabStop || C->TabStop()) && (!CheckParent || C->Parent() == this)) return C;
    } while (I != Start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    // Either the tab stops count and the search goes through all levels, or they are ignored and
    // only direct children are looked at.
    if (TWinControl* C = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop)) C->SetFocus();
}

TRect TWinControl::ClientRect() {
    if (FHandle) {
        TRect R;
        GetClientRect(FHandle, &R);
        return R;
    }
    TCreateParams P;
    CreateParams(P);
    TRect Frame(0, 0, 0, 0);
    // An empty rectangle grown by the frame shows the frame alone: (-2, -2, 2, 2) means 4 to take
    // off the width and the height. A control smaller than its frame gets an empty client area.
    AdjustWindowRectEx(&Frame, P.Style, FALSE, P.ExStyle);
    return TRect(0, 0, std::max(0, FWidth - Frame.Width()), std::max(0, FHeight - Frame.Height()));
}

TPoint TWinControl::ClientOrigin() {
    if (FHandle) {
        TPoint P(0, 0);
        ::ClientToScreen(FHandle, &P);
        return P;
    }
    return inherited::ClientOrigin();
}

void TWinControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    const bool Sized = AWidth != FWidth || AHeight != FHeight;
    if (FHandle && !IsLoading()) {
        ApplyConstraints(AWidth, AHeight);
        if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
        // Set before SetWindowPos, which can send WM_SIZE and WM_MOVE before it returns. WMSize
        // then lays out the children and calls Resize, so neither is done here.
        FLeft = ALeft, FTop = ATop, FWidth = AWidth, FHeight = AHeight;
        SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        UpdateAnchorRules();
        RequestAlign();
        return;
    }
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Without a window no WM_SIZE comes, so the children are laid out from here.
    if (Sized && !IsLoading()) Realign();
}

bool TWinControl::Showing() const {
    if (!FVisible) return false;
    if (FParent) return FParent->Showing();
    return FHandle && IsWindowVisible(FHandle);
}

void TWinControl::SetParent(TWinControl* AParent) { inherited::SetParent(AParent); }

void TWinControl::SetVisible(bool Value) {
    if (FVisible == Value) return;
    inherited::SetVisible(Value);
    // Shown without being activated, so making a control visible does not take the focus. A window
    // without a parent is not shown or hidden here.
    if (FParent && FHandle) ShowWindow(FHandle, Value ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (!Value)
        if (TCustomForm* F = GetParentForm(this)) F->DefocusControl(this, false);
}

void TWinControl::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    if (FHandle) EnableWindow(FHandle, Value);
    Perform(CM_ENABLEDCHANGED);
}

String TWinControl::GetText() const {
    // While there is a window, its text counts; FText may be behind what the user typed.
    if (FHandle) return GetWindowText(FHandle);
    return FText;
}

void TWinControl::SetText(const String& Value) {
    if (GetText() == Value) return;
    FText = Value;
    if (FHandle) SetWindowText(FHandle, Value);
    Perform(CM_TEXTCHANGED);
}

void TWinControl::Invalidate() {
    if (FHandle) InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
}

void TWinControl::Update() {
    if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
    Invalidate();
    Update();
}

void TWinControl::PaintTo(HDC Dc, int X, int Y) {
    int Saved = SaveDC(Dc);
    // The point (X, Y) becomes the control's origin, and RestoreDC undoes that and the clipping.
    // With a context in WParam, WMPaint takes the PaintHandler way and does not call BeginPaint.
    SetViewportOrgEx(Dc, X, Y, nullptr);
    IntersectClipRect(Dc, 0, 0, FWidth, FHeight);
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(Dc));
    Perform(WM_PAINT, reinterpret_cast<WPARAM>(Dc));
    RestoreDC(Dc, Saved);
}

void TWinControl::WndProc(TMessage& M) {
    switch (M.Msg) {
    case WM_KEYDOWN:
        // Escape ends a drag.
        if (M.WParam == VK_ESCAPE && ActiveDragObject()) {
            CancelDrag();
            return;
        }
        break;
    case WM_SETFOCUS:
        // The form decides about the focus first. If it refuses, the message ends here and the
        // control's own handlers do not see it.
        if (TCustomForm* F = GetParentForm(this))
            if (!F->SetFocusedControl(this)) return;
        break;
    default:
        // A mouse message for a graphic child is finished by that child. The wheel is left out
        // because its position is in screen coordinates, not those of this window.
        if (M.Msg >= WM_MOUSEFIRST && M.Msg <= WM_MOUSELAST && M.Msg != WM_MOUSEWHEEL && IsControlMouseMsg(M)) return;
        break;
    }
    inherited::WndProc(M);
}

bool TWinControl::IsControlMouseMsg(TMessage& M) {
    TControl* Control = nullptr;
    // With the capture here, the mouse belongs to whoever took it: the recorded graphic child, or
    // else this control, whatever lies under the pointer.
    if (FHandle && GetCapture() == FHandle) {
        if (GCaptureControl && GCaptureControl->Parent() == this) Control = GCaptureControl;
    } else {
        Control = ControlAtPos(M.Pos(), false);
    }
    if (!Control) return false;
    TPoint P(M.XPos() - Control->FLeft, M.YPos() - Control->FTop);
    M.Result = Control->Perform(M.Msg, M.WParam, PointToLParam(P));
    // The window's default handling still sees what the control left (a right click asks for a menu).
    if (M.Result == 0 && FHandle) DefWindowProc(FHandle, M.Msg, M.WParam, M.LParam);
    return true;
}

bool TWinControl::DoControlMsg(HWND Control, TMessage& M) {
    TWinControl* C = FindControl(Control);
    // A message about this control's own window is not sent round again and is left to the default
    // handling.
    if (!C || C == this) return false;
    // Raised by CN_BASE, the message tells a control about itself: a button can handle its own
    // click, and its parent needs to know nothing of it.
    M.Result = C->Perform(CN_BASE + M.Msg, M.WParam, M.LParam);
    return true;
}

void TWinControl::WMControlNotify(TMessage& M) {
    HWND Source = nullptr;
    switch (M.Msg) {
    case WM_DRAWITEM:
        if (M.LParam) Source = reinterpret_cast<const DRAWITEMSTRUCT*>(M.LParam)->hwndItem;
        break;
    case WM_MEASUREITEM:
        if (M.LParam) Source = reinterpret_cast<const MEASUREITEMSTRUCT*>(M.LParam)->hwndItem;
        break;
    case WM_DELETEITEM:
        if (M.LParam) Source = reinterpret_cast<const DELETEITEMSTRUCT*>(M.LParam)->hwndItem;
        break;
    case WM_COMPAREITEM:
        if (M.LParam) Source = reinterpret_cast<const COMPAREITEMSTRUCT*>(M.LParam)->hwndItem;
        break;
    case WM_NOTIFY:
        // The header of every WM_NOTIFY begins with the sender's window, so its address can be
        // read as that of the handle.
        if (M.LParam) Source = *reinterpret_cast<const HWND*>(M.LParam);
        break;
    // The other messages carry the window in LParam itself. It is 0 for a menu command or the
    // window's own scroll bar, which then go to DefaultHandler.
    default: Source = reinterpret_cast<HWND>(M.LParam); break;
    }
    if (Source && DoControlMsg(Source, M)) return;
    DefaultHandler(M);
}

void TWinControl::PaintWindow(HDC) {}

void TWinControl::PaintControls(HDC Dc, TControl* First) {
    // A null First paints all the graphic controls; otherwise those before First in the list,
    // which lie behind it, are left out.
    bool Started = First == nullptr;
    for (TControl* C : std::vector<TControl*>(FControls)) {
        if (!Started) {
            if (C == First) Started = true;
            else continue;
        }
        if (dynamic_cast<TWinControl*>(C) || !C->FVisible) continue;
        TRect R = C->BoundsRect();
        if (!RectVisible(Dc, &R)) continue;
        int Saved = SaveDC(Dc);
        TPoint Org;
        GetViewportOrgEx(Dc, &Org);
        // Added to the origin already set, not put in its place, so it also works inside PaintTo.
        // The control paints from (0, 0) and is clipped to its own size.
        SetViewportOrgEx(Dc, Org.X + C->FLeft, Org.Y + C->FTop, nullptr);
        IntersectClipRect(Dc, 0, 0, C->FWidth, C->FHeight);
        C->Perform(WM_PAINT, reinterpret_cast<WPARAM>(Dc), 0);
        RestoreDC(Dc, Saved);
    }
}

void TWinControl::PaintHandler(TMessage& M) {
    HDC Dc = reinterpret_cast<HDC>(M.WParam);
    PAINTSTRUCT PS;
    // BeginPaint and EndPaint go together, and only when no context came in WParam; one that was
    // passed in stays the caller's.
    if (!Dc) Dc = BeginPaint(FHandle, &PS);
    if (!Dc) return;
    int Saved = SaveDC(Dc);
    // Opaque graphic controls paint their own area.
    for (TControl* C : FControls)
        if (!dynamic_cast<TWinControl*>(C) && C->FVisible && C->FControlStyle.Contains(csOpaque))
            ExcludeClipRect(Dc, C->FLeft, C->FTop, C->FLeft + C->FWidth, C->FTop + C->FHeight);
    PaintWindow(Dc);
    // Ends the exclusion of the opaque controls, which would otherwise be clipped away when
    // PaintControls comes to them.
    RestoreDC(Dc, Saved);
    PaintControls(Dc, nullptr);
    if (!M.WParam) EndPaint(FHandle, &PS);
}

// A window without graphic controls on it that paints nothing itself (a standard control, a page control
// whose pages are windows) paints as its class does.
void TWinControl::WMPaint(TMessage& M) {
    const bool Graphic = std::any_of(FControls.begin(), FControls.end(),
                                     [](TControl* C) { return !dynamic_cast<TWinControl*>(C); });
    if (!FControlState.Contains(csCustomPaint) && !Graphic && M.WParam == 0) DefaultHandler(M);
    else PaintHandler(M);
}

void TWinControl::WMEraseBkgnd(TMessage& M) {
    HDC Dc = reinterpret_cast<HDC>(M.WParam);
    TRect R = ClientRect();
    HBRUSH B = CreateSolidBrush(COLORREF(ColorToRGB(FColor)));
    FillRect(Dc, &R, B);
    DeleteObject(B);
    M.Result = 1;
}

void TWinControl::WMSetFocus(TMessage& M) { DefaultHandler(M); }
void TWinControl::WMKillFocus(TMessage& M) { DefaultHandler(M); }

bool TWinControl::DoKeyDownOrUp(TMessage& M, bool (TWinControl::*FormHandler)(TMessage&),
                                void (TWinControl::*Handler)(Word&, TShiftState)) {
    TCustomForm* Form = GetParentForm(this);
    // With KeyPreview the form sees the key before the control, and true means it is used up. A
    // form does not ask itself, which would never end.
    if (Form && Form != this && Form->KeyPreview() && (Form->*FormHandler)(M)) return true;
    Word Key = Word(M.WParam);
    if (!FControlStyle.Contains(csNoStdEvents)) {
        (this->*Handler)(Key, KeyDataToShiftState(M.LParam));
        // A handler may have changed the key, and the default handling then gets the new one.
        // Setting it to 0 swallows the key.
        M.WParam = Key;
        if (Key == 0) return true;
    }
    return false;
}

bool TWinControl::DoKeyDown(TMessage& M) { return DoKeyDownOrUp(M, &TWinControl::DoKeyDown, &TWinControl::KeyDown); }

bool TWinControl::DoKeyUp(TMessage& M) { return DoKeyDownOrUp(M, &TWinControl::DoKeyUp, &TWinControl::KeyUp); }

bool TWinControl::DoKeyPress(TMessage& M) {
    TCustomForm* Form = GetParentForm(this);
    if (Form && Form != this && Form->KeyPreview() && Form->DoKeyPress(M)) return true;
    QChar Ch(char16_t(M.WParam));
    if (!FControlStyle.Contains(csNoStdEvents)) {
        KeyPress(Ch);
        // A handler that turns 'a' into 'A' makes the window's own handling insert 'A'; the null
        // character drops the key press.
        M.WParam = Ch.unicode();
        if (Ch.isNull()) return true;
    }
    return false;
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift) { OnKeyDown(this, Key, Shift); }
void TWinControl::KeyUp(Word& Key, TShiftState Shift) { OnKeyUp(this, Key, Shift); }
void TWinControl::KeyPress(QChar& Key) { OnKeyPress(this, Key); }

void TWinControl::WMKeyDown(TMessage& M) {
    if (!DoKeyDown(M)) DefaultHandler(M);
}
void TWinControl::WMSysKeyDown(TMessage& M) {
    if (!DoKeyDown(M)) DefaultHandler(M);
}
void TWinControl::WMKeyUp(TMessage& M) {
    if (!DoKeyUp(M)) DefaultHandler(M);
}
void TWinControl::WMChar(TMessage& M) {
    if (!DoKeyPress(M)) DefaultHandler(M);
}

void TWinControl::CNKeyDown(TMessage& M) {
    // Stands for a key that is used up while the early returns below are possible. The last line
    // takes it back when nobody wanted the key, so it can go on as an ordinary key press.
    M.Result = 1;
    if (ControlHooks().IsMenuKey && ControlHooks().IsMenuKey(this, M)) return;
    if (Perform(CM_CHILDKEY, M.WParam, reinterpret_cast<LPARAM>(this)) != 0) return;
    UINT Mask = 0;
    switch (M.WParam) {
    case VK_TAB: Mask = DLGC_WANTTAB; break;
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: Mask = DLGC_WANTARROWS; break;
    case VK_RETURN: case VK_EXECUTE: case VK_ESCAPE: case VK_CANCEL: Mask = DLGC_WANTALLKEYS; break;
    default: break;
    }
    // A key of dialog meaning goes to the form unless the control claims it through
    // CM_WANTSPECIALKEY or its dialog code: Tab stays in an editor that answers DLGC_WANTTAB.
    // Other keys have a Mask of 0 and skip this.
    if (Mask && Perform(CM_WANTSPECIALKEY, M.WParam, M.LParam) == 0 && !(Perform(WM_GETDLGCODE) & Mask))
        if (TCustomForm* F = GetParentForm(this))
            if (F->Perform(CM_DIALOGKEY, M.WParam, M.LParam) != 0) return;
    M.Result = 0;
}

// Characters reach the form as dialog characters (accelerators) unless the control wants them.
void TWinControl::CNChar(TMessage& M) {
    M.Result = 1;
    if (!(Perform(WM_GETDLGCODE) & DLGC_WANTCHARS))
        if (TCustomForm* F = GetParentForm(this))
            if (F->Perform(CM_DIALOGCHAR, M.WParam, M.LParam) != 0) return;
    M.Result = 0;
}

void TWinControl::CNSysChar(TMessage& M) {
    // Alt+Space opens the window's system menu, so it is not offered as an accelerator.
    if (M.WParam == VK_SPACE) return;
    if (TCustomForm* F = GetParentForm(this)) M.Result = F->Perform(CM_DIALOGCHAR, M.WParam, M.LParam);
}

void TWinControl::CMFocusChanged(TMessage& M) { NotifyChildren(this, CM_FOCUSCHANGED, M.WParam, M.LParam); }

void TWinControl::CMDialogKey(TMessage& M) {
    // A copy, as a handler may change the children. Windowed children ask their own in this same
    // handler, so the key goes through the whole tree until one control takes it.
    for (TControl* C : std::vector<TControl*>(FControls)) {
        if (C->Perform(CM_DIALOGKEY, M.WParam, M.LParam) != 0) {
            M.Result = 1;
            return;
        }
    }
}

// An accelerator character goes round the controls until one takes it.
void TWinControl::CMDialogChar(TMessage& M) {
    for (TControl* C : std::vector<TControl*>(FControls)) {
        if (C->Perform(CM_DIALOGCHAR, M.WParam, M.LParam) != 0) {
            M.Result = 1;
            return;
        }
    }
}

void TWinControl::WMSize(TMessage& M) {
    DefaultHandler(M);
    // Comes first, since both the layout and the Resize handlers read the new bounds from the
    // fields.
    UpdateBoundsFromWindow();
    Realign();
    if (!IsLoading()) Resize();
}

void TWinControl::WMMove(TMessage& M) {
    DefaultHandler(M);
    UpdateBoundsFromWindow();
}

void TWinControl::WMWindowPosChanged(TMessage& M) {
    // The default handling is what sends WM_SIZE and WM_MOVE, so the fields are already right when
    // those arrive.
    UpdateBoundsFromWindow();
    DefaultHandler(M);
}

void TWinControl::WMSetCursor(TMessage& M) {
    // The message also comes up from child windows, and borders have cursors of their own; both
    // are left to the default handling.
    if (reinterpret_cast<HWND>(M.WParam) == FHandle && int16_t(M.LParamLo()) == HTCLIENT) {
        TCursor C = ScreenCursor();
        // A cursor set for the whole screen wins, then that of the control under the mouse, then
        // this control's. If all are crDefault, the default handling chooses.
        if (C == crDefault) {
            TPoint P;
            GetCursorPos(&P);
            TControl* Ctl = ControlAtPos(ScreenToClient(P), false);
            if (Ctl) C = Ctl->FCursor;
            if (C == crDefault) C = FCursor;
        }
        if (C != crDefault) {
            ::SetCursor(ScreenCursorHandle(C));
            M.Result = 1;
            return;
        }
    }
    DefaultHandler(M);
}

void TWinControl::WMContextMenu(TMessage& M) {
    if (M.Result != 0) return;
    // A graphic control under the point has its own menu.
    if (M.LParam != -1)
        if (TControl* C = ControlAtPos(ScreenToClient(M.Pos()), false)) M.Result = C->Perform(WM_CONTEXTMENU, 0, M.LParam);
    if (M.Result == 0) TControl::WMContextMenu(M);
}
void TWinControl::WMHelp(TMessage& M) { DefaultHandler(M); }

void TWinControl::CMFontChanged(TMessage&) {
    if (FHandle) Perform(WM_SETFONT, reinterpret_cast<WPARAM>(FFont->Handle()), 0);
    Invalidate();
    NotifyChildren(this, CM_PARENTFONTCHANGED);
}

void TWinControl::CMColorChanged(TMessage&) {
    Invalidate();
    NotifyChildren(this, CM_PARENTCOLORCHANGED);
}

void TWinControl::CMEnabledChanged(TMessage&) {
    // A disabled control must not keep the focus, or keys would still go to it.
    if (!FEnabled && GetParentForm(this)) GetParentForm(this)->DefocusControl(this, false);
    Invalidate();
}

void TWinControl::CMVisibleChanged(TMessage&) {}

void TWinControl::CMShowingChanged(TMessage&) { NotifyChildren(this, CM_PARENTSHOWHINTCHANGED); }

void TWinControl::DoEnter() { OnEnter(this); }
void TWinControl::DoExit() { OnExit(this); }

void TWinControl::UpdateShowing() {}

// ---- TControlCanvas ----

IMPLEMENT_CLASS(TControlCanvas, TCanvas)

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl* Value) {
    if (FControl == Value) return;
    // The context belongs to the old control's window, so it is given back before the control
    // changes.
    FreeHandle();
    FControl = Value;
}

void TControlCanvas::CreateHandle() {
    if (!FControl) return;
    TWinControl* W = dynamic_cast<TWinControl*>(FControl);
    // A graphic control borrows its parent's window, and the offset moves the origin to its
    // corner, so its code draws in its own coordinates.
    TPoint Offset;
    if (!W) {
        W = FControl->Parent();
        Offset = TPoint(FControl->Left(), FControl->Top());
    }
    // Does not create a window just for drawing; the canvas stays without a handle until there is
    // one.
    if (!W || !W->HandleAllocated()) return;
    FWindow = W->Handle();
    FOwnDC = GetDC(FWindow);
    if (!FOwnDC) return;
    if (Offset != TPoint()) {
        SetViewportOrgEx(FOwnDC, Offset.X, Offset.Y, nullptr);
        IntersectClipRect(FOwnDC, 0, 0, FControl->Width(), FControl->Height());
    }
    OwnDCCanvases().push_back(this);
    SetHandle(FOwnDC);
}

void TControlCanvas::FreeHandle() {
    // FOwnDC is set only for a context from GetDC. One lent through SetPaintDC is not released
    // here.
    if (!FOwnDC) return;
    HDC Dc = FOwnDC;
    FOwnDC = nullptr;
    // The canvas lets go of the context before it is given back.
    SetHandle(nullptr);
    ReleaseDC(FWindow, Dc);
    auto& L = OwnDCCanvases();
    L.erase(std::remove(L.begin(), L.end(), this), L.end());
}

// Dc stays the caller's and is not released by the canvas; null detaches it again. A context the
// canvas had from GetDC is given back first.
void TControlCanvas::SetPaintDC(HDC Dc, TPoint) {
    FreeHandle();
    SetHandle(Dc);
}

void FreeControlCanvasDCs() {
    // A copy, because FreeHandle takes each canvas out of the list. A locked canvas is in use and
    // keeps its context.
    std::vector<TControlCanvas*> L = OwnDCCanvases();
    for (TControlCanvas* C : L)
        if (C->LockCount() == 0) C->FreeHandle();
}

// ---- TGraphicControl ----

IMPLEMENT_CLASS(TGraphicControl, TControl)

BEGIN_MESSAGE_MAP(TGraphicControl, TControl)
    MESSAGE_HANDLER(WM_PAINT, WMPaint)
END_MESSAGE_MAP

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
}

TGraphicControl::~TGraphicControl() {
    // Gives back the canvas's context and cuts its link to this control before the members go.
    if (FCanvas) FCanvas->SetControl(nullptr);
}

namespace {
// A control's canvas is made when first painted or measured on: most controls read from a form never are.
TControlCanvas* LazyControlCanvas(std::unique_ptr<TControlCanvas>& Canvas, TControl* Control) {
    if (!Canvas) {
        Canvas = std::make_unique<TControlCanvas>();
        Canvas->SetControl(Control);
    }
    return Canvas.get();
}

// Paint runs with the canvas on Dc in the control's font and colour; the canvas lets go of Dc however
// Paint ends.
template <typename TPaint>
void PaintOnCanvas(TControlCanvas* Canvas, HDC Dc, TFont* Font, TColor Color, TPaint&& Paint) {
    Canvas->Lock();
    Canvas->SetPaintDC(Dc, TPoint());
    // Set for each painting, so what an earlier Paint left in the font or brush does not carry
    // over.
    Canvas->Font()->Assign(Font);
    Canvas->Brush()->SetColor(Color);
    try {
        Paint();
    } catch (...) {
        Canvas->SetPaintDC(nullptr, TPoint());
        Canvas->Unlock();
        throw;
    }
    Canvas->SetPaintDC(nullptr, TPoint());
    Canvas->Unlock();
}
}  // namespace

TControlCanvas* TGraphicControl::ControlCanvas() const {
    return LazyControlCanvas(FCanvas, const_cast<TGraphicControl*>(this));
}

void TGraphicControl::WMPaint(TMessage& M) {
    // There is no window of its own to paint on, so without a context from the caller, as
    // PaintControls gives it, nothing is done.
    if (!M.WParam) return;
    PaintOnCanvas(ControlCanvas(), reinterpret_cast<HDC>(M.WParam), FFont.get(), FColor, [this] { Paint(); });
}

void TGraphicControl::Paint() { OnPaint(this); }

// ---- TCustomControl ----

IMPLEMENT_CLASS(TCustomControl, TWinControl)

BEGIN_MESSAGE_MAP(TCustomControl, TWinControl)
    MESSAGE_HANDLER(WM_PAINT, WMPaint)
END_MESSAGE_MAP

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {
}

TCustomControl::~TCustomControl() {
    // The canvas may still hold a context for this control, and cutting the link releases it.
    if (FCanvas) FCanvas->SetControl(nullptr);
}

TControlCanvas* TCustomControl::ControlCanvas() const {
    return LazyControlCanvas(FCanvas, const_cast<TCustomControl*>(this));
}

void TCustomControl::WMPaint(TMessage& M) {
    // Makes the inherited WMPaint choose PaintHandler, and through it PaintWindow and Paint, even
    // when no graphic control lies on this one.
    FControlState.Include(csCustomPaint);
    INHERITED_MESSAGE(M);
    FControlState.Exclude(csCustomPaint);
}

void TCustomControl::PaintWindow(HDC Dc) {
    PaintOnCanvas(ControlCanvas(), Dc, FFont.get(), FColor, [this] { Paint(); });
}

void TCustomControl::DestroyWnd() {
    // The context belongs to the window about to be destroyed, so it is given back while that
    // still exists.
    if (FCanvas) FCanvas->FreeHandle();
    inherited::DestroyWnd();
}

void TCustomControl::Paint() { OnPaint(this); }

// ---- TMouse ----

TPoint TMouse::CursorPos() const {
    TPoint P;
    GetCursorPos(&P);
    return P;
}

void TMouse::SetCursorPos(const TPoint& P) { ::SetCursorPos(P.X, P.Y); }

void TMouse::SetCapture(HWND Wnd) {
    if (Wnd) ::SetCapture(Wnd);
    else ReleaseCapture();
}

int TMouse::WheelScrollLines() const {
    // Remains the answer if the system call fails. The system's value for scrolling a whole page
    // is the highest UINT, which comes out as -1.
    UINT N = 3;
    SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &N, 0);
    return int(N);
}
