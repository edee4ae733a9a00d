/*
 * Carries out design-time edits of a bar manager's categories, items and groups, and mostly
 * answers with what to select next. The methods check their arguments, change the manager or go
 * through the design hook, and finish a completed change with Modified. Edits refused by those
 * checks return early without reporting a change. Naming, renaming and deleting items goes through
 * the hook, so an exception from a designer can refuse them.
 */
#include "BarDesignEditing.h"

#include "BarRegistry.h"
#include "Bars.h"

#include "platform/core/Reflection.h"
#include "platform/core/StringTable.h"
#include "platform/core/SysUtils.h"
#include "platform/forms/Forms.h"

#include <algorithm>

namespace {
class TPlainDesignHook : public IBarDesignHook {
public:
    void SelectComponent(TPersistent*) override {}
    String UniqueName(TBarManager* Manager, const String& Base) override {
        // Names are looked up on the form, or on the manager's owner when there is no form. With
        // neither, the first candidate is returned untested.
        TComponent* Root = Manager->OwnerForm() ? static_cast<TComponent*>(Manager->OwnerForm()) : Manager->Owner();
        for (int N = 1;; ++N) {
            const String S = Base + QString::number(N);
            if (!Root || !Root->FindComponent(S)) return S;
        }
    }
    void RenameComponent(TComponent* Component, const String& NewName) override { Component->SetName(NewName); }
    void DeleteItem(TBarItem* Item) override { FreeObject(Item); }
    void EditItem(TBarItem*) override {}
    void Modified(TBarManager*) override {}
};
TPlainDesignHook GPlainHook;
// Not owned: an installed hook has to outlive its use here or be replaced through SetBarDesignHook
// first.
IBarDesignHook* GHook = nullptr;

// Selection helper: whether the sorted rows are exactly 0..k-1 (or the last k of N).
bool IsHeadBlock(const std::vector<int>& S) {
    // Needs sorted rows without duplicates: {0, 1} passes, {0, 2} does not. For the last rows the
    // caller passes mirrored numbers.
    for (std::size_t I = 0; I < S.size(); ++I)
        if (S[I] != int(I)) return false;
    return true;
}
}  // namespace

IBarDesignHook& BarDesignHook() { return GHook ? *GHook : GPlainHook; }
void SetBarDesignHook(IBarDesignHook* Hook) { GHook = Hook; }

void TBarDesignEditing::Modified() {
    FManager->DesignerModified();
    BarDesignHook().Modified(FManager);
}

// ---- Categories ----
int TBarDesignEditing::AddCategory(const String& Name) {
    if (Name.isEmpty()) return -1;
    FManager->Categories()->Add(Name);
    Modified();
    return FManager->Categories()->Count() - 1;
}

int TBarDesignEditing::InsertCategory(int Row, const String& Name) {
    // Row must name an existing category, so appending at the end is left to AddCategory.
    if (Name.isEmpty() || Row < 0 || Row >= FManager->Categories()->Count()) return -1;
    FManager->Categories()->Insert(Row, Name);
    Modified();
    return Row;
}

bool TBarDesignEditing::RenameCategory(int Row, const String& Name) {
    if (Name.isEmpty() || Row < 0 || Row >= FManager->Categories()->Count()) return false;
    FManager->Categories()->SetStrings(Row, Name);
    Modified();
    return true;
}

bool TBarDesignEditing::CanDeleteCategory(int Row) const {
    // The last remaining category cannot be deleted.
    return Row >= 0 && Row < FManager->Categories()->Count() && FManager->Categories()->Count() > 1;
}

int TBarDesignEditing::DeleteCategory(int Row) {
    if (!CanDeleteCategory(Row)) return -1;
    // The question is built and answered before anything changes; an unset Confirm counts as yes.
    const String Q = FmtLoadStr(39007, {FManager->Categories()->Strings(Row)});
    if (Confirm && !Confirm(Q)) return -1;
    BarDesignHook().SelectComponent(FManager);
    FManager->Categories()->Delete(Row);
    Modified();
    // Deleting row 2 of three leaves two categories and selects row 1; deleting row 0 selects the
    // one that moved up into it.
    return std::min(Row, FManager->Categories()->Count() - 1);
}

// ---- Commands ----
String TBarDesignEditing::ProposeItemName(TClass Class) const {
    const String Base = String(Class->ClassName()).mid(1);
    // Ends after at most ItemCount() + 1 tries. It looks at the manager's items and not at other
    // components of the form, so the proposed name can still be refused in CreateItem.
    for (int N = 1;; ++N) {
        const String S = Base + QString::number(N);
        bool Used = false;
        for (int I = 0; I < FManager->ItemCount() && !Used; ++I)
            Used = FManager->GetItem(I)->Name().compare(S, Qt::CaseInsensitive) == 0;
        if (!Used) return S;
    }
}

TBarItem* TBarDesignEditing::CreateItem(TClass Class, int Category, const String& Name, const String& Caption) {
    TComponent* Owner = FManager->OwnerForm() ? static_cast<TComponent*>(FManager->OwnerForm()) : FManager->Owner();
    auto* Item = dynamic_cast<TBarItem*>(Class->NewComponent(Owner));
    if (!Item) return nullptr;
    try {
        // Named first, so a refused name ends the work before the category and caption are set.
        BarDesignHook().RenameComponent(Item, Name);
        Item->SetCategory(Category);
        Item->SetCaption(Caption);
        Modified();
    } catch (const Exception&) {
        delete Item;  // the editor stays open with a fresh name
        return nullptr;
    }
    return Item;
}

bool TBarDesignEditing::RenameItem(TBarItem* Item, const String& NewName) {
    const String Old = Item->Name();
    try {
        BarDesignHook().RenameComponent(Item, NewName);
    } catch (const Exception&) {
        // The hook may have changed the name before raising, so the old one is put back if needed.
        if (Item->Name() != Old) Item->SetName(Old);
        return false;
    }
    Modified();
    return true;
}

int TBarDesignEditing::DeleteCommand(std::vector<TBarItem*>& Items, int Row) {
    if (Row < 0 || Row >= int(Items.size())) return -1;
    // Read before the deletion, because the item may be gone when Refill needs its category.
    const int Category = Items[std::size_t(Row)]->Category();
    // Reloads Items from the manager, since the caller's list would still hold the deleted
    // pointer. With three items and Row 2 deleted, two remain and row 1 is answered.
    auto Refill = [&] {
        FManager->GetItemsByCategory(Category, Items);
        Modified();
        return Items.empty() ? -1 : std::min(Row, int(Items.size()) - 1);
    };
    // DeletingCommands() answers True during the deletion and also while Refill runs.
    TBarScopedValue<bool> Guard(FDeletingCommands, true);
    try {
        BarDesignHook().DeleteItem(Items[std::size_t(Row)]);
    } catch (...) {
        Refill();
        throw;
    }
    return Refill();
}

bool TBarDesignEditing::ClearCategory(int Category) {
    if (Category < 0 || Category >= FManager->Categories()->Count()) return false;
    const String Q = FmtLoadStr(39008, {FManager->Categories()->Strings(Category)});
    if (Confirm && !Confirm(Q)) return false;
    // The items are gathered into a separate list first, because deleting them changes what the
    // manager holds. The category itself stays.
    std::vector<TBarItem*> Items;
    FManager->GetItemsByCategory(Category, Items);
    {
        TBarScopedValue<bool> Guard(FDeletingCommands, true);
        for (TBarItem* I : Items) BarDesignHook().DeleteItem(I);
    }
    Modified();
    return true;
}

int TBarDesignEditing::MoveCommand(std::vector<TBarItem*>& Items, int Row, int Delta) {
    const int To = Row + Delta;
    if (Row < 0 || Row >= int(Items.size()) || To < 0 || To >= int(Items.size())) return Row;
    // Items holds one category, so neighbours in it can lie apart in the manager, say at indexes 2
    // and 7. Their manager indexes are used for the exchange, and the caller's list is then
    // swapped to match.
    FManager->ExchangeItems(Items[std::size_t(Row)]->Index(), Items[std::size_t(To)]->Index());
    std::swap(Items[std::size_t(Row)], Items[std::size_t(To)]);
    Modified();
    return To;
}

std::vector<TBarItem*> TBarDesignEditing::AllCommands(bool WithShortCutOnly) const {
    std::vector<TBarItem*> R;
    for (int I = 0; I < FManager->ItemCount(); ++I) {
        TBarItem* Item = FManager->GetItem(I);
        if (Item->Category() < 0) continue;
        // Tests whether the item's class has a ShortCut property, not whether a shortcut is
        // assigned.
        if (WithShortCutOnly && !GetPropInfo(Item, QStringLiteral("ShortCut"))) continue;
        R.push_back(Item);
    }
    return R;
}

bool TBarDesignEditing::NameEditorCanClose(const String& Name, bool IsCategory, TBar* Bar, String* Error) const {
    if (Name.isEmpty()) return false;
    if (IsCategory) return true;
    TBar* Other = FManager->FindBarByCaption(Name);
    // A bar may keep its own caption. An empty name is refused above without an error text.
    if (Other && Other != Bar) {
        if (Error) *Error = FmtLoadStr(39011, {Name});
        return false;
    }
    return true;
}

// ---- Groups ----
TBarGroup* TBarDesignEditing::AddGroup() {
    TComponent* Owner = FManager->OwnerForm() ? static_cast<TComponent*>(FManager->OwnerForm()) : FManager->Owner();
    auto* G = new TBarGroup(Owner);
    G->SetName(BarDesignHook().UniqueName(FManager, QStringLiteral("BarGroup")));
    G->SetParentComponent(FManager);
    BarDesignHook().SelectComponent(G);
    Modified();
    return G;
}

int TBarDesignEditing::DeleteGroup(int Index) {
    TBarGroup* G = FManager->GetGroup(Index);
    if (!G) return -1;
    // Worked out before the group is freed, while the count still includes it. Of three groups,
    // deleting index 1 answers 1, deleting index 2 answers 1, and deleting a sole group answers
    // -1.
    const int Next = Index + 1 < FManager->GroupCount() ? Index : Index - 1;
    FreeObject(G);
    Modified();
    return Next;
}

void TBarDesignEditing::MoveGroup(int Index, int Delta) {
    TBarGroup* G = FManager->GetGroup(Index);
    const int To = Index + Delta;
    // A move past either end is ignored and not reported as a change.
    if (!G || To < 0 || To >= FManager->GroupCount()) return;
    G->SetIndex(To);
    Modified();
}

void TBarDesignEditing::AddMembers(TBarGroup* Group, const std::vector<TComponent*>& Chosen) {
    for (TComponent* C : Chosen)
        if (C) Group->Add(C);
    Modified();
}

TComponent* TBarDesignEditing::DeleteMembers(TBarGroup* Group, const std::vector<int>& Selected, int FocusedRow) {
    auto IsSelected = [&](int Row) { return std::find(Selected.begin(), Selected.end(), Row) != Selected.end(); };
    const int N = Group->Count();
    const int From = FocusedRow < 0 ? 0 : FocusedRow;
    TComponent* Next = nullptr;
    // Looks for an unselected member from the focused row down, then upwards from it. With five
    // members, rows 3 and 4 selected and the focus on 3, nothing is left below, so the member at
    // row 2 is chosen.
    for (int R = From; R < N && !Next; ++R)
        if (!IsSelected(R)) Next = Group->Items(R);
    for (int R = std::min(From, N) - 1; R >= 0 && !Next; --R)
        if (!IsSelected(R)) Next = Group->Items(R);
    // Rows are turned into pointers before the first removal, because removing a member shifts the
    // rows after it.
    std::vector<TComponent*> Gone;
    for (int R : Selected)
        if (TComponent* C = Group->Items(R)) Gone.push_back(C);
    for (TComponent* C : Gone) Group->Remove(C);
    Modified();
    return Next;
}

std::vector<int> TBarDesignEditing::MoveMembers(TBarGroup* Group, std::vector<int> Selected, int Delta) {
    std::sort(Selected.begin(), Selected.end());
    Selected.erase(std::unique(Selected.begin(), Selected.end()), Selected.end());
    const int N = Group->Count();
    // Rows outside the group are dropped, so the row numbers used below are valid.
    Selected.erase(std::remove_if(Selected.begin(), Selected.end(), [N](int R) { return R < 0 || R >= N; }),
                   Selected.end());
    if (Selected.empty()) return Selected;
    const int K = int(Selected.size());
    std::vector<int> Reversed;
    // Mirrors the rows so that the end of the group can be tested as a head block: with N = 5,
    // rows {3, 4} become {0, 1}.
    for (int R : Selected) Reversed.push_back(N - 1 - R);
    std::sort(Reversed.begin(), Reversed.end());
    // A block already gathered at the edge it moves towards stays put, and no change is reported.
    if ((Delta < 0 && IsHeadBlock(Selected)) || (Delta > 0 && IsHeadBlock(Reversed))) return Selected;
    // Delta gives just the direction, not the distance. Moving up, {2, 4} starts at row 1. Moving
    // down with N = 6, {1, 3} should end at row 4, so it starts at 4 - 2 + 1 = 3.
    const int Start = Delta < 0 ? std::max(0, Selected.front() - 1) : std::min(N - 1, Selected.back() + 1) - K + 1;
    // Kept as pointers because the moves below change the row numbers.
    std::vector<TComponent*> Block;
    for (int R : Selected) Block.push_back(Group->Items(R));
    // Take the block out (last first), then put it back in order at its new start.
    for (int I = K - 1; I >= 0; --I) Group->Move(Selected[std::size_t(I)], N - 1 - (K - 1 - I));
    // Going on with N = 6 and {1, 3}: members a b c d e f become a c e f b d once the block is at
    // the end, and a c e b d f after this loop. IndexOf is asked again each time because the
    // previous move shifted rows.
    for (int I = 0; I < K; ++I) Group->Move(Group->IndexOf(Block[std::size_t(I)]), Start + I);
    std::vector<int> Rows;
    for (int I = 0; I < K; ++I) Rows.push_back(Start + I);
    Modified();
    return Rows;
}
