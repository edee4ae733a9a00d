// The common dialogs answered by the test hook: the hook hears each one open, sets the component's values
// as a user would choose them and closes it; the open and save dialogs go to a file-dialog test sink.
#include "ControlsSupport.h"

#include "platform/controls/Dialogs.h"
#include "platform/printing/Printer.h"

#include <QApplication>
#include <QColorDialog>
#include <QPrinter>

namespace {
class DialogTest : public ControlsTest {
public:
    // Answers the next common dialog: Choose sets its values, then it closes with Result.
    template <class T>
    void Answer(int Result, std::function<void(T*)> Choose) {
        SetModalHook([this, Result, Choose](const TModalEvent& E) {
            if (E.Kind != TModalKind::CommonDialog || E.Phase != TModalPhase::Opened) return;
            Captions.push_back(E.Caption.toStdString());
            auto* D = dynamic_cast<T*>(E.Form);
            ASSERT_NE(D, nullptr);
            if (Choose) Choose(D);
            E.Close(Result);
        });
    }
    std::vector<std::string> Captions;
};
}  // namespace

TEST_F(DialogTest, FontDialogTakesTheChosenFont) {
    auto* D = new TFontDialog(Form);
    D->Font()->SetSize(10);
    int Shown = 0, Closed = 0;
    D->OnShow = [&](TObject*) { ++Shown; };
    D->OnClose = [&](TObject*) { ++Closed; };
    Answer<TFontDialog>(IDOK, [](TFontDialog* F) {
        F->Font()->SetSize(14);
        F->Font()->SetStyle(TFontStyles{fsBold, fsItalic});
    });
    EXPECT_TRUE(D->Execute());
    EXPECT_EQ(Captions, (std::vector<std::string>{"Czcionka"}));
    EXPECT_EQ(D->Font()->Size(), 14);
    EXPECT_EQ(D->Font()->Style(), (TFontStyles{fsBold, fsItalic}));
    EXPECT_FALSE(D->Font()->Name().isEmpty());
    EXPECT_EQ(Shown, 1);
    EXPECT_EQ(Closed, 1);
    // Cancelled: the font stays as it was.
    Answer<TFontDialog>(IDCANCEL, nullptr);
    D->Font()->SetSize(12);
    EXPECT_FALSE(D->Execute());
    EXPECT_EQ(D->Font()->Size(), 12);
    // Limits bring an outside size in.
    D->SetOptions(TFontDialogOptions{fdLimitSize});
    D->SetMinFontSize(8);
    D->SetMaxFontSize(20);
    Answer<TFontDialog>(IDOK, [](TFontDialog* F) { F->Font()->SetSize(36); });
    EXPECT_TRUE(D->Execute());
    EXPECT_EQ(D->Font()->Size(), 20);
}

TEST_F(DialogTest, ColorDialogTakesTheChosenColour) {
    auto* D = new TColorDialog(Form);
    D->SetColor(clBlue);
    D->CustomColors()->Add(QStringLiteral("ColorA=00FF00"));
    Answer<TColorDialog>(IDOK, [](TColorDialog* C) {
        EXPECT_EQ(C->Color(), clBlue);
        C->SetColor(TColor(RGB(0x12, 0x34, 0x56)));
    });
    EXPECT_TRUE(D->Execute());
    EXPECT_EQ(Captions, (std::vector<std::string>{"Kolor"}));
    EXPECT_EQ(D->Color(), TColor(RGB(0x12, 0x34, 0x56)));
    // The user's own colours come back, the first as given.
    EXPECT_EQ(D->CustomColors()->Values(QStringLiteral("ColorA")), QStringLiteral("00FF00"));
    EXPECT_FALSE(D->CustomColors()->Values(QStringLiteral("ColorP")).isEmpty());
    // A system colour goes in as its value.
    D->SetColor(clWindow);
    Answer<TColorDialog>(IDOK, nullptr);
    EXPECT_TRUE(D->Execute());
    EXPECT_EQ(D->Color(), TColor(ColorToRGB(clWindow)));
    Answer<TColorDialog>(IDCANCEL, [](TColorDialog* C) { C->SetColor(clRed); });
    EXPECT_FALSE(D->Execute());
}

TEST_F(DialogTest, AColourChosenInTheDialogItselfComesBack) {
    auto* D = new TColorDialog(Form);
    SetModalHook([](const TModalEvent& E) {
        if (E.Kind != TModalKind::CommonDialog || E.Phase != TModalPhase::Opened) return;
        auto* Q = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(Q, nullptr);
        EXPECT_EQ(Q->windowTitle(), QStringLiteral("Kolor"));
        Q->setCurrentColor(QColor(0xAA, 0xBB, 0xCC));
        Q->accept();
    });
    EXPECT_TRUE(D->Execute());
    EXPECT_EQ(D->Color(), TColor(RGB(0xAA, 0xBB, 0xCC)));
}

TEST_F(DialogTest, PrintDialogTakesCopiesAndPages) {
    QPrinter Printer(QPrinter::HighResolution);
    Printer.setOutputFormat(QPrinter::PdfFormat);
    SetDialogPrinter(&Printer);
    auto* D = new TPrintDialog(Form);
    D->SetMinPage(1);
    D->SetMaxPage(10);
    D->SetOptions(TPrintDialogOptions{poPageNums});
    Answer<TPrintDialog>(IDOK, [](TPrintDialog* P) {
        P->SetCopies(3);
        P->SetCollate(true);
        P->SetPrintRange(prPageNums);
        P->SetFromPage(2);
        P->SetToPage(4);
    });
    EXPECT_TRUE(D->Execute());
    EXPECT_EQ(Captions, (std::vector<std::string>{"Drukuj"}));
    EXPECT_EQ(D->Copies(), 3);
    EXPECT_TRUE(D->Collate());
    EXPECT_EQ(D->PrintRange(), prPageNums);
    EXPECT_EQ(D->FromPage(), 2);
    EXPECT_EQ(D->ToPage(), 4);
    // The printer has them too.
    EXPECT_EQ(Printer.copyCount(), 3);
    EXPECT_EQ(Printer.fromPage(), 2);
    // And the class library's printer, which prints the document.
    EXPECT_EQ(::Printer()->PrinterName(), QStringLiteral("PDF"));
    EXPECT_EQ(::Printer()->Copies(), 3);
    ::Printer()->SetCopies(1);
    Answer<TPrintDialog>(IDCANCEL, nullptr);
    EXPECT_FALSE(D->Execute());
    SetDialogPrinter(nullptr);
}

TEST_F(DialogTest, PrinterSetupDialogTakesOrientationAndPaper) {
    QPrinter Printer(QPrinter::HighResolution);
    Printer.setOutputFormat(QPrinter::PdfFormat);
    SetDialogPrinter(&Printer);
    auto* D = new TPrinterSetupDialog(Form);
    Answer<TPrinterSetupDialog>(IDOK, [](TPrinterSetupDialog* P) {
        P->SetOrientation(poLandscape);
        P->SetPaperName(QStringLiteral("A5"));
    });
    EXPECT_TRUE(D->Execute());
    EXPECT_EQ(Captions, (std::vector<std::string>{"Ustawienia wydruku"}));
    EXPECT_EQ(D->Orientation(), poLandscape);
    EXPECT_EQ(D->PaperName(), QStringLiteral("A5"));
    EXPECT_EQ(Printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(::Printer()->Landscape());
    EXPECT_EQ(::Printer()->DevMode().dmPaperSize, DMPAPER_A5);
    ::Printer()->SetPrinterIndex(-1);  // back to the default settings
    SetDialogPrinter(nullptr);
}

TEST_F(DialogTest, OpenAndSaveDialogsAnsweredByTheSink) {
    TFileDialogTestSink Sink;
    auto* Open = new TOpenDialog(Form);
    Open->SetFilter(QStringLiteral("Projekty|*.ard|Wszystkie|*.*"));
    Open->SetTitle(QStringLiteral("Otwórz projekt"));
    Sink.QueueChoice(QStringLiteral("/tmp/dom.ard"));
    EXPECT_TRUE(Open->Execute());
    EXPECT_EQ(Open->FileName(), QStringLiteral("/tmp/dom.ard"));
    EXPECT_EQ(Sink.Last().Title, QStringLiteral("Otwórz projekt"));
    EXPECT_EQ(Sink.Last().Kind, TFileDialogKind::Open);
    auto* Save = new TSaveDialog(Form);
    Sink.QueueCancel();
    EXPECT_FALSE(Save->Execute());
    EXPECT_EQ(Sink.Last().Kind, TFileDialogKind::Save);
}
