#pragma once
// The frame of resizable drop-down windows (tree-view and lookup combos): a 1-pixel border and a strip
// with a size grip in the corner farthest from the edit field and a small close button at its other end.
#include "BarTypes.h"

#include "platform/graphics/Gdi.h"
#include "platform/windows/WinApi.h"

class TCustomBarCombo;

ENUM(TDropDownCorner, dcTopLeft, dcTopRight, dcBottomLeft, dcBottomRight)

int DropDownStripHeight();
// EditRect and DropDownRect in the same (bar window client) coordinates.
TDropDownCorner DropDownCorner(const TRect& EditRect, const TRect& DropDownRect);
int CornerHitTest(TDropDownCorner Corner);
void PaintSizeGrip(HDC Dc, TRect& Rect, TDropDownCorner Corner);
void PaintDropDownCloseButton(HDC Dc, TRect& Rect, bool Active, bool Down, bool Flat, TDropDownCorner Corner);
// WM_NCCALCSIZE of a drop-down, after the default: Rect is the proposed client rectangle.
void DropDownNCCalcSize(HWND Window, TRect& Rect, TDropDownCorner& Corner, TCustomBarCombo* Combo, bool Sizeable);
// WM_NCPAINT of a drop-down, after the default; CloseRect and GripRect come back in screen coordinates.
void DropDownNCPaint(HWND Window, bool Sizeable, bool Flat, bool Pressed, bool Hot, TRect& CloseRect, TRect& GripRect,
                     TDropDownCorner Corner);
