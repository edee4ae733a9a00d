// Push buttons with Default and Cancel, check boxes, radio buttons (with and without automatic
// exclusivity), labels with accelerators, help on F1, and the CM_* notifications controls send.
#include "ControlsSupport.h"

namespace {
class ButtonTest : public ControlsTest {
public:
    TButton* MakeButton(const QString& Caption, int Top) {
        auto* B = Add<TButton>(200, Top, 75, 25);
        B->SetCaption(Caption);
        B->OnClick = [this, B](TObject*) { Log.push_back(B->Caption().toStdString()); };
        return B;
    }
    std::vector<std::string> Log;
};
}  // namespace

TEST_F(ButtonTest, EnterPressesTheDefaultButtonAndEscapeTheCancelButton) {
    auto* E = Add<TEdit>(10, 10, 100, 21);
    auto* Ok = MakeButton(QStringLiteral("OK"), 10);
    auto* Cancel = MakeButton(QStringLiteral("Anuluj"), 40);
    auto* Other = MakeButton(QStringLiteral("&Inny"), 70);
    Ok->SetDefault(true);
    Cancel->SetCancel(true);
    ShowForm();
    E->SetFocus();
    Pump();
    EXPECT_TRUE(Ok->Active());
    EXPECT_EQ(GetWindowLong(Ok->Handle(), GWL_STYLE) & 0xF, LONG(BS_DEFPUSHBUTTON));
    Key(VK_RETURN);
    Key(VK_ESCAPE);
    EXPECT_EQ(Log, (std::vector<std::string>{"OK", "Anuluj"}));
    // A focused button takes Enter itself; the default button is no longer the default.
    Other->SetFocus();
    Pump();
    EXPECT_FALSE(Ok->Active());
    EXPECT_EQ(GetWindowLong(Ok->Handle(), GWL_STYLE) & 0xF, LONG(BS_PUSHBUTTON));
    Log.clear();
    Key(VK_RETURN);
    Key(VK_SPACE);
    EXPECT_EQ(Log, (std::vector<std::string>{"&Inny", "&Inny"}));
    // Alt and the accelerator press a button from anywhere on the form.
    E->SetFocus();
    Pump();
    Log.clear();
    KeyWith({VK_MENU}, 'I');
    EXPECT_EQ(Log, (std::vector<std::string>{"&Inny"}));
    // A disabled default button takes nothing.
    Ok->SetEnabled(false);
    Log.clear();
    Key(VK_RETURN);
    EXPECT_TRUE(Log.empty());
}

TEST_F(ButtonTest, ModalResultOfAButtonClosesAModalForm) {
    auto* Dialog = new TForm(Application, TCustomForm::TCreateNew{});
    Dialog->AfterConstruction();
    Dialog->SetBounds(150, 150, 250, 150);
    auto* E = new TEdit(Dialog);
    E->SetBounds(10, 10, 100, 21);
    E->SetParent(Dialog);
    auto* Ok = new TButton(Dialog);
    Ok->SetBounds(10, 50, 75, 25);
    Ok->SetParent(Dialog);
    Ok->SetModalResult(mrOk);
    Ok->SetDefault(true);
    auto* No = new TButton(Dialog);
    No->SetBounds(100, 50, 75, 25);
    No->SetParent(Dialog);
    No->SetModalResult(mrCancel);
    No->SetCancel(true);
    Dialog->SetActiveControl(E);
    struct TCase {
        WORD Key;
        TModalResult Result;
    } Cases[] = {{VK_RETURN, mrOk}, {VK_ESCAPE, mrCancel}};
    for (const TCase& C : Cases) {
        SetModalHook([&](const TModalEvent& Ev) {
            if (Ev.Phase != TModalPhase::Opened) return;
            Type(QStringLiteral("x"));
            InputKeyPress(C.Key);
        });
        EXPECT_EQ(Dialog->ShowModal(), C.Result);
    }
    EXPECT_EQ(E->Text(), QStringLiteral("xx"));
}

TEST_F(ButtonTest, CheckBoxesCycleTheirStatesAndReportClicks) {
    auto* C = Add<TCheckBox>(10, 10, 120, 17);
    C->SetCaption(QStringLiteral("&Zaznacz"));
    int Clicks = 0;
    C->OnClick = [&](TObject*) { ++Clicks; };
    ShowForm();
    Click(C, TPoint(5, 8));
    EXPECT_TRUE(C->Checked());
    EXPECT_EQ(SendMessage(C->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
    Key(VK_SPACE);
    EXPECT_EQ(C->State(), cbUnchecked);
    C->SetAllowGrayed(true);
    Key(VK_SPACE);
    EXPECT_EQ(C->State(), cbGrayed);
    Key(VK_SPACE);
    EXPECT_EQ(C->State(), cbChecked);
    EXPECT_EQ(Clicks, 4);
    // Set in code: the window follows and the change is announced as a click.
    C->SetCheckedValue(false);
    EXPECT_EQ(SendMessage(C->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(Clicks, 5);
    // The accelerator focuses and toggles it.
    C->SetAllowGrayed(false);
    auto* E = Add<TEdit>(10, 40, 100, 21);
    E->SetFocus();
    Pump();
    KeyWith({VK_MENU}, 'Z');
    EXPECT_EQ(GetFocus(), C->Handle());
    EXPECT_TRUE(C->Checked());
    // A disabled check box paints its box greyed and does not react.
    C->SetEnabled(false);
    Click(C, TPoint(5, 8));
    EXPECT_TRUE(C->Checked());
}

TEST_F(ButtonTest, RadioButtonsOfOneParentExcludeEachOther) {
    auto* G1 = Add<TGroupBox>(10, 10, 150, 100);
    auto* G2 = Add<TGroupBox>(170, 10, 150, 100);
    TRadioButton* R[4];
    for (int I = 0; I < 4; ++I) {
        R[I] = Add<TRadioButton>(10, 20 + (I % 2) * 25, 100, 17, I < 2 ? G1 : G2);
        R[I]->SetCaption(QStringLiteral("Opcja %1").arg(I));
    }
    ShowForm();
    R[0]->SetCheckedValue(true);
    R[2]->SetCheckedValue(true);
    Click(R[1], TPoint(5, 8));
    EXPECT_FALSE(R[0]->Checked());
    EXPECT_TRUE(R[1]->Checked());
    EXPECT_TRUE(R[2]->Checked());  // another parent: untouched
    EXPECT_EQ(SendMessage(R[0]->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // A checked radio button is the tab stop of its group.
    EXPECT_TRUE(R[1]->TabStop());
    EXPECT_FALSE(R[0]->TabStop());
    int Doubles = 0;
    R[3]->OnDblClick = [&](TObject*) { ++Doubles; };
    AdvanceClock(1000);
    DoubleClick(R[3], TPoint(5, 8));
    EXPECT_EQ(Doubles, 1);
    EXPECT_TRUE(R[3]->Checked());
    EXPECT_FALSE(R[2]->Checked());
}

TEST_F(ButtonTest, StandardWindowsWithoutAutomaticExclusivity) {
    // Windows of the BUTTON class made directly: BS_RADIOBUTTON leaves its siblings alone, while
    // BS_AUTORADIOBUTTON checks itself and unchecks the automatic radio buttons of its group.
    ShowForm();
    std::vector<UINT> Notified;
    auto Make = [&](DWORD Style, int Y) {
        return CreateWindowEx(0, WC_BUTTON, QStringLiteral("r"), DWORD(WS_CHILD | WS_VISIBLE) | Style, 10, Y, 100, 17,
                              Form->Handle(), nullptr, nullptr, nullptr);
    };
    HWND A = Make(DWORD(BS_RADIOBUTTON) | DWORD(WS_GROUP), 150), B = Make(BS_RADIOBUTTON, 170);
    HWND C = Make(DWORD(BS_AUTORADIOBUTTON) | DWORD(WS_GROUP), 200), D = Make(BS_AUTORADIOBUTTON, 220);
    SendMessage(A, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(B, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessage(A, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(B, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    SendMessage(C, BM_CLICK, 0, 0);
    SendMessage(D, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessage(C, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(D, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(D, WM_GETDLGCODE, 0, 0), LRESULT(DLGC_BUTTON | DLGC_RADIOBUTTON));
    for (HWND W : {A, B, C, D}) DestroyWindow(W);
}

TEST_F(ButtonTest, LabelAcceleratorFocusesItsControlAndAutoSizeFitsTheCaption) {
    auto* L = new TLabel(Form);
    L->SetParent(Form);
    L->SetBounds(10, 10, 10, 10);
    L->SetCaption(QStringLiteral("&Nazwa:"));
    auto* E1 = Add<TEdit>(80, 40, 100, 21);
    auto* E2 = Add<TEdit>(80, 10, 100, 21);
    L->SetFocusControl(E2);
    ShowForm();
    EXPECT_GT(L->Width(), 20);
    TEXTMETRIC TM;
    HDC Dc = GetDC(nullptr);
    HGDIOBJ Old = SelectObject(Dc, reinterpret_cast<HGDIOBJ>(L->Font()->Handle()));
    GetTextMetrics(Dc, &TM);
    SelectObject(Dc, Old);
    ReleaseDC(nullptr, Dc);
    EXPECT_EQ(L->Height(), TM.tmHeight);
    const int Wide = L->Width();
    L->SetCaption(QStringLiteral("&Nazwa pozycji:"));
    EXPECT_GT(L->Width(), Wide);
    E1->SetFocus();
    Pump();
    KeyWith({VK_MENU}, 'N');
    EXPECT_EQ(GetFocus(), E2->Handle());
    // Without ShowAccelChar the '&' is a plain character and no accelerator.
    L->SetShowAccelChar(false);
    E1->SetFocus();
    Pump();
    KeyWith({VK_MENU}, 'N');
    EXPECT_EQ(GetFocus(), E1->Handle());
    // A right-aligned label keeps its right edge.
    L->SetAlignment(taRightJustify);
    const int Right = L->Left() + L->Width();
    L->SetCaption(QStringLiteral("X"));
    EXPECT_EQ(L->Left() + L->Width(), Right);
}

TEST_F(ButtonTest, F1AsksForTheHelpOfTheNearestControlWithAContext) {
    auto* Panel = Add<TGroupBox>(10, 10, 200, 100);
    Panel->SetHelpContext(120);
    auto* E = Add<TEdit>(10, 20, 100, 21, Panel);
    auto* E2 = Add<TEdit>(10, 150, 100, 21);
    E2->SetHelpContext(7);
    ShowForm();
    Application->ClearHelpLog();
    E->SetFocus();
    Pump();
    Key(VK_F1);
    E2->SetFocus();
    Pump();
    Key(VK_F1);
    EXPECT_EQ(Application->HelpLog(), (QStringList{QStringLiteral("HelpContext 120"), QStringLiteral("HelpContext 7")}));
    // A key handler that takes F1 keeps the help away.
    E2->OnKeyDown = [](TObject*, Word& K, TShiftState) {
        if (K == VK_F1) K = 0;
    };
    Key(VK_F1);
    EXPECT_EQ(Application->HelpLog().size(), 2);
}

namespace {
// Logs the notifications a control hears.
class TLoggingEdit : public TEdit {
public:
    using TEdit::TEdit;
    std::vector<UINT>* Heard = nullptr;
    void WndProc(TMessage& M) override {
        if (Heard && M.Msg >= CM_BASE && M.Msg <= CM_ISSHORTCUT) Heard->push_back(M.Msg);
        TEdit::WndProc(M);
    }
};
}  // namespace

TEST_F(ButtonTest, ControlsHearTheirChangesAsNotifications) {
    auto* E = new TLoggingEdit(Form);
    E->SetBounds(10, 10, 100, 21);
    E->SetParent(Form);
    std::vector<UINT> Heard;
    E->Heard = &Heard;
    ShowForm();
    auto Last = [&](UINT Msg) { return std::count(Heard.begin(), Heard.end(), Msg); };
    E->SetEnabled(false);
    E->SetVisible(false);
    E->SetVisible(true);
    E->SetEnabled(true);
    E->Font()->SetSize(12);
    E->SetColor(clAqua);
    E->SetText(QStringLiteral("t"));
    EXPECT_EQ(Last(CM_ENABLEDCHANGED), 2);
    EXPECT_EQ(Last(CM_VISIBLECHANGED), 2);
    EXPECT_EQ(Last(CM_FONTCHANGED), 1);
    EXPECT_EQ(Last(CM_COLORCHANGED), 1);
    EXPECT_EQ(Last(CM_TEXTCHANGED), 1);
    // The mouse entering and leaving, as the idle time finds it.
    int Enter = 0, Leave = 0;
    E->OnMouseEnter = [&](TObject*) { ++Enter; };
    E->OnMouseLeave = [&](TObject*) { ++Leave; };
    TPoint P(20, 10);
    ClientToScreen(E->Handle(), &P);
    InputMouseMove(P);
    Idle();
    InputMouseMove(TPoint(P.X, P.Y + 100));
    Idle();
    EXPECT_EQ(Last(CM_MOUSEENTER), 1);
    EXPECT_EQ(Last(CM_MOUSELEAVE), 1);
    EXPECT_EQ(Enter, 1);
    EXPECT_EQ(Leave, 1);
    // The parent's font and colour changes reach a child that follows them.
    E->SetParentFont(true);
    Heard.clear();
    Form->Font()->SetName(QStringLiteral("Arial"));
    EXPECT_EQ(Last(CM_PARENTFONTCHANGED), 1);
    EXPECT_EQ(E->Font()->Name(), QStringLiteral("Arial"));
}
