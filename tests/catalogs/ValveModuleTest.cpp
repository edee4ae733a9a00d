// The valve module over the sample folder: "Armatura.dzt" before LoadCatDoc and "Global.dzt" after it
// (type 14 shown as 117, its items still readable), the type list and its group lookups, the pseudo items,
// the selection options, the records presented per item class, the row tables' limits, the host's Select
// with a filter holding 14, Info, the blocks the valve items ask for, and the three forms.
#include "SampleCatalogs.h"
#include "SampleModules.h"

#include "catalogs/documents/DocItemsPane.h"
#include "catalogs/pipes/CatPipes.h"
#include "catalogs/pipes/PipesCore.h"
#include "catalogs/valves/DztForms.h"
#include "catalogs/valves/DztModule.h"

#include "catalog/CatDlg.h"
#include "catalog/CatDlgEx.h"
#include "catalog/CatFiles.h"
#include "catalog/CatListBox.h"
#include "catalog/CatSmallDlgs.h"
#include "components/BarForm.h"
#include "components/DBControls.h"
#include "components/LookUpControls.h"
#include "components/NumericFields.h"
#include "components/TabSets.h"
#include "editor/blocks/Block.h"
#include "editor/blocks/BlockItemForm.h"
#include "editor/blocks/BlockObject.h"
#include "editor/blocks/DMBlocks.h"
#include "editor/window/DrawWnd.h"
#include "objects/tools/Checks.h"
#include "objects/tools/Settings.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Graphics.h"
#include "platform/system/MessageBox.h"
#include "platform/windows/TestServices.h"
#include "platform/windows/WinApi.h"
#include "server/TypeFilter.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include "TestPaths.h"

namespace {

class ValveModule : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(MakeSampleCatalogs(Dir).isEmpty());
        CreateSettingsStores();
        for (const char* S : {"FCatDZT", "FCatDZTSeries"}) WriteSettingInt(0, QString::fromLatin1(S), QStringLiteral("TabIndex"), 1);
        OpenSampleModules(Dir.path() + QLatin1Char('/'), DocItems, Prod, Doc);
        Blocks = Create<TDM_Blocks>(nullptr);
        Dzt = Create<TDM_CatDzt>(nullptr);
        SetModalHook([this](const TModalEvent& E) {
            if (E.Kind != TModalKind::Form) return;
            if (E.Phase == TModalPhase::Opened) {
                if (E.Form == Handled) Handled = nullptr;
                return;
            }
            if (E.Form == Handled || Steps.empty()) return;
            Handled = E.Form;
            auto Step = Steps.front();
            Steps.erase(Steps.begin());
            Step(E);
        });
    }
    void TearDown() override {
        SetModalHook(nullptr);
        FreeObject(Dzt);
        FreeObject(Blocks);
        FreeObject(Doc);
        FreeObject(Prod);
        FreeObject(DocItems);
        CatDir.clear();
        DocDir.clear();
        Application->ProcessMessages();
        ResetTestServices();
    }
    TCustomQVField* F(TQVDBRecord* R, const char* Name) const { return R->FindField(QString::fromLatin1(Name)); }
    TCatItem* Full(const char* Symbol) {
        String S = QString::fromUtf8(Symbol);
        TCatItem* Item = nullptr;
        return Dzt->FindBySymbol(S, Item) ? Item : nullptr;
    }
    // The item shown as the extended dialog shows it: its catalogue in Mode, the records linked.
    void Show(TCatItem* Item, TCatDisplayMode Mode) {
        Dzt->IndCat->SetDisplayMode(Mode);
        Dzt->IndCat->ViewEx = true;
        Dzt->CatItemSelChange(Dzt->IndCat, Item, false);
    }
    // The valve form the catalogue makes on Host for Valve in view mode; null when it makes another.
    TF_CatDztItem* ValveForm(TForm* Host, TCatItem* Valve) {
        TComponent* Made = nullptr;
        Dzt->IndCat->GetFormEx(Host, cdmViewItems, Valve, Made);
        return dynamic_cast<TF_CatDztItem*>(Made);
    }

    QTemporaryDir Dir;
    TMessageBoxTestSink Boxes;
    TDM_DocItem* DocItems = nullptr;
    TDM_CatProd* Prod = nullptr;
    TDM_CatDoc* Doc = nullptr;
    TDM_Blocks* Blocks = nullptr;
    TDM_CatDzt* Dzt = nullptr;
    std::vector<std::function<void(const TModalEvent&)>> Steps;
    TObject* Handled = nullptr;
};

}  // namespace

// The forms and the dialogs in suites of their own, so that each CTest entry stays short on a loaded
// machine.
class ValveModuleForms : public ValveModule {};
class ValveModuleDialogs : public ValveModule {};

TEST_F(ValveModule, TheTypeListHoldsTheCodesInTheirOrderWithTheGivenCaptions) {
    TLookUp* T = Dzt->LUp_Types;
    ASSERT_EQ(T->GetCount(), 114);
    EXPECT_EQ(T->GetItem(0)->GetId(), EmptyInt);
    struct {
        Integer Index, Id;
        const char* Code;
        const char* Caption;
    } Rows[] = {
        {1, 0, "INNY", "Inny"},
        {2, 7, "REGDP", "Stabilizator różnicy ciśnienia"},
        {6, 117, "ZAWTERM", "Zawór termostatyczny"},
        {23, 64, "ZAWGZESP1", nullptr},
        {25, 66, "ZAWGZESP1", nullptr},
        {30, 119, "ZTGRZVK", "Zawór termostayczny wbudowany w grzejniku"},
        {43, 14, "ZTCYR", "Zawór termostatyczny do cyrkulacji cwu"},
        {62, 11, "WOD", "Wodomierz lub licznik ciepła"},
        {65, 170, "KLZWR", "Klapa zwrotna"},
        {92, 105, "KRYZA", "Kryza dławiąca"},
        {93, 106, "KV=", "KV="},
        {94, 121, "DP=", "DP="},
        {95, 122, "DZT=", "DZT="},
        {112, 118, "KOLCU", "Kolano z rurką miedzianą"},
        {113, 79, "TROJCU", "Trójnik z rurką miedzianą"},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Code);
        TCustomLookUpItem* I = T->GetItem(R.Index);
        EXPECT_EQ(I->GetId(), R.Id);
        EXPECT_EQ(I->GetIdStr(), QString::fromUtf8(R.Code));
        if (R.Caption) { EXPECT_EQ(I->GetCaption(), QString::fromUtf8(R.Caption)); }
    }
    EXPECT_EQ(T->ItemById(106)->GetHint(), "Armatura z narzuconym współczynnikiem przepływu Kv [m3/h]");
    EXPECT_EQ(T->ItemById(170)->GetHint(), "Zawór zwrotny klapowy");
    // Every id once, every row captioned.
    std::set<Integer> Ids;
    for (Integer I = 1; I < T->GetCount(); ++I) {
        EXPECT_TRUE(Ids.insert(T->GetItem(I)->GetId()).second) << T->GetItem(I)->GetId();
        EXPECT_FALSE(T->GetItem(I)->GetCaption().isEmpty());
    }
    EXPECT_EQ(Dzt->LUp_NarzuconeKvdPDzt->Caption(), "KV=");
}

TEST_F(ValveModule, GroupLookupsOfferTheirTypesOverTheIndex) {
    Dzt->LoadIndex();
    struct {
        TCatLookUp* LookUp;
        std::set<Integer> Ids;
    } Cases[] = {
        {Dzt->LUp_ZawGrz, {15, 16, 41, 42, 43, 53, 54, 55, 117, 119}},
        {Dzt->LUp_ZaworyOdc, {1, 2, 3, 4, 5, 6, 110, 111, 112, 113, 114, 115, 116, 140, 141, 142, 143}},
        {Dzt->LUp_Wodomierze, {11}},
        {Dzt->LUp_NarzuconeKvdPDzt, {106, 121, 122}},
        {Dzt->LUp_ZaworyRed, {160, 161}},
        {Dzt->LUp_Ksztaltki, {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 34, 35, 36, 37, 38, 39, 79, 118}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.LookUp->Name().toStdString());
        ASSERT_NE(C.LookUp->SubLookUp(), nullptr);
        std::set<Integer> Got;
        for (Integer I = 0; I < C.LookUp->SubLookUp()->GetCount(); ++I) Got.insert(C.LookUp->SubLookUp()->GetItem(I)->GetId());
        EXPECT_EQ(Got, C.Ids);
        EXPECT_EQ(C.LookUp->Cat(), Dzt->IndCat);
    }
    // The thermostatic valves of "Global.dzt" (stored as 14) are radiator valves now.
    std::set<String> Valves;
    for (Integer I = 0; I < Dzt->LUp_ZawGrz->GetCount(); ++I) Valves.insert(Dzt->LUp_ZawGrz->GetItem(I)->GetCaption());
    EXPECT_TRUE(Valves.count(QStringLiteral("ZT-15-W"))) << Valves.size();
}

TEST_F(ValveModule, BeforeLoadCatDocTheFullFileIsTheIndexAfterItGlobalWithType14As117) {
    // Made loaded and empty: the first use reads "Armatura.dzt" (the empty Cat stands back for it).
    EXPECT_FALSE(Dzt->Cat->IsNotLoaded());
    EXPECT_EQ(Dzt->Cat->GetCount(), 0);
    EXPECT_EQ(Dzt->ActiveCat(), Dzt->IndCat);
    const Integer Entries = Dzt->IndCat->GetCount();
    EXPECT_GT(Entries, 15);
    EXPECT_NE(Dzt->IndCat->FindBySymbol(QStringLiteral("STAB-DP-KV")), nullptr);
    // LoadCatDoc: "Global.dzt", every type 14 shown as 117, and the items still read from the file.
    Dzt->LoadIndex();
    EXPECT_TRUE(Dzt->Cat->IsNotLoaded());
    EXPECT_EQ(Dzt->ActiveCat(), Dzt->IndCat);
    EXPECT_EQ(Dzt->IndCat->FindBySymbol(QStringLiteral("ZKV-Q-15")), nullptr);  // no legacy record
    Integer Thermostatic = 0;
    for (Integer I = 0; I < Dzt->IndCat->GetCount(); ++I) {
        TCatItem* E = Dzt->IndCat->GetItem(I);
        EXPECT_NE(E->GetTyp(), 14) << E->GetSymbol().toStdString();
        if (E->GetTyp() == 117) ++Thermostatic;
    }
    EXPECT_GE(Thermostatic, 3);
    TCatItem* Item = Full("zt-15-w");
    ASSERT_NE(Item, nullptr);
    EXPECT_EQ(Item->GetTyp(), 117);
    EXPECT_EQ(Dzt->TempCat->GetCount(), 1);
    EXPECT_EQ(Full("ZT-15-W"), Item);
    EXPECT_EQ(Dzt->TempCat->GetCount(), 1);
    // A symbol no valve has.
    EXPECT_EQ(Full("NIEMA"), nullptr);
}

TEST_F(ValveModuleDialogs, SelectWithAFilterHolding14OffersType117AndAnswersTheRowChosen) {
    Dzt->LoadIndex();
    TTypeFilter Filter;
    ASSERT_TRUE(BuildTypeFilter(QByteArray("\x0e", 1), true, Filter));
    EXPECT_TRUE(Filter.test(117));
    EXPECT_FALSE(Filter.test(14));
    QStringList Rows;
    Steps.push_back([&](const TModalEvent& E) {
        auto* Dlg = dynamic_cast<TF_Cat*>(E.Form);
        ASSERT_NE(Dlg, nullptr);
        for (Integer I = 0; I < Dlg->LB_Items->Items()->Count(); ++I) Rows << Dlg->LB_Items->Items()->Strings(I);
        Dlg->LB_Items->SetFocus();
        InputKeyPress(VK_HOME);
        InputKeyPress(VK_DOWN);
        Application->ProcessMessages();
        InputKeyPress(VK_RETURN);
        Application->ProcessMessages();
    });
    const String Chosen = Dzt->Select(QStringLiteral("ZT-15-P"), &Filter);
    EXPECT_TRUE(Steps.empty());
    ASSERT_GE(Rows.size(), 3);
    for (const QString& Row : Rows) {
        TCatItem* Item = Dzt->IndCat->FindByDisplaySymbol(Row);
        ASSERT_NE(Item, nullptr) << Row.toStdString();
        EXPECT_EQ(Item->GetTyp(), 117) << Row.toStdString();
    }
    EXPECT_EQ(Chosen, Rows[1]);
}

// Every sample valve is offered by SelectDzt under the filter of its own kind, before LoadCatDoc
// ("Armatura.dzt") and after it ("Global.dzt"), and its item has the type its list entry has.
TEST_F(ValveModuleDialogs, EverySampleValveIsOfferedUnderItsKindsFilter) {
    struct TCase {
        const char* Symbol;
        QByteArray Types;  // the host's filter line: one byte per type
        bool InGlobal;
    } const Cases[] = {
        {"ZT-15-W", QByteArray("\x0e\x0f\x10", 3), true},  // thermostatic: the host's 14, radiator valves
        {"SERIA-ZT-15", QByteArray("\x0e", 1), true},
        {"ZK-20", QByteArray("\x01\x05\x06", 3), true},     // shut-off and ball valves
        {"SERIA-ZK", QByteArray("\x01", 1), true},
        {"ZKV-Q-15", QByteArray("\x01\x02\x03", 3), false},
        {"KRYZA", QByteArray("\x69", 1), true},               // 105
        {"WODOMIERZ-MJ", QByteArray("\x0b", 1), true},        // 11
        {"REDUKTOR-20", QByteArray("\xa0\xa1", 2), true},    // 160, 161
        {"RQ-20", QByteArray("\x09\x0a", 2), true},          // flow regulators 9, 10
        {"STAB-DP", QByteArray("\x07\x08", 2), true},        // differential-pressure stabilisers 7, 8
        {"STAB-DP-KV", QByteArray("\x07", 1), true},
        {"ZJ-15", QByteArray("\x3e\x3f\x40\x41\x42\x43", 6), true},  // one-pipe valves 62 to 67
        {"ZT-CYR-15", QByteArray("\x0e", 1), true},
        {"ZM-CWU-20", QByteArray("\x4e", 1), false},          // 78
    };
    for (bool Global : {false, true}) {
        if (Global) Dzt->LoadIndex();
        else Dzt->ActiveCat();
        for (const TCase& C : Cases) {
            SCOPED_TRACE(testing::Message() << (Global ? "Global.dzt " : "Armatura.dzt ") << C.Symbol);
            TCatItem* Entry = Dzt->IndCat->FindBySymbol(QString::fromLatin1(C.Symbol));
            if (Global && !C.InGlobal) {
                EXPECT_EQ(Entry, nullptr);
                continue;
            }
            ASSERT_NE(Entry, nullptr);
            TTypeFilter Filter;
            ASSERT_TRUE(BuildTypeFilter(C.Types, true, Filter));
            QStringList Rows;
            Steps.push_back([&](const TModalEvent& E) {
                auto* Dlg = dynamic_cast<TF_Cat*>(E.Form);
                ASSERT_NE(Dlg, nullptr);
                for (Integer I = 0; I < Dlg->LB_Items->Items()->Count(); ++I) Rows << Dlg->LB_Items->Items()->Strings(I);
                E.Close(mrCancel);
            });
            Dzt->Select(String(), &Filter);
            EXPECT_TRUE(Rows.contains(Entry->GetDisplaySymbol())) << Rows.join(QLatin1Char(' ')).toStdString();
            const Integer ListTyp = Entry->GetTyp();
            EXPECT_TRUE(Filter.test(ListTyp)) << ListTyp;
            TCatItem* Item = Full(C.Symbol);
            ASSERT_NE(Item, nullptr);
            EXPECT_EQ(Item->GetTyp(), ListTyp) << "one type in the list and in the form";
        }
    }
}

TEST_F(ValveModuleDialogs, InfoShowsTheValvesFormOrTellsThatThereIsNone) {
    QString Caption, Shown;
    bool PictureShown = false;
    Steps.push_back([&](const TModalEvent& E) {
        auto* W = dynamic_cast<TF_CatItemInfo*>(E.Form);
        ASSERT_NE(W, nullptr);
        auto* Form = dynamic_cast<TF_CatDztItem*>(W->ItemForm());
        ASSERT_NE(Form, nullptr);
        Caption = Form->Caption();
        Shown = Form->ED_Symbol->Text();
        PictureShown = Form->DWnd_Picture && Form->DWnd_Picture->Picture();
        E.Close(mrOk);
    });
    EXPECT_TRUE(Dzt->Info(nullptr, QStringLiteral("ZT-15-W")));
    EXPECT_EQ(Caption, "Informacja o armaturze");
    EXPECT_EQ(Shown, "ZT-15-W");
    EXPECT_TRUE(PictureShown);
    Steps.push_back([&](const TModalEvent& E) {
        auto* W = dynamic_cast<TF_CatItemInfo*>(E.Form);
        ASSERT_NE(W, nullptr);
        EXPECT_NE(dynamic_cast<TF_CatDztSeriesItem*>(W->ItemForm()), nullptr);
        E.Close(mrOk);
    });
    EXPECT_TRUE(Dzt->Info(nullptr, QStringLiteral("SERIA-ZK")));
    EXPECT_TRUE(Steps.empty());
    Boxes.Clear();
    EXPECT_FALSE(Dzt->Info(nullptr, QStringLiteral("  NIEMA  ")));
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_EQ(Boxes.Last().Text, "Brak informacji o armaturze 'NIEMA'.");
}

// The information window opened as InfoDzt opens it: the item's own catalogue shows it in its extended
// view and gives the window its icon; showing a valve with supply, return and supply-or-return all set
// leaves its flags as they were (the check-box rule runs on the user's click only).
TEST_F(ValveModuleDialogs, TheInformationWindowShowsAValveAsItIsInItsOwnCatalogue) {
    Dzt->ActiveCat();
    struct TCase {
        const char* Symbol;
        TCustomCat* Shows;
    } const Cases[] = {{"ZK-20", Dzt->IndCat}, {"ZAW-CAT", Dzt->Cat}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Symbol);
        if (C.Shows == Dzt->Cat) {
            auto* Own = new TCatDztKvItem;
            Own->SetSymbol(QStringLiteral("ZAW-CAT"));
            Own->SetUsageFlags(0x7);
            Dzt->Cat->InsertAt(0, Own);
        }
        TCatItem* Item = Full(C.Symbol);
        ASSERT_NE(Item, nullptr);
        auto* Valve = dynamic_cast<TCatDztOrFittItem0*>(Item);
        ASSERT_NE(Valve, nullptr);
        ASSERT_EQ(Valve->GetUsageFlags() & 0x7, 0x7);
        TCustomCat* Other = C.Shows == Dzt->Cat ? static_cast<TCustomCat*>(Dzt->IndCat) : Dzt->Cat;
        bool ViewEx = false, OtherViewEx = true, Icon = false, Boxes = false;
        LongWord Shown = 0;
        Steps.push_back([&](const TModalEvent& E) {
            auto* W = dynamic_cast<TF_CatItemInfo*>(E.Form);
            ASSERT_NE(W, nullptr);
            auto* Form = dynamic_cast<TF_CatDztItem*>(W->ItemForm());
            ASSERT_NE(Form, nullptr);
            ViewEx = C.Shows->ViewEx;
            OtherViewEx = Other->ViewEx;
            Icon = SendMessage(W->Handle(), WM_GETICON, ICON_BIG, 0) != 0;
            Boxes = Form->CB_CHSupply->Checked() && Form->CB_CHReturn->Checked() && Form->CB_CHSupplyOrReturn->Checked();
            Shown = Valve->GetUsageFlags();
            E.Close(mrOk);
        });
        EXPECT_TRUE(Dzt->Info(nullptr, QString::fromLatin1(C.Symbol)));
        EXPECT_TRUE(Steps.empty());
        EXPECT_TRUE(ViewEx) << "the item's own catalogue";
        EXPECT_FALSE(OtherViewEx);
        EXPECT_FALSE(C.Shows->ViewEx) << "as it was afterwards";
        EXPECT_TRUE(Icon) << "the catalogue's picture";
        EXPECT_TRUE(Boxes);
        EXPECT_EQ(Shown & 0x7, 0x7u);
        EXPECT_EQ(Valve->GetUsageFlags() & 0x7, 0x7);
    }
}

TEST_F(ValveModule, PseudoItemsAndSelectionOptionsStartAtTheirDefaults) {
    struct {
        TCatDztSetKvItem* Item;
        Integer Typ;
        const char* Symbol;
    } Pseudo[] = {{Dzt->SetKvItem, 106, "KV=?"}, {Dzt->SetDztItem, 122, "Dzt=?"}, {Dzt->SetDpItem, 121, "dP=?"}};
    for (const auto& P : Pseudo) {
        ASSERT_NE(P.Item, nullptr);
        EXPECT_EQ(P.Item->GetTyp(), P.Typ);
        EXPECT_EQ(P.Item->GetSymbol(), P.Symbol);
    }
    // Nothing reads or edits the options: the record's defaults are the rows' rules.
    for (const char* Name : {"PF_NoSelNeedOrder", "PF_NoSelRemoved", "PF_NoSelNotRecommend"})
        EXPECT_TRUE(F(Dzt->R_CalcParams, Name)->GetAsBoolean()) << Name;
    EXPECT_DOUBLE_EQ(F(Dzt->R_CalcParams, "PF_XpTvcyrMax")->GetAsFloat(), 5);
    EXPECT_TRUE(DztSelOptions().NoSelNeedOrder && DztSelOptions().NoSelRemoved && DztSelOptions().NoSelNotRecommend);
    EXPECT_DOUBLE_EQ(DztSelOptions().XpTvcyrMax, 5);
    TKvPresetItem Row;
    Row.Kv = 0.5;
    EXPECT_TRUE(Row.IsSelectableRow());
    Row.SetNeedOrder(true);
    EXPECT_FALSE(Row.IsSelectableRow());
}

TEST_F(ValveModule, TheDnRecordGroupAndThePresetRecordFollowTheItemClass) {
    struct {
        std::function<TCatItem*()> Make;
        std::vector<const char*> Records;
        const char* Preset;
    } Cases[] = {
        {[] { return new TCatDztKvItem(); }, {"R_DnItem0", "R_DnKvItem", "R_DnItem"}, "R_Presets"},
        {[] { return new TCatDztRKvItem(); }, {"R_DnItem0", "R_DnRKvItem", "R_DnItem"}, "R_Presets"},
        {[] { return new TCatDztKvFQItem(); }, {"R_DnItem0", "R_DnKvFQItem", "R_DnItem"}, "R_Presets"},
        {[] { return new TCatDztFMItem(); }, {"R_DnItem0", "R_DnFMItem", "R_DnItem"}, "R_Presets"},
        {[] { return new TCatDztTVCyrKvItem(); }, {"R_DnItem0", "R_DnRKvItem", "R_DnTVCyrItem", "R_DnItem"}, "R_Presets"},
        {[] { return new TCatDztTVMixCWUKvItem(); }, {"R_DnItem0", "R_DnKvItem", "R_DnItem"}, "R_Presets"},
        {[] { return new TCatDztPRegItem(); }, {"R_DnItem0", "R_DnKvItem", "R_DnItemPreg", "R_DnItem"}, "R_Presets"},
        {[] { return new TCatDztRQItem(); }, {"R_DnItem0", "R_DnItemQ", "R_DnItem"}, "R_PresetsRQ"},
        {[] { return new TCatDzt1PipeKvItem(); }, {"R_DnItem0", "R_DnItemQ", "R_DnItem"}, "R_Presets1Pipe"},
        {[] { return new TCatDZTSDPItem(); }, {"R_DnItem0", "R_DnItemQ", "R_DnSDPItem", "R_DnItem"}, "R_PresetsdP"},
        {[] { return new TCatDztSDPRKvItem(); }, {"R_DnItem0", "R_DnItemQ", "R_DnSDPItem", "R_DnItem"}, "R_PresetsdP"},
        {[] { return new TCatDztOrificeItem(); }, {"R_DnOrificeItem"}, nullptr},
        {[] { return new TMatCatItem(); }, {}, nullptr},
    };
    for (const auto& C : Cases) {
        std::unique_ptr<TCatItem> Item(C.Make());
        SCOPED_TRACE(Item->ClassName().toStdString());
        Dzt->RebuildDnItemGroup(Item.get());
        std::vector<String> Got;
        for (Integer I = 0; I < Dzt->R_DnItemGroup->RecordCount(); ++I) Got.push_back(Dzt->R_DnItemGroup->Records(I)->Name());
        std::vector<String> Want(C.Records.begin(), C.Records.end());
        EXPECT_EQ(Got, Want);
        const TDztRecordChoice Choice = DztRecordsFor(Item.get());
        EXPECT_EQ(Choice.PresetRecord, C.Preset ? QString::fromLatin1(C.Preset) : QString());
        if (C.Preset) { EXPECT_EQ(Dzt->TD_Presets->QVDBRecord()->Name(), C.Preset); }
        EXPECT_EQ(Dzt->TD_DnItems->QVDBRecord(), Dzt->R_DnItemGroup);
    }
}

TEST_F(ValveModule, DnTablesStopAtTheirListsRowsAndOrificesTakeBores) {
    // Steel 19 (the 20th refused), metric 10, copper 18 (it had no limit), each at exactly its count.
    struct {
        Integer ConnType;
        Integer Max;
    } Cases[] = {{5, 19}, {105, 19}, {200, 10}, {205, 10}, {220, 18}, {225, 18}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.ConnType);
        auto* V = new TCatDztKvItem();
        V->SetSymbol(QStringLiteral("TEST"));
        V->SetConnItemsCount(2);
        V->SetConnType(1, C.ConnType);
        Dzt->Cat->InsertAt(0, V);
        EXPECT_EQ(MaxDztDnRows(V), C.Max);
        Show(V, cdmEditItems);
        ASSERT_EQ(Dzt->ShownDnItem(), V);
        for (Integer I = 0; I < C.Max; ++I) {
            bool Ok = false;
            Dzt->TD_DnItems->OnInsRow(Dzt->TD_DnItems, I, Ok);
            ASSERT_TRUE(Ok) << I;
        }
        EXPECT_EQ(V->GetDnCount(), C.Max);
        bool Ok = true;
        Dzt->TD_DnItems->OnInsRow(Dzt->TD_DnItems, C.Max, Ok);
        EXPECT_FALSE(Ok);
        EXPECT_EQ(V->GetDnCount(), C.Max);
        // DN rows are not deleted here.
        Dzt->TD_DnItems->OnDelRow(Dzt->TD_DnItems, 0, Ok);
        EXPECT_FALSE(Ok);
        Show(nullptr, cdmEditItems);
        Dzt->Cat->Clear();
    }
    // Outside editing nothing is inserted; an orifice takes one bore per insertion and gives it back.
    auto* O = new TCatDztOrificeItem();
    O->SetSymbol(QStringLiteral("KR"));
    Dzt->Cat->InsertAt(0, O);
    Show(O, cdmViewItems);
    bool Ok = true;
    Dzt->TD_DnItems->OnInsRow(Dzt->TD_DnItems, 0, Ok);
    EXPECT_FALSE(Ok);
    Show(O, cdmEditItems);
    EXPECT_EQ(Dzt->R_DnItemGroup->RecordCount(), 1);
    Dzt->TD_DnItems->OnInsRow(Dzt->TD_DnItems, 0, Ok);
    EXPECT_TRUE(Ok);
    EXPECT_EQ(O->BoreCount(), 1);
    Dzt->TD_DnItems->OnDelRow(Dzt->TD_DnItems, 0, Ok);
    EXPECT_TRUE(Ok);
    EXPECT_EQ(O->BoreCount(), 0);
    Show(nullptr, cdmViewItems);
}

TEST_F(ValveModule, PresetRowsFollowTheCurrentDnRowAndAMaterialEntryBindsOnlyTheItem) {
    Dzt->LoadIndex();
    TCatItem* Valve = Full("ZT-PRO");
    ASSERT_NE(Valve, nullptr);
    Show(Valve, cdmViewItems);
    EXPECT_EQ(Dzt->ShownItem(), Valve);
    Integer Rows = 0;
    Dzt->TD_DnItems->OnGetCount(Dzt->TD_DnItems, Rows);
    EXPECT_EQ(Rows, 3);
    ASSERT_NE(Dzt->CurrentPresetRow(), nullptr);
    Integer Presets = 0;
    Dzt->TD_Presets->OnGetCount(Dzt->TD_Presets, Presets);
    EXPECT_EQ(Presets, Dzt->CurrentPresetRow()->PresetCount());
    EXPECT_GT(Presets, 0);
    Dzt->EnterDnRow(2);
    EXPECT_EQ(Dzt->CurrentDnRow(), 2);
    // The DN text of the row and the Kv range of its presets.
    Dzt->R_DnItem0->SetLinkObject(dynamic_cast<TCatDztDnItemsItem*>(Valve)->DnRow(2));
    Dzt->R_DnRKvItem->SetLinkObject(dynamic_cast<TCatDztDnItemsItem*>(Valve)->DnRow(2));
    EXPECT_EQ(F(Dzt->R_DnItem0, "PF_Dn")->DisplayText(), "20");
    const double KvMax = F(Dzt->R_DnRKvItem, "PF_DnKvMax")->GetAsFloat();
    EXPECT_DOUBLE_EQ(KvMax, dynamic_cast<TCatDztOrFittItem0*>(Valve)->GetKvMax(2));
    // Outside editing no preset is inserted.
    bool Ok = true;
    Dzt->TD_Presets->OnInsRow(Dzt->TD_Presets, 0, Ok);
    EXPECT_FALSE(Ok);
    // A material-index entry: the item record alone, no DN records.
    auto* Mat = new TMatCatItem();
    Mat->SetSymbol(QStringLiteral("MAT"));
    Mat->SetDescription(QStringLiteral("Materiał"));
    Dzt->Cat->InsertAt(0, Mat);
    Dzt->Cat->SetDisplayMode(cdmViewItems);
    Dzt->Cat->ViewEx = true;
    Dzt->CatItemSelChange(Dzt->Cat, Mat, false);
    EXPECT_EQ(Dzt->R_CatItem->LinkObject(), Mat);
    EXPECT_EQ(Dzt->R_DnItemGroup->RecordCount(), 0);
    EXPECT_EQ(F(Dzt->R_CatItem, "PF_Description")->DisplayText(), "Materiał");
    Dzt->CatItemSelChange(Dzt->Cat, nullptr, false);
    Dzt->Cat->Clear();
}

TEST_F(ValveModule, TheValveItemsGetTheirBlocksFromTheModule) {
    EXPECT_EQ(&DztModuleServices(), static_cast<IDztModuleServices*>(Dzt));
    Dzt->ActiveCat();
    // The picture block from the picture index, read once into the cache.
    auto* Picture = dynamic_cast<TBlock*>(Dzt->PictureBlock(QStringLiteral("ZAW_TERM")));
    ASSERT_NE(Picture, nullptr);
    EXPECT_EQ(Dzt->TempPicturesCat->GetCount(), 1);
    EXPECT_EQ(Dzt->PictureBlock(QStringLiteral("ZAW_TERM")), Picture);
    EXPECT_EQ(Dzt->PictureBlock(QStringLiteral("BRAK")), nullptr);
    TCatItem* Valve = Full("ZT-15-W");
    ASSERT_NE(Valve, nullptr);
    EXPECT_EQ(Valve->GetPictureBlock(), Picture);
    // Blocks by symbol, mirrored as asked; the type's blocks paired by the blocks module.
    auto* Ball = dynamic_cast<TBlock*>(Dzt->BlockBySymbol(QStringLiteral("ZAW_KUL"), 0, 0));
    ASSERT_NE(Ball, nullptr);
    EXPECT_EQ(Ball->GetSymbol(), "ZAW_KUL");
    EXPECT_NE(Dzt->BlockBySymbol(QStringLiteral("ZAW_KUL"), 1, 0), nullptr);
    EXPECT_EQ(Dzt->BlockBySymbol(QStringLiteral("   "), 0, 0), nullptr);
    auto* Diagram = dynamic_cast<TBlock*>(Dzt->DefaultDiagramBlock(117, 0, 0));
    ASSERT_NE(Diagram, nullptr);
    EXPECT_EQ(Diagram->GetSymbol(), "ZAWTERM");
    EXPECT_EQ(dynamic_cast<TCatDztItem0*>(Valve)->GetBlockForDiagram(0, 0), Diagram);
    EXPECT_EQ(Dzt->DefaultPlanBlock(-5, 0, 0), nullptr);
    // The block catalogue's rows are blocks; its item form is the drawing editor's block form, read-only
    // outside editing, its types the valve types.
    Integer Height = 0;
    Dzt->CatBlocks->OnMeasureCatItem(nullptr, nullptr, Ball, Height, 0);
    EXPECT_EQ(Height, BlockCatItemHeight);
    std::unique_ptr<TForm, TFreeObject> Host(Create<TForm>(Application, TForm::TCreateNew{}));
    TComponent* Made = nullptr;
    Dzt->CatBlocks->GetFormEx(Host.get(), cdmViewItems, Ball, Made);
    auto* Form = dynamic_cast<TF_CatPictureItem*>(Made);
    ASSERT_NE(Form, nullptr);
    EXPECT_TRUE(dynamic_cast<TQVField*>(Form->R_Block->FindField(QStringLiteral("PF_Symbol")))->ReadOnly());
    EXPECT_EQ(Form->R_Block->FindField(QStringLiteral("PF_Symbol"))->LookUp(), Dzt->LUp_Types);
    FreeObject(Form);
}

TEST_F(ValveModuleForms, ItemFormsFollowTheirPageRulesCheckBoxRulesAndDisplayModes) {
    Dzt->ActiveCat();
    std::unique_ptr<TForm, TFreeObject> Host(Create<TForm>(Application, TForm::TCreateNew{}));
    TCatItem* Valve = Full("ZT-15-W");
    ASSERT_NE(Valve, nullptr);
    auto* Form = ValveForm(Host.get(), Valve);
    ASSERT_NE(Form, nullptr);
    Show(Valve, cdmViewItems);
    Form->OnItemSelChange(Dzt->IndCat, Valve, false);
    EXPECT_EQ(Form->ED_Symbol->Text(), "ZT-15-W");
    // View mode: no "Dodatkowe cechy", the drawings' tab and the extra data's tab hidden.
    EXPECT_FALSE(Form->GB_AddProperties->Visible());
    EXPECT_FALSE(Form->GB_Properties->Visible());
    EXPECT_FALSE(Form->QVTabSet->Tabs()->TabObject(2)->Visible());
    EXPECT_FALSE(Form->QVTabSet->Tabs()->TabObject(3)->Visible());
    Form->SetDisplayMode(cdmEditItems);
    EXPECT_TRUE(Form->GB_AddProperties->Visible());
    EXPECT_TRUE(Form->QVTabSet->Tabs()->TabObject(3)->Visible());
    Form->SetDisplayMode(cdmViewItems);
    // A valve with presets shows the preset panel; its picture block is drawn.
    EXPECT_TRUE(Form->P_Presets->Visible());
    ASSERT_NE(Form->DWnd_Picture, nullptr);
    EXPECT_NE(Form->DWnd_Picture->Picture(), nullptr);
    EXPECT_TRUE(Form->P_Picture->Visible());
    // A valve without a picture block hides the picture panel.
    TCatItem* Ball = Full("ZK-20");
    ASSERT_NE(Ball, nullptr);
    Show(Ball, cdmViewItems);
    Form->OnItemSelChange(Dzt->IndCat, Ball, false);
    EXPECT_EQ(Form->DWnd_Picture->Picture(), nullptr);
    EXPECT_FALSE(Form->P_Picture->Visible());
    EXPECT_FALSE(Form->P_Presets->Visible());
    EXPECT_EQ(dynamic_cast<TCatDztOrFittItem0*>(Ball)->GetUsageFlags() & 0x7, 0x7) << "shown, not changed";
    // "Woda" stays ticked.
    Form->CB_H2O->SetCheckedValue(false);
    Form->CB_H2OClick(Form->CB_H2O);
    EXPECT_TRUE(Form->CB_H2O->Checked());
    // Supply or return clears supply and return; either of those clears it.
    Show(Ball, cdmEditItems);
    Form->SetDisplayMode(cdmEditItems);
    Form->CB_CHSupply->SetCheckedValue(true);
    Form->CB_CHReturn->SetCheckedValue(true);
    Form->CB_CHSupplyOrReturn->SetCheckedValue(true);
    Form->CB_CHSupplyOrReturnClick(Form->CB_CHSupplyOrReturn);
    EXPECT_FALSE(Form->CB_CHSupply->Checked());
    EXPECT_FALSE(Form->CB_CHReturn->Checked());
    Form->CB_CHReturn->SetCheckedValue(true);
    Form->CB_CHReturnClick(Form->CB_CHReturn);
    EXPECT_FALSE(Form->CB_CHSupplyOrReturn->Checked());
    // The flags take the lists' colours while ticked.
    Form->CB_NeedOrder->SetCheckedValue(true);
    Form->CB_NeedOrderClick(Form->CB_NeedOrder);
    EXPECT_EQ(Form->CB_NeedOrder->Color(), TColor(CatRowNeedOrderColor));
    Form->CB_NeedOrder->SetCheckedValue(false);
    Form->CB_NeedOrderClick(Form->CB_NeedOrder);
    EXPECT_EQ(Form->CB_NeedOrder->Color(), clBtnFace);
    Show(nullptr, cdmViewItems);
    Form->SetDisplayMode(cdmViewItems);

    // The two forms keep their pages in step: item 4 -> series 2, 3 -> 1, below 3 -> 0, and back.
    struct {
        Integer ItemTab, SeriesStored;
    } ItemToSeries[] = {{4, 2}, {1, 0}, {3, 1}, {0, 0}};
    for (const auto& C : ItemToSeries) {
        bool Allow = false;
        Form->QVTabSetChange(Form->QVTabSet, C.ItemTab, Allow);
        EXPECT_TRUE(Allow);
        EXPECT_EQ(ReadSettingInt(QStringLiteral("FCatDZT"), QStringLiteral("TabIndex"), 1, -1), C.ItemTab);
        EXPECT_EQ(ReadSettingInt(QStringLiteral("FCatDZTSeries"), QStringLiteral("TabIndex"), 1, -1), C.SeriesStored) << C.ItemTab;
    }
    TCatItem* Series = Full("SERIA-ZK");
    ASSERT_NE(Series, nullptr);
    TComponent* SeriesMade = nullptr;
    Dzt->IndCat->GetFormEx(Host.get(), cdmViewItems, Series, SeriesMade);
    auto* S = dynamic_cast<TF_CatDztSeriesItem*>(SeriesMade);
    ASSERT_NE(S, nullptr);
    EXPECT_EQ(S->Caption(), "Informacja o typoszeregu armatury");
    struct {
        Integer SeriesTab, ItemBefore, ItemStored;
    } SeriesToItem[] = {{2, 0, 4}, {1, 0, 3}, {0, 3, 0}, {0, 1, 1}};
    for (const auto& C : SeriesToItem) {
        WriteSettingInt(C.ItemBefore, QStringLiteral("FCatDZT"), QStringLiteral("TabIndex"), 1);
        bool Allow = false;
        S->QVTabSetChange(S->QVTabSet, C.SeriesTab, Allow);
        EXPECT_EQ(ReadSettingInt(QStringLiteral("FCatDZT"), QStringLiteral("TabIndex"), 1, -1), C.ItemStored) << C.SeriesTab;
        EXPECT_EQ(ReadSettingInt(QStringLiteral("FCatDZTSeries"), QStringLiteral("TabIndex"), 1, -1), C.SeriesTab);
    }
    // The documents tab of the item form, then a series form: it opens on its documents.
    bool Allow = false;
    Form->QVTabSetChange(Form->QVTabSet, 4, Allow);
    {
        std::unique_ptr<TF_CatDztSeriesItem, TFreeObject> Fresh(Create<TF_CatDztSeriesItem>(Host.get()));
        EXPECT_EQ(Fresh->PageIndex(), 2);
    }
    FreeObject(S);
    FreeObject(Form);
}

// The label above the presets names the DN whose presets are shown, follows the DN row entered and sits
// between the DN panel and the preset panel; a valve without presets has neither.
TEST_F(ValveModuleForms, ThePresetsLabelNamesTheDnOfTheRowEntered) {
    Dzt->ActiveCat();
    std::unique_ptr<TForm, TFreeObject> Host(Create<TForm>(Application, TForm::TCreateNew{}));
    Host->SetBounds(0, 0, 640, 560);
    TCatItem* Valve = Full("ZT-PRO");
    ASSERT_NE(Valve, nullptr);
    auto* Form = ValveForm(Host.get(), Valve);
    ASSERT_NE(Form, nullptr);
    Form->SetParent(Host.get());
    Form->SetBounds(0, 0, 640, 560);
    Show(Valve, cdmViewItems);
    Form->OnItemSelChange(Dzt->IndCat, Valve, false);
    bool Allow = false;
    Form->QVTabSetChange(Form->QVTabSet, 1, Allow);
    ASSERT_NE(Form->L_ActivePresetsDn, nullptr);
    TCustomQVField* Label = F(Dzt->R_CatItem, "PF_ActivePresetsDn");
    EXPECT_EQ(Form->L_ActivePresetsDn->QVField(), Label);
    struct {
        Integer Row;
        const char* Text;
    } const Rows[] = {{0, "Nastawy dla dn 10"}, {2, "Nastawy dla dn 20"}, {1, "Nastawy dla dn 15"}};
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Row);
        Dzt->EnterDnRow(R.Row);
        EXPECT_EQ(Label->DisplayText(), R.Text);
        EXPECT_TRUE(Form->L_ActivePresetsDn->Visible());
    }
    EXPECT_TRUE(Form->P_Presets->Visible());
    const TControl* L = Form->L_ActivePresetsDn;
    EXPECT_GE(L->Top(), Form->P_DnItems->Top() + Form->P_DnItems->Height());
    EXPECT_LE(L->Top() + L->Height(), Form->P_Presets->Top());
    // A ball valve: no presets, no label, even after a DN row is entered.
    TCatItem* Ball = Full("ZK-20");
    ASSERT_NE(Ball, nullptr);
    Show(Ball, cdmViewItems);
    Form->OnItemSelChange(Dzt->IndCat, Ball, false);
    Dzt->EnterDnRow(2);
    EXPECT_FALSE(Form->P_Presets->Visible());
    EXPECT_FALSE(Form->L_ActivePresetsDn->Visible());
    Show(nullptr, cdmViewItems);
    FreeObject(Form);
}

TEST_F(ValveModuleForms, TheNewItemFormOffersTheNineKindsAndKeepsTheChoice) {
    const char* Captions[] = {"Armatura bez nastawy", "Armatura bez nastawy kv =F(Q)", "Armatura z nastawą wstępną",
                              "Przepływomierz", "Zawór termostatyczny do cyrkulacji CWU",
                              "Zawór termostatyczny mieszając do CWU", "Regulator ciśnienia do ZW lub CW", "Kryza",
                              "Typoszereg armatury"};
    const char* Classes[] = {"TCatDztKvItem", "TCatDztKvFQItem", "TCatDztRKvItem", "TCatDztFMItem", "TCatDztTVCyrKvItem",
                             "TCatDztTVMixCWUKvItem", "TCatDztPRegItem", "TCatDztOrificeItem", "TCatDztSeriesItem"};
    {
        std::unique_ptr<TF_NewDztCatItem, TFreeObject> Form(Create<TF_NewDztCatItem>(Application));
        EXPECT_EQ(Form->Caption(), "Nowa armatura");
        EXPECT_NE(dynamic_cast<TBar_Form*>(Form.get()), nullptr);
        // The kinds are the rows of the form's lookup, each with its id.
        ASSERT_NE(Form->LookUp, nullptr);
        EXPECT_EQ(Form->LB_Items->LookUp(), Form->LookUp);
        ASSERT_EQ(Form->LB_Items->GetItemCount(), 9);
        for (Integer I = 0; I < 9; ++I) {
            EXPECT_EQ(Form->LB_Items->GetItemText(I), QString::fromUtf8(Captions[I]));
            EXPECT_EQ(Form->LB_Items->GetItemId(I), I);
        }
        // "Pomoc" answers.
        Application->ClearHelpLog();
        Form->Btn_Help->Click();
        EXPECT_EQ(Application->HelpLog().size(), 1);
        Form->SetKind(6);
        EXPECT_EQ(Form->Kind(), 6);
    }
    for (Integer Kind = 0; Kind < 9; ++Kind) {
        std::unique_ptr<TCatItem> Item(NewDztItemOfKind(Kind, Dzt->Cat));
        ASSERT_NE(Item, nullptr);
        EXPECT_EQ(Item->ClassName(), QString::fromLatin1(Classes[Kind]));
    }
    EXPECT_EQ(NewDztItemOfKind(9, Dzt->Cat), nullptr);
    // The choice is kept; the new item comes from the dialog, cancelling gives none.
    Steps.push_back([&](const TModalEvent& E) {
        auto* Form = dynamic_cast<TF_NewDztCatItem*>(E.Form);
        ASSERT_NE(Form, nullptr);
        EXPECT_EQ(Form->Kind(), 6);
        Form->SetKind(7);
        E.Close(mrOk);
    });
    TCatItem* New = nullptr;
    Dzt->CatGetNewItem(Dzt->Cat, New);
    ASSERT_NE(New, nullptr);
    EXPECT_EQ(New->ClassName(), "TCatDztOrificeItem");
    delete New;
    Steps.push_back([&](const TModalEvent& E) { E.Close(mrCancel); });
    Dzt->CatGetNewItem(Dzt->Cat, New);
    EXPECT_EQ(New, nullptr);
}

TEST_F(ValveModule, APipesArmatureCatalogueIsSetUpAsTheValveCatalogueAndItsValvesTakeThePipesRows) {
    // A pipe with three rows holding its armature catalogue.
    TCatPipeItem Pipe;
    for (Integer I = 0; I < 3; ++I) Pipe.InsertDnRow(I, new TPipeDnItem());
    TCat Armature(nullptr);
    Armature.OwnerItem = &Pipe;
    Dzt->PrepareSubCatalogue(&Armature);
    EXPECT_EQ(Armature.Filter, Dzt->Cat->Filter);
    EXPECT_EQ(Armature.FilterIndex, 2);
    EXPECT_EQ(Armature.OpenTitle, Dzt->Cat->OpenTitle);
    EXPECT_EQ(Armature.ItemsTypeLookUp(), Dzt->LUp_Types);
    ASSERT_TRUE(Armature.OnGetFormEx);
    ASSERT_TRUE(Armature.OnItemSelChange);
    EXPECT_EQ(dynamic_cast<TQVField*>(F(Dzt->R_Series, "PF_SeriesItemSymbol"))->Cat(), &Armature);
    // A valve of the pipe's own connection takes at most the pipe's rows.
    auto* V = new TCatDztKvItem();
    V->SetSymbol(QStringLiteral("ZK-RURA"));
    V->SetConnItemsCount(2);
    V->SetConnType(1, 10);
    Armature.InsertAt(0, V);
    EXPECT_EQ(MaxDztDnRows(V), 3);
    Armature.SetDisplayMode(cdmEditItems);
    Armature.ViewEx = true;
    Dzt->CatItemSelChange(&Armature, V, false);
    ASSERT_EQ(Dzt->ShownDnItem(), V);
    bool Ok = false;
    for (Integer I = 0; I < 3; ++I) {
        Dzt->TD_DnItems->OnInsRow(Dzt->TD_DnItems, I, Ok);
        EXPECT_TRUE(Ok);
    }
    Dzt->TD_DnItems->OnInsRow(Dzt->TD_DnItems, 3, Ok);
    EXPECT_FALSE(Ok);
    EXPECT_EQ(V->GetDnCount(), 3);
    // The item form comes from the valve module.
    std::unique_ptr<TForm, TFreeObject> Host(Create<TForm>(Application, TForm::TCreateNew{}));
    TComponent* Made = nullptr;
    Armature.GetFormEx(Host.get(), cdmEditItems, V, Made);
    EXPECT_NE(dynamic_cast<TF_CatDztItem*>(Made), nullptr);
    Dzt->CatItemSelChange(&Armature, nullptr, false);
    FreeObject(Made);
    Armature.Clear();
}

TEST_F(ValveModuleDialogs, PresetsEditedThroughTheTablesAreSavedAndReadBackByBothReaders) {
    Dzt->Cat->LoadFromFile(Dir.path() + QStringLiteral("/Armatura.dzt"), ValvesVerInfo(), true, true);
    Dzt->Cat->ResolveLinks();
    const Integer Count = Dzt->Cat->GetCount();
    auto* Valve = dynamic_cast<TCatDztRKvItem*>(Dzt->Cat->FindBySymbol(QStringLiteral("ZT-15-W")));
    ASSERT_NE(Valve, nullptr);
    Dzt->Cat->SetDisplayMode(cdmEditItems);
    Dzt->Cat->ViewEx = true;
    Dzt->CatItemSelChange(Dzt->Cat, Valve, false);
    // The DN row with presets (the valve's DN 15 row), a new preset at the end with its values typed.
    Integer Row = -1;
    for (Integer I = 0; I < Valve->GetDnCount() && Row < 0; ++I)
        if (auto* P = dynamic_cast<TDztDNPresetItem0*>(Valve->DnRow(I)); P && P->PresetCount() > 0) Row = I;
    ASSERT_GE(Row, 0);
    Dzt->EnterDnRow(Row);
    TDztDNPresetItem0* Presets = Dzt->CurrentPresetRow();
    ASSERT_NE(Presets, nullptr);
    const Integer Before = Presets->PresetCount();
    bool Ok = false;
    Dzt->TD_Presets->OnInsRow(Dzt->TD_Presets, Before, Ok);
    ASSERT_TRUE(Ok);
    ASSERT_EQ(Presets->PresetCount(), Before + 1);
    Dzt->R_Presets->SetLinkObject(Presets->Preset(Before));
    F(Dzt->R_Presets, "PF_PresetSymbol")->SetAsString(QStringLiteral("7"));
    F(Dzt->R_Presets, "PF_PresetKv")->SetAsFloat(1.25);
    F(Dzt->R_CatItem, "PF_Description")->SetAsString(QStringLiteral("Zawór z nastawą 7"));
    Dzt->CatItemSelChange(Dzt->Cat, nullptr, false);
    const QString Saved = Dir.path() + QStringLiteral("/Zapisana.dzt");
    ASSERT_TRUE(Dzt->Cat->SaveToFile(Saved, ValvesVerInfo()));
    // The generator's own reader: every item, the edited description.
    QProcess P;
    P.start(Python3(), {SourcePath("/tools/make_sample_catalogs.py"), QStringLiteral("--read"), Saved});
    ASSERT_TRUE(P.waitForFinished(60000));
    const QStringList Lines = QString::fromUtf8(P.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(Lines.size(), Count + 1);
    EXPECT_EQ(Lines[0], "version QOTKDZTG4.00");
    EXPECT_TRUE(Lines.contains(QStringLiteral("312\tZT-15-W\tZawór z nastawą 7\tVALTEC"))) << Lines.join('\n').toStdString();
    // The engine: the preset with its values.
    TCat Back(nullptr);
    Back.LoadFromFile(Saved, ValvesVerInfo(), true, true);
    auto* Read = dynamic_cast<TCatDztRKvItem*>(Back.FindBySymbol(QStringLiteral("ZT-15-W")));
    ASSERT_NE(Read, nullptr);
    auto* Row2 = dynamic_cast<TDztDNPresetItem*>(Read->DnRow(Row));
    ASSERT_NE(Row2, nullptr);
    ASSERT_EQ(Row2->PresetCount(), Before + 1);
    EXPECT_EQ(Row2->KvPreset(Before)->Symbol(), "7");
    EXPECT_DOUBLE_EQ(Row2->KvPreset(Before)->Kv, 1.25);
}

// A pipe's armature catalogue is set up through the services the module installs: the valve catalogue's
// titles, filter and item types, so that it reads and writes valve files.
TEST_F(ValveModule, APipesArmatureCatalogueIsSetUpAsTheValveCatalogue) {
    std::unique_ptr<TCat, TFreeObject> Sub(Create<TCat>(nullptr));
    ASSERT_TRUE(PrepareDztSubCatalogue(Sub.get()));
    EXPECT_EQ(Sub->OpenTitle, Dzt->Cat->OpenTitle);
    EXPECT_EQ(Sub->StoreTitle, Dzt->Cat->StoreTitle);
    EXPECT_EQ(Sub->Filter, Dzt->Cat->Filter);
    EXPECT_EQ(Sub->DefaultExt, Dzt->Cat->DefaultExt);
    EXPECT_EQ(Sub->ItemsTypeLookUp(), Dzt->LUp_Types);
    EXPECT_TRUE(static_cast<bool>(Sub->OnGetNewItem));
}

// The index's find event with a pipe symbol: the valve of that pipe's armature catalogue, else (no pipe
// of that symbol, or no such valve in it) the valve catalogue's own.
TEST_F(ValveModule, TheFindEventAsksThePipesArmatureFirst) {
    struct TUnloadPipes {
        ~TUnloadPipes() {
            PipeCatalogs().Cat->Unload();
            PipeCatalogs().IndCat->Unload();
            PipeCatalogs().TempCat->Clear();
        }
    } Unload;
    Dzt->ActiveCat();
    PipeCatalogs().ActiveCat();
    String P = QStringLiteral("PEX-AL-PEX");
    TCatItem* Found = nullptr;
    ASSERT_TRUE(PipeCatalogs().FindBySymbol(P, Found));
    auto* Pex = dynamic_cast<TCatPipeItem*>(Found);
    ASSERT_NE(Pex, nullptr);
    TCatItem* PexValve = Pex->DztCat()->FindBySymbol(QStringLiteral("ZK-PEX"));
    ASSERT_NE(PexValve, nullptr);
    TCatItem* Own = Full("ZK-20");
    ASSERT_NE(Own, nullptr);
    struct TCase {
        const char* Symbol;
        const char* Pipe;
        TCatItem* Want;
    } const Cases[] = {
        {"ZK-PEX", "PEX-AL-PEX", PexValve},  // the pipe's own valve
        {" zk-pex ", "pex-al-pex", PexValve},
        {"ZK-20", "PEX-AL-PEX", Own},        // not in the pipe's catalogue: the valve catalogue's
        {"ZK-PEX", "", nullptr},             // no pipe: the valve catalogue has none
        {"ZK-PEX", "RURA-X", nullptr},       // no such pipe
        {"ZK-20", "RURA-X", Own},
        {"ZK-20", "", Own},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(Dzt->IndCat->FindBySymbolAndPipe(QString::fromUtf8(C.Symbol), QString::fromUtf8(C.Pipe)), C.Want)
            << C.Symbol << " / " << C.Pipe;
}

// A DN row's connection keys as text ("GW 20", the code alone for the table's DN), read and written
// through PF_Dn1Data and PF_Dn2Data, with the connection type's glyph and cell style 71 for a row
// without a key of its own.
TEST_F(ValveModule, ConnectionKeysOfADnRowReadAndWriteAsTextWithTheirTypesGlyph) {
    struct TCase {
        const char* Text;
        bool Ok;
        Integer Key;
        const char* Back;
    } const Cases[] = {
        {"", true, EmptyInt, ""},
        {"   ", true, EmptyInt, ""},
        {"GW 20", true, MakeConnKey(105, 20), "GW 20"},
        {" gw   20 ", true, MakeConnKey(105, 20), "GW 20"},
        {"F16", true, MakeConnKey(125, 0xFFFF), "F16"},
        {"DZ 1", true, MakeConnKey(0, 1), "DZ 1"},
        {"CUW 65534", true, MakeConnKey(225, 0xFFFE), "CUW 65534"},
        {"CUW 65535", false, 0, nullptr},  // the table's DN is written as the code alone
        {"GW 0", false, 0, nullptr},
        {"GW -5", false, 0, nullptr},
        {"GW 2.5", false, 0, nullptr},
        {"GW 20 25", false, 0, nullptr},
        {"XX 20", false, 0, nullptr},
        {"20", false, 0, nullptr},
    };
    for (const TCase& C : Cases) {
        Integer Key = 12345;
        EXPECT_EQ(ConnKeyFromText(Dzt->LUp_ConnTypes, QString::fromUtf8(C.Text), Key), C.Ok) << C.Text;
        if (!C.Ok) {
            EXPECT_EQ(Key, 12345) << C.Text;
            continue;
        }
        EXPECT_EQ(Key, C.Key) << C.Text;
        EXPECT_EQ(ConnKeyText(Dzt->LUp_ConnTypes, Key), QString::fromUtf8(C.Back)) << C.Text;
    }

    // Glyphs for two connection types.
    TBitmap GwGlyph, GzGlyph;
    GwGlyph.SetSize(16, 16);
    GzGlyph.SetSize(12, 12);
    Dzt->LUp_ConnTypes->FindItemById(105)->SetGlyph(&GwGlyph);
    Dzt->LUp_ConnTypes->FindItemById(100)->SetGlyph(&GzGlyph);
    TBitmap* Gw = Dzt->LUp_ConnTypes->FindItemById(105)->GetGlyph();
    TBitmap* Gz = Dzt->LUp_ConnTypes->FindItemById(100)->GetGlyph();
    ASSERT_TRUE(Gw && Gz && Gw != Gz);

    // A ball valve with inch threads (GW): its rows have no keys of their own.
    Dzt->ActiveCat();
    auto* V = dynamic_cast<TCatDztDnItemsItem*>(Full("ZK-20"));
    ASSERT_NE(V, nullptr);
    Show(V, cdmEditItems);
    Integer Row = -1;
    for (Integer I = 0; I < V->GetDnCount() && Row < 0; ++I)
        if (V->DnRow(I) && !V->DnRow(I)->IsEmpty()) Row = I;
    ASSERT_GE(Row, 0);
    auto* DnRow = dynamic_cast<TDztDNItem0*>(V->DnRow(Row));
    ASSERT_NE(DnRow, nullptr);
    Dzt->R_DnItem0->SetLinkObject(DnRow);
    TCustomQVField* Conn1 = F(Dzt->R_DnItem0, "PF_Dn1Data");
    TCustomQVField* Conn2 = F(Dzt->R_DnItem0, "PF_Dn2Data");
    EXPECT_FALSE(Conn1->Visible());
    EXPECT_EQ(Conn1->GetAsString(), "");
    auto Style = [](TCustomQVField* Fld) {
        QChar S = QChar(0);
        Fld->OnGetTabCellStyle(Fld, S);
        return S;
    };
    EXPECT_EQ(Style(Conn1), QChar(71));
    ASSERT_EQ(V->GetConnKey(1, Row) >> 16, 105);
    EXPECT_EQ(Conn1->GetGlyph(), Gw) << "the item's key for the row";
    // A key of the row's own: its text, its type's glyph, no cell style; the other connection unchanged.
    EXPECT_EQ(Conn1->CheckText(QStringLiteral("XX 25"), true, false), ckBadText);
    EXPECT_EQ(Conn1->CheckText(QStringLiteral("GZ 25"), true, false), ckNone);
    Conn1->SetAsString(QStringLiteral("gz 25"));
    EXPECT_EQ(DnRow->Conn1Key, MakeConnKey(100, 25));
    EXPECT_EQ(DnRow->Conn2Key, EmptyInt);
    EXPECT_EQ(Conn1->GetAsString(), "GZ 25");
    EXPECT_EQ(Style(Conn1), QChar(0));
    EXPECT_EQ(Conn1->GetGlyph(), Gz);
    EXPECT_EQ(V->GetConnKey(1, Row), MakeConnKey(100, 25));
    Conn2->SetAsString(QStringLiteral("GZ"));
    EXPECT_EQ(DnRow->Conn2Key, MakeConnKey(100, 0xFFFF));
    EXPECT_EQ(Conn2->GetGlyph(), Gz) << "the row's own key keeps its glyph with the table's DN";
    // Nonsense typed leaves the key; blank clears it.
    Conn1->SetAsString(QStringLiteral("XX 25"));
    EXPECT_EQ(DnRow->Conn1Key, MakeConnKey(100, 25));
    Conn1->SetAsString(QString());
    EXPECT_EQ(DnRow->Conn1Key, EmptyInt);
    Conn2->SetAsString(QString());
    Dzt->CatItemSelChange(Dzt->IndCat, nullptr, false);

    // A valve on the pipe's own rows, outside a pipe: the item's key leaves the DN open, so no glyph.
    TCat Loose(nullptr);
    auto* Pressed = new TCatDztKvItem();
    Pressed->SetSymbol(QStringLiteral("ZK-PRAS"));
    Pressed->SetConnItemsCount(2);
    Pressed->SetConnType(1, 105);
    Pressed->SetConnType(2, 10);
    Pressed->InsertRow(0, Pressed->NewDnRow());
    Loose.InsertAt(0, Pressed);
    Loose.SetDisplayMode(cdmEditItems);
    Loose.ViewEx = true;
    Dzt->CatItemSelChange(&Loose, Pressed, false);
    Dzt->R_DnItem0->SetLinkObject(Pressed->DnRow(0));
    ASSERT_EQ(Pressed->GetConnKey(2, 0) & 0xFFFF, 0xFFFF);
    EXPECT_EQ(Conn2->GetGlyph(), nullptr);
    Dzt->CatItemSelChange(&Loose, nullptr, false);
    Loose.Clear();
}

namespace {
// The block catalogue's edit-and-select dialog: what it was asked, the block the user takes.
class TBlockChoiceDlg : public TCatDlgBase {
public:
    explicit TBlockChoiceDlg(TComponent* Owner) : TCatDlgBase(Owner) {}
    bool Execute(TCustomCat* C, const String& Symbol, const TTypeFilter*, TCatDisplayMode Mode, bool Modal, String& Result) override {
        Asked.push_back(Symbol);
        Cats.push_back(C);
        Modes.push_back(Mode);
        Modals.push_back(Modal);
        if (Answer.isEmpty()) return false;
        Result = Answer;
        return true;
    }
    String Answer;
    std::vector<String> Asked;
    std::vector<TCustomCat*> Cats;
    std::vector<TCatDisplayMode> Modes;
    std::vector<bool> Modals;
};
}  // namespace

// The block-symbol fields' pull-down and help open the block catalogue for editing and choosing; the
// block chosen goes to the field's callback, a cancel gives back the symbol that was there.
TEST_F(ValveModule, BlockSymbolFieldsChooseInTheBlockCatalogue) {
    TBlockChoiceDlg Dlg(nullptr);
    TCatDlgBase* Was = Dzt->CatBlocks->EditCatDlg();
    Dzt->CatBlocks->SetEditCatDlg(&Dlg);
    struct TRestore {
        TCustomCat* C;
        TCatDlgBase* D;
        ~TRestore() { C->SetEditCatDlg(D); }
    } Restore{Dzt->CatBlocks, Was};
    std::vector<String> Set;
    const TSetTextEvent OnSetText = [&](TObject*, const String& Text) { Set.push_back(Text); };
    for (const char* Name : {"PF_BlockForDiagramSymbol", "PF_BlockForPlanSymbol"}) {
        SCOPED_TRACE(Name);
        Dlg.Asked.clear();
        Dlg.Modes.clear();
        Set.clear();
        TCustomQVField* Fld = F(Dzt->R_CatItem, Name);
        Dlg.Answer = QStringLiteral("ZAW_KUL");
        EXPECT_TRUE(Fld->PullDown(nullptr, QStringLiteral(" ZAWTERM "), 0, 0, 10, 10, OnSetText));
        EXPECT_TRUE(Fld->Help(nullptr, QStringLiteral("ZAW_TERM"), OnSetText));
        Dlg.Answer.clear();
        EXPECT_TRUE(Fld->PullDown(nullptr, QStringLiteral("ZAWTERM"), 0, 0, 10, 10, OnSetText));
        ASSERT_EQ(Dlg.Asked.size(), 3u);
        EXPECT_EQ(Dlg.Asked[0], "ZAWTERM");
        EXPECT_EQ(Dlg.Asked[1], "ZAW_TERM");
        for (size_t I = 0; I < 3; ++I) {
            EXPECT_EQ(Dlg.Cats[I], Dzt->CatBlocks);
            EXPECT_EQ(Dlg.Modes[I], cdmEditandSelectItems);
            EXPECT_TRUE(Dlg.Modals[I]);
        }
        EXPECT_EQ(Set, (std::vector<String>{QStringLiteral("ZAW_KUL"), QStringLiteral("ZAW_KUL"), QStringLiteral("ZAWTERM")}));
    }
}

// The preferred connections (both layouts' texts) are edited only while editing; the symmetric item's
// symbol is hidden.
TEST_F(ValveModuleForms, PreferredConnectionsShowOnlyWhileEditing) {
    Dzt->ActiveCat();
    auto* V = dynamic_cast<TCatDztItem*>(Full("ZK-20"));
    ASSERT_NE(V, nullptr);
    std::unique_ptr<TForm, TFreeObject> Host(Create<TForm>(Application, TForm::TCreateNew{}));
    auto Visible = [&](const char* Name) { return dynamic_cast<TQVField*>(F(Dzt->R_CatItem, Name))->Visible(); };
    EXPECT_FALSE(Visible("PF_SRSymbol"));
    for (TCatDisplayMode Mode : {cdmViewItems, cdmEditItems, cdmSelectItem}) {
        TComponent* Made = nullptr;
        Dzt->IndCat->GetFormEx(Host.get(), Mode, V, Made);
        ASSERT_NE(Made, nullptr);
        // So are the symbol edits of the "Rysunki" page, which shows only while editing.
        for (const char* Name : {"PF_PrefConnSymbol", "PF_PrefConnSymbol16", "PF_BlockForDiagramSymbol",
                                 "PF_BlockForPlanSymbol", "PF_PictureSymbol"})
            EXPECT_EQ(Visible(Name), Mode == cdmEditItems) << Name << " " << int(Mode);
        if (auto* Form = dynamic_cast<TF_CatDztItem*>(Made)) {
            EXPECT_EQ(Form->QVTabSet->Tabs()->TabObject(3)->Visible(), Mode == cdmEditItems);
            Show(V, Mode);
            Form->OnItemSelChange(Dzt->IndCat, V, false);
            EXPECT_EQ(Form->ED_BlockForDiagramSymbol->Visible(), Mode == cdmEditItems) << int(Mode);
            EXPECT_EQ(Form->ED_PictureSymbol->Visible(), Mode == cdmEditItems) << int(Mode);
            Show(nullptr, cdmViewItems);
        }
        EXPECT_FALSE(Visible("PF_SRSymbol"));
        EXPECT_NE(Made->FindComponent(QStringLiteral("ED_PrefConnSymbol")), nullptr);
        FreeObject(Made);
    }
    Show(V, cdmEditItems);
    TCustomQVField* Pref = F(Dzt->R_CatItem, "PF_PrefConnSymbol");
    TCustomQVField* Pref16 = F(Dzt->R_CatItem, "PF_PrefConnSymbol16");
    EXPECT_EQ(Pref->GetAsString(), "X/X");
    Pref->SetAsString(QStringLiteral(" S/X "));
    Pref16->SetAsString(QStringLiteral("SX"));
    EXPECT_EQ(V->PrefConnSymbol(), "S/X");
    EXPECT_EQ(V->PrefConnSymbol16(), "SX");
    Dzt->CatItemSelChange(Dzt->IndCat, nullptr, false);
    EXPECT_EQ(Pref->GetAsString(), "");
}

// The mixing valve's largest pressure difference is held in MPa and shown so, with two decimals.
TEST_F(ValveModuleForms, TheMixingValvesPressureDifferenceShowsInMPa) {
    Dzt->ActiveCat();
    TCatItem* Mixing = Full("ZM-CWU-20");
    ASSERT_NE(Mixing, nullptr);
    std::unique_ptr<TForm, TFreeObject> Host(Create<TForm>(Application, TForm::TCreateNew{}));
    auto* Form = ValveForm(Host.get(), Mixing);
    ASSERT_NE(Form, nullptr);
    Show(Mixing, cdmViewItems);
    Form->OnItemSelChange(Dzt->IndCat, Mixing, false);
    auto* Field = dynamic_cast<TQVField*>(F(Dzt->R_CatItem, "PF_dPcwhwmax"));
    ASSERT_NE(Field, nullptr);
    const String Shown = "0" + DecimalSep + "20";
    EXPECT_EQ(Field->Units(), "MPa");
    EXPECT_EQ(TrimStr(Field->DisplayText()), Shown);
    auto* Units = dynamic_cast<TQVDBUnitsLabel*>(Form->FindComponent(QStringLiteral("U_dPcwhwmax")));
    auto* Edit = dynamic_cast<TQVDBEdit*>(Form->FindComponent(QStringLiteral("ED_dPcwhwmax")));
    ASSERT_NE(Units, nullptr);
    ASSERT_NE(Edit, nullptr);
    EXPECT_EQ(Units->QVField(), Field) << "the label shows the field's units";
    EXPECT_EQ(TrimStr(Edit->Text()), Shown);
    Show(nullptr, cdmViewItems);
    FreeObject(Form);
}

namespace {
// Pixels of Colour seen on the screen inside R (screen coordinates): each point as the window on top
// there has drawn it.
int CountPixels(TColor Colour, TRect R) {
    Application->ProcessMessages();
    const QRgb Want = ColorRefToQRgb(COLORREF(ColorToRGB(Colour))) & 0xFFFFFF;
    int N = 0;
    for (int Y = R.Top; Y < R.Bottom; ++Y)
        for (int X = R.Left; X < R.Right; ++X) {
            HWND H = WindowFromPoint(TPoint(X, Y));
            const QImage* Image = H ? GetWindowImage(H) : nullptr;
            TRect W;
            if (!Image || !GetWindowRect(H, &W)) continue;
            const int IX = X - W.Left, IY = Y - W.Top;
            if (IX >= 0 && IY >= 0 && IX < Image->width() && IY < Image->height() && (Image->pixel(IX, IY) & 0xFFFFFF) == Want) ++N;
        }
    return N;
}

// Points of R (screen coordinates) where Pane or one of its windows is on top, so shows its pixels.
int PointsShowing(TWinControl* Pane, TRect R) {
    Application->ProcessMessages();
    int N = 0;
    for (int Y = R.Top; Y < R.Bottom; ++Y)
        for (int X = R.Left; X < R.Right; ++X)
            if (HWND H = WindowFromPoint(TPoint(X, Y)); H == Pane->Handle() || IsChild(Pane->Handle(), H)) ++N;
    return N;
}

// A control's rectangle on the screen.
TRect ScreenRect(TControl* C) {
    TPoint P(C->Left(), C->Top());
    ClientToScreen(C->Parent()->Handle(), &P);
    return TRect(P.X, P.Y, P.X + C->Width(), P.Y + C->Height());
}

TRect Intersection(TRect A, TRect B) {
    return TRect(std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom));
}

// What a page of an item form shows, read from the window's pixels and the page's controls.
struct TPageSeen {
    Integer Page = -1;
    int Covered = 0;            // pixels where the header lies over the document list ...
    int CoveredShown = 0;       // ... and those of them where the document list shows
    int PrefConn = -1;          // pixels of the preferred-connection edit (page 0 while editing)
    int PrefConnArea = 0;
    QStringList Cut;            // page 0's controls that cannot be shown whole
};

// Every tab of Form in turn. On the documents page the places of the header's windows over the document
// list are read from the screen: the list must be what shows there; page 0 lists the controls
// it cannot bring into view whole and counts the preferred-connection edit's own colour.
std::vector<TPageSeen> SeePages(TDztItemFormBase* Form) {
    const TColor PrefColour = TColor(0x00C800FF);
    std::vector<TPageSeen> Seen;
    TTabs* Tabs = Form->QVTabSet->Tabs();
    for (Integer P = 0; P < Tabs->Count(); ++P) {
        if (!Tabs->TabObject(P)->Visible()) continue;
        bool Allow = false;
        Form->QVTabSet->SetTabIndex(P);
        if (Form->PageIndex() != P) Form->QVTabSetChange(Form->QVTabSet, P, Allow);
        TPageSeen S;
        S.Page = Form->PageIndex();
        TF_DocItems* Docs = Form->DocItemsForm();
        if (Docs && Docs->Visible()) {
            const TRect Pane = ScreenRect(Docs);
            // The header's windows (the labels are drawn on the form, under the notebook anyway).
            for (const char* Name : {"ED_Symbol", "ED_Producer", "MB_Description", "CB_Removed", "CB_Visible", "CB_NeedOrder"}) {
                auto* C = dynamic_cast<TWinControl*>(Form->FindComponent(QString::fromLatin1(Name)));
                if (!C || C->Parent() != Form) continue;
                const TRect R = Intersection(ScreenRect(C), Pane);
                if (R.Right <= R.Left || R.Bottom <= R.Top) continue;
                S.Covered += (R.Right - R.Left) * (R.Bottom - R.Top);
                S.CoveredShown += PointsShowing(Docs, R);
            }
        }
        auto* Pref = dynamic_cast<TControl*>(Form->FindComponent(QStringLiteral("ED_PrefConnSymbol")));
        auto* Page0 = Pref ? Pref->Parent() : nullptr;
        if (S.Page == 0 && Page0 && dynamic_cast<TF_CatDztItem*>(Form)) {
            // Each control of the page can be brought into view whole (scrolled to where the dialog is
            // lower than the page).
            auto* Scroll = dynamic_cast<TScrollingWinControl*>(Page0);
            for (int I = 0; I < Page0->ControlCount(); ++I) {
                TControl* C = Page0->Controls(I);
                if (!C->Visible()) continue;
                if (Scroll) Scroll->ScrollInView(C);
                if (C->Top() < 0 || C->Top() + C->Height() > Page0->ClientHeight() ||
                    C->Left() + C->Width() > Page0->ClientWidth() || Page0->ClientHeight() <= 0)
                    S.Cut << C->Name();
            }
            if (Pref->Visible()) {
                if (Scroll) Scroll->ScrollInView(Pref);
                Pref->SetColor(PrefColour);
                S.PrefConn = CountPixels(PrefColour, ScreenRect(Pref));
                S.PrefConnArea = Pref->Width() * Pref->Height();
            }
            if (Scroll) Scroll->VertScrollBar()->SetPosition(0);
        }
        Seen.push_back(S);
    }
    return Seen;
}
}  // namespace

// Every page of both item forms, in the information window (InfoDzt, view mode) and in the extended
// dialog editing the catalogue: the header shows on every page but the documents page, which covers it
// (nothing of it drawn over the document list), and page 0 shows all of its controls, the preferred
// connections that editing adds included.
TEST_F(ValveModuleForms, EveryPageOfTheItemFormsShowsItsOwnControlsWhole) {
    Dzt->LoadDocIndex();
    Dzt->Cat->LoadFromFile(FindCatalogFile(Dir.path(), QString::fromLatin1(ValvesFile)), ValvesVerInfo(), true, true);
    Dzt->Cat->ResolveLinks();
    struct TCase {
        const char* Symbol;
        bool Edit;
        Integer DocPage;
    } const Cases[] = {{"ZT-15-W", false, 4}, {"SERIA-ZK", false, 2}, {"ZT-15-W", true, 4}, {"SERIA-ZK", true, 2}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Symbol << (C.Edit ? " editing" : " information"));
        std::vector<TPageSeen> Seen;
        Steps.push_back([&](const TModalEvent& E) {
            TDztItemFormBase* Form = nullptr;
            if (auto* W = dynamic_cast<TF_CatItemInfo*>(E.Form)) Form = dynamic_cast<TDztItemFormBase*>(W->ItemForm());
            if (auto* D = dynamic_cast<TF_CatEx*>(E.Form)) Form = dynamic_cast<TDztItemFormBase*>(D->ItemForm());
            ASSERT_NE(Form, nullptr);
            Seen = SeePages(Form);
            E.Close(mrCancel);
        });
        if (C.Edit) {
            String Result;
            Dzt->Cat->Edit(QString::fromLatin1(C.Symbol), true, Result);
        } else {
            EXPECT_TRUE(Dzt->Info(nullptr, QString::fromLatin1(C.Symbol)));
        }
        EXPECT_TRUE(Steps.empty());
        ASSERT_FALSE(Seen.empty());
        for (const TPageSeen& S : Seen) {
            SCOPED_TRACE(S.Page);
            if (S.Page == C.DocPage) {
                EXPECT_GT(S.Covered, 1000) << "the header's places over the document list";
                EXPECT_EQ(S.CoveredShown, S.Covered) << "the header drawn over the documents";
            }
            if (S.Page != 0) continue;
            EXPECT_TRUE(S.Cut.isEmpty()) << S.Cut.join(QLatin1Char(' ')).toStdString();
            if (C.Edit && std::string(C.Symbol) == "ZT-15-W") { EXPECT_GT(S.PrefConn, S.PrefConnArea / 2); }
        }
    }
}
