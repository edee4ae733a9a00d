/*
 * Starts the editor module: the objects library first, then the window configuration's class and
 * the file dialogs' texts.
 */
#include "drawing/config/EditorInit.h"

#include "drawing/config/DrawConfig.h"
#include "drawing/config/DrawFileDialogs.h"
#include "objects/ObjectsInit.h"
#include "platform/core/Modules.h"

void InitializeEditor() {
    StartModule("editor", [] {
        InitializeObjects();
        RegisterClasses({TDrawWndConfig::StaticClass()});
        RegisterDrawFileDialogStrings();
    });
}
