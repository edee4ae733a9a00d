/*
 * Checks the INI classes against real files in the test folder. TMemIniFile parses a file into
 * memory and puts its changes on disk at UpdateFile, while TIniFile writes with the change itself
 * and looks at the file again when reading. Both keep the text as lines, so comments, odd lines
 * and their order have to survive an edit. That is why several tests compare whole files or line
 * lists, and why others read back through a second object.
 */
#include "platform/system/IniFiles.h"

#include "platform/core/Codec.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <chrono>

namespace {
// A file that cannot be opened gives the same empty array as an empty one, so a comparison with
// expected text fails instead of stopping the test.
QByteArray ReadFile(const QString& Name) {
    QFile F(Name);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Opening for writing alone truncates an existing file, so the bytes become its whole content. The
// destructor of F flushes and closes it before the caller goes on. A failed ASSERT leaves just
// this helper, not the test that called it.
void WriteFile(const QString& Name, const QByteArray& Bytes) {
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Bytes);
}

// One sample for reading and for writing back: spaces around the equals sign, both kinds of
// quotes, a name repeated in other case, a line without an equals sign, comments inside and
// outside a section, and a decimal comma. It goes through AnsiEncode because the tests compare
// bytes, not characters.
const QByteArray Sample = AnsiEncode(QStringLiteral(
    "; head comment\r\n"
    "[Main]\r\n"
    "  Name = Zażółć gęślą  \r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "BarCount=3\r\n"
    "bARcOUNT=99\r\n"
    "no equals sign here\r\n"
    "; inner comment\r\n"
    "\r\n"
    "[Other]\r\n"
    "Hex=0x10\r\n"
    "Float=1,5\r\n"));
}  // namespace

TEST(IniFile, ReadsTheWindowsFormat) {
    const QString Name = TestTempFolder() + QStringLiteral("/sample.ini");
    WriteFile(Name, Sample);
    TMemIniFile Ini(Name);
    // Section and name match in any case, and unquoted spaces around the name and the value are
    // dropped.
    EXPECT_EQ(Ini.ReadString(QStringLiteral("main"), QStringLiteral("name"), QString()), QStringLiteral("Zażółć gęślą"));
    // One pair of enclosing quotes is taken off, and the spaces inside it belong to the value.
    EXPECT_EQ(Ini.ReadString(QStringLiteral("Main"), QStringLiteral("Quoted"), QString()), QStringLiteral("  spaced  "));
    EXPECT_EQ(Ini.ReadString(QStringLiteral("Main"), QStringLiteral("Single"), QString()), QStringLiteral("x"));
    EXPECT_EQ(Ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("BarCount"), -1), 3);  // the first one counts
    EXPECT_EQ(Ini.ReadString(QStringLiteral("Main"), QStringLiteral("Missing"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_EQ(Ini.ReadInteger(QStringLiteral("Other"), QStringLiteral("Hex"), 0), 16);
    EXPECT_EQ(Ini.ReadFloat(QStringLiteral("Other"), QStringLiteral("Float"), 0), 1.5);
    EXPECT_FALSE(Ini.ValueExists(QStringLiteral("Main"), QStringLiteral("no equals sign here")));

    QStringList L;
    Ini.ReadSections(L);
    EXPECT_EQ(L, (QStringList{"Main", "Other"}));
    // L still holds the section names here, so the call has to replace the content, not append to
    // it. The repeated bARcOUNT and the line without an equals sign are not listed.
    Ini.ReadSection(QStringLiteral("Main"), L);
    EXPECT_EQ(L, (QStringList{"Name", "Quoted", "Single", "BarCount"}));
    // Values come as their text: 0x10 is not turned into 16 here.
    Ini.ReadSectionValues(QStringLiteral("Other"), L);
    EXPECT_EQ(L, (QStringList{"Hex=0x10", "Float=1,5"}));
}

TEST(IniFile, TypedValuesReadBackAsWritten) {
    TMemIniFile Ini(TestTempFolder() + QStringLiteral("/typed.ini"));
    struct {
        const char* Text;
        int32_t Expected;
    } const Ints[] = {{"0x1f", 31}, {"$10", 16}, {"0x", -9}, {"-12", -12}, {"12abc", -9}, {"99999999999", -9}, {"", -9}};
    for (const auto& C : Ints) {
        Ini.WriteString(QStringLiteral("S"), QStringLiteral("I"), QString::fromUtf8(C.Text));
        EXPECT_EQ(Ini.ReadInteger(QStringLiteral("S"), QStringLiteral("I"), -9), C.Expected) << C.Text;
    }
    Ini.WriteBool(QStringLiteral("S"), QStringLiteral("B"), true);
    EXPECT_EQ(Ini.ReadString(QStringLiteral("S"), QStringLiteral("B"), QString()), QStringLiteral("1"));
    EXPECT_TRUE(Ini.ReadBool(QStringLiteral("S"), QStringLiteral("B"), false));
    EXPECT_TRUE(Ini.ReadBool(QStringLiteral("S"), QStringLiteral("Missing"), true));
    // The sum is 0.30000000000000004 as a double. Written with 15 digits it would read back as 0.3
    // and fail the exact comparison, so the text has to carry 17.
    Ini.WriteFloat(QStringLiteral("S"), QStringLiteral("F"), 0.1 + 0.2);
    EXPECT_EQ(Ini.ReadFloat(QStringLiteral("S"), QStringLiteral("F"), 0), 0.1 + 0.2);
    // Reading strips outer spaces and one pair of quotes, so writing has to protect values that
    // contain them. The value a=b shows that just the first equals sign splits the line, and the
    // empty one must come back empty, not as the default.
    for (const char* Edge : {"  leading", "trailing ", "\"quoted\"", "'q'", "a=b", ""}) {
        Ini.WriteString(QStringLiteral("S"), QStringLiteral("V"), QString::fromUtf8(Edge));
        Ini.UpdateFile();
        // A second object has to parse the file; asking Ini again would show no more than its
        // memory.
        TMemIniFile Again(Ini.FileName());
        EXPECT_EQ(Again.ReadString(QStringLiteral("S"), QStringLiteral("V"), QStringLiteral("?")), QString::fromUtf8(Edge));
    }
}

TEST(IniFile, WritingBackKeepsCommentsOrderAndEncoding) {
    const QString Name = TestTempFolder() + QStringLiteral("/keep.ini");
    WriteFile(Name, Sample);
    TMemIniFile Ini(Name);
    // The name stands twice in the section: the first line becomes BarCount=4 and bARcOUNT=99
    // stays as it was.
    Ini.WriteString(QStringLiteral("MAIN"), QStringLiteral("BarCount"), QStringLiteral("4"));
    // A new value goes behind the last line of its section that is not blank, so the empty line
    // still separates it from [Other].
    Ini.WriteString(QStringLiteral("Main"), QStringLiteral("Added"), QStringLiteral("ą"));
    Ini.WriteString(QStringLiteral("New"), QStringLiteral("K"), QStringLiteral("v"));
    Ini.DeleteKey(QStringLiteral("Main"), QStringLiteral("Single"));
    Ini.UpdateFile();
    // Untouched lines come back byte for byte, even the spaces around Name, and the new section is
    // put at the end without a blank line before it.
    EXPECT_EQ(ReadFile(Name), AnsiEncode(QStringLiteral(
                                  "; head comment\r\n"
                                  "[Main]\r\n"
                                  "  Name = Zażółć gęślą  \r\n"
                                  "Quoted=\"  spaced  \"\r\n"
                                  "BarCount=4\r\n"
                                  "bARcOUNT=99\r\n"
                                  "no equals sign here\r\n"
                                  "; inner comment\r\n"
                                  "Added=ą\r\n"
                                  "\r\n"
                                  "[Other]\r\n"
                                  "Hex=0x10\r\n"
                                  "Float=1,5\r\n"
                                  "[New]\r\n"
                                  "K=v\r\n")));

    Ini.EraseSection(QStringLiteral("main"));
    Ini.WriteString(QStringLiteral("Other"), QStringLiteral("Arrow"), QStringLiteral("→"));  // not in Windows-1250
    Ini.UpdateFile();
    const QByteArray Bytes = ReadFile(Name);
    // One character outside the code page turns the whole file into UTF-8 with a byte order mark,
    // which tells the next reader the encoding. The head comment stands before the first section,
    // so erasing [Main] leaves it.
    EXPECT_TRUE(Bytes.startsWith("\xEF\xBB\xBF; head comment\r\n[Other]\r\n"));
    TMemIniFile Again(Name);
    EXPECT_EQ(Again.ReadString(QStringLiteral("Other"), QStringLiteral("Arrow"), QString()), QStringLiteral("→"));
    EXPECT_FALSE(Again.SectionExists(QStringLiteral("Main")));
}

TEST(IniFile, NamesAndValuesTheFormatCannotCarryAreRefused) {
    TMemIniFile Ini(TestTempFolder() + QStringLiteral("/bad.ini"));
    struct {
        const char* Section;
        const char* Ident;
        // Each case would read back as something else: a bracket ends the section header early, a
        // line break splits the line, an equals sign in the name moves the split, and a name
        // starting with [ or ; makes the line a header or a comment.
        const char* Value;
    } const Cases[] = {{"S]", "I", "v"}, {"S\n", "I", "v"}, {"S", "", "v"},   {"S", "a=b", "v"},
                       {"S", "[I", "v"}, {"S", ";I", "v"},  {"S", "I", "a\nb"}, {"S", "I", "a\rb"}};
    for (const auto& C : Cases)
        EXPECT_THROW(Ini.WriteString(QString::fromUtf8(C.Section), QString::fromUtf8(C.Ident), QString::fromUtf8(C.Value)),
                     EIniFileException)
            << C.Section << "/" << C.Ident;
    QStringList L;
    // Six of the cases name a valid section, so an empty list also shows that no [S] header was
    // added before the refusal.
    Ini.GetStrings(L);
    EXPECT_TRUE(L.isEmpty());
}

TEST(IniFile, TIniFileWritesThroughAndSeesOtherWriters) {
    const QString Name = TestTempFolder() + QStringLiteral("/live.ini");
    TIniFile A(Name);
    TIniFile B(Name);
    A.WriteInteger(QStringLiteral("Main"), QStringLiteral("Count"), 5);
    // B was made before the value existed, so it can find 5 only by looking at the file again.
    EXPECT_EQ(B.ReadInteger(QStringLiteral("Main"), QStringLiteral("Count"), 0), 5);
    B.WriteString(QStringLiteral("Main"), QStringLiteral("Name"), QStringLiteral("b"));
    EXPECT_EQ(A.ReadString(QStringLiteral("Main"), QStringLiteral("Name"), QString()), QStringLiteral("b"));
    // The write through B has to start from what A had stored, or Count would be lost here.
    EXPECT_EQ(A.ReadInteger(QStringLiteral("Main"), QStringLiteral("Count"), 0), 5);

    WriteFile(Name, "[Main]\r\nCount=6\r\n");
    EXPECT_EQ(A.ReadInteger(QStringLiteral("Main"), QStringLiteral("Count"), 0), 6);
    EXPECT_FALSE(A.ValueExists(QStringLiteral("Main"), QStringLiteral("Name")));
    A.DeleteKey(QStringLiteral("Main"), QStringLiteral("Count"));
    // Deleting the last value of a section leaves its header.
    EXPECT_EQ(ReadFile(Name), QByteArray("[Main]\r\n"));
}

TEST(IniFile, AFailedWriteRaisesAndKeepsWhatTheFileHolds) {
    const QString Folder = TestTempFolder();
    // A plain file where a folder is needed makes opening fail for any user, which permission bits
    // would not do for an administrator.
    WriteFile(Folder + QStringLiteral("/blocker"), "plain file");
    // A file below a plain file can be neither read nor written.
    TIniFile Ini(Folder + QStringLiteral("/blocker/x.ini"));
    EXPECT_THROW(Ini.WriteString(QStringLiteral("S"), QStringLiteral("I"), QStringLiteral("v")), EIniFileException);
    // TIniFile drops a change it could not store, so its answers agree with the disk. TMemIniFile
    // below keeps the change in memory after the same failure.
    EXPECT_EQ(Ini.ReadString(QStringLiteral("S"), QStringLiteral("I"), QStringLiteral("none")), QStringLiteral("none"));

    TMemIniFile Mem(Folder + QStringLiteral("/blocker/y.ini"));
    Mem.WriteString(QStringLiteral("S"), QStringLiteral("I"), QStringLiteral("v"));
    EXPECT_THROW(Mem.UpdateFile(), EIniFileException);
    EXPECT_EQ(Mem.ReadString(QStringLiteral("S"), QStringLiteral("I"), QString()), QStringLiteral("v"));  // still in memory
}

// Files of many sections (large bar layouts hold thousands) keep their order and their text through
// finding, erasing and writing (the speed of finding them is in the benchmarks).
TEST(IniFile, ManySectionsKeepTheirOrderAndText) {
    const QString Name = TestTempFolder() + QStringLiteral("/many.ini");
    const int Count = 16000;
    {
        TMemIniFile Ini(Name);
        for (int I = 0; I < Count; ++I) {
            const QString S = QStringLiteral("Bar%1").arg(I);
            Ini.WriteInteger(S, QStringLiteral("Row"), I);
            Ini.WriteString(S, QStringLiteral("Caption"), QStringLiteral("Pasek %1").arg(I));
        }
        // Asked in other case than written, so the lookup has to fold the names. ASSERT stops at
        // the first miss instead of reporting thousands.
        for (int I = 0; I < Count; ++I) ASSERT_EQ(Ini.ReadInteger(QStringLiteral("BAR%1").arg(I), QStringLiteral("row"), -1), I);
        QStringList Sections;
        Ini.ReadSections(Sections);
        ASSERT_EQ(Sections.size(), Count);
        EXPECT_EQ(Sections.first(), QStringLiteral("Bar0"));
        EXPECT_EQ(Sections.last(), QStringLiteral("Bar%1").arg(Count - 1));
        // As a layout is saved again: every section of its prefix erased, then written anew.
        for (int I = 0; I < Count; I += 2) Ini.EraseSection(QStringLiteral("bar%1").arg(I));
        Ini.UpdateFile();
    }
    TMemIniFile Back(Name);
    QStringList Sections;
    Back.ReadSections(Sections);
    ASSERT_EQ(Sections.size(), Count / 2);
    for (int I = 0; I < Count / 2; ++I) ASSERT_EQ(Sections[I], QStringLiteral("Bar%1").arg(2 * I + 1));
    EXPECT_FALSE(Back.SectionExists(QStringLiteral("Bar0")));
    EXPECT_EQ(Back.ReadString(QStringLiteral("Bar15999"), QStringLiteral("Caption"), QString()), QStringLiteral("Pasek 15999"));
}

// Sections of one name: the first counts for reading and writing, erasing takes them all, and the text
// comes back exactly as read, whatever the case the index was made for.
TEST(IniFile, RepeatedSectionsAndCaseAfterIndexing) {
    const QString Name = TestTempFolder() + QStringLiteral("/repeated.ini");
    // Three headers are the same name when case is ignored, two of them letter for letter. The
    // first letter lies beyond ASCII, so folding ASCII alone would not match them.
    const QByteArray Text = AnsiEncode(QStringLiteral(
        "; head\r\n"
        "[Ąb]\r\n"
        "K=1\r\n"
        "[Other]\r\n"
        "K=o\r\n"
        "  [ąB]  ; the same name in other letters\r\n"
        "K=2\r\n"
        "L=3\r\n"
        "[Ąb]\r\n"
        "K=4\r\n"));
    WriteFile(Name, Text);
    TMemIniFile Ini(Name);
    QStringList Lines;
    Ini.GetStrings(Lines);
    // The lines come without their ends: joining puts a break between them, and the last one is
    // added by hand.
    EXPECT_EQ(AnsiEncode(Lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")), Text);
    QStringList Sections;
    Ini.ReadSections(Sections);
    EXPECT_EQ(Sections, (QStringList{QStringLiteral("Ąb"), QStringLiteral("Other")}));
    EXPECT_EQ(Ini.ReadString(QStringLiteral("ĄB"), QStringLiteral("K"), QString()), QStringLiteral("1"));
    // L stands in the second section of that name only; sections of one name are not merged for
    // reading.
    EXPECT_EQ(Ini.ReadString(QStringLiteral("ąb"), QStringLiteral("L"), QStringLiteral("none")), QStringLiteral("none"));

    // The lookups above went by folded names. From here on [ąB] is a section of its own, so the
    // same file gives K=2 for it and lists it third.
    Ini.SetCaseSensitive(true);
    EXPECT_EQ(Ini.ReadString(QStringLiteral("ąB"), QStringLiteral("K"), QString()), QStringLiteral("2"));
    EXPECT_FALSE(Ini.SectionExists(QStringLiteral("ĄB")));
    Ini.ReadSections(Sections);
    EXPECT_EQ(Sections, (QStringList{QStringLiteral("Ąb"), QStringLiteral("Other"), QStringLiteral("ąB")}));
    Ini.EraseSection(QStringLiteral("Ąb"));  // both of this exact name
    Ini.ReadSections(Sections);
    EXPECT_EQ(Sections, (QStringList{QStringLiteral("Other"), QStringLiteral("ąB")}));

    Ini.SetCaseSensitive(false);
    // Ignoring case again, the name finds the remaining [ąB], and M=5 goes behind its last line.
    Ini.WriteString(QStringLiteral("ĄB"), QStringLiteral("M"), QStringLiteral("5"));  // into the section there
    Ini.WriteString(QStringLiteral("New"), QStringLiteral("K"), QStringLiteral("6"));
    // NEW finds the section just made as New, so K changes from 6 to 7 and no second header
    // appears.
    Ini.WriteString(QStringLiteral("NEW"), QStringLiteral("K"), QStringLiteral("7"));
    Ini.GetStrings(Lines);
    EXPECT_EQ(Lines, (QStringList{QStringLiteral("; head"), QStringLiteral("[Other]"), QStringLiteral("K=o"),
                                  QStringLiteral("  [ąB]  ; the same name in other letters"), QStringLiteral("K=2"),
                                  QStringLiteral("L=3"), QStringLiteral("M=5"), QStringLiteral("[New]"),
                                  QStringLiteral("K=7")}));
    Ini.EraseSection(QStringLiteral("new"));
    EXPECT_FALSE(Ini.SectionExists(QStringLiteral("New")));
    // SetStrings replaces all the text, and names found before must not be found afterwards. The
    // same holds for Clear below.
    Ini.SetStrings({QStringLiteral("[A]"), QStringLiteral("K=8")});
    EXPECT_FALSE(Ini.SectionExists(QStringLiteral("Other")));
    EXPECT_EQ(Ini.ReadString(QStringLiteral("a"), QStringLiteral("K"), QString()), QStringLiteral("8"));
    Ini.Clear();
    EXPECT_FALSE(Ini.SectionExists(QStringLiteral("A")));
    Ini.WriteString(QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("9"));
    Ini.GetStrings(Lines);
    EXPECT_EQ(Lines, (QStringList{QStringLiteral("[A]"), QStringLiteral("K=9")}));
}
