#pragma once
// The documentation item's form ("Informacja o dokumentacji"): symbol, description, producer, type and
// visibility over the item's documents in a documentation pane.
#include "catalog/CatItemForm.h"

class TCustomQVDBRecord;
class TQVDBCaptionLabel;
class TQVDBEdit;
class TQVDBMemo;
class TQVDBLookUpComboBox;
class TQVDBCheckBox;
class TSpeedButton;
class TF_DocItems;

class TF_CatDocItem : public TCustomCatItemForm0 {
    DECLARE_CLASS(TF_CatDocItem, TCustomCatItemForm0)
public:
    using TCustomCatItemForm0::TCustomCatItemForm0;

    TQVDBCaptionLabel* L_Symbol = nullptr;
    TQVDBEdit* ED_Symbol = nullptr;
    TQVDBCaptionLabel* L_Description = nullptr;
    TQVDBMemo* MB_Description = nullptr;
    TQVDBCaptionLabel* L_Producer = nullptr;
    TQVDBEdit* ED_Producer = nullptr;
    TSpeedButton* SB_ProducerInfo = nullptr;
    TQVDBCaptionLabel* L_Typ = nullptr;
    TQVDBLookUpComboBox* CB_Typ = nullptr;
    TQVDBCheckBox* QVDBCheckBox1 = nullptr;

    // The pane with the item's documents, made on the first show.
    TF_DocItems* DocItemsForm() const { return FDocItems; }
    // Binds the controls to the fields of the documentation record (PF_Symbol ... PF_Visible).
    void BindRecord(TCustomQVDBRecord* Record);
    void RefreshDocs();

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormResize(TObject* Sender);
    void SB_ProducerInfoClick(TObject* Sender);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TCustomQVDBRecord* FRecord = nullptr;
    TF_DocItems* FDocItems = nullptr;
};
