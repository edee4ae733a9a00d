// The whole export with the editor's own blocks: a drawing holding block objects of a catalogue (a
// valve with its mirrored variants, drawn in its own layer, holding a tap drawn in the layer of its
// insertion) saved through the drawing model's export and read back by ezdxf as blocks and inserts.
#include "TestSkips.h"
#include "CadTestSupport.h"
#include "TestSupport.h"

#include "cad/CadLibrary.h"
#include "cad/DxfDocument.h"
#include "cad/picture/DxfExport.h"
#include "cad/picture/VipImage.h"
#include "catalog/Cat.h"
#include "drawing/DrawingObjects.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/MetafileExport.h"
#include "drawing/VectPicture.h"
#include "editor/blocks/BlockObject.h"
#include "editor/blocks/BlocksInit.h"
#include "platform/graphics/Graphics.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <numbers>

namespace {

// A block of the catalogue with one layer of its drawing; the layer's objects are given.
TBlock* AddBlock(TCat& Cat, const char* Symbol, bool ByLayer, const std::vector<TGraphObject*>& Objects) {
    auto* B = new TBlock();
    B->SetSymbol(QString::fromUtf8(Symbol));
    B->SetDrawByLayer(ByLayer);
    TLayer* L = B->Picture->FindLayerById(0);
    L->PenColor = 0xFF0000;  // blue
    for (TGraphObject* O : Objects) L->AddObject(O);
    B->SetHasMirrorV(true);
    B->SetHasMirrorH(true);
    B->SetSmoothRotation(true);
    B->PrepareBlock();
    Cat.AddItem(B);
    return B;
}

TBlockObject* Place(TLayer* L, TVectPicture& P, const char* Symbol, Integer X, Integer Y) {
    auto* O = new TBlockObject(X, Y);
    L->AddObject(O);
    O->SetBlockSymbol(QString::fromUtf8(Symbol));
    O->SetBlockFrom(P.BlockCatalogue);
    return O;
}

// A valve ("Zawór": a bar and a stem, and a tap inside it) placed plain, mirrored about the vertical axis
// and turned, and mirrored about the horizontal one; a second valve symbol ("ZAWOR") that cleans to the
// same name. Written in millimetres: each block once, the tap first, the inserts of scale 1 carrying the
// mirrors and turns, the variants under their parent's name; ezdxf reads it without errors or fixes.
TEST(BlockExport, CatalogueBlocksBecomeBlocksAndInsertsReadByEzdxf) {
    if (!EzdxfAvailable()) SKIP_MISSING() << "python3-ezdxf is not installed (scripts/setup installs it)";
    InitializeGraphics();
    InitializeBlocks();
    InitializeCadPictures();
    QTemporaryDir Dir;
    TCat Cat{nullptr};
    AddBlock(Cat, "Kurek", true, {new TLineObject(0, 0, 0, 4)});
    TBlock* Valve = AddBlock(Cat, "Zawór", false, {new TLineObject(-10, 0, 10, 0), new TLineObject(0, 0, 0, -8)});
    AddBlock(Cat, "ZAWOR", true, {new TLineObject(0, 0, 5, 0)});
    Cat.ResolveLinks();
    // The tap inside the valve's drawing.
    {
        TVectPicture& VP = *Valve->Picture;
        VP.BlockCatalogue = &Cat;
        Place(VP.FindLayerById(0), VP, "Kurek", 3, -8);
        Valve->PrepareBlock();
    }
    TVectPicture P;
    P.BlockCatalogue = &Cat;
    TLayer* Pipes = P.NewLayer(QStringLiteral("Rury"));
    Pipes->PenColor = 0x0000FF;  // red
    Place(Pipes, P, "Zawór", 100, 50);
    TBlockObject* Mirrored = Place(Pipes, P, "Zawór", 200, 50);
    Mirrored->SetMirrorX(true);
    Mirrored->SetAngle(std::numbers::pi / 2);
    TBlockObject* Flipped = Place(Pipes, P, "Zawór", 300, 50);
    Flipped->SetMirrorY(true);
    Place(Pipes, P, "ZAWOR", 0, 0);
    ASSERT_NE(Mirrored->Block, Valve);  // the mirrored variant
    const QString F = Dir.filePath(QStringLiteral("bloki.dxf"));
    ASSERT_TRUE(ExportDrawingToDxf(&P, 0, F, false));

    const std::vector<std::string> Own = EzdxfRecordsWithoutStyles(F);
    // The valve's own layer "0" brings its line and fill layers (every line layer before the fill layers,
    // each in the layers' order); the tap and ZAWOR, drawn in the layer of
    // their insertion, keep their objects on layer 0 although their drawings' layer is also named "0".
    EXPECT_EQ(JoinedLines(Own), JoinedLines({
                               "layer 0 color=7 on=1 plot=1 lw=-3 lt=CONTINUOUS",
                               "layer H20_RURY color=1 on=1 plot=1 lw=13 lt=CONTINUOUS",
                               "layer H20_0 color=5 on=1 plot=1 lw=13 lt=CONTINUOUS",
                               "layer F_H20_RURY color=255 on=1 plot=1 lw=-3 lt=CONTINUOUS",
                               "layer F_H20_0 color=255 on=1 plot=1 lw=-3 lt=CONTINUOUS",
                               "layer Defpoints color=7 on=1 plot=0 lw=-3 lt=Continuous",
                               "block KUREK flags=0 path=",
                               "entity KUREK LINE layer=0 color=256 lt=BYLAYER lw=-1 0,0 0,-40",
                               "block ZAWOR flags=0 path=",
                               "entity ZAWOR LINE layer=H20_0 color=256 lt=BYLAYER lw=-1 -100,0 100,0",
                               "entity ZAWOR LINE layer=H20_0 color=256 lt=BYLAYER lw=-1 0,0 0,80",
                               "entity ZAWOR INSERT layer=H20_0 color=256 lt=BYLAYER lw=-1 KUREK 30,80 s1,1 r0",
                               "block ZAWOR1 flags=0 path=",
                               "entity ZAWOR1 LINE layer=0 color=256 lt=BYLAYER lw=-1 0,0 50,0",
                               "entity model INSERT layer=H20_RURY color=256 lt=BYLAYER lw=-1 ZAWOR 1000,-500 s1,1 r0",
                               "entity model INSERT layer=H20_RURY color=256 lt=BYLAYER lw=-1 ZAWOR 2000,-500 s-1,1 r90",
                               "entity model INSERT layer=H20_RURY color=256 lt=BYLAYER lw=-1 ZAWOR 3000,-500 s1,-1 r0",
                               "entity model INSERT layer=H20_RURY color=256 lt=BYLAYER lw=-1 ZAWOR1 0,0 s1,1 r0",
                           }));
    EXPECT_EQ(Valve->GetDXFDWGName(), QStringLiteral("ZAWOR"));
    EXPECT_EQ(Mirrored->Block->GetDXFDWGName(), QStringLiteral("ZAWOR"));  // a variant under its parent's name
    EXPECT_EQ(VIPOpenDrawings(), 0);
}

}  // namespace
