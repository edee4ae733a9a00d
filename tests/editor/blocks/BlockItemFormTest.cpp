// The block item form from its resource: a block shown has its reference points back in its drawing,
// its catalogue in the list; another item hides the list; scaling scales the drawing; the scaling
// dialog offers its six factors.
#include "catalog/Cat.h"
#include "catalog/CatDlgEx.h"
#include "catalog/CatListBox.h"
#include "components/DBControls.h"
#include "components/Records.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/VectPicture.h"
#include "editor/blocks/Block.h"
#include "editor/blocks/BlockItemForm.h"
#include "editor/blocks/SystemBlocks.h"
#include "drawing/DrawState.h"
#include "drawing/PointObjects.h"
#include "drawing/PolyObjects.h"
#include "drawing/RectObjects.h"
#include "drawing/config/DrawConfig.h"
#include "editor/window/DrawWnd.h"
#include "platform/controls/Buttons.h"
#include "editor/window/EditorTools.h"
#include "toolbars/BarItems.h"
#include "platform/controls/StdCtrls.h"
#include "platform/windows/TestServices.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(BlockItemForm, ShowsABlockForEditingAndScalesItsDrawing) {
    TCat Cat(nullptr);
    auto* B = new TBlock();
    B->SetSymbol(QStringLiteral("B1"));
    TLayer* L = B->Picture->FindLayerById(0);
    L->AddObject(new TLineObject(0, 0, 20, 0));
    auto* C = new TConnectionPointObject(20, 0);
    C->Order = 1;
    L->AddObject(C);
    B->DefaulLayerId = 77;  // no such layer: the base layer is active
    B->PrepareBlock();
    Cat.AddItem(B);
    Cat.ResolveLinks();
    ASSERT_EQ(B->ConnectionPoints->Count(), 1);

    auto* F = Create<TF_CatPictureItem>(nullptr);
    EXPECT_EQ(F->DisplayMode, 1);
    EXPECT_EQ(F->DrawWnd->Name(), QStringLiteral("DrawRight2"));
    EXPECT_EQ(F->Caption(), QStringLiteral("Charakterystyka bloku"));
    F->DisplayMode = cdmEditItems;  // as the catalogue's edit dialog opens it
    F->R_Block->SetLinkObject(B);
    F->OnItemSelChange(F, B, false);
    EXPECT_EQ(F->CurrentBlock, B);
    EXPECT_EQ(F->DrawWnd->Picture(), B->Picture);
    EXPECT_EQ(B->Picture->ActiveLayer, B->Picture->BaseLayer);
    // The points are in the drawing again, with a new insertion point.
    EXPECT_EQ(B->ConnectionPoints->Count(), 0);
    EXPECT_NE(L->FindByObjClass(okInsertionPoint), nullptr);
    EXPECT_EQ(F->LB_Blocks->Cat(), &Cat);
    EXPECT_TRUE(F->LB_Blocks->Visible());

    F->ScaleBlock(50);
    EXPECT_EQ(L->FindByObjClass(okConnectionPoint)->X, 10);
    B->PrepareBlock();

    // Another item: no drawing, no list.
    TCatDocItem Other;
    F->OnItemSelChange(F, &Other, false);
    EXPECT_EQ(F->CurrentBlock, nullptr);
    EXPECT_EQ(F->DrawWnd->Picture(), nullptr);
    EXPECT_FALSE(F->LB_Blocks->Visible());
    EXPECT_FALSE(F->L_AvaiableBlocks->Visible());
    FreeObject(F);

    auto* D = Create<TF_SelecBlockScale>(nullptr);
    ASSERT_EQ(D->LB_Items->Items()->Count(), 6);
    EXPECT_EQ(D->LB_Items->Items()->Strings(3), QStringLiteral("Powiększ 2 razy"));
    const Integer Want[] = {10, 20, 50, 200, 500, 1000};
    for (int I = 0; I < 6; ++I) {
        D->LB_Items->SetItemIndex(I);
        EXPECT_EQ(D->ChosenPercent(), Want[I]);
    }
    D->LB_Items->SetItemIndex(-1);
    EXPECT_EQ(D->ChosenPercent(), 0);
    FreeObject(D);
}

// A system block catalogue of B1 and B2 (one line each, B2 predefined) and the dialog run with Run: the
// step sees the catalogue dialog with its block form, once.
struct TDialogCase {
    TSystemBlocks* Blocks = new TSystemBlocks(nullptr);
    TCat* Cat = Blocks->Cat_SystemBlocks;
    TBlock* B2 = nullptr;
    TDialogCase() {
        for (const char* Symbol : {"B1", "B2"}) {
            auto* B = new TBlock();
            B->SetSymbol(QString::fromLatin1(Symbol));
            B->Picture->BaseLayer->AddObject(new TLineObject(0, 0, 20, 0));
            Cat->AddItem(B);
        }
        Cat->ResolveLinks();
        B2 = dynamic_cast<TBlock*>(Cat->FindBySymbol(QStringLiteral("B2")));
        B2->SetPredefinied(true);
        B2->SetProducer(QStringLiteral("Ąrd"));
    }
    ~TDialogCase() { FreeObject(Blocks); }
    void Run(const std::function<void()>& Open, std::function<void(TF_CatEx*, TF_CatPictureItem*)> Step) {
        SetModalHook([&](const TModalEvent& E) {
            if (E.Kind != TModalKind::Form || E.Phase == TModalPhase::Opened || !Step) return;
            auto* Dlg = dynamic_cast<TF_CatEx*>(E.Form);
            if (!Dlg) return;
            auto S = std::move(Step);
            Step = nullptr;
            S(Dlg, dynamic_cast<TF_CatPictureItem*>(Dlg->ItemForm()));
            E.Close(mrCancel);
        });
        Open();
        SetModalHook({});
    }
};

// The system block catalogue's dialog opens the editor on a copy of the chosen block: Cancel throws the
// copy's changes away, OK puts them into the catalogue's block.
TEST(BlockItemForm, TheCatalogueDialogEditsACopyOfTheChosenBlock) {
    TDialogCase C;
    auto Lines = [](TBlock* B) { return B->Picture->BaseLayer->Objects->Count(); };
    const Integer Before = Lines(C.B2);
    struct TSeen {
        bool Form = false, Copy = false, Editable = false, CancelKept = false, NewCopy = false;
        Byte Mode = 0;
    } Seen;
    C.Run([&] { String R; C.Cat->Edit(QStringLiteral("B2"), true, R); },
          [&](TF_CatEx* Dlg, TF_CatPictureItem* F) {
              Seen.Form = F && F == C.Blocks->BlockForm && F->Owner() == Dlg;
              if (!F || !F->CurrentBlock) return;
              TBlock* Copy = F->CurrentBlock;
              Seen.Copy = Copy != C.B2 && Copy->GetSymbol() == QStringLiteral("B2") && F->DrawWnd->Picture() == Copy->Picture;
              Seen.Mode = F->DisplayMode;
              Seen.Editable = !F->R_Block->FindField(QStringLiteral("PF_Symbol"))->ReadOnly();
              // Changed in the editor, then cancelled: the catalogue's block stays as it was.
              Copy->Picture->BaseLayer->AddObject(new TLineObject(0, 10, 20, 10));
              Dlg->SB_CancelClick(Dlg);
              Seen.CancelKept = Lines(C.B2) == Before;
              Seen.NewCopy = F->CurrentBlock && F->CurrentBlock != Copy && F->CurrentBlock != C.B2;
              // Changed again and accepted: the line reaches the catalogue.
              if (F->CurrentBlock) F->CurrentBlock->Picture->BaseLayer->AddObject(new TLineObject(0, 20, 20, 20));
              Dlg->SB_OkClick(Dlg);
          });
    EXPECT_TRUE(Seen.Form);
    EXPECT_TRUE(Seen.Copy);
    EXPECT_EQ(Seen.Mode, Byte(cdmEditItems));
    EXPECT_TRUE(Seen.Editable);
    EXPECT_TRUE(Seen.CancelKept);
    EXPECT_TRUE(Seen.NewCopy);
    EXPECT_EQ(Lines(C.B2), Before + 1);
    EXPECT_EQ(C.Cat->GetCount(), 2);
    // The dialog went with its form.
    EXPECT_EQ(C.Blocks->BlockForm, nullptr);
}

// Each reference-point button sets the window's tool, with the insertion cursor and nothing to pick;
// without the editor module the form's own factory makes an object of that kind at the press.
TEST(BlockItemForm, ReferencePointButtonsSetTheToolAndTheFactoryMakesItsObject) {
    auto* F = Create<TF_CatPictureItem>(nullptr);
    TGlobalDrawConfig* G = GlobalDrawConfig();
    ASSERT_NE(G, nullptr);
    struct {
        TBarButton* Button;
        Byte Tool;
    } Cases[] = {{F->SB_InsertionPoint, okInsertionPoint},     {F->SB_ConnectionPoint, okConnectionPoint},
                 {F->SB_RelativePoint, okRelativeInsertionPoint}, {F->SB_MirrorVPoint, okMirrorVPoint},
                 {F->SB_MirrorHPoint, okMirrorHPoint},         {F->SB_RotatePoint, okRotatePoint}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(int(C.Tool));
        DrawState().PickKinds.set(255);
        C.Button->OnClick(C.Button);
        EXPECT_EQ(G->SelMode, C.Tool);
        EXPECT_EQ(DrawState().ToolCursorId, 15);
        EXPECT_TRUE(DrawState().PickKinds.none());
        // The button has the glyph its cursor is made of.
        EXPECT_FALSE(C.Button->Glyph()->Empty());
        std::unique_ptr<TGraphObject> Obj(NewBlockEditorObject(C.Tool, 30, -40));
        ASSERT_NE(Obj, nullptr);
        EXPECT_EQ(Obj->ObjClass, C.Tool);
        EXPECT_EQ(Obj->X, 30);
        EXPECT_EQ(Obj->Y, -40);
    }
    for (Byte Tool : {Byte(okLine), Byte(okRectangle), Byte(okPolyLine)}) {
        std::unique_ptr<TGraphObject> Obj(NewBlockEditorObject(Tool, 1, 2));
        ASSERT_NE(Obj, nullptr);
        EXPECT_EQ(Obj->ObjClass, Tool);
    }
    EXPECT_EQ(NewBlockEditorObject(okPoint, 0, 0), nullptr);
    CancelTool();
    FreeObject(F);
}

// Viewed, the catalogue's own blocks are shown: each gets its reference points back in its point lists
// when the form moves on or goes, and the form is read-only.
TEST(BlockItemForm, AViewedSystemBlockKeepsItsPoints) {
    auto* Blocks = new TSystemBlocks(nullptr);
    SetSystemBlocks(Blocks);
    TCat* Cat = Blocks->Cat_SystemBlocks;
    for (const char* Symbol : {"B1", "B2"}) {
        auto* B = new TBlock();
        B->SetSymbol(QString::fromLatin1(Symbol));
        B->Picture->BaseLayer->AddObject(new TLineObject(0, 0, 20, 0));
        auto* C = new TConnectionPointObject(20, 0);
        C->Order = 1;
        B->Picture->BaseLayer->AddObject(C);
        B->PrepareBlock();
        Cat->AddItem(B);
    }
    Cat->ResolveLinks();
    auto* B1 = dynamic_cast<TBlock*>(Cat->GetItem(0));
    auto* B2 = dynamic_cast<TBlock*>(Cat->GetItem(1));
    Cat->ViewEx = true;
    Cat->SetDisplayMode(cdmViewItems);
    TComponent* Form = nullptr;
    Cat->OnGetFormEx(nullptr, cdmViewItems, B1, Form);
    auto* F = dynamic_cast<TF_CatPictureItem*>(Form);
    ASSERT_NE(F, nullptr);
    EXPECT_TRUE(F->R_Block->FindField(QStringLiteral("PF_Symbol"))->ReadOnly());
    Cat->ItemSelChange(B1, false);
    EXPECT_EQ(F->CurrentBlock, B1);
    EXPECT_EQ(B1->ConnectionPoints->Count(), 0);  // in the drawing while shown
    Cat->OnGetFormEx(nullptr, cdmViewItems, B2, Form);
    Cat->ItemSelChange(B2, false);
    EXPECT_EQ(F->CurrentBlock, B2);
    EXPECT_EQ(B1->ConnectionPoints->Count(), 1);
    EXPECT_EQ(B1->Picture->BaseLayer->FindByObjClass(okConnectionPoint), nullptr);
    FreeObject(F);
    EXPECT_EQ(Blocks->BlockForm, nullptr);
    EXPECT_EQ(B2->ConnectionPoints->Count(), 1);
    SetSystemBlocks(nullptr);
    FreeObject(Blocks);
}

// Any catalogue's own blocks (the valve module's too) get their reference points back in their point
// lists when the form moves on, shows nothing or goes; an edited copy the catalogue freed is not touched.
TEST(BlockItemForm, AViewedBlockOfAnyCatalogueKeepsItsPoints) {
    TCat Cat(nullptr);
    for (const char* Symbol : {"B1", "B2"}) {
        auto* B = new TBlock();
        B->SetSymbol(QString::fromLatin1(Symbol));
        B->Picture->BaseLayer->AddObject(new TLineObject(0, 0, 20, 0));
        auto* C = new TConnectionPointObject(20, 0);
        C->Order = 1;
        B->Picture->BaseLayer->AddObject(C);
        B->PrepareBlock();
        Cat.AddItem(B);
    }
    Cat.ResolveLinks();
    auto* B1 = dynamic_cast<TBlock*>(Cat.GetItem(0));
    auto* B2 = dynamic_cast<TBlock*>(Cat.GetItem(1));
    auto* F = Create<TF_CatPictureItem>(nullptr);
    F->ItemChanged(nullptr, B1, false);
    EXPECT_EQ(B1->ConnectionPoints->Count(), 0);
    // The same block again changes nothing.
    F->ItemChanged(nullptr, B1, false);
    EXPECT_EQ(B1->ConnectionPoints->Count(), 0);
    F->ItemChanged(nullptr, B2, false);
    EXPECT_EQ(B1->ConnectionPoints->Count(), 1);
    EXPECT_EQ(B2->ConnectionPoints->Count(), 0);
    F->ItemChanged(nullptr, nullptr, false);
    EXPECT_EQ(B2->ConnectionPoints->Count(), 1);
    EXPECT_EQ(B2->Picture->LayerCombo, nullptr);
    // A copy freed while shown: the form lets go of it without touching it.
    TStreamableObject* CopyObj = nullptr;
    B1->CopyTo(CopyObj);
    auto* Copy = static_cast<TBlock*>(CopyObj);
    F->ItemChanged(nullptr, Copy, false);
    delete Copy;
    F->ItemChanged(nullptr, B2, false);
    EXPECT_EQ(F->CurrentBlock, B2);
    FreeObject(F);
    EXPECT_EQ(B2->ConnectionPoints->Count(), 1);
    EXPECT_EQ(B2->Picture->LayerCombo, nullptr);
}

// The editor's copy is the catalogue item with its flags: "Predefiniowany" shows the item's mark, and
// clearing it reaches the catalogue on OK; the item keeps its producer (which the copy does not take).
TEST(BlockItemForm, TheEditedCopyCarriesTheItemsFlags) {
    TDialogCase C;
    bool Shown = false, Copy = false;
    C.Run([&] { String R; C.Cat->Edit(QStringLiteral("B2"), true, R); },
          [&](TF_CatEx* Dlg, TF_CatPictureItem* F) {
              if (!F || !F->CurrentBlock) return;
              Copy = F->CurrentBlock != C.B2;
              Shown = F->CB_Predefinied->Checked();
              F->CB_Predefinied->SetCheckedValue(false);
              Dlg->SB_OkClick(Dlg);
          });
    EXPECT_TRUE(Copy);
    EXPECT_TRUE(Shown);
    EXPECT_FALSE(C.B2->Predefinied());
    EXPECT_TRUE(C.B2->Visible());
    EXPECT_EQ(C.B2->GetProducer(), QStringLiteral("Ąrd"));
}

// An edit session leaves the catalogue's view extended, so View opens the block editor on the
// catalogue's own block: it only shows it. The window is read-only, no tool makes objects, scaling and
// the reference-point tools are off; Edit afterwards edits a copy again.
TEST(BlockItemForm, AViewAfterAnEditShowsTheCataloguesBlockWithoutTools) {
    TDialogCase C;
    C.Run([&] { String R; C.Cat->Edit(QStringLiteral("B2"), true, R); }, [](TF_CatEx* Dlg, TF_CatPictureItem*) {
        Dlg->SB_OkClick(Dlg);
    });
    ASSERT_TRUE(C.Cat->ViewEx);
    struct TSeen {
        bool Own = false, ReadOnly = false, NoFactory = false, NoScale = false, NoPoints = false;
    } View, Edit;
    auto Look = [&](TSeen& Seen, TF_CatPictureItem* F) {
        if (!F || !F->CurrentBlock) return;
        Seen.Own = F->CurrentBlock == C.B2;
        Seen.ReadOnly = F->DrawWnd->ReadOnly();
        Seen.NoFactory = !F->CurrentBlock->Picture->OnGetNewGraphObject;
        Seen.NoScale = !F->Sbtn_ScaleBlock->Enabled();
        Seen.NoPoints = !F->SB_ConnectionPoint->Enabled() && !F->SB_InsertionPoint->Enabled();
        // The scaling the button would run changes nothing either.
        F->ScaleBlock(200);
    };
    C.Run([&] { String R; C.Cat->View(QStringLiteral("B2"), nullptr, R); }, [&](TF_CatEx*, TF_CatPictureItem* F) { Look(View, F); });
    EXPECT_TRUE(View.Own);
    EXPECT_TRUE(View.ReadOnly);
    EXPECT_TRUE(View.NoFactory);
    EXPECT_TRUE(View.NoScale);
    EXPECT_TRUE(View.NoPoints);
    ASSERT_EQ(C.B2->Picture->BaseLayer->Objects->Count(), 1);
    TLineObject* L = dynamic_cast<TLineObject*>(C.B2->Picture->BaseLayer->Objects->Obj(0));
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(L->EndX(), 20);

    C.Run([&] { String R; C.Cat->Edit(QStringLiteral("B2"), true, R); }, [&](TF_CatEx*, TF_CatPictureItem* F) { Look(Edit, F); });
    EXPECT_FALSE(Edit.Own);
    EXPECT_FALSE(Edit.ReadOnly);
    EXPECT_FALSE(Edit.NoFactory);
    EXPECT_FALSE(Edit.NoScale);
    EXPECT_FALSE(Edit.NoPoints);
}

}  // namespace
