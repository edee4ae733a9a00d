/*
 * Turns an open request into a URL and passes it to the installed hook or, with none set, to the
 * desktop. The verb and File are checked first, and a request refused there does not reach the
 * hook. File is taken as a URL or as a path by its scheme, and the outcome comes back as a number
 * packed into the pointer-typed result. The hook is shared by the whole process.
 */
#include "Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace {
TShellHook& Hook() {
    static TShellHook H;
    return H;
}

HINSTANCE Result(int Code) { return reinterpret_cast<HINSTANCE>(intptr_t(Code)); }

// A scheme of two letters or more: "C:\x" is a drive, not a scheme.
bool HasScheme(const QString& File) {
    const qsizetype Colon = File.indexOf(u':');
    if (Colon < 2) return false;
    for (qsizetype I = 0; I < Colon; ++I) {
        const QChar C = File[I];
        // The 0x7F test keeps out letters beyond ASCII, which isLetterOrNumber accepts. A slash
        // before the colon fails too, so "docs/a:b" is a path.
        if (!(C.isLetterOrNumber() || C == u'+' || C == u'-' || C == u'.') || C.unicode() > 0x7F) return false;
    }
    return File[0].isLetter();
}
}  // namespace

void SetShellHook(TShellHook H) { Hook() = std::move(H); }

HINSTANCE ShellExecute(HWND Wnd, const QString& Operation, const QString& File, const QString& Parameters,
                       const QString& Directory, int ShowCmd) {
    if (File.trimmed().isEmpty()) return Result(SE_ERR_FNF);
    if (!Operation.isEmpty() && Operation.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0)
        return Result(SE_ERR_NOASSOC);
    TShellRequest R{Wnd, Operation, File, Parameters, Directory, ShowCmd, QUrl()};
    if (HasScheme(File)) {
        R.Url = QUrl(File, QUrl::TolerantMode);
        if (!R.Url.isValid()) return Result(SE_ERR_FNF);
        if (R.Url.isLocalFile() && !QFileInfo::exists(R.Url.toLocalFile())) return Result(SE_ERR_FNF);
    } else {
        // Paths may come in the host's form, with backslashes.
        QString Path = QString(File).replace(u'\\', u'/');
        if (QFileInfo(Path).isRelative() && !Directory.isEmpty())
            Path = QDir(QString(Directory).replace(u'\\', u'/')).filePath(Path);
        const QFileInfo Info(Path);
        if (!Info.exists()) return Result(Info.dir().exists() ? SE_ERR_FNF : SE_ERR_PNF);
        R.Url = QUrl::fromLocalFile(Info.absoluteFilePath());
    }
    bool Opened;
    if (Hook()) {
        // Runs a copy, so a hook that calls SetShellHook does not destroy the function it is
        // running in.
        TShellHook H = Hook();
        Opened = H(R);
    } else {
        Opened = QDesktopServices::openUrl(R.Url);
    }
    return Result(Opened ? ShellExecuteSuccess : SE_ERR_NOASSOC);
}
