// The print dialogs driven headless: the print dialog's choice reaches the run, its limits at their
// boundaries, the abort dialog stops a run, the go-to-page dialog, the format dialog's OK and Cancel, the
// table print preview window.
#include "DialogSupport.h"

#include "components/DBControls.h"
#include "components/Edits.h"
#include "components/ExtCheckBox.h"
#include "components/LookUpControls.h"
#include "platform/controls/ComCtrls.h"
#include "platform/controls/Dialogs.h"
#include "platform/controls/StdCtrls.h"
#include "objects/tools/Messages.h"
#include "objects/windows/Progress.h"
#include "platform/printing/Printer.h"
#include "platform/windows/WinApi.h"
#include "printing/PrintDialogs.h"
#include "printing/PrintPreview.h"
#include "tables/Tab.h"

#include <QDir>
#include <QFile>

namespace {

// A table of Count rows under one header line.
class TRows : public TTabData {
public:
    explicit TRows(Integer Count) : TTabData(nullptr), N(Count) {
        HeaderLines()->Add(QStringLiteral("  Lp.") + TabSeparator + QStringLiteral("Nazwa               "));
        CountColumns();
        MeasureHeader();
        OnGetCount = [this](TObject*, Integer& C) { C = N; };
        OnGetLine = [](TObject*, Integer R, String& S) {
            S = QString::number(R + 1).rightJustified(5) + TabSeparator + QStringLiteral("Wiersz %1").arg(R + 1).leftJustified(20);
        };
    }
    Integer N;
};

class PrintDialogs : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        Rec.Dpi = 127;
        Layout = std::make_unique<TPageLayOut>(nullptr);
        Job = std::make_unique<TLinesPrintData>(nullptr);
        Job->SetPageLayOut(Layout.get());
        Job->JobTitle = QStringLiteral("Test");
        Job->OnPrint = [](TObject*, bool& UseDefault) { UseDefault = true; };
    }
    void TearDown() override {
        Job.reset();
        Layout.reset();
        DialogTest::TearDown();
    }
    // A table of about Pages pages on the recording printer.
    void Table(Integer Pages) {
        Layout->Update();
        Data = std::make_unique<TRows>(1);
        Job->SetLinesData(Data.get());
        Job->BeginPrint(Rec.Canvas(), false, true);
        Data->N = Pages * (Job->LinesPerPage - 1);
        Job->BeginPrint(Rec.Canvas(), false, true);
        ASSERT_EQ(Job->PageCount, Pages);
    }
    static void Type(TNumEdit* E, Integer V) { E->SetText(QString::number(V)); }
    TRecordingPrinter Rec;
    TPrintDeviceScope Scope{&Rec};
    std::unique_ptr<TPageLayOut> Layout;
    std::unique_ptr<TLinesPrintData> Job;
    std::unique_ptr<TRows> Data;
};

TEST_F(PrintDialogs, PrintDialogChoiceReachesTheRunAndCancelPrintsNothing) {
    Table(5);
    TF_Print* Seen = nullptr;
    Then([&](TForm* F) {
        Seen = static_cast<TF_Print*>(F);
        EXPECT_EQ(F->Caption(), QStringLiteral("Drukuj"));
        EXPECT_EQ(F->HelpContext(), 62020);
        EXPECT_EQ(Find<TLabel>(F, "PrinterName")->Caption(), QStringLiteral("Rec A"));
        EXPECT_TRUE(Find<TRadioButton>(F, "PrintAll")->Checked());
        EXPECT_FALSE(Find<TLabel>(F, "L_FirstPage")->Enabled());
        auto* Filter = Find<TComboBox>(F, "Print");
        EXPECT_EQ(Filter->ItemIndex(), 0);
        EXPECT_EQ(Filter->Items()->Strings(2), QStringLiteral("Strony parzyste"));
        EXPECT_EQ(Find<TButton>(F, "Btn_Setup")->Caption(), QStringLiteral("&Ustawienia"));
        EXPECT_EQ(Find<TCheckBox>(F, "SortCopies")->Caption(), QStringLiteral(" Sortuj &kopie"));
        // Typing a page number selects the range and enables its labels.
        Type(Find<TNumEdit>(F, "FirstPage"), 2);
        EXPECT_TRUE(Find<TRadioButton>(F, "PrintPages")->Checked());
        EXPECT_TRUE(Find<TLabel>(F, "L_LastPage")->Enabled());
        Type(Find<TNumEdit>(F, "LastPage"), 9);
        Type(Find<TNumEdit>(F, "Copies"), 2);
        Find<TCheckBox>(F, "SortCopies")->SetCheckedValue(true);
        Filter->SetItemIndex(2);
        Find<TButton>(F, "Btn_Ok")->Click();
    });
    Job->ExecutePrint();
    ASSERT_TRUE(Seen);
    // Pages 2..9 of 5 are 2..5; the even ones, two collated copies.
    EXPECT_EQ(Job->PrintedSheets, (std::vector<Integer>{2, 4, 2, 4}));
    EXPECT_FALSE(Job->Aborted);
    // Cancel: no document at all.
    Rec.Log.clear();
    Then([](TForm* F) { Find<TButton>(F, "Btn_Cancel")->Click(); });
    Job->PrintedSheets.clear();
    Job->ExecutePrint();
    for (const std::string& L : Rec.Log) EXPECT_NE(L.rfind("begin", 0), 0u) << L;
    EXPECT_TRUE(Job->PrintedSheets.empty());
}

// "&Ustawienia" runs the printer set-up (its choice goes to the system's printer) and the print dialog
// stays open; F1 in a control with a hint shows the hint, in one without it the dialog's help topic
// reaches the help service, as "Pomoc" does.
TEST_F(PrintDialogs, SettingsAndHelpKeepThePrintDialogOpen) {
    Table(2);
    std::vector<QString> SetUps;
    OnCommonDialog = [&](const TModalEvent& E) {
        SetUps.push_back(E.Caption);
        static_cast<TPrinterSetupDialog*>(E.Form)->SetOrientation(poLandscape);
        E.Close(IDOK);
    };
    Application->ClearHelpLog();
    TForm* Seen = nullptr;
    auto F1 = [](TWinControl* C) {
        C->SetFocus();
        InputKeyPress(VK_F1);
        Application->ProcessMessages();
    };
    Then([&](TForm* F) {
        Seen = F;
        Find<TButton>(F, "Btn_Setup")->Click();
        EXPECT_EQ(SetUps, (std::vector<QString>{QStringLiteral("Ustawienia wydruku")}));
        EXPECT_EQ(Find<TLabel>(F, "PrinterName")->Caption(), QStringLiteral("Rec A"));
        F1(Find<TNumEdit>(F, "Copies"));
        EXPECT_TRUE(Application->HelpLog().isEmpty());
        F1(Find<TButton>(F, "Btn_Ok"));
        Find<TButton>(F, "Btn_Help")->Click();
        // Nothing else is queued: the dialog's loop is woken for the next step.
        PostMessage(F->Handle(), WM_NULL, 0, 0);
    });
    Then([&](TForm* F) {
        EXPECT_EQ(F, Seen);
        Find<TButton>(F, "Btn_Ok")->Click();
    });
    Job->ExecutePrint();
    EXPECT_TRUE(::Printer()->Landscape());
    ::Printer()->SetPrinterIndex(-1);  // back to the default settings
    EXPECT_EQ(Job->PrintedSheets, (std::vector<Integer>{1, 2}));
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_EQ(Boxes.Last().Text, QStringLiteral("Liczba drukowanych kopii."));
    EXPECT_EQ(Application->HelpLog(), (QStringList{QStringLiteral("HelpContext 62020"), QStringLiteral("HelpContext 62020")}));
    Application->ClearHelpLog();
}

// F1 in a control without a hint, and "Pomoc", open the help topics of the go-to-page and format dialogs.
TEST_F(PrintDialogs, GoToPageAndFormatDialogsOpenTheirHelpTopics) {
    Table(2);
    Application->ClearHelpLog();
    auto F1 = [](TWinControl* C) {
        C->SetFocus();
        InputKeyPress(VK_F1);
        Application->ProcessMessages();
    };
    auto* Form = new TForm(Application, TCustomForm::TCreateNew{});
    Form->AfterConstruction();
    std::unique_ptr<TForm, TFreeObject> Own(Form);
    auto* P = new TPrintPrev(Form);
    P->SetParent(Form);
    P->SetBounds(0, 0, 300, 400);
    P->SetPrintData(Job.get());
    P->PaginateIfNeeded();
    Then([&](TForm* F) {
        F1(Find<TButton>(F, "Btn_Ok"));
        Find<TButton>(F, "Btn_Cancel")->Click();
    });
    P->GoToPage();
    Then([&](TForm* F) {
        F1(Find<TButton>(F, "Btn_Ok"));
        Find<TButton>(F, "Btn_Help")->Click();
        Find<TButton>(F, "Btn_Cancel")->Click();
    });
    EXPECT_FALSE(RunPrintFormatDialog(Layout.get(), nullptr));
    EXPECT_EQ(Application->HelpLog(), (QStringList{QStringLiteral("HelpContext 62010"), QStringLiteral("HelpContext 62040"),
                                                   QStringLiteral("HelpContext 62040")}));
    Application->ClearHelpLog();
}

TEST_F(PrintDialogs, PrintDialogLimitsAtTheirBoundaries) {
    Table(2);
    struct TCase {
        Integer First, Last, Copies;
        const char* Box;  // nullptr: accepted
        Integer Filter = ppAllPages;
    };
    const TCase Cases[] = {
        {0, 2, 1, "Numer strony 0 nie mieści się w zakresie 1 .. 9999."},
        {1, 10000, 1, "Numer strony 10000 nie mieści się w zakresie 1 .. 9999."},
        {3, 2, 1, "Zły zakres drukowanych stron. Numer ostatniej drukowanej strony 2 nie może być mniejszy od pierwszej drukowanej 3."},
        {1, 2, 0, "Liczba kopii 0 nie mieści się w zakresie 1 .. 100."},
        {1, 2, 101, "Liczba kopii 101 nie mieści się w zakresie 1 .. 100."},
        {1, 9999, 100, nullptr},
        {2, 2, 1, nullptr},
        // A range that starts past the last of the 2 pages would print nothing.
        {3, 4, 1, "Numer strony 3 nie mieści się w zakresie 1 .. 2."},
        {2, 9999, 1, nullptr},
        // The odd or even filter over one page of the other kind would print nothing too; the range is
        // the pages there are.
        {1, 1, 1, "W zakresie stron 1 .. 1 nie ma żadnej strony parzystej.", ppEvenPages},
        {2, 2, 1, "W zakresie stron 2 .. 2 nie ma żadnej strony nieparzystej.", ppOddPages},
        {2, 9999, 1, "W zakresie stron 2 .. 2 nie ma żadnej strony nieparzystej.", ppOddPages},
        {2, 2, 1, nullptr, ppEvenPages},
        {1, 2, 1, nullptr, ppEvenPages},
        {1, 2, 1, nullptr, ppOddPages},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Box ? C.Box : "accepted");
        Boxes.Clear();
        bool StillOpen = false;
        Then([&](TForm* F) {
            Type(Find<TNumEdit>(F, "FirstPage"), C.First);
            Type(Find<TNumEdit>(F, "LastPage"), C.Last);
            Type(Find<TNumEdit>(F, "Copies"), C.Copies);
            Find<TComboBox>(F, "Print")->SetItemIndex(C.Filter);
            Find<TButton>(F, "Btn_Ok")->Click();
        });
        Then([&](TForm* F) {
            // Reached only while the dialog is still open after OK.
            StillOpen = true;
            Find<TButton>(F, "Btn_Cancel")->Click();
        });
        TPrintChoice Choice;
        const bool Ok = RunPrintDialog(Job.get(), QStringLiteral("Rec A"), Choice);
        if (!C.Box) {
            EXPECT_TRUE(Ok);
            EXPECT_EQ(Boxes.Count(), 0);
            EXPECT_EQ(Choice.LastPage, C.Last);
            EXPECT_EQ(Choice.Copies, C.Copies);
            // The step for a dialog left open is not needed.
            Steps.clear();
        } else {
            EXPECT_FALSE(Ok);
            EXPECT_TRUE(StillOpen);
            ASSERT_EQ(Boxes.Count(), 1);
            EXPECT_EQ(Boxes.Last().Text, QString::fromUtf8(C.Box));
        }
    }
    // The run itself given such a range: no document, the box, and the run not taken for a printed one.
    Boxes.Clear();
    Rec.Log.clear();
    TPrintChoice Past;
    Past.PrintPages = true;
    Past.FirstPage = 3;
    Past.LastPage = 4;
    Job->PrintWith(Past);
    EXPECT_TRUE(Job->Aborted);
    EXPECT_TRUE(Job->PrintedSheets.empty());
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_EQ(Boxes.Last().Text, QStringLiteral("Numer strony 3 nie mieści się w zakresie 1 .. 2."));
    EXPECT_EQ(std::count(Rec.Log.begin(), Rec.Log.end(), std::string("end")), 0) << Rec.Log.size();
    // And a run whose filter leaves no page of its range says so: pages 1 to 1 (and 1 to 3 of 2), even.
    for (Integer Last : {1, 3}) {
        Boxes.Clear();
        Rec.Log.clear();
        TPrintChoice Even;
        Even.PrintPages = true;
        Even.FirstPage = 1;
        Even.LastPage = Last;
        Even.Filter = ppEvenPages;
        Job->PrintWith(Even);
        if (Last == 3) {
            EXPECT_FALSE(Job->Aborted);
            EXPECT_EQ(Job->PrintedSheets, std::vector<Integer>{2});
            EXPECT_EQ(Boxes.Count(), 0);
            continue;
        }
        EXPECT_TRUE(Job->Aborted);
        EXPECT_TRUE(Job->PrintedSheets.empty());
        ASSERT_EQ(Boxes.Count(), 1);
        EXPECT_EQ(Boxes.Last().Text, QStringLiteral("W zakresie stron 1 .. 1 nie ma żadnej strony parzystej."));
        EXPECT_EQ(std::count(Rec.Log.begin(), Rec.Log.end(), std::string("end")), 0) << Rec.Log.size();
    }
}

TEST_F(PrintDialogs, AbortDialogStopsTheRunAndSaysItWasStopped) {
    Table(4);
    // A window of the application (a preview) cannot be used while the run is in it.
    auto* Other = new TForm(Application, TCustomForm::TCreateNew{});
    Other->AfterConstruction();
    std::unique_ptr<TForm, TFreeObject> Own(Other);
    Other->Show();
    bool OtherDisabled = false;
    QString Label;
    Job->OnPrintSheet = [&](TObject*, Integer Page, bool&) {
        TF_PrintAbort* D = Job->AbortDialog;
        ASSERT_TRUE(D);
        OtherDisabled = !IsWindowEnabled(Other->Handle());
        EXPECT_TRUE(IsWindowEnabled(D->Handle()));
        EXPECT_TRUE(D->Visible());
        EXPECT_EQ(D->Caption(), QStringLiteral("Drukowanie"));
        EXPECT_EQ(D->PrinterName->Caption(), QStringLiteral("Rec A"));
        if (Page == 2) Label = D->Page->Caption();
        if (Page == 3) D->Btn_Abort->Click();
    };
    Rec.Log.clear();
    Job->PrintWith(TPrintChoice{});
    EXPECT_EQ(Label, QStringLiteral("Drukowana jest 1 strona"));
    EXPECT_EQ(Job->PrintedSheets, (std::vector<Integer>{1, 2}));
    EXPECT_TRUE(Job->Aborted);
    EXPECT_EQ(Job->AbortDialog, nullptr);
    EXPECT_TRUE(OtherDisabled);
    EXPECT_TRUE(IsWindowEnabled(Other->Handle()));
    // The pages printed make a whole document.
    EXPECT_EQ(Rec.Log, (std::vector<std::string>{"begin Test", "page", "end"}));
    // The next run starts afresh.
    Job->OnPrintSheet = nullptr;
    Job->PrintWith(TPrintChoice{});
    EXPECT_FALSE(Job->Aborted);
    EXPECT_EQ(Job->PrintedSheets.size(), 4u);
}

// Print to file over an earlier file: a run stopped with "Przerwij drukowanie", failed half way, or
// refused at once for a read-only file or folder leaves the earlier file byte for byte and no other file
// beside it, and says that nothing was written; a run that completes replaces it with the whole document,
// the file's permissions kept.
TEST_F(PrintDialogs, AFileIsReplacedOnlyByAWholeRun) {
    SetPrintDevice(nullptr);
    Layout->SetPrinterIndex(0);  // the PDF printer
    Data = std::make_unique<TRows>(400);
    Job->SetLinesData(Data.get());
    const QString Folder = TestTempFolder() + QStringLiteral("/replace");
    QDir(Folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(Folder));
    const QString File = Folder + QStringLiteral("/wydruk.pdf");
    const QByteArray Earlier("%PDF-1.4 the earlier print\n");
    const QString Nothing = QStringLiteral("Drukowanie nie zostało ukończone: nic nie zapisano do pliku %1.").arg(File);
    enum TEnd { Stop, Fail, ReadOnlyFile, ReadOnlyFolder, Whole };
    for (TEnd End : {Stop, Fail, ReadOnlyFile, ReadOnlyFolder, Whole}) {
        SCOPED_TRACE(int(End));
        {
            QFile F(File);
            ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
            F.write(Earlier);
        }
        QFile::setPermissions(File, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        Boxes.Clear();
        Job->OnPrintSheet = [&](TObject*, Integer Page, bool&) {
            if (Page != 3) return;
            if (End == Stop) Job->AbortDialog->Btn_Abort->Click();
            if (End == Fail) throw EPrinter(QStringLiteral("Brak papieru."));
        };
        TPrintChoice C;
        C.PrintToFile = true;
        C.FileName = File;
        if (End == ReadOnlyFile) QFile::setPermissions(File, QFile::ReadOwner | QFile::ReadGroup);
        if (End == ReadOnlyFolder) QFile::setPermissions(Folder, QFile::ReadOwner | QFile::ExeOwner);
        QString Raised;
        try {
            Job->PrintWith(C);
        } catch (const Exception& E) {
            Raised = E.Message();
        }
        QFile::setPermissions(Folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (End == ReadOnlyFile) QFile::setPermissions(File, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        EXPECT_EQ(QDir(Folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("wydruk.pdf")});
        QFile F(File);
        ASSERT_TRUE(F.open(QIODevice::ReadOnly));
        const QByteArray Now = F.readAll();
        const QFileDevice::Permissions Mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                              QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                              QFile::ExeOther;
        EXPECT_EQ(QFile::permissions(File) & Mode, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        switch (End) {
        case Stop:
            EXPECT_TRUE(Job->Aborted);
            EXPECT_TRUE(Now == Earlier) << Now.left(16).toStdString();
            ASSERT_EQ(Boxes.Count(), 1);
            EXPECT_EQ(Boxes.Last().Text, Nothing);
            break;
        case Fail:
            EXPECT_TRUE(Now == Earlier) << Now.left(16).toStdString();
            EXPECT_EQ(Raised, QStringLiteral("Brak papieru.\n") + Nothing);
            EXPECT_EQ(Boxes.Count(), 0);
            break;
        case ReadOnlyFile:
        case ReadOnlyFolder:
            EXPECT_TRUE(Now == Earlier) << Now.left(16).toStdString();
            EXPECT_EQ(Raised, LoadMessageText(10345, {File}) + QLatin1Char('\n') + Nothing);
            EXPECT_EQ(Boxes.Count(), 0);
            break;
        case Whole:
            EXPECT_FALSE(Job->Aborted);
            EXPECT_TRUE(Raised.isEmpty()) << Raised.toStdString();
            EXPECT_EQ(Boxes.Count(), 0);
            EXPECT_TRUE(Now.startsWith("%PDF"));
            EXPECT_FALSE(Now == Earlier);
            if (PdfPageCount(File) >= 0) {
                EXPECT_EQ(PdfPageCount(File), Job->PageCount);
            }
            break;
        }
    }
    // A printer ends a stopped run's document: the sheets printed are out.
    SetPrintDevice(&Rec);
    Job->OnPrintSheet = [&](TObject*, Integer Page, bool&) {
        if (Page == 3) Job->AbortDialog->Btn_Abort->Click();
    };
    Rec.Log.clear();
    Job->PrintWith(TPrintChoice{});
    EXPECT_TRUE(Job->Aborted);
    EXPECT_EQ(std::count(Rec.Log.begin(), Rec.Log.end(), std::string("end")), 1);
}

TEST_F(PrintDialogs, GoToPageDialogAndItsLimit) {
    Table(4);
    auto* Form = new TForm(Application, TCustomForm::TCreateNew{});
    Form->AfterConstruction();
    std::unique_ptr<TForm, TFreeObject> Own(Form);
    auto* P = new TPrintPrev(Form);
    P->SetParent(Form);
    P->SetBounds(0, 0, 300, 400);
    P->SetPrintData(Job.get());
    P->PaginateIfNeeded();
    ASSERT_EQ(P->PageCount(), 4);
    // 10001 is refused and the dialog stays; 3 goes to page 3.
    Then([&](TForm* F) {
        EXPECT_EQ(F->Caption(), QStringLiteral("Pokaż stronę"));
        auto* E = Find<TNumEdit>(F, "ED_pageNo");
        EXPECT_EQ(E->Text().trimmed(), QStringLiteral("1"));
        E->SetText(QStringLiteral("10001"));
        Find<TButton>(F, "Btn_Ok")->Click();
    });
    Then([&](TForm* F) {
        auto* E = Find<TNumEdit>(F, "ED_pageNo");
        E->SetText(QStringLiteral("3"));
        Find<TButton>(F, "Btn_Ok")->Click();
    });
    P->GoToPage();
    EXPECT_EQ(P->PageIndex(), 2);
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_EQ(Boxes.Last().Text, QStringLiteral("Podany numer strony 10001 nie mieści się w zakresie 1 .. 10000."));
    // 10000 is a page number; the preview lowers it to its last page. Cancel changes nothing.
    Then([&](TForm* F) {
        Find<TNumEdit>(F, "ED_pageNo")->SetText(QStringLiteral("10000"));
        Find<TButton>(F, "Btn_Ok")->Click();
    });
    P->GoToPage();
    EXPECT_EQ(P->PageIndex(), 3);
    Then([&](TForm* F) {
        Find<TNumEdit>(F, "ED_pageNo")->SetText(QStringLiteral("1"));
        Find<TButton>(F, "Btn_Cancel")->Click();
    });
    P->GoToPage();
    EXPECT_EQ(P->PageIndex(), 3);
}

TEST_F(PrintDialogs, FormatDialogOkWritesTheLayoutCancelRestoresIt) {
    Rec.BandL = 42;  // the printable area starts 4.2 mm from the left edge
    Layout->SetMargL(0.3);
    Layout->SetMargT(2.5);
    Layout->Font()->SetSize(10);
    Then([&](TForm* F) {
        EXPECT_EQ(F->Caption(), QStringLiteral("Format wydruku"));
        EXPECT_EQ(F->HelpContext(), 62040);
        auto* PC = Find<TPageControl>(F, "PC_Format");
        // Without a caller's control the dialog opens on the page layout.
        EXPECT_EQ(PC->ActivePage(), Find<TTabSheet>(F, "TS_Page"));
        EXPECT_FALSE(Find<TTabSheet>(F, "TS_Print")->TabVisible());
        EXPECT_EQ(Find<TTabSheet>(F, "TS_Fonts")->Caption(), QStringLiteral("Czcion&ki"));
        // Measuring raised the left margin to the unprintable band.
        EXPECT_EQ(Find<TQVDBEdit>(F, "ED_MargL")->Text().trimmed(), QStringLiteral("0,42"));
        Find<TQVDBEdit>(F, "ED_MargT")->SetText(QStringLiteral("100"));
        Find<TQVDBEdit>(F, "ED_Gutter")->SetText(QStringLiteral("1,5"));
        Find<TQVDBRadioButton>(F, "RB_Landscape")->SetCheckedValue(true);
        auto* Font = static_cast<TF_PrintFormat*>(F)->FontPage;
        Font->ED_Size->SetText(QStringLiteral("12"));
        EXPECT_EQ(Font->LB_Size->ItemIndex(), 4);
        // The font names offered: fixed-pitch TrueType faces only, while the dialog shows.
        const TFontDialogOptions Offered = DM_System()->LUp_FontName->FontOptions();
        EXPECT_TRUE(Offered.Contains(fdFixedPitchOnly));
        EXPECT_TRUE(Offered.Contains(fdTrueTypeOnly));
        Find<TButton>(F, "Btn_Ok")->Click();
    });
    const TFontDialogOptions SharedOptions = DM_System()->LUp_FontName->FontOptions();
    EXPECT_TRUE(RunPrintFormatDialog(Layout.get(), nullptr));
    EXPECT_EQ(DM_System()->LUp_FontName->FontOptions(), SharedOptions);
    EXPECT_DOUBLE_EQ(Layout->MargT(), 100);
    EXPECT_DOUBLE_EQ(Layout->Gutter(), 1.5);
    EXPECT_DOUBLE_EQ(Layout->MargL(), 0.42);
    EXPECT_EQ(Layout->Orientation, 2);
    EXPECT_EQ(Layout->Font()->Size(), 12);
    EXPECT_EQ(Layout->Font()->Charset(), 238);
    // A margin past 100 cm is refused and the dialog stays open.
    Boxes.Clear();
    Then([&](TForm* F) {
        Find<TQVDBEdit>(F, "ED_MargB")->SetText(QStringLiteral("100,01"));
        Find<TButton>(F, "Btn_Ok")->Click();
    });
    Then([&](TForm* F) { Find<TButton>(F, "Btn_Cancel")->Click(); });
    EXPECT_FALSE(RunPrintFormatDialog(Layout.get(), nullptr));
    EXPECT_GE(Boxes.Count(), 1);
    EXPECT_DOUBLE_EQ(Layout->MargB(), 2.0);
    // Cancel after another printer, paper and margin: the layout as it was, the margin raising too.
    Layout->SetPrinterIndex(0);
    Layout->SetMargL(0.3);
    const Integer Paper = Layout->PaperSize;
    Then([&](TForm* F) {
        // What choosing a printer and a paper in the boxes writes at once.
        System->PF_PrinterIndex->SetAsInteger(2);
        System->PF_PaperSize->SetAsInteger(8);
        EXPECT_EQ(Layout->PrinterIndex(), 2);
        Find<TQVDBEdit>(F, "ED_MargL")->SetText(QStringLiteral("3"));
        Find<TButton>(F, "Btn_Cancel")->Click();
    });
    EXPECT_FALSE(RunPrintFormatDialog(Layout.get(), nullptr));
    EXPECT_EQ(Layout->PrinterIndex(), 0);
    EXPECT_EQ(Layout->PaperSize, Paper);
    EXPECT_DOUBLE_EQ(Layout->MargL(), 0.3);
    EXPECT_DOUBLE_EQ(Layout->MargT(), 100);
}

TEST_F(PrintDialogs, TablePrintPreviewWindowUnderItsSettingsName) {
    TRows Rows(300);
    Rows.SetTabTitle(QStringLiteral("Zestawienie"));
    TF_PrintPrev* Seen = nullptr;
    Integer PagesShown = 0, AfterDown = -1;
    Then([&](TForm* F) {
        Seen = static_cast<TF_PrintPrev*>(F);
        EXPECT_EQ(F->Caption(), QStringLiteral("Podgląd wydruku tabeli"));
        EXPECT_EQ(Seen->SettingsName, QStringLiteral("SysPrint"));
        EXPECT_EQ(Seen->PrintData->JobTitle, QStringLiteral("Drukowanie tabeli"));
        EXPECT_EQ(Seen->PrintData->Header, QStringLiteral("Zestawienie"));
        EXPECT_EQ(Seen->PrintData->LinesData(), &Rows);
        Seen->PrintPrev->PaginateIfNeeded();
        PagesShown = Seen->PrintPrev->PageCount();
        Seen->Btn_PageDown->Click();
        AfterDown = Seen->PrintPrev->PageIndex();
        Seen->PageLayOut->SetMargT(3.25);
        Seen->Btn_Close->Click();
    });
    ShowTabPrintPreview(&Rows, true, QStringLiteral("  "));
    EXPECT_GT(PagesShown, 1);
    EXPECT_EQ(AfterDown, 1);
    // The layout was stored under "SysPrint" and comes back in the next window.
    double Top = 0;
    Then([&](TForm* F) {
        Top = static_cast<TF_PrintPrev*>(F)->PageLayOut->MargT();
        static_cast<TF_PrintPrev*>(F)->Btn_Close->Click();
    });
    ShowTabPrintPreview(&Rows, true, QString());
    EXPECT_DOUBLE_EQ(Top, 3.25);
    // The table's print-preview operation opens it.
    Then([&](TForm* F) {
        EXPECT_TRUE(dynamic_cast<TF_PrintPrev*>(F));
        static_cast<TF_PrintPrev*>(F)->Btn_Close->Click();
    });
    Rows.PrintPreview(true, QString());
}

// The table's print preview shows its scroll bar when it opens, before any page is turned: the bar's
// track and its arrows are on the window's pixels.
TEST_F(PrintDialogs, TablePrintPreviewShowsItsScrollBarOnOpening) {
    TRows Rows(300);
    bool Checked = false;
    Then([&](TForm* F) {
        auto* Form = static_cast<TF_PrintPrev*>(F);
        TPrintPrev* P = Form->PrintPrev;
        Checked = true;
        EXPECT_EQ(P->PageIndex(), 0);
        EXPECT_GT(P->PageCount(), 2);
        EXPECT_TRUE(GetWindowLong(P->Handle(), GWL_STYLE) & WS_VSCROLL);
        const QImage* Img = GetWindowImage(P->Handle());
        ASSERT_TRUE(Img);
        const int Bar = GetSystemMetrics(SM_CXVSCROLL);
        const int X = P->Width() - Bar / 2 - 1;
        ASSERT_GT(P->Height(), 4 * Bar);
        const QRgb Track = ColorRefToQRgb(GetSysColor(COLOR_SCROLLBAR)) & 0xFFFFFF;
        EXPECT_EQ(Img->pixel(X, P->Height() / 2) & 0xFFFFFF, Track);
        // The arrows' glyphs are dark on the button face.
        int Dark = 0;
        for (int Y = P->Height() - Bar; Y < P->Height(); ++Y)
            for (int Xp = P->Width() - Bar; Xp < P->Width(); ++Xp) Dark += qGray(Img->pixel(Xp, Y)) < 64;
        EXPECT_GT(Dark, 3);
        Form->Btn_Close->Click();
    });
    Rows.PrintPreview(true, QString());
    EXPECT_TRUE(Checked);
}

}  // namespace

namespace {

TEST_F(PrintDialogs, PaginationShowsItsProgress) {
    Table(3);
    ASSERT_TRUE(ApplProgress);
    auto* Form = new TForm(Application, TCustomForm::TCreateNew{});
    Form->AfterConstruction();
    std::unique_ptr<TForm, TFreeObject> Own(Form);
    auto* Message = new TEdit(Form);
    Message->SetParent(Form);
    QStringList Seen;
    Message->OnChange = [&](TObject*) { Seen << Message->Text(); };
    ApplProgress->MessageLabel = Message;
    Job->PrintWith(TPrintChoice{});
    ApplProgress->MessageLabel = nullptr;
    EXPECT_TRUE(Seen.contains(QStringLiteral("Podział wydruków na strony, strona 1"))) << Seen.join(u'|').toStdString();
    EXPECT_TRUE(Seen.contains(QStringLiteral("Podział wydruków na strony, strona 3"))) << Seen.join(u'|').toStdString();
    // Finished before the first sheet.
    EXPECT_FALSE(ApplProgress->Active);
    EXPECT_TRUE(Seen.last().isEmpty());
}

}  // namespace
