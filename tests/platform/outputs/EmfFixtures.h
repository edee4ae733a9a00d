#pragma once
// Enhanced metafiles laid out as other programs write them, built record by record, and the image
// helpers the metafile tests share.
#include "platform/graphics/Metafile.h"

#include <QImage>

// The reference device the fixtures name: 1024 x 768 pixels on 271 x 203 mm (96 pixels per inch).
constexpr TSize FixtureDevice{1024, 768};
constexpr TSize FixtureMM{271, 203};
// 0.01 mm of a length in fixture-device pixels.
inline int HundredthsMM(int Pixels) { return int(Pixels * 27100.0 / 1024 + 0.5); }
// A frame of W x H fixture pixels.
inline TRect PixelFrame(int W, int H) { return TRect(0, 0, HundredthsMM(W), int(H * 20300.0 / 768 + 0.5)); }

// Points as 16-bit pairs, with the bounds rectangle first (as POLY...16 records hold them).
void PutPoints16(TEmfWriter& W, DWORD Type, std::initializer_list<TPoint> Points);
void PutText(TEmfWriter& W, int X, int Y, const QString& Text, const std::vector<int>& Dx, UINT Options = 0,
             TRect Clip = TRect());
void PutFont(TEmfWriter& W, DWORD Index, int Height, const QString& Face, int Weight = 400, int Escapement = 0);

// What LibreOffice writes for a drawing: the mapping in 0.01 mm with a pixel viewport, the state saved,
// pens and brushes made and freed per shape, POLYPOLYGON16 shapes, text with advances, a clip rectangle.
// 200 x 100 pixels: a red rectangle (30..110, 20..60 px) outlined in blue, text "Ab" at (20, 70) px,
// a green square (150..190, 10..50 px) of which only x < 170 is inside the clip, and a bitmap over
// (150..190, 70..90 px): magenta above y = 80, cyan below.
QByteArray LibreOfficeStyleEmf();
// What Inkscape writes: description "Inkscape ...", MM_ANISOTROPIC with 0.1-pixel logical units,
// paths of Beziers and lines filled and stroked, world transforms. 200 x 100 pixels: a blue filled
// path (20..80, 20..80 px) and a black 40 x 40 square rotated 45 degrees about (140, 50) px.
QByteArray InkscapeStyleEmf();

// Pixels of colour C (0xRRGGBB) in the rectangle.
int CountColour(const QImage& I, QRgb C, const QRect& R);
// Pixels of A, not white, with no pixel of the same colour within one pixel in B.
int FarPixels(const QImage& A, const QImage& B);
