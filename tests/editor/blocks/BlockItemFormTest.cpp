// The block item form from its resource: a block shown has its reference points back in its drawing,
// its catalogue in the list; another item hides the list; scaling scales the drawing; the scaling
// dialog offers its six factors.
#include "catalog/Cat.h"
#include "catalog/CatListBox.h"
#include "components/Records.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/VectPicture.h"
#include "editor/blocks/Block.h"
#include "editor/blocks/BlockItemForm.h"
#include "editor/window/DrawWnd.h"
#include "platform/controls/StdCtrls.h"

#include <gtest/gtest.h>

namespace {

TEST(BlockItemForm, ShowsABlockForEditingAndScalesItsDrawing) {
    TCat Cat(nullptr);
    auto* B = new TBlock();
    B->SetSymbol(QStringLiteral("B1"));
    TLayer* L = B->Picture->FindLayerById(0);
    L->AddObject(new TLineObject(0, 0, 20, 0));
    auto* C = new TConnectionPointObject(20, 0);
    C->Order = 1;
    L->AddObject(C);
    B->DefaulLayerId = 77;  // no such layer: the base layer is active
    B->PrepareBlock();
    Cat.AddItem(B);
    Cat.ResolveLinks();
    ASSERT_EQ(B->ConnectionPoints->Count(), 1);

    auto* F = Create<TF_CatPictureItem>(nullptr);
    EXPECT_EQ(F->DisplayMode, 1);
    EXPECT_EQ(F->DrawWnd->Name(), QStringLiteral("DrawRight2"));
    EXPECT_EQ(F->Caption(), QStringLiteral("Charakterystyka bloku"));
    F->R_Block->SetLinkObject(B);
    F->OnItemSelChange(F, B, false);
    EXPECT_EQ(F->CurrentBlock, B);
    EXPECT_EQ(F->DrawWnd->Picture(), B->Picture);
    EXPECT_EQ(B->Picture->ActiveLayer, B->Picture->BaseLayer);
    // The points are in the drawing again, with a new insertion point.
    EXPECT_EQ(B->ConnectionPoints->Count(), 0);
    EXPECT_NE(L->FindByObjClass(okInsertionPoint), nullptr);
    EXPECT_EQ(F->LB_Blocks->Cat(), &Cat);
    EXPECT_TRUE(F->LB_Blocks->Visible());

    F->ScaleBlock(50);
    EXPECT_EQ(L->FindByObjClass(okConnectionPoint)->X, 10);
    B->PrepareBlock();

    // Another item: no drawing, no list.
    TCatDocItem Other;
    F->OnItemSelChange(F, &Other, false);
    EXPECT_EQ(F->CurrentBlock, nullptr);
    EXPECT_EQ(F->DrawWnd->Picture(), nullptr);
    EXPECT_FALSE(F->LB_Blocks->Visible());
    EXPECT_FALSE(F->L_AvaiableBlocks->Visible());
    FreeObject(F);

    auto* D = Create<TF_SelecBlockScale>(nullptr);
    ASSERT_EQ(D->LB_Items->Items()->Count(), 6);
    EXPECT_EQ(D->LB_Items->Items()->Strings(3), QStringLiteral("Powiększ 2 razy"));
    EXPECT_EQ(D->ChosenPercent(), 0);
    const Integer Want[] = {10, 20, 50, 200, 500, 1000};
    for (int I = 0; I < 6; ++I) {
        D->LB_Items->SetItemIndex(I);
        EXPECT_EQ(D->ChosenPercent(), Want[I]);
    }
    FreeObject(D);
}

}  // namespace
