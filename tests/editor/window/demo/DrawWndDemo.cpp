// A drawing window as a real window, for the Xvfb test: READY with the screen point of world (0, 0) and
// the scale once painted. Keys choose the tool ("l" line, "r" rectangle, "p" polyline, "s" select),
// Ctrl+Z undoes, and "d" stores the drawing into the file ARD_DRAWWND_FILE names and prints
// STATE n with the object count, the selection, the undo steps and the scale. "w" asks for IDLE n, printed
// once the window has handled what came before the key and the drawing's hold delay after a press or a
// release (the redraw timer) has run out, so that the test moves the mouse only when the window takes it. "quit" on the standard
// input ends it. "f" repaints the whole window afresh (background erased) and prints REPAINTED n, so that
// a test can compare the screen left by the window's XOR drawing with a clean paint of the same state.
// "i" chooses the picture tool with a 100 x 60 picture (a 10 x 6 image) to insert, previewed at the
// pointer.
#include "../../../DemoRun.h"
#include "drawing/DrawingObjects.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/PictureHolders.h"
#include "drawing/PictureObject.h"
#include "drawing/PolyObjects.h"
#include "drawing/RectObjects.h"
#include "drawing/Undo.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "drawing/config/EditorInit.h"
#include "editor/window/DrawWnd.h"
#include "editor/window/EditorTools.h"
#include "objects/ObjStream.h"
#include "platform/controls/PlatformControls.h"
#include "platform/windows/Display.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    PrepareDisplay();
    QApplication App(argc, argv);
    InitializePlatformControls();
    InitializeEditor();
    InitializeDrawingObjects();
    const QString Out = qEnvironmentVariable("ARD_DRAWWND_FILE", QStringLiteral("/tmp/ard_drawwnd_demo.drw"));

    auto* F = new TForm(Application, TCustomForm::TCreateNew{});
    F->AfterConstruction();
    F->SetCaption(QStringLiteral("Rysunek"));
    F->SetBounds(20, 20, 640, 480);
    TDrawWndConfig Config(nullptr);
    Config.SetShowGrid(false);
    auto* W = new TDrawWnd(F);
    W->SetParent(F);
    W->SetScrollBars(ssNone);
    W->SetColor(clWhite);
    W->SetAlign(alClient);
    W->SetDrawConfig(&Config);
    auto* Pic = new TVectPicture();
    Pic->ZeroPosY = 0;
    Pic->OnGetNewGraphObject = [](TVectPicture*, Integer Tool, Integer X, Integer Y, TLayer*&, TGraphObject*& Obj,
                                  bool& Extended) {
        if (Tool == okLine) Obj = new TLineObject(X, Y, X, Y);
        if (Tool == okRectangle) Obj = new TRectangleObject(X, Y, X, Y);
        if (Tool == okPolyLine) Obj = new TPolyLineObject(X, Y);
        if (Tool == okPicture) {
            if (TGraphObject* Ins = GetInsertingObject()) Ins->Clone(nullptr, nullptr, Obj);
            if (Obj) Obj->MoveBy(X - Obj->X, Y - Obj->Y);
            return;
        }
        Extended = true;
    };
    int States = 0, Repaints = 0;
    static int Asked = 0, Told = 0;
    F->SetKeyPreview(true);
    F->OnKeyDown = [&](TObject*, Word& Key, TShiftState Shift) {
        TGlobalDrawConfig* G = GlobalDrawConfig();
        // A drawing tool leaves the object to insert, as the editor's tool commands do.
        if (Key == 'L') G->SetSelMode(okLine), SetInsertingObject(nullptr);
        else if (Key == 'R') G->SetSelMode(okRectangle), SetInsertingObject(nullptr);
        else if (Key == 'P') G->SetSelMode(okPolyLine), SetInsertingObject(nullptr);
        else if (Key == 'S') CancelTool();
        else if (Key == 'I') {
            G->SetSelMode(okPicture);
            // A picture with an image, as one loaded from a file: its paint is the image, not the frame.
            auto* Ins = new TPictureObject(0, 0, 100, 60);
            TNewBitmap B;
            B.SetWidth(10);
            B.SetHeight(6);
            Ins->SetGraphic(&B);
            Ins->dX = 100;
            Ins->dY = 60;
            Ins->UpdateLineData();
            SetInsertingObject(Ins);
        }
        else if (Key == 'W') ++Asked;
        else if (Key == 'F') {
            InvalidateRect(W->Handle(), nullptr, TRUE);
            UpdateWindow(W->Handle());
            std::printf("REPAINTED %d\n", ++Repaints);
            std::fflush(stdout);
        }
        else if (Key == 'Z' && Shift.Contains(ssCtrl)) SendMessage(W->Handle(), WM_UNDO, 0, 0);
        else if (Key == 'D') {
            {
                TObjectStream S(Out, 0xFFFF);
                Pic->Store(S);
            }
            std::printf("STATE %d %d %d %d %d\n", ++States, int(Pic->BaseLayer->Objects->Count()),
                        int(Pic->Selection.size()), int(Pic->UndoList ? Pic->UndoList->Count() : 0),
                        int(W->Scale() * 1000 + 0.5));
            std::fflush(stdout);
        } else {
            return;
        }
        Key = 0;
    };
    static TVectPicture* Held = Pic;
    SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
        if (Told == Asked || (Held->RedrawTimer && Held->RedrawTimer->Enabled())) return;
        Told = Asked;
        std::printf("IDLE %d\n", Told);
        std::fflush(stdout);
    });
    F->Show();
    W->SetPicture(Pic);
    const TSize C = W->ClientSize();
    W->ZoomToRect(-C.cx / 2, -C.cy / 2, C.cx - C.cx / 2, C.cy - C.cy / 2);
    static TDrawWnd* Wnd = W;
    SetTimer(nullptr, 0, 1500, [](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        const TPoint O = Wnd->WorldToScreen(TPoint{0, 0});
        TPoint A{0, 0}, B{Wnd->ClientWidth(), Wnd->ClientHeight()};
        ClientToScreen(Wnd->Handle(), &A);
        ClientToScreen(Wnd->Handle(), &B);
        std::printf("ORIGIN %d %d %d\nCLIENT %d %d %d %d\nREADY\n", int(O.X), int(O.Y), int(Wnd->Scale() * 1000 + 0.5),
                    int(A.X), int(A.Y), int(B.X), int(B.Y));
        std::fflush(stdout);
    });
    const int R = RunDemoUntilQuit();
    delete Pic;
    return R;
}
