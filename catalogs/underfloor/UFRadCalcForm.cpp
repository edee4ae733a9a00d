#include "UFRadCalcForm.h"

#include "DMCatUFRad.h"

#include "catalogs/common/CatModuleSetup.h"
#include "components/DBControls.h"
#include "components/Records.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/Reflection.h"

BEGIN_CLASS(TF_UFRadCalc, TBar_Form)
    PUBLISHED_FIELD("GB_Data", &TF_UFRadCalc::GB_Data)
    PUBLISHED_FIELD("GB_Results", &TF_UFRadCalc::GB_Results)
    PUBLISHED_FIELD("GB_Print", &TF_UFRadCalc::GB_Print)
    PUBLISHED_FIELD("Btn_Print", &TF_UFRadCalc::Btn_Print)
    PUBLISHED_FIELD("Btn_Close", &TF_UFRadCalc::Btn_Close)
    PUBLISHED_METHOD("FormCreate", &TF_UFRadCalc::FormCreate)
    PUBLISHED_METHOD("FormActivate", &TF_UFRadCalc::FormActivate)
    PUBLISHED_METHOD("Btn_PrintClick", &TF_UFRadCalc::Btn_PrintClick)
END_CLASS

namespace {
// The edits of output, area and length of each zone, in the order of the mode bytes.
const char* const MainZone[] = {"ED_Qo", "ED_F", "ED_L"};
const char* const BorderZone[] = {"ED_Qob", "ED_Fb", "ED_Lb"};
}  // namespace

TQVDBEdit* TF_UFRadCalc::Edit(const char* Name) const {
    return dynamic_cast<TQVDBEdit*>(FindComponent(QString::fromLatin1(Name)));
}

void TF_UFRadCalc::FormCreate(TObject*) {
    TDM_CatUFRad* M = DM_CatUFRad();
    BindFormControls(this, [M](const String& Name) { return M ? M->FindAnyField(Name) : nullptr; });
    for (Integer I = 0; I < ComponentCount(); ++I) {
        auto* E = dynamic_cast<TQVDBEdit*>(Components(I));
        if (!E || !M) continue;
        const String Field = QStringLiteral("PF_") + E->Name().mid(3);
        if (!M->R_CalcData->FindField(Field)) continue;
        E->OnChange = [this](TObject* Sender) { InputChanged(Sender); };
    }
    for (const char* const* Zone : {MainZone, BorderZone})
        for (Integer K = 0; K < 3; ++K)
            if (TQVDBEdit* E = Edit(Zone[K])) E->OnEnter = [this](TObject* Sender) { ZoneEntered(Sender); };
    // The connection length belongs with the border zone's length.
    if (TQVDBEdit* E = Edit("ED_Lcon")) E->OnEnter = [this](TObject* Sender) { ZoneEntered(Sender); };
    ColourZones();
}

void TF_UFRadCalc::SetItem(TCatUFRadItem* Item) {
    if (Item == FItem) return;
    FItem = Item;
    if (TDM_CatUFRad* M = DM_CatUFRad()) M->LinkItem(Item);
}

void TF_UFRadCalc::ColourZones() {
    TDM_CatUFRad* M = DM_CatUFRad();
    if (!M) return;
    for (Integer K = 0; K < 3; ++K) {
        if (TQVDBEdit* E = Edit(MainZone[K])) E->SetNormalColor(K == M->ModeMain ? clWindow : UFRadReadOnlyColor);
        if (TQVDBEdit* E = Edit(BorderZone[K])) E->SetNormalColor(K == M->ModeBorder ? clWindow : UFRadReadOnlyColor);
    }
}

void TF_UFRadCalc::ZoneEntered(TObject* Sender) {
    TDM_CatUFRad* M = DM_CatUFRad();
    if (!M) return;
    const String Name = Sender == Edit("ED_Lcon") ? QStringLiteral("ED_Lb") : static_cast<TComponent*>(Sender)->Name();
    for (Integer K = 0; K < 3; ++K) {
        if (Name == QLatin1String(MainZone[K])) M->ModeMain = Byte(K);
        if (Name == QLatin1String(BorderZone[K])) M->ModeBorder = Byte(K);
    }
    ColourZones();
}

void TF_UFRadCalc::InputChanged(TObject*) {
    TDM_CatUFRad* M = DM_CatUFRad();
    if (!M || M->Calculating()) return;
    // The zone's driving value is the edit in the editable colour.
    for (Integer K = 0; K < 3; ++K) {
        if (TQVDBEdit* E = Edit(MainZone[K]); E && E->Color() == clWindow) M->ModeMain = Byte(K);
        if (TQVDBEdit* E = Edit(BorderZone[K]); E && E->Color() == clWindow) M->ModeBorder = Byte(K);
    }
    M->RunCalcStep();
}

void TF_UFRadCalc::Prepare() {
    TDM_CatUFRad* M = DM_CatUFRad();
    if (!M || !FItem || !FItem->IsComplete()) return;
    // The room below is typed only between storeys.
    if (TQVDBEdit* Tid = Edit("ED_Tibottom"))
        Tid->Font()->SetColor(FItem->Location == ufLocBetweenStoreys ? clWindowText : clRed);
    M->FixDn();
    M->RunCalcStep();
    M->R_CalcRes->UpdateControls();
    M->R_CalcData->UpdateControls();
}

void TF_UFRadCalc::FormActivate(TObject*) { Prepare(); }

void TF_UFRadCalc::Btn_PrintClick(TObject*) {
    if (TDM_CatUFRad* M = DM_CatUFRad()) M->PrintResults();
}
