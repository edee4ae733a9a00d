/*
 * Brings up the graph module inside StartModule: the block, printing and editor-window modules
 * first, then its own string table, classes, object tables and dialogs.
 */
#include "GraphInit.h"

#include "DMGraph.h"
#include "GraphTables.h"
#include "GraphDialogs.h"
#include "editor/blocks/BlocksInit.h"
#include "editor/window/EditorTools.h"
#include "platform/core/Modules.h"
#include "platform/core/StringTable.h"
#include "printing/PrintingInit.h"

void InitializeGraph() {
    StartModule("graph", [] {
        InitializeBlocks();
        InitializePrinting();
        InitializeEditorWindow();
        RegisterStringTable(QStringLiteral(":/graph/Graph.str"));
        // The module's resource names these; the libraries that make them do not register them.
        for (TClass C : {TPictureLayOut::StaticClass(), TVectPicturesPlotData::StaticClass(), TDBTabData::StaticClass(),
                         TColorDialog::StaticClass()})
            if (!GetClass(C->ClassName())) RegisterClass(C);
        InitializeGraphTables();
        // Registered after the classes that its resource names, so they are known by the time the
        // data module is created.
        RegisterClasses({TDM_Graph::StaticClass()});
        RegisterGraphDialogs();
    });
}
