// The common dialogs answered by the test hook: the hook hears each one open, sets the component's values
// as a user would choose them and closes it; the open and save dialogs go to a file-dialog test sink.
#include "ControlsSupport.h"

#include "platform/controls/Dialogs.h"
#include "platform/printing/Printer.h"

#include <QApplication>
#include <QColorDialog>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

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

namespace {
// Key presses of Text sent to W as the keyboard sends them.
void SendKeys(QWidget* W, const QString& Text) {
    for (QChar Ch : Text) {
        QKeyEvent Press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(Ch));
        QCoreApplication::sendEvent(W, &Press);
        QKeyEvent Release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(Ch));
        QCoreApplication::sendEvent(W, &Release);
    }
}
}  // namespace

// On a loaded machine the user's typing may reach the save dialog before the dialog's own step that gives
// the name the keyboard and selects its text: whether the first keys reach the name or another control
// (the list), the name is all that was typed (the step selected the first part, and the rest replaced
// it; keys sent to the list were lost; either way the file went under another name).
TEST_F(DialogTest, ANameTypedBeforeTheSaveDialogsFocusStepIsKeptWhole) {
    for (const char* First : {"fileNameEdit", "listView"}) {
        SCOPED_TRACE(First);
        QTemporaryDir Dir;
        ASSERT_TRUE(Dir.isValid());
        auto* Save = new TSaveDialog(Form);
        Save->SetTitle(QStringLiteral("Zachowaj projekt"));
        Save->SetInitialDir(Dir.path());
        QString After;
        SetModalHook([&](const TModalEvent& E) {
            if (E.Phase != TModalPhase::Opened) return;
            auto* D = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(D, nullptr);
            auto* Edit = D->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* To = D->findChild<QWidget*>(QLatin1String(First));
            ASSERT_NE(Edit, nullptr);
            ASSERT_NE(To, nullptr);
            // The first half now, as the dialog shows: its first key to that control, the next ones where
            // the keyboard is then (as the display delivers them); the rest once the dialog's queued steps
            // have run.
            SendKeys(To, QStringLiteral("k"));
            SendKeys(D->focusWidget() ? D->focusWidget() : To, QStringLiteral("otłow"));
            const auto Close = E.Close;
            QTimer::singleShot(0, D, [Edit, Close, &After] {
                SendKeys(Edit->window()->focusWidget() ? Edit->window()->focusWidget() : Edit, QStringLiteral("nia.ard"));
                After = Edit->text();
                Close(IDOK);
            });
        });
        EXPECT_TRUE(Save->Execute());
        SetModalHook(nullptr);
        EXPECT_EQ(After, QStringLiteral("kotłownia.ard"));
        EXPECT_EQ(Save->FileName(), Dir.filePath(QStringLiteral("kotłownia.ard")));
    }
}

// The file dialogs' detail view: the size and the date columns take their whole texts (the Polish date
// and time are longer than the short format Qt sizes the column for) and their headers.
TEST_F(DialogTest, TheFileDialogsDetailColumnsHoldTheirTexts) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    {
        QFile F(Dir.filePath(QStringLiteral("przyklad.ard")));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(QByteArray(1500, 'x'));
        F.close();
        ASSERT_TRUE(F.open(QIODevice::ReadWrite));
        ASSERT_TRUE(F.setFileTime(QDateTime(QDate(2026, 12, 28), QTime(23, 58)), QFileDevice::FileModificationTime));
    }
    auto* Open = new TOpenDialog(Form);
    Open->SetTitle(QStringLiteral("Otwórz projekt"));
    Open->SetInitialDir(Dir.path());
    struct TColumn {
        QString Text;
        int Size = 0, Content = 0, Header = 0;
    } Seen[2];
    bool Read = false;
    SetModalHook([&](const TModalEvent& E) {
        if (E.Phase != TModalPhase::Opened) return;
        auto* D = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(D, nullptr);
        // The user switches to the details.
        D->setViewMode(QFileDialog::Detail);
        auto* Poll = new QTimer(D);
        const auto Close = E.Close;
        auto* Waited = new QElapsedTimer;
        Waited->start();
        QObject::connect(Poll, &QTimer::timeout, D, [&Seen, &Read, D, Poll, Close, Waited] {
            auto* View = D->findChild<QTreeView*>(QStringLiteral("treeView"));
            const QModelIndex Root = View ? View->rootIndex() : QModelIndex();
            int Row = -1;
            for (int R = 0; View && R < View->model()->rowCount(Root); ++R)
                if (View->model()->index(R, 0, Root).data().toString() == QLatin1String("przyklad.ard")) Row = R;
            // At most a minute on a loaded machine.
            if ((Row < 0 || !View->isVisible()) && Waited->elapsed() < 60000) return;
            Poll->stop();
            delete Waited;
            if (Row >= 0) {
                QApplication::processEvents();
                Read = true;
                const int Columns[] = {1, 3};
                for (int I = 0; I < 2; ++I) {
                    Seen[I].Text = View->model()->index(Row, Columns[I], Root).data().toString();
                    Seen[I].Size = View->header()->sectionSize(Columns[I]);
                    Seen[I].Content = static_cast<QAbstractItemView*>(View)->sizeHintForColumn(Columns[I]);
                    Seen[I].Header = View->header()->sectionSizeHint(Columns[I]);
                }
            }
            Close(IDCANCEL);
        });
        Poll->start(10);
    });
    EXPECT_FALSE(Open->Execute());
    SetModalHook(nullptr);
    ASSERT_TRUE(Read);
    EXPECT_EQ(Seen[1].Text, QStringLiteral("28.12.2026 23:58"));
    for (const TColumn& C : Seen) {
        SCOPED_TRACE(C.Text.toStdString());
        EXPECT_GT(C.Content, 0);
        EXPECT_GE(C.Size, C.Content);
        EXPECT_GE(C.Size, C.Header);
    }
}
