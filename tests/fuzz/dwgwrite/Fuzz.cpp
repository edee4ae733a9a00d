// DXF drawings written as DWG R2000: refused with the kinds named or written, and what is written has its
// file header CRC, and every object where the object map puts it, its size within the file and its CRC
// right; and it reads back through our DWG reader (the DWG helper, where Node and its packages are
// installed) with every layer the drawing has.
#include "FuzzSupport.h"

#include "cad/DwgBits.h"
#include "cad/DwgHelper.h"
#include "cad/DwgWriter.h"

#include <cstdio>

namespace {

uint32_t Rl(const QByteArray& B, qsizetype At)
{
    uint32_t V = 0;
    for (int I = 3; I >= 0; --I) V = V << 8 | uint8_t(B[At + I]);
    return V;
}

void CheckFile(const QByteArray& F)
{
    FUZZ_CHECK(F.startsWith("AC1015"));
    const int Records = int(Rl(F, 0x15));
    FUZZ_CHECK(Records == 6);
    const qsizetype CrcAt = 0x19 + 9 * Records;
    FUZZ_CHECK(DwgCrc(F.constData(), CrcAt) == uint16_t(uint8_t(F[CrcAt]) | uint8_t(F[CrcAt + 1]) << 8));
    for (int R = 0; R < Records; ++R)
        FUZZ_CHECK(qsizetype(Rl(F, 0x19 + 9 * R + 1)) + Rl(F, 0x19 + 9 * R + 5) <= F.size());
    // The object map's pages: big-endian size, handle and offset deltas, big-endian CRC.
    qsizetype At = Rl(F, 0x19 + 9 * 2 + 1);
    int Objects = 0;
    for (;;) {
        FUZZ_CHECK(At + 4 <= F.size());
        const int Size = uint8_t(F[At]) << 8 | uint8_t(F[At + 1]);
        FUZZ_CHECK(Size >= 2 && Size <= 2032 && At + Size + 2 <= F.size());
        FUZZ_CHECK(DwgCrc(F.constData() + At, Size) == uint16_t(uint8_t(F[At + Size]) << 8 | uint8_t(F[At + Size + 1])));
        if (Size == 2) break;
        const qsizetype End = At + Size;
        At += 2;
        int64_t Offset = 0;
        while (At < End) {
            while (uint8_t(F[At++]) & 0x80) {}     // the handle delta
            int64_t Move = 0;
            for (int Shift = 0;; Shift += 7) {
                const uint8_t B = uint8_t(F[At++]);
                if (!(B & 0x80)) {
                    Move |= int64_t(B & 0x3F) << Shift;
                    if (B & 0x40) Move = -Move;
                    break;
                }
                Move |= int64_t(B & 0x7F) << Shift;
            }
            Offset += Move;
            FUZZ_CHECK(Offset > 0 && Offset + 4 <= F.size());
            uint32_t Bytes = 0;
            qsizetype Word = Offset;
            for (int Group = 0;; Group += 15, Word += 2) {
                const uint16_t W = uint16_t(uint8_t(F[Word]) | uint8_t(F[Word + 1]) << 8);
                Bytes |= uint32_t(W & 0x7FFF) << Group;
                if (!(W & 0x8000)) break;
            }
            const qsizetype Whole = Word + 2 - Offset + Bytes;
            FUZZ_CHECK(Offset + Whole + 2 <= F.size());
            FUZZ_CHECK(DwgCrc(F.constData() + Offset, Whole) ==
                       uint16_t(uint8_t(F[Offset + Whole]) | uint8_t(F[Offset + Whole + 1]) << 8));
            ++Objects;
        }
        At += 2;
    }
    FUZZ_CHECK(Objects >= 34);  // the objects every drawing has
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    std::unique_ptr<TDxfDocument> D;
    try {
        D = TDxfDocument::Read(FuzzBytes(Data, Size));
    } catch (const Exception&) {
        return 0;   // not a drawing the writer is given
    }
    const QStringList Kinds = DwgUnwritableKinds(*D);
    QByteArray Dwg;
    try {
        Dwg = DwgWrite(*D);
    } catch (const EDxfError& E) {
        // Refused: by the kinds found, or for a value the format cannot hold.
        FUZZ_CHECK(Kinds.isEmpty() ? E.Number() == ceBadArgument : E.Number() == ceDwgNotWritten);
        return 0;
    }
    FUZZ_CHECK(Kinds.isEmpty());
    CheckFile(Dwg);
    std::unique_ptr<TDxfDocument> Back;
    try {
        Back = TDxfDocument::Read(DwgToDxf(Dwg));
    } catch (const EDxfError& E) {
        // Without Node or the helper's packages nothing reads DWG here; any other refusal is a finding,
        // whose error a replay alone may not meet again: it goes to the log.
        if (E.Number() != ceNoDwgReader) std::fprintf(stderr, "DWG read back refused: %d %s\n", E.Number(), E.what());
        FUZZ_CHECK(E.Number() == ceNoDwgReader);
        return 0;
    }
    for (const TDxfLayer& L : D->Layers()) FUZZ_CHECK(Back->FindLayer(L.Name) >= 0);
    return 0;
}
