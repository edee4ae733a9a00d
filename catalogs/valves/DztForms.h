#pragma once
// The valve catalogue's forms: "Informacja o armaturze" (TF_CatDztItem), "Informacja o typoszeregu
// armatury" (TF_CatDztSeriesItem) and "Nowa armatura" (TF_NewDztCatItem, the kind of a new item).
// The item forms bind their controls by name to the valve module's records (L_x, U_x, ED_x, CB_x, CHB_x
// and MB_x show the field PF_x of the first record that has it), make their row tables over the module's
// table data, and show the item's diagram, plan and picture blocks in drawing windows.
#include "catalog/CatItemForm.h"

#include "components/BarForm.h"
#include "platform/forms/Forms.h"

#include <vector>

class TQVDBCheckBox;
class TQVDBEdit;
class TQVTabSet;
class TPanel;
class TScrollBox;
class TGroupBox;
class TSpeedButton;
class TLookUp;
class TLookUpListBox;
class TButton;
class TCheckBox;
class TLabel;
class TQVDBTextLabel;
class TTab;
class TDrawWnd;
class TCatPictureWnd;
class TF_DocItems;
class TDocItemsCollection;

// Settings of the two item forms' pages (store 1, value "TabIndex").
inline constexpr char DztFormSection[] = "FCatDZT";
inline constexpr char DztSeriesFormSection[] = "FCatDZTSeries";

// The common part of both item forms: header, tab set and notebook, producer button, flag colours,
// the three drawing windows of the blocks page and the documents page.
class TDztItemFormBase : public TCustomCatItemForm0 {
    DECLARE_CLASS(TDztItemFormBase, TCustomCatItemForm0)
public:
    using TCustomCatItemForm0::TCustomCatItemForm0;

    TPanel* Notebook = nullptr;
    TQVTabSet* QVTabSet = nullptr;
    TQVDBEdit* ED_Symbol = nullptr;
    TQVDBEdit* ED_Producer = nullptr;
    TSpeedButton* SB_ProducerInfo = nullptr;
    TQVDBCheckBox* CB_NeedOrder = nullptr;
    TQVDBCheckBox* CB_Removed = nullptr;
    TQVDBEdit* ED_BlockForDiagramSymbol = nullptr;
    TQVDBEdit* ED_BlockForPlanSymbol = nullptr;
    TQVDBEdit* ED_PictureSymbol = nullptr;
    TPanel* P_BlockForDiagram = nullptr;
    TPanel* P_BlockForPlan = nullptr;
    TPanel* P_Picture = nullptr;
    // Made when the form is created, filling their panels.
    TDrawWnd* DWnd_Diagram = nullptr;
    TDrawWnd* DWnd_Plan = nullptr;
    TDrawWnd* DWnd_Picture = nullptr;

    void SetDisplayMode(TCatDisplayMode Mode);
    TCatDisplayMode DisplayMode() const { return FMode; }
    void ShowPage(Integer Page);
    Integer PageIndex() const { return FPage; }
    TF_DocItems* DocItemsForm() const { return FDocItems; }
    // The item the drawings and documents follow (the module's shown item).
    TCatItem* ShownItem() const;
    // The producer button and the flags' colours.
    void RefreshState();

    void FormCreate(TObject* Sender);
    void FormResize(TObject* Sender);
    void QVTabSetChange(TObject* Sender, Integer NewTab, bool& AllowChange);
    void SB_ProducerInfoClick(TObject* Sender);
    void ED_ProducerChange(TObject* Sender);
    void CB_NeedOrderClick(TObject* Sender);
    void CB_RemovedClick(TObject* Sender);
    void ED_BlockForDiagramSymbolExit(TObject* Sender);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual Integer PageCount() const = 0;
    virtual Integer DocPage() const = 0;
    virtual Integer BlocksPage() const = 0;
    virtual const char* Section() const = 0;
    virtual TPanel* Page(Integer Index) const = 0;
    // What the page change also stores for the other form.
    virtual void PageChosen(Integer Page) = 0;
    virtual void Arrange();
    virtual void Created() {}
    virtual void ItemChanged() {}
    void BindControls();
    // Hides the controls above the notebook while the documents page covers them; shows them again.
    void CoverHeader(bool Cover);
    // The drawings of the item's blocks and the document list, for Item.
    void ShowItemDrawings(TCatItem* Item);
    TDocItemsCollection* ItemDocs(TCatItem* Item) const;

    TF_DocItems* FDocItems = nullptr;
    // The header's controls hidden under the documents page.
    std::vector<TControl*> FCovered;
    Integer FPage = 0;
    TCatDisplayMode FMode = cdmViewItems;
};

class TF_CatDztItem : public TDztItemFormBase {
    DECLARE_CLASS(TF_CatDztItem, TDztItemFormBase)
public:
    using TDztItemFormBase::TDztItemFormBase;

    TPanel* P_Page0 = nullptr;
    TPanel* P_Page1 = nullptr;
    TPanel* P_Page2 = nullptr;
    TPanel* P_Page3 = nullptr;
    TPanel* P_Page4 = nullptr;
    // Page 0's controls: they scroll where the dialog is lower than they are.
    TScrollBox* SB_Page0 = nullptr;
    TCheckBox* CB_H2O = nullptr;
    TQVDBCheckBox* CB_CHSupply = nullptr;
    TQVDBCheckBox* CB_CHReturn = nullptr;
    TQVDBCheckBox* CB_CHSupplyOrReturn = nullptr;
    TQVDBCheckBox* CB_OnCUPipeConn = nullptr;
    TGroupBox* GB_Properties = nullptr;
    TGroupBox* GB_AddProperties = nullptr;
    TLabel* L_AddFitt = nullptr;
    TPanel* P_AddFittItems = nullptr;
    TCatPictureWnd* Pic_AddFitt = nullptr;
    TCatPictureWnd* Pic_CatItem = nullptr;
    TPanel* P_DnItems = nullptr;
    TPanel* P_Presets = nullptr;
    // "Nastawy dla dn" with the DN whose presets are shown, above the preset panel.
    TQVDBTextLabel* L_ActivePresetsDn = nullptr;
    TPanel* P_TcyrItems = nullptr;
    TTab* T_DnItems = nullptr;
    TTab* T_Presets = nullptr;
    TTab* T_TcyrItems = nullptr;
    TTab* T_AddFittItems = nullptr;

    // The tabs "Dodatkowe dane" (2) and "Rysunki" (3) are shown only where they have something.
    bool TabShown(Integer Tab) const;

    void CB_H2OClick(TObject* Sender);
    void CB_CHSupplyOrReturnClick(TObject* Sender);
    void CB_CHSupplyClick(TObject* Sender);
    void CB_CHReturnClick(TObject* Sender);

protected:
    Integer PageCount() const override { return 5; }
    Integer DocPage() const override { return 4; }
    Integer BlocksPage() const override { return 3; }
    const char* Section() const override { return DztFormSection; }
    TPanel* Page(Integer Index) const override;
    void PageChosen(Integer Page) override;
    void Arrange() override;
    void Created() override;
    void ItemChanged() override;

private:
    void UpdateTabs();
    // The rows under the group boxes of page 0 follow the lowest group shown.
    void ArrangePage0();
    // The symbol edits under the connections from Top down, and the item's picture beside them.
    void ArrangeSymbolRows(Integer Top);
    // Those rows with their places in the form resource.
    std::vector<std::pair<TControl*, Integer>> FLowerRows;
};

class TF_CatDztSeriesItem : public TDztItemFormBase {
    DECLARE_CLASS(TF_CatDztSeriesItem, TDztItemFormBase)
public:
    using TDztItemFormBase::TDztItemFormBase;

    TPanel* P_Page0 = nullptr;
    TPanel* P_Page1 = nullptr;
    TPanel* P_Page2 = nullptr;
    TPanel* P_SerieItems = nullptr;
    TTab* T_SerieItems = nullptr;
    TQVDBCheckBox* CB_Removed0 = nullptr;
    TQVDBCheckBox* CB_NeedOrder0 = nullptr;

protected:
    Integer PageCount() const override { return 3; }
    Integer DocPage() const override { return 2; }
    Integer BlocksPage() const override { return 1; }
    const char* Section() const override { return DztSeriesFormSection; }
    TPanel* Page(Integer Index) const override;
    void PageChosen(Integer Page) override;
    void Arrange() override;
    void Created() override;
};

// "Nowa armatura": the kind of a new item, the id of the row chosen in the lookup `LookUp` (TNewDztKind,
// ids 0 to 8). The choice and the placement are read at creation and kept at destruction (under the
// form's name). "Pomoc" shows the form's help topic, or the help's contents when it has none.
class TF_NewDztCatItem : public TBar_Form {
    DECLARE_CLASS(TF_NewDztCatItem, TBar_Form)
public:
    using TBar_Form::TBar_Form;

    TLookUp* LookUp = nullptr;
    TLookUpListBox* LB_Items = nullptr;
    TButton* Btn_Ok = nullptr;
    TButton* Btn_Cancel = nullptr;
    TButton* Btn_Help = nullptr;

    // The id of the row chosen; -1 with none.
    Integer Kind() const;
    // Chooses the row of the id Kind (the first row for an id the list does not hold).
    void SetKind(Integer Kind);

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void LB_ItemsDblClick(TObject* Sender);
    void Btn_HelpClick(TObject* Sender);
};
