#include "cad/DwgEntities.h"

namespace {

void ThicknessAndExtrusion(TDwgBitWriter& D, const TDwgPlanar& P)
{
    D.BT(P.Thickness);
    D.BE(P.Extrusion.X, P.Extrusion.Y, P.Extrusion.Z);
}

void TextPart(TDwgBitWriter& D, const TDwgText& T)
{
    const uint8_t Flags = (T.Elevation == 0 ? 0x01 : 0) | (T.HasAlignmentPoint ? 0 : 0x02) |
                          (T.Oblique == 0 ? 0x04 : 0) | (T.Rotation == 0 ? 0x08 : 0) |
                          (T.WidthFactor == 1 ? 0x10 : 0) | (T.Generation == 0 ? 0x20 : 0) |
                          (T.HorizontalAlignment == 0 ? 0x40 : 0) | (T.VerticalAlignment == 0 ? 0x80 : 0);
    D.RC(Flags);
    if (!(Flags & 0x01)) D.RD(T.Elevation);
    D.RD2(T.X, T.Y);
    if (!(Flags & 0x02)) {
        D.DD(T.AlignX, T.X);
        D.DD(T.AlignY, T.Y);
    }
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
    TDwgObjectWriter O(dtBlock, Handle);
    DwgEntityCommon(O, Common);
    O.Data().TV(Name);
    return O.Finish();
}

QByteArray DwgEndBlock(uint64_t Handle, const TDwgEntityCommon& Common)
{
    TDwgObjectWriter O(dtEndblk, Handle);
    DwgEntityCommon(O, Common);
    return O.Finish();
}

QByteArray DwgSeqEnd(uint64_t Handle, const TDwgEntityCommon& Common)
{
    TDwgObjectWriter O(dtSeqend, Handle);
    DwgEntityCommon(O, Common);
    return O.Finish();
}

QByteArray DwgPointEntity(uint64_t Handle, const TDwgEntityCommon& Common, TDwgPoint3 At, const TDwgPlanar& Planar)
{
    TDwgObjectWriter O(dtPoint, Handle);
    DwgEntityCommon(O, Common);
    O.Data().BD3(At.X, At.Y, At.Z);
    ThicknessAndExtrusion(O.Data(), Planar);
    O.Data().BD(0);     // x-axis angle
    return O.Finish();
}

QByteArray DwgLineEntity(uint64_t Handle, const TDwgEntityCommon& Common, TDwgPoint3 Start, TDwgPoint3 End,
                         const TDwgPlanar& Planar)
{
    TDwgObjectWriter O(dtLine, Handle);
    DwgEntityCommon(O, Common);
    auto& D = O.Data();
    // Each end coordinate is stored against its start coordinate; both z are left out when zero.
    const bool Flat = Start.Z == 0.0 && End.Z == 0.0;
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
    TDwgObjectWriter O(dtCircle, Handle);
    DwgEntityCommon(O, Common);
    O.Data().BD3(Centre.X, Centre.Y, Centre.Z);
    O.Data().BD(Radius);
    ThicknessAndExtrusion(O.Data(), Planar);
    return O.Finish();
}

QByteArray DwgArcEntity(uint64_t Handle, const TDwgEntityCommon& Common, TDwgPoint3 Centre, double Radius,
                        double Start, double End, const TDwgPlanar& Planar)
{
    TDwgObjectWriter O(dtArc, Handle);
    DwgEntityCommon(O, Common);
    O.Data().BD3(Centre.X, Centre.Y, Centre.Z);
    O.Data().BD(Radius);
    ThicknessAndExtrusion(O.Data(), Planar);
    O.Data().BD(Start);
    O.Data().BD(End);
    return O.Finish();
}

QByteArray DwgEllipseEntity(uint64_t Handle, const TDwgEntityCommon& Common, TDwgPoint3 Centre, TDwgPoint3 MajorAxis,
                            double Ratio, double Start, double End, TDwgPoint3 Extrusion)
{
    TDwgObjectWriter O(dtEllipse, Handle);
    DwgEntityCommon(O, Common);
    auto& D = O.Data();
    D.BD3(Centre.X, Centre.Y, Centre.Z);
    D.BD3(MajorAxis.X, MajorAxis.Y, MajorAxis.Z);
    D.BD3(Extrusion.X, Extrusion.Y, Extrusion.Z);  // three doubles here, not the short extrusion form
    D.BD(Ratio);
    D.BD(Start);
    D.BD(End);
    return O.Finish();
}

QByteArray DwgSolidEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgPoint3 (&Corners)[4],
                          const TDwgPlanar& Planar)
{
    TDwgObjectWriter O(dtSolid, Handle);
    DwgEntityCommon(O, Common);
    auto& D = O.Data();
    D.BT(Planar.Thickness);
    D.BD(Corners[0].Z);
    for (const auto& C : Corners) D.RD2(C.X, C.Y);
    D.BE(Planar.Extrusion.X, Planar.Extrusion.Y, Planar.Extrusion.Z);
    return O.Finish();
}

QByteArray DwgTextEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgText& Text)
{
    TDwgObjectWriter O(dtText, Handle);
    DwgEntityCommon(O, Common);
    TextPart(O.Data(), Text);
    O.Handles().H(5, Text.Style);
    return O.Finish();
}

QByteArray DwgAttribEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgText& Text,
                           const QByteArray& Tag, uint8_t Flags)
{
    TDwgObjectWriter O(dtAttrib, Handle);
    DwgEntityCommon(O, Common);
    TextPart(O.Data(), Text);
    O.Data().TV(Tag);
    O.Data().BS(0);     // field length
    O.Data().RC(Flags);
    O.Handles().H(5, Text.Style);
    return O.Finish();
}

QByteArray DwgAttdefEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgText& Text,
                           const QByteArray& Tag, uint8_t Flags, const QByteArray& Prompt)
{
    TDwgObjectWriter O(dtAttdef, Handle);
    DwgEntityCommon(O, Common);
    TextPart(O.Data(), Text);
    O.Data().TV(Tag);
    O.Data().BS(0);
    O.Data().RC(Flags);
    O.Data().TV(Prompt);
    O.Handles().H(5, Text.Style);
    return O.Finish();
}

QByteArray DwgInsertEntity(uint64_t Handle, const TDwgEntityCommon& Common, const TDwgInsert& I)
{
    TDwgObjectWriter O(dtInsert, Handle);
    DwgEntityCommon(O, Common);
    auto& D = O.Data();
    D.BD3(I.At.X, I.At.Y, I.At.Z);
    const auto& S = I.Scale;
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
    D.BD3(I.Extrusion.X, I.Extrusion.Y, I.Extrusion.Z);    // three doubles, not the short form
    const bool Attributes = I.FirstAttrib != 0;
    D.B(Attributes);
    auto& H = O.Handles();
    H.H(5, I.BlockHeader);
    if (Attributes) {
        H.H(4, I.FirstAttrib);
        H.H(4, I.LastAttrib);
        H.H(3, I.SeqEnd);
    }
    return O.Finish();
}
