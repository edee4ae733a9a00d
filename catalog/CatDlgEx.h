#pragma once
// TF_CatEx, the extended catalogue dialog: the editable symbol list on the left and, in the right pane,
// the current item's form supplied by the catalogue's OnGetFormEx. In the editing modes it inserts,
// deletes, reorders, writes the edited copy back, imports and exports; it runs modal, or modeless on top
// (freeing itself when closed). Opened only by TCatDlg (CatDlg.h).
#include "CatDlg.h"

class TEditCatListBox;
class ToxSplit;
class ToxScrollPane;
class TPanel;
class TTimer;

// Rows the list scrolls per timer tick while a drag is D pixels beyond its edge: (D / 20)^2 rounded
// half to even, plus 1.
Integer DragScrollRows(Integer D);
// The narrowest first pane of the splitter.
constexpr Integer CatExMinPaneWidth = 145;

class TF_CatEx : public TBar_Form {
    DECLARE_CLASS(TF_CatEx, TBar_Form)
public:
    using TBar_Form::TBar_Form;

    TQVTabControl* QVTabControl = nullptr;
    ToxSplit* oxSplit1 = nullptr;
    ToxScrollPane* oxPane1 = nullptr;
    ToxScrollPane* oxPane2 = nullptr;
    TLabel* SymboleItems = nullptr;
    TEditCatListBox* LB_Items = nullptr;
    TPanel* P_ToolBar = nullptr;
    TSpeedButton* SB_Insert = nullptr;
    TSpeedButton* SB_Delete = nullptr;
    TSpeedButton* SB_Ok = nullptr;
    TSpeedButton* SB_Cancel = nullptr;
    TSpeedButton* SB_OpenFile = nullptr;
    TSpeedButton* SB_SaveFile = nullptr;
    TSpeedButton* SB_SelectAll = nullptr;
    TSpeedButton* SB_TabEdit = nullptr;
    TSpeedButton* SB_ApplLangEdit = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* L_ElNo = nullptr;
    TLabel* L_SelProducer = nullptr;
    TProdComboBox* CB_SelProducer = nullptr;
    TLabel* Label2 = nullptr;
    TButton* Btn_ShowCatEditData = nullptr;
    TPanel* P_SelTyp = nullptr;
    TLabel* L_SelTyp = nullptr;
    TTypesComboBox* CB_SelTyp = nullptr;
    TButton* Btn_CloseInfo = nullptr;
    TButton* Btn_Select = nullptr;
    TBitBtn* Btn_Cancel = nullptr;
    TBitBtn* Btn_Help = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* M_Characteristics = nullptr;
    TMenuItem* M_ProducerInfo = nullptr;
    TMenuItem* M_Select = nullptr;
    TMenuItem* M_Insert = nullptr;
    TMenuItem* M_Delete = nullptr;
    TMenuItem* M_SelectAll = nullptr;
    TMenuItem* M_OpenFile = nullptr;
    TMenuItem* M_SaveFile = nullptr;
    TMenuItem* M_Ok = nullptr;
    TMenuItem* M_Cancel = nullptr;
    TMenuItem* M_ApplLangEdit = nullptr;
    TMenuItem* M_TabEdit = nullptr;
    TTimer* Timer = nullptr;

    // Binds the dialog to its launcher (before it is shown): the toolbar, menu and list for the mode.
    void SetCatDlg(TCatDlg* Dlg);
    TCatDlg* CatDlg() const { return FCatDlg; }
    TCustomCat* ShownCat() const { return FCat; }
    // The item form in the right pane (nil when none).
    TCustomForm* ItemForm() const { return FItemForm; }
    void SetModeless(bool Value) { FModeless = Value; }
    bool Modeless() const { return FModeless; }
    String ChosenSymbol;
    void PDFModeChanged(Byte Mode) override;

    void FormActivate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormResize(TObject* Sender);
    void FormShow(TObject* Sender);
    void LB_ItemsChange(TObject* Sender);
    void LB_ItemsEnter(TObject* Sender);
    void LB_ItemsListUpdateEnd(TObject* Sender);
    void LB_ItemsDblClick(TObject* Sender);
    void LB_ItemsChangeItem(TObject* Sender, TCatItem* Item);
    void LB_ItemsStartDrag(TObject* Sender, TDragObject*& DragObject);
    void LB_ItemsEndDrag(TObject* Sender, TObject* Target, int X, int Y);
    void TimerTimer(TObject* Sender);
    void Btn_SelectClick(TObject* Sender);
    void Btn_CloseInfoClick(TObject* Sender);
    void Btn_CancelClick(TObject* Sender);
    void M_ProducerInfoClick(TObject* Sender);
    void SB_OkClick(TObject* Sender);
    void SB_CancelClick(TObject* Sender);
    void SB_InsertClick(TObject* Sender);
    void SB_DeleteClick(TObject* Sender);
    void SB_SelectAllClick(TObject* Sender);
    void SB_OpenFileClick(TObject* Sender);
    void SB_SaveFileClick(TObject* Sender);
    void NoActionClick(TObject* Sender);
    void QVTabControlChange(TObject* Sender);
    void oxSplit1Change(TObject* Sender);
    void UpdateState();
    // Scrolls the list for a drag at the cursor's position (one timer tick).
    void DragScrollTick(TPoint CursorInList);

protected:
    void DoDestroy() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool EditMode() const;
    void BindControls();
    void ShowItemForm(TCustomForm* Form);

    TCatDlg* FCatDlg = nullptr;
    TCustomCat* FCat = nullptr;
    std::vector<TCustomCat*> FChain;
    TCustomForm* FItemForm = nullptr;
    Integer FDragTop = 0;
    Integer FNormalWidth = 0;
    bool FFirstActivation = true;
    bool FModeless = false;
    bool FShown = false;
    bool FTabs = false;
};
