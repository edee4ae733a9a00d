// TCustomForm, THintWindow, TScreen, TApplication, TTimer.
#include "platform/forms/Forms.h"

#include "platform/core/DataModule.h"
#include "platform/core/FormResources.h"
#include "platform/core/Modules.h"
#include "platform/graphics/Fonts.h"
#include "platform/graphics/ScreenInfo.h"

#include <algorithm>
#include <cstdio>

// Runs the windowed side of a program: form lifetime, display, focus and closing, the message
// loop, pointer hints, the tables of screens and cursors, and timers. TApplication pulls messages
// one at a time, offers key messages to controls first, dispatches the rest and does idle work
// when the queue is empty; ShowModal drives the same loop until a result is set. Forms add
// themselves to Screen when constructed and leave it when destroyed, and Screen tracks the active
// form and control that focus changes report. A released form is only queued, then freed between
// messages, so code still running in it can finish.
TApplication* Application = nullptr;
TScreen* Screen = nullptr;

// Defined elsewhere; Idle calls it on each pass.
void FreeControlCanvasDCs();

namespace {
// Forms waiting to be freed. ReleaseForm adds to the list, FreeReleased empties it, and
// ~TCustomForm takes out a form destroyed by another route, so no dead pointer stays here.
std::vector<TCustomForm*>& Released() {
    static std::vector<TCustomForm*> L;
    return L;
}

// Frees queued forms, the last queued first. It does nothing while DispatchLevel() is above 0; the
// list then waits for a later call from ProcessMessage or Idle.
void FreeReleased() {
    if (DispatchLevel() > 0) return;
    while (!Released().empty()) {
        // The form is taken off the list before it is freed, because its destructor edits the same
        // list and its handlers may queue more forms. Testing for empty on each turn picks up
        // those additions.
        TCustomForm* F = Released().back();
        Released().pop_back();
        FreeObject(F);
    }
}

// Text before the first bar, used for the popup: "Save|Saves the file" gives "Save". Without a bar
// the whole hint is used, and "|Saves the file" gives an empty text, which means no popup.
String ShortHint(const String& Hint) {
    int I = Hint.indexOf(QLatin1Char('|'));
    return I < 0 ? Hint : Hint.left(I);
}

// Text after the first bar, passed to SetHint: "Save|Saves the file" gives "Saves the file".
// Without a bar it is the same text as ShortHint.
String LongHint(const String& Hint) {
    int I = Hint.indexOf(QLatin1Char('|'));
    return I < 0 ? Hint : Hint.mid(I + 1);
}
}  // namespace

// Works before Screen exists, or without one, by falling back to the stock arrow.
HCURSOR ScreenCursorHandle(TCursor Cursor) { return Screen ? Screen->Cursors(Cursor) : LoadCursor(nullptr, IDC_ARROW); }
TCursor ScreenCursor() { return Screen ? Screen->Cursor() : crDefault; }
// Must be called from inside a catch block: HandleException reads the exception in flight, and the
// bare throw rethrows it when there is no Application to report it.
void HandleControlException(TObject* Sender) {
    if (Application) Application->HandleException(Sender);
    else throw;
}

// ---- TCustomForm ----

BEGIN_CLASS(TCustomForm, TCustomControl)
    PROPERTY("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl)
    PROPERTY("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
        DEFAULT((TBorderIcons{biSystemMenu, biMinimize, biMaximize}))
    PROPERTY("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle) DEFAULT(bsSizeable)
    PROPERTY("ClientHeight", &TCustomForm::FormClientHeight, &TCustomForm::SetFormClientHeight) STORED(false)
    PROPERTY("ClientWidth", &TCustomForm::FormClientWidth, &TCustomForm::SetFormClientWidth) STORED(false)
    PROPERTY("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle) DEFAULT(fsNormal)
    PROPERTY("HelpFile", &TCustomForm::HelpFile, &TCustomForm::HelpFile)
    PROPERTY("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu)
    PROPERTY("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview) DEFAULT(false)
    PROPERTY("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch)
    PROPERTY("Position", &TCustomForm::Position, &TCustomForm::SetPosition) DEFAULT(poDesigned)
    PROPERTY("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled) DEFAULT(true)
    PROPERTY("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState) DEFAULT(wsNormal)
    PROPERTY("Visible", &TCustomForm::Visible, &TCustomForm::SetVisible) DEFAULT(false)
    PROPERTY("OldCreateOrder", [](TCustomForm*) { return false; }, [](TCustomForm*, bool) {}) STORED(false)
    PROPERTY("TextHeight", [](TCustomForm*) { return Integer(13); }, [](TCustomForm*, Integer) {}) STORED(false)
    PROPERTY("OnActivate", &TCustomForm::OnActivate, &TCustomForm::OnActivate)
    PROPERTY("OnClose", &TCustomForm::OnClose, &TCustomForm::OnClose)
    PROPERTY("OnCloseQuery", &TCustomForm::OnCloseQuery, &TCustomForm::OnCloseQuery)
    PROPERTY("OnCreate", &TCustomForm::OnCreate, &TCustomForm::OnCreate)
    PROPERTY("OnDeactivate", &TCustomForm::OnDeactivate, &TCustomForm::OnDeactivate)
    PROPERTY("OnDestroy", &TCustomForm::OnDestroy, &TCustomForm::OnDestroy)
    PROPERTY("OnHide", &TCustomForm::OnHide, &TCustomForm::OnHide)
    PROPERTY("OnPaint", &TCustomForm::OnPaint, &TCustomForm::OnPaint)
    PROPERTY("OnShow", &TCustomForm::OnShow, &TCustomForm::OnShow)
END_CLASS

IMPLEMENT_CLASS(TForm, TCustomForm)

BEGIN_MESSAGE_MAP(TCustomForm, TCustomControl)
    MESSAGE_HANDLER(WM_ACTIVATE, WMActivate)
    MESSAGE_HANDLER(WM_CLOSE, WMClose)
    MESSAGE_HANDLER(WM_GETMINMAXINFO, WMGetMinMaxInfo)
    MESSAGE_HANDLER(WM_SYSCOMMAND, WMSysCommand)
    MESSAGE_HANDLER(WM_HELP, WMHelp)
    MESSAGE_HANDLER(WM_MDIGETACTIVE, WMMDIGetActive)
    MESSAGE_HANDLER(CM_DIALOGKEY, CMDialogKey)
    MESSAGE_HANDLER(CM_RELEASE, CMRelease)
END_MESSAGE_MAP

TCustomForm::TCustomForm(TComponent* AOwner) : TCustomControl(AOwner) {
    // A form starts hidden, unlike what the inherited constructor may have set, so nothing shows
    // until SetVisible runs.
    FVisible = false;
    FParentFont = false;
    FParentColor = false;
    FColor = clBtnFace;
    FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    FWidth = 320, FHeight = 240;
    // While fsCreating is set, SetVisible just records the value and SetActiveControl skips its
    // focus check. AfterConstruction clears the flag.
    FFormState.Include(fsCreating);
    if (Screen) Screen->AddForm(this);
}

// The flag is set after the main constructor has run, which is early enough because
// AfterConstruction is what reads it, to skip loading the form's resource.
TCustomForm::TCustomForm(TComponent* AOwner, TCreateNew) : TCustomForm(AOwner) { FCreateNew = true; }

// Repeats the removal done in BeforeDestruction, which is harmless when the form is already gone
// from Screen. It matters when a derived constructor throws: the form is already listed, but
// BeforeDestruction does not run.
TCustomForm::~TCustomForm() {
    if (Screen) Screen->RemoveForm(this);
    auto& L = Released();
    L.erase(std::remove(L.begin(), L.end(), this), L.end());
}

// Second stage of creation, when the real class is known: registers the form as a global root,
// loads its resource, fires OnCreate and then shows the form if it asked to be visible.
void TCustomForm::AfterConstruction() {
    inherited::AfterConstruction();
    RegisterGlobalRoot(this);
    // TForm and TCustomForm themselves need no resource, nor does a form built with TCreateNew.
    // Any other class must have one, or creation fails with EResNotFound.
    if (!FCreateNew && ClassType() != TForm::StaticClass() && ClassType() != TCustomForm::StaticClass())
        if (!InitInheritedComponent(this, TForm::StaticClass()))
            throw EResNotFound(QStringLiteral("Resource %1 not found").arg(ClassName()));
    // Cleared before DoCreate and the SetVisible below; otherwise SetVisible would record the
    // value and show nothing.
    FFormState.Exclude(fsCreating);
    // Marks that the OnCreate stage was reached. If loading throws above, this stays false and
    // BeforeDestruction does not fire OnDestroy for a form that had no OnCreate.
    FCreated = true;
    DoCreate();
    // Loading has merely stored the wish to be visible. It is carried out here, after OnCreate, so
    // that handler can prepare the form before OnShow.
    if (FVisible) {
        FVisible = false;
        SetVisible(true);
    }
}

// Runs while the object is still whole, so OnDestroy and the listeners below can use the derived
// form. The order goes from telling others, through the form's own handler, to cutting the links
// from Screen, Application and the global roots.
void TCustomForm::BeforeDestruction() {
    if (FHandle && IsWindowVisible(FHandle)) NotifyFormShow(this, TFormShowPhase::Freeing);
    // Cleared before the handler runs, so OnDestroy fires at most once for each completed
    // creation.
    if (FCreated) {
        FCreated = false;
        DoDestroy();
    }
    if (Screen) Screen->RemoveForm(this);
    // Without this, Application would keep a pointer to a dead main form, which CreateParams,
    // ApplyPosition and Close compare or dereference.
    if (Application && Application->MainForm() == this) Application->SetMainForm(nullptr);
    UnregisterGlobalRoot(this);
    inherited::BeforeDestruction();
}

void TCustomForm::DoCreate() { OnCreate(this); }
void TCustomForm::DoDestroy() { OnDestroy(this); }
void TCustomForm::DoShow() { OnShow(this); }
void TCustomForm::DoHide() { OnHide(this); }
void TCustomForm::DoClose(TCloseAction& Action) { OnClose(this, Action); }
void TCustomForm::Activate() { OnActivate(this); }
void TCustomForm::Deactivate() { OnDeactivate(this); }
void TCustomForm::Paint() { OnPaint(this); }

// Finishes a streamed form in a fixed order: stored client sizes first, then scaling, then
// alignment, so that alignment works with final sizes.
void TCustomForm::Loaded() {
    inherited::Loaded();
    // A value of -1 means that no client size was read. The outer size grows by the difference
    // between wanted and present client size, which leaves the frame out of the sum: with FWidth
    // 320, a client width of 312 and 400 wanted, 88 is added and FWidth becomes 408.
    if (FPendingClientWidth >= 0 || FPendingClientHeight >= 0) {
        TRect C = ClientRect();
        int W = FPendingClientWidth >= 0 ? FPendingClientWidth : C.Width();
        int H = FPendingClientHeight >= 0 ? FPendingClientHeight : C.Height();
        FPendingClientWidth = FPendingClientHeight = -1;
        FWidth += W - C.Width();
        FHeight += H - C.Height();
    }
    const int ScreenPPI = GetScreenInfo().PixelsPerInch;
    // Scales from the design resolution to the screen's. From 96 to 120, a width of 320 becomes
    // MulDiv(320, 120, 96) = 400 and a height of 240 becomes 300. A stored resolution of 0 or less
    // means unknown and skips the scaling.
    if (FScaled && FPixelsPerInch > 0 && FPixelsPerInch != ScreenPPI) {
        for (int I = 0; I < ControlCount(); ++I) Controls(I)->ChangeScale(ScreenPPI, FPixelsPerInch);
        FFont->SetSize(MulDiv(FFont->Size(), ScreenPPI, FPixelsPerInch));
        FWidth = MulDiv(FWidth, ScreenPPI, FPixelsPerInch);
        FHeight = MulDiv(FHeight, ScreenPPI, FPixelsPerInch);
    }
    // From here on the form's sizes are in screen units, so the stored resolution must match the
    // screen, or another pass would scale them again.
    FPixelsPerInch = ScreenPPI;
    Realign();
}

// During loading the value is kept for Loaded, since the border style and other properties that
// shape the frame may still be to come. Afterwards the window is resized at once, keeping the
// other dimension.
void TCustomForm::SetFormClientWidth(Integer V) {
    if (IsLoading()) FPendingClientWidth = V;
    else SetClientSize(V, ClientHeight());
}

void TCustomForm::SetFormClientHeight(Integer V) {
    if (IsLoading()) FPendingClientHeight = V;
    else SetClientSize(ClientWidth(), V);
}

// The border is part of the style bits that CreateParams builds, so a change needs a new window.
// During loading the value is just stored.
void TCustomForm::SetBorderStyle(TFormBorderStyle V) {
    if (FBorderStyle == V) return;
    FBorderStyle = V;
    if (!IsLoading()) RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons V) {
    FBorderIcons = V;
    if (!IsLoading()) RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle V) {
    if (FFormStyle == V) return;
    FFormStyle = V;
    // Staying on top can be switched on a live window through its place in the window order;
    // without a window, CreateParams applies the style at creation.
    if (FHandle && !IsLoading())
        SetWindowPos(FHandle, V == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::SetWindowState(TWindowState V) {
    if (FWindowState == V) return;
    // Stored even when the form is hidden or has no window; SetVisible reads it when it picks the
    // show command.
    FWindowState = V;
    if (FHandle && FVisible && !IsLoading())
        ShowWindow(FHandle, V == wsMaximized ? SW_SHOWMAXIMIZED : V == wsMinimized ? SW_MINIMIZE : SW_RESTORE);
}

// Builds the window style from the form's properties. The inherited style bits are replaced rather
// than extended, so what the form needs must be added here.
void TCustomForm::CreateParams(TCreateParams& P) {
    inherited::CreateParams(P);
    P.Style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    P.ExStyle = 0;
    switch (FBorderStyle) {
    case bsNone: P.Style |= WS_POPUP; break;
    case bsSingle: P.Style |= WS_CAPTION; break;
    case bsSizeable: P.Style |= WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog: P.Style |= WS_POPUP | WS_CAPTION; P.ExStyle |= WS_EX_DLGMODALFRAME; break;
    case bsToolWindow: P.Style |= WS_CAPTION; P.ExStyle |= WS_EX_TOOLWINDOW; break;
    case bsSizeToolWin: P.Style |= WS_CAPTION | WS_THICKFRAME; P.ExStyle |= WS_EX_TOOLWINDOW; break;
    }
    // A borderless form has no caption to hold buttons, so the icons are ignored. Dialogs and both
    // tool window styles can have the system menu but not the minimize and maximize buttons.
    if (FBorderStyle != bsNone) {
        if (FBorderIcons.Contains(biSystemMenu)) P.Style |= WS_SYSMENU;
        if (FBorderStyle != bsDialog && FBorderStyle != bsToolWindow && FBorderStyle != bsSizeToolWin) {
            if (FBorderIcons.Contains(biMinimize)) P.Style |= WS_MINIMIZEBOX;
            if (FBorderIcons.Contains(biMaximize)) P.Style |= WS_MAXIMIZEBOX;
        }
    }
    if (FFormStyle == fsStayOnTop) P.ExStyle |= WS_EX_TOPMOST;
    if (FFormStyle == fsMDIChild) P.ExStyle |= WS_EX_MDICHILD;
    if (!FEnabled) P.Style |= WS_DISABLED;
    // For a window that is not a child this is its owner. Other forms are owned by the main form,
    // so they stay above it and hide when it is minimized. The main form's handle is used only if
    // already allocated, so creating this window does not force that one.
    P.WndParent = nullptr;
    if (Application && Application->MainForm() && Application->MainForm() != this &&
        Application->MainForm()->HandleAllocated())
        P.WndParent = Application->MainForm()->Handle();
    // A form placed in another control (an item form in a dialog's pane) is a child window there.
    if (Parent()) {
        // WS_POPUP and WS_CHILD exclude each other, so one is removed as the other is set. The
        // parent also replaces the main form chosen above.
        P.Style = (P.Style & ~WS_POPUP) | WS_CHILD;
        if (Visible()) P.Style |= WS_VISIBLE;
        P.ExStyle &= ~WS_EX_TOPMOST;
        P.WndParent = Parent()->HandleAllocated() ? Parent()->Handle() : nullptr;
    }
    P.WindowClass.style = CS_DBLCLKS;
}

void TCustomForm::CreateWnd() { inherited::CreateWnd(); }

// Places the form according to Position, once in its life: later shows keep the place the user or
// code gave it. Called by SetVisible just before OnShow, so a handler can still move the form.
void TCustomForm::ApplyPosition() {
    if (FPositioned) return;
    FPositioned = true;
    // The whole screen is the starting area and also the fallback when there is no usable form to
    // centre on.
    TRect Area(0, 0, Screen ? Screen->Width() : 1024, Screen ? Screen->Height() : 768);
    TCustomForm* Center = nullptr;
    switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter: break;
    case poMainFormCenter:
        // The main form cannot be centred on itself; Center stays null and the screen is used.
        if (Application && Application->MainForm() != this) Center = Application->MainForm();
        break;
    case poOwnerFormCenter: Center = dynamic_cast<TCustomForm*>(Owner()); break;
    case poDefault:
    case poDefaultPosOnly: {
        // Cascades forms diagonally by the height of a caption and frame, starting again after
        // eight. With a step of 27 and three forms on Screen the corner is at 81, 81; with eight
        // forms it is back at 0, 0.
        const int Step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
        const int N = Screen ? Screen->FormCount() % 8 : 0;
        SetBounds(Step * N, Step * N, FWidth, FHeight);
        return;
    }
    default: return;
    }
    if (FPosition == poMainFormCenter || FPosition == poOwnerFormCenter) {
        // A hidden form is no useful anchor, so the screen area stays in force.
        if (!Center || !Center->Visible()) Center = nullptr;
        if (Center) Area = Center->BoundsRect();
    }
    // Centres by halving the spare room: a 320 by 240 form in a 1920 by 1080 area goes to 800,
    // 420. A form larger than the area gets a corner outside it.
    SetBounds(Area.Left + (Area.Width() - FWidth) / 2, Area.Top + (Area.Height() - FHeight) / 2, FWidth, FHeight);
}

// Shows or hides the form and tells its handlers and listeners. The order differs by direction:
// OnShow runs before the window appears, and OnHide runs before it disappears.
void TCustomForm::SetVisible(bool Value) {
    if (IsLoading() || FFormState.Contains(fsCreating)) {
        FVisible = Value;
        return;
    }
    // The flag and the real window can disagree, for instance when the flag was set before a
    // window existed, so the call is skipped only when both already match.
    const bool Shown = FHandle && IsWindowVisible(FHandle);
    if (Value == FVisible && Value == Shown) return;
    FVisible = Value;
    if (Value) {
        HandleNeeded();
        // Needs the window made just above, and comes before ShowWindow so the form does not
        // appear in one place and jump to another.
        ApplyPosition();
        DoShow();
        // An OnShow handler may hide the form again; showing the window now would contradict the
        // flag.
        if (!FVisible) return;
        ShowWindow(FHandle, FWindowState == wsMaximized ? SW_SHOWMAXIMIZED
                            : FWindowState == wsMinimized ? SW_SHOWMINIMIZED
                                                          : SW_SHOWNORMAL);
    } else {
        if (Shown) NotifyFormShow(this, TFormShowPhase::Hiding);
        DoHide();
        if (FHandle) ShowWindow(FHandle, SW_HIDE);
    }
    Perform(CM_VISIBLECHANGED, Value);
    // A form placed in a pane takes its aligned place once it shows, as any control does.
    if (FParent) RequestAlign();
    // Sent last, when the window is shown and its alignment has been requested.
    if (Value) NotifyFormShow(this, TFormShowPhase::Shown);
}

// On an inactive form it is enough to activate the window: WMActivate then moves the focus to the
// active control. An active form sets the focus directly.
void TCustomForm::SetFocus() {
    if (!FVisible || !FEnabled) throw EInvalidOperation(QStringLiteral("Cannot focus a disabled or invisible window"));
    if (!FActive) {
        ::SetActiveWindow(Handle());
        return;
    }
    if (FActiveControl && FActiveControl->CanFocus()) ::SetFocus(FActiveControl->Handle());
    else ::SetFocus(Handle());
}

void TCustomForm::FocusControl(TWinControl* Control) {
    // Read first, because an inactive form needs the extra SetFocus call to come forward; on an
    // active form SetActiveControl has already moved the focus.
    const bool WasActive = FActive;
    SetActiveControl(Control);
    if (!WasActive && FVisible) SetFocus();
}

// Chooses the control that has, or will have, the focus in this form. On an inactive form the
// choice is just remembered, and WMActivate applies it later.
void TCustomForm::SetActiveControl(TWinControl* Control) {
    if (FActiveControl == Control) {
        // The control may be the chosen one and still have lost the window focus, so the focus is
        // given back to it.
        if (Control && FActive && !IsLoading() && !Control->Focused()) ::SetFocus(Control->Handle());
        return;
    }
    // Checked before the field changes, so a refused control leaves the previous choice in place.
    // During loading and creation the check is skipped, since the control may not be ready to take
    // the focus yet.
    if (Control && !IsLoading() && !FFormState.Contains(fsCreating) && !Control->CanFocus())
        throw EInvalidOperation(QStringLiteral("Cannot focus a disabled or invisible window"));
    FActiveControl = Control;
    // Asks to be told when the control is destroyed, so that Notification can clear the pointer.
    if (Control) Control->FreeNotification(this);
    if (!IsLoading() && FActive && Control) ::SetFocus(Control->Handle());
}

// Records a focus change: updates the form and Screen first, then broadcasts it, then fires the
// exit and enter handlers, which therefore see the new state.
bool TCustomForm::SetFocusedControl(TWinControl* Control) {
    TWinControl* Old = FFocusedControl;
    FFocusedControl = Control;
    // When the form itself takes the focus, the last active control is kept, so the focus can
    // return to it.
    if (Control != this) FActiveControl = Control;
    if (Control) Control->FreeNotification(this);
    if (Screen) {
        Screen->SetActiveForm(this);
        Screen->SetActiveControl(Control);
    }
    // The same control again: Screen has been refreshed above, but no exit or enter event is due.
    if (Old == Control) return true;
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control));
    if (Old && Old != this && !Old->IsDestroying()) Old->DoExit();
    // The exit handler may have moved the focus elsewhere. Entering a control that is no longer
    // the focused one would give it an enter event out of turn.
    if (Control && Control != this && FFocusedControl == Control) Control->DoEnter();
    return true;
}

// Drops references to a control that can no longer hold the focus, or to one held somewhere inside
// it. Removing tells whether the control is going away for good.
void TCustomForm::DefocusControl(TControl* Control, bool Removing) {
    auto Inside = [&](TWinControl* C) {
        if (!C) return false;
        if (C == Control) return true;
        auto* W = dynamic_cast<TWinControl*>(Control);
        return W && W->ContainsControl(C);
    };
    // Both answers are taken before the fields are cleared, because the steps below depend on what
    // was true at the start.
    const bool HadFocus = Inside(FFocusedControl);
    const bool WasActive = Inside(FActiveControl);
    if (WasActive) FActiveControl = nullptr;
    if (HadFocus) FFocusedControl = nullptr;
    if (Screen && Inside(Screen->ActiveControl())) Screen->SetActiveControl(nullptr);
    // Keeps the keyboard within the active form. This is not done when the control is being
    // removed.
    if (HadFocus && !Removing && FHandle && FActive) ::SetFocus(FHandle);
    // A control that goes while another window has the focus (a table's cell editor closed as a modal
    // dialog took the focus): the form's focus comes back to the control it sat in when the form is
    // active again, not to the form itself, where keys reach no control.
    if (WasActive && Removing && !FActive)
        if (TWinControl* P = Control->Parent(); P && P != this && ContainsControl(P)) {
            FActiveControl = P;
            P->FreeNotification(this);
        }
}

// Clears the pointers to a component that is being destroyed. The FreeNotification calls in
// SetActiveControl, SetFocusedControl and SetMenu are what bring the form this news.
void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FActiveControl) FActiveControl = nullptr;
    if (AComponent == FFocusedControl) FFocusedControl = nullptr;
    if (AComponent == FMenu) FMenu = nullptr;
}

void TCustomForm::SetMenu(TComponent* Value) {
    if (Value == FMenu) return;
    // The old menu need no longer report its destruction here once the form lets go of it.
    if (FMenu) FMenu->RemoveFreeNotification(this);
    FMenu = Value;
    if (Value) Value->FreeNotification(this);
}

void TCustomForm::WMActivate(TMessage& M) {
    // The activation kind is in the low word of WParam; the high word tells whether the window is
    // minimized, so it must be masked off.
    if (LOWORD(M.WParam) != WA_INACTIVE) {
        // Set before the focus moves, because code that runs during the focus change tests
        // FActive.
        FActive = true;
        FFormState.Include(fsActivated);
        if (Screen) Screen->SetActiveForm(this);
        if (FActiveControl && FActiveControl->CanFocus()) ::SetFocus(FActiveControl->Handle());
        else if (FHandle) ::SetFocus(FHandle);
        Activate();
        if (Application) Application->OnActivate(Application);
    } else {
        FActive = false;
        Deactivate();
    }
}

void TCustomForm::WMClose(TMessage&) { Close(); }

// The frame stands in for the MDI client window: the active child's window, and through LParam (when
// given) whether that child is maximized.
void TCustomForm::WMMDIGetActive(TMessage& M) {
    if (FFormStyle != fsMDIForm) {
        INHERITED_MESSAGE(M);
        return;
    }
    TCustomForm* C = ActiveMDIChild();
    const HWND H = C && C->HandleAllocated() ? C->Handle() : nullptr;
    // H is tested first, so without an active child the caller gets false and the null window
    // handle is not queried.
    if (M.LParam) *reinterpret_cast<BOOL*>(M.LParam) = H && IsZoomed(H);
    M.Result = reinterpret_cast<LRESULT>(H);
}

void TCustomForm::WMGetMinMaxInfo(TMessage& M) {
    // Default limits are filled in first, then overridden by the constraints. A constraint of 0
    // means no limit and leaves the default in place.
    DefaultHandler(M);
    auto* MI = reinterpret_cast<MINMAXINFO*>(M.LParam);
    if (!MI) return;
    if (!FConstraints) return;
    if (FConstraints->MinWidth > 0) MI->ptMinTrackSize.X = FConstraints->MinWidth;
    if (FConstraints->MinHeight > 0) MI->ptMinTrackSize.Y = FConstraints->MinHeight;
    if (FConstraints->MaxWidth > 0) MI->ptMaxTrackSize.X = FConstraints->MaxWidth;
    if (FConstraints->MaxHeight > 0) MI->ptMaxTrackSize.Y = FConstraints->MaxHeight;
}

void TCustomForm::WMSysCommand(TMessage& M) {
    // The system uses the low four bits of the command for itself, so they are masked off: 0xF032,
    // sent on a double click on the caption, becomes 0xF030, which is SC_MAXIMIZE.
    switch (M.WParam & 0xFFF0) {
    case SC_MINIMIZE: FWindowState = wsMinimized; break;
    case SC_MAXIMIZE: FWindowState = wsMaximized; break;
    case SC_RESTORE: FWindowState = wsNormal; break;
    default: break;
    }
    // The default handler does the real minimizing, maximizing or restoring; the switch above
    // merely keeps FWindowState in step.
    DefaultHandler(M);
}

void TCustomForm::UpdateActions() {
    if (ControlHooks().UpdateActions && Showing()) ControlHooks().UpdateActions(this);
}

// Help for the window that asked: the first non-zero HelpContext from its control up to the form.
void TCustomForm::WMHelp(TMessage& M) {
    const auto* Info = reinterpret_cast<const HELPINFO*>(M.LParam);
    // Only requests made for a window are handled; the control is looked up from its handle, which
    // a request for a menu item would not carry.
    if (!Info || Info->iContextType != HELPINFO_WINDOW) return;
    TControl* C = FindControl(Info->hItemHandle);
    while (C && C->HelpContext() == 0) C = C->Parent();
    if (C && Application) Application->HelpContext(C->HelpContext());
    M.Result = 1;
}

void TCustomForm::CMDialogKey(TMessage& M) {
    // GetKeyState is negative while a key is down, so this branch is for keys pressed without Alt.
    // Tab also needs Ctrl to be up, and Shift reverses its direction.
    if (GetKeyState(VK_MENU) >= 0) {
        if (M.WParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0) {
            SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
            M.Result = 1;
            return;
        }
        if (M.WParam == VK_LEFT || M.WParam == VK_RIGHT || M.WParam == VK_UP || M.WParam == VK_DOWN) {
            if (FActiveControl && FActiveControl->Parent()) {
                // Arrows move among the controls that share the active control's parent, Right and
                // Down going forward, Left and Up going back.
                FActiveControl->Parent()->SelectNext(FActiveControl, M.WParam == VK_RIGHT || M.WParam == VK_DOWN, false);
                M.Result = 1;
            }
            return;
        }
    }
    INHERITED_MESSAGE(M);
}

void TCustomForm::CMRelease(TMessage&) {
    if (Application) Application->ReleaseForm(this);
}

// Frees the form later, so it can be called from the form's own handlers. With a window, a posted
// message first lets the running one end; without one, the form goes straight onto the release
// list.
void TCustomForm::Release() {
    if (FHandle) PostMessage(FHandle, CM_RELEASE, 0, 0);
    else if (Application) Application->ReleaseForm(this);
}

bool TCustomForm::CloseQuery() {
    // The form may close unless a handler says otherwise, so a form with no OnCloseQuery can be
    // closed.
    bool CanClose = true;
    OnCloseQuery(this, CanClose);
    return CanClose;
}

void TCustomForm::Close() {
    // A modal form just sets a result here. The loop in ShowModal sees it and calls CloseModal,
    // which asks OnCloseQuery and fires OnClose, so neither runs twice.
    if (Modal()) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction Action = caHide;
    DoClose(Action);
    if (Action == caNone) return;
    // Closing the main form ends the program whatever action was chosen, except caNone, which has
    // already returned.
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
        if (Action == caFree) Release();
        return;
    }
    switch (Action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    default: break;
    }
}

// Asks whether a modal form may really close with the result it has. A refusal by OnCloseQuery, or
// caNone from OnClose, sets the result back to mrNone and the loop in ShowModal goes on: an OK
// button's result is thus lost and the form stays open.
void TCustomForm::CloseModal() {
    TCloseAction Action = caNone;
    if (CloseQuery()) {
        Action = caHide;
        DoClose(Action);
    }
    if (Action == caNone) FModalResult = mrNone;
    else if (Action == caFree) Release();
}

// Shows the form and runs a nested message loop until FModalResult is set and accepted. The other
// windows are disabled meanwhile, and Restore undoes this on both the normal and the exception
// path. The form must be hidden, enabled and not already modal.
TModalResult TCustomForm::ShowModal() {
    if (FVisible || !FEnabled || Modal())
        throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
    // A mouse capture held by another window would keep drawing mouse messages away from the modal
    // form, so it is cancelled and released first.
    if (HWND C = GetCapture()) {
        SendMessage(C, WM_CANCELMODE, 0, 0);
        ReleaseCapture();
    }
    HandleNeeded();
    // Noted before other windows are disabled, so the activation can go back to the same window at
    // the end.
    HWND PrevActive = GetActiveWindow();
    std::vector<HWND> Disabled;
    EnumWindows([&](HWND W, LPARAM) {
        if (W != FHandle && IsWindowVisible(W) && IsWindowEnabled(W)) {
            // Only windows that were enabled are listed. In nested modal forms the inner one thus
            // leaves alone what the outer one disabled, and the outer one enables it again later.
            Disabled.push_back(W);
            EnableWindow(W, FALSE);
        }
        return TRUE;
    }, 0);
    FFormState.Include(fsModal);
    if (Application) Application->ModalStarted(this);
    auto Restore = [&] {
        // The other windows are enabled before the form is hidden. Otherwise the system would find
        // no window of this program to activate and could bring another program forward.
        for (HWND W : Disabled)
            if (IsWindow(W)) EnableWindow(W, TRUE);
        if (FHandle && FVisible) SetVisible(false);
        if (PrevActive && IsWindow(PrevActive) && IsWindowVisible(PrevActive)) SetActiveWindow(PrevActive);
        FFormState.Exclude(fsModal);
        if (Application) Application->ModalFinished(this);
    };
    TModalResult Result;
    try {
        // Cleared because a result from an earlier showing would end the loop at once.
        FModalResult = mrNone;
        SetVisible(true);
        TModalEvent E;
        E.Kind = TModalKind::Form;
        E.Phase = TModalPhase::Opened;
        E.Window = FHandle;
        E.Form = this;
        E.Caption = Caption();
        E.Level = Application ? Application->ModalLevel() : 1;
        // Lets a listener end the dialog by setting a result, which then passes through CloseModal
        // like any other.
        E.Close = [this](int R) { FModalResult = R; };
        NotifyModal(E);
        while (FModalResult == mrNone) {
            if (Application) Application->HandleMessage();
            // When the program ends, the dialog is forced to finish with mrCancel if it has no
            // result, without asking CloseModal, so a handler cannot keep it open.
            if (Application && Application->Terminated()) {
                if (FModalResult == mrNone) FModalResult = mrCancel;
            } else if (FModalResult != mrNone) {
                CloseModal();
            }
        }
        Result = FModalResult;
    } catch (...) {
        Restore();
        throw;
    }
    Restore();
    return Result;
}

// ---- THintWindow ----

IMPLEMENT_CLASS(THintWindow, TCustomControl)

BEGIN_MESSAGE_MAP(THintWindow, TCustomControl)
    MESSAGE_HANDLER(WM_NCHITTEST, WMNCHitTest)
END_MESSAGE_MAP

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
    FVisible = false;
    FColor = clInfoBk;
    if (Screen) FFont->Assign(Screen->HintFont());
    FParentFont = false;
}

// A bordered popup that stays on top and does not take the activation, so showing a hint leaves
// the focus where it was. No owner is set.
void THintWindow::CreateParams(TCreateParams& P) {
    inherited::CreateParams(P);
    P.Style = WS_POPUP | WS_BORDER;
    P.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    P.WndParent = nullptr;
}

// Lets the mouse through to the window beneath, so a hint under the pointer does not get in the
// way of clicks.
void THintWindow::WMNCHitTest(TMessage& M) { M.Result = HTTRANSPARENT; }

// Works out the window size for a hint, with its corner at 0, 0; the caller moves it into place.
// The margins added here must match the insets in Paint.
TRect THintWindow::CalcHintRect(int MaxWidth, const String& AHint) {
    // Measured on the window's own device, where Paint draws it (the screen's scratch device may measure
    // the font otherwise), and with room for the border and Paint's margins: the text was cut at the
    // bottom, and its last word wrapped onto a line out of sight.
    HandleNeeded();
    HDC Dc = GetDC(FHandle);
    HFONT Old = SelectFont(Dc, FFont->Handle());
    const int BorderX = GetSystemMetrics(SM_CXBORDER), BorderY = GetSystemMetrics(SM_CYBORDER);
    // Takes off Paint's two pixels on each side and the border, but keeps at least 1 so wrapping
    // has a positive width. With a limit of 1024 and a border of 1, the text gets 1018.
    TRect R(0, 0, std::max(1, MaxWidth - 4 - 2 * BorderX), 0);
    DrawText(Dc, AHint, &R, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    // Room for what the characters ink beyond their cells (accents above capitals).
    TInkOverhang Ink;
    GetTextInkOverhang(Dc, AHint, &Ink);
    // The old font goes back before the device is released, so the window's font is not left
    // selected in it.
    SelectFont(Dc, Old);
    ReleaseDC(FHandle, Dc);
    // With a border of 1 and no overhang, text 100 wide and 13 high gives 108 by 17.
    R.Right += 4 + 2 * BorderX + 2 + Ink.Left + Ink.Right;  // Paint's margins, the border, and a pixel against rounding
    R.Bottom += 2 + 2 * BorderY + Ink.Top + Ink.Bottom;
    return R;
}

void THintWindow::ActivateHint(TRect R, const String& AHint) {
    SetText(AHint);
    HandleNeeded();
    // The fields are set directly, as the SetWindowPos call below moves the window itself.
    FLeft = R.Left, FTop = R.Top, FWidth = R.Width(), FHeight = R.Height();
    SetWindowPos(FHandle, HWND_TOPMOST, R.Left, R.Top, R.Width(), R.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
    FVisible = true;
    // Repaints at once, since the window may already be showing another text at the same size.
    Invalidate();
    Update();
}

void THintWindow::Paint() {
    TRect R = ClientRect();
    InflateRect(&R, -2, -1);
    // The font CalcHintRect measured, which the canvas's DC holds once taken.
    Canvas()->Font()->Assign(Font());
    Canvas()->Font()->SetColor(clInfoText);
    HDC Dc = Canvas()->Handle();
    TInkOverhang Ink;
    GetTextInkOverhang(Dc, Caption(), &Ink);
    // Moves the text in by the overhang that CalcHintRect made room for, so ink beyond the first
    // cells stays inside the window.
    R.Left += Ink.Left;
    R.Top += Ink.Top;
    SetBkMode(Dc, TRANSPARENT);
    // Not clipped to the lines' cells, whose room the overhang took.
    DrawText(Dc, Caption(), &R, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK | DT_NOCLIP);
}

// ---- TMonitor and TScreen ----

TRect TMonitor::BoundsRect() const {
    MONITORINFO MI;
    GetMonitorInfo(Handle(), &MI);
    return MI.rcMonitor;
}

TRect TMonitor::WorkareaRect() const {
    MONITORINFO MI;
    GetMonitorInfo(Handle(), &MI);
    return MI.rcWork;
}

bool TMonitor::Primary() const {
    MONITORINFO MI;
    GetMonitorInfo(Handle(), &MI);
    return (MI.dwFlags & MONITORINFOF_PRIMARY) != 0;
}

IMPLEMENT_CLASS(TScreen, TComponent)

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {
    // Several indexes share one stock shape. These handles go only into FCursors, not into
    // FOwnCursors, so they are not destroyed with Screen.
    const std::pair<TCursor, int> Stock[] = {
        {crDefault, IDC_ARROW}, {crArrow, IDC_ARROW}, {crCross, IDC_CROSS}, {crIBeam, IDC_IBEAM},
        {crSizeNESW, IDC_SIZENESW}, {crSizeNS, IDC_SIZENS}, {crSizeNWSE, IDC_SIZENWSE}, {crSizeWE, IDC_SIZEWE},
        {crUpArrow, IDC_UPARROW}, {crHourGlass, IDC_WAIT}, {crDrag, IDC_ARROW}, {crNoDrop, IDC_NO},
        {crHSplit, IDC_SIZEWE}, {crVSplit, IDC_SIZENS}, {crMultiDrag, IDC_ARROW}, {crSQLWait, IDC_WAIT},
        {crNo, IDC_NO}, {crAppStart, IDC_APPSTARTING}, {crHelp, IDC_HELP}, {crHandPoint, IDC_HAND},
        {crSizeAll, IDC_SIZEALL},
    };
    for (auto [C, Id] : Stock) FCursors[C] = LoadCursor(nullptr, Id);
    // A null handle means no pointer is drawn. It has its own entry so that Cursors does not fall
    // back to the arrow.
    FCursors[crNone] = nullptr;
    auto MakeFont = [](int Size) {
        auto F = std::make_unique<TFont>();
        F->SetName(QStringLiteral("Tahoma"));
        F->SetSize(Size);
        F->SetCharset(EASTEUROPE_CHARSET);
        return F;
    };
    FHintFont = MakeFont(8);
    FHintFont->SetColor(clInfoText);
    FIconFont = MakeFont(8);
    FMenuFont = MakeFont(8);
}

// Destroys just the cursors handed over through SetCursors.
TScreen::~TScreen() {
    for (auto& [C, H] : FOwnCursors) DestroyCursor(H);
}

TRect TScreen::WorkAreaRect() const {
    TRect R;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &R, 0);
    return R;
}

int TScreen::PixelsPerInch() const { return GetScreenInfo().PixelsPerInch; }

// Gives null for an index out of range. The list is rebuilt when the number of monitors changes,
// which destroys the old objects, so callers should not keep these pointers.
TMonitor* TScreen::Monitors(int Index) {
    if (int(FMonitors.size()) != ::MonitorCount()) {
        FMonitors.clear();
        for (int I = 0; I < ::MonitorCount(); ++I) FMonitors.push_back(std::make_unique<TMonitor>(I));
    }
    return (Index >= 0 && Index < int(FMonitors.size())) ? FMonitors[size_t(Index)].get() : nullptr;
}

// Takes the monitor nearest to the point, so a point off every screen still finds one. If the
// handle matches no entry, the first monitor is returned.
TMonitor* TScreen::MonitorFromPoint(TPoint P) {
    HMONITOR M = ::MonitorFromPoint(P, MONITOR_DEFAULTTONEAREST);
    for (int I = 0; I < MonitorCount(); ++I)
        if (Monitors(I)->Handle() == M) return Monitors(I);
    return Monitors(0);
}

TMonitor* TScreen::MonitorFromWindow(HWND Wnd) {
    HMONITOR M = ::MonitorFromWindow(Wnd, MONITOR_DEFAULTTONEAREST);
    for (int I = 0; I < MonitorCount(); ++I)
        if (Monitors(I)->Handle() == M) return Monitors(I);
    return Monitors(0);
}

void TScreen::SetCursor(TCursor Value) {
    FCursor = Value;
    ::SetCursor(Cursors(Value));
}

// An unknown index gives the default cursor, whose entry the constructor made.
HCURSOR TScreen::Cursors(TCursor Index) {
    auto It = FCursors.find(Index);
    if (It != FCursors.end()) return It->second;
    return FCursors[crDefault];
}

// Takes ownership of Handle and destroys the cursor it replaces, unless the same handle is being
// set again. A null Handle removes the index, which then shows the default cursor, not an earlier
// stock shape.
void TScreen::SetCursors(TCursor Index, HCURSOR Handle) {
    auto Own = FOwnCursors.find(Index);
    if (Own != FOwnCursors.end()) {
        if (Own->second != Handle) DestroyCursor(Own->second);
        FOwnCursors.erase(Own);
    }
    if (!Handle) {
        if (Index != crDefault) FCursors.erase(Index);
        return;
    }
    FCursors[Index] = Handle;
    FOwnCursors[Index] = Handle;
}

int TScreen::DataModuleCount() const {
    int N = 0;
    for (TComponent* C : GlobalRoots())
        if (dynamic_cast<TDataModule*>(C)) ++N;
    return N;
}

TComponent* TScreen::DataModules(int Index) const {
    // Index counts down only on data modules, because the cast is tested first. With roots form,
    // A, form, B, where A and B are data modules, index 1 drops to 0 at A and matches at B. A
    // negative or too large index gives null.
    for (TComponent* C : GlobalRoots())
        if (dynamic_cast<TDataModule*>(C) && Index-- == 0) return C;
    return nullptr;
}

QStringList TScreen::Fonts() const { return DrawingFontFamilies(); }

void TScreen::AddForm(TCustomForm* Form) {
    if (std::find(FForms.begin(), FForms.end(), Form) == FForms.end()) FForms.push_back(Form);
}

// Can be called again for a form already removed. The active form and control are cleared through
// their setters, so the change events fire and nobody keeps using the old ones.
void TScreen::RemoveForm(TCustomForm* Form) {
    FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end());
    if (FActiveForm == Form) SetActiveForm(nullptr);
    if (FActiveControl && GetParentForm(FActiveControl) == Form) SetActiveControl(nullptr);
}

void TScreen::SetActiveForm(TCustomForm* Form) {
    // The event fires only on a real change, after the field is set, so a handler reads the new
    // form.
    if (FActiveForm == Form) return;
    FActiveForm = Form;
    OnActiveFormChange(this);
}

void TScreen::SetActiveControl(TWinControl* Control) {
    if (FActiveControl == Control) return;
    FActiveControl = Control;
    OnActiveControlChange(this);
}

// ---- TApplication ----

IMPLEMENT_CLASS(TApplication, TComponent)

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) { Title = QStringLiteral("ArCADia"); }

TApplication::~TApplication() { StopHintTimer(); }

// Handles one message and returns false when the queue is empty, which is the caller's cue to go
// idle. A quit message counts as handled.
bool TApplication::ProcessMessage(MSG& Msg) {
    if (!PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (Msg.message == WM_QUIT) {
        FTerminated = true;
        return true;
    }
    bool Handled = false;
    // The handler sees the message first and can stop it here by setting Handled.
    OnMessage(Msg, Handled);
    if (!Handled) {
        // Typing or pressing a mouse button dismisses the hint. Releasing a key does not, so
        // letting go of a key pressed earlier leaves a new hint alone.
        if ((Msg.message >= WM_KEYFIRST && Msg.message <= WM_KEYLAST && Msg.message != WM_KEYUP) ||
            Msg.message == WM_LBUTTONDOWN || Msg.message == WM_RBUTTONDOWN || Msg.message == WM_MBUTTONDOWN ||
            Msg.message == WM_NCLBUTTONDOWN)
            CancelHint();
        // A key message accepted by a control is not translated, so it makes no character message,
        // and is not dispatched either.
        if (!IsKeyMsg(Msg)) {
            TranslateMessage(&Msg);
            DispatchMessage(&Msg);
        }
    }
    FreeReleased();
    return true;
}

// Offers a key message to the control as a notification at CN_BASE plus the message number. A
// result other than zero means the control used it and normal dispatch is skipped.
bool TApplication::IsKeyMsg(MSG& Msg) {
    if (Msg.message < WM_KEYFIRST || Msg.message > WM_KEYLAST) return false;
    // While a window holds the capture, it gets the key instead of the focused window.
    HWND Wnd = GetCapture() ? GetCapture() : Msg.hwnd;
    TWinControl* C = TWinControl::FindControl(Wnd);
    // A window inside a control (a combo box's edit) speaks for the nearest control above it.
    if (!GetCapture())
        for (HWND P = Wnd; !C && P && (GetWindowLong(P, GWL_STYLE) & WS_CHILD); ) {
            P = GetParent(P);
            C = TWinControl::FindControl(P);
        }
    if (!C) return false;
    return C->Perform(CN_BASE + Msg.message, Msg.wParam, Msg.lParam) != 0;
}

void TApplication::HandleMessage() {
    MSG Msg;
    try {
        if (!ProcessMessage(Msg)) Idle(Msg);
    } catch (EWaitForever&) {
        // Caught ahead of Exception and passed on, so it leaves the message loop instead of being
        // reported as an error.
        throw;
    } catch (Exception&) {
        HandleException(this);
    }
}

// Empties the queue without idle work or waiting, for use inside long operations. Exceptions go to
// the caller, unlike in HandleMessage.
void TApplication::ProcessMessages() {
    MSG Msg;
    while (ProcessMessage(Msg)) {
    }
}

// Work done when no message is waiting: hints and hover, idle events, action updates, release of
// forms and the modal notice. It then sleeps until the next message.
void TApplication::Idle(const MSG&) {
    DoMouseIdle();
    FreeControlCanvasDCs();
    // An OnIdle handler sets this to false to be called again at once instead of letting the
    // program sleep.
    bool Done = true;
    OnIdle(this, Done);
    if (Screen)
        for (int I = 0; I < Screen->FormCount(); ++I)
            if (Screen->Forms(I)->Visible()) Screen->Forms(I)->UpdateActions();
    FreeReleased();
    if (TCustomForm* M = ModalForm()) {
        TModalEvent E;
        E.Kind = TModalKind::Form;
        E.Phase = TModalPhase::Idle;
        E.Window = M->HandleAllocated() ? M->Handle() : nullptr;
        E.Form = M;
        E.Caption = M->Caption();
        E.Level = ModalLevel();
        E.Close = [M](int R) { M->SetModalResult(R); };
        NotifyModal(E);
        // A listener may have just set the result. Sleeping now would leave the dialog open until
        // some message arrived, so control goes back to the loop in ShowModal.
        if (M->ModalResult() != mrNone) return;
    }
    if (FTerminated) return;
    if (Done) WaitMessage();
}

// Runs until FTerminated is set, handling at least one message even if it was set beforehand.
void TApplication::Run() {
    if (FMainForm && ShowMainForm) FMainForm->SetVisible(true);
    do {
        HandleMessage();
    } while (!FTerminated);
}

// Just posts the quit message. FTerminated is set when ProcessMessage takes it out of the queue,
// so messages posted earlier are still handled.
void TApplication::Terminate() { PostQuitMessage(0); }

int TApplication::MessageBox(const String& Text, const String& Caption, uint32_t Flags) {
    // Only a null caption is replaced by the title; an empty string that is not null is passed on
    // as it is.
    return ShowMessageBox(Text, Caption.isNull() ? Title : Caption, Flags);
}

// Reports the exception being handled, and does nothing outside a catch block. EAbort is dropped
// silently, an Exception goes to OnException or a message box, and other types pass out to the
// caller.
void TApplication::HandleException(TObject* Sender) {
    std::exception_ptr P = std::current_exception();
    if (!P) return;
    try {
        std::rethrow_exception(P);
    } catch (EAbort&) {
    } catch (Exception& E) {
        if (OnException) OnException(Sender, &E);
        else ShowException(&E);
    }
}

void TApplication::ShowException(Exception* E) {
    String Msg = E->Message();
    // Ends the text with a full stop if it has none: "File missing" becomes "File missing.". An
    // empty message stays empty.
    if (!Msg.isEmpty() && !Msg.endsWith(QLatin1Char('.'))) Msg += QLatin1Char('.');
    MessageBox(Msg, Title, MB_OK | MB_ICONSTOP);
}

// Records the request in the help log and on the error stream, and reports success. The other two
// help calls work the same way.
bool TApplication::HelpContext(int Context) {
    FHelpLog << QStringLiteral("HelpContext %1").arg(Context);
    std::fprintf(stderr, "[help] context %d\n", Context);
    return true;
}

bool TApplication::HelpCommand(int Command, intptr_t Data) {
    FHelpLog << QStringLiteral("HelpCommand %1 %2").arg(Command).arg(qint64(Data));
    std::fprintf(stderr, "[help] command %d\n", Command);
    return true;
}

bool TApplication::HelpJump(const String& Topic) {
    FHelpLog << QStringLiteral("HelpJump %1").arg(Topic);
    std::fprintf(stderr, "[help] jump %s\n", Topic.toLocal8Bit().constData());
    return true;
}

void TApplication::SetHint(const String& Value) {
    if (FHint == Value) return;
    FHint = Value;
    OnHint(this);
}

// Follows the pointer from control to control: sends the leave and enter messages, updates the
// hint text and arms the popup timer. It returns early while the pointer stays over the same
// control, so a hint that has timed out does not come back.
void TApplication::DoMouseIdle() {
    TPoint P;
    GetCursorPos(&P);
    TControl* C = TControl::FindDragTarget(P, false);
    if (C == FMouseControl) return;
    if (FMouseControl) FMouseControl->Perform(CM_MOUSELEAVE);
    FMouseControl = C;
    if (C) C->Perform(CM_MOUSEENTER);
    SetHint(C ? LongHint(C->Hint()) : String());
    if (FHintControl != C) {
        // Read before HideHint clears it. Moving from a control whose hint is showing to another
        // uses the short pause, so hints follow one another quickly.
        const bool WasShowing = FHintShowing;
        HideHint();
        FHintControl = nullptr;
        StopHintTimer();
        if (C && ShowHint && C->ShowHint() && !ShortHint(C->Hint()).isEmpty()) {
            FHintControl = C;
            StartHintTimer(WasShowing ? HintShortPause : HintPause);
        }
    }
}

// One timer serves both for the wait before a hint and for the time it stays up, so the old one is
// stopped first. The delay is raised to at least 1.
void TApplication::StartHintTimer(int Delay) {
    StopHintTimer();
    FHintTimer = SetTimer(nullptr, 0, UINT(std::max(Delay, 1)), [this](HWND, UINT, UINT_PTR, DWORD) { HintTimerExpired(); });
}

void TApplication::StopHintTimer() {
    if (FHintTimer) KillTimer(nullptr, FHintTimer);
    FHintTimer = 0;
}

// The same timer means different things: with a hint showing its time is up, otherwise the pause
// is over and the hint is due.
void TApplication::HintTimerExpired() {
    StopHintTimer();
    if (FHintShowing) {
        HideHint();
        return;
    }
    if (!FHintControl) return;
    TPoint P;
    GetCursorPos(&P);
    ActivateHint(P);
}

// Shows the popup for the waiting control near the pointer, keeps it on the screen and starts the
// timer that hides it.
void TApplication::ActivateHint(TPoint CursorPos) {
    if (!FHintControl) return;
    String Text = ShortHint(FHintControl->Hint());
    if (Text.isEmpty()) return;
    if (!FHintWindow) {
        // Made on first use and kept for later hints. ControlDestroyed clears the pointer if the
        // window is destroyed.
        FHintWindow = new THintWindow(this);
        FHintWindow->SetColor(HintColor);
    }
    TRect R = FHintWindow->CalcHintRect(Screen ? Screen->Width() : 1024, Text);
    // Puts the hint below the pointer, by five eighths of the cursor's height: 20 for a height of
    // 32.
    OffsetRect(&R, CursorPos.X, CursorPos.Y + GetSystemMetrics(SM_CYCURSOR) * 5 / 8);
    const int SW = Screen ? Screen->Width() : 1024, SH = Screen ? Screen->Height() : 768;
    if (R.Right > SW) OffsetRect(&R, SW - R.Right, 0);
    // If it would run off the bottom, it goes above the pointer, ending 2 above it. With the
    // pointer at 750, a hint 17 high reaches 787 on a screen of 768, so it moves by 750 - 787 - 2
    // = -39 and ends at 748.
    if (R.Bottom > SH) OffsetRect(&R, 0, CursorPos.Y - R.Bottom - 2);
    // Done after the right edge, so a hint wider than the screen keeps the start of its text in
    // view.
    if (R.Left < 0) OffsetRect(&R, -R.Left, 0);
    FHintWindow->ActivateHint(R, Text);
    FHintShowing = true;
    StartHintTimer(HintHidePause);
}

void TApplication::HideHint() {
    if (FHintWindow && FHintWindow->HandleAllocated()) ShowWindow(FHintWindow->Handle(), SW_HIDE);
    FHintShowing = false;
}

// Hides the hint and forgets the control, so the timer does not bring it back while the pointer
// stays there.
void TApplication::CancelHint() {
    if (!FHintControl && !FHintShowing) return;
    HideHint();
    StopHintTimer();
    FHintControl = nullptr;
}

// Drops pointers to a control that is going away. Otherwise DoMouseIdle would send the leave
// message to a destroyed control, or the timer would read its hint.
void TApplication::ControlDestroyed(TControl* Control) {
    if (FMouseControl == Control) FMouseControl = nullptr;
    if (FHintControl == Control) CancelHint();
    if (FHintWindow == Control) FHintWindow = nullptr;
}

void TApplication::ReleaseForm(TCustomForm* Form) {
    // A form is queued once, however many times it is released; the freeing is left to
    // FreeReleased.
    if (std::find(Released().begin(), Released().end(), Form) == Released().end()) Released().push_back(Form);
}

void TApplication::ModalStarted(TCustomForm* Form) { FModalForms.push_back(Form); }

void TApplication::ModalFinished(TCustomForm* Form) {
    // Removes the form by value rather than taking the last entry, so it does not depend on the
    // order in which modal forms finish.
    FModalForms.erase(std::remove(FModalForms.begin(), FModalForms.end(), Form), FModalForms.end());
}

void TApplication::BringToFront() {
    if (FMainForm && FMainForm->HandleAllocated()) SetForegroundWindow(FMainForm->Handle());
}

// ---- TTimer ----

BEGIN_CLASS(TTimer, TComponent)
    PROPERTY("Enabled", &TTimer::Enabled, &TTimer::SetEnabled) DEFAULT(true)
    PROPERTY("Interval", &TTimer::Interval, &TTimer::SetInterval) DEFAULT(1000)
    PROPERTY("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer)
END_CLASS

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

TTimer::~TTimer() {
    // The timer's callback holds a pointer to this object, so it must not outlive it.
    if (FId) KillTimer(nullptr, FId);
}

void TTimer::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(Cardinal Value) {
    if (FInterval == Value) return;
    FInterval = Value;
    UpdateTimer();
}

// The timer runs only while a handler is set, so assigning or clearing one starts or stops it.
void TTimer::SetOnTimer(const TNotifyEvent& E) {
    OnTimer = E;
    UpdateTimer();
}

// Properties read during loading do not start the timer; it starts here, once they are all in
// place.
void TTimer::Loaded() {
    inherited::Loaded();
    UpdateTimer();
}

// The one place that starts and stops the timer, called after each change. The old timer is killed
// first, so a change of interval begins a fresh full wait, and an interval of 0 leaves the timer
// stopped.
void TTimer::UpdateTimer() {
    if (FId) KillTimer(nullptr, FId);
    FId = 0;
    if (FEnabled && FInterval > 0 && OnTimer && !IsLoading() && !IsDesigning())
        FId = SetTimer(nullptr, 0, FInterval, [this](HWND, UINT, UINT_PTR, DWORD) { Timer(); });
}

void TTimer::Timer() { OnTimer(this); }
