#include "cad/picture/PictureDialogs.h"

#include "cad/picture/VipImage.h"
#include "components/LookUpControls.h"
#include "objects/tools/FormPlacement.h"
#include "objects/tools/Messages.h"
#include "objects/tools/Tools.h"
#include "cad/DxfDocument.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ComCtrls.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/StringTable.h"

BEGIN_CLASS(TF_PictureUnits, TBar_Form)
    PUBLISHED_FIELD("Label1", &TF_PictureUnits::Label1)
    PUBLISHED_FIELD("CB_Units", &TF_PictureUnits::CB_Units)
    PUBLISHED_FIELD("L_Dim", &TF_PictureUnits::L_Dim)
    PUBLISHED_FIELD("L_Dim2", &TF_PictureUnits::L_Dim2)
    PUBLISHED_FIELD("Btn_Ok", &TF_PictureUnits::Btn_Ok)
    PUBLISHED_FIELD("Btn_Cancel", &TF_PictureUnits::Btn_Cancel)
    PUBLISHED_FIELD("Btn_Help", &TF_PictureUnits::Btn_Help)
    PUBLISHED_METHOD("CB_UnitsChange", &TF_PictureUnits::CB_UnitsChange)
    PUBLISHED_METHOD("FormCloseQuery", &TF_PictureUnits::FormCloseQuery)
    PUBLISHED_METHOD("FormCreate", &TF_PictureUnits::FormCreate)
    PUBLISHED_METHOD("FormClose", &TF_PictureUnits::FormClose)
    PUBLISHED_METHOD("FormActivate", &TF_PictureUnits::FormActivate)
END_CLASS

BEGIN_CLASS(TF_LoadDWGWait, TForm)
    PUBLISHED_FIELD("Panel1", &TF_LoadDWGWait::Panel1)
    PUBLISHED_FIELD("ProgressBar1", &TF_LoadDWGWait::ProgressBar1)
    PUBLISHED_FIELD("Btn_Cancel", &TF_LoadDWGWait::Btn_Cancel)
    PUBLISHED_METHOD("Btn_CancelClick", &TF_LoadDWGWait::Btn_CancelClick)
END_CLASS

namespace {
// The rows of the units look-up (caption, metres per unit); a row's index is the picture's units code.
struct TUnitRow {
    const char* Caption;
    const char* Metres;
};
const TUnitRow UnitRows[] = {{"Milimetry [mm]", "0.001"}, {"Centymetry [cm]", "0.01"}, {"Metry [m]", "1"},
                             {"Cale [in]", "0.0254"}, {"Stopy [ft.]", "0.304"}};
constexpr double SizeLimit = 32000;
TCustomLookUp* UnitsLookUp = nullptr;
}  // namespace

void SetPictureUnitsLookUp(TCustomLookUp* LookUp) { UnitsLookUp = LookUp; }
TCustomLookUp* PictureUnitsLookUp() { return UnitsLookUp; }

void TF_PictureUnits::FormCreate(TObject*) {
    TCustomLookUp* L = UnitsLookUp;
    if (!L) {
        // No editor module: the same rows in a list of the form's own.
        auto* Own = new TLookUp(this);
        Own->BeginUpdate();
        Integer Id = 0;
        for (const TUnitRow& R : UnitRows)
            Own->Items()->Add()->SetStored(QString::fromUtf8(R.Caption), String(), QString::fromLatin1(R.Metres), Id++, true, -1);
        Own->EndUpdate();
        L = Own;
    }
    CB_Units->SetLookUp(L);
    CB_Units->OnChange = [this](TObject* Sender) { CB_UnitsChange(Sender); };
    // The prompt is one line in the dialog's font; where the font draws it wider than the resource's
    // room, the dialog widens to hold it (its last word stood past the right edge) and the combo, the
    // size and the last button keep to the right edge with it.
    const Integer Extra = Label1->Left() + Label1->Width() + Label1->Left() - ClientWidth();
    if (Extra > 0) {
        SetClientWidth(ClientWidth() + Extra);
        CB_Units->SetWidth(CB_Units->Width() + Extra);
        L_Dim2->SetWidth(L_Dim2->Width() + Extra);
        Btn_Help->SetLeft(Btn_Help->Left() + Extra);
    }
    LoadFormPlacement(this, 1);
}

void TF_PictureUnits::FormClose(TObject*, TCloseAction&) { SaveFormPlacement(this, 1); }

void TF_PictureUnits::FormActivate(TObject*) {}

void TF_PictureUnits::CB_UnitsChange(TObject*) {
    const Integer I = CB_Units->ItemIndex();
    if (I < 0) return;
    const double W = VipUnitsToCm(Byte(I), DX), H = VipUnitsToCm(Byte(I), DY);
    auto Metres = [](double Cm) { return FloatToStrWD(7, 1, Cm / 100).remove(QLatin1Char(' ')); };
    L_Dim2->SetCaption(Metres(W) + QStringLiteral(" X ") + Metres(H) + QStringLiteral(" [") + LoadStr(10118) +
                       QStringLiteral("]"));
    L_Dim2->Font()->SetColor(W > SizeLimit || H > SizeLimit ? TColor(0x0000FF) : clWindowText);
}

void TF_PictureUnits::FormCloseQuery(TObject*, bool& CanClose) {
    if (ModalResult() != mrOk || CB_Units->ItemIndex() >= 0) return;
    ShowErrorFmt(10423, {});
    if (CB_Units->CanFocus()) CB_Units->SetFocus();
    CanClose = false;
}

bool RunPictureUnitsDialog(double DX, double DY, Byte& Units) {
    std::unique_ptr<TF_PictureUnits, TFreeObject> F(Create<TF_PictureUnits>(Application));
    F->DX = DX;
    F->DY = DY;
    F->CB_Units->SetItemIndex(Units <= 4 ? Units : -1);
    F->CB_UnitsChange(F->CB_Units);
    if (F->ShowModal() != mrOk) return false;
    const Integer I = F->CB_Units->ItemIndex();
    if (I < 0) return false;
    Units = Byte(I);
    return true;
}

std::shared_ptr<void> ShowLoadDWGWait() {
    TF_LoadDWGWait* F = Create<TF_LoadDWGWait>(Application);
    F->Show();
    F->Update();
    return std::shared_ptr<void>(F, [](void* P) { FreeObject(static_cast<TF_LoadDWGWait*>(P)); });
}

void TF_LoadDWGWait::FollowProgress(TDxfProgress* P) {
    Progress = P;
    ProgressBar1->SetVisible(true);
    Btn_Cancel->SetVisible(true);
    SetClientHeight(Btn_Cancel->Top() + Btn_Cancel->Height() + 6);
    ShowProgress();
}

void TF_LoadDWGWait::ShowProgress() {
    if (Progress) ProgressBar1->SetPosition(Progress->Permille.load(std::memory_order_relaxed));
}

void TF_LoadDWGWait::Btn_CancelClick(TObject*) {
    if (!Progress) return;
    Progress->Cancel = true;
    // The reading stops at its next step; the button cannot ask twice.
    Btn_Cancel->SetEnabled(false);
}

std::shared_ptr<TF_LoadDWGWait> ShowLoadDWGProgress(TDxfProgress& Progress) {
    TF_LoadDWGWait* F = Create<TF_LoadDWGWait>(Application);
    F->FollowProgress(&Progress);
    F->Show();
    F->Update();
    // The interface keeps painting while the drawing is read, but takes no other input than the Cancel,
    // as under a modal dialog: a second command could not start meanwhile.
    auto Disabled = std::make_shared<std::vector<HWND>>();
    const HWND Own = F->Handle();
    EnumWindows([&](HWND W, LPARAM) {
        if (W != Own && IsWindowVisible(W) && IsWindowEnabled(W)) {
            Disabled->push_back(W);
            EnableWindow(W, FALSE);
        }
        return TRUE;
    }, 0);
    return std::shared_ptr<TF_LoadDWGWait>(F, [Disabled](TF_LoadDWGWait* P) {
        FreeObject(P);
        for (HWND W : *Disabled)
            if (IsWindow(W)) EnableWindow(W, TRUE);
    });
}
