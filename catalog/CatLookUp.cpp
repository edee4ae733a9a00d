/*
 * Serves a catalogue's items to the lookup base through one reusable wrapper object, which GetItem
 * points at the requested item. The rows come from the own list FItems when a manager dialog is
 * set or that list has entries, otherwise straight from the catalogue. FItems holds bare pointers
 * to items that the catalogue frees, so the lookup registers as an items watcher and drops a
 * pointer as soon as its item goes. A pull-down first tries the catalogue's dialog and falls back
 * to the base's popup.
 */
#include "CatLookUp.h"

#include "platform/core/Collation.h"

IMPLEMENT_CLASS(TCatManagerDlgBase, TComponent)
IMPLEMENT_CLASS(TCatItemLookUpItem, TCustomLookUpItem)

BEGIN_CLASS(TCatLookUp, TCustomLookUp)
    PROPERTY("Cat", &TCatLookUp::Cat, &TCatLookUp::SetCat)
    PROPERTY("CatManagerDlg", &TCatLookUp::CatManagerDlg, &TCatLookUp::SetCatManagerDlg)
    PROPERTY("SubLookUp", &TCatLookUp::SubLookUp, &TCatLookUp::SetSubLookUp)
    PROPERTY("CatDisplayMode", &TCatLookUp::CatDisplayMode, &TCatLookUp::SetCatDisplayMode) DEFAULT(cdmSelectItem)
END_CLASS

TCatLookUp::TCatLookUp(TComponent* AOwner) : TCustomLookUp(AOwner), FWrapper(std::make_unique<TCatItemLookUpItem>()) {
    FItems.reserve(10);
}

TCatLookUp::~TCatLookUp() {
    if (FCat) FCat->RemoveItemsWatcher(this);
}

// Setting the same catalogue again keeps the own list; a different one empties it, because its
// pointers belong to the former catalogue.
void TCatLookUp::SetCat(TCustomCat* Value) {
    if (FCat == Value) return;
    FItems.clear();
    FWrapper->CatItem = nullptr;
    if (FCat) {
        FCat->RemoveFreeNotification(this);
        FCat->RemoveItemsWatcher(this);
    }
    FCat = Value;
    if (Value) {
        Value->FreeNotification(this);
        Value->AddItemsWatcher(this);
    }
}

// A null Item means that all items are gone. The wrapper is checked before the list because
// GetItem may have pointed it at a catalogue item that was never in FItems.
void TCatLookUp::CatItemsFreed(TCustomCat*, TCatItem* Item) {
    if (Item) {
        if (FWrapper->CatItem == Item) FWrapper->CatItem = nullptr;
        const auto It = std::find(FItems.begin(), FItems.end(), Item);
        if (It == FItems.end()) return;
        FItems.erase(It);
    } else {
        FItems.clear();
        FWrapper->CatItem = nullptr;
    }
    ItemsChanged();
}

void TCatLookUp::SetCatManagerDlg(TCatManagerDlgBase* Value) {
    if (FCatManagerDlg == Value) return;
    if (FCatManagerDlg) FCatManagerDlg->RemoveFreeNotification(this);
    FCatManagerDlg = Value;
    if (Value) Value->FreeNotification(this);
    SetAddEditItem(Value != nullptr);
}

void TCatLookUp::SetSubLookUp(TSubLookUp* Value) {
    if (FSubLookUp == Value) return;
    if (FSubLookUp) FSubLookUp->RemoveFreeNotification(this);
    FSubLookUp = Value;
    if (Value) Value->FreeNotification(this);
}

void TCatLookUp::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FCat) {
        // Told while the catalogue is being freed (it is no catalogue any more) or only leaving its owner.
        if (IsLiveCatalogue(FCat)) FCat->RemoveItemsWatcher(this);
        // Cleared directly and not through SetCat, which would call methods on a catalogue that
        // may already be partly destroyed.
        FCat = nullptr;
        FItems.clear();
        FWrapper->CatItem = nullptr;
    }
    // Goes through the setter so that the add/edit entry is switched off too.
    if (AComponent == FCatManagerDlg) SetCatManagerDlg(nullptr);
    if (AComponent == FSubLookUp) FSubLookUp = nullptr;
}

Integer TCatLookUp::GetCount() const {
    // With a manager dialog an empty own list counts as 0 rows; without one it falls back to the
    // whole catalogue. GetItem must choose its source by the same test.
    if (FCatManagerDlg || !FItems.empty()) return Integer(FItems.size());
    return FCat ? FCat->GetCount() : 0;
}

TCustomLookUpItem* TCatLookUp::GetItem(Integer Index) {
    // Reset first, so an index out of range returns a wrapper without an item (empty caption), not
    // the previous answer.
    FWrapper->CatItem = nullptr;
    if (FCatManagerDlg || !FItems.empty()) {
        if (Index >= 0 && Index < Integer(FItems.size())) FWrapper->CatItem = FItems[size_t(Index)];
    } else if (FCat && FCat->Items()) {
        if (Index >= 0 && Index < FCat->Items()->Count()) FWrapper->CatItem = FCat->Items()->Item(Index);
    }
    return FWrapper.get();
}

void TCatLookUp::ClearItems() {
    FItems.clear();
    FWrapper->CatItem = nullptr;
    ItemsChanged();
}

void TCatLookUp::AddItem(TCatItem* Item) {
    if (!Item || std::find(FItems.begin(), FItems.end(), Item) != FItems.end()) return;
    const String Symbol = Item->GetSymbol();
    // Finds the first greater symbol: adding B to A, C inserts before C, and an equal symbol goes
    // after those present.
    auto It = std::find_if(FItems.begin(), FItems.end(), [&](TCatItem* I) { return CompareStr(I->GetSymbol(), Symbol) > 0; });
    FItems.insert(It, Item);
}

bool TCatLookUp::PullDownDialog(const TSetTextEvent& OnSetText) {
    // 48 own items still use the popup, 49 open the dialog.
    if (Integer(FItems.size()) < CatLookUpDialogThreshold || !FCat) return false;
    String Result;
    if (FCatDisplayMode == cdmSelectItem || FCatDisplayMode == cdmViewItems)
        FCat->SelectWithCallback(String(), nullptr, Result, OnSetText);
    else
        FCat->EditAndSelectWithCallback(String(), Result, OnSetText);
    // True even if nothing was chosen, so the popup does not open after the dialog.
    return true;
}

void TCatLookUp::PullDown(TControl* Control, TReturnStr ReturnStr, const TSetTextEvent& OnSetText) {
    if (!PullDownDialog(OnSetText)) inherited::PullDown(Control, ReturnStr, OnSetText);
}

void TCatLookUp::PullDownAt(Integer X, Integer Y, Integer Width, Integer Height, TReturnStr ReturnStr,
                            const TSetTextEvent& OnSetText) {
    if (!PullDownDialog(OnSetText)) inherited::PullDownAt(X, Y, Width, Height, ReturnStr, OnSetText);
}

void TCatLookUp::EditItems(TObject*, const String&, const TSetTextEvent&) {
    if (FCatManagerDlg) {
        // The dialog receives the address of the own list, not a copy, hence ItemsChanged after it
        // closes.
        FCatManagerDlg->SetItems(FCat, &FItems);
        if (FSubLookUp && FSubLookUp->ItemsSubSet()) {
            // Emptied first, so types no longer in the subset do not linger from an earlier call.
            FTypeSubset.reset();
            for (Integer N = 0; N < 256; ++N)
                if (FSubLookUp->ItemsSubSet()->Contains(N)) FTypeSubset.set(size_t(N));
        }
        FCatManagerDlg->SetTypeFilter(FTypeSubset);
        FCatManagerDlg->Execute();
    }
    ItemsChanged();
}

Integer TCatLookUp::GetLastChosenTyp() {
    if (IsBlank(LastChosenSymbol) || !FCat) return -1;
    TCatItem* Item = FCat->FindBySymbol(LastChosenSymbol);
    return Item ? Item->GetTyp() : -1;
}
