// A drawing of a million lines opened the way the editor's picture tool opens it (the picture object with
// the wait notice: read and rendered off the interface thread) and painted once into 800 x 600: the time
// from the opening to the first painted screen, and the longest pause between two turns of the
// interface's events meanwhile (a 5 ms timer), with the first paint's own time beside it.
#include "../platform/windows/BenchApp.h"

#include "cad/picture/VipImage.h"
#include "drawing/DrawingObjects.h"
#include "drawing/PictureObject.h"
#include "platform/graphics/Graphics.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

QByteArray MillionLines() {
    std::string S = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$INSUNITS\n 70\n6\n  0\nENDSEC\n"
                    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n  0\nLAYER\n  2\nRED\n 70\n0\n 62\n1\n"
                    "  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
    S.reserve(size_t(1000000) * 80);
    for (int I = 0; I < 1000000; ++I) {
        const double X = I % 1000, Y = I / 1000;
        S += "  0\nLINE\n  8\nRED\n 10\n" + std::to_string(X) + "\n 20\n" + std::to_string(Y) + "\n 30\n0.0\n 11\n" +
             std::to_string(X + 0.5) + "\n 21\n" + std::to_string(Y + 0.5) + "\n 31\n0.0\n";
    }
    S += "  0\nENDSEC\n  0\nEOF\n";
    return QByteArray::fromStdString(S);
}

void BM_PictureMillionLinesFirstPaint(benchmark::State& State) {
    EnsureBenchApp();
    InitializeGraphics();
    InitializeDrawingObjects();
    InitializeCadPictures();
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("big.dxf"));
    {
        QFile F(Path);
        F.open(QIODevice::WriteOnly);
        F.write(MillionLines());
    }
    using TClock = std::chrono::steady_clock;
    for (auto _ : State) {
        double LongestMs = 0;
        int Turns = 0;
        TClock::time_point Last = TClock::now();
        QTimer Timer;
        Timer.setInterval(5);
        QObject::connect(&Timer, &QTimer::timeout, [&] {
            const TClock::time_point Now = TClock::now();
            LongestMs = std::max(LongestMs, std::chrono::duration<double, std::milli>(Now - Last).count());
            Last = Now;
            ++Turns;
        });
        const TClock::time_point Start = TClock::now();
        Last = Start;
        Timer.start();
        TPictureObject P(0, 1, 1, 0);
        P.Units = 1;
        const bool Loaded = P.LoadFromFile(Path, true);
        Timer.stop();
        const TClock::time_point Read = TClock::now();
        // The pause up to the load's end: the last turn to the return.
        LongestMs = std::max(LongestMs, std::chrono::duration<double, std::milli>(Read - Last).count());
        QImage Out(800, 600, QImage::Format_RGB32);
        Out.fill(0xFFFFFFFF);
        TImageTarget Target(&Out);
        HDC Dc = CreateTargetDC(&Target);
        if (Loaded && P.DwgImage()) P.DwgImage()->Paint(Dc, TRect(0, 0, 800, 600));
        DeleteDC(Dc);
        const TClock::time_point Painted = TClock::now();
        const double PaintMs = std::chrono::duration<double, std::milli>(Painted - Read).count();
        State.counters["loaded"] = Loaded ? 1 : 0;
        State.counters["first_paint_s"] = std::chrono::duration<double>(Painted - Start).count();
        State.counters["load_s"] = std::chrono::duration<double>(Read - Start).count();
        State.counters["longest_pause_loading_ms"] = LongestMs;
        State.counters["turns"] = Turns;
        State.counters["paint_ms"] = PaintMs;
    }
}
BENCHMARK(BM_PictureMillionLinesFirstPaint)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
