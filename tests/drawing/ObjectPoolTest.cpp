// The drawing objects' memory: the pool's cells and blocks, and that every object of a drawing is given
// back once, by whichever drawing, undo step or clipboard holds it last; the resolve passes after a load.
#include "MiscObjectsSupport.h"

#include "drawing/EllipseObjects.h"
#include "drawing/GraphClipBoard.h"
#include "drawing/LineObjects.h"
#include "drawing/ObjectPool.h"
#include "drawing/PolyObjects.h"
#include "drawing/RectObjects.h"
#include "drawing/TextObjects.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

constexpr size_t Block = TObjectPool::BlockSize;

char* At(void* P) { return static_cast<char*>(P); }
size_t BlockOf(void* P) { return reinterpret_cast<uintptr_t>(P) / Block; }

// A test pool that hands its blocks back at the end.
struct TPool : TObjectPool {
    explicit TPool(size_t Kept) : TObjectPool(Kept) {}
    ~TPool() { ReleaseAll(); }
};

TEST(ObjectPool, CellsOfASizeClassFollowEachOtherInOneBlockAndAFreedCellIsTheNextHandedOut) {
    // Size asked, the cell's step: the classes are 16 bytes apart, the boundary and the next byte.
    const struct {
        size_t Size, Step;
    } Cases[] = {{1, 16}, {16, 16}, {17, 32}, {200, 208}, {208, 208}, {209, 224}, {TObjectPool::MaxCell, TObjectPool::MaxCell}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Size);
        TPool Pool(0);
        void* A = Pool.Allocate(C.Size);
        void* B = Pool.Allocate(C.Size);
        void* D = Pool.Allocate(C.Size);
        EXPECT_EQ(At(B) - At(A), ptrdiff_t(C.Step));
        EXPECT_EQ(At(D) - At(B), ptrdiff_t(C.Step));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(A) % 16, 0u);
        EXPECT_EQ(Pool.LiveCells(), 3u);
        EXPECT_EQ(Pool.BlockCount(), 1u);
        Pool.Release(B, C.Size);
        EXPECT_EQ(Pool.Allocate(C.Size), B);
        EXPECT_EQ(Pool.Allocate(C.Size), At(D) + C.Step);
    }
}

TEST(ObjectPool, ObjectsAboveTheLargestCellComeFromTheGeneralAllocatorAndAreCounted) {
    TPool Pool(0);
    void* P = Pool.Allocate(TObjectPool::MaxCell + 1);
    EXPECT_EQ(Pool.BlockCount(), 0u);
    EXPECT_EQ(Pool.LiveCells(), 1u);
    std::memset(P, 0x5A, TObjectPool::MaxCell + 1);
    Pool.Release(P, TObjectPool::MaxCell + 1);
    EXPECT_EQ(Pool.LiveCells(), 0u);
}

TEST(ObjectPool, CellsNeverOverlapAcrossBlocksAndClassesAndKeepWhatWasWrittenInThem) {
    TPool Pool(0);
    std::vector<std::pair<void*, size_t>> Cells;
    // Enough cells of two classes, interleaved, for several blocks each.
    for (int I = 0; I < 1200; ++I) {
        const size_t Size = I % 2 ? 200 : 272;
        void* P = Pool.Allocate(Size);
        std::memset(P, I & 0xFF, Size);
        Cells.push_back({P, Size});
    }
    EXPECT_GT(Pool.BlockCount(), 4u);
    std::set<size_t> Blocks200, Blocks272;
    for (size_t I = 0; I < Cells.size(); ++I) {
        (Cells[I].second == 200 ? Blocks200 : Blocks272).insert(BlockOf(Cells[I].first));
        const auto* P = static_cast<const unsigned char*>(Cells[I].first);
        for (size_t K = 0; K < Cells[I].second; ++K) ASSERT_EQ(P[K], I & 0xFF) << I;
    }
    for (size_t B : Blocks200) EXPECT_FALSE(Blocks272.count(B)) << "one class a block";
    for (auto& [P, Size] : Cells) Pool.Release(P, Size);
    EXPECT_EQ(Pool.LiveCells(), 0u);
    EXPECT_EQ(Pool.BlockCount(), 0u);
}

TEST(ObjectPool, EmptyBlocksAreKeptUpToTheLimitAndHandedBackBeyondIt) {
    // Cells of 1024 bytes: a block holds fewer than 64.
    const size_t PerBlock = (Block - 128) / TObjectPool::MaxCell;
    for (size_t KeptBlocks : {0u, 1u, 2u}) {
        SCOPED_TRACE(KeptBlocks);
        TPool Pool(KeptBlocks * Block);
        std::vector<void*> Cells;
        for (size_t I = 0; I < 3 * PerBlock; ++I) Cells.push_back(Pool.Allocate(TObjectPool::MaxCell));
        EXPECT_EQ(Pool.BlockCount(), 3u);
        // Freeing all but one cell of the first block keeps that block in use.
        for (size_t I = 1; I < PerBlock; ++I) Pool.Release(Cells[I], TObjectPool::MaxCell);
        EXPECT_EQ(Pool.BlockCount(), 3u);
        EXPECT_EQ(Pool.EmptyBlockCount(), 0u);
        for (size_t I = PerBlock; I < Cells.size(); ++I) Pool.Release(Cells[I], TObjectPool::MaxCell);
        EXPECT_EQ(Pool.EmptyBlockCount(), KeptBlocks);
        EXPECT_EQ(Pool.BlockCount(), 1 + KeptBlocks);
        // A kept block serves the next class that needs one, from its start.
        void* Small = Pool.Allocate(32);
        EXPECT_EQ(Pool.BlockCount(), KeptBlocks ? 1 + KeptBlocks : 2u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(Small) % Block, 128u);
        Pool.Release(Small, 32);
        Pool.Release(Cells[0], TObjectPool::MaxCell);
        EXPECT_EQ(Pool.LiveCells(), 0u);
        EXPECT_EQ(Pool.BlockCount(), KeptBlocks);
    }
}

Integer HeldObjects(TVectPicture& P) {
    Integer N = 0;
    for (TLayer* L : P.Layers) N += L->Objects->Count();
    for (TLayer* L : {P.ConnectorLayer, P.GroupLayer, P.SelectionLayer}) N += L->Objects->Count();
    return N;
}

TEST(DrawingObjectMemory, EveryObjectIsFreedOnceByWhatHoldsItLastWhenDrawingsClose) {
    QFile F(QStringLiteral(":/tests/data/every_class.drw"));
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QByteArray Bytes = F.readAll();
    const size_t Before = DrawingObjectsLive();
    {
        // A drawing loaded and closed gives back every object it made.
        std::unique_ptr<TVectPicture> A = Loaded(Bytes);
        EXPECT_EQ(DrawingObjectsLive() - Before, size_t(HeldObjects(*A)));
        EXPECT_GT(HeldObjects(*A), 25);
    }
    EXPECT_EQ(DrawingObjectsLive(), Before);

    TGroupsOn Groups;
    auto B = std::make_unique<TVectPicture>();
    {
        std::unique_ptr<TVectPicture> A = Loaded(Bytes);
        A->EnableUndo(true, true);
        // Copies go to another drawing through the clipboard; the originals are deleted, the deletion
        // step holding them, and A closes with its undo.
        SelectAll(*A);
        ASSERT_TRUE(A->CopySelection());
        B->PasteAt(0, 100);
        SelectAll(*A);
        A->DeleteSelection();
        ASSERT_GT(A->UndoList->Count(), 0);
    }
    SetGraphClipBoard(nullptr);
    B->DeselectAll();
    EXPECT_GT(HeldObjects(*B), 25);
    EXPECT_EQ(DrawingObjectsLive() - Before, size_t(HeldObjects(*B)));
    // Deleted one by one in the drawing they moved to.
    B->EnableUndo(false, false);
    for (;;) {
        const std::vector<TGraphObject*> Top = TopLevelObjects(*B);
        if (Top.empty()) break;
        B->DeselectAll();
        B->SelectObject(Top.back(), false);
        B->DeleteSelection();
        if (TopLevelObjects(*B).size() >= Top.size()) break;
    }
    EXPECT_TRUE(TopLevelObjects(*B).empty());
    EXPECT_EQ(DrawingObjectsLive() - Before, size_t(HeldObjects(*B)));
    B.reset();
    EXPECT_EQ(DrawingObjectsLive(), Before);
}

// The resolve passes after a load visit only the objects that can name a host; once the list has
// changed they walk it whole again (an object freed meanwhile is not visited from a stale list).
TEST(DrawingLoad, ObjectsNamingAHostAreResolvedAlsoWhenTheListChangedBeforeResolving) {
    QFile F(QStringLiteral(":/tests/data/every_class.drw"));
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QByteArray Bytes = F.readAll();
    for (bool ChangeFirst : {false, true}) {
        SCOPED_TRACE(ChangeFirst);
        TObjectStream S;
        FillStream(S, Bytes);
        std::unique_ptr<TVectPicture> P(TVectPicture::Load(S));
        std::vector<TGraphObject*> Naming;
        for (TLayer* L : P->Layers)
            for (Integer I = 0; I < L->Objects->Count(); ++I)
                if (L->Objects->Obj(I)->GetRefIndex() != -1) Naming.push_back(L->Objects->Obj(I));
        ASSERT_FALSE(Naming.empty());
        if (ChangeFirst) {
            // An object the passes would visit (not of the plain shape classes), hosting nothing and
            // naming no host, leaves its layer and is freed before the passes run.
            const std::set<TClass> Plain = {TLineObject::StaticClass(),    TRectangleObject::StaticClass(),
                                            TEllipseObject::StaticClass(), TArcObject::StaticClass(),
                                            TTextObject::StaticClass(),    TPolyLineObject::StaticClass()};
            TGraphObject* Gone = nullptr;
            for (TLayer* L : P->Layers)
                for (Integer I = 0; I < L->Objects->Count() && !Gone; ++I) {
                    TGraphObject* O = L->Objects->Obj(I);
                    if (!Plain.count(O->ClassType()) && O->GetRefIndex() == -1 && O->Dependents->Count() == 0 &&
                        !O->Host && !O->OwnerGroup && !O->Partner)
                        Gone = O;
                }
            ASSERT_TRUE(Gone);
            TLayer* L = Gone->Layer;
            const Integer Before = L->Objects->Count();
            FreeObject(Gone);
            ASSERT_EQ(L->Objects->Count(), Before - 1);
        }
        P->ResolveAfterLoad();
        for (TGraphObject* O : Naming) EXPECT_NE(O->Host, nullptr) << O->ClassName().toStdString();
    }
}

}  // namespace
