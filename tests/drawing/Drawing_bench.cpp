// The drawing's speed on 1,000, 10,000 and 100,000 objects (lines, polylines, rectangles, ellipses, arcs,
// texts), so that growth shows in one run, each against plain code doing the same work in the same run:
// painting the whole drawing into a 1920 x 1080 image against QPainter drawing the same primitives (its
// texts laid out once), the best of the repaints and the first paint, which finds no outline or text run
// kept;
// loading the drawing from a file (read, resolve and free) against a reader written for these records that
// makes one object per record and frees them; a hit test at 1,000 random points against a uniform grid
// of the objects' bounding boxes built inside the timing, the candidates' distances measured by the same
// rule (with the time of the first hit test after a change beside it). Each side keeps its best run in the process's CPU time (the machine is
// shared); each run prints both times and their ratio.
#include "../platform/windows/BenchApp.h"

#include "drawing/DrawAttrs.h"
#include "drawing/DrawState.h"
#include "drawing/DrawingObjects.h"
#include "drawing/EllipseObjects.h"
#include "drawing/Geometry.h"
#include "drawing/GraphClipBoard.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/PointObjects.h"
#include "drawing/PolyObjects.h"
#include "drawing/RectObjects.h"
#include "drawing/ShapeSupport.h"
#include "drawing/TextObjects.h"
#include "drawing/VectPicture.h"
#include "objects/ObjStream.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Raster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStaticText>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>

namespace {

constexpr int ImageW = 1920, ImageH = 1080;

double BestOf(double Best, double Ns) { return Best == 0 || Ns < Best ? Ns : Best; }

void Report(benchmark::State& State, const char* What, double EngineNs, double PlainNs) {
    State.counters["drawing_ms"] = EngineNs / 1e6;
    State.counters["plain_ms"] = PlainNs / 1e6;
    State.counters["ratio"] = EngineNs / PlainNs;
    std::printf("%s: drawing %.3f ms, plain %.3f ms, ratio %.2f (CPU, best run)\n", What, EngineNs / 1e6,
                PlainNs / 1e6, EngineNs / PlainNs);
}

void EnsureDrawing() {
    EnsureBenchApp();
    static bool Done = false;
    if (Done) return;
    Done = true;
    InitializeDrawingObjects();
}

// One object as the plain side keeps it.
struct TPlainShape {
    int Kind = 0;  // 0 line, 1 polyline, 2 rectangle, 3 ellipse, 4 arc, 5 text
    int X = 0, Y = 0, DX = 0, DY = 0;
    bool Filled = false;
    std::vector<QPoint> Points;
    QString Text;
    QRect Box() const {
        if (Kind == 1) {
            int L = X, T = Y, R = X, B = Y;
            for (const QPoint& P : Points) {
                L = std::min(L, X + P.x()), R = std::max(R, X + P.x());
                T = std::min(T, Y + P.y()), B = std::max(B, Y + P.y());
            }
            return QRect(QPoint(L, T), QPoint(R, B));
        }
        return QRect(QPoint(std::min(X, X + DX), std::min(Y, Y + DY)), QPoint(std::max(X, X + DX), std::max(Y, Y + DY)));
    }
};

uint32_t Next(uint32_t& Seed) {
    Seed = Seed * 1103515245u + 12345u;
    return Seed >> 8;
}

// The same objects spread over the image, for both sides; their boxes 4 to Span + 3 pixels wide and tall.
std::vector<TPlainShape> MakeShapes(int Count, int Span = 60) {
    uint32_t Seed = 20261213;
    std::vector<TPlainShape> Shapes;
    Shapes.reserve(size_t(Count));
    for (int I = 0; I < Count; ++I) {
        TPlainShape S;
        S.Kind = I % 6;
        S.X = int(Next(Seed) % (ImageW - 80)) + 10;
        S.Y = int(Next(Seed) % (ImageH - 80)) + 10;
        S.DX = int(Next(Seed) % unsigned(Span)) + 4;
        S.DY = int(Next(Seed) % unsigned(Span)) + 4;
        S.Filled = (I / 6) % 4 == 0 && (S.Kind >= 2 && S.Kind <= 4);
        if (S.Kind == 1)
            for (int K = 0; K < 6; ++K) S.Points.push_back(QPoint(int(Next(Seed) % 60), int(Next(Seed) % 60)));
        if (S.Kind == 5) S.Text = QStringLiteral("Tekst %1").arg(I);
        Shapes.push_back(std::move(S));
    }
    return Shapes;
}

TGraphObject* MakeObject(const TPlainShape& S) {
    switch (S.Kind) {
    case 0: return new TLineObject(S.X, S.Y, S.X + S.DX, S.Y + S.DY);
    case 1: {
        auto* P = new TPolyLineObject(S.X, S.Y);
        for (const QPoint& Q : S.Points) P->Points.push_back(TPoint{Q.x(), Q.y()});
        return P;
    }
    case 2: {
        auto* R = new TRectangleObject(S.X, S.Y, S.X + S.DX, S.Y + S.DY);
        R->Filled = S.Filled;
        return R;
    }
    case 3: {
        auto* E = new TEllipseObject(S.X, S.Y, S.X + S.DX, S.Y + S.DY);
        E->Filled = S.Filled;
        return E;
    }
    case 4: {
        auto* A = new TArcObject(S.X, S.Y, S.X + S.DX, S.Y + S.DY);
        A->Filled = S.Filled;
        return A;
    }
    default: {
        auto* T = new TTextObject(S.X, S.Y);
        T->SetTextValue(S.Text);
        return T;
    }
    }
}

std::unique_ptr<TVectPicture> MakePicture(const std::vector<TPlainShape>& Shapes) {
    auto P = std::make_unique<TVectPicture>();
    TLayer* L = P->Layers.front();
    for (const TPlainShape& S : Shapes) L->AddObject(MakeObject(S));
    return P;
}

// ---- painting ----

// No outline or text run kept: the next paint is a first paint.
void ForgetKept() {
    Raster::SetOutlineRoom(0);
    Raster::SetOutlineRoom(Raster::DefaultOutlineRoom);
    Raster::SetGlyphRunRoom(0);
    Raster::SetGlyphRunRoom(size_t(32) << 20);
}

// The fair baseline: what a hand-written QPainter program does to repaint the same shapes, its texts
// laid out once (QStaticText, prepared for the font when the drawing is made, as a program that repaints
// keeps them) and the pen and brushes made once.
struct TPlainPaint {
    QFont Font;
    int Ascent = 0;
    std::vector<QStaticText> Texts;  // per shape, empty for the shapes without text
    explicit TPlainPaint(const std::vector<TPlainShape>& Shapes) : Font(QStringLiteral("Arial")) {
        Font.setPixelSize(13);
        Ascent = QFontMetrics(Font).ascent();
        Texts.resize(Shapes.size());
        for (size_t I = 0; I < Shapes.size(); ++I)
            if (Shapes[I].Kind == 5) {
                Texts[I].setTextFormat(Qt::PlainText);
                Texts[I].setText(Shapes[I].Text);
                Texts[I].prepare(QTransform(), Font);
            }
    }
};

void PaintPlain(QImage& Image, const std::vector<TPlainShape>& Shapes, const TPlainPaint& Plain) {
    QPainter Pt(&Image);
    const QPen Pen(QColor(0, 0, 0), 1);
    const QBrush Brush(QColor(255, 255, 255)), NoBrush(Qt::NoBrush);
    Pt.setFont(Plain.Font);
    Pt.setPen(Pen);
    for (size_t I = 0; I < Shapes.size(); ++I) {
        const TPlainShape& S = Shapes[I];
        Pt.setBrush(S.Filled ? Brush : NoBrush);
        switch (S.Kind) {
        case 0: Pt.drawLine(S.X, S.Y, S.X + S.DX, S.Y + S.DY); break;
        case 1: {
            // From the shape's point through its six: the polyline object starts at its own point.
            QPoint P[7];
            P[0] = QPoint(S.X, S.Y);
            for (int K = 0; K < 6; ++K) P[K + 1] = QPoint(S.X, S.Y) + S.Points[size_t(K)];
            Pt.drawPolyline(P, 7);
            break;
        }
        case 2: Pt.drawRect(S.X, S.Y, S.DX, S.DY); break;
        case 3: Pt.drawEllipse(S.X, S.Y, S.DX, S.DY); break;
        case 4:
            if (S.Filled)
                Pt.drawPie(S.X - S.DX, S.Y - S.DY, 2 * S.DX, 2 * S.DY, 0, -90 * 16);
            else
                Pt.drawArc(S.X - S.DX, S.Y - S.DY, 2 * S.DX, 2 * S.DY, 0, -90 * 16);
            break;
        // The baseline at 12 pixels below the shape's point, as the text object draws it.
        default: Pt.drawStaticText(S.X, S.Y + 12 - Plain.Ascent, Plain.Texts[I]); break;
        }
    }
}

// Both sides paint the drawing again and again; Span as in MakeShapes.
void PaintRows(benchmark::State& State, int Span) {
    EnsureDrawing();
    const std::vector<TPlainShape> Shapes = MakeShapes(int(State.range(0)), Span);
    std::unique_ptr<TVectPicture> Picture = MakePicture(Shapes);
    const TPlainPaint Plain(Shapes);
    QImage Image(ImageW, ImageH, QImage::Format_RGB32);
    TDrawState& St = DrawState();
    St.WindowBackColor = 0xFFFFFF;
    double BestEngine = 0, BestPlain = 0, FirstEngine = 0, FirstPlain = 0;
    // The first paint walks every outline and makes every text run: none is kept from the rows before
    // (they draw shapes of the same sizes and texts); the best one repaints, as a window does, with the
    // outlines and runs kept. A process's memory is warm for the first paint of all but the first row.
    ForgetKept();
    for (auto _ : State) {
        Image.fill(Qt::white);
        TImageTarget Target(&Image);
        HDC Dc = CreateTargetDC(&Target);
        St.ClipBox = TRect{0, 0, ImageW, ImageH};
        const double EngineNs = MeasureSpan([&] { Picture->Paint(Dc, 1); }).CpuNs;
        BestEngine = BestOf(BestEngine, EngineNs);
        DeleteDC(Dc);
        Image.fill(Qt::white);
        const double PlainNs = MeasureSpan([&] { PaintPlain(Image, Shapes, Plain); }).CpuNs;
        BestPlain = BestOf(BestPlain, PlainNs);
        if (FirstEngine == 0) FirstEngine = EngineNs, FirstPlain = PlainNs;
    }
    State.counters["first_drawing_ms"] = FirstEngine / 1e6;
    State.counters["first_ratio"] = FirstEngine / FirstPlain;
    Report(State, "paint objects, 1920x1080", BestEngine, BestPlain);
}

void BM_DrawingPaint(benchmark::State& State) { PaintRows(State, 60); }
BENCHMARK(BM_DrawingPaint)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(4);

// Objects of 4 to 403 pixels: the outlines of 100,000 take more than the kept outlines' room once did.
void BM_DrawingPaintLarge(benchmark::State& State) { PaintRows(State, 400); }
BENCHMARK(BM_DrawingPaintLarge)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first paint, as on opening a drawing: the drawing with no outline or text run kept, against QPainter
// with its texts laid out inside the timing (a program opening a drawing lays them out then). Arguments:
// the objects, and the span of their sizes (4 to 63 or 4 to 403 pixels).
void BM_DrawingFirstPaint(benchmark::State& State) {
    EnsureDrawing();
    const std::vector<TPlainShape> Shapes = MakeShapes(int(State.range(0)), int(State.range(1)));
    std::unique_ptr<TVectPicture> Picture = MakePicture(Shapes);
    QImage Image(ImageW, ImageH, QImage::Format_RGB32);
    TDrawState& St = DrawState();
    St.WindowBackColor = 0xFFFFFF;
    double BestEngine = 0, BestPlain = 0;
    for (auto _ : State) {
        ForgetKept();
        Image.fill(Qt::white);
        TImageTarget Target(&Image);
        HDC Dc = CreateTargetDC(&Target);
        St.ClipBox = TRect{0, 0, ImageW, ImageH};
        BestEngine = BestOf(BestEngine, MeasureSpan([&] { Picture->Paint(Dc, 1); }).CpuNs);
        DeleteDC(Dc);
        Image.fill(Qt::white);
        BestPlain = BestOf(BestPlain, MeasureSpan([&] {
                                          const TPlainPaint Plain(Shapes);
                                          PaintPlain(Image, Shapes, Plain);
                                      }).CpuNs);
    }
    State.counters["outlines_kept"] = double(Raster::OutlineCounts().Outlines);
    Report(State, "first paint, 1920x1080", BestEngine, BestPlain);
}
BENCHMARK(BM_DrawingFirstPaint)
    ->ArgsProduct({{1000, 10000, 100000}, {60, 400}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// ---- zooming ----

// The zoom levels of a round (world units a pixel), after the drawing was opened at 1.
constexpr double ZoomScales[] = {0.5, 0.75, 1.5, 2, 1.25};

// The device box of a world box at a scale (world units a pixel), rounded as the DC maps.
QRect ZoomedBox(int X, int Y, int DX, int DY, double Scale) {
    auto R = [Scale](int V) { return int(std::floor(V / Scale + 0.5)); };
    return QRect(QPoint(R(X), R(Y)), QPoint(R(X + DX), R(Y + DY)));
}

// What a hand-written program does at a new zoom: each shape's box mapped, the shapes meeting the screen
// drawn, their texts laid out for the font of that size. The drawing's pens are a world unit wide, so
// they grow with the zoom as GDI's do (2 pixels at half a unit a pixel, with round ends and joins).
void PaintPlainZoomed(QImage& Image, const std::vector<TPlainShape>& Shapes, double Scale) {
    QPainter Pt(&Image);
    const int PenWidth = std::max(1, int(std::lround(1 / Scale)));
    const QPen Pen(QColor(0, 0, 0), PenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QBrush Brush(QColor(255, 255, 255)), NoBrush(Qt::NoBrush);
    QFont Font(QStringLiteral("Arial"));
    Font.setPixelSize(std::max(1, int(std::lround(13 / Scale))));
    const int Ascent = QFontMetrics(Font).ascent();
    Pt.setFont(Font);
    Pt.setPen(Pen);
    const QRect Screen(0, 0, Image.width(), Image.height());
    QStaticText Text;
    Text.setTextFormat(Qt::PlainText);
    for (const TPlainShape& S : Shapes) {
        QRect B = S.Kind == 4 ? ZoomedBox(S.X - S.DX, S.Y - S.DY, 2 * S.DX, 2 * S.DY, Scale)
                              : ZoomedBox(S.Box().left(), S.Box().top(), S.Box().width() - 1, S.Box().height() - 1, Scale);
        if (S.Kind == 5) B.setSize(QSize(B.width() + 100, B.height() + 20));
        if (!B.intersects(Screen)) continue;
        Pt.setBrush(S.Filled ? Brush : NoBrush);
        const QRect Z = ZoomedBox(S.X, S.Y, S.DX, S.DY, Scale);
        switch (S.Kind) {
        case 0: Pt.drawLine(Z.topLeft(), Z.bottomRight()); break;
        case 1: {
            QPoint P[7];
            P[0] = Z.topLeft();
            for (int K = 0; K < 6; ++K) {
                const QPoint& Q = S.Points[size_t(K)];
                P[K + 1] = ZoomedBox(S.X + Q.x(), S.Y + Q.y(), 0, 0, Scale).topLeft();
            }
            Pt.drawPolyline(P, 7);
            break;
        }
        case 2: Pt.drawRect(QRect(Z.topLeft(), Z.bottomRight() - QPoint(1, 1))); break;
        case 3: Pt.drawEllipse(QRect(Z.topLeft(), Z.bottomRight() - QPoint(1, 1))); break;
        case 4:
            if (S.Filled)
                Pt.drawPie(B, 0, -90 * 16);
            else
                Pt.drawArc(B, 0, -90 * 16);
            break;
        default:
            Text.setText(S.Text);
            Text.prepare(QTransform(), Font);
            Pt.drawStaticText(Z.left(), Z.top() + int(std::lround(12 / Scale)) - Ascent, Text);
            break;
        }
    }
}

// A round of five zoom changes after the drawing was opened (its first paint at 1 outside the timing): each a
// paint at the new scale with what is kept from the paints before, against QPainter drawing the shapes
// each zoom shows (objects of 4 to 403 pixels at 1).
void BM_DrawingZoom(benchmark::State& State) {
    EnsureDrawing();
    const std::vector<TPlainShape> Shapes = MakeShapes(int(State.range(0)), 400);
    std::unique_ptr<TVectPicture> Picture = MakePicture(Shapes);
    QImage Image(ImageW, ImageH, QImage::Format_RGB32);
    TDrawState& St = DrawState();
    St.WindowBackColor = 0xFFFFFF;
    double BestEngine = 0, BestPlain = 0;
    auto PaintAt = [&](double Scale) {
        TImageTarget Target(&Image);
        HDC Dc = CreateTargetDC(&Target);
        SetMapMode(Dc, MM_ANISOTROPIC);
        SetWindowExtEx(Dc, int(std::lround(10000 * Scale)), int(std::lround(10000 * Scale)), nullptr);
        SetViewportExtEx(Dc, 10000, 10000, nullptr);
        St.ClipBox = TRect{-18, -18, int(ImageW * Scale) + 18, int(ImageH * Scale) + 18};
        Picture->Paint(Dc, Scale);
        DeleteDC(Dc);
    };
    for (auto _ : State) {
        ForgetKept();
        Image.fill(Qt::white);
        PaintAt(1);
        double Engine = 0, Plain = 0;
        for (const double Scale : ZoomScales) {
            Image.fill(Qt::white);
            const double Ns = MeasureSpan([&] { PaintAt(Scale); }).CpuNs;
            Engine += Ns;
            State.counters["drawing_ms_at_" + std::to_string(Scale).substr(0, 4)] = Ns / 1e6;
        }
        for (const double Scale : ZoomScales) {
            Image.fill(Qt::white);
            const double Ns = MeasureSpan([&] { PaintPlainZoomed(Image, Shapes, Scale); }).CpuNs;
            Plain += Ns;
            State.counters["plain_ms_at_" + std::to_string(Scale).substr(0, 4)] = Ns / 1e6;
        }
        BestEngine = BestOf(BestEngine, Engine);
        BestPlain = BestOf(BestPlain, Plain);
    }
    Report(State, "five zoom changes, 1920x1080", BestEngine, BestPlain);
}
BENCHMARK(BM_DrawingZoom)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

// ---- loading ----

// The reader written for these records: the header skipped by its known length, then one plain object
// per framed record (the base record, then the class's fields).
class TPlainReader {
public:
    explicit TPlainReader(const QByteArray& B, qsizetype From) : D(B.constData()), P(From) {}
    std::vector<std::unique_ptr<TPlainShape>> Read(int Count) {
        std::vector<std::unique_ptr<TPlainShape>> Out;
        Out.reserve(size_t(Count));
        for (int I = 0; I < Count; ++I) {
            const int32_t Code = I32();
            auto S = std::make_unique<TPlainShape>();
            I32();          // number
            P += 2;         // style
            S->X = I32();
            S->Y = I32();
            P += 2;         // reserved
            if (D[P++]) P += 10 * 4 + 0;  // no override in these drawings
            switch (Code) {
            case 701: S->Kind = 0; Offsets(*S); break;
            case 726: {
                S->Kind = 1;
                S->Filled = D[P++] != 0;
                const int32_t N = I32();
                S->Points.reserve(size_t(N));
                for (int32_t K = 0; K < N; ++K) {
                    const int32_t PX = I32();
                    S->Points.push_back(QPoint(PX, I32()));
                }
                break;
            }
            case 702: S->Kind = 2; Offsets(*S); S->Filled = D[P++] != 0; break;
            case 703: S->Kind = 3; Offsets(*S); S->Filled = D[P++] != 0; break;
            case 719: S->Kind = 4; Offsets(*S); P += 1; S->Filled = D[P++] != 0; break;
            case 715: {
                S->Kind = 5;
                Offsets(*S);
                P += 1;
                const int Len = uint8_t(D[P]) | uint8_t(D[P + 1]) << 8;
                P += 2;
                S->Text = QString::fromLatin1(D + P, Len);
                P += Len;
                P += 2;
                S->Filled = D[P++] != 0;
                break;
            }
            default: return Out;
            }
            Out.push_back(std::move(S));
        }
        return Out;
    }

private:
    const char* D;
    qsizetype P;
    int32_t I32() {
        int32_t V;
        std::memcpy(&V, D + P, 4);
        P += 4;
        return V;
    }
    void Offsets(TPlainShape& S) {
        S.DX = I32();
        S.DY = I32();
    }
};

qint64 StoreToFile(TVectPicture* P, const QString& Name) {
    QFile::remove(Name);
    TObjectStream S(Name, 0xFFFF);
    P->Store(S);
    return S.GetPosition();
}

// The drawing file of Count objects and where its objects start (for the plain reader).
struct TLoadFiles {
    QString Name = QDir::tempPath() + QStringLiteral("/ard_drawing_bench_%1.drw");
    qsizetype ObjectsAt = 0;
    explicit TLoadFiles(int Count) {
        Name = Name.arg(Count);
        const QString Empty = QDir::tempPath() + QStringLiteral("/ard_drawing_bench_empty.drw");
        std::unique_ptr<TVectPicture> Full = MakePicture(MakeShapes(Count));
        StoreToFile(Full.get(), Name);
        TVectPicture None;
        // The objects start where the empty drawing's list ends (the two bytes after the list).
        StoreToFile(&None, Empty);
        ObjectsAt = QFileInfo(Empty).size() - 2;
        QFile::remove(Empty);
    }
};

void LoadWithEngine(const QString& Name) {
    TObjectStream S(Name, 0);
    std::unique_ptr<TVectPicture> P(TVectPicture::Load(S));
    P->ResolveAfterLoad();
    benchmark::DoNotOptimize(P.get());
}

size_t LoadPlain(const QString& Name, qsizetype ObjectsAt, int Count) {
    QFile F(Name);
    F.open(QIODevice::ReadOnly);
    const QByteArray B = F.readAll();
    TPlainReader R(B, ObjectsAt);
    return R.Read(Count).size();
}

long MinorFaults() {
    rusage U{};
    getrusage(RUSAGE_SELF, &U);
    return U.ru_minflt;
}

// The best of ten readings of each side in this process, both without page faults: the drawing's pool
// keeps the blocks it freed, and the general allocator is told to keep what it frees too (no trimming,
// no separate mappings: what GLIBC_TUNABLES mmap_max=0 and a large trim threshold do), so the plain
// side's file buffer and objects come back warm as well. The faults of each side's last reading are
// reported beside the times. The first reading in a fresh process, page faults and all, is
// BM_DrawingLoadFirst's.
void BM_DrawingLoad(benchmark::State& State) {
    EnsureDrawing();
    const int ObjectCount = int(State.range(0));
    const TLoadFiles Files(ObjectCount);
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    double BestEngine = 0, BestPlain = 0;
    long EngineFaults = 0, PlainFaults = 0;
    size_t Made = 0;
    for (auto _ : State) {
        long F0 = MinorFaults();
        BestEngine = BestOf(BestEngine, MeasureSpan([&] { LoadWithEngine(Files.Name); }).CpuNs);
        EngineFaults = MinorFaults() - F0;
        F0 = MinorFaults();
        BestPlain = BestOf(BestPlain, MeasureSpan([&] { Made = LoadPlain(Files.Name, Files.ObjectsAt, ObjectCount); }).CpuNs);
        PlainFaults = MinorFaults() - F0;
    }
    // Mappings allowed again for the benchmarks after. Setting a trim threshold ends glibc's own
    // raising of both thresholds (after a large block is freed, blocks that size come from the heap and
    // stay), so they are set where that raising ends: left at 128 KiB, every later benchmark's plain
    // side paid page faults for its large buffers anew on each run (the hit test's grid at 100,000
    // objects took four times as long after this benchmark as when run alone).
    mallopt(M_MMAP_MAX, 65536);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    if (Made != size_t(ObjectCount)) State.SkipWithError("the plain reader lost its way");
    State.counters["drawing_faults"] = double(EngineFaults);
    State.counters["plain_faults"] = double(PlainFaults);
    Report(State, "load objects from a file", BestEngine, BestPlain);
    QFile::remove(Files.Name);
}
BENCHMARK(BM_DrawingLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);

// The first reading in a fresh process: this program started again for one reading of one side
// (BM_DrawingLoadChild), three times a side, the median of each; every page either side touches is
// a fault there, for both alike. The file is in the system's cache for both.
constexpr const char* LoadChildVariable = "ARD_DRAWING_LOAD_CHILD";

void BM_DrawingLoadChild(benchmark::State& State) {
    const QByteArray Ask = qgetenv(LoadChildVariable);
    if (Ask.isEmpty()) {
        // Run on its own it measures nothing: it is the reading of a fresh process that BM_DrawingLoadFirst starts.
        for (auto _ : State) benchmark::DoNotOptimize(Ask.data());
        return;
    }
    EnsureDrawing();
    const QList<QByteArray> Parts = Ask.split(' ');  // side, file, objects at, count
    const QString Name = QString::fromLocal8Bit(Parts.value(1));
    double Ns = 0;
    long Faults = MinorFaults();
    if (Parts.value(0) == "drawing")
        Ns = MeasureSpan([&] { LoadWithEngine(Name); }).CpuNs;
    else
        Ns = MeasureSpan([&] { LoadPlain(Name, Parts.value(2).toLongLong(), Parts.value(3).toInt()); }).CpuNs;
    Faults = MinorFaults() - Faults;
    std::printf("ARD_FIRST_READING %.0f %ld\n", Ns, Faults);
    std::fflush(stdout);
    for (auto _ : State) benchmark::DoNotOptimize(Ns);
}
BENCHMARK(BM_DrawingLoadChild)->Iterations(1);

void BM_DrawingLoadFirst(benchmark::State& State) {
    EnsureDrawing();
    const int ObjectCount = int(State.range(0));
    const TLoadFiles Files(ObjectCount);
    auto FirstReading = [&](const char* Side, double& Faults) {
        QProcess Child;
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert(QString::fromLatin1(LoadChildVariable), QStringLiteral("%1 %2 %3 %4")
                                                               .arg(QLatin1String(Side), Files.Name)
                                                               .arg(Files.ObjectsAt)
                                                               .arg(ObjectCount));
        Child.setProcessEnvironment(Env);
        Child.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--benchmark_filter=^BM_DrawingLoadChild/")});
        Child.waitForFinished(120000);
        const QByteArray Out = Child.readAllStandardOutput();
        const qsizetype At = Out.indexOf("ARD_FIRST_READING ");
        if (At < 0) return -1.0;
        const QList<QByteArray> V = Out.mid(At).split('\n').front().split(' ');
        Faults = V.value(2).toDouble();
        return V.value(1).toDouble();
    };
    auto Median = [](std::vector<double> V) {
        std::sort(V.begin(), V.end());
        return V[V.size() / 2];
    };
    std::vector<double> Engine, Plain, EngineFaults, PlainFaults;
    for (auto _ : State) {
        double F = 0;
        Engine.push_back(FirstReading("drawing", F));
        EngineFaults.push_back(F);
        Plain.push_back(FirstReading("plain", F));
        PlainFaults.push_back(F);
    }
    if (*std::min_element(Engine.begin(), Engine.end()) < 0 || *std::min_element(Plain.begin(), Plain.end()) < 0)
        State.SkipWithError("a fresh process gave no reading");
    State.counters["drawing_faults"] = Median(EngineFaults);
    State.counters["plain_faults"] = Median(PlainFaults);
    Report(State, "load objects from a file, first reading in a fresh process (median)", Median(Engine), Median(Plain));
    QFile::remove(Files.Name);
}
BENCHMARK(BM_DrawingLoadFirst)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- hit tests ----

// What a competent hand-written program does to find the object under a point: its shapes kept by value
// in one array, each shape's box gathered from it (a text's from its layout, made once as the paint's
// baseline lays its texts out once) and a uniform grid of 64-unit cells laid over the known image (each
// box entered in every cell it covers widened by the tolerance and a unit of rounding: counted, then
// placed, in one array), both inside the timing as the drawing gathers its boxes and builds its cells
// inside it; then per point every box of its cell within the best distance so far (a unit of rounding
// aside) has its shape's distance measured by the drawing's rule for the kind (the same formulas), the
// nearest within the tolerance kept, the later one on equal distance: the pick the drawing makes,
// answer for answer (the run checks it). What it has that the drawing has not: the image's size and a
// cell size fitted to these shapes known beforehand, and the shapes' kinds known at compile time.
struct TPlainPick {
    const std::vector<TPlainShape>& Shapes;
    const std::vector<QRect>& TextBoxes;  // per shape, the laid-out box of a text
    int Reach;                            // how near its quarter's box an arc is measured at all
    QRect Box(size_t I) const {
        const TPlainShape& S = Shapes[I];
        switch (S.Kind) {
        case 3: return S.Box().adjusted(-1, -1, 1, 1);  // its radii rounded: the curve may pass a unit beyond
        case 4: return QRect(QPoint(S.X - std::abs(S.DX), S.Y - std::abs(S.DY)), QPoint(S.X + std::abs(S.DX), S.Y + std::abs(S.DY)));
        case 5: return TextBoxes[I];
        default: return S.Box();
        }
    }
    static int Round(double D) { return D >= 2147483647.0 ? INT_MAX : RoundCoord(D); }
    int Distance(size_t I, int PX, int PY) const {
        const TPlainShape& S = Shapes[I];
        switch (S.Kind) {
        case 0: return SegmentDistance(PX, PY, S.X, S.Y, S.X + S.DX, S.Y + S.DY);
        case 1: {
            int Best = INT_MAX, AX = S.X, AY = S.Y;
            for (const QPoint& Q : S.Points) {
                Best = std::min(Best, SegmentDistance(PX, PY, AX, AY, S.X + Q.x(), S.Y + Q.y()));
                AX = S.X + Q.x(), AY = S.Y + Q.y();
            }
            return Best;
        }
        case 2: return DistanceToInsetRectOutline(PX, PY, S.X, S.Y, S.X + S.DX, S.Y + S.DY);
        case 3: {
            const int Rx = RoundCoord(S.DX / 2.0), Ry = RoundCoord(S.DY / 2.0), CX = S.X + Rx, CY = S.Y + Ry;
            const double D = std::sqrt(double(PX - CX) * (PX - CX) + double(PY - CY) * (PY - CY));
            if (std::abs(S.DX) == std::abs(S.DY) || PY == CY) return Round(std::fabs(D - std::abs(Rx)));
            if (PX == CX) return Round(std::fabs(D - std::abs(Ry)));
            if (DistanceToRect(PX, PY, S.X, S.Y, S.X + S.DX, S.Y + S.DY) > 2 * Reach) return INT_MAX;
            return LineEllipseDistance(PX, PY, CX, CY, CX, CY, Rx, Ry);
        }
        case 4: {
            const double D = std::sqrt(double(PX - S.X) * (PX - S.X) + double(PY - S.Y) * (PY - S.Y));
            if (PY == S.Y) return Round(std::fabs(D - std::abs(S.DX)));
            if (PX == S.X) return Round(std::fabs(D - std::abs(S.DY)));
            if (DistanceToRect(PX, PY, S.X, S.Y, S.X + S.DX, S.Y + S.DY) > Reach) return INT_MAX;
            return LineEllipseDistance(PX, PY, S.X, S.Y, S.X, S.Y, S.DX, S.DY);
        }
        default: {
            const QRect& B = TextBoxes[I];
            return DistanceToRect(PX, PY, B.left(), B.top(), B.right(), B.bottom());
        }
        }
    }
};

class TPlainGrid {
public:
    static constexpr int Cell = 64;
    TPlainGrid(const std::vector<QRect>& Boxes, int Tol) : FTol(Tol) {
        NX = (ImageW + Cell - 1) / Cell;
        NY = (ImageH + Cell - 1) / Cell;
        std::vector<uint32_t> Count(size_t(NX * NY) + 1, 0);
        const int Widen = Tol + 1;
        auto Span = [&](const QRect& B, int& X0, int& X1, int& Y0, int& Y1) {
            X0 = std::clamp((B.left() - Widen) / Cell, 0, NX - 1), X1 = std::clamp((B.right() + Widen) / Cell, 0, NX - 1);
            Y0 = std::clamp((B.top() - Widen) / Cell, 0, NY - 1), Y1 = std::clamp((B.bottom() + Widen) / Cell, 0, NY - 1);
        };
        for (const QRect& B : Boxes) {
            int X0, X1, Y0, Y1;
            Span(B, X0, X1, Y0, Y1);
            for (int Y = Y0; Y <= Y1; ++Y)
                for (int X = X0; X <= X1; ++X) ++Count[size_t(Y * NX + X) + 1];
        }
        for (size_t C = 1; C < Count.size(); ++C) Count[C] += Count[C - 1];
        Start = Count;
        Entries.resize(Count.back());
        for (uint32_t I = 0; I < Boxes.size(); ++I) {
            int X0, X1, Y0, Y1;
            Span(Boxes[I], X0, X1, Y0, Y1);
            const QRect& B = Boxes[I];
            for (int Y = Y0; Y <= Y1; ++Y)
                for (int X = X0; X <= X1; ++X) Entries[Count[size_t(Y * NX + X)]++] = {B.left(), B.top(), B.right(), B.bottom(), I};
        }
    }
    // The index of the shape picked at X, Y, or -1.
    int Nearest(int X, int Y, const TPlainPick& Pick) const {
        if (X < -FTol - 1 || Y < -FTol - 1) return -1;
        const int CX = std::min(X / Cell, NX - 1), CY = std::min(Y / Cell, NY - 1);
        const size_t C = size_t(CY * NX + CX);
        // A shape measures at least its box's distance, a unit of rounding aside: a box farther than the
        // best distance so far plus one is passed over.
        int Hit = -1, Best = FTol, Lim = FTol + 1;
        for (uint32_t E = Start[C]; E < Start[C + 1]; ++E) {
            const TEntry& B = Entries[E];
            if (B.L - Lim <= X && X <= B.R + Lim && B.T - Lim <= Y && Y <= B.B + Lim) {
                const int D = Pick.Distance(B.Index, X, Y);
                if (D <= Best) Best = D, Lim = D + 1, Hit = int(B.Index);
            }
        }
        return Hit;
    }

private:
    struct TEntry {
        int L, T, R, B;
        uint32_t Index;
    };
    int FTol, NX = 1, NY = 1;
    std::vector<uint32_t> Start;
    std::vector<TEntry> Entries;
};

void BM_DrawingHitTest1000(benchmark::State& State) {
    EnsureDrawing();
    const std::vector<TPlainShape> Shapes = MakeShapes(int(State.range(0)));
    std::unique_ptr<TVectPicture> Picture = MakePicture(Shapes);
    uint32_t Seed = 7;
    std::vector<QPoint> Points;
    for (int I = 0; I < 1000; ++I) {
        const int X = int(Next(Seed) % ImageW);
        Points.push_back(QPoint(X, int(Next(Seed) % ImageH)));
    }
    constexpr int Tol = 3;
    std::vector<QRect> TextBoxes(Shapes.size());
    TLayer* Layer = Picture->Layers.front();
    for (size_t I = 0; I < Shapes.size(); ++I)
        if (Shapes[I].Kind == 5) {
            const TRect B = static_cast<TTextObject*>(Layer->Objects->Obj(Integer(I)))->TextBox();
            TextBoxes[I] = QRect(QPoint(B.Left, B.Top), QPoint(B.Right, B.Bottom));
        }
    const TPlainPick Pick{Shapes, TextBoxes, CurrentPickTolerance()};
    {
        // Both sides pick the same object at every point, or the comparison means nothing.
        std::vector<QRect> Boxes;
        for (size_t I = 0; I < Shapes.size(); ++I) Boxes.push_back(Pick.Box(I));
        const TPlainGrid Grid(Boxes, Tol);
        int Differ = 0;
        for (const QPoint& Q : Points) {
            const int Plain = Grid.Nearest(Q.x(), Q.y(), Pick);
            TGraphObject* O = Picture->ObjectAt(Q.x(), Q.y(), Tol, nullptr);
            Differ += (Plain < 0 ? O != nullptr : O != Layer->Objects->Obj(Plain)) ? 1 : 0;
        }
        if (Differ) {
            State.SkipWithError(("the plain grid picks otherwise at " + std::to_string(Differ) + " points").c_str());
            return;
        }
    }
    double BestEngine = 0, BestPlain = 0, BestFirst = 0, BestWalk = 0;
    for (auto _ : State) {
        // The first hit test after a change gathers the boxes again (what the first mouse move after an
        // edit pays), beside one walk over the objects without them: both reported apart as well.
        BestWalk = BestOf(BestWalk, MeasureSpan([&] {
                                        benchmark::DoNotOptimize(Picture->ObjectAtUncached(Points[1].x(), Points[1].y(), Tol, nullptr));
                                    }).CpuNs);
        auto RunEngine = [&] {
            NoteDrawingChange();
            BestFirst = BestOf(BestFirst, MeasureSpan([&] {
                                              benchmark::DoNotOptimize(Picture->ObjectAt(Points[0].x(), Points[0].y(), Tol, nullptr));
                                          }).CpuNs);
            // The 1,000 points after a change: the boxes gathered at the first, the cells built at the
            // second, as the plain side gathers its boxes and builds its grid inside its timing.
            NoteDrawingChange();
            BestEngine = BestOf(BestEngine, MeasureSpan([&] {
                                                for (const QPoint& Q : Points)
                                                    benchmark::DoNotOptimize(Picture->ObjectAt(Q.x(), Q.y(), Tol, nullptr));
                                            }).CpuNs);
        };
        auto RunPlain = [&] {
            BestPlain = BestOf(BestPlain, MeasureSpan([&] {
                                              std::vector<QRect> Boxes;
                                              Boxes.reserve(Shapes.size());
                                              for (size_t I = 0; I < Shapes.size(); ++I) Boxes.push_back(Pick.Box(I));
                                              const TPlainGrid Grid(Boxes, Tol);
                                              for (const QPoint& Q : Points) benchmark::DoNotOptimize(Grid.Nearest(Q.x(), Q.y(), Pick));
                                          }).CpuNs);
        };
        // Each side runs twice, once right after the other side (its caches and branch history taken
        // over by the other's data) and once right after itself: engine, plain, plain, engine; each keeps
        // its best. Run in one order only, one side always started with the other's caches.
        RunEngine();
        RunPlain();
        RunPlain();
        RunEngine();
    }
    State.counters["first_after_change_ms"] = BestFirst / 1e6;
    State.counters["one_walk_ms"] = BestWalk / 1e6;
    Report(State, "hit test at 1000 points", BestEngine, BestPlain);
}
BENCHMARK(BM_DrawingHitTest1000)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// ---- deleting and undoing ----

// Every other object of a layer of n lines selected, deleted and the deletion undone (the objects back
// at their places), against plain code taking the same pointers out of an array and merging them back,
// reading each leaving object once (at 100k objects the objects no longer stay in the caches: a walk
// that reads them grows about 20x from 10k to 100k on its own).
void BM_DrawingDeleteHalfAndUndo(benchmark::State& State) {
    EnsureDrawing();
    const int N = int(State.range(0));
    TVectPicture Picture;
    TLayer* L = Picture.Layers.front();
    std::vector<TGraphObject*> Lines;
    for (int I = 0; I < N; ++I) {
        Lines.push_back(new TLineObject(I % 1000 * 30, I / 1000 * 30, I % 1000 * 30 + 20, I / 1000 * 30 + 10));
        L->AddObject(Lines.back());
    }
    Picture.EnableUndo(true, true);
    std::vector<TGraphObject*> Plain(Lines);
    double BestEngine = 0, BestPlain = 0;
    for (auto _ : State) {
        Picture.DeselectAll();
        for (int I = 0; I < N; I += 2) Picture.AddToSelection(Lines[size_t(I)]);
        BestEngine = BestOf(BestEngine, MeasureSpan([&] {
                                            Picture.DeleteSelection();
                                            Picture.UndoList->Undo();
                                        }).CpuNs);
        if (L->Objects->Count() != N) State.SkipWithError("the undo lost objects");
        BestPlain = BestOf(BestPlain, MeasureSpan([&] {
                                          std::vector<TGraphObject*> Gone, Kept;
                                          long Sum = 0;
                                          for (size_t I = 0; I < Plain.size(); ++I) (I % 2 ? Kept : Gone).push_back(Plain[I]);
                                          for (TGraphObject* O : Gone) Sum += O->X;
                                          benchmark::DoNotOptimize(Sum);
                                          Plain.clear();
                                          for (size_t I = 0; I < Kept.size(); ++I) {
                                              Plain.push_back(Gone[I]);
                                              Plain.push_back(Kept[I]);
                                          }
                                          if (Gone.size() > Kept.size()) Plain.push_back(Gone.back());
                                          benchmark::DoNotOptimize(Plain.data());
                                      }).CpuNs);
    }
    Report(State, "delete every other object and undo", BestEngine, BestPlain);
}
BENCHMARK(BM_DrawingDeleteHalfAndUndo)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- freeing many objects at once ----

namespace {

// A picture whose second layer holds n lines and whose connector layer 10,000 connectors, each joining
// one line of the first layer and one of the second (as the host's pipe networks join elements).
struct TJoinedDrawing {
    TVectPicture Picture;
    TLayer* Doomed = nullptr;
    explicit TJoinedDrawing(int N, int Connectors) {
        TLayer* Kept = Picture.Layers.front();
        Doomed = Picture.NewLayer(QStringLiteral("Usuwana"));
        std::vector<TGraphObject*> KeptLines, DoomedLines;
        for (int I = 0; I < Connectors; ++I) {
            KeptLines.push_back(new TLineObject(I % 1000 * 30, I / 1000 * 30, I % 1000 * 30 + 20, I / 1000 * 30 + 10));
            Kept->AddObject(KeptLines.back());
        }
        for (int I = 0; I < N; ++I) {
            DoomedLines.push_back(new TLineObject(I % 1000 * 30, I / 1000 * 30 + 5, I % 1000 * 30 + 20, I / 1000 * 30 + 15));
            Doomed->AddObject(DoomedLines.back());
        }
        for (int I = 0; I < Connectors; ++I) {
            auto* C = new TConnector();
            C->X = KeptLines[size_t(I)]->X;
            C->Y = KeptLines[size_t(I)]->Y;
            Picture.ConnectorLayer->AddObject(C);
            C->AttachDependent(KeptLines[size_t(I)]);
            if (N > 0) C->AttachDependent(DoomedLines[size_t(I) * size_t(N) / size_t(Connectors)]);
        }
    }
};

}  // namespace

// Deleting a layer of n objects (as the layer table editor does: the layer freed while in its drawing)
// in a drawing with 10,000 connectors, against plain code freeing n heap objects and taking them out of
// 10,000 connector lists in one walk of those lists (what a competent program does: each list read
// once, each object freed once). Growth per 10x is the figure: before, every freed object walked the
// connector layer.
void BM_DrawingDeleteLayerWithConnectors(benchmark::State& State) {
    EnsureDrawing();
    const int N = int(State.range(0));
    constexpr int Connectors = 10000;
    double BestEngine = 0, BestPlain = 0;
    for (auto _ : State) {
        {
            TJoinedDrawing D(N, Connectors);
            TLayer* L = D.Doomed;
            BestEngine = BestOf(BestEngine, MeasureSpan([&] { FreeObject(L); }).CpuNs);
            if (D.Picture.Layers.size() != 1 || D.Picture.ConnectorLayer->Objects->Obj(0)->Dependents->Count() != 1)
                State.SkipWithError("the connectors kept the freed objects");
        }
        struct TPlainObject {
            int X = 0, Y = 0, DX = 20, DY = 10;
            char Rest[200] = {};
        };
        std::vector<TPlainObject*> Objects;
        for (int I = 0; I < N; ++I) Objects.push_back(new TPlainObject());
        std::vector<std::vector<const void*>> Joins(Connectors);
        for (int I = 0; I < Connectors; ++I) Joins[size_t(I)] = {&Joins, N > 0 ? Objects[size_t(I) * size_t(N) / Connectors] : nullptr};
        BestPlain = BestOf(BestPlain, MeasureSpan([&] {
                                          std::vector<const void*> Gone(Objects.begin(), Objects.end());
                                          std::sort(Gone.begin(), Gone.end());
                                          for (auto& J : Joins)
                                              J.erase(std::remove_if(J.begin(), J.end(),
                                                                     [&](const void* P) { return std::binary_search(Gone.begin(), Gone.end(), P); }),
                                                      J.end());
                                          for (TPlainObject* O : Objects) delete O;
                                      }).CpuNs);
    }
    Report(State, "delete a layer with 10000 connectors", BestEngine, BestPlain);
}
BENCHMARK(BM_DrawingDeleteLayerWithConnectors)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Undoing a paste of n objects in a drawing that keeps no redo list (the pasted objects are freed for
// good), against plain code taking n pointers off the end of an array and freeing the objects.
void BM_DrawingUndoPasteWithoutRedo(benchmark::State& State) {
    EnsureDrawing();
    const int N = int(State.range(0));
    TVectPicture Picture;
    TLayer* L = Picture.Layers.front();
    for (int I = 0; I < N; ++I) L->AddObject(new TLineObject(I % 1000 * 30, I / 1000 * 30, I % 1000 * 30 + 20, I / 1000 * 30 + 10));
    Picture.EnableUndo(true, false);
    for (int I = 0; I < N; ++I) Picture.AddToSelection(L->Objects->Obj(I));
    Picture.CopySelection();
    double BestEngine = 0, BestPlain = 0;
    for (auto _ : State) {
        Picture.PasteAt(100, 100);
        BestEngine = BestOf(BestEngine, MeasureSpan([&] { Picture.UndoList->Undo(); }).CpuNs);
        if (L->Objects->Count() != N) State.SkipWithError("the undo did not take the paste back");
        std::vector<TLineObject*> Plain(size_t(N), nullptr);
        for (auto& O : Plain) O = new TLineObject(0, 0, 20, 10);
        BestPlain = BestOf(BestPlain, MeasureSpan([&] {
                                          while (!Plain.empty()) {
                                              delete Plain.back();
                                              Plain.pop_back();
                                          }
                                      }).CpuNs);
    }
    SetGraphClipBoard(nullptr);
    Report(State, "undo a paste without a redo list", BestEngine, BestPlain);
}
BENCHMARK(BM_DrawingUndoPasteWithoutRedo)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Closing a drawing of n lines (every object freed) at 100,000 and 1,000,000 objects, against plain code
// freeing n heap objects of the same size in the same order: the growth from 100k to 1M on each side.
void BM_DrawingCloseMany(benchmark::State& State) {
    EnsureDrawing();
    const int N = int(State.range(0));
    double BestEngine = 0, BestPlain = 0;
    for (auto _ : State) {
        auto* P = new TVectPicture();
        TLayer* L = P->Layers.front();
        for (int I = 0; I < N; ++I) L->AddObject(new TLineObject(I % 1000 * 30, I / 1000 % 1000 * 30, I % 1000 * 30 + 20, I / 1000 % 1000 * 30 + 10));
        BestEngine = BestOf(BestEngine, MeasureSpan([&] { delete P; }).CpuNs);
        struct TPlainObject {
            char Bytes[sizeof(TLineObject)];
        };
        std::vector<TPlainObject*> Plain(size_t(N), nullptr);
        for (auto& O : Plain) O = new TPlainObject();
        BestPlain = BestOf(BestPlain, MeasureSpan([&] {
                                          for (TPlainObject* O : Plain) delete O;
                                      }).CpuNs);
    }
    Report(State, "close a drawing of many objects", BestEngine, BestPlain);
}
BENCHMARK(BM_DrawingCloseMany)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
