#pragma once
// The producer's item form ("Informacja o producencie lub dystrybutorze"): symbol and description over
// two pages, the contact data with the web and mail buttons, and the producer's documents.
#include "catalog/CatItemForm.h"

class TCustomQVDBRecord;
class TQVDBCaptionLabel;
class TQVDBEdit;
class TQVDBMemo;
class TQVTabSet;
class TPanel;
class TButton;
class TF_DocItems;
class TDocItemsCollection;

class TF_CatProdItem : public TCustomCatItemForm0 {
    DECLARE_CLASS(TF_CatProdItem, TCustomCatItemForm0)
public:
    using TCustomCatItemForm0::TCustomCatItemForm0;

    TQVDBCaptionLabel* L_Symbol = nullptr;
    TQVDBEdit* ED_Symbol = nullptr;
    TQVDBCaptionLabel* L_Description = nullptr;
    TQVDBMemo* MB_Description = nullptr;
    TQVTabSet* QVTabSet = nullptr;
    // The two pages: contact data and documents.
    TPanel* Notebook = nullptr;
    TPanel* P_Page0 = nullptr;
    TPanel* P_Page1 = nullptr;
    TQVDBCaptionLabel* L_Address = nullptr;
    TQVDBEdit* ED_Address = nullptr;
    TQVDBCaptionLabel* L_Phone = nullptr;
    TQVDBEdit* ED_Phone = nullptr;
    TQVDBCaptionLabel* L_Fax = nullptr;
    TQVDBEdit* ED_Fax = nullptr;
    TQVDBCaptionLabel* L_WWW = nullptr;
    TQVDBEdit* ED_WWW = nullptr;
    TQVDBCaptionLabel* L_Email = nullptr;
    TQVDBEdit* ED_Email = nullptr;
    TButton* Btn_WWW = nullptr;
    TButton* Btn_Email = nullptr;

    // The documentation pane, made the first time the documents page shows.
    TF_DocItems* DocItemsForm() const { return FDocItems; }
    Integer PageIndex() const { return FPage; }

    // Binds the controls to the fields of the producers' record (PF_Symbol ... PF_Email).
    void BindRecord(TCustomQVDBRecord* Record);
    // The item's documents to the documentation pane, when that page shows or the pane is not placed yet.
    void RefreshDocs();
    void ShowPage(Integer Page);

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormResize(TObject* Sender);
    void QVTabSetChange(TObject* Sender, Integer NewTab, bool& AllowChange);
    void ED_WWWChange(TObject* Sender);
    void ED_EmailChange(TObject* Sender);
    void Btn_WWWClick(TObject* Sender);
    void Btn_EmailClick(TObject* Sender);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void Arrange();
    TDocItemsCollection* ItemDocs() const;
    TCustomQVDBRecord* FRecord = nullptr;
    TF_DocItems* FDocItems = nullptr;
    Integer FPage = 0;
};
