// The file dialogs of a catalogue's list ("Otwórz z pliku", "Zachowaj w pliku") for every catalogue of
// every module that can import or export items: each dialog has a title.
#include "SampleCatalogs.h"
#include "SampleModules.h"

#include "catalogs/materials/DMCatMat.h"
#include "catalogs/pipes/DMCatPipes.h"
#include "catalogs/pipes/PipesCore.h"
#include "catalogs/radiators/RadModule.h"
#include "catalogs/valves/DztModule.h"

#include "catalog/Cat.h"
#include "catalog/CatListBox.h"
#include "editor/blocks/DMBlocks.h"
#include "objects/tools/Settings.h"
#include "platform/forms/Forms.h"
#include "platform/system/FileDialogService.h"
#include "platform/windows/TestServices.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestPaths.h"

// Gathers the catalogues among the modules' components, adds the two pipe ones, and calls the file
// dialog for import and export wherever a handler is assigned. A cancel is queued for each call,
// so the test needs no real file and reads the title from the recorded request.
TEST(CatalogFileDialogs, EveryCatalogueThatImportsOrExportsTitlesItsDialogs) {
    QTemporaryDir Dir;
    ASSERT_FALSE(MakeSampleCatalogs(Dir).isEmpty());
    CreateSettingsStores();
    TDM_DocItem* DocItems = nullptr;
    TDM_CatProd* Prod = nullptr;
    TDM_CatDoc* Doc = nullptr;
    OpenSampleModules(Dir.path() + QLatin1Char('/'), DocItems, Prod, Doc);
    std::vector<TComponent*> Modules{DocItems, Prod, Doc};
    Modules.push_back(Create<TDM_Blocks>(nullptr));
    Modules.push_back(Create<TDM_CatRad>(nullptr));
    Modules.push_back(Create<TDM_CatDzt>(nullptr));
    // The pipe catalogues are reached through a function, not through the module, so a folder set
    // earlier is dropped before the pipes module is created.
    PipeCatalogs().Folder.clear();
    Modules.push_back(Create<TDM_CatPipes>(nullptr));
    Modules.push_back(Create<TDM_CatMat>(nullptr));
    Modules.push_back(Create<TDM_CatMatLam>(nullptr));
    Modules.push_back(Create<TDM_CatMatR>(nullptr));
    // Pipes keep their catalogues apart from the module.
    std::vector<TCustomCat*> Cats{PipeCatalogs().Cat, PipeCatalogs().IndCat};
    // Only direct components are looked at; a catalogue nested deeper would not be found.
    for (TComponent* M : Modules)
        for (int I = 0; I < M->ComponentCount(); ++I)
            if (auto* C = dynamic_cast<TCustomCat*>(M->Components(I))) Cats.push_back(C);
    TFileDialogTestSink Sink;
    int Asked = 0;
    for (TCustomCat* C : Cats) {
        if (!C) continue;
        for (bool Save : {false, true}) {
            // A direction without a handler is skipped and not counted, so Asked rises only for
            // dialogs that must appear.
            if (!(Save ? C->OnStoreItems : C->OnLoadItems)) continue;
            const String Where = C->Owner() ? C->Owner()->ClassName() : QStringLiteral("the pipes");
            SCOPED_TRACE(testing::Message() << C->Name().toStdString() << " in " << Where.toStdString() << (Save ? ", export" : ", import"));
            Sink.QueueCancel();
            String Name;
            EXPECT_FALSE(CatFileDialog()(C, Save, Name));
            // Each call must add exactly one request. The test stops otherwise, because Last()
            // would then describe another catalogue's dialog.
            ASSERT_EQ(Sink.Count(), ++Asked);
            const String Title = Sink.Last().Title;
            EXPECT_FALSE(Title.trimmed().isEmpty());
            const String Own = Save ? C->StoreTitle : C->OpenTitle;
            // A catalogue without a title of its own may show any title that is not blank.
            if (!Own.isEmpty()) {
                EXPECT_EQ(Title, Own);
            }
        }
    }
    // Producers, documentation, radiators, valves and their blocks, pipes, materials at least.
    EXPECT_GE(Asked, 2 * 8);
    // Modules go in the reverse order of creation, so the documentation items module, opened
    // first, is freed last.
    for (auto It = Modules.rbegin(); It != Modules.rend(); ++It) FreeObject(*It);
    CatDir.clear();
    DocDir.clear();
    Application->ProcessMessages();
    ResetTestServices();
}
