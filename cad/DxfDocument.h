#pragma once
// The DXF document model: an ASCII DXF file (R12 to R2018) read into tag lists that keep every byte, with
// indexes of the header variables, the tables (layers, linetypes, text styles, block records), the blocks,
// the entities and the handles; written back byte for byte where nothing changed. New drawings are made
// from a DXF R2000 skeleton in code page 1250 and filled through the creation operations below.
//
// Text in the model is bytes as in the file; names and texts come out decoded (the code page of
// $DWGCODEPAGE before R2007, UTF-8 from R2007, "\U+XXXX" everywhere) and go in encoded the same way.
#include "cad/DxfTags.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Types.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>

struct stat;
#include <vector>

// A file that is not a DXF drawing we can read, or a write that failed. Number is the library's error
// number (docs/cad.md), Message its text.
class EDxfError : public Exception {
public:
    EDxfError(int Number, const String& Message) : Exception(Message), FNumber(Number) {}
    const char* ClassName() const override { return "EDxfError"; }
    int Number() const { return FNumber; }

private:
    int FNumber;
};

// A reading stopped on request (TDxfProgress::Cancel): silent, as a cancelled dialog is.
DECLARE_EXCEPTION(EDxfCancelled, ECancelOperation)

// How far a long reading on some thread has come, and the request to stop it, shared with the thread
// that shows it. The reading takes it from TDxfProgressScope on its own thread.
struct TDxfProgress {
    std::atomic<int> Permille{0};     // 0..1000
    std::atomic<bool> Cancel{false};
    // The part a walk of the drawing's model space (extents, rendering) reports in.
    int WalkFrom = 0, WalkTo = 1000;
    // Raises EDxfCancelled when a stop was asked; else notes Done of Total (as From..To permille).
    void Step(uint64_t Done, uint64_t Total, int From = 0, int To = 1000);
};

// The progress the calling thread's readings report to, while the scope lasts (none: nothing reported).
class TDxfProgressScope {
public:
    explicit TDxfProgressScope(TDxfProgress* Progress);
    ~TDxfProgressScope();
    TDxfProgressScope(const TDxfProgressScope&) = delete;
    TDxfProgressScope& operator=(const TDxfProgressScope&) = delete;
    static TDxfProgress* Current();

private:
    TDxfProgress* FSaved;
};

// Error numbers (low byte of the library's error code) and their texts.
enum TCadError : int {
    ceNone = 0,
    ceOpenFile = 1,      // the file cannot be opened or read
    ceNotDxf = 2,        // the bytes are not an ASCII DXF drawing
    ceDamaged = 3,       // a tag cannot be read (line given)
    ceBinaryDxf = 4,     // a binary DXF
    ceWriteFile = 5,     // the file cannot be written
    ceBadArgument = 6,   // a creation call with a value the format cannot hold
    ceNoDrawing = 7,     // a call on a handle that is not open
    ceNotDrawing = 8,    // the bytes are neither a DWG nor a DXF drawing
    ceDwgNotWritten = 9, // a drawing with kinds the DWG writer does not cover saved to a DWG target
    ceFileChanged = 10,  // the file changed while it was read
};
// The numbers of DWG reading (20-22, cad/DwgHelper.h) give its texts.
String CadErrorText(int Number);

// A file's bytes, read only when it is a regular file (a device or a named pipe would never end or never
// answer) of at most Limit bytes, and only when it stayed the same while it was read (size, modification
// and change times before and after, the bytes read all it held). Raises EDxfError: ceOpenFile for a file
// that cannot be opened, is no regular file or is larger than Limit; ceFileChanged for one that changed.
QByteArray DxfReadFileBytes(const QString& Path, qint64 Limit, struct stat* Info = nullptr);

// Release codes of $ACADVER, and the library's version integers (7 is R2000, what new drawings are).
enum class TDxfRelease : int { R12 = 1009, R13 = 1012, R14 = 1014, R2000 = 1015, R2004 = 1018, R2007 = 1021,
                               R2010 = 1024, R2013 = 1027, R2018 = 1032 };
int DxfReleaseToVersion(TDxfRelease Release);   // 4 for R12 and older ... 7 R2000 ... 12 R2018
TDxfRelease DxfVersionToRelease(int Version);   // unknown versions give R2000

// Code pages: the DWG code page numbers of $DWGCODEPAGE's names (28 is ANSI_1250) and the Windows pages.
uint32_t DxfCodePageFromName(std::string_view Name);     // "ANSI_1250" -> 1250; 0 unknown
QByteArray DxfCodePageName(uint32_t WindowsCodePage);    // 1250 -> "ANSI_1250"
uint32_t DxfCodePageFromNumber(int DwgCodePage);         // 28 -> 1250; 0 unknown
int DxfCodePageNumber(uint32_t WindowsCodePage);         // 1250 -> 28

// Lineweights (group 370) in hundredths of a millimetre, and the special values.
enum : int { lwByLayer = -1, lwByBlock = -2, lwDefault = -3 };
// Colour numbers (group 62): 0 by block, 256 by layer.
enum : int { aciByBlock = 0, aciByLayer = 256 };

// A range of tags of one section: one object (from its 0 tag to the next) or a run of them.
struct TDxfRange {
    uint32_t Section = 0;
    uint32_t Begin = 0;
    uint32_t End = 0;
    bool Valid() const { return End > Begin; }
};

struct TDxfLayer {
    QString Name;
    int Color = 7;          // absolute colour number 1..255 (group 62 without its sign)
    bool On = true;         // group 62 not negative
    bool Frozen = false;    // group 70 bit 1
    bool Locked = false;    // group 70 bit 4
    bool Plot = true;       // group 290 (absent: plotted)
    int LineWeight = lwDefault;   // group 370 (absent: default)
    QString Linetype;       // group 6
    uint32_t TrueColor = 0; // group 420 (0x00RRGGBB), 0 when absent
    bool HasTrueColor = false;
    uint64_t Handle = 0;
    TDxfRange Range;
};

// What a layer edit may change: the colour, on/off, the plot flag and the lineweight.
struct TDxfLayerState {
    int Color = 7;
    bool On = true;
    bool Plot = true;
    int LineWeight = lwDefault;
};

struct TDxfLinetype {
    QString Name;
    QString Description;
    double PatternLength = 0;
    std::vector<double> Elements;   // dash > 0, gap < 0, dot 0
    uint64_t Handle = 0;
    TDxfRange Range;
};

struct TDxfTextStyle {
    QString Name;
    QString Font;        // group 3
    QString BigFont;     // group 4
    double Height = 0;
    double WidthFactor = 1;
    double Oblique = 0;  // degrees
    int Flags = 0;
    uint64_t Handle = 0;
    TDxfRange Range;
};

struct TDxfBlockRecord {
    QString Name;
    uint64_t Handle = 0;
    TDxfRange Range;
};

// An entity: its own tags (Range) and, for POLYLINE and INSERT with attributes, the following VERTEX or
// ATTRIB objects up to and including SEQEND (Children; empty when none).
struct TDxfEntity {
    std::string_view Type;   // "LINE", "LWPOLYLINE", ...
    TDxfRange Range;
    TDxfRange Children;
    uint64_t Handle = 0;
    bool PaperSpace = false; // group 67 = 1
    TDxfObject Object(const class TDxfDocument& Doc) const;
};

struct TDxfBlock {
    QString Name;
    int Flags = 0;           // group 70: 1 anonymous, 4 external reference, 8 overlay, 32 resolved xref
    QString XrefPath;        // group 1
    double BaseX = 0, BaseY = 0, BaseZ = 0;
    uint64_t Handle = 0;
    TDxfRange Begin;         // the BLOCK object
    TDxfRange EndBlk;        // the ENDBLK object
    std::vector<TDxfEntity> Entities;
    bool IsXref() const { return (Flags & 4) != 0; }
    bool IsLayout() const;   // *Model_Space, *Paper_Space*
};

// One section: its tags from "0 SECTION" to "0 ENDSEC" inclusive. The bytes before the first section and
// after the last ("0 EOF" and whatever follows) are kept apart (TDxfDocument::Prefix, Trailer).
struct TDxfSection {
    QByteArray Name;   // "HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS", "THUMBNAILIMAGE", ...
    std::vector<TDxfTag> Tags;
};

// A point of the creation operations (z is 0 in everything the export makes).
struct TDxfPoint {
    double X = 0, Y = 0, Z = 0;
};

// A polyline vertex with the bulge of the segment that starts at it.
struct TDxfVertex {
    double X = 0, Y = 0;
    double Bulge = 0;
};

// One element of a complex linetype: a dash or gap Length and, when Text is not empty, a text in the
// style StyleName shifted by (X, Y), rotated by Rotation (radians) and scaled by Scale.
struct TDxfLinetypeElement {
    double Length = 0;
    QString Text;
    QString StyleName;
    double X = 0, Y = 0;
    double Rotation = 0;
    double Scale = 1;
};

class TDxfDocument {
public:
    // Reads an ASCII DXF drawing; raises EDxfError (ceNotDxf, ceDamaged, ceBinaryDxf) for anything else.
    static std::unique_ptr<TDxfDocument> Read(const QByteArray& Bytes);
    static std::unique_ptr<TDxfDocument> ReadFile(const QString& FileName);
    // A new empty drawing: DXF R2000, code page 1250, layer "0", linetypes "BYBLOCK", "BYLAYER" and
    // "CONTINUOUS", text style "STANDARD", model and paper space.
    static std::unique_ptr<TDxfDocument> Create();

    TDxfDocument(const TDxfDocument&) = delete;
    TDxfDocument& operator=(const TDxfDocument&) = delete;
    ~TDxfDocument();

    // The drawing as DXF bytes: the bytes read, where nothing has changed.
    QByteArray Write() const;
    // The same without what refers to objects the drawing does not hold: objects whose owner is not in
    // the drawing (and what they own in turn), dictionary entries naming a missing object, and entities
    // with no groups at all. For the DXF a DWG converter made, whose writer leaves out kinds it cannot
    // write but not what refers to them.
    QByteArray WriteWithoutDangling() const;
    // Writes through a temporary file in the same folder; raises EDxfError (ceWriteFile).
    void WriteFile(const QString& FileName) const;
    // Whether anything has changed since reading.
    bool Modified() const { return FModified; }
    // Made by Create() (the creation calls apply).
    bool Created() const { return FCreated; }

    // ---- What was read ----
    TDxfRelease Release() const { return FRelease; }
    QByteArray ReleaseName() const;    // "AC1015"
    int Version() const { return DxfReleaseToVersion(FRelease); }
    // The Windows code page of the text (65001 for UTF-8 from R2007).
    uint32_t CodePage() const { return FCodePage; }
    QString Decode(std::string_view Bytes) const;
    QByteArray Encode(const QString& Text) const;

    const QByteArray& Prefix() const { return FPrefix; }
    const QByteArray& Trailer() const { return FTrailer; }
    const std::vector<TDxfSection>& Sections() const { return FSections; }
    const TDxfSection* FindSection(std::string_view Name) const;
    std::span<const TDxfTag> Tags(const TDxfRange& Range) const;
    TDxfObject Object(const TDxfRange& Range) const { return TDxfObject(Tags(Range)); }

    // Header variables: the tags after "9 $NAME" up to the next 9 (empty when absent).
    TDxfObject HeaderVariable(std::string_view Name) const;
    double HeaderDouble(std::string_view Name, int Code, double Default) const;
    int HeaderInt(std::string_view Name, int Code, int Default) const;
    // $INSUNITS (0 when absent); $EXTMIN/$EXTMAX as read (false when absent).
    int InsUnits() const { return HeaderInt("$INSUNITS", 70, 0); }
    bool HeaderExtents(double& MinX, double& MinY, double& MaxX, double& MaxY) const;

    // Tables, in file order. The records and ranges of these index calls stay valid until the next change
    // of the drawing (a layer edit or a creation call rebuilds them).
    const std::vector<TDxfLayer>& Layers() const;
    const std::vector<TDxfLinetype>& Linetypes() const;
    const std::vector<TDxfTextStyle>& TextStyles() const;
    const std::vector<TDxfBlockRecord>& BlockRecords() const;
    // Table look-ups by name, without regard to case as DXF names are; -1 when absent.
    int FindLayer(const QString& Name) const;
    int FindLinetype(const QString& Name) const;
    int FindTextStyle(const QString& Name) const;
    int FindBlock(const QString& Name) const;

    // Changes only the layer's groups 62, 290 and 370 (adding 290 or 370 from R2000 when the layer has
    // none and the value differs from the default); values that stay equal keep their bytes.
    void SetLayerState(int Index, const TDxfLayerState& State);

    // Blocks (BLOCKS section, in file order) and the entities of the ENTITIES section.
    const std::vector<TDxfBlock>& Blocks() const;
    const std::vector<TDxfEntity>& Entities() const;
    // The object of a handle (group 5, or 105 of DIMSTYLE); an invalid range when absent.
    TDxfRange FindHandle(uint64_t Handle) const;

    // ---- Creation (what the export writes) ----
    // These calls apply to drawings made by Create(); on a drawing read they raise EDxfError
    // (ceBadArgument), as its tables need not have the handles a new drawing's have.
    // Code page of new text: replaces $DWGCODEPAGE (a Windows code page, e.g. 1250).
    void SetCodePage(uint32_t WindowsCodePage);
    // $INSUNITS of the drawing (4 mm, 5 cm, 6 m, 1 inch, 2 foot).
    void SetInsUnits(int Units);
    // $EXTMIN/$EXTMAX (x and y; z stays 0): readers that size their view by them show nothing of a
    // drawing whose extents are 0,0.
    void SetHeaderExtents(double MinX, double MinY, double MaxX, double MaxY);
    // Layers: Color 1..255, Off, Linetype by name (must exist), LineWeight in 0.01 mm or lw*. Returns the
    // index in Layers(). An existing name returns its index unchanged.
    int AddLayer(const QString& Name, int Color, bool On, const QString& Linetype, int LineWeight, bool Plot = true);
    int AddSimpleLinetype(const QString& Name, const QString& Description, std::span<const double> Elements);
    int AddComplexLinetype(const QString& Name, const QString& Description,
                           std::span<const TDxfLinetypeElement> Elements);
    int AddTextStyle(const QString& Name, const QString& Font, double Height, double Oblique, double WidthFactor);

    // Current attributes of the entities that follow: layer, colour number (0..256), linetype name
    // ("BYLAYER", "BYBLOCK" or a linetype), lineweight, text style.
    void SetCurrentLayer(const QString& Name);
    void SetCurrentColor(int Color);
    void SetCurrentLinetype(const QString& Name);
    void SetCurrentLineWeight(int LineWeight);
    void SetCurrentTextStyle(const QString& Name);
    const QString& CurrentLayer() const { return FCurLayer; }

    // Entities go to model space, or into the block opened by BlockStart until BlockEnd.
    void SetModelSpace();
    void BlockStart(const QString& Name, const TDxfPoint& Base = {});
    void BlockEnd();
    // An external-reference block whose drawing is Path, inserted at Point with the scales.
    void AddXref(const QString& Name, const QString& Path, const TDxfPoint& Point, double ScaleX, double ScaleY,
                 double ScaleZ, double Rotation);

    // Angles are radians.
    void AddPoint(const TDxfPoint& P);
    void AddLine(const TDxfPoint& P1, const TDxfPoint& P2);
    void AddPolyline(std::span<const TDxfVertex> Vertices, bool Closed = false);
    // A chain of cubic Bezier pieces (4 + 3n points), as a SPLINE of degree 3.
    void AddBezier(std::span<const TDxfPoint> Points);
    // SOLID with its corners in the file's order (the third and fourth make the second edge).
    void AddSolid(const TDxfPoint& P1, const TDxfPoint& P2, const TDxfPoint& P3, const TDxfPoint& P4);
    void AddCircle(const TDxfPoint& Centre, double Radius);
    void AddArc(const TDxfPoint& Centre, double Radius, double StartAngle, double EndAngle);
    // MajorAxis is the end of the major axis relative to the centre; parameters in radians.
    void AddEllipse(const TDxfPoint& Centre, const TDxfPoint& MajorAxis, double Ratio, double StartParam,
                    double EndParam);
    // TEXT at Point, Height, Rotation and Oblique (radians), in the current text style.
    void AddText(const QString& Text, const TDxfPoint& Point, double Height, double Rotation, double Oblique);
    void AddInsert(const QString& BlockName, const TDxfPoint& Point, double ScaleX, double ScaleY, double ScaleZ,
                   double Rotation);

    // A solid hatch of boundary paths made of edges: HatchStart, then per path HatchAddPath and its edges
    // in order, then HatchEnd.
    void HatchStart();
    void HatchAddPath();
    void HatchAddLineEdge(const TDxfPoint& P1, const TDxfPoint& P2);
    // Angles in radians, written as DXF has them: counterclockwise from StartAngle to EndAngle, or (group
    // 73 = 0) clockwise from the point at -StartAngle to the point at -EndAngle (docs/cad.md).
    void HatchAddArcEdge(const TDxfPoint& Centre, double Radius, double StartAngle, double EndAngle,
                         bool CounterClockwise);
    void HatchAddEllipseEdge(const TDxfPoint& Centre, const TDxfPoint& MajorAxis, double Ratio, double StartParam,
                             double EndParam, bool CounterClockwise);
    // A cubic Bezier piece as a spline edge of degree 3.
    void HatchAddBezierEdge(const TDxfPoint& P0, const TDxfPoint& P1, const TDxfPoint& P2, const TDxfPoint& P3);
    void HatchEnd();

private:
    TDxfDocument();
    friend class TDxfReader;
    friend class TDxfBuilder;
    struct TIndex;
    struct THatch;

    void Index() const;
    TIndex& Tables() const;
    // Skip: per section, the tags left out (none: every tag).
    QByteArray WriteSkipping(const std::vector<std::vector<bool>>* Skip) const;
    // Creation: the next handle, a tag of bytes kept by the document, the common groups of an entity,
    // where new objects go.
    uint64_t NewHandle() { return FNextHandle++; }
    TDxfTag MakeTag(int Code, std::string_view Value);
    TDxfTag MakeTag(int Code, const QByteArray& Value) { return MakeTag(Code, std::string_view(Value.constData(), size_t(Value.size()))); }
    void InsertTableEntry(const QByteArray& Table, std::vector<TDxfTag>&& Tags);
    void AddEntityTags(std::vector<TDxfTag>&& Tags);
    uint64_t CurrentOwner() const;
    std::vector<TDxfTag> EntityStart(std::string_view Type);
    uint32_t SectionIndex(std::string_view Name) const;
    void IndexTables() const;
    void IndexBlocks() const;
    void IndexEntities() const;
    std::string_view Store(std::string_view Bytes);
    std::string_view Store(const QByteArray& Bytes) { return Store(std::string_view(Bytes.constData(), size_t(Bytes.size()))); }

    QByteArray FSource;                  // the bytes read; tags point into them
    std::vector<std::unique_ptr<char[]>> FArena;   // bytes of the tags made or changed since
    size_t FArenaUsed = 0;
    size_t FArenaSize = 0;
    QByteArray FPrefix, FTrailer;
    QByteArray FLineEnd = "\n";
    std::vector<TDxfSection> FSections;
    TDxfRelease FRelease = TDxfRelease::R2000;
    uint32_t FCodePage = 1252;
    bool FModified = false;
    bool FCreated = false;               // made by Create(): the creation calls apply
    mutable std::unique_ptr<TIndex> FIndex;

    // Creation state.
    QString FCurLayer = QStringLiteral("0");
    QString FCurLinetype = QStringLiteral("BYLAYER");
    QString FCurStyle = QStringLiteral("STANDARD");
    int FCurColor = aciByLayer;
    int FCurLineWeight = lwByLayer;
    bool FInBlock = false;               // between BlockStart and BlockEnd
    QString FOpenBlockName;
    uint64_t FOpenBlockRecord = 0;
    uint64_t FNextHandle = 0;
    std::unique_ptr<THatch> FHatch;
    std::vector<TDxfTag> FBlockTags;     // the open block: BLOCK and its entities so far
};
