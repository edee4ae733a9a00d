#pragma once
// The DWG and DXF samples from other programs (../shared/cad-samples beside the main checkout).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

// The .dwg files of the samples' folder (CadSamplesFolder), sorted; none without the folder.
QStringList CadSampleDwgs();

// What a DXF holds, read by a plain scan of its tags (independent of the DXF reader): the layers with
// their on state, and the entities of the ENTITIES section counted by type.
struct TDxfSummary {
    std::vector<std::pair<std::string, bool>> Layers;   // sorted by name (UTF-8 or the file's code page)
    std::map<QString, int> Entities;
};
TDxfSummary SummariseDxf(const QByteArray& Dxf);
