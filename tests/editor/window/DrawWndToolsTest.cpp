// The drawing window's tools driven by input as the display delivers it: hit tolerance, snapping, ortho,
// the status line, making objects through the drawing's factory, dragging with undo, the rubber band,
// the tool transitions, commands and keys.
#include "editor/window/DrawWnd.h"
#include "editor/window/EditorTools.h"

#include "components/PopupList.h"
#include "drawing/DrawState.h"
#include "drawing/GraphObject.h"
#include "drawing/KotaObjects.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/PolyObjects.h"
#include "drawing/RectObjects.h"
#include "drawing/Undo.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "objects/windows/Progress.h"
#include "platform/controls/Menus.h"
#include "platform/core/StringTable.h"
#include "platform/forms/Forms.h"
#include "platform/windows/TestServices.h"
#include "platform/windows/WinApi.h"

#include "InputSteps.h"

#include <gtest/gtest.h>

// The zero mark's kind, the editor's tool for it.
constexpr Byte ZeroMarkTool = 80;

namespace {
class DrawToolsTest : public testing::Test, public TInputSteps {
protected:
    // testing::Test has a Run of its own.
    using TInputSteps::Run;

protected:
    void SetUp() override {
        ResetTestServices();
        Application->ResetTerminated();
        Config = GlobalDrawConfig();
        ASSERT_NE(Config, nullptr);
        Config->SetDefaults();
        Config->SelMode = smSelect;
        Config->ZoomAnchorX = Config->ZoomAnchorY = EmptyInt;
        DrawState().ToolCursorId = 6;
        DrawState().PickKinds.reset();
        DrawState().PickKinds.set(255);
        Form = new TForm(Application, TCustomForm::TCreateNew{});
        Form->AfterConstruction();
        Form->SetBounds(0, 0, 700, 600);
        W = new TDrawWnd(Form);
        W->SetParent(Form);
        W->SetScrollBars(ssNone);
        W->SetColor(clWhite);
        W->SetBounds(0, 0, 400, 300);
        Form->Show();
        Application->ProcessMessages();
        Pic = new TVectPicture();
        Pic->ZeroPosY = 0;
        W->SetPicture(Pic);
        W->SetScale(1);
        // World (0, 0) in the middle of the window.
        W->ZoomToRect(-200, -150, 200, 150);
        Application->ProcessMessages();
        W->SetFocus();
        Application->ProcessMessages();
        Pic->OnGetNewGraphObject = [this](TVectPicture*, Integer Tool, Integer X, Integer Y, TLayer*& Layer,
                                          TGraphObject*& Obj, bool& Extended) {
            ++Made;
            if (NoLayer) Layer = nullptr;
            if (Tool == okLine) Obj = new TLineObject(X, Y, X, Y);
            if (Tool == okRectangle) Obj = new TRectangleObject(X, Y, X, Y);
            if (Tool == ZeroMarkTool) Obj = new TKota0Object(X, Y);
            if (Tool == okPolyLine) Obj = new TPolyLineObject(X, Y);
            if (Tool == okPolyBezier) Obj = new TPolyBezierObject(X, Y);
            Extended = true;
        };
    }
    void TearDown() override {
        InputKey(VK_SHIFT, false);
        InputKey(VK_CONTROL, false);
        InputKey(VK_MENU, false);
        Application->ProcessMessages();
        Config->ConstructedObject = nullptr;
        FreeObject(Form);
        Application->ProcessMessages();
        delete Pic;
        Config->SetDefaults();
        ResetTestServices();
    }
    TPoint Screen(TPoint World) const { return W->WorldToScreen(World); }
    // The draw delay runs out, as it does between a press and the first drag.
    void Wait() {
        Step([this] { AdvanceClock(Config->DrawDelay + 10); });
    }
    void Move(TPoint World) {
        Step([this, World] { InputMouseMove(Screen(World)); });
    }
    // Presses come apart further than the double-click time unless they are meant as one.
    void Press(TPoint World, TTestButton B = TTestButton::Left) {
        Step([] { AdvanceClock(1000); });
        Move(World);
        Step([this, World, B] { InputMouseButton(B, true, Screen(World)); });
    }
    void Release(TPoint World, TTestButton B = TTestButton::Left) {
        Step([this, World, B] { InputMouseButton(B, false, Screen(World)); });
    }
    void Hold(WORD Key, bool Down) {
        Step([Key, Down] { InputKey(Key, Down); });
    }
    void Check(std::function<void()> F) { Step(std::move(F)); }
    void Drag(TPoint From, TPoint To) {
        Press(From);
        Wait();
        Move(TPoint{(From.X + To.X) / 2, (From.Y + To.Y) / 2});
        Move(To);
        Release(To);
        Run();
    }
    void Key(WORD K) {
        InputKeyPress(K);
        Application->ProcessMessages();
    }
    TLineObject* AddLine(Integer X1, Integer Y1, Integer X2, Integer Y2) {
        auto* L = new TLineObject(X1, Y1, X2, Y2);
        Pic->BaseLayer->AddObject(L);
        return L;
    }
    Integer UndoCount() const { return Pic->UndoList ? Pic->UndoList->Count() : 0; }
    Integer ObjectCount() const { return Pic->BaseLayer->Objects->Count(); }
    TGraphObject* Last() const {
        return static_cast<TGraphObject*>(Pic->BaseLayer->Objects->At(Pic->BaseLayer->Objects->Count() - 1));
    }

    TGlobalDrawConfig* Config = nullptr;
    TForm* Form = nullptr;
    TDrawWnd* W = nullptr;
    TVectPicture* Pic = nullptr;
    int Made = 0;
    bool NoLayer = false;
};
}  // namespace

TEST(DrawTools, PickToleranceFollowsTheScaleWithAMinimumOfThree) {
    struct Case {
        Integer MaxSelectDist;
        double Scale;
        Integer Expect;
    };
    const Case Cases[] = {
        {5, 0.2, 3},   // Rnd(1) + 1 = 2, raised to the minimum
        {5, 2, 11},    // Rnd(10) + 1
        {5, 0.3, 3},   // Rnd(1.5) + 1 = 3, at the minimum
        {5, 0.5, 3},   // Rnd(2.5) = 2, halves to even
        {5, 0.7, 5},   // Rnd(3.5) = 4
        {0, 10, 3},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(TDrawWnd::PickTolerance(C.MaxSelectDist, C.Scale), C.Expect) << C.Scale;
}

TEST(DrawTools, OrthoRemovesTheSmallerDeviation) {
    struct Case {
        TPoint P, Expect;
    };
    const Case Cases[] = {
        {{10, 3}, {10, 0}}, {{3, 10}, {0, 10}}, {{5, 5}, {5, 0}},  // equal deviations lock y
        {{-10, 3}, {-10, 0}}, {{-3, -10}, {0, -10}}, {{0, 0}, {0, 0}},
    };
    for (const Case& C : Cases) {
        TPoint P = C.P;
        TDrawWnd::OrthoLock(TPoint{0, 0}, P);
        EXPECT_EQ(P, C.Expect) << C.P.X << "," << C.P.Y;
    }
    TPoint P{7, 9};
    TDrawWnd::OrthoLock(TPoint{EmptyInt, EmptyInt}, P);
    EXPECT_EQ(P, (TPoint{7, 9}));  // no anchor, no lock
}

TEST(DrawTools, UniqueLayerNamesIgnoreCase) {
    InitializeEditorWindow();
    TVectPicture Pic;
    const String Base = LoadStr(15001);
    ASSERT_EQ(Base, QStringLiteral("Nowa warstwa "));
    Pic.NewLayer(Base + "1");
    Pic.NewLayer(Base.toUpper() + "2");
    TObjectCollection Layers(10);
    for (TLayer* L : Pic.Layers) Layers.Insert(L);
    String Name;
    MakeUniqueLayerName(&Layers, Name);
    EXPECT_EQ(Name, Base + "3");
    Layers.DeleteAll();
}

TEST_F(DrawToolsTest, HitToleranceAtTwoScales) {
    AddLine(-100, 0, 100, 0);
    W->SetScale(2);
    Application->ProcessMessages();
    ASSERT_NEAR(W->Scale(), 2, 0.01);  // Rnd(5 x 1.995) + 1 = 11 all the same
    EXPECT_NE(W->FindObjectAt(0, 11), nullptr);
    EXPECT_EQ(W->FindObjectAt(0, 12), nullptr);
    W->SetScale(0.5);
    Application->ProcessMessages();
    ASSERT_NEAR(W->Scale(), 0.5, 0.01);
    EXPECT_NE(W->FindObjectAt(0, 3), nullptr);  // Rnd(2.5) + 1 = 3, the minimum
    EXPECT_EQ(W->FindObjectAt(0, 4), nullptr);
}

TEST_F(DrawToolsTest, SnapFromTheOriginUnlessAltOrOff) {
    Pic->ZeroPosX = 3;
    Pic->ZeroPosY = 0;
    TPoint P{9, 12};
    W->SnapPoint(P);
    EXPECT_EQ(P, (TPoint{8, 10}));
    InputKey(VK_MENU, true);
    Application->ProcessMessages();
    P = TPoint{9, 12};
    W->SnapPoint(P);
    EXPECT_EQ(P, (TPoint{9, 12}));
    InputKey(VK_MENU, false);
    Application->ProcessMessages();
    TDrawWndConfig Cfg(nullptr);
    W->SetDrawConfig(&Cfg);
    Cfg.SetSnap(1);
    P = TPoint{9, 12};
    W->SnapPoint(P);
    EXPECT_EQ(P, (TPoint{9, 12}));
    Cfg.SetSnap(2);  // the smallest step that snaps
    P = TPoint{9, 12};
    W->SnapPoint(P);
    EXPECT_EQ(P, (TPoint{9, 12}));  // 3 + 6 = 9: already on the grid
    P = TPoint{10, 13};
    W->SnapPoint(P);
    EXPECT_EQ(P, (TPoint{11, 12}));  // 3.5 and 6.5 steps round to even: 4 and 6
    Cfg.SnapOn = false;
    P = TPoint{10, 13};
    W->SnapPoint(P);
    EXPECT_EQ(P, (TPoint{10, 13}));
    W->SetDrawConfig(nullptr);
}

TEST_F(DrawToolsTest, StatusLineShowsMetresFromTheOriginAndClearsOnFocusLoss) {
    struct Case {
        TPoint Origin, Point;
        const char* Text;
    };
    const Case Cases[] = {
        {{0, 0}, {150, 200}, "1.50  -2.00"},
        {{100, 50}, {250, 250}, "1.50  -2.00"},
        {{0, 0}, {-5, -1234}, "-0.05  12.34"},
        {{0, 0}, {0, 0}, "0.00  0.00"},
    };
    for (const Case& C : Cases) {
        Pic->ZeroPosX = C.Origin.X;
        Pic->ZeroPosY = C.Origin.Y;
        EXPECT_EQ(W->CoordText(C.Point), QString::fromLatin1(C.Text));
    }
    Pic->ZeroPosX = Pic->ZeroPosY = 0;
    ASSERT_NE(ApplPosLine, nullptr);
    Move(TPoint{50, -100});
    Run();
    EXPECT_EQ(ApplPosLine->Text, QStringLiteral("0.50  1.00"));
    // The mouse position is snapped (to 5 cm) before it is shown.
    Move(TPoint{52, -101});
    Run();
    EXPECT_EQ(ApplPosLine->Text, QStringLiteral("0.50  1.00"));
    auto* Other = new TEdit(Form);
    Other->SetParent(Form);
    Other->SetBounds(450, 10, 100, 20);
    Application->ProcessMessages();
    Other->SetFocus();
    Application->ProcessMessages();
    EXPECT_EQ(ApplPosLine->Text, QString());
    EXPECT_TRUE(W->MarksHidden());
}

TEST_F(DrawToolsTest, AClickWithoutMovementLeavesNoUndoItemAndNoChange) {
    TLineObject* L = AddLine(-50, 0, 50, 0);
    Pic->Modified = false;
    Press(TPoint{0, 0});
    Wait();
    Release(TPoint{0, 0});
    Run();
    EXPECT_EQ(Pic->Selection.size(), 1u);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_FALSE(Pic->Modified);
    EXPECT_EQ(L->X, -50);
    // A drag that comes back to where it began leaves nothing either.
    Press(TPoint{0, 0});
    Wait();
    Move(TPoint{20, 0});
    Move(TPoint{0, 0});
    Release(TPoint{0, 0});
    Run();
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(L->X, -50);
}

TEST_F(DrawToolsTest, DraggingTheSelectionMovesItWithOneUndoStep) {
    TLineObject* L = AddLine(-50, 0, 50, 0);
    Drag(TPoint{0, 0}, TPoint{20, 30});
    EXPECT_EQ(L->X, -30);
    EXPECT_EQ(L->Y, 30);
    ASSERT_EQ(UndoCount(), 1);
    EXPECT_TRUE(Pic->Modified);
    EXPECT_TRUE(Pic->MovingObjects.empty());
    SendMessage(W->Handle(), WM_UNDO, 0, 0);
    Application->ProcessMessages();
    EXPECT_EQ(L->X, -50);
    EXPECT_EQ(L->Y, 0);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_TRUE(W->CanRedo());
    SendMessage(W->Handle(), 0xFCD, 0, 0);
    Application->ProcessMessages();
    EXPECT_EQ(L->X, -30);
}

TEST_F(DrawToolsTest, DraggingWithinTheDrawDelayDoesNotMove) {
    TLineObject* L = AddLine(-50, 0, 50, 0);
    Press(TPoint{0, 0});
    Move(TPoint{20, 0});
    Release(TPoint{20, 0});
    Run();
    EXPECT_EQ(L->X, -50);
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(DrawToolsTest, ShiftDragMovesAlongOneAxis) {
    TLineObject* L = AddLine(-50, 0, 50, 0);
    Press(TPoint{0, 0});
    Wait();
    Hold(VK_SHIFT, true);
    Move(TPoint{40, 10});
    Release(TPoint{40, 10});
    Hold(VK_SHIFT, false);
    Run();
    Application->ProcessMessages();
    EXPECT_EQ(L->X, -10);
    EXPECT_EQ(L->Y, 0);
}

TEST_F(DrawToolsTest, RubberBandSelectsWhatItEncloses) {
    TLineObject* A = AddLine(-100, -50, -60, -50);
    TLineObject* B = AddLine(-100, 50, -60, 50);
    TLineObject* C = AddLine(60, 50, 100, 50);
    Drag(TPoint{-120, -70}, TPoint{-40, 70});
    ASSERT_EQ(Pic->Selection.size(), 2u);
    EXPECT_TRUE(A->StateFlags & sfSelected);
    EXPECT_TRUE(B->StateFlags & sfSelected);
    EXPECT_FALSE(C->StateFlags & sfSelected);
    EXPECT_FALSE(W->RubberBandShown());
    // A click on empty space deselects.
    Press(TPoint{0, -120});
    Release(TPoint{0, -120});
    Run();
    EXPECT_TRUE(Pic->Selection.empty());
}

TEST_F(DrawToolsTest, ShiftClickAddsToTheSelection) {
    TLineObject* A = AddLine(-100, 0, -60, 0);
    TLineObject* B = AddLine(60, 0, 100, 0);
    Press(TPoint{-80, 0});
    Release(TPoint{-80, 0});
    Run();
    Hold(VK_SHIFT, true);
    Press(TPoint{80, 0});
    Release(TPoint{80, 0});
    Hold(VK_SHIFT, false);
    Run();
    Application->ProcessMessages();
    EXPECT_EQ(Pic->Selection.size(), 2u);
    EXPECT_TRUE(A->StateFlags & sfSelected);
    EXPECT_TRUE(B->StateFlags & sfSelected);
}

TEST_F(DrawToolsTest, ALineIsMadeByAPressAndADragAndLeavesOneUndoStep) {
    Config->SelMode = okLine;
    Drag(TPoint{-50, -20}, TPoint{60, 40});
    ASSERT_EQ(ObjectCount(), 1);
    auto* L = dynamic_cast<TLineObject*>(Last());
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(L->X, -50);
    EXPECT_EQ(L->Y, -20);
    EXPECT_EQ(L->X + L->dX, 60);
    EXPECT_EQ(L->Y + L->dY, 40);
    EXPECT_EQ(Config->ConstructedObject, nullptr);
    EXPECT_FALSE(L->StateFlags & sfUnderConstruction);
    EXPECT_EQ(Config->SelMode, okLine);  // creation tools stay
    EXPECT_EQ(UndoCount(), 1);
    // The pointer was put on the new object's reference point.
    ASSERT_FALSE(CursorPosRequests().empty());
    EXPECT_EQ(CursorPosRequests().front(), Screen(TPoint{-50, -20}));
    SendMessage(W->Handle(), WM_UNDO, 0, 0);
    Application->ProcessMessages();
    EXPECT_EQ(ObjectCount(), 0);
}

// A drag whose press, moves and release a loaded machine delivers in one batch, the draw delay over by
// the events' own times, makes the line and ends it at the release. The delay was the timer's, whose
// message comes only once the queue is empty: every move of the batch counted as within the delay, the
// release as a click, and the line stayed under construction (undo then dropped it with no redo). The
// same for a polyline's segment and for a rectangle.
TEST_F(DrawToolsTest, ADragDeliveredInOneBatchEndsAtItsRelease) {
    for (Byte Tool : {okLine, okRectangle, okPolyLine}) {
        SCOPED_TRACE(int(Tool));
        Config->SelMode = Tool;
        const Integer Before = ObjectCount();
        const TPoint From{-50, -20}, To{60, 40};
        AdvanceClock(1000);
        InputMouseMove(Screen(From));
        Application->ProcessMessages();
        // Nothing handled between these.
        InputMouseButton(TTestButton::Left, true, Screen(From));
        AdvanceClock(Config->DrawDelay + 10);
        InputMouseMove(Screen(TPoint{0, 10}));
        AdvanceClock(5);
        InputMouseMove(Screen(To));
        InputMouseButton(TTestButton::Left, false, Screen(To));
        Application->ProcessMessages();
        TGraphObject* C = Config->ConstructedObject;
        if (Tool == okPolyLine) {
            // A polyline goes on after its release; the right button ends it.
            auto* P = dynamic_cast<TPolyLineObject*>(C);
            ASSERT_NE(P, nullptr);
            ASSERT_EQ(P->Count(), 2);
            EXPECT_EQ(P->Absolute(1), To);
            Press(To, TTestButton::Right);
            Release(To, TTestButton::Right);
            Run();
            EXPECT_EQ(Config->ConstructedObject, nullptr);
            continue;
        }
        EXPECT_EQ(C, nullptr);
        ASSERT_EQ(ObjectCount(), Before + 1);
        EXPECT_FALSE(Last()->StateFlags & sfUnderConstruction);
    }
}

TEST_F(DrawToolsTest, ALineIsMadeByTwoClicksToo) {
    Config->SelMode = okLine;
    Press(TPoint{-50, -20});
    Release(TPoint{-50, -20});
    Run();
    ASSERT_NE(Config->ConstructedObject, nullptr);
    Wait();
    Move(TPoint{0, 0});
    Move(TPoint{30, 10});
    Press(TPoint{30, 10});
    Release(TPoint{30, 10});
    Run();
    EXPECT_EQ(Config->ConstructedObject, nullptr);
    auto* L = dynamic_cast<TLineObject*>(Last());
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(L->X + L->dX, 30);
    EXPECT_EQ(L->Y + L->dY, 10);
}

TEST_F(DrawToolsTest, ARectangleFollowsTheDragWithoutOrtho) {
    Config->SelMode = okRectangle;
    Config->Orto = true;
    Drag(TPoint{-50, -20}, TPoint{60, 40});
    auto* R = dynamic_cast<TRectangleObject*>(Last());
    ASSERT_NE(R, nullptr);
    EXPECT_EQ(R->X, -50);
    EXPECT_EQ(R->Y, -20);
    EXPECT_EQ(R->dX, 110);
    EXPECT_EQ(R->dY, 60);
}

// A layer keeps one zero mark: the tool's second one, refused by the layer, is freed (the sanitizer's
// leak check), leaves no step and changes nothing; on a layer without one the tool places it.
TEST_F(DrawToolsTest, AZeroMarkTheLayerRefusesIsNotKept) {
    Config->SelMode = ZeroMarkTool;
    auto* First = new TKota0Object(-60, 0);
    ASSERT_TRUE(Pic->BaseLayer->AddObject(First));
    Pic->Modified = false;
    Press(TPoint{40, 20});
    Wait();
    Release(TPoint{40, 20});
    Run();
    EXPECT_EQ(Made, 1);
    EXPECT_EQ(ObjectCount(), 1);
    EXPECT_EQ(Last(), First);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_FALSE(Pic->Modified);
    Pic->BaseLayer->RemoveObject(First);
    delete First;
    Press(TPoint{40, 20});
    Wait();
    Release(TPoint{40, 20});
    Run();
    EXPECT_EQ(Made, 2);
    ASSERT_EQ(ObjectCount(), 1);
    EXPECT_NE(dynamic_cast<TKota0Object*>(Last()), nullptr);
    EXPECT_EQ(UndoCount(), 1);
}

TEST_F(DrawToolsTest, ALineWithOrthoIsLevel) {
    Config->SelMode = okLine;
    Config->Orto = true;
    Drag(TPoint{-50, -20}, TPoint{60, 0});
    auto* L = dynamic_cast<TLineObject*>(Last());
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(L->dX, 110);
    EXPECT_EQ(L->dY, 0);
}

TEST_F(DrawToolsTest, APolylineGainsAVertexAtEveryReleaseAndEndsWithARightClick) {
    Config->SelMode = okPolyLine;
    Drag(TPoint{-100, 0}, TPoint{0, 50});
    auto* P = dynamic_cast<TPolyLineObject*>(Config->ConstructedObject);
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(P->Count(), 2);
    Wait();
    Move(TPoint{50, 0});
    Move(TPoint{100, -50});
    Run();
    EXPECT_EQ(P->Count(), 3);
    Press(TPoint{100, -50});
    Release(TPoint{100, -50});
    Press(TPoint{100, -50}, TTestButton::Right);
    Release(TPoint{100, -50}, TTestButton::Right);
    Run();
    EXPECT_EQ(Config->ConstructedObject, nullptr);
    ASSERT_EQ(P->Count(), 3);
    EXPECT_EQ(P->Absolute(0), (TPoint{-100, 0}));
    EXPECT_EQ(P->Absolute(1), (TPoint{0, 50}));
    EXPECT_EQ(P->Absolute(2), (TPoint{100, -50}));
    EXPECT_TRUE(P->StateFlags & sfSelected);
    EXPECT_EQ(UndoCount(), 1);
}

// The right click that ends a polyline or a curve opens no popup menu: the press ends the figure, and the
// context menu that follows the release was shown all the same, so the user's next click on a tool only
// closed the menu and the next figure was drawn with the old tool. A right click with nothing being made
// opens it, also after such a figure.
TEST_F(DrawToolsTest, TheRightClickThatEndsAFigureOpensNoMenu) {
    auto* Menu = new TPopupMenu(Form);
    int Shown = 0;
    Menu->OnPopup = [&](TObject*) { ++Shown; };
    W->SetPopupMenu(Menu);
    for (Byte Tool : {okPolyLine, okPolyBezier}) {
        SCOPED_TRACE(int(Tool));
        Shown = 0;
        Config->SelMode = Tool;
        Drag(TPoint{-100, 0}, TPoint{0, 50});
        ASSERT_NE(Config->ConstructedObject, nullptr);
        Wait();
        Move(TPoint{100, -50});
        Press(TPoint{100, -50});
        Release(TPoint{100, -50});
        Press(TPoint{100, -50}, TTestButton::Right);
        Release(TPoint{100, -50}, TTestButton::Right);
        Run();
        EXPECT_EQ(Config->ConstructedObject, nullptr);
        EXPECT_EQ(Shown, 0);
        // Nothing being made: the menu.
        Press(TPoint{150, 100}, TTestButton::Right);
        Release(TPoint{150, 100}, TTestButton::Right);
        Run();
        EXPECT_EQ(Shown, 1);
    }
}

TEST_F(DrawToolsTest, ClearAndUndoWhileAnObjectIsBeingMade) {
    Config->SelMode = okPolyLine;
    Drag(TPoint{-100, 0}, TPoint{0, 50});
    Wait();
    Move(TPoint{100, -50});
    Run();
    auto* P = dynamic_cast<TPolyLineObject*>(Config->ConstructedObject);
    ASSERT_NE(P, nullptr);
    ASSERT_EQ(P->Count(), 3);
    SendMessage(W->Handle(), WM_CLEAR, 0, 0);
    EXPECT_EQ(P->Count(), 2);
    // A polyline of two vertices, one of them floating, is dropped with no undo step when the tool changes.
    Config->SetSelMode(smSelect);
    EXPECT_EQ(ObjectCount(), 0);
    EXPECT_EQ(UndoCount(), 0);

    Config->SelMode = okLine;
    Press(TPoint{-50, -20});
    Release(TPoint{-50, -20});
    Run();
    ASSERT_NE(Config->ConstructedObject, nullptr);
    const Integer Redo = Pic->RedoList ? Pic->RedoList->Count() : 0;
    SendMessage(W->Handle(), WM_UNDO, 0, 0);
    EXPECT_EQ(Config->ConstructedObject, nullptr);
    EXPECT_EQ(ObjectCount(), 0);
    EXPECT_EQ(Pic->RedoList ? Pic->RedoList->Count() : 0, Redo);
}

TEST_F(DrawToolsTest, AFactoryObjectWithoutALayerIsDropped) {
    Config->SelMode = okLine;
    NoLayer = true;
    Press(TPoint{0, 0});
    Release(TPoint{0, 0});
    Run();
    EXPECT_EQ(Made, 1);
    EXPECT_EQ(ObjectCount(), 0);
    EXPECT_EQ(Config->ConstructedObject, nullptr);
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(DrawToolsTest, ToolTransitions) {
    TLineObject* L = AddLine(-50, 0, 50, 0);
    // Ctrl held in the select tool copies by dragging, and the release goes back.
    Hold(VK_CONTROL, true);
    Press(TPoint{0, 0});
    Check([this] { EXPECT_EQ(Config->SelMode, smCopyDrag); });
    Release(TPoint{0, 0});
    Hold(VK_CONTROL, false);
    Run();
    Application->ProcessMessages();
    EXPECT_EQ(Config->SelMode, smSelect);

    // Zoom window comes back to the tool it interrupted, with its cursor.
    Config->SetSelMode(okLine);
    DrawState().ToolCursorId = 12;
    SendMessage(W->Handle(), 0xFF7, 0, 0);
    EXPECT_EQ(Config->SelMode, smZoomWindow);
    EXPECT_EQ(DrawState().ToolCursorId, 10);
    Press(TPoint{-100, -50});
    Move(TPoint{0, 0});
    Release(TPoint{0, 0});
    Run();
    EXPECT_EQ(Config->SelMode, okLine);
    EXPECT_EQ(DrawState().ToolCursorId, 12);
    EXPECT_TRUE(W->HasPreviousView());

    // The middle button pans and gives the tool back.
    Press(TPoint{0, 0}, TTestButton::Middle);
    Run();
    EXPECT_EQ(Config->SelMode, smPan);
    EXPECT_EQ(DrawState().ToolCursorId, 9);
    EXPECT_TRUE(DrawState().PickKinds.none());
    Release(TPoint{0, 0}, TTestButton::Middle);
    Run();
    EXPECT_EQ(Config->SelMode, okLine);
    EXPECT_TRUE(DrawState().PickKinds.test(255));

    // Esc in pan goes back to the tool before it; Esc in a creation tool to select.
    W->StartPan();
    Key(VK_ESCAPE);
    EXPECT_EQ(Config->SelMode, okLine);
    Key(VK_ESCAPE);
    EXPECT_EQ(Config->SelMode, smSelect);
    EXPECT_EQ(DrawState().ToolCursorId, 6);

    // Dynamic zoom ends into the select tool on the left release.
    Config->SetSelMode(okRectangle);
    W->ZoomDynamic();
    EXPECT_EQ(Config->SelMode, smZoomDynamic);
    Press(TPoint{0, 0});
    Release(TPoint{0, 0});
    Run();
    EXPECT_EQ(Config->SelMode, smSelect);

    // Paste: the next press pastes at the snapped point, the release goes back to select.
    SendMessage(W->Handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(Config->SelMode, smSelect);  // nothing on the clipboard
    Pic->SelectObject(L, false);
    SendMessage(W->Handle(), WM_COPY, 0, 0);
    SendMessage(W->Handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(Config->SelMode, smPaste);
    EXPECT_EQ(DrawState().ToolCursorId, 8);
    Press(TPoint{-51, -21});  // inside the view the zoom window left
    Release(TPoint{-51, -21});
    Run();
    EXPECT_EQ(Config->SelMode, smSelect);
    EXPECT_EQ(ObjectCount(), 2);

    // The link tool starts again at its first pick after every pick.
    StartSynchroTool();
    EXPECT_EQ(Config->SelMode, smSynchro1);
    Config->SelMode = smSynchro2;
    Press(TPoint{0, 0});
    Release(TPoint{0, 0});
    Run();
    EXPECT_EQ(Config->SelMode, smSynchro1);
    EXPECT_EQ(DrawState().ToolCursorId, 13);
}

TEST_F(DrawToolsTest, ZoomToolsAndPanMoveTheView) {
    const double Was = W->Scale();
    W->ZoomDynamic();
    Press(TPoint{0, 0});
    Move(TPoint{0, -20});
    Move(TPoint{0, -40});
    Check([this, Was] { EXPECT_LT(W->Scale(), Was); });  // up zooms in
    Release(TPoint{0, -40});
    Run();
    const TRect V = W->GetViewRect();
    Press(TPoint{0, 0}, TTestButton::Middle);
    Move(TPoint{-30, -20});
    Release(TPoint{-30, -20}, TTestButton::Middle);
    Run();
    const TRect N = W->GetViewRect();
    EXPECT_NEAR(N.Left - V.Left, 30, 2);
    EXPECT_NEAR(N.Top - V.Top, 20, 2);
}

TEST_F(DrawToolsTest, CtrlArrowsMoveTheSelectionBySnapSteps) {
    TLineObject* L = AddLine(-50, 0, 50, 0);
    Pic->SelectObject(L, false);
    InputKey(VK_CONTROL, true);
    Key(VK_RIGHT);
    EXPECT_EQ(L->X, -45);
    EXPECT_EQ(UndoCount(), 1);
    InputKey(VK_MENU, true);
    Key(VK_DOWN);
    InputKey(VK_MENU, false);
    InputKey(VK_CONTROL, false);
    Application->ProcessMessages();
    EXPECT_EQ(L->Y, 1);
    EXPECT_EQ(UndoCount(), 2);
    // Without Ctrl the arrows scroll the view by a line.
    const TRect V = W->GetViewRect();
    Key(VK_RIGHT);
    EXPECT_GT(W->GetViewRect().Left, V.Left);
    EXPECT_EQ(L->X, -45);
    // Each undo takes one step back: the line returns to where it was, a step at a time, and redo
    // moves it the same way again.
    SendMessage(W->Handle(), WM_UNDO, 0, 0);
    EXPECT_EQ(TPoint(L->X, L->Y), TPoint(-45, 0));
    SendMessage(W->Handle(), WM_UNDO, 0, 0);
    EXPECT_EQ(TPoint(L->X, L->Y), TPoint(-50, 0));
    EXPECT_EQ(TPoint(L->X + L->dX, L->Y + L->dY), TPoint(50, 0));
    EXPECT_EQ(UndoCount(), 0);
    SendMessage(W->Handle(), 0xFCD, 0, 0);
    EXPECT_EQ(TPoint(L->X, L->Y), TPoint(-45, 0));
}

TEST_F(DrawToolsTest, EnableTestsAndCommands) {
    TLineObject* L = AddLine(-50, 0, 50, 0);
    EXPECT_FALSE(W->CanDelete());
    EXPECT_FALSE(W->CanCopy());
    EXPECT_FALSE(W->CanUndo());
    Pic->SelectObject(L, false);
    EXPECT_TRUE(W->CanDelete());
    EXPECT_TRUE(W->CanCopy());
    W->EnableCopy = false;
    EXPECT_FALSE(W->CanCopy());
    W->SetReadOnly(true);
    EXPECT_FALSE(W->CanDelete());
    SendMessage(W->Handle(), WM_CLEAR, 0, 0);
    EXPECT_EQ(ObjectCount(), 1);
    W->SetReadOnly(false);
    SendMessage(W->Handle(), WM_CLEAR, 0, 0);
    EXPECT_EQ(ObjectCount(), 0);
    EXPECT_TRUE(W->CanUndo());
    SendMessage(W->Handle(), WM_UNDO, 0, 0);
    EXPECT_EQ(ObjectCount(), 1);
    W->SetPicture(nullptr);
    EXPECT_FALSE(W->CanUndo());
    EXPECT_FALSE(W->CanRedo());
    EXPECT_FALSE(W->CanPaste());
    EXPECT_FALSE(W->CanMirror());
    EXPECT_FALSE(W->CanNext());
}

TEST_F(DrawToolsTest, CursorFollowsTheToolAndWhatIsUnderIt) {
    LoadToolCursors();
    AddLine(-50, 0, 50, 0);
    Move(TPoint{0, -100});
    Move(TPoint{0, 0});
    Run();
    EXPECT_EQ(W->CursorSlot(), 3);  // move
    InputKey(VK_CONTROL, true);
    Application->ProcessMessages();
    W->UpdateCursor();
    EXPECT_EQ(W->CursorSlot(), 4);  // move-plus: a copy
    InputKey(VK_CONTROL, false);
    Application->ProcessMessages();
    Move(TPoint{0, -100});
    Run();
    EXPECT_EQ(W->CursorSlot(), 6);  // select
    Config->SetSelMode(okLine);
    Move(TPoint{0, -90});
    Run();
    EXPECT_EQ(W->CursorSlot(), 15);  // the tool's cursor
    EXPECT_EQ(QString::fromLatin1(ToolCursorResource(9, false)), QStringLiteral("IDC_Pan"));
    EXPECT_EQ(QString::fromLatin1(ToolCursorResource(8, true)), QStringLiteral("IDC_Paste2"));
    EXPECT_EQ(QString::fromLatin1(ToolCursorResource(5, false)), QString());
}

TEST_F(DrawToolsTest, HoverHintsTheObjectOrTheDrawingSpace) {
    AddLine(-50, 0, 50, 0);
    Move(TPoint{0, -100});
    Move(TPoint{0, 0});
    Run();
    EXPECT_TRUE(W->Hint().contains(QStringLiteral("X=")));
    EXPECT_EQ(Pic->FoundObject, Last());
    Move(TPoint{0, -100});
    Run();
    EXPECT_EQ(W->Hint(), QStringLiteral("Przestrzeń rysunku."));
    EXPECT_EQ(Pic->FoundObject, nullptr);
}

TEST_F(DrawToolsTest, HandlesGoWithTheSelection) {
    auto* R = new TRectangleObject(50, -100, 150, 50);
    Pic->BaseLayer->AddObject(R);
    Pic->SelectObject(R, false);
    Pic->UpdateSelectors();
    Application->ProcessMessages();
    auto Px = [this](TPoint P) {
        TPoint C = W->WorldToClient(P);
        ClientToScreen(W->Handle(), &C);
        TRect WR;
        GetWindowRect(W->Handle(), &WR);
        return GetWindowImage(W->Handle())->pixel(C.X - WR.Left, C.Y - WR.Top) & 0xFFFFFF;
    };
    const TPoint Corner{150, 50}, Beside{153, 53};
    ASSERT_NE(Px(Beside), 0xFFFFFFu) << "a handle around the corner";
    Drag(TPoint{-190, -140}, TPoint{20, 80});
    EXPECT_EQ(Pic->Selection.size(), 0u);
    EXPECT_EQ(Px(Beside), 0xFFFFFFu);
    EXPECT_NE(Px(Corner), 0xFFFFFFu);
}

TEST_F(DrawToolsTest, NoCrossHairWhileALookupListHasTheFocus) {
    Move(TPoint{0, -100});
    Move(TPoint{10, -90});
    Run();
    EXPECT_FALSE(W->MarksHidden());
    // A list of a form: a child control that takes the focus.
    struct TFormList : TLookUpList {
        using TLookUpList::TLookUpList;
        void Embed() { Loaded(); }
    };
    auto* List = new TFormList(Form);
    List->Embed();
    List->SetParent(Form);
    List->SetBounds(450, 10, 100, 100);
    Application->ProcessMessages();
    ::SetFocus(List->Handle());
    Application->ProcessMessages();
    ASSERT_TRUE(TDrawWnd::LookupFocused());
    EXPECT_TRUE(W->MarksHidden());  // the focus went: the marks were wiped
    W->MoveCursorMarks(20, -80);
    EXPECT_TRUE(W->MarksHidden());
    EXPECT_EQ(W->LastMouse, (TPoint{20, -80}));
    W->SetFocus();
    Application->ProcessMessages();
    W->MoveCursorMarks(25, -80);
    EXPECT_FALSE(W->MarksHidden());
}

// The pointer leaving the application straight from the window (no other control of it crossed) takes
// the cross-hair with it; coming back shows it again.
TEST_F(DrawToolsTest, CrossHairGoesWhenThePointerLeavesTheApplication) {
    // The application's idle turn, which looks for the control under the pointer, without a wait.
    const auto Idle = [] {
        Application->ProcessMessages();
        Application->OnIdle = [](TObject*, bool& Done) { Done = false; };
        Application->HandleMessage();
        Application->OnIdle = nullptr;
    };
    Move(TPoint{0, -100});
    Move(TPoint{10, -90});
    Run();
    Idle();
    ASSERT_FALSE(W->MarksHidden());
    InputMouseLeft();
    Idle();
    EXPECT_TRUE(W->MarksHidden());
    Move(TPoint{20, -80});
    Run();
    Idle();
    EXPECT_FALSE(W->MarksHidden());
}

// The object to insert is previewed at the pointer while the button is up; the window knows whether it
// shows one and takes it back at the press (before the object is made), shows it again at the release,
// and lets it go before the object to insert changes.
TEST_F(DrawToolsTest, TheInsertingPreviewIsTakenBackWhereverTheButtonOrToolIs) {
    Config->SetSelMode(okRectangle);
    SetInsertingObject(new TRectangleObject(0, 0, 60, 40));
    bool WhileHeld = true;
    Move(TPoint{-50, -50});
    Move(TPoint{-40, -40});
    Check([this] { EXPECT_TRUE(W->PreviewShown()); });
    Press(TPoint{-40, -40});
    Wait();
    Move(TPoint{0, 0});
    Check([&] { WhileHeld = W->PreviewShown(); });
    Release(TPoint{0, 0});
    Run();
    EXPECT_FALSE(WhileHeld);
    EXPECT_EQ(ObjectCount(), 1);
    EXPECT_TRUE(W->PreviewShown());
    // A drawing tool chosen by its command drops the object to insert: the preview goes with it.
    SetInsertingObject(nullptr);
    EXPECT_FALSE(W->PreviewShown());
    Move(TPoint{30, 30});
    Run();
    EXPECT_FALSE(W->PreviewShown());
}

// A double click on a selected object leaves the window as a fresh paint shows it: the object under its
// handles, at every zoom the handles keep their size in pixels.
TEST_F(DrawToolsTest, DoubleClickOnASelectedObjectLeavesItsHandlesOnTop) {
    struct TEditedRect : TRectangleObject {
        using TRectangleObject::TRectangleObject;
        int Edits = 0;
        void EditOnDblClick(TObject*) override { ++Edits; }
    };
    const auto Image = [this] { return GetWindowImage(W->Handle())->copy(); };
    for (const double Scale : {0.5, 1.0, 4.0}) {
        SCOPED_TRACE(Scale);
        auto* R = new TEditedRect(-60, -40, 60, 40);
        R->SetFilled(true);
        Pic->BaseLayer->AddObject(R);
        W->ZoomToRect(Integer(-200 * Scale), Integer(-150 * Scale), Integer(200 * Scale), Integer(150 * Scale));
        Application->ProcessMessages();
        const TPoint Edge{60, 0};
        Press(Edge);
        Release(Edge);
        Run();
        ASSERT_EQ(Pic->Selection.size(), 1u);
        ASSERT_GT(Pic->SelectionLayer->Objects->Count(), 0);
        Step([this, Edge] { InputMouseButton(TTestButton::Left, true, Screen(Edge)); });
        Release(Edge);
        Run();
        ASSERT_EQ(R->Edits, 1);
        const QImage After = Image();
        InvalidateRect(W->Handle(), nullptr, FALSE);
        UpdateWindow(W->Handle());
        const QImage Fresh = Image();
        int Differ = 0;
        for (int Y = 0; Y < After.height(); ++Y)
            for (int X = 0; X < After.width(); ++X) Differ += After.pixel(X, Y) != Fresh.pixel(X, Y);
        EXPECT_EQ(Differ, 0);
        Pic->DeselectAll();
        Pic->DeleteObject(R);
        Application->ProcessMessages();
    }
}

TEST_F(DrawToolsTest, DoubleClickEditsTheObjectAndSwallowsThePressAfter) {
    struct TEditedLine : TLineObject {
        using TLineObject::TLineObject;
        int Edits = 0;
        void EditOnDblClick(TObject*) override { ++Edits; }
    };
    auto* L = new TEditedLine(-50, 0, 50, 0);
    Pic->BaseLayer->AddObject(L);
    Press(TPoint{0, 0});
    Release(TPoint{0, 0});
    // The second press within the double-click time.
    Step([this] { InputMouseButton(TTestButton::Left, true, Screen(TPoint{0, 0})); });
    Release(TPoint{0, 0});
    Run();
    EXPECT_EQ(L->Edits, 1);
    EXPECT_FALSE(W->IgnoreNextPress);  // the press of the double click was the one swallowed
    EXPECT_EQ(L->PaintMode, pmSelected);
    EXPECT_EQ(UndoCount(), 0);
}
