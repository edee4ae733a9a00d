#pragma once
// The application's actions module: the process-wide action list behind the menus, popup menus and
// toolbars of dialogs, tables, drawing windows and previews, and the common picture list (ImageList)
// that lookups and controls name their pictures from by number.
//
// Most actions are target-aware: each class finds its target among the focused control and the
// controls it sits in (an edit, a combo box, a table or its cell editor, an editable catalogue list, a
// drawing window, a print or plot preview), enables itself from what the target can do and runs the
// command on it. The table, the drawing window and the previews come from other libraries; they take
// part by implementing the target classes below.
#include "platform/controls/ActnList.h"
#include "platform/core/DataModule.h"
#include "platform/graphics/ImgList.h"

class TControl;
class TWinControl;
class TCustomForm;
class TEditCatListBox;

// An image list whose change notification is skipped while SuppressChange is set (bulk changes).
class TQVImageList : public TImageList {
    DECLARE_CLASS(TQVImageList, TImageList)
public:
    using TImageList::TImageList;
    bool SuppressChange = false;

protected:
    void Change() override;
};

// ---- Targets the other libraries implement ----

// Commands of a table or its cell editor; the numbers are the table's own command messages where it
// has them, else the standard editing messages.
enum TTableCommand : UINT {
    tcCopy = 0x0301,       // WM_COPY
    tcCut = 0x0300,        // WM_CUT
    tcClear = 0x0303,      // WM_CLEAR
    tcPaste = 0x0302,      // WM_PASTE
    tcUndo = 0x0304,       // WM_UNDO
    tcSelectAll = 0x00B1,  // EM_SETSEL 0, -1
    tcRedo = 4045,
    tcInsRow = 4046,
    tcDelRow = 4047,
    tcSearch = 4048,
    tcReplace = 4049,
    tcSearchNext = 4059,
    tcFormat = 4081,
    tcSort = 4082,
    tcPrint = 0x7FFF,  // the table's Print
};

// The table view (TTab) and its cell editor (TTabEdit).
class TTableTarget {
public:
    virtual ~TTableTarget() = default;
    // The table a cell editor edits; nil for the table itself.
    virtual TTableTarget* CellEditorTable() = 0;
    virtual bool ReadOnly() = 0;
    virtual bool HasSelection() = 0;
    virtual bool HasText() = 0;
    virtual bool CanPaste() = 0;
    virtual bool CanUndo() = 0;
    virtual bool CanRedo() = 0;
    virtual bool HasRows() = 0;
    virtual bool CanInsertRow() = 0;
    virtual bool CanDeleteRow() = 0;
    virtual bool CanSort() = 0;
    virtual bool CanFormat() = 0;
    virtual bool CanPrint() = 0;
    virtual void TableCommand(TTableCommand Command) = 0;
};

enum TDrawCommand {
    dcZoomIn, dcZoomOut, dcZoomExt, dcZoomAll, dcZoomWindow, dcZoomPrev, dcZoomDynamic, dcPan, dcRepaint,
    dcPlot, dcPlotPrev, dcPlotFormat, dcEditProperties, dcEditLayers, dcEditLabels, dcChangeLayer, dcGroup,
    dcUnGroup, dcMirrorL, dcMirrorR, dcMirrorT, dcMirrorB, dcNextTop, dcNextLeft, dcNextRight,
    dcCopy, dcCut, dcDelete, dcPaste, dcUndo, dcRedo,
};

// The drawing window (TDrawWnd) with its picture.
class TDrawTarget {
public:
    virtual ~TDrawTarget() = default;
    // Whether the command can run now: the window's tests (CanCopy, CanGroup, a previous view, a
    // picture with its plot handlers or settings that allow it, ...). Commands that always run are
    // not asked.
    virtual bool CanDrawCommand(TDrawCommand Command) = 0;
    virtual void DrawCommand(TDrawCommand Command) = 0;
    virtual double Scale() = 0;
    virtual void SetScale(double Value) = 0;
};

// The plot preview (TPlotPrev) with its plot data and layout.
// ppNothing: handled and enabled, with nothing to do.
enum TPlotPrevCommand { ppZoomIn, ppZoomOut, ppZoomAll, ppRepaint, ppPlot, ppPlotFormat, ppEditLayers, ppEditLabels, ppNothing };
class TPlotPrevTarget {
public:
    virtual ~TPlotPrevTarget() = default;
    virtual bool HasPlotData() = 0;
    virtual bool HasLayout() = 0;
    // The plot data's handlers: OnPlot, OnPlotFormat, OnEditLayers, OnEditLabels.
    virtual bool HasHandler(TPlotPrevCommand Command) = 0;
    virtual void PlotPrevCommand(TPlotPrevCommand Command) = 0;
    // The preview clamps the scale to what it allows.
    virtual void SetScale(Integer Percent) = 0;
    // The layout's page division and page numbers.
    virtual bool ShowPagination() = 0;
    virtual void SetShowPagination(bool Value) = 0;
    virtual bool ShowPageNumbers() = 0;
    virtual void SetShowPageNumbers(bool Value) = 0;
};

// The print preview (TPrintPrev) with its print data. The page keys go to its window as WM_KEYDOWN.
class TPrintPrevTarget {
public:
    virtual ~TPrintPrevTarget() = default;
    virtual bool HasPrintData() = 0;
    virtual Integer CurrentPage() = 0;
    virtual Integer LastPage() = 0;
    virtual bool HasOnPrint() = 0;
    virtual bool HasOnPrintFormat() = 0;
    virtual void GoToPage() = 0;
    virtual void Print() = 0;
    virtual void PrintFormat() = 0;
};

// The current drawing window of the global drawing configuration (set by the drawing library; nil
// when there is none). Edit, redo and drawing actions fall back to it.
TWinControl*& CurrentDrawWindow();

// The main form's MDI children, for the window actions. The server has no MDI form: without a host
// set, the window actions stay disabled.
class TMdiHost {
public:
    virtual ~TMdiHost() = default;
    virtual Integer ChildCount() = 0;
    virtual TCustomForm* Child(Integer Index) = 0;
    virtual TCustomForm* ActiveChild() = 0;
    virtual void Tile() = 0;
    virtual void Cascade() = 0;
    virtual void TileHorizontal() = 0;
    virtual void TileVertical() = 0;
    virtual void ArrangeIcons() = 0;
};
TMdiHost*& MdiHost();

// ---- Action classes ----

class TEditExAction : public TAction {
    DECLARE_CLASS(TEditExAction, TAction)
public:
    using TAction::TAction;
    bool Execute() override;
    bool Update() override;
    bool HandlesTarget(TObject* Target) override;
    void UpdateTarget(TObject* Target) override;
    void ExecuteTarget(TObject* Target) override;

protected:
    // Copy, Cut, Paste, Delete and Undo also serve a drawing window, focused or not.
    virtual bool DrawWindowTarget() const { return false; }
    // The target the action works on for Target (the current drawing window for a control of another
    // kind); nil when none.
    virtual TControl* CorrectTarget(TObject* Target);
    virtual bool EnabledFor(TControl* Target) { (void)Target; return false; }
    virtual void ExecuteOn(TControl* Target) { (void)Target; }
};

#define ARD_EDITEX_CLASS(Name, Base, DrawToo)                                      \
    class Name : public Base {                                                    \
        DECLARE_CLASS(Name, Base)                                                 \
    public:                                                                       \
        using Base::Base;                                                         \
                                                                                  \
    protected:                                                                    \
        bool DrawWindowTarget() const override { return DrawToo; }                \
        bool EnabledFor(TControl* Target) override;                               \
        void ExecuteOn(TControl* Target) override;                                \
    };

ARD_EDITEX_CLASS(TEditExCopy, TEditExAction, true)
ARD_EDITEX_CLASS(TEditExCut, TEditExAction, true)
ARD_EDITEX_CLASS(TEditExDelete, TEditExAction, true)
ARD_EDITEX_CLASS(TEditExPaste, TEditExAction, true)
ARD_EDITEX_CLASS(TEditExUndo, TEditExAction, true)
ARD_EDITEX_CLASS(TEditExSelectAll, TEditExAction, false)
ARD_EDITEX_CLASS(TEditExVar, TEditExAction, false)
ARD_EDITEX_CLASS(TEditExSearch, TEditExAction, false)
ARD_EDITEX_CLASS(TEditExSearchNext, TEditExSearch, false)
ARD_EDITEX_CLASS(TEditExReplace, TEditExAction, false)
ARD_EDITEX_CLASS(TEditExInsRow, TEditExAction, false)
ARD_EDITEX_CLASS(TEditExDelRow, TEditExAction, false)
ARD_EDITEX_CLASS(TEditExSort, TEditExAction, false)
ARD_EDITEX_CLASS(TEditExFormat, TEditExAction, false)
ARD_EDITEX_CLASS(TTabPrint, TEditExAction, false)

// Redo: a focused cell editor or table, or a drawing window.
class TEditExRedo : public TEditExAction {
    DECLARE_CLASS(TEditExRedo, TEditExAction)
public:
    using TEditExAction::TEditExAction;
    bool HandlesTarget(TObject* Target) override;

protected:
    TControl* CorrectTarget(TObject* Target) override;
    bool EnabledFor(TControl* Target) override;
    void ExecuteOn(TControl* Target) override;
};

// The editable catalogue list's commands (a focused TEditCatListBox).
class TEditKatLBAction : public TAction {
    DECLARE_CLASS(TEditKatLBAction, TAction)
public:
    using TAction::TAction;
    bool HandlesTarget(TObject* Target) override;
    void UpdateTarget(TObject* Target) override;
    void ExecuteTarget(TObject* Target) override;

protected:
    virtual bool EnabledFor(TEditCatListBox* List) { (void)List; return false; }
    virtual void ExecuteOn(TEditCatListBox* List) { (void)List; }
};

#define ARD_KATLB_CLASS(Name)                                                     \
    class Name : public TEditKatLBAction {                                        \
        DECLARE_CLASS(Name, TEditKatLBAction)                                     \
    public:                                                                       \
        using TEditKatLBAction::TEditKatLBAction;                                 \
                                                                                  \
    protected:                                                                    \
        bool EnabledFor(TEditCatListBox* List) override;                          \
        void ExecuteOn(TEditCatListBox* List) override;                           \
    };

ARD_KATLB_CLASS(TEditKatLBOk)
ARD_KATLB_CLASS(TEditKatLBCancel)
ARD_KATLB_CLASS(TEditKatLBInsert)
ARD_KATLB_CLASS(TEditKatLBDelete)
ARD_KATLB_CLASS(TEditKatLBSelectAll)
ARD_KATLB_CLASS(TEditKatLBOpen)
ARD_KATLB_CLASS(TEditKatLBSave)

// Drawing commands on a drawing window or a plot preview (else the current drawing window).
class TDrawAction : public TAction {
    DECLARE_CLASS(TDrawAction, TAction)
public:
    using TAction::TAction;
    bool Execute() override;
    bool Update() override;
    bool HandlesTarget(TObject* Target) override;
    void UpdateTarget(TObject* Target) override;
    void ExecuteTarget(TObject* Target) override;

protected:
    TControl* CorrectTarget(TObject* Target);
    // The window's command, and whether it runs always (else the window is asked).
    virtual TDrawCommand Command() const = 0;
    virtual bool AlwaysEnabled() const { return false; }
    // The plot preview's command, or -1 when the class does not serve a plot preview.
    virtual int PlotPrevCommand() const { return -1; }
    virtual void ExecuteOnDraw(TDrawTarget* Draw) { Draw->DrawCommand(Command()); }
    virtual void ExecuteOnPlotPrev(TPlotPrevTarget* Prev) { Prev->PlotPrevCommand(TPlotPrevCommand(PlotPrevCommand())); }
    // Plot, plot format, layers and labels are enabled on a preview by its plot data's handler.
    virtual bool PlotPrevNeedsHandler() const { return false; }
};

#define ARD_DRAW_CLASS(Name, Cmd, Always, PrevCmd, PrevHandler)                   \
    class Name : public TDrawAction {                                             \
        DECLARE_CLASS(Name, TDrawAction)                                          \
    public:                                                                       \
        using TDrawAction::TDrawAction;                                           \
                                                                                  \
    protected:                                                                    \
        TDrawCommand Command() const override { return Cmd; }                     \
        bool AlwaysEnabled() const override { return Always; }                    \
        int PlotPrevCommand() const override { return PrevCmd; }                  \
        bool PlotPrevNeedsHandler() const override { return PrevHandler; }        \
    };

ARD_DRAW_CLASS(TDrawZoomIn, dcZoomIn, true, ppZoomIn, false)
ARD_DRAW_CLASS(TDrawZoomOut, dcZoomOut, true, ppZoomOut, false)
ARD_DRAW_CLASS(TDrawZoomExt, dcZoomExt, true, -1, false)
ARD_DRAW_CLASS(TDrawZoomAll, dcZoomAll, true, ppZoomAll, false)
ARD_DRAW_CLASS(TDrawZoomWindow, dcZoomWindow, true, -1, false)
ARD_DRAW_CLASS(TDrawZoomDynamic, dcZoomDynamic, true, -1, false)
ARD_DRAW_CLASS(TDrawPan, dcPan, true, -1, false)
ARD_DRAW_CLASS(TDrawRepaint, dcRepaint, true, ppRepaint, false)
ARD_DRAW_CLASS(TDrawPlot, dcPlot, false, ppPlot, true)
ARD_DRAW_CLASS(TDrawPlotPrev, dcPlotPrev, false, ppNothing, false)
ARD_DRAW_CLASS(TDrawPlotFormat, dcPlotFormat, false, ppPlotFormat, true)
ARD_DRAW_CLASS(TDrawEditProperties, dcEditProperties, false, -1, false)
ARD_DRAW_CLASS(TDrawEditLayers, dcEditLayers, false, ppEditLayers, true)
ARD_DRAW_CLASS(TDrawEditLabels, dcEditLabels, false, ppEditLabels, true)
ARD_DRAW_CLASS(TDrawChangeLayer, dcChangeLayer, false, -1, false)
ARD_DRAW_CLASS(TDrawGroup, dcGroup, false, -1, false)
ARD_DRAW_CLASS(TDrawUnGroup, dcUnGroup, false, -1, false)
ARD_DRAW_CLASS(TDrawMirrorL, dcMirrorL, false, -1, false)
ARD_DRAW_CLASS(TDrawMirrorR, dcMirrorR, false, -1, false)
ARD_DRAW_CLASS(TDrawMirrorT, dcMirrorT, false, -1, false)
ARD_DRAW_CLASS(TDrawMirrorB, dcMirrorB, false, -1, false)
ARD_DRAW_CLASS(TDrawNextTop, dcNextTop, false, -1, false)
ARD_DRAW_CLASS(TDrawNextLeft, dcNextLeft, false, -1, false)
ARD_DRAW_CLASS(TDrawNextRight, dcNextRight, false, -1, false)

// The previous view: handled only when the window has one (not on a plot preview).
class TDrawZoomPrev : public TDrawAction {
    DECLARE_CLASS(TDrawZoomPrev, TDrawAction)
public:
    using TDrawAction::TDrawAction;
    bool HandlesTarget(TObject* Target) override;

protected:
    TDrawCommand Command() const override { return dcZoomPrev; }
};

// A fixed scale in per cent: a drawing window's Scale becomes 100 / ZoomValue, a plot preview's scale
// ZoomValue.
class TDrawZoomValue : public TDrawAction {
    DECLARE_CLASS(TDrawZoomValue, TDrawAction)
public:
    using TDrawAction::TDrawAction;
    Integer ZoomValue() const { return FZoomValue; }
    void SetZoomValue(Integer Value) { FZoomValue = Value; }

protected:
    TDrawCommand Command() const override { return dcZoomIn; }
    bool AlwaysEnabled() const override { return true; }
    int PlotPrevCommand() const override { return ppZoomIn; }
    void ExecuteOnDraw(TDrawTarget* Draw) override;
    void ExecuteOnPlotPrev(TPlotPrevTarget* Prev) override;

private:
    Integer FZoomValue = 100;
};

// A focused plot preview with plot data and a layout.
class TPlotPrevAction : public TAction {
    DECLARE_CLASS(TPlotPrevAction, TAction)
public:
    using TAction::TAction;
    bool HandlesTarget(TObject* Target) override;
};

class TPlotPrevShowPagination : public TPlotPrevAction {
    DECLARE_CLASS(TPlotPrevShowPagination, TPlotPrevAction)
public:
    using TPlotPrevAction::TPlotPrevAction;
    void UpdateTarget(TObject* Target) override;
    void ExecuteTarget(TObject* Target) override;
};

class TPlotPrevShowPageNumbers : public TPlotPrevAction {
    DECLARE_CLASS(TPlotPrevShowPageNumbers, TPlotPrevAction)
public:
    using TPlotPrevAction::TPlotPrevAction;
    void UpdateTarget(TObject* Target) override;
    void ExecuteTarget(TObject* Target) override;
};

// The error list is not part of this system: these actions do nothing.
class TErrListAction : public TAction {
    DECLARE_CLASS(TErrListAction, TAction)
public:
    using TAction::TAction;
};
#define ARD_ERRLIST_CLASS(Name)                                                   \
    class Name : public TErrListAction {                                          \
        DECLARE_CLASS(Name, TErrListAction)                                       \
    public:                                                                       \
        using TErrListAction::TErrListAction;                                     \
    };
ARD_ERRLIST_CLASS(TErrListShowError)
ARD_ERRLIST_CLASS(TErrListCheckItem)
ARD_ERRLIST_CLASS(TErrListHelpItem)
ARD_ERRLIST_CLASS(TErrListShowCheckBox)
ARD_ERRLIST_CLASS(TErrListShowHelpBtn)
ARD_ERRLIST_CLASS(TErrListShowUnderline)

// A focused print preview.
class TPrintPrevAction : public TAction {
    DECLARE_CLASS(TPrintPrevAction, TAction)
public:
    using TAction::TAction;
    bool HandlesTarget(TObject* Target) override;
    void UpdateTarget(TObject* Target) override;
    void ExecuteTarget(TObject* Target) override;

protected:
    virtual bool EnabledFor(TPrintPrevTarget* Prev) { (void)Prev; return true; }
    virtual void ExecuteOn(TWinControl* Window, TPrintPrevTarget* Prev) { (void)Window; (void)Prev; }
};

#define ARD_PRINTPREV_CLASS(Name)                                                 \
    class Name : public TPrintPrevAction {                                        \
        DECLARE_CLASS(Name, TPrintPrevAction)                                     \
    public:                                                                       \
        using TPrintPrevAction::TPrintPrevAction;                                 \
                                                                                  \
    protected:                                                                    \
        bool EnabledFor(TPrintPrevTarget* Prev) override;                         \
        void ExecuteOn(TWinControl* Window, TPrintPrevTarget* Prev) override;     \
    };
ARD_PRINTPREV_CLASS(TPrintPrevPageUp)
ARD_PRINTPREV_CLASS(TPrintPrevFirstPage)
ARD_PRINTPREV_CLASS(TPrintPrevPageDown)
ARD_PRINTPREV_CLASS(TPrintPrevLastPage)
ARD_PRINTPREV_CLASS(TPrintPrevGoToPage)
ARD_PRINTPREV_CLASS(TPrintPrevPrint)
ARD_PRINTPREV_CLASS(TPrintPrevFormat)

// Help on help: the module sends F1 to the focused window.
class THelpOnHelp : public TAction {
    DECLARE_CLASS(THelpOnHelp, TAction)
public:
    using TAction::TAction;
};

// The window commands of the MDI host.
class TWindowAction : public TAction {
    DECLARE_CLASS(TWindowAction, TAction)
public:
    using TAction::TAction;
    bool Execute() override;
    bool Update() override;

protected:
    virtual bool EnabledFor(TMdiHost* Host) { return Host->ChildCount() > 0; }
    virtual void ExecuteOn(TMdiHost* Host) = 0;
};
#define ARD_WINDOW_CLASS(Name)                                                    \
    class Name : public TWindowAction {                                           \
        DECLARE_CLASS(Name, TWindowAction)                                        \
    public:                                                                       \
        using TWindowAction::TWindowAction;                                       \
                                                                                  \
    protected:                                                                    \
        void ExecuteOn(TMdiHost* Host) override;                                  \
    };
ARD_WINDOW_CLASS(TWindowCascade)
ARD_WINDOW_CLASS(TWindowTileHorizontal)
ARD_WINDOW_CLASS(TWindowTileVertical)
ARD_WINDOW_CLASS(TWindowArrange)
ARD_WINDOW_CLASS(TWindowMinimizeAll)
class TWindowClose : public TWindowAction {
    DECLARE_CLASS(TWindowClose, TWindowAction)
public:
    using TWindowAction::TWindowAction;

protected:
    bool EnabledFor(TMdiHost* Host) override { return Host->ActiveChild() != nullptr; }
    void ExecuteOn(TMdiHost* Host) override;
};

// ---- The module ----

class TDM_Actions : public TDataModule {
    DECLARE_CLASS(TDM_Actions, TDataModule)
public:
    explicit TDM_Actions(TComponent* AOwner);
    ~TDM_Actions() override;

    TQVImageList* ImageList = nullptr;
    TActionList* ActionList = nullptr;
    TImageList* Wzorek = nullptr;
    TImageList* SmallImageList = nullptr;

    // Edit
    TEditExUndo* act_EditExUndo = nullptr;
    TEditExRedo* act_EditExRedo = nullptr;
    TEditExCut* act_EditExCut = nullptr;
    TEditExCopy* act_EditExCopy = nullptr;
    TEditExPaste* act_EditExPaste = nullptr;
    TEditExDelete* act_EditExDelete = nullptr;
    TEditExInsRow* act_EditExInsRow = nullptr;
    TEditExDelRow* act_EditExDelRow = nullptr;
    TEditExSearch* act_EditExSearch = nullptr;
    TEditExReplace* act_EditExReplace = nullptr;
    TEditExSearchNext* act_EditExSearchNext = nullptr;
    TEditExVar* act_EditExVar = nullptr;
    TEditExSelectAll* act_EditExSelectAll = nullptr;
    // PrintPrev
    TPrintPrevPageUp* act_PrintPrevPageUp = nullptr;
    TPrintPrevPageDown* act_PrintPrevPageDown = nullptr;
    TPrintPrevFirstPage* act_PrintPrevFirstPage = nullptr;
    TPrintPrevLastPage* act_PrintPrevLastPage = nullptr;
    TPrintPrevGoToPage* act_PrintPrevGoToPage = nullptr;
    TPrintPrevPrint* act_PrintPrevPrint = nullptr;
    TPrintPrevFormat* act_PrintPrevFormat = nullptr;
    // Help
    THelpOnHelp* act_HelpOnHelp = nullptr;
    TAction* act_HelpIndex = nullptr;
    TAction* act_HelpWindowsHelp = nullptr;
    // EditKatLB
    TEditKatLBCancel* act_EditKatLBCancel = nullptr;
    TEditKatLBDelete* act_EditKatLBDelete = nullptr;
    TEditKatLBInsert* act_EditKatLBInsert = nullptr;
    TEditKatLBOk* act_EditKatLBOk = nullptr;
    TEditKatLBOpen* act_EditKatLBOpen = nullptr;
    TEditKatLBSave* act_EditKatLBSave = nullptr;
    TEditKatLBSelectAll* act_EditKatLBSelectAll = nullptr;
    // View
    TDrawEditProperties* act_ViewDrawProperties = nullptr;
    TDrawZoomIn* act_ViewZoomIn = nullptr;
    TDrawZoomOut* act_ViewZoomOut = nullptr;
    TDrawZoomExt* act_ViewZoomExt = nullptr;
    TDrawZoomAll* act_ViewZoomAll = nullptr;
    TDrawZoomWindow* act_ViewZoomWindow = nullptr;
    TDrawZoomPrev* act_ViewZoomPrev = nullptr;
    TDrawZoomDynamic* act_ViewZoomDynamic = nullptr;
    TDrawPan* act_ViewPan = nullptr;
    TDrawRepaint* act_ViewRepaint = nullptr;
    TDrawEditLabels* act_ViewEditLabels = nullptr;
    TDrawEditLayers* act_ViewEditLayers = nullptr;
    TEditExFormat* act_ViewEditFormat = nullptr;
    TEditExSort* act_ViewSort = nullptr;
    TDrawZoomValue* act_ViewZoom5 = nullptr;
    TDrawZoomValue* act_ViewZoom10 = nullptr;
    TDrawZoomValue* act_ViewZoom25 = nullptr;
    TDrawZoomValue* act_ViewZoom50 = nullptr;
    TDrawZoomValue* act_ViewZoom75 = nullptr;
    TDrawZoomValue* act_ViewZoom100 = nullptr;
    TDrawZoomValue* act_ViewZoom150 = nullptr;
    TDrawZoomValue* act_ViewZoom200 = nullptr;
    // File
    TDrawPlot* act_FilePlot = nullptr;
    TDrawPlotPrev* act_FilePlotPrev = nullptr;
    TDrawPlotFormat* act_FilePlotFormat = nullptr;
    TTabPrint* act_PrintTab = nullptr;
    // Draw
    TDrawChangeLayer* act_DrawChangeLayer = nullptr;
    TDrawGroup* act_DrawGroup = nullptr;
    TDrawUnGroup* act_DrawUnGroup = nullptr;
    TDrawMirrorL* act_DrawMirrorL = nullptr;
    TDrawMirrorR* act_DrawMirrorR = nullptr;
    TDrawMirrorT* act_DrawMirrorT = nullptr;
    TDrawMirrorB* act_DrawMirrorB = nullptr;
    TAction* act_ViewScrollLeft = nullptr;
    TAction* act_ViewScrollRight = nullptr;
    TAction* act_ViewScrollUp = nullptr;
    TAction* act_ViewScrollDown = nullptr;
    TDrawNextTop* act_EditBlockCopyNextFlor = nullptr;
    TDrawNextLeft* act_EditBlockCopyLeft = nullptr;
    TDrawNextRight* act_EditBlockCopyRight = nullptr;
    // PlotPrev
    TPlotPrevShowPageNumbers* act_PlotPrevShowPageNumbers = nullptr;
    TPlotPrevShowPagination* act_PlotPrevShowPagination = nullptr;
    // ErrorList
    TErrListShowError* act_ErrListShowError = nullptr;
    TErrListCheckItem* act_ErrListCheckItem = nullptr;
    TErrListHelpItem* act_ErrListHelpItem = nullptr;
    TErrListShowCheckBox* act_ErrListShowCheckBox = nullptr;
    TErrListShowHelpBtn* act_ErrListShowHelpBtn = nullptr;
    TErrListShowUnderline* act_ErrListShowUnderline = nullptr;
    // Window
    TAction* act_WindowTile = nullptr;
    TWindowCascade* act_WindowCascade = nullptr;
    TWindowTileHorizontal* act_WindowTileHorizontal = nullptr;
    TWindowTileVertical* act_WindowTileVertical = nullptr;
    TWindowArrange* act_WindowArrangeIcons = nullptr;
    TAction* act_Windowrestore = nullptr;
    TAction* act_WindowMinimize = nullptr;
    TAction* act_WindowMaximize = nullptr;
    TWindowClose* act_WindowClose = nullptr;
    TWindowMinimizeAll* act_WindowMinimizeAll = nullptr;
    TAction* act_WindowCloseAll = nullptr;

    // The image count at creation, and set once the module is created.
    Integer ImageCount = 0;
    bool Ready = false;

    // ---- handlers of the resource ----
    void DataModuleCreate(TObject* Sender);
    void act_ViewScrollExecute(TObject* Sender);
    void act_HelpOnHelpExecute(TObject* Sender);
    void act_HelpIndexExecute(TObject* Sender);
    void act_HelpWindowsHelpExecute(TObject* Sender);
    void act_WindowTileExecute(TObject* Sender);
    void act_WindowChildrenUpdate(TObject* Sender);
    void act_WindowCloseAllExecute(TObject* Sender);
    void act_WindowStateExecute(TObject* Sender);
    void act_WindowStateUpdate(TObject* Sender);

    // The one bitmap GetStateGlyph hands out.
    TBitmap* StateGlyph() { return FStateGlyph.get(); }

private:
    std::unique_ptr<TBitmap> FStateGlyph;
};

// The module created at start-up (nil before and after).
TDM_Actions* DM_Actions();

// A shared 16 x 16 glyph of the common picture list for a state code: 0 image 4, 2 image 25 (True),
// 3 image 43, 4 image 26 (False); nil for any other code or without the module. Valid until the next call.
TBitmap* GetStateGlyph(Integer Code);

// Fixed numbers of the common picture list that other parts of the system name.
enum TCommonPicture : Integer {
    cpStateEmpty = 4,
    cpPrinter = 10,
    cpStateTrue = 25,
    cpStateFalse = 26,
    cpStateMixed = 43,
    cpPaper = 51,
    cpByLayer = 94,
    cpEdit = 96,
    cpPaperSource = 102,
    cpLayer = 104,
    cpFont = 107,
    cpLandscape = 232,
    cpPortrait = 233,
    cpFontStyle0 = 263,  // 263 + style code 0..7
    cpCommonPictureCount = 271,
};

// Registers the classes of the actions, system and popup-menu modules (the catalogue library's start-up).
void RegisterApplicationModuleClasses();
