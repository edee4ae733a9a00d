// The picture object's graphic from the clipboard, through the file dialogs, again from its file and
// saved through the save dialog; the editor's drawing file dialogs.
#include "MiscObjectsSupport.h"

#include "drawing/DrawState.h"
#include "drawing/PictureObject.h"
#include "drawing/config/DrawFileDialogs.h"
#include "platform/graphics/Metafiles.h"
#include "platform/system/Clipboard.h"
#include "platform/system/FileDialogService.h"
#include "platform/system/MessageBox.h"
#include "platform/windows/TestServices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A DWG/DXF image that reads "width height" from its file: what the CAD exchange is to the picture.
class TStubDwg : public IDwgImage {
public:
    // A width of 0 is what IsEmpty() goes by, so a stub stays empty until a file has been read
    // into it.
    Integer W = 0, H = 0;
    String Name;
    // Shared by all stubs, because a test holds only the picture, never the stub or the copy of it
    // that does the saving.
    static inline QStringList Saved;
    bool IsEmpty() const override { return W == 0; }
    void Paint(HDC, const TRect&) override {}
    // The name alone decides: "plan.DXF" gives 9, while "plan.dwg" or a stub that has no name yet
    // gives 10.
    Byte Format() const override { return Name.endsWith(QStringLiteral(".dxf"), Qt::CaseInsensitive) ? 9 : 10; }
    Integer Width() const override { return W; }
    Integer Height() const override { return H; }
    String FileName() const override { return Name; }
    void SetFileName(const String& N) override { Name = N; }
    std::unique_ptr<IDwgImage> Copy() const override { return std::make_unique<TStubDwg>(*this); }
    // Reads the size only. Name is not touched here, so Format() depends on SetFileName() being
    // called or on the copy having brought the name along.
    void LoadFromFile(const String& FileName, bool) override {
        QFile F(FileName);
        if (!F.open(QIODevice::ReadOnly)) throw EInvalidGraphic(QStringLiteral("no file"));
        const QList<QByteArray> Parts = F.readAll().trimmed().split(' ');
        // "1200 800" splits into two parts and is accepted; "x" or "damaged" gives one part and
        // throws before W and H change, so the stub keeps its former size.
        if (Parts.size() != 2) throw EInvalidGraphic(QStringLiteral("no drawing"));
        W = Parts[0].toInt();
        H = Parts[1].toInt();
    }
    // Writes nothing to disk: the name is noted and success reported, so a test can tell a save
    // that was reached from one that was cancelled.
    TSaveResult SaveDrawingAs(const String& FileName, Integer, bool) override {
        Saved << FileName;
        return TSaveResult::Done();
    }
};

// Declare it before the picture in a test: locals are destroyed in reverse order, so the factory
// and the folder then outlive the picture that uses them.
struct TStubCad {
    TStubCad() {
        SetDwgImageFactory([]() -> std::unique_ptr<IDwgImage> { return std::make_unique<TStubDwg>(); });
        // The list is static and would otherwise still hold the names saved by an earlier test.
        TStubDwg::Saved.clear();
    }
    // The factory is set for the whole process, so it is taken back here lest later tests get stub
    // drawings.
    ~TStubCad() { SetDwgImageFactory(nullptr); }
    QTemporaryDir Dir;
    // Writing an existing name replaces its content, which is how a test changes a file behind a
    // picture that has already loaded it. F closes on return, so the content is complete when the
    // caller gets the path.
    String Write(const char* Name, const QByteArray& Content) {
        const String Path = Dir.filePath(QString::fromLatin1(Name));
        QFile F(Path);
        F.open(QIODevice::WriteOnly);
        F.write(Content);
        return Path;
    }
};

std::unique_ptr<TMetafile> Metafile(int W, int H) {
    auto M = std::make_unique<TMetafile>();
    M->SetWidth(W);
    M->SetHeight(H);
    {
        // The block ends the canvas before the metafile is handed out, so callers receive a
        // finished recording.
        TMetafileCanvas C(M.get(), nullptr);
        Rectangle(C.Handle(), 0, 0, W, H);
    }
    return M;
}

QImage RedImage(int W, int H) {
    QImage I(W, H, QImage::Format_RGB32);
    I.fill(Qt::red);
    return I;
}

// A null graphic leaves the clipboard empty, since Clear() runs in either case.
void PutOnClipboard(TGraphic* G) {
    Clipboard()->Open();
    Clipboard()->Clear();
    if (G) Clipboard()->Assign(G);
    Clipboard()->Close();
}

// ---- Clipboard ----

TEST(PictureClipboard, MetafileAsksAboutFillsBitmapGoesByKind) {
    // The sink counts every box of the test, so the numbers checked below accumulate from step to
    // step. Answers are queued before the call that asks, because the question comes up inside
    // that call.
    TMessageBoxTestSink Boxes;
    TPictureObject P(5, 5, 15, 15);
    const auto M = Metafile(120, 60);
    PutOnClipboard(M.get());
    // Yes: painted without fills.
    Boxes.QueueAnswer(IDYES);
    ASSERT_TRUE(P.LoadFromClipboard(0));
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_TRUE(Boxes.Last().Text.contains(QStringLiteral("malowany bez wypełnień"))) << Boxes.Last().Text.toStdString();
    EXPECT_FALSE(P.Filled);
    EXPECT_EQ(P.GetPicFormat(), PicFormat::EMF);
    // The size is compared with what the picture itself reports, and the proportion with a
    // tolerance: 120 x 60 should give about 2, and anything from 1.95 to 2.05 passes.
    EXPECT_EQ(P.dX, P.GraphicWidth());
    EXPECT_EQ(P.dY, P.GraphicHeight());
    EXPECT_DOUBLE_EQ(P.Aspect, double(P.GraphicWidth()) / P.GraphicHeight());
    EXPECT_NEAR(P.Aspect, 2.0, 0.05);
    // The object takes the graphic's size but keeps its upper left corner, here the 5, 5 it was
    // constructed with.
    EXPECT_EQ(TPoint(P.X, P.Y), TPoint(5, 5));
    // Any other answer: with fills. Kinds 1 and 2 both take a metafile.
    Boxes.QueueAnswer(IDNO);
    // The metafile is still on the clipboard, as loading does not take it off.
    ASSERT_TRUE(P.LoadFromClipboard(2));
    EXPECT_TRUE(P.Filled);

    TBitmap B;
    B.SetImage(RedImage(40, 20));
    PutOnClipboard(&B);
    // Two questions have been asked by now; the later checks against this number show that neither
    // the bitmap nor the empty clipboard adds one.
    const int Asked = Boxes.Count();
    EXPECT_FALSE(P.LoadFromClipboard(1));  // a bitmap is no metafile
    EXPECT_EQ(P.GetPicFormat(), PicFormat::EMF);
    ASSERT_TRUE(P.LoadFromClipboard(3));
    EXPECT_EQ(Boxes.Count(), Asked);  // no question for a bitmap
    EXPECT_EQ(P.GetPicFormat(), PicFormat::BMP);
    EXPECT_EQ(TPoint(P.dX, P.dY), TPoint(40, 20));
    EXPECT_DOUBLE_EQ(P.Aspect, 2.0);

    // Nothing of the kind: false, the picture stays.
    PutOnClipboard(nullptr);
    EXPECT_FALSE(P.LoadFromClipboard(0));
    EXPECT_EQ(P.GetPicFormat(), PicFormat::BMP);
    EXPECT_EQ(Boxes.Count(), Asked);
}

// ---- Files ----

TEST(PictureFiles, TheDialogStartsAtTheLastFileLoadsAndRemembers) {
    TStubCad Cad;
    TMessageBoxTestSink Boxes;
    TFileDialogTestSink Dialogs;
    const String Plan = Cad.Write("plan.dwg", "1200 800");
    // This state is shared by the program, so it is seeded here and cleared at the end. The path
    // need not exist: it is only the name the dialog should propose.
    DrawState().LastPictureFileName = QStringLiteral("/old/start.dwg");
    TPictureObject P(0, 0, 10, 10);
    // Cancelled: nothing changes.
    Dialogs.QueueCancel();
    // A name of blanks counts as no name, so the dialog falls back to the last file used.
    EXPECT_FALSE(P.LoadFromFileDialog(QStringLiteral("  "), false));
    ASSERT_EQ(Dialogs.Count(), 1);
    EXPECT_EQ(Dialogs.Last().FileName, QStringLiteral("/old/start.dwg"));
    EXPECT_EQ(Dialogs.Last().Kind, TFileDialogKind::Open);
    EXPECT_FALSE(P.HasGraphic());
    // Chosen: loaded and remembered.
    Dialogs.QueueChoice(Plan);
    ASSERT_TRUE(P.LoadFromFileDialog(String(), false));
    EXPECT_EQ(DrawState().LastPictureFileName, Plan);
    EXPECT_EQ(TPoint(P.dX, P.dY), TPoint(1200, 800));
    EXPECT_DOUBLE_EQ(P.Aspect, 1.5);
    EXPECT_EQ(P.GetFileName(), Plan);
    EXPECT_NE(P.DateTime, 0);
    // With the properties: they open on the loaded picture and their answer is the result.
    int Opened = 0;
    // The hook captures Opened by reference, so it has to be removed before this test returns.
    PicturePropertiesDialog = [&](TPictureObject* O, TObject*) {
        ++Opened;
        EXPECT_EQ(O->PaintMode, pmNormal);
        return false;
    };
    // Set to something other than pmNormal on purpose, so that the check inside the hook proves
    // the mode is reset before the properties open.
    P.PaintMode = pmSelected;
    Dialogs.QueueChoice(Plan);
    // The false is the hook's answer, not a failed load; Opened shows that the properties were
    // reached.
    EXPECT_FALSE(P.LoadFromFileDialog(Plan, true));
    EXPECT_EQ(Dialogs.Last().FileName, Plan);
    EXPECT_EQ(Opened, 1);
    // A file that does not load does not open them.
    Dialogs.QueueChoice(Cad.Write("broken.dwg", "x"));
    EXPECT_FALSE(P.LoadFromFileDialog(Plan, true));
    EXPECT_EQ(Opened, 1);
    // The only box of the whole test: neither cancelling nor the properties' refusal reports
    // anything.
    EXPECT_EQ(Boxes.Count(), 1);  // error 20129
    PicturePropertiesDialog = nullptr;
    DrawState().LastPictureFileName.clear();
}

TEST(PictureFiles, UpdateReloadsTheFileAndKeepsTheRestOfTheObject) {
    TStubCad Cad;
    TMessageBoxTestSink Boxes;
    TFileDialogTestSink Dialogs;
    const String Plan = Cad.Write("plan.dwg", "1200 800");
    TPictureObject P(100, 50, 110, 60);
    ASSERT_TRUE(P.LoadFromFile(Plan, false));
    P.ShowFrame = true;
    P.ColorModeF = 7;
    P.IdStr = QStringLiteral("P1");
    // A marker no real load would leave, so a changed value proves that the reload stamped the
    // object again.
    P.DateTime = 1;
    // Same path, new content: the size must go from 1200 x 800 to 600 x 300 while position, frame,
    // colour mode and identifier stay.
    Cad.Write("plan.dwg", "600 300");
    P.UpdateFromFile();
    EXPECT_EQ(TPoint(P.dX, P.dY), TPoint(600, 300));
    EXPECT_EQ(TPoint(P.X, P.Y), TPoint(100, 50));
    EXPECT_TRUE(P.ShowFrame);
    EXPECT_EQ(P.ColorModeF, 7);
    EXPECT_EQ(P.IdStr, QStringLiteral("P1"));
    EXPECT_NE(P.DateTime, 1);
    EXPECT_EQ(Boxes.Count(), 0);
    // A damaged file: reported, the picture stays.
    Cad.Write("plan.dwg", "damaged");
    P.UpdateFromFile();
    EXPECT_EQ(Boxes.Count(), 1);
    // The stub refuses "damaged", and the picture still shows the size from the last good reload.
    EXPECT_EQ(TPoint(P.dX, P.dY), TPoint(600, 300));

    // A missing file: the question names it; No changes nothing.
    QFile::remove(Plan);
    // Box number two; the first was the report about the damaged file.
    Boxes.QueueAnswer(IDNO);
    P.UpdateFromFile();
    ASSERT_EQ(Boxes.Count(), 2);
    EXPECT_TRUE(Boxes.Last().Text.contains(QStringLiteral("Plik '%1' nie został odnaleziony").arg(Plan)))
        << Boxes.Last().Text.toStdString();
    EXPECT_EQ(Dialogs.Count(), 0);
    // Yes: another file is chosen, starting from the missing one.
    const String Other = Cad.Write("other.dxf", "300 300");
    Boxes.QueueAnswer(IDYES);
    Dialogs.QueueChoice(Other);
    P.UpdateFromFile();
    ASSERT_EQ(Dialogs.Count(), 1);
    EXPECT_EQ(Dialogs.Last().FileName, Plan);
    EXPECT_EQ(P.GetFileName(), Other);
    // The format follows the newly chosen file, DWG before and DXF now, while the identifier
    // checked below survives the change.
    EXPECT_EQ(P.GetPicFormat(), PicFormat::DXF);
    EXPECT_EQ(TPoint(P.dX, P.dY), TPoint(300, 300));
    EXPECT_EQ(P.IdStr, QStringLiteral("P1"));
}

TEST(PictureFiles, ChangeFileTakesOnlyAPictureThatLoaded) {
    TStubCad Cad;
    TMessageBoxTestSink Boxes;
    TFileDialogTestSink Dialogs;
    TBitmap B;
    B.SetImage(RedImage(40, 20));
    TPictureObject P(0, 0, 10, 10);
    // Starting from a bitmap makes a kept picture easy to tell from a replaced one, as
    // ChangeFile() is checked by its effect only.
    P.SetGraphic(&B);
    Dialogs.QueueCancel();
    P.ChangeFile(false);
    EXPECT_EQ(P.GetPicFormat(), PicFormat::BMP);
    // The content would satisfy the stub, so it is not the stub's parsing that turns this file
    // down.
    Dialogs.QueueChoice(Cad.Write("scan.bmp", "40 20"));
    P.ChangeFile(false);
    EXPECT_EQ(Boxes.Count(), 1);  // 20129: not a drawing file
    EXPECT_EQ(P.GetPicFormat(), PicFormat::BMP);
    EXPECT_EQ(TPoint(P.dX, P.dY), TPoint(40, 20));
    Dialogs.QueueChoice(Cad.Write("plan.dwg", "500 250"));
    P.ChangeFile(false);
    EXPECT_EQ(P.GetPicFormat(), PicFormat::DWG);
    EXPECT_EQ(TPoint(P.dX, P.dY), TPoint(500, 250));
}

TEST(PictureFiles, SaveAsAsksForTheDrawingsOwnFormat) {
    TStubCad Cad;
    TFileDialogTestSink Dialogs;
    TPictureObject P(0, 0, 10, 10);
    const auto M = Metafile(30, 30);
    P.SetGraphic(M.get());
    // The refusal comes before any dialog is shown, hence the count of 0 that follows.
    EXPECT_FALSE(P.SaveGraphicAs());  // metafiles and bitmaps have no save dialog
    EXPECT_EQ(Dialogs.Count(), 0);
    const String Plan = Cad.Write("plan.dxf", "100 100");
    ASSERT_TRUE(P.LoadFromFile(Plan, false));
    Dialogs.QueueCancel();
    EXPECT_FALSE(P.SaveGraphicAs());
    ASSERT_EQ(Dialogs.Count(), 1);
    EXPECT_EQ(Dialogs.Last().Kind, TFileDialogKind::Save);
    EXPECT_EQ(Dialogs.Last().FileName, Plan);
    EXPECT_EQ(Dialogs.Last().Filter, QStringLiteral("Rysunki DXF (*.dxf)|*.dxf"));
    EXPECT_EQ(Dialogs.Last().DefaultExt, QStringLiteral("dxf"));
    EXPECT_TRUE(TStubDwg::Saved.isEmpty());
    const String Copy = Cad.Dir.filePath(QStringLiteral("copy.dxf"));
    Dialogs.QueueChoice(Copy);
    EXPECT_TRUE(P.SaveGraphicAs());
    // Exactly one name: the cancelled attempt never reached the drawing, and the second used the
    // chosen path rather than the picture's own.
    EXPECT_EQ(TStubDwg::Saved, QStringList{Copy});
}

// ---- The editor's drawing file dialogs ----

TEST(DrawFileDialogs, TitlesFiltersExtensionsAndHelp) {
    struct TCase {
        // The string goes both ways: it brings the proposed name in and carries the chosen one
        // out.
        std::function<bool(String&)> Run;
        TFileDialogKind Kind;
        const char* Title;
        const char* Filter;
        const char* Ext;
        int Help;
    };
    // Filters are pairs of description and pattern separated by bars, compared character for
    // character. The last dialog needs a format as well, so a lambda supplies it; "Dwg" must come
    // out as lower-case "dwg" in filter and extension.
    const TCase Cases[] = {
        {OpenDrawingFileDialog, TFileDialogKind::Open, "Otwórz rysunek",
         "Wszystkie pliki (*.*)|*.dxf;*.dwg;|Rysunki DXF (*.dxf)|*.dxf|Rysunki DWG (*.dwg)|*.dwg", "dxf;dwg,", 60100},
        {SaveDXFDWGFileDialog, TFileDialogKind::Save, "Zachowaj w pliku DXF lub DWG",
         "Wszystkie pliki (*.*)|*.*|Pliki DXF (*.dxf)|*.dxf|Pliki DWG (*.dwg)|*.dwg", "dwg", 60120},
        {SaveEMFWMFFileDialog, TFileDialogKind::Save, "Zachowaj w pliku EMF lub WMF",
         "Wszystkie pliki (*.*)|*.emf;*.wmf|Pliki EMF (*.emf)|*.emf|Pliki WMF (*.wmf)|*.wmf", "emf", 60130},
        {[](String& N) { return SaveDrawingFileDialog(N, QStringLiteral("Dwg")); }, TFileDialogKind::Save,
         "Zachowaj rysunek", "Rysunki DWG (*.dwg)|*.dwg", "dwg", 60110},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Title);
        // A fresh sink for each case keeps queued answers and recorded requests from reaching the
        // next dialog.
        TFileDialogTestSink Dialogs;
        String Name = QStringLiteral("/plans/a.dwg");
        Dialogs.QueueCancel();
        EXPECT_FALSE(C.Run(Name));
        EXPECT_EQ(Name, QStringLiteral("/plans/a.dwg"));
        // Checked before the second run, after which Last() would stand for another request.
        const TFileDialogRequest& R = Dialogs.Last();
        EXPECT_EQ(R.Kind, C.Kind);
        EXPECT_EQ(R.Title, QString::fromUtf8(C.Title));
        EXPECT_EQ(R.Filter, QString::fromUtf8(C.Filter));
        EXPECT_EQ(R.DefaultExt, QString::fromUtf8(C.Ext));
        EXPECT_EQ(R.HelpContext, C.Help);
        Dialogs.QueueChoice(QStringLiteral("/plans/b.dwg"));
        EXPECT_TRUE(C.Run(Name));
        EXPECT_EQ(Name, QStringLiteral("/plans/b.dwg"));
    }
}

// Each of the drawing file dialogs shown as the window the user meets: Qt's own dialog in Polish (its
// captions, the file types by their descriptions alone, the list's dates in Polish formats, whatever
// locale the process has) with the file-name field holding the keyboard and the proposed name selected.
TEST(DrawFileDialogs, TheWindowsSpeakPolishWithTheKeyboardInTheNameField) {
    QTemporaryDir Folder;
    // A file each dialog's first file type lists.
    for (const char* Name : {"przyklad.dxf", "przyklad.emf"}) {
        QFile F(Folder.filePath(QString::fromLatin1(Name)));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("0\nEOF\n");
        F.flush();  // written before the time is set, so that closing changes it no more
        // Day, month and hour are chosen to tell formats apart: 5 March at 14:07 must read
        // 05.03.2026 14:07, which shows the day first, the leading zeros and the 24-hour clock.
        F.setFileTime(QDateTime(QDate(2026, 3, 5), QTime(14, 7)), QFileDevice::FileModificationTime);
    }
    struct TCase {
        const char* Title;
        std::function<bool(String&)> Run;
        QStringList Types;
    };
    const TCase Cases[] = {
        {"Otwórz rysunek", OpenDrawingFileDialog,
         {QStringLiteral("Wszystkie pliki (*.*)"), QStringLiteral("Rysunki DXF (*.dxf)"), QStringLiteral("Rysunki DWG (*.dwg)")}},
        {"Zachowaj w pliku DXF lub DWG", SaveDXFDWGFileDialog,
         {QStringLiteral("Wszystkie pliki (*.*)"), QStringLiteral("Pliki DXF (*.dxf)"), QStringLiteral("Pliki DWG (*.dwg)")}},
        {"Zachowaj w pliku EMF lub WMF", SaveEMFWMFFileDialog,
         {QStringLiteral("Wszystkie pliki (*.*)"), QStringLiteral("Pliki EMF (*.emf)"), QStringLiteral("Pliki WMF (*.wmf)")}},
        {"Zachowaj rysunek", [](String& N) { return SaveDrawingFileDialog(N, QStringLiteral("Dxf")); },
         {QStringLiteral("Rysunki DXF (*.dxf)")}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Title);
        // Filled while the dialog is open and checked after it has closed, because Run() does not
        // return before then.
        struct TSeen {
            QStringList Texts, Types;
            QString Date, Focus, Selected;
        } Seen;
        QElapsedTimer Waited;
        // Installed before Run(), which blocks while the dialog is up; the hook is the only place
        // from which the test can look at the window.
        SetModalHook([&](const TModalEvent& E) {
            if (E.Phase != TModalPhase::Opened) return;
            auto* D = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(D, nullptr);
            // Polled until the list is read and the dialog took the keyboard, then cancelled.
            auto* Poll = new QTimer(D);
            // Copied, because the timer fires after the hook has returned and E is only a
            // reference to its argument.
            const auto Close = E.Close;
            Waited.start();
            QObject::connect(Poll, &QTimer::timeout, D, [&Seen, &Waited, D, Poll, Close] {
                // Qt's file dialog names its detailed list "treeView"; column 0 of its model is
                // the file name and column 3 the modification date.
                auto* View = D->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
                // The model is a tree of folders, so the rows are counted below the folder shown
                // and not from the top. Qt fills it in the background, so the first ticks may find
                // no rows.
                const QModelIndex Root = View ? View->rootIndex() : QModelIndex();
                for (int R = 0; View && R < View->model()->rowCount(Root); ++R)
                    if (View->model()->index(R, 0, Root).data().toString().startsWith(QLatin1String("przyklad.")))
                        Seen.Date = View->model()->index(R, 3, Root).data().toString();
                QWidget* F = QApplication::focusWidget();
                // At most a minute on a loaded machine: what was seen by then is told.
                if ((Seen.Date.isEmpty() || !F) && Waited.elapsed() < 60000) return;
                // Stopped before closing, so that no further tick reads the dialog a second time.
                Poll->stop();
                if (auto* Edit = qobject_cast<QLineEdit*>(F)) Seen.Selected = Edit->selectedText();
                if (F) Seen.Focus = F->objectName();
                // Hidden labels and buttons are passed over, as only what the user sees has to be
                // in Polish.
                for (auto* L : D->findChildren<QLabel*>())
                    if (L->isVisible()) Seen.Texts << L->text();
                for (auto* B : D->findChildren<QPushButton*>())
                    if (B->isVisible()) Seen.Texts << B->text();
                if (auto* Types = D->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
                    for (int I = 0; I < Types->count(); ++I) Seen.Types << Types->itemText(I);
                // Ends the modal run as a cancel, which is why Run() returns false below.
                Close(IDCANCEL);
            });
            Poll->start(10);
        });
        // This file does not exist in the folder; the path opens the dialog there and proposes the
        // name. It does not begin with "przyklad.", so it cannot be taken for a listed file.
        String Name = Folder.filePath(QStringLiteral("plan.dxf"));
        EXPECT_FALSE(C.Run(Name));
        // The hook refers to Seen and Waited, which end with this pass of the loop, so it is
        // removed first.
        SetModalHook({});
        // On failure all the collected captions are printed, which shows what language the dialog
        // used instead.
        EXPECT_TRUE(Seen.Texts.contains(QStringLiteral("Szukaj w:"))) << Seen.Texts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(Seen.Texts.contains(QStringLiteral("Anuluj"))) << Seen.Texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Seen.Types, C.Types);
        EXPECT_EQ(Seen.Date, QStringLiteral("05.03.2026 14:07"));
        EXPECT_EQ(Seen.Focus, QStringLiteral("fileNameEdit"));
        // The whole name is selected, without the folder, so typing replaces it at once.
        EXPECT_EQ(Seen.Selected, QStringLiteral("plan.dxf"));
    }
}

}  // namespace
