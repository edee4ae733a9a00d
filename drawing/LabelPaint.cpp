// Sizing and drawing the label attached to an object: the label's text comes from the labelled object,
// the box from the label.
#include "drawing/DrawState.h"
#include "drawing/GraphObject.h"
#include "drawing/Seams.h"
#include "drawing/config/DrawConfig.h"

#include <algorithm>
#include <numbers>

// Sizes a label from its text, then paints it on a device context or writes it to an export
// canvas. Both paths call SizeLabel first, which hands the size to the label and returns the
// margin; only then do they read the box and leader and branch on the direction code.
Integer TGraphObject::SizeLabel(HDC Dc, ILabelLayout& L, String& Text) {
    GetLabelText(Text);
    HDC Measure = DrawState().PaintDC ? DrawState().PaintDC : Dc;
    Integer W = TextWidth(Measure, Text);
    Integer H = TextHeight(Measure, QStringLiteral("Śj"));
    const TGlobalDrawConfig* C = GlobalDrawConfig();
    // The margin is a percentage of half the text height: at 20 percent and H = 20 it is 2, so H
    // grows to 24.
    const Integer Margin = RoundCoord((C ? C->LabelMargin : 20) / 100.0 * H / 2);
    W += 2 * Margin;
    H += 2 * Margin;
    // Applied after the margins, so the minimum length includes them.
    W = std::max(W, C ? C->MinLabelLen : 20);
    L.SetLabelSize(W, H);
    return Margin;
}

void TGraphObject::PaintLabel(HDC Dc, TGraphObject* Label) {
    auto* L = dynamic_cast<ILabelLayout*>(Label);
    if (!L) return;
    String Text;
    const Integer Margin = SizeLabel(Dc, *L, Text);
    const TRect B = L->LabelBox();
    const TPoint D = L->LeaderDelta();
    DrawSegment(Dc, Label->X, Label->Y, Label->X + D.X, Label->Y + D.Y);
    if (Label->PaintMode == pmMoving) {
        // The first corner is repeated because Polyline does not close the figure.
        TPoint P[5] = {{B.Left, B.Top}, {B.Right, B.Top}, {B.Right, B.Bottom}, {B.Left, B.Bottom}, {B.Left, B.Top}};
        Polyline(Dc, P, 5);
        return;
    }
    switch (L->LabelDirection()) {
    case 1:
    case 2:
        TextOutStr(Dc, B.Left + Margin, B.Top + Margin, Text);
        DrawSegment(Dc, B.Left, B.Bottom, B.Right + 1, B.Bottom);
        break;
    case 4:
    case 8:
        // Text turned a quarter starts from the bottom left corner; without a font only the edge
        // line is drawn.
        if (DrawState().DrawFont)
            TextOutRotated(Dc, DrawState().DrawFont, B.Left + Margin, B.Bottom - Margin, Text, std::numbers::pi / 2);
        DrawSegment(Dc, B.Right, B.Bottom, B.Right, B.Top - 1);
        break;
    default: break;
    }
}

void TGraphObject::ExportLabel(IExportCanvas& Canvas, TGraphObject* Label) {
    auto* L = dynamic_cast<ILabelLayout*>(Label);
    if (!L) return;
    String Text;
    const Integer Margin = SizeLabel(nullptr, *L, Text);
    const TRect B = L->LabelBox();
    const TPoint D = L->LeaderDelta();
    Canvas.LineFromTo(Label->X, Label->Y, Label->X + D.X, Label->Y + D.Y);
    const Byte Dir = L->LabelDirection();
    // Takes the margins off again, leaving the bare text height.
    const Integer Height = B.Bottom - B.Top - 2 * Margin;
    switch (Dir) {
    case 1:
    case 2:
        Canvas.Text(B.Left + Margin, B.Top + Margin, Text, Dir == 1 ? 1 : 3, 0, Height);
        Canvas.LineFromTo(B.Left, B.Bottom, B.Right + 1, B.Bottom);
        break;
    case 4:
    case 8:
        // For turned text the height runs across the box, so it comes from the width.
        Canvas.Text(B.Left + Margin, B.Bottom - Margin, Text, Dir == 8 ? 1 : 3, std::numbers::pi / 2,
                    B.Right - B.Left - 2 * Margin);
        Canvas.LineFromTo(B.Right, B.Bottom, B.Right, B.Top - 1);
        break;
    default: break;
    }
}
