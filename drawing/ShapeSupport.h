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
// alone when the identifier is empty (unless the text itself begins with byte 1).
String JoinIdText(const String& Id, const String& Text);
// Splits a stored text at the byte-1 separators into the identifier and the text. A text that starts
// with byte 1 but has no second separator is all text.
void SplitIdText(const String& Stored, String& Id, String& Text);

// The device context texts are measured on: PaintDC when there is one, else the one being painted on,
// else (an export without either) a memory device context with the shared DrawFont selected, so that a
// measured box never comes from a device context without the font.
class TMeasureDC {
public:
    explicit TMeasureDC(HDC Dc);
    ~TMeasureDC();
    TMeasureDC(const TMeasureDC&) = delete;
    TMeasureDC& operator=(const TMeasureDC&) = delete;
    HDC Dc() const { return FDc; }

private:
    HDC FDc = nullptr;
    HDC FOwn = nullptr;
    HFONT FFont = nullptr;
};
