// The row layout of a dock site as pure functions: the zones that join a row or make a new one (leading
// and trailing docks, at their boundary values), the point a move starts from, the column a bar goes
// before, and how one row is shared when it is long enough and when it is not.
#include "toolbars/BarDockLayout.h"

#include <gtest/gtest.h>

namespace {
TDockRowsGeometry Rows(std::vector<int> Sizes, bool Leading = true, int Extent = -1) {
    TDockRowsGeometry G;
    G.RowSizes = std::move(Sizes);
    G.Leading = Leading;
    G.Extent = Extent < 0 ? G.RowsSize() : Extent;
    G.FromFarEdge = !Leading;  // as while a bar is moved onto a trailing dock
    return G;
}

struct TWin {
    int Min, Max, Pos;
    bool Multi = false, Whole = false, Rest = false;
};
std::vector<TDockRowWindow> Make(std::initializer_list<TWin> Specs) {
    std::vector<TDockRowWindow> V;
    for (const TWin& S : Specs) {
        TDockRowWindow W;
        W.MinLen = S.Min, W.MaxLen = S.Max, W.Pos = S.Pos, W.MultiLine = S.Multi, W.WholeRow = S.Whole;
        W.UseRestSpace = S.Rest;
        W.FullDepth = 26;
        // A shortened window is as deep as a full one; a multi-line window grows as it narrows.
        W.DepthFor = [Multi = S.Multi, Max = S.Max](int Len, bool) { return Multi && Len < Max ? 48 : 26; };
        V.push_back(std::move(W));
    }
    return V;
}
}  // namespace

TEST(DockRows, PointsJoinARowOrMakeANewOne) {
    struct TCase {
        const char* Name;
        TDockRowsGeometry G;
        int Depth;
        int Row;
        bool New;
    };
    const TCase Cases[] = {
        // One row 26 deep on a top dock: the new-row strip lies 9 pixels into each band.
        {"above, in the strip", Rows({26}), -12, 0, true},
        {"above, before the strip", Rows({26}), -20, 0, true},
        {"above, after the strip", Rows({26}), -9, 0, false},
        {"inside, first part", Rows({26}), 5, 0, false},
        {"inside, last pixel before the strip", Rows({26}), 8, 0, false},
        {"inside, strip starts", Rows({26}), 9, 1, true},
        {"inside, strip", Rows({26}), 11, 1, true},
        {"inside, after the strip of the last row", Rows({26}), 20, 1, true},
        {"below every row", Rows({26}), 40, 1, true},
        {"no rows", Rows({}), 3, 0, true},
        // Two rows: the second row's first part joins it.
        {"second row, first part", Rows({26, 22}), 30, 1, false},
        {"second row, strip", Rows({26, 22}), 35, 2, true},
        {"first row, after its strip", Rows({26, 22}), 14, 1, false},
        // A bottom dock: the strip lies 14 pixels before the end of each band.
        {"bottom, first part", Rows({26}, false), 5, 0, false},
        {"bottom, strip", Rows({26}, false), 12, 1, true},
        {"bottom, above the rows", Rows({26}, false), -12, 0, true},
        {"bottom, just above the rows", Rows({26}, false), -5, 0, false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        bool New = false;
        EXPECT_EQ(C.G.RowAt(C.Depth, New), C.Row);
        EXPECT_EQ(New, C.New);
    }
}

// The point a move starts from keeps the bar's row: alone on it, the new-row strip before the row; with
// other bars, a point that joins the row.
TEST(DockRows, AMoveStartsWhereItKeepsTheRow) {
    for (bool Leading : {true, false})
        for (const std::vector<int>& Sizes : {std::vector<int>{26}, std::vector<int>{26, 22, 30}, std::vector<int>{22, 40}})
            for (int Row = 0; Row < int(Sizes.size()); ++Row)
                for (bool Alone : {false, true}) {
                    SCOPED_TRACE(testing::Message() << Leading << " row " << Row << " of " << Sizes.size() << " alone " << Alone);
                    // Alone: the row is gone while the bar moves, so the rest is measured without it.
                    std::vector<int> Rest = Sizes;
                    if (Alone) Rest.erase(Rest.begin() + Row);
                    const TDockRowsGeometry G = Rows(Rest, Leading, Rows(Sizes).RowsSize());
                    bool New = false;
                    const int R = G.RowAt(G.RowCenter(Row, Alone), New);
                    EXPECT_EQ(R, Row);
                    EXPECT_EQ(New, Alone || Row >= int(Rest.size()));
                }
}

TEST(DockRows, ColumnsByTheirStart) {
    const std::vector<int> Starts{0, 100, 200};
    EXPECT_EQ(DockColAt(Starts, -5), 0);
    EXPECT_EQ(DockColAt(Starts, 50), 1);
    EXPECT_EQ(DockColAt(Starts, 100), 1);  // a start equal to the point counts
    EXPECT_EQ(DockColAt(Starts, 101), 2);
    EXPECT_EQ(DockColAt(Starts, 250), 3);
    EXPECT_EQ(DockColAt({}, 10), 0);
}

TEST(DockRows, ARowLongEnoughKeepsThePlaces) {
    auto R = Make({{30, 100, 0}, {30, 100, 300}});
    EXPECT_EQ(ArrangeDockRow(R, 500), 26);
    EXPECT_EQ(R[0].Start, 0);
    EXPECT_EQ(R[1].Start, 300);
    EXPECT_EQ(R[1].Len, 100);
    EXPECT_FALSE(R[0].ItemsHidden || R[1].ItemsHidden);
    // A place beyond the end moves back to it; a place over the bar before moves after it.
    R = Make({{30, 100, 0}, {30, 100, 350}});
    ArrangeDockRow(R, 400);
    EXPECT_EQ(R[1].Start, 300);
    R = Make({{30, 100, 0}, {30, 100, 50}});
    ArrangeDockRow(R, 400);
    EXPECT_EQ(R[1].Start, 100);
    // Exactly long enough.
    R = Make({{30, 100, 0}, {30, 100, 100}});
    ArrangeDockRow(R, 200);
    EXPECT_EQ(R[1].Start, 100);
    EXPECT_FALSE(R[1].ItemsHidden);
}

TEST(DockRows, ARowTooShortShortensFromTheRight) {
    // One pixel short: the last bar gives it up and shows its chevron.
    auto R = Make({{30, 100, 0}, {30, 100, 100}});
    ArrangeDockRow(R, 199);
    EXPECT_EQ(R[0].Start, 0);
    EXPECT_EQ(R[0].Len, 100);
    EXPECT_FALSE(R[0].ItemsHidden);
    EXPECT_EQ(R[1].Start, 100);
    EXPECT_EQ(R[1].Len, 99);
    EXPECT_TRUE(R[1].ItemsHidden);
    // Much too short: the last bar keeps its least length, the first takes the rest.
    R = Make({{30, 100, 0}, {30, 100, 100}});
    ArrangeDockRow(R, 100);
    EXPECT_EQ(R[1].Start, 70);
    EXPECT_EQ(R[1].Len, 30);
    EXPECT_EQ(R[0].Start, 0);
    EXPECT_EQ(R[0].Len, 70);
    EXPECT_TRUE(R[0].ItemsHidden && R[1].ItemsHidden);
    // A bar of one length and a multi-line bar are never marked as hiding items.
    R = Make({{100, 100, 0}, {30, 100, 100, true}});
    EXPECT_EQ(ArrangeDockRow(R, 150), 48);
    EXPECT_FALSE(R[0].ItemsHidden || R[1].ItemsHidden);
    EXPECT_EQ(R[1].Len, 50);
    EXPECT_EQ(R[0].Depth, 48);  // every window takes the row's depth
}

TEST(DockRows, WholeRowAndRestSpace) {
    auto R = Make({{30, 600, 0, false, true}});
    ArrangeDockRow(R, 400);
    EXPECT_EQ(R[0].Start, 0);
    EXPECT_EQ(R[0].Len, 400);
    EXPECT_TRUE(R[0].ItemsHidden);
    R = Make({{30, 200, 0, false, true}});
    ArrangeDockRow(R, 400);
    EXPECT_EQ(R[0].Len, 400);
    EXPECT_FALSE(R[0].ItemsHidden);
    // A bar using the rest space reaches from the bar before it to the end of the row.
    R = Make({{30, 100, 0}, {30, 100, 200, false, false, true}});
    ArrangeDockRow(R, 500);
    EXPECT_EQ(R[1].Start, 100);
    EXPECT_EQ(R[1].Len, 400);
    // The second case: between two bars it stops at the next one.
    R = Make({{30, 100, 0, false, false, true}, {30, 100, 300}});
    ArrangeDockRow(R, 500);
    EXPECT_EQ(R[0].Start, 0);
    EXPECT_EQ(R[0].Len, 300);
}
