#include "Support.h"

#include <gtest/gtest.h>

TEST(Shapes, RectangleThinPenCoversRightAndBottomExclusive) {
    TestCanvasDC Dc(20, 20);
    HBRUSH Red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ Old = SelectObject(Dc, Red);
    Rectangle(Dc, 2, 3, 12, 10);
    SelectObject(Dc, Old);
    DeleteObject(Red);
    EXPECT_EQ(Dc.At(2, 3), RGB(0, 0, 0));
    EXPECT_EQ(Dc.At(11, 9), RGB(0, 0, 0));
    EXPECT_EQ(Dc.At(12, 9), RGB(255, 255, 255));
    EXPECT_EQ(Dc.At(3, 4), RGB(255, 0, 0));
    EXPECT_EQ(Dc.Count(RGB(0, 0, 0)), 2 * 10 + 2 * 5);
    EXPECT_EQ(Dc.Count(RGB(255, 0, 0)), 8 * 5);
}
