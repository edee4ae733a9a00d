#pragma once
// What the document's parts share inside the library: the indexes and the hatch being built.
#include "cad/DxfDocument.h"

#include <QHash>

struct TDxfDocument::TIndex {
    bool TablesValid = false;
    bool BlocksValid = false;
    bool EntitiesValid = false;
    bool HandlesValid = false;
    std::vector<TDxfLayer> Layers;
    std::vector<TDxfLinetype> Linetypes;
    std::vector<TDxfTextStyle> TextStyles;
    std::vector<TDxfBlockRecord> BlockRecords;
    // Where each table's ENDTAB is (section, tag), by table name, and the table object's handle.
    QHash<QByteArray, std::pair<TDxfRange, uint64_t>> TableEnds;
    // Upper-case name to index, the first of equal names.
    QHash<QString, int> LayerNames, LinetypeNames, StyleNames, BlockNames;
    std::vector<TDxfBlock> Blocks;
    std::vector<TDxfEntity> Entities;
    std::unordered_map<uint64_t, TDxfRange> Handles;
};

struct TDxfDocument::THatch {
    std::vector<TDxfTag> Tags;          // the edges written so far
    std::vector<size_t> PathEdgeCount;  // index in Tags of each path's edge count (group 93)
    size_t Paths = 0;
    int Edges = 0;
};

// Case-insensitive equality of DXF names.
bool DxfSameName(const QString& A, const QString& B);
// The number as DXF text: integers plain, reals in the shortest form that reads back exactly.
QByteArray DxfFormatInt(int64_t Value);
QByteArray DxfFormatDouble(double Value);
