// The drawing properties dialog: OK writes the window's and the global settings and the current layer,
// Cancel and a failing check write nothing, the standard values, "apply to all views", a read-only
// window and the blank mono colour.
#include "GraphDialogsFixture.h"

#include "components/DBControls.h"
#include "components/ExtCheckBox.h"
#include "components/LookUpControls.h"
#include "components/Split.h"
#include "editor/graph/DrawProperties.h"
#include "platform/controls/StdCtrls.h"
#include "platform/system/MessageBox.h"

namespace {

using F = TF_DrawProperties;

struct TSnapshot {
    Integer Grid, Snap;
    bool ShowGrid, SnapOn, Orto, ConnSupport;
    TLayer* Layer;
    bool operator==(const TSnapshot&) const = default;
};

TEST_F(GraphDialogsTest, DrawPropertiesOkWritesWhatWasTypedAndCancelNothing) {
    Cfg[0]->SetGrid(10);
    Cfg[0]->SetSnap(5);
    Cfg[0]->SetShowGrid(false);
    Pic->SetCurLayer(Pic->FindLayer(QStringLiteral("A")));
    TGlobalDrawConfig* G = GlobalDrawConfig();
    G->Orto = false;
    auto Snap = [&] {
        return TSnapshot{Cfg[0]->Grid(), Cfg[0]->Snap(), Cfg[0]->ShowGrid(), Cfg[0]->SnapOn, G->Orto,
                         G->ConnSupport, Pic->CurLayer()};
    };
    const TSnapshot Before = Snap();
    struct TCase {
        const char* Name;
        int Result;
        bool Changed;
    } Cases[] = {{"Cancel", mrCancel, false}, {"OK", mrOk, true}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        QStringList Layers;
        OnForm<F>(
            [&](F* D) {
                EXPECT_EQ(D->Caption(), QStringLiteral("Właściwości rysowania"));
                for (Integer I = 0; I < D->CBX_Layers->Items()->Count(); ++I) Layers << D->CBX_Layers->Items()->Strings(I);
                EXPECT_EQ(D->CBX_Layers->ItemIndex(), Layers.indexOf(QStringLiteral("A")));
                EXPECT_EQ(D->ED_Grid->Text().trimmed(), QStringLiteral("10"));
                D->ED_Grid->SetText(QStringLiteral("25"));
                D->ED_Snap->SetText(QStringLiteral("2*4"));
                D->CB_ShowGrid->SetCheckedValue(true);
                D->CB_Orto->SetCheckedValue(true);
                D->CBX_Layers->SetItemIndex(Layers.indexOf(QStringLiteral("B")));
            },
            C.Result);
        EXPECT_EQ(RunDrawProperties(W[0]), C.Changed);
        EXPECT_EQ(Layers, (QStringList{QStringLiteral("0"), QStringLiteral("A"), QStringLiteral("B")}));
        if (!C.Changed) {
            EXPECT_EQ(Snap(), Before);
            continue;
        }
        EXPECT_EQ(Cfg[0]->Grid(), 25);
        EXPECT_EQ(Cfg[0]->Snap(), 8);
        EXPECT_TRUE(Cfg[0]->ShowGrid());
        EXPECT_TRUE(G->Orto);
        EXPECT_EQ(Pic->CurLayer(), Pic->FindLayer(QStringLiteral("B")));
        // The other window keeps its own settings.
        EXPECT_EQ(Cfg[1]->Grid(), 10);
        EXPECT_FALSE(Pic->Updating);
    }
}

// A value outside its field's limits keeps the dialog open with the field's message and writes nothing;
// the limits of the grid are 5..1000, the snap 1..1000, the scale 1..200.
TEST_F(GraphDialogsTest, DrawPropertiesCheckFailsAtTheLimitsAndWritesNothing) {
    struct TCase {
        const char* Edit;
        const char* Text;
        bool Passes;
    } Cases[] = {{"ED_Grid", "4", false},  {"ED_Grid", "5", true},   {"ED_Grid", "1001", false},
                 {"ED_Snap", "0", false},  {"ED_Snap", "1000", true}, {"ED_Scale", "201", false},
                 {"ED_Scale", "200", true}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::string(C.Edit) + " " + C.Text);
        Cfg[0]->SetGrid(10);
        Cfg[0]->SetSnap(5);
        Cfg[0]->SetShowGrid(false);
        TMessageBoxTestSink Boxes;
        bool StayedOpen = false;
        int Seen = 0;
        SetModalHook([&](const TModalEvent& E) {
            auto* D = dynamic_cast<F*>(E.Form);
            if (!D) return;
            if (E.Phase == TModalPhase::Opened) {
                dynamic_cast<TQVDBEdit*>(D->FindComponent(QString::fromLatin1(C.Edit)))->SetText(QString::fromLatin1(C.Text));
                D->CB_ShowGrid->SetCheckedValue(true);
            } else if (++Seen == 1) {
                E.Close(mrOk);
            } else if (Seen == 2) {
                StayedOpen = true;
                E.Close(mrCancel);
            }
        });
        const bool Ok = RunDrawProperties(W[0]);
        EXPECT_EQ(Ok, C.Passes);
        EXPECT_EQ(StayedOpen, !C.Passes);
        EXPECT_EQ(Boxes.Count() > 0, !C.Passes);
        EXPECT_EQ(Cfg[0]->ShowGrid(), C.Passes);
    }
}

TEST_F(GraphDialogsTest, DrawPropertiesStandardValuesOnAnEditableAndAReadOnlyWindow) {
    for (bool ReadOnly : {false, true}) {
        SCOPED_TRACE(ReadOnly ? "read-only" : "editable");
        W[0]->SetReadOnly(ReadOnly);
        Cfg[0]->SetShowGrid(true);
        Cfg[0]->SetHRulerVisible(false);
        Cfg[0]->SetVRulerVisible(false);
        Cfg[0]->SnapOn = false;
        Cfg[0]->SetGrid(40);
        GlobalDrawConfig()->Orto = true;
        GlobalDrawConfig()->MaxUndoLimit = 7;
        GlobalDrawConfig()->SelectedObjectColor = clRed;
        bool Enabled[5] = {};
        OnForm<F>(
            [&](F* D) {
                int I = 0;
                for (TControl* C : std::initializer_list<TControl*>{D->CB_SnapOn, D->ED_Snap, D->CB_Orto,
                                                                     D->CB_ConnSupport, D->CB_DrawInsertingObject})
                    Enabled[I++] = C->Enabled();
                EXPECT_EQ(D->CBX_Layers->Items()->Count() == 0, ReadOnly);
                D->Btn_SetDefaultProperites->Click();
                EXPECT_EQ(D->ED_LightGrayLevel->Text().trimmed(), QStringLiteral("230"));
                EXPECT_EQ(D->QVShape1->Brush()->Color(), TColor(RGB(230, 230, 230)));
            },
            mrOk);
        ASSERT_TRUE(RunDrawProperties(W[0]));
        for (bool E : Enabled) EXPECT_EQ(E, !ReadOnly);
        EXPECT_FALSE(Cfg[0]->ShowGrid());
        EXPECT_EQ(Cfg[0]->Grid(), 10);
        EXPECT_EQ(Cfg[0]->Snap(), 5);
        EXPECT_EQ(Cfg[0]->HRulerVisible(), !ReadOnly);
        EXPECT_EQ(Cfg[0]->VRulerVisible(), !ReadOnly);
        // Snapping and ortho take the standard values; a read-only window cannot change them.
        EXPECT_EQ(Cfg[0]->SnapOn, !ReadOnly);
        EXPECT_EQ(GlobalDrawConfig()->Orto, ReadOnly);
        EXPECT_EQ(GlobalDrawConfig()->MaxUndoLimit, 1000);
        EXPECT_EQ(GlobalDrawConfig()->SelectedObjectColor, clGreen);
        EXPECT_EQ(GlobalDrawConfig()->LightGrayLevel(), 230);
    }
}

TEST_F(GraphDialogsTest, DrawPropertiesApplyToAllViewsGivesEveryWindowTheSameSettings) {
    for (bool All : {false, true}) {
        SCOPED_TRACE(All ? "all" : "this one");
        for (TDrawWndConfig* C : Cfg) {
            C->SetGrid(10);
            C->SetSnap(5);
            C->SetHRulerVisible(true);
        }
        Cfg[1]->SetGrid(50);  // unchanged in the dialog, it still goes to the other windows
        OnForm<F>(
            [&](F* D) {
                D->ED_Snap->SetText(QStringLiteral("20"));
                D->CB_HRulerVisible->SetCheckedValue(false);
                D->CB_ApplyToAll->SetCheckedValue(All);
            },
            mrOk);
        ASSERT_TRUE(RunDrawProperties(W[0]));
        EXPECT_EQ(Cfg[0]->Snap(), 20);
        EXPECT_FALSE(Cfg[0]->HRulerVisible());
        EXPECT_EQ(Cfg[1]->Snap(), All ? 20 : 5);
        EXPECT_EQ(Cfg[1]->Grid(), All ? 10 : 50);
        EXPECT_EQ(Cfg[1]->HRulerVisible(), !All);
    }
}

TEST_F(GraphDialogsTest, DrawPropertiesBlankMonoColourBecomesTheDefault) {
    GlobalDrawConfig()->SetDefMonoColor(TColor(255));
    OnForm<F>(
        [&](F* D) {
            D->ED_DefMonoColor->SetText(QStringLiteral("  "));
            D->ED_DefMonoColorExit(D->ED_DefMonoColor);
            EXPECT_EQ(D->ED_DefMonoColor->Text(), QStringLiteral("8421504"));
        },
        mrOk);
    ASSERT_TRUE(RunDrawProperties(W[0]));
    EXPECT_EQ(GlobalDrawConfig()->DefMonoColor, TColor(8421504));
}

// The drawing window's properties command opens the dialog and takes its answer.
TEST_F(GraphDialogsTest, TheWindowsPropertiesCommandOpensTheDialog) {
    ASSERT_TRUE(TDrawWnd::RunPropertiesDialog);
    bool Shown = false;
    OnForm<F>([&](F* D) { Shown = D->Window() == W[1]; }, mrCancel);
    W[1]->OnEditProperties = [](TDrawWnd*, bool& UseDefault) { UseDefault = true; };
    W[1]->EditProperties();
    EXPECT_TRUE(Shown);
}

// The zoom typed is the window's zoom, also when it equals what the configuration stored before the
// window was zoomed elsewhere; the base layer "0" is on the layer list and shown as the current one.
TEST_F(GraphDialogsTest, DrawPropertiesScaleFollowsTheWindowAndTheBaseLayerIsListed) {
    Pic->SetCurLayer(Pic->BaseLayer);
    Cfg[0]->SetScale(100);
    struct TCase {
        double Zoom;       // per cent the window shows before
        const char* Typed;
        double Want;       // per cent after OK
    } Cases[] = {{64, "100", 100}, {150, "100", 100}, {64, "64", 64}, {100, "50", 50}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Typed);
        W[0]->SetScale(100.0 / C.Zoom);
        QStringList Layers;
        String Shown;
        OnForm<F>(
            [&](F* D) {
                for (Integer I = 0; I < D->CBX_Layers->Items()->Count(); ++I) Layers << D->CBX_Layers->Items()->Strings(I);
                Shown = D->CBX_Layers->Text();
                D->ED_Scale->SetText(QString::fromLatin1(C.Typed));
            },
            mrOk);
        EXPECT_TRUE(RunDrawProperties(W[0]));
        // The window fits the zoom to its pixels: within one per cent.
        EXPECT_NEAR(100.0 / W[0]->Scale(), C.Want, 1.5);
        EXPECT_NEAR(Cfg[0]->GetScale(), C.Want, 1.5);
        EXPECT_EQ(Layers, (QStringList{QStringLiteral("0"), QStringLiteral("A"), QStringLiteral("B")}));
        EXPECT_EQ(Shown, QStringLiteral("0"));
        EXPECT_EQ(Pic->CurLayer(), Pic->BaseLayer);
    }
}

// Every caption of the dialog fits its control, and no label's text runs into another control: the
// widths are measured with the controls' own fonts, as the dialog paints them.
TEST_F(GraphDialogsTest, DrawPropertiesCaptionsFitAndNoLabelRunsIntoAControl) {
    QStringList Faults;
    OnForm<F>([&](F* D) { Faults = LayoutFaults(D); }, mrCancel);
    RunDrawProperties(W[0]);
    EXPECT_TRUE(Faults.isEmpty()) << Faults.join(QLatin1Char('\n')).toStdString();
}

// "Styl linii przesuwanych" shows the chosen pen style as a line in its combo, not the style's number.
TEST_F(GraphDialogsTest, DrawPropertiesMovingPenStyleComboShowsTheLine) {
    int OnLine = 0, Elsewhere = -1;
    OnForm<F>(
        [&](F* D) {
            TQVDBLookUpComboBox* C = D->CB_MoveingObjectPenStyle;
            ASSERT_NE(C->LookUp(), nullptr);
            ASSERT_GE(C->ItemIndex(), 0);
            TBitmap B;
            B.SetSize(100, 16);
            B.Canvas()->Brush()->SetColor(clWhite);
            B.Canvas()->FillRect(TRect(0, 0, 100, 16));
            B.Canvas()->Font()->SetColor(clBlack);
            // The closed combo's face, as the combo has its item drawn.
            C->LookUp()->DrawItem(C, B.Canvas(), 2, 0, 0, TRect(0, 0, 100, 16), 0, C->ItemIndex(), C->DisplayStyle());
            Elsewhere = 0;
            for (int Y = 0; Y < 16; ++Y)
                for (int X = 0; X < 100; ++X)
                    (Y == 8 ? OnLine : Elsewhere) += ColorToRGB(B.Canvas()->Pixels(X, Y)) == ColorToRGB(clBlack);
        },
        mrCancel);
    RunDrawProperties(W[0]);
    EXPECT_GT(OnLine, 20);
    EXPECT_EQ(Elsewhere, 0);
}

}  // namespace
