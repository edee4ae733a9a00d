/*
 * Builds short-lived menus from temporary items and applies their choices to item links or bars.
 * The customizing popup edits the link in GCustomizingLink: its entries carry tags, PrepareForLink
 * loads the link's state into them, and ItemClick writes changes back. The quick bar is driven by
 * the mark of its source toolbar: BarMarkStateChanged creates it on state 2 and closes it on other
 * states, so code that wants it gone resets the mark. At most one customizing popup and one quick
 * bar are registered at a time, in file-level globals.
 */
#include "BarCustomizingPopups.h"

#include "BarHelpers.h"
#include "BarItemControl.h"
#include "BarItems.h"
#include "BarLinks.h"
#include "BarManager.h"
#include "BarRegistry.h"
#include "Bars.h"

#include "platform/core/StringTable.h"
#include "platform/forms/Forms.h"

#include <algorithm>

IMPLEMENT_CLASS(TBarToolbarsPopup, TBarSubMenuControl)
IMPLEMENT_CLASS(TBarCustomizingPopup, TBarSubMenuControl)
IMPLEMENT_CLASS(TBarQuickControl, TBarControl)

namespace {
TBarCustomizingPopup* GCustomizingPopup = nullptr;
// Stays set after the popup has closed, because ClearDesignSelection reads it in the close
// handler. The delete entry clears it before the link is freed.
TBarItemLink* GCustomizingLink = nullptr;
TBarQuickControl* GQuick = nullptr;
// Id of the single thread timer, 0 when none runs.
UINT_PTR GQuickTimer = 0;

// A temporary item of the manager (freed by FreeUnusedTemporaryItems once no window shows it).
template <typename T> T* TemporaryItem(TBarManager* M, const String& Caption) {
    // The item has no owner; the list of temporary items is what frees it later.
    auto* Item = new T(nullptr);
    Item->AttachToManager(M);
    AddTemporaryItem(Item);
    Item->SetCaption(Caption);
    return Item;
}

TBarItemLink* AddLink(TBarItemLinks* Links, TBarItem* Item, bool BeginGroup = false) {
    TBarItemLink* L = Links->Add();
    L->SetItem(Item);
    L->SetBeginGroup(BeginGroup);
    return L;
}
}  // namespace

// ===== Toolbars popup =====

TBarToolbarsPopup::TBarToolbarsPopup(TBarManager* Manager)
    : TBarSubMenuControl(Manager, [Manager] {
          // Runs before the base constructor: it sweeps leftover temporary items and creates the
          // links that the base then works with.
          FreeUnusedTemporaryItems();
          return new TBarItemLinks(Manager, nullptr);
      }()) {
    // Takes ownership of the same collection the base uses through FLinks, so both pointers refer
    // to one object.
    FOwnLinks.reset(FLinks);
    Manager->BuildToolbarsMenu(FLinks);
}

TBarToolbarsPopup::~TBarToolbarsPopup() {
    // FOwnLinks is freed right after this body and before the base destructor. The links are
    // therefore detached and the controls destroyed here, while the links still exist.
    if (FOwnLinks && FOwnLinks->BarControl() == this) FOwnLinks->SetBarControl(nullptr);
    DestroyControls();
}

void ShowToolbarsPopup(TCustomBarControl* Control, TBarManager* Manager, TPoint Screen) {
    (void)Control;
    if (!Manager) return;
    auto* P = new TBarToolbarsPopup(Manager);
    // Emptiness shows only after the menu is built. Open menus are closed further down, so an
    // empty popup leaves them as they are.
    if (P->ItemLinks()->Count() == 0) {
        P->ItemLinks()->SetBarControl(nullptr);
        delete P;
        return;
    }
    Manager->CloseMenus();
    P->SetPosition(Screen.X, Screen.Y);
    P->ShowMenu();
}

// ===== Customizing popup =====

namespace {
// The order matters: captions are loaded from 39150 + tag, paint styles are computed as tag -
// cpDefaultStyle, and the constructor and PrepareForLink loop over ranges of tags. Inserting a
// value shifts all of these.
enum : int { cpReset, cpDelete, cpName, cpDefaultStyle, cpTextOnly, cpTextInMenus, cpImageAndText, cpBeginGroup,
             cpVisible, cpMostRecentlyUsed };
}

TBarCustomizingPopup::TBarCustomizingPopup(TBarManager* Manager)
    : TBarSubMenuControl(Manager, [Manager] {
          FreeUnusedTemporaryItems();
          return new TBarItemLinks(Manager, nullptr);
      }()) {
    FOwnLinks.reset(FLinks);
    // Outside design mode the last tag is 7, which gives eight entries. In design mode it is 8
    // with bmsStandard and 9 with other styles.
    const int Last = Manager->Designing() ? (Manager->Style() != bmsStandard ? cpMostRecentlyUsed : cpVisible) : cpBeginGroup;
    for (int Tag = cpReset; Tag <= Last; ++Tag) {
        TBarItem* Item;
        if (Tag == cpName) {
            // The only entry that is an edit; its string number is 39150 + cpName, as for the
            // buttons. Text changes go to NameEditAccepted instead of ItemClick.
            auto* E = TemporaryItem<TBarEdit>(Manager, LoadStr(39152));
            E->SetShowCaption(true);
            E->OnChange.Bind(this, &TBarCustomizingPopup::NameEditAccepted);
            Item = E;
        } else {
            auto* B = TemporaryItem<TBarButton>(Manager, LoadStr(39150 + Tag));
            if (Tag >= cpDefaultStyle) B->SetButtonStyle(bsChecked);
            // The four paint styles share one group index because they are alternatives; the later
            // checked entries toggle independently.
            if (Tag >= cpDefaultStyle && Tag <= cpImageAndText) B->SetGroupIndex(-1000);
            B->OnClick.Bind(this, &TBarCustomizingPopup::ItemClick);
            Item = B;
        }
        Item->SetTag(Tag);
        AddLink(FLinks, Item, Tag == cpName || Tag == cpDefaultStyle || Tag == cpBeginGroup);
    }
    // Called once the standard entries are in place, so the manager receives the full list.
    Manager->DoShowCustomizingPopup(FLinks);
}

TBarCustomizingPopup::~TBarCustomizingPopup() {
    // A newer popup may already have taken the slot, so it is cleared only when it still points
    // here.
    if (GCustomizingPopup == this) GCustomizingPopup = nullptr;
    if (FOwnLinks && FOwnLinks->BarControl() == this) FOwnLinks->SetBarControl(nullptr);
    DestroyControls();
}

// Searches by tag, not position, and gives nullptr for an entry that was not built, such as tag 9
// outside design mode. Callers pass the result to dynamic_cast, which accepts null, so they need
// no design mode test.
TBarItem* TBarCustomizingPopup::Entry(int Tag) const {
    for (int I = 0; FOwnLinks && I < FOwnLinks->Count(); ++I)
        if (TBarItem* It = FOwnLinks->Items(I)->Item(); It && It->Tag() == Tag) return It;
    return nullptr;
}

void TBarCustomizingPopup::PrepareForLink(TBarItemLink* Link) {
    GCustomizingLink = Link;
    if (!Link) return;
    // A caption set by the user on the link wins over the item's own caption; without an item the
    // edit is empty.
    if (auto* E = dynamic_cast<TBarEdit*>(Entry(cpName)))
        E->SetText(Link->UserDefine().Contains(udCaption) ? Link->UserCaption() : (Link->Item() ? Link->Item()->Caption() : String()));
    auto* Button = dynamic_cast<TBarButton*>(Link->Item());
    const bool Styles = Button && Button->SupportsPaintStyle();
    TBarPaintStyle Style = psStandard;
    // A link's own style counts only when udPaintStyle is set. Links that are not buttons, or
    // whose button has no paint styles, keep psStandard and get all four entries disabled.
    if (Styles) Style = Link->UserDefine().Contains(udPaintStyle) ? Link->UserPaintStyle() : Button->PaintStyle();
    for (int Tag = cpDefaultStyle; Tag <= cpImageAndText; ++Tag)
        if (auto* B = dynamic_cast<TBarButton*>(Entry(Tag))) {
            B->SetEnabled(Styles);
            // Tag minus 3 is the style's number: for style 2 the entry with tag 5 is set down.
            if (Tag - cpDefaultStyle == int(Style)) B->SetDown(true);
        }
    if (auto* B = dynamic_cast<TBarButton*>(Entry(cpBeginGroup))) {
        // The first link has nothing before it to be separated from, so index 0 disables the
        // entry.
        B->SetEnabled(Link->Index() > 0);
        B->SetDown(Link->BeginGroup());
    }
    if (auto* B = dynamic_cast<TBarButton*>(Entry(cpVisible))) B->SetDown(Link->Visible());
    if (auto* B = dynamic_cast<TBarButton*>(Entry(cpMostRecentlyUsed))) B->SetDown(Link->MostRecentlyUsed());
}

void TBarCustomizingPopup::ItemClick(TObject* Sender) {
    TBarItemLink* L = GCustomizingLink;
    auto* Item = dynamic_cast<TBarItem*>(Sender);
    if (!L || !Item) return;
    switch (int(Item->Tag())) {
    // With an empty set of user defines, the caption and style are taken from the item again, as
    // PrepareForLink does.
    case cpReset: L->SetUserDefine(TBarUserDefines()); break;
    case cpDelete:
        // Cleared before the delete so that ClearDesignSelection and later clicks do not reach a
        // freed link.
        GCustomizingLink = nullptr;
        delete L;
        break;
    case cpDefaultStyle:
    case cpTextOnly:
    case cpTextInMenus:
    case cpImageAndText: L->SetUserPaintStyle(TBarPaintStyle(Item->Tag() - cpDefaultStyle)); break;
    // The toggles start from the link's state, not from the button's down state, so the link
    // remains the only source of truth.
    case cpBeginGroup: L->SetBeginGroup(!L->BeginGroup()); break;
    case cpVisible: L->SetVisible(!L->Visible()); break;
    case cpMostRecentlyUsed: L->SetMostRecentlyUsed(!L->MostRecentlyUsed()); break;
    default: break;
    }
}

void TBarCustomizingPopup::NameEditAccepted(TObject* Sender) {
    auto* E = dynamic_cast<TBarEdit*>(Sender);
    TBarItemLink* L = GCustomizingLink;
    if (!E || !L) return;
    if (!E->Text().isEmpty()) {
        L->SetUserCaption(E->Text());
        return;
    }
    // A blank name leaves the link's caption unchanged. The menu is closed before the message box
    // starts its modal loop.
    if (TBarCustomizingPopup* P = GCustomizingPopup) P->CloseMenu();
    if (Application) Application->MessageBox(LoadStr(sBarBlankCommandName), Application->Title, MB_ICONERROR);
}

namespace {
// At design time the selection the right click made goes with the popup; in customizing mode it stays
// (the customize dialog works on it).
void ClearDesignSelection() {
    TBarItemLink* L = GCustomizingLink;
    TBarItemControl* C = L ? L->Control() : nullptr;
    TBarManager* M = C ? C->BarManager() : nullptr;
    TCustomBarControl* W = C ? C->Parent() : nullptr;
    // Acts only while the window is alive and still has this control selected; a selection made
    // since then is kept.
    if (!M || M->Customizing() || !W || !IsBarControlAlive(W) || W->Selected() != C) return;
    M->SetSelectedControl(nullptr);
    W->SetSelectedControl(nullptr);
}
}  // namespace

TBarCustomizingPopup* ActiveCustomizingPopup() { return GCustomizingPopup; }
TBarItemLink* CustomizingPopupLink() { return GCustomizingLink; }

void ShowCustomizingPopup(TBarManager* Manager, TBarItemLink* Link, TPoint Screen) {
    if (!Manager || !Link) return;
    // Closed before PrepareForLink replaces GCustomizingLink, so a close handler run by this call
    // still finds the link it belongs to.
    if (GCustomizingPopup) GCustomizingPopup->CloseMenu();
    auto* P = new TBarCustomizingPopup(Manager);
    GCustomizingPopup = P;
    P->PrepareForLink(Link);
    // The handler compares addresses because the slot may already belong to another popup.
    P->OnCloseUp = [P] {
        if (GCustomizingPopup == P) GCustomizingPopup = nullptr;
        ClearDesignSelection();
    };
    P->SetPosition(Screen.X, Screen.Y);
    P->ShowMenu();
}

// ===== Quick customization =====

void TBarQuickCustItem::Click() {
    // Read before the inherited Click, which may run handlers that change it. One item serves many
    // links, so only the clicked link's Data tells which entry to show or hide.
    TBarItemLink* Clicked = ClickItemLink();
    TBarButton::Click();
    if (Clicked && Clicked->Data()) Clicked->Data()->SetVisible(!Clicked->Data()->Visible());
}

// The link in the source toolbar that this entry stands for, or nullptr when the entry has no
// data. The getters below use it to show the target's look in place of the shared item's.
TBarItemLink* TBarQuickCustItemControl::TargetLink() const { return ItemLink() ? ItemLink()->Data() : nullptr; }

String TBarQuickCustItemControl::GetCaption() const {
    TBarItemLink* T = TargetLink();
    return T ? T->Caption() : TBarButtonControl::GetCaption();
}

String TBarQuickCustItemControl::GetHint() const {
    TBarItemLink* T = TargetLink();
    return T && T->Item() ? T->Item()->Hint() : String();
}

TShortCut TBarQuickCustItemControl::GetShortCut() const {
    TBarItemLink* T = TargetLink();
    return T && T->Item() ? T->Item()->ShortCut() : TShortCut(0);
}

TBitmap* TBarQuickCustItemControl::GetGlyph() const {
    TBarItemLink* T = TargetLink();
    return T ? T->Glyph() : TBarButtonControl::GetGlyph();
}

TCustomImageList* TBarQuickCustItemControl::GetImages() const {
    TBarItemLink* T = TargetLink();
    // The list and the index in GetImageIndex must come from the same item. A target item without
    // a manager gives no list, not the inherited one.
    return T && T->Item() ? (T->Item()->BarManager() ? T->Item()->BarManager()->Images() : nullptr)
                          : TBarButtonControl::GetImages();
}

Integer TBarQuickCustItemControl::GetImageIndex() const {
    TBarItemLink* T = TargetLink();
    return T && T->Item() ? T->Item()->ImageIndex() : TBarButtonControl::GetImageIndex();
}

// Adds the square check column: an entry 22 pixels high becomes 22 pixels wider.
int TBarQuickCustItemControl::CalcWidth() const { return TBarButtonControl::CalcWidth() + CalcHeight(); }

void TBarQuickCustItemControl::Click(bool ByMouse) {
    // The parent is fetched first because the click may destroy this control. Afterwards the
    // parent must be alive and still list this control before the entry is redrawn with its new
    // check mark.
    TCustomBarControl* P = Parent();
    TBarButtonControl::Click(ByMouse);
    if (P && IsBarControlAlive(P) && P->HasControl(this)) P->DrawItem(this);
}

namespace {
// The check column of an entry: a square as wide as the entry is high.
TRect CheckColumn(const TRect& R) { return TRect(R.Left, R.Top, R.Left + R.Height(), R.Bottom); }
}  // namespace

void TBarQuickCustItemControl::Draw(const TRect& R, int PaintType) {
    if (IsRectEmpty(&R) || !Parent()) return;
    HDC Dc = Parent()->Canvas()->Handle();
    const TRect Box = CheckColumn(R);
    const bool Flat = IsFlat();
    FillRect(Dc, &Box, IsSelected() ? Parent()->HighlightBrush()
                                    : (Flat ? BarManager()->FlatBackgroundBrush() : Parent()->BackgroundBrush()));
    // The mark reads the target's visibility at each paint, so a redraw is enough after a toggle.
    if (TBarItemLink* T = TargetLink(); T && T->Visible()) DrawCheckMark(Dc, Box);
    TRect Rest = R;
    // For an entry 20 pixels high starting at 0, the box covers 0 to 20 and the button starts at
    // 20, or at 21 in the flat look.
    Rest.Left = Box.Right + (Flat ? 1 : 0);
    TBarButtonControl::Draw(Rest, PaintType);
}

// Reserves the same column as the entries with check marks, so that captions line up even though
// no mark is drawn here.
int TBarQuickCustExtButtonControl::CalcWidth() const { return TBarButtonControl::CalcWidth() + CalcHeight(); }

void TBarQuickCustExtButtonControl::Draw(const TRect& R, int PaintType) {
    if (IsRectEmpty(&R) || !Parent()) return;
    HDC Dc = Parent()->Canvas()->Handle();
    const TRect Box = CheckColumn(R);
    const bool Flat = IsFlat();
    FillRect(Dc, &Box, IsSelected() ? Parent()->HighlightBrush()
                                    : (Flat ? BarManager()->FlatBackgroundBrush() : GetSysColorBrush(COLOR_BTNFACE)));
    TRect Rest = R;
    Rest.Left = Box.Right + (Flat ? 1 : 0);
    TBarButtonControl::Draw(Rest, PaintType);
}

namespace {
// Runs as an argument of the base constructor, so it must not depend on the quick bar object. The
// bar joins the manager's collection and is deleted again in Detach.
TBar* MakeQuickBar(TBarManager* M, TBarControl* Source) {
    FreeUnusedTemporaryItems();
    TBar* B = M->Bars()->Add();
    B->SetAllowQuickCustomizing(false);
    B->SetHidden(true);
    B->SetDockingStyle(dsNone);
    if (Source->Bar()->UseOwnFont()) {
        B->SetFont(Source->Bar()->Font());
        B->SetUseOwnFont(true);
    }
    return B;
}
}  // namespace

BEGIN_MESSAGE_MAP(TBarQuickControl, TBarControl)
    MESSAGE_HANDLER(WM_NCCALCSIZE, WMNCCalcSize)
    MESSAGE_HANDLER(WM_NCPAINT, WMNCPaint)
    MESSAGE_HANDLER(WM_NCHITTEST, WMNCHitTest)
    MESSAGE_HANDLER(WM_RBUTTONDOWN, WMRButtonDown)
END_MESSAGE_MAP

TBarQuickControl::TBarQuickControl(TBarManager* Manager, TBarControl* Source)
    : TBarControl(Manager, MakeQuickBar(Manager, Source)), FSource(Source) {
    GQuick = this;
    FAddRemoveItem = TemporaryItem<TBarSubItem>(Manager, LoadStr(39301));
    // When the source disallows quick customizing, the entry is shown disabled and its fill
    // handler is not bound.
    FAddRemoveItem->SetEnabled(Source->Bar()->AllowQuickCustomizing());
    if (Source->Bar()->AllowQuickCustomizing()) FAddRemoveItem->OnPopup.Bind(this, &TBarQuickControl::FillAddRemoveMenu);
    // The source's entries that it does not show, in their order.
    TBarItemLinks* From = Source->Links();
    for (int I = 0; From && I < From->GetVisibleLinkCount(); ++I) {
        TBarItemLink* L = From->GetVisibleLink(I);
        // An entry counts as not shown when it has no shown index, or when its control was laid
        // out with an empty rectangle.
        const bool NotShown = L->ShownIndex() < 0 || (L->Control() && IsRectEmpty(&L->ItemRect));
        if (!NotShown) continue;
        TBarItemLink* Copy = Bar()->ItemLinks()->Add();
        Copy->Assign(L);
        // The copy keeps a reference to the link it was made from.
        Copy->SetBaseLink(L);
    }
    AddLink(Bar()->ItemLinks(), FAddRemoveItem, true);
}

TBarQuickControl::~TBarQuickControl() { Detach(); }

void TBarQuickControl::Close() {
    // Without this test a second call would queue the window for release twice.
    if (FClosed) return;
    Detach();
    ReleaseBarWindowLater(this);
}

void TBarQuickControl::Detach() {
    // The global goes first, so that code triggered by the following steps no longer finds this
    // bar and tries to close it again.
    if (GQuick == this) {
        StopQuickTimer();
        GQuick = nullptr;
    }
    if (FClosed) return;
    FClosed = true;
    if (FChildMenu) FChildMenu->CloseMenu();
    if (FActive) LeaveMenuMode();
    // FActive is tested again because LeaveMenuMode may have cleared it. The qualified call
    // bypasses overrides of SetActive.
    if (FActive) TCustomBarControl::SetActive(false);
    if (HandleAllocated()) ShowWindow(FHandle, SW_HIDE);
    FVisible = false;
    FDestroying = true;
    TBar* B = Bar();
    if (FLinks) {
        if (FLinks->BarControl() == this) FLinks->SetBarControl(nullptr);
        DestroyControls();
    }
    FLinks = nullptr;
    // The controls are gone by now, so none of them still uses the shared item.
    delete FQuickItem;
    FQuickItem = nullptr;
    // The bar goes last: B was fetched while the links were intact, and FLinks is already null, so
    // RebuildLayout returns early.
    delete B;
}

HBRUSH TBarQuickControl::BackgroundBrush() const {
    return IsFlat() ? GetSysColorBrush(COLOR_WINDOW) : TBarControl::BackgroundBrush();
}

void TBarQuickControl::ShowAt(const TRect& Mark) {
    CreateControls();
    HasCaption = false;
    const TPoint Client = GetSizeForWidth(dsNone, 0);
    const bool Flat = IsFlat();
    // The frame counts on both sides. A client size of 100 x 40 with a frame of 3 gives 106 x 46,
    // and 108 x 48 in the flat look, whose two extra pixels match what WMNCCalcSize takes off for
    // a shadow.
    int W = Client.X + 2 * FManager->FrameWidth(), H = Client.Y + 2 * FManager->FrameHeight();
    if (Flat) W += 2, H += 2;
    const bool Vertical = FSource->IsVertical();
    int X, Y;
    // A vertical toolbar opens its bar to the right of the mark. Otherwise it opens below, aligned
    // to the mark's right edge, except for a floating flat toolbar, where the left edges align.
    if (Vertical) X = Mark.Right, Y = Mark.Top;
    else if (FSource->DockStyle() != dsNone) X = Mark.Right - W, Y = Mark.Bottom;
    else if (Flat) X = Mark.Left, Y = Mark.Bottom;
    else X = Mark.Right - W, Y = Mark.Bottom;
    const TRect WA = GetWorkArea(TPoint(X, Y));
    if (Vertical) {
        if (X + W > WA.Right) X = Mark.Left - W;
        // The outer max wins when the bar is taller than the work area, so its top stays visible.
        Y = std::max(int(WA.Top), std::min(Y, WA.Bottom - H));
    } else {
        // Slides the bar sideways to fit: with a work area from 0 to 1024 and a width of 200, X =
        // 900 becomes 824. When it would pass the bottom, it flips above the mark instead.
        X = std::max(int(WA.Left), std::min(X, WA.Right - W));
        if (Y + H > WA.Bottom) Y = Mark.Top - H;
    }
    SetBounds(X, Y, W, H);
    HandleNeeded();
    // Placed above other windows but not activated, so the focus does not move.
    SetWindowPos(FHandle, HWND_TOPMOST, X, Y, W, H, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    FVisible = true;
    RebuildLayout();
    Invalidate();
}

void TBarQuickControl::RebuildLayout() {
    if (FDestroying || !FLinks) return;
    CreateControls();
    CalcItemRects();
    if (HandleAllocated()) Invalidate();
}

void TBarQuickControl::FillAddRemoveMenu(TObject*) {
    FreeUnusedTemporaryItems();
    TBarItemLinks* Links = FAddRemoveItem->ItemLinks();
    // The old links refer to FQuickItem, so they are removed before it is deleted.
    Links->Clear();
    delete FQuickItem;
    FQuickItem = new TBarQuickCustItem(nullptr);
    FQuickItem->AttachToManager(FManager);
    TBarItemLinks* From = FSource->Links();
    for (int I = 0; From && I < From->Count(); ++I) {
        TBarItemLink* L = From->Items(I);
        if (!L->Item() || (L->Control() && !L->Control()->CanSelect())) continue;
        // All these links share one item; Data holds the source link that each one toggles.
        AddLink(Links, FQuickItem)->SetData(L);
    }
    bool Reset = false;
    if (FManager->CanReset() && FSource->Bar()->CanReset()) {
        auto* R = TemporaryItem<TBarQuickCustExtButton>(FManager, LoadStr(39303));
        TBar* Bar = FSource->Bar();
        // Captures the source's bar instead of this object, so the handler does not depend on the
        // quick bar still being open.
        R->OnClick = [Bar](TObject*) { Bar->ResetWithConfirmation(); };
        AddLink(Links, R, true);
        Reset = true;
    }
    // The second argument is true only without a reset entry, since that entry has already begun
    // the group.
    FManager->AddCustomizeItem(Links, !Reset, TBarQuickCustExtButton::StaticClass());
}

void TBarQuickControl::HideAllWindows() {
    // Both values are read before the inherited call, which may end menu mode and change this
    // object's state.
    const bool WasMenuMode = FManager && FManager->MenuModeControl() == static_cast<IBarWindow*>(this);
    TBarControl* Source = FSource;
    TBarControl::HideAllWindows();
    if (!IsBarControlAlive(Source)) return;
    // If the press that ends the menu lies on the source's mark, the source is told to ignore it;
    // otherwise the same press could open the bar again.
    if (WasMenuMode && (GetKeyState(VK_LBUTTON) & 0x8000)) {
        TPoint P;
        GetCursorPos(&P);
        ::ScreenToClient(Source->Handle(), &P);
        const TRect MR = Source->GetMarkRect();
        if (PtInRect(&MR, P)) Source->IgnoreMouseButton = true;
    }
    Source->SetMarkState(0);
}

void TBarQuickControl::WMNCCalcSize(TMessage& M) {
    if (!M.WParam) return;
    auto* P = reinterpret_cast<NCCALCSIZE_PARAMS*>(M.LParam);
    TRect& R = P->rgrc[0];
    // Reverses the sizing in ShowAt: with a shadow and a frame of 3, 108 x 48 becomes 106 x 46 and
    // then a client area of 100 x 40.
    if (HasShadow()) R.Right -= 2, R.Bottom -= 2;
    InflateRect(&R, -FManager->FrameWidth(), -FManager->FrameHeight());
}

void TBarQuickControl::WMNCPaint(TMessage&) {
    if (!HandleAllocated()) return;
    HDC Dc = GetWindowDC(FHandle);
    TRect WR = PaintShadowNC(Dc);
    if (IsFlat()) {
        FrameRect(Dc, &WR, GetSysColorBrush(COLOR_BTNSHADOW));
        TRect In = WR;
        InflateRect(&In, -1, -1);
        // Starts at 1 because the outline already used one pixel; the raised edge below uses two,
        // so its loop starts at 2. With a frame of 3 that leaves two rings here and one there.
        for (int I = 1; I < FManager->FrameWidth(); ++I, InflateRect(&In, -1, -1)) FrameRect(Dc, &In, BackgroundBrush());
    } else {
        DrawEdge(Dc, &WR, EDGE_RAISED, BF_RECT);
        TRect In = WR;
        InflateRect(&In, -2, -2);
        for (int I = 2; I < FManager->FrameWidth(); ++I, InflateRect(&In, -1, -1)) FrameRect(Dc, &In, BackgroundBrush());
    }
    ReleaseDC(FHandle, Dc);
}

// Neither moved nor sized: the frame answers as a plain border.
void TBarQuickControl::WMNCHitTest(TMessage& M) {
    // The macros keep the sign, which matters on monitors left of or above the primary one, where
    // screen coordinates are negative.
    TPoint P(GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
    ::ScreenToClient(FHandle, &P);
    const TRect CR = ClientRect();
    M.Result = PtInRect(&CR, P) ? HTCLIENT : HTBORDER;
}

// Goes straight to the default procedure, so the inherited right-click handling does not run on
// this bar.
void TBarQuickControl::WMRButtonDown(TMessage& M) { M.Result = DefWindowProc(FHandle, M.Msg, M.WParam, M.LParam); }

void TBarQuickControl::StartQuickTimer() {
    // A running timer is not restarted, so a stream of selection moves cannot keep postponing the
    // check.
    if (GQuickTimer) return;
    GQuickTimer = SetTimer(nullptr, 0, QuickDelay, [](HWND, UINT, UINT_PTR, DWORD) {
        // Thread timers repeat, so it is stopped at once to fire a single time. The selection is
        // then read afresh: if it has returned to the quick bar within the delay, nothing closes.
        StopQuickTimer();
        TBarQuickControl* Q = GQuick;
        if (!Q || !Q->BarManager()) return;
        TBarItemControl* Sel = Q->BarManager()->SelectedControl();
        if (!Sel || GetItemControlRootToolbar(Sel) == Q) return;
        // An exception must not escape through the system code that calls a timer procedure.
        try {
            if (IsBarControlAlive(Q->Source())) Q->Source()->SetMarkState(0);
        } catch (...) {
        }
    });
}

void TBarQuickControl::StopQuickTimer() {
    if (GQuickTimer) KillTimer(nullptr, GQuickTimer);
    GQuickTimer = 0;
}

TBarQuickControl* BarQuickControl() { return GQuick; }

void BarMarkStateChanged(TBarControl* Toolbar, int State) {
    if (!Toolbar) return;
    if (State == 2) {
        if (GQuick && GQuick->Source() == Toolbar) return;
        // Resetting the other toolbar's mark closes its bar before the new one registers itself in
        // GQuick.
        if (GQuick && IsBarControlAlive(GQuick->Source())) GQuick->Source()->SetMarkState(0);
        PlayMenuSound(msMenuPopup);
        auto* Q = new TBarQuickControl(Toolbar->BarManager(), Toolbar);
        TRect Mark = Toolbar->GetMarkRect();
        // The mark is in client coordinates, so both corners are converted before ShowAt, which
        // works in screen coordinates.
        TPoint TL(Mark.Left, Mark.Top), BR(Mark.Right, Mark.Bottom);
        ::ClientToScreen(Toolbar->Handle(), &TL);
        ::ClientToScreen(Toolbar->Handle(), &BR);
        Q->ShowAt(TRect(TL.X, TL.Y, BR.X, BR.Y));
        return;
    }
    // Another toolbar's mark may change while this bar is open; only the bar's own source closes
    // it.
    if (GQuick && GQuick->Source() == Toolbar) GQuick->Close();
}

void BarSelectionMoved(TCustomBarControl* Window, TBarItemControl* Control) {
    TBarQuickControl* Q = GQuick;
    // While the quick bar is active, or when the selection moves within it or a menu rooted in it,
    // no timer is started.
    if (!Q || !Control || Q->IsBarActive() || !Window) return;
    if (Window == Q || GetRootBarControl(Window) == Q) return;
    TBarQuickControl::StartQuickTimer();
}

void BarQuickSourceGoing(TBarControl* Toolbar) {
    if (GQuick && Toolbar && GQuick->Source() == Toolbar) GQuick->Close();
}

// A press outside the open quick bar (and the menus opened from it) closes it.
void BarQuickMousePress(HWND Window) {
    TBarQuickControl* Q = GQuick;
    if (!Q || !Q->HandleAllocated()) return;
    // Walks from the innermost open menu outwards; a press in one of those windows keeps the bar
    // open.
    for (TCustomBarControl* C = ActiveBarWindow(); C; C = C->ParentBarControl())
        if (C->HandleAllocated() && C->Handle() == Window) return;
    if (Window == Q->Handle()) return;
    // A press on the source's own window is left to that toolbar, whose mark decides whether the
    // bar closes.
    if (IsBarControlAlive(Q->Source()) && Q->Source()->HandleAllocated() && Window == Q->Source()->Handle()) return;
    if (IsBarControlAlive(Q->Source())) Q->Source()->SetMarkState(0);
}
