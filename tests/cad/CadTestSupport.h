#pragma once
// Shared by the CAD tests: the sample drawings beside the project and the independent DXF reader (Debian's
// ezdxf, run by the system's Python).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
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
// The lines, each ended by a line break (an expectation's difference shows line by line).
std::string JoinedLines(const std::vector<std::string>& Lines);
// ezdxf's records of one file other than its linetypes and text styles, once recover has read the file
// without an exception, errors or fixes (failures are reported to the test).
std::vector<std::string> EzdxfRecordsWithoutStyles(const QString& File);

QByteArray ReadAll(const QString& FileName);
void WriteAll(const QString& FileName, const QByteArray& Bytes);

class TDxfDocument;
// A drawing in lines that two writers of the same model agree on (layers, linetypes, styles, blocks and
// the entities of each block, model space and paper space with their layer, colour and geometry; the
// extended data of each; application ids, dimension styles, views, UCSs; XRECORDs, variables, groups
// and multiline styles by their dictionary path), to compare a drawing with what a DWG written from it
// reads back as.
QStringList Dump(const TDxfDocument& Doc);
// The DWG helper's packages are installed (Node runs them).
bool DwgReaderReady();
// A stand-in DWG helper in a new folder (with empty package folders): its first engine takes the process
// down (an abort, the drawing's doing); asked for the second one it writes Dxf and answers a partial
// reading leaving out "paper space". With Crashes 0 or more, the process is killed under the first engine
// (SIGKILL, as by a user or the system) that many times (over all processes of the helper), then the
// first engine reads whole (writes Dxf as libredwg).
QString CrashingDwgHelper(const QByteArray& Dxf, int Crashes = -1);
// libredwg-web's own reader's error code for each file (tests/cad/dwg_check.mjs under Node): the helper
// converts what it can even with a CRC error, so its code is asked for directly.
std::map<QString, int> LibreDwgErrors(const QStringList& Files);
// libredwg-web's own reading of each file's layers (tests/cad/dwg_layers.mjs, its convert() as programs
// built on it read): "file|name|colour index|off" lines.
QStringList LibreDwgLayers(const QStringList& Files);

// GDAL's CAD driver (Debian's gdal-bin, ogrinfo) as one more independent DWG reader.
bool GdalAvailable();
// What `ogrinfo -ro -al` made of a file: opened with the CAD driver, its layers, and its features by
// "layer kind" (the driver's cadgeom_type, "CADLine", ...).
struct TGdalCadRead {
    bool Opened = false;
    QStringList Layers;
    std::map<QString, int> Features;
    QString Output;   // standard error and the layer lines, for a failure's message
};
TGdalCadRead GdalCadRead(const QString& File);
// The drawing's model-space entities as the CAD driver gives them, by "layer kind" under its names: an
// insert's block entities (nested ones too; none of a block of one entity) under the insert's layer;
// attributes, 2D polylines, hatches and traces left out; rays, construction lines and polyface meshes as
// "CADUnknown"; nothing from the first dimension, leader, insert array, polygon mesh or other kind it
// does not read on (StoppedAt).
std::map<QString, int> GdalCadKinds(const TDxfDocument& Doc, QString* StoppedAt = nullptr);
struct TDxfEntity;
// An entity of a kind the driver does not read on from.
bool GdalStopsAt(const TDxfDocument& Doc, const TDxfEntity& Entity);
// The same counts after each model-space entity, from none to where it stops.
std::vector<std::map<QString, int>> GdalCadPrefixes(const TDxfDocument& Doc);

// Windows-1250 from 0x20 up, as Python's cp1250 decodes it (the five bytes it leaves undefined left out).
QString Windows1250Repertoire();

// A layer of a table drawn at random, in DXF's terms.
struct TRandomLayer {
    QString Name;
    int Color = 7;          // 1..255, negative when off
    QString Linetype;       // "CONTINUOUS" or "DASHED"
    int Flags = 0;          // group 70: 1 frozen, 4 locked
    int LineWeight = -3;    // a lineweight DWG holds
    bool Plot = true;
};
// Layer tables: first those at the edges (no layer, one, a name of one blank, an empty name, names of 255 and 1,000
// characters, names equal but for case, colours, flags and lineweights at their limits), then Random
// tables drawn from Seed of 2 to 60 layers, names of 1 to 40 characters from the whole repertoire (no
// character DXF forbids in a name, no blank at either end, none equal to another in any case). No name
// is "0" or "Defpoints" in any case, the layers a drawing has anyway.
std::vector<std::vector<TRandomLayer>> RandomLayerTables(uint32_t Seed, int Random);
