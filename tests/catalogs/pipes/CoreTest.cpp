// The pipe catalogues without forms, over the sample folder: the index the host's LoadCatDoc reads, the
// active catalogue before it, the finders with their cache, the checks of a circuit's pipe and diameter
// and the list of diameters.
#include "../DecimalSepScope.h"
#include "../EditionHeader.h"
#include "../SampleCatalogs.h"
#include "PipeTestSupport.h"
#include "TestSupport.h"

#include "catalog/Cat.h"
#include "catalog/CatFiles.h"
#include "catalogs/pipes/PipesCore.h"
#include "components/LookUps.h"
#include "objects/tools/Checks.h"
#include "platform/system/MessageBox.h"

#include <QTemporaryDir>

namespace {

class PipeCore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(MakeSampleCatalogs(Dir).isEmpty()) << "the generator failed";
        Pipes.Folder = Dir.path();
    }
    void TearDown() override { CheckResult->Clear(); }
    String Text() { return CheckResult->Text(); }
    TEditionHeaderTexts Header;
    TMessageBoxTestSink Boxes;
    QTemporaryDir Dir;
    TPipeCatalogs Pipes;
};

}  // namespace

TEST_F(PipeCore, ActiveCatalogueBeforeAndAfterTheGlobalIndex) {
    // Nothing loaded: the full file is read as the index.
    TCustomCat* Active = Pipes.ActiveCat();
    EXPECT_EQ(Active, Pipes.IndCat);
    EXPECT_EQ(Active->GetCount(), 5);
    EXPECT_FALSE(Pipes.IndCat->Layout16());
    Pipes.LoadGlobalIndex();
    EXPECT_EQ(Pipes.ActiveCat(), Pipes.IndCat);
    EXPECT_EQ(Pipes.IndCat->GetCount(), 5);
    EXPECT_TRUE(Pipes.IndCat->Layout16()) << "the 16-bit index";
    EXPECT_EQ(Boxes.Count(), 0);
}

TEST_F(PipeCore, FindersReadFullItemsIntoTheCache) {
    Pipes.LoadGlobalIndex();
    String Symbol = " pex-evoh ";
    TCatItem* Item = nullptr;
    ASSERT_TRUE(Pipes.FindBySymbol(Symbol, Item));
    EXPECT_EQ(Symbol, "PEX-EVOH");
    auto* Pipe = dynamic_cast<TCatPipeItem*>(Item);
    ASSERT_TRUE(Pipe) << "the full item, not the index entry";
    EXPECT_EQ(Pipe->DnCount(), 3);
    EXPECT_EQ(Pipes.TempCat->GetCount(), 1);
    TCatItem* Again = nullptr;
    String Display = "PEX-EVOH";
    ASSERT_TRUE(Pipes.FindByDisplaySymbol(Display, Again));
    EXPECT_EQ(Again, Item) << "from the cache";
    EXPECT_EQ(Pipes.TempCat->GetCount(), 1);
    String Missing = "RURA-X";
    EXPECT_FALSE(Pipes.FindBySymbol(Missing, Item));
    EXPECT_EQ(Item, nullptr);
    // The index's search event finds through the same way.
    TCatItem* ByEvent = nullptr;
    Pipes.IndCat->OnFindCatItemEx(QStringLiteral("CU-R220"), String(), ByEvent);
    ASSERT_TRUE(dynamic_cast<TCatPipeItem*>(ByEvent));
    EXPECT_EQ(Pipes.TempCat->GetCount(), 2);
}

TEST_F(PipeCore, ChecksOfTheCircuitPipe) {
    Pipes.LoadGlobalIndex();
    TCatPipeItem* Item = nullptr;
    EXPECT_TRUE(Pipes.CheckPipeSymbol("PEX-EVOH", Item, true));
    ASSERT_TRUE(Item);
    EXPECT_EQ(CheckResult->Kind(), 0);

    struct {
        const char* Symbol;
        Integer Dnom;
        Integer Kind;
        const char* Text;
    } Cases[] = {
        {"  ", 10, 20194, "Nie podano typu rur z których wykonana jest działka."},
        {"RURA-X", 10, 20195,
         "W ogólnych danych nie przypisano symbolu rur do typu RURA-X lub podano nieprawidłowy symbol. Wybierz "
         "polecenie Dane - Ogólne."},
        {"PEX-EVOH", 25, 20190, "Podano nieprawidłową średnicę nominalną dn= 25 [mm]."},
        {"PEX-EVOH", 0, 20190, "Podano nieprawidłową średnicę nominalną dn= 0 [mm]."},
        {"PEX-EVOH", EmptyInt, 20190, nullptr},  // no empty diameter, even where a row has none
        {"PEX-EVOH", 20, 0, ""},
        {"PEX-EVOH", 10, 0, ""},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Symbol);
        SCOPED_TRACE(C.Dnom);
        Boxes.Clear();
        EXPECT_EQ(Pipes.CheckPipeDn(QString::fromUtf8(C.Symbol), C.Dnom, false), C.Kind == 0);
        EXPECT_EQ(CheckResult->Kind(), C.Kind);
        if (C.Kind && C.Text) {
            EXPECT_EQ(Text(), QString::fromUtf8(C.Text));
        }
        EXPECT_EQ(Boxes.Count(), 0) << "not shown";
    }
    // Shown at once when asked.
    EXPECT_FALSE(Pipes.CheckPipeDn("PEX-EVOH", 32, true));
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_EQ(Boxes.Last().Text, "Podano nieprawidłową średnicę nominalną dn= 32 [mm].");
    // A failure after a failure of the same kind carries only its own symbol.
    EXPECT_FALSE(Pipes.CheckPipeSymbol("A1", Item, false));
    EXPECT_FALSE(Pipes.CheckPipeSymbol("B2", Item, false));
    EXPECT_TRUE(Text().contains("typu B2 lub")) << Text().toStdString();
}

// Only a pipe is the pipe of a circuit: another item of that symbol in the catalogue is not.
TEST_F(PipeCore, OnlyPipesPass) {
    Pipes.Cat->LoadFromFile(FindCatalogFile(Dir.path(), QString::fromLatin1(PipesFile)), PipesVerInfo(), true, true);
    auto* Insulation = new TCatInsulItem;
    Insulation->SetSymbol("OTULINA");
    Pipes.Cat->AddItem(Insulation);
    Pipes.Cat->ResolveLinks();
    EXPECT_EQ(Pipes.ActiveCat(), Pipes.Cat) << "the full catalogue once loaded";
    TCatPipeItem* Item = nullptr;
    EXPECT_FALSE(Pipes.CheckPipeSymbol("OTULINA", Item, false));
    EXPECT_EQ(CheckResult->Kind(), 20195);
    EXPECT_EQ(Item, nullptr);
    EXPECT_TRUE(Pipes.CheckPipeDn("STAL-OC", 50, false));
    EXPECT_EQ(Pipes.TempCat->GetCount(), 0) << "found in the full catalogue";
}

TEST_F(PipeCore, DiameterList) {
    Pipes.LoadGlobalIndex();
    ASSERT_TRUE(Pipes.FillDnList("PEX-EVOH", true));
    TLookUpItems* L = Pipes.LUp_Dn->Items();
    ASSERT_EQ(L->GetCount(), 4);
    EXPECT_EQ(L->GetItem(0)->GetCaption(), "Dobór dn");
    const QString X = QString(QChar(0x00D7));
    // The wall with the locale's separator: the tests' Polish comma, a point elsewhere.
    EXPECT_EQ(L->GetItem(1)->GetCaption(), "10" + X + "2,0");
    EXPECT_EQ(L->GetItem(1)->GetIdStr(), "10");
    EXPECT_EQ(L->GetItem(3)->GetCaption(), "20" + X + "2,3");
    {
        TDecimalSepScope Point(".");
        ASSERT_TRUE(Pipes.FillDnList("PEX-EVOH", true));
        EXPECT_EQ(L->GetItem(1)->GetCaption(), "10" + X + "2.0");
        EXPECT_EQ(L->GetItem(3)->GetCaption(), "20" + X + "2.3");
    }
    ASSERT_TRUE(Pipes.FillDnList("STAL-OC", false));
    ASSERT_EQ(L->GetCount(), 6);
    EXPECT_EQ(L->GetItem(0)->GetCaption(), "15") << "steel: the DN alone";
    EXPECT_EQ(L->GetItem(5)->GetIdStr(), "50");
    EXPECT_EQ(Boxes.Count(), 0);
    // An unknown pipe shows its error and leaves the list.
    EXPECT_FALSE(Pipes.FillDnList("RURA-X", true));
    EXPECT_EQ(Boxes.Count(), 1);
    EXPECT_EQ(L->GetCount(), 6);
    EXPECT_FALSE(Pipes.FillDnList("", true));
    EXPECT_EQ(Boxes.Last().Text, "Nie podano typu rur z których wykonana jest działka.");
}
