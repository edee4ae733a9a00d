// The plot dialogs driven headless: the plot dialog's drawings, tabs and range reach the run, its limits,
// the abort dialog stops a plot, the plot format dialog's OK and Cancel, the plot preview window.
#include "DialogSupport.h"
#include "DrawTestSupport.h"

#include "components/Edits.h"
#include "components/LookUpControls.h"
#include "components/TabSets.h"
#include "drawing/DrawState.h"
#include "platform/controls/StdCtrls.h"
#include "platform/windows/WinApi.h"
#include "printing/PlotDialogs.h"
#include "printing/PlotPreview.h"

#include <QDir>
#include <QFile>

namespace {

class PlotDialogs : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        Rec.Dpi = 50;
        Job.SetPictureLayOut(&Layout);
        Job.JobTitle = QStringLiteral("Plot");
        Layout.StandardScale = 50;
        DrawState().PlottedPicture = nullptr;
    }
    void TearDown() override {
        Job.ClearPictures();
        Other.ClearPictures();
        for (TVectPicture* P : Pictures) delete P;
        DrawState().PlottedPicture = nullptr;
        DialogTest::TearDown();
    }
    TVectPicture* AddDrawing(TVectPicturesPlotData& To, const char* Name, Integer W, Integer H) {
        auto* P = new TVectPicture();
        P->NameStr = QString::fromUtf8(Name);
        P->Name = P->NameStr;
        P->BaseLayer->AddObject(new TTestShape(0, 0, W, H));
        Pictures.push_back(P);
        To.AddPicture(P);
        return P;
    }
    static void Type(TNumEdit* E, Integer V) { E->SetText(QString::number(V)); }
    TRecordingPrinter Rec;
    TPrintDeviceScope Scope{&Rec};
    TPictureLayOut Layout{nullptr};
    TVectPicturesPlotData Job{nullptr};
    TPictureLayOut OtherLayout{nullptr};
    TVectPicturesPlotData Other{nullptr};
    std::vector<TVectPicture*> Pictures;
};

TEST_F(PlotDialogs, PlotDialogDrawingsAndRangeReachTheRun) {
    AddDrawing(Job, "Parter", 1500, 1500);  // 4 sheets at 1:50
    AddDrawing(Job, "Piętro", 100, 100);    // 1 sheet
    Then([&](TForm* F) {
        EXPECT_EQ(F->Caption(), QStringLiteral("Plotuj"));
        EXPECT_EQ(F->HelpContext(), 62220);
        EXPECT_EQ(Find<TLabel>(F, "PloterName")->Caption(), QStringLiteral("Rec A"));
        // One job: no tabs.
        EXPECT_FALSE(Find<TQVTabSet>(F, "TS_DataRes")->Visible());
        auto* List = Find<TComboBox>(F, "CB_Pictures");
        ASSERT_EQ(List->Items()->Count(), 3);
        EXPECT_EQ(List->Items()->Strings(0), QStringLiteral("Parter z danymi do obliczeń"));
        EXPECT_EQ(List->Items()->Strings(2), QStringLiteral("Wszystkie rysunki"));
        // Row 0: the first drawing, its 4 sheets.
        EXPECT_EQ(List->ItemIndex(), 0);
        EXPECT_EQ(Find<TNumEdit>(F, "ED_LastPage")->Text().trimmed(), QStringLiteral("4"));
        EXPECT_TRUE(Find<TRadioButton>(F, "RB_PlotAll")->Checked());
        // All drawings: the total.
        List->SetItemIndex(2);
        static_cast<TF_Plot*>(F)->CB_PicturesChange(List);
        EXPECT_EQ(Find<TNumEdit>(F, "ED_LastPage")->Text().trimmed(), QStringLiteral("5"));
        EXPECT_EQ(DrawState().PlottedPicture, nullptr);
        // Sheets 3 to 5 across both drawings, two copies not collated.
        Type(Find<TNumEdit>(F, "ED_FirstPage"), 3);
        EXPECT_TRUE(Find<TRadioButton>(F, "RB_PlotPages")->Checked());
        Type(Find<TNumEdit>(F, "ED_Copies"), 2);
        Find<TButton>(F, "Btn_Ok")->Click();
    });
    Job.Plot();
    using TSheets = std::vector<std::pair<Integer, Integer>>;
    TSheets S;
    for (const auto& P : Job.PlottedSheets) S.emplace_back(P.Document, P.Page);
    EXPECT_EQ(S, (TSheets{{0, 3}, {0, 3}, {0, 4}, {0, 4}, {1, 5}, {1, 5}}));
    EXPECT_FALSE(Job.Aborted);
    // One drawing only: the second, all its sheets.
    Then([&](TForm* F) {
        auto* List = Find<TComboBox>(F, "CB_Pictures");
        List->SetItemIndex(1);
        static_cast<TF_Plot*>(F)->CB_PicturesChange(List);
        EXPECT_EQ(DrawState().PlottedPicture, Pictures[1]);
        EXPECT_EQ(Find<TNumEdit>(F, "ED_LastPage")->Text().trimmed(), QStringLiteral("1"));
        Find<TButton>(F, "Btn_Ok")->Click();
    });
    Job.Plot();
    ASSERT_EQ(Job.PlottedSheets.size(), 1u);
    EXPECT_EQ(Job.PlottedSheets[0].Page, 1);
    // Cancel plots nothing.
    Then([](TForm* F) { Find<TButton>(F, "Btn_Cancel")->Click(); });
    Job.PlottedSheets.clear();
    Rec.Log.clear();
    Job.Plot();
    EXPECT_TRUE(Job.PlottedSheets.empty());
}

// "&Ustawienia" runs the printer set-up and the plot dialog stays open; F1 in a control with a hint shows
// the hint, in one without it (and "Pomoc") the help topics of the plot and plot format dialogs reach the
// help service.
TEST_F(PlotDialogs, SettingsAndHelpOfThePlotDialogs) {
    AddDrawing(Job, "Parter", 100, 100);
    std::vector<QString> SetUps;
    OnCommonDialog = [&](const TModalEvent& E) {
        SetUps.push_back(E.Caption);
        E.Close(IDCANCEL);
    };
    Application->ClearHelpLog();
    auto F1 = [](TWinControl* C) {
        C->SetFocus();
        InputKeyPress(VK_F1);
        Application->ProcessMessages();
    };
    TForm* Seen = nullptr;
    Then([&](TForm* F) {
        Seen = F;
        Find<TButton>(F, "Btn_Setup")->Click();
        EXPECT_EQ(SetUps, (std::vector<QString>{QStringLiteral("Ustawienia wydruku")}));
        F1(Find<TRadioButton>(F, "RB_PlotAll"));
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
    Job.Plot();
    EXPECT_EQ(Job.PlottedSheets.size(), 1u);
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_EQ(Boxes.Last().Text, QStringLiteral("Plotuj wszystkie strony."));
    Then([&](TForm* F) {
        F1(Find<TButton>(F, "Btn_Ok"));
        Find<TButton>(F, "Btn_Help")->Click();
        Find<TButton>(F, "Btn_Cancel")->Click();
    });
    Job.PlotFormat();
    EXPECT_EQ(Application->HelpLog(), (QStringList{QStringLiteral("HelpContext 62220"), QStringLiteral("HelpContext 62220"),
                                                   QStringLiteral("HelpContext 62240"), QStringLiteral("HelpContext 62240")}));
    Application->ClearHelpLog();
}

TEST_F(PlotDialogs, PlotDialogTabsFollowTheChainAndLimitsHold) {
    AddDrawing(Job, "Parter", 100, 100);
    Other.SetPictureLayOut(&OtherLayout);
    OtherLayout.StandardScale = 50;
    TVectPicture* Res = AddDrawing(Other, "Wyniki", 1500, 100);
    Res->ResultPicture = true;
    Job.Caption = QStringLiteral("Dane");
    Other.Caption = QStringLiteral("Wyniki");
    Job.SetNextPicturePlotData(&Other);
    DrawState().PlottedPicture = Res;  // the editor's drawing is in the second job
    Integer GroupChanged = -1;
    Job.OnPictureGroupChange = [&](TObject*, Integer Tab) { GroupChanged = Tab; };
    Then([&](TForm* F) {
        auto* Tabs = Find<TQVTabSet>(F, "TS_DataRes");
        EXPECT_TRUE(Tabs->Visible());
        EXPECT_EQ(Tabs->Tabs()->Count(), 2);
        EXPECT_EQ(Tabs->TabIndex(), 1);
        auto* List = Find<TComboBox>(F, "CB_Pictures");
        EXPECT_EQ(List->Items()->Strings(0), QStringLiteral("Wyniki z wynikami obliczeń"));
        EXPECT_EQ(Find<TNumEdit>(F, "ED_LastPage")->Text().trimmed(), QStringLiteral("2"));
        // Limits: copies 101 refused, then 100 taken.
        Type(Find<TNumEdit>(F, "ED_Copies"), 101);
        Find<TButton>(F, "Btn_Ok")->Click();
    });
    // A range starting past the drawing's 2 sheets is refused; one starting at its last sheet is taken,
    // its end past the sheets too (the run stops at the last one).
    Then([&](TForm* F) {
        Type(Find<TNumEdit>(F, "ED_Copies"), 100);
        Type(Find<TNumEdit>(F, "ED_FirstPage"), 3);
        Type(Find<TNumEdit>(F, "ED_LastPage"), 9999);
        Find<TButton>(F, "Btn_Ok")->Click();
    });
    Then([&](TForm* F) {
        Type(Find<TNumEdit>(F, "ED_FirstPage"), 2);
        Find<TButton>(F, "Btn_Ok")->Click();
    });
    TPlotChoice C;
    ASSERT_TRUE(RunPlotDialog(&Job, Job.TotalPageCount(), QStringLiteral("Rec A"), C));
    ASSERT_EQ(Boxes.Count(), 2);
    EXPECT_EQ(Boxes.Boxes()[0].Text, QStringLiteral("Liczba kopii 101 nie mieści się w zakresie 1 .. 100."));
    EXPECT_EQ(Boxes.Last().Text, QStringLiteral("Numer strony 3 nie mieści się w zakresie 1 .. 2."));
    EXPECT_EQ(C.Tab, 1);
    EXPECT_EQ(C.Copies, 100);
    EXPECT_EQ(C.FirstPage, 2);
    EXPECT_EQ(C.LastPage, 9999);
    EXPECT_TRUE(C.OneDrawing);
    // Another tab: the first job's handler hears of it and the list follows.
    Then([&](TForm* F) {
        auto* Tabs = Find<TQVTabSet>(F, "TS_DataRes");
        bool Allow = true;
        Tabs->OnChange(Tabs, 0, Allow);
        EXPECT_EQ(GroupChanged, 0);
        EXPECT_EQ(Find<TComboBox>(F, "CB_Pictures")->Items()->Strings(0), QStringLiteral("Parter z danymi do obliczeń"));
        Find<TButton>(F, "Btn_Ok")->Click();
    });
    ASSERT_TRUE(RunPlotDialog(&Job, Job.TotalPageCount(), QStringLiteral("Rec A"), C));
    EXPECT_EQ(C.Tab, 0);
    // A job of the current drawing only shows its name instead of the list.
    Job.SetNextPicturePlotData(nullptr);
    Job.PlotingCurentPicture = true;
    Then([&](TForm* F) {
        EXPECT_FALSE(Find<TComboBox>(F, "CB_Pictures")->Visible());
        EXPECT_EQ(Find<TLabel>(F, "L_CurentPicture")->Caption(), QStringLiteral("Parter"));
        Find<TButton>(F, "Btn_Cancel")->Click();
    });
    EXPECT_FALSE(RunPlotDialog(&Job, 1, QStringLiteral("Rec A"), C));
}

TEST_F(PlotDialogs, AbortDialogStopsThePlot) {
    AddDrawing(Job, "Parter", 1500, 1500);
    AddDrawing(Job, "Piętro", 100, 100);
    Job.OnPlotSheet = [&](TObject*, Integer Page, bool&) {
        TF_PlotAbort* D = Job.AbortDialog;
        ASSERT_TRUE(D);
        EXPECT_EQ(D->Caption(), QStringLiteral("Plotowanie"));
        EXPECT_EQ(D->Btn_Abort->Caption(), QStringLiteral("Przerwij plotowanie"));
        if (Page == 2) { EXPECT_EQ(D->Page->Caption(), QStringLiteral("Plotowana jest 1 strona")); }
        if (Page == 3) D->Btn_Abort->Click();
    };
    Rec.Log.clear();
    Job.PlotWith(TPlotChoice{});
    EXPECT_TRUE(Job.Aborted);
    EXPECT_EQ(Job.PlottedSheets.size(), 2u);
    // No further drawing was started; the one begun is a whole document.
    EXPECT_EQ(Rec.Log, (std::vector<std::string>{"begin Plot", "page", "end"}));
    EXPECT_EQ(Job.AbortDialog, nullptr);
}

// Plot to file over earlier files: a run stopped in its second drawing, or failed there, leaves both
// earlier files as they were (the first drawing's finished document included) and nothing beside them,
// and says so; a whole run replaces both.
TEST_F(PlotDialogs, FilesAreReplacedOnlyByAWholeRun) {
    SetPrintDevice(nullptr);
    Layout.SetPrinterIndex(0);  // the PDF printer
    AddDrawing(Job, "Parter", 1500, 1500);  // sheets 1 to 4
    AddDrawing(Job, "Piętro", 100, 100);    // sheet 5
    const QString Folder = TestTempFolder() + QStringLiteral("/replace-plot");
    QDir(Folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(Folder));
    const QStringList Names{QStringLiteral("plan (2).pdf"), QStringLiteral("plan.pdf")};
    const QString Nothing =
        QStringLiteral("Plotowanie nie zostało ukończone: nic nie zapisano do pliku %1.").arg(Folder + QStringLiteral("/plan.pdf"));
    enum TEnd { Stop, Fail, Whole };
    for (TEnd End : {Stop, Fail, Whole}) {
        SCOPED_TRACE(int(End));
        for (const QString& N : Names) {
            QFile F(Folder + QLatin1Char('/') + N);
            ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
            F.write(("earlier " + N).toUtf8());
        }
        Boxes.Clear();
        Job.OnPlotSheet = [&](TObject*, Integer Page, bool&) {
            if (Page != 5) return;
            if (End == Stop) Job.AbortDialog->Btn_Abort->Click();
            if (End == Fail) throw EPrinter(QStringLiteral("Brak papieru."));
        };
        TPlotChoice C;
        C.PlotToFile = true;
        C.FileName = Folder + QStringLiteral("/plan.pdf");
        QString Raised;
        try {
            Job.PlotWith(C);
        } catch (const Exception& E) {
            Raised = E.Message();
        }
        EXPECT_EQ(QDir(Folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), Names);
        for (const QString& N : Names) {
            QFile F(Folder + QLatin1Char('/') + N);
            ASSERT_TRUE(F.open(QIODevice::ReadOnly));
            const QByteArray Now = F.readAll();
            if (End == Whole) EXPECT_TRUE(Now.startsWith("%PDF")) << N.toStdString();
            else EXPECT_TRUE(Now == ("earlier " + N).toUtf8()) << N.toStdString() << ": " << Now.left(16).toStdString();
        }
        switch (End) {
        case Stop:
            EXPECT_TRUE(Job.Aborted);
            EXPECT_TRUE(Job.PlottedFiles.empty());
            ASSERT_EQ(Boxes.Count(), 1);
            EXPECT_EQ(Boxes.Last().Text, Nothing);
            break;
        case Fail:
            EXPECT_EQ(Raised, QStringLiteral("Brak papieru.\n") + Nothing);
            EXPECT_EQ(Boxes.Count(), 0);
            break;
        case Whole:
            EXPECT_FALSE(Job.Aborted);
            EXPECT_TRUE(Raised.isEmpty()) << Raised.toStdString();
            EXPECT_EQ(Job.PlottedFiles, (std::vector<String>{Folder + QStringLiteral("/plan.pdf"), Folder + QStringLiteral("/plan (2).pdf")}));
            if (PdfPageCount(Folder + QStringLiteral("/plan.pdf")) >= 0) {
                EXPECT_EQ(PdfPageCount(Folder + QStringLiteral("/plan.pdf")), 4);
                EXPECT_EQ(PdfPageCount(Folder + QStringLiteral("/plan (2).pdf")), 1);
            }
            break;
        }
    }
    Job.OnPlotSheet = nullptr;
    SetPrintDevice(&Rec);
}

TEST_F(PlotDialogs, PlotFormatOkWritesCancelRestores) {
    AddDrawing(Job, "Parter", 1500, 1500);
    Rec.BandT = 30;
    Layout.SetMargT(0.1);
    Then([&](TForm* F) {
        EXPECT_EQ(F->Caption(), QStringLiteral("Format plotowania"));
        EXPECT_EQ(F->HelpContext(), 62240);
        auto* Scale = Find<TNumEdit>(F, "ED_PlotScale");
        auto* Rows = Find<TComboBox>(F, "CB_StandardScale");
        EXPECT_EQ(Scale->Text(), QStringLiteral("  50"));
        EXPECT_EQ(Rows->ItemIndex(), 2);
        // Measuring raised the top margin to the band.
        EXPECT_EQ(Find<TNumEdit>(F, "ED_MargT")->Text().trimmed(), QStringLiteral("0,30"));
        // Typing selects the user's scale; choosing 1:20 writes "  20".
        Scale->SetText(QStringLiteral("250"));
        EXPECT_EQ(Rows->ItemIndex(), 7);
        Rows->SetItemIndex(1);
        Rows->OnChange(Rows);
        EXPECT_EQ(Scale->Text(), QStringLiteral("  20"));
        // The whole drawing only, for a job of several drawings.
        EXPECT_FALSE(Find<TRadioButton>(F, "RB_PlotWindow")->Enabled());
        Find<TRadioButton>(F, "RB_Landscape")->SetCheckedValue(true);
        Find<TComboBox>(F, "CB_ColorMode")->SetItemIndex(3);
        Find<TNumEdit>(F, "ED_MargL")->SetText(QStringLiteral("100"));
        Find<TButton>(F, "Btn_Ok")->Click();
    });
    Job.PlotFormat();
    EXPECT_EQ(Layout.StandardScale, 20);
    EXPECT_EQ(Layout.Scale, 20);
    EXPECT_EQ(Layout.Orientation, 2);
    EXPECT_EQ(Layout.ColorMode(), 4);
    EXPECT_DOUBLE_EQ(Layout.MargL(), 100);
    EXPECT_TRUE(Layout.PlotAll);
    // The scale's limits: 1001 and 9 refused, 1000 and 10 taken; a margin past 100 refused.
    Then([&](TForm* F) {
        Find<TNumEdit>(F, "ED_PlotScale")->SetText(QStringLiteral("1000"));
        Find<TButton>(F, "Btn_Ok")->Click();
    });
    Job.PlotFormat();
    EXPECT_EQ(Layout.Scale, 1000);
    Boxes.Clear();
    for (const char* Refused : {"1001", "9"}) {
        Then([Refused](TForm* F) {
            Find<TNumEdit>(F, "ED_PlotScale")->SetText(QString::fromLatin1(Refused));
            Find<TButton>(F, "Btn_Ok")->Click();
        });
    }
    Then([&](TForm* F) {
        Find<TNumEdit>(F, "ED_PlotScale")->SetText(QStringLiteral("10"));
        Find<TNumEdit>(F, "ED_MargB")->SetText(QStringLiteral("100,01"));
        Find<TButton>(F, "Btn_Ok")->Click();
    });
    Then([&](TForm* F) {
        Find<TNumEdit>(F, "ED_MargB")->SetText(QStringLiteral("2"));
        Find<TButton>(F, "Btn_Ok")->Click();
    });
    Job.PlotFormat();
    EXPECT_EQ(Boxes.Count(), 3);
    EXPECT_EQ(Layout.Scale, 10);
    EXPECT_EQ(Layout.StandardScale, -1);
    // Cancel: printer, paper and margins as they were.
    Layout.SetPrinterIndex(1);
    Layout.SetMargT(0.1);
    Then([&](TForm* F) {
        auto* Printer = Find<TLookUpComboBox>(F, "CB_Printer");
        Printer->SetItemIndex(1);
        Find<TNumEdit>(F, "ED_MargT")->SetText(QStringLiteral("5"));
        Find<TButton>(F, "Btn_Cancel")->Click();
    });
    Job.PlotFormat();
    EXPECT_EQ(Layout.PrinterIndex(), 1);
    EXPECT_DOUBLE_EQ(Layout.MargT(), 0.1);
    EXPECT_EQ(Layout.Scale, 10);
}

TEST_F(PlotDialogs, PlotPreviewWindowZoomsAndPlots) {
    AddDrawing(Job, "Parter", 1500, 1500);
    Integer Zoomed = 0;
    bool Plotted = false;
    Then([&](TForm* F) {
        auto* W = static_cast<TF_PlotPrevCurent*>(F);
        EXPECT_EQ(F->Caption(), QStringLiteral("Podgląd plotowania rysunku"));
        EXPECT_EQ(W->PlotPrev->PlotData(), &Job);
        EXPECT_EQ(W->PlotPrev->Scale(), 97);
        W->Btn_ZoomIn->Click();
        Zoomed = W->PlotPrev->Scale();
        W->Btn_Pagenation->Click();
        EXPECT_FALSE(Layout.ShowPagenation);
        // Posted: the plot dialog opens from the preview's own loop.
        PostButtonClick(W->Btn_Plot);
    });
    Then([&](TForm* F) {
        // The plot dialog over the preview.
        EXPECT_EQ(F->Caption(), QStringLiteral("Plotuj"));
        Plotted = true;
        Find<TButton>(F, "Btn_Ok")->Click();
    });
    Then([&](TForm* F) { static_cast<TF_PlotPrevCurent*>(F)->Btn_Close->Click(); });
    ShowPlotPreview(&Job);
    EXPECT_EQ(Zoomed, 150);
    EXPECT_TRUE(Plotted);
    EXPECT_EQ(Job.PlottedSheets.size(), 4u);
    EXPECT_EQ(Job.PlotPreview, nullptr);
}

// The tool bar's scroll buttons move the zoomed sheets a line at a time, back to the start at the edge;
// its help button opens the window's topic.
TEST_F(PlotDialogs, PlotPreviewWindowScrollsAndHelps) {
    AddDrawing(Job, "Parter", 1500, 1500);
    Application->ClearHelpLog();
    Then([&](TForm* F) {
        auto* W = static_cast<TF_PlotPrevCurent*>(F);
        W->PlotPrev->SetScale(300);
        Application->ProcessMessages();
        TControlScrollBar* H = W->PlotPrev->HorzScrollBar();
        TControlScrollBar* V = W->PlotPrev->VertScrollBar();
        ASSERT_EQ(H->Position(), 0);
        ASSERT_EQ(V->Position(), 0);
        W->Btn_ScrollRight->Click();
        W->Btn_ScrollDown->Click();
        W->Btn_ScrollDown->Click();
        const Integer X = H->Position(), Y = V->Position();
        EXPECT_GT(X, 0);
        EXPECT_GT(Y, 0);
        W->Btn_ScrollUp->Click();
        EXPECT_LT(V->Position(), Y);
        EXPECT_GT(V->Position(), 0);
        W->Btn_ScrollLeft->Click();
        W->Btn_ScrollLeft->Click();
        EXPECT_EQ(H->Position(), 0);  // not past the start
        W->Btn_Help->Click();
        W->Btn_Close->Click();
    });
    ShowPlotPreview(&Job);
    EXPECT_EQ(Application->HelpLog(), QStringList{QStringLiteral("HelpContext 62051")});
    Application->ClearHelpLog();
}

}  // namespace
