// The DXF library's speed on a drawing of 100,000 entities, each against plain code doing the same work in
// the same run: reading the file into the document model against Debian's dxflib parsing the same file
// with empty callbacks; writing the drawing back (the unchanged one read, and a new one made through the
// creation calls, whose tags are all formatted) against fprintf of the same tags. Each side keeps its best
// run in CPU time; each run prints both times and their ratio. Reading 1,000,000 entities is measured the
// same way, and each reader's peak memory over what its process held before (a child process each).
#include "../platform/windows/BenchApp.h"

#include "cad/DxfDocument.h"
#include "CadMixedDrawing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>

namespace {
constexpr int EntityCount = 100000;

double BestOf(double Best, double Ns) { return Best == 0 || Ns < Best ? Ns : Best; }

void Report(benchmark::State& State, const char* What, double OursNs, double PlainNs) {
    State.counters["ours_ms"] = OursNs / 1e6;
    State.counters["plain_ms"] = PlainNs / 1e6;
    State.counters["ratio"] = OursNs / PlainNs;
    std::printf("%s: ours %.2f ms, plain %.2f ms, ratio %.2f (CPU, best run)\n", What, OursNs / 1e6, PlainNs / 1e6,
                OursNs / PlainNs);
}

// A drawing of lines, circles, arcs, polylines and texts on a few layers.
std::unique_ptr<TDxfDocument> MakeDrawing(int Count = EntityCount) { return MakeMixedDrawing(Count, 20261213); }

// The file goes when the program ends, with the object that names it (a handler of its own would run
// after the name was destroyed).
struct TTempDrawing {
    QString Name;
    TTempDrawing() : Name(QDir::tempPath() + QStringLiteral("/ard_dxf_bench_%1.dxf").arg(QCoreApplication::applicationPid())) {
        MakeDrawing()->WriteFile(Name);
    }
    ~TTempDrawing() { QFile::remove(Name); }
};

const QString& DrawingFile() {
    static const TTempDrawing File;
    return File.Name;
}

// Each iteration reads the file into the model and through dxflib with empty callbacks; the best CPU
// times are kept.
void ReadBoth(benchmark::State& State, const QString& File, int Count, double& Ours, double& Plain) {
    const std::string Path = File.toStdString();
    for (auto _ : State) {
        size_t Read = 0;
        Ours = BestOf(Ours, MeasureSpan([&] { Read = TDxfDocument::ReadFile(File)->Entities().size(); }).CpuNs);
        if (Read != size_t(Count)) State.SkipWithError("the entities were not all read");
        Plain = BestOf(Plain, MeasureSpan([&] {
                                  DL_CreationAdapter Empty;
                                  DL_Dxf Dxf;
                                  if (!Dxf.in(Path, &Empty)) State.SkipWithError("dxflib failed");
                              }).CpuNs);
    }
}

void BM_DxfRead100k(benchmark::State& State) {
    EnsureBenchApp();
    const QString File = DrawingFile();
    double Ours = 0, Plain = 0;
    ReadBoth(State, File, EntityCount, Ours, Plain);
    Report(State, "read 100k entities (dxflib, empty callbacks)", Ours, Plain);
}
BENCHMARK(BM_DxfRead100k)->Iterations(5)->Unit(benchmark::kMillisecond);

// A value of /proc/self/status in kB ("VmHWM", "VmRSS").
long StatusKb(const char* Name) {
    std::ifstream F("/proc/self/status");
    std::string Line;
    const std::string Key = std::string(Name) + ":";
    while (std::getline(F, Line))
        if (Line.rfind(Key, 0) == 0) return std::stol(Line.substr(Key.size()));
    return 0;
}

// The peak memory the work adds, in bytes: run in a child process, its high-water mark less what it held
// when it began.
double PeakBytes(const std::function<void()>& Work) {
    int Pipe[2];
    if (pipe(Pipe) != 0) return 0;
    const pid_t Child = fork();
    if (Child == 0) {
        close(Pipe[0]);
        const long Before = StatusKb("VmRSS");
        Work();
        const long Peak = StatusKb("VmHWM") - Before;
        (void)!write(Pipe[1], &Peak, sizeof Peak);
        _exit(0);
    }
    close(Pipe[1]);
    long Peak = 0;
    if (read(Pipe[0], &Peak, sizeof Peak) != sizeof Peak) Peak = 0;
    close(Pipe[0]);
    waitpid(Child, nullptr, 0);
    return double(Peak) * 1024;
}

void BM_DxfRead1M(benchmark::State& State) {
    EnsureBenchApp();
    constexpr int Count = 1000000;
    const QString File = QDir::tempPath() + QStringLiteral("/ard_dxf_bench_1m_%1.dxf").arg(QCoreApplication::applicationPid());
    MakeDrawing(Count)->WriteFile(File);
    struct TRemove {
        QString F;
        ~TRemove() { QFile::remove(F); }
    } Remove{File};
    const std::string Path = File.toStdString();
    const double FileBytes = double(QFileInfo(File).size());
    double Ours = 0, Plain = 0;
    ReadBoth(State, File, Count, Ours, Plain);
    const double OursPeak = PeakBytes([&] { benchmark::DoNotOptimize(TDxfDocument::ReadFile(File)->Entities().size()); });
    const double PlainPeak = PeakBytes([&] {
        DL_CreationAdapter Empty;
        DL_Dxf Dxf;
        Dxf.in(Path, &Empty);
    });
    State.counters["file_mb"] = FileBytes / 1e6;
    State.counters["ours_peak_mb"] = OursPeak / 1e6;
    State.counters["plain_peak_mb"] = PlainPeak / 1e6;
    State.counters["ours_bytes_per_byte"] = OursPeak / FileBytes;
    std::printf("read 1M entities: file %.0f MB, peak memory ours %.0f MB (%.2f bytes a byte), dxflib %.0f MB\n",
                FileBytes / 1e6, OursPeak / 1e6, OursPeak / FileBytes, PlainPeak / 1e6);
    Report(State, "read 1M entities (dxflib, empty callbacks)", Ours, Plain);
}
BENCHMARK(BM_DxfRead1M)->Iterations(3)->Unit(benchmark::kMillisecond);

// fprintf of every tag of the drawing, as a plain writer would.
void PrintTags(const TDxfDocument& D, FILE* F) {
    std::fwrite(D.Prefix().constData(), 1, size_t(D.Prefix().size()), F);
    for (const TDxfSection& S : D.Sections())
        for (const TDxfTag& T : S.Tags) std::fprintf(F, "%3d\n%.*s\n", T.Code, int(T.Value.size()), T.Value.data());
    std::fwrite(D.Trailer().constData(), 1, size_t(D.Trailer().size()), F);
}

void WriteBench(benchmark::State& State, const TDxfDocument& D, const char* What) {
    FILE* Null = std::fopen("/dev/null", "wb");
    double Ours = 0, Plain = 0;
    for (auto _ : State) {
        Ours = BestOf(Ours, MeasureSpan([&] {
                                const QByteArray Bytes = D.Write();
                                std::fwrite(Bytes.constData(), 1, size_t(Bytes.size()), Null);
                            }).CpuNs);
        Plain = BestOf(Plain, MeasureSpan([&] { PrintTags(D, Null); }).CpuNs);
    }
    std::fclose(Null);
    Report(State, What, Ours, Plain);
}

void BM_DxfWriteBack100k(benchmark::State& State) {
    EnsureBenchApp();
    const auto D = TDxfDocument::ReadFile(DrawingFile());
    WriteBench(State, *D, "write back the 100k drawing read (fprintf of its tags)");
}
BENCHMARK(BM_DxfWriteBack100k)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_DxfWriteNew100k(benchmark::State& State) {
    EnsureBenchApp();
    const auto D = MakeDrawing();
    WriteBench(State, *D, "write a new 100k drawing (fprintf of its tags)");
}
BENCHMARK(BM_DxfWriteNew100k)->Iterations(5)->Unit(benchmark::kMillisecond);
} // namespace
