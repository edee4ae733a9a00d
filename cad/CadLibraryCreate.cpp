// The library's table and entity operations: what the export calls on a new drawing, passed to the
// document model's creation calls.
#include "cad/CadLibraryState.h"

#include <cmath>

namespace {

// Runs a change of the drawing; its extents are computed again when next asked for.
template <class F> int Change(TVIPHandle Handle, F&& Op)
{
    // CadCall turns an EDxfError raised by the handle lookup or by Op into 0, or lets it out while
    // errors are exceptions. Every operation that goes through here therefore reports 1 or 0 the
    // same way and needs no error handling of its own.
    return CadCall(0, [&] {
        TCadDrawing& D = CadDrawing(Handle);
        Op(*D.Doc);
        // Reached only when Op did not raise, so a refused change keeps the extents already
        // computed. Table changes drop them too, which costs one more computation but needs no
        // judgement about what affects the drawing's size.
        D.Extents.reset();
        return 1;
    });
}

// Runs a name lookup in one table. Look returns the entry's index, or a negative number when there
// is none. A missing name is an ordinary answer and not an error: it gives 0 even while errors are
// exceptions, and Position stays as the caller had it.
template <class F> int16_t Find(TVIPHandle Handle, int32_t Table, TVIPPosition& Position, F&& Look)
{
    // The result type is spelled out because the literal 0 would make CadCall deduce int.
    return CadCall<int16_t>(0, [&]() -> int16_t {
        const int I = Look(*CadDrawing(Handle).Doc);
        if (I < 0) return 0;
        // The table number travels with the index so that NameAt can refuse the position when it
        // is used on another table.
        Position = {Table, I};
        return 1;
    });
}

// The name at a position of the table, or EDxfError (ceBadArgument).
template <class T> const QString& NameAt(const std::vector<T>& Entries, const TVIPPosition& Position, int32_t Table)
{
    // A linetype position {2, 0} handed to VIPSetCurrentLayer fails on the table number, since
    // layers are 1. A position never filled, {0, -1}, fails as well, and with three entries index
    // 3 is the first one refused. The sign is tested before the cast to size_t.
    if (Position.Table != Table || Position.Index < 0 || size_t(Position.Index) >= Entries.size())
        CadFail(ceBadArgument);
    return Entries[size_t(Position.Index)].Name;
}

} // namespace

int VIPAddLayer(TVIPHandle Handle, const QString& Name, int Color, const QString& Linetype, int LineWeight)
{
    // The sign of the colour carries the on/off state, as in TVIPLayerRecord: -3 becomes colour 3
    // with false, 3 becomes colour 3 with true. Zero counts as on.
    return Change(Handle, [&](TDxfDocument& Doc) { Doc.AddLayer(Name, std::abs(Color), Color >= 0, Linetype, LineWeight); });
}

int VIPSetCurrentLayer(TVIPHandle Handle, const TVIPPosition& Position)
{
    // The document selects by name, so the position is first resolved to one. NameAt raises inside
    // Change, which makes a bad position an ordinary failed call that leaves the current layer
    // alone.
    return Change(Handle, [&](TDxfDocument& Doc) { Doc.SetCurrentLayer(NameAt(Doc.Layers(), Position, vtLayers)); });
}

int VIPAddSimpleLinetype(TVIPHandle Handle, const QString& Name, const QString& Description,
                         std::span<const double> Elements, int)
{
    return Change(Handle, [&](TDxfDocument& Doc) { Doc.AddSimpleLinetype(Name, Description, Elements); });
}

int VIPAddComplexLinetype(TVIPHandle Handle, const QString& Name, const QString& Description,
                          std::span<const TDxfLinetypeElement> Elements, int)
{
    return Change(Handle, [&](TDxfDocument& Doc) { Doc.AddComplexLinetype(Name, Description, Elements); });
}

int16_t VIPFindLinetypeByName(TVIPHandle Handle, const QString& Name, TVIPPosition& Position)
{
    return Find(Handle, vtLinetypes, Position, [&](const TDxfDocument& Doc) { return Doc.FindLinetype(Name); });
}

int VIPSetCurrentLinetype(TVIPHandle Handle, const TVIPPosition& Position)
{
    return Change(Handle, [&](TDxfDocument& Doc) {
        Doc.SetCurrentLinetype(NameAt(Doc.Linetypes(), Position, vtLinetypes));
    });
}

int VIPAddTextStyle(TVIPHandle Handle, const QString& Name, const QString& Font, double Height, double Oblique,
                    double WidthFactor)
{
    return Change(Handle, [&](TDxfDocument& Doc) { Doc.AddTextStyle(Name, Font, Height, Oblique, WidthFactor); });
}

// Looks among the text styles, so the position it fills is the kind VIPSetCurrentStyle accepts.
int16_t VIPFindShapedefByName(TVIPHandle Handle, const QString& Name, TVIPPosition& Position)
{
    return Find(Handle, vtTextStyles, Position, [&](const TDxfDocument& Doc) { return Doc.FindTextStyle(Name); });
}

int VIPSetCurrentStyle(TVIPHandle Handle, const TVIPPosition& Position)
{
    return Change(Handle, [&](TDxfDocument& Doc) {
        Doc.SetCurrentTextStyle(NameAt(Doc.TextStyles(), Position, vtTextStyles));
    });
}

int VIPSetCurrentColor(TVIPHandle Handle, int Color)
{
    // Passed on with its sign, unlike the layer colour in VIPAddLayer.
    return Change(Handle, [&](TDxfDocument& Doc) { Doc.SetCurrentColor(Color); });
}

int VIPSetCurrentLineweight(TVIPHandle Handle, int LineWeight)
{
    return Change(Handle, [&](TDxfDocument& Doc) { Doc.SetCurrentLineWeight(LineWeight); });
}

int VIPSetCodePage(TVIPHandle Handle, int DwgCodePage)
{
    return Change(Handle, [&](TDxfDocument& Doc) {
        const uint32_t Page = DxfCodePageFromNumber(DwgCodePage);
        // A zero page means the number has no known code page. Raising here keeps the drawing's
        // present code page.
        if (!Page) CadFail(ceBadArgument);
        Doc.SetCodePage(Page);
    });
}

int VIPSetModelSpace(TVIPHandle Handle)
{
    return Change(Handle, [&](TDxfDocument& Doc) { Doc.SetModelSpace(); });
}

int VIPPoint(TVIPHandle Handle, const TDxfPoint& P)
{
    return Change(Handle, [&](TDxfDocument& Doc) { Doc.AddPoint(P); });
}

int VIPLine(TVIPHandle Handle, const TDxfPoint& P1, const TDxfPoint& P2)
{
    return Change(Handle, [&](TDxfDocument& Doc) { Doc.AddLine(P1, P2); });
}

int VIPPolyline(TVIPHandle Handle, std::span<const TDxfVertex> Vertices)
{
    return Change(Handle, [&](TDxfDocument& Doc) { Doc.AddPolyline(Vertices); });
}

void VIPBulge(const TDxfPoint& Start, const TDxfPoint& End, const TDxfPoint& Centre, double& Bulge)
{
    // The shorter arc about the centre: a quarter of its signed angle, counterclockwise positive.
    const double AX = Start.X - Centre.X, AY = Start.Y - Centre.Y;
    const double BX = End.X - Centre.X, BY = End.Y - Centre.Y;
    // Cross and dot product both grow with the two radii, so these cancel out and only the angle
    // remains, between -pi and pi. Start (1,0) and End (0,1) about (0,0) give atan2(1, 0), a
    // quarter turn.
    const double Angle = std::atan2(AX * BY - AY * BX, AX * BX + AY * BY);
    // The quarter turn gives tan(pi/8), about 0.414; with the ends swapped it is -0.414.
    // Coinciding ends give 0, a straight segment.
    Bulge = std::tan(Angle / 4);
}

int VIPPolyBezier(TVIPHandle Handle, std::span<const TDxfPoint> Points)
{
    return Change(Handle, [&](TDxfDocument& Doc) { Doc.AddBezier(Points); });
}

int VIPSolid(TVIPHandle Handle, const TDxfPoint& P1, const TDxfPoint& P2, const TDxfPoint& P3, const TDxfPoint& P4)
{
    return Change(Handle, [&](TDxfDocument& Doc) { Doc.AddSolid(P1, P2, P3, P4); });
}

int VIPCircle(TVIPHandle Handle, const TDxfPoint& Centre, double Radius)
{
    return Change(Handle, [&](TDxfDocument& Doc) { Doc.AddCircle(Centre, Radius); });
}

int VIPArc(TVIPHandle Handle, const TDxfPoint& Centre, double Radius, double StartAngle, double EndAngle)
{
    // Radius and angles are not checked or converted here; the angles go on in radians.
    return Change(Handle, [&](TDxfDocument& Doc) { Doc.AddArc(Centre, Radius, StartAngle, EndAngle); });
}

int VIPEllipse(TVIPHandle Handle, const TDxfPoint& Centre, const TDxfPoint& MajorAxis, double Ratio,
               double StartParam, double EndParam)
{
    return Change(Handle,
                  [&](TDxfDocument& Doc) { Doc.AddEllipse(Centre, MajorAxis, Ratio, StartParam, EndParam); });
}

int VIPText(TVIPHandle Handle, const QString& Text, const TDxfPoint& Point, double Height, double Rotation,
            double Oblique)
{
    return Change(Handle, [&](TDxfDocument& Doc) { Doc.AddText(Text, Point, Height, Rotation, Oblique); });
}

int VIPBlockStart(TVIPHandle Handle, const QString& Name)
{
    return Change(Handle, [&](TDxfDocument& Doc) { Doc.BlockStart(Name); });
}

int VIPBlockEnd(TVIPHandle Handle)
{
    return Change(Handle, [&](TDxfDocument& Doc) { Doc.BlockEnd(); });
}

int VIPInsert(TVIPHandle Handle, const QString& Block, const TDxfPoint& Point, double ScaleX, double ScaleY,
              double ScaleZ, double Rotation)
{
    return Change(Handle, [&](TDxfDocument& Doc) { Doc.AddInsert(Block, Point, ScaleX, ScaleY, ScaleZ, Rotation); });
}

int VIPAttach(TVIPHandle Handle, const QString& Name, const QString& Path, const TDxfPoint& Point, double ScaleX,
              double ScaleY, double ScaleZ)
{
    return Change(Handle, [&](TDxfDocument& Doc) { Doc.AddXref(Name, Path, Point, ScaleX, ScaleY, ScaleZ, 0); });
}

int VIPHatchStart(TVIPHandle Handle)
{
    return Change(Handle, [&](TDxfDocument& Doc) { Doc.HatchStart(); });
}

// The flags and the edge count are ignored: the edges come from the calls that follow, and their
// number is not compared with the count announced.
int VIPHatchAddPath(TVIPHandle Handle, int, int)
{
    return Change(Handle, [&](TDxfDocument& Doc) { Doc.HatchAddPath(); });
}

int VIPHatchAddLineEdge(TVIPHandle Handle, const TDxfPoint& P1, const TDxfPoint& P2)
{
    return Change(Handle, [&](TDxfDocument& Doc) { Doc.HatchAddLineEdge(P1, P2); });
}

int VIPHatchAddArcEdge(TVIPHandle Handle, const TDxfPoint& Centre, double Radius, double StartAngle,
                       double EndAngle, int CounterClockwise)
{
    return Change(Handle, [&](TDxfDocument& Doc) {
        // Any nonzero value means counterclockwise, -1 included.
        Doc.HatchAddArcEdge(Centre, Radius, StartAngle, EndAngle, CounterClockwise != 0);
    });
}

int VIPHatchAddEllipseEdge(TVIPHandle Handle, const TDxfPoint& Centre, const TDxfPoint& MajorAxis, double Ratio,
                           double StartParam, double EndParam, int CounterClockwise)
{
    return Change(Handle, [&](TDxfDocument& Doc) {
        Doc.HatchAddEllipseEdge(Centre, MajorAxis, Ratio, StartParam, EndParam, CounterClockwise != 0);
    });
}

int VIPHatchAddBezierEdge(TVIPHandle Handle, const TDxfPoint& P0, const TDxfPoint& P1, const TDxfPoint& P2,
                          const TDxfPoint& P3)
{
    return Change(Handle, [&](TDxfDocument& Doc) { Doc.HatchAddBezierEdge(P0, P1, P2, P3); });
}

int VIPHatchAddNumSrcBoundaryObj(TVIPHandle Handle, int Count)
{
    // Paths are written without source boundary objects: the hatches are not associative.
    return Change(Handle, [&](TDxfDocument&) {
        // A count of 0 succeeds without touching the document, but the call still fails on a
        // handle with no open drawing.
        if (Count != 0) CadFail(ceBadArgument);
    });
}

int VIPHatchEnd(TVIPHandle Handle)
{
    return Change(Handle, [&](TDxfDocument& Doc) { Doc.HatchEnd(); });
}
