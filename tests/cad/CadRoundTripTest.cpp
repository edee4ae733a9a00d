// Round trips of drawings whose names and texts are drawn at random from the whole Windows-1250
// repertoire, holding every kind of entity the creation calls write: written as DXF and as DWG, each reads
// back whole through our reader (the DWG through the helper's first engine, never the fallback), and
// ezdxf reads the same names, texts and records from both. And layer tables drawn at random, as a DXF
// from elsewhere holds them, written as DWG: both engines read every layer back.
#include "TestSkips.h"
#include "CadTestSupport.h"

#include "cad/DwgHelper.h"
#include "cad/DwgWriter.h"
#include "cad/DxfDocument.h"
#include "platform/core/Codec.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numbers>
#include <random>
#include <set>

namespace {

class TRandomDrawing {
public:
    explicit TRandomDrawing(uint32_t Seed) : FRandom(Seed) {
        const QString All = Windows1250Repertoire();
        // Table names: no character DXF forbids in them, none that reads as a blank at either end.
        for (const QChar C : All)
            if (!QStringLiteral("<>/\\\":;?*|,=`").contains(C)) FNameChars += C;
        FTextChars = All;
    }

    // A name no other of the drawing equals in any case, nor one of the standard names.
    QString Name() {
        for (;;) {
            QString N;
            const int Length = Int(1, 12);
            for (int I = 0; I < Length; ++I) N += FNameChars[Int(0, int(FNameChars.size()) - 1)];
            if (N.front().isSpace() || N.back().isSpace() || N.startsWith(QLatin1Char('*'))) continue;
            const QString Upper = N.toUpper(), Lower = N.toLower();
            if (FNames.count(Upper) || FNames.count(Lower)) continue;
            if (QStringList{"0", "DEFPOINTS", "STANDARD", "CONTINUOUS", "BYLAYER", "BYBLOCK"}.contains(Upper)) continue;
            FNames.insert(Upper);
            FNames.insert(Lower);
            return N;
        }
    }
    QString Text() {
        QString T;
        const int Length = Int(1, 40);
        for (int I = 0; I < Length; ++I) T += FTextChars[Int(0, int(FTextChars.size()) - 1)];
        return T.trimmed().isEmpty() ? QStringLiteral("x") : T.trimmed();
    }
    int Int(int From, int To) { return std::uniform_int_distribution<int>(From, To)(FRandom); }
    double Coord() { return double(Int(-50000, 50000)) / 10; }
    TDxfPoint Point() { return {Coord(), Coord(), 0}; }

    // Every kind the creation calls write, on the current layer and style.
    void Entities(TDxfDocument& D, const QString& Style, const QString& Block) {
        const TDxfPoint C = Point();
        D.AddPoint(Point());
        D.AddLine(Point(), Point());
        const TDxfVertex V[3] = {{Coord(), Coord(), 0.5}, {Coord(), Coord(), 0}, {Coord(), Coord(), -0.25}};
        D.AddPolyline(V, Int(0, 1) == 1);
        const TDxfPoint B[4] = {Point(), Point(), Point(), Point()};
        D.AddBezier(B);
        D.AddSolid(C, {C.X + 10, C.Y, 0}, {C.X, C.Y + 10, 0}, {C.X + 10, C.Y + 10, 0});
        D.AddCircle(Point(), Int(1, 500));
        D.AddArc(Point(), Int(1, 500), 0.25, 2.5);
        D.AddEllipse(Point(), {Double(10, 300), 0, 0}, 0.5, 0, std::numbers::pi);
        D.SetCurrentTextStyle(Style);
        Texts.push_back(Text());
        D.AddText(Texts.back(), Point(), 2.5, 0.1, 0);
        D.HatchStart();
        D.HatchAddPath();
        D.HatchAddLineEdge({C.X, C.Y, 0}, {C.X + 20, C.Y, 0});
        D.HatchAddArcEdge({C.X + 20, C.Y + 10, 0}, 10, -std::numbers::pi / 2, std::numbers::pi / 2, true);
        D.HatchAddBezierEdge({C.X + 20, C.Y + 20, 0}, {C.X + 15, C.Y + 25, 0}, {C.X + 5, C.Y + 25, 0}, {C.X, C.Y + 20, 0});
        D.HatchAddLineEdge({C.X, C.Y + 20, 0}, {C.X, C.Y, 0});
        D.HatchEnd();
        if (!Block.isEmpty()) D.AddInsert(Block, Point(), 1, Int(0, 1) ? 1 : -1, 1, 0.5);
    }
    double Double(double From, double To) { return std::uniform_real_distribution<double>(From, To)(FRandom); }

    std::unique_ptr<TDxfDocument> Make() {
        auto D = TDxfDocument::Create();
        for (int I = 0; I < 4; ++I) {
            Layers.push_back(Name());
            // The lineweights DWG holds (0.00 mm left out: libredwg-web's DXF drops a layer's 0).
            static const int Weights[] = {-3, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
            D->AddLayer(Layers.back(), Int(1, 255), Int(0, 3) > 0, QStringLiteral("CONTINUOUS"),
                        Weights[Int(0, int(std::size(Weights)) - 1)]);
        }
        for (int I = 0; I < 2; ++I) {
            Styles.push_back(Name());
            D->AddTextStyle(Styles.back(), QStringLiteral("ISOCP"), 0, 0.2, 1);
        }
        // Two blocks, the second inserting the first.
        for (int I = 0; I < 2; ++I) {
            Blocks.push_back(Name());
            D->BlockStart(Blocks.back(), Point());
            D->SetCurrentLayer(Layers[size_t(I)]);
            Entities(*D, Styles[size_t(I)], I ? Blocks[0] : QString());
            D->BlockEnd();
        }
        D->SetModelSpace();
        Blocks.push_back(Name());
        D->AddXref(Blocks.back(), Name() + QStringLiteral(".dwg"), Point(), 1, 1, 1, 0);
        for (qsizetype I = 0; I < Layers.size(); ++I) {
            D->SetCurrentLayer(Layers[I]);
            Entities(*D, Styles[I % Styles.size()], Blocks[I % 2]);
        }
        return D;
    }

    QStringList Layers, Styles, Blocks, Texts;

private:
    std::mt19937 FRandom;
    QString FNameChars, FTextChars;
    std::set<QString> FNames;
};

std::string Text(const QString& S) { return S.toStdString(); }
std::string Text(const std::string& S) { return S; }

// The lines one list has and the other lacks (a few of each), empty when they are equal.
template <class T> std::string Difference(const T& Got, const T& Want) {
    std::string R;
    int Shown = 0;
    for (const auto& L : Got)
        if (std::find(Want.begin(), Want.end(), L) == Want.end() && Shown++ < 6) R += "+ " + Text(L) + "\n";
    Shown = 0;
    for (const auto& L : Want)
        if (std::find(Got.begin(), Got.end(), L) == Got.end() && Shown++ < 6) R += "- " + Text(L) + "\n";
    if (R.empty() && Got.size() != Want.size()) R = "the same lines, a different count";
    return R;
}

// Sorted, in upper case: the DWG's reading spells the standard names as AutoCAD does ("Continuous",
// "ByBlock", "Standard"), and DXF names are the same in any case (the names drawn are checked as written).
std::vector<std::string> Sorted(std::vector<std::string> Records) {
    for (std::string& R : Records) R = QString::fromStdString(R).toUpper().toStdString();
    std::sort(Records.begin(), Records.end());
    return Records;
}

}  // namespace

TEST(CadRoundTrip, RandomWindows1250NamesAndEveryKindReadBackWholeAsDxfAndDwg) {
    const bool Dwg = DwgReaderReady();
    if (!Dwg) std::cout << "[          ] the DWG helper's packages are not installed: the DWG half is left out\n";
    QTemporaryDir Dir;
    struct TCase {
        std::string Name;
        QString File;
        QStringList Layers, Styles, Blocks, Texts;
        std::vector<std::string> Records;
    };
    std::vector<TCase> Cases;
    for (const uint32_t Seed : {1u, 2u, 3u, 20261215u}) {
        SCOPED_TRACE(Seed);
        TRandomDrawing R(Seed);
        const auto Doc = R.Make();
        const QStringList Want = Dump(*Doc);
        // DXF: read back as it was written.
        const QByteArray Dxf = Doc->Write();
        const auto FromDxf = TDxfDocument::Read(Dxf);
        EXPECT_EQ(Difference(Dump(*FromDxf), Want), "");
        const QString Base = Dir.filePath(QStringLiteral("r%1").arg(Seed));
        WriteAll(Base + ".dxf", Dxf);
        Cases.push_back({"DXF", Base + ".dxf", R.Layers, R.Styles, R.Blocks, R.Texts, {}});
        if (!Dwg) continue;
        // DWG: the first engine reads it, whole, and our reader finds the drawing written.
        const TDwgReading Back = DwgRead(DwgWrite(*Doc));
        EXPECT_EQ(Back.Engine.toStdString(), "libredwg");
        EXPECT_FALSE(Back.Partial) << Back.LeftOut.toStdString();
        const auto FromDwg = TDxfDocument::Read(Back.Dxf);
        EXPECT_EQ(Difference(Dump(*FromDwg), Want), "");
        WriteAll(Base + "-dwg.dxf", FromDwg->WriteWithoutDangling());
        Cases.push_back({"DWG", Base + "-dwg.dxf", R.Layers, R.Styles, R.Blocks, R.Texts, {}});
    }
    if (!EzdxfAvailable()) SKIP_MISSING() << "no ezdxf for /usr/bin/python3";
    QStringList Files;
    for (const TCase& C : Cases) Files << C.File;
    auto Results = EzdxfCheck(Files);
    for (TCase& C : Cases) {
        SCOPED_TRACE(C.File.toStdString());
        const TEzdxfResult& E = Results[C.File];
        EXPECT_EQ(E.Exception, "");
        EXPECT_EQ(E.Errors, 0) << JoinedLines(E.Messages);
        EXPECT_EQ(E.Fixes, 0) << JoinedLines(E.Messages);
        C.Records = Sorted(E.Records);
        const std::string All = JoinedLines(E.Records);
        auto Has = [&](const QString& Part) { return All.find(Part.toStdString()) != std::string::npos; };
        for (const QString& L : C.Layers) EXPECT_TRUE(Has("layer " + L + " ")) << L.toStdString();
        for (const QString& S : C.Styles) EXPECT_TRUE(Has("style " + S + " ")) << S.toStdString();
        for (const QString& B : C.Blocks) EXPECT_TRUE(Has("block " + B + " ")) << B.toStdString();
        for (const QString& T : C.Texts) EXPECT_TRUE(Has("'" + T + "'\n")) << T.toStdString();
    }
    // What ezdxf reads of a drawing's DWG is what it reads of its DXF.
    for (size_t I = 0; I + 1 < Cases.size(); ++I)
        if (Cases[I].Name == "DXF" && Cases[I + 1].Name == "DWG") {
            EXPECT_EQ(Difference(Cases[I + 1].Records, Cases[I].Records), "") << Cases[I].File.toStdString();
        }
}

namespace {

// The new drawing's DXF with a linetype DASHED and the table's layers put into its LAYER table, as a DXF
// from elsewhere may hold them (no creation call checks their names).
QByteArray LayerTableDrawing(const std::vector<TRandomLayer>& Table) {
    auto D = TDxfDocument::Create();
    const double Dash[] = {5, -2.5};
    D->AddSimpleLinetype(QStringLiteral("DASHED"), QStringLiteral("Dashed"), Dash);
    QByteArray Dxf = D->Write();
    QByteArray Records;
    int Handle = 0xA000;
    for (const TRandomLayer& L : Table) {
        Records += "  0\nLAYER\n  5\n" + QByteArray::number(Handle++, 16).toUpper() +
                   "\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n  2\n" + AnsiEncode(L.Name) + "\n 70\n" +
                   QByteArray::number(L.Flags) + "\n 62\n" + QByteArray::number(L.Color) + "\n  6\n" + L.Linetype.toLatin1() +
                   "\n" + (L.Plot ? QByteArray() : QByteArray("290\n0\n")) + "370\n" + QByteArray::number(L.LineWeight) + "\n";
    }
    const qsizetype Table0 = Dxf.indexOf("  2\nLAYER\n");
    const qsizetype End = Dxf.indexOf("  0\nENDTAB\n", Table0);
    EXPECT_GT(End, Table0);
    return Dxf.insert(End, Records);
}

std::string Layers(const std::vector<TRandomLayer>& Table) {
    std::string R;
    for (const TRandomLayer& L : Table) R += "[" + L.Name.toStdString() + "] ";
    return R;
}

// libdxfrw-web reads the 8-bit names of R2000 as Windows-1252 and drops the bytes that page leaves
// undefined, which the helper cannot give back: of Windows-1250's letters "Ť", "Ź" and "ť" (0x8D, 0x8F,
// 0x9D). What the second engine reads of a name.
QString SecondEngineName(QString Name) {
    return Name.remove(QChar(0x0164)).remove(QChar(0x0179)).remove(QChar(0x0165));
}

}  // namespace

TEST(CadRoundTrip, RandomLayerTablesWrittenAsDwgReadBackWithEveryLayerByBothEngines) {
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    for (const std::vector<TRandomLayer>& Table : RandomLayerTables(20261215u, 6)) {
        SCOPED_TRACE(Layers(Table).substr(0, 300));
        const auto Doc = TDxfDocument::Read(LayerTableDrawing(Table));
        ASSERT_EQ(Doc->Layers().size(), Table.size() + 1);
        std::set<QString> Upper;
        bool Twins = false;
        for (const TRandomLayer& L : Table) Twins |= !Upper.insert(L.Name.toUpper()).second;
        // Layers named alike but for case are one layer to DWG: refused, none lost in silence.
        if (Twins) {
            try {
                DwgWrite(*Doc);
                ADD_FAILURE() << "written";
            } catch (const EDxfError& E) {
                EXPECT_EQ(E.Number(), ceBadArgument);
                EXPECT_TRUE(E.Message().contains(QStringLiteral("two layers named"))) << E.Message().toStdString();
            }
            continue;
        }
        const QByteArray Dwg = DwgWrite(*Doc);
        for (const TDwgEngine Engine : {TDwgEngine::LibreDwg, TDwgEngine::LibDxfrw}) {
            const bool First = Engine == TDwgEngine::LibreDwg;
            SCOPED_TRACE(First ? "libredwg" : "libdxfrw");
            const auto Back = TDxfDocument::Read(DwgToDxf(Dwg, Engine));
            std::multiset<QString> Got;
            for (const TDxfLayer& L : Back->Layers()) Got.insert(L.Name);
            for (const TRandomLayer& L : Table) {
                const QString Name = First ? L.Name : SecondEngineName(L.Name);
                const auto It = Got.find(Name);
                if (It == Got.end()) {
                    ADD_FAILURE() << "missing [" << Name.toStdString() << "]";
                    continue;
                }
                Got.erase(It);
                const TDxfLayer& B = Back->Layers()[size_t(Back->FindLayer(Name))];
                EXPECT_EQ(B.Color, std::abs(L.Color)) << Name.toStdString();
                EXPECT_EQ(B.On, L.Color > 0) << Name.toStdString();
                EXPECT_EQ(B.Frozen, bool(L.Flags & 1)) << Name.toStdString();
                if (First) { EXPECT_EQ(B.Plot, L.Plot) << Name.toStdString(); }
            }
        }
    }
}
