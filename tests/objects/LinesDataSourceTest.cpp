// The lines data source: rows and printed lines through its events.
#include "objects/windows/LinesDataSource.h"

#include <gtest/gtest.h>

namespace {
// The three overrides are stubs; the test calls none of them and works through the row methods and
// events alone.
class TTestLines : public TLinesDataSource {
public:
    using TLinesDataSource::TLinesDataSource;
    void GetLine(Integer Row, String& S) override { S = QStringLiteral("row %1").arg(Row); }
    void GetHeaderLine(Integer, String& S) override { S = QStringLiteral("header"); }
    void PaintRow(Integer, TCanvas*, Word, const TRect&, TCellPaintInfo&) override {}
};
}  // namespace

TEST(LinesDataSource, RowsAndPrintedLinesThroughEvents) {
    TTestLines L(nullptr);
    EXPECT_EQ(L.GetCount(), 0);
    EXPECT_EQ(L.GetHeaderCount(), 0);
    EXPECT_FALSE(L.SetRow(0));
    // With no handler set, both line counts fall back to 1.
    EXPECT_EQ(L.GetMinPrnLines(), 1);
    EXPECT_EQ(L.GetRowPrnLines(3, 8, 20, 40, 600), 1);
    L.OnGetCount = [](TObject*, Integer& Count) {
        // The count comes in preset to the default, so a handler that leaves it alone keeps that
        // default.
        EXPECT_EQ(Count, 0);
        Count = 5;
    };
    EXPECT_EQ(L.GetCount(), 5);
    // With 5 rows the valid indexes are 0 to 4; 0 comes last and so becomes the current row.
    for (auto [Row, Ok] : {std::pair{-1, false}, std::pair{5, false}, std::pair{4, true}, std::pair{0, true}})
        EXPECT_EQ(L.SetRow(Row), Ok) << Row;
    EXPECT_EQ(L.GetRow(), 0);
    L.SetRow(3);
    L.OnGetMinPrnLines = [&](TObject* Sender, Integer Index, Integer& Count) {
        EXPECT_EQ(Sender, &L);
        EXPECT_EQ(Index, 3);  // the current row
        EXPECT_EQ(Count, 1);
        Count = -2;  // a row that must not open a page
    };
    EXPECT_EQ(L.GetMinPrnLines(), -2);
    L.OnGetRowPrnLinesNo = [](TObject*, Integer Index, Integer cXChar, Integer LineHeight, Integer FreeLines,
                              Integer BodyWidth, Integer& Count) {
        EXPECT_EQ(Count, 1);
        // The arguments differ in magnitude, so a lost one shows in the sum: 1 + 2 + 30 + 400 +
        // 5000 = 5433.
        Count = Index + cXChar + LineHeight + FreeLines + BodyWidth;
    };
    EXPECT_EQ(L.GetRowPrnLines(1, 2, 30, 400, 5000), 5433);
    // Design mode gives 10 rows although the OnGetCount handler, still set, would answer 5.
    L.SetDesigning(true);
    EXPECT_EQ(L.GetCount(), 10);
}
