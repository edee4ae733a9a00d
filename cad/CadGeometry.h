#pragma once
// The geometry of a DXF drawing's model space as the renderer and the extents see it: each visible
// entity (blocks, dimensions and external references expanded) flattened into polylines, filled
// areas and dots in world coordinates, with its resolved colour, linetype and lineweight.
#include "cad/DxfDocument.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

struct TCadPoint {
    double X = 0, Y = 0;
};

// x' = A x + C y + E, y' = B x + D y + F.
struct TCadTransform {
    double A = 1, B = 0, C = 0, D = 1, E = 0, F = 0;
    TCadPoint Apply(TCadPoint P) const { return {A * P.X + C * P.Y + E, B * P.X + D * P.Y + F}; }
    // This after Inner (Inner applied first).
    TCadTransform Then(const TCadTransform& Outer) const;
    // The mean length a unit gets (the square root of the area factor).
    double Scale() const;
    static TCadTransform Move(double X, double Y) { return {1, 0, 0, 1, X, Y}; }
    static TCadTransform Rotate(double Radians);
    static TCadTransform Stretch(double SX, double SY) { return {SX, 0, 0, SY, 0, 0}; }
};

struct TCadStyle {
    uint32_t Rgb = 0;              // 0x00RRGGBB
    int LineWeight = lwDefault;    // 0.01 mm, or lwDefault
    // The linetype's elements in world units (dash > 0, gap < 0, dot 0), empty for a continuous line.
    std::vector<double> Dashes;
};

class ICadSink {
public:
    virtual ~ICadSink() = default;
    virtual void Polyline(std::span<const TCadPoint> Points, bool Closed, const TCadStyle& Style) = 0;
    // An area bounded by rings (islands and glyph holes among them), filled by the non-zero rule with
    // the rings oriented so that holes stay open.
    virtual void Fill(std::span<const std::vector<TCadPoint>> Rings, const TCadStyle& Style) = 0;
    virtual void Dot(TCadPoint Point, const TCadStyle& Style) = 0;
};

// Entities and block inserts a walk visits at most beyond the model space's own entities (which the
// file's size bounds): what blocks inserting blocks add past it is left out.
constexpr int64_t CadMaxVisits = 1000000;

// What a walk did: entities and block inserts visited, points handed to the sink.
struct TCadWalkStats {
    int64_t Visits = 0;
    int64_t Points = 0;
};

struct TCadWalkOptions {
    // Largest distance of a flattened curve from the curve, in world units.
    double Tolerance = 0.01;
    // The colour of ACI 7 (white on a black screen, black on paper).
    uint32_t Color7 = 0x000000;
    // External references: the drawing of a path, or nullptr when it cannot be had.
    std::function<const TDxfDocument*(const QString& Path)> Xref;
    // Added to after each walk when given.
    TCadWalkStats* Stats = nullptr;
};

void WalkCad(const TDxfDocument& Doc, ICadSink& Sink, const TCadWalkOptions& Options);

struct TCadBox {
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    bool Empty = true;
    void Add(TCadPoint P);
};
// The extents of everything WalkCad draws (XLINE and RAY have none); Empty when nothing is drawn.
TCadBox CadExtents(const TDxfDocument& Doc, const TCadWalkOptions& Options = {});

// The RGB of an AutoCAD colour index 1..255 (7 as Color7).
uint32_t AciToRgb(int Index, uint32_t Color7 = 0x000000);

// Outline rings of a text in em units of a face whose capital letters are 1 high, with the advance
// of the whole text; the baseline starts at (0, 0), y up. Font is the style's font file name
// ("arial.ttf", "txt.shx", ...): TrueType names are looked up, everything else takes a plain sans face.
struct TCadGlyphs {
    std::vector<std::vector<TCadPoint>> Rings;
    double Advance = 0;
};
TCadGlyphs CadTextOutline(const QString& Text, const QString& Font);
