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

#include <functional>
#include <memory>

class TCompareObjectSortedCollection;
class TObjectCollection;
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
    // ==== Object tables, layer and plot fields (GraphTables.cpp, GraphLayers.cpp) ====
public:
    // Selection routing: the edited picture's OnObjectSelChange, OnBeginMulSelect, OnEndMulSelect.
    void ObjectSelChange(TVectPicture* Picture, TGraphObject* Object, bool Selected);
    void BeginMulSelect(TObject* Sender);
    void EndMulSelect(TObject* Sender);
    // Detaches the lent undo lists, empties the three lists and refreshes the tables.
    void ResetTables();
    // Events the resource cannot name and the reset of the tables (module creation).
    void InitObjectTables();
    // The tables reset and the undo system's references to them dropped (module destruction).
    void DoneObjectTables();
    // Routes a picture's selection events to the tables (nil detaches them).
    void AttachPicture(TVectPicture* Picture);
    void ShowTableObject(TGraphObject* Object);
    void ShowLinkedObject(TGraphObject* Object);
    // Picture: the drawing the layers belong to, which a layer added to an empty list joins.
    TLayer* ShowLayersDialog(TObjectCollection* Layers, TObjectCollection* StandardLayers, Byte Mode, TLayer* Layer,
                             TVectPicture* Picture = nullptr);
    TLayer* EditPictureLayers(TVectPicture* Picture, const String& LayerName, Integer Mode);
    bool ScalePictureObject(TGraphObject* Object);
    void AttachPrinterLookUps();
    void DetachPrinterLookUps();
    void UpdatePaperLookUps();
    // The letters of PF_Options for a value ("X;C;M"); the value of letters, false at the first unknown.
    String OptionsText(Integer Value);
    bool OptionsValue(const String& Text, Integer& Value, String* Unknown = nullptr);
    // The list of a table kind (1 texts, 2 graphics, 3 reference points) and its table; nil for others.
    TObjectCollection* TableList(Integer Kind) const;
    TDBTabData* TableOfKind(Integer Kind) const;

    Integer BatchLevel = 0;
    bool BatchStart = false, CombinedAdd = false, CursorOnly = false, Busy = false;
    // Which table to show (1 texts, 2 graphics, 3 reference points); set by the tables frames.
    std::function<void(TObject* Sender, Integer Kind)> OnTableKind;
    // The layers the layer-name check compares with (the layer dialog's list while it is open).
    TObjectCollection* LayerList = nullptr;

    // Table handlers.
    void TD_TxtItemsGetCount(TObject* Sender, Integer& Count);
    void TD_GraphItemsGetCount(TObject* Sender, Integer& Count);
    void TD_RefPointsGetCount(TObject* Sender, Integer& Count);
    void TD_ItemsGetRecordLinkedObject(TObject* Sender, Integer Row, TObject*& Obj);
    void TD_ItemsCellEnter(TObject* Sender, Integer Row, Integer Col);
    void TD_ItemsChangeCell(TObject* Sender, Integer Row, Integer Col, const String& OldCell, const String& NewCellUPCASE,
                            const String& NewCell);
    void TD_ItemsMultiLine(TObject* Sender, Byte EventType);
    void TD_TxtItemsCompareKeyChange(TObject* Sender, Integer NewKey);
    void TD_GraphItemsCompareKeyChange(TObject* Sender, Integer NewKey);
    void TD_ItemsOwnerDrawCell(TObject* Sender, TCanvas* Canvas, Integer Row, Integer Col, Integer dX2Char, TRect Rect,
                               Word Style, bool& DrawCellBorder, bool& DefaulDraw);
    void TD_TxtItemsChangeCellText(TObject* Sender, Integer Row, Integer Col, const String& NewText);

    // Field handlers of the object records.
    void R_TextItemLinkObject(TCustomQVDBRecord* Sender);
    void PF_TFontNameChange(TObject* Sender);
    void PF_TFontNameGetText(TObject* Sender, String& Text, bool DisplayText, bool& UseDefaultProc);
    void PF_TFontSizeGetText(TObject* Sender, String& Text, bool DisplayText, bool& UseDefaultProc);
    void PF_TFontSizeSetText(TObject* Sender, const String& Text, bool& UseDefaultProc);
    void PF_TFontSizeCheckText(TObject* Sender, bool ShowErrMsg, bool ValidateStrict, const String& Text, Byte& Result,
                               bool& UseDefaultProc);
    void PF_TFontColorSetText(TObject* Sender, const String& Text, bool& UseDefaultProc);
    void PF_TFontNamePullDown(TObject* Sender, TSetTextEvent OnSetText, const String& Text, Integer X, Integer Y,
                              Integer W, Integer H);
    void PF_TFontNameHelp(TObject* Sender, TSetTextEvent OnSetText, const String& Text);
    void PF_TLayerNamePullDown(TObject* Sender, TSetTextEvent OnSetText, const String& Text, Integer X, Integer Y,
                               Integer W, Integer H);
    void PF_TLayerNameHelp(TObject* Sender, TSetTextEvent OnSetText, const String& Text);
    void PF_GPicturePropPullDown(TObject* Sender, TSetTextEvent OnSetText, const String& Text, Integer X, Integer Y,
                                 Integer W, Integer H);
    void PF_RelatedClassChange(TObject* Sender);
    void PF_OptionsGetText(TObject* Sender, String& Text, bool DisplayText, bool& UseDefaultProc);
    void PF_OptionsSetText(TObject* Sender, const String& Text, bool& UseDefaultProc);
    void PF_OptionsCheckText(TObject* Sender, bool ShowErrMsg, bool ValidateStrict, const String& Text, Byte& Result,
                             bool& UseDefaultProc);
    void PF_OptionsPullDown(TObject* Sender, TSetTextEvent OnSetText, const String& Text, Integer X, Integer Y,
                            Integer W, Integer H);
    void PF_TTextGetTabCellStyle(TObject* Sender, QChar& Style);
    void PF_TAlignGetTabCellStyle(TObject* Sender, QChar& Style);
    void PF_TFontColorGetTabCellStyle(TObject* Sender, QChar& Style);
    void PF_GFilledGetTabCellStyle(TObject* Sender, QChar& Style);
    void PF_GPenGetTabCellStyle(TObject* Sender, QChar& Style);
    void PF_GBrushColorGetTabCellStyle(TObject* Sender, QChar& Style);
    void PF_GPicturePropGetTabCellStyle(TObject* Sender, QChar& Style);
    void PF_BlockSymbolGetTabCellStyle(TObject* Sender, QChar& Style);

    // Layer record handlers.
    void PF_LGetTabCellStyle(TObject* Sender, QChar& Style);
    void PF_LGlyphGetGlyph(TObject* Sender, TBitmap*& Glyph, bool& UseDefaultProc);
    void PF_LNameCheckText(TObject* Sender, bool ShowErrMsg, bool ValidateStrict, const String& Text, Byte& Result,
                           bool& UseDefaultProc);
    void PF_LPenColorSetText(TObject* Sender, const String& Text, bool& UseDefaultProc);
    void PF_LBrushColorSetText(TObject* Sender, const String& Text, bool& UseDefaultProc);
    void PF_LFontNameSetText(TObject* Sender, const String& Text, bool& UseDefaultProc);
    void PF_LFontSizeSetText(TObject* Sender, const String& Text, bool& UseDefaultProc);
    void PF_LFontNamePullDown(TObject* Sender, TSetTextEvent OnSetText, const String& Text, Integer X, Integer Y,
                              Integer W, Integer H);
    void PF_LFontNameHelp(TObject* Sender, TSetTextEvent OnSetText, const String& Text);

    // Plot record handlers.
    void PF_PrinterIndexChange(TObject* Sender);
    void PF_OrientationChange(TObject* Sender);
    void PF_PortraitGetValue(TObject* Sender, bool& Value);
    void PF_PortraitSetValue(TObject* Sender, bool Value);
    void PF_LandscapeGetValue(TObject* Sender, bool& Value);
    void PF_LandscapeSetValue(TObject* Sender, bool Value);
    void PF_PlotToFileNameGetText(TObject* Sender, String& Text, bool DisplayText, bool& UseDefaultProc);
    void PF_PlotToFileNameSetText(TObject* Sender, const String& Text, bool& UseDefaultProc);
    void PF_PlotToFileNamePullDown(TObject* Sender, TSetTextEvent OnSetText, const String& Text, Integer X, Integer Y,
                                   Integer W, Integer H);
    void PF_PlotPipeFlowDirGetValue(TObject* Sender, bool& Value);
    void PF_PlotPipeFlowDirSetValue(TObject* Sender, bool Value);
    void PF_PlotPipeInsulGetValue(TObject* Sender, bool& Value);
    void PF_PlotPipeInsulSetValue(TObject* Sender, bool Value);
    void PF_PlotCritItemsGetValue(TObject* Sender, bool& Value);
    void PF_PlotCritItemsSetValue(TObject* Sender, bool Value);

private:
    // Adding to and removing from one table (list L, table T of kind Kind).
    bool NotifyAllowed() const;
    void AddToTable(TObjectCollection* L, TDBTabData* T, Integer Kind, TGraphObject* Object);
    void RemoveFromTable(TObjectCollection* L, TDBTabData* T, TGraphObject* Object);
    TObjectCollection* ListOfTable(TObject* Table) const;
    // ==== end of object tables ====
};

// The module made at start-up (nil before and after).
TDM_Graph* DM_Graph();
