/*
 * Implements the commands that bars and menus show: buttons, edits, combos, sub-menus and
 * container items that expand into generated links. An item holds the shared state and reaches its
 * visible instances through FLinks; a property setter stores the value and then runs a "Changed"
 * method that tells the links' controls and often the manager. Input comes the other way:
 * ClickThrough or DirectClick lead to Click and DoClick, which run the handler or the attached
 * action. While the manager loads, many setters store the value without telling anyone. Detach
 * must take an item out of its links and its manager before its members go.
 */
#include "BarItems.h"

#include "BarDropDownList.h"

#include "BarItemControl.h"
#include "BarLinks.h"
#include "BarManager.h"
#include "BarPopupMenu.h"
#include "BarRegistry.h"
#include "BarSeams.h"
#include "Bars.h"

#include "platform/core/Filer.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImgList.h"

#include <algorithm>

namespace {
// The caption as a hint shows it: its first "&" and then its first "..." removed.
String HintOfCaption(const String& Caption) {
    // "&Open..." becomes "Open". One "&" goes, so a doubled one still leaves a visible character:
    // "Save && Exit" becomes "Save & Exit".
    String S = Caption;
    const int A = S.indexOf(QLatin1Char('&'));
    if (A >= 0) S.remove(A, 1);
    const int D = S.indexOf(QLatin1String("..."));
    if (D >= 0) S.remove(D, 3);
    return S;
}

// Two unassigned handlers do not count as the same, so an item without a handler is not taken for
// one that follows its action.
bool SameHandler(const TNotifyEvent& A, const TNotifyEvent& B) { return A && B && A == B; }
}  // namespace

// ===== TBarItem =====

BEGIN_CLASS(TBarItem, TComponent)
    PROPERTY("Action", &TBarItem::GetAction, &TBarItem::SetAction)
    PROPERTY("Align", &TBarItem::Align, &TBarItem::SetAlign) DEFAULT(iaLeft)
    PROPERTY("Caption", &TBarItem::Caption, &TBarItem::SetCaption) STORED(&TBarItem::IsCaptionStored)
    PROPERTY("Category", &TBarItem::Category, &TBarItem::SetCategory) NODEFAULT
    PROPERTY("Description", &TBarItem::Description, &TBarItem::SetDescription)
    PROPERTY("Enabled", &TBarItem::Enabled, &TBarItem::SetEnabled) DEFAULT(true) STORED(&TBarItem::IsEnabledStored)
    PROPERTY("HelpContext", &TBarItem::HelpContext, &TBarItem::SetHelpContext) DEFAULT(0)
        STORED(&TBarItem::IsHelpContextStored)
    PROPERTY("Hint", &TBarItem::Hint, &TBarItem::SetHint) STORED(&TBarItem::IsHintStored)
    PROPERTY("Visible", [](TBarItem* I) { return I->ManagerLoading() ? I->LoadedVisible() : I->Visible(); },
             &TBarItem::SetVisible) NODEFAULT STORED(&TBarItem::IsVisibleStored)
    EVENT("OnDestroy", &TBarItem::OnDestroy)
END_CLASS

TBarItem::TBarItem(TComponent* Owner) : TComponent(Owner) {
    // The manager of the owning form wins; without one the first entry of the global list is
    // taken. Both can fail, so the item may live without a manager, and the methods below test
    // FBarManager before they use it.
    TBarManager* M = nullptr;
    if (dynamic_cast<TCustomForm*>(Owner)) M = GetBarManagerByForm(Owner);
    if (!M && BarManagerList()) M = BarManagerList()->Items(0);
    FGlyph = std::make_unique<TBitmap>();
    // The event comes from the bitmap itself, so a change made straight to the bitmap is noticed
    // as well as one made through SetGlyph.
    FGlyph->OnChange.Bind(this, &TBarItem::GlyphChangedEvent);
    if (M) {
        FBarManager = M;
        M->AddItem(this);
    }
}

void TBarItem::AttachToManager(TBarManager* Manager) {
    // The item leaves the old manager's list before it enters the new one. BarManagerChanged comes
    // last because overrides read FBarManager: a sub-item passes it on to its own links.
    if (Manager == FBarManager) return;
    if (FBarManager) FBarManager->RemoveItem(this);
    FBarManager = Manager;
    if (Manager) Manager->AddItem(this);
    BarManagerChanged();
}

void TBarItem::Detach() {
    // Both BeforeDestruction and the destructor call this; the flag turns the second call into a
    // no-op, so OnDestroy fires once.
    if (FDetached) return;
    FDetached = true;
    // The handler runs first, while the links and the manager are still in place and can be
    // inspected.
    if (OnDestroy) OnDestroy(this);
    // The global list of temporary items holds plain pointers, so the item must be taken out
    // before it is freed.
    auto& T = TemporaryItems();
    T.erase(std::remove(T.begin(), T.end(), this), T.end());
    // The links go first, the last first (each leaves FLinks in its destructor).
    while (!FLinks.empty()) delete FLinks.back();
    if (FBarManager) {
        FBarManager->RemoveItem(this);
        // A drag in progress keeps its flag and its dragged link; just the pointer to the dying
        // item is replaced by null.
        if (FBarManager->DraggedItem() == this)
            FBarManager->SetDragState(FBarManager->Dragging(), nullptr, FBarManager->DraggedLink());
        // The dialog's command list must not keep the item it lists.
        if (FBarManager->Customizing() && FCategory >= 0)
            if (IBarCustomizeNotifier* N = BarCustomizeNotifier()) N->ItemRemoved(this);
    }
}

// Detaching here, before the destructors start, lets OnDestroy and virtual calls still meet the
// object in its full class. The call in the destructor covers an object whose destruction did not
// pass through here.
void TBarItem::BeforeDestruction() {
    Detach();
    inherited::BeforeDestruction();
}

TBarItem::~TBarItem() {
    Detach();
    // The action link keeps a plain pointer back to this item, so it goes while the item's fields
    // are still alive.
    FActionLink.reset();
    // FGlyph is destroyed after this body ends; without its event it cannot call back into an item
    // that is half gone.
    FGlyph->OnChange = {};
}

// The manager's state decides when there is one, so an item created by code while its manager
// loads counts as loading too.
bool TBarItem::ManagerLoading() const { return FBarManager ? FBarManager->IsLoading() : IsLoading(); }

TBasicAction* TBarItem::GetAction() const { return FActionLink ? FActionLink->Action() : nullptr; }

TBarItemActionLink* TBarItem::CreateActionLink() { return new TBarItemActionLink(this); }

// Attaches, replaces or (with null) removes the action. The item does not own it: FreeNotification
// makes the action report its own end, and Notification then calls this method with null.
void TBarItem::SetAction(TBasicAction* Value) {
    if (!Value) {
        if (TBasicAction* Old = GetAction()) Old->RemoveFreeNotification(this);
        FActionLink.reset();
        return;
    }
    // The link object is created for the first action and reused for later ones, so its change
    // event is bound again below.
    if (!FActionLink) FActionLink.reset(CreateActionLink());
    if (TBasicAction* Old = GetAction(); Old && Old != Value) Old->RemoveFreeNotification(this);
    FActionLink->SetAction(Value);
    FActionLink->OnChange.Bind(this, &TBarItem::DoActionChange);
    // An action that is still loading fills in just the properties left at their defaults; one
    // that is fully loaded overwrites the item's values.
    ActionChange(Value, Value->IsLoading());
    Value->FreeNotification(this);
}

// The sender must be the current link. A change of the action after attaching is copied without
// the check for defaults.
void TBarItem::DoActionChange(TObject* Sender) {
    if (FActionLink && Sender == FActionLink.get()) ActionChange(FActionLink->Action(), false);
}

// Copies an action's properties to the item. With CheckDefaults a property is taken over only
// while it has its default: an item streamed with the caption "Save" and no hint keeps "Save" and
// gets the action's hint. Actions that are not a TCustomAction carry none of these properties and
// are ignored.
void TBarItem::ActionChange(TObject* Sender, bool CheckDefaults) {
    auto* A = dynamic_cast<TCustomAction*>(Sender);
    if (!A) return;
    if (!CheckDefaults || FCaption.isEmpty()) SetCaption(A->Caption());
    if (auto* B = dynamic_cast<TBarButton*>(this); B && (!CheckDefaults || !B->Down())) B->SetDown(A->Checked());
    if (!CheckDefaults || GetEnabled()) SetEnabled(A->Enabled());
    // The help context and the hint go straight into the fields, without a setter and so without
    // telling the controls.
    if (!CheckDefaults || FHelpContext == 0) FHelpContext = A->HelpContext();
    if (!CheckDefaults || FHint.isEmpty()) FHint = A->Hint();
    if (!CheckDefaults || FImageIndex == -1) SetImageIndex(A->ImageIndex());
    if (!CheckDefaults || FShortCut == 0) SetShortCut(A->ShortCut());
    if (!CheckDefaults || FVisible == ivAlways) SetVisible(BooleanToItemVisible(A->Visible()));
    // The item takes the action's handler as its own OnClick. DoClick recognises the two as equal
    // and then executes the action instead of calling the handler directly.
    if (!CheckDefaults || !OnClick) OnClick = A->OnExecute;
}

// The reverse of ActionChange: writes the item's state into an action. Other destinations are left
// to the base class.
void TBarItem::AssignTo(TPersistent* Dest) {
    auto* A = dynamic_cast<TCustomAction*>(Dest);
    if (!A) {
        inherited::AssignTo(Dest);
        return;
    }
    A->SetCaption(FCaption);
    if (auto* B = dynamic_cast<TBarButton*>(this)) A->SetChecked(B->Down());
    A->SetEnabled(GetEnabled());
    A->SetHelpContext(FHelpContext);
    A->SetHint(FHint);
    A->SetImageIndex(FImageIndex);
    A->SetShortCut(FShortCut);
    // ivInCustomizing has no counterpart in a yes/no property, so the action's visibility stays as
    // it was.
    if (FVisible != ivInCustomizing) A->SetVisible(FVisible == ivAlways);
    A->OnExecute = OnClick;
}

void TBarItem::SetAlign(TBarItemAlign Value) {
    if (Value == FAlign) return;
    FAlign = Value;
    AlignChanged();
}

void TBarItem::AlignChanged() {
    ForEachControl([](TBarItemControl* C) { C->RecalcBar(); });
}

void TBarItem::SetCaption(const String& Value) {
    if (Value == FCaption) return;
    const bool IsSubItem = dynamic_cast<TCustomBarSubItem*>(this) != nullptr;
    // Must be worked out before FCaption changes, because it compares the hint with the old
    // caption. A hint follows the caption while it is empty or its short part still equals the
    // caption; sub-items do not take part.
    const bool Follows = !IsSubItem && (FHint.isEmpty() || GetShortHint(FHint) == HintOfCaption(FCaption));
    FCaption = Value;
    // During loading the hint is left alone, since the stream brings its own value and the order
    // of the two is not to matter.
    if (ManagerLoading()) return;
    if (Follows) {
        const String Short = HintOfCaption(Value);
        // Just the part before "|" is replaced. With the caption "&Open..." and the hint
        // "Open|Opens a file", the new caption "&Load..." gives "Load|Opens a file".
        const int Bar = FHint.indexOf(QLatin1Char('|'));
        FHint = Bar >= 0 ? Short + QLatin1Char('|') + FHint.mid(Bar + 1) : Short;
    }
    CaptionChanged();
}

void TBarItem::SetCategory(Integer Value) {
    // While loading, the index is taken unchecked, because the category list it refers to may not
    // be filled yet. Later an index outside the list is ignored and the old category stays.
    if (ManagerLoading()) {
        FCategory = Value;
        return;
    }
    if (!FBarManager || Value < 0 || Value >= FBarManager->Categories()->Count()) return;
    FCategory = Value;
    if (FBarManager->IsCustomizing() && FBarManager->Designing() && !IsLoading() && !IsDestroying())
        if (IBarCustomizeNotifier* N = BarCustomizeNotifier()) N->SelectItemCategory(this);
    FBarManager->DesignerModified();
}

void TBarItem::SetDescription(const String& Value) {
    if (Value == FDescription) return;
    FDescription = Value;
    if (FBarManager) FBarManager->ItemChanged(this);
}

// During customization at run time an item with a category reports itself enabled whatever
// FEnabled says. The field is untouched, so its value counts again when customization ends;
// SetEnabled compares with the field and not with this result.
bool TBarItem::GetEnabled() const {
    if (FBarManager && FBarManager->Customizing() && !FBarManager->Designing() && FCategory >= 0) return true;
    return FEnabled;
}

void TBarItem::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    if (!ManagerLoading()) EnabledChanged();
}

void TBarItem::SetGlyph(TBitmap* Value) {
    FGlyph->Assign(Value);
    // With the copy made, the bitmap lets go of its GDI handle and its cached image, so a large
    // set of items does not hold these resources while nothing is painted.
    FGlyph->Dormant();
    FGlyph->FreeImage();
}

void TBarItem::SetImageIndex(Integer Value) {
    if (Value == FImageIndex) return;
    FImageIndex = Value;
    GlyphChanged();
}

void TBarItem::SetShortCut(TShortCut Value) {
    if (Value == FShortCut) return;
    FShortCut = Value;
    if (!ManagerLoading()) ShortCutChanged();
}

void TBarItem::SetVisible(TBarItemVisible Value) {
    // During loading the value is parked in FLoadedVisible and FVisible keeps its state. The
    // published getter reads the same field in that phase, so streaming gets back what it wrote.
    if (ManagerLoading()) {
        FLoadedVisible = Value;
        return;
    }
    if (Value == FVisible) return;
    FVisible = Value;
    VisibleChanged();
}

// Calls Fn for the control of each link that has one. It walks a copy of FLinks because a
// control's reaction may add or remove links; the copy holds plain pointers, so Fn must not delete
// a link that is still to come.
template <typename F> void TBarItem::ForEachControl(F&& Fn) const {
    for (TBarItemLink* L : std::vector<TBarItemLink*>(FLinks))
        if (TBarItemControl* C = L->Control()) Fn(C);
}

// Links whose user has given them a caption of their own (udCaption) are skipped, since the item's
// caption does not show there. The manager hears of the change in either case.
void TBarItem::CaptionChanged() {
    for (TBarItemLink* L : std::vector<TBarItemLink*>(FLinks))
        if (L->Control() && !L->UserDefine().Contains(udCaption)) L->Control()->CaptionChanged();
    if (FBarManager) FBarManager->ItemChanged(this);
}

void TBarItem::EnabledChanged() {
    ForEachControl([](TBarItemControl* C) { C->EnabledChanged(); });
}

// Runs for a new image index as well as for a new bitmap. Links with their own glyph (udGlyph) are
// skipped.
void TBarItem::GlyphChanged() {
    for (TBarItemLink* L : std::vector<TBarItemLink*>(FLinks))
        if (L->Control() && !L->UserDefine().Contains(udGlyph)) L->Control()->GlyphChanged();
    if (FBarManager) FBarManager->ItemChanged(this);
}

void TBarItem::ShortCutChanged() {
    ForEachControl([](TBarItemControl* C) { C->ShortCutChanged(); });
    if (FBarManager) FBarManager->ItemChanged(this);
}

namespace {
// The selected control of a window in menu mode shows the value in its in-place window.
bool IsEditedInMenu(TBarItemControl* C) {
    // Each step may be missing: a control without a link, a link outside a collection, or a
    // collection no window shows. All of these count as not edited.
    TBarItemLinks* Links = C->ItemLink() ? C->ItemLink()->Links() : nullptr;
    IBarWindow* W = Links ? Links->BarControl() : nullptr;
    return W && W->IsActive() && W->SelectedControl() == C;
}
}  // namespace

void TBarItem::RepaintControls() {
    ForEachControl([](TBarItemControl* C) {
        if (!IsEditedInMenu(C)) C->Repaint();
    });
}

void TBarItem::SizeChanged() {
    ForEachControl([](TBarItemControl* C) {
        if (!IsEditedInMenu(C)) C->RecalcBar();
    });
}

void TBarItem::VisibleChanged() {
    // At design time a change of Visible neither creates nor destroys controls, so there is
    // nothing to do here.
    if (FBarManager && FBarManager->Designing()) return;
    {
        // The lock covers the whole loop and is released at the end of the block, before the
        // manager is told of the change.
        TBarUpdateLock Guard(FBarManager);
        for (TBarItemLink* L : std::vector<TBarItemLink*>(FLinks)) {
            // The collection's lists come first, so that they already match the new visibility
            // when controls are created or asked for a new layout below.
            if (TBarItemLinks* C = L->Links()) C->RebuildLists();
            if (IsVisibleNow()) {
                L->MarkUsed(false);
                if (!L->Control()) L->CreateControl();
                if (L->Control()) L->Control()->RecalcBar();
            } else {
                // A hidden item's link moves to the end of the recent order. The control must ask
                // for the new layout before it is destroyed, as afterwards no control is left to
                // pass the request to the bar.
                L->MoveToRecentEnd();
                if (L->Control()) {
                    L->Control()->RecalcBar();
                    L->DestroyControl();
                }
            }
        }
    }
    if (FBarManager) FBarManager->ItemChanged(this);
}

// The plain rule for items: the accelerator works on any link while the item is enabled. Buttons
// and edits narrow it for toolbars, where the caption may not be shown.
bool TBarItem::HasAccelerator(TBarItemLink*) const { return GetEnabled(); }

TBarItemLink* TBarItem::GetLink(int Index) const {
    return Index >= 0 && Index < GetLinkCount() ? FLinks[size_t(Index)] : nullptr;
}

// A link that goes away during its own click must also be dropped from FClickItemLink, or a
// handler could read a deleted link.
void TBarItem::RemoveLink(TBarItemLink* Link) {
    FLinks.erase(std::remove(FLinks.begin(), FLinks.end(), Link), FLinks.end());
    if (FClickItemLink == Link) FClickItemLink = nullptr;
}

// The first link whose control is active stands for the item in use; the edit, combo and drop-down
// code below takes its position and text from it. Null means that none is in use.
TBarItemLink* TBarItem::GetActiveLink() const {
    for (TBarItemLink* L : FLinks)
        if (L->Control() && L->Control()->Active()) return L;
    return nullptr;
}

// ivInCustomizing shows the item just while the manager is customizing; without a manager such an
// item stays hidden.
bool TBarItem::IsVisibleNow() const {
    return FVisible == ivAlways || (FVisible == ivInCustomizing && FBarManager && FBarManager->IsCustomizing());
}

// A search through the manager's items, so the cost grows with their number. The result is -1
// without a manager.
int TBarItem::Index() const {
    if (!FBarManager) return -1;
    for (int I = 0; I < FBarManager->ItemCount(); ++I)
        if (FBarManager->GetItem(I) == this) return I;
    return -1;
}

// An index past the end of the manager's list counts as no image, the same as -1.
bool TBarItem::HasImage() const {
    TCustomImageList* L = FBarManager ? FBarManager->Images() : nullptr;
    return L && FImageIndex >= 0 && FImageIndex < L->Count();
}

bool TBarItem::IsFlatStyle() const { return FBarManager && FBarManager->IsFlat(); }

bool TBarItem::HasControls() const {
    return std::any_of(FLinks.begin(), FLinks.end(), [](TBarItemLink* L) { return L->Control() != nullptr; });
}

void TBarItem::ClickThrough(TBarItemLink* Link) {
    // The command may free this item (its form closed): nothing of it is touched afterwards.
    TBarFreeWatch Self(this);
    // Saving the link makes nested clicks work: if the command clicks this item again through
    // another link, the outer call finds its own link again afterwards.
    TBarItemLink* Saved = FClickItemLink;
    FClickItemLink = Link;
    try {
        Click();
    } catch (...) {
        if (!Self.Gone()) FClickItemLink = Saved;
        throw;
    }
    if (!Self.Gone()) FClickItemLink = Saved;
}

// The manager hears of the click before the item's own handler runs. An error derived from
// Exception goes to the application's handler and ends here; anything else passes on to
// ClickThrough, which restores its link and throws it again.
void TBarItem::Click() {
    if (!GetEnabled()) return;
    try {
        if (FBarManager) FBarManager->DoClickItem(this);
        DoClick();
    } catch (const Exception&) {
        if (Application) Application->HandleException(this);
    }
}

void TBarItem::DoClick() {
    TBasicAction* A = GetAction();
    // A handler that differs from the action's own takes precedence, and the action is then not
    // executed. If both are the same, the action runs instead, so the handler is called through it
    // and not twice. At design time no action is executed.
    if (OnClick && (!A || !SameHandler(OnClick, A->OnExecute))) {
        OnClick(this);
    } else if (A && !(FBarManager && FBarManager->Designing())) {
        FActionLink->Execute(this);
    }
}

void TBarItem::DirectClick() {
    if (CanClick()) Click();
}

TComponent* TBarItem::GetParentComponent() const { return HasParent() ? FBarManager : nullptr; }

// Ignored while loading, when ReadState attaches the item to the manager that the reader names as
// its parent.
void TBarItem::SetParentComponent(TComponent* Value) {
    if (IsLoading()) return;
    if (auto* M = dynamic_cast<TBarManager*>(Value)) AttachToManager(M);
}

void TBarItem::ReadState(TReader* Reader) {
    inherited::ReadState(Reader);
    if (auto* M = dynamic_cast<TBarManager*>(Reader->Parent())) AttachToManager(M);
}

// The new name must be in place before the manager and the customization dialog are told, because
// they are passed just the item.
void TBarItem::SetName(const String& NewName) {
    inherited::SetName(NewName);
    if (FBarManager) FBarManager->ItemChanged(this);
    if (FBarManager && FBarManager->Customizing())
        if (IBarCustomizeNotifier* N = BarCustomizeNotifier()) N->ItemNameChanged(this);
}

void TBarItem::Loaded() {
    inherited::Loaded();
    // By now the streamed values are in place, so the action fills in the defaults and does not
    // overwrite them. OnLoaded comes after this and sees the final values.
    if (TBasicAction* A = GetAction()) ActionChange(A, true);
    if (OnLoaded) OnLoaded(this);
}

// The action is being freed elsewhere; SetAction(nullptr) drops the link to it before the pointer
// goes stale.
void TBarItem::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent && AComponent == GetAction()) SetAction(nullptr);
}

// The tests in this group keep a property out of the stream while it still follows the action,
// from which it is taken again on loading. Without an action the value is stored, subject to the
// property's default.
bool TBarItem::IsCaptionStored() const { return !FActionLink || !FActionLink->IsCaptionLinked(); }
bool TBarItem::IsEnabledStored() const { return !FActionLink || !FActionLink->IsEnabledLinked(); }
bool TBarItem::IsHelpContextStored() const { return !FActionLink || !FActionLink->IsHelpContextLinked(); }
bool TBarItem::IsHintStored() const { return !FActionLink || !FActionLink->IsHintLinked(); }
bool TBarItem::IsImageIndexStored() const { return !FActionLink || !FActionLink->IsImageIndexLinked(); }
bool TBarItem::IsShortCutStored() const { return !FActionLink || !FActionLink->IsShortCutLinked(); }
bool TBarItem::IsVisibleStored() const { return !FActionLink || !FActionLink->IsVisibleLinked(); }
bool TBarItem::IsOnClickStored() const { return !FActionLink || !FActionLink->IsOnExecuteLinked(); }

// ===== TBarItemActionLink =====

TBarItemActionLink::TBarItemActionLink(TBarItem* Client) : TActionLink(Client), FBarItem(Client) {}

// A property counts as linked while the item's value still equals the action's. If item and action
// both say "Open" and the item is then set to "Load", the link is broken: a later change of the
// action's caption leaves "Load" alone. The tests below work the same way.
bool TBarItemActionLink::IsCaptionLinked() const {
    return TActionLink::IsCaptionLinked() && FBarItem->Caption() == CustomAction()->Caption();
}
// Being checked exists on buttons alone. SetChecked relies on this test for its unchecked cast to
// TBarButton.
bool TBarItemActionLink::IsCheckedLinked() const {
    auto* B = dynamic_cast<TBarButton*>(FBarItem);
    return TActionLink::IsCheckedLinked() && B && B->Down() == CustomAction()->Checked();
}
bool TBarItemActionLink::IsEnabledLinked() const {
    return TActionLink::IsEnabledLinked() && FBarItem->GetEnabled() == CustomAction()->Enabled();
}
bool TBarItemActionLink::IsHelpContextLinked() const {
    return TActionLink::IsHelpContextLinked() && FBarItem->HelpContext() == CustomAction()->HelpContext();
}
bool TBarItemActionLink::IsHintLinked() const {
    return TActionLink::IsHintLinked() && FBarItem->Hint() == CustomAction()->Hint();
}
bool TBarItemActionLink::IsImageIndexLinked() const {
    return TActionLink::IsImageIndexLinked() && FBarItem->ImageIndex() == CustomAction()->ImageIndex();
}
bool TBarItemActionLink::IsShortCutLinked() const {
    return TActionLink::IsShortCutLinked() && FBarItem->ShortCut() == CustomAction()->ShortCut();
}
bool TBarItemActionLink::IsVisibleLinked() const {
    return TActionLink::IsVisibleLinked() && FBarItem->Visible() == BooleanToItemVisible(CustomAction()->Visible());
}
bool TBarItemActionLink::IsOnExecuteLinked() const {
    return TActionLink::IsOnExecuteLinked() && FAction && SameHandler(FBarItem->OnClick, FAction->OnExecute);
}

// These setters pass on a change of the action. The link test compares with the value the action
// holds at that moment, so the action has to call them before it stores the new value; afterwards
// the two would differ and the item would not follow.
void TBarItemActionLink::SetCaption(const String& Value) {
    if (IsCaptionLinked()) FBarItem->SetCaption(Value);
}
void TBarItemActionLink::SetChecked(bool Value) {
    if (IsCheckedLinked()) static_cast<TBarButton*>(FBarItem)->SetDown(Value);
}
void TBarItemActionLink::SetEnabled(bool Value) {
    if (IsEnabledLinked()) FBarItem->SetEnabled(Value);
}
void TBarItemActionLink::SetHelpContext(Integer Value) {
    if (IsHelpContextLinked()) FBarItem->SetHelpContext(Value);
}
void TBarItemActionLink::SetHint(const String& Value) {
    if (IsHintLinked()) FBarItem->SetHint(Value);
}
void TBarItemActionLink::SetImageIndex(Integer Value) {
    if (IsImageIndexLinked()) FBarItem->SetImageIndex(Value);
}
void TBarItemActionLink::SetShortCut(TShortCut Value) {
    if (IsShortCutLinked()) FBarItem->SetShortCut(Value);
}
void TBarItemActionLink::SetVisible(bool Value) {
    if (IsVisibleLinked()) FBarItem->SetVisible(BooleanToItemVisible(Value));
}
void TBarItemActionLink::SetOnExecute(const TNotifyEvent& Value) {
    if (IsOnExecuteLinked()) FBarItem->OnClick = Value;
}

// ===== TBarButton =====

BEGIN_CLASS(TBarButton, TBarItem)
    PROPERTY("AllowAllUp", &TBarButton::AllowAllUp, &TBarButton::SetAllowAllUp) DEFAULT(false)
    PROPERTY("ButtonStyle", &TBarButton::ButtonStyle, &TBarButton::SetButtonStyle) DEFAULT(bsDefault)
    PROPERTY("CloseSubMenuOnClick", &TBarButton::CloseSubMenuOnClick, &TBarButton::SetCloseSubMenuOnClick) DEFAULT(true)
    PROPERTY("DropDownEnabled", &TBarButton::DropDownEnabled, &TBarButton::SetDropDownEnabled) DEFAULT(true)
    PROPERTY("GroupIndex", &TBarButton::GroupIndex, &TBarButton::SetGroupIndex) DEFAULT(0)
    PROPERTY("Down", &TBarButton::Down, &TBarButton::SetDown) DEFAULT(false) STORED(&TBarButton::IsDownStored)
    PROPERTY("DropDownMenu", &TBarButton::DropDownMenu, &TBarButton::SetDropDownMenu)
    PROPERTY("Glyph", &TBarItem::Glyph, &TBarItem::SetGlyph)
    PROPERTY("ImageIndex", &TBarItem::ImageIndex, &TBarItem::SetImageIndex) DEFAULT(-1)
        STORED(&TBarItem::IsImageIndexStored)
    PROPERTY("Lowered", &TBarButton::Lowered, &TBarButton::SetLowered) DEFAULT(false)
    PROPERTY("PaintStyle", &TBarButton::PaintStyle, &TBarButton::SetPaintStyle) DEFAULT(psStandard)
    PROPERTY("ShortCut", [](TBarItem* I) { return Integer(I->ShortCut()); },
             [](TBarItem* I, Integer V) { I->SetShortCut(TShortCut(V)); }) DEFAULT(0) TYPE_NAME("TShortCut")
        STORED(&TBarItem::IsShortCutStored)
    PROPERTY("UnclickAfterDoing", &TBarItem::UnclickAfterDoing, &TBarItem::SetUnclickAfterDoing) DEFAULT(true)
    EVENT("OnClick", &TBarItem::OnClick) STORED(&TBarItem::IsOnClickStored)
END_CLASS

TBarButton::TBarButton(TComponent* Owner) : TBarItem(Owner) { FUnclickAfterDoing = true; }

// The menu is not owned and may outlive the button, so it must forget the button here.
TBarButton::~TBarButton() {
    if (FDropDownMenu) FDropDownMenu->RemoveFreeNotification(this);
}

bool TBarButton::IsDownStored() const { return !FActionLink || !FActionLink->IsCheckedLinked(); }

// Presses or releases the button within the rules of its group: one button of a group is down, and
// none only where AllowAllUp permits it. Buttons belong to a group when they share a manager, a
// nonzero GroupIndex and the bsChecked style.
void TBarButton::SetDown(bool Value) {
    if (Value == FDown) return;
    // Just checked buttons can be pressed, but releasing is open to each style; SetButtonStyle
    // depends on that. When Down is restored, the style and the group must therefore be set first.
    if (Value && FButtonStyle != bsChecked) return;
    TBarButton* Partner = nullptr;
    const bool Loading = ManagerLoading();
    // Looks for the pressed buttons of the group. While loading, or without a group or manager,
    // the value is taken without this search.
    if (!Loading && FButtonStyle == bsChecked && FGroupIndex != 0 && FBarManager) {
        bool OtherDown = false;
        for (int I = 0; I < FBarManager->ItemCount(); ++I) {
            auto* B = dynamic_cast<TBarButton*>(FBarManager->GetItem(I));
            if (!B || B == this || B->FButtonStyle != bsChecked || B->FGroupIndex != FGroupIndex || !B->FDown)
                continue;
            if (!Partner) Partner = B;
            OtherDown = true;
        }
        if (!Value) {
            // The last pressed button of the group refuses to be released unless AllowAllUp is
            // set.
            if (!FAllowAllUp && !OtherDown) return;
            Partner = nullptr;
        }
    }
    FDown = Value;
    if (Loading) return;
    DownChanged();
    // The old button is released after FDown is set here, and the order matters. If A is down and
    // B is pressed, A.SetDown(false) searches the group, finds B down and may let go; in the other
    // order A would be the last one down and would refuse.
    if (Partner) Partner->SetDown(false);
}

void TBarButton::SetGroupIndex(Integer Value) {
    if (Value == FGroupIndex) return;
    // A button that is not checked stays in group 0, so ButtonStyle has to be set before
    // GroupIndex. The release that follows is judged by the new group: a pressed button moved to a
    // group with no pressed button stays down unless AllowAllUp is set.
    FGroupIndex = FButtonStyle == bsChecked ? Value : 0;
    SetDown(false);
}

void TBarButton::SetAllowAllUp(bool Value) {
    if (Value == FAllowAllUp) return;
    FAllowAllUp = Value;
    // The setting belongs to the group as a whole, so it is copied to its other members. Their
    // fields are written directly, which keeps the setters from calling each other. Index 0 means
    // no group.
    if (FGroupIndex == 0 || !FBarManager) return;
    for (int I = 0; I < FBarManager->ItemCount(); ++I)
        if (auto* B = dynamic_cast<TBarButton*>(FBarManager->GetItem(I)); B && B->FGroupIndex == FGroupIndex)
            B->FAllowAllUp = Value;
}

void TBarButton::SetButtonStyle(TBarButtonStyle Value) {
    if (Value == FButtonStyle) return;
    // The style is stored before the release, so a button that has just stopped being checked
    // skips the group rules and comes up even if it was the last one down.
    FButtonStyle = Value;
    SetDown(false);
    if (!ManagerLoading()) ButtonStyleChanged();
    if (FBarManager) FBarManager->ItemChanged(this);
}

void TBarButton::SetDropDownEnabled(bool Value) {
    if (Value == FDropDownEnabled) return;
    FDropDownEnabled = Value;
    if (!ManagerLoading()) DropDownEnabledChanged();
}

void TBarButton::SetLowered(bool Value) {
    if (Value == FLowered) return;
    FLowered = Value;
    if (!ManagerLoading()) SizeChanged();
}

void TBarButton::SetPaintStyle(TBarPaintStyle Value) {
    if (Value == FPaintStyle) return;
    FPaintStyle = Value;
    if (!ManagerLoading()) PaintStyleChanged();
}

// The menu is referenced and not owned. FreeNotification pairs with Notification below, which
// clears the pointer when the menu is freed first.
void TBarButton::SetDropDownMenu(TBarPopupMenu* Value) {
    if (Value == FDropDownMenu) return;
    if (FDropDownMenu) FDropDownMenu->RemoveFreeNotification(this);
    FDropDownMenu = Value;
    if (Value) Value->FreeNotification(this);
}

void TBarButton::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDropDownMenu) FDropDownMenu = nullptr;
}

void TBarButton::ButtonStyleChanged() {
    ForEachControl([](TBarItemControl* C) { C->ButtonStyleChanged(); });
}
void TBarButton::DownChanged() {
    ForEachControl([](TBarItemControl* C) { C->DownChanged(); });
}
void TBarButton::DropDownEnabledChanged() {
    ForEachControl([](TBarItemControl* C) { C->DropDownEnabledChanged(); });
}
void TBarButton::PaintStyleChanged() {
    for (TBarItemLink* L : std::vector<TBarItemLink*>(FLinks))
        if (L->Control() && !L->UserDefine().Contains(udPaintStyle)) L->Control()->PaintStyleChanged();
}

// On a toolbar a button's accelerator counts only where the link's paint style shows the caption
// with its underlined letter. In a menu, or without a link, being enabled is enough.
bool TBarButton::HasAccelerator(TBarItemLink* Link) const {
    if (!GetEnabled()) return false;
    if (!Link || !Link->Links() || !dynamic_cast<TBar*>(Link->Links()->OwnerObject())) return true;
    const TBarPaintStyle P = Link->PaintStyle();
    return P == psCaption || P == psCaptionGlyph;
}

void TBarButton::DirectClick() {
    // The state is switched before the click, so the handler already reads the new Down. A group
    // may refuse the switch, and the click still follows.
    if (GetEnabled() && FButtonStyle == bsChecked) SetDown(!FDown);
    inherited::DirectClick();
}

// Opens the attached menu at X, Y. The size of the active link goes along so that the menu can
// take account of the button: in menus and on bars docked left or right it opens beside and gets
// the width, otherwise below and gets the height. A 60 x 22 button on a horizontal toolbar passes
// DropH 22 and DropW 0.
void TBarButton::DropDown(int X, int Y, bool ByMouse) {
    if (!FDropDownMenu) return;
    TBarItemLink* Link = GetActiveLink();
    int DropW = 0, DropH = 0;
    if (Link) {
        IBarWindow* W = Link->Links() ? Link->Links()->BarControl() : nullptr;
        const bool Beside = W && (!W->IsToolbar() || W->DockingStyle() == dsLeft || W->DockingStyle() == dsRight);
        if (Beside) DropW = Link->ItemRect.Width();
        else DropH = Link->ItemRect.Height();
    }
    // The local pointer makes sure the flag is cleared on the menu it was set on, even if a
    // handler run by the popup assigns another menu to the button.
    TBarPopupMenu* Menu = FDropDownMenu;
    Menu->SetAsDropDown(true);
    try {
        Menu->PopupEx(X, Y, ByMouse, DropH, DropW);
    } catch (...) {
        // The drop-down mark holds for this one call and must also go when the popup fails, or a
        // later ordinary popup of the menu would be treated as a drop-down.
        Menu->SetAsDropDown(false);
        throw;
    }
    Menu->SetAsDropDown(false);
    if (Link) Menu->SetOpenerControl(Link->Control());
    IBarWindow* MW = Menu->ItemLinks()->BarControl();
    // Opened from the keyboard, the menu starts with its first selectable entry selected. With the
    // mouse nothing is selected yet. The window may be missing if the menu did not open.
    if (!ByMouse && MW)
        if (auto* SW = dynamic_cast<IBarSubMenuWindow*>(MW))
            if (TBarItemLink* First = Menu->ItemLinks()->FirstSelectableLink()) SW->SelectLink(First);
}

// ===== TBarWindowItem =====

BEGIN_CLASS(TBarWindowItem, TBarItem)
    PROPERTY("Text", &TBarWindowItem::Text, &TBarWindowItem::SetText)
    EVENT("OnChange", &TBarWindowItem::OnChange)
    EVENT("OnCurChange", &TBarWindowItem::OnCurChange)
    EVENT("OnEnter", &TBarWindowItem::OnEnter)
    EVENT("OnExit", &TBarWindowItem::OnExit)
    EVENT("OnKeyDown", &TBarWindowItem::OnKeyDown)
    EVENT("OnKeyPress", &TBarWindowItem::OnKeyPress)
    EVENT("OnKeyUp", &TBarWindowItem::OnKeyUp)
END_CLASS

void TBarWindowItem::SetText(const String& Value) {
    if (Value == FText) return;
    FText = Value;
    // The controls show the new text before OnChange runs, and are repainted after it to pick up
    // what the handler changed.
    RepaintControls();
    Change();
    RepaintControls();
}

// Stricter than GetActiveLink: the control must also have its in-place window open.
TBarItemLink* TBarWindowItem::GetEditingLink() const {
    TBarItemLink* L = GetActiveLink();
    return L && L->Control() && L->Control()->IsWindowControl() && L->Control()->EditorShown() ? L : nullptr;
}

// While a window control is active this is the text in its editor, which may not be committed yet;
// otherwise it is the item's stored text.
String TBarWindowItem::GetCurrentText() const {
    TBarItemLink* L = GetActiveLink();
    if (L && L->Control() && L->Control()->IsWindowControl()) return L->Control()->EditorText();
    return FText;
}

// The counterpart of GetCurrentText: during an edit just the editor's text changes and FText waits
// for the commit. Without an active link the text is stored at once, with OnChange.
void TBarWindowItem::SetCurrentText(const String& Value) {
    TBarItemLink* L = GetActiveLink();
    if (!L) SetText(Value);
    else if (L->Control() && L->Control()->IsWindowControl()) L->Control()->SetEditorText(Value);
}

void TBarWindowItem::Change() {
    if (ManagerLoading()) return;
    if (OnChange) OnChange(this);
}
void TBarWindowItem::CurChange() {
    if (OnCurChange) OnCurChange(this);
}
void TBarWindowItem::Enter() {
    if (OnEnter) OnEnter(this);
}
void TBarWindowItem::Exit() {
    if (OnExit) OnExit(this);
}
// The key is passed by reference in these three methods, so a handler can change it for the
// caller.
void TBarWindowItem::KeyDown(Word& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}
void TBarWindowItem::KeyPress(QChar& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}
void TBarWindowItem::KeyUp(Word& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

// ===== TBarEdit =====

BEGIN_CLASS(TBarEdit, TBarWindowItem)
    PROPERTY("Glyph", &TBarItem::Glyph, &TBarItem::SetGlyph)
    PROPERTY("ImageIndex", &TBarItem::ImageIndex, &TBarItem::SetImageIndex) DEFAULT(-1)
        STORED(&TBarItem::IsImageIndexStored)
    PROPERTY("MaxLength", &TBarEdit::MaxLength, &TBarEdit::SetMaxLength) DEFAULT(0)
    PROPERTY("ReadOnly", &TBarEdit::ReadOnly, &TBarEdit::SetReadOnly) DEFAULT(false)
    PROPERTY("ShowCaption", &TBarEdit::ShowCaption, &TBarEdit::SetShowCaption) DEFAULT(false)
    PROPERTY("Width", &TBarEdit::Width, &TBarEdit::SetWidth) NODEFAULT
    EVENT("OnClick", &TBarItem::OnClick) STORED(&TBarItem::IsOnClickStored)
END_CLASS

TBarEdit::TBarEdit(TComponent* Owner) : TBarWindowItem(Owner) {}

void TBarEdit::SetShowCaption(bool Value) {
    if (Value == FShowCaption) return;
    FShowCaption = Value;
    if (!ManagerLoading()) SizeChanged();
}

void TBarEdit::SetWidth(Integer Value) {
    // Clamped before the comparison, so an out-of-range value that ends at the current width
    // causes no new layout.
    ClampItemWidth(Value);
    if (Value == FWidth) return;
    FWidth = Value;
    if (!ManagerLoading()) WidthChanged();
}

void TBarEdit::WidthChanged() {
    // Links with a width set by the user (udWidth) keep it and need no new layout.
    for (TBarItemLink* L : std::vector<TBarItemLink*>(FLinks))
        if (L->Control() && !L->UserDefine().Contains(udWidth) && dynamic_cast<TBarEditControl*>(L->Control()))
            L->Control()->WidthChanged();
}

// Paints the value into R. The background is filled over the full rectangle and the text is inset
// by 2 pixels at the sides, so a rectangle from 0 to 100 gives a text area from 2 to 98; the flat
// style also lowers it by 2.
void TBarEdit::DrawValue(TCanvas* Canvas, const TRect& R, TBarItemLink* Link) {
    if (!Canvas) return;
    Canvas->FillRect(R);
    TRect T = R;
    T.Left += 2;
    T.Right -= 2;
    if (IsFlatStyle()) T.Top += 2;
    // The link being edited shows the text of its editor, while other links of the item go on
    // showing the stored value.
    const String S = Link && Link == GetEditingLink() ? GetCurrentText() : FText;
    // The background is already filled, so the text is drawn with a clear brush and paints no box
    // of its own.
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->TextRect(T, T.Left, T.Top, S);
}

bool TBarEdit::HasAccelerator(TBarItemLink* Link) const {
    if (!GetEnabled()) return false;
    return FShowCaption || !Link || !Link->Links() || !dynamic_cast<TBar*>(Link->Links()->OwnerObject());
}

bool TBarEdit::IsDroppedDown() const {
    TBarItemLink* L = GetActiveLink();
    return L && L->Control() && dynamic_cast<TCustomBarComboControl*>(L->Control()) && L->Control()->DroppedDown();
}

// ===== TCustomBarCombo =====

BEGIN_CLASS(TCustomBarCombo, TBarEdit)
    PROPERTY("ShowEditor", &TCustomBarCombo::ShowEditor, &TCustomBarCombo::SetShowEditor) DEFAULT(true)
    EVENT("OnCheckKeyForDropDownWindow", &TCustomBarCombo::OnCheckKeyForDropDownWindow)
    EVENT("OnCloseUp", &TCustomBarCombo::OnCloseUp)
    EVENT("OnDropDown", &TCustomBarCombo::OnDropDown)
    EVENT("OnGetDropDownWindow", &TCustomBarCombo::OnGetDropDownWindow)
END_CLASS

bool TCustomBarCombo::CheckKeyForDropDownWindow(Word Key, TShiftState Shift) {
    // Tab, Enter and Escape stay with the editor by default and other keys go to the drop-down
    // window. The handler receives this verdict and can reverse it for a single key.
    bool Accept = Key != VK_TAB && Key != VK_RETURN && Key != VK_ESCAPE;
    if (OnCheckKeyForDropDownWindow) OnCheckKeyForDropDownWindow(this, Key, Shift, Accept);
    return Accept;
}

// The window is supplied by the handler or by an override. Null means that there is nothing to
// drop down, and the callers then skip showing and placing it.
HWND TCustomBarCombo::GetDropDownWindow() {
    HWND W = nullptr;
    if (OnGetDropDownWindow) OnGetDropDownWindow(this, W);
    return W;
}

void TCustomBarCombo::DropDown(int X, int Y) {
    // The event comes first so that a handler can fill or create the list before the window is
    // asked for.
    if (OnDropDown) OnDropDown(this);
    HWND W = GetDropDownWindow();
    if (!W) return;
    // Prepared before it is placed, because the placement reads the window's actual size.
    InitDropDownWindow();
    AdjustDropDownPosition(X, Y);
    // Neither this call nor ShowWindow activates the window, so the keyboard focus stays in the
    // in-place editor.
    SetWindowPos(W, nullptr, X, Y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
    ShowWindow(W, SW_SHOWNOACTIVATE);
    DropDownShown();
}

void TCustomBarCombo::CloseUp() {
    if (HWND W = GetDropDownWindow()) ShowWindow(W, SW_HIDE);
    if (OnCloseUp) OnCloseUp(this);
}

void TCustomBarCombo::SetDroppedDown(bool Value) {
    if (TBarItemLink* L = GetActiveLink(); L && L->Control()) L->Control()->SetDroppedDown(Value);
}

// Moves the wanted corner so that the window fits the work area around it. Beside a menu entry or
// a vertical bar it may flip to the left, below a toolbar it may flip upwards; in the other
// direction it is pushed back inside.
void TCustomBarCombo::AdjustDropDownPosition(int& X, int& Y) {
    HWND W = GetDropDownWindow();
    if (!W) return;
    TRect WR;
    GetWindowRect(W, &WR);
    const int Width = WR.Width(), Height = WR.Height();
    const TRect Area = GetWorkArea(TPoint(X, Y));
    TBarItemLink* Link = GetActiveLink();
    const int LW = Link ? Link->ItemRect.Width() : 0, LH = Link ? Link->ItemRect.Height() : 0;
    IBarWindow* Bar = Link && Link->Links() ? Link->Links()->BarControl() : nullptr;
    const bool Beside = Bar && (!Bar->IsToolbar() || Bar->DockingStyle() == dsLeft || Bar->DockingStyle() == dsRight);
    if (Beside) {
        // Flips just when the right side is too small and the left side has more room. At X 900
        // with a width of 200, a link 60 wide and an area from 0 to 1000, 100 pixels remain
        // against 840, so X becomes 640.
        if (X + Width > Area.Right && Area.Right - X < X - LW - Area.Left) X = X - Width - LW;
        if (Y + Height > Area.Bottom) Y = Area.Bottom - Height;
    } else {
        if (X + Width > Area.Right) X = Area.Right - Width;
        // The same rule upwards. At Y 1000 with a height of 200, a link 22 high and an area from 0
        // to 1040, 40 pixels remain below against 978 above, so Y becomes 778 and the window ends
        // at the link's top edge.
        if (Y + Height > Area.Bottom && Area.Bottom - Y < Y - LH - Area.Top) Y = Y - LH - Height;
    }
    X = std::max(X, 0);
    Y = std::max(Y, 0);
}

// ===== TBarCustomCombo =====

BEGIN_CLASS(TBarCustomCombo, TCustomBarCombo)
    PROPERTY("DropDownCount", &TBarCustomCombo::DropDownCount, &TBarCustomCombo::SetDropDownCount) DEFAULT(8)
    PROPERTY("DropDownWidth", &TBarCustomCombo::DropDownWidth, &TBarCustomCombo::SetDropDownWidth) DEFAULT(0)
    EVENT("OnDrawItem", &TBarCustomCombo::OnDrawItem)
    EVENT("OnMeasureItem", &TBarCustomCombo::OnMeasureItem)
END_CLASS

TBarCustomCombo::TBarCustomCombo(TComponent* Owner) : TCustomBarCombo(Owner), FItems(std::make_unique<TStringList>()) {
    FItems->OnChange.Bind(this, &TBarCustomCombo::ItemsChanged);
}

// The list is destroyed after this body, so its event is cut first to keep it from reaching an
// item that is being destroyed.
TBarCustomCombo::~TBarCustomCombo() { FItems->OnChange = {}; }

void TBarCustomCombo::SetItemIndex(Integer Value) {
    if (Value == FItemIndex) return;
    // An index outside the list selects nothing: with 5 entries, 9 becomes -1 and the text is
    // emptied.
    FItemIndex = Value < 0 || Value > FItems->Count() - 1 ? -1 : Value;
    const String S = FItemIndex < 0 ? String() : FItems->Strings(FItemIndex);
    // A different text goes through SetText, which repaints and raises OnChange. With equal texts,
    // as for duplicate entries, SetText would return early, so the change of index is reported
    // here.
    if (FText != S) {
        SetText(S);
    } else {
        RepaintControls();
        Change();
        RepaintControls();
    }
}

void TBarCustomCombo::SetText(const String& Value) {
    // The list is searched only if the current entry does not already have this text. This keeps
    // an index chosen among duplicates, where a search could return another one.
    if (FItemIndex == -1 || FItems->Strings(FItemIndex) != Value) FItemIndex = FItems->IndexOf(Value);
    TCustomBarCombo::SetText(Value);
}

void TBarCustomCombo::ItemsChanged(TObject*) {
    // An index that no longer exists is reset together with the text. One still in range stays,
    // and the controls are just repainted.
    if (FItemIndex > FItems->Count() - 1) SetItemIndex(-1);
    else RepaintControls();
}

void TBarCustomCombo::SetSorted(bool Value) {
    if (Value == FSorted) return;
    FSorted = Value;
    // Sorting moves the entries without changing the value, so the change event is switched off
    // meanwhile. The index is then found again from the text: with "b", "a" and index 0, it
    // becomes 1 after sorting.
    FItems->OnChange = {};
    FItems->SetSorted(Value);
    FItems->OnChange.Bind(this, &TBarCustomCombo::ItemsChanged);
    FItemIndex = FItems->IndexOf(FText);
}

// During an edit this is the entry picked in the control, which may differ from the committed
// FItemIndex.
Integer TBarCustomCombo::GetCurItemIndex() const {
    if (TBarItemLink* L = GetEditingLink(); L && L->Control()) return L->Control()->CurItemIndex();
    return FItemIndex;
}

TCanvas* TBarCustomCombo::GetCanvas() const { return FCanvas; }

void TBarCustomCombo::DrawItemOn(TCanvas* Canvas, Integer Index, const TRect& Rect, TOwnerDrawState State) {
    // The canvas is lent for this one call and the former value comes back on every way out.
    // DrawItem, the measuring methods and the event handlers reach it through GetCanvas and must
    // not keep it.
    TBarScopedValue<TCanvas*> Drawing(FCanvas, Canvas);
    DrawItem(Index, Rect, State);
}

Integer TBarCustomCombo::MeasureItemOn(TCanvas* Canvas, Integer Index) {
    TBarScopedValue<TCanvas*> Drawing(FCanvas, Canvas);
    return MeasureItemHeight(Index);
}

// A fixed ItemHeight wins, then the height of the canvas font measured on letters with full ascent
// and descent, then 16 when there is no canvas. The handler comes last and may change the result
// for a single entry.
void TBarCustomCombo::MeasureItem(Integer Index, Integer& Height) {
    if (FItemHeight > 0) Height = FItemHeight;
    else if (TCanvas* C = GetCanvas()) Height = C->TextHeight(QStringLiteral("Qq"));
    else Height = 16;
    if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

Integer TBarCustomCombo::MeasureItemHeight(Integer Index) {
    Integer H = 0;
    MeasureItem(Index, H);
    return H;
}

void TBarCustomCombo::MeasureItemWidth(Integer Index, Integer& Width) {
    TCanvas* C = GetCanvas();
    const String S = Index >= 0 && Index < FItems->Count() ? FItems->Strings(Index) : String();
    // The 2 pixels match the left inset at which DrawItem puts the text. Without a canvas the text
    // counts as 0 wide.
    Width = (C ? C->TextWidth(S) : 0) + 2;
}

void TBarCustomCombo::DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State) {
    TCanvas* C = GetCanvas();
    if (OnDrawItem) {
        // The handler replaces the standard painting completely, the background included; the
        // focus rectangle is still added afterwards.
        OnDrawItem(this, Index, Rect, State);
    } else if (C) {
        C->FillRect(Rect);
        // An index outside the list stands for a value that is not one of the entries, so the
        // item's own text is drawn.
        const String S = Index < 0 || Index >= FItems->Count() ? FText : FItems->Strings(Index);
        C->TextOut(Rect.Left + 2, Rect.Top + (FDrawingValue && IsFlatStyle() ? 2 : 0), S);
    }
    if (C && State.Contains(odFocused)) C->DrawFocusRect(Rect);
}

void TBarCustomCombo::DrawValue(TCanvas* Canvas, const TRect& R, TBarItemLink* Link) {
    TBarScopedValue<TCanvas*> Drawing(FCanvas, Canvas);
    // Marks that the value on the bar is painted and not an entry of the list, which shifts the
    // text down by 2 pixels in the flat style. Both pass through DrawItem, so an OnDrawItem
    // handler paints both.
    TBarScopedValue DrawingValue(FDrawingValue, true);
    const Integer I = Link && Link == GetEditingLink() ? GetCurItemIndex() : FItemIndex;
    DrawItem(I, R, TOwnerDrawState{});
}

// A width set by the program is used as it is; otherwise the list is as wide as the control or its
// widest entry. The scroll bar counts when there are more entries than DropDownCount. For a link
// of 120 and a scroll bar of 17, W starts at 99; entries up to 80 give 99 + 4 + 17 = 120, the
// link's width, and an entry of 150 gives 171.
Integer TBarCustomCombo::GetDropDownWidth() {
    const bool Scrolls = FItems->Count() > FDropDownCount;
    const int ScrollW = Scrolls ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    Integer W;
    if (FDropDownWidth > 0) {
        W = FDropDownWidth;
    } else {
        TBarItemLink* L = GetActiveLink();
        W = L ? L->ItemRect.Width() - 4 : FDropDownWidth;
        W -= ScrollW;
        for (Integer I = 0; I < FItems->Count(); ++I) {
            Integer IW = 0;
            MeasureItemWidth(I, IW);
            W = std::max(W, IW);
        }
    }
    return W + 4 + ScrollW;
}

bool TBarCustomCombo::CheckKeyForDropDownWindow(Word Key, TShiftState Shift) {
    // Only plain navigation keys go to the list, so typing and key combinations stay with the
    // editor. The base method is not called, and its event is not raised for these combos.
    return Shift.Empty() && (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN);
}

void TBarCustomCombo::CurChange() {
    // The event runs first, so the list selection is matched to the text as the handler leaves it.
    TCustomBarCombo::CurChange();
    SyncListSelection();
}

void TBarCustomCombo::SyncListSelection() {
    TBarItemLink* L = GetActiveLink();
    if (!L || !dynamic_cast<TBarComboControl*>(L->Control())) return;
    TBarItemControl* C = L->Control();
    const String T = C->EditorText();
    Integer I = C->CurItemIndex();
    // The current entry is kept when its text equals the editor's exactly, which preserves a
    // choice among duplicates. Otherwise the closest entry by prefix is selected.
    if (I < 0 || FItems->Count() == 0 || I >= FItems->Count() || FItems->Strings(I) != T) I = FindItemByPrefix(T);
    C->SetCurItemIndex(I);
}

// Finds the entry that shares the longest beginning with S, ignoring case; the first one wins a
// tie. With "Arial", "Arial Black" and "Courier", "arial b" gives 1, "ab" gives 0 because one
// letter matches, and "xyz" gives -1. A full match of S ends the search.
Integer TBarCustomCombo::FindItemByPrefix(const String& S) const {
    const String U = S.toUpper();
    Integer Best = -1;
    int BestLen = 0;
    for (Integer I = 0; I < FItems->Count(); ++I) {
        const String E = FItems->Strings(I).toUpper();
        int N = 0;
        while (N < U.size() && N < E.size() && U[N] == E[N]) ++N;
        if (N > BestLen) {
            Best = I;
            BestLen = N;
            if (N == U.size()) break;
        }
    }
    return Best;
}

// ===== TBarCombo =====

BEGIN_CLASS(TBarCombo, TBarCustomCombo)
    PROPERTY("ItemHeight", &TBarCustomCombo::ItemHeight, &TBarCustomCombo::SetItemHeight) DEFAULT(0)
    PROPERTY("Items", &TBarCustomCombo::Items, &TBarCustomCombo::SetItems)
    PROPERTY("Sorted", &TBarCustomCombo::Sorted, &TBarCustomCombo::SetSorted) DEFAULT(false)
    PROPERTY("ItemIndex", &TBarCustomCombo::ItemIndex, &TBarCustomCombo::SetItemIndex) NODEFAULT
END_CLASS

// ===== TCustomBarSubItem =====

BEGIN_CLASS(TCustomBarSubItem, TBarItem)
    PROPERTY("BarSize", &TCustomBarSubItem::BarSize, &TCustomBarSubItem::SetBarSize) DEFAULT(0)
    PROPERTY("Detachable", &TCustomBarSubItem::Detachable, &TCustomBarSubItem::SetDetachable) DEFAULT(false)
    PROPERTY("DetachingBar", &TCustomBarSubItem::DetachingBar, &TCustomBarSubItem::SetDetachingBar) DEFAULT(-1)
    PROPERTY("Glyph", &TBarItem::Glyph, &TBarItem::SetGlyph)
    PROPERTY("ImageIndex", &TBarItem::ImageIndex, &TBarItem::SetImageIndex) DEFAULT(-1)
        STORED(&TBarItem::IsImageIndexStored)
    PROPERTY("ShowCaption", &TCustomBarSubItem::ShowCaption, &TCustomBarSubItem::SetShowCaption) DEFAULT(true)
    EVENT("OnClick", &TBarItem::OnClick) STORED(&TBarItem::IsOnClickStored)
    EVENT("OnDetaching", &TCustomBarSubItem::OnDetaching)
    EVENT("OnPaintBar", &TCustomBarSubItem::OnPaintBar)
END_CLASS

TCustomBarSubItem::TCustomBarSubItem(TComponent* Owner)
    : TBarItem(Owner), FItemLinks(std::make_unique<TBarItemLinks>(FBarManager, this)) {}

TCustomBarSubItem::~TCustomBarSubItem() {
    // Takes the item off the list of the bar it detaches to, which would otherwise keep a pointer
    // to it.
    SetDetachingBar(-1);
    // The links of the sub-menu go while the item is still whole.
    if (FItemLinks) FItemLinks->Clear();
}

// The bar is held as a pointer and given out as an index, so the reference survives a change in
// the order of the bars.
Integer TCustomBarSubItem::DetachingBar() const { return FDetachingBar ? FDetachingBar->Index() : -1; }

void TCustomBarSubItem::SetDetachingBar(Integer Value) {
    TBars* Bars = FBarManager ? FBarManager->Bars() : nullptr;
    // Whatever names no existing bar, including a missing manager or an empty collection, counts
    // as -1. The old bar is told before the new one takes the item.
    if (Value < -1 || !Bars || Bars->Count() == 0 || Value >= Bars->Count()) Value = -1;
    if (Value == DetachingBar()) return;
    if (FDetachingBar) FDetachingBar->RemoveDetachingSubItem(this);
    FDetachingBar = Value >= 0 ? Bars->Items(Value) : nullptr;
    if (FDetachingBar) FDetachingBar->AddDetachingSubItem(this);
}

void TCustomBarSubItem::BarRemoved(TOperation, TBar* Bar) {
    if (Bar && Bar == FDetachingBar) {
        // The bar is going: it is only forgotten here.
        FDetachingBar = nullptr;
    }
}

void TCustomBarSubItem::SetItemLinks(TBarItemLinks* Value) { FItemLinks->Assign(Value); }

void TCustomBarSubItem::SetShowCaption(bool Value) {
    if (Value == FShowCaption) return;
    FShowCaption = Value;
    if (!ManagerLoading()) SizeChanged();
}

void TCustomBarSubItem::BarManagerChanged() {
    // The links of the sub-menu must belong to the same manager as the item that owns them.
    if (FItemLinks) FItemLinks->SetBarManager(FBarManager);
}

void TCustomBarSubItem::Loaded() { TBarItem::Loaded(); }

void TCustomBarSubItem::DoPaintBar(TCanvas* Canvas, const TRect& R) {
    if (OnPaintBar) OnPaintBar(this, Canvas, R);
}
void TCustomBarSubItem::CloseUp() {
    if (OnCloseUp) OnCloseUp(this);
}
void TCustomBarSubItem::Detaching() {
    if (OnDetaching) OnDetaching(this);
}
void TCustomBarSubItem::Popup() {
    if (OnPopup) OnPopup(this);
}

// ===== TBarSubItem =====

BEGIN_CLASS(TBarSubItem, TCustomBarSubItem)
    PROPERTY("AllowCustomizing", &TBarSubItem::AllowCustomizing, &TBarSubItem::SetAllowCustomizing) DEFAULT(true)
    PROPERTY("ItemLinks", &TCustomBarSubItem::ItemLinks, &TCustomBarSubItem::SetItemLinks)
    EVENT("OnCloseUp", &TCustomBarSubItem::OnCloseUp)
    EVENT("OnPopup", &TCustomBarSubItem::OnPopup)
END_CLASS

// ===== Container items =====

BEGIN_CLASS(TCustomBarContainerItem, TCustomBarSubItem)
    EVENT("OnGetData", &TCustomBarContainerItem::OnGetData)
END_CLASS

TCustomBarContainerItem::~TCustomBarContainerItem() {
    if (FListStale) ClearListed();
}

void TCustomBarContainerItem::AddListedLinks(TBarItemLinks*, int, TBarItemLink*, bool GetData) {
    // Entries left from an earlier listing are dropped before the program is asked for new data,
    // so that the subclasses build their links from the fresh list. With GetData false the event
    // is skipped.
    if (FListStale) ClearListed();
    if (GetData && OnGetData) OnGetData(this);
}

void TCustomBarContainerItem::DeleteListedLinks(TBarItemLinks*, int) {}

void TCustomBarContainerItem::ClearListed() { FListStale = false; }

BEGIN_CLASS(TBarListItem, TCustomBarContainerItem)
    PROPERTY("DataIndex", &TBarListItem::DataIndex, &TBarListItem::SetDataIndex) STORED(false)
    PROPERTY("ItemIndex", &TBarListItem::ItemIndex, &TBarListItem::SetItemIndex) DEFAULT(-1)
    PROPERTY("Items", &TBarListItem::Items, &TBarListItem::SetItems)
    PROPERTY("ShowCheck", &TBarListItem::ShowCheck, &TBarListItem::SetShowCheck) DEFAULT(false)
    PROPERTY("ShowNumbers", &TBarListItem::ShowNumbers, &TBarListItem::SetShowNumbers) DEFAULT(true)
END_CLASS

TBarListItem::TBarListItem(TComponent* Owner) : TCustomBarContainerItem(Owner), FItems(std::make_unique<TStringList>()) {}

TBarListItem::~TBarListItem() {
    // ClearListed is virtual and would no longer reach this class from the base destructor, so the
    // generated buttons must be released here. Buttons still in use remain with their owner and
    // are just told to forget the list.
    if (FListStale) ClearListed();
    for (TBarButton* B : FButtons) B->RemoveFreeNotification(this);
}

namespace {
bool IsSeparator(const String& S) { return S == QLatin1String("-"); }
}  // namespace

// The position of the selected entry without counting separators. For "Open", "-", "Save" and
// ItemIndex 2 the result is 1.
Integer TBarListItem::DataIndex() const {
    if (FItemIndex < 0) return -1;
    Integer N = 0;
    for (Integer I = 0; I <= FItemIndex && I < FItems->Count(); ++I)
        if (!IsSeparator(FItems->Strings(I))) ++N;
    return N - 1;
}

void TBarListItem::SetDataIndex(Integer Value) {
    Integer N = -1;
    for (Integer I = 0; I < FItems->Count(); ++I) {
        if (!IsSeparator(FItems->Strings(I))) ++N;
        // The second separator test matters for the value -1: N is still -1 at a separator that
        // leads the list, and that line must not be selected.
        if (N == Value && !IsSeparator(FItems->Strings(I))) {
            FItemIndex = I;
            return;
        }
    }
    // A value that matches no entry selects none.
    FItemIndex = -1;
}

void TBarListItem::GetDisplayText(const String& S, String& Result) { Result = S; }

void TBarListItem::AddListedLinks(TBarItemLinks* Links, int Index, TBarItemLink* Link, bool GetData) {
    TCustomBarContainerItem::AddListedLinks(Links, Index, Link, GetData);
    // The buttons are created once and shared. A further menu that lists the same item adds just
    // links to the existing buttons.
    const bool Fresh = FButtons.empty();
    bool GroupNext = false;
    int N = 0;
    for (Integer I = 0; I < FItems->Count(); ++I) {
        const String S = FItems->Strings(I);
        if (IsSeparator(S)) {
            GroupNext = true;
            continue;
        }
        if (Fresh) {
            auto* B = new TBarButton(FBarManager ? static_cast<TComponent*>(FBarManager->OwnerForm()) : Owner());
            // The constructor may have chosen another manager from the owner, so the item's own
            // manager is set explicitly.
            B->AttachToManager(FBarManager);
            B->FreeNotification(this);
            FButtons.push_back(B);
            if (FShowCheck && I == FItemIndex) {
                // The style comes first, because SetDown refuses to press a button that is not
                // checked.
                B->SetButtonStyle(bsChecked);
                B->SetDown(true);
            }
            String Prefix;
            // The entries get the accelerators 1 to 9 and then letters: the first caption starts
            // with "&1 ", the ninth with "&9 " and the tenth with "&A ".
            if (FShowNumbers)
                Prefix = QLatin1Char('&') +
                         (N < 9 ? QString::number(N + 1) : QString(QChar(QLatin1Char('A').unicode() + (N - 9)))) +
                         QLatin1Char(' ');
            String Display;
            GetDisplayText(S, Display);
            B->SetCaptionDirect(Prefix + Display);
            // The tag remembers the position in FItems, separators included; ListButtonClick turns
            // it back into the selected index.
            B->SetTag(I);
            B->OnClick.Bind(this, &TBarListItem::ListButtonClick);
            B->SetEnabled(GetEnabled());
        }
        // The list may have grown since the buttons were made; an entry without a button gets no
        // link.
        if (N < int(FButtons.size()) && Links) {
            TBarItemLink* NL = Links->Add();
            NL->SetBaseLink(Link);
            // Add puts the link at the end, and this moves it behind the links already listed.
            // With Index 3 the entries land at 3, 4, 5 and so on, capped at the last position.
            NL->SetIndex(std::min(Index + N, Links->Count() - 1));
            NL->SetItem(FButtons[size_t(N)]);
            // Separators are not links of their own: the next entry begins a group instead. The
            // first entry does so too, which sets the list off from what stands before it.
            NL->SetBeginGroup(N == 0 || GroupNext);
            if (Link) NL->CopyRecentState(Link);
        }
        GroupNext = false;
        ++N;
    }
}

void TBarListItem::DeleteListedLinks(TBarItemLinks* Links, int Index) {
    if (!Links) return;
    // Deletes one link per entry that is not a separator, always at the same Index because the
    // rest move up. FItems must therefore still hold as many such entries as when the links were
    // added.
    for (Integer I = 0; I < FItems->Count(); ++I)
        if (!IsSeparator(FItems->Strings(I)) && Index < Links->Count()) delete Links->Items(Index);
}

void TBarListItem::ClearListed() {
    // The buttons go only when no link shows them any more. They are listed together, so the first
    // one answers for all.
    if (!FButtons.empty() && FButtons.front()->GetLinkCount() == 0) {
        std::vector<TBarButton*> Old;
        // The list is emptied before the buttons are freed, because freeing one may lead to
        // Notification, which erases from FButtons and would upset the loop.
        Old.swap(FButtons);
        for (auto It = Old.rbegin(); It != Old.rend(); ++It) {
            (*It)->RemoveFreeNotification(this);
            FreeObject(*It);
        }
    }
    TCustomBarContainerItem::ClearListed();
}

void TBarListItem::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // A generated button freed by its form must not stay in the list.
    if (Operation == opRemove)
        FButtons.erase(std::remove(FButtons.begin(), FButtons.end(), AComponent), FButtons.end());
}

void TBarListItem::ListButtonClick(TObject* Sender) {
    // The index is set before the list's own click, so the OnClick handler can read from ItemIndex
    // which entry was chosen.
    FItemIndex = static_cast<TComponent*>(Sender)->Tag();
    Click();
}

void TBarListItem::Click() {
    // While a control of the item is active, for example with its sub-menu open, a click on the
    // item raises no event.
    for (TBarItemLink* L : FLinks)
        if (L->Control() && L->Control()->Active()) return;
    TCustomBarContainerItem::Click();
}

BEGIN_CLASS(TBarContainerItem, TCustomBarContainerItem)
    PROPERTY("ItemLinks", &TCustomBarSubItem::ItemLinks, &TCustomBarSubItem::SetItemLinks)
END_CLASS

void TBarContainerItem::AddListedLinks(TBarItemLinks* Links, int Index, TBarItemLink* Link, bool GetData) {
    TCustomBarContainerItem::AddListedLinks(Links, Index, Link, GetData);
    // When the container's own sub-menu is shown, its links are already there; listing them into
    // the same collection would lengthen it while it is being read.
    if (!Links || Links == FItemLinks.get()) return;
    for (int I = 0; I < FItemLinks->GetVisibleLinkCount(); ++I) {
        TBarItemLink* Src = FItemLinks->GetVisibleLink(I);
        TBarItemLink* NL = Links->Add();
        NL->SetBaseLink(Link);
        NL->Assign(Src);
        NL->SetIndex(std::min(Index + I, Links->Count() - 1));
        // If the listed links take the place of the container's own entry, the first of them
        // begins a group to mark where the list starts.
        if (I == 0 && ReplacedByList()) NL->SetBeginGroup(true);
        if (Link) NL->CopyRecentState(Link);
    }
}

void TBarContainerItem::DeleteListedLinks(TBarItemLinks* Links, int Index) {
    if (!Links || Links == FItemLinks.get()) return;
    // Mirrors AddListedLinks: as many links are deleted at Index as there are visible ones in the
    // container, so that number must not change between the two calls.
    for (int I = 0; I < FItemLinks->GetVisibleLinkCount(); ++I)
        if (Index < Links->Count()) delete Links->Items(Index);
}

IMPLEMENT_CLASS(TBarQuickCustExtButton, TBarButton)
IMPLEMENT_CLASS(TBarQuickCustItem, TBarButton)
IMPLEMENT_CLASS(TSystemMenuSubItem, TCustomBarSubItem)
