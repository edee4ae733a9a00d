// The design layout read back from the form's resource: bar reset and usage-data reset.
#include "BarTestForm.h"

#include "toolbars/BarLinks.h"
#include "toolbars/Bars.h"

#include "platform/core/StringTable.h"
#include "platform/system/MessageBox.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// Loads a form from its resource for each test, damages its second bar and checks what a reset
// brings back. SetUp keeps plain pointers to the manager and that bar, while the form stays owned
// by a smart pointer and must outlive them. The tests go from the design copy itself to a reset of
// links, of bar flags and of usage data. Message boxes are answered from a queue filled before
// each question.
class BarResetTest : public testing::Test {
public:
    void SetUp() override {
        RegisterClass(TF_BarTest::StaticClass());
        F.reset(Create<TF_BarTest>(nullptr));
        M = F->BarManager1;
        Std = M->Bars()->Items(1);
    }
    std::unique_ptr<TF_BarTest, TFreeObject> F;
    TBarManager* M = nullptr;
    TBar* Std = nullptr;
};
}  // namespace

TEST_F(BarResetTest, DesignLayoutIsACopyOfTheManagerOnly) {
    std::unique_ptr<TCustomForm, TFreeObject> L(M->BuildDesignLayoutForm());
    ASSERT_TRUE(L);
    auto* Copy = dynamic_cast<TBarManager*>(L->FindComponent(QStringLiteral("BarManager1")));
    ASSERT_TRUE(Copy);
    EXPECT_NE(Copy, M);
    EXPECT_EQ(Copy->Bars()->Count(), 3);
    EXPECT_EQ(Copy->ItemCount(), M->ItemCount());
    EXPECT_EQ(L->FindComponent(QStringLiteral("PM_Main")), nullptr);
    // Event bindings are left out; OneOnRow (not an event) is kept.
    EXPECT_FALSE(Copy->OnClickItem);
    EXPECT_FALSE(static_cast<TBarButton*>(Copy->FindItemByName(QStringLiteral("B_Open")))->OnClick);
    EXPECT_TRUE(Copy->Bars()->Items(1)->OneOnRow());
    // A form without a resource has no design layout.
    auto* Plain = new TForm(nullptr);
    auto* PM = new TBarManager(Plain);
    EXPECT_EQ(PM->BuildDesignLayoutForm(), nullptr);
    FreeObject(Plain);
}

TEST_F(BarResetTest, ResetBringsBackTheDesignLinks) {
    TBarItemLinks* Links = Std->ItemLinks();
    // Deleting a link moves the later ones down, so Items(3) below is the design's Items(4).
    delete Links->Items(0);
    Links->Add()->SetItem(F->E_Find);
    Links->Items(3)->SetVisible(true);  // B_Copy, hidden in the resource
    int Before = 0, After = 0;
    M->OnBarBeforeReset = [&](TBarManager*, TBar*) { ++Before; };
    M->OnBarAfterReset = [&](TBarManager*, TBar*) { ++After; };
    Std->Reset();
    // One link was deleted and one added, so the count was six before the reset too; the checks by
    // position show that the links really changed back.
    ASSERT_EQ(Links->Count(), 6);
    // The links point at this form's own items, found by name.
    EXPECT_EQ(Links->Items(0)->Item(), F->B_Open);
    EXPECT_EQ(Links->Items(5)->Item(), F->C_Layer);
    EXPECT_EQ(Links->Items(5)->UserWidth(), 121);
    EXPECT_FALSE(Links->Items(4)->Visible());
    EXPECT_TRUE(Links->Items(2)->OwnBeginGroup());
    EXPECT_EQ(Before, 1);
    EXPECT_EQ(After, 1);
    // The handlers refer to local counters and the manager outlives this body, so they are cleared
    // here.
    M->OnBarBeforeReset = {};
    M->OnBarAfterReset = {};
}

TEST_F(BarResetTest, FullResetKeepsOneOnRow) {
    M->SetUseFullReset(true);
    Std->SetOneOnRow(false);
    Std->SetWholeRow(false);
    delete Std->ItemLinks()->Items(0);
    Std->Reset();
    EXPECT_TRUE(Std->OneOnRow());
    EXPECT_TRUE(Std->WholeRow());
    EXPECT_EQ(Std->ItemLinks()->Count(), 6);
    EXPECT_TRUE(Std->Visible());
}

TEST_F(BarResetTest, ResetsAskFirst) {
    TMessageBoxTestSink Boxes;
    delete Std->ItemLinks()->Items(0);
    // The answer must be waiting before the call, because the question is asked inside it. Cancel
    // leaves the five links that remain after the deletion.
    Boxes.QueueAnswer(IDCANCEL);
    Std->ResetWithConfirmation();
    EXPECT_EQ(Std->ItemLinks()->Count(), 5);
    EXPECT_EQ(Boxes.Last().Text, FmtLoadStr(39001, {QStringLiteral("Standard")}));
    Boxes.QueueAnswer(IDOK);
    Std->ResetWithConfirmation();
    EXPECT_EQ(Std->ItemLinks()->Count(), 6);
    // Usage data: No changes nothing, Yes takes the design flags back.
    TBarItemLink* L = Std->ItemLinks()->Items(0);
    L->SetMostRecentlyUsed(false);
    Boxes.QueueAnswer(IDNO);
    M->AskResetUsageData();
    EXPECT_EQ(Boxes.Last().Text, LoadStr(39002));
    EXPECT_EQ(Boxes.Last().DefaultButton(), IDNO);
    EXPECT_FALSE(L->MostRecentlyUsed());
    Boxes.QueueAnswer(IDYES);
    M->AskResetUsageData();
    EXPECT_TRUE(L->MostRecentlyUsed());
}
