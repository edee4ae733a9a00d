/*
 * Turns plain descriptions of table entries, dictionaries, styles, layouts and other non-graphical
 * objects into the bytes of R2000 objects. Each function opens a writer, has the common part
 * written, adds its fields to the data stream and its references to the handle stream, and returns
 * what Finish gives. Nothing is kept between calls. Fields carry no names in the stream, so a
 * value that is not in use is still written, and a count or flag in the data stream must agree
 * with the handles that depend on it.
 */
#include "cad/DwgTables.h"

#include "cad/DwgFile.h"
#include "cad/DwgObject.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The fields every table entry starts with, after the common part of a non-entity.
void EntryStart(TDwgObjectWriter& O, uint64_t Owner, const QByteArray& Name, const TDwgAttached& Attached)
{
    DwgNonEntityCommon(O, Owner, {}, Attached);
    O.Data().TV(Name);
    O.Data().B(true);   // referenced
    O.Data().BS(0);     // external reference index + 1
    O.Data().B(false);  // depends on an external reference
    // Null, as the entry comes from no external reference; it stays in the stream so that the
    // entry's own handles keep their places.
    O.Handles().H(5, 0);
}

// An entry's object with the fields every entry starts with.
template <class TEntry>
TDwgObjectWriter Entry(uint16_t Type, const TEntry& E)
{
    // Any struct with Handle, Owner, Name and Attached will do. The writer is handed back open,
    // and the caller goes on right after the shared fields.
    TDwgObjectWriter O(Type, E.Handle);
    EntryStart(O, E.Owner, E.Name, E.Attached);
    return O;
}

} // namespace

QByteArray DwgLayer(const TDwgLayerEntry& L)
{
    auto O = Entry(dtLayer, L);
    // Bits 5 to 9 hold the lineweight: plotted, locked and lineweight 29 give 16 + 8 + 928 = 952.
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
    auto O = Entry(dtStyle, S);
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

QByteArray DwgAppid(uint64_t Handle, uint64_t Owner, const QByteArray& Name, const TDwgAttached& Attached)
{
    TDwgObjectWriter O(dtAppid, Handle);
    EntryStart(O, Owner, Name, Attached);
    O.Data().RC(0);
    return O.Finish();
}

QByteArray DwgLinetype(const TDwgLinetypeEntry& L)
{
    if (L.Dashes.size() > 255) throw std::length_error("more than 255 dashes in a DWG linetype");
    if (!L.Shapes.empty() && L.Shapes.size() != L.Dashes.size())
        throw std::invalid_argument("DWG linetype elements without one shape entry per dash");
    if (L.TextArea.size() > 256) throw std::length_error("DWG linetype texts longer than 256 bytes");
    auto O = Entry(dtLtype, L);
    auto& D = O.Data();
    D.TV(L.Description);
    // Gaps are negative and add to the pattern's length by their size: 0.5, -0.25, 0, -0.25 give
    // 1.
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
    // The area has a fixed length: 4 bytes of text are followed by 252 zeros, and without text all
    // 256 are zeros.
    Area.append(QByteArray(256 - Area.size(), '\0'));
    D.Bytes(Area);
    // One handle per dash in dash order, null when the linetype has no shapes; the dash count
    // tells a reader how many to take.
    for (size_t I = 0; I < L.Dashes.size(); ++I) O.Handles().H(5, L.Shapes.empty() ? 0 : L.Shapes[I].Style);
    return O.Finish();
}

QByteArray DwgBlockHeader(const TDwgBlockHeaderEntry& B)
{
    auto O = Entry(dtBlockHeader, B);
    // Names are compared in upper case, so *Model_Space counts as named however its letters are
    // cased, while *U12 is anonymous.
    const QByteArray Upper = B.Name.toUpper();
    // The further paper spaces (*Paper_Space0, ...) are not anonymous either.
    const bool Anonymous = B.Name.startsWith('*') && Upper != "*MODEL_SPACE" && !Upper.startsWith("*PAPER_SPACE");
    auto& D = O.Data();
    D.B(Anonymous);
    D.B(B.HasAttributeDefinitions);
    D.B(B.Xref);
    D.B(B.Overlay);
    D.B(B.XrefLoaded);
    D.BD3(B.BaseX, B.BaseY, B.BaseZ);
    D.TV(B.XrefPath);
    // The inserts are counted by nonzero bytes up to a zero: three give 1 1 1 0, and three handles
    // must follow below.
    for (size_t I = 0; I < B.Inserts.size(); ++I) D.RC(1);
    D.RC(0);
    D.TV({});       // description
    D.BL(0);        // no preview
    auto& H = O.Handles();
    H.H(3, B.Block);
    // A reader decides by the two flags written above whether these handles are there, so
    // condition and flags must stay alike. They are the ends of the chain that Previous and Next
    // form in DwgEntityCommon.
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
    // A default entry changes the class of the object, not just its content: the extra handle at
    // the end belongs to that class.
    TDwgObjectWriter O(D.Default ? DwgClassDictionaryWithDefault : uint16_t(dtDictionary), D.Handle);
    DwgNonEntityCommon(O, D.Owner, D.Reactors, D.Attached);
    O.Data().BL(uint32_t(D.Items.size()));
    O.Data().BS(D.Cloning);
    O.Data().RC(D.HardOwner ? 1 : 0);
    // Names go to the data stream and handles to the other; the n-th name belongs to the n-th
    // handle, so both loops must walk the items in the same order.
    for (const auto& Item : D.Items) O.Data().TV(Item.first);
    for (const auto& Item : D.Items) O.Handles().H(2, Item.second);
    if (D.Default) O.Handles().H(5, D.Default);
    return O.Finish();
}

QByteArray DwgPlaceholder(uint64_t Handle, uint64_t Owner, const std::vector<uint64_t>& Reactors)
{
    // The object has no fields of its own, but the common part is still needed, or Finish throws.
    TDwgObjectWriter O(DwgClassPlaceholder, Handle);
    DwgNonEntityCommon(O, Owner, Reactors);
    return O.Finish();
}

QByteArray DwgMultilineStyle(const TDwgMultilineStyle& M)
{
    if (M.Lines.size() > 255) throw std::length_error("more than 255 lines in a DWG multiline style");
    TDwgObjectWriter O(dtMlinestyle, M.Handle);
    DwgNonEntityCommon(O, M.Owner, {}, M.Attached);
    auto& D = O.Data();
    D.TV(M.Name);
    D.TV(M.Description);
    D.BS(M.Flags);
    D.CMC(M.FillColor);
    D.BD(M.StartAngle);
    D.BD(M.EndAngle);
    D.RC(uint8_t(M.Lines.size()));
    // A line's linetype is a number in the data stream, not a handle, so the style adds no handles
    // to those of the common part.
    for (const auto& L : M.Lines) {
        D.BD(L.Offset);
        D.CMC(L.Color);
        D.BS(L.Linetype);
    }
    return O.Finish();
}

QByteArray DwgStandardMultilineStyle(uint64_t Handle, uint64_t Owner, const std::vector<uint64_t>& Reactors)
{
    TDwgMultilineStyle M{.Handle = Handle, .Owner = Owner};
    M.Attached.Reactors = Reactors;
    return DwgMultilineStyle(M);
}

namespace {

// Taking the array by reference lets the compiler refuse any length but three.
void Point3(TDwgBitWriter& D, const double (&P)[3]) { D.BD3(P[0], P[1], P[2]); }

// Origin, axes, elevation and orthographic type, as viewports, views and UCSs write them.
void CoordinateSystem(TDwgBitWriter& D, const TDwgCoordinateSystem& C)
{
    Point3(D, C.Origin);
    Point3(D, C.XAxis);
    Point3(D, C.YAxis);
    D.BD(C.Elevation);
    D.BS(C.Orthographic);
}

// A view's place and camera: height and width or the other way round, centre, target, direction,
// twist, lens and clipping.
struct TViewPart {
    double First, Second, CentreX, CentreY;
    // These refer to the caller's arrays: the struct is made for one call of ViewPart and must not
    // outlive them.
    const double (&Target)[3];
    const double (&Direction)[3];
    double Twist, Lens, Front, Back;
    uint8_t Mode, Render;
};
void ViewPart(TDwgBitWriter& D, const TViewPart& V)
{
    D.BD(V.First);
    D.BD(V.Second);
    D.RD2(V.CentreX, V.CentreY);
    Point3(D, V.Target);
    Point3(D, V.Direction);
    D.BD(V.Twist);
    D.BD(V.Lens);
    D.BD(V.Front);
    D.BD(V.Back);
    D.Bits(V.Mode & 0xF, 4);
    D.RC(V.Render);
}

} // namespace

QByteArray DwgActiveViewport(const TDwgViewport& V)
{
    TDwgObjectWriter O(dtVport, V.Handle);
    EntryStart(O, V.Owner, "*Active", V.Attached);
    auto& D = O.Data();
    // A plan view: the target is the origin, seen from straight above along Z, with no twist and a
    // lens of 50.
    static constexpr double Origin[3] = {0, 0, 0}, Up[3] = {0, 0, 1};
    ViewPart(D, {V.ViewHeight, V.ViewWidth, V.CentreX, V.CentreY, Origin, Up, 0, 50, 0, 0, 0, 0});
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
    // Isometric pair, rotation, base point and spacing of the snap have to be written even with
    // snap off, as fields are found by position.
    D.BS(0);
    D.BD(0);
    D.RD2(0, 0);
    D.RD2(10, 10);
    D.B(false);
    D.B(true);          // UCS per viewport
    CoordinateSystem(D, {});
    O.Handles().H(5, 0);    // named and base UCS
    O.Handles().H(5, 0);
    return O.Finish();
}

QByteArray DwgView(const TDwgViewEntry& V)
{
    auto O = Entry(dtView, V);
    auto& D = O.Data();
    ViewPart(D, {V.Height, V.Width, V.CentreX, V.CentreY, V.Target, V.Direction, V.Twist, V.LensLength, V.FrontClip,
                 V.BackClip, V.ViewMode, V.RenderMode});
    D.B(V.PaperSpace);
    D.B(V.HasUcs);
    // A reader takes the coordinate system and the two handles only when the flag above is set, so
    // all three stand under the same condition.
    if (V.HasUcs) {
        CoordinateSystem(D, V.Ucs);
        O.Handles().H(5, V.BaseUcs);
        O.Handles().H(5, V.NamedUcs);
    }
    return O.Finish();
}

QByteArray DwgUcs(const TDwgUcsEntry& U)
{
    auto O = Entry(dtUcs, U);
    auto& D = O.Data();
    CoordinateSystem(D, U.Ucs);
    D.BS(uint16_t(U.Origins.size()));
    for (const auto& Origin : U.Origins) {
        D.BS(Origin.Type);
        Point3(D, Origin.At);
    }
    O.Handles().H(5, U.BaseUcs);
    O.Handles().H(5, U.NamedUcs);
    return O.Finish();
}

namespace {

// The dimension style's fields in stream order: the DXF group code, how it is written and the metric
// value of a new drawing.
enum class TDimField : uint8_t { Text, Real, Flag, Short, Colour };
struct TDimVariable {
    int Code;
    TDimField Field;
    double Default;
};
// The stream holds no group codes, so a row's place in this table is the field's place in the
// object: moving, adding or dropping a row shifts the fields after it. Within the style, codes
// serve to look up given values. Text rows take their value from the entry's strings, and their
// default is not used.
constexpr TDimVariable DimensionVariables[] = {
    {3, TDimField::Text, 0}, {4, TDimField::Text, 0},
    {40, TDimField::Real, 1}, {41, TDimField::Real, 2.5}, {42, TDimField::Real, 0.625}, {43, TDimField::Real, 3.75},
    {44, TDimField::Real, 1.25}, {45, TDimField::Real, 0}, {46, TDimField::Real, 0}, {47, TDimField::Real, 0},
    {48, TDimField::Real, 0},
    {71, TDimField::Flag, 0}, {72, TDimField::Flag, 0}, {73, TDimField::Flag, 0}, {74, TDimField::Flag, 0},
    {75, TDimField::Flag, 0}, {76, TDimField::Flag, 0},
    {77, TDimField::Short, 1}, {78, TDimField::Short, 8}, {79, TDimField::Short, 0},
    {140, TDimField::Real, 2.5}, {141, TDimField::Real, 2.5}, {142, TDimField::Real, 0},
    {143, TDimField::Real, 0.03937007874}, {144, TDimField::Real, 1}, {145, TDimField::Real, 0},
    {146, TDimField::Real, 1}, {147, TDimField::Real, 0.625}, {148, TDimField::Real, 0},
    {170, TDimField::Flag, 0}, {171, TDimField::Short, 3}, {172, TDimField::Flag, 1}, {173, TDimField::Flag, 0},
    {174, TDimField::Flag, 0}, {175, TDimField::Flag, 0},
    {176, TDimField::Colour, 0}, {177, TDimField::Colour, 0}, {178, TDimField::Colour, 0},
    {179, TDimField::Short, 0}, {271, TDimField::Short, 2}, {272, TDimField::Short, 2}, {273, TDimField::Short, 2},
    {274, TDimField::Short, 3}, {275, TDimField::Short, 0}, {276, TDimField::Short, 0}, {277, TDimField::Short, 2},
    {278, TDimField::Short, 44}, {279, TDimField::Short, 0}, {280, TDimField::Short, 0},
    {281, TDimField::Flag, 0}, {282, TDimField::Flag, 0},
    {283, TDimField::Short, 0}, {284, TDimField::Short, 8}, {285, TDimField::Short, 0}, {286, TDimField::Short, 0},
    {288, TDimField::Flag, 0}, {289, TDimField::Short, 3},
    {371, TDimField::Short, -2}, {372, TDimField::Short, -2},
};

} // namespace

// True for the codes whose value DwgDimensionStyle takes from Values: 41 is one, while 3 is text
// and 340 is not in the table.
bool DwgDimensionStyleNumber(int Code)
{
    for (const TDimVariable& V : DimensionVariables)
        if (V.Code == Code) return V.Field != TDimField::Text;
    return false;
}

QByteArray DwgDimensionStyle(const TDwgDimensionStyleEntry& S)
{
    auto O = Entry(dtDimstyle, S);
    auto& D = O.Data();
    for (const TDimVariable& V : DimensionVariables) {
        // A missing code falls back to its own default alone: Values with just 41 = 3.5 writes 3.5
        // there and still 2.5 for 140.
        const auto Given = S.Values.find(V.Code);
        const double Value = Given != S.Values.end() ? Given->second : V.Default;
        switch (V.Field) {
        case TDimField::Text: D.TV(V.Code == 3 ? S.Post : S.AlternatePost); break;
        case TDimField::Real: D.BD(Value); break;
        case TDimField::Flag: D.B(Value != 0); break;
        // The value is rounded, then its sign is kept through int16_t: -2 is written as 65534.
        case TDimField::Short: D.BS(uint16_t(int16_t(std::lround(Value)))); break;
        // The sign is dropped and the range held to 0 to 256: -7 becomes 7, and 300 becomes 256
        // (ByLayer).
        case TDimField::Colour: D.CMC(uint16_t(std::clamp<long>(std::lround(std::abs(Value)), 0, 256))); break;
        }
    }
    D.B(false);
    auto& H = O.Handles();
    H.H(5, S.TextStyle);
    for (uint64_t Arrow : S.Arrows) H.H(5, Arrow);
    return O.Finish();
}

QByteArray DwgStandardDimensionStyle(uint64_t Handle, uint64_t Owner, uint64_t TextStyle)
{
    return DwgDimensionStyle({.Handle = Handle, .Owner = Owner, .Name = "Standard", .TextStyle = TextStyle});
}

QByteArray DwgGroup(const TDwgGroup& G)
{
    TDwgObjectWriter O(dtGroup, G.Handle);
    DwgNonEntityCommon(O, G.Owner, {}, G.Attached);
    auto& D = O.Data();
    D.TV(G.Description);
    D.BS(G.Unnamed ? 1 : 0);
    D.BS(G.Selectable ? 1 : 0);
    // The group's name is not written here: it is the key of the group's item in the dictionary
    // that holds it.
    D.BL(uint32_t(G.Entities.size()));
    for (uint64_t E : G.Entities) O.Handles().H(5, E);
    return O.Finish();
}

QByteArray DwgXRecord(const TDwgXRecord& X)
{
    TDwgObjectWriter O(dtXRecord, X.Handle);
    DwgNonEntityCommon(O, X.Owner, {}, X.Attached);
    // The count is in bytes, not items: a lone value under 70 is 4 bytes, two of code and two of
    // value. The items must be in the XRECORD form of TDwgItems, not the extended one.
    O.Data().BL(uint32_t(X.Items.size()));
    O.Data().Bytes(X.Items);
    O.Data().BS(X.Cloning);
    return O.Finish();
}

QByteArray DwgDictionaryVariable(uint64_t Handle, uint64_t Owner, uint8_t Schema, const QByteArray& Value,
                                 const TDwgAttached& Attached)
{
    TDwgObjectWriter O(DwgClassDictionaryVariable, Handle);
    DwgNonEntityCommon(O, Owner, {}, Attached);
    O.Data().RC(Schema);
    O.Data().TV(Value);
    return O.Finish();
}

QByteArray DwgImageDefinition(const TDwgImageDefinition& I)
{
    TDwgObjectWriter O(DwgClassImageDefinition, I.Handle);
    DwgNonEntityCommon(O, I.Owner, {}, I.Attached);
    auto& D = O.Data();
    D.BL(0);                // class version
    D.RD2(I.Width, I.Height);
    D.TV(I.Path);
    D.B(I.Loaded);
    D.RC(I.Units);
    D.RD2(I.PixelWidth, I.PixelHeight);
    return O.Finish();
}

QByteArray DwgRasterVariables(uint64_t Handle, uint64_t Owner, uint16_t Frame, uint16_t Quality, uint16_t Units,
                              const TDwgAttached& Attached)
{
    TDwgObjectWriter O(DwgClassRasterVariables, Handle);
    DwgNonEntityCommon(O, Owner, {}, Attached);
    auto& D = O.Data();
    D.BL(0);                // class version
    D.BS(Frame);
    D.BS(Quality);
    D.BS(Units);
    return O.Finish();
}

QByteArray DwgSortEntitiesTable(const TDwgSortEntitiesTable& T)
{
    TDwgObjectWriter O(DwgClassSortEntitiesTable, T.Handle);
    DwgNonEntityCommon(O, T.Owner, {}, T.Attached);
    // Each entry pairs an entity with the handle it sorts by: (30, 41) and (31, 40) write 41, 40
    // as values and 30, 31 as references, so 31 is drawn first. Both loops must keep the same
    // order.
    O.Data().BL(uint32_t(T.Entries.size()));
    // The sort handles are plain values in the data stream; the entities are references.
    for (const auto& E : T.Entries) O.Data().H(0, E.second);
    O.Handles().H(4, T.Block);
    for (const auto& E : T.Entries) O.Handles().H(4, E.first);
    return O.Finish();
}

QByteArray DwgLayout(const TDwgLayout& L)
{
    TDwgObjectWriter O(DwgClassLayout, L.Handle);
    // The owner is also named as a reactor, so the reactor count is one more than the attached
    // ones.
    DwgNonEntityCommon(O, L.Owner, {L.Owner}, L.Attached);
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
    // The plot settings end above; from the name on come the layout's own fields.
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
    H.H(4, L.Viewport);
    H.H(5, 0);              // base and named UCS
    H.H(5, 0);
    return O.Finish();
}
