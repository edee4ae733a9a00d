#pragma once
// The editor module's object tables, layer and plot fields: what other files need of them.
//
// The dialogs the cells open (font name, reference-point options, picture scaling) belong to the
// editor's dialog files; they install themselves here. Without one the cell's button does nothing and
// ScalePictureObject answers false.
#include "platform/core/Types.h"

#include <functional>

class TGraphObject;

// The font-name dialog started at Name; OfferLayerEntry adds "Jak warstwa". True on OK (Name is chosen).
std::function<bool(String& Name, bool OfferLayerEntry)>& SelectFontNameDialog();
// The reference-point options dialog on Options. True on OK.
std::function<bool(Integer& Options)>& RefPointsOptionsDialog();
// The picture scaling dialog on a clone of a picture object placed at the origin. True on OK.
std::function<bool(TGraphObject* Clone)>& PictureScaleDialog();

// Whether Obj is a text object whose text has lines (joined by "|").
class TObject;
bool IsMultiLineTextObject(TObject* Obj);

// Registers the string table and the form classes of the object tables and the layer dialog.
void InitializeGraphTables();

// Fills the picture's text objects from Record's fields (by IdStr = the field's name).
class TCustomQVDBRecord;
class TVectPicture;
void FillPictureTextsFromRecord(TCustomQVDBRecord* Record, TVectPicture* Picture, bool WithOwners);

// The published handlers of the object tables, for the module's class registration.
#define ARD_GRAPH_TABLES_METHODS                                                                          \
    PUBLISHED_METHOD("TD_TxtItemsGetCount", &TDM_Graph::TD_TxtItemsGetCount)                              \
    PUBLISHED_METHOD("TD_GraphItemsGetCount", &TDM_Graph::TD_GraphItemsGetCount)                          \
    PUBLISHED_METHOD("TD_RefPointsGetCount", &TDM_Graph::TD_RefPointsGetCount)                            \
    PUBLISHED_METHOD("TD_ItemsGetRecordLinkedObject", &TDM_Graph::TD_ItemsGetRecordLinkedObject)          \
    PUBLISHED_METHOD("TD_ItemsCellEnter", &TDM_Graph::TD_ItemsCellEnter)                                  \
    PUBLISHED_METHOD("TD_ItemsChangeCell", &TDM_Graph::TD_ItemsChangeCell)                                \
    PUBLISHED_METHOD("TD_ItemsMultiLine", &TDM_Graph::TD_ItemsMultiLine)                                  \
    PUBLISHED_METHOD("TD_ItemsOwnerDrawCell", &TDM_Graph::TD_ItemsOwnerDrawCell)                          \
    PUBLISHED_METHOD("TD_TxtItemsChangeCellText", &TDM_Graph::TD_TxtItemsChangeCellText)                  \
    PUBLISHED_METHOD("R_TextItemLinkObject", &TDM_Graph::R_TextItemLinkObject)                            \
    PUBLISHED_METHOD("PF_TFontNameChange", &TDM_Graph::PF_TFontNameChange)                                \
    PUBLISHED_METHOD("PF_TFontNameGetText", &TDM_Graph::PF_TFontNameGetText)                              \
    PUBLISHED_METHOD("PF_TFontSizeGetText", &TDM_Graph::PF_TFontSizeGetText)                              \
    PUBLISHED_METHOD("PF_TFontSizeSetText", &TDM_Graph::PF_TFontSizeSetText)                              \
    PUBLISHED_METHOD("PF_TFontSizeCheckText", &TDM_Graph::PF_TFontSizeCheckText)                          \
    PUBLISHED_METHOD("PF_TFontColorSetText", &TDM_Graph::PF_TFontColorSetText)                            \
    PUBLISHED_METHOD("PF_TFontNamePullDown", &TDM_Graph::PF_TFontNamePullDown)                            \
    PUBLISHED_METHOD("PF_TFontNameHelp", &TDM_Graph::PF_TFontNameHelp)                                    \
    PUBLISHED_METHOD("PF_TLayerNamePullDown", &TDM_Graph::PF_TLayerNamePullDown)                          \
    PUBLISHED_METHOD("PF_TLayerNameHelp", &TDM_Graph::PF_TLayerNameHelp)                                  \
    PUBLISHED_METHOD("PF_GPicturePropPullDown", &TDM_Graph::PF_GPicturePropPullDown)                      \
    PUBLISHED_METHOD("PF_RelatedClassChange", &TDM_Graph::PF_RelatedClassChange)                          \
    PUBLISHED_METHOD("PF_OptionsGetText", &TDM_Graph::PF_OptionsGetText)                                  \
    PUBLISHED_METHOD("PF_OptionsSetText", &TDM_Graph::PF_OptionsSetText)                                  \
    PUBLISHED_METHOD("PF_OptionsCheckText", &TDM_Graph::PF_OptionsCheckText)                              \
    PUBLISHED_METHOD("PF_OptionsPullDown", &TDM_Graph::PF_OptionsPullDown)                                \
    PUBLISHED_METHOD("PF_TTextGetTabCellStyle", &TDM_Graph::PF_TTextGetTabCellStyle)                      \
    PUBLISHED_METHOD("PF_TAlignGetTabCellStyle", &TDM_Graph::PF_TAlignGetTabCellStyle)                    \
    PUBLISHED_METHOD("PF_TFontColorGetTabCellStyle", &TDM_Graph::PF_TFontColorGetTabCellStyle)            \
    PUBLISHED_METHOD("PF_GFilledGetTabCellStyle", &TDM_Graph::PF_GFilledGetTabCellStyle)                  \
    PUBLISHED_METHOD("PF_GPenGetTabCellStyle", &TDM_Graph::PF_GPenGetTabCellStyle)                        \
    PUBLISHED_METHOD("PF_GBrushColorGetTabCellStyle", &TDM_Graph::PF_GBrushColorGetTabCellStyle)          \
    PUBLISHED_METHOD("PF_GPicturePropGetTabCellStyle", &TDM_Graph::PF_GPicturePropGetTabCellStyle)        \
    PUBLISHED_METHOD("PF_BlockSymbolGetTabCellStyle", &TDM_Graph::PF_BlockSymbolGetTabCellStyle)          \
    PUBLISHED_METHOD("PF_LGetTabCellStyle", &TDM_Graph::PF_LGetTabCellStyle)                              \
    PUBLISHED_METHOD("PF_LGlyphGetGlyph", &TDM_Graph::PF_LGlyphGetGlyph)                                  \
    PUBLISHED_METHOD("PF_LNameCheckText", &TDM_Graph::PF_LNameCheckText)                                  \
    PUBLISHED_METHOD("PF_LPenColorSetText", &TDM_Graph::PF_LPenColorSetText)                              \
    PUBLISHED_METHOD("PF_LBrushColorSetText", &TDM_Graph::PF_LBrushColorSetText)                          \
    PUBLISHED_METHOD("PF_LFontNameSetText", &TDM_Graph::PF_LFontNameSetText)                              \
    PUBLISHED_METHOD("PF_LFontSizeSetText", &TDM_Graph::PF_LFontSizeSetText)                              \
    PUBLISHED_METHOD("PF_LFontNamePullDown", &TDM_Graph::PF_LFontNamePullDown)                            \
    PUBLISHED_METHOD("PF_LFontNameHelp", &TDM_Graph::PF_LFontNameHelp)                                    \
    PUBLISHED_METHOD("PF_PrinterIndexChange", &TDM_Graph::PF_PrinterIndexChange)                          \
    PUBLISHED_METHOD("PF_OrientationChange", &TDM_Graph::PF_OrientationChange)                            \
    PUBLISHED_METHOD("PF_PortraitGetValue", &TDM_Graph::PF_PortraitGetValue)                              \
    PUBLISHED_METHOD("PF_PortraitSetValue", &TDM_Graph::PF_PortraitSetValue)                              \
    PUBLISHED_METHOD("PF_LandscapeGetValue", &TDM_Graph::PF_LandscapeGetValue)                            \
    PUBLISHED_METHOD("PF_LandscapeSetValue", &TDM_Graph::PF_LandscapeSetValue)                            \
    PUBLISHED_METHOD("PF_PlotToFileNameGetText", &TDM_Graph::PF_PlotToFileNameGetText)                    \
    PUBLISHED_METHOD("PF_PlotToFileNameSetText", &TDM_Graph::PF_PlotToFileNameSetText)                    \
    PUBLISHED_METHOD("PF_PlotToFileNamePullDown", &TDM_Graph::PF_PlotToFileNamePullDown)                  \
    PUBLISHED_METHOD("PF_PlotPipeFlowDirGetValue", &TDM_Graph::PF_PlotPipeFlowDirGetValue)                \
    PUBLISHED_METHOD("PF_PlotPipeFlowDirSetValue", &TDM_Graph::PF_PlotPipeFlowDirSetValue)                \
    PUBLISHED_METHOD("PF_PlotPipeInsulGetValue", &TDM_Graph::PF_PlotPipeInsulGetValue)                    \
    PUBLISHED_METHOD("PF_PlotPipeInsulSetValue", &TDM_Graph::PF_PlotPipeInsulSetValue)                    \
    PUBLISHED_METHOD("PF_PlotCritItemsGetValue", &TDM_Graph::PF_PlotCritItemsGetValue)                    \
    PUBLISHED_METHOD("PF_PlotCritItemsSetValue", &TDM_Graph::PF_PlotCritItemsSetValue)
