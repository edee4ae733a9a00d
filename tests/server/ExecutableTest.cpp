// The installed executables look for their shared libraries only where the system keeps them: started
// from a folder that holds files named like those libraries, they still start.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "TestPaths.h"

namespace {
struct TExecutableCase {
    const char* Exe;
    const char* Banner;  // the start of what --help prints
};

const TExecutableCase ExecutableCases[] = {
    {ArdPath::ServerExe, "Usage: ArdDO16_32Server"},
    {ArdPath::HostExe, "Usage: ard-host"},
};

TEST(Executables, IgnoreLibrariesInTheWorkingFolder) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    // Not libraries at all: a loader that looked here would fail on the first one it needs.
    for (const char* Name : {"libQt6Core.so.6", "libQt6Gui.so.6", "libQt6Widgets.so.6", "libQt6DBus.so.6",
                             "libQt6PrintSupport.so.6", "libstdc++.so.6", "libc.so.6", "libm.so.6", "libgcc_s.so.1"}) {
        QFile F(Dir.filePath(QString::fromLatin1(Name)));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("not a library\n");
    }
    for (const TExecutableCase& C : ExecutableCases) {
        SCOPED_TRACE(C.Exe);
        QProcess P;
        P.setWorkingDirectory(Dir.path());
        P.start(QString::fromLocal8Bit(C.Exe), {QStringLiteral("--help")});
        ASSERT_TRUE(P.waitForFinished(30000));
        const QByteArray Out = P.readAllStandardOutput() + P.readAllStandardError();
        EXPECT_EQ(P.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(P.exitCode(), 0) << Out.toStdString();
        EXPECT_TRUE(Out.startsWith(C.Banner)) << Out.toStdString();
    }
}
}  // namespace
