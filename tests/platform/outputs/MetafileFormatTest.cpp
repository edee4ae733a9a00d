// Reading, checking and handing out enhanced and Windows metafile bytes.
#include "EmfFixtures.h"
#include "TestSupport.h"

#include "platform/graphics/Metafile.h"
#include "platform/graphics/WmfRecords.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Off is not checked: Off + 4 must lie within B. Writing through data() detaches B from arrays it
// shares bytes with, so a test can copy a good image and damage the copy alone. memcpy works at
// any alignment.
void Set32(QByteArray& B, int Off, uint32_t V) {
    V = qToLittleEndian(V);
    std::memcpy(B.data() + Off, &V, 4);
}
uint32_t Get32(const QByteArray& B, int Off) {
    uint32_t V;
    std::memcpy(&V, B.constData() + Off, 4);
    return qFromLittleEndian(V);
}

// Offsets of the records after the header.
std::vector<int> RecordOffsets(const QByteArray& B) {
    // Starts past the header, whose own size sits at offset 4, then steps by the size word of each
    // record. Eight bytes must be left for a type and a size. The sizes have to be valid: a size
    // of zero would never move Pos on.
    std::vector<int> R;
    int Pos = int(Get32(B, 4));
    while (Pos + 8 <= B.size()) {
        R.push_back(Pos);
        Pos += int(Get32(B, Pos + 4));
    }
    return R;
}

// Finishes as four records: header, background mode, rectangle, end. RecordOffsets skips the
// header, so its indexes 0, 1 and 2 are the other three. A rectangle leaves out its right and
// bottom edges, hence 30, 40 in the record but 29, 39 as inclusive bounds. With a null frame,
// Finish derives one from the bounds. The description takes 10 + 1 + 7 + 1 + 1 = 20 characters
// with its nulls.
QByteArray SmallEmf() {
    TEmfWriter W;
    W.Record(EMR_SETBKMODE, {TRANSPARENT});
    W.Record(EMR_RECTANGLE, {1, 2, 30, 40});
    W.AddBounds(TRect(1, 2, 29, 39));
    return W.Finish(nullptr, FixtureDevice, FixtureMM, QStringLiteral("Ardol C.O.") + QChar(0) + QStringLiteral("Rysunek") + QChar(0) + QChar(0));
}

}  // namespace

TEST(EnhMetaFileBytes, HeaderOfWhatTheWriterWrites) {
    QByteArray B = SmallEmf();
    ENHMETAHEADER H;
    ASSERT_EQ(CheckEnhMetaFile(B, &H), QString());
    EXPECT_EQ(Get32(B, 0), EMR_HEADER);
    EXPECT_EQ(Get32(B, 40), 0x464D4520u);  // " EMF"
    EXPECT_EQ(H.nBytes, DWORD(B.size()));
    EXPECT_EQ(H.nRecords, 4u);
    EXPECT_EQ(H.rclBounds, TRect(1, 2, 29, 39));
    // The frame follows the bounds in 0.01 mm.
    auto MMY = [](int Px) { return int(Px * 20300.0 / 768 + 0.5); };
    // The left edge is 1 * 27100 / 1024 + 0.5 = 26.96, cut to 26; the right edge is 767.98, cut to
    // 767.
    EXPECT_EQ(H.rclFrame, TRect(HundredthsMM(1), MMY(2), HundredthsMM(29), MMY(39)));
    // Going back, 767 is 28.98 pixels, so getting 29 again takes rounding, not truncation.
    EXPECT_EQ(EnhMetaFileFramePixels(H), TRect(1, 2, 29, 39));
    EXPECT_EQ(H.szlDevice, FixtureDevice);
    EXPECT_EQ(H.szlMillimeters, FixtureMM);
    EXPECT_EQ(EnhMetaFileDescription(B), (QStringList{QStringLiteral("Ardol C.O."), QStringLiteral("Rysunek")}));
    // The last record is the end record, 20 bytes.
    std::vector<int> Offs = RecordOffsets(B);
    EXPECT_EQ(Get32(B, Offs.back()), EMR_EOF);
    EXPECT_EQ(Get32(B, Offs.back() + 4), 20u);
}

TEST(EnhMetaFileBytes, DamagedImagesAreRefusedWithAReason) {
    const QByteArray Good = SmallEmf();
    const std::vector<int> Offs = RecordOffsets(Good);
    struct TCase {
        const char* Name;
        // Runs when its case is reached. The lambdas refer to Good and Offs, which must outlive
        // the table.
        std::function<QByteArray()> Make;
    };
    // Header offsets used: 0 type, 4 header size, 40 signature, 48 total size, 60 description
    // length, 64 description offset. The smallest header has 88 bytes, so 87 is one short. Cutting
    // 20 bytes removes exactly the end record, leaving whole records but a total size that no
    // longer fits. 0x7FFFFFF0 is a multiple of four, so only its length is wrong. A description of
    // 0x80000000 characters doubles to 0 bytes in 32 bits, so a wrapped product would look
    // harmless.
    const TCase Cases[] = {
        {"empty", [] { return QByteArray(); }},
        {"shorter than a header", [&] { return Good.left(87); }},
        {"not a header first", [&] { QByteArray B = Good; Set32(B, 0, EMR_EOF); return B; }},
        {"no signature", [&] { QByteArray B = Good; Set32(B, 40, 0x12345678); return B; }},
        {"header size past the data", [&] { QByteArray B = Good; Set32(B, 4, 100000); return B; }},
        {"cut short", [&] { return Good.left(Good.size() - 20); }},
        {"total size of zero", [&] { QByteArray B = Good; Set32(B, 48, 0); return B; }},
        {"record of size zero", [&] { QByteArray B = Good; Set32(B, Offs[0] + 4, 0); return B; }},
        {"record size not a multiple of four", [&] { QByteArray B = Good; Set32(B, Offs[1] + 4, 18); return B; }},
        {"record running past the end", [&] { QByteArray B = Good; Set32(B, Offs[1] + 4, 0x7FFFFFF0); return B; }},
        {"no end record", [&] { QByteArray B = Good; Set32(B, Offs.back(), EMR_GDICOMMENT); return B; }},
        {"a second header", [&] { QByteArray B = Good; Set32(B, Offs[0], EMR_HEADER); return B; }},
        {"description outside the header", [&] { QByteArray B = Good; Set32(B, 64, 4000); return B; }},
        {"description count too large", [&] { QByteArray B = Good; Set32(B, 60, 0x80000000u); return B; }},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        QByteArray B = C.Make();
        EXPECT_FALSE(CheckEnhMetaFile(B).isEmpty());
        QString Why;
        // A refused image gives no handle, so there is nothing to delete here.
        EXPECT_EQ(SetEnhMetaFileBits(B, &Why), nullptr);
        EXPECT_FALSE(Why.isEmpty());
    }
}

TEST(EnhMetaFileBytes, TrailingBytesAreIgnored) {
    QByteArray B = SmallEmf();
    HENHMETAFILE E = SetEnhMetaFileBits(B + QByteArray(12, 'x'));
    ASSERT_NE(E, nullptr);
    // A null buffer asks for the size, which must be that of the image without the 12 extra bytes.
    EXPECT_EQ(GetEnhMetaFileBits(E, 0, nullptr), UINT(B.size()));
    DeleteEnhMetaFile(E);
}

TEST(EnhMetaFileHandles, BitsHeaderDescriptionAndCopies) {
    QByteArray B = SmallEmf();
    HENHMETAFILE E = SetEnhMetaFileBits(UINT(B.size()), reinterpret_cast<const BYTE*>(B.constData()));
    ASSERT_NE(E, nullptr);
    EXPECT_EQ(GetObjectType(E), DWORD(OBJ_ENHMETAFILE));
    UINT N = GetEnhMetaFileBits(E, 0, nullptr);
    ASSERT_EQ(N, UINT(B.size()));
    QByteArray Out(qsizetype(N), '\0');
    // One byte too few gives 0, not a partial copy.
    EXPECT_EQ(GetEnhMetaFileBits(E, N - 1, reinterpret_cast<BYTE*>(Out.data())), 0u);  // too small a buffer
    EXPECT_EQ(GetEnhMetaFileBits(E, N, reinterpret_cast<BYTE*>(Out.data())), N);
    EXPECT_EQ(Out, B);
    ENHMETAHEADER H;
    EXPECT_EQ(GetEnhMetaFileHeader(E, 0, nullptr), UINT(sizeof(ENHMETAHEADER)));
    EXPECT_EQ(GetEnhMetaFileHeader(E, sizeof(H), &H), UINT(sizeof(ENHMETAHEADER)));
    EXPECT_EQ(H.rclBounds, TRect(1, 2, 29, 39));
    char16_t Desc[64] = {};
    UINT DN = GetEnhMetaFileDescription(E, 64, Desc);
    EXPECT_EQ(DN, 20u);  // "Ardol C.O.\0Rysunek\0\0"
    // fromUtf16 without a length stops at the first null, so only the first of the two strings is
    // compared.
    EXPECT_EQ(QString::fromUtf16(Desc), QStringLiteral("Ardol C.O."));

    // A copy to a file: the file holds the same bytes and reads back.
    QString File = TestTempFolder() + QStringLiteral("/copy.emf");
    HENHMETAFILE C = CopyEnhMetaFile(E, File);
    ASSERT_NE(C, nullptr);
    EXPECT_NE(C, E);
    QFile F(File);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    EXPECT_EQ(F.readAll(), B);
    HENHMETAFILE R = GetEnhMetaFile(File);
    ASSERT_NE(R, nullptr);
    EXPECT_EQ(EnhMetaFileBits(R), B);
    EXPECT_EQ(CopyEnhMetaFile(E, TestTempFolder() + QStringLiteral("/no/such/folder/x.emf")), nullptr);
    QString Why;
    EXPECT_EQ(GetEnhMetaFile(TestTempFolder() + QStringLiteral("/missing.emf"), &Why), nullptr);
    EXPECT_FALSE(Why.isEmpty());

    // The copy and the handle read from the file are objects of their own, each deleted separately
    // from E.
    EXPECT_TRUE(DeleteEnhMetaFile(C));
    EXPECT_TRUE(DeleteEnhMetaFile(R));
    EXPECT_TRUE(DeleteEnhMetaFile(E));
    EXPECT_FALSE(DeleteEnhMetaFile(E));  // stale
    EXPECT_EQ(GetEnhMetaFileBits(E, 0, nullptr), 0u);
}

TEST(EnhMetaFileEnum, RecordsInOrderTheCallbackMayStop) {
    HENHMETAFILE E = SetEnhMetaFileBits(SmallEmf());
    std::vector<DWORD> Types;
    // With a null DC the records are only listed. The header and the end record are passed to the
    // callback too.
    EXPECT_TRUE(EnumEnhMetaFile(nullptr, E, [&](HDC, HANDLETABLE*, const ENHMETARECORD* R, int, void*) {
        Types.push_back(R->iType);
        return 1;
    }, nullptr, nullptr));
    EXPECT_EQ(Types, (std::vector<DWORD>{EMR_HEADER, EMR_SETBKMODE, EMR_RECTANGLE, EMR_EOF}));
    Types.clear();
    EXPECT_FALSE(EnumEnhMetaFile(nullptr, E, [&](HDC, HANDLETABLE*, const ENHMETARECORD* R, int, void*) {
        Types.push_back(R->iType);
        // Returning 0 stops the enumeration and makes it return false. The stopping record has
        // already been counted, so two types are seen.
        return R->iType == EMR_SETBKMODE ? 0 : 1;
    }, nullptr, nullptr));
    EXPECT_EQ(Types.size(), 2u);
    DeleteEnhMetaFile(E);
}

// ---- Placeable Windows metafiles ----

TEST(PlaceableMetaFile, HeaderKeyBoxInchAndChecksum) {
    HENHMETAFILE E = SetEnhMetaFileBits(SmallEmf());
    QByteArray Records = WinMetaFileBits(E, MM_ANISOTROPIC, nullptr);
    ASSERT_EQ(CheckWinMetaFile(Records), QString());
    TPlaceableHeader H;
    H.Box = TRect(0, 0, 20000, 20000);
    H.Inch = 96;
    QByteArray File = WritePlaceableMetaFile(H, Records);
    ASSERT_EQ(File.size(), 22 + Records.size());
    EXPECT_EQ(Get32(File, 0), 0x9AC6CDD7u);
    uint16_t Sum = 0;
    // The checksum is the XOR of the ten 16-bit words before it. The uint8_t casts keep bytes
    // above 0x7F from being sign-extended into the high half.
    for (int I = 0; I < 20; I += 2) Sum ^= uint16_t(uint8_t(File[I]) | (uint8_t(File[I + 1]) << 8));
    EXPECT_EQ(uint8_t(File[20]) | (uint8_t(File[21]) << 8), Sum);
    TPlaceableHeader R;
    QByteArray Back;
    // Starts as the opposite of the expected answer, so the read has to set it.
    bool Placeable = false;
    ASSERT_TRUE(ReadPlaceableMetaFile(File, R, Back, &Placeable));
    EXPECT_TRUE(Placeable);
    EXPECT_EQ(R.Box, H.Box);
    EXPECT_EQ(R.Inch, 96);
    EXPECT_EQ(Back, Records);
    DeleteEnhMetaFile(E);
}

TEST(PlaceableMetaFile, DamagedFilesAreRefused) {
    HENHMETAFILE E = SetEnhMetaFileBits(SmallEmf());
    QByteArray Records = WinMetaFileBits(E, MM_ANISOTROPIC, nullptr);
    // Records holds its own bytes and is still used after the handle is gone.
    DeleteEnhMetaFile(E);
    TPlaceableHeader H;
    H.Box = TRect(0, 0, 100, 50);
    const QByteArray Good = WritePlaceableMetaFile(H, Records);
    struct TCase {
        const char* Name;
        QByteArray Data;
    };
    QByteArray BadSum = Good;
    BadSum[20] = char(BadSum[20] ^ 1);
    QByteArray NoInch = Good;
    // The inch field follows the key (4 bytes), handle (2) and box (8), at offset 14.
    NoInch[14] = NoInch[15] = 0;
    NoInch[20] = char(NoInch[20] ^ 0xA0);  // keeps the checksum right: 1440 = 0x05A0
    NoInch[21] = char(NoInch[21] ^ 0x05);
    QByteArray Huge = Good;
    // The 18-byte metafile header starts after the 22 placeable bytes and holds its size at offset
    // 6.
    Set32(Huge, 22 + 6, 0x7FFFFFFF);  // metafile size in words
    QByteArray BadRecord = Good;
    // A record needs at least three words: two for its size and one for its function.
    Set32(BadRecord, 22 + 18, 1);  // first record of one word
    QByteArray NoEof = Good.left(Good.size() - 6);
    // The end record is three words, the 6 bytes cut off. The size in words is rewritten to match,
    // so the missing end record is the only damage left.
    Set32(NoEof, 22 + 6, uint32_t((NoEof.size() - 22) / 2));
    const TCase Cases[] = {
        {"header cut short", Good.left(12)},
        {"wrong checksum", BadSum},
        {"no units per inch", NoInch},
        {"size past the data", Huge},
        {"record of one word", BadRecord},
        {"no end record", NoEof},
        {"not a metafile", QByteArray("GIF89a.............................")},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TPlaceableHeader R;
        QByteArray Back;
        QString Why;
        EXPECT_FALSE(ReadPlaceableMetaFile(C.Data, R, Back, nullptr, &Why));
        EXPECT_FALSE(Why.isEmpty());
    }
    // A metafile without the placeable header is read as such.
    TPlaceableHeader R;
    QByteArray Back;
    bool Placeable = true;
    EXPECT_TRUE(ReadPlaceableMetaFile(Records, R, Back, &Placeable));
    EXPECT_FALSE(Placeable);
    // Twelve bytes are fewer than the 18 of a metafile header.
    EXPECT_EQ(SetMetaFileBitsEx(12, reinterpret_cast<const BYTE*>(Good.constData())), nullptr);
    HMETAFILE M = SetMetaFileBitsEx(UINT(Records.size()), reinterpret_cast<const BYTE*>(Records.constData()));
    ASSERT_NE(M, nullptr);
    EXPECT_EQ(GetMetaFileBitsEx(M, 0, nullptr), UINT(Records.size()));
    EXPECT_TRUE(DeleteMetaFile(M));
}
