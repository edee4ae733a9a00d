#pragma once
// A form with a bar manager shown through the real bar windows: a main menu (File with a sub-menu,
// Edit), a toolbar of buttons in every state with an edit and a combo, and a long second toolbar;
// input as the display gives it, on the settable clock.
#include "demo/DemoBars.h"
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

#include <functional>
#include <memory>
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

        Bars.OnCommand = [this](const std::string& C) { Log.push_back("click " + C); };
        Bars.Build(Form, Manager);
        MainMenu = Bars.MainMenu, Tools = Bars.Tools, Long = Bars.Long;
        File = Bars.File, EditMenu = Bars.EditMenu, Recent = Bars.Recent;
        Open = Bars.Open, Save = Bars.Save, First = Bars.First, Exit = Bars.Exit, Copy = Bars.Copy;
        New = Bars.New, Bold = Bars.Bold, Cut = Bars.Cut, Name = Bars.Name, Layer = Bars.Layer;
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

    TBarButton* Item(const char* Caption) { return Bars.Item(Form, Caption); }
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
    // Steps run one at a time while a modal loop waits; an empty step lets the clock run to the next
    // timer.
    static void Script(std::vector<std::function<void()>> Steps) {
        auto Left = std::make_shared<std::vector<std::function<void()>>>(std::move(Steps));
        SetWaitHandler([Left] {
            if (Left->empty()) return false;
            auto F = Left->front();
            Left->erase(Left->begin());
            if (!F) return false;
            F();
            return true;
        });
    }
    // Puts an item at the end of the toolbar Tools, lays the bar out and answers the item's control.
    template <class C = TBarItemControl> C* PutOnTools(TBarItem* I) {
        Link(Tools->ItemLinks(), I);
        Window(Tools)->RecalcLayout();
        Pump();
        return dynamic_cast<C*>(LinkOf(Tools->ItemLinks(), I)->Control());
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
    TDemoBars Bars;
};
