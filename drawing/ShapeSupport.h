#pragma once
// Small pieces the rectangle-shaped classes (rectangles, labels, texts, ellipses and arcs) share: the
// hint texts, the turn of a point for transformed painting, the pick tolerance of the hit tests and the
// texts with an identifier prefix in their records.
#include "drawing/GraphObject.h"

// Kind name + "  X=" + x + "  Y=" + y (the layer's user coordinates).
String HintKindAndPosition(TGraphObject* O);
// "  Warstwa: " + layer name.
String HintLayer(TGraphObject* O);

// The point (PX, PY) turned by Cos, Sin and shifted by DX, DY (the transformed painting's rule), rounded.
TPoint TransformPoint(double PX, double PY, Integer DX, Integer DY, double Cos, double Sin);

// The drawing window's pick tolerance: MaxSelectDist pixels in world units + 1, at least 3.
Integer CurrentPickTolerance();

// The stored text of an object with an identifier: byte 1, the identifier, byte 1, the text; the text
// alone when the identifier is empty.
String JoinIdText(const String& Id, const String& Text);
// Splits a stored text at the byte-1 separators into the identifier and the text. A text that starts
// with byte 1 but has no second separator is all text.
void SplitIdText(const String& Stored, String& Id, String& Text);
