// Block catalogues: blocks saved in a catalogue file come back as blocks, with their variants and
// extents once the catalogue resolved its links, and a file read and saved unchanged is the same.
#include "RecordFixtures.h"

#include "catalog/Cat.h"
#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/VectPicture.h"
#include "editor/blocks/Block.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TFileVerInfo* BlockVerInfo() {
    static TFileVerInfo V(true, QStringLiteral("SYSBLOCK1.50"), QStringLiteral("SYSBLOCK1.10"),
                          QStringLiteral("SYSBLOCK1.00"));
    return &V;
}

QByteArray FileBytes(const QString& Name) {
    QFile F(Name);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

TEST(BlockCatalog, BlocksComeBackFromTheirFileWithVariantsAndWriteTheSameFile) {
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("System.sbl"));
    {
        TCat Cat(nullptr);
        auto* B = new TBlock();
        B->SetSymbol(QStringLiteral("GP_RES"));
        B->Picture->BaseLayer->AddObject(new TLineObject(0, 0, 30, 10));
        B->SetHasMirrorV(true);
        Cat.AddItem(B);
        ASSERT_TRUE(Cat.SaveToFile(Name, BlockVerInfo()));
    }
    TCat Cat(nullptr);
    Cat.LoadFromFile(Name, BlockVerInfo(), false, false);
    Cat.ResolveLinks();
    ASSERT_EQ(Cat.GetCount(), 1);
    auto* B = dynamic_cast<TBlock*>(Cat.GetItem(0));
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->Picture->BlockCatalogue, &Cat);
    EXPECT_EQ(B->Picture->NameStr, QStringLiteral("GP_RES"));
    ASSERT_NE(B->VMirrorVariant, nullptr);
    EXPECT_EQ(B->VMirrorVariant->Extents.Right, -B->Extents.Left);
    EXPECT_EQ(B->Extents.Right, 30);
    // Saved once resolved (extents, drawing name), then read and saved again: the same body.
    const QString Again = Dir.filePath(QStringLiteral("again.sbl"));
    ASSERT_TRUE(Cat.SaveToFile(Again, BlockVerInfo()));
    TCat Cat2(nullptr);
    Cat2.LoadFromFile(Again, BlockVerInfo(), false, false);
    Cat2.ResolveLinks();
    ASSERT_EQ(Cat2.GetCount(), 1);
    const QString Third = Dir.filePath(QStringLiteral("third.sbl"));
    ASSERT_TRUE(Cat2.SaveToFile(Third, BlockVerInfo()));
    EXPECT_EQ(H(FileBytes(Third).mid(110)), H(FileBytes(Again).mid(110)));
}

}  // namespace
