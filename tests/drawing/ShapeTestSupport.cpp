/*
 * Sets up the fixed Arial font that the tests measure texts with, and tears it down again.
 */
#include "ShapeTestSupport.h"

#include "drawing/DrawAttrs.h"
#include "drawing/DrawState.h"

TTestFontScope::TTestFontScope(bool AsPaintDC)
    : FImage(16, 16, QImage::Format_RGB32), FSavedPaintDC(DrawState().PaintDC), FAsPaintDC(AsPaintDC) {
    FTarget = std::make_unique<TImageTarget>(&FImage);
    Dc = CreateTargetDC(FTarget.get());
    FFont.SetName(QStringLiteral("Arial"));
    FFont.SetSize(10);
    FFont.SetCharset(238);
    LOGFONT LF = DrawLogFont(&FFont, 0);
    FMade = CreateFontIndirect(&LF);
    SelectObject(Dc, HGDIOBJ(FMade));
    if (AsPaintDC) DrawState().PaintDC = Dc;
}

// PaintDC is put back before Dc is deleted, so the shared state never keeps a dead handle. The
// font goes last, because it is still selected in Dc until then.
TTestFontScope::~TTestFontScope() {
    if (FAsPaintDC) DrawState().PaintDC = FSavedPaintDC;
    DeleteDC(Dc);
    DeleteObject(HGDIOBJ(FMade));
}

Integer TTestFontScope::Width(const String& S) const { return TextWidth(Dc, S); }
Integer TTestFontScope::Height(const String& S) const { return TextHeight(Dc, S); }
