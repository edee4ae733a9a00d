/*
 * Packs values into a bit stream, highest bit first, in the compact forms of the DWG format. The
 * typed writers choose the shortest form for a value and lead down to Bits, which joins the bits
 * onto the last started byte. The buffer grows on demand, and bytes past the end have to stay zero
 * for that joining to work. Values already written can be patched in place. Free functions beside
 * the writer build checksums, variable-length numbers and section marks as whole bytes.
 */
#include "cad/DwgBits.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

// Index 0 is the lowest byte and index 7 holds the sign, so 1.0 ends in F0 3F. DD relies on this
// order when it compares the upper bytes.
std::array<uint8_t, 8> DoubleBytes(double Value)
{
    static_assert(std::endian::native == std::endian::little);
    std::array<uint8_t, 8> Bytes;
    std::memcpy(Bytes.data(), &Value, 8);
    return Bytes;
}

// Table K gives a byte's CRC followed by K zero bytes, so that eight bytes go in one step (the object
// records' CRCs cover the whole file).
using TCrcTables = std::array<std::array<uint16_t, 256>, 8>;
constexpr TCrcTables MakeCrcTables()
{
    TCrcTables Tables{};
    for (unsigned I = 0; I < 256; ++I) {
        unsigned C = I;
        for (int K = 0; K < 8; ++K) C = (C & 1) ? (C >> 1) ^ 0xA001 : C >> 1;
        Tables[0][I] = uint16_t(C);
    }
    // One more zero byte is fed through the single-byte step, so each table follows from the one
    // before it.
    for (size_t K = 1; K < Tables.size(); ++K)
        for (unsigned I = 0; I < 256; ++I)
            Tables[K][I] = uint16_t((Tables[K - 1][I] >> 8) ^ Tables[0][Tables[K - 1][I] & 0xFF]);
    return Tables;
}
constexpr TCrcTables CrcTables = MakeCrcTables();

TDwgSentinel Complement(const TDwgSentinel& S)
{
    TDwgSentinel R;
    for (size_t I = 0; I < S.size(); ++I) R[I] = uint8_t(~S[I]);
    return R;
}

} // namespace

void TDwgBitWriter::Grow(size_t Bytes)
{
    // At least doubling keeps the cost of many small writes low. New space is filled with zeros,
    // which Bits needs, and the storage may move, so a pointer from Buffer() must be taken again
    // after growing.
    const size_t Size = std::max(Bytes, 2 * Room());
    if (FLarge.empty()) {
        FLarge.assign(Size, 0);
        std::memcpy(FLarge.data(), FSmall.data(), FSmall.size());
    } else {
        FLarge.resize(Size);
    }
}

const QByteArray& TDwgBitWriter::Data() const
{
    // A started byte counts as a whole one: 9 bits give 2 bytes, the second filled up with zeros.
    // The reference returned is to one member that the next call overwrites.
    const qsizetype Size = qsizetype((FBits + 7) >> 3);
    FData = Size ? QByteArray(reinterpret_cast<const char*>(Buffer()), Size) : QByteArray();
    return FData;
}

void TDwgBitWriter::Bits(uint64_t Value, int Count)
{
    if (Count <= 0) return;
    Reserve((FBits + Count + 7) >> 3);
    // Bits above Count would spill into earlier ones. A count of 64 is left out because shifting
    // by the full width is undefined.
    if (Count < 64) Value &= (uint64_t(1) << Count) - 1;
    uint8_t* D = Buffer();
    int64_t Byte = FBits >> 3;
    const int Used = int(FBits & 7);
    FBits += Count;
    // The rest of a started byte, then whole bytes, then the start of the last (bytes past the end are 0).
    if (Used) {
        // With 6 bits used and the 4 bits 1011 to write, Free is 2: "10" completes this byte and
        // "11" starts the next.
        const int Free = 8 - Used;
        if (Count <= Free) {
            D[Byte] = uint8_t(D[Byte] | (Value << (Free - Count)));
            return;
        }
        D[Byte] = uint8_t(D[Byte] | (Value >> (Count - Free)));
        ++Byte;
        Count -= Free;
    }
    for (; Count >= 8; Count -= 8) D[Byte++] = uint8_t(Value >> (Count - 8));
    // Assigning, not or-ing, leaves the unused low bits zero for the next write.
    if (Count) D[Byte] = uint8_t(Value << (8 - Count));
}

// Raw values: their little-endian bytes, the first written first.
void TDwgBitWriter::RS(uint16_t Value)
{
    // Bits sends the highest byte first, so the bytes are swapped beforehand: 0x1234 goes out as
    // 34 12.
    Bits(__builtin_bswap16(Value), 16);
}

void TDwgBitWriter::RL(uint32_t Value)
{
    Bits(__builtin_bswap32(Value), 32);
}

void TDwgBitWriter::RD(double Value)
{
    Bits(__builtin_bswap64(std::bit_cast<uint64_t>(Value)), 64);
}

void TDwgBitWriter::Bytes(const QByteArray& Data)
{
    if (Data.isEmpty()) return;
    // On a byte boundary the block can be copied at once; elsewhere each byte has to be split over
    // two.
    if ((FBits & 7) == 0) {
        Reserve((FBits >> 3) + Data.size());
        std::memcpy(Buffer() + (FBits >> 3), Data.constData(), size_t(Data.size()));
        FBits += Data.size() * 8;
        return;
    }
    for (char C : Data) RC(uint8_t(C));
}

void TDwgBitWriter::BS(uint16_t Value)
{
    // 0 and 256 need no value after their code, and 1 to 255 go out as a byte. The rest take the
    // full 16 bits.
    if (Value == 0) {
        BB(2);
    } else if (Value == 256) {
        BB(3);
    } else if (Value < 256) {
        BB(1);
        RC(uint8_t(Value));
    } else {
        BB(0);
        RS(Value);
    }
}

void TDwgBitWriter::BL(uint32_t Value)
{
    // Unlike in BS, 256 has no short form here and is written in full.
    if (Value == 0) {
        BB(2);
    } else if (Value < 256) {
        BB(1);
        RC(uint8_t(Value));
    } else {
        BB(0);
        RL(Value);
    }
}

void TDwgBitWriter::BD(double Value)
{
    // Negative zero equals 0.0 in a comparison, so the sign is tested too; it goes out in full and
    // keeps its sign.
    if (Value == 0.0 && !std::signbit(Value)) {
        BB(2);
    } else if (Value == 1.0) {
        BB(1);
    } else {
        BB(0);
        RD(Value);
    }
}

void TDwgBitWriter::DD(double Value, double Default)
{
    // The bytes are compared, not the values, so the result is exact to the bit. The reader must
    // hold the same default to supply the upper bytes left out. For 100.5 against 100.0 the top
    // two bytes agree, so bytes 4 and 5 are written, then 0 to 3.
    const auto V = DoubleBytes(Value);
    const auto D = DoubleBytes(Default);
    if (V == D) {
        BB(0);
    } else if (std::memcmp(V.data() + 4, D.data() + 4, 4) == 0) {
        BB(1);
        for (int I = 0; I < 4; ++I) RC(V[I]);
    } else if (std::memcmp(V.data() + 6, D.data() + 6, 2) == 0) {
        BB(2);
        RC(V[4]);
        RC(V[5]);
        for (int I = 0; I < 4; ++I) RC(V[I]);
    } else {
        BB(3);
        RD(Value);
    }
}

void TDwgBitWriter::BT(double Thickness)
{
    if (Thickness == 0.0 && !std::signbit(Thickness)) {
        B(true);
    } else {
        B(false);
        BD(Thickness);
    }
}

void TDwgBitWriter::BE(double X, double Y, double Z)
{
    // Only the direction (0, 0, 1) takes the short form.
    if (X == 0.0 && Y == 0.0 && Z == 1.0) {
        B(true);
    } else {
        B(false);
        BD3(X, Y, Z);
    }
}

void TDwgBitWriter::TV(const QByteArray& Text)
{
    // The length goes out as 16 bits, so longer text is refused before anything is written.
    if (Text.size() > 0xFFFF) throw std::length_error("DWG text longer than 65535 bytes");
    BS(uint16_t(Text.size()));
    Bytes(Text);
}

void TDwgBitWriter::H(unsigned Code, uint64_t Value)
{
    // Counts the bytes the value needs, none for 0. Code 5 with value 0x1A2 needs 2 and is written
    // as 52 01 A2.
    const int Count = (std::bit_width(Value) + 7) / 8;
    // Code, count and the value's bytes highest first: one run of bits.
    if (Count <= 7) {
        Bits(uint64_t((Code & 0xF) << 4 | unsigned(Count)) << (8 * Count) | Value, 8 + 8 * Count);
        return;
    }
    // With 8 value bytes the total is 72 bits, more than one call can take.
    Bits((Code & 0xF) << 4 | unsigned(Count), 8);
    Bits(Value, 64);
}

void TDwgBitWriter::PadToByte()
{
    while (FBits & 7) B(false);
}

void TDwgBitWriter::Append(const TDwgBitWriter& Other)
{
    const int64_t Whole = Other.FBits >> 3;
    if ((FBits & 7) == 0) {
        if (Whole) {
            Reserve((FBits >> 3) + Whole);
            std::memcpy(Buffer() + (FBits >> 3), Other.Buffer(), size_t(Whole));
            FBits += Whole * 8;
        }
    } else {
        for (int64_t I = 0; I < Whole; ++I) RC(Other.Buffer()[I]);
    }
    const int Rest = int(Other.FBits & 7);
    // The leftover bits sit at the top of the last byte and are moved down because Bits takes its
    // value from the low end.
    if (Rest) Bits(Other.Buffer()[Whole] >> (8 - Rest), Rest);
}

void TDwgBitWriter::PatchBits(int64_t Position, uint64_t Value, int Count)
{
    // Patching only overwrites bits already written; it does not lengthen the stream.
    if (Position < 0 || Position + Count > FBits) throw std::out_of_range("DWG bit patch past the stream");
    for (int I = 0; I < Count; ++I) {
        const int64_t P = Position + I;
        const uint8_t Mask = uint8_t(0x80 >> (P & 7));
        uint8_t& Byte = Buffer()[P >> 3];
        // Bits are cleared as well as set, so the old content need not be zero.
        Byte = ((Value >> (Count - 1 - I)) & 1) ? uint8_t(Byte | Mask) : uint8_t(Byte & ~Mask);
    }
}

void TDwgBitWriter::PatchRL(int64_t Position, uint32_t Value)
{
    // Follows the byte order of RL, lowest first, and Position need not be on a byte boundary.
    for (int I = 0; I < 4; ++I) PatchBits(Position + 8 * I, (Value >> (8 * I)) & 0xFF, 8);
}

uint16_t DwgCrc(const char* Data, int64_t Size, uint16_t Seed)
{
    const auto& T = CrcTables;
    const auto* P = reinterpret_cast<const uint8_t*>(Data);
    unsigned C = Seed;
    int64_t I = 0;
    // The first byte has seven more behind it in the block and so uses table 7, the last uses
    // table 0. The result equals that of the byte loop below, which takes the remaining bytes.
    // Passing one part's result as the Seed of the next gives the checksum of both together.
    for (; I + 8 <= Size; I += 8, P += 8) {
        const unsigned V = C ^ (P[0] | unsigned(P[1]) << 8);
        C = T[7][V & 0xFF] ^ T[6][V >> 8] ^ T[5][P[2]] ^ T[4][P[3]] ^ T[3][P[4]] ^ T[2][P[5]] ^ T[1][P[6]] ^ T[0][P[7]];
    }
    for (; I < Size; ++I, ++P) C = (C >> 8) ^ T[0][(C ^ *P) & 0xFF];
    return uint16_t(C);
}

QByteArray DwgMC(int64_t Value)
{
    const bool Negative = Value < 0;
    // The magnitude of the lowest int64 does not fit int64; uint64 holds it.
    uint64_t V = Negative ? uint64_t(0) - uint64_t(Value) : uint64_t(Value);
    QByteArray Out;
    // Seven bits go into each byte, lowest first, with 0x80 meaning that more follow. The last
    // byte holds only six because 0x40 is its sign: 100 becomes E4 00 and -100 becomes E4 40.
    while (V >= 0x40) {
        Out.append(char((V & 0x7F) | 0x80));
        V >>= 7;
    }
    Out.append(char(V | (Negative ? 0x40 : 0)));
    return Out;
}

QByteArray DwgUMC(uint64_t Value)
{
    QByteArray Out;
    // No sign bit is needed, so the last byte holds seven bits: 300 becomes AC 02.
    while (Value >= 0x80) {
        Out.append(char((Value & 0x7F) | 0x80));
        Value >>= 7;
    }
    Out.append(char(Value));
    return Out;
}

QByteArray DwgMS(uint32_t Value)
{
    QByteArray Out;
    // The same scheme with 15 bits to a 16-bit word: 0x8000 gives the bytes 00 80 01 00.
    while (Value >= 0x8000) {
        DwgAppendRS(Out, uint16_t((Value & 0x7FFF) | 0x8000));
        Value >>= 15;
    }
    DwgAppendRS(Out, uint16_t(Value));
    return Out;
}

void DwgAppendRS(QByteArray& Out, uint16_t Value)
{
    const char Bytes[2] = {char(Value & 0xFF), char(Value >> 8)};
    Out.append(Bytes, 2);
}

void DwgAppendRL(QByteArray& Out, uint32_t Value)
{
    char Bytes[4];
    for (int I = 0; I < 4; ++I) Bytes[I] = char((Value >> (8 * I)) & 0xFF);
    Out.append(Bytes, 4);
}

namespace DwgSentinel {
const TDwgSentinel FileHeaderEnd{0x95, 0xA0, 0x4E, 0x28, 0x99, 0x82, 0x1A, 0xE5,
                                 0x5E, 0x41, 0xE0, 0x5F, 0x9D, 0x3A, 0x4D, 0x00};
const TDwgSentinel HeaderBegin{0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
                               0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
// An end mark is its begin mark with all bits inverted, so a first byte of CF becomes 30.
const TDwgSentinel HeaderEnd = Complement(HeaderBegin);
const TDwgSentinel ClassesBegin{0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};
const TDwgSentinel ClassesEnd = Complement(ClassesBegin);
const TDwgSentinel PreviewBegin{0x1F, 0x25, 0x6D, 0x07, 0xD4, 0x36, 0x28, 0x28,
                                0x9D, 0x57, 0xCA, 0x3F, 0x9D, 0x44, 0x10, 0x2B};
const TDwgSentinel PreviewEnd = Complement(PreviewBegin);
const TDwgSentinel SecondHeaderBegin{0xD4, 0x7B, 0x21, 0xCE, 0x28, 0x93, 0x9F, 0xBF,
                                     0x53, 0x24, 0x40, 0x09, 0x12, 0x3C, 0xAA, 0x01};
const TDwgSentinel SecondHeaderEnd = Complement(SecondHeaderBegin);
} // namespace DwgSentinel

void DwgAppendSentinel(QByteArray& Out, const TDwgSentinel& Sentinel)
{
    Out.append(reinterpret_cast<const char*>(Sentinel.data()), qsizetype(Sentinel.size()));
}
