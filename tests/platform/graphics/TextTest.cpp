// Fonts and text: metric-compatible widths, the height sign convention, rotation, DrawText layout.
#include "TestSkips.h"
#include "Support.h"

#include "platform/graphics/Fonts.h"
#include "platform/graphics/Raster.h"
#include "platform/graphics/ScreenMeasure.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

namespace {
const COLORREF Red = RGB(255, 0, 0), White = RGB(255, 255, 255), Black = 0;

HFONT MakeFont(const QString& Face, int Height, int Escapement = 0, int Weight = FW_NORMAL) {
    return CreateFont(Height, 0, Escapement, Escapement, Weight, 0, 0, 0, EASTEUROPE_CHARSET, 0, 0, 0, 0, Face);
}

// The ink's bounding box (pixels not of the background colour).
QRect Ink(const TestCanvasDC& D, COLORREF Background = White) {
    QRect R;
    for (int Y = 0; Y < D.Image.height(); ++Y)
        for (int X = 0; X < D.Image.width(); ++X)
            if (D.At(X, Y) != Background) R |= QRect(X, Y, 1, 1);
    return R;
}
}  // namespace

TEST(Text, WindowsFacesMeasureAsTheirMetricCompatibleFonts) {
    // Expected widths are the design advances of the Windows faces (font units of 2048 per em),
    // scaled to 16 pixels and rounded per character: Arial H 1479, e 1139, l 455, o 1139; Times New
    // Roman H 1479, e 909, l 569, o 1024; Courier New 1229 for every character.
    struct Case {
        const char* Face;
        int Width;       // "Hello" at 16 pixels per em
        int Height;      // tmHeight: rounded win ascent + rounded win descent
        int AveWidth;    // the classic weighted mean width: Arial 904, Times New Roman 821, Courier New 1229
    } Cases[] = {
        {"Arial", 12 + 9 + 4 + 4 + 9, 14 + 3, 7},
        {"Times New Roman", 12 + 7 + 4 + 4 + 8, 14 + 3, 6},
        {"Courier New", 5 * 10, 13 + 5, 10},
        {"MS Sans Serif", 12 + 9 + 4 + 4 + 9, 14 + 3, 7},
    };
    for (const Case& C : Cases) {
        TestCanvasDC Dc(10, 10);
        Selected F(Dc, MakeFont(C.Face, -16));
        TSize S;
        ASSERT_TRUE(GetTextExtentPoint32(Dc, "Hello", &S)) << C.Face;
        EXPECT_EQ(S.cx, C.Width) << C.Face;
        EXPECT_EQ(S.cy, C.Height) << C.Face;
        TEXTMETRIC TM;
        GetTextMetrics(Dc, &TM);
        EXPECT_EQ(TM.tmHeight, C.Height) << C.Face;
        EXPECT_EQ(TM.tmAveCharWidth, C.AveWidth) << C.Face;
        EXPECT_EQ(TM.tmInternalLeading, C.Height - 16) << C.Face;
        int W[5];
        GetCharWidth32(Dc, 'H', 'H', W);
        EXPECT_EQ(W[0], C.Width == 50 ? 10 : 12) << C.Face;
    }
}

// What GetTextInkOverhang says of a character is what drawing it alone inks outside its cell (the origin
// to the advance across, the top of the ascent to the bottom of the descent), for faces and sizes the
// product's windows use and characters that stay inside and that do not: the acute accent of "Ś" and
// "Ó" above Courier New's ascent, ogoneks and descenders below, italic overhangs to the right.
TEST(Text, InkOverhangIsWhatTheCharactersInkOutsideTheirCells) {
    const char* Faces[] = {"Courier New", "MS Sans Serif", "Arial", "Times New Roman", "Tahoma"};
    const char* Chars[] = {"a", "Ś", "Ó", "Ż", "ę", "Ą", "j", "y", "f", "W", "|"};
    bool Above = false;
    for (const char* Face : Faces)
        for (int Height : {-11, -13, -16})
            for (int Weight : {FW_NORMAL, FW_BOLD})
                for (bool Italic : {false, true})
                    for (const char* Ch : Chars) {
                        const QString Text = QString::fromUtf8(Ch);
                        SCOPED_TRACE(testing::Message() << Face << " " << Height << " " << Weight << " " << Italic << " " << Ch);
                        TestCanvasDC Dc(80, 80);
                        Selected F(Dc, CreateFont(Height, 0, 0, 0, Weight, Italic, 0, 0, EASTEUROPE_CHARSET, 0, 0, 0, 0,
                                                  QString::fromLatin1(Face)));
                        SetBkMode(Dc, TRANSPARENT);
                        ASSERT_TRUE(TextOut(Dc, 30, 30, Text));
                        TEXTMETRIC TM;
                        ASSERT_TRUE(GetTextMetrics(Dc, &TM));
                        TSize S;
                        ASSERT_TRUE(GetTextExtentPoint32(Dc, Text, &S));
                        const QRect I = Ink(Dc);
                        TInkOverhang O;
                        ASSERT_TRUE(GetTextInkOverhang(Dc, Text, &O));
                        if (I.isEmpty()) {  // a hairline under half a pixel wide ("|" at 11 pixels) sets none
                            EXPECT_EQ(O.Left + O.Top + O.Right + O.Bottom, 0);
                            continue;
                        }
                        EXPECT_EQ(O.Left, std::max(0, 30 - I.left()));
                        EXPECT_EQ(O.Top, std::max(0, 30 - I.top()));
                        EXPECT_EQ(O.Right, std::max(0, I.right() + 1 - (30 + int(S.cx))));
                        EXPECT_EQ(O.Bottom, std::max(0, I.bottom() + 1 - (30 + int(TM.tmHeight))));
                        Above = Above || O.Top > 0;
                    }
    // Some accent reaches above its cell (what made the function needed).
    EXPECT_TRUE(Above);
    // A run takes the farthest of its characters; no text has no overhang.
    TestCanvasDC Dc(10, 10);
    Selected F(Dc, MakeFont(QStringLiteral("Courier New"), -13, 0, FW_BOLD));
    TInkOverhang One, Run, None{1, 1, 1, 1};
    ASSERT_TRUE(GetTextInkOverhang(Dc, QStringLiteral("Ś"), &One));
    ASSERT_TRUE(GetTextInkOverhang(Dc, QStringLiteral("abcŚdef"), &Run));
    EXPECT_EQ(Run.Top, One.Top);
    EXPECT_GT(One.Top, 0);
    ASSERT_TRUE(GetTextInkOverhang(Dc, QString(), &None));
    EXPECT_EQ(None.Top + None.Bottom + None.Left + None.Right, 0);
}

TEST(Text, HeightSignConvention) {
    TestCanvasDC Dc(10, 10);
    {
        // Negative: the character (em) height.
        Selected F(Dc, MakeFont("Arial", -14));
        TEXTMETRIC TM;
        GetTextMetrics(Dc, &TM);
        EXPECT_EQ(TM.tmHeight - TM.tmInternalLeading, 14);
    }
    {
        // Positive: the cell height.
        Selected F(Dc, MakeFont("Arial", 16));
        TEXTMETRIC TM;
        GetTextMetrics(Dc, &TM);
        EXPECT_EQ(TM.tmHeight, 16);
    }
    {
        // Heights are logical units: a scaling mapping scales the font.
        SetMapMode(Dc, MM_ANISOTROPIC);
        SetWindowExtEx(Dc, 1, 1, nullptr);
        SetViewportExtEx(Dc, 2, 2, nullptr);
        Selected F(Dc, MakeFont("Courier New", -8));
        TSize S;
        GetTextExtentPoint32(Dc, "Hello", &S);
        EXPECT_EQ(S.cx, 25);  // 50 device pixels at 16 pixels per em
    }
}

// A record's font scaled up past what an int holds: metrics saturate, none turns negative.
TEST(Text, MetricsOfAbsurdHeightsSaturateInsteadOfWrapping) {
    struct TCase {
        LONG Height;
        int Zoom;
    };
    for (const TCase C : {TCase{1 << 24, 1}, TCase{1 << 24, 200}, TCase{-(1 << 24), 200}, TCase{0x7FFFFFFF, 1},
                          TCase{-0x7FFFFFFF, 4}}) {
        TestCanvasDC Dc(10, 10);
        SetMapMode(Dc, MM_ANISOTROPIC);
        SetWindowExtEx(Dc, 1, 1, nullptr);
        SetViewportExtEx(Dc, C.Zoom, C.Zoom, nullptr);
        Selected F(Dc, MakeFont("Arial", C.Height));
        TEXTMETRIC TM;
        GetTextMetrics(Dc, &TM);
        EXPECT_GT(TM.tmAscent, 0) << C.Height << " x" << C.Zoom;
        EXPECT_GT(TM.tmDescent, 0) << C.Height << " x" << C.Zoom;
        EXPECT_GE(TM.tmHeight, TM.tmAscent) << C.Height << " x" << C.Zoom;
        EXPECT_GT(TM.tmAveCharWidth, 0) << C.Height << " x" << C.Zoom;
        EXPECT_GT(TM.tmMaxCharWidth, 0) << C.Height << " x" << C.Zoom;
        TSize S;
        GetTextExtentPoint32(Dc, "Hello", &S);
        EXPECT_GT(S.cx, 0) << C.Height << " x" << C.Zoom;
        EXPECT_GT(S.cy, 0) << C.Height << " x" << C.Zoom;
    }
}

TEST(Text, ARunMeasuresAsTheSumOfItsCharactersWhereverTheyAreKept) {
    // Characters up to U+017F come from a table per font, later ones from a map: on either side of that
    // limit, and whichever way a character was first measured, widths add up.
    TestCanvasDC Dc(10, 10);
    Selected F(Dc, MakeFont("Arial", -16));
    const auto Width = [&](const QString& T) {
        TSize S;
        EXPECT_TRUE(GetTextExtentPoint32(Dc, T, &S));
        return S.cx;
    };
    const QString Run = QString::fromUtf16(u"Aą\u017F\u0180\u0101W");
    const int Whole = Width(Run);  // first seen together
    int Sum = 0;
    for (const QChar C : Run) Sum += Width(QString(C));
    EXPECT_EQ(Whole, Sum);
    EXPECT_EQ(Width(Run), Whole);
    EXPECT_GT(Width(QString(QChar(0x017F))), 0);
    EXPECT_GT(Width(QString(QChar(0x0180))), 0);
    EXPECT_GT(Width(QStringLiteral("WW")), Width(QStringLiteral("W")));
}

TEST(Text, LongRunsAndSurrogatesMeasureAsTheirCharacters) {
    // Runs are summed in pieces of 64 characters: at, below and beyond that, with pairs and lone halves
    // of surrogates, a run measures as GetTextExtentExPoint's character by character sum.
    TestCanvasDC Dc(10, 10);
    Selected F(Dc, MakeFont("Arial", -16));
    SetTextCharacterExtra(Dc, 1);
    const QString Pair = QString::fromUtf16(u"\U0001D11E");
    const QString Lone = QString(QChar(0xD800));
    const QString Cases[] = {
        QString(),
        QString(63, QLatin1Char('W')),
        QString(64, QLatin1Char('W')),
        QString(65, QLatin1Char('i')),
        QString(63, QLatin1Char('a')) + Pair + QStringLiteral("b"),
        QStringLiteral("x") + Lone + QStringLiteral("y") + QString(QChar(0xDC00)),
        QString(200, QChar(0x0105)),
    };
    for (const QString& T : Cases) {
        SCOPED_TRACE(T.size());
        TSize Whole, Each;
        ASSERT_TRUE(GetTextExtentPoint32(Dc, T, &Whole));
        int Fit = 0;
        ASSERT_TRUE(GetTextExtentExPoint(Dc, T, 0, &Fit, nullptr, &Each));
        EXPECT_EQ(Whole.cx, Each.cx);
        EXPECT_EQ(Whole.cy, Each.cy);
    }
    TSize A, B;
    GetTextExtentPoint32(Dc, Lone, &A);
    GetTextExtentPoint32(Dc, QString(QChar(0xFFFD)), &B);
    EXPECT_EQ(A.cx, B.cx);  // a lone half is the replacement character
}

TEST(Text, MeasuringOneLineAsTheFullLayoutDoes) {
    // DT_CALCRECT on one line takes a short way; with DT_WORDBREAK and room enough the full layout runs,
    // and both must agree.
    TestCanvasDC Dc(10, 10);
    Selected F(Dc, MakeFont("Arial", -16));
    const char16_t* Cases[] = {u"", u"&Plik", u"a&&b", u"tab\there", u"Średnica przyłącza 15 [mm]", u"&"};
    for (const UINT Extra : {0u, UINT(DT_NOPREFIX), UINT(DT_EXPANDTABS), UINT(DT_SINGLELINE)}) {
        for (const char16_t* C : Cases) {
            const QString T = QString::fromUtf16(C);
            SCOPED_TRACE(T.toStdString() + " " + std::to_string(Extra));
            TRect Short(5, 7, 5, 7), Full(5, 7, 5005, 7);
            const int H1 = DrawText(Dc, T, &Short, DT_CALCRECT | Extra);
            const int H2 = DrawText(Dc, T, &Full, DT_CALCRECT | DT_WORDBREAK | Extra);
            EXPECT_EQ(H1, H2);
            EXPECT_EQ(Short.Right - Short.Left, Full.Right - Full.Left);
            EXPECT_EQ(Short.Bottom, Full.Bottom);
            EXPECT_EQ(Short.Top, 7);
        }
    }
}

TEST(Text, TheScreenMeasureGivesEachScopeAFreshState) {
    const HFONT Big = MakeFont("Arial", -40);
    HDC First = nullptr;
    int Plain = 0;
    {
        const TScreenMeasure M;
        First = M.Dc();
        TEXTMETRIC TM;
        ASSERT_TRUE(GetTextMetrics(M.Dc(), &TM));
        Plain = TM.tmHeight;
        SelectObject(M.Dc(), Big);
        SetTextCharacterExtra(M.Dc(), 5);
        {
            // Nested: starts from the outer scope's state and leaves it as it was.
            const TScreenMeasure Inner;
            EXPECT_EQ(Inner.Dc(), M.Dc());
            EXPECT_EQ(GetCurrentObject(Inner.Dc(), OBJ_FONT), HGDIOBJ(Big));
            SelectObject(Inner.Dc(), GetStockObject(SYSTEM_FONT));
            SetTextCharacterExtra(Inner.Dc(), 0);
        }
        EXPECT_EQ(GetCurrentObject(M.Dc(), OBJ_FONT), HGDIOBJ(Big));
        EXPECT_EQ(GetTextCharacterExtra(M.Dc()), 5);
        ASSERT_TRUE(GetTextMetrics(M.Dc(), &TM));
        EXPECT_GT(TM.tmHeight, Plain);
    }
    const TScreenMeasure Next;
    EXPECT_EQ(Next.Dc(), First);  // one DC per thread, kept
    EXPECT_NE(GetCurrentObject(Next.Dc(), OBJ_FONT), HGDIOBJ(Big));
    EXPECT_EQ(GetTextCharacterExtra(Next.Dc()), 0);
    TEXTMETRIC TM;
    ASSERT_TRUE(GetTextMetrics(Next.Dc(), &TM));
    EXPECT_EQ(TM.tmHeight, Plain);
    EXPECT_TRUE(DeleteObject(Big));  // no longer selected anywhere
}

TEST(Text, AFontKeepsItsRealisationForEachScale) {
    // One font in DCs of different mappings, asked in turn: each DC gets the metrics of its own scale,
    // also when the font was realised for the other one in between.
    const HFONT Font = MakeFont("Arial", -16);
    TestCanvasDC Plain(10, 10), Doubled(10, 10);
    SetMapMode(Doubled, MM_ANISOTROPIC);
    SetWindowExtEx(Doubled, 1, 1, nullptr);
    SetViewportExtEx(Doubled, 2, 2, nullptr);
    const HGDIOBJ OldPlain = SelectObject(Plain, Font), OldDoubled = SelectObject(Doubled, Font);
    const auto Metric = [](HDC Dc) {
        TEXTMETRIC TM;
        EXPECT_TRUE(GetTextMetrics(Dc, &TM));
        TSize S;
        EXPECT_TRUE(GetTextExtentPoint32(Dc, "Hello", &S));
        return std::make_pair(TM.tmHeight, S.cx);
    };
    const auto First = Metric(Plain);
    const auto Scaled = Metric(Doubled);
    EXPECT_EQ(First, std::make_pair(17, 38));
    // Realised at 32 pixels per em: ascent 29 and descent 7 pixels, 18 logical units (the realisation at
    // 16 pixels would give 17).
    EXPECT_EQ(Scaled.first, 18);
    EXPECT_NE(Scaled, First);
    EXPECT_EQ(Metric(Plain), First);
    EXPECT_EQ(Metric(Doubled), Scaled);
    SelectObject(Plain, OldPlain);
    SelectObject(Doubled, OldDoubled);
    EXPECT_TRUE(DeleteObject(Font));
}

TEST(Text, MetricsKeptWithAFontAreMadeAnewWhenFontsAreRegistered) {
    // A file registered under the name Arial is found (DejaVu Sans renamed): the font realised before,
    // and its metrics kept, give way to the new file; taking the folder away again brings them back.
    QString DejaVu;
    for (const QString& Dir : FontFolders())
        if (QFileInfo::exists(Dir + QStringLiteral("/DejaVuSans.ttf"))) DejaVu = Dir + QStringLiteral("/DejaVuSans.ttf");
    if (DejaVu.isEmpty()) SKIP_MISSING() << "DejaVuSans.ttf not installed";
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    const QString Copy = Folder.filePath(QStringLiteral("LiberationSans-Regular.ttf"));
    ASSERT_TRUE(QFile::copy(DejaVu, Copy));

    TestCanvasDC Dc(10, 10), Reference(10, 10);
    Selected Arial(Dc, MakeFont("Arial", -20));
    Selected DejaVuFont(Reference, MakeFont("DejaVu Sans", -20));
    struct TMeasure {
        int Height = 0, Width = 0, LabelWidth = 0;
        bool operator==(const TMeasure&) const = default;
    };
    const auto Measure = [](HDC D) {
        TMeasure M;
        TEXTMETRIC TM;
        EXPECT_TRUE(GetTextMetrics(D, &TM));
        M.Height = TM.tmHeight;
        TSize S;
        EXPECT_TRUE(GetTextExtentPoint32(D, "Hello", &S));
        M.Width = S.cx;
        TRect R(0, 0, 0, 0);
        DrawText(D, QStringLiteral("Średnica"), &R, DT_CALCRECT);
        M.LabelWidth = R.Width();
        return M;
    };
    const unsigned Generation = FontRegistrationGeneration();
    const TMeasure Before = Measure(Dc);
    EXPECT_EQ(Measure(Dc), Before);  // kept
    const TMeasure Wanted = Measure(Reference);
    ASSERT_NE(Wanted.Height, Before.Height);
    ASSERT_NE(Wanted.Width, Before.Width);

    ASSERT_EQ(AddFontResource(Copy), 1);
    EXPECT_NE(FontRegistrationGeneration(), Generation);
    EXPECT_EQ(Measure(Dc), Wanted);

    FontFolders().removeAll(Folder.path());
    FontRegistrationChanged();
    EXPECT_EQ(Measure(Dc), Before);
}

TEST(Text, ScreenMetricsOfAFontAreThoseOfTheScreenMeasure) {
    // Asked without selecting the font anywhere: the same metrics as GetTextMetrics on the screen's
    // measuring DC, for each font (also a second one asked after the first, and a cell height).
    const HFONT Fonts[] = {MakeFont("MS Sans Serif", -11), MakeFont("Times New Roman", -20, 0, FW_BOLD),
                           MakeFont("Courier New", 16)};
    for (const HFONT F : Fonts) {
        TEXTMETRIC Selected{}, Direct{};
        {
            const TScreenMeasure M;
            SelectObject(M.Dc(), F);
            ASSERT_TRUE(GetTextMetrics(M.Dc(), &Selected));
        }
        ASSERT_TRUE(ScreenTextMetrics(F, &Direct));
        const auto Fields = [](const TEXTMETRIC& T) {
            return std::make_tuple(T.tmHeight, T.tmAscent, T.tmDescent, T.tmInternalLeading, T.tmExternalLeading,
                                   T.tmAveCharWidth, T.tmMaxCharWidth, T.tmWeight, T.tmFirstChar, T.tmLastChar,
                                   T.tmItalic, T.tmPitchAndFamily, T.tmCharSet);
        };
        EXPECT_EQ(Fields(Direct), Fields(Selected));
    }
    TEXTMETRIC TM;
    EXPECT_FALSE(ScreenTextMetrics(nullptr, &TM));
    const HBRUSH Brush = CreateSolidBrush(Red);
    EXPECT_FALSE(ScreenTextMetrics(reinterpret_cast<HFONT>(Brush), &TM));
    DeleteObject(Brush);
    for (const HFONT F : Fonts) EXPECT_TRUE(DeleteObject(F));
}

TEST(Text, WidthUnderlineAndStrikeOut) {
    TestCanvasDC Dc(200, 40);
    HFONT Normal = CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HFONT Wide = CreateFont(-16, 14, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HGDIOBJ Old = SelectObject(Dc, Normal);
    TSize N, W;
    GetTextExtentPoint32(Dc, "Hello world", &N);
    SelectObject(Dc, Wide);
    GetTextExtentPoint32(Dc, "Hello world", &W);
    TEXTMETRIC TM;
    GetTextMetrics(Dc, &TM);
    EXPECT_EQ(TM.tmAveCharWidth, 14);
    EXPECT_NEAR(double(W.cx) / N.cx, 2.0, 0.1);  // twice the average width of 7
    EXPECT_EQ(W.cy, N.cy);
    SelectObject(Dc, Old);
    DeleteObject(Normal);
    DeleteObject(Wide);
    // Underline and strike-out draw lines across the whole text: below the baseline and through "x".
    for (int Kind = 0; Kind < 2; ++Kind) {
        TestCanvasDC D(100, 30);
        HFONT F = CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, Kind == 0, Kind == 1, 0, 0, 0, 0, 0, "Arial");
        Selected S(D, F);
        SetBkMode(D, TRANSPARENT);
        SetTextAlign(D, TA_BASELINE);
        TextOut(D, 10, 20, "x  x");
        int Row = -1;
        for (int Y = 0; Y < 30 && Row < 0; ++Y)
            if (D.Count(0, 10, Y, 40, Y + 1) >= 25) Row = Y;
        ASSERT_GE(Row, 0) << Kind;
        if (Kind == 0) EXPECT_GT(Row, 20);
        else EXPECT_LT(Row, 20);
    }
}

TEST(Text, RotatedTextRunsUpwards) {
    TestCanvasDC One(60, 200), Four(60, 200);
    for (TestCanvasDC* D : {&One, &Four}) {
        Selected F(*D, MakeFont("Arial", -20, 900));
        SetBkMode(*D, TRANSPARENT);
        TextOut(*D, 10, 180, D == &One ? "W" : "WWWW");
    }
    QRect A = Ink(One), B = Ink(Four);
    ASSERT_FALSE(A.isEmpty());
    EXPECT_GT(B.height(), B.width());
    EXPECT_LE(B.bottom(), 180);
    EXPECT_GE(B.left(), 10);              // the cell lies right of the reference point
    EXPECT_NEAR(B.bottom(), A.bottom(), 1);  // the first character stays at the bottom
    EXPECT_LT(B.top(), A.top() - 40);     // the rest goes up
}

TEST(Text, AlignmentBackgroundAndRasterOperations) {
    TestCanvasDC Dc(120, 40);
    Selected F(Dc, MakeFont("Arial", -16));
    TSize S;
    GetTextExtentPoint32(Dc, "Wy", &S);
    // Opaque mode fills the character cells with the background colour.
    SetBkColor(Dc, Red);
    TextOut(Dc, 10, 5, "Wy");
    EXPECT_EQ(Dc.Count(Red, 0, 0, 120, 40) + Dc.Count(Black, 0, 0, 120, 40), S.cx * S.cy);
    EXPECT_EQ(Dc.At(10, 5), Red);
    EXPECT_EQ(Dc.At(10 + S.cx, 5), White);
    // Right-aligned at the baseline, the text ends at the reference point and stands on it.
    TestCanvasDC R(120, 40);
    Selected F2(R, MakeFont("Arial", -16));
    SetTextAlign(R, TA_RIGHT | TA_BASELINE);
    SetBkMode(R, TRANSPARENT);
    TextOut(R, 100, 30, "Wy");
    QRect I = Ink(R);
    EXPECT_LE(I.right(), 100);
    EXPECT_GT(I.right(), 90);
    EXPECT_LT(I.top(), 30);
    EXPECT_GT(I.bottom(), 30);  // the descender of "y"
    // Text ignores the raster operation: drawn twice in XOR mode it stays.
    TestCanvasDC X(120, 40);
    Selected F3(X, MakeFont("Arial", -16));
    SetROP2(X, R2_XORPEN);
    SetBkMode(X, TRANSPARENT);
    TextOut(X, 5, 5, "Wy");
    TextOut(X, 5, 5, "Wy");
    EXPECT_GT(X.Count(Black), 20);
}

TEST(Text, UpdateCurrentPosition) {
    TestCanvasDC Dc(200, 40);
    Selected F(Dc, MakeFont("Courier New", -16));
    SetTextAlign(Dc, TA_UPDATECP);
    MoveToEx(Dc, 10, 5, nullptr);
    TextOut(Dc, 0, 0, "ab");
    TextOut(Dc, 0, 0, "cd");
    TPoint P;
    GetCurrentPositionEx(Dc, &P);
    EXPECT_EQ(P, TPoint(50, 5));
}

TEST(Text, ExtTextOutClipsAndFills) {
    TestCanvasDC Dc(100, 40);
    Selected F(Dc, MakeFont("Arial", -30));
    SetBkColor(Dc, Red);
    TRect R(10, 10, 40, 30);
    ExtTextOut(Dc, 5, 0, ETO_CLIPPED | ETO_OPAQUE, &R, "WWW", nullptr);
    QRect I = Ink(Dc);
    EXPECT_EQ(I, QRect(10, 10, 30, 20));  // nothing outside the rectangle, all of it filled
    EXPECT_GT(Dc.Count(Black), 30);
    // Character widths given by the caller.
    TestCanvasDC W(100, 20);
    Selected F2(W, MakeFont("Arial", -10));
    SetBkMode(W, TRANSPARENT);
    int Dx[3] = {30, 30, 30};
    ExtTextOut(W, 0, 0, 0, nullptr, "iii", Dx);
    EXPECT_GT(W.Count(Black, 60, 0, 70, 20), 0);
    EXPECT_EQ(W.Count(Black, 10, 0, 28, 20), 0);
}

TEST(Text, DrawTextLayout) {
    TestCanvasDC Dc(300, 200);
    Selected F(Dc, MakeFont("Arial", -16));
    TEXTMETRIC TM;
    GetTextMetrics(Dc, &TM);
    auto Width = [&](const QString& S) {
        TSize Z;
        GetTextExtentPoint32(Dc, S, &Z);
        return Z.cx;
    };
    struct Case {
        const char* Name;
        QString Text;
        UINT Format;
        int RectWidth;
        int ExpectWidth, ExpectLines;
    } Cases[] = {
        {"single line", "Hello world", DT_SINGLELINE, 500, Width("Hello world"), 1},
        {"prefix stripped", "&File", DT_SINGLELINE, 500, Width("File"), 1},
        {"double ampersand", "A&&B", DT_SINGLELINE, 500, Width("A&B"), 1},
        {"no prefix", "&File", DT_SINGLELINE | DT_NOPREFIX, 500, Width("&File"), 1},
        {"line breaks", "one\r\ntwo\nthree", 0, 500, Width("three"), 3},
        {"word break", "alpha beta gamma", DT_WORDBREAK, Width("alpha beta") + 2, Width("alpha beta"), 2},
        {"word break each word", "alpha beta gamma", DT_WORDBREAK, Width("alpha") + 2, Width("gamma"), 3},
        {"long word stays whole", "extraordinary", DT_WORDBREAK, 20, Width("extraordinary"), 1},
    };
    for (const Case& C : Cases) {
        TRect R(0, 0, C.RectWidth, 0);
        int H = DrawText(Dc, C.Text, &R, C.Format | DT_CALCRECT);
        EXPECT_EQ(H, C.ExpectLines * TM.tmHeight) << C.Name;
        EXPECT_EQ(R.Width(), C.ExpectWidth) << C.Name;
        EXPECT_EQ(R.Height(), H) << C.Name;
    }
    EXPECT_EQ(Dc.Count(Black), 0);  // measuring draws nothing
}

TEST(Text, DrawTextEllipsesAndAlignment) {
    TestCanvasDC Dc(300, 60);
    Selected F(Dc, MakeFont("Arial", -16));
    auto Width = [&](const QString& S) {
        TSize Z;
        GetTextExtentPoint32(Dc, S, &Z);
        return Z.cx;
    };
    QString Long = "The quick brown fox jumps";
    TRect R(0, 0, Width("The quick") + 5, 20);
    QString S = Long;
    DrawTextEx(Dc, &S, &R, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING | DT_CALCRECT);
    EXPECT_TRUE(S.endsWith("...")) << S.toStdString();
    EXPECT_LE(Width(S), Width("The quick") + 5);
    EXPECT_TRUE(Long.startsWith(S.chopped(3)));
    QString Path = "C:\\Program Files\\Some Folder\\Deeper\\File.txt";
    TRect P(0, 0, Width("C:\\Pro...\\File.txt") + 2, 20);
    DrawTextEx(Dc, &Path, &P, DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_MODIFYSTRING | DT_CALCRECT);
    EXPECT_TRUE(Path.endsWith("...\\File.txt")) << Path.toStdString();
    EXPECT_TRUE(Path.startsWith("C:\\")) << Path.toStdString();

    // Centred in both directions on a single line.
    SetBkMode(Dc, TRANSPARENT);
    TRect C(0, 0, 300, 60);
    int Off = DrawText(Dc, "Wm", &C, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    QRect I = Ink(Dc);
    EXPECT_NEAR(I.left(), 299 - I.right(), 2);
    TEXTMETRIC TM;
    GetTextMetrics(Dc, &TM);
    EXPECT_EQ(Off, (60 - TM.tmHeight) / 2 + TM.tmHeight);
    // Right alignment ends at the rectangle's right edge; the prefix underline is drawn.
    TestCanvasDC Rt(300, 30);
    Selected F2(Rt, MakeFont("Courier New", -16));
    SetBkMode(Rt, TRANSPARENT);
    TRect RR(0, 0, 200, 30);
    DrawText(Rt, "&a", &RR, DT_SINGLELINE | DT_RIGHT);
    QRect J = Ink(Rt);
    EXPECT_LE(J.right(), 199);
    EXPECT_GE(J.left(), 190);
    TEXTMETRIC CT;
    GetTextMetrics(Rt, &CT);
    EXPECT_EQ(Rt.Count(Black, 190, CT.tmAscent + 1, 200, CT.tmAscent + 2), 10);  // the underline
}

TEST(Text, SymbolFaceAndEnumeration) {
    EXPECT_EQ(SymbolToUnicode('a'), char32_t(0x03B1));
    EXPECT_EQ(SymbolToUnicode('p'), char32_t(0x03C0));
    EXPECT_EQ(SymbolToUnicode('D'), char32_t(0x0394));
    EXPECT_EQ(SymbolToUnicode(0xB0), char32_t(0x00B0));
    EXPECT_EQ(SymbolToUnicode(0xF061), char32_t(0x03B1));
    TestCanvasDC A(40, 30), B(40, 30);
    {
        Selected F(A, MakeFont("Symbol", -20));
        TextOut(A, 2, 2, "a");
    }
    {
        Selected F(B, MakeFont("DejaVu Sans", -20));
        TextOut(B, 2, 2, QString(QChar(0x03B1)));
    }
    EXPECT_EQ(A.Image, B.Image);

    QStringList TrueType, Other;
    EnumFontFamilies(nullptr, QString(), [&](const ENUMLOGFONT* LF, const TEXTMETRIC* TM, DWORD Type) {
        (Type & TRUETYPE_FONTTYPE ? TrueType : Other) << LogFontFaceName(LF->elfLogFont);
        EXPECT_GT(TM->tmHeight, 0);
        return 1;
    });
    EXPECT_TRUE(TrueType.contains("Arial"));
    EXPECT_TRUE(TrueType.contains("Courier New"));
    EXPECT_TRUE(TrueType.contains("Times New Roman"));
    EXPECT_TRUE(Other.contains("MS Sans Serif"));
    int Styles = 0;
    EnumFontFamilies(nullptr, "Arial", [&](const ENUMLOGFONT*, const TEXTMETRIC*, DWORD) { return ++Styles < 2; });
    EXPECT_EQ(Styles, 2);  // a zero answer stops the enumeration
}

// Runs drawn from a font's glyphs keep their pixels. A run found kept sets the pixels its glyphs give
// when nothing is kept, wherever it stands, whole or cut by a clip; a changed text or font is a run of
// its own; and a run whose pixels gave way to others is made again alike.
TEST(Text, KeptRunsSetTheirGlyphsPixels) {
    struct TCase {
        const char* Name;
        QString Text;
        int Height;
        bool Clip;
    };
    const TCase Cases[] = {
        {"Plain", QStringLiteral("Tekst 123"), -13, false},
        {"Clipped", QStringLiteral("Tekst 123"), -13, true},
        {"TextChanged", QStringLiteral("Tekst 124"), -13, false},
        {"FontChanged", QStringLiteral("Tekst 123"), -15, false},
        {"Polish", QStringLiteral("Zażółć gęślą jaźń"), -13, true},
    };
    const QPoint At[] = {{5, 6}, {11, 17}};
    auto Draw = [](const TCase& C, QPoint P) {
        TestCanvasDC Dc(160, 48);
        Selected F(Dc, MakeFont(QStringLiteral("Arial"), C.Height));
        SetBkMode(Dc, TRANSPARENT);
        SetTextColor(Dc, Red);
        if (C.Clip) IntersectClipRect(Dc, 20, 9, 70, 21);
        TextOut(Dc, P.x(), P.y(), C.Text);
        return Dc.Image;
    };
    const size_t Room = size_t(32) << 20;
    Raster::SetGlyphRunRoom(0);  // nothing kept: every run from its glyphs as it is drawn
    std::vector<QImage> Want;
    for (const TCase& C : Cases)
        for (const QPoint& P : At) Want.push_back(Draw(C, P));
    Raster::SetGlyphRunRoom(Room);
    size_t K = 0;
    for (const TCase& C : Cases)
        for (const QPoint& P : At) {
            const Raster::TGlyphRunCounts Before = Raster::GlyphRunCounts();
            EXPECT_TRUE(Draw(C, P) == Want[K++]) << C.Name << " at " << P.x() << "," << P.y();
            const Raster::TGlyphRunCounts After = Raster::GlyphRunCounts();
            // The first drawing of a text in a font makes its run, every other finds it.
            const bool First = &P == &At[0] && std::string(C.Name) != "Clipped";
            EXPECT_EQ(After.Made - Before.Made, First ? 1u : 0u) << C.Name;
            EXPECT_EQ(After.Found - Before.Found, First ? 0u : 1u) << C.Name;
        }
    // Room for one run and a half: the next run pushes the older one out, which is then made anew.
    Raster::SetGlyphRunRoom(0);
    Raster::SetGlyphRunRoom(Room);
    Draw(Cases[0], At[0]);
    const size_t One = Raster::GlyphRunCounts().Bytes;
    Raster::SetGlyphRunRoom(One + One / 2);
    EXPECT_TRUE(Draw(Cases[2], At[0]) == Want[4]);
    EXPECT_EQ(Raster::GlyphRunCounts().Runs, 1u);
    const uint64_t Made = Raster::GlyphRunCounts().Made;
    EXPECT_TRUE(Draw(Cases[0], At[1]) == Want[1]);
    EXPECT_EQ(Raster::GlyphRunCounts().Made, Made + 1);
    Raster::SetGlyphRunRoom(Room);
}
