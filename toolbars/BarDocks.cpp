#include "BarDocks.h"

#include "BarManager.h"
#include "Bars.h"
#include "BarSeams.h"

#include "platform/forms/Forms.h"

// ===== TDockControl =====

IMPLEMENT_CLASS(TDockControl, TCustomControl)

TDockControl::TDockControl(TComponent* Owner) : TCustomControl(Owner) { SetParentColor(true); }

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

void TDockControl::BeforeDestruction() {
    SetBarManager(nullptr);
    inherited::BeforeDestruction();
}

TDockControl::~TDockControl() { SetBarManager(nullptr); }

void TDockControl::SetBarManager(TBarManager* Value) {
    if (Value == FBarManager) return;
    if (FBarManager) {
        TBarManager* Old = FBarManager;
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
    if (Operation == opRemove && AComponent == FBarManager) FBarManager = nullptr;
}

TBars* TDockControl::GetBars() const { return FBarManager ? FBarManager->Bars() : nullptr; }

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
    static std::function<void(TDockControl*)> Hook;
    return Hook;
}

void TDockControl::Resize() {
    inherited::Resize();
    if (DockArrangeHook() && !ComponentState().Contains(csDestroying)) DockArrangeHook()(this);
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

void TBarDockControl::SetDockAlign(TBarDockAlign Value) {
    static const TAlign Map[] = {alNone, alTop, alBottom, alLeft, alRight};
    FDockAlign = Value;
    SetAlign(Map[Value]);
}

void TBarDockControl::SetUseOwnColor(bool Value) {
    FUseOwnColor = Value;
    if (!Value) UpdateColor();
}

void TBarDockControl::SetDockColor(TColor Value) {
    SetColor(Value);
    if (!IsLoading() && !(GetBars() && GetBars()->Loading())) FUseOwnColor = true;
}

void TBarDockControl::SetDockParentColor(bool Value) {
    SetParentColor(Value);
    if (!IsLoading() && !(GetBars() && GetBars()->Loading())) FUseOwnColor = true;
}

void TBarDockControl::SetSunkenBorder(bool Value) {
    if (Value == GetSunkenBorder()) return;
    FSunkenBorder = Value;
    FUseOwnSunkenBorder = true;
}

void TBarDockControl::SetUseOwnSunkenBorder(bool Value) {
    if (Value) FSunkenBorder = GetSunkenBorder();
    FUseOwnSunkenBorder = Value;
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
