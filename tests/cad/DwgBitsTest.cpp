// The DWG bit stream: each value code's bits against the format's worked examples and the bytes of the
// prototype writer the format was checked with, every short form at exactly its value and the first
// value past it, raw values off the byte boundary, the modular numbers at their group limits, and the
// CRC against its published check value and the file header constants.
#include "cad/DwgBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Bits is kept beside Hex because the bytes alone hide the length: the last byte is filled up with
// zero bits, so the 10 bits of BS 1 (01, then 00000001) give "4040", and so would the same bits
// with six zeros written after them.
struct TBitCase {
    const char* Name;
    std::function<void(TDwgBitWriter&)> Write;
    int64_t Bits;
    const char* Hex;
};

QByteArray Hex(const char* Text)
{
    return QByteArray::fromHex(Text);
}

TEST(DwgBits, ValueCodesGiveTheBitsOfTheFormat)
{
    // BS 300 is 0x012C: code 00, then the bytes 2C 01, low byte first, which gives "0b0040". DD of
    // 10.001 against 10.0 shares the top two bytes, so code 10 is followed by the fifth and sixth
    // bytes (83 00) and then the low four (8D 97 6E 12), 50 bits in all. A handle is a code
    // nibble, a byte count nibble and the bytes high one first: 0x123480 under code 3 is 33 12 34
    // 80. Minus zero compares equal to 0.0, so a plain comparison would choose the short form and
    // lose its sign.
    const TBitCase Cases[] = {
        {"BS 0", [](auto& W) { W.BS(0); }, 2, "80"},
        {"BS 1", [](auto& W) { W.BS(1); }, 10, "4040"},
        {"BS 48", [](auto& W) { W.BS(48); }, 10, "4c00"},
        {"BS 255", [](auto& W) { W.BS(255); }, 10, "7fc0"},
        {"BS 256", [](auto& W) { W.BS(256); }, 2, "c0"},
        {"BS 257", [](auto& W) { W.BS(257); }, 18, "004040"},
        {"BS 300", [](auto& W) { W.BS(300); }, 18, "0b0040"},
        {"BS 0xFFFF (-1)", [](auto& W) { W.BS(0xFFFF); }, 18, "3fffc0"},
        {"BL 0", [](auto& W) { W.BL(0); }, 2, "80"},
        {"BL 255", [](auto& W) { W.BL(255); }, 10, "7fc0"},
        {"BL 256 (no bare code as in BS)", [](auto& W) { W.BL(256); }, 34, "0000400000"},
        {"BL 0xFFFFFFFF", [](auto& W) { W.BL(0xFFFFFFFF); }, 34, "3fffffffc0"},
        {"BD 0", [](auto& W) { W.BD(0.0); }, 2, "80"},
        {"BD -0 stays raw", [](auto& W) { W.BD(-0.0); }, 66, "000000000000002000"},
        {"BD 1", [](auto& W) { W.BD(1.0); }, 2, "40"},
        {"BD -1", [](auto& W) { W.BD(-1.0); }, 66, "0000000000003c2fc0"},
        {"BD 2.5", [](auto& W) { W.BD(2.5); }, 66, "000000000000011000"},
        {"RS off the boundary", [](auto& W) { W.B(true); W.RS(0x1234); }, 17, "9a0900"},
        {"RL off the boundary", [](auto& W) { W.B(true); W.RL(0x12345678); }, 33, "bc2b1a0900"},
        {"RD off the boundary", [](auto& W) { W.B(true); W.RD(1.5); }, 65, "8000000000007c1f80"},
        {"BS off the boundary", [](auto& W) { W.B(true); W.BS(300); }, 19, "858020"},
        {"DD the default", [](auto& W) { W.DD(10.0, 10.0); }, 2, "00"},
        {"DD low four bytes", [](auto& W) { W.DD(10.000000000000002, 10.0); }, 34, "4040000000"},
        {"DD low six bytes", [](auto& W) { W.DD(10.001, 10.0); }, 50, "a0c02365db8480"},
        {"DD whole", [](auto& W) { W.DD(-3.0, 10.0); }, 66, "c00000000000023000"},
        {"BT 0", [](auto& W) { W.BT(0.0); }, 1, "80"},
        {"BT 2", [](auto& W) { W.BT(2.0); }, 67, "000000000000000800"},
        {"BE (0,0,1)", [](auto& W) { W.BE(0, 0, 1); }, 1, "80"},
        {"BE (0,0,-1)", [](auto& W) { W.BE(0, 0, -1); }, 71, "50000000000001e17e"},
        {"CMC ByLayer", [](auto& W) { W.CMC(256); }, 2, "c0"},
        {"CMC 7", [](auto& W) { W.CMC(7); }, 10, "41c0"},
        {"TV empty", [](auto& W) { W.TV({}); }, 2, "80"},
        {"TV cp1250, no NUL", [](auto& W) { W.TV(Hex("a3f3649f")); }, 42, "4128fcd927c0"},
        {"H soft pointer none", [](auto& W) { W.H(4, 0); }, 8, "40"},
        {"H 0x1F", [](auto& W) { W.H(5, 0x1F); }, 16, "511f"},
        {"H 0x123480", [](auto& W) { W.H(3, 0x123480); }, 32, "33123480"},
        {"H 0x100 (second byte)", [](auto& W) { W.H(2, 0x100); }, 24, "220100"},
        {"H 0xFF (one byte)", [](auto& W) { W.H(0, 0xFF); }, 16, "01ff"},
        {"H off the boundary", [](auto& W) { W.B(true); W.H(5, 0x1F); }, 17, "a88f80"},
        {"TD", [](auto& W) { W.TD(2461389, 0); }, 36, "3363894020"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TDwgBitWriter W;
        C.Write(W);
        EXPECT_EQ(W.BitPosition(), C.Bits);
        EXPECT_EQ(W.Data().toHex(), QByteArray(C.Hex));
    }
}

TEST(DwgBits, TextOverTheBitShortRangeIsRefused)
{
    TDwgBitWriter W;
    W.TV(QByteArray(0xFFFF, 'a'));
    // The length 0xFFFF has no short form, so it costs 2 code bits and 16 raw bits before the
    // characters.
    EXPECT_EQ(W.BitPosition(), 18 + 8 * 0xFFFF);
    EXPECT_THROW(W.TV(QByteArray(0x10000, 'a')), std::length_error);
}

TEST(DwgBits, ModularNumbersAtTheirGroupLimits)
{
    // Groups of seven bits go out lowest first, 0x80 marking that another follows; the last byte
    // gives its 0x40 to the sign and keeps six bits of value. So 63 fits one byte, while 64 would
    // look like a sign there and needs a second: c0 00, or c0 40 when negative.
    const std::pair<int64_t, const char*> Signed[] = {
        {0, "00"}, {1, "01"}, {63, "3f"}, {64, "c000"}, {-1, "41"}, {-63, "7f"}, {-64, "c040"},
        {0x7F, "ff00"}, {0x80, "8001"}, {0x1FFF, "ff3f"}, {0x2000, "80c000"}, {-0x2000, "80c040"},
        {100000, "a08d06"}, {-100000, "a08d46"},
    };
    for (const auto& [Value, Bytes] : Signed) EXPECT_EQ(DwgMC(Value).toHex(), QByteArray(Bytes)) << "MC " << Value;
    // Without a sign the last byte keeps all seven bits, so one byte reaches 0x7F and two reach
    // 0x3FFF.
    const std::pair<uint64_t, const char*> Unsigned[] = {
        {0, "00"}, {100, "64"}, {0x7F, "7f"}, {0x80, "8001"}, {0x3FFF, "ff7f"}, {0x4000, "808001"},
        {0x123480, "80e948"},
    };
    for (const auto& [Value, Bytes] : Unsigned) EXPECT_EQ(DwgUMC(Value).toHex(), QByteArray(Bytes)) << "UMC " << Value;
    // Here the groups are 15 bits in little-endian shorts, 0x8000 being the mark for more: 40000
    // is 0x9C40, whose low 15 bits with the mark are again 0x9C40 (40 9c), and the 1 left over
    // follows as 01 00.
    const std::pair<uint32_t, const char*> Shorts[] = {
        {0, "0000"}, {14, "0e00"}, {0x7FFF, "ff7f"}, {0x8000, "00800100"}, {40000, "409c0100"},
        {0x3FFFFFFF, "ffffff7f"}, {0x40000000, "008000800100"},
    };
    for (const auto& [Value, Bytes] : Shorts) EXPECT_EQ(DwgMS(Value).toHex(), QByteArray(Bytes)) << "MS " << Value;
    // The lowest 64-bit value has no positive partner; its magnitude still encodes.
    const QByteArray Lowest = DwgMC(std::numeric_limits<int64_t>::min());
    // The magnitude is 2^63: nine groups of seven zero bits, then a tenth byte with bit 63 as its
    // 1 and the sign 0x40 beside it.
    EXPECT_EQ(Lowest.size(), 10);
    EXPECT_EQ(uint8_t(Lowest.back()), 0x40 | 0x01);
}

TEST(DwgBits, CrcMatchesItsCheckValueAndTheHeaderConstants)
{
    // CRC-16/ARC's published check value is seed 0.
    EXPECT_EQ(DwgCrc(QByteArray("123456789"), 0), 0xBB3D);
    EXPECT_EQ(DwgCrc(QByteArray("123456789")), 0x7E6C);
    // No bytes leave the seed as it was, which shows that the default seed is 0xC0C1.
    EXPECT_EQ(DwgCrc(QByteArray()), 0xC0C1);
    EXPECT_EQ(DwgCrc(QByteArray(1, '\0')), 0x9001);
    // The seed-0xC0C1 CRC of a zero file header of 3 to 6 locator records is the XOR constant other
    // readers apply to a seed-0 CRC: the two descriptions agree.
    const std::pair<int, uint16_t> Headers[] = {{52, 0xA598}, {61, 0x8101}, {70, 0x3CC4}, {79, 0x8461}};
    for (const auto& [Size, Crc] : Headers) EXPECT_EQ(DwgCrc(QByteArray(Size, '\0')), Crc) << Size;
    const QByteArray Some = Hex("414331303135000000000006");
    // The CRC is linear over XOR, so a seed's effect depends on the length alone: it is the seeded
    // CRC of as many zero bytes.
    EXPECT_EQ(DwgCrc(Some), DwgCrc(Some, 0) ^ DwgCrc(QByteArray(Some.size(), '\0')));
    // Continuing from a part's CRC is the CRC of the whole.
    EXPECT_EQ(DwgCrc(Some.mid(5), DwgCrc(Some.left(5))), DwgCrc(Some));
    // Eight bytes go in one step: lengths about a step's end, and a start off the step, equal the CRC
    // taken bit by bit.
    QByteArray Bytes;
    // The factor 37 is odd, so the 40 bytes all differ and a skipped or swapped byte changes the
    // CRC.
    for (int I = 0; I < 40; ++I) Bytes += char(I * 37 + 11);
    // Size 7 stays under one step, 8 fills it and 9 leaves one byte over; 37 is four steps and
    // five bytes, and from start 3 it ends exactly at the fortieth byte.
    for (int Start : {0, 3})
        for (int Size : {7, 8, 9, 15, 16, 17, 37}) {
            unsigned Want = 0xC0C1;
            for (int I = Start; I < Start + Size; ++I) {
                Want ^= uint8_t(Bytes[I]);
                // This is the plain form of the CRC, a bit at a time from the low end with the
                // reflected polynomial 0xA001, and shares no code with DwgCrc.
                for (int K = 0; K < 8; ++K) Want = (Want & 1) ? (Want >> 1) ^ 0xA001 : Want >> 1;
            }
            EXPECT_EQ(DwgCrc(Bytes.constData() + Start, Size), Want) << Start << ' ' << Size;
        }
}

TEST(DwgBits, SentinelsAreTheFormatsBytesAndEndsComplementStarts)
{
    QByteArray Out;
    DwgAppendSentinel(Out, DwgSentinel::HeaderEnd);
    EXPECT_EQ(Out.toHex(), QByteArray("3084e0dc0221c756a0839747b192cca0"));
    // Out is emptied before each further sentinel so that the comparison sees the 16 bytes of one
    // alone.
    Out.clear();
    DwgAppendSentinel(Out, DwgSentinel::ClassesEnd);
    EXPECT_EQ(Out.toHex(), QByteArray("725e3b473b56073a3f230ba018304975"));
    Out.clear();
    DwgAppendSentinel(Out, DwgSentinel::PreviewEnd);
    EXPECT_EQ(Out.toHex(), QByteArray("e0da92f82bc9d7d762a835c062bbefd4"));
    Out.clear();
    DwgAppendSentinel(Out, DwgSentinel::SecondHeaderEnd);
    EXPECT_EQ(Out.toHex(), QByteArray("2b84de31d76c6040acdbbff6edc355fe"));
    Out.clear();
    DwgAppendSentinel(Out, DwgSentinel::FileHeaderEnd);
    EXPECT_EQ(Out.toHex(), QByteArray("95a04e2899821ae55e41e05f9d3a4d00"));
}

TEST(DwgBits, AppendPadAndPatchKeepEveryBit)
{
    TDwgBitWriter Part;
    Part.B(true);
    Part.BS(300);   // 19 bits: "858020"
    // Leads 0 to 7 cover each offset within a byte and 8 a whole byte before the part. As the part
    // has 19 bits, the second append starts three bits further into a byte than the first.
    for (int Lead = 0; Lead < 9; ++Lead) {
        SCOPED_TRACE(Lead);
        TDwgBitWriter W;
        W.Bits(0, Lead);
        W.Append(Part);
        W.Append(Part);
        EXPECT_EQ(W.BitPosition(), Lead + 38);
        TDwgBitWriter Same;
        Same.Bits(0, Lead);
        Same.B(true);
        Same.BS(300);
        Same.B(true);
        Same.BS(300);
        EXPECT_EQ(W.Data(), Same.Data());
    }
    TDwgBitWriter W;
    W.B(true);
    // One bit and the two code bits of BL put the 32-bit field at bit 3; it ends at bit 35, and
    // padding brings the length to 40.
    W.BL(0x12345678);   // a size written before it is known, then patched
    W.PadToByte();
    EXPECT_EQ(W.BitPosition(), 40);
    // Padding at a byte boundary must add nothing, or every later position would move by a byte.
    W.PadToByte();
    EXPECT_EQ(W.BitPosition(), 40);
    W.PatchBits(3, 0x0, 32);
    W.PatchBits(3, 0xCAFEBABE, 32);
    TDwgBitWriter Same;
    Same.B(true);
    // BB(0) stands for the code 00 that BL wrote before its raw value; the patch must leave it and
    // the padding alone.
    Same.BB(0);
    Same.Bits(0xCAFEBABE, 32);
    Same.PadToByte();
    EXPECT_EQ(W.Data(), Same.Data());
    // Bits 9 to 40 would need a 41st bit, one more than was written: a patch may not lengthen the
    // data.
    EXPECT_THROW(W.PatchBits(9, 0, 32), std::out_of_range);
}

} // namespace
