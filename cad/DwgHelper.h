#pragma once
// DWG drawings are read by a helper program of ours under Node (cad/dwg-helper/dwg2dxf.mjs) over two
// open-source DWG engines; it writes the drawing as DXF, which the DXF reader takes. Conversions are
// kept for the process by a hash of the DWG bytes, as a picture opens its drawing many times.
#include "cad/DxfDocument.h"

#include <QByteArray>
#include <QString>

// Error numbers of DWG reading, beside those of the DXF reader (TCadError).
enum TDwgError : int {
    ceNoDwgReader = 20,     // Node or the helper's packages are not installed
    ceDwgUnreadable = 21,   // neither engine could read the bytes
    ceDwgTimeout = 22,      // the helper did not finish in time
};
// The text of a DWG error number; empty for other numbers.
String DwgErrorText(int Number);

// Which engine converts: the first that reads the drawing, or one of them (the tests compare them).
enum class TDwgEngine { Auto, LibreDwg, LibDxfrw };

// The bytes start as a DWG file does ("AC10" and two digits, R13 to R2018; "AC2.10" and older are no
// drawings the engines read).
bool IsDwg(const QByteArray& Bytes);

// DWG bytes in, DXF bytes out; raises EDxfError with a TDwgError number. Engine, when given, receives
// the name of the engine that converted ("libredwg" or "libdxfrw").
QByteArray DwgToDxf(const QByteArray& Dwg, TDwgEngine Which = TDwgEngine::Auto, QString* Engine = nullptr);

// Where the helper lives (its folder holds dwg2dxf.mjs and node_modules) and which Node runs it; the
// defaults are the source tree's cad/dwg-helper and "node" on the PATH. Tests point them elsewhere.
QString DwgHelperFolder();
void SetDwgHelperFolder(const QString& Folder);
QString DwgNodeProgram();
void SetDwgNodeProgram(const QString& Program);
// Forgets the conversions kept so far.
void ClearDwgCache();
// How many conversions ran the helper (not answered from the cache) since the process started.
int DwgHelperRuns();
