#pragma once
// The documentation pane of the item forms: the document viewer of the current item's document list,
// or an empty area when documents cannot be shown.
#include "DocViewer.h"

class TF_DocItems : public TBar_Form {
    DECLARE_CLASS(TF_DocItems, TBar_Form)
public:
    using TBar_Form::TBar_Form;

    ToxSplit* Split = nullptr;
    ToxScrollPane* oxTablePane = nullptr;
    ToxScrollPane* oxPdfPane = nullptr;

    // The list to show (not owned; null: none).
    void SetDocItems(TDocItemsCollection* List);
    TDocItemsCollection* DocItems() const { return FList; }
    // Null when document viewing is not available.
    TF_DocPDFViewer* Viewer() const { return FViewer; }

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TF_DocPDFViewer* FViewer = nullptr;
    TDocItemsCollection* FList = nullptr;
    bool FFirstShow = true;
};
