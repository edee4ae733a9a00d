/*
 * Finds a compiled-in file by name and serves its bytes as a read-only memory stream. FindResource
 * picks the path, with Matches judging each candidate; the constructor then loads the file whole
 * into FData and points the base class at that buffer, so later reads need no open file.
 */
#include "ResourceStream.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

IMPLEMENT_CLASS(TResourceStream, TCustomMemoryStream)

namespace {
bool Matches(const QString& Path, const String& ResName, const String& ResType) {
    const QFileInfo Info(Path);
    if (!ResType.isEmpty() && Info.suffix().compare(ResType, Qt::CaseInsensitive) != 0) return false;
    if (ResName.contains(QLatin1Char('/'))) {
        // A path tail must end at a folder boundary.
        if (!Path.endsWith(ResName, Qt::CaseInsensitive)) return false;
        // Index of the character in front of the tail. For ":/platform/core/x.dfm" (21 characters)
        // and "core/x.dfm" (10) it is 10, a slash, so the path matches; ":/platform/score/x.dfm"
        // has an "s" there and fails.
        const qsizetype Before = Path.size() - ResName.size() - 1;
        return ResName.startsWith(QLatin1Char('/')) || (Before >= 0 && Path.at(Before) == QLatin1Char('/'));
    }
    return Info.fileName().compare(ResName, Qt::CaseInsensitive) == 0 ||
           Info.completeBaseName().compare(ResName, Qt::CaseInsensitive) == 0;
}
}  // namespace

String TResourceStream::FindResource(const String& ResName, const String& ResType) {
    if (ResName.isEmpty()) return String();
    if (ResName.startsWith(QLatin1String(":/"))) {
        const QFileInfo Info(ResName);
        // Passing the file's own name makes the name test succeed, so only ResType decides.
        if (Info.isFile() && Matches(ResName, Info.fileName(), ResType)) return ResName;
        return String();
    }
    QStringList Found;
    QDirIterator It(QStringLiteral(":/"), QDir::Files, QDirIterator::Subdirectories);
    while (It.hasNext()) {
        const QString Path = It.next();
        if (Matches(Path, ResName, ResType)) Found.append(Path);
    }
    if (Found.isEmpty()) return String();
    // The iterator promises no order, so the smallest path is picked.
    return *std::min_element(Found.begin(), Found.end());
}

TResourceStream::TResourceStream(const String& ResName, const String& ResType) {
    FPath = FindResource(ResName, ResType);
    QFile File(FPath);
    if (FPath.isEmpty() || !File.open(QIODevice::ReadOnly))
        throw EResNotFound(QStringLiteral("Resource %1 not found").arg(ResName));
    FData = File.readAll();
    SetPointer(FData.data(), FData.size());
}

int32_t TResourceStream::Write(const void*, int32_t) {
    throw EStreamError(QStringLiteral("Can't write to a read-only resource stream"));
}
