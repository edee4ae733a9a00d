// The layout of every catalogue window, opened as the product opens it: the host's Info, View and Select
// commands for one item of every class of each catalogue (information window, browse dialog, extended
// dialog with the item form), and the extended dialog editing the catalogue. Every page of each window is
// checked (LayoutCheck.h); the test lists every violation found, with window, page and control.
#include "LayoutServer.h"
#include "LayoutTable.h"

#include "catalog/Cat.h"
#include "catalog/CatFiles.h"
#include "catalog/CatItems.h"
#include "catalogs/materials/DMCatMat.h"
#include "catalogs/pipes/DMCatPipes.h"
#include "catalogs/producers/DMCatProd.h"
#include "catalogs/radiators/RadModule.h"
#include "catalogs/underfloor/DMCatUFRad.h"
#include "catalogs/valves/DztModule.h"
#include "drawing/GraphObject.h"
#include "drawing/Layer.h"
#include "drawing/PictureHolders.h"
#include "drawing/VectPicture.h"
#include "editor/blocks/Block.h"
#include "editor/blocks/BlockItemForm.h"
#include "editor/blocks/SystemBlocks.h"
#include "editor/window/DrawWnd.h"
#include "drawing/PictureObject.h"
#include "StreamBytes.h"
#include "catalog/CatDlgEx.h"
#include "catalog/CatLookUp.h"
#include "catalog/CatManager.h"
#include "catalog/DMActions.h"
#include "catalog/DMBarPopUpMenus.h"
#include "catalogs/materials/DMCatMat.h"
#include "editor/graph/DMGraph.h"
#include "editor/graph/GraphDrawWnd.h"
#include "editor/graph/GraphTables.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/Menus.h"
#include "catalog/CatListBox.h"
#include "components/DBControls.h"
#include "components/Split.h"
#include "components/TabSets.h"
#include "objects/tools/Settings.h"
#include "objects/tools/Tools.h"
#include "platform/controls/StdCtrls.h"
#include "platform/windows/TestServices.h"
#include "platform/windows/WinApi.h"
#include "tables/TabView.h"
#include "toolbars/BarItems.h"
#include "toolbars/BarManager.h"
#include "toolbars/BarRegistry.h"
#include "toolbars/CustomizeForm.h"
#include "editor/graph/GraphTablesFrame.h"
#include "platform/core/Codec.h"
#include "platform/hostlink/HostBlocks.h"
#include "platform/hostlink/HostLink.h"
#include "platform/printing/Printer.h"
#include "printing/PlotDialogs.h"
#include "printing/Plotting.h"
#include "printing/PrintData.h"
#include "printing/PrintDialogs.h"
#include "components/TabSets.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <iostream>
#include <map>
#include "TestPaths.h"

namespace {

// A catalogue as the host reaches it: the module's command suffix, the module's active catalogue and
// finder, and the file its editing loads.
struct TCatalogRow {
    const char* Suffix;  // "Dzt" for InfoDzt, ViewDzt, SelectDzt
    std::function<TCustomCat*()> Active;
    std::function<TCatItem*(String)> Find;
    std::function<TCat*()> Own;  // the module's own catalogue, which the editing dialog edits
    const char* File;
    std::function<TFileVerInfo*()> Version;
    const char* Module;  // the module's name, under which "ViewEx" is kept
};

template <class M>
TCatItem* FindIn(M* Module, String Symbol) {
    TCatItem* Item = nullptr;
    return Module && Module->FindBySymbol(Symbol, Item) ? Item : nullptr;
}

const std::vector<TCatalogRow>& CatalogRows() {
    static const std::vector<TCatalogRow> Rows = {
        {"Dzt", [] { return DM_CatDzt()->ActiveCat(); }, [](String S) { return FindIn(DM_CatDzt(), S); },
         [] { return DM_CatDzt()->Cat; }, ValvesFile, ValvesVerInfo, "DM_CatDzt"},
        {"Rad", [] { return DM_CatRad()->ActiveCat(); }, [](String S) { return FindIn(DM_CatRad(), S); },
         [] { return DM_CatRad()->Cat; }, RadiatorsFile, RadiatorsVerInfo, "DM_CatRad"},
        {"Pipe", [] { return DM_CatPipes()->ActiveCat(); }, [](String S) { return FindIn(DM_CatPipes(), S); },
         [] { return DM_CatPipes()->Cat; }, PipesFile, PipesVerInfo, "DM_CatPipes"},
        {"Prod", [] { return DM_CatProd()->ActiveCat(); },
         [](String S) {
             TCatItem* Item = nullptr;
             return DM_CatProd()->FindProducer(S, Item) ? Item : nullptr;
         },
         [] { return DM_CatProd()->Cat; }, ProducersFile, ProducersVerInfo, "DM_CatProd"},
    };
    return Rows;
}

// The display symbol of the first item of each class the catalogue holds, by class name.
std::map<QString, QString> OneOfEachClass(const TCatalogRow& Row) {
    std::map<QString, QString> Symbols;
    TCustomCat* Cat = Row.Active();
    if (!Cat) return Symbols;
    QStringList Entries;
    for (Integer I = 0; I < Cat->GetCount(); ++I)
        if (TCatItem* E = Cat->Items()->Item(I)) Entries << E->GetSymbol();
    for (const QString& S : Entries)
        if (TCatItem* Full = Row.Find(S)) Symbols.emplace(Full->ClassName(), Full->GetDisplaySymbol());
    return Symbols;
}

// The first table shown in Root, with its data.
TTab* FirstTable(TWinControl* Root) {
    for (int I = 0; I < Root->ControlCount(); ++I) {
        TControl* C = Root->Controls(I);
        if (!C->Visible()) continue;
        if (auto* T = dynamic_cast<TTab*>(C); T && T->TabData()) return T;
        if (auto* W = dynamic_cast<TWinControl*>(C))
            if (TTab* T = FirstTable(W)) return T;
    }
    return nullptr;
}

// A key pressed with Ctrl in Target, focused as a click focuses it.
void CtrlKey(TWinControl* Target, WORD Key) {
    Target->SetFocus();
    InputKey(VK_CONTROL, true);
    InputKeyPress(Key);
    InputKey(VK_CONTROL, false);
    Application->ProcessMessages();
}

void ClickButton(TComponent* F, const char* Name) {
    auto* B = dynamic_cast<TButton*>(F->FindComponent(QString::fromLatin1(Name)));
    if (!B || !B->Visible() || !B->Enabled()) return;
    InputClick(B->Handle(), TPoint(B->Width() / 2, B->Height() / 2));
    Application->ProcessMessages();
}

// A click in the middle of C, as the user clicks it (a control without a window of its own in its parent's).
void ClickControl(TControl* C) {
    if (!C || !C->Visible() || !C->Enabled()) return;
    if (auto* W = dynamic_cast<TWinControl*>(C)) InputClick(W->Handle(), TPoint(W->Width() / 2, W->Height() / 2));
    else if (C->Parent()) InputClick(C->Parent()->Handle(), TPoint(C->Left() + C->Width() / 2, C->Top() + C->Height() / 2));
    Application->ProcessMessages();
}

// The entry of Menu (at any depth) that runs Action.
TMenuItem* EntryOf(TMenuItem* Menu, TBasicAction* Action) {
    for (int I = 0; Menu && I < Menu->Count(); ++I) {
        TMenuItem* E = Menu->Items(I);
        if (E->Action() == Action) return E;
        if (TMenuItem* Sub = EntryOf(E, Action)) return Sub;
    }
    return nullptr;
}

// The drawing window's popup entry of Action chosen with the window focused, as a right click and a
// choice run it.
void ChooseDrawMenu(TDrawWnd* W, TBasicAction* Action) {
    TDM_BarPopUpMenus* Menus = DM_BarPopUpMenus();
    TMenuItem* E = Menus && Action ? EntryOf(Menus->PMC_Draw->Items(), Action) : nullptr;
    if (!E) return;
    W->SetFocus();
    Application->ProcessMessages();
    Menus->PMC_Draw->SetPopupComponent(W);
    E->InitiateAction();
    if (E->Enabled()) E->Click();
    Application->ProcessMessages();
}

// The check the current suite runs, for a window that checks what it shows after a choice of its own.
TLayoutCheck* CurrentCheck = nullptr;

// The windows a window opens in turn, as the user opens them there: each opened window is checked as
// it opens (and closed), and what it opens in its own turn.
struct TFollowUp {
    const char* FormClass;
    std::function<void(TCustomForm*)> Open;
};

// Whether a block symbol's pull-down was checked in this process (the follow-up below does it once).
bool BlockSymbolPulledDown = false;

const std::vector<TFollowUp>& FollowUps() {
    static const std::vector<TFollowUp> Rows = {
        // A catalogue dialog's table: find (Ctrl+F), replace (Ctrl+H), its popup's format and sort, print.
        {"TF_CatEx",
         [](TCustomForm* F) {
             TTab* T = FirstTable(F);
             if (!T) return;
             CtrlKey(T, 'F');
             CtrlKey(T, 'H');
             SendMessage(T->Handle(), 4081, 0, 0);
             SendMessage(T->Handle(), 4082, 0, 0);
             if (T->CanPrint()) T->Print();
         }},
        // The editing dialog's new item ("Insert" in the list).
        {"TF_CatEx",
         [](TCustomForm* F) {
             auto* D = dynamic_cast<TF_CatEx*>(F);
             if (!D || !D->LB_Items || !D->ShownCat() || D->ShownCat()->DisplayMode() != cdmEditItems) return;
             D->LB_Items->SetFocus();
             InputKeyPress(VK_INSERT);
             Application->ProcessMessages();
         }},
        // The editing dialog's block symbol on the drawings page: its pull-down opens the blocks' catalogue
        // with the block form (once: it is the same dialog for every kind).
        {"TF_CatEx",
         [](TCustomForm* F) {
             bool& Done = BlockSymbolPulledDown;
             auto* D = dynamic_cast<TF_CatEx*>(F);
             if (Done || !D || !D->ItemForm() || !D->ShownCat() || D->ShownCat()->DisplayMode() != cdmEditItems) return;
             auto* E = dynamic_cast<TQVDBEdit*>(D->ItemForm()->FindComponent(QStringLiteral("ED_BlockForDiagramSymbol")));
             auto* Tabs = dynamic_cast<TCustomQVTabSet*>(D->ItemForm()->FindComponent(QStringLiteral("QVTabSet")));
             if (!E || !Tabs) return;
             const Integer Was = Tabs->TabIndex();
             for (Integer I = 0; I < Tabs->Tabs()->Count(); ++I)
                 if (Tabs->Tabs()->Strings(I) == QStringLiteral("Rysunki")) Tabs->SetTabIndex(I);
             if (E->Showing()) {
                 Done = true;
                 const TPoint P = E->ClientToScreen(TPoint(0, 0));
                 E->PullDown(P.X, P.Y, E->Width(), E->Height());
             }
             Tabs->SetTabIndex(Was);
         }},
        // The block item editor (a block catalogue edited), on a block of texts and one of lines chosen
        // by a click on their rows: each checked, then its rename and scaling buttons, and each kind of
        // object of the block as a double click on it opens it (the text editor for a text).
        {"TF_CatEx",
         [](TCustomForm* F) {
             auto* D = dynamic_cast<TF_CatEx*>(F);
             auto* P = D ? dynamic_cast<TF_CatPictureItem*>(D->ItemForm()) : nullptr;
             if (!P || !P->DrawWnd || !CurrentCheck || D->ShownCat()->DisplayMode() != cdmEditItems) return;
             for (const char* Symbol : {"GP_RES", "ZAW_KUL"}) {
                 TEditCatListBox* L = D->LB_Items;
                 const Integer Row = L->Items()->IndexOf(QLatin1String(Symbol));
                 if (Row < 0) continue;
                 L->SetTopIndex(Row);
                 const TRect R = L->ItemRect(Row);
                 InputClick(L->Handle(), TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
                 Application->ProcessMessages();
                 if (!P->CurrentBlock || P->CurrentBlock->GetSymbol() != QLatin1String(Symbol)) continue;
                 CurrentCheck->CheckPages(F, WindowName(F) + QStringLiteral(", block ") + QLatin1String(Symbol));
                 // Find and replace in each object table, filled as a rubber band round the drawing fills them
                 // (they list the selection).
                 if (auto* G = dynamic_cast<TF_GraphTables*>(P->TablesFrame)) {
                     const TRect E = P->CurrentBlock->Picture->GetExtents(false);
                     P->CurrentBlock->Picture->SelectInRect(E.Left - 10, E.Top - 10, E.Right + 10, E.Bottom + 10);
                     Application->ProcessMessages();
                     for (Integer Tab = 0; Tab < G->TabSet->Tabs()->Count(); ++Tab) {
                         G->TabSet->SetTabIndex(Tab);
                         Application->ProcessMessages();
                         if (G->T_Data->GetRowCount() == 0) continue;
                         CtrlKey(G->T_Data, 'F');
                         CtrlKey(G->T_Data, 'H');
                     }
                     G->TabSet->SetTabIndex(0);
                     P->CurrentBlock->Picture->DeselectAll();
                     Application->ProcessMessages();
                 }
                 ClickButton(P, "Btn_Rename");
                 ClickButton(P, "Sbtn_ScaleBlock");
                 std::vector<Byte> Kinds;
                 for (TLayer* Layer : P->CurrentBlock->Picture->Layers)
                     for (Integer I = 0; I < Layer->Objects->Count(); ++I)
                         if (TGraphObject* O = Layer->Objects->Obj(I); std::find(Kinds.begin(), Kinds.end(), O->ObjClass) == Kinds.end()) {
                             Kinds.push_back(O->ObjClass);
                             O->EditOnDblClick(P->DrawWnd);
                             Application->ProcessMessages();
                         }
             }
         }},
        // The text editor's bar customized ("Customize..." of its customizing popup): the customizing dialog.
        {"TF_TextEditor",
         [](TCustomForm* F) {
             TBarManager* M = GetBarManagerByForm(F);
             if (!M || !M->CanCustomize() || !CurrentCheck) return;
             M->SetCustomizing(true);
             Application->ProcessMessages();
             if (TBarCustomizingForm* D = BarCustomizingForm()) CurrentCheck->CheckPages(D, WindowName(D));
             M->SetCustomizing(false);
             Application->ProcessMessages();
         }},
        // The catalogue manager's characteristics and producer information of its first available item,
        // chosen by a click on its row.
        {"TF_CatManager",
         [](TCustomForm* F) {
             auto* M = dynamic_cast<TF_CatManager*>(F);
             if (!M || M->LB_Source->Items()->Count() == 0) return;
             M->LB_Source->SetTopIndex(0);
             const TRect R = M->LB_Source->ItemRect(0);
             InputClick(M->LB_Source->Handle(), TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
             Application->ProcessMessages();
             ClickControl(M->Btn_Info);
             ClickControl(M->SB_ProdInfo);
         }},
        // The underfloor calculation's printout.
        {"TF_UFRadCalc", [](TCustomForm* F) { ClickButton(F, "Btn_Print"); }},
        // The picture properties' scaling and layers.
        {"TF_PictureProp",
         [](TCustomForm* F) {
             for (const char* B : {"Btn_CropRotate", "Btn_EditLayers"}) ClickButton(F, B);
         }},
        // The plot preview's format and plot.
        {"TF_PlotPrevCurent", [](TCustomForm* F) { ClickButton(F, "Btn_PlotFormat"); ClickButton(F, "Btn_Plot"); }},
        // The print preview's buttons.
        {"TF_PrintPrev",
         [](TCustomForm* F) {
             for (const char* B : {"Btn_GoTo", "Btn_Format", "Btn_Print", "Btn_FormatTab", "Btn_SortTab"}) ClickButton(F, B);
         }},
    };
    return Rows;
}

// The drawing editor window of the block item editor (a block catalogue edited) and what it opens: the
// layer dialog from the toolbar's command, the drawing properties from the frame's button, the plot
// preview, plot and plot format from the window's menu (and from the preview, its format and plot).
const TFollowUp EditorWindowDialogs = {
    "TF_CatEx", [](TCustomForm* F) {
        auto* D = dynamic_cast<TF_CatEx*>(F);
        auto* P = D ? dynamic_cast<TF_CatPictureItem*>(D->ItemForm()) : nullptr;
        if (!P || !P->DrawWnd || !D->ShownCat() || D->ShownCat()->DisplayMode() != cdmEditItems) return;
        TDM_Actions* A = DM_Actions();
        P->DrawWnd->SetFocus();
        Application->ProcessMessages();
        if (P->M_ViewEditLayers) P->M_ViewEditLayers->Click();
        Application->ProcessMessages();
        if (auto* Frame = dynamic_cast<TF_GraphDrawWnd*>(P->DrawFrame)) ClickControl(Frame->SB_PicPropR);
        for (TBasicAction* Command : std::initializer_list<TBasicAction*>{A->act_FilePlot, A->act_FilePlotPrev, A->act_FilePlotFormat,
                                                                           A->act_ViewEditLayers, A->act_ViewDrawProperties})
            ChooseDrawMenu(P->DrawWnd, Command);
    }};

class LayoutWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TLayoutServer::Get().Ready());
        CurrentCheck = &Check;
        // The windows that show while work runs are checked wherever they appear.
        Check.WatchShownForms(true);
    }
    // What the check found and the table lists as meant so, for the log; the windows met while work ran.
    void TearDown() override {
        Check.WatchShownForms(false);
        CurrentCheck = nullptr;
        for (const QString& L : Check.IntendedFound()) std::cout << "intended: " << L.toStdString() << '\n';
        std::cout << "shown while working: " << Check.ShownWhileWorking().join(QLatin1Char(' ')).toStdString() << std::endl;
        std::cout << "drop-down lists opened: " << Check.Lists() << ", items measured: " << Check.ListItems()
                  << "; edits' pull-downs clicked: " << Check.PullDowns() << ", lists among them: " << Check.PullDownLists()
                  << std::endl;
    }
    TLayoutServer& Server() { return TLayoutServer::Get(); }

    // Every form Open shows, every page of it, and what the follow-ups (the table's and Extra) open from it.
    void CheckOpening(const QString& How, const std::function<void()>& Open, const std::vector<TFollowUp>& Extra = {}) {
        const int N = Server().Opening(Open, [&](TCustomForm* F, int) {
            Check.CheckPages(F, How + QStringLiteral(": ") + WindowName(F));
            for (const std::vector<TFollowUp>* Table : {&FollowUps(), &Extra})
                for (const TFollowUp& U : *Table)
                    if (F->ClassName() == QLatin1String(U.FormClass)) U.Open(F);
        });
        if (N == 0) Check.Report(How, QStringLiteral("-"), QStringLiteral("-"), TLayoutFault::Outside, QStringLiteral("no window opened"));
    }
    // The host's Info of one item of every class, the browse and the extended View dialog at it, and each
    // class's item in the editing dialog.
    void CheckCatalogue(const TCatalogRow& Row) {
        const auto Symbols = OneOfEachClass(Row);
        ASSERT_FALSE(Symbols.empty()) << Row.Suffix;
        CheckViews(Row, Symbols);
        CheckBrowse(Row, Symbols.begin()->second);
        CheckEditing(Row, Symbols);
    }
    // The host's Info of each item of Symbols (by class), and the extended View dialog at it.
    void CheckViews(const TCatalogRow& Row, const std::map<QString, QString>& Symbols) {
        const QString Info = QStringLiteral("Info") + QLatin1String(Row.Suffix);
        const QString View = QStringLiteral("View") + QLatin1String(Row.Suffix);
        for (const auto& [Class, Symbol] : Symbols) {
            CheckOpening(QStringLiteral("%1 %2 (%3)").arg(Info, Symbol, Class), [&] { Server().Command({Info, Symbol}); });
            ViewEx(Row, true);
            CheckOpening(QStringLiteral("%1 %2 (%3), extended").arg(View, Symbol, Class), [&] { Server().Command({View, Symbol, QString()}); });
        }
    }
    // The browse dialog (View, not extended) at Symbol.
    void CheckBrowse(const TCatalogRow& Row, const QString& Symbol) {
        const QString View = QStringLiteral("View") + QLatin1String(Row.Suffix);
        ViewEx(Row, false);
        CheckOpening(View, [&] { Server().Command({View, Symbol, QString()}); });
    }
    // Editing: the catalogue file in the module's own catalogue, each item of Symbols in the editing dialog.
    void CheckEditing(const TCatalogRow& Row, const std::map<QString, QString>& Symbols) {
        TCat* Own = Row.Own();
        ASSERT_NE(Own, nullptr);
        Own->LoadFromFile(FindCatalogFile(Server().Sample(), QString::fromLatin1(Row.File)), Row.Version(), true, true);
        for (const auto& [Class, Symbol] : Symbols) {
            if (!Own->FindBySymbol(Symbol)) continue;
            CheckOpening(QStringLiteral("editing %1 (%2)").arg(Symbol, Class), [&] {
                String Result;
                Own->Edit(Symbol, true, Result);
            });
        }
        Own->Unload();
    }
    // The module's View opens the extended dialog (true) or the browse dialog.
    static void ViewEx(const TCatalogRow& Row, bool Extended) {
        WriteSettingBool(Extended, QStringLiteral("IndCat\\") + QLatin1String(Row.Module), QStringLiteral("ViewEx"), 1);
        WriteSettingBool(Extended, QStringLiteral("Cat\\") + QLatin1String(Row.Module), QStringLiteral("ViewEx"), 1);
    }

    TLayoutCheck Check{IntendedLayout()};
};

}  // namespace

// The documentation catalogue's item form (TF_CatDocItem, "Informacja o dokumentacji") has no row here:
// the product never opens it. It is the form of that catalogue's own dialogs only (its module's
// OnGetFormEx), and nothing opens those: the host's commands reach the radiators, valves, pipes and
// producers (Info, View, Select) and no documentation catalogue; the module's Select and its look-up
// are called and attached nowhere; the catalogue manager is given the product catalogues only; the item
// forms' "Dokumentacja" pages hold the documents' pane (TF_DocItems, checked there with its viewer), not
// this form; and an entry of the viewer's tree naming a documentation item by "<symbol>" is resolved
// to its documents without a form. A path to it would be a row of CheckCatalogue's kind.

// A suite each, so that each is a CTest entry of its own.
class LayoutValves : public LayoutWindows, public ::testing::WithParamInterface<int> {};
class LayoutRadiators : public LayoutWindows {};
class LayoutPipesAndProducers : public LayoutWindows {};
class LayoutUnderfloor : public LayoutWindows {};
class LayoutPictures : public LayoutWindows {};
class LayoutBlocks : public LayoutWindows {};
class LayoutBlockForm : public LayoutWindows {};
class LayoutDrawingEditor : public LayoutWindows {};
class LayoutCatalogueManager : public LayoutWindows {};

// The valves' windows, a class at a time, each part a CTest entry of its own (TEST_EACH): one test of them
// all took minutes under the sanitizers, most of it in the editing dialogs (about 15 s each). A part
// checks the information window, the extended view and the editing dialog of the class of its number
// (and of every ValveParts-th after it, should the catalogue have more classes); the first part also
// the browse dialog.
constexpr int ValveParts = 13;

TEST_P(LayoutValves, EveryWindowOfEveryKind) {
    const TCatalogRow& Row = CatalogRows()[0];
    const auto All = OneOfEachClass(Row);
    ASSERT_GE(int(All.size()), ValveParts) << "fewer classes than parts: a part would check nothing";
    std::map<QString, QString> Part;
    int Index = 0;
    for (const auto& [Class, Symbol] : All)
        if (Index++ % ValveParts == GetParam()) Part.emplace(Class, Symbol);
    // The block symbol's pull-down opens the same dialog for every class: the first part checks it.
    if (GetParam() != 0) BlockSymbolPulledDown = true;
    CheckViews(Row, Part);
    if (GetParam() == 0) CheckBrowse(Row, All.begin()->second);
    CheckEditing(Row, Part);
    // An information window, an extended view and an editing dialog for each class at least.
    EXPECT_GE(Check.Pages(), 3 * int(Part.size()));
    EXPECT_TRUE(Check.Faults().isEmpty()) << Check.Faults().join(QLatin1Char('\n')).toStdString();
    std::cout << Check.Windows().join(QLatin1Char(' ')).toStdString() << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Classes, LayoutValves, ::testing::Range(0, ValveParts),
                         [](const ::testing::TestParamInfo<int>& P) { return "Part" + std::to_string(P.param + 1); });

TEST_F(LayoutRadiators, EveryWindowOfEveryKind) {
    CheckCatalogue(CatalogRows()[1]);
    EXPECT_TRUE(Check.Faults().isEmpty()) << Check.Faults().join(QLatin1Char('\n')).toStdString();
    std::cout << Check.Windows().join(QLatin1Char(' ')).toStdString() << std::endl;
}

TEST_F(LayoutPipesAndProducers, EveryWindowOfEveryKind) {
    CheckCatalogue(CatalogRows()[2]);
    CheckCatalogue(CatalogRows()[3]);
    EXPECT_TRUE(Check.Faults().isEmpty()) << Check.Faults().join(QLatin1Char('\n')).toStdString();
    std::cout << Check.Windows().join(QLatin1Char(' ')).toStdString() << std::endl;
}

// The underfloor calculation as the host's CalcUFRad opens it (its block of the sample catalogues), with the
// material catalogues its layer tables reach.
TEST_F(LayoutUnderfloor, TheCalculationAndTheMaterials) {
    QFile F(SourcePath("/tests/catalogs/underfloor/fixtures/calcufrad-sample.bin"));
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QByteArray Block = F.readAll();
    CheckOpening(QStringLiteral("CalcUFRad"), [&] {
        TObjectStream S;
        FillStream(S, Block);
        DM_CatUFRad()->RunHostBlock(S);
    });
    // The layer's material chosen through the field's help: the lambda materials' selection dialog, the
    // simple one and the extended one with the material's form.
    for (bool Extended : {false, true}) {
        WriteSettingBool(Extended, QStringLiteral("IndCat\\DM_CatMatLam"), QStringLiteral("SelectEx"), 1);
        if (TDM_CatMatLam* Lam = DM_CatMatLam()) Lam->IndCat->SelectEx = Extended;
        CheckOpening(Extended ? QStringLiteral("material help, extended") : QStringLiteral("material help"),
                     [] { DM_CatMat()->PF_LayerSymbolHelp(nullptr, nullptr, String()); });
    }
    EXPECT_TRUE(Check.Faults().isEmpty()) << Check.Faults().join(QLatin1Char('\n')).toStdString();
    std::cout << Check.Windows().join(QLatin1Char(' ')).toStdString() << std::endl;
}

// The picture properties as the host's VipImageEdit opens them, and the dialogs they open.
TEST_F(LayoutPictures, ThePicturePropertiesAndWhatTheyOpen) {
    auto P = std::make_unique<TPictureObject>(0, 0, 400, 200);
    TNewBitmap B;
    B.SetWidth(8);
    B.SetHeight(4);
    P->SetGraphic(&B);
    P->dX = 400;
    P->dY = 200;
    P->UpdateLineData();
    CheckOpening(QStringLiteral("VipImageEdit"), [&] { P->EditProperties(nullptr); });
    EXPECT_TRUE(Check.Faults().isEmpty()) << Check.Faults().join(QLatin1Char('\n')).toStdString();
    std::cout << Check.Windows().join(QLatin1Char(' ')).toStdString() << std::endl;
}

// The system blocks' catalogue edited as the product edits it: the block item editor with its drawing
// frame, toolbar and object tables, for a block of texts and a block of lines, and what it opens (the
// tables' find, replace, format, sort and print; rename, scaling, the text editor and the customizing
// dialog of its bar).
TEST_F(LayoutBlocks, TheBlockItemEditorAndWhatItOpens) {
    TSystemBlocks* Blocks = SystemBlocks();
    ASSERT_NE(Blocks, nullptr);
    TCat* Sys = Blocks->Cat_SystemBlocks;
    if (Sys->GetCount() == 0) Blocks->Load(Server().Sample());
    ASSERT_GT(Sys->GetCount(), 0);
    CheckOpening(QStringLiteral("editing the system blocks"), [&] {
        String Result;
        Sys->Edit(QStringLiteral("GP_RES"), true, Result);
    });
    EXPECT_TRUE(Check.Windows().contains(QStringLiteral("TF_RenameCatItem"))) << Check.Windows().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(Check.Windows().contains(QStringLiteral("TF_TextEditor"))) << Check.Windows().join(QLatin1Char(' ')).toStdString();
    for (const char* Window : {"TF_SortFormat", "F_Search", "F_SearchReplace", "TBarCustomizingForm"})
        EXPECT_TRUE(Check.Windows().contains(QLatin1String(Window))) << Window << ": " << Check.Windows().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(Check.Faults().isEmpty()) << Check.Faults().join(QLatin1Char('\n')).toStdString();
    std::cout << Check.Windows().join(QLatin1Char(' ')).toStdString() << std::endl;
}

namespace {
// The system blocks' catalogue, loaded from the sample folder when it is not yet.
TCat* SystemBlocksCat(const QString& Sample) {
    TSystemBlocks* Blocks = SystemBlocks();
    if (!Blocks) return nullptr;
    if (Blocks->Cat_SystemBlocks->GetCount() == 0) Blocks->Load(Sample);
    return Blocks->Cat_SystemBlocks;
}

// The width a check box needs for its caption, as the check measures it.
int CheckBoxNeed(TControl* C) { return 13 + 4 + LayoutTextWidth(C, C->Caption()); }
}  // namespace

// The drawing editor window of the block item editor and its own dialogs, each opened as the user opens
// it there (the toolbar's layer command, the frame's properties button, the window's menu).
TEST_F(LayoutDrawingEditor, TheEditorWindowsDialogs) {
    TCat* Sys = SystemBlocksCat(Server().Sample());
    ASSERT_NE(Sys, nullptr);
    ASSERT_GT(Sys->GetCount(), 0);
    CheckOpening(QStringLiteral("editing the system blocks"), [&] {
        String Result;
        Sys->Edit(QStringLiteral("GP_RES"), true, Result);
    }, {EditorWindowDialogs});
    // The dialogs of the object tables' cell buttons: the font name of a text, a block's reference points.
    CheckOpening(QStringLiteral("font name cell button"), [] { DM_Graph()->PF_TFontNameHelp(nullptr, TSetTextEvent(), String()); });
    CheckOpening(QStringLiteral("reference points cell button"), [] {
        Integer Options = 0;
        if (RefPointsOptionsDialog()) RefPointsOptionsDialog()(Options);
    });
    for (const char* Window : {"TF_Layers", "TF_DrawProperties", "TF_PlotPrevCurent", "TF_Plot", "TF_PlotFormat",
                               "TF_SelectFontName", "TF_RefPointsOptions"})
        EXPECT_TRUE(Check.Windows().contains(QLatin1String(Window))) << Window << ": " << Check.Windows().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(Check.Faults().isEmpty()) << Check.Faults().join(QLatin1Char('\n')).toStdString();
    std::cout << Check.Windows().join(QLatin1Char(' ')).toStdString() << std::endl;
}

// The block form as the blocks' catalogue dialog opens it for editing: every check box shows its caption
// whole and overlaps none of the others, the blocks' list keeps rows to show inside the pane, and the
// drawing is fitted to the window it has. The same at the pane widths where the two even halves just fit
// every caption and one pixel less, and in a pane narrower than the dialog's.
TEST_F(LayoutBlockForm, EveryCaptionShowsWithTheListAndTheZoomKept) {
    TCat* Sys = SystemBlocksCat(Server().Sample());
    ASSERT_NE(Sys, nullptr);
    int Forms = 0;
    Server().Opening([&] {
        String Result;
        Sys->Edit(QStringLiteral("GP_RES"), true, Result);
    }, [&](TCustomForm* F, int Level) {
        auto* D = dynamic_cast<TF_CatEx*>(F);
        auto* P = D && Level == 1 ? dynamic_cast<TF_CatPictureItem*>(D->ItemForm()) : nullptr;
        if (!P) return;
        ++Forms;
        ToxScrollPane* Pane = P->oxP_Properties;
        ASSERT_NE(P->DrawWnd, nullptr);
        // Fitted to the window as it stands: fitting again changes nothing.
        const double Scale = P->DrawWnd->Scale();
        P->DrawWnd->ZoomExtents();
        EXPECT_NEAR(P->DrawWnd->Scale(), Scale, Scale * 1e-9);
        int Widest = 0;
        for (const auto& [Left, Right] : P->CheckBoxRows()) Widest = std::max({Widest, CheckBoxNeed(Left), CheckBoxNeed(Right)});
        // The pane's width where the halves (each (W - 8) / 2 - 2 wide) just hold the widest caption.
        const int EvenHalves = 8 + 2 * (Widest + 2);
        const int Opened = Pane->Width();
        EXPECT_LT(Opened, EvenHalves) << "the dialog's pane holds the halves already: the narrow case is not met";
        const Byte Percent = P->oxSplit->PercentX();
        struct TCase {
            const char* Name;
            int Width;
            bool ListShown;  // two on every row: the list keeps its rows
        } const Cases[] = {{"as opened", Opened, true}, {"even halves", EvenHalves, true}, {"one pixel under", EvenHalves - 1, true}};
        for (const TCase& C : Cases) {
            SCOPED_TRACE(std::string(C.Name) + " " + std::to_string(C.Width));
            if (C.Width != Pane->Width()) P->oxSplit->SetPositionX(C.Width + Pane->Left());
            Application->ProcessMessages();
            ASSERT_EQ(Pane->Width(), C.Width);
            std::vector<TControl*> Boxes;
            for (const auto& [Left, Right] : P->CheckBoxRows()) Boxes.insert(Boxes.end(), {Left, Right});
            for (TControl* B : Boxes) {
                EXPECT_GE(B->Width(), CheckBoxNeed(B)) << B->Name().toStdString();
                EXPECT_GE(B->Left(), 0) << B->Name().toStdString();
                EXPECT_LE(B->Left() + B->Width(), C.ListShown ? Pane->ClientWidth() : Pane->Width()) << B->Name().toStdString();
                for (TControl* O : Boxes) {
                    const TRect X = B->BoundsRect(), Y = O->BoundsRect();
                    const bool Overlap = X.Left < Y.Right && Y.Left < X.Right && X.Top < Y.Bottom && Y.Top < X.Bottom;
                    if (O != B) { EXPECT_FALSE(Overlap) << B->Name().toStdString() << " " << O->Name().toStdString(); }
                }
            }
            if (!C.ListShown) continue;
            // The list under the boxes and the buttons, as high as the even halves leave it, inside the pane.
            EXPECT_GE(P->LB_Blocks->Top(), P->Btn_Rename->Top() + P->Btn_Rename->Height());
            EXPECT_GE(P->LB_Blocks->Height(), P->LB_Blocks->ItemHeight());
            EXPECT_LE(P->LB_Blocks->Top() + P->LB_Blocks->Height(), Pane->ClientHeight());
        }
        P->oxSplit->SetPercentX(Percent);
        Application->ProcessMessages();
        // The layout check agrees on the form as it stands again.
        Check.CheckPages(F, QStringLiteral("block form"));
    });
    EXPECT_EQ(Forms, 1);
    EXPECT_TRUE(Check.Faults().isEmpty()) << Check.Faults().join(QLatin1Char('\n')).toStdString();
}

// The catalogue manager of every catalogue that has one, as a catalogue look-up's edit row opens it,
// and the characteristics and producer information it opens for an item.
TEST_F(LayoutCatalogueManager, EveryCataloguesManagerAndWhatItOpens) {
    struct TRow {
        const char* Name;
        std::function<TCustomCat*()> Active;
    } const Rows[] = {
        {"pipes", [] { return DM_CatPipes()->ActiveCat(); }},
        {"radiators", [] { return DM_CatRad()->ActiveCat(); }},
        {"valves", [] { return DM_CatDzt()->ActiveCat(); }},
        {"lambda materials", [] { return DM_CatMatLam()->ActiveCat(); }},
        {"non-homogeneous layers", [] { return DM_CatMatR()->ActiveCat(); }},
    };
    int Managers = 0;
    for (const TRow& R : Rows) {
        TCustomCat* Cat = R.Active();
        ASSERT_NE(Cat, nullptr) << R.Name;
        ASSERT_NE(Cat->CatManagerDlg(), nullptr) << R.Name;
        TCatLookUp LookUp(nullptr);
        LookUp.SetCat(Cat);
        LookUp.SetCatManagerDlg(Cat->CatManagerDlg());
        CheckOpening(QStringLiteral("manager of the %1").arg(QLatin1String(R.Name)), [&] { LookUp.EditItems(nullptr, String(), TSetTextEvent()); });
        LookUp.SetCatManagerDlg(nullptr);
        ++Managers;
    }
    EXPECT_EQ(Managers, 5);
    EXPECT_TRUE(Check.Windows().contains(QStringLiteral("TF_CatManager"))) << Check.Windows().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(Check.Windows().contains(QStringLiteral("TF_CatItemInfo"))) << Check.Windows().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(Check.Faults().isEmpty()) << Check.Faults().join(QLatin1Char('\n')).toStdString();
    std::cout << Check.Windows().join(QLatin1Char(' ')).toStdString() << std::endl;
}

// The block form's properties pane at every width from the dialog's down to where its vertical bar shows
// and on below it, then back up: at each width the check finds nothing in the dialog (no overlap, no
// caption cut, nothing under the bar), the bar shows just when the contents do not fit (the blocks' list,
// which takes the height left, is down to its one row then), and a width is laid out alike whether the
// pane came to it narrowing or widening (a bar that came or went laid the pane out again and settled).
TEST_F(LayoutBlockForm, ThePaneSettlesItsScrollBarAtEveryWidth) {
    TCat* Sys = SystemBlocksCat(Server().Sample());
    ASSERT_NE(Sys, nullptr);
    int Forms = 0, WithBar = 0;
    Server().Opening([&] {
        String Result;
        Sys->Edit(QStringLiteral("GP_RES"), true, Result);
    }, [&](TCustomForm* F, int Level) {
        auto* D = dynamic_cast<TF_CatEx*>(F);
        auto* P = D && Level == 1 ? dynamic_cast<TF_CatPictureItem*>(D->ItemForm()) : nullptr;
        if (!P) return;
        ++Forms;
        ToxScrollPane* Pane = P->oxP_Properties;
        const Byte Percent = P->oxSplit->PercentX();
        const int Opened = Pane->Width();
        TCatListBox* List = P->LB_Blocks;
        auto BarShown = [Pane] { return (GetWindowLong(Pane->Handle(), GWL_STYLE) & WS_VSCROLL) != 0; };
        // Where each control of the pane stands, and whether the bar shows.
        auto Layout = [&] {
            QString S = BarShown() ? QStringLiteral("bar;") : QStringLiteral("no bar;");
            for (int I = 0; I < Pane->ControlCount(); ++I) {
                TControl* C = Pane->Controls(I);
                S += QStringLiteral("%1 %2,%3 %4x%5;").arg(LayoutName(C)).arg(C->Left()).arg(C->Top()).arg(C->Width()).arg(C->Height());
            }
            return S;
        };
        std::map<int, std::string> Down;
        auto At = [&](int Width) {
            P->oxSplit->SetPositionX(Width + Pane->Left());
            Application->ProcessMessages();
            EXPECT_EQ(Pane->Width(), Width);
            const QString Where = QStringLiteral("pane %1 px").arg(Width);
            Check.Check(F, QStringLiteral("block form"), Where);
            // The contents' bottom (as scrolled to the top), the list included.
            const int Scrolled = Pane->VertScrollBar()->Position();
            int Bottom = 0;
            for (int I = 0; I < Pane->ControlCount(); ++I)
                if (TControl* C = Pane->Controls(I); C->Visible()) Bottom = std::max(Bottom, C->Top() + C->Height() + Scrolled);
            const int Row = List->ItemHeight();
            if (BarShown()) {
                EXPECT_EQ(List->ClientHeight(), Row) << Where.toStdString() << ": the bar shows while the list has more than its row";
                EXPECT_GT(Bottom, Pane->ClientHeight()) << Where.toStdString() << ": the bar shows over contents that fit";
            } else {
                EXPECT_GE(List->ClientHeight(), Row) << Where.toStdString();
                EXPECT_LE(Bottom, Pane->ClientHeight()) << Where.toStdString() << ": contents below the pane without a bar";
            }
            return Layout().toStdString();
        };
        // Down from the dialog's width until the bar has shown over a bar's width and more.
        const int Bar = GetSystemMetrics(SM_CXVSCROLL);
        int Width = Opened;
        bool Shown = false;
        for (int Below = 0; Width > 0 && Below < 2 * Bar; --Width) {
            Down[Width] = At(Width);
            const bool Now = BarShown();
            EXPECT_TRUE(Now || !Shown) << "pane " << Width << " px: the bar went again on narrowing";
            Shown = Shown || Now;
            WithBar += Now;
            if (Shown) ++Below;
        }
        // And up again: each width as it was on the way down.
        for (++Width; Width <= Opened; ++Width) EXPECT_EQ(At(Width), Down[Width]) << "pane " << Width << " px";
        P->oxSplit->SetPercentX(Percent);
        Application->ProcessMessages();
    });
    EXPECT_EQ(Forms, 1);
    EXPECT_GT(WithBar, 0) << "the bar never showed: the walk did not reach it";
    EXPECT_TRUE(Check.Faults().isEmpty()) << Check.Faults().join(QLatin1Char('\n')).toStdString();
}

namespace {
// The sample drawing of the other programs' files (../shared/cad-samples beside the checkout).
QString SampleDrawing(const char* Name) {
    const QString Beside = SourcePath("/../shared/cad-samples/") + QLatin1String(Name);
    return QFileInfo::exists(Beside) ? Beside : QStringLiteral("/work/shared/cad-samples/") + QLatin1String(Name);
}

// The print and plot dialogs confirmed to print to a file (the file dialog at the name it offers); every
// other window cancelled.
int RunToFile(TCustomForm* F) {
    if (!F) return mrOk;
    if (auto* P = dynamic_cast<TF_Print*>(F)) {
        if (!P->PrintToFile->Checked()) ClickControl(P->PrintToFile);
        return mrOk;
    }
    if (auto* P = dynamic_cast<TF_Plot*>(F)) {
        if (!P->CB_PlotToFile->Checked()) ClickControl(P->CB_PlotToFile);
        return mrOk;
    }
    return mrCancel;
}
}  // namespace

class LayoutWhileWorkRuns : public LayoutWindows {};

// The windows that show only while work runs, reached by starting that work as the user starts it: the
// underfloor calculation's printout printed to a file from its preview, the block editor's drawing
// plotted to a file from its window's menu and plot preview, a DWG drawing loaded as the host's VipImageLoadFromFile loads it. Each
// is checked as it shows and again as it goes when it changed meanwhile (the page being printed). The
// files go where a user keeps them: in a project's folder.
TEST_F(LayoutWhileWorkRuns, ThePrintAndPlotWindowsAndTheDrawingsLoadingNotice) {
    QTemporaryDir Out;
    const QString Project = Out.path() + QStringLiteral("/Projekty/Budynek mieszkalny przy ulicy Długiej 12");
    ASSERT_TRUE(QDir().mkpath(Project));
    LastPrintFileName() = Project + QStringLiteral("/Obliczenia ogrzewania podłogowego.pdf");
    LastPlotFileName() = Project + QStringLiteral("/Rysunek bloku.pdf");
    SetPdfPrinterFolder(Out.path());
    auto Inspect = [&](const QString& How, const std::function<void(TCustomForm*)>& Then) {
        return [&, How, Then](TCustomForm* F, int) {
            Check.CheckPages(F, How + QStringLiteral(": ") + WindowName(F));
            Then(F);
        };
    };
    // The underfloor calculation's printout printed from its preview.
    QFile Calc(SourcePath("/tests/catalogs/underfloor/fixtures/calcufrad-sample.bin"));
    ASSERT_TRUE(Calc.open(QIODevice::ReadOnly));
    const QByteArray CalcBlock = Calc.readAll();
    Server().Opening([&] {
        TObjectStream S;
        FillStream(S, CalcBlock);
        DM_CatUFRad()->RunHostBlock(S);
    }, Inspect(QStringLiteral("CalcUFRad"), [](TCustomForm* F) {
        if (F->ClassName() == QLatin1String("TF_UFRadCalc") || F->ClassName() == QLatin1String("TF_PrintPrev")) ClickButton(F, "Btn_Print");
    }), RunToFile);
    EXPECT_TRUE(QFileInfo(LastPrintFileName()).size() > 0) << LastPrintFileName().toStdString();
    // The block editor's drawing plotted.
    TCat* Sys = SystemBlocksCat(Server().Sample());
    ASSERT_NE(Sys, nullptr);
    Server().Opening([&] {
        String Result;
        Sys->Edit(QStringLiteral("GP_RES"), true, Result);
    }, Inspect(QStringLiteral("editing the system blocks"), [](TCustomForm* F) {
        auto* D = dynamic_cast<TF_CatEx*>(F);
        auto* P = D ? dynamic_cast<TF_CatPictureItem*>(D->ItemForm()) : nullptr;
        if (P && P->DrawWnd) ChooseDrawMenu(P->DrawWnd, DM_Actions()->act_FilePlot);
        if (F->ClassName() == QLatin1String("TF_PlotPrevCurent")) ClickButton(F, "Btn_Plot");
    }), RunToFile);
    EXPECT_TRUE(QFileInfo(LastPlotFileName()).size() > 0) << LastPlotFileName().toStdString();
    // A DWG drawing as the host loads it: the file's name in the window's parameters (block 2), then the
    // command. Its units are asked after the reading and cancelled.
    const QString Dwg = SampleDrawing("sample_2018.dwg");
    if (QFileInfo::exists(Dwg)) {
        QByteArray Params(264, '\0');
        const QByteArray Name = AnsiEncode(Dwg);
        ASSERT_LT(Name.size(), Params.size() - 8);
        Params.replace(8, Name.size(), Name);
        const QByteArray Block = HostBlocks::Counted(Params);
        COPYDATASTRUCT Cds;
        Cds.dwData = 2;
        Cds.cbData = DWORD(Block.size());
        Cds.lpData = Block.constData();
        ASSERT_EQ(SendMessage(Server().Form()->Handle(), WM_COPYDATA, 4711, reinterpret_cast<LPARAM>(&Cds)), 1);
        Server().Opening([&] { Server().Command({QStringLiteral("VipImageLoadFromFile"), QStringLiteral("4711")}); },
                         Inspect(QStringLiteral("VipImageLoadFromFile"), [](TCustomForm*) {}));
        EXPECT_TRUE(Check.ShownWhileWorking().contains(QStringLiteral("TF_LoadDWGWait"))) << Check.ShownWhileWorking().join(QLatin1Char(' ')).toStdString();
    } else {
        std::cout << "no ../shared/cad-samples folder: the drawing's loading notice is not reached" << std::endl;
    }
    for (const char* Window : {"TF_PrintAbort", "TF_PlotAbort"})
        EXPECT_TRUE(Check.ShownWhileWorking().contains(QLatin1String(Window))) << Window << ": " << Check.ShownWhileWorking().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(Check.Faults().isEmpty()) << Check.Faults().join(QLatin1Char('\n')).toStdString();
    std::cout << Check.Windows().join(QLatin1Char(' ')).toStdString() << std::endl;
}
