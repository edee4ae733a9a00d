#pragma once
// Dock sites: the four edge docks every manager's Bars make, and free docks (TBarDockControl) placed
// on a form. They register with their manager, which keeps their list and stores the edge docks' sizes
// ("DockControlHeights"). The row layout of docked toolbar windows comes with the bar windows.
#include "BarTypes.h"

#include "platform/forms/Controls.h"

#include <functional>

class TDockControl : public TCustomControl {
    DECLARE_CLASS(TDockControl, TCustomControl)
public:
    explicit TDockControl(TComponent* Owner);
    ~TDockControl() override;
    void BeforeDestruction() override;
    // An edge dock: no owner, aligned from Style, parented to the manager's form.
    static TDockControl* CreateEdgeDock(TBarDockingStyle Style, TBarManager* Manager);

    bool AllowDocking() const { return FAllowDocking; }
    void SetAllowDocking(bool Value) { FAllowDocking = Value; }
    TBarManager* BarManager() const { return FBarManager; }
    void SetBarManager(TBarManager* Value);
    TBarDockingStyle EdgeStyle() const { return FEdgeStyle; }
    bool IsEdgeDock() const { return FEdgeStyle != dsNone; }
    TBars* GetBars() const;
    TBarDockingStyle GetDockingStyle() const;
    bool IsHorizontal() const;
    bool IsVertical() const { return !IsHorizontal(); }
    bool IsLeadingDock() const;
    int RowCount() const { return 0; }

    virtual void BarManagerChanged() {}
    virtual bool CanDocking(TBar* Bar) const;
    virtual void UpdateColor();
    virtual bool GetSunkenBorder() const;
    // The dock's depth across its rows (width of a vertical dock, height of a horizontal one).
    int DepthSize() const;
    void SetDepthSize(int Value);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // A resized dock arranges its toolbar windows again (through DockArrangeHook).
    void Resize() override;
    bool FAllowDocking = true;
    TBarManager* FBarManager = nullptr;
    TBarDockingStyle FEdgeStyle = dsNone;
};

// Set by the bar windows: arranges the docked toolbar windows of a dock in rows and sizes the dock.
std::function<void(TDockControl*)>& DockArrangeHook();

class TBarDockControl : public TDockControl {
    DECLARE_CLASS(TBarDockControl, TDockControl)
public:
    explicit TBarDockControl(TComponent* Owner);
    TBarDockAlign DockAlign() const { return FDockAlign; }
    void SetDockAlign(TBarDockAlign Value);
    bool AllowZeroSizeInDesignTime() const { return FAllowZeroSizeInDesignTime; }
    void SetAllowZeroSizeInDesignTime(bool Value) { FAllowZeroSizeInDesignTime = Value; }
    bool UseOwnColor() const { return FUseOwnColor; }
    void SetUseOwnColor(bool Value);
    bool OwnSunkenBorder() const { return FSunkenBorder; }
    void SetSunkenBorder(bool Value);
    bool UseOwnSunkenBorder() const { return FUseOwnSunkenBorder; }
    void SetUseOwnSunkenBorder(bool Value);
    void SetDockColor(TColor Value);
    void SetDockParentColor(bool Value);

    void BarManagerChanged() override;
    bool CanDocking(TBar* Bar) const override;
    void UpdateColor() override;
    bool GetSunkenBorder() const override;
    bool IsColorStored() const { return FUseOwnColor && !ParentColor(); }

private:
    TBarDockAlign FDockAlign = dalTop;
    bool FAllowZeroSizeInDesignTime = false;
    bool FUseOwnColor = false;
    bool FSunkenBorder = false;
    bool FUseOwnSunkenBorder = false;
};
