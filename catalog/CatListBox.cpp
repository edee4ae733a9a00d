/*
 * Shows a catalogue's items in an owner-drawn list, lets the user edit them there, and narrows the
 * list through a type combo and a producer combo. Filters run one way: the type choice goes to the
 * producer combo, which hands it to the list with the producer text, and the list refills itself.
 * Rows point to items that belong to the catalogue, so both have to change together. RowChanged
 * passes FLastIndex, the row loaded last, to LoadCurrentItem; the editable list then commits its
 * working copy to that row, so FLastIndex must be right whenever rows are inserted, removed or
 * moved.
 */
#include "CatListBox.h"

#include "platform/forms/WaitCursor.h"

#include "objects/ObjStream.h"
#include "objects/tools/DrawHelpers.h"
#include "objects/tools/Messages.h"
#include "platform/core/StringTable.h"
#include "platform/graphics/Colors.h"
#include "platform/system/FileDialogs.h"

#include <memory>
#include <set>

namespace {

// SetProducerText compares its text with these strings to choose the filter mode, so the combo
// rows and the list must take them from the same functions.
String AllProducers() { return LoadStr(10439); }   // "Wszyscy"
String OtherProducers() { return LoadStr(10440); }  // "Inni"
String AllTypes() { return LoadStr(10441); }        // "Wszystkie"

constexpr Integer RowHeight = 18;

// Restores the drag mode when the scope ends.
class TDragModeScope {
public:
    // FSaved is read in the initialiser list, before the body sets the new mode; the control must
    // outlive the scope.
    TDragModeScope(TControl* C, TDragMode Mode) : FControl(C), FSaved(C->DragMode()) { C->SetDragMode(Mode); }
    ~TDragModeScope() { FControl->SetDragMode(FSaved); }

private:
    TControl* FControl;
    TDragMode FSaved;
};

// A row with a differing display name carries both, separated by a tab: display "Foo" and producer
// "F" give "Foo<tab>F". Drawing uses the part before the tab, SetProducerText the part after it.
String ProducerRow(TCatItem* Item) {
    const String Producer = Item->GetProducer();
    const String Display = Item->GetDisplayProducer();
    return Display != Producer ? Display + QLatin1Char('\t') + Producer : Producer;
}

}  // namespace

// The order of the tests is the priority: a blank text wins over the state of the item, and an
// invisible item that is also removed gets the invisible colour. A text without an item gets the
// window colour.
TColor CatRowColor(const String& Text, TCatItem* Item) {
    if (IsBlank(Text)) return TColor(CatRowBlankColor);
    if (Item) {
        if (!Item->Visible()) return TColor(CatRowInvisibleColor);
        if (Item->Removed()) return TColor(CatRowRemovedColor);
        if (Item->NeedOrder()) return TColor(CatRowNeedOrderColor);
    }
    return clWindow;
}

// Returned by reference, so the image list is set by assigning to the call. It starts as null, and
// the combos test for that before drawing a glyph.
TCustomImageList*& CatProdGlyphs() {
    static TCustomImageList* Glyphs = nullptr;
    return Glyphs;
}

// FileName is written only when the user confirms, so a cancelled dialog leaves the caller's value
// alone. The chosen filter is stored back in the catalogue and preselected the next time.
bool RunCatFileDialog(TCustomCat* Cat, bool Save, String& FileName) {
    if (!Cat) return false;
    std::unique_ptr<TOpenDialog> Dialog(Save ? new TSaveDialog(nullptr) : new TOpenDialog(nullptr));
    String Ext = Cat->DefaultExt;
    // The extension is passed on without its leading dot: ".abc" becomes "abc".
    if (Ext.startsWith(QLatin1Char('.'))) Ext.remove(0, 1);
    Dialog->SetDefaultExt(Ext);
    Dialog->SetFileName(Cat->FileName);
    Dialog->SetFilter(Cat->Filter);
    Dialog->SetFilterIndex(Cat->FilterIndex);
    Dialog->SetInitialDir(Cat->InitialDir);
    String Title = Save ? Cat->StoreTitle : Cat->OpenTitle;
    // A catalogue without titles of its own: the texts of the list's two commands.
    if (IsBlank(Title)) Title = Save ? QStringLiteral("Zachowaj w pliku") : QStringLiteral("Otwórz z pliku");
    Dialog->SetTitle(Title);
    if (Save) Dialog->SetOptions({ofHideReadOnly, ofEnableSizing});
    else Dialog->SetOptions({ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing});
    if (!Dialog->Execute()) return false;
    FileName = Dialog->FileName();
    Cat->FilterIndex = Dialog->FilterIndex();
    return true;
}

// A replaceable hook: assigning to the reference swaps the dialog for the whole program. Import
// and export test it for empty before calling it.
TCatFileDialog& CatFileDialog() {
    static TCatFileDialog Dialog = RunCatFileDialog;
    return Dialog;
}

// ---------------------------------------------------------------------------------------------------------
// The list

IMPLEMENT_CLASS(TCustomCatListBox, TCustomListBox)
IMPLEMENT_CLASS(TCatListBox, TCustomCatListBox)

TCustomCatListBox::TCustomCatListBox(TComponent* AOwner) : TCustomListBox(AOwner), FProducerText(AllProducers()) {
    SetStyle(lbOwnerDrawFixed);
    SetItemHeight(RowHeight);
}

// FLoadedItem is the full item read by FullItem; the list owns it, unlike the items in its rows.
TCustomCatListBox::~TCustomCatListBox() { delete FLoadedItem; }

// Setting the same catalogue again is not skipped, so the call also serves as a refresh. The free
// notification is what lets Notification drop the pointer and the rows when the catalogue is
// destroyed.
void TCustomCatListBox::SetCat(TCustomCat* Value) {
    if (FCat && FCat != Value) FCat->RemoveFreeNotification(this);
    FCat = Value;
    if (Value) Value->FreeNotification(this);
    FLastIndex = -1;
    // Rows get individual heights only when the catalogue measures them. With an OnDrawItem
    // handler the style is left as its owner set it.
    if (!OnDrawItem) SetStyle(Value && Value->OnMeasureCatItem ? lbOwnerDrawVariable : lbOwnerDrawFixed);
    FillItems();
}

// Keeps the pointer, not a copy, so the filter must live as long as it is set here. Only pointers
// are compared: after changing bits behind the same pointer, a caller must pass nullptr first to
// force a refill, as the combos do.
void TCustomCatListBox::SetTypeFilter(const TTypeFilter* Value) {
    if (Value == FTypeFilter) return;
    FTypeFilter = Value;
    FillItems();
}

// Accepts a combo row as it stands: "Foo<tab>F" filters by "F". Unchanged text returns early
// without a refill.
void TCustomCatListBox::SetProducerText(const String& Text) {
    const qsizetype Tab = Text.indexOf(QLatin1Char('\t'));
    const String Producer = Tab >= 0 ? Text.mid(Tab + 1) : Text;
    if (Producer == FProducerText) return;
    FProducerText = Producer;
    if (Producer == AllProducers()) FProducerMode = pfmNone;
    else if (IsBlank(Producer) || Producer == OtherProducers()) FProducerMode = pfmProducerOrNone;
    else FProducerMode = pfmProducer;
    FillItems();
}

// The list does not own the control; the notification clears the pointer if the control is
// destroyed first. Null unlinks it.
void TCustomCatListBox::SetMemoOpis(TControl* Value) {
    if (FMemoOpis) FMemoOpis->RemoveFreeNotification(this);
    FMemoOpis = Value;
    if (Value) Value->FreeNotification(this);
}

void TCustomCatListBox::SetEditProducer(TControl* Value) {
    if (FEditProducer) FEditProducer->RemoveFreeNotification(this);
    FEditProducer = Value;
    if (Value) Value->FreeNotification(this);
}

void TCustomCatListBox::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // The rows point to items of the catalogue being destroyed, so they go at the same moment.
    if (AComponent == FCat) {
        FCat = nullptr;
        Items()->Clear();
        FLastIndex = -1;
    }
    if (AComponent == FMemoOpis) FMemoOpis = nullptr;
    if (AComponent == FEditProducer) FEditProducer = nullptr;
}

// Needs FCat, which FillItems has checked. A type filter with no bit set restricts nothing, and
// invisible items pass only in the two edit modes.
bool TCustomCatListBox::Passes(TCatItem* Item) const {
    if (FTypeFilter && FTypeFilter->any() && !TypeAllowed(FTypeFilter, Item->GetTyp())) return false;
    if (!Item->Visible() && FCat->DisplayMode() != cdmEditItems && FCat->DisplayMode() != cdmEditandSelectItems)
        return false;
    // "Inni" lists the items without producer; the text itself names no producer.
    const String Producer = Item->GetProducer();
    if (FProducerMode == pfmProducerOrNone) return Producer.isEmpty() || Producer == FProducerText;
    if (FProducerMode == pfmProducer) return Producer == FProducerText;
    return true;
}

// Rebuilds the rows from the catalogue, then has ShowCurrent select and load row 0 if no row is
// current. FLastIndex is reset first, because the old row number means nothing in the new list.
void TCustomCatListBox::FillItems() {
    TWaitCursor Wait;
    FLastIndex = -1;
    TStrings* Rows = Items();
    Rows->BeginUpdate();
    Rows->Clear();
    const bool WasSorted = Sorted();
    // Sorting is off while rows are added, so they are put in order once, at the end.
    if (WasSorted) SetSorted(false);
    if (FCat) {
        const bool Filtered = (FTypeFilter && FTypeFilter->any()) || FProducerMode != pfmNone;
        // Without a filter the catalogue's ready symbol list is taken as it is, and Passes is not
        // asked about its rows.
        if (TStringList* Symbols = FCat->SymbolsList(); Symbols && !Filtered) {
            for (Integer I = 0; I < Symbols->Count(); ++I)
                AddRow(-1, Symbols->Strings(I), static_cast<TCatItem*>(Symbols->Objects(I)));
        } else if (FCat->Items()) {
            for (TObject* O : *FCat->Items()) {
                auto* Item = static_cast<TCatItem*>(O);
                if (Passes(Item)) AddRow(-1, Item->GetListSymbol(), Item);
            }
        }
    }
    if (WasSorted) SetSorted(true);
    Rows->EndUpdate();
    ShowCurrent(true);
    if (OnListUpdateEnd) OnListUpdateEnd(this);
    if (OnChange) OnChange(this);
}

// Inserts at At, or appends when At is outside the present rows; -1 is the usual way to ask for
// that. Returns the row the list reports.
Integer TCustomCatListBox::AddRow(Integer At, const String& Text, TCatItem* Item) {
    // MeasureItem can be called while the row is being added, before its object can be read from
    // the list, so the item is left here for it. TReset clears the pointer even if adding throws.
    FAddingItem = Item;
    struct TReset {
        TCatItem*& Ref;
        ~TReset() { Ref = nullptr; }
    } Reset{FAddingItem};
    if (At >= 0 && At < Items()->Count()) {
        Items()->InsertObject(At, Text, Item);
        return At;
    }
    return Items()->AddObject(Text, Item);
}

// Gives null for a row out of range, so callers can pass ItemIndex() unchecked even when it is -1.
TCatItem* TCustomCatListBox::RowItem(Integer Row) const {
    if (Row < 0 || Row >= Items()->Count()) return nullptr;
    return static_cast<TCatItem*>(Items()->Objects(Row));
}

TCatItem* TCustomCatListBox::GetCurrentItem() { return RowItem(ItemIndex()); }

// The last row becomes current, and RowChanged then loads it as if it had been clicked.
void TCustomCatListBox::SelectAll() {
    if (!MultiSelect() || Items()->Count() == 0) return;
    for (Integer I = 0; I < Items()->Count(); ++I) SetSelected(I, true);
    SetItemIndex(Items()->Count() - 1);
    RowChanged();
}

// Changes the selection alone: no row change is run, so the loaded item and the edit copy stay. A
// single-select list is left untouched.
void TCustomCatListBox::DeselectAll() {
    if (!MultiSelect()) return;
    for (Integer I = 0; I < Items()->Count(); ++I) SetSelected(I, false);
}

// Brings the current row into range and copies its description and producer to the linked
// controls; an empty list blanks them. With ClickIfNone a newly chosen row 0 goes through
// RowChanged, which calls back here with false, so the recursion ends after one level.
void TCustomCatListBox::ShowCurrent(bool ClickIfNone) {
    const Integer N = Items()->Count();
    if (N == 0) {
        if (FMemoOpis) FMemoOpis->SetText(String());
        if (FEditProducer) FEditProducer->SetText(String());
        return;
    }
    if (ItemIndex() < 0) {
        SetItemIndex(0);
        if (ClickIfNone) RowChanged();
    } else if (ItemIndex() >= N) {
        SetItemIndex(N - 1);
    }
    if (MultiSelect() && ItemIndex() >= 0) SetSelected(ItemIndex(), true);
    if (TCatItem* Item = GetCurrentItem()) {
        if (FMemoOpis) FMemoOpis->SetText(Item->GetDescription());
        if (FEditProducer) FEditProducer->SetText(Item->GetDisplayProducer());
    }
}

// LoadCurrentItem needs the row being left, so FLastIndex may be moved on only after it has run.
// It is read again from ItemIndex() because a commit can insert rows or send the user back.
void TCustomCatListBox::RowChanged() {
    if (ItemIndex() != FLastIndex) LoadCurrentItem(FLastIndex);
    ShowCurrent(false);
    FLastIndex = ItemIndex();
    if (OnChange) OnChange(this);
}

void TCustomCatListBox::Click() {
    inherited::Click();
    // While a plain key is held (arrow navigation), the row change waits for its release.
    if (NeedAllItemData && FKeyDown) return;
    RowChanged();
}

void TCustomCatListBox::KeyDown(Word& Key, TShiftState Shift) {
    // Only a key without Shift, Ctrl or the like delays the row change; with one held, Click acts
    // at once.
    FKeyDown = Shift.Empty();
    inherited::KeyDown(Key, Shift);
}

void TCustomCatListBox::KeyUp(Word& Key, TShiftState Shift) {
    const bool Was = FKeyDown;
    FKeyDown = false;
    inherited::KeyUp(Key, Shift);
    // Holding an arrow key from row 2 to row 9 ends in one row change, with 2 as the old row and 9
    // as the new one. If Click has already handled the row, the indexes match and nothing is done
    // twice.
    if (Was && ItemIndex() != FLastIndex) RowChanged();
}

// A null Item tells the listeners that there is nothing to show. The second argument is true only
// in the editable list's commit, where the form is asked to write its controls back.
void TCustomCatListBox::Announce(TCatItem* Item) {
    if (OnChangeItem) OnChangeItem(this, Item);
    if (FCat && TellCatalogue) FCat->ItemSelChange(Item, false);
}

// Turns an index entry into the whole item by reading it; other items come back unchanged. The
// result belongs to the list and lasts until the next successful read, so callers must not delete
// or keep it.
TCatItem* TCustomCatListBox::FullItem(TCatItem* Entry) {
    auto* IndEntry = dynamic_cast<TIndCatItem*>(Entry);
    if (!IndEntry) return Entry;
    std::unique_ptr<TCatItem> Full;
    try {
        Full.reset(IndEntry->LoadItem());
        ++FFullItemReads;
    } catch (const Exception& Ex) {
        // The message appears for the first failure only; after that the flag keeps failures
        // silent, so moving through a damaged catalogue does not raise a box on each row.
        if (!FReadFailureShown) {
            FReadFailureShown = true;
            ShowErrorFmt(10150, {FCat && FCat->Items() ? FCat->Items()->FileName() : String(), Ex.Message()});
        }
        return nullptr;
    }
    if (!Full) return nullptr;
    Full->ResolveLinks(FCat);
    // The previous item is deleted only once the new one has been read, so a failed read leaves it
    // intact.
    delete FLoadedItem;
    FLoadedItem = Full.release();
    return FLoadedItem;
}

// The old row is of no use here, as this list has nothing to commit. FLastIndex is set here too,
// for calls that do not come through RowChanged.
void TCustomCatListBox::LoadCurrentItem(Integer) {
    if (!NeedAllItemData || !FCat) return;
    if (Items()->Count() == 0) {
        Announce(nullptr);
    } else if (TCatItem* Item = GetCurrentItem()) {
        Announce(FullItem(Item));
    }
    FLastIndex = ItemIndex();
}

void TCustomCatListBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* C = Canvas();
    TCatItem* Item = RowItem(Index);
    const String Text = Index >= 0 && Index < Items()->Count() ? Items()->Strings(Index) : String();
    // A selected row keeps the brush the canvas came with, so the selection colour is not
    // overpainted.
    if (!State.Contains(odSelected)) C->Brush()->SetColor(CatRowColor(Text, Item));
    if (!Enabled()) State.Include(odDisabled);
    C->FillRect(Rect);
    if (FCat && FCat->OnDrawCatItem) {
        // A catalogue handler replaces the default drawing unless it sets UseDefault to true. Next
        // in turn comes OnDrawItem, then the plain text with the type glyph.
        bool UseDefault = false;
        FCat->OnDrawCatItem(this, C, Item, Rect, Integer(State.ToBits()), 0, UseDefault);
        if (!UseDefault) return;
    }
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
    } else if (Item) {
        UINT ItemState = 0;
        if (State.Contains(odSelected)) ItemState |= ODS_SELECTED;
        if (State.Contains(odDisabled)) ItemState |= ODS_DISABLED;
        DrawItemTextGlyph(C, 2, Rect, ItemState, 0, Text, Item->GetTypeGlyph());
    }
}

void TCustomCatListBox::MeasureItem(Integer Index, Integer& Height) {
    // While AddRow runs, the item being added is used, since the row may not have its object yet.
    TCatItem* Item = FAddingItem ? FAddingItem : RowItem(Index);
    if (FCat && FCat->OnMeasureCatItem) {
        FCat->OnMeasureCatItem(this, Canvas(), Item, Height, 0);
        return;
    }
    Height = RowHeight;
    // A list without catalogue (the manager's chosen list) is measured by its owner.
    if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

// ---------------------------------------------------------------------------------------------------------
// The editable list

IMPLEMENT_CLASS(TEditCatListBox, TCustomCatListBox)

TEditCatListBox::TEditCatListBox(TComponent* AOwner) : TCustomCatListBox(AOwner) { NeedAllItemData = true; }

// FEditCopy is owned by the list; changes not yet committed are lost with it.
TEditCatListBox::~TEditCatListBox() { delete FEditCopy; }

bool TEditCatListBox::EditMode() const {
    return FCat && (FCat->DisplayMode() == cdmEditItems || FCat->DisplayMode() == cdmEditandSelectItems);
}

bool TEditCatListBox::CanInsert() const { return FCat && FCat->OnInsertItem; }

// One modifiable item among the selected rows is enough.
bool TEditCatListBox::CanModifySelected() {
    for (Integer I = 0; I < Items()->Count(); ++I)
        if ((MultiSelect() ? Selected(I) : I == ItemIndex()) && RowItem(I) && RowItem(I)->CanModify()) return true;
    return false;
}

bool TEditCatListBox::CanLoad() const { return FCat && FCat->OnLoadItems; }

bool TEditCatListBox::CanStore() {
    return FCat && FCat->OnStoreItems && (MultiSelect() ? SelCount() > 0 : ItemIndex() >= 0);
}

// Compares whole row texts, case included. Except leaves out one row, so a row is not taken for
// its own duplicate; -1 leaves out none.
Integer TEditCatListBox::RowOfText(const String& Text, Integer Except) const {
    for (Integer I = 0; I < Items()->Count(); ++I)
        if (I != Except && Items()->Strings(I) == Text) return I;
    return -1;
}

// Starts editing the current row on a fresh copy, so the catalogue item stays unchanged until a
// commit. An index outside the rows is moved to the nearest one, -1 to 0. An empty list returns at
// once.
void TEditCatListBox::NewEditCopy() {
    const Integer N = Items()->Count();
    if (N == 0) return;
    const Integer Row = std::clamp(ItemIndex(), Integer(0), N - 1);
    if (Row != ItemIndex()) SetItemIndex(Row);
    TCatItem* Old = FEditCopy;
    FEditCopy = CopyObject(RowItem(Row));
    Announce(FEditCopy);
    // Deleted after Announce, so the listeners have been given the new copy before the old one
    // goes.
    delete Old;
}

// In edit mode this first commits FEditCopy to row OldIndex, then makes a copy of the current row.
// Passing -1 skips the commit and drops the changes, which cancelling uses and which is needed
// once row numbers have shifted. Outside edit mode it only announces the current item.
void TEditCatListBox::LoadCurrentItem(Integer OldIndex) {
    // Automatic dragging is off until the method returns, as message boxes and row changes may
    // come in between.
    TDragModeScope Drag(this, dmManual);
    const Integer N = Items()->Count();
    if (N == 0 || !FCat) {
        if (FCat) Announce(nullptr);
        FLastIndex = ItemIndex();
        return;
    }
    if (!EditMode()) {
        TCatItem* Item = GetCurrentItem();
        // A TMatCatItem that refers to a catalogue item is announced as that item.
        if (auto* Mat = dynamic_cast<TMatCatItem*>(Item); Mat && Mat->CatItem) Item = Mat->CatItem;
        // The full item is read only if the catalogue has a ViewEx or SelectEx to make use of it.
        if (Item && Item->Is<TIndCatItem>() && (FCat->ViewEx || FCat->SelectEx)) Item = FullItem(Item);
        Announce(Item);
        FLastIndex = ItemIndex();
        return;
    }
    // Commit the copy of row OldIndex.
    if (OldIndex >= 0 && OldIndex < N && FEditCopy) {
        FCat->ItemSelChange(nullptr, true);  // the item form writes its controls into the copy
        // Has to follow the call above: until the form has written its controls, the copy still
        // holds the old symbol.
        const String Symbol = FEditCopy->GetSymbol();
        TCatItem* OldItem = RowItem(OldIndex);
        // A blank symbol is refused: the user is put back on the row, the same copy is announced
        // again, and FLastIndex stays on OldIndex so that the next row change tries the commit
        // again.
        if (IsBlank(Symbol) && !FCat->AllowEmptySymbols) {
            DeselectAll();
            Items()->SetStrings(OldIndex, String());
            SetItemIndex(OldIndex);
            ShowError(20134);
            EndDrag(false);
            FEditCopy->Pack();
            FCat->ItemSelChange(FEditCopy, false);
            FLastIndex = OldIndex;
            return;
        }
        FEditCopy->Pack();
        // Same symbol, or a copy marked as renamed: the data goes into the existing item, so
        // pointers to it stay valid.
        if (OldItem && (Symbol == OldItem->GetSymbol() || FEditCopy->Renamed())) {
            TStreamableObject* Target = OldItem;
            FEditCopy->CopyTo(Target);
            if (Items()->Strings(OldIndex) != OldItem->GetListSymbol()) Items()->SetStrings(OldIndex, OldItem->GetListSymbol());
            delete FEditCopy;
            FEditCopy = nullptr;
        } else {
            DeselectAll();
            // The symbol was changed without a rename. If "A1" now reads "B2" and no other row has
            // that text, "B2" becomes a new item and "A1" stays; if there is such a row, the user
            // is asked whether to overwrite it.
            const Integer Existing = RowOfText(Symbol, OldIndex);
            if (Existing < 0 || FCat->AllowDuplicates) {
                // A blank symbol in the old item marks one just made by InsertItem, so the copy
                // fills it instead of adding a second item.
                if (OldItem && IsBlank(OldItem->GetSymbol())) {
                    TStreamableObject* Target = OldItem;
                    FEditCopy->CopyTo(Target);
                    Items()->SetStrings(OldIndex, OldItem->GetListSymbol());
                    delete FEditCopy;
                    FEditCopy = nullptr;
                } else {
                    // A symbol typed anew: the copy becomes a new item, the old one stays.
                    TCatItem* NewItem = FEditCopy;
                    // Cleared before InsertItem, which may call Resort and so come back into this
                    // method; a copy still set would be committed a second time.
                    FEditCopy = nullptr;
                    NewItem->SetState(0);
                    // -1 means no row was added, yet the catalogue may hold the item. It is
                    // deleted only if the catalogue does not have it.
                    if (InsertItem(ItemIndex() >= 0 ? ItemIndex() : OldIndex, NewItem) < 0 && FCat->IndexOf(NewItem) < 0)
                        delete NewItem;
                }
            } else if (AskYesNoFmt(10449, {Symbol}) == IDYES) {
                TCatItem* Replaced = RowItem(Existing);
                TStreamableObject* Target = Replaced;
                FEditCopy->CopyTo(Target);
                // The new item the copy was made for would stay behind with a blank symbol, which this
                // catalogue does not allow: it goes with its row.
                Integer Row = Existing;
                if (OldItem && IsBlank(OldItem->GetSymbol()) && !FCat->AllowEmptySymbols) {
                    Items()->Delete(OldIndex);
                    FCat->FreeItem(OldItem);
                    // Removing a row above the replaced one moves that one up: with OldIndex 2 and
                    // Existing 5, Row becomes 4.
                    if (OldIndex < Row) --Row;
                }
                SetItemIndex(Row);
                EndDrag(false);
                delete FEditCopy;
                FEditCopy = nullptr;
            } else if (OldItem && IsBlank(OldItem->GetSymbol())) {
                // A new row keeps its copy: the user stays there.
                SetItemIndex(OldIndex);
                EndDrag(false);
                FCat->ItemSelChange(FEditCopy, false);
                FLastIndex = OldIndex;
                return;
            } else {
                // The user declined and the old item has a symbol of its own: the changes are
                // dropped and the item stays as it was.
                EndDrag(false);
                delete FEditCopy;
                FEditCopy = nullptr;
            }
        }
    }
    NewEditCopy();
    FLastIndex = ItemIndex();
}

// Expects Index to be 0 or more, and has to run before the new row is added, because it looks at
// the item now in that row.
void TEditCatListBox::PlaceInCat(Integer Index, TCatItem* Item) {
    if (Index < Items()->Count()) {
        // Next to the item of that row in the catalogue's own order.
        TCatItem* AtRow = RowItem(Index);
        // Sorting and filters make row numbers differ from catalogue positions: if row 1 shows
        // catalogue item 7, the new item goes in at 7, not at 1.
        const Integer CatIndex = AtRow ? FCat->IndexOf(AtRow) : -1;
        FCat->InsertAt(CatIndex >= 0 ? CatIndex : Index, Item);
    } else {
        FCat->AddItem(Item);
    }
}

// In edit mode a given Item is added to the catalogue and the list; with null, OnGetNewItem
// supplies a new one. Returns the final row, or -1 if nothing was added, in which case a passed
// Item still belongs to the caller.
Integer TEditCatListBox::InsertItem(Integer Index, TCatItem* Item) {
    if (!FCat) return -1;
    if (Index < 0) Index = 0;
    const bool Edit = EditMode();
    bool Placed = false;
    if (Edit && Item) {
        bool CanDoIt = true;
        if (FCat->OnInsertItem) FCat->OnInsertItem(this, Item, CanDoIt);
        if (CanDoIt) PlaceInCat(Index, Item);
        // A handler may refuse the default placing because it has put the item into the catalogue
        // itself; that counts as placed.
        Placed = CanDoIt || FCat->IndexOf(Item) >= 0;
    } else {
        TCatItem* New = nullptr;
        if (FCat->OnGetNewItem) FCat->OnGetNewItem(FCat, New);
        if (!New) return -1;
        // The blank symbol is how LoadCurrentItem later recognises an item that was never filled
        // in.
        New->SetSymbol(String());
        // In edit mode the insertion goes ahead unless the handler forbids it; in other modes it
        // happens only if the handler allows it.
        bool CanDoIt = Edit;
        if (FCat->OnInsertItem) FCat->OnInsertItem(this, New, CanDoIt);
        if (!CanDoIt) {
            delete New;
            return -1;
        }
        PlaceInCat(Index, New);
        Item = New;
        Placed = true;
    }
    if (!Placed) return -1;
    const String Text = Item->GetListSymbol();
    const Integer Row = AddRow(Index, Text, Item);
    SetItemIndex(Row);
    // An item still without a symbol stays where it was inserted and is sorted in later. Resort
    // can move the row, hence the fresh ItemIndex() as the result.
    if (!IsBlank(Item->GetSymbol())) Resort();
    return ItemIndex();
}

void TEditCatListBox::InsertNew() {
    DeselectAll();
    // The row being edited is committed before the insertion, while FLastIndex still names it. The
    // commit may move the current row, so ItemIndex() is read after it.
    LoadCurrentItem(FLastIndex);
    if (InsertItem(ItemIndex(), nullptr) < 0) return;
    if (MultiSelect()) SetSelected(ItemIndex(), true);
    // -1, because there is nothing to commit: the call just makes the edit copy of the new item.
    LoadCurrentItem(-1);
    if (OnChange) OnChange(this);
}

void TEditCatListBox::Resort() {
    if (!Sorted()) return;
    // Pending changes are committed while the row numbers still hold. When a commit itself led
    // here, FEditCopy is already null and nothing is written twice.
    LoadCurrentItem(FLastIndex);
    const Integer Cur = ItemIndex();
    // The current item is remembered by its pointer, since its row number will change.
    TObject* CurItem = Cur >= 0 ? Items()->Objects(Cur) : nullptr;
    // A sorted list puts the rows added to it in order: take them all out and add them again.
    std::vector<std::pair<String, TCatItem*>> All;
    for (Integer I = 0; I < Items()->Count(); ++I) All.emplace_back(Items()->Strings(I), RowItem(I));
    Items()->BeginUpdate();
    Items()->Clear();
    for (const auto& [Text, Item] : All) AddRow(-1, Text, Item);
    Items()->EndUpdate();
    const Integer Row = CurItem ? Items()->IndexOfObject(CurItem) : -1;
    if (Row >= 0) {
        if (MultiSelect()) SetSelected(Row, true);
        SetItemIndex(Row);
    }
    // The old row number no longer fits the new order, so a fresh copy is made without a commit.
    LoadCurrentItem(-1);
}

void TEditCatListBox::DeleteSelected() {
    if (!FCat || AskYesNo(10448) != IDYES) return;
    const Integer OldCurrent = ItemIndex();
    // The choice is recorded first, because the next steps change the current row.
    std::vector<bool> Chosen(size_t(Items()->Count()));
    for (Integer I = 0; I < Items()->Count(); ++I) Chosen[size_t(I)] = MultiSelect() ? Selected(I) : I == OldCurrent;
    SetItemIndex(-1);
    // The edit copy is dropped, not committed, as the item it came from may be about to go.
    delete FEditCopy;
    FEditCopy = nullptr;
    // Going from the end keeps the lower row numbers, and so the entries of Chosen, valid after
    // each deletion. A handler can refuse single items.
    for (Integer I = Items()->Count() - 1; I >= 0; --I) {
        if (!Chosen[size_t(I)]) continue;
        TCatItem* Item = RowItem(I);
        bool CanDoIt = true;
        if (FCat->OnDeleteItem) FCat->OnDeleteItem(this, Item, CanDoIt);
        if (!CanDoIt) continue;
        // The row goes before its item is freed, so no row is left with a dangling pointer.
        Items()->Delete(I);
        FCat->FreeItem(Item);
    }
    FCat->ResolveLinks();
    // The same row number stays current, or the last row if there are fewer: from row 4 with 3
    // rows left it goes to 2.
    if (Items()->Count() > 0) SetItemIndex(std::clamp(OldCurrent, Integer(0), Items()->Count() - 1));
    NewEditCopy();
    FLastIndex = ItemIndex();
    if (OnChange) OnChange(this);
}

// With -1 nothing is committed, and a new copy made from the unchanged item replaces the edited
// one.
void TEditCatListBox::CancelCurrent() {
    if (EditMode()) LoadCurrentItem(-1);
}

void TEditCatListBox::CommitCurrent() {
    if (Items()->Count() == 0) return;
    const Integer Row = std::clamp(ItemIndex(), Integer(0), Items()->Count() - 1);
    // The current row is passed as the old one, so its copy is written back and editing goes on
    // with a fresh copy.
    LoadCurrentItem(Row);
    DeselectAll();
    if (MultiSelect() && ItemIndex() >= 0) SetSelected(ItemIndex(), true);
}

// OnLoadItems may change the name and version info, or do the whole import itself by clearing
// UseDefault. Otherwise the file is read into a temporary catalogue whose items move over one at a
// time; a blank name asks the user for a file.
void TEditCatListBox::ImportFromFile(Integer Index, const String& AFileName) {
    if (!FCat) return;
    if (Index >= 0 && Index < Items()->Count()) SetItemIndex(Index);
    Items()->BeginUpdate();
    String Name = AFileName;
    TFileVerInfo* VerInfo = DefaultFileVerInfo;
    bool UseDefault = true;
    if (FCat->OnLoadItems) FCat->OnLoadItems(this, Name, VerInfo, UseDefault);
    FCat->FileName = Name;
    if (UseDefault) {
        if (IsBlank(Name) && CatFileDialog() && CatFileDialog()(FCat, false, Name)) FCat->FileName = Name;
        if (!IsBlank(Name)) {
            DeselectAll();
            std::unique_ptr<TCustomCat> Temp;
            if (VerInfo && VerInfo->AlternateVerInfo && CanOpenObjectFile(Name, VerInfo->AlternateVerInfo))
                Temp.reset(TCustomCat::CreateFromFile16(nullptr, Name, VerInfo->AlternateVerInfo, true));
            else
                Temp.reset(TCustomCat::CreateFromFile(nullptr, Name, VerInfo, true));
            TCatCollection* From = Temp->Items();
            bool Cancelled = false;
            // Works on item 0 throughout: each branch either takes it out or frees it, or sets
            // Cancelled, so the loop ends.
            while (From->Count() > 0 && !Cancelled) {
                TCatItem* Item = From->Item(0);
                const Integer Existing = RowOfText(Item->GetListSymbol(), -1);
                if (Existing < 0) {
                    // AtDelete takes the item out without freeing it, and the owner is cleared
                    // before it passes to this catalogue. AtFree, used further down, destroys a
                    // skipped item.
                    From->AtDelete(0);
                    Item->SetOwner(nullptr);
                    // Goes in after the current row and becomes current itself, so in an unsorted
                    // list new items keep the order of the file.
                    InsertItem(ItemIndex() + 1, Item);
                    continue;
                }
                switch (AskYesNoCancelFmt(10450, {Item->GetSymbol()})) {
                    case IDYES: {
                        TCatItem* Old = RowItem(Existing);
                        bool CanDoIt = true;
                        if (FCat->OnDeleteItem) FCat->OnDeleteItem(this, Old, CanDoIt);
                        if (!CanDoIt) {
                            From->AtFree(0);
                            break;
                        }
                        Items()->Delete(Existing);
                        // The row being edited is gone. Without this its copy would later be
                        // committed to whichever row took its number.
                        if (FEditCopy && Existing == FLastIndex) FLastIndex = -1;
                        FCat->FreeItem(Old);
                        From->AtDelete(0);
                        Item->SetOwner(nullptr);
                        // The replacement takes the old place; if that was the last row, Existing
                        // equals the new count and the item is appended.
                        InsertItem(std::min(Existing, Items()->Count()), Item);
                        break;
                    }
                    case IDNO: From->AtFree(0); break;
                    default: Cancelled = true; break;
                }
            }
            // After a cancel this frees the items not brought in; those already inserted stay.
            From->FreeAll();
            Resort();
            LoadCurrentItem(-1);
        }
    }
    Items()->EndUpdate();
    FCat->ResolveLinks();
    if (OnChange) OnChange(this);
}

// OnStoreItems can change the name and version info, or store the items itself by clearing
// UseDefault. Without a name from it or the caller, the dialog asks for one, and cancelling writes
// nothing.
void TEditCatListBox::ExportSelected(const String& AFileName) {
    if (!FCat) return;
    String Name = AFileName;
    TFileVerInfo* VerInfo = DefaultFileVerInfo;
    bool UseDefault = true;
    if (FCat->OnStoreItems) FCat->OnStoreItems(this, Name, VerInfo, UseDefault);
    FCat->FileName = Name;
    if (!UseDefault) return;
    if (IsBlank(Name) && !(CatFileDialog() && CatFileDialog()(FCat, true, Name))) return;
    FCat->FileName = Name;
    TCatCollection Temp(100);
    // Unsorted, so the items are saved in the order of the rows.
    Temp.SetSorted(false);
    for (Integer I = 0; I < Items()->Count(); ++I)
        if ((MultiSelect() ? Selected(I) : I == ItemIndex()) && RowItem(I)) Temp.Insert(RowItem(I));
    Temp.SaveToFile(Name, VerInfo);
    // The items were only lent to Temp and still belong to the catalogue, so they are taken out
    // before Temp is destroyed.
    Temp.DeleteAll();
}

// Moves the selected rows in front of row Target, in the list and in the catalogue alike. A sorted
// list sets its own order, so nothing is done there.
void TEditCatListBox::MoveSelectedTo(Integer Target) {
    if (!FCat || Sorted()) return;
    std::vector<TCatItem*> Moved;
    for (Integer I = 0; I < Items()->Count(); ++I)
        if (MultiSelect() ? Selected(I) : I == ItemIndex()) Moved.push_back(RowItem(I));
    if (Moved.empty()) return;
    // Committed before any row moves, since FLastIndex is a row number. The selection was gathered
    // earlier because a commit can clear it.
    LoadCurrentItem(FLastIndex);
    for (TCatItem* Item : Moved) {
        const Integer Row = Items()->IndexOfObject(Item);
        // Each row taken from above the target shifts it up. Moving A and B of A B C D E to row 3
        // lowers Target to 2 and then 1, which gives C A B D E, still in front of D.
        if (Row < Target) --Target;
        Items()->Delete(Row);
        FCat->DeleteItem(Item);
    }
    Target = std::clamp(Target, Integer(0), Items()->Count());
    for (size_t K = 0; K < Moved.size(); ++K) {
        const Integer Row = Target + Integer(K);
        if (Row < Items()->Count()) {
            TCatItem* AtRow = RowItem(Row);
            // The catalogue position is looked up from the item now in that row, as the two
            // numberings can differ.
            FCat->InsertAt(FCat->IndexOf(AtRow), Moved[K]);
            AddRow(Row, Moved[K]->GetListSymbol(), Moved[K]);
        } else {
            FCat->AddItem(Moved[K]);
            AddRow(-1, Moved[K]->GetListSymbol(), Moved[K]);
        }
    }
    DeselectAll();
    if (MultiSelect())
        for (size_t K = 0; K < Moved.size(); ++K) SetSelected(Target + Integer(K), true);
    SetItemIndex(Target);
    // The old number may now belong to another item, so it must not be used for a commit.
    FLastIndex = -1;
    LoadCurrentItem(-1);
    FLastIndex = ItemIndex();
}

void TEditCatListBox::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    inherited::DragOver(Source, X, Y, State, Accept);
    if (!DefaultDrag) return;
    // Overrides the answer of the inherited call: only rows of this same list are accepted, and
    // only while it is unsorted.
    Accept = Source == this && !Sorted();
    if (Accept) {
        const Integer Row = ItemAtPos(TPoint(X, Y), true);
        // Marks the row under the mouse without RowChanged, so nothing is committed or loaded
        // during the drag.
        if (Row >= 0) SetItemIndex(Row);
    }
}

void TEditCatListBox::DragDrop(TObject* Source, int X, int Y) {
    // With false, ItemAtPos gives the row count for a point below the last row, so a drop there
    // moves the rows to the end.
    if (DefaultDrag && Source == this) MoveSelectedTo(ItemAtPos(TPoint(X, Y), false));
    inherited::DragDrop(Source, X, Y);
}

// ---------------------------------------------------------------------------------------------------------
// The combos

IMPLEMENT_CLASS(TProdComboBox, TCustomComboBox)
IMPLEMENT_CLASS(TTypesComboBox, TProdComboBox)

TProdComboBox::TProdComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {
    SetStyle(csOwnerDrawFixed);
    SetItemHeight(RowHeight);
}

void TProdComboBox::SetCat(TCustomCat* Value) {
    if (FCat && FCat != Value) FCat->RemoveFreeNotification(this);
    FCat = Value;
    if (Value) Value->FreeNotification(this);
    FillItems();
}

// Only stores the link; the list gets catalogue and filters at the next Apply.
void TProdComboBox::SetCatListBox(TCustomCatListBox* Value) {
    if (FCatListBox) FCatListBox->RemoveFreeNotification(this);
    FCatListBox = Value;
    if (Value) Value->FreeNotification(this);
}

// Refills even for the same pointer, unlike the list. TTypesComboBox relies on this, as it passes
// the address of the same set each time its bits change.
void TProdComboBox::SetTypeFilter(const TTypeFilter* Value) {
    FTypeFilter = Value;
    FillItems();
}

void TProdComboBox::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FCat) FCat = nullptr;
    if (AComponent == FCatListBox) FCatListBox = nullptr;
}

// Lists each producer once, taken from the catalogue's ready list or, with a type filter, from the
// items that pass it. Apply then carries the resulting choice to the list.
void TProdComboBox::FillItems() {
    TStrings* Rows = Items();
    Rows->BeginUpdate();
    Rows->Clear();
    SetSorted(true);
    const bool Filtered = FTypeFilter && FTypeFilter->any();
    if (FCat && FCat->ProducersList() && !Filtered) {
        Rows->AddStrings(FCat->ProducersList());
    } else if (FCat && FCat->Items()) {
        std::set<QString> Seen;
        for (TObject* O : *FCat->Items()) {
            auto* Item = static_cast<TCatItem*>(O);
            if (!TypeAllowed(FTypeFilter, Item->GetTyp())) continue;
            const String Producer = Item->GetProducer();
            // Items without a producer get no row of their own; the fixed row for other producers
            // covers them.
            if (IsBlank(Producer) || Seen.count(Producer)) continue;
            Seen.insert(Producer);
            Rows->Add(ProducerRow(Item));
        }
    }
    // Sorting has to be off before the two fixed rows go in, or they would be sorted among the
    // producers instead of standing at 0 and 1.
    SetSorted(false);
    Rows->Insert(0, AllProducers());
    Rows->Insert(1, OtherProducers());
    Rows->EndUpdate();
    Apply();
}

// Moves an invalid choice to row 0, then hands catalogue, type filter and producer to the list in
// that order.
void TProdComboBox::Apply() {
    const Integer N = Items()->Count();
    if (N == 0) return;
    if (ItemIndex() < 0 || ItemIndex() >= N) SetItemIndex(0);
    if (!FCatListBox) return;
    if (FCatListBox->Cat() != FCat) FCatListBox->SetCat(FCat);
    // The list ignores a pointer it already has, so passing null first makes it take up bits
    // changed behind the same pointer.
    FCatListBox->SetTypeFilter(nullptr);
    FCatListBox->SetTypeFilter(FTypeFilter);
    FCatListBox->SetProducerText(Items()->Strings(ItemIndex()));
}

void TProdComboBox::Change() {
    inherited::Change();
    Apply();
}

void TProdComboBox::Select() {
    inherited::Select();
    Apply();
}

void TProdComboBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* C = Canvas();
    C->FillRect(Rect);
    String Text = Index >= 0 && Index < Items()->Count() ? Items()->Strings(Index) : String();
    const qsizetype Tab = Text.indexOf(QLatin1Char('\t'));
    if (Tab >= 0) Text = Text.left(Tab);
    UINT ItemState = State.Contains(odSelected) ? UINT(ODS_SELECTED) : 0u;
    TBitmap* Glyph = nullptr;
    // Image 0 stands for the first fixed row, 1 for the second, and 2 is shared by all named
    // producers.
    if (CatProdGlyphs() && Index >= 0) Glyph = GetImageListBitmap(CatProdGlyphs(), std::min(Index, Integer(2)));
    DrawItemTextGlyph(C, 2, Rect, ItemState, 0, Text, Glyph);
}

namespace {
// The width of Text after Glyph as DrawItemTextGlyph draws them 2 pixels in.
Integer TextGlyphWidth(TCanvas* C, const String& Text, TBitmap* Glyph) {
    // A glyph adds its width and a gap of 2: a 16-pixel glyph with 50 pixels of text gives 2 + 18
    // + 50 = 70.
    return 2 + (Glyph && !Glyph->Empty() ? Glyph->Width() + 2 : 0) + C->TextWidth(Text);
}
}  // namespace

// Has to choose text and glyph just as DrawItem does, or the measured width will not match the
// drawn row. Index must be a valid row.
Integer TProdComboBox::ItemDrawnWidth(Integer Index, TCanvas* Canvas) {
    String Text = Items()->Strings(Index);
    const qsizetype Tab = Text.indexOf(QLatin1Char('\t'));
    if (Tab >= 0) Text = Text.left(Tab);
    return TextGlyphWidth(Canvas, Text, CatProdGlyphs() ? GetImageListBitmap(CatProdGlyphs(), std::min(Index, Integer(2))) : nullptr);
}

Integer TTypesComboBox::ItemDrawnWidth(Integer Index, TCanvas* Canvas) {
    auto* Item = Index > 0 ? static_cast<TCatItem*>(Items()->Objects(Index)) : nullptr;
    return TextGlyphWidth(Canvas, Items()->Strings(Index), Item ? Item->GetTypeGlyph() : nullptr);
}

void TTypesComboBox::SetProdComboBox(TProdComboBox* Value) {
    if (FProdComboBox) FProdComboBox->RemoveFreeNotification(this);
    FProdComboBox = Value;
    if (Value) Value->FreeNotification(this);
}

void TTypesComboBox::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FProdComboBox) FProdComboBox = nullptr;
}

// Each row built from the items carries the first item found with its type; Apply reads the type
// from that object and DrawItem the glyph.
void TTypesComboBox::FillItems() {
    TStrings* Rows = Items();
    Rows->BeginUpdate();
    Rows->Clear();
    const bool Filtered = FTypeFilter && FTypeFilter->any();
    if (FCat && (!FCat->TypesList() || Filtered) && FCat->Items()) {
        std::vector<TCatItem*> Seen;
        for (TObject* O : *FCat->Items()) {
            auto* Item = static_cast<TCatItem*>(O);
            // Brings the type into the 256 bits of the filter: an empty type counts as 255, and
            // others keep their low byte, so 261 tests bit 5.
            const Integer Typ = Item->GetTyp() == EmptyInt ? 255 : (Item->GetTyp() & 0xFF);
            if (Filtered && !FTypeFilter->test(size_t(Typ))) continue;
            if (std::any_of(Seen.begin(), Seen.end(), [&](TCatItem* S) { return S->GetTyp() == Item->GetTyp(); })) continue;
            Seen.push_back(Item);
            Rows->AddObject(Item->GetTypeCaption(), Item);
        }
    } else if (FCat && FCat->TypesList()) {
        Rows->AddStrings(FCat->TypesList());
    }
    // Switching sorting on puts the rows in order; switching it off again lets the row for all
    // types go in at the top and stay there.
    SetSorted(true);
    SetSorted(false);
    Rows->Insert(0, AllTypes());
    Rows->EndUpdate();
    Apply();
}

void TTypesComboBox::Apply() {
    const Integer N = Items()->Count();
    if (N == 0) return;
    if (ItemIndex() < 0 || ItemIndex() >= N) SetItemIndex(0);
    if (ItemIndex() == 0) {
        // Row 0 means no choice within the outer filter: all its types are passed on, or an empty
        // set, which restricts nothing, if there is none.
        FTypes = FTypeFilter ? *FTypeFilter : TTypeFilter();
    } else {
        FTypes.reset();
        if (auto* Item = static_cast<TCatItem*>(Items()->Objects(ItemIndex()))) {
            const Integer Typ = Item->GetTyp();
            if (Typ >= 0 && Typ <= 255) FTypes.set(size_t(Typ));
        }
    }
    if (FProdComboBox) {
        if (FProdComboBox->Cat() != FCat) FProdComboBox->SetCat(FCat);
        // Passes the address of the member, so the producer combo and its list read FTypes
        // directly and need it to stay alive.
        FProdComboBox->SetTypeFilter(&FTypes);
    }
    // The list is driven from here only if the producer combo has no list of its own; otherwise
    // that combo has already passed the filter on.
    if (FCatListBox && !(FProdComboBox && FProdComboBox->CatListBox())) {
        if (FCatListBox->Cat() != FCat) FCatListBox->SetCat(FCat);
        FCatListBox->SetTypeFilter(nullptr);
        FCatListBox->SetTypeFilter(&FTypes);
    }
}

void TTypesComboBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
    TCanvas* C = Canvas();
    C->FillRect(Rect);
    // Row 0 is the fixed row for all types and has no item, so it is drawn without a glyph.
    auto* Item = Index > 0 && Index < Items()->Count() ? static_cast<TCatItem*>(Items()->Objects(Index)) : nullptr;
    const String Text = Index >= 0 && Index < Items()->Count() ? Items()->Strings(Index) : String();
    UINT ItemState = State.Contains(odSelected) ? UINT(ODS_SELECTED) : 0u;
    DrawItemTextGlyph(C, 2, Rect, ItemState, 0, Text, Item ? Item->GetTypeGlyph() : nullptr);
}
