// Forms from form resources, modal loops with the test hook, the message box window, timers, release.
#include "WindowSupport.h"

#include "platform/core/FormResources.h"
#include "platform/forms/Forms.h"

#include "TextInk.h"

#include <memory>

namespace {
// A windowed control that paints its colour; a graphic control that does the same on its parent.
class TTestBox : public TCustomControl {
    DECLARE_CLASS(TTestBox, TCustomControl)
public:
    using TCustomControl::TCustomControl;

protected:
    void Paint() override {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(ClientRect());
    }
};
IMPLEMENT_CLASS(TTestBox, TCustomControl)

class TTestMark : public TGraphicControl {
    DECLARE_CLASS(TTestMark, TGraphicControl)
public:
    using TGraphicControl::TGraphicControl;

protected:
    void Paint() override {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(ClientRect());
    }
};
IMPLEMENT_CLASS(TTestMark, TGraphicControl)

class TF_Sample : public TForm {
    DECLARE_CLASS(TF_Sample, TForm)
public:
    using TForm::TForm;
    TTestBox* Box1 = nullptr;
    TTestBox* Box2 = nullptr;
    TTestMark* Mark1 = nullptr;
    TTestBox* Bottom = nullptr;
    std::vector<std::string> Trace;

    void FormCreate(TObject*) { Trace.push_back("create"); }
    void FormKeyDown(TObject*, Word& Key, TShiftState) {
        Trace.push_back("form key " + std::to_string(Key));
        if (Key == VK_F2) Key = 0;  // the form takes F2 before its controls
    }
    void Box1Click(TObject*) { Trace.push_back("box1 click"); }
    void Box2Enter(TObject*) { Trace.push_back("box2 enter"); }
    void Mark1Click(TObject*) { Trace.push_back("mark1 click"); }
};
BEGIN_CLASS(TF_Sample, TForm)
    PUBLISHED_FIELD("Box1", &TF_Sample::Box1)
    PUBLISHED_FIELD("Box2", &TF_Sample::Box2)
    PUBLISHED_FIELD("Mark1", &TF_Sample::Mark1)
    PUBLISHED_FIELD("Bottom", &TF_Sample::Bottom)
    PUBLISHED_METHOD("FormCreate", &TF_Sample::FormCreate)
    PUBLISHED_METHOD("FormKeyDown", &TF_Sample::FormKeyDown)
    PUBLISHED_METHOD("Box1Click", &TF_Sample::Box1Click)
    PUBLISHED_METHOD("Box2Enter", &TF_Sample::Box2Enter)
    PUBLISHED_METHOD("Mark1Click", &TF_Sample::Mark1Click)
END_CLASS

class FormsTest : public TWindowFixture {
public:
    void SetUp() override {
        TWindowFixture::SetUp();
        RegisterClass(TTestBox::StaticClass());
        RegisterClass(TTestMark::StaticClass());
        RegisterClass(TF_Sample::StaticClass());
        Application->ResetTerminated();
    }
    void TearDown() override {
        while (Screen->FormCount() > 0) FreeObject(Screen->Forms(0));
        Application->ProcessMessages();
        Application->ResetTerminated();
        TWindowFixture::TearDown();
    }
    static QRgb FormPixel(TWinControl* C, int X, int Y) { return ClientPixel(C->Handle(), X, Y); }
};
}  // namespace

TEST_F(FormsTest, FormFromResourceHasControlsEventsAndActiveControl) {
    auto* F = Create<TF_Sample>(Application);
    ASSERT_NE(F->Box1, nullptr);
    ASSERT_NE(F->Mark1, nullptr);
    EXPECT_EQ(F->Trace, (std::vector<std::string>{"create"}));
    EXPECT_EQ(F->Caption(), QStringLiteral("Próbka"));
    EXPECT_EQ(F->Box1->Parent(), F);
    EXPECT_EQ(F->ActiveControl(), F->Box2);
    // Written back, the resource keeps what was read.
    String Text = WriteComponentResText(F);
    EXPECT_TRUE(Text.contains(QStringLiteral("ActiveControl = Box2"))) << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("OnClick = Box1Click")));
    F->Show();
    Application->ProcessMessages();
    EXPECT_EQ(F->ClientWidth(), 200);
    EXPECT_EQ(F->ClientHeight(), 120);
    // The bottom-aligned box spans the client width at the bottom.
    EXPECT_EQ(F->Bottom->BoundsRect(), TRect(0, 90, 200, 120));
    // The active control has the focus and heard OnEnter.
    EXPECT_EQ(GetFocus(), F->Box2->Handle());
    EXPECT_EQ(F->Trace.back(), "box2 enter");
    EXPECT_EQ(Screen->ActiveControl(), F->Box2);
    EXPECT_EQ(Screen->ActiveCustomForm(), F);
    // Painted: controls over the form's background, the graphic control on the form itself.
    EXPECT_EQ(FormPixel(F, 20, 70), Rgb(ColorToRGB(clRed)));
    EXPECT_EQ(FormPixel(F->Bottom, 100, 10), Rgb(ColorToRGB(clBlue)));  // a window of its own
    EXPECT_EQ(FormPixel(F, 60, 70), Rgb(ColorToRGB(clBtnFace)));
    // Clicks on the windowed and on the graphic control.
    F->Trace.clear();
    InputClick(F->Box1->Handle(), TPoint(10, 10));
    InputClick(F->Handle(), TPoint(15, 65));
    Application->ProcessMessages();
    EXPECT_EQ(F->Trace, (std::vector<std::string>{"box1 click", "mark1 click"}));
    EXPECT_EQ(GetFocus(), F->Box2->Handle());  // a click alone does not move the focus
    // Tab is a dialog key: it goes round the tab order without reaching the form's OnKeyDown; the
    // form previews other keys and may take them.
    F->Trace.clear();
    InputKeyPress(VK_TAB);
    InputKeyPress(VK_F2);
    Application->ProcessMessages();
    EXPECT_EQ(GetFocus(), F->Box1->Handle());
    EXPECT_EQ(F->ActiveControl(), F->Box1);
    EXPECT_EQ(F->Trace, (std::vector<std::string>{"form key 113"}));
    InputKey(VK_SHIFT, true);
    InputKeyPress(VK_TAB);
    InputKey(VK_SHIFT, false);
    Application->ProcessMessages();
    EXPECT_EQ(GetFocus(), F->Box2->Handle());
    EXPECT_EQ(F->Trace.back(), "box2 enter");
}

TEST_F(FormsTest, NestedModalFormsAreClosedInOrderByTheHook) {
    std::vector<std::string> Order;
    std::vector<TForm*> Forms;
    for (int I = 0; I < 3; ++I) {
        auto* F = new TForm(Application, TCustomForm::TCreateNew{});
        F->AfterConstruction();
        F->SetCaption(QStringLiteral("Level %1").arg(I + 1));
        F->SetBounds(100 + 20 * I, 100 + 20 * I, 200, 150);
        Forms.push_back(F);
    }
    // Each form opens the next one from a message it posts to itself when shown.
    for (int I = 0; I < 2; ++I) {
        TForm* F = Forms[size_t(I)];
        TForm* Next = Forms[size_t(I + 1)];
        F->OnShow = [F](TObject*) { PostMessage(F->Handle(), WM_USER + 1, 0, 0); };
        F->WindowProc = [F, Next, &Order](TMessage& M) {
            if (M.Msg == WM_USER + 1) {
                int R = Next->ShowModal();
                Order.push_back(Next->Caption().toStdString() + " gave " + std::to_string(R));
                return;
            }
            F->WndProc(M);
        };
    }
    SetModalHook([&](const TModalEvent& E) {
        Order.push_back((E.Phase == TModalPhase::Opened ? "open " : "idle ") + E.Caption.toStdString() + " at " +
                        std::to_string(E.Level));
        // The innermost closes at once; the others when their own loop has nothing left to do.
        if (E.Caption == QStringLiteral("Level 3")) E.Close(mrYes);
        else if (E.Phase == TModalPhase::Idle) E.Close(E.Level == 2 ? mrNo : mrOk);
    });
    int R = Forms[0]->ShowModal();
    Order.push_back("Level 1 gave " + std::to_string(R));
    EXPECT_EQ(Order, (std::vector<std::string>{"open Level 1 at 1", "open Level 2 at 2", "open Level 3 at 3",
                                               "Level 3 gave 6", "idle Level 2 at 2", "Level 2 gave 7",
                                               "idle Level 1 at 1", "Level 1 gave 1"}));
    EXPECT_FALSE(Forms[0]->Visible());
    EXPECT_EQ(Application->ModalLevel(), 0);
}

TEST_F(FormsTest, ModalFormDisablesTheOthersAndCloseQueryCanRefuse) {
    auto* Main = new TForm(Application, TCustomForm::TCreateNew{});
    Main->AfterConstruction();
    Main->SetBounds(0, 0, 300, 300);
    Main->Show();
    auto* Dialog = new TForm(Application, TCustomForm::TCreateNew{});
    Dialog->AfterConstruction();
    Dialog->SetBounds(400, 0, 200, 200);
    int Queries = 0;
    Dialog->OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = ++Queries > 1; };
    bool MainWasEnabled = true;
    SetModalHook([&](const TModalEvent& E) {
        MainWasEnabled = IsWindowEnabled(Main->Handle());
        if (E.Phase == TModalPhase::Idle) E.Close(mrOk);  // refused once, then accepted
    });
    EXPECT_EQ(Dialog->ShowModal(), mrOk);
    EXPECT_EQ(Queries, 2);
    EXPECT_FALSE(MainWasEnabled);
    EXPECT_TRUE(IsWindowEnabled(Main->Handle()));
    EXPECT_EQ(GetActiveWindow(), Main->Handle());
    EXPECT_THROW({ Main->ShowModal(); }, EInvalidOperation);  // a visible form cannot go modal
}

TEST_F(FormsTest, MessageBoxIsARealWindowAnsweredByTheHook) {
    struct TCase {
        uint32_t Flags;
        WORD Key;
        int Expected;
    };
    for (TCase C : {TCase{MB_YESNO | MB_ICONQUESTION, 0, IDNO}, TCase{MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
                    TCase{MB_YESNO | MB_DEFBUTTON2, VK_RETURN, IDNO}, TCase{MB_OK, VK_SPACE, IDOK}}) {
        std::vector<TModalEvent> Seen;
        HWND BoxWnd = nullptr;
        SetModalHook([&](const TModalEvent& E) {
            Seen.push_back(E);
            BoxWnd = E.Window;
            if (E.Phase != TModalPhase::Opened) return;
            if (C.Key) InputKeyPress(C.Key);
            else E.Close(IDNO);
        });
        int R = ShowMessageBox(QStringLiteral("Czy zapisać zmiany?"), QStringLiteral("Pytanie"), C.Flags);
        EXPECT_EQ(R, C.Expected) << C.Flags << " " << C.Key;
        ASSERT_FALSE(Seen.empty());
        EXPECT_EQ(Seen[0].Kind, TModalKind::MessageBox);
        EXPECT_EQ(Seen[0].Text, QStringLiteral("Czy zapisać zmiany?"));
        EXPECT_EQ(Seen[0].Caption, QStringLiteral("Pytanie"));
        EXPECT_FALSE(IsWindow(BoxWnd));
    }
}

TEST_F(FormsTest, TimerComponentFiresOnTheManualClock) {
    auto* F = new TForm(Application, TCustomForm::TCreateNew{});
    F->AfterConstruction();
    auto* T = new TTimer(F);
    T->SetInterval(100);
    std::vector<DWORD> Ticks;
    T->SetOnTimer([&](TObject*) {
        Ticks.push_back(GetTickCount());
        if (Ticks.size() == 3) T->SetEnabled(false);
    });
    SetWaitHandler([&] {
        if (!T->Enabled()) Application->Terminate();
        return !T->Enabled();
    });
    Application->Run();
    EXPECT_EQ(Ticks, (std::vector<DWORD>{100, 200, 300}));
}

TEST_F(FormsTest, ReleasedFormGoesOnlyWhenItsMessageIsHandled) {
    auto* F = new TForm(Application, TCustomForm::TCreateNew{});
    F->AfterConstruction();
    F->Show();
    bool Destroyed = false;
    F->OnDestroy = [&](TObject*) { Destroyed = true; };
    F->OnClick = [&](TObject*) {
        F->Release();
        EXPECT_FALSE(Destroyed);  // still whole inside its own event
    };
    InputClick(F->Handle(), TPoint(20, 20));
    Application->ProcessMessages();
    EXPECT_TRUE(Destroyed);
    EXPECT_EQ(Screen->FormCount(), 0);
}

TEST_F(FormsTest, HintShowsAfterThePauseWithoutTakingTheActivation) {
    auto* F = new TForm(Application, TCustomForm::TCreateNew{});
    F->AfterConstruction();
    F->SetBounds(50, 50, 300, 200);
    auto* Box = new TTestBox(F);
    Box->SetBounds(10, 10, 100, 40);
    Box->SetHint(QStringLiteral("Krótka|Długa podpowiedź"));
    Box->SetShowHint(true);
    Box->SetParent(F);
    F->Show();
    Application->ProcessMessages();
    TPoint P = Box->ClientToScreen(TPoint(20, 20));
    InputMouseMove(P);
    Application->ProcessMessages();
    Application->HandleMessage();  // idle: the pointer is over the box
    EXPECT_EQ(Application->Hint(), QStringLiteral("Długa podpowiedź"));
    AdvanceClock(Application->HintPause);
    Application->ProcessMessages();
    ASSERT_NE(Application->HintWindow(), nullptr);
    EXPECT_TRUE(IsWindowVisible(Application->HintWindow()->Handle()));
    EXPECT_EQ(Application->HintWindow()->Caption(), QStringLiteral("Krótka"));
    EXPECT_EQ(GetActiveWindow(), F->Handle());
    InputKeyPress('A');
    Application->ProcessMessages();
    EXPECT_FALSE(IsWindowVisible(Application->HintWindow()->Handle()));
}

// A hint window sized by CalcHintRect and shown by ActivateHint, as the application shows every control's
// hint, paints its text whole: the same ink, pixel for pixel, as the text drawn alone in the window's font,
// for hint fonts of several faces, sizes and styles and texts with accents and descenders. The window drew
// in its device's default font (16 pixels, bold) instead of the one it measured: "Anuluj" lost its "j",
// "Otwórz z pliku" showed as "Otwórz z".
TEST_F(FormsTest, HintsArePaintedWholeInTheFontTheyWereMeasuredIn) {
    struct TFace {
        const char* Name;
        int Size;
        bool Bold, Italic;
    } Faces[] = {{nullptr, 0, false, false},  // the screen's hint font, as the application's window takes it
                 {"MS Sans Serif", 8, false, false},
                 {"Arial", 10, true, false},
                 {"Times New Roman", 12, false, true},
                 {"Courier New", 9, false, false}};
    const char* Texts[] = {"Anuluj", "Otwórz z pliku", "Zachowaj w pliku", "Zaznacz wszystkie",
                           "Ściągnij żółty pręt", "Wybierz z listy typ urządzeń.", "Qj|gy"};
    for (const TFace& Face : Faces) {
        std::unique_ptr<THintWindow, TFreeObject> H(new THintWindow(Application));
        if (Face.Name) {
            H->Font()->SetName(QString::fromLatin1(Face.Name));
            H->Font()->SetSize(Face.Size);
            TFontStyles Style;
            if (Face.Bold) Style.Include(fsBold);
            if (Face.Italic) Style.Include(fsItalic);
            H->Font()->SetStyle(Style);
        }
        for (const char* T : Texts) {
            const String Text = QString::fromUtf8(T);
            SCOPED_TRACE(testing::Message() << (Face.Name ? Face.Name : "hint font") << " " << T);
            TRect R = H->CalcHintRect(Screen->Width(), Text);
            OffsetRect(&R, 40, 40);
            H->ActivateHint(R, Text);
            H->Update();
            const QImage* Img = GetWindowImage(H->Handle());
            ASSERT_TRUE(Img);
            // Inside the one-pixel border, against the window's face.
            const TRect Inside(1, 1, Img->width() - 1, Img->height() - 1);
            const TInk Shown = InkOf(*Img, Inside, Img->pixel(1, 1));
            const TInk Drawn = DrawnTextInk(H->Font(), Text);
            EXPECT_TRUE(Shown == Drawn) << "shown:\n" << InkPicture(Shown) << "drawn alone:\n" << InkPicture(Drawn);
            ShowWindow(H->Handle(), SW_HIDE);
        }
    }
}

// An MDI frame's window answers WM_MDIGETACTIVE for the client window the layer does not make: the
// active child's window and, through LParam, whether that child is maximized. Other forms have no client.
TEST_F(FormsTest, MdiFrameAnswersItsActiveChild) {
    struct TFrame : TForm {
        TFrame() : TForm(Application, TCreateNew{}) { AfterConstruction(); }
        TCustomForm* ActiveMDIChild() const override { return Child; }
        TCustomForm* Child = nullptr;
    };
    auto* Frame = new TFrame();
    auto* Child = new TForm(Application, TCustomForm::TCreateNew{});
    Child->AfterConstruction();
    Child->SetFormStyle(fsMDIChild);
    Frame->Child = Child;
    Frame->Show();
    Child->Show();
    auto Ask = [](HWND Client, BOOL* Maximized) {
        return reinterpret_cast<HWND>(SendMessage(Client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(Maximized)));
    };
    // Not a frame yet: no client window, and its window does not answer for one.
    EXPECT_EQ(Frame->ClientHandle(), nullptr);
    EXPECT_EQ(Ask(Frame->Handle(), nullptr), nullptr);
    Frame->SetFormStyle(fsMDIForm);
    ASSERT_EQ(Frame->ClientHandle(), Frame->Handle());
    BOOL Maximized = TRUE;
    EXPECT_EQ(Ask(Frame->ClientHandle(), &Maximized), Child->Handle());
    EXPECT_FALSE(Maximized);
    Child->SetWindowState(wsMaximized);
    EXPECT_EQ(Ask(Frame->ClientHandle(), &Maximized), Child->Handle());
    EXPECT_TRUE(Maximized);
    EXPECT_EQ(Ask(Frame->ClientHandle(), nullptr), Child->Handle());  // LParam 0: only the window
    Frame->Child = nullptr;
    Maximized = TRUE;
    EXPECT_EQ(Ask(Frame->ClientHandle(), &Maximized), nullptr);
    EXPECT_FALSE(Maximized);
}
