// The colour combo on a real toolbar: its drop-down chosen by mouse and keys, the swatches it paints, and
// the ellipsis button and Ctrl+Enter that open the colour dialog.
#include "WindowsSupport.h"

#include "toolbars/ExtItems.h"

#include "platform/controls/Dialogs.h"

namespace {
class TAnsweringColorDialog : public TColorDialog {
public:
    using TColorDialog::TColorDialog;
    bool Execute() override {
        Seen = Color();
        ++Opened;
        SetColor(Answer);
        return true;
    }
    TColor Seen = clNone, Answer = clNone;
    int Opened = 0;
};

class ColorComboTest : public BarWindowTest {
public:
    void SetUp() override {
        BarWindowTest::SetUp();
        Combo = new TBarColorCombo(Form);
        Combo->SetName(QStringLiteral("Kolor"));
        Combo->SetWidth(140);
        Control = PutOnTools<TBarColorComboControl>(Combo);
        Saved = ExtColorDialog();
        ExtColorDialog() = &Dialog;
    }
    void TearDown() override {
        ExtColorDialog() = Saved;
        BarWindowTest::TearDown();
    }
    // The screen point of the middle of a row of the dropped list.
    TPoint Row(int Index, int X = 10) {
        auto* LB = dynamic_cast<TCustomListBox*>(TWinControl::FindControl(Combo->GetDropDownWindow()));
        const TRect R = LB->ItemRect(Index);
        TPoint P(X, (R.Top + R.Bottom) / 2);
        ::ClientToScreen(Combo->GetDropDownWindow(), &P);
        return P;
    }
    TPoint Arrow() {
        Window(Tools)->Update();
        TRect A = Control->ArrowRect();
        TPoint P((A.Left + A.Right) / 2, (A.Top + A.Bottom) / 2);
        ::ClientToScreen(Window(Tools)->Handle(), &P);
        return P;
    }
    TBarColorCombo* Combo = nullptr;
    TBarColorComboControl* Control = nullptr;
    TAnsweringColorDialog Dialog{nullptr};
    TColorDialog* Saved = nullptr;
};
}  // namespace

TEST_F(ColorComboTest, TheDropDownChoosesAColourByMouseAndShowsSwatches) {
    ASSERT_TRUE(Control);
    Click(Arrow());
    ASSERT_TRUE(Control->DroppedDown());
    HWND List = Combo->GetDropDownWindow();
    ASSERT_TRUE(IsWindowVisible(List));
    auto* LB = dynamic_cast<TCustomListBox*>(TWinControl::FindControl(List));
    ASSERT_TRUE(LB);
    EXPECT_EQ(LB->Items()->Count(), 16);
    // Each row shows a swatch of its colour in its first 30 pixels.
    LB->Update();
    const QImage Img = *GetWindowImage(List);
    TRect LR;
    GetWindowRect(List, &LR);
    for (int R : {0, 5, 6, 15}) {
        TPoint P = Row(R, 15);
        EXPECT_EQ(Img.pixel(P.X - LR.Left, P.Y - LR.Top) & 0xFFFFFF,
                  ColorRefToQRgb(COLORREF(ColorToRGB(StandardBarColors()[R]))) & 0xFFFFFF)
            << "row " << R;
    }
    MoveTo(Row(5));
    Click(Row(5));
    EXPECT_EQ(Combo->Color(), clRed);
    EXPECT_EQ(Combo->ItemIndex(), 5);
    EXPECT_FALSE(IsWindowVisible(List));
    // With the automatic entry on top, the same row is one lower.
    Combo->SetShowAutoColor(true);
    EXPECT_EQ(Combo->ItemIndex(), 6);
    Click(Arrow());
    Click(Row(0));
    EXPECT_EQ(Combo->Color(), Combo->AutoColor());
    EXPECT_EQ(Combo->ItemIndex(), 0);
}

TEST_F(ColorComboTest, KeysStepThroughTheColoursAndEscapeKeepsTheChoice) {
    ASSERT_TRUE(Control);
    Combo->SetColor(clBlue);
    Click(At(Tools->ItemLinks(), Combo, 5));
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_EQ(Combo->ItemIndex(), 3);
    EXPECT_EQ(Combo->Color(), clLime);
    // F4 drops the list down; Down moves within it, Enter chooses.
    Click(At(Tools->ItemLinks(), Combo, 5));
    Key(VK_F4);
    ASSERT_TRUE(IsWindowVisible(Combo->GetDropDownWindow()));
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_FALSE(IsWindowVisible(Combo->GetDropDownWindow()));
    EXPECT_EQ(Combo->Color(), clFuchsia);
    Click(At(Tools->ItemLinks(), Combo, 5));
    Key(VK_F4);
    Key(VK_DOWN);
    Key(VK_ESCAPE);
    EXPECT_EQ(Combo->Color(), clFuchsia);
}

TEST_F(ColorComboTest, TheEllipsisButtonAndCtrlEnterOpenTheDialogAtTheShownColour) {
    ASSERT_TRUE(Control);
    Combo->SetColor(clNavy);
    Window(Tools)->Update();
    EXPECT_TRUE(IsRectEmpty(&Control->CustomButtonRect()));  // not asked for
    Combo->SetShowCustomColorButton(true);
    Window(Tools)->Update();
    const TRect B = Control->CustomButtonRect();
    ASSERT_FALSE(IsRectEmpty(&B));
    const TRect Item = LinkOf(Tools->ItemLinks(), Combo)->ItemRect;
    const int A = ((Item.Height() - 4) / 7) * 7 + 4;
    EXPECT_EQ(B.Right, Item.Right - 2);
    EXPECT_EQ(B.Left, Item.Right - A + 2);
    EXPECT_LT(Control->ArrowRect().Right, B.Left);
    // Three dots in the button text colour along its bottom.
    const int D = B.Width() / 7;
    EXPECT_EQ(Pixel(Window(Tools), B.Left + D, B.Bottom - 2 * D), Sys(COLOR_BTNTEXT));
    EXPECT_EQ(Pixel(Window(Tools), B.Left + 3 * D, B.Bottom - 2 * D), Sys(COLOR_BTNTEXT));
    // A click on it: the dialog opens preset to the current colour; its answer becomes the colour.
    Dialog.Answer = TColor(0x123456);
    TPoint P((B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2);
    ::ClientToScreen(Window(Tools)->Handle(), &P);
    Click(P);
    EXPECT_EQ(Dialog.Opened, 1);
    EXPECT_EQ(Dialog.Seen, clNavy);
    EXPECT_EQ(Combo->Color(), TColor(0x123456));
    EXPECT_EQ(Combo->ItemIndex(), -1);  // outside the table: no row
    EXPECT_FALSE(Combo->CustomButtonClicked());
    // Ctrl+Enter while edited: preset to the row shown in the edit, not yet chosen.
    Click(At(Tools->ItemLinks(), Combo, 5));
    Key(VK_DOWN);
    SetKeyDown(VK_CONTROL, true);
    Key(VK_RETURN);
    SetKeyDown(VK_CONTROL, false);
    EXPECT_EQ(Dialog.Opened, 2);
    EXPECT_EQ(Dialog.Seen, clBlack);
    // Too narrow for the button: none.
    Combo->SetWidth(2 * A - 1);
    Window(Tools)->RecalcLayout();
    Window(Tools)->Update();
    EXPECT_TRUE(IsRectEmpty(&Control->CustomButtonRect()));
}
