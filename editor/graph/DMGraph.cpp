/*
 * Builds the drawing editor's shared data: selection lists, configuration records, the plot job,
 * the colour dialog's colours and the system blocks. DataModuleCreate does this in numbered steps
 * whose order matters: Instance is set first, defaults come before stored settings, and the blocks
 * are adopted before their files are read. Other parts reach the module through service objects
 * and callbacks, which the destructor withdraws before the components go. Field handlers set
 * UseDefaultProc to false when they supply the text or glyph themselves and leave it alone when
 * the standard handling should run.
 */
#include "DMGraph.h"
#include "platform/windows/Resources.h"

#include "GraphBlockEditor.h"
#include "GraphInit.h"
#include "GraphTables.h"

#include "cad/picture/PictureDialogs.h"
#include "catalog/DMActions.h"
#include "components/ComponentTypes.h"
#include "drawing/DrawState.h"
#include "drawing/Layer.h"
#include "drawing/PictureObject.h"
#include "drawing/Seams.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "drawing/config/DrawFileDialogs.h"
#include "drawing/config/DrawWindowIntf.h"
#include "editor/blocks/Block.h"
#include "editor/blocks/BlockItemForm.h"
#include "editor/blocks/BlockObject.h"
#include "editor/window/DrawWnd.h"
#include "editor/window/EditorTools.h"
#include "objects/SortedCollections.h"
#include "objects/tools/DrawHelpers.h"
#include "objects/tools/Settings.h"
#include "objects/tools/Tools.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Reflection.h"
#include "platform/core/StringTable.h"
#include "server/ServerPaths.h"

#include <QLocale>
#include <QStringList>

// The strings are the names under which components and handlers are published, separate from the
// C++ identifiers. Renaming a member here does not rename it for whatever looks it up by name, so
// string and user must change together. The handlers of the file name fields and pipe flags listed
// below have no written-out definitions; macros further down generate them.
BEGIN_CLASS(TDM_Graph, TDataModule)
    PUBLISHED_FIELD("Glyphs", &TDM_Graph::Glyphs)
    PUBLISHED_FIELD("ActionList", &TDM_Graph::ActionList)
    PUBLISHED_FIELD("act_DrawCrop", &TDM_Graph::act_DrawCrop)
    PUBLISHED_FIELD("act_DrawSelect", &TDM_Graph::act_DrawSelect)
    PUBLISHED_FIELD("act_DrawPoint", &TDM_Graph::act_DrawPoint)
    PUBLISHED_FIELD("act_DrawLine", &TDM_Graph::act_DrawLine)
    PUBLISHED_FIELD("act_DrawTriangle", &TDM_Graph::act_DrawTriangle)
    PUBLISHED_FIELD("act_DrawRect", &TDM_Graph::act_DrawRect)
    PUBLISHED_FIELD("act_DrawPolyLine", &TDM_Graph::act_DrawPolyLine)
    PUBLISHED_FIELD("act_DrawPolyBezier", &TDM_Graph::act_DrawPolyBezier)
    PUBLISHED_FIELD("act_DrawArc", &TDM_Graph::act_DrawArc)
    PUBLISHED_FIELD("act_DrawArc2", &TDM_Graph::act_DrawArc2)
    PUBLISHED_FIELD("act_DrawEllipse", &TDM_Graph::act_DrawEllipse)
    PUBLISHED_FIELD("act_DrawText", &TDM_Graph::act_DrawText)
    PUBLISHED_FIELD("act_DrawTextlabel", &TDM_Graph::act_DrawTextlabel)
    PUBLISHED_FIELD("act_DrawCutObject", &TDM_Graph::act_DrawCutObject)
    PUBLISHED_FIELD("act_DrawGlueObject", &TDM_Graph::act_DrawGlueObject)
    PUBLISHED_FIELD("act_DrawInsertPicture", &TDM_Graph::act_DrawInsertPicture)
    PUBLISHED_FIELD("act_DrawInsertBlock", &TDM_Graph::act_DrawInsertBlock)
    PUBLISHED_FIELD("act_DrawFilePicture", &TDM_Graph::act_DrawFilePicture)
    PUBLISHED_FIELD("act_DrawCipboardWMFPicture", &TDM_Graph::act_DrawCipboardWMFPicture)
    PUBLISHED_FIELD("act_DrawCipboardEMFPicture", &TDM_Graph::act_DrawCipboardEMFPicture)
    PUBLISHED_FIELD("act_DrawCipboardTIFPicture", &TDM_Graph::act_DrawCipboardTIFPicture)
    PUBLISHED_FIELD("act_FileSaveDXF", &TDM_Graph::act_FileSaveDXF)
    PUBLISHED_FIELD("act_FileSaveEMF", &TDM_Graph::act_FileSaveEMF)
    PUBLISHED_FIELD("act_FileCopyEMFToClipboard", &TDM_Graph::act_FileCopyEMFToClipboard)
    PUBLISHED_FIELD("ZoomLookUp", &TDM_Graph::ZoomLookUp)
    PUBLISHED_FIELD("AC_Zoom200", &TDM_Graph::AC_Zoom200)
    PUBLISHED_FIELD("AC_Zoom150", &TDM_Graph::AC_Zoom150)
    PUBLISHED_FIELD("AC_Zoom100", &TDM_Graph::AC_Zoom100)
    PUBLISHED_FIELD("AC_Zoom75", &TDM_Graph::AC_Zoom75)
    PUBLISHED_FIELD("AC_Zoom50", &TDM_Graph::AC_Zoom50)
    PUBLISHED_FIELD("AC_Zoom25", &TDM_Graph::AC_Zoom25)
    PUBLISHED_FIELD("AC_Zoom10", &TDM_Graph::AC_Zoom10)
    PUBLISHED_FIELD("AC_Zoom5", &TDM_Graph::AC_Zoom5)
    PUBLISHED_FIELD("AC_ZoomIn", &TDM_Graph::AC_ZoomIn)
    PUBLISHED_FIELD("AC_ZoomOut", &TDM_Graph::AC_ZoomOut)
    PUBLISHED_FIELD("AC_ZoomExt", &TDM_Graph::AC_ZoomExt)
    PUBLISHED_FIELD("AC_ZoomAll", &TDM_Graph::AC_ZoomAll)
    PUBLISHED_FIELD("AC_ZoomWindow", &TDM_Graph::AC_ZoomWindow)
    PUBLISHED_FIELD("AC_ZoomDyn", &TDM_Graph::AC_ZoomDyn)
    PUBLISHED_FIELD("AC_ZoomPrev", &TDM_Graph::AC_ZoomPrev)
    PUBLISHED_FIELD("AC_PicProp", &TDM_Graph::AC_PicProp)
    PUBLISHED_FIELD("LUp_Classes", &TDM_Graph::LUp_Classes)
    PUBLISHED_FIELD("SLUp_Traingle", &TDM_Graph::SLUp_Traingle)
    PUBLISHED_FIELD("SLUp_Rectangle", &TDM_Graph::SLUp_Rectangle)
    PUBLISHED_FIELD("SLUp_PolyLine", &TDM_Graph::SLUp_PolyLine)
    PUBLISHED_FIELD("SLUp_PolyBezier", &TDM_Graph::SLUp_PolyBezier)
    PUBLISHED_FIELD("SLUp_Arc", &TDM_Graph::SLUp_Arc)
    PUBLISHED_FIELD("SLUp_Arc2", &TDM_Graph::SLUp_Arc2)
    PUBLISHED_FIELD("SLUp_Elipse", &TDM_Graph::SLUp_Elipse)
    PUBLISHED_FIELD("SLUp_Text", &TDM_Graph::SLUp_Text)
    PUBLISHED_FIELD("LUp_Allign", &TDM_Graph::LUp_Allign)
    PUBLISHED_FIELD("LUp_PointsOptions", &TDM_Graph::LUp_PointsOptions)
    PUBLISHED_FIELD("LUp_Color", &TDM_Graph::LUp_Color)
    PUBLISHED_FIELD("LUp_LineColor", &TDM_Graph::LUp_LineColor)
    PUBLISHED_FIELD("LUp_Color2", &TDM_Graph::LUp_Color2)
    PUBLISHED_FIELD("LUp_LineColor2", &TDM_Graph::LUp_LineColor2)
    PUBLISHED_FIELD("LUp_PenWidth", &TDM_Graph::LUp_PenWidth)
    PUBLISHED_FIELD("LUp_PenWidth2", &TDM_Graph::LUp_PenWidth2)
    PUBLISHED_FIELD("LUp_PenStyle", &TDM_Graph::LUp_PenStyle)
    PUBLISHED_FIELD("LUp_PenStyle2", &TDM_Graph::LUp_PenStyle2)
    PUBLISHED_FIELD("LUp_FontSize", &TDM_Graph::LUp_FontSize)
    PUBLISHED_FIELD("LUp_FontSize2", &TDM_Graph::LUp_FontSize2)
    PUBLISHED_FIELD("LUp_FontStyle", &TDM_Graph::LUp_FontStyle)
    PUBLISHED_FIELD("LUp_FontStyle2", &TDM_Graph::LUp_FontStyle2)
    PUBLISHED_FIELD("LUp_Font", &TDM_Graph::LUp_Font)
    PUBLISHED_FIELD("LUp_Font2", &TDM_Graph::LUp_Font2)
    PUBLISHED_FIELD("LUp_DWGColor", &TDM_Graph::LUp_DWGColor)
    PUBLISHED_FIELD("LUp_ColorMode", &TDM_Graph::LUp_ColorMode)
    PUBLISHED_FIELD("SLUp_ColorMode", &TDM_Graph::SLUp_ColorMode)
    PUBLISHED_FIELD("SLUp_PlotColorMode", &TDM_Graph::SLUp_PlotColorMode)
    PUBLISHED_FIELD("LUp_RipPaintMode", &TDM_Graph::LUp_RipPaintMode)
    PUBLISHED_FIELD("SLUp_RipPaintMode", &TDM_Graph::SLUp_RipPaintMode)
    PUBLISHED_FIELD("LUp_PlotScale", &TDM_Graph::LUp_PlotScale)
    PUBLISHED_FIELD("LUp_PictureUnits", &TDM_Graph::LUp_PictureUnits)
    PUBLISHED_FIELD("LUp_PictureType", &TDM_Graph::LUp_PictureType)
    PUBLISHED_FIELD("LUp_DXFDWGAttchedStoreMode", &TDM_Graph::LUp_DXFDWGAttchedStoreMode)
    PUBLISHED_FIELD("LUp_LabelRowStyle", &TDM_Graph::LUp_LabelRowStyle)
    PUBLISHED_FIELD("LUp_LabelStyle", &TDM_Graph::LUp_LabelStyle)
    PUBLISHED_FIELD("SLUp_RoomLabelStyle", &TDM_Graph::SLUp_RoomLabelStyle)
    PUBLISHED_FIELD("R_GlobalDrawConfig", &TDM_Graph::R_GlobalDrawConfig)
    PUBLISHED_FIELD("R_DrawWndConfig", &TDM_Graph::R_DrawWndConfig)
    PUBLISHED_FIELD("R_RIPVIPConfig", &TDM_Graph::R_RIPVIPConfig)
    PUBLISHED_FIELD("R_PictureProp", &TDM_Graph::R_PictureProp)
    PUBLISHED_FIELD("Cat_SystemBlocks", &TDM_Graph::Cat_SystemBlocks)
    PUBLISHED_FIELD("Cat_RipProg", &TDM_Graph::Cat_RipProg)
    PUBLISHED_FIELD("CatBlocksDlg", &TDM_Graph::CatBlocksDlg)
    PUBLISHED_FIELD("ColorDialog", &TDM_Graph::ColorDialog)
    PUBLISHED_FIELD("R_TextItem", &TDM_Graph::R_TextItem)
    PUBLISHED_FIELD("R_GraphItem", &TDM_Graph::R_GraphItem)
    PUBLISHED_FIELD("R_RefPoint", &TDM_Graph::R_RefPoint)
    PUBLISHED_FIELD("R_Layer", &TDM_Graph::R_Layer)
    PUBLISHED_FIELD("R_PLO_Plot", &TDM_Graph::R_PLO_Plot)
    PUBLISHED_FIELD("TD_TxtItems", &TDM_Graph::TD_TxtItems)
    PUBLISHED_FIELD("TD_GraphItems", &TDM_Graph::TD_GraphItems)
    PUBLISHED_FIELD("TD_RefPoints", &TDM_Graph::TD_RefPoints)
    PUBLISHED_FIELD("PLO_Plot", &TDM_Graph::PLO_Plot)
    PUBLISHED_FIELD("CurentPicturePlotLayout", &TDM_Graph::CurentPicturePlotLayout)
    PUBLISHED_FIELD("CurentPicturePlotData", &TDM_Graph::CurentPicturePlotData)
    PUBLISHED_FIELD("R_Block", &TDM_Graph::R_Block)
    PUBLISHED_METHOD("DataModuleCreate", &TDM_Graph::DataModuleCreate)
    PUBLISHED_METHOD("DataModuleDestroy", &TDM_Graph::DataModuleDestroy)
    PUBLISHED_METHOD("PF_DefaultAutoConnectDistChange", &TDM_Graph::PF_DefaultAutoConnectDistChange)
    PUBLISHED_METHOD("PF_DefMonoColorPullDown", &TDM_Graph::PF_DefMonoColorPullDown)
    PUBLISHED_METHOD("PF_MonoColorPullDown", &TDM_Graph::PF_MonoColorPullDown)
    PUBLISHED_METHOD("PF_MonoColorGetText", &TDM_Graph::PF_MonoColorGetText)
    PUBLISHED_METHOD("PF_MonoColorGetGlyph", &TDM_Graph::PF_MonoColorGetGlyph)
    PUBLISHED_METHOD("PF_PictureColorModeGetGlyph", &TDM_Graph::PF_PictureColorModeGetGlyph)
    PUBLISHED_METHOD("PF_RipPaintModeGetGlyph", &TDM_Graph::PF_RipPaintModeGetGlyph)
    PUBLISHED_METHOD("R_PicturePropLinkObject", &TDM_Graph::R_PicturePropLinkObject)
    PUBLISHED_METHOD("PF_PictureColorModeChange", &TDM_Graph::PF_PictureColorModeChange)
    PUBLISHED_METHOD("PF_DateTimeGetText", &TDM_Graph::PF_DateTimeGetText)
    PUBLISHED_METHOD("PF_WinPicFileNameGetText", &TDM_Graph::PF_WinPicFileNameGetText)
    PUBLISHED_METHOD("PF_WinPicFileNameSetText", &TDM_Graph::PF_WinPicFileNameSetText)
    PUBLISHED_METHOD("PF_WinPicFileNamePullDown", &TDM_Graph::PF_WinPicFileNamePullDown)
    PUBLISHED_METHOD("PF_DXFDWGFileNameGetText", &TDM_Graph::PF_DXFDWGFileNameGetText)
    PUBLISHED_METHOD("PF_DXFDWGFileNameSetText", &TDM_Graph::PF_DXFDWGFileNameSetText)
    PUBLISHED_METHOD("PF_DXFDWGFileNamePullDown", &TDM_Graph::PF_DXFDWGFileNamePullDown)
    PUBLISHED_METHOD("PF_EMFWMFFileNameGetText", &TDM_Graph::PF_EMFWMFFileNameGetText)
    PUBLISHED_METHOD("PF_EMFWMFFileNameSetText", &TDM_Graph::PF_EMFWMFFileNameSetText)
    PUBLISHED_METHOD("PF_EMFWMFFileNamePullDown", &TDM_Graph::PF_EMFWMFFileNamePullDown)
    PUBLISHED_METHOD("PF_PaintPipeFlowDirGetValue", &TDM_Graph::PF_PaintPipeFlowDirGetValue)
    PUBLISHED_METHOD("PF_PaintPipeFlowDirSetValue", &TDM_Graph::PF_PaintPipeFlowDirSetValue)
    PUBLISHED_METHOD("PF_PaintPipeInsulGetValue", &TDM_Graph::PF_PaintPipeInsulGetValue)
    PUBLISHED_METHOD("PF_PaintPipeInsulSetValue", &TDM_Graph::PF_PaintPipeInsulSetValue)
    PUBLISHED_METHOD("PF_PaintCritItemsGetValue", &TDM_Graph::PF_PaintCritItemsGetValue)
    PUBLISHED_METHOD("PF_PaintCritItemsSetValue", &TDM_Graph::PF_PaintCritItemsSetValue)
    PUBLISHED_METHOD("PF_SynchroDataResChange", &TDM_Graph::PF_SynchroDataResChange)
    PUBLISHED_METHOD("LUp_ColorEditItems", &TDM_Graph::LUp_ColorEditItems)
    PUBLISHED_METHOD("Cat_SystemBlocksGetNewItem", &TDM_Graph::Cat_SystemBlocksGetNewItem)
    PUBLISHED_METHOD("Cat_SystemBlocksInsertItem", &TDM_Graph::Cat_SystemBlocksInsertItem)
    PUBLISHED_METHOD("Cat_SystemBlocksLoadItems", &TDM_Graph::Cat_SystemBlocksLoadItems)
    PUBLISHED_METHOD("Cat_SystemBlocksGetFormEx", &TDM_Graph::Cat_SystemBlocksGetFormEx)
    PUBLISHED_METHOD("Cat_SystemBlocksItemSelChange", &TDM_Graph::Cat_SystemBlocksItemSelChange)
    PUBLISHED_METHOD("Cat_SystemBlocksDrawCatItem", &TDM_Graph::Cat_SystemBlocksDrawCatItem)
    PUBLISHED_METHOD("Cat_SystemBlocksMeasureCatItem", &TDM_Graph::Cat_SystemBlocksMeasureCatItem)
    PUBLISHED_METHOD("act_DrawDefaultUpdate", &TDM_Graph::act_DrawDefaultUpdate)
    PUBLISHED_METHOD("act_DrawSelectUpdate", &TDM_Graph::act_DrawSelectUpdate)
    PUBLISHED_METHOD("act_DrawCropExecute", &TDM_Graph::act_DrawCropExecute)
    PUBLISHED_METHOD("act_DrawSelectExecute", &TDM_Graph::act_DrawSelectExecute)
    PUBLISHED_METHOD("act_DrawPointExecute", &TDM_Graph::act_DrawPointExecute)
    PUBLISHED_METHOD("act_DrawCutObjectExecute", &TDM_Graph::act_DrawCutObjectExecute)
    PUBLISHED_METHOD("act_DrawGlueObjectExecute", &TDM_Graph::act_DrawGlueObjectExecute)
    PUBLISHED_METHOD("act_DrawInsertPictureExecute", &TDM_Graph::act_DrawInsertPictureExecute)
    PUBLISHED_METHOD("act_DrawInsertBlock1Execute", &TDM_Graph::act_DrawInsertBlock1Execute)
    PUBLISHED_METHOD("act_DrawFilePictureExecute", &TDM_Graph::act_DrawFilePictureExecute)
    PUBLISHED_METHOD("act_DrawCipboardWMFPictureExecute", &TDM_Graph::act_DrawCipboardWMFPictureExecute)
    PUBLISHED_METHOD("act_DrawCipboardEMFPictureExecute", &TDM_Graph::act_DrawCipboardEMFPictureExecute)
    PUBLISHED_METHOD("act_DrawCipboardTIFPictureExecute", &TDM_Graph::act_DrawCipboardTIFPictureExecute)
    PUBLISHED_METHOD("act_DrawCipboardWMFPictureUpdate", &TDM_Graph::act_DrawCipboardWMFPictureUpdate)
    PUBLISHED_METHOD("act_DrawCipboardTIFPictureUpdate", &TDM_Graph::act_DrawCipboardTIFPictureUpdate)
    PUBLISHED_METHOD("act_FileSaveDXFExecute", &TDM_Graph::act_FileSaveDXFExecute)
    PUBLISHED_METHOD("act_FileSaveEMFExecute", &TDM_Graph::act_FileSaveEMFExecute)
    PUBLISHED_METHOD("act_FileSaveEMFUpdate", &TDM_Graph::act_FileSaveEMFUpdate)
    PUBLISHED_METHOD("act_FileCopyEMFToClipboardExecute", &TDM_Graph::act_FileCopyEMFToClipboardExecute)
    ARD_GRAPH_TABLES_METHODS
END_CLASS

namespace {
// Set in DataModuleCreate, not in the constructor, and cleared in the destructor. Code that may
// run outside that span must test it for nil, as the services below do.
TDM_Graph* Instance = nullptr;

// What the drawing model asks of the editor: kind captions and hints, predefined layer names and the
// application's pictures.
class TGraphEditorServices : public IEditorServices {
public:
    String GetLayerIdName(Integer Id) override {
        String S;
        if (Instance) Instance->GetLayerIdName(Id, S);
        return S;
    }
    String KindCaption(Integer Kind) override {
        String S;
        // The range is checked before the cast, because Byte would wrap a larger number: 256 would
        // become kind 0 and 300 kind 44. Such a kind, or a missing module, gives an empty caption.
        if (Instance && Kind >= 0 && Kind <= 255) Instance->KindCaption(Byte(Kind), S);
        return S;
    }
    String KindHint(Integer Kind) override {
        String S;
        if (Instance && Kind >= 0 && Kind <= 255) Instance->KindHint(Byte(Kind), S);
        return S;
    }
    void ShowLinkedObject(TGraphObject*) override {}
    TCustomImageList* ActionImages() override { return CommonImages(); }
    TBitmap* PredefinedLayerGlyph(Integer) override { return nullptr; }
    // Without a module UseDefault stays as the caller set it and the result is nil. With one, the
    // module's layer dialog takes over and UseDefault becomes false, even if the dialog returns
    // nil.
    TLayer* EditPictureLayers(TVectPicture* Picture, const String& LayerName, Integer Mode, bool& UseDefault) override {
        if (!Instance) return nullptr;
        UseDefault = false;
        return Instance->EditPictureLayers(Picture, LayerName, Mode);
    }
};

// A single object with a fixed address, which the destructor compares to find out whether these
// services are still the installed ones.
TGraphEditorServices& Services() {
    static TGraphEditorServices S;
    return S;
}

// A nil record or an unknown name gives nil, so callers can test the field alone and need no
// separate check of the record.
TCustomQVField* FieldOf(TCustomQVDBRecord* R, const char* Name) {
    return R ? R->FindField(QString::fromLatin1(Name)) : nullptr;
}

// The picture object linked to R_PictureProp, nil for anything else.
TPictureObject* LinkedPicture(TCustomQVDBRecord* R) {
    return R ? dynamic_cast<TPictureObject*>(R->LinkObject()) : nullptr;
}
}  // namespace

TDM_Graph* DM_Graph() { return Instance; }

// Nothing is registered yet. The module becomes reachable only in DataModuleCreate, where its
// published components are used.
TDM_Graph::TDM_Graph(TComponent* AOwner) : TDataModule(AOwner) {}

TDM_Graph::~TDM_Graph() {
    // The services go before the components they reach.
    if (SystemBlocks() == FBlocks && FBlocks) {
        // Done only when this module's own blocks are in force. DataModuleCreate leaves an
        // instance that was there before in place and installs no services for it, so there is
        // nothing to withdraw in that case.
        RemoveBlockServices();
        SetSystemBlocks(nullptr);
    }
    if (Instance == this) {
        // Cleared first, so that a service called during the steps below finds no module rather
        // than a half-destroyed one.
        Instance = nullptr;
        RemoveGraphBlockEditorHost();
        // The editor services and the units list are reset only if they are still this module's; a
        // replacement installed later is left alone.
        if (&EditorServices() == &Services()) SetEditorServices(nullptr);
        // The plot record and the layer editor hold callbacks that captured this, so they must be
        // gone before the object is.
        SetPlotRecord({});
        SetPlotLayerEditor(nullptr);
        SetPlotCurrentPicture(nullptr);
        SetPlotActiveWindowRect(nullptr);
        if (PictureUnitsLookUp() == LUp_PictureUnits) SetPictureUnitsLookUp(nullptr);
    }
    // Tested apart from Instance: the flag is set only when this module handed its plot job over,
    // whichever module is current now.
    if (FPlotJobHeld) SetCurentPicturePlotData(nullptr);
    // DataModuleDestroy only empties the lists; the list objects themselves are freed here.
    // Deleting nil is harmless, so a module that was never fully created can pass through as well.
    delete TextItems;
    delete GraphItems;
    delete RefPoints;
    TextItems = GraphItems = nullptr;
    RefPoints = nullptr;
}

void TDM_Graph::Notification(TComponent* AComponent, TOperation Operation) {
    TDataModule::Notification(AComponent, Operation);
    // FBlocks is a component that can be freed before the module. With the pointer cleared, the
    // forwarding handlers and NoBlock() fall back to doing nothing or to nil.
    if (Operation == opRemove && AComponent == FBlocks) FBlocks = nullptr;
}

// ---- creation ----

void TDM_Graph::DataModuleCreate(TObject*) {
    // Comes before every other step, because the services installed next find the module through
    // Instance and would otherwise answer with empty strings.
    Instance = this;
    // 1. The kind captions and hints where the objects reach them; the block item editor's frames.
    SetEditorServices(&Services());
    InstallGraphBlockEditorHost();
    // 2. The selection lists.
    TextItems = new TCompareObjectSortedCollection(100);
    GraphItems = new TCompareObjectSortedCollection(100);
    // Text and graphic objects are kept unsorted with duplicates allowed, so objects that compare
    // equal can stand side by side in the selection.
    for (TCompareObjectSortedCollection* L : {TextItems, GraphItems}) {
        L->SetDuplicates(true);
        L->SetSorted(false);
    }
    RefPoints = new TSortPtrCollection(100);
    // Unlike the two lists above, this one refuses duplicates: a reference point is to be listed
    // once.
    RefPoints->SetDuplicates(false);
    RefPoints->SetSorted(false);
    // 3. The selection tables start empty (they are filled as objects are selected).
    InitObjectTables();
    // The glyphs of the kinds and of the lookups' rows (tools/make_resource_images.py).
    if (Glyphs) ImageListGetResource(Glyphs, QStringLiteral("GRAPHGLYPHS"), 16, clFuchsia);
    // 4. Defaults.
    if (TGlobalDrawConfig* G = GlobalDrawConfig()) G->SetDefaults();
    // Defaults go in before step 5. The other way round, they would overwrite the settings just
    // read from the store.
    if (PLO_Plot) PLO_Plot->SetDefaults();
    if (CurentPicturePlotLayout) CurentPicturePlotLayout->SetDefaults();
    // The plot job of the current drawing, which the drawings' plot commands use.
    if (CurentPicturePlotData) {
        CurentPicturePlotData->Caption = QStringLiteral("Dane");
        CurentPicturePlotData->JobTitle = QStringLiteral("Drukowanie rysunku");
        CurentPicturePlotData->PlotingCurentPicture = true;
        // The layout already has its defaults at this point, so the job starts from a complete
        // page description.
        CurentPicturePlotData->SetPictureLayOut(CurentPicturePlotLayout);
        // The job is handed over only after its captions and layout are set. FPlotJobHeld records
        // the hand-over for the destructor.
        SetCurentPicturePlotData(CurentPicturePlotData);
        FPlotJobHeld = true;
        // The preview's layer command edits the drawing's layers in the layer dialog.
        CurentPicturePlotData->OnEditLayers = [](TObject*, TObject*, TObject*&, bool& ApplyToAll, Integer) { ApplyToAll = true; };
    }
    // The plot format dialog and the plot preview window go through the plot record.
    SetPlotRecord({R_PLO_Plot, [this] { AttachPrinterLookUps(); }, [this] { DetachPrinterLookUps(); }});
    // The empty layer name means that no particular layer is asked for. The callback captures this
    // and is therefore withdrawn in the destructor.
    SetPlotLayerEditor([this](TVectPicture* P, Integer Mode) -> TObject* { return EditPictureLayers(P, String(), Mode); });
    // The current picture is asked for at each call, not remembered, so the plot follows the user
    // from one drawing to another.
    SetPlotCurrentPicture([]() -> TObject* { return CurrentPicture(); });
    // The picture units dialog offers the module's units list.
    SetPictureUnitsLookUp(LUp_PictureUnits);
    // Without a configuration or an active window, or when that window is not a TDrawWnd, the
    // result is an empty rectangle.
    SetPlotActiveWindowRect([]() -> TRect {
        TGlobalDrawConfig* G = GlobalDrawConfig();
        auto* W = G ? dynamic_cast<TDrawWnd*>(G->ActiveWindow) : nullptr;
        return W ? W->GetViewRect() : TRect();
    });
    // 5. The configuration records from store 1 (a missing value keeps the field's).
    if (R_GlobalDrawConfig) {
        // The record is linked before it is loaded, so that the stored values have the global
        // configuration to go into. The defaults of step 4 remain where the store holds no value.
        R_GlobalDrawConfig->SetLinkObjectSilent(GlobalDrawConfig());
        R_GlobalDrawConfig->LoadFromRegistry(String(), 1);
    }
    // Must come before step 7, which corrects a store mode read here.
    if (R_RIPVIPConfig) R_RIPVIPConfig->LoadFromRegistry(String(), 1);
    // 6. The colour dialog's own colours.
    if (ColorDialog)
        for (int I = 0; I < 16; ++I) {
            // The settings are kept under the module's name as CustomColor0 to CustomColor15. An
            // absent one comes back as an empty string.
            const String V = ReadSettingString(Name(), QStringLiteral("CustomColor%1").arg(I), 1, String());
            // Blank entries are skipped and leave no gap: with only CustomColor0 and CustomColor2
            // stored, the list gets two colours in a row.
            if (V.trimmed().isEmpty()) continue;
            try {
                // A value that the list rejects with an exception is dropped, and the loop goes on
                // with the next one. A bad setting must not stop the start-up.
                ColorDialog->CustomColors()->Add(V);
            } catch (const std::exception&) {
            }
        }
    // 7. A stored mode below 0 (the empty value included) is the first one.
    if (auto* F = dynamic_cast<TDataLookUpField*>(FieldOf(R_RIPVIPConfig, "PF_DXFDWGAttachedFilesStoreMode")))
        if (F->Value() < 0) F->SetValue(0);
    // 8. and 9. The catalogues from the catalogue folder in force now, silently; the system blocks.
    FBlocks = new TSystemBlocks(this, Cat_SystemBlocks, Cat_RipProg, CatBlocksDlg);
    FBlocks->SetName(QStringLiteral("SystemBlocks"));
    // Only the first instance goes into force and brings its services. A later module still has
    // its own FBlocks, which serves its catalogue handlers.
    if (!SystemBlocks()) {
        SetSystemBlocks(FBlocks);
        InstallBlockServices();
    }
    // Loading after the installation is fine, since the services read the block references at each
    // call. Load also finds the system blocks, so no separate search follows.
    FBlocks->Load(CatDir);
    // 10. Colours only from the lists.
    for (const char* N : {"PF_GPenColor", "PF_GBrushColor"})
        if (auto* F = dynamic_cast<TCustomLookUpField*>(FieldOf(R_GraphItem, N))) F->SetAcceptNotLookUpValues(false);
    // The font colour field sits in the text record, so it is handled apart from the pen and brush
    // colours of R_GraphItem above.
    if (auto* F = dynamic_cast<TCustomLookUpField*>(FieldOf(R_TextItem, "PF_TFontColor"))) F->SetAcceptNotLookUpValues(false);
    // Applies to these two lists only; LUp_Color2 and LUp_LineColor2 keep the setting they came
    // with.
    for (TColorLookUp* L : {LUp_Color, LUp_LineColor})
        if (L) L->SetRGBColors(false);
    // 11. Hidden fields and their columns.
    for (TCustomQVField* F : {FieldOf(R_GraphItem, "PF_BlockSymbol"), FieldOf(R_TextItem, "PF_IdStr"),
                              FieldOf(R_PictureProp, "PF_MonoColor"), FieldOf(R_PictureProp, "PF_PictureColorMode")})
        if (F) F->SetVisible(false);
    // Runs after the fields are hidden, so that the tables count their columns with the new
    // visibility.
    for (TDBTabData* T : {TD_GraphItems, TD_TxtItems})
        if (T) T->CountColumns(false);
}

void TDM_Graph::DataModuleDestroy(TObject*) {
    // The object tables are closed before the selection lists are emptied, in the reverse order of
    // creation. The lists themselves stay allocated until the destructor.
    DoneObjectTables();
    if (TextItems) TextItems->DeleteAll();
    if (GraphItems) GraphItems->DeleteAll();
    if (RefPoints) RefPoints->DeleteAll();
}

// ---- services ----

void TDM_Graph::FindSystemBlocks() {
    // Needed after the items of the system catalogue change, as the references held by FBlocks are
    // plain pointers into it.
    if (FBlocks) FBlocks->FindSystemBlocks();
}

// Reads this module's own blocks, which need not be the instance in force that the installed
// NoBlock provider uses.
TBlock* TDM_Graph::NoBlock() const { return FBlocks ? FBlocks->NoBlock : nullptr; }

// The text is cleared first, so an unknown kind or a missing class list gives an empty caption and
// not the caller's old text.
void TDM_Graph::KindCaption(Byte Kind, String& S) {
    S.clear();
    if (!LUp_Classes) return;
    // The kind is the id of a row, not its position; a negative index means that no row has this
    // id.
    const Integer I = LUp_Classes->IndexOfId(Kind);
    if (I >= 0) S = LUp_Classes->GetItem(I)->GetCaption();
}

void TDM_Graph::KindHint(Byte Kind, String& S) {
    S.clear();
    if (!LUp_Classes) return;
    const Integer I = LUp_Classes->IndexOfId(Kind);
    if (I < 0) return;
    TCustomLookUpItem* Item = LUp_Classes->GetItem(I);
    // A row with caption "Line" and no hint gives "Line"; an unknown kind still gives an empty
    // text, because the method has returned before this.
    S = Item->GetHint().isEmpty() ? Item->GetCaption() : Item->GetHint();
}

void TDM_Graph::GetLayerIdName(Integer, String& S) {
    // No layer list is installed: layers keep their stored names.
    S.clear();
}

// Covers the data windows first and the result windows second. The pipe flag setters and the
// data-result synchronisation call it, so their changes show at once in all listed windows.
void TDM_Graph::RepaintDrawWindows() {
    TGlobalDrawConfig* G = GlobalDrawConfig();
    if (!G) return;
    for (auto* List : {&G->DataDrawWindows(), &G->ResDrawWindows()}) {
        // The loop walks a copy, so that a window list changed by one of the calls does not
        // invalidate the iterator. The copy holds plain pointers: the windows themselves must
        // survive the loop.
        const std::vector<IDrawWindow*> Windows = *List;
        for (IDrawWindow* W : Windows) {
            // The window takes in the new parameters before it is painted, otherwise it could draw
            // once more with the old ones.
            W->DrawParamsChanged();
            W->Repaint();
        }
    }
}

// ---- configuration records ----

void TDM_Graph::PF_DefaultAutoConnectDistChange(TObject*) {
    // The distance in force follows two settings. With a default of 5 it becomes 5 while
    // ConnSupport is on and 0 while it is off; the default itself is kept for the next time.
    if (TGlobalDrawConfig* G = GlobalDrawConfig()) G->AutoConnectDist = G->ConnSupport ? G->DefaultAutoConnectDist : 0;
}

// A field's pull-down handler is called with the control that pulled down (an edit, a cell editor) as
// Sender, never with the field: the field comes from its record.
void TDM_Graph::PF_DefMonoColorPullDown(TObject* Sender, TSetTextEvent OnSetText, const String&, Integer, Integer,
                                        Integer, Integer) {
    TCustomQVField* F = FieldOf(R_GlobalDrawConfig, "PF_DefMonoColor");
    if (!ColorDialog || !F) return;
    const Integer V = F->GetAsInteger();
    // An empty field has no colour of its own, so the dialog opens on 0, which is black.
    ColorDialog->SetColor(TColor(V == EmptyInt ? 0 : V));
    // A cancelled dialog changes nothing. The chosen colour goes back as decimal text, for example
    // "255" for the value 255, through the callback of the control that pulled down.
    if (ColorDialog->Execute() && OnSetText) OnSetText(Sender, String::number(Integer(ColorDialog->Color())));
}

void TDM_Graph::PF_MonoColorPullDown(TObject* Sender, TSetTextEvent, const String&, Integer, Integer, Integer,
                                     Integer) {
    // The field is taken from R_PictureProp by name, for the reason given above: Sender is the
    // control.
    TCustomQVField* F = FieldOf(R_PictureProp, "PF_MonoColor");
    if (!ColorDialog || !F) return;
    const Integer V = F->GetAsInteger();
    ColorDialog->SetColor(TColor(V == EmptyInt ? 0 : V));
    // Here the number is written straight into the field, and the text callback is not used,
    // unlike in PF_DefMonoColorPullDown.
    if (ColorDialog->Execute()) F->SetAsInteger(Integer(ColorDialog->Color()));
    (void)Sender;
}

void TDM_Graph::PF_MonoColorGetText(TObject* Sender, String& Text, bool DisplayText, bool& UseDefaultProc) {
    auto* F = dynamic_cast<TCustomQVField*>(Sender);
    // Only the empty value is handled. For a real colour the method returns with UseDefaultProc
    // untouched, and the standard text appears.
    if (!F || F->GetAsInteger() != EmptyInt) return;
    // For display an empty colour shows entry 10429 of the string table; for editing it is a
    // single space and not an empty string.
    Text = DisplayText ? LoadStr(10429) : QStringLiteral(" ");
    UseDefaultProc = false;
}

void TDM_Graph::PF_MonoColorGetGlyph(TObject* Sender, TBitmap*& Glyph, bool& UseDefaultProc) {
    auto* F = dynamic_cast<TCustomQVField*>(Sender);
    if (!F) return;
    // Black stands in when there is no global configuration to take the default colour from.
    const TColor Default = GlobalDrawConfig() ? GlobalDrawConfig()->DefMonoColor : clBlack;
    const Integer V = F->GetAsInteger();
    // An empty field is not replaced by the default here: MakeColorGlyph receives EmptyInt as the
    // colour and the default beside it.
    Glyph = MakeColorGlyph(V == EmptyInt ? TColor(EmptyInt) : TColor(V), Default, 14, 14);
    UseDefaultProc = false;
}

namespace {
// Value 0 ("Domyślnie") shows the glyph of the default's row; other values their own.
void DefaultRowGlyph(TObject* Sender, TLookUp* List, Integer Default, TBitmap*& Glyph, bool& UseDefaultProc) {
    auto* F = dynamic_cast<TCustomQVField*>(Sender);
    // A value other than 0 leaves Glyph and UseDefaultProc as they are, so the field draws the
    // glyph of its own row.
    if (!F || !List || F->GetAsInteger() != 0) return;
    // With a default of 3, a field at 0 shows the image of the row with id 3. If the list has no
    // such row, the standard glyph is used.
    const Integer I = List->IndexOfId(Default);
    if (I < 0) return;
    TCustomLookUpItem* Item = List->GetItem(I);
    Glyph = GetImageListBitmap(List->GetImages(), Item->GetImageIndex());
    // Reached only when a default row was found, so every earlier return leaves the standard
    // drawing in force.
    UseDefaultProc = false;
}
}  // namespace

void TDM_Graph::PF_PictureColorModeGetGlyph(TObject* Sender, TBitmap*& Glyph, bool& UseDefaultProc) {
    // Without a global configuration the default is 0, so the row with id 0 is looked up itself.
    DefaultRowGlyph(Sender, LUp_ColorMode, GlobalDrawConfig() ? GlobalDrawConfig()->DefColorMode : 0, Glyph,
                    UseDefaultProc);
}

void TDM_Graph::PF_RipPaintModeGetGlyph(TObject* Sender, TBitmap*& Glyph, bool& UseDefaultProc) {
    DefaultRowGlyph(Sender, LUp_RipPaintMode, GlobalDrawConfig() ? GlobalDrawConfig()->DefRipPaintMode : 0, Glyph,
                    UseDefaultProc);
}

// Runs when the record is linked to an object. Anything but a picture object, nil included, leaves
// the visibility of the fields as it was.
void TDM_Graph::R_PicturePropLinkObject(TCustomQVDBRecord* Sender) {
    TPictureObject* P = LinkedPicture(Sender);
    if (!P) return;
    if (TCustomQVField* F = FieldOf(Sender, "PF_RipPaintMode")) F->SetVisible(false);
    // The colour field must match the newly linked picture at once, not only after the mode is
    // next changed. The handler ignores its argument and reads R_PictureProp, so nil will do.
    PF_PictureColorModeChange(nullptr);
}

void TDM_Graph::PF_PictureColorModeChange(TObject*) {
    TPictureObject* P = LinkedPicture(R_PictureProp);
    TCustomQVField* Mono = FieldOf(R_PictureProp, "PF_MonoColor");
    if (!P || !Mono) return;
    // The mode comes from the picture object and not from the field, so the object must already
    // hold the new mode when this runs.
    const Integer Mode = P->GetColorMode();
    // PF_MonoColor is hidden at creation and shown only for modes 7 and 8; going from 7 to 0, for
    // instance, hides it again.
    Mono->SetVisible(Mode == 7 || Mode == 8);
}

// The creation date is written the Polish way whatever locale the process has: the process-wide formats
// follow the environment, and a server started without LANG (or with C) took Qt's C locale, which writes
// "14 Dec 2026 21:12:05".
static String PolishDateTimeText(TDateTime V) {
    // Built once and kept, since the locale is fixed and the text is asked for each time the field
    // is shown.
    static const QLocale Polish(QLocale::Polish, QLocale::Poland);
    const QDateTime D = DateTimeToQDateTime(V);
    // Date and time are formatted separately, both in the short form of this locale, and joined by
    // one space.
    return Polish.toString(D.date(), QLocale::ShortFormat) + QStringLiteral(" ") +
           Polish.toString(D.time(), QLocale::ShortFormat);
}

void TDM_Graph::PF_DateTimeGetText(TObject* Sender, String& Text, bool, bool& UseDefaultProc) {
    auto* F = dynamic_cast<TCustomQVField*>(Sender);
    if (!F) return;
    const double V = F->GetAsFloat();
    // Set even for an empty date, so that the standard conversion does not print the EmptyFloat
    // marker as if it were a date.
    UseDefaultProc = false;
    // The exact comparison is intended: EmptyFloat is a marker that is stored and read back, not a
    // computed value.
    Text = V == EmptyFloat ? String() : PolishDateTimeText(V);
}

// Generates the text getter, text setter and pull-down of one file name field. Variable is an
// expression evaluated inside the handlers at each call, so the current drawing state is used. The
// dialog works on a copy of the text, and the chosen name reaches Variable only through OnSetText
// and the setter; a cancelled dialog leaves it unchanged.
#define ARD_FILE_FIELD(Field, Variable, Dialog)                                                                   \
    void TDM_Graph::Field##GetText(TObject*, String& Text, bool, bool& UseDefaultProc) {                          \
        Text = Variable;                                                                                          \
        UseDefaultProc = false;                                                                                   \
    }                                                                                                             \
    void TDM_Graph::Field##SetText(TObject*, const String& Text, bool& UseDefaultProc) {                          \
        Variable = Text;                                                                                          \
        UseDefaultProc = false;                                                                                   \
    }                                                                                                             \
    void TDM_Graph::Field##PullDown(TObject* Sender, TSetTextEvent OnSetText, const String& Text, Integer, Integer, \
                                    Integer, Integer) {                                                           \
        String Name = Text;                                                                                       \
        if (Dialog(Name) && OnSetText) OnSetText(Sender, Name);                                                   \
    }

// The pasted names, such as PF_WinPicFileNameGetText, must equal those in the class table above.
// This field picks a file to open, the two below a file to save to.
ARD_FILE_FIELD(PF_WinPicFileName, DrawState().LastPictureFileName, OpenDrawingFileDialog)
ARD_FILE_FIELD(PF_DXFDWGFileName, DrawState().LastDXFDWGFileName, SaveDXFDWGFileDialog)
ARD_FILE_FIELD(PF_EMFWMFFileName, DrawState().LastEMFWMFFileName, SaveEMFWMFFileDialog)
#undef ARD_FILE_FIELD

#define ARD_PIPE_FLAG(Field, Flag)                                                 \
    void TDM_Graph::Field##GetValue(TObject*, bool& Value) { Value = Flag; }       \
    void TDM_Graph::Field##SetValue(TObject*, bool Value) {                        \
        if (Flag == Value) return;                                                 \
        Flag = Value;                                                              \
        RepaintDrawWindows();                                                      \
    }

ARD_PIPE_FLAG(PF_PaintPipeFlowDir, PaintPipeFlowDir)
ARD_PIPE_FLAG(PF_PaintPipeInsul, PaintPipeInsul)
ARD_PIPE_FLAG(PF_PaintCritItems, PaintCritItems)
#undef ARD_PIPE_FLAG

void TDM_Graph::PF_SynchroDataResChange(TObject*) { RepaintDrawWindows(); }

void TDM_Graph::LUp_ColorEditItems(TObject* Sender, TSetTextEvent OnSetText) {
    // The dialog opens on the colour it last held, as no starting colour is set here. The choice
    // is passed on as a decimal number; cancelling passes nothing.
    if (ColorDialog && ColorDialog->Execute() && OnSetText) OnSetText(Sender, String::number(Integer(ColorDialog->Color())));
}

// ---- the system blocks catalogue ----

void TDM_Graph::Cat_SystemBlocksGetNewItem(TObject*, TCatItem*& NewItem) { NewItem = new TBlock(0); }

// Inserting is allowed for whatever item is offered.
void TDM_Graph::Cat_SystemBlocksInsertItem(TObject*, TCatItem*, bool& CanDoIt) { CanDoIt = true; }

void TDM_Graph::Cat_SystemBlocksLoadItems(TObject*, String&, TFileVerInfo*&, bool& UseDefaultRutine) {
    // The standard loading does the work; the file name and version arguments are left unchanged.
    UseDefaultRutine = true;
}

void TDM_Graph::Cat_SystemBlocksGetFormEx(TObject* Sender, TCatDisplayMode Mode, TCatItem* CatItem, TComponent*& Form) {
    // The adopting constructor of TSystemBlocks installs no handlers, so the events of the
    // resource's catalogue arrive here and are passed on. Without FBlocks the caller's Form stays
    // as it was.
    if (FBlocks) FBlocks->Cat_SystemBlocksGetFormEx(Sender, Mode, CatItem, Form);
}

void TDM_Graph::Cat_SystemBlocksItemSelChange(TObject* Sender, TCatItem* NewItem, bool GetDataFromItem) {
    // Passed on in the same way, so that the block form tracked by FBlocks follows the selected
    // item.
    if (FBlocks) FBlocks->Cat_SystemBlocksItemSelChange(Sender, NewItem, GetDataFromItem);
}

void TDM_Graph::Cat_SystemBlocksDrawCatItem(TWinControl* Control, TCanvas* Canvas, TCatItem* CatItem, TRect Rect,
                                            Integer State, Integer, bool& UseDefaultRutine) {
    // The row is drawn completely by DrawBlockCatItem; the standard drawing on top of it would
    // cover the block.
    UseDefaultRutine = false;
    DrawBlockCatItem(Control, Canvas, CatItem, Rect, State);
}

void TDM_Graph::Cat_SystemBlocksMeasureCatItem(TWinControl*, TCanvas*, TCatItem*, Integer& Height, Integer) {
    // The fixed height belongs to the drawing routine above. TSystemBlocks sets the same pair of
    // handlers for a catalogue it makes itself, so a change here is needed there too.
    Height = BlockCatItemHeight;
}
