// The block item's records: what an independent script writes from the record layout in each version
// of a block catalogue (records_blocks.py, its output in data/records_blocks.txt) reads as the block it
// describes and is written back as the current record; damaged records are refused whole.
#include "RecordFixtures.h"

#include "drawing/Layer.h"
#include "drawing/LineObjects.h"
#include "drawing/PointObjects.h"
#include "drawing/VectPicture.h"
#include "editor/blocks/Block.h"
#include "objects/StreamRegistry.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// One line of the data file. Version is either an input tag such as "v0", whose bytes a test
// loads, or the same tag with "stored-" in front, whose bytes are what writing that input must
// give. The two are paired by tag and Name.
struct TScriptRecord {
    QString Version, Name;
    QByteArray Bytes;
};

// A line that does not split at single spaces into exactly three fields is skipped, so the blank
// line after the last newline adds no record. Order in the file is kept. If the resource cannot be
// opened the failure is recorded and the list comes back empty.
std::vector<TScriptRecord> ScriptRecords() {
    QFile F(QStringLiteral(":/tests/data/records_blocks.txt"));
    EXPECT_TRUE(F.open(QIODevice::ReadOnly));
    std::vector<TScriptRecord> R;
    for (const QByteArray& Line : F.readAll().split('\n')) {
        const QList<QByteArray> Parts = Line.trimmed().split(' ');
        if (Parts.size() == 3) R.push_back({QString::fromLatin1(Parts[0]), QString::fromLatin1(Parts[1]), QByteArray::fromHex(Parts[2])});
    }
    return R;
}

// Tags other than "v0" and "v1" all map to -2, a "stored-" tag included, so callers leave the
// stored records out before asking.
Integer VersionIndexOf(const QString& V) { return V == QLatin1String("v0") ? 0 : V == QLatin1String("v1") ? -1 : -2; }

// Load is called directly, without the class framing that ReadObject expects, so Data begins with
// the block's own fields. The version index must be set before Load, which picks the layout by it.
// The position check catches a layout that reads too little and would still fill the fields
// plausibly.
std::unique_ptr<TBlock> ReadBlock(const QByteArray& Data, Integer Version) {
    TObjectStream S;
    FillStream(S, Data);
    S.SetVersionIndex(Version);
    auto B = std::make_unique<TBlock>();
    B->Load(S);
    EXPECT_EQ(S.GetPosition(), Data.size()) << "record not read to its end";
    return B;
}

QByteArray Written(TBlock* B) {
    TObjectStream S;
    B->Store(S);
    return StreamBytes(S);
}

// Each input is loaded in its own version and stored again, then compared as hex with the stored
// record of the same tag and name.
TEST(BlockRecords, EveryVersionReadsAndWritesTheCurrentRecord) {
    const std::vector<TScriptRecord> Records = ScriptRecords();
    // Nine inputs and nine stored records. Without this count a missing or unreadable data file
    // would leave the loop below with nothing to compare.
    ASSERT_EQ(Records.size(), 18u);
    // Keyed by input tag and name run together: mid(7) drops "stored-", so "stored-v0" with
    // "valve" becomes "v0valve", the key the loop builds from the input record. at() throws when
    // an input has no stored partner, which fails the test.
    std::map<QString, QByteArray> Stored;
    for (const TScriptRecord& R : Records)
        if (R.Version.startsWith(QLatin1String("stored-"))) Stored[R.Version.mid(7) + R.Name] = R.Bytes;
    Integer Read = 0;
    for (const TScriptRecord& R : Records) {
        if (R.Version.startsWith(QLatin1String("stored-"))) continue;
        SCOPED_TRACE((R.Version + QLatin1Char(' ') + R.Name).toStdString());
        auto B = ReadBlock(R.Bytes, VersionIndexOf(R.Version));
        EXPECT_TRUE(B->Visible());
        EXPECT_EQ(H(Written(B.get())), H(Stored.at(R.Version + R.Name)));
        // Written again: the same bytes (the drawing compacted from the same counter).
        EXPECT_EQ(H(Written(B.get())), H(Stored.at(R.Version + R.Name)));
        ++Read;
    }
    EXPECT_EQ(Read, 9);
}

// The same valve is described in every version, so most expectations are shared. Those that depend
// on V cover what an older record reads differently: producer and the predefined flag come only
// with version index 0.
TEST(BlockRecords, TheValveReadsItsFieldsInEveryVersion) {
    for (const TScriptRecord& R : ScriptRecords()) {
        if (R.Name != QLatin1String("valve") || R.Version.startsWith(QLatin1String("stored-"))) continue;
        SCOPED_TRACE(R.Version.toStdString());
        const Integer V = VersionIndexOf(R.Version);
        auto B = ReadBlock(R.Bytes, V);
        EXPECT_EQ(B->GetSymbol(), QStringLiteral("ZAW"));
        EXPECT_EQ(B->GetDisplaySymbol(), QStringLiteral("Zawór kulowy"));
        EXPECT_EQ(B->GetDescription(), QStringLiteral("Zawór kulowy DN15 – gwint"));
        EXPECT_EQ(B->GetProducer(), V == 0 ? QStringLiteral("Ąrd") : QString());
        EXPECT_EQ(B->Predefinied(), V == 0);
        EXPECT_EQ(B->PictureKind, V == -2 ? 3 : 0);  // the oldest record's kind is Typ's low byte
        EXPECT_EQ(B->RawTyp(), 3);
        EXPECT_EQ(B->Reserved1, 7);
        EXPECT_EQ(B->Reserved2, -3);
        EXPECT_TRUE(B->HasMirrorV() && B->HasMirrorH() && B->DrawByLayer() && B->ForDiagram());
        EXPECT_FALSE(B->ForPlan() || B->System() || B->PrecDistCalc());
        EXPECT_EQ(B->Extents, (TRect{-10, -5, 10, 5}));
        EXPECT_EQ(B->DefaulLayerId, 2);
        ASSERT_EQ(B->RelativePoints->Count(), 1);
        EXPECT_EQ(B->RelativePoints->Point(0)->Options, 0x43);
        ASSERT_EQ(B->ConnectionPoints->Count(), 2);
        EXPECT_EQ(B->ConnectionPoints->Point(0)->RelatedClass, 20);
        EXPECT_EQ(B->ConnectionPoints->Point(1)->ConnPointsGroup, 3);
        EXPECT_TRUE(B->RelativePoints->Duplicates() && B->ConnectionPoints->Duplicates());
        ASSERT_EQ(B->ControlPoints->Count(), 3);
        // Control points keep the order of the record: the horizontal mirror point first, the
        // rotation point last.
        EXPECT_EQ(B->ControlPoints->Obj(0)->ObjClass, okMirrorHPoint);
        EXPECT_EQ(B->ControlPoints->Obj(2)->ObjClass, okRotatePoint);
        ASSERT_NE(B->Picture->BaseLayer, nullptr);
        EXPECT_EQ(B->Picture->BaseLayer->Objects->Count(), 2);
        // A loaded block is at rest: its insertion point is the origin and not an object in the
        // drawing.
        EXPECT_EQ(B->Picture->FindLayerById(0)->FindByObjClass(okInsertionPoint), nullptr);
    }
}

// The exception to the rule seen with the valve, where Typ 3 gives kind 3: Typ 255 gives kind 0
// and not 255, while the raw Typ is still kept.
TEST(BlockRecords, TheOldestRecordWithTyp255HasKind0AndWritesTheCurrentRecord) {
    for (const TScriptRecord& R : ScriptRecords()) {
        if (R.Name != QLatin1String("system") || R.Version != QLatin1String("v2")) continue;
        auto B = ReadBlock(R.Bytes, -2);
        EXPECT_EQ(B->PictureKind, 0);
        EXPECT_EQ(B->RawTyp(), 255);
        EXPECT_TRUE(B->System());
        EXPECT_EQ(B->Picture->Layers.size(), 2u);  // loading keeps an empty layer
        EXPECT_EQ(B->Picture->ZeroPosX, 100);
        const QByteArray Out = Written(B.get());
        // Store writes the current layout whatever version was loaded, so the second read uses
        // index 0. Reading these bytes with -2 would apply the old layout to them.
        auto Again = ReadBlock(Out, 0);  // the current record
        EXPECT_EQ(H(Written(Again.get())), H(Out));
    }
}

// Unlike the other tests here, this one goes through WriteObject and ReadObject, so the class code
// 817 must lead the stream back to TBlock.
TEST(BlockRecords, ANewBlockHasItsDefaultsAndReadsBackFramedAsItsClass) {
    TBlock B;
    EXPECT_EQ(B.BlockFlags, BlockFlag::ForDiagram);
    EXPECT_EQ(B.DefaulLayerId, -1);
    EXPECT_EQ(B.PictureKind, 0);
    ASSERT_NE(B.Picture, nullptr);
    EXPECT_EQ(B.GetRegCode(), 817);
    // The blanks around the symbol are trimmed: " ZAW1 " reads back as "ZAW1".
    B.SetSymbol(QStringLiteral(" ZAW1 "));
    B.Picture->BaseLayer->AddObject(new TLineObject(0, 0, 10, 5));
    B.SetForPlan(true);
    TObjectStream S;
    S.WriteObject(&B);
    // Writing leaves the position behind the record, so the stream is rewound before reading.
    S.SetPosition(0);
    std::unique_ptr<TStreamableObject> O(S.ReadObject());
    auto* Back = dynamic_cast<TBlock*>(O.get());
    ASSERT_NE(Back, nullptr);
    EXPECT_EQ(Back->GetSymbol(), QStringLiteral("ZAW1"));
    EXPECT_TRUE(Back->ForPlan());
    EXPECT_EQ(Back->Picture->BaseLayer->Objects->Count(), 1);
    // Comparing the rewritten bytes covers the stored fields that are not checked one by one
    // above.
    EXPECT_EQ(H(Written(Back)), H(Written(&B)));
}

TEST(BlockRecords, DamagedRecordsAreRefused) {
    QByteArray Valve;
    for (const TScriptRecord& R : ScriptRecords())
        if (R.Name == QLatin1String("valve") && R.Version == QLatin1String("v0")) Valve = R.Bytes;
    // The cuts below are computed from the record's size, so an absent record must stop the test
    // here.
    ASSERT_FALSE(Valve.isEmpty());
    // Cut inside the drawing and inside the point lists: an error, nothing left behind.
    for (qsizetype Cut : {qsizetype(60), Valve.size() / 2, Valve.size() - 40, Valve.size() - 1}) {
        // Stream and block are new for each cut, so a failed load cannot influence the next one.
        // The last cut drops a single byte.
        TObjectStream S;
        FillStream(S, Valve.left(Cut));
        TBlock B;
        EXPECT_ANY_THROW(B.Load(S)) << Cut;
    }
    // A line where a relative insertion point belongs is not taken for one.
    QByteArray Wrong = Valve;
    const QByteArray RelCode = QByteArray::fromHex("d3020000");  // 723, the relative point
    // indexOf gives -1 when the code is absent, which the assertion below also rejects. The codes
    // are little-endian: d3 02 00 00 is 0x2d3, or 723.
    const qsizetype At = Wrong.indexOf(RelCode);
    ASSERT_GT(At, 0);
    // Four bytes replace four, so nothing after the code shifts.
    Wrong.replace(At, 4, QByteArray::fromHex("bd020000"));  // 701, a line, read in its own layout
    TObjectStream S;
    FillStream(S, Wrong);
    TBlock B;
    EXPECT_ANY_THROW(B.Load(S));
}

// Each point list takes only its own kinds: a point of the kind just below or just above the range is
// refused as a damaged record (-12), not read into the list.
TEST(BlockRecords, APointListRefusesKindsJustOutsideItsRange) {
    // Make is a factory because every case needs a point of its own to hand to a list. Taken tells
    // whether loading must accept it.
    struct TCase {
        const char* List;
        std::function<TGraphObject*()> Make;
        bool Taken;
    };
    // The cases sit on the edges of the ranges: 97 alone for relative points, 95 as the top for
    // connection points, 98 to 100 for control points.
    const std::vector<TCase> Cases = {
        {"relative", [] { return new TInsertionPointObject(1, 2); }, false},          // 96, below 97
        {"relative", [] { return new TRelativeInsertionPointObject(1, 2); }, true},    // 97
        {"relative", [] { return new TMirrorHPointObject(1, 2); }, false},             // 98, above 97
        {"connection", [] { return new TConnectionPointObject(1, 2); }, true},         // 95
        {"connection", [] { return new TInsertionPointObject(1, 2); }, false},         // 96, above 95
        {"control", [] { return new TRelativeInsertionPointObject(1, 2); }, false},    // 97, below 98
        {"control", [] { return new TMirrorHPointObject(1, 2); }, true},               // 98
        {"control", [] { return new TRotatePointObject(1, 2); }, true},                // 100
        {"control", [] { return new TConnector(); }, false},                           // 111, above 100
    };
    for (const TCase& C : Cases) {
        TBlock B;
        B.Picture->BaseLayer->AddObject(new TLineObject(0, 0, 10, 5));
        TGraphObject* P = C.Make();
        SCOPED_TRACE(std::string(C.List) + " " + std::to_string(P->ObjClass));
        const std::string List = C.List;
        (List == "relative" ? B.RelativePoints : List == "connection" ? B.ConnectionPoints : B.ControlPoints)->Insert(P);
        // Insert and Store accept a point of any kind used here, which is how the wrong records
        // are made. The range is enforced on loading.
        const QByteArray Bytes = Written(&B);
        TObjectStream S;
        FillStream(S, Bytes);
        TBlock Back;
        if (C.Taken) {
            Back.Load(S);
            EXPECT_EQ(S.GetPosition(), Bytes.size());
            // One point over all three lists: it was neither lost nor read twice.
            EXPECT_EQ(Back.RelativePoints->Count() + Back.ConnectionPoints->Count() + Back.ControlPoints->Count(), 1);
            continue;
        }
        // A try block, since the error code matters as well as the throw. A load that succeeds
        // reaches ADD_FAILURE, and an exception of another type escapes and fails the test.
        try {
            Back.Load(S);
            ADD_FAILURE() << "a point of another kind was taken into the list";
        } catch (const EObjectStream& E) {
            EXPECT_EQ(E.ErrorCode(), -12);
        }
    }
}

}  // namespace
