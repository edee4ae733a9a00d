#pragma once
// Table entries and dictionaries of DWG R2000 that need nothing but their fields.
#include <QByteArray>

#include <cstdint>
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
};
QByteArray DwgStyle(const TDwgStyleEntry& Style);

QByteArray DwgAppid(uint64_t Handle, uint64_t Owner, const QByteArray& Name);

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
    QByteArray Description;
    std::vector<double> Dashes;
    std::vector<TDwgDashShape> Shapes;
    QByteArray TextArea;
};
QByteArray DwgLinetype(const TDwgLinetypeEntry& Linetype);

// A block header. Names starting with "*" other than the two spaces are anonymous blocks (dimensions,
// hatches). The entities are the block's chain, first and last (0 when empty).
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
};
QByteArray DwgActiveViewport(const TDwgViewport& Viewport);

// The "Standard" dimension style with the metric values of the header's dimension variables, its text
// style given.
QByteArray DwgStandardDimensionStyle(uint64_t Handle, uint64_t Owner, uint64_t TextStyle);

// A layout of the layouts dictionary: "Model" (tab 0, of *Model_Space) or a paper one ("Layout1", tab 1),
// A4 landscape on no device, the drawing's limits and extents.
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
};
QByteArray DwgLayout(const TDwgLayout& Layout);
