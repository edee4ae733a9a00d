#pragma once
// TF_CatPictureItem ("Charakterystyka bloku"): the catalogue item form of a block: its attributes
// through the record R_Block, its drawing in a drawing window with the six reference-point tools, the
// scaling of the drawing (TF_SelecBlockScale, "Skalowanie bloku") and the other blocks of the catalogue.
// The form edits the block it is given with its reference points put back into the drawing; the
// catalogue's copy-back (TBlock::CopyTo) takes them out again.
#include "catalog/CatItemForm.h"
#include "components/BarForm.h"

class TBlock;
class TButton;
class TBitBtn;
class TCatListBox;
class TDrawWnd;
class TLabel;
class TListBox;
class TPanel;
class TQVDBCaptionLabel;
class TQVDBCheckBox;
class TQVDBEdit;
class TQVDBMemo;
class TQVDBRecord;
class TSpeedButton;
class TDrawWndConfig;
class TGraphObject;

class TF_SelecBlockScale : public TBar_Form {
    DECLARE_CLASS(TF_SelecBlockScale, TBar_Form)
public:
    using TBar_Form::TBar_Form;
    TLabel* L_Items = nullptr;
    TListBox* LB_Items = nullptr;
    TBitBtn* Btn_Ok = nullptr;
    TBitBtn* Btn_Cancel = nullptr;
    TBitBtn* Btn_Help = nullptr;
    void FormCreate(TObject* Sender);
    void LB_ItemsDblClick(TObject* Sender);
    // The chosen scale in per cent: 10, 20, 50, 200, 500 or 1000; 0 without a choice.
    Integer ChosenPercent() const;
};

class TF_CatPictureItem : public TCustomCatItemForm0 {
    DECLARE_CLASS(TF_CatPictureItem, TCustomCatItemForm0)
public:
    using TCustomCatItemForm0::TCustomCatItemForm0;

    // ---- from the resource ----
    TPanel* Panel1 = nullptr;
    TSpeedButton* SB_InsertionPoint = nullptr;
    TSpeedButton* SB_ConnectionPoint = nullptr;
    TSpeedButton* SB_RelativePoint = nullptr;
    TSpeedButton* SB_MirrorVPoint = nullptr;
    TSpeedButton* SB_MirrorHPoint = nullptr;
    TSpeedButton* SB_RotatePoint = nullptr;
    // The drawing tools (their Tag is the tool): select, line, rectangle, polyline.
    TSpeedButton* SB_DrawSelect = nullptr;
    TSpeedButton* SB_DrawLine = nullptr;
    TSpeedButton* SB_DrawRect = nullptr;
    TSpeedButton* SB_DrawPolyLine = nullptr;
    TPanel* oxP_Properties = nullptr;
    TPanel* oxP_DrawRight = nullptr;
    TQVDBCaptionLabel* L_Symbol = nullptr;
    TQVDBEdit* ED_Symbol = nullptr;
    TQVDBCaptionLabel* L_Description = nullptr;
    TQVDBMemo* MB_Description = nullptr;
    TQVDBCheckBox* CB_Predefinied = nullptr;
    TQVDBCheckBox* CB_System = nullptr;
    TQVDBCheckBox* CB_HasMirrorV = nullptr;
    TQVDBCheckBox* CB_HasMirrorH = nullptr;
    TQVDBCheckBox* CB_DrawByLayer = nullptr;
    TQVDBCheckBox* QVDBCheckBox1 = nullptr;
    TQVDBCheckBox* QVDBCheckBox2 = nullptr;
    TQVDBCheckBox* QVDBCheckBox3 = nullptr;
    TQVDBCheckBox* CB_SmoothRotation = nullptr;
    TQVDBCheckBox* CB_PrecDistCalc = nullptr;
    TButton* Sbtn_ScaleBlock = nullptr;
    TButton* Btn_Rename = nullptr;
    TLabel* L_AvaiableBlocks = nullptr;
    TCatListBox* LB_Blocks = nullptr;
    TQVDBRecord* R_Block = nullptr;

    Byte DisplayMode = 1;
    TDrawWnd* DrawWnd = nullptr;
    TBlock* CurrentBlock = nullptr;
    // The drawing window's configuration (Scale 100, Grid 10, Snap 5, grid, snap and coordinates shown).
    TDrawWndConfig* DRConf_BlockEdit = nullptr;

    // Shows Block (nil: nothing): its reference points go back into its drawing for editing.
    void SetBlock(TBlock* Block);
    void ItemChanged(TObject* Sender, TCatItem* Item, bool GetDataFromItem);
    // Scales the shown drawing by Percent / 100 and fits the window to it.
    void ScaleBlock(Integer Percent);

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormShow(TObject* Sender);
    void oxP_PropertiesResize(TObject* Sender);
    void Sbtn_ScaleBlockClick(TObject* Sender);
    void Btn_RenameClick(TObject* Sender);
    void ReferencePointToolClick(TObject* Sender);
    void DrawToolClick(TObject* Sender);

private:
    // The fit waits for the window's first size when the form is shown before it has one.
    bool FZoomPending = false;
    void ZoomWhenSized();
};

// The objects the block editor's tools make at (X, Y): lines, rectangles, polylines and the reference
// points; nil for another tool.
TGraphObject* NewBlockEditorObject(Integer Tool, Integer X, Integer Y);
