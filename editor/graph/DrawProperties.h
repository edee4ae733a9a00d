#pragma once
// TF_DrawProperties ("Właściwości rysowania"): the settings of one drawing window (its TDrawWndConfig
// through DM_Graph's R_DrawWndConfig), the global drawing settings (R_GlobalDrawConfig) and the current
// layer of the window's drawing. Nothing is written before OK; OK checks both records and writes them,
// optionally into every window of the drawing.
#include "components/BarForm.h"

class TButton;
class TCheckBox;
class TComboBox;
class TDrawWnd;
class TGroupBox;
class TLabel;
class TQVDBCaptionLabel;
class TQVDBCheckBox;
class TQVDBEdit;
class TQVDBLookUpComboBox;
class TQVDBRadioButton;
class TQVDBUnitsLabel;
class TQVShape;
class TCustomQVField;

class TF_DrawProperties : public TBar_Form {
    DECLARE_CLASS(TF_DrawProperties, TBar_Form)
public:
    using TBar_Form::TBar_Form;

    // ---- from the resource ----
    TQVDBCaptionLabel* L_Scale = nullptr;
    TQVDBEdit* ED_Scale = nullptr;
    TQVDBUnitsLabel* UL_Scale = nullptr;
    TLabel* L_Layers = nullptr;
    TComboBox* CBX_Layers = nullptr;
    TButton* Btn_EditLayers = nullptr;
    TButton* Btn_SetDefaultProperites = nullptr;

    TGroupBox* GB_Selection = nullptr;
    TQVDBLookUpComboBox *CB_SelectedObjectColor = nullptr, *CB_FoundObjectColor = nullptr,
                        *CB_FoundSelObjectColor = nullptr;
    TQVDBRadioButton *RB_SelInWindow = nullptr, *RB_SelCross = nullptr;

    TGroupBox* GB_View = nullptr;
    TQVDBCheckBox* CB_ShowGrid = nullptr;
    TQVDBEdit* ED_Grid = nullptr;
    TQVDBCheckBox* CB_SnapOn = nullptr;
    TQVDBEdit* ED_Snap = nullptr;
    TQVDBCheckBox *CB_HRulerVisible = nullptr, *CB_VRulerVisible = nullptr, *CB_GrayPrevPicture = nullptr;
    TCheckBox* CB_ApplyToAll = nullptr;

    TGroupBox* GB_Global = nullptr;
    TQVDBCheckBox *CB_ConnSupport = nullptr, *CB_Orto = nullptr;
    TQVDBLookUpComboBox* CB_MoveingObjectPenStyle = nullptr;
    TQVDBEdit* ED_MaxUndoLimit = nullptr;
    TQVDBCheckBox *CB_ThreadCursor = nullptr, *CB_DrawInsertingObject = nullptr;
    TQVDBEdit* ED_MinScreenTextHeigh = nullptr;
    TQVDBEdit* ED_LightGrayLevel = nullptr;
    TQVShape *QVShape1 = nullptr, *QVShape2 = nullptr, *QVShape3 = nullptr;
    TQVDBCheckBox* CB_GrayTypeEQPrevPicture = nullptr;
    TQVDBLookUpComboBox *CB_GridColor = nullptr, *CB_ThreadCursorColor = nullptr, *CB_MovingObjectColor = nullptr;
    TQVDBCheckBox* CB_MouseWheelScroll = nullptr;

    TGroupBox* GB_Pictures = nullptr;
    TQVDBEdit* ED_DefMonoColor = nullptr;
    TQVDBLookUpComboBox *CB_DefRipPaintMode = nullptr, *CB_DefColorMode = nullptr;

    TGroupBox* GB_Synchro = nullptr;
    TQVDBCheckBox *CB_SynchroDiagrams = nullptr, *CB_SynchroPlans = nullptr, *CB_SynchroPictures = nullptr,
                  *CB_SynchroDataRes = nullptr;

    TButton* Btn_Ok = nullptr;
    TButton* Btn_Cancel = nullptr;
    TButton* Btn_Help = nullptr;

    TDrawWnd* Window() const { return FWindow; }
    // Shows the settings of Wnd (nothing when it is the window already shown).
    void SetWindow(TDrawWnd* Wnd);
    // The user layers that may be removed (and "0") of the window's drawing, the current one chosen.
    void UpdateLayerList();

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void Btn_EditLayersClick(TObject* Sender);
    void Btn_SetDefaultProperitesClick(TObject* Sender);
    void ED_LightGrayLevelChange(TObject* Sender);
    void ED_DefMonoColorExit(TObject* Sender);

private:
    void BindControls();
    TDrawWnd* FWindow = nullptr;
};

// Runs the dialog on Wnd; True on OK (the drawing window's properties hook).
bool RunDrawProperties(TDrawWnd* Wnd);
