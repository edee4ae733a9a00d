#include "components/PictureWnd.h"

namespace {
TPictureService* GPictureService = nullptr;
}

void SetPictureService(TPictureService* Service) { GPictureService = Service; }
TPictureService* PictureService() { return GPictureService; }

BEGIN_CLASS(TCustomPictureWnd, TCustomControl)
END_CLASS

TCustomPictureWnd::TCustomPictureWnd(TComponent* AOwner) : TCustomControl(AOwner) {
    FWidth = 100;
    FHeight = 100;
    FColor = clWindow;
}

void TCustomPictureWnd::SetPicture(std::shared_ptr<TPictureDrawing> Picture) {
    FPicture = std::move(Picture);
    Invalidate();
}

void TCustomPictureWnd::Paint() {
    TCanvas* C = Canvas();
    const TRect R = ClientRect();
    C->Brush()->SetColor(Color());
    C->FillRect(R);
    if (FPicture) FPicture->Draw(C, TRect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1), FScale, FGrayed);
    C->Brush()->SetColor(FBorderColor);
    C->FrameRect(R);
}

BEGIN_CLASS(TQVDBPictureWnd, TCustomPictureWnd)
    PROPERTY("QVField", &TQVDBPictureWnd::QVField, &TQVDBPictureWnd::SetQVField)
    PROPERTY("VisibleAsField", &TQVDBPictureWnd::VisibleAsField, &TQVDBPictureWnd::SetVisibleAsField) DEFAULT(true)
    PROPERTY("HideIfEmpty", &TQVDBPictureWnd::HideIfEmpty, &TQVDBPictureWnd::SetHideIfEmpty) DEFAULT(false)
    PROPERTY("BorderColor", &TQVDBPictureWnd::BorderColor, &TQVDBPictureWnd::SetBorderColor) TYPE_NAME("TColor")
    PROPERTY("Scale", &TQVDBPictureWnd::Scale, &TQVDBPictureWnd::SetScale)
    PROPERTY("Grayed", &TQVDBPictureWnd::Grayed, &TQVDBPictureWnd::SetGrayed) DEFAULT(false)
END_CLASS

TQVDBPictureWnd::TQVDBPictureWnd(TComponent* AOwner) : TCustomPictureWnd(AOwner) {}

TQVDBPictureWnd::~TQVDBPictureWnd() {
    if (FField) FField->DetachControl(this);
}

void TQVDBPictureWnd::SetQVField(TQVField* Value) {
    if (FField == Value) return;
    if (FField) FField->DetachControl(this);
    FField = Value;
    if (Value) Value->AttachControl(this);
    Reload();
}

void TQVDBPictureWnd::ShowPicture() {
    std::shared_ptr<TPictureDrawing> Pic;
    TCatalogBase* Cat = FField ? FField->GetCat() : nullptr;
    const String Text = FField ? FField->Text() : String();
    SetHint(String());
    if (Cat && !Text.trimmed().isEmpty() && PictureService()) {
        const TItemPicture P = PictureService()->FindItemPicture(Cat, Text);
        if (P.Found) {
            if (!P.IsBlock) {
                SetHint(P.Description);
                SetShowHint(true);
            }
            Pic = P.Picture;
        }
    }
    if (!Pic) SetHint(String());
    SetPicture(Pic);
    if (FHideIfEmpty) {
        if (!Pic) SetVisible(false);
        else SetVisible(FVisibleAsField && FField ? FField->Visible() : true);
    }
}

void TQVDBPictureWnd::Reload() {
    SetVisible(FField ? FField->Visible() : true);
    SetEnabled(FField ? FField->Enabled() : true);
    ShowPicture();
}

void TQVDBPictureWnd::ApplyFieldSettings() {
    if (FVisibleAsField) SetVisible(FField ? FField->Visible() : true);
    SetEnabled(FField ? FField->Enabled() : true);
    Invalidate();
}
