#include "cad/DwgTables.h"

#include "cad/DwgObject.h"

namespace {

// The fields every table entry starts with, after the common part of a non-entity.
void EntryStart(TDwgObjectWriter& O, uint64_t Owner, const QByteArray& Name)
{
    DwgNonEntityCommon(O, Owner);
    O.Data().TV(Name);
    O.Data().B(true);   // referenced
    O.Data().BS(0);     // external reference index + 1
    O.Data().B(false);  // depends on an external reference
    O.Handles().H(5, 0);
}

} // namespace

QByteArray DwgLayer(const TDwgLayerEntry& L)
{
    TDwgObjectWriter O(dtLayer, L.Handle);
    EntryStart(O, L.Owner, L.Name);
    const unsigned Flags = (L.Frozen ? 1 : 0) | (L.Off ? 2 : 0) | (L.FrozenInNewViewports ? 4 : 0) |
                           (L.Locked ? 8 : 0) | (L.Plotted ? 16 : 0) | (unsigned(L.Lineweight & 0x1F) << 5);
    O.Data().BS(uint16_t(Flags));
    O.Data().CMC(L.Color);
    O.Handles().H(5, L.PlotStyle);
    O.Handles().H(5, L.Linetype);
    return O.Finish();
}

QByteArray DwgStyle(const TDwgStyleEntry& S)
{
    TDwgObjectWriter O(dtStyle, S.Handle);
    EntryStart(O, S.Owner, S.Name);
    auto& D = O.Data();
    D.B(false);     // not a shape file
    D.B(false);     // not vertical
    D.BD(S.FixedHeight);
    D.BD(S.WidthFactor);
    D.BD(S.ObliqueAngle);
    D.RC(S.Generation);
    D.BD(S.LastHeight);
    D.TV(S.Font);
    D.TV(S.BigFont);
    return O.Finish();
}

QByteArray DwgAppid(uint64_t Handle, uint64_t Owner, const QByteArray& Name)
{
    TDwgObjectWriter O(dtAppid, Handle);
    EntryStart(O, Owner, Name);
    O.Data().RC(0);
    return O.Finish();
}
