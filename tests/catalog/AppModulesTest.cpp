// The application modules: every action's update rule and command on its target (fake tables, drawing
// windows and previews on a form), shortcuts and pictures, the system settings' records in the registry
// and their rules, and the shared popup menus driven by right clicks and keys.
#include "catalog/DMActions.h"
#include "catalog/DMBarPopUpMenus.h"
#include "catalog/DMSystem.h"
#include "catalog/CatItems.h"
#include "catalog/CatListBox.h"
#include "catalog/SearchReplace.h"

#include "components/ComponentTypes.h"
#include "components/Edits.h"
#include "objects/tools/Settings.h"
#include "objects/tools/Tools.h"
#include "platform/controls/ControlsSupport.h"
#include "platform/system/Clipboard.h"
#include "platform/system/MessageBox.h"
#include "platform/system/Registry.h"

#include "CatTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

namespace {

using TLog = std::vector<std::string>;

// A focusable window that records the messages the actions send it and answers from a set of abilities.
class TFakeWindow : public TCustomControl {
public:
    // Log is held by reference, so the fakes built on one fixture write to the same list. Its
    // order is then the order in which commands arrived across different windows.
    TFakeWindow(TComponent* Owner, const char* Name, TLog& Log) : TCustomControl(Owner), FName(Name), FLog(Log) {}
    // The fakes answer most questions of the target interfaces from these words. A test sets a
    // word to let an action run and leaves it out to see the action disabled.
    std::set<std::string> Abilities;
    bool Has(const std::string& A) const { return Abilities.count(A) > 0; }
    void Record(const std::string& What) { FLog.push_back(FName + ":" + What); }
    // Some actions reach their window as plain messages instead of interface calls. These are
    // logged by number, so scrolling right appears as "msg276,1": WM_HSCROLL is 276 and 1 is its
    // WParam.
    void WndProc(TMessage& M) override {
        // Keys the test types itself (Shift, Ctrl, Escape) are not the actions'.
        const bool TestKey = M.Msg == WM_KEYDOWN && (M.WParam == VK_SHIFT || M.WParam == VK_CONTROL || M.WParam == VK_ESCAPE);
        // A key press that the test types is dropped from the log for three keys only; any other
        // WM_KEYDOWN that gets here is recorded, whoever sent it.
        if ((M.Msg == WM_KEYDOWN && !TestKey) || M.Msg == WM_HSCROLL || M.Msg == WM_VSCROLL)
            Record("msg" + std::to_string(M.Msg) + "," + std::to_string(M.WParam));
        // The message still goes to the base class after being recorded, so focus, painting and
        // popup menus work on the fake as on a real control.
        TCustomControl::WndProc(M);
    }

protected:
    std::string FName;
    TLog& FLog;
};

// Stands for both a table and the cell editor inside one. The two differ in the Table pointer:
// null for a table, the owning table for an editor.
class TFakeTable : public TFakeWindow, public TTableTarget {
public:
    TFakeTable(TComponent* Owner, const char* Name, TLog& Log, TFakeTable* Table = nullptr)
        : TFakeWindow(Owner, Name, Log), FTable(Table) {}
    // A non-null result tells the actions that this window is an editor within a table. Row and
    // search commands then go to the returned table, while clipboard commands stay with the
    // editor.
    TTableTarget* CellEditorTable() override { return FTable; }
    bool ReadOnly() override { return Has("readonly"); }
    bool HasSelection() override { return Has("sel"); }
    bool HasText() override { return Has("text"); }
    bool CanPaste() override { return Has("paste"); }
    bool CanUndo() override { return Has("undo"); }
    bool CanRedo() override { return Has("redo"); }
    bool HasRows() override { return Has("rows"); }
    bool CanInsertRow() override { return Has("insrow"); }
    bool CanDeleteRow() override { return Has("delrow"); }
    bool CanSort() override { return Has("sort"); }
    bool CanFormat() override { return Has("format"); }
    bool CanPrint() override { return Has("print"); }
    // Logs the bare command number, so copying on the table leaves "table:769" and on its editor
    // "cell:769".
    void TableCommand(TTableCommand C) override { Record(std::to_string(C)); }

private:
    TFakeTable* FTable;
};

class TFakeDraw : public TFakeWindow, public TDrawTarget {
public:
    using TFakeWindow::TFakeWindow;
    // The ability and the log entry share one spelling, "d" plus the command number. An ability
    // "d5" permits command 5, which then logs "draw:d5".
    bool CanDrawCommand(TDrawCommand C) override { return Has("d" + std::to_string(C)); }
    void DrawCommand(TDrawCommand C) override { Record("d" + std::to_string(C)); }
    double Scale() override { return FScale; }
    void SetScale(double V) override {
        FScale = V;
        // std::to_string gives six decimals and the first four characters are kept, cut and not
        // rounded: 1.333333 becomes "1.33", 0.666667 becomes "0.66" and 20.000000 becomes "20.0".
        Record("scale=" + std::to_string(V).substr(0, 4));
    }
    double FScale = 1;
};

class TFakePlotPrev : public TFakeWindow, public TPlotPrevTarget {
public:
    using TFakeWindow::TFakeWindow;
    // The word is negative here: a preview has plot data unless "nodata" is set. Clearing the
    // abilities therefore leaves a preview that its zoom actions accept.
    bool HasPlotData() override { return !Has("nodata"); }
    bool HasLayout() override { return true; }
    bool HasHandler(TPlotPrevCommand C) override { return Has("h" + std::to_string(C)); }
    void PlotPrevCommand(TPlotPrevCommand C) override { Record("p" + std::to_string(C)); }
    // The preview takes its scale as a whole percentage, unlike the drawing window, which takes a
    // factor. The 50 percent action logs "scale=50" here and "scale=2.00" there.
    void SetScale(Integer P) override { Record("scale=" + std::to_string(P)); }
    bool ShowPagination() override { return Pagination; }
    // The value is stored as well as logged, because the update rule of the page number action
    // reads it back through ShowPagination.
    void SetShowPagination(bool V) override {
        Pagination = V;
        Record(V ? "pagination" : "nopagination");
    }
    bool ShowPageNumbers() override { return Numbers; }
    void SetShowPageNumbers(bool V) override {
        Numbers = V;
        Record(V ? "numbers" : "nonumbers");
    }
    bool Pagination = true, Numbers = true;
};

class TFakePrintPrev : public TFakeWindow, public TPrintPrevTarget {
public:
    using TFakeWindow::TFakeWindow;
    bool HasPrintData() override { return Has("data"); }
    Integer CurrentPage() override { return Has("first") ? 0 : 1; }
    // The current page is 1 unless "first" is set. With a last page of 1 there is nothing further
    // to go to; "more" raises the last page to 3 and so enables the forward actions.
    Integer LastPage() override { return Has("more") ? 3 : 1; }
    bool HasOnPrint() override { return Has("onprint"); }
    bool HasOnPrintFormat() override { return Has("onformat"); }
    void GoToPage() override { Record("goto"); }
    void Print() override { Record("print"); }
    void PrintFormat() override { Record("format"); }
};

// Keeps borrowed pointers to the child forms. The tests create and free the forms, and put them in
// or take them out to change what the host reports.
class TFakeMdi : public TMdiHost {
public:
    explicit TFakeMdi(TLog& Log) : FLog(Log) {}
    std::vector<TCustomForm*> Children;
    Integer ChildCount() override { return Integer(Children.size()); }
    TCustomForm* Child(Integer I) override { return Children.at(size_t(I)); }
    // The first entry counts as the active child, so the order in which a test adds forms decides
    // which one the window state actions work on.
    TCustomForm* ActiveChild() override { return Children.empty() ? nullptr : Children.front(); }
    void Tile() override { FLog.push_back("mdi:tile"); }
    void Cascade() override { FLog.push_back("mdi:cascade"); }
    void TileHorizontal() override { FLog.push_back("mdi:horizontal"); }
    void TileVertical() override { FLog.push_back("mdi:vertical"); }
    void ArrangeIcons() override { FLog.push_back("mdi:arrange"); }

private:
    TLog& FLog;
};

class AppModules : public ControlsTest {
protected:
    // The registry folder is set before the settings stores are created, and the stores exist
    // before the modules, which read their settings while being created. The form is shown last,
    // once its controls are in place, so that they can take the focus.
    void SetUp() override {
        ControlsTest::SetUp();
        SetRegistryFolder(TestTempFolder() + QStringLiteral("/registry"));
        CreateSettingsStores();
        CreateModules();
        Table = Add<TFakeTable>(10, 10, 100, 50, nullptr, "table");
        CellEditor = Add<TFakeTable>(10, 70, 100, 20, nullptr, "cell", Table);
        Draw = Add<TFakeDraw>(120, 10, 100, 80, nullptr, "draw");
        PlotPrev = Add<TFakePlotPrev>(230, 10, 100, 80, nullptr, "plot");
        PrintPrev = Add<TFakePrintPrev>(230, 100, 100, 80, nullptr, "print");
        Edit = ControlsTest::Add<TEdit>(10, 100, 100, 21);
        ShowForm();
    }
    // The process-wide pointers are cleared first, because they may still refer to a test's local
    // host or to a window on the form. Modules go before the controls and the settings stores
    // after both, the reverse of the set-up.
    void TearDown() override {
        MdiHost() = nullptr;
        CurrentDrawWindow() = nullptr;
        FreeModules();
        ControlsTest::TearDown();
        FreeSettingsStores();
        SetRegistryFolder(QString());
    }
    // Builds a fake on the form, passing the name, the common log and any further arguments to its
    // constructor. It hides the base fixture's Add, which is why ordinary controls are made with
    // ControlsTest::Add.
    template <class T, class... A>
    T* Add(int L, int Tp, int W, int H, TWinControl* Parent, const char* Name, A... Args) {
        auto* C = new T(Form, Name, Log, Args...);
        C->SetBounds(L, Tp, W, H);
        // A null Parent means the form itself. The form is also the owner passed to the
        // constructor, so the tests never delete the fakes.
        C->SetParent(Parent ? Parent : Form);
        return C;
    }
    // Kept apart from SetUp because several tests free the modules and build them anew to see what
    // a fresh start reads. The actions come first, since the menu items are bound to them.
    void CreateModules() {
        Actions.reset(Create<TDM_Actions>(nullptr));
        System.reset(Create<TDM_System>(nullptr));
        Menus.reset(Create<TDM_BarPopUpMenus>(nullptr));
    }
    // Menus go first and actions last, so no menu item outlives the action it shows.
    void FreeModules() {
        Menus.reset();
        System.reset();
        Actions.reset();
    }
    // Looks an action up by its component name. An unknown name, or an object of another class,
    // fails the test but still returns null, so a caller that goes on must check the result
    // itself.
    TCustomAction* Act(const char* Name) {
        auto* A = dynamic_cast<TCustomAction*>(Actions->ActionList->FindAction(QString::fromLatin1(Name)));
        EXPECT_NE(A, nullptr) << Name;
        return A;
    }
    // The actions pick their target by the focus, so the pending messages are handled before the
    // test updates or runs anything.
    void Focus(TWinControl* C) {
        C->SetFocus();
        Pump();
    }

    TLog Log;
    // These three are owned here and released through TFreeObject; the control pointers below are
    // only borrowed from the form.
    std::unique_ptr<TDM_Actions, TFreeObject> Actions;
    std::unique_ptr<TDM_System, TFreeObject> System;
    std::unique_ptr<TDM_BarPopUpMenus, TFreeObject> Menus;
    TFakeTable* Table = nullptr;
    TFakeTable* CellEditor = nullptr;
    TFakeDraw* Draw = nullptr;
    TFakePlotPrev* PlotPrev = nullptr;
    TFakePrintPrev* PrintPrev = nullptr;
    TEdit* Edit = nullptr;
};

// Names the window that gets the focus for a case. kMdi and kNone have no fake window, so the
// plain edit is focused for them.
enum TKind { kTable, kCell, kDraw, kPlot, kPrint, kMdi, kNone };

// One row of the action table: what to focus, what to permit and the one log entry expected. An
// empty Runs means that the action runs but sends nothing that the fakes record.
struct TActionCase {
    const char* Action;
    TKind Target;
    // What the target needs for the action to be enabled (empty: always enabled; "never": never).
    std::vector<std::string> Needs;
    // What the action's command leaves in the log.
    const char* Runs;
};


}  // namespace

// ---- Actions ----

TEST_F(AppModules, EveryActionEnablesByItsRuleAndRunsOnItsTarget) {
    // Pasting into a table needs text on the clipboard besides the table's consent, so text is put
    // there before the paste rows run.
    Clipboard()->SetAsText(QStringLiteral("schowek"));
    const std::string T = "table:", C = "cell:", D = "draw:d", P = "plot:p", R = "print:";
    // The same action may appear several times, once for each kind of target. Cut on a drawing
    // window is asked about as command 27 but sent as 26. The zoom rows turn a percentage into a
    // factor of 100 divided by it, so 5 percent gives 20 and 75 percent gives 1.333.
    const std::vector<TActionCase> Cases = {
        {"act_EditExCopy", kTable, {"sel"}, "table:769"},
        {"act_EditExCut", kTable, {"sel"}, "table:768"},
        {"act_EditExDelete", kTable, {"sel"}, "table:771"},
        {"act_EditExPaste", kTable, {"paste"}, "table:770"},
        {"act_EditExUndo", kTable, {"undo"}, "table:772"},
        {"act_EditExRedo", kTable, {"redo"}, "table:4045"},
        {"act_EditExSelectAll", kTable, {"text"}, "table:177"},
        {"act_EditExInsRow", kTable, {"insrow"}, "table:4046"},
        {"act_EditExDelRow", kTable, {"delrow"}, "table:4047"},
        {"act_EditExSearch", kTable, {"rows"}, "table:4048"},
        {"act_EditExSearchNext", kTable, {"rows"}, "table:4059"},
        {"act_EditExReplace", kTable, {"rows"}, "table:4049"},
        {"act_ViewEditFormat", kTable, {"format"}, "table:4081"},
        {"act_ViewSort", kTable, {"sort"}, "table:4082"},
        {"act_PrintTab", kTable, {"print"}, "table:32767"},
        {"act_EditExVar", kTable, {"never"}, ""},
        // A cell editor: its own clipboard commands, its table's row and search commands.
        {"act_EditExCopy", kCell, {"sel"}, "cell:769"},
        {"act_EditExInsRow", kCell, {"insrow"}, "table:4046"},
        {"act_EditExReplace", kCell, {}, "table:4049"},
        {"act_EditExSearch", kCell, {}, "table:4048"},
        // Drawing window.
        {"act_EditExCopy", kDraw, {"d25"}, "draw:d25"},
        {"act_EditExCut", kDraw, {"d27"}, "draw:d26"},
        {"act_EditExDelete", kDraw, {"d27"}, "draw:d27"},
        {"act_EditExPaste", kDraw, {"d28"}, "draw:d28"},
        {"act_EditExUndo", kDraw, {"d29"}, "draw:d29"},
        {"act_EditExRedo", kDraw, {"d30"}, "draw:d30"},
        {"act_ViewZoomIn", kDraw, {}, "draw:d0"},
        {"act_ViewZoomOut", kDraw, {}, "draw:d1"},
        {"act_ViewZoomExt", kDraw, {}, "draw:d2"},
        {"act_ViewZoomAll", kDraw, {}, "draw:d3"},
        {"act_ViewZoomWindow", kDraw, {}, "draw:d4"},
        {"act_ViewZoomPrev", kDraw, {"d5"}, "draw:d5"},
        {"act_ViewZoomDynamic", kDraw, {}, "draw:d6"},
        {"act_ViewPan", kDraw, {}, "draw:d7"},
        {"act_ViewRepaint", kDraw, {}, "draw:d8"},
        {"act_FilePlot", kDraw, {"d9"}, "draw:d9"},
        {"act_FilePlotPrev", kDraw, {"d10"}, "draw:d10"},
        {"act_FilePlotFormat", kDraw, {"d11"}, "draw:d11"},
        {"act_ViewDrawProperties", kDraw, {"d12"}, "draw:d12"},
        {"act_ViewEditLayers", kDraw, {"d13"}, "draw:d13"},
        {"act_ViewEditLabels", kDraw, {"d14"}, "draw:d14"},
        {"act_DrawChangeLayer", kDraw, {"d15"}, "draw:d15"},
        {"act_DrawGroup", kDraw, {"d16"}, "draw:d16"},
        {"act_DrawUnGroup", kDraw, {"d17"}, "draw:d17"},
        {"act_DrawMirrorL", kDraw, {"d18"}, "draw:d18"},
        {"act_DrawMirrorR", kDraw, {"d19"}, "draw:d19"},
        {"act_DrawMirrorT", kDraw, {"d20"}, "draw:d20"},
        {"act_DrawMirrorB", kDraw, {"d21"}, "draw:d21"},
        {"act_EditBlockCopyNextFlor", kDraw, {"d22"}, "draw:d22"},
        {"act_EditBlockCopyLeft", kDraw, {"d23"}, "draw:d23"},
        {"act_EditBlockCopyRight", kDraw, {"d24"}, "draw:d24"},
        {"act_ViewZoom5", kDraw, {}, "draw:scale=20.0"},
        {"act_ViewZoom10", kDraw, {}, "draw:scale=10.0"},
        {"act_ViewZoom25", kDraw, {}, "draw:scale=4.00"},
        {"act_ViewZoom50", kDraw, {}, "draw:scale=2.00"},
        {"act_ViewZoom75", kDraw, {}, "draw:scale=1.33"},
        {"act_ViewZoom100", kDraw, {}, "draw:scale=1.00"},
        {"act_ViewZoom150", kDraw, {}, "draw:scale=0.66"},
        {"act_ViewZoom200", kDraw, {}, "draw:scale=0.50"},
        {"act_ViewScrollLeft", kDraw, {}, "draw:msg276,0"},
        {"act_ViewScrollRight", kDraw, {}, "draw:msg276,1"},
        {"act_ViewScrollUp", kDraw, {}, "draw:msg277,0"},
        {"act_ViewScrollDown", kDraw, {}, "draw:msg277,1"},
        {"act_HelpOnHelp", kDraw, {}, "draw:msg256,112"},
        // Plot preview.
        {"act_ViewZoomIn", kPlot, {}, "plot:p0"},
        {"act_ViewZoomOut", kPlot, {}, "plot:p1"},
        {"act_ViewZoomAll", kPlot, {}, "plot:p2"},
        {"act_ViewRepaint", kPlot, {}, "plot:p3"},
        {"act_FilePlot", kPlot, {"h4"}, "plot:p4"},
        {"act_FilePlotFormat", kPlot, {"h5"}, "plot:p5"},
        {"act_ViewEditLayers", kPlot, {"h6"}, "plot:p6"},
        {"act_ViewEditLabels", kPlot, {"h7"}, "plot:p7"},
        {"act_FilePlotPrev", kPlot, {}, ""},
        {"act_ViewZoom50", kPlot, {}, "plot:scale=50"},
        // Print preview.
        {"act_PrintPrevPageUp", kPrint, {"data"}, "print:msg256,33"},
        {"act_PrintPrevFirstPage", kPrint, {"data"}, "print:msg256,36"},
        {"act_PrintPrevPageDown", kPrint, {"more"}, "print:msg256,34"},
        {"act_PrintPrevLastPage", kPrint, {"more"}, "print:msg256,35"},
        {"act_PrintPrevGoToPage", kPrint, {}, "print:goto"},
        {"act_PrintPrevPrint", kPrint, {"onprint"}, "print:print"},
        {"act_PrintPrevFormat", kPrint, {"onformat"}, "print:format"},
        // Windows of the MDI host.
        {"act_WindowTile", kMdi, {"children"}, "mdi:tile"},
        {"act_WindowCascade", kMdi, {"children"}, "mdi:cascade"},
        {"act_WindowTileHorizontal", kMdi, {"children"}, "mdi:horizontal"},
        {"act_WindowTileVertical", kMdi, {"children"}, "mdi:vertical"},
        {"act_WindowArrangeIcons", kMdi, {"children"}, "mdi:arrange"},
        // The error list is not part of the system.
        {"act_ErrListShowError", kNone, {"never"}, ""},
        {"act_ErrListCheckItem", kNone, {"never"}, ""},
        {"act_ErrListHelpItem", kNone, {"never"}, ""},
        {"act_ErrListShowCheckBox", kNone, {"never"}, ""},
        {"act_ErrListShowHelpBtn", kNone, {"never"}, ""},
        {"act_ErrListShowUnderline", kNone, {"never"}, ""},
    };
    TFakeMdi Mdi(Log);
    // The form is built without a stored layout, and AfterConstruction has to be called by hand
    // because operator new does not do it. It is never shown here and serves only to make the
    // host's child count non-zero.
    auto* Child = new TForm(Application, TCustomForm::TCreateNew{});
    Child->AfterConstruction();
    MdiHost() = &Mdi;
    for (const TActionCase& K : Cases) {
        SCOPED_TRACE(std::string(K.Action) + " on " + std::to_string(K.Target));
        TCustomAction* A = Act(K.Action);
        ASSERT_NE(A, nullptr);
        // The fake classes are siblings, so each needs a cast to the common base before the
        // conditional expression has one type. The result is null for kMdi and kNone.
        TFakeWindow* W = K.Target == kTable ? static_cast<TFakeWindow*>(Table)
                         : K.Target == kCell ? CellEditor
                         : K.Target == kDraw ? static_cast<TFakeWindow*>(Draw)
                         : K.Target == kPlot ? static_cast<TFakeWindow*>(PlotPrev)
                         : K.Target == kPrint ? static_cast<TFakeWindow*>(PrintPrev)
                                              : nullptr;
        // With no window of its own a case focuses the edit, so that the fake focused by the row
        // before it cannot answer as the target.
        Focus(W ? static_cast<TWinControl*>(W) : Edit);
        const bool Never = !K.Needs.empty() && K.Needs[0] == "never";
        // Without what it needs the action is disabled and does nothing.
        for (TFakeWindow* F : {static_cast<TFakeWindow*>(Table), static_cast<TFakeWindow*>(CellEditor),
                               static_cast<TFakeWindow*>(Draw), static_cast<TFakeWindow*>(PlotPrev),
                               static_cast<TFakeWindow*>(PrintPrev)})
            F->Abilities.clear();
        // Abilities and children are emptied for every row, so what one row permits does not carry
        // over into the next.
        Mdi.Children.clear();
        // Rows with no needs are expected to be enabled at once and skip the disabled half of the
        // check.
        if (!K.Needs.empty()) {
            // Enabled is refreshed by Update and not when abilities change, so it has to be called
            // after each change and before the state is read.
            A->Update();
            EXPECT_FALSE(A->Enabled());
            Log.clear();
            // Execute must report false and leave the log empty. Checking both shows that a
            // disabled action sends no command at all, not merely that it returns the right value.
            EXPECT_FALSE(A->Execute());
            EXPECT_TRUE(Log.empty());
        }
        if (Never) continue;
        for (const std::string& N : K.Needs) {
            // For the MDI rows the text of the need does not matter: each need adds one child
            // form, which is what the window actions wait for.
            if (K.Target == kMdi) Mdi.Children.push_back(Child);
            else W->Abilities.insert(N);
        }
        // A cell editor passes some commands on to its table, so the table gets the same
        // permission. With "insrow" on both, the row command typed in the editor arrives as
        // "table:4046".
        if (K.Target == kCell) Table->Abilities = CellEditor->Abilities;
        // The search and replace rows list no needs for the editor, yet they run on its table,
        // which must have rows.
        if (K.Target == kCell && K.Needs.empty()) Table->Abilities.insert("rows");
        A->Update();
        EXPECT_TRUE(A->Enabled());
        Log.clear();
        EXPECT_TRUE(A->Execute());
        // The whole log is compared, so a second command, or the right command sent to another
        // window, fails the row too.
        EXPECT_EQ(Log, K.Runs[0] ? TLog{K.Runs} : TLog{});
    }
    // The host is a local object and Child is freed next, so the process-wide pointer is cleared
    // before either goes away.
    MdiHost() = nullptr;
    FreeObject(Child);
}

TEST_F(AppModules, EditActionsWorkOnFocusedEditsAndReadOnlyTablesRefuseChanges) {
    // Ctrl+C of a focused edit copies its selection; Cut needs an edit that is not read-only.
    Edit->SetText(QStringLiteral("Grzejnik"));
    Focus(Edit);
    Edit->SelectAll();
    TCustomAction* Copy = Act("act_EditExCopy");
    TCustomAction* Cut = Act("act_EditExCut");
    // Emptying the clipboard first means that the text found after the copy can only have come
    // from the action.
    Clipboard()->SetAsText(QString());
    EXPECT_TRUE(Copy->Execute());
    EXPECT_EQ(Clipboard()->AsText(), QStringLiteral("Grzejnik"));
    Edit->SetReadOnly(true);
    Cut->Update();
    EXPECT_FALSE(Cut->Enabled());
    Edit->SetReadOnly(false);
    Cut->Update();
    EXPECT_TRUE(Cut->Enabled());
    // The edit still holds its text, but with nothing selected there is nothing to copy.
    Edit->SetSelLength(0);
    Copy->Update();
    EXPECT_FALSE(Copy->Enabled());
    // Select all, paste and undo in the edit; a combo box of the drop-down-list style takes no paste.
    Edit->SetSelLength(0);
    TCustomAction* SelectAll = Act("act_EditExSelectAll");
    EXPECT_TRUE(SelectAll->Execute());
    // "Grzejnik" has eight letters, so a selection of 8 covers the whole text. The paste that
    // follows therefore replaces the text instead of adding to it.
    EXPECT_EQ(Edit->SelLength(), 8);
    Clipboard()->SetAsText(QStringLiteral("Zawór"));
    EXPECT_TRUE(Act("act_EditExPaste")->Execute());
    EXPECT_EQ(Edit->Text(), QStringLiteral("Zawór"));
    TCustomAction* Undo = Act("act_EditExUndo");
    Undo->Update();
    EXPECT_TRUE(Undo->Enabled());
    // One undo takes back the whole paste, replaced selection included, and the old word returns
    // in one step.
    EXPECT_TRUE(Undo->Execute());
    EXPECT_EQ(Edit->Text(), QStringLiteral("Grzejnik"));
    auto* Combo = ControlsTest::Add<TComboBox>(10, 240, 100, 21);
    // In this style the user can pick from the list but not type, so there is no text field for a
    // paste to go into.
    Combo->SetStyle(csDropDownList);
    Combo->Items()->Add(QStringLiteral("A"));
    Pump();
    Focus(Combo);
    Act("act_EditExPaste")->Update();
    EXPECT_FALSE(Act("act_EditExPaste")->Enabled());
    Combo->SetStyle(csDropDown);
    Pump();
    // The combo is focused again after its style changes, so the check does not depend on the
    // focus surviving the change.
    Focus(Combo);
    Act("act_EditExPaste")->Update();
    EXPECT_TRUE(Act("act_EditExPaste")->Enabled());
    Edit->SelectAll();
    // A read-only table: Cut, Replace and (via its cell editor) Paste are disabled, Copy is not.
    Focus(Table);
    // The selection, the rows and the paste permission are all granted, which leaves "readonly" as
    // the reason for the three refusals. Copy changes nothing in the table and so stays enabled.
    Table->Abilities = {"sel", "rows", "readonly", "paste"};
    for (const char* Name : {"act_EditExCut", "act_EditExDelete", "act_EditExReplace"}) {
        Act(Name)->Update();
        EXPECT_FALSE(Act(Name)->Enabled()) << Name;
    }
    Copy->Update();
    EXPECT_TRUE(Copy->Enabled());
    // Paste into a table needs text on the clipboard.
    Clipboard()->SetAsText(QString());
    Clipboard()->Clear();
    Act("act_EditExPaste")->Update();
    EXPECT_FALSE(Act("act_EditExPaste")->Enabled());
}

TEST_F(AppModules, AnUnfocusedTableIsNoTargetButTheCurrentDrawingWindowIs) {
    Focus(Edit);
    // The table could be copied from if it were asked. It is not asked, because the focused edit
    // decides.
    Table->Abilities = {"sel"};
    TCustomAction* Copy = Act("act_EditExCopy");
    Copy->Update();
    EXPECT_FALSE(Copy->Enabled());  // the edit has no selection and the table is not focused
    // With no drawing window focused, the zoom and clipboard actions act on the current one.
    CurrentDrawWindow() = Draw;
    // A table is no target for zooming, so those actions pass over the focused window and fall
    // back on the current drawing window.
    Focus(Table);
    Table->Abilities.clear();
    // Copying is now possible on the drawing window as well, which makes the later copy a real
    // choice between two willing targets.
    Draw->Abilities = {"d25"};
    Log.clear();
    EXPECT_TRUE(Act("act_ViewZoomIn")->Execute());
    EXPECT_TRUE(Act("act_ViewZoom50")->Execute());
    EXPECT_EQ(Log, (TLog{"draw:d0", "draw:scale=2.00"}));
    // The log holds only a shortened text of the scale, so the value itself is checked too: 100 /
    // 50 = 2.
    EXPECT_DOUBLE_EQ(Draw->FScale, 2.0);
    // The focused table still comes first for the edit actions.
    Table->Abilities = {"sel"};
    Log.clear();
    // Both the table ("sel") and the drawing window ("d25") would accept the copy. A log with
    // "table:769" alone shows that the focused window wins and that the command is not sent twice.
    EXPECT_TRUE(Copy->Execute());
    EXPECT_EQ(Log, (TLog{"table:769"}));
    // A drawing window that cannot take the focus is no fallback.
    Focus(Edit);
    // CurrentDrawWindow still points at this window, so it is the hidden state alone that rules it
    // out.
    Draw->SetVisible(false);
    Act("act_ViewZoomIn")->Update();
    EXPECT_FALSE(Act("act_ViewZoomIn")->Enabled());
}

TEST_F(AppModules, DeleteAndInsertKeysReachOnlyTheListActionsOnAnEditableCatalogueList) {
    // The form owns the catalogue as it owns the list, and both stay until the form is destroyed.
    auto* Cat = new TCat(Form);
    Cat->SetSorted(false);
    Cat->AddItem(NewDocItem("A1"));
    Cat->AddItem(NewDocItem("A2"));
    Cat->SetDisplayMode(cdmEditItems);
    // Insertion takes two answers from the owner of the list: this handler supplies the new item
    // through its reference argument, and the next one permits the insertion by setting CanDoIt.
    Cat->OnGetNewItem = [](TObject*, TCatItem*& New) { New = NewDocItem(""); };
    Cat->OnInsertItem = [](TObject*, TCatItem*, bool& CanDoIt) { CanDoIt = true; };
    auto* List = ControlsTest::Add<TEditCatListBox>(10, 130, 100, 100);
    List->SetCat(Cat);
    Pump();
    Focus(List);
    TCustomAction* EditDelete = Act("act_EditExDelete");
    TCustomAction* EditIns = Act("act_EditExInsRow");
    TCustomAction* ListDelete = Act("act_EditKatLBDelete");
    TCustomAction* ListIns = Act("act_EditKatLBInsert");
    // Two actions share each key, so for any focus at most one of each pair may be enabled. If
    // both were, the key would go to whichever is asked first.
    EXPECT_EQ(EditDelete->ShortCut(), ListDelete->ShortCut());
    EXPECT_EQ(EditIns->ShortCut(), ListIns->ShortCut());
    // Each action keeps its own enabled state, so all four are updated after the focus moves;
    // otherwise some would still show the state for the previous window.
    for (TCustomAction* A : {EditDelete, EditIns, ListDelete, ListIns}) A->Update();
    EXPECT_FALSE(EditDelete->Enabled());
    EXPECT_FALSE(EditIns->Enabled());
    EXPECT_TRUE(ListIns->Enabled());
    EXPECT_TRUE(ListIns->Execute());
    // Two items were added above and the insert action adds the third, so the action reached the
    // catalogue behind the list.
    EXPECT_EQ(Cat->GetCount(), 3);
    Act("act_EditKatLBOk")->Update();
    EXPECT_TRUE(Act("act_EditKatLBOk")->Enabled());
    Act("act_EditKatLBSelectAll")->Update();
    EXPECT_FALSE(Act("act_EditKatLBSelectAll")->Enabled());  // no multi-selection
    // On a focused table the same keys are the table's.
    Focus(Table);
    Table->Abilities = {"sel", "insrow"};
    for (TCustomAction* A : {EditDelete, EditIns, ListDelete, ListIns}) A->Update();
    EXPECT_TRUE(EditDelete->Enabled());
    EXPECT_TRUE(EditIns->Enabled());
    Log.clear();
    // The list action is refused although the focused table could insert a row. The empty log
    // shows that it did not pass the command on to the table either.
    EXPECT_FALSE(ListIns->Execute());
    EXPECT_TRUE(Log.empty());
}

TEST_F(AppModules, PlotPreviewPageNumbersFollowThePageDivision) {
    Focus(PlotPrev);
    TCustomAction* Pagination = Act("act_PlotPrevShowPagination");
    TCustomAction* Numbers = Act("act_PlotPrevShowPageNumbers");
    Pagination->Update();
    EXPECT_TRUE(Pagination->Checked());
    // Running the action flips the stored flag of the preview: true at the start, false after this
    // call and true again after the next.
    EXPECT_TRUE(Pagination->Execute());
    EXPECT_FALSE(PlotPrev->Pagination);
    Numbers->Update();
    // Page numbers need a page division to belong to, so the second action is disabled while the
    // first is off, although its own flag is still true.
    EXPECT_FALSE(Numbers->Enabled());
    EXPECT_TRUE(Pagination->Execute());
    Numbers->Update();
    EXPECT_TRUE(Numbers->Enabled());
    Log.clear();
    EXPECT_TRUE(Numbers->Execute());
    // The new value is stored first and the repaint follows; p3 is the command that the repaint
    // action also sends to a preview. The other order would redraw the old state.
    EXPECT_EQ(Log, (TLog{"plot:nonumbers", "plot:p3"}));
    // Without plot data the preview is no target of its own actions.
    PlotPrev->Abilities = {"nodata"};
    Pagination->Update();
    EXPECT_FALSE(Pagination->Enabled());
}

// Closing is a loop over a host whose list shrinks as forms close. A child that refuses would keep
// it going for ever, so the number of attempts is limited by the number of children.
TEST_F(AppModules, CloseAllStopsAfterAsManyFailedAttemptsAsThereAreChildren) {
    TFakeMdi Mdi(Log);
    MdiHost() = &Mdi;
    std::vector<TForm*> Children;
    int Attempts = 0;
    for (int I = 0; I < 3; ++I) {
        auto* F = new TForm(Application, TCustomForm::TCreateNew{});
        F->AfterConstruction();
        // The first child refuses to close; the others leave the host when they close.
        F->OnCloseQuery = [&, I, F](TObject*, bool& CanClose) {
            ++Attempts;
            // Only the form with index 0 refuses. The other two would take themselves off the
            // host's list, as real MDI children do when they close.
            CanClose = I != 0;
            if (CanClose) Mdi.Children.erase(std::find(Mdi.Children.begin(), Mdi.Children.end(), F));
        };
        Children.push_back(F);
        Mdi.Children.push_back(F);
    }
    TCustomAction* CloseAll = Act("act_WindowCloseAll");
    CloseAll->Update();
    EXPECT_TRUE(CloseAll->Enabled());
    CloseAll->Execute();
    // The refusing child stays first: three attempts on it, then the action gives up.
    EXPECT_EQ(Attempts, 3);
    EXPECT_EQ(Mdi.ChildCount(), 3);
    // Window state actions: enabled while the active child is not in that state.
    TCustomAction* Max = Act("act_WindowMaximize");
    TCustomAction* Restore = Act("act_Windowrestore");
    Max->Update();
    Restore->Update();
    EXPECT_TRUE(Max->Enabled());
    // A new form is in its normal state, so there is nothing to restore yet. Maximizing it swaps
    // the two enabled states.
    EXPECT_FALSE(Restore->Enabled());
    Max->Execute();
    // The host reports its first child as the active one, and that is Children[0], the form that
    // refused to close.
    EXPECT_EQ(Children[0]->WindowState(), wsMaximized);
    Max->Update();
    Restore->Update();
    EXPECT_FALSE(Max->Enabled());
    EXPECT_TRUE(Restore->Enabled());
    MdiHost() = nullptr;
    for (TForm* F : Children) {
        // The handler is removed before the form is freed, so nothing can call back into this
        // test's host while it is being taken apart.
        F->OnCloseQuery = nullptr;
        FreeObject(F);
    }
}

TEST_F(AppModules, ShortcutsAreThoseOfTheListAndUniqueButForTheTwoSharedKeys) {
    // Lists the actions that have a key. An action missing here must have none, so a shortcut
    // added to the list of actions without an entry here fails the test.
    const std::map<std::string, std::string> Expected = {
        {"act_EditExUndo", "Alt+BkSp"}, {"act_EditExRedo", "Ctrl+Alt+BkSp"}, {"act_EditExCut", "Ctrl+X"},
        {"act_PrintPrevPageUp", "PgUp"}, {"act_PrintPrevPageDown", "PgDn"}, {"act_PrintPrevFirstPage", "Home"},
        {"act_PrintPrevLastPage", "End"}, {"act_EditExCopy", "Ctrl+C"}, {"act_EditExPaste", "Ctrl+V"},
        {"act_EditExDelete", "Del"}, {"act_EditExInsRow", "Ins"}, {"act_EditExDelRow", "Ctrl+BkSp"},
        {"act_EditExSearch", "Ctrl+F"}, {"act_EditExReplace", "Ctrl+H"}, {"act_EditExSearchNext", "Ctrl+N"},
        {"act_HelpOnHelp", "F1"}, {"act_EditKatLBDelete", "Del"}, {"act_EditKatLBInsert", "Ins"},
        {"act_EditKatLBOpen", "Ctrl+O"}, {"act_EditKatLBSave", "Ctrl+S"}, {"act_ViewZoomIn", "F7"},
        {"act_ViewZoomOut", "F8"}, {"act_ViewZoomExt", "Ctrl+Z"}, {"act_ViewZoomAll", "Ctrl+A"},
        {"act_ViewZoomWindow", "Ctrl+W"}, {"act_ViewZoomPrev", "F6"}, {"act_ViewZoomDynamic", "Ctrl+E"},
        {"act_ViewPan", "Ctrl+1"}, {"act_ViewRepaint", "F5"}, {"act_ViewScrollLeft", "Left"},
        {"act_ViewScrollRight", "Right"}, {"act_ViewScrollUp", "Up"}, {"act_ViewScrollDown", "Down"},
    };
    // Groups the action names by key to find duplicates. The names come in the order of the action
    // list, and the comparisons below rely on that order.
    std::map<TShortCut, std::vector<std::string>> ByKey;
    std::map<std::string, int> PerCategory;
    for (int I = 0; I < Actions->ActionList->ActionCount(); ++I) {
        auto* A = dynamic_cast<TCustomAction*>(Actions->ActionList->Actions(I));
        ASSERT_NE(A, nullptr);
        const std::string Name = A->Name().toStdString();
        ++PerCategory[A->Category().toStdString()];
        auto E = Expected.find(Name);
        EXPECT_EQ(ShortCutToText(A->ShortCut()).toStdString(), E == Expected.end() ? std::string() : E->second) << Name;
        // A shortcut of zero means no key. Such actions are left out, or they would all count as
        // sharing one.
        if (A->ShortCut()) ByKey[A->ShortCut()].push_back(Name);
        EXPECT_FALSE(A->Caption().isEmpty()) << Name;
        // The bar separates the short hint from the long one. The error list's actions are excused
        // from having it.
        EXPECT_TRUE(A->Hint().contains(QLatin1Char('|')) || A->Category() == QLatin1String("ErrorList")) << Name;
    }
    // Delete and Insert are the two keys allowed to have two owners, because their update rules
    // never enable both for the same focus. Any other key must belong to one action.
    for (const auto& [Key, Names] : ByKey) {
        if (Key == TextToShortCut(QStringLiteral("Del"))) EXPECT_EQ(Names, (std::vector<std::string>{"act_EditExDelete", "act_EditKatLBDelete"}));
        else if (Key == TextToShortCut(QStringLiteral("Ins"))) EXPECT_EQ(Names, (std::vector<std::string>{"act_EditExInsRow", "act_EditKatLBInsert"}));
        else EXPECT_EQ(Names.size(), 1u) << Names[0];
    }
    // The counts add up to 89 actions. Adding an action or moving it to another category means
    // changing the number here.
    EXPECT_EQ(PerCategory, (std::map<std::string, int>{{"Edit", 13}, {"PrintPrev", 7}, {"Help", 3}, {"EditKatLB", 7},
                                                       {"View", 22}, {"File", 4}, {"Draw", 14}, {"PlotPrev", 2},
                                                       {"ErrorList", 6}, {"Window", 11}}));
    // Starting states and a few captions as the program shows them.
    EXPECT_TRUE(Act("act_ErrListShowCheckBox")->Checked());
    EXPECT_TRUE(Act("act_ErrListShowUnderline")->Checked());
    // No Update has been called yet, so this is the state the action is created with.
    EXPECT_FALSE(Act("act_PrintPrevPrint")->Enabled());
    EXPECT_EQ(Act("act_EditKatLBSave")->Caption(), QStringLiteral("&Zchowaj w pliku"));
    EXPECT_EQ(Act("act_PrintPrevFormat")->Caption(), QStringLiteral("&Format wydruków..."));
    EXPECT_EQ(Act("act_ViewZoom75")->HelpContext(), 1950);
    EXPECT_EQ(Act("act_EditExSearchNext")->HelpContext(), 1510);
    EXPECT_EQ(Act("act_WindowCloseAll")->HelpContext(), 3310);
    // The action stores the percentage itself; the division into a scale happens when it runs,
    // which gives 0.66 for this one on a drawing window.
    EXPECT_EQ(static_cast<TDrawZoomValue*>(Act("act_ViewZoom150"))->ZoomValue(), 150);
}

// The pictures are addressed by number from actions, lookups and glyphs. Inserting one in the
// middle would shift those after it and show wrong pictures without any error.
TEST_F(AppModules, PicturesSitAtTheirFixedNumbers) {
    TCustomImageList* L = Actions->ImageList;
    // The numbers run from 0 to 270, and 270 is the last one tested below.
    EXPECT_EQ(Actions->ImageCount, 271);
    EXPECT_TRUE(Actions->Ready);
    EXPECT_EQ(CommonImages(), L);
    // A picture is drawn when some pixel is not the transparent colour.
    auto Drawn = [&](TCustomImageList* List, int Index) {
        TBitmap B;
        if (!List->GetBitmap(Index, &B)) return false;
        const QImage Img = B.Image();
        for (int Y = 0; Y < Img.height(); ++Y)
            for (int X = 0; X < Img.width(); ++X)
                if ((Img.pixel(X, Y) & 0xFFFFFF) != 0xFF00FF && (Img.pixel(X, Y) & 0xFFFFFF) != 0) return true;
        return false;
    };
    for (int I : {4, 10, 25, 26, 43, 51, 94, 96, 102, 104, 107, 232, 233, 263, 264, 265, 266, 267, 268, 269, 270})
        EXPECT_TRUE(Drawn(L, I)) << I;
    // Goes through the whole list of actions, so a new action without a picture, or with the
    // number of an empty one, is caught here.
    for (int I = 0; I < Actions->ActionList->ActionCount(); ++I) {
        auto* A = static_cast<TCustomAction*>(Actions->ActionList->Actions(I));
        EXPECT_TRUE(A->ImageIndex() >= 0 && Drawn(L, A->ImageIndex())) << A->Name().toStdString();
    }
    // The state glyphs are copies of images 4, 25, 43 and 26; other codes have none.
    for (auto [Code, Index] : std::vector<std::pair<int, int>>{{0, 4}, {2, 25}, {3, 43}, {4, 26}}) {
        TBitmap Expected;
        L->GetBitmap(Index, &Expected);
        TBitmap* G = GetStateGlyph(Code);
        ASSERT_NE(G, nullptr) << Code;
        EXPECT_EQ(G->Image(), Expected.Image()) << Code;
    }
    // Callers must expect null, both for a gap inside the range of codes and for a code past its
    // end.
    EXPECT_EQ(GetStateGlyph(1), nullptr);
    EXPECT_EQ(GetStateGlyph(5), nullptr);
    // Boolean fields show the state glyphs of True and False.
    auto* Field = new TDataBooleanField(Form);
    for (bool V : {true, false}) {
        Field->SetAsBoolean(V);
        TBitmap* G = Field->GetGlyph();
        ASSERT_NE(G, nullptr);
        // The tick is drawn green through (6, 11), the cross red through (4, 4).
        const QImage Shown = G->Image();
        // One pixel tells the two glyphs apart. For true the pixel at column 6, row 11 must be
        // 0x008000, for false the one at column 4, row 4 must be 0xC80000; the mask leaves the
        // alpha out.
        EXPECT_EQ(Shown.pixel(V ? 6 : 4, V ? 11 : 4) & 0xFFFFFF, V ? 0x008000u : 0xC80000u) << V;
    }
    // The system module's lists.
    EXPECT_EQ(System->ProdGlyphs->Count(), 3);
    EXPECT_EQ(CatProdGlyphs(), System->ProdGlyphs);
    EXPECT_EQ(System->ImageList1->Count(), 4);
    // These numbers refer to different lists: 233 is in the range of the large picture list, while
    // 3 is the last of the four pictures in ImageList1 or a place in the large list.
    EXPECT_EQ(System->LUp_Orientation->GetItem(0)->GetImageIndex(), 233);
    EXPECT_EQ(System->LUp_CheckRed->GetItem(0)->GetImageIndex(), 3);
    EXPECT_TRUE(Drawn(Actions->Wzorek, 0));
    // The picture list tells its clients of changes except while they are suppressed.
    int Changes = 0;
    TChangeLink Link;
    Link.OnChange = [&](TObject*) { ++Changes; };
    L->RegisterChanges(&Link);
    TBitmap Extra;
    L->GetBitmap(25, &Extra);
    // The addition made while this is set is not reported later either: the counter reads 1 at the
    // end, for the deletion alone.
    Actions->ImageList->SuppressChange = true;
    L->AddMasked(&Extra, clFuchsia);
    EXPECT_EQ(Changes, 0);
    Actions->ImageList->SuppressChange = false;
    // Takes off the picture just appended, so the list is back to its former length, and gives the
    // one change that should be reported.
    L->Delete(L->Count() - 1);
    EXPECT_EQ(Changes, 1);
    // Link is a local object, so the list has to forget it before the test returns.
    L->UnRegisterChanges(&Link);
}

// ---- System settings ----

TEST_F(AppModules, SettingsRecordsPersistInTheRegistryAcrossANewModule) {
    // The defaults are checked first, so the values set next are known to differ from them and a
    // failed load cannot pass unnoticed.
    EXPECT_TRUE(System->PF_DataAutoSave->GetAsBoolean());
    EXPECT_FALSE(System->PF_ResDataSynchro->GetAsBoolean());
    EXPECT_EQ(System->PF_AutoSaveTime->GetAsInteger(), 15);
    EXPECT_FALSE(System->PF_CompressDataFiles->Visible());
    EXPECT_EQ(System->PLO_Print->Orientation, 1);
    EXPECT_DOUBLE_EQ(System->PLO_Print->FMargL, 2.0);
    System->PF_AutoSaveTime->SetAsInteger(30);
    System->PF_Hint->SetAsBoolean(false);
    System->PF_MargL->SetAsFloat(1.25);
    System->PF_Landscape->SetAsBoolean(true);
    System->PF_PrintFooter->SetAsBoolean(false);
    // A value too large for 16 bits, which shows that the page number is neither cut in the field
    // nor in the registry.
    System->PF_StartPageNo->SetAsInteger(1000000);
    System->PF_ErrListShowHelpBtn->SetAsBoolean(false);
    const String Path = QStringLiteral("System");
    // The three records are saved under one path in store 1 and must be loaded with the same path
    // and store.
    for (TQVDBRecord* R : {System->R_Config, System->R_PLO_Print, System->R_ErrListConfig}) R->SaveToRegistry(Path, 1);
    FreeModules();
    // The old modules are gone and the registry is reloaded, so the values read below come from
    // what was saved and not from objects still in memory.
    RegistryReload();
    CreateModules();
    // A new module starts from its defaults, 15 here, and takes the saved 30 only when
    // LoadFromRegistry is called.
    EXPECT_EQ(System->PF_AutoSaveTime->GetAsInteger(), 15);
    for (TQVDBRecord* R : {System->R_Config, System->R_PLO_Print, System->R_ErrListConfig}) R->LoadFromRegistry(Path, 1);
    EXPECT_EQ(System->PF_AutoSaveTime->GetAsInteger(), 30);
    EXPECT_FALSE(System->PF_Hint->GetAsBoolean());
    // This field was not changed before saving and must come back with its default, so saving the
    // others did not disturb it.
    EXPECT_TRUE(System->PF_DataAutoSave->GetAsBoolean());
    EXPECT_DOUBLE_EQ(System->PLO_Print->FMargL, 1.25);
    // Orientation was never set directly: ticking the landscape field stored 2 in the layout, and
    // that survives the round trip.
    EXPECT_EQ(System->PLO_Print->Orientation, 2);
    EXPECT_FALSE(System->PLO_Print->PrintFooter);
    EXPECT_EQ(System->PLO_Print->StartPageNo, 1000000);
    EXPECT_FALSE(System->ErrListOptions()->ShowHelpBtn);
    EXPECT_TRUE(System->ErrListOptions()->ShowCheckBox);
}

TEST_F(AppModules, SearchOptionsStartFromTheirSectionOrTheDefaults) {
    // Nothing stored: Global, SearchDown, FromCaret and Question set, the rest clear.
    TSearchReplace& S = SearchReplace();
    EXPECT_EQ((std::vector<bool>{S.CaseSensitive, S.WholeWords, S.ScopeGlobal, S.ScopeSelection, S.ScopeColumn, S.SearchUp,
                                 S.SearchDown, S.FromCaret, S.FromStart, S.ConfirmReplace, S.ReplaceAll, S.LastWasReplace}),
              (std::vector<bool>{false, false, true, false, false, false, true, true, false, true, false, false}));
    const String Section = QStringLiteral("SearchReplace");
    // Three options are stored with the opposite of their defaults, so reading the section has a
    // visible effect on each.
    WriteSettingBool(true, Section, QStringLiteral("CaseSens"), 1);
    WriteSettingBool(false, Section, QStringLiteral("Global"), 1);
    WriteSettingBool(true, Section, QStringLiteral("Replace"), 1);
    WriteSettingBool(true, Section, QStringLiteral("CaseSens"), 2);  // another store is not read
    // WholeWords must stay false below. Were the second store read as well, this value would turn
    // it on.
    WriteSettingBool(true, Section, QStringLiteral("WordsOnly"), 2);
    // The options are read when the modules are created, so the stored values take effect only
    // after a rebuild.
    FreeModules();
    CreateModules();
    EXPECT_TRUE(S.CaseSensitive);
    EXPECT_FALSE(S.WholeWords);
    EXPECT_FALSE(S.ScopeGlobal);
    EXPECT_TRUE(S.LastWasReplace);
    EXPECT_TRUE(S.SearchDown);
    // Put back for the other tests.
    GetSettingsStore(1)->EraseSection(Section);
    S.LoadOptions(Section, 1);
}

TEST_F(AppModules, FontStylePositionsOrientationFieldsAndUnitFactors) {
    TFont Font;
    // The position is a sum: italic 1, bold 2, underline 4. Bold with underline is 2 + 4 = 6. A
    // style with strikeout has no position of its own and gives 0, even when bold is set too.
    struct TStyleCase {
        TFontStyles Style;
        Integer Position;
    };
    for (const TStyleCase& C : std::vector<TStyleCase>{{{}, 0},
                                                        {{fsItalic}, 1},
                                                        {{fsBold}, 2},
                                                        {{fsBold, fsItalic}, 3},
                                                        {{fsUnderline}, 4},
                                                        {{fsBold, fsUnderline}, 6},
                                                        {{fsBold, fsItalic, fsUnderline}, 7},
                                                        {{fsStrikeOut}, 0},
                                                        {{fsBold, fsStrikeOut}, 0}}) {
        Font.SetStyle(C.Style);
        // The record is linked to the font again after each change of style, so the field reads
        // the new style. The font is local and has to be unlinked before it goes out of scope.
        System->R_Fonts->SetLinkObjectSilent(&Font);
        EXPECT_EQ(System->PF_Style->GetAsInteger(), C.Position);
    }
    System->PF_Style->SetAsInteger(5);
    // 5 is 1 + 4, so italic and underline are set and the bold left over from the last case is
    // gone.
    EXPECT_EQ(Font.Style(), (TFontStyles{fsItalic, fsUnderline}));
    // 8 lies past the highest sum, 7, and clears the style instead of being rejected.
    System->PF_Style->SetAsInteger(8);
    EXPECT_EQ(Font.Style(), TFontStyles{});
    System->R_Fonts->SetLinkObjectSilent(nullptr);
    // Without a linked font the field reports the empty value, which differs from 0, the position
    // of a plain font.
    EXPECT_EQ(System->PF_Style->GetAsInteger(), EmptyInt);

    // Portrait and landscape write the layout's orientation, each the opposite of the other.
    TPageLayOut* L = System->PLO_Print;
    // Three fields share one stored value, where 1 is portrait and 2 is landscape. Writing false
    // to either tick box selects the other orientation, so the layout is never left without one.
    System->PF_Landscape->SetAsBoolean(true);
    EXPECT_EQ(L->Orientation, 2);
    EXPECT_FALSE(System->PF_Portrait->GetAsBoolean());
    System->PF_Landscape->SetAsBoolean(false);
    EXPECT_EQ(L->Orientation, 1);
    System->PF_Portrait->SetAsBoolean(false);
    EXPECT_EQ(L->Orientation, 2);
    EXPECT_TRUE(System->PF_Landscape->GetAsBoolean());
    System->PF_Orientation->SetAsInteger(1);
    EXPECT_TRUE(System->PF_Portrait->GetAsBoolean());

    // The footer switch enables the page number fields.
    System->PF_PrintFooter->SetAsBoolean(false);
    EXPECT_FALSE(System->PF_PrintPageNumber->Enabled());
    EXPECT_FALSE(System->PF_StartPageNo->Enabled());
    System->PF_PrintFooter->SetAsBoolean(true);
    EXPECT_TRUE(System->PF_PrintPageNumber->Enabled());
    EXPECT_TRUE(System->PF_StartPageNo->Enabled());

    // The print file: the field's text is the process-wide name; the dots button asks the dialog.
    System->PF_PrintToFileName->SetAsString(QStringLiteral("/tmp/wydruk.prn"));
    EXPECT_EQ(PrintToFileName, QStringLiteral("/tmp/wydruk.prn"));
    // Takes the place of the file dialog: it changes the name passed by reference and returns true
    // to accept it. The appended "2" lets the test tell the dialog's answer from the name that
    // went in.
    PrintFileDialog() = [](String& Name) {
        Name += QStringLiteral("2");
        return true;
    };
    String Chosen;
    // The result comes back through the callback, so the field does not have to be shown or edited
    // for this check.
    System->PF_PrintToFileNamePullDown(System->PF_PrintToFileName, [&](TObject*, const String& T) { Chosen = T; },
                                       PrintToFileName, 0, 0, 0, 0);
    EXPECT_EQ(Chosen, QStringLiteral("/tmp/wydruk.prn2"));
    // Both the dialog hook and the file name are process-wide and would otherwise stay set for the
    // tests that follow.
    PrintFileDialog() = nullptr;
    PrintToFileName.clear();

    // Four groups of three factors, each starting from 1. The second group, 1, 10000 and 1000000,
    // holds the squares of the first. Entry 2 belongs to "mm", which is 1000 to the metre, and
    // entry 6 to the cubic metre.
    EXPECT_EQ(System->UnitFactors, (std::vector<double>{1, 100, 1000, 1, 10000, 1000000, 1, 1000, 1000000, 1, 1000, 1000000}));
    EXPECT_EQ(System->SLUp_L->GetCount(), 3);
    EXPECT_EQ(System->SLUp_L->GetItem(2)->GetCaption(), QStringLiteral("mm"));
    EXPECT_EQ(System->LUp_Units->GetItem(6)->GetHint(), QStringLiteral("Metry śeścienne"));
    EXPECT_EQ(System->LUp_Ti->GetCount(), 8);
    EXPECT_EQ(System->LUp_Check->GetItem(0)->GetIdStr(), QStringLiteral("T"));
}

namespace {
// Two printers: the first offers A4 (9) and A3 (8), the second A4 and Letter (1).
class TTwoPrinters : public TPrinterList {
public:
    QStringList Printers() override { return {QStringLiteral("Biuro"), QStringLiteral("Ploter")}; }
    // A negative index, meaning no choice, selects the first printer.
    void SetCurrentPrinter(Integer Index) override { FCurrent = Index < 0 ? 0 : Index; }
    QStringList PaperNames() override { return {QStringLiteral("A4"), FCurrent == 0 ? QStringLiteral("A3") : QStringLiteral("Letter")}; }
    // The cast is needed because the conditional gives an int, and a braced list of Word does not
    // accept that narrowing.
    std::vector<Word> PaperIds() override { return {9, Word(FCurrent == 0 ? 8 : 1)}; }
    QStringList BinNames() override { return {QStringLiteral("Auto")}; }
    std::vector<Word> BinIds() override { return {15}; }

private:
    Integer FCurrent = 0;
};
}  // namespace

TEST_F(AppModules, AnotherPrinterKeepsThePaperItOffers) {
    TTwoPrinters Printers;
    SetPrinterList(&Printers);
    System->CreatePrinterLookUps();
    // A second call must leave the lookups as they are, since callers may ask for them more than
    // once.
    System->CreatePrinterLookUps();  // once
    ASSERT_NE(System->LUp_Printers, nullptr);
    EXPECT_EQ(System->PF_PaperSize->LookUp(), System->LUp_PaperSize);
    TPageLayOut* L = System->PLO_Print;
    System->PF_PrinterIndex->SetAsInteger(0);
    System->PF_PaperSize->SetAsInteger(9);
    // Changing the printer checks the chosen paper against the new printer's list. A4 is number 9
    // on both, so it is kept.
    System->PF_PrinterIndex->SetAsInteger(1);
    EXPECT_EQ(L->PrinterIndex(), 1);
    EXPECT_EQ(L->PaperSize, 9);
    // A3 is not on the second printer: the paper size is left empty.
    System->PF_PrinterIndex->SetAsInteger(0);
    System->PF_PaperSize->SetAsInteger(8);
    System->PF_PrinterIndex->SetAsInteger(1);
    // Paper 8 is offered by the first printer only. The size becomes empty and is not replaced by
    // some other paper, so the user has to choose again.
    EXPECT_EQ(L->PaperSize, EmptyInt);
    System->FreePrinterLookUps();
    EXPECT_EQ(System->LUp_Printers, nullptr);
    // The field drops its pointer along with the lookups, so it does not go on referring to a
    // freed list.
    EXPECT_EQ(System->PF_PrinterIndex->LookUp(), nullptr);
    // The printer list is a local object and must be withdrawn before the test ends.
    SetPrinterList(nullptr);
}

// ---- Popup menus ----

TEST_F(AppModules, SeparatorsFollowTheItemsTheySeparate) {
    // A table that can neither insert nor delete rows: no rows separator.
    Focus(Table);
    Table->Abilities = {"sel"};
    // The items are hidden directly, without opening the menu, because the separators follow each
    // change of visibility at once.
    for (TMenuItem* I : {Menus->MTab_InsRow, Menus->MTab_DelRow}) I->SetVisible(false);
    EXPECT_FALSE(Menus->MTab_RowsSep->Visible());
    // One visible item is enough to bring the separator back, even while its neighbour stays
    // hidden.
    Menus->MTab_DelRow->SetVisible(true);
    EXPECT_TRUE(Menus->MTab_RowsSep->Visible());
    struct TSepCase {
        TMenuItem* Item;
        TMenuItem* Separator;
    };
    for (const TSepCase& C : std::vector<TSepCase>{{Menus->MEdit_Var, Menus->MEdit_VarSep},
                                                   {Menus->MEdit_Undo, Menus->MEdit_UndoSep},
                                                   {Menus->MTab_Undo, Menus->MTab_UndoSep},
                                                   {Menus->MDraw_Undo, Menus->MDraw_UndoSep}}) {
        C.Item->SetVisible(false);
        EXPECT_FALSE(C.Separator->Visible()) << C.Separator->Name().toStdString();
        C.Item->SetVisible(true);
        EXPECT_TRUE(C.Separator->Visible()) << C.Separator->Name().toStdString();
    }
    // Two items behind one separator: it goes only when both go (the second one of each pair too).
    struct TPairCase {
        TMenuItem *A, *B, *Separator;
    };
    for (const TPairCase& C : std::vector<TPairCase>{{Menus->MTab_Sort, Menus->MTab_Format, Menus->MTab_FormatSep},
                                                     {Menus->MDraw_Plot, Menus->MDraw_PlotPrev, Menus->MDraw_ZoomSep},
                                                     {Menus->M_PrintPrevPrint, Menus->M_PrintPrevFormat, Menus->M_PrintPrevSep},
                                                     {Menus->MPlotPrev_Plot, Menus->MPlotPrev_PlotFormat, Menus->MPlotPrev_PlotSep},
                                                     {Menus->MPlotPrev_Layers, Menus->MPlotPrev_Labels, Menus->MPlotPrev_SepFormat}}) {
        const std::string Name = C.Separator->Name().toStdString();
        // The steps pass through three states: B alone, neither, then B alone again. The last one
        // shows that the separator returns for the second item and does not depend on the first.
        C.A->SetVisible(false);
        EXPECT_TRUE(C.Separator->Visible()) << Name;
        C.B->SetVisible(false);
        EXPECT_FALSE(C.Separator->Visible()) << Name;
        C.B->SetVisible(true);
        EXPECT_TRUE(C.Separator->Visible()) << Name;
        // Both items end up visible again, so the next row starts with its separator shown even if
        // the rows share items.
        C.A->SetVisible(true);
    }
    for (TMenuItem* I : {Menus->MDraw_Layers, Menus->MDraw_Labels}) I->SetVisible(false);
    EXPECT_TRUE(Menus->MDraw_PlotSep->Visible());
    // This separator has three items behind it. It outlasts the first two and goes with the third.
    Menus->MDraw_Properties->SetVisible(false);
    EXPECT_FALSE(Menus->MDraw_PlotSep->Visible());
    // The extra shortcut items and the preview's scroll items stay hidden.
    Menus->MTab_Cut1->SetVisible(true);
    EXPECT_FALSE(Menus->MTab_Cut1->Visible());
    for (TMenuItem* I : {Menus->MEdit_Cut1, Menus->MDraw_Paste1, Menus->MTab_Replace1, Menus->MPlotPrev_ScrollDown})
        EXPECT_FALSE(I->Visible()) << I->Name().toStdString();
    // Items bound to actions show the action's caption and shortcut.
    EXPECT_EQ(Menus->MTab_Paste->Caption(), QStringLiteral("&Wklej"));
    EXPECT_EQ(Menus->MTab_Paste->ShortCut(), Act("act_EditExPaste")->ShortCut());
    EXPECT_EQ(Menus->MEditKat_Save->Action(), Act("act_EditKatLBSave"));
    EXPECT_EQ(Menus->PMC_Draw->Images(), Actions->ImageList);
    // The component library's edits and memos take the shared edit menu.
    EXPECT_EQ(SharedEditPopupMenu(), Menus->PMC_Edit);
    auto* QE = ControlsTest::Add<TQVEdit>(10, 240, 80, 21);
    auto* QM = ControlsTest::Add<TQVMemo>(100, 240, 80, 40);
    EXPECT_EQ(QE->PopupMenu(), Menus->PMC_Edit);
    EXPECT_EQ(QM->PopupMenu(), Menus->PMC_Edit);
    // Freed early to see that nothing keeps pointing at the menu. TearDown resets the pointer
    // again, which does nothing once it is empty.
    Menus.reset();
    EXPECT_EQ(SharedEditPopupMenu(), nullptr);
    EXPECT_EQ(QE->PopupMenu(), nullptr);
}

TEST_F(AppModules, EveryMenuListsItsItemsInOrder) {
    // Joins the captions in menu order, hidden items included. A dash is a separator, and an empty
    // caption shows as nothing between two bars: the three bars at the end of the edit menu are
    // three items without a caption.
    auto Items = [](TPopupMenu* M) {
        QStringList R;
        for (int I = 0; I < M->Items()->Count(); ++I) R << M->Items()->Items(I)->Caption();
        return R.join(QLatin1Char('|'));
    };
    EXPECT_EQ(Items(Menus->PMC_Edit), QStringLiteral("Pomo&c|-|Cofnij|-|Wy&tnij|&Kopiuj|&Wklej|Usuń|-|&Zmienne|||"));
    EXPECT_EQ(Items(Menus->PMC_Tab), QStringLiteral("Pomo&c|-|Cofnij|-|Wy&tnij|&Kopiuj|&Wklej|Usuń|-|Wstaw w&iersz|Usuń wie&rsz|-|"
                                                    "&Znajdź ...|Zas&tąp ...|Znajdź &następny|-|Formatuj tabelę ...|"
                                                    "Sortuj tabelę ...|Wy&tnij|&Kopiuj|&Wklej|Zas&tąp ..."));
    EXPECT_EQ(Items(Menus->PMC_PrnPrev), QStringLiteral("Pomo&c|-|&Poprzednia strona|&Następna strona|Pie&rwsza strona|"
                                                        "&Ostatnia strona|&Pokaż stronę ...|-|&Drukuj ...|&Format wydruków..."));
    EXPECT_EQ(Items(Menus->PMC_ErrList), QStringLiteral("Pomo&c|Wskaż błąd"));
    EXPECT_EQ(Items(Menus->PMC_EditKat), QStringLiteral("Pomo&c|-|&Dodaj|&Usuń|-|Zaznacz wszystkie|-|&Otwórz z pliku|&Zchowaj w pliku"));
    EXPECT_EQ(Items(Menus->PMC_Draw), QStringLiteral("Pomo&c|-|Cofnij|-|Wy&tnij|&Kopiuj|&Wklej|Usuń|-|Zoom +|Zoom -|"
                                                     "Zoom - zakres rysunku|Zoom - całość|Zoom - okno|Zoom płynny|"
                                                     "Poprzednia skala|Przesuwanie rysunku|Odmaluj rysunek|-|"
                                                     "Plotuj rysunek ...|Format plotowania ...|Podgląd plotowania|-|"
                                                     "Format warstw rysunku ...|Format etykiet elementów ...|"
                                                     "Właściwości rysowania ...|Wy&tnij|&Kopiuj|&Wklej|Ponów"));
    EXPECT_EQ(Items(Menus->PMC_PlotPrev), QStringLiteral("Pomo&c|-|Zoom +|Zoom -|Zoom - całość|Odmaluj rysunek|-|"
                                                         "Pokaż podział na strony|Pokaż numery stron|-|Plotuj rysunek ...|"
                                                         "Format plotowania ...|-|Format warstw rysunku ...|"
                                                         "Format etykiet elementów ...|W lewo|W prawo|W górę|W dół"));
    // Hidden items are found by their keys and not by sight, so the keys are checked as well as
    // the captions.
    EXPECT_EQ(Menus->MTab_Replace1->ShortCut(), TextToShortCut(QStringLiteral("Ctrl+H")));
    EXPECT_EQ(Menus->MDraw_Copy1->ShortCut(), TextToShortCut(QStringLiteral("Ctrl+Ins")));
    EXPECT_EQ(Menus->MDraw_Redo1->ShortCut(), TextToShortCut(QStringLiteral("Ctrl+Alt+BkSp")));
    EXPECT_EQ(Menus->MErrList_ShowError->ShortCut(), TextToShortCut(QStringLiteral("Enter")));
    EXPECT_TRUE(Menus->MPlotPrev_ShowPagination->Checked());
}

TEST_F(AppModules, MenusShowTheirItemsAndRunThemWithClicksAndKeys) {
    Table->SetPopupMenu(Menus->PMC_Tab);
    Draw->SetPopupMenu(Menus->PMC_Draw);
    Table->Abilities = {"sel", "insrow", "paste"};
    Clipboard()->SetAsText(QStringLiteral("x"));
    // The focus starts elsewhere, so that the right click has to move it to the table before the
    // menu items are updated.
    Focus(Edit);
    // A right click focuses the table first; Help, Undo (disabled), Cut: the third item is chosen.
    Log.clear();
    InputClick(Table->Handle(), TPoint(5, 5), TTestButton::Right);
    InputKeyPress(VK_DOWN);
    InputKeyPress(VK_DOWN);
    InputKeyPress(VK_DOWN);
    InputKeyPress(VK_RETURN);
    Pump();
    EXPECT_EQ(Screen->ActiveControl(), Table);
    EXPECT_EQ(Menus->PMC_Tab->PopupComponent(), Table);
    // The three presses of Down reach Cut, 768. Were the disabled item skipped, the same presses
    // would land one item further and log another number.
    EXPECT_EQ(Log, (TLog{"table:768"}));
    // Shift+Ins pastes like Ctrl+V, Ctrl+Ins copies, Shift+Del cuts, through the hidden items.
    Log.clear();
    KeyWith({VK_SHIFT}, VK_INSERT);
    KeyWith({VK_CONTROL}, VK_INSERT);
    KeyWith({VK_SHIFT}, VK_DELETE);
    // The log holds the three commands and no key messages. Ins and Del were taken by the menu's
    // shortcuts and did not go on to the table as well.
    EXPECT_EQ(Log, (TLog{"table:770", "table:769", "table:768"}));
    // The drawing window's menu: its zoom items run on it.
    Draw->Abilities = {"d5"};
    Log.clear();
    InputClick(Draw->Handle(), TPoint(5, 5), TTestButton::Right);
    Pump();
    // Closes the menu without choosing anything. The focus stays on the drawing window, which the
    // right click had given it.
    InputKeyPress(VK_ESCAPE);
    Pump();
    EXPECT_EQ(Screen->ActiveControl(), Draw);
    Menus->MDraw_ZoomAll->Click();
    Menus->MDraw_Copy1->Click();  // nothing to copy: disabled, nothing runs
    EXPECT_EQ(Log, (TLog{"draw:d3"}));
    // The error list's item sends Enter to the focused window.
    Log.clear();
    // The drawing window still has the focus from the right click, so the key press arrives there:
    // message 256 is WM_KEYDOWN and 13 is Enter.
    Menus->MErrList_ShowError->Click();
    EXPECT_EQ(Log, (TLog{"draw:msg256,13"}));
}

TEST_F(AppModules, UncheckingThePageDivisionGreysOutThePageNumbers) {
    // The menu as opened on the preview (a right click sets the same).
    Menus->PMC_PlotPrev->SetPopupComponent(PlotPrev);
    ASSERT_EQ(Menus->PMC_PlotPrev->PopupComponent(), PlotPrev);
    Log.clear();
    Menus->MPlotPrev_ShowPagination->Click();
    EXPECT_FALSE(Menus->MPlotPrev_ShowPagination->Checked());
    EXPECT_FALSE(Menus->MPlotPrev_ShowPageNumbers->Enabled());
    // The click stores the new flag in the preview and then has it repainted, the same two steps
    // as the action of the same purpose.
    EXPECT_EQ(Log, (TLog{"plot:nopagination", "plot:p3"}));
    Menus->MPlotPrev_ShowPagination->Click();
    EXPECT_TRUE(Menus->MPlotPrev_ShowPageNumbers->Enabled());
    // Cleared here because the second click on the page division has logged its own two entries.
    Log.clear();
    Menus->MPlotPrev_ShowPageNumbers->Click();
    EXPECT_FALSE(Menus->MPlotPrev_ShowPageNumbers->Checked());
    EXPECT_EQ(Log, (TLog{"plot:nonumbers", "plot:p3"}));
    // Without plot data the check still toggles but nothing is stored.
    PlotPrev->Abilities = {"nodata"};
    Log.clear();
    Menus->MPlotPrev_ShowPageNumbers->Click();
    // The check was off after the last click and is on again now, while the empty log shows that
    // the preview was neither changed nor repainted.
    EXPECT_TRUE(Menus->MPlotPrev_ShowPageNumbers->Checked());
    EXPECT_TRUE(Log.empty());
}
