#pragma once
// The bit stream of DWG R2000 (AC1015) files, for the DWG writer: the value codes, the 16-bit CRC every
// checksum of the release uses, the modular numbers of the object map and object sizes, and the
// sentinels. Bits go into each byte most significant first; raw multi-byte values are their
// little-endian bytes at whatever bit position the stream has reached.
#include <QByteArray>

#include <array>
#include <cstdint>
#include <vector>

class TDwgBitWriter {
public:
    // The Count low bits of Value, the highest first (Count 0 to 64).
    void Bits(uint64_t Value, int Count);
    void B(bool Value) { Bits(Value ? 1 : 0, 1); }
    void BB(unsigned Value) { Bits(Value & 3, 2); }
    void RC(uint8_t Value) { Bits(Value, 8); }
    void RS(uint16_t Value);
    void RL(uint32_t Value);
    void RD(double Value);
    void Bytes(const QByteArray& Data);
    // The shortest exact form of each: 0 and 256 (BS), 0 (BL), +0.0 and 1.0 (BD) as bare codes; -0.0
    // stays a raw double, as a reader's code for zero would turn it positive.
    void BS(uint16_t Value);
    void BL(uint32_t Value);
    void BD(double Value);
    void RD2(double X, double Y) { RD(X); RD(Y); }
    void RD3(double X, double Y, double Z) { RD(X); RD(Y); RD(Z); }
    void BD2(double X, double Y) { BD(X); BD(Y); }
    void BD3(double X, double Y, double Z) { BD(X); BD(Y); BD(Z); }
    // A double against a default both sides know: the default itself, its low four bytes replaced, its
    // low six bytes replaced, or the whole double.
    void DD(double Value, double Default);
    void BT(double Thickness);
    void BE(double X, double Y, double Z);
    // A colour index (0 ByBlock, 1-255, 256 ByLayer); R2000 has no true colours in the stream.
    void CMC(uint16_t Index) { BS(Index); }
    // Text: a BS byte count and the bytes, already in the drawing's code page, without a closing NUL.
    void TV(const QByteArray& Text);
    // A date: Julian day and milliseconds into the day.
    void TD(uint32_t Day, uint32_t Milliseconds) { BL(Day); BL(Milliseconds); }
    // A handle reference: the code (0-15) in the high nibble, the count of value bytes in the low
    // one, the value's bytes highest first; the value 0 has no bytes.
    void H(unsigned Code, uint64_t Value);

    // Zero bits up to the next byte boundary.
    void PadToByte();
    // Every bit of another stream, from this stream's position on.
    void Append(const TDwgBitWriter& Other);
    // Overwrites Count bits at bit position Position (a size known only after what it measures).
    void PatchBits(int64_t Position, uint64_t Value, int Count);
    // An RL at a bit position, as RL writes it (an object's data size in bits).
    void PatchRL(int64_t Position, uint32_t Value);

    int64_t BitPosition() const { return FBits; }
    // The bytes written; a last, partly filled byte has zero bits at its end.
    const QByteArray& Data() const;

private:
    // Room for the bytes to come, zero until written (bits are or-ed in): a small object's bytes stay in
    // FSmall, larger ones move to FLarge. FData is made from them on asking.
    std::array<uint8_t, 256> FSmall{};
    std::vector<uint8_t> FLarge;
    mutable QByteArray FData;
    int64_t FBits = 0;
    uint8_t* Buffer() { return FLarge.empty() ? FSmall.data() : FLarge.data(); }
    const uint8_t* Buffer() const { return FLarge.empty() ? FSmall.data() : FLarge.data(); }
    size_t Room() const { return FLarge.empty() ? FSmall.size() : FLarge.size(); }
    void Reserve(int64_t Bytes)
    {
        if (size_t(Bytes) > Room()) Grow(size_t(Bytes));
    }
    void Grow(size_t Bytes);
};

// The 16-bit CRC of R2000 (the reflected 0x8005 polynomial, no final XOR); every checksum of the
// release seeds it with 0xC0C1.
constexpr uint16_t DwgCrcSeed = 0xC0C1;
uint16_t DwgCrc(const char* Data, int64_t Size, uint16_t Seed = DwgCrcSeed);
inline uint16_t DwgCrc(const QByteArray& Data, uint16_t Seed = DwgCrcSeed)
{
    return DwgCrc(Data.constData(), Data.size(), Seed);
}

// Modular numbers, outside the bit stream. MC: seven bits a byte, lowest group first, 0x80 = more; the
// last byte carries the sign in 0x40 (object map offsets). UMC: the same without a sign (handle
// deltas). MS: fifteen bits a little-endian word, 0x8000 = more (object sizes).
QByteArray DwgMC(int64_t Value);
QByteArray DwgUMC(uint64_t Value);
QByteArray DwgMS(uint32_t Value);

// Little-endian raw values outside the bit stream.
void DwgAppendRS(QByteArray& Out, uint16_t Value);
void DwgAppendRL(QByteArray& Out, uint32_t Value);

using TDwgSentinel = std::array<uint8_t, 16>;
namespace DwgSentinel {
extern const TDwgSentinel FileHeaderEnd;
extern const TDwgSentinel HeaderBegin, HeaderEnd;
extern const TDwgSentinel ClassesBegin, ClassesEnd;
extern const TDwgSentinel PreviewBegin, PreviewEnd;
extern const TDwgSentinel SecondHeaderBegin, SecondHeaderEnd;
} // namespace DwgSentinel
void DwgAppendSentinel(QByteArray& Out, const TDwgSentinel& Sentinel);
