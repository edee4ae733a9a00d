/*
 * Shows one producer on two pages, contact data and documents, with the controls bound to the
 * fields of a record the caller supplies. BindRecord connects the controls, and the documents are
 * taken from the item linked to that same record. FPage is the state the methods share: ShowPage
 * sets it and then calls Arrange, which places and hides controls by it. The documents pane is
 * created on first use, so code that touches it checks for null. The page last shown is kept in
 * the settings between forms.
 */
#include "ProdItemForm.h"

#include "catalog/CatItems.h"
#include "catalogs/documents/DocItemsPane.h"
#include "components/DBControls.h"
#include "components/Records.h"
#include "components/TabSets.h"
#include "objects/tools/Settings.h"
#include "objects/tools/Tools.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/Reflection.h"
#include "platform/system/Shell.h"

BEGIN_CLASS(TF_CatProdItem, TCustomCatItemForm0)
    PUBLISHED_FIELD("L_Symbol", &TF_CatProdItem::L_Symbol)
    PUBLISHED_FIELD("ED_Symbol", &TF_CatProdItem::ED_Symbol)
    PUBLISHED_FIELD("L_Description", &TF_CatProdItem::L_Description)
    PUBLISHED_FIELD("MB_Description", &TF_CatProdItem::MB_Description)
    PUBLISHED_FIELD("QVTabSet", &TF_CatProdItem::QVTabSet)
    PUBLISHED_FIELD("Notebook", &TF_CatProdItem::Notebook)
    PUBLISHED_FIELD("P_Page0", &TF_CatProdItem::P_Page0)
    PUBLISHED_FIELD("P_Page1", &TF_CatProdItem::P_Page1)
    PUBLISHED_FIELD("L_Address", &TF_CatProdItem::L_Address)
    PUBLISHED_FIELD("ED_Address", &TF_CatProdItem::ED_Address)
    PUBLISHED_FIELD("L_Phone", &TF_CatProdItem::L_Phone)
    PUBLISHED_FIELD("ED_Phone", &TF_CatProdItem::ED_Phone)
    PUBLISHED_FIELD("L_Fax", &TF_CatProdItem::L_Fax)
    PUBLISHED_FIELD("ED_Fax", &TF_CatProdItem::ED_Fax)
    PUBLISHED_FIELD("L_WWW", &TF_CatProdItem::L_WWW)
    PUBLISHED_FIELD("ED_WWW", &TF_CatProdItem::ED_WWW)
    PUBLISHED_FIELD("L_Email", &TF_CatProdItem::L_Email)
    PUBLISHED_FIELD("ED_Email", &TF_CatProdItem::ED_Email)
    PUBLISHED_FIELD("Btn_WWW", &TF_CatProdItem::Btn_WWW)
    PUBLISHED_FIELD("Btn_Email", &TF_CatProdItem::Btn_Email)
    PUBLISHED_METHOD("FormCreate", &TF_CatProdItem::FormCreate)
    PUBLISHED_METHOD("FormDestroy", &TF_CatProdItem::FormDestroy)
    PUBLISHED_METHOD("FormResize", &TF_CatProdItem::FormResize)
    PUBLISHED_METHOD("QVTabSetChange", &TF_CatProdItem::QVTabSetChange)
    PUBLISHED_METHOD("Btn_WWWClick", &TF_CatProdItem::Btn_WWWClick)
    PUBLISHED_METHOD("Btn_EmailClick", &TF_CatProdItem::Btn_EmailClick)
END_CLASS

namespace {
const String Section = QStringLiteral("FCatProd");
const String TabIndexValue = QStringLiteral("TabIndex");
}  // namespace

void TF_CatProdItem::FormCreate(TObject*) {
    // These two handlers are not among the published methods above, so the resource cannot connect
    // them by name.
    ED_WWW->OnChange = [this](TObject* S) { ED_WWWChange(S); };
    ED_Email->OnChange = [this](TObject* S) { ED_EmailChange(S); };
    const Integer Tab = ReadSettingInt(Section, TabIndexValue, 1, 0);
    // A stored value other than 1 opens the contact page; a stored 5 gives page 0, for example.
    FPage = Tab == 1 ? 1 : 0;
    QVTabSet->SetTabIndex(FPage);
    OnItemSelChange = [this](TObject*, TCatItem*, bool) { RefreshDocs(); };
    ShowPage(FPage);
}

void TF_CatProdItem::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // The form owns the pane, but the pane can be destroyed first. Dropping the pointer keeps
    // Arrange and RefreshDocs off a dead object and lets ShowPage make a new one.
    if (Operation == opRemove && AComponent == FDocItems) FDocItems = nullptr;
}

// Uses the same section, name and number as the read in FormCreate, so the next form opens on this
// page.
void TF_CatProdItem::FormDestroy(TObject*) { WriteSettingInt(FPage, Section, TabIndexValue, 1); }

void TF_CatProdItem::BindRecord(TCustomQVDBRecord* Record) {
    FRecord = Record;
    // Gives null without a record, without a field of that name or when the field is of another
    // class.
    auto Field = [Record](const char* Name) {
        return Record ? dynamic_cast<TQVField*>(Record->FindField(QString::fromLatin1(Name))) : nullptr;
    };
    const std::pair<TQVDBCaptionLabel*, TQVDBEdit*> Edits[] = {
        {L_Symbol, ED_Symbol}, {L_Address, ED_Address}, {L_Phone, ED_Phone}, {L_Fax, ED_Fax},
        {L_WWW, ED_WWW},       {L_Email, ED_Email}};
    // Runs parallel to Edits: the same order and the same length. Index 3, for instance, pairs the
    // fax controls with PF_Fax, so a new field needs an entry in both.
    const char* Names[] = {"PF_Symbol", "PF_Address", "PF_Phone", "PF_Fax", "PF_WWW", "PF_Email"};
    for (size_t I = 0; I < std::size(Names); ++I) {
        Edits[I].first->SetQVField(Field(Names[I]));
        Edits[I].second->SetQVField(Field(Names[I]));
    }
    // Bound apart from the loop because the description is a memo and does not fit the table of
    // edits.
    L_Description->SetQVField(Field("PF_Description"));
    MB_Description->SetQVField(Field("PF_Description"));
}

// Reads the record's current link, so the result is right only after the new item has been linked.
TDocItemsCollection* TF_CatProdItem::ItemDocs() const {
    auto* Item = FRecord ? dynamic_cast<TCatItem*>(FRecord->LinkObject()) : nullptr;
    return Item ? Item->GetDocItems() : nullptr;
}

void TF_CatProdItem::RefreshDocs() {
    // With the contact page in front, a placed pane keeps its old documents; ShowPage hands it the
    // current ones when the documents page opens.
    if (FDocItems && (FPage == 1 || !FDocItems->Parent())) FDocItems->SetDocItems(ItemDocs());
}

void TF_CatProdItem::ShowPage(Integer Page) {
    FPage = Page;
    P_Page0->SetVisible(Page == 0);
    P_Page1->SetVisible(Page == 1);
    if (Page == 1) {
        PDFModeChanged(1);
        if (!FDocItems) {
            FDocItems = Create<TF_DocItems>(this);
            FDocItems->SetBorderStyle(bsNone);
            FDocItems->SetParent(P_Page1);
            FDocItems->Show();
        }
        // Done on each opening, not just the first, because RefreshDocs skips item changes made
        // while the contact page was in front.
        FDocItems->SetDocItems(ItemDocs());
    }
    Arrange();
}

void TF_CatProdItem::QVTabSetChange(TObject*, Integer NewTab, bool& AllowChange) {
    AllowChange = true;
    // Tabs other than 1 lead to the contact page.
    ShowPage(NewTab == 1 ? 1 : 0);
}

void TF_CatProdItem::FormResize(TObject*) { Arrange(); }

void TF_CatProdItem::Arrange() {
    if (!Notebook) return;
    const Integer W = ClientWidth();
    // The documents page covers the symbol and the description: they are hidden under it, so that
    // nothing of them is drawn over the tree and the document or takes the focus there.
    for (TControl* C : {static_cast<TControl*>(L_Symbol), static_cast<TControl*>(ED_Symbol),
                        static_cast<TControl*>(L_Description), static_cast<TControl*>(MB_Description)})
        if (C) C->SetVisible(FPage != 1);
    if (FPage == 1) {
        Notebook->BringToFront();
        // Reaches from the top of the form down to the tabs. With W 500 and the tabs at 300, the
        // page is 500 by 300 and the pane 494 by 294. The lower bound of 0 keeps a very small
        // window from giving negative sizes.
        Notebook->SetBounds(0, 0, W, std::max(0, QVTabSet->Top()));
        if (FDocItems) {
            FDocItems->SetBounds(4, 2, std::max(0, Notebook->Width() - 6), std::max(0, Notebook->Height() - 6));
            FDocItems->SetVisible(true);
        }
        return;
    }
    PDFModeChanged(0);
    // The contact page starts one pixel below the description. A memo at 40 with height 60 gives
    // Top 101, and tabs at 300 leave a height of 199.
    const Integer Top = MB_Description->Top() + MB_Description->Height() + 1;
    Notebook->SetBounds(0, Top, W, std::max(0, QVTabSet->Top() - Top));
    MB_Description->SetWidth(std::max(0, W - 4 - MB_Description->Left()));
    ED_Address->SetWidth(std::max(0, Notebook->Width() - 4 - ED_Address->Left()));
    ED_Phone->SetWidth(ED_Address->Width());
    ED_Fax->SetWidth(ED_Address->Width());
    // Leaves room for the button: a page width of 500, a left edge of 80 and a button of 60 give
    // 354. The edit then ends at 434, and the button runs from 436 to 496.
    ED_WWW->SetWidth(std::max(0, Notebook->Width() - ED_Address->Left() - Btn_WWW->Width() - 6));
    ED_Email->SetWidth(ED_WWW->Width());
    // Needs the edit widths set above, since the buttons stand two pixels right of the mail edit.
    Btn_WWW->SetLeft(ED_Email->Left() + ED_Email->Width() + 2);
    Btn_Email->SetLeft(Btn_WWW->Left());
    if (FDocItems) FDocItems->SetVisible(false);
}

// A blank or space-only text disables the button, so a click has something to open.
void TF_CatProdItem::ED_WWWChange(TObject*) { Btn_WWW->SetEnabled(!IsBlank(ED_WWW->Text())); }

void TF_CatProdItem::ED_EmailChange(TObject*) { Btn_Email->SetEnabled(!IsBlank(ED_Email->Text())); }

void TF_CatProdItem::Btn_WWWClick(TObject*) {
    // The scheme is put in front here, so the field is expected to hold the address without it.
    ShellExecute(Handle(), String(), QStringLiteral("http://") + TrimStr(ED_WWW->Text()), String(), String(), SW_SHOWNORMAL);
}

void TF_CatProdItem::Btn_EmailClick(TObject*) {
    // Hands the system a mail link with the trimmed address, an empty subject and a body of one
    // space.
    ShellExecute(Handle(), QStringLiteral("open"),
                 QStringLiteral("mailto:") + TrimStr(ED_Email->Text()) + QStringLiteral("?subject=") + QStringLiteral("&body=") +
                     QStringLiteral(" "),
                 String(), String(), SW_SHOWNORMAL);
}
