/*
 * Carries the parts of a DXF drawing that stand beside its entities into DWG records: application
 * ids, dimension styles, views, UCSs and the OBJECTS section. The constructor decides what will be
 * written and gives each such item a DWG handle, either one of the writer's fixed ones or a new
 * one, recording the pairs in FMap. Write then builds the records and hands them to Add, turning
 * each DXF reference into a DWG handle through Mapped, where 0 means that the target is not
 * written. The item lists and handle lists are filled on the way, for the control objects and
 * standard dictionaries. Layouts are only collected in Layouts, as Write adds no record for them.
 */
#include "cad/DwgDrawingData.h"

#include "cad/DwgTables.h"

#include <cmath>
#include <set>
#include <stdexcept>

namespace {

constexpr double Degree = M_PI / 180.0;

// A multiline style's end cap angle in one turn (a direction is the same whatever turns are added; no
// engine need walk them), in radians; what is no number is the default's right angle.
double CapAngle(double Degrees)
{
    if (!std::isfinite(Degrees)) return 90 * Degree;
    // fmod keeps the sign of its first argument, so a negative rest needs one turn added: -450
    // leaves -90, which becomes 270 degrees, or 1.5 pi. The result lies from 0 up to one turn.
    const double Turn = std::fmod(Degrees, 360.0);
    return (Turn < 0 ? Turn + 360.0 : Turn) * Degree;
}

std::span<const TDxfTag> SectionTags(const TDxfDocument& Doc, std::string_view Name)
{
    const TDxfSection* S = Doc.FindSection(Name);
    return S ? std::span<const TDxfTag>(S->Tags) : std::span<const TDxfTag>();
}

// Table records by table name, the TABLE heads left out.
std::vector<std::pair<std::string_view, TDxfObject>> TableRecords(const TDxfDocument& Doc)
{
    // A TABLE head sets the name that the records after it are paired with, until the next head.
    // Records before the first head would get an empty name, which matches none of the tables
    // asked for here.
    std::vector<std::pair<std::string_view, TDxfObject>> R;
    std::string_view Table;
    for (const TDxfObject& O : DwgSplitObjects(SectionTags(Doc, "TABLES"))) {
        if (O.Type() == "TABLE") Table = DxfTrim(O.String(2));
        else if (O.Type() != "ENDTAB" && O.Type() != "SECTION") R.emplace_back(Table, O);
    }
    return R;
}

// How the writer deals with each kind of the OBJECTS section.
enum class TKind { Written, LaterRelease, Refused };
TKind KindOf(std::string_view Type)
{
    static const std::set<std::string_view> Written = {"DICTIONARY", "XRECORD", "GROUP", "MLINESTYLE", "DICTIONARYVAR",
                                                       "ACDBPLACEHOLDER", "ACDBDICTIONARYWDFLT", "LAYOUT", "IMAGEDEF",
                                                       "RASTERVARIABLES", "SORTENTSTABLE"};
    // Objects of releases after R2000 that R2000 has no place for: their programs make them anew.
    static const std::set<std::string_view> Later = {
        "VISUALSTYLE", "MATERIAL", "SCALE", "MLEADERSTYLE", "TABLESTYLE", "CELLSTYLEMAP", "ACDBSECTIONVIEWSTYLE",
        "ACDBDETAILVIEWSTYLE", "SUN", "DIMASSOC", "ACAD_EVALUATION_GRAPH", "ACDBPERSSUBENTMANAGER",
        "TABLEGEOMETRY", "TABLECONTENT", "WIPEOUTVARIABLES"};
    // The exact names are tried before the prefixes, and whatever matches neither is refused, so a
    // kind nobody has listed is reported by DwgUnwritableObjects instead of vanishing silently. A
    // kind added to Written also needs a branch in TDwgDrawingData::Write, or its objects get a
    // handle but no record.
    if (Written.count(Type)) return TKind::Written;
    if (Later.count(Type) || Type.starts_with("ACDBASSOC") || Type.starts_with("ACSH_")) return TKind::LaterRelease;
    return TKind::Refused;
}

// The tags of an object before its extended data (1001 on).
std::span<const TDxfTag> OwnTags(const TDxfObject& O)
{
    // The result is a view into the object's tags, not a copy. Cutting at the first 1001 keeps the
    // search loops below from taking an extended data value for one of the object's own groups.
    const auto Tags = O.Tags();
    for (size_t I = 0; I < Tags.size(); ++I)
        if (Tags[I].Code == 1001) return Tags.subspan(0, I);
    return Tags;
}

// The owner: the first 330 outside the 102 groups.
uint64_t OwnerOf(const TDxfObject& O)
{
    // A 102 starting with "{" opens a group and the next 102 closes it. Reactors are also 330
    // tags, so without the flag the first reactor in an {ACAD_REACTORS group would be taken for
    // the owner. An object without an owner gives 0, which later keeps it from being written
    // unless it has a fixed handle.
    bool InGroup = false;
    for (const TDxfTag& T : OwnTags(O)) {
        if (T.Code == 102) InGroup = !InGroup && T.Value.starts_with("{");
        else if (T.Code == 330 && !InGroup) return DxfToHandle(T.Value);
    }
    return 0;
}

// A point item: the x at I, the y and z that follow it (I moves past them).
void PointItem(TDwgItems& Items, std::span<const TDxfTag> Tags, size_t& I)
{
    const int Code = Tags[I].Code;
    double P[3] = {DxfToDouble(Tags[I].Value), 0, 0};
    for (int K = 1; K <= 2 && I + 1 < Tags.size() && Tags[I + 1].Code == Code + 10 * K; ++K) P[K] = DxfToDouble(Tags[++I].Value);
    Items.Point(Code, P[0], P[1], P[2]);
}

QByteArray FromHex(std::string_view V)
{
    return QByteArray::fromHex(QByteArray(V.data(), qsizetype(V.size())));
}

// A LAYOUT's own part, after its plot settings.
TDxfObject LayoutPart(const TDxfObject& O)
{
    // The plot settings before the AcDbLayout marker use some of the same group codes, so 330 and
    // 71 may only be looked up behind it. Without a marker the part is empty and its lookups fall
    // back to their defaults.
    const auto Tags = OwnTags(O);
    for (size_t I = 0; I < Tags.size(); ++I)
        if (Tags[I].Is(100, "AcDbLayout")) return TDxfObject(Tags.subspan(I + 1));
    return {};
}

} // namespace

// The keys are upper-case block names, such as "*PAPER_SPACE", so the caller must ask in upper
// case. A block without a layout gives 0.
uint64_t TDwgDrawingData::LayoutOf(const QString& Block) const { return FLayoutOfBlock.value(Block); }

TDwgDrawingData::TDwgDrawingData(const TDxfDocument& Doc, const TDwgFixedHandles& Fixed, uint16_t CodePage, TText Text,
                                 const std::function<uint64_t()>& New)
    : FDoc(Doc), FFixed(Fixed), FCodePage(CodePage), FText(std::move(Text))
{
    // New is called for the table entries first and for the objects after them, which fixes the
    // order of the new handles. References are not resolved yet: that waits for Write, when both
    // sets of pairs are in FMap.
    Tables(New);
    Objects(New);
}

uint64_t TDwgDrawingData::Mapped(uint64_t Dxf) const
{
    // An unknown handle gives 0 and not an error. The callers rely on this to drop list entries
    // whose target is not written, or to put a default in its place.
    const auto I = FMap.find(Dxf);
    return I == FMap.end() ? 0 : I->second;
}

void TDwgDrawingData::Tables(const std::function<uint64_t()>& New)
{
    // ACAD and the Standard dimension style are entered before the drawing is read, because the
    // writer has fixed handles for them whether the drawing defines them or not. The empty object
    // marks an entry without a record in the drawing.
    FAppids[QStringLiteral("ACAD")] = FFixed.Acad;
    FAppidEntries.emplace_back("ACAD", TDxfObject());
    FDimensionStyles[QStringLiteral("STANDARD")] = FFixed.DimStandard;
    bool HasStandard = false;
    for (const auto& [Table, O] : TableRecords(FDoc)) {
        const QString Name = FDoc.Decode(O.String(2));
        const QString Key = Name.toUpper();
        if (Table == "APPID") {
            if (Key == QLatin1String("ACAD")) {
                // ACAD's entry is replaced in place, so it stays first and keeps its fixed handle.
                // For other names a repeated record adds no second entry, but its DXF handle is
                // still mapped to the first one's, so references to either record resolve.
                FAppidEntries.front() = {FText(O.String(2)), O};
            } else if (!FAppids.contains(Key)) {
                FAppids[Key] = New();
                FAppidEntries.emplace_back(FText(O.String(2)), O);
            }
            Map(O.Handle(5), FAppids[Key]);
        } else if (Table == "DIMSTYLE") {
            // STANDARD is in FDimensionStyles from the start, so looking it up there cannot tell
            // whether the drawing defines the style; HasStandard does. A second Standard fails
            // both tests and only has its handle mapped.
            if (Key == QLatin1String("STANDARD") && !HasStandard) {
                HasStandard = true;
                FDimstyleEntries.push_back(O);
            } else if (!FDimensionStyles.contains(Key)) {
                FDimensionStyles[Key] = New();
                FDimstyleEntries.push_back(O);
            }
            // A dimension style's handle is read from group 105 first, and from group 5 only where
            // there is no 105.
            Map(O.Handle(105) ? O.Handle(105) : O.Handle(5), FDimensionStyles[Key]);
        } else if (Table == "VIEW" || Table == "UCS") {
            // Entries of R12 drawings have no handles: theirs are kept beside them.
            const uint64_t H = New();
            (Table == "VIEW" ? FViewEntries : FUcsEntries).push_back({H, O});
            Map(O.Handle(5), H);
        } else if (Table == "VPORT" && Key == QLatin1String("*ACTIVE") && FActiveViewport.Empty()) {
            // Only the first *ACTIVE record is kept, under the fixed handle. DwgUnwritableObjects
            // reports drawings that have more of them or that have named configurations.
            FActiveViewport = O;
            Map(O.Handle(5), FFixed.ActiveViewport);
        }
    }
    // The empty object stands for a Standard style the drawing lacks; Write recognises it by
    // Empty() and writes the entry with default values.
    if (!HasStandard) FDimstyleEntries.insert(FDimstyleEntries.begin(), TDxfObject());
    for (const TDxfObject& O : DwgSplitObjects(SectionTags(FDoc, "TABLES")))
        if (O.Type() == "TABLE") {
            const std::string_view Name = DxfTrim(O.String(2));
            TableHeads.emplace_back(QByteArray(Name.data(), qsizetype(Name.size())).toUpper(), O);
        }
    // Applications extended data names without a table entry get one.
    for (const TDxfSection& S : FDoc.Sections())
        for (const TDxfTag& T : S.Tags)
            if (T.Code == 1001) {
                // Attached looks each 1001 name up in FAppids and drops the data when it finds no
                // handle, so the names from all sections have to be registered here, before any
                // record is built. The key is upper case, so "Acad" and "ACAD" share one entry.
                const QString Key = FDoc.Decode(T.Value).toUpper();
                if (FAppids.contains(Key)) continue;
                FAppids[Key] = New();
                FAppidEntries.emplace_back(FText(T.Value), TDxfObject());
            }
}

void TDwgDrawingData::Objects(const std::function<uint64_t()>& New)
{
    std::vector<TObject> All;
    for (const TDxfObject& O : DwgSplitObjects(SectionTags(FDoc, "OBJECTS")))
        if (O.Type() != "SECTION" && O.Type() != "ENDSEC") All.push_back({O, O.Handle(5), 0, OwnerOf(O)});
    // The root dictionary is expected as the first object, since all standard dictionaries are
    // found through it. Without it nothing of the section is taken over, and Write still adds the
    // writer's own Standard multiline style.
    if (All.empty() || All.front().Tags.Type() != "DICTIONARY") return;
    std::unordered_map<uint64_t, size_t> Index;
    for (size_t I = 0; I < All.size(); ++I) Index[All[I].Dxf] = I;
    // The standard objects keep the writer's handles.
    auto Item = [&](const TDxfObject& Dictionary, std::string_view Name) -> uint64_t {
        for (const auto& [ItemName, Handle] : Items(Dictionary))
            if (ItemName.toUpper() == QByteArray(Name.data(), qsizetype(Name.size()))) return Handle;
        return 0;
    };
    std::unordered_map<uint64_t, uint64_t> Fixed;    // DXF handle to the writer's
    Fixed[All.front().Dxf] = FFixed.NamedObjects;
    const TDxfObject Root = All.front().Tags;
    const std::pair<const char*, uint64_t> Standard[] = {
        {"ACAD_GROUP", FFixed.Groups}, {"ACAD_LAYOUT", FFixed.Layouts}, {"ACAD_MLINESTYLE", FFixed.MlineStyles},
        {"ACAD_PLOTSETTINGS", FFixed.PlotSettings}, {"ACAD_PLOTSTYLENAME", FFixed.PlotStyles}};
    // Fixed collects the DXF handles that stand for objects with fixed handles. They never get a
    // handle from New, and they serve as the roots from which Written accepts owned objects.
    for (const auto& [Name, Handle] : Standard)
        if (const uint64_t H = Item(Root, Name)) Fixed[H] = Handle;
    auto Of = [&](uint64_t Handle) -> const TObject* {
        const auto I = Index.find(Handle);
        return I == Index.end() ? nullptr : &All[I->second];
    };
    if (const TObject* Styles = Of(Item(Root, "ACAD_MLINESTYLE")))
        if (const uint64_t H = Item(Styles->Tags, "STANDARD")) Fixed[H] = FFixed.MlineStyle;
    if (const TObject* Names = Of(Item(Root, "ACAD_PLOTSTYLENAME")))
        if (const uint64_t H = Item(Names->Tags, "NORMAL")) Fixed[H] = FFixed.Normal;
    // Layouts by their block: model space, paper space, the further paper spaces; by name and tab order
    // where the block is not named.
    // A layout's block: its block record by the layout's pointer, or the record pointing at the layout.
    std::unordered_map<uint64_t, QString> Records, RecordOfLayout;
    // The link between a layout and its block may be stored at either end, so both directions are
    // indexed under upper-case names. BlockOf tries the layout's own 330 first, then the block
    // record whose 340 names the layout, and gives an empty name when both fail.
    for (const TDxfBlockRecord& B : FDoc.BlockRecords()) {
        if (B.Handle) Records.try_emplace(B.Handle, B.Name.toUpper());
        if (const uint64_t L = FDoc.Object(B.Range).Handle(340)) RecordOfLayout.try_emplace(L, B.Name.toUpper());
    }
    auto BlockOf = [&](const TDxfObject& Part, uint64_t Handle) {
        if (const auto R = Records.find(Part.Handle(330)); R != Records.end()) return R->second;
        const auto R = RecordOfLayout.find(Handle);
        return R == RecordOfLayout.end() ? QString() : R->second;
    };
    if (const TObject* Dictionary = Of(Item(Root, "ACAD_LAYOUT")))
        for (const auto& [Name, Handle] : Items(Dictionary->Tags)) {
            const TObject* L = Of(Handle);
            if (!L || L->Tags.Type() != "LAYOUT") continue;
            const TDxfObject Part = LayoutPart(L->Tags);
            TLayout Layout{.Handle = 0, .Block = BlockOf(Part, Handle), .Object = L->Tags, .Part = Part};
            if (Layout.Block.isEmpty() && Name.toUpper() == "MODEL") Layout.Block = QStringLiteral("*MODEL_SPACE");
            else if (Layout.Block.isEmpty() && (Name.toUpper() == "LAYOUT1" || Layout.Part.Int(71, -1) == 1))
                Layout.Block = QStringLiteral("*PAPER_SPACE");
            const bool Space = Layout.Block == QLatin1String("*MODEL_SPACE") || Layout.Block == QLatin1String("*PAPER_SPACE");
            // Besides the two standard spaces, only a name that starts with *PAPER_SPACE and
            // belongs to an existing block is accepted: "*PAPER_SPACE3" passes when that block is
            // in the drawing. Layouts of other or unknown blocks are left out.
            if (!Space && !(Layout.Block.startsWith(QLatin1String("*PAPER_SPACE")) && FDoc.FindBlock(Layout.Block) >= 0))
                continue;
            // One block has one layout. The first in dictionary order wins, and a later one stays
            // out of Fixed, so references to it resolve to 0.
            if (FLayoutOfBlock.contains(Layout.Block)) continue;
            Layout.Handle = Layout.Block == QLatin1String("*MODEL_SPACE")   ? FFixed.ModelLayout
                            : Layout.Block == QLatin1String("*PAPER_SPACE") ? FFixed.PaperLayout
                                                                            : New();
            // Entering the layout in Fixed lets objects it owns pass Written, and keeps the last
            // loop from giving it a second handle.
            Fixed[Handle] = Layout.Handle;
            FLayoutOfBlock.insert(Layout.Block, Layout.Handle);
            Layouts.push_back(Layout);
        }
    // Written: what the writer writes of a kind it covers (a dictionary: empty, or holding such), whose
    // owner is written too. Dictionaries may share entries: each is judged once, or a lattice of them
    // (each listing the next twice) takes exponential time.
    std::unordered_map<uint64_t, bool> Covers;
    std::function<bool(uint64_t, int)> Covered = [&](uint64_t Handle, int Depth) -> bool {
        const TObject* O = Of(Handle);
        if (!O || Depth > 64) return false;
        const std::string_view Type = O->Tags.Type();
        // LAYOUT and ACDBDICTIONARYWDFLT are kinds the writer covers, yet they are turned down
        // here because they come in only through Fixed. This is why Write needs no branch for
        // them.
        if (KindOf(Type) != TKind::Written || Type == "LAYOUT" || Type == "ACDBDICTIONARYWDFLT") return false;
        if (Type != "DICTIONARY") return true;
        if (const auto Known = Covers.find(Handle); Known != Covers.end()) return Known->second;
        Covers[Handle] = false;     // a ring of dictionaries covers nothing by itself
        const auto List = Items(O->Tags);
        // One covered entry is enough, and an empty dictionary counts as covered. The entries that
        // are not covered do no harm, because Write leaves out each item whose handle maps to 0.
        bool Any = List.empty();
        for (const auto& I : List) Any = Any || Fixed.count(I.second) || Covered(I.second, Depth + 1);
        Covers[Handle] = Any;
        return Any;
    };
    std::unordered_map<uint64_t, bool> Writes;
    std::function<bool(uint64_t, int)> Written = [&](uint64_t Handle, int Depth) -> bool {
        if (Fixed.count(Handle)) return true;
        const TObject* O = Of(Handle);
        if (!O) {
            // Entries and entities: written when the drawing is (the writer refuses it otherwise).
            const TDxfRange R = FDoc.FindHandle(Handle);
            return R.Valid() && R.Section < FDoc.Sections().size() && FDoc.Sections()[R.Section].Name != "OBJECTS";
        }
        if (const auto Known = Writes.find(Handle); Known != Writes.end()) return Known->second;
        Writes[Handle] = false;     // a loop of owners writes nothing
        // The owner chain must end at a fixed object or at something outside OBJECTS. An XRECORD
        // in an entity's extension dictionary passes this way: the dictionary is covered since it
        // holds the record, and its owner, the entity, is found in another section. An object with
        // owner 0, or one more than 64 owners deep, is not written.
        const bool W = Depth < 64 && O->Owner && Covered(Handle, 0) && Written(O->Owner, Depth + 1);
        Writes[Handle] = W;
        return W;
    };
    for (const auto& [Dxf, Dwg] : Fixed) Map(Dxf, Dwg);
    for (TObject& O : All) {
        // The "Standard" multiline style is the drawing's own at the writer's handle.
        if (const auto F = Fixed.find(O.Dxf); F != Fixed.end() && F->second == FFixed.MlineStyle && O.Tags.Type() == "MLINESTYLE") {
            // This object keeps its place in FObjects although its handle is fixed, so that Write
            // writes the drawing's own definition and not the built-in one.
            O.Dwg = FFixed.MlineStyle;
            FObjects.push_back(O);
            continue;
        }
        // The other fixed objects are skipped because they get no record from FObjects; Write only
        // collects the items of the standard dictionaries among them. Mapping the rest here,
        // before any record is built, lets objects refer to others that come later in the section.
        if (Fixed.count(O.Dxf) || !Written(O.Dxf, 0)) continue;
        O.Dwg = New();
        Map(O.Dxf, O.Dwg);
        FObjects.push_back(O);
    }
}

std::vector<std::pair<QByteArray, uint64_t>> TDwgDrawingData::Items(const TDxfObject& O) const
{
    std::vector<std::pair<QByteArray, uint64_t>> R;
    QByteArray Name;
    for (const TDxfTag& T : OwnTags(O)) {
        // A name waits until its 350 or 360 arrives and is then cleared, so a handle without a
        // name before it is ignored. Of two names in a row the second replaces the first.
        if (T.Code == 3) Name = FText(T.Value);
        else if ((T.Code == 350 || T.Code == 360) && !Name.isNull()) R.emplace_back(std::exchange(Name, {}), DxfToHandle(T.Value));
    }
    return R;
}

TDwgAttached TDwgDrawingData::Attached(const TDxfObject& O) const
{
    TDwgAttached A;
    // One pass over the object's own tags for its 102 groups; the extended data follows them.
    const auto Tags = O.Tags();
    size_t I = 0;
    std::string_view Group;
    for (; I < Tags.size() && Tags[I].Code != 1001; ++I) {
        const TDxfTag& T = Tags[I];
        if (T.Code == 102) {
            // The next 102 closes the open group whatever its text is, usually "}". An empty Group
            // means that no group is open.
            Group = Group.empty() ? DxfTrim(T.Value) : std::string_view();
        } else if (Group == "{ACAD_XDICTIONARY" && T.Code == 360 && !A.XDictionary) {
            A.XDictionary = Mapped(DxfToHandle(T.Value));
        } else if (Group == "{ACAD_REACTORS" && T.Code == 330) {
            if (const uint64_t H = Mapped(DxfToHandle(T.Value))) A.Reactors.push_back(H);
        }
    }
    while (I < Tags.size()) {
        // Tags[I] is a 1001 here: the loop above stops only at one or at the end, and so does the
        // inner loop below. The inner loop runs through the items even when App is 0, as that is
        // how the next application is reached.
        const uint64_t App = FAppids.value(FDoc.Decode(Tags[I].Value).toUpper());
        TDwgItems Items(true, FCodePage);
        for (++I; I < Tags.size() && Tags[I].Code != 1001; ++I) {
            const TDxfTag& T = Tags[I];
            const int Code = T.Code;
            // An item's code is a byte less 1000: the object's own groups after a 1001 out of place (a
            // handle turned into a 1001) are no items, and written as such they were other items'
            // codes with other lengths, and the object was lost to the readers.
            if (Code < 1000) continue;
            if (Code == 1002) {
                // A brace is one bit: any other text has no place, and as an opening brace it left the
                // nesting open.
                const std::string_view Brace = DxfTrim(T.Value);
                if (Brace == "{" || Brace == "}") Items.Brace(Brace == "}");
            }
            else if (Code == 1003) Items.Handle(Code, FLayer ? FLayer(FDoc.Decode(T.Value)) : 0);
            else if (Code == 1004) Items.Binary(Code, FromHex(T.Value));
            else if (Code == 1005) Items.Handle(Code, Mapped(DxfToHandle(T.Value)));
            else if (DwgGroupKind(Code) == TDwgGroupKind::String) Items.String(Code, FText(T.Value));
            else if (DwgGroupKind(Code) == TDwgGroupKind::Point) PointItem(Items, Tags, I);
            else if (DwgGroupKind(Code) == TDwgGroupKind::Real) Items.Real(Code, DxfToDouble(T.Value));
            else if (Code == 1070 || Code == 1071) Items.Integer(Code, DxfToInt(T.Value));
        }
        if (App) A.ExtendedData.push_back({App, Items.Bytes()});
    }
    return A;
}

uint64_t TDwgDrawingData::DimensionStyle(const QString& Name) const
{
    // A name the drawing does not define falls back to Standard, so the result is a usable handle
    // for any name.
    return FDimensionStyles.value(Name.toUpper(), FFixed.DimStandard);
}

TDwgSortEntitiesTable TDwgDrawingData::SortEntities(const TDxfObject& O, uint64_t Handle, uint64_t Owner,
                                                    uint64_t DxfOwner, const TDwgAttached& Attached) const
{
    TDwgSortEntitiesTable T{.Handle = Handle, .Owner = Owner, .Block = 0, .Entries = {}, .Attached = Attached};
    const auto Tags = OwnTags(O);
    bool Own = false;
    uint64_t Entity = 0;
    for (const TDxfTag& T0 : Tags) {
        // Ahead of its marker the object has a 5 and a 330 of its own, its handle and its owner,
        // which must not be read as a sort handle and a block.
        if (T0.Is(100, "AcDbSortentsTable")) Own = true;
        else if (!Own) continue;
        else if (T0.Code == 330) T.Block = Mapped(DxfToHandle(T0.Value));
        else if (T0.Code == 331) Entity = Mapped(DxfToHandle(T0.Value));
        else if (T0.Code == 5 && Entity) {
            // The sort handle keeps its order among the entities only when it follows their new handles.
            const uint64_t Sort = Mapped(DxfToHandle(T0.Value));
            // Each 331 names an entity and the 5 after it gives its sort handle. If the entity is
            // not written, Entity is 0 and its 5 is skipped too, so the pairs cannot shift against
            // each other. A sort handle that maps to nothing is replaced by the entity's own.
            T.Entries.emplace_back(Entity, Sort ? Sort : Entity);
            Entity = 0;
        }
    }
    // Some readers leave the block out: it is the one whose extension dictionary holds the table.
    if (!T.Block)
        for (const TDxfBlockRecord& R : FDoc.BlockRecords())
            if (FDoc.Object(R.Range).Handle(360) == DxfOwner && DxfOwner) T.Block = Mapped(R.Handle);
    return T;
}

QByteArray TDwgDrawingData::XRecordItems(const TDxfObject& O, uint16_t& Cloning) const
{
    TDwgItems Items(false, FCodePage);
    const auto Tags = OwnTags(O);
    size_t I = 0;
    while (I < Tags.size() && !Tags[I].Is(100, "AcDbXrecord")) ++I;
    ++I;
    // Only a 280 directly after the marker is the cloning flag; any later 280 is an item like the
    // others. Without the flag Cloning keeps the value the caller gave it.
    if (I < Tags.size() && Tags[I].Code == 280) Cloning = uint16_t(DxfToInt(Tags[I++].Value, 1));
    for (; I < Tags.size(); ++I) {
        const TDxfTag& T = Tags[I];
        switch (DwgGroupKind(T.Code)) {
        case TDwgGroupKind::String: Items.String(T.Code, FText(T.Value)); break;
        case TDwgGroupKind::Real: Items.Real(T.Code, DxfToDouble(T.Value)); break;
        case TDwgGroupKind::Point: PointItem(Items, Tags, I); break;
        case TDwgGroupKind::Short:
        case TDwgGroupKind::Long:
        case TDwgGroupKind::Char: Items.Integer(T.Code, DxfToInt(T.Value)); break;
        case TDwgGroupKind::Binary: Items.Binary(T.Code, FromHex(T.Value)); break;
        case TDwgGroupKind::Handle: Items.Handle(T.Code, Mapped(DxfToHandle(T.Value))); break;
        // A code without a known kind has no known length in the item data, so it cannot be
        // written or skipped quietly. The exception leaves Write, after some records have already
        // been handed to Add.
        case TDwgGroupKind::None: throw std::invalid_argument("an XRECORD item of group code " + std::to_string(T.Code));
        }
    }
    return Items.Bytes();
}

// Hands over each record with its handle, the table entries before the objects. It appends to the
// public lists as it goes, so it may run only once per instance: a second call would list each
// handle twice. References that are to appear in the records must be in FMap before the call.
void TDwgDrawingData::Write(const std::function<void(uint64_t, QByteArray)>& Add)
{
    // Application ids.
    for (const auto& [Name, Record] : FAppidEntries) {
        const uint64_t H = FAppids.value(FDoc.Decode(std::string_view(Name.constData(), size_t(Name.size()))).toUpper());
        Appids.push_back(H);
        Add(H, DwgAppid(H, FFixed.AppidControl, Name, Record.Empty() ? TDwgAttached{} : Attached(Record)));
    }
    // Dimension styles, "Standard" where the drawing has it, or first.
    for (const TDxfObject& O : FDimstyleEntries) {
        const uint64_t Handle = O.Empty() ? FFixed.DimStandard : FDimensionStyles.value(FDoc.Decode(O.String(2)).toUpper());
        TDwgDimensionStyleEntry S{.Handle = Handle, .Owner = FFixed.DimstyleControl,
                                  .Name = O.Empty() ? QByteArray("Standard") : FText(O.String(2)), .TextStyle = FFixed.Standard};
        if (!O.Empty()) {
            for (const TDxfTag& T : OwnTags(O)) {
                // The three colour codes are tested ahead of the general numbers so that they pass
                // through DwgColourNumber. Further down, the codes 341 to 344 fill Arrows[0] to
                // Arrows[3], so 343 goes to Arrows[2].
                if (T.Code >= 176 && T.Code <= 178) S.Values[T.Code] = DwgColourNumber(DxfToInt(T.Value));
                else if (DwgDimensionStyleNumber(T.Code)) S.Values[T.Code] = DxfToDouble(T.Value);
                else if (T.Code == 3) S.Post = FText(T.Value);
                else if (T.Code == 4) S.AlternatePost = FText(T.Value);
                else if (T.Code == 340) S.TextStyle = Mapped(DxfToHandle(T.Value));
                else if (T.Code >= 341 && T.Code <= 344) S.Arrows[T.Code - 341] = Mapped(DxfToHandle(T.Value));
            }
            // A 340 whose style is not written has overwritten the default with 0, so the default
            // is put back.
            if (!S.TextStyle) S.TextStyle = FFixed.Standard;
            S.Attached = Attached(O);
        }
        DimensionStyles.push_back(Handle);
        Add(Handle, DwgDimensionStyle(S));
    }

    auto Coordinates = [](const TDxfObject& O, TDwgCoordinateSystem& C, int Origin, int Elevation, int Ortho) {
        // The x, y and z of a value lie ten codes apart, and the axes follow the origin's code by
        // 1 and 2. A view with base 110 reads its origin from 110, 120, 130 and its X axis from
        // 111, 121, 131; a UCS uses base 10. Missing axes become (1,0,0) and (0,1,0).
        for (int K = 0; K < 3; ++K) {
            C.Origin[K] = O.Double(Origin + 10 * K, 0);
            C.XAxis[K] = O.Double(Origin + 1 + 10 * K, K == 0 ? 1 : 0);
            C.YAxis[K] = O.Double(Origin + 2 + 10 * K, K == 1 ? 1 : 0);
        }
        C.Elevation = O.Double(Elevation, 0);
        C.Orthographic = uint16_t(O.Int(Ortho, 0));
    };
    for (const auto& [Handle, O] : FViewEntries) {
        TDwgViewEntry V{.Handle = Handle, .Owner = FFixed.ViewControl, .Name = FText(O.String(2))};
        V.Height = O.Double(40, 1);
        V.Width = O.Double(41, 1);
        V.CentreX = O.Double(10, 0);
        V.CentreY = O.Double(20, 0);
        for (int K = 0; K < 3; ++K) {
            V.Direction[K] = O.Double(11 + 10 * K, K == 2 ? 1 : 0);
            V.Target[K] = O.Double(12 + 10 * K, 0);
        }
        V.LensLength = O.Double(42, 50);
        V.FrontClip = O.Double(43, 0);
        V.BackClip = O.Double(44, 0);
        V.Twist = O.Double(50, 0) * Degree;
        V.ViewMode = uint8_t(O.Int(71, 0));
        V.RenderMode = uint8_t(O.Int(281, 0));
        V.PaperSpace = (O.Int(70, 0) & 1) != 0;
        V.HasUcs = O.Int(72, 0) != 0;
        if (V.HasUcs) {
            Coordinates(O, V.Ucs, 110, 146, 79);
            V.NamedUcs = Mapped(O.Handle(345));
            V.BaseUcs = Mapped(O.Handle(346));
        }
        V.Attached = Attached(O);
        Views.push_back(V.Handle);
        Add(V.Handle, DwgView(V));
    }
    for (const auto& [Handle, O] : FUcsEntries) {
        TDwgUcsEntry U{.Handle = Handle, .Owner = FFixed.UcsControl, .Name = FText(O.String(2))};
        Coordinates(O, U.Ucs, 10, 146, 79);
        // The orthographic origins: each 71 with the 13 point after it.
        const auto Tags = OwnTags(O);
        // A 71 opens an origin at (0,0,0) and the codes 13, 23 and 33 set its coordinates 0, 1 and
        // 2, as (23 - 13) / 10 = 1. Coordinates before the first 71 have no origin to go to and
        // are skipped.
        for (size_t I = 0; I < Tags.size(); ++I)
            if (Tags[I].Code == 71) U.Origins.push_back({uint16_t(DxfToInt(Tags[I].Value)), {0, 0, 0}});
            else if (Tags[I].Code >= 13 && Tags[I].Code <= 33 && Tags[I].Code % 10 == 3 && !U.Origins.empty())
                U.Origins.back().At[(Tags[I].Code - 13) / 10] = DxfToDouble(Tags[I].Value);
        U.BaseUcs = Mapped(O.Handle(346));
        U.Attached = Attached(O);
        Ucss.push_back(U.Handle);
        Add(U.Handle, DwgUcs(U));
    }

    // Objects: the standard dictionaries' further items, then each object.
    auto Further = [&](uint64_t Dictionary, std::vector<std::pair<QByteArray, uint64_t>>& Into) {
        // The dictionary is read again from the document by its DXF handle. Items whose target is
        // not written are dropped, while the standard entries stay in the list, as they are mapped
        // to the writer's handles.
        const TDxfRange R = FDoc.FindHandle(Dictionary);
        if (!R.Valid()) return;
        for (const auto& [Name, Handle] : Items(FDoc.Object(R)))
            if (const uint64_t H = Mapped(Handle)) Into.emplace_back(Name, H);
    };
    uint64_t Root = 0, Groups = 0, Styles = 0, Names = 0, LayoutDictionary = 0;
    // FMap leads from DXF to DWG handles, so finding the drawing's own standard dictionaries takes
    // a search for the fixed handles among its values.
    for (const auto& [Dxf, Dwg] : FMap) {
        if (Dwg == FFixed.NamedObjects) Root = Dxf;
        else if (Dwg == FFixed.Groups) Groups = Dxf;
        else if (Dwg == FFixed.MlineStyles) Styles = Dxf;
        else if (Dwg == FFixed.PlotStyles) Names = Dxf;
        else if (Dwg == FFixed.Layouts) LayoutDictionary = Dxf;
    }
    Further(Root, RootItems);
    Further(Groups, GroupItems);
    Further(Styles, MlineStyleItems);
    Further(Names, PlotStyleItems);
    Further(LayoutDictionary, LayoutItems);

    bool StandardStyle = false;
    // The built-in Standard style is added only when the drawing brings none, as both would use
    // the same handle.
    for (const TObject& O : FObjects) StandardStyle = StandardStyle || O.Dwg == FFixed.MlineStyle;
    if (!StandardStyle) Add(FFixed.MlineStyle, DwgStandardMultilineStyle(FFixed.MlineStyle, FFixed.MlineStyles, {FFixed.MlineStyles}));
    for (const TObject& O : FObjects) {
        const std::string_view Type = O.Tags.Type();
        const uint64_t Owner = Mapped(O.Owner);
        const TDwgAttached A = Attached(O.Tags);
        if (Type == "DICTIONARY") {
            TDwgDictionary D{.Handle = O.Dwg, .Owner = Owner, .Reactors = {}, .Items = {}, .Default = 0,
                             .HardOwner = O.Tags.Int(280, 0) != 0, .Cloning = uint16_t(O.Tags.Int(281, 1)), .Attached = A};
            for (const auto& [Name, Handle] : Items(O.Tags))
                if (const uint64_t H = Mapped(Handle)) D.Items.emplace_back(Name, H);
            Add(O.Dwg, DwgDictionary(D));
        } else if (Type == "XRECORD") {
            TDwgXRecord X{.Handle = O.Dwg, .Owner = Owner, .Items = {}, .Cloning = 1, .Attached = A};
            X.Items = XRecordItems(O.Tags, X.Cloning);
            Add(O.Dwg, DwgXRecord(X));
        } else if (Type == "GROUP") {
            TDwgGroup G{.Handle = O.Dwg, .Owner = Owner, .Description = FText(O.Tags.String(300)),
                        .Unnamed = O.Tags.Int(70, 0) != 0, .Selectable = O.Tags.Int(71, 1) != 0, .Entities = {}, .Attached = A};
            // Entities that are not written drop out of the group, and the others keep their
            // order.
            for (const TDxfTag& T : OwnTags(O.Tags))
                if (T.Code == 340)
                    if (const uint64_t H = Mapped(DxfToHandle(T.Value))) G.Entities.push_back(H);
            Add(O.Dwg, DwgGroup(G));
        } else if (Type == "MLINESTYLE") {
            TDwgMultilineStyle M{.Handle = O.Dwg, .Owner = Owner, .Name = FText(O.Tags.String(2)),
                                 .Description = FText(O.Tags.String(3)), .Flags = uint16_t(O.Tags.Int(70, 0)),
                                 .FillColor = DwgColourNumber(O.Tags.Int(62, 256)), .StartAngle = CapAngle(O.Tags.Double(51, 90)),
                                 .EndAngle = CapAngle(O.Tags.Double(52, 90)), .Lines = {}, .Attached = A};
            for (const TDxfTag& T : OwnTags(O.Tags)) {
                // A 49 starts a line element with colour 256 (ByLayer) and linetype 0x7FFF
                // (ByLayer); the 62 and 6 after it change that element. A 62 before the first 49
                // belongs to the fill colour and is passed over here.
                if (T.Code == 49) M.Lines.push_back({DxfToDouble(T.Value), 256, 0x7FFF});
                else if (T.Code == 62 && !M.Lines.empty()) M.Lines.back().Color = DwgColourNumber(DxfToInt(T.Value));
                else if (T.Code == 6 && !M.Lines.empty()) {
                    const QString L = FDoc.Decode(T.Value).toUpper();
                    // Only ByBlock (0x7FFE) and ByLayer (0x7FFF) can be expressed.
                    // DwgUnwritableObjects reports a style with any other element linetype.
                    M.Lines.back().Linetype = L == QLatin1String("BYBLOCK") ? 0x7FFE : 0x7FFF;
                }
            }
            Add(O.Dwg, DwgMultilineStyle(M));
        } else if (Type == "DICTIONARYVAR") {
            // HighestClass keeps the largest class number among the objects written, and so do the
            // other branches whose kinds have a class number.
            HighestClass = std::max(HighestClass, DwgClassDictionaryVariable);
            Add(O.Dwg, DwgDictionaryVariable(O.Dwg, Owner, uint8_t(O.Tags.Int(280, 0)), FText(O.Tags.String(1)), A));
        } else if (Type == "ACDBPLACEHOLDER") {
            Add(O.Dwg, DwgPlaceholder(O.Dwg, Owner, A.Reactors));
        } else if (Type == "IMAGEDEF") {
            HighestClass = std::max(HighestClass, DwgClassImageDefinition);
            Add(O.Dwg, DwgImageDefinition({.Handle = O.Dwg, .Owner = Owner, .Path = FText(O.Tags.String(1)),
                                           .Width = O.Tags.Double(10, 0), .Height = O.Tags.Double(20, 0),
                                           .Loaded = O.Tags.Int(280, 1) != 0, .Units = uint8_t(O.Tags.Int(281, 0)),
                                           .PixelWidth = O.Tags.Double(11, 1), .PixelHeight = O.Tags.Double(21, 1),
                                           .Attached = A}));
        } else if (Type == "RASTERVARIABLES") {
            HighestClass = std::max(HighestClass, DwgClassRasterVariables);
            Add(O.Dwg, DwgRasterVariables(O.Dwg, Owner, uint16_t(O.Tags.Int(70, 1)), uint16_t(O.Tags.Int(71, 1)),
                                          uint16_t(O.Tags.Int(72, 0)), A));
        } else if (Type == "SORTENTSTABLE") {
            HighestClass = std::max(HighestClass, DwgClassSortEntitiesTable);
            // The owner goes along twice: as a DWG handle for the record, and as the DXF handle,
            // which SortEntities needs to find the block when the table does not name it.
            Add(O.Dwg, DwgSortEntitiesTable(SortEntities(O.Tags, O.Dwg, Owner, O.Owner, A)));
        }
    }
}

uint16_t DwgColourNumber(int64_t Value)
{
    // A negative index is a colour with a flag in its sign, as on a layer switched off, so -3
    // gives 3.
    if (Value >= -256 && Value <= 256) return uint16_t(std::abs(Value));
    // Larger values hold a kind in bits 24 to 31. Both readings of the same 32 bits work, since
    // the sign extension lies above the masked byte: 3271557125 and -1023410171 are both
    // 0xC3000005 and give index 5. A value such as 300 has kind 0 and becomes 7.
    switch ((uint64_t(Value) >> 24) & 0xFF) {
    case 0xC0: return 256;
    case 0xC1: return 0;
    case 0xC3: return uint16_t(Value & 0xFF);
    default: return 7;  // a true colour: R2000 has none
    }
}

std::vector<TDxfObject> DwgSplitObjects(std::span<const TDxfTag> Tags)
{
    std::vector<TDxfObject> R;
    size_t Start = 0;
    // Each code 0 ends the object before it, and the extra step at I == Tags.size() ends the last
    // one. Codes 0, 5, 0, 8 give two objects of two tags each. Tags before the first code 0 form
    // an object of their own, and an empty span gives none.
    for (size_t I = 1; I <= Tags.size(); ++I)
        if (I == Tags.size() || Tags[I].Code == 0) {
            if (I > Start) R.emplace_back(Tags.subspan(Start, I - Start));
            Start = I;
        }
    return R;
}

bool DwgLaterReleaseKind(std::string_view Type)
{
    return KindOf(Type) == TKind::LaterRelease;
}

QStringList DwgUnwritableObjects(const TDxfDocument& Doc)
{
    // The set names each kind once, however many objects have it, and puts the names in order.
    // Kinds of later releases are left out, as they are dropped without being reported.
    std::set<QString> Kinds;
    for (const TDxfObject& O : DwgSplitObjects(SectionTags(Doc, "OBJECTS"))) {
        const std::string_view Type = O.Type();
        if (Type.empty() || Type == "SECTION" || Type == "ENDSEC") continue;
        if (KindOf(Type) == TKind::Refused) Kinds.insert(QString::fromLatin1(Type.data(), qsizetype(Type.size())));
        // Its elements' linetypes are indexes of a table whose order the writer does not keep.
        if (Type == "MLINESTYLE")
            for (const TDxfTag& T : OwnTags(O))
                if (T.Code == 6 && QByteArray(T.Value.data(), qsizetype(T.Value.size())).trimmed().toUpper() != "BYLAYER" &&
                    QByteArray(T.Value.data(), qsizetype(T.Value.size())).trimmed().toUpper() != "BYBLOCK")
                    Kinds.insert(QStringLiteral("MLINESTYLE (element linetype)"));
    }
    // The first *ACTIVE viewport is accepted and a second one is reported, as is any other name.
    // The counter goes up only for *ACTIVE records, since || skips it once the name differs.
    int Active = 0;
    for (const auto& [Table, O] : TableRecords(Doc))
        if (Table == "VPORT" && (Doc.Decode(O.String(2)).toUpper() != QLatin1String("*ACTIVE") || ++Active > 1))
            Kinds.insert(QStringLiteral("VPORT (configuration)"));
    return QStringList(Kinds.begin(), Kinds.end());
}
