// The current drawing's plot preview with the editor module on a real display, for the Xvfb test: a
// drawing's plot command opens the preview; once it is up the demo prints the places of its sheet window
// ("SHEET1"), of "Format plotowania" ("FORMATBTN") and of the sheets ("PREVIEW"), then READY. In the plot
// format dialog it prints FORMATDLG with the landscape picture ("IMGL") and OK ("OKBTN"); when the sheet
// window has been laid out again for a landscape sheet, "SHEET2"; in the layer dialog, LAYERSDLG with
// its mode and the button that closes it ("LAYERSOK"); after the layer command, LAYERSEND. When the preview closes: "PLOTTED
// orientation scale" and DONE.
#include "catalog/DMActions.h"
#include "catalog/DMBarPopUpMenus.h"
#include "catalog/DMSystem.h"
#include "drawing/VectPicture.h"
#include "editor/graph/DMGraph.h"
#include "editor/graph/GraphInit.h"
#include "editor/graph/LayerTableEditor.h"
#include "objects/tools/Settings.h"
#include "platform/controls/PlatformControls.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/StdCtrls.h"
#include "platform/printing/Printer.h"
#include "platform/system/Registry.h"
#include "platform/windows/Display.h"
#include "platform/windows/TestServices.h"
#include "printing/PlotDialogs.h"
#include "printing/PlotPreview.h"
#include "server/ServerPaths.h"
#include "tests/DemoRun.h"

#include "DrawTestSupport.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void Place(const char* What, TControl* C) {
    const TPoint A = C->ClientToScreen(TPoint(0, 0));
    std::printf("%s %d %d %d %d\n", What, int(A.X), int(A.Y), int(A.X + C->Width()), int(A.Y + C->Height()));
}

void Center(const char* What, TControl* C) {
    const TPoint P = C->ClientToScreen(TPoint(C->Width() / 2, C->Height() / 2));
    std::printf("%s %d %d\n", What, int(P.X), int(P.Y));
}

TDM_Graph* Graph = nullptr;

void Report(const TModalEvent& E) {
    static TObject* Reported = nullptr;
    static TObject* Preview = nullptr;
    static bool Landscape = false;
    if (E.Kind != TModalKind::Form || E.Phase != TModalPhase::Idle) return;
    auto* F = dynamic_cast<TCustomForm*>(E.Form);
    if (!F || !F->Visible()) return;
    if (auto* W = dynamic_cast<TF_PlotPrevCurent*>(F)) {
        TPlotPrev0* S = W->PlotPrev->SheetWindow();
        if (Preview != F) {
            if (S->Width() < 20) return;  // not laid out yet
            Preview = F;
            Place("SHEET1", S);
            Center("FORMATBTN", W->Btn_PlotFormat);
            Center("PREVIEW", S);
            std::printf("READY\n");
        } else if (!Landscape && Graph->CurentPicturePlotLayout->Orientation == 2 && S->Width() > S->Height()) {
            Landscape = true;
            Place("SHEET2", S);
        }
    } else if (Reported != F) {
        if (auto* D = dynamic_cast<TF_PlotFormat*>(F)) {
            Reported = F;
            std::printf("FORMATDLG\n");
            Center("IMGL", D->Img_Landscape);
            Center("OKBTN", D->Btn_Ok);
        } else if (auto* L = dynamic_cast<TF_Layers*>(F)) {
            Reported = F;
            std::printf("LAYERSDLG %d\n", int(L->Mode));
            // "Zamknij" closes the dialog in the modes of a drawing's layers.
            Center("LAYERSOK", L->Btn_Ok->Visible() ? static_cast<TControl*>(L->Btn_Ok) : L->Btn_Close);
        }
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    PrepareDisplay();
    QApplication App(argc, argv);
    QTemporaryDir Registry;
    SetRegistryFolder(Registry.path());
    CreateSettingsStores();
    InitializePlatformControls();
    InitializeGraph();
    RegisterDrawingTestClasses();
    SetSystemPrintersEnabled(false);
    Printer()->Refresh();
    CatDir = QStringLiteral("/nonexistent/folder/");
    Create<TDM_System>(Application);
    Create<TDM_Actions>(Application);
    // The preview's popup menu.
    Create<TDM_BarPopUpMenus>(Application);
    Graph = Create<TDM_Graph>(Application);
    Graph->CurentPicturePlotLayout->StandardScale = 50;
    Graph->CurentPicturePlotData->OnEditLayersEnd = [](TObject*) {
        std::printf("LAYERSEND\n");
        std::fflush(stdout);
    };

    static auto* Picture = new TVectPicture();
    Picture->NameStr = QStringLiteral("Rzut");
    Picture->NewLayer(QStringLiteral("Rury"));
    Picture->BaseLayer->AddObject(new TTestShape(0, 0, 800, 500));
    Picture->BaseLayer->AddObject(new TTestShape(100, 100, 300, 200));
    SetModalHook(Report);
    SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        Picture->Plot();
        std::printf("PLOTTED %d %d\nDONE\n", int(Graph->CurentPicturePlotLayout->Orientation),
                    int(Graph->CurentPicturePlotLayout->Scale));
        std::fflush(stdout);
    });
    const int Rc = RunDemoUntilQuit();
    SetModalHook(nullptr);
    delete Picture;
    return Rc;
}
