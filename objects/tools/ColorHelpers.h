#pragma once
// Colour, line-weight and geometry helpers: the 16 standard colours and their grey equivalents, grey and
// black-and-white output, tints of system colours, the 256-entry colour index of DWG/DXF drawings, pen
// widths against DWG line weights, the order of layer style codes, and small rectangle tests.
//
// Colours are 0x00BBGGRR values; a system colour (high bit set) is resolved to RGB before it is converted.
#include "platform/graphics/Gdi.h"

// The 16 standard colours in the order the rest of the system numbers them (black, blue, aqua, lime,
// fuchsia, red, yellow, white, navy, teal, green, purple, maroon, olive, gray, silver).
extern const TColor StandardColors[16];

// The index of Color in StandardColors (exact value, not resolved); -1 for any other value.
Integer StdColorIndex(TColor Color);
// Black, silver, gray or white for a standard colour by a fixed table; ColorToGray for any other colour.
Integer ColorToGray16(TColor Color);
// Grey (L, L, L) with L = 0.30 R + 0.59 G + 0.11 B rounded to the nearest integer, halves to even.
Integer ColorToGray(TColor Color);
// White stays white; every other colour becomes black.
Integer ColorToMono(TColor Color);
// The RGB of system colour SysColorIndex (COLOR_*) with R, G and B added, each component kept in 0..255.
Integer AddToSysColor(Integer SysColorIndex, Integer R, Integer G, Integer B);
// The colour the screen really shows for Color.
Integer NearestScreenColor(TColor Color);

// Entry Index (0..255) of the DWG/DXF colour index as a colour; entry 0 (black) for any other index.
// Lossy by design: an index out of range gives black.
Integer AciToColor(Integer Index);

// The line weight (hundredths of a millimetre) of pen width -1..16. Lossy by design: a width below -1
// gives -3 and a width above 16 gives 200 (less than the 211 of width 16).
SmallInt PenWidthToLineWeight(Integer Width);
// The pen width whose line weight is Weight; 1 for a weight of no pen width.
SmallInt LineWeightToPenWidth(Integer Weight);
// The position of Code in the layer style order 0, 2, 1, 3, 4, 6, 5, 7; 0 for a code above 7.
Integer MapLayerStyleCode(Byte Code);
// Whether the display-style setting is 2; the setting is fixed at 0, so always False.
bool GlobalStyleIs2();

// True when the rectangles share a point, touching edges included (right and bottom are inclusive here).
bool RectsOverlap(const TRect& R1, const TRect& R2);
// Left <= X <= Right and Top <= Y <= Bottom.
bool PtInRectIncl(Integer X, Integer Y, const TRect& Rect);
// Logical units per device unit horizontally: window extent over viewport extent (1 when undefined).
double GetDCScaleX(HDC Dc);
