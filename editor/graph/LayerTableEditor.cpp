/*
 * Runs a dialog that edits a list of layers in a table, with a sample of the current layer beside
 * it. Mode decides which buttons, columns and row commands are offered. The rows come from Layers
 * through the TD_Layers handlers, while the columns belong to the module's shared layer record, so
 * the form adjusts that record on creation and puts it back on destruction. The module's LayerList
 * points at the edited list from construction until the form closes or is freed. Entering a cell
 * refreshes the sample and the state of the buttons.
 */
#include "LayerTableEditor.h"

#include "DMGraph.h"

#include "components/GeneratedLookUps.h"
#include "components/Split.h"
#include "drawing/Layer.h"
#include "drawing/VectPicture.h"
#include "editor/window/EditorTools.h"
#include "objects/Collections.h"
#include "objects/tools/FormPlacement.h"
#include "objects/tools/Messages.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/StringTable.h"
#include "tables/DBTab.h"
#include "tables/TabView.h"

BEGIN_CLASS(TF_Layers, TBar_Form)
    PUBLISHED_FIELD("P_Buttons", &TF_Layers::P_Buttons)
    PUBLISHED_FIELD("Tab1", &TF_Layers::Tab1)
    PUBLISHED_FIELD("TD_Layers", &TF_Layers::TD_Layers)
    PUBLISHED_FIELD("Btn_Add", &TF_Layers::Btn_Add)
    PUBLISHED_FIELD("Btn_Remove", &TF_Layers::Btn_Remove)
    PUBLISHED_FIELD("SBtn_Up", &TF_Layers::SBtn_Up)
    PUBLISHED_FIELD("SBtn_Down", &TF_Layers::SBtn_Down)
    PUBLISHED_FIELD("Btn_StandardLayers", &TF_Layers::Btn_StandardLayers)
    PUBLISHED_FIELD("Btn_LayerStyles", &TF_Layers::Btn_LayerStyles)
    PUBLISHED_FIELD("Btn_Select", &TF_Layers::Btn_Select)
    PUBLISHED_FIELD("Btn_Ok", &TF_Layers::Btn_Ok)
    PUBLISHED_FIELD("Btn_Cancel", &TF_Layers::Btn_Cancel)
    PUBLISHED_FIELD("Btn_Close", &TF_Layers::Btn_Close)
    PUBLISHED_FIELD("Btn_Help", &TF_Layers::Btn_Help)
    PUBLISHED_FIELD("S_SampleRect", &TF_Layers::S_SampleRect)
    PUBLISHED_FIELD("S_SampleLine", &TF_Layers::S_SampleLine)
    PUBLISHED_FIELD("L_Sample", &TF_Layers::L_Sample)
    PUBLISHED_METHOD("FormCreate", &TF_Layers::FormCreate)
    PUBLISHED_METHOD("FormActivate", &TF_Layers::FormActivate)
    PUBLISHED_METHOD("FormClose", &TF_Layers::FormClose)
    PUBLISHED_METHOD("FormDestroy", &TF_Layers::FormDestroy)
    PUBLISHED_METHOD("FormResize", &TF_Layers::FormResize)
    PUBLISHED_METHOD("Btn_AddClick", &TF_Layers::Btn_AddClick)
    PUBLISHED_METHOD("Btn_RemoveClick", &TF_Layers::Btn_RemoveClick)
    PUBLISHED_METHOD("SBtn_UpClick", &TF_Layers::SBtn_UpClick)
    PUBLISHED_METHOD("SBtn_DownClick", &TF_Layers::SBtn_DownClick)
    PUBLISHED_METHOD("Btn_SelectClick", &TF_Layers::Btn_SelectClick)
    PUBLISHED_METHOD("Btn_StandardLayersClick", &TF_Layers::Btn_StandardLayersClick)
    PUBLISHED_METHOD("TD_LayersGetCount", &TF_Layers::TD_LayersGetCount)
    PUBLISHED_METHOD("TD_LayersGetRecordLinkedObject", &TF_Layers::TD_LayersGetRecordLinkedObject)
    PUBLISHED_METHOD("TD_LayersCellEnter", &TF_Layers::TD_LayersCellEnter)
    PUBLISHED_METHOD("TD_LayersInsRow", &TF_Layers::TD_LayersInsRow)
    PUBLISHED_METHOD("TD_LayersDelRow", &TF_Layers::TD_LayersDelRow)
END_CLASS

namespace {
constexpr Integer MsgDeleteLayer = 10366, MsgCannotRemove = 20117, MsgStandardLayers = 10424;

// Nil without the module, without its layer record or for an unknown name, so callers test the
// result before using it.
TCustomQVField* LayerField(const char* Name) {
    TDM_Graph* G = DM_Graph();
    return G && G->R_Layer ? G->R_Layer->FindField(QString::fromLatin1(Name)) : nullptr;
}

// The record is shared, so it must not stay linked to a layer of a list that is about to change
// hands or go away.
void UnlinkLayerRecord() {
    if (TDM_Graph* G = DM_Graph(); G && G->R_Layer) G->R_Layer->SetLinkObjectSilent(nullptr);
}

// The base layer is recognised by its name "0" alone, not by its position in the list.
bool IsBaseLayer(TCustomLayer* L) { return L && L->GetName() == QLatin1String("0"); }
}  // namespace

TF_Layers::TF_Layers(TComponent* AOwner, TObjectCollection* ALayers, TObjectCollection* AStandardLayers,
                     TCustomLayer* ACurrentLayer, Byte AMode)
    : TBar_Form(AOwner), Layers(ALayers), StandardLayers(AStandardLayers), CurrentLayer(ACurrentLayer), Mode(AMode) {
    UnlinkLayerRecord();
    if (TDM_Graph* G = DM_Graph()) {
        SavedLayerList = G->LayerList;
        G->LayerList = Layers;
    }
}

TF_Layers::~TF_Layers() {
    // Closing without FormClose (freed while shown) still puts the module's list back.
    if (TDM_Graph* G = DM_Graph(); G && G->LayerList == Layers && Layers) G->LayerList = SavedLayerList;
}

// Rows outside the list give nil, and so does an entry that is not a layer. The table handlers
// rely on this for an empty list and for a current row of -1.
TCustomLayer* TF_Layers::RowLayer(Integer Row) const {
    return Layers && Row >= 0 && Row < Layers->Count() ? dynamic_cast<TCustomLayer*>(Layers->At(Row)) : nullptr;
}

void TF_Layers::FormCreate(TObject*) {
    // Owned by F_PictureProp, the form does not take up its stored placement.
    if (!Owner() || Owner()->Name() != QLatin1String("F_PictureProp")) LoadFormPlacement(this, 1);
    // Modes 0, 1 and 3 offer a choice of layer; modes 0 to 3 also add, remove and move rows, so
    // mode 2 edits without selecting. Mode 5 is read-only and mode 6 ends with OK or Cancel.
    const bool Select = Mode == 0 || Mode == 1 || Mode == 3;
    const bool Rows = Mode <= 3;
    Btn_Select->SetVisible(Select);
    for (TControl* C : std::initializer_list<TControl*>{Btn_Add, Btn_Remove, SBtn_Up, SBtn_Down}) C->SetVisible(Rows);
    Btn_Ok->SetVisible(Mode == 6);
    Btn_Cancel->SetVisible(Mode == 6);
    Tab1->SetReadOnly(Mode == 5);
    // Hiding the buttons is not enough: the table has its own insert and delete commands, which
    // would still reach these handlers.
    if (Mode >= 4) {
        TD_Layers->OnInsRow = nullptr;
        TD_Layers->OnDelRow = nullptr;
    }
    Btn_StandardLayers->SetVisible(StandardLayers != nullptr);
    TDM_Graph* G = DM_Graph();
    if (G && G->R_Layer) {
        if (auto* Name = LayerField("PF_LName")) Name->SetTabDisplayLength(Mode == 6 ? 50 : 32);
        for (const char* N : {"PF_LPenStyle", "PF_LBrushColor", "PF_LFontName", "PF_LFontStyle", "PF_LFontSize",
                              "PF_LFrozen", "PF_UserLayer"})
            if (auto* F = LayerField(N)) F->SetVisible(Mode != 6);
        // In mode 6 the pen colour is a drawing colour index, so it needs the other lookup. The
        // cast gives both branches of the conditional a common type.
        if (auto* F = LayerField("PF_LPenColor"))
            F->SetLookUp(Mode == 6 ? static_cast<TCustomLookUp*>(G->LUp_DWGColor) : G->LUp_LineColor2);
        TD_Layers->SetQVDBRecord(G->R_Layer);
    }
    TD_Layers->SetColMask(0x0FFFFFFF);
    // Columns are counted only once the fields have their final visibility and the record is
    // attached.
    TD_Layers->CountColumns(false);
    TD_Layers->DataChanged();
}

void TF_Layers::FormActivate(TObject*) {
    Integer Row = Layers && CurrentLayer ? Layers->IndexOf(CurrentLayer) : -1;
    // A missing current layer, or one not in the list, falls back to the first row.
    if (Row < 0) Row = 0;
    Tab1->GoToCell(Row, 1);
    // Called directly so that the sample and the buttons are set even if the move to the cell
    // reports nothing, as when the table already stands there.
    TD_LayersCellEnter(TD_Layers, Row, 1);
    if (!Tab1->ReadOnly()) Tab1->ShowEditor();
}

void TF_Layers::FormClose(TObject*, TCloseAction&) {
    if (TDM_Graph* G = DM_Graph()) G->LayerList = SavedLayerList;
    SaveFormPlacement(this, 1);
}

void TF_Layers::FormDestroy(TObject*) {
    UnlinkLayerRecord();
    // The record's fields go back to what other tables of the record expect.
    if (TDM_Graph* G = DM_Graph(); G && G->R_Layer && Mode == 6) {
        if (auto* Name = LayerField("PF_LName")) Name->SetTabDisplayLength(32);
        for (const char* N : {"PF_LPenStyle", "PF_LBrushColor", "PF_LFontName", "PF_LFontStyle", "PF_LFontSize",
                              "PF_LFrozen", "PF_UserLayer"})
            if (auto* F = LayerField(N)) F->SetVisible(true);
        if (auto* F = LayerField("PF_LPenColor")) F->SetLookUp(G->LUp_LineColor2);
    }
}

void TF_Layers::FormResize(TObject*) {
    // A borderless form hides these buttons at each resize, which also overrides the visibility
    // FormCreate gave Btn_Select.
    if (BorderStyle() != bsNone) return;
    Btn_Close->SetVisible(false);
    Btn_Help->SetVisible(false);
    Btn_Select->SetVisible(false);
}

void TF_Layers::Btn_AddClick(TObject*) {
    Tab1->GoToRow(Tab1->Current().Y);
    // Goes through the table's command instead of changing Layers here, so that TD_LayersInsRow
    // can refuse and the table learns of the new row.
    Tab1->InsertRowCommand();
}

void TF_Layers::Btn_RemoveClick(TObject*) {
    Tab1->GoToRow(Tab1->Current().Y);
    Tab1->DeleteRowCommand();
}

// Moves the current layer by Delta rows. A target outside the list is ignored: with 4 layers, row
// 3 and Delta 1 give To = 4, and nothing happens.
void TF_Layers::MoveCurrent(Integer Delta) {
    const Integer R = Tab1->Current().Y, To = R + Delta;
    if (!Layers || R < 0 || To < 0 || To >= Layers->Count() || R >= Layers->Count()) return;
    // The editor belongs to a row position, so it is closed before another layer takes that
    // position.
    Tab1->CloseEditor();
    Layers->MoveItem(R, To);
    // Only the rows between the old and the new place are redrawn; moving row 2 up redraws rows 1
    // and 2.
    TD_Layers->InvalidateCells(0, std::min(R, To), 255, std::max(R, To), true);
    Tab1->GoToCell(To, std::max(0, Tab1->Current().X));
    // Up and Down depend on the row number, so they are worked out again for the new position.
    TD_LayersCellEnter(TD_Layers, To, Tab1->Current().X);
}

void TF_Layers::SBtn_UpClick(TObject*) { MoveCurrent(-1); }
void TF_Layers::SBtn_DownClick(TObject*) { MoveCurrent(1); }

void TF_Layers::Btn_SelectClick(TObject*) {
    // Closed first, so that editing is over before the layer is taken as the result. CurrentLayer
    // holds the choice for the caller, nil if the row has no layer.
    Tab1->CloseEditor();
    CurrentLayer = RowLayer(Tab1->Current().Y);
    SetModalResult(mrOk);
}

// Copies the attributes of each standard layer to the layer of the same name, adding one where
// none exists. Any answer but Yes leaves the list as it was.
void TF_Layers::Btn_StandardLayersClick(TObject*) {
    if (!StandardLayers || !Layers || AskYesNo(MsgStandardLayers) != IDYES) return;
    for (TObject* O : *StandardLayers) {
        auto* S = dynamic_cast<TCustomLayer*>(O);
        if (!S) continue;
        // Searches the list afresh for each standard layer, since earlier passes may have added to
        // it. Names must match exactly.
        auto Find = [&]() -> TCustomLayer* {
            for (TObject* X : *Layers)
                if (auto* L = dynamic_cast<TCustomLayer*>(X); L && L->GetName() == S->GetName()) return L;
            return nullptr;
        };
        TCustomLayer* Target = Find();
        // A missing layer is added only where the mode shows Add, and only to a list that has a
        // row to insert before; otherwise that standard layer is skipped.
        if (!Target && Btn_Add->Visible() && Layers->Count() > 0) {
            const Integer Last = Layers->Count() - 1;
            Tab1->GoToRow(Last);
            Tab1->InsertRowCommand();
            // The new layer went in before the last one: it moves to the end.
            if (Layers->Count() > Last + 1) {
                Target = RowLayer(Last);
                Layers->MoveItem(Last, Last + 1);
            }
        }
        if (Target) CopyLayerAttributes(S, Target);
    }
    TD_Layers->DataChanged();
    // The attributes were written straight to the layers, past the table's editing, so the change
    // is flagged by hand.
    TD_Layers->Modified = true;
}

void TF_Layers::TD_LayersGetCount(TObject*, Integer& Count) { Count = Layers ? Layers->Count() : 0; }

void TF_Layers::TD_LayersGetRecordLinkedObject(TObject*, Integer Row, TObject*& Obj) { Obj = RowLayer(Row); }

void TF_Layers::TD_LayersCellEnter(TObject*, Integer Row, Integer) {
    TCustomLayer* L = RowLayer(Row);
    // Removal only where the mode offers it: the hidden buttons of modes 4 to 6 mean the layers stay.
    TD_Layers->OnDelRow = L && L->CanRemove() && EditsRows()
                              ? TLineEvent([this](TObject* S, Integer R, bool& Ok) { TD_LayersDelRow(S, R, Ok); })
                              : TLineEvent();
    if (L) {
        // In mode 6 PenColor is an index that has to be turned into a colour, with 300 clamped to
        // 255; in the other modes it is the colour itself.
        const TColor Pen = Mode == 6 ? TDWGColorLookUp::DrawingColor(std::clamp(L->PenColor, 0, 255)) : TColor(L->PenColor);
        for (TQVShape* S : {S_SampleRect, S_SampleLine}) {
            S->Pen()->SetColor(Pen);
            S->Pen()->SetWidth(std::max(1, L->PenWidth));
            // The clamp keeps an out-of-range number in the layer from being cast to a pen style
            // that does not exist.
            S->Pen()->SetStyle(TPenStyle(std::clamp<Integer>(L->PenStyle, 0, 6)));
        }
        S_SampleRect->Brush()->SetColor(TColor(L->BrushColor));
        L_Sample->Font()->SetName(L->FontName);
        L_Sample->Font()->SetSize(std::clamp(L->FontSize, 2, 72));
        L_Sample->Font()->SetStyle(TFontStyles::FromBits(L->FontStyle));
        L_Sample->Font()->SetColor(Pen);
    }
    Btn_Add->SetEnabled(bool(TD_Layers->OnInsRow));
    Btn_Remove->SetEnabled(bool(TD_Layers->OnDelRow));
    // Select normally needs a removable layer or the base layer; mode 3 accepts any row.
    Btn_Select->SetEnabled(Btn_Remove->Enabled() || IsBaseLayer(L) || Mode == 3);
    // User layers and the base layer can change places. The first row cannot go up nor the last
    // one down: of 5 rows, row 4 has Down disabled.
    const bool Movable = L && (L->UserLayer() || IsBaseLayer(L));
    SBtn_Up->SetEnabled(Movable && Row > 0);
    SBtn_Down->SetEnabled(Movable && Layers && Row < Layers->Count() - 1);
}

void TF_Layers::TD_LayersInsRow(TObject*, Integer Row, bool& IsOk) {
    // Refusal is the default, so each early return leaves the row uninserted.
    IsOk = false;
    if (!Layers || !(TD_Layers->MultiLineType & 0x10)) return;
    auto* First = Layers->Count() > 0 ? dynamic_cast<TLayer*>(Layers->At(0)) : nullptr;
    // A drawing's layers: also the first one of a drawing without user layers (a block) joins the drawing.
    TVectPicture* Drawing = First ? First->Picture : Picture;
    String Name;
    MakeUniqueLayerName(Layers, Name);
    // The new layer takes the type the list calls for: TLayer when it belongs to a drawing, a
    // plain TCustomLayer otherwise. Its name is made unique before it joins the list.
    TCustomLayer* New = First || Drawing ? new TLayer() : new TCustomLayer();
    New->SetName(Name);
    // A row past the end goes through Insert; a negative one, as in a table without a current row,
    // is taken as 0.
    if (Row >= Layers->Count())
        Layers->Insert(New);
    else
        Layers->AtInsert(std::max(Row, 0), New);
    if (auto* L = dynamic_cast<TLayer*>(New); L && Drawing) L->SetPicture(Drawing);
    IsOk = true;
}

void TF_Layers::TD_LayersDelRow(TObject*, Integer Row, bool& IsOk) {
    IsOk = false;
    TCustomLayer* L = RowLayer(Row);
    if (!Layers || !L) return;
    if (!L->CanRemove()) {
        ShowErrorFmt(MsgCannotRemove, {L->GetName()});
        // Checked again here although OnDelRow is normally unset for such layers; the user gets a
        // message and IsOk stays false.
        return;
    }
    if (AskYesNoFmt(MsgDeleteLayer, {L->GetName(), L->GetName()}) != IDYES) return;
    // Freed while still in its drawing: the drawing then tells its windows and tables of each object.
    Layers->Delete(L);
    // The dialog's result must not point at a freed layer, so it is cleared before the layer is
    // destroyed.
    if (CurrentLayer == L) CurrentLayer = nullptr;
    FreeObject(L);
    IsOk = true;
}
