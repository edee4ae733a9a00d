// The drawing window's speed, each against QPainter doing the same drawing in the same run: scrolling a
// drawing of 1,000, 10,000 and 100,000 objects by one screen (the window paints the exposed area) against
// QPainter drawing the primitives that area shows; the XOR feedback of 100 selected objects moved by the mouse (wiped and
// drawn again per move) against QPainter drawing their outlines twice in XOR. Each side keeps its best
// run in CPU time (the machine is shared); each run prints both times and their ratio.
#include "../../platform/windows/BenchApp.h"

#include "drawing/DrawState.h"
#include "drawing/DrawingObjects.h"
#include "drawing/EllipseObjects.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/PolyObjects.h"
#include "drawing/RectObjects.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "drawing/config/EditorInit.h"
#include "editor/window/DrawWnd.h"
#include "platform/forms/Forms.h"
#include "platform/windows/WinApi.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int WndW = 1200, WndH = 800;
// The drawing spreads over four screens across and two down, at one centimetre per pixel.
constexpr int SpanW = 4 * WndW, SpanH = 2 * WndH;

double BestOf(double Best, double Ns) { return Best == 0 || Ns < Best ? Ns : Best; }

void Report(benchmark::State& State, const char* What, double EngineNs, double PlainNs) {
    State.counters["window_ms"] = EngineNs / 1e6;
    State.counters["qpainter_ms"] = PlainNs / 1e6;
    State.counters["ratio"] = EngineNs / PlainNs;
    std::printf("%s: window %.3f ms, QPainter %.3f ms, ratio %.2f (CPU, best run)\n", What, EngineNs / 1e6,
                PlainNs / 1e6, EngineNs / PlainNs);
}

struct TShape {
    int Kind = 0;  // 0 line, 1 polyline, 2 rectangle, 3 ellipse
    int X = 0, Y = 0, DX = 0, DY = 0;
    std::vector<QPoint> Points;
    QRect Box() const {
        int L = std::min(X, X + DX), T = std::min(Y, Y + DY), R = std::max(X, X + DX), B = std::max(Y, Y + DY);
        for (const QPoint& P : Points) {
            L = std::min(L, X + P.x()), R = std::max(R, X + P.x());
            T = std::min(T, Y + P.y()), B = std::max(B, Y + P.y());
        }
        return QRect(QPoint(L, T), QPoint(R, B));
    }
};

uint32_t Next(uint32_t& Seed) {
    Seed = Seed * 1103515245u + 12345u;
    return Seed >> 8;
}

// World coordinates: x from -SpanW / 2, y from -SpanH / 2.
std::vector<TShape> MakeShapes(int Count) {
    uint32_t Seed = 20261214;
    std::vector<TShape> Shapes;
    Shapes.reserve(size_t(Count));
    for (int I = 0; I < Count; ++I) {
        TShape S;
        S.Kind = I % 4;
        S.X = int(Next(Seed) % (SpanW - 80)) - SpanW / 2 + 10;
        S.Y = int(Next(Seed) % (SpanH - 80)) - SpanH / 2 + 10;
        S.DX = int(Next(Seed) % 60) + 4;
        S.DY = int(Next(Seed) % 60) + 4;
        if (S.Kind == 1) {
            S.DX = S.DY = 0;
            for (int K = 0; K < 6; ++K) S.Points.push_back(QPoint(int(Next(Seed) % 60), int(Next(Seed) % 60)));
        }
        Shapes.push_back(std::move(S));
    }
    return Shapes;
}

TGraphObject* MakeObject(const TShape& S) {
    switch (S.Kind) {
    case 0: return new TLineObject(S.X, S.Y, S.X + S.DX, S.Y + S.DY);
    case 1: {
        auto* P = new TPolyLineObject(S.X, S.Y);
        for (const QPoint& Q : S.Points) P->Points.push_back(TPoint{Q.x(), Q.y()});
        return P;
    }
    case 2: return new TRectangleObject(S.X, S.Y, S.X + S.DX, S.Y + S.DY);
    default: return new TEllipseObject(S.X, S.Y, S.X + S.DX, S.Y + S.DY);
    }
}

void DrawShape(QPainter& Pt, const TShape& S, QPoint Shift) {
    const int X = S.X + Shift.x(), Y = S.Y + Shift.y();
    switch (S.Kind) {
    case 0: Pt.drawLine(X, Y, X + S.DX, Y + S.DY); break;
    case 1: {
        QPoint P[7];
        P[0] = QPoint(X, Y);
        for (int K = 0; K < 6; ++K) P[K + 1] = QPoint(X, Y) + S.Points[size_t(K)];
        Pt.drawPolyline(P, 7);
        break;
    }
    case 2: Pt.drawRect(X, Y, S.DX, S.DY); break;
    default: Pt.drawEllipse(X, Y, S.DX, S.DY); break;
    }
}

// A form with a drawing window showing Shapes at one centimetre per pixel, left edge at the drawing's.
struct TWindowSetup {
    TForm* Form = nullptr;
    TDrawWnd* W = nullptr;
    std::unique_ptr<TVectPicture> Pic;
    TDrawWndConfig Config{nullptr};
    explicit TWindowSetup(const std::vector<TShape>& Shapes) {
        EnsureBenchApp();
        InitializeEditor();
        InitializeDrawingObjects();
        GlobalDrawConfig()->ThreadCursor = false;
        Config.SetShowGrid(false);
        Form = new TForm(Application, TCustomForm::TCreateNew{});
        Form->AfterConstruction();
        Form->SetBounds(0, 0, WndW + 40, WndH + 60);
        W = new TDrawWnd(Form);
        W->SetParent(Form);
        W->SetScrollBars(ssNone);
        W->SetColor(clWhite);
        W->SetDrawConfig(&Config);
        W->SetBounds(0, 0, WndW, WndH);
        Form->Show();
        Application->ProcessMessages();
        Pic = std::make_unique<TVectPicture>();
        for (const TShape& S : Shapes) Pic->BaseLayer->AddObject(MakeObject(S));
        W->SetPicture(Pic.get());
        W->ZoomToRect(-SpanW / 2, -SpanH / 2, -SpanW / 2 + WndW, -SpanH / 2 + WndH);
        Application->ProcessMessages();
    }
    ~TWindowSetup() {
        W->SetPicture(nullptr);
        FreeObject(Form);
        Application->ProcessMessages();
    }
};

void BM_DrawWndScrollOneScreen(benchmark::State& State) {
    const std::vector<TShape> Shapes = MakeShapes(int(State.range(0)));
    TWindowSetup Setup(Shapes);
    TDrawWnd* W = Setup.W;
    QImage Image(WndW, WndH, QImage::Format_RGB32);
    // The fair baseline: a hand-written program keeps each shape's box with the shape and draws, with one
    // pen set once, the shapes whose box meets the exposed screen (grown by the window's margin).
    std::vector<QRect> Boxes;
    Boxes.reserve(Shapes.size());
    for (const TShape& S : Shapes) Boxes.push_back(S.Box());
    double BestEngine = 0, BestPlain = 0;
    bool Right = true;
    for (auto _ : State) {
        BestEngine = BestOf(BestEngine, MeasureSpan([&] {
                                            SendMessage(W->Handle(), WM_HSCROLL, Right ? SB_PAGERIGHT : SB_PAGELEFT, 0);
                                            W->Update();
                                        }).CpuNs);
        Right = !Right;
        const TRect V = W->GetViewRect();
        const QRect View = QRect(QPoint(V.Left, V.Top), QPoint(V.Right, V.Bottom)).adjusted(-18, -18, 18, 18);
        BestPlain = BestOf(BestPlain, MeasureSpan([&] {
                                          Image.fill(Qt::white);
                                          QPainter Pt(&Image);
                                          Pt.setPen(QPen(QColor(0, 0, 0), 1));
                                          Pt.setBrush(Qt::NoBrush);
                                          for (size_t I = 0; I < Shapes.size(); ++I)
                                              if (Boxes[I].intersects(View)) DrawShape(Pt, Shapes[I], QPoint(-V.Left, -V.Top));
                                      }).CpuNs);
    }
    const std::string What = "scroll one screen, " + std::to_string(Shapes.size()) + " objects, 1200x800";
    Report(State, What.c_str(), BestEngine, BestPlain);
}
BENCHMARK(BM_DrawWndScrollOneScreen)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_DrawWndXorMove100(benchmark::State& State) {
    const std::vector<TShape> Shapes = MakeShapes(10000);
    TWindowSetup Setup(Shapes);
    TDrawWnd* W = Setup.W;
    TVectPicture* P = Setup.Pic.get();
    // The first 100 objects the view shows.
    const TRect V = W->GetViewRect();
    std::vector<const TShape*> Moved;
    for (Integer I = 0; I < P->BaseLayer->Objects->Count() && Moved.size() < 100; ++I) {
        TGraphObject* O = P->BaseLayer->Objects->Obj(I);
        if (O->TouchesRect(V.Left + 100, V.Top + 100, V.Right - 100, V.Bottom - 100)) {
            P->SelectObject(O, false);
            Moved.push_back(&Shapes[size_t(I)]);
        }
    }
    P->BeginMove();
    Application->ProcessMessages();
    QImage Image(WndW, WndH, QImage::Format_RGB32);
    Image.fill(Qt::white);
    double BestEngine = 0, BestPlain = 0;
    int Step = 1;
    for (auto _ : State) {
        BestEngine = BestOf(BestEngine, MeasureSpan([&] { W->MoveSelection(0, 0, Step, 0); }).CpuNs);
        BestPlain = BestOf(BestPlain, MeasureSpan([&] {
                                          QPainter Pt(&Image);
                                          Pt.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
                                          Pt.setPen(QPen(QColor(0, 0, 0), 1));
                                          Pt.setBrush(Qt::NoBrush);
                                          for (int Pass = 0; Pass < 2; ++Pass)
                                              for (const TShape* S : Moved)
                                                  DrawShape(Pt, *S, QPoint(-V.Left + Pass * Step, -V.Top));
                                      }).CpuNs);
        Step = -Step;
    }
    P->EndMove();
    Report(State, "XOR move of 100 selected objects, one mouse move", BestEngine, BestPlain);
}
BENCHMARK(BM_DrawWndXorMove100)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
