// The system block catalogues against the sample generator (tools/make_sample_catalogs.py, a second
// implementation of the layouts), the blocks module's pairing of blocks with item types, and the
// services the blocks give: the block a missing one shows, the reference points' blocks and the item
// pictures of the catalogue dialogs.
#include "BlockTestSupport.h"

#include "catalog/Cat.h"
#include "components/LookUps.h"
#include "components/PictureWnd.h"
#include "drawing/Layer.h"
#include "drawing/PointObjects.h"
#include "drawing/VectPicture.h"
#include "editor/blocks/BlockObject.h"
#include "editor/blocks/DMBlocks.h"
#include "objects/tools/DrawHelpers.h"
#include "server/ServerMain.h"
#include "server/ServerPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include "TestPaths.h"

namespace {

QByteArray FileBytes(const QString& Name) {
    QFile F(Name);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// The sample catalogue folder (ending in a separator); empty when the generator failed.
QString Samples(QTemporaryDir& Dir) {
    QProcess P;
    P.start(Python3(), {SourcePath("/tools/make_sample_catalogs.py"), Dir.path()});
    if (!P.waitForFinished(60000) || P.exitCode() != 0) {
        ADD_FAILURE() << "generator: " << P.readAllStandardError().toStdString();
        return QString();
    }
    return Dir.path() + QLatin1Char('/');
}

TEST(SystemBlocks, TheSampleFilesLoadAndWriteBackByteForByte) {
    QTemporaryDir Dir;
    const QString Folder = Samples(Dir);
    ASSERT_FALSE(Folder.isEmpty());
    TSystemBlocks SB(nullptr);
    SB.Load(Folder);
    ASSERT_EQ(SB.Cat_SystemBlocks->GetCount(), 20);
    EXPECT_EQ(SB.Cat_RipProg->GetCount(), 3);
    for (TBlock* B : {SB.HAlign, SB.VAlign, SB.ScaleBlock, SB.ScaleEnd, SB.InsertionPoint, SB.ConnectionPoint,
                      SB.RelativeInsertionPoint, SB.MirrorHPoint, SB.MirrorVPoint, SB.RotatePoint, SB.NoBlock})
        EXPECT_NE(B, nullptr);
    EXPECT_EQ(SB.NoBlock->GetSymbol(), QStringLiteral("NOBlOCK"));
    for (const char* S : {"GP_RES_ROOM", "GP_RES", "GP_RES_B", "GP_RES_RZUT", "GP_RES_RZUT_B"}) {
        auto* B = dynamic_cast<TBlock*>(SB.Cat_SystemBlocks->FindBySymbol(QString::fromLatin1(S)));
        ASSERT_NE(B, nullptr) << S;
        EXPECT_EQ(B->Extents.Right - B->Extents.Left, 400) << S;
        // The printout fills the texts named after its fields.
        EXPECT_NE(B->Picture->FindByIdStr(QStringLiteral("PF_Ts")) || B->Picture->FindByIdStr(QStringLiteral("PF_L")) ||
                      B->Picture->FindByIdStr(QStringLiteral("PF_Symbol")),
                  false)
            << S;
    }
    auto* Valve = dynamic_cast<TBlock*>(SB.Cat_SystemBlocks->FindBySymbol(QStringLiteral("ZAW_TERM")));
    ASSERT_NE(Valve, nullptr);
    EXPECT_EQ(Valve->ConnectionPoints->Count(), 2);
    EXPECT_EQ(Valve->ControlPoints->Count(), 3);
    ASSERT_NE(Valve->BothMirrorVariant, nullptr);
    EXPECT_EQ(Valve->Extents, (TRect{-10, -16, 10, 5}));

    // Written back: the generator's bytes.
    struct TFile {
        TCat* Cat;
        const char* Name;
        TFileVerInfo* Ver;
    };
    for (const TFile& F : {TFile{SB.Cat_SystemBlocks, "System.sbl", TSystemBlocks::BlocksVerInfo()},
                           TFile{SB.Cat_RipProg, "Programy_Korekcji_Rysunkow.pkr", TSystemBlocks::RipProgVerInfo()}}) {
        SCOPED_TRACE(F.Name);
        const QString Back = Dir.filePath(QStringLiteral("back.bin"));
        ASSERT_TRUE(F.Cat->SaveToFile(Back, F.Ver));
        const QByteArray Want = FileBytes(Folder + QString::fromLatin1(F.Name)), Got = FileBytes(Back);
        EXPECT_EQ(Got.mid(12, 12), Want.mid(12, 12));  // the version name
        EXPECT_EQ(Got.mid(110).toHex(' ').toStdString(), Want.mid(110).toHex(' ').toStdString());
        QFile::remove(Back);
    }
}

TEST(SystemBlocks, AMissingFolderLeavesEmptyCataloguesSilently) {
    TSystemBlocks SB(nullptr);
    SB.Load(QStringLiteral("/nonexistent/folder/"));
    EXPECT_EQ(SB.Cat_SystemBlocks->GetCount(), 0);
    EXPECT_EQ(SB.NoBlock, nullptr);
    EXPECT_EQ(SB.ReferencePointBlock(okInsertionPoint), nullptr);
}

// The blocks module made from its resource, with the system blocks of the sample folder and their services
// installed as the editor data module installs them.
struct TModule {
    QTemporaryDir Dir;
    String SavedCatDir = CatDir;
    TSystemBlocks SB{nullptr};
    TDM_Blocks* M;
    TModule() {
        CatDir = Samples(Dir);
        SB.Load(CatDir);
        SetSystemBlocks(&SB);
        InstallBlockServices();
        M = Create<TDM_Blocks>(nullptr);
    }
    ~TModule() {
        FreeObject(M);
        RemoveBlockServices();
        SetSystemBlocks(nullptr);
        CatDir = SavedCatDir;
    }
};

TEST(BlocksModule, MadeFromItsResourceWithTheSystemBlocksAndServices) {
    TModule F;
    TDM_Blocks& M = *F.M;
    EXPECT_EQ(DM_Blocks(), &M);
    ASSERT_NE(M.Cat_Blocks9, nullptr);
    EXPECT_EQ(M.Cat_Blocks0->Caption, QStringLiteral("Bloki 1"));
    EXPECT_EQ(M.Cat_Blocks9->Caption, QStringLiteral("Bloki 10"));
    EXPECT_FALSE(M.Cat_Blocks3->System);
    // The one bitmap of the catalogues' and lookups' image list: their glyph 0.
    ASSERT_EQ(M.ImageList1->Count(), 1);
    EXPECT_EQ(M.Cat_Blocks0->Images(), M.ImageList1);
    EXPECT_NE(GetImageListBitmap(M.ImageList1, M.Cat_Blocks0->ImageIndex), nullptr);
    EXPECT_EQ(M.GraphCatDlg->Title, QStringLiteral("Bloki"));
    EXPECT_EQ(M.GraphCatDlg->CatLookUp(), M.LookUpAppl);
    EXPECT_EQ(M.GraphCatDlg->Options(), AllGraphKatOptions());
    ASSERT_NE(SystemBlocks(), nullptr);
    EXPECT_EQ(NoBlock(), SystemBlocks()->NoBlock);
    EXPECT_NE(NoBlock(), nullptr);
    // A new block object without a symbol shows the missing-block block.
    TBlockObject O(0, 0);
    EXPECT_EQ(O.Block, NoBlock());
    // The block file name through its record field.
    TCustomQVField* Field = M.R_Config->FindField(QStringLiteral("PF_BlockSFileName"));
    ASSERT_NE(Field, nullptr);
    EXPECT_EQ(Field->Caption(), QStringLiteral("Plik z Blokami"));
    Field->SetAsString(QStringLiteral("Bloki.sbl"));
    EXPECT_EQ(BlockSFileName, QStringLiteral("Bloki.sbl"));
    // The start-up runs the preparation through the server's hook.
    ASSERT_TRUE(bool(::PrepareBlocks));
    ::PrepareBlocks();
    // Freeing a removed lookup empties the dialog's reference.
    delete M.LookUpAppl;
    M.LookUpAppl = nullptr;
    EXPECT_EQ(M.GraphCatDlg->CatLookUp(), nullptr);
}

TEST(BlocksModule, PairsBlocksWithItemTypesTwiceWithoutNewPairs) {
    TModule F;
    TDM_Blocks& M = *F.M;
    TLookUp Types(nullptr);
    for (const char* T : {"DIAG", "BOTH", "NONE", "PLANONLY"}) Types.Items()->Add()->SetStored(QString::fromLatin1(T), {}, QString::fromLatin1(T), 0, true, -1);
    TCat Cat(nullptr);
    Cat.SetItemsTypeLookUp(&Types);
    auto Add = [&](const char* Symbol, bool Diagram, bool Plan) {
        auto* B = new TBlock();
        B->SetSymbol(QString::fromLatin1(Symbol));
        B->SetForDiagram(Diagram);
        B->SetForPlan(Plan);
        Cat.AddItem(B);
        return B;
    };
    TBlock* Diag = Add("DIAG", true, false);
    TBlock* Both = Add("BOTH", true, true);
    TBlock* Both2 = Add("BOTH", false, true);  // a second one of the type: the first in item order serves
    TBlock* FirstPlan = Cat.IndexOf(Both) < Cat.IndexOf(Both2) ? Both : Both2;
    TBlock* PlanOnly = Add("PLANONLY", false, true);
    M.BlockCatalogues.push_back(&Cat);
    M.PrepareBlocks();
    auto Pair = [&](int I) { return static_cast<TDiagramAndPlanBlocks*>(Types.GetItemData(I)); };
    ASSERT_NE(Pair(0), nullptr);
    EXPECT_EQ(Pair(0)->DiagramBlock, Diag);
    EXPECT_EQ(Pair(0)->PlanBlock, Diag);  // only a diagram block: it serves the plan too
    EXPECT_EQ(Pair(1)->DiagramBlock, Both);
    EXPECT_EQ(Pair(1)->PlanBlock, FirstPlan);
    EXPECT_EQ(Pair(2)->DiagramBlock, NoBlock());
    EXPECT_EQ(Pair(2)->PlanBlock, NoBlock());
    EXPECT_EQ(Pair(3)->DiagramBlock, NoBlock());
    EXPECT_EQ(Pair(3)->PlanBlock, PlanOnly);
    EXPECT_EQ(M.BlockPairs.size(), 4u);
    TDiagramAndPlanBlocks* First = Pair(0);
    M.PrepareBlocks();
    EXPECT_EQ(M.BlockPairs.size(), 4u);
    EXPECT_EQ(Pair(0), First);
    M.BlockCatalogues.clear();
    for (int I = 0; I < Types.GetCount(); ++I) Types.SetItemData(I, nullptr);
}

TEST(BlocksModule, CatalogueDialogsShowItemPicturesAndReferencePointsTheirBlocks) {
    TModule F;
    TCat* Sys = SystemBlocks()->Cat_SystemBlocks;
    ASSERT_NE(PictureService(), nullptr);
    TItemPicture P = PictureService()->FindItemPicture(Sys, QStringLiteral("  zaw_kul "));
    EXPECT_TRUE(P.Found);
    EXPECT_TRUE(P.IsBlock);
    ASSERT_NE(P.Picture, nullptr);
    EXPECT_EQ(P.Picture->GetExtents(), (TRect{-10, -10, 10, 5}));
    EXPECT_FALSE(PictureService()->FindItemPicture(Sys, QStringLiteral("NIEMA")).Found);
    EXPECT_FALSE(PictureService()->FindItemPicture(SystemBlocks()->Cat_RipProg, QStringLiteral("KOR_LINIE")).IsBlock);

    // A preview window shows the block's drawing.
    TCatPictureWnd Wnd(nullptr);
    Wnd.ShowSymbol(Sys, QStringLiteral("GP_RES"));
    EXPECT_NE(Wnd.Picture(), nullptr);
    // Symbol and catalogue set apart: the symbol trimmed; a blank symbol or no catalogue shows nothing.
    TCatPictureWnd Apart(nullptr);
    Apart.SetSymbol(QStringLiteral("  zaw_kul "));
    EXPECT_EQ(Apart.Symbol(), QStringLiteral("zaw_kul"));
    EXPECT_EQ(Apart.Picture(), nullptr);
    Apart.SetCat(Sys);
    EXPECT_NE(Apart.Picture(), nullptr);
    Apart.SetSymbol(QStringLiteral(" "));
    EXPECT_EQ(Apart.Picture(), nullptr);

    // An insertion point in the block's own drawing is painted as the system block for it.
    TVectPicture Pic;
    Pic.SystemEdit = true;
    auto* Ins = new TInsertionPointObject(50, 50);
    Pic.BaseLayer->AddObject(Ins);
    TPixels Px;
    Pic.Paint(Px.Dc, 1);
    const TRect I = Px.Ink();
    // The block's square of 3 and cross of 6 around the point, not the plain 4-unit cross.
    EXPECT_NEAR(I.Left, 44, 1);
    EXPECT_NEAR(I.Right, 56, 1);
}

}  // namespace
