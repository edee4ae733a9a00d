/*
 * Drives the bar dialog base form through a small dialog that records the button clicks and
 * document modes reaching it. Tests open the dialog, send focus and key input, then pump the
 * application's messages so that queued input is handled before they check. They cover constraints
 * scaled by resolution, the search for a help context, default and cancel buttons, modal closing
 * and calls passed to an owning dialog. Screen resolution, help log and forms are shared state, so
 * the fixture resets them around each test.
 */
#include "components/BarForm.h"

#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/ScreenInfo.h"
#include "platform/windows/TestServices.h"
#include "toolbars/BarManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The tests use these pointers without assigning them: creation fills them by the names published
// below, so a renamed control must change in both places.
class TF_BarFormTest : public TBar_Form {
    DECLARE_CLASS(TF_BarFormTest, TBar_Form)
public:
    using TBar_Form::TBar_Form;
    TPanel* P_Help = nullptr;
    TPanel* P_Plain = nullptr;
    TEdit* E_Helped = nullptr;
    TEdit* E_Plain = nullptr;
    TButton* B_Off = nullptr;
    TButton* B_OK = nullptr;
    TButton* B_Cancel = nullptr;
    TBarManager* BarManager1 = nullptr;
    std::vector<std::string> Log;
    std::vector<int> Modes;
    void OKClick(TObject*) { Log.push_back("ok"); }
    void OffClick(TObject*) { Log.push_back("off"); }
    // Records without calling the base, so a mode goes no further up the owners than this dialog.
    void PDFModeChanged(Byte Mode) override { Modes.push_back(Mode); }
};

BEGIN_CLASS(TF_BarFormTest, TBar_Form)
    PUBLISHED_FIELD("P_Help", &TF_BarFormTest::P_Help)
    PUBLISHED_FIELD("P_Plain", &TF_BarFormTest::P_Plain)
    PUBLISHED_FIELD("E_Helped", &TF_BarFormTest::E_Helped)
    PUBLISHED_FIELD("E_Plain", &TF_BarFormTest::E_Plain)
    PUBLISHED_FIELD("B_Off", &TF_BarFormTest::B_Off)
    PUBLISHED_FIELD("B_OK", &TF_BarFormTest::B_OK)
    PUBLISHED_FIELD("B_Cancel", &TF_BarFormTest::B_Cancel)
    PUBLISHED_FIELD("BarManager1", &TF_BarFormTest::BarManager1)
    PUBLISHED_METHOD("OKClick", &TF_BarFormTest::OKClick)
    PUBLISHED_METHOD("OffClick", &TF_BarFormTest::OffClick)
END_CLASS

namespace {

class BarFormTest : public testing::Test {
protected:
    void SetUp() override {
        ResetTestServices();
        Application->ClearHelpLog();
    }
    // The count is read afresh each round because freeing a form may also free forms it owns.
    // Leftover messages are handled before the services are reset.
    void TearDown() override {
        while (Screen->FormCount() > 0) FreeObject(Screen->Forms(0));
        Application->ProcessMessages();
        ResetScreenInfo();
        ResetTestServices();
        Application->ClearHelpLog();
    }
    // The resolution is set before the form is created, since its constraints must be scaled by
    // the time Open returns. Application owns the form; TearDown frees it unless the test does.
    static TF_BarFormTest* Open(int Ppi = 96) {
        TScreenInfo Info = GetScreenInfo();
        Info.PixelsPerInch = Ppi;
        SetScreenInfo(Info);
        auto* F = Create<TF_BarFormTest>(Application);
        F->Show();
        Application->ProcessMessages();
        return F;
    }
    static void PressF1(TWinControl* C) {
        C->SetFocus();
        InputKeyPress(VK_F1);
        Application->ProcessMessages();
    }
};

TEST_F(BarFormTest, ConstraintsFollowTheScreenResolution) {
    EXPECT_EQ(ScaleConstraint(400, 120), 500);
    EXPECT_EQ(ScaleConstraint(301, 120), 376);  // 376.25
    EXPECT_EQ(ScaleConstraint(0, 120), 0);
    // Halves go to the even neighbour: 2 x 144 / 96 = 3, 6 x 112 / 96 = 7.
    EXPECT_EQ(ScaleConstraint(1, 144), 2);  // 1.5
    EXPECT_EQ(ScaleConstraint(5, 144), 8);  // 7.5
    EXPECT_EQ(ScaleConstraint(3, 112), 4);  // 3.5

    TF_BarFormTest* F = Open(120);
    EXPECT_EQ(F->Constraints()->MinWidth, 500);
    EXPECT_EQ(F->Constraints()->MinHeight, 376);
    EXPECT_EQ(F->Constraints()->MaxWidth, 0);
    EXPECT_EQ(F->Constraints()->MaxHeight, 0);
    FreeObject(F);

    // At 96 the factor is 1 and the minimum stays 400 x 301; at 120 it was 400 x 1.25 = 500 and
    // 301 x 1.25 = 376.25, rounded to 376.
    F = Open(96);
    EXPECT_EQ(F->Constraints()->MinWidth, 400);
    EXPECT_EQ(F->Constraints()->MinHeight, 301);
}

TEST_F(BarFormTest, F1GoesToTheFirstHelpContextAndIsDroppedForMinusOne) {
    TF_BarFormTest* F = Open();
    PressF1(F->E_Plain);  // no help context up to the form
    EXPECT_TRUE(Application->HelpLog().isEmpty());

    PressF1(F->E_Helped);
    ASSERT_EQ(Application->HelpLog().size(), 1);
    EXPECT_TRUE(Application->HelpLog().at(0).contains("120")) << Application->HelpLog().at(0).toStdString();

    // A field that showed its own help marks the panel: that F1 and every later one is dropped.
    F->P_Help->SetHelpContext(-1);
    PressF1(F->E_Helped);
    PressF1(F->E_Helped);
    EXPECT_EQ(Application->HelpLog().size(), 1);

    // The control's own context comes before its parent's.
    F->E_Helped->SetHelpContext(7);
    // The panel still holds -1, so a second entry shows that the search stopped at 7 before
    // reaching it.
    PressF1(F->E_Helped);
    ASSERT_EQ(Application->HelpLog().size(), 2);
    EXPECT_TRUE(Application->HelpLog().at(1).contains("7"));
}

TEST_F(BarFormTest, EnterPressesTheFirstEnabledDefaultButtonAndEscapeCancels) {
    TF_BarFormTest* F = Open();
    F->E_Plain->SetFocus();
    InputKeyPress(VK_RETURN);
    Application->ProcessMessages();
    EXPECT_EQ(F->Log, std::vector<std::string>({"ok"}));  // the disabled first default is passed over
    EXPECT_EQ(F->DefaultButton(), F->B_OK);

    // The posted click of the edits reaches the same button.
    EXPECT_TRUE(F->PressDefaultButton());
    Application->ProcessMessages();
    EXPECT_EQ(F->Log, std::vector<std::string>({"ok", "ok"}));

    // A focused button keeps Enter for itself.
    F->B_Cancel->SetFocus();
    InputKeyPress(VK_RETURN);
    Application->ProcessMessages();
    EXPECT_EQ(F->Log.size(), 2u);
    EXPECT_EQ(F->ModalResult(), mrCancel);

    // Clears the mrCancel left by the step above; otherwise the Escape check below would pass even
    // if Escape did nothing.
    F->SetModalResult(mrNone);
    F->B_OK->SetEnabled(false);
    F->E_Plain->SetFocus();
    EXPECT_EQ(F->DefaultButton(), nullptr);
    EXPECT_FALSE(F->PressDefaultButton());
    InputKeyPress(VK_ESCAPE);
    Application->ProcessMessages();
    EXPECT_EQ(F->ModalResult(), mrCancel);
    EXPECT_EQ(F->Log.size(), 2u);
}

TEST_F(BarFormTest, ModalDialogClosesByEnterAndByEscape) {
    for (auto [Pressed, Result] : {std::pair{WORD(VK_RETURN), mrOk}, std::pair{WORD(VK_ESCAPE), mrCancel}}) {
        const WORD Key = Pressed;  // clang before 16 cannot capture a structured binding in a lambda
        auto* F = Create<TF_BarFormTest>(Application);
        // OKClick only logs, so the button needs a result of its own for Enter to close the
        // dialog.
        F->B_OK->SetModalResult(mrOk);
        // ShowModal returns only after the dialog closes, so the key has to be sent from the hook.
        // Skipping the other phases sends it once.
        SetModalHook([&](const TModalEvent& E) {
            if (E.Phase != TModalPhase::Opened) return;
            F->E_Plain->SetFocus();
            InputKeyPress(Key);
        });
        EXPECT_EQ(F->ShowModal(), Result);
        // The hook captures F and Key by reference, so it is removed before either is gone.
        SetModalHook(nullptr);
        FreeObject(F);
    }
}

TEST_F(BarFormTest, BarManagerAndDocumentModeReachTheOwningDialog) {
    TF_BarFormTest* F = Open();
    EXPECT_EQ(F->BarManager(), F->BarManager1);

    auto* Inner = Create<TF_BarFormTest>(F);
    // The qualified call skips Inner's recording override and runs the base, which passes the mode
    // to the owner F.
    Inner->TBar_Form::PDFModeChanged(1);
    Inner->TBar_Form::PDFModeChanged(0);
    EXPECT_EQ(F->Modes, std::vector<int>({1, 0}));
    EXPECT_TRUE(Inner->Modes.empty());

    // Owned by the application: nothing to tell.
    F->TBar_Form::PDFModeChanged(1);
    EXPECT_EQ(F->Modes.size(), 2u);
}

TEST_F(BarFormTest, TopLevelDialogIsNotAlignedAgainstTheScreen) {
    TF_BarFormTest* F = Open();
    const TRect Before = F->BoundsRect();
    F->SetAlign(alClient);
    Application->ProcessMessages();
    EXPECT_EQ(F->BoundsRect(), Before);
}

}  // namespace
