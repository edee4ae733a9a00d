#pragma once
// Menus: items (captions with '&' accelerators, shortcuts, checked and radio items, images, sub-menus,
// OnClick, action links), the main menu of a form, and popup menus shown at a point with a menu loop of
// their own (mouse and keyboard), as the class library's menus behave.
#include "platform/controls/ActnList.h"
#include "platform/forms/Forms.h"

#include <memory>
#include <vector>

class TMenu;
class TMenuItem;

ENUM(TPopupAlignment, paLeft, paRight, paCenter)
ENUM(TTrackButton, tbRightButton, tbLeftButton)

using TMenuChangeEvent = TEvent<void(TObject* Sender, TMenuItem* Source, bool Rebuild)>;
using TMenuDrawItemEvent = TEvent<void(TObject* Sender, TCanvas* ACanvas, TRect ARect, bool Selected)>;
using TMenuMeasureItemEvent = TEvent<void(TObject* Sender, TCanvas* ACanvas, Integer& Width, Integer& Height)>;

// The link of a menu item to its action.
class TMenuActionLink : public TActionLink {
public:
    explicit TMenuActionLink(TMenuItem* AClient);
    bool IsCaptionLinked() const override;
    bool IsCheckedLinked() const override;
    bool IsEnabledLinked() const override;
    bool IsHelpContextLinked() const override;
    bool IsHintLinked() const override;
    bool IsImageIndexLinked() const override;
    bool IsShortCutLinked() const override;
    bool IsVisibleLinked() const override;
    void SetCaption(const String& Value) override;
    void SetChecked(bool Value) override;
    void SetEnabled(bool Value) override;
    void SetHelpContext(Integer Value) override;
    void SetHint(const String& Value) override;
    void SetImageIndex(Integer Value) override;
    void SetShortCut(TShortCut Value) override;
    void SetVisible(bool Value) override;

private:
    TMenuItem* FItem;
};

class TMenuItem : public TComponent {
    DECLARE_CLASS(TMenuItem, TComponent)
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;
    void BeforeDestruction() override;

    // Runs the item: a checking item toggles, then its action or OnClick.
    virtual void Click();
    // Brings the item's action up to date.
    void InitiateAction();

    // Sub-items
    int Count() const { return int(FItems.size()); }
    TMenuItem* Items(int Index) const;
    TMenuItem* operator[](int Index) const { return Items(Index); }
    void Add(TMenuItem* Item);
    void Insert(int Index, TMenuItem* Item);
    void Delete(int Index);     // frees the item
    void Remove(TMenuItem* Item);  // takes it out without freeing it
    void Clear();               // frees every sub-item
    int IndexOf(TMenuItem* Item) const;
    // The sub-item whose caption (without '&') is Caption (ignoring case); nullptr when none.
    TMenuItem* Find(const String& ACaption) const;
    TMenuItem* Parent() const { return FParent; }
    int MenuIndex() const { return FParent ? FParent->IndexOf(const_cast<TMenuItem*>(this)) : -1; }
    void SetMenuIndex(int Value);
    // The menu the item belongs to (through its parents).
    TMenu* GetParentMenu() const;
    // A separator: the caption "-".
    bool IsLine() const { return FCaption == QLatin1String("-"); }
    // The command number the item's WM_COMMAND carries.
    Word Command() const { return FCommand; }

    String Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool Value);
    Byte GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Byte Value);
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool Value) { FAutoCheck = Value; }
    Integer ImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer Value);
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    String Hint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }
    Integer HelpContext() const { return FHelpContext; }
    void SetHelpContext(Integer Value) { FHelpContext = Value; }
    TBitmap* Bitmap() const { return FBitmap.get(); }
    void SetBitmap(TBitmap* Value);
    TBasicAction* Action() const;
    void SetAction(TBasicAction* Value);

    TNotifyEvent OnClick;
    TMenuDrawItemEvent OnDrawItem;
    TMenuMeasureItemEvent OnMeasureItem;

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    void GetChildren(TGetChildProc Proc, TComponent* Root) override;
    void SetChildOrder(TComponent* Child, int Order) override;

protected:
    friend class TMenu;
    friend class TMenuActionLink;
    void ReadState(TReader* Reader) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual void ActionChange(TBasicAction* Sender, bool CheckDefaults);
    // Something about the item changed: its menu hears of it (Rebuild: the items themselves changed).
    void MenuChanged(bool Rebuild);
    void TurnSiblingsOff();

    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr;  // the menu whose root this is
    String FCaption;
    bool FChecked = false, FEnabled = true, FDefault = false, FRadioItem = false, FAutoCheck = false;
    Byte FGroupIndex = 0;
    Integer FImageIndex = -1;
    TShortCut FShortCut = 0;
    bool FVisible = true;
    String FHint;
    Integer FHelpContext = 0;
    std::unique_ptr<TBitmap> FBitmap;
    std::unique_ptr<TMenuActionLink> FActionLink;
    Word FCommand = 0;
};

class TMenu : public TComponent {
    DECLARE_CLASS(TMenu, TComponent)
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;
    TMenuItem* Items() const { return FItems.get(); }
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    // Runs the enabled item whose shortcut the key message is (hidden items too); true when one ran.
    virtual bool IsShortCut(TMessage& Message);
    // An item by its command number, or by its shortcut.
    TMenuItem* FindItemByCommand(Word Command) const;
    TMenuItem* FindItemByShortCut(TShortCut ShortCut) const;
    // A hidden window that hears the menu's commands (nonzero while the menu exists).
    HWND WindowHandle() const;

    TMenuChangeEvent OnChange;

    void GetChildren(TGetChildProc Proc, TComponent* Root) override;
    void SetChildOrder(TComponent* Child, int Order) override;

protected:
    friend class TMenuItem;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;
    virtual void MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild);

    std::unique_ptr<TMenuItem> FItems;
    TCustomImageList* FImages = nullptr;
    std::unique_ptr<TChangeLink> FImageChangeLink;
};

// The menu bar of a form. Its items' shortcuts work while the form is active; the bar itself is not
// drawn (the system's main menus are toolbars of the bar manager).
class TMainMenu : public TMenu {
    DECLARE_CLASS(TMainMenu, TMenu)
public:
    explicit TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}
    bool AutoMerge() const { return FAutoMerge; }
    void SetAutoMerge(bool Value) { FAutoMerge = Value; }

private:
    bool FAutoMerge = false;
};

class TPopupMenu : public TMenu {
    DECLARE_CLASS(TPopupMenu, TMenu)
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;
    // Shows the menu at a screen point and runs it until an item is chosen or the menu is dismissed; the
    // chosen item's click comes after the menu is closed.
    virtual void Popup(int X, int Y);
    // The control the menu was shown for (set by a right click on a control).
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* Value);
    TPopupAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TPopupAlignment Value) { FAlignment = Value; }
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool Value) { FAutoPopup = Value; }
    TTrackButton TrackButton() const { return FTrackButton; }
    void SetTrackButton(TTrackButton Value) { FTrackButton = Value; }
    // Whether the menu is showing now.
    bool Showing() const { return FShowing; }
    // Closes a showing menu without a choice.
    void CloseMenu();

    TNotifyEvent OnPopup;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual void DoPopup(TObject* Sender);

    TComponent* FPopupComponent = nullptr;
    TPopupAlignment FAlignment = paLeft;
    bool FAutoPopup = true;
    TTrackButton FTrackButton = tbRightButton;
    bool FShowing = false;
    bool FCloseRequested = false;
};

// The popup menu being shown now (nullptr when none).
TPopupMenu* ActivePopupMenu();
// The text of an item as the menu shows it: the caption and the shortcut.
String MenuItemText(const TMenuItem* Item);

DECLARE_EXCEPTION(EMenuError, Exception)

// Start-up and shut-down of the menus (the window class of popup menus and the hidden command window).
void InitializeMenus();
void FinalizeMenus();
