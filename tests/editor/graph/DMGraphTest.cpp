// The editor data module made from its resource: its components, lookups, records, settings, catalogues
// and services.
#include "editor/graph/DMGraph.h"

#include "catalog/DMActions.h"
#include "server/ServerPaths.h"

#include <gtest/gtest.h>

namespace {

// DM_Actions (whose actions and pictures the module refers to) and DM_Graph, on a catalogue folder.
struct TModules {
    String SavedCatDir = CatDir;
    TDM_Actions* Actions;
    TDM_Graph* Graph;
    explicit TModules(const String& Folder = QStringLiteral("/nonexistent/folder/")) {
        CatDir = Folder;
        Actions = Create<TDM_Actions>(nullptr);
        Graph = Create<TDM_Graph>(nullptr);
    }
    ~TModules() {
        FreeObject(Graph);
        FreeObject(Actions);
        CatDir = SavedCatDir;
    }
};

TEST(DMGraph, MadeFromItsResourceWithEveryComponent) {
    TModules M;
    TDM_Graph& G = *M.Graph;
    EXPECT_EQ(DM_Graph(), &G);
    EXPECT_EQ(G.Name(), QStringLiteral("DM_Graph"));
    for (TComponent* C : std::initializer_list<TComponent*>{
             G.Glyphs, G.ActionList, G.ZoomLookUp, G.LUp_Classes, G.SLUp_Text, G.LUp_DWGColor, G.R_GlobalDrawConfig,
             G.R_DrawWndConfig, G.R_RIPVIPConfig, G.R_PictureProp, G.R_TextItem, G.R_GraphItem, G.R_RefPoint,
             G.R_Layer, G.R_PLO_Plot, G.TD_TxtItems, G.TD_GraphItems, G.TD_RefPoints, G.PLO_Plot,
             G.CurentPicturePlotLayout, G.CurentPicturePlotData, G.Cat_SystemBlocks, G.Cat_RipProg, G.CatBlocksDlg,
             G.ColorDialog, G.act_DrawSelect, G.act_FileCopyEMFToClipboard, G.AC_PicProp})
        EXPECT_NE(C, nullptr);
}

}  // namespace
