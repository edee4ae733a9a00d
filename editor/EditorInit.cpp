/*
 * Starts the editor module, with the objects library initialized before its own class and dialog
 * texts are registered.
 */
#include "editor/EditorInit.h"

#include "editor/DrawConfig.h"
#include "editor/DrawFileDialogs.h"
#include "objects/ObjectsInit.h"
#include "platform/core/Modules.h"

void InitializeEditor() {
    StartModule("editor", [] {
        InitializeObjects();
        RegisterClasses({TDrawWndConfig::StaticClass()});
        RegisterDrawFileDialogStrings();
    });
}
