#pragma once
// DWG drawings are read by a helper program of ours under Node (cad/dwg-helper/dwg2dxf.mjs) over two
// open-source DWG engines; it writes the drawing as DXF, which the DXF reader takes. One helper process
// is kept running for the process (its engines compiled), started again when it dies. Conversions by the
// first engine are kept for the process by a hash of the DWG bytes, as a picture opens its drawing many
// times; the second engine's are partial readings and are never kept as the drawing. Bytes an engine hung
// on, or crashed the helper on, are not read again in the process: the error, or the second engine's
// partial reading, is given again.
#include "cad/DxfDocument.h"

#include <QByteArray>
#include <QString>

// Error numbers of DWG reading, beside those of the DXF reader (TCadError).
enum TDwgError : int {
    ceNoDwgReader = 20,     // Node or the helper's packages are not installed
    ceDwgUnreadable = 21,   // neither engine could read the bytes
    ceDwgTimeout = 22,      // the helper did not finish in time
    ceDwgDamaged = 23,      // the first engine's checks found the bytes damaged (no second engine is asked)
    ceDwgPartial = 24,      // a partial reading (the second engine's) is not saved
};
// The text of a DWG error number; empty for other numbers.
String DwgErrorText(int Number);

// Which engine converts: the first that reads the drawing, or one of them (the tests compare them).
enum class TDwgEngine { Auto, LibreDwg, LibDxfrw };

// The bytes start as a DWG file does ("AC10" and two digits, R13 to R2018; "AC2.10" and older are no
// drawings the engines read).
bool IsDwg(const QByteArray& Bytes);

// A conversion: the DXF, the engine that read it ("libredwg" or "libdxfrw") and, for a partial reading
// (the second engine's, which reads less of a drawing), what that engine leaves out.
struct TDwgReading {
    QByteArray Dxf;
    QString Engine;
    bool Partial = false;
    QString LeftOut;
};

// DWG bytes in, DXF bytes out; raises EDxfError with a TDwgError number.
TDwgReading DwgRead(const QByteArray& Dwg, TDwgEngine Which = TDwgEngine::Auto);
// The same; Engine, when given, receives the name of the engine that converted.
QByteArray DwgToDxf(const QByteArray& Dwg, TDwgEngine Which = TDwgEngine::Auto, QString* Engine = nullptr);

// Where the helper lives (its folder holds dwg2dxf.mjs and node_modules) and which Node runs it; the
// defaults are the source tree's cad/dwg-helper and "node" on the PATH. Tests point them elsewhere.
QString DwgHelperFolder();
void SetDwgHelperFolder(const QString& Folder);
QString DwgNodeProgram();
void SetDwgNodeProgram(const QString& Program);
// Forgets the conversions kept so far, and the bytes an engine hung or crashed on.
void ClearDwgCache();
// How long one reading may take, every helper it starts and asks together (120 s, counted from the helper's
// last step, and once more for every 16 MB of DWG); 0 restores that.
int DwgHelperTimeout();
void SetDwgHelperTimeout(int Milliseconds);
// Ends the kept helper; the next conversion starts one.
void StopDwgHelper();
// How many conversions ran the helper (not answered from the cache) since the process started.
int DwgHelperRuns();
// How many helper processes were started since the process started.
int DwgHelperStarts();
// The process id of the helper while an engine of it converts a drawing (from its "taken" line to its
// answer), else 0.
qint64 DwgHelperBusyProcess();
