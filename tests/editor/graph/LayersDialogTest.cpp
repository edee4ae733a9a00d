// The layer table editor driven headless: what each mode offers, cells typed into the table change the
// drawing's layers, adding, removing, moving and picking, standard settings, and closing without a pick.
#include "editor/graph/DMGraph.h"
#include "editor/graph/LayerTableEditor.h"

#include "CellEditorInk.h"
#include "TestSupport.h"

#include "catalog/DMActions.h"
#include "catalog/DMSystem.h"
#include "drawing/DrawState.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "editor/window/DrawWnd.h"
#include "objects/Collections.h"
#include "objects/tools/Settings.h"
#include "platform/controls/Buttons.h"
#include "platform/core/Collation.h"
#include "platform/system/MessageBox.h"
#include "platform/system/Registry.h"
#include "platform/windows/TestServices.h"
#include "server/ServerPaths.h"
#include "tables/TabView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

class LayersDialog : public ::testing::Test {
protected:
    void SetUp() override {
        SetRegistryFolder(TestTempFolder() + QStringLiteral("/registry"));
        CreateSettingsStores();
        CatDir = QStringLiteral("/nonexistent/folder/");
        System = Create<TDM_System>(nullptr);
        Actions = Create<TDM_Actions>(nullptr);
        Graph = Create<TDM_Graph>(nullptr);
        SetModalHook([this](const TModalEvent& E) {
            if (E.Kind != TModalKind::Form || E.Phase != TModalPhase::Idle || Steps.empty()) return;
            auto Step = std::move(Steps.front());
            Steps.erase(Steps.begin());
            Step(static_cast<TF_Layers*>(E.Form));
        });
        Picture = new TVectPicture();
        for (const char* N : {"Ściany", "Okna", "Opisy"}) Picture->NewLayer(QString::fromUtf8(N));
        Picture->SetActiveLayer(Layer("Ściany"));
    }
    void TearDown() override {
        SetModalHook(nullptr);
        EXPECT_TRUE(Steps.empty()) << Steps.size() << " steps not run";
        delete Picture;
        FreeObject(Graph);
        FreeObject(Actions);
        FreeObject(System);
        FreeSettingsStores();
        SetRegistryFolder(QString());
        ResetTestServices();
    }
    TLayer* Layer(const char* Name) const { return Picture->FindLayer(QString::fromUtf8(Name)); }
    std::vector<String> UserLayerNames() const {
        std::vector<String> R;
        for (TLayer* L : Picture->Layers)
            if (L->UserLayer()) R.push_back(L->GetName());
        return R;
    }
    static Integer ViewCol(TF_Layers* F, const char* Field) {
        TCustomQVDBRecord* R = F->TD_Layers->QVDBRecord();
        for (Integer I = 0; I < R->GetFieldCount(); ++I)
            if (R->GetField(I)->Name() == QLatin1String(Field)) return F->TD_Layers->DataToViewCol(I);
        return -1;
    }
    static bool Type(TF_Layers* F, Integer Row, const char* Field, const String& Text) {
        F->Tab1->CloseEditor();
        return F->TD_Layers->ChangeCell(Row, ViewCol(F, Field), AnsiUpperCase(Text), Text);
    }
    void Then(std::function<void(TF_Layers*)> Step) { Steps.push_back(std::move(Step)); }

    std::vector<std::function<void(TF_Layers*)>> Steps;
    TMessageBoxTestSink Boxes;
    TDM_System* System = nullptr;
    TDM_Actions* Actions = nullptr;
    TDM_Graph* Graph = nullptr;
    TVectPicture* Picture = nullptr;
};

TEST_F(LayersDialog, EachModeOffersItsButtons) {
    struct TCase {
        Byte Mode;
        bool Select, Rows, OkCancel, ReadOnly;
    } Cases[] = {{0, true, true, false, false},  {1, true, true, false, false},  {2, false, true, false, false},
                 {3, true, true, false, false},  {4, false, false, false, false}, {5, false, false, false, true},
                 {6, false, false, true, false}};
    TObjectCollection List;
    for (TLayer* L : Picture->Layers)
        if (L->UserLayer()) List.Insert(L);
    for (const TCase& C : Cases) {
        std::unique_ptr<TF_Layers, TFreeObject> F(Create<TF_Layers>(nullptr, &List, nullptr, Layer("Okna"), C.Mode));
        EXPECT_EQ(F->Caption(), QStringLiteral("Warstwy rysunku"));
        EXPECT_EQ(F->HelpContext(), 62190);
        EXPECT_EQ(F->Btn_Select->Visible(), C.Select) << int(C.Mode);
        for (TControl* B : std::initializer_list<TControl*>{F->Btn_Add, F->Btn_Remove, F->SBtn_Up, F->SBtn_Down})
            EXPECT_EQ(B->Visible(), C.Rows) << int(C.Mode) << " " << B->Name().toStdString();
        EXPECT_EQ(F->Btn_Ok->Visible(), C.OkCancel) << int(C.Mode);
        EXPECT_EQ(F->Btn_Cancel->Visible(), C.OkCancel) << int(C.Mode);
        EXPECT_EQ(F->Tab1->ReadOnly(), C.ReadOnly) << int(C.Mode);
        EXPECT_FALSE(F->Btn_StandardLayers->Visible());
        EXPECT_EQ(Graph->LayerList, &List);
        // Entering a removable layer's row offers removal only where the mode edits rows.
        F->TD_LayersCellEnter(F->TD_Layers, 1, 1);
        EXPECT_EQ(bool(F->TD_Layers->OnDelRow), C.Mode <= 3) << int(C.Mode);
        EXPECT_EQ(F->TD_Layers->GetCount(), 3);
        F.reset();
        EXPECT_EQ(Graph->LayerList, nullptr);
    }
    // Mode 6 has the narrow set of columns, the name 50 characters wide.
    std::unique_ptr<TF_Layers, TFreeObject> F(Create<TF_Layers>(nullptr, &List, nullptr, nullptr, 6));
    EXPECT_EQ(Graph->R_Layer->FindField(QStringLiteral("PF_LName"))->TabDisplayLength(), 50);
    EXPECT_FALSE(Graph->R_Layer->FindField(QStringLiteral("PF_LFontName"))->Visible());
    EXPECT_EQ(Graph->R_Layer->FindField(QStringLiteral("PF_LPenColor"))->LookUp(), Graph->LUp_DWGColor);
    F.reset();
    EXPECT_EQ(Graph->R_Layer->FindField(QStringLiteral("PF_LName"))->TabDisplayLength(), 32);
    EXPECT_TRUE(Graph->R_Layer->FindField(QStringLiteral("PF_LFontName"))->Visible());
    List.DeleteAll();
}

TEST_F(LayersDialog, TypedCellsChangeTheLayersAndSelectPicksOne) {
    Then([&](TF_Layers* F) {
        EXPECT_EQ(F->Tab1->Current().Y, 0);  // mode 0 starts on the active layer
        EXPECT_TRUE(Type(F, 1, "PF_LName", QStringLiteral("Okna nowe")));
        // Another layer's name is refused: the layer keeps its name.
        Boxes.Clear();
        EXPECT_FALSE(Type(F, 2, "PF_LName", QStringLiteral("Ściany")));
        EXPECT_EQ(Boxes.Count(), 1);
        EXPECT_TRUE(Type(F, 2, "PF_LVisible", QStringLiteral("N")));
        EXPECT_TRUE(Type(F, 2, "PF_LFrozen", QStringLiteral("T")));
        F->Tab1->GoToCell(1, 1);
        F->Btn_SelectClick(F->Btn_Select);
    });
    TLayer* Okna = Layer("Okna");
    TLayer* Picked = Graph->EditPictureLayers(Picture, QStringLiteral("Okna"), 0);
    EXPECT_EQ(Picked, Okna);
    EXPECT_EQ(Okna->GetName(), QStringLiteral("Okna nowe"));
    EXPECT_FALSE(Layer("Opisy")->Visible());
    EXPECT_TRUE(Layer("Opisy")->Frozen());
    EXPECT_EQ(Picture->ActiveLayer, Okna);
    EXPECT_EQ(Graph->LayerList, nullptr);
}

// A drawing without user layers (every block of the samples) gets its first layer from "Dodaj", kept
// after "Zamknij" and after "Wybierz" (which picks it). The dialog's list was empty, so the new row was a
// layer of no drawing, and closing dropped it without a word.
TEST_F(LayersDialog, TheFirstLayerOfADrawingWithoutUserLayersIsKept) {
    for (bool Pick : {false, true}) {
        SCOPED_TRACE(Pick ? "Wybierz" : "Zamknij");
        auto* Block = new TVectPicture();
        ASSERT_EQ(std::count_if(Block->Layers.begin(), Block->Layers.end(), [](TLayer* L) { return L->UserLayer(); }), 0);
        String Added;
        Then([&](TF_Layers* F) {
            F->Btn_Add->Click();
            ASSERT_EQ(F->TD_Layers->GetCount(), 1);
            Added = F->RowLayer(0)->GetName();
            F->Tab1->GoToCell(0, 1);
            if (Pick) F->Btn_Select->Click();
            else F->Btn_Close->Click();
        });
        TLayer* Result = Graph->EditPictureLayers(Block, String(), 0);
        std::vector<TLayer*> User;
        for (TLayer* L : Block->Layers)
            if (L->UserLayer()) User.push_back(L);
        ASSERT_EQ(User.size(), 1u);
        EXPECT_EQ(User[0]->GetName(), Added);
        EXPECT_EQ(User[0]->Picture, Block);
        if (Pick) {
            EXPECT_EQ(Result, User[0]);
        }
        delete Block;
    }
}

TEST_F(LayersDialog, ClosingWithoutAPickKeepsTheActiveLayer) {
    Then([&](TF_Layers* F) { F->SetModalResult(mrCancel); });
    TLayer* Active = Picture->ActiveLayer;
    // The layer it started on comes back.
    EXPECT_EQ(Graph->EditPictureLayers(Picture, String(), 0), Active);
    EXPECT_EQ(Picture->ActiveLayer, Active);
    EXPECT_EQ(UserLayerNames(), (std::vector<String>{QStringLiteral("Ściany"), QStringLiteral("Okna"), QStringLiteral("Opisy")}));
    // A pick by name (mode 1) starts on the named layer.
    Then([&](TF_Layers* F) {
        EXPECT_EQ(F->Tab1->Current().Y, 2);
        F->Btn_SelectClick(F->Btn_Select);
    });
    Picture->OnEditLayers = [this](TObject*, const String& Name, Integer Mode, bool& UseDefault, TLayer*& Result) {
        UseDefault = false;
        Result = Graph->EditPictureLayers(Picture, Name, Mode);
    };
    EXPECT_EQ(Picture->PickLayer(QStringLiteral("Opisy")), Layer("Opisy"));
    EXPECT_EQ(Picture->ActiveLayer, Active);
}

// A drawing without its own layer handler reaches the dialog itself: a pick by name, and the
// layer command that makes the chosen layer active.
TEST_F(LayersDialog, TheDrawingsOwnCommandsOpenTheDialog) {
    int Shown = 0;
    Then([&](TF_Layers* F) {
        ++Shown;
        EXPECT_EQ(F->Mode, 1);
        EXPECT_EQ(F->Tab1->Current().Y, 2);
        F->Btn_SelectClick(F->Btn_Select);
    });
    EXPECT_EQ(Picture->PickLayer(QStringLiteral("Opisy")), Layer("Opisy"));
    Then([&](TF_Layers* F) {
        ++Shown;
        EXPECT_EQ(F->Mode, 0);
        F->Tab1->GoToCell(1, 2);
        F->Btn_SelectClick(F->Btn_Select);
    });
    Picture->EditLayersSetActive();
    EXPECT_EQ(Shown, 2);
    EXPECT_EQ(Picture->ActiveLayer, Layer("Okna"));
}

TEST_F(LayersDialog, AddRemoveAndMoveGoIntoTheDrawing) {
    Layer("Okna")->SetCanRemove(false);
    Then([&](TF_Layers* F) {
        // Add before row 1.
        F->Tab1->GoToCell(1, 1);
        F->Btn_AddClick(F->Btn_Add);
        EXPECT_EQ(F->TD_Layers->GetCount(), 4);
        // Move the new layer down one place.
        F->Tab1->GoToCell(1, 1);
        F->TD_LayersCellEnter(F->TD_Layers, 1, 1);
        F->SBtn_DownClick(F->SBtn_Down);
        EXPECT_EQ(F->Tab1->Current().Y, 2);
        // "Okna" (now row 1) is predefined: 20117 and nothing changes.
        F->Tab1->GoToCell(1, 1);
        F->TD_LayersCellEnter(F->TD_Layers, 1, 1);
        EXPECT_FALSE(F->Btn_Remove->Enabled());
        Boxes.Clear();
        bool Ok = true;
        F->TD_LayersDelRow(F->TD_Layers, 1, Ok);
        EXPECT_FALSE(Ok);
        ASSERT_EQ(Boxes.Count(), 1);
        EXPECT_EQ(Boxes.Last().Text, QStringLiteral("Warstwa 'Okna' nie może być usunięta."));
        // "Opisy" (row 3) goes after the question is answered Yes.
        Boxes.Clear();
        Boxes.QueueAnswer(IDYES);
        F->Tab1->GoToCell(3, 1);
        F->TD_LayersCellEnter(F->TD_Layers, 3, 1);
        EXPECT_TRUE(F->Btn_Remove->Enabled());
        F->Btn_RemoveClick(F->Btn_Remove);
        ASSERT_EQ(Boxes.Count(), 1);
        EXPECT_TRUE(Boxes.Last().Text.startsWith(QStringLiteral("Operacji usunięcia warstwy nie będzie można cofnąć. Jeżeli na warstwie 'Opisy'")));
        F->SetModalResult(mrCancel);
    });
    Graph->EditPictureLayers(Picture, String(), 2);
    EXPECT_EQ(UserLayerNames(),
              (std::vector<String>{QStringLiteral("Ściany"), QStringLiteral("Okna"), QStringLiteral("Nowa warstwa 1")}));
    EXPECT_EQ(Layer("Opisy"), nullptr);
}

TEST_F(LayersDialog, BlockDrawingsOpenInMode3AndResultsInMode4) {
    Byte Seen = 255;
    Then([&](TF_Layers* F) {
        Seen = F->Mode;
        F->SetModalResult(mrCancel);
    });
    Picture->SetSystemEdit(true);
    Graph->EditPictureLayers(Picture, String(), 2);
    EXPECT_EQ(Seen, 3);
    Then([&](TF_Layers* F) {
        Seen = F->Mode;
        F->SetModalResult(mrCancel);
    });
    Picture->SetSystemEdit(false);
    Picture->ResultPicture = true;
    Graph->EditPictureLayers(Picture, String(), 1);
    EXPECT_EQ(Seen, 4);
}

TEST_F(LayersDialog, StandardSettingsAddMissingLayersWhereAddingIsOffered) {
    TObjectCollection Standard;
    auto* S1 = new TCustomLayer();
    S1->SetName(QStringLiteral("Okna"));
    S1->PenColor = 0x0000FF;
    auto* S2 = new TCustomLayer();
    S2->SetName(QStringLiteral("Drzwi"));
    S2->FontSize = 14;
    Standard.Insert(S1);
    Standard.Insert(S2);
    for (Byte Mode : {Byte(2), Byte(4)}) {
        TObjectCollection List;
        for (TLayer* L : Picture->Layers)
            if (L->UserLayer()) List.Insert(L);
        Then([&](TF_Layers* F) {
            EXPECT_TRUE(F->Btn_StandardLayers->Visible());
            Boxes.QueueAnswer(IDYES);
            F->Btn_StandardLayersClick(F->Btn_StandardLayers);
            F->SetModalResult(mrCancel);
        });
        Graph->ShowLayersDialog(&List, &Standard, Mode, nullptr);
        EXPECT_EQ(Layer("Okna")->PenColor, 0x0000FF);
        if (Mode == 2) {
            ASSERT_EQ(List.Count(), 4);
            auto* Last = static_cast<TLayer*>(List.At(3));
            EXPECT_EQ(Last->GetName(), QStringLiteral("Drzwi"));
            EXPECT_EQ(Last->FontSize, 14);
            EXPECT_EQ(Last->Picture, Picture);
        }
        List.DeleteAll();
        // The appended layer is taken out again so that the next mode starts from three.
        if (TLayer* D = Layer("Drzwi")) {
            Picture->RemoveLayer(D);
            delete D;
        }
        Layer("Okna")->PenColor = 0;
    }
}

TEST_F(LayersDialog, InsertingIntoCustomLayersMakesACustomLayer) {
    TObjectCollection List;
    auto* C = new TCustomLayer();
    C->SetName(QStringLiteral("DXF"));
    List.Insert(C);
    Then([&](TF_Layers* F) {
        F->Tab1->GoToCell(0, 1);
        F->Btn_AddClick(F->Btn_Add);
        F->SetModalResult(mrCancel);
    });
    Graph->ShowLayersDialog(&List, nullptr, 2, nullptr);
    ASSERT_EQ(List.Count(), 2);
    EXPECT_EQ(List.At(0)->ClassType(), TCustomLayer::StaticClass());
    EXPECT_EQ(static_cast<TCustomLayer*>(List.At(0))->GetName(), QStringLiteral("Nowa warstwa 1"));
}

// A removed layer's objects are freed: the window's object under the pointer, the drawing's found and
// hot object and the graphics table's row of the selected one must all let go of them, and the layer
// the dialog started on, once removed, is not handed back (the sanitizer build sees any later use).
TEST_F(LayersDialog, RemovingALayerLetsGoOfItsObjectsAndIsNotHandedBack) {
    Graph->AttachPicture(Picture);
    auto* Host = new TForm(Application, TCustomForm::TCreateNew{});
    Host->AfterConstruction();
    Host->SetBounds(0, 0, 500, 400);
    auto* Config = new TDrawWndConfig(Host);
    auto* Wnd = new TDrawWnd(Host);
    Wnd->SetParent(Host);
    Wnd->SetBounds(0, 0, 400, 300);
    Wnd->SetDrawConfig(Config);
    Wnd->SetPicture(Picture);
    Host->Show();
    Application->ProcessMessages();
    Wnd->SetScale(1);
    Wnd->ZoomToRect(-200, -150, 200, 150);
    // The select tool over every kind, the window focused: the pointer finds what it is over.
    TGlobalDrawConfig* G = GlobalDrawConfig();
    G->SelMode = smSelect;
    DrawState().PickKinds.set();
    Wnd->SetFocus();
    Application->ProcessMessages();
    auto* Line = new TLineObject(-200, 0, 200, 0);
    Layer("Okna")->AddObject(Line);
    auto* Kept = new TLineObject(-200, 100, 200, 100);
    Layer("Opisy")->AddObject(Kept);
    Picture->SelectObject(Line, false);
    Picture->SelectObject(Kept, false);
    ASSERT_EQ(Graph->GraphItems->Count(), 2);
    const TPoint Over = Wnd->WorldToScreen(TPoint(100, 0));
    InputMouseMove(Over);
    Application->ProcessMessages();
    ASSERT_EQ(Wnd->ObjectUnderCursor, Line);
    Picture->SetFoundObject(Line);
    Picture->SetActiveLayer(Layer("Okna"));

    // "Okna" is the layer the dialog starts on; it goes, and the dialog is closed without a pick.
    Then([&](TF_Layers* F) {
        EXPECT_EQ(F->Tab1->Current().Y, 1);
        Boxes.QueueAnswer(IDYES);
        F->TD_LayersCellEnter(F->TD_Layers, 1, 1);
        F->Btn_RemoveClick(F->Btn_Remove);
        F->SetModalResult(mrCancel);
    });
    EXPECT_EQ(Graph->EditPictureLayers(Picture, String(), 0), nullptr);
    EXPECT_EQ(Layer("Okna"), nullptr);
    EXPECT_EQ(Picture->ActiveLayer, nullptr);
    EXPECT_EQ(Wnd->ObjectUnderCursor, nullptr);
    EXPECT_EQ(Picture->FoundObject, nullptr);
    EXPECT_EQ(Picture->HotObject, nullptr);
    // The other layer's object was deselected with the drawing's selection, and the tables followed.
    EXPECT_EQ(Graph->GraphItems->Count(), 0);
    EXPECT_TRUE(Picture->Selection.empty());
    // The pointer moves over where the line was and onto the kept one.
    InputMouseMove(TPoint(Over.X + 1, Over.Y));
    InputMouseMove(Wnd->WorldToScreen(TPoint(100, 100)));
    Application->ProcessMessages();
    EXPECT_EQ(Wnd->ObjectUnderCursor, Kept);
    Wnd->SetPicture(nullptr);
    G->SetDefaults();
    FreeObject(Host);
    Application->ProcessMessages();
}

}  // namespace

// The cell editor shows its cell's text whole in every cell of the layer dialog, opened as the drawing's
// layer command opens it and walked with the keys a user moves by (Right along the first row, Down through
// each column): inside its frame the editor's picture is its text drawn alone, pixel for pixel, and it lies
// over its cell. The layers' names, colours and fonts give accented capitals, descenders and texts longer
// than their columns. The editor cut the accent of "Ś" under its frame (the free face that stands in for
// Courier New draws it above its ascent) and showed "Czarny" in the five characters of "Kolor" as "Czarn".
TEST_F(LayersDialog, EveryCellEditorShowsItsWholeText) {
    Layer("Ściany")->FontName = QStringLiteral("Times New Roman");
    Layer("Okna")->SetPenColor(0x800080);
    Layer("Okna")->SetBrushColor(0x008080);
    Layer("Opisy")->SetPenColor(0x0000FF);
    Picture->NewLayer(QStringLiteral("Żółte ogrodzenie"));
    int Cells = 0;
    auto Walk = [&](TF_Layers* F) {
        TTab* T = F->Tab1;
        const Integer Rows = F->TD_Layers->GetCount();
        ASSERT_EQ(Rows, 4);
        auto Key = [](WORD K) {
            InputKeyPress(K);
            Application->ProcessMessages();
        };
        // From the first cell of the first row.
        while (T->Current().Y > 0) Key(VK_UP);
        while (T->Current().X > 0) Key(VK_LEFT);
        // Right from the last column goes on to the next row's first.
        for (Integer Col = 0; T->Current() == TPoint(Col, 0); ++Col) {
            for (Integer Row = 0; Row < Rows; ++Row) {
                if (Row > 0) Key(VK_DOWN);
                TTabEdit* E = T->Editor();
                ASSERT_TRUE(E) << Col << "," << Row;
                ASSERT_EQ(E->Cell(), TPoint(Col, Row));
                SCOPED_TRACE(testing::Message() << "column " << Col << ", row " << Row << ": " << E->GetText().toStdString());
                const TRect Cell = T->CellRect(Col, Row, Col, Row);
                ExpectEditorOverItsCellWithItsWholeText(E, Cell);
                ++Cells;
            }
            for (Integer Row = 1; Row < Rows; ++Row) Key(VK_UP);
            Key(VK_RIGHT);
        }
    };
    Then([&](TF_Layers* F) {
        Walk(F);
        F->SetModalResult(mrCancel);
    });
    Graph->EditPictureLayers(Picture, String(), 0);
    // The layer's glyph, name, line style, width and colour, fill colour, font name, style and size, the
    // four flags.
    EXPECT_EQ(Cells, 4 * 13);
}
