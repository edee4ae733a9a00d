#include "GraphDialogs.h"

#include "DrawProperties.h"
#include "FontName.h"
#include "PointsOptions.h"
#include "TextEditor.h"
#include "editor/window/DrawWnd.h"
#include "platform/core/Reflection.h"

void RegisterGraphDialogs() {
    RegisterClasses({TF_TextEditor::StaticClass(), TF_SelectFontName::StaticClass(),
                     TF_RefPointsOptions::StaticClass(), TF_DrawProperties::StaticClass()});
    InstallTextEditorService();
    TDrawWnd::RunPropertiesDialog = RunDrawProperties;
}
