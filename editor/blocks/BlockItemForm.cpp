#include "BlockItemForm.h"

#include "Block.h"
#include "SystemBlocks.h"
#include "catalog/Cat.h"
#include "catalog/CatListBox.h"
#include "components/DBControls.h"
#include "components/Records.h"
#include "components/TextFields.h"
#include "drawing/DrawState.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/PointObjects.h"
#include "drawing/PolyObjects.h"
#include "drawing/RectObjects.h"
#include "drawing/VectPicture.h"
#include "editor/DrawConfig.h"
#include "editor/window/DrawWnd.h"
#include "editor/window/EditorTools.h"
#include "objects/tools/DrawHelpers.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/Reflection.h"
#include "platform/forms/Forms.h"

#include <algorithm>

BEGIN_CLASS(TF_SelecBlockScale, TBar_Form)
    PUBLISHED_FIELD("L_Items", &TF_SelecBlockScale::L_Items)
    PUBLISHED_FIELD("LB_Items", &TF_SelecBlockScale::LB_Items)
    PUBLISHED_FIELD("Btn_Ok", &TF_SelecBlockScale::Btn_Ok)
    PUBLISHED_FIELD("Btn_Cancel", &TF_SelecBlockScale::Btn_Cancel)
    PUBLISHED_FIELD("Btn_Help", &TF_SelecBlockScale::Btn_Help)
    PUBLISHED_METHOD("FormCreate", &TF_SelecBlockScale::FormCreate)
    PUBLISHED_METHOD("LB_ItemsDblClick", &TF_SelecBlockScale::LB_ItemsDblClick)
END_CLASS

BEGIN_CLASS(TF_CatPictureItem, TCustomCatItemForm0)
    PUBLISHED_FIELD("Panel1", &TF_CatPictureItem::Panel1)
    PUBLISHED_FIELD("SB_InsertionPoint", &TF_CatPictureItem::SB_InsertionPoint)
    PUBLISHED_FIELD("SB_ConnectionPoint", &TF_CatPictureItem::SB_ConnectionPoint)
    PUBLISHED_FIELD("SB_RelativePoint", &TF_CatPictureItem::SB_RelativePoint)
    PUBLISHED_FIELD("SB_MirrorVPoint", &TF_CatPictureItem::SB_MirrorVPoint)
    PUBLISHED_FIELD("SB_MirrorHPoint", &TF_CatPictureItem::SB_MirrorHPoint)
    PUBLISHED_FIELD("SB_RotatePoint", &TF_CatPictureItem::SB_RotatePoint)
    PUBLISHED_FIELD("SB_DrawSelect", &TF_CatPictureItem::SB_DrawSelect)
    PUBLISHED_FIELD("SB_DrawLine", &TF_CatPictureItem::SB_DrawLine)
    PUBLISHED_FIELD("SB_DrawRect", &TF_CatPictureItem::SB_DrawRect)
    PUBLISHED_FIELD("SB_DrawPolyLine", &TF_CatPictureItem::SB_DrawPolyLine)
    PUBLISHED_FIELD("oxP_Properties", &TF_CatPictureItem::oxP_Properties)
    PUBLISHED_FIELD("oxP_DrawRight", &TF_CatPictureItem::oxP_DrawRight)
    PUBLISHED_FIELD("L_Symbol", &TF_CatPictureItem::L_Symbol)
    PUBLISHED_FIELD("ED_Symbol", &TF_CatPictureItem::ED_Symbol)
    PUBLISHED_FIELD("L_Description", &TF_CatPictureItem::L_Description)
    PUBLISHED_FIELD("MB_Description", &TF_CatPictureItem::MB_Description)
    PUBLISHED_FIELD("CB_Predefinied", &TF_CatPictureItem::CB_Predefinied)
    PUBLISHED_FIELD("CB_System", &TF_CatPictureItem::CB_System)
    PUBLISHED_FIELD("CB_HasMirrorV", &TF_CatPictureItem::CB_HasMirrorV)
    PUBLISHED_FIELD("CB_HasMirrorH", &TF_CatPictureItem::CB_HasMirrorH)
    PUBLISHED_FIELD("CB_DrawByLayer", &TF_CatPictureItem::CB_DrawByLayer)
    PUBLISHED_FIELD("QVDBCheckBox1", &TF_CatPictureItem::QVDBCheckBox1)
    PUBLISHED_FIELD("QVDBCheckBox2", &TF_CatPictureItem::QVDBCheckBox2)
    PUBLISHED_FIELD("QVDBCheckBox3", &TF_CatPictureItem::QVDBCheckBox3)
    PUBLISHED_FIELD("CB_SmoothRotation", &TF_CatPictureItem::CB_SmoothRotation)
    PUBLISHED_FIELD("CB_PrecDistCalc", &TF_CatPictureItem::CB_PrecDistCalc)
    PUBLISHED_FIELD("Sbtn_ScaleBlock", &TF_CatPictureItem::Sbtn_ScaleBlock)
    PUBLISHED_FIELD("Btn_Rename", &TF_CatPictureItem::Btn_Rename)
    PUBLISHED_FIELD("L_AvaiableBlocks", &TF_CatPictureItem::L_AvaiableBlocks)
    PUBLISHED_FIELD("LB_Blocks", &TF_CatPictureItem::LB_Blocks)
    PUBLISHED_FIELD("R_Block", &TF_CatPictureItem::R_Block)
    PUBLISHED_METHOD("FormCreate", &TF_CatPictureItem::FormCreate)
    PUBLISHED_METHOD("FormDestroy", &TF_CatPictureItem::FormDestroy)
    PUBLISHED_METHOD("FormShow", &TF_CatPictureItem::FormShow)
    PUBLISHED_METHOD("oxP_PropertiesResize", &TF_CatPictureItem::oxP_PropertiesResize)
    PUBLISHED_METHOD("Sbtn_ScaleBlockClick", &TF_CatPictureItem::Sbtn_ScaleBlockClick)
    PUBLISHED_METHOD("Btn_RenameClick", &TF_CatPictureItem::Btn_RenameClick)
    PUBLISHED_METHOD("ReferencePointToolClick", &TF_CatPictureItem::ReferencePointToolClick)
    PUBLISHED_METHOD("DrawToolClick", &TF_CatPictureItem::DrawToolClick)
END_CLASS

namespace {
// The scale entries: caption and Id (per cent).
const std::pair<const char*, Integer> ScaleEntries[] = {
    {"Zmniejsz 10 razy", 10}, {"Zmniejsz 5 razy", 20}, {"Zmniejsz 2 razy", 50},
    {"Powiększ 2 razy", 200}, {"Powiększ 5 razy", 500}, {"Powiększ 10 razy", 1000},
};
}  // namespace

TGraphObject* NewBlockEditorObject(Integer Tool, Integer X, Integer Y) {
    switch (Tool) {
    case okLine: return new TLineObject(X, Y, X, Y);
    case okRectangle: return new TRectangleObject(X, Y, X, Y);
    case okPolyLine: return new TPolyLineObject(X, Y);
    case okInsertionPoint: return new TInsertionPointObject(X, Y);
    case okConnectionPoint: return new TConnectionPointObject(X, Y);
    case okRelativeInsertionPoint: return new TRelativeInsertionPointObject(X, Y);
    case okMirrorHPoint: return new TMirrorHPointObject(X, Y);
    case okMirrorVPoint: return new TMirrorVPointObject(X, Y);
    case okRotatePoint: return new TRotatePointObject(X, Y);
    default: return nullptr;
    }
}

// ---- TF_SelecBlockScale ----

void TF_SelecBlockScale::FormCreate(TObject*) {
    LB_Items->Items()->Clear();
    for (const auto& [Caption, Id] : ScaleEntries) LB_Items->Items()->Add(QString::fromUtf8(Caption));
}

void TF_SelecBlockScale::LB_ItemsDblClick(TObject*) {
    if (LB_Items->ItemIndex() >= 0) SetModalResult(mrOk);
}

Integer TF_SelecBlockScale::ChosenPercent() const {
    const Integer I = LB_Items->ItemIndex();
    return I >= 0 && I < Integer(std::size(ScaleEntries)) ? ScaleEntries[I].second : 0;
}

// ---- TF_CatPictureItem ----

void TF_CatPictureItem::FormCreate(TObject*) {
    DisplayMode = 1;
    OnItemSelChange = [this](TObject* S, TCatItem* I, bool G) { ItemChanged(S, I, G); };
    DRConf_BlockEdit = new TDrawWndConfig(this);
    DRConf_BlockEdit->SetName(QStringLiteral("DRConf_BlockEdit"));
    DRConf_BlockEdit->SetScale(100);
    DRConf_BlockEdit->SetGrid(10);
    DRConf_BlockEdit->SetSnap(5);
    DRConf_BlockEdit->SetShowGrid(true);
    DRConf_BlockEdit->SnapOn = true;
    DRConf_BlockEdit->ShowCords = true;
    DRConf_BlockEdit->SetGrayPrevPicture(false);
    DRConf_BlockEdit->SetSynchroPrevPicture(true);
    DrawWnd = new TDrawWnd(this);
    DrawWnd->SetName(QStringLiteral("DrawRight2"));
    DrawWnd->SetParent(oxP_DrawRight);
    DrawWnd->SetAlign(alClient);
    DrawWnd->SetDrawConfig(DRConf_BlockEdit);
    DrawWnd->OnResize = [this](TObject*) {
        if (FZoomPending) ZoomWhenSized();
    };
    // The controls take the record's fields of their names.
    auto Field = [this](const char* Name) { return R_Block ? R_Block->FindField(QString::fromLatin1(Name)) : nullptr; };
    L_Symbol->SetQVField(dynamic_cast<TQVField*>(Field("PF_Symbol")));
    ED_Symbol->SetQVField(dynamic_cast<TQVField*>(Field("PF_Symbol")));
    L_Description->SetQVField(dynamic_cast<TQVField*>(Field("PF_Description")));
    MB_Description->SetQVField(dynamic_cast<TQVField*>(Field("PF_Description")));
    const std::pair<TQVDBCheckBox*, const char*> Boxes[] = {
        {CB_Predefinied, "PF_Predefinied"}, {CB_System, "PF_System"},           {CB_HasMirrorV, "PF_HasMirrorV"},
        {CB_HasMirrorH, "PF_HasMirrorH"},   {CB_DrawByLayer, "PF_DrawByLayer"}, {QVDBCheckBox1, "PF_DrawGrayed"},
        {QVDBCheckBox2, "PF_ForPlan"},      {QVDBCheckBox3, "PF_ForDiagram"},   {CB_SmoothRotation, "PF_SmoothRotation"},
        {CB_PrecDistCalc, "PF_PrecDistCalc"}};
    for (const auto& [Box, Name] : Boxes) {
        Box->SetQVField(dynamic_cast<TCustomBooleanField*>(Field(Name)));
        Box->SetSetFieldDataAfterClick(true);
    }
}

void TF_CatPictureItem::FormDestroy(TObject*) {
    if (DrawWnd) DrawWnd->SetPicture(nullptr);
    // A system block shown for viewing takes its reference points out of its drawing again.
    if (TSystemBlocks* SB = SystemBlocks(); SB && CurrentBlock && SB->Cat_SystemBlocks->IndexOf(CurrentBlock) >= 0)
        CurrentBlock->PrepareBlock();
    CurrentBlock = nullptr;
}

void TF_CatPictureItem::FormShow(TObject*) { ZoomWhenSized(); }

void TF_CatPictureItem::ZoomWhenSized() {
    FZoomPending = false;
    if (!DrawWnd || !DrawWnd->Picture()) return;
    if (DrawWnd->ClientWidth() <= 0 || DrawWnd->ClientHeight() <= 0) {
        FZoomPending = true;
        return;
    }
    DrawWnd->ZoomExtents();
}

void TF_CatPictureItem::SetBlock(TBlock* Block) {
    if (!Block || !Block->Picture) {
        CurrentBlock = nullptr;
        if (DrawWnd) DrawWnd->SetPicture(nullptr);
        return;
    }
    CurrentBlock = Block;
    TVectPicture* P = Block->Picture;
    P->DetachWindows();
    P->SystemEdit = Block->System();
    P->FindBaseLayer();
    TLayer* Active = P->FindLayerById(Block->DefaulLayerId);
    P->SetActiveLayer(Active ? Active : P->BaseLayer);
    Block->RestoreReferencePoints();
    // Reference points show while the block's own drawing is edited.
    P->SystemEdit = true;
    P->OnGetNewGraphObject = [](TVectPicture*, Integer Tool, Integer X, Integer Y, TLayer*&, TGraphObject*& Obj,
                                bool& Extended) {
        Obj = NewBlockEditorObject(Tool, X, Y);
        Extended = true;
    };
    if (DrawWnd) {
        DrawWnd->SetPicture(P);
        ZoomWhenSized();
    }
}

void TF_CatPictureItem::ItemChanged(TObject*, TCatItem* Item, bool) {
    if (auto* B = dynamic_cast<TBlock*>(Item)) {
        SetBlock(B);
        TCustomCat* Cat = B->Owner();
        if (LB_Blocks->Cat() != Cat || (Cat && LB_Blocks->Items()->Count() != Cat->GetCount())) {
            const Integer Top = LB_Blocks->TopIndex(), Index = LB_Blocks->ItemIndex();
            LB_Blocks->SetCat(Cat);
            const Integer Count = LB_Blocks->Items()->Count();
            if (Top < Count) LB_Blocks->SetTopIndex(Top);
            if (Index < Count) LB_Blocks->SetItemIndex(Index);
        }
        LB_Blocks->Invalidate();
        LB_Blocks->SetVisible(true);
    } else {
        SetBlock(nullptr);
        LB_Blocks->SetCat(nullptr);
        LB_Blocks->SetVisible(false);
    }
    L_AvaiableBlocks->SetVisible(LB_Blocks->Visible());
}

void TF_CatPictureItem::oxP_PropertiesResize(TObject*) {
    const Integer W = oxP_Properties->Width();
    for (TControl* C : {static_cast<TControl*>(ED_Symbol), static_cast<TControl*>(MB_Description)})
        C->SetWidth(std::max(Integer(0), W - 8));
    LB_Blocks->SetWidth(std::max(Integer(0), W - 6));
    LB_Blocks->SetHeight(std::max(Integer(0), oxP_Properties->Height() - LB_Blocks->Top() - 4));
}

void TF_CatPictureItem::ScaleBlock(Integer Percent) {
    if (!CurrentBlock || Percent <= 0) return;
    CurrentBlock->Picture->ScaleObjects(Percent / 100.0);
    if (DrawWnd) {
        DrawWnd->ZoomExtents();
        DrawWnd->Repaint();
    }
}

void TF_CatPictureItem::Sbtn_ScaleBlockClick(TObject*) {
    auto* D = Create<TF_SelecBlockScale>(this);
    struct TFree {
        TF_SelecBlockScale* D;
        ~TFree() { FreeObject(D); }
    } Free{D};
    if (D->ShowModal() == mrOk) ScaleBlock(D->ChosenPercent());
}

void TF_CatPictureItem::Btn_RenameClick(TObject*) {
    auto* Item = R_Block ? dynamic_cast<TCatItem*>(R_Block->LinkObject()) : nullptr;
    if (!Item || !Item->Owner()) return;
    if (RenameCatItem(Item->Owner(), Item, ED_Symbol->Text(), 32)) ED_Symbol->Reload();
}

void TF_CatPictureItem::ReferencePointToolClick(TObject* Sender) {
    // The colours of each glyph that the cursor inverts.
    constexpr auto Bits = [](std::initializer_list<int> Colours) {
        Cardinal C = 0;
        for (int I : Colours) C |= Cardinal(1) << I;
        return C;
    };
    struct TTool {
        TSpeedButton* Button;
        Byte Mode;
        Cardinal Colours;
    };
    const TTool Tools[] = {{SB_InsertionPoint, 96, Bits({5, 8})},   {SB_ConnectionPoint, 95, Bits({0, 8, 12})},
                           {SB_RelativePoint, 97, Bits({0, 5, 9})}, {SB_MirrorVPoint, 99, Bits({0, 30})},
                           {SB_MirrorHPoint, 98, Bits({0, 30})},    {SB_RotatePoint, 100, Bits({0})}};
    for (const TTool& T : Tools) {
        if (T.Button != Sender || !GlobalDrawConfig()) continue;
        GlobalDrawConfig()->SetSelMode(T.Mode);
        TDrawState& St = DrawState();
        St.ToolCursorId = 15;
        TBitmap* Glyph = T.Button->Glyph();
        if (Screen && Glyph && !Glyph->Empty()) {
            // Slot 15 is the tool's cursor the window shows; 16 the glyph without the cross-hair.
            Screen->SetCursors(TCursor(15), CreateGlyphCursor(7, 7, Glyph, T.Colours, true));
            Screen->SetCursors(TCursor(16), CreateGlyphCursor(7, 7, Glyph, T.Colours, false));
            St.AppliedCursorId = 15;
        }
        St.PickKinds.reset();
    }
    if (DrawWnd && DrawWnd->CanFocus()) DrawWnd->SetFocus();
}

void TF_CatPictureItem::DrawToolClick(TObject* Sender) {
    auto* B = dynamic_cast<TSpeedButton*>(Sender);
    if (!B || !GlobalDrawConfig()) return;
    if (B->Tag() == smSelect) {
        CancelTool();
    } else {
        GlobalDrawConfig()->SetSelMode(Byte(B->Tag()));
        DrawState().PickKinds.reset();
        DrawState().PickKinds.set(255);
    }
    if (DrawWnd && DrawWnd->CanFocus()) DrawWnd->SetFocus();
}
