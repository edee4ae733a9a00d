// The layer table editor on a real display for the Xvfb test: a drawing with the layers "Sciany",
// "Okna" and "Opisy" opens its layer dialog (mode 0). Once the dialog is up it prints "NAME x y" (the
// name cell of "Okna"), "VISIBLE x y" (its visibility cell), "SELECT x y" (the button "Wybierz"),
// "REMOVE x y" (the delete button), "CLOSE x y" ("Zamknij") and READY; "BOX l t r b" (its client area on the screen) when a
// message box opens (the delete confirmation). When the dialog closes it prints each user layer as "LAYER name visible frozen", then
// "ACTIVE name" and "DONE".
#include "catalog/DMActions.h"
#include "catalog/DMSystem.h"
#include "drawing/Layer.h"
#include "drawing/VectPicture.h"
#include "editor/graph/DMGraph.h"
#include "editor/graph/GraphInit.h"
#include "editor/graph/LayerTableEditor.h"
#include "objects/tools/Settings.h"
#include "platform/controls/Buttons.h"
#include "platform/system/Registry.h"
#include "platform/windows/Display.h"
#include "platform/windows/TestServices.h"
#include "server/ServerPaths.h"
#include "tables/DBTab.h"
#include "tables/TabView.h"
#include "tests/DemoRun.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {
void PrintPoint(const char* Name, TControl* C, const TRect& R) {
    const TPoint P = C->ClientToScreen(TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    std::printf("%s %d %d\n", Name, P.X, P.Y);
}

Integer ViewCol(TF_Layers* F, const char* Field) {
    TCustomQVDBRecord* R = F->TD_Layers->QVDBRecord();
    for (Integer I = 0; I < R->GetFieldCount(); ++I)
        if (R->GetField(I)->Name() == QLatin1String(Field)) return F->TD_Layers->DataToViewCol(I);
    return -1;
}
}  // namespace

int main(int argc, char** argv) {
    PrepareDisplay();
    QApplication App(argc, argv);
    QTemporaryDir Registry;
    SetRegistryFolder(Registry.path());
    CreateSettingsStores();
    InitializeGraph();
    CatDir = QStringLiteral("/nonexistent/folder/");
    Create<TDM_System>(Application);
    Create<TDM_Actions>(Application);
    TDM_Graph* G = Create<TDM_Graph>(Application);

    auto* Picture = new TVectPicture();
    for (const char* N : {"Sciany", "Okna", "Opisy"}) Picture->NewLayer(QString::fromLatin1(N));
    Picture->SetActiveLayer(Picture->FindLayer(QStringLiteral("Sciany")));

    SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR Id, DWORD) {
        for (int I = 0; I < Screen->FormCount(); ++I)
            if (auto* F = dynamic_cast<TF_Layers*>(Screen->Forms(I)); F && F->Visible()) {
                KillTimer(nullptr, Id);
                PrintPoint("NAME", F->Tab1, F->Tab1->CellRect(ViewCol(F, "PF_LName"), 1, ViewCol(F, "PF_LName"), 1));
                PrintPoint("VISIBLE", F->Tab1, F->Tab1->CellRect(ViewCol(F, "PF_LVisible"), 1, ViewCol(F, "PF_LVisible"), 1));
                PrintPoint("SELECT", F->Btn_Select, TRect(0, 0, F->Btn_Select->Width(), F->Btn_Select->Height()));
                PrintPoint("REMOVE", F->Btn_Remove, TRect(0, 0, F->Btn_Remove->Width(), F->Btn_Remove->Height()));
                PrintPoint("CLOSE", F->Btn_Close, TRect(0, 0, F->Btn_Close->Width(), F->Btn_Close->Height()));
                std::printf("READY\n");
                std::fflush(stdout);
            }
    });
    // Only told where the box is: it shows and paints as the product's would.
    SetModalHook([](const TModalEvent& E) {
        if (E.Kind != TModalKind::MessageBox) return;
        if (E.Phase == TModalPhase::Opened) {
            TRect R;
            GetClientRect(E.Window, &R);
            POINT A{R.Left, R.Top}, Z{R.Right, R.Bottom};
            ClientToScreen(E.Window, &A);
            ClientToScreen(E.Window, &Z);
            std::printf("BOX %d %d %d %d\n", A.X, A.Y, Z.X, Z.Y);
            std::fflush(stdout);
        }
    });
    G->EditPictureLayers(Picture, String(), 0);
    for (TLayer* L : Picture->Layers)
        if (L->UserLayer())
            std::printf("LAYER %s %d %d\n", L->GetName().toUtf8().constData(), int(L->Visible()), int(L->Frozen()));
    std::printf("ACTIVE %s\nDONE\n", Picture->ActiveLayer ? Picture->ActiveLayer->GetName().toUtf8().constData() : "-");
    std::fflush(stdout);
    const int Rc = RunDemoUntilQuit();
    delete Picture;
    return Rc;
}
