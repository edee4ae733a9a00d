// Building materials: the records of every material class in both layouts, the catalogue files with
// both accepted version names, layer resistances, the air-layer tables of both standards and the layer
// rules of ventilated air layers.
#include "EditionHeader.h"
#include "catalogs/materials/CatMatItems.h"
#include "catalogs/materials/MatLayer.h"

#include "catalog/CatCollection.h"
#include "catalog/CatFiles.h"
#include "objects/Collections.h"
#include "objects/ObjStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/system/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// "01 0a ff" -> bytes (spaces ignored).
QByteArray Hex(const char* Text) { return QByteArray::fromHex(QByteArray(Text)); }

// Stores the item into a fresh TObjectStream and copies the bytes out. The cast relies on that
// stream being backed by a TMemoryStream. The QByteArray constructor makes a deep copy, which it
// must, because the memory belongs to S and goes away when the function returns.
QByteArray Record(TStreamableObject* Item, bool Layout16) {
    TObjectStream S;
    Layout16 ? Item->Store16(S) : Item->Store(S);
    auto* M = static_cast<TMemoryStream*>(S.Stream());
    return QByteArray(static_cast<const char*>(M->Memory()), qsizetype(M->Size()));
}

// Builds a default T and loads it from the given bytes. The final position check is what catches a
// loader that stops short of the record's end or runs past it; the item is returned even when that
// check fails, so later expectations still run.
template <class T>
std::unique_ptr<T> Read(const QByteArray& Bytes, bool Layout16) {
    TObjectStream S;
    S.Write(Bytes.constData(), Integer(Bytes.size()));
    // Writing leaves the position at the end of the data, so the stream has to be rewound before
    // the item can load from it.
    S.SetPosition(0);
    auto Item = std::make_unique<T>();
    Layout16 ? Item->Load16(S) : Item->Load(S);
    EXPECT_EQ(S.GetPosition(), Bytes.size());
    return Item;
}

// Empty Double: 0xC376345785D8A000.
#define EMPTY_D "00a0d885573476c3"

// TCatMatLamItem: Typ 6, Visible + Predefinied, "EPS", "Styropian", no producer, no picture, catalogue
// number "X1", roughness 2, AbsS 0.5, AbsT..ShadingFactor empty, Ro 20, CW 1.5, D empty, LamSW 0.25,
// LamW 0.375, Delta empty.
const char* const LamA =
    "0600 09000000 0300 455053 0900 5374 7972 6f70 6961 6e 0000 0000 0200 5831 02"
    "000000000000e03f" EMPTY_D EMPTY_D EMPTY_D EMPTY_D EMPTY_D EMPTY_D
    "0000000000003440 000000000000f83f" EMPTY_D
    "000000000000d03f 000000000000d83f" EMPTY_D;
// Layout B: Typ 6, "EPS", "Styropian", producer "", Predefinied, then Real48 LamSW 0.25, LamW 0.375,
// Ro 20, Delta 0.125, Int16 0.
const char* const LamB =
    "0600 0300 455053 0900 5374 7972 6f70 6961 6e 0000 01"
    "7f0000000000 7f0000000040 850000000020 7e0000000000 0000";

// TCatMatRItem: Typ 9, Visible, "PUST", "Strop", no producer/picture/number, roughness empty, nine
// empty values, D 0.25, RSW 0.5, RW 0.375, RPary empty.
const char* const RA =
    "0900 01000000 0400 50555354 0500 5374726f70 0000 0000 0000 ff"
    EMPTY_D EMPTY_D EMPTY_D EMPTY_D EMPTY_D EMPTY_D EMPTY_D EMPTY_D EMPTY_D
    "000000000000d03f 000000000000e03f 000000000000d83f" EMPTY_D;
// Layout B: Typ 9, "PUST", "Strop", producer "", not predefined, RSW 0.5, RW 0.375, RPary 40, Int16 0.
const char* const RB = "0900 0400 50555354 0500 5374726f70 0000 00 800000000000 7f0000000040 860000000020 0000";

}  // namespace

TEST(MaterialRecords, LambdaItemInBothLayouts) {
    auto A = Read<TCatMatLamItem>(Hex(LamA), false);
    EXPECT_EQ(A->GetSymbol(), "EPS");
    EXPECT_EQ(A->GetDescription(), "Styropian");
    EXPECT_EQ(A->GetTyp(), 6);
    // The flags 09 combine Visible and Predefinied, and a predefined item refuses modification.
    // The resistance record below carries flags 01 and may be modified.
    EXPECT_TRUE(A->Predefinied());
    EXPECT_FALSE(A->CanModify());
    EXPECT_EQ(A->GetCatSymbol(), "X1");
    EXPECT_EQ(A->GetRoughness(), 2);
    EXPECT_EQ(A->GetAbsS(), 0.5);
    EXPECT_EQ(A->GetAbsT(), EmptyFloat);
    EXPECT_EQ(A->GetShadingFactor(), EmptyFloat);
    EXPECT_EQ(A->GetRo(), 20);
    EXPECT_EQ(A->GetCW(), 1.5);
    EXPECT_EQ(A->GetD(), EmptyFloat);
    EXPECT_EQ(A->LamSW(), 0.25);
    EXPECT_EQ(A->LamW(), 0.375);
    EXPECT_EQ(A->Delta(), EmptyFloat);
    // Comparing the rewritten record with the source bytes covers every stored field at once,
    // including those not read back above. The spaced hex form keeps a mismatch readable.
    EXPECT_EQ(Record(A.get(), false).toHex(' '), Hex(LamA).toHex(' '));

    // Layout B stores its numbers as six-byte Real48: an exponent byte biased by 129, then the
    // mantissa with its leading 1 implied. For Ro, 85 gives 2^4 = 16 and the last byte 20 adds a
    // quarter, so 16 * 1.25 = 20.
    auto B = Read<TCatMatLamItem>(Hex(LamB), true);
    EXPECT_EQ(B->GetSymbol(), "EPS");
    EXPECT_TRUE(B->Predefinied());
    EXPECT_EQ(B->LamSW(), 0.25);
    EXPECT_EQ(B->LamW(), 0.375);
    EXPECT_EQ(B->GetRo(), 20);
    EXPECT_EQ(B->Delta(), 0.125);
    // The older layout has no imposed thickness: empty, so the layer's own counts; the rest reads 0.
    EXPECT_EQ(B->GetD(), EmptyFloat);
    EXPECT_EQ(B->GetThickness(0.1), 0.1);
    // CW, AbsS and roughness have no place in the layout B record, so they come back as 0 and not
    // as the empty value that layout A can hold.
    EXPECT_EQ(B->GetCW(), 0);
    EXPECT_EQ(B->GetAbsS(), 0);
    EXPECT_EQ(B->GetRoughness(), 0);
    // Written back, it reads the same (the values are not lost in the older layout).
    EXPECT_EQ(Record(B.get(), true).toHex(' '), Hex(LamB).toHex(' '));
}

TEST(MaterialRecords, ResistanceItemInBothLayouts) {
    auto A = Read<TCatMatRItem>(Hex(RA), false);
    EXPECT_EQ(A->GetSymbol(), "PUST");
    EXPECT_EQ(A->GetTyp(), 9);
    EXPECT_FALSE(A->Predefinied());
    EXPECT_TRUE(A->CanModify());
    // The single byte ff in the record stands for an empty roughness and must be read as EmptyInt,
    // not as 255 or -1.
    EXPECT_EQ(A->GetRoughness(), EmptyInt);
    EXPECT_EQ(A->GetD(), 0.25);
    EXPECT_EQ(A->RSW(), 0.5);
    EXPECT_EQ(A->RW(), 0.375);
    EXPECT_EQ(A->RPary(), EmptyFloat);
    EXPECT_EQ(Record(A.get(), false).toHex(' '), Hex(RA).toHex(' '));

    // RPary shows the Real48 reading again: 86 gives 2^5 = 32, and the mantissa byte 20 makes it
    // 32 * 1.25 = 40.
    auto B = Read<TCatMatRItem>(Hex(RB), true);
    EXPECT_EQ(B->RSW(), 0.5);
    EXPECT_EQ(B->RW(), 0.375);
    EXPECT_EQ(B->RPary(), 40);
    // Unlike the lambda item, D reads 0: the item imposes a thickness of 0.
    EXPECT_EQ(B->GetD(), 0);
    // Zero is not the empty value, so it counts as an imposed thickness and replaces the 0.1
    // passed in. The lambda item above, with D empty, returned the 0.1 unchanged.
    EXPECT_EQ(B->GetThickness(0.1), 0);
    EXPECT_EQ(Record(B.get(), true).toHex(' '), Hex(RB).toHex(' '));
}

TEST(MaterialRecords, AirLayersStoreTheBaseRecordAndTakeTheirTypOnLoading) {
    // Typ 7 stored, symbol "WA", no description, producer or picture.
    const QByteArray A = Hex("0700 01000000 0200 5741 0000 0000 0000");
    // Layout B leaves out the four flag bytes and the picture string, so the symbol's length
    // prefix moves from offset 6 to offset 2.
    const QByteArray B = Hex("0700 0200 5741 0000 0000");
    // Make is a factory and not a ready item because each layout needs a newly built object; Typ
    // is what the class must report after loading, whatever number the record held.
    struct TCase {
        std::function<TCatMatWPItem*()> Make;
        Integer Typ;
        Cardinal Code;
    };
    const TCase Cases[] = {{[] { return new TCatMatWPItem(); }, 1, 608},
                           {[] { return new TCatMatSWWPItem(); }, 2, 612},
                           {[] { return new TCatMatDWWPItem(); }, 3, 613}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Code);
        for (bool Layout16 : {false, true}) {
            std::unique_ptr<TCatMatWPItem> Item(C.Make());
            EXPECT_EQ(Item->GetRegCode(), C.Code);
            TObjectStream S;
            const QByteArray& Bytes = Layout16 ? B : A;
            S.Write(Bytes.constData(), Integer(Bytes.size()));
            S.SetPosition(0);
            Layout16 ? Item->Load16(S) : Item->Load(S);
            EXPECT_EQ(S.GetPosition(), Bytes.size());
            EXPECT_EQ(Item->GetSymbol(), "WA");
            EXPECT_EQ(Item->GetTyp(), C.Typ);
            // The layout A record carries the same flags 01 as the modifiable resistance item, so
            // the refusal comes from the air-layer class and not from the Predefinied flag.
            EXPECT_FALSE(Item->CanModify());
            EXPECT_EQ(Item->GetLambdaByHumCond(0), EmptyFloat);
            EXPECT_EQ(Item->GetRo(), EmptyFloat);
            EXPECT_EQ(Item->GetRoughness(), EmptyInt);
            EXPECT_EQ(Item->GetCatSymbol(), "");
            QByteArray Expected = Bytes;
            // Typ is a little-endian 16-bit number at the start of the record. The values 1 to 3
            // fit its low byte, so changing byte 0 turns the stored 7 into the class's own Typ.
            Expected[0] = char(C.Typ);
            EXPECT_EQ(Record(Item.get(), Layout16).toHex(' '), Expected.toHex(' '));
            // A copy keeps the class, so it keeps its resistance.
            std::unique_ptr<TCatMatWPItem> Copy(CopyObject(Item.get()));
            EXPECT_EQ(Copy->GetRegCode(), C.Code);
            EXPECT_EQ(Copy->GetSymbol(), "WA");
        }
    }
}

TEST(MaterialRecords, LayerInBothLayouts) {
    // Reserved 0, formula "0.05", symbol "EPS", no remarks; D is not stored.
    const QByteArray A = Hex("00000000 0400 302e3035 0300 455053 0000");
    auto LayerA = Read<TMatLayer>(A, false);
    EXPECT_EQ(LayerA->ForD(), "0.05");
    EXPECT_EQ(LayerA->MatSymbol(), "EPS");
    EXPECT_EQ(LayerA->Remarks(), "");
    // Layout A has no thickness field, so after loading OwnD is empty even though the formula
    // reads "0.05"; loading does not evaluate the formula.
    EXPECT_EQ(LayerA->OwnD(), EmptyFloat);
    EXPECT_EQ(Record(LayerA.get(), false).toHex(' '), A.toHex(' '));

    // Reserved 7, D 0.25 (Real48), symbol "EPS", formula "0.25" and remarks "ok" with 8-bit lengths.
    const QByteArray B = Hex("07000000 7f0000000000 0300 455053 04 302e3235 02 6f6b");
    auto LayerB = Read<TMatLayer>(B, true);
    EXPECT_EQ(LayerB->Reserved(), 7);
    EXPECT_EQ(LayerB->OwnD(), 0.25);
    EXPECT_EQ(LayerB->MatSymbol(), "EPS");
    EXPECT_EQ(LayerB->ForD(), "0.25");
    EXPECT_EQ(LayerB->Remarks(), "ok");
    // Written in the current layout.
    EXPECT_EQ(Record(LayerB.get(), false).toHex(' '), Hex("07000000 0400 302e3235 0300 455053 0200 6f6b").toHex(' '));
}

// Comparing the records of copy and source checks all stored fields together, so a field left out
// of a copy shows up as differing bytes as long as its value here is not the default.
TEST(MaterialRecords, CopiesCarryEveryField) {
    auto Lam = Read<TCatMatLamItem>(Hex(LamA), false);
    std::unique_ptr<TCatMatLamItem> LamCopy(CopyObject(Lam.get()));
    EXPECT_EQ(Record(LamCopy.get(), false).toHex(' '), Hex(LamA).toHex(' '));
    auto R = Read<TCatMatRItem>(Hex(RA), false);
    std::unique_ptr<TCatMatRItem> RCopy(CopyObject(R.get()));
    EXPECT_EQ(Record(RCopy.get(), false).toHex(' '), Hex(RA).toHex(' '));

    TMatLayer Layer;
    // The blanks around the symbol must be gone when it is read back; catalogue lookup depends on
    // the bare text.
    Layer.SetMatSymbol(QStringLiteral("  EPS "));
    Layer.SetForD(QStringLiteral("0.1"));
    Layer.SetD(0.1);
    Layer.SetRemarks(QStringLiteral("r"));
    std::unique_ptr<TMatLayer> LayerCopy(CopyObject(&Layer));
    EXPECT_EQ(LayerCopy->MatSymbol(), "EPS");
    // Needs its own check: the current layout does not write D, so a copy that lost it would still
    // give an equal record.
    EXPECT_EQ(LayerCopy->OwnD(), 0.1);
    EXPECT_EQ(Record(LayerCopy.get(), false), Record(&Layer, false));
}

// ---- catalogue files ----

namespace {

// Builds a header of fixed length: 12 bytes of signature, 12 of version name, 6 of numbers and
// five 16-byte texts, 110 in all. The file tests cut at offsets 12 and 110, so a change of length
// here must be carried over to them.
QByteArray FileHeader(const char* VersionName) {
    QByteArray H("QVFILEVERINF");
    // Pads or cuts the name to exactly 12 bytes; a name of another length would shift everything
    // behind it.
    H += QByteArray(VersionName).leftJustified(12, ' ', true);
    H += Hex("0100 50000000");
    for (const char* T : {"DO16_32_1_0    ", "POLISH         ", "POLISH         ", "Ardol          ", ">=95           "}) {
        QByteArray F(T);
        // Each text is 15 characters padded with blanks, and growing it to 16 adds the closing
        // zero byte.
        F.resize(16, '\0');
        H += F;
    }
    return H;
}

// Gives the low Size bytes of V, lowest first: Le(600, 2) is 58 02, since 600 is 0x258. Higher
// bytes are dropped without notice, so V has to fit.
QByteArray Le(qint64 V, int Size) {
    QByteArray B;
    for (int I = 0; I < Size; ++I) B += char((V >> (8 * I)) & 0xFF);
    return B;
}

// Header, count/capacity/delta, then each record framed by its end position and code.
QByteArray CatalogFile(const char* VersionName, bool Layout16, const std::vector<int>& Codes,
                       const std::vector<QByteArray>& Records) {
    QByteArray F = FileHeader(VersionName);
    const int N = int(Records.size());
    // Counts and class codes take 2 bytes in layout B and 4 in layout A, while the end position
    // takes 4 in both.
    const int W = Layout16 ? 2 : 4;
    F += Le(N, W) + Le(10, W) + Le(10, W);
    for (int I = 0; I < N; ++I) {
        // The end position is absolute in the file and includes the frame itself. With a 16-byte
        // air record first in layout A, 110 header bytes and 12 of counts make 122; adding 4 + 4 +
        // 16 gives 146.
        const qint64 E = F.size() + 4 + W + Records[size_t(I)].size();
        F += Le(E, 4) + Le(Codes[size_t(I)], W) + Records[size_t(I)];
    }
    return F;
}

// Gives each test its own temporary directory and a sink that counts message boxes, so a test can
// demand that a load stays silent or complains exactly once.
class MaterialFiles : public ::testing::Test {
protected:
    // The local QFile closes when the function returns, which flushes the data; the file is
    // complete before the caller loads it by the returned path.
    QString Write(const char* Name, const QByteArray& Data) {
        const QString Path = QDir(Dir.path()).filePath(QString::fromLatin1(Name));
        QFile F(Path);
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Data);
        return Path;
    }
    // A file that cannot be opened gives an empty array, which then fails the caller's comparison
    // with the expected bytes.
    static QByteArray ReadAll(const QString& Path) {
        QFile F(Path);
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
    }
    // Lists the registration codes in collection order, so one comparison checks count, classes
    // and order. The cast requires that the collection holds nothing but streamable objects.
    static QStringList Classes(TCatCollection* C) {
        QStringList L;
        for (TObject* O : *C) L << QString::number(static_cast<TStreamableObject*>(O)->GetRegCode());
        return L;
    }
    TEditionHeaderTexts Texts;
    QTemporaryDir Dir;
    TMessageBoxTestSink Boxes;
};

const QByteArray AirA = Hex("0100 01000000 0200 5741 0000 0000 0000");
const QByteArray AirB = Hex("0100 0200 5741 0000 0000");

}  // namespace

TEST_F(MaterialFiles, BothVersionNamesOfEachFileReadInBothLayouts) {
    struct TCase {
        const char* Name;
        TFileVerInfo* (*VerInfo)();
        bool Layout16;
        std::vector<int> Codes;
        std::vector<QByteArray> Records;
    };
    // Makes an air-layer record from the template of the chosen layout. The symbol starts at 8 in
    // layout A (2 Typ + 4 flags + 2 length) and at 4 in layout B (2 + 2). Its length prefix is
    // left alone, so Symbol must have exactly two characters.
    auto Air = [](const char* Symbol, int Typ, bool Layout16) {
        QByteArray R = Layout16 ? AirB : AirA;
        R[0] = char(Typ);
        R.replace(Layout16 ? 4 : 8, 2, QByteArray(Symbol));
        return R;
    };
    // The codes are listed in the order of the records they frame. Each air record already holds
    // the Typ of its class, because saving writes that Typ back and any other number would make
    // the saved body differ.
    const TCase Cases[] = {
        {"ZALCDMLA1.00", MaterialsLambdaVerInfo, false, {600, 608, 612, 613},
         {Hex(LamA), Air("WA", 1, false), Air("WB", 2, false), Air("WC", 3, false)}},
        {"DKMATLAM3.00", MaterialsLambdaVerInfo, false, {600, 608}, {Hex(LamA), Air("WA", 1, false)}},
        {"DKMATLAM3.00", MaterialsLambdaVerInfo, true, {600, 613}, {Hex(LamB), Air("WC", 3, true)}},
        {"ZALCDMR1.00 ", MaterialsRVerInfo, false, {601}, {Hex(RA)}},
        {"DKMATR3.00  ", MaterialsRVerInfo, false, {601, 612}, {Hex(RA), Air("WB", 2, false)}},
        {"DKMATR3.00  ", MaterialsRVerInfo, true, {601}, {Hex(RB)}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::string(C.Name) + (C.Layout16 ? " B" : " A"));
        const QByteArray Data = CatalogFile(C.Name, C.Layout16, C.Codes, C.Records);
        const QString File = Write("m.mat", Data);
        std::unique_ptr<TCatCollection> Coll(C.Layout16 ? TCatCollection::LoadFromFile16(File, C.VerInfo(), true, false)
                                                        : TCatCollection::LoadFromFile(File, C.VerInfo(), true, false));
        QStringList Expected;
        for (int Code : C.Codes) Expected << QString::number(Code);
        EXPECT_EQ(Classes(Coll.get()), Expected);
        EXPECT_EQ(Boxes.Count(), 0);
        // Saved, the file carries the first name and the same body.
        const QString Out = QDir(Dir.path()).filePath(QStringLiteral("out.mat"));
        // Stops the test on a failed save, since the comparisons below would otherwise read a file
        // that is absent or left from the previous case.
        ASSERT_TRUE(C.Layout16 ? Coll->SaveToFile16(Out, C.VerInfo()) : Coll->SaveToFile(Out, C.VerInfo()));
        const QByteArray Written = ReadAll(Out);
        // Bytes 12 to 23 hold the version name. A file read under its second name must still be
        // saved under the first.
        EXPECT_EQ(Written.mid(12, 12), QByteArray(C.VerInfo()->Name(0).toLatin1()));
        // The header is skipped because the name in it may have changed. Its length has not, so
        // the absolute end positions in the body must match as well.
        EXPECT_EQ(Written.mid(110).toHex(' '), Data.mid(110).toHex(' '));
        Boxes.Clear();
    }
    EXPECT_EQ(MaterialsLambdaVerInfo()->Name(0), "ZALCDMLA1.00");
    EXPECT_EQ(MaterialsRVerInfo()->Name(0), "ZALCDMR1.00 ");
}

// A refused file gives an empty collection, not a null pointer, and exactly one message box. Both
// directions are tried, one with a first version name and one with a second.
TEST_F(MaterialFiles, AFileOfTheOtherKindIsRefused) {
    const QString File = Write("r.mr", CatalogFile("ZALCDMR1.00 ", false, {601}, {Hex(RA)}));
    std::unique_ptr<TCatCollection> Coll(TCatCollection::LoadFromFile(File, MaterialsLambdaVerInfo(), true, false));
    EXPECT_EQ(Coll->Count(), 0);
    EXPECT_EQ(Boxes.Count(), 1);
    Boxes.Clear();
    const QString Lam = Write("l.mla", CatalogFile("DKMATLAM3.00", false, {600}, {Hex(LamA)}));
    std::unique_ptr<TCatCollection> LamColl(TCatCollection::LoadFromFile(Lam, MaterialsRVerInfo(), true, false));
    EXPECT_EQ(LamColl->Count(), 0);
    EXPECT_EQ(Boxes.Count(), 1);
}

// ---- air-layer tables ----

namespace {

struct TAirCase {
    Integer Norm;
    Integer FlowGroup;
    double D;
    double R;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print a parameter;
// without it a failing case would be shown as raw bytes.
void PrintTo(const TAirCase& C, std::ostream* Os) {
    *Os << "norm " << C.Norm << " group " << C.FlowGroup << " d " << C.D << " -> " << C.R;
}

class AirLayerTable : public ::testing::TestWithParam<TAirCase> {};

// Every point of every group of both standards, at exactly its thickness.
std::vector<TAirCase> TablePoints() {
    // Thicknesses in metres, nine points for ISO and eleven for PN-91. Each row's R list below is
    // indexed in step with the array of its standard, so the lengths must agree.
    const double IsoD[] = {0, 0.005, 0.007, 0.01, 0.015, 0.025, 0.05, 0.1, 0.3};
    const double PnD[] = {0, 0.005, 0.01, 0.02, 0.03, 0.04, 0.05, 0.07, 0.1, 0.15, 0.2};
    struct TRow {
        Integer Norm;
        std::vector<Integer> Codes;
        std::vector<double> R;
    };
    // Within each standard the three groups together cover the codes 4 to 15 once each. That makes
    // 12 * 9 = 108 cases for ISO and 12 * 11 = 132 for PN-91.
    const TRow Rows[] = {
        {unISO6946, {4, 8, 10, 11, 12}, {0, 0.11, 0.13, 0.15, 0.16, 0.16, 0.16, 0.16, 0.16}},
        {unISO6946, {13, 14, 15}, {0, 0.11, 0.13, 0.15, 0.17, 0.18, 0.18, 0.18, 0.18}},
        {unISO6946, {5, 6, 7, 9}, {0, 0.11, 0.13, 0.15, 0.17, 0.19, 0.21, 0.22, 0.23}},
        {unPN91, {4, 8, 10, 11, 12}, {0, 0.10, 0.13, 0.14, 0.14, 0.15, 0.15, 0.15, 0.15, 0.15, 0.15}},
        {unPN91, {13, 14, 15}, {0, 0.11, 0.14, 0.17, 0.17, 0.17, 0.17, 0.17, 0.17, 0.17, 0.17}},
        {unPN91, {5, 6, 7, 9}, {0, 0.11, 0.15, 0.18, 0.20, 0.21, 0.22, 0.22, 0.23, 0.23, 0.24}},
    };
    std::vector<TAirCase> Cases;
    for (const TRow& Row : Rows)
        for (Integer Code : Row.Codes)
            for (size_t I = 0; I < Row.R.size(); ++I)
                Cases.push_back({Row.Norm, Code, Row.Norm == unISO6946 ? IsoD[I] : PnD[I], Row.R[I]});
    return Cases;
}

}  // namespace

TEST_P(AirLayerTable, ValueAtThickness) {
    const TAirCase& C = GetParam();
    // The tolerance allows for rounding in the interpolation while staying far below the 0.01
    // steps of the tables.
    EXPECT_NEAR(AirLayerR(C.Norm, C.FlowGroup, C.D), C.R, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(EveryPoint, AirLayerTable, ::testing::ValuesIn(TablePoints()));

// Between two points the value is linear. For group code 8, 0.0125 lies midway between 0.01 (0.15)
// and 0.015 (0.16), giving 0.155; for code 7, 0.2 lies midway between 0.1 (0.22) and 0.3 (0.23),
// giving 0.225.
INSTANTIATE_TEST_SUITE_P(
    BetweenAndBeyond, AirLayerTable,
    ::testing::Values(
        // ISO, between points
        TAirCase{unISO6946, 8, 0.006, 0.12}, TAirCase{unISO6946, 8, 0.0125, 0.155},
        TAirCase{unISO6946, 13, 0.02, 0.175}, TAirCase{unISO6946, 7, 0.0375, 0.20},
        TAirCase{unISO6946, 7, 0.2, 0.225}, TAirCase{unISO6946, 7, 0.0025, 0.055},
        // ISO, beyond a group's last point its last value; the upward group at 0.5 m
        TAirCase{unISO6946, 8, 0.5, 0.16}, TAirCase{unISO6946, 8, 0.02, 0.16}, TAirCase{unISO6946, 14, 0.05, 0.18},
        TAirCase{unISO6946, 5, 1.0, 0.23},
        // PN-91, between points and beyond
        TAirCase{unPN91, 4, 0.0025, 0.05}, TAirCase{unPN91, 4, 0.015, 0.135}, TAirCase{unPN91, 4, 0.035, 0.145},
        TAirCase{unPN91, 4, 0.1, 0.15}, TAirCase{unPN91, 15, 0.0075, 0.125}, TAirCase{unPN91, 15, 0.2, 0.17},
        TAirCase{unPN91, 9, 0.06, 0.22}, TAirCase{unPN91, 9, 0.085, 0.225}, TAirCase{unPN91, 9, 0.175, 0.235},
        TAirCase{unPN91, 9, 0.3, 0.24},
        // below the first point the first value
        TAirCase{unISO6946, 7, -0.01, 0}, TAirCase{unPN91, 7, -0.01, 0}));

TEST(AirLayerR, EmptyInputsAndCodesOfNoGroupGiveNoValue) {
    for (Integer Norm : {unPN91, unISO6946}) {
        EXPECT_EQ(AirLayerR(Norm, 8, EmptyFloat), EmptyFloat);
        EXPECT_EQ(AirLayerR(Norm, EmptyInt, 0.05), EmptyFloat);
        // 3 and 16 are the neighbours of the valid range 4 to 15, so a range check that is off by
        // one shows here.
        for (Integer Code : {0, 3, 16, -1}) EXPECT_EQ(AirLayerR(Norm, Code, 0.05), EmptyFloat) << Code;
    }
    // Any setting other than 1 is the older standard.
    EXPECT_EQ(AirLayerR(7, 4, 0.005), 0.10);
    // Checks the default. The setting is shared by all tests in the process, so this holds only
    // because the layer tests restore it in TearDown.
    EXPECT_EQ(MaterialUNorm(), unISO6946);
}

// ---- layers and their resistances ----

namespace {

// Stands in for the component that owns the layers. The two fields are public so that a test can
// change humidity or flow group between two calls of R and see the effect at once.
class TTestComponent : public TMatLayerOwner {
public:
    Integer HumCond = hcModeratelyHumid;
    Integer FlowGroup = 8;
    Integer GetHumCond() const override { return HumCond; }
    Integer GetFlowGroup() const override { return FlowGroup; }
};

// Materials found by the layers, by symbol; a partition of layers owned by a test component.
class MaterialLayers : public ::testing::Test {
protected:
    // Installs a process-wide lookup that captures this fixture. The symbol is raised to upper
    // case before the search but the map keys are not, so materials must be registered in upper
    // case. On success the caller's symbol is replaced by the item's display symbol.
    void SetUp() override {
        MaterialFinder() = [this](String& Symbol, TCatItem*& Item) {
            const auto It = Materials.find(Symbol.toUpper());
            if (It == Materials.end()) return false;
            Item = It->second.get();
            Symbol = Item->GetDisplaySymbol();
            return true;
        };
    }
    // The layers hold pointers to Component, which is declared after them and so destroyed first;
    // they are therefore freed here. The finder must be cleared too, or it would keep a dangling
    // fixture pointer, and the standard is put back for the tests that follow.
    void TearDown() override {
        Layers.FreeAll();
        MaterialFinder() = nullptr;
        MaterialUNorm() = unISO6946;
    }

    // Registers a lambda material and returns a borrowed pointer; Materials owns the item. Using a
    // symbol again destroys the earlier item, so pointers to that one become invalid.
    TCatMatLamItem* Lam(const char* Symbol, double LamSW, double LamW = EmptyFloat, Integer Typ = 6) {
        auto* Item = new TCatMatLamItem();
        Item->SetSymbol(QString::fromLatin1(Symbol));
        Item->SetLamSW(LamSW);
        Item->SetLamW(LamW);
        Item->SetTyp(Typ);
        Materials[QString::fromLatin1(Symbol)].reset(Item);
        return Item;
    }
    TCatMatRItem* RItem(const char* Symbol, double RSW, double RW = EmptyFloat) {
        auto* Item = new TCatMatRItem();
        Item->SetSymbol(QString::fromLatin1(Symbol));
        Item->SetRSW(RSW);
        Item->SetRW(RW);
        Materials[QString::fromLatin1(Symbol)].reset(Item);
        return Item;
    }
    template <class T>
    T* Air(const char* Symbol) {
        auto* Item = new T();
        Item->SetSymbol(QString::fromLatin1(Symbol));
        Materials[QString::fromLatin1(Symbol)].reset(Item);
        return Item;
    }
    // Appends a layer and ties it to the list and the component. The order of the Add calls is the
    // order of the layers, which decides what counts as before or after an air layer. Layers owns
    // the result.
    TMatLayer* Add(const char* Symbol, double D) {
        auto* Layer = new TMatLayer();
        Layer->SetMatSymbol(QString::fromLatin1(Symbol));
        Layer->SetD(D);
        Layer->SetOwners(&Layers, &Component);
        Layers.Insert(Layer);
        return Layer;
    }

    std::map<QString, std::unique_ptr<TCatMatItem0>> Materials;
    TObjectCollection Layers;
    TTestComponent Component;
};

}  // namespace

// R is thickness over the lambda that the humidity selects: 0.1 / 0.04 = 2.5 when moderately
// humid, 0.1 / 0.05 = 2.0 when humid. Any other humidity, or an empty thickness, gives the empty
// value.
TEST_F(MaterialLayers, LambdaLayerByHumidityAndImposedThickness) {
    TCatMatLamItem* Eps = Lam("EPS", 0.04, 0.05);
    TMatLayer* Layer = Add("eps", 0.1);
    struct TCase {
        Integer HumCond;
        double D;
        double R;
    };
    const TCase Cases[] = {{hcModeratelyHumid, 0.1, 2.5}, {hcHumid, 0.1, 2.0}, {hcModeratelyHumid, 0.02, 0.5},
                           {EmptyInt, 0.1, EmptyFloat}, {2, 0.1, EmptyFloat}, {hcModeratelyHumid, EmptyFloat, EmptyFloat}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.HumCond);
        Component.HumCond = C.HumCond;
        Layer->SetD(C.D);
        EXPECT_DOUBLE_EQ(Layer->R(), C.R);
        // LastR returns the result kept from the latest calculation, so it must agree with the R
        // just computed above.
        EXPECT_EQ(Layer->LastR(), Layer->R());
        EXPECT_EQ(Eps->GetLayerR(8, C.HumCond, 0, nullptr, C.D), Layer->R());
    }
    Component.HumCond = hcModeratelyHumid;
    EXPECT_EQ(Layer->Lambda(), 0.04);
    // With a real lambda present, the equivalent lambda is that same number; d / R comes into play
    // for materials that have none.
    EXPECT_EQ(Layer->LambdaZast(), 0.04);
    // An imposed thickness of 0.05 m overrides the layer's 0.1 m.
    Layer->SetD(0.1);
    Eps->SetD(0.05);
    EXPECT_EQ(Layer->GetD(), 0.05);
    EXPECT_DOUBLE_EQ(Layer->R(), 1.25);
    // A lambda that is empty or 0 gives no resistance rather than a division by it.
    Eps->SetD(EmptyFloat);
    Eps->SetLamSW(0);
    EXPECT_EQ(Layer->R(), EmptyFloat);
    Eps->SetLamSW(EmptyFloat);
    EXPECT_EQ(Layer->R(), EmptyFloat);
}

TEST_F(MaterialLayers, ResistanceLayerIgnoresTheThickness) {
    RItem("PUST", 0.5, 0.4);
    TMatLayer* Layer = Add("PUST", 0.2);
    // The value depends on humidity alone, RSW or RW, and is empty for other codes. Each case is
    // run with and without a thickness to show that it plays no part.
    const std::pair<Integer, double> Cases[] = {{hcModeratelyHumid, 0.5}, {hcHumid, 0.4}, {EmptyInt, EmptyFloat}, {5, EmptyFloat}};
    for (const auto& [HumCond, R] : Cases) {
        Component.HumCond = HumCond;
        EXPECT_EQ(Layer->R(), R) << HumCond;
        Layer->SetD(EmptyFloat);
        EXPECT_EQ(Layer->R(), R) << HumCond;
        Layer->SetD(0.2);
    }
    Component.HumCond = hcModeratelyHumid;
    EXPECT_EQ(Layer->Lambda(), EmptyFloat);
    // Equivalent lambda d / R; a thickness below 1e-12 counts as 1.
    EXPECT_DOUBLE_EQ(Layer->LambdaZast(), 0.4);
    Layer->SetD(0);
    EXPECT_DOUBLE_EQ(Layer->LambdaZast(), 2.0);
    Layer->SetD(EmptyFloat);
    EXPECT_EQ(Layer->LambdaZast(), EmptyFloat);
}

TEST_F(MaterialLayers, ResistanceItemOfTheOlderLayoutImposesZeroThickness) {
    auto Legacy = Read<TCatMatRItem>(Hex(RB), true);  // RSW 0.5, D 0
    // Ownership passes from the local pointer to the map, under the symbol that the record itself
    // carries.
    Materials[QStringLiteral("PUST")].reset(Legacy.release());
    TMatLayer* Layer = Add("PUST", 0.2);
    // The imposed 0 wins over the layer's own 0.2, and the equivalent lambda then falls back to a
    // thickness of 1.
    EXPECT_EQ(Layer->GetD(), 0);
    EXPECT_DOUBLE_EQ(Layer->LambdaZast(), 1 / 0.5);
}

TEST_F(MaterialLayers, EquivalentLambdaNeedsAResistanceAboveTheLimit) {
    TCatMatRItem* Item = RItem("PUST", 1e-15);
    TMatLayer* Layer = Add("PUST", 0.1);
    EXPECT_EQ(Layer->LambdaZast(), EmptyFloat);  // exactly 1e-15: not above it
    Item->SetRSW(2e-15);
    // The result is about 5e13, so an absolute tolerance of 1 is still very tight relative to its
    // size.
    EXPECT_NEAR(Layer->LambdaZast(), 0.1 / 2e-15, 1);
}

// R depends on a layer's place in the list. The same EPS gives 0.05 / 0.04 = 1.25 before the
// ventilated layer and 1e-5 after it, and the fixed resistance of 0.5 is replaced in the same way.
TEST_F(MaterialLayers, LayersAfterAWellVentilatedAirLayerCountAlmostNothing) {
    Air<TCatMatDWWPItem>("WENT");
    Lam("EPS", 0.04);
    RItem("PUST", 0.5);
    TMatLayer* Before = Add("EPS", 0.05);
    TMatLayer* Vent = Add("WENT", EmptyFloat);
    TMatLayer* Eps = Add("EPS", 0.05);
    TMatLayer* R = Add("PUST", 0.1);
    EXPECT_DOUBLE_EQ(Before->R(), 1.25);
    EXPECT_EQ(Vent->R(), 1e-5);
    EXPECT_EQ(Vent->MatTyp(), 3);
    EXPECT_EQ(Eps->R(), 1e-5);
    EXPECT_EQ(R->R(), 1e-5);
}

// Typ 3 of an ordinary material is its group, damp-proofing: a 2 mm membrane leaves the EPS under it
// at 1.25, not 1e-5.
TEST_F(MaterialLayers, ADampProofMembraneIsAnOrdinaryLayer) {
    Lam("FOLIA", 0.2, 0.2, 3);
    Lam("EPS", 0.04);
    RItem("PUST", 0.5);
    TMatLayer* Membrane = Add("FOLIA", 0.002);
    TMatLayer* Eps = Add("EPS", 0.05);
    TMatLayer* R = Add("PUST", 0.1);
    // The membrane reports the same Typ as a well ventilated air layer, so the rule for the layers
    // behind it has to go by the material's class and not by this number.
    EXPECT_EQ(Membrane->MatTyp(), 3);
    EXPECT_DOUBLE_EQ(Membrane->R(), 0.01);
    EXPECT_DOUBLE_EQ(Eps->R(), 1.25);
    EXPECT_EQ(R->R(), 0.5);
}

TEST_F(MaterialLayers, UnventilatedAirLayerTakesTheTableOfTheChosenStandard) {
    Air<TCatMatWPItem>("WP");
    TMatLayer* Layer = Add("WP", 0.01);
    Component.FlowGroup = 8;
    EXPECT_DOUBLE_EQ(Layer->R(), 0.15);
    MaterialUNorm() = unPN91;
    EXPECT_DOUBLE_EQ(Layer->R(), 0.13);
    Component.FlowGroup = 7;
    EXPECT_DOUBLE_EQ(Layer->R(), 0.15);
    Layer->SetD(EmptyFloat);
    EXPECT_EQ(Layer->R(), EmptyFloat);
    EXPECT_EQ(Layer->MatTyp(), 1);
}

TEST_F(MaterialLayers, SlightlyVentilatedAirLayerHalvesTheTableAndIsCappedByTheLayersAfterIt) {
    Air<TCatMatSWWPItem>("WSW");
    TCatMatRItem* After = RItem("PUST", 0.1);
    RItem("BIG", 1.0);
    Component.FlowGroup = 7;
    Add("BIG", 0.1);  // before it: does not count
    TMatLayer* AirLayer = Add("WSW", 0.05);
    // Half of the ISO value 0.21 for code 7 at 0.05 m. The layer of 1.0 in front would exceed the
    // limit of 0.15 if it were counted.
    EXPECT_DOUBLE_EQ(AirLayer->R(), 0.105);
    EXPECT_EQ(AirLayer->MatTyp(), 2);

    Add("PUST", 0.1);
    Add("", EmptyFloat);       // an empty layer
    // These two layers have an empty R, which is a huge negative number. The sum must skip them:
    // added in, they would keep it below 0.15 for good and the change further down would never
    // happen.
    Add("NOWHERE", 0.1);       // a material not found: no resistance
    EXPECT_DOUBLE_EQ(AirLayer->R(), 0.105);  // 0.1 does not exceed 0.15
    After->SetRSW(0.15);
    EXPECT_DOUBLE_EQ(AirLayer->R(), 0.105);  // exactly 0.15 does not exceed it
    After->SetRSW(0.1500001);
    // Once the sum exceeds the limit the result is 0.15 itself, neither the sum nor the smaller of
    // the two values; here it rises from 0.105.
    EXPECT_DOUBLE_EQ(AirLayer->R(), 0.15);
    // The older standard: 0.22 / 2 when not capped.
    MaterialUNorm() = unPN91;
    After->SetRSW(0.1);
    EXPECT_DOUBLE_EQ(AirLayer->R(), 0.11);
    // An empty table value stays empty.
    AirLayer->SetD(EmptyFloat);
    EXPECT_EQ(AirLayer->R(), EmptyFloat);
    // Without a list: only half the table value.
    EXPECT_DOUBLE_EQ(Materials[QStringLiteral("WSW")]->GetLayerR(7, 0, 0, nullptr, 0.05), 0.11);
}

TEST_F(MaterialLayers, WellVentilatedAirLayerCountsAlmostNothingWhateverItsThickness) {
    TCatMatDWWPItem* Item = Air<TCatMatDWWPItem>("WENT");
    // Neither an empty flow group, an empty humidity nor an empty thickness may turn this constant
    // into the empty value.
    for (double D : {EmptyFloat, 0.0, 0.05, 1.0}) EXPECT_EQ(Item->GetLayerR(EmptyInt, EmptyInt, 0, nullptr, D), 1e-5);
}

// A symbol that the finder does not know leaves the layer usable: the material's values read as
// empty and the description as a single blank, while the layer's own thickness stays available.
TEST_F(MaterialLayers, LayerWithoutMaterial) {
    TMatLayer* Layer = Add("NOWHERE", 0.1);
    EXPECT_EQ(Layer->MatDescription(), " ");
    EXPECT_EQ(Layer->MatTyp(), EmptyInt);
    EXPECT_EQ(Layer->Lambda(), EmptyFloat);
    EXPECT_EQ(Layer->LambdaZast(), EmptyFloat);
    EXPECT_EQ(Layer->Ro(), EmptyFloat);
    EXPECT_EQ(Layer->R(), EmptyFloat);
    EXPECT_EQ(Layer->LastR(), EmptyFloat);
    EXPECT_EQ(Layer->GetD(), 0.1);
    EXPECT_FALSE(Layer->ResolveMaterial());
}

TEST_F(MaterialLayers, EmptyLayerHasBlankSymbolAndBlankFormula) {
    TMatLayer Layer;
    EXPECT_TRUE(Layer.IsEmpty());
    Layer.SetForD(QStringLiteral("   "));
    EXPECT_TRUE(Layer.IsEmpty());
    Layer.SetD(0.1);  // a thickness without a formula is still empty
    EXPECT_TRUE(Layer.IsEmpty());
    Layer.SetForD(QStringLiteral("d1"));
    EXPECT_FALSE(Layer.IsEmpty());
    // Clears the formula again so that the symbol alone has to make the layer count as filled.
    Layer.SetForD(QString());
    Layer.SetMatSymbol(QStringLiteral("X"));
    EXPECT_FALSE(Layer.IsEmpty());
}

TEST_F(MaterialLayers, StoringALayerMarksItsMaterialUsed) {
    TCatMatLamItem* Eps = Lam("EPS", 0.04);
    TMatLayer* Layer = Add("EPS", 0.1);
    EXPECT_EQ(Eps->Flags() & cifMatUsed, 0u);
    // The bytes are thrown away; the call is made for its side effect on the material. Adding the
    // layer to the list did not set the flag, as the check before it shows.
    Record(Layer, false);
    EXPECT_EQ(Eps->Flags() & cifMatUsed, cifMatUsed);
    EXPECT_TRUE(Eps->Visible());
}

TEST_F(MaterialLayers, AMaterialFreedSinceIsLookedUpAgain) {
    Lam("EPS", 0.04);
    TMatLayer* Layer = Add("EPS", 0.1);
    // Makes the layer look up and remember its material first; otherwise clearing the map would
    // not show whether a remembered item is forgotten.
    ASSERT_TRUE(Layer->ResolveMaterial());
    EXPECT_DOUBLE_EQ(Layer->R(), 2.5);
    // The catalogue is emptied and filled again: the layer finds the new item, never the freed one.
    Materials.clear();
    // Destroying the item must reset what the layer remembers. A plain pointer kept here would
    // refer to freed memory in the next call of R.
    EXPECT_EQ(Layer->Material(), nullptr);
    EXPECT_EQ(Layer->R(), EmptyFloat);
    Lam("EPS", 0.05);
    EXPECT_DOUBLE_EQ(Layer->R(), 2.0);
    // A new symbol forgets the material found for the old one.
    Lam("MW", 0.025);
    Layer->SetMatSymbol(QStringLiteral(" MW "));
    EXPECT_EQ(Layer->MatSymbol(), "MW");
    EXPECT_DOUBLE_EQ(Layer->R(), 4.0);
}

// The layer finds itself among the layers after it. The sum has to end there, because asking that
// entry for its R would start the same calculation again without end.
TEST_F(MaterialLayers, ALayerHeldTwiceEndsTheSumOfTheLayersAfterIt) {
    Air<TCatMatSWWPItem>("WSW");
    Component.FlowGroup = 7;
    TMatLayer* AirLayer = Add("WSW", 0.05);
    Layers.Insert(AirLayer);  // the same layer again after itself
    EXPECT_DOUBLE_EQ(AirLayer->R(), 0.105);
    // Takes out the second entry so that FreeAll in TearDown meets the layer once.
    Layers.AtDelete(1);  // handed back, not freed twice
}

// LamW, Delta and Ro are never set and must come back as exactly EmptyFloat. Real48 can hold that
// number without rounding: it is -1e17, or -(5^17 * 2^17), and 5^17 takes 40 bits.
TEST(MaterialRecords, EmptyValuesSurviveTheOlderLayout) {
    TCatMatLamItem Lam;
    Lam.SetSymbol(QStringLiteral("L"));
    Lam.SetLamSW(0.04);
    auto Back = Read<TCatMatLamItem>(Record(&Lam, true), true);
    EXPECT_EQ(Back->LamW(), EmptyFloat);
    EXPECT_EQ(Back->Delta(), EmptyFloat);
    EXPECT_EQ(Back->GetRo(), EmptyFloat);
    // 0.04 has no exact binary form and loses bits on the way. Near 0.04 the last of 40 bits is
    // worth about 6e-14, well inside the tolerance.
    EXPECT_NEAR(Back->LamSW(), 0.04, 1e-12);  // 40 significant bits
}
