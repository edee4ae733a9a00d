// The replay driver of the ordinary build: feeds every file of the folders (or files) given to the
// target's entry point, as libFuzzer would, so that the test suite runs each seed and each input that
// once failed. A sanitizer report or an abort fails the test.
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
}  // namespace

int main(int Argc, char** Argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&Argc, &Argv);
    int Inputs = 0, Errors = 0;
    for (int I = 1; I < Argc; ++I) {
        const QString Path = QString::fromLocal8Bit(Argv[I]);
        if (QFileInfo(Path).isDir()) {
            const QStringList Names = QDir(Path).entryList(QDir::Files, QDir::Name);
            for (const QString& N : Names) {
                Errors += Run(QDir(Path).filePath(N));
                ++Inputs;
            }
        } else {
            Errors += Run(Path);
            ++Inputs;
        }
    }
    FuzzShutDown();
    std::printf("%d inputs replayed\n", Inputs);
    return Errors == 0 && Inputs > 0 ? 0 : 1;
}
