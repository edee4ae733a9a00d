/*
 * Hands StartModule the tables' set-up as one function and the release of the hatch bitmap as
 * another.
 */
#include "tables/TablesInit.h"

#include "components/ComponentsInit.h"
#include "platform/core/Modules.h"
#include "platform/core/StringTable.h"
#include "platform/forms/Forms.h"
#include "platform/windows/Resources.h"
#include "tables/DBTab.h"
#include "tables/FSortFormat.h"
#include "tables/TabGrid.h"
#include "tables/TabView.h"

void InitializeTables() {
    StartModule("tables", [] {
        // Comes first because the classes, strings and dialog registered below build on the
        // component library.
        InitializeComponents();
        RegisterStringTable(QStringLiteral(":/tables/Tables.str"));
        RegisterClasses({TTabData::StaticClass(), TDBTabData::StaticClass(), TTab::StaticClass(),
                         TTabGrid::StaticClass()});
        SetTabFormatDialog(RunSortFormatDialog);
        // The table view's cursors: the cell area and the fill handle.
        if (Screen) {
            // Without a Screen only the cursors are left out; the registrations above still stand.
            Screen->SetCursors(1, LoadCursor(nullptr, QStringLiteral("TABCURSOR")));
            Screen->SetCursors(2, LoadCursor(nullptr, QStringLiteral("TABCURSOR2")));
        }
    }, [] { FreeHatchBitmap(); });
}
