#include "printing/RunFiles.h"

#include "objects/tools/FileTools.h"
#include "platform/core/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <sys/stat.h>

TRunFiles::~TRunFiles() {
    for (const auto& [Part, Target] : FFiles) QFile::remove(Part);
}

String TRunFiles::PartFor(const String& Target) {
    if (Target.isEmpty()) return Target;
    // The save routine's first step: a target that cannot be replaced (a read-only file, a folder missing
    // or read-only) stops the run before anything is written (as root, the part and its rename went through).
    String Why;
    if (!CanReplaceFile(Target, &Why)) throw EFCreateError(Why);
    const QFileInfo Info(Target);
    // Hidden, in the target's folder (a rename within one file system replaces the target at once), and
    // ending in .pdf, which the printer's file output takes as its format.
    QTemporaryFile Part(Info.absolutePath() + QStringLiteral("/.") + Info.fileName() + QStringLiteral(".XXXXXX.pdf"));
    Part.setAutoRemove(false);
    if (!Part.open())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(Part.fileTemplate(), Part.errorString()));
    const String Name = Part.fileName();
    Part.close();
    // The replaced file keeps its permissions; a new one gets what a plain create would give it.
    if (Info.exists()) QFile::setPermissions(Name, QFile::permissions(Target));
    else {
        const mode_t Mask = umask(0);
        umask(Mask);
        chmod(QFile::encodeName(Name).constData(), 0666 & ~Mask);
    }
    FFiles.emplace_back(Name, Target);
    return Name;
}

bool TRunFiles::Commit() {
    bool Ok = true;
    for (const auto& [Part, Target] : FFiles) {
        if (Ok && std::rename(QFile::encodeName(Part).constData(), QFile::encodeName(Target).constData()) == 0) continue;
        Ok = false;
        QFile::remove(Part);
    }
    FFiles.clear();
    return Ok;
}

std::vector<String> TRunFiles::Targets() const {
    std::vector<String> L;
    for (const auto& F : FFiles) L.push_back(F.second);
    return L;
}
