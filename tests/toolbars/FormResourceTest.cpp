// A form resource with a bar manager, every item class, categories, a group, three bars and popup
// menus: it loads with the pending values applied, writes back to the same text, and frees cleanly.
#include "BarTestForm.h"

#include "toolbars/BarLinks.h"
#include "toolbars/BarRegistry.h"
#include "toolbars/Bars.h"

#include "platform/core/FormResources.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>

namespace {
class BarFormTest : public testing::Test {
public:
    void SetUp() override { RegisterClass(TF_BarTest::StaticClass()); }
    static String ResourceText() {
        QFile F(FindFormResource(QStringLiteral("TF_BarTest")));
        EXPECT_TRUE(F.open(QIODevice::ReadOnly));
        return QString::fromUtf8(F.readAll());
    }
};
}  // namespace

TEST_F(BarFormTest, LoadsWithItemsUnderTheManager) {
    std::unique_ptr<TF_BarTest, TFreeObject> F(Create<TF_BarTest>(nullptr));
    TBarManager* M = F->BarManager1;
    ASSERT_TRUE(M);
    EXPECT_EQ(M->OwnerForm(), F.get());
    EXPECT_EQ(M->ItemCount(), 14);
    EXPECT_EQ(M->GroupCount(), 1);
    EXPECT_EQ(M->Categories()->Count(), 2);
    EXPECT_FALSE(M->GetCategoryVisible(1));
    EXPECT_EQ(M->Style(), bmsEnhanced);
    EXPECT_FALSE(M->UseSystemFont());
    EXPECT_EQ(M->Font()->Name(), QStringLiteral("Tahoma"));
    EXPECT_TRUE(M->CanReset());
    // Items belong to the form and to the manager.
    EXPECT_EQ(F->B_Open->Owner(), F.get());
    EXPECT_EQ(F->B_Open->BarManager(), M);
    EXPECT_EQ(F->B_Open->GetParentComponent(), M);
    // Bars: main menu on the free dock, a docked bar, a floating bar; pending places applied.
    ASSERT_EQ(M->Bars()->Count(), 3);
    TBar* Menu = M->Bars()->Items(0);
    TBar* Std = M->Bars()->Items(1);
    TBar* Tools = M->Bars()->Items(2);
    EXPECT_EQ(M->MainMenuBar(), Menu);
    EXPECT_EQ(Menu->DockControl(), F->BarDockControl1);
    EXPECT_EQ(Menu->DockingStyle(), dsTop);
    EXPECT_EQ(Std->DockingStyle(), dsTop);
    EXPECT_EQ(Std->GetDockControl(), M->Bars()->EdgeDock(dsTop));
    EXPECT_EQ(Tools->DockingStyle(), dsNone);
    EXPECT_EQ(Tools->GetDockControl(), nullptr);
    for (TBar* B : {Menu, Std, Tools}) {
        EXPECT_TRUE(B->Visible());
        EXPECT_TRUE(B->IsPredefined());
    }
    EXPECT_EQ(M->Bars()->EdgeDock(dsTop)->DepthSize(), 24);
    EXPECT_EQ(M->DockControlCount(), 5);
    // The hidden link: pending visibility applied after loading.
    EXPECT_EQ(Std->ItemLinks()->Count(), 6);
    EXPECT_EQ(Std->ItemLinks()->GetVisibleLinkCount(), 5);
    EXPECT_FALSE(Std->ItemLinks()->Items(4)->Visible());
    EXPECT_EQ(Std->ItemLinks()->Items(5)->Width(), 121);
    // Item values; the group resolved its member names.
    EXPECT_EQ(F->B_Save->Visible(), ivInCustomizing);
    EXPECT_TRUE(F->B_Left->Down());
    EXPECT_EQ(F->C_Layer->ItemIndex(), 1);
    EXPECT_EQ(F->C_Layer->Text(), QStringLiteral("Rury"));
    EXPECT_EQ(F->G_Edit->Count(), 3);
    EXPECT_EQ(F->G_Edit->Items(2), F->B_Copy);
    // The action gave the item its values where it kept its defaults.
    EXPECT_EQ(F->B_Copy->Caption(), QStringLiteral("Kopiuj"));
    EXPECT_EQ(F->B_Copy->ImageIndex(), 4);
    // Popup menus and the drop-down menu.
    EXPECT_EQ(M->PopupMenuCount(), 2);
    EXPECT_EQ(F->B_Tools->DropDownMenu(), F->PM_Tools);
    EXPECT_EQ(F->S_File->ItemLinks()->Count(), 4);
}

TEST_F(BarFormTest, WritesBackTheSameText) {
    std::unique_ptr<TF_BarTest, TFreeObject> F(Create<TF_BarTest>(nullptr));
    const String Written = WriteComponentResText(F.get());
    if (qEnvironmentVariableIsSet("ARD_DUMP")) {
        QFile D(qEnvironmentVariable("ARD_DUMP"));
        if (D.open(QIODevice::WriteOnly)) D.write(Written.toUtf8());
    }
    EXPECT_EQ(Written.toStdString(), ResourceText().toStdString());
}

// Every order of freeing an item, a sub-item, a link, a bar, a popup menu and the manager (each
// step skipped once what it frees is gone), then the form.
TEST_F(BarFormTest, FreesCleanlyInAnyOrder) {
    using TStep = std::function<void(TF_BarTest*)>;
    auto Bars = [](TF_BarTest* F) { return F->BarManager1 ? F->BarManager1->Bars() : nullptr; };
    const std::vector<TStep> Steps = {
        [](TF_BarTest* F) { FreeObject(F->B_Open); },
        [](TF_BarTest* F) { FreeObject(F->S_File); },
        [&](TF_BarTest* F) {
            if (TBars* B = Bars(F); B && B->Count() > 1 && B->Items(1)->ItemLinks()->Count() > 0)
                delete B->Items(1)->ItemLinks()->Items(0);
        },
        [&](TF_BarTest* F) {
            if (TBars* B = Bars(F); B && B->Count() > 0) delete B->Items(0);
        },
        [](TF_BarTest* F) { FreeObject(F->PM_Tools); },
        [](TF_BarTest* F) { FreeObject(F->BarManager1); },
    };
    std::vector<int> Order(Steps.size());
    std::iota(Order.begin(), Order.end(), 0);
    int Runs = 0;
    do {
        std::unique_ptr<TF_BarTest, TFreeObject> F(Create<TF_BarTest>(nullptr));
        for (int I : Order) Steps[size_t(I)](F.get());
        EXPECT_FALSE(F->B_Open);
        EXPECT_FALSE(F->BarManager1);
        ++Runs;
    } while (std::next_permutation(Order.begin(), Order.end()));
    EXPECT_EQ(Runs, 720);
    // The group, the free dock and the action go first too.
    for (int Which = 0; Which < 3; ++Which) {
        std::unique_ptr<TF_BarTest, TFreeObject> F(Create<TF_BarTest>(nullptr));
        if (Which == 0) FreeObject(F->G_Edit);
        if (Which == 1) FreeObject(F->BarDockControl1);
        if (Which == 2) FreeObject(F->A_Copy);
        EXPECT_EQ(F->BarManager1->Bars()->Items(0)->DockControl(), Which == 1 ? nullptr : F->BarDockControl1);
        EXPECT_EQ(F->B_Copy->GetAction(), Which == 2 ? nullptr : F->A_Copy);
    }
    // The manager freed first: its items, groups and popup menus go with it.
    std::unique_ptr<TF_BarTest, TFreeObject> F(Create<TF_BarTest>(nullptr));
    FreeObject(F->BarManager1);
    EXPECT_EQ(F->B_Open, nullptr);
    EXPECT_EQ(F->PM_Main, nullptr);
    EXPECT_EQ(F->G_Edit, nullptr);
}
