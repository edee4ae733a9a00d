#include "platform/core/Codec.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(Codec, EveryByteSurvivesDecodeAndEncode) {
    QByteArray All;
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
    EXPECT_EQ(Bytes, QByteArray("Za\xBF\xF3\xB3\xE6 g\xEA\x9C\x6C\xB9 ja\x9F\xF1"));
    EXPECT_EQ(AnsiDecode(Bytes), Word);
}

TEST(Codec, CharactersOutsideTheTableBecomeOneQuestionMarkEach) {
    // One byte per UTF-16 unit, so a length computed from the text matches the bytes written.
    const QString Text = QStringLiteral("a\u00E0\u4E2Db") + QString::fromUcs4(U"\U0001F600");
    const QByteArray Bytes = AnsiEncode(Text);
    EXPECT_EQ(Bytes, QByteArray("a??b??"));
    EXPECT_EQ(Bytes.size(), Text.size());
    EXPECT_FALSE(IsAnsiChar(QChar(0x00E0)));
    EXPECT_EQ(CharToAnsi(QChar(0xFFFF)), '?');
}

TEST(Codec, NullAndEmptyStayDistinct) {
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
