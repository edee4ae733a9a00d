/*
 * Lets a test drive the bar model and read back what it asked of its windows. Once UseFakeWindows
 * has filled the factory, the model gets these fakes and calls them through the seam interfaces;
 * they add a word to Calls or keep the value passed. Tests reach the fakes through the static Live
 * and Last. What a sub-menu does while open comes from the static Script, which must be set before
 * the menu shows. The fakes delete themselves in FreeWindow, and the fixture clears the factory
 * and the script after each test so that neither carries over.
 */
#pragma once
// Test fakes of the bar windows (toolbar and sub-menu) behind the seams of toolbars/BarSeams.h, and a
// fixture with a form and a manager made in code.
#include "toolbars/BarItemControl.h"
#include "toolbars/BarItems.h"
#include "toolbars/BarLinks.h"
#include "toolbars/BarManager.h"
#include "toolbars/BarPopupMenu.h"
#include "toolbars/BarSeams.h"
#include "toolbars/Bars.h"

#include "platform/forms/Forms.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Records what the model asks of a window.
class TFakeWindow {
public:
    explicit TFakeWindow(TBarItemLinks* Links) : FLinks(Links) {}
    std::vector<std::string> Calls;
    bool Active = false;
    TBarItemControl* Selected = nullptr;
    // Used by the sub-menu only; the toolbar's OpenerControl answers null whatever is stored here.
    TBarItemControl* Opener = nullptr;

protected:
    TBarItemLinks* FLinks;
};

class TFakeToolbar : public TFakeWindow, public IBarToolbarWindow {
public:
    TFakeToolbar(TBar* Bar) : TFakeWindow(Bar->ItemLinks()), FBar(Bar) { Live().push_back(this); }
    ~TFakeToolbar() override { std::erase(Live(), this); }
    // The toolbars alive now, in order of creation: the constructor appends and the destructor
    // removes, so a freed window never stays in the list.
    static std::vector<TFakeToolbar*>& Live() {
        static std::vector<TFakeToolbar*> L;
        return L;
    }
    TBarItemLinks* ItemLinks() const override { return FLinks; }
    bool IsToolbar() const override { return true; }
    TBarDockingStyle DockingStyle() const override { return Style; }
    bool IsCustomizing() const override { return FLinks->BarManager()->IsCustomizing(); }
    bool IsActive() const override { return Active; }
    bool IsDestroying() const override { return false; }
    // Answers true although WindowHandle gives null: the model sees a created window, but no
    // native one stands behind it.
    bool HandleAllocated() const override { return true; }
    HWND WindowHandle() const override { return nullptr; }
    TBarItemControl* SelectedControl() const override { return Selected; }
    void SetSelectedControl(TBarItemControl* C) override { Selected = C; }
    void RecalcLayout() override { Calls.push_back("recalc"); }
    void Repaint() override { Calls.push_back("repaint"); }
    void PostRecalc() override { Calls.push_back("post"); }
    IBarWindow* ParentBar() const override { return nullptr; }
    void HideAll() override { Calls.push_back("hideall"); }
    TBarItemControl* OpenerControl() const override { return nullptr; }
    // The links forget the window before it is deleted, so they keep no dangling pointer. The
    // object is gone on return, and the caller must not touch it again.
    void FreeWindow() override {
        FLinks->SetBarControl(nullptr);
        delete this;
    }
    void StorePosition() override {
        Calls.push_back("store");
        // Only a floating place is written back to the bar. PlaceDocked leaves Left and Top alone,
        // so while docked they still hold the last floating values.
        if (Style == dsNone) {
            FBar->SetFloatLeft(Left);
            FBar->SetFloatTop(Top);
        }
    }
    void PlaceDocked(TBarDockingStyle S, TDockControl*) override {
        Style = S;
        Calls.push_back("docked");
    }
    void PlaceFloating(int L, int T) override {
        Style = dsNone;
        Left = L;
        Top = T;
        Calls.push_back("floating");
    }
    void ShowNoActivate() override {
        Calls.push_back("show");
        Shown = true;
    }
    void Hide() override {
        Calls.push_back("hide");
        Shown = false;
    }
    bool IsShown() const override { return Shown; }
    // After PlaceFloating(30, 50) with the starting size of 100 by 40 this gives 30, 50, 130, 90.
    TRect BoundsRect() const override { return TRect(Left, Top, Left + Width, Top + Height); }
    void SetBoundsRect(const TRect& R) override {
        Left = R.Left, Top = R.Top, Width = R.Width(), Height = R.Height();
    }
    void CaptionChanged() override { Calls.push_back("caption"); }
    void FontChanged() override { Calls.push_back("font"); }
    void FrameChanged() override { Calls.push_back("frame"); }
    bool AllowsClose() const override { return true; }
    TBar* FBar;
    TBarDockingStyle Style = dsNone;
    int Left = 0, Top = 0, Width = 100, Height = 40;
    bool Shown = false;
};

class TFakeSubMenu : public TFakeWindow, public IBarSubMenuWindow {
public:
    explicit TFakeSubMenu(TBarItemLinks* Links) : TFakeWindow(Links) { Last() = this; }
    ~TFakeSubMenu() override {
        // A menu opened later has already taken the slot, and closing the older one must not clear
        // it. Closing the newer one leaves null, not the older menu.
        if (Last() == this) Last() = nullptr;
    }
    static TFakeSubMenu*& Last() {
        static TFakeSubMenu* L = nullptr;
        return L;
    }
    // What the menu does once it shows, run from the message loop (a choice, a cancel, a quit...).
    static std::function<void(TFakeSubMenu*)>& Script() {
        static std::function<void(TFakeSubMenu*)> S;
        return S;
    }
    TBarItemLinks* ItemLinks() const override { return FLinks; }
    bool IsToolbar() const override { return false; }
    TBarDockingStyle DockingStyle() const override { return dsNone; }
    bool IsCustomizing() const override { return false; }
    bool IsActive() const override { return Active; }
    bool IsDestroying() const override { return false; }
    bool HandleAllocated() const override { return true; }
    HWND WindowHandle() const override { return nullptr; }
    TBarItemControl* SelectedControl() const override { return Selected; }
    void SetSelectedControl(TBarItemControl* C) override { Selected = C; }
    void RecalcLayout() override { Calls.push_back("recalc"); }
    void Repaint() override {}
    void PostRecalc() override {}
    IBarWindow* ParentBar() const override { return nullptr; }
    void HideAll() override { Close(); }
    TBarItemControl* OpenerControl() const override { return Opener; }
    void FreeWindow() override {
        FLinks->SetBarControl(nullptr);
        delete this;
    }
    void SetPosition(int AX, int AY) override { X = AX, Y = AY; }
    void SetDropSize(int W, int H) override { DropW = W, DropH = H; }
    void SetOwnerWindow(HWND) override {}
    void SetByMouse(bool V) override { ByMouse = V; }
    void SetOpenerControl(TBarItemControl* C) override { Opener = C; }
    // OnPopup runs first, so links it adds or hides are counted when the controls are made. The
    // script is copied now, and setting another one later does not affect this menu. It runs from
    // a timer, after ShowMenu has returned, and the menu must still exist then.
    void ShowMenu() override {
        if (OnPopup) OnPopup();
        for (int I = 0; I < FLinks->GetVisibleLinkCount(); ++I) FLinks->GetVisibleLink(I)->CreateControl();
        auto Run = Script();
        SetTimer(nullptr, 0, 0, [this, Run](HWND, UINT, UINT_PTR Id, DWORD) {
            // A timer repeats until it is killed. It goes before the script runs, as the script
            // may close the menu or pump messages itself.
            KillTimer(nullptr, Id);
            if (Run) Run(this);
        });
    }
    // The link has a control once ShowMenu has created it, so a script can select by link.
    void SelectLink(TBarItemLink* L) override { Selected = L ? L->Control() : nullptr; }
    // Closes the menu as its window does: the close-up callback, then the window goes.
    void Close() {
        // Copied to a local because DestroyBarControl can delete this object. The callback
        // therefore runs after the window has gone, and no member may be used past that call.
        auto Up = OnCloseUp;
        FLinks->DestroyBarControl();
        if (Up) Up();
    }
    int X = 0, Y = 0, DropW = 0, DropH = 0;
    bool ByMouse = true;
};

class BarTest : public testing::Test {
public:
    void SetUp() override {
        Form = new TForm(nullptr);
        Manager = new TBarManager(Form);
        Manager->Categories()->Add(QStringLiteral("Second"));
    }
    void TearDown() override {
        // The form owns the manager and the items made by Item, so freeing it takes them along;
        // Manager must not be used afterwards.
        FreeObject(Form);
        BarWindowFactory() = {};
        TFakeSubMenu::Script() = {};
        if (Application) Application->OnException = {};
    }
    // Call this before the model needs a window, since the factory is asked only when one is
    // created. The model ends the returned objects through FreeWindow.
    void UseFakeWindows() {
        BarWindowFactory().CreateToolbar = [](TBar* B) { return new TFakeToolbar(B); };
        BarWindowFactory().CreateSubMenu = [](TBarItemLinks* L, TBarManager*) { return new TFakeSubMenu(L); };
    }
    template <typename T = TBarButton> T* Item(const char* Name, int Category = 0) {
        auto* I = new T(Form);
        I->SetName(QString::fromLatin1(Name));
        I->SetCaption(QString::fromLatin1(Name));
        I->SetCategory(Category);
        // The name is read at the click, so an item renamed by the test logs its new name. An item
        // named Pen adds "click Pen".
        I->OnClick = [this, I](TObject*) { Log.push_back("click " + I->Name().toStdString()); };
        return I;
    }
    static TBarItemLink* Link(TBarItemLinks* Links, TBarItem* I, bool BeginGroup = false) {
        TBarItemLink* L = Links->Add();
        L->SetItem(I);
        L->SetBeginGroup(BeginGroup);
        return L;
    }
    TBar* AddBar(const char* Caption, TBarDockingStyle Style = dsTop) {
        TBar* B = Manager->Bars()->Add();
        B->SetCaption(QString::fromLatin1(Caption));
        B->SetDockingStyle(Style);
        return B;
    }
    TForm* Form = nullptr;
    TBarManager* Manager = nullptr;
    std::vector<std::string> Log;
};
