// The block item form with the editor module: the toolbar of the editor's actions in its groups, the
// drawing-window frame beside the object tables, the split and the window configuration kept between
// openings, the layer combo, the editor's object factory, the reference-point tools' cursors and the
// description taken from the symbol's look-up.
#include "catalog/Cat.h"
#include "catalog/CatDlgEx.h"
#include "catalog/CatListBox.h"
#include "catalog/DMActions.h"
#include "catalog/DMSystem.h"
#include "components/Groups.h"
#include "components/LookUps.h"
#include "components/Records.h"
#include "components/Split.h"
#include "drawing/DrawState.h"
#include "drawing/EllipseObjects.h"
#include "drawing/GroupObject.h"
#include "drawing/KotaObjects.h"
#include "drawing/RectObjects.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/PointObjects.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "editor/blocks/Block.h"
#include "editor/blocks/BlockEditorHost.h"
#include "editor/blocks/BlockItemForm.h"
#include "editor/blocks/SystemBlocks.h"
#include "editor/graph/DMGraph.h"
#include "editor/graph/GraphDrawWnd.h"
#include "editor/graph/GraphTables.h"
#include "editor/graph/GraphTablesFrame.h"
#include "editor/graph/PointsOptions.h"
#include "editor/graph/LayerTableEditor.h"
#include "editor/window/DrawWnd.h"
#include "editor/window/EditorTools.h"
#include "objects/tools/DrawHelpers.h"
#include "tables/TabView.h"
#include "platform/windows/WinApi.h"
#include "objects/tools/Settings.h"
#include "platform/core/StringTable.h"
#include "platform/system/MessageBox.h"
#include "platform/forms/Forms.h"
#include "platform/system/Registry.h"
#include "platform/windows/TestServices.h"
#include "server/ServerPaths.h"
#include "toolbars/BarItems.h"
#include "toolbars/BarLinks.h"
#include "toolbars/Bars.h"
#include "toolbars/BarManager.h"
#include "toolbars/BarPopupMenu.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/StreamBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include "TestPaths.h"

namespace {

class BlockEditorTest : public testing::Test {
protected:
    void SetUp() override {
        ResetTestServices();
        SetRegistryFolder(Registry.path());
        CreateSettingsStores();
        CatDir = QStringLiteral("/nonexistent/folder/");
        System = Create<TDM_System>(nullptr);
        Actions = Create<TDM_Actions>(nullptr);
        Graph = Create<TDM_Graph>(nullptr);
        GlobalDrawConfig()->SetDefaults();
        Cat = std::make_unique<TCat>(nullptr);
        Block = new TBlock();
        Block->SetSymbol(QStringLiteral("B1"));
        TLayer* Base = Block->Picture->FindLayerById(0);
        Base->AddObject(new TLineObject(0, 0, 40, 20));
        // A user layer keeps its place only with something on it.
        TLayer* Texts = Block->Picture->NewLayer(QStringLiteral("Opisy"));
        Texts->Id = 7;
        Texts->AddObject(new TLineObject(0, 30, 40, 30));
        Block->PrepareBlock();
        Cat->AddItem(Block);
        Cat->ResolveLinks();
    }
    void TearDown() override {
        SetModalHook({});
        if (Form) FreeObject(Form);
        Cat.reset();
        FreeObject(Graph);
        FreeObject(Actions);
        FreeObject(System);
        CancelTool();
        GlobalDrawConfig()->SetDefaults();
        FreeSettingsStores();
        SetRegistryFolder(QString());
        CatDir = SavedCatDir;
        ResetTestServices();
    }
    TF_CatPictureItem* Open(TBlock* B) {
        Form = Create<TF_CatPictureItem>(nullptr);
        Form->SetBounds(0, 0, 1000, 640);
        Form->DisplayMode = cdmEditItems;  // as the catalogue's edit dialog opens it
        Form->R_Block->SetLinkObject(B);
        Form->ItemChanged(nullptr, B, false);
        Form->Show();
        Application->ProcessMessages();
        return Form;
    }
    void Close() {
        FreeObject(Form);
        Form = nullptr;
    }
    QTemporaryDir Registry;
    const String SavedCatDir = CatDir;
    TDM_System* System = nullptr;
    TDM_Actions* Actions = nullptr;
    TDM_Graph* Graph = nullptr;
    std::unique_ptr<TCat> Cat;
    TBlock* Block = nullptr;
    TF_CatPictureItem* Form = nullptr;
};

TEST_F(BlockEditorTest, TheToolbarHoldsTheEditorsActionsInNineGroups) {
    TF_CatPictureItem* F = Open(Block);
    ASSERT_EQ(F->BarManager1->Bars()->Count(), 1);
    TBar* Bar = F->BarManager1->Bars()->Items(0);
    EXPECT_EQ(Bar->Caption(), QStringLiteral("Toolbar"));
    EXPECT_FALSE(Bar->AllowClose());
    EXPECT_FALSE(Bar->AllowCustomizing());
    EXPECT_FALSE(Bar->AllowQuickCustomizing());
    // The first item of each group, and the size of each.
    const std::pair<TBarItem*, int> Groups[] = {{F->M_EditExUndo, 2},      {F->M_EditExCut, 4},       {F->M_DrawSelect, 14},
                                                {F->SB_InsertionPoint, 6}, {F->M_DrawGroup, 2},       {F->CB_Layers, 3},
                                                {F->M_DrawCutObject, 2},   {F->M_DrawMirrorL, 4},     {F->M_FileSaveEMF, 3}};
    TBarItemLinks* Links = Bar->ItemLinks();
    int At = 0;
    for (const auto& [First, Size] : Groups) {
        SCOPED_TRACE(First->Name().toStdString());
        ASSERT_LT(At, Links->Count());
        EXPECT_EQ(Links->Items(At)->Item(), First);
        EXPECT_EQ(Links->Items(At)->BeginGroup(), At > 0);
        for (int I = 1; I < Size; ++I) EXPECT_FALSE(Links->Items(At + I)->BeginGroup());
        At += Size;
    }
    EXPECT_EQ(Links->Count(), At);
    // The buttons are the modules' actions.
    const std::pair<TBarItem*, TBasicAction*> Bound[] = {
        {F->M_EditExUndo, Actions->act_EditExUndo},     {F->M_EditExDelete, Actions->act_EditExDelete},
        {F->M_DrawSelect, Graph->act_DrawSelect},       {F->M_DrawLine, Graph->act_DrawLine},
        {F->M_DrawText, Graph->act_DrawText},           {F->M_DrawTextlabel, Graph->act_DrawTextlabel},
        {F->M_DrawInsertBlock, Graph->act_DrawInsertBlock}, {F->M_DrawGroup, Actions->act_DrawGroup},
        {F->M_ViewEditLayers, Actions->act_ViewEditLayers}, {F->M_DrawChangeLayer, Actions->act_DrawChangeLayer},
        {F->M_DrawCutObject, Graph->act_DrawCutObject}, {F->M_DrawMirrorB, Actions->act_DrawMirrorB},
        {F->M_FileCopyEMFToClipboard, Graph->act_FileCopyEMFToClipboard},
        {F->M_DrawCipboardTIFPicture, Graph->act_DrawCipboardTIFPicture}};
    for (const auto& [Item, Action] : Bound) {
        EXPECT_NE(Action, nullptr);
        EXPECT_EQ(Item->GetAction(), Action) << Item->Name().toStdString();
    }
    EXPECT_EQ(F->CB_Layers->Width(), 121);
    EXPECT_EQ(F->CB_Layers->Hint(), QStringLiteral("Wybieranie bieżącej warstwy rysunku oraz edycja warstw."));
    EXPECT_EQ(F->M_DrawInsertPicture->Caption(), QStringLiteral("Wstaw Rysunek"));
    EXPECT_EQ(F->SB_InsertionPoint->Hint(), QStringLiteral("Punkt wstawiania|Punkt wstawiania bloku."));
    EXPECT_EQ(F->SB_MirrorHPoint->Hint(), QStringLiteral("Punkt selektora odbicia w pionie (względem osi X)"));
    for (TBarButton* B : {F->SB_ConnectionPoint, F->SB_RelativePoint, F->SB_MirrorVPoint, F->SB_RotatePoint})
        EXPECT_EQ(B->Hint(), QStringLiteral("New Item"));
    EXPECT_EQ(F->PM_InsertPicture->ItemLinks()->Count(), 4);
}

TEST_F(BlockEditorTest, TheDrawingFrameAndTheTablesShareTheSplit) {
    TF_CatPictureItem* F = Open(Block);
    auto* Frame = dynamic_cast<TF_GraphDrawWnd*>(F->DrawFrame);
    ASSERT_NE(Frame, nullptr);
    EXPECT_EQ(Frame->Name(), QStringLiteral("DrawRight2"));
    EXPECT_EQ(Frame->Parent(), F->oxP_DrawRight);
    EXPECT_EQ(F->DrawWnd, Frame->DrawWindow);
    auto* Tables = dynamic_cast<TF_GraphTables*>(F->TablesFrame);
    ASSERT_NE(Tables, nullptr);
    EXPECT_EQ(Tables->Name(), QStringLiteral("DrawTabData2"));
    EXPECT_EQ(Tables->Parent(), F->oxP_Tab);
    // Shown: the texts table is current.
    EXPECT_EQ(Tables->CurrentKind(), 1);
    EXPECT_EQ(F->DrawWnd->Picture(), Block->Picture);
    // The window has the block editor's configuration.
    EXPECT_EQ(F->DrawWnd->DrawConfig(), F->DRConf_BlockEdit);
    EXPECT_EQ(F->DRConf_BlockEdit->Grid(), 10);
    EXPECT_EQ(F->DRConf_BlockEdit->Snap(), 5);
    EXPECT_TRUE(F->DRConf_BlockEdit->ShowGrid());
    EXPECT_TRUE(F->DRConf_BlockEdit->SnapOn);
    EXPECT_TRUE(F->DRConf_BlockEdit->ShowCords);
    EXPECT_FALSE(F->DRConf_BlockEdit->GrayPrevPicture());
    EXPECT_TRUE(F->DRConf_BlockEdit->SynchroPrevPicture());
    // The auto-scale switch is on and hidden.
    EXPECT_TRUE(F->PF_AutoScale->Checked());
    EXPECT_FALSE(F->PF_AutoScale->Visible());
    // The drawing takes the editor's handlers: its factory makes what the editor's tools make.
    TVectPicture* P = Block->Picture;
    ASSERT_TRUE(bool(P->OnGetNewGraphObject));
    EXPECT_TRUE(bool(P->OnObjectSelChange));
    EXPECT_TRUE(bool(P->OnBeginMulSelect));
    GlobalDrawConfig()->SetSelMode(okConnectionPoint);
    TLayer* Layer = nullptr;
    TGraphObject* Obj = nullptr;
    bool Extended = false;
    P->SetActiveLayer(P->FindLayer(QStringLiteral("Opisy")));
    P->OnGetNewGraphObject(P, 0, 10, 20, Layer, Obj, Extended);
    ASSERT_NE(Obj, nullptr);
    EXPECT_EQ(Obj->ObjClass, okConnectionPoint);
    // Reference points go on the base layer whatever layer is active.
    EXPECT_EQ(Layer, P->BaseLayer);
    delete Obj;
}

TEST_F(BlockEditorTest, SplitAndWindowConfigurationSurviveReopening) {
    TF_CatPictureItem* F = Open(Block);
    // Nothing saved yet: 40 and 70 per cent.
    EXPECT_EQ(F->oxSplit->PercentX(), 40);
    EXPECT_EQ(F->oxSplit->PercentY(), 70);
    const String Section = F->SplitSection();
    EXPECT_EQ(Section, QStringLiteral("ControlSize\\") + F->Name());
    F->oxSplit->SetPercentX(25);
    F->oxSplit->SetPercentY(55);
    F->DRConf_BlockEdit->SetGrid(20);
    F->DRConf_BlockEdit->SetSnap(10);
    Close();
    EXPECT_EQ(ReadSettingByte(Section, QStringLiteral("PercentX"), 1, 0), 25);
    F = Open(Block);
    EXPECT_EQ(F->oxSplit->PercentX(), 25);
    EXPECT_EQ(F->oxSplit->PercentY(), 55);
    EXPECT_EQ(F->DRConf_BlockEdit->Grid(), 20);
    EXPECT_EQ(F->DRConf_BlockEdit->Snap(), 10);
}

TEST_F(BlockEditorTest, TheLayerComboChoosesALayerOrOpensTheLayerEditor) {
    Block->DefaulLayerId = 7;
    TF_CatPictureItem* F = Open(Block);
    TVectPicture* P = Block->Picture;
    // The default layer is active and the combo shows it.
    ASSERT_NE(P->ActiveLayer, nullptr);
    EXPECT_EQ(P->ActiveLayer->Id, 7);
    EXPECT_EQ(P->LayerCombo, F->LayerCombo());
    TBarCombo* C = F->CB_Layers;
    ASSERT_GE(C->Items()->Count(), 3);
    EXPECT_EQ(C->Items()->Strings(0), QStringLiteral("0"));
    EXPECT_EQ(C->Items()->Strings(C->Items()->Count() - 1), LoadStr(10361));
    EXPECT_EQ(C->Items()->Strings(C->ItemIndex()), QStringLiteral("Opisy"));

    // Nothing without an active window showing a drawing.
    GlobalDrawConfig()->SetActiveWindow(nullptr);
    C->SetItemIndex(0);
    EXPECT_EQ(P->ActiveLayer->Id, 7);
    GlobalDrawConfig()->SetActiveWindow(F->DrawWnd);
    // Chosen by keyboard: the layer of that name.
    C->SetItemIndex(1);
    C->SetItemIndex(0);
    EXPECT_EQ(P->ActiveLayer, P->BaseLayer);
    // The last entry without the list dropped down is no layer: nothing changes, no dialog.
    int Dialogs = 0;
    SetModalHook([&](const TModalEvent& E) {
        if (E.Kind != TModalKind::Form || E.Phase != TModalPhase::Opened) return;
        if (dynamic_cast<TF_Layers*>(E.Form)) ++Dialogs;
        E.Close(mrCancel);
    });
    C->SetItemIndex(C->Items()->Count() - 1);
    EXPECT_EQ(Dialogs, 0);
    EXPECT_EQ(P->ActiveLayer, P->BaseLayer);
    // Dropped down first: the list is at least as wide as the combo, and the last entry opens the editor.
    C->SetItemIndex(0);
    F->CB_LayersDropDown(C);
    EXPECT_TRUE(F->LayerListOpened);
    EXPECT_GE(C->DropDownWidth(), 121);
    C->SetItemIndex(C->Items()->Count() - 1);
    EXPECT_EQ(Dialogs, 1);
    EXPECT_FALSE(F->LayerListOpened);
    SetModalHook({});
}

TEST_F(BlockEditorTest, ReferencePointToolsMakeGlyphCursors) {
    TF_CatPictureItem* F = Open(Block);
    const HCURSOR Before15 = Screen->Cursors(TCursor(15)), Before16 = Screen->Cursors(TCursor(16));
    F->SB_RelativePoint->OnClick(F->SB_RelativePoint);
    EXPECT_EQ(GlobalDrawConfig()->SelMode, okRelativeInsertionPoint);
    EXPECT_EQ(DrawState().ToolCursorId, 15);
    EXPECT_TRUE(DrawState().PickKinds.none());
    EXPECT_NE(Screen->Cursors(TCursor(15)), Before15);
    EXPECT_NE(Screen->Cursors(TCursor(16)), Before16);
    EXPECT_NE(Screen->Cursors(TCursor(16)), nullptr);
}

TEST_F(BlockEditorTest, TheSymbolsLookUpGivesTheDescription) {
    TF_CatPictureItem* F = Open(Block);
    TLookUp Types(nullptr);
    auto Add = [&](const char* IdStr, const char* Caption, const char* Hint) {
        TLookUpItem* I = Types.Items()->Add();
        I->SetCaption(QString::fromUtf8(Caption));
        I->SetIdStr(QString::fromLatin1(IdStr));
        I->SetHint(QString::fromUtf8(Hint));
    };
    Add("ZAW", "Zawór", "Zawór kulowy");
    Add("POM", "Pompa", "");
    auto* Symbol = F->R_Block->FindField(QStringLiteral("PF_Symbol"));
    auto* Description = F->R_Block->FindField(QStringLiteral("PF_Description"));
    Symbol->SetLookUp(&Types);
    const struct {
        const char* Symbol;
        const char* Description;
    } Cases[] = {{"ZAW", "Zawór kulowy"}, {"POM", "Pompa"}, {"XYZ", "Pompa"}};
    for (const auto& C : Cases) {
        Symbol->SetAsString(QString::fromLatin1(C.Symbol));
        EXPECT_EQ(Description->GetAsString(), QString::fromUtf8(C.Description)) << C.Symbol;
    }
    Symbol->SetLookUp(nullptr);
}

TEST_F(BlockEditorTest, HalvingTheBlockHalvesItsDrawingAndTheDialogKeepsTheChoice) {
    TF_CatPictureItem* F = Open(Block);
    Integer FirstIndex = -2;
    SetModalHook([&](const TModalEvent& E) {
        auto* D = dynamic_cast<TF_SelecBlockScale*>(E.Form);
        if (!D || E.Phase != TModalPhase::Opened) return;
        FirstIndex = D->LB_Items->ItemIndex();
        D->LB_Items->SetItemIndex(2);  // "Zmniejsz 2 razy"
        E.Close(mrOk);
    });
    F->Sbtn_ScaleBlockClick(F->Sbtn_ScaleBlock);
    SetModalHook({});
    auto* L = dynamic_cast<TLineObject*>(Block->Picture->BaseLayer->FindByObjClass(okLine));
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(L->EndX(), 20);
    EXPECT_EQ(L->EndY(), 10);
    // The first time at the first entry; the next time at the one chosen.
    EXPECT_EQ(FirstIndex, 0);
    auto* D = Create<TF_SelecBlockScale>(nullptr);
    EXPECT_EQ(D->LB_Items->ItemIndex(), 2);
    FreeObject(D);
}

// "Zmniejsz 10 razy" makes a short line zero-length: deleted in the block's window and undone, it comes
// back as it was (the undo ended its move, and a zero-length line deleted itself there while nothing
// could record it, to be read again freed). "Powiększ 10 razy" pressed again and again scales while every
// coordinate stays within the records' range; the press that would leave it is refused with a message
// and changes nothing.
TEST_F(BlockEditorTest, ScalingTheBlockBothWaysKeepsItsLinesAndItsRange) {
    TMessageBoxTestSink Boxes;
    auto* Short = new TLineObject(0, 50, 3, 50);
    Block->Picture->BaseLayer->AddObject(Short);
    TF_CatPictureItem* F = Open(Block);
    TVectPicture* P = Block->Picture;
    ASSERT_NE(F->DrawWnd, nullptr);
    Integer Entry = 0;
    SetModalHook([&](const TModalEvent& E) {
        auto* D = dynamic_cast<TF_SelecBlockScale*>(E.Form);
        if (!D || E.Phase != TModalPhase::Opened) return;
        D->LB_Items->SetItemIndex(Entry);
        E.Close(mrOk);
    });
    auto Bytes = [P] {
        TObjectStream S;
        P->Store(S);
        return StreamBytes(S);
    };
    Entry = 0;  // "Zmniejsz 10 razy"
    F->Sbtn_ScaleBlockClick(F->Sbtn_ScaleBlock);
    ASSERT_EQ(Short->dX, 0);
    ASSERT_EQ(Short->dY, 0);
    const QByteArray Small = Bytes();
    P->DeselectAll();
    P->SelectObject(Short, false);
    SendMessage(F->DrawWnd->Handle(), WM_CLEAR, 0, 0);
    ASSERT_EQ(P->BaseLayer->Objects->IndexOf(Short), -1);
    SendMessage(F->DrawWnd->Handle(), WM_UNDO, 0, 0);
    Application->ProcessMessages();
    ASSERT_GE(P->BaseLayer->Objects->IndexOf(Short), 0);
    EXPECT_EQ(Bytes(), Small);

    Entry = 5;  // "Powiększ 10 razy"
    int Presses = 0;
    while (Boxes.Count() == 0 && Presses < 10) {
        const QByteArray Before = Bytes();
        F->Sbtn_ScaleBlockClick(F->Sbtn_ScaleBlock);
        ++Presses;
        if (Boxes.Count() > 0) {
            EXPECT_EQ(Bytes(), Before);
        }
    }
    SetModalHook({});
    // The longest line, 4 units after the tenth, is 4,000,000 after six presses; the seventh is refused.
    EXPECT_EQ(Presses, 7);
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_EQ(Boxes.Last().Text, QStringLiteral("Skalowanie nie może wyjść poza zakres współrzędnych rysunku."));
    for (TLayer* L : P->Layers)
        for (Integer I = 0; I < L->Objects->Count(); ++I)
            if (auto* Line = dynamic_cast<TLineObject*>(L->Objects->Obj(I))) {
                EXPECT_LE(std::abs(Line->EndX()), MaxRecordCoord);
                EXPECT_LE(std::abs(Line->dX), MaxRecordCoord);
            }
}

// "Zmniejsz 10 razy" collapses narrow ellipses, arcs and triangles to zero width; deleted in the block's
// window, undone and redone, each comes back as it was stored: the end of a user's move would make the
// zero width 1, which is no part of putting a deleted object back.
TEST_F(BlockEditorTest, ShapesTheScalingCollapsedComeBackFromAnUndoneDeletionAsStored) {
    auto* Ellipse = new TEllipseObject(0, 60, 3, 100);
    auto* Arc = new TArcObject(20, 60, 60, 63);
    auto* HalfArc = new TArc2Object(80, 60, 83, 100);
    auto* Triangle = new TTriangleObject(100, 60);
    Triangle->dX = 3;
    Triangle->dY = 40;
    Triangle->dX3 = 2;
    Triangle->dY3 = 50;
    Triangle->UpdateLineData();
    const std::pair<const char*, TLineObject*> Shapes[] = {
        {"ellipse", Ellipse}, {"arc", Arc}, {"half arc", HalfArc}, {"triangle", Triangle}};
    for (const auto& [Name, O] : Shapes) Block->Picture->BaseLayer->AddObject(O);
    TF_CatPictureItem* F = Open(Block);
    TVectPicture* P = Block->Picture;
    SetModalHook([&](const TModalEvent& E) {
        auto* D = dynamic_cast<TF_SelecBlockScale*>(E.Form);
        if (!D || E.Phase != TModalPhase::Opened) return;
        D->LB_Items->SetItemIndex(0);  // "Zmniejsz 10 razy"
        E.Close(mrOk);
    });
    F->Sbtn_ScaleBlockClick(F->Sbtn_ScaleBlock);
    SetModalHook({});
    ASSERT_EQ(Ellipse->dX, 0);
    ASSERT_EQ(Arc->dY, 0);
    ASSERT_EQ(HalfArc->dX, 0);
    ASSERT_EQ(Triangle->dX, 0);
    ASSERT_EQ(Triangle->dX3, 0);
    auto Bytes = [P] {
        TObjectStream S;
        P->Store(S);
        return StreamBytes(S);
    };
    const QByteArray Small = Bytes();
    const HWND Wnd = F->DrawWnd->Handle();
    for (const auto& [Name, O] : Shapes) {
        SCOPED_TRACE(Name);
        P->DeselectAll();
        P->SelectObject(O, false);
        SendMessage(Wnd, WM_CLEAR, 0, 0);
        ASSERT_EQ(P->BaseLayer->Objects->IndexOf(O), -1);
        const QByteArray Deleted = Bytes();
        SendMessage(Wnd, WM_UNDO, 0, 0);
        ASSERT_GE(P->BaseLayer->Objects->IndexOf(O), 0);
        EXPECT_EQ(Bytes(), Small);
        SendMessage(Wnd, 0xFCD, 0, 0);
        EXPECT_EQ(Bytes(), Deleted);
        SendMessage(Wnd, WM_UNDO, 0, 0);
        EXPECT_EQ(Bytes(), Small);
    }
}

// A group's box is its members' (Part of how a group is made): scaling the block and the block's mirrored
// variants move and size the members on their layers, and the group on "G" goes with them, as a group made
// of the scaled or mirrored members would.
TEST_F(BlockEditorTest, GroupsGoWithTheirMembersWhenTheBlockIsScaledOrMirrored) {
    auto* A = new TRectangleObject(0, 0, 10, 10);
    auto* B = new TRectangleObject(20, 5, 30, 25);
    Block->Picture->BaseLayer->AddObject(A);
    Block->Picture->BaseLayer->AddObject(B);
    auto* G = new TGroupObject(std::vector<TGraphObject*>{A, B});
    Block->Picture->GroupLayer->AddObject(G);
    ASSERT_EQ(TRect(G->X, G->Y, G->X + G->Width, G->Y + G->Height), TRect(0, 0, 30, 25));
    // The box a group made of these members now would get.
    auto MembersBox = [](TGraphObject* Group) {
        TRect R{2147483647, 2147483647, -2147483647, -2147483647};
        for (TGraphObject* M : static_cast<TGroupObject*>(Group)->Members()) {
            auto* L = static_cast<TLineObject*>(M);
            R.Left = std::min({R.Left, L->X, L->EndX()});
            R.Top = std::min({R.Top, L->Y, L->EndY()});
            R.Right = std::max({R.Right, L->X, L->EndX()});
            R.Bottom = std::max({R.Bottom, L->Y, L->EndY()});
        }
        return R;
    };
    auto Box = [](TGraphObject* Group) {
        auto* Gr = static_cast<TGroupObject*>(Group);
        return TRect(Gr->X, Gr->Y, Gr->X + Gr->Width, Gr->Y + Gr->Height);
    };
    TF_CatPictureItem* F = Open(Block);
    Integer Entry = 0;
    SetModalHook([&](const TModalEvent& E) {
        auto* D = dynamic_cast<TF_SelecBlockScale*>(E.Form);
        if (!D || E.Phase != TModalPhase::Opened) return;
        D->LB_Items->SetItemIndex(Entry);
        E.Close(mrOk);
    });
    for (Integer E : {2, 5, 0}) {  // "Zmniejsz 2 razy", "Powiększ 10 razy", "Zmniejsz 10 razy"
        SCOPED_TRACE(testing::Message() << "entry " << E);
        Entry = E;
        F->Sbtn_ScaleBlockClick(F->Sbtn_ScaleBlock);
        EXPECT_EQ(Box(G), MembersBox(G));
    }
    SetModalHook({});
    Close();
    Block->SetHasMirrorV(true);
    Block->SetHasMirrorH(true);
    Cat->ResolveLinks();
    for (TBlock* V : {Block->VMirrorVariant, Block->HMirrorVariant, Block->BothMirrorVariant}) {
        ASSERT_NE(V, nullptr);
        ASSERT_EQ(V->Picture->GroupLayer->Objects->Count(), 1);
        TGraphObject* VG = V->Picture->GroupLayer->Objects->Obj(0);
        EXPECT_EQ(Box(VG), MembersBox(VG)) << int(V->VariantKind);
    }
}

// A layer holds one zero mark. The window's "change layer" command moving the selection onto a layer that
// has one moves the rest and leaves the selected zero mark on its own layer: taken out before the target
// refused it, it was on no layer, gone from the drawing and never freed (LeakSanitizer's TKota0Object).
TEST_F(BlockEditorTest, AZeroMarkMovedOntoALayerThatHasOneStaysOnItsOwn) {
    TVectPicture* P = Block->Picture;
    TLayer* Texts = P->FindLayer(QStringLiteral("Opisy"));
    ASSERT_NE(Texts, nullptr);
    auto* Zero = new TKota0Object(10, 10);
    auto* Other = new TKota0Object(50, 40);
    auto* Line = new TLineObject(0, 80, 40, 80);
    ASSERT_TRUE(P->BaseLayer->AddObject(Zero));
    ASSERT_TRUE(P->BaseLayer->AddObject(Line));
    ASSERT_TRUE(Texts->AddObject(Other));
    TF_CatPictureItem* F = Open(Block);
    auto* W = dynamic_cast<TGraphDrawWindow*>(F->DrawWnd);
    ASSERT_NE(W, nullptr);
    const Integer Objects = P->BaseLayer->Objects->Count() + Texts->Objects->Count();
    P->DeselectAll();
    P->SelectObject(Zero, false);
    P->SelectObject(Line, true);
    P->SetActiveLayer(Texts);
    ASSERT_TRUE(W->CanDrawCommand(dcChangeLayer));
    // The block editor asks for the layer in its layer dialog; "Opisy" is picked there.
    int Dialogs = 0;
    SetModalHook([&](const TModalEvent& E) {
        auto* D = dynamic_cast<TF_Layers*>(E.Form);
        if (!D || E.Phase != TModalPhase::Opened) return;
        ++Dialogs;
        D->CurrentLayer = Texts;
        E.Close(mrOk);
    });
    W->DrawCommand(dcChangeLayer);
    SetModalHook({});
    EXPECT_EQ(Dialogs, 1);
    EXPECT_EQ(Line->Layer, Texts);
    EXPECT_EQ(Zero->Layer, P->BaseLayer);
    EXPECT_GE(P->BaseLayer->Objects->IndexOf(Zero), 0);
    EXPECT_EQ(P->BaseLayer->Objects->Count() + Texts->Objects->Count(), Objects);
}

TEST_F(BlockEditorTest, AnItemThatIsNoBlockHidesTheListItsLabelAndTheTypeCombo) {
    TF_CatPictureItem* F = Open(Block);
    EXPECT_TRUE(F->LB_Blocks->Visible());
    EXPECT_TRUE(F->CB_SelAvaiableBlocksTyp->Visible());
    F->ItemChanged(nullptr, nullptr, false);
    EXPECT_FALSE(F->LB_Blocks->Visible());
    EXPECT_FALSE(F->L_AvaiableBlocks->Visible());
    EXPECT_FALSE(F->CB_SelAvaiableBlocksTyp->Visible());
    EXPECT_EQ(F->DrawWnd->Picture(), nullptr);
    EXPECT_EQ(Block->Picture->LayerCombo, nullptr);
}

// The editor's glyphs: every toolbar button shows a picture (the actions' from the shared list, the
// reference points' their own), so the bar holds its 36 buttons in two rows; every row of the editor's
// lookups has its glyph; the line tool's cursor is made of its picture; the graphics table's "Typ" cell
// shows the kind's glyph, and the tables' tabs have theirs.
TEST_F(BlockEditorTest, TheEditorsGlyphsFillTheToolbarTheLookUpsTheCursorAndTheTypColumn) {
    TF_CatPictureItem* F = Open(Block);
    TCustomImageList* Images = F->BarManager1->Images();
    ASSERT_EQ(Images, Actions->ImageList);
    TBar* Bar = F->BarManager1->Bars()->Items(0);
    std::set<Integer> RowTops;
    for (Integer I = 0; I < Bar->ItemLinks()->Count(); ++I) {
        TBarItemLink* L = Bar->ItemLinks()->Items(I);
        auto* B = dynamic_cast<TBarButton*>(L->Item());
        if (!B) continue;  // the layer combo
        RowTops.insert(L->ItemRect.Top);
        SCOPED_TRACE(B->Name().toStdString());
        const bool Own = B->Glyph() && !B->Glyph()->Empty();
        const Integer Index = B->ImageIndex();
        EXPECT_TRUE(Own || (Index >= 0 && Index < Images->Count() && GetImageListBitmap(Images, Index)));
    }
    EXPECT_LE(RowTops.size(), 2u);
    // Each lookup row with images has its glyph.
    for (TLookUp* L : {Graph->LUp_Classes, Graph->LUp_Allign, Graph->LUp_PointsOptions, Graph->LUp_ColorMode,
                       Graph->LUp_RipPaintMode, Graph->LUp_PlotScale, Graph->LUp_PictureUnits, Graph->LUp_PictureType,
                       Graph->LUp_DXFDWGAttchedStoreMode, Graph->LUp_LabelRowStyle, Graph->LUp_LabelStyle}) {
        ASSERT_GT(L->GetCount(), 0) << L->Name().toStdString();
        for (Integer I = 0; I < L->GetCount(); ++I) EXPECT_NE(L->GetItem(I)->GetGlyph(), nullptr) << L->Name().toStdString() << ' ' << I;
    }
    // The line tool: its cursor is made of its glyph.
    const HCURSOR Before = Screen->Cursors(TCursor(15));
    Graph->act_DrawLine->Execute();
    EXPECT_EQ(GlobalDrawConfig()->SelMode, 5);
    EXPECT_NE(Screen->Cursors(TCursor(15)), Before);
    CancelTool();
    // A selected line in the graphics table: its "Typ" cell shows the line's glyph (navy ink).
    auto* Tables = dynamic_cast<TF_GraphTables*>(F->TablesFrame);
    ASSERT_NE(Tables, nullptr);
    EXPECT_EQ(Tables->Img_Tabs->Count(), 3);
    TGraphObject* Line = Block->Picture->FindLayerById(0)->Objects->Obj(0);
    Block->Picture->SelectObject(Line, false);
    BlockEditorHost()->SelectTableKind(Tables, 2);
    Tables->T_Data->Repaint();
    Application->ProcessMessages();
    const QImage* Img = GetWindowImage(Tables->T_Data->Handle());
    ASSERT_NE(Img, nullptr);
    const TRect Cell = Tables->T_Data->CellRect(0, 0, 0, 0);
    TPoint Origin{0, 0};
    ClientToScreen(Tables->T_Data->Handle(), &Origin);
    TRect Window;
    GetWindowRect(Tables->T_Data->Handle(), &Window);
    int Navy = 0;
    for (int Y = Cell.Top; Y < Cell.Bottom; ++Y)
        for (int X = Cell.Left; X < Cell.Right; ++X)
            Navy += (Img->pixel(Origin.X - Window.Left + X, Origin.Y - Window.Top + Y) & 0xFFFFFF) == 0x000080;
    EXPECT_GT(Navy, 6) << Cell.Left << ' ' << Cell.Top << ' ' << Cell.Right << ' ' << Cell.Bottom;
}

// Each block of the sample catalogue opened in the system blocks' edit dialog, the product's way, and
// left with "Anuluj": every block writes the bytes it wrote before, the drawing's own record included
// (its reserved values, the connector and group layers' order and colours, each layer's order), though
// the dialog takes its copy of the block back as it closes. The text blocks too: a text's box is measured
// anew whenever it is painted, the dialog's list paints every block and the editor the copy.
TEST_F(BlockEditorTest, ACancelledEditLeavesEveryBlockOfTheCatalogueByteForByte) {
    QTemporaryDir Dir;
    QProcess P;
    P.start(Python3(), {SourcePath("/tools/make_sample_catalogs.py"), Dir.path()});
    ASSERT_TRUE(P.waitForFinished(60000) && P.exitCode() == 0) << P.readAllStandardError().toStdString();
    TSystemBlocks* Blocks = SystemBlocks();
    ASSERT_NE(Blocks, nullptr);
    Blocks->Load(Dir.path() + QLatin1Char('/'));
    TCat* Sys = Blocks->Cat_SystemBlocks;
    const auto Record = [&](const QString& Symbol) {
        TObjectStream S;
        if (auto* B = dynamic_cast<TBlock*>(Sys->FindBySymbol(Symbol))) B->Store(S);
        return StreamBytes(S);
    };
    // Every block, the text blocks (GP_RES*) included: a text's box is measured whenever it is painted.
    constexpr Byte FirstTextKind = 45, LastTextKind = 47;
    std::map<QString, QByteArray> Before;
    Integer WithTexts = 0;
    for (Integer I = 0; I < Sys->GetCount(); ++I) {
        auto* B = dynamic_cast<TBlock*>(Sys->GetItem(I));
        if (!B) continue;
        Before[B->GetSymbol()] = Record(B->GetSymbol());
        bool Texts = false;
        for (TLayer* L : B->Picture->Layers)
            for (Integer J = 0; J < L->Objects->Count(); ++J)
                Texts |= L->Objects->Obj(J)->ObjClass >= FirstTextKind && L->Objects->Obj(J)->ObjClass <= LastTextKind;
        WithTexts += Texts;
    }
    ASSERT_GE(WithTexts, 5);
    ASSERT_GE(Before.size(), 15u);
    for (const auto& [Symbol, Unused] : Before) {
        SCOPED_TRACE(Symbol.toStdString());
        bool Shown = false;
        SetModalHook([&](const TModalEvent& E) {
            auto* Dlg = dynamic_cast<TF_CatEx*>(E.Form);
            if (!Dlg || E.Phase == TModalPhase::Opened) return;
            auto* F = dynamic_cast<TF_CatPictureItem*>(Dlg->ItemForm());
            if (Shown || !F || !F->CurrentBlock) return;
            Shown = true;
            Dlg->Btn_Cancel->Click();
        });
        String Result;
        Sys->Edit(Symbol, true, Result);
        SetModalHook({});
        EXPECT_TRUE(Shown);
        for (const auto& [Other, Bytes] : Before) {
            const QByteArray Now = Record(Other);
            qsizetype At = 0;
            while (At < std::min(Now.size(), Bytes.size()) && Now[At] == Bytes[At]) ++At;
            EXPECT_EQ(Now.size(), Bytes.size()) << Other.toStdString();
            EXPECT_EQ(At, std::min(Now.size(), Bytes.size())) << Other.toStdString() << " differs from byte " << At;
        }
    }
}

}  // namespace

namespace {
// A block of the sample catalogue in the system blocks' edit dialog: the objects of the dialog's copy
// chosen by a band round its drawing, the object table of Kind made current and painted (it links its
// record to the rows it shows), then Leave run while the dialog is up; a dialog Leave did not close is
// closed with "Anuluj".
void EditChoosingObjects(TCat* Sys, const QString& Symbol, Integer Kind, const std::function<void(TF_CatEx*)>& Leave) {
    bool Done = false;
    SetModalHook([&](const TModalEvent& E) {
        auto* Dlg = dynamic_cast<TF_CatEx*>(E.Form);
        if (!Dlg || E.Phase != TModalPhase::Idle || Done) return;
        auto* F = dynamic_cast<TF_CatPictureItem*>(Dlg->ItemForm());
        auto* Tables = F ? dynamic_cast<TF_GraphTables*>(F->TablesFrame) : nullptr;
        if (!Tables || !F->CurrentBlock || F->CurrentBlock->GetSymbol() != Symbol) return;
        Done = true;
        TVectPicture* P = F->CurrentBlock->Picture;
        const TRect R = P->GetExtents(false);
        P->SelectInRect(R.Left - 10, R.Top - 10, R.Right + 10, R.Bottom + 10);
        BlockEditorHost()->SelectTableKind(Tables, Kind);
        Tables->T_Data->Repaint();
        Application->ProcessMessages();
        Leave(Dlg);
        if (Dlg->ModalResult() == mrNone) Dlg->Btn_Cancel->Click();
    });
    String Result;
    Sys->Edit(Symbol, true, Result);
    SetModalHook({});
    EXPECT_TRUE(Done);
}

// The reference points' options opened from the object tables' cell button, the product's way: Shown
// tells whether the dialog came, with which boxes checked; the second box checked and "OK" pressed, the
// options the button hands back.
struct TPointsOptions {
    bool Shown = false;
    uint64_t Checked = 0;
    bool Ok = false;
    Integer Options = 0;
};
TPointsOptions OpenPointsOptions() {
    TPointsOptions Out;
    const TModalHook Outer = GetModalHook();
    SetModalHook([&](const TModalEvent& E) {
        auto* D = dynamic_cast<TF_RefPointsOptions*>(E.Form);
        if (!D) {
            if (Outer) Outer(E);
            return;
        }
        if (E.Phase == TModalPhase::Opened) {
            Out.Shown = true;
            Out.Checked = D->DB_CheckBoxGroup->GetChecked();
        } else {
            D->DB_CheckBoxGroup->SetChecked(1 << 1);
            D->Btn_Ok->Click();
        }
    });
    Out.Ok = RefPointsOptionsDialog()(Out.Options);
    SetModalHook(Outer);
    return Out;
}
}  // namespace

// The object tables' records are the editor module's, shared by every drawing: a record linked to an
// object of the dialog's copy of a block lets go of it when the copy goes, by each way the dialog frees
// its copy (the current item kept with "OK", dropped with "X", another block chosen in the list, the
// dialog closed with "Anuluj"); the reference points' options, opened afterwards over no point, show no
// box checked and hand back the boxes checked.
TEST_F(BlockEditorTest, TheObjectTablesRecordsLetGoOfTheObjectsOfACopyThatGoes) {
    QTemporaryDir Dir;
    QProcess Make;
    Make.start(Python3(), {SourcePath("/tools/make_sample_catalogs.py"), Dir.path()});
    ASSERT_TRUE(Make.waitForFinished(60000) && Make.exitCode() == 0) << Make.readAllStandardError().toStdString();
    TSystemBlocks* Blocks = SystemBlocks();
    ASSERT_NE(Blocks, nullptr);
    Blocks->Load(Dir.path() + QLatin1Char('/'));
    TCat* Sys = Blocks->Cat_SystemBlocks;
    struct TTable {
        const char* Name;
        Integer Kind;
        TQVDBRecord* Record;
        const char* Symbol;  // a block with objects of that table
    } Tables[] = {{"texts", 1, Graph->R_TextItem, "GP_RES"},
                  {"graphics", 2, Graph->R_GraphItem, "ZAW_KUL"},
                  {"reference points", 3, Graph->R_RefPoint, "ZAW_KUL"}};
    const std::pair<const char*, std::function<void(TF_CatEx*)>> Ways[] = {
        {"OK", [](TF_CatEx* D) { D->SB_Ok->Click(); }},
        {"X", [](TF_CatEx* D) { D->SB_Cancel->Click(); }},
        {"another block", [](TF_CatEx* D) {
             TEditCatListBox* L = D->LB_Items;
             const Integer Row = L->ItemIndex() > 0 ? L->ItemIndex() - 1 : L->ItemIndex() + 1;
             L->SetTopIndex(Row);
             InputClick(L->Handle(), TPoint(5, L->ItemRect(Row).Top + 4));
             Application->ProcessMessages();
             EXPECT_EQ(L->ItemIndex(), Row);
         }},
        {"Anuluj", [](TF_CatEx* D) { D->Btn_Cancel->Click(); }}};
    for (const TTable& T : Tables)
        for (const auto& [Way, Leave] : Ways) {
            SCOPED_TRACE(std::string(T.Name) + ", " + Way);
            TObject* Linked = nullptr;
            bool OfTheCopy = false, Let = false;
            TPointsOptions Options;
            EditChoosingObjects(Sys, QString::fromLatin1(T.Symbol), T.Kind, [&](TF_CatEx* D) {
                auto* F = dynamic_cast<TF_CatPictureItem*>(D->ItemForm());
                Linked = T.Record->LinkObject();
                auto* O = dynamic_cast<TGraphObject*>(Linked);
                OfTheCopy = O && F && O->GetPicture() == F->CurrentBlock->Picture;
                Leave(D);
                if (D->ModalResult() != mrNone) return;
                Let = T.Record->LinkObject() == nullptr;
                Options = OpenPointsOptions();
            });
            EXPECT_TRUE(OfTheCopy) << Linked;
            if (std::string(Way) == "Anuluj") {
                Let = T.Record->LinkObject() == nullptr;
                Options = OpenPointsOptions();
            }
            EXPECT_TRUE(Let);
            EXPECT_TRUE(Options.Shown);
            EXPECT_EQ(Options.Checked, 0u);
            EXPECT_TRUE(Options.Ok);
            EXPECT_EQ(Options.Options, 1 << 1);
        }
}

// The system blocks' edit dialog opened the product's way on an 800x600 screen and on the usual one: the
// dialog fits the screen, and the block shown (the one the dialog opens at, then every block of the
// sample catalogue through a click on its row) lies inside its drawing window. The dialog sizes the item
// form after the form fitted its first block to a larger window: that block stood outside the window.
TEST_F(BlockEditorTest, OnEveryScreenSizeTheEditDialogShowsTheWholeBlockInItsWindow) {
    QTemporaryDir Dir;
    QProcess P;
    P.start(Python3(), {SourcePath("/tools/make_sample_catalogs.py"), Dir.path()});
    ASSERT_TRUE(P.waitForFinished(60000) && P.exitCode() == 0) << P.readAllStandardError().toStdString();
    TSystemBlocks* Blocks = SystemBlocks();
    ASSERT_NE(Blocks, nullptr);
    Blocks->Load(Dir.path() + QLatin1Char('/'));
    TCat* Sys = Blocks->Cat_SystemBlocks;
    ASSERT_GT(Sys->GetCount(), 0);
    const QString First = Sys->GetItem(0)->GetSymbol();
    for (const QSize Size : {QSize(800, 600), QSize(1024, 768)}) {
        SCOPED_TRACE(testing::Message() << Size.width() << "x" << Size.height());
        const QRect Work(0, 0, Size.width(), Size.height());
        SetScreenGeometry({TMonitorGeometry{QRect(QPoint(0, 0), Size), Work}});
        int Checked = 0;
        bool Done = false;
        SetModalHook([&](const TModalEvent& E) {
            auto* Dlg = dynamic_cast<TF_CatEx*>(E.Form);
            if (!Dlg || E.Phase != TModalPhase::Idle || Done) return;
            auto* F = dynamic_cast<TF_CatPictureItem*>(Dlg->ItemForm());
            if (!F || !F->CurrentBlock) return;
            Done = true;
            const TRect D = Dlg->BoundsRect();
            EXPECT_TRUE(D.Left >= Work.left() && D.Top >= Work.top() && D.Right <= Work.right() + 1 && D.Bottom <= Work.bottom() + 1)
                << D.Left << "," << D.Top << " " << D.Right << "," << D.Bottom;
            // Each block as a click on its row shows it.
            TEditCatListBox* L = Dlg->LB_Items;
            for (Integer Row = 0; Row < L->Items()->Count(); ++Row) {
                L->SetTopIndex(Row);
                InputClick(L->Handle(), TPoint(5, L->ItemRect(Row).Top + 4));
                Application->ProcessMessages();
                TBlock* B = F->CurrentBlock;
                if (!B || !F->DrawWnd->Picture()) continue;
                SCOPED_TRACE(B->GetSymbol().toStdString());
                const TRect X = B->Picture->GetExtents(false);
                if (X.Right <= X.Left && X.Bottom <= X.Top) continue;
                const TPoint A = F->DrawWnd->WorldToClient(TPoint(X.Left, X.Top));
                const TPoint Z = F->DrawWnd->WorldToClient(TPoint(X.Right, X.Bottom));
                const TRect Client = F->DrawWnd->ClientRect();
                EXPECT_GT(Client.Width(), 50);
                EXPECT_GT(Client.Height(), 50);
                for (const TPoint& Q : {A, Z}) {
                    EXPECT_TRUE(Q.X >= Client.Left && Q.X <= Client.Right && Q.Y >= Client.Top && Q.Y <= Client.Bottom)
                        << Q.X << "," << Q.Y << " in " << Client.Width() << "x" << Client.Height();
                }
                ++Checked;
            }
            Dlg->Btn_Cancel->Click();
        });
        String Result;
        Sys->Edit(First, true, Result);
        SetModalHook({});
        EXPECT_TRUE(Done);
        EXPECT_GT(Checked, 0);
    }
    ResetScreenGeometry();
}
