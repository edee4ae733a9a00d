// MTEXT's formatting codes read into runs (and the plain text checked against ezdxf's reading), and
// pattern hatch lines clipped to their boundary (their length checked against ezdxf's hatching).
#include "TestSkips.h"
#include "CadTestSupport.h"
#include "TestSupport.h"

#include "cad/CadGeometry.h"
#include "cad/CadShapes.h"
#include "cad/DxfDocument.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

TMTextFormat BaseFormat()
{
    TMTextFormat F;
    F.Font = QStringLiteral("txt");
    F.Height = 10;
    return F;
}

} // namespace

TEST(CadMText, CodesBecomeLinesAndRunsOfFormats)
{
    struct TCase {
        const char* Text;
        const char* Plain;
    };
    const TCase Cases[] = {
        {"plain", "plain"},
        {"one\\Ptwo\\Nthree^Jfour", "one\ntwo\nthree\nfour"},
        {"a\\~b\\\\c\\{d\\}", "a b\\c{d}"},
        {"{\\fArial|b1|i1|c238|p34;x}y", "xy"},
        {"x\\A1;y\\T1.2;z\\pi-1,l2;w\\Q15;v", "xyzwv"},
        {"\\S1/2; inch", "1/2 inch"},
        {"\\S+0.1^-0.2;", "+0.1/-0.2"},
        {"\\S1\\/2#3;", "1/2/3"},
        {"%%c50 %%d %%p %%%", "\u00D850 \u00B0 \u00B1 %"},
        {"{unclosed", "unclosed"},
        {"}too many}", "too many"},
        {"\\H", ""},
        {"trailing\\", "trailing\\"},
        {"a\\M+18140b", "ab"},
        {"a\\Zb; c", "ab; c"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(MTextPlain(ParseMText(QString::fromUtf8(C.Text), BaseFormat())), QString::fromUtf8(C.Plain)) << C.Text;

    // Formats: braces keep a change to their group; heights absolute and relative; colours by number,
    // true colour (its bytes blue, green, red from the highest) and back to the entity's.
    const auto Lines = ParseMText(QStringLiteral("{\\H2x;\\C1;big}\\H4;small{\\c255;\\L\\O\\K u\\l}\\C256;"
                                                 "\\PW\\W0.5;n\\fTimes New Roman|i1;t"),
                                  BaseFormat());
    ASSERT_EQ(Lines.size(), 2u);
    ASSERT_EQ(Lines[0].size(), 3u);
    EXPECT_EQ(Lines[0][0].Text, "big");
    EXPECT_DOUBLE_EQ(Lines[0][0].Format.Height, 20);
    EXPECT_EQ(Lines[0][0].Format.Aci, 1);
    EXPECT_EQ(Lines[0][1].Text, "small");
    EXPECT_DOUBLE_EQ(Lines[0][1].Format.Height, 4);
    EXPECT_EQ(Lines[0][1].Format.Aci, -1);
    EXPECT_EQ(Lines[0][2].Text, " u");
    EXPECT_TRUE(Lines[0][2].Format.HasRgb);
    EXPECT_EQ(Lines[0][2].Format.Rgb, 0xFF0000u);
    EXPECT_TRUE(Lines[0][2].Format.Underline && Lines[0][2].Format.Overline && Lines[0][2].Format.Strike);
    // After the paragraph: height 4 and colour by layer carry on, the underline ended with its group.
    ASSERT_EQ(Lines[1].size(), 3u);
    EXPECT_DOUBLE_EQ(Lines[1][0].Format.Height, 4);
    EXPECT_EQ(Lines[1][0].Format.Aci, 256);
    EXPECT_FALSE(Lines[1][0].Format.Underline);
    EXPECT_DOUBLE_EQ(Lines[1][1].Format.WidthFactor, 0.5);
    EXPECT_EQ(Lines[1][2].Format.Font, "Times New Roman");
    EXPECT_NEAR(Lines[1][2].Format.Oblique, 15 * M_PI / 180, 1e-12);

    const auto Stack = ParseMText(QStringLiteral("\\S1#2;"), BaseFormat());
    ASSERT_EQ(Stack.size(), 1u);
    ASSERT_EQ(Stack[0].size(), 1u);
    EXPECT_TRUE(Stack[0][0].Stacked());
    EXPECT_EQ(Stack[0][0].Kind, QLatin1Char('#'));
    EXPECT_EQ(Stack[0][0].Top, "1");
    EXPECT_EQ(Stack[0][0].Bottom, "2");
}

// \p settings by line: indents, "*" for 0, tab stops of three kinds (to the end of the code), values
// past 10,000 heights dropped; a setting holds for its whole paragraph and the ones after it, braces or
// not. Tabs (the character and ^I) are runs of their own.
TEST(CadMText, ParagraphSettingsByLine)
{
    struct TCase {
        const char* Text;
        std::vector<std::pair<double, double>> FirstLeft;   // per line
        const char* Tabs;                                   // of the last line, "kind position ..."
        double Right;
    };
    const TCase Cases[] = {
        {"\\pxi2,l4,r1;a", {{2, 4}}, "", 1},
        {"\\pxi2,l4;a\\pi*,l*;b", {{0, 0}}, "", 0},
        {"\\pxqc,i-1.5,t4,c8,r12;a", {{-1.5, 0}}, "l4 c8 r12", 0},
        {"\\pxt4,0,-3,x,6;a", {{0, 0}}, "l4 l6", 0},
        {"\\pi10000,l10001;a", {{10000, 0}}, "", 0},
        {"a\\pxi2;b\\Pc", {{2, 0}, {2, 0}}, "", 0},
        {"{\\pxl3,t5;a}\\Pb\\pxt;c", {{0, 3}, {0, 3}}, "", 0},
    };
    for (const TCase& C : Cases) {
        std::vector<TMTextParagraph> P;
        const auto Lines = ParseMText(QString::fromUtf8(C.Text), BaseFormat(), nullptr, &P);
        ASSERT_EQ(P.size(), Lines.size()) << C.Text;
        ASSERT_EQ(P.size(), C.FirstLeft.size()) << C.Text;
        for (size_t L = 0; L < P.size(); ++L) {
            EXPECT_DOUBLE_EQ(P[L].First, C.FirstLeft[L].first) << C.Text << " line " << L;
            EXPECT_DOUBLE_EQ(P[L].Left, C.FirstLeft[L].second) << C.Text << " line " << L;
        }
        EXPECT_DOUBLE_EQ(P.back().Right, C.Right) << C.Text;
        QStringList Tabs;
        for (const TMTextTabStop& T : P.back().Tabs) Tabs << QString(T.Kind) + QString::number(T.Position);
        EXPECT_EQ(Tabs.join(QLatin1Char(' ')), QString::fromUtf8(C.Tabs)) << C.Text;
    }
    const auto Tabbed = ParseMText(QStringLiteral("a\tb^Ic"), BaseFormat());
    ASSERT_EQ(Tabbed.size(), 1u);
    QStringList Runs;
    for (const TMTextRun& R : Tabbed[0]) Runs << R.Text;
    EXPECT_EQ(Runs, QStringList({"a", "\t", "b", "\t", "c"}));
}

TEST(CadMText, PlainTextEqualsEzdxfsReading)
{
    if (!EzdxfAvailable()) SKIP_MISSING() << "ezdxf (python3-ezdxf) is not installed";
    // Texts whose plain reading ezdxf gets right (it reads "^" stacks and "\\~" its own way).
    const QStringList Texts{QStringLiteral("{\\C1;Red} and {\\H2x;big}\\Pline two"),
                            QStringLiteral("\\S1/2; inch"),
                            QStringLiteral("{\\fArial|b0|i1;it}\\L under\\l"),
                            QStringLiteral("x\\A1;y\\T1.2;z\\pi-1,l2;w"),
                            QStringLiteral("one^Jtwo"),
                            QStringLiteral("{\\W0.8;\\Q10;narrow} {\\c16711680;blue}\\P\\Pafter a blank line")};
    QStringList Arguments;
    for (const QString& T : Texts) Arguments << T;
    QString Error;
    const QByteArray Out = RunPython("import sys, ezdxf\n"
                                     "d = ezdxf.new('R2000')\n"
                                     "m = d.modelspace()\n"
                                     "for t in sys.argv[1:]:\n"
                                     "    print('|'.join(m.add_mtext(t).plain_text(split=True, fast=False)))\n",
                                     Arguments, &Error);
    const QStringList Lines = QString::fromUtf8(Out).split(QLatin1Char('\n'));
    ASSERT_GE(Lines.size(), Texts.size()) << Error.toStdString();
    for (qsizetype I = 0; I < Texts.size(); ++I)
        EXPECT_EQ(MTextPlain(ParseMText(Texts[I], BaseFormat())).replace(QLatin1Char('\n'), QLatin1Char('|')), Lines[I])
            << Texts[I].toStdString();
}

TEST(CadHatchPattern, LinesClippedToTheBoundaryAndItsIslands)
{
    // A square 0..100 with a hole 40..60; horizontal lines 10 apart through (0, 5).
    const std::vector<std::vector<TCadPoint>> Rings{{{0, 0}, {100, 0}, {100, 100}, {0, 100}},
                                                    {{40, 40}, {60, 40}, {60, 60}, {40, 60}}};
    TCadPatternLine L;
    L.Base = {0, 5};
    L.Offset = {3, 10};   // the along part shifts only the dashes
    const auto R = HatchPattern(Rings, {L}, 0.5);
    EXPECT_FALSE(R.Filled);
    // Ten lines; the two through the hole (45 and 55) in two pieces each.
    ASSERT_EQ(R.Segments.size(), 12u);
    double Length = 0;
    for (const TCadSegment& S : R.Segments) {
        EXPECT_DOUBLE_EQ(S.A.Y, S.B.Y);
        EXPECT_NEAR(std::fmod(S.A.Y, 10.0), 5.0, 1e-9);
        Length += std::hypot(S.B.X - S.A.X, S.B.Y - S.A.Y);
    }
    EXPECT_NEAR(Length, 10 * 100 - 2 * 20, 1e-9);

    // Dashes 6 on, 4 off from each line's origin (0, 5 + 10k) shifted 3k along: the first line's
    // dashes start at 0, 10, 20 ...; the second's at 3, 13, ...
    L.Dashes = {6, -4};
    const auto D = HatchPattern({Rings[0]}, {L}, 0.5);
    std::vector<double> FirstLine, SecondLine;
    for (const TCadSegment& S : D.Segments) {
        if (S.A.Y == 5) FirstLine.push_back(std::min(S.A.X, S.B.X));
        if (S.A.Y == 15) SecondLine.push_back(std::min(S.A.X, S.B.X));
    }
    std::sort(FirstLine.begin(), FirstLine.end());
    std::sort(SecondLine.begin(), SecondLine.end());
    ASSERT_EQ(FirstLine.size(), 10u);
    EXPECT_NEAR(FirstLine[1], 10, 1e-9);
    ASSERT_EQ(SecondLine.size(), 10u);   // the dash from -7 ends before 0
    EXPECT_NEAR(SecondLine[0], 3, 1e-9);
    EXPECT_NEAR(SecondLine[9], 93, 1e-9);

    // A dot is a segment of no length.
    L.Dashes = {0, -10};
    const auto Dots = HatchPattern({Rings[0]}, {L}, 0.5);
    ASSERT_FALSE(Dots.Segments.empty());
    for (const TCadSegment& S : Dots.Segments) EXPECT_TRUE(S.A.X == S.B.X && S.A.Y == S.B.Y);

    // Lines closer together than the smallest spacing fill the area instead; a damaged pattern
    // (no spacing, endless values) draws nothing; the segment limit holds.
    TCadPatternLine Dense;
    Dense.Offset = {0, 0.1};
    EXPECT_TRUE(HatchPattern(Rings, {Dense}, 0.5).Filled);
    EXPECT_TRUE(HatchPattern(Rings, {Dense}, 0.5).Segments.empty());
    TCadPatternLine Flat;
    Flat.Offset = {5, 0};
    TCadPatternLine Endless;
    Endless.Offset = {0, NAN};
    EXPECT_TRUE(HatchPattern(Rings, {Flat, Endless}, 0.5).Segments.empty());
    Dense.Offset = {0, 1};
    // A line along the top edge or the island's top is outside (a crossing counts from below).
    EXPECT_EQ(HatchPattern(Rings, {Dense}, 0.5).Segments.size(), 100u + 20u);
    EXPECT_EQ(HatchPattern(Rings, {Dense}, 0.5, 110).Segments.size(), 110u);
    // The work budget: 101 lines over 8 ring points cost 808 tests; a budget short of that fills.
    double Work = 808;
    EXPECT_FALSE(HatchPattern(Rings, {Dense}, 0.5, 1000, &Work).Filled);
    EXPECT_EQ(Work, 0);
    Work = 807;
    const auto Over = HatchPattern(Rings, {Dense}, 0.5, 1000, &Work);
    EXPECT_TRUE(Over.Filled);
    EXPECT_TRUE(Over.Segments.empty());
}

namespace {

class TLengthSink : public ICadSink {
public:
    double Length = 0;
    int Pieces = 0;
    void Polyline(std::span<const TCadPoint> Points, bool, const TCadStyle&) override
    {
        ++Pieces;
        for (size_t I = 1; I < Points.size(); ++I)
            Length += std::hypot(Points[I].X - Points[I - 1].X, Points[I].Y - Points[I - 1].Y);
    }
    void Fill(std::span<const std::vector<TCadPoint>>, const TCadStyle&) override { ADD_FAILURE() << "filled"; }
    void Dot(TCadPoint, const TCadStyle&) override { ++Pieces; }
};

} // namespace

TEST(CadHatchPattern, LengthEqualsEzdxfsHatching)
{
    if (!EzdxfAvailable()) SKIP_MISSING() << "ezdxf (python3-ezdxf) is not installed";
    // ANSI31-like lines at 45 degrees, a dashed family at 120 degrees with a dot, over a boundary of a
    // polyline with a bulge and an island of edges (a line and an arc). No line runs through a corner:
    // there ezdxf drops the piece from the corner to the next crossing.
    const QString Folder = TestTempFolder();
    const QString File = QDir(Folder).filePath("pattern.dxf");
    const QByteArray Script =
        "import sys, ezdxf\n"
        "d = ezdxf.new('R2000')\n"
        "m = d.modelspace()\n"
        "h = m.add_hatch(color=1)\n"
        "h.paths.add_polyline_path([(0, 0, 0), (100, 0, 0.5), (100, 80, 0), (0, 80, 0)], is_closed=True)\n"
        "p = h.paths.add_edge_path()\n"
        "p.add_line((30, 30), (70, 30))\n"
        "p.add_arc((50, 30), 20, 0, 180, ccw=True)\n"
        "h.set_pattern_fill('CUSTOM', definition=[[45, (0, 1.3), (-2.5, 2.5), []],"
        " [120, (3, 1), (4, 4), [6, -2, 0, -2]]])\n"
        "d.saveas(sys.argv[1])\n"
        "from ezdxf.render import hatching\n"
        "n = 0\n"
        "total = 0.0\n"
        "for s, e in hatching.hatch_entity(ezdxf.readfile(sys.argv[1]).modelspace()[0]):\n"
        "    n += 1\n"
        "    total += s.distance(e)\n"
        "print(n, total)\n";
    QString Error;
    const QList<QByteArray> F = RunPython(QString::fromUtf8(Script), {File}, &Error).trimmed().split(' ');
    ASSERT_EQ(F.size(), 2) << Error.toStdString();
    const auto Doc = TDxfDocument::Read(ReadAll(File));
    TLengthSink Sink;
    TCadWalkOptions Options;
    Options.Tolerance = 0.001;
    WalkCad(*Doc, Sink, Options);
    EXPECT_NEAR(Sink.Length, F[1].toDouble(), F[1].toDouble() * 0.002);
    EXPECT_NEAR(Sink.Pieces, F[0].toInt(), F[0].toInt() * 0.02);
}

TEST(CadHatchPattern, PathCountsPastTheirValuesStopWhereTheValuesEnd)
{
    // A path claiming a million vertices gives three; the next path's marker is damaged (592), so its
    // edge type 72 follows. Reading stops at the last vertex given instead of adding a million
    // points at (0, 0); the same for a spline edge's knots and control points.
    const QByteArray Dxf =
        "0\nSECTION\n2\nENTITIES\n"
        "0\nHATCH\n8\n0\n62\n1\n10\n0\n20\n0\n30\n0\n2\nSOLID\n70\n1\n71\n0\n91\n3\n"
        "92\n2\n72\n0\n73\n1\n93\n1000000\n10\n20\n20\n20\n10\n80\n20\n20\n10\n80\n20\n80\n"
        "592\n2\n72\n0\n73\n1\n93\n1\n"
        "92\n1\n93\n1\n72\n4\n94\n3\n73\n0\n74\n0\n95\n100000\n96\n100000\n40\n0\n40\n1\n10\n30\n20\n30\n"
        "72\n1\n10\n30\n20\n30\n11\n70\n21\n30\n"
        "0\nENDSEC\n0\nEOF\n";
    const auto Doc = TDxfDocument::Read(Dxf);
    const TCadBox Box = CadExtents(*Doc);
    ASSERT_FALSE(Box.Empty);
    EXPECT_DOUBLE_EQ(Box.MinX, 20);
    EXPECT_DOUBLE_EQ(Box.MinY, 20);
    EXPECT_DOUBLE_EQ(Box.MaxX, 80);
    EXPECT_DOUBLE_EQ(Box.MaxY, 80);
}

namespace {

// The polylines a walk gives, point by point.
class TPointsSink : public ICadSink {
public:
    std::vector<std::vector<TCadPoint>> Lines;
    void Polyline(std::span<const TCadPoint> Points, bool, const TCadStyle&) override
    {
        Lines.emplace_back(Points.begin(), Points.end());
    }
    void Fill(std::span<const std::vector<TCadPoint>>, const TCadStyle&) override {}
    void Dot(TCadPoint, const TCadStyle&) override {}
};

double DistanceToPolyline(TCadPoint P, const std::vector<TCadPoint>& L)
{
    double Best = 1e300;
    for (size_t I = 1; I < L.size(); ++I) {
        const double DX = L[I].X - L[I - 1].X, DY = L[I].Y - L[I - 1].Y, Len2 = DX * DX + DY * DY;
        const double T = Len2 > 0 ? std::clamp(((P.X - L[I - 1].X) * DX + (P.Y - L[I - 1].Y) * DY) / Len2, 0.0, 1.0) : 0;
        Best = std::min(Best, std::hypot(P.X - L[I - 1].X - T * DX, P.Y - L[I - 1].Y - T * DY));
    }
    return Best;
}

} // namespace

// A leader with a spline path is drawn as the curve through its vertices a reader draws (ezdxf's
// virtual spline, flattened): every point of each within 0.01 of the other; two vertices give the line
// between them, a repeated vertex counts once. A straight leader stays its vertices.
TEST(CadLeader, SplinePathsThroughTheVerticesAsEzdxfDrawsThem)
{
    if (!EzdxfAvailable()) SKIP_MISSING() << "ezdxf (python3-ezdxf) is not installed";
    const QString File = QDir(TestTempFolder()).filePath("leaders.dxf");
    const QByteArray Script =
        "import sys, ezdxf\n"
        "d = ezdxf.new('R2000')\n"
        "m = d.modelspace()\n"
        "for pts in ([(0, 0), (10, 5), (20, 0)], [(0, 0), (30, 10)], [(0, 0), (40, 30), (45, -10), (90, 5), (100, 60)],\n"
        "            [(5, 5), (6, 9), (20, 9), (22, 30)], [(0, 0), (10, 10), (10, 10), (30, 0)]):\n"
        "    m.add_leader(pts, dxfattribs={'path_type': 1, 'has_arrowhead': 0})\n"
        "m.add_leader([(0, 0), (10, 5), (20, 0)], dxfattribs={'path_type': 0, 'has_arrowhead': 0})\n"
        "d.saveas(sys.argv[1])\n"
        "scratch = ezdxf.new('R2000').modelspace()\n"
        "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
        "    # ezdxf cannot draw a repeated vertex (it divides by zero): its curve of the others.\n"
        "    v = [p for i, p in enumerate(e.vertices) if i == 0 or p != e.vertices[i - 1]]\n"
        "    e = scratch.add_leader(v, dxfattribs={'path_type': e.dxf.path_type, 'has_arrowhead': 0})\n"
        "    pts = []\n"
        "    for v in e.virtual_entities():\n"
        "        if v.dxftype() == 'SPLINE':\n"
        "            pts += list(v.construction_tool().flattening(0.001))\n"
        "        elif v.dxftype() == 'LINE':\n"
        "            pts += [v.dxf.start, v.dxf.end]\n"
        "    print(' '.join('%.6f,%.6f' % (p.x, p.y) for p in pts))\n";
    QString Error;
    const QList<QByteArray> Rows = RunPython(QString::fromUtf8(Script), {File}, &Error).trimmed().split('\n');
    ASSERT_EQ(Rows.size(), 6) << Error.toStdString();
    const auto Doc = TDxfDocument::Read(ReadAll(File));
    TPointsSink Sink;
    TCadWalkOptions Options;
    Options.Tolerance = 0.001;
    WalkCad(*Doc, Sink, Options);
    ASSERT_EQ(Sink.Lines.size(), 6u);
    for (qsizetype I = 0; I < Rows.size(); ++I) {
        SCOPED_TRACE(I);
        std::vector<TCadPoint> Theirs;
        for (const QByteArray& P : Rows[qsizetype(I)].split(' ')) {
            const QList<QByteArray> XY = P.split(',');
            ASSERT_EQ(XY.size(), 2);
            Theirs.push_back({XY[0].toDouble(), XY[1].toDouble()});
        }
        const std::vector<TCadPoint>& Ours = Sink.Lines[I];
        ASSERT_GE(Ours.size(), 2u);
        double Worst = 0;
        for (const TCadPoint& P : Ours) Worst = std::max(Worst, DistanceToPolyline(P, Theirs));
        for (const TCadPoint& P : Theirs) Worst = std::max(Worst, DistanceToPolyline(P, Ours));
        EXPECT_LT(Worst, 0.01);
        if (I == 5) { EXPECT_EQ(Ours.size(), 3u); }
        if (I == 0) { EXPECT_GT(Ours.size(), 10u); }
    }
}

namespace {

// The box of each filled area a walk gives (a glyph's outline, or a run of them).
class TBoxSink : public ICadSink {
public:
    std::vector<TCadBox> Boxes;
    void Polyline(std::span<const TCadPoint>, bool, const TCadStyle&) override {}
    void Fill(std::span<const std::vector<TCadPoint>> Rings, const TCadStyle&) override
    {
        TCadBox B;
        for (const auto& R : Rings)
            for (const TCadPoint& P : R) B.Add(P);
        Boxes.push_back(B);
    }
    void Dot(TCadPoint, const TCadStyle&) override {}
};

// The end of an ezdxf script that made the drawing d: saved as its first argument, read back and every
// MTEXT exploded by ezdxf, a loop over the TEXT lines that stand in for them (as t).
const char* const ExplodedByEzdxf =
    "d.saveas(sys.argv[1])\n"
    "m = ezdxf.readfile(sys.argv[1]).modelspace()\n"
    "with MTextExplode(m) as x:\n"
    "    for e in m.query('MTEXT'):\n"
    "        x.explode(e)\n"
    "for t in m.query('TEXT'):\n";

} // namespace

// MTEXT columns as R2018 writes them (static: a column per \N; dynamic: lines flow on where a column's
// height, one for all or one each, is full) laid out where ezdxf's MTEXT explosion puts each line: every
// line of ezdxf's has ink of ours at its place, and no ink of ours lies anywhere else.
TEST(CadMText, ColumnsLaidOutAsEzdxfExplodesThem)
{
    if (!EzdxfAvailable()) SKIP_MISSING() << "ezdxf (python3-ezdxf) is not installed";
    const QString File = QDir(TestTempFolder()).filePath("columns.dxf");
    const QByteArray Script =
        "import sys, ezdxf\n"
        "from ezdxf.addons import MTextExplode\n"
        "d = ezdxf.new('R2018')\n"
        "m = d.modelspace()\n"
        "a = {'char_height': 1}\n"
        "lines = '\\\\P'.join('L%d' % i for i in range(7))\n"
        "m.add_mtext_static_columns(['one\\\\Ptwo', 'three', 'four'], width=10, gutter_width=2, height=20,\n"
        "                           dxfattribs=dict(a, insert=(0, 0)))\n"
        "m.add_mtext_dynamic_auto_height_columns(lines, width=10, gutter_width=2, height=5, count=3,\n"
        "                                        dxfattribs=dict(a, insert=(0, -100)))\n"
        "m.add_mtext_dynamic_manual_height_columns(lines, width=10, gutter_width=2, heights=[3, 8, 5],\n"
        "                                          dxfattribs=dict(a, insert=(0, -200)))\n" +
        QByteArray(ExplodedByEzdxf) + "    print('%s %.4f %.4f' % (t.dxf.text, t.dxf.insert.x, t.dxf.insert.y))\n";
    QString Error;
    const QList<QByteArray> Rows = RunPython(QString::fromUtf8(Script), {File}, &Error).trimmed().split('\n');
    ASSERT_EQ(Rows.size(), 18) << Error.toStdString();
    struct TPlace {
        QByteArray Text;
        double X, Y;
        int Ink = 0;
    };
    std::vector<TPlace> Places;
    for (const QByteArray& R : Rows) {
        const QList<QByteArray> F = R.split(' ');
        ASSERT_EQ(F.size(), 3);
        Places.push_back({F[0], F[1].toDouble(), F[2].toDouble()});
    }
    // Columns 12 apart and lines 5/3 apart: a line's band is its own.
    EXPECT_EQ(Places[2].Text, "three");
    EXPECT_NEAR(Places[2].X, 12, 1e-9);
    const auto Doc = TDxfDocument::Read(ReadAll(File));
    TBoxSink Sink;
    WalkCad(*Doc, Sink, TCadWalkOptions());
    ASSERT_FALSE(Sink.Boxes.empty());
    for (const TCadBox& B : Sink.Boxes) {
        const TCadPoint C{(B.MinX + B.MaxX) / 2, (B.MinY + B.MaxY) / 2};
        auto It = std::find_if(Places.begin(), Places.end(), [&](const TPlace& P) {
            return C.X >= P.X - 0.2 && C.X < P.X + 11 && C.Y >= P.Y - 0.5 && C.Y <= P.Y + 1.2;
        });
        if (It == Places.end()) ADD_FAILURE() << "ink at " << C.X << "," << C.Y;
        else ++It->Ink;
    }
    for (const TPlace& P : Places) EXPECT_GT(P.Ink, 0) << P.Text.toStdString() << " at " << P.X << "," << P.Y;
}

namespace {

// One MTEXT 2.5 high at (0, Y) in a box Width wide, with ezdxf's attributes.
std::string MTextOf(const char* Text, double Y, double Width)
{
    return "0\nMTEXT\n8\n0\n10\n0\n20\n" + std::to_string(Y) + "\n40\n2.5\n41\n" + std::to_string(Width) + "\n71\n1\n1\n" +
           Text + "\n";
}

QByteArray MTextDrawing(const std::string& Entities)
{
    return QByteArray::fromStdString("0\nSECTION\n2\nENTITIES\n" + Entities + "0\nENDSEC\n0\nEOF\n");
}

} // namespace

// Paragraph indents (first line, left) and tab stops (a tab to the paragraph's stop, then one every four
// heights; a tab standing exactly on a stop goes on to the next) put each word where ezdxf's MTEXT
// explosion puts it: each word of ezdxf's starts at the left of ink of ours on its line.
TEST(CadMText, IndentsAndTabStopsPlaceWordsAsEzdxfExplodesThem)
{
    if (!EzdxfAvailable()) SKIP_MISSING() << "ezdxf (python3-ezdxf) is not installed";
    const char* Texts[] = {
        "A\tB",                      // the first default stop, 10
        "\\pxt10;A\tB",              // its own stop, 25
        "\\pxi2,l4;A\tB",            // first line at 15, the tab to 20
        "\\pxi-2,l2,t6;A^IB\tC",     // a hanging first line at 0; 15, then the default 20
        "\\pxi4;\tB",                // the tab stands on the stop 10: on to 20
        "\\pxi3.9;\tB",              // just before it: 10
        "\\pxi2,l4;AA BB",           // wrapped at 21: the second line at the left indent, 10
        "\\pxi2,l4;A\\PB",           // a new paragraph keeps the settings: 15
        "\\pxi-2;\tB",               // a first line left of the box: the first stop is still 10
    };
    // Each argument is the box's width, a blank and the text.
    const QString File = QDir(TestTempFolder()).filePath("tabs.dxf");
    QStringList Arguments{File};
    for (size_t I = 0; I < std::size(Texts); ++I)
        Arguments << (I == 6 ? QStringLiteral("21 ") : QStringLiteral("100 ")) + QString::fromUtf8(Texts[I]);
    QString Error;
    const QByteArray Out = RunPython(
        QString::fromUtf8(
            "import sys, ezdxf\n"
            "from ezdxf.addons import MTextExplode\n"
            "d = ezdxf.new('R2000')\n"
            "m = d.modelspace()\n"
            "for i, a in enumerate(sys.argv[2:]):\n"
            "    w, t = a.split(' ', 1)\n"
            "    m.add_mtext(t, dxfattribs={'char_height': 2.5, 'width': float(w), 'insert': (0, -20 * i)})\n" +
            QByteArray(ExplodedByEzdxf) + "    print('%s %.4f %.4f' % (t.dxf.text.strip(), t.dxf.insert.x, t.dxf.insert.y))\n"),
        Arguments, &Error);
    struct TWord {
        QByteArray Text;
        double X, Y;
    };
    std::vector<TWord> Words;
    for (const QByteArray& R : Out.trimmed().split('\n')) {
        const QList<QByteArray> F = R.split(' ');
        ASSERT_EQ(F.size(), 3) << Out.toStdString() << Error.toStdString();
        Words.push_back({F[0], F[1].toDouble(), F[2].toDouble()});
    }
    ASSERT_EQ(Words.size(), 16u) << Out.toStdString();
    // What the comments above say, so that a change in ezdxf shows here first.
    const double Expected[] = {0, 10, 0, 25, 15, 20, 0, 15, 20, 20, 10, 15, 10, 15, 15, 10};
    for (size_t I = 0; I < std::size(Expected); ++I) EXPECT_NEAR(Words[I].X, Expected[I], 1e-6) << I;

    const auto Doc = TDxfDocument::Read(ReadAll(File));
    TBoxSink Sink;
    WalkCad(*Doc, Sink, TCadWalkOptions());
    for (const TWord& W : Words) {
        // The leftmost ink on the word's line from just left of where ezdxf puts the word.
        double Left = 1e9;
        for (const TCadBox& B : Sink.Boxes)
            if (B.MinY >= W.Y - 0.8 && B.MaxY <= W.Y + 2.8 && B.MinX >= W.X - 0.6) Left = std::min(Left, B.MinX);
        EXPECT_NEAR(Left, W.X, 0.5) << W.Text.toStdString() << " at " << W.X << "," << W.Y;
    }
}

// Centred and right stops put the text after the tab around or before the stop; past the last stop that
// fits the box a tab is a space; a stop of 0, a negative one or a value beyond any drawing is none.
TEST(CadMText, CentredAndRightTabStops)
{
    const auto Doc = TDxfDocument::Read(MTextDrawing(
        MTextOf("\\pxt4,c8,r12;A\tB\tC\tD", 0, 100) + MTextOf("\\pxt2;A\tB\tC", -20, 10) +
        MTextOf("\\pxt0,-3,1e300,6;A\tB", -40, 100)));
    TBoxSink Sink;
    WalkCad(*Doc, Sink, TCadWalkOptions());
    auto Line = [&](double Y) {
        std::vector<TCadBox> L;
        for (const TCadBox& B : Sink.Boxes)
            if (B.MinY >= Y - 0.8 && B.MaxY <= Y + 2.8) L.push_back(B);
        std::sort(L.begin(), L.end(), [](const TCadBox& A, const TCadBox& B) { return A.MinX < B.MinX; });
        return L;
    };
    const auto First = Line(-2.5);
    ASSERT_EQ(First.size(), 4u);
    EXPECT_NEAR(First[1].MinX, 10, 0.4);                           // B from 10
    EXPECT_NEAR((First[2].MinX + First[2].MaxX) / 2, 20, 0.4);    // C around 20
    EXPECT_NEAR(First[3].MaxX, 30, 0.4);                           // D up to 30
    // In a box 10 wide the default stop 10 is outside: C follows B after a space.
    const auto Second = Line(-22.5);
    ASSERT_EQ(Second.size(), 3u);
    EXPECT_NEAR(Second[1].MinX, 5, 0.4);
    EXPECT_GT(Second[2].MinX, Second[1].MaxX);
    EXPECT_LT(Second[2].MinX, Second[1].MaxX + 1.5);
    const auto Third = Line(-42.5);
    ASSERT_EQ(Third.size(), 2u);
    EXPECT_NEAR(Third[1].MinX, 15, 0.4);
}
