/*
 * Opens a catalogue to be browsed, edited or picked from, and hands the chosen symbol back.
 * Execute binds the catalogue, puts it in the asked display mode for the length of the run and
 * shows either the simple form (TF_Cat) or the extended one (TF_CatEx). A form that closes with
 * mrSwitchDialog makes the other open at the same symbol, so RunSimple and RunExtended call each
 * other. The catalogue's display mode and InDialog flag are shared with windows below, so they are
 * put back after a modal run; a modeless one holds the mode until ModelessClosed. The rest is
 * TF_Cat itself and helpers for chains of linked catalogues.
 */
#include "CatDlg.h"

#include "CatDlgEx.h"
#include "CatListBox.h"

#include "components/Records.h"
#include "components/TabSets.h"
#include "objects/tools/FormPlacement.h"
#include "objects/tools/Settings.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/Menus.h"
#include "platform/controls/StdCtrls.h"

#include <exception>
#include <memory>
#include <set>
#include <utility>
#include <vector>

BEGIN_CLASS(TCatDlg, TCatDlgBase)
    PROPERTY("Caption", &TCatDlg::Caption, &TCatDlg::Caption)
    PROPERTY("ListCaption", &TCatDlg::ListCaption, &TCatDlg::ListCaption)
    PROPERTY("HelpContext", &TCatDlg::HelpContext, &TCatDlg::HelpContext) DEFAULT(0)
    PROPERTY("Options", &TCatDlg::Options, &TCatDlg::Options) DEFAULT(DefaultCatDlgOptions())
    PROPERTY("StoreSize", &TCatDlg::StoreSize, &TCatDlg::StoreSize) DEFAULT(false)
    PROPERTY("ItemsListBoxWidth", &TCatDlg::ItemsListBoxWidth, &TCatDlg::ItemsListBoxWidth) DEFAULT(0)
END_CLASS

TCatDlg::TCatDlg(TComponent* AOwner) : TCatDlgBase(AOwner) {}

TCatDlg::~TCatDlg() {
    // The catalogue forgets this component (its own notification does that too); the mode a modeless
    // dialog kept goes back.
    if (FCat && FKeepMode) FCat->SetDisplayMode(FSavedMode);
    // SetCat rather than BindCat, so that the catalogue's edit, view and select links to this
    // dialog are cleared too. It comes after the mode is given back, because FCat is null from
    // here on.
    SetCat(nullptr);
}

// Changes the catalogue but leaves the old one's links to this dialog alone, which is what Execute
// needs for a run. The early return keeps one free notification per binding.
void TCatDlg::BindCat(TCustomCat* Value) {
    if (FCat == Value) return;
    if (FCat) FCat->RemoveFreeNotification(this);
    FCat = Value;
    if (Value) Value->FreeNotification(this);
}

void TCatDlg::SetCat(TCustomCat* Value) {
    if (FCat == Value) return;
    if (FCat) {
        // Each role is cleared just when it points here; another dialog set in that role stays.
        if (FCat->EditCatDlg() == this) FCat->SetEditCatDlg(nullptr);
        if (FCat->ViewCatDlg() == this) FCat->SetViewCatDlg(nullptr);
        if (FCat->SelectCatDlg() == this) FCat->SetSelectCatDlg(nullptr);
    }
    BindCat(Value);
}

// The free notification lets Notification null the pointer when a form goes away by itself, as a
// modeless one does.
void TCatDlg::SetCurrentForm(TCustomForm* Form) {
    if (FCurrentForm == Form) return;
    if (FCurrentForm) FCurrentForm->RemoveFreeNotification(this);
    FCurrentForm = Form;
    if (Form) Form->FreeNotification(this);
}

void TCatDlg::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FCat) {
        FCat = nullptr;
        // With the catalogue gone there is no mode to give back, and ModelessClosed then returns
        // at once.
        FKeepMode = false;
    }
    if (AComponent == FCurrentForm) FCurrentForm = nullptr;
}

// The dialog's own caption wins, then the catalogue's; without a catalogue the text is empty.
String TCatDlg::DialogCaption() const {
    if (!Caption.isEmpty()) return Caption;
    return FCat ? FCat->Caption : String();
}

// Returns true however the dialog ended, so the outcome is in Result: the chosen symbol, or Symbol
// unchanged when nothing was chosen. Modal counts for cdmEditItems alone; the other modes run
// modally.
bool TCatDlg::Execute(TCustomCat* ACat, const String& Symbol, const TTypeFilter* Filter, TCatDisplayMode Mode, bool Modal,
                      String& Result) {
    BindCat(ACat);
    FTypeFilter = Filter;
    switch (Mode) {
    case cdmSelectItem: DoSelect(Symbol, Result); break;
    case cdmViewItems: DoView(Symbol, Result); break;
    case cdmEditItems: DoEdit(Symbol, Modal, Result); break;
    case cdmEditandSelectItems: DoEditAndSelect(Symbol, Result); break;
    }
    return true;
}

// Runs Run with the bound catalogue in Mode, then puts the old mode back. FCat must not be null.
// The catalogue can be destroyed while a dialog is open; Notification then nulls FCat, so Cat is
// compared with FCat before it is touched again.
template <class F>
void TCatDlg::WithMode(TCatDisplayMode Mode, F Run) {
    TCustomCat* Cat = FCat;
    const TCatDisplayMode Old = Cat->DisplayMode();
    Cat->SetDisplayMode(Mode);
    try {
        Run();
    } catch (...) {
        // When a modeless dialog has taken the mode over, the mode stays with it even if something
        // throws afterwards.
        if (FCat == Cat && !FKeepMode) Cat->SetDisplayMode(Old);
        throw;
    }
    if (FCat != Cat) return;
    // A modeless editing dialog keeps the mode until it closes: its list commits edits only in an
    // editing mode.
    if (FKeepMode) FSavedMode = Old;
    else Cat->SetDisplayMode(Old);
}

// Finishes what WithMode put off for a modeless dialog. The flag is cleared first, so a second
// call changes nothing.
void TCatDlg::ModelessClosed() {
    if (!FKeepMode) return;
    FKeepMode = false;
    if (FCat) FCat->SetDisplayMode(FSavedMode);
}

// SelectEx picks the extended form, but a catalogue that is already in a dialog gets the simple
// one, so extended forms do not nest for it.
void TCatDlg::DoSelect(const String& Symbol, String& Result) {
    Result = Symbol;
    if (!FCat) return;
    WithMode(cdmSelectItem, [&] {
        if (FCat->SelectEx && !FCat->InDialog()) RunExtended(Symbol, true, Result);
        else RunSimple(Symbol, Result);
    });
}

// The same choice as DoSelect, made by ViewEx.
void TCatDlg::DoView(const String& Symbol, String& Result) {
    Result = Symbol;
    if (!FCat) return;
    WithMode(cdmViewItems, [&] {
        if (FCat->ViewEx && !FCat->InDialog()) RunExtended(Symbol, true, Result);
        else RunSimple(Symbol, Result);
    });
}

void TCatDlg::DoEdit(const String& Symbol, bool Modal, String& Result) {
    Result = Symbol;
    if (!FCat) return;
    // Set before the run and left set, so a later DoView outside a dialog opens the extended form.
    FCat->ViewEx = true;
    WithMode(cdmEditItems, [&] {
        // Inside another dialog the simple form is shown, and shown modally, whatever Modal says.
        if (FCat->InDialog()) RunSimple(Symbol, Result);
        else RunExtended(Symbol, Modal, Result);
    });
}

// Like DoEdit, but modal in both branches, since the caller waits for a symbol.
void TCatDlg::DoEditAndSelect(const String& Symbol, String& Result) {
    Result = Symbol;
    if (!FCat) return;
    FCat->ViewEx = true;
    WithMode(cdmEditandSelectItems, [&] {
        if (FCat->InDialog()) RunSimple(Symbol, Result);
        else RunExtended(Symbol, true, Result);
    });
}

namespace {
// Activates Wnd again when it still exists.
void Reactivate(HWND Wnd) {
    if (Wnd && IsWindow(Wnd)) SetActiveWindow(Wnd);
}

// The read-only state of the fields of the records of a catalogue's module (the components its owner
// holds). A dialog's item forms set the records to the dialog's mode (a selection makes them read-only);
// a table or a form of the module that shows them outside the dialog (the field of the replace dialog
// of a catalogue's table, whose F1 opened the dialog) finds them as they were once the dialog closed.
class TModuleRecordsReadOnly {
public:
    // Remembers the ReadOnly flag of each field. Without a catalogue or an owner nothing is saved
    // and Restore has nothing to do.
    explicit TModuleRecordsReadOnly(TCustomCat* Cat) {
        TComponent* Module = Cat ? Cat->Owner() : nullptr;
        if (!Module) return;
        for (Integer I = 0; I < Module->ComponentCount(); ++I)
            if (auto* R = dynamic_cast<TCustomQVDBRecord*>(Module->Components(I)))
                for (Integer J = 0; J < R->GetFieldCount(); ++J)
                    if (TCustomQVField* F = R->GetField(J)) FSaved.emplace_back(F, F->ReadOnly());
    }
    // Sets just the fields whose flag differs, then empties the list, so a second call does
    // nothing.
    void Restore() {
        for (const auto& [F, ReadOnly] : FSaved)
            if (F->ReadOnly() != ReadOnly) F->SetReadOnly(ReadOnly);
        FSaved.clear();
    }

private:
    // Plain pointers: the fields must still exist when Restore runs.
    std::vector<std::pair<TCustomQVField*, bool>> FSaved;
};

// A catalogue window that closed over another one (a selection opened by F1 in a field of the other's
// item form) announced its own items: its module linked the module's records to them and set them to its
// own mode (a selection makes them read-only, and the next F1 in the editing window below then only
// showed the catalogue). Every catalogue window still open announces its item again, its item form
// built for its own mode.
void ShowOpenItemsAgain() {
    if (!Screen) return;
    for (Integer I = 0; I < Screen->FormCount(); ++I) {
        auto* Ex = dynamic_cast<TF_CatEx*>(Screen->Forms(I));
        TEditCatListBox* List = Ex ? Ex->LB_Items : nullptr;
        TCustomCat* Cat = Ex ? Ex->ShownCat() : nullptr;
        if (!List || !Cat) continue;
        // The copy being edited comes first, then the loaded item; the current row's item serves
        // when there is neither.
        TCatItem* Item = List->EditCopy() ? List->EditCopy() : List->LoadedItem() ? List->LoadedItem() : List->GetCurrentItem();
        if (!Item) continue;
        // The modules keep a form built for the same item as it is: one no item has is built again.
        if (TCustomForm* Form = Ex->ItemForm()) Form->SetTag(-1);
        // The window's own change handler is called, so the item form is rebuilt the way the
        // window does it.
        Ex->LB_ItemsChangeItem(List, Item);
        if (List->TellCatalogue) Cat->ItemSelChange(Item, false);
    }
}

// Runs its function when the scope is left, by an exception too. A failure while an exception is already
// on its way is dropped so that the first one, the cause, arrives.
template <class Fn>
class TOnExit {
public:
    explicit TOnExit(Fn F) : FFn(std::move(F)) {}
    // A copy would run the function a second time.
    TOnExit(const TOnExit&) = delete;
    TOnExit& operator=(const TOnExit&) = delete;
    // Destructors are noexcept by default; without noexcept(false) an exception from the function
    // would end the program instead of reaching the caller.
    ~TOnExit() noexcept(false) {
        // Compared with the count at construction, not with zero: a guard made while another
        // exception is unwinding starts at 1, and a count still at 1 here means its own scope
        // ended normally.
        if (std::uncaught_exceptions() == FExceptions) {
            FFn();
            return;
        }
        try {
            FFn();
        } catch (...) {
        }
    }

private:
    Fn FFn;
    int FExceptions = std::uncaught_exceptions();
};
}  // namespace

// Shows TF_Cat modally at Symbol. Everything is undone before the result is looked at, so a switch
// to the extended form starts with this form freed and InDialog as it was.
void TCatDlg::RunSimple(const String& Symbol, String& Result) {
    Result = Symbol;
    if (!FCat) return;
    TCustomCat* Cat = FCat;
    const bool OldInDialog = Cat->InDialog();
    // Taken before pending messages run, since handling them can change the active window.
    const HWND Active = GetActiveWindow();
    Application->ProcessMessages();
    TModalResult MR = mrNone;
    String Chosen;
    {
        std::unique_ptr<TF_Cat, TFreeObject> F(Create<TF_Cat>(Application));
        TModuleRecordsReadOnly Records(Cat);
        // Declared after F and Records because it refers to both: locals go in reverse order, so
        // it runs while they still exist.
        TOnExit Restore([&] {
            SetCurrentForm(nullptr);
            // The form must go before InDialog is put back, because TF_Cat::DoDestroy clears that
            // flag on the whole chain. In the other order a dialog opened from inside another
            // would leave the flag false.
            F.reset();
            if (FCat == Cat) Cat->SetInDialog(OldInDialog);
            Reactivate(Active);
            // Before ShowOpenItemsAgain, which lets the windows still open set the records to
            // their own mode; restoring afterwards would undo that.
            Records.Restore();
            ShowOpenItemsAgain();
        });
        F->ChosenSymbol = Symbol.trimmed();
        F->SetCatDlg(this);
        F->SetCaption(DialogCaption());
        if (!ListCaption.isEmpty()) F->SymboleItems->SetCaption(ListCaption);
        F->SetHelpContext(HelpContext);
        F->Btn_DKman->SetVisible(false);
        // The button leads to the extended form, so it is hidden when this dialog was opened from
        // within another one.
        const bool Info = Options.Contains(voInfoItemBtn) && !OldInDialog;
        F->Btn_Info->SetVisible(Info);
        F->M_Characteristics->SetEnabled(Info);
        const bool Prod = Options.Contains(voProd);
        F->ED_Producer->SetVisible(Prod);
        F->L_Prod->SetVisible(Prod);
        F->SB_ProdInfo->SetVisible(Prod);
        F->CB_SelProducer->SetVisible(Options.Contains(voSelProd));
        F->L_SelProducer->SetVisible(Options.Contains(voSelProd));
        F->CB_SelTyp->SetVisible(Options.Contains(voSeltyp));
        F->L_SelTyp->SetVisible(Options.Contains(voSeltyp));
        const TCatDisplayMode Mode = Cat->DisplayMode();
        F->Btn_Select->SetVisible(Mode == cdmSelectItem || Mode == cdmEditandSelectItems);
        F->M_Select->SetVisible(F->Btn_Select->Visible());
        // With nothing to select there is nothing to cancel, so the button reads as Close in the
        // view and edit modes.
        const bool Closes = Mode == cdmViewItems || Mode == cdmEditItems;
        F->Btn_Cancel->SetKind(Closes ? bkClose : bkCancel);
        F->Btn_Cancel->SetCaption(TBitBtn::KindCaption(Closes ? bkClose : bkCancel));
        Cat->SetInDialog(true);
        SetCurrentForm(F.get());
        MR = F->ShowModal();
        // Read here because Restore frees the form at the end of this block.
        Chosen = F->ChosenSymbol;
    }
    FLastModalResult = MR;
    if (TakeDialogResult(Cat, MR, Chosen, true, Result)) {
        // A copy, because RunExtended writes Result while it still reads its Symbol parameter;
        // passing Result for both would make them one variable.
        const String From = Result;
        RunExtended(From, true, Result);
    }
}

// Shows TF_CatEx, modally or not. A modeless call returns as soon as the form is shown, with
// Result equal to Symbol.
void TCatDlg::RunExtended(const String& Symbol, bool Modal, String& Result) {
    Result = Symbol;
    if (!FCat) return;
    TCustomCat* Cat = FCat;
    TModuleRecordsReadOnly Records(Cat);
    const bool OldInDialog = Cat->InDialog();
    const HWND Active = GetActiveWindow();
    Application->ProcessMessages();
    TF_CatEx* F = Create<TF_CatEx>(Application);
    try {
        F->ChosenSymbol = Symbol.trimmed();
        F->SetCatDlg(this);
        Cat->SetInDialog(true);
        SetCurrentForm(F);
    } catch (...) {
        // The guard that cleans up does not exist yet, so a failure during setup frees the form
        // and resets InDialog here.
        FreeObject(F);
        Cat->SetInDialog(OldInDialog);
        throw;
    }
    if (!Modal) {
        // Frees itself when closed; the catalogue stays in its dialog until then.
        FKeepMode = true;
        F->SetFormStyle(fsStayOnTop);
        F->SetModeless(true);
        F->Show();
        // Leaves without the clean-up below: InDialog stays true, the form stays the current one,
        // and the saved read-only flags are dropped unused.
        return;
    }
    TModalResult MR = mrNone;
    String Chosen;
    {
        // The same steps in the same order as in RunSimple, and for the same reasons.
        TOnExit Restore([&] {
            SetCurrentForm(nullptr);
            FreeObject(F);
            if (FCat == Cat) Cat->SetInDialog(OldInDialog);
            Reactivate(Active);
            Records.Restore();
            ShowOpenItemsAgain();
        });
        MR = F->ShowModal();
        Chosen = F->ChosenSymbol;
    }
    // After a switch the inner call sets this again, so the last form shown decides the value.
    FLastModalResult = MR;
    if (TakeDialogResult(Cat, MR, Chosen, false, Result)) {
        const String From = Result;
        RunSimple(From, Result);
    }
}

// Takes over the chosen symbol and tells whether the other form must open. Extended names the form
// to open next and is stored for the next run: Info pressed while selecting gives mrSwitchDialog
// with Extended true, so SelectEx becomes true and the next DoSelect outside a dialog starts with
// the extended form. A blank choice leaves Result as it was.
bool TCatDlg::TakeDialogResult(TCustomCat* Cat, TModalResult MR, const String& Chosen, bool Extended, String& Result) {
    if ((MR == mrOk || MR == mrSwitchDialog) && !IsBlank(Chosen)) Result = Chosen;
    // The test against FCat comes before Cat is used, since the catalogue may have gone while the
    // form was open.
    if (MR != mrSwitchDialog || FCat != Cat) return false;
    if (Cat->DisplayMode() == cdmSelectItem) Cat->SelectEx = Extended;
    else if (Cat->DisplayMode() == cdmViewItems) Cat->ViewEx = Extended;
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// TCatPictureWnd

IMPLEMENT_CLASS(TCatPictureWnd, TCustomPictureWnd)

void TCatPictureWnd::SetCat(TCatalogBase* Value) {
    if (Value == FCat) return;
    FCat = Value;
    RefreshPicture();
}

void TCatPictureWnd::SetSymbol(const String& Value) {
    // Compared after trimming, so " AB " and "AB" are the same symbol and the picture is not
    // looked up again.
    const String S = Value.trimmed();
    if (S == FSymbol) return;
    FSymbol = S;
    RefreshPicture();
}

// Sets both values with a single lookup, and repeats the lookup even when neither changed, unlike
// the two setters.
void TCatPictureWnd::ShowSymbol(TCatalogBase* Cat, const String& Symbol) {
    FCat = Cat;
    FSymbol = Symbol.trimmed();
    RefreshPicture();
}

void TCatPictureWnd::RefreshPicture() {
    // Stays empty without a service, catalogue or symbol, and the window then gets no picture.
    std::shared_ptr<TPictureDrawing> Picture;
    if (TPictureService* Service = PictureService(); Service && FCat && !FSymbol.isEmpty())
        Picture = Service->FindItemPicture(FCat, FSymbol).Picture;
    SetPicture(Picture);
}

void TCatPictureWnd::Clear() {
    FCat = nullptr;
    FSymbol.clear();
    SetPicture(nullptr);
}

// Follows NextCat to its end or to a catalogue already met, so a ring cannot loop: A to B and back
// to A gives A, B. Null gives an empty chain.
std::vector<TCustomCat*> CatChain(TCustomCat* Cat) {
    std::vector<TCustomCat*> Chain;
    std::set<TCustomCat*> Seen;
    for (TCustomCat* C = Cat; C && Seen.insert(C).second; C = C->NextCat()) Chain.push_back(C);
    return Chain;
}

TCatItem* FindInChainMember(TCustomCat* C, const String& Symbol) {
    // The link is cut for the search, so that the catalogue is searched alone.
    TCustomCat* Next = C->NextCat();
    C->SetNextCatLink(nullptr);
    TCatItem* Item = nullptr;
    try {
        Item = C->FindByDisplaySymbol(Symbol);
    } catch (...) {
        // The link goes back on this path too; otherwise an error in one search would leave the
        // chain cut for good.
        C->SetNextCatLink(Next);
        throw;
    }
    C->SetNextCatLink(Next);
    return Item;
}

// Looks the current item up again by its symbol; if it is not found the first item becomes
// current, and an empty catalogue gets null.
void RefreshCatCurrentItem(TCustomCat* Cat) {
    if (!Cat) return;
    TCatItem* Item = Cat->CurrentItem() ? Cat->FindBySymbol(Cat->CurrentItem()->GetSymbol()) : nullptr;
    if (!Item && Cat->GetCount() > 0) Item = Cat->GetItem(0);
    Cat->SetCurrentItem(Item);
}

// An owner Main with a dialog Dlg1 gives "Main_Dlg1". The text is empty without an owner, which is
// why the callers check for one first.
String CatDlgTabSection(const TCatDlg* Dlg) {
    return Dlg && Dlg->Owner() ? Dlg->Owner()->Name() + QLatin1Char('_') + Dlg->Name() : String();
}

// An index outside the chain changes neither the tab nor Cat, so a stored index that is too large,
// or the -1 of ChainIndexOf, can be passed as it is.
void ShowChainTab(TQVTabControl* Tabs, const std::vector<TCustomCat*>& Chain, Integer I, TCustomCat*& Cat) {
    if (I < 0 || I >= Integer(Chain.size())) return;
    Tabs->SetTabIndex(I);
    Cat = Chain[size_t(I)];
}

// The first catalogue in chain order wins when several hold the symbol; -1 when none does.
Integer ChainIndexOf(const std::vector<TCustomCat*>& Chain, const String& Symbol) {
    for (size_t I = 0; I < Chain.size(); ++I)
        if (FindInChainMember(Chain[I], Symbol)) return Integer(I);
    return -1;
}

// Both combos return to their first row, so calling this drops the filters the user has set.
void BindFilterCombos(TTypesComboBox* Types, TProdComboBox* Producers, const TCatDlg* Dlg, TCustomCat* Cat) {
    Types->SetTypeFilter(Dlg ? Dlg->TypeFilter() : nullptr);
    Types->SetCat(Cat);
    Types->SetItemIndex(0);
    Types->Apply();
    Producers->SetItemIndex(0);
    Producers->Apply();
}

// Goes to the first row whose text equals Symbol exactly, or to the first row when none does; an
// empty list gets -1.
void OpenListAt(TCustomCatListBox* List, const String& Symbol) {
    TStrings* Rows = List->Items();
    Integer Row = -1;
    for (Integer I = 0; I < Rows->Count() && Row < 0; ++I)
        if (Rows->Strings(I) == Symbol) Row = I;
    if (Row < 0 && Rows->Count() > 0) Row = 0;
    List->SetItemIndex(Row);
    if (Row >= 0 && List->MultiSelect()) List->SetSelected(Row, true);
    List->LoadCurrentItem(-1);
    List->SetVisible(true);
}

// Index 0 of 25 gives "1 : 25"; with no current row just "25" is shown.
String ElementNumberCaption(Integer Index, Integer Count) {
    return Index >= 0 ? QStringLiteral("%1 : %2").arg(Index + 1).arg(Count) : QString::number(Count);
}

// Empty when no item is current; TakeDialogResult ignores a blank choice, so the starting symbol
// then stands.
String CurrentDisplaySymbol(TCustomCatListBox* List) {
    TCatItem* Item = List->GetCurrentItem();
    return Item ? Item->GetDisplaySymbol() : String();
}

// ---------------------------------------------------------------------------------------------------------
// TF_Cat

BEGIN_CLASS(TF_Cat, TBar_Form)
    PUBLISHED_FIELD("QVTabControl", &TF_Cat::QVTabControl)
    PUBLISHED_FIELD("SymboleItems", &TF_Cat::SymboleItems)
    PUBLISHED_FIELD("LB_Items", &TF_Cat::LB_Items)
    PUBLISHED_FIELD("Label2", &TF_Cat::Label2)
    PUBLISHED_FIELD("Label5", &TF_Cat::Label5)
    PUBLISHED_FIELD("L_ElNo", &TF_Cat::L_ElNo)
    PUBLISHED_FIELD("L_Opis", &TF_Cat::L_Opis)
    PUBLISHED_FIELD("Mem_Opis", &TF_Cat::Mem_Opis)
    PUBLISHED_FIELD("L_SelTyp", &TF_Cat::L_SelTyp)
    PUBLISHED_FIELD("CB_SelTyp", &TF_Cat::CB_SelTyp)
    PUBLISHED_FIELD("L_SelProducer", &TF_Cat::L_SelProducer)
    PUBLISHED_FIELD("CB_SelProducer", &TF_Cat::CB_SelProducer)
    PUBLISHED_FIELD("L_Prod", &TF_Cat::L_Prod)
    PUBLISHED_FIELD("ED_Producer", &TF_Cat::ED_Producer)
    PUBLISHED_FIELD("SB_ProdInfo", &TF_Cat::SB_ProdInfo)
    PUBLISHED_FIELD("PicWnd", &TF_Cat::PicWnd)
    PUBLISHED_FIELD("Btn_Info", &TF_Cat::Btn_Info)
    PUBLISHED_FIELD("Btn_DKman", &TF_Cat::Btn_DKman)
    PUBLISHED_FIELD("Btn_Select", &TF_Cat::Btn_Select)
    PUBLISHED_FIELD("Btn_Cancel", &TF_Cat::Btn_Cancel)
    PUBLISHED_FIELD("Btn_Help", &TF_Cat::Btn_Help)
    PUBLISHED_FIELD("PopupMenu1", &TF_Cat::PopupMenu1)
    PUBLISHED_FIELD("M_Characteristics", &TF_Cat::M_Characteristics)
    PUBLISHED_FIELD("M_ProducerInfo", &TF_Cat::M_ProducerInfo)
    PUBLISHED_FIELD("M_Select", &TF_Cat::M_Select)
    PUBLISHED_METHOD("FormCreate", &TF_Cat::FormCreate)
    PUBLISHED_METHOD("FormActivate", &TF_Cat::FormActivate)
    PUBLISHED_METHOD("FormResize", &TF_Cat::FormResize)
    PUBLISHED_METHOD("LB_ItemsClick", &TF_Cat::LB_ItemsClick)
    PUBLISHED_METHOD("LB_ItemsDblClick", &TF_Cat::LB_ItemsDblClick)
    PUBLISHED_METHOD("Btn_SelectClick", &TF_Cat::Btn_SelectClick)
    PUBLISHED_METHOD("Btn_InfoClick", &TF_Cat::Btn_InfoClick)
    PUBLISHED_METHOD("Btn_DKmanClick", &TF_Cat::Btn_DKmanClick)
    PUBLISHED_METHOD("SB_ProdInfoClick", &TF_Cat::SB_ProdInfoClick)
    PUBLISHED_METHOD("QVTabControlChange", &TF_Cat::QVTabControlChange)
END_CLASS

void TF_Cat::FormCreate(TObject*) {
    LB_Items->NeedAllItemData = true;
    Mem_Opis->SetReadOnly(true);
    LB_Items->TellCatalogue = false;
    LB_Items->SetMemoOpis(Mem_Opis);
    LB_Items->SetEditProducer(ED_Producer);
    // Two events share the work: this one updates the picture, the next one the texts and buttons.
    LB_Items->OnChangeItem.Bind(this, &TF_Cat::LB_ItemsChangeItem);
    LB_Items->OnChange.Bind(this, &TF_Cat::LB_ItemsClick);
    CB_SelTyp->SetProdComboBox(CB_SelProducer);
    CB_SelTyp->SetCatListBox(LB_Items);
    CB_SelProducer->SetCatListBox(LB_Items);
    ED_Producer->OnDblClick.Bind(this, &TF_Cat::SB_ProdInfoClick);
    // Holds until the first FormActivate, which sets the normal style again.
    SetFormStyle(fsStayOnTop);
}

void TF_Cat::DoDestroy() {
    if (FCatDlg) {
        if (FCatDlg->StoreSize) SaveFormPlacementAs(this, Name(), 1);
        if (HasTabs() && FCatDlg->Owner())
            WriteSettingInt(QVTabControl->TabIndex(), CatDlgTabSection(FCatDlg), QStringLiteral("CatTabIndex"), 1);
    }
    // The chain holds plain pointers and a catalogue may have been freed while the form was open,
    // hence the check. The flag is cleared on every live member; RunSimple then puts back the
    // value of the one it opened.
    for (TCustomCat* C : FChain)
        if (IsLiveCatalogue(C)) C->SetInDialog(false);
    inherited::DoDestroy();
}

// Prepares the form for its dialog component and must run before the form is shown, as
// FormActivate relies on FChain and FTabs.
void TF_Cat::SetCatDlg(TCatDlg* Dlg) {
    FCatDlg = Dlg;
    FCat = Dlg ? Dlg->Cat() : nullptr;
    SetHelpContext(Dlg ? Dlg->HelpContext : 0);
    FChain = CatChain(FCat);
    // Just the direct successor is looked at: with 100, 0 and 50 items in a chain of three there
    // are no tabs.
    FTabs = FCat && FCat->NextCat() && FCat->NextCat()->GetCount() > 0;
    QVTabControl->Tabs()->Clear();
    if (FTabs) {
        for (TCustomCat* C : FChain) QVTabControl->Tabs()->Add(C->Caption);
    } else if (QVTabControl->Visible()) {
        // Without tabs the controls below the tab row move up by its height: with a height of 24 a
        // control at 30 goes to 6, and one at 10 stays. The test for a visible tab control keeps
        // this from happening twice.
        const Integer H = QVTabControl->Height();
        QVTabControl->SetVisible(false);
        for (Integer I = 0; I < ControlCount(); ++I) {
            TControl* C = Controls(I);
            if (C != QVTabControl && C->Top() >= H) C->SetTop(C->Top() - H);
        }
    }
    if (Dlg && Dlg->StoreSize) LoadFormPlacementAs(this, Name(), true, 1);
}

void TF_Cat::BindControls() { BindFilterCombos(CB_SelTyp, CB_SelProducer, FCatDlg, FCat); }

void TF_Cat::FormActivate(TObject*) {
    SetFormStyle(fsNormal);
    // The catalogue is bound once; a later activation (back from a message or the producer's
    // information) keeps the user's filters and row.
    if (FActivated) {
        UpdateState();
        return;
    }
    FActivated = true;
    if (FTabs && FCatDlg && FCatDlg->Owner())
        ShowChainTab(QVTabControl, FChain, ReadSettingInt(CatDlgTabSection(FCatDlg), QStringLiteral("CatTabIndex"), 1, 0), FCat);
    // Comes after the stored tab so that the symbol decides: with tab 1 stored and the symbol
    // found in the first catalogue, tab 0 is shown; if it is found nowhere, tab 1 stays.
    if (FTabs) ShowChainTab(QVTabControl, FChain, ChainIndexOf(FChain, ChosenSymbol), FCat);
    // After the tab choice, which may have replaced FCat, and before OpenListAt, which searches
    // the rows that the binding leaves in the list.
    BindControls();
    OpenListAt(LB_Items, ChosenSymbol);
    if (LB_Items->CanFocus()) LB_Items->SetFocus();
    UpdateState();
}

void TF_Cat::UpdateState() {
    L_ElNo->SetCaption(ElementNumberCaption(LB_Items->ItemIndex(), LB_Items->Items()->Count()));
    TCatItem* Item = LB_Items->GetCurrentItem();
    if (Item) {
        Mem_Opis->SetText(Item->GetDisplayDescription());
        ED_Producer->SetText(Item->GetDisplayProducer());
    } else {
        Mem_Opis->SetText(String());
        ED_Producer->SetText(String());
    }
    Btn_Info->SetEnabled(Item != nullptr);
    Btn_Select->SetEnabled(Item != nullptr);
    // Reads the text set above, so it must stay after both branches.
    SB_ProdInfo->SetEnabled(!IsBlank(ED_Producer->Text()));
}

void TF_Cat::LB_ItemsClick(TObject*) { UpdateState(); }

void TF_Cat::LB_ItemsDblClick(TObject* Sender) {
    // The button is visible in the two selecting modes, so a double click does nothing while
    // viewing or editing.
    if (Btn_Select->Visible()) Btn_SelectClick(Sender);
}

void TF_Cat::Btn_SelectClick(TObject*) {
    RefreshCatCurrentItem(FCat);
    ChosenSymbol = CurrentDisplaySymbol(LB_Items);
    SetModalResult(mrOk);
}

// Closes with mrSwitchDialog, on which RunSimple opens the extended form at this symbol.
void TF_Cat::Btn_InfoClick(TObject*) {
    ChosenSymbol = CurrentDisplaySymbol(LB_Items);
    SetModalResult(mrSwitchDialog);
}

void TF_Cat::Btn_DKmanClick(TObject*) {}

void TF_Cat::SB_ProdInfoClick(TObject*) {
    if (TCatItem* Item = LB_Items->GetCurrentItem()) Item->ShowProducerInfo(this);
}

void TF_Cat::QVTabControlChange(TObject*) {
    const Integer I = QVTabControl->TabIndex();
    // Tab and chain share their index, because SetCatDlg adds one tab per catalogue in chain
    // order.
    if (I < 0 || I >= Integer(FChain.size())) return;
    FCat = FChain[size_t(I)];
    BindControls();
    UpdateState();
}

void TF_Cat::LB_ItemsChangeItem(TObject*, TCatItem* Item) {
    if (Item && Item->GetPictureBlock()) {
        PicWnd->SetVisible(true);
        // The picture is looked up in the item's own catalogue; the shown one stands in for an
        // item without an owner.
        PicWnd->ShowSymbol(Item->Owner() ? static_cast<TCatalogBase*>(Item->Owner()) : FCat, Item->GetPictureSymbol());
    } else {
        PicWnd->SetVisible(false);
        PicWnd->Clear();
    }
}

// Lays the controls out from the right and bottom edges, 4 pixels in. Order matters, as later
// positions are computed from controls already placed.
void TF_Cat::FormResize(TObject*) {
    if (!Btn_Help) return;
    const Integer W = ClientWidth(), H = ClientHeight();
    const Integer Right = W - 4;
    Mem_Opis->SetWidth(std::max(Integer(20), Right - Mem_Opis->Left()));
    CB_SelTyp->SetWidth(Mem_Opis->Width());
    Label5->SetTop(H - 4 - Label5->Height());
    L_ElNo->SetTop(Label5->Top());
    // The list fills the height down to the label placed just above, but keeps at least 20 pixels
    // in a very small window.
    LB_Items->SetHeight(std::max(Integer(20), Label5->Top() - 4 - LB_Items->Top()));
    CB_SelProducer->SetLeft(Right - CB_SelProducer->Width());
    L_SelProducer->SetLeft(CB_SelProducer->Left());
    Btn_Info->SetLeft(Right - Btn_Info->Width());
    Btn_DKman->SetLeft(Right - Btn_DKman->Width());
    // The buttons stack upwards from here, 2 pixels apart: with a client height of 300 and buttons
    // 25 high, Help is at 271, Cancel at 244 and Select at 217.
    Btn_Help->SetBounds(Right - Btn_Help->Width(), H - 4 - Btn_Help->Height(), Btn_Help->Width(), Btn_Help->Height());
    Btn_Cancel->SetBounds(Btn_Help->Left(), Btn_Help->Top() - 2 - Btn_Cancel->Height(), Btn_Cancel->Width(),
                          Btn_Cancel->Height());
    Btn_Select->SetBounds(Btn_Help->Left(), Btn_Cancel->Top() - 2 - Btn_Select->Height(), Btn_Select->Width(),
                          Btn_Select->Height());
    const Integer Top = ED_Producer->Top() + ED_Producer->Height() + 6;
    // The picture ends left of the Info column when a button there is visible, else left of
    // Select. With that edge at 310 and the picture's left at 10, its width is 296.
    const Integer Edge = (Btn_Info->Visible() || Btn_DKman->Visible()) ? Btn_Info->Left() : Btn_Select->Left();
    PicWnd->SetBounds(PicWnd->Left(), Top, std::max(Integer(0), Edge - 4 - PicWnd->Left()), std::max(Integer(0), H - 4 - Top));
}
