#include "CadTestSupport.h"

#include "cad/DwgHelper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

QString CadSamplesFolder() {
    // The shared folder sits beside the project's checkout (or beside the folder of work trees).
    for (const char* Rel : {"/../shared/cad-samples", "/../../shared/cad-samples"}) {
        const QString Dir = QDir::cleanPath(QStringLiteral(ARD_SOURCE_DIR) + QLatin1String(Rel));
        if (QFile::exists(Dir + QStringLiteral("/README.md"))) return Dir;
    }
    return {};
}

QByteArray RunPython(const QString& Script, const QStringList& Arguments, QString* Error) {
    QProcess P;
    P.setProgram(QStringLiteral("/usr/bin/python3"));
    P.setArguments(QStringList{QStringLiteral("-c"), Script} + Arguments);
    P.start();
    if (!P.waitForFinished(300000) || P.exitStatus() != QProcess::NormalExit || P.exitCode() != 0) {
        if (Error) *Error = QString::fromUtf8(P.readAllStandardError());
        return {};
    }
    return P.readAllStandardOutput();
}

bool EzdxfAvailable() {
    static const bool Available = !RunPython(QStringLiteral("import ezdxf; print(1)"), {}).isEmpty();
    return Available;
}

std::map<QString, TEzdxfResult> EzdxfCheck(const QStringList& Files) {
    const QString Script = QString::fromUtf8(ReadAll(QStringLiteral(ARD_SOURCE_DIR "/tests/cad/ezdxf_check.py")));
    QString Error;
    const QByteArray Out = RunPython(Script, Files, &Error);
    EXPECT_FALSE(Out.isEmpty()) << Error.toStdString();
    std::map<QString, TEzdxfResult> R;
    TEzdxfResult* Cur = nullptr;
    for (const QByteArray& Line : Out.split('\n')) {
        const std::string L = Line.toStdString();
        if (Line.startsWith("file ")) {
            Cur = &R[QString::fromUtf8(Line.mid(5))];
        } else if (!Cur || Line == "end") {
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

std::vector<std::string> EzdxfRecordsWithoutStyles(const QString& File) {
    const TEzdxfResult R = EzdxfCheck({File}).at(File);
    EXPECT_EQ(R.Exception, "");
    EXPECT_EQ(R.Errors, 0) << JoinedLines(R.Messages);
    EXPECT_EQ(R.Fixes, 0) << JoinedLines(R.Messages);
    std::vector<std::string> Own;
    for (const std::string& L : R.Records)
        if (L.rfind("ltype ", 0) != 0 && L.rfind("style ", 0) != 0) Own.push_back(L);
    return Own;
}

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
QString Fixed(double V)
{
    const double R = std::round(V * 1e4) / 1e4;
    return QString::number(R == 0 ? 0.0 : R, 'f', 4);
}

} // namespace

// The drawing in lines that two writers of the same model agree on: layers, linetypes, blocks and the
// entities of each block, model space and paper space, with their layer and geometry.
QStringList Dump(const TDxfDocument& Doc)
{
    QStringList R;
    for (const TDxfLayer& L : Doc.Layers())
        R << QStringLiteral("layer %1 color=%2 on=%3 frozen=%4 plot=%5 lw=%6 lt=%7")
                 .arg(L.Name).arg(L.Color).arg(L.On).arg(L.Frozen).arg(L.Plot).arg(L.LineWeight).arg(L.Linetype.toUpper());
    for (const TDxfLinetype& L : Doc.Linetypes()) {
        QStringList Elements;
        for (double E : L.Elements) Elements << Fixed(E);
        R << QStringLiteral("ltype %1 %2").arg(L.Name.toUpper(), Elements.join(' '));
    }
    for (const TDxfTextStyle& S : Doc.TextStyles())
        R << QStringLiteral("style %1 %2 h=%3 w=%4 o=%5").arg(S.Name.toUpper(), S.Font).arg(Fixed(S.Height))
                 .arg(Fixed(S.WidthFactor)).arg(Fixed(S.Oblique));
    // Scalars with their defaults by kind; strings; repeated groups in order.
    struct TKind {
        std::vector<std::pair<int, double>> Numbers;
        std::vector<int> Strings;
        std::vector<int> Repeated;
    };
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
            QString Text;
            for (const TDxfTag& T : O.Tags())
                if (T.Code == 3) Text += Doc.Decode(T.Value);
            Parts << Text + Doc.Decode(O.String(1));
        }
        if (E.Type == "LWPOLYLINE") Parts << QString::number(O.Int(70, 0) & 1);
        if (E.Type == "DIMENSION") Parts << QString::number(O.Int(70, 0) & (7 | 64));
        if (E.Type == "POLYLINE") {
            const int64_t Flags = O.Int(70, 0) & (1 | 8 | 16 | 32 | 64);
            Parts << QString::number(Flags);
            if (Flags & 16) Parts << QString::number(O.Int(71, 0)) << QString::number(O.Int(72, 0));
        }
        // Sub-entities: their kind, place (z only of a 3D polyline's vertices: the others lie in the
        // polyline's plane) and text.
        if (E.Children.Valid()) {
            const bool Flat = E.Type == "POLYLINE" && !(O.Int(70, 0) & (8 | 16 | 64));
            const std::span<const TDxfTag> Tags = Doc.Tags(E.Children);
            for (size_t I = 0; I < Tags.size();) {
                size_t End = I + 1;
                while (End < Tags.size() && Tags[End].Code != 0) ++End;
                const TDxfObject C(Tags.subspan(I, End - I));
                Parts << QString::fromLatin1(C.Type().data(), qsizetype(C.Type().size()));
                if (C.Type() != "SEQEND") {
                    Parts << Fixed(C.Double(10)) << Fixed(C.Double(20));
                    if (!Flat) Parts << Fixed(C.Double(30));
                }
                if (C.Type() == "ATTRIB") Parts << Doc.Decode(C.String(1)) << Doc.Decode(C.String(2));
                if (C.Type() == "VERTEX" && (C.Int(70, 0) & 192) == 128)     // a polyface's face
                    for (int Code : {71, 72, 73, 74}) Parts << QString::number(C.Int(Code, 0));
                I = End;
            }
        }
        R << Parts.join(' ');
    };
    for (const TDxfBlock& B : Doc.Blocks()) {
        if (B.IsLayout()) continue;
        R << QStringLiteral("block %1 xref=%2 path=%3 base=%4,%5")
                 .arg(B.Name.toUpper()).arg(B.IsXref()).arg(B.XrefPath).arg(Fixed(B.BaseX), Fixed(B.BaseY));
        for (const TDxfEntity& E : B.Entities) Entity(B.Name.toUpper(), E);
    }
    for (bool Paper : {false, true})
        for (const TDxfEntity& E : Doc.Entities())
            if (E.PaperSpace == Paper) Entity(Paper ? "paper" : "model", E);
    return R;
}

bool DwgReaderReady()
{
    static const bool Ready = QFileInfo::exists(DwgHelperFolder() + "/node_modules/@mlightcad/libredwg-web");
    return Ready;
}

// libredwg-web's own reader's error code for each file (the helper converts what it can even with a CRC
// error, so its code is asked for directly).
std::map<QString, int> LibreDwgErrors(const QStringList& Files)
{
    QProcess P;
    P.start(DwgNodeProgram(), QStringList{"--liftoff-only", ARD_SOURCE_DIR "/tests/cad/dwg_check.mjs", DwgHelperFolder()} + Files);
    EXPECT_TRUE(P.waitForFinished(300000));
    std::map<QString, int> R;
    for (const QByteArray& Line : P.readAllStandardOutput().split('\n')) {
        const qsizetype At = Line.lastIndexOf(" error ");
        if (Line.startsWith("file ") && At > 0) R[QString::fromUtf8(Line.mid(5, At - 5))] = Line.mid(At + 7).toInt();
    }
    EXPECT_EQ(R.size(), size_t(Files.size())) << P.readAllStandardError().constData();
    return R;
}
