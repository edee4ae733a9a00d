// The underfloor construction form as the constructions' catalogue shows it: a user catalogue ("*.ufr")
// of two constructions (the host block's, and the same one by the European method with type B, which
// shows the heat-distributing element and the system type) opened in the catalogue's View dialog, simple
// and extended, in its Select dialog, and in its editing dialog, where "Insert" adds a new construction.
// Every page of each window is checked (LayoutCheck.h): the construction data, the calculation page
// where the construction is complete, the documentation.
#include "LayoutServer.h"
#include "LayoutTable.h"

#include "StreamBytes.h"
#include "TestPaths.h"

#include "catalog/Cat.h"
#include "catalog/CatDlgEx.h"
#include "catalog/CatListBox.h"
#include "catalogs/materials/DMCatMat.h"
#include "catalogs/pipes/PipesCore.h"
#include "catalogs/underfloor/CatUFRad.h"
#include "catalogs/underfloor/DMCatUFRad.h"
#include "catalogs/underfloor/UFRadHost.h"
#include "catalogs/underfloor/UFRadItemForm.h"
#include "objects/Collections.h"
#include "platform/windows/TestServices.h"

#include <gtest/gtest.h>

#include <QFile>

#include <iostream>

class LayoutUnderfloorConstruction : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(TLayoutServer::Get().Ready()); }
    void TearDown() override {
        for (const QString& L : Check.IntendedFound()) std::cout << "intended: " << L.toStdString() << '\n';
    }

    // Every form Open shows, every page of it; in the editing dialog also the construction "Insert" adds.
    void CheckOpening(const QString& How, const std::function<void()>& Open) {
        const int N = TLayoutServer::Get().Opening(Open, [&](TCustomForm* F, int) {
            Check.CheckPages(F, How + QStringLiteral(": ") + WindowName(F));
            auto* D = dynamic_cast<TF_CatEx*>(F);
            if (!D) return;
            if (auto* Form = dynamic_cast<TF_CatUFRadItem*>(D->ItemForm())) {
                ++ItemForms;
                if (Form->CalcPage()) ++CalcPages;
            }
            if (!D->LB_Items || !D->ShownCat() || D->ShownCat()->DisplayMode() != cdmEditItems) return;
            // Each construction chosen by a click on its row, then a new one by "Insert" in the list.
            TEditCatListBox* L = D->LB_Items;
            for (Integer Row = 0; Row < L->Items()->Count(); ++Row) {
                L->SetTopIndex(Row);
                const TRect R = L->ItemRect(Row);
                InputClick(L->Handle(), TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
                Application->ProcessMessages();
                Check.CheckPages(F, How + QStringLiteral(", ") + L->Items()->Strings(Row) + QStringLiteral(": ") + WindowName(F));
            }
            const Integer Before = L->Items()->Count();
            L->SetFocus();
            InputKeyPress(VK_INSERT);
            Application->ProcessMessages();
            EXPECT_EQ(L->Items()->Count(), Before + 1) << "Insert added no construction";
            Check.CheckPages(F, How + QStringLiteral(", new construction: ") + WindowName(F));
        });
        if (N == 0) Check.Report(How, QStringLiteral("-"), QStringLiteral("-"), TLayoutFault::Outside, QStringLiteral("no window opened"));
    }

    TLayoutCheck Check{IntendedLayout()};
    int ItemForms = 0;
    int CalcPages = 0;
};

namespace {
// The user catalogue the dialogs open: the host block's construction, and the same by the European
// method, type B. Its materials go to the materials module as the host's block gives them.
QString WriteConstructions(const QString& Folder) {
    QFile F(SourcePath("/tests/catalogs/underfloor/fixtures/calcufrad-sample.bin"));
    if (!F.open(QIODevice::ReadOnly)) return {};
    TObjectStream S;
    FillStream(S, F.readAll());
    THostCalcBlock Block = ReadCalcUFRadBlock(S);
    if (!Block.Item) return {};
    DM_CatMat()->TakeHostMaterials(Block.Materials.get());
    PipeCatalogs().ActiveCat();
    if (IsBlank(Block.Item->GetSymbol())) Block.Item->SetSymbol(QStringLiteral("K1"));
    TStreamableObject* Made = nullptr;
    Block.Item->CopyTo(Made);
    auto* EN = dynamic_cast<TCatUFRadItem*>(Made);
    if (!EN) return {};
    EN->SetSymbol(Block.Item->GetSymbol() + QStringLiteral("-EN"));
    EN->CalcMethod = ufMethodEN1264;
    EN->ENRadiatorType = ufTypeB;
    const String Name = Folder + QStringLiteral("/konstrukcje.ufr");
    TCat Cat(nullptr);
    Cat.AddItem(Block.Item.release());
    Cat.AddItem(EN);
    return Cat.SaveToFile(Name, UFRadVerInfo()) ? Name : QString();
}
}  // namespace

TEST_F(LayoutUnderfloorConstruction, TheConstructionFormViewedSelectedAndEdited) {
    TDM_CatUFRad* M = DM_CatUFRad();
    ASSERT_NE(M, nullptr);
    QTemporaryDir Dir;
    const QString File = WriteConstructions(Dir.path());
    ASSERT_FALSE(File.isEmpty());
    M->Cat->LoadFromFile(File, UFRadVerInfo(), true, true);
    M->Cat->ResolveLinks();
    ASSERT_EQ(M->Cat->GetCount(), 2);
    const String Symbol = M->Cat->GetItem(0)->GetSymbol();
    auto* First = dynamic_cast<TCatUFRadItem*>(M->Cat->GetItem(0));
    ASSERT_NE(First, nullptr);
    First->ApplyFormulas();
    ASSERT_TRUE(First->IsComplete()) << "the calculation page would not open";

    const bool ViewEx = M->Cat->ViewEx, SelectEx = M->Cat->SelectEx;
    for (bool Extended : {false, true}) {
        M->Cat->ViewEx = M->Cat->SelectEx = Extended;
        const QString Kind = Extended ? QStringLiteral(", extended") : QString();
        CheckOpening(QStringLiteral("View %1").arg(Symbol) + Kind, [&] {
            String Result;
            M->Cat->View(Symbol, nullptr, Result);
        });
        CheckOpening(QStringLiteral("Select %1").arg(Symbol) + Kind, [&] {
            String Result;
            M->Cat->Select(Symbol, nullptr, Result);
        });
    }
    M->Cat->ViewEx = ViewEx;
    M->Cat->SelectEx = SelectEx;
    CheckOpening(QStringLiteral("editing %1").arg(Symbol), [&] {
        String Result;
        M->Cat->Edit(Symbol, true, Result);
    });
    M->Cat->Unload();

    // The form in the extended View and Select and in the editing dialog, its calculation page in each.
    EXPECT_EQ(ItemForms, 3);
    EXPECT_EQ(CalcPages, 3) << "the calculation page was not reached";
    EXPECT_TRUE(Check.Faults().isEmpty()) << Check.Faults().join(QLatin1Char('\n')).toStdString();
    std::cout << Check.Windows().join(QLatin1Char(' ')).toStdString() << std::endl;
}
