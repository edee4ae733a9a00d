// The editor's dialogs as real windows for the Xvfb test: the dialog named by ARD_GRAPH_DIALOG
// ("draw", "picture", "scale", "text", "font", "options", "frame") is shown over a small drawing; once
// shown the demo prints "BOUNDS left top right bottom" (the dialog on the screen), for "frame" also
// "GRID x y" (the centre of its grid button), for "draw" also "LAYERS l t r b" (its layer combo), and READY; "SHOWGRID 0|1" whenever the window's grid
// setting changes.
#include "catalog/DMActions.h"
#include "components/Records.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/PictureHolders.h"
#include "drawing/PictureObject.h"
#include "drawing/RectObjects.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "editor/graph/DMGraph.h"
#include "editor/graph/DrawProperties.h"
#include "editor/graph/FontName.h"
#include "editor/graph/GraphDrawWnd.h"
#include "editor/graph/GraphInit.h"
#include "editor/graph/PicMan.h"
#include "editor/graph/PictureProp.h"
#include "editor/graph/PointsOptions.h"
#include "editor/graph/TextEditor.h"
#include "editor/window/DrawWnd.h"
#include "objects/tools/Settings.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/StdCtrls.h"
#include "platform/system/Registry.h"
#include "platform/windows/Display.h"
#include "tests/DemoRun.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    PrepareDisplay();
    QApplication App(argc, argv);
    const QByteArray Which = qEnvironmentVariableIsSet("ARD_GRAPH_DIALOG") ? qgetenv("ARD_GRAPH_DIALOG") : QByteArray("draw");
    QTemporaryDir Registry;
    SetRegistryFolder(Registry.path());
    InitializeGraph();
    CreateSettingsStores();
    Create<TDM_Actions>(Application);
    Create<TDM_Graph>(Application);

    // A drawing with a few objects in a host window.
    auto* Host = new TForm(Application, TCustomForm::TCreateNew{});
    Host->AfterConstruction();
    Host->SetBounds(600, 500, 300, 200);
    auto* Pic = new TVectPicture();
    for (const char* Name : {"Ściany", "Instalacja"}) {
        auto* L = new TLayer();
        L->SetName(QString::fromUtf8(Name));
        L->Id = -int(Pic->Layers.size()) - 10;
        Pic->AddLayer(L);
    }
    Pic->BaseLayer->AddObject(new TLineObject(-300, -200, 300, 200));
    Pic->BaseLayer->AddObject(new TRectangleObject(-250, -150, 250, 150));
    auto* Cfg = new TDrawWndConfig(Host);
    auto* W = new TDrawWnd(Host);
    W->SetParent(Host);
    W->SetBounds(0, 0, 300, 200);
    W->SetDrawConfig(Cfg);
    W->SetPicture(Pic);
    auto* Picture = new TPictureObject(0, 0, 400, 300);
    {
        TNewBitmap B;
        B.SetWidth(40);
        B.SetHeight(30);
        Picture->SetGraphic(&B);
        Picture->dX = 400;
        Picture->dY = 300;
        Picture->UpdateLineData();
    }

    TForm* Shown = nullptr;
    TF_GraphDrawWnd* Frame = nullptr;
    if (Which == "draw") {
        auto* F = Create<TF_DrawProperties>(Application);
        F->SetWindow(W);
        Shown = F;
    } else if (Which == "picture") {
        auto* F = new TF_PictureProp(Application, Picture);
        F->AfterConstruction();
        Shown = F;
    } else if (Which == "scale") {
        auto* F = new TF_PicMan(Application, Picture);
        F->AfterConstruction();
        F->StartCommand(1, QStringLiteral("Skaluj w poziomie"), nullptr);
        Shown = F;
    } else if (Which == "text") {
        auto* F = Create<TF_TextEditor>(Application);
        F->SetEditorText(QStringLiteral("Grzejnik płytowy C22|600 × 1200 mm|Moc 1850 W"));
        Shown = F;
    } else if (Which == "font") {
        auto* F = Create<TF_SelectFontName>(Application);
        F->FontLookUp->SetAddByLayer(true);
        Shown = F;
    } else if (Which == "options") {
        Shown = Create<TF_RefPointsOptions>(Application);
    } else if (Which == "frame") {
        auto* Pane = new TForm(Application, TCustomForm::TCreateNew{});
        Pane->AfterConstruction();
        Pane->SetCaption(QStringLiteral("Rysunek"));
        Pane->SetBounds(20, 20, 640, 480);
        Frame = Create<TF_GraphDrawWnd>(Pane);
        Frame->SetParent(Pane);
        Frame->SetAlign(alClient);
        Frame->DrawWindow->SetDrawConfig(Cfg);
        Cfg->SetShowGrid(false);
        Frame->DrawWindow->SetPicture(Pic);
        Frame->DrawWindow->SetDrawConfig(Cfg);
        Frame->Show();
        Shown = Pane;
    }
    if (!Shown) return 2;
    if (Which != "frame") Shown->SetLeft(20), Shown->SetTop(20);
    Shown->Show();
    SetTimer(nullptr, 0, 1500, [Shown, Frame](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        if (Frame) {
            Frame->DrawWindow->ZoomExtents();
            const TPoint P = Frame->Btn_Grid->ClientToScreen(TPoint(Frame->Btn_Grid->Width() / 2, Frame->Btn_Grid->Height() / 2));
            std::printf("GRID %d %d\n", P.X, P.Y);
        }
        if (auto* D = dynamic_cast<TF_DrawProperties*>(Shown)) {
            TRect C;
            GetWindowRect(D->CBX_Layers->Handle(), &C);
            std::printf("LAYERS %d %d %d %d\n", C.Left, C.Top, C.Right, C.Bottom);
        }
        TRect R;
        GetWindowRect(Shown->Handle(), &R);
        std::printf("BOUNDS %d %d %d %d\nREADY\n", R.Left, R.Top, R.Right, R.Bottom);
        std::fflush(stdout);
    });
    // The grid setting each time it changes.
    SetTimer(nullptr, 0, 100, [Cfg, Last = -1](HWND, UINT, UINT_PTR, DWORD) mutable {
        if (int(Cfg->ShowGrid()) == Last) return;
        Last = Cfg->ShowGrid();
        std::printf("SHOWGRID %d\n", Last);
        std::fflush(stdout);
    });
    SetTimer(nullptr, 0, 60000, [](HWND, UINT, UINT_PTR, DWORD) { Application->Terminate(); });
    QSocketNotifier Input(0, QSocketNotifier::Read);
    QObject::connect(&Input, &QSocketNotifier::activated, [&] {
        Input.setEnabled(false);
        Application->Terminate();
    });
    Application->Run();
    // The dialogs go before the objects they show, the windows let go of the drawing before it goes.
    FreeObject(Shown);
    W->SetPicture(nullptr);
    delete Pic;
    delete Picture;
    FinalizeModules();
    return 0;
}
