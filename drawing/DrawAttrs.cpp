/*
 * Turns pen, brush and font settings into GDI objects, draws elementary shapes with them, and
 * reads the basic values of drawing records. The select functions pass colours through
 * DrawModeColor and note the context's own objects in the shared DrawState, so ReleaseDrawObjects
 * must follow on the same context to put them back. On the reading side RequireBytes throws for a
 * cut record before its bytes are used, and coordinates and pen widths are limited on the way in.
 */
#include "drawing/DrawAttrs.h"

#include "drawing/DrawState.h"
#include "drawing/config/DrawConfig.h"
#include "objects/tools/ColorHelpers.h"
#include "platform/core/Codec.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Colors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

IMPLEMENT_CLASS(TPenFontBrush, TObject)

void TPenFontBrush::Load(TObjectStream& S) {
    // Six integers stand before the font name. As the name has no fixed length, the three integers
    // after it get a check of their own.
    RequireBytes(S, 24);
    PenColor = S.ReadInteger();
    PenWidth = LimitPenWidth(S.ReadInteger());
    PenStyle = S.ReadInteger();
    BrushColor = S.ReadInteger();
    BrushStyle = S.ReadInteger();
    FontColor = S.ReadInteger();
    FontName = ReadCheckedString(S);
    RequireBytes(S, 12);
    FontSize = S.ReadInteger();
    FontStyle = S.ReadInteger();
    FontCharSet = S.ReadInteger();
}

void TPenFontBrush::Store(TObjectStream& S) const {
    S.WriteInteger(PenColor);
    S.WriteInteger(PenWidth);
    S.WriteInteger(PenStyle);
    S.WriteInteger(BrushColor);
    S.WriteInteger(BrushStyle);
    S.WriteInteger(FontColor);
    S.WriteString(FontName);
    S.WriteInteger(FontSize);
    S.WriteInteger(FontStyle);
    S.WriteInteger(FontCharSet);
}

void TPenFontBrush::Assign(const TPenFontBrush& Src) {
    PenColor = Src.PenColor;
    BrushColor = Src.BrushColor;
    PenWidth = Src.PenWidth;
    PenStyle = Src.PenStyle;
    BrushStyle = Src.BrushStyle;
    FontColor = Src.FontColor;
    FontName = Src.FontName;
    FontSize = Src.FontSize;
    FontStyle = Src.FontStyle;
    FontCharSet = Src.FontCharSet;
}

int PenStyleCodeToGdi(Integer Code) { return Code >= 0 && Code <= 6 ? int(Code) : int(PS_SOLID); }

TPenStyle PenStyleCodeToStyle(Integer Code) { return TPenStyle(PenStyleCodeToGdi(Code)); }

TBrushStyle BrushStyleCodeToStyle(Integer Code) { return Code >= 0 && Code <= 7 ? TBrushStyle(Code) : TBrushStyle(bsSolid); }

TFontStyles FontStyleCodeToStyles(Integer Code) {
    TFontStyles S;
    if (Code & 1) S.Include(fsItalic);
    if (Code & 2) S.Include(fsBold);
    if (Code & 4) S.Include(fsUnderline);
    return S;
}

// Mode 7 is the one where Brush matters: areas turn white while lines and text take the fixed
// colour. Mode 6 ignores the given colour, and an unknown mode only resolves it to RGB.
TColor DrawModeColor(TColor Color, bool Brush) {
    const TDrawState& St = DrawState();
    switch (St.DrawColorMode) {
    case 2: return ColorToGray(Color);
    case 3: return ColorToGray16(Color);
    case 4: return ColorToMono(Color);
    case 5: return ToLightGray(Color);
    case 6: return GlobalDrawConfig() ? GlobalDrawConfig()->LightGrayColor() : TColor(RGB(230, 230, 230));
    case 7: return Brush ? TColor(0xFFFFFF) : ColorToRGB(St.DrawFixedColor);
    case 8: return ColorToRGB(St.DrawFixedColor);
    default: return ColorToRGB(Color);
    }
}

namespace {

// Selects Obj into Dc; the first replaced object of a kind is the device context's own, later ones
// (made by an earlier call) are deleted at once.
void SelectMade(HDC Dc, HGDIOBJ Obj, HGDIOBJ& Initial, HGDIOBJ& Made) {
    HGDIOBJ Old = SelectObject(Dc, Obj);
    // An empty Initial marks the first selection since the last release. The comparison with
    // Initial protects the context's own object from deletion if it was selected again in between.
    if (!Initial)
        Initial = Old;
    else if (Old && Old != Initial)
        DeleteObject(Old);
    Made = Obj;
}

}  // namespace

// The caller owns the pen and has to delete it, unless it goes through SelectDrawPen.
HPEN CreateDrawPen(TPen* Pen) {
    return CreatePen(int(Pen->Style()), Pen->Width(), COLORREF(DrawModeColor(Pen->Color(), false)));
}

void SelectDrawPen(HDC Dc, TPen* Pen) {
    TDrawState& St = DrawState();
    SelectMade(Dc, HGDIOBJ(CreateDrawPen(Pen)), St.InitialPen, St.MadePen);
}

void SelectDrawBrush(HDC Dc, TBrush* Brush) {
    TDrawState& St = DrawState();
    HBRUSH B;
    COLORREF C = COLORREF(DrawModeColor(Brush->Color(), true));
    switch (Brush->Style()) {
    case bsSolid: B = CreateSolidBrush(C); break;
    case bsClear: B = HBRUSH(GetStockObject(NULL_BRUSH)); break;
    // The hatch styles follow solid (0) and clear (1), while GDI counts its hatches from 0, so
    // style 2, horizontal, becomes hatch 0.
    default: B = CreateHatchBrush(int(Brush->Style()) - 2, C); break;
    }
    SelectMade(Dc, HGDIOBJ(B), St.InitialBrush, St.MadeBrush);
}

LOGFONT DrawLogFont(TFont* Font, Integer Escapement) {
    LOGFONT LF;
    LF.lfHeight = Font->Height();
    LF.lfWidth = 0;
    LF.lfEscapement = Escapement;
    LF.lfOrientation = 0;
    TFontStyles St = Font->Style();
    LF.lfWeight = St.Contains(fsBold) ? 700 : 400;
    LF.lfItalic = St.Contains(fsItalic);
    LF.lfUnderline = St.Contains(fsUnderline);
    LF.lfStrikeOut = St.Contains(fsStrikeOut);
    LF.lfCharSet = 238;
    SetLogFontFaceName(LF, Font->Name());
    LF.lfQuality = DEFAULT_QUALITY;
    LF.lfOutPrecision = OUT_DEFAULT_PRECIS;
    LF.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    LF.lfPitchAndFamily = Font->Pitch() == fpVariable ? VARIABLE_PITCH : Font->Pitch() == fpFixed ? FIXED_PITCH : 0;
    return LF;
}

void SelectDrawFont(HDC Dc, TFont* Font) {
    TDrawState& St = DrawState();
    LOGFONT LF = DrawLogFont(Font, 0);
    SelectMade(Dc, HGDIOBJ(CreateFontIndirect(&LF)), St.InitialFont, St.MadeFont);
    // The text colour belongs to the context and not to the font, so it has to be set with each
    // font selected.
    SetTextColor(Dc, COLORREF(DrawModeColor(Font->Color(), false)));
}

void ReleaseDrawObjects(HDC Dc) {
    TDrawState& St = DrawState();
    auto Release = [Dc](HGDIOBJ& Initial, HGDIOBJ& Made) {
        // The initial object goes back first, because GDI does not delete one that is still
        // selected. Clearing both handles afterwards makes the next SelectMade start afresh.
        if (Initial) SelectObject(Dc, Initial);
        // The stock null brush is not ours to delete; deleting it does nothing anyway.
        if (Made) DeleteObject(Made);
        Initial = Made = nullptr;
    };
    Release(St.InitialPen, St.MadePen);
    Release(St.InitialBrush, St.MadeBrush);
    Release(St.InitialFont, St.MadeFont);
}

// LastIndex is the highest index and not the count: 4 draws five points.
void PolygonN(HDC Dc, const TPoint* Points, Integer LastIndex) { Polygon(Dc, Points, int(LastIndex + 1)); }

void PolylineN(HDC Dc, const TPoint* Points, Integer LastIndex) { Polyline(Dc, Points, int(LastIndex + 1)); }

Integer TextWidth(HDC Dc, const String& S) {
    TSize Sz;
    return GetTextExtentPoint32(Dc, S, &Sz) ? Sz.cx : 0;
}

Integer TextHeight(HDC Dc, const String& S) {
    TSize Sz;
    return GetTextExtentPoint32(Dc, S, &Sz) ? Sz.cy : 0;
}

void TextOutStr(HDC Dc, Integer X, Integer Y, const String& S) { TextOut(Dc, X, Y, S); }

void TextOutRotated(HDC Dc, TFont* Font, Integer X, Integer Y, const String& S, double Angle) {
    // GDI takes the angle in tenths of a degree, so pi / 2 becomes 900. The temporary font
    // bypasses DrawState and is therefore deselected and deleted here.
    LOGFONT LF = DrawLogFont(Font, RoundCoord(Angle / std::numbers::pi * 1800));
    HFONT Temp = CreateFontIndirect(&LF);
    HGDIOBJ Old = SelectObject(Dc, HGDIOBJ(Temp));
    TextOut(Dc, X, Y, S);
    SelectObject(Dc, Old);
    DeleteObject(HGDIOBJ(Temp));
}

// A rounded rectangle whose corners are as wide as itself is a circle. The right and bottom edges
// are exclusive, hence the + 1: X = 10 and R = 5 cover 5 to 15.
void DrawCircle(HDC Dc, Integer X, Integer Y, Integer R) { RoundRect(Dc, X - R, Y - R, X + R + 1, Y + R + 1, 2 * R, 2 * R); }

void DrawSegment(HDC Dc, Integer X1, Integer Y1, Integer X2, Integer Y2) {
    MoveToEx(Dc, X1, Y1, nullptr);
    LineTo(Dc, X2, Y2);
}

// Each point is calculated from the start, so rounding errors do not add up and the last one is
// exact: DX = 10 gives 0, 2, 5, 8 and 10.
void DrawLineInQuarters(HDC Dc, Integer X, Integer Y, Integer DX, Integer DY) {
    TPoint P[5];
    for (int K = 0; K <= 4; ++K)
        P[K] = TPoint{X + RoundCoord(DX / 4.0 * K), Y + RoundCoord(DY / 4.0 * K)};
    for (int K = 0; K < 4; ++K) Polyline(Dc, &P[K], 2);
}

void DrawRectInQuarters(HDC Dc, Integer X, Integer Y, Integer W, Integer H) {
    DrawLineInQuarters(Dc, X, Y, W, 0);
    DrawLineInQuarters(Dc, X + W, Y, 0, H);
    DrawLineInQuarters(Dc, X + W, Y + H, -W, 0);
    DrawLineInQuarters(Dc, X, Y + H, 0, -H);
}

void DrawRectOutline(HDC Dc, Integer X, Integer Y, Integer W, Integer H) {
    TPoint P[5] = {{X, Y}, {X + W, Y}, {X + W, Y + H}, {X, Y + H}, {X, Y}};
    Polyline(Dc, P, 5);
}

// Takes two corners where DrawRectOutline takes a size, and fills with the selected brush, which a
// polyline does not use.
void FillRectPolygon(HDC Dc, Integer X1, Integer Y1, Integer X2, Integer Y2) {
    TPoint P[5] = {{X1, Y1}, {X2, Y1}, {X2, Y2}, {X1, Y2}, {X1, Y1}};
    Polygon(Dc, P, 5);
}

// NaN becomes 0 and values out of range stop at the limits, since casting them would be undefined.
// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
Integer RoundCoord(double V) {
    if (!(V == V)) return 0;
    if (V >= 2147483647.0) return 2147483647;
    if (V <= -2147483648.0) return std::numeric_limits<Integer>::min();
    return Integer(std::nearbyint(V));
}

Integer LimitCoordOutside(Integer V) {
    const Integer L = V < 0 ? -MaxRecordCoord : MaxRecordCoord;
    qWarning("Drawing record: coordinate %d limited to %d", V, L);
    return L;
}

Integer ReadCoord(TObjectStream& S) { return LimitCoord(S.ReadInteger()); }

Integer LimitPenWidth(Integer V) {
    // Only the upper end is limited; zero and negative widths pass unchanged.
    if (V <= MaxRecordPenWidth) return V;
    qWarning("Drawing record: pen width %d limited to %d", V, MaxRecordPenWidth);
    return MaxRecordPenWidth;
}

namespace {
struct TKnownSize {
    const void* Stream = nullptr;
    int64_t Size = 0;
};
thread_local TKnownSize KnownSize;
}  // namespace

// Remembers the stream's size for RequireBytes, which then need not ask for it at each check. The
// stream must not change its size meanwhile. The former entry is kept, so scopes can be nested.
TStreamSizeScope::TStreamSizeScope(TObjectStream& S) : FStream(KnownSize.Stream), FSize(KnownSize.Size) {
    if (S.StreamKey()) KnownSize = {S.StreamKey(), S.StreamSize()};
}

// Putting the former entry back also keeps a later stream at the same address from being taken for
// this one.
TStreamSizeScope::~TStreamSizeScope() { KnownSize = {FStream, FSize}; }

void RequireBytes(TObjectStream& S, int64_t N) {
    const void* St = S.StreamKey();
    // A stream without a key counts as having nothing left, so any positive N throws. With size
    // 100 and position 90, a request for 14 throws with 14 and 10.
    const int64_t Size = !St ? 0 : St == KnownSize.Stream ? KnownSize.Size : S.StreamSize();
    int64_t Left = St ? Size - S.GetPosition() : 0;
    if (Left < N) throw EObjectStream(-15, {Integer(N), Integer(std::max<int64_t>(Left, 0))});
}

String ReadCheckedString(TObjectStream& S) {
    // The length is taken as unsigned, up to 65535, and checked against the stream before a buffer
    // is allocated for it.
    const Word Len = Word(TRecordFields(S, 2).Int16());
    RequireBytes(S, Len);
    // What the stream's text reader makes of the bytes: Windows-1250, an empty text for length 0.
    if (Len == 0) return AnsiDecode("", 0);
    constexpr Word SmallText = 256;
    if (Len <= SmallText) {
        char Bytes[SmallText];
        return AnsiDecode(Bytes, S.Read(Bytes, Len));
    }
    std::unique_ptr<char[]> Bytes(new char[Len]);
    return AnsiDecode(Bytes.get(), S.Read(Bytes.get(), Len));
}

namespace {
// Reads exactly N bytes or raises what RequireBytes raises for them, with the stream where it was.
// A short read is taken in pieces of at most 8 bytes: the stream copies those through general
// registers, longer ones through vector registers, and switching between those and the arithmetic of
// the loaders (coordinates to doubles) cost more than the calls saved (loading 100,000 objects took
// 44 ms in one call a record, 25 ms in pieces). A long read goes in one call.
void ReadFixed(TObjectStream& S, void* Bytes, int N) {
    if (!S.StreamKey()) RequireBytes(S, N);
    auto* Out = static_cast<char*>(Bytes);
    Integer Got = 0;
    if (N > TRecordFields::MaxSize) {
        Got = S.Read(Out, N);
    } else {
        // A record of 14 bytes is taken as 8 and 6. A short piece ends the loop and leaves the
        // decision to the code below.
        while (Got < N) {
            const int Want = std::min(N - Got, 8);
            const Integer More = S.Read(Out + Got, Want);
            Got += More;
            if (More < Want) break;
        }
    }
    if (Got == N) return;
    // Fewer bytes: a cut record, for which the check raises as it would have before reading. A
    // stream that hands its bytes out in parts is read on.
    S.SetPosition(S.GetPosition() - Got);
    RequireBytes(S, N);
    Got = 0;
    while (Got < N) {
        const Integer More = S.Read(Out + Got, N - Got);
        // A read that yields nothing ends the loop, which would otherwise never finish.
        if (More <= 0) throw EObjectStream(-15, {Integer(N), Got});
        Got += More;
    }
}
}  // namespace

TRecordFields::TRecordFields(TObjectStream& S, int N) {
    Q_ASSERT(N > 0 && N <= MaxSize);
    // The fields are read in place when the stream can lend N bytes at once, and otherwise copied
    // to FOwn. FAt hides the difference from the readers.
    FAt = S.Fetch(N);
    if (FAt) return;
    ReadFixed(S, FOwn, N);
    FAt = FOwn;
}

void ReadCoordPoints(TObjectStream& S, std::vector<TPoint>& Points, int64_t N) {
    static_assert(sizeof(TPoint) == 8);
    // Checked before the resize, so a count larger than the stream can hold throws instead of
    // allocating memory for it.
    RequireBytes(S, N * 8);
    Points.resize(size_t(N));
    TPoint* P = Points.data();
    // From the stream's block when it reads ahead, else into the points' own storage, each value
    // decoded where it lies.
    constexpr int64_t Block = 2048;
    // 5000 points are taken as 2048, 2048 and 904.
    for (int64_t From = 0; From < N; From += Block) {
        const int Count = int(std::min(Block, N - From));
        TPoint* Out = P + From;
        const uint8_t* B = S.Fetch(Count * 8);
        if (!B) {
            ReadFixed(S, Out, Count * 8);
            B = reinterpret_cast<const uint8_t*>(Out);
        }
        for (int I = 0; I < Count; ++I, B += 8) {
            // Built byte by byte as little-endian, so neither alignment nor the machine's byte
            // order matters. B may point at Out[I] itself, so both values must be complete before
            // the point is written.
            const Integer X = Integer(uint32_t(B[0]) | uint32_t(B[1]) << 8 | uint32_t(B[2]) << 16 | uint32_t(B[3]) << 24);
            const Integer Y = Integer(uint32_t(B[4]) | uint32_t(B[5]) << 8 | uint32_t(B[6]) << 16 | uint32_t(B[7]) << 24);
            Out[I] = TPoint{LimitCoord(X), LimitCoord(Y)};
        }
    }
}
