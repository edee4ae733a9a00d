/*
 * Gathers seven context menus and the pointers to their items in one data module, together with
 * the handlers that serve them. Every menu and item pointer starts as null, so code that reaches
 * an item through the module depends on the module having been filled first. Five of the menus
 * have a change handler of their own, while one popup handler is declared for the whole class.
 * Cut, copy and paste have one click handler each, although three menus carry items for them.
 */
#pragma once
// The context menus shared by whole kinds of controls: PMC_Edit (edits, memos, combo boxes), PMC_Tab
// (tables), PMC_PrnPrev (print preview), PMC_Draw (drawing window), PMC_PlotPrev (plot preview),
// PMC_EditKat (editable catalogue list) and PMC_ErrList. Their items are bound to the actions of
// TDM_Actions, which decide what is enabled; each menu shows a separator only while an item it
// separates is visible. Hidden items carry extra shortcuts (Shift+Del, Ctrl+Ins, Shift+Ins, Ctrl+H).
#include "platform/controls/Menus.h"
#include "platform/core/DataModule.h"

class TDM_BarPopUpMenus : public TDataModule {
    DECLARE_CLASS(TDM_BarPopUpMenus, TDataModule)
public:
    explicit TDM_BarPopUpMenus(TComponent* AOwner);
    ~TDM_BarPopUpMenus() override;

    // PMC_Edit has two separator fields, MEdit_UndoSep and MEdit_VarSep. An item added to a group
    // they divide has to count in the decision whether that separator shows, or the group may
    // appear without its line.
    TPopupMenu* PMC_Edit = nullptr;
    TMenuItem* MEdit_Help = nullptr;
    TMenuItem* MEdit_Undo = nullptr;
    TMenuItem* MEdit_UndoSep = nullptr;
    TMenuItem* MEdit_Cut = nullptr;
    TMenuItem* MEdit_Copy = nullptr;
    TMenuItem* MEdit_Paste = nullptr;
    TMenuItem* MEdit_Delete = nullptr;
    TMenuItem* MEdit_VarSep = nullptr;
    TMenuItem* MEdit_Var = nullptr;
    // These three are separate objects beside MEdit_Cut, MEdit_Copy and MEdit_Paste: a property
    // set on one item does not carry over to its twin.
    TMenuItem* MEdit_Cut1 = nullptr;
    TMenuItem* MEdit_Copy1 = nullptr;
    TMenuItem* MEdit_Paste1 = nullptr;

    TPopupMenu* PMC_Tab = nullptr;
    TMenuItem* MTab_Help = nullptr;
    TMenuItem* MTab_Undo = nullptr;
    TMenuItem* MTab_UndoSep = nullptr;
    TMenuItem* MTab_Cut = nullptr;
    TMenuItem* MTab_Copy = nullptr;
    TMenuItem* MTab_Paste = nullptr;
    TMenuItem* MTab_Delete = nullptr;
    TMenuItem* MTab_RowsSep = nullptr;
    TMenuItem* MTab_InsRow = nullptr;
    TMenuItem* MTab_DelRow = nullptr;
    TMenuItem* MTab_Search = nullptr;
    TMenuItem* MTab_Replace = nullptr;
    TMenuItem* MTab_SearchNext = nullptr;
    TMenuItem* MTab_FormatSep = nullptr;
    TMenuItem* MTab_Format = nullptr;
    TMenuItem* MTab_Sort = nullptr;
    TMenuItem* MTab_Cut1 = nullptr;
    TMenuItem* MTab_Copy1 = nullptr;
    TMenuItem* MTab_Paste1 = nullptr;
    TMenuItem* MTab_Replace1 = nullptr;

    TPopupMenu* PMC_PrnPrev = nullptr;
    TMenuItem* M_PrintPrevHelp = nullptr;
    TMenuItem* M_PrintPrevPageUp = nullptr;
    TMenuItem* M_PrintPrevPageDown = nullptr;
    TMenuItem* M_PrintPrevFirstPage = nullptr;
    TMenuItem* M_PrintPrevLastPage = nullptr;
    TMenuItem* M_PrintPrevGoToPage = nullptr;
    TMenuItem* M_PrintPrevSep = nullptr;
    TMenuItem* M_PrintPrevPrint = nullptr;
    TMenuItem* M_PrintPrevFormat = nullptr;

    // PMC_ErrList, like PMC_EditKat, has neither a separator field nor a change handler in this
    // class. A separator added to either menu would need new code to hide it together with its
    // group.
    TPopupMenu* PMC_ErrList = nullptr;
    TMenuItem* MErrList_Help = nullptr;
    TMenuItem* MErrList_ShowError = nullptr;

    TPopupMenu* PMC_EditKat = nullptr;
    TMenuItem* MEditKat_Help = nullptr;
    TMenuItem* MEditKat_Insert = nullptr;
    TMenuItem* MEditKat_Delete = nullptr;
    TMenuItem* MEditKat_SelectAll = nullptr;
    TMenuItem* MEditKat_Open = nullptr;
    TMenuItem* MEditKat_Save = nullptr;

    TPopupMenu* PMC_Draw = nullptr;
    TMenuItem* MDraw_Help = nullptr;
    TMenuItem* MDraw_Undo = nullptr;
    TMenuItem* MDraw_UndoSep = nullptr;
    TMenuItem* MDraw_Cut = nullptr;
    TMenuItem* MDraw_Copy = nullptr;
    TMenuItem* MDraw_Paste = nullptr;
    TMenuItem* MDraw_Delete = nullptr;
    TMenuItem* MDraw_ZoomIn = nullptr;
    TMenuItem* MDraw_ZoomOut = nullptr;
    TMenuItem* MDraw_ZoomExt = nullptr;
    TMenuItem* MDraw_ZoomAll = nullptr;
    TMenuItem* MDraw_ZoomWindow = nullptr;
    TMenuItem* MDraw_ZoomDynamic = nullptr;
    TMenuItem* MDraw_ZoomPrev = nullptr;
    TMenuItem* MDraw_Pan = nullptr;
    TMenuItem* MDraw_Repaint = nullptr;
    TMenuItem* MDraw_ZoomSep = nullptr;
    TMenuItem* MDraw_Plot = nullptr;
    TMenuItem* MDraw_PlotFormat = nullptr;
    TMenuItem* MDraw_PlotPrev = nullptr;
    TMenuItem* MDraw_PlotSep = nullptr;
    TMenuItem* MDraw_Layers = nullptr;
    TMenuItem* MDraw_Labels = nullptr;
    TMenuItem* MDraw_Properties = nullptr;
    TMenuItem* MDraw_Cut1 = nullptr;
    TMenuItem* MDraw_Copy1 = nullptr;
    TMenuItem* MDraw_Paste1 = nullptr;
    // Redo exists only in this menu and only as this extra item; there is no MDraw_Redo beside it,
    // so code that needs the redo entry has to use this pointer.
    TMenuItem* MDraw_Redo1 = nullptr;

    TPopupMenu* PMC_PlotPrev = nullptr;
    TMenuItem* MPlotPrev_Help = nullptr;
    TMenuItem* MPlotPrev_ZoomIn = nullptr;
    TMenuItem* MPlotPrev_ZoomOut = nullptr;
    TMenuItem* MPlotPrev_ZoomAll = nullptr;
    TMenuItem* MPlotPrev_Repaint = nullptr;
    TMenuItem* MPlotPrev_ShowPagination = nullptr;
    TMenuItem* MPlotPrev_ShowPageNumbers = nullptr;
    TMenuItem* MPlotPrev_PlotSep = nullptr;
    TMenuItem* MPlotPrev_Plot = nullptr;
    TMenuItem* MPlotPrev_PlotFormat = nullptr;
    TMenuItem* MPlotPrev_SepFormat = nullptr;
    TMenuItem* MPlotPrev_Layers = nullptr;
    TMenuItem* MPlotPrev_Labels = nullptr;
    TMenuItem* MPlotPrev_ScrollLeft = nullptr;
    TMenuItem* MPlotPrev_ScrollRight = nullptr;
    TMenuItem* MPlotPrev_ScrollUp = nullptr;
    TMenuItem* MPlotPrev_ScrollDown = nullptr;

    // ---- handlers of the resource ----
    void PMC_EditChange(TObject* Sender, TMenuItem* Source, bool Rebuild);
    // The change handlers share one signature, that of the VCL menu change event: Source is the
    // item that changed, and Rebuild tells whether the structure of the menu changed.
    void PMC_TabChange(TObject* Sender, TMenuItem* Source, bool Rebuild);
    void PMC_DrawChange(TObject* Sender, TMenuItem* Source, bool Rebuild);
    void PMC_PrnPrevChange(TObject* Sender, TMenuItem* Source, bool Rebuild);
    void PMC_PlotPrevChange(TObject* Sender, TMenuItem* Source, bool Rebuild);
    void PMC_Popup(TObject* Sender);
    void MCutClick(TObject* Sender);
    void MRedoClick(TObject* Sender);
    void MCopyClick(TObject* Sender);
    void MPasteClick(TObject* Sender);
    void MReplaceClick(TObject* Sender);
    void MErrList_ShowErrorClick(TObject* Sender);
    // This handler and the next receive only Sender, and the class stores neither setting, so the
    // current state has to be read from somewhere else before it can be switched.
    void MPlotPrev_ShowPaginationClick(TObject* Sender);
    void MPlotPrev_ShowPageNumbersClick(TObject* Sender);

protected:
    // The edits, memos and combo boxes made from now on take PMC_Edit.
    void DoCreate() override;

private:
    // One flag for the module, not one per menu: while it is true, it is true for all five change
    // handlers alike, so code that sets it must reset it on every way out.
    bool FUpdating = false;
};

// The module created at start-up (nil before and after).
TDM_BarPopUpMenus* DM_BarPopUpMenus();
