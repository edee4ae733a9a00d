// Preparing the shared pen, brush and font for one object: from its layer by paint mode, or from its own
// override, skipping the preparation for consecutive objects of a layer that share a paint mode.
#include "drawing/DrawState.h"
#include "drawing/GraphObject.h"
#include "drawing/Layer.h"
#include "drawing/UpdateRegion.h"
#include "drawing/config/DrawConfig.h"

#include <cmath>

namespace {

// Gives the one colour that pen and text share in a marked mode. Without a configuration the three
// highlight modes fall back to fixed colours, while erasing takes the window's background, so that
// an object painted again in that mode blends into it.
TColor ModeColor(Byte Mode) {
    const TGlobalDrawConfig* C = GlobalDrawConfig();
    switch (Mode) {
    case pmErased: return DrawState().WindowBackColor;
    case pmSelected: return C ? C->SelectedObjectColor : 0x008000;
    case pmFound: return C ? C->FoundObjectColor : 0x00FF00;
    case pmFoundSelected: return C ? C->FoundSelObjectColor : 0xFFFF00;
    default: return 0;
    }
}

// The resolution goes in before the size, so that the size is set under it. It is touched only in
// normal mode at a scale of exactly 254, of either sign; otherwise the font keeps the resolution
// it had.
void SetFontSize(TFont* F, Integer Size, double Scale, Byte Mode) {
    if (Mode == pmNormal && std::fabs(Scale) == 254) F->SetPixelsPerInch(ScreenFontPixelsPerInch());
    F->SetSize(Size);
}

void PrepareFromLayer(TGraphObject* Obj, HDC Dc, double Scale, bool Transformed) {
    TLayer* L = Obj->Layer;
    if (!L) return;
    TDrawState& St = DrawState();
    TPen* Pen = St.DrawPen;
    TBrush* Brush = St.DrawBrush;
    TFont* Font = St.DrawFont;
    Byte Mode = Obj->PaintMode;
    // With R2_NOTXORPEN a second identical drawing restores the pixels under the first, so a
    // moving outline can be taken off without repainting what lies below. The font is left alone
    // in this mode.
    if (Mode == pmMoving) {
        const TGlobalDrawConfig* C = GlobalDrawConfig();
        Pen->SetStyle(PenStyleCodeToStyle(C ? C->MovingObjectPenStyle : 2));
        Pen->SetColor(C ? C->MovingObjectColor : 0);
        Pen->SetWidth(0);
        Brush->SetStyle(bsClear);
        SetBkMode(Dc, TRANSPARENT);
        SetROP2(Dc, R2_NOTXORPEN);
        SelectDrawPen(Dc, Pen);
        SelectDrawBrush(Dc, Brush);
        return;
    }
    // A mode outside these leaves the shared tools as they were.
    if (Mode != pmNormal && Mode != pmErased && Mode != pmSelected && Mode != pmFound && Mode != pmFoundSelected) return;
    Pen->SetWidth(L->PenWidth);
    Pen->SetStyle(PenStyleCodeToStyle(L->PenStyle));
    Font->SetName(L->FontName);
    Font->SetStyle(FontStyleCodeToStyles(L->FontStyle));
    Font->SetCharset(L->FontCharSet);
    SetFontSize(Font, L->FontSize, Scale, Mode);
    if (Mode == pmNormal) {
        Pen->SetColor(L->PenColor);
        Brush->SetColor(L->BrushColor);
        if (!Transformed) Brush->SetStyle(bsSolid);
        Font->SetColor(L->PenColor);
    } else {
        TColor C = ModeColor(Mode);
        Pen->SetColor(C);
        // Marked objects are filled with the window's background, so only outline and text carry
        // the mode's colour.
        Brush->SetColor(St.WindowBackColor);
        Font->SetColor(C);
    }
    SelectDrawFont(Dc, Font);
    SelectDrawPen(Dc, Pen);
    SelectDrawBrush(Dc, Brush);
}

// Resolves each attribute by itself: the object's own value, else the layer's, else a constant
// when there is no layer. If Changed is false, a tool without own values is skipped and stays as
// the preceding object left it.
void PrepareFromOverride(TGraphObject* Obj, HDC Dc, double Scale, bool Changed) {
    TLayer* L = Obj->Layer;
    const TPenFontBrush& O = *Obj->PenFontBrush;
    TDrawState& St = DrawState();
    TPen* Pen = St.DrawPen;
    TBrush* Brush = St.DrawBrush;
    TFont* Font = St.DrawFont;
    Byte Mode = Obj->PaintMode;
    // -1 stands for "not set": over a layer width of 3, an own width of -1 gives 3, but an own
    // width of 0 stays 0.
    auto Pick = [](Integer Own, Integer Layer) { return Own != -1 ? Own : Layer; };
    Integer LPenColor = L ? L->PenColor : 0, LBrushColor = L ? L->BrushColor : 0xFFFFFF;
    Integer LPenWidth = L ? L->PenWidth : 1, LPenStyle = L ? L->PenStyle : 0;
    Integer LFontSize = L ? L->FontSize : 10, LFontStyle = L ? L->FontStyle : 0, LCharSet = L ? L->FontCharSet : 238;
    String LFontName = L ? L->FontName : QStringLiteral("Arial");
    TColor PenC, FontC, BrushC;
    if (Mode == pmNormal) {
        PenC = Pick(O.PenColor, LPenColor);
        FontC = Pick(O.FontColor, LPenColor);
        BrushC = Pick(O.BrushColor, LBrushColor);
    } else {
        // Own colours give way to the mode's colour here; own widths, styles and fonts still
        // apply.
        PenC = FontC = ModeColor(Mode);
        BrushC = St.WindowBackColor;
    }
    bool DoPen = Changed || !O.PenIsDefault();
    bool DoBrush = Changed || !O.BrushIsDefault();
    bool DoFont = Changed || !O.FontIsDefault();
    if (DoPen) {
        Pen->SetColor(PenC);
        Pen->SetStyle(PenStyleCodeToStyle(Pick(O.PenStyle, LPenStyle)));
        Pen->SetWidth(Pick(O.PenWidth, LPenWidth));
    }
    if (DoBrush) Brush->SetColor(BrushC);
    if (DoFont) {
        SetFontSize(Font, Pick(O.FontSize, LFontSize), Scale, Mode);
        // For the name, the unset value is an empty string, not -1.
        Font->SetName(O.FontName.isEmpty() ? LFontName : O.FontName);
        Font->SetCharset(Byte(Pick(O.FontCharSet, LCharSet)));
        Font->SetStyle(FontStyleCodeToStyles(Pick(O.FontStyle, LFontStyle)));
        Font->SetColor(FontC);
        SelectDrawFont(Dc, Font);
    }
    if (DoPen) SelectDrawPen(Dc, Pen);
    if (DoBrush) SelectDrawBrush(Dc, Brush);
}

template <class P> void PaintPrepared(TGraphObject* Obj, HDC Dc, double Scale, bool Transformed, P&& PaintIt) {
    TDrawState& St = DrawState();
    // If a shared tool is missing, the object is painted with whatever the device context holds,
    // and the remembered mode stays untouched.
    if (!St.DrawPen || !St.DrawBrush || !St.DrawFont) {
        PaintIt();
        return;
    }
    // A moving object ignores its override, so that it gets the moving pen and raster mode of the
    // layer path.
    bool HasOwn = Obj->PenFontBrush && Obj->PaintMode != pmMoving;
    bool Changed = Obj->PaintMode != St.LastPaintMode;
    if (HasOwn)
        PrepareFromOverride(Obj, Dc, Scale, Changed);
    else if (Changed)
        PrepareFromLayer(Obj, Dc, Scale, Transformed);
    PaintIt();
    // After an override the tools no longer match the layer, so -1 is remembered to make the next
    // object prepare again. Of three normal objects where the second has its own pen, the second
    // sets only the pen, and the third prepares from its layer.
    St.LastPaintMode = HasOwn ? -1 : Obj->PaintMode;
}

}  // namespace

void PaintObject(TGraphObject* Obj, HDC Dc, double Scale) {
    PaintPrepared(Obj, Dc, Scale, false, [&] { Obj->Paint(Dc, Scale); });
}

// Measuring prepares the same tools as painting and shares the remembered mode with it.
void MeasureObject(TGraphObject* Obj, HDC Dc, double Scale) {
    PaintPrepared(Obj, Dc, Scale, false, [&] { Obj->MeasureForPaint(Dc, Scale); });
}

void PaintObjectTransformed(TGraphObject* Obj, HDC Dc, double Scale, Integer DX, Integer DY, double Cos, double Sin) {
    PaintPrepared(Obj, Dc, Scale, true, [&] { Obj->PaintTransformed(Dc, Scale, DX, DY, Cos, Sin); });
}
