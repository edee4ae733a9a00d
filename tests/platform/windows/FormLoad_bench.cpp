// Reading a form resource of 500 components (panels holding labels that size themselves to their text,
// and edits) against tokenizing the same text with a trivial tokenizer. Each run prints both times and
// their ratio.
#include "BenchApp.h"

#include "platform/controls/PlatformControls.h"
#include "platform/core/FormResources.h"
#include "platform/forms/Forms.h"

#include <benchmark/benchmark.h>

#include <chrono>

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

// The least a reader must do: walk the text once, cutting it into words, numbers, strings and symbols.
int Tokenize(const QString& S) {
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
    double Read = 0, Tok = 0;
    int Components = 0;
    for (auto _ : State) {
        constexpr int Rounds = 5;
        auto T0 = std::chrono::steady_clock::now();
        for (int R = 0; R < Rounds; ++R) {
            auto* F = new TForm(nullptr, TCustomForm::TCreateNew{});
            ReadComponentFromText(Text, F);
            Components = F->ComponentCount();
            delete F;
        }
        Read = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - T0).count() / Rounds;
        constexpr int TokRounds = 200;
        T0 = std::chrono::steady_clock::now();
        int Tokens = 0;
        for (int R = 0; R < TokRounds; ++R) Tokens += Tokenize(Text);
        benchmark::DoNotOptimize(Tokens);
        Tok = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - T0).count() / TokRounds;
    }
    State.counters["components"] = Components;
    State.counters["read_us"] = Read;
    State.counters["tokenize_us"] = Tok;
    State.counters["ratio"] = Read / Tok;
}
BENCHMARK(BM_FormResource500)->Unit(benchmark::kMillisecond)->Iterations(3);
