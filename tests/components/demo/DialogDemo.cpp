// A dialog on the dialog base form with the library's controls, on a real window for the Xvfb test.
// A numeric edit is left with a text that is no number, so it shows the error colour. Once painted it
// prints "EDIT x y" (the screen centre of that edit), "SPIN x y" (a point of the spin button), "BAND x y"
// (a point of a split pane's title bar) and READY;
// it quits on a line from standard input (or after a minute).
#include "components/BarForm.h"
#include "components/ComponentsInit.h"
#include "components/Edits.h"
#include "components/ExtCheckBox.h"
#include "components/Groups.h"
#include "components/LookUpControls.h"
#include "components/Split.h"
#include "components/TabSets.h"

#include "platform/core/Modules.h"
#include "platform/windows/Display.h"
#include "platform/windows/WinApi.h"
#include "tests/DemoRun.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    PrepareDisplay();
    QApplication App(argc, argv);
    InitializeComponents();
    auto* F = new TBar_Form(Application, TCustomForm::TCreateNew{});
    F->AfterConstruction();
    F->SetCaption(QStringLiteral("Element"));
    F->SetBounds(60, 40, 520, 360);
    auto Place = [&](TControl* C, int L, int T, int W, int H) {
        C->SetParent(F);
        C->SetBounds(L, T, W, H);
    };
    auto* Name = new TQVEdit(F);
    Place(Name, 10, 10, 150, 21);
    Name->SetText(QStringLiteral("ZAW-1"));
    auto* Count = new TNumEdit(F);
    Place(Count, 10, 40, 80, 21);
    Count->SetBtnStyle(btnsSpin);
    Count->SetNumFP(0);
    Count->ValMin = 1;
    Count->ValMax = 12;
    Count->SetValue(3);
    auto* Length = new TNumEdit(F);
    Place(Length, 10, 70, 80, 21);
    Length->ValMin = 1;
    Length->ValMax = 20;
    auto* Group = new TQVCheckBoxGroup(F);
    Place(Group, 180, 10, 160, 90);
    Group->SetCaption(QStringLiteral("Warstwy"));
    Group->Items()->SetText(QStringLiteral("Rury\nGrzejniki|Widoczne grzejniki\n%-Opisy"));
    Group->SetChecked(1);
    auto* Ext = new TQVDBExtCheckBox(F);
    Place(Ext, 10, 105, 150, 18);
    Ext->SetCaption(QStringLiteral("Widoczny"));
    Ext->SetChecked(true);
    auto* Combo = new TComboBox(F);
    Place(Combo, 350, 10, 150, 21);
    auto* Split = new ToxSplit(F);
    Place(Split, 10, 135, 490, 150);
    Split->SetStyle(oxsInset);
    Split->SetBarWidth(5);
    ToxScrollPane* Panes[2];
    for (ToxScrollPane*& P : Panes) {
        P = new ToxScrollPane(F);
        P->SetParent(Split);
    }
    Panes[0]->SetCaption(QStringLiteral("Lista"));
    Panes[0]->SetCaptionStyle(oxsTitlebar);
    Panes[1]->SetCaptionStyle(oxsGrabBar);
    Split->SetPositionX(200);
    auto* Tabs = new TQVTabSet(F);
    Place(Tabs, 0, 300, 512, 21);
    Tabs->SetStyle(qtsFlat);
    for (const char* T : {"Dane|Dane elementu", "Rysunek", "Dokumenty"}) Tabs->Tabs()->Add(QString::fromUtf8(T));
    Tabs->SetTabIndex(0);
    auto* Ok = new TButton(F);
    Place(Ok, 350, 60, 75, 25);
    Ok->SetCaption(QStringLiteral("OK"));
    Ok->SetDefault(true);

    Application->SetMainForm(F);
    F->Show();
    // Leaving a text that is no number: the error colour, no message box.
    Length->SetFocus();
    Length->SetText(QStringLiteral("abc"));
    Name->SetFocus();
    SetTimer(nullptr, 0, 1000, [=](HWND, UINT, UINT_PTR Id, DWORD) {
        KillTimer(nullptr, Id);
        const TPoint E = Length->ClientToScreen(TPoint(Length->ClientWidth() / 2, Length->ClientHeight() / 2));
        const TRect B = Count->ButtonRect();
        const TPoint S = Count->ClientToScreen(TPoint(B.Left + 2, B.Top + 2));
        // A point of the title bar of the first pane, right of its text and left of its close box.
        TRect W;
        GetWindowRect(Panes[0]->Handle(), &W);
        const TRect Band = Panes[0]->CaptionRect(), Box = Panes[0]->CloseBoxRect();
        const TPoint T(W.Left + Box.Left - 4, W.Top + Band.Top + 1);
        std::printf("EDIT %d %d\nSPIN %d %d\nBAND %d %d\nREADY\n", E.X, E.Y, S.X, S.Y, T.X, T.Y);
        std::fflush(stdout);
    });
    return RunDemoUntilQuit();
}
