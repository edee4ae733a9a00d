/*
 * Lets the user move items from a catalogue into a list of chosen ones and hands the result back
 * to the caller. SetItems copies the caller's list into FOwn; Execute builds the form, gives it
 * the component through SetManager and shows it modally. On activation the form fills LB_Dest from
 * FOwn, and copying or deleting then changes only the rows on screen. Btn_OKClick turns the rows
 * back into items in FOwn, and Execute copies FOwn into the caller's list, so a cancel leaves that
 * list as it was. Rows are matched to items through their display symbols.
 */
#include "CatManager.h"

#include "CatListBox.h"

#include "objects/tools/FormPlacement.h"
#include "objects/tools/Messages.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/Menus.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/StringTable.h"

#include <memory>

BEGIN_CLASS(TCatManagerDlg, TCatManagerDlgBase)
    PROPERTY("Caption", &TCatManagerDlg::Caption, &TCatManagerDlg::Caption)
    PROPERTY("SourCaption", &TCatManagerDlg::SourCaption, &TCatManagerDlg::SourCaption)
    PROPERTY("DesCaption", &TCatManagerDlg::DesCaption, &TCatManagerDlg::DesCaption)
    PROPERTY("HelpContext", &TCatManagerDlg::HelpContext, &TCatManagerDlg::HelpContext) DEFAULT(0)
    PROPERTY("Options", &TCatManagerDlg::Options, &TCatManagerDlg::Options)
        DEFAULT((TCatDisplayOptions{voOpenBtn, voInfoItemBtn, voProd, voInfoProdBtn, voSelProd, voSeltyp}))
    PROPERTY("SelNoLimit", &TCatManagerDlg::SelNoLimit, &TCatManagerDlg::SelNoLimit) DEFAULT(0)
    PROPERTY("StoreSize", &TCatManagerDlg::StoreSize, &TCatManagerDlg::StoreSize) DEFAULT(false)
    PROPERTY("ItemsListBoxWidth", &TCatManagerDlg::ItemsListBoxWidth, &TCatManagerDlg::ItemsListBoxWidth) DEFAULT(0)
END_CLASS

TCatManagerDlg::TCatManagerDlg(TComponent* AOwner) : TCatManagerDlgBase(AOwner) { FOwn.reserve(10); }

// Detaches from the catalogue, which would otherwise keep a pointer to this component and a
// pending free notification.
TCatManagerDlg::~TCatManagerDlg() { SetCat(nullptr); }

void TCatManagerDlg::SetCat(TCustomCat* Value) {
    if (FCat == Value) return;
    if (FCat) {
        // Another manager may have taken this place in the meantime, so the link is cleared only
        // while it still points here.
        if (FCat->CatManagerDlg() == this) FCat->SetCatManagerDlg(nullptr);
        FCat->RemoveFreeNotification(this);
    }
    FCat = Value;
    if (Value) Value->FreeNotification(this);
}

void TCatManagerDlg::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // The catalogue can be destroyed first. Dropping the pointer keeps SetCat and Execute away
    // from a dead object.
    if (Operation == opRemove && AComponent == FCat) FCat = nullptr;
}

// The list is held by pointer and written again after OK, so it must live until Execute returns. A
// null List leaves the own list empty and gives Execute nothing to write to.
void TCatManagerDlg::SetItems(std::vector<TCatItem*>* List) {
    FOwn.clear();
    FCallerItems = List;
    if (List) FOwn.assign(List->begin(), List->end());
}

void TCatManagerDlg::SetItems(TCustomCat* ACat, std::vector<TCatItem*>* List) {
    // The catalogue that asks keeps this component as its manager.
    if (FCat != ACat) {
        // Only the free notification moves here; unlike SetCat, the old catalogue's CatManagerDlg
        // link is left alone.
        if (FCat) FCat->RemoveFreeNotification(this);
        FCat = ACat;
        if (ACat) ACat->FreeNotification(this);
    }
    SetItems(List);
}

bool TCatManagerDlg::Execute() {
    const HWND Active = GetActiveWindow();
    std::unique_ptr<TF_CatManager, TFreeObject> F(Create<TF_CatManager>(Owner()));
    bool Ok = false;
    try {
        // Must come before ShowModal: FormActivate fills nothing while the form has no manager.
        F->SetManager(this);
        F->SetCaption(!Caption.isEmpty() ? Caption : FCat ? FCat->Caption : String());
        F->L_Source->SetCaption(SourCaption);
        F->L_Dest->SetCaption(DesCaption);
        F->SetHelpContext(HelpContext);
        F->Btn_Open->SetVisible(Options.Contains(voOpenBtn));
        F->Btn_Info->SetVisible(Options.Contains(voInfoItemBtn));
        F->M_Characteristics->SetEnabled(Options.Contains(voInfoItemBtn));
        F->SB_ProdInfo->SetVisible(Options.Contains(voInfoProdBtn));
        F->M_ProducerInfo->SetEnabled(Options.Contains(voInfoProdBtn));
        F->ED_Producer->SetVisible(Options.Contains(voProd));
        F->L_Producer->SetVisible(Options.Contains(voProd));
        F->CB_Producers->SetVisible(Options.Contains(voSelProd));
        F->L_SelProd->SetVisible(Options.Contains(voSelProd));
        F->CB_Typ->SetVisible(Options.Contains(voSeltyp));
        F->L_SelTyp->SetVisible(Options.Contains(voSeltyp));
        // With variable heights the list asks LB_DestMeasureItem for each row, so the style has to
        // be set before FormActivate adds rows.
        if (FCat && FCat->OnMeasureCatItem) F->LB_Dest->SetStyle(lbOwnerDrawVariable);
        // Without a catalogue the && stops before ShowModal, so the form never appears and the
        // answer is False.
        if (FCat && F->ShowModal() == mrOk) {
            if (FCallerItems) FCallerItems->assign(FOwn.begin(), FOwn.end());
            Ok = true;
        }
    } catch (...) {
        // The form is destroyed before the former window is activated, on this path as on the
        // normal one; the exception then goes on to the caller.
        F.reset();
        if (Active && IsWindow(Active)) SetActiveWindow(Active);
        throw;
    }
    F.reset();
    if (Active && IsWindow(Active)) SetActiveWindow(Active);
    return Ok;
}

// ---------------------------------------------------------------------------------------------------------
// TF_CatManager

BEGIN_CLASS(TF_CatManager, TBar_Form)
    PUBLISHED_FIELD("L_Source", &TF_CatManager::L_Source)
    PUBLISHED_FIELD("L_AvElText", &TF_CatManager::L_AvElText)
    PUBLISHED_FIELD("L_AvEl", &TF_CatManager::L_AvEl)
    PUBLISHED_FIELD("LB_Source", &TF_CatManager::LB_Source)
    PUBLISHED_FIELD("L_Dest", &TF_CatManager::L_Dest)
    PUBLISHED_FIELD("L_SelElText", &TF_CatManager::L_SelElText)
    PUBLISHED_FIELD("L_SelEl", &TF_CatManager::L_SelEl)
    PUBLISHED_FIELD("LB_Dest", &TF_CatManager::LB_Dest)
    PUBLISHED_FIELD("L_Opis", &TF_CatManager::L_Opis)
    PUBLISHED_FIELD("Mem_Opis", &TF_CatManager::Mem_Opis)
    PUBLISHED_FIELD("L_Producer", &TF_CatManager::L_Producer)
    PUBLISHED_FIELD("ED_Producer", &TF_CatManager::ED_Producer)
    PUBLISHED_FIELD("SB_ProdInfo", &TF_CatManager::SB_ProdInfo)
    PUBLISHED_FIELD("L_SelProd", &TF_CatManager::L_SelProd)
    PUBLISHED_FIELD("CB_Producers", &TF_CatManager::CB_Producers)
    PUBLISHED_FIELD("L_SelTyp", &TF_CatManager::L_SelTyp)
    PUBLISHED_FIELD("CB_Typ", &TF_CatManager::CB_Typ)
    PUBLISHED_FIELD("Btn_Copy", &TF_CatManager::Btn_Copy)
    PUBLISHED_FIELD("Btn_Del", &TF_CatManager::Btn_Del)
    PUBLISHED_FIELD("Btn_Info", &TF_CatManager::Btn_Info)
    PUBLISHED_FIELD("Btn_Open", &TF_CatManager::Btn_Open)
    PUBLISHED_FIELD("Btn_OK", &TF_CatManager::Btn_OK)
    PUBLISHED_FIELD("Btn_Cancel", &TF_CatManager::Btn_Cancel)
    PUBLISHED_FIELD("Btn_Help", &TF_CatManager::Btn_Help)
    PUBLISHED_FIELD("PopupMenu1", &TF_CatManager::PopupMenu1)
    PUBLISHED_FIELD("M_Characteristics", &TF_CatManager::M_Characteristics)
    PUBLISHED_FIELD("M_ProducerInfo", &TF_CatManager::M_ProducerInfo)
    PUBLISHED_METHOD("FormCreate", &TF_CatManager::FormCreate)
    PUBLISHED_METHOD("FormActivate", &TF_CatManager::FormActivate)
    PUBLISHED_METHOD("FormClose", &TF_CatManager::FormClose)
    PUBLISHED_METHOD("Btn_CopyClick", &TF_CatManager::Btn_CopyClick)
    PUBLISHED_METHOD("Btn_DelClick", &TF_CatManager::Btn_DelClick)
    PUBLISHED_METHOD("Btn_InfoClick", &TF_CatManager::Btn_InfoClick)
    PUBLISHED_METHOD("Btn_OpenClick", &TF_CatManager::Btn_OpenClick)
    PUBLISHED_METHOD("Btn_OKClick", &TF_CatManager::Btn_OKClick)
    PUBLISHED_METHOD("SB_ProdInfoClick", &TF_CatManager::SB_ProdInfoClick)
    PUBLISHED_METHOD("LB_SourceClick", &TF_CatManager::LB_SourceClick)
    PUBLISHED_METHOD("LB_DestClick", &TF_CatManager::LB_DestClick)
END_CLASS

void TF_CatManager::FormCreate(TObject*) {
    Mem_Opis->SetReadOnly(true);
    for (TCatListBox* L : {LB_Source, LB_Dest}) {
        L->SetMultiSelect(true);
        L->SetDragMode(dmAutomatic);
        L->NeedAllItemData = false;
        L->SetMemoOpis(Mem_Opis);
        L->SetEditProducer(ED_Producer);
        L->OnDragOver.Bind(this, &TF_CatManager::ListDragOver);
        L->OnDragDrop.Bind(this, &TF_CatManager::ListDragDrop);
    }
    LB_Dest->SetSorted(true);
    LB_Dest->OnMeasureItem.Bind(this, &TF_CatManager::LB_DestMeasureItem);
    LB_Dest->OnEnter.Bind(this, &TF_CatManager::LB_DestClick);
    LB_Source->OnListUpdateEnd.Bind(this, &TF_CatManager::LB_SourceListUpdateEnd);
    CB_Typ->SetProdComboBox(CB_Producers);
    CB_Typ->SetCatListBox(LB_Source);
    CB_Producers->SetCatListBox(LB_Source);
}

void TF_CatManager::SetManager(TCatManagerDlg* Dlg) {
    FDlg = Dlg;
    FCat = Dlg ? Dlg->Cat() : nullptr;
    // FormClose saves under the same name and number, so the two calls must stay in step.
    if (Dlg && Dlg->StoreSize) LoadFormPositionAs(this, Name(), 1);
}

void TF_CatManager::FormClose(TObject*, TCloseAction&) {
    if (FDlg && FDlg->StoreSize) SaveFormPositionAs(this, Name(), 1);
}

void TF_CatManager::FormActivate(TObject*) {
    if (!FDlg) return;
    TStrings* Rows = LB_Dest->Items();
    Rows->BeginUpdate();
    Rows->Clear();
    // Sorting is off while the rows go in and comes back once at the end, so LB_Dest shows them
    // sorted and not in the order of FOwn.
    LB_Dest->SetSorted(false);
    for (TCatItem* Item : FDlg->OwnItems()) AddChosenRow(Item->GetDisplaySymbol(), Item);
    LB_Dest->SetSorted(true);
    Rows->EndUpdate();
    CB_Typ->SetTypeFilter(&FDlg->TypeFilter());
    CB_Typ->SetCat(FCat);
    CB_Typ->SetItemIndex(0);
    CB_Typ->Apply();
    CB_Producers->SetItemIndex(0);
    CB_Producers->Apply();
    if (LB_Source->CanFocus()) LB_Source->SetFocus();
    UpdateState();
}

void TF_CatManager::AddChosenRow(const String& Text, TCatItem* Item) {
    // AddObject may ask for the row's height before the item is attached; LB_DestMeasureItem reads
    // FAddingItem in that moment.
    FAddingItem = Item;
    try {
        LB_Dest->Items()->AddObject(Text, Item);
    } catch (...) {
        // Left set after a failure, it would give every later height request this item.
        FAddingItem = nullptr;
        throw;
    }
    FAddingItem = nullptr;
}

void TF_CatManager::LB_DestMeasureItem(TWinControl*, Integer Index, Integer& Height) {
    TCatItem* Item = FAddingItem ? FAddingItem : LB_Dest->RowItem(Index);
    // A list window made again (sorting switched) measures its rows before they hold their items again.
    if (!Item && FCat && Index >= 0 && Index < LB_Dest->Items()->Count())
        Item = FCat->FindByDisplaySymbol(LB_Dest->Items()->Strings(Index));
    if (FCat && FCat->OnMeasureCatItem) FCat->OnMeasureCatItem(LB_Dest, LB_Dest->Canvas(), Item, Height, 0);
}

void TF_CatManager::ListClicked(TCatListBox* List) {
    const Integer I = List->ItemIndex();
    // Cleared first, so an empty list or an index of -1 also empties the memo and the producer box
    // and disables the information button.
    FCurrent = nullptr;
    if (FCat && I >= 0 && I < List->Items()->Count() && LB_Source->Items()->Count() > 0)
        FCurrent = FCat->FindByDisplaySymbol(List->Items()->Strings(I));
    Mem_Opis->SetText(FCurrent ? FCurrent->GetDescription() : String());
    ED_Producer->SetText(FCurrent ? FCurrent->GetDisplayProducer() : String());
    // Runs last because UpdateState reads FCurrent and the producer text set above.
    UpdateState();
}

void TF_CatManager::LB_SourceClick(TObject*) { ListClicked(LB_Source); }

void TF_CatManager::LB_DestClick(TObject*) {
    if (LB_Dest->ItemIndex() < 0 && LB_Dest->Items()->Count() > 0) LB_Dest->SetItemIndex(0);
    ListClicked(LB_Dest);
}

void TF_CatManager::LB_SourceListUpdateEnd(TObject*) {
    L_AvEl->SetCaption(QString::number(LB_Source->Items()->Count()));
    LB_SourceClick(LB_Source);
}

void TF_CatManager::UpdateState() {
    Btn_Copy->SetEnabled(LB_Source->SelCount() > 0);
    Btn_Del->SetEnabled(LB_Dest->SelCount() > 0);
    Btn_Info->SetEnabled(FCurrent != nullptr);
    SB_ProdInfo->SetEnabled(!IsBlank(ED_Producer->Text()));
    const Integer N = LB_Dest->Items()->Count();
    const Integer Limit = FDlg ? FDlg->SelNoLimit : 0;
    // A limit of 0 means none. With SelNoLimit 5, four rows show a black "4"; the fifth makes N >=
    // Limit true, and the count turns red with string 10311 appended.
    const bool Full = Limit != 0 && N >= Limit;
    L_SelEl->SetCaption(Full ? QString::number(N) + LoadStr(10311) : QString::number(N));
    L_SelEl->Font()->SetColor(Full ? clRed : clBlack);
}

void TF_CatManager::Btn_CopyClick(TObject*) {
    const Integer Limit = FDlg ? FDlg->SelNoLimit : 0;
    TStrings* Dest = LB_Dest->Items();
    for (Integer I = 0; I < LB_Source->Items()->Count(); ++I) {
        if (!LB_Source->Selected(I)) continue;
        const String Text = LB_Source->Items()->Strings(I);
        // Duplicates are passed over before the limit is tested, so they never cause the message.
        // With a limit of 3 and two chosen rows, selecting one duplicate and two new items skips
        // the first, adds the second and stops with the message at the third.
        if (Dest->IndexOf(Text) >= 0) continue;
        if (Limit != 0 && Dest->Count() >= Limit) {
            ShowErrorFmt(20133, {Limit});
            break;
        }
        AddChosenRow(Text, LB_Source->RowItem(I));
    }
    UpdateState();
}

void TF_CatManager::Btn_DelClick(TObject*) {
    Integer First = -1;
    // Runs backwards so that a deletion does not shift rows still to be checked; First ends as the
    // lowest deleted index.
    for (Integer I = LB_Dest->Items()->Count() - 1; I >= 0; --I)
        if (LB_Dest->Selected(I)) {
            LB_Dest->Items()->Delete(I);
            First = I;
        }
    const Integer N = LB_Dest->Items()->Count();
    if (First >= 0 && N > 0) {
        // The row that moved into the gap gets selected. Deleting rows 1 and 3 of five gives First
        // 1 and N 3, so row 1 stays; deleting only row 4 gives min(4, 3) = 3, the new last row.
        First = std::min(First, N - 1);
        LB_Dest->SetItemIndex(First);
        LB_Dest->SetSelected(First, true);
    }
    LB_DestClick(LB_Dest);
}

void TF_CatManager::Btn_InfoClick(TObject*) {
    if (FCurrent) FCurrent->ShowInfo(this);
}

void TF_CatManager::SB_ProdInfoClick(TObject*) {
    if (FCurrent) FCurrent->ShowProducerInfo(this);
}

void TF_CatManager::Btn_OpenClick(TObject*) {
    FCat = FDlg ? FDlg->Cat() : nullptr;
    CB_Typ->SetCat(FCat);
    UpdateState();
}

void TF_CatManager::Btn_OKClick(TObject*) {
    if (FDlg) {
        std::vector<TCatItem*>& Own = FDlg->OwnItems();
        Own.clear();
        // The rows are read in display order, so the result is sorted by symbol. A row whose
        // symbol the catalogue does not find is left out, and without a catalogue the result is
        // empty.
        for (Integer I = 0; I < LB_Dest->Items()->Count(); ++I)
            if (TCatItem* Item = FCat ? FCat->FindByDisplaySymbol(LB_Dest->Items()->Strings(I)) : nullptr) Own.push_back(Item);
    }
    SetModalResult(mrOk);
}

void TF_CatManager::ListDragOver(TObject* Sender, TObject* Source, int, int, TDragState, bool& Accept) {
    // Only drags from one list to the other count; a drop on the list of origin is refused.
    Accept = (Sender == LB_Dest && Source == LB_Source) || (Sender == LB_Source && Source == LB_Dest);
}

void TF_CatManager::ListDragDrop(TObject* Sender, TObject* Source, int, int) {
    // A drop acts like the button: it works on the whole selection, and the duplicate and limit
    // rules hold as well.
    if (Sender == LB_Dest && Source == LB_Source) Btn_CopyClick(this);
    else if (Sender == LB_Source && Source == LB_Dest) Btn_DelClick(this);
}
