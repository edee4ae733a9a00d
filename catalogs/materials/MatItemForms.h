#pragma once
// The item forms of the material catalogues: "Charakterystyka materiału jednorodnego" (TF_CatMatLamItem)
// and "Charakterystyka warstwy o budowie niejednorodnej" (TF_CatMatRItem). Page 0 shows the symbol,
// producer, description, group, the four flags and the physical and optical values; page 1 the
// documents. Controls are bound by name: L_x, U_x, ED_x, CB_x and CHB_x show the record's field PF_x.
#include "catalog/CatItemForm.h"

class TCustomQVDBRecord;
class TQVDBCheckBox;
class TQVDBEdit;
class TQVTabSet;
class TPanel;
class TSpeedButton;
class TF_DocItems;
class TDocItemsCollection;

class TCatMatItemFormBase : public TCustomCatItemForm0 {
    DECLARE_CLASS(TCatMatItemFormBase, TCustomCatItemForm0)
public:
    using TCustomCatItemForm0::TCustomCatItemForm0;

    TPanel* Notebook = nullptr;
    TPanel* P_Page0 = nullptr;
    TPanel* P_Page1 = nullptr;
    TQVTabSet* QVTabSet = nullptr;
    TQVDBEdit* ED_Symbol = nullptr;
    TQVDBEdit* ED_Producer = nullptr;
    TSpeedButton* SB_ProducerInfo = nullptr;
    TQVDBCheckBox* CHB_NeedOrder = nullptr;
    TQVDBCheckBox* CHB_Removed = nullptr;
    TQVDBCheckBox* CHB_Visible = nullptr;
    TQVDBCheckBox* CHB_Predefinied = nullptr;

    // Binds every named control to its field of Record.
    void BindRecord(TCustomQVDBRecord* Record);
    void ShowPage(Integer Page);
    Integer PageIndex() const { return FPage; }
    TF_DocItems* DocItemsForm() const { return FDocItems; }
    // The flags' colours and the producer button after the shown item changed.
    void RefreshState();

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormResize(TObject* Sender);
    void QVTabSetChange(TObject* Sender, Integer NewTab, bool& AllowChange);
    void SB_ProducerInfoClick(TObject* Sender);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TDocItemsCollection* ItemDocs() const;
    void Arrange();
    TCustomQVDBRecord* FRecord = nullptr;
    TF_DocItems* FDocItems = nullptr;
    Integer FPage = 0;
};

class TF_CatMatLamItem : public TCatMatItemFormBase {
    DECLARE_CLASS(TF_CatMatLamItem, TCatMatItemFormBase)
public:
    using TCatMatItemFormBase::TCatMatItemFormBase;
};

class TF_CatMatRItem : public TCatMatItemFormBase {
    DECLARE_CLASS(TF_CatMatRItem, TCatMatItemFormBase)
public:
    using TCatMatItemFormBase::TCatMatItemFormBase;
};
