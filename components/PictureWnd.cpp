/*
 * Shows one drawing, fitted or at a fixed scale, inside a one-pixel frame, and binds such a window
 * to a field whose text names a catalogue item. A field change leads to a lookup through the
 * registered picture service, and a different drawing handed to the window invalidates it.
 * Painting works out a mapping from the drawing's extents and the client size, sets it on the
 * device context and lets the drawing paint itself. Without a service, a catalogue or a matching
 * item the frame stays empty.
 */
#include "components/PictureWnd.h"

#include "objects/tools/ColorHelpers.h"
#include "platform/core/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
TPictureService* GPictureService = nullptr;
}

// Kept as a bare pointer and not owned, so the service must outlive its registration; null
// withdraws it.
void SetPictureService(TPictureService* Service) { GPictureService = Service; }
TPictureService* PictureService() { return GPictureService; }

BEGIN_CLASS(TCustomPictureWnd, TCustomControl)
END_CLASS

TCustomPictureWnd::TCustomPictureWnd(TComponent* AOwner) : TCustomControl(AOwner) {
    FWidth = 100;
    FHeight = 100;
    FColor = clBtnFace;
}

void TCustomPictureWnd::SetPicture(std::shared_ptr<TPictureDrawing> Picture) {
    if (FPicture == Picture) return;
    FPicture = std::move(Picture);
    // The comparison above is by pointer, so a drawing changed in place is not repainted through
    // here.
    if (Visible()) Invalidate();
}

void TCustomPictureWnd::SetBorderColor(TColor Value) {
    if (FBorderColor == Value) return;
    FBorderColor = Value;
    Invalidate();
}

void TCustomPictureWnd::SetScale(Integer Value) {
    // The absolute value of the smallest Integer does not fit an Integer, so that value becomes
    // the largest one.
    Value = Value == std::numeric_limits<Integer>::min() ? std::numeric_limits<Integer>::max() : std::abs(Value);
    if (Value == 0) Value = 1;
    if (FScale == Value) return;
    FScale = Value;
    Invalidate();
}

void TCustomPictureWnd::SetGrayed(bool Value) {
    if (FGrayed == Value) return;
    FGrayed = Value;
    Invalidate();
}

TCustomPictureWnd::TMapping TCustomPictureWnd::Mapping(const TRect& E, int Width, int Height, Integer Scale) {
    // The drawing goes into the client area less 4 pixels on every side.
    const double W = Width - 8, H = Height - 8;
    const double EW = double(E.Right) - E.Left, EH = double(E.Bottom) - E.Top;
    double U;
    if (Scale != 0) {
        U = 100.0 / Scale;
    } else {
        U = std::max(W > 0 ? EW / W : 0.0, H > 0 ? EH / H : 0.0);
        // The floor of 0.1 keeps U above zero for extents without size and stops a tiny drawing
        // from growing beyond about 9 pixels to a unit.
        U = std::max(U, 0.1) * 1.1;
    }
    TMapping M;
    M.UnitsPerPixel = U;
    M.WindowOrg = TPoint(int(Round(E.Left - (W * U - EW) / 2 - U * 4)), int(Round(E.Top - (H * U - EH) / 2 - U * 4)));
    // Half sizes are enough, because the mapping uses just the ratio of the two extents: 550 units
    // to 50 pixels is again 11.
    const double HW = double(Round(W / 2)), HH = double(Round(H / 2));
    M.WindowExt = TSize(int(Round(HW * U)), int(Round(HH * U)));
    M.ViewportExt = TSize(int(HW), int(HH));
    return M;
}

void TCustomPictureWnd::Paint() {
    TCanvas* C = Canvas();
    const TRect R = ClientRect();
    C->Pen()->SetWidth(0);
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetColor(FBorderColor);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color());
    C->Rectangle(R);
    if (!FPicture) return;
    const TMapping M = Mapping(FPicture->GetExtents(), R.Width(), R.Height(), FScale);
    // A control of 8 pixels or less has no inner area, and a very large fixed scale can round the
    // window extent to 0; neither gives a usable mapping.
    if (M.ViewportExt.cx <= 0 || M.ViewportExt.cy <= 0 || M.WindowExt.cx <= 0 || M.WindowExt.cy <= 0) return;
    HDC Dc = C->Handle();
    const int Saved = SaveDC(Dc);
    TPreviewPaint Mode;
    Mode.Grayed = FGrayed;
    Mode.FixedColor = TColor(NearestScreenColor(TColor(RGB(200, 200, 200))));
    try {
        // Clipped while the context still maps in pixels, so that the drawing stays off the frame
        // line.
        IntersectClipRect(Dc, R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
        SetWindowOrgEx(Dc, M.WindowOrg.X, M.WindowOrg.Y, nullptr);
        // The mode comes before the extents, which fixed modes ignore, and an isotropic mode needs
        // the window extent set before the viewport extent.
        SetMapMode(Dc, MM_ISOTROPIC);
        SetWindowExtEx(Dc, M.WindowExt.cx, M.WindowExt.cy, nullptr);
        SetViewportExtEx(Dc, M.ViewportExt.cx, M.ViewportExt.cy, nullptr);
        FPicture->Paint(Dc, M.UnitsPerPixel, Mode);
    } catch (...) {
        RestoreDC(Dc, Saved);
        throw;
    }
    RestoreDC(Dc, Saved);
}

BEGIN_CLASS(TQVDBPictureWnd, TCustomPictureWnd)
    PROPERTY("QVField", &TQVDBPictureWnd::QVField, &TQVDBPictureWnd::SetQVField)
    PROPERTY("VisibleAsField", &TQVDBPictureWnd::VisibleAsField, &TQVDBPictureWnd::SetVisibleAsField) DEFAULT(true)
    PROPERTY("HideIfEmpty", &TQVDBPictureWnd::HideIfEmpty, &TQVDBPictureWnd::SetHideIfEmpty) DEFAULT(false)
    PROPERTY("BorderColor", &TQVDBPictureWnd::BorderColor, &TQVDBPictureWnd::SetBorderColor) TYPE_NAME("TColor")
    PROPERTY("Scale", &TQVDBPictureWnd::Scale, &TQVDBPictureWnd::SetScale) DEFAULT(0)
    PROPERTY("Grayed", &TQVDBPictureWnd::Grayed, &TQVDBPictureWnd::SetGrayed) DEFAULT(false)
END_CLASS

TQVDBPictureWnd::TQVDBPictureWnd(TComponent* AOwner) : TCustomPictureWnd(AOwner) {}

TQVDBPictureWnd::~TQVDBPictureWnd() {
    // Otherwise the field would go on notifying a destroyed control.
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
    // An item may be found without a picture; its description must not stay behind as the hint of
    // an empty frame.
    if (!Pic) SetHint(String());
    SetPicture(Pic);
    // With a picture the window follows the field's visibility if VisibleAsField is set, and
    // otherwise shows.
    if (FHideIfEmpty) {
        if (!Pic) SetVisible(false);
        else SetVisible(FVisibleAsField && FField ? FField->Visible() : true);
    }
}

void TQVDBPictureWnd::Reload() {
    // Set before ShowPicture, which may still hide the window when HideIfEmpty is set and no
    // picture is found.
    SetVisible(FField ? FField->Visible() : true);
    SetEnabled(FField ? FField->Enabled() : true);
    ShowPicture();
}

// The path of a full field update: it takes over the field's state and repaints, but does not ask
// the service for the picture again.
void TQVDBPictureWnd::ApplyFieldSettings() {
    if (FVisibleAsField) SetVisible(FField ? FField->Visible() : true);
    SetEnabled(FField ? FField->Enabled() : true);
    Invalidate();
}
