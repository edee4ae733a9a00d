#include "DrawTestSupport.h"

#include "drawing/DrawAttrs.h"
#include "drawing/EllipseObjects.h"
#include "drawing/Geometry.h"
#include "drawing/LineObjects.h"
#include "drawing/PolyObjects.h"
#include "drawing/RectObjects.h"
#include "drawing/TextObjects.h"
#include "drawing/config/DrawConfig.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// PenColor $0000FF, PenWidth 2, PenStyle -1, BrushColor -1, BrushStyle 3, FontColor -1, "Arial",
// FontSize 12, FontStyle 2, FontCharSet 238.
const char* const PenFontBrushHex =
    "FF000000 02000000 FFFFFFFF FFFFFFFF 03000000 FFFFFFFF 0500 417269616C 0C000000 02000000 EE000000";

TEST(PenFontBrush, RecordWrittenAndReadBack) {
    TPenFontBrush P;
    P.PenColor = 0xFF;
    P.PenWidth = 2;
    P.BrushStyle = 3;
    P.FontName = QStringLiteral("Arial");
    P.FontSize = 12;
    P.FontStyle = 2;
    P.FontCharSet = 238;
    TObjectStream S;
    P.Store(S);
    EXPECT_EQ(StreamBytes(S).toHex(), HexBytes(PenFontBrushHex).toHex());

    TObjectStream R;
    FillStream(R, HexBytes(PenFontBrushHex));
    TPenFontBrush Q;
    Q.Load(R);
    EXPECT_EQ(Q.PenColor, 0xFF);
    EXPECT_EQ(Q.PenWidth, 2);
    EXPECT_EQ(Q.PenStyle, -1);
    EXPECT_EQ(Q.BrushColor, -1);
    EXPECT_EQ(Q.BrushStyle, 3);
    EXPECT_EQ(Q.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(Q.FontCharSet, 238);
}

TEST(PenFontBrush, ShortRecordIsAnErrorNotGarbage) {
    QByteArray Bytes = HexBytes(PenFontBrushHex);
    for (int Cut : {3, 24, 27, 30, int(Bytes.size()) - 1}) {
        TObjectStream R;
        FillStream(R, Bytes.left(Cut));
        TPenFontBrush Q;
        EXPECT_THROW(Q.Load(R), EObjectStream) << Cut;
    }
}

TEST(PenFontBrush, DefaultParts) {
    TPenFontBrush P;
    EXPECT_TRUE(P.IsDefault());
    P.FontName = QStringLiteral("Arial");
    EXPECT_FALSE(P.IsDefault());
    EXPECT_TRUE(P.PenIsDefault());
    EXPECT_FALSE(P.FontIsDefault());
    P.FontName.clear();
    EXPECT_TRUE(P.IsDefault());
    P.BrushStyle = 0;
    EXPECT_FALSE(P.BrushIsDefault());
}

TEST(DrawAttrs, StyleCodes) {
    EXPECT_EQ(PenStyleCodeToGdi(2), PS_DOT);
    EXPECT_EQ(PenStyleCodeToGdi(6), PS_INSIDEFRAME);
    EXPECT_EQ(PenStyleCodeToGdi(7), PS_SOLID);  // a CAD linetype
    EXPECT_EQ(BrushStyleCodeToStyle(1), bsClear);
    EXPECT_EQ(BrushStyleCodeToStyle(7), bsDiagCross);
    EXPECT_EQ(FontStyleCodeToStyles(0), TFontStyles());
    EXPECT_EQ(FontStyleCodeToStyles(3), (TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(FontStyleCodeToStyles(4), (TFontStyles{fsUnderline}));
}

struct TColorModeScope {
    Integer Mode = DrawState().DrawColorMode;
    TColor Fixed = DrawState().DrawFixedColor;
    ~TColorModeScope() {
        DrawState().DrawColorMode = Mode;
        DrawState().DrawFixedColor = Fixed;
    }
};

TEST(DrawAttrs, ColourModes) {
    TColorModeScope Keep;
    struct TCase {
        Integer Mode;
        TColor In;
        bool Brush;
        TColor Out;
    };
    const TCase Cases[] = {
        {1, 0x123456, false, 0x123456},
        {2, 0x0000FF, false, 0x4C4C4C},  // 0.30 x 255 = 76.5: halves to even
        {3, 0x00FFFF, false, 0xC0C0C0},  // yellow is silver in the 16-colour table
        {4, 0xFFFFFF, false, 0xFFFFFF},
        {4, 0xFFFFFE, false, 0x000000},
        {5, 0x000000, false, 0xE6E6E6},
        {6, 0x123456, true, 0xE6E6E6},
        {7, 0x00FF00, false, 0x0000FF},  // pens and text in the fixed colour
        {7, 0x00FF00, true, 0xFFFFFF},   // fills white
        {8, 0x00FF00, true, 0x0000FF},
        {99, 0x123456, false, 0x123456},
    };
    DrawState().DrawFixedColor = 0x0000FF;
    for (const TCase& C : Cases) {
        DrawState().DrawColorMode = C.Mode;
        EXPECT_EQ(DrawModeColor(C.In, C.Brush), C.Out) << C.Mode << " " << std::hex << C.In;
    }
}

TEST(DrawAttrs, SelectionRemembersTheInitialObjectsAndReleasesThem) {
    QImage Img(20, 20, QImage::Format_RGB32);
    Img.fill(Qt::white);
    TImageTarget T(&Img);
    HDC Dc = CreateTargetDC(&T);
    HGDIOBJ OwnPen = GetCurrentObject(Dc, OBJ_PEN);
    TPen Pen;
    Pen.SetColor(0x0000FF);
    SelectDrawPen(Dc, &Pen);
    HGDIOBJ First = DrawState().MadePen;
    SelectDrawPen(Dc, &Pen);
    EXPECT_EQ(DrawState().InitialPen, OwnPen);
    EXPECT_NE(DrawState().MadePen, First);
    ReleaseDrawObjects(Dc);
    EXPECT_EQ(GetCurrentObject(Dc, OBJ_PEN), OwnPen);
    EXPECT_EQ(DrawState().InitialPen, nullptr);
    EXPECT_EQ(DrawState().MadePen, nullptr);
    DeleteDC(Dc);
}

TEST(DrawAttrs, RotatedTextEscapementAndQuarters) {
    TFont F;
    F.SetName(QStringLiteral("Arial"));
    F.SetStyle(TFontStyles{fsBold});
    LOGFONT LF = DrawLogFont(&F, RoundCoord(std::numbers::pi / 2 / std::numbers::pi * 1800));
    EXPECT_EQ(LF.lfEscapement, 900);
    EXPECT_EQ(LF.lfWeight, 700);
    EXPECT_EQ(LF.lfCharSet, 238);
    // 10 / 4 = 2.5 and 7.5: halves go to the even neighbour.
    EXPECT_EQ(RoundCoord(2.5), 2);
    EXPECT_EQ(RoundCoord(7.5), 8);
    EXPECT_EQ(RoundCoord(-2.5), -2);
}

TEST(Geometry, BoxesPointsAndDistances) {
    EXPECT_TRUE(BoxTouchesRect(0, 0, 100, 100, 10, 10, 20, 20));
    EXPECT_TRUE(BoxTouchesRect(0, 0, 100, 100, 0, 10, 20, 20));
    {
        TFlagScope Outline(DrawState().OutlineOnlySelection, true);
        EXPECT_FALSE(BoxTouchesRect(0, 0, 100, 100, 10, 10, 20, 20));
        EXPECT_TRUE(BoxTouchesRect(0, 0, 100, 100, 0, 10, 20, 20));
    }
    EXPECT_TRUE(BoxOverlapsRect(100, 100, 0, 0, 100, 50, 120, 60));   // edges touching
    EXPECT_FALSE(BoxOverlapsRect(100, 100, 0, 0, 101, 50, 120, 60));
    EXPECT_TRUE(PointInBox(5, 5, 10, 10, -5, -5));
    EXPECT_FALSE(PointStrictlyInBox(5, 5, 10, 10, -5, -5));
    EXPECT_EQ(PointDistance(0, 0, 0, 0), 0);
    EXPECT_EQ(PointDistance(0, 0, 3, 4), 5);
    EXPECT_EQ(DistanceToSegment(0, 10, 0, 0, 0, 5), 5);
    EXPECT_EQ(DistanceToSegment(5, 2, 0, 0, 10, 0), 2);
    EXPECT_EQ(DistanceToRectOutline(5, 5, 0, 0, 100, 100), 5);
    EXPECT_EQ(DistanceToRectOutline(110, -20, 0, 0, 100, 100), 20);
    EXPECT_EQ(DistanceToRect(50, 50, 0, 0, 100, 100), 0);
    EXPECT_EQ(DistanceToInsetRectOutline(5, 5, 0, 0, 100, 100), 4);
}

// Slanted segments, the hit test of a dimension's lines: the perpendicular distance to the line through
// the segment, or how far the point lies beyond the segment's x or y range, whichever is larger.
TEST(Geometry, DistanceToSlantedSegments) {
    struct TCase {
        Integer X, Y, X1, Y1, X2, Y2, Distance;
    };
    const TCase Cases[] = {
        // 3x - 4y = 0, rising: on either side, beyond an end, on the line past the end, rounded.
        {30, 0, 0, 0, 40, 30, 18},
        {10, 30, 0, 0, 40, 30, 18},
        {30, 0, 40, 30, 0, 0, 18},       // the ends given the other way round
        {0, 50, 0, 0, 40, 30, 40},       // 40 from the line, 20 beyond the y range
        {40, -20, 0, 0, 40, 30, 40},
        {80, 60, 0, 0, 40, 30, 40},      // on the line: 40 beyond the x range, 30 beyond the y range
        {160, 20, 0, 0, 40, 30, 120},    // beyond the x range more than from the line (80)
        {1, 0, 0, 0, 40, 30, 1},         // 0.6
        {2, 0, 0, 0, 40, 30, 1},         // 1.2
        // 3x - 4y + 50 = 0, off the origin.
        {40, 20, 10, 20, 50, 50, 18},
        {10, 45, 10, 20, 50, 50, 20},
        // 3x + 4y = 120, falling.
        {40, 30, 0, 30, 40, 0, 24},
        {0, 0, 0, 30, 40, 0, 24},
        // 4x - 3y = 0, steeper than 45 degrees.
        {0, 40, 0, 0, 30, 40, 24},
        {50, 0, 0, 0, 30, 40, 40},
        // Past the range of an integer: the largest.
        {-2000000000, 2000000000, -2000000000, -2000000000, 2000000000, 2000000001, 2147483647},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << "(" << C.X << ", " << C.Y << ") to (" << C.X1 << ", " << C.Y1 << ")-(" << C.X2
                                        << ", " << C.Y2 << ")");
        EXPECT_EQ(DistanceToSegment(C.X, C.Y, C.X1, C.Y1, C.X2, C.Y2), C.Distance);
    }
}

TEST(Geometry, ProjectionsAndNearestPoints) {
    Integer PX = 7, PY = 3;
    ProjectOntoLine(PX, PY, 0, 0, 0, 10);
    EXPECT_EQ(PX, 0);
    EXPECT_EQ(PY, 3);
    PX = 0, PY = 10;
    ProjectOntoLine(PX, PY, 0, 0, 10, 10);
    EXPECT_EQ(PX, 5);
    EXPECT_EQ(PY, 5);
    // Inside: the nearer vertical edge first (the left one on a tie), then top or bottom when nearer.
    PX = 50, PY = 50;
    NearestPointOnRect(PX, PY, 0, 0, 100, 100);
    EXPECT_EQ(PX, 0);
    EXPECT_EQ(PY, 50);
    PX = 40, PY = 90;
    NearestPointOnRect(PX, PY, 0, 0, 100, 100);
    EXPECT_EQ(PX, 40);
    EXPECT_EQ(PY, 100);
    PX = 150, PY = -5;
    NearestPointOnRect(PX, PY, 0, 0, 100, 100);
    EXPECT_EQ(PX, 100);
    EXPECT_EQ(PY, 0);
}

TEST(Geometry, LineIntersectionAndCrossing) {
    double PX = 0, PY = 0;
    EXPECT_FALSE(LineIntersection(0, 0, 10, 0, 0, 5, 10, 0, PX, PY));  // parallel
    PX = 100, PY = 0;
    EXPECT_TRUE(LineIntersection(0, 0, 10, 0, 20, 0, 5, 0, PX, PY));   // the same line: the nearer end
    EXPECT_EQ(PX, 10);
    EXPECT_TRUE(LineIntersection(0, 0, 10, 10, 5, -5, 0, 10, PX, PY));  // line 2 vertical
    EXPECT_EQ(PX, 5);
    EXPECT_EQ(PY, 5);
    EXPECT_TRUE(LineIntersection(3, 0, 0, 10, 0, 1, 10, 10, PX, PY));   // line 1 vertical
    EXPECT_EQ(PX, 3);
    EXPECT_EQ(PY, 4);
    // The line runs through the rectangle although the segment ends short of it.
    EXPECT_TRUE(SegmentCrossesRect(0, 0, 1, 1, TRect(10, 10, 20, 20)));
    EXPECT_FALSE(SegmentCrossesRect(0, 100, 1, 0, TRect(10, 10, 20, 20)));
    // The open clip box spans nearly the whole Integer range: its edges' lengths must not overflow.
    const TRect Open(-2147483647, -2147483647, 2147483647, 2147483647);
    EXPECT_TRUE(SegmentCrossesRect(0, 0, 10, 10, Open));
    EXPECT_TRUE(SegmentCrossesRect(-500, 7, 1000, 0, Open));
}

TEST(DrawModule, StartAndEndNest) {
    const Integer Count = GraphInitCount();
    ASSERT_GE(Count, 1);
    TGlobalDrawConfig* Config = GlobalDrawConfig();
    ASSERT_NE(Config, nullptr);
    GraphInitialization();
    EXPECT_EQ(GlobalDrawConfig(), Config);  // only the first start-up does anything
    GraphFinalization();
    EXPECT_EQ(GraphInitCount(), Count);
    EXPECT_EQ(GlobalDrawConfig(), Config);
    EXPECT_NE(DrawState().DrawPen, nullptr);
    EXPECT_EQ(DrawState().WorldOffset, 16000);
    EXPECT_EQ(DrawState().WorldSize, 32000);
    EXPECT_TRUE(DrawState().PickKinds.test(255));
    EXPECT_EQ(DrawState().SavedSelMode, EmptyInt);
    EXPECT_GE(DrawState().PointBuffer.size(), 50u);
    EnsurePointBuffer(80);
    EXPECT_EQ(DrawState().PointBuffer.size(), 80u);
    EnsurePointBuffer(10);
    EXPECT_EQ(DrawState().PointBuffer.size(), 80u);
}

TEST(DrawModule, FlagScopeRestoresOnException) {
    bool& F = DrawState().PaintingSuppressed;
    ASSERT_FALSE(F);
    try {
        TFlagScope S(F, true);
        throw Exception(QStringLiteral("x"));
    } catch (const Exception&) {
    }
    EXPECT_FALSE(F);
}

}  // namespace

// A record cut inside the fields a loader reads with one call fails as the length check before them
// did: EObjectStream -15 naming the bytes those fields need and the bytes left, with the stream at the
// first of them. A cut inside a text's characters leaves the stream after the length, as before.
TEST(DrawAttrs, RecordsCutInsideTheirFieldsFailAsTheLengthCheckDid) {
    struct TSpan {
        int Start, Length;
    };
    struct TCase {
        std::function<TGraphObject*()> Make;
        std::vector<TSpan> Spans;  // the checks of the record in order, as (first byte, length)
    };
    const std::vector<TCase> Cases = {
        {[] { return new TLineObject(1, 2, 30, 40); }, {{0, 17}, {17, 8}}},
        {[] { return new TRectangleObject(1, 2, 30, 40); }, {{0, 17}, {17, 8}, {25, 1}}},
        {[] { return new TArcObject(1, 2, 30, 40); }, {{0, 17}, {17, 10}}},
        {[] {
             auto* P = new TPolyLineObject(5, 6);
             P->Points = {TPoint{1, 2}, TPoint{3, 4}, TPoint{-5, 6}};
             return P;
         },
         {{0, 17}, {17, 5}, {22, 24}}},
        {[] {
             auto* T = new TTextObject(7, 8);
             T->SetTextValue(QStringLiteral("abc"));
             return T;
         },
         {{0, 17}, {17, 8}, {25, 1}, {26, 2}, {28, 3}, {31, 3}}},
    };
    for (const TCase& C : Cases) {
        std::unique_ptr<TGraphObject> Source(C.Make());
        TObjectStream W;
        Source->Store(W);
        const QByteArray Bytes = StreamBytes(W);
        ASSERT_EQ(Bytes.size(), C.Spans.back().Start + C.Spans.back().Length) << Source->ClassName().toStdString();
        for (const TSpan& Span : C.Spans)
            for (int Cut = Span.Start; Cut < Span.Start + Span.Length; ++Cut) {
                const String Expected = EObjectStream(-15, {Integer(Span.Length), Integer(Cut - Span.Start)}).Message();
                TObjectStream R;
                FillStream(R, Bytes.left(Cut));
                const TStreamSizeScope Size(R);
                std::unique_ptr<TGraphObject> Read(C.Make());
                try {
                    Read->Load(R);
                    ADD_FAILURE() << Source->ClassName().toStdString() << " cut at " << Cut << " read";
                } catch (const EObjectStream& E) {
                    EXPECT_EQ(E.ErrorCode(), -15) << Cut;
                    EXPECT_EQ(E.Message(), Expected) << Source->ClassName().toStdString() << " cut at " << Cut;
                    EXPECT_EQ(R.GetPosition(), Span.Start) << Source->ClassName().toStdString() << " cut at " << Cut;
                }
            }
        // The whole record reads back to the same bytes.
        TObjectStream R;
        FillStream(R, Bytes);
        std::unique_ptr<TGraphObject> Read(C.Make());
        Read->Load(R);
        TObjectStream Again;
        Read->Store(Again);
        EXPECT_EQ(StreamBytes(Again).toHex(), Bytes.toHex()) << Source->ClassName().toStdString();
    }
}
