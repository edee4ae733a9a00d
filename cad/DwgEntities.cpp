/*
 * Encodes drawing entities as DWG objects, one function per kind of entity, each returning the
 * finished bytes. Every function starts from a writer that already holds the common part, appends
 * its own fields to the data and its references to the handles, and finishes the object; no state
 * is kept between calls. The fields carry no names, so the order of the writes, with the flags and
 * counts ahead of optional parts, is the format itself. References are plain handles, so the
 * caller has to give out those of vertices, attributes, styles and blocks before encoding whatever
 * points at them.
 */
#include "cad/DwgEntities.h"

#include <iterator>
#include <stdexcept>

namespace {

// An entity's object with its common part written.
TDwgObjectWriter Entity(uint16_t Type, uint64_t Handle, const TDwgEntityCommon& Common)
{
    TDwgObjectWriter O(Type, Handle);
    // The common part has to come before any field or handle of the entity's own, so callers get
    // the writer only once this is done and simply append to it.
    DwgEntityCommon(O, Common);
    return O;
}

void Point3(TDwgBitWriter& D, const TDwgPoint3& P) { D.BD3(P.X, P.Y, P.Z); }

void ThicknessAndExtrusion(TDwgBitWriter& D, const TDwgPlanar& P)
{
    // Thickness comes before extrusion here. Entities that store the two in the other order or
    // apart, such as texts and ellipses, must write them themselves instead of calling this.
    D.BT(P.Thickness);
    D.BE(P.Extrusion.X, P.Extrusion.Y, P.Extrusion.Z);
}

// The sub-entities an entity owns: the first and last of their chain, then their SEQEND.
void SubEntities(TDwgBitWriter& H, uint64_t First, uint64_t Last, uint64_t SeqEnd)
{
    // The three handles are told apart by their position alone. The caller passes them from the
    // parent's description; nothing here checks that the chain between first and last exists.
    H.H(4, First);
    H.H(4, Last);
    H.H(3, SeqEnd);
}

// An entity of no fields of its own.
QByteArray Bare(uint16_t Type, uint64_t Handle, const TDwgEntityCommon& Common)
{
    // Used for ENDBLK and SEQEND, whose objects consist of the common part alone.
    return Entity(Type, Handle, Common).Finish();
}

// Writes the part that TEXT, ATTRIB and ATTDEF share. The style handle is not included, because it
// belongs to the handles and each caller adds it after its own data.
void TextPart(TDwgBitWriter& D, const TDwgText& T)
{
    // A set bit means the field is left out and the reader assumes its default. A plain
    // left-aligned text with elevation 0 and width factor 1 gives 0xFF, so only position,
    // extrusion, thickness, height and value follow; turning it by 0.5 clears 0x08, giving 0xF7,
    // and adds the rotation. The width factor's default is 1, not 0. The comparisons are exact, so
    // a value merely close to its default is still written.
    const uint8_t Flags = (T.Elevation == 0 ? 0x01 : 0) | (T.HasAlignmentPoint ? 0 : 0x02) |
                          (T.Oblique == 0 ? 0x04 : 0) | (T.Rotation == 0 ? 0x08 : 0) |
                          (T.WidthFactor == 1 ? 0x10 : 0) | (T.Generation == 0 ? 0x20 : 0) |
                          (T.HorizontalAlignment == 0 ? 0x40 : 0) | (T.VerticalAlignment == 0 ? 0x80 : 0);
    D.RC(Flags);
    if (!(Flags & 0x01)) D.RD(T.Elevation);
    D.RD2(T.X, T.Y);
    if (!(Flags & 0x02)) {
        // The alignment point is stored against the insertion point, which is why the latter must
        // already have been written.
        D.DD(T.AlignX, T.X);
        D.DD(T.AlignY, T.Y);
    }
    // Extrusion precedes thickness in a text, the reverse of ThicknessAndExtrusion, so that helper
    // cannot be used here.
    D.BE(T.Planar.Extrusion.X, T.Planar.Extrusion.Y, T.Planar.Extrusion.Z);
    D.BT(T.Planar.Thickness);
    if (!(Flags & 0x04)) D.RD(T.Oblique);
    if (!(Flags & 0x08)) D.RD(T.Rotation);
    D.RD(T.Height);
    if (!(Flags & 0x10)) D.RD(T.WidthFactor);
    D.TV(T.Value);
    if (!(Flags & 0x20)) D.BS(T.Generation);
    if (!(Flags & 0x40)) D.BS(T.HorizontalAlignment);
    if (!(Flags & 0x80)) D.BS(T.VerticalAlignment);
}

} // namespace

QByteArray DwgBlockEntity(uint64_t Handle, const TDwgEntityCommon& Common, const QByteArray& Name)
{
    auto O = Entity(dtBlock, Handle, Common);
    O.Data().TV(Name);
    return O.Finish();
}

// Closes the run of entities that DwgBlockEntity opens; it carries no name, unlike its
// counterpart.
QByteArray DwgEndBlock(uint64_t Handle, const TDwgEntityCommon& Common) { return Bare(dtEndblk, Handle, Common); }

QByteArray DwgSeqEnd(uint64_t Handle, const TDwgEntityCommon& Common) { return Bare(dtSeqend, Handle, Common); }

QByteArray DwgPointEntity(uint64_t Handle, const TDwgEntityCommon& Common, TDwgPoint3 At, const TDwgPlanar& Planar)
{
    auto O = Entity(dtPoint, Handle, Common);
    Point3(O.Data(), At);
    ThicknessAndExtrusion(O.Data(), Planar);
    O.Data().BD(0);     // x-axis angle
    return O.Finish();
}

QByteArray DwgLineEntity(uint64_t Handle, const TDwgEntityCommon& Common, TDwgPoint3 Start, TDwgPoint3 End,
                         const TDwgPlanar& Planar)
{
    auto O = Entity(dtLine, Handle, Common);
    auto& D = O.Data();
    // Each end coordinate is stored against its start coordinate; both z are left out when zero.
    const bool Flat = Start.Z == 0.0 && End.Z == 0.0;
    // Tells the reader whether the z pair follows. One z other than 0 is enough for both to be
    // written: a line from z 0 to z 5 is not flat and stores 0, then 5 against 0.
    D.B(Flat);
    D.RD(Start.X);
    D.DD(End.X, Start.X);
    D.RD(Start.Y);
    D.DD(End.Y, Start.Y);
    if (!Flat) {
        D.RD(Start.Z);
        D.DD(End.Z, Start.Z);
    }
    ThicknessAndExtrusion(D, Planar);
    return O.Finish();
}

QByteArray DwgCircleEntity(uint64_t Handle, const TDwgEntityCommon& Common, TDwgPoint3 Centre, double Radius,
                           const TDwgPlanar& Planar)
{
    auto O = Entity(dtCircle, Handle, Common);
    Point3(O.Data(), Centre);
    O.Data().BD(Radius);
    ThicknessAndExtrusion(O.Data(), Planar);
    return O.Finish();
}

QByteArray DwgArcEntity(uint64_t Handle, const TDwgEntityCommon& Common, TDwgPoint3 Centre, double Radius,
                        double Start, double End, const TDwgPlanar& Planar)
{
    auto O = Entity(dtArc, Handle, Common);
    Point3(O.Data(), Centre);
    O.Data().BD(Radius);
    ThicknessAndExtrusion(O.Data(), Planar);
    // The angles follow thickness and extrusion; up to that point the layout is that of a circle.
    O.Data().BD(Start);
    O.Data().BD(End);
    return O.Finish();
}

QByteArray DwgEllipseEntity(uint64_t Handle, const TDwgEntityCommon& Common, TDwgPoint3 Centre, TDwgPoint3 MajorAxis,
                            double Ratio, double Start, double End, TDwgPoint3 Extrusion)
{
    auto O = Entity(dtEllipse, Handle, Common);
    auto& D = O.Data();
    Point3(D, Centre);
    Point3(D, MajorAxis);
    Point3(D, Extrusion);  // three doubles here, not the short extrusion form
    D.BD(Ratio);
    D.BD(Start);
    D.BD(End);
    return O.Finish();
}

namespace {
// Shared by SOLID and TRACE, which differ in the object type only. Corners are written in the
// order given, without rearranging.
QByteArray Quadrilateral(uint16_t Type, uint64_t Handle, const TDwgEntityCommon& Common, const TDwgPoint3 (&Corners)[4],
                         const TDwgPlanar& Planar)
{
    auto O = Entity(Type, Handle, Common);
    auto& D = O.Data();
    D.BT(Planar.Thickness);
    // One elevation serves the whole figure: the first corner's z is taken and the z of the other
    // three is not stored, so callers must pass corners lying at a single height.
    D.BD(Corners[0].Z);
    for (const auto& C : Corners) D.RD2(C.X, C.Y);
    D.BE(Planar.Extrusion.X, Planar.Extrusion.Y, Planar.Extrusion.Z);
    return O.Finish();
}
} // namespace

QByteArray DwgSolidEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgPoint3 (&Corners)[4],
                          const TDwgPlanar& Planar)
{
    return Quadrilateral(dtSolid, Handle, Common, Corners, Planar);
}

QByteArray DwgTraceEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgPoint3 (&Corners)[4],
                          const TDwgPlanar& Planar)
{
    return Quadrilateral(dtTrace, Handle, Common, Corners, Planar);
}

QByteArray Dwg3dFaceEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgPoint3 (&Corners)[4],
                           uint16_t InvisibleEdges)
{
    auto O = Entity(dt3dFace, Handle, Common);
    auto& D = O.Data();
    // Flags and the first z are left out at 0; each later corner is stored against the one before it.
    D.B(InvisibleEdges == 0);
    // Only the first corner's z decides this bit. The later corners always store their z against
    // the previous one, so a face with z values 0, 0, 3, 3 counts as flat here and still keeps its
    // height: the third corner writes 3 against 0, the fourth 3 against 3.
    const bool Flat = Corners[0].Z == 0.0;
    D.B(Flat);
    D.RD2(Corners[0].X, Corners[0].Y);
    if (!Flat) D.RD(Corners[0].Z);
    for (int I = 1; I < 4; ++I) {
        D.DD(Corners[I].X, Corners[I - 1].X);
        D.DD(Corners[I].Y, Corners[I - 1].Y);
        D.DD(Corners[I].Z, Corners[I - 1].Z);
    }
    // The bit saying whether the edge flags are present is the first field, but the flags
    // themselves come last, after all corners.
    if (InvisibleEdges != 0) D.BS(InvisibleEdges);
    return O.Finish();
}

namespace {
// RAY and XLINE have the same fields and differ in the object type only. The direction is written
// as given, without being scaled to unit length.
QByteArray Line(uint16_t Type, uint64_t Handle, const TDwgEntityCommon& Common, TDwgPoint3 At, TDwgPoint3 Direction)
{
    auto O = Entity(Type, Handle, Common);
    Point3(O.Data(), At);
    Point3(O.Data(), Direction);
    return O.Finish();
}
} // namespace

QByteArray DwgRayEntity(uint64_t Handle, const TDwgEntityCommon& Common, TDwgPoint3 At, TDwgPoint3 Direction)
{
    return Line(dtRay, Handle, Common, At, Direction);
}

QByteArray DwgXlineEntity(uint64_t Handle, const TDwgEntityCommon& Common, TDwgPoint3 At, TDwgPoint3 Direction)
{
    return Line(dtXline, Handle, Common, At, Direction);
}

QByteArray DwgTextEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgText& Text)
{
    auto O = Entity(dtText, Handle, Common);
    TextPart(O.Data(), Text);
    O.Handles().H(5, Text.Style);
    return O.Finish();
}

namespace {
// ATTRIB and ATTDEF: the text, the tag and flags; an ATTDEF's prompt after them.
QByteArray Attribute(uint16_t Type, uint64_t Handle, const TDwgEntityCommon& Common, const TDwgText& Text,
                     const QByteArray& Tag, uint8_t Flags, const QByteArray* Prompt)
{
    auto O = Entity(Type, Handle, Common);
    TextPart(O.Data(), Text);
    O.Data().TV(Tag);
    O.Data().BS(0);     // field length
    O.Data().RC(Flags);
    // The pointer, not the text, decides: null for an ATTRIB writes nothing, while an ATTDEF with
    // an empty prompt still writes an empty string, because the reader of that type expects the
    // field.
    if (Prompt) O.Data().TV(*Prompt);
    O.Handles().H(5, Text.Style);
    return O.Finish();
}
} // namespace

QByteArray DwgAttribEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgText& Text,
                           const QByteArray& Tag, uint8_t Flags)
{
    return Attribute(dtAttrib, Handle, Common, Text, Tag, Flags, nullptr);
}

QByteArray DwgAttdefEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgText& Text,
                           const QByteArray& Tag, uint8_t Flags, const QByteArray& Prompt)
{
    return Attribute(dtAttdef, Handle, Common, Text, Tag, Flags, &Prompt);
}

QByteArray DwgInsertEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgInsert& I)
{
    // A single column and row make a plain INSERT. More than one of either makes a MINSERT, and
    // the object type then tells the reader that the array fields below are present.
    const bool Array = I.Columns > 1 || I.Rows > 1;
    auto O = Entity(Array ? dtMInsert : dtInsert, Handle, Common);
    auto& D = O.Data();
    Point3(D, I.At);
    const auto& S = I.Scale;
    // Two bits choose the shortest form of the scale. (1, 1, 1) gives 3 and no numbers; (2, 2, 2)
    // gives 2 and one number; (1, 2, 3) gives 1 with y and z against 1; (2, 3, 2) gives 0 with x
    // in full and y and z against x. The order of the tests matters, as (1, 1, 1) would also match
    // both of the next two conditions.
    if (S.X == 1 && S.Y == 1 && S.Z == 1) {
        D.BB(3);
    } else if (S.X == S.Y && S.Y == S.Z) {
        D.BB(2);
        D.RD(S.X);
    } else if (S.X == 1) {
        D.BB(1);
        D.DD(S.Y, 1.0);
        D.DD(S.Z, 1.0);
    } else {
        D.BB(0);
        D.RD(S.X);
        D.DD(S.Y, S.X);
        D.DD(S.Z, S.X);
    }
    D.BD(I.Rotation);
    Point3(D, I.Extrusion);    // three doubles, not the short form
    // A first attribute handle of 0 stands for no attributes. The last attribute and SEQEND
    // handles are then ignored, even if they are set.
    const bool Attributes = I.FirstAttrib != 0;
    D.B(Attributes);
    if (Array) {
        D.BS(I.Columns);
        D.BS(I.Rows);
        D.BD(I.ColumnSpacing);
        D.BD(I.RowSpacing);
    }
    O.Handles().H(5, I.BlockHeader);
    // These must follow the block's handle and be present exactly when the attribute bit was set,
    // or the reader would take the wrong handles.
    if (Attributes) SubEntities(O.Handles(), I.FirstAttrib, I.LastAttrib, I.SeqEnd);
    return O.Finish();
}

QByteArray DwgMTextEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgMText& T)
{
    auto O = Entity(dtMText, Handle, Common);
    auto& D = O.Data();
    Point3(D, T.At);
    Point3(D, T.Extrusion);
    Point3(D, T.XAxis);
    D.BD(T.RectangleWidth);
    D.BD(T.Height);
    D.BS(T.Attachment);
    D.BS(T.Direction);
    D.BD(T.ExtentsHeight);
    D.BD(T.ExtentsWidth);
    D.TV(T.Value);
    D.BS(T.LineSpacingStyle);
    D.BD(T.LineSpacingFactor);
    D.B(false);
    O.Handles().H(5, T.Style);
    return O.Finish();
}

QByteArray DwgLwPolylineEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgLwPolyline& P)
{
    // Readers refuse a polyline without points.
    if (P.Vertices.empty()) throw std::invalid_argument("DWG polyline without points");
    // Bulges and widths are written for all vertices or for none, so the whole list is scanned
    // before the flags can be formed. A single curved segment makes every vertex carry a bulge, 0
    // for the straight ones.
    bool Bulges = false, Widths = false;
    for (const auto& V : P.Vertices) {
        Bulges = Bulges || V.Bulge != 0;
        Widths = Widths || V.StartWidth != 0 || V.EndWidth != 0;
    }
    const auto& E = P.Planar.Extrusion;
    // Only an extrusion of exactly (0, 0, 1) may be left out, being what the reader assumes when
    // the bit is clear.
    const bool Extruded = !(E.X == 0 && E.Y == 0 && E.Z == 1);
    // Each bit announces an optional field or sets a property. A closed polyline with one bulge,
    // and everything else at its default, gives 512 + 16 = 528.
    const uint16_t Flags = (Extruded ? 1 : 0) | (P.Planar.Thickness != 0 ? 2 : 0) | (P.ConstantWidth != 0 ? 4 : 0) |
                           (P.Elevation != 0 ? 8 : 0) | (Bulges ? 16 : 0) | (Widths ? 32 : 0) |
                           (P.LinetypeGeneration ? 256 : 0) | (P.Closed ? 512 : 0);
    auto O = Entity(dtLwPolyline, Handle, Common);
    auto& D = O.Data();
    D.BS(Flags);
    // The optional fields follow in the order width, elevation, thickness, extrusion, which is not
    // the order of their bits; sorting these lines by bit value would break the layout.
    if (Flags & 4) D.BD(P.ConstantWidth);
    if (Flags & 8) D.BD(P.Elevation);
    if (Flags & 2) D.BD(P.Planar.Thickness);
    if (Flags & 1) Point3(D, E);
    const auto N = uint32_t(P.Vertices.size());
    D.BL(N);
    // The counts of bulges and of width pairs are stored separately, though here they always equal
    // the number of points. All counts precede all the lists.
    if (Bulges) D.BL(N);
    if (Widths) D.BL(N);
    // Each point against the one before it.
    D.RD2(P.Vertices[0].X, P.Vertices[0].Y);
    // Starts at the second point because the first was written in full; the check for an empty
    // list at the top makes the access to element 0 valid.
    for (size_t I = 1; I < P.Vertices.size(); ++I) {
        D.DD(P.Vertices[I].X, P.Vertices[I - 1].X);
        D.DD(P.Vertices[I].Y, P.Vertices[I - 1].Y);
    }
    if (Bulges)
        for (const auto& V : P.Vertices) D.BD(V.Bulge);
    if (Widths)
        for (const auto& V : P.Vertices) D.BD2(V.StartWidth, V.EndWidth);
    return O.Finish();
}

QByteArray DwgPolyline2dEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgPolyline2d& P)
{
    auto O = Entity(dtPolyline2d, Handle, Common);
    auto& D = O.Data();
    D.BS(P.Flags);
    D.BS(P.CurveType);
    D.BD(P.StartWidth);
    D.BD(P.EndWidth);
    D.BT(P.Planar.Thickness);
    D.BD(P.Elevation);
    D.BE(P.Planar.Extrusion.X, P.Planar.Extrusion.Y, P.Planar.Extrusion.Z);
    // The vertices are objects of their own, encoded by DwgVertex2dEntity, and the SEQEND by
    // DwgSeqEnd; this object only names the ends of the chain.
    SubEntities(O.Handles(), P.FirstVertex, P.LastVertex, P.SeqEnd);
    return O.Finish();
}

QByteArray DwgVertex2dEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgVertex2d& V)
{
    auto O = Entity(dtVertex2d, Handle, Common);
    auto& D = O.Data();
    D.RC(V.Flags);
    D.BD3(V.X, V.Y, 0);     // the polyline's elevation applies
    // Equal widths other than 0 are one negative value.
    if (V.StartWidth != 0 && V.StartWidth == V.EndWidth && V.StartWidth > 0) {
        // The sign tells the reader that no second width follows: 0.5 at both ends is stored as
        // the single value -0.5.
        D.BD(-V.StartWidth);
    } else {
        // Unequal widths take two values, and so does a pair of zeros, since zero has no sign to
        // mark it with.
        D.BD(V.StartWidth);
        D.BD(V.EndWidth);
    }
    D.BD(V.Bulge);
    D.BD(V.TangentDirection);
    return O.Finish();
}

// The curve type outranks the flags for the first byte: type 5 gives 1, type 6 gives 2, and for
// other types flag bit 4 gives 1. Type 0 with flags 5 thus stores 1 and then 1 for closed; type 6
// with flags 1 stores 2 and then 1. The remaining flag bits are not stored.
QByteArray DwgPolyline3dEntity(uint64_t Handle, const TDwgEntityCommon& Common, uint16_t Flags, uint16_t CurveType,
                               uint64_t FirstVertex, uint64_t LastVertex, uint64_t SeqEnd)
{
    auto O = Entity(dtPolyline3d, Handle, Common);
    // The spline and curve fit bits, then the closed bit, each a byte of its own.
    O.Data().RC(uint8_t(CurveType == 5 ? 1 : CurveType == 6 ? 2 : (Flags & 4) ? 1 : 0));
    O.Data().RC(uint8_t(Flags & 1));
    SubEntities(O.Handles(), FirstVertex, LastVertex, SeqEnd);
    return O.Finish();
}

namespace {
// The vertices of 3D polylines, meshes and polyface meshes share this layout; the object type
// alone tells the reader which they are.
QByteArray PointVertex(uint16_t Type, uint64_t Handle, const TDwgEntityCommon& Common, uint8_t Flags, TDwgPoint3 At)
{
    auto O = Entity(Type, Handle, Common);
    O.Data().RC(Flags);
    Point3(O.Data(), At);
    return O.Finish();
}
} // namespace

QByteArray DwgVertex3dEntity(uint64_t Handle, const TDwgEntityCommon& Common, uint8_t Flags, TDwgPoint3 At)
{
    return PointVertex(dtVertex3d, Handle, Common, Flags, At);
}

QByteArray DwgPolyMeshEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgPolyMesh& M)
{
    auto O = Entity(M.Polyface ? dtPolylinePface : dtPolylineMesh, Handle, Common);
    auto& D = O.Data();
    // A polyface mesh stores just its two counts, with no flags, surface type or densities. The
    // object type tells the reader which layout it has, so both tests must agree with the type
    // chosen above.
    if (!M.Polyface) {
        D.BS(M.Flags);
        D.BS(M.SurfaceType);
    }
    D.BS(M.MCount);
    D.BS(M.NCount);
    if (!M.Polyface) {
        D.BS(M.MDensity);
        D.BS(M.NDensity);
    }
    SubEntities(O.Handles(), M.FirstVertex, M.LastVertex, M.SeqEnd);
    return O.Finish();
}

QByteArray DwgMeshVertexEntity(uint64_t Handle, const TDwgEntityCommon& Common, bool Polyface, uint8_t Flags,
                               TDwgPoint3 At)
{
    return PointVertex(Polyface ? dtVertexPface : dtVertexMesh, Handle, Common, Flags, At);
}

QByteArray DwgPolyfaceFaceEntity(uint64_t Handle, const TDwgEntityCommon& Common, const int16_t (&Vertices)[4])
{
    auto O = Entity(dtVertexPfaceFace, Handle, Common);
    // The cast keeps the bits, so the sign of an index survives in the unsigned field: -2 goes out
    // as 65534, which reads back as -2 in 16 signed bits.
    for (int16_t V : Vertices) O.Data().BS(uint16_t(V));
    return O.Finish();
}

QByteArray DwgSplineEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgSpline& S)
{
    // Control points take precedence: when a spline has both kinds, its fit points and tangents
    // are not written.
    const bool ByControlPoints = !S.ControlPoints.empty();
    // The counts are checked before the writer is created. A spline of degree 3 with 4 control
    // points needs 4 + 3 + 1 = 8 knots.
    if (ByControlPoints && S.Knots.size() != S.ControlPoints.size() + S.Degree + 1)
        throw std::invalid_argument("DWG spline whose knots do not match its control points");
    if (S.Rational && S.Weights.size() != S.ControlPoints.size())
        throw std::invalid_argument("DWG spline without a weight for each control point");
    if (!ByControlPoints && S.FitPoints.empty()) throw std::invalid_argument("DWG spline without points");
    auto O = Entity(dtSpline, Handle, Common);
    auto& D = O.Data();
    // This number selects which of the two layouts below the reader follows, so it must be decided
    // by the same condition as the branch.
    D.BL(ByControlPoints ? 1 : 2);
    D.BL(S.Degree);
    if (ByControlPoints) {
        D.B(S.Rational);
        D.B(S.Closed);
        D.B(S.Periodic);
        D.BD(S.KnotTolerance);
        D.BD(S.ControlTolerance);
        D.BL(uint32_t(S.Knots.size()));
        D.BL(uint32_t(S.ControlPoints.size()));
        D.B(S.Rational);    // weights follow
        for (double K : S.Knots) D.BD(K);
        for (size_t I = 0; I < S.ControlPoints.size(); ++I) {
            // Each weight follows its own point directly instead of forming a list after the
            // points, hence the need for as many weights as points.
            Point3(D, S.ControlPoints[I]);
            if (S.Rational) D.BD(S.Weights[I]);
        }
    } else {
        D.BD(S.FitTolerance);
        Point3(D, S.StartTangent);
        Point3(D, S.EndTangent);
        D.BL(uint32_t(S.FitPoints.size()));
        for (const auto& P : S.FitPoints) Point3(D, P);
    }
    return O.Finish();
}

QByteArray DwgDimensionEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgDimension& M)
{
    // Indexed by the dimension's kind. Its order must match the cases of the switch further down,
    // or an object would get one kind's type and another's points.
    static constexpr uint16_t Types[] = {dtDimensionLinear,  dtDimensionAligned, dtDimensionAngular2Line,
                                         dtDimensionDiameter, dtDimensionRadius, dtDimensionAngular3Point,
                                         dtDimensionOrdinate};
    // A kind of 7 or more would read past the table. The check also ensures that the default case
    // below is reached by kind 6 alone.
    if (M.Kind >= std::size(Types)) throw std::invalid_argument("DWG dimension of an unknown kind");
    auto O = Entity(Types[M.Kind], Handle, Common);
    auto& D = O.Data();
    Point3(D, M.Extrusion);
    D.RD2(M.TextX, M.TextY);
    D.BD(M.Elevation);
    D.RC(M.Flags);
    D.TV(M.UserText);
    D.BD(M.TextRotation);
    D.BD(M.HorizontalDirection);
    D.BD3(1, 1, 1);     // insertion scale
    D.BD(0);            // insertion rotation
    D.BS(M.Attachment);
    D.BS(1);            // line spacing: at least
    D.BD(1);
    D.BD(M.Measurement);
    D.RD2(M.CloneX, M.CloneY);
    // The points in each kind's own order.
    switch (M.Kind) {
    case 0:
    case 1:
        Point3(D, M.ExtensionLine1);
        Point3(D, M.ExtensionLine2);
        Point3(D, M.Definition);
        D.BD(M.ObliqueAngle);
        // Linear and aligned dimensions share their fields up to here; only the linear one ends
        // with a rotation.
        if (M.Kind == 0) D.BD(M.Rotation);
        break;
    case 2:
        D.RD2(M.ArcX, M.ArcY);
        Point3(D, M.ExtensionLine1);
        Point3(D, M.ExtensionLine2);
        Point3(D, M.Point15);
        Point3(D, M.Definition);
        break;
    case 3:
        // Diameter and radius dimensions hold the same two points in opposite order, so these two
        // cases must not be merged.
        Point3(D, M.Point15);
        Point3(D, M.Definition);
        D.BD(M.LeaderLength);
        break;
    case 4:
        Point3(D, M.Definition);
        Point3(D, M.Point15);
        D.BD(M.LeaderLength);
        break;
    case 5:
        Point3(D, M.Definition);
        Point3(D, M.ExtensionLine1);
        Point3(D, M.ExtensionLine2);
        Point3(D, M.Point15);
        break;
    default:
        Point3(D, M.Definition);
        Point3(D, M.ExtensionLine1);
        Point3(D, M.ExtensionLine2);
        D.RC(M.OrdinateX ? 1 : 0);
        break;
    }
    O.Handles().H(5, M.DimensionStyle);
    O.Handles().H(5, M.Block);
    return O.Finish();
}

QByteArray DwgHatchEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgHatch& Hatch)
{
    auto O = Entity(dtHatch, Handle, Common);
    auto& D = O.Data();
    D.BD(Hatch.Elevation);
    Point3(D, Hatch.Extrusion);
    D.TV(Hatch.Pattern);
    D.B(Hatch.Solid);
    D.B(false);         // not associative
    D.BL(uint32_t(Hatch.Paths.size()));
    for (const auto& P : Hatch.Paths) {
        // Clears bit 4 and keeps the others, so flags of 7 are stored as 3. Bit 2, which selects
        // between the edge list and the polyline form, is unaffected.
        D.BL(P.Flags & ~4u);     // never "derived": that would need a pixel size
        if (!(P.Flags & 2)) {
            D.BL(uint32_t(P.Edges.size()));
            // Each edge starts with its type, which decides the fields that follow; edges carry no
            // length, so a reader can find the next one only by knowing the layout of this one.
            for (const auto& E : P.Edges) {
                D.RC(E.Type);
                switch (E.Type) {
                case 1:
                    D.RD2(E.X1, E.Y1);
                    D.RD2(E.X2, E.Y2);
                    break;
                case 2:
                    D.RD2(E.X1, E.Y1);
                    D.BD(E.Radius);
                    D.BD(E.Start);
                    D.BD(E.End);
                    D.B(E.CounterClockwise);
                    break;
                case 3:
                    D.RD2(E.X1, E.Y1);
                    D.RD2(E.X2, E.Y2);
                    D.BD(E.Radius);
                    D.BD(E.Start);
                    D.BD(E.End);
                    D.B(E.CounterClockwise);
                    break;
                case 4:
                    // Checked before the edge's counts go out, since one weight is written beside
                    // each control point. Throwing in the middle is harmless to the result, as the
                    // half-filled writer is local and never finished.
                    if (E.Rational && E.Weights.size() != E.ControlPoints.size())
                        throw std::invalid_argument("DWG hatch spline edge without a weight for each control point");
                    D.BL(E.Degree);
                    D.B(E.Rational);
                    D.B(E.Periodic);
                    D.BL(uint32_t(E.Knots.size()));
                    D.BL(uint32_t(E.ControlPoints.size()));
                    for (double K : E.Knots) D.BD(K);
                    for (size_t I = 0; I < E.ControlPoints.size(); ++I) {
                        D.RD2(E.ControlPoints[I].first, E.ControlPoints[I].second);
                        if (E.Rational) D.BD(E.Weights[I]);
                    }
                    break;
                default:
                    // An unknown type has no layout to write, so the whole hatch is refused rather
                    // than the edge skipped: the edge count has already been written.
                    throw std::invalid_argument("DWG hatch edge of an unknown type");
                }
            }
        } else {
            // As with lightweight polylines, one bulge makes every vertex of the path carry one.
            // The decision is made per path, so a straight path beside a curved one stays short.
            bool Bulges = false;
            for (const auto& V : P.Vertices) Bulges = Bulges || V.Bulge != 0;
            D.B(Bulges);
            D.B(P.Closed);
            D.BL(uint32_t(P.Vertices.size()));
            for (const auto& V : P.Vertices) {
                D.RD2(V.X, V.Y);
                if (Bulges) D.BD(V.Bulge);
            }
        }
        // Written once for each path, in either form, and therefore inside the loop.
        D.BL(0);        // no boundary objects
    }
    D.BS(Hatch.Style);
    D.BS(Hatch.PatternType);
    // A solid hatch has no pattern definition: angle, scale and lines are skipped whatever they
    // hold, and the reader knows it from the solid bit near the start.
    if (!Hatch.Solid) {
        D.BD(Hatch.Angle);
        D.BD(Hatch.Scale);
        D.B(Hatch.Double);
        D.BS(uint16_t(Hatch.Lines.size()));
        for (const auto& L : Hatch.Lines) {
            D.BD(L.Angle);
            D.BD2(L.BaseX, L.BaseY);
            D.BD2(L.OffsetX, L.OffsetY);
            D.BS(uint16_t(L.Dashes.size()));
            for (double Dash : L.Dashes) D.BD(Dash);
        }
    }
    // The seed count is written even when it is 0, for solid and patterned hatches alike.
    D.BL(uint32_t(Hatch.Seeds.size()));
    for (const auto& S : Hatch.Seeds) D.RD2(S.first, S.second);
    return O.Finish();
}

QByteArray DwgLeaderEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgLeader& L)
{
    // Readers refuse a leader without points.
    if (L.Vertices.empty()) throw std::invalid_argument("DWG leader without points");
    auto O = Entity(dtLeader, Handle, Common);
    auto& D = O.Data();
    D.B(false);
    D.BS(L.AnnotationType);
    D.BS(L.PathType);
    D.BL(uint32_t(L.Vertices.size()));
    for (const auto& V : L.Vertices) Point3(D, V);
    // The first vertex therefore appears twice, once in the list and once here; the list must not
    // be empty for this.
    Point3(D, L.Vertices.front());  // the origin of its plane
    Point3(D, L.Extrusion);
    Point3(D, L.XDirection);
    Point3(D, L.BlockOffset);
    Point3(D, L.AnnotationOffset);
    D.BD(L.TextHeight);
    D.BD(L.TextWidth);
    D.B(L.HooklineOnXDirection);
    D.B(L.Arrowhead);
    D.BS(0);
    D.B(L.Hookline);
    D.B(false);
    // The annotation's handle is written even when it is 0, because the dimension style is
    // recognised by coming second.
    O.Handles().H(5, L.Annotation);
    O.Handles().H(5, L.DimensionStyle);
    return O.Finish();
}

QByteArray DwgToleranceEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgTolerance& T)
{
    auto O = Entity(dtTolerance, Handle, Common);
    auto& D = O.Data();
    Point3(D, T.At);
    Point3(D, T.XDirection);
    Point3(D, T.Extrusion);
    D.TV(T.Text);
    O.Handles().H(5, T.DimensionStyle);
    return O.Finish();
}

QByteArray DwgViewportEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgViewportEntity& V)
{
    auto O = Entity(dtViewport, Handle, Common);
    auto& D = O.Data();
    Point3(D, V.Centre);
    D.BD(V.Width);
    D.BD(V.Height);
    Point3(D, V.Target);
    Point3(D, V.Direction);
    D.BD(V.Twist);
    D.BD(V.ViewHeight);
    D.BD(V.LensLength);
    D.BD(V.FrontClip);
    D.BD(V.BackClip);
    D.BD(V.SnapAngle);
    D.RD2(V.ViewCentreX, V.ViewCentreY);
    D.RD2(V.SnapBaseX, V.SnapBaseY);
    D.RD2(V.SnapSpacingX, V.SnapSpacingY);
    D.RD2(V.GridSpacingX, V.GridSpacingY);
    D.BS(V.CircleZoom);
    // Only the count goes into the data; the layers themselves are among the handles. The two must
    // agree, as the reader uses the count to tell where the frozen layers end.
    D.BL(uint32_t(V.FrozenLayers.size()));
    D.BL(V.Status);
    D.TV(V.StyleSheet);
    D.RC(V.RenderMode);
    D.B(V.UcsAtOrigin);
    D.B(V.UcsPerViewport);
    Point3(D, V.UcsOrigin);
    Point3(D, V.UcsXAxis);
    Point3(D, V.UcsYAxis);
    D.BD(V.UcsElevation);
    D.BS(V.UcsOrthographic);
    auto& H = O.Handles();
    for (uint64_t Layer : V.FrozenLayers) H.H(5, Layer);
    // Zero handles hold the places of references this writer does not set. With two frozen layers
    // the function adds six handles; dropping one of these zeros would shift the meaning of those
    // after it.
    H.H(5, 0);          // clip boundary
    H.H(5, 0);          // its VX table record
    H.H(5, 0);          // named UCS
    H.H(5, 0);          // base UCS
    return O.Finish();
}

QByteArray DwgShapeEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgShape& S)
{
    auto O = Entity(dtShape, Handle, Common);
    auto& D = O.Data();
    Point3(D, S.At);
    D.BD(S.Scale);
    D.BD(S.Rotation);
    D.BD(S.WidthFactor);
    D.BD(S.Oblique);
    D.BD(S.Thickness);
    D.BS(S.Number);
    Point3(D, S.Extrusion);
    O.Handles().H(5, S.Style);
    return O.Finish();
}

QByteArray DwgMlineEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgMline& M)
{
    // The count is stored in 16 bits, so a larger list would be cut to a wrong count by the cast
    // below.
    if (M.Vertices.size() > 0xFFFF) throw std::length_error("more than 65,535 DWG multiline vertices");
    auto O = Entity(dtMline, Handle, Common);
    auto& D = O.Data();
    D.BD(M.Scale);
    D.RC(M.Justification);
    Point3(D, M.Base);
    Point3(D, M.Extrusion);
    D.BS(M.OpenClosed);
    D.RC(M.LinesInStyle);
    D.BS(uint16_t(M.Vertices.size()));
    for (const auto& V : M.Vertices) {
        // The number of lines is stored once for the whole multiline and not per vertex. With 3
        // lines in the style each vertex must bring exactly 3 parts, even if some are empty, or
        // everything after it would be misread.
        if (V.Lines.size() != M.LinesInStyle) throw std::invalid_argument("a DWG multiline vertex without a part for each line");
        Point3(D, V.At);
        Point3(D, V.Direction);
        Point3(D, V.Mitre);
        for (const auto& L : V.Lines) {
            // Both lists have 16-bit counts of their own. An empty list is allowed and writes just
            // a count of 0.
            if (L.Segment.size() > 0xFFFF || L.AreaFill.size() > 0xFFFF)
                throw std::length_error("more than 65,535 DWG multiline parameters");
            D.BS(uint16_t(L.Segment.size()));
            for (double P : L.Segment) D.BD(P);
            D.BS(uint16_t(L.AreaFill.size()));
            for (double P : L.AreaFill) D.BD(P);
        }
    }
    O.Handles().H(5, M.Style);
    return O.Finish();
}

QByteArray DwgModelerEntity(uint16_t Type, uint64_t Handle, const TDwgEntityCommon& Common, const QByteArray& Data)
{
    auto O = Entity(Type, Handle, Common);
    auto& D = O.Data();
    // For empty data this set bit is the entity's only field of its own, so a body without
    // geometry still gives a complete object.
    D.B(Data.isEmpty());            // no modeler data
    if (!Data.isEmpty()) {
        D.B(false);
        D.BS(1);                    // version: SAT text
        D.BL(uint32_t(Data.size()));
        // The bytes are passed on as they come, neither converted nor checked, so the caller has
        // to supply them in the form the version number above announces.
        D.Bytes(Data);
        D.BL(0);                    // no further block
        D.B(false);                 // no wireframe
        D.B(true);                  // nothing after it
    }
    return O.Finish();
}

QByteArray DwgImageEntity(uint16_t Type, uint64_t Handle, const TDwgEntityCommon& Common, const TDwgImage& I)
{
    auto O = Entity(Type, Handle, Common);
    auto& D = O.Data();
    D.BL(0);                        // class version
    Point3(D, I.At);
    Point3(D, I.U);
    Point3(D, I.V);
    D.RD2(I.Width, I.Height);
    D.BS(I.Display);
    D.B(I.Clipping);
    D.RC(I.Brightness);
    D.RC(I.Contrast);
    D.RC(I.Fade);
    D.BS(I.ClipKind);
    // A rectangle has no point count in the data, so exactly two corners are required. Other kinds
    // store the count first and accept any number of points, including none.
    if (I.ClipKind == 1) {
        if (I.Clip.size() != 2) throw std::invalid_argument("a DWG image's clip rectangle without its two corners");
        for (const auto& [X, Y] : I.Clip) D.RD2(X, Y);
    } else {
        D.BL(uint32_t(I.Clip.size()));
        for (const auto& [X, Y] : I.Clip) D.RD2(X, Y);
    }
    O.Handles().H(5, I.Definition);
    O.Handles().H(3, I.Reactor);
    return O.Finish();
}
