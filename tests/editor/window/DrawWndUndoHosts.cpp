// The twelve classes that carry elevation marks and labels, for the window's undo tests: each made in a
// cell at X, Y of some 40 x 30 units.
#include "drawing/DimObject.h"
#include "drawing/EllipseObjects.h"
#include "drawing/KotaObjects.h"
#include "drawing/LineObjects.h"
#include "drawing/PointObjects.h"
#include "drawing/PolyObjects.h"
#include "drawing/RectObjects.h"
#include "drawing/TextObjects.h"

#include "HostClasses.h"

#include <functional>
#include <vector>

const std::vector<THostClass>& HostClasses() {
    static const std::vector<THostClass> All = {
        {"arc", [](Integer X, Integer Y) { return new TArcObject(X, Y, X + 40, Y + 30); }},
        {"half arc", [](Integer X, Integer Y) { return new TArc2Object(X, Y, X + 40, Y + 30); }},
        {"ellipse", [](Integer X, Integer Y) { return new TEllipseObject(X, Y, X + 40, Y + 30); }},
        {"polyline",
         [](Integer X, Integer Y) {
             auto* P = new TPolyLineObject(X, Y);
             // Vertices are given in drawing coordinates, not offsets: a cell at 110, -140 gets
             // 150, -140 and then 150, -110.
             P->AddVertex(X + 40, Y);
             P->AddVertex(X + 40, Y + 30);
             return P;
         }},
        {"curve",
         [](Integer X, Integer Y) {
             auto* B = new TPolyBezierObject(X, Y);
             B->AddVertex(X + 20, Y + 30);
             B->AddVertex(X + 40, Y);
             return B;
         }},
        {"line", [](Integer X, Integer Y) { return new TLineObject(X, Y, X + 40, Y + 20); }},
        {"rectangle", [](Integer X, Integer Y) { return new TRectangleObject(X, Y, X + 40, Y + 30); }},
        {"triangle",
         [](Integer X, Integer Y) {
             auto* T = new TTriangleObject(X, Y);
             // Unlike the vertices above, these are offsets from X, Y.
             T->dX = 40;
             T->dY = 0;
             T->dX3 = 20;
             T->dY3 = 30;
             // Must follow all four direct field writes.
             T->UpdateLineData();
             return T;
         }},
        {"point", [](Integer X, Integer Y) { return new TPointObject(X, Y); }},
        {"dimension", [](Integer X, Integer Y) { return new TDimObject(X, Y, X + 40, Y, okDimHorizontal); }},
        {"text",
         [](Integer X, Integer Y) {
             auto* T = new TTextObject(X, Y);
             T->SetTextValue(QStringLiteral("Tekst"));
             return T;
         }},
        {"mark", [](Integer X, Integer Y) { return new TKotaObject(X, Y); }},
    };
    return All;
}
