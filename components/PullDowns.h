#pragma once
// Pull-downs: the speed button that clicks and, at once or when held, pulls down a list (TPullDownSBtn);
// the stay-on-top popup form base (TPullDownForm); actions that stand for a family of commands and take
// over the item picked from a lookup's popup list (TCustomPullDownAction, TLookUpAction); and the bridge
// to the toolbar framework: two bar buttons that pull down (TPullDownBarButton, TPullDown2BarButton) and
// a popup-menu component that shows a toolbar popup menu and finds shortcuts in it.
//
// One hold timer serves every pull-down button (PullDownDelay, 200 ms), on the thread's timers (the
// settable clock of the tests drives it).
#include "components/Fields.h"
#include "components/LookUps.h"
#include "platform/controls/ActnList.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/Menus.h"
#include "platform/forms/Forms.h"
#include "toolbars/BarItemControl.h"
#include "toolbars/BarItems.h"

class TBarPopupMenu;
class TBarItemLinks;

// ---- Speed button ----

class TPullDownSBtn : public TSpeedButton {
    DECLARE_CLASS(TPullDownSBtn, TSpeedButton)
public:
    explicit TPullDownSBtn(TComponent* AOwner);
    ~TPullDownSBtn() override;
    TQVPullDownEvent OnPullDown;
    bool QuickPullDown = false;
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* Value);
    void PullDown();

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    void Paint() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The press completed at once by a release at (1, 1), so the button clicks on the press.
    void PressAndRelease(TShiftState Shift, int X, int Y);

private:
    bool FSyntheticRelease = false;
    TWinControl* FFocusControl = nullptr;
};

// Whether the shared hold timer runs (for tests).
bool PullDownHoldPending();

// ---- Popup form ----

using TEditEvent = TEvent<void(TObject* Sender, TSetTextEvent OnSetText)>;

class TPullDownForm : public TForm {
    DECLARE_CLASS(TPullDownForm, TForm)
    DECLARE_MESSAGE_MAP
public:
    explicit TPullDownForm(TComponent* AOwner);
    TPullDownForm(TComponent* AOwner, TCreateNew N);
    TSetTextEvent OnSetText;
    TEditEvent OnEditItems;
    // Where the form goes below Owner (opening above it at the screen's bottom, kept on the screen).
    static TPoint PlaceBelow(const TRect& OwnerScreenRect, TSize FormSize, int ScreenWidth, int ScreenHeight);

protected:
    void Loaded() override;
    void DoShow() override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void WMKillFocus(TMessage& M);
    TControl* OwnedControlAt(TPoint Screen);
    bool FMouseWasOver = false;
    bool FLosingFocus = false;
};

// ---- Pull-down actions ----

using TChangeSelItemEvent = TEvent<void(TObject* Sender, const String& NewSymbol, const String& NewCaption,
                                        const String& NewHint, Integer NewItemType, TBitmap* NewGlyph)>;

class TCustomPullDownAction : public TAction {
    DECLARE_CLASS(TCustomPullDownAction, TAction)
public:
    explicit TCustomPullDownAction(TComponent* AOwner);

    Integer DefaultItemType = -1;
    bool StaticGlyph = false, StaticCaption = false, StaticHint = false;
    TChangeSelItemEvent OnOnChangeSelItem;

    const String& Symbol() const { return FSymbol; }
    Integer ChosenItemType() const { return FItemType; }
    virtual Integer GetItemType() { return FItemType == -1 ? DefaultItemType : FItemType; }
    virtual void SetSymbol(const String& Symbol);
    virtual void Reset();
    virtual void PullDownAt(Integer X, Integer Y, Integer Width, Integer Height) = 0;
    virtual void PullDown(TComponent* Control) = 0;
    void ApplyItem(const String& Symbol, const String& Caption, const String& Hint, Integer ItemType, TBitmap* Glyph);
    void ApplyItemAndExecute(const String& Symbol, const String& Caption, const String& Hint, Integer ItemType,
                             TBitmap* Glyph);
    // The hint a choice gives (StaticHint composes it with the design hint).
    static String ComposeHint(bool Static, const String& DesignHint, const String& NewHint, const String& Caption);

protected:
    void Loaded() override;
    String FSymbol;
    Integer FItemType = -1;
    String FDesignHint, FDesignCaption;
};

class TLookUpAction : public TCustomPullDownAction {
    DECLARE_CLASS(TLookUpAction, TCustomPullDownAction)
public:
    explicit TLookUpAction(TComponent* AOwner);
    ~TLookUpAction() override;
    TCustomLookUp* LookUp() const { return FLookUp; }
    void SetLookUp(TCustomLookUp* Value);
    TReturnStr LookUpReturnStr = rsCaption;

    Integer GetItemType() override;
    void Reset() override;
    void PullDownAt(Integer X, Integer Y, Integer Width, Integer Height) override;
    void PullDown(TComponent* Control) override;
    // The set-text callback of the popup list.
    void SelectText(TObject* Sender, const String& Text);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TCustomLookUp* FLookUp = nullptr;
};

// ---- Toolbar bridge ----

class TPullDownBarButton : public TBarButton {
    DECLARE_CLASS(TPullDownBarButton, TBarButton)
public:
    explicit TPullDownBarButton(TComponent* Owner);
    TQVPullDownEvent OnPullDown;
    bool QuickPullDown = false;
    bool DrawBlackTriangle() const { return FDrawBlackTriangle; }
    void SetDrawBlackTriangle(bool Value);

private:
    bool FDrawBlackTriangle = true;
};

class TPullDown2BarButton : public TBarButton {
    DECLARE_CLASS(TPullDown2BarButton, TBarButton)
public:
    explicit TPullDown2BarButton(TComponent* Owner);
    TQVPullDownEvent OnPullDown;
};

class TPullDownBarButtonControl : public TBarButtonControl {
    DECLARE_CLASS(TPullDownBarButtonControl, TBarButtonControl)
public:
    TPullDownBarButtonControl() = default;
    ~TPullDownBarButtonControl() override;
    void Press(bool ByMouse) override;
    void Click(bool ByMouse) override;
    void Draw(const TRect& R, int PaintType) override;
    bool WantsDblClick() const override { return true; }
    void DblClick() override;
    // Pulls down now: OnPullDown with the button's screen rectangle, else the drop-down menu.
    void PullDownNow();
    void HoldTimerTick();

private:
    bool FPulledDown = false;  // this press has pulled down
};

class TPullDown2BarButtonControl : public TBarButtonControl {
    DECLARE_CLASS(TPullDown2BarButtonControl, TBarButtonControl)
public:
    TPullDown2BarButtonControl() = default;
    void DropDown(bool ByMouse) override;
    void Press(bool ByMouse) override;
    void Click(bool ByMouse) override;

private:
    bool FPulledDown = false;  // this press has pulled down
};

// The screen rectangle of an item control on its bar window (empty without a window).
TRect BarItemScreenRect(TBarItemControl* Control);
// The triangle of a pull-down bar button in R: b = round(height / 4.5).
std::vector<TPoint> PullDownTriangle(const TRect& R);

class TBarPopupMenuContainer : public TPopupMenu {
    DECLARE_CLASS(TBarPopupMenuContainer, TPopupMenu)
public:
    explicit TBarPopupMenuContainer(TComponent* AOwner);
    TBarPopupMenu* BarPopupMenu() const { return FBarPopupMenu; }
    void SetBarPopupMenu(TBarPopupMenu* Value);
    void Popup(int X, int Y) override;
    bool IsShortCut(TMessage& Message) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TBarPopupMenu* FBarPopupMenu = nullptr;
};

// Searches the links in order for an item with Shortcut and clicks it; true when one took it.
bool FindShortCut(TBarItemLinks* Links, TShortCut ShortCut);

// Registers the two button kinds with the toolbar framework (a start-up hook of the framework).
void RegisterPullDownBarButtons();
