// The drawing-window frame: its toggle buttons change the window's and the global settings (with the
// questions before snapping and connection support go off) and refresh every frame; a results drawing
// hides four buttons and the rest close up; the zoom button shows the zoom; a frame sized from nothing
// fits its drawing once; the properties button opens the drawing properties.
#include "GraphDialogsFixture.h"

#include <algorithm>

#include "catalog/DMBarPopUpMenus.h"
#include "components/PullDowns.h"
#include "editor/graph/DrawProperties.h"
#include "editor/graph/GraphDrawWnd.h"
#include "editor/window/EditorTools.h"
#include "editor/window/Rulers.h"
#include "drawing/LineObjects.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/system/MessageBox.h"

namespace {

class GraphDrawWndTest : public GraphDialogsTest {
protected:
    TF_GraphDrawWnd* MakeFrame(TDrawWndConfig* Config, Integer Left, Integer Width = 400, Integer Height = 300) {
        auto* F = Create<TF_GraphDrawWnd>(Host);
        F->SetParent(Host);
        F->SetBounds(Left, 320, Width, Height);
        F->DrawWindow->SetDrawConfig(Config);
        F->DrawWindow->SetPicture(Pic);
        F->Show();
        Application->ProcessMessages();
        return F;
    }
    static void Press(TSpeedButton* B, bool Down) {
        B->SetDown(Down);
        B->OnClick(B);
    }
};

TEST_F(GraphDrawWndTest, TogglesChangeTheSettingsAndEveryFrameFollows) {
    TF_GraphDrawWnd* A = MakeFrame(Cfg[0], 0);
    TF_GraphDrawWnd* B = MakeFrame(Cfg[1], 420);
    EXPECT_EQ(TF_GraphDrawWnd::Frames().size(), 2u);
    TGlobalDrawConfig* G = GlobalDrawConfig();
    EXPECT_EQ(A->Btn_Grid->Hint(), QStringLiteral("Siatka|Włączanie siatki."));
    EXPECT_EQ(A->Btn_Zoom->Caption(), QStringLiteral("100"));
    struct TCase {
        const char* Name;
        TSpeedButton* TF_GraphDrawWnd::*Button;
        bool Down;
        int Answer;  // to the question, 0 when none is asked
        bool StaysDown;
        std::function<bool()> Setting;
        bool Want;
    } Cases[] = {
        {"grid on", &TF_GraphDrawWnd::Btn_Grid, true, 0, true, [&] { return Cfg[0]->ShowGrid(); }, true},
        {"grid off", &TF_GraphDrawWnd::Btn_Grid, false, 0, false, [&] { return Cfg[0]->ShowGrid(); }, false},
        {"snap off, No", &TF_GraphDrawWnd::Btn_Snap, false, IDNO, true, [&] { return Cfg[0]->SnapOn; }, true},
        {"snap off, Yes", &TF_GraphDrawWnd::Btn_Snap, false, IDYES, false, [&] { return Cfg[0]->SnapOn; }, false},
        {"snap on", &TF_GraphDrawWnd::Btn_Snap, true, 0, true, [&] { return Cfg[0]->SnapOn; }, true},
        {"connection off, No", &TF_GraphDrawWnd::Btn_AutoConn, false, IDNO, true, [&] { return G->ConnSupport; }, true},
        {"connection off, Yes", &TF_GraphDrawWnd::Btn_AutoConn, false, IDYES, false,
         [&] { return G->ConnSupport || G->AutoConnectDist != 0; }, false},
        {"connection on", &TF_GraphDrawWnd::Btn_AutoConn, true, 0, true,
         [&] { return G->ConnSupport && G->AutoConnectDist == G->DefaultAutoConnectDist; }, true},
        {"ortho on", &TF_GraphDrawWnd::Btn_Orto, true, 0, true, [&] { return G->Orto && EditorToolState().SavedOrto; }, true},
        {"ortho off", &TF_GraphDrawWnd::Btn_Orto, false, 0, false, [&] { return G->Orto || EditorToolState().SavedOrto; }, false},
        {"crossing on", &TF_GraphDrawWnd::Btn_SelCross, true, 0, true, [&] { return G->SelInWindow; }, false},
        {"grey previous on", &TF_GraphDrawWnd::Btn_GrayPrevPicture, true, 0, true, [&] { return Cfg[0]->GrayPrevPicture(); }, true},
    };
    G->SetConnSupport(true);
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TMessageBoxTestSink Boxes;
        if (C.Answer) Boxes.QueueAnswer(C.Answer);
        Press(A->*C.Button, C.Down);
        EXPECT_EQ(Boxes.Count(), C.Answer ? 1 : 0);
        EXPECT_EQ((A->*C.Button)->Down(), C.StaysDown);
        EXPECT_EQ(C.Setting(), C.Want);
        // The global toggles show in the other frame at once.
        if (C.Button == &TF_GraphDrawWnd::Btn_Orto || C.Button == &TF_GraphDrawWnd::Btn_SelCross ||
            C.Button == &TF_GraphDrawWnd::Btn_AutoConn) {
            EXPECT_EQ((B->*C.Button)->Down(), C.StaysDown);
        }
    }
    FreeObject(B);
    EXPECT_EQ(TF_GraphDrawWnd::Frames().size(), 1u);
    FreeObject(A);
    EXPECT_TRUE(TF_GraphDrawWnd::Frames().empty());
}

TEST_F(GraphDrawWndTest, AResultsDrawingHidesFourButtonsAndTheRestCloseUp) {
    TF_GraphDrawWnd* F = MakeFrame(Cfg[0], 0);
    const Integer Bottom = F->SB_PicPropR->Top();
    EXPECT_EQ(F->SB_PicPropR->Top() + F->SB_PicPropR->Height(), F->ScrollBarH->Top() - 4 + F->SB_PicPropR->Height());
    EXPECT_EQ(F->SB_PicPropR->Left(), F->ClientWidth() - F->SB_PicPropR->Width() - 2);
    EXPECT_EQ(F->Btn_GrayPrevPicture->Top(), Bottom - F->Btn_GrayPrevPicture->Height());
    EXPECT_EQ(F->Btn_Grid->Top(), Bottom - 6 * F->SB_PicPropR->Height());
    Pic->ResultPicture = true;
    F->UpdateButtons();
    F->LayoutControls();
    for (TSpeedButton* B : {F->Btn_Snap, F->Btn_AutoConn, F->Btn_Orto, F->Btn_SelCross}) EXPECT_FALSE(B->Visible());
    EXPECT_EQ(F->SB_PicPropR->Top(), Bottom);
    EXPECT_EQ(F->Btn_GrayPrevPicture->Top(), Bottom - F->SB_PicPropR->Height());
    EXPECT_EQ(F->Btn_Grid->Top(), Bottom - 2 * F->SB_PicPropR->Height());
    EXPECT_EQ(F->ScrollBarV->Height(), F->Btn_Grid->Top() - 1);
    // Without the horizontal ruler the window starts at the top and the zoom button goes.
    Cfg[0]->SetHRulerVisible(false);
    F->LayoutControls();
    EXPECT_FALSE(F->RulerH->Visible());
    EXPECT_FALSE(F->Btn_Zoom->Visible());
    EXPECT_EQ(F->DrawWindow->Top(), 1);
    EXPECT_EQ(F->DrawWindow->Left(), F->RulerV->Width() + 1);
    FreeObject(F);
}

TEST_F(GraphDrawWndTest, ZoomButtonShowsTheZoomAndAZeroSizedFrameFitsLater) {
    Pic->BaseLayer->AddObject(new TLineObject(-200, -100, 200, 100));
    TF_GraphDrawWnd* Sized = MakeFrame(Cfg[1], 420);
    Sized->DrawWindow->SetScale(0.5);
    EXPECT_EQ(Sized->Btn_Zoom->Caption(), QStringLiteral("200"));
    FreeObject(Sized);
    TF_GraphDrawWnd* F = MakeFrame(Cfg[0], 0, 0, 0);
    const double Before = F->DrawWindow->Scale();
    F->SetBounds(0, 320, 400, 300);
    Application->ProcessMessages();
    EXPECT_NE(F->DrawWindow->Scale(), Before);
    // Once only: a later resize keeps the zoom the user chose.
    F->DrawWindow->SetScale(0.5);
    F->SetBounds(0, 320, 380, 280);
    Application->ProcessMessages();
    EXPECT_NEAR(F->DrawWindow->Scale(), 0.5, 0.01);
    FreeObject(F);
}

TEST_F(GraphDrawWndTest, EnteringAFrameMarksItAndThePropertiesButtonOpensTheDialog) {
    TF_GraphDrawWnd* A = MakeFrame(Cfg[0], 0);
    TF_GraphDrawWnd* B = MakeFrame(Cfg[1], 420);
    A->DrawWindowEnter(A->DrawWindow);
    EXPECT_EQ(GlobalDrawConfig()->ActiveWindow, A->DrawWindow);
    EXPECT_EQ(A->Selection->Pen()->Color(), clHighlight);
    B->DrawWindowEnter(B->DrawWindow);
    EXPECT_EQ(A->Selection->Pen()->Color(), clBtnFace);
    EXPECT_EQ(B->Selection->Pen()->Color(), clHighlight);
    TDrawWnd* Shown = nullptr;
    OnForm<TF_DrawProperties>([&](TF_DrawProperties* D) { Shown = D->Window(); }, mrCancel);
    B->SB_PicPropR->OnClick(B->SB_PicPropR);
    EXPECT_EQ(Shown, B->DrawWindow);
    FreeObject(B);
    FreeObject(A);
}

}  // namespace

#include "editor/graph/GraphTablesFrame.h"

namespace {

// The editor places both frames into panes of a form already shown and aligns them to the client area:
// each fills its pane once shown, and follows the pane when it is resized.
TEST_F(GraphDrawWndTest, FramesShownInPanesFillThem) {
    auto* Right = new TPanel(Host);
    Right->SetParent(Host);
    Right->SetBounds(0, 320, 500, 300);
    Right->SetBevelOuter(bvNone);
    auto* Tab = new TPanel(Host);
    Tab->SetParent(Host);
    Tab->SetBounds(520, 320, 300, 300);
    Tab->SetBevelOuter(bvNone);
    Application->ProcessMessages();
    auto* Frame = Create<TF_GraphDrawWnd>(Host);
    Frame->SetName(QStringLiteral("DrawRight2"));
    Frame->SetParent(Right);
    Frame->SetAlign(alClient);
    Frame->DrawWindow->SetDrawConfig(Cfg[0]);
    Frame->DrawWindow->SetPicture(Pic);
    auto* Tables = Create<TF_GraphTables>(Host);  // its resource aligns it already
    Tables->SetName(QStringLiteral("DrawTabData2"));
    Tables->SetParent(Tab);
    Tables->SetAlign(alClient);
    Frame->Show();
    Tables->Show();
    Application->ProcessMessages();
    for (auto [F, Pane] : {std::pair<TControl*, TWinControl*>{Frame, Right}, std::pair<TControl*, TWinControl*>{Tables, Tab}}) {
        EXPECT_EQ(F->BoundsRect(), Pane->ClientRect()) << F->Name().toStdString();
    }
    Right->SetWidth(560);
    Application->ProcessMessages();
    EXPECT_EQ(Frame->Width(), Right->ClientWidth());
    FreeObject(Tables);
    FreeObject(Frame);
}

}  // namespace

namespace {

// The actions module's drawing commands reach the frame's window once it was entered, also while the
// focus is elsewhere: grouping and zooming run on its drawing; plotting, which the window does not
// offer, stays disabled.
TEST_F(GraphDrawWndTest, SharedDrawingCommandsReachTheEnteredWindow) {
    Pic->BaseLayer->AddObject(new TLineObject(-200, -100, 200, 100));
    Pic->BaseLayer->AddObject(new TLineObject(-200, 100, 200, -100));
    TF_GraphDrawWnd* F = MakeFrame(Cfg[0], 0);
    F->DrawWindowEnter(F);
    EXPECT_EQ(CurrentDrawWindow(), F->DrawWindow);
    TDM_Actions* A = DM_Actions();
    A->act_DrawGroup->Update();
    EXPECT_FALSE(A->act_DrawGroup->Enabled());  // nothing selected
    Pic->SelectInRect(-300, -300, 300, 300);
    ASSERT_EQ(Pic->Selection.size(), 2u);
    A->act_DrawGroup->Update();
    EXPECT_TRUE(A->act_DrawGroup->Enabled());
    EXPECT_TRUE(A->act_DrawGroup->Execute());
    // A group now holds the two lines.
    EXPECT_TRUE(std::any_of(Pic->Selection.begin(), Pic->Selection.end(), [](TGraphObject* O) { return O->ObjClass == 110; }));
    const double Before = F->DrawWindow->Scale();
    A->act_ViewZoomIn->Update();
    EXPECT_TRUE(A->act_ViewZoomIn->Enabled());
    EXPECT_TRUE(A->act_ViewZoomIn->Execute());
    EXPECT_LT(F->DrawWindow->Scale(), Before);
    // Plotting needs only the picture; the layer and label commands a handler of the drawing or its job.
    A->act_FilePlot->Update();
    EXPECT_TRUE(A->act_FilePlot->Enabled());
    A->act_ViewEditLayers->Update();
    EXPECT_FALSE(A->act_ViewEditLayers->Enabled());
    A->act_ViewEditLabels->Update();
    EXPECT_FALSE(A->act_ViewEditLabels->Enabled());
    Integer SeenMode = -1;
    Pic->OnEditLayers = [&](TObject*, const String&, Integer Mode, bool& UseDefault, TLayer*&) {
        SeenMode = Mode;
        UseDefault = false;
    };
    A->act_ViewEditLayers->Update();
    EXPECT_TRUE(A->act_ViewEditLayers->Enabled());
    EXPECT_TRUE(A->act_ViewEditLayers->Execute());
    EXPECT_EQ(SeenMode, 2);
    Pic->OnEditLayers = nullptr;
    FreeObject(F);
    EXPECT_EQ(CurrentDrawWindow(), nullptr);
}

// The drawing window's own popup menu is the shared drawing menu: a right click shows it for the window,
// and with the window focused its items' shortcuts (F7, F8, Alt+Backspace) act on it.
TEST_F(GraphDrawWndTest, TheWindowsPopupMenuAndItsShortcutsReachTheFocusedWindow) {
    std::unique_ptr<TDM_BarPopUpMenus, TFreeObject> Menus(Create<TDM_BarPopUpMenus>(nullptr));
    Pic->EnableUndo(true, true);
    auto* Line = new TLineObject(-200, -100, 200, 100);
    Pic->BaseLayer->AddObject(Line);
    TF_GraphDrawWnd* F = MakeFrame(Cfg[0], 0);
    TDrawWnd* D = F->DrawWindow;
    D->SetFocus();
    Application->ProcessMessages();
    EXPECT_EQ(D->PopupMenu(), Menus->PMC_Draw);
    Menus->PMC_Draw->SetPopupComponent(nullptr);
    InputClick(D->Handle(), TPoint(40, 40), TTestButton::Right);
    InputKeyPress(VK_ESCAPE);
    Application->ProcessMessages();
    EXPECT_EQ(Menus->PMC_Draw->PopupComponent(), D);
    const double Before = D->Scale();
    InputKeyPress(VK_F7);
    Application->ProcessMessages();
    EXPECT_LT(D->Scale(), Before);
    InputKeyPress(VK_F8);
    Application->ProcessMessages();
    EXPECT_NEAR(D->Scale(), Before, Before * 0.01);
    Pic->SelectObject(Line, false);
    SendMessage(D->Handle(), WM_CLEAR, 0, 0);
    ASSERT_EQ(Pic->BaseLayer->Objects->Count(), 0);
    InputKey(VK_MENU, true);
    InputKeyPress(VK_BACK);
    InputKey(VK_MENU, false);
    Application->ProcessMessages();
    EXPECT_EQ(Pic->BaseLayer->Objects->Count(), 1);
    // Ctrl+Alt+Backspace redoes the deletion.
    InputKey(VK_CONTROL, true);
    InputKey(VK_MENU, true);
    InputKeyPress(VK_BACK);
    InputKey(VK_MENU, false);
    InputKey(VK_CONTROL, false);
    Application->ProcessMessages();
    EXPECT_EQ(Pic->BaseLayer->Objects->Count(), 0);
}

// Every shared action that serves a drawing window and has a shortcut is run by that shortcut while the
// window has the focus (the window's menu carries the shortcuts to it). The list answers the update and
// the run itself, so each action is reached whatever the drawing would allow.
TEST_F(GraphDrawWndTest, EveryDrawingActionsShortcutRunsItFromTheFocusedWindow) {
    std::unique_ptr<TDM_BarPopUpMenus, TFreeObject> Menus(Create<TDM_BarPopUpMenus>(nullptr));
    TF_GraphDrawWnd* F = MakeFrame(Cfg[0], 0);
    TDrawWnd* D = F->DrawWindow;
    D->SetFocus();
    Application->ProcessMessages();
    TActionList* List = Actions->ActionList;
    std::vector<TCustomAction*> Served;
    for (int I = 0; I < List->ActionCount(); ++I)
        if (auto* A = dynamic_cast<TCustomAction*>(List->Actions(I)); A && A->ShortCut() != 0 && A->HandlesTarget(D))
            Served.push_back(A);
    ASSERT_GE(Served.size(), 10u);
    std::vector<TBasicAction*> Ran;
    List->OnUpdate = [&](TBasicAction* A, bool& Handled) {
        if (auto* C = dynamic_cast<TCustomAction*>(A)) C->SetEnabled(true);
        Handled = true;
    };
    List->OnExecute = [&](TBasicAction* A, bool& Handled) {
        Ran.push_back(A);
        Handled = true;
    };
    for (TCustomAction* A : Served) {
        SCOPED_TRACE(ShortCutToText(A->ShortCut()).toStdString() + " " + A->Name().toStdString());
        Ran.clear();
        const TShortCut S = A->ShortCut();
        const std::pair<TShortCut, WORD> Mods[] = {{scCtrl, VK_CONTROL}, {scAlt, VK_MENU}, {scShift, VK_SHIFT}};
        for (const auto& [Bit, Key] : Mods)
            if (S & Bit) InputKey(Key, true);
        InputKeyPress(WORD(S & 0xFF));
        for (const auto& [Bit, Key] : Mods)
            if (S & Bit) InputKey(Key, false);
        Application->ProcessMessages();
        EXPECT_NE(std::find(Ran.begin(), Ran.end(), A), Ran.end());
    }
    List->OnUpdate = nullptr;
    List->OnExecute = nullptr;
}

}  // namespace
