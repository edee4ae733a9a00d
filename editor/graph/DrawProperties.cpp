/*
 * Runs the modal dialog for the settings of one drawing window, the global drawing settings and
 * the current layer. BindControls ties the controls to fields of two records held by DM_Graph;
 * SetWindow then points the window record at the config of the given window and disables what may
 * not be changed there. FormCloseQuery checks and writes both records on mrOk. The window record
 * is shared and not owned by the form, so RunDrawProperties unlinks it once the dialog ends.
 */
#include "DrawProperties.h"

#include "DMGraph.h"
#include "components/DBControls.h"
#include "components/ExtCheckBox.h"
#include "components/LookUpControls.h"
#include "components/Records.h"
#include "components/Split.h"
#include "components/TextFields.h"
#include "drawing/Layer.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "editor/window/DrawWnd.h"
#include "editor/window/Rulers.h"
#include "objects/tools/FormPlacement.h"
#include "objects/tools/Evaluator.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/Reflection.h"
#include "platform/graphics/Colors.h"

#include <algorithm>
#include <vector>

BEGIN_CLASS(TF_DrawProperties, TBar_Form)
    PUBLISHED_FIELD("L_Scale", &TF_DrawProperties::L_Scale)
    PUBLISHED_FIELD("ED_Scale", &TF_DrawProperties::ED_Scale)
    PUBLISHED_FIELD("UL_Scale", &TF_DrawProperties::UL_Scale)
    PUBLISHED_FIELD("L_Layers", &TF_DrawProperties::L_Layers)
    PUBLISHED_FIELD("CBX_Layers", &TF_DrawProperties::CBX_Layers)
    PUBLISHED_FIELD("Btn_EditLayers", &TF_DrawProperties::Btn_EditLayers)
    PUBLISHED_FIELD("Btn_SetDefaultProperites", &TF_DrawProperties::Btn_SetDefaultProperites)
    PUBLISHED_FIELD("GB_Selection", &TF_DrawProperties::GB_Selection)
    PUBLISHED_FIELD("CB_SelectedObjectColor", &TF_DrawProperties::CB_SelectedObjectColor)
    PUBLISHED_FIELD("CB_FoundObjectColor", &TF_DrawProperties::CB_FoundObjectColor)
    PUBLISHED_FIELD("CB_FoundSelObjectColor", &TF_DrawProperties::CB_FoundSelObjectColor)
    PUBLISHED_FIELD("RB_SelInWindow", &TF_DrawProperties::RB_SelInWindow)
    PUBLISHED_FIELD("RB_SelCross", &TF_DrawProperties::RB_SelCross)
    PUBLISHED_FIELD("GB_View", &TF_DrawProperties::GB_View)
    PUBLISHED_FIELD("CB_ShowGrid", &TF_DrawProperties::CB_ShowGrid)
    PUBLISHED_FIELD("ED_Grid", &TF_DrawProperties::ED_Grid)
    PUBLISHED_FIELD("CB_SnapOn", &TF_DrawProperties::CB_SnapOn)
    PUBLISHED_FIELD("ED_Snap", &TF_DrawProperties::ED_Snap)
    PUBLISHED_FIELD("CB_HRulerVisible", &TF_DrawProperties::CB_HRulerVisible)
    PUBLISHED_FIELD("CB_VRulerVisible", &TF_DrawProperties::CB_VRulerVisible)
    PUBLISHED_FIELD("CB_GrayPrevPicture", &TF_DrawProperties::CB_GrayPrevPicture)
    PUBLISHED_FIELD("CB_ApplyToAll", &TF_DrawProperties::CB_ApplyToAll)
    PUBLISHED_FIELD("GB_Global", &TF_DrawProperties::GB_Global)
    PUBLISHED_FIELD("CB_ConnSupport", &TF_DrawProperties::CB_ConnSupport)
    PUBLISHED_FIELD("CB_Orto", &TF_DrawProperties::CB_Orto)
    PUBLISHED_FIELD("CB_MoveingObjectPenStyle", &TF_DrawProperties::CB_MoveingObjectPenStyle)
    PUBLISHED_FIELD("ED_MaxUndoLimit", &TF_DrawProperties::ED_MaxUndoLimit)
    PUBLISHED_FIELD("CB_ThreadCursor", &TF_DrawProperties::CB_ThreadCursor)
    PUBLISHED_FIELD("CB_DrawInsertingObject", &TF_DrawProperties::CB_DrawInsertingObject)
    PUBLISHED_FIELD("ED_MinScreenTextHeigh", &TF_DrawProperties::ED_MinScreenTextHeigh)
    PUBLISHED_FIELD("ED_LightGrayLevel", &TF_DrawProperties::ED_LightGrayLevel)
    PUBLISHED_FIELD("QVShape1", &TF_DrawProperties::QVShape1)
    PUBLISHED_FIELD("QVShape2", &TF_DrawProperties::QVShape2)
    PUBLISHED_FIELD("QVShape3", &TF_DrawProperties::QVShape3)
    PUBLISHED_FIELD("CB_GrayTypeEQPrevPicture", &TF_DrawProperties::CB_GrayTypeEQPrevPicture)
    PUBLISHED_FIELD("CB_GridColor", &TF_DrawProperties::CB_GridColor)
    PUBLISHED_FIELD("CB_ThreadCursorColor", &TF_DrawProperties::CB_ThreadCursorColor)
    PUBLISHED_FIELD("CB_MovingObjectColor", &TF_DrawProperties::CB_MovingObjectColor)
    PUBLISHED_FIELD("CB_MouseWheelScroll", &TF_DrawProperties::CB_MouseWheelScroll)
    PUBLISHED_FIELD("GB_Pictures", &TF_DrawProperties::GB_Pictures)
    PUBLISHED_FIELD("ED_DefMonoColor", &TF_DrawProperties::ED_DefMonoColor)
    PUBLISHED_FIELD("CB_DefRipPaintMode", &TF_DrawProperties::CB_DefRipPaintMode)
    PUBLISHED_FIELD("CB_DefColorMode", &TF_DrawProperties::CB_DefColorMode)
    PUBLISHED_FIELD("GB_Synchro", &TF_DrawProperties::GB_Synchro)
    PUBLISHED_FIELD("CB_SynchroDiagrams", &TF_DrawProperties::CB_SynchroDiagrams)
    PUBLISHED_FIELD("CB_SynchroPlans", &TF_DrawProperties::CB_SynchroPlans)
    PUBLISHED_FIELD("CB_SynchroPictures", &TF_DrawProperties::CB_SynchroPictures)
    PUBLISHED_FIELD("CB_SynchroDataRes", &TF_DrawProperties::CB_SynchroDataRes)
    PUBLISHED_FIELD("Btn_Ok", &TF_DrawProperties::Btn_Ok)
    PUBLISHED_FIELD("Btn_Cancel", &TF_DrawProperties::Btn_Cancel)
    PUBLISHED_FIELD("Btn_Help", &TF_DrawProperties::Btn_Help)
    PUBLISHED_METHOD("FormCreate", &TF_DrawProperties::FormCreate)
    PUBLISHED_METHOD("FormDestroy", &TF_DrawProperties::FormDestroy)
    PUBLISHED_METHOD("FormCloseQuery", &TF_DrawProperties::FormCloseQuery)
    PUBLISHED_METHOD("Btn_EditLayersClick", &TF_DrawProperties::Btn_EditLayersClick)
    PUBLISHED_METHOD("Btn_SetDefaultProperitesClick", &TF_DrawProperties::Btn_SetDefaultProperitesClick)
    PUBLISHED_METHOD("ED_LightGrayLevelChange", &TF_DrawProperties::ED_LightGrayLevelChange)
    PUBLISHED_METHOD("ED_DefMonoColorExit", &TF_DrawProperties::ED_DefMonoColorExit)
END_CLASS

namespace {
// Serves both the defaults button and the blank check in ED_DefMonoColorExit, so the two give the
// same value.
const String DefaultMonoColorText = QStringLiteral("8421504");

// Gives null when the record is null, has no field of that name, or holds a field of another
// class.
template <class TFieldClass>
TFieldClass* FieldOf(TQVDBRecord* R, const char* Name) {
    return R ? dynamic_cast<TFieldClass*>(R->FindField(QString::fromLatin1(Name))) : nullptr;
}

// A colour combo shows Colour's row among the standard colours.
void ChooseColour(TQVDBLookUpComboBox* CB, TColor Colour) {
    // The row is found by the integer value of the colour, not by its position. Without a look-up
    // the combo keeps its current choice.
    if (TCustomLookUp* L = CB->LookUp()) CB->SetItemIndex(L->IndexOfId(Integer(Colour)));
}
}  // namespace

// Field names are looked up at run time, so a misspelled one still compiles and hands its control
// a null field.
void TF_DrawProperties::BindControls() {
    TDM_Graph* M = DM_Graph();
    if (!M) return;
    TQVDBRecord* W = M->R_DrawWndConfig;
    TQVDBRecord* G = M->R_GlobalDrawConfig;
    L_Scale->SetQVField(FieldOf<TQVField>(W, "PF_Scale"));
    ED_Scale->SetQVField(FieldOf<TQVField>(W, "PF_Scale"));
    UL_Scale->SetQVField(FieldOf<TQVField>(W, "PF_Scale"));
    ED_Grid->SetQVField(FieldOf<TQVField>(W, "PF_Grid"));
    ED_Snap->SetQVField(FieldOf<TQVField>(W, "PF_Snap"));
    // These fields belong to the window record, so their values can differ between windows; the
    // boxes bound to G further down hold one value for the whole program.
    const std::pair<TQVDBCheckBox*, const char*> WndBoxes[] = {
        {CB_ShowGrid, "PF_ShowGrid"}, {CB_SnapOn, "PF_SnapOn"}, {CB_HRulerVisible, "PF_HRulerVisible"},
        {CB_VRulerVisible, "PF_VRulerVisible"}, {CB_GrayPrevPicture, "PF_GrayPrevPicture"}};
    for (const auto& [CB, Name] : WndBoxes) CB->SetQVField(FieldOf<TCustomBooleanField>(W, Name));
    const std::pair<TQVDBCheckBox*, const char*> GlobalBoxes[] = {
        {CB_ConnSupport, "PF_ConnSupport"},
        {CB_Orto, "PF_Orto"},
        {CB_ThreadCursor, "PF_ThreadCursor"},
        {CB_DrawInsertingObject, "PF_DrawInsertingObject"},
        {CB_GrayTypeEQPrevPicture, "PF_GrayTypeEQPrevPicture"},
        {CB_MouseWheelScroll, "PF_MouseWheelScroll"},
        {CB_SynchroDiagrams, "PF_SynchroDiagrams"},
        {CB_SynchroPlans, "PF_SynchroPlans"},
        {CB_SynchroPictures, "PF_SynchroPictures"},
        {CB_SynchroDataRes, "PF_SynchroDataRes"}};
    for (const auto& [CB, Name] : GlobalBoxes) CB->SetQVField(FieldOf<TCustomBooleanField>(G, Name));
    RB_SelInWindow->SetQVField(FieldOf<TCustomBooleanField>(G, "PF_SelInWindow"));
    RB_SelCross->SetQVField(FieldOf<TCustomBooleanField>(G, "PF_SelCross"));
    const std::pair<TQVDBLookUpComboBox*, const char*> Combos[] = {
        {CB_SelectedObjectColor, "PF_SelectedObjectColor"},
        {CB_FoundObjectColor, "PF_FoundObjectColor"},
        {CB_FoundSelObjectColor, "PF_FoundSelObjectColor"},
        {CB_MoveingObjectPenStyle, "PF_MovingObjectPenStyle"},
        {CB_GridColor, "PF_GridColor"},
        {CB_ThreadCursorColor, "PF_ThreadCursorColor"},
        {CB_MovingObjectColor, "PF_MovingObjectColor"},
        {CB_DefRipPaintMode, "PF_DefRipPaintMode"},
        {CB_DefColorMode, "PF_DefColorMode"}};
    for (const auto& [CB, Name] : Combos) CB->SetQVField(FieldOf<TQVField>(G, Name));
    const std::pair<TQVDBEdit*, const char*> Edits[] = {{ED_MaxUndoLimit, "PF_MaxUndoLimit"},
                                                        {ED_MinScreenTextHeigh, "PF_MinScreenTextHeigh"},
                                                        {ED_LightGrayLevel, "PF_LightGrayLevel"},
                                                        {ED_DefMonoColor, "PF_DefMonoColor"}};
    for (const auto& [E, Name] : Edits) E->SetQVField(FieldOf<TQVField>(G, Name));
}

void TF_DrawProperties::FormCreate(TObject*) {
    BindControls();
    ED_LightGrayLevel->OnChange = [this](TObject* S) { ED_LightGrayLevelChange(S); };
    ED_MinScreenTextHeigh->OnChange = [this](TObject* S) { ED_LightGrayLevelChange(S); };
    ED_DefMonoColor->OnExit = [this](TObject* S) { ED_DefMonoColorExit(S); };
    // The record may still be linked from earlier use; SetWindow makes the new link.
    if (TDM_Graph* M = DM_Graph()) M->R_DrawWndConfig->SetLinkObject(nullptr);
    // Colours the sample shapes for the starting value without waiting for a change. The handler
    // ignores its sender, so null will do.
    ED_LightGrayLevelChange(nullptr);
    LoadFormPosition(this, 1);
}

void TF_DrawProperties::FormDestroy(TObject*) { SaveFormPosition(this, 1); }

void TF_DrawProperties::SetWindow(TDrawWnd* Wnd) {
    if (Wnd == FWindow) return;
    FWindow = Wnd;
    TDM_Graph* M = DM_Graph();
    // The record is linked to one config at a time; a window without a config leaves the link as
    // it was.
    if (Wnd && Wnd->DrawConfig() && M) M->R_DrawWndConfig->SetLinkObject(Wnd->DrawConfig());
    const bool ReadOnly = Wnd && Wnd->ReadOnly();
    if (Wnd && Wnd->DrawConfig()) {
        // Btn_SetDefaultProperitesClick also relies on this disabled state: it leaves these
        // controls alone when they are not enabled.
        if (ReadOnly)
            for (TControl* C : std::initializer_list<TControl*>{CB_SnapOn, ED_Snap, CB_Orto, CB_ConnSupport,
                                                                 CB_DrawInsertingObject})
                C->SetEnabled(false);
        // The box shows whether the ruler is visible now, read from the ruler itself and not from
        // the config. A window without that ruler gets a disabled box.
        CB_HRulerVisible->SetEnabled(Wnd->HRuler() != nullptr);
        if (Wnd->HRuler()) CB_HRulerVisible->SetCheckedValue(Wnd->HRuler()->Visible());
        CB_VRulerVisible->SetEnabled(Wnd->VRuler() != nullptr);
        if (Wnd->VRuler()) CB_VRulerVisible->SetCheckedValue(Wnd->VRuler()->Visible());
    }
    TVectPicture* P = Wnd ? Wnd->Picture() : nullptr;
    Btn_EditLayers->SetEnabled(P && P->OnEditLayers);
    // The snap controls are in both lists: this one also covers a window without a picture, and
    // the one above is skipped when there is no config.
    if (!P || ReadOnly)
        for (TControl* C : std::initializer_list<TControl*>{L_Layers, CBX_Layers, CB_SnapOn, ED_Snap})
            C->SetEnabled(false);
    UpdateLayerList();
}

void TF_DrawProperties::UpdateLayerList() {
    TVectPicture* P = FWindow ? FWindow->Picture() : nullptr;
    if (!P || FWindow->ReadOnly()) return;
    TStrings* Items = CBX_Layers->Items();
    Items->Clear();
    // Example: with "0" not removable, "Walls" a removable user layer and "Aux" not a user layer,
    // the list holds "0" and "Walls". Each row carries its TLayer pointer, which FormCloseQuery
    // reads back.
    for (TLayer* L : P->Layers)
        if ((L->UserLayer() && L->CanRemove()) || L->GetName() == QStringLiteral("0"))
            Items->AddObject(L->GetName(), L);
    // The current layer may have been filtered out above and so have no row. FormCloseQuery
    // changes the layer only for an index of 0 or more.
    if (TLayer* Cur = P->CurLayer()) CBX_Layers->SetItemIndex(Items->IndexOf(Cur->GetName()));
}

void TF_DrawProperties::Btn_EditLayersClick(TObject*) {
    if (!FWindow) return;
    FWindow->EditLayers(String(), 2);
    // The rows hold plain TLayer pointers, so the list is rebuilt as soon as the layer editor
    // returns, before a row can be used again.
    UpdateLayerList();
}

void TF_DrawProperties::FormCloseQuery(TObject*, bool& CanClose) {
    if (ModalResult() != mrOk) return;
    TDM_Graph* M = DM_Graph();
    if (!M) return;
    TQVDBRecord* G = M->R_GlobalDrawConfig;
    TQVDBRecord* W = M->R_DrawWndConfig;
    // Both records must pass before either is written, so a bad value in one cannot leave the
    // other saved alone. Clearing CanClose keeps the dialog open for a correction.
    if (!G->CheckControls(true) || !W->CheckControls(true)) {
        CanClose = false;
        return;
    }
    G->SetFieldData();
    W->SetFieldData();
    if (!FWindow) return;
    TVectPicture* P = FWindow->Picture();
    // Without a picture there is no current layer to set and no list of other windows to fill, so
    // a repaint is all that remains.
    if (!P) {
        FWindow->Repaint();
        return;
    }
    // Stays set while the layer and the configs change, and both branches below clear it before
    // they repaint. A new exit added in between has to clear it too.
    P->Updating = true;
    if (!FWindow->ReadOnly() && CBX_Layers->ItemIndex() >= 0)
        if (auto* L = dynamic_cast<TLayer*>(CBX_Layers->Items()->Objects(CBX_Layers->ItemIndex()))) P->SetCurLayer(L);
    if (CB_ApplyToAll->Checked()) {
        // Every field's value as this window now has it goes into every window of the drawing: the
        // controls write only what the user changed, so the other windows take the texts of the fields.
        std::vector<String> Texts;
        // Must be read while W is still linked to the shown window's config; after the first
        // relink the fields would speak for another window. Texts[I] belongs to field I, which the
        // write loop below relies on.
        for (Integer I = 0; I < W->GetFieldCount(); ++I) Texts.push_back(W->GetField(I)->Text());
        TDrawWndConfig* Own = FWindow->DrawConfig();
        // A copy, so the loop does not depend on P->Windows staying unchanged while the configs
        // are written.
        const std::vector<IDrawWindow*> Windows = P->Windows;
        for (IDrawWindow* IW : Windows) {
            auto* DW = dynamic_cast<TDrawWnd*>(IW);
            // Skips windows of another class, windows without a config, and any that use the
            // config just written. With windows A, B and C, each with its own config, and the
            // dialog on A, only B and C are filled.
            if (!DW || !DW->DrawConfig() || DW->DrawConfig() == Own) continue;
            W->SetLinkObjectSilent(DW->DrawConfig());
            for (Integer I = 0; I < W->GetFieldCount(); ++I) W->GetField(I)->SetText(Texts[size_t(I)]);
        }
        // Returns the record to the shown window's config, so it does not stay on the last window
        // visited.
        W->SetLinkObjectSilent(Own);
        P->Updating = false;
        P->RepaintWindows();
    } else {
        P->Updating = false;
        FWindow->Repaint();
    }
}

// Changes the controls; the configs follow when FormCloseQuery accepts an OK, so Cancel still
// drops the defaults.
void TF_DrawProperties::Btn_SetDefaultProperitesClick(TObject*) {
    // A control the window does not let the user change (read-only window: snapping, ortho, connection
    // support, inserting object) keeps its value.
    auto Check = [](TQVDBCheckBox* CB, bool V) {
        if (CB->Enabled()) CB->SetCheckedValue(V);
    };
    CB_ShowGrid->SetCheckedValue(false);
    ED_Grid->SetText(QStringLiteral("10"));
    Check(CB_SnapOn, true);
    if (ED_Snap->Enabled()) ED_Snap->SetText(QStringLiteral("5"));
    CB_HRulerVisible->SetCheckedValue(true);
    CB_VRulerVisible->SetCheckedValue(true);
    ED_DefMonoColor->SetText(DefaultMonoColorText);
    ED_DefMonoColor->SetFormula(DefaultMonoColorText);
    CB_DefRipPaintMode->SetItemIndex(0);
    // Colours are chosen by value, but the paint mode above and the pen style below by row number,
    // so reordering those two lists would change their defaults.
    ChooseColour(CB_ThreadCursorColor, clSilver);
    ChooseColour(CB_GridColor, clGray);
    ChooseColour(CB_MovingObjectColor, clBlack);
    ChooseColour(CB_SelectedObjectColor, clGreen);
    ChooseColour(CB_FoundObjectColor, clLime);
    ChooseColour(CB_FoundSelObjectColor, clAqua);
    CB_ThreadCursor->SetCheckedValue(true);
    Check(CB_DrawInsertingObject, true);
    CB_GrayPrevPicture->SetCheckedValue(false);
    ED_LightGrayLevel->SetText(QStringLiteral("230"));
    CB_MoveingObjectPenStyle->SetItemIndex(2);
    ED_MinScreenTextHeigh->SetText(QStringLiteral("3"));
    ED_MaxUndoLimit->SetText(QStringLiteral("1000"));
    Check(CB_ConnSupport, true);
    Check(CB_Orto, false);
    // The two buttons have separate boolean fields, so both are set to leave exactly one on.
    RB_SelInWindow->SetCheckedValue(true);
    RB_SelCross->SetCheckedValue(false);
    CB_SynchroDiagrams->SetCheckedValue(true);
    CB_SynchroPlans->SetCheckedValue(true);
    CB_SynchroPictures->SetCheckedValue(false);
    CB_SynchroDataRes->SetCheckedValue(true);
    CB_GrayTypeEQPrevPicture->SetCheckedValue(true);
    // Has to come after the assignments above, which switched the rulers on: a read-only window
    // ends with grid and rulers off.
    if (FWindow && FWindow->ReadOnly()) {
        CB_ShowGrid->SetCheckedValue(false);
        CB_HRulerVisible->SetCheckedValue(false);
        CB_VRulerVisible->SetCheckedValue(false);
    }
    ED_LightGrayLevelChange(nullptr);
}

// Shows the typed level on the sample shapes; nothing is stored here. Text that does not evaluate,
// or yields EmptyFloat, leaves the last colour in place, so half-typed input does no harm.
void TF_DrawProperties::ED_LightGrayLevelChange(TObject*) {
    double V = 0;
    if (!EvaluateFloat(ED_LightGrayLevel->Text(), V) || V == EmptyFloat) return;
    // The fraction is cut off and the level then held to the range of a colour part: 230 stays
    // 230, 12.7 gives 12, 300 gives 255 and -5 gives 0. Three equal parts make a gray.
    const int G = std::clamp(int(V), 0, 255);
    const TColor C = TColor(RGB(G, G, G));
    QVShape1->Pen()->SetColor(C);
    QVShape1->Brush()->SetColor(C);
    QVShape2->Pen()->SetColor(C);
    QVShape2->Brush()->SetColor(C);
    QVShape3->Pen()->SetColor(C);
}

void TF_DrawProperties::ED_DefMonoColorExit(TObject*) {
    if (!ED_DefMonoColor->Text().trimmed().isEmpty()) return;
    // The edit keeps the formula of its field: the default goes in as both, or OK would write the blank.
    ED_DefMonoColor->SetText(DefaultMonoColorText);
    ED_DefMonoColor->SetFormula(DefaultMonoColorText);
}

// When ShowModal returns mrOk, FormCloseQuery has already written the settings, so the caller only
// needs the result. The form has no owner and is freed here, on the exception path as well.
bool RunDrawProperties(TDrawWnd* Wnd) {
    auto* F = Create<TF_DrawProperties>(nullptr);
    bool Ok = false;
    try {
        F->SetWindow(Wnd);
        Ok = F->ShowModal() == mrOk;
    } catch (...) {
        FreeObject(F);
        throw;
    }
    // The record stays bound to nothing the dialog leaves behind.
    if (TDM_Graph* M = DM_Graph()) M->R_DrawWndConfig->SetLinkObject(nullptr);
    FreeObject(F);
    return Ok;
}
