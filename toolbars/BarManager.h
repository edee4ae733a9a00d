#pragma once
// The bar manager: the one non-visual component of a form that keeps its bar items, categories,
// groups, bars, dock sites and popup menus, and the options every bar window of the form shares.
#include "BarTypes.h"

#include "platform/core/Component.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Gdi.h"
#include "platform/windows/WinApi.h"

#include <memory>
#include <vector>

class TFont;
class TBitmap;
class TCustomImageList;
class TChangeLink;
class TCustomForm;
class TBarItemControl;
class IBarWindow;
class TBarPopupMenuLinks;

// Takes the manager's update lock for a scope and puts back the state it found, also on failure.
class TMemIniFile;

class TBarUpdateLock {
public:
    explicit TBarUpdateLock(TBarManager* Manager, bool Take = true);
    ~TBarUpdateLock();
    TBarUpdateLock(const TBarUpdateLock&) = delete;
    TBarUpdateLock& operator=(const TBarUpdateLock&) = delete;

private:
    TBarManager* FManager;
    bool FSaved;
};

// A category's settings, the object of its entry in the manager's Categories.
class TBarCategoryInfo : public TObject {
public:
    TBarItemVisible ItemsVisible = ivAlways;
    // As ItemsVisible until a value is read: a record made by "Visibles" alone must not hide the items.
    TBarItemVisible LoadedItemsVisible = ivAlways;
    bool Visible = true;
};

// The category names; inserting, deleting, exchanging and moving renumber the items so that each stays
// in its category. Streamed as Categories.Strings with "ItemsVisibles" and "Visibles".
class TBarManagerCategories : public TStringList {
    DECLARE_CLASS(TBarManagerCategories, TStringList)
public:
    explicit TBarManagerCategories(TBarManager* Manager);
    ~TBarManagerCategories() override;
    TBarManager* Manager() const { return FManager; }
    void Delete(Integer Index) override;
    void InsertObject(Integer Index, const String& S, TObject* AObject) override;
    void Exchange(Integer Index1, Integer Index2) override;
    void Move(Integer CurIndex, Integer NewIndex) override;
    // Every item of OldIndex gets NewIndex, written directly.
    void SetItemsCategory(Integer OldIndex, Integer NewIndex);
    TBarCategoryInfo* Info(Integer Index) const;  // nullptr without record or out of range
    TBarCategoryInfo* NeedInfo(Integer Index);

protected:
    void DefineProperties(TFiler* Filer) override;

private:
    void CategoriesChanged(TObject* Sender);
    void AddDefault();
    TBarManager* FManager;
    bool FMoving = false;
};

// A named set of items and groups whose Enabled and Visible are set together.
class TBarGroup : public TComponent {
    DECLARE_CLASS(TBarGroup, TComponent)
public:
    explicit TBarGroup(TComponent* Owner);
    ~TBarGroup() override;
    TBarManager* Manager() const { return FManager; }
    int Count() const { return int(FItems.size()); }
    TComponent* Items(int Index) const;  // nullptr out of range
    int IndexOf(TComponent* Component) const;
    void Add(TComponent* Component);
    void Remove(TComponent* Component);
    void Move(int CurIndex, int NewIndex);
    int Index() const;
    void SetIndex(int Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    TBarItemVisible Visible() const { return FVisible; }
    void SetVisible(TBarItemVisible Value);
    // Whether Group is this group or lies in it at any depth.
    bool Contains(const TBarGroup* Group) const;

    bool HasParent() const override { return FManager != nullptr; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    void SetName(const String& NewName) override;

protected:
    void DefineProperties(TFiler* Filer) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void ReadState(TReader* Reader) override;

private:
    friend class TBarManager;
    template <typename F> void ApplyToMembers(F&& Apply);
    TBarManager* FManager = nullptr;
    bool FEnabled = true;
    TBarItemVisible FVisible = ivAlways;
    std::vector<TComponent*> FItems;
    std::unique_ptr<QStringList> FLoadedNames;
};

class TBarManager : public TComponent {
    DECLARE_CLASS(TBarManager, TComponent)
public:
    explicit TBarManager(TComponent* Owner);
    ~TBarManager() override;
    void BeforeDestruction() override;

    // ---- Published properties ----
    bool AllowCallFromAnotherForm() const { return FAllowCallFromAnotherForm; }
    void SetAllowCallFromAnotherForm(bool V) { FAllowCallFromAnotherForm = V; }
    bool AllowReset() const { return FAllowReset; }
    void SetAllowReset(bool V) { FAllowReset = V; }
    bool AlwaysMerge() const { return FAlwaysMerge; }
    void SetAlwaysMerge(bool V) { FAlwaysMerge = V; }
    bool AlwaysSaveText() const { return FAlwaysSaveText; }
    void SetAlwaysSaveText(bool V) { FAlwaysSaveText = V; }
    bool AutoDockColor() const { return FAutoDockColor; }
    void SetAutoDockColor(bool V);
    bool AutoHideEmptyBars() const { return FAutoHideEmptyBars; }
    void SetAutoHideEmptyBars(bool V);
    bool Scaled() const { return FScaled; }
    void SetScaled(bool V);
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value);
    TBars* Bars() const { return FBars; }
    void SetBars(TBars* Value);
    Integer ButtonArrowWidth() const { return FButtonArrowWidth; }
    void SetButtonArrowWidth(Integer V);
    bool CanCustomize() const { return FCanCustomize; }
    void SetCanCustomize(bool V) { FCanCustomize = V; }
    TBarManagerCategories* Categories() const { return FCategories.get(); }
    void SetCategories(TStrings* Value);
    TColor DockColor() const { return GetDockColor(); }
    void SetDockColor(TColor V);
    bool FlatCloseButton() const { return FFlatCloseButton; }
    void SetFlatCloseButton(bool V);
    TBitmap* HelpButtonGlyph() const { return FHelpButtonGlyph.get(); }
    void SetHelpButtonGlyph(TBitmap* Value);
    Integer HelpContext() const { return FHelpContext; }
    void SetHelpContext(Integer V) { FHelpContext = V; }
    TCustomImageList* HotImages() const { return FHotImages; }
    void SetHotImages(TCustomImageList* V);
    TColor ImageListBkColor() const { return FImageListBkColor; }
    void SetImageListBkColor(TColor V);
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* V);
    String IniFileName() const { return FIniFileName; }
    void SetIniFileName(const String& V) { FIniFileName = V; }
    TCustomImageList* LargeImages() const { return FLargeImages; }
    void SetLargeImages(TCustomImageList* V);
    Integer LargeButtonArrowWidth() const { return FLargeButtonArrowWidth; }
    void SetLargeButtonArrowWidth(Integer V);
    bool LargeIcons() const { return FLargeIcons; }
    void SetLargeIcons(bool V);
    TBarMenuAnimations MenuAnimations() const { return FMenuAnimations; }
    void SetMenuAnimations(TBarMenuAnimations V);
    bool MenusShowRecentItemsFirst() const { return FMenusShowRecentItemsFirst; }
    void SetMenusShowRecentItemsFirst(bool V);
    Byte MostRecentItemsPercents() const { return FMostRecentItemsPercents; }
    void SetMostRecentItemsPercents(Byte V);
    TBarDockingStyles NotDocking() const { return FNotDocking; }
    void SetNotDocking(TBarDockingStyles V) { FNotDocking = V; }
    TBarPopupMenuLinks* PopupMenuLinks() const { return FPopupMenuLinks.get(); }
    void SetPopupMenuLinks(TBarPopupMenuLinks* Value);
    String RegistryPath() const { return FRegistryPath; }
    void SetRegistryPath(const String& V) { FRegistryPath = V; }
    bool ShowCloseButton() const { return FShowCloseButton; }
    void SetShowCloseButton(bool V);
    bool ShowFullMenusAfterDelay() const { return FShowFullMenusAfterDelay; }
    void SetShowFullMenusAfterDelay(bool V);
    bool ShowHelpButton() const { return FShowHelpButton; }
    void SetShowHelpButton(bool V);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool V);
    bool ShowHintForDisabledItems() const { return FShowHintForDisabledItems; }
    void SetShowHintForDisabledItems(bool V) { FShowHintForDisabledItems = V; }
    bool ShowShortCutInHint() const { return FShowShortCutInHint; }
    void SetShowShortCutInHint(bool V);
    bool StoreInIniFile() const { return FStoreInIniFile; }
    void SetStoreInIniFile(bool V) { FStoreInIniFile = V; }
    bool StoreInRegistry() const { return FStoreInRegistry; }
    void SetStoreInRegistry(bool V) { FStoreInRegistry = V; }
    bool StretchGlyphs() const { return FStretchGlyphs; }
    void SetStretchGlyphs(bool V) { FStretchGlyphs = V; }
    TBarManagerStyle Style() const { return FStyle; }
    void SetStyle(TBarManagerStyle V);
    bool SunkenBorder() const { return FSunkenBorder; }
    void SetSunkenBorder(bool V);
    bool UseF10ForMenu() const { return FUseF10ForMenu; }
    void SetUseF10ForMenu(bool V) { FUseF10ForMenu = V; }
    bool UseFullReset() const { return FUseFullReset; }
    void SetUseFullReset(bool V) { FUseFullReset = V; }
    bool UseSystemFont() const { return FUseSystemFont; }
    void SetUseSystemFont(bool V);
    Integer WaitForDockingTime() const { return FWaitForDockingTime; }
    void SetWaitForDockingTime(Integer V);

    TBarEvent OnBarAdd, OnBarAfterReset, OnBarBeforeReset, OnBarClose, OnBarDelete, OnBarDockingStyleChange;
    TBarVisibleChangeEvent OnBarVisibleChange;
    TBarItemLinkEvent OnItemLinkAdd, OnItemLinkChange, OnItemLinkDelete;
    TNotifyEvent OnCloseButtonClick;
    TBarCanDockingEvent OnDocking;
    TNotifyEvent OnHelpButtonClick, OnHideCustomizingForm;
    TBarMenuMergeEvent OnMenuMerge;
    TNotifyEvent OnShowCustomizingForm;
    TBarShowPopupEvent OnShowCustomizingPopup, OnShowToolbarsPopup;
    TBarClickItemEvent OnClickItem;

    // ---- Run-time state ----
    TCustomForm* OwnerForm() const { return FOwnerForm; }
    bool Designing() const { return FDesigning; }
    bool Customizing() const { return FCustomizing; }
    // Set by customizing mode (toolbars/customize) through IBarCustomization.
    void SetCustomizing(bool Value);
    void SetCustomizingState(bool Value) { FCustomizing = Value; }
    bool IsCustomizing() const { return FCustomizing || FDesigning; }
    bool IsLoading() const { return TComponent::IsLoading(); }
    bool IsDestroying() const { return TComponent::IsDestroying(); }
    bool IsFlat() const { return FStyle == bmsFlat; }
    bool IsPersonalizedMenus() const { return FStyle != bmsStandard && FMenusShowRecentItemsFirst; }
    bool IsInMenuMode() const { return FMenuModeControl != nullptr; }
    IBarWindow* MenuModeControl() const { return FMenuModeControl; }
    void SetMenuModeControl(IBarWindow* W) { FMenuModeControl = W; }
    TBarItemControl* SelectedControl() const { return FSelectedControl; }
    void SetSelectedControl(TBarItemControl* Control);
    TBar* MainMenuBar() const { return FMainMenuBar; }
    // MDI menu merging (BarMDI.cpp): while the active MDI child of an MDI-frame owner form is maximized
    // (always, with AlwaysMerge) the links of the child's main-menu bar are appended to this main-menu
    // bar and the child's own is hidden.
    HWND GetActiveMDIChild() const;
    void UpdateMDIChildMenus();
    void MergeChildMenu(HWND ChildWindow, bool Merge, bool SystemItemOnly, bool KeepLock);
    void AddSystemMenuItem(HWND ChildWindow);
    void RemoveSystemMenuItem();
    HWND LastActiveChild() const { return FLastActiveChild; }
    bool MDIChildMaximized() const { return FMDIChildMaximized; }
    // Set while a sub-menu is dragged off as a floating toolbar.
    bool DetachingSubMenu() const { return FDetachingSubMenu; }
    void SetDetachingSubMenu(bool Value) { FDetachingSubMenu = Value; }
    // The customizing drag (kept by customizing mode).
    bool Dragging() const { return FDragging; }
    TBarItem* DraggedItem() const { return FDraggedItem; }
    TBarItemLink* DraggedLink() const { return FDraggedLink; }
    void SetDragState(bool Dragging, TBarItem* Item, TBarItemLink* Link) {
        FDragging = Dragging;
        FDraggedItem = Item;
        FDraggedLink = Link;
    }
    IBarWindow* MainMenuControl() const;

    // Items, in manager order; the manager frees them.
    int ItemCount() const { return int(FItems.size()); }
    TBarItem* GetItem(int Index) const;
    TBarItem* FindItemByName(const String& Name) const;
    void MoveItem(int From, int To);
    void ExchangeItems(int A, int B);
    int GetItemsByCategory(int Category, std::vector<TBarItem*>& List) const;
    int GetVisibleItemsByCategory(int Category, std::vector<TBarItem*>& List) const;
    void FreeAllItems();

    int GroupCount() const { return int(FGroups.size()); }
    TBarGroup* GetGroup(int Index) const;
    void AddGroup(TBarGroup* Group);
    void RemoveGroup(TBarGroup* Group);
    TBarGroup* CreateGroup();

    int DockControlCount() const { return int(FDockControls.size()); }
    TDockControl* GetDockControl(int Index) const;
    void AddDockControl(TDockControl* Dock);
    void RemoveDockControl(TDockControl* Dock);

    int PopupMenuCount() const { return int(FPopupMenus.size()); }
    TBarPopupMenu* GetPopupMenu(int Index) const;

    TBar* FindBarByCaption(const String& Caption) const;
    TBar* FindBarByName(const String& Name) const;

    // Categories (records created on the first setting).
    TBarItemVisible GetCategoryItemsVisible(int Index) const;
    void SetCategoryItemsVisible(int Index, TBarItemVisible Value);
    bool GetCategoryVisible(int Index) const;
    void SetCategoryVisible(int Index, bool Value);
    int GetVisibleCategoryIndex(int N) const;

    TColor GetDockColor() const;
    int FrameWidth() const;
    int FrameHeight() const;
    int LargeArrowWidth() const { return IsFlat() ? FLargeButtonArrowWidth - 1 : FLargeButtonArrowWidth; }
    bool CanReset() const { return FReadCount == 1 && FAllowReset; }
    void CloseMenus();

    // Metrics of the style.
    int GrabOffset() const { return FGrabOffset; }
    int GrabSize() const { return FGrabSize; }
    int MenuSeparatorIndent() const { return FMenuSeparatorIndent; }
    int GlyphSize() const { return FGlyphSize; }
    int DefaultButtonWidth() const { return FDefaultButtonWidth; }
    int DefaultButtonHeight() const { return FDefaultButtonHeight; }
    int ArrowWidth() const { return FArrowWidth; }
    int RecentBaseCount() const { return FRecentBaseCount; }
    // Colours of the flat-style brushes.
    TColor FlatBackgroundColor() const { return FFlatColors[0]; }
    TColor FlatDownColor() const { return FFlatColors[1]; }
    TColor FlatPressedColor() const { return FFlatColors[2]; }
    TColor FlatSelectionColor() const { return FFlatColors[3]; }
    // The brushes of those colours and the grey shadow brush of menus and floating toolbars.
    HBRUSH FlatBackgroundBrush() const { return FFlatBrushes[0]; }
    HBRUSH FlatDownBrush() const { return FFlatBrushes[1]; }
    HBRUSH FlatPressedBrush() const { return FFlatBrushes[2]; }
    HBRUSH FlatSelectionBrush() const { return FFlatBrushes[3]; }
    HBRUSH ShadowBrush() const { return FShadowBrush; }
    void CreateFlatBrushes();

    // The bar windows' font, made from Font (CreateBarFontHandle with Scaled).
    HFONT FontHandle() const { return FFontHandle; }
    bool UpdateLock() const { return FUpdateLock; }
    void SetUpdateLock(bool Value);
    // Every dock arranges its rows and takes their size.
    void UpdateDocks();
    // The modification notice (a form designer only) and the item-changed report (customize dialog).
    void DesignerModified();
    void ItemChanged(TBarItem* Item);
    void UpdateImages();
    void UpdateLargeImages();
    void UpdateHotImages();
    void UpdateSystemFont();

    // Customizing menus: a "Customize..." entry and the toolbars list, as temporary items.
    void AddCustomizeItem(TBarItemLinks* Links, bool BeginGroup, TClass ItemClass);
    void BuildToolbarsMenu(TBarItemLinks* Links);

    // The owner form's messages, as the call-window hook passes them on before the form sees them.
    void HandleOwnerFormMessage(UINT Message, WPARAM WParam, LPARAM LParam);
    // Shows the floating toolbars (Active) or hides them unless OtherWindow keeps them (deactivation).
    void UpdateFloatingBars(bool Active, HWND OtherWindow);
    // Moves every floating toolbar (or its stored place) into the work area of the owner form's monitor.
    void KeepFloatingBarsOnScreen();
    // Bars whose window went with a dock's window; shown again when the owner form's window, or their free
    // dock's, is made again.
    void AddBarToShow(TBar* Bar);
    void RemoveBarToShow(TBar* Bar);
    const std::vector<TBar*>& BarsToShow() const { return FBarsToShow; }

    // The design layout: a hidden form, read from the owner form's own resource, that holds only a
    // fresh copy of this manager with its children (event bindings left out); nullptr without a
    // resource or without this manager in it. The caller frees the form.
    TCustomForm* BuildDesignLayoutForm();
    // Takes the links' "most recently used" flags back from the design layout.
    void ResetUsageData();
    // Asks first (39002, Yes/No, No by default).
    void AskResetUsageData();
    // Set while a design layout is read: managers then load no stored layout.
    static bool BuildingDesignLayout();

    // Layout storage (LayoutStore.cpp): the bars, their links, the sub-menus' links and the usage data,
    // in a registry key below HKEY_CURRENT_USER or in sections of an INI file. Empty path: nothing. A
    // damaged store loads what it can; loading never raises.
    void LoadLayoutFromRegistry(const String& Path);
    void LoadLayoutFromIniFile(const String& FileName);
    void SaveLayoutToRegistry(const String& Path);
    void SaveLayoutToIniFile(const String& FileName);

    virtual void DoClickItem(TBarItem* Item);
    virtual bool DoDocking(TBar* Bar, TBarDockingStyle Style, TDockControl* DockControl);
    virtual void DoBarAfterReset(TBar* Bar);
    virtual void DoBarBeforeReset(TBar* Bar);
    virtual void DoBarClose(TBar* Bar);
    virtual void DoBarDockingStyleChange(TBar* Bar);
    virtual void DoCloseButtonClick();
    virtual void DoHelpButtonClick();
    virtual void DoShowCustomizingPopup(TBarItemLinks* ItemLinks);
    virtual void DoShowToolbarsPopup(TBarItemLinks* ItemLinks);

    // Runs the command whose shortcut is Key (virtual key + 0x2000 Shift + 0x4000 Ctrl + 0x8000 Alt):
    // the main-menu bar is asked first, then every other visible bar in order (drop-down menus and
    // sub-menus of their links included). True when a command ran.
    bool DispatchShortCut(Word Key);

    void GetChildren(TGetChildProc Proc, TComponent* Root) override;
    void SetName(const String& NewName) override;

protected:
    void DefineProperties(TFiler* Filer) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void ReadState(TReader* Reader) override;

private:
    friend class TBarItem;
    friend class TBar;
    friend class TBars;
    friend class TBarPopupMenu;
    friend class TBarManagerCategories;
    friend class TBarGroup;
    void WriteIniLayout(TMemIniFile& Ini, const String& Prefix);
    // Once, when the owner form's destruction begins (window, docks or manager, whichever goes first).
    void SaveLayoutOnDestroy();
    void CalcMetrics();
    void CalcRecentBaseCount();
    void FontChanged(TObject* Sender);
    void HelpButtonGlyphChanged(TObject* Sender);
    void ImagesChanged(TObject* Sender);
    void ToolbarItemClick(TObject* Sender);
    void RebuildBarWindows();
    void SetImageList(TCustomImageList*& Field, TChangeLink* Link, TCustomImageList* Value);
    void AddItem(TBarItem* Item) { FItems.push_back(Item); }
    void RemoveItem(TBarItem* Item);
    void AddPopupMenu(TBarPopupMenu* Menu) { FPopupMenus.push_back(Menu); }
    bool IsOwnBarWindow(HWND Window) const;
    void RemovePopupMenu(TBarPopupMenu* Menu);

    bool FRefused = true;
    TCustomForm* FOwnerForm = nullptr;
    bool FDesigning = false;
    bool FCustomizing = false;

    bool FAllowCallFromAnotherForm = false;
    bool FAllowReset = true;
    bool FAlwaysMerge = false;
    bool FAlwaysSaveText = false;
    bool FAutoDockColor = true;
    bool FAutoHideEmptyBars = false;
    bool FScaled = true;
    std::unique_ptr<TFont> FFont;
    TBars* FBars = nullptr;
    Integer FButtonArrowWidth = 9;
    bool FCanCustomize = true;
    std::unique_ptr<TBarManagerCategories> FCategories;
    TColor FDockColor = clBtnFace;
    bool FFlatCloseButton = false;
    std::unique_ptr<TBitmap> FHelpButtonGlyph;
    Integer FHelpContext = 0;
    TCustomImageList* FHotImages = nullptr;
    TColor FImageListBkColor = TColor(0xFF00FF);
    TCustomImageList* FImages = nullptr;
    String FIniFileName;
    TCustomImageList* FLargeImages = nullptr;
    Integer FLargeButtonArrowWidth = 14;
    bool FLargeIcons = false;
    TBarMenuAnimations FMenuAnimations = maNone;
    bool FMenusShowRecentItemsFirst = true;
    Byte FMostRecentItemsPercents = 95;
    TBarDockingStyles FNotDocking;
    String FRegistryPath;
    bool FShowCloseButton = false;
    bool FShowFullMenusAfterDelay = true;
    bool FShowHelpButton = false;
    bool FShowHint = true;
    bool FShowHintForDisabledItems = true;
    bool FShowShortCutInHint = false;
    bool FStoreInIniFile = false;
    bool FStoreInRegistry = false;
    bool FStretchGlyphs = true;
    TBarManagerStyle FStyle = bmsStandard;
    bool FSunkenBorder = false;
    bool FUseF10ForMenu = true;
    bool FUseFullReset = false;
    bool FUseSystemFont = false;
    Integer FWaitForDockingTime = 21;

    std::vector<TBarItem*> FItems;
    std::vector<TBarGroup*> FGroups;
    std::vector<TDockControl*> FDockControls;
    std::vector<TBarPopupMenu*> FPopupMenus;
    std::vector<TBar*> FBarsToShow;
    bool FUpdatingFloatingBars = false;
    bool FLayoutSaved = false;
    TBar* FMainMenuBar = nullptr;
    bool FUpdateLock = false;
    bool FDragging = false;
    TBarItem* FDraggedItem = nullptr;
    TBarItemLink* FDraggedLink = nullptr;
    HFONT FFontHandle = nullptr;
    TBarItemControl* FSelectedControl = nullptr;
    IBarWindow* FMenuModeControl = nullptr;
    bool FDetachingSubMenu = false;
    HWND FLastActiveChild = nullptr;
    bool FMDIChildMaximized = false, FChildMainMenuWasVisible = false, FMergeLock = false;
    int FGrabOffset = 0, FGrabSize = 0, FMenuSeparatorIndent = 0;
    int FGlyphSize = 16, FDefaultButtonWidth = 23, FDefaultButtonHeight = 22, FArrowWidth = 9;
    int FRecentBaseCount = 20;
    TColor FFlatColors[4] = {};
    HBRUSH FFlatBrushes[4] = {};
    HBRUSH FShadowBrush = nullptr;
    bool FChangingStyle = false;
    bool FUpdatingSystemFont = false;
    int FReadCount = 0;
    std::unique_ptr<TBarPopupMenuLinks> FPopupMenuLinks;
    std::unique_ptr<TChangeLink> FImageChangeLink, FLargeImageChangeLink, FHotImageChangeLink;
};
