/*
 * Checks the tagged byte form of values in both directions. Single values go through
 * EncodeTaggedValues and DecodeTaggedValues, while lookup rows go through a writer and a reader
 * over the same bytes. Expected bytes are spelled as hex text, tag first and numbers low byte
 * first, so a change of format shows up as a changed string. Damaged input has to raise
 * EReadError.
 */
#include "components/LookUps.h"
#include "components/TaggedValues.h"

#include <gtest/gtest.h>

namespace {
std::string Hex(const QByteArray& B) { return B.toHex(' ').toStdString(); }
}  // namespace

// The tag grows with the number: 127 fits one byte (02 7f), but 128 takes two (03 80 00), because
// a lone 80 already means -128.
TEST(TaggedValues, ValuesTakeTheirSmallestTags) {
    struct TCase {
        const char* What;
        TFormValue Value;
        const char* Bytes;
    } Cases[] = {
        {"8-bit at its limits", TFormValue::MakeInteger(127), "02 7f"},
        {"8-bit negative limit", TFormValue::MakeInteger(-128), "02 80"},
        {"16-bit just above", TFormValue::MakeInteger(128), "03 80 00"},
        {"16-bit negative limit", TFormValue::MakeInteger(-32768), "03 00 80"},
        {"32-bit just above", TFormValue::MakeInteger(32768), "04 00 80 00 00"},
        {"32-bit empty integer", TFormValue::MakeInteger(-2147483647), "04 01 00 00 80"},
        {"string in the 8-bit code page", TFormValue::MakeText(QStringLiteral("Zaw\u00f3r")), "06 05 5a 61 77 f3 72"},
        {"empty string", TFormValue::MakeText(QString()), "06 00"},
        {"booleans", TFormValue::MakeBoolean(true), "09"},
        {"byte block", TFormValue::MakeBinary(QByteArray("\x01\x02", 2)), "0a 02 00 00 00 01 02"},
    };
    for (const TCase& C : Cases) {
        const QByteArray B = EncodeTaggedValues({C.Value});
        EXPECT_EQ(Hex(B), C.Bytes) << C.What;
        const auto Back = DecodeTaggedValues(B);
        ASSERT_EQ(Back.size(), 1u) << C.What;
        // The decoded value is compared through its bytes: a changed number, text or kind would
        // encode differently.
        EXPECT_EQ(Hex(EncodeTaggedValues(Back)), C.Bytes) << C.What;
    }
    // A string of 256 bytes needs the 4-byte length.
    const QByteArray Long = EncodeTaggedValues({TFormValue::MakeText(QString(256, QLatin1Char('x')))});
    // 256 is 0x100, hence 00 01 00 00 after the tag; 255 still fits the one-byte length as ff.
    EXPECT_EQ(Hex(Long.left(5)), "0c 00 01 00 00");
    EXPECT_EQ(DecodeTaggedValues(Long)[0].Str.size(), 256);
    EXPECT_EQ(Hex(EncodeTaggedValues({TFormValue::MakeText(QString(255, QLatin1Char('x')))}).left(2)), "06 ff");
}

TEST(TaggedValues, ALookUpRowIsSevenValuesInAList) {
    TLookUp L(nullptr);
    L.Items()->Add()->SetStored(QStringLiteral("Zawór kulowy"), String(), QStringLiteral("ZKUL"), 5, true, 21);
    const QByteArray B = WriteTaggedPayload([&](TWriter* W) { L.Items()->WriteItems(W); });
    // 01 opens the list, 06 0c starts the 12-byte caption (ó is the single byte f3), 02 05 is the
    // Id, 02 15 the image index 21, and 00 closes the list.
    EXPECT_EQ(Hex(B), "01 06 0c 5a 61 77 f3 72 20 6b 75 6c 6f 77 79 06 00 06 04 5a 4b 55 4c 02 05 09 02 15 08 00");
    TLookUp Copy(nullptr);
    ReadTaggedPayload(B, [&](TReader* R) { Copy.Items()->ReadItems(R); });
    ASSERT_EQ(Copy.GetCount(), 1);
    EXPECT_EQ(Copy.GetItem(0)->GetCaption(), QStringLiteral("Zawór kulowy"));
    EXPECT_EQ(Copy.GetItem(0)->GetImageIndex(), 21);
}

TEST(TaggedValues, DamagedBytesRaiseAndGiveNothing) {
    const char* Cases[] = {
        "01 02 05",           // list never closed
        "06 05 41 42",        // string longer than the data
        "0a ff ff ff 7f 00",  // byte block beyond the data
        "0c ff ff ff ff",     // long string length beyond the data
        "04 01 02",           // integer cut short
        "07 00",              // a tag this form has no use for
        "00",                 // end of list outside a list
    };
    for (const char* C : Cases)
        EXPECT_THROW(DecodeTaggedValues(QByteArray::fromHex(C)), EReadError) << C;
    // Deep nesting stops at 32 levels.
    EXPECT_THROW(DecodeTaggedValues(QByteArray(40, '\x01') + QByteArray(40, '\x00')), EReadError);
    // Both nested inputs close each list they open, so only depth tells them apart; 30 levels
    // decode to one outer list.
    EXPECT_EQ(DecodeTaggedValues(QByteArray(30, '\x01') + QByteArray(30, '\x00')).size(), 1u);
    // A row list that lacks values fails in the reader, not later.
    TLookUp L(nullptr);
    // The list closes after the caption "A", where the row's second text is due.
    EXPECT_THROW(ReadTaggedPayload(QByteArray::fromHex("01 06 01 41 00"), [&](TReader* R) { L.Items()->ReadItems(R); }),
                 EReadError);
}
