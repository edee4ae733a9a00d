/*
 * Tests of the drawing module's start and end, of the replaceable editor and plot services, and of
 * the references between host and dependent objects. The lifecycle tests stop and restart state
 * shared by the whole process, so each pairs its calls to leave the module started once, as the
 * first test requires on entry. The reference tests build small pictures and check attachment,
 * update regions and edit permissions.
 */
#include "DrawTestSupport.h"

#include "drawing/Seams.h"
#include "drawing/config/DrawConfig.h"
#include "platform/forms/Forms.h"

#include <gtest/gtest.h>

namespace {

TEST(DrawModuleLifecycle, EndFreesTheSharedObjectsAndAForeignInsertingObject) {
    ASSERT_EQ(GraphInitCount(), 1);
    // The test does not delete this object: GraphFinalization is expected to dispose of it and
    // clear the pointer.
    DrawState().InsertingObject = new TGraphObject(1, 1);
    DrawState().LastPictureFileName = QStringLiteral("a.vip");
    GraphFinalization();
    EXPECT_EQ(GraphInitCount(), 0);
    EXPECT_EQ(GlobalDrawConfig(), nullptr);
    EXPECT_EQ(DrawState().DrawPen, nullptr);
    EXPECT_EQ(DrawState().InsertingObject, nullptr);
    EXPECT_EQ(DrawState().ProbeObject, nullptr);
    EXPECT_TRUE(DrawState().LastPictureFileName.isEmpty());
    GraphFinalization();  // a further end does nothing
    // The count stays at 0 instead of going to -1, so the one GraphInitialization below is enough
    // to start again.
    EXPECT_EQ(GraphInitCount(), 0);
    GraphInitialization();
    EXPECT_NE(GlobalDrawConfig(), nullptr);
    EXPECT_NE(DrawState().ProbeObject, nullptr);
    EXPECT_EQ(GlobalDrawConfig()->ActiveWindow, nullptr);
}

TEST(DrawModuleLifecycle, StartUpLoadsTheToolCursors) {
    if (!Screen) GTEST_SKIP() << "no screen";
    // Cursors left by the earlier start would let the test pass by themselves, so they are cleared
    // first; the assertion below shows that a cleared cursor reads as the default one.
    for (int C = 3; C <= 7; ++C) Screen->SetCursors(TCursor(C), nullptr);
    ASSERT_EQ(Screen->Cursors(TCursor(3)), Screen->Cursors(crDefault));
    GraphFinalization();
    GraphInitialization();
    for (int C = 3; C <= 7; ++C) EXPECT_NE(Screen->Cursors(TCursor(C)), Screen->Cursors(crDefault)) << C;
}

TEST(DrawModuleLifecycle, ObjectClassModulesRegisterAtStartUp) {
    // Static because the registered function stays registered after the test returns and may run
    // at a later start, when a local would be gone.
    static int Registered = 0;
    AddDrawingClassRegistration([] { ++Registered; });
    GraphFinalization();
    GraphInitialization();
    EXPECT_EQ(Registered, 1);
    GraphInitialization();  // nested: nothing
    // Matches the nested start only, taking the count from 2 to 1, so the module keeps running for
    // the tests that follow.
    GraphFinalization();
    EXPECT_EQ(Registered, 1);
}

TEST(Seams, NothingThereUntilAPartSetsItsOwn) {
    EXPECT_TRUE(EditorServices().GetLayerIdName(5).isEmpty());
    EXPECT_FALSE(PlotServices().Plotting());
    struct TEditor : TNullEditorServices {
        String GetLayerIdName(Integer Id) override { return Id == 5 ? QStringLiteral("Rury") : String(); }
        String KindCaption(Integer Kind) override { return Kind == 15 ? QStringLiteral("Prostokąt") : String(); }
    } Editor;
    SetEditorServices(&Editor);
    TLayer L;
    L.Id = 5;
    EXPECT_EQ(L.GetName(), QStringLiteral("Rury"));
    TTestShape S;
    String T;
    S.GetTypeStr(T);
    EXPECT_EQ(T, QStringLiteral("Prostokąt"));
    // Editor is a local and must be unset before it goes out of scope. The empty name afterwards
    // shows that GetName asks the services at each call and keeps no copy.
    SetEditorServices(nullptr);
    EXPECT_TRUE(L.GetName().isEmpty());
    TNullDwgImage Image;
    EXPECT_TRUE(Image.IsEmpty());
}

TEST(ObjectRefs, ResolvedFromNumbersAfterLoading) {
    struct TRef : TTestShape {
        Integer Ref = -1;
        Integer GetRefIndex() override { return Ref; }
    };
    TPictureFixture F;
    TTestShape* Host = F.AddShape(F.A, 0, 0);
    auto* D = new TRef();
    F.A->AddObject(D);
    // Numbers must be given out before Host->Number is copied into Ref, since the pass finds the
    // host by that number.
    F.Picture->AssignNumbers();
    D->Ref = Host->Number;
    F.A->ResolveRefsPass();
    EXPECT_EQ(D->Host, Host);
    EXPECT_TRUE(Host->IsDependent(D));
    F.A->ResolveRefsPass();  // again: still one entry
    EXPECT_EQ(Host->Dependents->Count(), 1);
}

TEST(ObjectRefs, AreaWithDependentsAndInflated) {
    TPictureFixture F;
    TTestShape* H = F.AddShape(F.A, 0, 0, 10, 10);
    TTestShape* D = F.AddShape(F.A, 100, 100, 10, 10);
    H->AttachDependent(D);
    D->AttachDependent(H);  // would close a ring: refused
    EXPECT_FALSE(D->IsDependent(H));
    EXPECT_EQ(H->Host, nullptr);
    H->AttachDependent(H);
    EXPECT_FALSE(H->IsDependent(H));
    TUpdateRegion R;
    H->AddToRegion(&R);
    // H alone ends at 10; 110 is the right edge of D (100 + 10), so the region takes in dependents
    // unless the flag below is off.
    EXPECT_EQ(R.Right, 110);
    {
        TFlagScope Off(DrawState().IncludeDependentsInRegion, false);
        TUpdateRegion Own;
        H->AddToRegion(&Own);
        EXPECT_EQ(Own.Right, 10);
    }
    TUpdateRegion Inflated;
    AddBoundsInflated(H, &Inflated);
    // Both objects together span 0 to 110, and 9 units are added on each side: 0 - 9 = -9 and 110
    // + 9 = 119.
    EXPECT_EQ(Inflated.Left, -9);
    EXPECT_EQ(Inflated.Right, 119);
}

TEST(ObjectRefs, EditPermissions) {
    TPictureFixture F;
    TTestShape* O = F.AddShape(F.A, 0, 0);
    EXPECT_TRUE(O->CanChangeLayer());
    F.A->SetCanRemove(false);
    EXPECT_FALSE(O->CanChangeLayer());
    F.Picture->SystemEdit = true;
    EXPECT_TRUE(O->CanChangeLayer());
    // SystemEdit is still on here, so a frozen layer overrides it, while a layer that merely
    // forbids removal does not.
    F.A->SetFrozen(true);
    EXPECT_FALSE(O->CanDelete());
    EXPECT_FALSE(O->CanMove());
    EXPECT_FALSE(O->CanChangeLayer());
    TTestShape* B = F.AddShape(F.Base, 0, 0);  // base layer: may not be removed, but Id 0
    EXPECT_TRUE(B->CanChangeLayer());
    // Only the object class changes, so the refusal comes from being a group.
    B->ObjClass = okGroup;
    EXPECT_FALSE(B->CanChangeLayer());
    // On no layer at all, an object may change layer but may not be copied.
    TGraphObject Loose;
    EXPECT_TRUE(Loose.CanChangeLayer());
    EXPECT_FALSE(Loose.CanCopy());
}

}  // namespace
