/*
 * Checks the conversions between bytes and UTF-16 text at three levels: the Windows-1250 codec,
 * the same work for a chosen code page, and the Windows-style calls with caller-supplied buffers.
 * Full 256-byte round trips prove that nothing is lost, while tables of known letters prove that
 * the mapping is the right one, which a round trip alone cannot show. The remaining cases fix what
 * happens to unmappable characters, null and empty input, short buffers and unsupported pages. The
 * tests share only constant data, so they can run in any order.
 */
#include "platform/core/Codec.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(Codec, EveryByteSurvivesDecodeAndEncode) {
    QByteArray All;
    // B is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
    for (int B = 0; B < 256; ++B) All.append(static_cast<char>(B));
    const QString Text = AnsiDecode(All);
    ASSERT_EQ(Text.size(), 256);
    EXPECT_EQ(AnsiEncode(Text), All);

    // Distinct bytes give distinct characters, and each maps back to its own byte.
    QSet<char16_t> Seen;
    for (int B = 0; B < 256; ++B) {
        QChar C = AnsiToChar(static_cast<uint8_t>(B));
        EXPECT_FALSE(Seen.contains(C.unicode())) << B;
        Seen.insert(C.unicode());
        EXPECT_EQ(CharToAnsi(C), B);
        EXPECT_TRUE(IsAnsiChar(C));
    }
}

// Bytes without a character in Windows-1250 decode to the code point of the same number, 0x81 to
// U+0081, so they can still be encoded back.
TEST(Codec, UndefinedBytesAreC1Controls) {
    for (uint8_t B : {0x81, 0x83, 0x88, 0x90, 0x98}) EXPECT_EQ(AnsiToChar(B).unicode(), B);
}

TEST(Codec, PolishLettersBothWays) {
    struct TCase {
        uint8_t Byte;
        char16_t Char;
    };
    const TCase Cases[] = {
        {0xA5, u'Ą'}, {0xB9, u'ą'}, {0xC6, u'Ć'}, {0xE6, u'ć'}, {0xCA, u'Ę'}, {0xEA, u'ę'},
        {0xA3, u'Ł'}, {0xB3, u'ł'}, {0xD1, u'Ń'}, {0xF1, u'ń'}, {0xD3, u'Ó'}, {0xF3, u'ó'},
        {0x8C, u'Ś'}, {0x9C, u'ś'}, {0x8F, u'Ź'}, {0x9F, u'ź'}, {0xAF, u'Ż'}, {0xBF, u'ż'},
        {0x80, u'€'}, {0x84, u'„'}, {0x94, u'”'}, {0x96, u'–'}, {0xA0, u'\u00A0'}, {0xB0, u'°'},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(AnsiToChar(C.Byte), QChar(C.Char)) << int(C.Byte);
        EXPECT_EQ(CharToAnsi(QChar(C.Char)), C.Byte) << int(C.Byte);
    }
    const QString Word = QStringLiteral("Zażółć gęślą jaźń");
    const QByteArray Bytes = AnsiEncode(Word);
    // The \x6C is a plain 'l', the fourth letter of the second word; the other escapes are the
    // Polish letters from the table above.
    EXPECT_EQ(Bytes, QByteArray("Za\xBF\xF3\xB3\xE6 g\xEA\x9C\x6C\xB9 ja\x9F\xF1"));
    EXPECT_EQ(AnsiDecode(Bytes), Word);
}

TEST(Codec, CharactersOutsideTheTableBecomeOneQuestionMarkEach) {
    // One byte per UTF-16 unit, so a length computed from the text matches the bytes written.
    const QString Text = QStringLiteral("a\u00E0\u4E2Db") + QString::fromUcs4(U"\U0001F600");
    const QByteArray Bytes = AnsiEncode(Text);
    // The emoji is a surrogate pair, so the text has six units and the emoji alone gives the last
    // two question marks.
    EXPECT_EQ(Bytes, QByteArray("a??b??"));
    EXPECT_EQ(Bytes.size(), Text.size());
    EXPECT_FALSE(IsAnsiChar(QChar(0x00E0)));
    EXPECT_EQ(CharToAnsi(QChar(0xFFFF)), '?');
}

TEST(Codec, NullAndEmptyStayDistinct) {
    // With a length of 0 the pointer alone decides: nullptr gives a null string, a valid pointer
    // an empty one that is not null.
    EXPECT_TRUE(AnsiDecode(nullptr, 0).isNull());
    const QString Empty = AnsiDecode("", 0);
    EXPECT_FALSE(Empty.isNull());
    EXPECT_TRUE(Empty.isEmpty());
    EXPECT_TRUE(AnsiDecode(QByteArray()).isNull());
    EXPECT_FALSE(AnsiDecode(QByteArray("")).isNull());
    EXPECT_TRUE(AnsiEncode(QString()).isNull());
    EXPECT_FALSE(AnsiEncode(QStringLiteral("")).isNull());
    // Embedded NUL bytes are kept.
    EXPECT_EQ(AnsiDecode(QByteArray("a\0b", 3)).size(), 3);
}

namespace {
const uint32_t SingleBytePages[] = {1250, 1251, 1252, 1253, 1254, 1257, 852, CP_SYMBOL};

QByteArray AllBytes() {
    QByteArray All;
    for (int B = 0; B < 256; ++B) All.append(static_cast<char>(B));
    return All;
}
}  // namespace

// The round trip shows that no byte is lost, and the set of 256 distinct characters that no two
// bytes share one. The inner loop holds the single-character call to the same mapping as the
// whole-text call.
TEST(CodePages, EverySingleBytePageIsABijectionOnAllBytes) {
    for (uint32_t Page : SingleBytePages) {
        SCOPED_TRACE(Page);
        const QString Text = CodePageDecode(Page, AllBytes());
        ASSERT_EQ(Text.size(), 256);
        EXPECT_EQ(CodePageEncode(Page, Text), AllBytes());
        EXPECT_EQ(QSet<QChar>(Text.begin(), Text.end()).size(), 256);
        for (int B = 0; B < 256; ++B) EXPECT_EQ(CodePageToChar(Page, uint8_t(B)), Text[B]);
    }
    // 1250 is the codec of the files.
    EXPECT_EQ(CodePageDecode(1250, AllBytes()), AnsiDecode(AllBytes()));
}

TEST(CodePages, LettersOfEachPageBothWays) {
    struct TCase {
        uint32_t Page;
        uint8_t Byte;
        char16_t Char;
    };
    // Rows with a bare number as the character are bytes that keep their own value, such as 0xAA
    // in 1253. CP_SYMBOL adds 0xF000 from 0x20 upwards, so 0x61 becomes U+F061, but 0x1F stays as
    // it is. The last row makes CP_ACP answer as 1250 and CP_OEMCP as 852.
    const TCase Cases[] = {
        {1251, 0xC0, u'А'}, {1251, 0xFF, u'я'}, {1251, 0xA8, u'Ё'}, {1251, 0x88, u'€'}, {1251, 0x98, 0x0098},
        {1252, 0xE9, u'é'}, {1252, 0x80, u'€'}, {1252, 0x9F, u'Ÿ'}, {1252, 0x81, 0x0081}, {1252, 0x9D, 0x009D},
        {1253, 0xC1, u'Α'}, {1253, 0xF9, u'ω'}, {1253, 0xA2, u'Ά'}, {1253, 0xAA, 0x00AA}, {1253, 0xFF, 0x00FF},
        {1254, 0xD0, u'Ğ'}, {1254, 0xFD, u'ı'}, {1254, 0xDE, u'Ş'}, {1254, 0x8E, 0x008E},
        {1257, 0xC0, u'Ą'}, {1257, 0xE6, u'ę'}, {1257, 0xD9, u'Ł'}, {1257, 0xA1, 0x00A1}, {1257, 0xFF, u'˙'},
        {852, 0xA5, u'ą'}, {852, 0x9D, u'Ł'}, {852, 0xC4, u'─'}, {852, 0xFE, u'■'}, {852, 0x80, u'Ç'},
        {CP_SYMBOL, 0x61, 0xF061}, {CP_SYMBOL, 0xFF, 0xF0FF}, {CP_SYMBOL, 0x20, 0xF020}, {CP_SYMBOL, 0x1F, 0x001F},
        {CP_ACP, 0xB9, u'ą'}, {CP_OEMCP, 0xA5, u'ą'},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Page << " " << int(C.Byte));
        EXPECT_EQ(CodePageToChar(C.Page, C.Byte), QChar(C.Char));
        // Starts as true so that the check below proves the encoder clears the flag, not merely
        // leaves it alone.
        bool Used = true;
        EXPECT_EQ(CodePageEncode(C.Page, QString(QChar(C.Char)), &Used), QByteArray(1, char(C.Byte)));
        EXPECT_FALSE(Used);
    }
    // A character the page lacks is '?' and is reported.
    bool Used = false;
    EXPECT_EQ(CodePageEncode(1251, QStringLiteral("aąb"), &Used), QByteArray("a?b"));
    EXPECT_TRUE(Used);
    // A plain 'a' is U+0061, while the symbol page has U+F061 at that byte, so it counts as
    // lacking.
    EXPECT_EQ(CodePageEncode(CP_SYMBOL, QStringLiteral("a"), &Used), QByteArray("?"));
    // An unsupported page gives a null result, which a caller can tell from an empty text.
    EXPECT_TRUE(CodePageDecode(1255, QByteArray("x")).isNull());
    EXPECT_FALSE(IsValidCodePage(1255));
    EXPECT_TRUE(IsValidCodePage(CP_UTF8));
}

TEST(CodePages, WindowsCallsSizeFillAndRefuse) {
    // Sizing, filling, a buffer one short, a terminated input and the default character.
    const char Cyr[] = "\xCF\xF0\xE8";  // При
    // No buffer and size 0 asks for the needed length, here one unit per byte.
    EXPECT_EQ(MultiByteToWideChar(1251, 0, Cyr, 3, nullptr, 0), 3);
    char16_t Wide[8] = {};
    EXPECT_EQ(MultiByteToWideChar(1251, 0, Cyr, 3, Wide, 3), 3);
    EXPECT_EQ(QString::fromUtf16(Wide, 3), QStringLiteral("При"));
    // A buffer that is too small returns 0, not the number of units that would have fitted.
    EXPECT_EQ(MultiByteToWideChar(1251, 0, Cyr, 3, Wide, 2), 0);
    // A length of -1 reads up to the terminator and counts it too: three letters and the zero make
    // 4.
    EXPECT_EQ(MultiByteToWideChar(1251, 0, Cyr, -1, Wide, 8), 4);
    EXPECT_EQ(Wide[3], 0);
    EXPECT_EQ(MultiByteToWideChar(1255, 0, Cyr, 3, Wide, 8), 0);
    EXPECT_EQ(MultiByteToWideChar(1251, 0, Cyr, 0, Wide, 8), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xC5\x82", 2, Wide, 8), 1);
    EXPECT_EQ(Wide[0], u'ł');
    // 0xC5 opens a two-byte sequence that never gets its second byte; with this flag the call
    // fails.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xC5", 1, Wide, 8), 0);

    const char16_t Text[] = u"Ąx€";
    char Bytes[8] = {};
    // Neither 0 nor 1, so the checks below can tell that the call wrote the flag.
    int32_t Used = -1;
    EXPECT_EQ(WideCharToMultiByte(1252, 0, Text, 3, nullptr, 0, nullptr, nullptr), 3);
    EXPECT_EQ(WideCharToMultiByte(1252, 0, Text, 3, Bytes, 3, "#", &Used), 3);
    // 1252 has no Ą, so it becomes the caller's '#', while the euro sign is byte 0x80.
    EXPECT_EQ(QByteArray(Bytes, 3), QByteArray("#x\x80"));
    EXPECT_EQ(Used, 1);
    // 1257 does have Ą, at 0xC0, so nothing is replaced and the flag goes back to 0.
    EXPECT_EQ(WideCharToMultiByte(1257, 0, Text, 3, Bytes, 3, nullptr, &Used), 3);
    EXPECT_EQ(QByteArray(Bytes, 3), QByteArray("\xC0x\x80"));
    EXPECT_EQ(Used, 0);
    EXPECT_EQ(WideCharToMultiByte(1257, 0, Text, 3, Bytes, 2, nullptr, nullptr), 0);
    EXPECT_EQ(WideCharToMultiByte(1250, 0, Text, -1, Bytes, 8, nullptr, nullptr), 4);
    EXPECT_EQ(Bytes[3], 0);
    // UTF-8 takes no default character.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, Text, 3, Bytes, 8, "#", nullptr), 0);
    // Ą is U+0104, above U+007F, so it takes two bytes.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, Text, 1, Bytes, 8, nullptr, nullptr), 2);
}

TEST(CodePages, CharsetsOfTheTableCellsHaveTheirPages) {
    struct TCase {
        uint8_t Charset;
        uint32_t Page;
    };
    // Page 0 in the last row means that the charset has no page here.
    const TCase Cases[] = {{0, 1252}, {1, 1250}, {2, CP_SYMBOL}, {161, 1253}, {162, 1254},
                           {186, 1257}, {204, 1251}, {238, 1250}, {255, 852}, {128, 0}};
    for (const TCase& C : Cases) {
        EXPECT_EQ(CharsetToCodePage(C.Charset), C.Page) << int(C.Charset);
        // Charsets 1 and 238 both lead to 1250, and the way back can give only one of them, 238,
        // so 1 is left out.
        if (C.Page && C.Charset != 1) { EXPECT_EQ(CodePageToCharset(C.Page), C.Charset) << int(C.Charset); }
    }
    // No charset in the table stands for UTF-8, so it answers with 1.
    EXPECT_EQ(CodePageToCharset(CP_UTF8), 1);
}
