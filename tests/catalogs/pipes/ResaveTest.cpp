// A pipe catalogue saved after it lost items (a damaged record skipped on reading, an item deleted) reads
// back to what was saved: writing it again gives the same bytes, in both layouts, whatever capacity the
// header carried.
#include "../EditionHeader.h"
#include "PipeTestSupport.h"
#include "FileBytes.h"
#include "TestSupport.h"

#include "catalog/CatCollection.h"
#include "catalog/CatFiles.h"
#include "platform/system/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void PutLE(QByteArray& Data, qsizetype At, uint32_t Value, int Size) {
    for (int I = 0; I < Size; ++I) Data[At + I] = char((Value >> (8 * I)) & 0xFF);
}

uint32_t GetLE(const QByteArray& Data, qsizetype At, int Size) {
    uint32_t V = 0;
    for (int I = 0; I < Size; ++I) V |= uint32_t(uint8_t(Data[At + I])) << (8 * I);
    return V;
}

// The body follows the versioned file header.
constexpr qsizetype BodyStart = 110;

struct TLostItemCase {
    int InFile;    // items the file holds
    int Capacity;  // the capacity its header gives
    bool Damaged;  // the last record is damaged (skipped) rather than deleted after loading
};

void PrintTo(const TLostItemCase& C, std::ostream* Os) {
    *Os << C.InFile << " items, capacity " << C.Capacity << (C.Damaged ? ", last damaged" : ", last deleted");
}

class PipeResave : public ::testing::TestWithParam<TLostItemCase> {
protected:
    TEditionHeaderTexts Header;
    TMessageBoxTestSink Boxes;
    QTemporaryDir Dir;
    QString Path(const char* Name) const { return QDir(Dir.path()).filePath(QString::fromLatin1(Name)); }
};

}  // namespace

TEST_P(PipeResave, SaveAfterLostItemReadsBackToTheSameBytes) {
    const TLostItemCase Case = GetParam();
    for (bool Layout16 : {false, true}) {
        SCOPED_TRACE(Layout16 ? "layout B" : "layout A");
        TFileVerInfo* Ver = PipesVerInfo();
        const int Width = Layout16 ? 2 : 4;
        // A file of InFile pipes with the header's capacity as given.
        {
            TCatCollection Source(Case.InFile);
            Source.SetSorted(false);
            for (int I = 0; I < Case.InFile; ++I) {
                auto P = SmallPipe();
                P->SetSymbol(QStringLiteral("R%1").arg(I));
                Source.Insert(P.release());
            }
            ASSERT_TRUE(Layout16 ? Source.SaveToFile16(Path("made.pipe"), Ver) : Source.SaveToFile(Path("made.pipe"), Ver));
        }
        QByteArray Made = ReadFileBytes(Path("made.pipe"));
        ASSERT_EQ(int(GetLE(Made, BodyStart, Width)), Case.InFile);
        PutLE(Made, BodyStart + Width, uint32_t(Case.Capacity), Width);
        if (Case.Damaged) {
            // The last record's class code names no class: the reader skips that record.
            qsizetype At = BodyStart + 3 * Width;
            for (int I = 1; I < Case.InFile; ++I) At = GetLE(Made, At, 4);
            PutLE(Made, At + 4, 0x7777, Width);
        }
        ASSERT_TRUE(WriteFileBytes(Path("made.pipe"), Made));

        auto Load = [&](const char* Name) {
            return std::unique_ptr<TCatCollection>(Layout16 ? TCatCollection::LoadFromFile16(Path(Name), Ver, false, false)
                                                            : TCatCollection::LoadFromFile(Path(Name), Ver, false, false));
        };
        auto Save = [&](TCatCollection& C, const char* Name) {
            return Layout16 ? C.SaveToFile16(Path(Name), Ver) : C.SaveToFile(Path(Name), Ver);
        };
        std::unique_ptr<TCatCollection> Full = Load("made.pipe");
        if (!Case.Damaged) Full->AtFree(Full->Count() - 1);
        ASSERT_EQ(Full->Count(), Case.InFile - 1);
        ASSERT_TRUE(Save(*Full, "copy.pipe"));
        std::unique_ptr<TCatCollection> Back = Load("copy.pipe");
        ASSERT_EQ(Back->Count(), Full->Count());
        ASSERT_TRUE(Save(*Back, "again.pipe"));
        const QByteArray Copy = ReadFileBytes(Path("copy.pipe"));
        EXPECT_EQ(ReadFileBytes(Path("again.pipe")).toHex().toStdString(), Copy.toHex().toStdString());
        // The capacity written is the one the reader kept.
        EXPECT_EQ(int(GetLE(Copy, BodyStart + Width, Width)), Back->Limit());
    }
}

// N items in the file, N - 1 kept; a reader keeps a capacity within [N, 2N + 1024].
INSTANTIATE_TEST_SUITE_P(Capacities, PipeResave,
                         ::testing::Values(TLostItemCase{5, 2 * 5 + 1024, true},   // largest kept for 5, too large for 4
                                           TLostItemCase{5, 2 * 4 + 1025, true},   // one past the largest for 4
                                           TLostItemCase{5, 2 * 4 + 1024, true},   // largest for 4
                                           TLostItemCase{5, 5, true},              // the count itself
                                           TLostItemCase{5, 4, true},              // below the count: not kept
                                           TLostItemCase{5, 2 * 5 + 1025, true},   // too large for 5: not kept
                                           TLostItemCase{5, 2 * 5 + 1024, false},  // deleted instead of skipped
                                           TLostItemCase{5, 2 * 4 + 1025, false},
                                           TLostItemCase{1, 2 * 1 + 1024, true},   // nothing left
                                           TLostItemCase{1, 2 * 1 + 1024, false}));
