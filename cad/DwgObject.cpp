#include "cad/DwgObject.h"

#include <stdexcept>

TDwgObjectWriter::TDwgObjectWriter(uint16_t Type, uint64_t Handle)
{
    if (Type == 0 || Handle == 0) throw std::invalid_argument("DWG object without type or handle");
    FData.BS(Type);
    FSizeAt = FData.BitPosition();
    FData.RL(0);
    FData.H(0, Handle);
    FData.BS(0);    // no extended data
}

QByteArray TDwgObjectWriter::Finish()
{
    FData.PatchRL(FSizeAt, uint32_t(FData.BitPosition()));
    FData.Append(FHandles);
    FData.PadToByte();
    return FData.Data();
}

void DwgNonEntityCommon(TDwgObjectWriter& Object, uint64_t Owner, const std::vector<uint64_t>& Reactors)
{
    Object.Data().BL(uint32_t(Reactors.size()));
    Object.Handles().H(4, Owner);
    for (uint64_t R : Reactors) Object.Handles().H(4, R);
    Object.Handles().H(3, 0);       // extended dictionary
}

QByteArray DwgControlObject(uint16_t Type, uint64_t Handle, const std::vector<uint64_t>& Entries,
                            uint64_t Special1, uint64_t Special2)
{
    const bool ShortCount = Type != dtBlockControl && Type != dtLayerControl && Type != dtStyleControl;
    if (ShortCount && Entries.size() > 255) throw std::length_error("more than 255 entries in a DWG table");
    TDwgObjectWriter O(Type, Handle);
    DwgNonEntityCommon(O, 0);
    O.Data().BL(uint32_t(Entries.size()));
    if (Type == dtDimstyleControl) O.Data().RC(0);
    for (uint64_t E : Entries) O.Handles().H(2, E);
    if (Type == dtBlockControl || Type == dtLtypeControl) {
        O.Handles().H(3, Special1);
        O.Handles().H(3, Special2);
    }
    return O.Finish();
}

void DwgEntityCommon(TDwgObjectWriter& Object, const TDwgEntityCommon& C)
{
    auto& D = Object.Data();
    D.B(false);         // no proxy graphic
    D.BB(C.Mode);
    D.BL(0);            // reactors
    D.B(false);         // previous and next entity follow
    D.CMC(C.Color);
    D.BD(C.LinetypeScale);
    D.BB(C.Linetype ? 3 : 0);
    D.BB(0);            // plot style ByLayer
    D.BS(C.Invisible ? 1 : 0);
    D.RC(C.Lineweight);
    auto& H = Object.Handles();
    if (C.Mode == 0) H.H(4, C.Owner);
    H.H(3, 0);          // extended dictionary
    H.H(4, C.Previous);
    H.H(4, C.Next);
    H.H(5, C.Layer);
    if (C.Linetype) H.H(5, C.Linetype);
}
