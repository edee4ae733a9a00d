// INI files of many sections, as large bar layouts write them (a section per bar and per item link,
// a dozen values each): written, saved, read back section by section, and saved again after the
// layout's sections are erased.
#include "platform/system/IniFiles.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
void WriteLayout(TMemIniFile& Ini, int Sections) {
    for (int I = 0; I < Sections; ++I) {
        const String S = QStringLiteral("Layout.Bar%1.ItemLink%2").arg(I / 20).arg(I % 20);
        Ini.WriteString(S, QStringLiteral("ItemName"), QStringLiteral("Item%1").arg(I));
        Ini.WriteBool(S, QStringLiteral("BeginGroup"), I % 3 == 0);
        Ini.WriteInteger(S, QStringLiteral("UserDefine"), 0);
        Ini.WriteBool(S, QStringLiteral("Visible"), true);
        Ini.WriteInteger(S, QStringLiteral("UseCount"), I % 7);
        Ini.WriteInteger(S, QStringLiteral("RecentIndex"), -1);
    }
}
}  // namespace

static void BM_IniWriteManySections(benchmark::State& State) {
    QTemporaryDir Dir;
    const String Name = Dir.filePath(QStringLiteral("layout.ini"));
    for (auto _ : State) {
        QFile::remove(Name);
        TMemIniFile Ini(Name);
        WriteLayout(Ini, int(State.range(0)));
        Ini.UpdateFile();
    }
}
BENCHMARK(BM_IniWriteManySections)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);

static void BM_IniReadManySections(benchmark::State& State) {
    QTemporaryDir Dir;
    const String Name = Dir.filePath(QStringLiteral("layout.ini"));
    {
        TMemIniFile Ini(Name);
        WriteLayout(Ini, int(State.range(0)));
        Ini.UpdateFile();
    }
    for (auto _ : State) {
        TMemIniFile Ini(Name);
        QStringList Sections;
        Ini.ReadSections(Sections);
        int64_t Sum = 0;
        for (const String& S : Sections) Sum += Ini.ReadInteger(S, QStringLiteral("UseCount"), 0);
        benchmark::DoNotOptimize(Sum);
    }
}
BENCHMARK(BM_IniReadManySections)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);

// Saving a layout over the file of the last save: its sections erased one by one, then written anew.
static void BM_IniRewriteManySections(benchmark::State& State) {
    QTemporaryDir Dir;
    const String Name = Dir.filePath(QStringLiteral("layout.ini"));
    {
        TMemIniFile Ini(Name);
        WriteLayout(Ini, int(State.range(0)));
        Ini.UpdateFile();
    }
    for (auto _ : State) {
        TMemIniFile Ini(Name);
        QStringList Sections;
        Ini.ReadSections(Sections);
        for (const String& S : Sections)
            if (S.startsWith(QStringLiteral("Layout."))) Ini.EraseSection(S);
        WriteLayout(Ini, int(State.range(0)));
        Ini.UpdateFile();
    }
}
BENCHMARK(BM_IniRewriteManySections)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);
