// The object stream's primitives and file header, against byte fixtures written from the format tables.
#include "StreamTestSupport.h"

#include "TestSupport.h"
#include "objects/tools/Tools.h"

#include "platform/core/FileStream.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

// ---- Primitives: each writer against its bytes, and the reader back ----

struct TPrimitiveCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* Name;
    // Writes one or more values to an empty stream.
    std::function<void(TObjectStream&)> Write;
    // The exact bytes expected from Write; the blanks only set the values apart.
    const char* Hex;
    // Has to read everything that Write produced, because the test checks the final position as
    // well.
    std::function<void(TObjectStream&)> CheckRead;
};

// Numbers are stored with the low byte first, so 0x1234 becomes 34 12. A string is a 16-bit length
// followed by one byte per character in a Central European code page: the six letters of "Zażółć"
// give 06 00 and six bytes. An empty string is just the length 0 and reads back as a null string.
const TPrimitiveCase PrimitiveCases[] = {
    {"Byte", [](TObjectStream& S) { S.WriteByte(0xAB); }, "AB",
     [](TObjectStream& S) { EXPECT_EQ(S.ReadByte(), 0xAB); }},
    {"BooleanTrue", [](TObjectStream& S) { S.WriteBoolean(true); }, "01",
     [](TObjectStream& S) { EXPECT_TRUE(S.ReadBool()); }},
    {"BooleanFalse", [](TObjectStream& S) { S.WriteBoolean(false); }, "00",
     [](TObjectStream& S) {
         // Starts as the opposite of the stored value, so a read that does nothing would be
         // noticed.
         bool V = true;
         S.ReadBoolean(V);
         EXPECT_FALSE(V);
     }},
    {"ShortInt", [](TObjectStream& S) { S.WriteShortInt(-2); }, "FE",
     [](TObjectStream& S) { EXPECT_EQ(S.ReadShortInt(), -2); }},
    {"SmallInt", [](TObjectStream& S) { S.WriteSmallInt(-2); S.WriteSmallInt(0x1234); }, "FEFF 3412",
     [](TObjectStream& S) {
         EXPECT_EQ(S.ReadSmallInt(), -2);
         EXPECT_EQ(S.ReadSmallInt(), 0x1234);
     }},
    {"Integer", [](TObjectStream& S) { S.WriteInteger(0x12345678); S.WriteInteger(-2); }, "78563412 FEFFFFFF",
     [](TObjectStream& S) {
         EXPECT_EQ(S.ReadInteger(), 0x12345678);
         EXPECT_EQ(S.ReadInteger(), -2);
     }},
    {"LongWord", [](TObjectStream& S) { S.WriteLongWord(0xDEADBEEF); }, "EFBEADDE",
     [](TObjectStream& S) { EXPECT_EQ(S.ReadLongWord(), 0xDEADBEEFu); }},
    {"Double", [](TObjectStream& S) { S.WriteDouble(1.0); S.WriteDouble(-1e17); },
     "000000000000F03F 00A0D885573476C3",
     [](TObjectStream& S) {
         EXPECT_EQ(S.ReadDouble(), 1.0);
         EXPECT_EQ(S.ReadDouble(), -1e17);
     }},
    {"StringEmpty", [](TObjectStream& S) { S.WriteString(QString()); }, "0000",
     [](TObjectStream& S) { EXPECT_TRUE(S.StrRead().isNull()); }},
    {"StringPolish", [](TObjectStream& S) { S.WriteString(QStringLiteral("Zażółć")); }, "0600 5A61BFF3B3E6",
     [](TObjectStream& S) { EXPECT_EQ(S.ReadString(), QStringLiteral("Zażółć")); }},
    {"PCharCutAtNul", [](TObjectStream& S) { S.WritePChar(QStringLiteral("ab") + QChar(0) + "cd"); }, "0200 6162",
     [](TObjectStream& S) {
         // The embedded NUL ends the text: the length written is 2, and "cd" never reaches the
         // stream.
         String V;
         S.ReadPChar(V);
         EXPECT_EQ(V, "ab");
     }},
    {"PCharNil", [](TObjectStream& S) { S.WritePChar(QString()); }, "0000",
     [](TObjectStream& S) {
         // The preset text must be replaced by a null string, not kept.
         String V = "x";
         S.ReadPChar(V);
         EXPECT_TRUE(V.isNull());
     }},
    {"RawBytes", [](TObjectStream& S) { EXPECT_EQ(S.Write("\x01\x02\x03", 3), 3); }, "010203",
     [](TObjectStream& S) {
         char B[3] = {};
         EXPECT_EQ(S.Read(B, 3), 3);
         EXPECT_EQ(QByteArray(B, 3), QByteArray("\x01\x02\x03", 3));
     }},
};

class Primitives : public ::testing::TestWithParam<TPrimitiveCase> {};

TEST_P(Primitives, WriteTheirBytesAndReadThemBack) {
    const TPrimitiveCase& C = GetParam();
    TObjectStream S;
    C.Write(S);
    // Compared as hex text, so that a failure prints readable bytes.
    EXPECT_EQ(StreamBytes(S).toHex(' '), HexBytes(C.Hex).toHex(' '));
    S.SetPosition(0);
    C.CheckRead(S);
    // A reader that takes too few or too many bytes would shift whatever follows in a real stream,
    // even if its own value were right.
    EXPECT_EQ(S.GetPosition(), HexBytes(C.Hex).size());
}

INSTANTIATE_TEST_SUITE_P(ObjectStream, Primitives, ::testing::ValuesIn(PrimitiveCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(ObjectStream, ShortStringAndBooleanForms) {
    TObjectStream S;
    // One length byte, 03, and three characters; the 07 behind them is the boolean.
    FillStream(S, HexBytes("03 414243 07"));
    String V;
    S.ReadShortStr(V);
    EXPECT_EQ(V, "ABC");
    EXPECT_TRUE(S.ReadBool());  // any non-zero byte is True
}

// ---- The 16-bit form with its empty value ----

struct TSmallIntEmptyCase {
    Integer Written;
    const char* Hex;
    // Differs from Written when the value does not fit 16 signed bits.
    Integer ReadBack;
};

// Values from -65536 to 65535 keep their low 16 bits, and anything outside becomes the empty mark
// 0x8000. So 40000, or 0x9C40, is stored as 40 9C and reads back as 40000 - 65536 = -25536. Both
// 32768 and -32768 have exactly the bits of the mark and therefore read back as EmptyInt.
TEST(ObjectStream, SmallIntEmptyKeepsTheEmptyValueAndCutsTheRest) {
    const TSmallIntEmptyCase Cases[] = {
        {EmptyInt, "0080", EmptyInt},  {65536, "0080", EmptyInt},  {-65537, "0080", EmptyInt},
        {40000, "409C", -25536},       {-40000, "C063", 25536},    {32768, "0080", EmptyInt},
        {-32768, "0080", EmptyInt},    {65535, "FFFF", -1},        {-65536, "0000", 0},
        {-1, "FFFF", -1},              {12345, "3930", 12345},     {0, "0000", 0},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Written);
        TObjectStream S;
        S.WriteSmallIntEmpty(C.Written);
        EXPECT_EQ(StreamBytes(S), HexBytes(C.Hex));
        S.SetPosition(0);
        EXPECT_EQ(S.ReadSmallIntEmpty(), C.ReadBack);
    }
}

// ---- Real48 ----

struct TReal48Case {
    double Value;
    const char* Hex;
    // Equals Value unless that needs more than 40 significant bits or lies below the smallest
    // exponent.
    double ReadBack;
};

// The first byte is the exponent plus 129, the other five hold 39 fraction bits, low byte first,
// and the top bit of the last byte is the sign. For 2.5 = 1.25 * 2^1 this gives 130, or 0x82, and
// the fraction 0.25 sets the bit 0x20 in the last byte. A first byte of 0 means zero, so 2^-128,
// stored with exponent byte 1, is the smallest magnitude kept.
TEST(ObjectStream, Real48KeepsFortyBitsAndRoundsHalvesAwayFromZero) {
    // Takes 41 significant one bits, one more than the format keeps, so rounding carries all the
    // way up to 2.0.
    const double Below2 = 2.0 - std::ldexp(1.0, -40);
    const TReal48Case Cases[] = {
        {0.0, "000000000000", 0.0},
        {1.0, "810000000000", 1.0},
        {-1.0, "810000000080", -1.0},
        {2.5, "820000000020", 2.5},
        {0.1, "7DCDCCCCCC4C", std::ldexp(double((1LL << 39) | 0x4CCCCCCCCDLL), -43)},
        {-1e17, "B9C52EBCA2B1", -1e17},
        // the first dropped bit set: one unit is added, and the carry raises the exponent
        {Below2, "820000000000", 2.0},
        {1.0 + std::ldexp(1.0, -40), "810100000000", 1.0 + std::ldexp(1.0, -39)},
        {-(1.0 + std::ldexp(1.0, -40)), "810100000080", -(1.0 + std::ldexp(1.0, -39))},
        {1.0 + std::ldexp(1.0, -41), "810000000000", 1.0},
        // the smallest exponent, and below it zero
        {std::ldexp(1.0, -128), "010000000000", std::ldexp(1.0, -128)},
        {std::ldexp(1.0, -129), "000000000000", 0.0},
        {-std::ldexp(1.5, -130), "000000000000", 0.0},
        {std::ldexp(1.5, 126), "FF0000000040", std::ldexp(1.5, 126)},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Value);
        TObjectStream S;
        S.WriteReal48(C.Value);
        EXPECT_EQ(StreamBytes(S).toHex(' '), HexBytes(C.Hex).toHex(' '));
        S.SetPosition(0);
        EXPECT_EQ(S.ReadReal48(), C.ReadBack);
    }
}

TEST(ObjectStream, Real48OutOfRangeRaisesAndWritesNothing) {
    // The value just below 2^127 is in range before rounding, but rounding to 40 bits carries it
    // to 2^127, whose exponent byte would be 127 + 129 = 256.
    const double Cases[] = {std::ldexp(1.0, 127), -std::ldexp(1.0, 127), std::nextafter(std::ldexp(1.0, 127), 0.0),
                            std::numeric_limits<double>::infinity()};
    for (double V : Cases) {
        TObjectStream S;
        EXPECT_THROW(S.WriteReal48(V), EOverflow) << V;
        // The range check has to come before the first byte goes out; otherwise a failed write
        // would leave part of a number behind.
        EXPECT_EQ(S.GetPosition(), 0);
    }
    TObjectStream S;
    // NaN is reported as an invalid operation, while infinity above counts as an overflow.
    EXPECT_THROW(S.WriteReal48(std::numeric_limits<double>::quiet_NaN()), EInvalidOp);
}

// ---- Strings at the 16-bit limit ----

TEST(ObjectStream, StringsUpTo65535CharactersAndNoLonger) {
    TObjectStream S;
    // The letter is outside ASCII but still takes one byte in the stream, hence the size of 2 +
    // 65535 below.
    const String Longest(65535, QChar(u'ą'));
    S.WriteString(Longest);
    EXPECT_EQ(S.GetPosition(), 2 + 65535);
    S.SetPosition(0);
    EXPECT_EQ(S.ReadString(), Longest);

    TObjectStream T;
    try {
        // One character more than the 16-bit length can express.
        T.WriteString(String(65536, QChar(u'x')));
        FAIL() << "a text of 65536 characters was written";
    } catch (const EObjectStream& E) {
        EXPECT_EQ(E.ErrorCode(), -13);
        EXPECT_TRUE(E.Message().contains("65536")) << E.Message().toStdString();
    }
    EXPECT_THROW(T.WritePChar(String(70000, QChar(u'x'))), EObjectStream);
    // Both refusals happen before the length is written, so the stream remains empty.
    EXPECT_EQ(T.GetPosition(), 0);
}

// ---- Reads past the end ----

TEST(ObjectStream, ShortReadsKeepTheRestOfTheTargetAndRaiseNothing) {
    TObjectStream S;
    FillStream(S, HexBytes("3412"));
    // The two bytes that arrive replace the low half, 0x1234, and the high half keeps its preset
    // 7F7F.
    Integer I = 0x7F7F7F7F;
    S.ReadInteger(I);
    EXPECT_EQ(I, 0x7F7F1234);
    EXPECT_EQ(S.ReadInteger(), 0);  // nothing left: the value-returning form starts from zero

    FillStream(S, HexBytes("01"));
    // Unlike ReadInteger, this form gives up the whole value when a byte is missing, so the target
    // keeps 77.
    Integer Empty16 = 77;
    S.ReadSmallIntEmpty(Empty16);
    EXPECT_EQ(Empty16, 77);

    FillStream(S, HexBytes("8100"));
    // Two of the six bytes are not enough to convert, so the old value stays.
    double R = 5.0;
    S.ReadReal48(R);
    EXPECT_EQ(R, 5.0);

    // The length promises five characters but two follow; the result is cut to what is there.
    FillStream(S, HexBytes("0500 4142"));
    EXPECT_EQ(S.ReadString(), "AB");
    String Untouched = "x";
    // With not even a length left the target becomes empty; strings do not keep their old value as
    // the numbers above do.
    S.ReadString(Untouched);
    EXPECT_EQ(Untouched, "");

    char Buffer[4] = {'w', 'x', 'y', 'z'};
    FillStream(S, HexBytes("41"));
    EXPECT_EQ(S.Read(Buffer, 4), 1);
    EXPECT_EQ(QByteArray(Buffer, 4), "Axyz");
}

// ---- Streams lent and taken back ----

TEST(ObjectStream, LentStreamIsNotFreedAndCanBeTakenBack) {
    // Declared outside the two scopes, because a lent stream has to outlive the object streams
    // that use it.
    TMemoryStream Block;
    Block.Write("\x2A\x00\x00\x00", 4);
    Block.SetPosition(0);
    {
        TObjectStream S;
        S.LendStream(&Block);
        EXPECT_FALSE(S.OwnsStream());
        EXPECT_EQ(S.ReadInteger(), 42);
        // Taking the stream back detaches it: Stream() is then null and a further read raises
        // EStreamError.
        EXPECT_EQ(S.TakeStream(), &Block);
        EXPECT_EQ(S.Stream(), nullptr);
        EXPECT_THROW(S.ReadInteger(), EStreamError);
    }
    {
        TObjectStream S(&Block);  // lent; freeing the object stream leaves it
        // The position belongs to the block itself and is still behind the integer read in the
        // first scope.
        S.SetPosition(0);
        EXPECT_EQ(S.ReadInteger(), 42);
    }
    EXPECT_EQ(Block.Size(), 4);

    TObjectStream Owner;
    // After this call Owner no longer frees the stream, so the delete below is its only release.
    TStream* Own = Owner.TakeStream();  // an owned stream becomes the caller's
    delete Own;
}

// ---- The file header ----

class ObjectFiles : public ::testing::Test {
protected:
    // The header texts and the format version are globals. They are saved, then set to known
    // values, so that the byte fixtures below hold whatever the program had configured.
    void SetUp() override {
        Saved = {FileHeaderText1, FileHeaderText2, FileHeaderText3, FileHeaderText4, FileHeaderText5};
        SavedVersion = FileFormatVersion;
        FileFormatVersion = 1;
        // Each text is padded with blanks to 15 characters and with its closing NUL fills a field
        // of 16 bytes.
        FileHeaderText1 = "DO16_32_1_0    ";
        FileHeaderText2 = "POLISH         ";
        FileHeaderText3 = "POLISH         ";
        FileHeaderText4 = "Ardol          ";
        FileHeaderText5 = ">=95           ";
        Folder = TestTempFolder();
    }
    // Restores the globals in the order in which SetUp saved them; without it later tests would
    // write headers with these texts.
    void TearDown() override {
        FileHeaderText1 = Saved[0];
        FileHeaderText2 = Saved[1];
        FileHeaderText3 = Saved[2];
        FileHeaderText4 = Saved[3];
        FileHeaderText5 = Saved[4];
        FileFormatVersion = SavedVersion;
    }
    String Path(const char* Name) const { return Folder + "/" + Name; }
    static QByteArray FileBytes(const String& FileName) {
        QFile F(FileName);
        // EXPECT rather than ASSERT, since the ASSERT macros work only in functions that return
        // void.
        EXPECT_TRUE(F.open(QIODevice::ReadOnly));
        return F.readAll();
    }
    static void WriteFile(const String& FileName, const QByteArray& Bytes) {
        QFile F(FileName);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Bytes);
    }
    // Counts this process's open descriptors through /proc. Listing the folder may itself add one,
    // but it does so on both calls, so differences remain meaningful.
    static int OpenDescriptors() { return int(QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files).size()); }

    // The five header texts in order; TearDown relies on the index.
    std::vector<String> Saved;
    Word SavedVersion = 0;
    String Folder;
};

// The five 16-byte text fields as the shell's texts give them: 15 characters and a NUL each.
const char* const HeaderTextsHex =
    "44 4F 31 36 5F 33 32 5F 31 5F 30 20 20 20 20 00"  // "DO16_32_1_0    "
    "50 4F 4C 49 53 48 20 20 20 20 20 20 20 20 20 00"  // "POLISH         "
    "50 4F 4C 49 53 48 20 20 20 20 20 20 20 20 20 00"
    "41 72 64 6F 6C 20 20 20 20 20 20 20 20 20 20 00"  // "Ardol          "
    "3E 3D 39 35 20 20 20 20 20 20 20 20 20 20 20 00";  // ">=95           "

const char* const MagicHex = "51 56 46 49 4C 45 56 45 52 49 4E 46";  // "QVFILEVERINF"
const char* const StandardHex = "53 54 41 4E 44 41 52 44 5F 34 2E 30";  // "STANDARD_4.0"

// The sizes add up as 12 for the mark, 12 for the version name, 2 for the format version, 4 for
// the block length and 5 * 16 = 80 for the texts: 110. The length field, 0x50, counts only the 80
// bytes of text.
TEST_F(ObjectFiles, HeaderOfFormatVersion1Is110Bytes) {
    TFileVerInfo Info(true, "STANDARD_4.0");
    {
        // The inner scope closes the file before its bytes are compared.
        TObjectStream S(10151, Path("v1.dat"), &Info, smCreate);
        EXPECT_EQ(S.GetPosition(), 110);
        S.WriteInteger(7);
    }
    const QByteArray Expected = HexBytes(MagicHex) + HexBytes(StandardHex) + HexBytes("0100 50000000") +
                                HexBytes(HeaderTextsHex) + HexBytes("07000000");
    EXPECT_EQ(FileBytes(Path("v1.dat")).toHex(' '), Expected.toHex(' '));

    TObjectStream R(10149, Path("v1.dat"), &Info, smRead);
    EXPECT_EQ(R.VersionIndex(), 0);
    EXPECT_EQ(R.GetPosition(), 110);
    EXPECT_EQ(R.ReadInteger(), 7);
}

// The option byte stands between the block length and the texts and is not counted in the length,
// which remains 0x50; the header grows by one byte to 111.
TEST_F(ObjectFiles, HeaderOfFormatVersion2CarriesTheOptionByte) {
    FileFormatVersion = 2;
    TFileVerInfo Info(true, "STANDARD_4.0");
    Byte Option = 0x5A;
    { TObjectStream S(0, Path("v2.dat"), &Info, smCreate, Option); }
    const QByteArray Expected =
        HexBytes(MagicHex) + HexBytes(StandardHex) + HexBytes("0200 50000000 5A") + HexBytes(HeaderTextsHex);
    EXPECT_EQ(FileBytes(Path("v2.dat")).toHex(' '), Expected.toHex(' '));

    Byte Read = 0;
    // On reading, the same argument receives the option byte from the file.
    TObjectStream R(0, Path("v2.dat"), &Info, smRead, Read);
    EXPECT_EQ(Read, 0x5A);
    EXPECT_EQ(R.GetPosition(), 111);
}

// The description's first argument is false: no mark, lengths or texts, just the name padded to 12
// bytes, with the data right behind it.
TEST_F(ObjectFiles, WithoutWriteHeaderOnlyTheVersionNameIsWritten) {
    TFileVerInfo Info(false, "AB");
    {
        TObjectStream S(0, Path("bare.dat"), &Info, smCreate);
        S.WriteByte(0x11);
    }
    EXPECT_EQ(FileBytes(Path("bare.dat")), QByteArray("AB          \x11"));
    TObjectStream R(0, Path("bare.dat"), &Info, smRead);
    EXPECT_EQ(R.VersionIndex(), 0);
    EXPECT_EQ(R.ReadByte(), 0x11);
}

TEST_F(ObjectFiles, VersionNamesAreCutAndPaddedTo12) {
    TFileVerInfo Short(true, "AB");
    TFileVerInfo Long(true, "ABCDEFGHIJKLMN");
    EXPECT_EQ(Short.Name(0), "AB          ");
    EXPECT_EQ(Long.Name(0), "ABCDEFGHIJKL");
    // An index with no name behind it gives twelve blanks rather than an error.
    EXPECT_EQ(Short.Name(4), String(12, u' '));
    { TObjectStream S(0, Path("long.dat"), &Long, smCreate); }
    // Skips the 12-byte mark to reach the version name.
    EXPECT_EQ(FileBytes(Path("long.dat")).mid(12, 12), "ABCDEFGHIJKL");
    // The uncut name still matches, because the description holds the cut form as well.
    TObjectStream R(0, Path("long.dat"), &Long, smRead);
    EXPECT_EQ(R.VersionIndex(), 0);
}

TEST_F(ObjectFiles, OlderAcceptedNamesGiveNegativeIndexes) {
    TFileVerInfo Old(true, "SYSBLOCK1.00");
    { TObjectStream S(0, Path("old.sbl"), &Old, smCreate); }
    // The first name is the current one, with index 0; the accepted older ones follow as -1 and
    // -2. The file carries the third name and therefore gives -2.
    TFileVerInfo Current(true, "SYSBLOCK1.50", "SYSBLOCK1.10", "SYSBLOCK1.00");
    TObjectStream R(0, Path("old.sbl"), &Current, smRead);
    EXPECT_EQ(R.VersionIndex(), -2);
    EXPECT_EQ(Current.GetReadIndex(), -2);
    // Reading an older file changes only the read index; new files would still get the current
    // name.
    EXPECT_EQ(Current.WriteIndex, 0);
    EXPECT_TRUE(CanOpenObjectFile(Path("old.sbl"), &Current));
    // names compare byte for byte, case included
    TFileVerInfo Lower(true, "sysblock1.00");
    EXPECT_FALSE(CanOpenObjectFile(Path("old.sbl"), &Lower));
}

TEST_F(ObjectFiles, ReaderSkipsATextBlockOfAnyLength) {
    // format version 2, option byte, block length 96: the five fields and 16 more bytes
    const QByteArray File = HexBytes(MagicHex) + HexBytes(StandardHex) + HexBytes("0200 60000000 01") +
                            HexBytes(HeaderTextsHex) + QByteArray(16, '\xEE') + HexBytes("2A000000");
    WriteFile(Path("long-block.dat"), File);
    // The length 0x60 is 96, so the data starts at 12 + 12 + 2 + 4 + 1 + 96 = 127. A reader that
    // assumed 80 bytes would stop 16 bytes too early and take the filler for data.
    TFileVerInfo Info(true, "STANDARD_4.0");
    TObjectStream R(0, Path("long-block.dat"), &Info, smRead);
    EXPECT_EQ(R.GetPosition(), 127);
    EXPECT_EQ(R.ReadInteger(), 42);
}

TEST_F(ObjectFiles, ForeignVersionWithBrandIsRefusedAndWithoutBrandAccepted) {
    // A complete header whose version name the description does not list; what happens next
    // depends on the brand, the fourth text field.
    const QByteArray Unknown = HexBytes(MagicHex) + QByteArray("UNKNOWN 1.00") + HexBytes("0100 50000000");
    QByteArray Texts = HexBytes(HeaderTextsHex);
    WriteFile(Path("branded.dat"), Unknown + Texts);
    TFileVerInfo Info(true, "STANDARD_4.0");
    try {
        TObjectStream R(0, Path("branded.dat"), &Info, smRead);
        FAIL() << "a file of another edition was opened";
    } catch (const EFVersionError& E) {
        // The blanks that pad the brand in the file are removed in the message.
        EXPECT_EQ(E.Message(), "Zła wersja pliku '" + Path("branded.dat") + "'. Plik przeznaczony dla wersji 'Ardol'.");
    }
    EXPECT_FALSE(CanOpenObjectFile(Path("branded.dat"), &Info));

    // a brand shorter than its field: NUL after the text, read up to the NUL
    Texts.replace(48, 16, QByteArray("Xyz\0\0\0\0\0\0\0\0\0\0\0\0\0", 16));
    // The replaced 16 bytes start at 48, behind three fields of 16 bytes.
    WriteFile(Path("short-brand.dat"), Unknown + Texts);
    try {
        TObjectStream R(0, Path("short-brand.dat"), &Info, smRead);
        FAIL();
    } catch (const EFVersionError& E) {
        EXPECT_TRUE(E.Message().endsWith("dla wersji 'Xyz'.")) << E.Message().toStdString();
    }

    Texts.replace(48, 16, QByteArray(15, ' ') + QByteArray(1, '\0'));
    WriteFile(Path("blank-brand.dat"), Unknown + Texts + HexBytes("05000000"));
    // A recognisable value, to show that accepting an unknown version leaves the description's
    // read index alone.
    Info.SetReadIndex(-3);
    TObjectStream R(0, Path("blank-brand.dat"), &Info, smRead);
    // The stream reports 0 even though the file's version name matched nothing.
    EXPECT_EQ(R.VersionIndex(), 0);
    EXPECT_EQ(Info.GetReadIndex(), -3);  // unchanged
    EXPECT_EQ(R.ReadInteger(), 5);
}

// Without a header there is no brand to consult, so an unknown name is always refused. The second
// file has only 4 bytes, too short for a 12-byte name, and ends in the same version error rather
// than a read error.
TEST_F(ObjectFiles, ForeignVersionWithoutHeaderIsRefused) {
    WriteFile(Path("bare-foreign.dat"), QByteArray("SOMETHING   \x01"));
    WriteFile(Path("tiny.dat"), QByteArray("STAN"));
    TFileVerInfo Info(false, "STANDARD_4.0");
    EXPECT_THROW(TObjectStream(0, Path("bare-foreign.dat"), &Info, smRead), EFVersionError);
    EXPECT_THROW(TObjectStream(0, Path("tiny.dat"), &Info, smRead), EFVersionError);
}

TEST_F(ObjectFiles, MissingFileRaisesAndCanOpenLeavesNothingOpen) {
    TFileVerInfo Info(true, "STANDARD_4.0");
    // Taken first, so that a descriptor left open by any of the probes below shows up at the end.
    const int Before = OpenDescriptors();
    EXPECT_FALSE(CanOpenObjectFile(Path("missing.dat"), &Info));
    // The constructor itself raises, so no stream object exists that could close anything later.
    EXPECT_THROW(TObjectStream(0, Path("missing.dat"), &Info, smRead), EFOpenError);
    { TObjectStream S(0, Path("present.dat"), &Info, smCreate); }
    EXPECT_TRUE(CanOpenObjectFile(Path("present.dat"), &Info));
    EXPECT_EQ(OpenDescriptors(), Before);
}

TEST_F(ObjectFiles, ModesWithSharingFlagsLeaveTheHeaderAlone) {
    TFileVerInfo Info(true, "STANDARD_4.0");
    { TObjectStream S(0, Path("shared.dat"), &Info, smCreate); }
    // With a sharing flag added the mode is no longer plain smRead, and the header is neither
    // checked nor skipped. The caller starts at byte 0 and gets the mark as ordinary data.
    TObjectStream R(0, Path("shared.dat"), &Info, Word(fmOpenRead | fmShareDenyWrite));
    EXPECT_EQ(R.GetPosition(), 0);
    char Bytes[12];
    R.Read(Bytes, 12);
    EXPECT_EQ(QByteArray(Bytes, 12), "QVFILEVERINF");

    TObjectStream Plain(Path("shared.dat"), smRead);  // CreateFile: no header either
    EXPECT_EQ(Plain.GetPosition(), 0);
    EXPECT_EQ(Plain.VersionIndex(), 0);
}

// Read calls of this process so far (the kernel's count).
int64_t ReadCalls() {
    QFile F(QStringLiteral("/proc/self/io"));
    // A result of -1 stands for no count available and makes the test below skip itself.
    if (!F.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& Line : F.readAll().split('\n'))
        if (Line.startsWith("syscr:")) return Line.mid(6).trimmed().toLongLong();
    return -1;
}

// A file is read in blocks, also when every nested collection asks for the size of the stream to check
// its count: a few thousand collections take a few reads, not one per collection.
TEST_F(ObjectFiles, NestedCollectionsAreReadThroughTheBlock) {
    RegisterTestStreamClasses();
    constexpr int Inner = 3000;
    {
        TObjectCollection Outer(Inner);
        for (int I = 0; I < Inner; ++I) {
            auto* C = new TObjectCollection(1);
            // Each inner collection holds one item keyed by its index, so the last one can be
            // recognised after loading.
            C->Insert(new TTestItem(I));
            Outer.Insert(C);
        }
        TObjectStream S(Path("nested.dat"), smCreate);
        Outer.Store(S);
    }
    // Checked before the load, because without a count the limit below would prove nothing.
    if (ReadCalls() < 0) GTEST_SKIP() << "no read count from the kernel";
    TObjectStream S(Path("nested.dat"), smRead);
    TObjectCollection Back;
    const int64_t Before = ReadCalls();
    Back.Load(S);
    const int64_t Calls = ReadCalls() - Before;  // the count's own reads of /proc included
    // Has to hold before the last element is fetched by its index.
    ASSERT_EQ(Back.Count(), Inner);
    EXPECT_EQ(Keys(*static_cast<TObjectCollection*>(Back.At(Inner - 1))), std::vector<Integer>{Inner - 1});
    // One read per collection would come to at least 3000, so this limit leaves no doubt about
    // which way the file was read.
    EXPECT_LE(Calls, 16);
}

// A memory stream that counts the reads it cannot fill (as a catalogue's record view marks its record
// overrun on one).
class TShortReadCounter : public TMemoryStream {
public:
    int32_t Read(void* Buffer, int32_t Count) override {
        const int32_t Got = TMemoryStream::Read(Buffer, Count);
        // Counts reads cut short as well as those that get nothing at all.
        if (Got < Count) ++Short;
        return Got;
    }
    int Short = 0;
};

// Reading ahead changes nothing a reader sees: the same values, positions, short reads at the end,
// moves inside and outside the block, long reads, the underlying stream handed out (at the position)
// and writes in between, for a file and a memory stream; the underlying stream meets a read it cannot
// fill only where the reader's own read runs past the end; the end of the scope leaves it at the
// position. Fetch gives the bytes Read gives, and nil past the end without moving.
TEST_F(ObjectFiles, ReadingAheadChangesNothingAReaderSees) {
    QByteArray Bytes(100000, Qt::Uninitialized);
    // I * 7 alone repeats after 256 bytes; the slowly growing I / 251 shifts the pattern, so bytes
    // taken from a wrong place in the file are likely to differ.
    for (int I = 0; I < Bytes.size(); ++I) Bytes[I] = char(I * 7 + I / 251);
    using TLog = std::vector<int64_t>;
    // Runs one fixed series of steps with or without the read-ahead scope and returns what a
    // reader saw, so that two logs can be compared as a whole.
    const auto Script = [&](TObjectStream& S, bool Ahead) {
        TLog Log;
        // Held by pointer so that the scope can end before the stream does; without read-ahead it
        // is null and the steps run directly.
        std::unique_ptr<TObjectStream::TReadAhead> Scope(Ahead ? new TObjectStream::TReadAhead(S) : nullptr);
        // Logs the position along with the value, so a right value read at a wrong place is caught
        // too.
        const auto Note = [&](int64_t V) { Log.push_back(V); Log.push_back(S.GetPosition()); };
        for (int I = 0; I < 9000; ++I) Note(S.ReadInteger());  // across the blocks
        // The loop ended at 9000 * 4 = 36000, so this goes back ten bytes.
        S.SetPosition(35990);
        Note(S.ReadSmallInt());
        S.SetPosition(12);  // before the block
        Note(S.ReadInteger());
        S.SetPosition(70001);  // past it
        Note(S.ReadByte());
        QByteArray Long(20000, 0);  // longer than half a block: straight through
        Note(S.Read(Long.data(), 20000));
        // The hash stands in the log for all 20000 bytes.
        Note(qHash(Long));
        for (int N : {1, 2, 8, 17, 64}) {
            const int64_t At = S.GetPosition();
            QByteArray Got(N, 0);
            // Fetch may return nil without having moved, in which case the plain Read below still
            // gets the same bytes.
            if (const uint8_t* P = Ahead ? S.Fetch(N) : nullptr)
                std::memcpy(Got.data(), P, size_t(N));
            else
                S.Read(Got.data(), N);
            EXPECT_EQ(Got, Bytes.mid(At, N)) << N;
            Note(N);
        }
        EXPECT_EQ(S.Stream()->Position(), S.GetPosition());  // handed out at the position
        // Moves the underlying stream behind the reader's back; the next ReadInteger has to go on
        // ten bytes further, not from bytes buffered earlier.
        Note(S.Stream()->Read(Long.data(), 10));
        Note(S.ReadInteger());
        S.WriteInteger(0x01020304);  // lands at the position
        Note(S.ReadInteger());
        // Eight bytes back, past the integer just read, lies the one written before it, so this
        // read has to return 0x01020304 and not the old content.
        S.SetPosition(S.GetPosition() - 8);
        Note(S.ReadInteger());
        S.SetPosition(Bytes.size() - 3);
        if (Ahead) {
            EXPECT_EQ(S.Fetch(4), nullptr);
            EXPECT_EQ(S.GetPosition(), Bytes.size() - 3);
        }
        // The preset makes the missing fourth byte visible: the top byte remains 7F.
        Integer Short = 0x7F7F7F7F;
        S.ReadInteger(Short);  // three bytes arrive
        Note(Short);
        Note(S.ReadByte());
        S.SetPosition(500);
        Note(S.ReadInteger());
        // Ends read-ahead while the stream is still in use; the underlying stream must then stand
        // at 500 + 4 = 504, not at the end of a block.
        Scope.reset();
        EXPECT_EQ(S.Stream()->Position(), 504);
        return Log;
    };
    const auto OverFile = [&](bool Ahead) {
        const String Name = Path(Ahead ? "ahead.dat" : "plain.dat");
        // Written afresh for each run, because the script changes four bytes of the file.
        WriteFile(Name, Bytes);
        TObjectStream S(Name, fmOpenReadWrite);
        return Script(S, Ahead);
    };
    const auto InMemory = [&](bool Ahead) {
        // The object stream below takes ownership; this pointer is kept only to read the counter
        // while that stream still exists.
        auto* Counter = new TShortReadCounter();
        Counter->Write(Bytes.constData(), int32_t(Bytes.size()));
        Counter->SetPosition(0);
        TObjectStream S{std::unique_ptr<TStream>(Counter)};
        TLog Log = Script(S, Ahead);
        // Appended as the last entry, which the comparison with the file's log has to leave out.
        Log.push_back(Counter->Short);
        return Log;
    };
    const TLog File = OverFile(false);
    EXPECT_EQ(OverFile(true), File);
    const TLog Memory = InMemory(false);
    EXPECT_EQ(InMemory(true), Memory);
    EXPECT_EQ(TLog(Memory.begin(), Memory.end() - 1), File);
    EXPECT_EQ(Memory.back(), 2);  // the integer cut at the end and the byte after it
}

TEST_F(ObjectFiles, DefaultDescriptionIsStandard40WithHeader) {
    ASSERT_NE(DefaultFileVerInfo, nullptr);
    EXPECT_TRUE(DefaultFileVerInfo->WriteHeader);
    EXPECT_EQ(DefaultFileVerInfo->Name(0), "STANDARD_4.0");
    EXPECT_EQ(DefaultFileVerInfo->Name(1), String(12, u' '));
    EXPECT_EQ(DefaultFileVerInfo->AlternateVerInfo, nullptr);
}

TEST(FileVerInfo, ReadIndexIsHeldAsAByte) {
    TFileVerInfo Info(true, "X");
    EXPECT_EQ(Info.GetReadIndex(), 0);
    Info.SetReadIndex(-4);
    EXPECT_EQ(Info.GetReadIndex(), -4);
    // EmptyInt has to come back as EmptyInt, not as some other number.
    Info.SetReadIndex(EmptyInt);
    EXPECT_EQ(Info.GetReadIndex(), EmptyInt);
}

// ---- Nesting ----

// Collections nested Depth deep (each holding the next), the innermost holding one test item; layout 0
// A, 1 B, 2 C.
QByteArray NestedCollections(int Layout, int Depth) {
    TObjectStream S;
    // Writes a collection's header by hand: its code and three numbers. Layout 1 stores them in 16
    // bits, the others in 32, and layout 2 also adds 10000 to the code.
    auto Header = [&](Cardinal Code) {
        if (Layout == 1) {
            S.WriteSmallInt(SmallInt(Code));
            for (int V : {1, 1, 10}) S.WriteSmallIntEmpty(V);
        } else {
            S.WriteInteger(Integer(Code) + (Layout == 2 ? 10000 : 0));
            for (int V : {1, 1, 10}) S.WriteInteger(V);
        }
    };
    // A collection's only element follows right behind its header, so nesting is just one header
    // after another. The item counts as a level: Depth 1 is the item alone, Depth 3 is two headers
    // and the item.
    for (int I = 0; I < Depth - 1; ++I) Header(150);
    TTestItem Item(7);
    switch (Layout) {
    case 0: S.WriteObject(&Item); break;
    case 1: S.WriteObject16(&Item); break;
    default: S.WriteObjectEx(&Item); break;
    }
    return StreamBytes(S);
}

TStreamableObject* ReadIn(int Layout, TObjectStream& S) {
    // Pairs each layout with the reader for the writer used above; the object returned belongs to
    // the caller.
    return Layout == 0 ? S.ReadObject() : Layout == 1 ? S.ReadObject16() : S.ReadObjectEx();
}

TEST(ObjectStream, ObjectsNestDownToTheLimitAndNoDeeper) {
    RegisterTestStreamClasses();
    // The limit itself must pass and one level more must fail; the last case goes far beyond it.
    struct {
        int Depth;
        bool Read;
    } Cases[] = {{1, true}, {MaxObjectNesting, true}, {MaxObjectNesting + 1, false}, {100000, false}};
    for (int Layout : {0, 1, 2}) {
        for (const auto& C : Cases) {
            SCOPED_TRACE(testing::Message() << "layout " << Layout << ", depth " << C.Depth);
            // Compared again after both rounds, so an item left behind by a successful or a
            // refused read is noticed.
            const int LiveBefore = TTestItem::Live;
            TObjectStream S;
            // Twice in a row: a refused read leaves the stream's count of levels as it found it.
            const QByteArray One = NestedCollections(Layout, C.Depth);
            FillStream(S, One + One);
            for (int Round = 0; Round < 2; ++Round) {
                // Set explicitly, because a refused read stops somewhere inside the first copy.
                S.SetPosition(Round * One.size());
                if (C.Read) {
                    // Frees the whole tree at the end of the round.
                    std::unique_ptr<TStreamableObject> Obj(ReadIn(Layout, S));
                    EXPECT_EQ(S.GetPosition(), (Round + 1) * One.size());
                    TStreamableObject* Inner = Obj.get();
                    // Steps through Depth - 1 collections, after which Inner must be the item.
                    for (int Level = 1; Level < C.Depth; ++Level) {
                        auto* Coll = dynamic_cast<TObjectCollection*>(Inner);
                        ASSERT_TRUE(Coll && Coll->Count() == 1);
                        Inner = static_cast<TStreamableObject*>(Coll->At(0));
                    }
                    ASSERT_TRUE(dynamic_cast<TTestItem*>(Inner));
                    EXPECT_EQ(static_cast<TTestItem*>(Inner)->Key, 7);
                } else {
                    try {
                        // The delete matters only if the read wrongly succeeds; the failure is
                        // then reported without leaving the object behind.
                        delete ReadIn(Layout, S);
                        ADD_FAILURE() << "read";
                    } catch (const EObjectStream& E) {
                        EXPECT_EQ(E.ErrorCode(), -17);
                        EXPECT_EQ(E.Message(), QStringLiteral("Obiekty w strumieniu są zagnieżdżone głębiej niż %1 poziomów.")
                                                   .arg(MaxObjectNesting));
                    }
                }
            }
            EXPECT_EQ(TTestItem::Live, LiveBefore);
        }
    }
}

// ---- Messages ----

TEST(ObjectStream, ErrorMessagesComeFromTheStringTable) {
    EXPECT_EQ(EObjectStream(-1, {"TFoo"}).Message(), "Attempt to register TFoo with registration code 0");
    EXPECT_EQ(EObjectStream(-4, {"TA", "TB", 150}).Message(),
              "Attempt to register TA and TB under the same registration code 150");
    EXPECT_EQ(EObjectStream(-6, {-1}).Message(), "Attempt to read unregistered class -1 from stream");
    EXPECT_EQ(EObjectStream(-12, {"TA", "TB"}).Message(), "Got TA but expected TB");
    // A code without a message of its own gets the general text with the number filled in, and
    // ErrorCode still returns the original -99.
    EXPECT_EQ(EObjectStream(-99, {}).Message(), "Nieznany błąd -99 w obiekcie TObjectStream.");
    EXPECT_EQ(EObjectStream(-99, {}).ErrorCode(), -99);
    // Codes -1 to -12 map onto consecutive string ids: 20014 + 1 = 20015 up to 20014 + 12 = 20026.
    for (Integer Code = -1; Code >= -12; --Code) EXPECT_EQ(EObjectStream::MessageId(Code), 20014 - Code);
}

}  // namespace
