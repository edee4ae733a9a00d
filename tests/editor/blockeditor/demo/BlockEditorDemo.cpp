// The block item editor on a real display for the Xvfb test, with the editor module (its toolbar, frames
// and object factory): the block "ZAW_KUL" of the system blocks in ARD_BLOCKS_FOLDER is edited in its
// form as the catalogue edits it (a copy). Once shown it prints "SCALE x y" (the centre of "Skaluj
// blok"), "GRAYED x y" (of the check box "Maluj na szaro niepodł."), "LINE x y" (of the toolbar's line
// tool), "CONN x y" (of the connection-point tool), "FROM x y" and "TO x y" (world (-10, -5) and (10, -5)
// in the drawing window), "POINT x y" (world (0, 10)) and READY, then "MOUSE pressed x y" whenever the
// drawing window's hold of the left button or its last mouse point (world) changed and its hold delay ran out; "ITEM x y" (its entry "Powiększ 2 razy"), "OK x y" and "DIALOG" once the scaling dialog is up and "SCALED" once the drawing changed size. On a line from
// standard input the copy goes back into the catalogue, which is saved to ARD_BLOCKS_SAVE ("SAVED").
// With ARD_BLOCKS_MODE=catalogue the block is opened in the catalogue's edit dialog instead
// (RunCatalogueEdit), with ARD_BLOCKS_MODE=view viewed after an edit session (RunViewAfterEdit), with
// ARD_BLOCKS_MODE=flags a predefined block is edited three times (RunFlagsEdit), with
// ARD_BLOCKS_MODE=dimension a block holding a turned block with a dimension is opened (RunTurnedDimension),
// with ARD_BLOCKS_MODE=tables the object tables are reached in the catalogue's edit dialog (RunTables).
#include "catalog/Cat.h"
#include "catalog/CatDlgEx.h"
#include "catalog/CatListBox.h"
#include "catalog/DMActions.h"
#include "catalog/DMSystem.h"
#include "components/DBControls.h"
#include "components/PullDowns.h"
#include "editor/graph/DMGraph.h"
#include "editor/graph/GraphTablesFrame.h"
#include "components/TabSets.h"
#include "tables/TabView.h"
#include "editor/graph/GraphInit.h"
#include "objects/tools/Settings.h"
#include "platform/system/Registry.h"
#include "server/ServerPaths.h"
#include "toolbars/BarItems.h"
#include "toolbars/BarLinks.h"
#include "components/Records.h"
#include "drawing/DimObject.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/ShapeSupport.h"
#include "drawing/VectPicture.h"
#include "editor/blocks/BlockObject.h"
#include "editor/blocks/BlockItemForm.h"
#include "editor/blocks/SystemBlocks.h"
#include "editor/window/DrawWnd.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/StdCtrls.h"
#include "platform/windows/Display.h"
#include "tests/DemoRun.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <numbers>

namespace {
void PrintCentre(const char* Name, TControl* C) {
    const TPoint P = C->ClientToScreen(TPoint(C->Width() / 2, C->Height() / 2));
    std::printf("%s %d %d\n", Name, P.X, P.Y);
}

void PrintItem(const char* Name, TBarItem* Item) {
    TBarItemLink* L = Item->GetLink(0);
    const TRect R = L && L->Control() ? BarItemScreenRect(L->Control()) : TRect();
    std::printf("%s %d %d\n", Name, (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
}
// What the drawing window has taken of the mouse ("MOUSE held x y", x y its last mouse point in world
// units), once its hold delay after a press, a move or a release has run out: the test moves on only
// then, however late a loaded machine handles the input. A read-only window takes the capture and the
// point as well, so the report comes whether or not the press makes anything.
void WatchMouse(std::function<TDrawWnd*()> Wnd) {
    SetTimer(nullptr, 0, 20, [Wnd](HWND, UINT, UINT_PTR, DWORD) {
        static QByteArray Last;
        TDrawWnd* W = Wnd();
        if (!W) return;
        TVectPicture* P = W->Picture();
        if (P && P->RedrawTimer && P->RedrawTimer->Enabled()) return;
        const TPoint M = W->LastMouse;
        const QByteArray Now = "MOUSE " + QByteArray::number(int(GetCapture() == W->Handle())) + ' ' +
                               QByteArray::number(M.X) + ' ' + QByteArray::number(M.Y);
        if (Now == Last) return;
        Last = Now;
        std::printf("%s\n", Now.constData());
        std::fflush(stdout);
    });
}

// The visible catalogue dialog and the block editor in it, once it shows a block.
std::pair<TF_CatEx*, TF_CatPictureItem*> ShownEditor() {
    for (int I = 0; I < Screen->FormCount(); ++I)
        if (auto* D = dynamic_cast<TF_CatEx*>(Screen->Forms(I)); D && D->Visible())
            if (auto* F = dynamic_cast<TF_CatPictureItem*>(D->ItemForm()); F && F->CurrentBlock && F->Visible())
                return {D, F};
    return {nullptr, nullptr};
}

// Reports, once the scaling dialog is up, where its fourth entry and OK are ("ITEM", "OK", "DIALOG").
void WatchScalingDialog() {
    SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR Id, DWORD) {
        for (int I = 0; I < Screen->FormCount(); ++I)
            if (auto* D = dynamic_cast<TF_SelecBlockScale*>(Screen->Forms(I)); D && D->Visible()) {
                KillTimer(nullptr, Id);
                const TRect R = D->LB_Items->ItemRect(3);
                const TPoint P = D->LB_Items->ClientToScreen(TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
                std::printf("ITEM %d %d\n", P.X, P.Y);
                PrintCentre("OK", D->Btn_Ok);
                std::printf("DIALOG\n");
                std::fflush(stdout);
            }
    });
}

// The block opened the product's way: the system blocks' edit dialog at its own size, the editor in it.
// Prints "SCALE x y" (the centre of "Skaluj blok"), "HIT name yes|no" for "Skaluj blok", "Zmień symbol"
// and the block list (whether the window under its centre is its own), then READY.
int RunCatalogueEdit(TSystemBlocks* Blocks) {
    SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR Id, DWORD) {
        TF_CatPictureItem* F = nullptr;
        for (int I = 0; I < Screen->FormCount() && !F; ++I)
            if (auto* D = dynamic_cast<TF_CatEx*>(Screen->Forms(I)); D && D->Visible())
                F = dynamic_cast<TF_CatPictureItem*>(D->ItemForm());
        if (!F || !F->CurrentBlock || !F->Visible()) return;
        KillTimer(nullptr, Id);
        Application->ProcessMessages();
        PrintCentre("SCALE", F->Sbtn_ScaleBlock);
        const std::pair<const char*, TWinControl*> Controls[] = {
            {"scale", F->Sbtn_ScaleBlock}, {"rename", F->Btn_Rename}, {"list", F->LB_Blocks}};
        for (const auto& [Name, C] : Controls) {
            const TPoint P = C->ClientToScreen(TPoint(C->Width() / 2, C->Height() / 2));
            std::printf("HIT %s %s\n", Name, WindowFromPoint(P) == C->Handle() ? "yes" : "no");
        }
        std::printf("READY\n");
        std::fflush(stdout);
    });
    WatchScalingDialog();
    SetTimer(nullptr, 0, 100, [Blocks](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        String Result;
        Blocks->Cat_SystemBlocks->Edit(QStringLiteral("ZAW_KUL"), true, Result);
        Application->Terminate();
    });
    return RunDemoUntilQuit();
}
// Viewing after an edit session, the product's way: the edit dialog is accepted at once, then the
// catalogue's View opens (extended, as the edit left it). Prints "LINE x y" (the toolbar's line tool),
// "FROM x y" and "TO x y" (world (-10, 5) and (10, 5) in the drawing window), then READY, then the
// viewing window's "MOUSE" reports; on a line from standard input the catalogue is saved to
// ARD_BLOCKS_SAVE.
int RunViewAfterEdit(TSystemBlocks* Blocks) {
    TCat* Cat = Blocks->Cat_SystemBlocks;
    auto Shown = ShownEditor;
    bool Edited = false;
    SetTimer(nullptr, 0, 300, [&Edited, Shown](HWND, UINT, UINT_PTR Id, DWORD) {
        auto [D, F] = Shown();
        if (!D) return;
        if (!Edited) {  // the edit dialog: accepted unchanged
            D->SB_OkClick(D);
            D->SetModalResult(mrOk);
            return;
        }
        KillTimer(nullptr, Id);
        Application->ProcessMessages();
        PrintItem("LINE", F->M_DrawLine);
        for (const auto& [Name, At] : {std::pair{"FROM", TPoint(-10, 5)}, std::pair{"TO", TPoint(10, 5)}}) {
            const TPoint P = F->DrawWnd->WorldToScreen(At);
            std::printf("%s %d %d\n", Name, P.X, P.Y);
        }
        std::printf("READY\n");
        std::fflush(stdout);
    });
    SetTimer(nullptr, 0, 100, [Cat, &Edited](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        String Result;
        Cat->Edit(QStringLiteral("ZAW_KUL"), true, Result);
        Edited = true;
        Cat->View(QStringLiteral("ZAW_KUL"), nullptr, Result);
    });
    // The viewing window's mouse, so that the test's drag waits for what the window took.
    WatchMouse([&Edited] {
        auto [D, F] = ShownEditor();
        return Edited && F ? F->DrawWnd : nullptr;
    });
    RunDemoLoop();
    const bool Saved = Cat->SaveToFile(QString::fromLocal8Bit(qgetenv("ARD_BLOCKS_SAVE")), TSystemBlocks::BlocksVerInfo());
    std::printf(Saved ? "SAVED\n" : "NOT SAVED\n");
    std::fflush(stdout);
    FinalizeModules();
    return 0;
}
// A predefined block ("NOBlOCK") edited in the system blocks' edit dialog three times, the product's
// way, each session opened once the one before has closed. Each time the editor shows the block it
// prints "BOXn l t r b" (the square of "Predefiniowany" on the screen, right and bottom exclusive),
// "OKn x y" and "CANCELn x y" (the dialog's OK and "Anuluj", which keep or drop the edited copy),
// "CLOSEn x y" (its "Zamknij") and "OPENn" (READY after the first); "CLOSEDn" once the dialog has gone,
// and "FLAG 0|1" whenever the catalogue item's predefined mark changes.
int RunFlagsEdit(TSystemBlocks* Blocks) {
    TCat* Cat = Blocks->Cat_SystemBlocks;
    auto* Item = Cat->FindBySymbol(QStringLiteral("NOBlOCK"));
    if (!Item) return 5;
    static int Session = 0, Reported = 0;
    SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) {
        if (Reported == Session) return;
        auto [D, F] = ShownEditor();
        if (!D) return;
        Reported = Session;
        Application->ProcessMessages();
        TWinControl* Box = F->CB_Predefinied;
        const TPoint A = Box->ClientToScreen(TPoint(0, (Box->ClientHeight() - 13) / 2));
        std::printf("BOX%d %d %d %d %d\n", Session, A.X, A.Y, A.X + 13, A.Y + 13);
        const TPoint Ok = D->SB_Ok->ClientToScreen(TPoint(D->SB_Ok->Width() / 2, D->SB_Ok->Height() / 2));
        std::printf("OK%d %d %d\n", Session, Ok.X, Ok.Y);
        const TPoint No = D->SB_Cancel->ClientToScreen(TPoint(D->SB_Cancel->Width() / 2, D->SB_Cancel->Height() / 2));
        std::printf("CANCEL%d %d %d\n", Session, No.X, No.Y);
        const TPoint Close = D->Btn_Cancel->ClientToScreen(TPoint(D->Btn_Cancel->Width() / 2, D->Btn_Cancel->Height() / 2));
        std::printf("CLOSE%d %d %d\n", Session, Close.X, Close.Y);
        std::printf("OPEN%d\n", Session);
        if (Session == 1) std::printf("READY\n");
        std::fflush(stdout);
    });
    SetTimer(nullptr, 0, 20, [Item](HWND, UINT, UINT_PTR, DWORD) {
        static int Last = -1;
        const int Now = Item->Predefinied();
        if (Now == Last) return;
        Last = Now;
        std::printf("FLAG %d\n", Now);
        std::fflush(stdout);
    });
    SetTimer(nullptr, 0, 100, [Cat](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        for (Session = 1; Session <= 3 && !Application->Terminated(); ++Session) {
            String Result;
            Cat->Edit(QStringLiteral("NOBlOCK"), true, Result);
            std::printf("CLOSED%d\n", Session);
            std::fflush(stdout);
        }
        Application->Terminate();
    });
    return RunDemoUntilQuit();
}

// A block ("OBR": a line at x -30 and the block "WYM" inserted at (40, 0) turned by a quarter) whose
// inner block holds a horizontal dimension from (-20, 20) to (20, 20), its line 6 below, opened in the
// system blocks' edit dialog. Once shown it prints, on the screen: "DIMLINE x1 y1 x2 y2" (the dimension
// line where the turned block puts it), "TEXT l t r b" (the box of its text, turned likewise), "FLAT..."
// of both as they would lie unturned about the drawing's origin (clear of the insertion point's mark
// there), "WINDOW l t r b" (the drawing window's client area), then READY.
int RunTurnedDimension(TSystemBlocks* Blocks) {
    TCat* Cat = Blocks->Cat_SystemBlocks;
    auto* Inner = new TBlock();
    Inner->SetSymbol(QStringLiteral("WYM"));
    auto* Dim = new TDimObject(-20, 20, 20, 20, okDimHorizontal);
    Dim->LineDist = 6;
    Inner->Picture->FindLayerById(0)->AddObject(Dim);
    Inner->SetSmoothRotation(true);
    Inner->PrepareBlock();
    Cat->AddItem(Inner);
    auto* Outer = new TBlock();
    Outer->SetSymbol(QStringLiteral("OBR"));
    Outer->Picture->FindLayerById(0)->AddObject(new TLineObject(-30, -25, -30, 45));
    auto* Turned = new TBlockObject(40, 0);
    Outer->Picture->FindLayerById(0)->AddObject(Turned);
    Outer->PrepareBlock();
    Cat->AddItem(Outer);
    Cat->ResolveLinks();
    Turned->SetBlockSymbol(QStringLiteral("WYM"));
    Turned->SetAngle(std::numbers::pi / 2);
    Cat->ResolveLinks();
    if (Turned->Block != Inner) return 6;

    SetTimer(nullptr, 0, 300, [Dim, Turned](HWND, UINT, UINT_PTR Id, DWORD) {
        auto [D, F] = ShownEditor();
        if (!D) return;
        Application->ProcessMessages();
        F->DrawWnd->Update();  // the text is measured as it is painted
        // Reported once the window's fit has stopped changing (it fits again on its first resize).
        static TRect Last{0, 0, -1, -1};
        const TPoint A = F->DrawWnd->WorldToScreen(TPoint(0, 0)), B = F->DrawWnd->WorldToScreen(TPoint(100, 100));
        const TRect Fit{A.X, A.Y, B.X, B.Y};
        const bool Steady = Fit == Last;
        Last = Fit;
        if (!Steady) return;
        KillTimer(nullptr, Id);
        auto Print = [F](const char* Name, std::initializer_list<TPoint> World) {
            TRect R{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
            for (TPoint W : World) {
                const TPoint S = F->DrawWnd->WorldToScreen(W);
                R = {std::min(R.Left, S.X), std::min(R.Top, S.Y), std::max(R.Right, S.X), std::max(R.Bottom, S.Y)};
            }
            std::printf("%s %d %d %d %d\n", Name, R.Left, R.Top, R.Right, R.Bottom);
        };
        TDimObject::TSegment S[3];
        Dim->Lines(S);
        const TRect T = Dim->TextBox();
        auto At = [Turned](Integer X, Integer Y) { return TransformPoint(X, Y, Turned->X, Turned->Y, Turned->AngleCos, Turned->AngleSin); };
        Print("DIMLINE", {At(S[2].X1, S[2].Y1), At(S[2].X2, S[2].Y2)});
        Print("TEXT", {At(T.Left, T.Top), At(T.Right, T.Bottom)});
        Print("FLATLINE", {TPoint(S[2].X1, S[2].Y1), TPoint(S[2].X2, S[2].Y2)});
        Print("FLATTEXT", {TPoint(T.Left, T.Top), TPoint(T.Right, T.Bottom)});
        const TPoint W0 = F->DrawWnd->ClientToScreen(TPoint(0, 0));
        std::printf("WINDOW %d %d %d %d\n", W0.X, W0.Y, W0.X + F->DrawWnd->ClientWidth(), W0.Y + F->DrawWnd->ClientHeight());
        std::printf("READY\n");
        std::fflush(stdout);
    });
    SetTimer(nullptr, 0, 100, [Cat](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        String Result;
        Cat->Edit(QStringLiteral("OBR"), true, Result);
        Application->Terminate();
    });
    return RunDemoUntilQuit();
}
// The object tables of the block "GP_RES" (texts and lines) in the catalogue's edit dialog, the product's
// way. Once shown it prints, on the screen: "CONN x y" and "SELECT x y" (the toolbar's connection-point
// and selection tools), "POINT x y" (world (0, -20) in the drawing window, clear of the block's objects),
// "BANDFROM x y" and "BANDTO x y" (near the drawing window's corners), "TABn x y"
// (the tables' tabs, 1 texts, 2 graphics, 3 reference points) and "CELL x y" (the first column of the
// first row), then READY; then "ROWS kind n" whenever the shown table or its row count changes, "SHOWN
// name" when a form opens over the dialog and "GONE name" when it has closed, "FOCUS name:class" when the
// focus moves, and the drawing window's "MOUSE" reports.
int RunTables(TSystemBlocks* Blocks) {
    SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR Id, DWORD) {
        auto [D, F] = ShownEditor();
        auto* G = F ? dynamic_cast<TF_GraphTables*>(F->TablesFrame) : nullptr;
        if (!G || !G->Showing()) return;
        KillTimer(nullptr, Id);
        Application->ProcessMessages();
        PrintItem("CONN", F->SB_ConnectionPoint);
        PrintItem("SELECT", F->M_DrawSelect);
        const TPoint Point = F->DrawWnd->WorldToScreen(TPoint(0, -20));
        std::printf("POINT %d %d\n", Point.X, Point.Y);
        // The band from corner to corner of the drawing window, begun on its background.
        const TPoint W0 = F->DrawWnd->ClientToScreen(TPoint(3, 3)),
                     W1 = F->DrawWnd->ClientToScreen(TPoint(F->DrawWnd->ClientWidth() - 4, F->DrawWnd->ClientHeight() - 4));
        std::printf("BANDFROM %d %d\nBANDTO %d %d\n", W0.X, W0.Y, W1.X, W1.Y);
        for (Integer I = 0; I < G->TabSet->Tabs()->Count(); ++I) {
            const TRect R = G->TabSet->TabRect(I);
            const TPoint P = G->TabSet->ClientToScreen(TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
            std::printf("TAB%d %d %d\n", int(I + 1), P.X, P.Y);
        }
        const TRect C = G->T_Data->CellRect(0, 0, 0, 0);
        const TPoint P = G->T_Data->ClientToScreen(TPoint(C.Left + std::min(8, C.Width() / 2), (C.Top + C.Bottom) / 2));
        std::printf("CELL %d %d\n", P.X, P.Y);
        std::printf("READY\n");
        std::fflush(stdout);
    });
    SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
        static QByteArray LastRows;
        static QStringList LastForms;
        auto [D, F] = ShownEditor();
        auto* G = F ? dynamic_cast<TF_GraphTables*>(F->TablesFrame) : nullptr;
        if (G && G->T_Data->TabData()) {
            const QByteArray Rows = "ROWS " + QByteArray::number(G->CurrentKind()) + ' ' + QByteArray::number(G->T_Data->GetRowCount());
            if (Rows != LastRows) std::printf("%s\n", Rows.constData());
            LastRows = Rows;
        }
        QStringList Forms;
        for (int I = 0; I < Screen->FormCount(); ++I)
            if (TCustomForm* S = Screen->Forms(I); S->Visible() && !S->Parent() && !dynamic_cast<TF_CatEx*>(S)) Forms << S->Name();
        for (const QString& N : Forms)
            if (!LastForms.contains(N)) std::printf("SHOWN %s\n", qPrintable(N));
        for (const QString& N : LastForms)
            if (!Forms.contains(N)) std::printf("GONE %s\n", qPrintable(N));
        LastForms = Forms;
        static QString LastFocus;
        TWinControl* Focus = TWinControl::FindControl(GetFocus());
        const QString Now = Focus ? Focus->Name() + QLatin1Char(':') + Focus->ClassName() : QStringLiteral("-");
        if (Now != LastFocus) std::printf("FOCUS %s\n", qPrintable(Now));
        LastFocus = Now;
        std::fflush(stdout);
    });
    WatchMouse([] { return ShownEditor().second ? ShownEditor().second->DrawWnd : nullptr; });
    SetTimer(nullptr, 0, 100, [Blocks](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        String Result;
        Blocks->Cat_SystemBlocks->Edit(QStringLiteral("GP_RES"), true, Result);
        Application->Terminate();
    });
    return RunDemoUntilQuit();
}
}  // namespace

int main(int argc, char** argv) {
    PrepareDisplay();
    QApplication App(argc, argv);
    QTemporaryDir Registry;
    SetRegistryFolder(Registry.path());
    CreateSettingsStores();
    InitializeGraph();
    CatDir = QString::fromLocal8Bit(qgetenv("ARD_BLOCKS_FOLDER"));
    Create<TDM_System>(Application);
    Create<TDM_Actions>(Application);
    Create<TDM_Graph>(Application);
    TSystemBlocks* Blocks = SystemBlocks();
    if (!Blocks) return 4;
    auto* Original = dynamic_cast<TBlock*>(Blocks->Cat_SystemBlocks->FindBySymbol(QStringLiteral("ZAW_KUL")));
    if (!Original) return 3;
    if (qgetenv("ARD_BLOCKS_MODE") == "catalogue") return RunCatalogueEdit(Blocks);
    if (qgetenv("ARD_BLOCKS_MODE") == "view") return RunViewAfterEdit(Blocks);
    if (qgetenv("ARD_BLOCKS_MODE") == "flags") return RunFlagsEdit(Blocks);
    if (qgetenv("ARD_BLOCKS_MODE") == "dimension") return RunTurnedDimension(Blocks);
    if (qgetenv("ARD_BLOCKS_MODE") == "tables") return RunTables(Blocks);
    // The catalogue edits a copy of the item.
    TStreamableObject* CopyObj = nullptr;
    Original->CopyTo(CopyObj);
    auto* Copy = static_cast<TBlock*>(CopyObj);
    Copy->SetOwner(Blocks->Cat_SystemBlocks);

    auto* Form = Create<TF_CatPictureItem>(Application);
    Form->SetBorderStyle(bsSizeable);
    Form->SetBounds(10, 10, 1000, 700);
    Form->DisplayMode = cdmEditItems;  // as the catalogue's edit dialog opens it
    Form->R_Block->SetLinkObject(Copy);
    Form->ItemChanged(nullptr, Copy, false);
    Form->Show();

    SetTimer(nullptr, 0, 1500, [Form](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        PrintCentre("SCALE", Form->Sbtn_ScaleBlock);
        PrintCentre("GRAYED", Form->QVDBCheckBox1);
        PrintItem("LINE", Form->M_DrawLine);
        PrintItem("CONN", Form->SB_ConnectionPoint);
        for (const auto& [Name, At] : {std::pair{"FROM", TPoint(-10, -5)}, std::pair{"TO", TPoint(10, -5)},
                                       std::pair{"POINT", TPoint(0, 10)}}) {
            const TPoint P = Form->DrawWnd->WorldToScreen(At);
            std::printf("%s %d %d\n", Name, P.X, P.Y);
        }
        std::printf("READY\n");
        std::fflush(stdout);
    });
    // Tells when the scaling dialog is up, so that the test types into it.
    WatchScalingDialog();
    WatchMouse([Form] { return Form->DrawWnd; });
    double Width0 = Copy->Picture->GetExtents(false).Right;
    SetTimer(nullptr, 0, 250, [Copy, Width0](HWND, UINT, UINT_PTR Id, DWORD) {
        const double W = Copy->Picture->GetExtents(false).Right;
        if (W != Width0) {
            KillTimer(nullptr, Id);
            std::printf("SCALED\n");
            std::fflush(stdout);
        }
    });
    RunDemoLoop();
    // Accepted: the edited copy goes back into the catalogue's item, which is saved.
    Form->R_Block->SetFieldData();
    TStreamableObject* Dest = Original;
    Copy->CopyTo(Dest);
    const bool Saved = Blocks->Cat_SystemBlocks->SaveToFile(QString::fromLocal8Bit(qgetenv("ARD_BLOCKS_SAVE")),
                                                            TSystemBlocks::BlocksVerInfo());
    std::printf(Saved ? "SAVED\n" : "NOT SAVED\n");
    std::fflush(stdout);
    FinalizeModules();
    return 0;
}
