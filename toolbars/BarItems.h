#pragma once
// Bar items: the commands of a bar manager. An item never paints itself; it is shown through item
// links (BarLinks.h), each of which owns an item control while a bar window shows it. This header holds
// the abstract item with its action link, the button, the window items (edit and combos), the sub-menu
// items and the container items (list and container).
#include "BarTypes.h"

#include "platform/controls/ActnList.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/Component.h"
#include "platform/core/StringList.h"

#include <memory>
#include <vector>

class TBitmap;

class TBarItemActionLink;

// Tells whether a component was freed meanwhile (a command may free its own form, and so its items).
class TBarFreeWatch : public TComponent {
public:
    explicit TBarFreeWatch(TComponent* Watched) : TComponent(nullptr), FWatched(Watched) {
        if (FWatched) FWatched->FreeNotification(this);
    }
    ~TBarFreeWatch() override {
        if (FWatched) FWatched->RemoveFreeNotification(this);
    }
    bool Gone() const { return !FWatched; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove && AComponent == FWatched) FWatched = nullptr;
    }

private:
    TComponent* FWatched;
};

class TBarItem : public TComponent {
    DECLARE_CLASS(TBarItem, TComponent)
public:
    explicit TBarItem(TComponent* Owner);
    ~TBarItem() override;
    void BeforeDestruction() override;

    TBarManager* BarManager() const { return FBarManager; }
    TBasicAction* GetAction() const;
    void SetAction(TBasicAction* Value);
    TBarItemAlign Align() const { return FAlign; }
    void SetAlign(TBarItemAlign Value);
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    Integer Category() const { return FCategory; }
    void SetCategory(Integer Value);
    // Caption written without the hint rule and notifications (generated list buttons).
    void SetCaptionDirect(const String& Value) { FCaption = Value; }
    // Joins Manager's item list (items made in code without a form, temporary items).
    void AttachToManager(TBarManager* Manager);
    // Category written directly (category renumbering).
    void SetCategoryDirect(Integer Value) { FCategory = Value; }
    const String& Description() const { return FDescription; }
    void SetDescription(const String& Value);
    bool Enabled() const { return FEnabled; }
    // True while the manager is customized at run time and the item has a category; else Enabled.
    bool GetEnabled() const;
    void SetEnabled(bool Value);
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* Value);
    Integer HelpContext() const { return FHelpContext; }
    void SetHelpContext(Integer Value) { FHelpContext = Value; }
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value);
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);
    bool UnclickAfterDoing() const { return FUnclickAfterDoing; }
    void SetUnclickAfterDoing(bool Value) { FUnclickAfterDoing = Value; }
    TBarItemVisible Visible() const { return FVisible; }
    void SetVisible(TBarItemVisible Value);
    TBarItemVisible LoadedVisible() const { return FLoadedVisible; }

    TNotifyEvent OnClick;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnLoaded;

    int GetLinkCount() const { return int(FLinks.size()); }
    TBarItemLink* GetLink(int Index) const;  // nullptr out of range
    TBarItemLink* ClickItemLink() const { return FClickItemLink; }
    TBarItemLink* GetActiveLink() const;
    bool IsVisibleNow() const;
    int Index() const;
    bool HasImage() const;
    bool IsFlatStyle() const;
    bool HasControls() const;
    TBarItemActionLink* ActionLink() const { return FActionLink.get(); }
    // The manager's loading (the item's own loading ends after the manager's Loaded).
    bool ManagerLoading() const;

    // Virtual operations of the items.
    virtual void BarManagerChanged() {}
    virtual bool CanClick() const { return true; }
    virtual void CaptionChanged();
    virtual void EnabledChanged();
    virtual bool IsHiddenInCommandList() const { return false; }
    virtual void GlyphChanged();
    virtual bool HasAccelerator(TBarItemLink* Link) const;
    virtual void HideWindowedControl(TBarItemControl*) {}
    virtual void HotImagesChanged() {}
    virtual void LargeImagesChanged() {}
    virtual bool HasWindowedControl() const { return false; }
    virtual void BarRemoved(TOperation, TBar*) {}
    virtual void ShortCutChanged();
    virtual void RepaintControls();
    virtual void SizeChanged();
    virtual bool UsesHotImages() const { return false; }
    virtual bool UsesLargeImages() const { return false; }
    virtual void VisibleChanged();
    // Whether the item accepts selection by the keyboard (its Enabled in the base).
    virtual bool CanSelectByKeyboard() const { return FEnabled; }

    virtual void ActionChange(TObject* Sender, bool CheckDefaults);
    virtual void AlignChanged();
    virtual void DirectClick();
    virtual void Click();
    virtual void DoClick();
    // A control clicks through a link: ClickItemLink is set for the duration.
    void ClickThrough(TBarItemLink* Link);

    void SetName(const String& NewName) override;
    bool HasParent() const override { return FCategory >= 0; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;

    // Link bookkeeping (called by TBarItemLink).
    void AddLink(TBarItemLink* Link) { FLinks.push_back(Link); }
    void RemoveLink(TBarItemLink* Link);
    // Linked-property tests for the stored rules.
    bool IsCaptionStored() const;
    bool IsEnabledStored() const;
    bool IsHelpContextStored() const;
    bool IsHintStored() const;
    bool IsImageIndexStored() const;
    bool IsShortCutStored() const;
    bool IsVisibleStored() const;
    bool IsOnClickStored() const;

protected:
    void AssignTo(TPersistent* Dest) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void ReadState(TReader* Reader) override;
    virtual TBarItemActionLink* CreateActionLink();
    void DoActionChange(TObject* Sender);
    template <typename F> void ForEachControl(F&& Fn) const;

    std::unique_ptr<TBarItemActionLink> FActionLink;
    TBarItemAlign FAlign = iaLeft;
    TBarManager* FBarManager = nullptr;
    String FCaption;
    Integer FCategory = -1;
    TBarItemLink* FClickItemLink = nullptr;
    String FDescription;
    bool FEnabled = true;
    std::unique_ptr<TBitmap> FGlyph;
    Integer FHelpContext = 0;
    String FHint;
    Integer FImageIndex = -1;
    std::vector<TBarItemLink*> FLinks;
    TBarItemVisible FLoadedVisible = ivAlways;
    TShortCut FShortCut = 0;
    bool FUnclickAfterDoing = false;
    TBarItemVisible FVisible = ivAlways;

private:
    friend class TBarManager;
    void GlyphChangedEvent(TObject*) { GlyphChanged(); }
    // Leaves the links, the temporary items and the manager (once, from BeforeDestruction or the
    // destructor, whichever comes first).
    void Detach();
    bool FDetached = false;
};

// Keeps an item in step with its action (TCustomAction): a value follows the action while the item still
// shows what the action showed.
class TBarItemActionLink : public TActionLink {
public:
    explicit TBarItemActionLink(TBarItem* Client);
    TBarItem* Client() const { return FBarItem; }
    bool IsCaptionLinked() const override;
    bool IsCheckedLinked() const override;
    bool IsEnabledLinked() const override;
    bool IsHelpContextLinked() const override;
    bool IsHintLinked() const override;
    bool IsImageIndexLinked() const override;
    bool IsShortCutLinked() const override;
    bool IsVisibleLinked() const override;
    bool IsOnExecuteLinked() const override;
    void SetCaption(const String& Value) override;
    void SetChecked(bool Value) override;
    void SetEnabled(bool Value) override;
    void SetHelpContext(Integer Value) override;
    void SetHint(const String& Value) override;
    void SetImageIndex(Integer Value) override;
    void SetShortCut(TShortCut Value) override;
    void SetVisible(bool Value) override;
    void SetOnExecute(const TNotifyEvent& Value);

protected:
    TBarItem* FBarItem;
};

class TBarButton : public TBarItem {
    DECLARE_CLASS(TBarButton, TBarItem)
public:
    explicit TBarButton(TComponent* Owner);
    ~TBarButton() override;
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);
    TBarButtonStyle ButtonStyle() const { return FButtonStyle; }
    void SetButtonStyle(TBarButtonStyle Value);
    bool CloseSubMenuOnClick() const { return FCloseSubMenuOnClick; }
    void SetCloseSubMenuOnClick(bool Value) { FCloseSubMenuOnClick = Value; }
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    bool DropDownEnabled() const { return FDropDownEnabled; }
    void SetDropDownEnabled(bool Value);
    TBarPopupMenu* DropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(TBarPopupMenu* Value);
    Integer GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Integer Value);
    bool Lowered() const { return FLowered; }
    void SetLowered(bool Value);
    TBarPaintStyle PaintStyle() const { return FPaintStyle; }
    void SetPaintStyle(TBarPaintStyle Value);

    virtual void ButtonStyleChanged();
    virtual bool SupportsPaintStyle() const { return true; }
    virtual void DownChanged();
    virtual void DropDownEnabledChanged();
    virtual void PaintStyleChanged();
    bool HasAccelerator(TBarItemLink* Link) const override;
    void DirectClick() override;
    // Shows DropDownMenu at the screen point (below or beside the button's control).
    virtual void DropDown(int X, int Y, bool ByMouse);
    bool IsDownStored() const;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

    bool FAllowAllUp = false;
    TBarButtonStyle FButtonStyle = bsDefault;
    bool FCloseSubMenuOnClick = true;
    bool FDown = false;
    bool FDropDownEnabled = true;
    TBarPopupMenu* FDropDownMenu = nullptr;
    Integer FGroupIndex = 0;
    bool FLowered = false;
    TBarPaintStyle FPaintStyle = psStandard;
};

// Items shown as an in-place window (edits and combos).
class TBarWindowItem : public TBarItem {
    DECLARE_CLASS(TBarWindowItem, TBarItem)
public:
    explicit TBarWindowItem(TComponent* Owner) : TBarItem(Owner) {}
    const String& Text() const { return FText; }
    virtual void SetText(const String& Value);
    String GetCurrentText() const;
    void SetCurrentText(const String& Value);
    TBarItemLink* GetEditingLink() const;
    bool CanClick() const override { return false; }
    bool HideEditor() const { return FHideEditor; }

    TNotifyEvent OnChange, OnCurChange, OnEnter, OnExit;
    TKeyEvent OnKeyDown, OnKeyUp;
    TKeyPressEvent OnKeyPress;

    virtual void Change();
    virtual void CurChange();
    virtual void Enter();
    virtual void Exit();
    virtual void KeyDown(Word& Key, TShiftState Shift);
    virtual void KeyPress(QChar& Key);
    virtual void KeyUp(Word& Key, TShiftState Shift);

protected:
    String FText;
    bool FHideEditor = false;
};

class TBarEdit : public TBarWindowItem {
    DECLARE_CLASS(TBarEdit, TBarWindowItem)
public:
    explicit TBarEdit(TComponent* Owner);
    Integer MaxLength() const { return FMaxLength; }
    void SetMaxLength(Integer Value) { FMaxLength = Value < 0 ? 0 : Value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value);
    Integer Width() const { return FWidth; }
    void SetWidth(Integer Value);
    virtual void DrawValue(TCanvas* Canvas, const TRect& R, TBarItemLink* Link);
    virtual void WidthChanged();
    bool HasAccelerator(TBarItemLink* Link) const override;
    // The active link's control is a combo control that is dropped down.
    bool IsDroppedDown() const;

protected:
    Integer FMaxLength = 0;
    bool FReadOnly = false;
    bool FShowCaption = false;
    Integer FWidth = 100;
};

using TBarCheckKeyForDropDownWindowEvent =
    TEvent<void(TObject* Sender, Word Key, TShiftState Shift, bool& AcceptKey)>;
using TBarGetDropDownWindowEvent = TEvent<void(TObject* Sender, HWND& Window)>;
using TBarDrawItemEvent = TEvent<void(TObject* Sender, Integer AIndex, const TRect& ARect, TOwnerDrawState AState)>;
using TBarMeasureItemEvent = TEvent<void(TObject* Sender, Integer AIndex, Integer& AHeight)>;

class TCustomBarCombo : public TBarEdit {
    DECLARE_CLASS(TCustomBarCombo, TBarEdit)
public:
    explicit TCustomBarCombo(TComponent* Owner) : TBarEdit(Owner) {}
    bool ShowEditor() const { return !FHideEditor; }
    void SetShowEditor(bool Value) { FHideEditor = !Value; }
    TBarCheckKeyForDropDownWindowEvent OnCheckKeyForDropDownWindow;
    TNotifyEvent OnCloseUp, OnDropDown;
    TBarGetDropDownWindowEvent OnGetDropDownWindow;

    virtual bool CheckKeyForDropDownWindow(Word Key, TShiftState Shift);
    virtual HWND GetDropDownWindow();
    virtual void InitDropDownWindow() {}
    virtual void DropDownShown() {}
    virtual void CloseUp();
    virtual void DropDown(int X, int Y);
    void SetDroppedDown(bool Value);
    // Keeps a drop-down of the window's size inside the work area around (X, Y).
    void AdjustDropDownPosition(int& X, int& Y);
};

class TBarCustomCombo : public TCustomBarCombo {
    DECLARE_CLASS(TBarCustomCombo, TCustomBarCombo)
public:
    explicit TBarCustomCombo(TComponent* Owner);
    ~TBarCustomCombo() override;
    Integer DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(Integer Value) { FDropDownCount = Value; }
    Integer DropDownWidth() const { return FDropDownWidth; }
    void SetDropDownWidth(Integer Value) { FDropDownWidth = Value; }
    Integer ItemHeight() const { return FItemHeight; }
    void SetItemHeight(Integer Value) { FItemHeight = Value; }
    Integer ItemIndex() const { return FItemIndex; }
    void SetItemIndex(Integer Value);
    TStrings* Items() const { return FItems.get(); }
    void SetItems(TStrings* Value) { FItems->Assign(Value); }
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TBarDrawItemEvent OnDrawItem;
    TBarMeasureItemEvent OnMeasureItem;
    TCanvas* Canvas() const { return FCanvas; }

    void SetText(const String& Value) override;
    void DrawValue(TCanvas* Canvas, const TRect& R, TBarItemLink* Link) override;
    bool CheckKeyForDropDownWindow(Word Key, TShiftState Shift) override;
    // Without an OnGetDropDownWindow handler the combo drops down its own list of Items.
    HWND GetDropDownWindow() override;
    void InitDropDownWindow() override;
    void CloseUp() override;
    void CurChange() override;
    virtual void DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State);
    // A row drawn (measured) on another control's canvas: the drop-down list, a dialog's list.
    void DrawItemOn(TCanvas* Canvas, Integer Index, const TRect& Rect, TOwnerDrawState State);
    Integer MeasureItemOn(TCanvas* Canvas, Integer Index);
    virtual TCanvas* GetCanvas() const;
    virtual Integer GetDropDownWidth();
    virtual void MeasureItem(Integer Index, Integer& Height);
    virtual void MeasureItemWidth(Integer Index, Integer& Width);
    Integer GetCurItemIndex() const;
    Integer MeasureItemHeight(Integer Index);
    void SyncListSelection();
    Integer FindItemByPrefix(const String& S) const;

protected:
    void ItemsChanged(TObject* Sender);
    Integer FDropDownCount = 8;
    Integer FDropDownWidth = 0;
    bool FDrawingValue = false;
    Integer FItemHeight = 0;
    Integer FItemIndex = -1;
    std::unique_ptr<TStringList> FItems;
    bool FSorted = false;
    TCanvas* FCanvas = nullptr;
    std::unique_ptr<class TBarDropDownListBox> FListBox;
};

class TBarCombo : public TBarCustomCombo {
    DECLARE_CLASS(TBarCombo, TBarCustomCombo)
public:
    explicit TBarCombo(TComponent* Owner) : TBarCustomCombo(Owner) {}
};

class TCustomBarSubItem : public TBarItem {
    DECLARE_CLASS(TCustomBarSubItem, TBarItem)
public:
    explicit TCustomBarSubItem(TComponent* Owner);
    ~TCustomBarSubItem() override;
    Integer BarSize() const { return FBarSize; }
    void SetBarSize(Integer Value) { FBarSize = Value < 0 ? 0 : Value; }
    bool Detachable() const { return FDetachable; }
    void SetDetachable(bool Value) { FDetachable = Value; }
    TBar* DetachingBarObject() const { return FDetachingBar; }
    Integer DetachingBar() const;
    void SetDetachingBar(Integer Value);
    TBarItemLinks* ItemLinks() const { return FItemLinks.get(); }
    void SetItemLinks(TBarItemLinks* Value);
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value);
    TNotifyEvent OnCloseUp, OnDetaching, OnPopup;
    TBarPaintSubMenuBarEvent OnPaintBar;

    bool CanClick() const override { return false; }
    void BarManagerChanged() override;
    void BarRemoved(TOperation Operation, TBar* Bar) override;
    virtual void DoPaintBar(TCanvas* Canvas, const TRect& R);
    virtual void CloseUp();
    virtual void Detaching();
    virtual void Popup();

protected:
    void Loaded() override;
    Integer FBarSize = 0;
    bool FDetachable = false;
    TBar* FDetachingBar = nullptr;
    std::unique_ptr<TBarItemLinks> FItemLinks;
    bool FShowCaption = true;
};

class TBarSubItem : public TCustomBarSubItem {
    DECLARE_CLASS(TBarSubItem, TCustomBarSubItem)
public:
    explicit TBarSubItem(TComponent* Owner) : TCustomBarSubItem(Owner) {}
    bool AllowCustomizing() const { return FAllowCustomizing; }
    void SetAllowCustomizing(bool Value) { FAllowCustomizing = Value; }

protected:
    bool FAllowCustomizing = true;
};

class TCustomBarContainerItem : public TCustomBarSubItem {
    DECLARE_CLASS(TCustomBarContainerItem, TCustomBarSubItem)
public:
    explicit TCustomBarContainerItem(TComponent* Owner) : TCustomBarSubItem(Owner) {}
    ~TCustomBarContainerItem() override;
    TNotifyEvent OnGetData;
    bool ListStale() const { return FListStale; }
    void SetListStale(bool Value) { FListStale = Value; }
    // Inserts the container's links into Links at Index, standing for Link.
    virtual void AddListedLinks(TBarItemLinks* Links, int Index, TBarItemLink* Link, bool GetData);
    virtual void DeleteListedLinks(TBarItemLinks* Links, int Index);
    virtual void ClearListed();
    virtual bool ReplacedByList() const { return true; }

protected:
    bool FListStale = false;
};

class TBarListItem : public TCustomBarContainerItem {
    DECLARE_CLASS(TBarListItem, TCustomBarContainerItem)
public:
    explicit TBarListItem(TComponent* Owner);
    ~TBarListItem() override;
    Integer DataIndex() const;
    void SetDataIndex(Integer Value);
    Integer ItemIndex() const { return FItemIndex; }
    void SetItemIndex(Integer Value) { FItemIndex = Value; }
    TStrings* Items() const { return FItems.get(); }
    void SetItems(TStrings* Value) { FItems->Assign(Value); }
    bool ShowCheck() const { return FShowCheck; }
    void SetShowCheck(bool Value) { FShowCheck = Value; }
    bool ShowNumbers() const { return FShowNumbers; }
    void SetShowNumbers(bool Value) { FShowNumbers = Value; }
    const std::vector<TBarButton*>& Buttons() const { return FButtons; }

    void AddListedLinks(TBarItemLinks* Links, int Index, TBarItemLink* Link, bool GetData) override;
    void DeleteListedLinks(TBarItemLinks* Links, int Index) override;
    void ClearListed() override;
    void Click() override;
    virtual void GetDisplayText(const String& S, String& Result);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void ListButtonClick(TObject* Sender);
    Integer FItemIndex = -1;
    std::vector<TBarButton*> FButtons;
    std::unique_ptr<TStringList> FItems;
    bool FShowCheck = false;
    bool FShowNumbers = true;
};

class TBarContainerItem : public TCustomBarContainerItem {
    DECLARE_CLASS(TBarContainerItem, TCustomBarContainerItem)
public:
    explicit TBarContainerItem(TComponent* Owner) : TCustomBarContainerItem(Owner) {}
    void AddListedLinks(TBarItemLinks* Links, int Index, TBarItemLink* Link, bool GetData) override;
    void DeleteListedLinks(TBarItemLinks* Links, int Index) override;
};

// Items of quick customization and of the MDI system menu, registered at start-up; their behaviour
// comes with those features.
class TBarQuickCustExtButton : public TBarButton {
    DECLARE_CLASS(TBarQuickCustExtButton, TBarButton)
public:
    explicit TBarQuickCustExtButton(TComponent* Owner) : TBarButton(Owner) {}
};

// The one entry item of "Add or Remove Buttons": each of its links carries, as its Data, the toolbar
// link it switches on and off.
class TBarQuickCustItem : public TBarButton {
    DECLARE_CLASS(TBarQuickCustItem, TBarButton)
public:
    explicit TBarQuickCustItem(TComponent* Owner) : TBarButton(Owner) {}
    void Click() override;
};

// The first entry of an MDI frame's main menu while a child is maximized: the child's small icon. Its
// entries are made again from the child's system menu at every click (temporary items).
class TSystemMenuSubItem : public TCustomBarSubItem {
    DECLARE_CLASS(TSystemMenuSubItem, TCustomBarSubItem)
public:
    explicit TSystemMenuSubItem(TComponent* Owner) : TCustomBarSubItem(Owner) {}
    HWND Window() const { return FWindow; }
    void SetWindow(HWND Value) { FWindow = Value; }
    void Click() override;

private:
    HWND FWindow = nullptr;
};

// Appends to SubItem's links one temporary item per entry of Menu (owned by SubItem's owner): a
// sub-item for an entry with a sub-menu, else a button whose Tag is the command and whose click sends
// it as WM_SYSCOMMAND to SubItem's window (when SubItem is the system-menu item). A separator begins a
// group.
void BuildSystemMenuItems(TCustomBarSubItem* SubItem, HMENU Menu);
