#pragma once
// Dock sites: the four edge docks every manager's Bars make, and free docks (TBarDockControl) placed
// on a form. They register with their manager, which keeps their list and stores the edge docks' sizes
// ("DockControlHeights"). A dock keeps its toolbar windows in rows of columns; the geometry of the rows
// is BarDockLayout.h's, the length each window gets in its row the bar windows' (DockArrangeHook).
#include "BarDockLayout.h"
#include "BarTypes.h"

#include "platform/controls/ActnList.h"
#include "platform/forms/Controls.h"

#include <functional>
#include <memory>
#include <vector>

class IBarToolbarWindow;
class TDockRow;

// One toolbar window in a dock row; Pos is its place in the dock's client area as last set or measured.
class TDockCol {
public:
    TBar* Bar = nullptr;
    IBarToolbarWindow* BarControl = nullptr;
    TDockRow* Row = nullptr;
    TPoint Pos;
};

class TDockRow {
public:
    TDockControl* Dock = nullptr;
    std::vector<std::unique_ptr<TDockCol>> Cols;
    int ColCount() const { return int(Cols.size()); }
    TDockCol* Col(int I) const { return I >= 0 && I < ColCount() ? Cols[size_t(I)].get() : nullptr; }
};

// A dock takes part in the form's idle-time action update (as an action client without an action of its
// own): the buttons of its manager's visible bars follow their actions' OnUpdate.
class TDockControl : public TCustomControl, public TActionClient {
    DECLARE_CLASS(TDockControl, TCustomControl)
public:
    TBasicAction* Action() const override { return nullptr; }
    void SetAction(TBasicAction*) override {}
    void InitiateAction() override;
    void ActionChange(TBasicAction*, bool) override {}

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
    int RowCount() const { return int(FRows.size()); }
    TDockRow* GetRow(int Index) const { return Index >= 0 && Index < RowCount() ? FRows[size_t(Index)].get() : nullptr; }
    int RowIndex(const TDockRow* Row) const;
    TDockCol* FindCol(const IBarToolbarWindow* Window) const;

    // Sum of the rows' depths (the rows' deepest windows); GetTotalSize adds the sunken border.
    virtual int GetRowsSize() const;
    int GetTotalSize() const;
    // The rows as the layout functions see them (rows counted from the far edge while a bar is moved
    // onto a trailing dock).
    TDockRowsGeometry RowsGeometry(const IBarToolbarWindow* Without = nullptr) const;
    // The depth (client coordinates) a move of Window starts from so that a drop there keeps its row.
    int RowCenterPoint(const IBarToolbarWindow* Window) const;
    // The row rectangle in client coordinates (empty for an invalid row).
    TRect GetRowRect(int Row) const;
    // The row a screen point falls in and whether a new row is made there.
    int RowAt(TPoint ScreenPoint, bool& NewRow) const;
    // The column of Row before which a window whose top-left corner is at TopLeft (screen) goes.
    int ColAt(int Row, TPoint TopLeftScreen) const;
    // Bar's window goes into a row. FromProperties: placed by the bar's Row, OneOnRow, DockedLeft and
    // DockedTop (showing or loading); otherwise by the cursor point Screen (row) and TopLeftScreen.
    void InsertBar(TBar* Bar, IBarToolbarWindow* Window, TPoint Screen, TPoint TopLeftScreen, bool FromProperties,
                   bool Relayout);
    void RemoveBar(const IBarToolbarWindow* Window, bool Relayout);
    // Inserts the window again at a point (a move within the dock).
    void MoveBarTo(TBar* Bar, IBarToolbarWindow* Window, TPoint Screen, TPoint TopLeftScreen);
    void UpdateColPositions();
    // The rows' layout (through DockArrangeHook) and the dock's depth.
    void RepositionBars();
    void UpdateSize();
    void UpdateDock();
    // The dock and every toolbar window in it compute their frames again (the sunken border changed).
    void FrameChanged();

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
    // A double click switches customizing on; a right click opens the toolbars popup; the sunken border
    // is a one-pixel frame outside the client area.
    void WndProc(TMessage& M) override;
    void CreateParams(TCreateParams& Params) override;
    bool FAllowDocking = true;
    TBarManager* FBarManager = nullptr;
    TBarDockingStyle FEdgeStyle = dsNone;
    std::vector<std::unique_ptr<TDockRow>> FRows;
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
    int GetRowsSize() const override;
    bool IsColorStored() const { return FUseOwnColor && !ParentColor(); }

protected:
    // The window made again: the bars whose windows went with the dock's come back.
    void CreateWnd() override;

private:
    TBarDockAlign FDockAlign = dalTop;
    bool FAllowZeroSizeInDesignTime = false;
    bool FUseOwnColor = false;
    bool FSunkenBorder = false;
    bool FUseOwnSunkenBorder = false;
};
