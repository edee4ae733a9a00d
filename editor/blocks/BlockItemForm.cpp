#include "BlockItemForm.h"

#include "Block.h"
#include "BlockEditorHost.h"
#include "SystemBlocks.h"
#include "catalog/Cat.h"
#include "catalog/CatListBox.h"
#include "components/ComponentTypes.h"
#include "components/DBControls.h"
#include "components/LookUpControls.h"
#include "components/LookUps.h"
#include "components/PullDowns.h"
#include "components/Split.h"
#include "components/Records.h"
#include "components/TextFields.h"
#include "drawing/DrawState.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/PointObjects.h"
#include "drawing/PolyObjects.h"
#include "drawing/RectObjects.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "editor/window/DrawWnd.h"
#include "editor/window/EditorTools.h"
#include "objects/tools/DrawHelpers.h"
#include "objects/tools/FormPlacement.h"
#include "objects/tools/Settings.h"
#include "toolbars/BarDocks.h"
#include "toolbars/BarItems.h"
#include "toolbars/BarLinks.h"
#include "toolbars/BarManager.h"
#include "toolbars/BarPopupMenu.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/Reflection.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/ScreenMeasure.h"

#include <algorithm>

BEGIN_CLASS(TF_SelecBlockScale, TBar_Form)
    PUBLISHED_FIELD("L_Items", &TF_SelecBlockScale::L_Items)
    PUBLISHED_FIELD("LB_Items", &TF_SelecBlockScale::LB_Items)
    PUBLISHED_FIELD("Btn_Ok", &TF_SelecBlockScale::Btn_Ok)
    PUBLISHED_FIELD("Btn_Cancel", &TF_SelecBlockScale::Btn_Cancel)
    PUBLISHED_FIELD("Btn_Help", &TF_SelecBlockScale::Btn_Help)
    PUBLISHED_METHOD("FormCreate", &TF_SelecBlockScale::FormCreate)
    PUBLISHED_METHOD("FormDestroy", &TF_SelecBlockScale::FormDestroy)
    PUBLISHED_METHOD("LB_ItemsDblClick", &TF_SelecBlockScale::LB_ItemsDblClick)
END_CLASS

BEGIN_CLASS(TF_CatPictureItem, TCustomCatItemForm0)
    PUBLISHED_FIELD("Panel1", &TF_CatPictureItem::Panel1)
    PUBLISHED_FIELD("BarDockControl1", &TF_CatPictureItem::BarDockControl1)
    PUBLISHED_FIELD("BarManager1", &TF_CatPictureItem::BarManager1)
    PUBLISHED_FIELD("M_EditExUndo", &TF_CatPictureItem::M_EditExUndo)
    PUBLISHED_FIELD("M_EditExRedo", &TF_CatPictureItem::M_EditExRedo)
    PUBLISHED_FIELD("M_EditExCut", &TF_CatPictureItem::M_EditExCut)
    PUBLISHED_FIELD("M_EditExCopy", &TF_CatPictureItem::M_EditExCopy)
    PUBLISHED_FIELD("M_EditExPaste", &TF_CatPictureItem::M_EditExPaste)
    PUBLISHED_FIELD("M_EditExDelete", &TF_CatPictureItem::M_EditExDelete)
    PUBLISHED_FIELD("M_DrawSelect", &TF_CatPictureItem::M_DrawSelect)
    PUBLISHED_FIELD("M_DrawTextlabel", &TF_CatPictureItem::M_DrawTextlabel)
    PUBLISHED_FIELD("M_DrawPoint", &TF_CatPictureItem::M_DrawPoint)
    PUBLISHED_FIELD("M_DrawLine", &TF_CatPictureItem::M_DrawLine)
    PUBLISHED_FIELD("M_DrawTriangle", &TF_CatPictureItem::M_DrawTriangle)
    PUBLISHED_FIELD("M_DrawRect", &TF_CatPictureItem::M_DrawRect)
    PUBLISHED_FIELD("M_DrawPolyLine", &TF_CatPictureItem::M_DrawPolyLine)
    PUBLISHED_FIELD("M_DrawPolyBezier", &TF_CatPictureItem::M_DrawPolyBezier)
    PUBLISHED_FIELD("M_DrawArc", &TF_CatPictureItem::M_DrawArc)
    PUBLISHED_FIELD("M_DrawArc2", &TF_CatPictureItem::M_DrawArc2)
    PUBLISHED_FIELD("M_DrawEllipse", &TF_CatPictureItem::M_DrawEllipse)
    PUBLISHED_FIELD("M_DrawText", &TF_CatPictureItem::M_DrawText)
    PUBLISHED_FIELD("M_DrawInsertBlock", &TF_CatPictureItem::M_DrawInsertBlock)
    PUBLISHED_FIELD("M_DrawInsertPicture", &TF_CatPictureItem::M_DrawInsertPicture)
    PUBLISHED_FIELD("SB_InsertionPoint", &TF_CatPictureItem::SB_InsertionPoint)
    PUBLISHED_FIELD("SB_ConnectionPoint", &TF_CatPictureItem::SB_ConnectionPoint)
    PUBLISHED_FIELD("SB_RelativePoint", &TF_CatPictureItem::SB_RelativePoint)
    PUBLISHED_FIELD("SB_MirrorVPoint", &TF_CatPictureItem::SB_MirrorVPoint)
    PUBLISHED_FIELD("SB_MirrorHPoint", &TF_CatPictureItem::SB_MirrorHPoint)
    PUBLISHED_FIELD("SB_RotatePoint", &TF_CatPictureItem::SB_RotatePoint)
    PUBLISHED_FIELD("M_DrawGroup", &TF_CatPictureItem::M_DrawGroup)
    PUBLISHED_FIELD("M_DrawUnGroup", &TF_CatPictureItem::M_DrawUnGroup)
    PUBLISHED_FIELD("M_ViewEditLayers", &TF_CatPictureItem::M_ViewEditLayers)
    PUBLISHED_FIELD("M_DrawChangeLayer", &TF_CatPictureItem::M_DrawChangeLayer)
    PUBLISHED_FIELD("M_DrawCutObject", &TF_CatPictureItem::M_DrawCutObject)
    PUBLISHED_FIELD("M_DrawGlueObject", &TF_CatPictureItem::M_DrawGlueObject)
    PUBLISHED_FIELD("M_DrawMirrorL", &TF_CatPictureItem::M_DrawMirrorL)
    PUBLISHED_FIELD("M_DrawMirrorR", &TF_CatPictureItem::M_DrawMirrorR)
    PUBLISHED_FIELD("M_DrawMirrorT", &TF_CatPictureItem::M_DrawMirrorT)
    PUBLISHED_FIELD("M_DrawMirrorB", &TF_CatPictureItem::M_DrawMirrorB)
    PUBLISHED_FIELD("M_FileSaveEMF", &TF_CatPictureItem::M_FileSaveEMF)
    PUBLISHED_FIELD("M_FileSaveDXF", &TF_CatPictureItem::M_FileSaveDXF)
    PUBLISHED_FIELD("M_FileCopyEMFToClipboard", &TF_CatPictureItem::M_FileCopyEMFToClipboard)
    PUBLISHED_FIELD("M_DrawFilePicture", &TF_CatPictureItem::M_DrawFilePicture)
    PUBLISHED_FIELD("M_DrawCipboardWMFPicture", &TF_CatPictureItem::M_DrawCipboardWMFPicture)
    PUBLISHED_FIELD("M_DrawCipboardEMFPicture", &TF_CatPictureItem::M_DrawCipboardEMFPicture)
    PUBLISHED_FIELD("M_DrawCipboardTIFPicture", &TF_CatPictureItem::M_DrawCipboardTIFPicture)
    PUBLISHED_FIELD("PM_InsertPicture", &TF_CatPictureItem::PM_InsertPicture)
    PUBLISHED_FIELD("CB_Layers", &TF_CatPictureItem::CB_Layers)
    PUBLISHED_FIELD("oxSplit", &TF_CatPictureItem::oxSplit)
    PUBLISHED_FIELD("oxP_Properties", &TF_CatPictureItem::oxP_Properties)
    PUBLISHED_FIELD("oxP_DrawRight", &TF_CatPictureItem::oxP_DrawRight)
    PUBLISHED_FIELD("oxP_Tab", &TF_CatPictureItem::oxP_Tab)
    PUBLISHED_FIELD("L_Symbol", &TF_CatPictureItem::L_Symbol)
    PUBLISHED_FIELD("ED_Symbol", &TF_CatPictureItem::ED_Symbol)
    PUBLISHED_FIELD("L_Description", &TF_CatPictureItem::L_Description)
    PUBLISHED_FIELD("MB_Description", &TF_CatPictureItem::MB_Description)
    PUBLISHED_FIELD("L_Typ", &TF_CatPictureItem::L_Typ)
    PUBLISHED_FIELD("CB_BlockTyp", &TF_CatPictureItem::CB_BlockTyp)
    PUBLISHED_FIELD("L_DefaulLayerId", &TF_CatPictureItem::L_DefaulLayerId)
    PUBLISHED_FIELD("CB_DefaulLayerId", &TF_CatPictureItem::CB_DefaulLayerId)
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
    PUBLISHED_FIELD("PF_AutoScale", &TF_CatPictureItem::PF_AutoScale)
    PUBLISHED_FIELD("Sbtn_ScaleBlock", &TF_CatPictureItem::Sbtn_ScaleBlock)
    PUBLISHED_FIELD("Btn_Rename", &TF_CatPictureItem::Btn_Rename)
    PUBLISHED_FIELD("L_AvaiableBlocks", &TF_CatPictureItem::L_AvaiableBlocks)
    PUBLISHED_FIELD("CB_SelAvaiableBlocksTyp", &TF_CatPictureItem::CB_SelAvaiableBlocksTyp)
    PUBLISHED_FIELD("LB_Blocks", &TF_CatPictureItem::LB_Blocks)
    PUBLISHED_FIELD("R_Block", &TF_CatPictureItem::R_Block)
    PUBLISHED_METHOD("FormCreate", &TF_CatPictureItem::FormCreate)
    PUBLISHED_METHOD("FormDestroy", &TF_CatPictureItem::FormDestroy)
    PUBLISHED_METHOD("FormShow", &TF_CatPictureItem::FormShow)
    PUBLISHED_METHOD("oxP_PropertiesResize", &TF_CatPictureItem::oxP_PropertiesResize)
    PUBLISHED_METHOD("Sbtn_ScaleBlockClick", &TF_CatPictureItem::Sbtn_ScaleBlockClick)
    PUBLISHED_METHOD("Btn_RenameClick", &TF_CatPictureItem::Btn_RenameClick)
    PUBLISHED_METHOD("ReferencePointToolClick", &TF_CatPictureItem::ReferencePointToolClick)
    PUBLISHED_METHOD("PF_AutoScaleClick", &TF_CatPictureItem::PF_AutoScaleClick)
    PUBLISHED_METHOD("PF_SymbolChange", &TF_CatPictureItem::PF_SymbolChange)
    PUBLISHED_METHOD("ActionPullDown", &TF_CatPictureItem::ActionPullDown)
    PUBLISHED_METHOD("M_DrawInsertPictureClick", &TF_CatPictureItem::M_DrawInsertPictureClick)
    PUBLISHED_METHOD("M_DrawInsertPicturePullDown", &TF_CatPictureItem::M_DrawInsertPicturePullDown)
    PUBLISHED_METHOD("CB_LayersChange", &TF_CatPictureItem::CB_LayersChange)
    PUBLISHED_METHOD("CB_LayersDropDown", &TF_CatPictureItem::CB_LayersDropDown)
    PUBLISHED_METHOD("CB_LayersDrawItem", &TF_CatPictureItem::CB_LayersDrawItem)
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
    // The last choice and place (the first entry the first time).
    const Byte Index = ReadSettingByte(Name(), QStringLiteral("Index"), 1, 0);
    LB_Items->SetItemIndex(Index < std::size(ScaleEntries) ? Integer(Index) : 0);
    LoadFormPosition(this, 1);
}

void TF_SelecBlockScale::FormDestroy(TObject*) {
    SaveFormPosition(this, 1);
    if (LB_Items->ItemIndex() >= 0) WriteSettingByte(Byte(LB_Items->ItemIndex()), Name(), QStringLiteral("Index"), 1);
}

void TF_SelecBlockScale::LB_ItemsDblClick(TObject*) {
    if (LB_Items->ItemIndex() >= 0) SetModalResult(mrOk);
}

Integer TF_SelecBlockScale::ChosenPercent() const {
    const Integer I = LB_Items->ItemIndex();
    return I >= 0 && I < Integer(std::size(ScaleEntries)) ? ScaleEntries[I].second : 0;
}

// ---- the block editor's seam ----

namespace {
IBlockEditorHost* GHost = nullptr;

// The toolbar's layer combo as the drawings fill and read it.
class TBarLayerCombo : public ILayerCombo {
public:
    explicit TBarLayerCombo(TBarCombo* Combo) : C(Combo) {}
    void Clear() override {
        C->Items()->Clear();
        C->SetItemIndex(-1);
    }
    void SetSorted(bool Value) override { C->SetSorted(Value); }
    void Add(const String& Name) override { C->Items()->Add(Name); }
    void Insert(Integer Index, const String& Name) override { C->Items()->Insert(Index, Name); }
    Integer Count() const override { return C->Items()->Count(); }
    String Item(Integer Index) const override { return C->Items()->Strings(Index); }
    String Text() const override {
        const Integer I = C->ItemIndex();
        return I >= 0 && I < C->Items()->Count() ? C->Items()->Strings(I) : C->Text();
    }
    bool Select(const String& Name) override {
        const Integer I = C->Items()->IndexOf(Name);
        if (I < 0) return false;
        C->SetItemIndex(I);
        return true;
    }
    void SelectIndex(Integer Index) override { C->SetItemIndex(Index); }

private:
    TBarCombo* C;
};

// The glyphs of the reference-point tools, drawn in the colours their cursors take (the background,
// olive, is in none of the tools' colour sets).
void DrawReferenceGlyph(TBitmap& B, Byte Kind) {
    B.SetSize(16, 16);
    TCanvas* C = B.Canvas();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clOlive);
    C->FillRect(TRect(0, 0, 16, 16));
    C->Pen()->SetWidth(1);
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetMode(pmCopy);
    auto Line = [C](TColor Colour, int X1, int Y1, int X2, int Y2) {
        C->Pen()->SetColor(Colour);
        C->MoveTo(X1, Y1);
        C->LineTo(X2, Y2);
    };
    // A figure's outline only: the background shows through.
    auto Outline = [C](TColor Colour, auto Draw) {
        C->Pen()->SetColor(Colour);
        C->Brush()->SetStyle(bsClear);
        Draw();
        C->Brush()->SetStyle(bsSolid);
    };
    auto Ring = [C, &Outline](TColor Colour, int X1, int Y1, int X2, int Y2) {
        Outline(Colour, [=] { C->Ellipse(X1, Y1, X2, Y2); });
    };
    // The two mirror glyphs are one drawing, the horizontal one turned over the diagonal.
    auto Mirror = [&Line](bool Turned) {
        auto Part = [&](TColor Colour, int X1, int Y1, int X2, int Y2) {
            if (Turned) Line(Colour, Y1, X1, Y2, X2);
            else Line(Colour, X1, Y1, X2, Y2);
        };
        Part(clBlack, 8, 0, 8, 16);
        Part(clGray, 2, 8, 7, 8);
        Part(clGray, 10, 8, 15, 8);
        Part(clGray, 2, 8, 5, 5);
        Part(clGray, 14, 8, 11, 5);
    };
    switch (Kind) {
    case okInsertionPoint:
        Ring(clNavy, 2, 2, 15, 15);
        Line(clRed, 8, 1, 8, 16);
        Line(clRed, 1, 8, 16, 8);
        break;
    case okConnectionPoint:
        Ring(clBlack, 2, 2, 15, 15);
        Line(clNavy, 8, 3, 8, 14);
        Line(clNavy, 3, 8, 14, 8);
        C->Brush()->SetColor(clMaroon);
        C->FillRect(TRect(7, 7, 10, 10));
        break;
    case okRelativeInsertionPoint:
        Outline(clTeal, [C] { C->Polygon({TPoint(8, 1), TPoint(15, 8), TPoint(8, 15), TPoint(1, 8)}); });
        Line(clRed, 8, 5, 8, 12);
        Line(clBlack, 5, 8, 12, 8);
        break;
    case okMirrorVPoint: Mirror(false); break;
    case okMirrorHPoint: Mirror(true); break;
    default:
        Outline(clBlack, [C] { C->Arc(2, 2, 15, 15, 15, 8, 8, 2); });
        Line(clBlack, 8, 2, 11, 0);
        Line(clBlack, 8, 2, 11, 5);
        C->FillRect(TRect(7, 7, 10, 10));
        break;
    }
}

constexpr Cardinal ColourSet(std::initializer_list<int> Colours) {
    Cardinal C = 0;
    for (int I : Colours) C |= Cardinal(1) << I;
    return C;
}
}  // namespace

IBlockEditorHost* BlockEditorHost() { return GHost; }
void SetBlockEditorHost(IBlockEditorHost* Host) { GHost = Host; }

// ---- TF_CatPictureItem ----

TF_CatPictureItem::~TF_CatPictureItem() = default;

void TF_CatPictureItem::BeforeDestruction() {
    // Before the frames go: the window still tells whether the drawing it shows is alive.
    PutBackShownBlock();
    ReleaseLayerCombo();
    TCustomCatItemForm0::BeforeDestruction();
}

void TF_CatPictureItem::PutBackShownBlock() {
    // Only a block whose drawing the window still shows is alive; a catalogue's own item (viewed, not an
    // edited copy) takes its reference points out of the drawing again, or its point lists stay empty.
    if (!CurrentBlock || !DrawWnd || !FComboPicture || DrawWnd->Picture() != FComboPicture) return;
    if (CurrentBlock->Picture != FComboPicture) return;
    TCustomCat* Cat = CurrentBlock->Owner();
    if (Cat && Cat->IndexOf(CurrentBlock) >= 0) CurrentBlock->PrepareBlock();
}

void TF_CatPictureItem::ReleaseLayerCombo() {
    // A drawing that was freed (an edited copy the catalogue dropped) has left the window; only a
    // drawing the window still shows is told to forget the combo.
    if (FComboPicture && DrawWnd && DrawWnd->Picture() == FComboPicture && FComboPicture->LayerCombo == FLayerCombo.get())
        FComboPicture->LayerCombo = nullptr;
    FComboPicture = nullptr;
}

void TF_CatPictureItem::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomCatItemForm0::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == DrawWnd) DrawWnd = nullptr;
    if (AComponent == DrawFrame) DrawFrame = nullptr;
    if (AComponent == TablesFrame) TablesFrame = nullptr;
}

String TF_CatPictureItem::SplitSection() const { return QStringLiteral("ControlSize\\") + Name(); }

ILayerCombo* TF_CatPictureItem::LayerCombo() const { return FLayerCombo.get(); }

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
    // The frames of the editor module; without it a plain window and no tables.
    IBlockEditorHost* Host = BlockEditorHost();
    if (Host) {
        DrawFrame = Host->CreateDrawFrame(this, oxP_DrawRight, QStringLiteral("DrawRight2"), DrawWnd);
        TablesFrame = Host->CreateTablesFrame(this, oxP_Tab, QStringLiteral("DrawTabData2"));
    }
    if (!DrawWnd) {
        DrawWnd = new TDrawWnd(this);
        DrawWnd->SetName(QStringLiteral("DrawRight2"));
        DrawWnd->SetParent(oxP_DrawRight);
        DrawWnd->SetAlign(alClient);
        DrawFrame = DrawWnd;
    }
    // The frames may go before the form's own destruction handler runs (their panes free them).
    for (TComponent* C : std::initializer_list<TComponent*>{DrawWnd, DrawFrame, TablesFrame})
        if (C) C->FreeNotification(this);
    DrawWnd->SetDrawConfig(DRConf_BlockEdit);
    TNotifyEvent FrameResize = DrawWnd->OnResize;
    DrawWnd->OnResize = [this, FrameResize](TObject* S) {
        if (FrameResize) FrameResize(S);
        // The dialog places and sizes the form after it showed: a window still at the fitted scale fits
        // the block to its new size (the block stood outside the window).
        if (FZoomPending || ShowsFit()) ZoomWhenSized();
    };
    // The split as the user left it (40 and 70 per cent the first time).
    oxSplit->SetPercentX(ReadSettingByte(SplitSection(), QStringLiteral("PercentX"), 1, 40));
    oxSplit->SetPercentY(ReadSettingByte(SplitSection(), QStringLiteral("PercentY"), 1, 70));
    if (TCustomQVDBRecord* R = Host ? Host->DrawWndConfigRecord() : nullptr) R->LoadComponentFromRegistry(DRConf_BlockEdit, 1);
    PF_AutoScale->SetCheckedValue(true);
    PF_AutoScale->SetVisible(false);

    // The controls take the record's fields of their names.
    auto Field = [this](const char* Name) { return R_Block ? R_Block->FindField(QString::fromLatin1(Name)) : nullptr; };
    // A caption label and its control show the same field.
    auto Pair = [&Field](TQVDBCaptionLabel* Label, auto* Control, const char* Name) {
        auto* F = dynamic_cast<TQVField*>(Field(Name));
        Label->SetQVField(F);
        Control->SetQVField(F);
    };
    Pair(L_Symbol, ED_Symbol, "PF_Symbol");
    Pair(L_Description, MB_Description, "PF_Description");
    MB_Description->SetWantReturns(false);
    Pair(L_Typ, CB_BlockTyp, "PF_Typ");
    Pair(L_DefaulLayerId, CB_DefaulLayerId, "PF_DefaulLayerId");
    for (TQVDBLookUpComboBox* Box : {CB_BlockTyp, CB_DefaulLayerId}) Box->SetSetFieldDataOnSelChange(true);
    CB_DefaulLayerId->SetDropDownCount(16);
    const std::pair<TQVDBCheckBox*, const char*> Boxes[] = {
        {CB_Predefinied, "PF_Predefinied"}, {CB_System, "PF_System"},           {CB_HasMirrorV, "PF_HasMirrorV"},
        {CB_HasMirrorH, "PF_HasMirrorH"},   {CB_DrawByLayer, "PF_DrawByLayer"}, {QVDBCheckBox1, "PF_DrawGrayed"},
        {QVDBCheckBox2, "PF_ForPlan"},      {QVDBCheckBox3, "PF_ForDiagram"},   {CB_SmoothRotation, "PF_SmoothRotation"},
        {CB_PrecDistCalc, "PF_PrecDistCalc"}};
    for (const auto& [Box, Name] : Boxes) {
        Box->SetQVField(dynamic_cast<TCustomBooleanField*>(Field(Name)));
        Box->SetSetFieldDataAfterClick(true);
    }
    LB_Blocks->SetItemHeight(18);
    // The boxes' first row as designed; the gap under the list belongs to the pane's contents, so that
    // the bar shows just when they do not fit.
    if (FBoxesTop < 0) FBoxesTop = CB_Predefinied->Top();
    oxP_Properties->VertScrollBar()->SetMargin(ListGap);
    CB_SelAvaiableBlocksTyp->SetCatListBox(LB_Blocks);
    // The reference-point tools' glyphs, which their cursors are made of.
    const std::pair<TBarButton*, Byte> Points[] = {
        {SB_InsertionPoint, okInsertionPoint}, {SB_ConnectionPoint, okConnectionPoint},
        {SB_RelativePoint, okRelativeInsertionPoint}, {SB_MirrorVPoint, okMirrorVPoint},
        {SB_MirrorHPoint, okMirrorHPoint}, {SB_RotatePoint, okRotatePoint}};
    for (const auto& [Button, Kind] : Points) {
        TBitmap G;
        DrawReferenceGlyph(G, Kind);
        Button->SetGlyph(&G);
    }
    FLayerCombo = std::make_unique<TBarLayerCombo>(CB_Layers);
    // The panel is as high as the toolbar, which wraps when the form is narrow.
    TNotifyEvent DockResize = BarDockControl1->OnResize;
    BarDockControl1->OnResize = [this, DockResize](TObject* S) {
        if (DockResize) DockResize(S);
        if (BarDockControl1->Height() > 0 && Panel1->Height() != BarDockControl1->Height())
            Panel1->SetHeight(BarDockControl1->Height());
    };
}

void TF_CatPictureItem::FormDestroy(TObject*) {
    PutBackShownBlock();
    ReleaseLayerCombo();
    if (DrawWnd) DrawWnd->SetPicture(nullptr);
    CurrentBlock = nullptr;
    WriteSettingByte(oxSplit->PercentX(), SplitSection(), QStringLiteral("PercentX"), 1);
    WriteSettingByte(oxSplit->PercentY(), SplitSection(), QStringLiteral("PercentY"), 1);
    if (IBlockEditorHost* Host = BlockEditorHost())
        if (TCustomQVDBRecord* R = Host->DrawWndConfigRecord()) R->SaveComponentToRegistry(DRConf_BlockEdit, 1);
}

void TF_CatPictureItem::FormShow(TObject*) {
    if (DrawFrame) DrawFrame->Show();
    if (TablesFrame) TablesFrame->Show();
    // Shown now, the frames take their panes' size.
    oxP_DrawRight->Realign();
    oxP_Tab->Realign();
    ZoomWhenSized();
    if (DrawWnd && DrawWnd->CanFocus()) DrawWnd->SetFocus();
    // The texts table current, the graphics table loaded once.
    if (IBlockEditorHost* Host = BlockEditorHost(); Host && TablesFrame) {
        Host->SelectTableKind(TablesFrame, 2);
        Host->SelectTableKind(TablesFrame, 1);
    }
}

void TF_CatPictureItem::ZoomWhenSized() {
    FZoomPending = false;
    if (!DrawWnd || !DrawWnd->Picture()) return;
    if (DrawWnd->ClientWidth() <= 0 || DrawWnd->ClientHeight() <= 0) {
        FZoomPending = true;
        return;
    }
    DrawWnd->ZoomExtents();
    FFitScale = DrawWnd->Scale();
}

// The position is no sign of the user's own view: the window's scroll range moves it when the dialog
// sizes the form, after the fit.
bool TF_CatPictureItem::ShowsFit() const {
    return DrawWnd && FFitScale > 0 && PF_AutoScale->Checked() && DrawWnd->Scale() == FFitScale;
}

void TF_CatPictureItem::SetBlock(TBlock* Block) {
    TFlagScope Busy(DrawState().FillingLayerCombo, true);
    // The block shown before may be gone already (the catalogue frees an edited copy): it is not touched.
    if (Block != CurrentBlock) PutBackShownBlock();
    ReleaseLayerCombo();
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
    // Viewing (or selecting) shows the catalogue's own block: nothing may change it. Only the editing
    // modes, which hand the form a copy, get the drawing tools.
    const bool Editing = Editable();
    if (DrawWnd) DrawWnd->SetReadOnly(!Editing);
    for (TBarButton* B : {SB_InsertionPoint, SB_ConnectionPoint, SB_RelativePoint, SB_MirrorVPoint, SB_MirrorHPoint, SB_RotatePoint})
        B->SetEnabled(Editing);
    Sbtn_ScaleBlock->SetEnabled(Editing);
    if (!Editing) {
        P->OnGetNewGraphObject = nullptr;
    } else if (IBlockEditorHost* Host = BlockEditorHost()) {
        Host->BindPicture(P);
    } else {
        P->OnGetNewGraphObject = [](TVectPicture*, Integer Tool, Integer X, Integer Y, TLayer*&, TGraphObject*& Obj,
                                    bool& Extended) {
            Obj = NewBlockEditorObject(Tool, X, Y);
            Extended = true;
        };
    }
    if (DrawWnd) {
        DrawWnd->SetPicture(P);
        if (PF_AutoScale->Checked()) ZoomWhenSized();
    }
    P->SetLayerCombo(FLayerCombo.get());
    FComboPicture = P;
    // Binding a combo makes the base layer active: the block's default layer is put back, the busy flag
    // dropped so that the combo shows it.
    DrawState().FillingLayerCombo = false;
    P->SetActiveLayer(Active ? Active : P->BaseLayer);
}

bool TF_CatPictureItem::Editable() const { return DisplayMode == cdmEditItems || DisplayMode == cdmEditandSelectItems; }

void TF_CatPictureItem::ItemChanged(TObject*, TCatItem* Item, bool) {
    if (auto* B = dynamic_cast<TBlock*>(Item)) {
        SetBlock(B);
        TCustomCat* Cat = B->Owner();
        if (LB_Blocks->Cat() != Cat || (Cat && LB_Blocks->Items()->Count() != Cat->GetCount())) {
            const Integer Top = LB_Blocks->TopIndex(), Index = LB_Blocks->ItemIndex();
            const Integer TypeIndex = CB_SelAvaiableBlocksTyp->ItemIndex();
            LB_Blocks->SetCat(Cat);
            CB_SelAvaiableBlocksTyp->SetCat(nullptr);
            CB_SelAvaiableBlocksTyp->SetCat(Cat);
            if (TypeIndex >= 0 && TypeIndex < CB_SelAvaiableBlocksTyp->Items()->Count()) {
                CB_SelAvaiableBlocksTyp->SetItemIndex(TypeIndex);
                CB_SelAvaiableBlocksTyp->Apply();
            }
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
    CB_SelAvaiableBlocksTyp->SetVisible(LB_Blocks->Visible());
}

std::vector<std::pair<TControl*, TControl*>> TF_CatPictureItem::CheckBoxRows() const {
    return {{CB_Predefinied, CB_System}, {CB_HasMirrorV, CB_HasMirrorH}, {CB_DrawByLayer, QVDBCheckBox1},
            {QVDBCheckBox2, QVDBCheckBox3}, {CB_SmoothRotation, CB_PrecDistCalc}};
}

namespace {
// The width a check box takes to show its caption whole: the box, the gap before the text and the text
// in the box's font.
Integer CheckBoxWidth(TControl* C) {
    const TScreenMeasure Measure;
    SelectObject(Measure.Dc(), C->Font()->Handle());
    TRect R(0, 0, 0, 0);
    DrawText(Measure.Dc(), C->Caption(), &R, DT_CALCRECT | DT_SINGLELINE);
    return 13 + 4 + R.Width();
}

// The width a button takes to show its caption whole: the text and the edges with the focus frame.
Integer ButtonWidth(TControl* C) {
    const TScreenMeasure Measure;
    SelectObject(Measure.Dc(), C->Font()->Handle());
    TRect R(0, 0, 0, 0);
    DrawText(Measure.Dc(), C->Caption(), &R, DT_CALCRECT | DT_SINGLELINE);
    return R.Width() + 8;
}
}  // namespace

std::vector<TF_CatPictureItem::TCheckBoxPlace> TF_CatPictureItem::CheckBoxPlaces(Integer Width) const {
    const auto Rows = CheckBoxRows();
    const Integer Room = std::max(Integer(0), Width - 8), Gap = 4;
    // Two even halves while every caption fits its half.
    const Integer Half = std::max(Integer(40), Room / 2);
    std::vector<std::pair<TControl*, Integer>> Boxes;
    bool Halves = true;
    for (const auto& [Left, Right] : Rows)
        for (TControl* C : {Left, Right}) {
            Boxes.emplace_back(C, CheckBoxWidth(C));
            Halves = Halves && Boxes.back().second <= Half - 2;
        }
    std::vector<TCheckBoxPlace> Places;
    Integer Top = FBoxesTop >= 0 ? FBoxesTop : CB_Predefinied->Top();
    if (Halves) {
        for (const auto& [Left, Right] : Rows) {
            Places.push_back({Left, TRect(4, Top, 4 + Half - 2, Top + Left->Height())});
            Places.push_back({Right, TRect(4 + Half + 2, Top, 4 + 2 * Half, Top + Right->Height())});
            Top += 20;
        }
        return Places;
    }
    // A narrower pane: as many rows, each the widest caption left with the narrowest right (the rows
    // in the order of their wider box), each split where its left caption ends; a row whose two
    // captions still do not fit side by side gives each box a line of its own.
    std::vector<std::pair<TControl*, Integer>> ByWidth = Boxes;
    std::stable_sort(ByWidth.begin(), ByWidth.end(), [](const auto& A, const auto& B) { return A.second > B.second; });
    std::vector<std::pair<std::pair<TControl*, Integer>, std::pair<TControl*, Integer>>> Pairs;
    for (size_t I = 0, J = ByWidth.size(); I + 1 < J; ++I, --J) Pairs.push_back({ByWidth[I], ByWidth[J - 1]});
    auto Order = [&Boxes](TControl* C) {
        return std::find_if(Boxes.begin(), Boxes.end(), [C](const auto& B) { return B.first == C; }) - Boxes.begin();
    };
    std::stable_sort(Pairs.begin(), Pairs.end(), [&](const auto& A, const auto& B) { return Order(A.first.first) < Order(B.first.first); });
    for (const auto& [Left, Right] : Pairs) {
        if (Left.second + Gap + Right.second <= Room) {
            Places.push_back({Left.first, TRect(4, Top, 4 + Left.second, Top + Left.first->Height())});
            Places.push_back({Right.first, TRect(4 + Left.second + Gap, Top, 4 + Room, Top + Right.first->Height())});
        } else {
            Places.push_back({Left.first, TRect(4, Top, 4 + Room, Top + Left.first->Height())});
            Top += 20;
            Places.push_back({Right.first, TRect(4, Top, 4 + Room, Top + Right.first->Height())});
        }
        Top += 20;
    }
    return Places;
}

void TF_CatPictureItem::oxP_PropertiesResize(TObject*) {
    // Laid out for the client width without the vertical bar; when the contents then do not fit the
    // pane's height, once more for the width the bar leaves. The layout follows the pane's size only,
    // not whether the bar shows at the moment, so the resize a bar that comes or goes brings lays the
    // pane out the same again and the bar settles at once (it was left with the boxes under it).
    ToxScrollPane* Pane = oxP_Properties;
    if (FBoxesTop < 0) FBoxesTop = CB_Predefinied->Top();
    const bool BarShown = Pane->HandleAllocated() && (GetWindowLong(Pane->Handle(), GWL_STYLE) & WS_VSCROLL) != 0;
    const Integer Bar = GetSystemMetrics(SM_CXVSCROLL);
    const Integer Wide = Pane->ClientWidth() + (BarShown ? Bar : 0);
    const Integer High = Pane->ClientHeight();
    // The list keeps one whole row; with less room the pane scrolls.
    const Integer MinList = LB_Blocks->ItemHeight() + (LB_Blocks->Height() - LB_Blocks->ClientHeight());
    // The tops below the check boxes for a client width W, in the pane's content (unscrolled).
    struct TTops {
        std::vector<TCheckBoxPlace> Boxes;
        Integer Buttons = 0, Label = 0, Combo = 0, List = 0;
        bool Stacked = false;
    };
    auto Arrange = [&](Integer W) {
        TTops T;
        T.Boxes = CheckBoxPlaces(W);
        Integer Top = FBoxesTop;
        for (const TCheckBoxPlace& P : T.Boxes) Top = std::max(Top, P.Bounds.Top + 20);
        T.Buttons = Top + 4;
        // The two buttons share the width evenly while each caption fits its half, else one a line.
        const Integer Half = std::max(Integer(40), (W - 8) / 2);
        T.Stacked = std::max(ButtonWidth(Sbtn_ScaleBlock), ButtonWidth(Btn_Rename)) > Half - 2;
        T.Label = T.Buttons + (T.Stacked ? Sbtn_ScaleBlock->Height() + 4 : 0) + Btn_Rename->Height() + 7;
        T.Combo = T.Label + L_AvaiableBlocks->Height() + 3;
        // Under the combo as high as it stands (a combo's height follows its font).
        T.List = T.Combo + CB_SelAvaiableBlocksTyp->Height() + 3;
        return T;
    };
    Integer W = Wide;
    TTops T = Arrange(W);
    if (T.List + MinList + ListGap > High) {
        W = std::max(Integer(0), Wide - Bar);
        T = Arrange(W);
    }
    const Integer Y = -Pane->VertScrollBar()->Position();
    // The contents' extent is taken once, when all of them stand where they go.
    Pane->DisableAlign();
    // The client width: a list wider than it would bring a horizontal bar that takes the list's last row.
    for (TControl* C : std::initializer_list<TControl*>{ED_Symbol, MB_Description, CB_BlockTyp, CB_DefaulLayerId})
        C->SetWidth(std::max(Integer(0), W - 8));
    // The check boxes stand two on a row, so that every caption shows whole (CheckBoxPlaces); the two
    // buttons share the width evenly.
    for (const TCheckBoxPlace& P : T.Boxes) {
        TRect R = P.Bounds;
        OffsetRect(&R, 0, Y);
        P.Box->SetBoundsRect(R);
    }
    const Integer Half = std::max(Integer(40), (W - 8) / 2);
    if (T.Stacked) {
        Sbtn_ScaleBlock->SetBounds(4, T.Buttons + Y, std::max(Integer(0), W - 8), Sbtn_ScaleBlock->Height());
        Btn_Rename->SetBounds(4, T.Buttons + Sbtn_ScaleBlock->Height() + 4 + Y, std::max(Integer(0), W - 8), Btn_Rename->Height());
    } else {
        Sbtn_ScaleBlock->SetBounds(4, T.Buttons + Y, Half - 2, Sbtn_ScaleBlock->Height());
        Btn_Rename->SetBounds(4 + Half + 2, T.Buttons + Y, Half - 2, Btn_Rename->Height());
    }
    L_AvaiableBlocks->SetTop(T.Label + Y);
    CB_SelAvaiableBlocksTyp->SetBounds(CB_SelAvaiableBlocksTyp->Left(), T.Combo + Y, std::max(Integer(0), W - 6),
                                       CB_SelAvaiableBlocksTyp->Height());
    // Moved and sized at once: moved first at its old height, it reached below the pane for a moment.
    LB_Blocks->SetBounds(LB_Blocks->Left(), T.List + Y, std::max(Integer(0), W - 6), std::max(MinList, High - T.List - ListGap));
    LB_Blocks->Invalidate();
    Pane->EnableAlign();
}

void TF_CatPictureItem::ScaleBlock(Integer Percent) {
    if (!CurrentBlock || Percent <= 0 || !Editable()) return;
    if (!CurrentBlock->Picture->ScaleObjects(Percent / 100.0)) return;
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

void TF_CatPictureItem::PF_AutoScaleClick(TObject*) {
    if (PF_AutoScale->Checked()) ZoomWhenSized();
}

void TF_CatPictureItem::PF_SymbolChange(TObject*) {
    auto* Symbol = dynamic_cast<TQVField*>(R_Block ? R_Block->FindField(QStringLiteral("PF_Symbol")) : nullptr);
    auto* Description = R_Block ? R_Block->FindField(QStringLiteral("PF_Description")) : nullptr;
    TCustomLookUp* L = Symbol ? Symbol->LookUp() : nullptr;
    if (!L || !Description) return;
    // Exact text: the entry's IdStr as entered.
    const Integer I = L->IndexOfIdStr(Symbol->GetAsString());
    if (I < 0) return;
    TCustomLookUpItem* E = L->GetItem(I);
    const String Hint = E->GetHint();
    Description->SetAsString(Hint.isEmpty() ? E->GetCaption() : Hint);
}

void TF_CatPictureItem::FocusActiveDrawWnd() {
    TGlobalDrawConfig* G = GlobalDrawConfig();
    auto* W = G ? dynamic_cast<TDrawWnd*>(G->ActiveWindow) : nullptr;
    if (!W) W = DrawWnd;
    if (W && W->CanFocus()) W->SetFocus();
}

void TF_CatPictureItem::ReferencePointToolClick(TObject* Sender) {
    struct TTool {
        TBarButton* Button;
        Byte Mode;
        Cardinal Colours;
    };
    const TTool Tools[] = {{SB_InsertionPoint, 96, ColourSet({5, 8})},   {SB_ConnectionPoint, 95, ColourSet({0, 8, 12})},
                           {SB_RelativePoint, 97, ColourSet({0, 5, 9})}, {SB_MirrorVPoint, 99, ColourSet({0, 30})},
                           {SB_MirrorHPoint, 98, ColourSet({0, 30})},    {SB_RotatePoint, 100, ColourSet({0})}};
    for (const TTool& T : Tools) {
        if (T.Button != Sender || !GlobalDrawConfig()) continue;
        GlobalDrawConfig()->SetSelMode(T.Mode);
        TDrawState& St = DrawState();
        St.ToolCursorId = 15;
        TBitmap* Glyph = T.Button->Glyph();
        // The glyph is the insertion cursor (slots 15 and 17) and, without the cross-hair, slot 16.
        SetGlyphCursor(Glyph, T.Colours);
        if (Screen && Glyph && !Glyph->Empty())
            Screen->SetCursors(TCursor(16), CreateGlyphCursor(7, 7, Glyph, T.Colours, false));
        St.PickKinds.reset();
    }
    FocusActiveDrawWnd();
}

void TF_CatPictureItem::ActionPullDown(TObject* Sender, TSetTextEvent, const String&, Integer X, Integer Y, Integer W,
                                       Integer H) {
    auto* B = dynamic_cast<TBarItem*>(Sender);
    if (auto* A = B ? dynamic_cast<TCustomPullDownAction*>(B->GetAction()) : nullptr) A->PullDownAt(X, Y, W, H);
}

void TF_CatPictureItem::M_DrawInsertPictureClick(TObject*) {
    // The button has no command of its own: a click shows its menu too.
    TBarItemLink* L = M_DrawInsertPicture->GetActiveLink();
    if (!L) L = M_DrawInsertPicture->GetLink(0);
    const TRect R = L && L->Control() ? BarItemScreenRect(L->Control()) : TRect();
    PM_InsertPicture->Popup(R.Left, R.Bottom);
}

void TF_CatPictureItem::M_DrawInsertPicturePullDown(TObject*, TSetTextEvent, const String&, Integer X, Integer Y, Integer,
                                                    Integer H) {
    PM_InsertPicture->Popup(X, Y + H);
}

void TF_CatPictureItem::CB_LayersDropDown(TObject*) {
    TCanvas* C = CB_Layers->Canvas() ? CB_Layers->Canvas() : Canvas();
    Integer Widest = 0;
    for (Integer I = 0; I < CB_Layers->Items()->Count(); ++I)
        Widest = std::max(Widest, Integer(C->TextWidth(CB_Layers->Items()->Strings(I))));
    CB_Layers->SetDropDownWidth(std::max(CB_Layers->Width(), Widest + 22));
    LayerListOpened = true;
}

void TF_CatPictureItem::CB_LayersChange(TObject*) {
    // Filling the combo selects entries; that is no choice of the user's (and the window now active may
    // show another drawing).
    if (DrawState().FillingLayerCombo) return;
    TGlobalDrawConfig* G = GlobalDrawConfig();
    auto* W = G ? dynamic_cast<TDrawWnd*>(G->ActiveWindow) : nullptr;
    TVectPicture* P = W ? W->Picture() : nullptr;
    if (!P) return;
    const Integer I = CB_Layers->ItemIndex(), N = CB_Layers->Items()->Count();
    if (N > 0 && I == N - 1 && LayerListOpened) {
        LayerListOpened = false;
        P->EditLayersSetActive();
        return;
    }
    if (I < 0) return;
    ILayerCombo* Combo = P->LayerCombo;
    if (!Combo) {
        Combo = FLayerCombo.get();
        P = CurrentBlock ? CurrentBlock->Picture : nullptr;
    }
    if (!P) return;
    if (TLayer* L = P->FindLayer(Combo->Text())) P->SetActiveLayer(L);
}

void TF_CatPictureItem::CB_LayersDrawItem(TObject*, Integer Index, const TRect& Rect, TOwnerDrawState State) {
    TCanvas* C = CB_Layers->Canvas();
    if (!C || Index < 0 || Index >= CB_Layers->Items()->Count()) return;
    // No layer list is installed: the last entry (the layer editor) has image 96, the layers 94.
    const bool Last = Index == CB_Layers->Items()->Count() - 1;
    TBitmap* Glyph = GetImageListBitmap(CommonImages(), Last ? 96 : 94);
    UINT S = 0;
    if (State.Contains(odSelected)) S |= ODS_SELECTED;
    if (!CB_Layers->Enabled()) S |= ODS_DISABLED;
    C->FillRect(Rect);
    DrawItemTextGlyph(C, 2, Rect, S, 0, CB_Layers->Items()->Strings(Index), Glyph);
}
