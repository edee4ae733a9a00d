// Creation: new drawings from the R2000 skeleton, and the tables, blocks and entities the export adds.
#include "cad/DxfModel.h"
#include "cad/DxfSkeleton.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace {
// Angles arrive in radians but most DXF angle groups hold degrees: pi/2 is written as 90. The
// parameters of the ELLIPSE entity are the exception and are written unscaled.
constexpr double RadToDeg = 180.0 / std::numbers::pi;

// DXF handles are uppercase hexadecimal text without prefix or padding, so 31 becomes "1F".
QByteArray Hex(uint64_t H) { return QByteArray::number(qulonglong(H), 16).toUpper(); }

[[noreturn]] void BadArgument() { throw EDxfError(ceBadArgument, CadErrorText(ceBadArgument)); }

bool Finite(const TDxfPoint& P) { return std::isfinite(P.X) && std::isfinite(P.Y) && std::isfinite(P.Z); }
void CheckPoint(const TDxfPoint& P) {
    if (!Finite(P)) BadArgument();
}
// NaN and the infinities have no DXF number form, so they are refused here, before they can reach
// a tag.
void CheckNumber(double V) {
    if (!std::isfinite(V)) BadArgument();
}
} // namespace

// Collects the tags of one object with their bytes kept by the document.
class TDxfBuilder {
public:
    explicit TDxfBuilder(TDxfDocument& Doc) : D(Doc) {}
    TDxfBuilder& S(int Code, std::string_view V) { Tags.push_back(D.MakeTag(Code, V)); return *this; }
    TDxfBuilder& S(int Code, const QByteArray& V) { Tags.push_back(D.MakeTag(Code, V)); return *this; }
    // Without this overload a string literal would convert equally well to std::string_view and
    // QByteArray, and the call would be ambiguous.
    TDxfBuilder& S(int Code, const char* V) { return S(Code, std::string_view(V)); }
    // For text that may hold characters outside ASCII: it goes through the document's encoding
    // first, while S writes the bytes as given.
    TDxfBuilder& T(int Code, const QString& V) { return S(Code, D.Encode(V)); }
    TDxfBuilder& I(int Code, int64_t V) { return S(Code, DxfFormatInt(V)); }
    TDxfBuilder& R(int Code, double V) { return S(Code, DxfFormatDouble(V)); }
    TDxfBuilder& H(int Code, uint64_t V) { return S(Code, Hex(V)); }
    // DXF spreads a point over three codes ten apart, so Code 11 gives 11, 21 and 31. P2 stops
    // after the second, for the places where the format expects a flat point.
    TDxfBuilder& P(int Code, const TDxfPoint& Pt) { return R(Code, Pt.X).R(Code + 10, Pt.Y).R(Code + 20, Pt.Z); }
    TDxfBuilder& P2(int Code, double X, double Y) { return R(Code, X).R(Code + 10, Y); }
    TDxfDocument& D;
    std::vector<TDxfTag> Tags;
};

// The value is passed through Store, so a tag can outlive the temporary string it was made from,
// such as the results of Hex and DxfFormatDouble.
TDxfTag TDxfDocument::MakeTag(int Code, std::string_view Value) {
    TDxfTag T;
    T.Code = Code;
    T.Value = Store(Value);
    return T;
}

// The skeleton goes through the same Read as any drawing, so a new document starts with its
// sections and tables already in place. FCreated is what unlocks the editing methods below; on a
// document without it they raise ceBadArgument.
std::unique_ptr<TDxfDocument> TDxfDocument::Create() {
    std::unique_ptr<TDxfDocument> Doc = Read(QByteArray::fromRawData(DxfSkeletonR2000(), qsizetype(std::strlen(DxfSkeletonR2000()))));
    Doc->FCodePage = 1250;
    Doc->FCreated = true;
    return Doc;
}

// The name must match exactly. A missing section raises an error instead of giving a marker value,
// so callers index FSections with the result unchecked.
uint32_t TDxfDocument::SectionIndex(std::string_view Name) const {
    for (uint32_t I = 0; I < FSections.size(); ++I)
        if (FSections[I].Name == QByteArray::fromRawData(Name.data(), qsizetype(Name.size()))) return I;
    throw EDxfError(ceBadArgument, CadErrorText(ceBadArgument));
}

void TDxfDocument::InsertTableEntry(const QByteArray& Table, std::vector<TDxfTag>&& Tags) {
    if (!FCreated) BadArgument();
    TIndex& X = Tables();
    const auto It = X.TableEnds.constFind(Table);
    if (It == X.TableEnds.constEnd()) BadArgument();
    // A copy of the range, taken before the tags move. The insert goes at its Begin, so the new
    // entry lands just ahead of the tags that close the table.
    const TDxfRange End = It->first;
    std::vector<TDxfTag>& T = FSections[End.Section].Tags;
    T.insert(T.begin() + End.Begin, Tags.begin(), Tags.end());
    // The insert shifts the position of every later tag in the section, so the positions held by
    // the index are stale. The Add methods look their new entry up right after this and depend on
    // these flags being cleared.
    X.TablesValid = false;
    X.HandlesValid = false;
    FModified = true;
}

// Entities added between BlockStart and BlockEnd belong to the open block's record, all others to
// model space.
uint64_t TDxfDocument::CurrentOwner() const { return FInBlock ? FOpenBlockRecord : uint64_t(dxfHandleModelSpace); }

// Builds the tags shared by all entities: type, new handle, owner, layer and the current
// properties. The caller appends its own subclass data and hands the result to AddEntityTags. An
// open hatch is refused, so no entity can be added between HatchStart and HatchEnd.
std::vector<TDxfTag> TDxfDocument::EntityStart(std::string_view Type) {
    if (FHatch || !FCreated) BadArgument();
    TDxfBuilder B(*this);
    B.S(0, Type).H(5, NewHandle()).H(330, CurrentOwner()).S(100, "AcDbEntity").T(8, FCurLayer);
    // A property left at "by layer" is omitted, because a DXF reader assumes that when the group
    // is absent.
    if (!DxfSameName(FCurLinetype, QStringLiteral("BYLAYER"))) B.T(6, FCurLinetype);
    if (FCurColor != aciByLayer) B.I(62, FCurColor);
    if (FCurLineWeight != lwByLayer) B.I(370, FCurLineWeight);
    // Tags is a member of a local object, which the language does not move implicitly on return;
    // without std::move the vector would be copied.
    return std::move(B.Tags);
}

// Inside a block the tags only gather in FBlockTags, and BlockEnd puts them into the BLOCKS
// section in one piece. Outside a block they go straight into ENTITIES. The index may not exist
// yet, hence the null test.
void TDxfDocument::AddEntityTags(std::vector<TDxfTag>&& Tags) {
    FModified = true;
    if (FInBlock) {
        FBlockTags.insert(FBlockTags.end(), Tags.begin(), Tags.end());
        return;
    }
    const uint32_t S = SectionIndex("ENTITIES");
    std::vector<TDxfTag>& T = FSections[S].Tags;
    T.insert(T.end() - 1, Tags.begin(), Tags.end());   // before ENDSEC
    if (FIndex) {
        FIndex->EntitiesValid = false;
        FIndex->HandlesValid = false;
    }
}

// ---- Settings ----

void TDxfDocument::SetCodePage(uint32_t WindowsCodePage) {
    // From R2007 on DXF text is UTF-8, so a Windows code page can be chosen only for earlier
    // releases, and only one that DXF has a name for.
    if (!FCreated || FRelease >= TDxfRelease::R2007 || !DxfCodePageNumber(WindowsCodePage)) BadArgument();
    FCodePage = WindowsCodePage;
    const uint32_t S = SectionIndex("HEADER");
    std::vector<TDxfTag>& T = FSections[S].Tags;
    for (size_t I = 0; I + 1 < T.size(); ++I)
        if (T[I].Code == 9 && DxfTrim(T[I].Value) == "$DWGCODEPAGE" && T[I + 1].Code == 3) {
            // Only the header variable and FCodePage change; tags already stored keep the bytes
            // they were encoded with.
            T[I + 1] = MakeTag(3, DxfCodePageName(WindowsCodePage));
            FModified = true;
            return;
        }
}

void TDxfDocument::SetInsUnits(int Units) {
    if (!FCreated) BadArgument();
    const uint32_t S = SectionIndex("HEADER");
    std::vector<TDxfTag>& T = FSections[S].Tags;
    for (size_t I = 0; I + 1 < T.size(); ++I)
        if (T[I].Code == 9 && DxfTrim(T[I].Value) == "$INSUNITS" && T[I + 1].Code == 70) {
            T[I + 1] = MakeTag(70, DxfFormatInt(Units));
            FModified = true;
            return;
        }
    // Reached when the header has no $INSUNITS: the name and value pair is added just before the
    // closing ENDSEC, which is the last tag of the section.
    const TDxfTag Name = MakeTag(9, std::string_view("$INSUNITS")), Value = MakeTag(70, DxfFormatInt(Units));
    T.insert(T.end() - 1, {Name, Value});
    FModified = true;
}

void TDxfDocument::SetHeaderExtents(double MinX, double MinY, double MaxX, double MaxY) {
    // The comparisons are negated so that NaN fails them too. Testing the differences catches
    // infinities and also spans that overflow: -1e308 to 1e308 are both finite, but their distance
    // is not.
    if (!FCreated || !(MinX <= MaxX) || !(MinY <= MaxY) || !std::isfinite(MaxX - MinX) || !std::isfinite(MaxY - MinY))
        BadArgument();
    const uint32_t S = SectionIndex("HEADER");
    std::vector<TDxfTag>& T = FSections[S].Tags;
    // Rewrites the X and Y of one header variable in place. A variable that is missing from the
    // header is left out without an error, and a Z value (code 30) stays as it was.
    auto Set = [&](std::string_view Name, double X, double Y) {
        for (size_t I = 0; I < T.size(); ++I) {
            if (T[I].Code != 9 || DxfTrim(T[I].Value) != Name) continue;
            // The variable's values end at the next variable name (code 9) or at the end of the
            // section (code 0); going further would overwrite the points of other variables.
            for (size_t J = I + 1; J < T.size() && T[J].Code != 9 && T[J].Code != 0; ++J) {
                if (T[J].Code == 10) T[J] = MakeTag(10, DxfFormatDouble(X));
                else if (T[J].Code == 20) T[J] = MakeTag(20, DxfFormatDouble(Y));
            }
            return;
        }
    };
    Set("$EXTMIN", MinX, MinY);
    Set("$EXTMAX", MaxX, MaxY);
    FModified = true;
}

void TDxfDocument::SetCurrentLayer(const QString& Name) { FCurLayer = Name; }
void TDxfDocument::SetCurrentColor(int Color) {
    // 0 and 256 are the "by block" and "by layer" colours, which an entity may have. AddLayer is
    // stricter and takes 1 to 255, since a layer needs a colour of its own.
    if (Color < 0 || Color > 256) BadArgument();
    FCurColor = Color;
}
void TDxfDocument::SetCurrentLinetype(const QString& Name) { FCurLinetype = Name; }
void TDxfDocument::SetCurrentLineWeight(int LineWeight) {
    if (LineWeight < lwDefault || LineWeight > 211) BadArgument();
    FCurLineWeight = LineWeight;
}
void TDxfDocument::SetCurrentTextStyle(const QString& Name) { FCurStyle = Name; }

// ---- Tables ----

namespace {
// The length is counted in UTF-16 units, so a character outside the basic plane counts as two.
// Refusing '*' keeps callers from making names such as *Model_Space, which DXF reserves for its
// own blocks, and refusing '|' keeps out the names of xref-dependent entries.
bool NameOk(const QString& Name) {
    if (Name.isEmpty() || Name.size() > 255) return false;
    for (QChar C : Name)
        if (C.unicode() < 32 || C == u'<' || C == u'>' || C == u'/' || C == u'\\' || C == u'"' || C == u':' ||
            C == u';' || C == u'?' || C == u'*' || C == u'|' || C == u'=' || C == u'`')
            return false;
    return true;
}
} // namespace

int TDxfDocument::AddLayer(const QString& Name, int Color, bool On, const QString& Linetype, int LineWeight, bool Plot) {
    // An existing layer is returned as it is and the other arguments are ignored. This comes
    // before the FCreated test, so a lookup of a known name also works on a document that was read
    // from a file.
    if (const int I = FindLayer(Name); I >= 0) return I;
    if (!FCreated) BadArgument();
    if (!NameOk(Name) || Color < 1 || Color > 255 || LineWeight < lwDefault || LineWeight > 211) BadArgument();
    const QString Lt = Linetype.isEmpty() ? QStringLiteral("CONTINUOUS") : Linetype;
    // The linetype must already be in the table, so linetypes have to be added before the layers
    // that use them.
    if (FindLinetype(Lt) < 0) BadArgument();
    TDxfBuilder B(*this);
    // A layer that is off is stored as a negative colour: colour 7 switched off is written as -7.
    // This is why colour 0 cannot be allowed.
    B.S(0, "LAYER").H(5, NewHandle()).H(330, dxfHandleLayerTable).S(100, "AcDbSymbolTableRecord")
        .S(100, "AcDbLayerTableRecord").T(2, Name).I(70, 0).I(62, On ? Color : -Color).T(6, Lt);
    if (!Plot) B.I(290, 0);
    B.I(370, LineWeight).H(390, dxfHandlePlotStyleNormal);
    InsertTableEntry("LAYER", std::move(B.Tags));
    return FindLayer(Name);
}

int TDxfDocument::AddSimpleLinetype(const QString& Name, const QString& Description, std::span<const double> Elements) {
    if (const int I = FindLinetype(Name); I >= 0) return I;
    if (!FCreated) BadArgument();
    if (!NameOk(Name)) BadArgument();
    // The pattern length is the sum of absolute values because gaps are negative: a dash of 0.5
    // and a gap of -0.25 give 0.75. A zero element is a dot and adds nothing.
    double Total = 0;
    for (double E : Elements) {
        CheckNumber(E);
        Total += std::fabs(E);
    }
    TDxfBuilder B(*this);
    // Code 72 is the alignment, given as a character code; 65 is 'A', the only alignment DXF
    // defines.
    B.S(0, "LTYPE").H(5, NewHandle()).H(330, dxfHandleLtypeTable).S(100, "AcDbSymbolTableRecord")
        .S(100, "AcDbLinetypeTableRecord").T(2, Name).I(70, 0).T(3, Description).I(72, 65)
        .I(73, int64_t(Elements.size())).R(40, Total);
    for (double E : Elements) B.R(49, E).I(74, 0);
    InsertTableEntry("LTYPE", std::move(B.Tags));
    return FindLinetype(Name);
}

int TDxfDocument::AddComplexLinetype(const QString& Name, const QString& Description,
                                     std::span<const TDxfLinetypeElement> Elements) {
    if (const int I = FindLinetype(Name); I >= 0) return I;
    if (!FCreated) BadArgument();
    if (!NameOk(Name)) BadArgument();
    double Total = 0;
    for (const TDxfLinetypeElement& E : Elements) {
        CheckNumber(E.Length);
        CheckNumber(E.X);
        CheckNumber(E.Y);
        CheckNumber(E.Rotation);
        CheckNumber(E.Scale);
        Total += std::fabs(E.Length);
        // A text element refers to its style by handle, so the style must exist beforehand. All
        // elements are checked before a handle is taken or a tag is built, so a bad one leaves the
        // table untouched.
        if (!E.Text.isEmpty() && FindTextStyle(E.StyleName.isEmpty() ? QStringLiteral("STANDARD") : E.StyleName) < 0)
            BadArgument();
    }
    TDxfBuilder B(*this);
    B.S(0, "LTYPE").H(5, NewHandle()).H(330, dxfHandleLtypeTable).S(100, "AcDbSymbolTableRecord")
        .S(100, "AcDbLinetypeTableRecord").T(2, Name).I(70, 0).T(3, Description).I(72, 65)
        .I(73, int64_t(Elements.size())).R(40, Total);
    for (const TDxfLinetypeElement& E : Elements) {
        B.R(49, E.Length);
        if (E.Text.isEmpty()) {
            B.I(74, 0);
            continue;
        }
        const int St = FindTextStyle(E.StyleName.isEmpty() ? QStringLiteral("STANDARD") : E.StyleName);
        // The style index cannot be negative here, as the first loop has looked up the same name.
        // Flag 2 in code 74 marks an embedded text, and 75 is the shape number, which is 0 for
        // text.
        B.I(74, 2).I(75, 0).H(340, TextStyles()[size_t(St)].Handle).R(46, E.Scale).R(50, E.Rotation * RadToDeg)
            .R(44, E.X).R(45, E.Y).T(9, E.Text);
    }
    InsertTableEntry("LTYPE", std::move(B.Tags));
    return FindLinetype(Name);
}

int TDxfDocument::AddTextStyle(const QString& Name, const QString& Font, double Height, double Oblique,
                               double WidthFactor) {
    if (const int I = FindTextStyle(Name); I >= 0) return I;
    if (!FCreated) BadArgument();
    if (!NameOk(Name)) BadArgument();
    CheckNumber(Height);
    CheckNumber(Oblique);
    CheckNumber(WidthFactor);
    // Height 0 is allowed and means the style has no fixed height, so each text brings its own. A
    // width factor of 0 would flatten the letters and is refused.
    if (Height < 0 || WidthFactor <= 0) BadArgument();
    TDxfBuilder B(*this);
    // Code 42 is the last height used, which needs a usable value even when the style's own height
    // is 0; 2.5 is written then.
    B.S(0, "STYLE").H(5, NewHandle()).H(330, dxfHandleStyleTable).S(100, "AcDbSymbolTableRecord")
        .S(100, "AcDbTextStyleTableRecord").T(2, Name).I(70, 0).R(40, Height).R(41, WidthFactor)
        .R(50, Oblique * RadToDeg).I(71, 0).R(42, Height > 0 ? Height : 2.5).T(3, Font).S(4, std::string_view());
    InsertTableEntry("STYLE", std::move(B.Tags));
    return FindTextStyle(Name);
}

// ---- Blocks ----

void TDxfDocument::SetModelSpace() {
    if (FInBlock) BlockEnd();
}

namespace {
void BlockRecordTags(TDxfBuilder& B, uint64_t Handle, const QString& Name) {
    B.S(0, "BLOCK_RECORD").H(5, Handle).H(330, dxfHandleBlockRecordTable).S(100, "AcDbSymbolTableRecord")
        .S(100, "AcDbBlockTableRecord").T(2, Name);
}
} // namespace

// Opens a block: its record enters the BLOCK_RECORD table at once, while BLOCK and the entities
// that follow wait in FBlockTags for BlockEnd. Blocks cannot be nested, and a name already in use
// is refused.
void TDxfDocument::BlockStart(const QString& Name, const TDxfPoint& Base) {
    if (!FCreated || FInBlock || FHatch || !NameOk(Name) || FindBlock(Name) >= 0) BadArgument();
    CheckPoint(Base);
    // The handle is kept for the whole time the block is open, because BLOCK, ENDBLK and each
    // entity in between name this record as their owner.
    FOpenBlockRecord = NewHandle();
    FOpenBlockName = Name;
    TDxfBuilder R(*this);
    BlockRecordTags(R, FOpenBlockRecord, Name);
    InsertTableEntry("BLOCK_RECORD", std::move(R.Tags));
    TDxfBuilder B(*this);
    B.S(0, "BLOCK").H(5, NewHandle()).H(330, FOpenBlockRecord).S(100, "AcDbEntity").S(8, "0")
        .S(100, "AcDbBlockBegin").T(2, Name).I(70, 0).P(10, Base).T(3, Name).S(1, std::string_view());
    FBlockTags = std::move(B.Tags);
    FInBlock = true;
}

void TDxfDocument::BlockEnd() {
    if (!FInBlock) return;
    // A hatch still open must be finished while FInBlock is true, so that it gets this block as
    // owner and its tags land in FBlockTags ahead of ENDBLK.
    if (FHatch) HatchEnd();
    TDxfBuilder B(*this);
    B.S(0, "ENDBLK").H(5, NewHandle()).H(330, FOpenBlockRecord).S(100, "AcDbEntity").S(8, "0")
        .S(100, "AcDbBlockEnd");
    FBlockTags.insert(FBlockTags.end(), B.Tags.begin(), B.Tags.end());
    std::vector<TDxfTag>& T = FSections[SectionIndex("BLOCKS")].Tags;
    T.insert(T.end() - 1, FBlockTags.begin(), FBlockTags.end());
    FBlockTags.clear();
    FOpenBlockName.clear();
    FInBlock = false;
    FModified = true;
    if (FIndex) {
        FIndex->BlocksValid = false;
        FIndex->HandlesValid = false;
    }
}

void TDxfDocument::AddXref(const QString& Name, const QString& Path, const TDxfPoint& Point, double ScaleX,
                           double ScaleY, double ScaleZ, double Rotation) {
    if (!FCreated || FInBlock || FHatch || !NameOk(Name) || Path.isEmpty()) BadArgument();
    // The definition is made once per name. Further calls with the same name add only another
    // insert, and Path is not used then.
    if (FindBlock(Name) < 0) {
        const uint64_t Rec = NewHandle();
        TDxfBuilder R(*this);
        BlockRecordTags(R, Rec, Name);
        InsertTableEntry("BLOCK_RECORD", std::move(R.Tags));
        // The definition is an empty BLOCK and ENDBLK pair. Flag 4 in code 70 marks it as an
        // external reference, and code 1 holds the path where BlockStart writes an empty string.
        TDxfBuilder B(*this);
        B.S(0, "BLOCK").H(5, NewHandle()).H(330, Rec).S(100, "AcDbEntity").S(8, "0").S(100, "AcDbBlockBegin")
            .T(2, Name).I(70, 4).P(10, TDxfPoint{}).T(3, Name).T(1, Path);
        B.S(0, "ENDBLK").H(5, NewHandle()).H(330, Rec).S(100, "AcDbEntity").S(8, "0").S(100, "AcDbBlockEnd");
        std::vector<TDxfTag>& T = FSections[SectionIndex("BLOCKS")].Tags;
        T.insert(T.end() - 1, B.Tags.begin(), B.Tags.end());
        if (FIndex) {
            FIndex->BlocksValid = false;
            FIndex->HandlesValid = false;
        }
    }
    AddInsert(Name, Point, ScaleX, ScaleY, ScaleZ, Rotation);
}

// ---- Entities ----

void TDxfDocument::AddPoint(const TDxfPoint& P) {
    CheckPoint(P);
    TDxfBuilder B(*this);
    B.Tags = EntityStart("POINT");
    B.S(100, "AcDbPoint").P(10, P);
    AddEntityTags(std::move(B.Tags));
}

void TDxfDocument::AddLine(const TDxfPoint& P1, const TDxfPoint& P2) {
    CheckPoint(P1);
    CheckPoint(P2);
    TDxfBuilder B(*this);
    B.Tags = EntityStart("LINE");
    B.S(100, "AcDbLine").P(10, P1).P(11, P2);
    AddEntityTags(std::move(B.Tags));
}

// A bulge belongs to the segment that starts at its vertex and is written only when it is not 0,
// since a missing one means a straight segment. It is the tangent of a quarter of the arc's angle,
// so 1 is a half circle.
void TDxfDocument::AddPolyline(std::span<const TDxfVertex> Vertices, bool Closed) {
    if (Vertices.size() < 2) BadArgument();
    for (const TDxfVertex& V : Vertices) {
        CheckNumber(V.X);
        CheckNumber(V.Y);
        CheckNumber(V.Bulge);
    }
    TDxfBuilder B(*this);
    B.Tags = EntityStart("LWPOLYLINE");
    B.S(100, "AcDbPolyline").I(90, int64_t(Vertices.size())).I(70, Closed ? 1 : 0).R(43, 0.0);
    for (const TDxfVertex& V : Vertices) {
        B.P2(10, V.X, V.Y);
        if (V.Bulge != 0) B.R(42, V.Bulge);
    }
    AddEntityTags(std::move(B.Tags));
}

// Writes a chain of cubic Bezier pieces as one spline of degree 3. Neighbouring pieces share an
// end point, so n pieces need 3n + 1 points: 4, 7, 10 and so on; other counts are refused.
void TDxfDocument::AddBezier(std::span<const TDxfPoint> Points) {
    if (Points.size() < 4 || (Points.size() - 1) % 3 != 0) BadArgument();
    for (const TDxfPoint& P : Points) CheckPoint(P);
    const size_t Pieces = (Points.size() - 1) / 3;
    TDxfBuilder B(*this);
    B.Tags = EntityStart("SPLINE");
    B.S(100, "AcDbSpline").R(210, 0.0).R(220, 0.0).R(230, 1.0).I(70, 8).I(71, 3)
        .I(72, int64_t(Points.size() + 4)).I(73, int64_t(Points.size())).I(74, 0).R(42, 1e-10).R(43, 1e-10);
    // Bezier knots: each inner knot three times, the ends four times.
    B.R(40, 0.0);
    // For 7 points there are 2 pieces and the knots come out as 0 0 0 0 1 1 1 2 2 2 2: eleven,
    // matching the count of points + 4 written in code 72. The single knots before and after the
    // loop bring the ends to four.
    for (size_t K = 0; K <= Pieces; ++K)
        for (int M = 0; M < 3; ++M) B.R(40, double(K));
    B.R(40, double(Pieces));
    for (const TDxfPoint& P : Points) B.P(10, P);
    AddEntityTags(std::move(B.Tags));
}

// The corners are written in the order given, and a SOLID is outlined as 1, 2, 4, 3. A unit square
// is therefore passed as (0,0), (1,0), (0,1), (1,1); going round the outline would give a bow tie.
void TDxfDocument::AddSolid(const TDxfPoint& P1, const TDxfPoint& P2, const TDxfPoint& P3, const TDxfPoint& P4) {
    CheckPoint(P1);
    CheckPoint(P2);
    CheckPoint(P3);
    CheckPoint(P4);
    TDxfBuilder B(*this);
    B.Tags = EntityStart("SOLID");
    B.S(100, "AcDbTrace").P(10, P1).P(11, P2).P(12, P3).P(13, P4);
    AddEntityTags(std::move(B.Tags));
}

void TDxfDocument::AddCircle(const TDxfPoint& Centre, double Radius) {
    CheckPoint(Centre);
    CheckNumber(Radius);
    if (Radius <= 0) BadArgument();
    TDxfBuilder B(*this);
    B.Tags = EntityStart("CIRCLE");
    B.S(100, "AcDbCircle").P(10, Centre).R(40, Radius);
    AddEntityTags(std::move(B.Tags));
}

// Angles are in radians, and a DXF arc runs counterclockwise from start to end. The entity carries
// two subclass parts: centre and radius as in a circle, then the angles.
void TDxfDocument::AddArc(const TDxfPoint& Centre, double Radius, double StartAngle, double EndAngle) {
    CheckPoint(Centre);
    CheckNumber(Radius);
    CheckNumber(StartAngle);
    CheckNumber(EndAngle);
    if (Radius <= 0) BadArgument();
    TDxfBuilder B(*this);
    B.Tags = EntityStart("ARC");
    B.S(100, "AcDbCircle").P(10, Centre).R(40, Radius).S(100, "AcDbArc").R(50, StartAngle * RadToDeg)
        .R(51, EndAngle * RadToDeg);
    AddEntityTags(std::move(B.Tags));
}

namespace {
// An ellipse's major axis must be the longer one: a ratio above 1 turns the axes by a quarter.
void NormaliseEllipse(TDxfPoint& Major, double& Ratio, double& Start, double& End) {
    if (Ratio <= 1.0) return;
    Major = TDxfPoint{-Major.Y * Ratio, Major.X * Ratio, 0};
    Ratio = 1.0 / Ratio;
    Start -= std::numbers::pi / 2;
    End -= std::numbers::pi / 2;
}

// The arguments of an ellipse, entity or hatch edge, checked; the major axis comes back normalised.
TDxfPoint CheckedEllipse(const TDxfPoint& Centre, const TDxfPoint& MajorAxis, double& Ratio, double& Start,
                         double& End) {
    CheckPoint(Centre);
    CheckPoint(MajorAxis);
    CheckNumber(Ratio);
    CheckNumber(Start);
    CheckNumber(End);
    if (Ratio <= 0 || (MajorAxis.X == 0 && MajorAxis.Y == 0)) BadArgument();
    TDxfPoint Major = MajorAxis;
    NormaliseEllipse(Major, Ratio, Start, End);
    return Major;
}
} // namespace

void TDxfDocument::AddEllipse(const TDxfPoint& Centre, const TDxfPoint& MajorAxis, double Ratio, double StartParam,
                              double EndParam) {
    const TDxfPoint Major = CheckedEllipse(Centre, MajorAxis, Ratio, StartParam, EndParam);
    TDxfBuilder B(*this);
    B.Tags = EntityStart("ELLIPSE");
    // The major axis is relative to the centre, not a second point in the drawing. The start and
    // end parameters stay in radians here, unlike the angles of an arc.
    B.S(100, "AcDbEllipse").P(10, Centre).P(11, Major).R(210, 0.0).R(220, 0.0).R(230, 1.0).R(40, Ratio)
        .R(41, StartParam).R(42, EndParam);
    AddEntityTags(std::move(B.Tags));
}

void TDxfDocument::AddText(const QString& Text, const TDxfPoint& Point, double Height, double Rotation,
                           double Oblique) {
    CheckPoint(Point);
    CheckNumber(Height);
    CheckNumber(Rotation);
    CheckNumber(Oblique);
    if (Height <= 0) BadArgument();
    QString Line = Text;
    // A DXF value occupies one line, so a line break inside the text would split the tag and spoil
    // all that follows. Each break character becomes a space, so CR LF gives two.
    Line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    TDxfBuilder B(*this);
    B.Tags = EntityStart("TEXT");
    B.S(100, "AcDbText").P(10, Point).R(40, Height).T(1, Line);
    if (Rotation != 0) B.R(50, Rotation * RadToDeg);
    if (Oblique != 0) B.R(51, Oblique * RadToDeg);
    if (!DxfSameName(FCurStyle, QStringLiteral("STANDARD"))) B.T(7, FCurStyle);
    // TEXT carries the AcDbText marker twice; the second opens the part for vertical alignment,
    // which is left at its default.
    B.S(100, "AcDbText");
    AddEntityTags(std::move(B.Tags));
}

void TDxfDocument::AddInsert(const QString& BlockName, const TDxfPoint& Point, double ScaleX, double ScaleY,
                             double ScaleZ, double Rotation) {
    CheckPoint(Point);
    CheckNumber(ScaleX);
    CheckNumber(ScaleY);
    CheckNumber(ScaleZ);
    CheckNumber(Rotation);
    // A block may not insert itself, as that would nest without end. A scale of 0 is refused
    // because it would flatten the block.
    if (FindBlock(BlockName) < 0 || (FInBlock && DxfSameName(BlockName, FOpenBlockName)) || ScaleX == 0 || ScaleY == 0 ||
        ScaleZ == 0)
        BadArgument();
    TDxfBuilder B(*this);
    B.Tags = EntityStart("INSERT");
    B.S(100, "AcDbBlockReference").T(2, BlockName).P(10, Point);
    if (ScaleX != 1) B.R(41, ScaleX);
    if (ScaleY != 1) B.R(42, ScaleY);
    if (ScaleZ != 1) B.R(43, ScaleZ);
    if (Rotation != 0) B.R(50, Rotation * RadToDeg);
    AddEntityTags(std::move(B.Tags));
}

// ---- Hatches ----

void TDxfDocument::HatchStart() {
    if (FHatch || !FCreated) BadArgument();
    FHatch = std::make_unique<THatch>();
}

void TDxfDocument::HatchAddPath() {
    if (!FHatch) BadArgument();
    TDxfBuilder B(*this);
    B.I(92, 1);
    FHatch->Tags.push_back(B.Tags[0]);
    // Remembers the index of the edge count tag pushed next, so that the count can be raised as
    // edges arrive. An index stays valid when the vector grows, where a pointer would not.
    FHatch->PathEdgeCount.push_back(FHatch->Tags.size());
    FHatch->Tags.push_back(MakeTag(93, std::string_view("0")));
    ++FHatch->Paths;
}


void TDxfDocument::HatchAddLineEdge(const TDxfPoint& P1, const TDxfPoint& P2) {
    if (!FHatch || FHatch->PathEdgeCount.empty()) BadArgument();
    CheckPoint(P1);
    CheckPoint(P2);
    TDxfBuilder B(*this);
    B.I(72, 1).P2(10, P1.X, P1.Y).P2(11, P2.X, P2.Y);
    FHatch->Tags.insert(FHatch->Tags.end(), B.Tags.begin(), B.Tags.end());
    ++FHatch->Edges;
    // Raises the edge count of the current path in place, from "2" to "3" for example. Only the
    // last path can still receive edges, hence back().
    FHatch->Tags[FHatch->PathEdgeCount.back()].Value = Store(DxfFormatInt(DxfToInt(FHatch->Tags[FHatch->PathEdgeCount.back()].Value) + 1));
}

void TDxfDocument::HatchAddArcEdge(const TDxfPoint& Centre, double Radius, double StartAngle, double EndAngle,
                                   bool CounterClockwise) {
    if (!FHatch || FHatch->PathEdgeCount.empty()) BadArgument();
    CheckPoint(Centre);
    CheckNumber(Radius);
    CheckNumber(StartAngle);
    CheckNumber(EndAngle);
    if (Radius <= 0) BadArgument();
    TDxfBuilder B(*this);
    // The direction is given in code 73, so an edge can run clockwise, which an ARC entity cannot.
    B.I(72, 2).P2(10, Centre.X, Centre.Y).R(40, Radius).R(50, StartAngle * RadToDeg).R(51, EndAngle * RadToDeg)
        .I(73, CounterClockwise ? 1 : 0);
    FHatch->Tags.insert(FHatch->Tags.end(), B.Tags.begin(), B.Tags.end());
    ++FHatch->Edges;
    FHatch->Tags[FHatch->PathEdgeCount.back()].Value = Store(DxfFormatInt(DxfToInt(FHatch->Tags[FHatch->PathEdgeCount.back()].Value) + 1));
}

void TDxfDocument::HatchAddEllipseEdge(const TDxfPoint& Centre, const TDxfPoint& MajorAxis, double Ratio,
                                       double StartParam, double EndParam, bool CounterClockwise) {
    if (!FHatch || FHatch->PathEdgeCount.empty()) BadArgument();
    const TDxfPoint Major = CheckedEllipse(Centre, MajorAxis, Ratio, StartParam, EndParam);
    TDxfBuilder B(*this);
    // In a hatch edge the ellipse parameters are written in degrees, whereas AddEllipse writes
    // them in radians. Centre and axis are flat here, with no Z.
    B.I(72, 3).P2(10, Centre.X, Centre.Y).P2(11, Major.X, Major.Y).R(40, Ratio).R(50, StartParam * RadToDeg)
        .R(51, EndParam * RadToDeg).I(73, CounterClockwise ? 1 : 0);
    FHatch->Tags.insert(FHatch->Tags.end(), B.Tags.begin(), B.Tags.end());
    ++FHatch->Edges;
    FHatch->Tags[FHatch->PathEdgeCount.back()].Value = Store(DxfFormatInt(DxfToInt(FHatch->Tags[FHatch->PathEdgeCount.back()].Value) + 1));
}

void TDxfDocument::HatchAddBezierEdge(const TDxfPoint& P0, const TDxfPoint& P1, const TDxfPoint& P2,
                                      const TDxfPoint& P3) {
    if (!FHatch || FHatch->PathEdgeCount.empty()) BadArgument();
    CheckPoint(P0);
    CheckPoint(P1);
    CheckPoint(P2);
    CheckPoint(P3);
    TDxfBuilder B(*this);
    // A single cubic piece as a spline edge: degree 3, neither rational nor periodic, 8 knots and
    // 4 control points. The knots are four zeros and four ones, the one-piece case of the pattern
    // in AddBezier.
    B.I(72, 4).I(94, 3).I(73, 0).I(74, 0).I(95, 8).I(96, 4);
    for (double K : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0}) B.R(40, K);
    for (const TDxfPoint* P : {&P0, &P1, &P2, &P3}) B.P2(10, P->X, P->Y);
    FHatch->Tags.insert(FHatch->Tags.end(), B.Tags.begin(), B.Tags.end());
    ++FHatch->Edges;
    FHatch->Tags[FHatch->PathEdgeCount.back()].Value = Store(DxfFormatInt(DxfToInt(FHatch->Tags[FHatch->PathEdgeCount.back()].Value) + 1));
}

// Assembles the collected paths into one solid-filled HATCH entity. A hatch without a path or
// without an edge is dropped silently and adds nothing to the drawing.
void TDxfDocument::HatchEnd() {
    if (!FHatch) BadArgument();
    // FHatch is emptied first, because EntityStart refuses to work while a hatch is open. It also
    // leaves the document ready for another HatchStart when the hatch turns out to be empty.
    std::unique_ptr<THatch> H = std::move(FHatch);
    if (H->Paths == 0 || H->Edges == 0) return;   // nothing to fill
    TDxfBuilder B(*this);
    B.Tags = EntityStart("HATCH");
    B.S(100, "AcDbHatch").R(10, 0.0).R(20, 0.0).R(30, 0.0).R(210, 0.0).R(220, 0.0).R(230, 1.0).S(2, "SOLID")
        .I(70, 1).I(71, 0).I(91, int64_t(H->Paths));
    // Each path ends with its count of source boundary objects (none).
    for (size_t P = 0; P < H->PathEdgeCount.size(); ++P) {
        // PathEdgeCount points at the edge count, and the path's flag tag stands one before it.
        // With one line edge in the first of two paths, the counts are at 1 and 8: the first path
        // copies tags 0 to 6 and the second starts at 7.
        const size_t From = H->PathEdgeCount[P] - 1;
        const size_t To = P + 1 < H->PathEdgeCount.size() ? H->PathEdgeCount[P + 1] - 1 : H->Tags.size();
        B.Tags.insert(B.Tags.end(), H->Tags.begin() + std::ptrdiff_t(From), H->Tags.begin() + std::ptrdiff_t(To));
        B.I(97, 0);
    }
    B.I(75, 0).I(76, 1).I(98, 0);
    AddEntityTags(std::move(B.Tags));
}
