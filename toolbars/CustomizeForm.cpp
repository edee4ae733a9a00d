/*
 * Runs the dialog in which a user customizes the toolbars, commands and options of one
 * TBarManager, plus the small dialog that asks for a toolbar or category name.
 * SetCustomizeDialogShown opens and closes it: one dialog exists at a time, held in GDialog, and
 * the forms that own bar managers are disabled meanwhile. List rows carry the TBar or TBarItem
 * pointer as their object, so clicks, keys and drags in the lists act directly on the manager's
 * components, and option changes go to the manager at once. Closing can start from the manager's
 * side or from the form itself; GDestroying stops one from starting the other again. In design
 * mode the form also offers editing commands and reports its selection through BarDesignHook.
 */
#include "CustomizeForm.h"

#include "BarDesignEditing.h"
#include "BarEditors.h"
#include "BarHelpers.h"
#include "BarItems.h"
#include "BarLinks.h"
#include "BarManager.h"
#include "BarPopupMenu.h"
#include "BarCustomizingPopups.h"
#include "BarRegistry.h"
#include "BarSeams.h"
#include "BarWindows.h"
#include "Bars.h"

#include "platform/core/StringTable.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/ImgList.h"
#include "platform/windows/WinApi.h"

#include <algorithm>

// The two list classes publish no members, because the form creates them in code in
// AfterConstruction, in the place of placeholder controls.
BEGIN_CLASS(TCheckListBox, TListBox)
END_CLASS
BEGIN_CLASS(TCommandsListBox, TListBox)
END_CLASS

BEGIN_CLASS(TBarCustomizingForm, TForm)
    PUBLISHED_FIELD("Panel1", &TBarCustomizingForm::Panel1)
    PUBLISHED_FIELD("Panel2", &TBarCustomizingForm::Panel2)
    PUBLISHED_FIELD("Panel3", &TBarCustomizingForm::Panel3)
    PUBLISHED_FIELD("Panel4", &TBarCustomizingForm::Panel4)
    PUBLISHED_FIELD("Panel5", &TBarCustomizingForm::Panel5)
    PUBLISHED_FIELD("Panel6", &TBarCustomizingForm::Panel6)
    PUBLISHED_FIELD("BClose", &TBarCustomizingForm::BClose)
    PUBLISHED_FIELD("BHelp", &TBarCustomizingForm::BHelp)
    PUBLISHED_FIELD("PageControl", &TBarCustomizingForm::PageControl)
    PUBLISHED_FIELD("TabSheet1", &TBarCustomizingForm::TabSheet1)
    PUBLISHED_FIELD("TabSheet2", &TBarCustomizingForm::TabSheet2)
    PUBLISHED_FIELD("TabSheet3", &TBarCustomizingForm::TabSheet3)
    PUBLISHED_FIELD("TabSheet4", &TBarCustomizingForm::TabSheet4)
    PUBLISHED_FIELD("TabSheet5", &TBarCustomizingForm::TabSheet5)
    PUBLISHED_FIELD("LabelToobars", &TBarCustomizingForm::LabelToobars)
    PUBLISHED_FIELD("BarsListBoxPlace", &TBarCustomizingForm::BarsListBoxPlace)
    PUBLISHED_FIELD("BBarNew", &TBarCustomizingForm::BBarNew)
    PUBLISHED_FIELD("BBarRename", &TBarCustomizingForm::BBarRename)
    PUBLISHED_FIELD("BBarDelete", &TBarCustomizingForm::BBarDelete)
    PUBLISHED_FIELD("BBarReset", &TBarCustomizingForm::BBarReset)
    PUBLISHED_FIELD("LabelCategories", &TBarCustomizingForm::LabelCategories)
    PUBLISHED_FIELD("LabelCommands", &TBarCustomizingForm::LabelCommands)
    PUBLISHED_FIELD("CategoriesPopupButtonPlace", &TBarCustomizingForm::CategoriesPopupButtonPlace)
    PUBLISHED_FIELD("CommandsPopupButtonPlace", &TBarCustomizingForm::CommandsPopupButtonPlace)
    PUBLISHED_FIELD("LabelDescription", &TBarCustomizingForm::LabelDescription)
    PUBLISHED_FIELD("Bevel1", &TBarCustomizingForm::Bevel1)
    PUBLISHED_FIELD("Bevel2", &TBarCustomizingForm::Bevel2)
    PUBLISHED_FIELD("Bevel3", &TBarCustomizingForm::Bevel3)
    PUBLISHED_FIELD("DescriptionLabel", &TBarCustomizingForm::DescriptionLabel)
    PUBLISHED_FIELD("LCategories", &TBarCustomizingForm::LCategories)
    PUBLISHED_FIELD("LCommandsPlace", &TBarCustomizingForm::LCommandsPlace)
    PUBLISHED_FIELD("StandardOptionsPanel", &TBarCustomizingForm::StandardOptionsPanel)
    PUBLISHED_FIELD("LabelMenuAnimations", &TBarCustomizingForm::LabelMenuAnimations)
    PUBLISHED_FIELD("CBLargeIcons", &TBarCustomizingForm::CBLargeIcons)
    PUBLISHED_FIELD("CBHint1", &TBarCustomizingForm::CBHint1)
    PUBLISHED_FIELD("CBHint2", &TBarCustomizingForm::CBHint2)
    PUBLISHED_FIELD("ComboBoxMenuAnimations", &TBarCustomizingForm::ComboBoxMenuAnimations)
    PUBLISHED_FIELD("EnhancedOptionsPanel", &TBarCustomizingForm::EnhancedOptionsPanel)
    PUBLISHED_FIELD("Label1", &TBarCustomizingForm::Label1)
    PUBLISHED_FIELD("Label2", &TBarCustomizingForm::Label2)
    PUBLISHED_FIELD("Label3", &TBarCustomizingForm::Label3)
    PUBLISHED_FIELD("CBMenusShowRecentItemsFirst", &TBarCustomizingForm::CBMenusShowRecentItemsFirst)
    PUBLISHED_FIELD("CBShowFullMenusAfterDelay", &TBarCustomizingForm::CBShowFullMenusAfterDelay)
    PUBLISHED_FIELD("BResetUsageData", &TBarCustomizingForm::BResetUsageData)
    PUBLISHED_FIELD("CBLargeIconsEx", &TBarCustomizingForm::CBLargeIconsEx)
    PUBLISHED_FIELD("CBHint1Ex", &TBarCustomizingForm::CBHint1Ex)
    PUBLISHED_FIELD("CBHint2Ex", &TBarCustomizingForm::CBHint2Ex)
    PUBLISHED_FIELD("ComboBoxMenuAnimationsEx", &TBarCustomizingForm::ComboBoxMenuAnimationsEx)
    PUBLISHED_METHOD("BBarNewClick", &TBarCustomizingForm::BBarNewClick)
    PUBLISHED_METHOD("BBarRenameClick", &TBarCustomizingForm::BBarRenameClick)
    PUBLISHED_METHOD("BBarDeleteClick", &TBarCustomizingForm::BBarDeleteClick)
    PUBLISHED_METHOD("BBarResetClick", &TBarCustomizingForm::BBarResetClick)
    PUBLISHED_METHOD("BCloseClick", &TBarCustomizingForm::BCloseClick)
    PUBLISHED_METHOD("BHelpClick", &TBarCustomizingForm::BHelpClick)
    PUBLISHED_METHOD("PageControlChange", &TBarCustomizingForm::PageControlChange)
    PUBLISHED_METHOD("LCategoriesClick", &TBarCustomizingForm::LCategoriesClick)
    PUBLISHED_METHOD("LCategoriesMouseDown", &TBarCustomizingForm::LCategoriesMouseDown)
    PUBLISHED_METHOD("LCommandsClick", &TBarCustomizingForm::LCommandsClick)
    PUBLISHED_METHOD("CBLargeIconsClick", &TBarCustomizingForm::CBLargeIconsClick)
    PUBLISHED_METHOD("CBHint1Click", &TBarCustomizingForm::CBHint1Click)
    PUBLISHED_METHOD("CBHint1ExClick", &TBarCustomizingForm::CBHint1ExClick)
    PUBLISHED_METHOD("CBHint2Click", &TBarCustomizingForm::CBHint2Click)
    PUBLISHED_METHOD("CBMenusShowRecentItemsFirstClick", &TBarCustomizingForm::CBMenusShowRecentItemsFirstClick)
    PUBLISHED_METHOD("CBShowFullMenusAfterDelayClick", &TBarCustomizingForm::CBShowFullMenusAfterDelayClick)
    PUBLISHED_METHOD("BResetUsageDataClick", &TBarCustomizingForm::BResetUsageDataClick)
    PUBLISHED_METHOD("ComboBoxMenuAnimationsClick", &TBarCustomizingForm::ComboBoxMenuAnimationsClick)
    PUBLISHED_METHOD("FormClose", &TBarCustomizingForm::FormClose)
    PUBLISHED_FIELD("BarManager1", &TBarCustomizingForm::BarManager1)
    PUBLISHED_FIELD("CategoriesPopupMenu", &TBarCustomizingForm::CategoriesPopupMenu)
    PUBLISHED_FIELD("CommandsPopupMenu", &TBarCustomizingForm::CommandsPopupMenu)
    PUBLISHED_FIELD("CategoriesAdd", &TBarCustomizingForm::CategoriesAdd)
    PUBLISHED_FIELD("CategoriesInsert", &TBarCustomizingForm::CategoriesInsert)
    PUBLISHED_FIELD("CategoriesRename", &TBarCustomizingForm::CategoriesRename)
    PUBLISHED_FIELD("CategoriesVisible", &TBarCustomizingForm::CategoriesVisible)
    PUBLISHED_FIELD("CategoriesItemsVisible", &TBarCustomizingForm::CategoriesItemsVisible)
    PUBLISHED_FIELD("CategoriesDelete", &TBarCustomizingForm::CategoriesDelete)
    PUBLISHED_FIELD("CommandsAdd", &TBarCustomizingForm::CommandsAdd)
    PUBLISHED_FIELD("CommandsDelete", &TBarCustomizingForm::CommandsDelete)
    PUBLISHED_FIELD("CommandsClear", &TBarCustomizingForm::CommandsClear)
    PUBLISHED_FIELD("CommandsMoveUp", &TBarCustomizingForm::CommandsMoveUp)
    PUBLISHED_FIELD("CommandsMoveDown", &TBarCustomizingForm::CommandsMoveDown)
    PUBLISHED_FIELD("CommandsSubMenuEditor", &TBarCustomizingForm::CommandsSubMenuEditor)
    PUBLISHED_FIELD("LAllCommands", &TBarCustomizingForm::LAllCommands)
    PUBLISHED_FIELD("CBShowCommandsWithShortCut", &TBarCustomizingForm::CBShowCommandsWithShortCut)
    PUBLISHED_FIELD("GroupBox1", &TBarCustomizingForm::GroupBox1)
    PUBLISHED_FIELD("GroupBox2", &TBarCustomizingForm::GroupBox2)
    PUBLISHED_FIELD("lbGroups", &TBarCustomizingForm::lbGroups)
    PUBLISHED_FIELD("lbGroupItems", &TBarCustomizingForm::lbGroupItems)
    PUBLISHED_FIELD("btnGroupAdd", &TBarCustomizingForm::btnGroupAdd)
    PUBLISHED_FIELD("btnGroupDelete", &TBarCustomizingForm::btnGroupDelete)
    PUBLISHED_FIELD("btnGroupItemAdd", &TBarCustomizingForm::btnGroupItemAdd)
    PUBLISHED_FIELD("btnGroupItemDelete", &TBarCustomizingForm::btnGroupItemDelete)
    PUBLISHED_FIELD("btnMoveUp", &TBarCustomizingForm::btnMoveUp)
    PUBLISHED_FIELD("btnMoveDown", &TBarCustomizingForm::btnMoveDown)
    PUBLISHED_METHOD("CategoriesAddClick", &TBarCustomizingForm::CategoriesAddClick)
    PUBLISHED_METHOD("CategoriesInsertClick", &TBarCustomizingForm::CategoriesInsertClick)
    PUBLISHED_METHOD("CategoriesRenameClick", &TBarCustomizingForm::CategoriesRenameClick)
    PUBLISHED_METHOD("CategoriesVisibleClick", &TBarCustomizingForm::CategoriesVisibleClick)
    PUBLISHED_METHOD("CategoriesItemsVisibleChange", &TBarCustomizingForm::CategoriesItemsVisibleChange)
    PUBLISHED_METHOD("CategoriesDeleteClick", &TBarCustomizingForm::CategoriesDeleteClick)
    PUBLISHED_METHOD("CategoriesPopupMenuPopup", &TBarCustomizingForm::CategoriesPopupMenuPopup)
    PUBLISHED_METHOD("CommandsAddClick", &TBarCustomizingForm::CommandsAddClick)
    PUBLISHED_METHOD("CommandsDeleteClick", &TBarCustomizingForm::CommandsDeleteClick)
    PUBLISHED_METHOD("CommandsClearClick", &TBarCustomizingForm::CommandsClearClick)
    PUBLISHED_METHOD("CommandsMoveUpClick", &TBarCustomizingForm::CommandsMoveUpClick)
    PUBLISHED_METHOD("CommandsMoveDownClick", &TBarCustomizingForm::CommandsMoveDownClick)
    PUBLISHED_METHOD("CommandsSubMenuEditorClick", &TBarCustomizingForm::CommandsSubMenuEditorClick)
    PUBLISHED_METHOD("CommandsPopupMenuPopup", &TBarCustomizingForm::CommandsPopupMenuPopup)
    PUBLISHED_METHOD("LCategoriesKeyDown", &TBarCustomizingForm::LCategoriesKeyDown)
    PUBLISHED_METHOD("LCategoriesDragOver", &TBarCustomizingForm::LCategoriesDragOver)
    PUBLISHED_METHOD("LCategoriesEndDrag", &TBarCustomizingForm::LCategoriesEndDrag)
    PUBLISHED_METHOD("LAllCommandsClick", &TBarCustomizingForm::LAllCommandsClick)
    PUBLISHED_METHOD("LAllCommandsDrawItem", &TBarCustomizingForm::LAllCommandsDrawItem)
    PUBLISHED_METHOD("CBShowCommandsWithShortCutClick", &TBarCustomizingForm::CBShowCommandsWithShortCutClick)
    PUBLISHED_METHOD("lbGroupsClick", &TBarCustomizingForm::lbGroupsClick)
    PUBLISHED_METHOD("lbGroupsDrawItem", &TBarCustomizingForm::lbGroupsDrawItem)
    PUBLISHED_METHOD("lbGroupsEnter", &TBarCustomizingForm::lbGroupsEnter)
    PUBLISHED_METHOD("lbGroupsKeyDown", &TBarCustomizingForm::lbGroupsKeyDown)
    PUBLISHED_METHOD("lbGroupsMeasureItem", &TBarCustomizingForm::lbGroupsMeasureItem)
    PUBLISHED_METHOD("btnGroupAddClick", &TBarCustomizingForm::btnGroupAddClick)
    PUBLISHED_METHOD("btnGroupDeleteClick", &TBarCustomizingForm::btnGroupDeleteClick)
    PUBLISHED_METHOD("lbGroupItemsClick", &TBarCustomizingForm::lbGroupItemsClick)
    PUBLISHED_METHOD("lbGroupItemsDrawItem", &TBarCustomizingForm::lbGroupItemsDrawItem)
    PUBLISHED_METHOD("lbGroupItemsEnter", &TBarCustomizingForm::lbGroupItemsEnter)
    PUBLISHED_METHOD("lbGroupItemsKeyDown", &TBarCustomizingForm::lbGroupItemsKeyDown)
    PUBLISHED_METHOD("btnGroupItemAddClick", &TBarCustomizingForm::btnGroupItemAddClick)
    PUBLISHED_METHOD("btnGroupItemDeleteClick", &TBarCustomizingForm::btnGroupItemDeleteClick)
    PUBLISHED_METHOD("btnMoveUpClick", &TBarCustomizingForm::btnMoveUpClick)
    PUBLISHED_METHOD("btnMoveDownClick", &TBarCustomizingForm::btnMoveDownClick)
END_CLASS

BEGIN_CLASS(TBarNameEd, TForm)
    PUBLISHED_FIELD("LName", &TBarNameEd::LName)
    PUBLISHED_FIELD("EName", &TBarNameEd::EName)
    PUBLISHED_FIELD("BOK", &TBarNameEd::BOK)
    PUBLISHED_FIELD("BCancel", &TBarNameEd::BCancel)
    PUBLISHED_METHOD("ENameChange", &TBarNameEd::ENameChange)
    PUBLISHED_METHOD("FormCloseQuery", &TBarNameEd::FormCloseQuery)
END_CLASS

namespace {
// The one open dialog, or null. SetCustomizeDialogShown sets it and clears it before freeing the
// form; the destructor clears it when the form goes away by itself.
TBarCustomizingForm* GDialog = nullptr;
// True while the dialog is being torn down. Both the destructor and SetCustomizeDialogShown set
// it, so whichever starts first keeps the other from beginning a second teardown.
bool GDestroying = false;
// Windows that SetManagerFormsLocked has disabled itself. Handles are kept rather than form
// pointers, so a form destroyed in the meantime can be detected with IsWindow.
std::vector<HWND> GLockedForms;

// Caption for message boxes, empty when there is no Application object.
String Title() { return Application ? Application->Title : String(); }

// Text extents in a font, measured off-screen (a form's canvas draws only while it paints).
TSize MeasureText(TFont* Font, const String& Text) {
    // One pixel is enough: the extent depends on the font and the text, not on the size of the
    // surface.
    TBitmap B;
    B.SetSize(1, 1);
    B.Canvas()->Font()->Assign(Font);
    return B.Canvas()->TextExtent(Text);
}
}  // namespace

TBarCustomizingForm* BarCustomizingForm() { return GDialog; }

// ===== Toolbar list =====

TCheckListBox::TCheckListBox(TComponent* Owner) : TListBox(Owner) { SetStyle(lbOwnerDrawFixed); }

// The cast relies on FillBars and BBarNewClick storing a TBar as the object of each row. An index
// of -1 or past the end gives null, so callers can pass ItemIndex() without checking it first.
TBar* TCheckListBox::BarOf(int Index) const {
    return Index >= 0 && Index < Items()->Count() ? static_cast<TBar*>(Items()->Objects(Index)) : nullptr;
}

// Shared by the space key, a click in the check area and a double click on the text. A bar that
// cannot be closed answers with a beep and keeps its state.
void TCheckListBox::ToggleBar(int Index) {
    TBar* B = BarOf(Index);
    if (!B) return;
    if (!B->CanClose()) {
        MessageBeep(0);
        return;
    }
    B->SetVisible(!B->Visible());
    if (HandleAllocated()) {
        // Only the check area changes with visibility, so the invalid rectangle is cut down to it
        // and the caption does not flicker. UpdateWindow paints it at once instead of waiting for
        // the next paint message.
        TRect R = ItemRect(Index);
        R.Right = R.Left + CheckWidth();
        InvalidateRect(Handle(), &R, false);
        UpdateWindow(Handle());
    }
}

// Paints the row in two parts: the check area keeps the window color and only the text part takes
// the highlight, so the box looks the same in a selected row.
void TCheckListBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* C = Canvas();
    const bool Sel = State.Contains(odSelected);
    C->Brush()->SetColor(Sel ? clHighlight : clWindow);
    TRect Text = Rect;
    Text.Left += CheckWidth();
    C->FillRect(Text);
    C->Brush()->SetColor(clWindow);
    C->FillRect(TRect(Rect.Left, Rect.Top, Text.Left, Rect.Bottom));
    C->Font()->SetColor(Sel ? clHighlightText : clWindowText);
    // A clear brush lets the text sit on the fill made above. The solid style is put back
    // afterwards for later fills with the same canvas.
    C->Brush()->SetStyle(bsClear);
    C->TextOut(Text.Left + 2, Rect.Top + 1, Items()->Strings(Index));
    C->Brush()->SetStyle(bsSolid);
    if (TBar* B = BarOf(Index)) {
        // The box is a square two pixels smaller than the row. In a row 15 pixels high Size is 13
        // and the vertical offset (15 - 13) / 2 = 1, so it runs from Top + 1 to Top + 14.
        const int Size = Rect.Height() - 2;
        TRect Box(Rect.Left + 1, Rect.Top + (Rect.Height() - Size) / 2, Rect.Left + 1 + Size,
                  Rect.Top + (Rect.Height() - Size) / 2 + Size);
        UINT Flags = DFCS_BUTTONCHECK;
        if (B->Visible()) Flags |= DFCS_CHECKED;
        // The greyed box marks the same bars that ToggleBar refuses with a beep.
        if (!B->CanClose()) Flags |= DFCS_INACTIVE;
        DrawFrameControl(C->Handle(), &Box, DFC_BUTTON, Flags);
    }
    if (State.Contains(odFocused)) C->DrawFocusRect(Text);
}

void TCheckListBox::KeyPress(QChar& Key) {
    // Without a selected row ItemIndex() is -1, BarOf returns null and the key toggles nothing.
    if (Key == QLatin1Char(' ')) ToggleBar(ItemIndex());
    TListBox::KeyPress(Key);
}

void TCheckListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TListBox::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    // Works from the row under the mouse, not from the selection, so a click below the last row
    // toggles nothing. The distance is measured from the row's left edge, the same origin DrawItem
    // uses for the check area.
    const int Index = ItemAtPos(TPoint(X, Y), true);
    if (Index >= 0 && X - ItemRect(Index).Left < CheckWidth()) ToggleBar(Index);
}

void TCheckListBox::DblClick() {
    TListBox::DblClick();
    // The double-click event brings no position, so it is taken from the cursor and converted to
    // list coordinates.
    const TPoint P = ScreenToClient(Mouse ? Mouse->CursorPos() : TPoint());
    const int Index = ItemAtPos(P, true);
    // A double click inside the check area already toggled with its press.
    if (Index >= 0 && P.X - ItemRect(Index).Left >= CheckWidth()) ToggleBar(Index);
}

// ===== Command list =====

TCommandsListBox::TCommandsListBox(TComponent* Owner) : TListBox(Owner) {
    SetStyle(lbOwnerDrawFixed);
    // Some offsets in DrawItem are fixed numbers, such as the arrow that starts 7 pixels below the
    // row top and ends at 13. They do not follow a change of this height.
    SetItemHeight(22);
}

// As in the toolbar list, the row object is cast back without a type check: LCategoriesClick adds
// rows with a TBarItem as their object. A missing selection gives null.
TBarItem* TCommandsListBox::ItemOf(int Index) const {
    return Index >= 0 && Index < Items()->Count() ? static_cast<TBarItem*>(Items()->Objects(Index)) : nullptr;
}

TBarItem* TCommandsListBox::SelectedItem() { return ItemOf(ItemIndex()); }

// Draws a command much as it would look on a bar, in one of two layouts. Ordinary items get a
// glyph cell, a caption and perhaps an arrow; edit items get a caption followed by an imitation of
// the edit box. Each layout has a flat and a classic variant, chosen by the manager's style.
void TCommandsListBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
    TBarItem* Item = ItemOf(Index);
    if (!Item || !Manager) return;
    TCanvas* C = Canvas();
    HDC Dc = C->Handle();
    const bool Flat = Manager->IsFlat();
    const bool Sel = State.Contains(odSelected);
    // Row background for a selected or unselected row. The unselected colors match those
    // ApplyStyle gives to the whole list, so rows blend with the empty space below them.
    auto Back = [&](bool S) -> TColor {
        if (Flat) return S ? TColor(Manager->FlatSelectionColor()) : clWindow;
        return S ? clHighlight : clBtnFace;
    };
    // Only the classic style turns the text to the highlight color; the flat selection color is
    // drawn with normal text.
    const TColor TextColor = !Flat && Sel ? clHighlightText : clBtnText;
    const bool IsEdit = dynamic_cast<TBarEdit*>(Item) != nullptr;
    TCustomImageList* Images = Manager->Images();
    // The item's own glyph takes precedence over the image list. The test also protects the size
    // computation below: Images is read there only when the own glyph is empty, and then HasGlyph
    // guarantees that Images is set and the index is in range.
    const bool HasGlyph = !Item->Glyph()->Empty() || (Images && Item->ImageIndex() >= 0 && Item->ImageIndex() < Images->Count());
    const String Caption = StripAccelerators(Item->Caption());
    if (!IsEdit) {
        // The flat cell is a square as wide as the row is high. The classic cell is 23 pixels
        // wide; the column at offset 23 is drawn as a separate line, which is why the text
        // background starts at 24.
        TRect Cell(Rect.Left, Rect.Top, Rect.Left + (Flat ? Rect.Height() : 23), Rect.Bottom);
        TColor CellColor;
        if (Flat) {
            C->Brush()->SetColor(Sel ? Back(true) : clWindow);
            // A selected flat row is filled over its full width, cell included. Unselected, the
            // fill starts right of the cell, because the cell gets the button color.
            C->FillRect(Sel ? Rect : TRect(Cell.Right, Rect.Top, Rect.Right, Rect.Bottom));
            CellColor = Sel ? Back(true) : clBtnFace;
        } else {
            // A classic selected row keeps a button-colored cell when it has a glyph, and a raised
            // edge marks it below. Without a glyph the cell joins the highlight.
            CellColor = Sel && !HasGlyph ? clHighlight : clBtnFace;
            C->Brush()->SetColor(Back(Sel));
            C->FillRect(TRect(Rect.Left + 24, Rect.Top, Rect.Right, Rect.Bottom));
            C->Pen()->SetColor(CellColor);
            C->MoveTo(Rect.Left + 23, Rect.Top);
            C->LineTo(Rect.Left + 23, Rect.Bottom);
        }
        C->Brush()->SetColor(CellColor);
        C->FillRect(Cell);
        if (HasGlyph) {
            if (!Flat && Sel) {
                TRect E = Cell;
                DrawEdge(Dc, &E, BDR_RAISEDINNER, BF_RECT);
            }
            const int GW = !Item->Glyph()->Empty() ? Item->Glyph()->Width() : Images->Width();
            const int GH = !Item->Glyph()->Empty() ? Item->Glyph()->Height() : Images->Height();
            // Centers the glyph in the cell: a 16 pixel glyph in a cell 22 wide starts (22 - 16) /
            // 2 = 3 pixels in.
            TRect G(Cell.Left + (Cell.Width() - GW) / 2, Cell.Top + (Cell.Height() - GH) / 2, 0, 0);
            G.Right = G.Left + GW;
            G.Bottom = G.Top + GH;
            TRect ItemR = G;
            if (Flat) ItemR = TRect(ItemR.Left - 1, ItemR.Top - 1, ItemR.Right + 1, ItemR.Bottom + 1);
            // DrawItemGlyph gets the cell color as a GDI brush, so that the glyph's background
            // matches the cell. The brush is created for this one call and must be deleted after
            // it.
            HBRUSH B = CreateSolidBrush(ColorToRGB(CellColor));
            DrawItemGlyph(Dc, B, ItemR, G, Item->Glyph()->Empty() ? nullptr : Item->Glyph(), Images, Item->ImageIndex(),
                          true, false, Flat, Sel, false, ColorToRGB(Manager->ImageListBkColor()));
            DeleteObject(B);
        }
        const auto* Button = dynamic_cast<TBarButton*>(Item);
        const bool DropDown = Button && Button->ButtonStyle() == bsDropDown;
        const auto* Container = dynamic_cast<TCustomBarContainerItem*>(Item);
        String Text = Caption;
        // Parentheses show that the container stands for a list of items that will replace it;
        // such a container gets no arrow either.
        if (Container && Container->ReplacedByList()) Text = QLatin1Char('(') + Text + QLatin1Char(')');
        // With rows 22 pixels high the text starts at 32 in the flat style and at 26 in the
        // classic one, clear of the glyph cell in both.
        TRect T(Flat ? Rect.Left + Rect.Height() + 10 : Rect.Left + 26, Rect.Top, Rect.Right - (DropDown ? 13 : 0), Rect.Bottom);
        C->Font()->SetColor(TextColor);
        C->Brush()->SetStyle(bsClear);
        ::DrawText(Dc, Text, &T, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
        C->Brush()->SetStyle(bsSolid);
        // An arrow marks items that open something: drop-down buttons, sub-items that are not
        // containers, and containers not replaced by their list.
        const bool Arrow = DropDown || (dynamic_cast<TCustomBarSubItem*>(Item) && !Container) ||
                           (Container && !Container->ReplacedByList());
        if (Arrow) {
            const int X = Rect.Right - 9, Y = Rect.Top + 7;
            // A small triangle pointing right. With Rect.Right 200 and Rect.Top 0 its corners are
            // (191, 7), (191, 13) and (194, 10).
            TPoint P[3] = {TPoint(X, Y), TPoint(X, Y + 6), TPoint(X + 3, Y + 3)};
            C->Brush()->SetColor(TextColor);
            C->Pen()->SetColor(TextColor);
            C->Polygon({P[0], P[1], P[2]});
        }
        // Drawn after the cell, the glyph and the text, because the fills above would otherwise
        // paint over the frame.
        if (Flat && Sel) {
            C->Brush()->SetColor(clHighlight);
            C->FrameRect(Rect);
        }
    } else {
        // The caption takes its text width plus padding and the box gets the rest of the row. For
        // a caption 40 pixels wide, the classic area is 43 wide with the box starting at 47; the
        // flat area is 51 wide and the box starts right there.
        const int CaptionWidth = C->TextWidth(Caption);
        TRect Area(Rect.Left, Rect.Top, Rect.Left + CaptionWidth + (Flat ? 11 : 3), Rect.Bottom);
        C->Brush()->SetColor(Back(Sel));
        C->FillRect(Area);
        C->Font()->SetColor(TextColor);
        C->Brush()->SetStyle(bsClear);
        TRect T(Area.Left + (Flat ? 5 : 2), Rect.Top, Area.Right, Rect.Bottom);
        ::DrawText(Dc, Caption, &T, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
        C->Brush()->SetStyle(bsSolid);
        TRect Box(Area.Right + (Flat ? 0 : 4), Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1);
        // Everything right of the caption is filled as unselected, so the highlight of an edit
        // item covers its caption alone.
        C->Brush()->SetColor(Back(false));
        C->FillRect(TRect(Area.Right, Rect.Top, Rect.Right, Rect.Bottom));
        // In the classic style the frame has the background color and cannot be seen; a selected
        // row gets a sunken edge over it instead.
        C->Brush()->SetColor(Flat ? (Sel ? clHighlight : clBtnShadow) : Back(false));
        C->FrameRect(Box);
        if (!Flat && Sel) {
            TRect E = Box;
            DrawEdge(Dc, &E, BDR_SUNKENOUTER, BF_RECT);
        }
        Box = TRect(Box.Left + 2, Box.Top + 2, Box.Right - 2, Box.Bottom - 2);
        const bool Combo = dynamic_cast<TCustomBarCombo*>(Item) != nullptr;
        TRect Inner = Box;
        // A combo gives up 12 pixels at the right: one column as a gap and 11 for the drop-down
        // button drawn below.
        if (Combo) Inner.Right -= 12;
        C->Brush()->SetColor(clWindow);
        C->FillRect(Inner);
        if (Combo) {
            TRect B(Inner.Right + 1, Inner.Top, Inner.Right + 12, Inner.Bottom);
            C->Brush()->SetColor(Back(false));
            C->FillRect(B);
            DrawDropArrow(Dc, B, true, true, false, Flat);
        }
    }
    // The flat style already frames its selected row, so the dotted focus rectangle is drawn in
    // the classic style only.
    if (!Flat && State.Contains(odFocused)) {
        TRect F = Rect;
        F = TRect(F.Left + 2, F.Top + 2, F.Right - 2, F.Bottom - 2);
        C->DrawFocusRect(F);
    }
}

// A right press selects and opens the menu without going through the base handler. A left press
// lets the base handler select the row first, then notes the press as the possible start of a
// drag, which MouseMove completes.
void TCommandsListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const int Index = ItemAtPos(TPoint(X, Y), true);
    if (Button == mbRight) {
        SetFocus();
        // A right press on empty space keeps the current selection, and the design-time menu then
        // opens for that one.
        if (Index >= 0) SetItemIndex(Index);
        Click();
        if (auto* D = dynamic_cast<TBarCustomizingForm*>(Owner()); D && Manager && Manager->Designing())
            D->CommandsPopupMenu->Popup(ClientToScreen(TPoint(X, Y)).X, ClientToScreen(TPoint(X, Y)).Y);
        return;
    }
    TListBox::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || ItemIndex() < 0) return;
    // Runs the bound LCommandsClick already on the press, so the description is up to date before
    // a drag begins.
    Click();
    FPressPoint = TPoint(X, Y);
    // The pressed row is stored because the selection may differ by the time the drag starts.
    FPressIndex = ItemIndex();
    FPressed = true;
}

void TCommandsListBox::MouseMove(TShiftState Shift, int X, int Y) {
    TListBox::MouseMove(Shift, X, Y);
    // A move without the left button means the press ended, perhaps outside the list, so the
    // pending drag is dropped.
    if (!FPressed || !Shift.Contains(ssLeft)) {
        FPressed = false;
        return;
    }
    // Beyond the system's drag distance the press becomes a drag of the command.
    if (std::abs(X - FPressPoint.X) <= GetSystemMetrics(SM_CXDRAG) && std::abs(Y - FPressPoint.Y) <= GetSystemMetrics(SM_CYDRAG))
        return;
    // Cleared before the drag starts, so one press leads to at most one drag even if further mouse
    // moves arrive while it runs.
    FPressed = false;
    // The list's own tracking may have moved the selection on a quick move out of the list: the
    // command dragged is the one pressed.
    if (ItemIndex() != FPressIndex && FPressIndex >= 0 && FPressIndex < Items()->Count()) {
        SetItemIndex(FPressIndex);
        Click();
    }
    // Without a manager or a selected item nothing is dragged, for example when the list was
    // emptied after the press.
    if (Manager && SelectedItem()) BarCustomizeDragItem(Manager, SelectedItem(), nullptr);
}

// In design mode Insert adds a command, Delete removes one, and Ctrl+Up or Ctrl+Down moves the
// selected one by -1 or +1. The key is set to zero before the action, so the base handler called
// at the end does not also move the selection.
void TCommandsListBox::KeyDown(Word& Key, TShiftState Shift) {
    auto* D = dynamic_cast<TBarCustomizingForm*>(Owner());
    if (D && Manager && Manager->Designing()) {
        if (!HasModifiers(Shift) && Key == VK_INSERT) {
            Key = 0;
            D->CommandsAddClick(nullptr);
        } else if (!HasModifiers(Shift) && Key == VK_DELETE) {
            Key = 0;
            D->CommandsDeleteClick(nullptr);
        } else if ((Shift.Contains(ssCtrl) && !Shift.Contains(ssShift) && !Shift.Contains(ssAlt)) && (Key == VK_UP || Key == VK_DOWN)) {
            const int Delta = Key == VK_UP ? -1 : +1;
            Key = 0;
            D->MoveCommand(Delta);
        }
    }
    TListBox::KeyDown(Key, Shift);
}

// In design mode a double click hands the command to the designer's editor; at run time it does
// nothing beyond the base behavior.
void TCommandsListBox::DblClick() {
    TListBox::DblClick();
    if (Manager && Manager->Designing())
        if (TBarItem* Item = SelectedItem()) BarDesignHook().EditItem(Item);
}

void TCommandsListBox::DoEnter() {
    TListBox::DoEnter();
    // On entry by keyboard the first command gets selected, so the arrow keys have a starting
    // point. Click is called so that the description follows.
    if (ItemIndex() < 0 && Items()->Count() > 0) {
        SetItemIndex(0);
        Click();
    }
}

// ===== The dialog =====

TBarCustomizingForm::TBarCustomizingForm(TBarManager* Manager) : TForm(nullptr), FManager(Manager) {
    // Asks the manager to announce its destruction to this form. Without it FManager would dangle
    // if the manager were freed while the dialog is open.
    FManager->FreeNotification(this);
}

void TBarCustomizingForm::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    // After this the manager is gone, and code that can still run, such as WndProc and the
    // destructor, has to test FManager for null.
    if (Operation == opRemove && AComponent == FManager) FManager = nullptr;
}

// Completes the form once its published controls exist: puts the real lists in the place of the
// placeholders, loads the captions, lays out the options page and fills the lists. The filling
// comes last because its handlers use BarsList, CommandsList and the buttons.
void TBarCustomizingForm::AfterConstruction() {
    TForm::AfterConstruction();
    TBarManager* M = FManager;
    // Only the face and character set come from the manager's font, so the form keeps its own size
    // and style.
    Font()->SetName(M->Font()->Name());
    Font()->SetCharset(M->Font()->Charset());
    SetCaption(LoadStr(39228));
    TabSheet1->SetCaption(LoadStr(39219));
    TabSheet2->SetCaption(LoadStr(39220));
    TabSheet3->SetCaption(LoadStr(39221));
    BClose->SetCaption(LoadStr(39227));
    UpdateHelpButton();

    // The new list takes over the position, parent and tab order of its placeholder, which
    // therefore must stay alive until these have been read. The form owns the list and frees it.
    BarsList = new TCheckListBox(this);
    BarsList->SetBoundsRect(BarsListBoxPlace->BoundsRect());
    BarsList->SetParent(BarsListBoxPlace->Parent());
    BarsList->SetTabOrder(BarsListBoxPlace->TabOrder());
    BarsList->Manager = M;
    BarsList->OnClick.Bind(this, &TBarCustomizingForm::UpdateBarButtons);
    FreeObject(BarsListBoxPlace);
    BarsListBoxPlace = nullptr;
    // Text height plus two, which leaves the one-pixel margin above the text that DrawItem
    // assumes: a 13 pixel font gives rows of 15.
    BarsList->SetItemHeight(MeasureText(Font(), QStringLiteral("0")).cy + 2);
    LabelToobars->SetFocusControl(BarsList);
    LabelToobars->SetCaption(LoadStr(39222));
    BBarNew->SetCaption(LoadStr(39223));
    BBarRename->SetCaption(LoadStr(39224));
    BBarDelete->SetCaption(LoadStr(39225));
    BBarReset->SetCaption(LoadStr(39226));
    // Resetting is offered at run time only, and only if the manager reports that it can reset.
    BBarReset->SetVisible(!M->Designing() && M->CanReset());

    CommandsList = new TCommandsListBox(this);
    CommandsList->SetBoundsRect(LCommandsPlace->BoundsRect());
    CommandsList->SetAlign(LCommandsPlace->Align());
    CommandsList->SetParent(LCommandsPlace->Parent());
    CommandsList->SetTabOrder(LCommandsPlace->TabOrder());
    CommandsList->Manager = M;
    CommandsList->OnClick.Bind(this, &TBarCustomizingForm::LCommandsClick);
    FreeObject(LCommandsPlace);
    LCommandsPlace = nullptr;
    LabelCommands->SetFocusControl(CommandsList);
    BarManager1->Font()->Assign(M->Font());
    if (M->Designing()) SetupDesignMode();
    // Both placeholders are kept until SetupDesignMode has returned and are then removed in either
    // mode.
    FreeObject(CategoriesPopupButtonPlace);
    CategoriesPopupButtonPlace = nullptr;
    FreeObject(CommandsPopupButtonPlace);
    CommandsPopupButtonPlace = nullptr;
    LabelCategories->SetCaption(LoadStr(39229));
    LabelCommands->SetCaption(LoadStr(39230));
    LabelDescription->SetCaption(LoadStr(39231));

    // Two panels hold the same basic options, one per kind of style, and UpdateOptions shows the
    // matching one. Only the controls of that panel get captions here.
    const bool Enhanced = M->Style() != bmsStandard;
    TLabel* AnimLabel = Enhanced ? Label1 : LabelMenuAnimations;
    TComboBox* AnimList = Enhanced ? ComboBoxMenuAnimationsEx : ComboBoxMenuAnimations;
    if (Enhanced) {
        Label3->SetCaption(LoadStr(39340));
        CBMenusShowRecentItemsFirst->SetCaption(LoadStr(39341));
        CBShowFullMenusAfterDelay->SetCaption(LoadStr(39342));
        BResetUsageData->SetCaption(LoadStr(39343));
        BResetUsageData->SetWidth(MeasureText(FManager->Font(), StripAccelerators(BResetUsageData->Caption())).cx + 17);
        Label2->SetCaption(LoadStr(39344));
        CBLargeIconsEx->SetCaption(LoadStr(39345));
        CBHint1Ex->SetCaption(LoadStr(39346));
        CBHint2Ex->SetCaption(LoadStr(39347));
    } else {
        CBLargeIcons->SetCaption(LoadStr(39345));
        CBHint1->SetCaption(LoadStr(39346));
        CBHint2->SetCaption(LoadStr(39347));
    }
    AnimLabel->SetCaption(LoadStr(39348));
    // The label's right edge is computed from the measured text. With Left at 8 and text 90 wide
    // it is 98, so the list must start at 108 or later; it is moved right when needed but not
    // left.
    const int LabelRight = AnimLabel->Left() + MeasureText(Font(), StripAccelerators(AnimLabel->Caption())).cx;
    if (AnimList->Left() < LabelRight + 10) AnimList->SetLeft(LabelRight + 10);
    int Widest = 0;
    // Both lists are filled although one is visible, because UpdateOptions sets an index in both.
    // The order of the four strings has to match TBarMenuAnimations, since
    // ComboBoxMenuAnimationsClick turns the row number into that type.
    for (TComboBox* L : {ComboBoxMenuAnimations, ComboBoxMenuAnimationsEx}) {
        L->Items()->Clear();
        for (int Id = 39349; Id <= 39352; ++Id) {
            L->Items()->Add(LoadStr(Id));
            Widest = std::max(Widest, MeasureText(FManager->Font(), LoadStr(Id)).cx);
        }
    }
    AnimList->SetWidth(Widest + 54);
    TabSheet4->SetTabVisible(M->Designing());
    TabSheet5->SetTabVisible(M->Designing());

    FillBars();
    // In design mode every category is listed, so row and category index agree. At run time
    // invisible ones are left out, and CategoryOfRow has to translate rows back.
    for (int I = 0; I < M->Categories()->Count(); ++I)
        if (M->Designing() || M->GetCategoryVisible(I)) LCategories->Items()->Add(M->Categories()->Strings(I));
    if (LCategories->Items()->Count() > 0) LCategories->SetItemIndex(0);
    // Called by hand so the command list matches the row just selected. Without categories it
    // leaves that list empty.
    LCategoriesClick(nullptr);
    ApplyStyle();
    UpdateOptions();
    if (M->Designing()) {
        FillAllCommands();
        FillGroups();
    }
    PageControl->SetActivePageIndex(0);
    UpdateBarButtons();
}

// If the form is going away by itself, the manager still believes it is customizing and is told
// here. GDestroying is set around that call, so a SetCustomizeDialogShown(false) reached from it
// does not free this form a second time. When the teardown came from there, the flag is already
// set and the call is skipped.
TBarCustomizingForm::~TBarCustomizingForm() {
    if (!GDestroying) {
        GDestroying = true;
        if (FManager) FManager->SetCustomizing(false);
        GDestroying = false;
    }
    if (GDialog == this) GDialog = nullptr;
    // Hands the designer's selection back to the manager, since it may still be on something
    // picked in this dialog. A manager being destroyed is left alone.
    if (FManager && FManager->Designing() && !FManager->IsDestroying()) BarDesignHook().SelectComponent(FManager);
}

void TBarCustomizingForm::WndProc(TMessage& Message) {
    TForm::WndProc(Message);
    if (Message.Msg != WM_ACTIVATE || LOWORD(Message.WParam) == WA_INACTIVE || GDestroying || GDialog != this ||
        !FManager)
        return;
    // The owner form keeps its active caption (and its floating bars) while the dialog is in front. An
    // activation coming from the owner form itself is not sent back, so the two never bounce it forever.
    TCustomForm* Owner = FManager->OwnerForm();
    if (Owner && Owner->HandleAllocated() && reinterpret_cast<HWND>(Message.LParam) != Owner->Handle())
        SendMessage(Owner->Handle(), WM_ACTIVATE, Message.WParam, Message.LParam);
    // The state is tested again because SendMessage returns only after the owner form's handlers
    // have run, and those may have closed the dialog. GDialog == this comes first since it reads
    // no member of this object. The refresh picks up changes made while another window was active.
    if (GDialog == this && !GDestroying && FManager && !ActiveCustomizingPopup()) PageControlChange(nullptr);
}

// Rebuilds the list in the order of the manager's bars and selects the first visible one. Hidden
// bars appear only in design mode. If no listed bar is visible, the index stays -1 and nothing is
// selected.
void TBarCustomizingForm::FillBars() {
    if (!FManager) return;
    BarsList->Items()->Clear();
    TBars* Bars = FManager->Bars();
    int Selected = -1;
    for (int I = 0; I < Bars->Count(); ++I) {
        TBar* B = Bars->Items(I);
        if (!FManager->Designing() && B->Hidden()) continue;
        const int Row = BarsList->Items()->AddObject(B->Caption(), B);
        if (Selected < 0 && B->Visible()) Selected = Row;
    }
    BarsList->SetItemIndex(Selected);
}

// Maps a row of the category list to a category index, with -1 for no row. If the second of three
// categories is invisible, the run-time list has two rows and row 1 stands for category 2.
int TBarCustomizingForm::CategoryOfRow(int Row) const {
    if (Row < 0) return -1;
    return FManager->Designing() ? Row : FManager->GetVisibleCategoryIndex(Row);
}

void TBarCustomizingForm::ApplyStyle() {
    // BarManager1 is the dialog's own manager, so its bars and menus follow the style of the
    // manager being customized.
    BarManager1->SetStyle(FManager->Style());
    CommandsList->SetColor(FManager->IsFlat() ? clWindow : clBtnFace);
}

void TBarCustomizingForm::UpdateHelpButton() {
    BHelp->Glyph()->Assign(FManager->HelpButtonGlyph());
    BHelp->SetVisible(FManager->ShowHelpButton());
}

// Bound to the toolbar list's click and also called after changes made in code. In design mode it
// selects the chosen bar in the designer, or the manager when there is none, unless
// SelectingInternally says the selection came from the program.
void TBarCustomizingForm::UpdateBarButtons(TObject*) {
    TBar* B = BarsList->BarOf(BarsList->ItemIndex());
    if (FManager->Designing() && !SelectingInternally)
        BarDesignHook().SelectComponent(B ? static_cast<TPersistent*>(B) : FManager);
    bool Selected = B != nullptr;
    // At run time a predefined bar can be neither renamed nor deleted. Reset does not depend on
    // this and stays available when the bar supports it.
    if (!FManager->Designing() && B && B->IsPredefined()) Selected = false;
    BBarRename->SetEnabled(Selected);
    // Selected implies that B is set, so the CanClose call is reached only with a valid bar.
    BBarDelete->SetEnabled(Selected && (FManager->Designing() || B->CanClose()));
    BBarReset->SetEnabled(B && B->CanReset());
}

// Copies the manager's settings into the controls of both panels. FUpdatingOptions is true until
// the method returns, so click handlers set off by these assignments return at once instead of
// writing back to the manager.
void TBarCustomizingForm::UpdateOptions() {
    TBarScopedValue<bool> Guard(FUpdatingOptions, true);
    TBarManager* M = FManager;
    StandardOptionsPanel->SetVisible(M->Style() == bmsStandard);
    EnhancedOptionsPanel->SetVisible(M->Style() != bmsStandard);
    CBMenusShowRecentItemsFirst->SetCheckedValue(M->MenusShowRecentItemsFirst());
    CBShowFullMenusAfterDelay->SetCheckedValue(M->ShowFullMenusAfterDelay());
    // Depends on the box above and reads its state, so it has to follow the line that sets it. The
    // same holds for CBHint2Ex and CBHint1Ex.
    CBShowFullMenusAfterDelay->SetEnabled(CBMenusShowRecentItemsFirst->Checked());
    CBLargeIcons->SetCheckedValue(M->LargeIcons());
    CBLargeIconsEx->SetCheckedValue(M->LargeIcons());
    CBHint1->SetCheckedValue(M->ShowHint());
    CBHint1Ex->SetCheckedValue(M->ShowHint());
    CBHint2->SetCheckedValue(M->ShowShortCutInHint());
    CBHint2Ex->SetCheckedValue(M->ShowShortCutInHint());
    CBHint2Ex->SetEnabled(CBHint1Ex->Checked());
    ComboBoxMenuAnimations->SetItemIndex(int(M->MenuAnimations()));
    ComboBoxMenuAnimationsEx->SetItemIndex(int(M->MenuAnimations()));
}

void TBarCustomizingForm::BBarNewClick(TObject*) {
    // Looks for the lowest free number: if the names with 1 and 2 are taken, 3 is suggested. The
    // user can change the suggestion, and TBarNameEd::FormCloseQuery then checks the caption
    // entered.
    int N = 1;
    while (FManager->FindBarByName(LoadStr(39317) + QString::number(N))) ++N;
    String Name = LoadStr(39317) + QString::number(N);
    if (!EditBarOrCategoryName(Name, false, 0, nullptr, FManager)) return;
    TBar* B = FManager->Bars()->Add();
    B->SetCaption(Name);
    const TRect Work = GetWorkArea(TPoint(Left(), Top()));
    // The new bar floats 50 pixels left of the dialog's left edge, or to its right if that would
    // leave the work area. With Left 30, Width 400 and the work area starting at 0, X is first -20
    // and then becomes 440.
    int X = Left() - 50;
    if (X < Work.Left) X = Left() + Width() + 10;
    int Y = Top();
    if (Y < Work.Top) Y = Work.Top + 10;
    B->SetFloatLeft(X);
    B->SetFloatTop(Y);
    // The position is set before the bar is shown, so it does not appear elsewhere first and then
    // jump.
    B->SetVisible(true);
    BarsList->SetItemIndex(BarsList->Items()->AddObject(B->Caption(), B));
    UpdateBarButtons();
}

void TBarCustomizingForm::BBarRenameClick(TObject*) {
    const int Row = BarsList->ItemIndex();
    TBar* B = BarsList->BarOf(Row);
    if (!B) return;
    String Name = B->Caption();
    // B is passed along so that keeping its present caption does not count as a clash with another
    // bar.
    if (!EditBarOrCategoryName(Name, false, 1, B, FManager)) return;
    BarsList->Items()->SetStrings(Row, Name);
    B->SetCaption(Name);
    // Selects the row again in case replacing its text dropped the selection.
    BarsList->SetItemIndex(Row);
}

// The order matters. The row goes first, so the list no longer holds the pointer, and
// UpdateBarButtons moves the designer's selection off the bar while it still exists. Only then is
// the bar deleted.
void TBarCustomizingForm::BBarDeleteClick(TObject*) {
    const int Row = BarsList->ItemIndex();
    TBar* B = BarsList->BarOf(Row);
    if (!B) return;
    const String Text = FmtLoadStr(39006, {BarsList->Items()->Strings(Row)});
    if (!Application || Application->MessageBox(Text, Title(), MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return;
    BarsList->Items()->Delete(Row);
    // Selects the row that moved up, or the new last one: deleting row 2 of three leaves two rows,
    // and min(2, 1) selects row 1.
    if (BarsList->Items()->Count() > 0) BarsList->SetItemIndex(std::min(Row, BarsList->Items()->Count() - 1));
    // The bar moves to the last place first, so its deletion itself does not shift the index of
    // another bar.
    B->SetIndex(FManager->Bars()->Count() - 1);
    UpdateBarButtons();
    delete B;
}

void TBarCustomizingForm::BBarResetClick(TObject*) {
    if (TBar* B = BarsList->BarOf(BarsList->ItemIndex())) B->ResetWithConfirmation();
}

void TBarCustomizingForm::BCloseClick(TObject*) { Close(); }

void TBarCustomizingForm::BHelpClick(TObject*) {
    // The button does nothing in design mode. At run time the manager's own handling runs first,
    // and a help topic is opened only for a nonzero context.
    if (FManager->Designing()) return;
    FManager->DoHelpButtonClick();
    if (FManager->HelpContext() != 0 && Application) Application->HelpContext(FManager->HelpContext());
}

// Refreshes the page being shown, and WndProc calls it too when the dialog is activated. For the
// first page a simulated click runs UpdateBarButtons through the list's binding.
void TBarCustomizingForm::PageControlChange(TObject*) {
    if (PageControl->ActivePage() == TabSheet1) BarsList->Click();
    else RefreshDesignPage();
}

// Rebuilds the command list by scanning all items of the manager for the selected category, in the
// manager's order. Row -1 gives category -1 and an empty list. At run time, items hidden in the
// command list or not visible while customizing are left out.
void TBarCustomizingForm::LCategoriesClick(TObject*) {
    SelectManagerInDesigner();
    CommandsList->Items()->Clear();
    const int Category = CategoryOfRow(LCategories->ItemIndex());
    const bool Designing = FManager->Designing();
    if (Category >= 0)
        for (int I = 0; I < FManager->ItemCount(); ++I) {
            TBarItem* Item = FManager->GetItem(I);
            if (Item->Category() != Category) continue;
            // In design mode every item of the category is listed, whatever its visibility.
            if (Designing || (!Item->IsHiddenInCommandList() && (Item->Visible() == ivAlways || Item->Visible() == ivInCustomizing)))
                CommandsList->Items()->AddObject(Item->Caption(), Item);
        }
    // The refilled list has no selected command, so the old description must go.
    DescriptionLabel->SetCaption(String());
}

void TBarCustomizingForm::LCategoriesMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    const int Row = LCategories->ItemAtPos(TPoint(X, Y), true);
    if (Button == mbLeft && FManager->Designing() && Row >= 0) {
        // A press on a row may start dragging the category to another place.
        CategoryDragSource = Row;
        LCategories->SetDragMode(dmAutomatic);
        // With false the drag begins only once the mouse has moved, so a plain click still works
        // as a click.
        LCategories->BeginDrag(false);
        return;
    }
    if (Button != mbRight) return;
    LCategories->SetFocus();
    // Selects the row under the mouse before the menu opens, so the menu's commands act on that
    // category. On empty space the current one stays selected.
    if (Row >= 0) LCategories->SetItemIndex(Row);
    LCategoriesClick(nullptr);
    if (FManager->Designing()) ShowMenuAt(CategoriesPopupMenu, LCategories->ClientToScreen(TPoint(X, Y)));
}

// Runs for every change of command, including none, in which case the description is emptied. The
// repaint at the end is immediate, because a drag may follow the same press.
void TBarCustomizingForm::LCommandsClick(TObject*) {
    FManager->SetSelectedControl(nullptr);
    TBarItem* Item = CommandsList->SelectedItem();
    ReportCommand();
    DescriptionLabel->SetCaption(Item ? Item->Description() : String());
    if (DescriptionLabel->Parent() && DescriptionLabel->Parent()->HandleAllocated())
        UpdateWindow(DescriptionLabel->Parent()->Handle());
}

// Shows and selects an item chosen by the program. SelectingInternally is set for the whole call,
// the flag that UpdateBarButtons tests before it reports to the designer. ForceCategory rebuilds
// the command list even if the right category is already showing, which picks up items added
// since.
void TBarCustomizingForm::SelectItem(TBarItem* Item, bool ForceCategory) {
    if (!Item) return;
    TBarScopedValue<bool> Guard(SelectingInternally, true);
    if (ForceCategory || CategoryOfRow(LCategories->ItemIndex()) != Item->Category()) {
        for (int Row = 0; Row < LCategories->Items()->Count(); ++Row)
            if (CategoryOfRow(Row) == Item->Category()) {
                LCategories->SetItemIndex(Row);
                break;
            }
        LCategoriesClick(nullptr);
    }
    // An item that is not listed, such as one hidden at run time, gives -1, and the selection and
    // description are cleared.
    CommandsList->SetItemIndex(CommandsList->Items()->IndexOfObject(Item));
    LCommandsClick(nullptr);
}

void TBarCustomizingForm::CBLargeIconsClick(TObject* Sender) {
    // The state is read from Sender, so one handler can serve the check boxes of both panels.
    // Sender must be a check box and not null.
    if (!FUpdatingOptions) FManager->SetLargeIcons(static_cast<TCheckBox*>(Sender)->Checked());
}
void TBarCustomizingForm::CBHint1Click(TObject*) {
    if (!FUpdatingOptions) FManager->SetShowHint(CBHint1->Checked());
}
void TBarCustomizingForm::CBHint1ExClick(TObject*) {
    if (FUpdatingOptions) return;
    // The shortcut option means something only while hints are on, so its box follows this one.
    // UpdateOptions applies the same rule when it loads the settings.
    CBHint2Ex->SetEnabled(CBHint1Ex->Checked());
    FManager->SetShowHint(CBHint1Ex->Checked());
}
void TBarCustomizingForm::CBHint2Click(TObject* Sender) {
    if (!FUpdatingOptions) FManager->SetShowShortCutInHint(static_cast<TCheckBox*>(Sender)->Checked());
}
void TBarCustomizingForm::CBMenusShowRecentItemsFirstClick(TObject*) {
    if (FUpdatingOptions) return;
    // The delay option applies only when recent items come first, so its box is enabled and
    // disabled together with this one.
    CBShowFullMenusAfterDelay->SetEnabled(CBMenusShowRecentItemsFirst->Checked());
    FManager->SetMenusShowRecentItemsFirst(CBMenusShowRecentItemsFirst->Checked());
}
void TBarCustomizingForm::CBShowFullMenusAfterDelayClick(TObject*) {
    if (!FUpdatingOptions) FManager->SetShowFullMenusAfterDelay(CBShowFullMenusAfterDelay->Checked());
}
void TBarCustomizingForm::BResetUsageDataClick(TObject*) { FManager->AskResetUsageData(); }
void TBarCustomizingForm::ComboBoxMenuAnimationsClick(TObject* Sender) {
    if (FUpdatingOptions) return;
    const int I = static_cast<TComboBox*>(Sender)->ItemIndex();
    // The range test drops -1, which the list reports when nothing is selected, before the row
    // number is converted to the enumeration.
    if (I >= maNone && I <= maSlide) FManager->SetMenuAnimations(TBarMenuAnimations(I));
}

// The owner forms are enabled again before this form disappears; otherwise Windows would find them
// disabled and could activate a window of another program. caFree then destroys the form, and the
// destructor informs the manager.
void TBarCustomizingForm::FormClose(TObject*, TCloseAction& Action) {
    SetManagerFormsLocked(false);
    Action = caFree;
}

// ===== Name editor =====

void TBarNameEd::ENameChange(TObject*) { BOK->SetEnabled(!EName->Text().isEmpty()); }

// Checks only a toolbar name confirmed with OK. Canceling and category names pass unchecked. If a
// different bar already has the caption, the dialog stays open with a message.
void TBarNameEd::FormCloseQuery(TObject*, bool& CanClose) {
    if (ModalResult() != mrOk || IsCategory || !Manager) return;
    TBar* Other = Manager->FindBarByCaption(EName->Text());
    if (Other && Other != Bar) {
        CanClose = false;
        if (Application) Application->MessageBox(FmtLoadStr(39011, {EName->Text()}), Title(), MB_OK | MB_ICONERROR);
    }
}

// Name is both the suggestion and the result: it is changed only when the user confirms, and a
// false return leaves it as it was. Bar is the toolbar being renamed, or null for a new one or a
// category.
bool EditBarOrCategoryName(String& Name, bool IsCategory, int Mode, TBar* Bar, TBarManager* Manager) {
    std::unique_ptr<TBarNameEd, TFreeObject> F(Create<TBarNameEd>(nullptr));
    if (GDialog) F->Font()->Assign(GDialog->Font());
    F->IsCategory = IsCategory;
    F->Manager = Manager;
    F->Bar = Bar;
    // Toolbars know modes 0 and 1, categories 0 to 2; any other mode leaves the caption empty.
    const int Caption = IsCategory ? (Mode >= 0 && Mode <= 2 ? 39314 + Mode : 0) : (Mode == 0 ? 39317 : Mode == 1 ? 39318 : 0);
    F->SetCaption(Caption ? LoadStr(Caption) : String());
    F->LName->SetCaption(LoadStr(IsCategory ? 39324 : 39325));
    F->EName->SetText(Name);
    F->BOK->SetCaption(LoadStr(39210));
    // Sets the same rule as ENameChange for the starting text, so an empty name cannot be
    // confirmed.
    F->BOK->SetEnabled(!Name.isEmpty());
    F->BCancel->SetCaption(LoadStr(39211));
    F->SetActiveControl(F->EName);
    if (F->ShowModal() != mrOk) return false;
    Name = F->EName->Text();
    return true;
}

// ===== Opening and closing =====

void SetManagerFormsLocked(bool Locked) {
    if (Locked) {
        TBarManagerList* L = BarManagerList();
        for (int I = 0; L && I < L->Count(); ++I) {
            TCustomForm* F = L->Items(I)->OwnerForm();
            // Windows already disabled are not recorded, so unlocking does not enable a form that
            // something else had disabled. It also means that two managers on the same form record
            // it once.
            if (!F || !F->HandleAllocated() || !IsWindowEnabled(F->Handle())) continue;
            EnableWindow(F->Handle(), false);
            GLockedForms.push_back(F->Handle());
        }
    } else {
        for (HWND W : GLockedForms)
            if (IsWindow(W)) EnableWindow(W, true);
        // Emptying the list makes a second unlock harmless, which is needed because both FormClose
        // and SetCustomizeDialogShown unlock.
        GLockedForms.clear();
    }
}

// Showing does nothing while a dialog is open, even if it belongs to another manager. Hiding also
// copes with a dialog that is already being destroyed or was not open.
void SetCustomizeDialogShown(TBarManager* Manager, bool Shown) {
    if (Shown) {
        if (GDialog) return;
        if (Manager->OnShowCustomizingForm) Manager->OnShowCustomizingForm(Manager);
        // Locks before the dialog exists, so the disabled forms cannot include the dialog itself,
        // which carries a manager of its own in BarManager1.
        SetManagerFormsLocked(true);
        GDialog = new TBarCustomizingForm(Manager);
        // Called explicitly because C++ runs nothing after a constructor. GDialog is set by then,
        // so code reached from here can find the dialog through BarCustomizingForm.
        GDialog->AfterConstruction();
        GDialog->Show();
        GDialog->BringToFront();
        return;
    }
    // The sub-menu editor goes with the dialog, also when the dialog closed itself (its Close button).
    if (TBarSubMenuEditor* E = ActiveSubMenuEditor()) E->SetItemLinks(nullptr);
    // Skipped when the form's own destructor is already running, since freeing it here would
    // destroy it twice.
    if (!GDestroying && GDialog) {
        SetManagerFormsLocked(false);
        TBarCustomizingForm* D = GDialog;
        // Cleared before the form is freed, so that window messages arriving during its
        // destruction find GDialog != this in WndProc and are not passed on to the owner form.
        GDialog = nullptr;
        GDestroying = true;
        FreeObject(D);
        GDestroying = false;
    }
    // Runs on both closing paths. When the close began here the form is already gone; when the
    // form closed itself its destructor is still running.
    if (Manager->OnHideCustomizingForm) Manager->OnHideCustomizingForm(Manager);
}
