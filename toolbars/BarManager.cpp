/*
 * Runs the bar manager of a form: it keeps the lists of items, groups, docks and popup menus,
 * holds the bars and categories, and passes option, font, image and style changes on to the bar
 * windows. While a form is read, values are mostly parked; Loaded then applies them to items,
 * bars, docks and categories in that order, with a stored layout laid over the design. Items refer
 * to their category by index, so the category list renumbers them whenever its order changes. Bulk
 * changes run under one update lock, a plain flag that callers save and put back. The owner form's
 * messages come in through HandleOwnerFormMessage, and teardown saves the layout first, while the
 * bars and docks still exist.
 */
#include "BarManager.h"

#include "BarHelpers.h"

#include "BarDocks.h"
#include "BarItemControl.h"
#include "BarItems.h"
#include "BarLinks.h"
#include "BarPopupMenu.h"
#include "BarRegistry.h"
#include "BarSeams.h"
#include "Bars.h"

#include "platform/core/Filer.h"
#include "platform/core/FormResources.h"
#include "platform/core/StringTable.h"
#include "platform/forms/Forms.h"
#include "platform/forms/WaitCursor.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImgList.h"
#include "platform/windows/Messages.h"

#include <algorithm>
#include <climits>

namespace {
// Membership test of TBarGroup::Add: a group takes items and other groups, and any other component
// is ignored there.
bool IsRemovable(const TComponent* C) {
    return dynamic_cast<const TBarItem*>(C) || dynamic_cast<const TBarGroup*>(C);
}
}  // namespace

// ===== TBarUpdateLock =====

TBarUpdateLock::TBarUpdateLock(TBarManager* Manager, bool Take) : FManager(Manager), FSaved(Manager && Manager->UpdateLock()) {
    // FSaved was read in the initializer, before this line. A guard nested in another therefore
    // finds true and puts back true, and the lock is released by the outermost guard. With Take
    // false the state is merely remembered.
    if (Manager && Take) Manager->SetUpdateLock(true);
}

// Puts back the state found at construction, also when the scope is left by an exception. A null
// manager makes the guard do nothing, which TBarGroup::ApplyToMembers uses.
TBarUpdateLock::~TBarUpdateLock() {
    if (FManager) FManager->SetUpdateLock(FSaved);
}

// ===== TBarManagerCategories =====

BEGIN_CLASS(TBarManagerCategories, TStringList)
END_CLASS

TBarManagerCategories::TBarManagerCategories(TBarManager* Manager) : TStringList(true), FManager(Manager) {
    // A manager being loaded gets its categories from the stream, so no default is put in front of
    // them. The handler is bound after this, so the first entry is not reported as a change.
    if (!Manager->IsLoading()) AddDefault();
    OnChange.Bind(this, &TBarManagerCategories::CategoriesChanged);
}

// Unbound before the base list is torn down, as a change raised from there would call a handler
// whose object is already half gone.
TBarManagerCategories::~TBarManagerCategories() { OnChange = {}; }

void TBarManagerCategories::AddDefault() { Add(LoadStr(sBarDefaultCategory)); }

void TBarManagerCategories::CategoriesChanged(TObject*) { FManager->DesignerModified(); }

// Null means either a bad index or a category whose settings were never written. The getters of
// the manager test the index themselves and read null as the defaults: visible, with its items
// shown.
TBarCategoryInfo* TBarManagerCategories::Info(Integer Index) const {
    if (Index < 0 || Index >= Count()) return nullptr;
    return static_cast<TBarCategoryInfo*>(Objects(Index));
}

// The writing counterpart of Info: the record is made at the first write and then belongs to the
// list, which frees it with its entry. Null is returned just for a bad index.
TBarCategoryInfo* TBarManagerCategories::NeedInfo(Integer Index) {
    if (Index < 0 || Index >= Count()) return nullptr;
    auto* Info = static_cast<TBarCategoryInfo*>(Objects(Index));
    if (!Info) {
        Info = new TBarCategoryInfo;
        SetObjects(Index, Info);
    }
    return Info;
}

// Renumbers the items of one category and leaves the list itself alone. NewIndex is not checked
// against Count, because InsertObject moves the last category's items to Count() before the new
// entry exists.
void TBarManagerCategories::SetItemsCategory(Integer OldIndex, Integer NewIndex) {
    if (OldIndex < 0 || OldIndex >= Count() || NewIndex < 0) return;
    std::vector<TBarItem*> Items;
    FManager->GetItemsByCategory(OldIndex, Items);
    for (TBarItem* I : Items) I->SetCategoryDirect(NewIndex);
}

// Deleting a category frees its items too. The later categories are then renumbered upwards from
// the gap: deleting 1 of four moves 2 to 1 and then 3 to 2, so each target number is already
// vacant. The reverse order would merge two categories.
void TBarManagerCategories::Delete(Integer Index) {
    // Move has already renumbered the items, so a Delete made by the base class during it must
    // neither free nor shift them.
    if (FMoving) {
        inherited::Delete(Index);
        return;
    }
    if (Index >= 0 && Index < Count()) {
        // A copy is walked, since a freed item leaves the manager's own list.
        std::vector<TBarItem*> Items;
        FManager->GetItemsByCategory(Index, Items);
        for (TBarItem* I : Items) FreeObject(I);
        for (Integer J = Index + 1; J < Count(); ++J) SetItemsCategory(J, J - 1);
        inherited::Delete(Index);  // frees the record
    }
    // The list does not stay empty after a deletion: the default category comes back, so that new
    // items have one to go to.
    if (Count() == 0) AddDefault();
}

// Makes room by renumbering from the end down: inserting at 1 of three moves 2 to 3 and then 1 to
// 2. Going upwards would put the items of 1 into 2 and then carry both on to 3. Appending at
// Count() shifts nothing.
void TBarManagerCategories::InsertObject(Integer Index, const String& S, TObject* AObject) {
    if (!FMoving && Index >= 0 && Index < Count())
        for (Integer A = Count() - 1; A >= Index; --A) SetItemsCategory(A, A + 1);
    inherited::InsertObject(Index, S, AObject);
}

// Both lists are collected before either is renumbered. Otherwise the items just moved to Index2
// would be collected again with the second list and sent back.
void TBarManagerCategories::Exchange(Integer Index1, Integer Index2) {
    if (Index1 < 0 || Index1 >= Count() || Index2 < 0 || Index2 >= Count()) return;
    std::vector<TBarItem*> First, Second;
    FManager->GetItemsByCategory(Index1, First);
    FManager->GetItemsByCategory(Index2, Second);
    for (TBarItem* I : First) I->SetCategory(Index2);
    for (TBarItem* I : Second) I->SetCategory(Index1);
    inherited::Exchange(Index1, Index2);
}

// Items follow their category in three steps: the moved ones are parked, those between the two
// places shift by one, and the parked ones take the new number. Moving 0 to 2 gives 1 to 0, 2 to 1
// and then parked to 2; moving 2 to 0 gives 1 to 2, 0 to 1 and then parked to 0.
void TBarManagerCategories::Move(Integer CurIndex, Integer NewIndex) {
    if (CurIndex < 0 || CurIndex >= Count() || NewIndex < 0 || NewIndex >= Count() || CurIndex == NewIndex) return;
    std::vector<TBarItem*> Moved;
    FManager->GetItemsByCategory(CurIndex, Moved);
    // A negative number that GetItemsByCategory refuses, so the shifting below cannot pick these
    // items up or mix them with the ones taking over CurIndex.
    for (TBarItem* I : Moved) I->SetCategoryDirect(-1000);
    if (CurIndex < NewIndex)
        for (Integer Idx = CurIndex; Idx <= NewIndex - 1; ++Idx) SetItemsCategory(Idx + 1, Idx);
    else
        for (Integer Idx = CurIndex; Idx >= NewIndex + 1; --Idx) SetItemsCategory(Idx - 1, Idx);
    for (TBarItem* I : Moved) I->SetCategoryDirect(NewIndex);
    // Stands while the base class moves the entry, so that a Delete or InsertObject it makes on
    // the way leaves the already renumbered items alone.
    TBarScopedValue Moving(FMoving, true);
    inherited::Move(CurIndex, NewIndex);
}

// Stores the two settings of the categories as bare lists without names: the position in the list
// is the category index. Both readers therefore depend on the categories being in the list
// already, in the order they were written.
void TBarManagerCategories::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    Filer->DefineProperty(
        QStringLiteral("ItemsVisibles"),
        [this](TReader* R) {
            // Holds back the list's change notifications, as storing a category's first record
            // writes to the list.
            BeginUpdate();
            R->ReadListBegin();
            Integer I = 0;
            while (!R->EndOfList()) {
                const Integer V = R->ReadInteger();
                // A number outside the enumeration or past the last category is read and dropped.
                // While the manager is loading, the accepted value is just parked in the record,
                // and Loaded applies it.
                if (I < Count() && V >= ivNever && V <= ivAlways) FManager->SetCategoryItemsVisible(I, TBarItemVisible(V));
                // Counts rejected values too, so that the ones after them still meet their own
                // category.
                ++I;
            }
            R->ReadListEnd();
            EndUpdate();
        },
        [this](TWriter* W) {
            W->WriteListBegin();
            for (Integer I = 0; I < Count(); ++I) W->WriteInteger(FManager->GetCategoryItemsVisible(I));
            W->WriteListEnd();
        },
        true);
    Filer->DefineProperty(
        QStringLiteral("Visibles"),
        [this](TReader* R) {
            BeginUpdate();
            R->ReadListBegin();
            Integer I = 0;
            while (!R->EndOfList()) {
                const bool V = R->ReadBoolean();
                // Unlike the visibility of the items, this flag needs no parking: it is a setting
                // of the category itself and touches no item.
                if (I < Count()) FManager->SetCategoryVisible(I, V);
                ++I;
            }
            R->ReadListEnd();
            EndUpdate();
        },
        [this](TWriter* W) {
            W->WriteListBegin();
            for (Integer I = 0; I < Count(); ++I) W->WriteBoolean(FManager->GetCategoryVisible(I));
            W->WriteListEnd();
        },
        true);
}

// ===== TBarGroup =====

BEGIN_CLASS(TBarGroup, TComponent)
    PROPERTY("Enabled", &TBarGroup::Enabled, &TBarGroup::SetEnabled) NODEFAULT
    PROPERTY("Visible", &TBarGroup::Visible, &TBarGroup::SetVisible) NODEFAULT
END_CLASS

TBarGroup::TBarGroup(TComponent* Owner) : TComponent(Owner) {}

// Leaves the manager's list first and then withdraws from the members, so that neither keeps a
// pointer to a dead group. The members themselves live on.
TBarGroup::~TBarGroup() {
    if (FManager) FManager->RemoveGroup(this);
    for (TComponent* C : FItems) C->RemoveFreeNotification(this);
}

TComponent* TBarGroup::Items(int Index) const {
    return Index >= 0 && Index < Count() ? FItems[size_t(Index)] : nullptr;
}

int TBarGroup::IndexOf(TComponent* Component) const {
    auto It = std::find(FItems.begin(), FItems.end(), Component);
    return It == FItems.end() ? -1 : int(It - FItems.begin());
}

// Searches the nested groups to any depth, and a group counts as containing itself. The search
// ends because Add refuses a group that would close a circle.
bool TBarGroup::Contains(const TBarGroup* Group) const {
    if (Group == this) return true;
    for (TComponent* C : FItems)
        if (auto* G = dynamic_cast<TBarGroup*>(C); G && G->Contains(Group)) return true;
    return false;
}

// Null, a component already present and one of another class are ignored without a word; only a
// circle throws. If A holds B, then B->Add(A) finds that A contains B and is refused, and so is
// A->Add(A). The new member keeps its own enabled and visible state.
void TBarGroup::Add(TComponent* Component) {
    if (!Component || IndexOf(Component) >= 0 || !IsRemovable(Component)) return;
    if (auto* G = dynamic_cast<TBarGroup*>(Component); G && G->Contains(this))
        throw Exception(LoadStr(sBarRecursiveGroups));
    FItems.push_back(Component);
    // Has the group told when the member is freed; Notification then takes it out. Remove
    // withdraws the request again.
    Component->FreeNotification(this);
}

void TBarGroup::Remove(TComponent* Component) {
    const int I = IndexOf(Component);
    if (I < 0) return;
    FItems.erase(FItems.begin() + I);
    Component->RemoveFreeNotification(this);
}

// NewIndex is the place after the move, as the member is taken out before it is put back: in A, B,
// C a Move(0, 2) leaves B, C and inserts A at 2, giving B, C, A.
void TBarGroup::Move(int CurIndex, int NewIndex) {
    if (CurIndex < 0 || CurIndex >= Count() || NewIndex < 0 || NewIndex >= Count() || CurIndex == NewIndex) return;
    TComponent* C = FItems[size_t(CurIndex)];
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, C);
}

// The place in the manager's list is searched for on each call, so nothing needs updating when
// groups come or go. It is -1 without a manager.
int TBarGroup::Index() const {
    if (!FManager) return -1;
    auto& L = FManager->FGroups;
    auto It = std::find(L.begin(), L.end(), this);
    return It == L.end() ? -1 : int(It - L.begin());
}

// Value is the final position, as in Move. A group without a manager has index -1 and stays as it
// is, and so does one given a position out of range.
void TBarGroup::SetIndex(int Value) {
    const int Cur = Index();
    if (Cur < 0 || Value == Cur || Value < 0 || Value >= FManager->GroupCount()) return;
    auto& L = FManager->FGroups;
    L.erase(L.begin() + Cur);
    L.insert(L.begin() + Value, this);
}

template <typename F> void TBarGroup::ApplyToMembers(F&& Apply) {
    // A group made in code and never attached has no manager and so no lock to take.
    TBarManager* Lock = FManager && !IsLoading() && !IsDestroying() ? FManager : nullptr;
    // With a null manager the guard does nothing: that is the case while loading, while being
    // destroyed and for a group outside a manager.
    TBarUpdateLock Guard(Lock);
    // By index with the size read again at each step, since a member's setter may run code that
    // adds or removes members, which would break an iterator.
    for (std::size_t I = 0; I < FItems.size(); ++I) Apply(FItems[I]);
}

// The new state is kept before it is spread, and a nested group that already has it returns at
// once. Its own members are then not touched, even if one of them was set differently on its own.
void TBarGroup::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    ApplyToMembers([Value](TComponent* C) {
        if (auto* I = dynamic_cast<TBarItem*>(C)) I->SetEnabled(Value);
        else if (auto* G = dynamic_cast<TBarGroup*>(C)) G->SetEnabled(Value);
    });
}

// Spreads like SetEnabled, under one update lock, so that the bars are not rebuilt for each
// member. Nested groups that already have the value stop the spreading there.
void TBarGroup::SetVisible(TBarItemVisible Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    ApplyToMembers([Value](TComponent* C) {
        if (auto* I = dynamic_cast<TBarItem*>(C)) I->SetVisible(Value);
        else if (auto* G = dynamic_cast<TBarGroup*>(C)) G->SetVisible(Value);
    });
}

TComponent* TBarGroup::GetParentComponent() const { return FManager; }

void TBarGroup::SetParentComponent(TComponent* Value) {
    inherited::SetParentComponent(Value);
    // One of two ways into the manager while a form is read; ReadState is the other. Whichever
    // comes first adds the group, and the test against FManager makes the second do nothing.
    if (auto* M = dynamic_cast<TBarManager*>(Value); M && M != FManager) M->AddGroup(this);
}

void TBarGroup::ReadState(TReader* Reader) {
    inherited::ReadState(Reader);
    if (auto* M = dynamic_cast<TBarManager*>(Reader->Parent()); M && M != FManager) M->AddGroup(this);
}

// The customizing part lists the groups by name, so it is told after the name has changed.
void TBarGroup::SetName(const String& NewName) {
    inherited::SetName(NewName);
    if (FManager)
        if (IBarCustomizeNotifier* N = BarCustomizeNotifier()) N->GroupsChanged(FManager);
}

// Members are stored by name, since a group is written before the items and the components it
// names may not exist yet when it is read. The names wait in FLoadedNames until Loaded.
void TBarGroup::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    Filer->DefineProperty(
        QStringLiteral("Items"),
        [this](TReader* R) {
            if (!FLoadedNames) FLoadedNames = std::make_unique<QStringList>();
            R->ReadListBegin();
            while (!R->EndOfList()) FLoadedNames->append(R->ReadString());
            R->ReadListEnd();
        },
        [this](TWriter* W) {
            W->WriteListBegin();
            for (TComponent* C : FItems) W->WriteString(C->Name());
            W->WriteListEnd();
        },
        !FItems.empty());
}

// Turns the names read into members once the form's components exist. Names that are not found are
// skipped, and Add applies its usual tests to the others.
void TBarGroup::Loaded() {
    inherited::Loaded();
    if (!FLoadedNames) return;
    // Moved out, so that a later Loaded does not look the same names up again.
    std::unique_ptr<QStringList> Names = std::move(FLoadedNames);
    TComponent* Form = FManager ? static_cast<TComponent*>(FManager->OwnerForm()) : Owner();
    if (!Form) return;
    for (const String& N : *Names)
        if (TComponent* C = Form->FindComponent(N)) Add(C);
}

void TBarGroup::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // By what it held, not by its class: a member freed by a plain delete is only a TComponent by now.
    if (Operation == opRemove && AComponent != this) Remove(AComponent);
}

// ===== TBarManager =====

BEGIN_CLASS(TBarManager, TComponent)
    PROPERTY("AllowCallFromAnotherForm", &TBarManager::AllowCallFromAnotherForm, &TBarManager::SetAllowCallFromAnotherForm) DEFAULT(false)
    PROPERTY("AllowReset", &TBarManager::AllowReset, &TBarManager::SetAllowReset) DEFAULT(true)
    PROPERTY("AlwaysMerge", &TBarManager::AlwaysMerge, &TBarManager::SetAlwaysMerge) DEFAULT(false)
    PROPERTY("AlwaysSaveText", &TBarManager::AlwaysSaveText, &TBarManager::SetAlwaysSaveText) DEFAULT(false)
    PROPERTY("AutoDockColor", &TBarManager::AutoDockColor, &TBarManager::SetAutoDockColor) DEFAULT(true)
    PROPERTY("AutoHideEmptyBars", &TBarManager::AutoHideEmptyBars, &TBarManager::SetAutoHideEmptyBars) DEFAULT(false)
    PROPERTY("Scaled", &TBarManager::Scaled, &TBarManager::SetScaled) DEFAULT(true)
    PROPERTY("Font", &TBarManager::Font, &TBarManager::SetFont)
    PROPERTY("Bars", &TBarManager::Bars, &TBarManager::SetBars)
    PROPERTY("ButtonArrowWidth", &TBarManager::ButtonArrowWidth, &TBarManager::SetButtonArrowWidth) DEFAULT(9)
    PROPERTY("CanCustomize", &TBarManager::CanCustomize, &TBarManager::SetCanCustomize) DEFAULT(true)
    PROPERTY("Categories", [](TBarManager* M) { return static_cast<TStrings*>(M->Categories()); }, &TBarManager::SetCategories)
    PROPERTY("DockColor", &TBarManager::DockColor, &TBarManager::SetDockColor) TYPE_NAME("TColor")
        STORED([](TObject* O) { return !static_cast<TBarManager*>(O)->AutoDockColor(); })
    PROPERTY("FlatCloseButton", &TBarManager::FlatCloseButton, &TBarManager::SetFlatCloseButton) DEFAULT(false)
    PROPERTY("HelpButtonGlyph", &TBarManager::HelpButtonGlyph, &TBarManager::SetHelpButtonGlyph)
    PROPERTY("HelpContext", &TBarManager::HelpContext, &TBarManager::SetHelpContext) DEFAULT(0)
    PROPERTY("HotImages", &TBarManager::HotImages, &TBarManager::SetHotImages)
    PROPERTY("ImageListBkColor", &TBarManager::ImageListBkColor, &TBarManager::SetImageListBkColor) DEFAULT(Integer(0xFF00FF)) TYPE_NAME("TColor")
    PROPERTY("Images", &TBarManager::Images, &TBarManager::SetImages)
    PROPERTY("IniFileName", &TBarManager::IniFileName, &TBarManager::SetIniFileName)
    PROPERTY("LargeImages", &TBarManager::LargeImages, &TBarManager::SetLargeImages)
    PROPERTY("LargeButtonArrowWidth", &TBarManager::LargeButtonArrowWidth, &TBarManager::SetLargeButtonArrowWidth) DEFAULT(14)
    PROPERTY("LargeIcons", &TBarManager::LargeIcons, &TBarManager::SetLargeIcons) DEFAULT(false)
    PROPERTY("MenuAnimations", &TBarManager::MenuAnimations, &TBarManager::SetMenuAnimations) DEFAULT(maNone)
    PROPERTY("MenusShowRecentItemsFirst", &TBarManager::MenusShowRecentItemsFirst, &TBarManager::SetMenusShowRecentItemsFirst) DEFAULT(true)
    PROPERTY("MostRecentItemsPercents", &TBarManager::MostRecentItemsPercents, &TBarManager::SetMostRecentItemsPercents) DEFAULT(95)
    PROPERTY("NotDocking", &TBarManager::NotDocking, &TBarManager::SetNotDocking) DEFAULT(TBarDockingStyles{})
    PROPERTY("PopupMenuLinks", &TBarManager::PopupMenuLinks, &TBarManager::SetPopupMenuLinks)
    PROPERTY("RegistryPath", &TBarManager::RegistryPath, &TBarManager::SetRegistryPath)
    PROPERTY("ShowCloseButton", &TBarManager::ShowCloseButton, &TBarManager::SetShowCloseButton) DEFAULT(false)
    PROPERTY("ShowFullMenusAfterDelay", &TBarManager::ShowFullMenusAfterDelay, &TBarManager::SetShowFullMenusAfterDelay) DEFAULT(true)
    PROPERTY("ShowHelpButton", &TBarManager::ShowHelpButton, &TBarManager::SetShowHelpButton) DEFAULT(false)
    PROPERTY("ShowHint", &TBarManager::ShowHint, &TBarManager::SetShowHint) DEFAULT(true)
    PROPERTY("ShowHintForDisabledItems", &TBarManager::ShowHintForDisabledItems, &TBarManager::SetShowHintForDisabledItems) DEFAULT(true)
    PROPERTY("ShowShortCutInHint", &TBarManager::ShowShortCutInHint, &TBarManager::SetShowShortCutInHint) DEFAULT(false)
    PROPERTY("StoreInIniFile", &TBarManager::StoreInIniFile, &TBarManager::SetStoreInIniFile) DEFAULT(false)
    PROPERTY("StoreInRegistry", &TBarManager::StoreInRegistry, &TBarManager::SetStoreInRegistry) DEFAULT(false)
    PROPERTY("StretchGlyphs", &TBarManager::StretchGlyphs, &TBarManager::SetStretchGlyphs) DEFAULT(true)
    PROPERTY("Style", &TBarManager::Style, &TBarManager::SetStyle) DEFAULT(bmsEnhanced)
    PROPERTY("SunkenBorder", &TBarManager::SunkenBorder, &TBarManager::SetSunkenBorder) DEFAULT(false)
    PROPERTY("UseF10ForMenu", &TBarManager::UseF10ForMenu, &TBarManager::SetUseF10ForMenu) DEFAULT(true)
    PROPERTY("UseFullReset", &TBarManager::UseFullReset, &TBarManager::SetUseFullReset) DEFAULT(false)
    PROPERTY("UseSystemFont", &TBarManager::UseSystemFont, &TBarManager::SetUseSystemFont) NODEFAULT
    PROPERTY("WaitForDockingTime", &TBarManager::WaitForDockingTime, &TBarManager::SetWaitForDockingTime) DEFAULT(21)
    EVENT("OnBarAdd", &TBarManager::OnBarAdd)
    EVENT("OnBarAfterReset", &TBarManager::OnBarAfterReset)
    EVENT("OnBarBeforeReset", &TBarManager::OnBarBeforeReset)
    EVENT("OnBarClose", &TBarManager::OnBarClose)
    EVENT("OnBarDelete", &TBarManager::OnBarDelete)
    EVENT("OnBarDockingStyleChange", &TBarManager::OnBarDockingStyleChange)
    EVENT("OnBarVisibleChange", &TBarManager::OnBarVisibleChange)
    EVENT("OnItemLinkAdd", &TBarManager::OnItemLinkAdd)
    EVENT("OnItemLinkChange", &TBarManager::OnItemLinkChange)
    EVENT("OnItemLinkDelete", &TBarManager::OnItemLinkDelete)
    EVENT("OnCloseButtonClick", &TBarManager::OnCloseButtonClick)
    EVENT("OnDocking", &TBarManager::OnDocking)
    EVENT("OnHelpButtonClick", &TBarManager::OnHelpButtonClick)
    EVENT("OnHideCustomizingForm", &TBarManager::OnHideCustomizingForm)
    EVENT("OnMenuMerge", &TBarManager::OnMenuMerge)
    EVENT("OnShowCustomizingForm", &TBarManager::OnShowCustomizingForm)
    EVENT("OnShowCustomizingPopup", &TBarManager::OnShowCustomizingPopup)
    EVENT("OnShowToolbarsPopup", &TBarManager::OnShowToolbarsPopup)
    EVENT("OnClickItem", &TBarManager::OnClickItem)
END_CLASS

TBarManager::TBarManager(TComponent* Owner) : TComponent(Owner) {
    // Without an owner the application's main form takes its place. The checks that follow allow
    // one manager per form, and they come before anything is built that would need undoing.
    TComponent* FormC = Owner;
    if (!FormC && Application) FormC = Application->MainForm();
    auto* Form = dynamic_cast<TCustomForm*>(FormC);
    if (!Form) throw Exception(LoadStr(sBarOwnerMustBeForm));
    if (GetBarManagerByForm(Form)) throw Exception(LoadStr(sBarOneManagerPerForm));
    FOwnerForm = Form;
    // Cleared only when both checks have passed. While it is set, BeforeDestruction and the
    // destructor skip the manager's own teardown, as there is nothing to take down.
    FRefused = false;
    if (TBarManagerList* L = BarManagerList()) L->Add(this);
    FDesigning = IsDesigning();
    FCategories = std::make_unique<TBarManagerCategories>(this);
    // A plain pointer on purpose of order: BeforeDestruction deletes the bars at a chosen moment
    // and sets it to null, which is why so many methods test it first.
    FBars = new TBars(this);
    FFont = std::make_unique<TFont>();
    FFont->OnChange.Bind(this, &TBarManager::FontChanged);
    FHelpButtonGlyph = std::make_unique<TBitmap>();
    FHelpButtonGlyph->OnChange.Bind(this, &TBarManager::HelpButtonGlyphChanged);
    FImageChangeLink = std::make_unique<TChangeLink>();
    // The three image lists share one handler, which tells them apart by the link that sent the
    // change.
    FImageChangeLink->OnChange.Bind(this, &TBarManager::ImagesChanged);
    FLargeImageChangeLink = std::make_unique<TChangeLink>();
    FLargeImageChangeLink->OnChange.Bind(this, &TBarManager::ImagesChanged);
    FHotImageChangeLink = std::make_unique<TChangeLink>();
    FHotImageChangeLink->OnChange.Bind(this, &TBarManager::ImagesChanged);
    CalcRecentBaseCount();
    FPopupMenuLinks = std::make_unique<TBarPopupMenuLinks>(this);
    // Called on its own because SetStyle returns early when the field already holds that style and
    // would then leave the metrics uncomputed.
    CalcMetrics();
    SetStyle(bmsEnhanced);
    SetUseSystemFont(true);
    // Made here directly, so that there is a handle even if the system font could not be read and
    // no font change was raised.
    CreateBarFontHandle(FFont.get(), FFontHandle, FScaled);
    FShadowBrush = CreateSolidBrush(RGB(128, 128, 128));
    CreateFlatBrushes();
}

// Called from the form's WM_DESTROY, from RemoveDockControl and from BeforeDestruction; the first
// call that finds the form being destroyed does the work. A manager freed while its form lives on
// stores nothing, and neither does one being designed.
void TBarManager::SaveLayoutOnDestroy() {
    if (FLayoutSaved || FDesigning || !FOwnerForm || !FOwnerForm->IsDestroying() || !FBars) return;
    // Set before the work and even when storing is switched off, so that the later calls, which
    // find the bars and docks partly gone, do not write a damaged layout.
    FLayoutSaved = true;
    if (!FStoreInRegistry && !FStoreInIniFile) return;
    // Open menus list containers' entries in place of their links and the quick-customization bar has a
    // bar of its own: both go first, so that only the real layout is stored.
    if (BarWindowFactory().ManagerDestroying) BarWindowFactory().ManagerDestroying(this);
    // Windows moved by the user hold the newest places.
    for (int I = 0; I < FBars->Count(); ++I)
        if (IBarToolbarWindow* W = FBars->Items(I)->Control()) W->StorePosition();
    // The form is going away: a store that cannot be written is reported, not thrown through it.
    try {
        if (FStoreInRegistry) SaveLayoutToRegistry(FRegistryPath);
        if (FStoreInIniFile) SaveLayoutToIniFile(FIniFileName);
    } catch (const Exception&) {
        if (Application) Application->HandleException(this);
    }
}

// Takes the manager apart while its class is still whole. The layout is saved first; then open
// menus, popup menus, groups, bars and docks go, and the items last, because the links of the bars
// and menus refer to them.
void TBarManager::BeforeDestruction() {
    if (!FRefused) {
        SaveLayoutOnDestroy();
        // Silences DesignerModified, ItemChanged and the image updates, which would otherwise
        // react to each removal below.
        IncludeState(csDestroying);
        if (FCustomizing) SetCustomizing(false);
        if (BarWindowFactory().ManagerDestroying) BarWindowFactory().ManagerDestroying(this);
        // Popup menus (the form owns them; they leave the list in their destructor), last first.
        while (!FPopupMenus.empty()) FreeObject(FPopupMenus.back());
        while (!FGroups.empty()) FreeObject(FGroups.front());
        delete FBars;
        // RemoveDockControl just below tests this pointer and skips its work on the bars.
        FBars = nullptr;
        // A copy is walked, as RemoveDockControl erases the dock from the list.
        for (TDockControl* D : std::vector<TDockControl*>(FDockControls)) RemoveDockControl(D);
        FreeAllItems();
    }
    inherited::BeforeDestruction();
}

// Releases what BeforeDestruction leaves: the place in the manager list, the registrations with
// the image lists, and the GDI objects.
TBarManager::~TBarManager() {
    if (FRefused) return;
    // A plain delete may arrive here without BeforeDestruction having run; the destroying state
    // tells whether it has.
    if (!IsDestroying()) BeforeDestruction();
    if (TBarManagerList* L = BarManagerList()) L->Remove(this);
    // The image lists belong to others and may live on, while the links registered with them are
    // freed with this object.
    if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
    if (FLargeImages) FLargeImages->UnRegisterChanges(FLargeImageChangeLink.get());
    if (FHotImages) FHotImages->UnRegisterChanges(FHotImageChangeLink.get());
    FFont->OnChange = {};
    FHelpButtonGlyph->OnChange = {};
    // Font handle and brushes are raw GDI handles that no member's destructor would release.
    if (FFontHandle) DeleteObject(FFontHandle);
    for (HBRUSH B : FFlatBrushes)
        if (B) DeleteObject(B);
    if (FShadowBrush) DeleteObject(FShadowBrush);
}

// ---- Setters ----

void TBarManager::SetAutoDockColor(bool V) {
    if (V == FAutoDockColor) return;
    FAutoDockColor = V;
    for (TDockControl* D : FDockControls) D->UpdateColor();
}

// Choosing a colour ends the automatic mode. Under that mode even the colour already stored counts
// as a change, since GetDockColor was giving the form's colour until now.
void TBarManager::SetDockColor(TColor V) {
    if (V == FDockColor && !FAutoDockColor) return;
    FDockColor = V;
    FAutoDockColor = false;
    for (TDockControl* D : FDockControls) D->UpdateColor();
}

// In automatic mode the form's present colour is read at each call, so a change of it needs no
// copy here; FDockColor stays for the time the mode is switched off.
TColor TBarManager::GetDockColor() const {
    if (FAutoDockColor && FOwnerForm) return FOwnerForm->Color();
    return FDockColor;
}

// Switching it off clears the marks of the bars hidden for being empty. SetCategoryItemsVisible
// shows a bar again only if it carries that mark.
void TBarManager::SetAutoHideEmptyBars(bool V) {
    if (V == FAutoHideEmptyBars) return;
    FAutoHideEmptyBars = V;
    if (!V && FBars)
        for (int I = 0; I < FBars->Count(); ++I) FBars->Items(I)->SetAutoHidden(false);
}

// With a font of its own the manager takes over the height of the system's menu font. With the
// system font there is nothing to adjust, and switching off leaves the present height.
void TBarManager::SetScaled(bool V) {
    if (V == FScaled) return;
    FScaled = V;
    if (V && !FUseSystemFont) UpdateSystemFont();
}

// Copies into the manager's own font instead of taking the caller's object, which stays the
// caller's. FontChanged then carries the change on to the handle, the bars and the popup menus.
void TBarManager::SetFont(TFont* Value) { FFont->Assign(Value); }
void TBarManager::SetPopupMenuLinks(TBarPopupMenuLinks* Value) { FPopupMenuLinks->Assign(Value); }
void TBarManager::SetBars(TBars* Value) { FBars->Assign(Value); }
void TBarManager::SetCategories(TStrings* Value) { FCategories->Assign(Value); }

// Has the bars that own a window at the moment lay themselves out again; the others take the new
// sizes when their window is made.
void TBarManager::RebuildBarWindows() {
    if (!FBars) return;
    for (int I = 0; I < FBars->Count(); ++I)
        if (IBarWindow* W = FBars->Items(I)->ItemLinks()->BarControl()) W->RecalcLayout();
}

// Widths below 2 are ignored. The metrics are computed before the windows are laid out, as the
// layout works from them.
void TBarManager::SetButtonArrowWidth(Integer V) {
    if (V < 2 || V == FButtonArrowWidth) return;
    FButtonArrowWidth = V;
    CalcMetrics();
    RebuildBarWindows();
}

// CalcMetrics does not use this width, so a new layout is enough here.
void TBarManager::SetLargeButtonArrowWidth(Integer V) {
    if (V < 2 || V == FLargeButtonArrowWidth) return;
    FLargeButtonArrowWidth = V;
    RebuildBarWindows();
}

void TBarManager::SetFlatCloseButton(bool V) {
    if (V == FFlatCloseButton) return;
    FFlatCloseButton = V;
    if (IBarWindow* W = MainMenuControl()) W->RecalcLayout();
}

void TBarManager::SetShowCloseButton(bool V) {
    if (V == FShowCloseButton) return;
    FShowCloseButton = V;
    if (IBarWindow* W = MainMenuControl()) W->RecalcLayout();
}

void TBarManager::SetHelpButtonGlyph(TBitmap* Value) {
    FHelpButtonGlyph->Assign(Value);
    FHelpButtonGlyph->Dormant();
    FHelpButtonGlyph->FreeImage();
}

void TBarManager::HelpButtonGlyphChanged(TObject*) {
    if (IBarCustomizeNotifier* N = BarCustomizeNotifier()) N->HelpButtonChanged(this);
}

// Common part of the three image setters; Field is the caller's member, passed by reference. Two
// ties go with a list: the change link reports new images, and the free notification lets
// Notification clear the field when the list goes. The old list loses both before the new one gets
// them.
void TBarManager::SetImageList(TCustomImageList*& Field, TChangeLink* Link, TCustomImageList* Value) {
    if (Field == Value) return;
    if (Field) {
        Field->UnRegisterChanges(Link);
        Field->RemoveFreeNotification(this);
    }
    Field = Value;
    if (Value) {
        Value->RegisterChanges(Link);
        Value->FreeNotification(this);
    }
}

void TBarManager::SetImages(TCustomImageList* V) {
    if (V == FImages) return;
    SetImageList(FImages, FImageChangeLink.get(), V);
    UpdateImages();
}

void TBarManager::SetLargeImages(TCustomImageList* V) {
    if (V == FLargeImages) return;
    SetImageList(FLargeImages, FLargeImageChangeLink.get(), V);
    UpdateLargeImages();
}

void TBarManager::SetHotImages(TCustomImageList* V) {
    if (V == FHotImages) return;
    SetImageList(FHotImages, FHotImageChangeLink.get(), V);
    UpdateHotImages();
}

// The sender is the link, not the image list, so the right update is found even if one list serves
// in two roles.
void TBarManager::ImagesChanged(TObject* Sender) {
    if (Sender == FImageChangeLink.get()) {
        if (!IsLoading()) UpdateImages();
    } else if (Sender == FLargeImageChangeLink.get()) {
        UpdateLargeImages();
    } else {
        UpdateHotImages();
    }
}

// Tells the items that show an image by index. The lock gathers the rebuilding of the bars into
// one pass at its release, and a copy of the list is walked because an item's reaction may change
// it.
void TBarManager::UpdateImages() {
    if (IsLoading() || IsDestroying()) return;
    TBarUpdateLock Guard(this);
    for (TBarItem* I : std::vector<TBarItem*>(FItems))
        if (I->ImageIndex() >= 0) I->GlyphChanged();
}

void TBarManager::UpdateLargeImages() {
    if (IsLoading() || IsDestroying()) return;
    TBarUpdateLock Guard(this);
    for (TBarItem* I : std::vector<TBarItem*>(FItems))
        if (I->UsesLargeImages()) I->LargeImagesChanged();
}

void TBarManager::UpdateHotImages() {
    if (IsLoading() || IsDestroying()) return;
    TBarUpdateLock Guard(this);
    for (TBarItem* I : std::vector<TBarItem*>(FItems))
        if (I->UsesHotImages()) I->HotImagesChanged();
}

// The background colour does not affect sizes, so a repaint does without a new layout.
void TBarManager::SetImageListBkColor(TColor V) {
    if (V == FImageListBkColor) return;
    FImageListBkColor = V;
    if (FBars)
        for (int I = 0; I < FBars->Count(); ++I)
            if (IBarWindow* W = FBars->Items(I)->ItemLinks()->BarControl()) W->Repaint();
}

// The metrics come before the layout of the windows, which depends on the doubled glyph size.
void TBarManager::SetLargeIcons(bool V) {
    if (V == FLargeIcons) return;
    FLargeIcons = V;
    CalcMetrics();
    DesignerModified();
    if (IBarCustomizeNotifier* N = BarCustomizeNotifier()) N->OptionsChanged(this);
    RebuildBarWindows();
}

namespace {
// Common part of the option setters whose change needs no new layout: it stores the value, marks
// the design as modified and tells the customizing part. An equal value does none of this and
// gives false.
template <typename T> bool StoreOption(TBarManager* M, T& Field, T Value) {
    if (Field == Value) return false;
    Field = Value;
    M->DesignerModified();
    if (IBarCustomizeNotifier* N = BarCustomizeNotifier()) N->OptionsChanged(M);
    return true;
}
}  // namespace

void TBarManager::SetMenuAnimations(TBarMenuAnimations V) { StoreOption(this, FMenuAnimations, V); }
void TBarManager::SetMenusShowRecentItemsFirst(bool V) { StoreOption(this, FMenusShowRecentItemsFirst, V); }
void TBarManager::SetShowFullMenusAfterDelay(bool V) { StoreOption(this, FShowFullMenusAfterDelay, V); }
void TBarManager::SetShowHint(bool V) { StoreOption(this, FShowHint, V); }
void TBarManager::SetShowShortCutInHint(bool V) { StoreOption(this, FShowShortCutInHint, V); }

// Values above 100 are cut to 100, which CalcRecentBaseCount needs: its loop counts on a positive
// remainder.
void TBarManager::SetMostRecentItemsPercents(Byte V) {
    FMostRecentItemsPercents = std::min<Byte>(V, 100);
    CalcRecentBaseCount();
}

// Finds the smallest N of which the remaining percentage makes at least one whole, in integer
// division. At 95 percent it is 20, since 19 * 5 / 100 is 0 and 20 * 5 / 100 is 1; at 90 percent
// it is 10. At 100 percent no N would do and the loop would not end, so the count is 0.
void TBarManager::CalcRecentBaseCount() {
    const int P = FMostRecentItemsPercents;
    if (P >= 100) {
        FRecentBaseCount = 0;
        return;
    }
    int N = 1;
    while (N * (100 - P) / 100 <= 0) ++N;
    FRecentBaseCount = N;
}

void TBarManager::SetShowHelpButton(bool V) {
    if (V == FShowHelpButton) return;
    FShowHelpButton = V;
    if (IBarCustomizeNotifier* N = BarCustomizeNotifier()) N->HelpButtonChanged(this);
}

// The style's own numbers are set first, then the metrics derived from them, and then the windows
// are told, so that they find finished values. FChangingStyle stands throughout and is put back on
// the way out.
void TBarManager::SetStyle(TBarManagerStyle V) {
    if (V == FStyle) return;
    TBarScopedValue Changing(FChangingStyle, true);
    FStyle = V;
    switch (V) {
    case bmsStandard: FGrabOffset = 2, FGrabSize = 9, FMenuSeparatorIndent = 2; break;
    case bmsEnhanced: FGrabOffset = 1, FGrabSize = 6, FMenuSeparatorIndent = 12; break;
    case bmsFlat: FGrabOffset = 1, FGrabSize = 6, FMenuSeparatorIndent = 8; break;
    }
    CalcMetrics();
    if (FBars)
        for (int I = 0; I < FBars->Count(); ++I)
            if (IBarToolbarWindow* W = FBars->Items(I)->Control()) W->StyleChanged();
    if (IBarCustomizeNotifier* N = BarCustomizeNotifier()) N->AllPagesChanged(this);
}

// Derives the sizes from the icon size, the arrow width and the style. With small icons and an
// arrow width of 9 the glyph is 16, the button 23 by 22 and the arrow 9. Large icons give 32, 39
// by 38 and 18, which is raised to 19.
void TBarManager::CalcMetrics() {
    const int L = FLargeIcons ? 1 : 0;
    FGlyphSize = 16 * (1 + L);
    FDefaultButtonWidth = FGlyphSize + 7;
    FDefaultButtonHeight = FGlyphSize + 6;
    FArrowWidth = (1 + L) * FButtonArrowWidth;
    // The width is made odd first, and the flat style then takes one off, so a flat arrow is even:
    // 9 becomes 8. Swapping the two lines would turn that 8 back into 9.
    if (FArrowWidth % 2 == 0) ++FArrowWidth;
    if (IsFlat()) --FArrowWidth;
}

// The colours are offsets from the present system colours, so this runs again on
// WM_SYSCOLORCHANGE. The old brushes are deleted then: a brush handle must be fetched anew for
// painting and not kept.
void TBarManager::CreateFlatBrushes() {
    FFlatColors[0] = ShiftSysColor(COLOR_BTNFACE, 10, 10, 10);
    FFlatColors[1] = ShiftSysColor(COLOR_BTNFACE, 0, 0, 16);
    FFlatColors[2] = ShiftSysColor(COLOR_BTNFACE, -79, -62, -18);
    FFlatColors[3] = ShiftSysColor(COLOR_HIGHLIGHT, 172, 153, 104);
    for (int I = 0; I < 4; ++I) {
        if (FFlatBrushes[I]) DeleteObject(FFlatBrushes[I]);
        FFlatBrushes[I] = CreateSolidBrush(COLORREF(FFlatColors[I]));
    }
}

// The border belongs to the frame of the docks, so they are told and the bars are not.
void TBarManager::SetSunkenBorder(bool V) {
    if (V == FSunkenBorder) return;
    FSunkenBorder = V;
    for (int I = 0; I < DockControlCount(); ++I) GetDockControl(I)->FrameChanged();
}

// There is no test for an equal value: setting true again reads the system font anew. Setting
// false keeps the font as it is.
void TBarManager::SetUseSystemFont(bool V) {
    FUseSystemFont = V;
    if (V) UpdateSystemFont();
}

void TBarManager::SetWaitForDockingTime(Integer V) {
    if (V >= 0) FWaitForDockingTime = V;
}

// Reads the menu font of the system. With the system font in use the whole font is taken over;
// otherwise, if scaled, just its height, and the face and style of the chosen font stay. If the
// system does not answer, the font is left as it was.
void TBarManager::UpdateSystemFont() {
    NONCLIENTMETRICS M;
    if (!SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(M), &M, 0)) return;
    // The font's change handler would clear UseSystemFont; it is kept for the duration.
    TBarScopedValue Keep(FUseSystemFont, FUseSystemFont);
    // Tells FontChanged that the change comes from here, so that it goes straight to the new
    // handle and the bars instead of treating the font as the user's choice.
    TBarScopedValue Updating(FUpdatingSystemFont, true);
    if (FUseSystemFont) {
        HFONT H = CreateFontIndirect(&M.lfMenuFont);
        FFont->SetHandle(H);
        DeleteObject(H);
    } else if (FScaled) {
        FFont->SetHeight(M.lfMenuFont.lfHeight);
    }
}

// A change from outside means a font of its own, so the system font is switched off and, when
// scaled, the height is adjusted. Changes made by UpdateSystemFont skip that part. Both end with a
// new handle, and the bars and popup menus are told after it exists.
void TBarManager::FontChanged(TObject*) {
    if (!FUpdatingSystemFont) {
        FUseSystemFont = false;
        if (FScaled) {
            // Unbound while the height is adjusted, or that change would call this method again.
            // It is bound again on the way out, also after an exception; otherwise later font
            // changes would go unnoticed.
            FFont->OnChange = {};
            try {
                UpdateSystemFont();
            } catch (...) {
                FFont->OnChange.Bind(this, &TBarManager::FontChanged);
                throw;
            }
            FFont->OnChange.Bind(this, &TBarManager::FontChanged);
        }
    }
    CreateBarFontHandle(FFont.get(), FFontHandle, FScaled);
    if (FBars)
        for (int I = 0; I < FBars->Count(); ++I) FBars->Items(I)->FontChanged(nullptr);
    for (TBarPopupMenu* P : FPopupMenus) P->ManagerFontChanged();
}

void TBarManager::SetSelectedControl(TBarItemControl* Control) { FSelectedControl = Control; }

void TBarManager::SetCustomizing(bool Value) {
    if (Value == FCustomizing) return;
    if (IBarCustomization* C = BarCustomization()) C->SetCustomizing(this, Value);
    else FCustomizing = false;  // without the customizing part there is no customizing mode
}

// Null both without a main menu bar and when that bar has no window at present, so one test by the
// caller covers the two.
IBarWindow* TBarManager::MainMenuControl() const {
    return FMainMenuBar ? FMainMenuBar->ItemLinks()->BarControl() : nullptr;
}

// ---- Items ----

TBarItem* TBarManager::GetItem(int Index) const {
    return Index >= 0 && Index < ItemCount() ? FItems[size_t(Index)] : nullptr;
}

// Ignores case, as component names do; FindBarByName and FindBarByCaption compare exactly.
TBarItem* TBarManager::FindItemByName(const String& Name) const {
    for (TBarItem* I : FItems)
        if (I->Name().compare(Name, Qt::CaseInsensitive) == 0) return I;
    return nullptr;
}

// To is the item's place after the move, since it is taken out before it is inserted. Indexes out
// of range are ignored.
void TBarManager::MoveItem(int From, int To) {
    if (From < 0 || From >= ItemCount() || To < 0 || To >= ItemCount() || From == To) return;
    TBarItem* I = FItems[size_t(From)];
    FItems.erase(FItems.begin() + From);
    FItems.insert(FItems.begin() + To, I);
    DesignerModified();
}

void TBarManager::ExchangeItems(int A, int B) {
    if (A < 0 || A >= ItemCount() || B < 0 || B >= ItemCount()) return;
    std::swap(FItems[size_t(A)], FItems[size_t(B)]);
    DesignerModified();
}

// Gives a snapshot in the order of the item list, so the caller may renumber or free items while
// walking it. A negative category yields an empty list even though items can carry one: temporary
// items and those parked by a category move are not listed.
int TBarManager::GetItemsByCategory(int Category, std::vector<TBarItem*>& List) const {
    List.clear();
    if (Category < 0 || Category >= FCategories->Count()) return 0;
    for (TBarItem* I : FItems)
        if (I->Category() == Category) List.push_back(I);
    return int(List.size());
}

// While designing, the full list is kept, so that hidden items can still be reached. At run time
// the items not visible now or kept out of the command list are dropped.
int TBarManager::GetVisibleItemsByCategory(int Category, std::vector<TBarItem*>& List) const {
    GetItemsByCategory(Category, List);
    if (!FDesigning)
        List.erase(std::remove_if(List.begin(), List.end(),
                                  [](TBarItem* I) { return !I->IsVisibleNow() || I->IsHiddenInCommandList(); }),
                   List.end());
    return int(List.size());
}

void TBarManager::FreeAllItems() {
    // Each item leaves the list in its destructor.
    while (!FItems.empty()) FreeObject(FItems.back());
}

void TBarManager::RemoveItem(TBarItem* Item) { FItems.erase(std::remove(FItems.begin(), FItems.end(), Item), FItems.end()); }

// ---- Groups, docks, popup menus ----

TBarGroup* TBarManager::GetGroup(int Index) const {
    return Index >= 0 && Index < GroupCount() ? FGroups[size_t(Index)] : nullptr;
}

// A group belongs to one manager at a time: it leaves its former one before it joins. Adding it
// twice changes nothing.
void TBarManager::AddGroup(TBarGroup* Group) {
    if (!Group || std::find(FGroups.begin(), FGroups.end(), Group) != FGroups.end()) return;
    if (Group->FManager) Group->FManager->RemoveGroup(Group);
    FGroups.push_back(Group);
    Group->FManager = this;
}

void TBarManager::RemoveGroup(TBarGroup* Group) {
    FGroups.erase(std::remove(FGroups.begin(), FGroups.end(), Group), FGroups.end());
    // Cleared only if it still points here, so that a group which has joined another manager keeps
    // that one.
    if (Group && Group->FManager == this) Group->FManager = nullptr;
}

TBarGroup* TBarManager::CreateGroup() {
    auto* G = new TBarGroup(static_cast<TComponent*>(FOwnerForm));
    AddGroup(G);
    return G;
}

TDockControl* TBarManager::GetDockControl(int Index) const {
    return Index >= 0 && Index < DockControlCount() ? FDockControls[size_t(Index)] : nullptr;
}

// The free notification brings a dying dock to RemoveDockControl by way of Notification.
void TBarManager::AddDockControl(TDockControl* Dock) {
    if (!Dock || std::find(FDockControls.begin(), FDockControls.end(), Dock) != FDockControls.end()) return;
    FDockControls.push_back(Dock);
    Dock->FreeNotification(this);
}

// Forgets a dock in its safe order for the bars: those on it are hidden while it can still be
// reached, and then the pointers to it are cleared. A dock that is not in the list is ignored, so
// the calls from teardown and from Notification may both come.
void TBarManager::RemoveDockControl(TDockControl* Dock) {
    auto It = std::find(FDockControls.begin(), FDockControls.end(), Dock);
    if (It == FDockControls.end()) return;
    // The form frees its child controls before its window goes: the layout is kept while whole.
    if (FOwnerForm && FOwnerForm->IsDestroying()) SaveLayoutOnDestroy();
    if (FBars)
        for (int I = 0; I < FBars->Count(); ++I) {
            TBar* B = FBars->Items(I);
            // Hidden before the pointers below are cleared, as GetDockControl must still find the
            // dock the bar sits on.
            if (B->GetDockControl() == Dock && B->Visible()) B->SetVisible(false);
            if (B->FDockControl == Dock) B->FDockControl = nullptr;
            if (B->FDockedDockControl == Dock) B->FDockedDockControl = nullptr;
            if (B->FPendingDockControl == Dock) B->FPendingDockControl = nullptr;
        }
    // Searched for again and not taken from It: hiding the bars runs other code in between, which
    // could have changed the list.
    FDockControls.erase(std::find(FDockControls.begin(), FDockControls.end(), Dock));
    Dock->RemoveFreeNotification(this);
    if (FBars) FBars->ClearEdgeDock(Dock);
    // A dock that lives on takes its parent's colour again instead of the manager's dock colour.
    // One being destroyed is not touched any more.
    if (!Dock->IsDestroying()) Dock->SetParentColor(true);
}

TBarPopupMenu* TBarManager::GetPopupMenu(int Index) const {
    return Index >= 0 && Index < PopupMenuCount() ? FPopupMenus[size_t(Index)] : nullptr;
}

void TBarManager::RemovePopupMenu(TBarPopupMenu* Menu) {
    FPopupMenus.erase(std::remove(FPopupMenus.begin(), FPopupMenus.end(), Menu), FPopupMenus.end());
}

TBar* TBarManager::FindBarByCaption(const String& Caption) const {
    for (int I = 0; FBars && I < FBars->Count(); ++I)
        if (FBars->Items(I)->Caption() == Caption) return FBars->Items(I);
    return nullptr;
}

TBar* TBarManager::FindBarByName(const String& Name) const {
    for (int I = 0; FBars && I < FBars->Count(); ++I)
        if (FBars->Items(I)->Name() == Name) return FBars->Items(I);
    return nullptr;
}

// ---- Categories ----

TBarItemVisible TBarManager::GetCategoryItemsVisible(int Index) const {
    // A bad index answers ivNever, but a category without a record answers ivAlways, since a
    // record is made only when a setting is written.
    if (Index < 0 || Index >= FCategories->Count()) return ivNever;
    TBarCategoryInfo* I = FCategories->Info(Index);
    return I ? I->ItemsVisible : ivAlways;
}

// Carries a category's new visibility to its items and, at run time with AutoHideEmptyBars, hides
// bars that lose their last available link or brings back those hidden for that reason.
void TBarManager::SetCategoryItemsVisible(int Index, TBarItemVisible Value) {
    if (Index < 0 || Index >= FCategories->Count()) return;
    // Read before the record is changed: the old value decides below which items follow.
    const TBarItemVisible Old = GetCategoryItemsVisible(Index);
    TBarCategoryInfo* Info = FCategories->NeedInfo(Index);
    // While loading, the items may not be there yet, so the value waits in the record until Loaded
    // calls this method again.
    if (IsLoading()) {
        Info->LoadedItemsVisible = Value;
        return;
    }
    Info->ItemsVisible = Value;
    const bool SavedLock = FUpdateLock;
    const bool RunTime = !FDesigning;
    // Bars with no available link before the change. They are left out of the hiding, so that a
    // bar that was empty anyway is not marked as hidden by this call.
    std::vector<TBar*> EmptyBefore;
    auto HasAvailable = [](TBar* B) { return B->ItemLinks()->GetAvailableLinkCount() > 0; };
    if (RunTime) {
        if (FAutoHideEmptyBars)
            for (int I = 0; I < FBars->Count(); ++I)
                if (!HasAvailable(FBars->Items(I))) EmptyBefore.push_back(FBars->Items(I));
        SetUpdateLock(true);
    }
    // Runs after the items have changed, on the normal way and after an exception alike, so that
    // the update lock does not stay on.
    auto Finish = [&] {
        if (!RunTime) return;
        if (FAutoHideEmptyBars)
            for (int I = 0; I < FBars->Count(); ++I) {
                TBar* B = FBars->Items(I);
                const bool Was = std::find(EmptyBefore.begin(), EmptyBefore.end(), B) != EmptyBefore.end();
                if (Value == ivNever && !HasAvailable(B) && !Was) {
                    B->SetVisible(false);
                    B->SetAutoHidden(true);
                } else if (Value == ivAlways && HasAvailable(B) && B->AutoHidden()) {
                    // Only bars that were hidden for being empty come back; a bar the user closed
                    // carries no such mark and stays closed.
                    B->SetVisible(true);
                    B->SetAutoHidden(false);
                }
            }
        // Released last, after the bars were hidden or shown, so that the docks arrange themselves
        // once for the whole change. A lock the caller already held stays on.
        SetUpdateLock(SavedLock);
    };
    try {
        std::vector<TBarItem*> Items;
        GetItemsByCategory(Index, Items);
        if (Value == ivAlways) std::reverse(Items.begin(), Items.end());
        // An item follows if it still has the category's old value. If the category goes from
        // ivAlways to ivNever, an item with some other setting of its own keeps it.
        for (TBarItem* I : Items)
            if (I->Visible() == Old) I->SetVisible(Value);
    } catch (...) {
        Finish();
        throw;
    }
    Finish();
    if (Value != Old) DesignerModified();
}

bool TBarManager::GetCategoryVisible(int Index) const {
    if (Index < 0 || Index >= FCategories->Count()) return false;
    TBarCategoryInfo* I = FCategories->Info(Index);
    return I ? I->Visible : true;
}

// Changes the category's own flag and leaves the items alone, unlike SetCategoryItemsVisible.
void TBarManager::SetCategoryVisible(int Index, bool Value) {
    if (Index < 0 || Index >= FCategories->Count() || Value == GetCategoryVisible(Index)) return;
    FCategories->NeedInfo(Index)->Visible = Value;
    DesignerModified();
}

// Translates a position among the visible categories into an index of the full list. With the
// second of three hidden, N = 1 gives 2: the first raises Seen to 0, the hidden one is not
// counted, and the third raises it to 1. While designing, hidden categories count too, so N is
// returned as it is. Too large an N gives -1.
int TBarManager::GetVisibleCategoryIndex(int N) const {
    if (FDesigning) return N;
    int Seen = -1;
    for (int I = 0; I < FCategories->Count(); ++I)
        if (GetCategoryVisible(I) && ++Seen == N) return I;
    return -1;
}

// ---- Metrics and state ----

int TBarManager::FrameWidth() const { return IsFlat() ? 3 : GetSystemMetrics(SM_CXFRAME); }
int TBarManager::FrameHeight() const { return IsFlat() ? 3 : GetSystemMetrics(SM_CYFRAME); }

void TBarManager::CloseMenus() {
    if (IBarWindow* W = ActiveBarControl()) W->HideAll();
}

// The lock is a flag and not a counter: a second true does nothing and the first false releases
// it. Code that may run inside another lock must therefore remember the old value and put it back,
// as TBarUpdateLock does.
void TBarManager::SetUpdateLock(bool Value) {
    if (Value == FUpdateLock) return;
    FUpdateLock = Value;
    // The dock sites stop drawing while locked and draw their frames again when released.
    for (TDockControl* D : FDockControls)
        if (D->Visible() && D->HandleAllocated()) {
            SendMessage(D->Handle(), WM_SETREDRAW, Value ? 0 : 1, 0);
            // A WM_NCPAINT with 1 asks for the whole frame, which was not drawn while redrawing
            // was off.
            if (!Value) SendMessage(D->Handle(), WM_NCPAINT, 1, 0);
        }
    if (!FBars) return;
    for (int I = 0; I < FBars->Count(); ++I) FBars->Items(I)->SetLockUpdate(Value);
    // After the bars are released, so that the docks arrange rows from their final sizes.
    if (!Value) UpdateDocks();
}

void TBarManager::UpdateDocks() {
    for (TDockControl* D : std::vector<TDockControl*>(FDockControls)) D->UpdateDock();
}

// Silent while loading and destroying and at run time, so the setters may call it without tests of
// their own.
void TBarManager::DesignerModified() {
    if (IsLoading() || IsDestroying() || !FDesigning) return;
    BarDesigner().Modified(FOwnerForm);
}

// The command list shows items by category, so an item with a negative one, such as a temporary
// item, does not concern it.
void TBarManager::ItemChanged(TBarItem* Item) {
    if (!Item || Item->Category() < 0 || !FDesigning || IsLoading() || IsDestroying()) return;
    if (IBarCustomizeNotifier* N = BarCustomizeNotifier()) N->CommandListChanged(this);
}

// ---- Customizing menus ----

void TBarManager::AddCustomizeItem(TBarItemLinks* Links, bool BeginGroup, TClass ItemClass) {
    // The class is tested because the new component is cast to TBarItem without a check in the
    // next step.
    if (!FCanCustomize || !Links || !ItemClass || !ItemClass->InheritsFrom(TBarItem::StaticClass())) return;
    auto* Item = static_cast<TBarItem*>(ItemClass->NewComponent(nullptr));
    Item->AttachToManager(this);
    AddTemporaryItem(Item);
    Item->SetCaption(LoadStr(sBarCustomize));
    // Greyed out while a customizing part is already listening.
    Item->SetEnabled(BarCustomizeNotifier() == nullptr);
    // Marks the entry for ToolbarItemClick, which also serves the bar entries; those carry the
    // index of their bar in the tag.
    Item->SetTag(1000);
    Item->OnClick.Bind(this, &TBarManager::ToolbarItemClick);
    TBarItemLink* L = Links->Add();
    L->SetItem(Item);
    L->SetBeginGroup(BeginGroup);
}

// Fills a menu with one check entry per bar that may be closed and is not kept hidden. The
// program's handler runs next and can add entries of its own, and the customizing entry closes the
// list.
void TBarManager::BuildToolbarsMenu(TBarItemLinks* Links) {
    if (!Links) return;
    for (int I = 0; I < FBars->Count(); ++I) {
        TBar* B = FBars->Items(I);
        if (!B->CanClose() || B->Hidden()) continue;
        auto* Item = new TBarButton(nullptr);
        Item->AttachToManager(this);
        AddTemporaryItem(Item);
        Item->SetCaption(B->Caption());
        // The position among the bars and not among the menu entries, as skipped bars leave gaps:
        // if bar 1 cannot be closed, the second entry carries 2.
        Item->SetTag(I);
        Item->OnClick.Bind(this, &TBarManager::ToolbarItemClick);
        Item->SetButtonStyle(bsChecked);
        Item->SetDown(B->Visible());
        Links->Add()->SetItem(Item);
    }
    DoShowToolbarsPopup(Links);
    AddCustomizeItem(Links, true, TBarButton::StaticClass());
}

// Tag 1000 is the customizing entry, and other tags are bar indexes. The range is tested again
// because bars may have been deleted since the menu was built.
void TBarManager::ToolbarItemClick(TObject* Sender) {
    auto* Item = static_cast<TBarItem*>(Sender);
    if (Item->Tag() == 1000) {
        SetCustomizing(true);
        return;
    }
    if (Item->Tag() >= 0 && Item->Tag() < FBars->Count()) {
        TBar* B = FBars->Items(Item->Tag());
        B->SetVisible(!B->Visible());
    }
}

// ---- Events ----

void TBarManager::DoClickItem(TBarItem* Item) {
    if (OnClickItem) OnClickItem(this, Item);
}

// The bar's own refusal comes first. For floating and for the edge docks the manager's NotDocking
// decides, while other docks are asked themselves. The program's event comes last and is handed
// the result so far.
bool TBarManager::DoDocking(TBar* Bar, TBarDockingStyle Style, TDockControl* DockControl) {
    bool Result;
    if (Bar->NotDocking().Contains(Style)) {
        Result = false;
    } else if (!DockControl || DockControl->IsEdgeDock()) {
        Result = !FNotDocking.Contains(Style);
    } else {
        Result = DockControl->CanDocking(Bar);
    }
    if (OnDocking) OnDocking(Bar, Style, DockControl, Result);
    return Result;
}

void TBarManager::DoBarAfterReset(TBar* Bar) {
    if (OnBarAfterReset) OnBarAfterReset(this, Bar);
}
void TBarManager::DoBarBeforeReset(TBar* Bar) {
    if (OnBarBeforeReset) OnBarBeforeReset(this, Bar);
}
void TBarManager::DoBarClose(TBar* Bar) {
    if (OnBarClose) OnBarClose(this, Bar);
}
void TBarManager::DoBarDockingStyleChange(TBar* Bar) {
    // Bars put in place by Loaded are not a change made by the user, so neither the event nor the
    // designer hears of them.
    if (FBars && FBars->Loading()) return;
    if (OnBarDockingStyleChange) OnBarDockingStyleChange(this, Bar);
    DesignerModified();
}
void TBarManager::DoCloseButtonClick() {
    if (OnCloseButtonClick) OnCloseButtonClick(this);
}
void TBarManager::DoHelpButtonClick() {
    if (OnHelpButtonClick) OnHelpButtonClick(this);
}
void TBarManager::DoShowCustomizingPopup(TBarItemLinks* ItemLinks) {
    if (OnShowCustomizingPopup) OnShowCustomizingPopup(this, ItemLinks);
}
void TBarManager::DoShowToolbarsPopup(TBarItemLinks* ItemLinks) {
    if (OnShowToolbarsPopup) OnShowToolbarsPopup(this, ItemLinks);
}

// The main menu bar is asked first and even when it is not visible; the other bars are asked only
// while they are. The first to take the key ends the search.
bool TBarManager::DispatchShortCut(Word Key) {
    if (Key == 0 || !FBars) return false;
    if (FMainMenuBar && FMainMenuBar->IsShortCut(Key)) return true;
    for (int I = 0; I < FBars->Count(); ++I) {
        TBar* B = FBars->Items(I);
        if (B != FMainMenuBar && B->Visible() && B->IsShortCut(Key)) return true;
    }
    return false;
}

// ---- Streaming and component overrides ----

void TBarManager::ReadState(TReader* Reader) {
    inherited::ReadState(Reader);
    ++FReadCount;
}

// Applies what was parked while reading. Sub-items and item visibility come first, then the bars
// built from them, then the user's stored layout over the design, then the docks and finally the
// categories.
void TBarManager::Loaded() {
    inherited::Loaded();
    if (FUpdateLock) return;
    {
        TBars* Bars = FBars;
        struct TLoadingScope {
            TBars* B;
            ~TLoadingScope() { B->SetLoading(false); }
        } Scope{Bars};
        // Stands for the whole block and is cleared by the scope object, also when a stored layout
        // fails to load with an exception. DoBarDockingStyleChange stays quiet meanwhile.
        Bars->SetLoading(true);
        for (TBarItem* I : std::vector<TBarItem*>(FItems)) {
            if (auto* S = dynamic_cast<TCustomBarSubItem*>(I)) S->ItemLinks()->ApplyLoadedState(true);
            I->SetVisible(I->LoadedVisible());
        }
        for (int I = 0; I < FBars->Count(); ++I) {
            TBar* B = FBars->Items(I);
            // Set before the stored layout is read, so it marks the bars that came with the form
            // and not those a layout adds.
            B->FIsPredefined = true;
            B->ItemLinks()->ApplyLoadedState(true);
            B->ApplyLoaded();
        }
        // Neither a form being designed nor the copy made by BuildDesignLayoutForm takes the
        // user's layout: both must show the design as it was made. With both stores switched on,
        // the ini file is read last and so has the final say.
        if (!FDesigning && !BuildingDesignLayout()) {
            if (FStoreInRegistry) LoadLayoutFromRegistry(FRegistryPath);
            if (FStoreInIniFile) LoadLayoutFromIniFile(FIniFileName);
        }
    }
    // The docks arrange the rows the bars were placed in while loading.
    UpdateDocks();
    // Comes after the inherited Loaded has ended the loading state; before that,
    // SetCategoryItemsVisible would just park the value once more.
    for (int I = 0; I < FCategories->Count(); ++I)
        if (TBarCategoryInfo* Info = FCategories->Info(I)) SetCategoryItemsVisible(I, Info->LoadedItemsVisible);
}

// Clears what points to a component being freed. The image lists go through their setters, which
// also withdraw the change link and tell the items concerned.
void TBarManager::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FHotImages) SetHotImages(nullptr);
    if (AComponent == FImages) SetImages(nullptr);
    if (AComponent == FLargeImages) SetLargeImages(nullptr);
    if (auto* D = dynamic_cast<TDockControl*>(AComponent)) RemoveDockControl(D);
    // The links themselves stay in the list, and just the pointer to the freed control or menu is
    // cleared. The list may be missing while the manager is being built.
    for (int I = 0; FPopupMenuLinks && I < FPopupMenuLinks->Count(); ++I) {
        TBarPopupMenuLink* L = FPopupMenuLinks->Items(I);
        if (static_cast<TComponent*>(L->Control()) == AComponent) L->SetControl(nullptr);
        if (L->PopupMenu() == AComponent) L->SetPopupMenu(nullptr);
    }
}

// Names what is stored with the form as children of the manager: groups and items owned by Root.
// Items with a negative category are temporary and are left out. Groups may come before the items
// because they store names and not pointers.
void TBarManager::GetChildren(TGetChildProc Proc, TComponent* Root) {
    for (TBarGroup* G : FGroups)
        if (G->Owner() == Root) Proc(G);
    for (TBarItem* I : FItems)
        if (I->Owner() == Root && I->Category() >= 0) Proc(I);
}

// While designing, items named after the manager follow its new name: with BarManager1 renamed to
// Main, BarManager1Button2 becomes MainButton2. Items of another owner and names that merely equal
// the old one are left alone.
void TBarManager::SetName(const String& NewName) {
    const String OldName = Name();
    inherited::SetName(NewName);
    if (!FDesigning || OldName.isEmpty() || OldName == NewName) return;
    for (TBarItem* I : FItems) {
        if (I->Owner() != Owner() || I->Name().size() <= OldName.size()) continue;
        if (!I->Name().startsWith(OldName, Qt::CaseInsensitive)) continue;
        // A new name already taken or not allowed leaves that item with its old one, and the
        // others still get theirs.
        try {
            I->SetName(NewName + I->Name().mid(OldName.size()));
        } catch (const EComponentError&) {
        }
    }
}

void TBarManager::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    // Fixes the order of the stored list, as the values carry no names. Changing it would give the
    // sizes in existing forms to the wrong docks.
    static const TBarDockingStyle Order[4] = {dsLeft, dsRight, dsTop, dsBottom};
    Filer->DefineProperty(
        QStringLiteral("DockControlHeights"),
        [this](TReader* R) {
            R->ReadListBegin();
            for (TBarDockingStyle S : Order) {
                // A shorter list is accepted and leaves the remaining docks as they are; surplus
                // values are skipped so that the reader ends up behind the list.
                if (R->EndOfList()) break;
                const Integer V = R->ReadInteger();
                if (TDockControl* D = FBars->EdgeDock(S)) D->SetDepthSize(V);
            }
            while (!R->EndOfList()) R->SkipValue();
            R->ReadListEnd();
        },
        [this](TWriter* W) {
            W->WriteListBegin();
            for (TBarDockingStyle S : Order) {
                TDockControl* D = FBars->EdgeDock(S);
                // A missing dock is written as 0, so that the values after it keep their place.
                W->WriteInteger(D ? D->DepthSize() : 0);
            }
            W->WriteListEnd();
        },
        true);
}

// ---- Design layout and usage data ----

namespace {
// Shared by the whole program, because the manager it concerns is created by the reader and asks
// for it in its own Loaded, where nobody could have set a member of it.
bool GBuildingDesignLayout = false;

// The form a design layout is read into.
class TBarTempForm : public TForm {
    DECLARE_CLASS(TBarTempForm, TForm)
public:
    using TForm::TForm;
};
IMPLEMENT_CLASS(TBarTempForm, TForm)

// Event bindings are left out of the copy. Only properties that are events of their class go: a
// property that merely begins with "On" (a bar's OneOnRow) stays.
void DropEvents(TFormObject& O) {
    // The handlers are methods of the real form and cannot be found in the temporary one. Children
    // are treated the same way, to any depth.
    TClass C = GetClass(O.ClassName);
    auto IsEvent = [C](const TFormProperty& P) {
        if (!P.Name.startsWith(QLatin1String("On"), Qt::CaseInsensitive)) return false;
        // When the class or the property is not known, a name beginning with "On" is taken for an
        // event and dropped.
        const TPropInfo* I = C ? GetPropInfo(C, P.Name) : nullptr;
        return !I || I->Kind == tkMethod;
    };
    O.Properties.erase(std::remove_if(O.Properties.begin(), O.Properties.end(), IsEvent), O.Properties.end());
    for (TFormObject& Child : O.Children) DropEvents(Child);
}

// Searches depth first; name and class must both match, ignoring case. The pointer returned points
// into the given tree and is good only as long as that tree is.
const TFormObject* FindObject(const TFormObject& O, const String& Name, const String& ClassName) {
    for (const TFormObject& C : O.Children) {
        if (C.Name.compare(Name, Qt::CaseInsensitive) == 0 && C.ClassName.compare(ClassName, Qt::CaseInsensitive) == 0)
            return &C;
        if (const TFormObject* F = FindObject(C, Name, ClassName)) return F;
    }
    return nullptr;
}

}  // namespace

bool TBarManager::BuildingDesignLayout() { return GBuildingDesignLayout; }

// Builds a second manager from the form's resource, in a form of its own because a form takes only
// one. It gives null if the form has no resource text or this manager is not in it. The caller
// owns the form returned.
TCustomForm* TBarManager::BuildDesignLayoutForm() {
    if (!FOwnerForm) return nullptr;
    const String Text = FormResourceText(FOwnerForm->ClassName());
    if (Text.isNull()) return nullptr;
    TWaitCursor Cursor;
    const TFormObject Root = ParseFormText(Text);
    const TFormObject* Own = FindObject(Root, Name(), ClassName());
    if (!Own) return nullptr;
    TFormObject Temp;
    Temp.Name = QStringLiteral("TempForm");
    Temp.ClassName = QStringLiteral("TBarTempForm");
    // Two sizes are enough, a width and a height, given either for the whole form or for its
    // client area; further ones are passed over.
    int Sizes = 0;
    for (const TFormProperty& P : Root.Properties) {
        static const char* const SizeNames[] = {"Width", "Height", "ClientWidth", "ClientHeight"};
        for (const char* N : SizeNames)
            if (Sizes < 2 && P.Name.compare(QLatin1String(N), Qt::CaseInsensitive) == 0) {
                Temp.Properties.push_back(P);
                ++Sizes;
            }
    }
    Temp.Children.push_back(*Own);
    // Done on the copy, so that Root stays as it was parsed.
    DropEvents(Temp.Children.back());
    // The reader finds classes by name, so this one must be registered before the text is read.
    RegisterClass(TBarTempForm::StaticClass());
    // Frees the form if reading throws; ownership passes to the caller only at the end.
    std::unique_ptr<TBarTempForm, TFreeObject> Form(new TBarTempForm(nullptr));
    {
        // Set for the reading alone, so that the copy's Loaded does not lay the user's stored
        // layout over the design.
        TBarScopedValue Building(GBuildingDesignLayout, true);
        ReadComponentFromText(FormObjectToText(Temp), Form.get());
    }
    if (auto* Copy = dynamic_cast<TBarManager*>(Form->FindComponent(Name()))) {
        // Otherwise freeing the temporary form would have the copy save the design layout over the
        // user's own in SaveLayoutOnDestroy.
        Copy->SetStoreInIniFile(false);
        Copy->SetStoreInRegistry(false);
    }
    return Form.release();
}

// Sets the usage data of the menus and bars back to that of the design, taken from a temporary
// copy of it. Without such a copy nothing is changed.
void TBarManager::ResetUsageData() {
    TBarUpdateLock Guard(this);
    std::unique_ptr<TCustomForm, TFreeObject> Layout(BuildDesignLayoutForm());
    if (!Layout) return;
    auto* Copy = dynamic_cast<TBarManager*>(Layout->FindComponent(Name()));
    if (!Copy) return;
    // Sub-items are paired by name, since their order may have changed and new ones may have come.
    // Those the design does not know keep their data.
    for (TBarItem* I : std::vector<TBarItem*>(FItems)) {
        auto* S = dynamic_cast<TCustomBarSubItem*>(I);
        auto* D = S ? dynamic_cast<TCustomBarSubItem*>(Layout->FindComponent(S->Name())) : nullptr;
        if (D) S->ItemLinks()->CopyMostRecentlyUsed(D->ItemLinks());
    }
    // Bars are paired by position, and the shorter list sets the limit, so bars beyond the
    // design's count keep their data.
    for (int I = 0; I < FBars->Count() && I < Copy->Bars()->Count(); ++I)
        FBars->Items(I)->ItemLinks()->CopyMostRecentlyUsed(Copy->Bars()->Items(I)->ItemLinks());
}

// The second button, No, is the default, so a hasty Enter resets nothing. Without an application
// object the answer counts as No.
void TBarManager::AskResetUsageData() {
    const String Title = Application ? Application->Title : String();
    const int Answer = Application ? Application->MessageBox(LoadStr(sBarResetUsageData), Title,
                                                             MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2)
                                   : IDNO;
    if (Answer == IDYES) ResetUsageData();
}

// ---- Owner-form messages ----

void TBarManager::AddBarToShow(TBar* Bar) {
    // Holds a bar that is to be shown until the form's window exists; WM_CREATE in
    // HandleOwnerFormMessage empties the list. A bar waits in it just once.
    if (Bar && std::find(FBarsToShow.begin(), FBarsToShow.end(), Bar) == FBarsToShow.end()) FBarsToShow.push_back(Bar);
}

void TBarManager::RemoveBarToShow(TBar* Bar) {
    FBarsToShow.erase(std::remove(FBarsToShow.begin(), FBarsToShow.end(), Bar), FBarsToShow.end());
}

// Tells whether activation goes to something that belongs to this manager: a toolbar, one of its
// menus or a popup menu. The form then counts as still active.
bool TBarManager::IsOwnBarWindow(HWND Window) const {
    if (!Window || !FBars) return false;
    if (BarWindowManager(Window) == this) return true;  // a toolbar or any of its menus
    for (int I = 0; I < FBars->Count(); ++I)
        if (IBarToolbarWindow* W = FBars->Items(I)->Control(); W && W->WindowHandle() == Window) return true;
    for (TBarPopupMenu* P : FPopupMenus)
        if (IBarWindow* W = P->ItemLinks()->BarControl(); W && W->WindowHandle() == Window) return true;
    return false;
}

// Follows the messages of the owner form, so that the bars, which have windows of their own, are
// shown, hidden, coloured and placed along with it.
void TBarManager::HandleOwnerFormMessage(UINT Message, WPARAM WParam, LPARAM LParam) {
    // A form being destroyed only saves its layout (layout storage, when switched on).
    if (FOwnerForm && FOwnerForm->IsDestroying()) {
        if (Message == WM_DESTROY) SaveLayoutOnDestroy();
        return;
    }
    switch (Message) {
    case WM_CREATE: {
        std::vector<TBar*> Show;
        // Swapped out before the bars are shown, as showing one may change the waiting list. They
        // are then shown last to first.
        Show.swap(FBarsToShow);
        for (auto It = Show.rbegin(); It != Show.rend(); ++It) (*It)->SetVisible(true);
        break;
    }
    case WM_ACTIVATE: {
        // Going over to one of the manager's own bars is no real deactivation; without this test a
        // click on a floating bar would hide it.
        if (LOWORD(WParam) == WA_INACTIVE && IsOwnBarWindow(reinterpret_cast<HWND>(LParam))) break;
        // Read before the next call, which shows or hides windows and can so send this message
        // again. Such a nested one is not passed on to the MDI child or the customizing dialog,
        // and the exchange comes to an end.
        const bool Nested = FUpdatingFloatingBars;
        UpdateFloatingBars(LOWORD(WParam) != WA_INACTIVE, reinterpret_cast<HWND>(LParam));
        // The active MDI child's caption and bars follow the frame; while customizing only its
        // deactivation does, as the dialog is what is active then.
        if (!Nested && FOwnerForm && FOwnerForm->FormStyle() == fsMDIForm && (WParam == 0 || !IsCustomizing()))
            if (const HWND Client = FOwnerForm->ClientHandle())
                if (const HWND Child = reinterpret_cast<HWND>(SendMessage(Client, WM_MDIGETACTIVE, 0, 0)))
                    SendMessage(Child, WM_ACTIVATE, WParam, LParam);
        // The locked form activated while customizing: the dialog is what the user works in. It gets the
        // form's window as the one that lost activation, so it does not send the message back.
        if (!Nested && LOWORD(WParam) != WA_INACTIVE && FCustomizing && FOwnerForm && FOwnerForm->HandleAllocated() &&
            !IsWindowEnabled(FOwnerForm->Handle()))
            if (IBarCustomizeNotifier* N = BarCustomizeNotifier())
                if (HWND Dialog = N->DialogWindow(this))
                    SendMessage(Dialog, WM_ACTIVATE, WParam, reinterpret_cast<LPARAM>(FOwnerForm->Handle()));
        break;
    }
    // Both kinds of brushes are made from system colours and would keep the old ones.
    case WM_SYSCOLORCHANGE:
        CreateDitherBrush();
        CreateFlatBrushes();
        break;
    case WM_WININICHANGE:
        if (WParam == SPI_SETNONCLIENTMETRICS) UpdateSystemFont();
        else if (WParam == SPI_SETWORKAREA) KeepFloatingBarsOnScreen();
        break;
    case WM_ACTIVATEAPP:
        // The whole program loses activation: without another window to look at, the floating bars
        // are hidden in any case, and no item stays selected.
        if (!WParam) {
            UpdateFloatingBars(false, nullptr);
            SetSelectedControl(nullptr);
        }
        break;
    case WM_WINDOWPOSCHANGING:
        // Floating bars are windows of their own and would stay on the screen when the form is
        // hidden.
        if (LParam && (reinterpret_cast<const WINDOWPOS*>(LParam)->flags & SWP_HIDEWINDOW))
            UpdateFloatingBars(false, nullptr);
        break;
    case WM_DISPLAYCHANGE:
        KeepFloatingBarsOnScreen();
        break;
    case WM_HELP:
        if (const auto* Info = reinterpret_cast<const HELPINFO*>(LParam);
            Info && Info->iContextType == HELPINFO_WINDOW && !FDesigning && BarWindowFactory().ContextHelp)
            BarWindowFactory().ContextHelp(this, *Info);
        break;
    case WM_SYSCOMMAND: {
        // Windows uses the four low bits of the command itself, so they are masked before
        // comparing: 0xF032 then counts as SC_MAXIMIZE, which is 0xF030.
        const WPARAM Command = WParam & 0xFFF0;
        if (Command == SC_CLOSE && FDesigning) CloseMenus();
        for (int I = 0; FBars && I < FBars->Count(); ++I) {
            IBarToolbarWindow* W = FBars->Items(I)->Control();
            // A docked bar goes with the form's window; only floating ones must be hidden and
            // shown here.
            if (!W || W->DockingStyle() != dsNone) continue;
            if ((Command == SC_MINIMIZE || Command == SC_CLOSE) && W->IsShown()) W->Hide();
            else if (Command == SC_MAXIMIZE || Command == SC_RESTORE) W->ShowNoActivate();
        }
        break;
    }
    default: break;
    }
}

// Shows the floating bars when the form becomes active and hides them when it stops being so.
// OtherWindow is the window on the other side of the change, or null.
void TBarManager::UpdateFloatingBars(bool Active, HWND OtherWindow) {
    if (FUpdatingFloatingBars || !FBars) return;
    // Showing and hiding windows can activate others and lead back here; the flag ends such a call
    // at once.
    TBarScopedValue Updating(FUpdatingFloatingBars, true);
    auto Floating = [this](auto&& Fn) {
        for (int I = 0; I < FBars->Count(); ++I)
            if (IBarToolbarWindow* W = FBars->Items(I)->Control();
                W && FBars->Items(I)->Visible() && W->DockingStyle() == dsNone)
                Fn(W);
    };
    if (Active) {
        // A minimized form can be the active one, but its bars stay hidden until it is restored.
        const bool Minimized = FOwnerForm && FOwnerForm->HandleAllocated() && IsIconic(FOwnerForm->Handle());
        if (!Minimized) Floating([](IBarToolbarWindow* W) { W->ShowNoActivate(); });
    } else {
        // An open menu of this manager is closed; one of another manager is left to its own form.
        if (IBarWindow* A = ActiveBarControl(); A && A->ItemLinks() && A->ItemLinks()->BarManager() == this)
            A->HideAll();
        // Another window of this program that is no form (a hint, a drop-down) keeps them.
        bool Keep = false;
        if (OtherWindow && IsWindow(OtherWindow))
            Keep = !dynamic_cast<TCustomForm*>(TWinControl::FindControl(OtherWindow));
        // The bars go when there is no other window or when it is a form. A hint or a drop-down
        // window of the program does not hide them.
        if (!Keep) {
            Floating([](IBarToolbarWindow* W) { W->Hide(); });
            // Has the form's title bar drawn as inactive, in step with the bars just hidden.
            if (FOwnerForm && FOwnerForm->HandleAllocated()) SendMessage(FOwnerForm->Handle(), WM_NCACTIVATE, 0, 0);
        }
    }
}

// Brings floating bars back into the work area after the screen, its resolution or the taskbar has
// changed. The centre of the owner form decides which work area is meant.
void TBarManager::KeepFloatingBarsOnScreen() {
    if (!FBars) return;
    TPoint Centre;
    if (FOwnerForm) Centre = TPoint(FOwnerForm->Left() + FOwnerForm->Width() / 2, FOwnerForm->Top() + FOwnerForm->Height() / 2);
    const TRect W = GetWorkArea(Centre);
    for (int I = 0; I < FBars->Count(); ++I) {
        TBar* B = FBars->Items(I);
        if (B->DockingStyle() != dsNone) continue;
        IBarToolbarWindow* Win = B->Control();
        TRect R;
        if (Win) {
            R = Win->BoundsRect();
        } else {
            // A bar without a window is judged by its stored place and client size plus the
            // borders of the floating state, so that it opens in view later.
            R.Left = B->FloatLeft();
            R.Top = B->FloatTop();
            R.Right = R.Left + B->FloatClientWidth() + B->HorzBorderSize(dsNone);
            R.Bottom = R.Top + B->FloatClientHeight() + B->VertBorderSize(dsNone);
        }
        auto MoveBy = [&R](int DX, int DY) {
            R.Left += DX, R.Right += DX, R.Top += DY, R.Bottom += DY;
        };
        // Bottom comes before top and right before left, so that for a bar larger than the area
        // the top left corner wins. In an area from 0 to 1000, a bar from 950 to 1050 moves up by
        // 50; one from 0 to 1200 moves up by 200 and then back down by 200.
        if (R.Bottom > W.Bottom) MoveBy(0, W.Bottom - R.Bottom);
        if (R.Top < W.Top) MoveBy(0, W.Top - R.Top);
        if (R.Right > W.Right) MoveBy(W.Right - R.Right, 0);
        if (R.Left < W.Left) MoveBy(W.Left - R.Left, 0);
        if (Win) {
            Win->SetBoundsRect(R);
        } else {
            // Only the place is written back, as moving does not change the size.
            B->SetFloatLeft(R.Left);
            B->SetFloatTop(R.Top);
        }
    }
}
