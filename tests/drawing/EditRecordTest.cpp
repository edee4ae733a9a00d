// The step of an edit made through a window (drawing/EditRecord.h): kept, with the redo list emptied,
// exactly when the drawing changed; a change no step of the edit recorded gets one that gives back the
// recorded objects' shapes and hosts.
#include "DrawTestSupport.h"

#include "drawing/EditRecord.h"
#include "drawing/EllipseObjects.h"
#include "drawing/KotaObjects.h"
#include "drawing/LabelObjects.h"
#include "drawing/LineObjects.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"

#include <gtest/gtest.h>

namespace {

// A line carrying a mark and a label, and a step on the redo list (a shape moved and the move undone).
struct TEditFixture : TPictureFixture {
    TLineObject* Line = new TLineObject(0, 0, 60, 20);
    TKotaObject* Mark = new TKotaObject(0, 0);
    TLabelObject* Label = new TLabelObject(5, 5, 25, 60);
    TEditFixture() {
        Base->AddObject(Line);
        Base->AddObject(Mark);
        Mark->SetAttachedTo(Line);
        Base->AddObject(Label);
        Label->SetAttachedTo(Line);
        TTestShape* S = AddShape(A, 100, 100);
        auto* M = new TUndoMove(1);
        M->Objects.push_back(S);
        M->DX = -5;
        Picture->UndoList->Add(M);
        S->X += 5;
        Picture->UndoList->Undo();
        Picture->DeselectAll();
    }
};

// Moved by hand with no step opened (as a change no step of the edit records): the settling records one
// that undo and redo replay to the bytes, and the redo list goes.
TEST(EditStep, AChangeNoStepRecordedGetsOneThatGivesItBack) {
    TEditFixture F;
    ASSERT_EQ(F.Picture->RedoList->Count(), 1);
    const Integer Steps = F.Picture->UndoList->Count();
    const QByteArray Before = F.Bytes();
    TEditStep E;
    E.Begin(F.Picture, {F.Line});
    F.Line->X += 10;
    F.Mark->X += 10;
    F.Line->DetachDependent(F.Label);
    EXPECT_TRUE(E.Settle());
    const QByteArray After = F.Bytes();
    ASSERT_NE(After, Before);
    EXPECT_EQ(F.Picture->UndoList->Count(), Steps + 1);
    EXPECT_EQ(F.Picture->RedoList->Count(), 0);
    EXPECT_TRUE(F.Picture->Modified);
    F.Picture->UndoList->Undo();
    EXPECT_TRUE(SameBytes(F.Bytes(), Before));
    EXPECT_EQ(F.Label->Host, F.Line);
    F.Picture->RedoList->Redo();
    EXPECT_TRUE(SameBytes(F.Bytes(), After));
    EXPECT_EQ(F.Label->Host, nullptr);
}

// A step opened and nothing changed: it goes, the redo list stays, no older step made room for it (at
// the undo limit exactly), and the flag is left to the window.
TEST(EditStep, AnEditThatChangedNothingLeavesTheListsAsTheyWere) {
    TEditFixture F;
    GlobalDrawConfig()->MaxUndoLimit = F.Picture->UndoList->Count() + 1;
    for (Integer I = F.Picture->UndoList->Count(); I < GlobalDrawConfig()->MaxUndoLimit; ++I)
        F.Picture->UndoList->AddKeepRedo(new TUndoMove(0));
    const Integer Steps = F.Picture->UndoList->Count();
    ASSERT_EQ(Steps, GlobalDrawConfig()->MaxUndoLimit);
    TUndoItem* Oldest = static_cast<TUndoItem*>(F.Picture->UndoList->At(0));
    F.Picture->Modified = false;
    TEditStep E;
    E.Begin(F.Picture, {F.Line});
    E.Open(new TUndoMove(1));
    EXPECT_EQ(F.Picture->RedoList->Count(), 1);
    EXPECT_FALSE(E.Settle());
    EXPECT_EQ(F.Picture->UndoList->Count(), Steps);
    EXPECT_EQ(F.Picture->UndoList->At(0), Oldest);
    EXPECT_EQ(F.Picture->RedoList->Count(), 1);
    EXPECT_FALSE(F.Picture->Modified);
    GlobalDrawConfig()->SetDefaults();
}

// A repaint measuring a mark or label again during the edit (other sizes at the window's zoom) is no
// change; its place is.
TEST(EditStep, SizesAPaintMeasuresAreNoChangeAPlaceIs) {
    TEditFixture F;
    TEditStep E;
    E.Begin(F.Picture, {F.Line});
    E.Open(new TUndoMove(1));
    F.Mark->TextWidth += 7;
    F.Label->Width += 9;
    EXPECT_FALSE(E.Settle());
    EXPECT_EQ(F.Picture->RedoList->Count(), 1);
    E.Begin(F.Picture, {F.Line});
    E.Open(new TUndoMove(1));
    F.Label->Y += 1;
    EXPECT_TRUE(E.Settle());
    EXPECT_EQ(F.Picture->RedoList->Count(), 0);
}

// What an edit's end records when the edit has no step of its own on the list (a flat arc's shape fixed
// as its move ends, the move having opened none; the arc also moved by hand, a change no step records)
// is the edit's one step, never a part of the step before: that step undoes to its own bytes, and the
// edit's step gives back everything the edit changed. Before, the fix joined the step before, which the
// settling took for the edit's own: no step of the edit's, and the older one undid the fix as well.
TEST(EditStep, WhatAnEditsEndRecordsNeverJoinsTheStepBefore) {
    for (const bool Moved : {false, true}) {
        SCOPED_TRACE(Moved ? "the arc moved by hand too" : "the fix alone");
        TEditFixture F;
        auto* Arc = new TArcObject(40, 40, 40, 70);
        F.Base->AddObject(Arc);
        const QByteArray First = F.Bytes();
        TEditStep Before;
        Before.Begin(F.Picture, {F.Line});
        F.Line->X += 3;
        ASSERT_TRUE(Before.Settle());
        const Integer Steps = F.Picture->UndoList->Count();
        const QByteArray Second = F.Bytes();
        F.Picture->SelectObject(Arc, false);
        TEditStep E;
        E.Begin(F.Picture, {Arc});
        if (Moved) Arc->X += 10;
        F.Picture->BeginMove();
        F.Picture->EndMove();
        ASSERT_NE(Arc->dX, 0);
        EXPECT_TRUE(E.Settle());
        const QByteArray Third = F.Bytes();
        EXPECT_EQ(F.Picture->UndoList->Count(), Steps + 1);
        F.Picture->DeselectAll();
        F.Picture->UndoList->Undo();
        EXPECT_TRUE(SameBytes(F.Bytes(), Second)) << "the edit undone";
        F.Picture->UndoList->Undo();
        EXPECT_TRUE(SameBytes(F.Bytes(), First)) << "the step before undone";
        F.Picture->RedoList->Redo();
        EXPECT_TRUE(SameBytes(F.Bytes(), Second)) << "the step before redone";
        F.Picture->RedoList->Redo();
        EXPECT_TRUE(SameBytes(F.Bytes(), Third)) << "the edit redone";
    }
}

}  // namespace
