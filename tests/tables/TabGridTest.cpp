// The read-only grid view: its rows and columns from the table, the cell texts without their codes,
// moving about by keys and clicks, the hint and F1 help of a cell, and that it keeps what it built
// until it is built again.
#include "TableTestSupport.h"

#include "objects/tools/Messages.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Gdi.h"
#include "platform/system/MessageBox.h"
#include "platform/windows/TestServices.h"
#include "tables/TabGrid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class TabGrid : public TTabFormTest {
protected:
    void SetUp() override {
        // Cells as wide as the header's (7, 5 and 2 characters), codes not counted.
        MakeFormAndData("Nazwa  |Ilość|Jm");
        Data->HeaderLines()->Add(Row("%Hszt    |%G     |  "));
        for (int I = 0; I < 40; ++I)
            Rows.push_back(Row(QStringLiteral("Rura %1|%2|m ").arg(I, 2).arg(I * 3, 5).toUtf8().constData()));
        Rows[1] = Row("%RZawór  |%%proc |kg");
        Data->HeaderChanged();
        G = new TTabGrid(Form);
        G->SetParent(Form);
        G->SetBounds(10, 10, 300, 200);
        G->SetTabData(Data);
        Form->Show();
        Application->ProcessMessages();
    }
    void TearDown() override {
        FreeObject(Form);
        Application->ProcessMessages();
        ResetTestServices();
    }
    void Key(WORD K) {
        G->SetFocus();
        InputKeyPress(K);
        Application->ProcessMessages();
    }
    TSize Measure(const String& Text) {
        HDC Dc = GetDC(G->Handle());
        HGDIOBJ Old = SelectObject(Dc, reinterpret_cast<HGDIOBJ>(G->Font()->Handle()));
        TSize S{};
        GetTextExtentPoint32(Dc, Text, &S);
        SelectObject(Dc, Old);
        ReleaseDC(G->Handle(), Dc);
        return S;
    }
    TPoint Centre(Integer Col, Integer Row) {
        const TRect R = G->CellRect(Col, Row);
        TPoint P((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
        ClientToScreen(G->Handle(), &P);
        return P;
    }
    TMessageBoxTestSink Boxes;
    TTabGrid* G = nullptr;
};

}  // namespace

TEST_F(TabGrid, HeaderLinesAreFixedRowsAndColumnsFitTheirWidestText) {
    EXPECT_EQ(G->FixedRows(), 2);
    EXPECT_EQ(G->RowCount(), 42);
    EXPECT_EQ(G->ColCount(), 3);
    EXPECT_EQ(G->DefaultRowHeight(), Integer(std::lround(Measure(QStringLiteral("W")).cy * 1.3)));
    // Codes go in every cell ("%%" as everywhere in the tables: the text after it shows).
    EXPECT_EQ(G->CellText(0, 1), QStringLiteral("szt    "));
    EXPECT_EQ(G->CellText(1, 1), QStringLiteral("     "));
    EXPECT_EQ(G->CellText(0, 3), QStringLiteral("Zawór  "));
    EXPECT_EQ(G->CellText(1, 3), QStringLiteral("proc "));
    EXPECT_EQ(G->CellText(1, 41), QStringLiteral("  117"));
    // Each column: its widest text among all its cells plus a "W".
    const Integer W = Measure(QStringLiteral("W")).cx;
    Integer Widest = 0;
    for (Integer R = 0; R < G->RowCount(); ++R) Widest = std::max(Widest, Integer(Measure(G->CellText(0, R)).cx));
    EXPECT_EQ(G->ColWidth(0), Widest + W);
    EXPECT_GE(G->ColWidth(2), Measure(QStringLiteral("i")).cx + W);
    // The current cell starts on the first data row.
    EXPECT_EQ(G->Row(), 2);
    EXPECT_EQ(G->Col(), 0);
    // A column mask leaves the hidden column out of the header and the rows alike.
    Data->SetColMask(0b101);
    G->Rebuild();
    EXPECT_EQ(G->ColCount(), 2);
    EXPECT_EQ(G->CellText(1, 0), QStringLiteral("Jm"));
    EXPECT_EQ(G->CellText(1, 3), QStringLiteral("kg"));
}

TEST_F(TabGrid, KeysAndClicksMoveTheCurrentCellAmongTheDataRowsOnly) {
    struct TStep {
        WORD Key;
        bool Ctrl;
        Integer Col, Row;
    } Steps[] = {
        {VK_UP, false, 0, 2},     // not into the header
        {VK_DOWN, false, 0, 3},   {VK_RIGHT, false, 1, 3}, {VK_END, false, 2, 3},
        {VK_RIGHT, false, 2, 3},  {VK_HOME, false, 0, 3},  {VK_END, true, 2, 41},
        {VK_DOWN, false, 2, 41},  {VK_HOME, true, 0, 2},   {VK_LEFT, false, 0, 2},
    };
    for (const TStep& S : Steps) {
        if (S.Ctrl) {
            G->SetFocus();
            SetKeyDown(VK_CONTROL, true);
            InputKeyPress(S.Key);
            Application->ProcessMessages();
            SetKeyDown(VK_CONTROL, false);
        } else {
            Key(S.Key);
        }
        EXPECT_EQ(G->Col(), S.Col) << S.Key;
        EXPECT_EQ(G->Row(), S.Row) << S.Key;
    }
    // A page down scrolls the current row into view under the fixed rows.
    Key(VK_NEXT);
    EXPECT_GT(G->Row(), 4);
    EXPECT_GT(G->CellRect(0, G->Row()).Bottom, 0);
    EXPECT_LE(G->CellRect(0, G->Row()).Bottom, G->ClientHeight());
    Key(VK_HOME);
    Key(VK_PRIOR);
    EXPECT_EQ(G->Row(), 2);
    // Clicks: a data cell becomes current, a header cell does not.
    InputClick(G->Handle(), [&] { TPoint P = Centre(1, 4); ScreenToClient(G->Handle(), &P); return P; }());
    Application->ProcessMessages();
    EXPECT_EQ(G->Col(), 1);
    EXPECT_EQ(G->Row(), 4);
    InputClick(G->Handle(), [&] { TPoint P = Centre(2, 0); ScreenToClient(G->Handle(), &P); return P; }());
    Application->ProcessMessages();
    EXPECT_EQ(G->Row(), 4);
    // The current cell is painted in the highlight colour.
    G->Repaint();
    HDC Dc = GetDC(G->Handle());
    const TRect R = G->CellRect(1, 4);
    EXPECT_EQ(GetPixel(Dc, R.Left + 1, R.Top + 1), COLORREF(ColorToRGB(clHighlight)));
    EXPECT_EQ(GetPixel(Dc, R.Left + 1, G->CellRect(1, 0).Top + 1), COLORREF(ColorToRGB(clBtnFace)));
    ReleaseDC(G->Handle(), Dc);
}

TEST_F(TabGrid, TheHintAndF1HelpAreTheCellsOfTheDataRowUnderIt) {
    std::vector<std::string> Asked;
    Data->OnGetHint = [&](TObject*, Integer Row, Integer Col, String& Hint) {
        Asked.push_back(std::to_string(Row) + "," + std::to_string(Col));
        Hint = Col == 1 ? QStringLiteral("Ilość") + TabSeparator + QStringLiteral("Ilość w wierszu %1").arg(Row) : String();
    };
    InputMouseMove(Centre(1, 5));
    Application->ProcessMessages();
    ASSERT_FALSE(Asked.empty());
    EXPECT_EQ(Asked.back(), "3,1");
    EXPECT_EQ(G->Hint(), Row("Ilość|Ilość w wierszu 3"));
    // F1: the hint's part after the separator, for the current cell; a cell without a hint shows nothing.
    G->SetCurrent(1, 6);
    Key(VK_F1);
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_EQ(Boxes.Last().Text, QStringLiteral("Ilość w wierszu 4"));
    EXPECT_EQ(Boxes.Last().Caption, LoadMessageText(502, {}));
    G->SetCurrent(0, 6);
    Key(VK_F1);
    EXPECT_EQ(Boxes.Count(), 1);
}

TEST_F(TabGrid, ItKeepsWhatItBuiltUntilItIsBuiltAgainAndLetsGoOfAFreedTable) {
    Rows.resize(10);
    Data->RowCountChanged();
    Data->RepaintViews();
    EXPECT_EQ(G->RowCount(), 42);
    // Rows the table no longer has paint as blanks.
    EXPECT_EQ(G->CellText(0, 30), String());
    G->Update();
    G->Rebuild();
    EXPECT_EQ(G->RowCount(), 12);
    G->SetCurrent(0, 100);
    EXPECT_EQ(G->Row(), 11);
    delete Data;
    Data = nullptr;
    EXPECT_EQ(G->TabData(), nullptr);
    EXPECT_EQ(G->RowCount(), 0);
    EXPECT_EQ(G->ColCount(), 0);
    G->Repaint();
    Key(VK_DOWN);
    Key(VK_F1);
    EXPECT_EQ(Boxes.Count(), 0);
}
