#include "cad/CadRender.h"

#include "platform/graphics/Gdi.h"
#include "platform/graphics/Metafiles.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Dashes shorter than this many logical units are drawn as a continuous line.
constexpr double MinDashPeriod = 2.0;
// A polyline broken into more dashes than this is drawn continuous.
constexpr size_t MaxDashes = 200000;
// Line coordinates are kept within what 32-bit records hold after the mapping of the picture.
constexpr double Limit = 1 << 29;
// Fills are cut to this box of logical units, which holds the picture's world (0 .. 32,000) with room
// to spare, so that they are recorded as 16-bit polygons, the only polygons the coloured replay plays.
constexpr double FillLow = -32000, FillHigh = 32767;

struct TXY {
    double X, Y;
};

// The polygon cut to one side of an axis-parallel line (Sutherland-Hodgman): what lies inside the box
// keeps its winding numbers, the rest runs along the box's edge.
void ClipSide(std::vector<TXY>& Poly, bool Vertical, double At, bool KeepAbove)
{
    if (Poly.empty()) return;
    std::vector<TXY> Out;
    Out.reserve(Poly.size() + 4);
    auto Value = [&](const TXY& P) { return Vertical ? P.X : P.Y; };
    auto Inside = [&](const TXY& P) { return KeepAbove ? Value(P) >= At : Value(P) <= At; };
    TXY Prev = Poly.back();
    for (const TXY& Cur : Poly) {
        const bool CurIn = Inside(Cur), PrevIn = Inside(Prev);
        if (CurIn != PrevIn) {
            // In halves: the coordinates may span more than a double holds.
            const double T = (At / 2 - Value(Prev) / 2) / (Value(Cur) / 2 - Value(Prev) / 2);
            auto Mix = [T](double A, double B) { return A * (1 - T) + B * T; };
            const TXY Cut = Vertical ? TXY{At, Mix(Prev.Y, Cur.Y)} : TXY{Mix(Prev.X, Cur.X), At};
            Out.push_back(Cut);
        }
        if (CurIn) Out.push_back(Cur);
        Prev = Cur;
    }
    Poly = std::move(Out);
}

class TGdiSink : public ICadSink {
public:
    TGdiSink(HDC Dc, const TCadView& View) : FDc(Dc), FView(View) {}
    ~TGdiSink() override
    {
        SelectObject(FDc, GetStockObject(BLACK_PEN));
        SelectObject(FDc, GetStockObject(WHITE_BRUSH));
        for (auto& [Key, Pen] : FPens) DeleteObject(Pen);
        for (auto& [Key, Brush] : FBrushes) DeleteObject(Brush);
    }

    void Polyline(std::span<const TCadPoint> Points, bool Closed, const TCadStyle& Style) override
    {
        if (Points.empty()) return;
        UsePen(Style.Rgb, Width(Style.LineWeight));
        if (Points.size() == 1) {
            Dot(Points[0], Style);
            return;
        }
        double Period = 0;
        for (double D : Style.Dashes) Period += std::abs(D);
        if (Style.Dashes.empty() || Period * FView.Scale < MinDashPeriod) {
            Continuous(Points, Closed);
            return;
        }
        Dashed(Points, Closed, Style, Period);
    }

    void Fill(std::span<const std::vector<TCadPoint>> Rings, const TCadStyle& Style) override
    {
        // One polygon: each ring after the first joined to the first's start and back, so that the
        // joins cancel out under the non-zero rule.
        std::vector<TXY> Joined;
        TXY Home{};
        for (size_t R = 0; R < Rings.size(); ++R) {
            const auto& Ring = Rings[R];
            if (Ring.size() < 3) continue;
            const size_t Start = Joined.size();
            for (const TCadPoint& P : Ring)
                Joined.push_back({std::isfinite(P.X) ? P.X : FView.OriginX, std::isfinite(P.Y) ? P.Y : FView.OriginY});
            Joined.push_back(Joined[Start]);
            if (Start == 0) Home = Joined[0];
            else Joined.push_back(Home);
        }
        // Cut in world units, then mapped: the box in world units is where the mapping stays finite.
        if (FView.Scale > 0 && std::isfinite(FView.Scale)) {
            ClipSide(Joined, true, FView.OriginX + FillLow / FView.Scale, true);
            ClipSide(Joined, true, FView.OriginX + FillHigh / FView.Scale, false);
            ClipSide(Joined, false, FView.OriginY + FillLow / FView.Scale, true);
            ClipSide(Joined, false, FView.OriginY + FillHigh / FView.Scale, false);
        }
        std::vector<TPoint> Poly;
        Poly.reserve(Joined.size());
        for (const TXY& P : Joined) Poly.push_back(Map({P.X, P.Y}));
        if (Poly.size() < 3) return;
        UseBrush(Style.Rgb);
        UsePen(Style.Rgb, -1);
        ::Polygon(FDc, Poly.data(), int(Poly.size()));
        // The outlines as lines: the area's edge shows also where the picture is drawn unfilled.
        UsePen(Style.Rgb, 0);
        for (const auto& Ring : Rings)
            if (Ring.size() >= 3) Continuous(Ring, true);
    }

    void Dot(TCadPoint Point, const TCadStyle& Style) override
    {
        const TPoint P = Map(Point);
        SetPixelV(FDc, P.X, P.Y, COLORREF(Rgb(Style.Rgb)));
    }

private:
    static COLORREF Rgb(uint32_t C) { return RGB((C >> 16) & 0xFF, (C >> 8) & 0xFF, C & 0xFF); }

    TPoint Map(TCadPoint P) const
    {
        const double X = std::clamp((P.X - FView.OriginX) * FView.Scale, -Limit, Limit);
        const double Y = std::clamp((P.Y - FView.OriginY) * FView.Scale, -Limit, Limit);
        return {int(std::lround(std::isfinite(X) ? X : 0)), int(std::lround(std::isfinite(Y) ? Y : 0))};
    }

    int Width(int LineWeight) const
    {
        if (LineWeight <= 25 || FView.LineWeightScale <= 0) return 0;
        const long W = std::lround(LineWeight * FView.LineWeightScale);
        return W <= 1 ? 0 : int(std::min<long>(W, 1 << 20));
    }

    // Width -1 is the null pen of the fills.
    void UsePen(uint32_t Color, int W)
    {
        const std::pair<uint32_t, int> Key{Color, W};
        if (FPen == Key && FHasPen) return;
        HPEN& Pen = FPens[Key];
        if (!Pen) Pen = CreatePen(W < 0 ? PS_NULL : PS_SOLID, std::max(W, 0), Rgb(Color));
        SelectObject(FDc, Pen);
        FPen = Key;
        FHasPen = true;
    }

    void UseBrush(uint32_t Color)
    {
        if (FHasBrush && FBrush == Color) return;
        HBRUSH& Brush = FBrushes[Color];
        if (!Brush) Brush = CreateSolidBrush(Rgb(Color));
        SelectObject(FDc, Brush);
        FBrush = Color;
        FHasBrush = true;
    }

    void Continuous(std::span<const TCadPoint> Points, bool Closed)
    {
        TPoint First = Map(Points[0]), Last = First;
        MoveToEx(FDc, First.X, First.Y, nullptr);
        bool Drawn = false;
        for (size_t I = 1; I < Points.size(); ++I) {
            const TPoint P = Map(Points[I]);
            if (P.X == Last.X && P.Y == Last.Y) continue;
            LineTo(FDc, P.X, P.Y);
            Last = P;
            Drawn = true;
        }
        if (Closed && (Last.X != First.X || Last.Y != First.Y)) {
            LineTo(FDc, First.X, First.Y);
            Drawn = true;
        }
        // A figure that maps onto one point still shows as that point.
        if (!Drawn) LineTo(FDc, First.X + 1, First.Y);
    }

    void Dashed(std::span<const TCadPoint> Points, bool Closed, const TCadStyle& Style, double Period)
    {
        std::vector<TCadPoint> Path(Points.begin(), Points.end());
        if (Closed) Path.push_back(Points[0]);
        size_t Element = 0;
        double Left = std::abs(Style.Dashes[0]);
        size_t Dashes = 0;
        double Total = 0;
        for (size_t I = 1; I < Path.size(); ++I) Total += std::hypot(Path[I].X - Path[I - 1].X, Path[I].Y - Path[I - 1].Y);
        if (Total / Period * double(Style.Dashes.size()) > double(MaxDashes)) {
            Continuous(Points, Closed);
            return;
        }
        bool PenDown = false;
        auto On = [&](size_t E) { return Style.Dashes[E] > 0; };
        for (size_t I = 1; I < Path.size(); ++I) {
            TCadPoint A = Path[I - 1];
            const TCadPoint B = Path[I];
            double Length = std::hypot(B.X - A.X, B.Y - A.Y);
            if (Length <= 0) continue;
            const double Ux = (B.X - A.X) / Length, Uy = (B.Y - A.Y) / Length;
            while (Length > 0) {
                if (Style.Dashes[Element] == 0) {
                    // A dot.
                    const TPoint P = Map(A);
                    SetPixelV(FDc, P.X, P.Y, Rgb(Style.Rgb));
                    PenDown = false;
                    Element = (Element + 1) % Style.Dashes.size();
                    Left = std::abs(Style.Dashes[Element]);
                    continue;
                }
                const double Step = std::min(Left, Length);
                const TCadPoint C{A.X + Ux * Step, A.Y + Uy * Step};
                if (On(Element)) {
                    if (!PenDown) {
                        const TPoint P = Map(A);
                        MoveToEx(FDc, P.X, P.Y, nullptr);
                        PenDown = true;
                        ++Dashes;
                    }
                    const TPoint Q = Map(C);
                    LineTo(FDc, Q.X, Q.Y);
                } else {
                    PenDown = false;
                }
                A = C;
                Length -= Step;
                Left -= Step;
                if (Left <= 1e-12) {
                    Element = (Element + 1) % Style.Dashes.size();
                    Left = std::abs(Style.Dashes[Element]);
                    if (!On(Element)) PenDown = false;
                }
            }
        }
    }

    HDC FDc;
    const TCadView& FView;
    std::map<std::pair<uint32_t, int>, HPEN> FPens;
    std::map<uint32_t, HBRUSH> FBrushes;
    std::pair<uint32_t, int> FPen{};
    bool FHasPen = false;
    uint32_t FBrush = 0;
    bool FHasBrush = false;
};

} // namespace

void RenderCad(const TDxfDocument& Doc, HDC Dc, const TCadView& View)
{
    TCadWalkOptions Options;
    // Curves within one logical unit (the picture's world is 32,000 units across: a pixel even at
    // sixteen times a screen's width).
    Options.Tolerance = View.Scale > 0 ? 1.0 / View.Scale : 0.01;
    Options.Color7 = View.Color7;
    Options.Xref = View.Xref;
    TGdiSink Sink(Dc, View);
    WalkCad(Doc, Sink, Options);
}

HDC CreateCadMetafileDC(int Width, int Height, int WorldWidth, int WorldHeight) {
    TMetafile Size;
    Size.SetWidth(Width);
    Size.SetHeight(Height);
    const TRect Frame(0, 0, Size.MMWidth(), Size.MMHeight());
    HDC Dc = CreateEnhMetaFile(nullptr, QString(), &Frame, QString());
    if (!Dc) return nullptr;
    SetMapMode(Dc, MM_ANISOTROPIC);
    SetViewportExtEx(Dc, Width - 1, 1 - Height, nullptr);
    SetWindowExtEx(Dc, WorldWidth, WorldHeight, nullptr);
    SetViewportOrgEx(Dc, 0, Height - 1, nullptr);
    SetPolyFillMode(Dc, WINDING);
    return Dc;
}

HENHMETAFILE RenderCadToMetafile(const TDxfDocument& Doc, const TCadBox& Extents, int Width, int Height,
                                 int WorldWidth, int WorldHeight, double LineWeightScale,
                                 const std::function<const TDxfDocument*(const QString&)>& Xref)
{
    if (Width <= 1 || Height <= 1 || WorldWidth <= 1 || WorldHeight <= 1) return nullptr;
    HDC Dc = CreateCadMetafileDC(Width, Height, WorldWidth, WorldHeight);
    if (!Dc) return nullptr;
    TCadView View;
    if (!Extents.Empty) {
        const double W = Extents.MaxX - Extents.MinX, H = Extents.MaxY - Extents.MinY;
        const double SX = W > 0 ? (WorldWidth - 1) / W : 0, SY = H > 0 ? (WorldHeight - 1) / H : 0;
        View.Scale = SX > 0 && SY > 0 ? std::min(SX, SY) : std::max({SX, SY, 1.0});
        View.OriginX = Extents.MinX;
        View.OriginY = Extents.MinY;
    }
    View.LineWeightScale = LineWeightScale;
    View.Xref = Xref;
    RenderCad(Doc, Dc, View);
    return CloseEnhMetaFile(Dc);
}
