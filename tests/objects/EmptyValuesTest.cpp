/*
 * Checks the reserved numbers that stand for an empty float, Integer, Word or Byte, the helpers
 * that carry emptiness from one type to another, and the helpers that change single bits or masks.
 * The sentinels are ordinary numbers of their types, so a converter has to recognise them before
 * it scales or narrows. Out-of-range input is treated in two ways that the cases keep apart: some
 * helpers throw ERangeError, others quietly do nothing.
 */
#include "objects/tools/Tools.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

TEST(EmptyValues, SentinelsHaveTheirStoredBitPatterns) {
    uint64_t Bits;
    // Comparing bits pins the stored format, -1E17 as a double; memcpy reads them without breaking
    // the aliasing rules.
    std::memcpy(&Bits, &EmptyFloat, sizeof Bits);
    EXPECT_EQ(Bits, 0xC376345785D8A000ull);
    EXPECT_EQ(static_cast<uint32_t>(EmptyInt), 0x80000001u);
    // EmptyInt is -2147483647, one above the minimum, so the minimum itself stays an ordinary
    // number.
    EXPECT_NE(EmptyInt, std::numeric_limits<Integer>::min());
    EXPECT_EQ(EmptyWord, 0xFFFF);
    EXPECT_EQ(EmptyByte, 255);
}

TEST(EmptyValues, ConversionsMapOneSentinelToTheOther) {
    EXPECT_EQ(EmptyIntToFloat(EmptyInt), EmptyFloat);
    EXPECT_EQ(EmptyIntToFloat(std::numeric_limits<Integer>::min()), -2147483648.0);
    EXPECT_EQ(FloatToEmptyInt(EmptyFloat), EmptyInt);
    EXPECT_EQ(ByteToEmptyInt(255), EmptyInt);
    EXPECT_EQ(ByteToEmptyInt(254), 254);
    EXPECT_EQ(IntToEmptyByte(EmptyInt), 255);
    EXPECT_EQ(IntToEmptyWord(EmptyInt), 0xFFFF);
    // The sentinel passes through unscaled; a plain product would be -1E20, which no longer equals
    // EmptyFloat.
    EXPECT_EQ(MulEmpty(1000, EmptyFloat), EmptyFloat);
    EXPECT_DOUBLE_EQ(MulEmpty(1000, 0.016), 16);
    EXPECT_DOUBLE_EQ(MulEmpty(0.001, -5), -0.005);
}

TEST(EmptyValues, FloatToEmptyIntRoundsHalvesToEvenAndChecksTheRange) {
    const struct {
        double Value;
        Integer Expected;
    } Cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4999999, 2}, {0.5, 0}, {1.5, 2}, {-0.4, 0},
        {2147483647.4, 2147483647}, {-2147483648.0, std::numeric_limits<Integer>::min()},
        {-2147483648.5, std::numeric_limits<Integer>::min()},  // half to even stays in range
        {-2147483647.2, EmptyInt},                               // an ordinary value that rounds onto the sentinel
    };
    for (const auto& C : Cases) EXPECT_EQ(FloatToEmptyInt(C.Value), C.Expected) << C.Value;
    // The tie 2147483647.5 goes to the even 2147483648, one past the Integer range, so it throws,
    // while 2147483647.4 above still fits. Positive 1E17 throws as well, because only the negative
    // one is the sentinel.
    for (double Bad : {2147483647.5, 2147483648.0, -2147483649.0, 1e17, std::nan(""), double(INFINITY)})
        EXPECT_THROW(FloatToEmptyInt(Bad), ERangeError) << Bad;
}

TEST(EmptyValues, NarrowingToByteAndWord) {
    const struct {
        Integer Value;
        Byte AsByte;
        Word AsWord;
    } Cases[] = {{0, 0, 0}, {-5, 255, 0xFFFF}, {-1, 255, 0xFFFF}, {std::numeric_limits<Integer>::min(), 255, 0xFFFF},
                 {254, 254, 254}, {255, 255, 255}};
    // Negative numbers such as -5 narrow to the sentinel too, not just EmptyInt. 255 is accepted
    // as a Byte but reads back as empty, so 254 is the largest Byte that still means a number.
    for (const auto& C : Cases) {
        EXPECT_EQ(IntToEmptyByte(C.Value), C.AsByte) << C.Value;
        EXPECT_EQ(IntToEmptyWord(C.Value), C.AsWord) << C.Value;
    }
    EXPECT_THROW(IntToEmptyByte(256), ERangeError);
    EXPECT_EQ(IntToEmptyWord(65535), 65535);
    EXPECT_EQ(IntToEmptyWord(256), 256);
    EXPECT_THROW(IntToEmptyWord(65536), ERangeError);
}

TEST(EmptyValues, ClampAbsAndCompareInt) {
    const struct {
        Integer X, Limit, Expected;
    } Cases[] = {{5, 3, 3},   {-5, 3, -3}, {3, 3, 3},   {-3, 3, -3}, {0, 0, 0},
                 {std::numeric_limits<Integer>::min(), 100, -100}, {std::numeric_limits<Integer>::max(), 32000, 32000}};
    for (const auto& C : Cases) {
        Integer X = C.X;
        // The minimum has no positive counterpart in 32 bits, so negating it first would overflow;
        // with limit 100 it must give -100.
        ClampAbs(X, C.Limit);
        EXPECT_EQ(X, C.Expected) << C.X << " " << C.Limit;
    }
    EXPECT_EQ(CompareInt(1, 2), -1);
    EXPECT_EQ(CompareInt(2, 2), 0);
    // Comparing by subtraction would wrap here: 4294967295 does not fit and would come out as -1,
    // the opposite order.
    EXPECT_EQ(CompareInt(std::numeric_limits<Integer>::max(), std::numeric_limits<Integer>::min()), 1);
}

TEST(Bits, ReadsEveryBitIncludingTheSignBitsAndNothingOutside) {
    EXPECT_TRUE(IsBitSet(static_cast<Integer>(0x80000000u), 31));
    EXPECT_FALSE(IsBitSet(0x7FFFFFFF, 31));
    EXPECT_TRUE(IsBitSet(5, 0));
    EXPECT_FALSE(IsBitSet(5, 1));
    EXPECT_TRUE(IsBitSet(5, 2));
    // IsBitSet64 takes the bit first and the value second, the reverse of IsBitSet.
    EXPECT_TRUE(IsBitSet64(63, std::numeric_limits<Int64>::min()));
    EXPECT_FALSE(IsBitSet64(62, std::numeric_limits<Int64>::min()));
    EXPECT_TRUE(IsBitSet64(40, Int64{1} << 40));
    // -1 has every bit set, so false can come only from a range check on the bit number.
    for (Integer Bit : {-1, 32, 64, 127}) EXPECT_FALSE(IsBitSet(-1, Bit)) << Bit;
    for (Integer Bit : {-1, 64, 65, 127}) EXPECT_FALSE(IsBitSet64(Bit, -1)) << Bit;
}

TEST(Bits, SettersChangeOneBitAndIgnoreBitsOutsideTheSet) {
    Integer V = 0;
    SetBit(V, 31);
    SetBit(V, 0);
    EXPECT_EQ(static_cast<uint32_t>(V), 0x80000001u);
    ClearBit(V, 31);
    EXPECT_EQ(V, 1);
    SetBit(V, 32);
    ClearBit(V, -1);
    EXPECT_EQ(V, 1);

    Int64 W = 0;
    SetBit64(W, 63);
    SetBit64(W, 33);
    EXPECT_EQ(static_cast<uint64_t>(W), 0x8000000200000000ull);
    SetBit64To(W, 63, false);
    SetBit64To(W, 1, true);
    EXPECT_EQ(W, (Int64{1} << 33) | 2);
    ClearBit64(W, 33);
    SetBit64(W, 64);
    EXPECT_EQ(W, 2);

    Byte B = 0;
    SetBit8(B, 7);
    SetBit8(B, 0);
    EXPECT_EQ(B, 0x81);
    // SetBit8 throws for a bit outside 0 to 7, where SetBit and SetBit64 ignore one outside their
    // range; the Byte keeps its value.
    EXPECT_THROW(SetBit8(B, 8), ERangeError);
    EXPECT_THROW(SetBit8(B, -1), ERangeError);
    EXPECT_EQ(B, 0x81);
}

TEST(Bits, FlagWordsSetAndClearWholeMasks) {
    Word F16 = 0x00F0;
    SetFlags16(F16, 0x8001, true);
    EXPECT_EQ(F16, 0x80F1);
    // With false the mask is removed and other bits stay: 0x80F1 without 0x0030 is 0x80C1.
    SetFlags16(F16, 0x0030, false);
    EXPECT_EQ(F16, 0x80C1);
    Integer F32 = 0;
    SetFlags32(F32, static_cast<Integer>(0x80000002u), true);
    EXPECT_EQ(static_cast<uint32_t>(F32), 0x80000002u);
    SetFlags32(F32, 2, false);
    EXPECT_EQ(static_cast<uint32_t>(F32), 0x80000000u);
    Cardinal U = 0xFFFFFFFFu;
    SetFlagsU32(U, 0xF000000Fu, false);
    EXPECT_EQ(U, 0x0FFFFFF0u);
    SetFlagsU32(U, 0x1u, true);
    EXPECT_EQ(U, 0x0FFFFFF1u);
}

}  // namespace
