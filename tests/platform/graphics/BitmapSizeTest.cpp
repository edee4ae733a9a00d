// A bitmap given its size and then drawn on through its canvas keeps what was drawn, in every order the
// product uses: size by width and height, by SetSize, canvas taken first, size changed afterwards.
#include "Support.h"

#include "TestSupport.h"
#include "platform/core/MemoryStream.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Graphics.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {
const TColor Red = TColor(RGB(255, 0, 0)), Blue = TColor(RGB(0, 0, 255)), White = TColor(RGB(255, 255, 255));

// The drawing every case makes on a 20 x 10 bitmap: a blue fill, a red frame, a red line.
void DrawScene(TCanvas* C) {
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clBlue);
    C->FillRect(TRect(0, 0, 20, 10));
    C->Pen()->SetColor(clRed);
    C->Brush()->SetStyle(bsClear);
    C->Rectangle(2, 2, 18, 8);
    C->MoveTo(0, 0);
    C->LineTo(20, 0);
}

void ExpectScene(TBitmap& B, const std::string& What) {
    SCOPED_TRACE(What);
    ASSERT_EQ(B.Width(), 20);
    ASSERT_EQ(B.Height(), 10);
    EXPECT_EQ(B.Canvas()->Pixels(10, 5), Blue);
    EXPECT_EQ(B.Canvas()->Pixels(2, 5), Red);
    EXPECT_EQ(B.Canvas()->Pixels(17, 5), Red);
    EXPECT_EQ(B.Canvas()->Pixels(19, 0), Red);
    EXPECT_EQ(B.Canvas()->Pixels(19, 9), Blue);
    // The pixels the bitmap keeps are the ones drawn, not only what its canvas shows.
    const QImage I = B.Image();
    ASSERT_EQ(I.size(), QSize(20, 10));
    EXPECT_EQ(I.pixel(10, 5) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(I.pixel(2, 5) & 0xFFFFFF, 0xFF0000u);
}
}  // namespace

TEST(BitmapSize, DrawnAfterTheSizeIsSetInEveryOrder) {
    struct Case {
        const char* Name;
        std::function<void(TBitmap&)> Size;
    } Cases[] = {
        {"SetSize", [](TBitmap& B) { B.SetSize(20, 10); }},
        {"width then height", [](TBitmap& B) { B.SetWidth(20); B.SetHeight(10); }},
        {"height then width", [](TBitmap& B) { B.SetHeight(10); B.SetWidth(20); }},
        {"canvas taken first", [](TBitmap& B) { B.Canvas()->Handle(); B.SetWidth(20); B.SetHeight(10); }},
        {"canvas set up first",
         [](TBitmap& B) {
             B.Canvas()->Brush()->SetColor(clRed);
             B.Canvas()->Pen()->SetColor(clGreen);
             B.SetSize(20, 10);
         }},
        {"drawn on before any size",
         [](TBitmap& B) {
             B.Canvas()->FillRect(TRect(0, 0, 5, 5));
             B.Canvas()->LineTo(9, 9);
             B.SetWidth(20);
             B.SetHeight(10);
         }},
        {"grown from a drawn bitmap", [](TBitmap& B) { B.SetSize(4, 4); DrawScene(B.Canvas()); B.SetSize(20, 10); }},
        {"shrunk to nothing and back", [](TBitmap& B) { B.SetSize(20, 10); B.SetWidth(0); B.SetWidth(20); }},
        {"pixel format first", [](TBitmap& B) { B.SetPixelFormat(pf24bit); B.SetWidth(20); B.SetHeight(10); }},
        {"monochrome and back", [](TBitmap& B) { B.SetMonochrome(true); B.SetSize(20, 10); B.SetMonochrome(false); }},
        {"handle released first",
         [](TBitmap& B) {
             B.SetSize(3, 3);
             DeleteObject(B.ReleaseHandle());
             B.SetWidth(20);
             B.SetHeight(10);
         }},
    };
    for (const Case& C : Cases) {
        TBitmap B;
        C.Size(B);
        DrawScene(B.Canvas());
        ExpectScene(B, C.Name);
        // What was drawn is what the bitmap saves and what a copy of it holds.
        TMemoryStream S;
        B.SaveToStream(&S);
        S.SetPosition(0);
        TBitmap Loaded;
        Loaded.LoadFromStream(&S);
        ExpectScene(Loaded, std::string(C.Name) + ", saved and loaded");
        TBitmap Copy;
        Copy.Assign(&B);
        ExpectScene(Copy, std::string(C.Name) + ", assigned");
    }
}

// One side set, the other still 0: no pixels yet, but the side is kept, passed on by Assign, and the
// bitmap stays empty for streaming.
TEST(BitmapSize, ASideSetAloneIsKeptUntilTheOtherComes) {
    TBitmap B;
    B.SetWidth(20);
    EXPECT_EQ(B.Width(), 20);
    EXPECT_EQ(B.Height(), 0);
    EXPECT_TRUE(B.Empty());
    EXPECT_EQ(B.Handle(), nullptr);
    EXPECT_TRUE(B.Image().isNull());
    EXPECT_EQ(B.Canvas()->Pixels(5, 0), TColor(-1));  // nothing to read yet
    TMemoryStream S;
    B.SaveToStream(&S);
    EXPECT_EQ(S.Size(), 0);
    TBitmap Copy;
    Copy.Assign(&B);
    EXPECT_EQ(Copy.Width(), 20);
    Copy.SetHeight(1);  // the boundary: one row makes pixels
    ASSERT_NE(Copy.Handle(), nullptr);
    EXPECT_EQ(Copy.Canvas()->Pixels(19, 0), White);
    EXPECT_EQ(Copy.Canvas()->Pixels(20, 0), TColor(-1));
    // Back to 0 drops the pixels but keeps the other side; negative counts as 0.
    Copy.SetHeight(-5);
    EXPECT_EQ(Copy.Width(), 20);
    EXPECT_EQ(Copy.Height(), 0);
    EXPECT_EQ(Copy.Handle(), nullptr);
    // A released handle or an empty image leaves nothing behind.
    B.SetHeight(10);
    DrawScene(B.Canvas());
    HBITMAP H = B.ReleaseHandle();
    EXPECT_EQ(B.Width(), 0);
    EXPECT_EQ(B.Height(), 0);
    ASSERT_NE(BitmapImage(H), nullptr);
    EXPECT_EQ(BitmapImage(H)->pixel(10, 5) & 0xFFFFFF, 0x0000FFu);  // the drawing went with the handle
    B.SetHandle(H);
    ExpectScene(B, "handle given back");
    B.SetImage(QImage());
    EXPECT_EQ(B.Width(), 0);
    EXPECT_EQ(B.Height(), 0);
}

// A drawn bitmap changed afterwards keeps what users of the class rely on.
TEST(BitmapSize, ChangesAfterDrawingKeepThePicture) {
    TBitmap B;
    B.SetWidth(20);
    B.SetHeight(10);
    DrawScene(B.Canvas());
    // The handle the canvas draws on is the one the bitmap hands out.
    const HBITMAP H = B.Handle();
    ASSERT_NE(BitmapImage(H), nullptr);
    B.Canvas()->SetPixels(0, 9, clLime);
    EXPECT_EQ(BitmapImage(H)->pixel(0, 9) & 0xFFFFFF, 0x00FF00u);
    B.Canvas()->SetPixels(0, 9, clBlue);
    // Grown by one side at a time: the picture stays at the top left, the new parts are white.
    B.SetWidth(30);
    B.SetHeight(12);
    EXPECT_EQ(B.Canvas()->Pixels(10, 5), Blue);
    EXPECT_EQ(B.Canvas()->Pixels(2, 5), Red);
    EXPECT_EQ(B.Canvas()->Pixels(20, 5), White);
    EXPECT_EQ(B.Canvas()->Pixels(10, 10), White);
    // Drawing after the resize reaches the new pixels.
    B.Canvas()->SetPixels(29, 11, clRed);
    EXPECT_EQ(B.Image().pixel(29, 11) & 0xFFFFFF, 0xFF0000u);
    // Back to the old size: the old picture again.
    B.SetSize(20, 10);
    ExpectScene(B, "shrunk back");
    // A deeper or shallower format keeps the pixels; monochrome keeps only white as white.
    B.SetPixelFormat(pf24bit);
    ExpectScene(B, "24 bits");
    B.SetMonochrome(true);
    EXPECT_EQ(B.Canvas()->Pixels(10, 5), TColor(RGB(0, 0, 0)));
    B.Canvas()->Brush()->SetColor(clWhite);
    B.Canvas()->FillRect(TRect(0, 0, 5, 5));
    EXPECT_EQ(B.Canvas()->Pixels(4, 4), White);
    B.SetWidth(25);  // resized while monochrome: still monochrome
    EXPECT_TRUE(BitmapIsMonochrome(B.Handle()));
    EXPECT_EQ(B.Canvas()->Pixels(4, 4), White);
    EXPECT_EQ(B.Canvas()->Pixels(10, 5), TColor(RGB(0, 0, 0)));
}
