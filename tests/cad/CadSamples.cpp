/*
 * Finds the sample drawings on disk, and separately reduces DXF text to its layers and entity
 * counts. The scan takes lines in pairs, a group code then its value, and acts only on code 0,
 * with the current section deciding what an object counts as.
 */
#include "CadSamples.h"
#include "CadTestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

QStringList CadSampleDwgs()
{
    const QString Folder = CadSamplesFolder();
    // An empty path would make QDir list the working directory.
    if (Folder.isEmpty()) return {};
    QStringList Files;
    for (const QFileInfo& Info : QDir(Folder).entryInfoList({QStringLiteral("*.dwg")}, QDir::Files, QDir::Name))
        Files << Info.filePath();
    return Files;
}

TDxfSummary SummariseDxf(const QByteArray& Dxf)
{
    TDxfSummary Summary;
    const QList<QByteArray> Lines = Dxf.split('\n');
    QByteArray Section, Table;
    for (qsizetype I = 0; I + 1 < Lines.size(); I += 2) {
        const int Code = Lines[I].trimmed().toInt();
        const QByteArray Value = Lines[I + 1].endsWith('\r') ? Lines[I + 1].chopped(1) : Lines[I + 1];
        if (Code != 0) continue;
        if (Value == "SECTION" && I + 3 < Lines.size()) Section = Lines[I + 3].trimmed();
        else if (Value == "ENDSEC") Section.clear();
        else if (Section == "ENTITIES" && Value != "ENDSEC" && Value != "VERTEX" && Value != "SEQEND"
                 && Value != "ATTRIB")
            ++Summary.Entities[QString::fromLatin1(Value)];
        else if (Section == "TABLES" && Value == "LAYER") {
            // The record's name (2) and colour (62, negative when off) up to the next object.
            QString Name;
            bool On = true, Named = false;
            // Looks ahead without moving I; the outer loop passes these pairs again and skips
            // their nonzero codes.
            for (qsizetype K = I + 2; K + 1 < Lines.size(); K += 2) {
                const int C = Lines[K].trimmed().toInt();
                const QByteArray V = Lines[K + 1].trimmed();
                if (C == 0) break;
                if (C == 2 && !Named) { Name = QString::fromLatin1(V); Named = true; }
                if (C == 62) On = V.toInt() >= 0;
            }
            if (Named) Summary.Layers.emplace_back(Name.toStdString(), On);
        }
    }
    // Pairs sort by name, then off before on, so file order doesn't matter.
    std::sort(Summary.Layers.begin(), Summary.Layers.end());
    return Summary;
}
