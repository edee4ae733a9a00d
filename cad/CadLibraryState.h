#pragma once
// What the library's operations share inside the library: the open drawings behind their handles and the
// error channel.
#include "cad/CadGeometry.h"
#include "cad/CadLibrary.h"

#include <map>
#include <memory>
#include <optional>

struct TCadDrawing {
    std::unique_ptr<TDxfDocument> Doc;
    QByteArray Dwg;             // the DWG bytes read, empty for a DXF or a new drawing
    QByteArray ConvertedDxf;    // the DXF the DWG became, to tell whether it was edited since
    // A partial reading (the second DWG engine's): which engine and what it leaves out.
    bool Partial = false;
    QString Engine, LeftOut;
    int WorldWidth = 32000, WorldHeight = 32000;   // as given at opening, minus one
    bool LineWeights = false;
    double LineWeightArgument = 0;
    std::optional<TCadBox> Extents;
    size_t NextLayer = 0;
    // External references read for rendering, by the path as the drawing names it (null: unreadable);
    // shared with the other drawings that name the same unchanged file.
    std::map<QString, std::shared_ptr<const TDxfDocument>> Xrefs;
};

// The drawing of a handle; raises EDxfError (ceNoDrawing) when none is open under it.
TCadDrawing& CadDrawing(TVIPHandle Handle);
[[noreturn]] void CadFail(int Number, const QString& Detail = {});
bool CadErrorsRaise();

// Runs Op; an EDxfError comes out as Failed, or is raised again while errors are exceptions. Other
// exceptions (out of memory) pass on.
void CadNoteError(const EDxfError& E);
template <class T, class F> T CadCall(T Failed, F&& Op)
{
    try {
        return Op();
    } catch (const EDxfError& E) {
        CadNoteError(E);
        if (CadErrorsRaise()) throw;
        return Failed;
    }
}
