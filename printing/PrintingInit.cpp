/*
 * Starts printing once the catalogue, tables and drawing it builds on are started, then installs
 * the plot services and the dialogs; the second function given to StartModule takes the services
 * back.
 */
#include "printing/PrintingInit.h"

#include "drawing/DrawState.h"
#include "drawing/Seams.h"
#include "printing/Plotting.h"
#include "printing/PlotDialogs.h"
#include "printing/PrintDialogs.h"
#include "platform/core/Modules.h"
#include "platform/core/StringTable.h"
#include "catalog/CatalogInit.h"
#include "tables/TablesInit.h"

void InitializePrinting() {
    StartModule("printing", [] {
        InitializeCatalog();
        InitializeTables();
        InitializeDrawing();
        RegisterStringTable(QStringLiteral(":/printing/Printing.str"));
        // The format dialogs' resources name it.
        RegisterClasses({TOrientationPicture::StaticClass()});
        SetPlotServices(&PrintingPlotServices());
        InstallPrintDialogs();
        InstallPlotDialogs();
    }, [] {
        // Services that someone else has installed since then stay in place.
        if (&PlotServices() == &PrintingPlotServices()) SetPlotServices(nullptr);
        FreeCurentPicturePlotData();
    });
}
