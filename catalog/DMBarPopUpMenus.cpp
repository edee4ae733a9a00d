/*
 * Keeps a set of context menus tidy and carries out the clicks that need code of their own. When a
 * menu changes, its change handler hides the duplicate items and shows a separator only while an
 * item it belongs to is visible; one flag shared by these handlers stops them from re-entering.
 * When a menu opens, focus moves to the control it was opened on, so that a later click acts
 * there. Clicks then go to the actions module, to the focused window as a key press, or to the
 * plot preview. The first module instance created is the one handed out globally, and it also
 * supplies the shared edit menu.
 */
#include "DMBarPopUpMenus.h"

#include "DMActions.h"

#include "components/ComponentTypes.h"

#include "platform/forms/Controls.h"
#include "platform/windows/WinApi.h"

namespace {

// Set by the first constructor to run and cleared by that same object's destructor, so it is null
// before and after that object's life. Callers of DM_BarPopUpMenus() have to allow for null.
TDM_BarPopUpMenus* Instance = nullptr;

// A null item counts as hidden, so a separator whose items are all null gets hidden rather than
// causing a crash.
bool Shown(TMenuItem* Item) { return Item && Item->Visible(); }

// Null items are skipped, which lets the change handlers pass their fields without checking each
// one.
void Show(TMenuItem* Item, bool Value) {
    if (Item) Item->SetVisible(Value);
}

// Runs an action of the actions module (the hidden items' extra shortcuts).
void RunAction(TBasicAction* Action) {
    // A null action makes the click do nothing.
    if (Action) Action->Execute();
}

// The plot preview the menu was opened on, when it has plot data.
TPlotPrevTarget* PlotPrevOf(TPopupMenu* Menu) {
    // PopupComponent is the component the menu was opened on. The cast gives null for a null menu,
    // for no component and for a component that is not a plot preview, so the one test below
    // covers all three.
    auto* P = dynamic_cast<TPlotPrevTarget*>(Menu ? Menu->PopupComponent() : nullptr);
    // A preview without plot data is treated like no preview at all, so callers neither change its
    // settings nor ask it to repaint.
    return P && P->HasPlotData() ? P : nullptr;
}

// Holds the flag while a change handler sets visibilities (each change comes back as OnChange).
struct TGuard {
    // This is a reference to the caller's flag, so the flag must outlive the guard. The guard also
    // has to be a named local: an unnamed temporary would reset the flag at the end of its own
    // statement.
    bool& Flag;
    // The earlier value is put back instead of a plain false, so an inner guard on the same flag
    // would not release an outer one.
    bool Was;
    explicit TGuard(bool& F) : Flag(F), Was(F) { Flag = true; }
    // Runs on every way out of the scope, including an exception, so the flag cannot stay set and
    // silence the change handlers for good.
    ~TGuard() { Flag = Was; }
};

}  // namespace

// Registers members under their quoted names. The string is the lookup key and is separate from
// the C++ identifier, so renaming a member here does not rename its key; anything that finds the
// member by name still needs the old string.
BEGIN_CLASS(TDM_BarPopUpMenus, TDataModule)
    PUBLISHED_FIELD("PMC_Edit", &TDM_BarPopUpMenus::PMC_Edit)
    PUBLISHED_FIELD("MEdit_Help", &TDM_BarPopUpMenus::MEdit_Help)
    PUBLISHED_FIELD("MEdit_Undo", &TDM_BarPopUpMenus::MEdit_Undo)
    PUBLISHED_FIELD("MEdit_UndoSep", &TDM_BarPopUpMenus::MEdit_UndoSep)
    PUBLISHED_FIELD("MEdit_Cut", &TDM_BarPopUpMenus::MEdit_Cut)
    PUBLISHED_FIELD("MEdit_Copy", &TDM_BarPopUpMenus::MEdit_Copy)
    PUBLISHED_FIELD("MEdit_Paste", &TDM_BarPopUpMenus::MEdit_Paste)
    PUBLISHED_FIELD("MEdit_Delete", &TDM_BarPopUpMenus::MEdit_Delete)
    PUBLISHED_FIELD("MEdit_VarSep", &TDM_BarPopUpMenus::MEdit_VarSep)
    PUBLISHED_FIELD("MEdit_Var", &TDM_BarPopUpMenus::MEdit_Var)
    PUBLISHED_FIELD("MEdit_Cut1", &TDM_BarPopUpMenus::MEdit_Cut1)
    PUBLISHED_FIELD("MEdit_Copy1", &TDM_BarPopUpMenus::MEdit_Copy1)
    PUBLISHED_FIELD("MEdit_Paste1", &TDM_BarPopUpMenus::MEdit_Paste1)
    PUBLISHED_FIELD("PMC_Tab", &TDM_BarPopUpMenus::PMC_Tab)
    PUBLISHED_FIELD("MTab_Help", &TDM_BarPopUpMenus::MTab_Help)
    PUBLISHED_FIELD("MTab_Undo", &TDM_BarPopUpMenus::MTab_Undo)
    PUBLISHED_FIELD("MTab_UndoSep", &TDM_BarPopUpMenus::MTab_UndoSep)
    PUBLISHED_FIELD("MTab_Cut", &TDM_BarPopUpMenus::MTab_Cut)
    PUBLISHED_FIELD("MTab_Copy", &TDM_BarPopUpMenus::MTab_Copy)
    PUBLISHED_FIELD("MTab_Paste", &TDM_BarPopUpMenus::MTab_Paste)
    PUBLISHED_FIELD("MTab_Delete", &TDM_BarPopUpMenus::MTab_Delete)
    PUBLISHED_FIELD("MTab_RowsSep", &TDM_BarPopUpMenus::MTab_RowsSep)
    PUBLISHED_FIELD("MTab_InsRow", &TDM_BarPopUpMenus::MTab_InsRow)
    PUBLISHED_FIELD("MTab_DelRow", &TDM_BarPopUpMenus::MTab_DelRow)
    PUBLISHED_FIELD("MTab_Search", &TDM_BarPopUpMenus::MTab_Search)
    PUBLISHED_FIELD("MTab_Replace", &TDM_BarPopUpMenus::MTab_Replace)
    PUBLISHED_FIELD("MTab_SearchNext", &TDM_BarPopUpMenus::MTab_SearchNext)
    PUBLISHED_FIELD("MTab_FormatSep", &TDM_BarPopUpMenus::MTab_FormatSep)
    PUBLISHED_FIELD("MTab_Format", &TDM_BarPopUpMenus::MTab_Format)
    PUBLISHED_FIELD("MTab_Sort", &TDM_BarPopUpMenus::MTab_Sort)
    PUBLISHED_FIELD("MTab_Cut1", &TDM_BarPopUpMenus::MTab_Cut1)
    PUBLISHED_FIELD("MTab_Copy1", &TDM_BarPopUpMenus::MTab_Copy1)
    PUBLISHED_FIELD("MTab_Paste1", &TDM_BarPopUpMenus::MTab_Paste1)
    PUBLISHED_FIELD("MTab_Replace1", &TDM_BarPopUpMenus::MTab_Replace1)
    PUBLISHED_FIELD("PMC_PrnPrev", &TDM_BarPopUpMenus::PMC_PrnPrev)
    PUBLISHED_FIELD("M_PrintPrevHelp", &TDM_BarPopUpMenus::M_PrintPrevHelp)
    PUBLISHED_FIELD("M_PrintPrevPageUp", &TDM_BarPopUpMenus::M_PrintPrevPageUp)
    PUBLISHED_FIELD("M_PrintPrevPageDown", &TDM_BarPopUpMenus::M_PrintPrevPageDown)
    PUBLISHED_FIELD("M_PrintPrevFirstPage", &TDM_BarPopUpMenus::M_PrintPrevFirstPage)
    PUBLISHED_FIELD("M_PrintPrevLastPage", &TDM_BarPopUpMenus::M_PrintPrevLastPage)
    PUBLISHED_FIELD("M_PrintPrevGoToPage", &TDM_BarPopUpMenus::M_PrintPrevGoToPage)
    PUBLISHED_FIELD("M_PrintPrevSep", &TDM_BarPopUpMenus::M_PrintPrevSep)
    PUBLISHED_FIELD("M_PrintPrevPrint", &TDM_BarPopUpMenus::M_PrintPrevPrint)
    PUBLISHED_FIELD("M_PrintPrevFormat", &TDM_BarPopUpMenus::M_PrintPrevFormat)
    PUBLISHED_FIELD("PMC_ErrList", &TDM_BarPopUpMenus::PMC_ErrList)
    PUBLISHED_FIELD("MErrList_Help", &TDM_BarPopUpMenus::MErrList_Help)
    PUBLISHED_FIELD("MErrList_ShowError", &TDM_BarPopUpMenus::MErrList_ShowError)
    PUBLISHED_FIELD("PMC_EditKat", &TDM_BarPopUpMenus::PMC_EditKat)
    PUBLISHED_FIELD("MEditKat_Help", &TDM_BarPopUpMenus::MEditKat_Help)
    PUBLISHED_FIELD("MEditKat_Insert", &TDM_BarPopUpMenus::MEditKat_Insert)
    PUBLISHED_FIELD("MEditKat_Delete", &TDM_BarPopUpMenus::MEditKat_Delete)
    PUBLISHED_FIELD("MEditKat_SelectAll", &TDM_BarPopUpMenus::MEditKat_SelectAll)
    PUBLISHED_FIELD("MEditKat_Open", &TDM_BarPopUpMenus::MEditKat_Open)
    PUBLISHED_FIELD("MEditKat_Save", &TDM_BarPopUpMenus::MEditKat_Save)
    PUBLISHED_FIELD("PMC_Draw", &TDM_BarPopUpMenus::PMC_Draw)
    PUBLISHED_FIELD("MDraw_Help", &TDM_BarPopUpMenus::MDraw_Help)
    PUBLISHED_FIELD("MDraw_Undo", &TDM_BarPopUpMenus::MDraw_Undo)
    PUBLISHED_FIELD("MDraw_UndoSep", &TDM_BarPopUpMenus::MDraw_UndoSep)
    PUBLISHED_FIELD("MDraw_Cut", &TDM_BarPopUpMenus::MDraw_Cut)
    PUBLISHED_FIELD("MDraw_Copy", &TDM_BarPopUpMenus::MDraw_Copy)
    PUBLISHED_FIELD("MDraw_Paste", &TDM_BarPopUpMenus::MDraw_Paste)
    PUBLISHED_FIELD("MDraw_Delete", &TDM_BarPopUpMenus::MDraw_Delete)
    PUBLISHED_FIELD("MDraw_ZoomIn", &TDM_BarPopUpMenus::MDraw_ZoomIn)
    PUBLISHED_FIELD("MDraw_ZoomOut", &TDM_BarPopUpMenus::MDraw_ZoomOut)
    PUBLISHED_FIELD("MDraw_ZoomExt", &TDM_BarPopUpMenus::MDraw_ZoomExt)
    PUBLISHED_FIELD("MDraw_ZoomAll", &TDM_BarPopUpMenus::MDraw_ZoomAll)
    PUBLISHED_FIELD("MDraw_ZoomWindow", &TDM_BarPopUpMenus::MDraw_ZoomWindow)
    PUBLISHED_FIELD("MDraw_ZoomDynamic", &TDM_BarPopUpMenus::MDraw_ZoomDynamic)
    PUBLISHED_FIELD("MDraw_ZoomPrev", &TDM_BarPopUpMenus::MDraw_ZoomPrev)
    PUBLISHED_FIELD("MDraw_Pan", &TDM_BarPopUpMenus::MDraw_Pan)
    PUBLISHED_FIELD("MDraw_Repaint", &TDM_BarPopUpMenus::MDraw_Repaint)
    PUBLISHED_FIELD("MDraw_ZoomSep", &TDM_BarPopUpMenus::MDraw_ZoomSep)
    PUBLISHED_FIELD("MDraw_Plot", &TDM_BarPopUpMenus::MDraw_Plot)
    PUBLISHED_FIELD("MDraw_PlotFormat", &TDM_BarPopUpMenus::MDraw_PlotFormat)
    PUBLISHED_FIELD("MDraw_PlotPrev", &TDM_BarPopUpMenus::MDraw_PlotPrev)
    PUBLISHED_FIELD("MDraw_PlotSep", &TDM_BarPopUpMenus::MDraw_PlotSep)
    PUBLISHED_FIELD("MDraw_Layers", &TDM_BarPopUpMenus::MDraw_Layers)
    PUBLISHED_FIELD("MDraw_Labels", &TDM_BarPopUpMenus::MDraw_Labels)
    PUBLISHED_FIELD("MDraw_Properties", &TDM_BarPopUpMenus::MDraw_Properties)
    PUBLISHED_FIELD("MDraw_Cut1", &TDM_BarPopUpMenus::MDraw_Cut1)
    PUBLISHED_FIELD("MDraw_Copy1", &TDM_BarPopUpMenus::MDraw_Copy1)
    PUBLISHED_FIELD("MDraw_Paste1", &TDM_BarPopUpMenus::MDraw_Paste1)
    PUBLISHED_FIELD("MDraw_Redo1", &TDM_BarPopUpMenus::MDraw_Redo1)
    PUBLISHED_FIELD("PMC_PlotPrev", &TDM_BarPopUpMenus::PMC_PlotPrev)
    PUBLISHED_FIELD("MPlotPrev_Help", &TDM_BarPopUpMenus::MPlotPrev_Help)
    PUBLISHED_FIELD("MPlotPrev_ZoomIn", &TDM_BarPopUpMenus::MPlotPrev_ZoomIn)
    PUBLISHED_FIELD("MPlotPrev_ZoomOut", &TDM_BarPopUpMenus::MPlotPrev_ZoomOut)
    PUBLISHED_FIELD("MPlotPrev_ZoomAll", &TDM_BarPopUpMenus::MPlotPrev_ZoomAll)
    PUBLISHED_FIELD("MPlotPrev_Repaint", &TDM_BarPopUpMenus::MPlotPrev_Repaint)
    PUBLISHED_FIELD("MPlotPrev_ShowPagination", &TDM_BarPopUpMenus::MPlotPrev_ShowPagination)
    PUBLISHED_FIELD("MPlotPrev_ShowPageNumbers", &TDM_BarPopUpMenus::MPlotPrev_ShowPageNumbers)
    PUBLISHED_FIELD("MPlotPrev_PlotSep", &TDM_BarPopUpMenus::MPlotPrev_PlotSep)
    PUBLISHED_FIELD("MPlotPrev_Plot", &TDM_BarPopUpMenus::MPlotPrev_Plot)
    PUBLISHED_FIELD("MPlotPrev_PlotFormat", &TDM_BarPopUpMenus::MPlotPrev_PlotFormat)
    PUBLISHED_FIELD("MPlotPrev_SepFormat", &TDM_BarPopUpMenus::MPlotPrev_SepFormat)
    PUBLISHED_FIELD("MPlotPrev_Layers", &TDM_BarPopUpMenus::MPlotPrev_Layers)
    PUBLISHED_FIELD("MPlotPrev_Labels", &TDM_BarPopUpMenus::MPlotPrev_Labels)
    PUBLISHED_FIELD("MPlotPrev_ScrollLeft", &TDM_BarPopUpMenus::MPlotPrev_ScrollLeft)
    PUBLISHED_FIELD("MPlotPrev_ScrollRight", &TDM_BarPopUpMenus::MPlotPrev_ScrollRight)
    PUBLISHED_FIELD("MPlotPrev_ScrollUp", &TDM_BarPopUpMenus::MPlotPrev_ScrollUp)
    PUBLISHED_FIELD("MPlotPrev_ScrollDown", &TDM_BarPopUpMenus::MPlotPrev_ScrollDown)
    PUBLISHED_METHOD("PMC_EditChange", &TDM_BarPopUpMenus::PMC_EditChange)
    PUBLISHED_METHOD("PMC_TabChange", &TDM_BarPopUpMenus::PMC_TabChange)
    PUBLISHED_METHOD("PMC_DrawChange", &TDM_BarPopUpMenus::PMC_DrawChange)
    PUBLISHED_METHOD("PMC_PrnPrevChange", &TDM_BarPopUpMenus::PMC_PrnPrevChange)
    PUBLISHED_METHOD("PMC_PlotPrevChange", &TDM_BarPopUpMenus::PMC_PlotPrevChange)
    PUBLISHED_METHOD("PMC_Popup", &TDM_BarPopUpMenus::PMC_Popup)
    PUBLISHED_METHOD("MCutClick", &TDM_BarPopUpMenus::MCutClick)
    PUBLISHED_METHOD("MCopyClick", &TDM_BarPopUpMenus::MCopyClick)
    PUBLISHED_METHOD("MPasteClick", &TDM_BarPopUpMenus::MPasteClick)
    PUBLISHED_METHOD("MReplaceClick", &TDM_BarPopUpMenus::MReplaceClick)
    PUBLISHED_METHOD("MRedoClick", &TDM_BarPopUpMenus::MRedoClick)
    PUBLISHED_METHOD("MErrList_ShowErrorClick", &TDM_BarPopUpMenus::MErrList_ShowErrorClick)
    PUBLISHED_METHOD("MPlotPrev_ShowPaginationClick", &TDM_BarPopUpMenus::MPlotPrev_ShowPaginationClick)
    PUBLISHED_METHOD("MPlotPrev_ShowPageNumbersClick", &TDM_BarPopUpMenus::MPlotPrev_ShowPageNumbersClick)
END_CLASS

TDM_BarPopUpMenus* DM_BarPopUpMenus() { return Instance; }

TDM_BarPopUpMenus::TDM_BarPopUpMenus(TComponent* AOwner) : TDataModule(AOwner) {
    // A second instance leaves the first one in place and does not become the global one.
    if (!Instance) Instance = this;
}

TDM_BarPopUpMenus::~TDM_BarPopUpMenus() {
    // The shared pointer is cleared only if it still points to this object's menu. Another
    // instance's menu, or one set from elsewhere, is left alone, while a pointer to a menu that is
    // going away is not left behind.
    if (SharedEditPopupMenu() == PMC_Edit) SharedEditPopupMenu() = nullptr;
    if (Instance == this) Instance = nullptr;
}

void TDM_BarPopUpMenus::DoCreate() {
    TDataModule::DoCreate();
    // Only the global instance publishes its edit menu, so a second module cannot replace the
    // shared one. The inherited step has already run by this point.
    if (Instance == this) SharedEditPopupMenu() = PMC_Edit;
}

// Sets visibilities from the current state of the items and ignores which item changed, so it
// gives the same result however often it runs. For example, with MEdit_Undo hidden and MEdit_Var
// visible, MEdit_UndoSep is hidden and MEdit_VarSep is shown.
void TDM_BarPopUpMenus::PMC_EditChange(TObject*, TMenuItem*, bool) {
    // The Show calls below bring the handler back in while the flag is set. Returning here ends
    // that recursion, and the outer call still finishes all its updates.
    if (FUpdating) return;
    TGuard G(FUpdating);
    // The duplicates are hidden again on each pass, so making one visible elsewhere lasts only
    // until the next change.
    for (TMenuItem* I : {MEdit_Cut1, MEdit_Copy1, MEdit_Paste1}) Show(I, false);
    Show(MEdit_VarSep, Shown(MEdit_Var));
    Show(MEdit_UndoSep, Shown(MEdit_Undo));
}

void TDM_BarPopUpMenus::PMC_TabChange(TObject*, TMenuItem*, bool) {
    if (FUpdating) return;
    TGuard G(FUpdating);
    for (TMenuItem* I : {MTab_Cut1, MTab_Copy1, MTab_Paste1, MTab_Replace1}) Show(I, false);
    // One visible item is enough to keep a separator: with MTab_InsRow hidden and MTab_DelRow
    // shown, the test is false || true and the separator stays. It goes only when both are hidden.
    Show(MTab_RowsSep, Shown(MTab_InsRow) || Shown(MTab_DelRow));
    Show(MTab_FormatSep, Shown(MTab_Sort) || Shown(MTab_Format));
    Show(MTab_UndoSep, Shown(MTab_Undo));
}

// The separators depend only on items this handler does not touch, so the order of the statements
// does not matter. A new test that reads an item set here would have to come after that item's
// update.
void TDM_BarPopUpMenus::PMC_DrawChange(TObject*, TMenuItem*, bool) {
    if (FUpdating) return;
    TGuard G(FUpdating);
    for (TMenuItem* I : {MDraw_Cut1, MDraw_Copy1, MDraw_Paste1, MDraw_Redo1}) Show(I, false);
    Show(MDraw_UndoSep, Shown(MDraw_Undo));
    // Three items share this separator, so it disappears only when properties, layers and labels
    // are all hidden.
    Show(MDraw_PlotSep, Shown(MDraw_Properties) || Shown(MDraw_Layers) || Shown(MDraw_Labels));
    Show(MDraw_ZoomSep, Shown(MDraw_Plot) || Shown(MDraw_PlotPrev));
}

// Same scheme as the other change handlers, but this menu has no duplicate items to hide, so only
// its separator is updated.
void TDM_BarPopUpMenus::PMC_PrnPrevChange(TObject*, TMenuItem*, bool) {
    if (FUpdating) return;
    TGuard G(FUpdating);
    Show(M_PrintPrevSep, Shown(M_PrintPrevFormat) || Shown(M_PrintPrevPrint));
}

void TDM_BarPopUpMenus::PMC_PlotPrevChange(TObject*, TMenuItem*, bool) {
    if (FUpdating) return;
    TGuard G(FUpdating);
    Show(MPlotPrev_PlotSep, Shown(MPlotPrev_PlotFormat) || Shown(MPlotPrev_Plot));
    Show(MPlotPrev_SepFormat, Shown(MPlotPrev_Layers) || Shown(MPlotPrev_Labels));
    // The scroll items are kept out of the visible menu in the same way as the duplicates in the
    // other menus.
    for (TMenuItem* I : {MPlotPrev_ScrollLeft, MPlotPrev_ScrollRight, MPlotPrev_ScrollUp, MPlotPrev_ScrollDown}) Show(I, false);
}

void TDM_BarPopUpMenus::PMC_Popup(TObject* Sender) {
    // The actions look for their target at the focus.
    auto* Menu = dynamic_cast<TPopupMenu*>(Sender);
    // If the sender is not a popup menu, or the menu was opened on something that is not a
    // windowed control, W is null and focus stays where it was. CanFocus is asked first because a
    // hidden or disabled control cannot take focus.
    if (auto* W = dynamic_cast<TWinControl*>(Menu ? Menu->PopupComponent() : nullptr); W && W->CanFocus()) W->SetFocus();
}

// This handler and the four after it fetch the actions module at each click instead of keeping a
// pointer, so they do nothing when there is no module. The target is not passed along; the action
// finds it through the focus.
void TDM_BarPopUpMenus::MCutClick(TObject*) {
    if (TDM_Actions* M = DM_Actions()) RunAction(M->act_EditExCut);
}
void TDM_BarPopUpMenus::MCopyClick(TObject*) {
    if (TDM_Actions* M = DM_Actions()) RunAction(M->act_EditExCopy);
}
void TDM_BarPopUpMenus::MPasteClick(TObject*) {
    if (TDM_Actions* M = DM_Actions()) RunAction(M->act_EditExPaste);
}
void TDM_BarPopUpMenus::MRedoClick(TObject*) {
    if (TDM_Actions* M = DM_Actions()) RunAction(M->act_EditExRedo);
}
void TDM_BarPopUpMenus::MReplaceClick(TObject*) {
    if (TDM_Actions* M = DM_Actions()) RunAction(M->act_EditExReplace);
}

void TDM_BarPopUpMenus::MErrList_ShowErrorClick(TObject*) {
    // Acts as if Enter had been pressed in the focused window, so that control's own key handling
    // does the work. SendMessage calls the window procedure directly and returns when it is done;
    // it bypasses the message queue, so no WM_CHAR is generated and no key-up follows. GetFocus
    // gives null when no window of this thread has the focus, and then nothing is sent.
    if (HWND Focus = GetFocus()) SendMessage(Focus, WM_KEYDOWN, VK_RETURN, 0);
}

void TDM_BarPopUpMenus::MPlotPrev_ShowPaginationClick(TObject*) {
    // The new state is the opposite of the item's check mark, so the menu item itself holds the
    // setting. If it was checked, Checked is false: the mark is removed, the page number item is
    // disabled and the preview gets false.
    const bool Checked = !MPlotPrev_ShowPagination->Checked();
    MPlotPrev_ShowPagination->SetChecked(Checked);
    // Page numbers can be switched only while pagination is on. Just the enabled state changes, so
    // the item's check mark survives turning pagination off and on again.
    MPlotPrev_ShowPageNumbers->SetEnabled(Checked);
    // The menu items have already changed by now, so they flip even when no preview with data is
    // there to receive the setting.
    if (TPlotPrevTarget* P = PlotPrevOf(PMC_PlotPrev)) {
        P->SetShowPagination(Checked);
        // The repaint comes after the setter so that the preview is drawn with the new value.
        P->PlotPrevCommand(ppRepaint);
    }
}

// Works like the pagination toggle, but no other item depends on it, so only its own check mark
// and the preview change.
void TDM_BarPopUpMenus::MPlotPrev_ShowPageNumbersClick(TObject*) {
    const bool Checked = !MPlotPrev_ShowPageNumbers->Checked();
    MPlotPrev_ShowPageNumbers->SetChecked(Checked);
    if (TPlotPrevTarget* P = PlotPrevOf(PMC_PlotPrev)) {
        P->SetShowPageNumbers(Checked);
        P->PlotPrevCommand(ppRepaint);
    }
}
