#pragma once
// The layout of a toolbar window as pure functions over the sizes of its shown items: placing the items
// in one row or in several rows (CalcItemRects), choosing where rows break for a given row length
// (WrapItems), and the minimum and maximum lengths. The toolbar window fills the entries from its item
// controls and copies the results back into the links and controls; nothing here touches a window.
#include "BarTypes.h"

#include "platform/graphics/GdiTypes.h"

#include <vector>

// The quick-customization mark's length along the row.
constexpr int BarMarkSize = 11;

struct TBarLayoutItem {
    // Inputs: the control's sizes along and across the row (width and height of a horizontal window,
    // the other way round in a vertical one), its minimum length along the row (client-aligned items),
    // its effective alignment and the link's separator.
    int Len = 0;
    int Cross = 0;
    int MinLen = 1;
    TBarItemAlign Align = iaLeft;
    bool BeginGroup = false;
    // In and out: the item begins a new row (written by WrapItems, read by CalcItemRects).
    bool NewLine = false;
    // Outputs of CalcItemRects: the rectangle in client coordinates (empty when not placed), the extent
    // of its row across the rows and whether it ends its row.
    TRect Rect;
    int RowExtent = 0;
    bool LastInRow = false;
};

struct TBarLayoutFrame {
    bool MultiLine = false;   // floating, or a bar with MultiLine
    bool Vertical = false;    // docked left or right
    bool Docked = false;
    bool HasMark = false;
    int ClientWidth = 0;
    int ClientHeight = 0;
    int SeparatorSize = 6;
    // The main menu's system buttons: their extent along the row (0 without them) and across it.
    int SysButtonsAlong = 0;
    int SysButtonsAcross = 0;
};

struct TBarLayoutResult {
    // Some item was placed with an alignment that takes the rest of the row and was not the last one.
    bool ItemsHidden = false;
    // Index of the last placed item, -1 when none fitted.
    int Last = -1;
};

// Places the items; see BarLayout.cpp for the rules.
TBarLayoutResult CalcItemRects(const TBarLayoutFrame& Frame, std::vector<TBarLayoutItem>& Items);

// Breaks the items into rows of at most Length (at least Size's component along the rows) keeping
// groups together where it can; sets the NewLine flags and answers the size needed (along, across) with
// Size's components as lower bounds. Frame's client size is not used.
TPoint WrapItems(const TBarLayoutFrame& Frame, std::vector<TBarLayoutItem>& Items, int Length, TPoint Size);

// The total length of all items in one row: their lengths, a separator before every item with a group
// (the first included), the system buttons and, when docked with the mark, the mark.
int MaxRowLength(const TBarLayoutFrame& Frame, const std::vector<TBarLayoutItem>& Items);
