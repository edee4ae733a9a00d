#pragma once
// Run-time customizing: the switch of a manager into customizing mode, the modeless Customize dialog
// (toolbars, commands to drag onto bars, options) and the toolbar name editor.
#include "BarTypes.h"

#include "platform/controls/Buttons.h"
#include "platform/controls/ComCtrls.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/forms/Forms.h"

#include <memory>
#include <vector>

// The toolbar list: a check box per row shows (and toggles) the toolbar's visibility.
class TCheckListBox : public TListBox {
    DECLARE_CLASS(TCheckListBox, TListBox)
public:
    explicit TCheckListBox(TComponent* Owner);
    TBarManager* Manager = nullptr;
    int CheckWidth() { return ItemHeight(); }
    TBar* BarOf(int Index) const;
    // Inverts the visibility of the row's toolbar when it may be closed; beeps otherwise.
    void ToggleBar(int Index);

protected:
    void DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) override;
    void KeyPress(QChar& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override;
};

// The command list of the Commands page: a row per item, drawn as the item looks on a bar; pressing a
// row and moving the mouse drags the command (the manager's DragItem).
class TCommandsListBox : public TListBox {
    DECLARE_CLASS(TCommandsListBox, TListBox)
public:
    explicit TCommandsListBox(TComponent* Owner);
    TBarManager* Manager = nullptr;
    TBarItem* ItemOf(int Index) const;
    TBarItem* SelectedItem();

protected:
    void DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void DoEnter() override;
    // Design mode: Ins adds, Del deletes, Ctrl+Up/Down move the command; a double click edits it.
    void KeyDown(Word& Key, TShiftState Shift) override;
    void DblClick() override;

private:
    TPoint FPressPoint;
    int FPressIndex = -1;
    bool FPressed = false;
};

// Shift, Ctrl or Alt held (the dialog's keys act only without them).
inline bool HasModifiers(TShiftState Shift) {
    return Shift.Contains(ssShift) || Shift.Contains(ssCtrl) || Shift.Contains(ssAlt);
}

class TBarPopupMenu;
class TBarButton;
class TBarCombo;
class TBarGroup;
class TBarDesignEditing;

// A flat text button that drops a bar popup menu down below itself while it is pressed (design mode).
class TCheckableButton : public TGraphicControl {
    DECLARE_CLASS(TCheckableButton, TGraphicControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TCheckableButton(TComponent* Owner);
    ~TCheckableButton() override;
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    TBarPopupMenu* PopupMenu() const { return FPopupMenu; }
    // The button becomes the menu's close-up handler.
    void SetPopupMenu(TBarPopupMenu* Value);
    // Set when the press that closed the menu was on the button: that press must not open it again.
    bool SkipNextMouseDown = false;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CMMouseEnterLeave(TMessage& M);

private:
    void MenuCloseUp(TObject* Sender);
    bool FDown = false;
    TBarPopupMenu* FPopupMenu = nullptr;
};

class TBarCustomizingForm : public TForm {
    DECLARE_CLASS(TBarCustomizingForm, TForm)
public:
    // The dialog of Manager, without an owner (the closing path frees it).
    explicit TBarCustomizingForm(TBarManager* Manager);
    ~TBarCustomizingForm() override;
    void AfterConstruction() override;

    TBarManager* Manager() const { return FManager; }
    TCheckListBox* BarsList = nullptr;
    TCommandsListBox* CommandsList = nullptr;

    TPanel* Panel1 = nullptr;
    TPanel* Panel2 = nullptr;
    TPanel* Panel3 = nullptr;
    TPanel* Panel4 = nullptr;
    TPanel* Panel5 = nullptr;
    TPanel* Panel6 = nullptr;
    TButton* BClose = nullptr;
    TSpeedButton* BHelp = nullptr;
    TPageControl* PageControl = nullptr;
    TTabSheet* TabSheet1 = nullptr;
    TTabSheet* TabSheet2 = nullptr;
    TTabSheet* TabSheet3 = nullptr;
    TTabSheet* TabSheet4 = nullptr;
    TTabSheet* TabSheet5 = nullptr;
    TLabel* LabelToobars = nullptr;
    TListBox* BarsListBoxPlace = nullptr;
    TButton* BBarNew = nullptr;
    TButton* BBarRename = nullptr;
    TButton* BBarDelete = nullptr;
    TButton* BBarReset = nullptr;
    TLabel* LabelCategories = nullptr;
    TLabel* LabelCommands = nullptr;
    TPanel* CategoriesPopupButtonPlace = nullptr;
    TPanel* CommandsPopupButtonPlace = nullptr;
    TLabel* LabelDescription = nullptr;
    TBevel* Bevel1 = nullptr;
    TBevel* Bevel2 = nullptr;
    TBevel* Bevel3 = nullptr;
    TLabel* DescriptionLabel = nullptr;
    TListBox* LCategories = nullptr;
    TListBox* LCommandsPlace = nullptr;
    TPanel* StandardOptionsPanel = nullptr;
    TLabel* LabelMenuAnimations = nullptr;
    TCheckBox* CBLargeIcons = nullptr;
    TCheckBox* CBHint1 = nullptr;
    TCheckBox* CBHint2 = nullptr;
    TComboBox* ComboBoxMenuAnimations = nullptr;
    TPanel* EnhancedOptionsPanel = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TCheckBox* CBMenusShowRecentItemsFirst = nullptr;
    TCheckBox* CBShowFullMenusAfterDelay = nullptr;
    TButton* BResetUsageData = nullptr;
    TCheckBox* CBLargeIconsEx = nullptr;
    TCheckBox* CBHint1Ex = nullptr;
    TCheckBox* CBHint2Ex = nullptr;
    TComboBox* ComboBoxMenuAnimationsEx = nullptr;

    void UpdateBarButtons(TObject* Sender = nullptr);
    void UpdateOptions();
    void UpdateHelpButton();
    void ApplyStyle();
    void FillBars();
    void SelectItem(TBarItem* Item, bool ForceCategory);
    // The category index of a row of the category list (visible categories only at run time).
    int CategoryOfRow(int Row) const;

    void BBarNewClick(TObject* Sender);
    void BBarRenameClick(TObject* Sender);
    void BBarDeleteClick(TObject* Sender);
    void BBarResetClick(TObject* Sender);
    void BCloseClick(TObject* Sender);
    void BHelpClick(TObject* Sender);
    void PageControlChange(TObject* Sender);
    void LCategoriesClick(TObject* Sender);
    void LCategoriesMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void LCommandsClick(TObject* Sender);
    void CBLargeIconsClick(TObject* Sender);
    void CBHint1Click(TObject* Sender);
    void CBHint1ExClick(TObject* Sender);
    void CBHint2Click(TObject* Sender);
    void CBMenusShowRecentItemsFirstClick(TObject* Sender);
    void CBShowFullMenusAfterDelayClick(TObject* Sender);
    void BResetUsageDataClick(TObject* Sender);
    void ComboBoxMenuAnimationsClick(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

    bool SelectingInternally = false;
    bool DeletingCommands() const;

    // ---- Design mode: the editing menus, the All commands and Groups pages, reports to the designer ----
    TBarManager* BarManager1 = nullptr;
    TBarPopupMenu* CategoriesPopupMenu = nullptr;
    TBarPopupMenu* CommandsPopupMenu = nullptr;
    TBarButton* CategoriesAdd = nullptr;
    TBarButton* CategoriesInsert = nullptr;
    TBarButton* CategoriesRename = nullptr;
    TBarButton* CategoriesVisible = nullptr;
    TBarCombo* CategoriesItemsVisible = nullptr;
    TBarButton* CategoriesDelete = nullptr;
    TBarButton* CommandsAdd = nullptr;
    TBarButton* CommandsDelete = nullptr;
    TBarButton* CommandsClear = nullptr;
    TBarButton* CommandsMoveUp = nullptr;
    TBarButton* CommandsMoveDown = nullptr;
    TBarButton* CommandsSubMenuEditor = nullptr;
    TCheckableButton* CategoriesPopupButton = nullptr;  // design mode only
    TCheckableButton* CommandsPopupButton = nullptr;
    TListBox* LAllCommands = nullptr;
    TCheckBox* CBShowCommandsWithShortCut = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TListBox* lbGroups = nullptr;
    TListBox* lbGroupItems = nullptr;
    TButton* btnGroupAdd = nullptr;
    TButton* btnGroupDelete = nullptr;
    TButton* btnGroupItemAdd = nullptr;
    TButton* btnGroupItemDelete = nullptr;
    TSpeedButton* btnMoveUp = nullptr;
    TSpeedButton* btnMoveDown = nullptr;

    int CategoryDragSource = -1;
    bool MembersFocused = false;
    bool SelectingMembers = false;
    int GroupsUpdateLock = 0;
    int NameColumnWidth = 0, CaptionColumnWidth = 0, ShortCutColumnWidth = 0;

    void SelectManagerInDesigner();
    void MoveCommand(int Delta);
    void FillAllCommands();
    void MeasureAllCommands();
    void FillGroups();
    void FillGroupItems();
    TBarGroup* SelectedGroup();
    std::vector<TComponent*> SelectedGroupItems();
    void SelectGroup(TBarGroup* Group);
    void SelectGroupItems(const std::vector<TComponent*>& List);
    void UpdateGroupButtons();
    void GroupSelectionChanged(bool Refill);
    void GroupItemsSelectionChanged();
    void RefillGroupItems();
    // Refreshes the current page as a page change does (also on activation).
    void RefreshDesignPage();
    // A command of the chosen category left the manager: the list is read again.
    void ItemRemoved();

    void CategoriesAddClick(TObject* Sender);
    void CategoriesInsertClick(TObject* Sender);
    void CategoriesRenameClick(TObject* Sender);
    void CategoriesVisibleClick(TObject* Sender);
    void CategoriesItemsVisibleChange(TObject* Sender);
    void CategoriesDeleteClick(TObject* Sender);
    void CategoriesPopupMenuPopup(TObject* Sender);
    void CommandsAddClick(TObject* Sender);
    void CommandsDeleteClick(TObject* Sender);
    void CommandsClearClick(TObject* Sender);
    void CommandsMoveUpClick(TObject* Sender);
    void CommandsMoveDownClick(TObject* Sender);
    void CommandsSubMenuEditorClick(TObject* Sender);
    void CommandsPopupMenuPopup(TObject* Sender);
    void LCategoriesKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void LCategoriesDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void LCategoriesEndDrag(TObject* Sender, TObject* Target, int X, int Y);
    void LAllCommandsClick(TObject* Sender);
    void LAllCommandsDrawItem(TWinControl* Control, Integer Index, TRect Rect, TOwnerDrawState State);
    void CBShowCommandsWithShortCutClick(TObject* Sender);
    void lbGroupsClick(TObject* Sender);
    void lbGroupsDrawItem(TWinControl* Control, Integer Index, TRect Rect, TOwnerDrawState State);
    void lbGroupsEnter(TObject* Sender);
    void lbGroupsKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void lbGroupsMeasureItem(TWinControl* Control, Integer Index, Integer& Height);
    void btnGroupAddClick(TObject* Sender);
    void btnGroupDeleteClick(TObject* Sender);
    void lbGroupItemsClick(TObject* Sender);
    void lbGroupItemsDrawItem(TWinControl* Control, Integer Index, TRect Rect, TOwnerDrawState State);
    void lbGroupItemsEnter(TObject* Sender);
    void lbGroupItemsKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void btnGroupItemAddClick(TObject* Sender);
    void btnGroupItemDeleteClick(TObject* Sender);
    void btnMoveUpClick(TObject* Sender);
    void btnMoveDownClick(TObject* Sender);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

    void WndProc(TMessage& Message) override;

private:
    void SetupDesignMode();
    void ReportCommand();
    // Shows a menu at a screen point (the right press on a list).
    void ShowMenuAt(TBarPopupMenu* Menu, TPoint Screen);
    TBarManager* FManager;
    bool FUpdatingOptions = false;
    std::unique_ptr<TBarDesignEditing> FEditing;
};

// The name editor of toolbars and categories.
class TBarNameEd : public TForm {
    DECLARE_CLASS(TBarNameEd, TForm)
public:
    using TForm::TForm;
    TLabel* LName = nullptr;
    TEdit* EName = nullptr;
    TButton* BOK = nullptr;
    TButton* BCancel = nullptr;
    bool IsCategory = false;
    TBarManager* Manager = nullptr;
    TBar* Bar = nullptr;
    void ENameChange(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
};

// Mode: 0 new toolbar (or add category), 1 rename toolbar (or insert category), 2 rename category.
// True when the user confirmed; Name then holds the entered text.
bool EditBarOrCategoryName(String& Name, bool IsCategory, int Mode, TBar* Bar, TBarManager* Manager);

// The open Customize dialog, nullptr when none (one in the process at a time).
TBarCustomizingForm* BarCustomizingForm();
void SetCustomizeDialogShown(TBarManager* Manager, bool Shown);
// Disables (and enables again) the windows of the forms that own bar managers.
void SetManagerFormsLocked(bool Locked);

// The modal drag of a command (Link nullptr: from the dialog's command list) until the button is released:
// dropped on a bar it is placed before or after the link under the pointer (copied with Ctrl or when it
// comes from the dialog, moved otherwise), dropped off every bar a dragged link is removed.
void BarCustomizeDragItem(TBarManager* Manager, TBarItem* Item, TBarItemLink* Link);
// The drop itself: a new link of Item in Target, before or after At (at the end without At; before At
// when dropped on its separator, Outside), with Dragged's settings; Dragged is freed unless Copy. The
// new link.
TBarItemLink* DropBarCommand(TBarItemLinks* Target, TBarItem* Item, TBarItemLink* Dragged, TBarItemLink* At,
                             bool Before, bool Copy, bool Outside = false);
// The insertion mark of a drag at an edge of Control (inverted: drawn twice it is gone).
class TCustomBarControl;
class TBarItemControl;
void DrawBarInsertMark(TCustomBarControl* W, TBarItemControl* Control, bool Outside, bool AcrossRows, bool Before);

// Installs customizing mode and the dialog into the model's seams (start-up), and takes them out.
void InstallBarCustomization();
void RemoveBarCustomization();
