// The toolbar layout as pure functions: one row with separators, the mark and alignments, the boundary
// where an item just fits, several rows with centring and group gaps, vertical columns, and the row
// wrapping that keeps groups together.
#include "toolbars/BarLayout.h"

#include <gtest/gtest.h>

namespace {
struct TSpec {
    int Len, Cross;
    bool Group = false;
    TBarItemAlign Align = iaLeft;
    int MinLen = 1;
};
std::vector<TBarLayoutItem> Make(std::initializer_list<TSpec> Specs) {
    std::vector<TBarLayoutItem> V;
    for (const TSpec& S : Specs) {
        TBarLayoutItem It;
        It.Len = S.Len, It.Cross = S.Cross, It.BeginGroup = S.Group, It.Align = S.Align, It.MinLen = S.MinLen;
        V.push_back(It);
    }
    return V;
}
TBarLayoutFrame Row(int W, int H, bool Mark = false) {
    TBarLayoutFrame F;
    F.Docked = true, F.HasMark = Mark, F.ClientWidth = W, F.ClientHeight = H;
    return F;
}
}  // namespace

TEST(BarLayout, OneRowPlacesSeparatorsAndCentresAcross) {
    auto Items = Make({{23, 22}, {23, 22, true}, {30, 16}});
    const TBarLayoutResult R = CalcItemRects(Row(200, 26), Items);
    EXPECT_EQ(Items[0].Rect, TRect(0, 2, 23, 24));
    EXPECT_EQ(Items[1].Rect, TRect(29, 2, 52, 24));  // the group's separator before it
    EXPECT_EQ(Items[2].Rect, TRect(52, 5, 82, 21));
    EXPECT_EQ(Items[2].RowExtent, 26);
    EXPECT_TRUE(Items[2].LastInRow);
    EXPECT_FALSE(Items[1].LastInRow);
    EXPECT_EQ(R.Last, 2);
    EXPECT_FALSE(R.ItemsHidden);
}

TEST(BarLayout, ShortRowLeavesTheRestUnplacedAtExactlyTheBoundary) {
    // With the mark the room is the width less 11: the second item (6 + 23) needs 52.
    struct Case {
        int Width;
        int Last;
    } Cases[] = {{63, 1}, {62, 0}, {22, 0}};  // the first item is placed even when it does not fit
    for (const Case& C : Cases) {
        auto Items = Make({{23, 22}, {23, 22, true}});
        Items[1].Rect = TRect(1, 1, 2, 2);
        const TBarLayoutResult R = CalcItemRects(Row(C.Width, 26, true), Items);
        EXPECT_EQ(R.Last, C.Last) << C.Width;
        EXPECT_EQ(IsRectEmpty(&Items[1].Rect), C.Last == 0) << C.Width;
        EXPECT_TRUE(Items[size_t(C.Last)].LastInRow) << C.Width;
    }
}

TEST(BarLayout, AlignmentsTakeTheRestOfTheRow) {
    auto Right = Make({{23, 22}, {40, 22, false, iaRight}, {23, 22}});
    TBarLayoutResult R = CalcItemRects(Row(200, 22), Right);
    EXPECT_EQ(Right[1].Rect, TRect(160, 0, 200, 22));
    EXPECT_TRUE(IsRectEmpty(&Right[2].Rect));
    EXPECT_TRUE(R.ItemsHidden);

    auto Centre = Make({{23, 22}, {40, 22, false, iaCenter}});
    R = CalcItemRects(Row(200, 22), Centre);
    EXPECT_EQ(Centre[1].Rect, TRect(91, 0, 131, 22));
    EXPECT_FALSE(R.ItemsHidden);  // the aligned item is the last one

    // A client-aligned item stretches to the end, but never below its minimum length.
    for (auto [Width, End] : {std::pair{200, 200}, std::pair{60, 73}}) {
        auto Client = Make({{23, 22}, {30, 22, false, iaClient, 50}});
        CalcItemRects(Row(Width, 22), Client);
        EXPECT_EQ(Client[1].Rect, TRect(23, 0, End, 22)) << Width;
    }

    // Several rows ignore alignments.
    auto Multi = Make({{23, 22}, {40, 22, false, iaRight}});
    TBarLayoutFrame F = Row(200, 22);
    F.MultiLine = true;
    CalcItemRects(F, Multi);
    EXPECT_EQ(Multi[1].Rect, TRect(23, 0, 63, 22));
}

TEST(BarLayout, SeveralRowsBreakCentreAndTurnGroupSeparatorsIntoGaps) {
    TBarLayoutFrame F = Row(60, 60);
    F.MultiLine = true;
    auto Items = Make({{20, 22}, {20, 16}, {20, 22, true}, {20, 22}, {20, 22}});
    Items[2].NewLine = true;
    CalcItemRects(F, Items);
    EXPECT_EQ(Items[1].Rect, TRect(20, 3, 40, 19));  // centred in its row of 22
    EXPECT_TRUE(Items[1].LastInRow);
    EXPECT_EQ(Items[2].Rect, TRect(0, 28, 20, 50));  // 22 + the separator's 6 below the first row
    EXPECT_EQ(Items[4].Rect, TRect(40, 28, 60, 50));
    // The fourth does not fit after 60 pixels: it breaks without a flag.
    auto Over = Make({{25, 22}, {25, 22}, {25, 22}});
    CalcItemRects(F, Over);
    EXPECT_EQ(Over[2].Rect, TRect(0, 22, 25, 44));
}

TEST(BarLayout, VerticalWindowsStackDownAndFillColumnsFromTheRight) {
    TBarLayoutFrame F = Row(26, 200);
    F.Vertical = true;
    auto One = Make({{22, 23}, {22, 23, true}});
    CalcItemRects(F, One);
    EXPECT_EQ(One[0].Rect, TRect(1, 0, 24, 22));
    EXPECT_EQ(One[1].Rect, TRect(1, 28, 24, 50));

    F.MultiLine = true;
    F.ClientWidth = 60;
    auto Cols = Make({{20, 23}, {20, 19}});
    Cols[1].NewLine = true;
    CalcItemRects(F, Cols);
    EXPECT_EQ(Cols[0].Rect, TRect(37, 0, 60, 20));
    EXPECT_EQ(Cols[1].Rect, TRect(18, 0, 37, 20));  // 60 - 23 - 19, centred in its column of 19
}

TEST(BarLayout, WrappingMovesAGroupToTheNextRowAsAWhole) {
    TBarLayoutFrame F;
    F.MultiLine = true;
    auto Items = Make({{20, 22}, {20, 22}, {20, 22, true}, {20, 22}, {20, 22}});
    // Items 2..4 form a group; 3 does not fit after 2, so the whole group moves down.
    const TPoint Size = WrapItems(F, Items, 75, TPoint(0, 0));
    EXPECT_EQ(Size, TPoint(60, 50));
    const bool Want[] = {false, false, true, false, false};
    for (size_t I = 0; I < Items.size(); ++I) EXPECT_EQ(Items[I].NewLine, Want[I]) << I;
    F.ClientWidth = Size.X, F.ClientHeight = Size.Y;
    CalcItemRects(F, Items);
    EXPECT_EQ(Items[2].Rect, TRect(0, 28, 20, 50));
}

TEST(BarLayout, WrappingAfterARowBrokenInsideAGroupStartsTheNextGroupOnANewRow) {
    TBarLayoutFrame F;
    F.MultiLine = true;
    auto Items = Make({{30, 22}, {30, 22}, {30, 22}, {20, 22, true}, {20, 22}});
    const TPoint Size = WrapItems(F, Items, 70, TPoint(0, 0));
    const bool Want[] = {false, false, true, true, false};
    for (size_t I = 0; I < Items.size(); ++I) EXPECT_EQ(Items[I].NewLine, Want[I]) << I;
    EXPECT_EQ(Size, TPoint(60, 72));  // rows of 22, 22 + 6 of separator, 22
    // The size along the rows never shrinks below what is asked; the mark shortens a docked row.
    F.Docked = true, F.HasMark = true;
    auto Two = Make({{30, 22}, {30, 22}});
    EXPECT_EQ(WrapItems(F, Two, 70, TPoint(100, 0)), TPoint(100, 22));
    EXPECT_EQ(WrapItems(F, Two, 70, TPoint(0, 0)), TPoint(30, 44));  // 70 - 11 leaves room for one
}

TEST(BarLayout, MaxRowLengthCountsEverySeparatorTheMarkAndSystemButtons) {
    TBarLayoutFrame F = Row(0, 0, true);
    F.SysButtonsAlong = 50;
    auto Items = Make({{23, 22, true}, {23, 22}, {30, 22, true}});
    EXPECT_EQ(MaxRowLength(F, Items), 23 + 23 + 30 + 12 + 50 + 11);
}
