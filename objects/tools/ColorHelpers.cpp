/*
 * Converts colours, line weights and layer codes between numbering schemes and answers small
 * geometry questions. Most conversions are searches or lookups in the constant tables at the top,
 * with a fixed fallback for values that have no entry. The grey conversions resolve system colours
 * first and share RoundComponent with the colour index table, which AciToColor builds on its first
 * call and keeps.
 */
#include "ColorHelpers.h"

#include "platform/windows/WinApi.h"

#include <algorithm>
#include <array>
#include <cmath>

const TColor StandardColors[16] = {clBlack, clBlue,  clAqua,  clLime,   clFuchsia, clRed,   clYellow, clWhite,
                                   clNavy,  clTeal,  clGreen, clPurple, clMaroon,  clOlive, clGray,   clSilver};

namespace {
// Grey equivalents of StandardColors, index for index.
const TColor StandardGrays[16] = {clBlack, clBlack, clSilver, clSilver, clGray,  clBlack, clSilver, clWhite,
                                  clBlack, clGray,  clGray,   clBlack,  clBlack, clGray,  clGray,   clSilver};

// Pen widths -1..16 and their line weights.
constexpr SmallInt LineWeights[18] = {-1, 0, 13, 18, 25, 30, 35, 50, 60, 70, 80, 90, 100, 120, 140, 158, 200, 211};

// The value is the code and its index is the answer: code 2 stands at index 1, so
// MapLayerStyleCode(2) gives 1.
constexpr Byte LayerStyleOrder[8] = {0, 2, 1, 3, 4, 6, 5, 7};

Integer RoundComponent(double V) { return std::clamp(Integer(std::nearbyint(V)), 0, 255); }

// The DWG/DXF colour index: a fixed head, 24 hue groups of five brightness pairs, six greys.
std::array<TColor, 256> BuildAciTable() {
    std::array<TColor, 256> T{};
    T[0] = RGB(0, 0, 0);
    T[1] = RGB(255, 0, 0);
    T[2] = RGB(255, 255, 0);
    T[3] = RGB(0, 255, 0);
    T[4] = RGB(0, 255, 255);
    T[5] = RGB(0, 0, 255);
    T[6] = RGB(255, 0, 255);
    T[7] = RGB(255, 255, 255);
    T[8] = RGB(152, 152, 152);
    T[9] = RGB(192, 192, 192);
    const double Brightness[5] = {255, 166, 128, 76, 38};
    for (int K = 0; K < 24; ++K) {
        const int Hue = 15 * K;
        const int Sector = Hue / 60;
        const double F = (Hue % 60) / 60.0;
        for (int P = 0; P < 5; ++P) {
            const double V = Brightness[P];
            for (int Second = 0; Second < 2; ++Second) {
                const double Lo = Second ? V / 2 : 0;  // the minimum component
                // Up rises and Down falls across a sector of 60 degrees. For K = 1 the hue is 15
                // and F is 0.25: at V = 255 the first colour is (255, 64, 0), and the second, with
                // Lo at 127.5, is the paler (255, 159, 128).
                const double Up = Lo + (V - Lo) * F, Down = Lo + (V - Lo) * (1 - F);
                double R = 0, G = 0, B = 0;
                switch (Sector) {
                case 0: R = V, G = Up, B = Lo; break;
                case 1: R = Down, G = V, B = Lo; break;
                case 2: R = Lo, G = V, B = Up; break;
                case 3: R = Lo, G = Down, B = V; break;
                case 4: R = Up, G = Lo, B = V; break;
                default: R = V, G = Lo, B = Down; break;
                }
                // The index runs without gaps from 10 to 249, since K = 23, P = 4 and Second = 1
                // give 10 + 230 + 8 + 1; the greys continue at 250.
                T[size_t(10 + 10 * K + 2 * P + Second)] = RGB(RoundComponent(R), RoundComponent(G), RoundComponent(B));
            }
        }
    }
    const int Greys[6] = {84, 118, 152, 187, 221, 255};
    for (int I = 0; I < 6; ++I) T[size_t(250 + I)] = RGB(Greys[I], Greys[I], Greys[I]);
    return T;
}
}  // namespace

Integer StdColorIndex(TColor Color) {
    for (int I = 0; I < 16; ++I)
        if (StandardColors[I] == Color) return I;
    return -1;
}

Integer ColorToGray16(TColor Color) {
    // Resolving comes before the search, so a system colour that resolves to one of the standard
    // colours also gets its grey from the table.
    const TColor C = ColorToRGB(Color);
    const Integer I = StdColorIndex(C);
    // The table can differ clearly from the weighted grey: red becomes black here, where
    // ColorToGray would give a level of about 76.
    return I >= 0 ? StandardGrays[I] : ColorToGray(C);
}

Integer ColorToGray(TColor Color) {
    const COLORREF C = COLORREF(ColorToRGB(Color));
    const Integer L = RoundComponent(0.30 * GetRValue(C) + 0.59 * GetGValue(C) + 0.11 * GetBValue(C));
    return Integer(RGB(L, L, L));
}

Integer ColorToMono(TColor Color) { return (ColorToRGB(Color) & 0xFFFFFF) == 0xFFFFFF ? clWhite : clBlack; }

Integer AddToSysColor(Integer SysColorIndex, Integer R, Integer G, Integer B) {
    const COLORREF C = GetSysColor(SysColorIndex);
    auto Add = [](int Part, Integer Delta) { return std::clamp(Part + Delta, 0, 255); };
    return Integer(RGB(Add(GetRValue(C), R), Add(GetGValue(C), G), Add(GetBValue(C), B)));
}

Integer NearestScreenColor(TColor Color) {
    HDC Dc = GetDC(nullptr);
    const COLORREF C = GetNearestColor(Dc, COLORREF(ColorToRGB(Color)));
    // The screen's device context is borrowed from the system and has to be given back after the
    // query.
    ReleaseDC(nullptr, Dc);
    return Integer(C);
}

Integer AciToColor(Integer Index) {
    static const std::array<TColor, 256> Table = BuildAciTable();
    return Index >= 0 && Index <= 255 ? Table[size_t(Index)] : Table[0];
}

SmallInt PenWidthToLineWeight(Integer Width) {
    if (Width < -1) return -3;
    if (Width > 16) return 200;
    // The shift by one makes room for width -1 at index 0, so width 3 reads index 4 and gives 25.
    return LineWeights[Width + 1];
}

SmallInt LineWeightToPenWidth(Integer Weight) {
    // The weights are all different, so a match is unambiguous. Widths above 16 do not survive a
    // round trip: 20 becomes 200, which comes back as 15.
    for (int I = 0; I < 18; ++I)
        if (LineWeights[I] == Weight) return SmallInt(I - 1);
    return 1;
}

Integer MapLayerStyleCode(Byte Code) {
    for (int I = 0; I < 8; ++I)
        if (LayerStyleOrder[I] == Code) return I;
    return 0;
}

bool GlobalStyleIs2() {
    constexpr int GlobalStyle = 0;
    return GlobalStyle == 2;
}

bool RectsOverlap(const TRect& R1, const TRect& R2) {
    return !(R2.Right < R1.Left || R2.Bottom < R1.Top || R1.Right < R2.Left || R1.Bottom < R2.Top);
}

bool PtInRectIncl(Integer X, Integer Y, const TRect& Rect) {
    return Rect.Left <= X && X <= Rect.Right && Rect.Top <= Y && Y <= Rect.Bottom;
}

double GetDCScaleX(HDC Dc) {
    TSize Window, Viewport;
    // A failed query or a zero viewport width gives scale 1, which also keeps the division below
    // from dividing by zero.
    if (!GetWindowExtEx(Dc, &Window) || !GetViewportExtEx(Dc, &Viewport) || Viewport.cx == 0) return 1;
    return double(Window.cx) / double(Viewport.cx);
}
