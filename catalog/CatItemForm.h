#pragma once
// The base of every catalogue item form (TCustomCatItemForm0), the generic form of bill-of-materials items
// (TF_CatMatItem) and the layout routine of item forms with block and picture symbols.
//
// An item form is created by a catalogue module's OnGetFormEx and embedded in the extended dialog or the
// information window; the dialog tells it of the current item through OnItemSelChange (with
// GetDataFromItem True it writes its controls into the item).
#include "Cat.h"

#include "components/BarForm.h"

class TCustomQVDBRecord;
class TQVDBCaptionLabel;
class TQVDBEdit;
class TQVDBMemo;
class TQVDBLookUpComboBox;
class TPanel;
class TSpeedButton;

class TCustomCatItemForm0 : public TBar_Form {
    DECLARE_CLASS(TCustomCatItemForm0, TBar_Form)
public:
    using TBar_Form::TBar_Form;

    TItemSelChangeEvent OnItemSelChange;
    // The document-list window of the item while one is open (not owned; forgotten when it goes).
    TCustomForm* DocListForm() const { return FDocListForm; }
    void SetDocListForm(TCustomForm* Form);
    // Runs the form's close handling with Action as an embedding window's close passes it on.
    void CloseWith(TCloseAction& Action) { DoClose(Action); }

protected:
    void DoClose(TCloseAction& Action) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TCustomForm* FDocListForm = nullptr;
};

// Places Form without border as a child window of Parent (its window made again when it had one).
void EmbedForm(TCustomForm* Form, TWinControl* Parent);

// Passes an embedding window's close on to an embedded form: an item form runs its close handling, any
// other form its OnClose.
void PassCloseTo(TCustomForm* Form, TCloseAction& Action);

class TF_CatMatItem : public TCustomCatItemForm0 {
    DECLARE_CLASS(TF_CatMatItem, TCustomCatItemForm0)
public:
    using TCustomCatItemForm0::TCustomCatItemForm0;
    TPanel* P_Top = nullptr;
    TQVDBCaptionLabel* L_Symbol = nullptr;
    TQVDBEdit* ED_Symbol = nullptr;
    TQVDBCaptionLabel* L_Producer = nullptr;
    TQVDBEdit* ED_Producer = nullptr;
    TSpeedButton* SB_ProducerInfo = nullptr;
    TQVDBCaptionLabel* L_Description = nullptr;
    TQVDBMemo* MB_Description = nullptr;
    TQVDBCaptionLabel* L_Typ = nullptr;
    TQVDBLookUpComboBox* CB_Typ = nullptr;

    // Binds the controls to the fields "PF_Symbol", "PF_Description", "PF_Producer" and "PF_Typ" of Record.
    void BindRecord(TCustomQVDBRecord* Record);

    void FormResize(TObject* Sender);
    void SB_ProducerInfoClick(TObject* Sender);
};

// Lays out the block and picture panels of an item form's picture page (DiagramLabel and PictureLabel
// are not used). Any argument may be nil.
void ArrangePicturePage(TWinControl* Page, TControl* DiagramLabel, TControl* DiagramEdit, TControl* DiagramPanel,
                        TControl* PlanLabel, TControl* PlanEdit, TControl* PlanPanel, TControl* PictureLabel,
                        TControl* PictureEdit, TControl* PicturePanel);
