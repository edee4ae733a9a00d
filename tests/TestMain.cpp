#include "TestSupport.h"
#include "TestSkips.h"

#include "platform/core/Modules.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
std::unique_ptr<QTemporaryDir> ConfigDir;
std::vector<std::unique_ptr<QTemporaryDir>> TempDirs;
// "<test>: <reason>" of every skip and every part gone without, printed at the end.
std::vector<std::string> Skips;

// Kept by the listener: GoogleTest reports a part's result holding the lock its current_test_info() takes.
std::string CurrentTest = "(set-up)";

std::string OneLine(std::string Text) {
    while (!Text.empty() && (Text.back() == '\n' || Text.back() == ' ')) Text.pop_back();
    for (char& C : Text)
        if (C == '\n') C = ' ';
    return Text;
}

class TSkipListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& Info) override {
        CurrentTest = std::string(Info.test_suite_name()) + "." + Info.name();
    }
    void OnTestEnd(const testing::TestInfo&) override { CurrentTest = "(set-up)"; }
    void OnTestPartResult(const testing::TestPartResult& Result) override {
        if (Result.skipped()) Skips.push_back(CurrentTest + ": " + OneLine(Result.message()));
    }
};
}  // namespace

bool TestsUnderCi() {
    const char* Ci = std::getenv("CI");
    return Ci && std::strcmp(Ci, "true") == 0;
}

void TestMissingPart(const std::string& Reason) {
    if (TestsUnderCi()) {
        ADD_FAILURE() << "CI=true, and the test needs what is missing:\n" << Reason;
        return;
    }
    std::printf("[  MISSING ] %s\n", Reason.c_str());
    Skips.push_back(CurrentTest + " (in part): " + OneLine(Reason));
}

__attribute__((weak)) void ArdTestInitialize() { InitializePlatform(); }

QString TestConfigFolder() { return ConfigDir->path(); }

QString TestTempFolder() {
    TempDirs.push_back(std::make_unique<QTemporaryDir>());
    return TempDirs.back()->path();
}

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LANG", "pl_PL.UTF-8", 1);
    ConfigDir = std::make_unique<QTemporaryDir>();
    setenv("XDG_CONFIG_HOME", ConfigDir->path().toLocal8Bit().constData(), 1);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));

    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new TSkipListener);
    int Result;
    {
        QApplication App(argc, argv);
        ArdTestInitialize();
        Result = RUN_ALL_TESTS();
        FinalizeModules();
    }
    TempDirs.clear();
    ConfigDir.reset();
    // The reasons where a reader of CI's output looks: CTest keeps the output of a skipped entry in its
    // log (scripts/test prints these lines from there).
    for (const std::string& Skip : Skips) std::printf("SKIPPED TEST %s\n", Skip.c_str());
    std::fflush(stdout);
    if (Result == 0 && !Skips.empty()) return SkippedExitCode;
    return Result;
}
