/*
 * Test helpers that put drawings before outside readers and bring the answers into a form that can
 * be compared. Some run a child process (ezdxf under Python, libredwg-web under Node, GDAL's
 * ogrinfo) and parse its line-based output. Dump turns a parsed DXF document into text lines with
 * rounded reals and without raw handles, so two files can be compared line by line. The GDAL
 * counting functions foretell from the same document model what ogrinfo should report, under the
 * same keys the parser of its output builds. The rest makes input: a stand-alone fake conversion
 * helper that crashes on demand, a character repertoire and seeded layer tables.
 */
#include "CadTestSupport.h"
#include "TestSupport.h"

#include "cad/DwgDrawingData.h"
#include "cad/DwgHelper.h"
#include "cad/DwgObject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <set>
#include <span>
#include "TestPaths.h"

// Tries the candidates in order and takes the first that holds a README.md, so a bare folder of
// the right name is not enough. An empty string means that neither was found.
QString CadSamplesFolder() {
    // The shared folder sits beside the project's checkout (or beside the folder of work trees).
    for (const char* Rel : {"/../shared/cad-samples", "/../../shared/cad-samples"}) {
        const QString Dir = QDir::cleanPath(SourcePath(Rel));
        if (QFile::exists(Dir + QStringLiteral("/README.md"))) return Dir;
    }
    return {};
}

// Script is handed over as text with -c, and Arguments reach it as sys.argv[1:]. The result is its
// standard output. Failure also gives an empty array, so a script must print something for its
// success to be told from a failure; Error is written just on failure.
QByteArray RunPython(const QString& Script, const QStringList& Arguments, QString* Error) {
    QProcess P;
    P.setProgram(QStringLiteral("/usr/bin/python3"));
    P.setArguments(QStringList{QStringLiteral("-c"), Script} + Arguments);
    P.start();
    // waitForFinished also returns false when the interpreter could not be started, so a missing
    // Python ends here too. The limit is 300000 ms, five minutes.
    if (!P.waitForFinished(300000) || P.exitStatus() != QProcess::NormalExit || P.exitCode() != 0) {
        if (Error) *Error = QString::fromUtf8(P.readAllStandardError());
        return {};
    }
    return P.readAllStandardOutput();
}

bool EzdxfAvailable() {
    // The print matters: success is read from output that is not empty. The static keeps the
    // answer for the whole test run, so the interpreter is started once for this question.
    static const bool Available = !RunPython(QStringLiteral("import ezdxf; print(1)"), {}).isEmpty();
    return Available;
}

// Reads the checker's output as blocks, each from a "file" line to an "end" line, and sorts the
// lines between by their first word. One run of the interpreter serves all the files.
std::map<QString, TEzdxfResult> EzdxfCheck(const QStringList& Files) {
    const QString Script = QString::fromUtf8(ReadAll(SourcePath("/tests/cad/ezdxf_check.py")));
    QString Error;
    const QByteArray Out = RunPython(Script, Files, &Error);
    EXPECT_FALSE(Out.isEmpty()) << Error.toStdString();
    std::map<QString, TEzdxfResult> R;
    // Points into the map while a block is open. Insertions into a std::map do not move its other
    // elements, so the pointer stays good as further files are added.
    TEzdxfResult* Cur = nullptr;
    for (const QByteArray& Line : Out.split('\n')) {
        const std::string L = Line.toStdString();
        if (Line.startsWith("file ")) {
            Cur = &R[QString::fromUtf8(Line.mid(5))];
        } else if (!Cur || Line == "end") {
            // Text outside a block is skipped here, including the empty piece that split leaves
            // after the last newline. This branch must come before those that write through Cur,
            // since they need it not to be null.
            Cur = Line == "end" ? nullptr : Cur;
        } else if (Line.startsWith("recover ")) {
            sscanf(L.c_str(), "recover errors=%d fixes=%d", &Cur->Errors, &Cur->Fixes);
        } else if (Line.startsWith("error ") || Line.startsWith("fix ")) {
            Cur->Messages.push_back(L);
        } else if (Line.startsWith("version ")) {
            Cur->Version = L;
        } else if (Line.startsWith("exception ")) {
            Cur->Exception = L;
        } else {
            // Whatever has no known first word is a record of the drawing's content, kept in the
            // order printed.
            Cur->Records.push_back(L);
        }
    }
    return R;
}

std::string JoinedLines(const std::vector<std::string>& Lines) {
    std::string R;
    for (const std::string& L : Lines) R += L + "\n";
    return R;
}

// Expects a file ezdxf reads without exception, errors or fixes, and returns its records less the
// linetype and text style ones. The lookup by File throws if the checker did not report the file
// under exactly the path it was given.
std::vector<std::string> EzdxfRecordsWithoutStyles(const QString& File) {
    const TEzdxfResult R = EzdxfCheck({File}).at(File);
    EXPECT_EQ(R.Exception, "");
    EXPECT_EQ(R.Errors, 0) << JoinedLines(R.Messages);
    EXPECT_EQ(R.Fixes, 0) << JoinedLines(R.Messages);
    std::vector<std::string> Own;
    // rfind with position 0 can match just at the start, so this tests for a prefix; "ltype "
    // further along in a record does not drop it.
    for (const std::string& L : R.Records)
        if (L.rfind("ltype ", 0) != 0 && L.rfind("style ", 0) != 0) Own.push_back(L);
    return Own;
}

// A file that cannot be opened and an empty file give the same empty result.
QByteArray ReadAll(const QString& FileName) {
    QFile F(FileName);
    if (!F.open(QIODevice::ReadOnly)) return {};
    return F.readAll();
}

void WriteAll(const QString& FileName, const QByteArray& Bytes) {
    QFile F(FileName);
    if (F.open(QIODevice::WriteOnly)) F.write(Bytes);
}

namespace {
// Rounds to four decimals before printing, so 1.23456 gives "1.2346". The test against 0 turns a
// negative zero into a plain one: -0.00001 rounds to -0 and would otherwise print as "-0.0000",
// differing from another writer's "0.0000".
QString Fixed(double V)
{
    const double R = std::round(V * 1e4) / 1e4;
    return QString::number(R == 0 ? 0.0 : R, 'f', 4);
}

// The objects (from each 0 tag to the next) of a run of tags.
std::vector<TDxfObject> Objects(std::span<const TDxfTag> Tags)
{
    std::vector<TDxfObject> R;
    for (size_t I = 0; I < Tags.size();) {
        // The search starts one past I, so the object's own 0 tag does not end it, and each round
        // takes at least one tag.
        size_t End = I + 1;
        while (End < Tags.size() && Tags[End].Code != 0) ++End;
        R.emplace_back(Tags.subspan(I, End - I));
        I = End;
    }
    return R;
}

// A value of a tag as both sides write it: reals rounded, handles only as pointing at something kept.
QString Value(const TDxfDocument& Doc, const TDxfTag& T)
{
    // The group code decides the form, so the same number written as "1", "1.0" or with padding
    // compares equal once it is parsed and printed again.
    switch (DwgGroupKind(T.Code)) {
    case TDwgGroupKind::Real:
    case TDwgGroupKind::Point: return Fixed(DxfToDouble(T.Value));
    case TDwgGroupKind::Short:
    case TDwgGroupKind::Long:
    case TDwgGroupKind::Char: return QString::number(DxfToInt(T.Value));
    case TDwgGroupKind::Handle: {
        // A later release's object is left out of a DWG, and a reference to it with it.
        const TDxfRange R = Doc.FindHandle(DxfToHandle(T.Value));
        // Handle numbers are given out afresh by each writer and cannot be compared. What is left
        // is whether the reference leads anywhere: "h" for an object that is kept, "0" for a
        // missing one or one of a later release.
        return R.Valid() && !DwgLaterReleaseKind(Doc.Object(R).Type()) ? QStringLiteral("h") : QStringLiteral("0");
    }
    // Binary chunks are hexadecimal text in a DXF; case and outer blanks carry no meaning, so both
    // are evened out.
    case TDwgGroupKind::Binary: return QString::fromLatin1(QByteArray(T.Value.data(), qsizetype(T.Value.size())).trimmed().toUpper());
    case TDwgGroupKind::String: return Doc.Decode(T.Value);
    default: return Fixed(DxfToDouble(T.Value));    // the y and z of points
    }
}

// The extended data of an object, by application.
QString XData(const TDxfDocument& Doc, const TDxfObject& O)
{
    // Collects "code=value" items from the first 1001 tag on. With 1001 A, 1001 B and one 1070
    // item, A is taken out again when B arrives, leaving B and its item.
    QStringList Items;
    bool In = false;
    for (const TDxfTag& T : O.Tags()) {
        if (T.Code == 1001) In = true;
        if (!In || T.Code < 1000) continue;
        // A brace is "{" or "}"; other text is no item.
        if (T.Code == 1002 && DxfTrim(T.Value) != "{" && DxfTrim(T.Value) != "}") continue;
        // An application without items holds nothing (DWG keeps none).
        if (T.Code == 1001 && !Items.isEmpty() && Items.back().startsWith(QLatin1String("1001="))) Items.removeLast();
        // A layer (1003) only as being there: one reader gives its handle as a number.
        Items << QString::number(T.Code) + '=' +
                     (T.Code == 1001 ? Doc.Decode(T.Value).toUpper() : T.Code == 1003 ? QStringLiteral("layer") : Value(Doc, T));
    }
    // The loop drops an empty application when the next one begins; the last has no successor, so
    // it is checked here.
    if (!Items.isEmpty() && Items.back().startsWith(QLatin1String("1001="))) Items.removeLast();
    // The leading blank lets callers append the result straight to a line; an object without
    // extended data adds nothing.
    return Items.isEmpty() ? QString() : QStringLiteral(" xdata ") + Items.join(' ');
}

// The name of the table record or object a handle group points at.
QString NameAt(const TDxfDocument& Doc, const TDxfObject& O, int Code)
{
    // Follows the handle to its target and gives the target's group 2 in upper case, since names
    // survive a rewrite and handle numbers do not. A handle that leads nowhere gives an empty
    // string.
    const TDxfRange R = Doc.FindHandle(O.Handle(Code));
    return R.Valid() ? Doc.Decode(Doc.Object(R).String(2)).toUpper() : QString();
}

// Application ids, dimension styles (the variables a reader's DXF writes when they differ from nought,
// absent ones at the writer's metric values), views and UCSs.
void DumpTables(const TDxfDocument& Doc, QStringList& R)
{
    const TDxfSection* Tables = Doc.FindSection("TABLES");
    if (!Tables) return;
    // Application ids are gathered apart and sorted at the end, so their order in the table does
    // not count. The other records go to R in table order.
    QStringList Appids;
    for (const TDxfObject& O : Objects(Tables->Tags)) {
        const std::string_view Type = O.Type();
        const QString Name = Doc.Decode(O.String(2)).toUpper();
        if (Type == "APPID") {
            Appids << QStringLiteral("appid ") + Name + XData(Doc, O);
        } else if (Type == "DIMSTYLE") {
            QString Line = QStringLiteral("dimstyle ") + Name + QStringLiteral(" post=") + Doc.Decode(O.String(3));
            const std::pair<int, double> Values[] = {{40, 1}, {41, 2.5}, {42, 0.625}, {43, 3.75}, {44, 1.25},
                                                     {140, 2.5}, {141, 2.5}, {147, 0.625}, {271, 2}, {176, 0},
                                                     {177, 0}, {178, 0}};
            // An absent group prints as its default, so a writer that omits it and one that spells
            // it out agree. Codes 176 to 178 are colours and go through DwgColourNumber; the
            // others, whole numbers included, go through Fixed, so an absent 271 reads "2.0000".
            for (const auto& [Code, Default] : Values)
                Line += ' ' + QString::number(Code) + '=' +
                        (Code >= 176 && Code <= 178 ? QString::number(DwgColourNumber(O.Int(Code, 0))) : Fixed(O.Double(Code, Default)));
            Line += QStringLiteral(" style=") + NameAt(Doc, O, 340);
            R << Line + XData(Doc, O);
        } else if (Type == "VIEW") {
            QStringList P{QStringLiteral("view"), Name};
            // Group 31 is the z of the view direction, which is (0, 0, 1) when not given; the
            // other groups fall back to 0.
            for (int Code : {10, 20, 40, 41, 11, 21, 31, 12, 22, 32, 50}) P << Fixed(O.Double(Code, Code == 31 ? 1 : 0));
            R << P.join(' ') + XData(Doc, O);
        } else if (Type == "UCS") {
            QStringList P{QStringLiteral("ucs"), Name};
            for (int Code : {10, 20, 30, 11, 21, 31, 12, 22, 32}) P << Fixed(O.Double(Code, 0));
            R << P.join(' ') + XData(Doc, O);
        } else if (Type == "VPORT" && Name == QLatin1String("*ACTIVE")) {
            // The active viewport gets a line just for its extended data; without any it leaves no
            // trace in the dump.
            if (const QString X = XData(Doc, O); !X.isEmpty()) R << QStringLiteral("vport *ACTIVE") + X;
        }
    }
    Appids.sort();
    R << Appids;
}

// The objects below the named object dictionary and the table records' extension dictionaries, by their
// path of names: XRECORDs with their items, variables, groups, multiline styles, layouts (later releases'
// objects left out, as the DWG writer leaves them).
void DumpObjects(const TDxfDocument& Doc, QStringList& R)
{
    const TDxfSection* Section = Doc.FindSection("OBJECTS");
    if (!Section) return;
    std::vector<TDxfObject> All = Objects(Section->Tags);
    // Objects cuts at every 0 tag, so the section's own opening tags may come out as a first
    // object. It must go, as the root dictionary is looked for at the front below.
    if (!All.empty() && All.front().Type() == "SECTION") All.erase(All.begin());
    // Follows dictionary entries down and writes a line for each object it knows how to describe.
    // It is a std::function so that the lambda can call itself through the captured reference.
    std::function<void(const TDxfObject&, const QString&, int)> Walk = [&](const TDxfObject& O, const QString& Path, int Depth) {
        const std::string_view Type = O.Type();
        // The depth limit ends the walk when dictionaries refer back to one another; without it
        // such a cycle would recurse for ever.
        if (Depth > 32 || DwgLaterReleaseKind(Type)) return;
        if (Type == "DICTIONARY") {
            QString Name;
            for (const TDxfTag& T : O.Tags()) {
                // Extended data closes the list of entries, and its tags are not entries.
                if (T.Code == 1001) break;
                // An entry is a name (3) followed by a handle (350 or 360). Name is null until a 3
                // is met and is reset after use, so a 360 ahead of the first name, such as that of
                // the dictionary's own extension dictionary, is not taken for an entry.
                if (T.Code == 3) Name = Doc.Decode(T.Value).toUpper();
                else if ((T.Code == 350 || T.Code == 360) && !Name.isNull()) {
                    const TDxfRange Item = Doc.FindHandle(DxfToHandle(T.Value));
                    // The path grows by one name per level from an empty root, as in
                    // "/ACAD_GROUP/G1". It identifies the object in place of its handle.
                    if (Item.Valid()) Walk(Doc.Object(Item), Path + '/' + Name, Depth + 1);
                    Name = QString();
                }
            }
            // A dictionary writes no line of its own, so an empty one does not show in the dump.
            return;
        }
        QStringList P;
        if (Type == "XRECORD") {
            // Data is set once the subclass marker is passed, which keeps handles and owners
            // before it out. Cloning is set just until the next tag: a 280 there is the cloning
            // flag and is dropped, later ones are content. So the marker, 280 1, 280 7 and 40 2.5
            // give "280=7 40=2.5000".
            bool Data = false, Cloning = false;
            for (const TDxfTag& T : O.Tags()) {
                if (T.Code >= 1000) break;
                if (T.Is(100, "AcDbXrecord")) Data = Cloning = true;
                else if (Data && Cloning && T.Code == 280) Cloning = false;
                else if (Data) P << QString::number(T.Code) + '=' + Value(Doc, T), Cloning = false;
            }
        } else if (Type == "DICTIONARYVAR") {
            P << Doc.Decode(O.String(1));
        } else if (Type == "GROUP") {
            // Members are counted, not listed, because their 340 groups are handles.
            int Count = 0;
            for (const TDxfTag& T : O.Tags()) Count += T.Code == 340 ? 1 : 0;
            P << Doc.Decode(O.String(300)) << QString::number(O.Int(70, 0)) << QString::number(Count);
        } else if (Type == "MLINESTYLE") {
            for (const TDxfTag& T : O.Tags())
                if (T.Code == 49) P << Fixed(DxfToDouble(T.Value));
        } else if (Type == "LAYOUT") {
            // Its own part: name, tab order, block; a paper layout's limits.
            const auto Tags = O.Tags();
            // A layout starts with its plot settings, which use some of the same codes, group 1
            // among them. Reading from behind the AcDbLayout marker keeps the two apart; if the
            // marker is missing, the min gives an empty part and the defaults apply.
            size_t At = 0;
            while (At < Tags.size() && !Tags[At].Is(100, "AcDbLayout")) ++At;
            const TDxfObject Part(Tags.subspan(std::min(At + 1, Tags.size())));
            const TDxfRange Record = Doc.FindHandle(Part.Handle(330));
            const QString Block = Record.Valid() ? Doc.Decode(Doc.Object(Record).String(2)).toUpper() : QString();
            P << Doc.Decode(Part.String(1)) << QString::number(Part.Int(71, 0)) << Block;
            // Model space limits are left out of the comparison. A layout whose block record
            // cannot be found has an empty Block and so does print its limits.
            if (Block != QLatin1String("*MODEL_SPACE")) {
                for (int Code : {10, 20, 11, 21}) P << Fixed(Part.Double(Code, 0));
                // The kind of what it names as its last active viewport.
                const TDxfRange Viewport = Doc.FindHandle(Part.Handle(331));
                if (Viewport.Valid()) P << QStringLiteral("vp=") + QString::fromLatin1(Doc.Object(Viewport).Type().data(), qsizetype(Doc.Object(Viewport).Type().size()));
            }
        } else {
            // Kinds without a branch above are passed over without a line.
            return;
        }
        R << QStringLiteral("object ") + QString::fromLatin1(Type.data(), qsizetype(Type.size())) + ' ' + Path + ' ' +
                 P.join(' ') + XData(Doc, O);
    };
    // By DXF convention the first object of the section is the named object dictionary, the root
    // of all the paths.
    if (!All.empty() && All.front().Type() == "DICTIONARY") Walk(All.front(), QString(), 0);
    // Extension dictionaries of table records.
    if (const TDxfSection* Tables = Doc.FindSection("TABLES"))
        for (const TDxfObject& O : Objects(Tables->Tags)) {
            // True inside the {ACAD_XDICTIONARY group. The closing 102 "}" sets it back to false,
            // so a 360 elsewhere in the record is not followed.
            bool In = false;
            for (const TDxfTag& T : O.Tags()) {
                if (T.Code == 102) In = DxfTrim(T.Value) == "{ACAD_XDICTIONARY";
                else if (In && T.Code == 360) {
                    const TDxfRange X = Doc.FindHandle(DxfToHandle(T.Value));
                    if (X.Valid())
                        Walk(Doc.Object(X), QString::fromLatin1(O.Type().data(), qsizetype(O.Type().size())) + ' ' +
                                                Doc.Decode(O.String(2)).toUpper(), 0);
                }
            }
        }
}

} // namespace

// The drawing in lines that two writers of the same model agree on: layers, linetypes, blocks and the
// entities of each block, model space and paper space, with their layer and geometry.
QStringList Dump(const TDxfDocument& Doc)
{
    // Apart from the application ids, lines follow the document's own order, so two files match
    // line by line just when they hold their records in the same order. Layer names keep their
    // case here, while entities give their layer in upper case.
    QStringList R;
    for (const TDxfLayer& L : Doc.Layers())
        R << QStringLiteral("layer %1 color=%2 on=%3 frozen=%4 plot=%5 lw=%6 lt=%7")
                 .arg(L.Name).arg(L.Color).arg(L.On).arg(L.Frozen).arg(L.Plot).arg(L.LineWeight).arg(L.Linetype.toUpper()) +
                 XData(Doc, Doc.Object(L.Range));
    for (const TDxfLinetype& L : Doc.Linetypes()) {
        QStringList Elements;
        for (double E : L.Elements) Elements << Fixed(E);
        R << QStringLiteral("ltype %1 %2").arg(L.Name.toUpper(), Elements.join(' ')) + XData(Doc, Doc.Object(L.Range));
    }
    for (const TDxfTextStyle& S : Doc.TextStyles())
        R << QStringLiteral("style %1 %2 h=%3 w=%4 o=%5").arg(S.Name.toUpper(), S.Font).arg(Fixed(S.Height))
                 .arg(Fixed(S.WidthFactor)).arg(Fixed(S.Oblique)) + XData(Doc, Doc.Object(S.Range));
    // Scalars with their defaults by kind; strings; repeated groups in order.
    struct TKind {
        // Group code and the value printed when the group is absent, so leaving out a default and
        // writing it give the same line.
        std::vector<std::pair<int, double>> Numbers;
        std::vector<int> Strings;
        // Codes that may occur many times; each occurrence is printed as it comes among the tags,
        // so x and y of successive vertices stay interleaved.
        std::vector<int> Repeated;
    };
    // Says what of each kind is compared; a group not named here or handled in Entity can differ
    // unnoticed, as the bulges of an LWPOLYLINE do. POLYLINE's entry is empty but needed, since a
    // kind without one prints "?". An ellipse without group 42 prints "6.2832", a full turn.
    static const std::map<std::string_view, TKind> Kinds = {
        {"POINT", {{{10, 0}, {20, 0}}, {}, {}}},
        {"LINE", {{{10, 0}, {20, 0}, {11, 0}, {21, 0}}, {}, {}}},
        {"CIRCLE", {{{10, 0}, {20, 0}, {40, 0}}, {}, {}}},
        {"ARC", {{{10, 0}, {20, 0}, {40, 0}, {50, 0}, {51, 0}}, {}, {}}},
        {"ELLIPSE", {{{10, 0}, {20, 0}, {11, 0}, {21, 0}, {40, 1}, {41, 0}, {42, 2 * std::numbers::pi}}, {}, {}}},
        {"SOLID", {{{10, 0}, {20, 0}, {11, 0}, {21, 0}, {12, 0}, {22, 0}, {13, 0}, {23, 0}}, {}, {}}},
        {"TRACE", {{{10, 0}, {20, 0}, {11, 0}, {21, 0}, {12, 0}, {22, 0}, {13, 0}, {23, 0}}, {}, {}}},
        {"TEXT", {{{10, 0}, {20, 0}, {40, 0}, {50, 0}, {51, 0}, {41, 1}, {72, 0}, {73, 0}}, {1}, {}}},
        {"MTEXT", {{{10, 0}, {20, 0}, {40, 0}, {41, 0}, {71, 1}}, {}, {}}},
        {"ATTDEF", {{{10, 0}, {20, 0}, {40, 0}}, {1, 2}, {}}},
        {"INSERT", {{{10, 0}, {20, 0}, {41, 1}, {42, 1}, {43, 1}, {50, 0}, {70, 1}, {71, 1}, {44, 0}, {45, 0}}, {2}, {}}},
        {"LWPOLYLINE", {{}, {}, {10, 20}}},
        {"SPLINE", {{{71, 3}}, {}, {40, 10, 20}}},
        {"POLYLINE", {{}, {}, {}}},
        {"DIMENSION", {{{10, 0}, {20, 0}, {11, 0}, {21, 0}, {13, 0}, {23, 0}, {14, 0}, {24, 0}, {15, 0}, {25, 0},
                       {16, 0}, {26, 0}, {42, 0}}, {2}, {}}},
        {"RAY", {{{10, 0}, {20, 0}, {30, 0}, {11, 0}, {21, 0}, {31, 0}}, {}, {}}},
        {"XLINE", {{{10, 0}, {20, 0}, {30, 0}, {11, 0}, {21, 0}, {31, 0}}, {}, {}}},
        {"3DFACE", {{{10, 0}, {20, 0}, {30, 0}, {11, 0}, {21, 0}, {31, 0}, {12, 0}, {22, 0}, {32, 0}, {13, 0}, {23, 0},
                    {33, 0}, {70, 0}}, {}, {}}},
        {"LEADER", {{{72, 0}, {73, 3}}, {}, {10, 20}}},
        {"TOLERANCE", {{{10, 0}, {20, 0}, {11, 1}, {21, 0}}, {1}, {}}},
        {"VIEWPORT", {{{10, 0}, {20, 0}, {40, 0}, {41, 0}, {12, 0}, {22, 0}, {45, 0}, {51, 0}}, {}, {}}},
        {"HATCH", {{{91, 0}}, {2}, {}}},
    };
    // Writes one line per entity: where it lies, type, layer, colour, then the groups its kind
    // names and the special cases below. An absent colour reads 256, which is BYLAYER, and an
    // absent layer reads "0".
    auto Entity = [&](const QString& Where, const TDxfEntity& E) {
        const TDxfObject O = E.Object(Doc);
        QStringList Parts{QStringLiteral("entity"), Where, QString::fromLatin1(E.Type.data(), qsizetype(E.Type.size())),
                          Doc.Decode(O.String(8, "0")).toUpper(), QString::number(O.Int(62, 256))};
        const auto Kind = Kinds.find(E.Type);
        if (Kind == Kinds.end()) {
            Parts << QStringLiteral("?");
        } else {
            for (const auto& [Code, Default] : Kind->second.Numbers) Parts << Fixed(O.Double(Code, Default));
            for (int Code : Kind->second.Strings) Parts << Doc.Decode(O.String(Code));
            for (const TDxfTag& T : O.Tags())
                if (std::find(Kind->second.Repeated.begin(), Kind->second.Repeated.end(), T.Code) !=
                    Kind->second.Repeated.end())
                    Parts << Fixed(DxfToDouble(T.Value));
        }
        if (E.Type == "MTEXT") {
            // Long MTEXT is split: the leading pieces stand in groups 3 and the last in group 1.
            // Joining them in that order makes the result independent of where a writer cut the
            // text.
            QString Text;
            for (const TDxfTag& T : O.Tags())
                if (T.Code == 3) Text += Doc.Decode(T.Value);
            Parts << Text + Doc.Decode(O.String(1));
        }
        // Bit 1 says that the polyline is closed; the other flags are not compared.
        if (E.Type == "LWPOLYLINE") Parts << QString::number(O.Int(70, 0) & 1);
        // Keeps the dimension's type (the low three bits) and the ordinate's axis (64). The bits
        // 32 and 128 are masked out, so 160 and 0 both print "0" and 33 prints "1".
        if (E.Type == "DIMENSION") Parts << QString::number(O.Int(70, 0) & (7 | 64));
        if (E.Type == "DIMENSION") Parts << Doc.Decode(O.String(3, "STANDARD")).toUpper();
        if (E.Type == "POLYLINE") {
            // Keeps closed (1), 3D polyline (8), mesh (16), mesh closed the other way (32) and
            // polyface (64); curve and linetype bits are dropped. The counts in 71 and 72 follow
            // for a mesh.
            const int64_t Flags = O.Int(70, 0) & (1 | 8 | 16 | 32 | 64);
            Parts << QString::number(Flags);
            if (Flags & 16) Parts << QString::number(O.Int(71, 0)) << QString::number(O.Int(72, 0));
        }
        // Sub-entities: their kind, place (z only of a 3D polyline's vertices: the others lie in the
        // polyline's plane) and text.
        if (E.Children.Valid()) {
            // True for a plain 2D polyline. An insert's attributes are not flat in this sense and
            // print their z.
            const bool Flat = E.Type == "POLYLINE" && !(O.Int(70, 0) & (8 | 16 | 64));
            const std::span<const TDxfTag> Tags = Doc.Tags(E.Children);
            for (size_t I = 0; I < Tags.size();) {
                size_t End = I + 1;
                while (End < Tags.size() && Tags[End].Code != 0) ++End;
                const TDxfObject C(Tags.subspan(I, End - I));
                Parts << QString::fromLatin1(C.Type().data(), qsizetype(C.Type().size()));
                // The closing SEQEND has no place of its own, so its type alone is printed.
                if (C.Type() != "SEQEND") {
                    Parts << Fixed(C.Double(10)) << Fixed(C.Double(20));
                    if (!Flat) Parts << Fixed(C.Double(30));
                }
                if (C.Type() == "ATTRIB") Parts << Doc.Decode(C.String(1)) << Doc.Decode(C.String(2));
                // Bit 128 without 64 marks a face record: 128 & 192 is 128, while a corner point
                // with both bits gives 192 and is left out. The four groups are the face's corner
                // numbers.
                if (C.Type() == "VERTEX" && (C.Int(70, 0) & 192) == 128)     // a polyface's face
                    for (int Code : {71, 72, 73, 74}) Parts << QString::number(C.Int(Code, 0));
                // The items are joined with blanks later, so the blank XData puts in front is
                // taken off.
                if (const QString X = XData(Doc, C); !X.isEmpty()) Parts << X.trimmed();
                I = End;
            }
        }
        R << Parts.join(' ') + XData(Doc, O);
    };
    for (const TDxfBlock& B : Doc.Blocks()) {
        // The two spaces' entities follow; the further paper spaces' (*Paper_Space0, ...) are a block's.
        const QString Upper = B.Name.toUpper();
        if (Upper == QLatin1String("*MODEL_SPACE") || Upper == QLatin1String("*PAPER_SPACE")) continue;
        // A block's extended data sits on its block record, not on the block, so the record is
        // found by name, without regard to case. With -1 the block's line goes without it.
        const int Record = [&] {
            for (size_t I = 0; I < Doc.BlockRecords().size(); ++I)
                if (Doc.BlockRecords()[I].Name.toUpper() == B.Name.toUpper()) return int(I);
            return -1;
        }();
        R << QStringLiteral("block %1 xref=%2 path=%3 base=%4,%5")
                 .arg(B.Name.toUpper()).arg(B.IsXref()).arg(B.XrefPath).arg(Fixed(B.BaseX), Fixed(B.BaseY)) +
                 (Record < 0 ? QString() : XData(Doc, Doc.Object(Doc.BlockRecords()[size_t(Record)].Range)));
        for (const TDxfEntity& E : B.Entities) Entity(B.Name.toUpper(), E);
    }
    // Two passes put all model space lines before the paper space ones, so it does not matter how
    // a writer mixed the two in the section.
    for (bool Paper : {false, true})
        for (const TDxfEntity& E : Doc.Entities())
            if (E.PaperSpace == Paper) Entity(Paper ? "paper" : "model", E);
    DumpTables(Doc, R);
    DumpObjects(Doc, R);
    return R;
}

bool DwgReaderReady()
{
    // Looks for the installed package folder without starting Node. The answer is kept for the
    // run, so a package installed meanwhile is not noticed.
    static const bool Ready = QFileInfo::exists(DwgHelperFolder() + "/node_modules/@mlightcad/libredwg-web");
    return Ready;
}

// libredwg-web's own reader's error code for each file (the helper converts what it can even with a CRC
// error, so its code is asked for directly).
std::map<QString, int> LibreDwgErrors(const QStringList& Files)
{
    QProcess P;
    // The flag makes V8 compile WebAssembly with its baseline compiler alone. The script gets the
    // helper folder first, then the files.
    P.start(DwgNodeProgram(), QStringList{"--liftoff-only", SourcePath("/tests/cad/dwg_check.mjs"), DwgHelperFolder()} + Files);
    EXPECT_TRUE(P.waitForFinished(300000));
    std::map<QString, int> R;
    for (const QByteArray& Line : P.readAllStandardOutput().split('\n')) {
        // The last " error " is the separator, since a path may contain the same words: "file /t/a
        // error b.dwg error 64" gives the path "/t/a error b.dwg" and the code 64.
        const qsizetype At = Line.lastIndexOf(" error ");
        if (Line.startsWith("file ") && At > 0) R[QString::fromUtf8(Line.mid(5, At - 5))] = Line.mid(At + 7).toInt();
    }
    // Each file must have been answered. The map holds a path once, so a file listed twice in
    // Files fails this check.
    EXPECT_EQ(R.size(), size_t(Files.size())) << P.readAllStandardError().constData();
    return R;
}

// Returns what follows "layer " on each such line, for all the files in one list in the order
// printed, with nothing to mark where one file ends. At least one layer is expected overall.
QStringList LibreDwgLayers(const QStringList& Files)
{
    QProcess P;
    P.start(DwgNodeProgram(), QStringList{"--liftoff-only", SourcePath("/tests/cad/dwg_layers.mjs"), DwgHelperFolder()} + Files);
    EXPECT_TRUE(P.waitForFinished(300000));
    QStringList R;
    for (const QByteArray& Line : P.readAllStandardOutput().split('\n'))
        if (Line.startsWith("layer ")) R << QString::fromUtf8(Line.mid(6));
    EXPECT_FALSE(R.isEmpty()) << P.readAllStandardError().constData();
    return R;
}

bool GdalAvailable()
{
    // Tried once per run. If ogrinfo is not installed it does not start, waitForFinished returns
    // false and the answer is no.
    static const bool Available = [] {
        QProcess P;
        P.start(QStringLiteral("ogrinfo"), {QStringLiteral("--version")});
        return P.waitForFinished(60000) && P.exitStatus() == QProcess::NormalExit && P.exitCode() == 0;
    }();
    return Available;
}

namespace {

// The driver gives a name's characters past ASCII as "\\U+015A".
QString GdalUnescape(QString Text)
{
    static const QRegularExpression Escape(QStringLiteral("\\\\U\\+([0-9A-Fa-f]{4,6})"));
    // Searches from the start again after each replacement, because the offsets have moved. A
    // replacement is shorter than the escape it stands for, so the loop ends.
    for (QRegularExpressionMatch M = Escape.match(Text); M.hasMatch(); M = Escape.match(Text)) {
        const char32_t Code = M.captured(1).toUInt(nullptr, 16);
        // Going through UCS-4 gives a surrogate pair for a code above FFFF, which a single QChar
        // could not hold.
        Text.replace(M.capturedStart(), M.capturedLength(), QString::fromUcs4(&Code, 1));
    }
    return Text;
}

} // namespace

// Lets ogrinfo list every layer and feature, read-only, and gathers the layer names and a count
// per layer and geometry kind. Output collects what helps to explain a failed comparison.
TGdalCadRead GdalCadRead(const QString& File)
{
    TGdalCadRead R;
    QProcess P;
    P.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), File});
    if (!P.waitForFinished(300000) || P.exitStatus() != QProcess::NormalExit) {
        // The child is killed and waited for, so no process still has the file open when the
        // caller goes on.
        P.kill();
        P.waitForFinished();
        R.Output = QStringLiteral("ogrinfo did not finish");
        return R;
    }
    R.Output = QString::fromUtf8(P.readAllStandardError());
    QString Layer;
    for (const QByteArray& Raw : P.readAllStandardOutput().split('\n')) {
        const QString Line = QString::fromUtf8(Raw);
        // GDAL may open a file with another driver, so the line naming the CAD driver is required
        // along with a clean exit code.
        if (Line.contains(QLatin1String("using driver `CAD' successful"))) R.Opened = P.exitCode() == 0;
        if (Line.startsWith(QLatin1String("Layer name: "))) {
            R.Layers << GdalUnescape(Line.mid(12));
            R.Output += Line + QLatin1Char('\n');
        } else if (Line.startsWith(QLatin1String("OGRFeature("))) {
            // A feature's header names its layer, and the fields after it are counted under that
            // name. The last "):" is used so that a name containing those signs stays whole: in
            // "OGRFeature(A):12" it is at 12, and 12 - 11 leaves the one letter A.
            Layer = GdalUnescape(Line.mid(11, Line.lastIndexOf(QLatin1String("):")) - 11));
        } else if (Line.startsWith(QLatin1String("  cadgeom_type (String) = "))) {
            // The fixed text before the value is 26 characters long. The key, such as "A CADLine",
            // has the form GdalCount uses, so the two maps can be compared directly.
            ++R.Features[Layer + QLatin1Char(' ') + Line.mid(26)];
        }
    }
    // Sorted so that a comparison does not depend on the order in which the driver lists layers.
    R.Layers.sort();
    return R;
}

namespace {

// What GDAL's CAD driver makes of each kind: its name for it, nothing (read and left out), or a stop
// (it reads no further entity of the space).
enum class TGdalKind { Named, Left, Stop };

// Sorts one entity by its type and, for polylines and inserts, by its flags or repeat counts. Name
// has a meaning just when the result is Named.
TGdalKind GdalKindOf(const TDxfDocument& Doc, const TDxfEntity& E, QString& Name)
{
    static const std::map<std::string_view, QString> Names{
        {"LINE", "CADLine"},       {"CIRCLE", "CADCircle"},   {"ARC", "CADArc"},         {"POINT", "CADPoint"},
        {"TEXT", "CADText"},       {"MTEXT", "CADMText"},     {"ELLIPSE", "CADEllipse"}, {"SPLINE", "CADSpline"},
        {"SOLID", "CADSolid"},     {"LWPOLYLINE", "CADLWPolyline"}, {"3DFACE", "CADFace3D"},
        {"ATTDEF", "CADAttdef"},   {"RAY", "CADUnknown"},     {"XLINE", "CADUnknown"},
    };
    const TDxfObject O = E.Object(Doc);
    if (E.Type == "POLYLINE") {
        const int64_t Flags = O.Int(70, 0);
        if (Flags & 16) return TGdalKind::Stop;     // a polygon mesh
        // The polyface bit is asked before the 3D one. A plain 2D polyline has neither, leaves
        // Name empty and is thus Left.
        Name = Flags & 64 ? QStringLiteral("CADUnknown") : Flags & 8 ? QStringLiteral("CADPolyline3D") : QString();
        return Name.isEmpty() ? TGdalKind::Left : TGdalKind::Named;
    }
    // An insert repeated in columns or rows stops the driver. A single one has no name of its own,
    // but GdalCount goes on into its block.
    if (E.Type == "INSERT") return O.Int(70, 1) > 1 || O.Int(71, 1) > 1 ? TGdalKind::Stop : TGdalKind::Left;
    if (E.Type == "HATCH" || E.Type == "TRACE") return TGdalKind::Left;
    const auto It = Names.find(E.Type);
    // A type not in the table and not handled above counts as a stop.
    if (It == Names.end()) return TGdalKind::Stop;
    Name = It->second;
    return TGdalKind::Named;
}

// Counts the entities under Layer (a block's under its insert's layer, nested ones too); false at a stop.
bool GdalCount(const TDxfDocument& Doc, std::span<const TDxfEntity> Entities, const QString* Layer,
               std::map<QString, int>& Counts, QString& StoppedAt, int Depth)
{
    for (const TDxfEntity& E : Entities) {
        if (E.PaperSpace) continue;
        const TDxfObject O = E.Object(Doc);
        // Layer is null at the top, where an entity counts under its own layer. Inside a block the
        // insert's layer is passed down and wins at every depth: a line on B in a block inserted
        // on A counts as "A CADLine".
        const QString Own = Layer ? *Layer : Doc.Decode(O.String(8));
        QString Name;
        const TGdalKind Kind = GdalKindOf(Doc, E, Name);
        if (Kind == TGdalKind::Stop) {
            // Counts made before this point stay in the map, since the driver has already read
            // those entities.
            StoppedAt = QString::fromLatin1(E.Type.data(), qsizetype(E.Type.size()));
            return false;
        }
        if (Kind == TGdalKind::Named) ++Counts[Own + QLatin1Char(' ') + Name];
        // The depth limit ends the descent when a block inserts itself, directly or through
        // others.
        if (E.Type == "INSERT" && Depth < 16) {
            const QString Block = Doc.Decode(O.String(2));
            // A block of a single entity gives nothing (a model space of one is read).
            for (const TDxfBlock& B : Doc.Blocks())
                if (B.Name.compare(Block, Qt::CaseInsensitive) == 0 && B.Entities.size() > 1 &&
                    !GdalCount(Doc, B.Entities, &Own, Counts, StoppedAt, Depth + 1))
                    return false;
        }
    }
    return true;
}

} // namespace

// Gives the counts up to the end of model space or up to the first stop. StoppedAt, if wanted,
// receives the type that stopped the reading, or an empty string if nothing did.
std::map<QString, int> GdalCadKinds(const TDxfDocument& Doc, QString* StoppedAt)
{
    std::map<QString, int> R;
    QString Stop;
    GdalCount(Doc, Doc.Entities(), nullptr, R, Stop, 0);
    if (StoppedAt) *StoppedAt = Stop;
    return R;
}

bool GdalStopsAt(const TDxfDocument& Doc, const TDxfEntity& Entity)
{
    QString Name;
    return GdalKindOf(Doc, Entity, Name) == TGdalKind::Stop;
}

std::vector<std::map<QString, int>> GdalCadPrefixes(const TDxfDocument& Doc)
{
    // Element n holds the counts after the first n model space entities, so the list opens with an
    // empty map. Two lines and a circle on layer 0 give four elements, the last with "0 CADLine"
    // at 2 and "0 CADCircle" at 1.
    std::vector<std::map<QString, int>> R{{}};
    std::map<QString, int> Counts;
    QString Stop;
    for (const TDxfEntity& E : Doc.Entities()) {
        if (E.PaperSpace) continue;
        // Counts carries on from one entity to the next. If an insert stops halfway through its
        // block, the part already added does not get into R, because the loop ends before the
        // push.
        if (!GdalCount(Doc, std::span(&E, 1), nullptr, Counts, Stop, 0)) break;
        R.push_back(Counts);
    }
    return R;
}

// Builds a helper folder whose script answers requests with Dxf after a set number of crashes. A
// positive Crashes kills that many requests for the main engine first, 0 none, and a negative
// number aborts on every one. Requests for libdxfrw are answered at once. The caller gets the
// folder's path.
QString CrashingDwgHelper(const QByteArray& Dxf, int Crashes)
{
    const QString Folder = TestTempFolder();
    for (const char* Package : {"libredwg-web", "libdxfrw-web"}) {
        // The folders must be made first, as WriteAll creates a file but not the folders above it.
        QDir().mkpath(Folder + "/node_modules/@mlightcad/" + Package);
        WriteAll(Folder + "/node_modules/@mlightcad/" + Package + "/package.json", "{}");
    }
    WriteAll(Folder + "/drawing.dxf", Dxf);
    // The counter lives in a file because each crash ends the process, and with it anything held
    // in memory. With 1, the first request writes 0 and dies; the next, in a new process, reads 0
    // and is answered.
    WriteAll(Folder + "/crashes", QByteArray::number(Crashes));
    // The script reports a request as taken before it may crash, so a caller can tell a crash
    // during work from one before it. The libdxfrw answer is marked partial and comes after a line
    // of idle talk, which the caller has to skip.
    WriteAll(Folder + "/dwg2dxf.mjs",
             "import fs from 'node:fs';\n"
             "import readline from 'node:readline';\n"
             "const dxf = fs.readFileSync(new URL('drawing.dxf', import.meta.url));\n"
             "const counter = new URL('crashes', import.meta.url);\n"
             "readline.createInterface({ input: process.stdin }).on('line', (line) => {\n"
             "  const r = JSON.parse(line);\n"
             "  console.log('@ard-dwg-taken');\n"
             "  const left = parseInt(fs.readFileSync(counter, 'utf8'), 10);\n"
             "  if (r.engine !== 'libdxfrw' && left === 0) {\n"
             "    fs.writeFileSync(r.output, dxf);\n"
             "    console.log('@ard-dwg ' + JSON.stringify({ code: 0, engine: 'libredwg', partial: false, message: '' }));\n"
             "    return;\n"
             "  }\n"
             "  if (r.engine !== 'libdxfrw' && left < 0) process.abort();\n"
             "  if (r.engine !== 'libdxfrw') { fs.writeFileSync(counter, String(left - 1)); process.kill(process.pid, 'SIGKILL'); }\n"
             "  fs.writeFileSync(r.output, dxf);\n"
             "  console.log('the engine talks');\n"
             "  console.log('@ard-dwg ' + JSON.stringify({ code: 0, engine: 'libdxfrw', partial: true, message: 'paper space' }));\n"
             "});\n");
    return Folder;
}

QString Windows1250Repertoire() {
    static const char16_t Upper[] =
        u"\u20AC\u201A\u201E\u2026\u2020\u2021\u2030\u0160\u2039\u015A\u0164\u017D\u0179\u2018\u2019\u201C\u201D\u2022"
        u"\u2013\u2014\u2122\u0161\u203A\u015B\u0165\u017E\u017A\u00A0\u02C7\u02D8\u0141\u00A4\u0104\u00A6\u00A7\u00A8"
        u"\u00A9\u015E\u00AB\u00AC\u00AD\u00AE\u017B\u00B0\u00B1\u02DB\u0142\u00B4\u00B5\u00B6\u00B7\u00B8\u0105\u015F"
        u"\u00BB\u013D\u02DD\u013E\u017C\u0154\u00C1\u00C2\u0102\u00C4\u0139\u0106\u00C7\u010C\u00C9\u0118\u00CB\u011A"
        u"\u00CD\u00CE\u010E\u0110\u0143\u0147\u00D3\u00D4\u0150\u00D6\u00D7\u0158\u016E\u00DA\u0170\u00DC\u00DD\u0162"
        u"\u00DF\u0155\u00E1\u00E2\u0103\u00E4\u013A\u0107\u00E7\u010D\u00E9\u0119\u00EB\u011B\u00ED\u00EE\u010F\u0111"
        u"\u0144\u0148\u00F3\u00F4\u0151\u00F6\u00F7\u0159\u016F\u00FA\u0171\u00FC\u00FD\u0163\u02D9";
    QString R;
    // The printable ASCII characters from the blank to "~"; 0x7F is a control character and stays
    // out.
    for (char16_t C = 0x20; C < 0x7F; ++C) R += QChar(C);
    return R + QString::fromUtf16(Upper);
}

// Returns six fixed tables of edge cases followed by Random generated ones. The fixed ones do not
// keep the rules of the generated ones: they hold an empty name, a lone blank, very long names and
// names that differ in case alone.
std::vector<std::vector<TRandomLayer>> RandomLayerTables(uint32_t Seed, int Random) {
    std::mt19937 Gen(Seed);
    // Every value is drawn from the one generator in turn, so adding, removing or moving a draw
    // changes all later tables for the same seed.
    auto Int = [&](int From, int To) { return std::uniform_int_distribution<int>(From, To)(Gen); };
    QString Chars;
    for (const QChar C : Windows1250Repertoire())
        if (!QStringLiteral("<>/\\\":;?*|,=`").contains(C)) Chars += C;
    // The line weights DXF allows, in hundredths of a millimetre, with -3 for the default.
    static const int Weights[] = {-3, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    // Layer 0 and DEFPOINTS have a special role in a drawing, so a random name must not hit them.
    // The latter is matched in any case.
    const auto Reserved = [](const QString& N) { return N == "0" || N.toUpper() == "DEFPOINTS"; };
    std::vector<std::vector<TRandomLayer>> Tables = {
        {},
        {{"A", 7, "CONTINUOUS", 0, -3, true}},
        {{" ", 1, "CONTINUOUS", 0, -3, true}, {"x", -255, "DASHED", 5, 211, false}},
        {{"", 3, "CONTINUOUS", 0, -3, true}},
        {{QString(255, QChar(0x0141)), 255, "CONTINUOUS", 1, 0, true}, {QString(1000, QLatin1Char('w')), -1, "CONTINUOUS", 4, 5, true}},
        {{"Rury", 1, "CONTINUOUS", 0, 25, true}, {"RURY", 2, "DASHED", 0, 35, true}, {"rury", -3, "CONTINUOUS", 1, -3, false},
         {QString::fromUtf16(u"\u0141\u00F3d\u017A"), 4, "CONTINUOUS", 0, 50, true},
         {QString::fromUtf16(u"\u0141\u00D3D\u0179"), 5, "CONTINUOUS", 0, 50, true}},
    };
    for (int T = 0; T < Random; ++T) {
        std::vector<TRandomLayer> Table;
        std::set<QString> Upper;
        const int Count = Int(2, 60);
        // A rejected name goes back to the top without being counted, so the table ends with
        // exactly Count layers.
        while (int(Table.size()) < Count) {
            TRandomLayer L;
            const int Length = Int(1, 40);
            for (int I = 0; I < Length; ++I) L.Name += Chars[Int(0, int(Chars.size()) - 1)];
            // The repertoire includes the blank and the no-break space; isSpace catches both, so a
            // name may have them inside but not at its ends.
            if (L.Name.front().isSpace() || L.Name.back().isSpace() || Reserved(L.Name)) continue;
            // insert reports whether the upper-case name was new, which keeps names distinct
            // without regard to case.
            if (!Upper.insert(L.Name.toUpper()).second) continue;
            // Int(0, 3) is 0 about once in four, and then the colour turns negative, which in DXF
            // means that the layer is off.
            L.Color = Int(1, 255) * (Int(0, 3) ? 1 : -1);
            L.Linetype = Int(0, 1) ? QStringLiteral("CONTINUOUS") : QStringLiteral("DASHED");
            // Combines frozen (1) and locked (4) independently, giving 0, 1, 4 or 5.
            L.Flags = Int(0, 1) | (Int(0, 1) ? 4 : 0);
            L.LineWeight = Weights[Int(0, int(std::size(Weights)) - 1)];
            L.Plot = Int(0, 3) > 0;
            Table.push_back(L);
        }
        Tables.push_back(std::move(Table));
    }
    return Tables;
}
