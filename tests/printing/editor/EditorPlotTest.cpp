// Plotting with the editor module: the plot format dialog goes through the module's plot record and its
// lists, the current drawing's plot preview keeps its layout under "SysPlotLayout", and the preview's
// layer command opens the layer dialog and hands the edited layers to the job's other drawings.
#include "DialogSupport.h"
#include "DrawTestSupport.h"

#include "editor/graph/DMGraph.h"
#include "editor/graph/LayerTableEditor.h"
#include "drawing/config/DrawConfig.h"
#include "editor/window/DrawWnd.h"

#include "catalog/DMSystem.h"
#include "components/Edits.h"
#include "components/LookUpControls.h"
#include "components/LookUps.h"
#include "components/Records.h"
#include "drawing/DrawState.h"
#include "drawing/Layer.h"
#include "drawing/VectPicture.h"
#include "platform/controls/StdCtrls.h"
#include "printing/PlotDialogs.h"
#include "printing/PlotPreview.h"
#include "server/ServerPaths.h"

#include <memory>

namespace {

class EditorPlot : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        SavedCatDir = CatDir;
        CatDir = QStringLiteral("/nonexistent/folder/");
        Graph.reset(Create<TDM_Graph>(nullptr));
    }
    void TearDown() override {
        Graph.reset();
        CatDir = SavedCatDir;
        DialogTest::TearDown();
    }
    TCustomQVField* Field(const char* Name) { return Graph->R_PLO_Plot->FindField(QString::fromLatin1(Name)); }
    String SavedCatDir;
    std::unique_ptr<TDM_Graph, TFreeObject> Graph;
};

// The dialog lists the record's printers, scales and colour modes, shows the layout as the record reads
// it, writes OK through the record's fields, and gives the record and the lists back when it goes.
TEST_F(EditorPlot, PlotFormatGoesThroughTheEditorsPlotRecord) {
    TVectPicturesPlotData* Job = Graph->CurentPicturePlotData;
    TPictureLayOut* L = Graph->CurentPicturePlotLayout;
    ASSERT_TRUE(Job && L && Graph->R_PLO_Plot && Graph->PLO_Plot);
    ASSERT_EQ(PlotRecord().Record, Graph->R_PLO_Plot);
    EXPECT_EQ(Graph->R_PLO_Plot->LinkObject(), Graph->PLO_Plot);
    L->StandardScale = -1;
    L->Scale = 250;
    L->SetColorMode(2);
    Then([&](TForm* F) {
        auto* D = dynamic_cast<TF_PlotFormat*>(F);
        ASSERT_TRUE(D);
        EXPECT_EQ(D->Record(), Graph->R_PLO_Plot);
        // Linked to the layout edited; the printer lists are the record's.
        EXPECT_EQ(Graph->R_PLO_Plot->LinkObject(), L);
        ASSERT_TRUE(System->LUp_Printers);
        EXPECT_EQ(Field("PF_PrinterIndex")->LookUp(), System->LUp_Printers);
        EXPECT_EQ(D->CB_Printer->LookUp(), System->LUp_Printers);
        EXPECT_EQ(D->CB_PaperSize->LookUp(), System->LUp_PaperSize);
        // The scale rows of the editor's list, the user scale shown as typed.
        auto* Rows = Find<TComboBox>(F, "CB_StandardScale");
        ASSERT_EQ(Rows->Items()->Count(), Graph->LUp_PlotScale->GetCount());
        EXPECT_EQ(Rows->Items()->Strings(8), QStringLiteral("Wypełnij kartkę"));
        EXPECT_EQ(D->ScaleIds()[size_t(Rows->ItemIndex())], -1);
        EXPECT_EQ(D->ED_PlotScale->Text().trimmed(), QStringLiteral("250"));
        // The colour rows of the plot colour list: colour, grey, darker grey, black and white.
        auto* Colors = Find<TComboBox>(F, "CB_ColorMode");
        ASSERT_EQ(Colors->Items()->Count(), 4);
        EXPECT_EQ(D->ColorIds(), (std::vector<Integer>{1, 2, 3, 4}));
        EXPECT_EQ(D->ColorIds()[size_t(Colors->ItemIndex())], 2);
        // The job of the current drawing chooses what to plot.
        EXPECT_TRUE(D->RB_PlotWindow->Enabled());
        Rows->SetItemIndex(2);
        D->CB_StandardScaleChange(Rows);
        EXPECT_EQ(D->ED_PlotScale->Text(), QStringLiteral("  50"));
        Colors->SetItemIndex(2);
        D->RB_Landscape->SetCheckedValue(true);
        D->RB_PlotWindow->SetCheckedValue(true);
        D->ED_MargL->SetText(QStringLiteral("3"));
        F->SetModalResult(mrOk);
    });
    Job->PlotFormat();
    EXPECT_EQ(L->StandardScale, 50);
    EXPECT_EQ(L->Scale, 50);
    EXPECT_EQ(L->ColorMode(), 3);
    EXPECT_EQ(L->Orientation, 2);
    EXPECT_TRUE(L->PlotWindow);
    EXPECT_FALSE(L->PlotAll);
    EXPECT_DOUBLE_EQ(L->MargL(), 3.0);
    // The record and its lists as they were.
    EXPECT_EQ(Graph->R_PLO_Plot->LinkObject(), Graph->PLO_Plot);
    EXPECT_EQ(Field("PF_PrinterIndex")->LookUp(), nullptr);
    EXPECT_EQ(System->LUp_Printers, nullptr);

    // Typing a scale selects the user row; cancel leaves the layout alone.
    Then([&](TForm* F) {
        auto* D = static_cast<TF_PlotFormat*>(F);
        D->ED_PlotScale->SetText(QStringLiteral("250"));
        EXPECT_EQ(D->ScaleIds()[size_t(D->CB_StandardScale->ItemIndex())], -1);
        D->RB_Portrait->SetCheckedValue(true);
        F->SetModalResult(mrCancel);
    });
    Job->PlotFormat();
    EXPECT_EQ(L->StandardScale, 50);
    EXPECT_EQ(L->Orientation, 2);
    EXPECT_EQ(Graph->R_PLO_Plot->LinkObject(), Graph->PLO_Plot);
}

// A scale the record refuses keeps the dialog open (10..1000, the edit shows why).
TEST_F(EditorPlot, PlotFormatRefusesAScaleOutsideTheRecordsLimits) {
    TVectPicturesPlotData* Job = Graph->CurentPicturePlotData;
    TPictureLayOut* L = Graph->CurentPicturePlotLayout;
    for (const char* Refused : {"9", "1005"}) {
        Then([&, Refused](TForm* F) {
            static_cast<TF_PlotFormat*>(F)->ED_PlotScale->SetText(QString::fromLatin1(Refused));
            F->SetModalResult(mrOk);
        });
    }
    Then([&](TForm* F) {
        // Still open after both.
        static_cast<TF_PlotFormat*>(F)->ED_PlotScale->SetText(QStringLiteral("1000"));
        F->SetModalResult(mrOk);
    });
    Job->PlotFormat();
    EXPECT_EQ(L->Scale, 1000);
    EXPECT_EQ(L->StandardScale, -1);
}

// A drawing's plot command opens the current drawing's preview on the module's job; the window loads the
// layout from "SysPlotLayout" and saves it there when it closes; afterwards the job is empty again.
TEST_F(EditorPlot, TheDrawingsPlotCommandOpensThePreviewWithTheSavedLayout) {
    TPictureLayOut* L = Graph->CurentPicturePlotLayout;
    {
        // What an earlier session left.
        TPictureLayOut Saved(nullptr);
        Saved.StandardScale = 200;
        Saved.SetMargT(4.5);
        Graph->R_PLO_Plot->SetLinkObjectSilent(&Saved);
        Graph->R_PLO_Plot->SaveToRegistry(QStringLiteral("SysPlotLayout"), 1);
        Graph->R_PLO_Plot->SetLinkObjectSilent(Graph->PLO_Plot);
    }
    TVectPicture Picture;
    Picture.NameStr = QStringLiteral("Parter");
    Picture.BaseLayer->AddObject(new TTestShape(0, 0, 3000, 2000));
    bool Shown = false;
    Then([&](TForm* F) {
        auto* W = dynamic_cast<TF_PlotPrevCurent*>(F);
        ASSERT_TRUE(W);
        Shown = true;
        EXPECT_EQ(F->Caption(), QStringLiteral("Podgląd plotowania rysunku"));
        EXPECT_EQ(W->PlotPrev->PlotData(), Graph->CurentPicturePlotData);
        EXPECT_EQ(Graph->CurentPicturePlotData->Pictures(), (std::vector<TVectPicture*>{&Picture}));
        EXPECT_EQ(Graph->R_PLO_Plot->LinkObject(), L);
        EXPECT_EQ(L->StandardScale, 200);
        EXPECT_DOUBLE_EQ(L->MargT(), 4.5);
        L->StandardScale = 500;
        F->Close();
    });
    Picture.Plot();
    EXPECT_TRUE(Shown);
    EXPECT_TRUE(Graph->CurentPicturePlotData->Pictures().empty());
    EXPECT_EQ(Picture.PlotData, nullptr);
    EXPECT_EQ(Graph->R_PLO_Plot->LinkObject(), Graph->PLO_Plot);
    TPictureLayOut Read(nullptr);
    Graph->R_PLO_Plot->SetLinkObjectSilent(&Read);
    Graph->R_PLO_Plot->LoadFromRegistry(QStringLiteral("SysPlotLayout"), 1);
    Graph->R_PLO_Plot->SetLinkObjectSilent(Graph->PLO_Plot);
    EXPECT_EQ(Read.StandardScale, 500);
    EXPECT_DOUBLE_EQ(Read.MargT(), 4.5);
}

// The preview's layer command: the layer dialog on the current drawing's user layers (mode 2), then the
// other drawings of the job take the layers edited; the end handler runs and the sheet is repainted.
TEST_F(EditorPlot, PreviewLayerCommandOpensTheLayerDialogForAllDrawings) {
    auto Form = std::unique_ptr<TForm, TFreeObject>(new TForm(nullptr));
    Form->SetBounds(0, 0, 420, 320);
    auto* P = new TPlotPrev(Form.get());
    P->SetParent(Form.get());
    P->SetBounds(0, 0, 400, 300);
    Form->Show();
    TVectPicturesPlotData* Job = Graph->CurentPicturePlotData;
    TVectPicture First, Second;
    First.NameStr = QStringLiteral("Parter");
    Second.NameStr = QStringLiteral("Piętro");
    for (const char* N : {"Ściany", "Rury"}) First.NewLayer(QString::fromUtf8(N));
    Second.NewLayer(QStringLiteral("Opisy"));
    Job->AddPicture(&First);
    Job->AddPicture(&Second);
    P->SetPlotData(Job);
    int Ends = 0;
    Job->OnEditLayersEnd = [&](TObject* S) {
        EXPECT_EQ(S, Job);
        ++Ends;
    };
    ASSERT_TRUE(P->HasHandler(ppEditLayers));
    Then([&](TForm* F) {
        auto* D = dynamic_cast<TF_Layers*>(F);
        ASSERT_TRUE(D);
        EXPECT_EQ(D->Mode, 2);
        ASSERT_TRUE(D->Layers);
        std::vector<String> Names;
        for (TObject* O : *D->Layers) Names.push_back(static_cast<TCustomLayer*>(O)->GetName());
        EXPECT_EQ(Names, (std::vector<String>{QStringLiteral("Ściany"), QStringLiteral("Rury")}));
        F->SetModalResult(mrOk);
    });
    P->PlotPrevCommand(ppEditLayers);
    EXPECT_EQ(Ends, 1);
    // The second drawing has the first one's layers now.
    EXPECT_TRUE(Second.FindLayer(QStringLiteral("Rury")));
    EXPECT_TRUE(Second.FindLayer(QString::fromUtf8("Ściany")));
    P->SetPlotData(nullptr);
    Job->OnEditLayersEnd = nullptr;
    Job->ClearPictures();
}

// "Fragment widoczny w oknie": the drawing widened by 9 and cut to what the active drawing window shows;
// without an active window, the whole drawing.
TEST_F(EditorPlot, PlotWindowTakesTheActiveWindowsVisibleRect) {
    TVectPicture Picture;
    Picture.BaseLayer->AddObject(new TTestShape(0, 0, 20000, 15000));
    TVectPicturesPlotData* Job = Graph->CurentPicturePlotData;
    TPictureLayOut* L = Graph->CurentPicturePlotLayout;
    Job->AddPicture(&Picture);
    L->PlotWindow = true;
    Job->SetExtents(0);
    const TRect Whole = Picture.GetExtents(false);
    EXPECT_EQ(L->Extents, Whole);

    auto Host = std::unique_ptr<TForm, TFreeObject>(new TForm(nullptr));
    Host->SetBounds(0, 0, 420, 320);
    auto* Cfg = new TDrawWndConfig(Host.get());
    auto* W = new TDrawWnd(Host.get());
    W->SetParent(Host.get());
    W->SetBounds(0, 0, 400, 300);
    W->SetDrawConfig(Cfg);
    W->SetPicture(&Picture);
    Host->Show();
    Application->ProcessMessages();
    GlobalDrawConfig()->SetActiveWindow(W);
    const TRect V = W->GetViewRect();
    ASSERT_LT(V.Right - V.Left, Whole.Right - Whole.Left);  // the window shows a part
    Job->SetExtents(0);
    EXPECT_EQ(L->Extents, TRect(std::max(Whole.Left - 9, V.Left), std::max(Whole.Top - 9, V.Top),
                                std::min(Whole.Right + 9, V.Right), std::min(Whole.Bottom + 9, V.Bottom)));
    // The whole drawing unless the part is asked for.
    L->PlotWindow = false;
    Job->SetExtents(0);
    EXPECT_EQ(L->Extents, Whole);
    GlobalDrawConfig()->SetActiveWindow(nullptr);
    Host.reset();
    Job->ClearPictures();
}

// The plot dialog starts on the editor's current drawing: the active window's while nothing is plotted.
TEST_F(EditorPlot, PlotDialogStartsOnTheActiveWindowsDrawing) {
    TVectPicture First, Second;
    First.NameStr = QStringLiteral("Parter");
    Second.NameStr = QStringLiteral("Piętro");
    for (TVectPicture* P : {&First, &Second}) P->BaseLayer->AddObject(new TTestShape(0, 0, 500, 500));
    TPictureLayOut L(nullptr);
    TVectPicturesPlotData Job(nullptr);
    Job.SetPictureLayOut(&L);
    Job.AddPicture(&First);
    Job.AddPicture(&Second);
    auto Host = std::unique_ptr<TForm, TFreeObject>(new TForm(nullptr));
    auto* Cfg = new TDrawWndConfig(Host.get());
    auto* W = new TDrawWnd(Host.get());
    W->SetParent(Host.get());
    W->SetBounds(0, 0, 300, 200);
    W->SetDrawConfig(Cfg);
    W->SetPicture(&Second);
    GlobalDrawConfig()->SetActiveWindow(W);
    DrawState().PlottedPicture = nullptr;
    Then([&](TForm* F) {
        auto* D = dynamic_cast<TF_Plot*>(F);
        ASSERT_TRUE(D);
        EXPECT_EQ(D->CB_Pictures->ItemIndex(), 1);
        F->SetModalResult(mrCancel);
    });
    Job.Plot();
    GlobalDrawConfig()->SetActiveWindow(nullptr);
    DrawState().PlottedPicture = nullptr;
    Host.reset();
    Job.ClearPictures();
}

}  // namespace
