// The radiator module over the sample folder: the index held in two files, the finders and their cache,
// the fallback to "Grzejniki.rad", the host's type filter in the selection dialog (chosen with the keys,
// cancelled), InfoRad, the records' limits, the row tables' rules, the design outputs following the
// conditions, the new item's kinds and the item forms.
#include "SampleCatalogs.h"
#include "SampleModules.h"

#include "catalogs/documents/DocItemsPane.h"
#include "catalogs/radiators/RadForms.h"
#include "catalogs/radiators/RadModule.h"

#include "catalog/CatDlgEx.h"
#include "catalog/CatFiles.h"
#include "catalog/CatListBox.h"
#include "catalog/CatSmallDlgs.h"
#include "catalog/DocItems.h"
#include "components/DBControls.h"
#include "components/NumericFields.h"
#include "components/TabSets.h"
#include "objects/tools/Messages.h"
#include "objects/tools/Settings.h"
#include "platform/core/Collation.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/StdCtrls.h"
#include "platform/system/FileDialogService.h"
#include "platform/system/MessageBox.h"
#include "platform/graphics/Gdi.h"
#include "platform/windows/TestServices.h"
#include "server/TypeFilter.h"
#include "tables/TabEdit.h"
#include "tables/TabView.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

class RadiatorModule : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(MakeSampleCatalogs(Dir).isEmpty());
        CreateSettingsStores();
        OpenSampleModules(Dir.path() + QLatin1Char('/'), DocItems, Prod, Doc);
        Rad = Create<TDM_CatRad>(nullptr);
        SetModalHook([this](const TModalEvent& E) {
            if (E.Kind != TModalKind::Form) return;
            // A new form may take the address of the one handled before.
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
        // The conditions are kept in the settings: the next test starts at the defaults again.
        if (Rad) {
            F(Rad->R_CatRadOptions, "PF_Tz")->SetAsFloat(75);
            F(Rad->R_CatRadOptions, "PF_Tp")->SetAsFloat(65);
            F(Rad->R_CatRadOptions, "PF_Ti")->SetAsFloat(20);
            F(Rad->R_CatRadOptions, "PF_N")->SetAsInteger(10);
        }
        FreeObject(Rad);
        FreeObject(Doc);
        FreeObject(Prod);
        FreeObject(DocItems);
        CatDir.clear();
        DocDir.clear();
        Application->ProcessMessages();
        ResetTestServices();
    }
    TCustomQVField* F(TQVDBRecord* R, const char* Name) const { return R->FindField(QString::fromLatin1(Name)); }
    QStringList Symbols(TCustomCat* C) const {
        QStringList L;
        for (Integer I = 0; I < C->GetCount(); ++I) L << C->GetItem(I)->GetSymbol();
        return L;
    }

    QTemporaryDir Dir;
    TMessageBoxTestSink Boxes;
    TDM_DocItem* DocItems = nullptr;
    TDM_CatProd* Prod = nullptr;
    TDM_CatDoc* Doc = nullptr;
    TDM_CatRad* Rad = nullptr;
    std::vector<std::function<void(const TModalEvent&)>> Steps;
    TObject* Handled = nullptr;
};

}  // namespace

TEST_F(RadiatorModule, TheIndexMergesBothFilesInOrderAndReadsEachItemFromItsOwnFile) {
    Rad->LoadIndex();
    const QStringList All = Symbols(Rad->IndCat);
    ASSERT_EQ(All.size(), 20);
    QStringList Sorted = All;
    std::sort(Sorted.begin(), Sorted.end(), [](const QString& A, const QString& B) { return AnsiCompareText(A, B) < 0; });
    EXPECT_EQ(All, Sorted);
    EXPECT_TRUE(All.contains("CZ-AL-500"));
    EXPECT_TRUE(All.contains("P22-600"));
    EXPECT_TRUE(All.contains("SERIA-P11"));
    // The built-in valves' catalogues take the producers module's item types.
    for (TCustomCat* C : {static_cast<TCustomCat*>(Rad->CatDzt), static_cast<TCustomCat*>(Rad->IndCatDzt),
                          static_cast<TCustomCat*>(Rad->TempCatDzt)})
        EXPECT_EQ(C->ItemsTypeLookUp(), Prod->LUp_Types);
    // With the first file gone, an entry of the second file still reads: it comes from "grzejni2.grz".
    ASSERT_TRUE(QFile::remove(Dir.path() + QStringLiteral("/grzejnik.grz")));
    TCatItem* Item = nullptr;
    String Panel = QStringLiteral("p22-600");
    ASSERT_TRUE(Rad->FindBySymbol(Panel, Item));
    EXPECT_EQ(Panel, "P22-600");
    auto* R = dynamic_cast<TCatRadItem*>(Item);
    ASSERT_NE(R, nullptr);
    EXPECT_EQ(R->GetDztSymbol(), "ZT-15-W");
    EXPECT_EQ(R->NCount(), 10);
    String Sectional = QStringLiteral("CZ-AL-500");
    Boxes.Clear();
    EXPECT_FALSE(Rad->FindBySymbol(Sectional, Item));
}

TEST_F(RadiatorModule, FindersFillTheCacheOnceAndCatInUseAnswersAlone) {
    Rad->LoadIndex();
    TCatItem* Item = nullptr;
    String Symbol = QStringLiteral("cz-zel-600");
    ASSERT_TRUE(Rad->FindBySymbol(Symbol, Item));
    EXPECT_EQ(Symbol, "CZ-ZEL-600");
    EXPECT_EQ(Rad->TempCat->GetCount(), 1);
    TCatItem* Again = nullptr;
    String Display = QStringLiteral("CZ-ZEL-600");
    ASSERT_TRUE(Rad->FindByDisplaySymbol(Display, Again));
    EXPECT_EQ(Again, Item);
    EXPECT_EQ(Rad->TempCat->GetCount(), 1);
    // A series comes in beside it with its members; a member is then served from the cache.
    String Series = QStringLiteral("SERIA-P22");
    ASSERT_TRUE(Rad->FindBySymbol(Series, Item));
    EXPECT_TRUE(Item->GetSeries());
    const Integer Cached = Rad->TempCat->GetCount();
    EXPECT_GE(Cached, 2);
    String Member = QStringLiteral("P22-300");
    ASSERT_TRUE(Rad->FindBySymbol(Member, Item));
    EXPECT_EQ(dynamic_cast<TCatRadSeriesItem*>(Rad->TempCat->FindBySymbol(QStringLiteral("SERIA-P22")))->MemberRadiator(0), Item);
    EXPECT_EQ(Rad->TempCat->GetCount(), Cached);
    String Missing = QStringLiteral("BRAK");
    EXPECT_FALSE(Rad->FindBySymbol(Missing, Item));
    EXPECT_EQ(Missing, "BRAK");
    // A full catalogue with items answers alone.
    Rad->Cat->LoadFromFile(Dir.path() + QStringLiteral("/Grzejniki.rad"), RadiatorsVerInfo(), true, true);
    Rad->Cat->ResolveLinks();
    ASSERT_EQ(Rad->Cat->GetCount(), 20);
    String InCat = QStringLiteral("CZ-ZEL-600");
    ASSERT_TRUE(Rad->FindBySymbol(InCat, Item));
    EXPECT_EQ(Rad->Cat->IndexOf(Item) >= 0, true);
    EXPECT_EQ(Rad->ActiveCat(), Rad->Cat);
}

TEST_F(RadiatorModule, WithNothingLoadedTheFullFileBecomesTheIndex) {
    EXPECT_EQ(Rad->IndCat->GetCount(), 0);
    EXPECT_EQ(Rad->ActiveCat(), Rad->IndCat);
    EXPECT_EQ(Rad->IndCat->GetCount(), 20);
    TCatItem* Item = nullptr;
    String Symbol = QStringLiteral("P33-900");
    ASSERT_TRUE(Rad->FindBySymbol(Symbol, Item));
    EXPECT_EQ(dynamic_cast<TCatRadItem*>(Item)->GetDztSymbol(), "SERIA-ZK");
}

TEST_F(RadiatorModule, SelectOffersTheFilteredTypesAndAnswersTheRowChosenWithTheKeys) {
    Rad->LoadIndex();
    struct {
        QByteArray Line;
        std::set<Integer> Types;
    } Cases[] = {{QByteArray("\x01", 1), {1}}, {QByteArray("\x02\x03", 2), {2, 3}}, {QByteArray(), {}}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Line.toHex().constData());
        TTypeFilter Filter;
        const bool Any = BuildTypeFilter(C.Line, false, Filter);
        EXPECT_EQ(Any, !C.Types.empty());
        QStringList Rows;
        Steps.push_back([&](const TModalEvent& E) {
            auto* Dlg = dynamic_cast<TF_CatEx*>(E.Form);
            ASSERT_NE(Dlg, nullptr);
            for (Integer I = 0; I < Dlg->LB_Items->Items()->Count(); ++I) Rows << Dlg->LB_Items->Items()->Strings(I);
            Dlg->LB_Items->SetFocus();
            InputKeyPress(VK_HOME);
            InputKeyPress(VK_DOWN);
            Application->ProcessMessages();
            InputKeyPress(VK_RETURN);
            Application->ProcessMessages();
        });
        const String Chosen = Rad->Select(QStringLiteral("CZ-AL-600"), Any ? &Filter : nullptr);
        EXPECT_TRUE(Steps.empty());
        ASSERT_GE(Rows.size(), 2);
        for (const QString& Row : Rows) {
            TCatItem* Item = Rad->IndCat->FindByDisplaySymbol(Row);
            ASSERT_NE(Item, nullptr) << Row.toStdString();
            if (!C.Types.empty()) { EXPECT_TRUE(C.Types.count(Item->GetTyp())) << Row.toStdString(); }
        }
        if (C.Types.empty()) { EXPECT_EQ(Rows.size(), 20); }
        // The second row, chosen with the keys.
        EXPECT_EQ(Chosen, Rows[1]);
        EXPECT_EQ(Rad->IndCat->CurrentItem(), nullptr);
    }
    // Escape answers the symbol that came in.
    Steps.push_back([&](const TModalEvent&) {
        InputKeyPress(VK_ESCAPE);
        Application->ProcessMessages();
    });
    EXPECT_EQ(Rad->Select(QStringLiteral("P22-600"), nullptr), "P22-600");
    EXPECT_TRUE(Steps.empty());
}

// The conditions typed in the selection dialog's form reach their fields at once (the outputs follow),
// and a selection the user cancels takes them back; one chosen keeps them.
TEST_F(RadiatorModule, ConditionsTypedInACancelledSelectionAreTakenBack) {
    Rad->LoadIndex();
    struct TCase {
        int Key;
        double Tz, Tp, Ti;
    };
    for (const TCase& C : {TCase{VK_ESCAPE, 75, 65, 20}, TCase{VK_RETURN, 90, 70, 24}}) {
        SCOPED_TRACE(C.Key);
        double TypedTz = 0;
        Steps.push_back([&](const TModalEvent& E) {
            auto* Dlg = dynamic_cast<TF_CatEx*>(E.Form);
            ASSERT_NE(Dlg, nullptr);
            auto* Form = dynamic_cast<TF_CatRadItem*>(Dlg->ItemForm());
            ASSERT_NE(Form, nullptr);
            Form->ED_Tz->SetText(QStringLiteral("90"));
            Form->ED_Tp->SetText(QStringLiteral("70"));
            Form->ED_Ti->SetText(QStringLiteral("24"));
            TypedTz = Rad->Tz();
            Dlg->LB_Items->SetFocus();
            InputKeyPress(C.Key);
            Application->ProcessMessages();
        });
        Rad->Select(QStringLiteral("CZ-AL-600"), nullptr);
        EXPECT_TRUE(Steps.empty());
        EXPECT_DOUBLE_EQ(TypedTz, 90);
        EXPECT_DOUBLE_EQ(Rad->Tz(), C.Tz);
        EXPECT_DOUBLE_EQ(Rad->Tp(), C.Tp);
        EXPECT_DOUBLE_EQ(Rad->Ti(), C.Ti);
    }
    // What was kept is what the next start reads.
    FreeObject(Rad);
    Rad = Create<TDM_CatRad>(nullptr);
    EXPECT_DOUBLE_EQ(Rad->Tz(), 90);
}

// Code that reloads the catalogue under an open selection dialog is refused before anything is freed:
// the dialog's rows and the form's item stay, and the row chosen afterwards is answered.
TEST_F(RadiatorModule, AReloadUnderAnOpenSelectionIsRefusedAndTheDialogGoesOn) {
    Rad->LoadIndex();
    const Integer Count = Rad->IndCat->GetCount();
    std::vector<std::string> Refusals;
    String Shown;
    Steps.push_back([&](const TModalEvent& E) {
        auto* Dlg = dynamic_cast<TF_CatEx*>(E.Form);
        ASSERT_NE(Dlg, nullptr);
        const std::function<void()> Reloads[] = {
            [&] { Rad->LoadIndex(); },
            [&] { Rad->IndCat->LoadFromFile(Dir.path() + QStringLiteral("/Grzejniki.rad"), RadiatorsVerInfo(), true, true); },
            [&] { Rad->IndCat->Unload(); },
            [&] { Rad->IndCat->Clear(); },
        };
        for (const auto& Reload : Reloads) {
            try {
                Reload();
                ADD_FAILURE() << "reloaded under the dialog";
            } catch (const ECatalogInDialog& X) {
                Refusals.push_back(X.what());
            }
        }
        // The form still shows a radiator of the catalogue the dialog lists.
        ASSERT_NE(Rad->ShownRadiator(), nullptr);
        Shown = Rad->ShownRadiator()->GetSymbol();
        Dlg->LB_Items->SetFocus();
        InputKeyPress(VK_DOWN);
        Application->ProcessMessages();
        InputKeyPress(VK_RETURN);
        Application->ProcessMessages();
    });
    const String Chosen = Rad->Select(QStringLiteral("CZ-AL-600"), nullptr);
    EXPECT_TRUE(Steps.empty());
    EXPECT_EQ(Refusals.size(), 4u);
    EXPECT_EQ(Shown, "CZ-AL-600");
    EXPECT_NE(Chosen, "CZ-AL-600");
    EXPECT_NE(Rad->IndCat->FindByDisplaySymbol(Chosen), nullptr) << Chosen.toStdString();
    EXPECT_EQ(Rad->IndCat->GetCount(), Count);
    // Closed, the reload goes ahead.
    Rad->LoadIndex();
    EXPECT_EQ(Rad->IndCat->GetCount(), Count);
}

TEST_F(RadiatorModule, InfoShowsTheRadiatorsFormOrTellsThatThereIsNone) {
    Rad->LoadIndex();
    QString Caption, Shown;
    Steps.push_back([&](const TModalEvent& E) {
        auto* W = dynamic_cast<TF_CatItemInfo*>(E.Form);
        ASSERT_NE(W, nullptr);
        auto* Form = dynamic_cast<TF_CatRadItem*>(W->ItemForm());
        ASSERT_NE(Form, nullptr);
        Caption = Form->Caption();
        Shown = Form->ED_Symbol->Text();
        E.Close(mrOk);
    });
    EXPECT_TRUE(Rad->Info(nullptr, QStringLiteral("P11-500")));
    EXPECT_EQ(Caption, "Informacja o grzejniku");
    EXPECT_EQ(Shown, "P11-500");
    Steps.push_back([&](const TModalEvent& E) {
        auto* W = dynamic_cast<TF_CatItemInfo*>(E.Form);
        ASSERT_NE(W, nullptr);
        EXPECT_NE(dynamic_cast<TF_CatRadSeriesItem*>(W->ItemForm()), nullptr);
        E.Close(mrOk);
    });
    EXPECT_TRUE(Rad->Info(nullptr, QStringLiteral("SERIA-P11")));
    EXPECT_TRUE(Steps.empty());
    Boxes.Clear();
    EXPECT_FALSE(Rad->Info(nullptr, QStringLiteral("  NIEMA  ")));
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_EQ(Boxes.Last().Text, "Brak informacji o grzejniku 'NIEMA'.");
}

TEST_F(RadiatorModule, TheInformationWindowShowsTheCataloguesPictureAndFollowsTheItemAnnounced) {
    Rad->LoadIndex();
    Rad->LoadDocIndex();
    // The documents page: its list is refilled by the form's own item-change handler only.
    WriteSettingInt(2, QStringLiteral("FCatRad"), QStringLiteral("TabIndex"), 1);
    TCatItem* Documented = nullptr;
    TCatItem* Other = nullptr;
    String A = QStringLiteral("CZ-AL-600"), B = QStringLiteral("P11-300");
    ASSERT_TRUE(Rad->FindBySymbol(A, Documented));
    ASSERT_TRUE(Rad->FindBySymbol(B, Other));
    ASSERT_NE(Documented->GetDocItems(), nullptr);
    std::vector<TCatItem*> Heard;
    QString ShownAfter;
    TDocItemsCollection* DocsBefore = nullptr;
    TDocItemsCollection* DocsAfter = reinterpret_cast<TDocItemsCollection*>(1);
    Steps.push_back([&](const TModalEvent& E) {
        auto* W = dynamic_cast<TF_CatItemInfo*>(E.Form);
        ASSERT_NE(W, nullptr);
        auto* Form = dynamic_cast<TF_CatRadItem*>(W->ItemForm());
        ASSERT_NE(Form, nullptr);
        // The picture of the radiator catalogue, as big and small icon: the key colour transparent, the
        // panel's black frame and white fins drawn.
        const auto Big = reinterpret_cast<HICON>(SendMessage(W->Handle(), WM_GETICON, ICON_BIG, 0));
        const auto Small = reinterpret_cast<HICON>(SendMessage(W->Handle(), WM_GETICON, ICON_SMALL, 0));
        ASSERT_NE(Big, nullptr);
        EXPECT_EQ(Small, Big);
        ICONINFO Info{};
        ASSERT_TRUE(GetIconInfo(Big, &Info));
        const QImage Colour = BitmapImage(Info.hbmColor)->copy();
        const QImage Mask = BitmapImage(Info.hbmMask)->copy();
        DeleteObject(Info.hbmColor);
        DeleteObject(Info.hbmMask);
        const int S = Colour.width() / 16;
        ASSERT_GE(S, 1);
        auto At = [S](const QImage& I, int X, int Y) { return I.pixel(X * S + S / 2, Y * S + S / 2) & 0xFFFFFFu; };
        EXPECT_EQ(At(Mask, 0, 0), 0xFFFFFFu);
        EXPECT_EQ(At(Mask, 2, 2), 0u);
        EXPECT_EQ(At(Colour, 2, 2), 0u);
        EXPECT_EQ(At(Colour, 2, 3), 0xFFFFFFu);
        // The catalogue hands the item it announces to the form registered with it.
        EXPECT_EQ(Rad->IndCat->CurrentItemForm(), Form);
        ASSERT_NE(Form->DocItemsForm(), nullptr);
        DocsBefore = Form->DocItemsForm()->DocItems();
        auto Handler = Form->OnItemSelChange;
        Form->OnItemSelChange = [&, Handler](TObject* Sender, TCatItem* Item, bool Get) {
            Heard.push_back(Item);
            Handler(Sender, Item, Get);
        };
        Rad->IndCat->ItemSelChange(Other, false);
        ShownAfter = Form->ED_Symbol->Text();
        DocsAfter = Form->DocItemsForm()->DocItems();
        E.Close(mrOk);
    });
    EXPECT_TRUE(Rad->Info(nullptr, QStringLiteral("CZ-AL-600")));
    EXPECT_TRUE(Steps.empty());
    EXPECT_EQ(DocsBefore, Documented->GetDocItems());
    ASSERT_FALSE(Heard.empty());
    EXPECT_EQ(Heard.front(), Other);
    EXPECT_EQ(ShownAfter, "P11-300");
    EXPECT_EQ(DocsAfter, nullptr);
    // The window gone, the catalogue has no form to tell; the next announcement reaches nothing.
    EXPECT_EQ(Rad->IndCat->CurrentItemForm(), nullptr);
    Heard.clear();
    Rad->IndCat->ItemSelChange(Documented, false);
    EXPECT_TRUE(Heard.empty());
    Rad->IndCat->ItemSelChange(nullptr, false);
    WriteSettingInt(0, QStringLiteral("FCatRad"), QStringLiteral("TabIndex"), 1);
}

TEST_F(RadiatorModule, TheExtendedDialogSavesTheSelectedItemsToTheFileChosenInTheSaveDialog) {
    const QString From = Dir.path() + QStringLiteral("/Grzejniki.rad");
    Rad->Cat->LoadFromFile(From, RadiatorsVerInfo(), true, true);
    Rad->Cat->ResolveLinks();
    ASSERT_EQ(Rad->Cat->GetCount(), 20);
    Rad->Cat->InitialDir = Dir.path();
    const QString Chosen = Dir.path() + QStringLiteral("/Wybrane.rad");
    TFileDialogTestSink Files;
    Files.QueueCancel();
    Files.QueueChoice(Chosen);
    Steps.push_back([&](const TModalEvent& E) {
        auto* Dlg = dynamic_cast<TF_CatEx*>(E.Form);
        ASSERT_NE(Dlg, nullptr);
        ASSERT_TRUE(Dlg->SB_SaveFile->Visible());
        Dlg->SB_SelectAll->Click();
        // Cancelled: nothing is written.
        Dlg->SB_SaveFile->Click();
        EXPECT_FALSE(QFile::exists(Chosen));
        Dlg->SB_SaveFile->Click();
        E.Close(mrCancel);
    });
    String Result;
    Rad->Cat->Edit(QStringLiteral("P22-600"), true, Result);
    EXPECT_TRUE(Steps.empty());
    ASSERT_EQ(Files.Count(), 2);
    const TFileDialogRequest& R = Files.Last();
    EXPECT_EQ(R.Kind, TFileDialogKind::Save);
    EXPECT_EQ(R.Title, "Zachowaj grzejniki");
    EXPECT_EQ(R.Filter, "Wszystkie pliki (*.*)|*.*|Grzejniki (*.rad)|*.rad|Grzejniki 16 (*.gr#)|*.gr#");
    EXPECT_EQ(R.FilterIndex, 2);
    EXPECT_EQ(R.DefaultExt, "rad");
    EXPECT_EQ(R.InitialDir, Dir.path());
    // Every selected item went to the chosen file, under the radiator file's version.
    ASSERT_TRUE(QFile::exists(Chosen));
    std::unique_ptr<TCustomCat, TFreeObject> Saved(TCustomCat::CreateFromFile(nullptr, Chosen, RadiatorsVerInfo(), true));
    ASSERT_NE(Saved, nullptr);
    EXPECT_EQ(Saved->GetCount(), 20);
    EXPECT_NE(Saved->FindBySymbol(QStringLiteral("P22-600")), nullptr);
}

TEST_F(RadiatorModule, RecordsKeepTheirLimitsAtTheBoundaries) {
    struct {
        TQVDBRecord* TDM_CatRad::*Record;
        const char* Field;
        const char* Below;
        const char* Min;
        const char* Max;
        const char* Above;
    } Cases[] = {
        {&TDM_CatRad::R_CatRadItem, "PF_C1", "0.0999", "0.1", "50", "50.0001"},
        {&TDM_CatRad::R_CatRadItem, "PF_C2", "0.6999", "0.7", "1.2", "1.2001"},
        {&TDM_CatRad::R_CatRadItem, "PF_NC", "0.9999", "1", "1.5", "1.5001"},
        {&TDM_CatRad::R_CatRadItem, "PF_A0", "-0.1001", "-0.1", "0.1", "0.1001"},
        {&TDM_CatRad::R_CatRadItem, "PF_H", "0.0499", "0.05", "10", "10.001"},
        {&TDM_CatRad::R_CatRadItem, "PF_G0", "0.0099", "0.01", "0.5", "0.5001"},
        {&TDM_CatRad::R_CatRadItem, "PF_L0", "-100.01", "-100", "100", "100.01"},
        {&TDM_CatRad::R_CatRadItem, "PF_Lel", "0.0009", "0.001", "10", "10.001"},
        {&TDM_CatRad::R_CatRadItem, "PF_Fel", "0.0009", "0.001", "100", "100.01"},
        {&TDM_CatRad::R_CatRadItem, "PF_V0L", "-100.01", "-100", "100", "100.01"},
        {&TDM_CatRad::R_CatRadItem, "PF_VelL", "0.0099", "0.01", "100", "100.01"},
        {&TDM_CatRad::R_CatRadItem, "PF_M0", "-300.01", "-300", "100", "100.01"},
        {&TDM_CatRad::R_CatRadItem, "PF_Mel", "-0.01", "0", "200", "200.01"},
        {&TDM_CatRad::R_CatRadOptions, "PF_Tz", "24.99", "25", "150", "150.01"},
        {&TDM_CatRad::R_CatRadOptions, "PF_Tp", "24.99", "25", "150", "150.01"},
        {&TDM_CatRad::R_CatRadOptions, "PF_Ti", "4.99", "5", "30", "30.01"},
        {&TDM_CatRad::R_CatRadOptions, "PF_N", "0", "1", "1000", "1001"},
        {&TDM_CatRad::R_RadKvDnItem, "PF_Bo", "-0.00001", "0", "20", "20.00001"},
        {&TDM_CatRad::R_RadKvDnItem, "PF_B1", "-10.001", "-10", "10", "10.001"},
        {&TDM_CatRad::R_RadConnItem, "PF_Beta3", "0.999", "1", "100", "100.001"},
        {&TDM_CatRad::R_RadConnItem, "PF_KvCor", "-0.001", "0", "2", "2.001"},
        {&TDM_CatRad::R_RadNItem, "PF_Nel", "0", "1", "1000", "1001"},
    };
    TMessagesEnabledScope Quiet(false);
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Field);
        TCustomQVField* Field = F(Rad->*C.Record, C.Field);
        ASSERT_NE(Field, nullptr);
        EXPECT_NE(Field->CheckText(QString::fromLatin1(C.Below), true, false), 0);
        EXPECT_EQ(Field->CheckText(QString::fromLatin1(C.Min), true, false), 0);
        EXPECT_EQ(Field->CheckText(QString::fromLatin1(C.Max), true, false), 0);
        EXPECT_NE(Field->CheckText(QString::fromLatin1(C.Above), true, false), 0);
    }
    // A formula typed into a field is evaluated.
    TCustomQVField* C1 = F(Rad->R_CatRadItem, "PF_C1");
    EXPECT_EQ(C1->CheckText(QStringLiteral("2*3"), true, false), 0);
    EXPECT_NE(C1->CheckText(QStringLiteral("20*3"), true, false), 0);
    // Texts: the symbol's and the size list's lengths.
    EXPECT_EQ(dynamic_cast<TQVField*>(F(Rad->R_CatRadItem, "PF_Symbol"))->MaxLength(), 20);
    EXPECT_EQ(dynamic_cast<TQVField*>(F(Rad->R_CatRadItem, "PF_NItems"))->MaxLength(), 2048);
    EXPECT_EQ(dynamic_cast<TQVField*>(F(Rad->R_CatRadItem, "PF_DztSymbol"))->MaxLength(), 15);
}

TEST_F(RadiatorModule, TheConditionsStartAtTheirDefaultsAndAreKeptAcrossModules) {
    EXPECT_DOUBLE_EQ(Rad->Tz(), 75);
    EXPECT_DOUBLE_EQ(Rad->Tp(), 65);
    EXPECT_DOUBLE_EQ(Rad->Ti(), 20);
    EXPECT_EQ(Rad->N(), 10);
    F(Rad->R_CatRadOptions, "PF_Tz")->SetAsFloat(70);
    F(Rad->R_CatRadOptions, "PF_N")->SetAsInteger(12);
    FreeObject(Rad);
    Rad = Create<TDM_CatRad>(nullptr);
    EXPECT_DOUBLE_EQ(Rad->Tz(), 70);
    EXPECT_EQ(Rad->N(), 12);
    // A stored value outside its range gives the default back.
    F(Rad->R_CatRadOptions, "PF_Ti")->SetAsFloat(45);
    FreeObject(Rad);
    Rad = Create<TDM_CatRad>(nullptr);
    EXPECT_DOUBLE_EQ(Rad->Ti(), 20);
    EXPECT_TRUE(ReadSettingBool(QStringLiteral("Cat\\DM_CatRad"), QStringLiteral("SelectEx"), 1, true));
    EXPECT_TRUE(Rad->IndCat->SelectEx);
}

TEST_F(RadiatorModule, RowTablesFollowTheirRules) {
    Rad->LoadIndex();
    TCatItem* Item = nullptr;
    String Symbol = QStringLiteral("CZ-AL-500");
    ASSERT_TRUE(Rad->FindBySymbol(Symbol, Item));
    auto* R = dynamic_cast<TCatRadItem*>(Item);
    ASSERT_NE(R, nullptr);
    Rad->IndCat->SetDisplayMode(cdmViewItems);
    Rad->IndCat->ItemSelChange(Rad->IndCat->FindBySymbol(Symbol), false);
    ASSERT_EQ(Rad->ShownRadiator(), R);
    EXPECT_EQ(Rad->TD_RadNItems->GetCount(), R->NCount());
    EXPECT_EQ(Rad->TD_RadConnItems->GetCount(), 15);
    // Not editing: no size is added.
    EXPECT_FALSE(Rad->TD_RadNItems->InsertRow(0));
    // The DN rows stop at one per steel DN: 19.
    while (R->KvDnCount() < 18) ASSERT_TRUE(Rad->TD_RadKvDnItems->InsertRow(R->KvDnCount()));
    EXPECT_TRUE(Rad->TD_RadKvDnItems->InsertRow(0));
    EXPECT_EQ(R->KvDnCount(), 19);
    EXPECT_FALSE(Rad->TD_RadKvDnItems->InsertRow(0));
    EXPECT_EQ(R->KvDnCount(), 19);
    EXPECT_TRUE(Rad->TD_RadKvDnItems->DeleteRow(18));
    EXPECT_EQ(R->KvDnCount(), 18);
    // The DN column names the row's steel DN, the connection column the row's variant.
    String Line;
    Rad->TD_RadKvDnItems->GetRowText(1, Line);
    EXPECT_TRUE(Line.startsWith(QStringLiteral("15"))) << Line.toStdString();
    Rad->TD_RadConnItems->LinkRow(2);
    EXPECT_EQ(F(Rad->R_RadConnItem, "PF_ConVariant")->GetAsInteger(), 2);
    // The sectional radiator shows element counts; a panel sized by length shows the length instead.
    EXPECT_TRUE(dynamic_cast<TQVField*>(F(Rad->R_RadNItem, "PF_Nel"))->Visible());
    EXPECT_FALSE(dynamic_cast<TQVField*>(F(Rad->R_RadNItem, "PF_Lall"))->Visible());
    String Panel = QStringLiteral("P11-300");
    ASSERT_TRUE(Rad->FindBySymbol(Panel, Item));
    Rad->IndCat->ItemSelChange(Rad->IndCat->FindBySymbol(Panel), false);
    EXPECT_FALSE(dynamic_cast<TQVField*>(F(Rad->R_RadNItem, "PF_Nel"))->Visible());
    EXPECT_TRUE(dynamic_cast<TQVField*>(F(Rad->R_RadNItem, "PF_Lall"))->Visible());
    auto Visible = [&](const char* Name) { return dynamic_cast<TQVField*>(F(Rad->R_RadNItem, Name))->Visible(); };
    EXPECT_FALSE(Visible("PF_NSymbol"));
    // Editing shows what a view hid (the price stays hidden); the next view hides it again.
    const TCatDisplayMode Mode = Rad->IndCat->DisplayMode();
    Rad->IndCat->SetDisplayMode(cdmEditItems);
    Rad->IndCat->ItemSelChange(Rad->IndCat->FindBySymbol(Panel), false);
    for (const char* Name : {"PF_Nel", "PF_Lall", "PF_NSymbol", "PF_NDztInSeriesIndex"}) EXPECT_TRUE(Visible(Name)) << Name;
    EXPECT_FALSE(Visible("PF_NPrice"));
    Rad->IndCat->SetDisplayMode(cdmViewItems);
    Rad->IndCat->ItemSelChange(Rad->IndCat->FindBySymbol(Panel), false);
    EXPECT_FALSE(Visible("PF_NSymbol"));
    EXPECT_FALSE(Visible("PF_NDztInSeriesIndex"));
    EXPECT_FALSE(Visible("PF_Nel"));
    // The table's own columns follow: a sectional radiator after a panel one shows its element count
    // again, and the panel after it its length (hidden columns used to stay hidden for the process).
    auto Shown = [&](const char* Name) {
        for (Integer I = 0; I < Rad->R_RadNItem->GetFieldCount(); ++I)
            if (Rad->R_RadNItem->GetField(I)->Name() == QLatin1String(Name)) return Rad->TD_RadNItems->IsColumnShown(I);
        ADD_FAILURE() << Name;
        return false;
    };
    for (int Round = 0; Round < 2; ++Round) {
        SCOPED_TRACE(Round);
        Rad->IndCat->ItemSelChange(Rad->IndCat->FindBySymbol(Symbol), false);
        EXPECT_TRUE(Shown("PF_Nel"));
        EXPECT_FALSE(Shown("PF_Lall"));
        Rad->IndCat->ItemSelChange(Rad->IndCat->FindBySymbol(Panel), false);
        EXPECT_FALSE(Shown("PF_Nel"));
        EXPECT_TRUE(Shown("PF_Lall"));
    }
    Rad->IndCat->SetDisplayMode(Mode);
    // Size rows in the lists' colours: withdrawn before not recommended before to order.
    TRadNItem Row;
    EXPECT_EQ(RadSizeRowColor(&Row), clNone);
    Row.SetNeedOrder(true);
    EXPECT_EQ(RadSizeRowColor(&Row), TColor(CatRowNeedOrderColor));
    Row.SetNotRecommend(true);
    EXPECT_EQ(RadSizeRowColor(&Row), TColor(RadRowNotRecommendColor));
    Row.SetRemoved(true);
    EXPECT_EQ(RadSizeRowColor(&Row), TColor(CatRowRemovedColor));
    // A series' member table names each member, and a symbol written into a member's cell names the
    // member anew.
    String Series = QStringLiteral("SERIA-P22");
    ASSERT_TRUE(Rad->FindBySymbol(Series, Item));
    auto* S = dynamic_cast<TCatRadSeriesItem*>(Item);
    ASSERT_NE(S, nullptr);
    Rad->IndCat->ItemSelChange(Rad->IndCat->FindBySymbol(Series), false);
    ASSERT_EQ(Rad->TD_Series->GetCount(), S->MemberCount());
    for (Integer I = 0; I < S->MemberCount(); ++I) {
        String Line;
        Rad->TD_Series->GetRowText(I, Line);
        EXPECT_EQ(Line.trimmed(), S->Member(I)->GetSymbol()) << I;
    }
    Rad->TD_Series->LinkRow(1);
    F(Rad->R_Series, "PF_SeriesItemSymbol")->SetAsString(QStringLiteral("P22-900"));
    EXPECT_EQ(S->Member(1)->GetSymbol(), "P22-900");
    Rad->IndCat->ItemSelChange(nullptr, false);
}

TEST_F(RadiatorModule, DesignOutputsFollowTheConditions) {
    // A radiator of the hand formula: C1 2.47, C2 1, m 0.3, F = 0.25 n: 10 elements give 993.399 W.
    auto* R = new TCatRadItem();
    R->SetSymbol(QStringLiteral("TEST"));
    R->C1 = 2.47;
    R->C2 = 1;
    R->MC = 0.3;
    R->A0 = 0;
    R->A1 = 0;
    R->F0 = 0;
    R->Fel = 0.25;
    R->SetNItemsText(QStringLiteral("10;20"));
    Rad->Cat->AddItem(R);
    Rad->Cat->SetDisplayMode(cdmViewItems);
    Rad->Cat->ViewEx = true;
    Rad->Cat->ItemSelChange(R, false);
    ASSERT_EQ(Rad->ShownRadiator(), R);
    EXPECT_NEAR(F(Rad->R_CatRadItem, "PF_Qo")->GetAsFloat(), 993.399, 0.001);
    Rad->TD_RadNItems->LinkRow(1);
    EXPECT_NEAR(F(Rad->R_RadNItem, "PF_NQo")->GetAsFloat(), 1986.798, 0.001);
    // Other conditions: 55/45/20 takes f = 0.98608 of the arithmetic-mean output at 30 K.
    F(Rad->R_CatRadOptions, "PF_Tz")->SetAsFloat(55);
    F(Rad->R_CatRadOptions, "PF_Tp")->SetAsFloat(45);
    Rad->TD_RadNItems->LinkRow(0);
    EXPECT_NEAR(F(Rad->R_RadNItem, "PF_NQo")->GetAsFloat(), 0.98608 * 2.47 * 2.5 * std::pow(30.0, 1.3), 0.05);
    // n = 1 is accepted by the form but has no output of this law: empty, not a division by zero.
    R->MC = 0;
    EXPECT_EQ(F(Rad->R_RadNItem, "PF_NQo")->GetAsFloat(), EmptyFloat);
    Rad->Cat->ItemSelChange(nullptr, false);
}

// An element count typed into the size table or the size list is what the next selection answers from.
TEST_F(RadiatorModule, EditedSizesReachTheNextSelection) {
    auto* R = new TCatRadItem();
    R->SetSymbol(QStringLiteral("TEST"));
    R->C1 = 2.47;
    R->C2 = 1;
    R->MC = 0.3;
    R->A0 = 0;
    R->A1 = 0;
    R->F0 = 0;
    R->Fel = 0.25;
    R->SetNItemsText(QStringLiteral("4;8"));
    Rad->Cat->AddItem(R);
    Rad->Cat->SetDisplayMode(cdmViewItems);
    Rad->Cat->ViewEx = true;
    Rad->Cat->ItemSelChange(R, false);
    ASSERT_EQ(Rad->ShownRadiator(), R);
    auto Select = [R](Integer& Index) {
        Integer Status = -1;
        double Q = 0;
        R->SelectForLoad(Index, Q, 75, 20, 0.03, 600, 1, 0, 0, Status);
        return Q;
    };
    Integer Index = -1;
    const double Q8 = Select(Index);
    EXPECT_EQ(Index, 1);
    Rad->TD_RadNItems->LinkRow(1);
    F(Rad->R_RadNItem, "PF_Nel")->SetAsInteger(12);
    ASSERT_EQ(R->NItem(1)->Nel(), 12);
    const double Q12 = Select(Index);
    EXPECT_EQ(Index, 1);
    EXPECT_GT(Q12, Q8);
    Rad->TD_RadNItems->LinkRow(0);
    F(Rad->R_RadNItem, "PF_Nel")->SetAsInteger(10);
    Select(Index);
    EXPECT_EQ(Index, 0);
    F(Rad->R_CatRadItem, "PF_NItems")->SetAsString(QStringLiteral("2;8"));
    ASSERT_EQ(R->NCount(), 2);
    ASSERT_EQ(R->NItem(0)->Nel(), 2);
    EXPECT_EQ(Select(Index), Q8);
    EXPECT_EQ(Index, 1);
    Rad->Cat->ItemSelChange(nullptr, false);
}

TEST_F(RadiatorModule, TheNewItemFormOffersBothKindsAndKeepsTheChoice) {
    EXPECT_NE(dynamic_cast<TCatRadItem*>(std::unique_ptr<TCatRadItem0>(NewRadItemOfKind(nrkRadiator, Rad->Cat)).get()), nullptr);
    EXPECT_NE(dynamic_cast<TCatRadSeriesItem*>(std::unique_ptr<TCatRadItem0>(NewRadItemOfKind(nrkSeries, Rad->Cat)).get()), nullptr);
    EXPECT_EQ(NewRadItemOfKind(2, Rad->Cat), nullptr);
    EXPECT_EQ(NewRadItemOfKind(-1, Rad->Cat), nullptr);
    struct {
        Integer Pick;
        int Result;
        bool Series;
        bool None;
    } Cases[] = {{1, mrOk, true, false}, {0, mrOk, false, false}, {1, mrCancel, false, true}};
    for (const auto& C : Cases) {
        QStringList Kinds;
        Integer Initial = -1;
        Steps.push_back([&](const TModalEvent& E) {
            auto* Form = dynamic_cast<TF_NewRadCatItem*>(E.Form);
            ASSERT_NE(Form, nullptr);
            EXPECT_EQ(Form->Caption(), "Nowy grzejnik");
            for (Integer I = 0; I < Form->LB_Kinds->Items()->Count(); ++I) Kinds << Form->LB_Kinds->Items()->Strings(I);
            Initial = Form->Kind();
            Form->SetKind(C.Pick);
            E.Close(C.Result);
        });
        TCatItem* New = nullptr;
        Rad->Cat->OnGetNewItem(Rad->Cat, New);
        std::unique_ptr<TCatItem> Own(New);
        EXPECT_EQ(Kinds, QStringList({"Grzejnik", "Typoszereg grzejników"}));
        EXPECT_EQ(New == nullptr, C.None);
        if (New) { EXPECT_EQ(New->GetSeries(), C.Series); }
        (void)Initial;
    }
    // The last choice comes back (the cancelled one too, as the list was left).
    Integer Initial = -1;
    Steps.push_back([&](const TModalEvent& E) {
        Initial = dynamic_cast<TF_NewRadCatItem*>(E.Form)->Kind();
        E.Close(mrCancel);
    });
    TCatItem* New = nullptr;
    Rad->Cat->OnGetNewItem(Rad->Cat, New);
    EXPECT_EQ(New, nullptr);
    EXPECT_EQ(Initial, 1);
    // The list takes the keys when the form opens: the first kind chosen with them.
    Steps.push_back([&](const TModalEvent&) {
        InputKeyPress(VK_UP);
        Application->ProcessMessages();
        InputKeyPress(VK_RETURN);
        Application->ProcessMessages();
    });
    Rad->Cat->OnGetNewItem(Rad->Cat, New);
    std::unique_ptr<TCatItem> Own(New);
    ASSERT_NE(New, nullptr);
    EXPECT_FALSE(New->GetSeries());
    EXPECT_TRUE(Steps.empty());
}

TEST_F(RadiatorModule, EnterInTheSymbolCommitsTheItemAndFieldEventsFollowTheirRules) {
    Rad->Cat->LoadFromFile(Dir.path() + QStringLiteral("/Grzejniki.rad"), RadiatorsVerInfo(), true, true);
    Rad->Cat->ResolveLinks();
    QString Selected, Catalogue, Shown;
    bool ProducerButton = false, BlankProducerButton = true;
    Steps.push_back([&](const TModalEvent& E) {
        auto* Dlg = dynamic_cast<TF_CatEx*>(E.Form);
        ASSERT_NE(Dlg, nullptr);
        auto* Form = dynamic_cast<TF_CatRadItem*>(Dlg->ItemForm());
        ASSERT_NE(Form, nullptr);
        // The producer's information button follows the producer typed.
        ProducerButton = Form->SB_ProducerInfo->Enabled();
        const String Producer = Form->ED_Producer->Text();
        Form->ED_Producer->SetText(QStringLiteral("  "));
        BlankProducerButton = Form->SB_ProducerInfo->Enabled();
        Form->ED_Producer->SetText(Producer);
        // The size's catalogue number: its own, else the template expanded; shown in the style of a
        // number made from the template while the template is shown.
        TCatRadItem* R = Rad->ShownRadiator();
        ASSERT_NE(R, nullptr);
        ASSERT_GT(R->NCount(), 0);
        Rad->TD_RadNItems->LinkRow(0);
        TCustomQVField* Number = F(Rad->R_RadNItem, "PF_NCatSymbol");
        Catalogue = Number->DisplayText();
        EXPECT_EQ(Catalogue, R->GetCatSymbol(0));
        QChar Style = QLatin1Char(' ');
        Number->OnGetTabCellStyle(Number, Style);
        EXPECT_EQ(Style, QChar(71));
        // Enter in the symbol presses the dialog's OK: the description typed reaches the catalogue's
        // item, and the symbol is selected.
        Form->ED_Description->SetText(QStringLiteral("Po klawiszu Enter"));
        Form->ED_Symbol->SetFocus();
        InputKeyPress(VK_RETURN);
        Application->ProcessMessages();
        Selected = Form->ED_Symbol->SelLength() == Form->ED_Symbol->Text().size() ? Form->ED_Symbol->Text() : QString();
        Shown = Rad->Cat->FindBySymbol(QStringLiteral("P22-600"))->GetDescription();
        E.Close(mrCancel);
    });
    String Result;
    Rad->Cat->Edit(QStringLiteral("P22-600"), true, Result);
    EXPECT_TRUE(Steps.empty());
    EXPECT_TRUE(ProducerButton);
    EXPECT_FALSE(BlankProducerButton);
    EXPECT_FALSE(Catalogue.isEmpty());
    EXPECT_EQ(Shown, "Po klawiszu Enter");
    EXPECT_EQ(Selected, "P22-600");
    // The size list as text is editable only while "Edycja wielkości w tabeli" is set.
    auto* Sizes = dynamic_cast<TQVField*>(F(Rad->R_CatRadItem, "PF_NItems"));
    F(Rad->R_CatRadOptions, "PF_EditNelInTab")->SetAsBoolean(false);
    EXPECT_TRUE(Sizes->ReadOnly());
    F(Rad->R_CatRadOptions, "PF_EditNelInTab")->SetAsBoolean(true);
    EXPECT_FALSE(Sizes->ReadOnly());
}

TEST_F(RadiatorModule, ItemFormsShowTheirPagesFieldsAndFlagColours) {
    Rad->LoadIndex();
    std::unique_ptr<TForm, TFreeObject> Host(Create<TForm>(Application, TForm::TCreateNew{}));
    TCatItem* Item = nullptr;
    String Symbol = QStringLiteral("CZ-ZEL-500");
    ASSERT_TRUE(Rad->FindBySymbol(Symbol, Item));
    TComponent* Made = nullptr;
    Rad->IndCat->GetFormEx(Host.get(), cdmViewItems, Item, Made);
    auto* Form = dynamic_cast<TF_CatRadItem*>(Made);
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->Tag(), 302);
    // Outside editing the coefficients' groups are hidden and the records read-only.
    EXPECT_FALSE(Form->GB_Thermal->Visible());
    EXPECT_FALSE(Form->GB_Construction->Visible());
    EXPECT_TRUE(dynamic_cast<TQVField*>(F(Rad->R_CatRadItem, "PF_C1"))->ReadOnly());
    Rad->R_CatRadItem->SetLinkObject(Item);
    Form->RefreshState();
    EXPECT_EQ(Form->ED_Symbol->Text(), "CZ-ZEL-500");
    EXPECT_EQ(Form->CHB_NeedOrder->Color(), clFuchsia);
    EXPECT_EQ(Form->CHB_Removed->Color(), clBtnFace);
    EXPECT_EQ(Form->QVTabSet->Tabs()->Count(), 3);
    // Resizing stretches the description and the type box to the right edge.
    for (Integer Width : {640, 900}) {
        Form->SetBounds(0, 0, Width, 560);
        Application->ProcessMessages();
        auto* Typ = dynamic_cast<TControl*>(Form->FindComponent(QStringLiteral("CB_Typ")));
        ASSERT_NE(Typ, nullptr);
        EXPECT_EQ(Typ->Left() + Typ->Width(), Form->P_Page0->ClientWidth() - 4) << Width;
        EXPECT_EQ(Form->ED_Description->Left() + Form->ED_Description->Width(), Form->ClientWidth() - 6) << Width;
    }
    // The page chosen is kept, and the series form follows to its documents.
    bool Allow = true;
    Form->QVTabSetChange(Form->QVTabSet, 1, Allow);
    EXPECT_EQ(ReadSettingInt(QStringLiteral("FCatRad"), QStringLiteral("TabIndex"), 1, -1), 1);
    Form->QVTabSetChange(Form->QVTabSet, 2, Allow);
    EXPECT_EQ(ReadSettingInt(QStringLiteral("FCatRadSeries"), QStringLiteral("TabIndex"), 1, -1), 2);
    Form->QVTabSetChange(Form->QVTabSet, 0, Allow);
    EXPECT_EQ(ReadSettingInt(QStringLiteral("FCatRadSeries"), QStringLiteral("TabIndex"), 1, -1), 0);
    // The conditions go into their fields as they are typed (a formula too), and the outputs follow.
    const double Before = F(Rad->R_CatRadItem, "PF_Qo")->GetAsFloat();
    ASSERT_NE(Before, EmptyFloat);
    Form->ED_Tz->SetText(QStringLiteral("2*35"));
    EXPECT_DOUBLE_EQ(Rad->Tz(), 70);
    const double Cooler = F(Rad->R_CatRadItem, "PF_Qo")->GetAsFloat();
    EXPECT_LT(Cooler, Before);
    EXPECT_NEAR(Cooler, RadDesignOutput(dynamic_cast<TCatRadItem*>(Item), 10, 70, 65, 20), 1e-9);
    // Text that is no value yet (below the range while typing) leaves the field as it was.
    Form->ED_Tz->SetText(QStringLiteral("7"));
    EXPECT_DOUBLE_EQ(Rad->Tz(), 70);
    // The same form serves the next radiator; a series gets its own.
    TComponent* Again = Made;
    Rad->IndCat->OnGetFormEx(Host.get(), cdmViewItems, Item, Again);
    EXPECT_EQ(Again, Made);
    String Series = QStringLiteral("SERIA-P22");
    ASSERT_TRUE(Rad->FindBySymbol(Series, Item));
    TComponent* SeriesForm = nullptr;
    Rad->IndCat->GetFormEx(Host.get(), cdmEditItems, Item, SeriesForm);
    auto* S = dynamic_cast<TF_CatRadSeriesItem*>(SeriesForm);
    ASSERT_NE(S, nullptr);
    EXPECT_EQ(S->Caption(), "Informacja o typoszeregu grzejników");
    // The series' documents page is 1: the radiator form follows to its page 2 and back to 0.
    S->QVTabSetChange(S->QVTabSet, 1, Allow);
    EXPECT_EQ(ReadSettingInt(QStringLiteral("FCatRad"), QStringLiteral("TabIndex"), 1, -1), 2);
    S->QVTabSetChange(S->QVTabSet, 0, Allow);
    EXPECT_EQ(ReadSettingInt(QStringLiteral("FCatRad"), QStringLiteral("TabIndex"), 1, -1), 0);
    // A stored page past the series' last opens its last (the documents).
    WriteSettingInt(2, QStringLiteral("FCatRadSeries"), QStringLiteral("TabIndex"), 1);
    {
        std::unique_ptr<TF_CatRadSeriesItem, TFreeObject> Fresh(Create<TF_CatRadSeriesItem>(Host.get()));
        EXPECT_EQ(Fresh->PageIndex(), 1);
    }
    WriteSettingInt(0, QStringLiteral("FCatRadSeries"), QStringLiteral("TabIndex"), 1);
    EXPECT_FALSE(dynamic_cast<TQVField*>(F(Rad->R_CatRadItem, "PF_Symbol"))->ReadOnly());
    Rad->R_CatRadItem->SetLinkObject(nullptr);
    FreeObject(S);
    FreeObject(Form);
}

TEST_F(RadiatorModule, DocumentsComeFromTheRadiatorsDocumentationIndex) {
    Rad->LoadIndex();
    Rad->LoadDocIndex();
    TCatItem* Item = nullptr;
    String Documented = QStringLiteral("CZ-AL-600");
    ASSERT_TRUE(Rad->FindBySymbol(Documented, Item));
    TDocItemsCollection* Docs = Item->GetDocItems();
    ASSERT_NE(Docs, nullptr);
    EXPECT_GE(Docs->Count(), 1);
    String Other = QStringLiteral("P11-300");
    ASSERT_TRUE(Rad->FindBySymbol(Other, Item));
    EXPECT_EQ(Item->GetDocItems(), nullptr);
}

// The series' members table in the catalogue's editing window, as the catalogue opens it: Ctrl+H on a
// member's symbol opens the replace dialog, F1 in "Zamień na:" the catalogue's selection, and the symbol
// chosen there with "Wybierz" becomes the combo's text. Every later F1 opens the selection again with
// "Wybierz" (the selection's own item forms made the members' records read-only for good, and the
// second F1 then only showed the catalogue), and the table stays editable.
TEST_F(RadiatorModule, EveryF1InTheReplaceDialogOfTheSeriesTableOpensTheSelection) {
    // The catalogues bound as a host command of the module binds them (the members' symbols come from
    // the index then), the full catalogue loaded for editing.
    Rad->BindLookups();
    Rad->Cat->LoadFromFile(Dir.path() + QStringLiteral("/Grzejniki.rad"), RadiatorsVerInfo(), true, true);
    Rad->Cat->ResolveLinks();
    struct TOpen {
        QString Form;
        bool Select = false;
        QString Cancel;
    };
    std::vector<TOpen> Opens;
    QStringList Texts;
    bool TableEditable = false, FieldEditable = false;
    auto Catalogue = [&](bool Choose) {
        return [&, Choose](const TModalEvent& E) {
            auto* Form = static_cast<TCustomForm*>(E.Form);
            auto* Select = dynamic_cast<TButton*>(Form->FindComponent(QStringLiteral("Btn_Select")));
            auto* Cancel = dynamic_cast<TButton*>(Form->FindComponent(QStringLiteral("Btn_Cancel")));
            Opens.push_back({Form->Name(), Select && Select->Visible(), Cancel ? Cancel->Caption() : QString()});
            if (Choose && Select && Select->Visible()) {
                // The next symbol in the list, so that each choice shows in the combo.
                InputKeyPress(VK_DOWN);
                Application->ProcessMessages();
                Select->Click();
            } else {
                E.Close(mrCancel);
            }
        };
    };
    Steps.push_back([&](const TModalEvent& E) {
        auto* Dlg = dynamic_cast<TF_CatEx*>(E.Form);
        ASSERT_NE(Dlg, nullptr);
        auto* Series = dynamic_cast<TF_CatRadSeriesItem*>(Dlg->ItemForm());
        ASSERT_NE(Series, nullptr);
        ASSERT_NE(Series->Tab_Members, nullptr);
        TTab* Table = Series->Tab_Members;
        Table->SetFocus();
        Table->SetCurrentCell(TPoint{0, 0}, false);
        Application->ProcessMessages();
        // The table's replace command, as the edit menu's action (Ctrl+H) posts it.
        ASSERT_GT(Table->GetRowCount(), 0);
        PostMessage(Table->Handle(), TM_REPLACE, 0, 0);
        Application->ProcessMessages();
        TableEditable = !Table->ReadOnly();
        FieldEditable = !F(Rad->R_Series, "PF_SeriesItemSymbol")->ReadOnly();
        E.Close(mrCancel);
    });
    Steps.push_back([&](const TModalEvent& E) {
        auto* Dlg = static_cast<TCustomForm*>(E.Form);
        ASSERT_EQ(Dlg->Name(), QStringLiteral("F_SearchReplace"));
        auto* New = dynamic_cast<TComboBox*>(Dlg->FindComponent(QStringLiteral("CB_NewStrings")));
        ASSERT_NE(New, nullptr);
        for (int I = 0; I < 3; ++I) {
            // The first two F1 choose a symbol, the third cancels.
            Steps.push_back(Catalogue(I < 2));
            New->SetFocus();
            InputKeyPress(VK_F1);
            Application->ProcessMessages();
            Texts << New->Text();
        }
        E.Close(mrCancel);
    });
    String Result;
    Rad->Cat->Edit(QStringLiteral("SERIA-P22"), true, Result);
    EXPECT_TRUE(Steps.empty());
    ASSERT_EQ(Opens.size(), 3u);
    for (size_t I = 0; I < Opens.size(); ++I) {
        SCOPED_TRACE(I + 1);
        EXPECT_TRUE(Opens[I].Select) << Opens[I].Form.toStdString();
        EXPECT_EQ(Opens[I].Cancel.remove(QLatin1Char('&')), QStringLiteral("Anuluj"));
    }
    ASSERT_EQ(Texts.size(), 3);
    EXPECT_FALSE(Texts[0].isEmpty());
    EXPECT_NE(Texts[1], Texts[0]);
    EXPECT_EQ(Texts[2], Texts[1]);
    EXPECT_TRUE(TableEditable);
    EXPECT_TRUE(FieldEditable);
}
