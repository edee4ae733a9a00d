// Rendering a drawing of 100,000 entities (lines, polylines with bulges, circles, arcs, solids and
// short texts) from the DXF model into a metafile, against QPainter drawing the same lines (each
// segment, as the metafile holds them) and polygons into an image of the picture's size, in the same
// run; QPainter drawing each figure's lines as one polyline is printed beside it. Each side keeps its best CPU time of
// the iterations (the machine is shared); the run prints both and their ratio (target at most 3).
#include "../platform/windows/BenchApp.h"

#include "cad/CadRender.h"
#include "cad/DxfDocument.h"
#include "platform/graphics/Graphics.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Entities = 100000;
constexpr int PictureWidth = 1600, PictureHeight = 1200;
constexpr int WorldWidth = 32000, WorldHeight = 24000;

struct TRandom {
    uint32_t Seed = 20261213;
    double Next(double N)
    {
        Seed = Seed * 1103515245u + 12345u;
        return double((Seed >> 8) % 1000000u) / 1000000.0 * N;
    }
};

std::unique_ptr<TDxfDocument> MakeDrawing()
{
    auto Doc = TDxfDocument::Create();
    Doc->AddLayer(QStringLiteral("RURY"), 1, true, QStringLiteral("CONTINUOUS"), 35);
    Doc->AddLayer(QStringLiteral("GRZEJNIKI"), 5, true, QStringLiteral("CONTINUOUS"), lwDefault);
    TRandom R;
    for (int I = 0; I < Entities; ++I) {
        Doc->SetCurrentLayer(I % 3 == 0 ? QStringLiteral("RURY") : QStringLiteral("GRZEJNIKI"));
        const double X = R.Next(4000), Y = R.Next(3000);
        const int Kind = I % 20;
        if (Kind < 12) {
            Doc->AddLine({X, Y}, {X + R.Next(100) - 50, Y + R.Next(100) - 50});
        } else if (Kind < 15) {
            const TDxfVertex V[5] = {{X, Y, 0}, {X + 30, Y, 0.4}, {X + 30, Y + 20, 0}, {X + 10, Y + 25, 0}, {X, Y + 10, 0}};
            Doc->AddPolyline(V, Kind == 14);
        } else if (Kind < 17) {
            Doc->AddCircle({X, Y}, 2 + R.Next(20));
        } else if (Kind == 17) {
            Doc->AddArc({X, Y}, 2 + R.Next(20), 0.3, 2.5);
        } else if (Kind == 18) {
            Doc->AddSolid({X, Y}, {X + 10, Y}, {X, Y + 6}, {X + 10, Y + 6});
        } else {
            Doc->AddText(QStringLiteral("G%1").arg(I % 100), {X, Y}, 5, 0, 0);
        }
    }
    // Read back: the renderer works on a drawing as read from a file.
    return TDxfDocument::Read(Doc->Write());
}

// What the renderer draws, in the picture's pixels (y down), for QPainter to draw the same.
class TCollect : public ICadSink {
public:
    TCollect(const TCadBox& Box)
    {
        Scale = std::min((PictureWidth - 1) / (Box.MaxX - Box.MinX), (PictureHeight - 1) / (Box.MaxY - Box.MinY));
        MinX = Box.MinX;
        MinY = Box.MinY;
    }
    struct TFigure {
        QPolygon Points;
        QRgb Color;
        bool Filled;
    };
    std::vector<TFigure> Figures;
    void Polyline(std::span<const TCadPoint> Points, bool Closed, const TCadStyle& Style) override
    {
        QPolygon P;
        for (const TCadPoint& Q : Points) P << Map(Q);
        if (Closed && !Points.empty()) P << Map(Points[0]);
        Figures.push_back({P, Style.Rgb, false});
    }
    void Fill(std::span<const std::vector<TCadPoint>> Rings, const TCadStyle& Style) override
    {
        for (const auto& Ring : Rings) {
            QPolygon P;
            for (const TCadPoint& Q : Ring) P << Map(Q);
            Figures.push_back({P, Style.Rgb, true});
        }
    }
    void Dot(TCadPoint, const TCadStyle&) override {}

private:
    QPoint Map(TCadPoint P) const
    {
        return {int(std::lround((P.X - MinX) * Scale)), int(std::lround(PictureHeight - 1 - (P.Y - MinY) * Scale))};
    }
    double Scale = 1, MinX = 0, MinY = 0;
};

void BM_CadRenderToMetafile(benchmark::State& State)
{
    EnsureBenchApp();
    InitializeGraphics();
    const auto Doc = MakeDrawing();
    const TCadBox Box = CadExtents(*Doc);
    TCollect Collect(Box);
    TCadWalkOptions Options;
    Options.Tolerance = (Box.MaxX - Box.MinX) / WorldWidth;
    WalkCad(*Doc, Collect, Options);
    double Layer = 0, Base = 0, Polylines = 0;
    size_t Bytes = 0;
    for (auto _ : State) {
        const TBenchSpan L = MeasureSpan([&] {
            HENHMETAFILE M = RenderCadToMetafile(*Doc, Box, PictureWidth, PictureHeight, WorldWidth, WorldHeight);
            Bytes = size_t(EnhMetaFileBits(M).size());
            DeleteEnhMetaFile(M);
        });
        QImage Image(PictureWidth, PictureHeight, QImage::Format_RGB32);
        Image.fill(0xFFFFFFFF);
        // The same lines (each segment, as the metafile holds them) and polygons.
        const TBenchSpan B = MeasureSpan([&] {
            QPainter P(&Image);
            for (const auto& F : Collect.Figures) {
                P.setPen(QPen(QColor::fromRgb(F.Color), 0));
                if (F.Filled) {
                    P.setBrush(QColor::fromRgb(F.Color));
                    P.drawPolygon(F.Points, Qt::WindingFill);
                } else {
                    for (qsizetype I = 1; I < F.Points.size(); ++I) P.drawLine(F.Points[I - 1], F.Points[I]);
                }
            }
        });
        // For reference: the lines of a figure as one polyline, QPainter's quickest way.
        Image.fill(0xFFFFFFFF);
        const TBenchSpan C = MeasureSpan([&] {
            QPainter P(&Image);
            for (const auto& F : Collect.Figures) {
                P.setPen(QPen(QColor::fromRgb(F.Color), 0));
                P.setBrush(F.Filled ? QBrush(QColor::fromRgb(F.Color)) : QBrush());
                if (F.Filled) P.drawPolygon(F.Points, Qt::WindingFill);
                else P.drawPolyline(F.Points);
            }
        });
        Layer = Layer == 0 ? L.CpuNs : std::min(Layer, L.CpuNs);
        Base = Base == 0 ? B.CpuNs : std::min(Base, B.CpuNs);
        Polylines = Polylines == 0 ? C.CpuNs : std::min(Polylines, C.CpuNs);
    }
    State.counters["render_ms"] = Layer / 1e6;
    State.counters["qpainter_ms"] = Base / 1e6;
    State.counters["ratio"] = Layer / Base;
    State.counters["ratio_polylines"] = Layer / Polylines;
    std::printf("100k entities to a metafile: render %.1f ms (%zu bytes), QPainter %.1f ms, ratio %.2f "
                "(QPainter with polylines %.1f ms, ratio %.2f)\n",
                Layer / 1e6, Bytes, Base / 1e6, Layer / Base, Polylines / 1e6, Layer / Polylines);
}
BENCHMARK(BM_CadRenderToMetafile)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
