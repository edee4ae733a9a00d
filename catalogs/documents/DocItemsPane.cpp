#include "DocItemsPane.h"

#include "DMDocItem.h"

#include "platform/core/Reflection.h"

BEGIN_CLASS(TF_DocItems, TBar_Form)
    PUBLISHED_FIELD("Split", &TF_DocItems::Split)
    PUBLISHED_FIELD("oxTablePane", &TF_DocItems::oxTablePane)
    PUBLISHED_FIELD("oxPdfPane", &TF_DocItems::oxPdfPane)
    PUBLISHED_METHOD("FormCreate", &TF_DocItems::FormCreate)
    PUBLISHED_METHOD("FormShow", &TF_DocItems::FormShow)
    PUBLISHED_METHOD("FormCloseQuery", &TF_DocItems::FormCloseQuery)
    PUBLISHED_METHOD("FormClose", &TF_DocItems::FormClose)
    PUBLISHED_METHOD("FormDestroy", &TF_DocItems::FormDestroy)
END_CLASS

void TF_DocItems::FormCreate(TObject*) {
    FFirstShow = true;
    // The pane shows documents through the viewer only. Freed as a control, so that its parent lets it
    // go (a plain delete left it in the form's tab order, read after it was freed on the next Tab key).
    FreeObject(oxTablePane);
    oxTablePane = nullptr;
    if (PdfViewingEnabled) {
        // Shown with the pane: showing it now would give the pane a window before the item form has
        // placed it.
        FViewer = Create<TF_DocPDFViewer>(this);
        FViewer->SetBorderStyle(bsNone);
        FViewer->SetParent(oxPdfPane);
        FViewer->SetAlign(alClient);
    } else {
        oxPdfPane->SetColor(clBtnFace);
    }
}

void TF_DocItems::SetDocItems(TDocItemsCollection* List) {
    FList = List;
    if (!FViewer) return;
    FViewer->SetDocItems(List, DM_DocItem() ? DM_DocItem()->Glyphs : nullptr);
    FViewer->Repaint();
}

void TF_DocItems::FormShow(TObject*) {
    if (!FFirstShow) return;
    FFirstShow = false;
    if (FViewer) {
        FViewer->SetVisible(true);
        FViewer->SetReturnParent(Parent());
        FViewer->UpdateButtons();
    }
}

void TF_DocItems::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FViewer) FViewer = nullptr;
}

void TF_DocItems::FormCloseQuery(TObject*, bool& CanClose) {
    // A pane in full screen closes only by going back (the viewer gives it the screen's size rather
    // than maximizing it).
    const bool FullScreen = (FViewer && FViewer->IsFullScreen()) || WindowState() == wsMaximized;
    CanClose = !(FullScreen && BorderStyle() == bsNone);
}

void TF_DocItems::FormClose(TObject*, TCloseAction& Action) {
    if (FViewer) FViewer->FormClose(FViewer, Action);
}

void TF_DocItems::FormDestroy(TObject*) {
    if (!FViewer) return;
    FViewer->SetInactive();
    FViewer->ReleaseReader();
}
