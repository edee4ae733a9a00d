#pragma once
// TTabGrid: a read-only grid view of a table data source. The header lines are fixed rows at the top,
// the rows under them scroll; every cell is a cell of the grid, as wide as the widest text of its column,
// its text centred. It takes no notifications from the table (it shows the table as it was when it was
// last built: SetTabData, a font change or Rebuild). The platform has no draw grid, so the grid keeps its
// own columns and current cell on a TWindow and reads the rows it paints from the table.
//
// Coordinates: grid rows count the fixed rows (data row = grid row - FixedRows()); columns are the
// columns the table shows (a column mask leaves hidden columns out of header and rows alike).
#include "objects/windows/WinBases.h"
#include "tables/Tab.h"

#include <vector>

class TTabGrid : public TWindow, public TTabView {
    DECLARE_CLASS(TTabGrid, TWindow)
    DECLARE_MESSAGE_MAP
public:
    explicit TTabGrid(TComponent* AOwner);
    ~TTabGrid() override;

    TCustomTabData* TabData() const { return FTabData; }
    // Attaches the grid (it hears only that the table goes away) and builds it.
    void SetTabData(TCustomTabData* Value);
    // Reads the table again: rows, columns, widths and the row height.
    void Rebuild();

    // ---- the grid ----
    Integer RowCount() const { return FFixedRows + FDataRows; }
    Integer ColCount() const { return Integer(FColWidths.size()); }
    Integer FixedRows() const { return FFixedRows; }
    Integer DefaultRowHeight() const { return FRowHeight; }
    Integer ColWidth(Integer Col) const;
    // The current cell (grid row and column); a data row whenever the table has one.
    Integer Row() const { return FRow; }
    Integer Col() const { return FCol; }
    // Makes a data cell current and scrolls it into view (clamped into the grid).
    void SetCurrent(Integer ACol, Integer ARow);
    // The text a cell shows.
    String CellText(Integer ACol, Integer ARow) const;
    // The cell's rectangle in the client area (empty when it is not in view).
    TRect CellRect(Integer ACol, Integer ARow) const;
    // The cell under a client point; False past the last row or column.
    bool MouseToCell(TPoint P, Integer& ACol, Integer& ARow) const;
    // The help of the current cell as the table view gives it (no editor): the table's help, else the
    // part of the cell's hint after its separator in a help box. True when help was shown.
    bool CellHelp();

    // ---- TTabView ----
    TComponent* ViewComponent() override { return this; }
    bool IsTabGrid() const override { return true; }
    void TabDataDropped(TCustomTabData* Data) override;
    bool ViewFocused() const override;
    TRect ViewScreenRect() const override;
    Integer ViewRowHeight() const override { return FRowHeight; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CreateWnd() override;
    void Paint(const PAINTSTRUCT& PaintStruct) override;
    using TWindow::Paint;

    void WMSize(TMessage& M);
    void WMKeyDown(TMessage& M);
    void WMLButtonDown(TMessage& M);
    void WMMouseMove(TMessage& M);
    void WMMouseWheel(TMessage& M);
    void WMFocus(TMessage& M);
    void CMFontChanged(TMessage& M);

private:
    // Data rows in view under the fixed rows (whole ones).
    Integer VisibleDataRows() const;
    void SetRanges();
    Integer ColLeft(Integer Col) const;
    void InvalidateCell(Integer ACol, Integer ARow);

    TCustomTabData* FTabData = nullptr;
    // The cells of a grid row: the header lines as built, the rows as the table gives them now.
    QStringList RowCells(Integer ARow) const;

    std::vector<QStringList> FHeader;
    Integer FDataRows = 0;
    std::vector<Integer> FColWidths;
    Integer FFixedRows = 0;
    Integer FRowHeight = 18;
    Integer FRow = 0, FCol = 0;
};
