// The raster driver's speed against QPainter on a QImage of the same size, the same work in the same
// run: on a 2000x1500 image, 100k LineTo, 100k FillRect 16x12, 1k BitBlt SRCCOPY 256x256, 10k TextOut
// and 100k R2_XORPEN lines; 1k ellipses 8e8 pixels tall across a 64x64 image; and a page-long diagonal
// line on an A4 page at 600 dpi (time and the peak memory the call adds); the thin curve walk alone on
// the paint benchmark's ellipses and arcs. Each side keeps its best of the iterations (the machine is shared); each run
// prints both times and their ratio.
#include "../windows/BenchApp.h"

#include "platform/graphics/Gdi.h"
#include "platform/graphics/Raster.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int Width = 2000, Height = 1500;

template <typename F> double TimeMs(F&& Step) {
    const auto T0 = std::chrono::steady_clock::now();
    Step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - T0).count();
}

// A fixed pseudo-random sequence, the same for both sides.
struct TRandom {
    uint32_t Seed = 20261212;
    int Next(int N) {
        Seed = Seed * 1103515245u + 12345u;
        return int((Seed >> 8) % uint32_t(N));
    }
};

// Lines from a point of the image to a point up to 100 pixels away from it.
std::vector<QLine> MakeLines(int N) {
    TRandom R;
    std::vector<QLine> L;
    L.reserve(size_t(N));
    for (int I = 0; I < N; ++I) {
        int X = R.Next(Width), Y = R.Next(Height);
        L.emplace_back(X, Y, std::clamp(X + R.Next(201) - 100, 0, Width - 1), std::clamp(Y + R.Next(201) - 100, 0, Height - 1));
    }
    return L;
}

std::vector<QPoint> MakePoints(int N, int MaxX, int MaxY) {
    TRandom R;
    std::vector<QPoint> P;
    P.reserve(size_t(N));
    for (int I = 0; I < N; ++I) P.emplace_back(R.Next(MaxX), R.Next(MaxY));
    return P;
}

// An image DC of the benchmark's size.
struct TLayerImage {
    QImage Image;
    TImageTarget Target;
    HDC Dc;
    TLayerImage(int W = Width, int H = Height) : Image(W, H, QImage::Format_RGB32), Target(&Image) {
        Image.fill(0xFFFFFFFF);
        Dc = CreateTargetDC(&Target);
    }
    ~TLayerImage() { DeleteDC(Dc); }
};

QImage BaseImage(int W = Width, int H = Height) {
    QImage I(W, H, QImage::Format_RGB32);
    I.fill(0xFFFFFFFF);
    return I;
}

// The best time of the iterations so far.
void Keep(double& Best, double Ms) { Best = Best == 0 ? Ms : std::min(Best, Ms); }

void Report(benchmark::State& State, const char* What, double Layer, double Base) {
    State.counters["layer_ms"] = Layer;
    State.counters["qpainter_ms"] = Base;
    State.counters["ratio"] = Layer / Base;
    std::printf("%s: layer %.2f ms, QPainter %.2f ms, ratio %.2f\n", What, Layer, Base, Layer / Base);
}

void Lines(benchmark::State& State, bool Xor) {
    EnsureBenchApp();
    const auto L = MakeLines(100000);
    double Layer = 0, Base = 0;
    for (auto _ : State) {
        TLayerImage D;
        HPEN Pen = CreatePen(PS_SOLID, 0, Xor ? RGB(255, 255, 255) : RGB(0, 0, 128));
        HGDIOBJ Old = SelectObject(D.Dc, Pen);
        if (Xor) SetROP2(D.Dc, R2_XORPEN);
        Keep(Layer, TimeMs([&] {
            for (const QLine& Q : L) {
                MoveToEx(D.Dc, Q.x1(), Q.y1(), nullptr);
                LineTo(D.Dc, Q.x2(), Q.y2());
            }
        }));
        SelectObject(D.Dc, Old);
        DeleteObject(Pen);
        QImage I = BaseImage();
        Keep(Base, TimeMs([&] {
            QPainter P(&I);
            P.setPen(QPen(Xor ? QColor(255, 255, 255) : QColor(0, 0, 128), 0));
            if (Xor) P.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            for (const QLine& Q : L) P.drawLine(Q);
        }));
    }
    Report(State, Xor ? "100k XOR lines" : "100k LineTo", Layer, Base);
}

void BM_RasterLineTo(benchmark::State& State) { Lines(State, false); }
BENCHMARK(BM_RasterLineTo)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_RasterXorLines(benchmark::State& State) { Lines(State, true); }
BENCHMARK(BM_RasterXorLines)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_RasterFillRect(benchmark::State& State) {
    EnsureBenchApp();
    const auto P = MakePoints(100000, Width - 16, Height - 12);
    double Layer = 0, Base = 0;
    for (auto _ : State) {
        TLayerImage D;
        HBRUSH Brush = CreateSolidBrush(RGB(0, 128, 255));
        Keep(Layer, TimeMs([&] {
            for (const QPoint& Q : P) {
                TRect R(Q.x(), Q.y(), Q.x() + 16, Q.y() + 12);
                FillRect(D.Dc, &R, Brush);
            }
        }));
        DeleteObject(Brush);
        QImage I = BaseImage();
        Keep(Base, TimeMs([&] {
            QPainter Pt(&I);
            const QColor C(0, 128, 255);
            for (const QPoint& Q : P) Pt.fillRect(QRect(Q.x(), Q.y(), 16, 12), C);
        }));
    }
    Report(State, "100k FillRect 16x12", Layer, Base);
}
BENCHMARK(BM_RasterFillRect)->Iterations(5)->Unit(benchmark::kMillisecond);

// Ellipses 8e8 pixels tall whose edges cross a 64 x 64 image (a drawing zoomed far in), outlined and
// filled: the layer's work follows the image, QPainter's its own flattening of the whole curve.
void BM_RasterHugeEllipse(benchmark::State& State) {
    EnsureBenchApp();
    constexpr int N = 1000, Big = 400000000;
    std::vector<QRect> Boxes;
    TRandom R;
    for (int I = 0; I < N; ++I) {
        const int X = R.Next(64), Y = R.Next(64);
        Boxes.emplace_back(QPoint(X, Y - Big), QPoint(X + Big, Y + Big));  // left end at (X, Y)
    }
    double Layer = 0, Base = 0;
    for (auto _ : State) {
        TLayerImage D(64, 64);
        HBRUSH Brush = CreateSolidBrush(RGB(0, 128, 255));
        HGDIOBJ Old = SelectObject(D.Dc, Brush);
        Keep(Layer, TimeMs([&] {
            for (const QRect& B : Boxes) Ellipse(D.Dc, B.left(), B.top(), B.right() + 1, B.bottom() + 1);
        }));
        SelectObject(D.Dc, Old);
        DeleteObject(Brush);
        QImage I = BaseImage(64, 64);
        Keep(Base, TimeMs([&] {
            QPainter Pt(&I);
            Pt.setPen(QPen(Qt::black, 0));
            Pt.setBrush(QColor(0, 128, 255));
            for (const QRect& B : Boxes) Pt.drawEllipse(B);
        }));
    }
    Report(State, "1k ellipses 8e8 tall across 64x64", Layer, Base);
}
BENCHMARK(BM_RasterHugeEllipse)->Iterations(5)->Unit(benchmark::kMillisecond);

// The thin curve walk alone (pixels from samples, no stores) on 3,000 ellipses and 3,000 quarter arcs of
// the paint benchmark's sizes (4 to 63 pixels a side, arcs of twice that): each curve sampled and walked
// as a paint does (the samples fresh in the cache), against sampling alone; the difference is the walk.
void BM_RasterCurveChain(benchmark::State& State) {
    constexpr double Pi = 3.14159265358979323846;
    struct TCurve {
        QPointF C;
        double RX, RY, T0, T1;
        bool Closed;
    };
    TRandom R;
    std::vector<TCurve> Curves;
    for (int I = 0; I < 6000; ++I) {
        const double X = 10 + R.Next(1840), Y = 10 + R.Next(1000), DX = 4 + R.Next(60), DY = 4 + R.Next(60);
        if (I % 2 == 0)
            Curves.push_back({QPointF(X + (DX - 1) / 2, Y + (DY - 1) / 2), (DX - 1) / 2, (DY - 1) / 2, 0, 2 * Pi, true});
        else
            Curves.push_back({QPointF(X, Y), DX - 0.5, DY - 0.5, 0, -Pi / 2, false});
    }
    double Both = 0, Sampling = 0;
    size_t Samples = 0, Pixels = 0;
    std::vector<QPointF> P;
    std::vector<QPoint> Out;
    for (auto _ : State) {
        Samples = Pixels = 0;
        Keep(Sampling, TimeMs([&] {
            for (const TCurve& C : Curves) {
                P.clear();
                Raster::EllipseSamples(P, C.C, C.RX, C.RY, C.T0, C.T1);
                Samples += P.size();
            }
        }));
        Keep(Both, TimeMs([&] {
            for (const TCurve& C : Curves) {
                P.clear();
                Raster::EllipseSamples(P, C.C, C.RX, C.RY, C.T0, C.T1);
                if (C.Closed) P.pop_back();
                Out.clear();
                Raster::CurveChain(Out, P, C.Closed);
                Pixels += Out.size();
            }
        }));
    }
    const double Walk = Both - Sampling;
    State.counters["walk_ms"] = Walk;
    State.counters["sampling_ms"] = Sampling;
    State.counters["ns_per_sample"] = Walk * 1e6 / double(Samples);
    State.counters["ns_per_pixel"] = Walk * 1e6 / double(Pixels);
    std::printf("curve walk, 6,000 curves: walk %.3f ms, sampling %.3f ms, %zu samples, %zu pixels\n", Walk, Sampling,
                Samples, Pixels);
}
BENCHMARK(BM_RasterCurveChain)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_RasterBitBlt(benchmark::State& State) {
    EnsureBenchApp();
    const auto P = MakePoints(1000, Width - 256, Height - 256);
    QImage Tile(256, 256, QImage::Format_RGB32);
    for (int Y = 0; Y < 256; ++Y)
        for (int X = 0; X < 256; ++X) Tile.setPixel(X, Y, qRgb(X, Y, (X * Y) & 255));
    double Layer = 0, Base = 0;
    for (auto _ : State) {
        TLayerImage D;
        HDC Mem = CreateCompatibleDC(D.Dc);
        HBITMAP Bm = CreateBitmapFromImage(Tile, 32);
        HGDIOBJ Old = SelectObject(Mem, Bm);
        Keep(Layer, TimeMs([&] {
            for (const QPoint& Q : P) BitBlt(D.Dc, Q.x(), Q.y(), 256, 256, Mem, 0, 0, SRCCOPY);
        }));
        SelectObject(Mem, Old);
        DeleteObject(Bm);
        DeleteDC(Mem);
        QImage I = BaseImage();
        Keep(Base, TimeMs([&] {
            QPainter Pt(&I);
            for (const QPoint& Q : P) Pt.drawImage(Q, Tile);
        }));
    }
    Report(State, "1k BitBlt SRCCOPY 256x256", Layer, Base);
}
BENCHMARK(BM_RasterBitBlt)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_RasterTextOut(benchmark::State& State) {
    EnsureBenchApp();
    const auto P = MakePoints(10000, Width - 200, Height - 20);
    const QString Text = QStringLiteral("Grzejnik 600x900 moc 1250 W");
    double Layer = 0, Base = 0;
    for (auto _ : State) {
        TLayerImage D;
        HFONT Font = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, QStringLiteral("Arial"));
        HGDIOBJ Old = SelectObject(D.Dc, Font);
        SetBkMode(D.Dc, TRANSPARENT);
        Keep(Layer, TimeMs([&] {
            for (const QPoint& Q : P) TextOut(D.Dc, Q.x(), Q.y(), Text);
        }));
        SelectObject(D.Dc, Old);
        DeleteObject(Font);
        QImage I = BaseImage();
        Keep(Base, TimeMs([&] {
            QPainter Pt(&I);
            QFont F(QStringLiteral("Liberation Sans"));
            F.setPixelSize(13);
            F.setStyleStrategy(QFont::NoAntialias);
            Pt.setFont(F);
            Pt.setPen(Qt::black);
            for (const QPoint& Q : P) Pt.drawText(Q.x(), Q.y() + 12, Text);
        }));
    }
    Report(State, "10k TextOut", Layer, Base);
}
BENCHMARK(BM_RasterTextOut)->Iterations(5)->Unit(benchmark::kMillisecond);

// Peak resident memory (kB) since the last reset.
long PeakKb() {
    std::ifstream S("/proc/self/status");
    std::string L;
    while (std::getline(S, L))
        if (L.rfind("VmHWM:", 0) == 0) return std::stol(L.substr(6));
    return 0;
}
long ResidentKb() {
    std::ifstream S("/proc/self/status");
    std::string L;
    while (std::getline(S, L))
        if (L.rfind("VmRSS:", 0) == 0) return std::stol(L.substr(6));
    return 0;
}
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Diagonals across an A4 page at 600 dpi (4960 x 7016 pixels): solid and dashed thin lines, and a line of
// a 5-pixel pen across the page.
void BM_RasterPageLine600dpi(benchmark::State& State) {
    EnsureBenchApp();
    const int W = 4960, H = 7016;
    double Layer = 0, Base = 0;
    long LayerKb = 0, BaseKb = 0;
    for (auto _ : State) {
        TLayerImage D(W, H);
        ResetPeak();
        long Before = ResidentKb();
        Keep(Layer, TimeMs([&] {
            MoveToEx(D.Dc, 0, 0, nullptr);
            LineTo(D.Dc, W - 1, H - 1);
            HPEN Dash = CreatePen(PS_DASH, 0, 0);
            HGDIOBJ Old = SelectObject(D.Dc, Dash);
            MoveToEx(D.Dc, W - 1, 0, nullptr);
            LineTo(D.Dc, 0, H - 1);
            HPEN Wide = CreatePen(PS_SOLID, 5, 0);
            SelectObject(D.Dc, Wide);
            MoveToEx(D.Dc, 0, H / 2, nullptr);
            LineTo(D.Dc, W - 1, H / 3);
            SelectObject(D.Dc, Old);
            DeleteObject(Dash);
            DeleteObject(Wide);
        }));
        LayerKb = PeakKb() - Before;
        QImage I = BaseImage(W, H);
        ResetPeak();
        Before = ResidentKb();
        Keep(Base, TimeMs([&] {
            QPainter P(&I);
            P.setPen(QPen(Qt::black, 0));
            P.drawLine(0, 0, W - 1, H - 1);
            P.setPen(QPen(Qt::black, 0, Qt::DashLine));
            P.drawLine(W - 1, 0, 0, H - 1);
            P.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            P.drawLine(0, H / 2, W - 1, H / 3);
        }));
        BaseKb = PeakKb() - Before;
    }
    State.counters["layer_ms"] = Layer;
    State.counters["layer_kb"] = double(LayerKb);
    State.counters["qpainter_ms"] = Base;
    State.counters["qpainter_kb"] = double(BaseKb);
    std::printf("page-long lines at 600 dpi (thin, dashed, 5 px): layer %.2f ms, %ld kB added at peak; QPainter %.2f ms, %ld kB\n", Layer,
                LayerKb, Base, BaseKb);
}
BENCHMARK(BM_RasterPageLine600dpi)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
