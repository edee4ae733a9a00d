// The print preview on an offscreen window: attaching, pagination, page keys and fitting the sheet.
#include "PreviewSupport.h"
#include "PrintTestSupport.h"
#include "printing/PrintPreview.h"
#include "tables/Tab.h"

namespace {

// A table of Rows rows "W0001" ... under one header line.
struct TTableJob {
    TTableJob() {
        Data.HeaderLines()->Add(QStringLiteral("Nazwa     ") + TabSeparator + QStringLiteral("Ilość"));
        Data.CountColumns();
        Data.MeasureHeader();
        Data.OnGetCount = [this](TObject*, Integer& N) { N = Rows; };
        Data.OnGetLine = [](TObject*, Integer R, String& S) {
            S = QStringLiteral("W%1").arg(R + 1, 4, 10, QLatin1Char('0')).leftJustified(10) + TabSeparator + QStringLiteral("    1");
        };
        Job.SetPageLayOut(&Layout);
        Job.SetLinesData(&Data);
        Job.Header = QStringLiteral("Zestawienie");
        Job.Footer = QStringLiteral("Strona");
    }
    Integer Rows = 0;
    TPageLayOut Layout{nullptr};
    TTabData Data{nullptr};
    TLinesPrintData Job{nullptr};
};

TEST_F(PreviewForm, PrintPreviewPagesKeysAndFit) {
    TTableJob T;
    auto* P = new TPrintPrev(Form);
    P->SetParent(Form);
    P->SetBounds(0, 0, 400, 800);
    P->SetName(QStringLiteral("PrintPrev"));
    P->SetPrintData(&T.Job);
    EXPECT_TRUE(T.Job.InUse);
    EXPECT_TRUE(T.Job.NeedsPagination);
    // A second preview is refused.
    TPrintPrev Other(nullptr);
    Other.SetName(QStringLiteral("Drugi"));
    try {
        Other.SetPrintData(&T.Job);
        ADD_FAILURE();
    } catch (const EPrinter& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Drugi jest już podłączone w innym miejscu."));
    }
    // Five pages.
    P->PaginateIfNeeded();
    const Integer PerPage = T.Job.LinesPerPage - 1;
    T.Rows = 5 * PerPage - 1;
    P->UpdatePreview();
    Form->Show();
    Application->ProcessMessages();
    P->SetFocus();
    Application->ProcessMessages();
    P->Update();
    ASSERT_EQ(P->PageCount(), 5);
    EXPECT_EQ(P->PageIndex(), 0);
    // Narrower than tall: fitted to the client width (the window less its scroll bar) less 14 pixels.
    const Integer Fit = P->ClientWidth() - 14;
    EXPECT_EQ(P->ClientWidth(), P->Width() - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(P->PageRect().Width(), Fit);
    EXPECT_EQ(P->PageRect().Height(), RoundEven(Fit * 2970.0 / 2100));
    // Frame, shadow, paper and text.
    const TRect R = P->PageRect();
    EXPECT_EQ(Pixel(P, R.Left - 1, R.Top + 100), 0x000000u);
    EXPECT_EQ(Pixel(P, R.Right + 1, R.Top + 100), 0x808080u);
    EXPECT_EQ(Pixel(P, R.Left + 5, R.Top + 100), 0xFFFFFFu);
    int Dark = 0;
    const QImage* Img = GetWindowImage(P->Handle());
    for (int Y = R.Top + R.Height() / 20; Y < R.Top + R.Height() / 6; ++Y)
        for (int X = R.Left + 20; X < R.Right - 20; ++X) Dark += qGray(Img->pixel(X, Y)) < 128;
    EXPECT_GT(Dark, 50) << "no header or rows drawn";
    // Keys.
    Key(VK_PRIOR);
    EXPECT_EQ(P->PageIndex(), 0);  // nothing before the first page
    Key(VK_NEXT);
    EXPECT_EQ(P->PageIndex(), 1);
    Key(VK_DOWN);
    EXPECT_EQ(P->PageIndex(), 2);
    Key(VK_NEXT, true);
    EXPECT_EQ(P->PageIndex(), 4);
    Key(VK_NEXT);
    EXPECT_EQ(P->PageIndex(), 4);  // nothing past the last
    Key(VK_UP);
    EXPECT_EQ(P->PageIndex(), 3);
    Key(VK_HOME);
    EXPECT_EQ(P->PageIndex(), 0);
    Key(VK_END);
    EXPECT_EQ(P->PageIndex(), 4);
    Key(VK_PRIOR, true);
    EXPECT_EQ(P->PageIndex(), 0);
    P->ShowPage(99);
    EXPECT_EQ(P->PageIndex(), 4);
    // The vertical scroll bar: one unit per page; it follows the page keys and turns the pages.
    int Min = -1, Max = -1;
    GetScrollRange(P->Handle(), SB_VERT, &Min, &Max);
    EXPECT_EQ(Min, 0);
    EXPECT_EQ(Max, 4);
    Key(VK_HOME);
    Application->ProcessMessages();
    EXPECT_EQ(GetScrollPos(P->Handle(), SB_VERT), 0);
    struct TScroll {
        int Code, Thumb, Page;
    } const Scrolls[] = {{SB_LINEDOWN, 0, 1}, {SB_PAGEDOWN, 0, 2}, {SB_THUMBTRACK, 4, 4}, {SB_LINEDOWN, 0, 4},
                         {SB_LINEUP, 0, 3}, {SB_THUMBPOSITION, 0, 0}, {SB_PAGEUP, 0, 0}};
    for (const TScroll& S : Scrolls) {
        SendMessage(P->Handle(), WM_VSCROLL, MAKEWPARAM(S.Code, S.Thumb), 0);
        Application->ProcessMessages();
        EXPECT_EQ(P->PageIndex(), S.Page) << S.Code << " " << S.Thumb;
        EXPECT_EQ(GetScrollPos(P->Handle(), SB_VERT), S.Page) << S.Code;
    }
    Key(VK_END);
    EXPECT_EQ(GetScrollPos(P->Handle(), SB_VERT), 4);
    // The preview-action side.
    EXPECT_TRUE(P->HasPrintData());
    EXPECT_EQ(P->LastPage(), 4);
    EXPECT_FALSE(P->HasOnPrint());
    // Wider than tall: fitted to the height less 14 pixels.
    P->SetBounds(0, 0, 620, 300);
    P->Invalidate();
    P->Update();
    EXPECT_EQ(P->PageRect().Height(), 286);
    EXPECT_EQ(P->PageRect().Width(), RoundEven(286 * 2100.0 / 2970));
    // Freeing the job empties the preview.
    P->SetPrintData(nullptr);
    EXPECT_FALSE(T.Job.InUse);
}

}  // namespace
