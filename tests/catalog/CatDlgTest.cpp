// The catalogue dialogs driven as a user would through the modal hook: browsing, filtering, choosing,
// cancelling, the switch between the simple and the extended dialog, editing an item through an item
// form, and the extended dialog's drag scrolling and splitter limit.
#include "CatTestSupport.h"
#include "TestSupport.h"

#include "catalog/CatDlg.h"
#include "catalog/CatDlgEx.h"
#include "catalog/CatItemForm.h"
#include "catalog/CatListBox.h"
#include "catalog/DMActions.h"

#include "components/Split.h"
#include "components/TabSets.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Menus.h"
#include "platform/controls/StdCtrls.h"
#include "objects/tools/Settings.h"
#include "platform/core/DataModule.h"
#include "platform/system/Registry.h"
#include "platform/system/MessageBox.h"
#include "platform/windows/TestServices.h"

#include <gtest/gtest.h>

#include "TextInk.h"

#include <functional>
#include <memory>
#include <vector>

namespace {


// Makes Row the list's current row as a click does (without the pointer).
void MoveTo(TCustomCatListBox* L, Integer Row) {
    // Scrolling the row to the top brings it into view before the click. ItemRect is read after
    // the scroll, so the click point follows the row to where it really landed, a few pixels
    // inside its upper left corner.
    L->SetTopIndex(Row);
    InputClick(L->Handle(), TPoint(5, L->ItemRect(Row).Top + 4));
    Application->ProcessMessages();
    // A failed ASSERT returns from MoveTo only; the calling step goes on with the wrong row.
    ASSERT_EQ(L->ItemIndex(), Row);
}

// An item whose display symbol is blank (a damaged or half-made item).
class TBlankDisplayItem : public TCatDocItem {
public:
    // Two spaces rather than an empty string: the dialog has to treat blank text as no answer, not
    // just text of length zero.
    String GetDisplaySymbol() const override { return QStringLiteral("  "); }
};

// An item form that edits the description of the item the dialog announces.
class TTestItemForm : public TCustomCatItemForm0 {
public:
    // Builds the form in code, without a stored layout. The edit box has the form as both owner
    // and parent, so it goes away with the form.
    TTestItemForm(TComponent* Owner) : TCustomCatItemForm0(Owner, TCustomForm::TCreateNew{}) {
        AfterConstruction();
        SetCaption(QStringLiteral("Element testowy"));
        SetBounds(0, 0, 300, 200);
        Description = new TEdit(this);
        Description->SetParent(this);
        Description->SetBounds(8, 8, 200, 21);
        // The handler works in both directions. With an item it remembers the item and shows its
        // description, whatever GetData says. Without an item, but with GetData set, it writes the
        // edited text back to the item shown last. A null item without GetData changes nothing.
        OnItemSelChange = [this](TObject*, TCatItem* Item, bool GetData) {
            if (Item) {
                Shown = Item;
                Description->SetText(Item->GetDescription());
            } else if (GetData && Shown) {
                Shown->SetDescription(Description->Text());
            }
        };
    }
    TEdit* Description = nullptr;
    // The item announced last. It belongs to the catalogue, not to this form, and it stays set
    // after a null announcement because the write-back needs it.
    TCatItem* Shown = nullptr;
};

// Gives every test a four-item catalogue, one dialog launcher and a modal hook that plays the
// user. Modal calls such as Select return only when their dialog has closed, so a test queues its
// steps with Then or ThenIn first and makes the call afterwards. The hook hands the steps out in
// the order the dialogs open. An empty Steps at the end proves that every expected dialog
// appeared.
class CatDlgTest : public ::testing::Test {
public:
    void SetUp() override {
        ResetTestServices();
        Application->ResetTerminated();
        Owner = Create<TDataModule>(Application);
        // This name and the launcher's name are joined into the settings section DM_Test_CatDlg1,
        // which the test of the remembered tab reads back. Renaming either one breaks that test.
        Owner->SetName(QStringLiteral("DM_Test"));
        Cat = new TCat(Owner);
        Cat->SetName(QStringLiteral("CatTest"));
        Cat->Caption = QStringLiteral("Grzejniki testowe");
        // The tests address rows by number, so the items have to stay in the order in which they
        // are added.
        Cat->SetSorted(false);
        // The arguments are symbol, type, producer and description. The filter tests count on this
        // mix: types 1, 2, 1, 2, the producer Firma on A1 and B1, Inna on A3, and none on A2.
        for (TCatItem* I : {NewDocItem("A1", 1, "Firma", "Pierwszy"), NewDocItem("A2", 2, "", "Drugi"),
                            NewDocItem("A3", 1, "Inna", "Trzeci"), NewDocItem("B1", 2, "Firma", "Czwarty")})
            Cat->AddItem(I);
        Dlg = new TCatDlg(Owner);
        Dlg->SetName(QStringLiteral("CatDlg1"));
        // The same launcher serves all three roles, so a test may call Select, View or Edit
        // without further setup.
        Cat->SetSelectCatDlg(Dlg);
        Cat->SetViewCatDlg(Dlg);
        Cat->SetEditCatDlg(Dlg);
        SetModalHook([this](const TModalEvent& E) {
            if (E.Kind != TModalKind::Form) return;
            // A dialog made where a freed one was has the same address: its first pass is its own.
            if (E.Phase == TModalPhase::Opened) {
                if (E.Form == Handled) Handled = nullptr;
                return;
            }
            // A follow-up step runs in the dialog already handled, not in a new one. It is taken
            // out of Again before it runs, so it may set Again anew for a further pass.
            if (E.Form == Handled && Again) {
                auto Step = std::move(Again);
                // A moved-from std::function is left in an unspecified state, so it is emptied
                // explicitly; otherwise the test of Again above could find it still set.
                Again = nullptr;
                Step(E.Form);
                return;
            }
            // Each opened dialog gets its step once, on its first idle pass.
            if (E.Form == Handled || Steps.empty()) return;
            // The dialog is marked and its step removed from the queue before the step runs. A
            // step may open another dialog, and that one enters this hook again while the first
            // step is still on the stack; it must find the next step at the front.
            Handled = E.Form;
            // A copy is needed here because the erase below destroys the element in the vector.
            auto Step = Steps.front();
            Steps.erase(Steps.begin());
            Opened.push_back(E.Form);
            Step(E.Form);
        });
    }
    void TearDown() override {
        // The hook captures this fixture, so it is removed before the objects it works with are
        // freed.
        SetModalHook(nullptr);
        FreeObject(Owner);
        FreeAllForms();
    }
    // What the user does in the next dialog that opens.
    void Then(std::function<void(TObject*)> Step) { Steps.push_back(std::move(Step)); }
    // Queues a step that expects a dialog of class F. Another class fails the test and the step's
    // body is not run.
    template <class F>
    void ThenIn(std::function<void(F*)> Step) {
        Then([Step](TObject* O) {
            auto* Form = dynamic_cast<F*>(O);
            ASSERT_NE(Form, nullptr);
            Step(Form);
        });
    }

    TDataModule* Owner = nullptr;
    TCat* Cat = nullptr;
    TCatDlg* Dlg = nullptr;
    std::vector<std::function<void(TObject*)>> Steps;
    std::vector<TObject*> Opened;
    TObject* Handled = nullptr;
    // A later step in the same dialog (on its next idle pass).
    std::function<void(TObject*)> Again;
    // Receives the message boxes of the whole test and supplies the answers queued for them, so no
    // box waits for a real user.
    TMessageBoxTestSink Boxes;
};

// The controls of Parent and below whose hints the application shows as the pointer rests on them.
void HintedControls(TWinControl* Parent, std::vector<TControl*>& Out) {
    // Walks the controls depth first, each parent before its children. A hidden or disabled parent
    // is skipped together with everything inside it, as the check comes before the descent.
    for (int I = 0; I < Parent->ControlCount(); ++I) {
        TControl* C = Parent->Controls(I);
        if (!C->Visible() || !C->Enabled()) continue;
        // Only the part before the bar counts as the short hint. A hint of the form "|long text"
        // has an empty short part, so its control is left out.
        if (C->ShowHint() && !C->Hint().section(QLatin1Char('|'), 0, 0).isEmpty()) Out.push_back(C);
        if (auto* W = dynamic_cast<TWinControl*>(C)) HintedControls(W, Out);
    }
}

// Rests the pointer on each hinted control of F as a user does and checks the hint window's picture: the
// short hint, pixel for pixel as the text drawn alone in the hint window's font. Answers the names checked.
QStringList CheckHintsAreWhole(TCustomForm* F) {
    std::vector<TControl*> Hinted;
    HintedControls(F, Hinted);
    QStringList Checked;
    for (TControl* C : Hinted) {
        // The pointer goes to the middle of the control, in screen coordinates, which is what the
        // hit test and the simulated mouse move take.
        const TPoint P = C->ClientToScreen(TPoint(C->Width() / 2, C->Height() / 2));
        if (TControl::FindDragTarget(P, false) != C) continue;  // under another control: no hint of its own
        SCOPED_TRACE(C->Name().toStdString());
        InputMouseMove(P);
        Application->ProcessMessages();
        Application->HandleMessage();  // idle: the pointer is over the control
        // Moves the test clock forward by the hint delay instead of waiting for it; the messages
        // processed next let the hint appear.
        AdvanceClock(Application->HintPause);
        Application->ProcessMessages();
        THintWindow* H = Application->HintWindow();
        // The ASSERT macros cannot be used in a function that returns a value, so each failure is
        // recorded with EXPECT and the loop moves on. A control left this way is missing from the
        // returned names.
        EXPECT_TRUE(H && IsWindowVisible(H->Handle()));
        if (!H || !IsWindowVisible(H->Handle())) continue;
        const String Text = C->Hint().section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(H->Caption(), Text);
        // Pending painting is carried out now, so the image read below holds the finished hint.
        H->Update();
        const QImage* Img = GetWindowImage(H->Handle());
        EXPECT_TRUE(Img);
        if (!Img) continue;
        // The rectangle leaves out the outermost pixel on each side, and the pixel at (1, 1) gives
        // the background colour. Everything inside that differs from it counts as ink.
        const TInk Shown = InkOf(*Img, TRect(1, 1, Img->width() - 1, Img->height() - 1), Img->pixel(1, 1));
        const TInk Drawn = DrawnTextInk(H->Font(), Text);
        EXPECT_TRUE(Shown == Drawn) << "shown:\n" << InkPicture(Shown) << "drawn alone:\n" << InkPicture(Drawn);
        Checked << C->Name();
        // Takes the hint down before the next control, which has to bring up its own window.
        Application->CancelHint();
    }
    return Checked;
}

}  // namespace

TEST_F(CatDlgTest, BrowseStartsAtTheSymbolAndSelectAnswersTheChosenRowsDisplaySymbol) {
    // The item now shows A-3 while its catalogue symbol remains A3, so the final answer tells
    // which of the two the dialog returns.
    Cat->GetItem(2)->SetDisplaySymbol(QStringLiteral("A-3"));
    ThenIn<TF_Cat>([](TF_Cat* F) {
        EXPECT_EQ(F->Caption(), "Grzejniki testowe");
        EXPECT_TRUE(F->LB_Items->Visible());
        EXPECT_FALSE(F->QVTabControl->Visible());
        EXPECT_EQ(Rows(F->LB_Items), QStringList({"A1", "A2", "A-3", "B1"}));
        EXPECT_EQ(F->LB_Items->ItemIndex(), 1);  // the incoming symbol's row
        // The label counts rows from one: row index 1 of four rows gives "2 : 4".
        EXPECT_EQ(F->L_ElNo->Caption(), "2 : 4");
        EXPECT_EQ(F->Mem_Opis->Text(), "Drugi");
        EXPECT_TRUE(F->Btn_Select->Visible());
        EXPECT_EQ(F->Btn_Cancel->Kind(), bkCancel);
        EXPECT_FALSE(F->Btn_DKman->Visible());
        EXPECT_FALSE(F->SB_ProdInfo->Enabled());  // A2 has no producer
        MoveTo(F->LB_Items, 2);
        EXPECT_EQ(F->L_ElNo->Caption(), "3 : 4");
        EXPECT_EQ(F->ED_Producer->Text(), "Inna");
        EXPECT_TRUE(F->SB_ProdInfo->Enabled());
        // The producer's information, asked through the producers' hook.
        String Asked;
        // The hook is shared by the whole program and this lambda refers to a local variable, so
        // it has to be cleared again before the step ends.
        CatItemHooks().ShowProducerInfo = [&](TComponent* Form, const String& Producer) {
            EXPECT_EQ(Form, F);
            Asked = Producer;
            return true;
        };
        F->SB_ProdInfo->Click();
        CatItemHooks().ShowProducerInfo = nullptr;
        EXPECT_EQ(Asked, "Inna");
        F->Btn_Select->Click();
    });
    String Result;
    // The blanks around the symbol must not prevent the match: the step expects the row of A2 to
    // be current.
    Cat->Select(QStringLiteral(" A2 "), nullptr, Result);
    // Steps are removed as they are handed out, so an empty queue shows that the dialog opened.
    // Without this check, a call that opened nothing would skip every expectation in the step.
    EXPECT_TRUE(Steps.empty());
    EXPECT_EQ(Result, "A-3");
    EXPECT_FALSE(Cat->InDialog());
    EXPECT_EQ(Cat->DisplayMode(), cdmSelectItem);
}

TEST_F(CatDlgTest, CancelAndBlankChoicesAnswerTheIncomingSymbol) {
    struct Case {
        const char* Name;
        bool Select;       // press Select (else Cancel)
        bool BlankDisplay;  // the chosen row's display symbol is blank
    };
    auto* Blank = new TBlankDisplayItem();
    Blank->SetSymbol(QStringLiteral("ZZ"));
    Cat->AddItem(Blank);
    for (const Case& C : {Case{"cancel after moving", false, false}, Case{"blank display symbol", true, true}}) {
        SCOPED_TRACE(C.Name);
        Handled = nullptr;
        ThenIn<TF_Cat>([&](TF_Cat* F) {
            // The blank item was added last and is row 4; row 3 is B1. Both differ from the
            // incoming A1, so the answer A1 can come only from the fallback and not from the row
            // the user moved to.
            MoveTo(F->LB_Items, C.BlankDisplay ? 4 : 3);
            if (C.Select) F->Btn_Select->Click();
            else F->Btn_Cancel->Click();
        });
        String Result;
        Cat->Select(QStringLiteral("A1"), nullptr, Result);
        EXPECT_EQ(Result, "A1");
    }
}

TEST_F(CatDlgTest, TypeFilterAndProducerFilterNarrowTheList) {
    ThenIn<TF_Cat>([](TF_Cat* F) {
        EXPECT_EQ(F->CB_SelTyp->Items()->Strings(0), "Wszystkie");
        EXPECT_EQ(F->CB_SelProducer->Items()->Strings(0), "Wszyscy");
        // The first type row after "Wszystkie" holds type 1 or 2; choosing each narrows the list.
        for (Integer Row = 1; Row < F->CB_SelTyp->Items()->Count(); ++Row) {
            F->CB_SelTyp->SetItemIndex(Row);
            F->CB_SelTyp->Apply();
            // Each type row carries an item of its type. Reading the type from it makes the
            // expected list independent of the order in which the combo lists the types.
            auto* Typed = static_cast<TCatItem*>(F->CB_SelTyp->Items()->Objects(Row));
            const QStringList Want = Typed->GetTyp() == 1 ? QStringList{"A1", "A3"} : QStringList{"A2", "B1"};
            EXPECT_EQ(Rows(F->LB_Items), Want);
        }
        F->CB_SelTyp->SetItemIndex(0);
        F->CB_SelTyp->Apply();
        // The entry "Inni" stands for items without a producer, here A2 alone. Its place in the
        // list depends on the producers found, so it is looked up by text.
        const Integer Inni = F->CB_SelProducer->Items()->IndexOf(QStringLiteral("Inni"));
        ASSERT_GE(Inni, 0);
        F->CB_SelProducer->SetItemIndex(Inni);
        F->CB_SelProducer->Apply();
        EXPECT_EQ(Rows(F->LB_Items), QStringList({"A2"}));
        F->UpdateState();
        // Both numbers follow the filtered list, not the four items of the catalogue.
        EXPECT_EQ(F->L_ElNo->Caption(), "1 : 1");
        F->Btn_Cancel->Click();
    });
    String Result;
    Cat->Select(QStringLiteral("A1"), nullptr, Result);
    EXPECT_TRUE(Steps.empty());
}

TEST_F(CatDlgTest, TheCallersTypeFilterLimitsTheList) {
    TTypeFilter Filter;
    // Only type 2 is allowed, which leaves A2 and B1. The incoming A1 has type 1, so pressing
    // Select without moving answers A2, the first row listed.
    Filter.set(2);
    ThenIn<TF_Cat>([](TF_Cat* F) {
        EXPECT_EQ(Rows(F->LB_Items), QStringList({"A2", "B1"}));
        EXPECT_EQ(F->LB_Items->ItemIndex(), 0);  // A1 is not listed: the first row
        F->Btn_Select->Click();
    });
    String Result;
    Cat->Select(QStringLiteral("A1"), &Filter, Result);
    EXPECT_EQ(Result, "A2");
}

TEST_F(CatDlgTest, SearchFindsTheSymbolInTheChainAndShowsItsTab) {
    auto* Next = new TCat(Owner);
    Next->Caption = QStringLiteral("Drugi katalog");
    Next->SetSorted(false);
    Next->AddItem(NewDocItem("C1", 1, "Firma"));
    Next->AddItem(NewDocItem("C2", 1, "Firma"));
    // Links the second catalogue behind the first. C2 exists only there, so the search has to go
    // past the first catalogue and open on tab 1, row 1.
    Cat->SetNextCat(Next);
    ThenIn<TF_Cat>([Next](TF_Cat* F) {
        EXPECT_TRUE(F->QVTabControl->Visible());
        ASSERT_EQ(F->QVTabControl->Tabs()->Count(), 2);
        EXPECT_EQ(F->QVTabControl->TabIndex(), 1);
        EXPECT_EQ(F->ShownCat(), Next);
        EXPECT_EQ(Rows(F->LB_Items), QStringList({"C1", "C2"}));
        EXPECT_EQ(F->LB_Items->ItemIndex(), 1);
        // The other tab shows the first catalogue again.
        F->QVTabControl->SetTabIndex(0);
        // The change handler is called directly, so the result does not depend on whether setting
        // the index in code raises the event.
        F->QVTabControlChange(F->QVTabControl);
        EXPECT_EQ(Rows(F->LB_Items).first(), "A1");
        F->Btn_Cancel->Click();
    });
    String Result;
    Cat->Select(QStringLiteral("C2"), nullptr, Result);
    // Cancel answers the incoming C2, although the dialog was showing the first catalogue by then.
    EXPECT_EQ(Result, "C2");
    EXPECT_FALSE(Next->InDialog());
}

TEST_F(CatDlgTest, ViewModeHidesSelectAndClosesWithTheCloseButton) {
    ThenIn<TF_Cat>([](TF_Cat* F) {
        EXPECT_FALSE(F->Btn_Select->Visible());
        EXPECT_EQ(F->Btn_Cancel->Kind(), bkClose);
        EXPECT_EQ(F->Btn_Cancel->Caption(), "&Zamknij");
        // The view mode holds only while the dialog is open; after the call the mode must be back
        // at cdmSelectItem.
        EXPECT_EQ(F->ShownCat()->DisplayMode(), cdmViewItems);
        F->Btn_Cancel->Click();
    });
    String Result;
    Cat->View(QStringLiteral("B1"), nullptr, Result);
    EXPECT_TRUE(Steps.empty());
    EXPECT_EQ(Result, "B1");
    EXPECT_EQ(Cat->DisplayMode(), cdmSelectItem);
}

TEST_F(CatDlgTest, CharacteristicsSwitchToTheExtendedDialogAndBack) {
    ThenIn<TF_Cat>([](TF_Cat* F) {
        EXPECT_TRUE(F->Btn_Info->Visible());
        MoveTo(F->LB_Items, 2);
        // The button ends the simple dialog and the same Select call opens the extended one. That
        // is why two steps are queued for one call.
        F->Btn_Info->Click();
    });
    ThenIn<TF_CatEx>([](TF_CatEx* F) {
        EXPECT_EQ(F->LB_Items->ItemIndex(), 2);  // the same item
        EXPECT_FALSE(F->P_ToolBar->Visible());
        EXPECT_TRUE(F->Btn_CloseInfo->Visible());
        F->Btn_Select->Click();
    });
    String Result;
    Cat->Select(QStringLiteral("A1"), nullptr, Result);
    EXPECT_EQ(Result, "A3");
    // The choice of dialog is remembered separately for selecting and for viewing, so switching in
    // a select must leave ViewEx alone.
    EXPECT_TRUE(Cat->SelectEx);
    EXPECT_FALSE(Cat->ViewEx);

    // The next select opens the extended dialog at once; hiding the characteristics goes back.
    ThenIn<TF_CatEx>([](TF_CatEx* F) {
        EXPECT_EQ(F->LB_Items->ItemIndex(), 0);
        MoveTo(F->LB_Items, 1);
        F->Btn_CloseInfo->Click();
    });
    ThenIn<TF_Cat>([](TF_Cat* F) {
        EXPECT_EQ(F->LB_Items->ItemIndex(), 1);
        F->Btn_Cancel->Click();
    });
    Cat->Select(QStringLiteral("A1"), nullptr, Result);
    EXPECT_TRUE(Steps.empty());
    // Cancel would normally answer A1. The switch, however, passes the current row on as the new
    // incoming symbol: the dialog opens on A1, the user moves to A2 and hides the characteristics,
    // the simple dialog starts at A2, and Cancel there answers A2.
    EXPECT_EQ(Result, "A2");  // the row the switch carried over
    EXPECT_FALSE(Cat->SelectEx);
}

TEST_F(CatDlgTest, ASelectWhileTheCatalogueIsInADialogShowsTheSimpleDialogWithoutCharacteristics) {
    Cat->SelectEx = true;
    String Inner;
    ThenIn<TF_CatEx>([&](TF_CatEx* F) {
        EXPECT_TRUE(F->ShownCat()->InDialog());
        // This inner Select runs inside the outer dialog's step. It returns only after the second
        // queued step has closed the simple dialog, and then the outer dialog is cancelled.
        F->ShownCat()->Select(QStringLiteral("B1"), nullptr, Inner);
        F->Btn_Cancel->Click();
    });
    ThenIn<TF_Cat>([](TF_Cat* F) {
        EXPECT_FALSE(F->Btn_Info->Visible());
        EXPECT_FALSE(F->M_Characteristics->Enabled());
        F->Btn_Select->Click();
    });
    String Result;
    Cat->Select(QStringLiteral("A1"), nullptr, Result);
    EXPECT_TRUE(Steps.empty());
    EXPECT_EQ(Inner, "B1");
    // The catalogue counts as out of its dialog once both calls have ended.
    EXPECT_FALSE(Cat->InDialog());
}

TEST_F(CatDlgTest, EditingAnItemInItsFormIsSavedWhenTheDialogCloses) {
    TTestItemForm* Form = nullptr;
    // F comes in holding the current form and goes out holding the one to show. Creating a form
    // only when F is null lets one form serve all the items. The sender becomes its owner.
    Cat->OnGetFormEx = [&](TObject* Sender, TCatDisplayMode, TCatItem*, TComponent*& F) {
        if (!F) F = Form = new TTestItemForm(static_cast<TComponent*>(Sender));
    };
    // The catalogue announces selection changes to this handler, which passes them on to the
    // form's own handler; there the texts are loaded and written back.
    Cat->OnItemSelChange = [&](TObject*, TCatItem* Item, bool GetData) {
        if (Form) Form->OnItemSelChange(Form, Item, GetData);
    };
    ThenIn<TF_CatEx>([&](TF_CatEx* F) {
        EXPECT_TRUE(F->P_ToolBar->Visible());
        EXPECT_FALSE(F->Btn_CloseInfo->Visible());
        EXPECT_EQ(F->Btn_Cancel->Kind(), bkClose);
        ASSERT_NE(F->ItemForm(), nullptr);
        EXPECT_EQ(F->ItemForm(), Form);
        EXPECT_EQ(Form->Parent(), F->oxPane2);
        EXPECT_EQ(Cat->CurrentItemForm(), Form);
        // The module answers the same form for the next item: it stays.
        MoveTo(F->LB_Items, 1);
        EXPECT_EQ(F->ItemForm(), Form);
        EXPECT_EQ(Form->Description->Text(), "Drugi");
        Form->Description->SetText(QStringLiteral("Drugi, poprawiony"));
        // Closing has to store the text just typed, as the user does not leave the row first. The
        // dialog does this by asking the form for its data.
        F->Close();
    });
    String Result;
    Cat->Edit(QStringLiteral("A1"), true, Result);
    EXPECT_TRUE(Steps.empty());
    EXPECT_EQ(Cat->GetItem(1)->GetDescription(), "Drugi, poprawiony");
    // The first item keeps its text, so the edit reached only the item that was shown last.
    EXPECT_EQ(Cat->GetItem(0)->GetDescription(), "Pierwszy");
    EXPECT_EQ(Cat->CurrentItemForm(), nullptr);
    EXPECT_TRUE(Cat->ViewEx);
    EXPECT_EQ(Cat->DisplayMode(), cdmSelectItem);
}

TEST_F(CatDlgTest, AnItemWithoutFormEmptiesThePane) {
    TTestItemForm* Form = nullptr;
    Cat->OnGetFormEx = [&](TObject* Sender, TCatDisplayMode, TCatItem* Item, TComponent*& F) {
        // Answering null for A2 tells the dialog that this item has no form. The pane must then be
        // empty, and moving on to A3 must bring a form back.
        if (Item->GetSymbol() == "A2") F = nullptr;
        else if (!F) F = Form = new TTestItemForm(static_cast<TComponent*>(Sender));
    };
    ThenIn<TF_CatEx>([&](TF_CatEx* F) {
        ASSERT_NE(F->ItemForm(), nullptr);
        MoveTo(F->LB_Items, 1);
        EXPECT_EQ(F->ItemForm(), nullptr);
        EXPECT_EQ(F->oxPane2->ControlCount(), 0);
        MoveTo(F->LB_Items, 2);
        EXPECT_NE(F->ItemForm(), nullptr);
        F->Close();
    });
    String Result;
    Cat->Edit(QStringLiteral("A1"), true, Result);
    EXPECT_TRUE(Steps.empty());
}

TEST_F(CatDlgTest, ModelessEditingKeepsTheEditModeUntilTheDialogCloses) {
    String Result;
    Cat->Edit(QStringLiteral("A1"), false, Result);
    // A modeless Edit returns while its dialog is still open, so no step is queued and the form is
    // fetched from the launcher.
    auto* F = dynamic_cast<TF_CatEx*>(Dlg->CurrentForm());
    ASSERT_NE(F, nullptr);
    Application->ProcessMessages();
    EXPECT_TRUE(F->Modeless());
    EXPECT_EQ(Cat->DisplayMode(), cdmEditItems);
    EXPECT_TRUE(Cat->InDialog());
    F->Close();
    // The close is completed by the message loop. The launcher and the catalogue are checked only
    // after it has run, and F must not be used from here on.
    Application->ProcessMessages();
    EXPECT_EQ(Dlg->CurrentForm(), nullptr);
    EXPECT_EQ(Cat->DisplayMode(), cdmSelectItem);
    EXPECT_FALSE(Cat->InDialog());
}

TEST(CatDlgEx, DragScrollsByTheSquareOfTheDistance) {
    struct Case {
        Integer D, Rows;
    } Cases[] = {{0, 1}, {10, 1}, {19, 2}, {30, 3}, {45, 6}, {50, 7}, {60, 10}, {70, 13}};
    // 45: 2.25^2 = 5.0625 -> 5; 50: 6.25 -> 6; 30: 2.25 -> 2; 70: 12.25 -> 12.
    for (const Case& C : Cases) EXPECT_EQ(DragScrollRows(C.D), C.Rows) << C.D;
}

TEST_F(CatDlgTest, ExtendedDialogScrollsWhileDraggingAndKeepsThePaneWide) {
    // Adds X00 to X59, which makes 64 rows, enough for the list to scroll. The temporary UTF-8
    // bytes live until the end of the statement, so the pointer is valid throughout the call.
    for (int I = 0; I < 60; ++I) Cat->AddItem(NewDocItem(QStringLiteral("X%1").arg(I, 2, 10, QLatin1Char('0')).toUtf8().constData(), 1, ""));
    ThenIn<TF_CatEx>([](TF_CatEx* F) {
        F->LB_Items->SetTopIndex(20);
        // The point lies 45 pixels above the list, which gives 6 rows, and 20 - 6 = 14.
        F->DragScrollTick(TPoint(5, -45));
        EXPECT_EQ(F->LB_Items->TopIndex(), 14);
        // At 400 pixels the formula gives 20 squared plus 1, or 401 rows, far more than the 14
        // left above.
        F->DragScrollTick(TPoint(5, -400));  // limited to the first row
        EXPECT_EQ(F->LB_Items->TopIndex(), 0);
        // 144 is raised to the smallest pane width while 146 stays as set, so the two values test
        // the limit from both sides. The handler is called directly in place of a drag.
        F->oxSplit1->SetPositionX(144);
        F->oxSplit1Change(F->oxSplit1);
        EXPECT_EQ(F->oxSplit1->PositionX(), CatExMinPaneWidth);
        F->oxSplit1->SetPositionX(146);
        F->oxSplit1Change(F->oxSplit1);
        EXPECT_EQ(F->oxSplit1->PositionX(), 146);
        F->Close();
    });
    String Result;
    Cat->Edit(QStringLiteral("A1"), true, Result);
    EXPECT_TRUE(Steps.empty());
}

TEST_F(CatDlgTest, ListEntriesOfTheExtendedDialogRunTheApplicationsListActions) {
    // The actions must exist before the dialog opens, as its menu entries and buttons are compared
    // with them. They are freed by the custom deleter when the test ends, after the dialog has
    // closed.
    std::unique_ptr<TDM_Actions, TFreeObject> Actions(Create<TDM_Actions>(nullptr));
    Cat->OnGetNewItem = [](TObject*, TCatItem*& New) { New = NewDocItem("", 1, ""); };
    Cat->OnInsertItem = [](TObject*, TCatItem*, bool&) {};
    ThenIn<TF_CatEx>([&](TF_CatEx* F) {
        EXPECT_EQ(F->M_Insert->Action(), Actions->act_EditKatLBInsert);
        EXPECT_EQ(F->M_Ok->Action(), Actions->act_EditKatLBOk);
        // Each toolbar button shows its entry's hint and the picture of its entry's action.
        const std::pair<TSpeedButton*, TEditKatLBAction*> Buttons[] = {
            {F->SB_Insert, Actions->act_EditKatLBInsert}, {F->SB_Delete, Actions->act_EditKatLBDelete},
            {F->SB_Ok, Actions->act_EditKatLBOk},         {F->SB_Cancel, Actions->act_EditKatLBCancel},
            {F->SB_OpenFile, Actions->act_EditKatLBOpen}, {F->SB_SaveFile, Actions->act_EditKatLBSave},
            {F->SB_SelectAll, Actions->act_EditKatLBSelectAll}};
        for (auto [Button, Action] : Buttons) {
            SCOPED_TRACE(Button->Name().toStdString());
            EXPECT_EQ(Button->Hint(), Action->Hint());
            EXPECT_TRUE(Button->Caption().isEmpty());
            TBitmap Expected;
            // Draws the expected picture from the image list by the action's own index, so the
            // button is compared with its action and not with a stored image.
            ASSERT_TRUE(Actions->ImageList->GetBitmap(Action->ImageIndex(), &Expected));
            ASSERT_FALSE(Button->Glyph()->Empty());
            EXPECT_EQ(Button->Glyph()->Image(), Expected.Image());
        }
        EXPECT_TRUE(F->SB_Insert->Enabled());
        // Entering the list brings the toolbar's state up to date.
        F->SB_Ok->SetEnabled(false);
        // Focus first goes to another control, because a list that already has the focus would not
        // be entered again.
        F->CB_SelTyp->SetFocus();
        F->LB_Items->SetFocus();
        Application->ProcessMessages();
        EXPECT_TRUE(F->SB_Ok->Enabled());
        // The toolbar's insert adds a blank row at the current one.
        F->SB_Insert->Click();
        // Four items plus the new one; the delete below brings the count back to four.
        EXPECT_EQ(F->LB_Items->Items()->Count(), 5);
        EXPECT_EQ(F->LB_Items->Items()->Strings(F->LB_Items->ItemIndex()), "");
        // The delete asks for confirmation in a message box, so the answer has to be queued before
        // the click.
        Boxes.QueueAnswer(IDYES);
        F->SB_DeleteClick(F);
        EXPECT_EQ(F->LB_Items->Items()->Count(), 4);
        F->Btn_Cancel->Click();
    });
    String Result;
    Cat->EditAndSelect(QStringLiteral("A2"), Result);
    EXPECT_TRUE(Steps.empty());
    EXPECT_EQ(Result, "A2");
}

TEST_F(CatDlgTest, ClosingTheEditDialogOnANewRowWithoutSymbolKeepsTheUserThere) {
    // Blank symbols are forbidden for this test, so the row inserted below is not valid until it
    // is given a symbol or deleted.
    Cat->AllowEmptySymbols = false;
    Cat->OnGetNewItem = [](TObject*, TCatItem*& New) { New = NewDocItem("", 1, ""); };
    Cat->OnInsertItem = [](TObject*, TCatItem*, bool&) {};
    ThenIn<TF_CatEx>([&](TF_CatEx* F) {
        F->SB_InsertClick(F);
        ASSERT_EQ(Cat->GetCount(), 5);
        F->Close();
        // The refusal is checked on the next idle pass, after the attempt to close has been dealt
        // with. F is captured by value because it is a parameter of the outer step, which has
        // returned by the time this one runs.
        Again = [&, F](TObject*) {
            EXPECT_TRUE(F->Visible());
            // Exactly one message: the refused close must neither stay silent nor repeat itself.
            ASSERT_EQ(Boxes.Count(), 1);
            EXPECT_EQ(Boxes.Last().Text, "Nie podany symbol katalogowy definiowanego elementu.");
            // Deleting the row lets the dialog close.
            Boxes.QueueAnswer(IDYES);
            F->SB_DeleteClick(F);
            F->Close();
        };
    });
    String Result;
    Cat->Edit(QStringLiteral("A1"), true, Result);
    EXPECT_TRUE(Steps.empty());
    EXPECT_EQ(Cat->GetCount(), 4);
    // The unfinished row must not remain in the catalogue in any place.
    for (Integer I = 0; I < Cat->GetCount(); ++I) EXPECT_FALSE(IsBlank(Cat->GetItem(I)->GetSymbol()));
}

TEST_F(CatDlgTest, TheTabAndThePlacementAreRememberedForTheNextDialog) {
    // The settings go to a folder of the test, which must be set before the stores are created. At
    // the end the stores are freed first and the folder is reset after them.
    SetRegistryFolder(TestTempFolder() + QStringLiteral("/catdlg-registry"));
    CreateSettingsStores();
    auto* Next = new TCat(Owner);
    Next->Caption = QStringLiteral("Drugi katalog");
    Next->SetSorted(false);
    Next->AddItem(NewDocItem("C1", 1, "Firma"));
    Cat->SetNextCat(Next);
    Dlg->StoreSize = true;
    ThenIn<TF_Cat>([](TF_Cat* F) {
        EXPECT_EQ(F->QVTabControl->TabIndex(), 1);  // C1 is in the second catalogue
        // The size lies above the dialog's minimum of 680 by 400, so it is taken as given and can
        // be recognised in the next dialog.
        F->SetBounds(F->Left(), F->Top(), 720, 430);
        F->Btn_Cancel->Click();
    });
    // A symbol found nowhere: the tab of the last dialog, and its size.
    ThenIn<TF_Cat>([Next](TF_Cat* F) {
        EXPECT_EQ(F->QVTabControl->TabIndex(), 1);
        EXPECT_EQ(F->ShownCat(), Next);
        EXPECT_EQ(F->Width(), 720);
        EXPECT_EQ(F->Height(), 430);
        F->Btn_Cancel->Click();
    });
    String Result;
    Cat->Select(QStringLiteral("C1"), nullptr, Result);
    // With no match anywhere the dialog cannot choose a tab by the symbol, so it falls back to the
    // remembered one. The first call must come before this one, as it stores the tab and the size.
    Cat->Select(QStringLiteral("ZZZ"), nullptr, Result);
    EXPECT_TRUE(Steps.empty());
    EXPECT_EQ(ReadSettingInt(QStringLiteral("DM_Test_CatDlg1"), QStringLiteral("CatTabIndex"), 1, -1), 1);
    FreeSettingsStores();
    SetRegistryFolder(QString());
}

TEST_F(CatDlgTest, ComingBackToTheBrowseDialogKeepsTheFilterAndTheRow) {
    ThenIn<TF_Cat>([](TF_Cat* F) {
        const Integer Firma = F->CB_SelProducer->Items()->IndexOf(QStringLiteral("Firma"));
        ASSERT_GE(Firma, 0);
        F->CB_SelProducer->SetItemIndex(Firma);
        F->CB_SelProducer->Apply();
        ASSERT_EQ(Rows(F->LB_Items), QStringList({"A1", "B1"}));
        MoveTo(F->LB_Items, 1);
        // Activated again (back from a message or the producer's information).
        F->FormActivate(F);
        EXPECT_EQ(F->CB_SelProducer->ItemIndex(), Firma);
        EXPECT_EQ(Rows(F->LB_Items), QStringList({"A1", "B1"}));
        EXPECT_EQ(F->LB_Items->ItemIndex(), 1);
        EXPECT_EQ(F->L_ElNo->Caption(), "2 : 2");
        F->Btn_Select->Click();
    });
    String Result;
    Cat->Select(QStringLiteral("A1"), nullptr, Result);
    EXPECT_TRUE(Steps.empty());
    // Select answers B1, the second row of the filtered list; in the full list that row number
    // would belong to A2.
    EXPECT_EQ(Result, "B1");
}

TEST_F(CatDlgTest, OneLauncherServesSeveralCataloguesUntilItIsGivenAnother) {
    auto* Other = new TCat(Owner);
    Other->Caption = QStringLiteral("Inny katalog");
    Other->AddItem(NewDocItem("X1", 1, ""));
    Other->SetSelectCatDlg(Dlg);
    Other->SetViewCatDlg(Dlg);
    ThenIn<TF_Cat>([](TF_Cat* F) {
        EXPECT_EQ(F->Caption(), "Inny katalog");
        F->Btn_Select->Click();
    });
    ThenIn<TF_Cat>([](TF_Cat* F) {
        EXPECT_EQ(F->Caption(), "Grzejniki testowe");
        F->Btn_Cancel->Click();
    });
    String Result;
    Other->Select(QStringLiteral("X1"), nullptr, Result);
    EXPECT_EQ(Result, "X1");
    Cat->Select(QStringLiteral("A2"), nullptr, Result);
    EXPECT_TRUE(Steps.empty());
    // Running a dialog for a catalogue leaves the other's properties alone.
    EXPECT_EQ(Other->SelectCatDlg(), Dlg);
    EXPECT_EQ(Cat->SelectCatDlg(), Dlg);
    // SetCat to another catalogue makes the current one forget the launcher in all its properties.
    Dlg->SetCat(Cat);
    Dlg->SetCat(Other);
    EXPECT_EQ(Cat->SelectCatDlg(), nullptr);
    EXPECT_EQ(Cat->ViewCatDlg(), nullptr);
    EXPECT_EQ(Cat->EditCatDlg(), nullptr);
    EXPECT_EQ(Other->SelectCatDlg(), Dlg);
    // Destroying the launcher makes its catalogue forget it.
    FreeObject(Dlg);
    EXPECT_EQ(Other->SelectCatDlg(), nullptr);
    EXPECT_EQ(Other->ViewCatDlg(), nullptr);
}

namespace {
// The edges are the first pixel past the control, in its parent's coordinates. They can be
// compared only between controls of the same parent or with that parent's client size.
Integer Right(TControl* C) { return C->Left() + C->Width(); }
Integer Bottom(TControl* C) { return C->Top() + C->Height(); }
}  // namespace

TEST_F(CatDlgTest, BrowseDialogLaysItsControlsOutByItsEdges) {
    // The picture reaches to the characteristics button, or to the select button without it.
    for (bool Info : {true, false}) {
        SCOPED_TRACE(Info);
        if (Info) Dlg->Options.Include(voInfoItemBtn);
        else Dlg->Options.Exclude(voInfoItemBtn);
        ThenIn<TF_Cat>([Info](TF_Cat* F) {
            EXPECT_EQ(F->Constraints()->MinWidth, 680);
            EXPECT_EQ(F->Constraints()->MinHeight, 400);
            // A size above the minimum forces a real resize, so the expectations below check the
            // layout the dialog recalculates and not the positions it was created with.
            F->SetBounds(F->Left(), F->Top(), 820, 530);
            Application->ProcessMessages();
            const Integer W = F->ClientWidth(), H = F->ClientHeight();
            EXPECT_EQ(Right(F->Mem_Opis), W - 4);
            EXPECT_EQ(F->CB_SelTyp->Width(), F->Mem_Opis->Width());
            EXPECT_EQ(Bottom(F->Label5), H - 4);
            EXPECT_EQ(F->L_ElNo->Top(), F->Label5->Top());
            EXPECT_EQ(Bottom(F->LB_Items), F->Label5->Top() - 4);
            // The casts give the list a single element type, which the range loop needs as the
            // controls are of different classes.
            for (TControl* C : {static_cast<TControl*>(F->CB_SelProducer), static_cast<TControl*>(F->Btn_Info),
                                static_cast<TControl*>(F->Btn_DKman)})
                EXPECT_EQ(Right(C), W - 4) << C->Name().toStdString();
            EXPECT_EQ(F->L_SelProducer->Left(), F->CB_SelProducer->Left());
            // The buttons are stacked from the bottom up: Help sits on the edge, then Cancel and
            // Select follow with gaps of 2. Moving Help therefore moves the other two.
            EXPECT_EQ(Right(F->Btn_Help), W - 4);
            EXPECT_EQ(Bottom(F->Btn_Help), H - 4);
            EXPECT_EQ(Bottom(F->Btn_Cancel), F->Btn_Help->Top() - 2);
            EXPECT_EQ(Bottom(F->Btn_Select), F->Btn_Cancel->Top() - 2);
            EXPECT_EQ(F->PicWnd->Top(), Bottom(F->ED_Producer) + 6);
            EXPECT_EQ(Bottom(F->PicWnd), H - 4);
            // The picture ends 4 pixels left of whichever button stands beside it in this pass of
            // the loop.
            EXPECT_EQ(Right(F->PicWnd), (Info ? F->Btn_Info->Left() : F->Btn_Select->Left()) - 4);
            F->Btn_Cancel->Click();
        });
        String Result;
        Cat->Select(QStringLiteral("A1"), nullptr, Result);
        EXPECT_TRUE(Steps.empty());
        Handled = nullptr;
    }
}

TEST_F(CatDlgTest, ExtendedDialogLaysItsControlsOutByItsEdges) {
    ThenIn<TF_CatEx>([](TF_CatEx* F) {
        EXPECT_EQ(F->Constraints()->MinWidth, 795);
        EXPECT_EQ(F->Constraints()->MinHeight, 580);
        F->SetBounds(F->Left(), F->Top(), 900, 640);
        Application->ProcessMessages();
        const Integer W = F->ClientWidth(), H = F->ClientHeight();
        // The bottom row.
        EXPECT_EQ(Bottom(F->Btn_CloseInfo), H - 1);
        EXPECT_EQ(Right(F->Btn_Help), W - 2);
        EXPECT_EQ(F->Btn_Help->Top(), F->Btn_CloseInfo->Top());
        EXPECT_EQ(Right(F->Btn_Cancel), F->Btn_Help->Left() - 2);
        EXPECT_EQ(Right(F->Btn_Select), F->Btn_Cancel->Left() - 2);
        // The type filter beside the buttons, within the window (the combo is taller than a button).
        EXPECT_EQ(F->CB_SelTyp->Top(), std::min(F->Btn_CloseInfo->Top() + 3, H - 1 - F->CB_SelTyp->Height()));
        EXPECT_LE(Bottom(F->CB_SelTyp), H - 1);
        EXPECT_EQ(Bottom(F->P_SelTyp), F->CB_SelTyp->Top());
        EXPECT_LE(Bottom(F->oxSplit1), F->P_SelTyp->Top());
        // The left pane, from its bottom up: producer filter, its label, the counts, the toolbar, the list.
        const Integer PW = F->oxPane1->ClientWidth(), PH = F->oxPane1->ClientHeight();
        EXPECT_EQ(Bottom(F->CB_SelProducer), PH - 2);
        EXPECT_EQ(Bottom(F->L_SelProducer), F->CB_SelProducer->Top() - 2);
        EXPECT_EQ(Bottom(F->Label5), F->L_SelProducer->Top() - 4);
        EXPECT_EQ(F->L_ElNo->Top(), F->Label5->Top());
        EXPECT_EQ(Bottom(F->P_ToolBar), F->Label5->Top() - 2);
        EXPECT_EQ(Bottom(F->LB_Items), F->P_ToolBar->Top());
        EXPECT_EQ(F->LB_Items->Width(), PW - 2);
        EXPECT_EQ(F->CB_SelProducer->Width(), F->LB_Items->Width());
        EXPECT_EQ(F->P_ToolBar->Width(), F->LB_Items->Width());
        // The item form fills the right pane.
        ASSERT_NE(F->ItemForm(), nullptr);
        EXPECT_EQ(F->ItemForm()->Width(), F->oxPane2->ClientWidth());
        EXPECT_EQ(F->ItemForm()->Height(), F->oxPane2->ClientHeight());
        F->Close();
    });
    // The form is made at its own size of 300 by 200, so matching the pane below shows that the
    // dialog stretched it.
    Cat->OnGetFormEx = [](TObject* Sender, TCatDisplayMode, TCatItem*, TComponent*& F) {
        if (!F) F = new TTestItemForm(static_cast<TComponent*>(Sender));
    };
    String Result;
    Cat->Edit(QStringLiteral("A1"), true, Result);
    EXPECT_TRUE(Steps.empty());
}

TEST_F(CatDlgTest, AFailureInsideEitherDialogFreesItAndLeavesTheCatalogueOutOfItsDialog) {
    for (bool Extended : {false, true}) {
        SCOPED_TRACE(Extended ? "extended" : "simple");
        Cat->SelectEx = Extended;
        Handled = nullptr;
        // Counted before the dialog opens, so the later comparison shows whether the failed dialog
        // was really freed.
        const int Forms = Screen->FormCount();
        // Plain Then is used because the loop meets both dialog classes. The step is already off
        // the queue when it throws, so it cannot run again in the next dialog.
        Then([](TObject*) { throw std::runtime_error("broken"); });
        String Result;
        // The exception has to pass through the modal loop and reach the caller unchanged, with
        // the dialog cleaned up on the way.
        EXPECT_THROW(Cat->Select(QStringLiteral("A1"), nullptr, Result), std::runtime_error);
        EXPECT_FALSE(Cat->InDialog());
        EXPECT_EQ(Screen->FormCount(), Forms);
        // The launcher works again afterwards.
        Handled = nullptr;
        // Setting the modal result on the common base class closes either dialog without knowing
        // its buttons.
        Then([](TObject* O) { dynamic_cast<TForm*>(O)->SetModalResult(mrCancel); });
        Cat->Select(QStringLiteral("A2"), nullptr, Result);
        EXPECT_EQ(Result, "A2");
        EXPECT_FALSE(Cat->InDialog());
    }
}

// Every hint the catalogue dialogs show is painted whole: the list's buttons of the editing dialog
// ("Otwórz z pliku", "Zachowaj w pliku" among them) and the producer button of the browsing dialog, each
// reached by resting the pointer on it. Every catalogue kind opens these two forms with these actions' hints.
// The hints were drawn in the device's default font, wider than the window measured for them: "Otwórz z",
// "Zachowaj w", "Anulu".
TEST_F(CatDlgTest, EveryHintOfTheCatalogueDialogsIsPaintedWhole) {
    std::unique_ptr<TDM_Actions, TFreeObject> Actions(Create<TDM_Actions>(nullptr));
    Cat->OnGetNewItem = [](TObject*, TCatItem*& New) { New = NewDocItem("", 1, ""); };
    Cat->OnInsertItem = [](TObject*, TCatItem*, bool&) {};
    // A catalogue that reads and writes item files, as the product's do: its file buttons are enabled.
    Cat->OnLoadItems = [](TObject*, String&, TFileVerInfo*&, bool&) {};
    Cat->OnStoreItems = [](TObject*, String&, TFileVerInfo*&, bool&) {};
    QStringList Checked;
    ThenIn<TF_CatEx>([&](TF_CatEx* F) {
        F->LB_Items->SetFocus();
        // Disabled buttons are left out of the hint check, so the list gets the focus and a
        // selected row, and the toolbar is brought up to date, before the controls are collected.
        F->LB_Items->SetSelected(1, true);
        Application->ProcessMessages();
        Checked += CheckHintsAreWhole(F);
        F->Btn_Cancel->Click();
    });
    String Result;
    Cat->EditAndSelect(QStringLiteral("A2"), Result);
    // The check skips controls it cannot reach, so without this list of names it would also pass
    // when no hint was shown at all.
    for (const char* Name : {"SB_Insert", "SB_Delete", "SB_Ok", "SB_Cancel", "SB_OpenFile", "SB_SaveFile", "SB_SelectAll"})
        EXPECT_TRUE(Checked.contains(QLatin1String(Name))) << Name << " not reached: " << Checked.join(QLatin1Char(' ')).toStdString();
    Checked.clear();
    Handled = nullptr;
    ThenIn<TF_Cat>([&](TF_Cat* F) {
        MoveTo(F->LB_Items, 2);  // a row with a producer: its information button is enabled
        Checked += CheckHintsAreWhole(F);
        F->Btn_Cancel->Click();
    });
    Cat->Select(QStringLiteral("A1"), nullptr, Result);
    // An exact comparison: in this dialog the producer button is the one control with a hint that
    // the pointer can reach, and a second one would fail the test.
    EXPECT_EQ(Checked, QStringList{QStringLiteral("SB_ProdInfo")});
    EXPECT_TRUE(Steps.empty());
}
