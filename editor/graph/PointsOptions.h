#pragma once
// TF_RefPointsOptions ("Opcje punktów"): the options of a reference point as a list of check boxes, one
// per entry of DM_Graph's LUp_PointsOptions, over the object tables' field PF_Options (bit n = the entry
// whose Id is n). OK writes the boxes into the field.
#include "components/BarForm.h"

class TButton;
class TPanel;
class TQVDBCheckBoxGroup;
class TQVIntegerField0;

class TF_RefPointsOptions : public TBar_Form {
    DECLARE_CLASS(TF_RefPointsOptions, TBar_Form)
public:
    using TBar_Form::TBar_Form;

    // ---- from the resource ----
    TQVDBCheckBoxGroup* DB_CheckBoxGroup = nullptr;
    TPanel* Panel1 = nullptr;
    TButton* Btn_Ok = nullptr;
    TButton* Btn_Cancel = nullptr;

    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
};

// DM_Graph's options field (nil without the module or the field).
TQVIntegerField0* PointsOptionsField();
// Runs the options dialog over the options field; True on OK, with the boxes checked then in Chosen
// (also when the field's record links no point, whose field then reads and writes nothing).
bool EditPointsOptions(TComponent* Owner, Integer* Chosen = nullptr);
