// The document model: indexes over the tags, look-ups, layer edits and writing.
#include "cad/DxfModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_set>

// Holds a DXF drawing as sections of tags and derives from them, on demand, lists of layers,
// linetypes, text styles, block records, blocks and entities that point back to their tags by
// section and range. The look-ups go through FIndex, whose parts have their own valid flags and
// are rebuilt at the next use after a flag is cleared. A layer edit changes the tags themselves,
// keeps the new bytes in an arena and clears the flags it has made stale. Writing walks the tags
// and not the index: unchanged ones are copied from FSource, the others formatted anew.
bool DxfSameName(const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) == 0; }

// to_chars writes no terminating zero, so the length comes from R.ptr. An int64_t needs at most 20
// characters with its sign, which Buf always holds.
QByteArray DxfFormatInt(int64_t Value) {
    char Buf[24];
    const auto R = std::to_chars(Buf, Buf + sizeof Buf, Value);
    return QByteArray(Buf, R.ptr - Buf);
}

// to_chars gives the shortest text that reads back as the same double, with a point whatever the
// locale. A bare whole number gets ".0" so that it still looks like a real: 3 becomes "3.0", while
// 2.5 stays as it is and 100000 comes out as "1e+05", where the e already marks it. Infinities and
// NaN are written as 0.0.
QByteArray DxfFormatDouble(double Value) {
    if (!std::isfinite(Value)) Value = 0.0;
    if (Value == 0.0) Value = 0.0;   // no "-0.0"
    char Buf[40];
    const auto R = std::to_chars(Buf, Buf + sizeof Buf, Value);
    QByteArray S(Buf, R.ptr - Buf);
    if (!S.contains('.') && !S.contains('e')) S += ".0";
    return S;
}

namespace {
// An exact, case-sensitive match once the blanks are trimmed. The size test comes first because
// trimming can only shorten Value, so a value shorter than Type is turned down without being
// trimmed.
bool IsType(std::string_view Value, std::string_view Type) {
    return Value.size() >= Type.size() && DxfTrim(Value) == Type;
}

// Calls F(Begin, End) for each object (a 0 tag and the tags up to the next) of Tags from From to To.
template <class F> void ForObjects(const std::vector<TDxfTag>& Tags, size_t From, size_t To, F&& Fn) {
    // The group starts at From whatever code stands there, so callers pass the position of a 0 tag
    // or the start of a section. An empty range makes no call.
    size_t I = From;
    while (I < To) {
        size_t J = I + 1;
        while (J < To && Tags[J].Code != 0) ++J;
        Fn(I, J);
        I = J;
    }
}
} // namespace

// Tests the beginning of the name only, so numbered layouts such as *Paper_Space0 count too, as
// does *MODEL_SPACE in capitals.
bool TDxfBlock::IsLayout() const {
    return Name.startsWith(QLatin1String("*Model_Space"), Qt::CaseInsensitive) ||
           Name.startsWith(QLatin1String("*Paper_Space"), Qt::CaseInsensitive);
}

// Doc must be the document whose index gave this entity: Range is only a section number and tag
// positions, with no link to its owner.
TDxfObject TDxfEntity::Object(const TDxfDocument& Doc) const { return Doc.Object(Range); }

// Returns the first section of that name, matched with case, or null. fromRawData wraps the
// characters without copying them, which is enough for a comparison that ends before Name can go
// away.
const TDxfSection* TDxfDocument::FindSection(std::string_view Name) const {
    for (const TDxfSection& S : FSections)
        if (S.Name == QByteArray::fromRawData(Name.data(), qsizetype(Name.size()))) return &S;
    return nullptr;
}

// Cuts the range to the tags that exist: 10 to 20 in a section of 15 tags gives the tags 10 to 14,
// and an unknown section gives an empty span. The span points into the section's vector, so it
// must not be kept across an edit that inserts tags.
std::span<const TDxfTag> TDxfDocument::Tags(const TDxfRange& Range) const {
    if (Range.Section >= FSections.size()) return {};
    const std::vector<TDxfTag>& T = FSections[Range.Section].Tags;
    const size_t E = std::min<size_t>(Range.End, T.size());
    const size_t B = std::min<size_t>(Range.Begin, E);
    return std::span<const TDxfTag>(T.data() + B, E - B);
}

// A variable is a 9 tag with its name, followed by its values up to the next 9 or 0. The result
// leaves out the 9 tag itself: for $EXTMIN followed by 10, 20 and 30 it holds those three tags. A
// variable that is not there gives an empty object, so the callers below fall back on their
// defaults.
TDxfObject TDxfDocument::HeaderVariable(std::string_view Name) const {
    const TDxfSection* H = FindSection("HEADER");
    if (!H) return {};
    const std::vector<TDxfTag>& T = H->Tags;
    for (size_t I = 0; I < T.size(); ++I) {
        if (T[I].Code != 9 || DxfTrim(T[I].Value) != Name) continue;
        size_t J = I + 1;
        while (J < T.size() && T[J].Code != 9 && T[J].Code != 0) ++J;
        return TDxfObject(std::span<const TDxfTag>(T.data() + I + 1, J - I - 1));
    }
    return {};
}

double TDxfDocument::HeaderDouble(std::string_view Name, int Code, double Default) const {
    return HeaderVariable(Name).Double(Code, Default);
}

int TDxfDocument::HeaderInt(std::string_view Name, int Code, int Default) const {
    return int(HeaderVariable(Name).Int(Code, Default));
}

// All four values must be present before anything is assigned, so on false the caller's variables
// keep what they had. The numbers are passed on as stored, without a check that the minimum is
// below the maximum.
bool TDxfDocument::HeaderExtents(double& MinX, double& MinY, double& MaxX, double& MaxY) const {
    const TDxfObject Min = HeaderVariable("$EXTMIN"), Max = HeaderVariable("$EXTMAX");
    if (!Min.Find(10) || !Min.Find(20) || !Max.Find(10) || !Max.Find(20)) return false;
    MinX = Min.Double(10);
    MinY = Min.Double(20);
    MaxX = Max.Double(10);
    MaxY = Max.Double(20);
    return true;
}

// ---- Indexes ----

namespace {
// Runs from the last item to the first because insert replaces an earlier entry: with the same
// name at 0 and 3, position 3 goes in first and 0 then takes its place, so the first item wins.
// Keys are in upper case, and FindName must convert its argument the same way.
template <class T> void NameIndex(const std::vector<T>& Items, QHash<QString, int>& Names) {
    Names.clear();
    Names.reserve(qsizetype(Items.size()));
    for (size_t I = Items.size(); I-- > 0;) Names.insert(Items[I].Name.toUpper(), int(I));
}
// Gives the position in the indexed list, or -1 when the name is unknown.
int FindName(const QHash<QString, int>& Names, const QString& Name) { return Names.value(Name.toUpper(), -1); }
} // namespace


// Brings the table, block and entity parts up to date, building only those marked stale. The
// handle map is not among them: FindHandle fills it itself.
void TDxfDocument::Index() const {
    if (!FIndex) FIndex = std::make_unique<TIndex>();
    if (!FIndex->TablesValid) IndexTables();
    if (!FIndex->BlocksValid) IndexBlocks();
    if (!FIndex->EntitiesValid) IndexEntities();
}

// Builds the table part alone, so that asking for layers does not cost a walk over the entities.
// Though const, this and the other look-ups fill FIndex when a part is stale.
TDxfDocument::TIndex& TDxfDocument::Tables() const {
    if (!FIndex) FIndex = std::make_unique<TIndex>();
    if (!FIndex->TablesValid) IndexTables();
    return *FIndex;
}

// Rebuilds the lists in place, so a reference from Layers() stays bound to the same vector but its
// elements are replaced after an edit. Several TABLES sections are read as if they were one.
void TDxfDocument::IndexTables() const {
    TIndex& X = *FIndex;
    X.Layers.clear();
    X.Linetypes.clear();
    X.TextStyles.clear();
    X.BlockRecords.clear();
    X.TableEnds.clear();
    X.TablesValid = true;
    for (uint32_t S = 0; S < FSections.size(); ++S) {
        if (FSections[S].Name != "TABLES") continue;
        const std::vector<TDxfTag>& T = FSections[S].Tags;
        // Table and TableHandle live outside the lambda because they carry over from a TABLE
        // object to the ENDTAB that closes it, with the entries passing in between.
        QByteArray Table;
        uint64_t TableHandle = 0;
        ForObjects(T, 0, T.size(), [&](size_t B, size_t E) {
            const TDxfObject O(std::span<const TDxfTag>(T.data() + B, E - B));
            const std::string_view Type = DxfTrim(O.Type());
            const TDxfRange R{S, uint32_t(B), uint32_t(E)};
            if (Type == "TABLE") {
                const std::string_view N = DxfTrim(O.String(2));
                Table = QByteArray(N.data(), qsizetype(N.size()));
                TableHandle = O.Handle(5);
                return;
            }
            if (Type == "ENDTAB") {
                // Keeps where the table's ENDTAB stands, together with the handle of the TABLE
                // object that opened it, under the table's name.
                X.TableEnds.insert(Table, {R, TableHandle});
                Table.clear();
                return;
            }
            if (Type == "LAYER") {
                TDxfLayer L;
                L.Name = Decode(O.String(2));
                // The sign of group 62 carries the on/off state and its size the colour: -3 is
                // colour 3 switched off. Without a 62 the layer is on with colour 7.
                const int64_t C = O.Int(62, 7);
                L.On = C >= 0;
                // A number outside the colours (0, past 255, past an int) reads as 7: an edit writes a
                // colour 1..255, which then reads back as it was written.
                L.Color = C >= 1 && C <= 255 ? int(C) : C <= -1 && C >= -255 ? int(-C) : 7;
                // Group 70 is a set of bits, 1 for frozen and 4 for locked, so a value of 5 sets
                // both.
                const int64_t F = O.Int(70, 0);
                L.Frozen = (F & 1) != 0;
                L.Locked = (F & 4) != 0;
                // A missing 290 means the layer plots. SetLayerState relies on this when it adds
                // no tag for a plotting layer.
                L.Plot = O.Int(290, 1) != 0;
                L.LineWeight = int(O.Int(370, lwDefault));
                L.Linetype = Decode(O.String(6));
                if (const TDxfTag* TC = O.Find(420)) {
                    L.HasTrueColor = true;
                    // The mask keeps the low 24 bits, eight for each of red, green and blue.
                    L.TrueColor = uint32_t(DxfToInt(TC->Value)) & 0xFFFFFF;
                }
                L.Handle = O.Handle(5);
                L.Range = R;
                X.Layers.push_back(std::move(L));
            } else if (Type == "LTYPE") {
                TDxfLinetype L;
                L.Name = Decode(O.String(2));
                L.Description = Decode(O.String(3));
                L.PatternLength = O.Double(40);
                // Group 49 repeats, once for each element of the pattern, so all tags are walked
                // and the order of the file is kept.
                for (const TDxfTag& G : O.Tags())
                    if (G.Code == 49) L.Elements.push_back(DxfToDouble(G.Value));
                L.Handle = O.Handle(5);
                L.Range = R;
                X.Linetypes.push_back(std::move(L));
            } else if (Type == "STYLE") {
                TDxfTextStyle St;
                St.Name = Decode(O.String(2));
                St.Font = Decode(O.String(3));
                St.BigFont = Decode(O.String(4));
                St.Height = O.Double(40);
                St.WidthFactor = O.Double(41, 1.0);
                St.Oblique = O.Double(50);
                St.Flags = int(O.Int(70));
                St.Handle = O.Handle(5);
                St.Range = R;
                X.TextStyles.push_back(std::move(St));
            } else if (Type == "BLOCK_RECORD") {
                TDxfBlockRecord B2;
                B2.Name = Decode(O.String(2));
                B2.Handle = O.Handle(5);
                B2.Range = R;
                X.BlockRecords.push_back(std::move(B2));
            }
        });
    }
    // Done after the last section, when the positions in the lists are final.
    NameIndex(X.Layers, X.LayerNames);
    NameIndex(X.Linetypes, X.LinetypeNames);
    NameIndex(X.TextStyles, X.StyleNames);
}

namespace {
// The handle of an object as the handle index takes it: its first group 5 (DIMSTYLE: 105 too).
uint64_t ObjectHandle(const std::vector<TDxfTag>& T, size_t B, size_t E) {
    const bool DimStyle = IsType(T[B].Value, "DIMSTYLE");
    for (size_t K = B + 1; K < E; ++K)
        if (T[K].Code == 5 || (DimStyle && T[K].Code == 105)) return DxfToHandle(T[K].Value);
    return 0;
}

// Entities of Tags from From to To, with the VERTEX and ATTRIB objects up to SEQEND as children.
void CollectEntities(uint32_t Section, const std::vector<TDxfTag>& T, size_t From, size_t To,
                     std::vector<TDxfEntity>& Out) {
    size_t I = From;
    while (I < To) {
        size_t J = I + 1;
        while (J < To && T[J].Code != 0) ++J;
        TDxfEntity E;
        E.Type = DxfTrim(T[I].Value);
        E.Range = {Section, uint32_t(I), uint32_t(J)};
        E.Handle = ObjectHandle(T, I, J);
        // Looks only at the entity's own tags, before its children. Without a 67 PaperSpace keeps
        // its default, and of several the last one counts.
        for (size_t K = I + 1; K < J; ++K)
            if (T[K].Code == 67) E.PaperSpace = DxfToInt(T[K].Value) == 1;
        I = J;
        // Children: VERTEX or ATTRIB objects up to and including SEQEND.
        if (I < To && (IsType(T[I].Value, "VERTEX") || IsType(T[I].Value, "ATTRIB")) &&
            (E.Type == "POLYLINE" || E.Type == "INSERT")) {
            const size_t C = I;
            while (I < To) {
                size_t K = I + 1;
                while (K < To && T[K].Code != 0) ++K;
                const bool End = IsType(T[I].Value, "SEQEND");
                I = K;
                if (End) break;
                if (I < To && !IsType(T[I].Value, "VERTEX") && !IsType(T[I].Value, "ATTRIB") &&
                    !IsType(T[I].Value, "SEQEND"))
                    break;   // no SEQEND: the children end here
            }
            E.Children = {Section, uint32_t(C), uint32_t(I)};
        } else if (I < To && IsType(T[I].Value, "SEQEND") && (E.Type == "POLYLINE" || E.Type == "INSERT")) {
            size_t K = I + 1;
            while (K < To && T[K].Code != 0) ++K;
            E.Children = {Section, uint32_t(I), uint32_t(K)};
            I = K;
        }
        Out.push_back(E);
    }
}
} // namespace

// With a BLOCK at 2 to 9, a LINE at 9 to 15 and an ENDBLK at 15 to 18, Begin is 2 to 9, the
// entities are collected from 9 to 15 and EndBlk is 15 to 18. Objects outside a block are passed
// over.
void TDxfDocument::IndexBlocks() const {
    TIndex& X = *FIndex;
    X.Blocks.clear();
    X.BlocksValid = true;
    X.HandlesValid = false;
    for (uint32_t S = 0; S < FSections.size(); ++S) {
        if (FSections[S].Name != "BLOCKS") continue;
        const std::vector<TDxfTag>& T = FSections[S].Tags;
        size_t I = 0;
        while (I < T.size()) {
            size_t J = I + 1;
            while (J < T.size() && T[J].Code != 0) ++J;
            if (T[I].Code != 0 || !IsType(T[I].Value, "BLOCK")) { I = J; continue; }
            TDxfBlock B;
            const TDxfObject O(std::span<const TDxfTag>(T.data() + I, J - I));
            B.Name = Decode(O.String(2));
            B.Flags = int(O.Int(70));
            B.XrefPath = Decode(O.String(1));
            B.BaseX = O.Double(10);
            B.BaseY = O.Double(20);
            B.BaseZ = O.Double(30);
            B.Handle = O.Handle(5);
            B.Begin = {S, uint32_t(I), uint32_t(J)};
            // The block's entities run to its ENDBLK.
            size_t K = J;
            // Another BLOCK or ENDSEC ends the block as well, so one without an ENDBLK does not
            // swallow its successor; its EndBlk then keeps the default.
            while (K < T.size() && !(T[K].Code == 0 && (IsType(T[K].Value, "ENDBLK") || IsType(T[K].Value, "BLOCK") ||
                                                        IsType(T[K].Value, "ENDSEC"))))
                ++K;
            CollectEntities(S, T, J, K, B.Entities);
            I = K;
            if (I < T.size() && IsType(T[I].Value, "ENDBLK")) {
                size_t E = I + 1;
                while (E < T.size() && T[E].Code != 0) ++E;
                B.EndBlk = {S, uint32_t(I), uint32_t(E)};
                I = E;
            }
            X.Blocks.push_back(std::move(B));
        }
    }
    NameIndex(X.Blocks, X.BlockNames);
}

// Entities of several ENTITIES sections go into one list, in file order. Those inside blocks are
// not here but in their TDxfBlock.
void TDxfDocument::IndexEntities() const {
    TIndex& X = *FIndex;
    X.Entities.clear();
    X.EntitiesValid = true;
    X.HandlesValid = false;
    for (uint32_t S = 0; S < FSections.size(); ++S) {
        if (FSections[S].Name != "ENTITIES") continue;
        const std::vector<TDxfTag>& T = FSections[S].Tags;
        // Skip "0 SECTION 2 ENTITIES" and stop before "0 ENDSEC".
        size_t From = 1;
        while (From < T.size() && T[From].Code != 0) ++From;
        size_t To = T.size();
        // A section that lacks its ENDSEC is read to its last tag.
        if (To > From && T[To - 1].Code == 0 && IsType(T[To - 1].Value, "ENDSEC")) --To;
        // As many as there are objects (children make it fewer): a big drawing's index is not copied as it grows.
        size_t Objects = 0;
        for (size_t I = From; I < To; ++I) Objects += T[I].Code == 0;
        X.Entities.reserve(X.Entities.size() + Objects);
        CollectEntities(S, T, From, To, X.Entities);
    }
}

const std::vector<TDxfLayer>& TDxfDocument::Layers() const { return Tables().Layers; }
const std::vector<TDxfLinetype>& TDxfDocument::Linetypes() const { return Tables().Linetypes; }
const std::vector<TDxfTextStyle>& TDxfDocument::TextStyles() const { return Tables().TextStyles; }
const std::vector<TDxfBlockRecord>& TDxfDocument::BlockRecords() const { return Tables().BlockRecords; }
const std::vector<TDxfBlock>& TDxfDocument::Blocks() const {
    if (!FIndex) FIndex = std::make_unique<TIndex>();
    if (!FIndex->BlocksValid) IndexBlocks();
    return FIndex->Blocks;
}
const std::vector<TDxfEntity>& TDxfDocument::Entities() const {
    if (!FIndex) FIndex = std::make_unique<TIndex>();
    if (!FIndex->EntitiesValid) IndexEntities();
    return FIndex->Entities;
}

int TDxfDocument::FindLayer(const QString& Name) const { return FindName(Tables().LayerNames, Name); }
int TDxfDocument::FindLinetype(const QString& Name) const { return FindName(Tables().LinetypeNames, Name); }
int TDxfDocument::FindTextStyle(const QString& Name) const { return FindName(Tables().StyleNames, Name); }
int TDxfDocument::FindBlock(const QString& Name) const {
    // Called for its effect: it builds BlockNames along with the blocks, and creates FIndex if
    // there is none yet.
    Blocks();
    return FindName(FIndex->BlockNames, Name);
}

// Searches all sections, not only the indexed ones. An unknown handle gives a default TDxfRange.
TDxfRange TDxfDocument::FindHandle(uint64_t Handle) const {
    // Must come before the test of HandlesValid, because rebuilding the blocks or entities clears
    // that flag.
    Index();
    TIndex& X = *FIndex;
    if (!X.HandlesValid) {
        X.Handles.clear();
        for (uint32_t S = 0; S < FSections.size(); ++S) {
            const std::vector<TDxfTag>& T = FSections[S].Tags;
            ForObjects(T, 0, T.size(), [&](size_t B, size_t E) {
                // emplace leaves an existing entry alone, so of two objects with the same handle
                // the first in the file is found. Objects without a handle are not entered.
                if (const uint64_t H = ObjectHandle(T, B, E)) X.Handles.emplace(H, TDxfRange{S, uint32_t(B), uint32_t(E)});
            });
        }
        X.HandlesValid = true;
    }
    const auto It = X.Handles.find(Handle);
    return It == X.Handles.end() ? TDxfRange{} : It->second;
}

// ---- Layer edits ----

namespace {
// The new value in the width of the old one when the old one was padded with blanks.
QByteArray Padded(std::string_view Old, const QByteArray& New) {
    if (!Old.empty() && Old[0] == ' ' && qsizetype(Old.size()) > New.size())
        return QByteArray(qsizetype(Old.size()) - New.size(), ' ') + New;
    return New;
}
} // namespace

// Writes only what differs from the tags, so a state equal to the stored one leaves the document
// unmodified. A bad Index throws before anything is touched. Inserting moves the tags behind the
// layer, so spans and ranges taken from this section earlier must be fetched again; positions in
// Layers() stay the same.
void TDxfDocument::SetLayerState(int Index, const TDxfLayerState& State) {
    const std::vector<TDxfLayer>& Ls = Layers();
    if (Index < 0 || size_t(Index) >= Ls.size()) throw EDxfError(ceBadArgument, CadErrorText(ceBadArgument));
    // A copy, since the steps below work with the range as it was before any insertion and add
    // Inserted to its end.
    const TDxfRange R = Ls[size_t(Index)].Range;
    std::vector<TDxfTag>& T = FSections[R.Section].Tags;
    // The colour is held to 1..255 so that the sign is free to mean on or off: 300 with On false
    // becomes -255. A colour of 0 could not carry a sign.
    const int Color = std::clamp(State.Color, 1, 255);
    const int64_t Signed = State.On ? Color : -Color;
    const bool Modern = FRelease >= TDxfRelease::R2000;

    auto FindCode = [&](int Code) -> size_t {
        for (size_t I = R.Begin + 1; I < R.End; ++I)
            if (T[I].Code == Code) return I;
        return SIZE_MAX;
    };
    auto SetValue = [&](size_t I, const QByteArray& Text) {
        // Padded returns a temporary and a tag holds only a view of its text, so the bytes have to
        // be copied into the arena by Store.
        T[I].Value = Store(Padded(T[I].Value, Text));
        T[I].Raw = 0;
        FModified = true;
    };
    size_t Inserted = 0;
    auto Insert = [&](size_t After, int Code, const QByteArray& Text) {
        TDxfTag N;
        N.Code = Code;
        N.Value = Store(Text);
        T.insert(T.begin() + std::ptrdiff_t(After + 1), N);
        ++Inserted;
        FModified = true;
    };

    // Without a 62 the tag goes in after the flags (70), or else after the name (2), or else
    // straight after the 0 tag, and so always inside the layer.
    size_t I62 = FindCode(62);
    if (I62 == SIZE_MAX) {
        size_t After = FindCode(70);
        if (After == SIZE_MAX) After = FindCode(2);
        if (After == SIZE_MAX) After = R.Begin;
        Insert(After, 62, DxfFormatInt(Signed));
    } else if (DxfToInt(T[I62].Value, 7) != Signed)
        SetValue(I62, DxfFormatInt(Signed));

    const TDxfRange R2{R.Section, R.Begin, uint32_t(R.End + Inserted)};
    // Reads Inserted afresh at each call, so its range grows with the layer: for a layer at 100 to
    // 108, adding 62 makes the end 109 and adding 290 makes it 110, and the search for 370 covers
    // both new tags.
    auto FindCode2 = [&](int Code) -> size_t {
        for (size_t I = R2.Begin + 1; I < R.End + Inserted; ++I)
            if (T[I].Code == Code) return I;
        return SIZE_MAX;
    };
    // Returns the first code of the list that the layer has, so the list is in order of preference
    // and a new tag goes in behind the best neighbour present.
    auto AfterOf = [&](std::initializer_list<int> Codes) -> size_t {
        for (int C : Codes)
            if (const size_t I = FindCode2(C); I != SIZE_MAX) return I;
        return R2.Begin;
    };
    const size_t I290 = FindCode2(290);
    if (I290 != SIZE_MAX) {
        // Both sides are compared as booleans, so a stored value other than 0 counts as plotting
        // and is not rewritten.
        if ((DxfToInt(T[I290].Value, 1) != 0) != State.Plot) SetValue(I290, State.Plot ? "1" : "0");
    } else if (!State.Plot && Modern)
        Insert(AfterOf({6, 62, 70, 2}), 290, "0");

    const size_t I370 = FindCode2(370);
    if (I370 != SIZE_MAX) {
        if (DxfToInt(T[I370].Value, lwDefault) != State.LineWeight) SetValue(I370, DxfFormatInt(State.LineWeight));
    } else if (State.LineWeight != lwDefault && Modern)
        Insert(AfterOf({290, 6, 62, 70, 2}), 370, DxfFormatInt(State.LineWeight));

    // The layer list is stale either way, since its values were read from the old tags. The handle
    // map holds positions, so it goes stale only when tags have moved. Ranges in other sections
    // stay good because they count from their own section's start.
    if (Inserted) {
        // Everything after the layer in its section has moved.
        FIndex->TablesValid = false;
        FIndex->HandlesValid = false;
        if (FSections[R.Section].Name == "BLOCKS") FIndex->BlocksValid = false;
        if (FSections[R.Section].Name == "ENTITIES") FIndex->EntitiesValid = false;
    } else {
        FIndex->TablesValid = false;
    }
}

// ---- Bytes of changed tags ----

std::string_view TDxfDocument::Store(std::string_view Bytes) {
    if (Bytes.empty()) return std::string_view("", 0);
    if (FArenaUsed + Bytes.size() > FArenaSize) {
        const size_t Size = std::max<size_t>(Bytes.size(), 64 * 1024);
        FArena.push_back(std::make_unique<char[]>(Size));
        FArenaSize = Size;
        FArenaUsed = 0;
    }
    char* P = FArena.back().get() + FArenaUsed;
    std::memcpy(P, Bytes.data(), Bytes.size());
    FArenaUsed += Bytes.size();
    return std::string_view(P, Bytes.size());
}

// ---- Writing ----

namespace {
class TOut {
public:
    explicit TOut(size_t Reserve) { FBuf.reserve(qsizetype(Reserve)); }
    void Raw(const char* P, size_t N) { FBuf.append(P, qsizetype(N)); }
    // Code 8 becomes "  8", 62 becomes " 62" and 370 stays as it is; a code of four digits is
    // written in full. The value gets no padding here, which is why Padded does it for edits.
    void Tag(int Code, std::string_view Value, const QByteArray& LineEnd) {
        // The code right-aligned in three places, as DXF files have it.
        char Digits[16];
        const qsizetype N = std::to_chars(Digits, Digits + sizeof Digits, Code).ptr - Digits;
        if (N < 3) FBuf.append(3 - N, ' ');
        FBuf.append(Digits, N);
        FBuf.append(LineEnd);
        FBuf.append(Value.data(), qsizetype(Value.size()));
        FBuf.append(LineEnd);
    }
    QByteArray Take() { return std::move(FBuf); }

private:
    QByteArray FBuf;
};
} // namespace

QByteArray TDxfDocument::Write() const { return WriteSkipping(nullptr); }

// Works on marks in Skip and leaves the document as it is. Only the OBJECTS, ENTITIES and BLOCKS
// sections can lose tags, but handles are gathered from all sections first, as an owner may stand
// anywhere in the file.
QByteArray TDxfDocument::WriteWithoutDangling() const {
    std::vector<std::vector<bool>> Skip(FSections.size());
    std::unordered_set<uint64_t> Held;
    for (uint32_t S = 0; S < FSections.size(); ++S) {
        const std::vector<TDxfTag>& T = FSections[S].Tags;
        Skip[S].assign(T.size(), false);
        ForObjects(T, 0, T.size(), [&](size_t B, size_t E) {
            if (const uint64_t H = ObjectHandle(T, B, E)) Held.insert(H);
        });
    }
    auto Drop = [&](uint32_t S, size_t B, size_t E) {
        for (size_t K = B; K < E; ++K) Skip[S][K] = true;
    };
    // Objects left out take what they own with them: repeated until nothing more goes.
    for (bool Changed = true; Changed;) {
        Changed = false;
        for (uint32_t S = 0; S < FSections.size(); ++S) {
            const std::vector<TDxfTag>& T = FSections[S].Tags;
            const bool Objects = FSections[S].Name == "OBJECTS";
            const bool Entities = FSections[S].Name == "ENTITIES" || FSections[S].Name == "BLOCKS";
            if (!Objects && !Entities) continue;
            ForObjects(T, 0, T.size(), [&](size_t B, size_t E) {
                if (Skip[S][B] || T[B].Code != 0 || IsType(T[B].Value, "ENDSEC") || IsType(T[B].Value, "SECTION")) return;
                if (E == B + 1) {
                    Drop(S, B, E);
                    Changed = true;
                    return;
                }
                if (!Objects) return;
                // The owner: the first 330 outside the 102 groups.
                int Depth = 0;
                uint64_t Owner = 0;
                bool HasOwner = false;
                for (size_t K = B + 1; K < E && !HasOwner; ++K) {
                    // Between a 102 that opens a group and the one starting with "}" a 330 is not
                    // the owner. With 102 {ACAD_REACTORS, 330 A, 102 }, 330 C the owner is C.
                    if (T[K].Code == 102) Depth = !DxfTrim(T[K].Value).starts_with("}");
                    else if (T[K].Code == 330 && !Depth) {
                        Owner = DxfToHandle(T[K].Value);
                        HasOwner = true;
                    }
                }
                // An owner of 0 means none, and such an object stays, as does one without a 330.
                // Taking its handle out of Held is what lets the objects it owns and the
                // dictionary entries that name it go as well.
                if (HasOwner && Owner && !Held.contains(Owner)) {
                    Held.erase(ObjectHandle(T, B, E));
                    Drop(S, B, E);
                    Changed = true;
                    return;
                }
                if (!IsType(T[B].Value, "DICTIONARY") && !IsType(T[B].Value, "ACDBDICTIONARYWDFLT")) return;
                // An entry is its name (3) and the object's handle (350, 360).
                for (size_t K = B + 1; K + 1 < E; ++K) {
                    // Name and handle go together, as either alone would break the pairing. The
                    // test of Skip keeps a pair already dropped from setting Changed again, which
                    // would make the outer loop endless.
                    if (T[K].Code != 3 || Skip[S][K] || (T[K + 1].Code != 350 && T[K + 1].Code != 360)) continue;
                    if (Held.contains(DxfToHandle(T[K + 1].Value))) continue;
                    Skip[S][K] = Skip[S][K + 1] = true;
                    Changed = true;
                }
            });
        }
    }
    return WriteSkipping(&Skip);
}

// Skip, if given, must have one list per section and one mark per tag, in the order of FSections;
// null writes everything. The document is not changed, not even for a new handle seed, which goes
// only into the output.
QByteArray TDxfDocument::WriteSkipping(const std::vector<std::vector<bool>>* Skip) const {
    size_t Reserve = size_t(FSource.size()) + 1024;
    // Only an estimate: the source size, plus 8 bytes a tag for sections with many tags. Too low a
    // figure costs a reallocation, not output.
    for (const TDxfSection& S : FSections)
        if (S.Tags.size() * 24 > Reserve / 4) Reserve += S.Tags.size() * 8;
    TOut Out(Reserve);
    Out.Raw(FPrefix.constData(), size_t(FPrefix.size()));
    const char* Src = FSource.constData();
    const TDxfTag* Seed = nullptr;
    QByteArray SeedText;
    if (FNextHandle) {
        const TDxfObject H = HeaderVariable("$HANDSEED");
        Seed = H.Find(5);
        // If $HANDSEED already holds FNextHandle, Seed goes back to null and the tag is copied
        // with its original bytes. Otherwise Seed points at the very tag in the section, so the
        // loop below can recognise it by its address.
        if (Seed && DxfToHandle(Seed->Value) != FNextHandle)
            SeedText = QByteArray::number(qulonglong(FNextHandle), 16).toUpper();
        else Seed = nullptr;
    }
    for (size_t SectionNo = 0; SectionNo < FSections.size(); ++SectionNo) {
        const TDxfSection& S = FSections[SectionNo];
        const std::vector<bool>* Left = Skip ? &(*Skip)[SectionNo] : nullptr;
        // Runs of unchanged tags are copied in one piece.
        size_t RunStart = 0, RunEnd = 0;
        auto Flush = [&] {
            if (RunEnd > RunStart) Out.Raw(Src + RunStart, RunEnd - RunStart);
            RunStart = RunEnd = 0;
        };
        for (size_t TagNo = 0; TagNo < S.Tags.size(); ++TagNo) {
            const TDxfTag& T = S.Tags[TagNo];
            if (Left && (*Left)[TagNo]) {
                Flush();
                continue;
            }
            if (T.Unchanged() && &T != Seed) {
                const size_t Start = T.RawStart(Src), Length = T.RawLength();
                // A tag that starts where the run ends extends it: a run of 100 to 110 followed by
                // a tag of 12 bytes at 110 becomes 100 to 122. Any gap in the source closes the
                // run and starts another.
                if (RunEnd == Start && RunEnd > RunStart) RunEnd += Length;
                else {
                    Flush();
                    RunStart = Start;
                    RunEnd = Start + Length;
                }
                continue;
            }
            // The pending run comes before this tag in the file, so it has to be written out
            // first.
            Flush();
            if (&T == Seed) Out.Tag(T.Code, std::string_view(SeedText.constData(), size_t(SeedText.size())), FLineEnd);
            else Out.Tag(T.Code, T.Value, FLineEnd);
        }
        // A run does not go on into the next section, so the last one is written here.
        Flush();
    }
    Out.Raw(FTrailer.constData(), size_t(FTrailer.size()));
    return Out.Take();
}

// QSaveFile writes to a temporary file and puts it in place of the target only in commit. If
// opening, writing or committing fails, the old file stays as it was and the caller gets an
// EDxfError.
void TDxfDocument::WriteFile(const QString& FileName) const {
    const QByteArray Bytes = Write();
    QSaveFile F(FileName);
    if (!F.open(QIODevice::WriteOnly) || F.write(Bytes) != Bytes.size() || !F.commit())
        throw EDxfError(ceWriteFile, CadErrorText(ceWriteFile));
}

std::unique_ptr<TDxfDocument> TDxfDocument::ReadFile(const QString& FileName) {
    return Read(DxfReadFileBytes(FileName, std::numeric_limits<qint64>::max()));
}
