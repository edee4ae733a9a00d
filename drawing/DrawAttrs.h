#pragma once
// Pens, brushes and fonts of the drawing objects: the per-object override of the layer's attributes
// (TPenFontBrush), the style codes shared with the layers, the colour modes, the procedures that turn
// the shared pen, brush and font into GDI objects of a device context, and the small drawing
// procedures the object classes share.
#include "objects/ObjStream.h"
#include "platform/graphics/Graphics.h"

#include <vector>

class TPenFontBrush : public TObject {
    DECLARE_CLASS(TPenFontBrush, TObject)
public:
    TPenFontBrush() = default;

    Integer PenColor = -1;
    Integer BrushColor = -1;
    Integer PenWidth = -1;
    Integer PenStyle = -1;
    Integer BrushStyle = -1;
    Integer FontColor = -1;
    String FontName;
    Integer FontSize = -1;
    Integer FontStyle = -1;
    Integer FontCharSet = -1;

    // The record: PenColor, PenWidth, PenStyle, BrushColor, BrushStyle, FontColor (Int32 each),
    // FontName (string), FontSize, FontStyle, FontCharSet (Int32 each).
    void Load(TObjectStream& S);
    void Store(TObjectStream& S) const;
    void Assign(const TPenFontBrush& Src);

    bool PenIsDefault() const { return PenColor == -1 && PenWidth == -1 && PenStyle == -1; }
    bool BrushIsDefault() const { return BrushColor == -1 && BrushStyle == -1; }
    bool FontIsDefault() const {
        return FontColor == -1 && FontSize == -1 && FontStyle == -1 && FontCharSet == -1 && FontName.isEmpty();
    }
    bool IsDefault() const { return PenIsDefault() && BrushIsDefault() && FontIsDefault(); }
};

// Pen style code 0..6 as the GDI pen style; higher codes (linetypes named by the CAD export) are solid.
int PenStyleCodeToGdi(Integer Code);
TPenStyle PenStyleCodeToStyle(Integer Code);
// Brush style code 0..7 (0 solid, 1 clear, 2..7 the hatches 0..5); other codes are solid.
TBrushStyle BrushStyleCodeToStyle(Integer Code);
// Font style code 0..7: bit 0 italic, bit 1 bold, bit 2 underline.
TFontStyles FontStyleCodeToStyles(Integer Code);

// The colour given to GDI for a pen or text colour (Brush false) or a brush colour (Brush true) under the
// colour mode DrawColorMode.
TColor DrawModeColor(TColor Color, bool Brush);

// Make a GDI pen, brush or font from the shared object and select it into Dc. The object that the first
// selection of a kind replaces is remembered as the device context's own; an object made by an earlier
// call is deleted when the next one replaces it.
void SelectDrawPen(HDC Dc, TPen* Pen);
void SelectDrawBrush(HDC Dc, TBrush* Brush);
void SelectDrawFont(HDC Dc, TFont* Font);
HPEN CreateDrawPen(TPen* Pen);
// Selects back what Dc held before and deletes what the three procedures made.
void ReleaseDrawObjects(HDC Dc);
// The LOGFONT SelectDrawFont makes from Font, with an escapement in tenths of a degree.
LOGFONT DrawLogFont(TFont* Font, Integer Escapement);

// Drawing procedures.
void PolygonN(HDC Dc, const TPoint* Points, Integer LastIndex);
void PolylineN(HDC Dc, const TPoint* Points, Integer LastIndex);
Integer TextWidth(HDC Dc, const String& S);
Integer TextHeight(HDC Dc, const String& S);
void TextOutStr(HDC Dc, Integer X, Integer Y, const String& S);
void TextOutRotated(HDC Dc, TFont* Font, Integer X, Integer Y, const String& S, double Angle);
void DrawCircle(HDC Dc, Integer X, Integer Y, Integer R);
void DrawSegment(HDC Dc, Integer X1, Integer Y1, Integer X2, Integer Y2);
void DrawLineInQuarters(HDC Dc, Integer X, Integer Y, Integer DX, Integer DY);
void DrawRectInQuarters(HDC Dc, Integer X, Integer Y, Integer W, Integer H);
void DrawRectOutline(HDC Dc, Integer X, Integer Y, Integer W, Integer H);
void FillRectPolygon(HDC Dc, Integer X1, Integer Y1, Integer X2, Integer Y2);

// Floating values become coordinates by rounding, halves to the even neighbour.
Integer RoundCoord(double V);

// Coordinates and sizes are limited on reading to +-MaxRecordCoord (2^24 units, 500 times the largest
// drawing area): then every sum, difference, mirror, box and device transform the operations form stays
// within 32 bits, whatever a record says. Objects never come from anywhere else this far out.
constexpr Integer MaxRecordCoord = 1 << 24;
// V limited to +-MaxRecordCoord; a value that had to be limited is logged. Inline: every coordinate read
// passes.
Integer LimitCoordOutside(Integer V);
inline Integer LimitCoord(Integer V) {
    return V >= -MaxRecordCoord && V <= MaxRecordCoord ? V : LimitCoordOutside(V);
}
// Reads an Int32 coordinate or size and limits it (LimitCoord).
Integer ReadCoord(TObjectStream& S);
// Pen widths a record gives are limited to MaxRecordPenWidth units (the product offers 0 to 16): a pen
// of millions of units makes every curve's stroke cost minutes. A value that had to be limited is logged.
constexpr Integer MaxRecordPenWidth = 255;
Integer LimitPenWidth(Integer V);

// Raises EObjectStream -15 when fewer than N bytes are left in S: a damaged record gives an error,
// never a record of leftover bytes.
void RequireBytes(TObjectStream& S, int64_t N);
// While it lives, RequireBytes takes the stream's size as it was when the scope began instead of asking
// the stream at every field (a file stream asks the system twice each time). For a reader of a whole
// record that does not write to the stream meanwhile.
class TStreamSizeScope {
public:
    explicit TStreamSizeScope(TObjectStream& S);
    ~TStreamSizeScope();
    TStreamSizeScope(const TStreamSizeScope&) = delete;
    TStreamSizeScope& operator=(const TStreamSizeScope&) = delete;

private:
    const void* FStream;
    int64_t FSize;
};
// A string (16-bit length and characters) whose length is checked against the bytes left.
String ReadCheckedString(TObjectStream& S);

// A record's fixed fields taken in order (little-endian) from the stream's block when it reads ahead,
// else read with a few calls instead of one per field. Fewer than N bytes left raise EObjectStream -15
// as RequireBytes does, with the stream where it was. Take the fields before reading on.
class TRecordFields {
public:
    static constexpr int MaxSize = 64;
    TRecordFields(TObjectStream& S, int N);
    TRecordFields(const TRecordFields&) = delete;
    TRecordFields& operator=(const TRecordFields&) = delete;

    Integer Int32() {
        const uint8_t* B = FAt;
        FAt += 4;
        return Integer(uint32_t(B[0]) | uint32_t(B[1]) << 8 | uint32_t(B[2]) << 16 | uint32_t(B[3]) << 24);
    }
    SmallInt Int16() {
        const uint8_t* B = FAt;
        FAt += 2;
        return SmallInt(uint16_t(B[0] | B[1] << 8));
    }
    Byte UInt8() { return *FAt++; }
    bool Bool() { return UInt8() != 0; }
    // An Int32 coordinate or size, limited as ReadCoord limits it.
    Integer Coord() { return LimitCoord(Int32()); }

private:
    const uint8_t* FAt;
    uint8_t FOwn[MaxSize];
};

// N points (Int32 X, Int32 Y each, limited as coordinates) as the content of Points: the length is
// checked (RequireBytes) before anything is allocated, then the points are read in large blocks.
void ReadCoordPoints(TObjectStream& S, std::vector<TPoint>& Points, int64_t N);
