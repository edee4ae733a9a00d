// The Customize dialog in design mode: the category and command menus with their "... modify" buttons,
// the All commands and Groups pages, and what the dialog reports to the form designer. The rules live
// in TBarDesignEditing; this file is the dialog's side of them.
#include "BarCustomizingPopups.h"
#include "BarDesignEditing.h"
#include "BarEditors.h"
#include "BarHelpers.h"
#include "BarItems.h"
#include "BarManager.h"
#include "BarPopupMenu.h"
#include "CustomizeForm.h"

#include "platform/controls/ActnList.h"
#include "platform/core/StringTable.h"
#include "platform/graphics/Gdi.h"
#include "platform/windows/WinApi.h"

#include <algorithm>

namespace {
// Measures on the canvas of a throwaway bitmap, so it works before the control has a window handle
// and leaves the control's own canvas and font alone. The 1 by 1 size is enough, as nothing is
// drawn.
TSize TextSize(TFont* Font, const String& Text) {
    TBitmap B;
    B.SetSize(1, 1);
    B.Canvas()->Font()->Assign(Font);
    return B.Canvas()->TextExtent(Text);
}

// A shortcut of 0 means none and gives an empty string, which also measures as an empty column
// entry.
String ShortCutText(TBarItem* Item) { return Item->ShortCut() ? ShortCutToText(Item->ShortCut()) : String(); }

// The CanFocus test leaves a hidden or disabled control alone, so handlers can call this at their
// end without checking the state of the dialog.
void FocusIfShown(TWinControl* C) {
    if (C && C->CanFocus()) C->SetFocus();
}

// Without an Application object there is nobody to ask, and the answer is false, the same as
// Cancel. Callers therefore go ahead only on an explicit OK.
bool Confirm(const String& Text) {
    return Application &&
           Application->MessageBox(Text, Application->Title, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}
}  // namespace

// ===== The "... modify" button =====

BEGIN_CLASS(TCheckableButton, TGraphicControl)
END_CLASS

BEGIN_MESSAGE_MAP(TCheckableButton, TGraphicControl)
    MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnterLeave)
    MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseEnterLeave)
END_MESSAGE_MAP

TCheckableButton::TCheckableButton(TComponent* Owner) : TGraphicControl(Owner) {}

// Detaches from the menu, which may outlive the button; otherwise its OnCloseUp would still be
// bound to a destroyed object.
TCheckableButton::~TCheckableButton() { SetPopupMenu(nullptr); }

void TCheckableButton::SetDown(bool Value) {
    if (Value == FDown) return;
    FDown = Value;
    Invalidate();
}

// Releases the old menu completely before taking the new one. The button takes over the menu's
// single OnCloseUp handler, and the free notification tells it when the menu is destroyed first.
void TCheckableButton::SetPopupMenu(TBarPopupMenu* Value) {
    if (Value == FPopupMenu) return;
    if (FPopupMenu) {
        FPopupMenu->OnCloseUp = {};
        FPopupMenu->RemoveFreeNotification(this);
    }
    FPopupMenu = Value;
    if (FPopupMenu) {
        FPopupMenu->OnCloseUp.Bind(this, &TCheckableButton::MenuCloseUp);
        FPopupMenu->FreeNotification(this);
    }
}

void TCheckableButton::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    // The menu is already being destroyed here, so the pointer is just cleared. Going through
    // SetPopupMenu would write to the dying object.
    if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TCheckableButton::MenuCloseUp(TObject*) {
    if (!FDown) return;
    // The press that closed the menu on this button must not open it again.
    bool Inside = false;
    if (Parent() && Parent()->HandleAllocated() && Mouse) Inside = PtInRect(ClientRect(), ScreenToClient(Mouse->CursorPos()));
    // Pressing the button while its menu is open first closes the menu: the mouse button is down
    // and the cursor is inside, so the flag is set and MouseDown swallows that press. If the menu
    // closes by a key, or by a press elsewhere, the flag is false and the next press opens the
    // menu as usual.
    SkipNextMouseDown = IsPrimaryButtonDown() && Inside;
    SetDown(false);
}

void TCheckableButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (SkipNextMouseDown) {
        // The flag is good for one press; left set, it would block the following one too.
        SkipNextMouseDown = false;
        return;
    }
    if (Button != mbLeft || FDown || !FPopupMenu) return;
    // SetDown only marks the button for repainting. UpdateWindow then makes the parent paint at
    // once, so the button looks pressed before the menu comes up.
    SetDown(true);
    if (Parent() && Parent()->HandleAllocated()) UpdateWindow(Parent()->Handle());
    // The menu is placed at the lower left corner of the button, in screen coordinates.
    const TPoint P = ClientToScreen(TPoint(0, Height()));
    FPopupMenu->PopupEx(P.X, P.Y, true, Height(), 0);
}

// Serves both messages. The hover state is not stored: Paint works it out from the cursor
// position, so a repaint is enough on entering and leaving.
void TCheckableButton::CMMouseEnterLeave(TMessage& M) {
    if (M.Msg == CM_MOUSEENTER) CMMouseEnter(M);
    else CMMouseLeave(M);
    Invalidate();
}

void TCheckableButton::Paint() {
    TCanvas* C = Canvas();
    TRect R = ClientRect();
    bool Hot = false;
    // Converting the cursor position needs a parent with a window handle. Without one, or on a
    // form that is not active, the button is drawn without the hover edge.
    if (Mouse && Parent() && Parent()->HandleAllocated()) {
        TCustomForm* F = GetParentForm(this);
        Hot = PtInRect(R, ScreenToClient(Mouse->CursorPos())) && F && F->Active();
    }
    if (Hot || FDown) {
        TRect E = R;
        DrawEdge(C->Handle(), &E, FDown ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    }
    C->Font()->Assign(Font());
    C->Font()->SetColor(clBtnText);
    C->Brush()->SetStyle(bsClear);
    TRect T = R;
    // The caption moves one pixel right and down with the pressed edge: a rectangle of (0, 0, 80,
    // 20) becomes (1, 1, 81, 21).
    if (FDown) T = TRect(T.Left + 1, T.Top + 1, T.Right + 1, T.Bottom + 1);
    ::DrawText(C->Handle(), Caption(), &T, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    C->Brush()->SetStyle(bsSolid);
}

// ===== Set-up =====

bool TBarCustomizingForm::DeletingCommands() const { return FEditing && FEditing->DeletingCommands(); }

// Creates the rules object first, because the handlers below test FEditing and skip their edits
// without it. Then it puts the buttons over their placeholder panels and loads the menu captions
// from the string table.
void TBarCustomizingForm::SetupDesignMode() {
    FEditing = std::make_unique<TBarDesignEditing>(FManager);
    // Gives the rules object its way to ask the user, so it needs no dialog code of its own.
    FEditing->Confirm = Confirm;
    auto MakeButton = [this](TPanel* Place, TBarPopupMenu* Menu) {
        // The form is the owner and frees the button. Bounds and parent both come from the
        // placeholder panel, so the coordinates stay valid.
        auto* B = new TCheckableButton(this);
        B->SetBoundsRect(Place->BoundsRect());
        B->SetParent(Place->Parent());
        B->SetCaption(LoadStr(39336));
        B->SetPopupMenu(Menu);
        return B;
    };
    CategoriesPopupButton = MakeButton(CategoriesPopupButtonPlace, CategoriesPopupMenu);
    CommandsPopupButton = MakeButton(CommandsPopupButtonPlace, CommandsPopupMenu);
    CategoriesAdd->SetCaption(LoadStr(39202));
    CategoriesInsert->SetCaption(LoadStr(39215));
    CategoriesRename->SetCaption(LoadStr(39206));
    CategoriesVisible->SetCaption(LoadStr(39209));
    CategoriesDelete->SetCaption(LoadStr(39207));
    CommandsAdd->SetCaption(LoadStr(39202));
    CommandsDelete->SetCaption(LoadStr(39207));
    CommandsClear->SetCaption(LoadStr(39208));
    CommandsMoveUp->SetCaption(LoadStr(39216));
    CommandsMoveDown->SetCaption(LoadStr(39217));
    CommandsSubMenuEditor->SetCaption(LoadStr(39213));
}

// ===== Reports to the designer =====

void TBarCustomizingForm::SelectManagerInDesigner() {
    // SelectingInternally is set while the dialog refills its own lists. Testing it keeps those
    // passing selections from reaching the designer.
    if (FManager && FManager->Designing() && !SelectingInternally) BarDesignHook().SelectComponent(FManager);
}

void TBarCustomizingForm::ReportCommand() {
    if (!FManager || !FManager->Designing() || SelectingInternally) return;
    TBarItem* Item = CommandsList->SelectedItem();
    // With no command selected, the manager itself becomes the designer's selection.
    BarDesignHook().SelectComponent(Item ? static_cast<TPersistent*>(Item) : FManager);
}

void TBarCustomizingForm::RefreshDesignPage() {
    if (!FManager || !FManager->Designing()) return;
    auto* Selected = dynamic_cast<TBarItem*>(BarDesignHook().GetSelection(FManager));
    // The designer may have an item of another manager selected. It is treated as no selection,
    // since this dialog's lists do not hold it.
    if (Selected && Selected->BarManager() != FManager) Selected = nullptr;
    if (PageControl->ActivePage() == TabSheet2) {
        // An item with a negative category has no row to go to on this page, so the page reports
        // its own current command to the designer instead.
        if (Selected && Selected->Category() >= 0) SelectItem(Selected, false);
        else ReportCommand();
    } else if (PageControl->ActivePage() == TabSheet4) {
        if (LAllCommands->Items()->Count() == 0) {
            BarDesignHook().SelectComponent(FManager);
        } else if (Selected && LAllCommands->Items()->IndexOfObject(Selected) >= 0) {
            LAllCommands->SetItemIndex(LAllCommands->Items()->IndexOfObject(Selected));
        } else {
            // The designer's selection is not in the list, so the direction turns round: the
            // list's current row, if there is one, is reported to the designer.
            LAllCommandsClick(nullptr);
        }
    }
}

void TBarCustomizingForm::ShowMenuAt(TBarPopupMenu* Menu, TPoint Screen) {
    if (Menu && FManager && FManager->Designing()) Menu->Popup(Screen.X, Screen.Y);
}

// ===== Categories =====

void TBarCustomizingForm::CategoriesPopupMenuPopup(TObject*) {
    const int Row = LCategories->ItemIndex();
    const bool Sel = Row >= 0;
    CategoriesInsert->SetEnabled(Sel);
    CategoriesRename->SetEnabled(Sel);
    CategoriesVisible->SetEnabled(Sel);
    // The test of Sel comes first so that the manager is not asked about row -1.
    CategoriesVisible->SetDown(Sel && FManager->GetCategoryVisible(Row));
    CategoriesItemsVisible->SetEnabled(Sel);
    {
        // Setting the index can fire CategoriesItemsVisibleChange, which would write the value
        // back to the manager. The guard makes that handler return at once.
        TBarScopedValue<bool> Guard(FUpdatingOptions, true);
        CategoriesItemsVisible->SetItemIndex(Sel ? int(FManager->GetCategoryItemsVisible(Row)) : -1);
    }
    CategoriesDelete->SetEnabled(FEditing && FEditing->CanDeleteCategory(Row));
}

void TBarCustomizingForm::CategoriesAddClick(TObject*) {
    String Name;
    // The number tells the shared name dialog what it is used for: 0 here, 1 when inserting and 2
    // when renaming.
    if (FEditing && EditBarOrCategoryName(Name, true, 0, nullptr, FManager)) {
        const int Row = FEditing->AddCategory(Name);
        // A negative result means that no category was added, and the list stays as it is.
        // Otherwise the result is used directly as a list row, so rows and category indexes must
        // run in step.
        if (Row >= 0) {
            LCategories->Items()->Add(Name);
            LCategories->SetItemIndex(Row);
            LCategoriesClick(nullptr);
        }
    }
    FocusIfShown(LCategories);
}

void TBarCustomizingForm::CategoriesInsertClick(TObject*) {
    const int Row = LCategories->ItemIndex();
    String Name;
    if (FEditing && Row >= 0 && EditBarOrCategoryName(Name, true, 1, nullptr, FManager) &&
        FEditing->InsertCategory(Row, Name) >= 0) {
        // The new category takes the selected row and pushes the old one down: with A and B and
        // row 1 selected, the list becomes A, new, B.
        LCategories->Items()->Insert(Row, Name);
        LCategories->SetItemIndex(Row);
        LCategoriesClick(nullptr);
    }
    FocusIfShown(LCategories);
}

void TBarCustomizingForm::CategoriesRenameClick(TObject*) {
    const int Row = LCategories->ItemIndex();
    if (FEditing && Row >= 0) {
        String Name = LCategories->Items()->Strings(Row);
        if (EditBarOrCategoryName(Name, true, 2, nullptr, FManager) && FEditing->RenameCategory(Row, Name)) {
            LCategories->Items()->SetStrings(Row, Name);
            // Replacing the text of a row may drop its selection, so the row is selected again.
            LCategories->SetItemIndex(Row);
        }
    }
    FocusIfShown(LCategories);
}

void TBarCustomizingForm::CategoriesVisibleClick(TObject*) {
    const int Row = LCategories->ItemIndex();
    if (Row >= 0) FManager->SetCategoryVisible(Row, CategoriesVisible->Down());
    FocusIfShown(LCategories);
}

void TBarCustomizingForm::CategoriesItemsVisibleChange(TObject*) {
    if (FUpdatingOptions) return;
    const int Row = LCategories->ItemIndex();
    const int Value = CategoriesItemsVisible->ItemIndex();
    // The range is tested before the cast to the enumeration. An index of -1, which the box has
    // while no category is selected, is thus not stored.
    if (Row >= 0 && Value >= ivNever && Value <= ivAlways) FManager->SetCategoryItemsVisible(Row, TBarItemVisible(Value));
    FocusIfShown(LCategories);
}

void TBarCustomizingForm::CategoriesDeleteClick(TObject*) {
    const int Row = LCategories->ItemIndex();
    if (FEditing && FEditing->CanDeleteCategory(Row)) {
        // Moves the designer's selection to the manager before the deletion, so that it does not
        // rest on an object about to go away.
        SelectManagerInDesigner();
        const int Next = FEditing->DeleteCategory(Row);
        // A negative result means nothing was deleted. Otherwise it is the row to select after the
        // removal.
        if (Next >= 0) {
            LCategories->Items()->Delete(Row);
            LCategories->SetItemIndex(Next);
            LCategoriesClick(nullptr);
        }
    }
    FocusIfShown(LCategories);
}

void TBarCustomizingForm::LCategoriesKeyDown(TObject*, Word& Key, TShiftState Shift) {
    if (!FManager->Designing() || HasModifiers(Shift)) return;
    if (Key == VK_INSERT) {
        // Setting Key to 0 marks the key as handled, so the list box does not process it as well.
        Key = 0;
        CategoriesInsertClick(nullptr);
    } else if (Key == VK_DELETE) {
        Key = 0;
        CategoriesDeleteClick(nullptr);
    }
}

void TBarCustomizingForm::LCategoriesDragOver(TObject*, TObject* Source, int X, int Y, TDragState, bool& Accept) {
    Accept = Source == LCategories && FManager->Designing();
    if (!Accept) return;
    // With true as second argument, a point below the last row gives -1, and the next test then
    // leaves the order alone.
    const int Row = LCategories->ItemAtPos(TPoint(X, Y), true);
    const int From = CategoryDragSource;
    if (Row < 0 || From < 0 || Row == From || From >= LCategories->Items()->Count()) return;
    // Categories are moved during the drag, not on the drop. The manager's list and the list box
    // get the same move, which keeps row and category index equal.
    FManager->Categories()->Move(From, Row);
    LCategories->Items()->Move(From, Row);
    LCategories->SetItemIndex(Row);
    // The dragged category now sits at Row. Dragging row 0 over row 2 moves it there and makes 2
    // the new source; with the source still 0, the next move would take a different category.
    CategoryDragSource = Row;
    FManager->DesignerModified();
}

void TBarCustomizingForm::LCategoriesEndDrag(TObject*, TObject*, int, int) {
    LCategories->SetDragMode(dmManual);
    // The -1 means that no drag is running; LCategoriesDragOver then moves nothing.
    CategoryDragSource = -1;
}

// ===== Commands =====

void TBarCustomizingForm::CommandsPopupMenuPopup(TObject*) {
    const int Row = CommandsList->ItemIndex();
    const int Count = CommandsList->Items()->Count();
    const bool CanDelete = Row >= 0 && Count > 0;
    CommandsDelete->SetEnabled(CanDelete);
    CommandsClear->SetEnabled(Count > 0);
    CommandsMoveUp->SetEnabled(Row > 0);
    // With three commands, row 0 can only go down, row 2 can only go up and row 1 can go both
    // ways. With no selection (-1) both entries are disabled.
    CommandsMoveDown->SetEnabled(Row >= 0 && Row < Count - 1);
    TBarItem* Item = CommandsList->SelectedItem();
    CommandsSubMenuEditor->SetEnabled(CanDelete && (dynamic_cast<TBarSubItem*>(Item) || dynamic_cast<TBarContainerItem*>(Item)));
}

void TBarCustomizingForm::CommandsAddClick(TObject*) {
    // A list row is not used as a category directly: CategoryOfRow translates it, and the result
    // can be negative, as the test in CommandsClearClick shows.
    const int Category = CategoryOfRow(LCategories->ItemIndex());
    if (TBarItem* New = ShowAddItemEditor(FManager, Category)) {
        SelectItem(New, true);
        FillAllCommands();
    }
    FocusIfShown(CommandsList);
}

void TBarCustomizingForm::CommandsDeleteClick(TObject*) {
    const int Row = CommandsList->ItemIndex();
    if (!FEditing || Row < 0) return;
    std::vector<TBarItem*> Items;
    // The rules object gets the commands in the order shown, so that Row means the same position
    // for both sides.
    for (int I = 0; I < CommandsList->Items()->Count(); ++I) Items.push_back(CommandsList->ItemOf(I));
    auto Show = [&](int Next) {
        TBarScopedValue<bool> Guard(SelectingInternally, true);
        LCategoriesClick(nullptr);
        // Keeps the selection inside the shortened list: after the last of five rows is deleted,
        // Next 4 becomes 3. In an empty list the result is -1, no selection.
        CommandsList->SetItemIndex(std::min(Next, CommandsList->Items()->Count() - 1));
        LCommandsClick(nullptr);
        FillAllCommands();
        FocusIfShown(CommandsList);
    };
    int Next = Row;
    try {
        Next = FEditing->DeleteCommand(Items, Row);
    } catch (...) {
        // The deletion may have changed things before it failed, so the lists are rebuilt from the
        // present state before the exception goes on.
        Show(Row);
        throw;
    }
    // A negative result means there is no next row to go to, and the old position is kept.
    Show(Next < 0 ? Row : Next);
}

void TBarCustomizingForm::CommandsClearClick(TObject*) {
    const int Category = CategoryOfRow(LCategories->ItemIndex());
    if (!FEditing || Category < 0 || CommandsList->Items()->Count() == 0) return;
    if (FEditing->ClearCategory(Category)) {
        TBarScopedValue<bool> Guard(SelectingInternally, true);
        LCategoriesClick(nullptr);
        FillAllCommands();
    }
    FocusIfShown(CommandsList);
}

void TBarCustomizingForm::MoveCommand(int Delta) {
    const int Row = CommandsList->ItemIndex();
    if (!FEditing || Row < 0) return;
    std::vector<TBarItem*> Items;
    for (int I = 0; I < CommandsList->Items()->Count(); ++I) Items.push_back(CommandsList->ItemOf(I));
    const int To = FEditing->MoveCommand(Items, Row, Delta);
    // The same row coming back means that nothing moved, so the lists need no change.
    if (To == Row) return;
    TBarScopedValue<bool> Guard(SelectingInternally, true);
    CommandsList->Items()->Move(Row, To);
    CommandsList->SetItemIndex(To);
    FillAllCommands();
}

void TBarCustomizingForm::CommandsMoveUpClick(TObject*) { MoveCommand(-1); }
void TBarCustomizingForm::CommandsMoveDownClick(TObject*) { MoveCommand(+1); }

void TBarCustomizingForm::CommandsSubMenuEditorClick(TObject*) {
    TBarItem* Item = CommandsList->SelectedItem();
    // The links are reached through TCustomBarSubItem, but the editor opens just for the two item
    // classes that also enable the menu entry.
    if (auto* S = dynamic_cast<TCustomBarSubItem*>(Item);
        S && (dynamic_cast<TBarSubItem*>(Item) || dynamic_cast<TBarContainerItem*>(Item)))
        OpenSubMenuEditor(S->ItemLinks());
}

// While a deletion of commands is running, the category's list is not rebuilt and the selection is
// not touched, since CommandsDeleteClick does that once at the end. The All commands list is
// refilled even then, because its rows point to items and would otherwise keep the removed one.
void TBarCustomizingForm::ItemRemoved() {
    if (!FManager) return;
    if (!DeletingCommands()) {
        TBarScopedValue<bool> Guard(SelectingInternally, true);
        const int Row = CommandsList->ItemIndex();
        LCategoriesClick(nullptr);
        if (Row >= 0) CommandsList->SetItemIndex(std::min(Row, CommandsList->Items()->Count() - 1));
        LCommandsClick(nullptr);
    }
    FillAllCommands();
    if (FManager->Designing()) RefillGroupItems();  // the item has left its groups
    if (!DeletingCommands() && PageControl->ActivePage() == TabSheet4) RefreshDesignPage();
}

// ===== All commands =====

void TBarCustomizingForm::FillAllCommands() {
    if (!FManager || !FManager->Designing() || !FEditing) return;
    TStrings* L = LAllCommands->Items();
    // Clearing the list loses both positions, so they are saved first. They are restored by
    // number, not by item: after a change of the list, the same row may show another command.
    const int Top = LAllCommands->TopIndex(), Index = LAllCommands->ItemIndex();
    L->BeginUpdate();
    L->Clear();
    for (TBarItem* Item : FEditing->AllCommands(CBShowCommandsWithShortCut->Checked())) L->AddObject(Item->Name(), Item);
    L->EndUpdate();
    if (Index >= 0 && Index < L->Count()) LAllCommands->SetItemIndex(Index);
    if (Top < L->Count()) LAllCommands->SetTopIndex(Top);
    // The column widths depend on the new contents, and the drawing code relies on them.
    MeasureAllCommands();
}

void TBarCustomizingForm::MeasureAllCommands() {
    // Starting from 0 lets the columns become narrower when the longest entry has gone.
    NameColumnWidth = CaptionColumnWidth = ShortCutColumnWidth = 0;
    for (int I = 0; I < LAllCommands->Items()->Count(); ++I) {
        auto* Item = static_cast<TBarItem*>(LAllCommands->Items()->Objects(I));
        NameColumnWidth = std::max(NameColumnWidth, TextSize(LAllCommands->Font(), Item->Name()).cx);
        CaptionColumnWidth = std::max(CaptionColumnWidth, TextSize(LAllCommands->Font(), Item->Caption()).cx);
        ShortCutColumnWidth = std::max(ShortCutColumnWidth, TextSize(LAllCommands->Font(), ShortCutText(Item)).cx);
    }
    LAllCommands->Invalidate();
    // A list box does not work out the width of owner-drawn rows, so it is told how far it can
    // scroll sideways. The 30 covers the gaps between and around the columns.
    if (LAllCommands->HandleAllocated())
        SendMessage(LAllCommands->Handle(), LB_SETHORIZONTALEXTENT,
                    WPARAM(NameColumnWidth + CaptionColumnWidth + ShortCutColumnWidth + 30), 0);
}

void TBarCustomizingForm::LAllCommandsDrawItem(TWinControl*, Integer Index, TRect Rect, TOwnerDrawState) {
    TCanvas* C = LAllCommands->Canvas();
    auto* Item = static_cast<TBarItem*>(LAllCommands->Items()->Objects(Index));
    C->FillRect(Rect);
    // The background is already filled at this point, so a row without an item comes out blank.
    if (!Item) return;
    C->TextOut(Rect.Left + 5, Rect.Top, Item->Name());
    // With widths of 100, 80 and 40, the lines stand at 110 and 200, the caption starts at 115 and
    // the shortcut at 205. The shortcut ends at 245, inside the scroll width of 250.
    const int X1 = NameColumnWidth + 10, X2 = NameColumnWidth + CaptionColumnWidth + 20;
    C->Pen()->SetColor(C->Font()->Color());
    C->MoveTo(X1, Rect.Top);
    C->LineTo(X1, Rect.Bottom);
    C->TextOut(NameColumnWidth + 15, Rect.Top, Item->Caption());
    C->MoveTo(X2, Rect.Top);
    C->LineTo(X2, Rect.Bottom);
    C->TextOut(X2 + 5, Rect.Top, ShortCutText(Item));
    if (Index == LAllCommands->Items()->Count() - 1) {
        // Below the last row the column lines run on to the bottom.
        C->Pen()->SetColor(clWindowText);
        const int Bottom = LAllCommands->ClientHeight();
        for (int X : {X1, X2}) {
            C->MoveTo(X, Rect.Bottom);
            C->LineTo(X, Bottom);
        }
    }
}

void TBarCustomizingForm::LAllCommandsClick(TObject*) {
    if (!FManager || !FManager->Designing()) return;
    const int Row = LAllCommands->ItemIndex();
    if (Row >= 0) BarDesignHook().SelectComponent(static_cast<TBarItem*>(LAllCommands->Items()->Objects(Row)));
}

void TBarCustomizingForm::CBShowCommandsWithShortCutClick(TObject*) {
    FillAllCommands();
    // A changed filter can put another command on the restored row, so the page is matched with
    // the designer's selection again.
    RefreshDesignPage();
}

// ===== Groups =====

// A row's object is taken only while the manager (or the group) still holds it: a group or member freed
// since the list was filled is never touched through the row.
TBarGroup* TBarCustomizingForm::SelectedGroup() {
    const int Row = lbGroups->ItemIndex();
    if (!FManager || Row < 0 || Row >= lbGroups->Items()->Count()) return nullptr;
    TObject* O = lbGroups->Items()->Objects(Row);
    for (int I = 0; I < FManager->GroupCount(); ++I)
        if (static_cast<TObject*>(FManager->GetGroup(I)) == O) return FManager->GetGroup(I);
    return nullptr;
}

std::vector<TComponent*> TBarCustomizingForm::SelectedGroupItems() {
    std::vector<TComponent*> R;
    TBarGroup* G = SelectedGroup();
    // Without a group the loop ends at once and the result is empty. Otherwise the members come in
    // the order of the list rows.
    for (int I = 0; G && I < lbGroupItems->Items()->Count(); ++I) {
        if (!lbGroupItems->Selected(I)) continue;
        TObject* O = lbGroupItems->Items()->Objects(I);
        for (int K = 0; K < G->Count(); ++K)
            if (static_cast<TObject*>(G->Items(K)) == O) R.push_back(G->Items(K));
    }
    return R;
}

void TBarCustomizingForm::SelectGroup(TBarGroup* Group) {
    lbGroups->SetItemIndex(Group ? lbGroups->Items()->IndexOfObject(Group) : -1);
}

void TBarCustomizingForm::SelectGroupItems(const std::vector<TComponent*>& List) {
    // While this guard is set, GroupItemsSelectionChanged updates the buttons but reports nothing
    // to the designer.
    TBarScopedValue<bool> Guard(SelectingMembers, true);
    for (int I = 0; I < lbGroupItems->Items()->Count(); ++I) {
        TObject* O = lbGroupItems->Items()->Objects(I);
        lbGroupItems->SetSelected(I, std::any_of(List.begin(), List.end(), [O](TComponent* C) { return static_cast<TObject*>(C) == O; }));
    }
}

void TBarCustomizingForm::FillGroups() {
    if (!FManager) return;
    // Has to be read before the list is cleared, since SelectedGroup looks at the rows. A group
    // that no longer exists gives nullptr here, and nothing is selected afterwards.
    TBarGroup* Was = SelectedGroup();
    lbGroups->Items()->Clear();
    for (int I = 0; I < FManager->GroupCount(); ++I) lbGroups->Items()->AddObject(FManager->GetGroup(I)->Name(), FManager->GetGroup(I));
    SelectGroup(Was);
    UpdateGroupButtons();
}

void TBarCustomizingForm::FillGroupItems() {
    lbGroupItems->Items()->Clear();
    if (TBarGroup* G = SelectedGroup())
        for (int I = 0; I < G->Count(); ++I) lbGroupItems->Items()->AddObject(G->Items(I)->Name(), G->Items(I));
}

void TBarCustomizingForm::UpdateGroupButtons() {
    // While the member list is being rebuilt its selection is incomplete; RefillGroupItems calls
    // this again once the lock is released.
    if (GroupsUpdateLock > 0) return;
    TBarGroup* G = SelectedGroup();
    btnGroupDelete->SetEnabled(G != nullptr);
    btnGroupItemAdd->SetEnabled(G != nullptr);
    std::vector<int> Rows;
    for (int I = 0; I < lbGroupItems->Items()->Count(); ++I)
        if (lbGroupItems->Selected(I)) Rows.push_back(I);
    btnGroupItemDelete->SetEnabled(!Rows.empty());
    // The two move buttons serve both lists, and MembersFocused tells which one was used last. For
    // groups the position of the selected one decides.
    if (!MembersFocused) {
        btnMoveUp->SetEnabled(G && G->Index() > 0);
        btnMoveDown->SetEnabled(G && G->Index() < FManager->GroupCount() - 1);
        return;
    }
    const int N = lbGroupItems->Items()->Count(), K = int(Rows.size());
    // Checks whether the selected rows already form a block at the top or the bottom. With five
    // members, rows 0 and 1 give Head and disable moving up, and rows 3 and 4 give Tail and
    // disable moving down. Rows 1 and 3 allow both. With no rows selected both stay true, so both
    // buttons are disabled.
    bool Head = true, Tail = true;
    for (int I = 0; I < K; ++I) {
        Head = Head && Rows[std::size_t(I)] == I;
        Tail = Tail && Rows[std::size_t(I)] == N - K + I;
    }
    btnMoveUp->SetEnabled(!Head);
    btnMoveDown->SetEnabled(!Tail);
}

void TBarCustomizingForm::GroupSelectionChanged(bool Refill) {
    if (Refill) FillGroupItems();
    UpdateGroupButtons();
    if (!FManager || !FManager->Designing()) return;
    TBarGroup* G = SelectedGroup();
    BarDesignHook().SelectComponent(G ? static_cast<TPersistent*>(G) : FManager);
}

void TBarCustomizingForm::GroupItemsSelectionChanged() {
    UpdateGroupButtons();
    if (SelectingMembers || !FManager || !FManager->Designing()) return;
    const std::vector<TComponent*> Members = SelectedGroupItems();
    // A single selected member is shown in the designer. With several or none, the group stands in
    // for them.
    if (Members.size() == 1) BarDesignHook().SelectComponent(Members.front());
    else if (TBarGroup* G = SelectedGroup()) BarDesignHook().SelectComponent(G);
}

void TBarCustomizingForm::RefillGroupItems() {
    ++GroupsUpdateLock;
    // Remembers the members themselves rather than their rows, so the selection follows them when
    // the order changes and drops those that have left the group.
    const std::vector<TComponent*> Was = SelectedGroupItems();
    FillGroupItems();
    SelectGroupItems(Was);
    --GroupsUpdateLock;
    UpdateGroupButtons();
}

void TBarCustomizingForm::lbGroupsClick(TObject*) {
    // Set before the call, because UpdateGroupButtons reads it to choose the list that the move
    // buttons act on.
    MembersFocused = false;
    GroupSelectionChanged(true);
}

void TBarCustomizingForm::lbGroupsEnter(TObject*) {
    MembersFocused = false;
    UpdateGroupButtons();
}

void TBarCustomizingForm::lbGroupItemsEnter(TObject*) {
    MembersFocused = true;
    UpdateGroupButtons();
}

void TBarCustomizingForm::lbGroupItemsClick(TObject*) {
    MembersFocused = true;
    GroupItemsSelectionChanged();
}

void TBarCustomizingForm::lbGroupsKeyDown(TObject*, Word& Key, TShiftState Shift) {
    if (HasModifiers(Shift)) return;
    if (Key == VK_INSERT) {
        Key = 0;
        btnGroupAddClick(nullptr);
    } else if (Key == VK_DELETE) {
        Key = 0;
        btnGroupDeleteClick(nullptr);
    }
}

void TBarCustomizingForm::lbGroupItemsKeyDown(TObject*, Word& Key, TShiftState Shift) {
    if (HasModifiers(Shift)) return;
    if (Key == VK_INSERT) {
        Key = 0;
        btnGroupItemAddClick(nullptr);
    } else if (Key == VK_DELETE) {
        Key = 0;
        btnGroupItemDeleteClick(nullptr);
    }
}

void TBarCustomizingForm::lbGroupsMeasureItem(TWinControl* Control, Integer, Integer& Height) {
    // The sample has a tall capital and a descender, so it covers the font's usual height. The 2
    // extra pixels leave room for the text offset of 1 in DrawGroupRow.
    Height = TextSize(Control->Font(), QStringLiteral("Qq")).cy + 2;
}

namespace {
void DrawGroupRow(TListBox* L, Integer Index, const TRect& Rect, bool Bold) {
    TCanvas* C = L->Canvas();
    // The canvas font is shared by the rows, so the style is set for both cases; otherwise bold
    // would carry over to the next row. The opaque text output below also fills the row's
    // background.
    C->Font()->SetStyle(Bold ? TFontStyles{fsBold} : TFontStyles{});
    TRect R = Rect;
    ::ExtTextOut(C->Handle(), R.Left + 2, R.Top + 1, ETO_OPAQUE, &R, L->Items()->Strings(Index), nullptr);
}
}  // namespace

void TBarCustomizingForm::lbGroupsDrawItem(TWinControl*, Integer Index, TRect Rect, TOwnerDrawState) {
    DrawGroupRow(lbGroups, Index, Rect, true);
}

void TBarCustomizingForm::lbGroupItemsDrawItem(TWinControl*, Integer Index, TRect Rect, TOwnerDrawState) {
    bool Group = false;
    TObject* O = lbGroupItems->Items()->Objects(Index);
    // A member that is itself one of the manager's groups is drawn bold. Pointers are compared
    // without using the row's object, so a row left over from a freed member does no harm here.
    for (int I = 0; FManager && I < FManager->GroupCount() && !Group; ++I) Group = static_cast<TObject*>(FManager->GetGroup(I)) == O;
    DrawGroupRow(lbGroupItems, Index, Rect, Group);
}

void TBarCustomizingForm::btnGroupAddClick(TObject*) {
    MembersFocused = false;
    if (!FEditing) return;
    TBarGroup* G = FEditing->AddGroup();
    FillGroups();
    // FillGroups selects the previous group again, so the new one has to be selected after it. The
    // last call then fills the member list and tells the designer.
    SelectGroup(G);
    GroupSelectionChanged(true);
}

void TBarCustomizingForm::btnGroupDeleteClick(TObject*) {
    MembersFocused = false;
    if (!FEditing || !SelectedGroup()) return;
    // The result is the index of the group to select next. The list is refilled before that
    // selection, because its old row still points to the deleted group.
    const int Next = FEditing->DeleteGroup(SelectedGroup()->Index());
    FillGroups();
    SelectGroup(FManager->GetGroup(Next));
    GroupSelectionChanged(true);
}

void TBarCustomizingForm::btnGroupItemAddClick(TObject*) {
    MembersFocused = true;
    TBarGroup* G = SelectedGroup();
    if (!FEditing || !G) return;
    std::vector<TComponent*> Chosen;
    if (!ShowAddGroupItemsEditor(G, Chosen)) return;
    auto Show = [&] {
        // Rebuilds the list from the group's real contents and selects those chosen members that
        // are in it.
        FillGroupItems();
        SelectGroupItems(Chosen);
        GroupItemsSelectionChanged();
    };
    try {
        FEditing->AddMembers(G, Chosen);
    } catch (...) {
        Show();
        // Some members may have been added before the failure, so the form is marked as changed
        // before the exception is passed on.
        FManager->DesignerModified();
        throw;
    }
    Show();
}

void TBarCustomizingForm::btnGroupItemDeleteClick(TObject*) {
    MembersFocused = true;
    TBarGroup* G = SelectedGroup();
    if (!FEditing || !G) return;
    std::vector<int> Rows;
    for (int I = 0; I < lbGroupItems->Items()->Count(); ++I)
        if (lbGroupItems->Selected(I)) Rows.push_back(I);
    if (Rows.empty()) return;
    // Gets the selected rows and the current row, and returns the member to select afterwards, or
    // nullptr for none.
    TComponent* Next = FEditing->DeleteMembers(G, Rows, lbGroupItems->ItemIndex());
    FillGroupItems();
    SelectGroupItems(Next ? std::vector<TComponent*>{Next} : std::vector<TComponent*>{});
    // Selecting a member and making its row the current one are separate steps in a list with
    // multiple selection; the next deletion reads the current row.
    if (Next) lbGroupItems->SetItemIndex(lbGroupItems->Items()->IndexOfObject(Next));
    GroupItemsSelectionChanged();
}

void TBarCustomizingForm::btnMoveUpClick(TObject* Sender) {
    // Handles both directions: btnMoveDown as sender means down, and any other sender means up.
    // btnMoveDownClick relies on this by passing that button on.
    const int Delta = Sender == btnMoveDown ? +1 : -1;
    TBarGroup* G = SelectedGroup();
    if (!FEditing || !G) return;
    if (MembersFocused) {
        std::vector<int> Rows;
        for (int I = 0; I < lbGroupItems->Items()->Count(); ++I)
            if (lbGroupItems->Selected(I)) Rows.push_back(I);
        if (Rows.empty()) return;
        FEditing->MoveMembers(G, Rows, Delta);
        // The selection is kept by member, so the moved ones stay selected on their new rows and
        // can be moved again.
        RefillGroupItems();
    } else {
        FEditing->MoveGroup(G->Index(), Delta);
        // Refilling selects the same group at its new row and updates the buttons, which disables
        // a direction once the end is reached.
        FillGroups();
    }
}

void TBarCustomizingForm::btnMoveDownClick(TObject*) { btnMoveUpClick(btnMoveDown); }
