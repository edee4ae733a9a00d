/*
 * Keeps the links that put items on bars and menus, and derives from each collection the lists its
 * window works from: links with an item, the visible ones among them, and those shown now.
 * RebuildLists computes these from the collection order, the visibility flags and a recent list
 * ordered by use, so it has to run after such a change and before the window lays itself out. Link
 * setters store an override, tell the link's control and report through Changed. Windows and
 * controls exist on demand, and DestroyBarControl drops both. While loading, visibility is only
 * recorded and takes effect afterwards.
 */
#include "BarLinks.h"

#include "BarItemControl.h"
#include "BarItems.h"
#include "BarManager.h"
#include "BarPopupMenu.h"
#include "BarRegistry.h"
#include "BarSeams.h"
#include "Bars.h"

#include "platform/core/StringTable.h"
#include "platform/graphics/Graphics.h"

#include <algorithm>
#include <climits>

namespace {
bool Contains(const std::vector<TBarItemLink*>& L, const TBarItemLink* Link) {
    return std::find(L.begin(), L.end(), Link) != L.end();
}
// The -1 for an absent link matters to callers: the index getters pass it on, and BeginGroup and
// the Next/Prev searches test for it.
int IndexIn(const std::vector<TBarItemLink*>& L, const TBarItemLink* Link) {
    auto It = std::find(L.begin(), L.end(), Link);
    return It == L.end() ? -1 : int(It - L.begin());
}
// MulDiv as the platform rounds it: to the nearest, halves away from zero.
int MulDivRound(int A, int B, int C) {
    if (C == 0) return -1;
    const long long P = static_cast<long long>(A) * B;
    // Works on magnitudes and adds half the divisor before dividing; the sign is put back below.
    // For 5 * 50 / 100 this is (500 + 100) / 200 = 3, and -5 gives -3. The product is 64-bit, so
    // two large ints do not overflow it.
    const long long Q = (std::llabs(P) * 2 + std::llabs(C)) / (2 * std::llabs(static_cast<long long>(C)));
    return int((P < 0) != (C < 0) ? -Q : Q);
}
}  // namespace

// ===== TBarItemLink =====

BEGIN_CLASS(TBarItemLink, TCollectionItem)
    PROPERTY("BeginGroup", &TBarItemLink::BeginGroup, &TBarItemLink::SetBeginGroup) DEFAULT(false)
    PROPERTY("Item", &TBarItemLink::Item, &TBarItemLink::SetItem)
    PROPERTY("MostRecentlyUsed", &TBarItemLink::MostRecentlyUsed, &TBarItemLink::SetMostRecentlyUsed) DEFAULT(true)
    PROPERTY("UserCaption", &TBarItemLink::UserCaption, &TBarItemLink::SetUserCaption)
    PROPERTY("UserDefine", &TBarItemLink::UserDefine, &TBarItemLink::SetUserDefine) DEFAULT(TBarUserDefines{})
    PROPERTY("UserGlyph", &TBarItemLink::UserGlyph, &TBarItemLink::SetUserGlyph)
    PROPERTY("UserPaintStyle", &TBarItemLink::UserPaintStyle, &TBarItemLink::SetUserPaintStyle) DEFAULT(psStandard)
    PROPERTY("UserWidth", &TBarItemLink::UserWidth, &TBarItemLink::SetUserWidth) DEFAULT(0)
    PROPERTY("Visible", [](TBarItemLink* L) { return L->Links() && L->Links()->IsLoading() ? L->PendingVisible() : L->Visible(); },
             &TBarItemLink::SetVisible) NODEFAULT
END_CLASS

TBarItemLink::TBarItemLink(TCollection* Collection) : TCollectionItem(Collection) {
    // The bitmap exists for the link's whole life, so the glyph setters and Assign use it without
    // a null test.
    FUserGlyph = std::make_unique<TBitmap>();
    TBarItemLinks* L = Links();
    TBarManager* M = BarManager();
    FUseCount = M ? M->RecentBaseCount() : 0;
    // A new link enters at the end of the recent list, with the manager's base count as its use
    // count; SetItem later moves it according to FMostRecentlyUsed.
    if (L) L->FRecentList.push_back(this);
    if (M && !M->IsLoading() && M->OnItemLinkAdd) M->OnItemLinkAdd(M, this);
}

// Undoes the link's ties in a fixed order: the event first, while item and collection are still
// attached, then drag state, control, item, and last the lists and pointers of its siblings.
TBarItemLink::~TBarItemLink() {
    TBarItemLinks* L = Links();
    TBarManager* M = BarManager();
    if (M && !M->IsDestroying() && M->OnItemLinkDelete) M->OnItemLinkDelete(M, this);
    if (M && M->DraggedLink() == this) {
        // The dragged link goes: its group separator passes to the next visible link.
        const int V = VisibleIndex();
        // The last visible link has no successor to take over the separator, and a link missing
        // from the visible list has V == -1.
        if (L && V >= 0 && V < L->GetVisibleLinkCount() - 1) {
            TBarItemLink* N = L->GetVisibleLink(V + 1);
            // Two cases flip the neighbour's flag: the first link goes and the next one began a
            // group, which is pointless once it leads the row, or this link began a group and the
            // next did not.
            const bool Invert = (V == 0 && N->BeginGroup()) || (BeginGroup() && !N->BeginGroup());
            if (Invert) N->FBeginGroup = !N->FBeginGroup;
        }
        // The drag goes on with the same item but without a link, so the manager keeps no pointer
        // to this object.
        M->SetDragState(M->Dragging(), M->DraggedItem(), nullptr);
    }
    // Selection is cleared in the manager and in the window before the control is deleted, since
    // both may hold a pointer to it.
    if (FControl) {
        IBarWindow* W = L ? L->BarControl() : nullptr;
        if (W && W->SelectedControl() == FControl && !W->IsDestroying()) {
            if (M && M->SelectedControl() == FControl) M->SetSelectedControl(nullptr);
            W->SetSelectedControl(nullptr);
        }
        DestroyControl();
    }
    if (FItem) FItem->RemoveLink(this);
    FItem = nullptr;
    if (L) {
        L->RemoveFromRecent(this);
        // Another link of a temporary menu may still point here.
        for (int I = 0; I < L->Count(); ++I) {
            TBarItemLink* O = L->Items(I);
            // FData and FBaseLink are plain pointers between siblings that do not own their
            // target, so they are cleared by hand.
            if (O->FData == this) O->FData = nullptr;
            if (O->FBaseLink == this) O->FBaseLink = nullptr;
        }
    }
    // The collection removes the link in the base destructor; its lists must not keep it meanwhile.
    if (L && !L->FDestroying) {
        auto Drop = [this](std::vector<TBarItemLink*>& V) { V.erase(std::remove(V.begin(), V.end(), this), V.end()); };
        Drop(L->FAvailableLinks);
        Drop(L->FVisibleLinks);
        Drop(L->FShownLinks);
        // The layout may run only now that the three lists no longer hold this link; otherwise it
        // would place a link whose control and item are gone.
        if (IBarWindow* W = L->BarControl(); W && W->HandleAllocated() && !W->IsDestroying()) W->RecalcLayout();
    }
}

TBarItemLinks* TBarItemLink::Links() const { return static_cast<TBarItemLinks*>(Collection()); }

TBarManager* TBarItemLink::BarManager() const { return Links() ? Links()->BarManager() : nullptr; }

// Copies the override fields directly instead of through their setters, because a setter would add
// its flag to FUserDefine and notify for each value. FUserDefine is then taken over as a whole.
void TBarItemLink::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TBarItemLink*>(Source);
    if (!S) {
        inherited::Assign(Source);
        return;
    }
    FData = S->FData;
    FUserCaption = S->FUserCaption;
    FUserGlyph->Assign(S->FUserGlyph.get());
    FUserPaintStyle = S->FUserPaintStyle;
    FUserWidth = S->FUserWidth;
    TBarItem* Item = S->FItem;
    // With ResolveItemsByName the link attaches to the item of that name in its own manager, not
    // to the source's item.
    if (Item && Links() && Links()->ResolveItemsByName && BarManager())
        Item = BarManager()->FindItemByName(Item->Name());
    SetItem(Item);
    FUserDefine = S->FUserDefine;
    // Takes the effective value, so a separator the source inherits from a hidden neighbour is
    // copied as this link's own flag.
    FBeginGroup = S->BeginGroup();
    // Inside TBarItemLinks::Assign the collection counts as loading, so this only records the
    // value and the collection applies it afterwards.
    SetVisible(S->Visible());
}

// Answers whether a separator is drawn before the link, which can differ from the stored flag. A
// link that is not shown reports the raw flag, and the first shown link has nothing to be
// separated from.
bool TBarItemLink::BeginGroup() const {
    TBarItemLinks* L = Links();
    const int Shown = ShownIndex();
    if (!L || Shown < 0) return FBeginGroup;
    if (Shown == 0) return false;
    if (FBeginGroup) return true;
    // A hidden link's separator passes to the next shown link.
    TBarItemLink* Prev = L->FShownLinks[size_t(Shown - 1)];
    // Looks at the links strictly between the previous shown one and this one. With A, B, C where
    // B is hidden and begins a group, From is 0 and To is 2, so B's flag at index 1 gives C the
    // separator.
    const int From = IndexIn(L->FAvailableLinks, Prev), To = AvailableIndex();
    for (int I = From + 1; I < To; ++I)
        if (L->FAvailableLinks[size_t(I)]->FBeginGroup) return true;
    return false;
}

// Compares with the stored flag, not with BeginGroup(), so a link that merely inherits a separator
// can still be given its own.
void TBarItemLink::SetBeginGroup(bool Value) {
    if (Value == FBeginGroup) return;
    FBeginGroup = Value;
    if (FControl) FControl->BeginGroupChanged();
    Changed();
}

// Setting null deletes the link itself, so a caller must not touch the link after such a call.
void TBarItemLink::SetItem(TBarItem* Value) {
    if (Value == FItem) return;
    if (FItem) FItem->RemoveLink(this);
    FItem = nullptr;
    if (!Value) {
        delete this;
        return;
    }
    TBarItemLinks* L = Links();
    // A sub-item may not appear inside itself, directly or at any depth, as searches that descend
    // through sub-items would not end. On refusal the old item is already detached, so the lists
    // are rebuilt to drop the link before the exception leaves.
    if (auto* Owner = L ? dynamic_cast<TCustomBarSubItem*>(L->OwnerObject()) : nullptr) {
        if (auto* X = dynamic_cast<TCustomBarSubItem*>(Value); X && (X == Owner || X->ItemLinks()->ContainsItem(Owner))) {
            if (L) L->RebuildLists();
            Changed();
            throw Exception(LoadStr(sBarRecursiveSubItems));
        }
    }
    FItem = Value;
    // The item learns of the link before the lists are rebuilt and before any recent-use step,
    // which needs FItem to be set.
    Value->AddLink(this);
    if (L) {
        L->RebuildLists();
        auto* OwnerC = dynamic_cast<TComponent*>(L->OwnerObject());
        auto* OwnerBar = dynamic_cast<TBar*>(L->OwnerObject());
        const bool OwnerLoading = OwnerC ? OwnerC->IsLoading() : (BarManager() && BarManager()->IsLoading());
        // While the owner loads, the recent order is left to ApplyLoadedState. An owner that is
        // neither a component nor a bar, such as a temporary menu's, also skips this step.
        if ((OwnerC || OwnerBar) && !OwnerLoading) ApplyMostRecentlyUsed();
    }
    Changed();
}

void TBarItemLink::SetMostRecentlyUsed(bool Value) {
    if (Value == FMostRecentlyUsed) return;
    FMostRecentlyUsed = Value;
    ApplyMostRecentlyUsed();
    if (Links() && Links()->BarControl()) Links()->BarControl()->RecalcLayout();
    Changed();
}

void TBarItemLink::SetUserCaption(const String& Value) {
    // The test is against the stored text, so assigning an empty caption to a link without an
    // override leaves udCaption unset.
    if (Value == FUserCaption) return;
    FUserCaption = Value;
    FUserDefine.Include(udCaption);
    if (FControl) FControl->CaptionChanged();
    Changed();
}

// Removing a flag also resets the value behind it, so an old override does not return when the
// flag is set again.
void TBarItemLink::SetUserDefine(TBarUserDefines Value) {
    FUserDefine = Value;
    if (!Value.Contains(udCaption)) FUserCaption.clear();
    if (!Value.Contains(udGlyph)) {
        FUserGlyph->Assign(nullptr);
        FUserGlyph->FreeImage();
    }
    if (!Value.Contains(udPaintStyle)) FUserPaintStyle = psStandard;
    if (!Value.Contains(udWidth)) FUserWidth = 0;
    if (FControl) {
        FControl->CaptionChanged();
        FControl->GlyphChanged();
    }
    Changed();
}

void TBarItemLink::SetUserGlyph(TBitmap* Value) {
    FUserGlyph->Assign(Value);
    FUserGlyph->FreeImage();
    FUserDefine.Include(udGlyph);
    if (FControl) FControl->GlyphChanged();
    Changed();
}

void TBarItemLink::SetUserPaintStyle(TBarPaintStyle Value) {
    // Compares with the effective style, so choosing the style the item already supplies records
    // no override.
    if (Value == PaintStyle()) return;
    FUserPaintStyle = Value;
    FUserDefine.Include(udPaintStyle);
    if (FControl) FControl->PaintStyleChanged();
    Changed();
}

void TBarItemLink::SetUserWidth(Integer Value) {
    ClampItemWidth(Value);
    // The comparison follows the clamping and uses the effective width, so a width the edit item
    // already supplies records no override.
    if (Value == Width()) return;
    FUserWidth = Value;
    FUserDefine.Include(udWidth);
    if (FControl) FControl->WidthChanged();
    Changed();
}

// Has three paths: while loading it only records the wish, at design time it changes just the flag
// because RebuildLists treats links as visible there, and at run time it updates lists, recent
// order, control and layout.
void TBarItemLink::SetVisible(bool Value) {
    TBarItemLinks* L = Links();
    if (L && L->IsLoading()) {
        FPendingVisible = Value;
        return;
    }
    // Kept equal to FVisible outside loading, so a later pass that applies the pending values does
    // not undo this change.
    FPendingVisible = Value;
    if (Value == FVisible) return;
    FVisible = Value;
    TBarManager* M = BarManager();
    const bool Design = M && M->Designing();
    if (!Design && L) {
        // Must come first: MarkUsed tests the visible list, and RecalcLayout should see the new
        // lists.
        L->RebuildLists();
        if (Value) {
            MarkUsed(false);
            if (IBarWindow* W = L->BarControl()) {
                // The control is made before the layout runs, so the layout can take its size into
                // account.
                CreateControl();
                W->RecalcLayout();
            }
        } else {
            MoveToRecentEnd();
            if (FControl) {
                // The lists already exclude the link, so the window arranges itself without it
                // before the control is deleted.
                if (IBarWindow* W = L->BarControl()) W->RecalcLayout();
                DestroyControl();
            }
        }
    }
    Changed();
}

String TBarItemLink::Caption() const {
    // Without an item the link's own text is returned even when udCaption is not set; Glyph and
    // PaintStyle follow the same rule.
    return FUserDefine.Contains(udCaption) || !FItem ? FUserCaption : FItem->Caption();
}

TBitmap* TBarItemLink::Glyph() const {
    return FUserDefine.Contains(udGlyph) || !FItem ? FUserGlyph.get() : FItem->Glyph();
}

TBarPaintStyle TBarItemLink::PaintStyle() const {
    if (FUserDefine.Contains(udPaintStyle) || !FItem) return FUserPaintStyle;
    if (auto* B = dynamic_cast<TBarButton*>(FItem)) return B->PaintStyle();
    return psStandard;
}

Integer TBarItemLink::Width() const {
    if (FUserDefine.Contains(udWidth)) return FUserWidth;
    if (auto* E = dynamic_cast<TBarEdit*>(FItem)) return E->Width();
    return 0;
}

int TBarItemLink::AvailableIndex() const { return Links() ? IndexIn(Links()->FAvailableLinks, this) : -1; }
int TBarItemLink::VisibleIndex() const { return Links() ? IndexIn(Links()->FVisibleLinks, this) : -1; }
int TBarItemLink::ShownIndex() const { return Links() ? IndexIn(Links()->FShownLinks, this) : -1; }
// Outside a collection there is no recent list, so the position last given to SetRecentIndex is
// reported.
int TBarItemLink::RecentIndex() const { return Links() ? IndexIn(Links()->FRecentList, this) : FSavedRecentIndex; }

void TBarItemLink::Changed() {
    TBarItemLinks* L = Links();
    TBarManager* M = BarManager();
    // The designer is marked as modified only while the window is being customized; the change
    // event does not depend on that, only on loading being over.
    if (L && L->BarControl() && L->BarControl()->IsCustomizing()) {
        if (M) M->DesignerModified();
    }
    if (M && !M->IsLoading() && M->OnItemLinkChange) M->OnItemLinkChange(M, this);
}

void TBarItemLink::SetRecentIndex(int Index) {
    TBarItemLinks* L = Links();
    if (!L) {
        FSavedRecentIndex = Index;
        return;
    }
    auto& R = L->FRecentList;
    auto It = std::find(R.begin(), R.end(), this);
    if (It == R.end()) return;
    R.erase(It);
    // The clamp comes after the erase, so R.size() is the append position. In a list of 5, the 4
    // others remain and index 4 puts the link last.
    Index = std::clamp(Index, 0, int(R.size()));
    R.insert(R.begin() + Index, this);
    // The shown list is cut from the front of the recent list, so moving a link can change what is
    // shown.
    L->RebuildLists();
}

// Moves the link to the front of the recent list and, with Count, raises its use count. Callers
// pass false when the link should become recent without this counting as a use.
void TBarItemLink::MarkUsed(bool Count) {
    TBarItemLinks* L = Links();
    if (!L || !FItem || !FItem->IsVisibleNow() || !FVisible) return;
    // Has to be read before SetRecentIndex, which rebuilds the shown list.
    const bool WasShown = Contains(L->FShownLinks, this);
    SetRecentIndex(0);
    if (Count) ++FUseCount;
    if (!Contains(L->FVisibleLinks, this)) return;
    TBarManager* M = BarManager();
    IBarWindow* W = L->BarControl();
    // A docked toolbar needs a new layout only when the link was not shown before; reordering
    // links already shown leaves the row as it is.
    if (W && W->IsToolbar() && W->DockingStyle() != dsNone && M && M->Style() != bmsStandard && !WasShown)
        W->PostRecalc();
    // Using a command inside a sub-menu also marks the entry that opened it.
    TBarItem* Opener = dynamic_cast<TCustomBarSubItem*>(L->OwnerObject());
    // A popup menu has no link of its own, so the item that opened it is found through its
    // window's opener control.
    if (!Opener && dynamic_cast<TBarPopupMenu*>(L->OwnerObject()) && W)
        if (TBarItemControl* C = W->OpenerControl()) Opener = C->Item();
    // The call repeats upwards level by level, so a command deep in nested menus keeps the whole
    // path to it recent.
    if (Opener)
        if (TBarItemLink* Active = Opener->GetActiveLink()) Active->BaseLink()->MarkUsed(Count);
}

void TBarItemLink::MoveToRecentEnd() {
    TBarItemLinks* L = Links();
    if (!L) return;
    const bool WasShown = Contains(L->FShownLinks, this);
    // The count less one is the last position once the link has been taken out for reinsertion.
    SetRecentIndex(int(L->FRecentList.size()) - 1);
    TBarManager* M = BarManager();
    IBarWindow* W = L->BarControl();
    if (WasShown && W && W->IsToolbar() && W->DockingStyle() != dsNone && M && M->Style() != bmsStandard)
        W->PostRecalc();
}

// Turns the flag into a place in the list: set, the link gets the base count and goes to the
// front; cleared, it gets zero and goes to the end.
void TBarItemLink::ApplyMostRecentlyUsed() {
    TBarManager* M = BarManager();
    if (FMostRecentlyUsed) {
        FUseCount = M ? M->RecentBaseCount() : 0;
        MarkUsed(false);
    } else {
        FUseCount = 0;
        MoveToRecentEnd();
    }
}

void TBarItemLink::CopyRecentState(TBarItemLink* Source) {
    if (!Source) return;
    FUseCount = Source->FUseCount;
    SetRecentIndex(Source->RecentIndex());
}

void TBarItemLink::CreateControl() {
    TBarItemLinks* L = Links();
    IBarWindow* W = L ? L->BarControl() : nullptr;
    // An existing control is kept, so repeated calls are harmless; without a window or an item no
    // control is made.
    if (!W || !FItem || FControl) return;
    TClass C;
    TBar* Bar = dynamic_cast<TBar*>(L->OwnerObject());
    // A window item on a bar docked left or right with RotateWhenVertical is represented by a
    // plain button control instead of its registered one.
    if (dynamic_cast<TBarWindowItem*>(FItem) && W->IsToolbar() &&
        (W->DockingStyle() == dsLeft || W->DockingStyle() == dsRight) && Bar && Bar->RotateWhenVertical())
        C = TBarButtonControl::StaticClass();
    else
        C = FindItemControlClass(FItem);
    // This test makes the cast below valid, as the registry hands out a general class reference.
    if (!C || !C->InheritsFrom(TBarItemControl::StaticClass())) return;
    auto* Control = static_cast<TBarItemControl*>(C->NewInstance());
    Control->SetItemLink(this);
    FControl = Control;
}

void TBarItemLink::DestroyControl() {
    TBarItemControl* C = FControl;
    // The field is cleared before the delete, so code reached from the control's destructor does
    // not find a half-destroyed control here.
    FControl = nullptr;
    delete C;
}

// Descends through sub-items only; drop-down menus of buttons are not searched. SetItem depends on
// this to detect recursion.
bool TBarItemLink::ContainsItem(const TBarItem* X) const {
    if (!FItem) return false;
    if (FItem == X) return true;
    if (auto* S = dynamic_cast<TCustomBarSubItem*>(FItem)) return S->ItemLinks()->ContainsItem(X);
    return false;
}

// The last marked character wins: "&File &Edit" gives E, "Save && E&xit" gives x. An ampersand at
// the very end marks nothing.
QChar TBarItemLink::Accelerator() const {
    const String C = Caption();
    QChar Result;
    for (int I = 0; I < C.size(); ++I) {
        if (C[I] != QLatin1Char('&')) continue;
        if (I + 1 < C.size() && C[I + 1] == QLatin1Char('&')) {
            ++I;  // a literal ampersand
            continue;
        }
        if (I + 1 < C.size()) Result = C[I + 1];
    }
    return Result;
}

bool TBarItemLink::AccelMatches(Word Key, TShiftState Shift) const {
    const QChar A = Accelerator();
    if (A.isNull()) return false;
    // VkKeyScan answers for the current keyboard layout: the key code in the low byte, 0x100 for
    // Shift and 0x200 for Ctrl, or -1 when no key types the character. Lower-casing first keeps a
    // capital letter from demanding Shift.
    const SHORT V = VkKeyScan(char16_t(A.toLower().unicode()));
    if (V == -1) return false;
    const Word VK = Word(V & 0xFF);
    const bool NeedShift = V & 0x100, NeedCtrl = V & 0x200;
    if (VK != Key) return false;
    if (NeedCtrl != Shift.Contains(ssCtrl)) return false;
    if (A.isUpper()) return true;  // an upper-case accelerator ignores Shift
    return NeedShift == Shift.Contains(ssShift);
}

// ===== TBarItemLinks =====

IMPLEMENT_CLASS(TBarItemLinks, TCollection)
IMPLEMENT_CLASS(TTemporaryMenuOwner, TPersistent)

TBarItemLinks::TBarItemLinks(TBarManager* Manager, TPersistent* Owner)
    : TCollection(TBarItemLink::StaticClass()), FBarManager(Manager), FOwner(Owner) {
    if (dynamic_cast<TBarPopupMenu*>(Owner)) FUseRecentItems = false;
}

TBarItemLinks::~TBarItemLinks() {
    // The window and controls go first, while the links are still whole. FDestroying then stops
    // RebuildLists and the link destructors from working on the lists, and FRecentList is kept
    // until Clear has run because each link removes itself from it.
    DestroyBarControl();
    FDestroying = true;
    FAvailableLinks.clear();
    FVisibleLinks.clear();
    FShownLinks.clear();
    Clear();
    FRecentList.clear();
}

bool TBarItemLinks::IsLoading() const { return FLoading || (FBarManager && FBarManager->IsLoading()); }

int TBarItemLinks::IndexOf(const TBarItemLink* Link) const {
    for (int I = 0; I < Count(); ++I)
        if (Items(I) == Link) return I;
    return -1;
}

TBarItemLink* TBarItemLinks::GetAvailableLink(int Index) const {
    return Index >= 0 && Index < GetAvailableLinkCount() ? FAvailableLinks[size_t(Index)] : nullptr;
}
TBarItemLink* TBarItemLinks::GetVisibleLink(int Index) const {
    return Index >= 0 && Index < GetVisibleLinkCount() ? FVisibleLinks[size_t(Index)] : nullptr;
}
TBarItemLink* TBarItemLinks::GetShownLink(int Index) const {
    return Index >= 0 && Index < GetShownLinkCount() ? FShownLinks[size_t(Index)] : nullptr;
}

void TBarItemLinks::RemoveFromRecent(TBarItemLink* Link) {
    FRecentList.erase(std::remove(FRecentList.begin(), FRecentList.end(), Link), FRecentList.end());
}

// Builds the lists from scratch in collection order. FRecentItemCount is -1 for no limit, 0 for
// showing nothing, and otherwise the number of links to show; design mode ignores it and the
// visibility flags.
void TBarItemLinks::RebuildLists() {
    if (FDestroying) return;
    FAvailableLinks.clear();
    FVisibleLinks.clear();
    FShownLinks.clear();
    const bool D = FBarManager && FBarManager->Designing();
    for (int I = 0; I < Count(); ++I) {
        // A link still being made (or unmade) by the collection is not a whole link yet.
        auto* L = dynamic_cast<TBarItemLink*>(TCollection::Items(I));
        if (!L || !L->FItem) continue;
        FAvailableLinks.push_back(L);
        if (D || L->FVisible) {
            FVisibleLinks.push_back(L);
            if (D || FRecentItemCount == -1) FShownLinks.push_back(L);
        }
    }
    if (D || FRecentItemCount <= 0) return;
    // Takes the most recent visible links, then restores the visible order. With A, B, C, D
    // visible, recent order D, A, C, B and a count of 2, D and A are chosen and shown as A, D.
    for (TBarItemLink* L : FRecentList) {
        if (int(FShownLinks.size()) >= FRecentItemCount) break;
        if (Contains(FVisibleLinks, L)) FShownLinks.push_back(L);
    }
    std::sort(FShownLinks.begin(), FShownLinks.end(),
              [this](TBarItemLink* A, TBarItemLink* B) { return IndexIn(FVisibleLinks, A) < IndexIn(FVisibleLinks, B); });
}

bool TBarItemLinks::RecentItemsActive() const {
    if (!FBarManager || FBarManager->Style() == bmsStandard) return false;
    if (dynamic_cast<TBar*>(FOwner) || dynamic_cast<TBarPopupMenu*>(FOwner)) return FUseRecentItems;
    // A collection owned by neither a bar nor a popup menu follows the window it was opened from,
    // up the chain of parents, and uses its own flag only when there is none.
    if (FBarControl)
        if (IBarWindow* P = FBarControl->ParentBar())
            if (TBarItemLinks* PL = P->ItemLinks()) return PL->RecentItemsActive();
    return FUseRecentItems;
}

// Finds how many places at the front of the recent list are worth showing, judged by use counts;
// -1 means no limit.
int TBarItemLinks::CalcRecentItemCount() const {
    if (!RecentItemsActive()) return -1;
    const int P = FBarManager->MostRecentItemsPercents();
    int Min = INT_MAX, Max = 0;
    for (TBarItemLink* L : FVisibleLinks) {
        Min = std::min(Min, int(L->FUseCount));
        Max = std::max(Max, int(L->FUseCount));
    }
    // Must precede the threshold, as Min is still INT_MAX when there are no visible links.
    if (FVisibleLinks.empty()) return -1;
    // The percentage sets how far below the highest count a link may lie. With counts from 2 to 10
    // and 80 percent, T = 2 + round(8 * 20 / 100) = 4.
    const int T = Min + MulDivRound(Max - Min, 100 - P, 100);
    int Result = 0;
    // Searches from the back for the last place that reaches T and keeps everything before it.
    // Recent counts 10, 5, 4, 2 with T = 4 stop at position 2, giving 3.
    for (int Pos = GetVisibleLinkCount() - 1; Pos >= 0; --Pos) {
        if (Pos >= int(FRecentList.size())) continue;
        TBarItemLink* L = FRecentList[size_t(Pos)];
        if (L->FUseCount >= T && L->Collection() == this) {
            Result = Pos + 1;
            break;
        }
    }
    return Result == GetVisibleLinkCount() ? -1 : Result;
}

void TBarItemLinks::SetRecentItemCount(int Count) {
    // Holds one earlier value only, so RestoreRecentItemCount undoes just the latest call.
    FPreviousRecentItemCount = FRecentItemCount;
    FRecentItemCount = RecentItemsActive() ? Count : -1;
    RebuildLists();
}

void TBarItemLinks::RestoreRecentItemCount() {
    FRecentItemCount = FPreviousRecentItemCount;
    RebuildLists();
}

void TBarItemLinks::ApplyLoadedState(bool ApplyVisible) {
    // Runs backwards because marking a link moves it to the front; the first link is marked last,
    // so marked visible links end up in collection order.
    for (int I = Count() - 1; I >= 0; --I)
        if (Items(I)->FItem) Items(I)->ApplyMostRecentlyUsed();
    if (ApplyVisible)
        for (int I = 0; I < Count(); ++I) Items(I)->SetVisible(Items(I)->FPendingVisible);
    // Places links by ascending loaded position, so a later insertion lands behind those already
    // placed and does not shift them. The index is then reset to -1, so a second call leaves these
    // links alone.
    for (int Pos = 0; Pos < Count(); ++Pos)
        for (int I = 0; I < Count(); ++I) {
            TBarItemLink* L = Items(I);
            if (L->FLoadedRecentIndex != Pos) continue;
            L->FUseCount = L->FLoadedUseCount;
            L->SetRecentIndex(Pos);
            L->FLoadedRecentIndex = -1;
        }
}

// Moves hidden links behind the visible ones and keeps the order within both: A, b, C, d, E with b
// and d hidden becomes A, C, E, b, d. CalcRecentItemCount looks only at as many leading places as
// there are visible links, so hidden ones there would distort it.
void TBarItemLinks::CompactRecentList() {
    auto& R = FRecentList;
    auto First = std::find_if(R.begin(), R.end(), [](TBarItemLink* L) { return !L->FVisible; });
    if (First == R.end()) return;
    std::stable_partition(First, R.end(), [](TBarItemLink* L) { return L->FVisible; });
    RebuildLists();
}

void TBarItemLinks::CopyMostRecentlyUsed(TBarItemLinks* Source) {
    if (!Source) return;
    // Pairs links by index up to the shorter collection and sets the field directly; the
    // reordering is done once for all of them below.
    for (int I = 0; I < Count() && I < Source->Count(); ++I)
        Items(I)->FMostRecentlyUsed = Source->Items(I)->FMostRecentlyUsed;
    ApplyLoadedState(false);
    CompactRecentList();
}

void TBarItemLinks::ClearItemRects() {
    for (int I = 0; I < Count(); ++I) Items(I)->ItemRect = TRect();
}

void TBarItemLinks::UpdateActions() {
    for (int I = 0; I < Count(); ++I)
        if (TBarItem* Item = Items(I)->FItem)
            if (TBarItemActionLink* AL = Item->ActionLink()) AL->Update();
}

void TBarItemLinks::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TBarItemLinks*>(Source);
    if (!S) {
        inherited::Assign(Source);
        return;
    }
    TBarItem* SystemMenu = nullptr;
    // A system menu in first place belongs to this collection, not to the source, so its item is
    // remembered across the replacement and given a new link at index 0.
    if (Count() > 0 && dynamic_cast<TSystemMenuSubItem*>(Items(0)->FItem)) SystemMenu = Items(0)->FItem;
    {
        // Makes SetVisible only record values while links are being copied; the loop after this
        // scope applies them to the finished collection.
        TBarScopedValue Loading(FLoading, true);
        inherited::Assign(Source);
    }
    for (int I = 0; I < Count(); ++I) Items(I)->SetVisible(Items(I)->FPendingVisible);
    if (SystemMenu) {
        TBarItemLink* L = Add();
        L->SetItem(SystemMenu);
        L->SetIndex(0);
    }
}

void TBarItemLinks::Update(TCollectionItem* Item) {
    inherited::Update(Item);
    if (FDestroying) return;
    // Changes to a temporary menu's links do not count as design changes.
    if (FBarManager && !dynamic_cast<TTemporaryMenuOwner*>(FOwner)) FBarManager->DesignerModified();
    RebuildLists();
    // Raised after the rebuild, so a handler sees current lists.
    if (OnChange) OnChange(this);
}

// Counts the shown links before the first one without a rectangle. CalcItemRects leaves items that
// do not fit in a single row empty, so keyboard navigation stops at the visible part of a bar.
int TBarItemLinks::FittingLinkCount() const {
    if (!dynamic_cast<TBar*>(FOwner) || !FBarControl) return GetShownLinkCount();
    int N = 0;
    for (TBarItemLink* L : FShownLinks) {
        if (L->ItemRect.Width() <= 0 || L->ItemRect.Height() <= 0) break;
        ++N;
    }
    return N;
}

namespace {
// Before its control exists, a link counts as selectable when it has an item.
bool Selectable(TBarItemLink* L) { return L->Control() ? L->Control()->CanSelect() : L->Item() != nullptr; }
}  // namespace

TBarItemLink* TBarItemLinks::FirstSelectableLink() const {
    const int N = FittingLinkCount();
    for (int I = 0; I < N; ++I)
        if (Selectable(FShownLinks[size_t(I)])) return FShownLinks[size_t(I)];
    return nullptr;
}

TBarItemLink* TBarItemLinks::LastSelectableLink() const {
    for (int I = FittingLinkCount() - 1; I >= 0; --I)
        if (Selectable(FShownLinks[size_t(I)])) return FShownLinks[size_t(I)];
    return nullptr;
}

TBarItemLink* TBarItemLinks::NextSelectableLink(TBarItemLink* Link) const {
    const int N = FittingLinkCount();
    if (!Link || N == 0) return FirstSelectableLink();
    const int Start = IndexIn(FShownLinks, Link);
    if (Start < 0 || Start >= N) return FirstSelectableLink();
    // Wraps around the end: from index 3 of 4 it tries 0, 1, 2 and then meets Link itself. The
    // result is null when no other link can be selected, so a caller must not expect Link back.
    for (int K = 1; K <= N; ++K) {
        TBarItemLink* L = FShownLinks[size_t((Start + K) % N)];
        if (L == Link) break;
        if (Selectable(L)) return L;
    }
    return nullptr;
}

TBarItemLink* TBarItemLinks::PrevSelectableLink(TBarItemLink* Link) const {
    const int N = FittingLinkCount();
    if (!Link || N == 0) return LastSelectableLink();
    const int Start = IndexIn(FShownLinks, Link);
    if (Start < 0 || Start >= N) return LastSelectableLink();
    for (int K = 1; K <= N; ++K) {
        // Adding N keeps the remainder from going negative: from index 0 of 4 the first step gives
        // 3.
        TBarItemLink* L = FShownLinks[size_t((Start - K + N) % N)];
        if (L == Link) break;
        if (Selectable(L)) return L;
    }
    return nullptr;
}

TBarItemLink* TBarItemLinks::FindAccelLink(Word Key, TShiftState Shift, TBarItemLink* StartLink) const {
    Shift.Exclude(ssAlt);
    auto Passes = [&](TBarItemLink* L) {
        return L && L->Item() && L->Item()->CanSelectByKeyboard() && L->AccelMatches(Key, Shift);
    };
    if (FBarControl && FBarControl->IsToolbar()) {
        // The selectable links in their cyclic order after StartLink, ending with StartLink itself;
        // from nil (or a link that is not selectable) from the first one on.
        std::vector<TBarItemLink*> Order;
        for (int I = 0; I < FittingLinkCount(); ++I)
            if (Selectable(FShownLinks[size_t(I)])) Order.push_back(FShownLinks[size_t(I)]);
        auto It = std::find(Order.begin(), Order.end(), StartLink);
        // With order A, B, C, D and StartLink B the search runs C, D, A, B, so pressing a shared
        // accelerator again moves on to the next match.
        if (It != Order.end()) std::rotate(Order.begin(), It + 1, Order.end());
        for (TBarItemLink* L : Order)
            if (Passes(L)) return L;
        return nullptr;
    }
    // Outside a toolbar the search covers the visible links, not just the shown ones, so an
    // accelerator also reaches entries held back by the recent limit. Start itself is tried last.
    const int N = GetVisibleLinkCount();
    if (N == 0) return nullptr;
    TBarItemLink* Start = StartLink ? StartLink : FVisibleLinks.front();
    const int S = std::max(0, IndexIn(FVisibleLinks, Start));
    for (int K = 1; K <= N; ++K) {
        TBarItemLink* L = FVisibleLinks[size_t((S + K) % N)];
        if (Passes(L)) return L;
    }
    return nullptr;
}

IBarWindow* TBarItemLinks::CreateBarControl() {
    // An existing window is reused. The result stays null when the factory has no function for
    // this kind of owner.
    if (FBarControl) return FBarControl;
    TBarWindowFactory& F = BarWindowFactory();
    if (auto* Bar = dynamic_cast<TBar*>(FOwner)) {
        if (F.CreateToolbar) FBarControl = F.CreateToolbar(Bar);
    } else if (F.CreateSubMenu) {
        // A sub-menu opened through a link of another manager is created for that manager, not for
        // the one this collection belongs to.
        TBarManager* Owner = FBarManager;
        if (auto* S = dynamic_cast<TCustomBarSubItem*>(FOwner))
            if (TBarItemLink* A = S->GetActiveLink(); A && A->Links() && A->Links()->BarManager())
                Owner = A->Links()->BarManager();
        FBarControl = F.CreateSubMenu(this, Owner);
    }
    return FBarControl;
}

void TBarItemLinks::DestroyBarControl() {
    IBarWindow* W = FBarControl;
    // Cleared before the window is freed, so calls coming back during its destruction find no
    // window. A window already being destroyed is not freed a second time.
    FBarControl = nullptr;
    if (W && !W->IsDestroying()) W->FreeWindow();
    // Item controls live only while a window shows the collection.
    for (int I = 0; I < Count(); ++I)
        if (auto* L = dynamic_cast<TBarItemLink*>(TCollection::Items(I))) L->DestroyControl();
}

bool TBarItemLinks::ContainsItem(const TBarItem* X) const {
    for (int I = 0; I < Count(); ++I)
        if (Items(I)->ContainsItem(X)) return true;
    return false;
}

// Clicks the first enabled item with this shortcut, looking into sub-menus and drop-down menus,
// and answers whether one was found.
bool TBarItemLinks::IsShortCut(Word Key) {
    // Zero stands for no key; without this test it would match an item whose ShortCut() is 0.
    if (Key == 0) return false;
    // A drop-down menu may hold the button that drops it down: each collection is searched once.
    static std::vector<const TBarItemLinks*> Searching;
    if (std::find(Searching.begin(), Searching.end(), this) != Searching.end()) return false;
    Searching.push_back(this);
    // Takes the entry off again on each way out, including the early returns and an exception from
    // a click.
    struct TPop {
        ~TPop() { Searching.pop_back(); }
    } Pop;
    // Walks a copy, since the calls in the loop can run code that rebuilds the available list.
    for (TBarItemLink* L : std::vector<TBarItemLink*>(FAvailableLinks)) {
        TBarItem* I = L->Item();
        // A disabled sub-item also shuts off the shortcuts of everything below it.
        if (!I || !I->GetEnabled()) continue;
        if (auto* S = dynamic_cast<TCustomBarSubItem*>(I)) {
            if (S->ItemLinks()->IsShortCut(Key)) return true;
            continue;
        }
        if (I->CanClick() && I->ShortCut() == Key) {
            I->DirectClick();
            return true;
        }
        // Reached only when the button's own shortcut did not match, so that one takes precedence
        // over those in its drop-down menu.
        if (auto* B = dynamic_cast<TBarButton*>(I); B && B->ButtonStyle() == bsDropDown && B->DropDownMenu())
            if (B->DropDownMenu()->ItemLinks()->IsShortCut(Key)) return true;
    }
    return false;
}
