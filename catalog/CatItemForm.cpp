/*
 * Gives the forms of catalogue items their common behaviour: the base form tracks a separate
 * document list form and passes its own closing on to it. The derived form ties its controls to
 * the fields of a record and gets producer information through a hook. The free functions pass a
 * close on, embed a form in a parent and lay out a page of up to three panels. BindRecord needs
 * the form's controls to exist already, while the resize and click handlers test for them.
 */
#include "CatItemForm.h"

#include "CatItems.h"

#include "components/DBControls.h"
#include "components/LookUpControls.h"
#include "components/Records.h"
#include "objects/tools/Messages.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"

#include <cmath>

BEGIN_CLASS(TCustomCatItemForm0, TBar_Form)
    EVENT("OnItemSelChange", &TCustomCatItemForm0::OnItemSelChange)
END_CLASS

void TCustomCatItemForm0::SetDocListForm(TCustomForm* Form) {
    if (FDocListForm == Form) return;
    // The old form must stop notifying before the pointer changes, since FDocListForm is the only
    // record of it.
    if (FDocListForm) FDocListForm->RemoveFreeNotification(this);
    FDocListForm = Form;
    if (Form) Form->FreeNotification(this);
}

void TCustomCatItemForm0::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // Clearing the pointer when the list form is destroyed first keeps DoClose and SetDocListForm
    // from touching a freed form.
    if (Operation == opRemove && AComponent == FDocListForm) FDocListForm = nullptr;
}

void TCustomCatItemForm0::DoClose(TCloseAction& Action) {
    // The document list of the item closes with it, the same way.
    if (FDocListForm) PassCloseTo(FDocListForm, Action);
    // Runs last, so it sees Action as the document list left it.
    inherited::DoClose(Action);
}

void PassCloseTo(TCustomForm* Form, TCloseAction& Action) {
    if (!Form) return;
    // Any other form only has its OnClose handler called; without one, Action stays unchanged.
    if (auto* Item = dynamic_cast<TCustomCatItemForm0*>(Form)) Item->CloseWith(Action);
    else if (Form->OnClose) Form->OnClose(Form, Action);
}

void EmbedForm(TCustomForm* Form, TWinControl* Parent) {
    Form->SetBorderStyle(bsNone);
    Form->SetParent(Parent);
    if (Form->HandleAllocated()) Form->RecreateWnd();
}

// ---- TF_CatMatItem

BEGIN_CLASS(TF_CatMatItem, TCustomCatItemForm0)
    PUBLISHED_FIELD("P_Top", &TF_CatMatItem::P_Top)
    PUBLISHED_FIELD("L_Symbol", &TF_CatMatItem::L_Symbol)
    PUBLISHED_FIELD("ED_Symbol", &TF_CatMatItem::ED_Symbol)
    PUBLISHED_FIELD("L_Producer", &TF_CatMatItem::L_Producer)
    PUBLISHED_FIELD("ED_Producer", &TF_CatMatItem::ED_Producer)
    PUBLISHED_FIELD("SB_ProducerInfo", &TF_CatMatItem::SB_ProducerInfo)
    PUBLISHED_FIELD("L_Description", &TF_CatMatItem::L_Description)
    PUBLISHED_FIELD("MB_Description", &TF_CatMatItem::MB_Description)
    PUBLISHED_FIELD("L_Typ", &TF_CatMatItem::L_Typ)
    PUBLISHED_FIELD("CB_Typ", &TF_CatMatItem::CB_Typ)
    PUBLISHED_METHOD("FormResize", &TF_CatMatItem::FormResize)
    PUBLISHED_METHOD("SB_ProducerInfoClick", &TF_CatMatItem::SB_ProducerInfoClick)
END_CLASS

void TF_CatMatItem::BindRecord(TCustomQVDBRecord* Record) {
    // Yields null for a null record, an unknown name or a field of another class, so
    // BindRecord(nullptr) detaches all the controls.
    auto Field = [Record](const char* Name) {
        return Record ? dynamic_cast<TQVField*>(Record->FindField(QString::fromLatin1(Name))) : nullptr;
    };
    TQVField* Symbol = Field("PF_Symbol");
    TQVField* Description = Field("PF_Description");
    TQVField* Producer = Field("PF_Producer");
    TQVField* Typ = Field("PF_Typ");
    L_Symbol->SetQVField(Symbol);
    ED_Symbol->SetQVField(Symbol);
    L_Description->SetQVField(Description);
    MB_Description->SetQVField(Description);
    L_Producer->SetQVField(Producer);
    ED_Producer->SetQVField(Producer);
    L_Typ->SetQVField(Typ);
    CB_Typ->SetQVField(Typ);
}

void TF_CatMatItem::FormResize(TObject*) {
    // Keeps a 4 pixel right margin: at client width 300, a control at left 80 becomes 216 wide. A
    // form too narrow gives width 0, not a negative one.
    const Integer Right = ClientWidth() - 4;
    if (MB_Description) MB_Description->SetWidth(std::max(Integer(0), Right - MB_Description->Left()));
    if (CB_Typ) CB_Typ->SetWidth(std::max(Integer(0), Right - CB_Typ->Left()));
}

void TF_CatMatItem::SB_ProducerInfoClick(TObject*) {
    const String Producer = ED_Producer ? ED_Producer->Text() : String();
    const auto& Show = CatItemHooks().ShowProducerInfo;
    // The error appears both when no hook is set and when the hook returns false.
    if (!Show || !Show(this, Producer)) ShowErrorFmt(20130, {Producer});
}

// ---- ArrangePicturePage

void ArrangePicturePage(TWinControl* Page, TControl*, TControl* DiagramEdit, TControl* DiagramPanel, TControl* PlanLabel,
                        TControl* PlanEdit, TControl* PlanPanel, TControl*, TControl* PictureEdit, TControl* PicturePanel) {
    if (!Page) return;
    const Integer W = Page->ClientWidth(), H = Page->ClientHeight();
    // nearbyint rounds halves to even.
    const Integer Half = Integer(std::nearbyint(double(W) / 2.0 - 8.0));
    auto Bottom = [](TControl* C) { return C->Top() + C->Height(); };
    if (DiagramPanel) {
        DiagramPanel->SetTop(DiagramEdit && DiagramEdit->Visible() ? Bottom(DiagramEdit) + 4 : 4);
        DiagramPanel->SetWidth(Half);
        // Lines the edit's right edge up with the panel's, so the panel's width has to be set
        // first.
        if (DiagramEdit) DiagramEdit->SetWidth(DiagramPanel->Left() + DiagramPanel->Width() - DiagramEdit->Left());
    }
    if (PlanPanel) {
        PlanPanel->SetTop(PlanEdit && PlanEdit->Visible() ? Bottom(PlanEdit) + 4 : 4);
        PlanPanel->SetWidth(Half);
        PlanPanel->SetLeft(Half + 12);
        if (PlanLabel) PlanLabel->SetLeft(PlanPanel->Left());
        if (PlanEdit) {
            // Repeats the diagram side's offset between panel and edit: with 56 there and the plan
            // panel at 204, the plan edit starts at 260.
            const Integer Indent = DiagramPanel && DiagramEdit ? DiagramEdit->Left() - DiagramPanel->Left() : 0;
            PlanEdit->SetLeft((PlanLabel ? PlanLabel->Left() : PlanPanel->Left()) + Indent);
            PlanEdit->SetWidth(PlanPanel->Left() + PlanPanel->Width() - PlanEdit->Left());
        }
    }
    if (PicturePanel) {
        // Needs the upper panels in their final place. A 21 pixel edit and a diagram panel ending
        // at 200 give 25 + 204 = 229; the plan panel counts only when the diagram panel is absent
        // or hidden.
        Integer Top = PictureEdit && PictureEdit->Visible() ? PictureEdit->Height() + 4 : 0;
        if (DiagramPanel && DiagramPanel->Visible()) Top += Bottom(DiagramPanel) + 4;
        else if (PlanPanel && PlanPanel->Visible()) Top += Bottom(PlanPanel) + 4;
        else Top += 4;
        PicturePanel->SetTop(Top);
        PicturePanel->SetWidth(W - 8);
        PicturePanel->SetHeight(std::max(Integer(0), H - 4 - Top));
    }
}
