// The units and wait forms of the DWG/DXF picture, driven without a display: their resources and
// captions, the size shown at 1:1 in each unit (red past the drawing limit), OK refused without a unit.
#include "TestSupport.h"

#include "cad/picture/PictureDialogs.h"
#include "cad/picture/VipImage.h"
#include "components/ComponentsInit.h"
#include "components/LookUpControls.h"
#include "components/LookUps.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/SysUtils.h"

#include <gtest/gtest.h>

namespace {
// Fixture for tests that create the real units and wait forms and read their controls. The dialog
// tests run a modal loop that nobody sits at, so a hook set by the test plays the user: it is
// called on modal events, checks the form and sets its result. The look-up and the hook are
// process-wide settings, so TearDown clears both and frees the forms left on Screen before the
// next test.
struct TDialogs : ::testing::Test {
    void SetUp() override {
        InitializeComponents();
        InitializeCadPictures();
    }
    void TearDown() override {
        // The look-up and the hook go first: both can point at locals of the test body, which are
        // gone by now, and freeing forms or handling messages below must not reach them.
        SetPictureUnitsLookUp(nullptr);
        SetModalHook(nullptr);
        while (Screen->FormCount() > 0) FreeObject(Screen->Forms(0));
        Application->ProcessMessages();
        ResetTestServices();
    }
    // Puts the running locale's separator into an expected text: with a comma, "4.5 X 3.0 [m]"
    // becomes "4,5 X 3,0 [m]". Every dot is replaced, so the text may hold none but decimal
    // points.
    static QString Dec(const char* S) { return QString::fromUtf8(S).replace(QLatin1Char('.'), DecimalSeparator); }
};
}  // namespace

TEST_F(TDialogs, UnitsFormAsItsResourceGivesIt) {
    // The form is owned by Application but freed here at the end of the scope, through TFreeObject
    // rather than a plain delete.
    std::unique_ptr<TF_PictureUnits, TFreeObject> F(Create<TF_PictureUnits>(Application));
    EXPECT_EQ(F->Caption(), QStringLiteral("Jednostki rysunku"));
    EXPECT_EQ(F->HelpContext(), 62210);
    // The resource's 270 pixels, widened where the prompt needs more in the font at hand.
    EXPECT_GE(F->ClientWidth(), 270);
    EXPECT_LE(F->Label1->Left() + F->Label1->Width(), F->ClientWidth());
    EXPECT_EQ(F->ClientHeight(), 117);
    EXPECT_EQ(F->BorderStyle(), bsDialog);
    EXPECT_EQ(F->Label1->Caption(), QStringLiteral("Wybierz jednostki, w których narysowany jest rysunek"));
    EXPECT_EQ(F->L_Dim->Caption(), QStringLiteral("Wymiary rysunku w skali 1:1"));
    EXPECT_EQ(F->L_Dim2->Caption(), QStringLiteral("[m]"));
    EXPECT_EQ(F->Btn_Cancel->Caption(), QStringLiteral("Anuluj"));
    EXPECT_EQ(F->Btn_Help->Caption(), QStringLiteral("Pomoc"));
    QStringList Items;
    for (Integer I = 0; I < F->CB_Units->Items()->Count(); ++I) Items << F->CB_Units->Items()->Strings(I);
    EXPECT_EQ(Items, QStringList({"Milimetry [mm]", "Centymetry [cm]", "Metry [m]", "Cale [in]", "Stopy [ft.]"}));
}

// DX and DY are the drawing's own numbers, and the caption is always in metres. In inches 4500 x
// 2.54 = 11,430 cm, shown as 114.3; in feet 4500 x 30.4 = 136,800 cm, shown as 1368.0 and red.
TEST_F(TDialogs, SizeAtOneToOneInEachUnit) {
    std::unique_ptr<TF_PictureUnits, TFreeObject> F(Create<TF_PictureUnits>(Application));
    F->DX = 4500;
    F->DY = 3000;
    struct TCase {
        Integer Index;
        const char* Text;
        bool Red;
    } Cases[] = {
        {0, "4.5 X 3.0 [m]", false},       // mm
        {1, "45.0 X 30.0 [m]", false},     // cm
        {2, "4500.0 X 3000.0 [m]", true},  // m: 450,000 cm is past the 32,000 cm limit
        {3, "114.3 X 76.2 [m]", false},    // inch
        {4, "1368.0 X 912.0 [m]", true},   // foot of 30.4 cm
    };
    for (const TCase& C : Cases) {
        F->CB_Units->SetItemIndex(C.Index);
        // The handler is called directly, so the checks do not depend on whether setting the index
        // from code raises the change event.
        F->CB_UnitsChange(F->CB_Units);
        EXPECT_EQ(F->L_Dim2->Caption(), Dec(C.Text)) << C.Index;
        // A TColor keeps red in its lowest byte, so 0x0000FF is red, not blue.
        EXPECT_EQ(F->L_Dim2->Font()->Color(), C.Red ? TColor(0x0000FF) : clWindowText) << C.Index;
    }
    // 32,000 cm exactly is within the limit.
    F->DX = 32000;
    // A small height leaves the width alone to decide the colour.
    F->DY = 100;
    F->CB_Units->SetItemIndex(1);
    F->CB_UnitsChange(F->CB_Units);
    EXPECT_EQ(F->L_Dim2->Font()->Color(), clWindowText);
    // One centimetre more with the same unit turns the text red, which pins the limit as
    // inclusive.
    F->DX = 32001;
    F->CB_UnitsChange(F->CB_Units);
    EXPECT_EQ(F->L_Dim2->Font()->Color(), TColor(0x0000FF));
}

TEST_F(TDialogs, OkWithoutAUnitStaysOpenAndCancelCloses) {
    std::vector<QString> Boxes;
    int Step = 0;
    // The message box is answered as soon as it opens; the form is acted on only when its loop is
    // idle at level 1. Step 0 presses OK with no unit. Reaching step 1 proves that the dialog
    // outlived the refusal, and Cancel then ends it.
    SetModalHook([&](const TModalEvent& E) {
        if (E.Kind == TModalKind::MessageBox && E.Phase == TModalPhase::Opened) {
            Boxes.push_back(E.Text);
            E.Close(IDOK);
            return;
        }
        if (E.Kind != TModalKind::Form || E.Phase != TModalPhase::Idle || E.Level != 1) return;
        auto* F = dynamic_cast<TF_PictureUnits*>(E.Form);
        if (!F) return;
        if (Step == 0) {
            F->SetModalResult(mrOk);  // no unit chosen: refused
        } else if (Step == 1) {
            EXPECT_TRUE(F->Visible());
            F->SetModalResult(mrCancel);
        }
        ++Step;
    });
    // 255 is no row of the list (0 to 4), so finding it unchanged after the cancel shows that the
    // dialog wrote nothing back.
    Byte Units = 255;
    EXPECT_FALSE(RunPictureUnitsDialog(4500, 3000, Units));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], QStringLiteral("Nie zostały wybrane żadne jednostki."));
    EXPECT_EQ(Units, 255);

    // A preselected unit changed in the list comes back on OK.
    Step = 0;
    SetModalHook([&](const TModalEvent& E) {
        // Step++ stands last so that short-circuiting counts only idle turns of the form; the body
        // runs on the first of them.
        if (E.Kind != TModalKind::Form || E.Phase != TModalPhase::Idle || E.Level != 1 || Step++ > 0) return;
        auto* F = dynamic_cast<TF_PictureUnits*>(E.Form);
        ASSERT_NE(F, nullptr);
        EXPECT_EQ(F->CB_Units->ItemIndex(), 2);
        // The size is already worked out for the preselected unit, before any change in the list.
        EXPECT_EQ(F->L_Dim2->Caption(), Dec("4500.0 X 3000.0 [m]"));
        F->CB_Units->SetItemIndex(0);
        F->SetModalResult(mrOk);
    });
    Units = 2;
    EXPECT_TRUE(RunPictureUnitsDialog(4500, 3000, Units));
    EXPECT_EQ(Units, 0);
}

// The list comes from the look-up the editor gives (its rows, as they are while the dialog is open); the
// chosen row's index is the units code. Without a look-up the dialog lists the same rows itself.
TEST_F(TDialogs, UnitsListIsTheLookUpItIsGiven) {
    {
        std::unique_ptr<TF_PictureUnits, TFreeObject> F(Create<TF_PictureUnits>(Application));
        auto* Own = F->CB_Units->LookUp();
        ASSERT_NE(Own, nullptr);
        ASSERT_EQ(Own->GetCount(), 5);
        // The row's text id is the unit's length in metres: an inch is 0.0254. The numeric id
        // checked next equals the row's index.
        EXPECT_EQ(Own->GetItem(3)->GetIdStr(), QStringLiteral("0.0254"));
        EXPECT_EQ(Own->GetItem(4)->GetId(), 4);
    }
    // Owner frees the look-up at the end of the test, before TearDown runs, so the test itself has
    // to withdraw it from the dialog while it still exists.
    std::unique_ptr<TComponent> Owner(new TComponent(nullptr));
    auto* L = new TLookUp(Owner.get());
    const char* Rows[] = {"mm", "cm", "m", "in", "ft"};
    for (const char* R : Rows) L->Items()->Add()->SetStored(QString::fromLatin1(R), String(), String(), L->GetCount(), true, -1);
    SetPictureUnitsLookUp(L);
    QStringList Shown, Renamed;
    SetModalHook([&](const TModalEvent& E) {
        // Shown doubles as the run-once flag: it is empty until the first idle turn fills it.
        if (E.Kind != TModalKind::Form || E.Phase != TModalPhase::Idle || E.Level != 1 || !Shown.isEmpty()) return;
        auto* F = dynamic_cast<TF_PictureUnits*>(E.Form);
        ASSERT_NE(F, nullptr);
        EXPECT_EQ(F->CB_Units->LookUp(), L);
        for (Integer I = 0; I < F->CB_Units->Items()->Count(); ++I) Shown << F->CB_Units->Items()->Strings(I);
        // Renamed while the dialog is open, then the list is read a second time: the new caption
        // must appear without the form being created again, and the selection must survive.
        L->GetItem(3)->SetCaption(QStringLiteral("cale"));
        for (Integer I = 0; I < F->CB_Units->Items()->Count(); ++I) Renamed << F->CB_Units->Items()->Strings(I);
        EXPECT_EQ(F->CB_Units->ItemIndex(), 2);  // the preselected row stays chosen
        F->CB_Units->SetItemIndex(3);
        F->SetModalResult(mrOk);
    });
    Byte Units = 2;
    EXPECT_TRUE(RunPictureUnitsDialog(4500, 3000, Units));
    EXPECT_EQ(Shown, QStringList({"mm", "cm", "m", "in", "ft"}));
    EXPECT_EQ(Renamed, QStringList({"mm", "cm", "m", "cale", "ft"}));
    EXPECT_EQ(Units, 3);
    // Without the look-up the next dialog lists its own rows again.
    SetPictureUnitsLookUp(nullptr);
    std::unique_ptr<TF_PictureUnits, TFreeObject> F(Create<TF_PictureUnits>(Application));
    // L is still alive here, so a different pointer really means a different look-up and not a
    // reused address.
    EXPECT_NE(F->CB_Units->LookUp(), L);
    EXPECT_EQ(F->CB_Units->Items()->Strings(3), QStringLiteral("Cale [in]"));
}

TEST_F(TDialogs, WaitNoticeShowsWhileHeld) {
    // Counted relative to the forms already on Screen, so the test does not assume that there are
    // none.
    const Integer Before = Screen->FormCount();
    {
        // The returned pointer is the notice's lifetime: the form stays on Screen while it is
        // held, and leaving this block drops the last reference and takes the form away, with no
        // call to close it.
        std::shared_ptr<void> Notice = ShowLoadDWGWait();
        ASSERT_EQ(Screen->FormCount(), Before + 1);
        TF_LoadDWGWait* F = nullptr;
        // The notice is looked for by type among all forms, as its place in Screen's list is not
        // relied on.
        for (Integer I = 0; I < Screen->FormCount(); ++I)
            if (auto* W = dynamic_cast<TF_LoadDWGWait*>(Screen->Forms(I))) F = W;
        ASSERT_NE(F, nullptr);
        EXPECT_TRUE(F->Visible());
        EXPECT_EQ(F->BorderStyle(), bsNone);
        EXPECT_EQ(F->ClientWidth(), 252);
        EXPECT_EQ(F->ClientHeight(), 42);
        EXPECT_EQ(F->FormStyle(), fsStayOnTop);
        EXPECT_EQ(F->Color(), clInfoBk);
        EXPECT_EQ(F->Panel1->Caption(), QStringLiteral("Wczytywanie rysunku. Proszę czekać."));
        EXPECT_TRUE(F->Panel1->Font()->Style().Contains(fsBold));
        EXPECT_EQ(F->Panel1->BevelInner(), bvRaised);
        EXPECT_EQ(F->Panel1->BevelOuter(), bvLowered);
    }
    EXPECT_EQ(Screen->FormCount(), Before);
}
