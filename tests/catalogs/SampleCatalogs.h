#pragma once
// The sample catalogue folder the tests run on, made by tools/make_sample_catalogs.py (the test binary
// that includes this defines ARD_SOURCE_DIR).
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// Runs the generator into Dir with its Options: Dir's path with a trailing '/', empty when the generator
// failed.
inline QString MakeSampleCatalogs(const QTemporaryDir& Dir, const QStringList& Options = {}) {
    QProcess P;
    P.start(QStringLiteral("python3"),
            QStringList{QStringLiteral(ARD_SOURCE_DIR "/tools/make_sample_catalogs.py")} + Options + QStringList{Dir.path()});
    return P.waitForFinished(60000) && P.exitCode() == 0 ? Dir.path() + QLatin1Char('/') : QString();
}
