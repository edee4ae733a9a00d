/*
 * Declares controls whose settings live in ordinary fields, so they can be read and changed
 * whether or not a window exists. For the windowed classes, CreateParams and CreateWnd carry those
 * fields into a new window, and the CN handlers receive what the window reports back and lead to
 * overridable methods such as Change, Scroll or DrawItem, next to which the events are declared.
 * Edits, list boxes and combo boxes also override DestroyWnd, because part of their state is held
 * by the window and has to be fetched before it goes. String lists for memos, list boxes and combo
 * boxes sit behind adapters that reach either the window or stored data. Several TCustom classes
 * hold the behaviour, while their short descendants add only a class name and inherit the
 * constructors.
 */
#pragma once
// The class library's standard controls: label, edit, memo, combo box, list box, push button, check box,
// radio button, group box and scroll bar. The windowed ones are subclasses of this layer's standard
// control windows (ControlMessages.h) and turn their notifications into the class library's events.
#include "platform/controls/ActnList.h"
#include "platform/controls/ControlMessages.h"
#include "platform/core/StringList.h"
#include "platform/forms/Forms.h"

#include <memory>

ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter)
using TLeftRight = TAlignment;
ENUM(TTextLayout, tlTop, tlCenter, tlBottom)
ENUM(TEditCharCase, ecNormal, ecUpperCase, ecLowerCase)
ENUM(TScrollStyle, ssNone, ssHorizontal, ssVertical, ssBoth)
ENUM(TComboBoxStyle, csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable)
ENUM(TListBoxStyle, lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable)
ENUM(TCheckBoxState, cbUnchecked, cbChecked, cbGrayed)
ENUM(TScrollBarKind, sbHorizontal, sbVertical)
ENUM(TScrollCode, scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll)
ENUM(TOwnerDrawStateItem, odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight,
     odInactive, odNoAccel, odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit)
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;

using TDrawItemEvent = TEvent<void(TWinControl* Control, Integer Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = TEvent<void(TWinControl* Control, Integer Index, Integer& Height)>;
using TScrollEvent = TEvent<void(TObject* Sender, TScrollCode ScrollCode, Integer& ScrollPos)>;

// The ODS_* bits of a DRAWITEMSTRUCT as the class library's state set.
TOwnerDrawState OwnerDrawStateOf(UINT ItemState);

// ---- Label ----

class TCustomLabel : public TGraphicControl {
    DECLARE_CLASS(TCustomLabel, TGraphicControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TCustomLabel(TComponent* AOwner);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    // The control an accelerator in the caption is meant for: a graphic control has no window and
    // can't take the focus itself.
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* Value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);

protected:
    // Loaded runs after the component's properties have been read from a form, in whatever order
    // they were stored. A size derived from caption, font and word wrap can be settled only then,
    // when all of them have their final values.
    void Loaded() override;
    // FFocusControl points to a component with a lifetime of its own. This is the hook through
    // which one component learns that another is being removed, the last moment at which such a
    // pointer can be dropped.
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Paint() override;
    // Returns the caption itself by default. Being virtual, it lets a descendant supply another
    // text without changing the Caption property.
    virtual String GetLabelText() const { return Caption(); }
    // Draws (or with DT_CALCRECT measures) the caption in Rect.
    virtual void DoDrawText(TRect& Rect, UINT Flags);
    virtual void AdjustBounds();
    // The caption's extent (DT_CALCRECT) on Dc, in the label's font; needs no canvas.
    void CalcTextRect(HDC Dc, TRect& Rect, UINT Flags);
    void CMTextChanged(TMessage& M);
    void CMFontChanged(TMessage& M);
    void CMDialogChar(TMessage& M);

    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    // Not owned; nullptr means the label stands for no other control.
    TWinControl* FFocusControl = nullptr;
    TTextLayout FLayout = tlTop;
    bool FShowAccelChar = true;
    bool FTransparent = false;
    bool FWordWrap = false;
};

class TLabel : public TCustomLabel {
    DECLARE_CLASS(TLabel, TCustomLabel)
public:
    using TCustomLabel::TCustomLabel;
};

// ---- Edit and memo ----

class TCustomEdit : public TWinControl {
    DECLARE_CLASS(TCustomEdit, TWinControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TCustomEdit(TComponent* AOwner);

    void Clear();
    void ClearSelection();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void Undo();
    void ClearUndo();
    void SelectAll();
    // This and the other selection and state queries are not const and have no inline body, unlike
    // the plain field getters further down, so they can't be called through a const reference to
    // the edit.
    bool CanUndo();
    Integer SelStart();
    void SetSelStart(Integer Value);
    Integer SelLength();
    void SetSelLength(Integer Value);
    String SelText();
    void SetSelText(const String& Value);
    bool Modified();
    void SetModified(bool Value);

    bool AutoSelect() const { return FAutoSelect; }
    // Only stores the flag and leaves a present selection alone; it matters the next time the
    // control is entered.
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    Integer MaxLength() const { return FMaxLength; }
    void SetMaxLength(Integer Value);
    bool OEMConvert() const { return FOEMConvert; }
    void SetOEMConvert(bool Value);
    QChar PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(QChar Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    void SetText(const String& Value) override;

    // Raised for changes of the text; descendants that need to act first override Change instead
    // of taking this event.
    TNotifyEvent OnChange;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    // The selection and modified flag must be read before the inherited teardown, since an EDIT
    // window can't be asked once its handle is gone.
    void DestroyWnd() override;
    void Loaded() override;
    void DoEnter() override;
    virtual void Change();
    void AdjustHeight();
    void CNCommand(TMessage& M);
    void CMTextChanged(TMessage& M);
    void CMFontChanged(TMessage& M);

    bool FAutoSelect = true;
    bool FAutoSize = true;
    TBorderStyle FBorderStyle = bsSingle;
    TEditCharCase FCharCase = ecNormal;
    bool FHideSelection = true;
    // 0 means that no limit is set, not that the edit accepts no characters.
    Integer FMaxLength = 0;
    bool FOEMConvert = false;
    // A default QChar is U+0000, which stands for no masking: the text is shown as typed.
    QChar FPasswordChar;
    bool FReadOnly = false;
    // An EDIT window can send change notifications when its text is set, including while it is
    // being set up. This flag marks that phase, so such notifications can be told from real edits.
    bool FCreating = false;
    // An EDIT window keeps its own modified flag and loses it when destroyed; this copy belongs to
    // the control and outlives any one window.
    bool FModified = false;
    // Start and length of the selection, kept across the replacement of one window by another.
    Integer FSavedSelStart = 0, FSavedSelLength = 0;
};

class TEdit : public TCustomEdit {
    DECLARE_CLASS(TEdit, TCustomEdit)
public:
    using TCustomEdit::TCustomEdit;
};

// Breaks a cycle: TMemoStrings needs a pointer to the memo, and the memo owns a TMemoStrings. The
// full definition of TMemoStrings must still come before TCustomMemo, whose inline SetLines calls
// a method on it.
class TCustomMemo;

// The lines of a memo: the window's lines while it has a window, else the lines of its text.
class TMemoStrings : public TStrings {
    // Holds no strings itself, only the pointer to its memo. Each access therefore reflects the
    // memo's present text, and there is no second copy to keep in step.
    DECLARE_CLASS(TMemoStrings, TStrings)
public:
    // Leaves FMemo null, so a list made this way is not tied to any memo.
    TMemoStrings() = default;
    explicit TMemoStrings(TCustomMemo* Memo) : FMemo(Memo) {}
    void Clear() override;
    void Delete(Integer Index) override;
    void Insert(Integer Index, const String& S) override;

protected:
    String Get(Integer Index) const override;
    Integer GetCount() const override;
    void Put(Integer Index, const String& S) override;
    String GetTextStr() const override;
    void SetTextStr(const String& Value) override;
    void SetUpdateState(bool Updating) override;

private:
    // Returns the lines by value. Changing the returned list has no effect on the memo until it is
    // handed to SetTextLines, which replaces the text as a whole.
    QStringList TextLines() const;
    void SetTextLines(const QStringList& L);
    // Not owned. The memo owns this object through FLines, so ownership runs one way only.
    TCustomMemo* FMemo = nullptr;
};

class TCustomMemo : public TCustomEdit {
    DECLARE_CLASS(TCustomMemo, TCustomEdit)
    DECLARE_MESSAGE_MAP
public:
    explicit TCustomMemo(TComponent* AOwner);
    ~TCustomMemo() override;
    TStrings* Lines() const { return FLines.get(); }
    // Fills the existing list from Value and doesn't replace the FLines object. A pointer obtained
    // from Lines() stays valid, and the caller keeps ownership of Value.
    void SetLines(TStrings* Value) { FLines->Assign(Value); }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    bool WantReturns() const { return FWantReturns; }
    // Stores the flag without touching the window, so it affects keys pressed from now on.
    void SetWantReturns(bool Value) { FWantReturns = Value; }
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool Value) { FWantTabs = Value; }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    // The caret as (column, line).
    TPoint CaretPos();
    void SetCaretPos(TPoint Value);

protected:
    void CreateParams(TCreateParams& Params) override;
    void KeyPress(QChar& Key) override;
    // Windows sends WM_GETDLGCODE to ask which keys a control wants for itself before dialog
    // navigation uses them. As it asks again each time, a flag such as FWantTabs can change
    // without a new window.
    void WMGetDlgCode(TMessage& M);

    std::unique_ptr<TMemoStrings> FLines;
    TAlignment FAlignment = taLeftJustify;
    TScrollStyle FScrollBars = ssNone;
    bool FWantReturns = true;
    bool FWantTabs = false;
    bool FWordWrap = true;

    friend class TMemoStrings;
};

class TMemo : public TCustomMemo {
    DECLARE_CLASS(TMemo, TCustomMemo)
public:
    using TCustomMemo::TCustomMemo;
};

// ---- Lists ----

// The items of a list or combo box: the window's items while it has a window, else kept here until it
// gets one (and again when it goes). Objects travel as the items' data.
class TListControlItems : public TStrings {
    // One adapter serves both list kinds. Live() picks the store, window or FSaved, and FCombo
    // picks the message family, so a new operation has to cover both stores and both families.
    DECLARE_CLASS(TListControlItems, TStrings)
public:
    TListControlItems() = default;
    // Messages of the window: LB_* for a list box, CB_* for a combo box.
    TListControlItems(TWinControl* Control, bool Combo) : FControl(Control), FCombo(Combo) {}
    Integer Add(const String& S) override;
    // The result is the index at which the item landed. In a sorted list that need not be the end:
    // adding "b" to "a", "c" puts it at index 1.
    Integer AddObject(const String& S, TObject* AObject) override;
    void Clear() override;
    void Delete(Integer Index) override;
    // The platform's LB_INSERTSTRING and CB_INSERTSTRING don't sort, even in a list created with
    // the sort style, while the add messages do. An explicit index can therefore put an item out
    // of order.
    void Insert(Integer Index, const String& S) override;
    void InsertObject(Integer Index, const String& S, TObject* AObject) override;
    Integer IndexOf(const String& S) const override;
    bool Sorted() const { return FSorted; }
    // The owning control has an FSorted of its own, which its Sorted() reports. The two flags
    // describe the same setting and have to change together.
    void SetSorted(bool Value);
    // Moves the kept items into the new window, or the window's items back here.
    void WindowCreated();
    // Must run while the window still exists, because the strings and their data are fetched from
    // it by messages. WindowCreated is its mirror and needs the new handle to be in place already.
    void WindowDestroying();

protected:
    String Get(Integer Index) const override;
    Integer GetCount() const override;
    TObject* GetObject(Integer Index) const override;
    void Put(Integer Index, const String& S) override;
    void PutObject(Integer Index, TObject* AObject) override;
    void SetUpdateState(bool Updating) override;

private:
    // True while the items are in the control's window; otherwise FSaved holds them. Access that
    // ignores this would read or change the store that is not current.
    bool Live() const;
    // Takes the LB_* name of an operation, and FCombo decides whether the CB_* counterpart is
    // needed. No fixed offset converts them: LB_ADDSTRING is 0x180 and CB_ADDSTRING 0x143, a
    // difference of 0x3D, but LB_GETCOUNT is 0x18B and CB_GETCOUNT 0x146, a difference of 0x45.
    LRESULT Send(UINT ListMsg, WPARAM W, LPARAM L) const;
    TWinControl* FControl = nullptr;
    bool FCombo = false;
    bool FSorted = false;
    // Strings with their objects, current only while there is no window.
    TStringList FSaved;
};

class TCustomListBox : public TWinControl {
    DECLARE_CLASS(TCustomListBox, TWinControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;

    void Clear();
    // The item at a client point; with Existing, -1 below the last item (else Items.Count there).
    Integer ItemAtPos(TPoint Pos, bool Existing);
    TRect ItemRect(Integer Index);

    TStrings* Items() const { return FItems.get(); }
    void SetItems(TStrings* Value) { FItems->Assign(Value); }
    // With MultiSelect one index can't tell which items are chosen; Selected and SelCount answer
    // that.
    Integer ItemIndex();
    void SetItemIndex(Integer Value);
    Integer ItemHeight();
    void SetItemHeight(Integer Value);
    bool Selected(Integer Index);
    // Windows has separate messages for the two modes: LB_SETSEL works only on multiple-selection
    // list boxes, LB_SETCURSEL only on single-selection ones.
    void SetSelected(Integer Index, bool Value);
    Integer SelCount();
    Integer TopIndex();
    void SetTopIndex(Integer Value);
    TListBoxStyle Style() const { return FStyle; }
    void SetStyle(TListBoxStyle Value);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    bool ExtendedSelect() const { return FExtendedSelect; }
    void SetExtendedSelect(bool Value);
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    Integer Columns() const { return FColumns; }
    void SetColumns(Integer Value);
    bool IntegralHeight() const { return FIntegralHeight; }
    void SetIntegralHeight(bool Value);
    Integer TabWidth() const { return FTabWidth; }
    void SetTabWidth(Integer Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    // The canvas owner drawing paints on (its DC is the item's while OnDrawItem runs).
    TCanvas* Canvas() const { return FCanvas.get(); }

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    virtual void DrawItem(Integer Index, TRect Rect, TOwnerDrawState State);
    // Height goes in and out: an override or handler that leaves it alone keeps the value the
    // caller put there.
    virtual void MeasureItem(Integer Index, Integer& Height);
    // With DragMode dmAutomatic a press selects as usual before the drag begins (a press on a selected
    // item of a multi-selection drags the selection as it is).
    void WndProc(TMessage& M) override;
    void WMLButtonDown(TMessage& M);
    void CNCommand(TMessage& M);
    // Windows sends WM_DRAWITEM to the parent, and it comes back to the control as this message.
    // For an empty list that has the focus the structure's item number can be -1, so it must not
    // be used as an index unchecked.
    void CNDrawItem(TMessage& M);
    // In the fixed owner-draw style Windows asks for the height once, while the window is still
    // being created, so code reached from here can't count on a finished window. In the variable
    // style it asks for each item as it is added.
    void CNMeasureItem(TMessage& M);

    std::unique_ptr<TListControlItems> FItems;
    std::unique_ptr<TControlCanvas> FCanvas;
    TListBoxStyle FStyle = lbStandard;
    bool FMultiSelect = false;
    // Counts only together with FMultiSelect, which is why it can be true in a list box that by
    // default selects a single item.
    bool FExtendedSelect = true;
    bool FSorted = false;
    Integer FColumns = 0;
    bool FIntegralHeight = false;
    Integer FTabWidth = 0;
    // Matters for the owner-drawn styles; in a standard list the window takes the row height from
    // its font.
    Integer FItemHeight = 16;
    TBorderStyle FBorderStyle = bsSingle;
    // -1 means no item. The index, the scroll position and the selection below are state of the
    // window, kept here while one window replaces another.
    Integer FSavedIndex = -1;
    Integer FSavedTop = 0;
    // Needed beside FSavedIndex because a single index can't describe a multiple selection.
    std::vector<Integer> FSavedSelection;
};

class TListBox : public TCustomListBox {
    DECLARE_CLASS(TListBox, TCustomListBox)
public:
    using TCustomListBox::TCustomListBox;
};

class TCustomComboBox : public TWinControl {
    DECLARE_CLASS(TCustomComboBox, TWinControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;

    void Clear();
    void SelectAll();
    TStrings* Items() const { return FItems.get(); }
    void SetItems(TStrings* Value) { FItems->Assign(Value); }
    Integer ItemIndex();
    void SetItemIndex(Integer Value);
    Integer ItemHeight();
    void SetItemHeight(Integer Value);
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value);
    Integer DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(Integer Value);
    // The width of the drop-down list (0: the box's width).
    Integer DropDownWidth() const { return FDropDownWidth; }
    void SetDropDownWidth(Integer Value);
    bool DroppedDown();
    void SetDroppedDown(bool Value);
    Integer MaxLength() const { return FMaxLength; }
    void SetMaxLength(Integer Value);
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase Value);
    Integer SelStart();
    void SetSelStart(Integer Value);
    Integer SelLength();
    void SetSelLength(Integer Value);
    String SelText();
    void SetText(const String& Value) override;
    TCanvas* Canvas() const { return FCanvas.get(); }
    // The edit window of an editable style (nullptr otherwise, or without a window).
    HWND EditHandle() const { return FEditHandle; }
    // Unlike the edit window, the list window has no field here, so its handle is worked out on
    // each call.
    HWND ListHandle() const;

    // In an editable style the text can change without an item being chosen, so changing and
    // selecting are separate events.
    TNotifyEvent OnChange, OnDropDown, OnCloseUp, OnSelect;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    // The edit window is a child of the box and is destroyed with it, so FEditHandle must not be
    // used after this.
    void DestroyWnd() override;
    virtual void Change();
    virtual void Select();
    virtual void DropDown();
    virtual void CloseUp();
    virtual void DrawItem(Integer Index, TRect Rect, TOwnerDrawState State);
    // The width item Index takes as the list draws it, measured on Canvas in the box's font (an owner
    // drawing its items says how wide it draws them): the list opens as wide as its widest item.
    virtual Integer ItemDrawnWidth(Integer Index, TCanvas* Canvas);
    // Takes the widest ItemDrawnWidth. With a box 100 pixels wide, items of 80 and 140 call for a
    // list of at least 140; items of 60 and 80 still give 100, since Windows doesn't open the list
    // narrower than the box.
    void FitDroppedWidth();
    virtual void MeasureItem(Integer Index, Integer& Height);
    // Messages of the edit window (subclassed): the box's key events and focus.
    virtual void EditWndProc(TMessage& M);
    void CNCommand(TMessage& M);
    void CNDrawItem(TMessage& M);
    void CNMeasureItem(TMessage& M);

    std::unique_ptr<TListControlItems> FItems;
    std::unique_ptr<TControlCanvas> FCanvas;
    TComboBoxStyle FStyle = csDropDown;
    Integer FDropDownCount = 8;
    Integer FDropDownWidth = 0;
    Integer FMaxLength = 0;
    bool FSorted = false;
    TEditCharCase FCharCase = ecNormal;
    Integer FItemHeight = 16;
    Integer FSavedIndex = -1;
    // Belongs to the combo box window, which creates and destroys it; it is held here only for
    // access.
    HWND FEditHandle = nullptr;
    // The edit window's own procedure from before subclassing, meaningful only together with
    // FEditHandle. Messages that EditWndProc doesn't use up have to go on to it, or typing and
    // painting in the edit stop working.
    WNDPROC FDefEditProc;
};

class TComboBox : public TCustomComboBox {
    DECLARE_CLASS(TComboBox, TCustomComboBox)
public:
    using TCustomComboBox::TCustomComboBox;
};

// ---- Buttons ----

// The base of push buttons, check boxes and radio buttons: an action link and the checked state.
class TButtonControl : public TWinControl, public TActionClient {
    DECLARE_CLASS(TButtonControl, TWinControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TButtonControl(TComponent* AOwner);
    ~TButtonControl() override;
    TBasicAction* Action() const override;
    void SetAction(TBasicAction* Value) override;
    void InitiateAction() override;

protected:
    void Click() override;
    // The linked action is a separate component and may be destroyed before the button, so its
    // removal has to be noticed here.
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;
    // A push button has no checked state, so this pair reports false and ignores changes. Check
    // boxes and radio buttons override both, which lets the action code below treat every button
    // alike.
    virtual bool GetChecked() { return false; }
    virtual void SetChecked(bool) {}
    void ActionChange(TBasicAction* Sender, bool CheckDefaults) override;
    // Goes through the virtual SetChecked, so a radio button checked by its action also unchecks
    // the others of its parent.
    void SetActionChecked(bool Value) override { SetChecked(Value); }
    // The cast is needed because GetChecked isn't const. An override must therefore only read, as
    // those of the check box and radio button do by returning a comparison or a field.
    bool ActionChecked() const override { return const_cast<TButtonControl*>(this)->GetChecked(); }
    void WMEraseBkgnd(TMessage& M);

    // The button owns the link, not the action it leads to.
    std::unique_ptr<TControlActionLink> FActionLink;
    bool FClicksDisabled = false;

    friend class TControlActionLink;
};

class TButton : public TButtonControl {
    DECLARE_CLASS(TButton, TButtonControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TButton(TComponent* AOwner);
    void Click() override;
    bool Cancel() const { return FCancel; }
    // Only stored, whereas SetDefault has more to do because being the default button also shows
    // in the button's look.
    void SetCancel(bool Value) { FCancel = Value; }
    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    // True while Enter presses this button (it is the default or the focused button).
    bool Active() const { return FActive; }

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    // Shows the button as the default (the one Enter presses) or not.
    virtual void SetButtonStyle(bool ADefault);
    void CNCommand(TMessage& M);
    void CMDialogKey(TMessage& M);
    void CMDialogChar(TMessage& M);
    void CMFocusChanged(TMessage& M);

    bool FCancel = false;
    bool FDefault = false;
    // FDefault is the lasting setting, this the momentary state. If OK is the default and the
    // focus moves to Cancel, Cancel becomes active and OK does not, while OK's Default stays true.
    bool FActive = false;
    TModalResult FModalResult = mrNone;
};

class TCustomCheckBox : public TButtonControl {
    DECLARE_CLASS(TCustomCheckBox, TButtonControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TCustomCheckBox(TComponent* AOwner);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool AllowGrayed() const { return FAllowGrayed; }
    // Changes no present state: a box that is already cbGrayed stays so when this is turned off.
    void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
    TCheckBoxState State() const { return FState; }
    void SetState(TCheckBoxState Value);
    // False for cbGrayed as well as cbUnchecked; code that must tell those two apart has to use
    // State.
    bool Checked() const { return FState == cbChecked; }
    // Public way to the protected virtual SetChecked. A bool can't express cbGrayed, which is set
    // through SetState.
    void SetCheckedValue(bool Value) { SetChecked(Value); }

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    bool GetChecked() override { return FState == cbChecked; }
    void SetChecked(bool Value) override;
    virtual void Toggle();
    void CNCommand(TMessage& M);
    void CMDialogChar(TMessage& M);

    // Places the caption beside the box, not the lines within the caption: taRightJustify puts the
    // text to the right of the box.
    TAlignment FAlignment = taRightJustify;
    bool FAllowGrayed = false;
    TCheckBoxState FState = cbUnchecked;
};

class TCheckBox : public TCustomCheckBox {
    DECLARE_CLASS(TCheckBox, TCustomCheckBox)
public:
    using TCustomCheckBox::TCustomCheckBox;
};

// A radio button unchecks the other radio buttons of its parent when it becomes checked (set in code or
// by a click); the window itself does nothing on its own (BS_RADIOBUTTON).
class TRadioButton : public TButtonControl {
    // Grouping follows the parent, so two independent sets of choices on one form need two
    // parents, for instance two group boxes.
    DECLARE_CLASS(TRadioButton, TButtonControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TRadioButton(TComponent* AOwner);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool Checked() const { return FChecked; }
    void SetCheckedValue(bool Value) { SetChecked(Value); }

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    bool GetChecked() override { return FChecked; }
    // Only becoming checked affects the siblings; clearing the checked button leaves the group
    // with no choice.
    void SetChecked(bool Value) override;
    void CNCommand(TMessage& M);
    void CMDialogChar(TMessage& M);

    TAlignment FAlignment = taRightJustify;
    bool FChecked = false;
};

class TCustomGroupBox : public TCustomControl {
    DECLARE_CLASS(TCustomGroupBox, TCustomControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TCustomGroupBox(TComponent* AOwner);

protected:
    void Paint() override;
    // Rect is passed by reference, so the area given to aligned children can be reduced here to
    // keep them clear of the frame and caption.
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void CMDialogChar(TMessage& M);
    void CMTextChanged(TMessage& M);
};

class TGroupBox : public TCustomGroupBox {
    DECLARE_CLASS(TGroupBox, TCustomGroupBox)
public:
    using TCustomGroupBox::TCustomGroupBox;
};

// ---- Scroll bar ----

class TScrollBar : public TWinControl {
    DECLARE_CLASS(TScrollBar, TWinControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TScrollBar(TComponent* AOwner);
    // The setters for position, minimum and maximum all come through here, so the three can be
    // judged together. Note the order: position first. Moving from 0..100 to 200..300 with SetMin
    // first passes 200 and 100 as the range, minimum above maximum; calling SetMax first, or this
    // method once with all three, avoids that step.
    void SetParams(Integer APosition, Integer AMin, Integer AMax);
    TScrollBarKind Kind() const { return FKind; }
    void SetKind(TScrollBarKind Value);
    Integer LargeChange() const { return FLargeChange; }
    // Like SmallChange, only stored: the new step counts from the next scroll action on.
    void SetLargeChange(Integer Value) { FLargeChange = Value; }
    Integer SmallChange() const { return FSmallChange; }
    void SetSmallChange(Integer Value) { FSmallChange = Value; }
    Integer Max() const { return FMax; }
    void SetMax(Integer Value) { SetParams(FPosition, FMin, Value); }
    Integer Min() const { return FMin; }
    void SetMin(Integer Value) { SetParams(FPosition, Value, FMax); }
    Integer PageSize() const { return FPageSize; }
    // With a page size the thumb can't reach the maximum: Windows stops it at Max - PageSize + 1,
    // so 0..100 with a page of 10 ends at 91.
    void SetPageSize(Integer Value);
    Integer Position() const { return FPosition; }
    void SetPosition(Integer Value) { SetParams(Value, FMin, FMax); }

    TNotifyEvent OnChange;
    TScrollEvent OnScroll;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    virtual void Change();
    // ScrollPos is a reference, so an override or an OnScroll handler can replace the proposed
    // position before it is used.
    virtual void Scroll(TScrollCode ScrollCode, Integer& ScrollPos);
    // Shared by the horizontal and vertical messages, which differ only in direction. The message
    // carries just 16 bits of thumb position, so larger values have to be asked of the window.
    void DoScroll(TMessage& M);
    void CNHScroll(TMessage& M);
    void CNVScroll(TMessage& M);

    TScrollBarKind FKind = sbHorizontal;
    Integer FLargeChange = 1, FSmallChange = 1;
    Integer FMax = 100, FMin = 0, FPageSize = 0, FPosition = 0;
};
