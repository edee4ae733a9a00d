/*
 * Holds the editor and plot services in force; while none is set, or after null is set, callers
 * get a shared do-nothing object.
 */
#include "drawing/Seams.h"

namespace {
TNullEditorServices NullEditor;
TNullPlotServices NullPlot;
IEditorServices* CurrentEditor = nullptr;
IPlotServices* CurrentPlot = nullptr;
}  // namespace

IEditorServices& EditorServices() { return CurrentEditor ? *CurrentEditor : NullEditor; }
void SetEditorServices(IEditorServices* Services) { CurrentEditor = Services; }
IPlotServices& PlotServices() { return CurrentPlot ? *CurrentPlot : NullPlot; }
void SetPlotServices(IPlotServices* Services) { CurrentPlot = Services; }
