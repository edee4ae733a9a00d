// A bitmap given its size and then drawn on through its canvas keeps what was drawn, in every order the
// product uses: size by width and height, by SetSize, canvas taken first, size changed afterwards.
#include "Support.h"

#include "TestSupport.h"
#include "platform/core/MemoryStream.h"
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
        {"canvas drawn first", [](TBitmap& B) { B.Canvas()->Brush()->SetColor(clRed); B.Canvas()->Pen()->SetColor(clGreen); B.SetSize(20, 10); }},
        {"grown from a drawn bitmap", [](TBitmap& B) { B.SetSize(4, 4); DrawScene(B.Canvas()); B.SetSize(20, 10); }},
        {"shrunk to nothing and back", [](TBitmap& B) { B.SetSize(20, 10); B.SetWidth(0); B.SetWidth(20); }},
        {"pixel format first", [](TBitmap& B) { B.SetPixelFormat(pf24bit); B.SetWidth(20); B.SetHeight(10); }},
        {"monochrome and back", [](TBitmap& B) { B.SetMonochrome(true); B.SetSize(20, 10); B.SetMonochrome(false); }},
        {"handle released first", [](TBitmap& B) { B.SetSize(3, 3); DeleteObject(B.ReleaseHandle()); B.SetWidth(20); B.SetHeight(10); }},
    };
    for (const Case& C : Cases) {
        TBitmap B;
        C.Size(B);
        DrawScene(B.Canvas());
        ExpectScene(B, C.Name);
    }
}
