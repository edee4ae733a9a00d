// The replay driver of the ordinary build: feeds every file of the folders (or files) given to the
// target's entry point, as libFuzzer would, so that the test suite runs each seed and each input that
// once failed. A sanitizer report or an abort fails the test.
//
//   fuzz_replay_<target> [--only=LIST | --except=LIST] [--slice=K/N] FOLDER|FILE...
//
// LIST is a file of input names (one a line, '#' starts a comment): --only replays just those, --except
// all but those (the inputs slow under the sanitizers replay in the optimised tree, tests/fuzz). --slice
// replays every N-th input of the folders' sorted names from the K-th (1-based), so that CTest spreads a
// large corpus over several entries.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* Argc, char*** Argv);
void FuzzShutDown();

namespace {
int Run(const QString& Path) {
    QFile F(Path);
    if (!F.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(Path));
        return 1;
    }
    const QByteArray Bytes = F.readAll();
    // A block of exactly the input's size, as libFuzzer gives it, so that reads past it are seen.
    auto* Copy = new uint8_t[size_t(Bytes.size()) + (Bytes.isEmpty() ? 1 : 0)];
    std::copy(Bytes.begin(), Bytes.end(), Copy);
    LLVMFuzzerTestOneInput(Copy, size_t(Bytes.size()));
    delete[] Copy;
    return 0;
}

// The names a list file holds; false when it cannot be read.
bool ReadList(const QString& Path, QSet<QString>& Names) {
    QFile F(Path);
    if (!F.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    for (const QByteArray& Line : F.readAll().split('\n')) {
        const qsizetype Hash = Line.indexOf('#');
        const QString Name = QString::fromUtf8(Hash < 0 ? Line : Line.left(Hash)).trimmed();
        if (!Name.isEmpty()) Names.insert(Name);
    }
    return true;
}
}  // namespace

int main(int Argc, char** Argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&Argc, &Argv);
    QSet<QString> Listed;
    bool Only = false, Except = false;
    int Slice = 1, Slices = 1;
    QStringList Paths;
    for (int I = 1; I < Argc; ++I) {
        const QString Arg = QString::fromLocal8Bit(Argv[I]);
        if (Arg.startsWith(QLatin1String("--only=")) || Arg.startsWith(QLatin1String("--except="))) {
            (Arg.startsWith(QLatin1String("--only=")) ? Only : Except) = true;
            if (!ReadList(Arg.section(QLatin1Char('='), 1), Listed)) {
                std::fprintf(stderr, "cannot read the list %s\n", qPrintable(Arg));
                return 1;
            }
        } else if (Arg.startsWith(QLatin1String("--slice="))) {
            const QStringList KN = Arg.section(QLatin1Char('='), 1).split(QLatin1Char('/'));
            Slice = KN.value(0).toInt();
            Slices = KN.value(1).toInt();
            if (KN.size() != 2 || Slices < 1 || Slice < 1 || Slice > Slices) {
                std::fprintf(stderr, "a slice is K/N with 1 <= K <= N: %s\n", qPrintable(Arg));
                return 1;
            }
        } else {
            Paths << Arg;
        }
    }
    if (Only && Except) {
        std::fprintf(stderr, "--only and --except exclude each other\n");
        return 1;
    }
    // The inputs in a fixed order: the folders' files by name, then files named alone.
    QStringList Inputs;
    for (const QString& Path : Paths) {
        if (QFileInfo(Path).isDir()) {
            for (const QString& N : QDir(Path).entryList(QDir::Files, QDir::Name)) Inputs << QDir(Path).filePath(N);
        } else {
            Inputs << Path;
        }
    }
    int Replayed = 0, Errors = 0, Index = 0;
    for (const QString& Input : Inputs) {
        const bool InList = Listed.contains(QFileInfo(Input).fileName());
        if ((Only && !InList) || (Except && InList)) continue;
        if (Index++ % Slices != Slice - 1) continue;
        Errors += Run(Input);
        ++Replayed;
    }
    FuzzShutDown();
    std::printf("%d inputs replayed\n", Replayed);
    // A listed name that matches no input is a stale list (the replay of the listed inputs is given every
    // folder they can be in).
    if (Only) {
        QSet<QString> Seen;
        for (const QString& Input : Inputs) Seen.insert(QFileInfo(Input).fileName());
        for (const QString& Name : Listed)
            if (!Seen.contains(Name)) {
                std::fprintf(stderr, "listed input %s is not among the inputs\n", qPrintable(Name));
                ++Errors;
            }
    }
    return Errors == 0 && Replayed > 0 ? 0 : 1;
}
