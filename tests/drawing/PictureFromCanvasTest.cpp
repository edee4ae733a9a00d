// A picture object made from a bitmap the program drew itself (a glyph, a preview, a picture pasted or
// made by the editor): sized, drawn through its canvas, put into the picture object, stored with the
// drawing and read back, it still holds and paints what was drawn.
#include "MiscObjectsSupport.h"

#include "drawing/PictureHolders.h"
#include "drawing/PictureObject.h"
#include "drawing/VectPicture.h"
#include "platform/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
TPictureObject* OnlyPicture(TVectPicture& P) {
    for (TLayer* L : P.Layers)
        for (Integer I = 0; I < L->Objects->Count(); ++I)
            if (auto* O = dynamic_cast<TPictureObject*>(L->Objects->Obj(I))) return O;
    return nullptr;
}

void ExpectDrawn(TGraphic* G, const char* Where) {
    SCOPED_TRACE(Where);
    auto* B = dynamic_cast<TBitmap*>(G);
    ASSERT_NE(B, nullptr);
    ASSERT_EQ(B->Width(), 20);
    ASSERT_EQ(B->Height(), 10);
    EXPECT_EQ(B->Canvas()->Pixels(10, 5), TColor(RGB(0, 0, 255)));
    EXPECT_EQ(B->Canvas()->Pixels(2, 5), TColor(RGB(255, 0, 0)));
    EXPECT_EQ(B->Image().pixel(19, 9) & 0xFFFFFF, 0x0000FFu);
}
}  // namespace

TEST(PictureFromCanvas, ADrawnBitmapSurvivesThePictureObjectAndTheStoredDrawing) {
    struct Case {
        const char* Name;
        std::function<void(TBitmap&)> Size;
    } Cases[] = {
        {"SetSize", [](TBitmap& B) { B.SetSize(20, 10); }},
        {"width then height", [](TBitmap& B) { B.SetWidth(20); B.SetHeight(10); }},
        {"height then width, canvas first", [](TBitmap& B) { B.Canvas()->Handle(); B.SetHeight(10); B.SetWidth(20); }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        for (bool Holder : {false, true}) {  // a plain bitmap, and the picture holder the editor makes
            std::unique_ptr<TBitmap> B(Holder ? new TNewBitmap() : new TBitmap());
            C.Size(*B);
            TCanvas* Cv = B->Canvas();
            Cv->Brush()->SetColor(clBlue);
            Cv->FillRect(TRect(0, 0, 20, 10));
            Cv->Pen()->SetColor(clRed);
            Cv->MoveTo(2, 0);
            Cv->LineTo(2, 10);
            auto* Pic = new TPictureObject();
            Pic->SetGraphic(B.get());
            EXPECT_EQ(Pic->GraphicWidth(), 20);
            EXPECT_EQ(Pic->dX, 20);
            ExpectDrawn(Pic->Graphic(), "in the picture object");

            TVectPicture P;
            P.Layers.front()->AddObject(Pic);
            std::unique_ptr<TVectPicture> Back = Loaded(Stored(P));
            TPictureObject* Read = OnlyPicture(*Back);
            ASSERT_NE(Read, nullptr);
            EXPECT_EQ(Read->GetPicFormat(), PicFormat::BMP);
            ExpectDrawn(Read->Graphic(), "stored and loaded with the drawing");

            // Painted at 1:1, the picture shows blue where it was filled.
            TObjectImage Img(40, 40);
            Img.Paint(Read);
            EXPECT_GT(Img.InkedCount(), 100);
        }
    }
}
