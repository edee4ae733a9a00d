// The catalogue manager (choosing items into a limited list), the rename dialog and the information
// window, driven through the modal hook.
#include "CatTestSupport.h"

#include "catalog/CatListBox.h"
#include "catalog/CatManager.h"
#include "catalog/CatSmallDlgs.h"

#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/DataModule.h"
#include "platform/system/MessageBox.h"
#include "platform/windows/TestServices.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives the catalogue's dialogs from inside their own modal loops. A test stores a function in
// Step and makes a call that opens a dialog; the fixture's modal hook then runs Step on the open
// form, which edits lists or fields and presses a button that closes it. Once the call returns,
// the test compares its result and the caller's data with what Step did. The hook, Step and
// Handled are shared by all of this, so Step has to be set before the opening call. SelectRows
// prepares the selection that the copy, delete and drop handlers work on.
void SelectRows(TCustomListBox* L, std::initializer_list<Integer> Rows) {
    // Clears every row first, as a selection left by an earlier step would be copied or removed
    // together with the new one.
    for (Integer I = 0; I < L->Items()->Count(); ++I) L->SetSelected(I, false);
    for (Integer R : Rows) L->SetSelected(R, true);
}

class CatManagerTest : public ::testing::Test {
public:
    void SetUp() override {
        ResetTestServices();
        Owner = Create<TDataModule>(Application);
        Cat = new TCat(Owner);
        Cat->Caption = QStringLiteral("Materiały");
        Cat->SetSorted(false);
        // The tests address items by index, GetItem(0) being M1 and GetItem(4) being M5, so the
        // entries have to stay in the order of this loop.
        for (const char* S : {"M1", "M2", "M3", "M4", "M5", "M6"}) Cat->AddItem(NewDocItem(S, 1, "Firma"));
        Dlg = new TCatManagerDlg(Owner);
        Cat->SetCatManagerDlg(Dlg);
        SetModalHook([this](const TModalEvent& E) {
            if (E.Kind != TModalKind::Form) return;
            // A dialog made where a freed one was has the same address: its first pass is its own.
            if (E.Phase == TModalPhase::Opened) {
                if (E.Form == Handled) Handled = nullptr;
                return;
            }
            // A form gets one step at most, and a form that opens while no step is set is not
            // marked as handled.
            if (E.Form == Handled || !Step) return;
            Handled = E.Form;
            // Step is moved out and cleared before it runs, because pressing a button can bring
            // the hook back in while the step is still working. The local S also keeps the
            // captured data alive until the step ends.
            auto S = std::move(Step);
            Step = nullptr;
            S(E.Form);
        });
    }
    void TearDown() override {
        // The hook captures this fixture, so it goes before the objects it could reach are freed.
        SetModalHook(nullptr);
        FreeObject(Owner);
        FreeAllForms();
    }
    TDataModule* Owner = nullptr;
    TCat* Cat = nullptr;
    TCatManagerDlg* Dlg = nullptr;
    // Has to be set before the call that opens the form, since that call returns only after the
    // form has closed.
    std::function<void(TObject*)> Step;
    // Compared only as an address, never read through, so it may name a form that has already been
    // freed.
    TObject* Handled = nullptr;
    TMessageBoxTestSink Boxes;
};

}  // namespace

TEST_F(CatManagerTest, CopyingStopsAtTheLimitWithAMessageAndOkHandsTheChosenItemsBack) {
    // Given as M5, M1 so that sorting is visible, both in the dialog and in the vector handed
    // back.
    std::vector<TCatItem*> Chosen{Cat->GetItem(4), Cat->GetItem(0)};
    Dlg->SelNoLimit = 3;
    Dlg->DesCaption = QStringLiteral("Wybrane:");
    Dlg->SetItems(Cat, &Chosen);
    Step = [this](TObject* O) {
        auto* F = dynamic_cast<TF_CatManager*>(O);
        ASSERT_NE(F, nullptr);
        EXPECT_EQ(F->Caption(), "Materiały");
        EXPECT_EQ(F->L_Dest->Caption(), "Wybrane:");
        // Without a source caption the list's caption is empty, and the count labels keep their texts.
        EXPECT_EQ(F->L_Source->Caption(), "");
        EXPECT_EQ(F->L_AvElText->Caption(), "Dostępne elementy:");
        EXPECT_EQ(F->L_SelElText->Caption(), "Wybrane elementy:");
        EXPECT_TRUE(F->Btn_Open->Visible());
        EXPECT_EQ(Rows(F->LB_Dest), QStringList({"M1", "M5"}));  // sorted
        EXPECT_EQ(F->L_AvEl->Caption(), "6");
        EXPECT_EQ(F->L_SelEl->Caption(), "2");
        // An already chosen row is passed over without a message.
        SelectRows(F->LB_Source, {0});
        F->Btn_CopyClick(F);
        EXPECT_EQ(Boxes.Count(), 0);
        EXPECT_EQ(F->LB_Dest->Items()->Count(), 2);
        // Four rows, one place left: one is copied, then the message.
        SelectRows(F->LB_Source, {1, 2, 3, 5});
        F->Btn_CopyClick(F);
        // Rows 1, 2, 3 and 5 are M2, M3, M4 and M6. M2 takes the last place and lands between M1
        // and M5; the three refused rows share one message.
        EXPECT_EQ(Rows(F->LB_Dest), QStringList({"M1", "M2", "M5"}));
        ASSERT_EQ(Boxes.Count(), 1);
        EXPECT_TRUE(Boxes.Last().Text.contains(QStringLiteral("maksymalnie 3 elementów"))) << Boxes.Last().Text.toStdString();
        EXPECT_EQ(F->L_SelEl->Caption(), "3 maks.");
        EXPECT_EQ(F->L_SelEl->Font()->Color(), clRed);
        // Removing the middle row selects the row now in its place.
        SelectRows(F->LB_Dest, {1});
        F->Btn_DelClick(F);
        EXPECT_EQ(Rows(F->LB_Dest), QStringList({"M1", "M5"}));
        EXPECT_EQ(F->LB_Dest->ItemIndex(), 1);
        // The current item follows the selected row: index 1 was M2 and is M5 after the removal.
        EXPECT_EQ(F->CurrentItem(), Cat->GetItem(4));
        EXPECT_EQ(F->L_SelEl->Font()->Color(), clBlack);
        F->Btn_OKClick(F);
    };
    // OK writes the result through the pointer given to SetItems, so Chosen has to outlive this
    // call.
    EXPECT_TRUE(Dlg->Execute());
    EXPECT_EQ(Chosen, std::vector<TCatItem*>({Cat->GetItem(0), Cat->GetItem(4)}));
}

TEST_F(CatManagerTest, CancellingLeavesTheCallersList) {
    std::vector<TCatItem*> Chosen{Cat->GetItem(2)};
    Dlg->SetItems(Cat, &Chosen);
    Step = [](TObject* O) {
        auto* F = dynamic_cast<TF_CatManager*>(O);
        ASSERT_NE(F, nullptr);
        SelectRows(F->LB_Source, {0, 1});
        F->Btn_CopyClick(F);
        // The dialog's list has three rows here while Chosen still has one; the vector is not
        // touched before OK.
        EXPECT_EQ(F->LB_Dest->Items()->Count(), 3);
        F->Btn_Cancel->Click();
    };
    EXPECT_FALSE(Dlg->Execute());
    EXPECT_EQ(Chosen, std::vector<TCatItem*>({Cat->GetItem(2)}));
    // Destroying the manager makes the catalogue forget it.
    FreeObject(Dlg);
    EXPECT_EQ(Cat->CatManagerDlg(), nullptr);
}

TEST_F(CatManagerTest, RenameDialogAcceptsOnlyANonBlankUpperCaseSymbol) {
    Step = [](TObject* O) {
        auto* F = dynamic_cast<TF_RenameCatItem*>(O);
        ASSERT_NE(F, nullptr);
        EXPECT_EQ(F->Caption(), "Zmiana symbolu elementu katalogu");
        EXPECT_EQ(F->ED_OldSymbol->Text(), "M3");
        EXPECT_TRUE(F->ED_OldSymbol->ReadOnly());
        F->ED_NewSymbol->SetText(QStringLiteral("   "));
        EXPECT_FALSE(F->Btn_Ok->Enabled());
        F->ED_NewSymbol->SetText(QString());
        EXPECT_FALSE(F->Btn_Ok->Enabled());
        F->ED_NewSymbol->SetFocus();
        F->ED_NewSymbol->SetText(QString());
        // Typed rather than set as text, so that the lower-case n has to pass the field's own
        // conversion to N. The field needs the focus for this.
        InputKeyPress('N', U'n');
        InputKeyPress('3', U'3');
        Application->ProcessMessages();
        EXPECT_EQ(F->ED_NewSymbol->Text(), "N3");
        EXPECT_TRUE(F->Btn_Ok->Enabled());
        F->Btn_Ok->Click();
    };
    TCatItem* Item = Cat->GetItem(2);
    // The suggested symbol is empty, so N3 can only come from what was typed in the dialog.
    ASSERT_TRUE(RenameCatItem(Cat, Item, String(), 0));
    EXPECT_EQ(Item->GetSymbol(), "N3");
    EXPECT_TRUE(Item->Renamed());

    // The second dialog may get the address of the first one and would then be taken for already
    // handled.
    Handled = nullptr;
    Step = [](TObject* O) { static_cast<TF_RenameCatItem*>(O)->Btn_Cancel->Click(); };
    EXPECT_FALSE(RenameCatItem(Cat, Item, String(), 0));
    EXPECT_EQ(Item->GetSymbol(), "N3");
}

TEST_F(CatManagerTest, InfoWindowTakesTheItemFormsSizeAndCaption) {
    auto* Info = Create<TF_CatItemInfo>(Application);
    EXPECT_EQ(Info->HelpContext(), 62140);
    Info->SetCat(Cat);
    auto* Form = new TCustomCatItemForm0(Info, TCustomForm::TCreateNew{});
    // The form is made with plain new, so AfterConstruction is called by hand.
    Form->AfterConstruction();
    Form->SetName(QStringLiteral("F_TestItem"));
    Form->SetCaption(QStringLiteral("Materiał M1"));
    Form->SetBounds(0, 0, 420, 260);
    Info->SetItemForm(Form);
    EXPECT_EQ(Info->Caption(), "Materiał M1");
    EXPECT_EQ(Info->ClientWidth(), 420);
    // The width is taken over as it is, while the height grows by 30, from 260 to 290.
    EXPECT_EQ(Info->ClientHeight(), 260 + 30);
    EXPECT_EQ(Form->Parent(), Info);
    EXPECT_EQ(Cat->CurrentItemForm(), Form);
    Info->Show();
    Application->ProcessMessages();
    EXPECT_EQ(Info->Btn_Help->Left() + Info->Btn_Help->Width(), Info->P_Buttons->ClientWidth() - 4);
    EXPECT_EQ(Info->Btn_Close->Left() + Info->Btn_Close->Width(), Info->Btn_Help->Left() - 4);
    // The same form again changes nothing; another one replaces (and frees) it.
    Info->SetItemForm(Form);
    EXPECT_EQ(Info->ItemForm(), Form);
    // Null takes the form away from the window and from the catalogue alike; Form must not be used
    // after this line.
    Info->SetItemForm(nullptr);
    EXPECT_EQ(Info->ItemForm(), nullptr);
    EXPECT_EQ(Cat->CurrentItemForm(), nullptr);
    FreeObject(Info);
}

TEST_F(CatManagerTest, DroppingBetweenTheListsCopiesOrRemoves) {
    std::vector<TCatItem*> Chosen;
    Dlg->SetItems(Cat, &Chosen);
    Step = [](TObject* O) {
        auto* F = dynamic_cast<TF_CatManager*>(O);
        ASSERT_NE(F, nullptr);
        bool Accept = false;
        F->ListDragOver(F->LB_Dest, F->LB_Source, 5, 5, dsDragMove, Accept);
        EXPECT_TRUE(Accept);
        // Accept is still true from the call before, so false shows that the handler writes its
        // refusal.
        F->ListDragOver(F->LB_Dest, F->LB_Dest, 5, 5, dsDragMove, Accept);
        EXPECT_FALSE(Accept);  // no drop of a list on itself
        SelectRows(F->LB_Source, {2, 4});
        // The list dropped on comes first, the list dragged from second. Rows 2 and 4 add M3 and
        // M5; the reverse drop below removes the selected M3.
        F->ListDragDrop(F->LB_Dest, F->LB_Source, 5, 5);
        EXPECT_EQ(Rows(F->LB_Dest), QStringList({"M3", "M5"}));
        SelectRows(F->LB_Dest, {0});
        F->ListDragDrop(F->LB_Source, F->LB_Dest, 5, 5);
        EXPECT_EQ(Rows(F->LB_Dest), QStringList({"M5"}));
        F->Btn_OKClick(F);
    };
    EXPECT_TRUE(Dlg->Execute());
    EXPECT_EQ(Chosen, std::vector<TCatItem*>({Cat->GetItem(4)}));
}

TEST_F(CatManagerTest, ChosenRowsTakeTheirHeightsFromTheCatalogue) {
    // Row height by item: 20 + 4 x the symbol's digit; a row measured without its item gets 1.
    std::vector<TWinControl*> Measured;
    bool ControlTypeZero = true;
    Cat->OnMeasureCatItem = [&](TWinControl* Control, TCanvas*, TCatItem* Item, Integer& Height, Integer ControlType) {
        Measured.push_back(Control);
        // Turns false for good at the first measuring call with another control type, and is
        // checked after the dialog closes.
        ControlTypeZero = ControlTypeZero && ControlType == 0;
        Height = Item ? 20 + 4 * Item->GetSymbol().back().digitValue() : 1;
    };
    std::vector<TCatItem*> Chosen{Cat->GetItem(4), Cat->GetItem(0)};
    Dlg->SetItems(Cat, &Chosen);
    Step = [&](TObject* O) {
        auto* F = dynamic_cast<TF_CatManager*>(O);
        ASSERT_NE(F, nullptr);
        auto Heights = [F] {
            std::vector<Integer> H;
            for (Integer I = 0; I < F->LB_Dest->Items()->Count(); ++I) H.push_back(F->LB_Dest->ItemRect(I).Height());
            return H;
        };
        EXPECT_EQ(Rows(F->LB_Dest), QStringList({"M1", "M5"}));
        // M1 gives 20 + 4 x 1 = 24 and M5 gives 20 + 4 x 5 = 40, so a row measured with the wrong
        // item would show.
        EXPECT_EQ(Heights(), std::vector<Integer>({24, 40}));
        EXPECT_NE(std::find(Measured.begin(), Measured.end(), F->LB_Dest), Measured.end());
        // A copied row is measured with its item too, at its sorted place.
        SelectRows(F->LB_Source, {2});
        F->Btn_CopyClick(F);
        EXPECT_EQ(Rows(F->LB_Dest), QStringList({"M1", "M3", "M5"}));
        // M3 adds 20 + 4 x 3 = 32 in the middle, and its neighbours keep their heights.
        EXPECT_EQ(Heights(), std::vector<Integer>({24, 32, 40}));
        F->Btn_Cancel->Click();
    };
    EXPECT_FALSE(Dlg->Execute());
    EXPECT_TRUE(ControlTypeZero);
}
