// A table and a document printed on the PDF printer, read back by pdftotext and pdftoppm: every page's
// header, rows and footer at their places, the gutter on odd pages, a page range, copies, and pictures.
#include "TestSkips.h"
#include "PrintTestSupport.h"
#include "TestSupport.h"
#include "platform/graphics/Metafile.h"
#include "printing/PrintData.h"
#include "tables/Tab.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

constexpr double PtPerCm = 72 / 2.54;

String Cells(std::initializer_list<QString> Parts) {
    QStringList L(Parts);
    return L.join(TabSeparator);
}

class PdfTable : public ::testing::Test {
protected:
    void SetUp() override {
        Folder = TestTempFolder();
        Layout = std::make_unique<TPageLayOut>(nullptr);
        Layout->SetGutter(1.0);
        Data = std::make_unique<TTabData>(nullptr);
        Data->HeaderLines()->Add(Cells({QStringLiteral("Lp.  "), QStringLiteral("Nazwa     "), QStringLiteral("Ilość")}));
        Data->CountColumns();
        Data->MeasureHeader();
        Data->OnGetCount = [this](TObject*, Integer& N) { N = Rows; };
        Data->OnGetLine = [](TObject*, Integer R, String& S) {
            S = Cells({QString::number(R + 1).rightJustified(5), QStringLiteral("W%1").arg(R + 1, 4, 10, QLatin1Char('0')).leftJustified(10),
                       QString::number((R + 1) * 3).rightJustified(5)});
        };
        Job = std::make_unique<TLinesPrintData>(nullptr);
        Job->SetPageLayOut(Layout.get());
        Job->SetLinesData(Data.get());
        Job->JobTitle = QStringLiteral("Drukowanie tabeli");
        Job->Header = QStringLiteral("Zestawienie");
        Job->Footer = QStringLiteral("Strona");
    }
    // Rows so that the table takes Pages pages, the last one not full.
    Integer RowsPerPage() {
        Rows = 1;
        Layout->Update();
        EXPECT_TRUE(Job->BeginPrint(PrintDevice().Canvas(), false, true));
        return Job->LinesPerPage - 1;
    }
    String Print(const String& Name, TPrintChoice C) {
        C.PrintToFile = true;
        C.FileName = QDir(Folder).filePath(Name);
        Job->PrintWith(C);
        EXPECT_TRUE(QFileInfo::exists(C.FileName));
        return C.FileName;
    }
    static double Pt(double Dots) { return Dots * 72 / 600; }
    // Words of a page by their text (the first of each).
    static std::map<QString, TPdfWord> PageWords(const std::vector<TPdfWord>& All, int Page) {
        std::map<QString, TPdfWord> M;
        for (const TPdfWord& W : All)
            if (W.Page == Page && !M.count(W.Text)) M[W.Text] = W;
        return M;
    }
    QString Folder;
    Integer Rows = 0;
    std::unique_ptr<TPageLayOut> Layout;
    std::unique_ptr<TTabData> Data;
    std::unique_ptr<TLinesPrintData> Job;
};

TEST_F(PdfTable, FortyPagesEachWithHeaderRowsAndFooterInPlace) {
    const Integer PerPage = RowsPerPage();
    ASSERT_GT(PerPage, 20);
    Rows = 40 * PerPage - 3;
    const String File = Print(QStringLiteral("table.pdf"), TPrintChoice{});
    bool Missing = false;
    const std::vector<TPdfWord> Words = PdfWords(File, &Missing);
    if (Missing) SKIP_MISSING() << "pdftotext is not installed";
    ASSERT_EQ(Job->PageCount, 40);
    EXPECT_EQ(PdfPageCount(File), 40);
    const double LH = Pt(Integer(Job->TextHeight * 1.4));
    const double BodyW = Pt(Job->BodyWidth);
    const double Top = 2 * PtPerCm;
    const double FooterTop = Top + Pt(Job->HeaderHeight() + Job->BodyHeight + 2 * Job->TextGap);
    std::map<int, double> RowX;  // x of the row names by page parity
    for (int P = 1; P <= 40; ++P) {
        SCOPED_TRACE(P);
        const auto W = PageWords(Words, P);
        const double Left = 2 * PtPerCm + (P % 2 ? PtPerCm : 0);  // the gutter on odd pages
        // Header: the title centred over the body at the top margin.
        ASSERT_TRUE(W.count(QStringLiteral("Zestawienie")));
        const TPdfWord& H = W.at(QStringLiteral("Zestawienie"));
        EXPECT_NEAR((H.XMin + H.XMax) / 2, Left + BodyW / 2, 1.0);
        EXPECT_NEAR(H.YMin, Top, 3.0);
        // The table's header line under the band, then the rows, one a line.
        const double Body = Top + Pt(Job->HeaderHeight());
        ASSERT_TRUE(W.count(QStringLiteral("Nazwa")));
        EXPECT_NEAR(W.at(QStringLiteral("Nazwa")).YMin, Body + 0.2 * LH, 3.0);
        const Integer First = (P - 1) * PerPage, Last = std::min(P * PerPage, Rows) - 1;
        for (Integer R = First; R <= Last; ++R) {
            const QString Name = QStringLiteral("W%1").arg(R + 1, 4, 10, QLatin1Char('0'));
            ASSERT_TRUE(W.count(Name)) << Name.toStdString();
            const TPdfWord& N = W.at(Name);
            EXPECT_NEAR(N.YMin, Body + (1 + R - First) * LH + 0.2 * LH, 3.0) << Name.toStdString();
            if (!RowX.count(P % 2)) RowX[P % 2] = N.XMin;
            EXPECT_NEAR(N.XMin, RowX[P % 2], 0.2);
        }
        // No row of another page.
        for (const auto& [Text, Word] : W)
            if (Text.startsWith(QLatin1Char('W')) && Text.size() == 5) {
                const Integer R = Text.mid(1).toInt() - 1;
                EXPECT_TRUE(R >= First && R <= Last) << Text.toStdString();
            }
        // Footer: "Strona <n>" centred under the body.
        ASSERT_TRUE(W.count(QStringLiteral("Strona")));
        const TPdfWord& F = W.at(QStringLiteral("Strona"));
        EXPECT_NEAR(F.YMin, FooterTop, 3.0);
        const TPdfWord* Found = nullptr;
        for (const TPdfWord& X : Words)
            if (X.Page == P && X.Text == QString::number(P) && std::abs(X.YMin - F.YMin) < 0.5) Found = &X;
        ASSERT_TRUE(Found);
        const TPdfWord& N = *Found;
        EXPECT_NEAR((F.XMin + N.XMax) / 2, Left + BodyW / 2, 2.0);
    }
    // The body of odd pages lies 1 cm further right.
    EXPECT_NEAR(RowX[1] - RowX[0], PtPerCm, 0.2);
}

TEST_F(PdfTable, PageRangeAndCopiesCollatedOrNot) {
    const Integer PerPage = RowsPerPage();
    Rows = 6 * PerPage;
    Layout->StartPageNo = 5;
    struct TCase {
        const char* Name;
        bool Sort;
        std::vector<int> Pages;
    };
    const TCase Cases[] = {{"collated", true, {3, 4, 5, 3, 4, 5}}, {"not collated", false, {3, 3, 4, 4, 5, 5}}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TPrintChoice Choice;
        Choice.PrintPages = true;
        Choice.FirstPage = 3;
        Choice.LastPage = 5;
        Choice.Copies = 2;
        Choice.SortCopies = C.Sort;
        const String File = Print(QStringLiteral("range-%1.pdf").arg(C.Sort), Choice);
        bool Missing = false;
        const std::vector<TPdfWord> Words = PdfWords(File, &Missing);
        if (Missing) SKIP_MISSING() << "pdftotext is not installed";
        ASSERT_EQ(PdfPageCount(File), 6);
        for (int Sheet = 1; Sheet <= 6; ++Sheet) {
            const int P = C.Pages[size_t(Sheet - 1)];
            const auto W = PageWords(Words, Sheet);
            // Numbered from the first page number 5; the rows of page P; odd pages keep their gutter.
            const auto& F = W.at(QStringLiteral("Strona"));
            bool Numbered = false;
            for (const TPdfWord& X : Words)
                Numbered |= X.Page == Sheet && X.Text == QString::number(P + 4) && std::abs(X.YMin - F.YMin) < 0.5;
            EXPECT_TRUE(Numbered) << Sheet;
            const QString FirstRow = QStringLiteral("W%1").arg((P - 1) * PerPage + 1, 4, 10, QLatin1Char('0'));
            ASSERT_TRUE(W.count(FirstRow)) << Sheet;
            const auto& H = W.at(QStringLiteral("Zestawienie"));
            EXPECT_NEAR((H.XMin + H.XMax) / 2, 2 * PtPerCm + (P % 2 ? PtPerCm : 0) + Pt(Job->BodyWidth) / 2, 1.0);
        }
    }
}

// A document whose body is a bitmap and a metafile.
class TPictureDoc : public TDocPrintData {
public:
    using TDocPrintData::TDocPrintData;
    TBitmap* Bitmap = nullptr;
    HENHMETAFILE Emf = nullptr;
    void DrawBody(Integer) override {
        // 8 x 4 cm bitmap at the body's corner, then the metafile 6 x 6 cm, 10 cm further right.
        const Integer Cm = RoundEven(100 * ScaleX);
        PrintCanvas->StretchDraw(TRect(0, 0, 8 * Cm, 4 * Cm), Bitmap);
        const TRect R(10 * Cm, 0, 16 * Cm, 6 * Cm);
        PlayEnhMetaFile(PrintCanvas->Handle(), Emf, &R);
    }
};

TEST(PdfDocument, PicturesLandWhereTheBodyPutsThem) {
    TPageLayOut Layout(nullptr);
    Layout.SetGutter(1.0);
    Layout.PrintHeader = false;
    TPictureDoc Doc(nullptr);
    Doc.SetPageLayOut(&Layout);
    Doc.JobTitle = QStringLiteral("Obrazy");
    Doc.Footer = QStringLiteral("Strona");
    // Bitmap: red, green over blue, yellow, quadrants of 16 x 16 (the PDF keeps bitmaps as JPEG, which
    // smears the colours of smaller blocks).
    TBitmap B;
    B.SetSize(32, 32);
    const TColor Quadrants[2][2] = {{clRed, clLime}, {clBlue, clYellow}};
    for (int Y = 0; Y < 32; ++Y)
        for (int X = 0; X < 32; ++X) B.Canvas()->SetPixels(X, Y, Quadrants[Y / 16][X / 16]);
    Doc.Bitmap = &B;
    // Metafile: a black-framed magenta square of 100 x 100 units.
    HDC Rec = CreateEnhMetaFile(nullptr, QString(), nullptr, QString());
    HBRUSH Br = CreateSolidBrush(RGB(255, 0, 255));
    SelectObject(Rec, Br);
    Rectangle(Rec, 0, 0, 100, 100);
    Doc.Emf = CloseEnhMetaFile(Rec);
    DeleteObject(Br);
    TPrintChoice C;
    C.PrintToFile = true;
    C.FileName = QDir(TestTempFolder()).filePath(QStringLiteral("doc.pdf"));
    C.Copies = 2;
    C.SortCopies = true;
    Doc.PrintWith(C);
    DeleteEnhMetaFile(Doc.Emf);
    bool Missing = false;
    const std::vector<QImage> Pages = PdfPages(C.FileName, 50, &Missing);
    if (Missing) SKIP_MISSING() << "pdftoppm is not installed";
    ASSERT_EQ(Pages.size(), 2u);
    if (qEnvironmentVariableIsSet("ARD_KEEP_PAGES")) QFile::copy(C.FileName, QStringLiteral("/tmp/doc-kept.pdf"));
    const double Px = 50 / 2.54;  // pixels per centimetre
    for (const QImage& I : Pages) {
        // Page 1: the body starts at 2 cm + 1 cm gutter, 2 cm from the top.
        auto At = [&](double XCm, double YCm) {
            const QRgb C = I.pixel(int(std::lround((3 + XCm) * Px)), int(std::lround((2 + YCm) * Px)));
            // Within a few levels of a pure colour: that colour.
            auto Level = [](int V) { return V < 8 ? 0 : V > 247 ? 255 : V; };
            return Cardinal(Level(qRed(C)) << 16 | Level(qGreen(C)) << 8 | Level(qBlue(C)));
        };
        EXPECT_EQ(At(2, 1), 0xFF0000u);
        EXPECT_EQ(At(6, 1), 0x00FF00u);
        EXPECT_EQ(At(2, 3), 0x0000FFu);
        EXPECT_EQ(At(6, 3), 0xFFFF00u);
        EXPECT_EQ(At(13, 3), 0xFF00FFu);
        EXPECT_EQ(At(-0.5, 1), 0xFFFFFFu);  // left of the body: paper
        EXPECT_EQ(At(9, 1), 0xFFFFFFu);     // between the pictures
        EXPECT_EQ(At(17, 3), 0xFFFFFFu);    // right of the metafile
        EXPECT_EQ(At(2, 4.5), 0xFFFFFFu);   // under the bitmap
    }
}

}  // namespace
