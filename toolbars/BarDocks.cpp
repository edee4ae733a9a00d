/*
 * Keeps toolbar windows in rows of columns inside a dock and turns changes to them into a new
 * arrangement and a new dock depth. InsertBar and RemoveBar edit FRows; UpdateDock then lets the
 * arrange hook place the windows and sizes the dock from the bounds they ended up with. Row
 * positions are measured from the windows on demand by RowsGeometry, so there is no cached
 * geometry to keep in step. The manager supplies the bars, the update lock and the default look,
 * and layout does nothing without it. A free dock adds its own alignment, colour and border.
 */
#include "BarDocks.h"

#include "BarLinks.h"
#include "BarManager.h"
#include "BarMove.h"
#include "Bars.h"
#include "BarSeams.h"

#include "platform/forms/Forms.h"

#include <algorithm>

// ===== TDockControl =====

IMPLEMENT_CLASS(TDockControl, TCustomControl)

TDockControl::TDockControl(TComponent* Owner) : TCustomControl(Owner) { SetParentColor(true); }

// FEdgeStyle is stored before SetDepthSize because IsHorizontal reads it to choose between height
// and width. The manager is attached last, so a resize caused by SetParent finds no manager and
// starts no layout.
TDockControl* TDockControl::CreateEdgeDock(TBarDockingStyle Style, TBarManager* Manager) {
    auto* D = new TDockControl(nullptr);
    D->FEdgeStyle = Style;
    switch (Style) {
    case dsLeft: D->SetAlign(alLeft); break;
    case dsRight: D->SetAlign(alRight); break;
    case dsBottom: D->SetAlign(alBottom); break;
    default: D->SetAlign(alTop); break;
    }
    D->SetDepthSize(0);
    if (Manager && Manager->OwnerForm()) D->SetParent(Manager->OwnerForm());
    D->SetBarManager(Manager);
    return D;
}

// Leaves the manager while the derived object is still whole. The same call in the destructor then
// returns at once, since the pointer is already null.
void TDockControl::BeforeDestruction() {
    SetBarManager(nullptr);
    inherited::BeforeDestruction();
}

TDockControl::~TDockControl() {
    SetBarManager(nullptr);
    FRows.clear();
}

void TDockControl::SetBarManager(TBarManager* Value) {
    if (Value == FBarManager) return;
    if (FBarManager) {
        TBarManager* Old = FBarManager;
        // Cleared before the old manager is called, so anything it calls back sees a dock that has
        // already left.
        FBarManager = nullptr;
        Old->RemoveFreeNotification(this);
        Old->RemoveDockControl(this);
    }
    FBarManager = Value;
    if (Value) {
        Value->AddDockControl(this);
        Value->FreeNotification(this);
    }
    if (!IsDestroying()) BarManagerChanged();
}

void TDockControl::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // Only the pointer is dropped: SetBarManager would call back into a manager that is being
    // destroyed.
    if (Operation == opRemove && AComponent == FBarManager) FBarManager = nullptr;
}

TBars* TDockControl::GetBars() const { return FBarManager ? FBarManager->Bars() : nullptr; }

// An edge dock keeps the style it was made with; a free dock derives it from its alignment, and an
// unaligned one counts as a top dock and so is horizontal.
TBarDockingStyle TDockControl::GetDockingStyle() const {
    if (IsEdgeDock()) return FEdgeStyle;
    switch (Align()) {
    case alLeft: return dsLeft;
    case alRight: return dsRight;
    case alBottom: return dsBottom;
    default: return dsTop;
    }
}

bool TDockControl::IsHorizontal() const {
    const TBarDockingStyle S = GetDockingStyle();
    return S == dsTop || S == dsBottom;
}

bool TDockControl::IsLeadingDock() const {
    const TBarDockingStyle S = GetDockingStyle();
    return S == dsLeft || S == dsTop;
}

bool TDockControl::CanDocking(TBar*) const { return FAllowDocking; }

void TDockControl::UpdateColor() {
    if (!FBarManager || FBarManager->AutoDockColor()) SetParentColor(true);
    else SetColor(FBarManager->DockColor());
}

bool TDockControl::GetSunkenBorder() const { return FBarManager && FBarManager->SunkenBorder(); }

std::function<void(TDockControl*)>& DockArrangeHook() {
    // A function-local static exists from the first call on, whatever the order of static
    // initialization. While it is empty, UpdateDock does nothing.
    static std::function<void(TDockControl*)> Hook;
    return Hook;
}

namespace {
bool Horizontal(const TDockControl* D) { return D->IsHorizontal(); }
// Depth runs across the rows: a window 200 wide and 26 high is 26 deep in a horizontal dock and
// 200 deep in a vertical one.
int DepthOf(const TDockControl* D, const TRect& R) { return Horizontal(D) ? R.Height() : R.Width(); }
int DepthCoord(const TDockControl* D, TPoint P) { return Horizontal(D) ? P.Y : P.X; }
int AlongCoord(const TDockControl* D, TPoint P) { return Horizontal(D) ? P.X : P.Y; }
bool BarsLoading(const TDockControl* D) { return D->GetBars() && D->GetBars()->Loading(); }
}  // namespace

void TDockControl::Resize() {
    inherited::Resize();
    // UpdateDock changes the dock's size and so can arrive here again; its depth counter ends that
    // loop. During loading the layout waits, because bars and rows are still incomplete.
    if (!IsDestroying() && !IsLoading() && FBarManager && !FBarManager->IsLoading() && !BarsLoading(this)) UpdateDock();
}

void TDockControl::CreateParams(TCreateParams& P) {
    inherited::CreateParams(P);
    P.Style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    // Without CS_DBLCLKS Windows sends no WM_LBUTTONDBLCLK, and the double click handled in
    // WndProc would not arrive.
    P.WindowClass.style |= CS_DBLCLKS;
}

void TDockControl::InitiateAction() {
    TBars* Bars = FBarManager && !FBarManager->IsDestroying() ? FBarManager->Bars() : nullptr;
    if (!Bars || FBarManager->Designing()) return;
    for (int I = 0; I < Bars->Count(); ++I)
        if (TBar* B = Bars->Items(I); B->Visible()) B->ItemLinks()->UpdateActions();
}

void TDockControl::WndProc(TMessage& M) {
    TBarManager* Mgr = FBarManager;
    if (M.Msg == WM_LBUTTONDBLCLK && Mgr && Mgr->CanCustomize() && !IsDesigning()) {
        Mgr->SetCustomizing(true);
        return;
    }
    if (M.Msg == WM_RBUTTONDOWN && Mgr && !Mgr->Customizing() && !Mgr->Designing() && BarCustomization()) {
        TPoint P(GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam));
        P = ClientToScreen(P);
        BarCustomization()->ShowToolbarsPopup(Mgr, P.X, P.Y);
        return;
    }
    if (M.Msg == WM_NCCALCSIZE) {
        inherited::WndProc(M);
        if (GetSunkenBorder()) {
            // With a nonzero WParam the message carries NCCALCSIZE_PARAMS, whose first rectangle
            // is the proposed one; otherwise LParam points to a single rectangle.
            TRect& R = M.WParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(M.LParam)->rgrc[0] : *reinterpret_cast<TRect*>(M.LParam);
            InflateRect(&R, -1, -1);
            // A collapsed dock would turn inside out here: top and bottom both 10 become 11 and 9,
            // so the bottom is raised to 11.
            if (R.Right < R.Left) R.Right = R.Left;
            if (R.Bottom < R.Top) R.Bottom = R.Top;
        }
        return;
    }
    if (M.Msg == WM_NCPAINT) {
        inherited::WndProc(M);
        if (GetSunkenBorder() && HandleAllocated()) {
            HDC Dc = GetWindowDC(FHandle);
            TRect R;
            GetWindowRect(FHandle, &R);
            // A window DC has its origin at the window's corner, so the screen rectangle is moved
            // to 0,0 before drawing.
            OffsetRect(&R, -R.Left, -R.Top);
            DrawEdge(Dc, &R, BDR_SUNKENOUTER, BF_RECT);
            ReleaseDC(FHandle, Dc);
        }
        return;
    }
    inherited::WndProc(M);
}

// SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE although size and position stay the same. The
// client area changes with the border, so the rows are laid out afterwards.
void TDockControl::FrameChanged() {
    if (HandleAllocated())
        SetWindowPos(FHandle, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (const auto& R : FRows)
        for (const auto& C : R->Cols)
            if (C->BarControl) C->BarControl->FrameChanged();
    UpdateDock();
}

// ---- Rows ----


int TDockControl::RowIndex(const TDockRow* Row) const {
    for (int I = 0; I < RowCount(); ++I)
        if (FRows[size_t(I)].get() == Row) return I;
    return -1;
}

TDockCol* TDockControl::FindCol(const IBarToolbarWindow* Window) const {
    if (!Window) return nullptr;
    for (const auto& R : FRows)
        for (const auto& C : R->Cols)
            if (C->BarControl == Window) return C.get();
    return nullptr;
}

int TDockControl::GetRowsSize() const {
    int T = 0;
    for (int S : RowsGeometry().RowSizes) T += S;
    return T;
}

int TBarDockControl::GetRowsSize() const {
    auto* Self = const_cast<TBarDockControl*>(this);
    // During loading the present client depth is reported, since the windows that would give the
    // real sum may not be in their rows yet.
    if (IsLoading() || BarsLoading(this)) return IsHorizontal() ? Self->ClientHeight() : Self->ClientWidth();
    // An empty free dock collapses (3 pixels at design time so that it can still be found).
    const int T = TDockControl::GetRowsSize();
    if (T == 0 && IsDesigning() && !FAllowZeroSizeInDesignTime) return 3;
    return T;
}

int TDockControl::GetTotalSize() const {
    const int T = GetRowsSize();
    // The border takes one pixel on each side, so rows of 26 need 28. An empty dock stays at 0
    // instead of showing as a two-pixel line.
    return T > 0 && GetSunkenBorder() ? T + 2 : T;
}

// Each row is as deep as its deepest window, so windows of 24 and 26 give 26. Client sizes are
// used because the row coordinates are client coordinates.
TDockRowsGeometry TDockControl::RowsGeometry(const IBarToolbarWindow* Without) const {
    TDockRowsGeometry G;
    G.Leading = IsLeadingDock();
    G.Extent = IsHorizontal() ? const_cast<TDockControl*>(this)->ClientHeight() : const_cast<TDockControl*>(this)->ClientWidth();
    G.FromFarEdge = !G.Leading && BarMoving();
    for (const auto& R : FRows) {
        int S = 0;
        bool Any = false;
        for (const auto& C : R->Cols) {
            if (Without && C->BarControl == Without) continue;
            Any = true;
            if (C->BarControl) S = std::max(S, DepthOf(this, C->BarControl->BoundsRect()));
        }
        // Measuring the whole dock keeps even empty rows, so that indexes match FRows. With a
        // window left out, a row holding nothing else is dropped and the later rows move up by
        // one.
        if (Any || !Without) G.RowSizes.push_back(S);
    }
    return G;
}

// Measured with the window's column taken out (a row it had alone goes with it).
int TDockControl::RowCenterPoint(const IBarToolbarWindow* Window) const {
    const TDockCol* C = FindCol(Window);
    if (!C) return 0;
    return RowsGeometry(Window).RowCenter(RowIndex(C->Row), C->Row->ColCount() == 1);
}

TRect TDockControl::GetRowRect(int Row) const {
    if (Row < 0 || Row >= RowCount()) return TRect();
    const auto [From, To] = RowsGeometry().RowRect(Row);
    const TRect CR = const_cast<TDockControl*>(this)->ClientRect();
    return Horizontal(this) ? TRect(CR.Left, From, CR.Right, To) : TRect(From, CR.Top, To, CR.Bottom);
}

int TDockControl::RowAt(TPoint Screen, bool& NewRow) const {
    const TPoint P = const_cast<TDockControl*>(this)->ScreenToClient(Screen);
    return RowsGeometry().RowAt(DepthCoord(this, P), NewRow);
}

int TDockControl::ColAt(int Row, TPoint TopLeftScreen) const {
    TDockRow* R = GetRow(Row);
    if (!R || R->Cols.empty()) return 0;
    const int Along = AlongCoord(this, const_cast<TDockControl*>(this)->ScreenToClient(TopLeftScreen));
    std::vector<int> Starts;
    // Bars are compared by their docked offsets, not by where the layout has pushed their windows;
    // Pos serves only a column without a bar.
    for (const auto& C : R->Cols)
        Starts.push_back(C->Bar ? (Horizontal(this) ? C->Bar->DockedLeft() : C->Bar->DockedTop()) : AlongCoord(this, C->Pos));
    return DockColAt(Starts, Along);
}

void TDockControl::InsertBar(TBar* Bar, IBarToolbarWindow* W, TPoint Screen, TPoint TopLeftScreen, bool FromProperties,
                             bool Relayout) {
    if (!FBarManager || !Bar || !W) return;
    // Taken out first so the window cannot stand in two columns. This may delete a row, so the row
    // index must be worked out afterwards.
    RemoveBar(W, false);
    int Row;
    bool NewRow;
    if (FromProperties) {
        Row = Bar->Row();
        NewRow = Bar->OneOnRow();
    } else {
        Row = RowAt(Screen, NewRow);
    }
    if (Bar->WholeRow()) NewRow = true;
    const bool Loading = FromProperties && BarsLoading(this);
    // Stored row numbers can arrive in any order. If a bar for row 2 comes first, rows 0 to 2 are
    // created empty so later bars find their places; RepositionBars drops those left unused.
    if (Loading && Row >= RowCount()) {
        while (RowCount() <= Row) {
            FRows.push_back(std::make_unique<TDockRow>());
            FRows.back()->Dock = this;
        }
    } else {
        // With two rows, a new row may go to 0 to 2, but joining is limited to 0 or 1. In an empty
        // dock the limit of -1 is raised to 0, and the next test then forces a new row.
        Row = std::max(0, std::min(Row, NewRow ? RowCount() : RowCount() - 1));
    }
    if (Row >= RowCount()) NewRow = true;
    // A whole-row bar shares with nobody, so a bar aimed at its row gets a new row at that index
    // and pushes it on.
    if (!NewRow)
        for (const auto& C : FRows[size_t(Row)]->Cols)
            if (C->Bar && C->Bar->WholeRow()) NewRow = true;
    TDockRow* Target;
    auto Col = std::make_unique<TDockCol>();
    Col->Bar = Bar;
    Col->BarControl = W;
    TDockCol* Placed = Col.get();
    if (NewRow) {
        // The prepared slot is filled while loading; inserting another row would shift the stored
        // numbers of the rows after it.
        if (Loading && Row < RowCount()) {
            Target = FRows[size_t(Row)].get();
        } else {
            auto R = std::make_unique<TDockRow>();
            R->Dock = this;
            Target = R.get();
            FRows.insert(FRows.begin() + std::min(Row, RowCount()), std::move(R));
        }
        Target->Cols.push_back(std::move(Col));
    } else {
        Target = FRows[size_t(Row)].get();
        const int At = ColAt(Row, FromProperties ? ClientToScreen(TPoint(Bar->DockedLeft(), Bar->DockedTop())) : TopLeftScreen);
        Target->Cols.insert(Target->Cols.begin() + At, std::move(Col));
    }
    Placed->Row = Target;
    TPoint P = FromProperties ? TPoint(Bar->DockedLeft(), Bar->DockedTop()) : ScreenToClient(TopLeftScreen);
    // Only the position along the row is kept from going negative; the depth is left for the
    // layout to settle.
    if (Horizontal(this)) P.X = std::max(P.X, 0);
    else P.Y = std::max(P.Y, 0);
    Placed->Pos = P;
    // Without Relayout the window has not been moved, and the caller has to run the layout later.
    if (!Relayout) return;
    const TRect B = W->BoundsRect();
    W->SetBoundsRect(TRect(P.X, P.Y, P.X + B.Width(), P.Y + B.Height()));
    UpdateDock();
    if (!BarsLoading(this))
        if (TDockCol* C = FindCol(W)) {
            const TRect A = W->BoundsRect();
            C->Pos = TPoint(A.Left, A.Top);
        }
}

void TDockControl::RemoveBar(const IBarToolbarWindow* W, bool Relayout) {
    for (size_t R = 0; R < FRows.size(); ++R) {
        auto& Cols = FRows[R]->Cols;
        for (size_t C = 0; C < Cols.size(); ++C) {
            if (Cols[C]->BarControl != W) continue;
            Cols.erase(Cols.begin() + long(C));
            // Deleting the row also ends the life of the Cols reference, which is why the function
            // returns right after. Rows behind it drop by one index.
            if (Cols.empty()) FRows.erase(FRows.begin() + long(R));
            if (Relayout) UpdateDock();
            return;
        }
    }
}

void TDockControl::MoveBarTo(TBar* Bar, IBarToolbarWindow* W, TPoint Screen, TPoint TopLeftScreen) {
    // No layout between removal and insertion, so the dock does not shrink and grow again during a
    // move.
    RemoveBar(W, false);
    InsertBar(Bar, W, Screen, TopLeftScreen, false, true);
}

void TDockControl::UpdateColPositions() {
    for (const auto& R : FRows)
        for (const auto& C : R->Cols)
            if (C->BarControl) {
                const TRect B = C->BarControl->BoundsRect();
                C->Pos = TPoint(B.Left, B.Top);
            }
}

void TDockControl::RepositionBars() {
    // While bars load, empty rows are placeholders for bars still to come and must survive until
    // loading ends.
    if (!FBarManager || BarsLoading(this)) return;
    if (FBarManager->OwnerForm() && FBarManager->OwnerForm()->IsDestroying()) return;
    // Rows left empty by loading (a stored row that no bar took) are not kept.
    FRows.erase(std::remove_if(FRows.begin(), FRows.end(), [](const auto& R) { return R->Cols.empty(); }), FRows.end());
    if (DockArrangeHook()) DockArrangeHook()(this);
}

void TDockControl::UpdateSize() {
    if (!FBarManager) return;
    const int Size = GetTotalSize();
    // An unchanged depth ends here, which stops the resize and layout cycle and spares open menus
    // the notification.
    if (Size == DepthSize()) return;
    SetDepthSize(Size);
    // An open menu would no longer stand where it was opened from.
    if (BarWindowFactory().DockDepthChanged) BarWindowFactory().DockDepthChanged();
}

// Without the bar windows (the model alone) the docks keep the sizes they were given.
void TDockControl::UpdateDock() {
    if (!FBarManager || FBarManager->UpdateLock() || !DockArrangeHook()) return;
    if (FBarManager->OwnerForm() && FBarManager->OwnerForm()->IsDestroying()) return;
    static int Depth = 0;
    // The counter is shared by all docks. Nested calls raise it to 1, 2 and 3; a fourth sees 3 and
    // returns.
    if (Depth > 2) return;  // sizing the dock resizes it, which asks for the layout again
    ++Depth;
    // The destructor lowers the counter on every way out, including an exception thrown by the
    // hook.
    struct TOut {
        ~TOut() { --Depth; }
    } Out;
    // The order matters: the dock's depth is read from the bounds that the arrangement gives the
    // windows.
    RepositionBars();
    UpdateSize();
}

int TDockControl::DepthSize() const { return IsHorizontal() ? Height() : Width(); }

void TDockControl::SetDepthSize(int Value) {
    if (IsHorizontal()) SetHeight(Value);
    else SetWidth(Value);
}

// ===== TBarDockControl =====

BEGIN_CLASS(TBarDockControl, TDockControl)
    PROPERTY("Align", &TBarDockControl::DockAlign, &TBarDockControl::SetDockAlign) NODEFAULT
    PROPERTY("AllowDocking", &TDockControl::AllowDocking, &TDockControl::SetAllowDocking) DEFAULT(true)
    PROPERTY("AllowZeroSizeInDesignTime", &TBarDockControl::AllowZeroSizeInDesignTime,
             &TBarDockControl::SetAllowZeroSizeInDesignTime) DEFAULT(false)
    PROPERTY("BarManager", &TDockControl::BarManager, &TDockControl::SetBarManager)
    PROPERTY("Color", &TControl::Color, &TBarDockControl::SetDockColor) TYPE_NAME("TColor")
        STORED([](TObject* O) { return static_cast<TBarDockControl*>(O)->IsColorStored(); })
    PROPERTY("ParentColor", &TControl::ParentColor, &TBarDockControl::SetDockParentColor)
        STORED([](TObject* O) { return static_cast<TBarDockControl*>(O)->IsColorStored(); })
    PROPERTY("SunkenBorder", &TBarDockControl::OwnSunkenBorder, &TBarDockControl::SetSunkenBorder)
        STORED([](TObject* O) { return static_cast<TBarDockControl*>(O)->UseOwnSunkenBorder(); })
    PROPERTY("UseOwnColor", &TBarDockControl::UseOwnColor, &TBarDockControl::SetUseOwnColor) DEFAULT(false)
    PROPERTY("UseOwnSunkenBorder", &TBarDockControl::UseOwnSunkenBorder, &TBarDockControl::SetUseOwnSunkenBorder)
        DEFAULT(false)
END_CLASS

TBarDockControl::TBarDockControl(TComponent* Owner) : TDockControl(Owner) { SetDockAlign(dalTop); }

// The bars in the dock turn with it (a left or right dock makes them vertical).
void TBarDockControl::SetDockAlign(TBarDockAlign Value) {
    // Both tables are indexed by TBarDockAlign and must follow its order. A dock without alignment
    // treats its bars as if at the top.
    static const TAlign Map[] = {alNone, alTop, alBottom, alLeft, alRight};
    static const TBarDockingStyle Styles[] = {dsTop, dsTop, dsBottom, dsLeft, dsRight};
    // The second test matters in the constructor: FDockAlign already is dalTop there, but the
    // control itself may not be aligned yet.
    if (Value == FDockAlign && Align() == Map[Value]) return;
    {
        // The windows turn and the dock realigns under one lock, so no layout sees half of the
        // change. The block ends before UpdateDock below, which returns while the manager is
        // locked.
        TBarUpdateLock Lock(FBarManager, FBarManager != nullptr);
        for (const auto& R : FRows)
            for (const auto& C : R->Cols)
                if (C->BarControl) C->BarControl->PlaceDocked(Styles[Value], this);
        FDockAlign = Value;
        SetAlign(Map[Value]);
    }
    for (const auto& R : FRows)
        for (const auto& C : R->Cols)
            if (C->BarControl) C->BarControl->RecalcLayout();
    UpdateDock();
    if (Parent()) Parent()->Invalidate();
}

void TBarDockControl::SetUseOwnColor(bool Value) {
    FUseOwnColor = Value;
    if (!Value) UpdateColor();
}

void TBarDockControl::SetDockColor(TColor Value) {
    SetColor(Value);
    // A colour set during loading does not claim ownership; UseOwnColor is a property of its own
    // and decides that.
    if (!IsLoading() && !(GetBars() && GetBars()->Loading())) FUseOwnColor = true;
}

void TBarDockControl::SetDockParentColor(bool Value) {
    SetParentColor(Value);
    if (!IsLoading() && !(GetBars() && GetBars()->Loading())) FUseOwnColor = true;
}

void TBarDockControl::SetSunkenBorder(bool Value) {
    // Compared with the border in effect, not the field: setting true while the manager already
    // gives true changes nothing, and the dock goes on following the manager.
    if (Value == GetSunkenBorder()) return;
    FSunkenBorder = Value;
    FUseOwnSunkenBorder = true;
    FrameChanged();
}

void TBarDockControl::SetUseOwnSunkenBorder(bool Value) {
    const bool Was = GetSunkenBorder();
    // Taking over the border in effect means that switching to an own border changes nothing on
    // screen. Switching back may, and only then is the frame computed again.
    if (Value) FSunkenBorder = Was;
    FUseOwnSunkenBorder = Value;
    if (GetSunkenBorder() != Was) FrameChanged();
}

void TBarDockControl::CreateWnd() {
    inherited::CreateWnd();
    if (!FBarManager || IsDesigning()) return;
    // The matching bars are gathered first, so removing them from the manager's list cannot upset
    // the loop that reads it.
    std::vector<TBar*> Show;
    for (TBar* B : FBarManager->BarsToShow())
        if (B->DockedDockControl() == this && B->DockingStyle() != dsNone) Show.push_back(B);
    for (TBar* B : Show) {
        FBarManager->RemoveBarToShow(B);
        B->SetVisible(true);
    }
}

void TBarDockControl::BarManagerChanged() {
    if (!IsDestroying()) UpdateColor();
}

bool TBarDockControl::CanDocking(TBar* Bar) const { return FAllowDocking && Bar != nullptr; }

void TBarDockControl::UpdateColor() {
    if (!FUseOwnColor) TDockControl::UpdateColor();
}

bool TBarDockControl::GetSunkenBorder() const {
    return FUseOwnSunkenBorder ? FSunkenBorder : TDockControl::GetSunkenBorder();
}
