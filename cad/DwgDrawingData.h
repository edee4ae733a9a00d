#pragma once
// What a drawing holds beside its layers, linetypes, text styles, blocks and entities, for the DWG
// writer: application ids and the extended data naming them, dimension styles, views, UCSs, and the
// objects of the OBJECTS section (dictionaries, XRECORDs, groups, multiline styles, dictionary
// variables, plot style names). Read from the DXF model. The writer tells where the DXF handles of what
// it writes itself went (Map), so that references among them all follow.
#include "cad/DwgFile.h"
#include "cad/DwgObject.h"
#include "cad/DwgTables.h"
#include "cad/DxfDocument.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <unordered_map>

// The handles of the objects every drawing of the writer has.
struct TDwgFixedHandles {
    uint64_t NamedObjects = 0, Groups = 0, PlotStyles = 0, Normal = 0, MlineStyles = 0, MlineStyle = 0;
    uint64_t PlotSettings = 0, Layouts = 0, ModelLayout = 0, PaperLayout = 0, ActiveViewport = 0;
    uint64_t Acad = 0, DimStandard = 0, Standard = 0;
    uint64_t AppidControl = 0, DimstyleControl = 0, ViewControl = 0, UcsControl = 0;
};

class TDwgDrawingData {
public:
    using TText = std::function<QByteArray(std::string_view)>;
    // Gives handles (New) to everything it will write, so that any object may point at it.
    TDwgDrawingData(const TDxfDocument& Doc, const TDwgFixedHandles& Fixed, uint16_t CodePage, TText Text,
                    const std::function<uint64_t()>& New);

    void Map(uint64_t Dxf, uint64_t Dwg)
    {
        if (Dxf) FMap[Dxf] = Dwg;
    }
    uint64_t Mapped(uint64_t Dxf) const;
    // Layer handles by name, for extended data naming a layer.
    void SetLayers(std::function<uint64_t(const QString&)> Layer) { FLayer = std::move(Layer); }

    // An object's extended data, extension dictionary and reactors (those written).
    TDwgAttached Attached(const TDxfObject& Object) const;
    // A dimension style by name; "Standard" for a name the drawing lacks.
    uint64_t DimensionStyle(const QString& Name) const;
    // The VPORT entry the writer's active viewport stands for (its extended data), or an empty object.
    TDxfObject ActiveViewport() const { return FActiveViewport; }

    // Writes the tables' entries and the objects; call once every entity, entry and block is mapped.
    void Write(const std::function<void(uint64_t, QByteArray)>& Add);
    // What the writer's own objects list: the controls' entries and the standard dictionaries' items as
    // the drawing has them (in its order, the standard ones among them).
    std::vector<uint64_t> Appids, DimensionStyles, Views, Ucss;
    std::vector<std::pair<QByteArray, uint64_t>> RootItems, GroupItems, MlineStyleItems, PlotStyleItems, LayoutItems;
    // The TABLE heads by upper-case table name ("LAYER" ...): their handles, extension dictionaries and
    // extended data belong to the writer's control objects.
    std::vector<std::pair<QByteArray, TDxfObject>> TableHeads;
    // The highest class number the objects use (DwgFile.h).
    uint16_t HighestClass = DwgClassLayout;
    // The drawing's layouts the writer writes: "Model", the one of *Paper_Space and those of the further
    // paper spaces (*Paper_Space0, ...), each with its block's upper-case name and the part of its
    // LAYOUT object after "AcDbLayout" (name, tab order, limits, extents).
    struct TLayout {
        uint64_t Handle = 0;
        QString Block;
        TDxfObject Object, Part;
    };
    std::vector<TLayout> Layouts;
    uint64_t LayoutOf(const QString& Block) const;

private:
    struct TObject {
        TDxfObject Tags;
        uint64_t Dxf = 0, Dwg = 0;
        uint64_t Owner = 0;     // DXF
    };
    void Tables(const std::function<uint64_t()>& New);
    void Objects(const std::function<uint64_t()>& New);
    QByteArray XRecordItems(const TDxfObject& O, uint16_t& Cloning) const;
    std::vector<std::pair<QByteArray, uint64_t>> Items(const TDxfObject& O) const;
    TDwgSortEntitiesTable SortEntities(const TDxfObject& O, uint64_t Handle, uint64_t Owner, uint64_t DxfOwner,
                                              const TDwgAttached& Attached) const;

    const TDxfDocument& FDoc;
    TDwgFixedHandles FFixed;
    uint16_t FCodePage;
    TText FText;
    std::function<uint64_t(const QString&)> FLayer;
    std::unordered_map<uint64_t, uint64_t> FMap;
    QHash<QString, uint64_t> FAppids, FDimensionStyles;    // upper-case names
    QHash<QString, uint64_t> FLayoutOfBlock;               // upper-case block names
    std::vector<std::pair<QByteArray, TDxfObject>> FAppidEntries;  // name, record (empty: made for extended data)
    std::vector<TDxfObject> FDimstyleEntries;   // an empty one: "Standard" made
    std::vector<std::pair<uint64_t, TDxfObject>> FViewEntries, FUcsEntries;    // with their handles
    TDxfObject FActiveViewport;
    std::vector<TObject> FObjects;          // those written, in file order
};

// The objects (from each 0 tag to the next) of a run of tags.
std::vector<TDxfObject> DwgSplitObjects(std::span<const TDxfTag> Tags);

// A colour number 0-256 of a DXF colour group: its absolute value, or of the packed form some readers
// give for later releases (0xC0 by layer, 0xC1 by block, 0xC3 an index; a true colour becomes 7).
uint16_t DwgColourNumber(int64_t Value);

// Whether the writer leaves an OBJECTS kind out as a later release's object R2000 has no place for
// (VISUALSTYLE, MATERIAL, SCALE, ...).
bool DwgLaterReleaseKind(std::string_view Type);

// The OBJECTS section's kinds the writer neither writes nor leaves out as a later release's (named
// once each), and VPORT configurations other than the active one: a drawing holding any is refused.
QStringList DwgUnwritableObjects(const TDxfDocument& Doc);
