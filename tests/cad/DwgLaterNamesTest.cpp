// A DWG of R2007 or later keeps its strings in UTF-16: layers, blocks and texts named in Polish, Greek,
// Cyrillic and Chinese come through the DWG helper's engines and our reader exactly, and a layer edit
// saved as DWG (R2000, code page 1250 with what it lacks as \U+XXXX) reads back with the same names. Our
// DWG writer writes R2000 only: the drawing is the samples' R2013 one with its strings renamed in place
// (tests/cad/dwg_rename.py).
#include "TestSkips.h"
#include "CadTestSupport.h"
#include "TestPaths.h"

#include "cad/DwgHelper.h"
#include "cad/DwgWriter.h"
#include "cad/DxfDocument.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct TRename {
    QString Old, New;
    bool Attribute = false;   // an attribute's value, which the second engine leaves out
};

// A sample of a later release with its strings renamed, each new name as many UTF-16 units as the old
// one (the strings are renamed in place); the layer switched off; whether our R2000 writer writes the
// drawing (example_2013's later kinds refuse it, error 9).
struct TCase {
    const char* Sample;
    const char* Release;
    std::vector<TRename> Renames;
    QString Layer;
    bool Written;
};

const TCase Cases[] = {
    {"example_2013.dwg", "AC1027",
     {{"Tavolo 2", "Łódź ąę2"},
      {"Tavolo 3", "Слой ΩΔ3"},
      {"bloko", "Żółwi"},
      {"CIRKLO_PUNKTOJ", "Κύκλος_中文字_ŁÓś"},
      {"teksto simpla", "zażółć gęślą!"},
      {"valoro de la teksto en bloko", "wartość ÄÖÜ ßøæ Ğş Ωμέγα €™!", true}},
     "Łódź ąę2", false},
    {"sample_2018.dwg", "AC1032",
     {{"Tavolo 1", "Rury ŻŹ1"}, {"Jen teksto simpla, cxu ne?", "Grzejnik łazienkowy – Ω ±5"}},
     "Rury ŻŹ1", true},
};

// The names and texts a reading holds, each list in the drawing's order.
struct TNames {
    QStringList Layers, Blocks, Texts, EntityLayers, Inserted;
};

TNames Names(const TDxfDocument& Doc) {
    TNames R;
    for (const TDxfLayer& L : Doc.Layers()) R.Layers << L.Name;
    for (const TDxfBlock& B : Doc.Blocks()) R.Blocks << B.Name;
    auto Take = [&](const TDxfObject& O) {
        if (O.Type() == "TEXT" || O.Type() == "ATTRIB" || O.Type() == "ATTDEF") R.Texts << Doc.Decode(O.TextValue());
        if (O.Type() == "INSERT") R.Inserted << Doc.Decode(O.String(2));
        R.EntityLayers << Doc.Decode(O.String(8));
    };
    for (const TDxfEntity& E : Doc.Entities()) {
        Take(E.Object(Doc));
        if (!E.Children.Valid()) continue;
        const auto Tags = Doc.Tags(E.Children);
        for (size_t I = 0; I < Tags.size();) {
            size_t End = I + 1;
            while (End < Tags.size() && Tags[End].Code != 0) ++End;
            Take(TDxfObject(Tags.subspan(I, End - I)));
            I = End;
        }
    }
    return R;
}

// The names of the sample's reading with the renames applied.
QStringList Renamed(QStringList List, const std::vector<TRename>& Renames) {
    for (QString& S : List)
        for (const TRename& R : Renames)
            if (S == R.Old) S = R.New;
    return List;
}

TNames Renamed(const TNames& N, const std::vector<TRename>& R) {
    return {Renamed(N.Layers, R), Renamed(N.Blocks, R), Renamed(N.Texts, R), Renamed(N.EntityLayers, R),
            Renamed(N.Inserted, R)};
}

std::string NamesJoined(const QStringList& L) { return L.join(QStringLiteral(" | ")).toStdString(); }

QStringList NamesSorted(QStringList L) {
    L.sort();
    return L;
}

// Blocks in any order (a DWG written lists the paper space first).
void ExpectNames(const TNames& Got, const TNames& Want) {
    EXPECT_EQ(NamesJoined(Got.Layers), NamesJoined(Want.Layers));
    EXPECT_EQ(NamesJoined(NamesSorted(Got.Blocks)), NamesJoined(NamesSorted(Want.Blocks)));
    EXPECT_EQ(NamesJoined(Got.Texts), NamesJoined(Want.Texts));
    EXPECT_EQ(NamesJoined(Got.EntityLayers), NamesJoined(Want.EntityLayers));
    EXPECT_EQ(NamesJoined(Got.Inserted), NamesJoined(Want.Inserted));
}

} // namespace

TEST(DwgLaterNames, NamesAndTextsOutsideAsciiOfR2013AndR2018DrawingsComeBackExactly)
{
    if (!DwgReaderReady()) SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    const QString Samples = CadSamplesFolder();
    if (Samples.isEmpty()) SKIP_MISSING() << "no ../shared/cad-samples folder: no later release's drawing to rename";
    const QString Script = QString::fromUtf8(ReadAll(SourcePath("/tests/cad/dwg_rename.py")));
    QTemporaryDir Folder;
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Sample);
        const QString Sample = QDir(Samples).filePath(QString::fromUtf8(C.Sample));
        const QString Named = Folder.filePath(QStringLiteral("named.dwg"));
        QFile::remove(Named);
        QStringList Arguments{Sample, Named};
        for (const TRename& R : C.Renames) Arguments << R.Old + '=' + R.New;
        QString Error;
        RunPython(Script, Arguments, &Error);
        ASSERT_TRUE(QFileInfo::exists(Named)) << Error.toStdString();
        const QByteArray Dwg = ReadAll(Named);
        ASSERT_TRUE(Dwg.startsWith(C.Release));

        const TNames Before = Names(*TDxfDocument::Read(DwgRead(ReadAll(Sample)).Dxf));
        // Every name renamed is the sample's (the lists would otherwise stay equal).
        for (const TRename& R : C.Renames)
            EXPECT_TRUE(Before.Layers.contains(R.Old) || Before.Blocks.contains(R.Old) || Before.Texts.contains(R.Old))
                << R.Old.toStdString();
        const TNames Want = Renamed(Before, C.Renames);

        const TDwgReading First = DwgRead(Dwg);
        EXPECT_EQ(First.Engine, "libredwg");
        ASSERT_FALSE(First.Partial) << First.LeftOut.toStdString();
        const auto Doc = TDxfDocument::Read(First.Dxf);
        {
            SCOPED_TRACE("the first engine");
            ExpectNames(Names(*Doc), Want);
        }
        // A layer switched off and the drawing saved as DXF and as DWG (R2000: the names in code page
        // 1250, what it lacks as \U+XXXX): read back the same.
        const int Layer = Doc->FindLayer(C.Layer);
        ASSERT_GE(Layer, 0);
        const TDxfLayer& L = Doc->Layers()[size_t(Layer)];
        Doc->SetLayerState(Layer, TDxfLayerState{L.Color, false, true, L.LineWeight});
        {
            SCOPED_TRACE("the DXF written and read again");
            ExpectNames(Names(*TDxfDocument::Read(Doc->Write())), Want);
        }
        if (C.Written) {
            SCOPED_TRACE("written as DWG and read again");
            const auto Again = TDxfDocument::Read(DwgRead(DwgWrite(*Doc)).Dxf);
            ExpectNames(Names(*Again), Want);
            const int Off = Again->FindLayer(C.Layer);
            ASSERT_GE(Off, 0);
            EXPECT_FALSE(Again->Layers()[size_t(Off)].On);
        } else {
            EXPECT_THROW(DwgWrite(*Doc), EDxfError);
        }
        // The second engine's reading (partial: no attributes, its own order) names them alike.
        SCOPED_TRACE("the second engine");
        const TDwgReading Second = DwgRead(Dwg, TDwgEngine::LibDxfrw);
        EXPECT_TRUE(Second.Partial);
        const TNames Fallback = Names(*TDxfDocument::Read(Second.Dxf));
        EXPECT_EQ(NamesJoined(NamesSorted(Fallback.Layers)), NamesJoined(NamesSorted(Want.Layers)));
        for (const TRename& R : C.Renames) {
            if (Before.Blocks.contains(R.Old)) {
                EXPECT_TRUE(Fallback.Blocks.contains(R.New)) << R.New.toStdString();
            }
            if (Before.Texts.contains(R.Old) && !R.Attribute) {
                EXPECT_TRUE(Fallback.Texts.contains(R.New)) << NamesJoined(Fallback.Texts);
            }
        }
    }
}
