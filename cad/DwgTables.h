#pragma once
// Table entries and dictionaries of DWG R2000 that need nothing but their fields. Each may carry
// extended data, an extension dictionary and reactors (Attached, last of each structure).
#include "cad/DwgObject.h"

#include <QByteArray>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// Text in the drawing's code page. Every entry is marked referenced and not from an external reference.
struct TDwgLayerEntry {
    uint64_t Handle = 0;
    uint64_t Owner = 0;         // the layer control object
    QByteArray Name;
    bool Frozen = false, Off = false, FrozenInNewViewports = false, Locked = false, Plotted = true;
    uint8_t Lineweight = 31;    // code (DwgObject.h's entity lineweight table); 31 default
    uint16_t Color = 7;         // 1-255; an off layer's is written negative besides its flag
    uint64_t PlotStyle = 0;     // the "Normal" placeholder
    uint64_t Linetype = 0;
    TDwgAttached Attached{};
};
QByteArray DwgLayer(const TDwgLayerEntry& Layer);

struct TDwgStyleEntry {
    uint64_t Handle = 0;
    uint64_t Owner = 0;
    QByteArray Name;
    bool ShapeFile = false, Vertical = false;
    double FixedHeight = 0, WidthFactor = 1, ObliqueAngle = 0;  // radians
    uint8_t Generation = 0;     // 2 backwards, 4 upside down
    double LastHeight = 2.5;
    QByteArray Font, BigFont;
    TDwgAttached Attached{};
};
QByteArray DwgStyle(const TDwgStyleEntry& Style);

QByteArray DwgAppid(uint64_t Handle, uint64_t Owner, const QByteArray& Name, const TDwgAttached& Attached = {});

// A linetype: dashes (negative lengths are gaps) and, for complex ones, the text or shape each dash
// carries (Shapes empty, or one per dash). A text element's shape number is the offset of its text in the
// text area, where each text ends with a NUL (256 bytes at most, all the texts together).
struct TDwgDashShape {
    uint16_t Number = 0;        // shape number, or offset of the text
    double X = 0, Y = 0;
    double Scale = 1, Rotation = 0;     // radians
    uint16_t Flags = 0;         // 1 absolute rotation, 2 text, 4 shape
    uint64_t Style = 0;         // the text style (or shape file) of a text or shape
};
struct TDwgLinetypeEntry {
    uint64_t Handle = 0;
    uint64_t Owner = 0;         // the linetype control object
    QByteArray Name;
    QByteArray Description{};
    std::vector<double> Dashes;
    std::vector<TDwgDashShape> Shapes;
    QByteArray TextArea;
    TDwgAttached Attached{};
};
QByteArray DwgLinetype(const TDwgLinetypeEntry& Linetype);

// A block header. Names starting with "*" other than the spaces (*Model_Space, *Paper_Space and the
// further paper spaces *Paper_Space0, ...) are anonymous blocks (dimensions, hatches). The entities are
// the block's chain, first and last (0 when empty).
struct TDwgBlockHeaderEntry {
    uint64_t Handle = 0;
    uint64_t Owner = 0;         // the block control object
    QByteArray Name;
    bool HasAttributeDefinitions = false;
    double BaseX = 0, BaseY = 0, BaseZ = 0;
    uint64_t Block = 0, EndBlock = 0;           // its BLOCK and ENDBLK entities
    uint64_t FirstEntity = 0, LastEntity = 0;
    std::vector<uint64_t> Inserts;              // the INSERTs of this block
    uint64_t Layout = 0;                        // the spaces' layouts only
    bool Xref = false, Overlay = false, XrefLoaded = false;
    QByteArray XrefPath;                        // the referenced drawing of an external reference
    TDwgAttached Attached{};
};
QByteArray DwgBlockHeader(const TDwgBlockHeaderEntry& Block);

// A dictionary: its items by name, in the order given. With a default entry (plot style names: the
// "Normal" placeholder) it is of the class of dictionaries with a default.
struct TDwgDictionary {
    uint64_t Handle = 0;
    uint64_t Owner = 0;             // 0 for the named object dictionary
    std::vector<uint64_t> Reactors;
    std::vector<std::pair<QByteArray, uint64_t>> Items;
    uint64_t Default = 0;
    bool HardOwner = false;
    uint16_t Cloning = 1;           // keep existing
    TDwgAttached Attached{};
};
QByteArray DwgDictionary(const TDwgDictionary& Dictionary);
// The plot style placeholder: nothing but the common part.
QByteArray DwgPlaceholder(uint64_t Handle, uint64_t Owner, const std::vector<uint64_t>& Reactors);

// The "Standard" multiline style every drawing has (the header's CMLSTYLE): two ByLayer lines 0.5 either
// side of the middle.
QByteArray DwgStandardMultilineStyle(uint64_t Handle, uint64_t Owner, const std::vector<uint64_t>& Reactors);

// The "*Active" viewport: the view's height, centre and width (height times the window's aspect).
struct TDwgViewport {
    uint64_t Handle = 0;
    uint64_t Owner = 0;         // the viewport control object
    double ViewHeight = 297, ViewWidth = 445.5;
    double CentreX = 210, CentreY = 148.5;
    TDwgAttached Attached{};
};
QByteArray DwgActiveViewport(const TDwgViewport& Viewport);

// A dimension style: its variables by their DXF group codes (DIMPOST 3, DIMAPOST 4, DIMSCALE 40, ...
// DIMLWE 372); those not given take the metric values of the header's dimension variables. Colours are
// colour numbers, lineweights hundredths of a millimetre or the negative specials. Arrows are block
// headers (DIMLDRBLK, DIMBLK, DIMBLK1, DIMBLK2), 0 for the closed filled default.
struct TDwgDimensionStyleEntry {
    uint64_t Handle = 0;
    uint64_t Owner = 0;             // the dimension style control object
    QByteArray Name;
    std::map<int, double> Values{};
    QByteArray Post{}, AlternatePost{};
    uint64_t TextStyle = 0;
    uint64_t Arrows[4] = {0, 0, 0, 0};
    TDwgAttached Attached{};
};
QByteArray DwgDimensionStyle(const TDwgDimensionStyleEntry& Style);
// Whether the group code is one of a dimension style's numbers (DwgDimensionStyle takes it).
bool DwgDimensionStyleNumber(int Code);
// The "Standard" dimension style with those values, its text style given.
QByteArray DwgStandardDimensionStyle(uint64_t Handle, uint64_t Owner, uint64_t TextStyle);

// A coordinate system as views, UCSs, viewports and layouts hold it.
struct TDwgCoordinateSystem {
    double Origin[3] = {0, 0, 0};
    double XAxis[3] = {1, 0, 0};
    double YAxis[3] = {0, 1, 0};
    double Elevation = 0;
    uint16_t Orthographic = 0;      // 0 none, 1 top ... 6 right
};

// A named view; with a UCS of its own (HasUcs) its origin, axes and the named and base UCS entries.
struct TDwgViewEntry {
    uint64_t Handle = 0;
    uint64_t Owner = 0;             // the view control object
    QByteArray Name;
    double Height = 1, Width = 1;
    double CentreX = 0, CentreY = 0;
    double Target[3] = {0, 0, 0};
    double Direction[3] = {0, 0, 1};
    double Twist = 0, LensLength = 50, FrontClip = 0, BackClip = 0;
    uint8_t ViewMode = 0;           // 4 bits
    uint8_t RenderMode = 0;
    bool PaperSpace = false;
    bool HasUcs = false;
    TDwgCoordinateSystem Ucs{};
    uint64_t BaseUcs = 0, NamedUcs = 0;
    TDwgAttached Attached{};
};
QByteArray DwgView(const TDwgViewEntry& View);

// A named UCS and its orthographic origins (type 1-6 and origin).
struct TDwgUcsEntry {
    uint64_t Handle = 0;
    uint64_t Owner = 0;             // the UCS control object
    QByteArray Name;
    TDwgCoordinateSystem Ucs{};
    struct TOrigin {
        uint16_t Type = 0;
        double At[3] = {0, 0, 0};
    };
    std::vector<TOrigin> Origins{};
    uint64_t BaseUcs = 0, NamedUcs = 0;
    TDwgAttached Attached{};
};
QByteArray DwgUcs(const TDwgUcsEntry& Ucs);

// The objects below are owned by a dictionary, which is also one of their reactors (Attached.Reactors).
// A group of entities in the ACAD_GROUP dictionary.
struct TDwgGroup {
    uint64_t Handle = 0;
    uint64_t Owner = 0;
    QByteArray Description{};
    bool Unnamed = false, Selectable = true;
    std::vector<uint64_t> Entities;
    TDwgAttached Attached{};
};
QByteArray DwgGroup(const TDwgGroup& Group);

// An XRECORD: its items (TDwgItems, XRECORD form) and how it clones.
struct TDwgXRecord {
    uint64_t Handle = 0;
    uint64_t Owner = 0;
    QByteArray Items;
    uint16_t Cloning = 1;
    TDwgAttached Attached{};
};
QByteArray DwgXRecord(const TDwgXRecord& Record);

// A raster image's definition (class DwgClassImageDefinition): its file, size in pixels, whether it is
// loaded, resolution units (DXF 281) and the size of a pixel in them.
struct TDwgImageDefinition {
    uint64_t Handle = 0;
    uint64_t Owner = 0;
    QByteArray Path;
    double Width = 0, Height = 0;
    bool Loaded = true;
    uint8_t Units = 0;
    double PixelWidth = 1, PixelHeight = 1;
    TDwgAttached Attached{};
};
QByteArray DwgImageDefinition(const TDwgImageDefinition& Definition);

// The raster variables (class DwgClassRasterVariables): image frame shown, quality, units (DXF 70-72).
QByteArray DwgRasterVariables(uint64_t Handle, uint64_t Owner, uint16_t Frame, uint16_t Quality, uint16_t Units,
                              const TDwgAttached& Attached = {});

// A block's draw order (class DwgClassSortEntitiesTable): each entity with the handle it sorts by.
struct TDwgSortEntitiesTable {
    uint64_t Handle = 0;
    uint64_t Owner = 0;             // the block's ACAD_SORTENTS dictionary
    uint64_t Block = 0;
    std::vector<std::pair<uint64_t, uint64_t>> Entries;     // entity, sort handle
    TDwgAttached Attached{};
};
QByteArray DwgSortEntitiesTable(const TDwgSortEntitiesTable& Table);

// A variable of the variables dictionary (class DwgClassDictionaryVariable): schema and text value.
QByteArray DwgDictionaryVariable(uint64_t Handle, uint64_t Owner, uint8_t Schema, const QByteArray& Value,
                                 const TDwgAttached& Attached = {});

// A multiline style: its lines by offset, colour and linetype (the index of the linetype control's
// list; 32767 ByLayer, 32766 ByBlock).
struct TDwgMultilineStyle {
    uint64_t Handle = 0;
    uint64_t Owner = 0;             // the ACAD_MLINESTYLE dictionary (a reactor too: Attached)
    QByteArray Name = "Standard";
    QByteArray Description{};
    uint16_t Flags = 0;
    uint16_t FillColor = 256;
    double StartAngle = 1.5707963267948966, EndAngle = 1.5707963267948966;
    struct TLine {
        double Offset = 0;
        uint16_t Color = 256;
        uint16_t Linetype = 0x7FFF;
    };
    std::vector<TLine> Lines = {{0.5, 256, 0x7FFF}, {-0.5, 256, 0x7FFF}};
    TDwgAttached Attached{};
};
QByteArray DwgMultilineStyle(const TDwgMultilineStyle& Style);

// A layout of the layouts dictionary: "Model" (tab 0, of *Model_Space) or a paper one ("Layout1", tab 1,
// of *Paper_Space; further ones of *Paper_Space0, *Paper_Space1, ...), A4 landscape on no device, the
// drawing's limits and extents.
struct TDwgLayout {
    uint64_t Handle = 0;
    uint64_t Owner = 0;         // the layouts dictionary, also its reactor
    QByteArray Name;
    bool Paper = false;
    uint16_t TabOrder = 0;
    uint64_t BlockHeader = 0;
    double LimitsMinX = 0, LimitsMinY = 0, LimitsMaxX = 420, LimitsMaxY = 297;
    double ExtMin[3] = {1e20, 1e20, 1e20};
    double ExtMax[3] = {-1e20, -1e20, -1e20};
    uint64_t Viewport = 0;      // the viewport last active in it
    TDwgAttached Attached{};    // besides the dictionary as its reactor
};
QByteArray DwgLayout(const TDwgLayout& Layout);
