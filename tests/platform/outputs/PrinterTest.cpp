// Printers: the list, device settings and capabilities, and documents printed to PDF files, read back
// with Poppler's tools.
#include "TestSkips.h"
#include "TestSupport.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Metafile.h"
#include "platform/printing/Printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Checks a PDF printer through two interfaces: the device-context calls (CreateDC, StartDoc,
// StartPage and so on) and the shared Printer() object with its canvas. The fixture starts a test
// with PDF as the sole printer, the default selection, and an output folder of the test's own.
// Tests that look inside a finished file find Poppler's programs with Tool, run them with RunTool
// and compare the text or rendered pixels, and they are skipped when those programs are missing.
// Document calls need their order: open the document, open a page, draw, close the page, close the
// document.
class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the PDF printer, whatever the machine has installed.
        SetSystemPrintersEnabled(false);
        // Printer() is one object shared by the tests, so its list is read again after the switch
        // above and its selection goes back to the default; otherwise a test would depend on what
        // ran before it.
        Printer()->Refresh();
        Printer()->SetPrinterIndex(-1);
        // The running test's name goes into the path, so files of one test cannot take the names
        // another test expects to be free, as the "(2)" numbering in DocumentCallsInOrder needs.
        Folder = TestTempFolder() + QStringLiteral("/print-") + QString::fromLatin1(
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        QDir().mkpath(Folder);
        // Documents started without an output file land here. The folder is made first, because a
        // document cannot be started in a folder that does not exist.
        SetPdfPrinterFolder(Folder);
    }
    // The switch outlives the fixture, so it is turned on again for whatever tests run later in
    // the same program.
    void TearDown() override { SetSystemPrintersEnabled(true); }
    QString Folder;
};

// Gives the full path of a program found on PATH, or an empty string when there is none; callers
// test for empty to decide whether to skip.
QString Tool(const char* Name) { return QStandardPaths::findExecutable(QString::fromLatin1(Name)); }

// Returns what the program wrote to standard output, or nothing if it did not start or finish
// within 60 seconds. The exit code is not looked at, so a failing tool shows up in the caller as
// missing text or a null image.
QByteArray RunTool(const QString& Program, const QStringList& Args) {
    QProcess P;
    P.start(Program, Args);
    if (!P.waitForFinished(60000)) {
        P.kill();
        // Waits for the killed process to end, so that the QProcess is not destroyed while its
        // program still runs.
        P.waitForFinished();
        return {};
    }
    return P.readAllStandardOutput();
}

// Fields says which members count and Set stores the values. The two are independent on purpose of
// the tests: a case can store a landscape A3 but name no field, and expect A4 portrait.
DEVMODE Settings(DWORD Fields, std::function<void(DEVMODE&)> Set) {
    DEVMODE D;
    D.dmFields = Fields;
    Set(D);
    return D;
}

}  // namespace

TEST_F(PrinterTest, ThereIsAlwaysAPdfPrinter) {
    // value(0) gives an empty string for an empty list, so a missing printer fails the comparison
    // instead of reading out of bounds.
    EXPECT_EQ(PrinterNames().value(0), QStringLiteral("PDF"));
    EXPECT_EQ(Printer()->Printers(), QStringList{QStringLiteral("PDF")});
    EXPECT_EQ(DefaultPrinterName(), QStringLiteral("PDF"));
    // With the system's printers (whatever is installed) "PDF" still comes first.
    SetSystemPrintersEnabled(true);
    EXPECT_EQ(PrinterNames().value(0), QStringLiteral("PDF"));
    EXPECT_FALSE(DefaultPrinterName().isEmpty());
    SetSystemPrintersEnabled(false);
    // An index out of range selects the default printer.
    for (int Index : {-2, -1, 1, 7}) {
        // The list holds one name, so 0 is its one valid index. The rest read back as -1, which
        // stands for the default printer and still resolves to the name PDF.
        Printer()->SetPrinterIndex(Index);
        EXPECT_EQ(Printer()->PrinterIndex(), -1) << Index;
        EXPECT_EQ(Printer()->PrinterName(), QStringLiteral("PDF"));
    }
    // Choosing the same printer by its index is kept apart from choosing the default: 0 reads back
    // as 0, not -1.
    Printer()->SetPrinterIndex(0);
    EXPECT_EQ(Printer()->PrinterIndex(), 0);
}

TEST_F(PrinterTest, PapersBinsAndResolutions) {
    // A null buffer asks for the count alone. The buffers below are sized from it, and the calls
    // that follow fill them without being told their size.
    const int N = DeviceCapabilities(QStringLiteral("PDF"), QString(), DC_PAPERS, nullptr);
    ASSERT_GE(N, 8);
    std::vector<WORD> Ids(static_cast<size_t>(N));
    DeviceCapabilities(QStringLiteral("PDF"), QString(), DC_PAPERS, Ids.data());
    std::vector<char16_t> Names(static_cast<size_t>(N) * PAPERNAME_LENGTH);
    EXPECT_EQ(DeviceCapabilities(QStringLiteral("PDF"), QString(), DC_PAPERNAMES, Names.data()), N);
    std::vector<TPoint> Sizes(static_cast<size_t>(N));
    EXPECT_EQ(DeviceCapabilities(QStringLiteral("PDF"), QString(), DC_PAPERSIZE, Sizes.data()), N);
    // Finds a paper's index by its identifier, or -1, so the test does not depend on the order in
    // which the printer lists its papers.
    auto At = [&](WORD Id) {
        for (int I = 0; I < N; ++I)
            if (Ids[size_t(I)] == Id) return I;
        return -1;
    };
    const struct {
        WORD Id;
        const char* Name;
        // Sizes are in tenths of a millimetre: A4 is 210 x 297 mm, hence 2100 x 2970.
        TPoint Size;
    } Expected[] = {{DMPAPER_A4, "A4", {2100, 2970}}, {DMPAPER_A3, "A3", {2970, 4200}}, {DMPAPER_A5, "A5", {1480, 2100}},
                    {DMPAPER_LETTER, "Letter", {2159, 2794}}, {DMPAPER_LEGAL, "Legal", {2159, 3556}},
                    {DMPAPER_A2, "A2", {4200, 5940}}, {DMPAPER_A1, "A1", {5940, 8410}}, {DMPAPER_A0, "A0", {8410, 11890}}};
    for (const auto& E : Expected) {
        int I = At(E.Id);
        ASSERT_GE(I, 0) << E.Name;
        // Without a length, fromUtf16 reads up to a zero, so this also needs each name to be
        // terminated inside its slot.
        EXPECT_EQ(QString::fromUtf16(&Names[size_t(I) * PAPERNAME_LENGTH]), QString::fromLatin1(E.Name));
        EXPECT_EQ(Sizes[size_t(I)], E.Size) << E.Name;
    }
    WORD Bin = 0;
    EXPECT_EQ(DeviceCapabilities(QStringLiteral("PDF"), QString(), DC_BINS, &Bin), 1);
    EXPECT_EQ(Bin, DMBIN_UPPER);
    char16_t BinName[BINNAME_LENGTH];
    EXPECT_EQ(DeviceCapabilities(QStringLiteral("PDF"), QString(), DC_BINNAMES, BinName), 1);
    EXPECT_FALSE(QString::fromUtf16(BinName).isEmpty());
    // Resolutions come as pairs of horizontal and vertical dpi, so three of them fill six values,
    // and Res[2] is the horizontal value of the second pair.
    LONG Res[6];
    EXPECT_EQ(DeviceCapabilities(QStringLiteral("PDF"), QString(), DC_ENUMRESOLUTIONS, Res), 3);
    EXPECT_EQ(Res[2], 600);
    // An unknown printer gives -1, which differs from a count of zero.
    EXPECT_EQ(DeviceCapabilities(QStringLiteral("Nie ma takiej"), QString(), DC_PAPERS, nullptr), -1);
}

TEST_F(PrinterTest, DeviceCapsFollowTheSettings) {
    struct TCase {
        const char* Name;
        DEVMODE DM;
        // What the context should report once the settings are merged with the defaults. For the
        // user size, naming DM_PAPERSIZE is enough for the width and length to be taken too: 1000
        // x 500 tenths gives 100 x 50 mm.
        int Dpi, WidthMM, HeightMM;
    } Cases[] = {
        {"defaults: A4 portrait, 600 dpi", DEVMODE(), 600, 210, 297},
        {"landscape", Settings(DM_ORIENTATION, [](DEVMODE& D) { D.dmOrientation = DMORIENT_LANDSCAPE; }), 600, 297, 210},
        {"A3 at 300 dpi", Settings(DM_PAPERSIZE | DM_PRINTQUALITY, [](DEVMODE& D) { D.dmPaperSize = DMPAPER_A3; D.dmPrintQuality = 300; }), 300, 297, 420},
        {"a paper the printer lacks keeps A4", Settings(DM_PAPERSIZE, [](DEVMODE& D) { D.dmPaperSize = 200; }), 600, 210, 297},
        {"fields not named are not taken", Settings(0, [](DEVMODE& D) { D.dmOrientation = DMORIENT_LANDSCAPE; D.dmPaperSize = DMPAPER_A3; }), 600, 210, 297},
        {"a user size in 0.1 mm", Settings(DM_PAPERSIZE, [](DEVMODE& D) { D.dmPaperSize = DMPAPER_USER; D.dmPaperWidth = 1000; D.dmPaperLength = 500; }), 600, 100, 50},
        {"a resolution out of range keeps 600", Settings(DM_PRINTQUALITY, [](DEVMODE& D) { D.dmPrintQuality = 20000; }), 600, 210, 297},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        HDC Dc = CreateIC(QString(), QStringLiteral("PDF"), QString(), &C.DM);
        ASSERT_NE(Dc, nullptr);
        EXPECT_EQ(GetDeviceCaps(Dc, TECHNOLOGY), DT_RASPRINTER);
        EXPECT_EQ(GetDeviceCaps(Dc, LOGPIXELSX), C.Dpi);
        EXPECT_EQ(GetDeviceCaps(Dc, LOGPIXELSY), C.Dpi);
        EXPECT_EQ(GetDeviceCaps(Dc, HORZSIZE), C.WidthMM);
        EXPECT_EQ(GetDeviceCaps(Dc, VERTSIZE), C.HeightMM);
        // Dots are computed from whole millimetres and rounded: A4 at 600 dpi is 210 / 25.4 * 600
        // = 4960.6, so 4961 wide, and 7016 high. The printable area equals the sheet and the
        // offsets are zero, because this printer has no unprintable margin.
        const int W = int(std::lround(C.WidthMM / 25.4 * C.Dpi)), H = int(std::lround(C.HeightMM / 25.4 * C.Dpi));
        EXPECT_EQ(GetDeviceCaps(Dc, PHYSICALWIDTH), W);
        EXPECT_EQ(GetDeviceCaps(Dc, PHYSICALHEIGHT), H);
        EXPECT_EQ(GetDeviceCaps(Dc, HORZRES), W);
        EXPECT_EQ(GetDeviceCaps(Dc, VERTRES), H);
        EXPECT_EQ(GetDeviceCaps(Dc, PHYSICALOFFSETX), 0);
        EXPECT_EQ(GetDeviceCaps(Dc, PHYSICALOFFSETY), 0);
        // Fonts keep their size in points on the printer.
        HFONT F = CreateFont(-MulDiv(10, GetDeviceCaps(Dc, LOGPIXELSY), 72), 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, QStringLiteral("Arial"));
        HGDIOBJ Old = SelectObject(Dc, F);
        TEXTMETRIC TM;
        ASSERT_TRUE(GetTextMetrics(Dc, &TM));
        // A negative font height sets the em size, while tmHeight is ascent plus descent, about
        // 1.15 em for Arial. For 10 points at 600 dpi that is 95.8 dots, with 5 allowed either
        // way; at 300 dpi both halve.
        EXPECT_NEAR(TM.tmHeight, 1.15 * 10 / 72.0 * C.Dpi, 0.05 * C.Dpi / 6);
        // The font must be out of the context before it is deleted.
        SelectObject(Dc, Old);
        DeleteObject(F);
        // An information context prints nothing.
        DOCINFO Info;
        EXPECT_EQ(StartDoc(Dc, &Info), SP_ERROR);
        DeleteDC(Dc);
    }
    EXPECT_EQ(CreateDC(QString(), QStringLiteral("Nie ma takiej"), QString(), nullptr), nullptr);
}

TEST_F(PrinterTest, DocumentCallsInOrder) {
    // One context goes through every document below, so each call is judged by the state the
    // earlier ones left: a refused call must not disturb the document or page that is open.
    HDC Dc = CreateDC(QString(), QStringLiteral("PDF"), QString(), nullptr);
    ASSERT_NE(Dc, nullptr);
    EXPECT_EQ(StartPage(Dc), SP_ERROR);  // no document yet
    EXPECT_EQ(EndDoc(Dc), SP_ERROR);
    DOCINFO Info;
    Info.lpszDocName = QStringLiteral("Zestawienie: 1/2");
    EXPECT_GT(StartDoc(Dc, &Info), 0);
    // The refusal leaves the first document open, as the page started below shows.
    EXPECT_EQ(StartDoc(Dc, &Info), SP_ERROR);  // one document at a time
    EXPECT_EQ(EndPage(Dc), SP_ERROR);          // no page yet
    EXPECT_EQ(StartPage(Dc), 1);
    EXPECT_EQ(StartPage(Dc), SP_ERROR);
    Rectangle(Dc, 100, 100, 1000, 1000);
    EXPECT_EQ(EndPage(Dc), 1);
    EXPECT_EQ(EndDoc(Dc), 1);
    // Without an output file the PDF printer writes into its folder, named after the document.
    const QString First = PrinterOutputFile(Dc);
    // The colon and the slash cannot stay in a file name and each becomes an underscore, while the
    // space is kept: "Zestawienie: 1/2" gives "Zestawienie_ 1_2". The path can still be asked for
    // after EndDoc.
    EXPECT_EQ(QFileInfo(First).fileName(), QStringLiteral("Zestawienie_ 1_2.pdf"));
    EXPECT_TRUE(QFileInfo(First).absolutePath() == QFileInfo(Folder).absoluteFilePath());
    EXPECT_GT(QFileInfo(First).size(), 100);
    // The next document of that name does not overwrite it.
    EXPECT_GT(StartDoc(Dc, &Info), 0);
    StartPage(Dc);
    EndPage(Dc);
    EndDoc(Dc);
    EXPECT_EQ(QFileInfo(PrinterOutputFile(Dc)).fileName(), QStringLiteral("Zestawienie_ 1_2 (2).pdf"));
    // An aborted document leaves no file.
    Info.lpszOutput = Folder + QStringLiteral("/aborted.pdf");
    // Info still carries the document name, but a given output file takes precedence over the
    // folder and the name made from it.
    EXPECT_GT(StartDoc(Dc, &Info), 0);
    StartPage(Dc);
    Ellipse(Dc, 0, 0, 500, 500);
    EXPECT_EQ(AbortDoc(Dc), 1);
    EXPECT_FALSE(QFile::exists(Info.lpszOutput));
    // A file that cannot be written is an error, not a silent success.
    Info.lpszOutput = Folder + QStringLiteral("/no/such/folder/x.pdf");
    EXPECT_EQ(StartDoc(Dc, &Info), SP_ERROR);
    DeleteDC(Dc);
}

// A document of three pages printed through the class library's printer at 150 dpi: each page has its
// figures and its text, and nothing of the others.
TEST_F(PrinterTest, PagesOfADocumentHoldTheirFiguresAndText) {
    // The first two tools are required; pdfimages serves just the last check, which is left out
    // without it.
    const QString ToText = Tool("pdftotext"), ToPixels = Tool("pdftoppm"), Images = Tool("pdfimages");
    if (ToText.isEmpty() || ToPixels.isEmpty()) SKIP_MISSING() << "Poppler's tools are not installed (scripts/setup installs them)";
    TPrinter* P = Printer();
    DEVMODE D;
    D.dmFields = DM_PRINTQUALITY;
    D.dmPrintQuality = 150;
    // Settings, file name and title are given before BeginDoc, so that the page size read after it
    // is already that of 150 dpi.
    P->SetDevMode(D);
    const QString File = Folder + QStringLiteral("/document.pdf");
    P->SetFileName(File);
    P->SetTitle(QStringLiteral("Dokument próbny"));
    P->BeginDoc();
    EXPECT_TRUE(P->Printing());
    const int W = P->PageWidth(), H = P->PageHeight();
    EXPECT_EQ(W, 1240);  // A4 at 150 dpi
    EXPECT_EQ(H, 1754);
    TCanvas* C = P->Canvas();
    C->Font()->SetName(QStringLiteral("Arial"));
    // 14 points at 150 dpi is 29 dots; the minus sign asks for the em height.
    C->Font()->SetHeight(-MulDiv(14, 150, 72));
    // Page 1: a red rectangle in the top-left quarter, blue thin lines, its text.
    C->Brush()->SetColor(clRed);
    // Spans 1/8 to 3/8 of the page both ways, so its centre is at (0.25, 0.25), where the pixel
    // check looks later.
    C->Rectangle(W / 8, H / 8, W * 3 / 8, H * 3 / 8);
    C->Pen()->SetColor(clBlue);
    for (int I = 0; I < 20; ++I) {
        C->MoveTo(W / 8, H / 2 + I * 10);
        C->LineTo(W * 7 / 8, H / 2 + I * 10);
    }
    C->Brush()->SetStyle(bsClear);
    C->TextOut(W / 8, H / 16, QStringLiteral("Strona pierwsza zażółć"));
    P->NewPage();
    EXPECT_EQ(P->PageNumber(), 2);
    // Page 2: a green ellipse in the bottom-right quarter and a mapped figure.
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clLime);
    C->Pen()->SetColor(clBlack);
    // Centred at (0.75, 0.75) of the page, the point sampled for green later.
    C->Ellipse(W * 5 / 8, H * 5 / 8, W * 7 / 8, H * 7 / 8);
    C->TextOut(W / 8, H / 16, QStringLiteral("Strona druga"));
    P->NewPage();
    // Page 3: a bitmap (embedded as an image) and rotated text.
    TBitmap B;
    B.SetSize(40, 30);
    B.Canvas()->Brush()->SetColor(clYellow);
    B.Canvas()->FillRect(TRect(0, 0, 40, 30));
    C->StretchDraw(TRect(W / 2, H / 8, W / 2 + 400, H / 8 + 300), &B);
    C->TextOut(W / 8, H / 16, QStringLiteral("Strona trzecia"));
    P->EndDoc();
    EXPECT_FALSE(P->Printing());
    EXPECT_EQ(P->OutputFile(), File);
    // The shared printer outlives this test, so its file name is cleared; later documents would
    // otherwise be sent to this file.
    P->SetFileName(QString());
    ASSERT_TRUE(QFile::exists(File));

    const char* Texts[] = {"Strona pierwsza zażółć", "Strona druga", "Strona trzecia"};
    for (int Page = 1; Page <= 3; ++Page) {
        SCOPED_TRACE(Page);
        const QString Num = QString::number(Page);
        QString Text = QString::fromUtf8(RunTool(ToText, {QStringLiteral("-f"), Num, QStringLiteral("-l"), Num, File, QStringLiteral("-")}));
        // Every page is compared with all three texts: its own must be there, and the other two
        // must not.
        for (int Other = 1; Other <= 3; ++Other)
            EXPECT_EQ(Text.contains(QString::fromUtf8(Texts[Other - 1])), Other == Page) << Text.toStdString();
        const QString Png = Folder + QStringLiteral("/page") + Num;
        // With -singlefile the output is named exactly as given plus ".png", with no page number
        // added, which is the name loaded below.
        RunTool(ToPixels, {QStringLiteral("-f"), Num, QStringLiteral("-l"), Num, QStringLiteral("-r"), QStringLiteral("30"),
                           QStringLiteral("-png"), QStringLiteral("-singlefile"), File, Png});
        QImage I(Png + QStringLiteral(".png"));
        ASSERT_FALSE(I.isNull());
        ASSERT_NEAR(I.width(), 248, 1);  // A4 at 30 dpi
        // Takes fractions of the page, so places in printer dots carry over to this 30 dpi
        // picture; the mask drops the alpha byte.
        auto At = [&](double FX, double FY) { return I.pixel(int(FX * I.width()), int(FY * I.height())) & 0xFFFFFF; };
        auto Is = [](QRgb C, QRgb Want) {
            return std::abs(qRed(C) - qRed(Want)) < 40 && std::abs(qGreen(C) - qGreen(Want)) < 40 && std::abs(qBlue(C) - qBlue(Want)) < 40;
        };
        // Comparing with Page == N checks both ways: the figure is on its own page and absent from
        // the other two.
        EXPECT_EQ(Is(At(0.25, 0.25), 0xFF0000), Page == 1);
        EXPECT_EQ(Is(At(0.75, 0.75), 0x00FF00), Page == 2);
        // The bitmap is stretched to 400 x 300 dots from (W / 2, H / 8), so its middle is 200 and
        // 150 dots further on.
        EXPECT_EQ(Is(At(0.5 + 200.0 / W, 0.125 + 150.0 / H), 0xFFFF00), Page == 3);
        EXPECT_TRUE(Is(At(0.25, 0.95), 0xFFFFFF));
        // The text at its place: its words' boxes (points, 72 per inch) from the top-left of the page.
        const QString Boxes = QString::fromUtf8(RunTool(ToText, {QStringLiteral("-bbox"), QStringLiteral("-f"), Num, QStringLiteral("-l"), Num, File, QStringLiteral("-")}));
        const QRegularExpression First(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>Strona</word>"));
        const QRegularExpressionMatch M = First.match(Boxes);
        ASSERT_TRUE(M.hasMatch()) << Boxes.toStdString();
        // Dots become points: W / 8 is 155 dots, or 74.4 points, and H / 16 is 109 dots, or 52.3
        // points. The vertical tolerance is wider, as the word's box need not begin exactly at the
        // top of the text cell.
        EXPECT_NEAR(M.captured(1).toDouble(), 72.0 * (W / 8) / 150, 2.0);
        EXPECT_NEAR(M.captured(2).toDouble(), 72.0 * (H / 16) / 150, 4.0);
    }
    // The thin lines of page 1, seen at the printer's own resolution: each of the 20 lines is there.
    const QString Full = Folder + QStringLiteral("/page1-full");
    RunTool(ToPixels, {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-r"),
                       QStringLiteral("150"), QStringLiteral("-png"), QStringLiteral("-singlefile"), File, Full});
    QImage Lines(Full + QStringLiteral(".png"));
    // At 150 dpi one pixel is one printer dot, so the drawing coordinates can be used directly
    // below.
    ASSERT_EQ(Lines.width(), W);
    int Found = 0;
    for (int I = 0; I < 20; ++I) {
        bool Blue = false;
        // A thin line may be rendered one row off, so the neighbouring rows count too. The lines
        // are 10 rows apart, so none can be taken for the next.
        for (int DY = -1; DY <= 1; ++DY) {
            const QRgb C = Lines.pixel(W / 2, H / 2 + I * 10 + DY);
            Blue = Blue || (qBlue(C) > 150 && qRed(C) < 120 && qGreen(C) < 120);
        }
        Found += Blue;
    }
    EXPECT_EQ(Found, 20);
    EXPECT_EQ(Lines.pixel(W / 2, H / 2 + 5) & 0xFFFFFF, 0xFFFFFFu);  // between two lines
    // The lines and shapes are vectors: the only image in the file is the bitmap.
    if (!Images.isEmpty()) {
        QString List = QString::fromUtf8(RunTool(Images, {QStringLiteral("-list"), File}));
        EXPECT_EQ(List.count(QChar('\n')), 3) << List.toStdString();  // two header lines and one image
    }
}

TEST_F(PrinterTest, PrinterSettingsThroughDeviceModeBlocks) {
    TPrinter* P = Printer();
    String Device, Driver, Port;
    HGLOBAL Mode = nullptr;
    P->GetPrinter(Device, Driver, Port, Mode);
    EXPECT_EQ(Device, QStringLiteral("PDF"));
    // GetPrinter hands over the settings as a global memory block, which has to be locked to be
    // read or changed.
    ASSERT_TRUE(IsGlobalBlock(Mode));
    auto* DM = static_cast<DEVMODE*>(GlobalLock(Mode));
    EXPECT_EQ(DevModeDeviceName(*DM), QStringLiteral("PDF"));
    EXPECT_EQ(DM->dmPaperSize, DMPAPER_A4);
    DM->dmOrientation = DMORIENT_LANDSCAPE;
    DM->dmPaperSize = DMPAPER_A3;
    // New values count once their bits are set in dmFields; the bits already there are kept.
    DM->dmFields |= DM_ORIENTATION | DM_PAPERSIZE;
    GlobalUnlock(Mode);
    // Re-selected with a file for its port: the next document goes there.
    const QString File = Folder + QStringLiteral("/port.pdf");
    P->SetPrinter(Device, Driver, QStringLiteral("FILE:") + File, Mode);
    EXPECT_TRUE(P->Landscape());
    EXPECT_GT(P->PageWidth(), P->PageHeight());
    // A3 is 297 x 420 mm, so landscape makes the long side the width.
    EXPECT_EQ(GetDeviceCaps(P->Handle(), HORZSIZE), 420);
    P->BeginDoc();
    P->Canvas()->Rectangle(10, 10, 100, 100);
    P->EndDoc();
    EXPECT_TRUE(QFile::exists(File));
    EXPECT_THROW(P->SetPrinter(QStringLiteral("Nie ma takiej"), Driver, Port, nullptr), EPrinter);

    // Written into the block in place (as the page layout applies its paper), without SetPrinter: the
    // next measuring context has it.
    P->GetPrinter(Device, Driver, Port, Mode);
    // Locked afresh, since the earlier pointer was given up with GlobalUnlock and the handle has
    // been fetched again.
    DM = static_cast<DEVMODE*>(GlobalLock(Mode));
    DM->dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_DEFAULTSOURCE;
    DM->dmOrientation = DMORIENT_PORTRAIT;
    DM->dmPaperSize = DMPAPER_A5;
    DM->dmDefaultSource = 1;
    GlobalUnlock(Mode);
    // A5 is 148 x 210 mm. The handle was last asked while the paper was A3 landscape, so an answer
    // kept from then would be 420.
    EXPECT_EQ(GetDeviceCaps(P->Handle(), HORZSIZE), 148);
    EXPECT_EQ(GetDeviceCaps(P->Handle(), VERTSIZE), 210);
    EXPECT_FALSE(P->Landscape());
    // No document is open here, and the class reports that by an exception where the plain EndDoc
    // returns SP_ERROR.
    EXPECT_THROW(P->EndDoc(), EPrinter);
    // Without a settings block the printer falls back to its own defaults, portrait among them.
    P->SetPrinter(Device, Driver, QString(), nullptr);
    EXPECT_FALSE(P->Landscape());
    // The number of copies is at least one, so zero is raised to 1. The last call puts the shared
    // printer back to a single copy.
    P->SetCopies(0);
    EXPECT_EQ(P->Copies(), 1);
    P->SetCopies(3);
    EXPECT_EQ(P->Copies(), 3);
    P->SetCopies(1);
}

// The PDF printer prints copies as repeated pages, collated or not.
TEST_F(PrinterTest, CopiesAreRepeatedPages) {
    const QString ToText = Tool("pdftotext");
    if (ToText.isEmpty()) SKIP_MISSING() << "Poppler's tools are not installed (scripts/setup installs them)";
    for (bool Collate : {false, true}) {
        SCOPED_TRACE(Collate);
        DEVMODE D;
        D.dmFields = DM_COPIES | DM_COLLATE | DM_PRINTQUALITY;
        D.dmCopies = 2;
        D.dmCollate = Collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
        D.dmPrintQuality = 100;
        HDC Dc = CreateDC(QString(), QStringLiteral("PDF"), QString(), &D);
        DOCINFO Info;
        Info.lpszOutput = Folder + (Collate ? QStringLiteral("/collated.pdf") : QStringLiteral("/plain.pdf"));
        ASSERT_GT(StartDoc(Dc, &Info), 0);
        // A mapping and a clip of the caller's do not move or cut the copies.
        SetMapMode(Dc, MM_LOMETRIC);
        // In MM_LOMETRIC a unit is 0.1 mm and y grows upwards, so the page lies at negative y. The
        // clip is the top-left 200 x 200 mm, and both figures fall inside it.
        IntersectClipRect(Dc, 0, 0, 2000, -2000);
        for (const char* Text : {"Pierwsza", "Druga"}) {
            StartPage(Dc);
            TextOut(Dc, 100, -100, QString::fromLatin1(Text));
            Rectangle(Dc, 100, -300, 500, -600);
            EndPage(Dc);
        }
        EndDoc(Dc);
        DeleteDC(Dc);
        QStringList Pages;
        // Two pages in two copies make four. The fifth is asked for to prove there is no more:
        // pdftotext then writes nothing to standard output.
        for (int Page = 1; Page <= 5; ++Page) {
            const QString N = QString::number(Page);
            Pages << QString::fromUtf8(RunTool(ToText, {QStringLiteral("-f"), N, QStringLiteral("-l"), N, Info.lpszOutput, QStringLiteral("-")})).trimmed();
        }
        const QStringList Want = Collate ? QStringList{"Pierwsza", "Druga", "Pierwsza", "Druga", ""}
                                         : QStringList{"Pierwsza", "Pierwsza", "Druga", "Druga", ""};
        EXPECT_EQ(Pages, Want);
    }
}

// The print preview records a page against the printer (its dots, the sheet as the frame) and shows it
// scaled into a window.
TEST_F(PrinterTest, APageRecordedForThePrinterPlaysIntoAPreview) {
    DEVMODE D;
    D.dmFields = DM_PRINTQUALITY;
    D.dmPrintQuality = 300;
    HDC Ic = CreateIC(QString(), QStringLiteral("PDF"), QString(), &D);
    const int W = GetDeviceCaps(Ic, PHYSICALWIDTH), H = GetDeviceCaps(Ic, PHYSICALHEIGHT);
    // The frame is in hundredths of a millimetre, so the A4 sheet is 21000 x 29700.
    TRect Frame(0, 0, GetDeviceCaps(Ic, HORZSIZE) * 100, GetDeviceCaps(Ic, VERTSIZE) * 100);
    HDC M = CreateEnhMetaFile(Ic, QString(), &Frame, QString());
    // The recording context answers with the resolution of the printer it was made for, so code
    // laying out a page measures the same as when printing.
    EXPECT_EQ(GetDeviceCaps(M, LOGPIXELSX), 300);
    HBRUSH Red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ Old = SelectObject(M, Red);
    Rectangle(M, W / 2, H / 2, W, H);  // the bottom-right quarter
    HFONT F = CreateFont(-MulDiv(24, 300, 72), 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, QStringLiteral("Arial"));
    SelectObject(M, F);
    TextOut(M, W / 10, H / 10, QStringLiteral("Podgląd"));
    // The brush is taken out before recording ends, and both objects are deleted after it; the
    // finished picture must not need them.
    SelectObject(M, Old);
    HENHMETAFILE E = CloseEnhMetaFile(M);
    DeleteObject(Red);
    DeleteObject(F);
    DeleteDC(Ic);
    ASSERT_NE(E, nullptr);
    // One pixel per millimetre of A4, so 2480 x 3508 recorded dots shrink to 210 x 297.
    QImage Window(210, 297, QImage::Format_RGB32);
    Window.fill(0xFFFFFFFF);
    TImageTarget T(&Window);
    HDC Dc = CreateTargetDC(&T);
    TRect R(0, 0, 210, 297);
    PlayEnhMetaFile(Dc, E, &R);
    DeleteDC(Dc);
    // The recorded quarter begins at about (105, 148) in the window, so (160, 220) is inside it
    // and (50, 220) is to its left.
    EXPECT_EQ(Window.pixel(160, 220) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Window.pixel(50, 220) & 0xFFFFFF, 0xFFFFFFu);
    // The text starts a tenth of the way in, near (21, 30), and its 100-dot font shrinks to about
    // 8 pixels; fully black pixels are counted around that place.
    int Ink = 0;
    for (int Y = 20; Y < 40; ++Y)
        for (int X = 20; X < 90; ++X) Ink += (Window.pixel(X, Y) & 0xFFFFFF) == 0;
    EXPECT_GT(Ink, 30);  // the text, scaled down with the page
    DeleteEnhMetaFile(E);
}
