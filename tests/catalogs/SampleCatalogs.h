#pragma once
// The sample catalogue folder the tests run on, made by tools/make_sample_catalogs.py from the sources.
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include "TestPaths.h"

// Runs the generator into Dir with its Options: Dir's path with a trailing '/', empty when the generator
// failed.
inline QString MakeSampleCatalogs(const QTemporaryDir& Dir, const QStringList& Options = {}) {
    QProcess P;
    P.start(Python3(),
            QStringList{SourcePath("/tools/make_sample_catalogs.py")} + Options + QStringList{Dir.path()});
    // A bound only a hung generator reaches: beside a loaded test run it takes many times its second.
    return P.waitForFinished(180000) && P.exitCode() == 0 ? Dir.path() + QLatin1Char('/') : QString();
}

// The lines the generator's own reader prints for File with Option ("--read": the items; "--rows": the
// rows of pipes and of valves with presets); empty when it failed to read the file.
inline QStringList GeneratorLines(const QString& Option, const QString& File) {
    QProcess P;
    P.start(Python3(), {SourcePath("/tools/make_sample_catalogs.py"), Option, File});
    // A bound only a hung reader reaches: a read that takes a second on an idle machine took 8 to 19 s
    // beside a test run at load 3 a core.
    if (!P.waitForFinished(180000) || P.exitStatus() != QProcess::NormalExit || P.exitCode() != 0) return {};
    return QString::fromUtf8(P.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The generator's "--rows" lines by item symbol (their second field), each item's lines in their order: a
// catalogue saves its items in its own order.
inline std::map<QString, QStringList> RowsByItem(const QStringList& Lines) {
    std::map<QString, QStringList> Items;
    for (const QString& Line : Lines) Items[Line.section(QLatin1Char('\t'), 1, 1)] << Line;
    return Items;
}
