/*
 * Turns a parsed DXF document into the bytes of a DWG drawing. DwgWrite first refuses a document
 * with kinds it cannot write; a TDwgWriter then numbers the objects, encodes each into bytes filed
 * under its handle, and passes them in handle order to DwgAssemble. The order of the stages
 * matters. Tables come first, because entities find layers, styles and linetypes by name. All
 * blocks are planned, which gives out their handles, before one is encoded, because encoded
 * objects point at each other's handles. The header follows late, as it records the next free
 * handle.
 */
#include "cad/DwgWriter.h"

#include "cad/DwgDrawingData.h"
#include "cad/DwgEntities.h"
#include "cad/DwgFile.h"
#include "cad/DwgHeader.h"
#include "cad/DwgObject.h"
#include "cad/DwgTables.h"
#include "cad/DxfModel.h"

#include "platform/core/Codec.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

// DXF gives most angles in degrees and the DWG structures take radians: a rotation of 90 becomes
// about 1.5708.
constexpr double Degree = M_PI / 180.0;

// The handles every drawing of ours gives the objects a new drawing has (the numbering the samples use).
enum : uint64_t {
    hBlockControl = 1, hLayerControl = 2, hStyleControl = 3, hLtypeControl = 5, hViewControl = 6, hUcsControl = 7,
    hVportControl = 8, hAppidControl = 9, hDimstyleControl = 0xA, hVxControl = 0xB, hNamedObjects = 0xC,
    hGroups = 0xD, hPlotStyles = 0xE, hNormal = 0xF, hLayer0 = 0x10, hStandard = 0x11, hAcad = 0x12,
    // The three linetypes have to stay below hFirstFree with hContinuous the highest of them:
    // Tables tells them from the drawing's own linetypes by a handle not above hContinuous.
    hByBlock = 0x14, hByLayer = 0x15, hContinuous = 0x16, hMlineStyles = 0x17, hMlineStyle = 0x18,
    hPlotSettings = 0x19, hLayouts = 0x1A, hPaperSpace = 0x1B, hPaperBlock = 0x1C, hPaperEnd = 0x1D,
    hPaperLayout = 0x1E, hModelSpace = 0x1F, hModelBlock = 0x20, hModelEnd = 0x21, hModelLayout = 0x22,
    // New counts from hFirstFree, so it must stay above all the fixed handles; a fixed one added
    // at 0x25 without moving it would be given out a second time.
    hActiveViewport = 0x23, hDimStandard = 0x24, hFirstFree = 0x25,
};

// Lineweights in hundredths of a millimetre by their code; -1, -2, -3 are codes 29, 30, 31.
constexpr int Lineweights[] = {0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140,
                               158, 200, 211};

// Takes a DXF lineweight and gives the DWG code: negative values have codes of their own, the rest
// the place in the table. A negative number that is neither ByLayer nor ByBlock counts as the
// default, 31.
uint8_t LineweightCode(int Weight)
{
    if (Weight == lwByLayer) return 29;
    if (Weight == lwByBlock) return 30;
    if (Weight < 0) return 31;
    // A value between two of the table takes the lower one.
    uint8_t Code = 0;
    // The table ascends, so the last entry not above the weight wins: 27 stops at 25 and gives
    // code 7, and anything over 211 gives 23. This breaks if the table is put out of order.
    for (uint8_t I = 0; I < std::size(Lineweights); ++I)
        if (Lineweights[I] <= Weight) Code = I;
    return Code;
}

// The maps from layer, linetype, style and block names to handles are keyed by the upper-case
// name, because DXF names match in any case. A lookup that skips this misses names written in
// mixed case.
QString Upper(const QString& Name) { return Name.toUpper(); }

// The first tag of each group code the entities' fields are read from, found in one pass over the tags
// (an entity is asked for some twenty of them).
class TFields {
public:
    // FFirst keeps pointers to the tags reached through O, and callers pass temporary objects, so
    // O has to be a view on tags that outlive this one. Nothing is copied out of the drawing.
    explicit TFields(const TDxfObject& O) : FObject(O)
    {
        for (const TDxfTag& T : O.Tags()) {
            // Codes from 371 up have no place in the table and are dropped here; of them only
            // 1001, which starts extended data, is noted.
            if (T.Code < 0 || T.Code >= int(SlotOf.size())) {
                FAttached = FAttached || T.Code == 1001;
                continue;
            }
            // Group 102 opens the braces that hold an extension dictionary or reactors, so its
            // presence alone makes the search for them worthwhile.
            FAttached = FAttached || T.Code == 102;
            const int8_t Slot = SlotOf[size_t(T.Code)];
            // A later tag of the same code is ignored. Fields that repeat, such as the vertices of
            // a polyline, must therefore be read by walking Tags instead.
            if (Slot >= 0 && !FFirst[size_t(Slot)]) FFirst[size_t(Slot)] = &T;
        }
    }
    // Whether it has extended data, an extension dictionary or reactors to be looked for.
    bool HasAttached() const { return FAttached; }
    std::span<const TDxfTag> Tags() const { return FObject.Tags(); }
    std::string_view Type() const { return FObject.Type(); }
    // A code with a slot is answered at once, with null when the entity lacks it. Codes without
    // one, such as 340 or 281, go to the object's own search, so leaving a code out of the table
    // costs time but no data.
    const TDxfTag* Find(int Code) const
    {
        if (Code >= 0 && Code < int(SlotOf.size()) && SlotOf[size_t(Code)] >= 0) return FFirst[size_t(SlotOf[size_t(Code)])];
        return FObject.Find(Code);
    }
    double Double(int Code, double Default = 0.0) const
    {
        const TDxfTag* T = Find(Code);
        return T ? DxfToDouble(T->Value, Default) : Default;
    }
    int64_t Int(int Code, int64_t Default = 0) const
    {
        const TDxfTag* T = Find(Code);
        return T ? DxfToInt(T->Value, Default) : Default;
    }
    std::string_view String(int Code, std::string_view Default = {}) const
    {
        const TDxfTag* T = Find(Code);
        return T ? T->Value : Default;
    }
    std::string TextValue() const { return FObject.TextValue(); }
    std::string AttributePrompt() const { return FObject.AttributePrompt(); }

private:
    // The size has to equal the number of codes listed: a larger one would leave zeros at the end,
    // which would claim a slot for code 0. A code above 370 also needs a longer SlotOf.
    static constexpr std::array<int, 46> Codes = {1,  2,  3,  6,  7,  8,  10, 11, 12, 13, 14, 20, 21, 22, 23, 24,
                                                  30, 31, 32, 33, 34, 38, 39, 40, 41, 42, 43, 44, 48, 50, 51, 52,
                                                  53, 60, 62, 66, 70, 71, 72, 73, 74, 75, 210, 220, 230, 370};
    // The inverse of Codes, made at compile time: the code leads to its place in the list, or to
    // -1. Code 10 is the seventh entry, so SlotOf[10] is 6.
    static constexpr std::array<int8_t, 371> SlotOf = [] {
        std::array<int8_t, 371> R{};
        R.fill(-1);
        for (size_t I = 0; I < Codes.size(); ++I) R[size_t(Codes[I])] = int8_t(I);
        return R;
    }();
    TDxfObject FObject;
    std::array<const TDxfTag*, Codes.size()> FFirst{};
    bool FAttached = false;
};

// DXF spreads a point over three codes ten apart: code 11 reads X from 11, Y from 21 and Z from
// 31. Each missing coordinate takes its own default, so a flat point keeps the default Z.
TDwgPoint3 Point(const TFields& O, int Code, TDwgPoint3 Default = {})
{
    return {O.Double(Code, Default.X), O.Double(Code + 10, Default.Y), O.Double(Code + 20, Default.Z)};
}

// A count or number the file holds in a bit short; more is refused rather than cut.
template <typename T>
T Short(int64_t Value, const char* What)
{
    // The test is made on the 64-bit value before it is narrowed: 70000 as an unsigned short would
    // otherwise be written as 4464. The exception is a std::logic_error, which DwgWrite turns into
    // an EDxfError.
    if (Value < std::numeric_limits<T>::min() || Value > std::numeric_limits<T>::max())
        throw std::length_error(std::string("DWG ") + What + " past the range of a short");
    return T(Value);
}

// A DXF entity without an extrusion lies in the world's XY plane, hence the default along Z.
TDwgPoint3 Extrusion(const TFields& O) { return Point(O, 210, {0, 0, 1}); }

TDwgPlanar Planar(const TFields& O) { return {O.Double(39, 0), Extrusion(O)}; }

// A block the file keeps as an external reference or overlay, without entities of its own.
bool ReferenceBlock(const TDxfBlock& B) { return (B.Flags & (4 | 8)) != 0; }

// What an entity of a kind needs to be written, or its name among the kinds that are not.
QString UnwritableKind(const TDxfDocument& Doc, const TDxfEntity& E)
{
    // Types that EncodeEntity writes whatever their fields hold. A name added here needs a branch
    // there as well, otherwise the document passes this check and Encode throws on the entity.
    static const std::set<std::string_view> Plain = {"POINT",  "LINE",       "CIRCLE", "ARC",     "ELLIPSE",
                                                     "SOLID",  "TRACE",      "3DFACE", "TEXT",    "MTEXT",
                                                     "ATTDEF", "LWPOLYLINE", "SPLINE", "HATCH",   "RAY",
                                                     "XLINE",  "LEADER",     "TOLERANCE", "VIEWPORT",
                                                     "SHAPE",  "MLINE",      "IMAGE",  "WIPEOUT"};
    const std::string_view Type = E.Type;
    // Named, or the refusal would name nothing and the entity would pass as written.
    if (Type.empty()) return QStringLiteral("an entity without a type");
    // An empty answer means that the entity can be written.
    if (Plain.count(Type) || Type == "POLYLINE") return {};
    const TDxfObject O = E.Object(Doc);
    if (Type == "INSERT") {
        // Plan and EncodeEntity look the block up without testing the result, and an unknown name
        // would give them index 0, another block. The insert has to be refused here for them to
        // rely on it.
        const int Block = Doc.FindBlock(Doc.Decode(O.String(2)));
        if (Block < 0 || Doc.Blocks()[size_t(Block)].IsLayout()) return QStringLiteral("INSERT (without its block)");
        return {};
    }
    // Kind 7 is none of the seven.
    if (Type == "DIMENSION" && (O.Int(70, 0) & 7) != 7) return {};
    // Modeler data R2000 holds: the SAT text (version 1), not the binary form of later releases.
    if ((Type == "REGION" || Type == "3DSOLID" || Type == "BODY") && O.Int(70, 1) == 1) return {};
    // What is left is named by its type: types with no branch at all, dimensions of kind 7, and
    // modeler data whose group 70 is not 1.
    return QString::fromLatin1(Type.data(), qsizetype(Type.size()));
}

// Writes one document, once. Write moves the encoded objects out at the end, and the handle
// counter and the maps are not reset, so another document needs another writer.
class TDwgWriter {
public:
    explicit TDwgWriter(const TDxfDocument& Doc);
    QByteArray Write();

private:
    // An entity of a chain, its sub-entities (vertices or attributes) and their SEQEND.
    struct TPlanned {
        const TDxfEntity* Entity = nullptr;
        uint64_t Handle = 0;
        // Parallel to Subs: Subs[I] is the handle given to Children[I]. The source's own SEQEND is
        // not among them.
        std::vector<TDxfObject> Children;
        std::vector<uint64_t> Subs;
        // 0 when the entity needs no SEQEND.
        uint64_t SeqEnd = 0;
    };
    // What planning settles about a block and encoding then reads. Handles, the chain and the list
    // of inserts have to be complete before Encode sees it.
    struct TBlockPlan {
        const TDxfBlock* Block = nullptr;   // nullptr for a space the drawing lacks
        TDwgBlockHeaderEntry Header;
        // The layer of the BLOCK and ENDBLK entities; the two spaces leave it at layer 0.
        uint64_t BeginLayer = hLayer0;
        // Where the entities live: 0 in an ordinary block or under a parent entity, 1 in paper
        // space, 2 in model space.
        unsigned Mode = 0;
        std::vector<TPlanned> Chain;
    };

    // Handles go up by one with no gaps and are not taken back. Write depends on this to give a
    // block, its entities and its end one unbroken run.
    uint64_t New() { return FNext++; }
    // Objects by handle (handles are given out densely), laid out in their order at the end.
    void Add(uint64_t Handle, QByteArray Data)
    {
        // Doubling the size keeps repeated adds cheap as handles climb. A second Add under the
        // same handle replaces the first, which the default paper layout relies on.
        if (FObjects.size() <= Handle) FObjects.resize(std::max<size_t>(Handle + 1, FObjects.size() * 2));
        FObjects[Handle] = std::move(Data);
    }
    // The index is the handle, and an empty entry means that no object was written under it.
    std::vector<QByteArray> FObjects;
    QByteArray Text(std::string_view Bytes) const;
    QByteArray Text(const QString& Value) const;

    void Tables();
    void Plan(TBlockPlan& Plan, std::span<const TDxfEntity> Entities, bool PaperSpace);
    void Encode(const TBlockPlan& Plan);
    void EncodeEntity(const TBlockPlan& Plan, const TPlanned& P, uint64_t Previous, uint64_t Next);
    TDwgEntityCommon Common(const TFields& O, const TBlockPlan& Plan, uint64_t Previous, uint64_t Next) const;
    uint64_t LayerOf(const TFields& O) const;
    uint64_t StyleOf(const TFields& O) const;
    TDwgText TextPart(const TFields& O, bool Attribute) const;
    uint16_t ShapeNumber(const TFields& O) const;
    uint64_t ShapeStyle(const TFields& O) const;
    TDwgMline Mline(const TFields& O) const;
    TDwgImage Image(const TFields& O) const;
    // The highest class number an entity has used so far; images and wipeouts raise it while
    // blocks are encoded, and Write reads it for the class section afterwards.
    uint16_t FHighestClass = DwgClassLayout;
    void HeaderAndLayouts();

    const TDxfDocument& FDoc;
    uint32_t FPage = 1250;
    // True when the file keeps the drawing's own code page, so that text can be copied byte for
    // byte.
    bool FPassThrough = false;
    uint64_t FNext = hFirstFree;
    TDwgFileParts FParts;
    // Keyed by upper-case name. Tables fills them, and entities are matched against them
    // afterwards.
    QHash<QString, uint64_t> FLayers, FLinetypes, FStyles;
    // The handles in the order the control objects list them. ByBlock, ByLayer and Continuous are
    // not among the linetypes here, as Write adds them itself.
    std::vector<uint64_t> FLayerEntries, FLinetypeEntries, FStyleEntries;
    // Linetype elements name their style by its handle in the drawing, not by name, so styles can
    // be found this way too.
    QHash<uint64_t, uint64_t> FStyleByDxfHandle;
    // Mutable because LayerOf is const. It may be used only after Tables has entered all layers: a
    // name asked for too early would be remembered as layer 0.
    mutable std::unordered_map<std::string_view, uint64_t> FLayerCache;
    QHash<QString, size_t> FBlockIndex;     // upper-case name to FBlocks
    // Its order is fixed before planning starts and it does not grow after that, so indexes and
    // references into it stay valid.
    std::vector<TBlockPlan> FBlocks;        // ordinary blocks, then paper and model space
    std::vector<TDxfLayer> FExtraLayers;    // layers entities name without a table entry
    // The drawing's entity handles to ours (a leader's text), made when a leader first asks.
    uint64_t EntityHandle(uint64_t DxfHandle);
    // Empty until EntityHandle first runs, which has to be after the last Plan.
    QHash<uint64_t, uint64_t> FEntityHandles;
    bool FEntityHandlesMade = false;
    // Null until Write makes it; Tables and everything after it use it.
    std::unique_ptr<TDwgDrawingData> FData; // application ids, dimension styles, views, UCSs, objects
};

TDwgWriter::TDwgWriter(const TDxfDocument& Doc) : FDoc(Doc)
{
    const uint32_t Page = Doc.CodePage();
    // UTF-8 and pages without a DXF number cannot be named in the file, so 1250 stays in their
    // place and texts are converted to it.
    if (Page != CP_UTF8 && DxfCodePageNumber(Page) != 0) FPage = Page;
    FPassThrough = FPage == Page;
    FParts.CodePage = uint16_t(DxfCodePageNumber(FPage));
}

QByteArray TDwgWriter::Text(std::string_view Bytes) const
{
    // Same page on both sides: the bytes are copied with no decoding, which is quicker and cannot
    // change them.
    if (FPassThrough) return QByteArray(Bytes.data(), qsizetype(Bytes.size()));
    // Otherwise the bytes go through Unicode to the other overload, which writes them in the
    // file's code page.
    return Text(FDoc.Decode(Bytes));
}

// Characters the code page lacks become "\U+XXXX", which every release reads.
QByteArray TDwgWriter::Text(const QString& Value) const
{
    QByteArray R;
    R.reserve(Value.size());
    for (QChar C : Value) {
        const char16_t U = C.unicode();
        // ASCII is taken as it is, so the backslashes and braces of MTEXT formatting come through
        // unchanged.
        if (U < 0x80) {
            R += char(U);
            continue;
        }
        bool Used = false;
        const QByteArray One = CodePageEncode(FPage, QStringView(&C, 1), &Used);
        // Just characters that encode to a single byte are kept. Others are escaped: U+0416, if
        // the page lacks it, becomes \U+0416, its hex digits 416 filled up to four.
        if (!Used && One.size() == 1) R += One;
        else R += "\\U+" + QByteArray::number(U, 16).toUpper().rightJustified(4, '0');
    }
    return R;
}

// Gives handles to linetypes, text styles and layers and encodes them. Layers need the linetypes
// and the linetypes' shapes need the styles, so linetypes are numbered first, styles next, and the
// dashes are read in a second pass. The bytes are made at the end, when all entries are complete.
void TDwgWriter::Tables()
{
    // Linetypes: the three every drawing has keep their handles, the drawing's own follow.
    FLinetypes[QStringLiteral("BYBLOCK")] = hByBlock;
    FLinetypes[QStringLiteral("BYLAYER")] = hByLayer;
    FLinetypes[QStringLiteral("CONTINUOUS")] = hContinuous;
    // Used unless the drawing has a Continuous record of its own, whose description replaces it.
    QByteArray ContinuousDescription = "Solid line";
    std::vector<TDwgLinetypeEntry> Linetypes;
    // The drawing's own records of those three lend them their extension dictionaries and extended data.
    std::map<uint64_t, TDwgAttached> OwnStandard;
    for (const TDxfLinetype& L : FDoc.Linetypes()) {
        const QString Key = Upper(L.Name);
        if (Key == QLatin1String("CONTINUOUS")) ContinuousDescription = Text(L.Description);
        // The drawing's own linetypes have handles from hFirstFree up, so a handle not above
        // hContinuous marks one of the fixed three. Their records make no new entry; the first
        // valid one lends its attached data.
        if (const auto Fixed = FLinetypes.constFind(Key); Fixed != FLinetypes.constEnd() && Fixed.value() <= hContinuous) {
            if (!OwnStandard.count(Fixed.value()) && L.Range.Valid()) {
                // Pairs the handle the drawing uses with ours, so that pointers to this linetype
                // from other objects can be translated through Mapped.
                FData->Map(L.Handle, Fixed.value());
                OwnStandard[Fixed.value()] = FData->Attached(FDoc.Object(L.Range));
            }
            continue;
        }
        // Of two linetypes whose names differ only in case, the first is kept. The second pass
        // below counts on the same choice.
        if (FLinetypes.contains(Key)) continue;
        TDwgLinetypeEntry E;
        E.Handle = New();
        E.Owner = hLtypeControl;
        E.Name = Text(L.Name);
        E.Description = Text(L.Description);
        E.Attached = FData->Attached(FDoc.Object(L.Range));
        FData->Map(L.Handle, E.Handle);
        FLinetypes[Key] = E.Handle;
        FLinetypeEntries.push_back(E.Handle);
        Linetypes.push_back(std::move(E));
    }
    // Text styles: "Standard" keeps its handle.
    FStyles[QStringLiteral("STANDARD")] = hStandard;
    FStyleEntries.push_back(hStandard);
    // Written as it stands when the drawing has no Standard style; a record of that name replaces
    // it as a whole further down.
    TDwgStyleEntry Standard{.Handle = hStandard, .Owner = hStyleControl, .Name = "Standard", .Font = "txt", .BigFont = {}};
    std::vector<TDwgStyleEntry> Styles;
    for (const TDxfTextStyle& S : FDoc.TextStyles()) {
        const QString Key = Upper(S.Name);
        const bool IsStandard = Key == QLatin1String("STANDARD");
        // STANDARD is in the map from the start, so it has to be let past this test, or the
        // drawing's own record would be dropped as a duplicate. For other names the first record
        // wins.
        if (!IsStandard && FStyles.contains(Key)) continue;
        const TDxfObject O = FDoc.Object(S.Range);
        TDwgStyleEntry E;
        E.Handle = IsStandard ? hStandard : New();
        E.Owner = hStyleControl;
        E.Name = Text(S.Name);
        E.ShapeFile = (S.Flags & 1) != 0;
        E.Vertical = (S.Flags & 4) != 0;
        E.FixedHeight = S.Height;
        E.WidthFactor = S.WidthFactor;
        E.ObliqueAngle = S.Oblique * Degree;
        E.Generation = uint8_t(O.Int(71, 0));
        E.LastHeight = O.Double(42, 2.5);
        E.Font = Text(S.Font);
        E.BigFont = Text(S.BigFont);
        E.Attached = FData->Attached(O);
        FData->Map(S.Handle, E.Handle);
        // A style without a handle is left out, since nothing can point at it and all such styles
        // would share the key 0.
        if (S.Handle) FStyleByDxfHandle[S.Handle] = E.Handle;
        if (IsStandard) {
            Standard = E;
            continue;
        }
        FStyles[Key] = E.Handle;
        FStyleEntries.push_back(E.Handle);
        Styles.push_back(std::move(E));
    }
    // The linetypes' texts and shapes point at styles, so they are filled now.
    size_t Own = 0;
    for (const TDxfLinetype& L : FDoc.Linetypes()) {
        const QString Key = Upper(L.Name);
        // Linetypes holds the drawing's own entries in document order, so one index follows both
        // lists. Records of the fixed three and repeated names have another handle than the
        // awaited one and are passed over without moving the index.
        if (Own >= Linetypes.size() || FLinetypes.value(Key) != Linetypes[Own].Handle) continue;
        TDwgLinetypeEntry& E = Linetypes[Own++];
        // The elements in order: 49 the length, then 74 and what its flags bring.
        const TDxfObject O = FDoc.Object(L.Range);
        bool Complex = false;
        for (const TDxfTag& T : O.Tags()) {
            if (T.Code == 49) {
                E.Dashes.push_back(DxfToDouble(T.Value));
                // Each dash gets a shape, even an empty one, so that both lists keep the same
                // length and the codes that follow can fill the last.
                E.Shapes.emplace_back();
            } else if (E.Shapes.empty()) {
                // Codes before the first 49 belong to the record itself, not to a dash.
                continue;
            } else if (T.Code == 74) {
                E.Shapes.back().Flags = uint16_t(DxfToInt(T.Value));
                // One element with flags is enough to make the linetype complex; the shapes of all
                // its dashes are then kept.
                Complex = Complex || E.Shapes.back().Flags != 0;
            } else if (T.Code == 75) {
                E.Shapes.back().Number = uint16_t(DxfToInt(T.Value));
            } else if (T.Code == 340) {
                // A style handle that the drawing does not define falls back to Standard.
                E.Shapes.back().Style = FStyleByDxfHandle.value(DxfToHandle(T.Value), hStandard);
            } else if (T.Code == 46) {
                E.Shapes.back().Scale = DxfToDouble(T.Value, 1);
            } else if (T.Code == 50) {
                E.Shapes.back().Rotation = DxfToDouble(T.Value) * Degree;
            } else if (T.Code == 44) {
                E.Shapes.back().X = DxfToDouble(T.Value);
            } else if (T.Code == 45) {
                E.Shapes.back().Y = DxfToDouble(T.Value);
            } else if (T.Code == 9 && (E.Shapes.back().Flags & 2)) {
                // The text's offset takes the place of the shape number: after a first text of
                // three characters and its NUL, the second starts at 4. The flags come from the 74
                // before the text, so they are known by now.
                E.Shapes.back().Number = uint16_t(E.TextArea.size());
                E.TextArea += Text(T.Value) + '\0';
            }
        }
        // A simple linetype has to be passed with no shapes at all; the entry allows either none
        // or one for each dash.
        if (!Complex) E.Shapes.clear();
    }

    // Layers: "0" keeps its handle; names entities use without an entry get one.
    std::vector<TDwgLayerEntry> Layers;
    // Shared by the drawing's records and by the layers made up here. It enters the name in
    // FLayers at once, so a later call or Visit sees it.
    auto AddLayer = [&](const TDxfLayer& L) {
        const QString Key = Upper(L.Name);
        const bool Zero = Key == QLatin1String("0");
        // DWG finds a layer by its name in any case: of two named alike, the second would be lost, with
        // what its entities show.
        if (FLayers.contains(Key))
            throw std::logic_error("two layers named \"" + L.Name.toStdString() + "\" in some case");
        TDwgLayerEntry E;
        E.Handle = Zero ? hLayer0 : New();
        E.Owner = hLayerControl;
        E.Name = Text(L.Name);
        E.Frozen = L.Frozen;
        E.Off = !L.On;
        E.Locked = L.Locked;
        E.Plotted = L.Plot;
        E.Lineweight = LineweightCode(L.LineWeight);
        // A layer has no other colour to inherit, so 0 (ByBlock) becomes 1 and 256 (ByLayer)
        // becomes 255.
        E.Color = uint16_t(std::clamp(L.Color, 1, 255));
        E.PlotStyle = hNormal;
        // An unknown linetype name falls back to Continuous.
        E.Linetype = FLinetypes.value(Upper(L.Linetype), hContinuous);
        // ByLayer and ByBlock have no meaning on a layer itself, as they would point back at it;
        // such a layer is drawn continuous.
        if (E.Linetype == hByLayer || E.Linetype == hByBlock) E.Linetype = hContinuous;
        // Layers made up here have no record in the drawing and so nothing attached.
        if (L.Range.Valid()) E.Attached = FData->Attached(FDoc.Object(L.Range));
        FData->Map(L.Handle, E.Handle);
        if (!FLayers.contains(Key)) FLayerEntries.push_back(E.Handle);
        FLayers[Key] = E.Handle;
        Layers.push_back(std::move(E));
    };
    TDxfLayer Zero;
    Zero.Name = QStringLiteral("0");
    Zero.Linetype = QStringLiteral("Continuous");
    // Layer 0 has to exist, because LayerOf sends entities with no layer or an unknown one to its
    // handle. It is made only if the drawing lacks it; a second would throw above.
    if (FDoc.FindLayer(Zero.Name) < 0) AddLayer(Zero);
    for (const TDxfLayer& L : FDoc.Layers()) AddLayer(L);
    std::unordered_set<std::string_view> Seen;     // layer names as their bytes, each looked at once
    auto Visit = [&](const TDxfEntity& E) {
        const TDxfObject O = E.Object(FDoc);
        const TDxfTag* T = O.Find(8);
        // The raw bytes are the key, so a name is decoded once for each spelling. Spellings that
        // differ only in case meet again in FLayers.
        if (!T || !Seen.insert(T->Value).second) return;
        if (!FLayers.contains(Upper(FDoc.Decode(T->Value)))) {
            TDxfLayer L;
            L.Name = FDoc.Decode(T->Value);
            L.Linetype = QStringLiteral("Continuous");
            L.Plot = Upper(L.Name) != QLatin1String("DEFPOINTS");    // dimensions' points are never plotted
            AddLayer(L);
        }
    };
    for (const TDxfBlock& B : FDoc.Blocks())
        for (const TDxfEntity& E : B.Entities) Visit(E);
    for (const TDxfEntity& E : FDoc.Entities()) Visit(E);

    // Only now are all entries final: linetypes got their shapes in the second pass, and entities
    // may have added layers.
    for (const auto& E : Layers) Add(E.Handle, DwgLayer(E));
    Add(hStandard, DwgStyle(Standard));
    for (const auto& E : Styles) Add(E.Handle, DwgStyle(E));
    for (const auto& E : Linetypes) Add(E.Handle, DwgLinetype(E));
    // These two have no dashes or description; only what the drawing attached to its own records
    // is carried over.
    const std::pair<uint64_t, const char*> Fixed[] = {{hByBlock, "ByBlock"}, {hByLayer, "ByLayer"}};
    for (const auto& [Handle, Name] : Fixed)
        Add(Handle, DwgLinetype({.Handle = Handle, .Owner = hLtypeControl, .Name = Name, .Description = {}, .Dashes = {},
                                 .Shapes = {}, .TextArea = {}, .Attached = OwnStandard[Handle]}));
    Add(hContinuous, DwgLinetype({.Handle = hContinuous, .Owner = hLtypeControl, .Name = "Continuous",
                                  .Description = ContinuousDescription, .Dashes = {}, .Shapes = {}, .TextArea = {},
                                  .Attached = OwnStandard[hContinuous]}));
}

uint64_t TDwgWriter::LayerOf(const TFields& O) const
{
    const TDxfTag* T = O.Find(8);
    if (!T) return hLayer0;
    // Most entities name one of a few layers: their bytes, which live as long as the drawing, are the key.
    const auto Known = FLayerCache.find(T->Value);
    if (Known != FLayerCache.end()) return Known->second;
    // The answer is cached even when it is the fallback to layer 0, so a name is decoded a single
    // time.
    const uint64_t Handle = FLayers.value(Upper(FDoc.Decode(T->Value)), hLayer0);
    FLayerCache.emplace(T->Value, Handle);
    return Handle;
}

// Both a missing group 7 and a name without a table entry give Standard, so a text always has a
// style.
uint64_t TDwgWriter::StyleOf(const TFields& O) const
{
    const TDxfTag* T = O.Find(7);
    return T ? FStyles.value(Upper(FDoc.Decode(T->Value)), hStandard) : hStandard;
}

// Gives handles to those entities of a block that lie in one of the two spaces, and to their
// sub-entities, without encoding anything. It appends to the chain, so calling it once for each
// space takes in all entities, one space after the other.
void TDwgWriter::Plan(TBlockPlan& Plan, std::span<const TDxfEntity> Entities, bool PaperSpace)
{
    Plan.Chain.reserve(Plan.Chain.size() + Entities.size());
    for (const TDxfEntity& E : Entities) {
        if (E.PaperSpace != PaperSpace) continue;
        TPlanned P;
        P.Entity = &E;
        P.Handle = New();
        if (E.Children.Valid()) {
            // The source's SEQEND is dropped; one of our own is written from the parent entity's
            // fields.
            for (const TDxfObject& C : DwgSplitObjects(FDoc.Tags(E.Children)))
                if (C.Type() != "SEQEND") P.Children.push_back(C);
        }
        FData->Map(E.Handle, P.Handle);
        // One statement both numbers the sub-entity and notes its old handle, which keeps Subs in
        // step with Children.
        for (size_t I = 0; I < P.Children.size(); ++I) FData->Map(P.Children[I].Handle(5), P.Subs.emplace_back(New()));
        // A polyline gets a SEQEND even with no vertices, other entities only when they have
        // sub-entities. It is numbered after those, so the entity's handles run parent, children,
        // end.
        if (E.Type == "POLYLINE" || !P.Subs.empty()) P.SeqEnd = New();
        if (E.Type == "INSERT") {
            const TDxfObject O = E.Object(FDoc);
            // The inserted block's header lists its inserts. The insert may sit in a block planned
            // later than that one, which is why no header can be encoded before all planning is
            // done.
            FBlocks[FBlockIndex.value(Upper(FDoc.Decode(O.String(2))))].Header.Inserts.push_back(P.Handle);
        }
        Plan.Chain.push_back(std::move(P));
    }
}

uint64_t TDwgWriter::EntityHandle(uint64_t DxfHandle)
{
    // The exchange makes the map on the first call only. It must not happen before the last block
    // is planned, or entities numbered later would be missing for good.
    if (!std::exchange(FEntityHandlesMade, true))
        for (const TBlockPlan& B : FBlocks)
            for (const TPlanned& P : B.Chain)
                if (P.Entity->Handle) FEntityHandles[P.Entity->Handle] = P.Handle;
    // 0 tells the caller that no entity with that handle was written.
    return DxfHandle ? FEntityHandles.value(DxfHandle, 0) : 0;
}

// Reads the properties that entities share. From the plan it uses only the mode and the header's
// handle, so sub-entities can pass a small plan that names their parent as owner.
TDwgEntityCommon TDwgWriter::Common(const TFields& O, const TBlockPlan& Plan, uint64_t Previous, uint64_t Next) const
{
    TDwgEntityCommon C;
    C.Mode = Plan.Mode;
    C.Owner = Plan.Header.Handle;
    // Clamping comes first so that taking the absolute value cannot overflow; a colour of -3 is
    // then written as 3.
    const int64_t Color = std::clamp<int64_t>(O.Int(62, aciByLayer), -256, 256);
    C.Color = uint16_t(std::abs(Color));
    C.LinetypeScale = O.Double(48, 1.0);
    if (const TDxfTag* T = O.Find(6)) {
        const QString Key = Upper(FDoc.Decode(T->Value));
        // ByLayer, named or implied by a missing group 6, leaves the field at its default. A name
        // without an entry becomes Continuous.
        if (Key != QLatin1String("BYLAYER")) C.Linetype = FLinetypes.value(Key, hContinuous);
    }
    C.Invisible = O.Int(60, 0) != 0;
    // The clamp brings the 64-bit number into the table's range before it is narrowed to int, so a
    // huge value becomes 211 and does not wrap.
    C.Lineweight = LineweightCode(int(std::clamp<int64_t>(O.Int(370, lwByLayer), -3, 211)));
    C.Layer = LayerOf(O);
    C.Previous = Previous;
    C.Next = Next;
    return C;
}

// Shared by TEXT, ATTDEF and the attributes of an insert.
TDwgText TDwgWriter::TextPart(const TFields& O, bool Attribute) const
{
    TDwgText T;
    T.Elevation = O.Double(30, 0);
    T.X = O.Double(10);
    T.Y = O.Double(20);
    T.HorizontalAlignment = uint16_t(O.Int(72, 0));
    // Attributes keep the vertical alignment in 74, because their 73 is the field length; plain
    // text has it in 73.
    T.VerticalAlignment = uint16_t(O.Int(Attribute ? 74 : 73, 0));
    // The second point counts only when the text is aligned in some way and the point is there.
    // Otherwise the insertion point is repeated in its place.
    T.HasAlignmentPoint = (T.HorizontalAlignment != 0 || T.VerticalAlignment != 0) && O.Find(11);
    T.AlignX = O.Double(11, T.X);
    T.AlignY = O.Double(21, T.Y);
    T.Planar = Planar(O);
    T.Oblique = O.Double(51, 0) * Degree;
    T.Rotation = O.Double(50, 0) * Degree;
    T.Height = O.Double(40, 2.5);
    T.WidthFactor = O.Double(41, 1.0);
    T.Value = Text(O.TextValue());
    T.Generation = uint16_t(O.Int(71, 0));
    T.Style = StyleOf(O);
    return T;
}

// The DXF names the shape; the file keeps its number in the shape file, which the writer does not have:
// a name that is a number is taken as it, any other as 0 (the DWG readers give no name either).
uint16_t TDwgWriter::ShapeNumber(const TFields& O) const
{
    const int64_t N = DxfToInt(O.String(2), 0);
    // The number has to fit a short: "132" gives 132, while 70000 or a negative one gives 0 just
    // as a name does.
    return N > 0 && N <= 0xFFFF ? uint16_t(N) : 0;
}

// The shape file: the text style the entity names, else the first style that is a shape file.
uint64_t TDwgWriter::ShapeStyle(const TFields& O) const
{
    // No handle is 0, so a 0 from the lookup means that the name is unknown and the search goes
    // on.
    if (const uint64_t S = FStyles.value(Upper(FDoc.Decode(O.String(7))))) return S;
    for (const TDxfTextStyle& S : FDoc.TextStyles())
        if (S.Flags & 1)
            if (const uint64_t H = FStyles.value(Upper(S.Name))) return H;
    return 0;
}

TDwgMline TDwgWriter::Mline(const TFields& O) const
{
    TDwgMline M;
    M.Scale = O.Double(40, 1);
    M.Justification = uint8_t(O.Int(70, 0));
    M.Base = Point(O, 10);
    M.Extrusion = Extrusion(O);
    M.OpenClosed = uint16_t(O.Int(71, 1));
    // The field is a single byte, so the count is held to 255 at most.
    M.LinesInStyle = uint8_t(std::clamp<int64_t>(O.Int(73, 0), 0, 255));
    M.Style = FData->Mapped(DxfToHandle(O.String(340)));
    // A style that was not carried over is replaced by Standard, so the multiline always points at
    // one.
    if (!M.Style) M.Style = hMlineStyle;
    // Each vertex (11) with its directions (12, 13), then per line a 74 count of 41s and a 75 count of 42s.
    const auto Tags = O.Tags();
    for (size_t I = 0; I < Tags.size(); ++I) {
        const TDxfTag& T = Tags[I];
        auto Next = [&](int Code) {
            double P[3] = {0, 0, 0};
            for (int K = 0; K < 3 && I + 1 < Tags.size() && Tags[I + 1].Code == Code + 10 * K; ++K) P[K] = DxfToDouble(Tags[++I].Value);
            return TDwgPoint3{P[0], P[1], P[2]};
        };
        if (T.Code == 11) {
            --I;
            TDwgMline::TVertex V;
            V.At = Next(11);
            V.Direction = Next(12);
            V.Mitre = Next(13);
            M.Vertices.push_back(std::move(V));
        } else if (T.Code == 74 && !M.Vertices.empty()) {
            // The 74 opens the next line's entry; its count is not needed, as the 41s and 42s that
            // follow are simply added to the last line.
            M.Vertices.back().Lines.emplace_back();
        } else if (T.Code == 41 && !M.Vertices.empty() && !M.Vertices.back().Lines.empty()) {
            M.Vertices.back().Lines.back().Segment.push_back(DxfToDouble(T.Value));
        } else if (T.Code == 42 && !M.Vertices.empty() && !M.Vertices.back().Lines.empty()) {
            M.Vertices.back().Lines.back().AreaFill.push_back(DxfToDouble(T.Value));
        }
    }
    // A vertex given fewer lines than the style has gets empty ones (more are refused).
    for (auto& V : M.Vertices)
        if (V.Lines.size() < M.LinesInStyle) V.Lines.resize(M.LinesInStyle);
    return M;
}

TDwgImage TDwgWriter::Image(const TFields& O) const
{
    TDwgImage I;
    // The corner, then the vectors along the width and the height, which default to one unit along
    // X and Y.
    I.At = Point(O, 10);
    I.U = Point(O, 11, {1, 0, 0});
    I.V = Point(O, 12, {0, 1, 0});
    I.Width = O.Double(13, 0);
    I.Height = O.Double(23, 0);
    I.Display = uint16_t(O.Int(70, 7));
    I.Clipping = O.Int(280, 0) != 0;
    I.Brightness = uint8_t(std::clamp<int64_t>(O.Int(281, 50), 0, 100));
    I.Contrast = uint8_t(std::clamp<int64_t>(O.Int(282, 50), 0, 100));
    I.Fade = uint8_t(std::clamp<int64_t>(O.Int(283, 0), 0, 100));
    // Kind 1 is a rectangle given by two corners. Pixels are centred on whole numbers, so an
    // unclipped image of 640 by 480 runs from -0.5, -0.5 to 639.5, 479.5.
    I.ClipKind = uint16_t(O.Int(71, 1));
    const auto Tags = O.Tags();
    // Each 14 opens a corner and takes its Y from the 24 straight after it; without one Y is 0.
    for (size_t K = 0; K < Tags.size(); ++K)
        if (Tags[K].Code == 14)
            I.Clip.emplace_back(DxfToDouble(Tags[K].Value), K + 1 < Tags.size() && Tags[K + 1].Code == 24 ? DxfToDouble(Tags[K + 1].Value) : 0.0);
    // A rectangle without its corners is the whole image.
    if (I.ClipKind == 1 && I.Clip.size() != 2) I.Clip = {{-0.5, -0.5}, {I.Width - 0.5, I.Height - 0.5}};
    I.Definition = FData->Mapped(DxfToHandle(O.String(340)));
    // The reactor is the 360 of the entity's own part, not that of an extension dictionary before it.
    for (const TDxfTag& T : Tags) {
        // Extended data follows the entity's own groups, so nothing past its start can be the
        // reactor.
        if (T.Code == 1001) break;
        // The loop goes on after a hit: the entity's own 360 comes later than an extension
        // dictionary's and overwrites it.
        if (T.Code == 360) I.Reactor = FData->Mapped(DxfToHandle(T.Value));
    }
    return I;
}

// The modeler's lines (1, continued by 3), each ended by a new line, as the file keeps them.
QByteArray ModelerData(const TFields& O)
{
    QByteArray Data;
    bool Any = false;
    // The new line goes in front of each further 1, because only then is it known that no 3
    // continues the last: the tags 1 "ab", 3 "cd", 1 "ef" give "abcd", new line, "ef", new line. A
    // 3 before the first 1 is ignored, and no 1 at all gives empty data.
    for (const TDxfTag& T : O.Tags()) {
        if (T.Code == 1) {
            if (Any) Data.append('\n');
            Any = true;
        }
        if (T.Code == 1 || (T.Code == 3 && Any)) Data.append(T.Value.data(), qsizetype(T.Value.size()));
    }
    if (Any) Data.append('\n');
    return Data;
}

// Builds the structure for one planned entity and files its bytes, and those of its sub-entities,
// under the handles Plan gave. A type without a branch files nothing, which Encode detects
// afterwards.
void TDwgWriter::EncodeEntity(const TBlockPlan& Plan, const TPlanned& P, uint64_t Previous, uint64_t Next)
{
    const TFields O(P.Entity->Object(FDoc));
    const std::string_view Type = P.Entity->Type;
    TDwgEntityCommon C = Common(O, Plan, Previous, Next);
    // Most entities have nothing attached, so the flag found while reading the tags spares them
    // the search.
    if (O.HasAttached()) C.Attached = FData->Attached(TDxfObject(O.Tags()));
    const uint64_t H = P.Handle;
    // The sub-entities: owned by the entity, chained among themselves; the SEQEND unchained.
    auto Sub = [&](const TFields& S, size_t I) {
        // A plan made up only to make the parent entity the owner; sub-entities always have mode
        // 0, whichever space the parent is in.
        TBlockPlan Owner;
        Owner.Mode = 0;
        Owner.Header.Handle = H;
        // The ends of the chain have 0 for their missing neighbour.
        TDwgEntityCommon Sc = Common(S, Owner, I > 0 ? P.Subs[I - 1] : 0, I + 1 < P.Subs.size() ? P.Subs[I + 1] : 0);
        if (S.HasAttached()) Sc.Attached = FData->Attached(TDxfObject(S.Tags()));
        return Sc;
    };
    auto SeqEnd = [&] {
        if (!P.SeqEnd) return;
        TBlockPlan Owner;
        Owner.Mode = 0;
        Owner.Header.Handle = H;
        // The SEQEND takes layer, colour and the rest from its parent. The parent's attached data
        // is left out, so it is not written twice.
        TDwgEntityCommon S = Common(O, Owner, 0, 0);
        Add(P.SeqEnd, DwgSeqEnd(P.SeqEnd, S));
    };

    if (Type == "POINT") {
        Add(H, DwgPointEntity(H, C, Point(O, 10), Planar(O)));
    } else if (Type == "LINE") {
        Add(H, DwgLineEntity(H, C, Point(O, 10), Point(O, 11), Planar(O)));
    } else if (Type == "CIRCLE") {
        Add(H, DwgCircleEntity(H, C, Point(O, 10), O.Double(40), Planar(O)));
    } else if (Type == "ARC") {
        Add(H, DwgArcEntity(H, C, Point(O, 10), O.Double(40), O.Double(50) * Degree, O.Double(51) * Degree, Planar(O)));
    } else if (Type == "ELLIPSE") {
        // Groups 41 and 42 of an ellipse are in radians already, unlike an arc's angles, so they
        // are not multiplied by Degree. Without them the ellipse is full, from 0 to two pi.
        Add(H, DwgEllipseEntity(H, C, Point(O, 10), Point(O, 11), O.Double(40, 1), O.Double(41, 0),
                                O.Double(42, 2 * M_PI), Extrusion(O)));
    } else if (Type == "RAY" || Type == "XLINE") {
        const TDwgPoint3 At = Point(O, 10), Direction = Point(O, 11, {1, 0, 0});
        Add(H, Type == "RAY" ? DwgRayEntity(H, C, At, Direction) : DwgXlineEntity(H, C, At, Direction));
    } else if (Type == "SOLID" || Type == "TRACE" || Type == "3DFACE") {
        // A triangle's fourth corner is its third.
        const TDwgPoint3 Third = Point(O, 12);
        const TDwgPoint3 Corners[4] = {Point(O, 10), Point(O, 11), Third, Point(O, 13, Third)};
        if (Type == "3DFACE") Add(H, Dwg3dFaceEntity(H, C, Corners, uint16_t(O.Int(70, 0) & 15)));
        else Add(H, Type == "SOLID" ? DwgSolidEntity(H, C, Corners, Planar(O)) : DwgTraceEntity(H, C, Corners, Planar(O)));
    } else if (Type == "TEXT") {
        Add(H, DwgTextEntity(H, C, TextPart(O, false)));
    } else if (Type == "ATTDEF") {
        Add(H, DwgAttdefEntity(H, C, TextPart(O, true), Text(O.String(2)), uint8_t(O.Int(70, 0)), Text(O.AttributePrompt())));
    } else if (Type == "MTEXT") {
        TDwgMText M;
        M.At = Point(O, 10);
        M.Extrusion = Extrusion(O);
        const double Rotation = O.Double(50, 0) * Degree;
        // The direction vector has precedence over the rotation. With only a rotation, 90 degrees
        // gives an X axis of about (0, 1, 0).
        M.XAxis = O.Find(11) ? Point(O, 11) : TDwgPoint3{std::cos(Rotation), std::sin(Rotation), 0};
        M.RectangleWidth = O.Double(41, 0);
        M.Height = O.Double(40, 2.5);
        M.Attachment = uint16_t(O.Int(71, 1));
        M.Direction = uint16_t(O.Int(72, 1));
        M.ExtentsHeight = O.Double(43, 0);
        M.ExtentsWidth = O.Double(42, 0);
        QByteArray Value;   // the pieces of 3, then the last of 1
        for (const TDxfTag& T : O.Tags())
            if (T.Code == 3) Value += Text(T.Value);
        M.Value = Value + Text(O.String(1));
        M.LineSpacingStyle = uint16_t(O.Int(73, 1));
        M.LineSpacingFactor = O.Double(44, 1);
        M.Style = StyleOf(O);
        Add(H, DwgMTextEntity(H, C, M));
    } else if (Type == "LWPOLYLINE") {
        TDwgLwPolyline L;
        const int64_t Flags = O.Int(70, 0);
        L.Closed = (Flags & 1) != 0;
        L.LinetypeGeneration = (Flags & 128) != 0;
        // A width of 43 holds for the whole polyline; 40 and 41 in the loop below are widths of
        // single vertices.
        L.ConstantWidth = O.Double(43, 0);
        L.Elevation = O.Double(38, 0);
        L.Planar = Planar(O);
        for (const TDxfTag& T : O.Tags()) {
            // A 10 starts a vertex and the codes after it fill the last one, so whatever comes
            // before the first 10 is skipped.
            if (T.Code == 10) L.Vertices.push_back({.X = DxfToDouble(T.Value)});
            else if (L.Vertices.empty()) continue;
            else if (T.Code == 20) L.Vertices.back().Y = DxfToDouble(T.Value);
            else if (T.Code == 40) L.Vertices.back().StartWidth = DxfToDouble(T.Value);
            else if (T.Code == 41) L.Vertices.back().EndWidth = DxfToDouble(T.Value);
            else if (T.Code == 42) L.Vertices.back().Bulge = DxfToDouble(T.Value);
        }
        if (L.Vertices.empty()) L.Vertices.emplace_back();     // readers refuse a polyline without points
        Add(H, DwgLwPolylineEntity(H, C, L));
    } else if (Type == "POLYLINE") {
        // The flags in 70 choose between three layouts, tested in this order: 16 or 64 a mesh or
        // polyface, 8 a 3D polyline, anything else a 2D one. Each has its own kind of vertex
        // object.
        const int64_t Flags = O.Int(70, 0);
        // Vertices are linked by handle: the polyline names the first and last, and 0 stands for
        // none.
        const uint64_t First = P.Subs.empty() ? 0 : P.Subs.front(), Last = P.Subs.empty() ? 0 : P.Subs.back();
        if (Flags & (16 | 64)) {
            // A polyface's vertices carry flags 128 and 64, its faces 128 alone.
            const bool Polyface = (Flags & 64) != 0;
            // 192 is 128 and 64 together: a face with 128 passes the test, a vertex with 192 does
            // not.
            auto IsFace = [&](const TFields& V) { return Polyface && (V.Int(70, 0) & 192) == 128; };
            // A polyface counts what it holds; a mesh's counts say how its vertices make rows.
            int64_t Counts[2] = {O.Int(71, 0), O.Int(72, 0)};
            if (Polyface) {
                Counts[0] = Counts[1] = 0;
                // Counts[0] is the vertices and Counts[1] the faces, so a cube gives 8 and 6
                // whatever its 71 and 72 say.
                for (const TDxfObject& V : P.Children) ++Counts[IsFace(TFields(V)) ? 1 : 0];
            }
            const TDwgPolyMesh M{.Polyface = Polyface, .Flags = uint16_t(Flags),
                                 .SurfaceType = Short<uint16_t>(O.Int(75, 0), "mesh surface type"),
                                 .MCount = Short<uint16_t>(Counts[0], "mesh vertex count"),
                                 .NCount = Short<uint16_t>(Counts[1], "mesh vertex count"),
                                 .MDensity = Short<uint16_t>(O.Int(73, 0), "mesh density"),
                                 .NDensity = Short<uint16_t>(O.Int(74, 0), "mesh density"),
                                 .FirstVertex = First, .LastVertex = Last, .SeqEnd = P.SeqEnd};
            // The mesh refers to the vertex handles given in Plan, so it can be written before the
            // vertices themselves.
            Add(H, DwgPolyMeshEntity(H, C, M));
            for (size_t I = 0; I < P.Children.size(); ++I) {
                const TFields V(P.Children[I]);
                if (IsFace(V)) {
                    int16_t Corners[4];
                    // The numbers are signed, since a negative one marks an edge that is not
                    // shown, and a missing corner stays 0. Past 32767 the file is refused, as a
                    // wrapped number would name another vertex.
                    for (int K = 0; K < 4; ++K) Corners[K] = Short<int16_t>(V.Int(71 + K, 0), "polyface vertex number");
                    Add(P.Subs[I], DwgPolyfaceFaceEntity(P.Subs[I], Sub(V, I), Corners));
                } else {
                    // A vertex without flags of its own gets those its kind must have: 192 in a
                    // polyface, 64 in a mesh.
                    Add(P.Subs[I], DwgMeshVertexEntity(P.Subs[I], Sub(V, I), M.Polyface,
                                                       uint8_t(V.Int(70, M.Polyface ? 192 : 64)), Point(V, 10)));
                }
            }
        } else if (Flags & 8) {
            Add(H, DwgPolyline3dEntity(H, C, uint16_t(Flags), uint16_t(O.Int(75, 0)), First, Last, P.SeqEnd));
            for (size_t I = 0; I < P.Children.size(); ++I) {
                const TFields V(P.Children[I]);
                Add(P.Subs[I], DwgVertex3dEntity(P.Subs[I], Sub(V, I), uint8_t(V.Int(70, 32)), Point(V, 10)));
            }
        } else {
            TDwgPolyline2d L;
            L.Flags = uint16_t(Flags);
            L.CurveType = uint16_t(O.Int(75, 0));
            L.StartWidth = O.Double(40, 0);
            L.EndWidth = O.Double(41, 0);
            L.Elevation = O.Double(30, 0);
            L.Planar = Planar(O);
            L.FirstVertex = First;
            L.LastVertex = Last;
            L.SeqEnd = P.SeqEnd;
            Add(H, DwgPolyline2dEntity(H, C, L));
            for (size_t I = 0; I < P.Children.size(); ++I) {
                const TFields V(P.Children[I]);
                // A vertex that gives no widths takes the polyline's, so those have to be read
                // first.
                TDwgVertex2d X{.Flags = uint8_t(V.Int(70, 0)), .X = V.Double(10), .Y = V.Double(20),
                               .StartWidth = V.Double(40, L.StartWidth), .EndWidth = V.Double(41, L.EndWidth),
                               .Bulge = V.Double(42, 0), .TangentDirection = V.Double(50, 0) * Degree};
                Add(P.Subs[I], DwgVertex2dEntity(P.Subs[I], Sub(V, I), X));
            }
        }
        SeqEnd();
    } else if (Type == "SPLINE") {
        TDwgSpline S;
        // The bits of 70 are 1 closed, 2 periodic, 4 rational.
        const int64_t Flags = O.Int(70, 0);
        S.Degree = uint32_t(O.Int(71, 3));
        S.Closed = (Flags & 1) != 0;
        S.Periodic = (Flags & 2) != 0;
        S.Rational = (Flags & 4) != 0;
        S.KnotTolerance = O.Double(42, 1e-10);
        S.ControlTolerance = O.Double(43, 1e-10);
        S.FitTolerance = O.Double(44, 1e-10);
        S.StartTangent = Point(O, 12);
        S.EndTangent = Point(O, 13);
        for (const TDxfTag& T : O.Tags()) {
            // Knots, weights and the two kinds of points come as repeated codes, so they are
            // collected in file order. A 10 or 11 opens a point, and the Y and Z codes that follow
            // complete the last one.
            if (T.Code == 40) S.Knots.push_back(DxfToDouble(T.Value));
            else if (T.Code == 41) S.Weights.push_back(DxfToDouble(T.Value, 1));
            else if (T.Code == 10) S.ControlPoints.push_back({DxfToDouble(T.Value), 0, 0});
            else if (T.Code == 20 && !S.ControlPoints.empty()) S.ControlPoints.back().Y = DxfToDouble(T.Value);
            else if (T.Code == 30 && !S.ControlPoints.empty()) S.ControlPoints.back().Z = DxfToDouble(T.Value);
            else if (T.Code == 11) S.FitPoints.push_back({DxfToDouble(T.Value), 0, 0});
            else if (T.Code == 21 && !S.FitPoints.empty()) S.FitPoints.back().Y = DxfToDouble(T.Value);
            else if (T.Code == 31 && !S.FitPoints.empty()) S.FitPoints.back().Z = DxfToDouble(T.Value);
        }
        // Weights other than 1 make a spline rational whatever its flag says; missing ones are 1.
        if (!S.Weights.empty()) S.Rational = true;
        // This also cuts off weights past the last control point, so the two lists have one
        // length.
        if (S.Rational) S.Weights.resize(S.ControlPoints.size(), 1.0);
        Add(H, DwgSplineEntity(H, C, S));
    } else if (Type == "INSERT") {
        TDwgInsert I;
        I.At = Point(O, 10);
        I.Scale = {O.Double(41, 1), O.Double(42, 1), O.Double(43, 1)};
        I.Rotation = O.Double(50, 0) * Degree;
        I.Extrusion = Extrusion(O);
        I.BlockHeader = FBlocks[FBlockIndex.value(Upper(FDoc.Decode(O.String(2))))].Header.Handle;
        // 0 is one column or row, as in DXF.
        I.Columns = Short<uint16_t>(std::max<int64_t>(O.Int(70, 1), 1), "insert column count");
        I.Rows = Short<uint16_t>(std::max<int64_t>(O.Int(71, 1), 1), "insert row count");
        I.ColumnSpacing = O.Double(44, 0);
        I.RowSpacing = O.Double(45, 0);
        // Only an insert with attributes has a SEQEND, so these links are set together or not at
        // all.
        if (!P.Subs.empty()) {
            I.FirstAttrib = P.Subs.front();
            I.LastAttrib = P.Subs.back();
            I.SeqEnd = P.SeqEnd;
        }
        Add(H, DwgInsertEntity(H, C, I));
        for (size_t K = 0; K < P.Children.size(); ++K) {
            const TFields A(P.Children[K]);
            Add(P.Subs[K], DwgAttribEntity(P.Subs[K], Sub(A, K), TextPart(A, true), Text(A.String(2)),
                                           uint8_t(A.Int(70, 0))));
        }
        SeqEnd();
    } else if (Type == "DIMENSION") {
        TDwgDimension D;
        // The low three bits of 70 are the kind of dimension; the higher ones are flags of their
        // own.
        const int64_t Flags = O.Int(70, 0);
        D.Kind = uint8_t(Flags & 7);
        D.OrdinateX = (Flags & 64) != 0;
        D.Extrusion = Extrusion(O);
        D.TextX = O.Double(11);
        D.TextY = O.Double(21);
        D.Elevation = O.Double(31, 0);
        // Bit 1 is the opposite of 128 in group 70, bit 2 repeats 32, and 8 is always set: a 70 of
        // 32 gives 11, and 160 (128 and 32) gives 10.
        D.Flags = uint8_t(8 | ((Flags & 128) ? 0 : 1) | ((Flags & 32) ? 2 : 0));
        D.UserText = Text(O.String(1));
        D.TextRotation = O.Double(53, 0) * Degree;
        D.HorizontalDirection = O.Double(51, 0) * Degree;
        D.Attachment = uint16_t(O.Int(71, 5));
        D.Measurement = O.Double(42, 0);
        D.CloneX = O.Double(12, 0);
        D.CloneY = O.Double(22, 0);
        D.ExtensionLine1 = Point(O, 13);
        D.ExtensionLine2 = Point(O, 14);
        D.Definition = Point(O, 10);
        D.Point15 = Point(O, 15);
        D.ArcX = O.Double(16, 0);
        D.ArcY = O.Double(26, 0);
        D.LeaderLength = O.Double(40, 0);
        D.ObliqueAngle = O.Double(52, 0) * Degree;
        D.Rotation = O.Double(50, 0) * Degree;
        D.DimensionStyle = FData->DimensionStyle(FDoc.Decode(O.String(3)));
        // Unlike an insert, a dimension may lack its block, so the name is searched for and 0
        // written when it is not found.
        const auto Block = FBlockIndex.find(Upper(FDoc.Decode(O.String(2))));
        D.Block = Block != FBlockIndex.end() ? FBlocks[*Block].Header.Handle : 0;
        Add(H, DwgDimensionEntity(H, C, D));
    } else if (Type == "LEADER") {
        TDwgLeader L;
        L.AnnotationType = uint16_t(O.Int(73, 3));
        L.PathType = uint16_t(O.Int(72, 0));
        for (const TDxfTag& T : O.Tags()) {
            if (T.Code == 10) L.Vertices.push_back({DxfToDouble(T.Value), 0, 0});
            else if (T.Code == 20 && !L.Vertices.empty()) L.Vertices.back().Y = DxfToDouble(T.Value);
            else if (T.Code == 30 && !L.Vertices.empty()) L.Vertices.back().Z = DxfToDouble(T.Value);
        }
        if (L.Vertices.empty()) L.Vertices.emplace_back();    // readers refuse a leader without points
        L.Extrusion = Extrusion(O);
        L.XDirection = Point(O, 211, {1, 0, 0});
        L.BlockOffset = Point(O, 212);
        L.AnnotationOffset = Point(O, 213);
        L.TextHeight = O.Double(40, 0);
        L.TextWidth = O.Double(41, 0);
        L.Arrowhead = O.Int(71, 1) != 0;
        L.HooklineOnXDirection = O.Int(74, 0) != 0;
        L.Hookline = O.Int(75, 0) != 0;
        if (const TDxfTag* T = O.Find(340)) L.Annotation = EntityHandle(DxfToHandle(T->Value));
        // Type 3 means a leader without annotation. One whose annotation is missing is changed to
        // it, so that the type does not promise an object the handle does not give.
        if (!L.Annotation && L.AnnotationType != 3) L.AnnotationType = 3;
        L.DimensionStyle = hDimStandard;
        Add(H, DwgLeaderEntity(H, C, L));
    } else if (Type == "SHAPE") {
        Add(H, DwgShapeEntity(H, C, {.At = Point(O, 10), .Scale = O.Double(40, 1), .Rotation = O.Double(50, 0) * Degree,
                                     .WidthFactor = O.Double(41, 1), .Oblique = O.Double(51, 0) * Degree,
                                     .Thickness = O.Double(39, 0), .Number = ShapeNumber(O), .Extrusion = Extrusion(O),
                                     .Style = ShapeStyle(O)}));
    } else if (Type == "MLINE") {
        Add(H, DwgMlineEntity(H, C, Mline(O)));
    } else if (Type == "REGION" || Type == "3DSOLID" || Type == "BODY") {
        Add(H, DwgModelerEntity(Type == "REGION" ? dtRegion : Type == "BODY" ? dtBody : dt3dSolid, H, C, ModelerData(O)));
    } else if (Type == "IMAGE" || Type == "WIPEOUT") {
        const uint16_t Class = Type == "IMAGE" ? DwgClassImage : DwgClassWipeout;
        // The class section has to reach as far as the highest class in use, which is known only
        // after the entities are encoded.
        FHighestClass = std::max(FHighestClass, Class);
        Add(H, DwgImageEntity(Class, H, C, Image(O)));
    } else if (Type == "TOLERANCE") {
        Add(H, DwgToleranceEntity(H, C, {.At = Point(O, 10), .XDirection = Point(O, 11, {1, 0, 0}),
                                         .Extrusion = Extrusion(O), .Text = Text(O.String(1)),
                                         .DimensionStyle = hDimStandard}));
    } else if (Type == "VIEWPORT") {
        TDwgViewportEntity V;
        V.Centre = Point(O, 10);
        V.Width = O.Double(40, 0);
        V.Height = O.Double(41, 0);
        V.ViewCentreX = O.Double(12, 0);
        V.ViewCentreY = O.Double(22, 0);
        V.SnapBaseX = O.Double(13, 0);
        V.SnapBaseY = O.Double(23, 0);
        V.SnapSpacingX = O.Double(14, 10);
        V.SnapSpacingY = O.Double(24, 10);
        V.GridSpacingX = O.Double(15, 10);
        V.GridSpacingY = O.Double(25, 10);
        V.Direction = Point(O, 16, {0, 0, 1});
        V.Target = Point(O, 17);
        V.LensLength = O.Double(42, 50);
        V.FrontClip = O.Double(43, 0);
        V.BackClip = O.Double(44, 0);
        // Without a view height the viewport shows its own height, which is a scale of one to one.
        V.ViewHeight = O.Double(45, V.Height);
        V.SnapAngle = O.Double(50, 0) * Degree;
        V.Twist = O.Double(51, 0) * Degree;
        // Held between 1 and 20000; the clamp on the 64-bit value also makes the narrowing exact.
        V.CircleZoom = uint16_t(std::clamp<int64_t>(O.Int(72, 1000), 1, 20000));
        V.Status = uint32_t(O.Int(90, 32800));
        V.StyleSheet = Text(O.String(1));
        V.RenderMode = uint8_t(O.Int(281, 0));
        V.UcsPerViewport = O.Int(71, 1) != 0;
        V.UcsAtOrigin = O.Int(74, 0) != 0;
        V.UcsOrigin = Point(O, 110);
        V.UcsXAxis = Point(O, 111, {1, 0, 0});
        V.UcsYAxis = Point(O, 112, {0, 1, 0});
        V.UcsElevation = O.Double(146, 0);
        V.UcsOrthographic = uint16_t(O.Int(79, 0));
        // Layers frozen in it, named by their handles in the drawing.
        for (const TDxfTag& T : O.Tags())
            if (T.Code == 331)
                for (const TDxfLayer& L : FDoc.Layers())
                    if (L.Handle && L.Handle == DxfToHandle(T.Value))
                        if (const uint64_t Layer = FLayers.value(Upper(L.Name))) V.FrozenLayers.push_back(Layer);
        Add(H, DwgViewportEntity(H, C, V));
    } else if (Type == "HATCH") {
        TDwgHatch Hatch;
        Hatch.Elevation = O.Double(30, 0);
        Hatch.Extrusion = Extrusion(O);
        Hatch.Pattern = Text(O.String(2, "SOLID"));
        // A missing 70 counts as solid, matching the default pattern name SOLID.
        Hatch.Solid = O.Int(70, 1) != 0;
        // The groups in file order: paths with their edges or vertices, then style, pattern, seeds.
        enum { Head, Edges, Vertices, Spline, Tail, Lines } State = Head;
        // Points into the current path's edges. Adding an edge can move them all, so it is set
        // anew after each addition and cleared when a path begins.
        TDwgHatchEdge* Edge = nullptr;
        size_t SplineControl = 0, SplineWeight = 0;
        // The same code means different things in different places, so the state decides: a 10
        // belongs to the elevation in Head, is a vertex in Vertices, an edge's point in Edges, a
        // control point in Spline and a seed in Tail.
        for (const TDxfTag& T : O.Tags()) {
            const int K = T.Code;
            const double V = DxfToDouble(T.Value);
            // A 92 opens the next boundary path. Once the style has been read the paths are over
            // and the code no longer counts.
            if (K == 92 && State != Tail && State != Lines) {
                TDwgHatchPath Path;
                Path.Flags = uint32_t(DxfToInt(T.Value));
                Hatch.Paths.push_back(std::move(Path));
                // Bit 2 of the flags marks a polyline boundary, which lists vertices; other paths
                // list edges.
                State = (Hatch.Paths.back().Flags & 2) ? Vertices : Edges;
                Edge = nullptr;
                continue;
            }
            // The style comes after the last path and ends the reading of boundaries.
            if (K == 75 && State != Lines) {
                Hatch.Style = uint16_t(DxfToInt(T.Value));
                State = Tail;
                continue;
            }
            if (State == Head || State == Tail || State == Lines) {
                // Before the first path only fields already taken above go by.
                if (State == Head) continue;
                // The pattern: 78 leads to its lines, each 53 opens one, and 43 to 49 fill the
                // last. The seed count 98 leads back to Tail, so that 10 and 20 are read as seeds
                // again.
                if (K == 76) Hatch.PatternType = uint16_t(DxfToInt(T.Value));
                else if (K == 52 && State == Tail) Hatch.Angle = V * Degree;
                else if (K == 41 && State == Tail) Hatch.Scale = V;
                else if (K == 77) Hatch.Double = V != 0;
                else if (K == 78) State = Lines;
                else if (K == 53) Hatch.Lines.push_back({.Angle = V * Degree, .Dashes = {}});
                else if (Hatch.Lines.empty() || State != Lines) {
                    if (K == 10) Hatch.Seeds.push_back({V, 0});
                    else if (K == 20 && !Hatch.Seeds.empty()) Hatch.Seeds.back().second = V;
                } else if (K == 43) Hatch.Lines.back().BaseX = V;
                else if (K == 44) Hatch.Lines.back().BaseY = V;
                else if (K == 45) Hatch.Lines.back().OffsetX = V;
                else if (K == 46) Hatch.Lines.back().OffsetY = V;
                else if (K == 49) Hatch.Lines.back().Dashes.push_back(V);
                else if (K == 98) State = Tail;
                continue;
            }
            // The remaining states are entered through a 92 first, so there is at least one path
            // here.
            TDwgHatchPath& Path = Hatch.Paths.back();
            if (State == Vertices) {
                if (K == 73) Path.Closed = V != 0;
                else if (K == 10) Path.Vertices.push_back({V, 0, 0});
                else if (K == 20 && !Path.Vertices.empty()) Path.Vertices.back().Y = V;
                else if (K == 42 && !Path.Vertices.empty()) Path.Vertices.back().Bulge = V;
                continue;
            }
            // Edges: 72 starts each; a spline edge's groups run until the next edge or path end.
            if (K == 72) {
                Path.Edges.emplace_back();
                Edge = &Path.Edges.back();
                Edge->Type = uint8_t(DxfToInt(T.Value));
                SplineControl = SplineWeight = 0;
                // A spline edge, type 4, uses 40 and 73 for knots and the rational flag where
                // other edges have the radius and the direction, so it needs a state of its own.
                State = Edge->Type == 4 ? Spline : Edges;
                continue;
            }
            if (!Edge || K == 97) continue;    // the count of source objects closes a path
            if (K == 10) Edge->X1 = V;
            else if (K == 20) Edge->Y1 = V;
            else if (K == 11) Edge->X2 = V;
            else if (K == 21) Edge->Y2 = V;
            else if (K == 40 && State == Edges) Edge->Radius = V;
            else if (K == 50) Edge->Start = V * Degree;
            else if (K == 51) Edge->End = V * Degree;
            else if (K == 73 && State == Edges) Edge->CounterClockwise = V != 0;
            // What follows is for spline edges only. A 10 comes here as well as to X1 above, and
            // so becomes a control point.
            if (State != Spline) continue;
            if (K == 94) Edge->Degree = uint32_t(DxfToInt(T.Value));
            else if (K == 73) Edge->Rational = V != 0;
            else if (K == 74) Edge->Periodic = V != 0;
            else if (K == 40) Edge->Knots.push_back(V);
            else if (K == 10) Edge->ControlPoints.push_back({V, 0}), ++SplineControl;
            else if (K == 20 && SplineControl) Edge->ControlPoints.back().second = V;
            else if (K == 42) Edge->Weights.push_back(V), ++SplineWeight;
        }
        for (auto& Path : Hatch.Paths)
            for (auto& E : Path.Edges)
                if (E.Type == 4) {
                    // A spline edge's control points were read into X1/Y1 too; the weights make it rational.
                    if (!E.Weights.empty()) E.Rational = true;
                    if (E.Rational) E.Weights.resize(E.ControlPoints.size(), 1.0);
                }
        Add(H, DwgHatchEntity(H, C, Hatch));
    }
}

// Encodes a planned block: its entities as a chain, then BLOCK, ENDBLK and the header. All blocks
// have to be planned by then, since inserts, leaders and the header's list of inserts refer across
// blocks.
void TDwgWriter::Encode(const TBlockPlan& Plan)
{
    const auto& Chain = Plan.Chain;
    for (size_t I = 0; I < Chain.size(); ++I) {
        // Each entity is told its neighbours' handles, with 0 at both ends of the chain.
        EncodeEntity(Plan, Chain[I], I > 0 ? Chain[I - 1].Handle : 0, I + 1 < Chain.size() ? Chain[I + 1].Handle : 0);
        // A handle the chain and the block's header point to, with no object behind it, breaks the block
        // for every reader (libredwg-web's DXF left the block empty); refused rather than written so.
        const uint64_t H = Chain[I].Handle;
        if (H >= FObjects.size() || FObjects[H].isEmpty())
            throw std::logic_error("an entity of kind '" + std::string(Chain[I].Entity->Type) + "' was not written");
    }
    TDwgEntityCommon C;
    C.Mode = Plan.Mode;
    C.Owner = Plan.Header.Handle;
    C.Layer = Plan.BeginLayer;
    Add(Plan.Header.Block, DwgBlockEntity(Plan.Header.Block, C, Plan.Header.Name));
    Add(Plan.Header.EndBlock, DwgEndBlock(Plan.Header.EndBlock, C));
    // The plan is const, so the ends of the chain are filled into a copy. An empty block has 0 for
    // both.
    TDwgBlockHeaderEntry Header = Plan.Header;
    Header.FirstEntity = Chain.empty() ? 0 : Chain.front().Handle;
    Header.LastEntity = Chain.empty() ? 0 : Chain.back().Handle;
    Add(Header.Handle, DwgBlockHeader(Header));
}

// Julian day and milliseconds of a DXF date (days as a real number).
TDwgDate JulianDate(double Days)
{
    // Written as a negation so that NaN is caught too. A missing date comes in as 0 and gets the
    // present time, so such a drawing differs from one writing to the next.
    if (!(Days > 0) || Days > 1e7) {
        const QDateTime Now = QDateTime::currentDateTimeUtc();
        return {uint32_t(Now.date().toJulianDay()), uint32_t(Now.time().msecsSinceStartOfDay())};
    }
    const double Day = std::floor(Days);
    // The fraction is the part of the day: 2451545.25 gives day 2451545 and 21600000 ms, six
    // hours. The minimum keeps a fraction just below one within the same day.
    return {uint32_t(Day), uint32_t(std::min((Days - Day) * 86400000.0, 86399999.0))};
}

// Collects the header variables, then writes the layouts and the active viewport. It runs after
// the tables, blocks and other objects have their handles, because it records the next free one.
void TDwgWriter::HeaderAndLayouts()
{
    std::map<std::string, TDwgHeaderValue> Values;
    double MinX, MinY, MaxX, MaxY;
    // A minimum above the maximum stands for no extents; the view below is tested by that.
    double ExtMin[3] = {1e20, 1e20, 1e20}, ExtMax[3] = {-1e20, -1e20, -1e20};
    // Extents stored the wrong way round, as an empty drawing has them, are not taken over.
    if (FDoc.HeaderExtents(MinX, MinY, MaxX, MaxY) && MinX <= MaxX && MinY <= MaxY) {
        ExtMin[0] = MinX, ExtMin[1] = MinY, ExtMin[2] = FDoc.HeaderDouble("$EXTMIN", 30, 0);
        ExtMax[0] = MaxX, ExtMax[1] = MaxY, ExtMax[2] = FDoc.HeaderDouble("$EXTMAX", 30, 0);
        Values["EXTMIN"] = TDwgVector{ExtMin[0], ExtMin[1], ExtMin[2]};
        Values["EXTMAX"] = TDwgVector{ExtMax[0], ExtMax[1], ExtMax[2]};
    }
    const TDwgVector LimMin{FDoc.HeaderDouble("$LIMMIN", 10, 0), FDoc.HeaderDouble("$LIMMIN", 20, 0), 0};
    const TDwgVector LimMax{FDoc.HeaderDouble("$LIMMAX", 10, 420), FDoc.HeaderDouble("$LIMMAX", 20, 297), 0};
    Values["LIMMIN"] = LimMin;
    Values["LIMMAX"] = LimMax;
    Values["INSBASE"] = TDwgVector{FDoc.HeaderDouble("$INSBASE", 10, 0), FDoc.HeaderDouble("$INSBASE", 20, 0),
                                   FDoc.HeaderDouble("$INSBASE", 30, 0)};
    // Numbers the drawing has kept as they were, by name and group code.
    const std::pair<const char*, int> Numbers[] = {
        {"INSUNITS", 70}, {"LTSCALE", 40}, {"TEXTSIZE", 40}, {"PDMODE", 70}, {"PDSIZE", 40}, {"ATTMODE", 70},
        {"FILLMODE", 70}, {"MIRRTEXT", 70}, {"LUNITS", 70}, {"LUPREC", 70}, {"AUNITS", 70}, {"AUPREC", 70},
        {"ANGBASE", 50}, {"ANGDIR", 70}, {"PLINEWID", 40}, {"PSLTSCALE", 70}, {"CELTSCALE", 40}, {"DIMSCALE", 40},
        {"DIMASZ", 40}, {"DIMTXT", 40},
    };
    for (const auto& [Name, Code] : Numbers) {
        const std::string Key = std::string("$") + Name;
        // A variable that the drawing lacks is left out, not entered as 0.
        if (!FDoc.HeaderVariable(Key).Empty()) Values[Name] = FDoc.HeaderDouble(Key, Code, 0);
    }
    if (!FDoc.HeaderVariable("$CECOLOR").Empty())
        Values["CECOLOR"] = double(std::clamp(FDoc.HeaderInt("$CECOLOR", 62, 256), 0, 256));
    // Each date is converted once and used twice below. As the conversion may answer with the
    // present time, a second call could make the header and the file parts disagree.
    const TDwgDate Created = JulianDate(FDoc.HeaderDouble("$TDCREATE", 40, 0));
    const TDwgDate Updated = JulianDate(FDoc.HeaderDouble("$TDUPDATE", 40, 0));
    Values["TDCREATE"] = Created;
    Values["TDUPDATE"] = Updated;
    FParts.CreatedDay = Created.Day, FParts.CreatedMs = Created.Milliseconds;
    FParts.UpdatedDay = Updated.Day, FParts.UpdatedMs = Updated.Milliseconds;
    // Only an explicit 0 is kept as 0; a missing variable or another value counts as 1.
    FParts.Measurement = uint16_t(FDoc.HeaderInt("$MEASUREMENT", 70, 1) == 0 ? 0 : 1);

    // These stand when the drawing names no current layer or dimension style.
    uint64_t Layer = hLayer0, DimensionStyle = hDimStandard;
    if (const TDxfObject V = FDoc.HeaderVariable("$DIMSTYLE"); !V.Empty())
        DimensionStyle = FData->DimensionStyle(FDoc.Decode(V.String(2)));
    if (const TDxfObject V = FDoc.HeaderVariable("$CLAYER"); !V.Empty())
        Layer = FLayers.value(Upper(FDoc.Decode(V.String(8))), hLayer0);
    const std::map<std::string, uint64_t> Handles = {
        {"CLAYER", Layer}, {"TEXTSTYLE", hStandard}, {"DIMTXSTY", hStandard}, {"CELTYPE", hByLayer},
        {"BYLAYER_LTYPE", hByLayer}, {"BYBLOCK_LTYPE", hByBlock}, {"CONTINUOUS_LTYPE", hContinuous},
        {"DIMSTYLE", DimensionStyle}, {"CMLSTYLE", hMlineStyle}, {"PAPER_SPACE_BLOCK_RECORD", hPaperSpace},
        {"MODEL_SPACE_BLOCK_RECORD", hModelSpace}, {"ACAD_GROUP_DICTIONARY", hGroups},
        {"ACAD_MLINESTYLE_DICTIONARY", hMlineStyles}, {"NAMED_OBJECTS_DICTIONARY", hNamedObjects},
        {"LAYOUTS_DICTIONARY", hLayouts}, {"PLOTSETTINGS_DICTIONARY", hPlotSettings},
        {"PLOTSTYLES_DICTIONARY", hPlotStyles}, {"BLOCK_CONTROL_OBJECT", hBlockControl},
        {"LAYER_CONTROL_OBJECT", hLayerControl}, {"STYLE_CONTROL_OBJECT", hStyleControl},
        {"LINETYPE_CONTROL_OBJECT", hLtypeControl}, {"VIEW_CONTROL_OBJECT", hViewControl},
        {"UCS_CONTROL_OBJECT", hUcsControl}, {"VPORT_CONTROL_OBJECT", hVportControl},
        {"APPID_CONTROL_OBJECT", hAppidControl}, {"DIMSTYLE_CONTROL_OBJECT", hDimstyleControl},
        {"VIEWPORT_ENTITY_HEADER_CONTROL_OBJECT", hVxControl},
    };
    // The seed is the first handle not in use, for whoever adds objects to the file next. A handle
    // given out after this point would not be below it.
    FParts.HandleSeed = FNext;
    FParts.HeaderVariables = DwgHeaderVariables(Values, Handles, FNext);
    FParts.SecondHeaderHandles = {FNext, hBlockControl, hLayerControl, hStyleControl, hLtypeControl, hViewControl,
                                  hUcsControl, hVportControl, hAppidControl, hDimstyleControl, hVxControl,
                                  hNamedObjects, hMlineStyles, hGroups};

    // Model space has no limits of its own here and takes the header's limits and extents.
    TDwgLayout Model{.Handle = hModelLayout, .Owner = hLayouts, .Name = "Model", .BlockHeader = hModelSpace};
    Model.LimitsMinX = LimMin.X, Model.LimitsMinY = LimMin.Y, Model.LimitsMaxX = LimMax.X, Model.LimitsMaxY = LimMax.Y;
    std::copy(std::begin(ExtMin), std::end(ExtMin), Model.ExtMin);
    std::copy(std::begin(ExtMax), std::end(ExtMax), Model.ExtMax);
    Add(hModelLayout, DwgLayout(Model));
    // The paper layouts: the one of *Paper_Space ("Layout1" when the drawing has none), then those of the
    // further paper spaces, with their names, tab order, limits, extents and last viewport.
    Add(hPaperLayout, DwgLayout({.Handle = hPaperLayout, .Owner = hLayouts, .Name = "Layout1", .Paper = true,
                                 .TabOrder = 1, .BlockHeader = hPaperSpace}));
    // A layout of the drawing that holds hPaperLayout replaces the default Layout1 filed just
    // above, because Add overwrites.
    for (const TDwgDrawingData::TLayout& L : FData->Layouts) {
        // The Model layout is already written from the header's values.
        if (L.Handle == hModelLayout) continue;
        const TDxfObject& O = L.Part;
        TDwgLayout P{.Handle = L.Handle, .Owner = hLayouts, .Name = Text(O.String(1)), .Paper = true,
                     .TabOrder = uint16_t(std::clamp<int64_t>(O.Int(71, 1), 0, 0x7FFF)),
                     .BlockHeader = FBlocks[FBlockIndex.value(L.Block)].Header.Handle};
        P.LimitsMinX = O.Double(10, 0), P.LimitsMinY = O.Double(20, 0);
        P.LimitsMaxX = O.Double(11, 420), P.LimitsMaxY = O.Double(21, 297);
        // The corners are in 14, 24, 34 and 15, 25, 35; where they are missing the values stay
        // inverted, meaning no extents.
        for (int K = 0; K < 3; ++K) P.ExtMin[K] = O.Double(14 + 10 * K, 1e20), P.ExtMax[K] = O.Double(15 + 10 * K, -1e20);
        P.Viewport = FData->Mapped(O.Handle(331));
        P.Attached = FData->Attached(L.Object);
        P.Attached.Reactors.clear();    // the dictionary, written as such
        Add(L.Handle, DwgLayout(P));
    }
    // The view shows the extents, or the limits of an empty drawing.
    TDwgViewport View{.Handle = hActiveViewport, .Owner = hVportControl};
    // Only what is attached to the drawing's active viewport is carried over; its view is worked
    // out anew below.
    if (const TDxfObject Active = FData->ActiveViewport(); !Active.Empty()) View.Attached = FData->Attached(Active);
    if (ExtMin[0] <= ExtMax[0]) {
        View.CentreX = (ExtMin[0] + ExtMax[0]) / 2;
        View.CentreY = (ExtMin[1] + ExtMax[1]) / 2;
        // The window is taken as 1.5 times as wide as high. Extents 300 wide and 100 high need a
        // height of 200, which with 5 percent to spare is 210, and a width of 315. The 1e-6 keeps
        // the height above zero when the extents are a single point.
        View.ViewHeight = std::max({ExtMax[1] - ExtMin[1], (ExtMax[0] - ExtMin[0]) / 1.5, 1e-6}) * 1.05;
        View.ViewWidth = View.ViewHeight * 1.5;
    }
    Add(hActiveViewport, DwgActiveViewport(View));
}

// Runs all stages in the order they depend on each other: tables, planning of blocks, encoding,
// the other objects, control objects and dictionaries, header and layouts, and last the assembly.
QByteArray TDwgWriter::Write()
{
    const TDwgFixedHandles Fixed{
        .NamedObjects = hNamedObjects, .Groups = hGroups, .PlotStyles = hPlotStyles, .Normal = hNormal,
        .MlineStyles = hMlineStyles, .MlineStyle = hMlineStyle, .PlotSettings = hPlotSettings, .Layouts = hLayouts,
        .ModelLayout = hModelLayout, .PaperLayout = hPaperLayout, .ActiveViewport = hActiveViewport, .Acad = hAcad,
        .DimStandard = hDimStandard, .Standard = hStandard, .AppidControl = hAppidControl,
        .DimstyleControl = hDimstyleControl, .ViewControl = hViewControl, .UcsControl = hUcsControl};
    // It draws its handles from New and its texts from Text, so its objects share one numbering
    // and one code page with the rest.
    FData = std::make_unique<TDwgDrawingData>(FDoc, Fixed, FParts.CodePage, [this](std::string_view B) { return Text(B); },
                                              [this] { return New(); });
    // The names are looked up when asked for, so this can be set before Tables has filled the map.
    FData->SetLayers([this](const QString& Name) { return FLayers.value(Upper(Name), hLayer0); });
    Tables();

    // Blocks: headers first, so that inserts anywhere find theirs; the two spaces keep their handles.
    for (const TDxfBlock& B : FDoc.Blocks()) {
        const QString Key = Upper(B.Name);
        // Of blocks with the same name in any case, the first is written and found by inserts.
        if (FBlockIndex.contains(Key)) continue;
        TBlockPlan P;
        P.Block = &B;
        P.Header.Owner = hBlockControl;
        P.Header.Name = Text(B.Name);
        P.Header.BaseX = B.BaseX, P.Header.BaseY = B.BaseY, P.Header.BaseZ = B.BaseZ;
        // The two spaces are made in the loop below, where they get their fixed handles even if
        // the drawing has no such block.
        if (Key == QLatin1String("*MODEL_SPACE") || Key == QLatin1String("*PAPER_SPACE")) continue;
        P.Header.Xref = (B.Flags & 4) != 0;
        P.Header.Overlay = (B.Flags & 8) != 0;
        P.Header.XrefLoaded = (B.Flags & 32) != 0;
        P.Header.XrefPath = Text(B.XrefPath);
        if (Key.startsWith(QLatin1String("*PAPER_SPACE"))) P.Header.Layout = FData->LayoutOf(Key);
        P.BeginLayer = LayerOf(TFields(FDoc.Object(B.Begin)));
        // The index is stored before the push, when the size is the place the block will have. No
        // handles are given yet; only the names have to be known before planning.
        FBlockIndex[Key] = FBlocks.size();
        FBlocks.push_back(std::move(P));
    }
    // Ordinary blocks lie below this index, *Paper_Space at it and *Model_Space one above.
    const size_t Ordinary = FBlocks.size();
    for (auto [Name, Header, Block, End, Layout, Mode] :
         {std::tuple{"*Paper_Space", hPaperSpace, hPaperBlock, hPaperEnd, hPaperLayout, 1u},
          std::tuple{"*Model_Space", hModelSpace, hModelBlock, hModelEnd, hModelLayout, 2u}}) {
        TBlockPlan P;
        const int Index = FDoc.FindBlock(QLatin1String(Name));
        P.Block = Index >= 0 ? &FDoc.Blocks()[size_t(Index)] : nullptr;
        P.Header = {.Handle = Header, .Owner = hBlockControl, .Name = Name, .Block = Block, .EndBlock = End,
                    .Inserts = {}, .Layout = Layout, .XrefPath = {}};
        if (P.Block) P.Header.BaseX = P.Block->BaseX, P.Header.BaseY = P.Block->BaseY, P.Header.BaseZ = P.Block->BaseZ;
        P.Mode = Mode;
        FBlockIndex[Upper(QLatin1String(Name))] = FBlocks.size();
        FBlocks.push_back(std::move(P));
    }
    // Then each block's header, BLOCK, entities and ENDBLK, in one run of handles: LibreDWG's DXF writer
    // walks the block headers in handle order and goes on after the last sub-entity (a VERTEX, a SEQEND)
    // of a block's entity, so a header numbered before another block's entities was left out with all its
    // entities. Then paper space and model space.
    for (size_t I = 0; I < Ordinary; ++I) {
        // A reference is enough here, since FBlocks gets no more elements from now on, though Plan
        // writes into the headers of other blocks.
        TBlockPlan& P = FBlocks[I];
        P.Header.Handle = New();
        P.Header.Block = New();
        // An external reference's entities are the referenced file's: a reference block (or overlay) holds
        // none of its own in the file, its header lists none, and libredwg-web's DXF writer leaves them out.
        if (!ReferenceBlock(*P.Block)) {
            // An ordinary block takes its entities whichever space they are marked with, so both
            // calls are needed to lose none.
            Plan(P, P.Block->Entities, false);
            Plan(P, P.Block->Entities, true);
            for (const TDxfEntity& E : P.Block->Entities) P.Header.HasAttributeDefinitions |= E.Type == "ATTDEF";
        }
        // Numbered after the entities to close the block's run of handles.
        P.Header.EndBlock = New();
    }
    for (const TDxfBlockRecord& R : FDoc.BlockRecords()) {
        const auto Block = FBlockIndex.find(Upper(R.Name));
        if (Block == FBlockIndex.end()) continue;
        // Objects in the drawing point at a block by its record's handle, which here leads to our
        // block header.
        FData->Map(R.Handle, FBlocks[*Block].Header.Handle);
        FBlocks[*Block].Header.Attached = FData->Attached(FDoc.Object(R.Range));
    }
    TBlockPlan& Paper = FBlocks[Ordinary];
    TBlockPlan& Model = FBlocks[Ordinary + 1];
    // A space can have entities in its own block as well as in the entities section; those of the
    // block come first in the chain.
    if (Paper.Block) Plan(Paper, Paper.Block->Entities, true), Plan(Paper, Paper.Block->Entities, false);
    Plan(Paper, FDoc.Entities(), true);
    if (Model.Block) Plan(Model, Model.Block->Entities, false);
    Plan(Model, FDoc.Entities(), false);
    // Starts only when all blocks are planned, so each handle an entity refers to exists by now.
    for (const TBlockPlan& P : FBlocks) Encode(P);
    // Each table's head is its control object: what points at the head (the owner of its extension
    // dictionary) points at the control, which carries the head's dictionary and extended data.
    const std::pair<const char*, uint64_t> Controls[] = {
        {"BLOCK_RECORD", hBlockControl}, {"LAYER", hLayerControl}, {"STYLE", hStyleControl}, {"LTYPE", hLtypeControl},
        {"VIEW", hViewControl}, {"UCS", hUcsControl}, {"VPORT", hVportControl}, {"APPID", hAppidControl},
        {"DIMSTYLE", hDimstyleControl}};
    std::unordered_map<uint64_t, TDxfObject> Heads;
    for (const auto& [Name, Head] : FData->TableHeads)
        for (const auto& [Table, Control] : Controls)
            if (Name == Table && !Heads.count(Control)) {
                FData->Map(Head.Handle(5), Control);
                Heads.emplace(Control, Head);
            }
    auto HeadOf = [&](uint64_t Control) {
        // Called only after the loop above has mapped all heads, so that what is attached to one
        // table can refer to another.
        const auto It = Heads.find(Control);
        return It == Heads.end() ? TDwgAttached{} : FData->Attached(It->second);
    };
    FData->Write([this](uint64_t Handle, QByteArray Data) { Add(Handle, std::move(Data)); });

    // Controls, dictionaries and the objects every drawing has.
    std::vector<uint64_t> Blocks;
    // The two spaces are left out of the list, because the block control names them separately.
    for (size_t I = 0; I < Ordinary; ++I) Blocks.push_back(FBlocks[I].Header.Handle);
    // Continuous leads the list, while ByBlock and ByLayer are handed to the control apart from
    // it.
    std::vector<uint64_t> Linetypes = {hContinuous};
    Linetypes.insert(Linetypes.end(), FLinetypeEntries.begin(), FLinetypeEntries.end());
    Add(hBlockControl, DwgControlObject(dtBlockControl, hBlockControl, Blocks, hModelSpace, hPaperSpace, HeadOf(hBlockControl)));
    Add(hLayerControl, DwgControlObject(dtLayerControl, hLayerControl, FLayerEntries, 0, 0, HeadOf(hLayerControl)));
    Add(hStyleControl, DwgControlObject(dtStyleControl, hStyleControl, FStyleEntries, 0, 0, HeadOf(hStyleControl)));
    Add(hLtypeControl, DwgControlObject(dtLtypeControl, hLtypeControl, Linetypes, hByBlock, hByLayer, HeadOf(hLtypeControl)));
    Add(hViewControl, DwgControlObject(dtViewControl, hViewControl, FData->Views, 0, 0, HeadOf(hViewControl)));
    Add(hUcsControl, DwgControlObject(dtUcsControl, hUcsControl, FData->Ucss, 0, 0, HeadOf(hUcsControl)));
    Add(hVportControl, DwgControlObject(dtVportControl, hVportControl, {hActiveViewport}, 0, 0, HeadOf(hVportControl)));
    Add(hAppidControl, DwgControlObject(dtAppidControl, hAppidControl, FData->Appids, 0, 0, HeadOf(hAppidControl)));
    Add(hDimstyleControl, DwgControlObject(dtDimstyleControl, hDimstyleControl, FData->DimensionStyles, 0, 0, HeadOf(hDimstyleControl)));
    Add(hVxControl, DwgControlObject(dtVxControl, hVxControl, {}));
    const std::vector<uint64_t> Root = {hNamedObjects};
    // The standard dictionaries' items as the drawing has them, then those it lacks.
    auto With = [](const std::vector<std::pair<QByteArray, uint64_t>>& Standard, std::vector<std::pair<QByteArray, uint64_t>> Items) {
        for (const auto& S : Standard)
            if (std::none_of(Items.begin(), Items.end(), [&](const auto& I) { return I.first.toUpper() == S.first.toUpper(); }))
                Items.push_back(S);
        return Items;
    };
    Add(hNamedObjects, DwgDictionary({.Handle = hNamedObjects, .Owner = 0, .Reactors = {},
                                      .Items = With({{"ACAD_GROUP", hGroups}, {"ACAD_LAYOUT", hLayouts},
                                                     {"ACAD_MLINESTYLE", hMlineStyles}, {"ACAD_PLOTSETTINGS", hPlotSettings},
                                                     {"ACAD_PLOTSTYLENAME", hPlotStyles}}, FData->RootItems)}));
    Add(hGroups, DwgDictionary({.Handle = hGroups, .Owner = hNamedObjects, .Reactors = Root, .Items = FData->GroupItems}));
    Add(hPlotStyles, DwgDictionary({.Handle = hPlotStyles, .Owner = hNamedObjects, .Reactors = Root,
                                    .Items = With({{"Normal", hNormal}}, FData->PlotStyleItems), .Default = hNormal}));
    Add(hNormal, DwgPlaceholder(hNormal, hPlotStyles, {hPlotStyles}));
    Add(hMlineStyles, DwgDictionary({.Handle = hMlineStyles, .Owner = hNamedObjects, .Reactors = Root,
                                     .Items = With({{"Standard", hMlineStyle}}, FData->MlineStyleItems)}));
    Add(hPlotSettings, DwgDictionary({.Handle = hPlotSettings, .Owner = hNamedObjects, .Reactors = Root, .Items = {}}));
    HeaderAndLayouts();
    // The layouts in the drawing's order, the two every drawing has added where it lacks them.
    std::vector<std::pair<QByteArray, uint64_t>> Layouts = FData->LayoutItems;
    // Compared by handle, not by name: a first paper layout that the drawing calls something else
    // still has hPaperLayout, and must not be listed again as Layout1.
    for (const auto& Own : {std::pair<QByteArray, uint64_t>{"Layout1", hPaperLayout}, {"Model", hModelLayout}})
        if (std::none_of(Layouts.begin(), Layouts.end(), [&](const auto& I) { return I.second == Own.second; }))
            Layouts.push_back(Own);
    Add(hLayouts, DwgDictionary({.Handle = hLayouts, .Owner = hNamedObjects, .Reactors = Root, .Items = Layouts}));
    // Both the entities and the other objects may use classes, so the higher of the two numbers
    // decides.
    FParts.Classes = DwgClassesData(std::max(FData->HighestClass, FHighestClass));

    size_t Count = 0;
    for (const QByteArray& O : FObjects) Count += O.isEmpty() ? 0 : 1;
    FParts.Objects.reserve(Count);
    // Walking by index gives the objects in ascending handle order. Handles that were given out
    // but never filled are left out.
    for (size_t H = 0; H < FObjects.size(); ++H)
        if (!FObjects[H].isEmpty()) FParts.Objects.push_back({H, std::move(FObjects[H])});
    return DwgAssemble(FParts);
}

} // namespace

// Lists the names of what stands in the way of writing, sorted and without repeats because they
// pass through a set. An empty list means that DwgWrite will go ahead.
QStringList DwgUnwritableKinds(const TDxfDocument& Doc)
{
    std::set<QString> Kinds;
    auto Check = [&](const TDxfEntity& E) {
        if (QString K = UnwritableKind(Doc, E); !K.isEmpty()) Kinds.insert(std::move(K));
    };
    // Entities of external references are not written, so their kinds do not matter here.
    for (const TDxfBlock& B : Doc.Blocks())
        if (!ReferenceBlock(B))
            for (const TDxfEntity& E : B.Entities) Check(E);
    for (const TDxfEntity& E : Doc.Entities()) Check(E);
    for (QString& K : DwgUnwritableObjects(Doc)) Kinds.insert(std::move(K));
    return QStringList(Kinds.begin(), Kinds.end());
}

QByteArray DwgWrite(const TDxfDocument& Doc)
{
    // Has to come before the writer, which takes for granted that each insert has its block and
    // each entity a type it can encode.
    if (const QStringList Kinds = DwgUnwritableKinds(Doc); !Kinds.isEmpty())
        throw EDxfError(ceDwgNotWritten,
                        CadErrorText(ceDwgNotWritten) + QStringLiteral(" (") + Kinds.join(QStringLiteral(", ")) + ')');
    try {
        return TDwgWriter(Doc).Write();
    } catch (const std::logic_error& E) {    // also the lengths a field cannot hold
        // Catches what the writer itself throws, such as two layers of one name, a count past a
        // short or an entity left unwritten. Other exceptions, such as running out of memory, pass
        // through unchanged.
        throw EDxfError(ceBadArgument, CadErrorText(ceBadArgument) + QStringLiteral(" (") + QString::fromUtf8(E.what()) + ')');
    }
}
