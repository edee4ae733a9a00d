#pragma once
// TF_PictureProp ("Właściwości rysunku"): the properties of a picture object, edited on a copy shown in
// a drawing of its own through DM_Graph's R_PictureProp: colour and bitmap modes, mono colour, fill, the
// file (reload, another file, save), the scaling dialog and, for DWG/DXF images, the layers. OK copies
// the copy into the object; a DWG drawing keeps its zero point where it was.
#include "PictureFrame.h"
#include "cad/picture/VipImage.h"
#include "components/BarForm.h"

class TButton;
class TLabel;
class TLayer;
class TPanel;
class TPictureObject;
class TPullDownSBtn;
class TQVDBCheckBox;
class TQVDBEdit;
class TQVDBLookUpComboBox;
class TQVDBTextLabel;
class TSpeedButton;
class TTimer;

class TF_PictureProp : public TBar_Form {
    DECLARE_CLASS(TF_PictureProp, TBar_Form)
public:
    TF_PictureProp(TComponent* AOwner, TPictureObject* Picture);
    explicit TF_PictureProp(TComponent* AOwner) : TF_PictureProp(AOwner, nullptr) {}
    ~TF_PictureProp() override;

    // ---- from the resource ----
    TPanel* P_Draw = nullptr;
    TPullDownSBtn* Btn_Zoom = nullptr;
    TPullDownSBtn* PullDownSBtn1 = nullptr;
    TLabel* M_Scale = nullptr;
    TSpeedButton* M_DrawSelect = nullptr;
    TSpeedButton *M_ZoomIn = nullptr, *M_ZoomOut = nullptr, *M_ZoomExt = nullptr, *M_ZoomWindow = nullptr,
                 *M_ZoomDynamic = nullptr, *M_Pan = nullptr, *M_Repaint = nullptr;
    TPanel* P_Converting = nullptr;
    TTimer* Timer1 = nullptr;
    TQVDBTextLabel *L_PicFormatName = nullptr, *L_PictureFileName = nullptr, *L_DateTime = nullptr;
    TLabel* L_FormScaner = nullptr;
    TLabel* L_PictureColorMode = nullptr;
    TQVDBLookUpComboBox *CB_PictureColorMode = nullptr, *CB_RipPaintMode = nullptr;
    TQVDBEdit* ED_MonoColor = nullptr;
    TQVDBCheckBox* CB_PctureFilled = nullptr;
    TPanel* P_Buttons = nullptr;
    TButton *Btn_CropRotate = nullptr, *Btn_Open = nullptr, *Btn_Save = nullptr, *Btn_Update = nullptr,
            *Btn_Corect = nullptr, *Btn_EditLayers = nullptr, *Btn_Ok = nullptr, *Btn_Cancel = nullptr,
            *Btn_Help = nullptr;

    TPictureFrame Frame;
    TPictureObject* PictureObject() const { return FObject; }
    TPictureObject* Copy() const { return FCopy; }

    void SetCopy(TPictureObject* Obj);
    void UpdateControls();
    // The DWG/DXF layer editing of the copy; false when cancelled or not a DWG/DXF image.
    bool EditCopyLayers();
    // OK: the copy into the object (see the class comment).
    void ApplyToObject();

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormResize(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void Btn_UpdateClick(TObject* Sender);
    void Btn_OpenClick(TObject* Sender);
    void Btn_SaveClick(TObject* Sender);
    void Btn_CropRotateClick(TObject* Sender);
    void Btn_EditLayersClick(TObject* Sender);
    void Btn_OkClick(TObject* Sender);
    void PropertyControlChange(TObject* Sender);

private:
    void PlaceConverting();
    void ShowConverting(bool Show);
    TPictureObject* FObject = nullptr;
    TPictureObject* FCopy = nullptr;  // owned
    TLayer* FLayer = nullptr;
    // Painting held between a resize and the timer's fit.
    bool FPaintHeld = false;
};

// The layer table dialog in its DWG/DXF mode over Edited, FileLayers the standard layers (the picture
// image's layer hook); True on OK.
bool RunPictureLayers(TVipLayers& Edited, const TVipLayers& FileLayers, TObject* Owner);
// The properties dialog of Picture (the picture object's edit hook); True on OK.
bool RunPictureProperties(TPictureObject* Picture, TObject* Owner);
