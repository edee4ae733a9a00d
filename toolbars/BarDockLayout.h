#pragma once
// The row layout of a dock site as pure functions: which row a point along the depth axis falls in (and
// whether it makes a new row), which column a point along a row goes before, and how the toolbar
// windows of one row share its length. The dock (BarDocks.h) and the bar windows fill the inputs.
#include <functional>
#include <utility>
#include <vector>

// The band around a row within which a moved bar docks: 23 pixels beyond the rows, the new-row strip
// of 5 pixels 9 pixels into a band.
constexpr int DockZoneMargin = 23;
constexpr int DockNewRowStrip = 5;
constexpr int DockNewRowOffset = (DockZoneMargin - DockNewRowStrip) / 2;

struct TDockRowsGeometry {
    std::vector<int> RowSizes;   // depth of every row, in order
    bool Leading = true;         // a top or left dock
    int Extent = 0;              // the dock's client size along the depth axis
    bool FromFarEdge = false;    // rows counted from the far edge (a bar is moved onto a trailing dock)
    int RowsSize() const;
    // [start, end) of row N along the depth axis; empty (0, 0) for an invalid N.
    std::pair<int, int> RowRect(int N) const;
    // Part 0, 1 (the new-row strip) or 2 of the band of row B (-1: before the first row, RowCount:
    // after the last).
    std::pair<int, int> Band(int B, int Part) const;
    // The row a depth coordinate falls in; NewRow tells whether a new row is made there.
    int RowAt(int Depth, bool& NewRow) const;
    // The depth coordinate a move of a bar in row Row starts from so that a drop keeps its row: the
    // new-row strip before the row for a bar alone on its row, else the middle of the zone that joins it.
    int RowCenter(int Row, bool OneOnRow) const;
};

// The column a bar goes before: the first whose start along the row is at least Along.
int DockColAt(const std::vector<int>& ColStarts, int Along);

// One window of a dock row (lengths along the row include the bar's border).
struct TDockRowWindow {
    int MinLen = 0;
    int MaxLen = 0;
    int Pos = 0;                 // the stored place along the row
    bool MultiLine = false;
    bool WholeRow = false;
    bool UseRestSpace = false;
    bool Moved = false;          // the window being moved by the mouse
    // The window's depth for a length along the row (Hidden: some items are left out) and its depth
    // with all items in one row.
    std::function<int(int Len, bool Hidden)> DepthFor;
    int FullDepth = 0;
    // Results.
    int Start = 0;
    int Len = 0;
    int Depth = 0;
    bool ItemsHidden = false;
};

// Shares a row of Extent pixels: the stored places are kept where they fit, bars that do not fit are
// shortened from the right (the first keeping at least the rest of the row), every window gets the
// row's depth. Answers the row's depth.
int ArrangeDockRow(std::vector<TDockRowWindow>& Row, int Extent);
