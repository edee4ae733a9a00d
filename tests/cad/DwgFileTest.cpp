// The frame of a DWG R2000 file: each part against the bytes the prototype writer (whose files every
// reader here accepted) gives for the same values, the object map's page limit at exactly 2032 bytes,
// and a flipped byte in a part changing its CRC.
#include "cad/DwgFile.h"
#include "cad/DwgEntities.h"
#include "cad/DwgHeader.h"
#include "cad/DwgObject.h"
#include "cad/DwgTables.h"

#include <QCryptographicHash>
#include <QFile>

#include <cmath>
#include <map>
#include <tuple>

#include <gtest/gtest.h>

namespace {

// Stands in for expected bytes too long to write out, such as the 32774 bytes of a large object
// record or the 9164 of a long object map. The digest pins the whole result but does not tell
// where two results differ, so the sizes and first bytes are checked apart.
QByteArray Sha1(const QByteArray& Bytes)
{
    return QCryptographicHash::hash(Bytes, QCryptographicHash::Sha1).toHex();
}

// Number, offset and size of each part, as one consistent layout: part 0 ends at 0x1c4 + 0x3a2 =
// 0x566, where part 1 starts, and part 5 ends at 0x61 + 0x7b = 0xdc, the address given to the
// header below. Part 3 is empty and still gets its record.
const std::vector<TDwgLocator> Locators = {
    {0, 0x1c4, 0x3a2}, {1, 0x566, 0x24d}, {2, 0x9000, 0x150}, {3, 0, 0}, {4, 0x9300, 4}, {5, 0x61, 0x7b},
};

TEST(DwgFile, PartsAreThePrototypesBytes)
{
    // The size follows from the record count: 0x19 bytes before the records, 6 * 9 for the
    // records, 2 of CRC and 16 of closing sentinel make 97. That is also 0x61, the offset of part
    // 5, so the auxiliary header lies directly behind.
    const QByteArray Header = DwgFileHeader(Locators, 0xdc, 28);
    EXPECT_EQ(Header.size(), DwgFileHeaderSize(6));
    EXPECT_EQ(Header.size(), 97);
    EXPECT_EQ(Header.toHex(),
              "41433130313500000000000601dc00000017061c000600000000c4010000a203000001660500004d0200000200900000"
              "5001000003000000000000000004009300000400000005610000007b000000d5ac95a04e2899821ae55e41e05f9d3a4d00");

    // The two day and millisecond pairs and the handle seed differ from each other, so a swapped
    // pair shows in the bytes. They start at offset 63, where PartsOf reads them back: 2461389 is
    // 0x258ecd, stored lowest byte first as cd 8e 25 00.
    const QByteArray Aux = DwgAuxiliaryHeader(2461389, 43200000, 2461390, 1000, 0x1A2);
    EXPECT_EQ(Aux.size(), 123);
    EXPECT_EQ(Aux.toHex(),
              "ff77011700060001000000ffffffff010000000000000017000600170006000602f0230602f02300000100000000000000"
              "0000000000000000000000000000cd8e2500002e9302ce8e2500e8030000a20100000000000000000100000000000000"
              "0000000000000100000000000000000000000000000000000000");

    // 16 bytes of sentinel, a 4-byte size of 1, one zero byte for the count of images, and 16
    // bytes of closing sentinel: 37 in all.
    EXPECT_EQ(DwgEmptyPreview().size(), 37);
    EXPECT_EQ(DwgEmptyPreview().toHex(),
              "1f256d07d43628289d57ca3f9d44102b0100000000e0da92f82bc9d7d762a835c062bbefd4");

    // Both sections frame these 11 bytes alike: sentinel (16), size (4), data, CRC (2), closing
    // sentinel (16), hence 38 + 11. The closing sentinel is the opening one with its bits
    // inverted, cf 7b becoming 30 84. The CRC is 4f 01 in both although the sentinels differ, so
    // it does not depend on them.
    const QByteArray Data = QByteArray::fromHex("0102030405060708090a0b");
    EXPECT_EQ(DwgHeaderSection(Data).toHex(), "cf7b1f23fdde38a95f7c68b84e6d335f0b0000000102030405060708090a0b4f01"
                                              "3084e0dc0221c756a0839747b192cca0");
    EXPECT_EQ(DwgClassesSection(Data).toHex(), "8da1c4b8c4a9f8c5c0dcf45fe7cfb68a0b0000000102030405060708090a0b4f01"
                                               "725e3b473b56073a3f230ba018304975");
    EXPECT_EQ(DwgHeaderSection(Data).size(), 38 + Data.size());

    // Written as byte count, index in this list and the handle highest byte first: 0x1A2 gives 02
    // 00 01 a2 and the last one 03 0d 12 34 80. The position is stored with the handle, so the
    // order of the list matters and not just its contents.
    const std::vector<uint64_t> Handles = {0x1A2, 1, 2, 3, 5, 6, 7, 8, 9, 0xA, 0xB, 0xC, 0xD, 0x123480};
    std::vector<TDwgLocator> Second = Locators;
    // The expected bytes hold an empty record for part 4. The change is made in a copy because
    // other tests share Locators.
    Second[4] = {4, 0, 0};
    EXPECT_EQ(DwgSecondHeader(0x9150, Second, 28, Handles).toHex(),
              "d47b21ce28939fbf53244009123caa0176000000142440001050cc4c0c4d40000000000180417061c0041800c40100"
              "002880c0000046605000013408000008009000001400400000e812815615ed0e020001a20101010102020103030104"
              "0501050601060701070801080901090a010a0b010b0c010c0d030d123480ce7300000000000000002b84de31d76c60"
              "40acdbbff6edc355fe");

    // The measurement is the 16-bit value behind two zero bytes, which is why PartsOf reads it at
    // offset 2 of this part.
    EXPECT_EQ(DwgTemplate(1).toHex(), "00000100");

    // The class list is fixed data of 0x89 = 137 bytes. The prototype test further down compares
    // it with the list inside each stored file as well.
    EXPECT_EQ(DwgClassesSection(DwgClassesData()).toHex(),
              "8da1c4b8c4a9f8c5c0dcf45fe7cfb68a890000003d00641d0db185cdcd95cd194163446244696374696f6e61727957"
              "69746844656661756c7444d050d110911250d51253d390549655d1119315079809ea0320e86d8c2e6e6cae687a0b1a"
              "231283630b1b2a437b63232b921e82868884a09882868a909e98888aa43cc04f601907436c6173736573429058d118"
              "93185e5bdd5d1064c41594f55541e602ee2c725e3b473b56073a3f230ba018304975");
}

TEST(DwgFile, ObjectRecordsCountTheirSizeInModularShorts)
{
    // Bytes that change from one to the next (00 07 0e 15 1c ...), so that a shifted or dropped
    // byte alters the result, which a block of equal bytes would hide.
    auto Pattern = [](int Size) {
        QByteArray B(Size, '\0');
        for (int I = 0; I < Size; ++I) B[I] = char((I * 7) & 0xFF);
        return B;
    };
    // Size word 05 00, the five bytes, then the CRC fb 22. The size counts the data alone, neither
    // itself nor the CRC.
    const QByteArray Small = DwgObjectRecord(Pattern(5));
    EXPECT_EQ(Small.toHex(), "050000070e151cfb22");
    // 0x8000 bytes need a second size word.
    const QByteArray Large = DwgObjectRecord(Pattern(0x8000));
    // A size word carries 15 bits, and its top bit says that another follows. 0x8000 has its low
    // 15 bits zero, so the words are 0x8000 (continue, 0) and 0x0001, stored as 00 80 01 00. Four
    // bytes of size, 32768 of data and two of CRC make 32774.
    EXPECT_EQ(Large.size(), 32774);
    EXPECT_EQ(Large.left(4).toHex(), "00800100");
    EXPECT_EQ(Sha1(Large), "ced90bed1a13b6a2e506b60dcf6127ae4738b473");
}

// An object's data stream with its size in bits filled in once known, then its handle stream.
QByteArray Record(TDwgBitWriter& Data, const TDwgBitWriter& Handles)
{
    // The position is taken before the handles are appended, because the size field counts the
    // data stream alone; after Append it would count both. Bit 10 is where the field starts behind
    // a type number that fits one byte, so this helper does not suit the longer form of the type.
    Data.PatchRL(10, uint32_t(Data.BitPosition()));
    Data.Append(Handles);
    // The handle stream starts at the very bit where the data ends. Padding comes once, after
    // both, since padding between them would move the handles away from the position the size
    // field gives.
    Data.PadToByte();
    return DwgObjectRecord(Data.Data());
}

TEST(DwgFile, ObjectsBitByBitAsTheFormatsWorkedExamples)
{
    // The data comes to 64 bits and the two handles to 16 more, which gives the 10 bytes of the
    // size word 0a 00. The size field written as zero here is filled in by Record.
    TDwgBitWriter Control;  // VIEW_CONTROL, handle 6, of an empty drawing
    Control.BS(60);
    Control.RL(0);
    Control.H(0, 6);
    Control.BS(0);  // no extended data
    Control.BL(0);  // reactors
    Control.BL(0);  // entries
    TDwgBitWriter ControlHandles;
    ControlHandles.H(4, 0);     // owner
    ControlHandles.H(3, 0);     // xdictionary
    EXPECT_EQ(Record(Control, ControlHandles).toHex(), "0a004f100000000041aa4030e075");

    TDwgBitWriter Line;     // LINE 0x3C, (0,0)-(100,50), colour 1, layer 0x25, linetype 0x28
    Line.BS(19);
    Line.RL(0);
    Line.H(0, 0x3C);
    Line.BS(0);
    Line.B(false);  // no graphic
    // With this mode no owner handle is written, so the handle stream below starts with the
    // xdictionary.
    Line.BB(2);     // model space
    Line.BL(0);     // reactors
    Line.B(false);  // previous and next entity follow
    Line.CMC(1);
    Line.BD(1.0);
    // This choice obliges the handle stream to carry a linetype handle at its end. The plot style
    // chosen on the next line adds none.
    Line.BB(3);     // linetype by handle
    Line.BB(0);     // plot style ByLayer
    Line.BS(0);     // visible
    Line.RC(9);     // 0.35 mm
    // Says that both z values are zero, and so neither is written below; what follows is start x,
    // end x, start y and end y.
    Line.B(true);   // z zero
    Line.RD(0.0);
    // The end coordinate is coded against the start coordinate given as its second value. 100 and
    // 0 have no leading bytes in common, so the full number is written here.
    Line.DD(100.0, 0.0);
    Line.RD(0.0);
    Line.DD(50.0, 0.0);
    Line.BT(0.0);
    Line.BE(0, 0, 1);
    EXPECT_EQ(Line.BitPosition(), 355);
    TDwgBitWriter LineHandles;
    // The order is fixed by the format and each entry answers to a flag in the data: xdictionary,
    // previous and next entity, layer, linetype. A reader counts the handles from those flags, so
    // one handle more or less would shift the meaning of those behind it.
    LineHandles.H(3, 0);
    LineHandles.H(4, 0x3B);
    LineHandles.H(4, 0x3D);
    LineHandles.H(5, 0x25);
    LineHandles.H(5, 0x28);
    const QByteArray LineRecord = Record(Line, LineHandles);
    // The 355 data bits and the handles together are padded to 54 bytes; the size word and the CRC
    // add two each.
    EXPECT_EQ(LineRecord.size(), 2 + 54 + 2);
    EXPECT_EQ(LineRecord.toHex(), "360044d8c04000004f25101720980000000000000006000000000000b28000000000000000018000"
                                  "0000000024a06608276827aa24aa2500dbd9");
}

// Traced through the first result: 00 12 is the page size, 18 bytes with itself but without the
// CRC. Handle 1 at 0x1c0 gives 01 c0 03. From 0x1f0 back to 0x180 is -0x70, written f0 40: low
// seven bits with the continue bit, then the sign bit 0x40. The CRC 4a 15 stands highest byte
// first, and 00 02 01 d0 closes the map.
TEST(DwgFile, ObjectMapPagesAndDeltas)
{
    // A backward offset (negative delta), a two-byte handle delta, the closing empty page.
    EXPECT_EQ(DwgObjectMap({{1, 0x1c0}, {2, 0x1d0}, {5, 0x1f0}, {0x85, 0x180}, {0x4000, 0x9000}}).toHex(),
              "001201c003011003208001f040fb7e809d024a15000201d0");
    // Even an empty map has its closing page: the size 2, which counts just itself, and a CRC.
    // Readers stop on that size.
    EXPECT_EQ(DwgObjectMap({}).toHex(), "000201d0");

    std::vector<TDwgMapEntry> Big;
    uint64_t Handle = 0;
    uint32_t Offset = 0x200;
    for (int I = 0; I < 3076; ++I) {
        // Handle steps run from 1 to 133 and offset steps from 40 to 339, so both one-byte and
        // two-byte deltas occur in changing mixtures. Pages therefore do not fill up evenly, and
        // some close at 2030 bytes because the next entry would pass 2032.
        Handle += 1 + (I % 7) * (I % 3) * 11;
        Offset += 40 + (I * 37) % 300;
        Big.push_back({Handle, Offset});
    }
    const QByteArray Map = DwgObjectMap(Big);
    EXPECT_EQ(Map.size(), 9164);
    EXPECT_EQ(Sha1(Map), "d53857def63ddc5b1e66e0ea7cef29ccd5fa62ca");
    std::vector<int> Pages;
    // A page's size word leaves out its CRC, hence the extra 2 in each step. The six sizes add up
    // to 9152, and with six CRCs to the 9164 bytes checked above.
    for (qsizetype At = 0; At < Map.size();) {
        const int Size = uint8_t(Map[At]) << 8 | uint8_t(Map[At + 1]);
        Pages.push_back(Size);
        At += Size + 2;
    }
    EXPECT_EQ(Pages, (std::vector<int>{2032, 2030, 2032, 2030, 1026, 2}));
}

TEST(DwgFile, ObjectMapPageFillsToExactly2032Bytes)
{
    // One-byte handle deltas and two-byte offset deltas: three bytes an entry after a first entry of
    // five; 2032 = 2 + 5 + 675 * 3, so 676 entries fill a page and the 677th opens the next.
    auto Entries = [](int Count) {
        std::vector<TDwgMapEntry> E;
        // The start offset 0x100000 needs bit 20, one more than three bytes hold beside the sign,
        // so the first entry takes 1 + 4 bytes. A step of 100 is above 63, the largest one-byte
        // delta, so later entries take 1 + 2 while handles rise by one.
        for (int I = 0; I < Count; ++I) E.push_back({uint64_t(I + 1), uint32_t(0x100000 + 100 * I)});
        return E;
    };
    const QByteArray Full = DwgObjectMap(Entries(676));
    EXPECT_EQ(uint8_t(Full[0]) << 8 | uint8_t(Full[1]), 2032);
    // The full page, its CRC and the 4-byte closing page. There is no page between them, so a page
    // filled to the limit does not open another one before it has an entry to put there.
    EXPECT_EQ(Full.size(), 2032 + 2 + 4);
    const QByteArray Over = DwgObjectMap(Entries(677));
    EXPECT_EQ(uint8_t(Over[0]) << 8 | uint8_t(Over[1]), 2032);
    // The next page holds one entry, again from handle 0 and offset 0: handle 677, offset 0x100000 + 67600.
    const QByteArray Next = Over.mid(2 + 2030 + 2);
    // Size 8 is the size word itself, two bytes for handle 677 and four for the offset. Had the
    // deltas gone on from the page before, the entry would be three bytes long.
    EXPECT_EQ(Next.left(2).toHex(), QByteArray("0008"));
    EXPECT_EQ(Next.mid(2, 6), DwgUMC(677) + DwgMC(0x100000 + 67600));
}

TEST(DwgFile, ObjectMapRefusesHandlesOutOfOrder)
{
    // Handles must rise strictly, starting above 0. Deltas are unsigned, so a step back cannot be
    // written; a repeated handle and a first handle of 0 would both give a delta of 0.
    EXPECT_THROW(DwgObjectMap({{2, 10}, {1, 20}}), std::invalid_argument);
    EXPECT_THROW(DwgObjectMap({{2, 10}, {2, 20}}), std::invalid_argument);
    EXPECT_THROW(DwgObjectMap({{0, 10}}), std::invalid_argument);
}

TEST(DwgFile, AFlippedByteChangesEachPartsCrc)
{
    const QByteArray Header = DwgFileHeader(Locators, 0xdc, 28);
    // The six 9-byte records behind the 0x19 leading bytes end at 79, where the CRC is stored
    // lowest byte first. The flipped positions are the first byte, the address at 0x0D, the code
    // page at 0x13 and the last byte of the records, so both ends of the covered range are tried.
    const int CrcAt = 0x19 + 9 * 6;
    for (int At : {0, 0x0D, 0x13, CrcAt - 1}) {
        QByteArray Flipped = Header.left(CrcAt);
        Flipped[At] = char(Flipped[At] ^ 0x01);
        EXPECT_NE(DwgCrc(Flipped), uint16_t(uint8_t(Header[CrcAt]) | uint8_t(Header[CrcAt + 1]) << 8)) << At;
    }
    const QByteArray Map = DwgObjectMap({{1, 0x1c0}, {2, 0x1d0}});
    // The last six bytes are the page's CRC and the 4-byte closing page. What remains is the size
    // word with the entries, which is what the page's CRC covers.
    QByteArray Page = Map.left(Map.size() - 6);
    // Highest byte first, unlike the CRC of the file header above.
    const uint16_t Stored = uint16_t(uint8_t(Map[Page.size()]) << 8 | uint8_t(Map[Page.size() + 1]));
    EXPECT_EQ(DwgCrc(Page), Stored);
    // Clears the continue bit in the first offset byte, c0 becoming 40. The intact page was
    // checked first, so the mismatch that follows comes from this one bit.
    Page[3] = char(Page[3] ^ 0x80);
    EXPECT_NE(DwgCrc(Page), Stored);
}

// Reads back the parts of a file as DwgAssemble takes them: plain offsets, the object map's pages and
// each object's size (a test's reader; the project reads DWG through the helper).
uint32_t Rl(const QByteArray& B, qsizetype At)
{
    uint32_t V = 0;
    // Lowest byte first in the file, so the loop starts at the highest: cd 8e 25 00 gives
    // 0x00258ecd. The four bytes must lie within the array; there is no check here.
    for (int I = 3; I >= 0; --I) V = V << 8 | uint8_t(B[At + I]);
    return V;
}

// The inverse of DwgAssemble for a well-formed file; offsets and sizes are followed as they stand.
// It returns the contents without sentinels, sizes and CRCs, which DwgAssemble has to produce
// again. The handles of the second header are not read but taken from the caller, and tests that
// need other parts pass an empty list.
TDwgFileParts PartsOf(const QByteArray& File, std::vector<uint64_t> SecondHandles)
{
    TDwgFileParts P;
    P.CodePage = uint16_t(uint8_t(File[0x13]) | uint8_t(File[0x14]) << 8);
    // Offset and size of a part: each record is a number byte, then two 32-bit values. The record
    // is found by position, so record N must be the one for part N.
    const auto Locator = [&](int Number) { return std::pair(Rl(File, 0x19 + 9 * Number + 1), Rl(File, 0x19 + 9 * Number + 5)); };
    const auto Section = [&](int Number) {
        const uint32_t At = Locator(Number).first;
        // Steps over the 16-byte sentinel and the 4-byte size that follows it, and takes as many
        // bytes as that size says.
        return File.mid(At + 20, Rl(File, At + 16));
    };
    P.HeaderVariables = Section(0);
    P.Classes = Section(1);
    qsizetype At = Locator(2).first;
    for (;;) {
        const int Size = uint8_t(File[At]) << 8 | uint8_t(File[At + 1]);
        if (Size == 2) break;
        // The page size counts its own two bytes, so the end is worked out before At moves past
        // them. It falls on the CRC.
        const qsizetype End = At + Size;
        At += 2;
        // Both start again at 0 in each page, since the first entry of a page is written as a
        // delta from zero. Declared outside the page loop, they would be wrong from the second
        // page on.
        uint64_t Handle = 0;
        int64_t Offset = 0;
        while (At < End) {
            int Shift = 0;
            uint8_t B;
            uint64_t Delta = 0;
            // Seven bits a byte, lowest group first, while the top bit is set: 80 01 gives 0 + (1
            // << 7) = 128.
            do {
                B = uint8_t(File[At++]);
                Delta |= uint64_t(B & 0x7F) << Shift;
                Shift += 7;
            } while (B & 0x80);
            Handle += Delta;
            int64_t Move = 0;
            Shift = 0;
            for (;;) {
                B = uint8_t(File[At++]);
                if (!(B & 0x80)) {
                    // The last byte holds six value bits and the sign in bit 0x40. For f0 40 the
                    // first byte gives 0x70, the last adds nothing and makes it -0x70.
                    Move |= int64_t(B & 0x3F) << Shift;
                    if (B & 0x40) Move = -Move;
                    break;
                }
                Move |= int64_t(B & 0x7F) << Shift;
                Shift += 7;
            }
            Offset += Move;
            // The object's own size, hiding the page size of the same name, which End has already
            // taken in. Fifteen bits come from each word: 0x8000 then 0x0001 give 1 << 15, or
            // 0x8000 bytes.
            uint32_t Size = 0;
            qsizetype Word = Offset;
            for (int Group = 0;; Group += 15, Word += 2) {
                const uint16_t W = uint16_t(uint8_t(File[Word]) | uint8_t(File[Word + 1]) << 8);
                Size |= uint32_t(W & 0x7FFF) << Group;
                // Leaves before the loop's step, so Word still points at the last size word and
                // the object's data begins two bytes further on.
                if (!(W & 0x8000)) break;
            }
            P.Objects.push_back({Handle, File.mid(Word + 2, Size)});
        }
        At += 2;    // CRC
    }
    const uint32_t Aux = Locator(5).first;
    P.CreatedDay = Rl(File, Aux + 63);
    P.CreatedMs = Rl(File, Aux + 67);
    P.UpdatedDay = Rl(File, Aux + 71);
    P.UpdatedMs = Rl(File, Aux + 75);
    // A 64-bit value stored as two 32-bit halves, the low one first. The cast before the shift is
    // needed, as shifting a 32-bit value by 32 is undefined.
    P.HandleSeed = Rl(File, Aux + 79) | uint64_t(Rl(File, Aux + 83)) << 32;
    P.Measurement = uint16_t(uint8_t(File[Locator(4).first + 2]));
    P.SecondHeaderHandles = std::move(SecondHandles);
    return P;
}

TEST(DwgFile, AssembledFromItsPartsAFileIsThePrototypesByteForByte)
{
    // The prototype's files that every reader here accepted: an empty drawing and one of each entity.
    const std::pair<const char*, uint64_t> Files[] = {{"dwg-prototype-empty.dwg", 37}, {"dwg-prototype-full.dwg", 79}};
    // The seed is the one value told to the test for each file: it goes into the second header's
    // list and must agree with the seed read from the auxiliary header.
    for (const auto& [Name, Seed] : Files) {
        SCOPED_TRACE(Name);
        QFile F(QStringLiteral(":/tests/data/") + QLatin1String(Name));
        // A failed ASSERT leaves the whole test function, so the files after this one are not
        // tried either.
        ASSERT_TRUE(F.open(QIODevice::ReadOnly));
        const QByteArray File = F.readAll();
        // In the order the second header stores them: the seed, the control objects 1 to 11
        // without 4, the named objects dictionary 12, then the multiline style dictionary 23 ahead
        // of the group dictionary 13. Sorting the list would change the bytes.
        const TDwgFileParts Parts = PartsOf(File, {Seed, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 23, 13});
        // Makes sure that the reader really walked the object map; a comparison of two files built
        // from almost nothing would say little.
        EXPECT_GT(Parts.Objects.size(), 30u);
        EXPECT_EQ(Parts.HandleSeed, Seed);
        EXPECT_EQ(Parts.Classes, DwgClassesData());
        const QByteArray Again = DwgAssemble(Parts);
        EXPECT_EQ(Again.size(), File.size());
        EXPECT_TRUE(Again == File);
    }
}

QByteArray PrototypeFile(const char* Name)
{
    // ASSERT macros work only in functions returning void, so a resource that does not open yields
    // an empty array here.
    QFile F(QStringLiteral(":/tests/data/") + QLatin1String(Name));
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// The objects the prototype's drawings point at from their header.
const std::map<std::string, uint64_t> PrototypeHandles = {
    {"CLAYER", 16}, {"TEXTSTYLE", 17}, {"DIMTXSTY", 17}, {"CELTYPE", 21}, {"BYLAYER_LTYPE", 21},
    {"BYBLOCK_LTYPE", 20}, {"CONTINUOUS_LTYPE", 22}, {"DIMSTYLE", 36}, {"CMLSTYLE", 24},
    {"PAPER_SPACE_BLOCK_RECORD", 27}, {"MODEL_SPACE_BLOCK_RECORD", 31}, {"ACAD_GROUP_DICTIONARY", 13},
    {"ACAD_MLINESTYLE_DICTIONARY", 23}, {"NAMED_OBJECTS_DICTIONARY", 12}, {"LAYOUTS_DICTIONARY", 26},
    {"PLOTSETTINGS_DICTIONARY", 25}, {"PLOTSTYLES_DICTIONARY", 14}, {"BLOCK_CONTROL_OBJECT", 1},
    {"LAYER_CONTROL_OBJECT", 2}, {"STYLE_CONTROL_OBJECT", 3}, {"LINETYPE_CONTROL_OBJECT", 5},
    {"VIEW_CONTROL_OBJECT", 6}, {"UCS_CONTROL_OBJECT", 7}, {"VPORT_CONTROL_OBJECT", 8},
    {"APPID_CONTROL_OBJECT", 9}, {"DIMSTYLE_CONTROL_OBJECT", 10},
    {"VIEWPORT_ENTITY_HEADER_CONTROL_OBJECT", 11},
};

TEST(DwgHeader, VariablesAreThePrototypesDrawingsBitForBit)
{
    const QByteArray Empty = PartsOf(PrototypeFile("dwg-prototype-empty.dwg"), {}).HeaderVariables;
    ASSERT_FALSE(Empty.isEmpty());
    // No values are given, so this pins the default of each variable that is written. The last
    // argument is the handle seed, the same 37 that the empty drawing's auxiliary header holds.
    const QByteArray Written = DwgHeaderVariables({}, PrototypeHandles, 37);
    EXPECT_EQ(Written.size(), 504);
    EXPECT_EQ(Written, Empty);
    // The full drawing differs in its extents and handle seed.
    const QByteArray Full = PartsOf(PrototypeFile("dwg-prototype-full.dwg"), {}).HeaderVariables;
    // Three differences from the empty drawing are enough to reach the full one, so the remaining
    // defaults are confirmed a second time.
    EXPECT_EQ(DwgHeaderVariables({{"EXTMIN", TDwgVector{-10, -50, 0}}, {"EXTMAX", TDwgVector{360, 80, 0}}},
                                 PrototypeHandles, 79),
              Full);
}

TEST(DwgHeader, GivenValuesReplaceTheDefaultsAndWrongOnesAreRefused)
{
    const QByteArray Default = DwgHeaderVariables({}, {}, 1);
    // DIMLWD -2 is the two's complement short; giving it explicitly changes nothing.
    EXPECT_EQ(DwgHeaderVariables({{"DIMLWD", -2.0}, {"MENUNAME", QByteArray(".")}}, {}, 1), Default);
    // These two checks prove that a given value gets into the stream at all, once as a plain
    // number and once as a date.
    EXPECT_NE(DwgHeaderVariables({{"INSUNITS", 6.0}}, {}, 1), Default);
    EXPECT_NE(DwgHeaderVariables({{"TDCREATE", TDwgDate{2461389, 1}}}, {}, 1), Default);
    // CPSNID enters the stream only with CEPSNTYPE 3: a two-byte handle reference more than with 2 (both
    // are a BS of one byte).
    const QByteArray Named = DwgHeaderVariables({{"CEPSNTYPE", 3.0}}, {{"CPSNID", 0x40}}, 1);
    // CPSNID is given here too and is left out without an error, because the type is not 3. The
    // one byte above the default size is the value of CEPSNTYPE itself.
    const QByteArray Other = DwgHeaderVariables({{"CEPSNTYPE", 2.0}}, {{"CPSNID", 0x40}}, 1);
    EXPECT_EQ(Named.size(), Other.size() + 2);
    EXPECT_EQ(Other.size(), Default.size() + 1);

    // In turn: an unknown name, text for a number, a number for a point, a number for a handle,
    // and a point for a date. CLAYER is a known name but belongs in the second argument, the map
    // of handles.
    EXPECT_THROW(DwgHeaderVariables({{"NOSUCHVAR", 1.0}}, {}, 1), std::invalid_argument);
    EXPECT_THROW(DwgHeaderVariables({{"LTSCALE", QByteArray("1")}}, {}, 1), std::invalid_argument);
    EXPECT_THROW(DwgHeaderVariables({{"EXTMIN", 1.0}}, {}, 1), std::invalid_argument);
    EXPECT_THROW(DwgHeaderVariables({{"CLAYER", 16.0}}, {}, 1), std::invalid_argument);
    EXPECT_THROW(DwgHeaderVariables({{"TDCREATE", TDwgVector{}}}, {}, 1), std::invalid_argument);
}

TEST(DwgObject, ControlObjectsAndALineAreThePrototypesObjects)
{
    const TDwgFileParts Parts = PartsOf(PrototypeFile("dwg-prototype-empty.dwg"), {});
    std::map<uint64_t, QByteArray> Objects;
    // Indexed by handle for the checks below. Looking up a missing handle with [] gives empty
    // bytes, so the comparison fails there with the expected bytes shown.
    for (const auto& O : Parts.Objects) Objects[O.Handle] = O.Data;
    struct TCase {
        uint16_t Type;
        uint64_t Handle;
        std::vector<uint64_t> Entries;
        // Two handles kept apart from the table's ordinary entries: for blocks the model space 31
        // and the paper space 27, for linetypes ByBlock 20 and ByLayer 21. The entry lists leave
        // these out, so the block table of an empty drawing has no entries.
        uint64_t Special1 = 0, Special2 = 0;
    };
    const TCase Cases[] = {
        {dtBlockControl, 1, {}, 31, 27}, {dtLayerControl, 2, {16}}, {dtStyleControl, 3, {17}},
        {dtLtypeControl, 5, {22}, 20, 21}, {dtViewControl, 6, {}}, {dtUcsControl, 7, {}},
        {dtVportControl, 8, {35}}, {dtAppidControl, 9, {18}}, {dtDimstyleControl, 10, {36}},
        {dtVxControl, 11, {}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Type);
        EXPECT_EQ(DwgControlObject(C.Type, C.Handle, C.Entries, C.Special1, C.Special2).toHex(),
                  Objects[C.Handle].toHex());
    }
    // The tables a reader counts with a bit short stop at 255 entries; layers go on.
    const std::vector<uint64_t> Many(256, 0x40);
    EXPECT_NO_THROW(DwgControlObject(dtLtypeControl, 5, std::vector<uint64_t>(255, 0x40)));
    EXPECT_THROW(DwgControlObject(dtLtypeControl, 5, Many), std::length_error);
    EXPECT_THROW(DwgControlObject(dtAppidControl, 9, Many), std::length_error);
    EXPECT_NO_THROW(DwgControlObject(dtLayerControl, 2, Many));

    // Fields that are not named keep their defaults, and those have to match too. 15 is the
    // placeholder that the plot style dictionary points at, 22 the Continuous linetype.
    EXPECT_EQ(DwgLayer({.Handle = 16, .Owner = 2, .Name = "0", .PlotStyle = 15, .Linetype = 22}).toHex(),
              Objects[16].toHex());
    EXPECT_EQ(DwgStyle({.Handle = 17, .Owner = 3, .Name = "Standard", .Font = "txt", .BigFont = {}}).toHex(), Objects[17].toHex());
    EXPECT_EQ(DwgAppid(18, 9, "ACAD").toHex(), Objects[18].toHex());
    // The full drawing's layers: a lineweight of 0.25 mm (code 7); not plotted, a cp1250 name, its own
    // linetype.
    const TDwgFileParts Full = PartsOf(PrototypeFile("dwg-prototype-full.dwg"), {});
    std::map<uint64_t, QByteArray> FullObjects;
    for (const auto& O : Full.Objects) FullObjects[O.Handle] = O.Data;
    EXPECT_EQ(DwgLayer({.Handle = 37, .Owner = 2, .Name = "Warstwa_A", .Lineweight = 7, .Color = 1, .PlotStyle = 15,
                        .Linetype = 22}),
              FullObjects[37]);
    // The literal is split because c is a hexadecimal digit: written in one piece, the escape
    // would read on and take it in as \x8cc.
    EXPECT_EQ(DwgLayer({.Handle = 38, .Owner = 2, .Name = "\x8c" "ciany_B", .Plotted = false, .Color = 5,
                        .PlotStyle = 15, .Linetype = 40}),
              FullObjects[38]);

    // Linetypes without dashes and with two, block headers of the two spaces, a named block with an
    // attribute definition and an insert, an anonymous dimension block.
    EXPECT_EQ(DwgLinetype({.Handle = 20, .Owner = 5, .Name = "ByBlock", .Description = {}, .Dashes = {}, .Shapes = {}, .TextArea = {}}),
              FullObjects[20]);
    EXPECT_EQ(DwgLinetype({.Handle = 22, .Owner = 5, .Name = "Continuous", .Description = "Solid line", .Dashes = {}, .Shapes = {}, .TextArea = {}}),
              FullObjects[22]);
    // Lengths in the linetype's pattern: a positive one is drawn, a negative one is a gap. This
    // linetype is the one that layer 38 above refers to as 40.
    EXPECT_EQ(DwgLinetype({.Handle = 40, .Owner = 5, .Name = "DASHED", .Description = "Dashed __ __ __",
                           .Dashes = {12.7, -6.35}, .Shapes = {}, .TextArea = {}}),
              FullObjects[40]);
    // The handles are those of the objects checked elsewhere in this file: block 41 owns the
    // entities 44 to 46 between its begin 42 and end 43, and 74 is the insert that places it. The
    // two spaces point at their layouts 30 and 34, while the other blocks have none.
    const TDwgBlockHeaderEntry Blocks[] = {
        {.Handle = 27, .Owner = 1, .Name = "*Paper_Space", .Block = 28, .EndBlock = 29, .Inserts = {}, .Layout = 30, .XrefPath = {}},
        {.Handle = 31, .Owner = 1, .Name = "*Model_Space", .Block = 32, .EndBlock = 33, .FirstEntity = 59,
         .LastEntity = 78, .Inserts = {}, .Layout = 34, .XrefPath = {}},
        {.Handle = 41, .Owner = 1, .Name = "N", .HasAttributeDefinitions = true, .Block = 42, .EndBlock = 43,
         .FirstEntity = 44, .LastEntity = 46, .Inserts = {74}, .XrefPath = {}},
        {.Handle = 47, .Owner = 1, .Name = "*D1", .Block = 48, .EndBlock = 49, .FirstEntity = 50, .LastEntity = 58,
         .Inserts = {}, .XrefPath = {}},
    };
    for (const auto& B : Blocks) EXPECT_EQ(DwgBlockHeader(B), FullObjects[B.Handle]) << B.Name.constData();
    EXPECT_THROW(DwgLinetype({.Handle = 40, .Owner = 5, .Name = "X", .Description = {},
                              .Dashes = std::vector<double>(256, 1.0), .Shapes = {}, .TextArea = {}}),
                 std::length_error);

    // The dictionaries of a new drawing, one of them with a default, and the placeholder it points at (class
    // types take the long form of their type field).
    const TDwgDictionary Dictionaries[] = {
        {.Handle = 12, .Owner = 0, .Reactors = {},
         .Items = {{"ACAD_GROUP", 13}, {"ACAD_LAYOUT", 26}, {"ACAD_MLINESTYLE", 23}, {"ACAD_PLOTSETTINGS", 25},
                   {"ACAD_PLOTSTYLENAME", 14}}},
        {.Handle = 13, .Owner = 12, .Reactors = {12}, .Items = {}},
        {.Handle = 14, .Owner = 12, .Reactors = {12}, .Items = {{"Normal", 15}}, .Default = 15},
        {.Handle = 23, .Owner = 12, .Reactors = {12}, .Items = {{"Standard", 24}}},
        {.Handle = 26, .Owner = 12, .Reactors = {12}, .Items = {{"Layout1", 30}, {"Model", 34}}},
    };
    // The dictionary 12 names the others by handle, and each of those lists 12 as its owner and as
    // a reactor. Just 14 has a default, its own item 15, which selects the class with a default.
    for (const auto& D : Dictionaries) EXPECT_EQ(DwgDictionary(D), Objects[D.Handle]) << D.Handle;
    EXPECT_EQ(DwgPlaceholder(15, 14, {14}), Objects[15]);
    EXPECT_EQ(DwgStandardMultilineStyle(24, 23, {23}), Objects[24]);

    // The LINE of the worked example through the entity's common part.
    TDwgObjectWriter Line(dtLine, 0x3C);
    // Has to come before the entity's own values, since the common part stands ahead of them in
    // the data. The linetype and the neighbours given here also put their handles into the handle
    // stream.
    DwgEntityCommon(Line, {.Mode = 2, .Color = 1, .Linetype = 0x28, .Lineweight = 9, .Layer = 0x25,
                           .Previous = 0x3B, .Next = 0x3D});
    auto& D = Line.Data();
    D.B(true);
    D.RD(0.0);
    D.DD(100.0, 0.0);
    D.RD(0.0);
    D.DD(50.0, 0.0);
    D.BT(0.0);
    D.BE(0, 0, 1);
    // Finish returns the object without its frame; DwgObjectRecord adds the size and CRC. The
    // bytes are the same as those of the LINE put together bit by bit further up.
    EXPECT_EQ(DwgObjectRecord(Line.Finish()).toHex(),
              "360044d8c04000004f25101720980000000000000006000000000000b28000000000000000018000"
              "0000000024a06608276827aa24aa2500dbd9");
}

TEST(DwgEntities, ThePrototypesEntitiesBitForBit)
{
    const TDwgFileParts Full = PartsOf(PrototypeFile("dwg-prototype-full.dwg"), {});
    std::map<uint64_t, QByteArray> Objects;
    for (const auto& O : Full.Objects) Objects[O.Handle] = O.Data;
    // Common parts: in a space (mode 1 paper, 2 model) or owned by a block (mode 0), on a layer, chained.
    auto In = [](unsigned Mode, uint64_t Owner, uint64_t Layer, uint64_t Previous, uint64_t Next) {
        TDwgEntityCommon C;
        C.Mode = Mode;
        C.Owner = Owner;
        C.Layer = Layer;
        C.Previous = Previous;
        C.Next = Next;
        return C;
    };
    EXPECT_EQ(DwgBlockEntity(28, In(1, 27, 16, 0, 0), "*Paper_Space"), Objects[28]);
    EXPECT_EQ(DwgEndBlock(29, In(1, 27, 16, 0, 0)), Objects[29]);
    EXPECT_EQ(DwgBlockEntity(32, In(2, 31, 16, 0, 0), "*Model_Space"), Objects[32]);
    EXPECT_EQ(DwgBlockEntity(42, In(0, 41, 16, 0, 0), "N"), Objects[42]);
    EXPECT_EQ(DwgEndBlock(43, In(0, 41, 16, 0, 0)), Objects[43]);
    // The entities of a block form a chain: 44 has no previous one, 46 has no next one, and each
    // neighbour's handle must agree with the other's. The block header 41 names both ends.
    EXPECT_EQ(DwgLineEntity(44, In(0, 41, 16, 0, 45), {0, 0, 0}, {10, 0, 0}), Objects[44]);
    EXPECT_EQ(DwgCircleEntity(45, In(0, 41, 16, 44, 46), {5, 5, 0}, 2.5), Objects[45]);
    TDwgEntityCommon ByBlock = In(0, 47, 16, 51, 53);
    // Colour 0 means ByBlock, while an entity left at 256 takes its layer's colour. It applies to
    // the parts of the dimension block 47.
    ByBlock.Color = 0;
    EXPECT_EQ(DwgLineEntity(52, ByBlock, {100, 20, 0}, {150, 20, 0}), Objects[52]);
    ByBlock = In(0, 47, 39, 57, 0);
    ByBlock.Color = 0;
    EXPECT_EQ(DwgPointEntity(58, ByBlock, {150, 20, 0}), Objects[58]);
    EXPECT_EQ(DwgPointEntity(59, In(2, 31, 37, 0, 60), {1, 2, 0}), Objects[59]);
    TDwgEntityCommon Dashed = In(2, 31, 37, 59, 61);
    Dashed.Color = 1;
    Dashed.Linetype = 40;
    Dashed.Lineweight = 9;
    EXPECT_EQ(DwgLineEntity(60, Dashed, {0, 0, 0}, {100, 50, 0}), Objects[60]);
    EXPECT_EQ(DwgCircleEntity(69, In(2, 31, 37, 68, 70), {120, 60, 0}, 15), Objects[69]);
    // Angles are in radians and counted anticlockwise, so this is the quarter from 0 to 90
    // degrees.
    EXPECT_EQ(DwgArcEntity(70, In(2, 31, 37, 69, 71), {120, 60, 0}, 20, 0, M_PI / 2), Objects[70]);
    // The vector is the major axis measured from the centre, not an end point in the drawing; 0.5
    // is the ratio of the minor axis to it, so the half axes are 30 and 15.
    EXPECT_EQ(DwgEllipseEntity(71, In(2, 31, 38, 70, 72), {200, 50, 0}, {30, 0, 0}, 0.5, 0, M_PI), Objects[71]);
    TDwgEntityCommon Green = In(2, 31, 38, 67, 69);
    Green.Color = 3;
    // The corners go crosswise and not round the outline: the third lies above the first and the
    // fourth above the second. Given in turn round the edge they would draw a bow tie.
    EXPECT_EQ(DwgSolidEntity(68, Green, {{60, 0, 0}, {80, 0, 0}, {60, 10, 0}, {80, 10, 0}}), Objects[68]);
    // Set here for the solid 53, which is checked at the very end of this test.
    ByBlock = In(0, 47, 16, 52, 54);
    ByBlock.Color = 0;
    // Text in cp1250, rotated and oblique; an attribute definition of a block and the attribute of its
    // insert.
    TDwgText Text;
    Text.X = 0;
    Text.Y = -20;
    Text.Height = 5;
    // Given as bytes already in the drawing's code page, so the encoding of this source file has
    // no say in the result.
    Text.Value = QByteArray::fromHex("5a61bff3b3e62067ea9c6cb9206a619ff1");
    Text.Rotation = 0.17453292519943295;    // 10 and 12 degrees
    Text.Oblique = 0.20943951023931956;
    Text.Style = 17;
    EXPECT_EQ(DwgTextEntity(72, In(2, 31, 37, 71, 73), Text), Objects[72]);
    TDwgText Attribute;
    Attribute.Y = -5;
    Attribute.Value = "X1";
    Attribute.Style = 17;
    EXPECT_EQ(DwgAttdefEntity(46, In(0, 41, 16, 45, 0), Attribute, "NR", 0, "Numer"), Objects[46]);
    // The insert's point (150, -30) plus the definition's (0, -5), with the insert's rotation and
    // mirroring left aside. Height and style stay as set for the definition.
    Attribute.X = 150;
    Attribute.Y = -35;
    Attribute.Value = "A-17";
    EXPECT_EQ(DwgAttribEntity(75, In(0, 74, 37, 0, 0), Attribute, "NR", 0), Objects[75]);
    // A mirrored, rotated insert with one attribute and its sequence end; a polyline's sequence end.
    TDwgInsert Insert;
    Insert.At = {150, -30, 0};
    Insert.Scale = {-1, 1, 1};
    Insert.Rotation = 0.5235987755982988;   // 30 degrees
    Insert.BlockHeader = 41;
    // With a single attribute the first and the last are the same object. The attribute 75 and the
    // sequence end 76 both have this insert, 74, as their owner.
    Insert.FirstAttrib = Insert.LastAttrib = 75;
    Insert.SeqEnd = 76;
    EXPECT_EQ(DwgInsertEntity(74, In(2, 31, 37, 73, 77), Insert), Objects[74]);
    EXPECT_EQ(DwgSeqEnd(76, In(0, 74, 37, 0, 0)), Objects[76]);
    // The other three scale forms, as the prototype's variant drawing holds them: scale 1, one scale for
    // all three axes (in a block and in model space), x 1 with y and z against 1.
    struct TScaleCase {
        uint64_t Handle;
        TDwgEntityCommon Common;
        TDwgPoint3 At, Scale;
        uint64_t Block;
        const char* Hex;
    };
    // The bytes are held as text because these objects are not in the drawing read above; the
    // handle 65 belongs to a polyline vertex there. Scale 1 gives the shortest object, since no
    // scale value is stored for it.
    const TScaleCase Scales[] = {
        {65, In(0, 62, 16, 0, 66), {10, 10, 0}, {2, 2, 2}, 44,
         "41c94040000050613421d000000000000091000000000000002440a0000000000000040a9209f182020a1288828960"},
        {87, In(2, 31, 40, 86, 88), {0, 100, 0}, {1, 1, 1}, 62,
         "41e94000000055e53421d80000000000005940ba91820ab20ac2894289f0"},
        {88, In(2, 31, 41, 87, 89), {0, 150, 0}, {1, 2, 3}, 62,
         "41ca4040000056253421d80000000000c062409c00000000000001030000000000000840a91820aba0aca894a89f00"},
        {89, In(2, 31, 42, 88, 90), {0, 200, 0}, {2.5, 2.5, 2.5}, 62,
         "41f94000000056653421d80000000000006940a0000000000000440a91820ac20ad2895289f0"},
    };
    for (const auto& C : Scales) {
        TDwgInsert Plain;
        Plain.At = C.At;
        Plain.Scale = C.Scale;
        Plain.BlockHeader = C.Block;
        EXPECT_EQ(DwgInsertEntity(C.Handle, C.Common, Plain).toHex(), QByteArray(C.Hex)) << C.Handle;
    }
    EXPECT_EQ(DwgSeqEnd(66, In(0, 62, 38, 0, 0)), Objects[66]);
    // The fourth corner repeats the third, which turns the solid into a triangle. Coordinates are
    // compared bit for bit, so 20.4167 must stay rounded as it is.
    EXPECT_EQ(DwgSolidEntity(53, ByBlock, {{100, 20, 0}, {102.5, 20.4167, 0}, {102.5, 19.5833, 0}, {102.5, 19.5833, 0}}),
              Objects[53]);
}

TEST(DwgEntities, ALineOffTheGroundKeepsItsZ)
{
    // Both z are written, the end's against the start's; a flat line leaves them out.
    TDwgEntityCommon C;
    C.Layer = 16;
    const QByteArray Flat = DwgLineEntity(0x50, C, {1, 2, 0}, {3, 4, 0});
    const QByteArray Raised = DwgLineEntity(0x50, C, {1, 2, 5}, {3, 4, 5});
    // The data stream's size in bits: the RL after the one-byte type, 32 bits from bit 10 on.
    auto DataBits = [](const QByteArray& O) {
        uint32_t V = 0;
        // The object has no size word in front, so bit 0 is the start of its type. Bits are read
        // highest first within a byte and the bytes are joined lowest first; because the field
        // starts at bit 10, each of its bytes straddles two bytes of the array.
        for (int Byte = 0; Byte < 4; ++Byte) {
            uint32_t B = 0;
            for (int Bit = 0; Bit < 8; ++Bit) {
                const int At = 10 + 8 * Byte + Bit;
                B = B << 1 | ((uint8_t(O[At >> 3]) >> (7 - (At & 7))) & 1);
            }
            V |= B << (8 * Byte);
        }
        return V;
    };
    // 64 bits of the start z and the two bits of "end z as the start's"; a different end z in full.
    EXPECT_EQ(DataBits(Raised) - DataBits(Flat), 64u + 2u);
    // 5 and -6 differ in sign and in their leading bytes, so nothing of the start z can be reused:
    // 64 bits for the start z, two for the form and 64 for the end z.
    EXPECT_EQ(DataBits(DwgLineEntity(0x50, C, {1, 2, 5}, {3, 4, -6})) - DataBits(Flat), 64u + 2u + 64u);
}

} // namespace

namespace {

std::map<uint64_t, QByteArray> PrototypeObjects(const char* Name)
{
    std::map<uint64_t, QByteArray> Objects;
    // The reference the loop holds to the member Objects keeps the whole temporary alive until the
    // loop ends.
    for (const auto& O : PartsOf(PrototypeFile(Name), {}).Objects) Objects[O.Handle] = O.Data;
    return Objects;
}

// The default 256 is colour by layer; parts of a dimension block pass 0 to take the colour of the
// block. A neighbour of 0 marks an end of the chain.
TDwgEntityCommon Chained(unsigned Mode, uint64_t Owner, uint64_t Layer, uint64_t Previous, uint64_t Next, uint16_t Color = 256)
{
    TDwgEntityCommon C;
    C.Mode = Mode;
    C.Owner = Owner;
    C.Layer = Layer;
    C.Previous = Previous;
    C.Next = Next;
    C.Color = Color;
    return C;
}

TEST(DwgTables, ViewportDimensionStyleAndLayoutsAreThePrototypes)
{
    const auto Objects = PrototypeObjects("dwg-prototype-full.dwg");
    // The layouts and block headers point at each other: layout 30 names block header 27, and
    // layout 34 names 31, the reverse of what the block headers in the earlier test hold.
    const std::pair<uint64_t, QByteArray> Cases[] = {
        {35, DwgActiveViewport({.Handle = 35, .Owner = 8})},
        {36, DwgStandardDimensionStyle(36, 10, 17)},
        {30, DwgLayout({.Handle = 30, .Owner = 26, .Name = "Layout1", .Paper = true, .TabOrder = 1, .BlockHeader = 27})},
        {34, DwgLayout({.Handle = 34, .Owner = 26, .Name = "Model", .BlockHeader = 31})},
    };
    for (const auto& [Handle, Bytes] : Cases) EXPECT_EQ(Bytes.toHex(), Objects.at(Handle).toHex()) << Handle;
}

TEST(DwgEntities, TheRemainingKindsAreThePrototypesBitForBit)
{
    const auto Objects = PrototypeObjects("dwg-prototype-full.dwg");
    const uint64_t A = 37, B = 38, Standard = 17;

    TDwgLwPolyline Lw;
    Lw.Closed = true;
    // A bulge is the tangent of a quarter of the arc's angle and belongs to the segment that
    // starts at its vertex. tan(90 / 4 degrees) = 0.4142, so the side from (40, 0) to (40, 20) is
    // a quarter circle.
    for (auto [X, Y, Bulge] : {std::tuple{0.0, 0.0, 0.0}, {40.0, 0.0, 0.4142135623730951}, {40.0, 20.0, 0.0}, {0.0, 20.0, 0.0}})
        Lw.Vertices.push_back({.X = X, .Y = Y, .Bulge = Bulge});

    // The vertices are objects of their own, 63 to 65 in the cases below, and 66 is the sequence
    // end; the polyline holds just the handles.
    TDwgPolyline2d Polyline{.Planar = {}, .FirstVertex = 63, .LastVertex = 65, .SeqEnd = 66};

    TDwgSpline Spline;
    // The knot count must be control points + degree + 1: 7 + 3 + 1 = 11 with the default degree
    // of 3. The first and last knots stand four times, so the curve starts and ends on its outer
    // control points.
    Spline.Knots = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2};
    Spline.ControlPoints = {{0, 50, 0}, {10, 60, 0}, {20, 40, 0}, {30, 50, 0}, {40, 60, 0}, {50, 40, 0}, {60, 50, 0}};

    // The doubled backslash puts a backslash and a P into the value, the code for a new paragraph
    // in multiline text.
    TDwgMText Note{.At = {0, -40, 0}, .RectangleWidth = 80, .Height = 3.5, .ExtentsHeight = 8, .ExtentsWidth = 60,
                   .Value = "Pierwsza linia\\PDruga linia", .Style = Standard};
    TDwgMText Measure{.At = {125, 20.625, 0}, .Attachment = 8, .Direction = 5, .ExtentsHeight = 2.5, .ExtentsWidth = 5,
                      .Value = "50", .Style = Standard};

    // The measurement is the distance between the extension lines, 150 - 100. Block 47 is the
    // anonymous block with the drawn lines, arrows and text, among them the text 55 above.
    TDwgDimension Dimension{.TextX = 125, .TextY = 20, .UserText = {}, .Measurement = 50, .ExtensionLine1 = {100, 0, 0},
                            .ExtensionLine2 = {150, 0, 0}, .Definition = {150, 20, 0}, .Point15 = {}, .DimensionStyle = 36, .Block = 47};

    TDwgHatch Hatch;
    TDwgHatchPath Path;
    // A line, a circular and an elliptic arc, a cubic spline.
    auto Edge = [](uint8_t Type, double X1, double Y1, double X2, double Y2, double Radius, double Start, double End) {
        TDwgHatchEdge E;
        E.Type = Type;
        E.X1 = X1, E.Y1 = Y1, E.X2 = X2, E.Y2 = Y2;
        E.Radius = Radius, E.Start = Start, E.End = End;
        return E;
    };
    // The four edges have to meet end to end: the line runs to (340, 0), the arc round (340, 10)
    // from there to (340, 20), the half ellipse back to (300, 20), and the spline down to (300,
    // 0), where the line began.
    Path.Edges.push_back(Edge(1, 300, 0, 340, 0, 0, 0, 0));
    Path.Edges.push_back(Edge(2, 340, 10, 0, 0, 10, -M_PI / 2, M_PI / 2));
    // For an ellipse the fields mean something else: the second point is the major axis as a
    // vector from the centre, and the radius is the ratio of the axes.
    Path.Edges.push_back(Edge(3, 320, 20, 20, 0, 0.5, 0, M_PI));
    // A spline edge uses none of the numeric fields; its shape comes from the knots and control
    // points, 4 + 3 + 1 = 8 knots for the four points.
    TDwgHatchEdge Curve = Edge(4, 0, 0, 0, 0, 0, 0, 0);
    Curve.Knots = {0, 0, 0, 0, 1, 1, 1, 1};
    Curve.ControlPoints = {{300, 20}, {290, 15}, {310, 5}, {300, 0}};
    Path.Edges.push_back(Curve);
    Hatch.Paths.push_back(Path);

    const std::pair<uint64_t, QByteArray> Cases[] = {
        {61, DwgLwPolylineEntity(61, Chained(2, 31, B, 60, 62), Lw)},
        {62, DwgPolyline2dEntity(62, Chained(2, 31, B, 61, 67), Polyline)},
        {63, DwgVertex2dEntity(63, Chained(0, 62, B, 0, 64), {.X = 0, .Y = 30})},
        {64, DwgVertex2dEntity(64, Chained(0, 62, B, 63, 65), {.X = 20, .Y = 35, .Bulge = 0.5})},
        {65, DwgVertex2dEntity(65, Chained(0, 62, B, 64, 0), {.X = 40, .Y = 30})},
        {67, DwgSplineEntity(67, Chained(2, 31, A, 62, 68), Spline)},
        {73, DwgMTextEntity(73, Chained(2, 31, B, 72, 74), Note)},
        {55, DwgMTextEntity(55, Chained(0, 47, 16, 54, 56, 0), Measure)},
        {77, DwgDimensionEntity(77, Chained(2, 31, A, 74, 78), Dimension)},
        {78, DwgHatchEntity(78, Chained(2, 31, B, 77, 0), Hatch)},
    };
    for (const auto& [Handle, Bytes] : Cases) EXPECT_EQ(Bytes.toHex(), Objects.at(Handle).toHex()) << Handle;
}

TEST(DwgEntities, TheVariantDrawingsForms)
{
    // Widths with an elevation, a constant width; vertex widths equal (one negative value) and not; a
    // spline by fit points and a rational one; a hatch path of a polyline with a bulge and a seed point.
    const auto Objects = PrototypeObjects("dwg-prototype-variants.dwg");
    const uint64_t Zero = 16;
    TDwgLwPolyline Widths;
    Widths.Elevation = 5;
    // The third vertex gives no widths and so has zero for both. A varying width has to be stored
    // for each vertex, while the next polyline has one value for its whole length.
    Widths.Vertices = {{.X = 0, .Y = 0, .StartWidth = 0, .EndWidth = 1}, {.X = 10, .Y = 0, .StartWidth = 1, .EndWidth = 2},
                       {.X = 10, .Y = 10}};
    TDwgLwPolyline Constant;
    Constant.ConstantWidth = 0.5;
    Constant.Vertices = {{.X = 0, .Y = 20}, {.X = 10, .Y = 20}};
    TDwgSpline Fit;
    // A spline by fit points has neither knots nor control points; the two tangents fix its
    // direction at the ends.
    Fit.FitPoints = {{0, 0, 0}, {10, 5, 0}, {20, 0, 0}};
    Fit.StartTangent = {1, 0, 0};
    Fit.EndTangent = {0, 1, 0};
    TDwgSpline Rational;
    // A quarter of the unit circle from (1, 0) to (0, 1): the middle weight is the cosine of 45
    // degrees. With degree 2 and three control points there must be 3 + 2 + 1 = 6 knots, and one
    // weight for each point.
    Rational.Degree = 2;
    Rational.Rational = true;
    Rational.Knots = {0, 0, 0, 1, 1, 1};
    Rational.ControlPoints = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    Rational.Weights = {1, 0.7071067811865476, 1};
    TDwgHatch Hatch;
    TDwgHatchPath Ring;
    // The bit with value 2 marks the path as a polyline, so its Vertices are written and not its
    // Edges. Each vertex is x, y and bulge.
    Ring.Flags = 3;
    Ring.Vertices = {{0, 0, 0}, {10, 0, 0.4142135623730951}, {10, 10, 0}, {0, 10, 0}};
    Hatch.Paths.push_back(Ring);
    Hatch.Seeds = {{5, 5}};

    // The polyline 92 names the vertices 93 to 95, whose chain must agree with it. The bulge of -1
    // on the last one is tan(180 / 4 degrees) with the sign for clockwise, a half circle.
    const std::pair<uint64_t, QByteArray> Cases[] = {
        {90, DwgLwPolylineEntity(90, Chained(2, 31, Zero, 89, 91), Widths)},
        {91, DwgLwPolylineEntity(91, Chained(2, 31, Zero, 90, 92), Constant)},
        {92, DwgPolyline2dEntity(92, Chained(2, 31, Zero, 91, 97),
                                 {.Flags = 1, .Elevation = 2, .Planar = {}, .FirstVertex = 93, .LastVertex = 95, .SeqEnd = 96})},
        {93, DwgVertex2dEntity(93, Chained(0, 92, Zero, 0, 94), {.X = 0, .Y = 0, .StartWidth = 1, .EndWidth = 1})},
        {94, DwgVertex2dEntity(94, Chained(0, 92, Zero, 93, 95), {.X = 5, .Y = 0, .StartWidth = 1, .EndWidth = 2})},
        {95, DwgVertex2dEntity(95, Chained(0, 92, Zero, 94, 0), {.X = 5, .Y = 5, .Bulge = -1})},
        {97, DwgSplineEntity(97, Chained(2, 31, Zero, 92, 98), Fit)},
        {98, DwgSplineEntity(98, Chained(2, 31, Zero, 97, 99), Rational)},
        {102, DwgHatchEntity(102, Chained(2, 31, Zero, 101, 0), Hatch)},
    };
    for (const auto& [Handle, Bytes] : Cases) EXPECT_EQ(Bytes.toHex(), Objects.at(Handle).toHex()) << Handle;
}

TEST(DwgEntities, InconsistentInputIsRefused)
{
    TDwgEntityCommon C;
    C.Layer = 16;
    EXPECT_THROW(DwgLwPolylineEntity(0x50, C, {}), std::invalid_argument);
    TDwgSpline Spline;
    Spline.ControlPoints = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    // Four control points of degree 3 need eight knots. The same spline is accepted below once the
    // eighth is added, so it is the count alone that was refused.
    Spline.Knots = {0, 0, 0, 0, 1, 1, 1};   // one short
    EXPECT_THROW(DwgSplineEntity(0x50, C, Spline), std::invalid_argument);
    Spline.Knots.push_back(1);
    EXPECT_NO_THROW(DwgSplineEntity(0x50, C, Spline));
    // A rational spline needs a weight for each control point, and none is given here.
    Spline.Rational = true;
    EXPECT_THROW(DwgSplineEntity(0x50, C, Spline), std::invalid_argument);
    // Neither control points nor fit points, so there is no curve to write.
    EXPECT_THROW(DwgSplineEntity(0x50, C, TDwgSpline{}), std::invalid_argument);
    TDwgHatch Hatch;
    TDwgHatchPath Odd;
    Odd.Edges.resize(1);
    // The edge types that the hatch writer is shown to take are 1 to 4: line, circular arc,
    // elliptic arc and spline.
    Odd.Edges[0].Type = 5;
    Hatch.Paths.push_back(Odd);
    EXPECT_THROW(DwgHatchEntity(0x50, C, Hatch), std::invalid_argument);
}

} // namespace

namespace {

// Extended data and XRECORD items as AutoCAD's own R2000 sample holds them (the bytes read there with
// the prototype's checking reader and the values a DWG engine gives for them): extended strings with a
// byte count and a big-endian code page, handles highest byte first; XRECORD codes as shorts, strings
// with a short count and a one-byte code page, handles lowest byte first.
TEST(DwgTables, ExtendedDataAndXRecordItemsAreTheSamplesBytes)
{
    // The first argument chooses the layout of extended data over that of an XRECORD; 30 is the
    // code page byte that goes with strings, seen as 00 1e. Codes shrink to one byte by taking off
    // 1000, so 1070 becomes 0x46. Brace(false) opens a group and Brace(true) closes it.
    TDwgItems Extended(true, 30);
    Extended.String(1000, "DesignCenter Data");
    Extended.Brace(false);
    Extended.Integer(1070, 1);
    Extended.Integer(1070, 4);
    Extended.Brace(true);
    EXPECT_EQ(Extended.Bytes().toHex(), "0011001e" + QByteArray("DesignCenter Data").toHex() + "0200460100460400" "0201");
    TDwgItems Material(true, 30);
    Material.Integer(1070, 2);
    Material.Point(1011, 1, 0, 0);
    Material.Real(1040, 1.0);
    Material.Handle(1005, 0x765);
    // 70000 is 0x11170 and takes four bytes, lowest first: 70 11 01 00. The code 1070 above stores
    // just two bytes for its number, so the code decides the width.
    Material.Integer(1071, 70000);
    EXPECT_EQ(Material.Bytes().toHex(), "4602000b000000000000f03f0000000000000000000000000000000028000000000000f03f"
                                        "05000000000000076547701101" "00");

    // Codes are written whole as two bytes, 270 as 0e 01. Integer picks the width from the code:
    // two bytes for 270, one for 290 and four for 90. A point is one item with three numbers, so
    // 10 is followed by 24 bytes.
    TDwgItems Record(false, 30);
    Record.Integer(270, 1);
    Record.Integer(271, 1);
    Record.String(300, "ACDMAC");
    Record.Integer(290, 1);
    Record.Handle(340, 0x29D);
    Record.Point(10, 0, 0, 0);
    Record.Integer(90, 1);
    EXPECT_EQ(Record.Bytes().toHex(), "0e0101000f010100" "2c0106001e" + QByteArray("ACDMAC").toHex() + "220101" "54019d02000000000000"
                                      "0a00" + QByteArray(48, '0') + "5a0001000000");

    // Limits: an extended string of 255 bytes and a binary item of 255, not one more.
    TDwgItems Limits(true, 30);
    EXPECT_NO_THROW(Limits.String(1000, QByteArray(255, 'x')));
    EXPECT_THROW(Limits.String(1000, QByteArray(256, 'x')), std::length_error);
    EXPECT_NO_THROW(Limits.Binary(1004, QByteArray(255, '\1')));
    // Both limits come from a length kept in one byte. A longer item is refused with length_error
    // and not cut short.
    EXPECT_THROW(Limits.Binary(1004, QByteArray(256, '\1')), std::length_error);
}

TEST(DwgTables, GroupCodesGiveTheirValuesKind)
{
    using K = TDwgGroupKind;
    // Picks codes on both sides of the borders between ranges, such as 37 and 38 or 59 and 60.
    // Codes like 20 give None because the y and z of a point are stored under the point's own code
    // and are not items by themselves.
    const std::pair<int, K> Cases[] = {
        {0, K::String}, {9, K::String}, {10, K::Point}, {18, K::Point}, {20, K::None}, {37, K::None}, {38, K::Real},
        {59, K::Real}, {60, K::Short}, {79, K::Short}, {80, K::None}, {90, K::Long}, {99, K::Long}, {102, K::String},
        {105, K::Handle}, {110, K::Point}, {113, K::Real}, {170, K::Short}, {210, K::Point}, {280, K::Char},
        {299, K::Char}, {300, K::String}, {310, K::Binary}, {320, K::Handle}, {369, K::Handle}, {370, K::Short},
        {390, K::Handle}, {999, K::String}, {1003, K::String}, {1004, K::Binary}, {1005, K::Handle}, {1010, K::Point},
        {1014, K::None}, {1040, K::Real}, {1070, K::Short}, {1071, K::Long}, {1072, K::None},
    };
    for (const auto& [Code, Kind] : Cases) EXPECT_EQ(DwgGroupKind(Code), Kind) << Code;
}

// The extended data goes after the handle, once, with its application; an object without its common part
// is refused when finished.
TEST(DwgTables, ExtendedDataFramesEachApplication)
{
    TDwgAttached Attached;
    TDwgItems Items(true, 30);
    Items.Integer(1070, 3);
    Attached.ExtendedData.push_back({0x1A6, Items.Bytes()});
    Attached.ExtendedData.push_back({0x1A7, {}});   // nothing to say: left out
    TDwgBitWriter Data;
    Data.BS(dtAppid);
    Data.RL(0);
    Data.H(0, 0x12);
    // Three is the length of the item bytes 46 03 00 alone, without the application's handle. The
    // zero length further on ends the extended data, and the second application, having no bytes,
    // leaves no trace before it.
    Data.BS(3);             // the application's bytes, its APPID, the bytes
    Data.H(5, 0x1A6);
    Data.Bytes(QByteArray::fromHex("460300"));
    Data.BS(0);
    Data.BL(0);             // reactors
    Data.TV("ACAD");
    Data.B(true);
    Data.BS(0);
    Data.B(false);
    Data.RC(0);
    TDwgBitWriter Handles;
    Handles.H(4, 9);
    Handles.H(3, 0);
    Handles.H(5, 0);
    // The expected record is put together by hand and framed by Record, so the comparison also
    // covers the size field, which has to include the extended data.
    EXPECT_EQ(DwgObjectRecord(DwgAppid(0x12, 9, "ACAD", Attached)).toHex(), Record(Data, Handles).toHex());
    TDwgObjectWriter Bare(dtAppid, 0x30);
    // Finish is refused because the common part was never written, which would leave the object
    // without the fields a reader expects behind its handle.
    EXPECT_THROW(Bare.Finish(), std::logic_error);
    TDwgObjectWriter Twice(dtAppid, 0x30);
    // An empty call counts as well: it writes the closing zero length, after which further
    // extended data would be read as something else.
    Twice.ExtendedData({});
    EXPECT_THROW(Twice.ExtendedData({}), std::logic_error);
}

} // namespace
