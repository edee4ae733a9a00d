#pragma once
// The frame of resizable drop-down windows (tree-view and lookup combos): a 1-pixel border and a strip
// with a size grip in the corner farthest from the edit field and a small close button at its other end.
#include "BarTypes.h"

#include "platform/graphics/Gdi.h"
#include "platform/windows/Messages.h"
#include "platform/windows/WinApi.h"

#include <functional>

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

// The frame's state on one drop-down window and its messages: the grip's corner, the grip and close
// button rectangles (screen coordinates) and the close button's hot and pressed states.
class TDropDownFrame {
public:
    TDropDownCorner Corner = dcBottomRight;
    TRect GripRect, CloseRect;
    bool Pressed = false, Hot = false;

    // Handles WM_NCCALCSIZE, WM_NCPAINT, WM_NCHITTEST, the close button's press, tracking and release, and
    // CM_MOUSELEAVE; true when the message was handled. Inherited is the window's default handling, Close
    // what a click on the close button does; Sizeable shows the grip. With DoubleClickPresses a second quick press on the button
    // is a press too. WM_CAPTURECHANGED is left to the window (see CaptureLost).
    bool Message(TMessage& M, HWND Window, TCustomBarCombo* Combo, bool Sizeable, bool DoubleClickPresses,
                  const std::function<void(TMessage&)>& Inherited, const std::function<void()>& Close);
    // The capture went elsewhere: a held close button comes up. False when it was not held.
    bool CaptureLost(HWND Window);
    static void Repaint(HWND Window);
};
