/*
 * Runs a modal dialog on a clone of a picture object, so the object itself changes only when OK is
 * pressed. The clone lies in a layer of the dialog's own small drawing, and the same clone is
 * linked to the picture record whose fields the controls show. Every operation that changes the
 * clone is followed by a refresh of that link or a repaint of the window. TDrawWnd::PaintLock is a
 * counter outside this form, so each increment here needs its decrement on every way out.
 */
#include "PictureProp.h"

#include "DMGraph.h"
#include "LayerTableEditor.h"
#include "PicMan.h"
#include "cad/picture/VipImage.h"
#include "catalog/DMActions.h"
#include "components/DBControls.h"
#include "components/ExtCheckBox.h"
#include "components/LookUpControls.h"
#include "components/PullDowns.h"
#include "components/Records.h"
#include "components/TextFields.h"
#include "drawing/DrawState.h"
#include "drawing/Layer.h"
#include "drawing/PictureObject.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "editor/window/DrawWnd.h"
#include "objects/Collections.h"
#include "objects/tools/FormPlacement.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/Reflection.h"
#include "platform/core/StringTable.h"
#include "platform/forms/Forms.h"

#include <algorithm>
#include <cmath>
#include <memory>

// The header marks these fields as coming from the form resource, which finds them by these
// strings, so odd spellings such as CB_PctureFilled have to stay in step with it.
// PropertyControlChange is not listed because FormCreate connects it in code.
BEGIN_CLASS(TF_PictureProp, TBar_Form)
    PUBLISHED_FIELD("P_Draw", &TF_PictureProp::P_Draw)
    PUBLISHED_FIELD("Btn_Zoom", &TF_PictureProp::Btn_Zoom)
    PUBLISHED_FIELD("PullDownSBtn1", &TF_PictureProp::PullDownSBtn1)
    PUBLISHED_FIELD("M_Scale", &TF_PictureProp::M_Scale)
    PUBLISHED_FIELD("M_DrawSelect", &TF_PictureProp::M_DrawSelect)
    PUBLISHED_FIELD("M_ZoomIn", &TF_PictureProp::M_ZoomIn)
    PUBLISHED_FIELD("M_ZoomOut", &TF_PictureProp::M_ZoomOut)
    PUBLISHED_FIELD("M_ZoomExt", &TF_PictureProp::M_ZoomExt)
    PUBLISHED_FIELD("M_ZoomWindow", &TF_PictureProp::M_ZoomWindow)
    PUBLISHED_FIELD("M_ZoomDynamic", &TF_PictureProp::M_ZoomDynamic)
    PUBLISHED_FIELD("M_Pan", &TF_PictureProp::M_Pan)
    PUBLISHED_FIELD("M_Repaint", &TF_PictureProp::M_Repaint)
    PUBLISHED_FIELD("P_Converting", &TF_PictureProp::P_Converting)
    PUBLISHED_FIELD("Timer1", &TF_PictureProp::Timer1)
    PUBLISHED_FIELD("L_PicFormatName", &TF_PictureProp::L_PicFormatName)
    PUBLISHED_FIELD("L_PictureFileName", &TF_PictureProp::L_PictureFileName)
    PUBLISHED_FIELD("L_DateTime", &TF_PictureProp::L_DateTime)
    PUBLISHED_FIELD("L_FormScaner", &TF_PictureProp::L_FormScaner)
    PUBLISHED_FIELD("CB_PictureColorMode", &TF_PictureProp::CB_PictureColorMode)
    PUBLISHED_FIELD("L_PictureColorMode", &TF_PictureProp::L_PictureColorMode)
    PUBLISHED_FIELD("CB_RipPaintMode", &TF_PictureProp::CB_RipPaintMode)
    PUBLISHED_FIELD("ED_MonoColor", &TF_PictureProp::ED_MonoColor)
    PUBLISHED_FIELD("CB_PctureFilled", &TF_PictureProp::CB_PctureFilled)
    PUBLISHED_FIELD("P_Buttons", &TF_PictureProp::P_Buttons)
    PUBLISHED_FIELD("Btn_CropRotate", &TF_PictureProp::Btn_CropRotate)
    PUBLISHED_FIELD("Btn_Open", &TF_PictureProp::Btn_Open)
    PUBLISHED_FIELD("Btn_Save", &TF_PictureProp::Btn_Save)
    PUBLISHED_FIELD("Btn_Update", &TF_PictureProp::Btn_Update)
    PUBLISHED_FIELD("Btn_Corect", &TF_PictureProp::Btn_Corect)
    PUBLISHED_FIELD("Btn_EditLayers", &TF_PictureProp::Btn_EditLayers)
    PUBLISHED_FIELD("Btn_Ok", &TF_PictureProp::Btn_Ok)
    PUBLISHED_FIELD("Btn_Cancel", &TF_PictureProp::Btn_Cancel)
    PUBLISHED_FIELD("Btn_Help", &TF_PictureProp::Btn_Help)
    PUBLISHED_METHOD("FormCreate", &TF_PictureProp::FormCreate)
    PUBLISHED_METHOD("FormDestroy", &TF_PictureProp::FormDestroy)
    PUBLISHED_METHOD("FormActivate", &TF_PictureProp::FormActivate)
    PUBLISHED_METHOD("FormResize", &TF_PictureProp::FormResize)
    PUBLISHED_METHOD("Timer1Timer", &TF_PictureProp::Timer1Timer)
    PUBLISHED_METHOD("Btn_UpdateClick", &TF_PictureProp::Btn_UpdateClick)
    PUBLISHED_METHOD("Btn_OpenClick", &TF_PictureProp::Btn_OpenClick)
    PUBLISHED_METHOD("Btn_SaveClick", &TF_PictureProp::Btn_SaveClick)
    PUBLISHED_METHOD("Btn_CropRotateClick", &TF_PictureProp::Btn_CropRotateClick)
    PUBLISHED_METHOD("Btn_EditLayersClick", &TF_PictureProp::Btn_EditLayersClick)
    PUBLISHED_METHOD("Btn_OkClick", &TF_PictureProp::Btn_OkClick)
END_CLASS

namespace {
// Rounds to the nearest whole number; under the default rounding mode halves go to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
Integer Rnd(double V) { return Integer(std::nearbyint(V)); }

// Null when the module or the field is missing, and also when the field exists but is of another
// class than T.
template <class T>
T* FieldOf(const char* Name) {
    TDM_Graph* M = DM_Graph();
    return M ? dynamic_cast<T*>(M->R_PictureProp->FindField(QString::fromLatin1(Name))) : nullptr;
}

// Null for a null object and for an image of another kind; callers use that as the test for layer
// editing and for keeping the zero point.
TVIPImage* VipOf(TPictureObject* P) { return P ? dynamic_cast<TVIPImage*>(P->DwgImage()) : nullptr; }
}  // namespace

// Clone is given a null target and so hands back a new object, which this form owns. Without a
// picture there is no copy, and the handlers that work on the copy test for that.
TF_PictureProp::TF_PictureProp(TComponent* AOwner, TPictureObject* Picture) : TBar_Form(AOwner), FObject(Picture) {
    if (Picture) {
        TGraphObject* C = nullptr;
        Picture->Clone(nullptr, nullptr, C);
        FCopy = static_cast<TPictureObject*>(C);
        PlaceRectObjectAtOrigin(FCopy);
    }
}

TF_PictureProp::~TF_PictureProp() {
    // The copy leaves the layer before it is deleted, otherwise the layer would keep a pointer to
    // a dead object.
    if (FCopy && FLayer && FCopy->Layer == FLayer) FLayer->RemoveObject(FCopy);
    delete FCopy;
    delete Frame.VectPicture;
}

// The frame is built first because everything below uses its window and drawing. The fields are
// bound before UpdateControls links the record to the copy.
void TF_PictureProp::FormCreate(TObject*) {
    Frame.Build(this, P_Draw, Btn_Zoom);
    Frame.VectPicture->ReadOnly = true;
    // The scale is shown as a percentage of its reciprocal: XScale 2 gives "50" and "50 %", 0.5
    // gives "200". A scale of zero or less is ignored, which also keeps the division valid.
    Frame.DrawWnd->OnScaleChange = [this](TObject*, double XScale, double, Integer, Integer) {
        if (XScale <= 0) return;
        const String Z = QString::number(Rnd(100 / XScale));
        Btn_Zoom->SetCaption(Z);
        M_Scale->SetCaption(Z + QStringLiteral(" %"));
    };
    // Both buttons open the same zoom list, and in both cases it belongs to Btn_Zoom and works on
    // its caption.
    for (TPullDownSBtn* B : {Btn_Zoom, PullDownSBtn1})
        B->OnPullDown = [this](TObject*, TSetTextEvent, const String&, Integer, Integer, Integer, Integer) {
            if (TDM_Graph* M = DM_Graph(); M && M->ZoomLookUp) M->ZoomLookUp->PullDown(Btn_Zoom, rsCaption, TSetTextEvent());
        };
    Frame.BindViewButtons(M_ZoomIn, M_ZoomOut, M_ZoomExt, M_ZoomWindow, M_ZoomDynamic, M_Pan, M_Repaint);
    FLayer = new TLayer();
    FLayer->SetName(LoadStr(10349));
    FLayer->Id = -2;
    Frame.VectPicture->AddLayer(FLayer);
    FLayer->SetFrozen(true);
    // The controls: bound to the picture record; the boxes write their value at once.
    L_PicFormatName->SetQVField(FieldOf<TQVField>("PF_PicFormatName"));
    L_PictureFileName->SetQVField(FieldOf<TQVField>("PF_PictureFileName"));
    L_DateTime->SetQVField(FieldOf<TQVField>("PF_DateTime"));
    CB_PictureColorMode->SetQVField(FieldOf<TQVField>("PF_PictureColorMode"));
    CB_RipPaintMode->SetQVField(FieldOf<TQVField>("PF_RipPaintMode"));
    ED_MonoColor->SetQVField(FieldOf<TQVField>("PF_MonoColor"));
    CB_PctureFilled->SetQVField(FieldOf<TCustomBooleanField>("PF_PctureFilled"));
    auto Changed = [this](TObject* S) { PropertyControlChange(S); };
    CB_PictureColorMode->OnSelect = Changed;
    CB_RipPaintMode->OnSelect = Changed;
    CB_PctureFilled->OnClick = Changed;
    ED_MonoColor->OnChange = Changed;
    // The drawing window takes every key; Enter still means OK in this dialog (the drawing is read-only),
    // Escape Cancel.
    SetKeyPreview(true);
    // Setting Key to 0 consumes the key, so the drawing window does not get it as well. With
    // Shift, Ctrl or Alt held neither key is taken here.
    OnKeyDown = [this](TObject*, Word& Key, TShiftState Shift) {
        if (Key == VK_RETURN && Shift.Empty() && Btn_Ok->Enabled()) {
            Key = 0;
            Btn_OkClick(Btn_Ok);
        } else if (Key == VK_ESCAPE && Shift.Empty() && Frame.EscapeCancels()) {
            Key = 0;
            Btn_Cancel->Click();
        }
    };
    // Passing the present copy only puts it into the layer; SetCopy deletes the old copy only when
    // it is a different object.
    SetCopy(FCopy);
    UpdateControls();
    LoadFormPlacement(this, 1);
    Btn_Corect->SetVisible(false);
    // "Zachowaj" takes the first place of the row; the others follow it in their order, 3 pixels apart.
    Integer X = Btn_CropRotate->Left();
    // X was read before the loop because the loop moves Btn_CropRotate too. With X at 8 and
    // Btn_Save 75 wide, Btn_CropRotate goes to 86.
    for (TButton* B : {Btn_Save, Btn_CropRotate, Btn_Open, Btn_Update, Btn_EditLayers}) {
        B->SetLeft(X);
        X += B->Width() + 3;
    }
}

void TF_PictureProp::FormDestroy(TObject*) {
    // A form closed between a resize and the timer's tick still holds the paint lock; without this
    // release the counter would stay raised after the dialog is gone.
    if (FPaintHeld) {
        --TDrawWnd::PaintLock;
        FPaintHeld = false;
    }
    // The record lets go of the copy before the copy is deleted, so that no field reads through a
    // dead pointer.
    if (TDM_Graph* M = DM_Graph()) M->R_PictureProp->SetLinkObject(nullptr);
    SaveFormPlacement(this, 1);
    // Has to come before Frame.Free, which frees the drawing that holds the layer.
    if (FCopy && FLayer && FCopy->Layer == FLayer) FLayer->RemoveObject(FCopy);
    Frame.Free();
}

// Takes over Obj and deletes the copy before it, unless both are the same object. Null empties the
// layer and leaves no copy. Before FormCreate has made the layer the call does nothing, and Obj
// stays with the caller.
void TF_PictureProp::SetCopy(TPictureObject* Obj) {
    if (!FLayer) return;
    // The layer is normally frozen; it is opened just for the exchange and then gets back the
    // state it had.
    const bool Frozen = FLayer->Frozen();
    FLayer->SetFrozen(false);
    if (FCopy && FCopy->Layer == FLayer) FLayer->RemoveObject(FCopy);
    if (Obj) {
        PlaceRectObjectAtOrigin(Obj);
        FLayer->AddObject(Obj);
    }
    FLayer->SetFrozen(Frozen);
    if (Obj != FCopy) delete FCopy;
    FCopy = Obj;
}

void TF_PictureProp::UpdateControls() {
    TDM_Graph* M = DM_Graph();
    if (!M) return;
    // Going through null makes the second call a real change of link even when FCopy is the same
    // object as before, as it is after a reload or a change of file.
    M->R_PictureProp->SetLinkObject(nullptr);
    M->R_PictureProp->SetLinkObject(FCopy);
    // Read after the link is set, since the text comes from the linked copy. A name of blanks
    // counts as no file: Btn_Update is then disabled and L_FormScaner shown.
    auto* Name = FieldOf<TQVField>("PF_PictureFileName");
    Btn_Update->SetEnabled(Name && !Name->Text().trimmed().isEmpty());
    Btn_Corect->SetEnabled(false);
    Btn_EditLayers->SetEnabled(VipOf(FCopy) != nullptr);
    L_FormScaner->SetVisible(!Btn_Update->Enabled());
    // The caption goes with its combo, which its field may hide.
    L_PictureColorMode->SetVisible(CB_PictureColorMode->Visible());
}

void TF_PictureProp::PropertyControlChange(TObject* Sender) {
    // Redrawing is suppressed while the field writes to the copy, and one repaint follows. The
    // former value is put back rather than false, so a suppression begun further out stays in
    // force.
    const bool Saved = DrawState().RedrawSuppressed;
    DrawState().RedrawSuppressed = true;
    if (Sender == CB_PictureColorMode) CB_PictureColorMode->SetFieldData();
    else if (Sender == CB_RipPaintMode) CB_RipPaintMode->SetFieldData();
    else if (Sender == CB_PctureFilled) CB_PctureFilled->SetFieldData();
    else if (Sender == ED_MonoColor) ED_MonoColor->SetFieldData();
    DrawState().RedrawSuppressed = Saved;
    Frame.DrawWnd->Repaint();
}

void TF_PictureProp::PlaceConverting() {
    // Centres the panel over the drawing window: with the window at 10 and 400 wide, a panel 200
    // wide goes to 10 + 200 / 2 = 110.
    P_Converting->SetBounds(Frame.DrawWnd->Left() + (Frame.DrawWnd->Width() - P_Converting->Width()) / 2,
                            Frame.DrawWnd->Top() + (Frame.DrawWnd->Height() - P_Converting->Height()) / 2,
                            P_Converting->Width(), P_Converting->Height());
}

void TF_PictureProp::ShowConverting(bool Show) {
    if (Show) PlaceConverting();
    P_Converting->SetVisible(Show);
}

void TF_PictureProp::Btn_UpdateClick(TObject*) {
    if (!FCopy) return;
    ShowConverting(true);
    // Painting is held from before the reload until the new picture is fitted, so the window is
    // not painted between the two. On an exception the lock and the panel are undone before it is
    // passed on.
    ++TDrawWnd::PaintLock;
    try {
        FCopy->UpdateFromFile();
    } catch (...) {
        --TDrawWnd::PaintLock;
        ShowConverting(false);
        throw;
    }
    UpdateControls();
    Frame.DrawWnd->ZoomExtents();
    ShowConverting(false);
    --TDrawWnd::PaintLock;
    Frame.DrawWnd->Repaint();
}

void TF_PictureProp::Btn_OpenClick(TObject*) {
    if (!FCopy) return;
    // Runs outside the paint lock; only the fit and the refresh of the controls are covered by it.
    FCopy->ChangeFile(false);
    ++TDrawWnd::PaintLock;
    Frame.DrawWnd->ZoomExtents();
    UpdateControls();
    --TDrawWnd::PaintLock;
    Frame.DrawWnd->Repaint();
}

void TF_PictureProp::Btn_SaveClick(TObject*) {
    if (FCopy) FCopy->SaveGraphicAs();
}

void TF_PictureProp::Btn_CropRotateClick(TObject*) {
    if (!FCopy) return;
    ScalePictureObject(this, FCopy);
    // The scaling dialog may have moved the copy, while this drawing expects it at the origin. Its
    // real position is put back in ApplyToObject.
    PlaceRectObjectAtOrigin(FCopy);
    UpdateControls();
    Frame.DrawWnd->ZoomExtents();
}

bool TF_PictureProp::EditCopyLayers() {
    TVIPImage* Image = VipOf(FCopy);
    if (!Image) return false;
    // The image shows the panel only while it applies the layers, not over the layer dialog.
    PlaceConverting();
    const double ImageW = Image->Width() * Image->Scale(), ImageH = Image->Height() * Image->Scale();
    // K is the object's width per unit of image width, taken before the layers change the image.
    // With dX 1000 and an image 200 wide it is 5, so an image 240 wide afterwards gives dX 1200.
    // An image of no width uses 1.
    const double K = ImageW != 0 ? FCopy->dX / ImageW : 1;
    const double H0 = ImageH;
    const Integer H = FCopy->dY;
    if (!Image->EditLayers(P_Converting)) return false;
    const Byte Mode = FCopy->PaintMode;
    // The copy goes to pmErased while dX and dY still hold the old size, and returns to its own
    // mode only after UpdateLineData has worked with the new one.
    FCopy->SetPaintMode(pmErased);
    // The extents may have changed with the layers: the size follows the image at the same scale.
    FCopy->dX = std::max<Integer>(1, Rnd(K * Image->Width() * Image->Scale()));
    // Height has a ratio of its own, H / H0, and keeps its old value when the image had no height.
    // The lower limit of 1 keeps a tiny result from rounding to zero.
    FCopy->dY = std::max<Integer>(1, H0 != 0 ? Rnd(H / H0 * Image->Height() * Image->Scale()) : H);
    FCopy->UpdateLineData();
    FCopy->SetPaintMode(Mode);
    Frame.DrawWnd->Repaint();
    return true;
}

void TF_PictureProp::Btn_EditLayersClick(TObject*) { EditCopyLayers(); }

void TF_PictureProp::ApplyToObject() {
    if (!FCopy || !FObject) return;
    // The copy was edited at the origin, so it takes the object's position before it is copied
    // over.
    FCopy->X = FObject->X;
    FCopy->Y = FObject->Y;
    FCopy->UpdateLineData();
    TVIPImage* CopyImage = VipOf(FCopy);
    if (CopyImage) CopyImage->DropUnchangedLayers();
    TVIPImage* OldImage = VipOf(FObject);
    const bool KeepZero = CopyImage && OldImage;
    // Finds where the image's zero point lies in the drawing, from the old extents and the old
    // size, so it must be done before Clone overwrites them. With X 100, dX 200 and extents -10 to
    // 30, X0 is 100 + 10 / 40 * 200 = 150.
    double X0 = FObject->X, Y0 = FObject->Y;
    if (KeepZero) {
        double MinX, MinY, MaxX, MaxY;
        OldImage->GetExtents(MinX, MinY, MaxX, MaxY);
        if (MaxX > MinX) X0 = FObject->X - MinX / (MaxX - MinX) * FObject->dX;
        // Y is the edge where MaxY lies and drawing Y runs against image Y, hence MaxY and the
        // opposite sign: Y 100, dY 200 and extents 0 to 40 put the zero point at 300.
        if (MaxY > MinY) Y0 = FObject->Y + MaxY / (MaxY - MinY) * FObject->dY;
    }
    // A target that is not null makes Clone fill the existing object, so pointers to it held
    // elsewhere remain good.
    TGraphObject* Dest = FObject;
    FCopy->Clone(nullptr, nullptr, Dest);
    if (KeepZero) {
        double MinX, MinY, MaxX, MaxY;
        // The image is fetched anew because Clone may have replaced it; OldImage must not be used
        // from here on.
        VipOf(FObject)->GetExtents(MinX, MinY, MaxX, MaxY);
        // The reverse of the step above: with X0 150, new extents -20 to 30 and dX 250, X becomes
        // 150 - 100 = 50. An axis without extent keeps the position it got from the copy.
        if (MaxX > MinX) FObject->X = Rnd(X0 + MinX / (MaxX - MinX) * FObject->dX);
        if (MaxY > MinY) FObject->Y = Rnd(Y0 - MaxY / (MaxY - MinY) * FObject->dY);
        FObject->UpdateLineData();
    }
    KeepObjectInDrawing(FObject);
}

void TF_PictureProp::Btn_OkClick(TObject*) {
    ApplyToObject();
    SetModalResult(mrOk);
}

void TF_PictureProp::FormActivate(TObject*) {
    Frame.DrawWnd->ZoomExtents();
    if (Frame.DrawWnd->CanFocus()) Frame.DrawWnd->SetFocus();
}

void TF_PictureProp::FormResize(TObject*) {
    // OK, Cancel and Help at the right of their row, 2 pixels from the edge, 3 apart.
    Integer Right = P_Buttons->ClientWidth() - 2;
    // Placed from right to left: with a client width of 400 and buttons 75 wide, Help goes to 323,
    // Cancel to 245 and OK to 167.
    for (TButton* B : {Btn_Help, Btn_Cancel, Btn_Ok}) {
        B->SetLeft(Right - B->Width());
        Right = B->Left() - 3;
    }
    // A drag brings many resizes but the lock is taken once; the flag tells the timer or
    // FormDestroy that one release is due.
    if (!FPaintHeld) {
        ++TDrawWnd::PaintLock;
        FPaintHeld = true;
    }
    Frame.Layout();
    // Switching off and on restarts the interval, so the fit waits until the resizing pauses.
    Timer1->SetEnabled(false);
    Timer1->SetEnabled(true);
}

void TF_PictureProp::Timer1Timer(TObject*) {
    // Makes the timer fire once per run of resizes. The fit is done while painting is still held,
    // and the repaint comes after the release.
    Timer1->SetEnabled(false);
    Frame.DrawWnd->ZoomExtents();
    if (FPaintHeld) {
        --TDrawWnd::PaintLock;
        FPaintHeld = false;
    }
    Frame.DrawWnd->Repaint();
}

bool RunPictureLayers(TVipLayers& Edited, const TVipLayers& FileLayers, TObject* Owner) {
    TDM_Graph* G = DM_Graph();
    if (!G) return false;
    // The dialog edits the working copy in place: mode 6 neither adds nor removes rows.
    TObjectCollection List(Integer(Edited.size()) + 4), Standard(Integer(FileLayers.size()) + 4);
    // The lists only borrow the layers, which belong to the pointers in Edited and FileLayers.
    // They are therefore emptied with DeleteAll on both ways out, after the form that uses them
    // has been destroyed at the end of the try block.
    for (const auto& L : Edited) List.Insert(L.get());
    for (const auto& L : FileLayers) Standard.Insert(L.get());
    bool Ok = false;
    try {
        std::unique_ptr<TF_Layers, TFreeObject> F(
            Create<TF_Layers>(dynamic_cast<TComponent*>(Owner), &List, &Standard, nullptr, Byte(6)));
        Ok = F->ShowModal() == mrOk;
    } catch (...) {
        List.DeleteAll();
        Standard.DeleteAll();
        throw;
    }
    List.DeleteAll();
    Standard.DeleteAll();
    return Ok;
}

bool RunPictureProperties(TPictureObject* Picture, TObject* Owner) {
    if (!Picture) return false;
    TF_PictureProp* F = nullptr;
    bool Ok = false;
    try {
        F = new TF_PictureProp(dynamic_cast<TComponent*>(Owner), Picture);
        // The form is made with plain new because its constructor takes the picture, so this step
        // has to be called by hand before the dialog is shown.
        F->AfterConstruction();
        Ok = F->ShowModal() == mrOk;
    } catch (...) {
        FreeObject(F);
        throw;
    }
    FreeObject(F);
    return Ok;
}
