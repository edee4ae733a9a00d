#pragma once
// A form with a bar manager shown through the real bar windows: a main menu (File with a sub-menu,
// Edit), a toolbar of buttons in every state with an edit and a combo, and a long second toolbar;
// input as the display gives it, on the settable clock.
#include "toolbars/BarItems.h"
#include "toolbars/BarLinks.h"
#include "toolbars/BarManager.h"
#include "toolbars/BarPopupMenu.h"
#include "toolbars/BarWindows.h"
#include "toolbars/Bars.h"

#include "platform/controls/StdCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/windows/TestServices.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

class BarWindowTest : public testing::Test {
public:
    void SetUp() override {
        ResetTestServices();
        Application->ResetTerminated();
        InstallBarWindows();
        Form = new TForm(Application, TCustomForm::TCreateNew{});
        Form->AfterConstruction();
        Form->SetBounds(100, 100, 500, 300);
        Manager = new TBarManager(Form);
        Manager->SetStyle(bmsStandard);
        Edit = new TEdit(Form);
        Edit->SetParent(Form);
        Edit->SetBounds(20, 200, 120, 22);

        // Main menu: File (Open, Save Ctrl+S, Recent >, Exit), Edit (Copy).
        MainMenu = Bar("Main menu");
        MainMenu->SetIsMainMenu(true);
        File = Item<TBarSubItem>("&File");
        EditMenu = Item<TBarSubItem>("&Edit");
        Open = Item("&Open");
        Save = Item("&Save");
        Save->SetShortCut(scCtrl | 'S');
        Recent = Item<TBarSubItem>("&Recent");
        First = Item("&First file");
        Exit = Item("E&xit");
        Copy = Item("&Copy");
        Link(MainMenu->ItemLinks(), File);
        Link(MainMenu->ItemLinks(), EditMenu);
        Link(File->ItemLinks(), Open);
        Link(File->ItemLinks(), Save);
        Link(File->ItemLinks(), Recent);
        Link(File->ItemLinks(), Exit, true);
        Link(Recent->ItemLinks(), First);
        Link(EditMenu->ItemLinks(), Copy);

        // Toolbar: New, Bold (checked style), Cut (disabled), an edit and a combo.
        Tools = Bar("Tools");
        Tools->SetRow(1);
        New = Item("New");
        Bold = Item("Bold");
        Bold->SetButtonStyle(bsChecked);
        Cut = Item("Cut");
        Cut->SetEnabled(false);
        Name = Item<TBarEdit>("Name");
        Name->SetWidth(80);
        Layer = Item<TBarCombo>("Layer");
        Layer->SetWidth(80);
        for (const char* S : {"Walls", "Pipes", "Radiators"}) Layer->Items()->Add(QString::fromLatin1(S));
        Link(Tools->ItemLinks(), New);
        Link(Tools->ItemLinks(), Bold);
        Link(Tools->ItemLinks(), Cut, true);
        Link(Tools->ItemLinks(), Name, true);
        Link(Tools->ItemLinks(), Layer);

        // A second toolbar longer than the form.
        Long = Bar("Long");
        Long->SetRow(2);
        for (int I = 0; I < 30; ++I) Link(Long->ItemLinks(), Item(("Button" + std::to_string(I)).c_str()));

        MainMenu->SetVisible(true);
        Tools->SetVisible(true);
        Long->SetVisible(true);
        Form->Show();
        Pump();
    }
    void TearDown() override {
        SetWaitHandler(nullptr);
        while (Screen->FormCount() > 0) FreeObject(Screen->Forms(0));
        Pump();
        RemoveBarWindows();
        Application->ResetTerminated();
        ResetTestServices();
    }

    TBar* Bar(const char* Caption) {
        TBar* B = Manager->Bars()->Add();
        B->SetCaption(QString::fromLatin1(Caption));
        B->SetDockingStyle(dsTop);
        return B;
    }
    template <typename T = TBarButton> T* Item(const char* Caption) {
        auto* I = new T(Form);
        I->SetCaption(QString::fromUtf8(Caption));
        // Sub-items click as they open; only commands are logged.
        if (!dynamic_cast<TCustomBarSubItem*>(I))
            I->OnClick = [this, I](TObject*) { Log.push_back("click " + StripAccelerators(I->Caption()).toStdString()); };
        return I;
    }
    static TBarItemLink* Link(TBarItemLinks* Links, TBarItem* I, bool BeginGroup = false) {
        TBarItemLink* L = Links->Add();
        L->SetItem(I);
        L->SetBeginGroup(BeginGroup);
        return L;
    }

    static void Pump() { Application->ProcessMessages(); }
    static TBarControl* Window(TBar* B) { return dynamic_cast<TBarControl*>(B->ItemLinks()->BarControl()); }
    static TBarSubMenuControl* Menu(TCustomBarSubItem* S) {
        return dynamic_cast<TBarSubMenuControl*>(S->ItemLinks()->BarControl());
    }
    static TBarItemLink* LinkOf(TBarItemLinks* Links, TBarItem* I) {
        for (int K = 0; K < Links->Count(); ++K)
            if (Links->Items(K)->Item() == I) return Links->Items(K);
        return nullptr;
    }
    // The screen point of a point of an item's rectangle (its centre by default).
    static TPoint At(TBarItemLinks* Links, TBarItem* I, int DX = -1, int DY = -1) {
        TBarItemLink* L = LinkOf(Links, I);
        TCustomBarControl* W = BarWindowOf(Links->BarControl());
        TPoint P(DX < 0 ? (L->ItemRect.Left + L->ItemRect.Right) / 2 : L->ItemRect.Left + DX,
                 DY < 0 ? (L->ItemRect.Top + L->ItemRect.Bottom) / 2 : L->ItemRect.Top + DY);
        ::ClientToScreen(W->Handle(), &P);
        return P;
    }
    static void MoveTo(TPoint P) {
        InputMouseMove(P);
        Pump();
    }
    static void Down(TPoint P) {
        InputMouseButton(TTestButton::Left, true, P);
        Pump();
    }
    static void Up(TPoint P) {
        InputMouseButton(TTestButton::Left, false, P);
        Pump();
    }
    // A click; the clock moves on first so that two clicks never make a double click.
    static void Click(TPoint P) {
        AdvanceClock(1000);
        MoveTo(P);
        Down(P);
        Up(P);
    }
    static void Key(WORD Vk, char32_t Ch = 0) {
        InputKeyPress(Vk, Ch);
        Pump();
    }
    static void Wait(DWORD Ms) {
        AdvanceClock(Ms);
        Pump();
    }
    // A pixel of a bar window's client area.
    static QRgb Pixel(TCustomBarControl* W, int X, int Y) {
        TPoint P(X, Y);
        ::ClientToScreen(W->Handle(), &P);
        TRect R;
        GetWindowRect(W->Handle(), &R);
        return GetWindowImage(W->Handle())->pixel(P.X - R.Left, P.Y - R.Top) & 0xFFFFFF;
    }
    static QRgb Sys(int Index) { return ColorRefToQRgb(GetSysColor(Index)) & 0xFFFFFF; }
    static int Count(TCustomBarControl* W, TRect R, QRgb C) {
        int N = 0;
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            for (int X = R.Left; X < R.Right; ++X) N += Pixel(W, X, Y) == C;
        return N;
    }

    TForm* Form = nullptr;
    TBarManager* Manager = nullptr;
    TEdit* Edit = nullptr;
    TBar *MainMenu = nullptr, *Tools = nullptr, *Long = nullptr;
    TBarSubItem *File = nullptr, *EditMenu = nullptr, *Recent = nullptr;
    TBarButton *Open = nullptr, *Save = nullptr, *First = nullptr, *Exit = nullptr, *Copy = nullptr;
    TBarButton *New = nullptr, *Bold = nullptr, *Cut = nullptr;
    TBarEdit* Name = nullptr;
    TBarCombo* Layer = nullptr;
    std::vector<std::string> Log;
};
