// Values read while the manager loads wait until it has loaded, then apply in the manager's order.
#include "BarFakes.h"

#include "toolbars/BarDocks.h"
#include "toolbars/BarRegistry.h"

#include "platform/core/FormResources.h"

namespace {
const char* const Text = R"(object F_Pending: TForm
  object M: TBarManager
    Bars = <
      item
        Caption = 'Side'
        DockingStyle = dsLeft
        ItemLinks = <
          item
            Item = A
            Visible = True
          end
          item
            Item = B
            Visible = False
          end>
        Visible = True
      end>
    Categories.Strings = (
      'Default'
      'Hidden')
    Categories.ItemsVisibles = (
      2
      0)
    Categories.Visibles = (
      True
      True)
    object A: TBarButton
      Category = 0
      Visible = ivAlways
      ButtonStyle = bsChecked
      GroupIndex = 3
      Down = True
    end
    object B: TBarButton
      Category = 1
      Visible = ivAlways
      ButtonStyle = bsChecked
      GroupIndex = 3
      Down = True
    end
    object C: TBarButton
      Category = 1
      Visible = ivInCustomizing
    end
  end
end
)";
}  // namespace

TEST(BarPending, AppliedWhenTheManagerHasLoaded) {
    std::vector<std::string> Shown;
    BarWindowFactory().CreateToolbar = [&](TBar* B) {
        // The bar is shown after its place: the window is made with the loaded docking style.
        Shown.push_back(B->Caption().toStdString() + (B->DockingStyle() == dsLeft ? " left" : " elsewhere"));
        return new TFakeToolbar(B);
    };
    auto* F = static_cast<TForm*>(ReadComponentFromText(QString::fromUtf8(Text), nullptr, nullptr));
    auto* M = static_cast<TBarManager*>(F->FindComponent(QStringLiteral("M")));
    auto* A = static_cast<TBarButton*>(F->FindComponent(QStringLiteral("A")));
    auto* B = static_cast<TBarButton*>(F->FindComponent(QStringLiteral("B")));
    auto* C = static_cast<TBarButton*>(F->FindComponent(QStringLiteral("C")));
    TBar* Bar = M->Bars()->Items(0);
    EXPECT_EQ(Shown, std::vector<std::string>{"Side left"});
    EXPECT_TRUE(Bar->Visible());
    EXPECT_EQ(Bar->DockingStyle(), dsLeft);
    // The hidden link's pending visibility, applied.
    EXPECT_FALSE(Bar->ItemLinks()->Items(1)->Visible());
    EXPECT_EQ(Bar->ItemLinks()->GetVisibleLinkCount(), 1);
    // Both radio buttons were read down (no group rule while loading).
    EXPECT_TRUE(A->Down());
    EXPECT_TRUE(B->Down());
    // The category's stored items-visible reached the items still at ivAlways, not the others.
    EXPECT_EQ(M->GetCategoryItemsVisible(1), ivNever);
    EXPECT_EQ(B->Visible(), ivNever);
    EXPECT_EQ(C->Visible(), ivInCustomizing);
    EXPECT_EQ(A->Visible(), ivAlways);
    // After loading the radio rule holds.
    B->SetDown(false);
    EXPECT_FALSE(B->Down());
    A->SetDown(false);
    EXPECT_TRUE(A->Down());
    FreeObject(F);
    BarWindowFactory() = {};
}

TEST_F(BarTest, TemporaryMenuLinksForgetFreedLinks) {
    auto* Menu = new TBarPopupMenu(Form);
    TBarItemLink* Target = Link(Menu->ItemLinks(), Item("Target"));
    TBarItemLink* Entry = Link(Menu->ItemLinks(), Item("Entry"));
    Entry->SetData(Target);
    Entry->SetBaseLink(Target);
    delete Target;
    EXPECT_EQ(Entry->Data(), nullptr);
    EXPECT_EQ(Entry->BaseLink(), Entry);
}

TEST_F(BarTest, ToolbarsMenuListsTheClosableBars) {
    TBar* A = AddBar("A");
    TBar* Hidden = AddBar("Hidden");
    Hidden->SetHidden(true);
    TBar* Fixed = AddBar("Fixed");
    Fixed->SetAllowClose(false);
    A->SetVisible(true);
    TTemporaryMenuOwner Owner;
    TBarItemLinks Links(Manager, &Owner);
    Manager->BuildToolbarsMenu(&Links);
    ASSERT_EQ(Links.Count(), 2);
    auto* Entry = static_cast<TBarButton*>(Links.Items(0)->Item());
    EXPECT_EQ(Entry->Caption(), QStringLiteral("A"));
    EXPECT_TRUE(Entry->Down());
    EXPECT_EQ(Links.Items(1)->Item()->Caption(), QStringLiteral("&Customize..."));
    EXPECT_TRUE(Links.Items(1)->OwnBeginGroup());
    // Clicking the entry toggles the bar.
    Entry->Click();
    EXPECT_FALSE(A->Visible());
    // Temporary items go once no control shows them.
    EXPECT_EQ(TemporaryItems().size(), 2u);
    Links.Clear();
    FreeUnusedTemporaryItems();
    EXPECT_TRUE(TemporaryItems().empty());
}

TEST(BarPending, OddStoredValuesLoseNothing) {
    const char* const Odd = R"(object F_Odd: TForm
  object M: TBarManager
    Categories.Strings = (
      'Default'
      'Second')
    Categories.ItemsVisibles = (
      7)
    Categories.Visibles = (
      False
      True
      True)
    DockControlHeights = (
      0
      0
      30)
    object G: TBarGroup
      Enabled = True
      Visible = ivAlways
      Items = (
        'A'
        'Missing')
    end
    object A: TBarButton
      Category = 1
      Visible = ivAlways
    end
  end
end
)";
    auto* F = static_cast<TForm*>(ReadComponentFromText(QString::fromUtf8(Odd), nullptr, nullptr));
    auto* M = static_cast<TBarManager*>(F->FindComponent(QStringLiteral("M")));
    // An items-visible value that is none is skipped; extra values are left; missing ones change nothing.
    EXPECT_EQ(M->GetCategoryItemsVisible(0), ivAlways);
    EXPECT_FALSE(M->GetCategoryVisible(0));
    EXPECT_TRUE(M->GetCategoryVisible(1));
    EXPECT_EQ(M->Bars()->EdgeDock(dsTop)->DepthSize(), 30);
    EXPECT_EQ(M->Bars()->EdgeDock(dsBottom)->DepthSize(), 0);
    // A member name that names nothing is skipped.
    auto* G = static_cast<TBarGroup*>(F->FindComponent(QStringLiteral("G")));
    EXPECT_EQ(G->Count(), 1);
    FreeObject(F);
}
