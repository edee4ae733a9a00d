// The underfloor module and its calculation dialog, offscreen: the inputs from the settings (and kept),
// the host's CalcUFRad block (the construction and its materials, the dialog on them; malformed blocks
// refused before anything changes, also through the server's exchange object), typing into the dialog
// recalculating, the driving value of a zone, the fields the location and the border zone show, and
// the printout's rows.
#include "TestSkips.h"
#include "UFRadTestSupport.h"
#include "../SampleCatalogs.h"
#include "../../printing/PrintTestSupport.h"

#include "catalog/DMDataCommon.h"
#include "catalog/DMSystem.h"
#include "components/ComponentTypes.h"
#include "components/LookUps.h"
#include "catalogs/materials/DMCatMat.h"
#include "catalogs/underfloor/DMCatUFRad.h"
#include "catalogs/underfloor/UFRadCalcForm.h"
#include "catalogs/underfloor/UFRadHost.h"
#include "catalogs/underfloor/UFRadItemForm.h"
#include "components/DBControls.h"
#include "components/NumericFields.h"
#include "components/TabSets.h"
#include "components/TextFields.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Graphics.h"
#include "tables/DBTab.h"
#include "editor/blocks/Block.h"
#include "editor/blocks/SystemBlocks.h"
#include "catalog/PageLayOut.h"
#include "printing/PrintData.h"
#include "objects/tools/Checks.h"
#include "objects/tools/Messages.h"
#include "objects/tools/Settings.h"
#include "platform/system/MessageBox.h"
#include "platform/system/Registry.h"
#include "platform/windows/TestServices.h"
#include "server/CopyData.h"
#include "tables/Tab.h"

#include <QtEndian>

#include <cmath>

namespace {

QByteArray Counted(const QByteArray& Data) {
    QByteArray B(2, '\0');
    qToLittleEndian<uint16_t>(uint16_t(Data.size()), B.data());
    return B + Data;
}

class UFRadModule : public UFRadFixture {
protected:
    void SetUp() override {
        UFRadFixture::SetUp();
        CreateSettingsStores();
        // Each test starts from the inputs' defaults.
        GetSettingsStore(1)->EraseSection(QStringLiteral("CatCalcData\\DM_CatUFRad\\R_CalcData"));
        const TMaterialFinder Own = MaterialFinder();
        Common = Create<TDM_DataCommon>(nullptr);
        Mat = Create<TDM_CatMat>(nullptr);
        MatLam = Create<TDM_CatMatLam>(nullptr);
        R = Create<TDM_CatMatR>(nullptr);
        M = Create<TDM_CatUFRad>(nullptr);
        // The constructions of the fixture find its own materials; the host's block uses the module's.
        MaterialFinder() = Own;
    }
    void TearDown() override {
        // Each test starts from the inputs' defaults: what the module keeps goes.
        const String Kept = M ? M->R_CalcData->RecordSection(QStringLiteral("CatCalcData\\DM_CatUFRad")) : String();
        if (M) FreeObject(M);
        if (!Kept.isEmpty()) GetSettingsStore(1)->EraseSection(Kept);
        FreeObject(R);
        FreeObject(MatLam);
        FreeObject(Mat);
        FreeObject(Common);
        SetHostLog(nullptr);
        SetTabPrintPreview(nullptr);
        UFRadBlocksReset();
        ResetTestServices();
        UFRadFixture::TearDown();
    }
    static void UFRadBlocksReset() { UFRadSystemBlocks() = UFRadSystemBlock; }

    TCustomQVField* Field(const char* Name) const { return M->FindAnyField(QString::fromLatin1(Name)); }
    double Value(const char* Name) const { return M->FloatOf(QString::fromLatin1(Name)); }
    void UseModuleMaterials() {
        MaterialFinder() = [this](String& S, TCatItem*& I) { return Mat->FindMaterial(S, I); };
    }

    TMessageBoxTestSink Boxes;
    TDM_DataCommon* Common = nullptr;
    TDM_CatMat* Mat = nullptr;
    TDM_CatMatLam* MatLam = nullptr;
    TDM_CatMatR* R = nullptr;
    TDM_CatUFRad* M = nullptr;
};

TEST_F(UFRadModule, StartsWithTheInputsOfTheSettingsAndKeepsWhatWasTyped) {
    const std::pair<const char*, double> Defaults[] = {{"PF_Ts", 45},  {"PF_dT", 10},  {"PF_TiTop", 20}, {"PF_Tibottom", 20},
                                                       {"PF_B", 0.15}, {"PF_Qo", 1000}, {"PF_Bb", 0.1},  {"PF_Qob", 200}};
    for (const auto& [Name, V] : Defaults) EXPECT_DOUBLE_EQ(Value(Name), V) << Name;
    EXPECT_EQ(dynamic_cast<TCustomIntegerField*>(Field("PF_Dn"))->GetAsInteger(), EmptyInt);
    EXPECT_TRUE(dynamic_cast<TCustomBooleanField*>(Field("PF_BorderZone"))->GetAsBoolean());
    EXPECT_EQ(Field("PF_Ts")->Caption(), "Temperatura zasilania  Tz");
    EXPECT_TRUE(M->Cat->SelectEx);
    EXPECT_TRUE(Field("PF_Predefinied")->ReadOnly());
    EXPECT_FALSE(Field("PF_Visible")->Visible());
    EXPECT_DOUBLE_EQ(Common->DesignTemperature(false), -20);
    EXPECT_DOUBLE_EQ(Common->DesignTemperature(true), 8);

    // What the user typed comes back with the next start (it used to be lost with the process).
    M->SetFloat(QStringLiteral("PF_Ts"), 52);
    FreeObject(M);
    M = Create<TDM_CatUFRad>(nullptr);
    EXPECT_DOUBLE_EQ(Value("PF_Ts"), 52);
}

TEST_F(UFRadModule, TheHostBlockOpensTheDialogOnItsConstructionAndMaterials) {
    UseModuleMaterials();
    const QByteArray Block = FixtureBytes("calcufrad-block.bin");
    TObjectStream S;
    FillStream(S, Block);
    int Shown = 0;
    double Qtop = EmptyFloat, F = EmptyFloat;
    Integer Dn = EmptyInt;
    M->ShowCalcDialog = [&](TCatUFRadItem* Item) {
        ++Shown;
        EXPECT_EQ(Item->GetSymbol(), "GP-STROP-16");
        M->LinkItem(Item);
        M->FixDn();
        EXPECT_TRUE(M->RunCalcStep());
        Dn = dynamic_cast<TCustomIntegerField*>(Field("PF_Dn"))->GetAsInteger();
        Qtop = Value("PF_Qtop");
        F = Value("PF_F");
        M->LinkItem(nullptr);
        return mrOk;
    };
    M->RunHostBlock(S);
    EXPECT_EQ(Shown, 1);
    // The block's four materials are the homogeneous catalogue now.
    EXPECT_EQ(MatLam->Cat->GetCount(), 4);
    EXPECT_EQ(Dn, 16);
    EXPECT_NEAR(Qtop, 87.485, 0.0005);
    EXPECT_NEAR(F, 1000 / Qtop, 1e-9);
    EXPECT_EQ(Boxes.Count(), 0);
}

TEST_F(UFRadModule, MalformedBlocksAreRefusedBeforeAnythingChanges) {
    UseModuleMaterials();
    const QByteArray Good = FixtureBytes("calcufrad-block.bin");
    const QByteArray ItemB = FixtureBytes("ufrad-b.hex");
    ASSERT_TRUE(Good.startsWith(ItemB));
    // The collection's count says three: the slab of the bottom layers is not sent.
    QByteArray Unsent = Good;
    qToLittleEndian<int16_t>(3, Unsent.data() + ItemB.size());
    // The last material carries the layer's code instead of a material's.
    QByteArray WrongCode = Good;
    const qsizetype Code = WrongCode.lastIndexOf(QByteArray::fromHex("5802"));
    WrongCode[Code] = char(0x5c);
    QByteArray UnknownCode = Good;
    UnknownCode[Code] = char(0x0f);
    UnknownCode[Code + 1] = char(0x27);  // 9999, no class

    struct TCase {
        const char* What;
        QByteArray Bytes;
        const char* Says;
    };
    std::vector<TCase> Cases = {{"a material not sent", Unsent, "STROP"},
                                {"a layer among the materials", WrongCode, "materials do not read"},
                                {"an unknown class code", UnknownCode, "materials do not read"}};
    // Every truncation: inside the construction and inside the materials.
    for (qsizetype N = 0; N < Good.size(); ++N)
        Cases.push_back({"truncated", Good.left(N), N < ItemB.size() ? "construction does not read" : "materials do not read"});
    M->ShowCalcDialog = [](TCatUFRadItem*) {
        ADD_FAILURE() << "a refused block opened the dialog";
        return mrCancel;
    };
    // A material the user had: a refused block leaves it.
    auto* Wool = new TCatMatLamItem();
    Wool->SetSymbol(QStringLiteral("WELNA"));
    MatLam->Cat->AddItem(Wool);
    for (const TCase& C : Cases) {
        TObjectStream S;
        FillStream(S, C.Bytes);
        try {
            M->RunHostBlock(S);
            ADD_FAILURE() << C.What << " " << C.Bytes.size() << " was taken";
        } catch (const EReadError& E) {
            EXPECT_TRUE(QString::fromUtf8(E.what()).contains(QLatin1String(C.Says))) << C.What << ": " << E.what();
        }
        EXPECT_EQ(MatLam->Cat->GetCount(), 1) << C.What;
    }
}

// Through the server's exchange object: a malformed block answers -1 with a line in the log, the macro's
// run raises with the same text (the server logs it), and the next good block opens the dialog.
TEST_F(UFRadModule, TheServerRefusesAMalformedBlockAndGoesOn) {
    UseModuleMaterials();
    QStringList Log;
    SetHostLog([&](const String& Line) { Log << Line; });
    int Shown = 0;
    M->ShowCalcDialog = [&](TCatUFRadItem*) {
        ++Shown;
        return mrOk;
    };
    TCopyDataObject O(4711, [](uint32_t, int32_t, const QByteArray&) { return 1; });
    const QByteArray Good = FixtureBytes("calcufrad-block.bin");
    // The host's pieces and its calculation request come as negative codes (a positive code starts over).
    ASSERT_EQ(O.HandleCopyData(-14, Counted(Good.left(100))), 1);
    EXPECT_EQ(O.HandleCopyData(-16, QByteArray()), -1);
    ASSERT_EQ(Log.size(), 1);
    EXPECT_TRUE(Log[0].contains(QLatin1String("CalcUFRad block refused"))) << Log[0].toStdString();
    EXPECT_EQ(Shown, 0);
    ASSERT_EQ(O.HandleCopyData(-14, Counted(Good.left(100))), 1);
    EXPECT_THROW(O.RunUnderfloorCalc(), EReadError);
    ASSERT_EQ(O.HandleCopyData(-14, Counted(Good)), 1);
    EXPECT_EQ(O.HandleCopyData(-16, QByteArray()), 1);
    EXPECT_EQ(Shown, 1);
}

// What the dialog ended with decides what the settings keep: "Zamknij" (OK) what was typed, Escape and
// the close box (Cancel) what they held before; the next start reads it.
TEST_F(UFRadModule, TheSettingsKeepTheInputsOnlyWhenTheDialogIsClosedWithZamknij) {
    UseModuleMaterials();
    const QByteArray Block = FixtureBytes("calcufrad-block.bin");
    const std::pair<Integer, double> Cases[] = {{mrOk, 55}, {mrCancel, 45}, {mrNone, 45}};
    for (const auto& [Result, Kept] : Cases) {
        SCOPED_TRACE(Result);
        GetSettingsStore(1)->EraseSection(M->R_CalcData->RecordSection(QStringLiteral("CatCalcData\\DM_CatUFRad")));
        M->SetFloat(QStringLiteral("PF_Ts"), 45);
        M->SetFloat(QStringLiteral("PF_dT"), 10);
        M->SaveCalcData();
        M->ShowCalcDialog = [&, R = Result](TCatUFRadItem*) {
            M->SetFloat(QStringLiteral("PF_Ts"), 55);
            M->SetFloat(QStringLiteral("PF_dT"), 7);
            return R;
        };
        TObjectStream S;
        FillStream(S, Block);
        M->RunHostBlock(S);
        EXPECT_DOUBLE_EQ(Value("PF_Ts"), Kept);
        EXPECT_DOUBLE_EQ(Value("PF_dT"), Kept == 55 ? 7 : 10);
        FreeObject(M);
        M = Create<TDM_CatUFRad>(nullptr);
        EXPECT_DOUBLE_EQ(Value("PF_Ts"), Kept);
    }
}

// tid as a floor over a passage or on the ground sets it (the design outdoor or ground temperature) is
// shown and used, but the user's own tid is what the settings keep and what a construction between
// storeys is calculated with afterwards, in this process and after a restart.
TEST_F(UFRadModule, ATidTheLocationSetsIsNeverKeptAsTheUsersOwn) {
    for (const auto& [Location, Set] : {std::pair{ufLocOverPassage, -20.0}, std::pair{ufLocOnGround, 8.0}}) {
        SCOPED_TRACE(int(Location));
        M->SetFloat(QStringLiteral("PF_Tibottom"), 18);
        auto Below = Construction(Location);
        M->LinkItem(Below.get());
        M->FixDn();
        ASSERT_TRUE(M->RunCalcStep());
        EXPECT_DOUBLE_EQ(Value("PF_Tibottom"), Set);
        EXPECT_TRUE(Field("PF_Tibottom")->ReadOnly());
        M->SaveCalcData();
        EXPECT_DOUBLE_EQ(Value("PF_Tibottom"), Set);  // still shown as the location sets it
        // The same process: a construction between storeys next.
        auto Between = Construction(ufLocBetweenStoreys);
        M->LinkItem(Between.get());
        ASSERT_TRUE(M->RunCalcStep());
        EXPECT_DOUBLE_EQ(Value("PF_Tibottom"), 18);
        EXPECT_FALSE(Field("PF_Tibottom")->ReadOnly());
        EXPECT_NEAR(Value("PF_Qbottom"), Between->Calc(0, 45, 10, 20, 18, 0.15).qd, 1e-9);
        // Set again, then a restart: the settings hold 18.
        M->LinkItem(Below.get());
        ASSERT_TRUE(M->RunCalcStep());
        M->LinkItem(nullptr);
        FreeObject(M);
        M = Create<TDM_CatUFRad>(nullptr);
        EXPECT_DOUBLE_EQ(Value("PF_Tibottom"), 18);
        EXPECT_FALSE(Field("PF_Tibottom")->ReadOnly());
    }
}

// A second host block while the calculation dialog is open is refused before it changes anything: the
// open dialog keeps its construction and its materials.
TEST_F(UFRadModule, ASecondBlockWhileTheDialogIsOpenIsRefused) {
    UseModuleMaterials();
    const QByteArray Block = FixtureBytes("calcufrad-block.bin");
    int Shown = 0;
    std::string Refusal;
    M->ShowCalcDialog = [&](TCatUFRadItem* Item) {
        ++Shown;
        M->LinkItem(Item);
        auto* Wool = new TCatMatLamItem();
        Wool->SetSymbol(QStringLiteral("WELNA"));
        MatLam->Cat->AddItem(Wool);
        TObjectStream Second;
        FillStream(Second, Block);
        try {
            M->RunHostBlock(Second);
        } catch (const std::exception& E) {
            Refusal = E.what();
        }
        EXPECT_EQ(M->Item(), Item);
        EXPECT_EQ(MatLam->Cat->GetCount(), 5);  // the block's four and the one added: nothing replaced
        EXPECT_TRUE(M->RunCalcStep());
        M->LinkItem(nullptr);
        return mrOk;
    };
    TObjectStream S;
    FillStream(S, Block);
    M->RunHostBlock(S);
    EXPECT_EQ(Shown, 1);
    EXPECT_NE(Refusal.find("dialog is open"), std::string::npos) << Refusal;
    // Closed, the next block is taken.
    FillStream(S, Block);
    M->RunHostBlock(S);
    EXPECT_EQ(Shown, 2);
}

// The formulas of a construction (a host block's among them) go through the records' fields: a value
// outside a field's range is stored empty, the formula text stays; the limits themselves are values.
TEST_F(UFRadModule, FormulasTakeTheRangesOfTheRecordsFields) {
    struct TCase {
        const char* What;
        std::function<void(TCatUFRadItem&, TMatLayer&)> Set;
        std::function<double(TCatUFRadItem&, TMatLayer&)> Get;
        double Expected;
    };
    auto Bmin = [](TCatUFRadItem& I, TMatLayer&) { return I.Bmin; };
    auto Lmax = [](TCatUFRadItem& I, TMatLayer&) { return I.Lmax; };
    auto DnMax = [](TCatUFRadItem& I, TMatLayer&) { return I.DnMax == EmptyInt ? EmptyFloat : double(I.DnMax); };
    auto D = [](TCatUFRadItem&, TMatLayer& L) { return L.OwnD(); };
    const double E = EmptyFloat;
    const TCase Cases[] = {
        {"Bmin 5", [](TCatUFRadItem& I, TMatLayer&) { I.ForBmin = QStringLiteral("5"); }, Bmin, E},
        {"Bmin at its lower limit", [](TCatUFRadItem& I, TMatLayer&) { I.ForBmin = QStringLiteral("0,05"); }, Bmin, 0.05},
        {"Bmin below it", [](TCatUFRadItem& I, TMatLayer&) { I.ForBmin = QStringLiteral("0.049"); }, Bmin, E},
        {"Lmax at its upper limit", [](TCatUFRadItem& I, TMatLayer&) { I.ForLmax = QStringLiteral("999"); }, Lmax, 999},
        {"Lmax past it", [](TCatUFRadItem& I, TMatLayer&) { I.ForLmax = QStringLiteral("1000"); }, Lmax, E},
        {"DnMax 1e10", [](TCatUFRadItem& I, TMatLayer&) { I.ForDnMax = QStringLiteral("1e10"); }, DnMax, E},
        {"DnMax 2*10", [](TCatUFRadItem& I, TMatLayer&) { I.ForDnMax = QStringLiteral("2*10"); }, DnMax, 20},
        {"a layer 10 m thick", [](TCatUFRadItem&, TMatLayer& L) { L.SetForD(QStringLiteral("10")); }, D, E},
        {"a layer at the limit", [](TCatUFRadItem&, TMatLayer& L) { L.SetForD(QStringLiteral("9.999")); }, D, 9.999},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        auto Item = Construction();
        auto* Layer = static_cast<TMatLayer*>(Item->TopLayers()->At(0));
        C.Set(*Item, *Layer);
        const String ForBmin = Item->ForBmin;
        Item->ApplyFormulas();
        const double V = C.Get(*Item, *Layer);
        if (C.Expected == E) EXPECT_EQ(V, E);
        else EXPECT_NEAR(V, C.Expected, 1e-12);
        EXPECT_EQ(Item->ForBmin, ForBmin);  // the text stays
    }
    // Nothing of the shown construction's link is lost on the way.
    auto Shown = Construction();
    M->LinkItem(Shown.get());
    auto Other = Construction();
    Other->ApplyFormulas();
    EXPECT_EQ(M->Item(), Shown.get());
    EXPECT_EQ(M->R_CatItem->LinkObject(), Shown.get());
    M->LinkItem(nullptr);
}

TEST_F(UFRadModule, TypingIntoTheDialogRecalculatesAndTheEnteredValueDrives) {
    auto Item = Construction();
    std::unique_ptr<TF_UFRadCalc, TFreeObject> D(Create<TF_UFRadCalc>(nullptr));
    D->SetItem(Item.get());
    D->Prepare();
    EXPECT_EQ(dynamic_cast<TCustomIntegerField*>(Field("PF_Dn"))->GetAsInteger(), 16);
    EXPECT_NEAR(Value("PF_Qtop"), 87.485, 0.0005);
    const double At45 = Value("PF_Qtop");
    // A supply of 50 typed into its edit: the results follow at once.
    D->Show();
    D->Edit("ED_Ts")->SetFocus();
    D->Edit("ED_Ts")->SetText(QStringLiteral("50"));
    const double At50 = Item->Calc(0, 50, 10, 20, 20, 0.15).qg;
    EXPECT_NEAR(Value("PF_Qtop"), At50, 1e-9);
    EXPECT_GT(At50, At45);
    EXPECT_NEAR(Value("PF_F"), 1000 / At50, 1e-9);
    // The area entered: it drives, output and length follow; the output edit turns light cyan.
    D->Edit("ED_F")->SetFocus();
    EXPECT_EQ(D->Edit("ED_F")->Color(), clWindow);
    EXPECT_EQ(D->Edit("ED_Qo")->Color(), UFRadReadOnlyColor);
    EXPECT_EQ(D->Edit("ED_L")->Color(), UFRadReadOnlyColor);
    D->Edit("ED_F")->SetText(QStringLiteral("12"));
    EXPECT_EQ(M->ModeMain, ufEnteredArea);
    EXPECT_NEAR(Value("PF_Qo"), At50 * 12, 1e-9);
    EXPECT_NEAR(Value("PF_L"), 12 / 0.15, 1e-9);
    // The connection length belongs with the border zone's length.
    D->Edit("ED_Lcon")->SetFocus();
    EXPECT_EQ(M->ModeBorder, ufEnteredLength);
    EXPECT_EQ(D->Edit("ED_Lb")->Color(), clWindow);
    EXPECT_EQ(D->Edit("ED_Qob")->Color(), UFRadReadOnlyColor);
    // The results show on the read-only colour.
    EXPECT_EQ(D->Edit("ED_Qtop")->Color(), UFRadReadOnlyColor);
    EXPECT_EQ(Boxes.Count(), 0);
    D->SetItem(nullptr);
    EXPECT_EQ(M->Item(), nullptr);
}

TEST_F(UFRadModule, LocationAndBorderZoneShowTheirFields) {
    auto Item = Construction(ufLocOnGround);
    M->LinkItem(Item.get());
    M->FixDn();
    for (const char* Name : {"PF_Tbottom", "PF_Alfabottom", "PF_Tbottomb"}) EXPECT_FALSE(Field(Name)->Visible()) << Name;
    M->RunCalcStep();
    // The ground's temperature below, read-only.
    EXPECT_DOUBLE_EQ(Value("PF_Tibottom"), 8);
    EXPECT_TRUE(Field("PF_Tibottom")->ReadOnly());
    // Between storeys: visible again, and the room below takes the room above.
    M->SetFloat(QStringLiteral("PF_TiTop"), 22);
    Item->Location = ufLocBetweenStoreys;
    M->PF_LocationChange(nullptr);
    for (const char* Name : {"PF_Tbottom", "PF_Alfabottom", "PF_Tbottomb"}) EXPECT_TRUE(Field(Name)->Visible()) << Name;
    EXPECT_DOUBLE_EQ(Value("PF_Tibottom"), 22);
    // The system type only for the European method.
    EXPECT_FALSE(Field("PF_ENRadiatorType")->Visible());
    Item->CalcMethod = ufMethodEN1264;
    M->PF_CalcMethodChange(nullptr);
    EXPECT_TRUE(Field("PF_ENRadiatorType")->Visible());

    // The border zone off: its inputs and results go, and so does its part of the totals.
    Item->CalcMethod = ufMethodBalance;
    M->RunCalcStep();
    EXPECT_NEAR(Value("PF_Qtop"), Item->Calc(0, 45, 10, 22, 22, 0.15).qg, 1e-9);
    const double WithBorder = Value("PF_Qoc");
    dynamic_cast<TCustomBooleanField*>(Field("PF_BorderZone"))->SetAsBoolean(false);
    for (const char* Name : {"PF_Bb", "PF_Qob", "PF_Fb", "PF_Lb", "PF_Qtopb", "PF_Qbottomb", "PF_Ttopb", "PF_Tbottomb"})
        EXPECT_FALSE(Field(Name)->Visible()) << Name;
    EXPECT_DOUBLE_EQ(Value("PF_Qoc"), 1000);
    EXPECT_DOUBLE_EQ(WithBorder, 1200);
    M->LinkItem(nullptr);
}

TEST_F(UFRadModule, AnUnknownPipeLeavesTheResultsEmptyWithoutAMessage) {
    auto Item = Construction();
    Item->SetPipeSymbol(QStringLiteral("BRAK RURY"));
    std::unique_ptr<TF_UFRadCalc, TFreeObject> D(Create<TF_UFRadCalc>(nullptr));
    D->SetItem(Item.get());
    D->Prepare();
    EXPECT_FALSE(M->RunCalcStep());
    for (const char* Name : {"PF_Qtop", "PF_Qbottom", "PF_Fc", "PF_G", "PF_dP"}) EXPECT_EQ(Value(Name), EmptyFloat) << Name;
    EXPECT_EQ(Boxes.Count(), 0);
    D->SetItem(nullptr);
}

TEST_F(UFRadModule, ThePrintoutIsThreeBlockRowsScaledToThePrintWidth) {
    struct TCase {
        Integer Row;
        bool Border;
        const char* Symbol;
    };
    for (const TCase& C : {TCase{0, true, "GP_RES_ROOM"}, TCase{0, false, "GP_RES_ROOM"}, TCase{1, true, "GP_RES_B"},
                           TCase{1, false, "GP_RES"}, TCase{2, true, "GP_RES_RZUT_B"}, TCase{2, false, "GP_RES_RZUT"}})
        EXPECT_EQ(TDM_CatUFRad::PrintBlockSymbol(C.Row, C.Border), C.Symbol);
    EXPECT_EQ(M->TD_Print->GetCount(), 3);
    String Line;
    M->TD_Print->GetLine(1, Line);
    EXPECT_EQ(Line, QStringLiteral("%N") + String(75, QLatin1Char(' ')));

    // Without the system blocks a row is one line and drawn the default way.
    EXPECT_EQ(M->TD_Print->GetRowPrnLines(1, 10, 14, 50, 750), 1);
    // A block 7500 wide and 3000 high on 75 characters of 10 dots: 300 dots, 21.4 lines of 14, so 22;
    // and 2940 high gives exactly 21.
    TBlock Block;
    Block.Extents = TRect{0, 0, 7500, 3000};
    QStringList Asked;
    UFRadSystemBlocks() = [&](const String& Symbol) {
        Asked << Symbol;
        return &Block;
    };
    EXPECT_EQ(M->TD_Print->GetRowPrnLines(1, 10, 14, 50, 750), 22);
    Block.Extents = TRect{0, 0, 7500, 2940};
    EXPECT_EQ(M->TD_Print->GetRowPrnLines(2, 10, 14, 50, 750), 21);
    EXPECT_EQ(Asked, (QStringList{QStringLiteral("GP_RES_B"), QStringLiteral("GP_RES_RZUT_B")}));

    // "Drukuj": the table's preview without its header under the printout's configuration.
    int Previews = 0;
    SetTabPrintPreview([&](TCustomTabData* Data, bool ShowHeader, const String& Config) {
        ++Previews;
        EXPECT_EQ(Data, M->TD_Print);
        EXPECT_FALSE(ShowHeader);
        EXPECT_EQ(Config, "UFRadCalcResPrint");
    });
    std::unique_ptr<TF_UFRadCalc, TFreeObject> D(Create<TF_UFRadCalc>(nullptr));
    D->Btn_PrintClick(nullptr);
    EXPECT_EQ(Previews, 1);
}

// The printout on the PDF printer with the sample system blocks: each row the block's drawing (its frame
// darkens the page beyond the texts alone) with its text objects showing the fields, not the block's own
// labels; the border zone switches the rows to the blocks with its fields.
TEST_F(UFRadModule, ThePrintoutDrawsTheSystemBlocksWithTheFieldsToPdf) {
    QTemporaryDir Dir;
    const QString Folder = MakeSampleCatalogs(Dir);
    ASSERT_FALSE(Folder.isEmpty());
    TSystemBlocks SB(nullptr);
    SB.Load(Folder);
    SetSystemBlocks(&SB);
    ASSERT_NE(UFRadSystemBlock(QStringLiteral("GP_RES_RZUT_B")), nullptr);
    // The exact symbol only.
    EXPECT_EQ(UFRadSystemBlock(QStringLiteral("gp_res")), nullptr);
    Field("PF_RoomSymbol")->SetAsString(QStringLiteral("POK101"));
    Field("PF_RoomDescription")->SetAsString(QStringLiteral("Salon"));
    M->SetFloat(QStringLiteral("PF_Ts"), 52.5);
    M->SetFloat(QStringLiteral("PF_L"), 77.25);
    M->SetFloat(QStringLiteral("PF_Fb"), 3.75);
    auto* Border = dynamic_cast<TCustomBooleanField*>(Field("PF_BorderZone"));
    ASSERT_NE(Border, nullptr);

    TPageLayOut Layout(nullptr);
    TLinesPrintData Job(nullptr);
    Job.SetPageLayOut(&Layout);
    Job.SetLinesData(M->TD_Print);
    Job.Showheader = false;
    Layout.Update();
    auto Print = [&](const char* Name) {
        TPrintChoice C;
        C.PrintToFile = true;
        C.FileName = Dir.filePath(QString::fromLatin1(Name));
        Job.PrintWith(C);
        return C.FileName;
    };
    auto Dark = [](const QString& File) {
        int N = 0;
        for (const QImage& P : PdfPages(File, 100))
            for (int Y = 0; Y < P.height(); ++Y)
                for (int X = 0; X < P.width(); ++X) N += qGray(P.pixel(X, Y)) < 160;
        return N;
    };
    auto Words = [](const QString& File) {
        QStringList W;
        for (const TPdfWord& Word : PdfWords(File)) W << Word.Text;
        return W;
    };
    Border->SetAsBoolean(true);
    const QString WithBorder = Print("border.pdf");
    Border->SetAsBoolean(false);
    const QString Plain = Print("plain.pdf");
    UFRadSystemBlocks() = nullptr;
    const QString Empty = Print("empty.pdf");
    bool Missing = false;
    PdfWords(Plain, &Missing);
    if (Missing || PdfPages(Plain, 10).empty()) SKIP_MISSING() << "pdftotext or pdftoppm is not installed";

    const QStringList B = Words(WithBorder), P = Words(Plain);
    for (const char* F : {"PF_RoomSymbol", "PF_RoomDescription", "PF_Ts", "PF_L"}) {
        const String Text = Field(F)->DisplayText().trimmed();
        ASSERT_FALSE(Text.isEmpty()) << F;
        EXPECT_TRUE(B.contains(Text)) << F << " " << B.join(' ').toStdString();
        EXPECT_TRUE(P.contains(Text)) << F << " " << P.join(' ').toStdString();
    }
    const String Fb = Field("PF_Fb")->DisplayText().trimmed();
    EXPECT_TRUE(B.contains(Fb)) << B.join(' ').toStdString();
    EXPECT_FALSE(P.contains(Fb)) << P.join(' ').toStdString();
    // The blocks' own labels gave way to the fields.
    for (const char* Label : {"Pomieszczenie", "tz", "FB"}) EXPECT_FALSE(B.contains(QString::fromLatin1(Label))) << Label;
    const int Frames = Dark(Plain), None = Dark(Empty);
    EXPECT_GT(Frames - None, 1500) << Frames << " " << None;
    EXPECT_GT(Dark(WithBorder), Frames);
    SetSystemBlocks(nullptr);
}

}  // namespace

namespace {

// The construction form: its fields bound, the calculation page only for a complete construction (else
// message 10492 and the page stays), the element group for type B of the European method, the flags in
// their colours, the page kept.
TEST_F(UFRadModule, TheConstructionFormShowsItsPagesAndRefusesAnIncompleteCalculation) {
    auto Item = Construction();
    Item->SetPipeSymbol(QStringLiteral("BRAK RURY"));
    M->LinkItem(Item.get());
    std::unique_ptr<TF_CatUFRadItem, TFreeObject> F(Create<TF_CatUFRadItem>(nullptr));
    EXPECT_EQ(F->Tag(), 819);
    EXPECT_EQ(F->Caption(), "Konstrukcja grzejnika podlogowego");
    auto* Symbol = dynamic_cast<TQVDBEdit*>(F->FindComponent(QStringLiteral("ED_Symbol")));
    ASSERT_NE(Symbol, nullptr);
    EXPECT_EQ(Symbol->Text().trimmed(), "GP");
    ASSERT_NE(F->Tab_LayersTop, nullptr);
    EXPECT_EQ(M->TD_MatLayersTop->GetCount(), 2);
    EXPECT_EQ(M->TD_MatLayersBottom->GetCount(), 2);

    // Without its pipe the construction is not complete.
    EXPECT_FALSE(F->ShowPage(1));
    EXPECT_EQ(F->PageIndex(), 0);
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_TRUE(Boxes.Last().Text.contains(QStringLiteral("Niepełne dane dotyczące konstrukcji grzejnika podłogowego")))
        << Boxes.Last().Text.toStdString();
    Item->SetPipeSymbol(QStringLiteral("PE-X 16X2"));
    EXPECT_TRUE(F->ShowPage(1));
    ASSERT_NE(F->CalcPage(), nullptr);
    EXPECT_NEAR(Value("PF_Qtop"), 87.485, 0.0005);

    // The element group: European method, type B only.
    struct TCase {
        Byte Method, Type;
        bool Shown;
    };
    for (const TCase& C : {TCase{ufMethodBalance, ufTypeB, false}, TCase{ufMethodEN1264, ufTypeA, false},
                           TCase{ufMethodEN1264, ufTypeB, true}}) {
        Item->CalcMethod = C.Method;
        Item->ENRadiatorType = C.Type;
        F->RefreshState();
        EXPECT_EQ(F->GB_EN->Visible(), C.Shown) << int(C.Method) << " " << int(C.Type);
    }
    // Withdrawn in red.
    Item->SetRemoved(true);
    M->R_CatItem->UpdateControls();
    F->RefreshState();
    EXPECT_EQ(F->CHB_Removed->Color(), clRed);
    EXPECT_EQ(F->CHB_NeedOrder->Color(), clBtnFace);
    M->LinkItem(nullptr);
}

}  // namespace

namespace {

// The diameters: a number the construction's pipe has (16 and 20), a formula giving one, empty where the
// field may be empty; another number is refused naming it.
TEST_F(UFRadModule, DiametersMustBeThoseOfTheConstructionsPipe) {
    auto Item = Construction();
    M->LinkItem(Item.get());
    struct TCase {
        const char* Field;
        const char* Text;
        bool Passes;
    };
    const TCase Cases[] = {{"PF_Dn", "16", true},       {"PF_Dn", "20", true},     {"PF_Dn", "10+6", true},
                           {"PF_Dn", "", true},         {"PF_Dn", "25", false},    {"PF_Dn", "15", false},
                           {"PF_Dnmin", "16", true},    {"PF_Dnmin", "18", false}, {"PF_Dnmax", "20", true},
                           {"PF_Dnmax", "", false}};
    TMessagesEnabledScope Quiet(false);
    for (const TCase& C : Cases) {
        const Byte Kind = Field(C.Field)->CheckText(QString::fromLatin1(C.Text), true, false);
        EXPECT_EQ(Kind == ckNone, C.Passes) << C.Field << " '" << C.Text << "' " << int(Kind);
        if (!C.Passes && *C.Text) { EXPECT_TRUE(CheckResult->MessageText.contains(QLatin1String("dn="))) << CheckResult->MessageText.toStdString(); }
    }
    // Past the field's range (dn 4..1000, the construction's 1..100) the range message, not a diameter
    // made of a number no integer holds; the limits themselves are diameters to look up.
    const std::pair<const char*, const char*> OutOfRange[] = {{"PF_Dn", "1e10"},     {"PF_Dn", "-1e10"}, {"PF_Dn", "1001"},
                                                              {"PF_Dn", "3"},        {"PF_Dnmax", "101"}, {"PF_Dnmin", "0"}};
    for (const auto& [Name, Text] : OutOfRange) {
        EXPECT_EQ(Field(Name)->CheckText(QString::fromLatin1(Text), true, false), ckOutOfRange) << Name << " '" << Text << "'";
        EXPECT_EQ(CheckResult->Max, Field(Name)->GetMaxValue()) << Name;
        EXPECT_EQ(CheckResult->Min, Field(Name)->GetMinValue()) << Name;
    }
    // No number at all (an overflow) is the field's own message too, not a diameter.
    const Byte Overflow = Field("PF_Dn")->CheckText(QStringLiteral("1e300*1e300"), true, false);
    EXPECT_NE(Overflow, ckNone);
    EXPECT_NE(Overflow, ckMessageText);
    for (const auto& [Name, Text] : {std::pair{"PF_Dn", "1000"}, std::pair{"PF_Dn", "4"}, std::pair{"PF_Dnmax", "100"}}) {
        EXPECT_EQ(Field(Name)->CheckText(QString::fromLatin1(Text), true, false), ckMessageText) << Name << " '" << Text << "'";
        EXPECT_TRUE(CheckResult->MessageText.contains(QStringLiteral("dn= %1").arg(QString::fromLatin1(Text))) ||
                    CheckResult->MessageText.contains(QStringLiteral("dn=%1").arg(QString::fromLatin1(Text))))
            << CheckResult->MessageText.toStdString();
    }
    M->LinkItem(nullptr);
}

}  // namespace

namespace {

// The lists the fields pull down, recorded; Choose answers as the popup list does with the item's text
// by the return kind.
class TRecordingPopup : public TLookUpPopupService {
public:
    TRecordingPopup() : Before(LookUpPopupService()) { SetLookUpPopupService(this); }
    ~TRecordingPopup() override { SetLookUpPopupService(Before); }
    void PullDown(TCustomLookUp* L, TControl* C, const TRect&, TReturnStr R, const TSetTextEvent& S) override {
        LookUp = L;
        Control = C;
        Return = R;
        SetText = S;
        ++Count;
    }
    void PullDownBoolean(TControl*, const String&, const String&, const TSetTextEvent&) override {}
    QStringList Captions() const {
        QStringList Result;
        for (Integer I = 0; LookUp && I < LookUp->GetCount(); ++I) Result << LookUp->GetItem(I)->GetCaption();
        return Result;
    }
    void Choose(const String& Caption) {
        const Integer I = LookUp->IndexOfCaption(Caption);
        ASSERT_GE(I, 0) << Caption.toStdString();
        TCustomLookUpItem* It = LookUp->GetItem(I);
        SetText(Control, Return == rsId ? QString::number(It->GetId()) : It->GetIdStr());
    }
    TLookUpPopupService* Before;
    TCustomLookUp* LookUp = nullptr;
    TControl* Control = nullptr;
    TReturnStr Return = rsCaption;
    TSetTextEvent SetText;
    int Count = 0;
};

// The diameter edits pull down the diameters of the construction's pipe, the room temperatures those of
// the system module; a choice replaces what was typed (the fields insert symbols at the caret), a table
// cell gets it through its own callback; a construction without a known pipe gets the pipe's message.
TEST_F(UFRadModule, DiametersAndRoomTemperaturesArePulledDownAndReplaceTheText) {
    std::unique_ptr<TDM_System, TFreeObject> System(Create<TDM_System>(nullptr));
    TRecordingPopup Popup;
    auto Item = Construction();
    std::unique_ptr<TF_UFRadCalc, TFreeObject> D(Create<TF_UFRadCalc>(nullptr));
    D->SetItem(Item.get());
    D->Prepare();
    D->Show();

    TQVDBEdit* Dn = D->Edit("ED_Dn");
    ASSERT_NE(Dn, nullptr);
    EXPECT_TRUE(Dn->HasButton());
    Dn->PullDown(0, 0, 0, 0);
    ASSERT_EQ(Popup.Count, 1);
    EXPECT_EQ(Popup.LookUp, PipeCatalogs().LUp_Dn);
    // A plastic pipe lists its wall with each diameter; no "Dobór dn" row here.
    EXPECT_EQ(Popup.Captions(), (QStringList{QStringLiteral("16×2,0"), QStringLiteral("20×2,0")}));
    Popup.Choose(QStringLiteral("20×2,0"));
    EXPECT_EQ(Dn->Text(), QStringLiteral("20"));

    for (const char* Name : {"ED_TiTop", "ED_Tibottom"}) {
        SCOPED_TRACE(Name);
        TQVDBEdit* Ti = D->Edit(Name);
        ASSERT_NE(Ti, nullptr);
        Ti->SetText(QStringLiteral("18,5"));
        Ti->SetSelStart(2);
        Ti->PullDown(0, 0, 0, 0);
        EXPECT_EQ(Popup.LookUp, System->LUp_Ti);
        EXPECT_EQ(Popup.Captions().size(), 8);
        Popup.Choose(QStringLiteral("24 °C"));
        EXPECT_EQ(Ti->Text(), QStringLiteral("24"));
    }
    M->R_CalcData->SetFieldData();
    EXPECT_DOUBLE_EQ(Value("PF_TiTop"), 24);

    // The construction's own range fields in a table cell: the cell's callback gets the diameter.
    String Cell;
    const int Before = Popup.Count;
    ASSERT_TRUE(Field("PF_Dnmin")->PullDown(nullptr, QString(), 0, 0, 0, 0,
                                           TSetTextEvent([&](TObject*, const String& T) { Cell = T; })));
    ASSERT_EQ(Popup.Count, Before + 1);
    Popup.Choose(QStringLiteral("16×2,0"));
    EXPECT_EQ(Cell, QStringLiteral("16"));

    // No list for a pipe the catalogue does not have: its message instead.
    Item->SetPipeSymbol(QStringLiteral("BRAK RURY"));
    Dn->PullDown(0, 0, 0, 0);
    EXPECT_EQ(Popup.Count, Before + 1);
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_TRUE(Boxes.Last().Text.contains(QStringLiteral("BRAK RURY"))) << Boxes.Last().Text.toStdString();
    D->SetItem(nullptr);
}

// Red pipes side by side on the row that crosses most of them.
int MostPipesInARow(TBitmap* B) {
    const QImage Img = B->Image();
    int Most = 0;
    for (int Y = 0; Y < Img.height(); ++Y) {
        int Runs = 0;
        bool In = false;
        for (int X = 0; X < Img.width(); ++X) {
            const QRgb P = Img.pixel(X, Y);
            const bool Red = qRed(P) > 200 && qGreen(P) < 60 && qBlue(P) < 60;
            Runs += Red && !In;
            In = Red;
        }
        Most = std::max(Most, Runs);
    }
    return Most;
}

// The results stand beside the pictures of their zones: three pipes at the main spacing, five closer
// ones at the border zone's; the border zone's picture goes with the border zone.
TEST_F(UFRadModule, TheResultsShowThePicturesOfTheirZones) {
    auto Item = Construction();
    std::unique_ptr<TF_UFRadCalc, TFreeObject> D(Create<TF_UFRadCalc>(nullptr));
    ASSERT_NE(D->Img_MainZone, nullptr);
    ASSERT_NE(D->Img_BorderZone, nullptr);
    EXPECT_EQ(D->Img_MainZone->Parent(), D->GB_Results);
    EXPECT_EQ(MostPipesInARow(D->Img_MainZone->Picture()->Bitmap()), 3);
    EXPECT_EQ(MostPipesInARow(D->Img_BorderZone->Picture()->Bitmap()), 5);
    D->SetItem(Item.get());
    EXPECT_TRUE(D->Img_MainZone->Visible());
    EXPECT_TRUE(D->Img_BorderZone->Visible());
    // The box acts at once: its field, the border zone's inputs and its picture.
    auto* Box = dynamic_cast<TCustomCheckBox*>(D->FindComponent(QStringLiteral("CHB_BorderZone")));
    ASSERT_NE(Box, nullptr);
    auto* Border = dynamic_cast<TCustomBooleanField*>(Field("PF_BorderZone"));
    Box->SetCheckedValue(false);
    EXPECT_FALSE(Border->GetAsBoolean());
    EXPECT_FALSE(Field("PF_Qob")->Visible());
    EXPECT_FALSE(D->Img_BorderZone->Visible());
    EXPECT_TRUE(D->Img_MainZone->Visible());
    Box->SetCheckedValue(true);
    EXPECT_TRUE(Border->GetAsBoolean());
    EXPECT_TRUE(D->Img_BorderZone->Visible());
    D->SetItem(nullptr);
    // A dialog gone is told nothing more.
    D.reset();
    Border->SetAsBoolean(false);
}

// What is linked to the inputs is linked to the results.
TEST_F(UFRadModule, LinkingTheInputsLinksTheResults) {
    auto Item = Construction();
    M->R_CalcData->SetLinkObject(Item.get());
    EXPECT_EQ(M->R_CalcRes->LinkObject(), Item.get());
    M->R_CalcData->SetLinkObjectSilent(nullptr);
    EXPECT_EQ(M->R_CalcRes->LinkObject(), nullptr);
}

}  // namespace
