// Reference points drawn as the editor's system block for their kind, with a stub block drawing in
// place of the blocks module.
#include "ObjectClassSupport.h"

#include "drawing/DrawAttrs.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/PointObjects.h"
#include "drawing/VectPicture.h"
#include "platform/graphics/Gdi.h"

#include <gtest/gtest.h>

namespace {

// A block drawing: a red stroke from (0, 0) to (6, 0) and an insertion point (never drawn in a block).
struct TStubBlocks {
    TStubBlocks() {
        Block.BaseLayer->SetPenColor(RGB(255, 0, 0));
        Block.BaseLayer->AddObject(new TLineObject(0, 0, 6, 0));
        Block.BaseLayer->AddObject(new TInsertionPointObject(3, 3));
        Current = this;
        DrawReferencePointBlock = [](TGraphObject* Point, HDC Dc, double Scale) {
            if (Point->ObjClass != okRotatePoint) return false;
            ++Current->Drawn;
            Current->Block.PaintAt(Dc, Scale, Point->X, Point->Y, Point->PaintMode);
            return true;
        };
    }
    ~TStubBlocks() { DrawReferencePointBlock = nullptr; }
    TVectPicture Block;
    int Drawn = 0;
    static inline TStubBlocks* Current = nullptr;
};

QImage PaintLayer(TLayer* L) {
    QImage Image(200, 200, QImage::Format_RGB32);
    Image.fill(Qt::white);
    TImageTarget Target(&Image);
    HDC Dc = CreateTargetDC(&Target);
    TDrawState& St = DrawState();
    St.WindowBackColor = 0xFFFFFF;
    St.LastPaintMode = -1;
    L->Paint(Dc, 1);
    ReleaseDrawObjects(Dc);
    St.LastPaintMode = -1;
    DeleteDC(Dc);
    return Image;
}

TEST(ReferencePointBlock, DrawnInThePointsModeAndTheNextObjectKeepsItsLayersPen) {
    TStubBlocks Blocks;
    TPictureFixture F;
    F.Picture->SetSystemEdit(true);
    auto* R = new TRotatePointObject(50, 60);
    auto* M = new TMirrorHPointObject(150, 60);
    auto* L = new TLineObject(100, 100, 120, 100);
    F.A->AddObject(R);
    F.A->AddObject(M);
    F.A->AddObject(L);
    const QImage I = PaintLayer(F.A);
    EXPECT_EQ(Blocks.Drawn, 1);
    // The block at the point, in the block's own colours; its insertion point left out.
    EXPECT_EQ(I.pixel(50, 60) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(I.pixel(55, 60) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(I.pixel(53, 63) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(I.pixel(50, 56) & 0xFFFFFF, 0xFFFFFFu);  // no cross
    // A kind without a block draws its cross; the line after them takes its own layer's pen (black).
    EXPECT_EQ(I.pixel(150, 56) & 0xFFFFFF, 0u);
    EXPECT_EQ(I.pixel(150, 63) & 0xFFFFFF, 0u);
    EXPECT_EQ(I.pixel(110, 100) & 0xFFFFFF, 0u);

    // Selected, the block is drawn in the selection's colours, not in red.
    R->PaintMode = pmSelected;
    const QImage S = PaintLayer(F.A);
    const QRgb Sel = S.pixel(53, 60) & 0xFFFFFF;
    EXPECT_NE(Sel, 0xFF0000u);
    EXPECT_NE(Sel, 0xFFFFFFu);
    EXPECT_EQ(R->PaintMode, pmSelected);

    // Outside the block's own drawing nothing is drawn, not even the block.
    F.Picture->SetSystemEdit(false);
    R->PaintMode = pmNormal;
    Blocks.Drawn = 0;
    const QImage N = PaintLayer(F.A);
    EXPECT_EQ(Blocks.Drawn, 0);
    EXPECT_EQ(N.pixel(53, 60) & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
