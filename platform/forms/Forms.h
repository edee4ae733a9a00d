#pragma once
// Forms, the application object, the screen and timers.
//
// A form class TF_Foo has its form resource in a .dfm beside its source (`object F_Foo: TF_Foo ...`) and is
// made with Create<TF_Foo>(Owner) or Application->CreateForm: the resource is read when the whole object
// exists, then OnCreate runs. ShowModal runs its own loop through Application->HandleMessage; the test hook
// of the window layer (SetModalHook) hears each modal form when it opens and each time its loop is idle.
#include "platform/forms/Controls.h"
#include "platform/system/MessageBox.h"
#include "platform/windows/TestServices.h"

#include <QStringList>

#include <map>

ENUM(TFormBorderStyle, bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin)
using TBorderStyle = TFormBorderStyle;
ENUM(TBorderIcon, biSystemMenu, biMinimize, biMaximize, biHelp)
using TBorderIcons = TSet<TBorderIcon>;
ENUM(TFormStyle, fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop)
ENUM(TPosition, poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
     poMainFormCenter, poOwnerFormCenter)
ENUM(TWindowState, wsNormal, wsMinimized, wsMaximized)
ENUM(TCloseAction, caNone, caHide, caFree, caMinimize)

using TModalResult = Integer;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                       mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10;

using TCloseEvent = TEvent<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = TEvent<void(TObject* Sender, bool& CanClose)>;

enum TFormStateItem { fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated };

class TCustomForm : public TCustomControl {
    DECLARE_CLASS(TCustomForm, TCustomControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TCustomForm(TComponent* AOwner);
    struct TCreateNew {};
    // A form that reads no form resource.
    TCustomForm(TComponent* AOwner, TCreateNew);
    ~TCustomForm() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TModalResult ShowModal();
    void Close();
    virtual bool CloseQuery();
    // Frees the form once the messages now in the queue are handled (safe from its own events).
    void Release();
    void SetFocus() override;
    void SetVisible(bool Value) override;
    void FocusControl(TWinControl* Control);
    bool SetFocusedControl(TWinControl* Control);
    // Forgets Control as the active or focused control (it is hidden, disabled or removed).
    void DefocusControl(TControl* Control, bool Removing);
    // Idle time: the action links of the form's controls (through ControlHooks().UpdateActions).
    virtual void UpdateActions();

    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* Control);
    // The form's main menu (a TMainMenu of the controls layer): its items' shortcuts work on the form.
    TComponent* Menu() const { return FMenu; }
    void SetMenu(TComponent* Value);
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult V) { FModalResult = V; }
    bool Active() const { return FActive; }
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle V);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons V);
    TFormStyle FormStyle() const { return FFormStyle; }
    // An MDI frame (fsMDIForm) answers its active MDI child. The layer has no MDI client window of its
    // own: a frame form that keeps children overrides this.
    virtual TCustomForm* ActiveMDIChild() const { return nullptr; }
    // The window that answers the MDI client's messages (WM_MDIGETACTIVE): an MDI frame's own window,
    // as there is no separate client window; nullptr for other forms or before the window exists.
    HWND ClientHandle() const { return FFormStyle == fsMDIForm && HandleAllocated() ? FHandle : nullptr; }
    void SetFormStyle(TFormStyle V);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition V) { FPosition = V; }
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState V);
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool V) { FKeyPreview = V; }
    Integer PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(Integer V) { FPixelsPerInch = V; }
    bool Scaled() const { return FScaled; }
    void SetScaled(bool V) { FScaled = V; }
    Integer FormClientWidth() { return ClientWidth(); }
    Integer FormClientHeight() { return ClientHeight(); }
    void SetFormClientWidth(Integer V);
    void SetFormClientHeight(Integer V);
    bool Modal() const { return FFormState.Contains(fsModal); }
    String HelpFile;

    TNotifyEvent OnCreate, OnDestroy, OnShow, OnHide, OnActivate, OnDeactivate, OnPaint;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    bool DoKeyDown(TMessage& M) override { return TWinControl::DoKeyDown(M); }
    bool DoKeyUp(TMessage& M) override { return TWinControl::DoKeyUp(M); }
    bool DoKeyPress(TMessage& M) override { return TWinControl::DoKeyPress(M); }

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Paint() override;
    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& Action);
    virtual void Activate();
    virtual void Deactivate();
    void ApplyPosition();
    void CloseModal();

    void WMActivate(TMessage& M);
    void WMClose(TMessage& M);
    void WMGetMinMaxInfo(TMessage& M);
    void WMSysCommand(TMessage& M);
    void WMHelp(TMessage& M);
    void WMMDIGetActive(TMessage& M);
    void CMDialogKey(TMessage& M);
    void CMRelease(TMessage& M);

    TWinControl* FActiveControl = nullptr;
    TComponent* FMenu = nullptr;
    TWinControl* FFocusedControl = nullptr;
    TModalResult FModalResult = mrNone;
    bool FActive = false;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TFormStyle FFormStyle = fsNormal;
    TPosition FPosition = poDesigned;
    TWindowState FWindowState = wsNormal;
    bool FKeyPreview = false;
    Integer FPixelsPerInch = 96;
    bool FScaled = true;
    Integer FPendingClientWidth = -1, FPendingClientHeight = -1;
    TSet<TFormStateItem> FFormState;
    bool FCreateNew = false, FCreated = false, FPositioned = false;
};

class TForm : public TCustomForm {
    DECLARE_CLASS(TForm, TCustomForm)
public:
    using TCustomForm::TCustomForm;
};

// The window a hint shows in: a popup that never takes the activation.
class THintWindow : public TCustomControl {
    DECLARE_CLASS(THintWindow, TCustomControl)
    DECLARE_MESSAGE_MAP
public:
    explicit THintWindow(TComponent* AOwner);
    virtual void ActivateHint(TRect Rect, const String& AHint);
    virtual TRect CalcHintRect(int MaxWidth, const String& AHint);
    void ReleaseHandle() { DestroyHandle(); }

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void WMNCHitTest(TMessage& M);
};

class TMonitor : public TObject {
public:
    explicit TMonitor(int Index) : FIndex(Index) {}
    int MonitorNum() const { return FIndex; }
    HMONITOR Handle() const { return MonitorAt(FIndex); }
    TRect BoundsRect() const;
    TRect WorkareaRect() const;
    bool Primary() const;
    int Left() const { return BoundsRect().Left; }
    int Top() const { return BoundsRect().Top; }
    int Width() const { return BoundsRect().Width(); }
    int Height() const { return BoundsRect().Height(); }

private:
    int FIndex;
};

class TScreen : public TComponent {
    DECLARE_CLASS(TScreen, TComponent)
public:
    explicit TScreen(TComponent* AOwner);
    ~TScreen() override;
    int Width() const { return GetSystemMetrics(SM_CXSCREEN); }
    int Height() const { return GetSystemMetrics(SM_CYSCREEN); }
    int DesktopWidth() const { return GetSystemMetrics(SM_CXVIRTUALSCREEN); }
    int DesktopHeight() const { return GetSystemMetrics(SM_CYVIRTUALSCREEN); }
    TRect WorkAreaRect() const;
    int WorkAreaWidth() const { return WorkAreaRect().Width(); }
    int WorkAreaHeight() const { return WorkAreaRect().Height(); }
    int WorkAreaLeft() const { return WorkAreaRect().Left; }
    int WorkAreaTop() const { return WorkAreaRect().Top; }
    int PixelsPerInch() const;
    int MonitorCount() const { return ::MonitorCount(); }
    TMonitor* Monitors(int Index);
    TMonitor* MonitorFromPoint(TPoint P);
    TMonitor* MonitorFromWindow(HWND Wnd);

    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    HCURSOR Cursors(TCursor Index);
    void SetCursors(TCursor Index, HCURSOR Handle);

    int FormCount() const { return int(FForms.size()); }
    TCustomForm* Forms(int Index) const { return FForms.at(size_t(Index)); }
    int CustomFormCount() const { return FormCount(); }
    TCustomForm* CustomForms(int Index) const { return Forms(Index); }
    int DataModuleCount() const;
    TComponent* DataModules(int Index) const;
    TCustomForm* ActiveCustomForm() const { return FActiveForm; }
    TForm* ActiveForm() const { return dynamic_cast<TForm*>(FActiveForm); }
    TWinControl* ActiveControl() const { return FActiveControl; }
    TFont* HintFont() const { return FHintFont.get(); }
    TFont* IconFont() const { return FIconFont.get(); }
    TFont* MenuFont() const { return FMenuFont.get(); }
    QStringList Fonts() const;

    TNotifyEvent OnActiveFormChange, OnActiveControlChange;

    void AddForm(TCustomForm* Form);
    void RemoveForm(TCustomForm* Form);
    void SetActiveForm(TCustomForm* Form);
    void SetActiveControl(TWinControl* Control);

private:
    std::vector<TCustomForm*> FForms;
    TCustomForm* FActiveForm = nullptr;
    TWinControl* FActiveControl = nullptr;
    TCursor FCursor = crDefault;
    std::map<TCursor, HCURSOR> FCursors;
    std::map<TCursor, HCURSOR> FOwnCursors;
    std::vector<std::unique_ptr<TMonitor>> FMonitors;
    std::unique_ptr<TFont> FHintFont, FIconFont, FMenuFont;
};

using TMessageEvent = TEvent<void(MSG& Msg, bool& Handled)>;
using TIdleEvent = TEvent<void(TObject* Sender, bool& Done)>;
using TExceptionEvent = TEvent<void(TObject* Sender, Exception* E)>;

class TApplication : public TComponent {
    DECLARE_CLASS(TApplication, TComponent)
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    void Run();
    void ProcessMessages();
    void HandleMessage();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Clears the terminated state (tests run loops again).
    void ResetTerminated() { FTerminated = false; }
    template <class T>
    T* CreateForm(T** Reference = nullptr) {
        T* Form = Create<T>(this);
        if (Reference) *Reference = Form;
        if (!FMainForm) FMainForm = Form;
        return Form;
    }
    TCustomForm* MainForm() const { return FMainForm; }
    void SetMainForm(TCustomForm* Form) { FMainForm = Form; }
    bool ShowMainForm = true;
    String Title;
    String HelpFile;
    int MessageBox(const String& Text, const String& Caption, uint32_t Flags = MB_OK);
    void HandleException(TObject* Sender);
    void ShowException(Exception* E);
    // Help is not available here: the calls are logged (HelpLog) and answer true.
    bool HelpContext(int Context);
    bool HelpCommand(int Command, intptr_t Data);
    bool HelpJump(const String& Topic);
    const QStringList& HelpLog() const { return FHelpLog; }
    void ClearHelpLog() { FHelpLog.clear(); }

    // Hints
    String Hint() const { return FHint; }
    void SetHint(const String& Value);
    bool ShowHint = true;
    TColor HintColor = clInfoBk;
    int HintPause = 500, HintShortPause = 50, HintHidePause = 2500;
    void CancelHint();
    void ActivateHint(TPoint CursorPos);
    THintWindow* HintWindow() const { return FHintWindow; }
    void HideHint();

    int ModalLevel() const { return int(FModalForms.size()); }
    void ModalStarted(TCustomForm* Form);
    void ModalFinished(TCustomForm* Form);
    TCustomForm* ModalForm() const { return FModalForms.empty() ? nullptr : FModalForms.back(); }
    bool Active() const { return GetActiveWindow() != nullptr; }
    void BringToFront();
    void Minimize() {}
    void Restore() {}

    TMessageEvent OnMessage;
    TIdleEvent OnIdle;
    TExceptionEvent OnException;
    TNotifyEvent OnHint, OnActivate, OnDeactivate;

    // For controls going away while the application watches them (the mouse control, the hint control).
    void ControlDestroyed(TControl* Control);
    // A form freed by Release.
    void ReleaseForm(TCustomForm* Form);

private:
    bool ProcessMessage(MSG& Msg);
    bool IsKeyMsg(MSG& Msg);
    void Idle(const MSG& Msg);
    void DoMouseIdle();
    void HintTimerExpired();
    void StartHintTimer(int Delay);
    void StopHintTimer();

    bool FTerminated = false;
    TCustomForm* FMainForm = nullptr;
    String FHint;
    QStringList FHelpLog;
    TControl* FMouseControl = nullptr;
    TControl* FHintControl = nullptr;
    THintWindow* FHintWindow = nullptr;
    bool FHintActive = false;
    UINT_PTR FHintTimer = 0;
    bool FHintShowing = false;
    std::vector<TCustomForm*> FModalForms;
};

class TTimer : public TComponent {
    DECLARE_CLASS(TTimer, TComponent)
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    Cardinal Interval() const { return FInterval; }
    void SetInterval(Cardinal Value);
    TNotifyEvent OnTimer;
    void SetOnTimer(const TNotifyEvent& E);

protected:
    void Loaded() override;
    virtual void Timer();

private:
    void UpdateTimer();
    bool FEnabled = true;
    Cardinal FInterval = 1000;
    UINT_PTR FId = 0;
};

extern TApplication* Application;
extern TScreen* Screen;

// Starts the forms layer: the window layer, Application, Screen and Mouse, and the real message box.
void InitializePlatformForms();
