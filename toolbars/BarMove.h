#pragma once
// Moving bars with the mouse: the place under a screen point (edge docks and free docks with their
// docking zones), the move loop started from a bar's grip or caption, the docking wait of a floating bar,
// and the double-click switch between docked and floating.
#include "BarTypes.h"

#include "platform/graphics/GdiTypes.h"

class TBar;
class TDockControl;

// The place for Bar at a screen point: a docking style and a dock (nullptr for an edge dock or when
// floating). Ctrl held during a move keeps the bar floating.
TBarDockingStyle FindDockAt(TBar* Bar, TPoint ScreenPoint, TDockControl** Dock);
// The interactive move of a visible bar until the left button is released (Esc ends it where the bar
// is). Nothing for a bar that may go nowhere (NotDocking holds all five styles). The grab offset counts
// from PressedAt, the screen point of the press that starts the move, or else from the cursor: on a
// real display the pointer may have gone on before the press is handled.
void MoveBar(TBar* Bar, const TPoint* PressedAt = nullptr);
// True while a move runs; the bar being moved (nullptr when none).
bool BarMoving();
TBar* MovingBar();
// The grab of the move of Bar: the cursor's offset from its window's top-left corner, the window's size
// and the bar's docking style when the move began. False when Bar is not being moved.
bool MoveGrab(const TBar* Bar, TPoint& Offset, TPoint& Size, TBarDockingStyle& Style);
// Double click on the grip of a docked bar or the caption of a floating one: docked bars float; floating
// ones go back to their last docked place, or, never docked, to a new row at the top. False when the
// manager refuses the place.
bool ToggleBarDocking(TBar* Bar);
