/*
 * Edits one catalogue record through data-bound controls and shows the documents of the item
 * behind it in an embedded pane. BindRecord keeps the record and hands its fields to the controls;
 * RefreshDocs goes from that record to its linked item and gives the item's list to the pane. The
 * pane exists only after the first FormShow, so earlier refreshes do nothing and FormShow makes up
 * for them.
 */
#include "DocItemForm.h"

#include "DocItemsPane.h"

#include "catalog/CatItems.h"
#include "components/DBControls.h"
#include "components/LookUpControls.h"
#include "components/Records.h"
#include "components/TextFields.h"
#include "objects/tools/Messages.h"
#include "platform/controls/Buttons.h"
#include "platform/core/Reflection.h"

BEGIN_CLASS(TF_CatDocItem, TCustomCatItemForm0)
    PUBLISHED_FIELD("L_Symbol", &TF_CatDocItem::L_Symbol)
    PUBLISHED_FIELD("ED_Symbol", &TF_CatDocItem::ED_Symbol)
    PUBLISHED_FIELD("L_Description", &TF_CatDocItem::L_Description)
    PUBLISHED_FIELD("MB_Description", &TF_CatDocItem::MB_Description)
    PUBLISHED_FIELD("L_Producer", &TF_CatDocItem::L_Producer)
    PUBLISHED_FIELD("ED_Producer", &TF_CatDocItem::ED_Producer)
    PUBLISHED_FIELD("SB_ProducerInfo", &TF_CatDocItem::SB_ProducerInfo)
    PUBLISHED_FIELD("L_Typ", &TF_CatDocItem::L_Typ)
    PUBLISHED_FIELD("CB_Typ", &TF_CatDocItem::CB_Typ)
    PUBLISHED_FIELD("QVDBCheckBox1", &TF_CatDocItem::QVDBCheckBox1)
    PUBLISHED_METHOD("FormCreate", &TF_CatDocItem::FormCreate)
    PUBLISHED_METHOD("FormShow", &TF_CatDocItem::FormShow)
    PUBLISHED_METHOD("FormResize", &TF_CatDocItem::FormResize)
    PUBLISHED_METHOD("SB_ProducerInfoClick", &TF_CatDocItem::SB_ProducerInfoClick)
END_CLASS

void TF_CatDocItem::FormCreate(TObject*) {
    OnItemSelChange = [this](TObject*, TCatItem*, bool) { RefreshDocs(); };
}

// A null Record, a missing field or a field of another class binds null. The document pane is not
// touched here: RefreshDocs has to run to follow the new record.
void TF_CatDocItem::BindRecord(TCustomQVDBRecord* Record) {
    FRecord = Record;
    auto Field = [Record](const char* Name) {
        return Record ? dynamic_cast<TQVField*>(Record->FindField(QString::fromLatin1(Name))) : nullptr;
    };
    L_Symbol->SetQVField(Field("PF_Symbol"));
    ED_Symbol->SetQVField(Field("PF_Symbol"));
    L_Description->SetQVField(Field("PF_Description"));
    MB_Description->SetQVField(Field("PF_Description"));
    L_Producer->SetQVField(Field("PF_Producer"));
    ED_Producer->SetQVField(Field("PF_Producer"));
    L_Typ->SetQVField(Field("PF_Typ"));
    CB_Typ->SetQVField(Field("PF_Typ"));
    QVDBCheckBox1->SetQVField(Record ? dynamic_cast<TCustomBooleanField*>(Record->FindField(QStringLiteral("PF_Visible"))) : nullptr);
}

void TF_CatDocItem::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // Once the pane is destroyed, the next FormShow makes a new one.
    if (Operation == opRemove && AComponent == FDocItems) FDocItems = nullptr;
}

void TF_CatDocItem::FormShow(TObject*) {
    if (!FDocItems) {
        FDocItems = Create<TF_DocItems>(this);
        FDocItems->SetBorderStyle(bsNone);
        FDocItems->SetParent(this);
        FormResize(this);
        FDocItems->Show();
        RefreshDocs();
    }
    FormResize(this);
}

void TF_CatDocItem::FormResize(TObject*) {
    const Integer Right = ClientWidth() - 4;
    MB_Description->SetWidth(std::max(Integer(0), Right - MB_Description->Left()));
    CB_Typ->SetWidth(std::max(Integer(0), Right - CB_Typ->Left()));
    if (!FDocItems) return;
    // With CB_Typ at 100 and 24 high, the pane starts at 128; in a client height of 400 it gets
    // 400 - 124 - 8 = 268 and ends 4 above the bottom.
    const Integer Top = CB_Typ->Top() + CB_Typ->Height() + 4;
    FDocItems->SetBounds(4, Top, std::max(Integer(0), ClientWidth() - 8),
                         std::max(Integer(0), ClientHeight() - (CB_Typ->Top() + CB_Typ->Height()) - 8));
    FDocItems->SetVisible(true);
}

void TF_CatDocItem::RefreshDocs() {
    if (!FDocItems) return;
    // No record, or a link that is not a catalogue item, empties the pane.
    auto* Item = FRecord ? dynamic_cast<TCatItem*>(FRecord->LinkObject()) : nullptr;
    FDocItems->SetDocItems(Item ? Item->GetDocItems() : nullptr);
}

void TF_CatDocItem::SB_ProducerInfoClick(TObject*) {
    const String Producer = ED_Producer->Text();
    const auto& Show = CatItemHooks().ShowProducerInfo;
    // An unset hook and a hook that returns false end in the same message.
    if (!Show || !Show(this, Producer)) ShowErrorFmt(20130, {TrimStr(Producer)});
}
