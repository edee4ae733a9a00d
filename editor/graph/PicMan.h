#pragma once
// TF_PicMan ("Skalowanie rysunku -"): gives a picture object its real size from a marked horizontal or
// vertical segment of known length, flips it, or rescales a DWG/DXF image from its drawing units. It
// works on the object it is given (the caller's copy, placed at the origin) in a drawing of its own.
#include "PictureFrame.h"
#include "components/BarForm.h"
#include "drawing/RectObjects.h"

class TAction;
class TActionList;
class TButton;
class TLabel;
class TLayer;
class TPanel;
class TPictureObject;
class TPullDownSBtn;
class TQVDBCaptionLabel;
class TQVDBCheckBox;
class TQVDBEdit;
class TQVDBRecord;
class TQVDBUnitsLabel;
class TSpeedButton;
class TTimer;

// The marked segment of the scaling commands (tool 66).
class TPicManCommandObject : public TCommandGraphObject {
    DECLARE_CLASS(TPicManCommandObject, TCommandGraphObject)
public:
    using TCommandGraphObject::TCommandGraphObject;
    void Paint(HDC Dc, double Scale) override;
    void AddToRegion(TUpdateRegion* Region) override;
};

class TF_PicMan : public TBar_Form {
    DECLARE_CLASS(TF_PicMan, TBar_Form)
public:
    // Keeps Picture (not owned: it leaves the dialog's drawing when the dialog goes).
    TF_PicMan(TComponent* AOwner, TPictureObject* Picture);
    explicit TF_PicMan(TComponent* AOwner) : TF_PicMan(AOwner, nullptr) {}
    ~TF_PicMan() override;

    // ---- from the resource ----
    TPanel* P_Draw = nullptr;
    TPullDownSBtn* Btn_Zoom = nullptr;
    TPullDownSBtn* PullDownSBtn1 = nullptr;
    TLabel* M_Scale = nullptr;
    TPanel* P_Converting = nullptr;
    TQVDBCaptionLabel* CL_CommandPar = nullptr;
    TQVDBEdit* ED_CommandPar = nullptr;
    TQVDBUnitsLabel* UL_CommandPar = nullptr;
    TQVDBCheckBox* CB_CommandPar = nullptr;
    TButton* SB_CommandExecute = nullptr;
    TActionList* ActionList1 = nullptr;
    TAction* act_ExecuteCommand = nullptr;
    TSpeedButton *M_DrawSelect = nullptr, *M_Grid = nullptr, *M_ScaleDXFDWG = nullptr, *M_MirrorV = nullptr,
                 *M_MirrorH = nullptr, *M_ScaleH = nullptr, *M_ScaleV = nullptr;
    TSpeedButton *M_ZoomIn = nullptr, *M_ZoomOut = nullptr, *M_ZoomExt = nullptr, *M_ZoomWindow = nullptr,
                 *M_ZoomDynamic = nullptr, *M_Pan = nullptr, *M_Repaint = nullptr;
    TTimer* Timer1 = nullptr;
    TQVDBRecord* R_CommandPar = nullptr;
    TButton *Btn_Ok = nullptr, *Btn_Cancel = nullptr, *Btn_Help = nullptr;

    TPictureFrame Frame;
    TPictureObject* PictureObject() const { return FObject; }
    Byte Command() const { return FCommand; }
    TLayer* PictureLayer() const { return FPictureLayer; }
    TLayer* CommandLayer() const { return FCommandLayer; }
    // The marked segment (nil when none).
    TPicManCommandObject* Segment() const;

    void SetPictureObject(TPictureObject* Obj);
    void ClearCommand();
    void StartCommand(Byte Code, const String& Caption, TBitmap* Glyph);
    // Runs the current command on the marked segment; false when it stopped.
    bool ExecuteCommand();

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void Timer1Timer(TObject* Sender);
    void CommandButtonClick(TObject* Sender);
    void M_DrawSelectClick(TObject* Sender);
    void M_GridClick(TObject* Sender);
    void M_ScaleDXFDWGClick(TObject* Sender);
    void act_ExecuteCommandExecute(TObject* Sender);
    void act_ExecuteCommandUpdate(TObject* Sender);

private:
    void VectPictureGetNewGraphObject(Integer Tool, Integer X, Integer Y, TLayer*& Layer, TGraphObject*& Obj,
                                      bool& Extended);
    void ScaleChanged(double XScale);
    TPictureObject* FObject = nullptr;
    Byte FSavedColorMode = 0;
    Byte FCommand = 0;
    TLayer* FPictureLayer = nullptr;
    TLayer* FCommandLayer = nullptr;
};

// The scaling dialog on a copy of Object at the origin, ortho off meanwhile; on OK the copy goes back into
// Object at its former place (kept inside the drawing); True then.
bool ScalePictureObject(TComponent* Owner, TPictureObject* Object);
// The scaling dialog alone on Copy (already at the origin); True on OK.
bool RunPictureScaling(TComponent* Owner, TPictureObject* Copy);
