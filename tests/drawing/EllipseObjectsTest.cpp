#include "ShapeTestSupport.h"

#include "drawing/EllipseObjects.h"
#include "drawing/ShapeSupport.h"
#include "drawing/config/DrawConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// Records written by tests/drawing/every_class/records_shapes.py.
const char* EllipseCurrent = "bf020000 01000000 ffff 0a000000 14000000 0000 00 3c000000 1e000000 01";
const char* EllipseResults = "cf290000 01000000 ffff 0a000000 14000000 0000 00 3c000000 1e000000";
// Legacy: centre (50, 40), Rx 0, Ry 7.
const char* EllipseLegacy = "bf02 01000000 ffff ff 32000000 28000000 0000 00000000 00000000 00000000 07000000";
const char* ArcCurrent = "cf020000 02000000 ffff 32000000 32000000 0000 00 ecffffff 1e000000 01 01";
const char* ArcResults = "df290000 02000000 ffff 32000000 32000000 0000 00 00000000 00000000";
const char* ArcLegacy = "cf02 02000000 ffff ff 32000000 32000000 0000 ecffffff 1e000000";
const char* Arc2Current = "d5020000 03000000 ffff 00000000 00000000 0000 00 28000000 14000000 01 01 01 01";
const char* Arc2Legacy = "d502 03000000 ffff ff 00000000 00000000 0000 28000000 14000000";

TEST(EllipsesAndArcs, RecordsInEachLayout) {
    struct TCase {
        const char* Hex;
        TLayout Layout;
        const char* Class;
        Byte Kind;
        TRect Box;  // X, Y, dX, dY
        bool RoundTrip;
    };
    const TCase Cases[] = {
        {EllipseCurrent, TLayout::Current, "TEllipseObject", 41, {10, 20, 60, 30}, true},
        {EllipseResults, TLayout::Results, "TEllipseObject", 40, {10, 20, 60, 30}, true},
        // Rx 0 becomes 1: a box 2 wide around the stored centre.
        {EllipseLegacy, TLayout::Legacy, "TEllipseObject", 40, {49, 33, 2, 14}, false},
        {ArcCurrent, TLayout::Current, "TArcObject", 26, {50, 50, -20, 30}, true},
        // Offsets 0, 0 read as 1, 1.
        {ArcResults, TLayout::Results, "TArcObject", 25, {50, 50, 1, 1}, false},
        {ArcLegacy, TLayout::Legacy, "TArcObject", 25, {50, 50, -20, 30}, false},
        {Arc2Current, TLayout::Current, "TArc2Object", 36, {0, 0, 40, 20}, true},
        {Arc2Legacy, TLayout::Legacy, "TArc2Object", 30, {0, 0, 40, 20}, false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Hex);
        std::unique_ptr<TGraphObject> O = ReadFramed(HexBytes(C.Hex), C.Layout);
        ASSERT_NE(O, nullptr);
        EXPECT_EQ(O->ClassName(), QLatin1String(C.Class));
        EXPECT_EQ(O->ObjClass, C.Kind);
        auto* R = static_cast<TRectangleObject*>(O.get());
        EXPECT_EQ(TRect(R->X, R->Y, R->dX, R->dY), C.Box);
        if (C.RoundTrip) {
            EXPECT_EQ(WriteFramed(R, C.Layout).toHex(), HexBytes(C.Hex).toHex());
        }
    }
    // The filled copies: the arc's own copy wins over the rectangle's; the half arc's third one over both.
    QByteArray B = HexBytes(ArcCurrent);
    B[B.size() - 2] = 0;
    EXPECT_EQ(ReadFramed(B, TLayout::Current)->ObjClass, 26);
    B = HexBytes(Arc2Current);
    B[B.size() - 2] = 0;
    EXPECT_EQ(ReadFramed(B, TLayout::Current)->ObjClass, 31);
    B = HexBytes(Arc2Current);
    B.chop(1);
    EXPECT_THROW(ReadFramed(B, TLayout::Current), EObjectStream);
}

// A legacy ellipse is a centre and radii; the box made of them obeys the coordinate limit of every
// record, so that what is written in the current layout reads back as it was written.
TEST(EllipsesAndArcs, LegacyEllipsesAtTheLimitsWriteWhatReadsBackTheSame) {
    auto Hex32 = [](int64_t V) {
        const auto U = uint32_t(V);
        return QString::asprintf("%02x%02x%02x%02x", U & 0xFF, (U >> 8) & 0xFF, (U >> 16) & 0xFF, U >> 24);
    };
    const int64_t M = MaxRecordCoord;
    struct TCase {
        int64_t CX, CY, RX, RY;
    } const Cases[] = {
        {-M, M, M, M},                               // the box would reach 2 M beyond the centre
        {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX},  // limited first, then the same
        {-M + M / 2, 0, M / 2, M / 2},               // exactly at the limit on the left
        {-M + M / 2 - 1, 0, M / 2, 1},               // one past it
        {0, 0, M / 2 + 1, M / 2 + 1},                // radii one past half the limit
    };
    for (const TCase& C : Cases) {
        const QString Hex = "bf02 01000000 ffff ff " + Hex32(C.CX) + Hex32(C.CY) + "0000 00000000 00000000" +
                            Hex32(C.RX) + Hex32(C.RY);
        SCOPED_TRACE(Hex.toStdString());
        std::unique_ptr<TGraphObject> O = ReadFramed(HexBytes(Hex.toLatin1().constData()), TLayout::Legacy);
        ASSERT_NE(O, nullptr);
        for (Integer V : {O->X, O->Y, static_cast<TLineObject*>(O.get())->dX, static_cast<TLineObject*>(O.get())->dY}) {
            EXPECT_LE(std::abs(int64_t(V)), M);
        }
        const QByteArray Written = WriteFramed(O.get(), TLayout::Current);
        std::unique_ptr<TGraphObject> Again = ReadFramed(Written, TLayout::Current);
        ASSERT_NE(Again, nullptr);
        EXPECT_EQ(WriteFramed(Again.get(), TLayout::Current).toHex().toStdString(), Written.toHex().toStdString());
    }
}

TEST(EllipsesAndArcs, CirclesAndEllipsesAreHitNearTheCurveOnly) {
    const Integer Tol = CurrentPickTolerance();
    TEllipseObject Circle(0, 0, 100, 100);  // centre (50, 50), radius 50
    Circle.SetFilled(true);
    EXPECT_EQ(Circle.DistanceTo(50, 50), 50);  // the centre of a filled circle is far from it
    EXPECT_EQ(Circle.DistanceTo(80, 90), RoundCoord(std::fabs(50 - std::hypot(30.0, 40.0))));
    EXPECT_EQ(Circle.DistanceTo(50, 107), 7);
    TEllipseObject E(0, 0, 100, 40);  // centre (50, 20), semi-axes 50, 20
    EXPECT_EQ(E.DistanceTo(50, 25), 15);
    EXPECT_EQ(E.DistanceTo(103, 20), 3);
    // Along the line through the centre: (50 + 50 cos t, 20 + 20 sin t) at t = 45 degrees, 3 units out.
    const double C = std::cos(Pi / 4), S = std::sin(Pi / 4);
    const double Len = std::hypot(50 * C, 20 * S);
    EXPECT_EQ(E.DistanceTo(RoundCoord(50 + 50 * C * (Len + 3) / Len), RoundCoord(20 + 20 * S * (Len + 3) / Len)), 3);
    // Beyond twice the tolerance from the box: no distance at all; at exactly twice it is measured.
    EXPECT_LT(E.DistanceTo(-2 * Tol, 10), 2147483647);
    EXPECT_EQ(E.DistanceTo(-2 * Tol - 1, 10), 2147483647);
    EXPECT_EQ(E.DistanceTo(51, 40 + 2 * Tol + 1), 2147483647);
    EXPECT_LT(E.DistanceTo(51, 40 + 2 * Tol), 2147483647);
    // A flat box is measured as the rectangle.
    TEllipseObject Flat(0, 0, 100, 1);
    EXPECT_EQ(Flat.DistanceTo(50, 5), Flat.TRectangleObject::DistanceTo(50, 5));
}

TEST(EllipsesAndArcs, ArcsAreHitOnTheirEllipseNearTheirQuadrant) {
    const Integer Tol = CurrentPickTolerance();
    TArcObject A(100, 100, 60, 130);  // centre (100, 100), dX -40, dY 30: left and below
    EXPECT_EQ(A.DistanceTo(50, 100), 10);
    EXPECT_EQ(A.DistanceTo(100, 136), 6);
    EXPECT_EQ(A.DistanceTo(60 - Tol, 110), A.DistanceTo(60 - Tol, 110));
    EXPECT_LT(A.DistanceTo(60 - Tol, 110), 2147483647);
    EXPECT_EQ(A.DistanceTo(59 - Tol, 110), 2147483647);
    EXPECT_EQ(A.DistanceTo(140, 120), 2147483647);  // the right-hand quarter is not the arc's
    // A zero offset is measured as 1 without changing the arc.
    TArcObject Z(0, 0, 0, 30);
    Z.DistanceTo(1, 1);
    EXPECT_EQ(Z.dX, 0);
    // The half arc on the chord (0, 0) - (40, 0), bulging down by 20.
    TArc2Object H(0, 0, 40, 20);
    EXPECT_EQ(H.DistanceTo(20, 25), 5);
    EXPECT_EQ(H.DistanceTo(45, 0), 5);
    H.SetVertical(true);  // the chord (0, 0) - (0, 20), bulging right by 40
    EXPECT_EQ(H.ObjClass, okHalfArcV);
    EXPECT_EQ(H.DistanceTo(43, 10), 3);
    EXPECT_EQ(H.DistanceTo(0, 25), 5);
}

TEST(EllipsesAndArcs, HandlesStopAt3200AndZeroSizesEndAsOne) {
    TPictureFixture F;
    auto* E = new TEllipseObject(0, 0, 100, 100);
    F.Base->AddObject(E);
    E->MoveHandle(2, 5000, -4000, 4900, -4100, 0);
    EXPECT_EQ(TPoint(E->dX, E->dY), TPoint(3200, -3200));
    auto* A = new TArcObject(0, 0, 100, 100);
    F.Base->AddObject(A);
    A->MoveHandle(-1, -4000, 50, -4000, -50, 0);  // drawing: acts as handle 3
    EXPECT_EQ(TPoint(A->X, A->dX), TPoint(-4000, 3200));
    // A flat ellipse ends its move 1 unit high; a zero-size one is deleted.
    E->SetMoving();
    E->BeginMove();
    E->MoveHandle(2, 50, 0, 0, 0, 0);
    E->EndMove();
    EXPECT_EQ(TPoint(E->dX, E->dY), TPoint(50, 1));
    E->SetMoving();
    E->BeginMove();
    E->MoveHandle(2, 0, 0, 0, 0, 0);
    E->EndMove();
    EXPECT_EQ(F.Base->Objects->IndexOf(E), -1);
}

TEST(EllipsesAndArcs, PaintedByPixelsAtOneToOneAndAtAZoom) {
    TPictureFixture F;
    auto* E = new TEllipseObject(20, 30, 120, 90);
    F.Base->AddObject(E);
    QImage I = PaintedImage(E);
    EXPECT_EQ(InkBounds(I), TRect(20, 30, 119, 89));  // GDI leaves out the right and bottom edge
    EXPECT_FALSE(IsInk(I, 70, 60));
    I = PaintedImage(E, 0.5);
    EXPECT_EQ(InkBounds(I), TRect(10, 15, 59, 44));
    F.Base->BrushColor = 0x0000FF;
    E->SetFilled(true);
    I = PaintedImage(E, 0.5);
    EXPECT_TRUE(IsInk(I, 35, 30));
}

// The quarter left of and below its centre, drawn by GDI and by Bezier segments at angle 0, covers the
// same pixels (to a pixel); the vertical half arc bulges to the side of dX.
TEST(EllipsesAndArcs, ArcsFollowTheAngleConvention) {
    TPictureFixture F;
    auto* A = new TArcObject(100, 100, 40, 180);  // dX -60, dY 80
    F.Base->AddObject(A);
    const QImage Gdi = PaintedImage(A);
    const TRect G = InkBounds(Gdi);
    EXPECT_EQ(G.Left, 40);
    EXPECT_EQ(G.Top, 100);
    EXPECT_LE(G.Right, 100);
    EXPECT_LE(G.Bottom, 180);
    QImage Bez(200, 200, QImage::Format_RGB32);
    Bez.fill(Qt::white);
    {
        TImageTarget T(&Bez);
        HDC Dc = CreateTargetDC(&T);
        A->PaintTransformed(Dc, 1, 0, 0, 1, 0);
        DeleteDC(Dc);
    }
    const TRect B = InkBounds(Bez);
    EXPECT_NEAR(B.Left, G.Left, 1);
    EXPECT_NEAR(B.Top, G.Top, 1);
    EXPECT_NEAR(B.Right, G.Right, 1);
    EXPECT_NEAR(B.Bottom, G.Bottom, 1);
    int Far = 0;
    for (int Y = 0; Y < 200; ++Y)
        for (int X = 0; X < 200; ++X)
            if (IsInk(Bez, X, Y)) {
                bool Near = false;
                for (int DY = -1; DY <= 1; ++DY)
                    for (int DX = -1; DX <= 1; ++DX) Near |= IsInk(Gdi, X + DX, Y + DY);
                Far += !Near;
            }
    EXPECT_EQ(Far, 0);

    auto* H = new TArc2Object(50, 20, 80, 100);  // chord (50, 20) - (50, 100), dX 30
    H->SetVertical(true);
    F.Base->AddObject(H);
    const TRect V = InkBounds(PaintedImage(H));
    EXPECT_EQ(V.Left, 50);
    EXPECT_GE(V.Right, 79);
    EXPECT_LE(V.Right, 80);
    // A quarter turn of the vertical half arc (cos 0, sin 1: (x, y) to (y, -x)) bulges upwards.
    QImage Turned(200, 200, QImage::Format_RGB32);
    Turned.fill(Qt::white);
    {
        TImageTarget T(&Turned);
        HDC Dc = CreateTargetDC(&T);
        H->PaintTransformed(Dc, 1, 0, 150, 0, 1);
        DeleteDC(Dc);
    }
    const TRect U = InkBounds(Turned);  // the chord runs from (20, 100) to (100, 100)
    EXPECT_NEAR(U.Left, 20, 1);
    EXPECT_NEAR(U.Right, 100, 1);
    EXPECT_NEAR(U.Bottom, 100, 1);
    EXPECT_NEAR(U.Top, 70, 1);
}

TEST(EllipsesAndArcs, BezierPointsOfTheEllipseAndTheArcs) {
    // Four segments of the circle of radius 100 around (0, 0): anchors on the axes, controls k r off.
    const std::vector<TPoint> P = EllipseBezierPoints(4, 1, 0, 100, 100, 0, 0);
    ASSERT_EQ(P.size(), 13u);
    const Integer K = RoundCoord(100 * 4 * (1 - std::cos(Pi / 4)) / (3 * std::sin(Pi / 4)));  // 55
    const std::vector<TPoint> Expected = {{100, 0},  {100, K},  {K, 100},   {0, 100},   {-K, 100}, {-100, K}, {-100, 0},
                                          {-100, -K}, {-K, -100}, {0, -100}, {K, -100}, {100, -K}, {100, 0}};
    EXPECT_EQ(P, Expected);
    // Segments: at most a quarter turn each.
    struct TCase {
        double Start, End;
        size_t Points;
    };
    const TCase Cases[] = {{0, Pi / 2, 4}, {0, Pi, 7}, {Pi, 0, 7}, {3 * Pi / 2, 0, 4}, {0, 0.1, 4}, {-Pi / 2, Pi / 2, 7},
                           {0, 3 * Pi / 2 + 0.01, 13}, {1, 1, 0}};
    for (const TCase& C : Cases) EXPECT_EQ(BuildUnitArcBezier(C.Start, C.End).size(), C.Points) << C.Start << " " << C.End;
    // The quarter from 3 pi / 2 to 0 runs from the top to the right (y grows downwards).
    const auto Q = BuildUnitArcBezier(3 * Pi / 2, 0);
    EXPECT_NEAR(Q.front().first, 0, 1e-12);
    EXPECT_NEAR(Q.front().second, -1, 1e-12);
    EXPECT_NEAR(Q.back().first, 1, 1e-12);
    EXPECT_NEAR(Q.back().second, 0, 1e-12);
}

TEST(EllipsesAndArcs, ExportedWithTheValuesOfTheirGdiCalls) {
    TShapeCanvas C;
    TEllipseObject E(10, 20, 70, 50);
    E.ExportToCanvas(C);
    E.SetFilled(true);
    E.ExportToCanvas(C);
    TArcObject A(100, 100, 60, 130);
    A.ExportToCanvas(C);
    TArc2Object H(0, 0, 40, -20);  // dX dY < 0: the outline would start a unit off the chord on screen
    H.ExportToCanvas(C);
    H.SetFilled(true);
    H.SetVertical(true);
    H.ExportToCanvas(C);
    EXPECT_EQ(C.Ops, QStringList({"Ellipse 10 20 60 30", "FilledEllipse 10 20 60 30",
                                  "EllipticArc 60 130 140 70 60 100 100 130", "EllipticArc 0 20 40 -20 40 0 0 0",
                                  "FilledPie -40 0 40 -20 0 0 0 -20"}));
    int V[8];
    H.SetVertical(false);
    H.ArcValues(V, true);
    EXPECT_EQ(V[5], 1);
}

TEST(EllipsesAndArcs, HandleMovesUndoAndRedoToTheSameBytes) {
    for (int Class = 0; Class < 3; ++Class) {
        TPictureFixture F;
        TRectangleObject* O = Class == 0   ? static_cast<TRectangleObject*>(new TEllipseObject(10, 10, 90, 50))
                              : Class == 1 ? static_cast<TRectangleObject*>(new TArcObject(100, 100, 60, 130))
                                           : static_cast<TRectangleObject*>(new TArc2Object(10, 10, 90, 50));
        F.Base->AddObject(O);
        const TPoint H = RectHandlePoint(3, O->X, O->Y, O->dX, O->dY);
        ExpectUndoProperty(F, [&] { DragHandle(F, O, 3, H.X - 9, H.Y + 4, -9, 4); });
    }
}

TEST(EllipsesAndArcs, ClonesKeepTheirClassAndShape) {
    TArc2Object H(5, 6, 45, 26);
    H.SetVertical(true);
    H.SetFilled(true);
    TEllipseObject E(1, 2, 3, 4);
    TArcObject A(1, 2, -3, 4);
    for (TGraphObject* O : std::initializer_list<TGraphObject*>{&H, &E, &A}) {
        TGraphObject* Copy = nullptr;
        O->Clone(nullptr, nullptr, Copy);
        std::unique_ptr<TGraphObject> Own(Copy);
        EXPECT_EQ(Copy->ClassName(), O->ClassName());
        EXPECT_EQ(Copy->ObjClass, O->ObjClass);
        EXPECT_EQ(WriteFramed(Copy, TLayout::Current).toHex(), WriteFramed(O, TLayout::Current).toHex());
    }
}

}  // namespace
