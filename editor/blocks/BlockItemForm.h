#pragma once
#include <utility>
#include <vector>
// TF_CatPictureItem ("Charakterystyka bloku"): the catalogue item form of a block: its attributes
// through the record R_Block, its drawing in the editor's drawing-window frame beside the object tables,
// a toolbar of the editor's drawing commands, the six reference-point tools and the layer combo, the
// scaling of the drawing (TF_SelecBlockScale, "Skalowanie bloku") and the other blocks of the catalogue.
// The frames come from the editor module through BlockEditorHost.h.
// The form edits the block it is given with its reference points put back into the drawing; the
// catalogue's copy-back (TBlock::CopyTo) takes them out again.
#include "catalog/CatItemForm.h"
#include "components/BarForm.h"
#include "components/Fields.h"
#include "drawing/VectPicture.h"
#include "platform/controls/StdCtrls.h"

#include <memory>

class TBarButton;
class TBarCombo;
class TBarDockControl;
class TBarManager;
class TBarPopupMenu;
class TBlock;
class TButton;
class TCheckBox;
class TPullDownBarButton;
class TQVDBLookUpComboBox;
class TTypesComboBox;
class ToxScrollPane;
class ToxSplit;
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
class TDrawWndConfig;
class TGraphObject;
class TVectPicture;

class TF_SelecBlockScale : public TBar_Form {
    DECLARE_CLASS(TF_SelecBlockScale, TBar_Form)
public:
    using TBar_Form::TBar_Form;
    TLabel* L_Items = nullptr;
    TListBox* LB_Items = nullptr;
    TBitBtn* Btn_Ok = nullptr;
    TBitBtn* Btn_Cancel = nullptr;
    TBitBtn* Btn_Help = nullptr;
    // The list starts at the entry chosen last ("Index" in the form's section, store 1) and the dialog
    // where it was; both are kept when it goes.
    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void LB_ItemsDblClick(TObject* Sender);
    // The chosen scale in per cent: 10, 20, 50, 200, 500 or 1000; 0 without a choice.
    Integer ChosenPercent() const;
};

class TF_CatPictureItem : public TCustomCatItemForm0 {
    DECLARE_CLASS(TF_CatPictureItem, TCustomCatItemForm0)
public:
    using TCustomCatItemForm0::TCustomCatItemForm0;
    ~TF_CatPictureItem() override;

    // ---- from the resource ----
    TPanel* Panel1 = nullptr;
    TBarDockControl* BarDockControl1 = nullptr;
    TBarManager* BarManager1 = nullptr;
    // The toolbar: the editor module's and the actions module's actions, the insert-picture menu, the
    // six reference-point tools and the layer combo.
    TBarButton *M_EditExUndo = nullptr, *M_EditExRedo = nullptr, *M_EditExCut = nullptr, *M_EditExCopy = nullptr,
               *M_EditExPaste = nullptr, *M_EditExDelete = nullptr, *M_DrawSelect = nullptr,
               *M_DrawTextlabel = nullptr;
    TPullDownBarButton *M_DrawPoint = nullptr, *M_DrawLine = nullptr, *M_DrawTriangle = nullptr, *M_DrawRect = nullptr,
                       *M_DrawPolyLine = nullptr, *M_DrawPolyBezier = nullptr, *M_DrawArc = nullptr,
                       *M_DrawArc2 = nullptr, *M_DrawEllipse = nullptr, *M_DrawText = nullptr,
                       *M_DrawInsertBlock = nullptr, *M_DrawInsertPicture = nullptr;
    TBarButton *SB_InsertionPoint = nullptr, *SB_ConnectionPoint = nullptr, *SB_RelativePoint = nullptr,
               *SB_MirrorVPoint = nullptr, *SB_MirrorHPoint = nullptr, *SB_RotatePoint = nullptr;
    TBarButton *M_DrawGroup = nullptr, *M_DrawUnGroup = nullptr, *M_ViewEditLayers = nullptr,
               *M_DrawChangeLayer = nullptr, *M_DrawCutObject = nullptr, *M_DrawGlueObject = nullptr,
               *M_DrawMirrorL = nullptr, *M_DrawMirrorR = nullptr, *M_DrawMirrorT = nullptr, *M_DrawMirrorB = nullptr,
               *M_FileSaveEMF = nullptr, *M_FileSaveDXF = nullptr, *M_FileCopyEMFToClipboard = nullptr;
    TBarButton *M_DrawFilePicture = nullptr, *M_DrawCipboardWMFPicture = nullptr, *M_DrawCipboardEMFPicture = nullptr,
               *M_DrawCipboardTIFPicture = nullptr;
    TBarPopupMenu* PM_InsertPicture = nullptr;
    TBarCombo* CB_Layers = nullptr;
    ToxSplit* oxSplit = nullptr;
    ToxScrollPane *oxP_Properties = nullptr, *oxP_DrawRight = nullptr, *oxP_Tab = nullptr;
    TQVDBCaptionLabel* L_Symbol = nullptr;
    TQVDBEdit* ED_Symbol = nullptr;
    TQVDBCaptionLabel* L_Description = nullptr;
    TQVDBMemo* MB_Description = nullptr;
    TQVDBCaptionLabel* L_Typ = nullptr;
    TQVDBLookUpComboBox* CB_BlockTyp = nullptr;
    TQVDBCaptionLabel* L_DefaulLayerId = nullptr;
    TQVDBLookUpComboBox* CB_DefaulLayerId = nullptr;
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
    TCheckBox* PF_AutoScale = nullptr;
    TButton* Sbtn_ScaleBlock = nullptr;
    TButton* Btn_Rename = nullptr;
    TLabel* L_AvaiableBlocks = nullptr;
    TTypesComboBox* CB_SelAvaiableBlocksTyp = nullptr;
    TCatListBox* LB_Blocks = nullptr;
    TQVDBRecord* R_Block = nullptr;

    // The catalogue's display mode (TCatDisplayMode); only the editing modes, which show a copy, edit.
    Byte DisplayMode = 1;
    bool Editable() const;
    // The embedded frames: the drawing-window frame "DrawRight2" and the object tables "DrawTabData2"
    // (with the editor module; without it a plain window and no tables).
    TWinControl* DrawFrame = nullptr;
    TWinControl* TablesFrame = nullptr;
    TDrawWnd* DrawWnd = nullptr;
    TBlock* CurrentBlock = nullptr;
    // The layer combo's list was dropped down (choosing its last entry then opens the layer editor).
    bool LayerListOpened = false;
    // The drawing window's configuration (Scale 100, Grid 10, Snap 5, grid, snap and coordinates shown);
    // what the user saved replaces these.
    TDrawWndConfig* DRConf_BlockEdit = nullptr;

    // Shows Block (nil: nothing): its reference points go back into its drawing for editing.
    void SetBlock(TBlock* Block);
    void ItemChanged(TObject* Sender, TCatItem* Item, bool GetDataFromItem);
    // Scales the shown drawing by Percent / 100 and fits the window to it.
    void ScaleBlock(Integer Percent);
    // The layer combo as the drawings see it.
    ILayerCombo* LayerCombo() const;
    // The settings section of the split ("ControlSize\" and the form's name).
    String SplitSection() const;

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormShow(TObject* Sender);
    void oxP_PropertiesResize(TObject* Sender);
    void Sbtn_ScaleBlockClick(TObject* Sender);
    void Btn_RenameClick(TObject* Sender);
    // The check boxes in pairs, left and right.
    std::vector<std::pair<TControl*, TControl*>> CheckBoxRows() const;
    // Where the check boxes stand in a properties pane Width pixels wide.
    struct TCheckBoxPlace {
        TControl* Box;
        TRect Bounds;
    };
    std::vector<TCheckBoxPlace> CheckBoxPlaces(Integer Width) const;
    void ReferencePointToolClick(TObject* Sender);
    void PF_AutoScaleClick(TObject* Sender);
    void PF_SymbolChange(TObject* Sender);
    void ActionPullDown(TObject* Sender, TSetTextEvent OnSetText, const String& Text, Integer X, Integer Y, Integer W,
                        Integer H);
    void M_DrawInsertPictureClick(TObject* Sender);
    void M_DrawInsertPicturePullDown(TObject* Sender, TSetTextEvent OnSetText, const String& Text, Integer X, Integer Y,
                                     Integer W, Integer H);
    void CB_LayersChange(TObject* Sender);
    void CB_LayersDropDown(TObject* Sender);
    void CB_LayersDrawItem(TObject* Sender, Integer Index, const TRect& Rect, TOwnerDrawState State);

    void BeforeDestruction() override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // The fit waits for the window's first size when the form is shown before it has one.
    bool FZoomPending = false;
    // The scale the last fit left (0: none yet): while the window shows it, a new size fits again.
    double FFitScale = 0;
    bool ShowsFit() const;
    // The top of the check boxes' first row, as the form was made.
    Integer FBoxesTop = -1;
    // The room under the blocks' list.
    static constexpr Integer ListGap = 4;
    void ZoomWhenSized();
    void FocusActiveDrawWnd();
    std::unique_ptr<ILayerCombo> FLayerCombo;
    // The drawing the combo is bound to (shown in DrawWnd while it lives).
    TVectPicture* FComboPicture = nullptr;
    void ReleaseLayerCombo();
    void PutBackShownBlock();
};

// The objects the block editor's tools make at (X, Y): lines, rectangles, polylines and the reference
// points; nil for another tool.
TGraphObject* NewBlockEditorObject(Integer Tool, Integer X, Integer Y);
