#pragma once
// The two small forms of the DWG/DXF picture: TF_PictureUnits asks in which units an imported drawing was
// drawn, showing its size at 1:1 in each choice; TF_LoadDWGWait is the borderless notice shown while a
// drawing is read or rendered.
#include "components/BarForm.h"

class TLabel;
class TLookUpComboBox;
class TCustomLookUp;
class TBitBtn;
class TPanel;
class TProgressBar;
class TButton;
struct TDxfProgress;

class TF_PictureUnits : public TBar_Form {
    DECLARE_CLASS(TF_PictureUnits, TBar_Form)
public:
    using TBar_Form::TBar_Form;
    TLabel* Label1 = nullptr;
    TLookUpComboBox* CB_Units = nullptr;
    TLabel* L_Dim = nullptr;
    TLabel* L_Dim2 = nullptr;
    TBitBtn* Btn_Ok = nullptr;
    TBitBtn* Btn_Cancel = nullptr;
    TBitBtn* Btn_Help = nullptr;
    // The drawing's width and height in drawing units, set before the form is shown.
    double DX = 0, DY = 0;

    void CB_UnitsChange(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormActivate(TObject* Sender);
};

class TF_LoadDWGWait : public TForm {
    DECLARE_CLASS(TF_LoadDWGWait, TForm)
public:
    using TForm::TForm;
    TPanel* Panel1 = nullptr;
    // Shown only while a reading runs in the background: how far it has come, and its Cancel.
    TProgressBar* ProgressBar1 = nullptr;
    TButton* Btn_Cancel = nullptr;
    TDxfProgress* Progress = nullptr;

    void Btn_CancelClick(TObject* Sender);
    // Shows the progress and the Cancel button of P below the notice.
    void FollowProgress(TDxfProgress* P);
    // The progress bar brought to where the reading is.
    void ShowProgress();
};

// The look-up whose rows the units dialog offers (the editor's units list, set by its data module while
// it exists); without one the dialog offers a list of its own with the same rows.
void SetPictureUnitsLookUp(TCustomLookUp* LookUp);
TCustomLookUp* PictureUnitsLookUp();

// The units dialog over a drawing of DX x DY drawing units with Units preselected; false when cancelled,
// else Units holds the chosen index.
bool RunPictureUnitsDialog(double DX, double DY, Byte& Units);
// Shows the wait notice until the returned holder goes.
std::shared_ptr<void> ShowLoadDWGWait();
// The same notice with the progress of a background reading and a Cancel button that asks it to stop;
// ShowProgress brings the bar up to date.
std::shared_ptr<TF_LoadDWGWait> ShowLoadDWGProgress(TDxfProgress& Progress);
