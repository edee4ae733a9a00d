#include "CadTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

QString CadSamplesFolder() {
    // The shared folder sits beside the project's checkout (or beside the folder of work trees).
    for (const char* Rel : {"/../shared/cad-samples", "/../../shared/cad-samples"}) {
        const QString Dir = QDir::cleanPath(QStringLiteral(ARD_SOURCE_DIR) + QLatin1String(Rel));
        if (QFile::exists(Dir + QStringLiteral("/README.md"))) return Dir;
    }
    return {};
}

QByteArray RunPython(const QString& Script, const QStringList& Arguments, QString* Error) {
    QProcess P;
    P.setProgram(QStringLiteral("/usr/bin/python3"));
    P.setArguments(QStringList{QStringLiteral("-c"), Script} + Arguments);
    P.start();
    if (!P.waitForFinished(300000) || P.exitStatus() != QProcess::NormalExit || P.exitCode() != 0) {
        if (Error) *Error = QString::fromUtf8(P.readAllStandardError());
        return {};
    }
    return P.readAllStandardOutput();
}

bool EzdxfAvailable() {
    static const bool Available = !RunPython(QStringLiteral("import ezdxf; print(1)"), {}).isEmpty();
    return Available;
}

std::map<QString, TEzdxfResult> EzdxfCheck(const QStringList& Files) {
    const QString Script = QString::fromUtf8(ReadAll(QStringLiteral(ARD_SOURCE_DIR "/tests/cad/ezdxf_check.py")));
    QString Error;
    const QByteArray Out = RunPython(Script, Files, &Error);
    EXPECT_FALSE(Out.isEmpty()) << Error.toStdString();
    std::map<QString, TEzdxfResult> R;
    TEzdxfResult* Cur = nullptr;
    for (const QByteArray& Line : Out.split('\n')) {
        const std::string L = Line.toStdString();
        if (Line.startsWith("file ")) {
            Cur = &R[QString::fromUtf8(Line.mid(5))];
        } else if (!Cur || Line == "end") {
            Cur = Line == "end" ? nullptr : Cur;
        } else if (Line.startsWith("recover ")) {
            sscanf(L.c_str(), "recover errors=%d fixes=%d", &Cur->Errors, &Cur->Fixes);
        } else if (Line.startsWith("error ") || Line.startsWith("fix ")) {
            Cur->Messages.push_back(L);
        } else if (Line.startsWith("version ")) {
            Cur->Version = L;
        } else if (Line.startsWith("exception ")) {
            Cur->Exception = L;
        } else {
            Cur->Records.push_back(L);
        }
    }
    return R;
}

QByteArray ReadAll(const QString& FileName) {
    QFile F(FileName);
    if (!F.open(QIODevice::ReadOnly)) return {};
    return F.readAll();
}

void WriteAll(const QString& FileName, const QByteArray& Bytes) {
    QFile F(FileName);
    if (F.open(QIODevice::WriteOnly)) F.write(Bytes);
}
