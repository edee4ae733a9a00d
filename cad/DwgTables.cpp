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
    // Off is said twice: by the flag (LibreDWG reads it) and by a negative colour (libdxfrw reads that).
    O.Data().CMC(L.Off ? uint16_t(-int(L.Color)) : L.Color);
    O.Handles().H(5, L.PlotStyle);
    O.Handles().H(5, L.Linetype);
    return O.Finish();
}

QByteArray DwgStyle(const TDwgStyleEntry& S)
{
    TDwgObjectWriter O(dtStyle, S.Handle);
    EntryStart(O, S.Owner, S.Name);
    auto& D = O.Data();
    D.B(S.ShapeFile);
    D.B(S.Vertical);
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
    if (!L.Shapes.empty() && L.Shapes.size() != L.Dashes.size())
        throw std::invalid_argument("DWG linetype elements without one shape entry per dash");
    if (L.TextArea.size() > 256) throw std::length_error("DWG linetype texts longer than 256 bytes");
    TDwgObjectWriter O(dtLtype, L.Handle);
    EntryStart(O, L.Owner, L.Name);
    auto& D = O.Data();
    D.TV(L.Description);
    double Length = 0;
    for (double Dash : L.Dashes) Length += std::abs(Dash);
    D.BD(Length);
    D.RC('A');      // alignment
    D.RC(uint8_t(L.Dashes.size()));
    for (size_t I = 0; I < L.Dashes.size(); ++I) {
        const TDwgDashShape S = L.Shapes.empty() ? TDwgDashShape{} : L.Shapes[I];
        D.BD(L.Dashes[I]);
        D.BS(S.Number);
        D.RD2(S.X, S.Y);
        D.BD(S.Scale);
        D.BD(S.Rotation);
        D.BS(S.Flags);
    }
    QByteArray Area = L.TextArea;   // the text area R2000 always has
    Area.append(QByteArray(256 - Area.size(), '\0'));
    D.Bytes(Area);
    for (size_t I = 0; I < L.Dashes.size(); ++I) O.Handles().H(5, L.Shapes.empty() ? 0 : L.Shapes[I].Style);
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
    D.B(B.Xref);
    D.B(B.Overlay);
    D.B(B.XrefLoaded);
    D.BD3(B.BaseX, B.BaseY, B.BaseZ);
    D.TV(B.XrefPath);
    for (size_t I = 0; I < B.Inserts.size(); ++I) D.RC(1);
    D.RC(0);
    D.TV({});       // description
    D.BL(0);        // no preview
    auto& H = O.Handles();
    H.H(3, B.Block);
    if (!B.Xref && !B.Overlay) {    // an external reference has no entities of its own
        H.H(4, B.FirstEntity);
        H.H(4, B.LastEntity);
    }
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

QByteArray DwgActiveViewport(const TDwgViewport& V)
{
    TDwgObjectWriter O(dtVport, V.Handle);
    EntryStart(O, V.Owner, "*Active");
    auto& D = O.Data();
    D.BD(V.ViewHeight);
    D.BD(V.ViewWidth);
    D.RD2(V.CentreX, V.CentreY);
    D.BD3(0, 0, 0);     // target
    D.BD3(0, 0, 1);     // direction
    D.BD(0);            // twist
    D.BD(50);           // lens length
    D.BD(0);            // front and back clip
    D.BD(0);
    D.Bits(0, 4);       // view mode
    D.RC(0);            // render mode
    D.RD2(0, 0);        // lower left and upper right of the screen
    D.RD2(1, 1);
    D.B(false);         // UCS follow
    D.BS(1000);         // circle zoom
    D.B(true);          // fast zoom
    D.BB(3);            // UCS icon
    D.B(false);         // grid off
    D.RD2(10, 10);
    D.B(false);         // snap off, standard style
    D.B(false);
    D.BS(0);
    D.BD(0);
    D.RD2(0, 0);
    D.RD2(10, 10);
    D.B(false);
    D.B(true);          // UCS per viewport
    D.BD3(0, 0, 0);
    D.BD3(1, 0, 0);
    D.BD3(0, 1, 0);
    D.BD(0);            // UCS elevation
    D.BS(0);            // not orthographic
    O.Handles().H(5, 0);    // named and base UCS
    O.Handles().H(5, 0);
    return O.Finish();
}

QByteArray DwgStandardDimensionStyle(uint64_t Handle, uint64_t Owner, uint64_t TextStyle)
{
    TDwgObjectWriter O(dtDimstyle, Handle);
    EntryStart(O, Owner, "Standard");
    auto& D = O.Data();
    D.TV({});   // DIMPOST, DIMAPOST
    D.TV({});
    for (double V : {1.0, 2.5, 0.625, 3.75, 1.25, 0.0, 0.0, 0.0, 0.0}) D.BD(V);    // DIMSCALE .. DIMTM
    for (int I = 0; I < 6; ++I) D.B(false);     // DIMTOL .. DIMSE2
    for (uint16_t V : {1, 8, 0}) D.BS(V);       // DIMTAD, DIMZIN, DIMAZIN
    for (double V : {2.5, 2.5, 0.0, 0.03937007874, 1.0, 0.0, 1.0, 0.625, 0.0}) D.BD(V);   // DIMTXT .. DIMALTRND
    D.B(false);         // DIMALT
    D.BS(3);            // DIMALTD
    D.B(true);          // DIMTOFL
    D.B(false);         // DIMSAH, DIMTIX, DIMSOXD
    D.B(false);
    D.B(false);
    for (int I = 0; I < 3; ++I) D.CMC(0);       // DIMCLRD, DIMCLRE, DIMCLRT
    for (uint16_t V : {0, 2, 2, 2, 3, 0, 0, 2, 44, 0, 0}) D.BS(V);     // DIMADEC .. DIMJUST
    D.B(false);         // DIMSD1, DIMSD2
    D.B(false);
    for (uint16_t V : {0, 8, 0, 0}) D.BS(V);    // DIMTOLJ, DIMTZIN, DIMALTZ, DIMALTTZ
    D.B(false);         // DIMUPT
    D.BS(3);            // DIMATFIT
    D.BS(uint16_t(-2)); // DIMLWD, DIMLWE by block
    D.BS(uint16_t(-2));
    D.B(false);
    auto& H = O.Handles();
    H.H(5, TextStyle);
    for (int I = 0; I < 4; ++I) H.H(5, 0);      // default arrows
    return O.Finish();
}

QByteArray DwgLayout(const TDwgLayout& L)
{
    TDwgObjectWriter O(DwgClassLayout, L.Handle);
    DwgNonEntityCommon(O, L.Owner, {L.Owner});
    auto& D = O.Data();
    D.TV({});               // page setup
    D.TV("none_device");
    D.BS(L.Paper ? 688 : 1712);
    for (int I = 0; I < 4; ++I) D.BD(0);        // margins
    D.BD(297);
    D.BD(210);
    D.TV("ISO_A4_(210.00_x_297.00_MM)");
    D.BD2(0, 0);            // plot origin
    D.BS(1);                // millimetres
    D.BS(0);                // no rotation
    D.BS(L.Paper ? 5 : 0);  // plot the layout, or the display
    D.BD2(0, 0);            // window
    D.BD2(0, 0);
    D.TV({});               // view
    D.BD(1);                // real world and drawing units
    D.BD(1);
    D.TV({});               // style sheet
    D.BS(L.Paper ? 16 : 0);
    D.BD(1);                // scale factor
    D.BD2(0, 0);
    D.TV(L.Name);
    D.BS(L.TabOrder);
    D.BS(1);                // layout flags
    D.BD3(0, 0, 0);         // UCS origin
    D.RD2(L.LimitsMinX, L.LimitsMinY);
    D.RD2(L.LimitsMaxX, L.LimitsMaxY);
    D.BD3(0, 0, 0);         // insertion base
    D.BD3(1, 0, 0);
    D.BD3(0, 1, 0);
    D.BD(0);                // elevation
    D.BS(0);                // not orthographic
    D.BD3(L.ExtMin[0], L.ExtMin[1], L.ExtMin[2]);
    D.BD3(L.ExtMax[0], L.ExtMax[1], L.ExtMax[2]);
    auto& H = O.Handles();
    H.H(4, L.BlockHeader);
    H.H(4, 0);              // no active viewport
    H.H(5, 0);              // base and named UCS
    H.H(5, 0);
    return O.Finish();
}
