#pragma once
// TDM_Graph: the drawing editor's data module (one instance, DM_Graph, made at start-up). It holds what
// the editor's forms share: the drawing actions and the object factory, the lookups of the editor's
// vocabulary, the records over the drawing configuration, the picture properties and the selected
// objects, the object tables, the plot layouts and the catalogues of system blocks and correction
// programmes with the eleven system block references.
//
// Files: DMGraph.cpp (creation, lookups, records and their handlers, catalogues, services),
// GraphTools.cpp (the actions), GraphFactory.cpp (CreateNewGraphObject), DMGraph.dfm (the components). The object tables,
// the layer and plot records and their handlers live in files of their own beside these.
//
// Ownership: the module owns every component of its resource and the three selection lists; the system
// block references point into Cat_SystemBlocks.
#include "catalog/Cat.h"
#include "catalog/CatDlg.h"
#include "components/GeneratedLookUps.h"
#include "components/LookUps.h"
#include "components/NumericFields.h"
#include "components/PullDowns.h"
#include "components/Records.h"
#include "components/TextFields.h"
#include "editor/blocks/SystemBlocks.h"
#include "editor/graph/GraphFactory.h"
#include "platform/controls/ActnList.h"
#include "platform/controls/Dialogs.h"
#include "platform/core/DataModule.h"
#include "platform/graphics/ImgList.h"
#include "printing/Plotting.h"
#include "tables/DBTab.h"

class TCompareObjectSortedCollection;
class TSortPtrCollection;
class TGraphObject;
class TLayer;
class TVectPicture;

class TDM_Graph : public TDataModule {
    DECLARE_CLASS(TDM_Graph, TDataModule)
public:
    explicit TDM_Graph(TComponent* AOwner);
    ~TDM_Graph() override;

    // ---- from the resource ----
    TImageList* Glyphs = nullptr;
    TActionList* ActionList = nullptr;
    TAction *act_DrawCrop = nullptr, *act_DrawSelect = nullptr;
    TLookUpAction *act_DrawPoint = nullptr, *act_DrawLine = nullptr, *act_DrawTriangle = nullptr,
                  *act_DrawRect = nullptr, *act_DrawPolyLine = nullptr, *act_DrawPolyBezier = nullptr,
                  *act_DrawArc = nullptr, *act_DrawArc2 = nullptr, *act_DrawEllipse = nullptr,
                  *act_DrawText = nullptr, *act_DrawTextlabel = nullptr;
    TAction *act_DrawCutObject = nullptr, *act_DrawGlueObject = nullptr, *act_DrawInsertPicture = nullptr;
    TLookUpAction* act_DrawInsertBlock = nullptr;
    TAction *act_DrawFilePicture = nullptr, *act_DrawCipboardWMFPicture = nullptr,
            *act_DrawCipboardEMFPicture = nullptr, *act_DrawCipboardTIFPicture = nullptr;
    TAction *act_FileSaveDXF = nullptr, *act_FileSaveEMF = nullptr, *act_FileCopyEMFToClipboard = nullptr;

    TActionsLookUp* ZoomLookUp = nullptr;
    TActionContainer *AC_Zoom200 = nullptr, *AC_Zoom150 = nullptr, *AC_Zoom100 = nullptr, *AC_Zoom75 = nullptr,
                     *AC_Zoom50 = nullptr, *AC_Zoom25 = nullptr, *AC_Zoom10 = nullptr, *AC_Zoom5 = nullptr,
                     *AC_ZoomIn = nullptr, *AC_ZoomOut = nullptr, *AC_ZoomExt = nullptr, *AC_ZoomAll = nullptr,
                     *AC_ZoomWindow = nullptr, *AC_ZoomDyn = nullptr, *AC_ZoomPrev = nullptr, *AC_PicProp = nullptr;

    TLookUp* LUp_Classes = nullptr;
    TSubLookUp *SLUp_Traingle = nullptr, *SLUp_Rectangle = nullptr, *SLUp_PolyLine = nullptr,
               *SLUp_PolyBezier = nullptr, *SLUp_Arc = nullptr, *SLUp_Arc2 = nullptr, *SLUp_Elipse = nullptr,
               *SLUp_Text = nullptr;
    TLookUp *LUp_Allign = nullptr, *LUp_PointsOptions = nullptr;

    TColorLookUp *LUp_Color = nullptr, *LUp_LineColor = nullptr, *LUp_Color2 = nullptr, *LUp_LineColor2 = nullptr;
    TPenWidthLookUp *LUp_PenWidth = nullptr, *LUp_PenWidth2 = nullptr;
    TPenStyleLookUp *LUp_PenStyle = nullptr, *LUp_PenStyle2 = nullptr;
    TFontSizeLookUp *LUp_FontSize = nullptr, *LUp_FontSize2 = nullptr;
    TFontStyleLookUp *LUp_FontStyle = nullptr, *LUp_FontStyle2 = nullptr;
    TFontLookUp *LUp_Font = nullptr, *LUp_Font2 = nullptr;
    TDWGColorLookUp* LUp_DWGColor = nullptr;

    TLookUp* LUp_ColorMode = nullptr;
    TSubLookUp *SLUp_ColorMode = nullptr, *SLUp_PlotColorMode = nullptr;
    TLookUp* LUp_RipPaintMode = nullptr;
    TSubLookUp* SLUp_RipPaintMode = nullptr;
    TLookUp *LUp_PlotScale = nullptr, *LUp_PictureUnits = nullptr, *LUp_PictureType = nullptr,
            *LUp_DXFDWGAttchedStoreMode = nullptr;
    TLookUp *LUp_LabelRowStyle = nullptr, *LUp_LabelStyle = nullptr;
    TSubLookUp* SLUp_RoomLabelStyle = nullptr;

    TQVDBRecord *R_GlobalDrawConfig = nullptr, *R_DrawWndConfig = nullptr, *R_RIPVIPConfig = nullptr,
                *R_PictureProp = nullptr;

    TCat *Cat_SystemBlocks = nullptr, *Cat_RipProg = nullptr;
    TCatDlg* CatBlocksDlg = nullptr;
    TColorDialog* ColorDialog = nullptr;

    // ---- object tables, layer and plot fields (their own files) ----
    TQVDBRecord *R_TextItem = nullptr, *R_GraphItem = nullptr, *R_RefPoint = nullptr, *R_Layer = nullptr,
                *R_PLO_Plot = nullptr;
    TDBTabData *TD_TxtItems = nullptr, *TD_GraphItems = nullptr, *TD_RefPoints = nullptr;
    TPictureLayOut *PLO_Plot = nullptr, *CurentPicturePlotLayout = nullptr;
    TVectPicturesPlotData* CurentPicturePlotData = nullptr;
    // ---- block item editor ----
    TQVDBRecord* R_Block = nullptr;

    // The selection lists of the object tables (owned; none owns its objects).
    TCompareObjectSortedCollection* TextItems = nullptr;
    TCompareObjectSortedCollection* GraphItems = nullptr;
    TSortPtrCollection* RefPoints = nullptr;

    // ---- services ----
    void FindSystemBlocks();
    TBlock* NoBlock() const;
    void KindCaption(Byte Kind, String& S);
    void KindHint(Byte Kind, String& S);
    void GetLayerIdName(Integer Id, String& S);
    void RepaintDrawWindows();
    // The system block references (nil when System.sbl has none of that symbol).
    TSystemBlocks* SystemBlockRefs() const { return FBlocks; }

    // Process-wide values (the last plot file name is printing's LastPlotFileName()).
    bool PaintPipeFlowDir = true, PaintPipeInsul = true, PaintCritItems = true;
    bool PlotPipeFlowDir = false, PlotPipeInsul = false, PlotCritItems = false;

    // ---- handlers (bound by the resource) ----
    void DataModuleCreate(TObject* Sender);
    void DataModuleDestroy(TObject* Sender);

    void PF_DefaultAutoConnectDistChange(TObject* Sender);
    void PF_DefMonoColorPullDown(TObject* Sender, TSetTextEvent OnSetText, const String& Text, Integer X, Integer Y,
                                 Integer W, Integer H);
    void PF_MonoColorPullDown(TObject* Sender, TSetTextEvent OnSetText, const String& Text, Integer X, Integer Y,
                              Integer W, Integer H);
    void PF_MonoColorGetText(TObject* Sender, String& Text, bool DisplayText, bool& UseDefaultProc);
    void PF_MonoColorGetGlyph(TObject* Sender, TBitmap*& Glyph, bool& UseDefaultProc);
    void PF_PictureColorModeGetGlyph(TObject* Sender, TBitmap*& Glyph, bool& UseDefaultProc);
    void PF_RipPaintModeGetGlyph(TObject* Sender, TBitmap*& Glyph, bool& UseDefaultProc);
    void R_PicturePropLinkObject(TCustomQVDBRecord* Sender);
    void PF_PictureColorModeChange(TObject* Sender);
    void PF_DateTimeGetText(TObject* Sender, String& Text, bool DisplayText, bool& UseDefaultProc);
    void PF_WinPicFileNameGetText(TObject* Sender, String& Text, bool DisplayText, bool& UseDefaultProc);
    void PF_WinPicFileNameSetText(TObject* Sender, const String& Text, bool& UseDefaultProc);
    void PF_WinPicFileNamePullDown(TObject* Sender, TSetTextEvent OnSetText, const String& Text, Integer X,
                                   Integer Y, Integer W, Integer H);
    void PF_DXFDWGFileNameGetText(TObject* Sender, String& Text, bool DisplayText, bool& UseDefaultProc);
    void PF_DXFDWGFileNameSetText(TObject* Sender, const String& Text, bool& UseDefaultProc);
    void PF_DXFDWGFileNamePullDown(TObject* Sender, TSetTextEvent OnSetText, const String& Text, Integer X,
                                   Integer Y, Integer W, Integer H);
    void PF_EMFWMFFileNameGetText(TObject* Sender, String& Text, bool DisplayText, bool& UseDefaultProc);
    void PF_EMFWMFFileNameSetText(TObject* Sender, const String& Text, bool& UseDefaultProc);
    void PF_EMFWMFFileNamePullDown(TObject* Sender, TSetTextEvent OnSetText, const String& Text, Integer X,
                                   Integer Y, Integer W, Integer H);
    void PF_PaintPipeFlowDirGetValue(TObject* Sender, bool& Value);
    void PF_PaintPipeFlowDirSetValue(TObject* Sender, bool Value);
    void PF_PaintPipeInsulGetValue(TObject* Sender, bool& Value);
    void PF_PaintPipeInsulSetValue(TObject* Sender, bool Value);
    void PF_PaintCritItemsGetValue(TObject* Sender, bool& Value);
    void PF_PaintCritItemsSetValue(TObject* Sender, bool Value);
    void PF_SynchroDataResChange(TObject* Sender);
    void LUp_ColorEditItems(TObject* Sender, TSetTextEvent OnSetText);

    void Cat_SystemBlocksGetNewItem(TObject* Sender, TCatItem*& NewItem);
    void Cat_SystemBlocksInsertItem(TObject* Sender, TCatItem* Item, bool& CanDoIt);
    void Cat_SystemBlocksLoadItems(TObject* Sender, String& FileName, TFileVerInfo*& VerInfo, bool& UseDefaultRutine);
    void Cat_SystemBlocksGetFormEx(TObject* Sender, TCatDisplayMode Mode, TCatItem* CatItem, TComponent*& Form);
    void Cat_SystemBlocksItemSelChange(TObject* Sender, TCatItem* NewItem, bool GetDataFromItem);
    void Cat_SystemBlocksDrawCatItem(TWinControl* Control, TCanvas* Canvas, TCatItem* CatItem, TRect Rect,
                                     Integer State, Integer ControlType, bool& UseDefaultRutine);
    void Cat_SystemBlocksMeasureCatItem(TWinControl* Control, TCanvas* Canvas, TCatItem* CatItem, Integer& Height,
                                        Integer ControlType);

    // The actions (GraphTools.cpp).
    void act_DrawDefaultUpdate(TObject* Sender);
    void act_DrawSelectUpdate(TObject* Sender);
    void act_DrawCropExecute(TObject* Sender);
    void act_DrawSelectExecute(TObject* Sender);
    void act_DrawPointExecute(TObject* Sender);
    void act_DrawCutObjectExecute(TObject* Sender);
    void act_DrawGlueObjectExecute(TObject* Sender);
    void act_DrawInsertPictureExecute(TObject* Sender);
    void act_DrawInsertBlock1Execute(TObject* Sender);
    void act_DrawFilePictureExecute(TObject* Sender);
    void act_DrawCipboardWMFPictureExecute(TObject* Sender);
    void act_DrawCipboardEMFPictureExecute(TObject* Sender);
    void act_DrawCipboardTIFPictureExecute(TObject* Sender);
    void act_DrawCipboardWMFPictureUpdate(TObject* Sender);
    void act_DrawCipboardTIFPictureUpdate(TObject* Sender);
    void act_FileSaveDXFExecute(TObject* Sender);
    void act_FileSaveEMFExecute(TObject* Sender);
    void act_FileSaveEMFUpdate(TObject* Sender);
    void act_FileCopyEMFToClipboardExecute(TObject* Sender);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TSystemBlocks* FBlocks = nullptr;
    // Printing's current-drawing job is ours (handed over at creation).
    bool FPlotJobHeld = false;
};

// The module made at start-up (nil before and after).
TDM_Graph* DM_Graph();
