// MDI menu merging against small stand-ins: a frame form that keeps its children and answers the
// active one, and child forms with their own main menus that the frame activates and maximizes.
#include "WindowsSupport.h"

#include "toolbars/BarItemControl.h"
#include "toolbars/BarRegistry.h"

#include "platform/windows/Resources.h"
#include "platform/windows/WinMenus.h"

namespace {
// The frame: fsMDIForm, its active child set by Activate (which tells the children as MDI does).
class TMdiFrame : public TForm {
public:
    TMdiFrame() : TForm(Application, TCreateNew{}) {
        AfterConstruction();
        SetFormStyle(fsMDIForm);
    }
    TCustomForm* ActiveMDIChild() const override { return FActive; }
    void Activate(TForm* Child) {
        TForm* Old = FActive;
        FActive = Child;
        const HWND O = Old ? Old->Handle() : nullptr, N = Child ? Child->Handle() : nullptr;
        if (Old) SendMessage(O, WM_MDIACTIVATE, WPARAM(O), LPARAM(N));
        if (Child) SendMessage(N, WM_MDIACTIVATE, WPARAM(O), LPARAM(N));
    }
    // A maximize or restore of a child: its new state, then the child-activate notice MDI sends.
    static void SetState(TForm* Child, TWindowState S) {
        Child->SetWindowState(S);
        SendMessage(Child->Handle(), WM_CHILDACTIVATE, 0, 0);
    }
    // The stand-in children are top-level windows: a maximized one covers the frame's menu.
    void Raise() { SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }
    void Forget(TForm* Child) {
        if (FActive == Child) FActive = nullptr;
    }

private:
    TForm* FActive = nullptr;
};

class MdiMergeTest : public BarWindowTest {
public:
    void SetUp() override {
        BarWindowTest::SetUp();
        UseManualClock();
        Frame = new TMdiFrame();
        Frame->SetBounds(50, 50, 600, 400);
        FM = new TBarManager(Frame);
        FM->SetStyle(bmsStandard);
        FrameMenu = FM->Bars()->Add();
        FrameMenu->SetCaption(QStringLiteral("Frame menu"));
        FrameMenu->SetIsMainMenu(true);
        FrameMenu->SetDockingStyle(dsTop);
        FrameFile = Title(Frame, "&File");
        FrameWindow = Title(Frame, "&Window");
        Link(FrameMenu->ItemLinks(), FrameFile);
        Link(FrameMenu->ItemLinks(), FrameWindow);
        FrameMenu->SetVisible(true);
        Frame->Show();
        A = MakeChild("&Document", "F&ormat");
        B = MakeChild("&Sheet", nullptr);
        Pump();
    }
    static TBarSubItem* Title(TComponent* Owner, const char* Caption) {
        auto* S = new TBarSubItem(Owner);
        S->SetCaption(QString::fromUtf8(Caption));
        return S;
    }
    struct TChild {
        TForm* Form = nullptr;
        TBarManager* Manager = nullptr;
        TBar* Menu = nullptr;
        std::vector<TBarItem*> Items;
    };
    TChild MakeChild(const char* First, const char* Second) {
        TChild C;
        C.Form = new TForm(Application, TCustomForm::TCreateNew{});
        C.Form->AfterConstruction();
        C.Form->SetFormStyle(fsMDIChild);
        C.Form->SetBounds(120, 150, 300, 200);
        C.Manager = new TBarManager(C.Form);
        C.Manager->SetStyle(bmsStandard);
        C.Menu = C.Manager->Bars()->Add();
        C.Menu->SetIsMainMenu(true);
        C.Menu->SetDockingStyle(dsTop);
        for (const char* Cap : {First, Second})
            if (Cap) {
                C.Items.push_back(Title(C.Form, Cap));
                Link(C.Menu->ItemLinks(), C.Items.back());
            }
        C.Menu->SetVisible(true);
        C.Form->Show();
        return C;
    }
    std::vector<std::string> FrameCaptions() const {
        std::vector<std::string> R;
        TBarItemLinks* L = FrameMenu->ItemLinks();
        for (int I = 0; I < L->GetVisibleLinkCount(); ++I) {
            TBarItem* It = L->GetVisibleLink(I)->Item();
            R.push_back(dynamic_cast<TSystemMenuSubItem*>(It) ? "<icon>" : It->Caption().toStdString());
        }
        return R;
    }
    TMdiFrame* Frame = nullptr;
    TBarManager* FM = nullptr;
    TBar* FrameMenu = nullptr;
    TBarSubItem *FrameFile = nullptr, *FrameWindow = nullptr;
    TChild A, B;
};
}  // namespace

TEST_F(MdiMergeTest, AMaximizedChildsMenuMergesIntoTheFramesAndLeavesWhenRestored) {
    Frame->Activate(A.Form);
    Pump();
    EXPECT_EQ(FM->GetActiveMDIChild(), A.Form->Handle());
    EXPECT_EQ(FM->LastActiveChild(), A.Form->Handle());
    // Only active: nothing merged.
    EXPECT_EQ(FrameCaptions(), (std::vector<std::string>{"&File", "&Window"}));
    EXPECT_TRUE(A.Menu->Visible());
    EXPECT_FALSE(FM->MDIChildMaximized());
    // Maximized: the child's titles follow the frame's own, the child's menu bar goes.
    TMdiFrame::SetState(A.Form, wsMaximized);
    Pump();
    EXPECT_TRUE(FM->MDIChildMaximized());
    EXPECT_EQ(FrameCaptions(), (std::vector<std::string>{"<icon>", "&File", "&Window", "&Document", "F&ormat"}));
    EXPECT_FALSE(A.Menu->Visible());
    // The merged titles are laid out in the frame's main-menu window.
    auto* W = dynamic_cast<TBarControl*>(FrameMenu->ItemLinks()->BarControl());
    ASSERT_TRUE(W);
    EXPECT_FALSE(IsRectEmpty(&FrameMenu->ItemLinks()->GetVisibleLink(4)->ItemRect));
    // Restored: the titles leave and the child's bar shows again.
    TMdiFrame::SetState(A.Form, wsNormal);
    Pump();
    EXPECT_FALSE(FM->MDIChildMaximized());
    EXPECT_EQ(FrameCaptions(), (std::vector<std::string>{"&File", "&Window"}));
    EXPECT_TRUE(A.Menu->Visible());
}

TEST_F(MdiMergeTest, AnotherActiveChildReplacesTheMergedMenu) {
    Frame->Activate(A.Form);
    TMdiFrame::SetState(A.Form, wsMaximized);
    Pump();
    ASSERT_EQ(FrameCaptions().size(), 5u);
    TMdiFrame::SetState(B.Form, wsMaximized);
    Frame->Activate(B.Form);
    Pump();
    EXPECT_EQ(FrameCaptions(), (std::vector<std::string>{"<icon>", "&File", "&Window", "&Sheet"}));
    auto* Icon = dynamic_cast<TSystemMenuSubItem*>(FrameMenu->ItemLinks()->Items(0)->Item());
    ASSERT_TRUE(Icon);
    EXPECT_EQ(Icon->Window(), B.Form->Handle());
    EXPECT_TRUE(A.Menu->Visible());
    EXPECT_FALSE(B.Menu->Visible());
    // The active child closes: its titles go with it and nothing else is merged.
    Frame->Forget(B.Form);
    FreeObject(B.Form);
    B.Form = nullptr;
    Pump();
    EXPECT_EQ(FrameCaptions(), (std::vector<std::string>{"&File", "&Window"}));
    EXPECT_EQ(FM->LastActiveChild(), nullptr);
}

TEST_F(MdiMergeTest, AlwaysMergeMergesTheActiveChildAndKeepsItWhenRestored) {
    FM->SetAlwaysMerge(true);
    Frame->Activate(A.Form);
    Pump();
    EXPECT_EQ(FrameCaptions(), (std::vector<std::string>{"&File", "&Window", "&Document", "F&ormat"}));
    EXPECT_FALSE(A.Menu->Visible());
    TMdiFrame::SetState(A.Form, wsMaximized);
    Pump();
    TMdiFrame::SetState(A.Form, wsNormal);
    Pump();
    EXPECT_EQ(FrameCaptions(), (std::vector<std::string>{"&File", "&Window", "&Document", "F&ormat"}));
    // Another child: the first one's titles leave.
    Frame->Activate(B.Form);
    Pump();
    EXPECT_EQ(FrameCaptions(), (std::vector<std::string>{"&File", "&Window", "&Sheet"}));
}

TEST_F(MdiMergeTest, OnMenuMergeDoesTheMergingItself) {
    std::vector<std::pair<TBarManager*, bool>> Calls;
    std::vector<size_t> LinksAtCall;
    FM->OnMenuMerge = [&](TBarManager* Sender, TBarManager* Child, bool Add) {
        EXPECT_EQ(Sender, FM);
        Calls.emplace_back(Child, Add);
        LinksAtCall.push_back(FrameCaptions().size());
        // The handler adds one of the child's titles itself.
        if (Add) Link(FrameMenu->ItemLinks(), Child->MainMenuBar()->ItemLinks()->Items(0)->Item());
    };
    Frame->Activate(A.Form);
    TMdiFrame::SetState(A.Form, wsMaximized);
    Pump();
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0], std::make_pair(A.Manager, true));
    EXPECT_EQ(LinksAtCall[0], 3u);  // only the icon entry before the call: no title copied
    EXPECT_EQ(FrameCaptions(), (std::vector<std::string>{"<icon>", "&File", "&Window", "&Document"}));
    EXPECT_FALSE(A.Menu->Visible());
    TMdiFrame::SetState(A.Form, wsNormal);
    Pump();
    ASSERT_EQ(Calls.size(), 2u);
    EXPECT_EQ(Calls[1], std::make_pair(A.Manager, false));
    EXPECT_EQ(LinksAtCall[1], 2u);  // the child's links left the frame's menu before the call
    EXPECT_TRUE(A.Menu->Visible());
}

TEST_F(MdiMergeTest, MergingByHandNeedsAChildFormWindow) {
    EXPECT_EQ(Manager->GetActiveMDIChild(), nullptr);
    Manager->MergeChildMenu(A.Form->Handle(), true, false, false);
    TMdiFrame::SetState(A.Form, wsMaximized);
    Manager->MergeChildMenu(A.Form->Handle(), true, false, false);
    // The icon entry first, then the two titles; a second merge keeps one icon entry.
    ASSERT_EQ(MainMenu->ItemLinks()->Count(), 5);
    EXPECT_TRUE(dynamic_cast<TSystemMenuSubItem*>(MainMenu->ItemLinks()->Items(0)->Item()));
    Manager->MergeChildMenu(A.Form->Handle(), true, true, false);
    EXPECT_EQ(MainMenu->ItemLinks()->Count(), 5);
    EXPECT_FALSE(A.Menu->Visible());
    // Merging outside the activation update leaves the bar unlocked.
    EXPECT_FALSE(MainMenu->LockUpdate());
    Manager->MergeChildMenu(A.Form->Handle(), false, false, false);
    EXPECT_EQ(MainMenu->ItemLinks()->Count(), 2);
    EXPECT_FALSE(MainMenu->LockUpdate());
    EXPECT_TRUE(A.Menu->Visible());
    // A window of no form of the layer: nothing.
    Manager->MergeChildMenu(Window(Tools)->Handle(), true, false, false);
    EXPECT_EQ(MainMenu->ItemLinks()->Count(), 2);
}

TEST_F(MdiMergeTest, AFormWithoutAManagerUsesTheMainFormsForAltOnlyWhenAllowed) {
    TCustomForm* WasMain = Application->MainForm();
    struct TRestore {
        TCustomForm* Main;
        ~TRestore() { Application->SetMainForm(Main); }
    } Restore{WasMain};
    Application->SetMainForm(Form);
    auto* Other = new TForm(Application, TCustomForm::TCreateNew{});
    Other->AfterConstruction();
    Other->SetBounds(400, 300, 200, 150);
    auto* E = new TEdit(Other);
    E->SetParent(Other);
    Other->Show();
    E->SetFocus();
    Pump();
    TBarControl* MM = Window(MainMenu);
    ASSERT_TRUE(MM);
    Key(VK_MENU);
    EXPECT_FALSE(MM->IsBarActive());
    Manager->SetAllowCallFromAnotherForm(true);
    Key(VK_MENU);
    EXPECT_TRUE(MM->IsBarActive());
    Key(VK_ESCAPE);
    EXPECT_FALSE(MM->IsBarActive());
    // Not while the main form is disabled.
    EnableWindow(Form->Handle(), FALSE);
    E->SetFocus();
    Pump();
    Key(VK_MENU);
    EXPECT_FALSE(MM->IsBarActive());
    EnableWindow(Form->Handle(), TRUE);
}

// The frame's main menu carries the minimize, restore and close buttons of its maximized child at the
// end of its row; a button sends its command to the child only when released over it, and a command the
// child does not offer is drawn inactive and cannot be pressed.
TEST_F(MdiMergeTest, TheMainMenuCarriesTheMaximizedChildsButtons) {
    std::vector<WPARAM> Commands;
    TWndMethod Old = A.Form->WindowProc;
    A.Form->WindowProc = [&Commands, Old](TMessage& M) {
        if (M.Msg == WM_SYSCOMMAND) Commands.push_back(M.WParam & 0xFFF0);
        else Old(M);
    };
    Frame->Activate(A.Form);
    Pump();
    auto* W = dynamic_cast<TBarControl*>(FrameMenu->ItemLinks()->BarControl());
    ASSERT_TRUE(W);
    EXPECT_FALSE(W->HasSysButtons());
    for (int I = 0; I < 3; ++I) EXPECT_TRUE(IsRectEmpty(&static_cast<const TRect&>(W->GetSysButtonRect(I))));
    TMdiFrame::SetState(A.Form, wsMaximized);
    // The maximized stand-in covers the screen; the frame comes back on top to take the clicks.
    SetWindowPos(Frame->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Pump();
    W = dynamic_cast<TBarControl*>(FrameMenu->ItemLinks()->BarControl());
    ASSERT_TRUE(W && W->HasMDIButtons());
    const int BW = GetSystemMetrics(SM_CXMENUSIZE) - 2, BH = GetSystemMetrics(SM_CYMENUSIZE) - 4;
    // Within the buttons' raised edges.
    auto Inside = [](TRect R) {
        InflateRect(&R, -2, -2);
        return R;
    };
    const TRect Min = W->GetSysButtonRect(0), Restore = W->GetSysButtonRect(1), Close = W->GetSysButtonRect(2);
    EXPECT_EQ(Close.Right, W->ClientWidth());
    EXPECT_EQ(Close.Left, Restore.Right + 2);
    EXPECT_EQ(Restore.Left, Min.Right);
    for (const TRect& R : {Min, Restore, Close}) {
        EXPECT_EQ(R.Width(), BW);
        EXPECT_EQ(R.Height(), BH);
        EXPECT_GT(Count(W, Inside(R), Sys(COLOR_BTNTEXT)), 3);  // the glyphs
    }
    TBarItemLinks* L = FrameMenu->ItemLinks();
    EXPECT_LE(L->GetVisibleLink(L->GetVisibleLinkCount() - 1)->ItemRect.Right, Min.Left);
    auto Centre = [&](const TRect& R) {
        TPoint P((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
        ::ClientToScreen(W->Handle(), &P);
        return P;
    };
    // Pressed, moved off and released there: nothing.
    AdvanceClock(1000);
    MoveTo(Centre(Restore));
    Down(Centre(Restore));
    EXPECT_TRUE(W->SysButtonPressed());
    EXPECT_EQ(W->SysButtonIndex(), 1);
    MoveTo(Centre(Min));
    Up(Centre(Min));
    EXPECT_FALSE(W->SysButtonPressed());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(Commands.empty());
    // Each button sends its own command; the manager's close event stays for the close-only button.
    int CloseClicks = 0;
    FM->OnCloseButtonClick = [&](TObject*) { ++CloseClicks; };
    FM->SetShowCloseButton(true);
    Pump();
    Click(Centre(Min));
    Click(Centre(Restore));
    Click(Centre(Close));
    EXPECT_EQ(Commands, (std::vector<WPARAM>{SC_MINIMIZE, SC_RESTORE, SC_CLOSE}));
    EXPECT_EQ(CloseClicks, 0);
    // A child without a minimize command: that button is inactive and takes no press.
    Commands.clear();
    A.Form->SetBorderIcons(TBorderIcons{biSystemMenu, biMaximize});
    W->Invalidate();
    Pump();
    EXPECT_EQ(Count(W, Inside(Min), Sys(COLOR_BTNTEXT)), 0);
    EXPECT_GT(Count(W, Inside(Min), Sys(COLOR_BTNSHADOW)), 3);
    AdvanceClock(1000);
    MoveTo(Centre(Min));
    Down(Centre(Min));
    EXPECT_FALSE(W->SysButtonPressed());
    Up(Centre(Min));
    EXPECT_TRUE(Commands.empty());
    // A child without a system menu has no buttons: the close-only button of the manager is back.
    A.Form->SetBorderIcons(TBorderIcons{});
    W->RecalcLayout();
    Pump();
    EXPECT_FALSE(W->HasMDIButtons());
    EXPECT_TRUE(IsRectEmpty(&static_cast<const TRect&>(W->GetSysButtonRect(0))));
    EXPECT_EQ(W->GetSysButtonRect(2).Right, W->ClientWidth());
    Click(Centre(W->GetSysButtonRect(2)));
    EXPECT_EQ(CloseClicks, 1);
    EXPECT_TRUE(Commands.empty());
    A.Form->WindowProc = Old;
}

// ----- The system-menu entry -----

namespace {
struct TEntry {
    std::string Caption;
    bool Enabled, BeginGroup;
    TShortCut ShortCut;
};
std::vector<TEntry> Entries(TCustomBarSubItem* S) {
    std::vector<TEntry> R;
    for (int I = 0; I < S->ItemLinks()->Count(); ++I) {
        TBarItemLink* L = S->ItemLinks()->Items(I);
        R.push_back({L->Item()->Caption().toStdString(), L->Item()->Enabled(), L->BeginGroup(), L->Item()->ShortCut()});
    }
    return R;
}
bool operator==(const TEntry& A, const TEntry& B) {
    return A.Caption == B.Caption && A.Enabled == B.Enabled && A.BeginGroup == B.BeginGroup && A.ShortCut == B.ShortCut;
}
void PrintTo(const TEntry& E, std::ostream* O) {
    *O << E.Caption << (E.Enabled ? "" : " (off)") << (E.BeginGroup ? " |" : "") << " " << E.ShortCut;
}
QImage ResourceImage(const char* Name) {
    TBitmap B;
    B.LoadFromResourceName(HInstance, QString::fromLatin1(Name));
    return B.Image();
}
}  // namespace

TEST_F(MdiMergeTest, TheIconEntryOpensTheChildsSystemMenuAndRunsItsCommands) {
    Frame->Activate(A.Form);
    TMdiFrame::SetState(A.Form, wsMaximized);
    Frame->Raise();
    Pump();
    auto* Icon = dynamic_cast<TSystemMenuSubItem*>(FrameMenu->ItemLinks()->Items(0)->Item());
    ASSERT_TRUE(Icon);
    TBarItemLink* IconLink = FrameMenu->ItemLinks()->Items(0);
    auto* C = dynamic_cast<TSystemMenuSubItemControl*>(IconLink->Control());
    ASSERT_TRUE(C);
    EXPECT_EQ(IconLink->ItemRect.Width(), GetSystemMetrics(SM_CXSMICON));
    EXPECT_FALSE(C->IsCustomizable());

    Click(At(FrameMenu->ItemLinks(), Icon));
    ASSERT_TRUE(Menu(Icon));
    const TShortCut CtrlF4 = ShortCut(VK_F4, TShiftState{ssCtrl});
    // A maximized MDI child: restore and minimize on, move, size and maximize off; close after a group.
    const std::vector<TEntry> Maximized = {{"&Przywróć", true, false, 0},    {"P&rzenieś", false, false, 0},
                                           {"&Rozmiar", false, false, 0},    {"Mi&nimalizuj", true, false, 0},
                                           {"M&aksymalizuj", false, false, 0}, {"&Zamknij", true, true, CtrlF4}};
    EXPECT_EQ(Entries(Icon), Maximized);
    // The four window commands show the framework's pictures, the others none.
    const std::pair<int, const char*> Glyphs[] = {{0, "BARRESTORE"}, {3, "BARMINIMIZE"}, {4, "BARMAXIMIZE"}, {5, "BARCLOSE"}};
    for (auto [Index, Name] : Glyphs) {
        SCOPED_TRACE(Name);
        EXPECT_FALSE(ResourceImage(Name).isNull());
        EXPECT_EQ(Icon->ItemLinks()->Items(Index)->Item()->Glyph()->Image(), ResourceImage(Name));
    }
    EXPECT_TRUE(Icon->ItemLinks()->Items(1)->Item()->Glyph()->Empty());
    const size_t Temporary = TemporaryItems().size();

    // "Przywróć" restores the child: the icon entry leaves with the merged titles.
    Click(At(Icon->ItemLinks(), Icon->ItemLinks()->Items(0)->Item()));
    Pump();
    EXPECT_EQ(A.Form->WindowState(), wsNormal);
    SendMessage(A.Form->Handle(), WM_CHILDACTIVATE, 0, 0);  // as MDI tells a child whose size changed
    EXPECT_EQ(FrameCaptions(), (std::vector<std::string>{"&File", "&Window"}));

    // Maximized again: a new entry, built again at its click, and the old entries do not pile up.
    TMdiFrame::SetState(A.Form, wsMaximized);
    Frame->Raise();
    Pump();
    Icon = dynamic_cast<TSystemMenuSubItem*>(FrameMenu->ItemLinks()->Items(0)->Item());
    ASSERT_TRUE(Icon);
    Click(At(FrameMenu->ItemLinks(), Icon));
    ASSERT_TRUE(Menu(Icon));
    EXPECT_EQ(Entries(Icon), Maximized);
    Icon->Click();  // a second build while the menu shows the first one
    EXPECT_EQ(Entries(Icon).size(), Maximized.size());
    EXPECT_LE(TemporaryItems().size(), Temporary + 1);
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    // "Minimalizuj" through the menu.
    Click(At(FrameMenu->ItemLinks(), Icon));
    ASSERT_TRUE(Menu(Icon));
    Click(At(Icon->ItemLinks(), Icon->ItemLinks()->Items(3)->Item()));
    Pump();
    EXPECT_EQ(A.Form->WindowState(), wsMinimized);
}

TEST_F(MdiMergeTest, ADoubleClickOnTheIconClosesTheChild) {
    int Closed = 0;
    A.Form->OnClose = [&](TObject*, TCloseAction& Action) {
        ++Closed;
        Action = caNone;  // the test keeps its child
    };
    Frame->Activate(A.Form);
    TMdiFrame::SetState(A.Form, wsMaximized);
    Frame->Raise();
    Pump();
    TBarItem* Icon = FrameMenu->ItemLinks()->Items(0)->Item();
    ASSERT_TRUE(dynamic_cast<TSystemMenuSubItem*>(Icon));
    const TPoint P = At(FrameMenu->ItemLinks(), Icon);
    AdvanceClock(1000);
    MoveTo(P);
    Down(P);
    Up(P);
    Down(P);
    Up(P);
    EXPECT_EQ(Closed, 1);
    EXPECT_EQ(Menu(static_cast<TCustomBarSubItem*>(Icon)), nullptr);
    // While customizing the entry cannot be selected.
    auto* C = FrameMenu->ItemLinks()->Items(0)->Control();
    ASSERT_TRUE(C);
    EXPECT_TRUE(C->CanSelect());
    FM->SetCustomizing(true);
    Pump();
    C = FrameMenu->ItemLinks()->Items(0)->Control();  // the bar shows its links again
    ASSERT_TRUE(C);
    EXPECT_FALSE(C->CanSelect());
    FM->SetCustomizing(false);
    Pump();
}

TEST_F(MdiMergeTest, TheIconEntryDrawsTheChildsSmallIconElseItsBigOne) {
    // Two plain icons of a colour each, 16 x 16.
    auto MakeIcon = [](QRgb Colour) {
        ICONINFO Info{};
        Info.fIcon = TRUE;
        QImage Img(16, 16, QImage::Format_ARGB32);
        Img.fill(Colour);
        Info.hbmColor = CreateBitmapFromImage(Img);
        QImage Mask(16, 16, QImage::Format_ARGB32);
        Mask.fill(0xFF000000);
        Info.hbmMask = CreateBitmapFromImage(Mask);
        HICON I = CreateIconIndirect(&Info);
        DeleteObject(Info.hbmColor);
        DeleteObject(Info.hbmMask);
        return I;
    };
    HICON Big = MakeIcon(0xFF0000FF), Small = MakeIcon(0xFF00FF00);
    SendMessage(A.Form->Handle(), WM_SETICON, ICON_BIG, LPARAM(Big));
    Frame->Activate(A.Form);
    TMdiFrame::SetState(A.Form, wsMaximized);
    Frame->Raise();
    Pump();
    TBarItemLink* L = FrameMenu->ItemLinks()->Items(0);
    ASSERT_TRUE(dynamic_cast<TSystemMenuSubItem*>(L->Item()));
    TCustomBarControl* W = Window(FrameMenu);
    const TPoint Mid((L->ItemRect.Left + L->ItemRect.Right) / 2, (L->ItemRect.Top + L->ItemRect.Bottom) / 2);
    EXPECT_EQ(Pixel(W, Mid.X, Mid.Y), 0x0000FFu);
    SendMessage(A.Form->Handle(), WM_SETICON, ICON_SMALL, LPARAM(Small));
    InvalidateRect(W->Handle(), nullptr, FALSE);
    UpdateWindow(W->Handle());
    EXPECT_EQ(Pixel(W, Mid.X, Mid.Y), 0x00FF00u);
    SendMessage(A.Form->Handle(), WM_SETICON, ICON_BIG, 0);
    SendMessage(A.Form->Handle(), WM_SETICON, ICON_SMALL, 0);
    DestroyIcon(Big);
    DestroyIcon(Small);
}

TEST_F(MdiMergeTest, EntriesAreBuiltFromAnyMenu) {
    HMENU M = CreatePopupMenu(), Sub = CreatePopupMenu();
    QImage Red(8, 8, QImage::Format_ARGB32), Blue(8, 8, QImage::Format_ARGB32), Green(8, 8, QImage::Format_ARGB32);
    Red.fill(0xFFFF0000);
    Blue.fill(0xFF0000FF);
    Green.fill(0xFF00FF00);
    HBITMAP RedB = CreateBitmapFromImage(Red), BlueB = CreateBitmapFromImage(Blue), GreenB = CreateBitmapFromImage(Green);
    AppendMenu(M, MF_SEPARATOR, 0, QString());  // a leading separator groups the first entry
    AppendMenu(M, MF_STRING, SC_CLOSE, QStringLiteral("Close\tCtrl+F4"));
    AppendMenu(M, MF_SEPARATOR, 0, QString());
    AppendMenu(M, MF_SEPARATOR, 0, QString());
    AppendMenu(M, MF_STRING | MF_CHECKED, 0x200, QStringLiteral("Grid"));
    AppendMenu(M, MF_STRING | MF_DISABLED, 0x201, QStringLiteral("Snap"));
    AppendMenu(Sub, MF_STRING | MF_GRAYED, 0x300, QStringLiteral("Inner"));
    AppendMenu(M, MF_POPUP, UINT_PTR(Sub), QStringLiteral("More"));
    AppendMenu(M, MF_BITMAP, 0x202, GreenB);
    SetMenuItemBitmaps(M, 0x200, MF_BYCOMMAND, BlueB, RedB);
    SetMenuItemBitmaps(M, 0x201, MF_BYCOMMAND, BlueB, RedB);

    auto* S = new TBarSubItem(Form);
    BuildSystemMenuItems(S, M);
    // (A leading separator gives nothing: the first link never begins a group.)
    const std::vector<TEntry> Expected = {{"Close", true, false, ShortCut(VK_F4, TShiftState{ssCtrl})},
                                          {"Grid", true, true, 0},
                                          {"Snap", false, false, 0},
                                          {"More", true, false, 0},
                                          {"", true, false, 0}};
    EXPECT_EQ(Entries(S), Expected);
    auto Glyph = [S](int I) { return S->ItemLinks()->Items(I)->Item()->Glyph()->Image(); };
    EXPECT_EQ(Glyph(0), ResourceImage("BARCLOSE"));
    // The marked state's picture for a checked entry, the unmarked one's otherwise, the entry's own bitmap last.
    EXPECT_EQ(Glyph(1).pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(Glyph(2).pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(Glyph(4).pixel(0, 0), 0xFF00FF00u);
    auto* Grid = dynamic_cast<TBarButton*>(S->ItemLinks()->Items(1)->Item());
    ASSERT_TRUE(Grid);
    EXPECT_EQ(Grid->ButtonStyle(), bsChecked);
    EXPECT_TRUE(Grid->Down());
    EXPECT_EQ(Grid->Tag(), 0x200);
    auto* More = dynamic_cast<TBarSubItem*>(S->ItemLinks()->Items(3)->Item());
    ASSERT_TRUE(More);
    EXPECT_EQ(Entries(More), (std::vector<TEntry>{{"Inner", false, false, 0}}));
    // A bad handle builds nothing; the entries are temporary items, freed once nothing shows them.
    BuildSystemMenuItems(S, reinterpret_cast<HMENU>(intptr_t(0x1234)));
    EXPECT_EQ(S->ItemLinks()->Count(), 5);
    FreeObject(S);
    FreeUnusedTemporaryItems();
    for (TBarItem* T : TemporaryItems()) EXPECT_NE(T->Caption(), QStringLiteral("Inner"));
    DestroyMenu(M);
    DeleteObject(RedB);
    DeleteObject(BlueB);
    DeleteObject(GreenB);
}

// Docked bars track the mouse only where the user works: a form's bars while the form is active, an MDI
// frame's bars while the application is active (whichever of its windows is).
TEST_F(MdiMergeTest, DockedBarsIgnoreTheMouseOnInactiveFormsAndFramesOfAnInactiveApplication) {
    TBarButton* Tile = new TBarButton(Frame);
    Tile->SetCaption(QStringLiteral("&Tile"));
    Link(FrameMenu->ItemLinks(), Tile);
    Pump();
    auto* FW = dynamic_cast<TBarControl*>(FrameMenu->ItemLinks()->BarControl());
    ASSERT_TRUE(FW && Window(Tools));
    FW->RecalcLayout();
    Pump();
    struct TCase {
        const char* Why;
        std::function<void()> Activate;
        TBarItemLinks* Links;
        TBarItem* Item;
        bool Tracked;
    };
    // The forms overlap: the one activated comes on top.
    auto ActivateForm = [](TForm* F) {
        SetWindowPos(F->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SetActiveWindow(F->Handle());
        Pump();
    };
    const TCase Cases[] = {
        {"its form active", [&] { ActivateForm(Form); }, Tools->ItemLinks(), New, true},
        {"its form inactive",
         [&] {
             ActivateForm(Frame);
             SetWindowPos(Form->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
         },
         Tools->ItemLinks(), New, false},
        {"the frame active", [&] { ActivateForm(Frame); }, FrameMenu->ItemLinks(), Tile, true},
        {"the frame inactive, the application active", [&] { ActivateForm(Form); }, FrameMenu->ItemLinks(), Tile, true},
        {"the application inactive", [&] { InputApplicationActivation(false); Pump(); }, FrameMenu->ItemLinks(), Tile, false},
    };
    int Step = 0;
    for (const TCase& K : Cases) {
        SCOPED_TRACE(K.Why);
        K.Activate();
        TCustomBarControl* W = BarWindowOf(K.Links->BarControl());
        ASSERT_TRUE(W);
        // Off the bar first (the selection goes), then onto the item at a point not used before.
        MoveTo(TPoint(5, 700 - Step));
        MoveTo(At(K.Links, K.Item, 3 + Step % 4, 3));
        ++Step;
        EXPECT_EQ(W->Selected() != nullptr && W->Selected()->Item() == K.Item, K.Tracked);
    }
    InputApplicationActivation(true, Form->Handle());
    Pump();
}

// On a main menu docked at the side the child's buttons run down the bar's end, 2 pixels before close.
TEST_F(MdiMergeTest, TheChildsButtonsRunAlongAVerticalMainMenu) {
    FrameMenu->SetDockingStyle(dsLeft);
    Frame->Activate(A.Form);
    TMdiFrame::SetState(A.Form, wsMaximized);
    Pump();
    auto* W = dynamic_cast<TBarControl*>(FrameMenu->ItemLinks()->BarControl());
    ASSERT_TRUE(W && W->HasMDIButtons() && W->IsVertical());
    const int BW = GetSystemMetrics(SM_CXMENUSIZE) - 2, BH = GetSystemMetrics(SM_CYMENUSIZE) - 4;
    const TRect Min = W->GetSysButtonRect(0), Restore = W->GetSysButtonRect(1), Close = W->GetSysButtonRect(2);
    for (const TRect& R : {Min, Restore, Close}) {
        EXPECT_EQ(R.Width(), BW);
        EXPECT_EQ(R.Height(), BH);
        EXPECT_GE(R.Left, 0);
        EXPECT_LE(R.Right, W->ClientWidth());
    }
    EXPECT_EQ(Close.Bottom, W->ClientHeight());
    EXPECT_EQ(Close.Top, Restore.Bottom + 2);
    EXPECT_EQ(Restore.Top, Min.Bottom);
    TBarItemLinks* L = FrameMenu->ItemLinks();
    for (int I = 0; I < L->GetShownLinkCount(); ++I) EXPECT_LE(L->GetShownLink(I)->ItemRect.Bottom, Min.Top);
}

// The frame's activation reaches its active child once, with the same parameters; while customizing only
// a WParam of exactly 0 does (a deactivation of a minimized frame is not 0). No active child, or a frame
// that is no MDI frame, passes nothing on.
TEST_F(MdiMergeTest, FrameActivationReachesTheActiveChild) {
    std::vector<std::pair<WPARAM, LPARAM>> ToA, ToB;
    auto Record = [](TForm* F, std::vector<std::pair<WPARAM, LPARAM>>& To) {
        TWndMethod Old = F->WindowProc;
        F->WindowProc = [&To, Old](TMessage& M) {
            if (M.Msg == WM_ACTIVATE) To.emplace_back(M.WParam, M.LParam);
            Old(M);
        };
        return Old;
    };
    const TWndMethod OldA = Record(A.Form, ToA), OldB = Record(B.Form, ToB);
    // The stand-in children are top-level windows: the active child is also the active window, so that
    // the focus an activated child takes moves no activation of its own.
    auto MakeActive = [&](TForm* Child) {
        Frame->Activate(Child);
        if (Child) SetActiveWindow(Child->Handle());
        Pump();
        ToA.clear();
        ToB.clear();
    };
    MakeActive(A.Form);
    const LPARAM Other = reinterpret_cast<LPARAM>(B.Form->Handle());
    const WPARAM MinimizedOff = MAKEWPARAM(WA_INACTIVE, 1);
    struct TCase {
        bool Customizing;
        WPARAM WParam;
        bool Passed;
    } Cases[] = {
        {false, WA_ACTIVE, true},      {false, WA_CLICKACTIVE, true}, {false, WA_INACTIVE, true},
        {false, MinimizedOff, true},   {true, WA_INACTIVE, true},     {true, WA_ACTIVE, false},
        {true, WA_CLICKACTIVE, false}, {true, MinimizedOff, false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << "customizing " << C.Customizing << ", wParam " << C.WParam);
        ToA.clear();
        FM->SetCustomizingState(C.Customizing);
        FM->HandleOwnerFormMessage(WM_ACTIVATE, C.WParam, Other);
        FM->SetCustomizingState(false);
        if (C.Passed) EXPECT_EQ(ToA, (std::vector<std::pair<WPARAM, LPARAM>>{{C.WParam, Other}}));
        else EXPECT_TRUE(ToA.empty());
    }
    EXPECT_TRUE(ToB.empty());
    // Another active child gets it instead; then none, and a frame turned normal form, pass nothing.
    MakeActive(B.Form);
    FM->HandleOwnerFormMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(ToA.empty());
    EXPECT_EQ(ToB.size(), 1u);
    MakeActive(nullptr);
    FM->HandleOwnerFormMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    MakeActive(A.Form);
    Frame->SetFormStyle(fsNormal);
    FM->HandleOwnerFormMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    Frame->SetFormStyle(fsMDIForm);
    EXPECT_TRUE(ToA.empty());
    EXPECT_TRUE(ToB.empty());
    A.Form->WindowProc = OldA;
    B.Form->WindowProc = OldB;
}
