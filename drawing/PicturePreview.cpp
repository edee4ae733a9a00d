/*
 * Borrows the module-wide draw state for one paint: Paint saves what it will change, sets the
 * preview's values, runs the drawing's own Paint and puts the state back on both ways out.
 */
#include "drawing/PicturePreview.h"

#include "drawing/DrawAttrs.h"
#include "drawing/DrawState.h"
#include "drawing/config/DrawConfig.h"

// Without a drawing the answer is a 1 by 1 box, so width and height are never zero in that case.
TRect TDrawingPreview::GetExtents() { return FDrawing ? FDrawing->GetExtents(false) : TRect(0, 0, 1, 1); }

void TDrawingPreview::Paint(HDC Dc, double UnitsPerPixel, const TPreviewPaint& Mode) {
    if (!FDrawing) return;
    TDrawState& St = DrawState();
    TGlobalDrawConfig* Cfg = GlobalDrawConfig();
    const Integer SavedMinText = Cfg ? Cfg->MinScreenTextHeigh : 0;
    const Integer SavedMode = St.DrawColorMode;
    const TColor SavedFixed = St.DrawFixedColor;
    const bool SavedReadOnly = St.ReadOnlyPainting;
    const TRect SavedClip = St.ClipBox;
    auto Restore = [&] {
        St.ReadOnlyPainting = SavedReadOnly;
        St.DrawFixedColor = SavedFixed;
        St.DrawColorMode = SavedMode;
        if (Cfg) Cfg->MinScreenTextHeigh = SavedMinText;
        ReleaseDrawObjects(Dc);
        St.ClipBox = SavedClip;
    };
    // Texts of any size show in the small preview.
    if (Cfg) Cfg->MinScreenTextHeigh = 0;
    // An ungrayed preview keeps the colour mode and fixed colour it finds.
    if (Mode.Grayed) {
        St.DrawFixedColor = Mode.FixedColor;
        St.DrawColorMode = 7;
    }
    St.ReadOnlyPainting = true;
    try {
        FDrawing->Paint(Dc, UnitsPerPixel);
    } catch (...) {
        Restore();
        throw;
    }
    Restore();
}
