// The font name combo on a real toolbar: a face chosen from its drop-down by mouse and by keys, each row
// previewing the mark of its face's kind before the name.
#include "WindowsSupport.h"

#include "toolbars/ExtItems.h"

namespace {
class FontNameComboTest : public BarWindowTest {
public:
    void SetUp() override {
        BarWindowTest::SetUp();
        Fonts = new TBarFontNameCombo(Form);
        Fonts->SetName(QStringLiteral("Czcionka"));
        Fonts->OnChange = [this](TObject*) { Log.push_back("change " + Fonts->Text().toStdString()); };
        Control = PutOnTools<TBarComboControl>(Fonts);
    }
    TCustomListBox* List() { return dynamic_cast<TCustomListBox*>(TWinControl::FindControl(Fonts->GetDropDownWindow())); }
    TPoint Row(int Index, int X = 40) {
        const TRect R = List()->ItemRect(Index);
        TPoint P(X, (R.Top + R.Bottom) / 2);
        ::ClientToScreen(Fonts->GetDropDownWindow(), &P);
        return P;
    }
    void DropDown() {
        Click(At(Tools->ItemLinks(), Fonts, 5));
        if (!Control->DroppedDown()) Key(VK_F4);
    }
    TBarFontNameCombo* Fonts = nullptr;
    TBarComboControl* Control = nullptr;
};
}  // namespace

TEST_F(FontNameComboTest, AFaceIsChosenFromTheDropDownWhoseRowsPreviewIt) {
    ASSERT_TRUE(Control);
    ASSERT_GE(Fonts->Items()->Count(), 2);
    DropDown();
    ASSERT_TRUE(Control->DroppedDown());
    HWND L = Fonts->GetDropDownWindow();
    ASSERT_TRUE(IsWindowVisible(L));
    ASSERT_TRUE(List());
    EXPECT_EQ(List()->Items()->Count(), Fonts->Items()->Count());
    // The first row: ink in the mark's box at the left and in the name after it.
    List()->Update();
    const QImage Img = *GetWindowImage(L);
    TRect LR;
    GetWindowRect(L, &LR);
    const TRect R0 = List()->ItemRect(0);
    const TPoint BackAt = Row(0, R0.Right - 2);
    const QRgb Back = Img.pixel(BackAt.X - LR.Left, BackAt.Y - LR.Top) & 0xFFFFFF;
    auto Ink = [&](int FromX, int ToX) {
        int N = 0;
        for (int Y = R0.Top; Y < R0.Bottom; ++Y)
            for (int X = FromX; X < ToX; ++X) {
                TPoint P(X, Y);
                ::ClientToScreen(L, &P);
                N += (Img.pixel(P.X - LR.Left, P.Y - LR.Top) & 0xFFFFFF) != Back;
            }
        return N;
    };
    EXPECT_GT(Ink(0, 16), 0);
    EXPECT_GT(Ink(20, R0.Right - 4), 10);
    // A click on the second row chooses that face.
    Click(Row(1));
    EXPECT_FALSE(IsWindowVisible(L));
    EXPECT_EQ(Fonts->ItemIndex(), 1);
    EXPECT_EQ(Fonts->Text(), Fonts->Items()->Strings(1));
    EXPECT_EQ(Log, std::vector<std::string>{"change " + Fonts->Items()->Strings(1).toStdString()});
    // Keys: F4, Down and Enter take the next face; Escape keeps the choice.
    Log.clear();
    DropDown();
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_EQ(Fonts->ItemIndex(), 2 < Fonts->Items()->Count() ? 2 : 1);
    DropDown();
    Key(VK_DOWN);
    Key(VK_ESCAPE);
    EXPECT_EQ(Fonts->ItemIndex(), 2 < Fonts->Items()->Count() ? 2 : 1);
}
