// A picture as a CAD drawing is shown: a metafile of 10,000 circles and arcs over ten screens across and
// ten down, played at its own size into a 1920 x 1080 image that shows one screen of it (some 98 shapes in
// 100 lie wholly off the screen, and a player plays every record), against QPainter drawing the same
// shapes at the same places (its own clip leaves out what does not show). Each side keeps its best run
// in the process's CPU time; each run prints both times and their ratio.
#include "../windows/BenchApp.h"

#include "platform/graphics/Gdi.h"
#include "platform/graphics/Metafile.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int ScreenW = 1920, ScreenH = 1080, Screens = 10;

struct TCurve {
    bool Arc = false;
    QRect Box;           // pixels of the picture, right and bottom edges left out as GDI draws them
    int Start = 0, Span = 0;  // an arc's angles, in degrees counter-clockwise
};

std::vector<TCurve> MakeCurves(int Count) {
    uint32_t Seed = 20261216;
    auto Next = [&Seed](int N) {
        Seed = Seed * 1103515245u + 12345u;
        return int((Seed >> 8) % uint32_t(N));
    };
    std::vector<TCurve> Curves;
    for (int I = 0; I < Count; ++I) {
        TCurve C;
        C.Arc = I % 2 == 1;
        const int R = 2 + Next(200);
        const int X = Next(Screens * ScreenW), Y = Next(Screens * ScreenH);
        C.Box = QRect(X - R, Y - R, 2 * R, 2 * R);
        C.Start = 15 * Next(24);
        C.Span = 15 * (1 + Next(23));
        Curves.push_back(C);
    }
    return Curves;
}

// The radial point of an angle, far out so that its direction survives rounding.
TPoint Radial(const QRect& Box, int Degrees) {
    const double A = Degrees * 3.14159265358979323846 / 180;
    const QPointF C = QRectF(Box).center();
    return TPoint{int(std::lround(C.x() + 1000 * std::cos(A))), int(std::lround(C.y() - 1000 * std::sin(A)))};
}

HENHMETAFILE Record(const std::vector<TCurve>& Curves) {
    HDC Rec = CreateEnhMetaFile(nullptr, QString(), nullptr, QString());
    SelectObject(Rec, GetStockObject(NULL_BRUSH));
    SelectObject(Rec, GetStockObject(BLACK_PEN));
    for (const TCurve& C : Curves) {
        const QRect& B = C.Box;
        if (C.Arc) {
            const TPoint S = Radial(B, C.Start), E = Radial(B, C.Start + C.Span);
            Arc(Rec, B.left(), B.top(), B.left() + B.width(), B.top() + B.height(), S.X, S.Y, E.X, E.Y);
        } else {
            Ellipse(Rec, B.left(), B.top(), B.left() + B.width(), B.top() + B.height());
        }
    }
    return CloseEnhMetaFile(Rec);
}

void BM_PictureCurvesMostlyOffScreen(benchmark::State& State) {
    EnsureBenchApp();
    const std::vector<TCurve> Curves = MakeCurves(int(State.range(0)));
    HENHMETAFILE Emf = Record(Curves);
    ENHMETAHEADER H{};
    GetEnhMetaFileHeader(Emf, sizeof H, &H);
    const TRect Frame = EnhMetaFileFramePixels(H);
    // The screen shows the picture's part from (OX, OY), at the picture's own size.
    const int OX = 4 * ScreenW, OY = 4 * ScreenH;
    const TRect At{Frame.Left - OX, Frame.Top - OY, Frame.Right - OX, Frame.Bottom - OY};
    QImage Image(ScreenW, ScreenH, QImage::Format_RGB32);
    double BestEngine = 0, BestPlain = 0;
    for (auto _ : State) {
        Image.fill(Qt::white);
        TImageTarget Target(&Image);
        HDC Dc = CreateTargetDC(&Target);
        const double Engine = MeasureSpan([&] { PlayEnhMetaFile(Dc, Emf, &At); }).CpuNs;
        DeleteDC(Dc);
        Image.fill(Qt::white);
        const double Plain = MeasureSpan([&] {
                                 QPainter Pt(&Image);
                                 Pt.setPen(QPen(QColor(0, 0, 0), 1));
                                 Pt.setBrush(Qt::NoBrush);
                                 Pt.translate(-OX, -OY);
                                 for (const TCurve& C : Curves) {
                                     if (C.Arc)
                                         Pt.drawArc(C.Box, C.Start * 16, C.Span * 16);
                                     else
                                         Pt.drawEllipse(C.Box);
                                 }
                             }).CpuNs;
        BestEngine = BestEngine == 0 || Engine < BestEngine ? Engine : BestEngine;
        BestPlain = BestPlain == 0 || Plain < BestPlain ? Plain : BestPlain;
    }
    DeleteEnhMetaFile(Emf);
    State.counters["picture_ms"] = BestEngine / 1e6;
    State.counters["qpainter_ms"] = BestPlain / 1e6;
    State.counters["ratio"] = BestEngine / BestPlain;
    std::printf("picture of %d curves mostly off the screen: picture %.3f ms, QPainter %.3f ms, ratio %.2f (CPU, best run)\n",
                int(State.range(0)), BestEngine / 1e6, BestPlain / 1e6, BestEngine / BestPlain);
}
BENCHMARK(BM_PictureCurvesMostlyOffScreen)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
