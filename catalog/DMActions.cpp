/*
 * Implements the shared menu and toolbar actions and the data module that holds them. An action
 * first lets TAction look for a target: HandlesTarget says which controls qualify, UpdateTarget
 * sets the enabled state and ExecuteTarget does the work. Edit and drawing actions can then fall
 * back to the window in CurrentDrawWindow(), and window actions use MdiHost(), so both variables
 * must be null or point to living objects. Controls are recognised by the interfaces they
 * implement. DM_Actions() gives the shared module, whose pictures also serve as common images and
 * state glyphs.
 */
#include "DMActions.h"

#include "CatListBox.h"
#include "DMBarPopUpMenus.h"
#include "DMSystem.h"
#include "PageLayOut.h"

#include "components/ComponentTypes.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/StdCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/system/Clipboard.h"
#include "platform/windows/Resources.h"
#include "platform/windows/WinApi.h"

namespace {

// The first module created takes this place and gives it up in its destructor; a later one does
// not replace it.
TDM_Actions* Instance = nullptr;

constexpr int HELP_HELPONHELP = 0x0004;
constexpr int HELP_FINDER = 0x000B;

// The kinds of control an edit action serves.
TCustomEdit* AsEdit(TObject* C) { return dynamic_cast<TCustomEdit*>(C); }
TCustomComboBox* AsCombo(TObject* C) { return dynamic_cast<TCustomComboBox*>(C); }
// Tables, drawings and previews are recognised by interface, whatever their window class. All
// these casts answer null for a null or foreign object, so callers can try one after another.
TTableTarget* AsTable(TObject* C) { return dynamic_cast<TTableTarget*>(C); }
TDrawTarget* AsDraw(TObject* C) { return dynamic_cast<TDrawTarget*>(C); }
TPlotPrevTarget* AsPlotPrev(TObject* C) { return dynamic_cast<TPlotPrevTarget*>(C); }

// A combo box's focus is on its edit window: the active control counts too.
bool IsFocused(TObject* C) {
    auto* W = dynamic_cast<TWinControl*>(C);
    return W && (W->Focused() || (Screen && Screen->ActiveControl() == W));
}

// The current drawing window, when there is one that can take the focus.
TControl* CurrentDrawFallback() {
    TWinControl* W = CurrentDrawWindow();
    // The null result covers three cases: no window set, a window that is no drawing target, and
    // one that cannot take the focus at the moment.
    return W && AsDraw(W) && W->CanFocus() ? W : nullptr;
}

HWND HandleOf(TControl* C) {
    auto* W = dynamic_cast<TWinControl*>(C);
    return W ? W->Handle() : nullptr;
}

bool ClipboardHasText() { return Clipboard()->HasFormat(CF_TEXT); }

bool ComboHasSelection(TCustomComboBox* C) { return C->SelLength() > 0; }

TDrawCommand DrawCommandOf(TTableCommand C) {
    // Only the clipboard and undo commands come here. Anything without a case turns into redo, so
    // a new command needs its own line: tcClear, for example, becomes dcDelete.
    switch (C) {
        case tcCopy: return dcCopy;
        case tcCut: return dcCut;
        case tcClear: return dcDelete;
        case tcPaste: return dcPaste;
        case tcUndo: return dcUndo;
        default: return dcRedo;
    }
}

// Runs a clipboard or undo command on any of the edit targets: the standard message to an edit or combo
// box, the command to a table, cell editor or drawing window.
void RunEditCommand(TControl* Target, TTableCommand Command) {
    // The order decides for a control of several kinds: a table target gets a command, even when
    // it is also an edit. For plain edits and combo boxes the command value itself is sent as the
    // message, so the values of TTableCommand used here must stay equal to the Windows message
    // numbers.
    if (TTableTarget* T = AsTable(Target)) T->TableCommand(Command);
    else if (TDrawTarget* D = AsDraw(Target)) D->DrawCommand(DrawCommandOf(Command));
    else if (HWND H = HandleOf(Target)) SendMessage(H, UINT(Command), 0, 0);
}

// The table of a table target: a cell editor's table, or the table itself.
TTableTarget* TableOf(TControl* Target) {
    TTableTarget* T = AsTable(Target);
    if (!T) return nullptr;
    // A cell editor names its table; a target that is the table itself gives null here and stands
    // for itself.
    TTableTarget* Owner = T->CellEditorTable();
    return Owner ? Owner : T;
}

}  // namespace

// Returned by reference, so that the current drawing window can be stored here.
// CurrentDrawFallback uses the pointer without checking that the window still exists, so whoever
// sets it must reset it before the window goes away.
TWinControl*& CurrentDrawWindow() {
    static TWinControl* W = nullptr;
    return W;
}

// One host for the whole program, null until set; in that time the window actions are disabled or
// do nothing.
TMdiHost*& MdiHost() {
    static TMdiHost* H = nullptr;
    return H;
}

// ---- TQVImageList ----

IMPLEMENT_CLASS(TQVImageList, TImageList)

void TQVImageList::Change() {
    // DataModuleCreate holds notices back while it loads pictures. A held notice is dropped, not
    // sent later.
    if (!SuppressChange) TImageList::Change();
}

// ---- Edit actions ----

IMPLEMENT_CLASS(TEditExAction, TAction)

bool TEditExAction::Execute() {
    if (TAction::Execute()) return true;
    // No focused control of the kind: the current drawing window, without the focus.
    if (!Enabled()) return false;
    // A null target asks CorrectTarget for the fallback alone, which in this class exists only
    // when DrawWindowTarget() is true and the drawing window can take the focus.
    if (TControl* D = CorrectTarget(nullptr)) {
        ExecuteTarget(D);
        return true;
    }
    return false;
}

// Has to follow the same order as Execute; otherwise the button could be enabled for one target
// and act on another.
bool TEditExAction::Update() {
    if (TAction::Update()) return true;
    if (TControl* D = CorrectTarget(nullptr)) {
        UpdateTarget(D);
        return true;
    }
    return false;
}

TControl* TEditExAction::CorrectTarget(TObject* Target) {
    auto* C = dynamic_cast<TControl*>(Target);
    // Text controls and tables count only with the focus, so that Copy does not act on an edit the
    // user is not in.
    if (C && (AsEdit(C) || AsCombo(C) || AsTable(C)) && IsFocused(C)) return C;
    if (C && DrawWindowTarget() && AsDraw(C)) return C;
    if (C && AsDraw(C) && !DrawWindowTarget()) return nullptr;
    // An unfocused edit also ends up here: for an action that serves drawings it is replaced by
    // the current drawing window.
    return DrawWindowTarget() ? CurrentDrawFallback() : nullptr;
}

bool TEditExAction::HandlesTarget(TObject* Target) {
    // Only the focused control or a drawing window itself: the fallback is taken when no control of the
    // chain is a target (Execute, Update).
    auto* C = dynamic_cast<TControl*>(Target);
    if (!C) return false;
    if ((AsEdit(C) || AsCombo(C) || AsTable(C)) && IsFocused(C)) return true;
    return DrawWindowTarget() && AsDraw(C);
}

void TEditExAction::UpdateTarget(TObject* Target) {
    // Resolved again because the control passed in may not be a target itself; no target disables
    // the action.
    TControl* C = CorrectTarget(Target);
    SetEnabled(C && EnabledFor(C));
}

void TEditExAction::ExecuteTarget(TObject* Target) {
    if (TControl* C = CorrectTarget(Target)) ExecuteOn(C);
}

BEGIN_CLASS(TEditExCopy, TEditExAction)
END_CLASS
bool TEditExCopy::EnabledFor(TControl* Target) {
    if (TCustomEdit* E = AsEdit(Target)) return E->SelLength() > 0;
    if (TCustomComboBox* C = AsCombo(Target)) return ComboHasSelection(C);
    if (TTableTarget* T = AsTable(Target)) return T->HasSelection();
    if (TDrawTarget* D = AsDraw(Target)) return D->CanDrawCommand(dcCopy);
    return false;
}
void TEditExCopy::ExecuteOn(TControl* Target) { RunEditCommand(Target, tcCopy); }

BEGIN_CLASS(TEditExCut, TEditExAction)
END_CLASS
namespace {
// Shared by Cut and Delete, since both remove the selection and need a target that can be changed.
bool CutEnabled(TControl* Target) {
    if (TCustomEdit* E = AsEdit(Target)) return !E->ReadOnly() && E->SelLength() > 0;
    if (TCustomComboBox* C = AsCombo(Target)) return ComboHasSelection(C);
    if (TTableTarget* T = AsTable(Target)) return !T->ReadOnly() && T->HasSelection();
    // A drawing is asked about deleting even for Cut, so both actions are enabled together.
    if (TDrawTarget* D = AsDraw(Target)) return D->CanDrawCommand(dcDelete);
    return false;
}
}  // namespace
bool TEditExCut::EnabledFor(TControl* Target) { return CutEnabled(Target); }
void TEditExCut::ExecuteOn(TControl* Target) { RunEditCommand(Target, tcCut); }

BEGIN_CLASS(TEditExDelete, TEditExAction)
END_CLASS
bool TEditExDelete::EnabledFor(TControl* Target) { return CutEnabled(Target); }
void TEditExDelete::ExecuteOn(TControl* Target) { RunEditCommand(Target, tcClear); }

BEGIN_CLASS(TEditExPaste, TEditExAction)
END_CLASS
bool TEditExPaste::EnabledFor(TControl* Target) {
    // Comes before the text test, because a drawing decides for itself whether there is something
    // it can paste.
    if (TDrawTarget* D = AsDraw(Target)) return D->CanDrawCommand(dcPaste);
    // The kinds below are refused without text on the clipboard.
    if (!ClipboardHasText()) return false;
    if (TCustomEdit* E = AsEdit(Target)) return !E->ReadOnly();
    // These two styles have an edit part; a pure drop-down list offers nowhere to paste.
    if (TCustomComboBox* C = AsCombo(Target)) return C->Style() == csDropDown || C->Style() == csSimple;
    // Inside a cell editor the text goes into the cell, so only the read-only state matters; a
    // whole table applies its own rule in CanPaste.
    if (TTableTarget* T = AsTable(Target)) return T->CellEditorTable() ? !T->ReadOnly() : T->CanPaste();
    return false;
}
void TEditExPaste::ExecuteOn(TControl* Target) { RunEditCommand(Target, tcPaste); }

BEGIN_CLASS(TEditExUndo, TEditExAction)
END_CLASS
bool TEditExUndo::EnabledFor(TControl* Target) {
    if (TCustomEdit* E = AsEdit(Target)) return E->CanUndo();
    // An action update runs often, so it should not create the window just to ask: without a
    // handle there is nothing to undo.
    if (TCustomComboBox* C = AsCombo(Target)) return C->HandleAllocated() && SendMessage(C->Handle(), EM_CANUNDO, 0, 0) != 0;
    if (TTableTarget* T = AsTable(Target)) return T->CanUndo();
    if (TDrawTarget* D = AsDraw(Target)) return D->CanDrawCommand(dcUndo);
    return false;
}
void TEditExUndo::ExecuteOn(TControl* Target) { RunEditCommand(Target, tcUndo); }

BEGIN_CLASS(TEditExSelectAll, TEditExAction)
END_CLASS
bool TEditExSelectAll::EnabledFor(TControl* Target) {
    if (TTableTarget* T = AsTable(Target)) return T->HasText();
    auto* W = dynamic_cast<TWinControl*>(Target);
    return W && W->HandleAllocated() && !W->Text().isEmpty();
}
void TEditExSelectAll::ExecuteOn(TControl* Target) {
    // Each kind has its own way. CB_SETEDITSEL packs start and end into one value, here 0 and
    // 0xFFFF, which Windows reads as -1, the end of the text; EM_SETSEL gets 0 and -1 to the same
    // effect.
    if (TTableTarget* T = AsTable(Target)) T->TableCommand(tcSelectAll);
    else if (TCustomComboBox* C = AsCombo(Target)) SendMessage(C->Handle(), CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
    else if (HWND H = HandleOf(Target)) SendMessage(H, EM_SETSEL, 0, -1);
}

BEGIN_CLASS(TEditExVar, TEditExAction)
END_CLASS
bool TEditExVar::EnabledFor(TControl*) { return false; }
void TEditExVar::ExecuteOn(TControl*) {}

BEGIN_CLASS(TEditExSearch, TEditExAction)
END_CLASS
bool TEditExSearch::EnabledFor(TControl* Target) {
    TTableTarget* T = AsTable(Target);
    // With a cell editor open there is a cell to search from, so only the table itself has to
    // prove that it has rows.
    return T && (T->CellEditorTable() || T->HasRows());
}
void TEditExSearch::ExecuteOn(TControl* Target) {
    // Searching covers the table, so the command goes past the cell editor to its table.
    if (TTableTarget* T = TableOf(Target)) T->TableCommand(tcSearch);
}

BEGIN_CLASS(TEditExSearchNext, TEditExSearch)
END_CLASS
bool TEditExSearchNext::EnabledFor(TControl* Target) { return TEditExSearch::EnabledFor(Target); }
void TEditExSearchNext::ExecuteOn(TControl* Target) {
    if (TTableTarget* T = TableOf(Target)) T->TableCommand(tcSearchNext);
}

BEGIN_CLASS(TEditExReplace, TEditExAction)
END_CLASS
bool TEditExReplace::EnabledFor(TControl* Target) {
    TTableTarget* T = AsTable(Target);
    if (!T) return false;
    // While a cell is edited, the table's read-only flag decides and not the editor's, because the
    // command will go to the table.
    if (TTableTarget* Table = T->CellEditorTable()) return !Table->ReadOnly();
    return !T->ReadOnly() && T->HasRows();
}
void TEditExReplace::ExecuteOn(TControl* Target) {
    if (TTableTarget* T = TableOf(Target)) T->TableCommand(tcReplace);
}

// Defines a table action whole: Test is the name of the table's query and Command the code sent to
// it. TEditExInsRow, for instance, is enabled when CanInsertRow() is true and sends tcInsRow. Both
// go through TableOf, so they work on the table even while a cell editor has the focus.
#define ARD_TABLE_ACTION(Name, Test, Command)                                     \
    BEGIN_CLASS(Name, TEditExAction)                                              \
    END_CLASS                                                                     \
    bool Name::EnabledFor(TControl* Target) {                                     \
        TTableTarget* T = TableOf(Target);                                        \
        return T && T->Test();                                                    \
    }                                                                             \
    void Name::ExecuteOn(TControl* Target) {                                      \
        if (TTableTarget* T = TableOf(Target)) T->TableCommand(Command);          \
    }

ARD_TABLE_ACTION(TEditExInsRow, CanInsertRow, tcInsRow)
ARD_TABLE_ACTION(TEditExDelRow, CanDeleteRow, tcDelRow)
ARD_TABLE_ACTION(TEditExSort, CanSort, tcSort)
ARD_TABLE_ACTION(TEditExFormat, CanFormat, tcFormat)
ARD_TABLE_ACTION(TTabPrint, CanPrint, tcPrint)

BEGIN_CLASS(TEditExRedo, TEditExAction)
END_CLASS

bool TEditExRedo::HandlesTarget(TObject* Target) {
    auto* C = dynamic_cast<TControl*>(Target);
    // Narrower than the base class: edits and combo boxes are left out, while a drawing qualifies
    // without asking DrawWindowTarget().
    return C && ((AsTable(C) && IsFocused(C)) || AsDraw(C));
}

TControl* TEditExRedo::CorrectTarget(TObject* Target) {
    auto* C = dynamic_cast<TControl*>(Target);
    if (C && ((AsTable(C) && IsFocused(C)) || AsDraw(C))) return C;
    // Any other target, null included, leads to the current drawing window; the inherited Execute
    // and Update rely on this when they pass null.
    return CurrentDrawFallback();
}

bool TEditExRedo::EnabledFor(TControl* Target) {
    if (TTableTarget* T = AsTable(Target)) return T->CanRedo();
    if (TDrawTarget* D = AsDraw(Target)) return D->CanDrawCommand(dcRedo);
    return false;
}

void TEditExRedo::ExecuteOn(TControl* Target) { RunEditCommand(Target, tcRedo); }

// ---- Editable catalogue list ----

IMPLEMENT_CLASS(TEditKatLBAction, TAction)

bool TEditKatLBAction::HandlesTarget(TObject* Target) {
    auto* L = dynamic_cast<TEditCatListBox*>(Target);
    // Only the focused list counts, so with two lists on screen the command cannot reach the wrong
    // one.
    return L && L->Focused();
}

void TEditKatLBAction::UpdateTarget(TObject* Target) {
    auto* L = dynamic_cast<TEditCatListBox*>(Target);
    SetEnabled(L && EnabledFor(L));
}

void TEditKatLBAction::ExecuteTarget(TObject* Target) {
    if (auto* L = dynamic_cast<TEditCatListBox*>(Target)) ExecuteOn(L);
}

// Creates only the class description; each action adds its own test and its own call to the list.
#define ARD_KATLB_IMPL(Name) \
    BEGIN_CLASS(Name, TEditKatLBAction) \
    END_CLASS

ARD_KATLB_IMPL(TEditKatLBOk)
bool TEditKatLBOk::EnabledFor(TEditCatListBox* L) { return L->Items()->Count() > 0; }
void TEditKatLBOk::ExecuteOn(TEditCatListBox* L) { L->CommitCurrent(); }

ARD_KATLB_IMPL(TEditKatLBCancel)
bool TEditKatLBCancel::EnabledFor(TEditCatListBox* L) { return L->Items()->Count() > 0; }
void TEditKatLBCancel::ExecuteOn(TEditCatListBox* L) { L->CancelCurrent(); }

ARD_KATLB_IMPL(TEditKatLBInsert)
bool TEditKatLBInsert::EnabledFor(TEditCatListBox* L) { return L->CanInsert(); }
void TEditKatLBInsert::ExecuteOn(TEditCatListBox* L) { L->InsertNew(); }

ARD_KATLB_IMPL(TEditKatLBDelete)
bool TEditKatLBDelete::EnabledFor(TEditCatListBox* L) { return L->CanModifySelected(); }
void TEditKatLBDelete::ExecuteOn(TEditCatListBox* L) { L->DeleteSelected(); }

ARD_KATLB_IMPL(TEditKatLBSelectAll)
bool TEditKatLBSelectAll::EnabledFor(TEditCatListBox* L) { return L->Items()->Count() > 0 && L->MultiSelect(); }
void TEditKatLBSelectAll::ExecuteOn(TEditCatListBox* L) { L->SelectAll(); }

ARD_KATLB_IMPL(TEditKatLBOpen)
bool TEditKatLBOpen::EnabledFor(TEditCatListBox* L) { return L->CanLoad(); }
void TEditKatLBOpen::ExecuteOn(TEditCatListBox* L) {
    String FileName;
    // The dialog is an installable hook and may be missing, in which case nothing happens. False
    // asks for a file to read and True, in TEditKatLBSave, for one to write; a False answer leaves
    // the list as it is. The row index is read after the dialog has closed.
    if (CatFileDialog() && CatFileDialog()(L->Cat(), false, FileName)) L->ImportFromFile(L->ItemIndex(), FileName);
}

ARD_KATLB_IMPL(TEditKatLBSave)
bool TEditKatLBSave::EnabledFor(TEditCatListBox* L) { return L->CanStore() && L->SelCount() > 0; }
void TEditKatLBSave::ExecuteOn(TEditCatListBox* L) {
    String FileName;
    if (CatFileDialog() && CatFileDialog()(L->Cat(), true, FileName)) L->ExportSelected(FileName);
}

// ---- Drawing actions ----

IMPLEMENT_CLASS(TDrawAction, TAction)

TControl* TDrawAction::CorrectTarget(TObject* Target) {
    auto* C = dynamic_cast<TControl*>(Target);
    if (C && (AsDraw(C) || AsPlotPrev(C))) return C;
    return CurrentDrawFallback();
}

bool TDrawAction::HandlesTarget(TObject* Target) {
    auto* C = dynamic_cast<TControl*>(Target);
    if (!C) return false;
    if (AsDraw(C)) return true;
    // A negative PlotPrevCommand() marks an action that previews do not know; they then do not
    // handle it.
    return AsPlotPrev(C) && PlotPrevCommand() >= 0;
}

bool TDrawAction::Execute() {
    if (TAction::Execute()) return true;
    if (!Enabled()) return false;
    if (TControl* D = CurrentDrawFallback()) {
        ExecuteTarget(D);
        return true;
    }
    return false;
}

bool TDrawAction::Update() {
    if (TAction::Update()) return true;
    // HandlesTarget is asked as well, because a derived action may turn down a drawing, as
    // TDrawZoomPrev does when dcZoomPrev is not possible.
    if (TControl* D = CurrentDrawFallback(); D && HandlesTarget(D)) {
        UpdateTarget(D);
        return true;
    }
    return false;
}

void TDrawAction::UpdateTarget(TObject* Target) {
    TControl* C = CorrectTarget(Target);
    // A drawing is asked about the command unless the action is always enabled. A preview needs a
    // known command and, where PlotPrevNeedsHandler() says so, a handler for it; the cast to
    // TPlotPrevCommand is made only after negative values are ruled out.
    if (TDrawTarget* D = AsDraw(C)) SetEnabled(AlwaysEnabled() || D->CanDrawCommand(Command()));
    else if (TPlotPrevTarget* P = AsPlotPrev(C))
        SetEnabled(PlotPrevCommand() >= 0 && (!PlotPrevNeedsHandler() || P->HasHandler(TPlotPrevCommand(PlotPrevCommand()))));
    else SetEnabled(false);
}

void TDrawAction::ExecuteTarget(TObject* Target) {
    TControl* C = CorrectTarget(Target);
    if (TDrawTarget* D = AsDraw(C)) ExecuteOnDraw(D);
    else if (TPlotPrevTarget* P = AsPlotPrev(C); P && PlotPrevCommand() >= 0 && PlotPrevCommand() != ppNothing)
        ExecuteOnPlotPrev(P);
}

// Supplies class information only, with no behaviour; a class that needs its own property or
// method body, such as TDrawZoomValue, is written out below.
#define ARD_DRAW_IMPL(Name) \
    BEGIN_CLASS(Name, TDrawAction) \
    END_CLASS
ARD_DRAW_IMPL(TDrawZoomIn)
ARD_DRAW_IMPL(TDrawZoomOut)
ARD_DRAW_IMPL(TDrawZoomExt)
ARD_DRAW_IMPL(TDrawZoomAll)
ARD_DRAW_IMPL(TDrawZoomWindow)
ARD_DRAW_IMPL(TDrawZoomDynamic)
ARD_DRAW_IMPL(TDrawPan)
ARD_DRAW_IMPL(TDrawRepaint)
ARD_DRAW_IMPL(TDrawPlot)
ARD_DRAW_IMPL(TDrawPlotPrev)
ARD_DRAW_IMPL(TDrawPlotFormat)
ARD_DRAW_IMPL(TDrawEditProperties)
ARD_DRAW_IMPL(TDrawEditLayers)
ARD_DRAW_IMPL(TDrawEditLabels)
ARD_DRAW_IMPL(TDrawChangeLayer)
ARD_DRAW_IMPL(TDrawGroup)
ARD_DRAW_IMPL(TDrawUnGroup)
ARD_DRAW_IMPL(TDrawMirrorL)
ARD_DRAW_IMPL(TDrawMirrorR)
ARD_DRAW_IMPL(TDrawMirrorT)
ARD_DRAW_IMPL(TDrawMirrorB)
ARD_DRAW_IMPL(TDrawNextTop)
ARD_DRAW_IMPL(TDrawNextLeft)
ARD_DRAW_IMPL(TDrawNextRight)

BEGIN_CLASS(TDrawZoomPrev, TDrawAction)
END_CLASS

bool TDrawZoomPrev::HandlesTarget(TObject* Target) {
    TDrawTarget* D = AsDraw(dynamic_cast<TControl*>(Target));
    // Stricter than the base: a drawing that cannot go back to an earlier zoom is no target at
    // all, and plot previews never are.
    return D && D->CanDrawCommand(dcZoomPrev);
}

BEGIN_CLASS(TDrawZoomValue, TDrawAction)
    PROPERTY("ZoomValue", &TDrawZoomValue::ZoomValue, &TDrawZoomValue::SetZoomValue) DEFAULT(100)
END_CLASS

void TDrawZoomValue::ExecuteOnDraw(TDrawTarget* Draw) {
    // The scale is the inverse of the percentage: 50 gives 2.0, 100 gives 1.0 and 200 gives 0.5.
    // Zero and negative values are ignored, which also rules out a division by zero.
    if (FZoomValue > 0) Draw->SetScale(100.0 / FZoomValue);
}

// The preview takes the percentage as it is, so 50 is passed as 50 and not as 2.0.
void TDrawZoomValue::ExecuteOnPlotPrev(TPlotPrevTarget* Prev) { Prev->SetScale(FZoomValue); }

// ---- Plot preview ----

IMPLEMENT_CLASS(TPlotPrevAction, TAction)

bool TPlotPrevAction::HandlesTarget(TObject* Target) {
    TPlotPrevTarget* P = AsPlotPrev(Target);
    // A preview without data or layout has nothing to paginate, so the action passes it by.
    return P && IsFocused(Target) && P->HasPlotData() && P->HasLayout();
}

IMPLEMENT_CLASS(TPlotPrevShowPagination, TPlotPrevAction)

void TPlotPrevShowPagination::UpdateTarget(TObject* Target) {
    // Enabled without a test, as HandlesTarget has already chosen the preview; the check mark is
    // read back because the preview's setting is the one that counts.
    SetEnabled(true);
    if (TPlotPrevTarget* P = AsPlotPrev(Target)) SetChecked(P->ShowPagination());
}

void TPlotPrevShowPagination::ExecuteTarget(TObject* Target) {
    // The action's check mark leads: it is flipped first and then copied to the preview, so
    // UpdateTarget must have brought the two in step before. The repaint makes the change visible.
    SetChecked(!Checked());
    if (TPlotPrevTarget* P = AsPlotPrev(Target)) {
        P->SetShowPagination(Checked());
        P->PlotPrevCommand(ppRepaint);
    }
}

IMPLEMENT_CLASS(TPlotPrevShowPageNumbers, TPlotPrevAction)

void TPlotPrevShowPageNumbers::UpdateTarget(TObject* Target) {
    TPlotPrevTarget* P = AsPlotPrev(Target);
    // Page numbers belong to the pagination marks and cannot be switched without them.
    SetEnabled(P && P->ShowPagination());
    if (P) SetChecked(P->ShowPageNumbers());
}

void TPlotPrevShowPageNumbers::ExecuteTarget(TObject* Target) {
    SetChecked(!Checked());
    if (TPlotPrevTarget* P = AsPlotPrev(Target)) {
        P->SetShowPageNumbers(Checked());
        P->PlotPrevCommand(ppRepaint);
    }
}

// ---- Error list ----

IMPLEMENT_CLASS(TErrListAction, TAction)
IMPLEMENT_CLASS(TErrListShowError, TErrListAction)
IMPLEMENT_CLASS(TErrListCheckItem, TErrListAction)
IMPLEMENT_CLASS(TErrListHelpItem, TErrListAction)
IMPLEMENT_CLASS(TErrListShowCheckBox, TErrListAction)
IMPLEMENT_CLASS(TErrListShowHelpBtn, TErrListAction)
IMPLEMENT_CLASS(TErrListShowUnderline, TErrListAction)

// ---- Print preview ----

IMPLEMENT_CLASS(TPrintPrevAction, TAction)

bool TPrintPrevAction::HandlesTarget(TObject* Target) {
    return dynamic_cast<TPrintPrevTarget*>(Target) && IsFocused(Target);
}

void TPrintPrevAction::UpdateTarget(TObject* Target) {
    auto* P = dynamic_cast<TPrintPrevTarget*>(Target);
    SetEnabled(P && EnabledFor(P));
}

void TPrintPrevAction::ExecuteTarget(TObject* Target) {
    auto* P = dynamic_cast<TPrintPrevTarget*>(Target);
    // The same object is passed twice: as a window for the actions that send keys, and as a
    // preview for those that call it directly.
    if (P) ExecuteOn(dynamic_cast<TWinControl*>(Target), P);
}

#define ARD_PRINTPREV_IMPL(Name) \
    BEGIN_CLASS(Name, TPrintPrevAction) \
    END_CLASS

namespace {
void SendPageKey(TWinControl* W, WPARAM Key) {
    // The paging actions imitate a key press, so the preview's own key handling does the turning.
    // SendMessage returns only after the key has been handled.
    if (W) SendMessage(W->Handle(), WM_KEYDOWN, Key, 0);
}
}  // namespace

// Page 0 is the first, so there is a page to go back to as soon as CurrentPage() is above 0.
ARD_PRINTPREV_IMPL(TPrintPrevPageUp)
bool TPrintPrevPageUp::EnabledFor(TPrintPrevTarget* P) { return P->HasPrintData() && P->CurrentPage() > 0; }
void TPrintPrevPageUp::ExecuteOn(TWinControl* W, TPrintPrevTarget*) { SendPageKey(W, VK_PRIOR); }

ARD_PRINTPREV_IMPL(TPrintPrevFirstPage)
bool TPrintPrevFirstPage::EnabledFor(TPrintPrevTarget* P) { return P->HasPrintData() && P->CurrentPage() > 0; }
void TPrintPrevFirstPage::ExecuteOn(TWinControl* W, TPrintPrevTarget*) { SendPageKey(W, VK_HOME); }

ARD_PRINTPREV_IMPL(TPrintPrevPageDown)
bool TPrintPrevPageDown::EnabledFor(TPrintPrevTarget* P) { return P->CurrentPage() < P->LastPage(); }
void TPrintPrevPageDown::ExecuteOn(TWinControl* W, TPrintPrevTarget*) { SendPageKey(W, VK_NEXT); }

ARD_PRINTPREV_IMPL(TPrintPrevLastPage)
bool TPrintPrevLastPage::EnabledFor(TPrintPrevTarget* P) { return P->CurrentPage() < P->LastPage(); }
void TPrintPrevLastPage::ExecuteOn(TWinControl* W, TPrintPrevTarget*) { SendPageKey(W, VK_END); }

ARD_PRINTPREV_IMPL(TPrintPrevGoToPage)
bool TPrintPrevGoToPage::EnabledFor(TPrintPrevTarget*) { return true; }
void TPrintPrevGoToPage::ExecuteOn(TWinControl*, TPrintPrevTarget* P) { P->GoToPage(); }

ARD_PRINTPREV_IMPL(TPrintPrevPrint)
bool TPrintPrevPrint::EnabledFor(TPrintPrevTarget* P) { return P->HasOnPrint(); }
void TPrintPrevPrint::ExecuteOn(TWinControl*, TPrintPrevTarget* P) { P->Print(); }

ARD_PRINTPREV_IMPL(TPrintPrevFormat)
bool TPrintPrevFormat::EnabledFor(TPrintPrevTarget* P) { return P->HasOnPrintFormat(); }
void TPrintPrevFormat::ExecuteOn(TWinControl*, TPrintPrevTarget* P) { P->PrintFormat(); }

IMPLEMENT_CLASS(THelpOnHelp, TAction)

// ---- Window actions ----

IMPLEMENT_CLASS(TWindowAction, TAction)

bool TWindowAction::Update() {
    // TAction gets the first chance to update. Otherwise the state comes from the host, and True
    // ends the search, since these actions have no target control.
    if (TAction::Update()) return true;
    TMdiHost* H = MdiHost();
    SetEnabled(H && EnabledFor(H));
    return true;
}

bool TWindowAction::Execute() {
    TMdiHost* H = MdiHost();
    // Tested again here, because the host or its children may have changed since the last update;
    // False tells the caller that nothing was done.
    if (!H || !EnabledFor(H)) return false;
    ExecuteOn(H);
    return true;
}

// Call is pasted in as the whole body and can use Host. It may hold a full statement, as
// TWindowMinimizeAll does with its loop, but a comma outside parentheses would be taken as the
// next macro argument.
#define ARD_WINDOW_IMPL(Name, Call) \
    BEGIN_CLASS(Name, TWindowAction) \
    END_CLASS \
    void Name::ExecuteOn(TMdiHost* Host) { Call; }

// Execute has asked EnabledFor before any of these run; TWindowClose depends on that, as it uses
// the active child directly.
ARD_WINDOW_IMPL(TWindowCascade, Host->Cascade())
ARD_WINDOW_IMPL(TWindowTileHorizontal, Host->TileHorizontal())
ARD_WINDOW_IMPL(TWindowTileVertical, Host->TileVertical())
ARD_WINDOW_IMPL(TWindowArrange, Host->ArrangeIcons())
ARD_WINDOW_IMPL(TWindowMinimizeAll, for (Integer I = Host->ChildCount() - 1; I >= 0; --I) Host->Child(I)->SetWindowState(wsMinimized))
ARD_WINDOW_IMPL(TWindowClose, Host->ActiveChild()->Close())

// ---- The module ----

BEGIN_CLASS(TDM_Actions, TDataModule)
    PUBLISHED_FIELD("ImageList", &TDM_Actions::ImageList)
    PUBLISHED_FIELD("ActionList", &TDM_Actions::ActionList)
    PUBLISHED_FIELD("Wzorek", &TDM_Actions::Wzorek)
    PUBLISHED_FIELD("SmallImageList", &TDM_Actions::SmallImageList)
    PUBLISHED_FIELD("act_EditExUndo", &TDM_Actions::act_EditExUndo)
    PUBLISHED_FIELD("act_EditExRedo", &TDM_Actions::act_EditExRedo)
    PUBLISHED_FIELD("act_EditExCut", &TDM_Actions::act_EditExCut)
    PUBLISHED_FIELD("act_EditExCopy", &TDM_Actions::act_EditExCopy)
    PUBLISHED_FIELD("act_EditExPaste", &TDM_Actions::act_EditExPaste)
    PUBLISHED_FIELD("act_EditExDelete", &TDM_Actions::act_EditExDelete)
    PUBLISHED_FIELD("act_EditExInsRow", &TDM_Actions::act_EditExInsRow)
    PUBLISHED_FIELD("act_EditExDelRow", &TDM_Actions::act_EditExDelRow)
    PUBLISHED_FIELD("act_EditExSearch", &TDM_Actions::act_EditExSearch)
    PUBLISHED_FIELD("act_EditExReplace", &TDM_Actions::act_EditExReplace)
    PUBLISHED_FIELD("act_EditExSearchNext", &TDM_Actions::act_EditExSearchNext)
    PUBLISHED_FIELD("act_EditExVar", &TDM_Actions::act_EditExVar)
    PUBLISHED_FIELD("act_EditExSelectAll", &TDM_Actions::act_EditExSelectAll)
    PUBLISHED_FIELD("act_PrintPrevPageUp", &TDM_Actions::act_PrintPrevPageUp)
    PUBLISHED_FIELD("act_PrintPrevPageDown", &TDM_Actions::act_PrintPrevPageDown)
    PUBLISHED_FIELD("act_PrintPrevFirstPage", &TDM_Actions::act_PrintPrevFirstPage)
    PUBLISHED_FIELD("act_PrintPrevLastPage", &TDM_Actions::act_PrintPrevLastPage)
    PUBLISHED_FIELD("act_PrintPrevGoToPage", &TDM_Actions::act_PrintPrevGoToPage)
    PUBLISHED_FIELD("act_PrintPrevPrint", &TDM_Actions::act_PrintPrevPrint)
    PUBLISHED_FIELD("act_PrintPrevFormat", &TDM_Actions::act_PrintPrevFormat)
    PUBLISHED_FIELD("act_HelpOnHelp", &TDM_Actions::act_HelpOnHelp)
    PUBLISHED_FIELD("act_HelpIndex", &TDM_Actions::act_HelpIndex)
    PUBLISHED_FIELD("act_HelpWindowsHelp", &TDM_Actions::act_HelpWindowsHelp)
    PUBLISHED_FIELD("act_EditKatLBCancel", &TDM_Actions::act_EditKatLBCancel)
    PUBLISHED_FIELD("act_EditKatLBDelete", &TDM_Actions::act_EditKatLBDelete)
    PUBLISHED_FIELD("act_EditKatLBInsert", &TDM_Actions::act_EditKatLBInsert)
    PUBLISHED_FIELD("act_EditKatLBOk", &TDM_Actions::act_EditKatLBOk)
    PUBLISHED_FIELD("act_EditKatLBOpen", &TDM_Actions::act_EditKatLBOpen)
    PUBLISHED_FIELD("act_EditKatLBSave", &TDM_Actions::act_EditKatLBSave)
    PUBLISHED_FIELD("act_EditKatLBSelectAll", &TDM_Actions::act_EditKatLBSelectAll)
    PUBLISHED_FIELD("act_ViewDrawProperties", &TDM_Actions::act_ViewDrawProperties)
    PUBLISHED_FIELD("act_ViewZoomIn", &TDM_Actions::act_ViewZoomIn)
    PUBLISHED_FIELD("act_ViewZoomOut", &TDM_Actions::act_ViewZoomOut)
    PUBLISHED_FIELD("act_ViewZoomExt", &TDM_Actions::act_ViewZoomExt)
    PUBLISHED_FIELD("act_ViewZoomAll", &TDM_Actions::act_ViewZoomAll)
    PUBLISHED_FIELD("act_ViewZoomWindow", &TDM_Actions::act_ViewZoomWindow)
    PUBLISHED_FIELD("act_ViewZoomPrev", &TDM_Actions::act_ViewZoomPrev)
    PUBLISHED_FIELD("act_ViewZoomDynamic", &TDM_Actions::act_ViewZoomDynamic)
    PUBLISHED_FIELD("act_ViewPan", &TDM_Actions::act_ViewPan)
    PUBLISHED_FIELD("act_ViewRepaint", &TDM_Actions::act_ViewRepaint)
    PUBLISHED_FIELD("act_ViewEditLabels", &TDM_Actions::act_ViewEditLabels)
    PUBLISHED_FIELD("act_ViewEditLayers", &TDM_Actions::act_ViewEditLayers)
    PUBLISHED_FIELD("act_ViewEditFormat", &TDM_Actions::act_ViewEditFormat)
    PUBLISHED_FIELD("act_ViewSort", &TDM_Actions::act_ViewSort)
    PUBLISHED_FIELD("act_ViewZoom5", &TDM_Actions::act_ViewZoom5)
    PUBLISHED_FIELD("act_ViewZoom10", &TDM_Actions::act_ViewZoom10)
    PUBLISHED_FIELD("act_ViewZoom25", &TDM_Actions::act_ViewZoom25)
    PUBLISHED_FIELD("act_ViewZoom50", &TDM_Actions::act_ViewZoom50)
    PUBLISHED_FIELD("act_ViewZoom75", &TDM_Actions::act_ViewZoom75)
    PUBLISHED_FIELD("act_ViewZoom100", &TDM_Actions::act_ViewZoom100)
    PUBLISHED_FIELD("act_ViewZoom150", &TDM_Actions::act_ViewZoom150)
    PUBLISHED_FIELD("act_ViewZoom200", &TDM_Actions::act_ViewZoom200)
    PUBLISHED_FIELD("act_FilePlot", &TDM_Actions::act_FilePlot)
    PUBLISHED_FIELD("act_FilePlotPrev", &TDM_Actions::act_FilePlotPrev)
    PUBLISHED_FIELD("act_FilePlotFormat", &TDM_Actions::act_FilePlotFormat)
    PUBLISHED_FIELD("act_PrintTab", &TDM_Actions::act_PrintTab)
    PUBLISHED_FIELD("act_DrawChangeLayer", &TDM_Actions::act_DrawChangeLayer)
    PUBLISHED_FIELD("act_DrawGroup", &TDM_Actions::act_DrawGroup)
    PUBLISHED_FIELD("act_DrawUnGroup", &TDM_Actions::act_DrawUnGroup)
    PUBLISHED_FIELD("act_DrawMirrorL", &TDM_Actions::act_DrawMirrorL)
    PUBLISHED_FIELD("act_DrawMirrorR", &TDM_Actions::act_DrawMirrorR)
    PUBLISHED_FIELD("act_DrawMirrorT", &TDM_Actions::act_DrawMirrorT)
    PUBLISHED_FIELD("act_DrawMirrorB", &TDM_Actions::act_DrawMirrorB)
    PUBLISHED_FIELD("act_ViewScrollLeft", &TDM_Actions::act_ViewScrollLeft)
    PUBLISHED_FIELD("act_ViewScrollRight", &TDM_Actions::act_ViewScrollRight)
    PUBLISHED_FIELD("act_ViewScrollUp", &TDM_Actions::act_ViewScrollUp)
    PUBLISHED_FIELD("act_ViewScrollDown", &TDM_Actions::act_ViewScrollDown)
    PUBLISHED_FIELD("act_EditBlockCopyNextFlor", &TDM_Actions::act_EditBlockCopyNextFlor)
    PUBLISHED_FIELD("act_EditBlockCopyLeft", &TDM_Actions::act_EditBlockCopyLeft)
    PUBLISHED_FIELD("act_EditBlockCopyRight", &TDM_Actions::act_EditBlockCopyRight)
    PUBLISHED_FIELD("act_PlotPrevShowPageNumbers", &TDM_Actions::act_PlotPrevShowPageNumbers)
    PUBLISHED_FIELD("act_PlotPrevShowPagination", &TDM_Actions::act_PlotPrevShowPagination)
    PUBLISHED_FIELD("act_ErrListShowError", &TDM_Actions::act_ErrListShowError)
    PUBLISHED_FIELD("act_ErrListCheckItem", &TDM_Actions::act_ErrListCheckItem)
    PUBLISHED_FIELD("act_ErrListHelpItem", &TDM_Actions::act_ErrListHelpItem)
    PUBLISHED_FIELD("act_ErrListShowCheckBox", &TDM_Actions::act_ErrListShowCheckBox)
    PUBLISHED_FIELD("act_ErrListShowHelpBtn", &TDM_Actions::act_ErrListShowHelpBtn)
    PUBLISHED_FIELD("act_ErrListShowUnderline", &TDM_Actions::act_ErrListShowUnderline)
    PUBLISHED_FIELD("act_WindowTile", &TDM_Actions::act_WindowTile)
    PUBLISHED_FIELD("act_WindowCascade", &TDM_Actions::act_WindowCascade)
    PUBLISHED_FIELD("act_WindowTileHorizontal", &TDM_Actions::act_WindowTileHorizontal)
    PUBLISHED_FIELD("act_WindowTileVertical", &TDM_Actions::act_WindowTileVertical)
    PUBLISHED_FIELD("act_WindowArrangeIcons", &TDM_Actions::act_WindowArrangeIcons)
    PUBLISHED_FIELD("act_Windowrestore", &TDM_Actions::act_Windowrestore)
    PUBLISHED_FIELD("act_WindowMinimize", &TDM_Actions::act_WindowMinimize)
    PUBLISHED_FIELD("act_WindowMaximize", &TDM_Actions::act_WindowMaximize)
    PUBLISHED_FIELD("act_WindowClose", &TDM_Actions::act_WindowClose)
    PUBLISHED_FIELD("act_WindowMinimizeAll", &TDM_Actions::act_WindowMinimizeAll)
    PUBLISHED_FIELD("act_WindowCloseAll", &TDM_Actions::act_WindowCloseAll)
    PUBLISHED_METHOD("DataModuleCreate", &TDM_Actions::DataModuleCreate)
    PUBLISHED_METHOD("act_ViewScrollExecute", &TDM_Actions::act_ViewScrollExecute)
    PUBLISHED_METHOD("act_HelpOnHelpExecute", &TDM_Actions::act_HelpOnHelpExecute)
    PUBLISHED_METHOD("act_HelpIndexExecute", &TDM_Actions::act_HelpIndexExecute)
    PUBLISHED_METHOD("act_HelpWindowsHelpExecute", &TDM_Actions::act_HelpWindowsHelpExecute)
    PUBLISHED_METHOD("act_WindowTileExecute", &TDM_Actions::act_WindowTileExecute)
    PUBLISHED_METHOD("act_WindowChildrenUpdate", &TDM_Actions::act_WindowChildrenUpdate)
    PUBLISHED_METHOD("act_WindowCloseAllExecute", &TDM_Actions::act_WindowCloseAllExecute)
    PUBLISHED_METHOD("act_WindowStateExecute", &TDM_Actions::act_WindowStateExecute)
    PUBLISHED_METHOD("act_WindowStateUpdate", &TDM_Actions::act_WindowStateUpdate)
END_CLASS

TDM_Actions* DM_Actions() { return Instance; }

TDM_Actions::TDM_Actions(TComponent* AOwner) : TDataModule(AOwner), FStateGlyph(std::make_unique<TBitmap>()) {
    if (!Instance) Instance = this;
}

TDM_Actions::~TDM_Actions() {
    if (Instance == this) {
        Instance = nullptr;
        // The list goes with this module, so the common pointer is cleared, but only if nobody has
        // put another list there.
        if (CommonImages() == ImageList) SetCommonImages(nullptr);
    }
}

void TDM_Actions::DataModuleCreate(TObject*) {
    // The pictures come from the named resources drawn for the program (tools/make_resource_images.py).
    ImageList->SuppressChange = true;
    ImageListGetResource(ImageList, QStringLiteral("ACTIONIMAGES"), 16, clFuchsia);
    ImageList->SuppressChange = false;
    ImageListGetResource(Wzorek, QStringLiteral("WZOREK"), 8, clFuchsia);
    // A second module keeps its pictures to itself and leaves the common images of the first in
    // place.
    if (Instance == this) SetCommonImages(ImageList);
    ImageCount = ImageList->Count();
    // Set last, so that code which tests Ready, such as act_WindowCloseAllExecute, does nothing
    // until the module is complete.
    Ready = true;
}

void TDM_Actions::act_ViewScrollExecute(TObject* Sender) {
    HWND Focus = GetFocus();
    if (!Focus) return;
    // One handler serves the four scroll actions and tells them apart by Sender. The focused
    // window gets the message a scroll bar arrow would send, one line at a time; any other sender
    // does nothing.
    if (Sender == act_ViewScrollLeft) SendMessage(Focus, WM_HSCROLL, SB_LINELEFT, 0);
    else if (Sender == act_ViewScrollRight) SendMessage(Focus, WM_HSCROLL, SB_LINERIGHT, 0);
    else if (Sender == act_ViewScrollUp) SendMessage(Focus, WM_VSCROLL, SB_LINEUP, 0);
    else if (Sender == act_ViewScrollDown) SendMessage(Focus, WM_VSCROLL, SB_LINEDOWN, 0);
}

void TDM_Actions::act_HelpOnHelpExecute(TObject*) {
    if (HWND Focus = GetFocus()) SendMessage(Focus, WM_KEYDOWN, VK_F1, 0);
}

void TDM_Actions::act_HelpIndexExecute(TObject*) { Application->HelpCommand(HELP_FINDER, 0); }

void TDM_Actions::act_HelpWindowsHelpExecute(TObject*) { Application->HelpCommand(HELP_HELPONHELP, 0); }

void TDM_Actions::act_WindowTileExecute(TObject*) {
    if (TMdiHost* H = MdiHost()) H->Tile();
}

void TDM_Actions::act_WindowChildrenUpdate(TObject* Sender) {
    TMdiHost* H = MdiHost();
    // The cast is unchecked, so this handler may be bound to actions only.
    static_cast<TAction*>(Sender)->SetEnabled(H && H->ChildCount() > 0);
}

void TDM_Actions::act_WindowCloseAllExecute(TObject*) {
    TMdiHost* H = MdiHost();
    if (!Ready || !H) return;
    // Closing a child may be refused (its close query) or take a while: stop once as many attempts as
    // there were children have closed nothing.
    Integer Failed = 0;
    // With two children that both refuse, the count stays 2, Failed goes to 1 and 2, and the loop
    // ends. If both close, Failed stays 0 and the count reaches 0.
    while (H->ChildCount() > 0 && Failed < H->ChildCount()) {
        const Integer Before = H->ChildCount();
        try {
            // An exception from a closing child is swallowed and counts as a failed attempt if the
            // child is still there.
            H->Child(0)->Close();
        } catch (...) {
        }
        // A close may finish only through queued messages, so these run before the count is
        // compared.
        Application->ProcessMessages();
        if (H->ChildCount() >= Before) ++Failed;
    }
}

namespace {
TWindowState StateOf(TDM_Actions* M, TObject* Sender) {
    if (Sender == M->act_WindowMaximize) return wsMaximized;
    if (Sender == M->act_WindowMinimize) return wsMinimized;
    // The sender left over is act_Windowrestore, but any unknown sender gives the normal state
    // too.
    return wsNormal;
}
}  // namespace

void TDM_Actions::act_WindowStateExecute(TObject* Sender) {
    TMdiHost* H = MdiHost();
    if (TCustomForm* F = H ? H->ActiveChild() : nullptr) F->SetWindowState(StateOf(this, Sender));
}

void TDM_Actions::act_WindowStateUpdate(TObject* Sender) {
    TMdiHost* H = MdiHost();
    TCustomForm* F = H ? H->ActiveChild() : nullptr;
    // Disabled when the state is already reached: with a maximised child, Maximize is off while
    // Restore and Minimize stay on.
    static_cast<TAction*>(Sender)->SetEnabled(F && F->WindowState() != StateOf(this, Sender));
}

TBitmap* GetStateGlyph(Integer Code) {
    Integer Index;
    // Maps a state code to the picture's index in ImageList. A code without a case, such as 1,
    // gives null, and callers must expect that.
    switch (Code) {
        case 0: Index = cpStateEmpty; break;
        case 2: Index = cpStateTrue; break;
        case 3: Index = cpStateMixed; break;
        case 4: Index = cpStateFalse; break;
        default: return nullptr;
    }
    TDM_Actions* M = DM_Actions();
    // The index is checked against the real count, since the list is shorter when its pictures are
    // not loaded, for example before DataModuleCreate.
    if (!M || !M->ImageList || Index >= M->ImageList->Count() || !M->StateGlyph()) return nullptr;
    if (!M->ImageList->GetBitmap(Index, M->StateGlyph())) return nullptr;
    // One bitmap serves all calls: the next call overwrites it, so the caller has to draw or copy
    // it at once and must not free it.
    return M->StateGlyph();
}

void RegisterApplicationModuleClasses() {
    // Classes are registered so that they can be created by name, as when the module's stored
    // description is read. New action classes have to be added here; common bases such as
    // TEditExAction and TDrawAction are left out.
    RegisterClasses({TQVImageList::StaticClass(), TPageLayOut::StaticClass(), TDM_Actions::StaticClass(),
                    TDM_System::StaticClass(), TDM_BarPopUpMenus::StaticClass()});
    RegisterClasses({TEditExUndo::StaticClass(), TEditExRedo::StaticClass(), TEditExCut::StaticClass(),
                    TEditExCopy::StaticClass(), TEditExPaste::StaticClass(), TEditExDelete::StaticClass(),
                    TEditExInsRow::StaticClass(), TEditExDelRow::StaticClass(), TEditExSearch::StaticClass(),
                    TEditExReplace::StaticClass(), TEditExSearchNext::StaticClass(), TEditExVar::StaticClass(),
                    TEditExSelectAll::StaticClass(), TEditExFormat::StaticClass(), TEditExSort::StaticClass(),
                    TTabPrint::StaticClass(), TPrintPrevPageUp::StaticClass(), TPrintPrevPageDown::StaticClass(),
                    TPrintPrevFirstPage::StaticClass(), TPrintPrevLastPage::StaticClass(),
                    TPrintPrevGoToPage::StaticClass(), TPrintPrevPrint::StaticClass(), TPrintPrevFormat::StaticClass(),
                    THelpOnHelp::StaticClass(), TEditKatLBCancel::StaticClass(), TEditKatLBDelete::StaticClass(),
                    TEditKatLBInsert::StaticClass(), TEditKatLBOk::StaticClass(), TEditKatLBOpen::StaticClass(),
                    TEditKatLBSave::StaticClass(), TEditKatLBSelectAll::StaticClass()});
    RegisterClasses({TDrawEditProperties::StaticClass(), TDrawZoomIn::StaticClass(), TDrawZoomOut::StaticClass(),
                    TDrawZoomExt::StaticClass(), TDrawZoomAll::StaticClass(), TDrawZoomWindow::StaticClass(),
                    TDrawZoomPrev::StaticClass(), TDrawZoomDynamic::StaticClass(), TDrawPan::StaticClass(),
                    TDrawRepaint::StaticClass(), TDrawEditLabels::StaticClass(), TDrawEditLayers::StaticClass(),
                    TDrawZoomValue::StaticClass(), TDrawPlot::StaticClass(), TDrawPlotPrev::StaticClass(),
                    TDrawPlotFormat::StaticClass(), TDrawChangeLayer::StaticClass(), TDrawGroup::StaticClass(),
                    TDrawUnGroup::StaticClass(), TDrawMirrorL::StaticClass(), TDrawMirrorR::StaticClass(),
                    TDrawMirrorT::StaticClass(), TDrawMirrorB::StaticClass(), TDrawNextTop::StaticClass(),
                    TDrawNextLeft::StaticClass(), TDrawNextRight::StaticClass(),
                    TPlotPrevShowPageNumbers::StaticClass(), TPlotPrevShowPagination::StaticClass(),
                    TErrListShowError::StaticClass(), TErrListCheckItem::StaticClass(),
                    TErrListHelpItem::StaticClass(), TErrListShowCheckBox::StaticClass(),
                    TErrListShowHelpBtn::StaticClass(), TErrListShowUnderline::StaticClass(),
                    TWindowCascade::StaticClass(), TWindowTileHorizontal::StaticClass(),
                    TWindowTileVertical::StaticClass(), TWindowArrange::StaticClass(), TWindowClose::StaticClass(),
                    TWindowMinimizeAll::StaticClass()});
}
