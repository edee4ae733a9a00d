#pragma once
// The catalogue manager: TCatManagerDlg lets the user pick several items of a catalogue into a list of
// chosen items (a lookup's own list, at most SelNoLimit of them); its form is TF_CatManager.
#include "CatDlg.h"

class TCatManagerDlg : public TCatManagerDlgBase {
    DECLARE_CLASS(TCatManagerDlg, TCatManagerDlgBase)
public:
    explicit TCatManagerDlg(TComponent* AOwner);
    ~TCatManagerDlg() override;

    TCustomCat* Cat() const { return FCat; }
    // Another catalogue: the old one forgets this component as its CatManagerDlg.
    void SetCat(TCustomCat* Value);
    // Empties the own list, remembers List as the caller's list and copies its items (the same objects).
    void SetItems(std::vector<TCatItem*>* List);
    void SetItems(TCustomCat* ACat, std::vector<TCatItem*>* List) override;
    void SetTypeFilter(const TTypeFilter& Filter) override { FTypeFilter = Filter; }
    const TTypeFilter& TypeFilter() const { return FTypeFilter; }
    // Shows the dialog; on OK the caller's list receives the chosen items in order and the answer is True.
    bool Execute() override;
    std::vector<TCatItem*>& OwnItems() { return FOwn; }

    String Caption;
    String SourCaption;
    String DesCaption;
    Integer HelpContext = 0;
    TCatDisplayOptions Options{voOpenBtn, voInfoItemBtn, voProd, voInfoProdBtn, voSelProd, voSeltyp};
    Integer SelNoLimit = 0;
    bool StoreSize = false;
    Integer ItemsListBoxWidth = 0;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TCustomCat* FCat = nullptr;
    std::vector<TCatItem*> FOwn;
    std::vector<TCatItem*>* FCallerItems = nullptr;
    TTypeFilter FTypeFilter;
};

class TF_CatManager : public TBar_Form {
    DECLARE_CLASS(TF_CatManager, TBar_Form)
public:
    using TBar_Form::TBar_Form;

    // L_Source and L_Dest carry the component's captions; the count labels have their own texts.
    TLabel* L_Source = nullptr;
    TLabel* L_AvElText = nullptr;
    TLabel* L_AvEl = nullptr;
    TCatListBox* LB_Source = nullptr;
    TLabel* L_Dest = nullptr;
    TLabel* L_SelElText = nullptr;
    TLabel* L_SelEl = nullptr;
    TCatListBox* LB_Dest = nullptr;
    TLabel* L_Opis = nullptr;
    TMemo* Mem_Opis = nullptr;
    TLabel* L_Producer = nullptr;
    TEdit* ED_Producer = nullptr;
    TSpeedButton* SB_ProdInfo = nullptr;
    TLabel* L_SelProd = nullptr;
    TProdComboBox* CB_Producers = nullptr;
    TLabel* L_SelTyp = nullptr;
    TTypesComboBox* CB_Typ = nullptr;
    TButton* Btn_Copy = nullptr;
    TButton* Btn_Del = nullptr;
    TButton* Btn_Info = nullptr;
    TButton* Btn_Open = nullptr;
    TBitBtn* Btn_OK = nullptr;
    TBitBtn* Btn_Cancel = nullptr;
    TBitBtn* Btn_Help = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* M_Characteristics = nullptr;
    TMenuItem* M_ProducerInfo = nullptr;

    void SetManager(TCatManagerDlg* Dlg);
    TCatItem* CurrentItem() const { return FCurrent; }

    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void Btn_CopyClick(TObject* Sender);
    void Btn_DelClick(TObject* Sender);
    void Btn_InfoClick(TObject* Sender);
    void Btn_OpenClick(TObject* Sender);
    void Btn_OKClick(TObject* Sender);
    void SB_ProdInfoClick(TObject* Sender);
    void LB_SourceClick(TObject* Sender);
    void LB_DestClick(TObject* Sender);
    void LB_SourceListUpdateEnd(TObject* Sender);
    void ListDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void ListDragDrop(TObject* Sender, TObject* Source, int X, int Y);
    // Row heights of the chosen list from the catalogue's OnMeasureCatItem.
    void LB_DestMeasureItem(TWinControl* Control, Integer Index, Integer& Height);
    void UpdateState();

private:
    void ListClicked(TCatListBox* List);
    // Adds a chosen row (its height measured with its item).
    void AddChosenRow(const String& Text, TCatItem* Item);

    TCatManagerDlg* FDlg = nullptr;
    TCustomCat* FCat = nullptr;
    TCatItem* FCurrent = nullptr;
    // The item of the chosen row being added (the list measures a row before it holds its item).
    TCatItem* FAddingItem = nullptr;
};
