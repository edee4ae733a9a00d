#pragma once
// Shared by the CAD tests: the sample drawings beside the project and the independent DXF reader (Debian's
// ezdxf, run by the system's Python).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <string>
#include <vector>

// The folder of real drawings beside the project, or empty when it is absent.
QString CadSamplesFolder();

// Runs /usr/bin/python3 with the script text and arguments; the standard output, or empty with Error set.
QByteArray RunPython(const QString& Script, const QStringList& Arguments, QString* Error = nullptr);
bool EzdxfAvailable();

// What ezdxf made of one file: the recover counts and the normalised records.
struct TEzdxfResult {
    int Errors = -1;
    int Fixes = -1;
    std::vector<std::string> Messages;   // "error ..." and "fix ..." lines
    std::string Version;                 // "version AC1015 codepage ANSI_1250"
    std::vector<std::string> Records;
    std::string Exception;
};
// One run of the checker over all the files.
std::map<QString, TEzdxfResult> EzdxfCheck(const QStringList& Files);

QByteArray ReadAll(const QString& FileName);
void WriteAll(const QString& FileName, const QByteArray& Bytes);
