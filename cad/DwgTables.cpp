#include "cad/DwgTables.h"

#include "cad/DwgFile.h"
#include "cad/DwgObject.h"

#include <cmath>
#include <stdexcept>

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

QByteArray DwgLinetype(const TDwgLinetypeEntry& L)
{
    if (L.Dashes.size() > 255) throw std::length_error("more than 255 dashes in a DWG linetype");
    TDwgObjectWriter O(dtLtype, L.Handle);
    EntryStart(O, L.Owner, L.Name);
    auto& D = O.Data();
    D.TV(L.Description);
    double Length = 0;
    for (double Dash : L.Dashes) Length += std::abs(Dash);
    D.BD(Length);
    D.RC('A');      // alignment
    D.RC(uint8_t(L.Dashes.size()));
    for (double Dash : L.Dashes) {
        D.BD(Dash);
        D.BS(0);        // shape number
        D.RD2(0, 0);    // offset
        D.BD(1.0);      // scale
        D.BD(0);        // rotation
        D.BS(0);        // a plain dash
    }
    D.Bytes(QByteArray(256, '\0'));  // the text area R2000 always has
    for (size_t I = 0; I < L.Dashes.size(); ++I) O.Handles().H(5, 0);    // no text style
    return O.Finish();
}

QByteArray DwgBlockHeader(const TDwgBlockHeaderEntry& B)
{
    TDwgObjectWriter O(dtBlockHeader, B.Handle);
    EntryStart(O, B.Owner, B.Name);
    const QByteArray Upper = B.Name.toUpper();
    const bool Anonymous = B.Name.startsWith('*') && Upper != "*MODEL_SPACE" && Upper != "*PAPER_SPACE";
    auto& D = O.Data();
    D.B(Anonymous);
    D.B(B.HasAttributeDefinitions);
    D.B(false);     // external reference
    D.B(false);     // overlaid
    D.B(false);     // loaded
    D.BD3(B.BaseX, B.BaseY, B.BaseZ);
    D.TV({});       // external reference path
    for (size_t I = 0; I < B.Inserts.size(); ++I) D.RC(1);
    D.RC(0);
    D.TV({});       // description
    D.BL(0);        // no preview
    auto& H = O.Handles();
    H.H(3, B.Block);
    H.H(4, B.FirstEntity);
    H.H(4, B.LastEntity);
    H.H(3, B.EndBlock);
    for (uint64_t Insert : B.Inserts) H.H(4, Insert);
    H.H(5, B.Layout);
    return O.Finish();
}

QByteArray DwgDictionary(const TDwgDictionary& D)
{
    TDwgObjectWriter O(D.Default ? DwgClassDictionaryWithDefault : uint16_t(dtDictionary), D.Handle);
    DwgNonEntityCommon(O, D.Owner, D.Reactors);
    O.Data().BL(uint32_t(D.Items.size()));
    O.Data().BS(1);     // cloning: keep existing
    O.Data().RC(0);     // not a hard owner
    for (const auto& Item : D.Items) O.Data().TV(Item.first);
    for (const auto& Item : D.Items) O.Handles().H(2, Item.second);
    if (D.Default) O.Handles().H(5, D.Default);
    return O.Finish();
}

QByteArray DwgPlaceholder(uint64_t Handle, uint64_t Owner, const std::vector<uint64_t>& Reactors)
{
    TDwgObjectWriter O(DwgClassPlaceholder, Handle);
    DwgNonEntityCommon(O, Owner, Reactors);
    return O.Finish();
}

QByteArray DwgStandardMultilineStyle(uint64_t Handle, uint64_t Owner, const std::vector<uint64_t>& Reactors)
{
    TDwgObjectWriter O(dtMlinestyle, Handle);
    DwgNonEntityCommon(O, Owner, Reactors);
    auto& D = O.Data();
    D.TV("Standard");
    D.TV({});           // description
    D.BS(0);            // flags
    D.CMC(256);         // fill colour
    D.BD(M_PI / 2);     // start and end angle
    D.BD(M_PI / 2);
    D.RC(2);
    for (double Offset : {0.5, -0.5}) {
        D.BD(Offset);
        D.CMC(256);
        D.BS(0x7FFF);   // linetype ByLayer
    }
    return O.Finish();
}
