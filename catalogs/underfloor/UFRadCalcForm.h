#pragma once
// The calculation dialog "Wstępne obliczenia grzejnika podłogowego" (TF_UFRadCalc) over the underfloor
// module's records: the inputs (R_CalcData), the results (R_CalcRes) and the construction (R_CatItem).
// Controls are bound by name (L_x, U_x, ED_x, CB_x, CHB_x show PF_x). Every input edit runs the
// calculation step again when its text changes; of output, area and length of a zone the edit in the
// editable colour drives, the other two show in light cyan and follow.
#include "components/BarForm.h"

class TCatUFRadItem;
class TQVDBEdit;
class TButton;
class TGroupBox;
class TImage;
class TCanvas;

// The read-only light cyan of the results and of the zone values that follow.
constexpr TColor UFRadReadOnlyColor = TColor(16711634);

// The picture of a zone beside its results: a section through the floor with the pipes in the screed
// (three at spacing b in the main zone, five closer together at bb by the outer wall in the border
// zone), the heat going up through the floor (qg) and down through the ceiling below (qd).
void DrawUFRadZonePicture(TCanvas* Canvas, Integer Width, Integer Height, bool BorderZone);

class TF_UFRadCalc : public TBar_Form {
    DECLARE_CLASS(TF_UFRadCalc, TBar_Form)
public:
    using TBar_Form::TBar_Form;
    ~TF_UFRadCalc() override;

    TGroupBox* GB_Data = nullptr;
    TGroupBox* GB_Results = nullptr;
    TGroupBox* GB_Print = nullptr;
    TButton* Btn_Print = nullptr;
    TButton* Btn_Close = nullptr;
    TImage* Img_MainZone = nullptr;
    TImage* Img_BorderZone = nullptr;

    // Links Item into the module's records (nil unlinks).
    void SetItem(TCatUFRadItem* Item);
    TCatUFRadItem* Item() const { return FItem; }
    // The edit named Name ("ED_Ts"); nil when none.
    TQVDBEdit* Edit(const char* Name) const;
    // What activation does: colours, the diameter, the step and the refresh (for an incomplete item
    // nothing).
    void Prepare();

    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void Btn_PrintClick(TObject* Sender);

private:
    void InputChanged(TObject* Sender);
    void ZoneEntered(TObject* Sender);
    void ColourZones();
    // The border zone's picture shows while the border zone is on.
    void ShowPictures();
    TCatUFRadItem* FItem = nullptr;
};
