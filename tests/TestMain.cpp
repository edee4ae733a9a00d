#include "TestSupport.h"

#include "platform/core/Modules.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {
std::unique_ptr<QTemporaryDir> ConfigDir;
std::vector<std::unique_ptr<QTemporaryDir>> TempDirs;
}  // namespace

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
    int Result;
    {
        QApplication App(argc, argv);
        ArdTestInitialize();
        Result = RUN_ALL_TESTS();
        FinalizeModules();
    }
    TempDirs.clear();
    ConfigDir.reset();
    return Result;
}
