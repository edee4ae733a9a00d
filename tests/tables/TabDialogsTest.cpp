// The find, replace and format/sort dialogs driven headless through the modal hook.
#include "TableTestSupport.h"
#include "TestSupport.h"

#include "components/Groups.h"
#include "objects/tools/Settings.h"
#include "platform/controls/StdCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/system/MessageBox.h"
#include "platform/system/Registry.h"
#include "platform/windows/TestServices.h"
#include "tables/FSortFormat.h"
#include "tables/Search.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class TabDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        SetModalHook([this](const TModalEvent& E) {
            if (E.Kind != TModalKind::Form) return;
            if (E.Phase != TModalPhase::Idle || Steps.empty()) return;
            auto Step = std::move(Steps.front());
            Steps.erase(Steps.begin());
            Step(static_cast<TForm*>(E.Form));
        });
    }
    void TearDown() override {
        SetModalHook(nullptr);
        TSearchReplace& E = SearchReplace();
        E.FindHistory.Clear();
        E.ReplaceHistory.Clear();
        E.FindText.clear();
        E.ReplaceText.clear();
        E.CaseSensitive = E.WholeWords = E.ScopeSelection = E.ScopeColumn = E.SearchUp = E.FromStart = false;
        E.ReplaceAll = E.LastWasReplace = false;
        E.ScopeGlobal = E.SearchDown = E.FromCaret = E.ConfirmReplace = true;
        ResetTestServices();
    }
    template <class T>
    static T* Find(TForm* F, const char* Name) {
        auto* C = dynamic_cast<T*>(F->FindComponent(QString::fromLatin1(Name)));
        EXPECT_TRUE(C) << Name;
        return C;
    }
    void Then(std::function<void(TForm*)> Step) { Steps.push_back(std::move(Step)); }
    std::vector<std::function<void(TForm*)>> Steps;
    TMessageBoxTestSink Boxes;
};

QStringList Titles(int N, const char* Prefix = "Kolumna ") {
    QStringList L;
    for (int I = 0; I < N; ++I) L << QStringLiteral("%1%2|opis %2").arg(QString::fromUtf8(Prefix)).arg(I);
    return L;
}

}  // namespace

TEST_F(TabDialogs, FindStoresTheDialogsChoicesAndItsHistory) {
    SearchReplace().FindHistory.Add(QStringLiteral("old"));
    SearchReplace().LastWasReplace = true;
    TForm* Seen = nullptr;
    Then([&](TForm* F) {
        Seen = F;
        EXPECT_EQ(F->Caption(), QStringLiteral("Znajdź"));
        EXPECT_EQ(F->HelpContext(), 62060);
        auto* Combo = Find<TComboBox>(F, "CB_OldStringS");
        EXPECT_EQ(Combo->Text(), QStringLiteral("rura"));
        Combo->SetText(QStringLiteral("zawór"));
        Find<TCheckBox>(F, "CASESens")->SetCheckedValue(true);
        auto* Up = Find<TRadioButton>(F, "SearchUp");
        Up->SetCheckedValue(true);
        Up->OnClick(Up);
        EXPECT_EQ(Find<TRadioButton>(F, "FromStart")->Caption(), QStringLiteral(" od końca tabeli"));
        Find<TButton>(F, "B_OK")->Click();
    });
    EXPECT_EQ(SearchFind(QStringLiteral("rura")), mrOk);
    ASSERT_TRUE(Seen);
    const TSearchReplace& E = SearchReplace();
    EXPECT_EQ(E.FindText, QStringLiteral("zawór"));
    EXPECT_TRUE(E.CaseSensitive);
    EXPECT_TRUE(E.SearchUp);
    EXPECT_FALSE(E.SearchDown);
    EXPECT_FALSE(E.LastWasReplace);
    ASSERT_EQ(E.FindHistory.Count(), 2);
    EXPECT_EQ(E.FindHistory.Strings(0), QStringLiteral("zawór"));
    // Cancelled: nothing changes; a blank value offers the current text.
    Then([&](TForm* F) {
        EXPECT_EQ(Find<TComboBox>(F, "CB_OldStringS")->Text(), QStringLiteral("zawór"));
        Find<TCheckBox>(F, "CASESens")->SetCheckedValue(false);
        Find<TButton>(F, "B_Cancel")->Click();
    });
    EXPECT_EQ(SearchFind(QStringLiteral("  ")), mrCancel);
    EXPECT_TRUE(SearchReplace().CaseSensitive);
}

TEST_F(TabDialogs, ReplaceWithAllSetsReplaceAll) {
    Then([&](TForm* F) {
        EXPECT_EQ(F->Caption(), QStringLiteral("Zastąp"));
        EXPECT_EQ(Find<TComboBox>(F, "CB_OldStringS")->Width(), 355);
        Find<TComboBox>(F, "CB_NewStrings")->SetText(QStringLiteral("miedź"));
        Find<TCheckBox>(F, "Question")->SetCheckedValue(false);
        Find<TButton>(F, "B_All")->Click();
    });
    EXPECT_EQ(SearchReplaceText(QStringLiteral("stal"), nullptr), mrAll);
    const TSearchReplace& E = SearchReplace();
    EXPECT_EQ(E.FindText, QStringLiteral("stal"));
    EXPECT_EQ(E.ReplaceText, QStringLiteral("miedź"));
    EXPECT_TRUE(E.ReplaceAll);
    EXPECT_TRUE(E.LastWasReplace);
    EXPECT_FALSE(E.ConfirmReplace);
    EXPECT_EQ(E.ReplaceHistory.Strings(0), QStringLiteral("miedź"));
}

TEST_F(TabDialogs, FormatModeLaysOutManyColumnsInTwoAndNeedsOneTicked) {
    {
        TF_SortFormat F(nullptr, 0, false, AllColumnsMask, Titles(70));
        EXPECT_EQ(F.CheckBoxGroup->Columns(), 2);
        EXPECT_EQ(F.CheckBoxGroup->BoxCount(), 70);
        EXPECT_FALSE(F.CheckBoxGroup->Boxes(63)->Enabled());
        EXPECT_FALSE(F.GB_FirstLineOnly->Visible());
    }
    {
        // Ten titles as wide as the form is tall fit one column.
        TF_SortFormat F(nullptr, 0, false, AllColumnsMask, Titles(10, "Średnica wewnętrzna przewodu nr "));
        EXPECT_EQ(F.CheckBoxGroup->Columns(), 1);
    }
    TTabFormatRequest R;
    R.Titles = Titles(3);
    R.ColMask = 0b101;
    R.Caption = QStringLiteral("Rury - Formatowanie");
    Then([&](TForm* F) {
        auto* G = Find<TQVCheckBoxGroup>(F, "CheckBoxGroup");
        EXPECT_EQ(G->GetChecked(), 0b101u);
        G->SetChecked(0);
        Find<TButton>(F, "B_OK")->Click();
    });
    Then([&](TForm* F) {
        // Still open after the message.
        Find<TQVCheckBoxGroup>(F, "CheckBoxGroup")->SetChecked(0b010);
        Find<TButton>(F, "B_OK")->Click();
    });
    EXPECT_TRUE(RunSortFormatDialog(nullptr, R));
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_EQ(Boxes.Last().Text, QStringLiteral("Tabela musi zawierać przynajmniej jedną kolumnę."));
    EXPECT_EQ(R.ColMask, 0b010);
}

TEST_F(TabDialogs, AFirstLineTitleShowsTheBoxWhichDisablesTheColumns) {
    QStringList T = Titles(3);
    T << QStringLiteral("%GWiersze|Jak pokazać wiersze") << QStringLiteral("%-Tylko pierwszy wiersz|opis");
    TF_SortFormat F(nullptr, 0, false, 0b111, T);
    EXPECT_EQ(F.ColumnCount(), 3);
    EXPECT_TRUE(F.GB_FirstLineOnly->Visible());
    EXPECT_EQ(F.GB_FirstLineOnly->Caption(), QStringLiteral("Wiersze"));
    EXPECT_EQ(F.CB_FirstLineOnly->Caption(), QStringLiteral("Tylko pierwszy wiersz"));
    EXPECT_TRUE(F.CheckBoxGroup->Enabled());
    F.CB_FirstLineOnly->SetCheckedValue(true);
    F.CB_FirstLineOnly->OnClick(F.CB_FirstLineOnly);
    EXPECT_FALSE(F.CheckBoxGroup->Enabled());
}

TEST_F(TabDialogs, SortModeReturnsTheChosenIndexAndCancelKeepsTheKey) {
    TTabFormatRequest R;
    R.SortMode = true;
    R.Titles = Titles(4);
    R.CompareKey = 1;
    Then([&](TForm* F) {
        auto* G = Find<TQVRadioGroup>(F, "RadioGroup");
        EXPECT_EQ(G->ItemIndex(), 1);
        EXPECT_EQ(F->HelpContext(), 62100);
        G->SetItemIndex(3);
        Find<TButton>(F, "B_OK")->Click();
    });
    EXPECT_TRUE(RunSortFormatDialog(nullptr, R));
    EXPECT_EQ(R.CompareKey, 3);
    Then([&](TForm* F) {
        Find<TQVRadioGroup>(F, "RadioGroup")->SetItemIndex(0);
        Find<TButton>(F, "B_Cancel")->Click();
    });
    EXPECT_FALSE(RunSortFormatDialog(nullptr, R));
    EXPECT_EQ(R.CompareKey, 3);
}

// Both dialogs keep their place (store 2) from one opening to the next, and their labels take the focus
// to their combos.
TEST_F(TabDialogs, SearchDialogsKeepTheirPlaceAndLabelsNameTheirCombos) {
    SetRegistryFolder(TestTempFolder() + QStringLiteral("/registry"));
    CreateSettingsStores();
    struct TStores {
        ~TStores() { FreeSettingsStores(); }
    } Stores;
    for (bool Replace : {false, true}) {
        SCOPED_TRACE(Replace ? "replace" : "find");
        const Integer Left = Replace ? 131 : 77, Top = Replace ? 93 : 61;
        Then([&](TForm* F) {
            EXPECT_EQ(Find<TLabel>(F, "L_OldString")->FocusControl(), Find<TComboBox>(F, "CB_OldStringS"));
            if (Replace) EXPECT_EQ(Find<TLabel>(F, "L_NewString")->FocusControl(), Find<TComboBox>(F, "CB_NewStrings"));
            F->SetBounds(Left, Top, F->Width(), F->Height());
            Find<TButton>(F, "B_Cancel")->Click();
        });
        Then([&](TForm* F) {
            EXPECT_EQ(F->Left(), Left);
            EXPECT_EQ(F->Top(), Top);
            Find<TButton>(F, "B_Cancel")->Click();
        });
        for (int Time = 0; Time < 2; ++Time) {
            if (Replace) SearchReplaceText(QStringLiteral("x"), nullptr);
            else SearchFind(QStringLiteral("x"));
        }
        EXPECT_TRUE(Steps.empty());
    }
}
