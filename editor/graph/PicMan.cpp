/*
 * Lets the user give a picture its true size in a modal dialog. ScalePictureObject clones the
 * object, RunPictureScaling shows the dialog on the clone, and OK copies the clone back. The
 * dialog's drawing has a frozen layer for the picture and a second layer for the marked segment. A
 * command button reaches StartCommand, which arms the segment tool; the drawing then asks
 * VectPictureGetNewGraphObject for the segment, and ExecuteCommand turns its length and the typed
 * dimension into a factor. Crop and ortho settings live in the global draw configuration, so they
 * have to be put back afterwards.
 */
#include "PicMan.h"

#include "DMGraph.h"
#include "cad/picture/VipImage.h"
#include "catalog/DMActions.h"
#include "components/DBControls.h"
#include "components/NumericFields.h"
#include "components/PullDowns.h"
#include "components/Records.h"
#include "components/TextFields.h"
#include "drawing/DrawState.h"
#include "drawing/Layer.h"
#include "drawing/PictureObject.h"
#include "drawing/UpdateRegion.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "editor/blocks/Block.h"
#include "editor/blocks/SystemBlocks.h"
#include "editor/window/DrawWnd.h"
#include "editor/window/EditorTools.h"
#include "objects/tools/Evaluator.h"
#include "objects/tools/FormPlacement.h"
#include "objects/tools/Messages.h"
#include "platform/controls/ActnList.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/Reflection.h"
#include "platform/core/StringTable.h"
#include "platform/forms/Forms.h"
#include "platform/system/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <numbers>

BEGIN_CLASS(TPicManCommandObject, TCommandGraphObject)
END_CLASS

BEGIN_CLASS(TF_PicMan, TBar_Form)
    PUBLISHED_FIELD("P_Draw", &TF_PicMan::P_Draw)
    PUBLISHED_FIELD("Btn_Zoom", &TF_PicMan::Btn_Zoom)
    PUBLISHED_FIELD("PullDownSBtn1", &TF_PicMan::PullDownSBtn1)
    PUBLISHED_FIELD("M_Scale", &TF_PicMan::M_Scale)
    PUBLISHED_FIELD("P_Converting", &TF_PicMan::P_Converting)
    PUBLISHED_FIELD("CL_CommandPar", &TF_PicMan::CL_CommandPar)
    PUBLISHED_FIELD("ED_CommandPar", &TF_PicMan::ED_CommandPar)
    PUBLISHED_FIELD("UL_CommandPar", &TF_PicMan::UL_CommandPar)
    PUBLISHED_FIELD("CB_CommandPar", &TF_PicMan::CB_CommandPar)
    PUBLISHED_FIELD("SB_CommandExecute", &TF_PicMan::SB_CommandExecute)
    PUBLISHED_FIELD("ActionList1", &TF_PicMan::ActionList1)
    PUBLISHED_FIELD("act_ExecuteCommand", &TF_PicMan::act_ExecuteCommand)
    PUBLISHED_FIELD("M_DrawSelect", &TF_PicMan::M_DrawSelect)
    PUBLISHED_FIELD("M_Grid", &TF_PicMan::M_Grid)
    PUBLISHED_FIELD("M_ScaleDXFDWG", &TF_PicMan::M_ScaleDXFDWG)
    PUBLISHED_FIELD("M_MirrorV", &TF_PicMan::M_MirrorV)
    PUBLISHED_FIELD("M_MirrorH", &TF_PicMan::M_MirrorH)
    PUBLISHED_FIELD("M_ScaleH", &TF_PicMan::M_ScaleH)
    PUBLISHED_FIELD("M_ScaleV", &TF_PicMan::M_ScaleV)
    PUBLISHED_FIELD("M_ZoomIn", &TF_PicMan::M_ZoomIn)
    PUBLISHED_FIELD("M_ZoomOut", &TF_PicMan::M_ZoomOut)
    PUBLISHED_FIELD("M_ZoomExt", &TF_PicMan::M_ZoomExt)
    PUBLISHED_FIELD("M_ZoomWindow", &TF_PicMan::M_ZoomWindow)
    PUBLISHED_FIELD("M_ZoomDynamic", &TF_PicMan::M_ZoomDynamic)
    PUBLISHED_FIELD("M_Pan", &TF_PicMan::M_Pan)
    PUBLISHED_FIELD("M_Repaint", &TF_PicMan::M_Repaint)
    PUBLISHED_FIELD("Timer1", &TF_PicMan::Timer1)
    PUBLISHED_FIELD("R_CommandPar", &TF_PicMan::R_CommandPar)
    PUBLISHED_FIELD("Btn_Ok", &TF_PicMan::Btn_Ok)
    PUBLISHED_FIELD("Btn_Cancel", &TF_PicMan::Btn_Cancel)
    PUBLISHED_FIELD("Btn_Help", &TF_PicMan::Btn_Help)
    PUBLISHED_METHOD("FormCreate", &TF_PicMan::FormCreate)
    PUBLISHED_METHOD("FormDestroy", &TF_PicMan::FormDestroy)
    PUBLISHED_METHOD("FormActivate", &TF_PicMan::FormActivate)
    PUBLISHED_METHOD("FormResize", &TF_PicMan::FormResize)
    PUBLISHED_METHOD("FormClose", &TF_PicMan::FormClose)
    PUBLISHED_METHOD("Timer1Timer", &TF_PicMan::Timer1Timer)
    PUBLISHED_METHOD("CommandButtonClick", &TF_PicMan::CommandButtonClick)
    PUBLISHED_METHOD("M_DrawSelectClick", &TF_PicMan::M_DrawSelectClick)
    PUBLISHED_METHOD("M_GridClick", &TF_PicMan::M_GridClick)
    PUBLISHED_METHOD("M_ScaleDXFDWGClick", &TF_PicMan::M_ScaleDXFDWGClick)
    PUBLISHED_METHOD("act_ExecuteCommandExecute", &TF_PicMan::act_ExecuteCommandExecute)
    PUBLISHED_METHOD("act_ExecuteCommandUpdate", &TF_PicMan::act_ExecuteCommandUpdate)
END_CLASS

namespace {
constexpr Byte ToolSegment = 66;
// Largest box side in drawing units. At 100 units to the metre, the ratio ExecuteCommand uses,
// this is the 320 its error message shows.
constexpr Integer MaxSide = 32000;

// Nearest integer, halves to even.
Integer Rnd(double V) { return Integer(std::nearbyint(V)); }

// The marker blocks at their places: (block, x, y, angle).
struct TMark {
    // Borrowed; nothing here frees it.
    TBlock* Block;
    Integer X, Y;
    // In radians.
    double Angle;
};

// Works out the marks from the segment's present ends, so Paint and AddToRegion agree on their
// places. Without the system blocks the list is empty and what the base class draws is left.
std::vector<TMark> SegmentMarks(const TPicManCommandObject& S) {
    TSystemBlocks* B = SystemBlocks();
    if (!B || !B->ScaleEnd || !B->ScaleBlock) return {};
    TBlock* End = B->ScaleEnd;
    TBlock* Mirrored = End->GetMirrorVariant(true, false);
    if (!Mirrored) Mirrored = End;
    const Integer Mx = Rnd(S.X + S.dX / 2.0), My = Rnd(S.Y + S.dY / 2.0);
    const Integer X1 = S.X, Y1 = S.Y, X2 = S.X + S.dX, Y2 = S.Y + S.dY;
    const double Pi = std::numbers::pi;
    if (S.CommandCode == 1) {
        // The plain end mark goes to the larger X whichever way the segment was drawn. Drawn from
        // X 100 to 40, it lands at 100, the mirrored one at 40 and the scale mark at 70.
        const bool FirstRight = X1 >= X2;
        return {{End, FirstRight ? X1 : X2, FirstRight ? Y1 : Y2, 0},
                {Mirrored, FirstRight ? X2 : X1, FirstRight ? Y2 : Y1, 0},
                {B->ScaleBlock, Mx, My, 0}};
    }
    // A vertical segment puts the plain mark at the smaller Y. The end marks get a quarter turn,
    // the middle one a quarter turn the other way.
    const bool FirstUp = Y1 <= Y2;
    return {{End, FirstUp ? X1 : X2, FirstUp ? Y1 : Y2, Pi / 2},
            {Mirrored, FirstUp ? X2 : X1, FirstUp ? Y2 : Y1, Pi / 2},
            {B->ScaleBlock, Mx, My, -Pi / 2}};
}
}  // namespace

void TPicManCommandObject::Paint(HDC Dc, double Scale) {
    TCommandGraphObject::Paint(Dc, Scale);
    for (const TMark& M : SegmentMarks(*this)) M.Block->DrawAtAngle(Dc, M.X, M.Y, 1, M.Angle, PaintMode);
}

// The marks reach beyond the segment, so a region without them would leave them partly drawn or
// partly erased.
void TPicManCommandObject::AddToRegion(TUpdateRegion* Region) {
    TCommandGraphObject::AddToRegion(Region);
    for (const TMark& M : SegmentMarks(*this)) {
        // The largest extent is doubled: for 30, R is 60, while a corner is at most about 42.4
        // away (30 times the root of two).
        const TRect& E = M.Block->Extents;
        // Turned by any angle, the block stays within its farthest corner's distance.
        const Integer R = std::max({std::abs(E.Left), std::abs(E.Top), std::abs(E.Right), std::abs(E.Bottom)}) * 2;
        Region->AddRect(M.X - R, M.Y - R, M.X + R, M.Y + R);
    }
}

// ---- TF_PicMan ----

TF_PicMan::TF_PicMan(TComponent* AOwner, TPictureObject* Picture) : TBar_Form(AOwner), FObject(Picture) {}

TF_PicMan::~TF_PicMan() {
    // Made but never shown through the resource's destroy handler: only the drawing is left.
    if (FObject && FPictureLayer && FObject->Layer == FPictureLayer) FPictureLayer->RemoveObject(FObject);
    // Already null when FormDestroy has run, because Frame.Free clears it, so the drawing is not
    // deleted twice.
    delete Frame.VectPicture;
}

void TF_PicMan::FormDestroy(TObject*) {
    // The object is the caller's: it leaves the drawing before the drawing goes.
    if (FObject && FPictureLayer && FObject->Layer == FPictureLayer) FPictureLayer->RemoveObject(FObject);
    Frame.Free();
}

// Frame.Build comes first because the rest works on the drawing and window it makes. The picture
// layer is filled and then frozen; the command layer is added after it and made current.
void TF_PicMan::FormCreate(TObject*) {
    Frame.Build(this, P_Draw, Btn_Zoom);
    Frame.VectPicture->SetUndoEnabled(false);
    Frame.VectPicture->SetRedoEnabled(false);
    Frame.DrawWnd->OnScaleChange = [this](TObject*, double XScale, double, Integer, Integer) { ScaleChanged(XScale); };
    Frame.VectPicture->OnGetNewGraphObject = [this](TVectPicture*, Integer Tool, Integer X, Integer Y, TLayer*& Layer,
                                                    TGraphObject*& Obj, bool& Extended) {
        VectPictureGetNewGraphObject(Tool, X, Y, Layer, Obj, Extended);
    };
    if (!(Owner() && Owner()->Name() == QStringLiteral("F_PictureProp"))) LoadFormPlacement(this, 1);
    ED_CommandPar->SetVisible(false);
    FPictureLayer = new TLayer();
    FPictureLayer->SetName(LoadStr(10001));
    FPictureLayer->Id = -2;
    Frame.VectPicture->AddLayer(FPictureLayer);
    SetPictureObject(FObject);
    FPictureLayer->SetFrozen(true);
    FCommandLayer = new TLayer();
    FCommandLayer->SetName(LoadStr(20002));
    FCommandLayer->Id = -3;
    FCommandLayer->PenColor = clBlack;
    FCommandLayer->PenWidth = 0;
    FCommandLayer->PenStyle = Byte(psDot);
    Frame.VectPicture->AddLayer(FCommandLayer);
    Frame.VectPicture->SetCurLayer(FCommandLayer);
    Frame.VectPicture->SetEditMode(2);
    if (Frame.VectPicture->SelectionLayer) Frame.VectPicture->SelectionLayer->SetVisible(true);
    // The view buttons run the application's view actions on this window.
    Frame.BindViewButtons(M_ZoomIn, M_ZoomOut, M_ZoomExt, M_ZoomWindow, M_ZoomDynamic, M_Pan, M_Repaint);
    // Both buttons open the one zoom list held by DM_Graph, and it drops from Btn_Zoom whichever
    // was pressed.
    for (TPullDownSBtn* B : {Btn_Zoom, PullDownSBtn1})
        B->OnPullDown = [this](TObject*, TSetTextEvent, const String&, Integer, Integer, Integer, Integer) {
            if (TDM_Graph* M = DM_Graph(); M && M->ZoomLookUp) M->ZoomLookUp->PullDown(Btn_Zoom, rsCaption, TSetTextEvent());
        };
    ClearCommand();
    // Key preview gives the form the key before the focused control. Escape closes the dialog
    // while the select tool is active; with another tool armed the key is passed on unchanged.
    SetKeyPreview(true);
    OnKeyDown = [this](TObject*, Word& Key, TShiftState Shift) {
        if (Key == VK_ESCAPE && Shift.Empty() && Frame.EscapeCancels()) {
            Key = 0;
            Btn_Cancel->Click();
        }
    };
}

// The layer holds one segment at most, as VectPictureGetNewGraphObject deletes the old one before
// making another. The null check covers a call made before FormCreate has created the layer.
TPicManCommandObject* TF_PicMan::Segment() const {
    if (!FCommandLayer) return nullptr;
    for (Integer I = 0; I < FCommandLayer->Objects->Count(); ++I)
        if (auto* S = dynamic_cast<TPicManCommandObject*>(FCommandLayer->Objects->At(I))) return S;
    return nullptr;
}

// Swaps the shown picture without owning it. The outgoing object gets its colour mode back first,
// so setting the same object again saves its real mode and not the 1 put in below.
void TF_PicMan::SetPictureObject(TPictureObject* Obj) {
    if (FObject && FObject->Layer == FPictureLayer) {
        FObject->ColorModeF = FSavedColorMode;
        FPictureLayer->RemoveObject(FObject);
    }
    FObject = Obj;
    if (!Obj) return;
    PlaceRectObjectAtOrigin(Obj);
    FSavedColorMode = Obj->ColorModeF;
    Obj->ColorModeF = 1;
    const bool Frozen = FPictureLayer->Frozen();
    // FormCreate calls this before it freezes the layer, a later call finds it frozen; either way
    // it is open for AddObject and then returns to its former state.
    FPictureLayer->SetFrozen(false);
    FPictureLayer->AddObject(Obj);
    FPictureLayer->SetFrozen(Frozen);
    // Cuts after the first dash, so a new format name replaces the last one instead of being added
    // to it.
    String C = Caption();
    const qsizetype Dash = C.indexOf(QLatin1Char('-'));
    if (Dash >= 0) C = C.left(Dash + 1);
    SetCaption(C + QLatin1Char(' ') + Obj->PicFormatName());
}

// FCommand and the active tool stay as they are; with the segment gone, ExecuteCommand refuses to
// run anyway.
void TF_PicMan::ClearCommand() {
    // Takes the first object until none is left, which relies on DeleteObject removing it from the
    // layer's list.
    if (FCommandLayer)
        while (FCommandLayer->Objects->Count() > 0)
            Frame.VectPicture->DeleteObject(static_cast<TGraphObject*>(FCommandLayer->Objects->At(0)));
    if (TGlobalDrawConfig* G = GlobalDrawConfig()) G->CropSelMode = false;
    for (TControl* C : std::initializer_list<TControl*>{SB_CommandExecute, CL_CommandPar, ED_CommandPar,
                                                         UL_CommandPar, CB_CommandPar})
        C->SetVisible(false);
}

// Codes 1 and 2 wait for a horizontal or vertical segment and show the fields to scale by it; 6
// and 7 flip the picture at once. ClearCommand runs first, so a segment marked for the previous
// command cannot be used with the new code.
void TF_PicMan::StartCommand(Byte Code, const String& Caption, TBitmap* Glyph) {
    TCursor Saved = Screen ? Screen->Cursor() : crDefault;
    if (Screen) Screen->SetCursor(crHourGlass);
    ClearCommand();
    if (TGlobalDrawConfig* G = GlobalDrawConfig()) G->SetSelMode(ToolSegment);
    FCommand = Code;
    DrawState().PickKinds.reset();
    // Drops the previous command's field, so a flip leaves none bound; going from code 1 to 2
    // moves the controls from PF_HDim to PF_VDim.
    CL_CommandPar->SetQVField(nullptr);
    ED_CommandPar->SetQVField(nullptr);
    UL_CommandPar->SetQVField(nullptr);
    CB_CommandPar->SetQVField(nullptr);
    SB_CommandExecute->SetCaption(LoadStr(10002) + QLatin1Char(' ') + Caption);
    if (Code == 1 || Code == 2) {
        FCommandLayer->PenStyle = Byte(psSolid);
        if (Glyph) SetGlyphCursor(Glyph, (1u << 0) | (1u << 30));
        auto* Dim = dynamic_cast<TQVField*>(R_CommandPar->FindField(Code == 1 ? QStringLiteral("PF_HDim") : QStringLiteral("PF_VDim")));
        CL_CommandPar->SetQVField(Dim);
        ED_CommandPar->SetQVField(Dim);
        UL_CommandPar->SetQVField(Dim);
        CB_CommandPar->SetQVField(dynamic_cast<TCustomBooleanField*>(R_CommandPar->FindField(QStringLiteral("PF_ScaleProp"))));
        for (TControl* C : std::initializer_list<TControl*>{CL_CommandPar, ED_CommandPar, UL_CommandPar, CB_CommandPar,
                                                             SB_CommandExecute})
            C->SetVisible(true);
    } else if (Code == 6 || Code == 7) {
        // A flip needs no segment, so the tool armed above is dropped again.
        if (TGlobalDrawConfig* G = GlobalDrawConfig()) G->SetSelMode(smSelect);
        // A DWG/DXF image or a metafile turns over by the sign of the box; a bitmap does not.
        const bool CanFlip = FObject && (FObject->DwgImage() || dynamic_cast<TNewMetaFile*>(FObject->Graphic()));
        if (CanFlip) {
            if (Code == 6) {
                // Moves the origin to the opposite edge and negates the side, so the box covers
                // the same area: Y 100 with dY 50 becomes Y 150 with dY -50, still 100 to 150.
                FObject->Y += FObject->dY;
                FObject->dY = -FObject->dY;
            } else {
                FObject->X += FObject->dX;
                FObject->dX = -FObject->dX;
            }
            FObject->UpdateLineData();
            Frame.DrawWnd->Repaint();
        }
    }
    if (Screen) Screen->SetCursor(Saved);
}

// Answers the drawing's request for a new object. For another tool the out parameters are left
// alone.
void TF_PicMan::VectPictureGetNewGraphObject(Integer Tool, Integer X, Integer Y, TLayer*& Layer, TGraphObject*& Obj,
                                             bool& Extended) {
    if (Tool != ToolSegment) return;
    if (TPicManCommandObject* Old = Segment()) Frame.VectPicture->DeleteObject(Old);
    // Both ends start on the same point. The object is handed to the drawing through Obj and
    // Layer.
    auto* S = new TPicManCommandObject(X, Y, X, Y);
    S->CommandCode = FCommand;
    Obj = S;
    Layer = FCommandLayer;
    Extended = true;
    // One segment per command: the select tool returns at once, which also lets Escape close the
    // dialog again.
    if (TGlobalDrawConfig* G = GlobalDrawConfig()) G->SetSelMode(smSelect);
}

// The picture changes after the last check has passed; on false it keeps its size, and a marked
// segment stays for another try.
bool TF_PicMan::ExecuteCommand() {
    TPicManCommandObject* S = Segment();
    if (!S || !FObject || (FCommand != 1 && FCommand != 2)) return false;
    const bool Horizontal = FCommand == 1;
    if (ED_CommandPar->QVField() && !ED_CommandPar->FieldCheck(true)) return false;
    // Just the part along the command's axis counts: a horizontal segment with dX 300 and dY 40
    // measures 300. D is the divisor of the factor below, so the check that follows also keeps
    // zero out.
    const Integer D = std::abs(Horizontal ? S->dX : S->dY);
    if (D < 2) {
        ShowError(Horizontal ? 45003 : 10003);
        return false;
    }
    const Integer Side = std::abs(Horizontal ? FObject->dX : FObject->dY);
    // A short segment magnifies any marking error, so one under a fifth of the side needs a
    // confirmation: for a side of 1000, under 200.
    if (D < 0.2 * Side && AskYesNo(Horizontal ? 45001 : 45002) != IDYES) return false;
    // The dimension is read from the field next, so the edit box has to hand over its entry first.
    ED_CommandPar->SetFieldData();
    auto* Dim = dynamic_cast<TDataFloatField*>(R_CommandPar->FindField(Horizontal ? QStringLiteral("PF_HDim") : QStringLiteral("PF_VDim")));
    // The value as typed, not its two-decimal display.
    const double Metres = Dim ? Dim->Value() : EmptyFloat;
    if (Metres == EmptyFloat || Metres <= 0) return false;
    auto* Prop = dynamic_cast<TCustomBooleanField*>(R_CommandPar->FindField(QStringLiteral("PF_ScaleProp")));
    const bool Proportional = Prop && Prop->GetAsBoolean();
    // With 100 units to the metre, 5 m typed for a segment of 250 units gives 5 / 250 * 100 = 2,
    // and a side of 1000 becomes 2000.
    const double F = Metres / D * 100;
    Integer W = FObject->dX, H = FObject->dY;
    if (Horizontal) {
        W = Rnd(W * F);
        if (Proportional) H = Rnd(H * F);
    } else {
        H = Rnd(H * F);
        if (Proportional) W = Rnd(W * F);
    }
    // A flipped picture has a negative side and keeps its sign through the scaling, hence the
    // absolute values.
    if (std::abs(W) > MaxSide || std::abs(H) > MaxSide) {
        ShowErrorFmt(20003, {320, 320});
        return false;
    }
    FObject->dX = W;
    FObject->dY = H;
    FObject->UpdateLineData();
    // Deletes S, so nothing below may use it.
    ClearCommand();
    PlaceRectObjectAtOrigin(FObject);
    // The box starts at X 0 unless its right edge would pass 16000; then it moves left to end
    // there. For dX 20000, X becomes -4000.
    FObject->X = 0;
    if (FObject->dX > 16000) FObject->X = 16000 - FObject->dX;
    FObject->UpdateLineData();
    Frame.DrawWnd->ZoomExtents();
    Frame.DrawWnd->Repaint();
    return true;
}

void TF_PicMan::act_ExecuteCommandExecute(TObject*) { ExecuteCommand(); }

void TF_PicMan::act_ExecuteCommandUpdate(TObject*) { act_ExecuteCommand->SetEnabled(Segment() != nullptr); }

// The button describes its command: Tag is the code, and the hint's part before the bar goes into
// the execute button's caption.
void TF_PicMan::CommandButtonClick(TObject* Sender) {
    auto* B = dynamic_cast<TSpeedButton*>(Sender);
    if (!B) return;
    StartCommand(Byte(B->Tag()), B->Hint().section(QLatin1Char('|'), 0, 0), B->Glyph());
}

void TF_PicMan::M_DrawSelectClick(TObject*) {
    if (TGlobalDrawConfig* G = GlobalDrawConfig()) G->CropSelMode = false;
    ClearCommand();
    if (TDM_Graph* M = DM_Graph(); M && M->act_DrawSelect) M->act_DrawSelect->Execute();
}

void TF_PicMan::M_GridClick(TObject*) { Frame.DrawWndConfig->SetShowGrid(M_Grid->Down()); }

// A picture that is not DWG/DXF, or a refused unit question, leaves the object unchanged. The
// extents are measured first because the question needs them.
void TF_PicMan::M_ScaleDXFDWGClick(TObject*) {
    auto* Image = FObject ? dynamic_cast<TVIPImage*>(FObject->DwgImage()) : nullptr;
    if (!Image) return;
    double MinX, MinY, MaxX, MaxY;
    Image->GetExtents(MinX, MinY, MaxX, MaxY);
    if (!Image->AskUnits(MaxX - MinX, MaxY - MinY)) return;
    P_Converting->SetBounds((P_Draw->Width() - P_Converting->Width()) / 2, (P_Draw->Height() - P_Converting->Height()) / 2,
                            P_Converting->Width(), P_Converting->Height());
    P_Converting->SetVisible(true);
    Image->ComputeExtents(true);
    // The size comes anew from the image and its scale, so an earlier scaling by segment is not
    // kept.
    FObject->dX = Rnd(Image->Width() * Image->Scale());
    FObject->dY = Rnd(Image->Height() * Image->Scale());
    FObject->UpdateLineData();
    P_Converting->SetVisible(false);
    Frame.DrawWnd->ZoomExtents();
    Frame.DrawWnd->Repaint();
}

void TF_PicMan::ScaleChanged(double XScale) {
    // Keeps zero out of the division. XScale 2 shows as 50 %, 0.5 as 200 %.
    if (XScale <= 0) return;
    const String Z = QString::number(Rnd(100 / XScale));
    Btn_Zoom->SetCaption(Z);
    M_Scale->SetCaption(Z + QStringLiteral(" %"));
}

void TF_PicMan::FormActivate(TObject*) {
    Frame.DrawWnd->ZoomExtents();
    if (Frame.DrawWnd->CanFocus()) Frame.DrawWnd->SetFocus();
}

void TF_PicMan::FormResize(TObject*) {
    // Switching the timer off and on restarts its interval, so while the user drags the border the
    // refit in Timer1Timer waits for a pause; the layout follows at once.
    Timer1->SetEnabled(false);
    Frame.Layout();
    Timer1->SetEnabled(true);
}

void TF_PicMan::Timer1Timer(TObject*) {
    Timer1->SetEnabled(false);
    Frame.DrawWnd->ZoomExtents();
    Frame.DrawWnd->Repaint();
}

void TF_PicMan::FormClose(TObject*, TCloseAction&) {
    if (TGlobalDrawConfig* G = GlobalDrawConfig()) G->CropSelMode = false;
    CancelTool();
    SaveFormPlacement(this, 1);
    // The mode 1 was for display in this dialog. It is undone here, before ShowModal returns, or
    // ScalePictureObject would copy it into the original.
    if (FObject) FObject->ColorModeF = FSavedColorMode;
    // Without a graphic there is nothing to give back, so even OK counts as cancel.
    if (!FObject || !FObject->HasGraphic()) SetModalResult(mrCancel);
}

// The form borrows Copy, which must outlive this call; the form itself is freed on the exception
// path too.
bool RunPictureScaling(TComponent* Owner, TPictureObject* Copy) {
    if (!Copy) return false;
    TF_PicMan* F = nullptr;
    try {
        F = new TF_PicMan(Owner, Copy);
        F->AfterConstruction();
        const bool Ok = F->ShowModal() == mrOk;
        FreeObject(F);
        return Ok;
    } catch (...) {
        FreeObject(F);
        throw;
    }
}

bool ScalePictureObject(TComponent* Owner, TPictureObject* Object) {
    if (!Object) return false;
    TGraphObject* CloneObj = nullptr;
    // CloneObj goes in null and comes back as the new object; further down the same call gets
    // Object as its target.
    Object->Clone(nullptr, nullptr, CloneObj);
    auto* Copy = static_cast<TPictureObject*>(CloneObj);
    Copy->X = Copy->Y = 0;
    Copy->UpdateLineData();
    TGlobalDrawConfig* G = GlobalDrawConfig();
    const bool Orto = G && G->Orto;
    if (G) G->Orto = false;
    bool Ok = false;
    try {
        Ok = RunPictureScaling(Owner, Copy);
        if (Ok) {
            // The copy was placed at the origin, so the original's place is saved before the
            // copy-back and restored after it.
            const Integer X = Object->X, Y = Object->Y;
            TGraphObject* Dest = Object;
            Copy->Clone(nullptr, nullptr, Dest);
            Object->X = X;
            Object->Y = Y;
            Object->UpdateLineData();
            // The new size may reach past the drawing's edge from the old place.
            KeepObjectInDrawing(Object);
        }
    } catch (...) {
        if (G) G->Orto = Orto;
        delete Copy;
        throw;
    }
    if (G) G->Orto = Orto;
    // The form that pointed to the copy is gone by now, whether the user chose OK or cancel.
    delete Copy;
    return Ok;
}
