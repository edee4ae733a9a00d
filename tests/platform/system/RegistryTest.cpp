/*
 * Checks the registry classes, whose keys live in one tree per root, shared by the objects of the
 * process and kept in one .reg text file per root. SetRegistryFolder chooses where the files are,
 * and RegistryReload makes the store take its content from them again. A TRegistry needs an open
 * key before it can write values, while a TRegIniFile treats subkeys of its key as sections and
 * stores its values as text. Changes go to the file as they are made, unless a TRegistryBatch
 * holds them back.
 */
#include "platform/system/Registry.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {
// A missing file reads as empty, so the checks for expected text fail on it without a crash.
QByteArray ReadFile(const QString& Name) {
    QFile F(Name);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Creates the folder first, because some tests put a registry file in place before the store has
// made its folder.
void WriteFile(const QString& Name, const QByteArray& Bytes) {
    QDir().mkpath(QFileInfo(Name).absolutePath());
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Bytes);
}

// Every test gets a registry of its own in a fresh folder.
class RegistryStore : public testing::Test {
protected:
    void SetUp() override { SetRegistryFolder(TestTempFolder() + QStringLiteral("/registry")); }
    // The read-only marks and the folder belong to the process, not to the fixture, so they are
    // reset here, where a test that stopped at an ASSERT comes through as well. A null folder name
    // brings back the default place.
    void TearDown() override {
        SetRegistryRootReadOnly(HKEY_LOCAL_MACHINE, false);
        SetRegistryRootReadOnly(HKEY_CURRENT_USER, false);
        SetRegistryFolder(QString());
    }
};
}  // namespace

TEST_F(RegistryStore, EveryValueTypeSurvivesARestartThroughItsFile) {
    // Quotes, backslashes, a line break, a tab and a control character would break a line of the
    // file if they were written as they are, so the text checks the escaping in both directions.
    const QString Awkward = QStringLiteral("Zażółć \"gęślą\" C:\\jaźń\nline\ttab\x01");
    const double Pi = 3.14159265358979;
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end.
    const QByteArray Blob("\x00\xFF\x10 x", 5);
    {
        TRegistry R;
        // The second argument asks for missing keys to be created, here all three levels.
        ASSERT_TRUE(R.OpenKey(QStringLiteral("Software\\Veltor\\Test"), true));
        R.WriteString(QStringLiteral("Text"), Awkward);
        // The null name stands for the unnamed default value of the key, which a .reg file writes
        // as @.
        R.WriteString(QString(), QStringLiteral("unnamed"));
        R.WriteExpandString(QStringLiteral("Path"), QStringLiteral("%HOME%\\x"));
        R.WriteInteger(QStringLiteral("Int"), -2147483647);
        R.WriteBool(QStringLiteral("Flag"), true);
        R.WriteFloat(QStringLiteral("Pi"), Pi);
        R.WriteBinaryData(QStringLiteral("Blob"), Blob);
    }
    EXPECT_TRUE(QFileInfo::exists(RegistryFileName(HKEY_CURRENT_USER)));
    // Makes the store forget its memory, so whatever is read below has come through the file.
    RegistryReload();

    TRegistry R;
    // Key names match in any case, and the leading backslash starts the path at the root instead
    // of the current key.
    ASSERT_TRUE(R.OpenKey(QStringLiteral("\\software\\VELTOR\\test"), false));
    EXPECT_EQ(R.CurrentPath(), QStringLiteral("software\\VELTOR\\test"));  // as given, as the class library keeps it
    EXPECT_EQ(R.ReadString(QStringLiteral("text")), Awkward);
    EXPECT_EQ(R.ReadString(QString()), QStringLiteral("unnamed"));
    // Reading gives the text with %HOME% still in it; only the data type tells it from a plain
    // string.
    EXPECT_EQ(R.ReadString(QStringLiteral("Path")), QStringLiteral("%HOME%\\x"));
    EXPECT_EQ(R.GetDataType(QStringLiteral("Path")), rdExpandString);
    EXPECT_EQ(R.ReadInteger(QStringLiteral("Int")), -2147483647);
    EXPECT_TRUE(R.ReadBool(QStringLiteral("Flag")));
    EXPECT_EQ(R.ReadFloat(QStringLiteral("Pi")), Pi);
    EXPECT_EQ(R.ReadBinaryData(QStringLiteral("Blob")), Blob);

    // Sizes as the registry gives them: a string counts its terminating NUL.
    EXPECT_EQ(R.GetDataSize(QStringLiteral("Text")), Awkward.size() + 1);
    EXPECT_EQ(R.GetDataSize(QStringLiteral("Int")), 4);
    EXPECT_EQ(R.GetDataSize(QStringLiteral("Blob")), 5);
    EXPECT_EQ(R.GetDataSize(QStringLiteral("Missing")), -1);
    QStringList Names;
    R.GetValueNames(Names);
    // Values are listed in the order they were written, the unnamed one included, whereas keys are
    // listed sorted.
    EXPECT_EQ(Names, (QStringList{"Text", "", "Path", "Int", "Flag", "Pi", "Blob"}));
}

TEST_F(RegistryStore, MissingAndMistypedValuesReadAsTheClassLibraryDoes) {
    TRegistry R;
    ASSERT_TRUE(R.OpenKey(QStringLiteral("Software\\T"), true));
    R.WriteInteger(QStringLiteral("Int"), 5);
    R.WriteString(QStringLiteral("Text"), QStringLiteral("5"));

    EXPECT_EQ(R.ReadString(QStringLiteral("Missing")), QString());
    // Filled beforehand, so that a read which fails or finds nothing can be seen to leave the
    // buffer alone.
    char Buffer[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(R.ReadBinaryData(QStringLiteral("Missing"), Buffer, 4), 0);
    EXPECT_EQ(Buffer[0], 'a');
    // Strings and binary data have an empty result for a missing value. The number readers throw
    // instead of giving a 0 that could be taken for a stored one.
    EXPECT_THROW(R.ReadInteger(QStringLiteral("Missing")), ERegistryException);
    EXPECT_THROW(R.ReadBool(QStringLiteral("Missing")), ERegistryException);
    EXPECT_THROW(R.ReadFloat(QStringLiteral("Missing")), ERegistryException);
    // TRegistry converts nothing between types: even the text "5" is not accepted as an integer,
    // nor the integer 5 as a float. TRegIniFile is more lenient.
    EXPECT_THROW(R.ReadInteger(QStringLiteral("Text")), ERegistryException);
    EXPECT_THROW(R.ReadString(QStringLiteral("Int")), ERegistryException);
    EXPECT_THROW(R.ReadFloat(QStringLiteral("Int")), ERegistryException);

    // Eight bytes do not fit the buffer of four. The read throws before it copies anything, so no
    // cut-off data gets out.
    R.WriteBinaryData(QStringLiteral("Big"), QByteArray(8, 'x'));
    EXPECT_THROW(R.ReadBinaryData(QStringLiteral("Big"), Buffer, 4), ERegistryException);
    EXPECT_EQ(Buffer[0], 'a');
}

TEST_F(RegistryStore, KeysResolveRelativeOrFromTheRootAndEnumerateSorted) {
    TRegistry R;
    ASSERT_TRUE(R.OpenKey(QStringLiteral("Software\\Veltor\\"), true));
    ASSERT_TRUE(R.OpenKey(QStringLiteral("Product\\\\ControlSize\\F_Cat"), true));  // relative; empty parts ignored
    EXPECT_EQ(R.CurrentPath(), QStringLiteral("Software\\Veltor\\Product\\ControlSize\\F_Cat"));
    // With the leading backslash the path leaves the current key and is resolved from the root
    // again.
    ASSERT_TRUE(R.OpenKey(QStringLiteral("\\Software\\Veltor"), false));
    EXPECT_TRUE(R.CreateKey(QStringLiteral("beta")));
    EXPECT_TRUE(R.CreateKey(QStringLiteral("Alpha")));
    EXPECT_TRUE(R.CreateKey(QStringLiteral("ALPHA")));  // already there: the case it was made with stays
    QStringList Keys;
    R.GetKeyNames(Keys);
    // Sorted without regard to case, and just the direct children: ControlSize is missing because
    // it lies below Product.
    EXPECT_EQ(Keys, (QStringList{"Alpha", "beta", "Product"}));
    EXPECT_TRUE(R.HasSubKeys());
    EXPECT_TRUE(R.KeyExists(QStringLiteral("product\\controlsize")));
    // The lookup starts at the current key and does not search deeper, so the name without Product
    // before it is not found.
    EXPECT_FALSE(R.KeyExists(QStringLiteral("ControlSize")));
    EXPECT_FALSE(R.OpenKey(QStringLiteral("Nothing"), false));
    EXPECT_EQ(R.CurrentPath(), QStringLiteral("Software\\Veltor"));  // a failed open keeps the key

    R.CloseKey();
    // Zero stands for no open key, and writing a value in that state throws.
    EXPECT_EQ(R.CurrentKey(), 0u);
    EXPECT_THROW(R.WriteInteger(QStringLiteral("X"), 1), ERegistryException);  // no key open
    // A control character is not allowed in a key name; opening answers false even though creation
    // was asked for.
    EXPECT_FALSE(R.OpenKey(QStringLiteral("Bad\x01Name"), true));
}

// Names are found in any case whatever characters they hold; letters beyond ASCII fold as QString's
// upper case does (the sharp s becomes "SS"), and keys enumerate in the order of their folded names.
TEST_F(RegistryStore, KeyNamesFoldInAnyCaseAndSortByTheirFoldedNames) {
    TRegistry R;
    ASSERT_TRUE(R.OpenKey(QStringLiteral("\\Software\\Fold"), true));
    // The underscore and the backquote sort between the upper and the lower case letters in ASCII,
    // so the order shows which way names are folded: in upper case AB comes before A_B, in lower
    // case it would come after.
    const QStringList Made = {QStringLiteral("a_b"), QStringLiteral("A`"), QStringLiteral("Ab"),
                              QStringLiteral("\u00c4rger"), QStringLiteral("Stra\u00dfe"), QStringLiteral("z"),
                              QStringLiteral("Z1"), QStringLiteral("@x")};
    for (const QString& N : Made) ASSERT_TRUE(R.CreateKey(N)) << qPrintable(N);
    QStringList Keys;
    R.GetKeyNames(Keys);
    // The folded names are @X, AB, A_B, A`, STRASSE, Z, Z1 and ÄRGER, compared by character code:
    // @ is 64, just before A at 65, and Ä is 196, behind all of ASCII.
    EXPECT_EQ(Keys, (QStringList{QStringLiteral("@x"), QStringLiteral("Ab"), QStringLiteral("a_b"), QStringLiteral("A`"),
                                 QStringLiteral("Stra\u00dfe"), QStringLiteral("z"), QStringLiteral("Z1"),
                                 QStringLiteral("\u00c4rger")}));
    // Besides case, the table covers paths: a trailing or doubled backslash is ignored, Ab\a_b
    // fails because the two are siblings, and Stras fails because the start of a name is no match.
    const struct {
        const char16_t* Name;
        bool Found;
    } Cases[] = {
        {u"A_B", true},       {u"a`", true},        {u"aB", true},         {u"\u00e4RGER", true},
        {u"STRASSE", true},   {u"strasse", true},   {u"STRA\u00dfE", true}, {u"Z", true},
        {u"z1", true},        {u"@X", true},        {u"A", false},         {u"Ab\\a_b", false},
        {u"ab\\", true},     {u"\\\\Software\\\\fold\\AB", true}, {u"Stras", false}, {u"Z10", false},
    };
    for (const auto& C : Cases) {
        const QString Name = QString::fromUtf16(C.Name);
        EXPECT_EQ(R.KeyExists(Name), C.Found) << qPrintable(Name);
    }
    // Sections of an ini file go the same way, relative or from the root.
    TRegIniFile Ini(QStringLiteral("Software\\fold"));
    // Writing creates the section as a subkey, here Sub below the existing Ab, in spite of the
    // doubled and the trailing backslash.
    Ini.WriteString(QStringLiteral("ab\\\\Sub\\"), QStringLiteral("V"), QStringLiteral("1"));
    // The first two name the same key, relative and from the root. The third starts at the root,
    // where there is no key ab, so it gets the default "-".
    for (const QString& Section : {QStringLiteral("AB\\sub"), QStringLiteral("\\software\\FOLD\\aB\\SUB"),
                                   QStringLiteral("\\ab\\\\sub\\")})
        EXPECT_EQ(Ini.ReadString(Section, QStringLiteral("v"), QStringLiteral("-")),
                  Section.startsWith(QStringLiteral("\\ab")) ? QStringLiteral("-") : QStringLiteral("1"))
            << qPrintable(Section);
    // R sees the key made through Ini at once, since both objects work on the same store.
    EXPECT_TRUE(R.KeyExists(QStringLiteral("Ab\\SUB")));
}

TEST_F(RegistryStore, DeleteAndMoveWorkOnWholeSubtrees) {
    TRegistry R;
    ASSERT_TRUE(R.OpenKey(QStringLiteral("A\\B\\C"), true));
    // The value sits in the deepest key, so finding it after the move shows that the whole subtree
    // went along.
    R.WriteInteger(QStringLiteral("V"), 7);
    ASSERT_TRUE(R.OpenKey(QStringLiteral("\\A"), false));
    R.WriteString(QStringLiteral("Top"), QStringLiteral("t"));

    // The key D does not exist yet and is created on the way. The last argument asks for the
    // source to be deleted, so B is gone afterwards.
    R.MoveKey(QStringLiteral("B"), QStringLiteral("D\\E"), true);
    EXPECT_FALSE(R.KeyExists(QStringLiteral("B")));
    ASSERT_TRUE(R.OpenKey(QStringLiteral("\\A\\D\\E\\C"), false));
    EXPECT_EQ(R.ReadInteger(QStringLiteral("V")), 7);

    ASSERT_TRUE(R.OpenKey(QStringLiteral("\\A"), false));
    // Moving a key below itself would never end or would lose it. The call does nothing and throws
    // nothing, and D is still there to be deleted two lines further down.
    R.MoveKey(QStringLiteral("D"), QStringLiteral("D\\Inside"), false);  // never below itself
    EXPECT_FALSE(R.KeyExists(QStringLiteral("D\\Inside")));
    EXPECT_TRUE(R.DeleteKey(QStringLiteral("D")));
    // The first call took the subtree as well, so a second one has nothing to delete and says so
    // with false.
    EXPECT_FALSE(R.DeleteKey(QStringLiteral("D")));
    EXPECT_FALSE(R.KeyExists(QStringLiteral("D\\E\\C")));
    EXPECT_TRUE(R.DeleteValue(QStringLiteral("top")));
    EXPECT_FALSE(R.ValueExists(QStringLiteral("Top")));

    // A key deleted under an open registry object: reads find nothing, writes fail.
    TRegistry Other;
    ASSERT_TRUE(Other.OpenKey(QStringLiteral("\\A"), false));
    // A single backslash opens the root itself. R steps back to it while Other keeps A open.
    ASSERT_TRUE(R.OpenKey(QStringLiteral("\\"), false));
    EXPECT_TRUE(R.DeleteKey(QStringLiteral("A")));
    EXPECT_FALSE(Other.ValueExists(QStringLiteral("Top")));
    EXPECT_THROW(Other.WriteString(QStringLiteral("Top"), QStringLiteral("x")), ERegistryException);
    // The failed write has not brought the deleted key back.
    EXPECT_FALSE(Other.KeyExists(QStringLiteral("\\A")));
}

TEST_F(RegistryStore, ARootWithoutRightsRefusesWritesAndKeepsItsFile) {
    {
        TRegistry R;
        // The root is chosen before opening, since the path is resolved below it; a new object
        // starts at HKEY_CURRENT_USER.
        R.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(R.OpenKey(QStringLiteral("Software\\Veltor\\Ed"), true));
        R.WriteInteger(QStringLiteral("Kept"), 1);
    }
    // The bytes are kept for comparison: a refused change must not even rewrite the file.
    const QByteArray Before = ReadFile(RegistryFileName(HKEY_LOCAL_MACHINE));
    SetRegistryRootReadOnly(HKEY_LOCAL_MACHINE, true);

    TRegistry R;
    R.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(R.OpenKey(QStringLiteral("Software\\Veltor\\Ed"), true));  // opened for writing: refused
    EXPECT_FALSE(R.OpenKey(QStringLiteral("Software\\Veltor\\New"), true));
    // The same key that was refused for writing opens here, and its values can be read.
    ASSERT_TRUE(R.OpenKeyReadOnly(QStringLiteral("Software\\Veltor\\Ed")));
    EXPECT_EQ(R.ReadInteger(QStringLiteral("Kept")), 1);
    // Refusals come in two ways: writing a value and creating a key throw, while opening for
    // writing and deleting a value return false.
    EXPECT_THROW(R.WriteInteger(QStringLiteral("Kept"), 2), ERegistryException);
    EXPECT_THROW(R.CreateKey(QStringLiteral("Sub")), ERegistryException);
    EXPECT_FALSE(R.DeleteValue(QStringLiteral("Kept")));
    EXPECT_EQ(ReadFile(RegistryFileName(HKEY_LOCAL_MACHINE)), Before);

    // The user's root is a root of its own.
    TRegistry User;
    EXPECT_TRUE(User.OpenKey(QStringLiteral("Software\\Veltor\\Ed"), true));
}

TEST_F(RegistryStore, AFileThatCannotBeWrittenLeavesTheStoreAsItWas) {
    const QString Folder = TestTempFolder();
    WriteFile(Folder + QStringLiteral("/blocker"), "not a folder");
    TRegistry R;
    // This first part runs in a folder that works, so the later failures can be blamed on the
    // change of folder alone.
    ASSERT_TRUE(R.OpenKey(QStringLiteral("Software\\X"), true));
    R.WriteInteger(QStringLiteral("V"), 1);

    // The store's folder now lies below a plain file: nothing can be written there.
    SetRegistryFolder(Folder + QStringLiteral("/blocker/registry"));
    // The same failure to store a new key gives false from OpenKey and an exception from
    // CreateKey.
    EXPECT_FALSE(R.OpenKey(QStringLiteral("\\Software\\X"), true));
    EXPECT_THROW(R.CreateKey(QStringLiteral("\\Software\\X")), ERegistryException);
    EXPECT_FALSE(R.KeyExists(QStringLiteral("\\Software\\X")));  // the failed creation was undone
}

TEST_F(RegistryStore, ReadsAHandWrittenFileAndPicksUpChangesOfAnotherProcess) {
    // The file is in place before the first access, so the store loads it. It mixes a comment, a
    // hex value continued on a second line, a value in no known form, a string given as bytes and
    // a section of another root.
    WriteFile(RegistryFileName(HKEY_CURRENT_USER),
              "Windows Registry Editor Version 5.00\r\n"
              "; written by hand\r\n\r\n"
              "[HKEY_CURRENT_USER\\Software\\Hand]\r\n"
              "\"Name\"=\"Zażółć\"\r\n"
              "@=\"default\"\r\n"
              "\"Num\"=dword:0000002a\r\n"
              "\"Long\"=hex:01,02,\\\r\n"
              "  03,04\r\n"
              "\"Broken\"=what\r\n"
              "\"Wide\"=hex(1):41,00,42,00,00,00\r\n"
              "[HKEY_LOCAL_MACHINE\\Elsewhere]\r\n"
              "\"Ignored\"=\"x\"\r\n");
    TRegistry R;
    ASSERT_TRUE(R.OpenKey(QStringLiteral("Software\\Hand"), false));
    EXPECT_EQ(R.ReadString(QStringLiteral("Name")), QStringLiteral("Zażółć"));
    EXPECT_EQ(R.ReadString(QString()), QStringLiteral("default"));
    // 0x2a is 2 * 16 + 10 = 42.
    EXPECT_EQ(R.ReadInteger(QStringLiteral("Num")), 42);
    // The backslash at the end of the line joins it with the next one, so all four bytes arrive.
    EXPECT_EQ(R.ReadBinaryData(QStringLiteral("Long")), QByteArray("\x01\x02\x03\x04"));
    // The unreadable value is left out by itself; Wide, which follows it, is still loaded.
    EXPECT_FALSE(R.ValueExists(QStringLiteral("Broken")));
    // Type 1 is a string in UTF-16 with the low byte first: 41 00 is A, 42 00 is B, and the
    // closing 00 00 is the terminator, which is not part of the text.
    EXPECT_EQ(R.ReadString(QStringLiteral("Wide")), QStringLiteral("AB"));
    // A section of another root is skipped, not hung below the root this file belongs to.
    EXPECT_FALSE(R.KeyExists(QStringLiteral("\\Elsewhere")));

    // Another process rewrites the file (its size differs): the next read sees it.
    WriteFile(RegistryFileName(HKEY_CURRENT_USER),
              "Windows Registry Editor Version 5.00\r\n\r\n"
              "[HKEY_CURRENT_USER\\Software\\Hand]\r\n"
              "\"Num\"=dword:00000007\r\n");
    // R has kept its key open through the change and still finds it in the newly read tree.
    EXPECT_EQ(R.ReadInteger(QStringLiteral("Num")), 7);
    // The new content replaces the old one; values the file no longer has are not kept from
    // memory.
    EXPECT_FALSE(R.ValueExists(QStringLiteral("Name")));
}

// Rewrites of the same size at once after a read, each a new file renamed over the old one (the way a
// safe writer does, within one tick of the file system's clock): each must be seen by the next read.
TEST_F(RegistryStore, PicksUpSameSizeReplacementsMadeAtOnce) {
    // One digit changes and the length stays the same, so the size cannot give the change away.
    // That holds up to N = 9, where the loop ends.
    const auto Text = [](int N) {
        return QByteArray("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Same]\r\n"
                          "\"Num\"=dword:0000000") +
               QByteArray::number(N) + "\r\n";
    };
    const QString Name = RegistryFileName(HKEY_CURRENT_USER);
    WriteFile(Name, Text(1));
    TRegistry R;
    ASSERT_TRUE(R.OpenKey(QStringLiteral("Software\\Same"), false));
    // This read makes the store take in the first file, so that the loop tests noticing a change
    // and not the first load.
    ASSERT_EQ(R.ReadInteger(QStringLiteral("Num")), 1);
    for (int N = 2; N <= 9; ++N) {
        const QString Other = Name + QStringLiteral(".new");
        WriteFile(Other, Text(N));
        // The C function is used because it replaces an existing target on POSIX systems, where
        // QFile::rename refuses to.
        ASSERT_EQ(::rename(QFile::encodeName(Other).constData(), QFile::encodeName(Name).constData()), 0);
        EXPECT_EQ(R.ReadInteger(QStringLiteral("Num")), N) << N;
    }
}

TEST_F(RegistryStore, WritesReplaceTheFileAndLeaveNoTemporaryFiles) {
    TRegistry R;
    ASSERT_TRUE(R.OpenKey(QStringLiteral("Software\\Veltor\\Keys"), true));
    for (int I = 0; I < 20; ++I) R.WriteInteger(QStringLiteral("V%1").arg(I), I);
    // After twenty writes the folder holds just the file of the root; a temporary file left over
    // from one of them would show up here.
    const QStringList Files = QDir(RegistryFolder()).entryList(QDir::Files);
    EXPECT_EQ(Files, QStringList{QStringLiteral("HKEY_CURRENT_USER.reg")});
    const QByteArray Text = ReadFile(RegistryFileName(HKEY_CURRENT_USER));
    EXPECT_TRUE(Text.startsWith("Windows Registry Editor Version 5.00\r\n"));
    // V0 follows the key line directly, since values keep the order of writing. A dword is written
    // with eight hexadecimal digits.
    EXPECT_TRUE(Text.contains("[HKEY_CURRENT_USER\\Software\\Veltor\\Keys]\r\n\"V0\"=dword:00000000\r\n"));
    // Keys without values are kept too.
    EXPECT_TRUE(Text.contains("[HKEY_CURRENT_USER\\Software]\r\n"));
}

TEST_F(RegistryStore, RegIniFileKeepsSectionsBelowItsKeyAndNumbersAsText) {
    // The constructor opens the key and creates it when it is missing; CurrentPath then gives the
    // path without a leading backslash.
    TRegIniFile Ini(QStringLiteral("Software\\Veltor\\DO16_32_1_0"));
    EXPECT_EQ(Ini.CurrentPath(), QStringLiteral("Software\\Veltor\\DO16_32_1_0"));
    // The section is a path of subkeys below the key of Ini, created with the first value written
    // to it.
    Ini.WriteInteger(QStringLiteral("ControlSize\\F_Cat"), QStringLiteral("Left"), -120);
    Ini.WriteBool(QStringLiteral("ControlSize\\F_Cat"), QStringLiteral("Maximized"), true);
    Ini.WriteString(QStringLiteral("Cat\\DM_CatRad"), QStringLiteral("InitialDir"), QStringLiteral("/tmp/ż"));
    // The sum needs 17 digits as text to come back as the same double, which the exact comparison
    // below demands.
    Ini.WriteFloat(QStringLiteral("Cat\\DM_CatRad"), QStringLiteral("Ratio"), 0.1 + 0.2);
    EXPECT_EQ(Ini.CurrentPath(), QStringLiteral("Software\\Veltor\\DO16_32_1_0"));  // sections do not move the key

    // Forces Again to get its values from the file, not from what Ini left in memory.
    RegistryReload();
    TRegIniFile Again(QStringLiteral("Software\\Veltor\\DO16_32_1_0"));
    EXPECT_EQ(Again.ReadInteger(QStringLiteral("ControlSize\\F_Cat"), QStringLiteral("Left"), 0), -120);
    EXPECT_TRUE(Again.ReadBool(QStringLiteral("ControlSize\\F_Cat"), QStringLiteral("Maximized"), false));
    EXPECT_EQ(Again.ReadString(QStringLiteral("Cat\\DM_CatRad"), QStringLiteral("InitialDir"), QString()),
              QStringLiteral("/tmp/ż"));
    EXPECT_EQ(Again.ReadFloat(QStringLiteral("Cat\\DM_CatRad"), QStringLiteral("Ratio"), 0), 0.1 + 0.2);
    EXPECT_EQ(Again.ReadInteger(QStringLiteral("Nowhere"), QStringLiteral("Left"), 33), 33);
    EXPECT_FALSE(Again.KeyExists(QStringLiteral("Nowhere")));  // reading does not create sections

    // A plain TRegistry on the section's key shows how the values are stored: the integer as the
    // string -120 and the bool as 1.
    TRegistry Raw;
    ASSERT_TRUE(Raw.OpenKey(QStringLiteral("Software\\Veltor\\DO16_32_1_0\\ControlSize\\F_Cat"), false));
    EXPECT_EQ(Raw.GetDataType(QStringLiteral("Left")), rdString);
    EXPECT_EQ(Raw.ReadString(QStringLiteral("Left")), QStringLiteral("-120"));
    EXPECT_EQ(Raw.ReadString(QStringLiteral("Maximized")), QStringLiteral("1"));

    // Integers read from text in any of the forms, or from a number value.
    Raw.WriteInteger(QStringLiteral("Dword"), 77);
    struct {
        const char* Text;
        int32_t Expected;
    } const Cases[] = {{"0x1F", 31}, {"$ff", 255}, {"0xFFFFFFFF", -1}, {"0x", -5}, {"12abc", -5}, {"", -5}, {" 42 ", 42}};
    // The default -5 marks a refused text. 0xFFFFFFFF fills all 32 bits and becomes -1, $ff is 15
    // * 16 + 15 = 255, and the spaces around 42 are ignored. Raw writes and Again reads without a
    // reload, because they share the store.
    for (const auto& C : Cases) {
        Raw.WriteString(QStringLiteral("Probe"), QString::fromUtf8(C.Text));
        EXPECT_EQ(Again.ReadInteger(QStringLiteral("ControlSize\\F_Cat"), QStringLiteral("Probe"), -5), C.Expected) << C.Text;
    }
    // A value stored as a number is accepted too, although TRegIniFile itself writes text.
    EXPECT_EQ(Again.ReadInteger(QStringLiteral("ControlSize\\F_Cat"), QStringLiteral("Dword"), 0), 77);
    Raw.WriteString(QStringLiteral("Comma"), QStringLiteral("2,5"));
    // The decimal comma is read like a point.
    EXPECT_EQ(Again.ReadFloat(QStringLiteral("ControlSize\\F_Cat"), QStringLiteral("Comma"), 0), 2.5);
    Raw.WriteString(QStringLiteral("Comma"), QStringLiteral("inf"));
    // Infinity is not taken as a number, so the default 9 comes back.
    EXPECT_EQ(Again.ReadFloat(QStringLiteral("ControlSize\\F_Cat"), QStringLiteral("Comma"), 9), 9);

    QStringList Names;
    Again.ReadSections(Names);
    // Sections are the direct subkeys, sorted; DM_CatRad and F_Cat lie one level deeper and are
    // not listed.
    EXPECT_EQ(Names, (QStringList{"Cat", "ControlSize"}));
    Again.ReadSection(QStringLiteral("Cat\\DM_CatRad"), Names);
    EXPECT_EQ(Names, (QStringList{"InitialDir", "Ratio"}));
    Again.DeleteKey(QStringLiteral("Cat\\DM_CatRad"), QStringLiteral("Ratio"));
    EXPECT_FALSE(Again.ValueExists(QStringLiteral("Cat\\DM_CatRad"), QStringLiteral("Ratio")));
    // Erasing a section removes its key with everything below it, so Cat\DM_CatRad goes along with
    // Cat.
    Again.EraseSection(QStringLiteral("Cat"));
    EXPECT_FALSE(Again.SectionExists(QStringLiteral("Cat\\DM_CatRad")));
}

// Stands outside the fixture, because the fixture would set a folder of its own while this test is
// about the default one.
TEST(RegistryLocation, TheStoreLivesBelowTheUsersConfigurationFolder) {
    SetRegistryFolder(QString());
    EXPECT_EQ(RegistryFolder(), TestConfigFolder() + QStringLiteral("/ArdDO16_32Server/registry"));
    EXPECT_EQ(RegistryFileName(HKEY_LOCAL_MACHINE), RegistryFolder() + QStringLiteral("/HKEY_LOCAL_MACHINE.reg"));
    {
        TRegistry R;
        ASSERT_TRUE(R.OpenKey(QStringLiteral("Software\\Veltor\\Location"), true));
        R.WriteInteger(QStringLiteral("Probe"), 1);
        // Removes the test's own key from the default store while R still has it open. The file
        // stays, as it also holds the parent keys.
        EXPECT_TRUE(R.DeleteKey(QStringLiteral("\\Software\\Veltor\\Location")));
    }
    EXPECT_TRUE(QFileInfo::exists(RegistryFileName(HKEY_CURRENT_USER)));
}

// Keys go at most 512 levels deep (as on the system modelled): deeper ones are neither created nor read
// from a file, so that writing the file and freeing the tree never recurse without bound.
TEST_F(RegistryStore, KeysDeeperThan512LevelsAreRefusedAndSkippedInFiles) {
    // Builds a relative path of that many keys, all named k: Deep(3) is k\k\k.
    auto Deep = [](int Levels) {
        QStringList Parts;
        for (int I = 0; I < Levels; ++I) Parts << QStringLiteral("k");
        return Parts.join(QLatin1Char('\\'));
    };
    // The section that is far too deep comes first, so the reader has to skip it with its value
    // and still load the ordinary section behind it.
    QByteArray File = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\" + Deep(20000).toUtf8() +
                      "]\r\n\"x\"=\"y\"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Kept]\r\n\"Num\"=dword:00000007\r\n";
    WriteFile(RegistryFileName(HKEY_CURRENT_USER), File);
    TRegistry R;
    EXPECT_FALSE(R.KeyExists(QStringLiteral("\\k")));  // the deep section is skipped whole
    ASSERT_TRUE(R.OpenKey(QStringLiteral("\\Software\\Kept"), false));
    EXPECT_EQ(R.ReadInteger(QStringLiteral("Num")), 7);
    // The 8 is also what the end of the test looks for after a reload, to show that the store
    // could still be written and read with keys at the limit.
    R.WriteInteger(QStringLiteral("Num"), 8);  // the file is written again
    R.CloseKey();

    EXPECT_TRUE(R.OpenKey(QStringLiteral("\\Other\\") + Deep(510), true));  // 511 levels
    R.CloseKey();
    EXPECT_TRUE(R.OpenKey(QStringLiteral("\\Other\\") + Deep(511), true));  // 512: the limit itself
    R.CloseKey();
    // Other is one level itself, so this path has 513 and is refused: false from OpenKey, an
    // exception from CreateKey.
    EXPECT_FALSE(R.OpenKey(QStringLiteral("\\Other\\") + Deep(512), true));
    EXPECT_THROW(R.CreateKey(QStringLiteral("\\Other\\") + Deep(512)), ERegistryException);
    // moving a subtree where it would go deeper than the limit leaves everything in place
    R.MoveKey(QStringLiteral("\\Other"), QStringLiteral("\\Moved\\Here"), true);
    // Other already reaches level 512. As \Moved\Here its top would lie at level 2 instead of 1
    // and its deepest key at 513. The move throws nothing, and the source stays although its
    // deletion was asked for.
    EXPECT_TRUE(R.KeyExists(QStringLiteral("\\Other")));
    EXPECT_FALSE(R.KeyExists(QStringLiteral("\\Moved\\Here")));
    RegistryReload();
    // A key at the limit itself has to pass through the file as well, so reading and creating must
    // agree on the same number.
    EXPECT_TRUE(R.KeyExists(QStringLiteral("\\Other\\") + Deep(511)));
    ASSERT_TRUE(R.OpenKey(QStringLiteral("\\Software\\Kept"), false));
    EXPECT_EQ(R.ReadInteger(QStringLiteral("Num")), 8);
}

TEST_F(RegistryStore, BatchWritesTheFileOnceAtTheEnd) {
    // The fixture's folder is fresh, so this file does not exist until something is written to it.
    const QString File = RegistryFileName(HKEY_CURRENT_USER);
    {
        TRegistryBatch Outer;
        {
            TRegistryBatch Inner;
            TRegistry R;
            ASSERT_TRUE(R.OpenKey(QStringLiteral("Software\\Veltor\\Batch"), true));
            // The values go into the shared tree at once; the batch holds back just the writing of
            // the file.
            for (int I = 0; I < 50; ++I) R.WriteInteger(QStringLiteral("V%1").arg(I), I);
            EXPECT_EQ(R.ReadInteger(QStringLiteral("V49")), 49);  // read back before any write
        }
        // Inner has ended by now, but Outer is still open, so the file must not have appeared yet.
        EXPECT_FALSE(QFileInfo::exists(File));  // only the outermost batch writes
    }
    ASSERT_TRUE(QFileInfo::exists(File));
    // Without the reload the values could come from memory and would say nothing about the file.
    RegistryReload();
    TRegistry R;
    ASSERT_TRUE(R.OpenKey(QStringLiteral("Software\\Veltor\\Batch"), false));
    EXPECT_EQ(R.ReadInteger(QStringLiteral("V0")), 0);
    EXPECT_EQ(R.ReadInteger(QStringLiteral("V49")), 49);
    // A batch that cannot write tells so at Commit and the store reads the file again.
    {
        TRegistryBatch Batch;
        ASSERT_TRUE(R.OpenKey(QStringLiteral("\\Software\\Veltor\\Batch"), false));
        R.WriteInteger(QStringLiteral("V0"), 100);
        // The file has to go first, since a folder cannot be created at a path that is taken. With
        // the folder there, the store cannot put its file in place.
        QFile::remove(File);
        ASSERT_TRUE(QDir().mkpath(File));  // a folder where the file should be
        // Commit reports the failure as a result and does not throw, so the caller has to look at
        // it.
        EXPECT_FALSE(Batch.Commit());
        // The path is free again before Batch is destroyed. The key is still missing at the end,
        // so the refused changes were not written later on either.
        QDir().rmdir(File);
    }
    RegistryReload();
    // Neither the file nor the refused change is left, so the store starts empty: the values
    // stored earlier went with the file removed above.
    EXPECT_FALSE(TRegistry().KeyExists(QStringLiteral("\\Software\\Veltor\\Batch")));
}
