// The test main's handling of tests that need something missing, as CTest and CI see it: this program
// run again on its own (the disabled suite below, which only these runs start), with CI unset and with
// CI=true.
#include "TestSkips.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(DISABLED_TestSkipsSubject, NeedsWhatIsMissing) {
    SKIP_MISSING() << "the sample tool is not installed";
    ADD_FAILURE() << "ran on past its skip";
}

TEST(DISABLED_TestSkipsSubject, GoesWithoutAPart) {
    TestMissingPart("the sample folder is absent: its part is not checked");
    SUCCEED();
}

TEST(DISABLED_TestSkipsSubject, Passes) { SUCCEED(); }

struct TRun {
    int Exit = -1;
    QString Output;
};

TRun RunSelf(const QString& Filter, bool UnderCi) {
    char Exe[4096] = {};
    EXPECT_GT(::readlink("/proc/self/exe", Exe, sizeof(Exe) - 1), 0);
    QProcess P;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.remove(QStringLiteral("CI"));
    if (UnderCi) Env.insert(QStringLiteral("CI"), QStringLiteral("true"));
    P.setProcessEnvironment(Env);
    P.setProcessChannelMode(QProcess::MergedChannels);
    P.start(QString::fromLocal8Bit(Exe),
            {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + Filter});
    EXPECT_TRUE(P.waitForFinished(120000));
    return {P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1, QString::fromLocal8Bit(P.readAll())};
}

// Elsewhere than CI: the program passes with its skips counted (exit 77, CTest's "Skipped") and names
// each skipped test with its reason; a program with nothing skipped exits 0.
TEST(TestSkips, ElsewhereASkipIsCountedAndItsReasonPrinted) {
    const TRun Skip = RunSelf(QStringLiteral("DISABLED_TestSkipsSubject.NeedsWhatIsMissing"), false);
    EXPECT_EQ(Skip.Exit, SkippedExitCode) << Skip.Output.toStdString();
    EXPECT_TRUE(Skip.Output.contains(
        QStringLiteral("SKIPPED TEST DISABLED_TestSkipsSubject.NeedsWhatIsMissing: the sample tool is not installed")))
        << Skip.Output.toStdString();
    const TRun Part = RunSelf(QStringLiteral("DISABLED_TestSkipsSubject.GoesWithoutAPart"), false);
    EXPECT_EQ(Part.Exit, SkippedExitCode) << Part.Output.toStdString();
    EXPECT_TRUE(Part.Output.contains(QStringLiteral(
        "SKIPPED TEST DISABLED_TestSkipsSubject.GoesWithoutAPart (in part): the sample folder is absent")))
        << Part.Output.toStdString();
    const TRun Pass = RunSelf(QStringLiteral("DISABLED_TestSkipsSubject.Passes"), false);
    EXPECT_EQ(Pass.Exit, 0) << Pass.Output.toStdString();
    EXPECT_FALSE(Pass.Output.contains(QStringLiteral("SKIPPED TEST"))) << Pass.Output.toStdString();
}

// Under CI (CI=true) a missing requirement fails the program, naming what is missing, whether the whole
// test or a part of it needed it; the tests beside it still pass.
TEST(TestSkips, UnderCiAMissingRequirementFailsNamingIt) {
    for (const char* Name : {"NeedsWhatIsMissing", "GoesWithoutAPart"}) {
        SCOPED_TRACE(Name);
        const TRun Run = RunSelf(QStringLiteral("DISABLED_TestSkipsSubject.%1:DISABLED_TestSkipsSubject.Passes").arg(QLatin1String(Name)), true);
        EXPECT_EQ(Run.Exit, 1) << Run.Output.toStdString();
        EXPECT_TRUE(Run.Output.contains(QStringLiteral("CI=true, and the test needs what is missing:")))
            << Run.Output.toStdString();
        EXPECT_TRUE(Run.Output.contains(QStringLiteral("[  FAILED  ] DISABLED_TestSkipsSubject.%1").arg(QLatin1String(Name))))
            << Run.Output.toStdString();
        EXPECT_TRUE(Run.Output.contains(QStringLiteral("[       OK ] DISABLED_TestSkipsSubject.Passes"))) << Run.Output.toStdString();
        EXPECT_FALSE(Run.Output.contains(QStringLiteral("SKIPPED TEST"))) << Run.Output.toStdString();
    }
}

}  // namespace
