// Reading a form resource of 500 components (panels holding labels that size themselves to their text,
// and edits) against tokenizing the same text with a trivial tokenizer. Each run prints both times and
// their ratio, by the wall clock and in CPU time (the best read and the best span of tokenizing passes).
#include "BenchApp.h"

#include "platform/controls/PlatformControls.h"
#include "platform/core/FormResources.h"
#include "platform/forms/Forms.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {
QString BenchFormText() {
    QString T = QStringLiteral("object BenchForm: TForm\n  Left = 0\n  Top = 0\n  Width = 800\n  Height = 600\n"
                               "  Caption = 'Formularz próbny'\n");
    int N = 0;
    for (int P = 0; P < 100; ++P) {
        T += QStringLiteral("  object Panel%1: TPanel\n    Left = %2\n    Top = %3\n    Width = 150\n    Height = 60\n")
                 .arg(++N)
                 .arg((P % 5) * 155)
                 .arg((P / 5) * 62);
        for (int I = 0; I < 2; ++I) {
            T += QStringLiteral("    object Label%1: TLabel\n      Left = 4\n      Top = %2\n"
                                "      Caption = 'Średnica przyłącza %1 [mm]'\n    end\n")
                     .arg(++N)
                     .arg(4 + I * 26);
            T += QStringLiteral("    object Edit%1: TEdit\n      Left = 80\n      Top = %2\n      Width = 60\n"
                                "      Height = 21\n      Text = 'Wartość %1'\n    end\n")
                     .arg(++N)
                     .arg(2 + I * 26);
        }
        T += QStringLiteral("  end\n");
    }
    return T + QStringLiteral("end\n");
}

// The loop below is placed at the start of a cache line: where the linker put it moved its time by a
// fifth between builds. Kept out of line and out of the optimiser's sight, so that each pass runs.
#if defined(__clang__)
#define ARD_PINNED_LOOP __attribute__((noinline, aligned(64)))
#else
#define ARD_PINNED_LOOP __attribute__((noipa, aligned(64), optimize("align-loops=64")))
#endif

// The least a reader must do: walk the text once, cutting it into words, numbers, strings and symbols.
ARD_PINNED_LOOP int Tokenize(const QString& S) {
    int Tokens = 0;
    const QChar* P = S.constData();
    const QChar* End = P + S.size();
    while (P < End) {
        const char16_t C = P->unicode();
        if (C == u' ' || C == u'\n' || C == u'\r') {
            ++P;
        } else if ((C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || C == u'_') {
            while (P < End && (P->isLetterOrNumber() || *P == u'_' || *P == u'.')) ++P;
            ++Tokens;
        } else if (C >= u'0' && C <= u'9') {
            while (P < End && P->isDigit()) ++P;
            ++Tokens;
        } else if (C == u'\'') {
            ++P;
            while (P < End && *P != u'\'') ++P;
            ++P;
            ++Tokens;
        } else {
            ++P;
            ++Tokens;
        }
    }
    return Tokens;
}
}  // namespace

static void BM_FormResource500(benchmark::State& State) {
    EnsureBenchApp();
    InitializePlatformControls();
    const QString Text = BenchFormText();
    // The best read and the best tokenizing span of all the iterations (the least disturbed by other
    // work: on a busy machine an average over a few reads measured mostly that work).
    TBenchSpan Read{1e300, 1e300}, Tok{1e300, 1e300};
    const auto Keep = [](TBenchSpan& Best, const TBenchSpan& One) {
        Best = {std::min(Best.WallNs, One.WallNs), std::min(Best.CpuNs, One.CpuNs)};
    };
    int Components = 0;
    for (auto _ : State) {
        constexpr int Rounds = 5;
        // Only the reading is timed: the empty form is made before, and freed after.
        for (int I = 0; I < Rounds; ++I) {
            auto* F = new TForm(nullptr, TCustomForm::TCreateNew{});
            Keep(Read, MeasureSpan([&] { ReadComponentFromText(Text, F); }));
            Components = F->ComponentCount();
            delete F;
        }
        // Tokenizing timed in spans of ten passes, about as long as one read: a span much shorter than
        // the other would be the likelier of the two to fall wholly in a quiet (or turbo) moment.
        constexpr int TokSpans = 20, TokPasses = 10;
        int Tokens = 0;
        for (int I = 0; I < TokSpans; ++I) {
            TBenchSpan T = MeasureSpan([&] {
                for (int J = 0; J < TokPasses; ++J) {
                    Tokens += Tokenize(Text);
                    benchmark::ClobberMemory();
                }
            });
            T.WallNs /= TokPasses;
            T.CpuNs /= TokPasses;
            Keep(Tok, T);
        }
        benchmark::DoNotOptimize(Tokens);
    }
    State.counters["components"] = Components;
    State.counters["read_us"] = Read.WallNs / 1000;
    State.counters["tokenize_us"] = Tok.WallNs / 1000;
    State.counters["ratio"] = Read.WallNs / Tok.WallNs;
    State.counters["read_cpu_us"] = Read.CpuNs / 1000;
    State.counters["tokenize_cpu_us"] = Tok.CpuNs / 1000;
    State.counters["cpu_ratio"] = Read.CpuNs / Tok.CpuNs;
}
BENCHMARK(BM_FormResource500)->Unit(benchmark::kMillisecond)->Iterations(5);

// Freeing the form just read, against reading it: each component that goes is told to every other one
// the form owns, so this grows with the square of the count if the telling is not kept cheap.
static void BM_FormFree500(benchmark::State& State) {
    EnsureBenchApp();
    InitializePlatformControls();
    const QString Text = BenchFormText();
    TBenchSpan Read{1e300, 1e300}, Free{1e300, 1e300};
    const auto Keep = [](TBenchSpan& Best, const TBenchSpan& One) {
        Best = {std::min(Best.WallNs, One.WallNs), std::min(Best.CpuNs, One.CpuNs)};
    };
    for (auto _ : State) {
        for (int I = 0; I < 5; ++I) {
            auto* F = new TForm(nullptr, TCustomForm::TCreateNew{});
            Keep(Read, MeasureSpan([&] { ReadComponentFromText(Text, F); }));
            Keep(Free, MeasureSpan([&] { delete F; }));
        }
    }
    State.counters["read_us"] = Read.WallNs / 1000;
    State.counters["free_us"] = Free.WallNs / 1000;
    State.counters["free_ratio"] = Free.WallNs / Read.WallNs;
}
BENCHMARK(BM_FormFree500)->Unit(benchmark::kMillisecond)->Iterations(5);
