// The picture properties dialog: the controls write into the copy at once, OK copies the copy into the
// picture object at its place, Cancel leaves the object as it was; the buttons follow the copy's file;
// the picture object's edit operation opens the dialog.
#include "GraphDialogsFixture.h"

#include "components/DBControls.h"
#include "components/LookUpControls.h"
#include "drawing/PictureHolders.h"
#include "drawing/PictureObject.h"
#include "editor/graph/PictureProp.h"
#include "platform/controls/StdCtrls.h"

#include <memory>

namespace {

TPictureObject* NewBitmapPicture(Integer X, Integer Y, Integer W, Integer H) {
    auto* P = new TPictureObject(X, Y, X + W, Y + H);
    TNewBitmap B;
    B.SetWidth(8);
    B.SetHeight(4);
    P->SetGraphic(&B);
    P->X = X;
    P->Y = Y;
    P->dX = W;
    P->dY = H;
    P->ColorModeF = 1;
    P->UpdateLineData();
    return P;
}

void ChooseColourMode(TF_PictureProp* F, Integer Mode) {
    F->CB_PictureColorMode->SetItemIndex(F->CB_PictureColorMode->LookUp()->IndexOfId(Mode));
    F->PropertyControlChange(F->CB_PictureColorMode);
}

TEST_F(GraphDialogsTest, PicturePropertiesEditACopyAndOkCopiesItIntoTheObject) {
    for (int Result : {mrCancel, mrOk}) {
        SCOPED_TRACE(Result == mrOk ? "OK" : "Cancel");
        std::unique_ptr<TPictureObject> P(NewBitmapPicture(300, -200, 400, 200));
        bool Seen = false;
        OnForm<TF_PictureProp>(
            [&](TF_PictureProp* F) {
                EXPECT_EQ(F->Caption(), QStringLiteral("Właściwości rysunku"));
                ASSERT_NE(F->Copy(), nullptr);
                EXPECT_NE(F->Copy(), P.get());
                EXPECT_EQ(F->Copy()->X, 0);
                EXPECT_EQ(F->Copy()->Layer->GetName(), QStringLiteral("Rysunek"));
                EXPECT_TRUE(F->Copy()->Layer->Frozen());
                EXPECT_FALSE(F->Btn_Corect->Visible());
                EXPECT_LT(F->Btn_Save->Left(), F->Btn_CropRotate->Left());
                // A picture without a file: nothing to reload, the scanned mark shows.
                EXPECT_FALSE(F->Btn_Update->Enabled());
                EXPECT_TRUE(F->L_FormScaner->Visible());
                EXPECT_FALSE(F->Btn_EditLayers->Enabled());
                ChooseColourMode(F, 2);
                Seen = F->Copy()->ColorModeF == 2 && P->ColorModeF == 1;
                if (Result == mrOk) F->Btn_Ok->Click();
            },
            Result);
        EXPECT_EQ(RunPictureProperties(P.get(), Host), Result == mrOk);
        EXPECT_TRUE(Seen);
        EXPECT_EQ(P->ColorModeF, Result == mrOk ? 2 : 1);
        EXPECT_EQ(TRect(P->X, P->Y, P->dX, P->dY), TRect(300, -200, 400, 200));
        EXPECT_EQ(Graph->R_PictureProp->LinkObject(), nullptr);
    }
}

TEST_F(GraphDialogsTest, PicturePropertiesButtonsFollowTheCopysFile) {
    std::unique_ptr<TPictureObject> P(NewBitmapPicture(0, 0, 100, 100));
    P->SetFileName(QStringLiteral("/tmp/nie-ma.bmp"));
    auto* F = new TF_PictureProp(nullptr, P.get());
    F->AfterConstruction();
    EXPECT_TRUE(F->Btn_Update->Enabled());
    EXPECT_FALSE(F->L_FormScaner->Visible());
    FreeObject(F);
}

// The picture object's edit operation opens the dialog; on OK the drawing is modified.
TEST_F(GraphDialogsTest, EditingAPictureObjectOpensItsProperties) {
    TPictureObject* P = NewBitmapPicture(0, 0, 100, 100);
    Pic->BaseLayer->AddObject(P);
    Pic->Modified = false;
    ASSERT_TRUE(PicturePropertiesDialog);
    OnForm<TF_PictureProp>(
        [&](TF_PictureProp* F) {
            ChooseColourMode(F, 4);
            F->Btn_Ok->Click();
        },
        mrOk);
    EXPECT_TRUE(P->EditProperties(W[0]));
    EXPECT_EQ(P->ColorModeF, 4);
    EXPECT_TRUE(Pic->Modified);
}

}  // namespace
