/*
 * Starts the catalogue engine through StartModule, which gets one function to set it up and
 * another to free the version descriptions. Setting up registers the string table, the item
 * classes kept in streams and the component and form classes, then installs the rename dialog.
 */
#include "CatalogInit.h"

#include "CatDlg.h"
#include "CatDlgEx.h"
#include "CatFiles.h"
#include "CatItemForm.h"
#include "CatListBox.h"
#include "CatManager.h"
#include "CatSmallDlgs.h"
#include "CatLookUp.h"
#include "DMActions.h"
#include "DMDataCommon.h"
#include "VarCat.h"

#include "components/ComponentsInit.h"
#include "objects/StreamRegistry.h"
#include "platform/core/Modules.h"
#include "platform/core/StringTable.h"

void InitializeCatalog() {
    StartModule(
        "catalog",
        [] {
            InitializeComponents();
            RegisterStringTable(QStringLiteral(":/catalog/Catalog.str"));
            // A new streamable item class has to be added to this group as well.
            RegisterStreamClass<TSeriesItem>();
            RegisterStreamClass<TCatReplaceItem>();
            RegisterStreamClass<TSymbol>();
            RegisterStreamClass<TCatDocItem>();
            RegisterStreamClass<TCatDocViewerItem>();
            RegisterStreamClass<TVarItem>();
            RegisterClasses({TCat::StaticClass(), TIndCat::StaticClass(), TVarCat::StaticClass(), TCatLookUp::StaticClass(),
                             TDM_DataCommon::StaticClass()});
            // Forms are listed beside the controls they use, so a new dialog needs an entry here
            // too.
            RegisterClasses({TCatListBox::StaticClass(), TEditCatListBox::StaticClass(), TProdComboBox::StaticClass(),
                             TTypesComboBox::StaticClass(), TCatPictureWnd::StaticClass(), TCatDlg::StaticClass(),
                             TF_Cat::StaticClass(), TF_CatEx::StaticClass(), TCustomCatItemForm0::StaticClass(),
                             TF_CatMatItem::StaticClass(), TCatManagerDlg::StaticClass(), TF_CatManager::StaticClass(),
                             TF_RenameCatItem::StaticClass(), TF_CatItemInfo::StaticClass()});
            // A rename dialog installed earlier is kept; only an empty hook gets this one.
            if (!RenameCatItemDialog()) RenameCatItemDialog() = RunRenameCatItemDialog;
            // The application modules (the server creates them by name in its start-up order).
            RegisterApplicationModuleClasses();
            // Paired with FreeCatalogVerInfos in the second function.
            CreateCatalogVerInfos();
        },
        [] { FreeCatalogVerInfos(); });
}
