/*
 * Registers the editor's dialog classes and their string table, and fills the hooks through which
 * the drawing window, the DXF export and the object tables reach the editor. The hooks that need a
 * data module look it up when they are called, not when they are installed, so registration can
 * come before the modules are created. Each of those also has an answer for a module that is
 * absent.
 */
#include "GraphDialogs.h"

#include "DrawProperties.h"
#include "FontName.h"
#include "GraphDrawWnd.h"
#include "GraphTables.h"
#include "PicMan.h"
#include "PictureProp.h"
#include "DMGraph.h"
#include "cad/picture/DxfExport.h"
#include "components/Records.h"
#include "drawing/PictureObject.h"
#include "PointsOptions.h"
#include "TextEditor.h"
#include "catalog/DMBarPopUpMenus.h"
#include "components/NumericFields.h"
#include "editor/window/DrawWnd.h"
#include "platform/core/Reflection.h"
#include "platform/core/StringTable.h"

void RegisterGraphDialogs() {
    RegisterClasses({TF_TextEditor::StaticClass(), TF_SelectFontName::StaticClass(),
                     TF_RefPointsOptions::StaticClass(), TF_DrawProperties::StaticClass(), TF_GraphDrawWnd::StaticClass(), TF_PicMan::StaticClass(),
                     TPicManCommandObject::StaticClass(), TF_PictureProp::StaticClass()});
    RegisterStringTable(QStringLiteral(":/graph/GraphDialogs.str"));
    InstallTextEditorService();
    TDrawWnd::RunPropertiesDialog = RunDrawProperties;
    TDrawWnd::DefaultPopupMenu = []() -> TComponent* {
        TDM_BarPopUpMenus* M = DM_BarPopUpMenus();
        // Without the menu module the window gets a null default menu.
        return M ? M->PMC_Draw : nullptr;
    };
    PicturePropertiesDialog = RunPictureProperties;
    PictureLayersDialog = RunPictureLayers;
    // The export writes the layers switched off as the editor's settings say.
    DxfExportLayerSettings = [](bool& OffNotPrinted, bool& OffFills) {
        TDM_Graph* G = DM_Graph();
        TQVDBRecord* R = G ? G->R_RIPVIPConfig : nullptr;
        if (!R) return;
        // Each flag is written only when its field is found; otherwise the value the caller passed
        // in stands.
        if (TCustomQVField* F = R->FindField(QStringLiteral("PF_DXFDWGTurnOffNotPrintLayersOnStore"))) OffNotPrinted = F->GetAsBoolean();
        if (TCustomQVField* F = R->FindField(QStringLiteral("PF_DXFDWGTurnOffFillLayersOnStore"))) OffFills = F->GetAsBoolean();
    };
    DxfAttachedFilesStoreMode = []() -> Integer {
        TDM_Graph* G = DM_Graph();
        TQVDBRecord* R = G ? G->R_RIPVIPConfig : nullptr;
        TCustomQVField* F = R ? R->FindField(QStringLiteral("PF_DXFDWGAttachedFilesStoreMode")) : nullptr;
        // A missing module, record or field all give mode 0.
        return F ? F->GetAsInteger() : 0;
    };
    // The object tables' cell buttons open these dialogs.
    SelectFontNameDialog() = [](String& Name, bool OfferLayerEntry) { return SelectFontName(nullptr, OfferLayerEntry, Name); };
    RefPointsOptionsDialog() = [](Integer& Options) {
        // The field is tested first, so without it the dialog is not opened and the answer is
        // false; Options is edited in place through the pointer.
        return PointsOptionsField() && EditPointsOptions(nullptr, &Options);
    };
    PictureScaleDialog() = [](TGraphObject* Clone) {
        auto* P = dynamic_cast<TPictureObject*>(Clone);
        // Null or an object that is not a picture gives false without opening the dialog.
        return P && RunPictureScaling(nullptr, P);
    };
}
