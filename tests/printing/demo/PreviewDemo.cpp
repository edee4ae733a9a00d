// The print preview of a table and the plot preview of a drawing as real windows, for the Xvfb tests:
// READY once both are painted, with their places on the screen (VSCROLL: the print preview's scroll bar;
// PAGES: its page count); PAGE n after a key in the print preview, SHOWING n down after any change of
// its page (down: 1 while the left button is held), ZOOM n after a key in the plot preview ("z" zooms
// in, "x" out); "quit" on the standard input ends it.
// With ARD_DEMO_MODE=dialogs it runs the print dialog and then the plot dialog on the PDF printer instead,
// printing the places of their controls (PRINTDLG, PLOTDLG) and PRINTED n / PLOTTED n after each run;
// print and plot to file go to table.pdf and plot.pdf in ARD_DEMO_OUT; ARD_DEMO_MODE=range runs the
// print dialog alone (P_PAGES n: the pages counted; MESSAGE text for each message box). With
// ARD_DEMO_MODE=format it runs the print format dialog and then the plot format dialog (FORMATDLG,
// PLOTFMTDLG with the places of their controls; FORMATTED ok orientation, PLOTFORMATTED ok after each;
// FONTS a|b|... the faces offered once the font page shows), its settings in ARD_DEMO_OUT.
#include "../../DemoRun.h"
#include "catalog/DMActions.h"
#include "catalog/DMSystem.h"
#include "objects/tools/Settings.h"
#include "platform/system/Registry.h"
#include "platform/controls/PlatformControls.h"
#include "platform/printing/Printer.h"
#include "platform/windows/Display.h"
#include "platform/windows/TestServices.h"
#include "printing/PlotDialogs.h"
#include "printing/PlotPreview.h"
#include "printing/PrintDialogs.h"
#include "components/DBControls.h"
#include "components/ExtCheckBox.h"
#include "components/Edits.h"
#include "components/GeneratedLookUps.h"
#include "platform/controls/ComCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "printing/PrintPreview.h"
#include "printing/PrintingInit.h"
#include "tables/Tab.h"

#include <QApplication>

#include <cstdio>

TObject* MakeDemoDrawing();
void FreeDemoDrawing(TObject* Drawing);

namespace {

void Place(const char* What, TWinControl* C, const TRect& R) {
    TPoint A{R.Left, R.Top}, B{R.Right, R.Bottom};
    ClientToScreen(C->Handle(), &A);
    ClientToScreen(C->Handle(), &B);
    std::printf("%s %d %d %d %d\n", What, int(A.X), int(A.Y), int(B.X), int(B.Y));
}

void Center(const char* What, TControl* C) {
    TPoint P{C->Width() / 2, C->Height() / 2};
    auto* W = dynamic_cast<TWinControl*>(C);
    if (W) ClientToScreen(W->Handle(), &P);
    else {
        P = {C->Left() + C->Width() / 2, C->Top() + C->Height() / 2};
        ClientToScreen(C->Parent()->Handle(), &P);
    }
    std::printf("%s %d %d\n", What, int(P.X), int(P.Y));
}

TDM_System* GSystem = nullptr;

// Reports the controls of the print and plot dialogs once each is up.
void ReportDialogs(const TModalEvent& E) {
    static TObject* Reported = nullptr;
    if (E.Kind == TModalKind::MessageBox && E.Phase == TModalPhase::Opened) {
        std::printf("MESSAGE %s\n", E.Text.toUtf8().constData());
        std::fflush(stdout);
    }
    if (E.Kind != TModalKind::Form) return;
    // A new dialog may take the address of the one before it.
    if (E.Phase == TModalPhase::Opened) {
        Reported = nullptr;
        return;
    }
    if (E.Phase != TModalPhase::Idle) return;
    // The print format dialog's font page, once shown: the faces its name combo offers.
    static bool FontsReported = false;
    if (auto* R = dynamic_cast<TF_PrintFormat*>(E.Form); R && !FontsReported && R->PC_Format->ActivePage() == R->TS_Fonts) {
        FontsReported = true;
        TFontLookUp* Faces = GSystem ? GSystem->LUp_FontName : nullptr;
        QStringList Names;
        for (Integer I = 0; Faces && I < Faces->GetCount(); ++I) Names << Faces->GetItem(I)->GetCaption();
        std::printf("FONTS %s\n", Names.join(QLatin1Char('|')).toUtf8().constData());
        std::fflush(stdout);
    }
    if (E.Form == Reported) return;
    auto* F = dynamic_cast<TCustomForm*>(E.Form);
    if (!F || !F->Visible()) return;
    Reported = E.Form;
    Place("DIALOG", F, TRect(0, 0, F->ClientWidth(), F->ClientHeight()));
    if (auto* P = dynamic_cast<TF_Print*>(F)) {
        Center("P_FIRST", P->FirstPage);
        Center("P_LAST", P->LastPage);
        Center("P_COPIES", P->Copies);
        Center("P_SORT", P->SortCopies);
        Center("P_FILE", P->PrintToFile);
        Center("P_OK", P->Btn_Ok);
        std::printf("P_PAGES %s\n", P->LastPage->Text().trimmed().toUtf8().constData());
        std::printf("PRINTDLG\n");
    } else if (auto* Q = dynamic_cast<TF_Plot*>(F)) {
        Center("Q_FIRST", Q->ED_FirstPage);
        Center("Q_LAST", Q->ED_LastPage);
        Center("Q_FILE", Q->CB_PlotToFile);
        Center("Q_OK", Q->Btn_Ok);
        std::printf("PLOTDLG\n");
    } else if (auto* R = dynamic_cast<TF_PrintFormat*>(F)) {
        Center("F_LANDSCAPE", R->RB_Landscape);
        Center("F_OK", R->Btn_Ok);
        const TRect Tab = R->PC_Format->TabRect(R->TS_Fonts->TabIndex());
        Place("F_FONTTAB", R->PC_Format, Tab);
        Place("F_IMGP", R->Img_Portrait, TRect(0, 0, R->Img_Portrait->Width(), R->Img_Portrait->Height()));
        Place("F_IMGL", R->Img_Landscape, TRect(0, 0, R->Img_Landscape->Width(), R->Img_Landscape->Height()));
        std::printf("FORMATDLG\n");
    } else if (auto* T = dynamic_cast<TF_PlotFormat*>(F)) {
        Center("G_CANCEL", T->Btn_Cancel);
        Place("G_IMGP", T->Img_Portrait, TRect(0, 0, T->Img_Portrait->Width(), T->Img_Portrait->Height()));
        Place("G_IMGL", T->Img_Landscape, TRect(0, 0, T->Img_Landscape->Width(), T->Img_Landscape->Height()));
        std::printf("PLOTFMTDLG\n");
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    PrepareDisplay();
    QApplication App(argc, argv);
    InitializePlatformControls();
    InitializePrinting();
    SetSystemPrintersEnabled(false);
    Printer()->Refresh();

    TPageLayOut Layout(nullptr);
    TTabData Data(nullptr);
    Data.HeaderLines()->Add(QStringLiteral("  Lp.") + TabSeparator + QStringLiteral("Nazwa               ") + TabSeparator +
                            QStringLiteral(" Ilość"));
    Data.CountColumns();
    Data.MeasureHeader();
    Data.OnGetCount = [](TObject*, Integer& N) { N = 130; };
    Data.OnGetLine = [](TObject*, Integer R, String& S) {
        S = QString::number(R + 1).rightJustified(5) + TabSeparator +
            QStringLiteral("Rura miedziana %1").arg(R + 1).leftJustified(20) + TabSeparator +
            QString::number((R * 7) % 100).rightJustified(6);
    };
    TLinesPrintData Job(nullptr);
    Job.SetPageLayOut(&Layout);
    Job.SetLinesData(&Data);
    Job.Header = QStringLiteral("Zestawienie materiałów");
    Job.Footer = QStringLiteral("Strona");

    auto* F1 = new TForm(Application, TCustomForm::TCreateNew{});
    F1->AfterConstruction();
    F1->SetCaption(QStringLiteral("Podgląd wydruku tabeli"));
    F1->SetBounds(10, 10, 480, 640);
    auto* Prev = new TPrintPrev(F1);
    Prev->SetParent(F1);
    Prev->SetColor(clBtnFace);
    Prev->SetAlign(alClient);
    Prev->SetPrintData(&Job);
    F1->SetKeyPreview(true);
    F1->OnKeyUp = [Prev](TObject*, Word&, TShiftState) {
        Prev->Update();
        std::printf("PAGE %d\n", int(Prev->PageIndex() + 1));
        Place("PAGERECT", Prev, Prev->PageRect());
        std::fflush(stdout);
    };

    TPictureLayOut PlotLayout(nullptr);
    PlotLayout.StandardScale = 50;
    TVectPicturesPlotData PlotJob(nullptr);
    PlotJob.SetPictureLayOut(&PlotLayout);
    TObject* Drawing = MakeDemoDrawing();
    PlotJob.AddPicture(Drawing);
    auto* F2 = new TForm(Application, TCustomForm::TCreateNew{});
    F2->AfterConstruction();
    F2->SetCaption(QStringLiteral("Podgląd plotowania rysunku"));
    F2->SetBounds(510, 10, 500, 420);
    auto* Plot = new TPlotPrev(F2);
    Plot->SetParent(F2);
    Plot->SetAlign(alClient);
    Plot->SetPlotData(&PlotJob);
    F2->SetKeyPreview(true);
    F2->OnKeyDown = [Plot](TObject*, Word& Key, TShiftState) {
        if (Key == 'Z') Plot->PlotPrevCommand(ppZoomIn);
        else if (Key == 'X') Plot->PlotPrevCommand(ppZoomOut);
        else return;
        Application->ProcessMessages();
        std::printf("ZOOM %d\n", int(Plot->Scale()));
        Place("SHEET", Plot->SheetWindow(), Plot->SheetWindow()->ClientRect());
        std::fflush(stdout);
    };
    if (qEnvironmentVariable("ARD_DEMO_MODE") == QStringLiteral("format")) {
        // The print format dialog edits through the system module's records, kept in settings.
        SetRegistryFolder(qEnvironmentVariable("ARD_DEMO_OUT") + QStringLiteral("/registry"));
        CreateSettingsStores();
        std::unique_ptr<TDM_Actions, TFreeObject> Actions(Create<TDM_Actions>(nullptr));
        std::unique_ptr<TDM_System, TFreeObject> System(Create<TDM_System>(nullptr));
        GSystem = System.get();
        static TPageLayOut* PLayout = &Layout;
        static TVectPicturesPlotData* QJob = &PlotJob;
        Layout.SetPrinterIndex(0);  // the PDF printer
        PlotLayout.SetPrinterIndex(0);
        SetModalHook(ReportDialogs);
        std::printf("READY\n");
        std::fflush(stdout);
        SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR Id, DWORD) {
            KillTimer(nullptr, Id);
            const bool Ok = RunPrintFormatDialog(PLayout, nullptr);
            std::printf("FORMATTED %d %d\n", int(Ok), int(PLayout->Orientation));
            std::fflush(stdout);
            const bool PlotOk = RunPlotFormatDialog(QJob);
            std::printf("PLOTFORMATTED %d\n", int(PlotOk));
            std::fflush(stdout);
        });
        const int R = RunDemoUntilQuit();
        PlotJob.ClearPictures();
        FreeDemoDrawing(Drawing);
        GSystem = nullptr;
        System.reset();
        Actions.reset();
        FreeSettingsStores();
        return R;
    }
    if (qEnvironmentVariable("ARD_DEMO_MODE") == QStringLiteral("dialogs") ||
        qEnvironmentVariable("ARD_DEMO_MODE") == QStringLiteral("range")) {
        static const bool PlotToo = qEnvironmentVariable("ARD_DEMO_MODE") == QStringLiteral("dialogs");
        static const QString Out = qEnvironmentVariable("ARD_DEMO_OUT");
        static TLinesPrintData* PJob = &Job;
        static TVectPicturesPlotData* QJob = &PlotJob;
        Layout.SetPrinterIndex(0);  // the PDF printer
        PlotLayout.SetPrinterIndex(0);
        Job.OnPrint = [](TObject*, bool& UseDefault) { UseDefault = true; };
        SetPrintFileRunner([](String& F) { F = Out + QStringLiteral("/table.pdf"); return true; });
        SetPlotFileRunner([](String& F) { F = Out + QStringLiteral("/plot.pdf"); return true; });
        SetModalHook(ReportDialogs);
        std::printf("READY\n");
        std::fflush(stdout);
        SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR Id, DWORD) {
            KillTimer(nullptr, Id);
            PJob->ExecutePrint();
            std::printf("PRINTED %d\n", int(PJob->PrintedSheets.size()));
            std::fflush(stdout);
            if (!PlotToo) return;
            QJob->Plot();
            std::printf("PLOTTED %d\n", int(QJob->PlottedSheets.size()));
            std::fflush(stdout);
        });
        const int R = RunDemoUntilQuit();
        PlotJob.ClearPictures();
        FreeDemoDrawing(Drawing);
        return R;
    }
    F1->Show();
    F2->Show();
    // Report once both have painted.
    static TPrintPrev* P1 = Prev;
    static TPlotPrev* P2 = Plot;
    SetTimer(nullptr, 0, 1500, [](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        Place("PRINTPREV", P1, P1->ClientRect());
        Place("PAGERECT", P1, P1->PageRect());
        Place("PLOTPREV", P2, P2->ClientRect());
        Place("SHEET", P2->SheetWindow(), P2->SheetWindow()->ClientRect());
        // The vertical scroll bar: right of the client area, as tall as it.
        TRect W;
        GetWindowRect(P1->Handle(), &W);
        TPoint C{P1->ClientWidth(), 0};
        ClientToScreen(P1->Handle(), &C);
        std::printf("VSCROLL %d %d %d %d\n", int(C.X), int(C.Y), int(W.Right), int(C.Y + P1->ClientHeight()));
        std::printf("PAGES %d\n", int(P1->PageCount()));
        std::printf("PAGE %d\nREADY\n", int(P1->PageIndex() + 1));
        std::fflush(stdout);
        // Whatever turns the page (keys, the scroll bar): "SHOWING n" once the preview changed to it.
        SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
            static Integer Was = P1->PageIndex();
            if (P1->PageIndex() == Was) return;
            Was = P1->PageIndex();
            std::printf("SHOWING %d %d\n", int(Was + 1), int(GetKeyState(VK_LBUTTON) < 0));
            std::fflush(stdout);
        });
    });
    const int R = RunDemoUntilQuit();
    PlotJob.ClearPictures();
    FreeDemoDrawing(Drawing);
    return R;
}
