/*
 * Helpers for hints, point rotation, pick tolerance, identifier prefixes in stored texts and a
 * device context to measure text on. JoinIdText and SplitIdText are inverses and must change
 * together.
 */
#include "drawing/ShapeSupport.h"

#include "drawing/DrawState.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/config/DrawConfig.h"
#include "drawing/config/DrawWindowIntf.h"
#include "platform/core/StringTable.h"
#include "platform/core/SysUtils.h"

#include <algorithm>
#include <cmath>

String HintKindAndPosition(TGraphObject* O) {
    String Kind;
    O->GetTypeStr(Kind);
    const Integer UX = O->Layer ? O->Layer->UserX(O->X) : O->X;
    // Without a layer Y only changes its sign, so -30 is shown as 30.
    const Integer UY = O->Layer ? O->Layer->UserY(O->Y) : -O->Y;
    return Kind + QStringLiteral("  X=") + HintNumber(UX) + QStringLiteral("  Y=") + HintNumber(UY);
}

String HintLayer(TGraphObject* O) { return QStringLiteral("  ") + LoadStr(10408) + QStringLiteral(": ") + O->GetLayerName(); }

TPoint TransformPoint(double PX, double PY, Integer DX, Integer DY, double Cos, double Sin) {
    // With Cos = 0 and Sin = 1 the point (10, 0) goes to (0, -10) before the shift.
    return TPoint{DX + RoundCoord(PX * Cos + PY * Sin), DY + RoundCoord(PY * Cos - PX * Sin)};
}

Integer CurrentPickTolerance() {
    const TGlobalDrawConfig* C = GlobalDrawConfig();
    const Integer Dist = C ? C->MaxSelectDist : 5;
    const double Units = C && C->ActiveWindow ? C->ActiveWindow->UnitsPerPixelX() : 1.0;
    // At 5 pixels and 1 unit per pixel this gives 6; at 0.2 units per pixel it would be 2, so 3 is
    // used.
    return std::max(3, RoundCoord(Dist * Units) + 1);
}

String JoinIdText(const String& Id, const String& Text) {
    // A text of its own that begins with byte 1 gets an empty identifier in front, or it would be
    // taken for one when read.
    if (Id.isEmpty() && !Text.startsWith(QChar(1))) return Text;
    return QChar(1) + Id + QChar(1) + Text;
}

void SplitIdText(const String& Stored, String& Id, String& Text) {
    Id.clear();
    Text = Stored;
    if (Stored.isEmpty() || Stored[0] != QChar(1)) return;
    const qsizetype End = Stored.indexOf(QChar(1), 1);
    // The first byte 1 after the leading one ends the identifier, so an identifier cannot contain
    // that byte.
    if (End < 0) return;
    Id = Stored.mid(1, End - 1);
    Text = Stored.mid(End + 1);
}

TMeasureDC::TMeasureDC(HDC Dc) {
    FDc = DrawState().PaintDC ? DrawState().PaintDC : Dc;
    if (FDc) return;
    FOwn = CreateCompatibleDC(nullptr);
    FDc = FOwn;
    if (TFont* F = DrawState().DrawFont) {
        LOGFONT LF = DrawLogFont(F, 0);
        FFont = CreateFontIndirect(&LF);
        SelectObject(FOwn, HGDIOBJ(FFont));
    }
}

TMeasureDC::~TMeasureDC() {
    // The context goes before the font, since GDI does not delete a font still selected into one.
    // A borrowed context is left alone.
    if (FOwn) DeleteDC(FOwn);
    if (FFont) DeleteObject(HGDIOBJ(FFont));
}
