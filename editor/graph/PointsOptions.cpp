/*
 * Shows the entries of a lookup as check boxes over one integer options field. The boxes are made
 * from the lookup when the form is created, and the field is written when it closes with OK.
 * EditPointsOptions runs the dialog and can also hand the checked mask straight to its caller.
 */
#include "PointsOptions.h"

#include "DMGraph.h"
#include "components/Groups.h"
#include "components/NumericFields.h"
#include "drawing/DrawAttrs.h"
#include "objects/tools/FormPlacement.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/Reflection.h"
#include "platform/graphics/Graphics.h"

BEGIN_CLASS(TF_RefPointsOptions, TBar_Form)
    PUBLISHED_FIELD("DB_CheckBoxGroup", &TF_RefPointsOptions::DB_CheckBoxGroup)
    PUBLISHED_FIELD("Panel1", &TF_RefPointsOptions::Panel1)
    PUBLISHED_FIELD("Btn_Ok", &TF_RefPointsOptions::Btn_Ok)
    PUBLISHED_FIELD("Btn_Cancel", &TF_RefPointsOptions::Btn_Cancel)
    PUBLISHED_METHOD("FormCreate", &TF_RefPointsOptions::FormCreate)
    PUBLISHED_METHOD("FormClose", &TF_RefPointsOptions::FormClose)
END_CLASS

TQVIntegerField0* PointsOptionsField() {
    TDM_Graph* M = DM_Graph();
    if (!M || !M->R_RefPoint) return nullptr;
    return dynamic_cast<TQVIntegerField0*>(M->R_RefPoint->FindField(QStringLiteral("PF_Options")));
}

void TF_RefPointsOptions::FormCreate(TObject*) {
    TBitmap Measure;
    Measure.Canvas()->Font()->Assign(Font());
    // The height allows one and a half text lines per entry plus one spare row: text 16 high and 5
    // entries give 24 * 6 = 144, plus the button panel.
    const Integer H = Measure.Canvas()->TextHeight(QStringLiteral("W"));
    TDM_Graph* M = DM_Graph();
    TCustomLookUp* L = M ? M->LUp_PointsOptions : nullptr;
    const Integer N = L ? L->GetCount() : 0;
    SetClientHeight(RoundCoord(1.5 * H) * (N + 1) + Panel1->Height());
    TStrings* Items = DB_CheckBoxGroup->Items();
    Items->Clear();
    for (Integer I = 0; I < N; ++I) {
        TCustomLookUpItem* Item = L->GetItem(I);
        const String Caption = Item->GetCaption();
        // Each item is "caption|hint"; an entry without a hint repeats its caption there.
        const String Hint = Item->GetHint().isEmpty() ? Caption : Item->GetHint();
        Items->Add(Caption + QLatin1Char('|') + Hint);
    }
    // Bound after the items are filled, so that the boxes exist when the field's value arrives.
    DB_CheckBoxGroup->SetQVField(PointsOptionsField());
    LoadFormPosition(this, 1);
}

void TF_RefPointsOptions::FormClose(TObject*, TCloseAction&) {
    if (ModalResult() == mrOk) DB_CheckBoxGroup->SetFieldData();
    SaveFormPosition(this, 1);
}

bool EditPointsOptions(TComponent* Owner, Integer* Chosen) {
    auto* F = Create<TF_RefPointsOptions>(Owner);
    bool Ok = false;
    try {
        Ok = F->ShowModal() == mrOk;
        // Read before the form is freed; only the low 32 bits of the mask are kept.
        if (Ok && Chosen) *Chosen = Integer(uint32_t(F->DB_CheckBoxGroup->GetChecked()));
    } catch (...) {
        FreeObject(F);
        throw;
    }
    FreeObject(F);
    return Ok;
}
