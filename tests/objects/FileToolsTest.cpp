/*
 * Exercises the file helpers on real files in a temporary folder, and the 16-bit record list
 * headers on a memory stream. The file helpers form one saving path: check that the target is not
 * read-only, pick a free temporary name, write the new content there, then put it in the target's
 * place. The tests follow that order and look at the files left behind as well as at the return
 * values. The last test points the registry at a temporary folder for its own use.
 */
#include "objects/ObjStream.h"
#include "objects/tools/FileTools.h"
#include "objects/tools/Messages.h"
#include "platform/core/MemoryStream.h"
#include "platform/system/Registry.h"

#include "ToolsTestSupport.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// ASSERT_TRUE leaves only this helper, so a test goes on after a failed open, though it is marked
// as failed. The file is closed when F goes out of scope, so the bytes are on hand for the next
// call.
void WriteFile(const QString& Name, const QByteArray& Bytes) {
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Bytes);
}

// A file that cannot be opened reads as empty, so comparing with non-empty content also proves
// that the file exists.
QByteArray ReadFile(const QString& Name) {
    QFile F(Name);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Replaces the whole permission set, which is what removes the write bits.
void MakeReadOnly(const QString& Name) {
    QFile::setPermissions(Name, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

QByteArray Bytes(TObjectStream& S) { return S.Stream()->As<TMemoryStream>()->Bytes(); }
}  // namespace

TEST(FileTools, TemporaryNamesCountUpInTheExtension) {
    const QString Dir = TestTempFolder() + QStringLiteral("/with.dot");
    QDir().mkpath(Dir);
    const QString Target = Dir + QStringLiteral("/data.cat");
    QString Temp;
    MakeTempFileName(Target, Temp);
    EXPECT_QEQ(Temp, Dir + QStringLiteral("/data.TMP"));
    WriteFile(Temp, "x");
    MakeTempFileName(Target, Temp);
    EXPECT_QEQ(Temp, Dir + QStringLiteral("/data.TM1"));
    // With .TMP and .TM1 to .TM9 taken, the next number has two digits and replaces two letters of
    // the extension, giving .T10.
    for (int I = 1; I <= 9; ++I) WriteFile(Dir + QStringLiteral("/data.TM%1").arg(I), "x");
    MakeTempFileName(Target, Temp);
    EXPECT_QEQ(Temp, Dir + QStringLiteral("/data.T10"));

    // No extension: one is added; the folder's dot is not the file's.
    MakeTempFileName(Dir + QStringLiteral("/README"), Temp);
    EXPECT_QEQ(Temp, Dir + QStringLiteral("/README.TMP"));
    MakeUniqueFileName(Dir + QStringLiteral("/a.b"), QStringLiteral(".x"), Temp);
    EXPECT_QEQ(Temp, Dir + QStringLiteral("/a.x"));
    WriteFile(Dir + QStringLiteral("/a.x"), "x");
    MakeUniqueFileName(Dir + QStringLiteral("/a.b"), QStringLiteral(".x"), Temp);
    EXPECT_QEQ(Temp, Dir + QStringLiteral("/a.1"));
    WriteFile(Dir + QStringLiteral("/a.1"), "x");
    for (int I = 2; I <= 9; ++I) WriteFile(Dir + QStringLiteral("/a.%1").arg(I), "x");
    // This extension has one character after the dot, so 1 to 9 replace the "x", and the two
    // digits of 10 take the dot's place as well: "a10".
    MakeUniqueFileName(Dir + QStringLiteral("/a.b"), QStringLiteral(".x"), Temp);
    EXPECT_QEQ(Temp, Dir + QStringLiteral("/a10"));
}

TEST(FileTools, BackupNamesAndRenaming) {
    struct {
        const char* Name;
        const char* Backup;
    } const Cases[] = {
        {"/d/data.cat", "/d/data.~cat"}, {"/d/data.html", "/d/data.~htm"}, {"/d/README", "/d/README.~"},
        {"/d.x/README", "/d.x/README.~"}, {"a.b.c", "a.b.~c"},
    };
    // The "~" goes in front of the extension, of which at most three characters are kept: "html"
    // becomes "~htm". A name without an extension gets ".~".
    for (const auto& C : Cases) EXPECT_QEQ(BackupFileName(QString::fromUtf8(C.Name)), QString::fromUtf8(C.Backup)) << C.Name;

    const QString Dir = TestTempFolder();
    const QString Name = Dir + QStringLiteral("/data.html");
    WriteFile(Name, "new");
    // An older backup is in the way on purpose. QFile::rename does not overwrite an existing file,
    // so a plain rename would fail here.
    WriteFile(Dir + QStringLiteral("/data.~htm"), "older backup");
    EXPECT_TRUE(RenameToBackup(Name));
    EXPECT_FALSE(QFileInfo::exists(Name));
    EXPECT_EQ(ReadFile(Dir + QStringLiteral("/data.~htm")), "new");
    // Nothing to move: the backup there stays.
    EXPECT_FALSE(RenameToBackup(Name));
    EXPECT_EQ(ReadFile(Dir + QStringLiteral("/data.~htm")), "new");
}

TEST(FileTools, AttributesAndTheReadOnlyTest) {
    const QString Dir = TestTempFolder();
    // Starts at 99 to show that a missing file sets the attributes to 0 and does not just return
    // false.
    Integer Attr = 99;
    EXPECT_FALSE(GetFileAttr(Dir + QStringLiteral("/missing.cat"), Attr));
    EXPECT_EQ(Attr, 0);
    const QString Name = Dir + QStringLiteral("/data.cat");
    WriteFile(Name, "x");
    ASSERT_TRUE(GetFileAttr(Name, Attr));
    EXPECT_EQ(Attr & (faReadOnly | faDirectory), 0);
    ASSERT_TRUE(GetFileAttr(Dir, Attr));
    EXPECT_NE(Attr & faDirectory, 0);
    // A wildcard is accepted and succeeds when some file matches, here data.cat.
    ASSERT_TRUE(GetFileAttr(Dir + QStringLiteral("/*.cat"), Attr));
    EXPECT_FALSE(GetFileAttr(Dir + QStringLiteral("/*.none"), Attr));

    TMessageBoxTestSink Sink;
    EXPECT_FALSE(IsReadOnlyFile(Name));
    EXPECT_FALSE(CheckReadOnlyFile(Name));
    // A missing file does not count as read-only, so a first save under a new name can go ahead
    // without a message.
    EXPECT_FALSE(CheckReadOnlyFile(Dir + QStringLiteral("/missing.cat")));
    EXPECT_EQ(Sink.Count(), 0);
    MakeReadOnly(Name);  // the permission bits decide, also for root
    EXPECT_TRUE(IsReadOnlyFile(Name));
    EXPECT_TRUE(CheckReadOnlyFile(Name));
    ASSERT_EQ(Sink.Count(), 1);
    EXPECT_QEQ(Sink.Last().Text, LoadMessageText(10345, {Name}));
    EXPECT_TRUE(Sink.Last().Text.endsWith(QStringLiteral("płycie CD. ")));
    EXPECT_QEQ(Sink.Last().Caption, LoadStr(ErrorTitleId));
}

TEST(FileTools, ReplacingATargetNeverLosesIt) {
    const QString Dir = TestTempFolder();
    const QString Target = Dir + QStringLiteral("/data.cat");
    QString Temp;
    TMessageBoxTestSink Sink;

    // A new file, then a replacement.
    for (const char* Content : {"first", "second"}) {
        ASSERT_FALSE(CheckReadOnlyFile(Target));
        MakeTempFileName(Target, Temp);
        WriteFile(Temp, Content);
        EXPECT_TRUE(ReplaceFileWithTemp(Temp, Target));
        EXPECT_EQ(ReadFile(Target), Content);
        EXPECT_FALSE(QFileInfo::exists(Temp));
    }
    EXPECT_EQ(Sink.Count(), 0);

    // A read-only target: the message, and both files stay as they were.
    MakeTempFileName(Target, Temp);
    WriteFile(Temp, "third");
    MakeReadOnly(Target);
    EXPECT_FALSE(ReplaceFileWithTemp(Temp, Target));
    EXPECT_EQ(ReadFile(Target), "second");
    // The new content survives under the temporary name when the target is read-only, whereas the
    // failed rename below removes it.
    EXPECT_EQ(ReadFile(Temp), "third");
    ASSERT_EQ(Sink.Count(), 1);
    EXPECT_QEQ(Sink.Last().Text, LoadMessageText(10345, {Target}));
    QFile::remove(Temp);

    // A rename that fails (the target is a folder with content): the target is intact, the message is
    // shown and only then the temporary file goes.
    const QString Folder = Dir + QStringLiteral("/folder.cat");
    QDir().mkpath(Folder);
    WriteFile(Folder + QStringLiteral("/inside"), "kept");
    MakeTempFileName(Folder, Temp);
    WriteFile(Temp, "new");
    EXPECT_FALSE(ReplaceFileWithTemp(Temp, Folder));
    EXPECT_EQ(ReadFile(Folder + QStringLiteral("/inside")), "kept");
    EXPECT_FALSE(QFileInfo::exists(Temp));
    ASSERT_EQ(Sink.Count(), 2);
    EXPECT_QEQ(Sink.Last().Text, LoadMessageText(10345, {Folder}));
}

TEST(FileTools, SixteenBitRecordListHeaders) {
    TObjectStream S;
    WriteCollHeader16(S, 3, 10);
    // Three little-endian 16-bit numbers: the count twice, then the size of one record.
    EXPECT_EQ(Bytes(S), QByteArray("\x03\x00\x03\x00\x0A\x00", 6));
    S.Write(QByteArray(30, 'r').constData(), 30);
    S.WriteSmallInt(0x1234);
    S.SetPosition(0);
    // Skipping passes the header and the records, 6 + 3 * 10 = 36, and lands on the 0x1234 marker.
    // ReadCollHeader16 below stops after the 6 header bytes, at the first record.
    EXPECT_EQ(SkipCollection16(S), 3);
    EXPECT_EQ(S.GetPosition(), 36);
    EXPECT_EQ(S.ReadSmallInt(), 0x1234);
    S.SetPosition(0);
    EXPECT_EQ(ReadCollHeader16(S), 3);
    EXPECT_EQ(S.GetPosition(), 6);

    // Delta is unsigned; a damaged negative count moves nothing.
    TObjectStream T;
    // Two headers in a row. The first has count 1 and size 0xFFFF, which must move 65535 forward,
    // past the end of these 12 bytes; read as signed it would move one back. The second, from byte
    // 6, has count -1, and multiplying by it would jump backwards, so the position has to stay
    // right after the header at 12.
    const char Header[] = {1, 0, 1, 0, char(0xFF), char(0xFF), char(0xFF), char(0xFF), 0, 0, char(0xFF), char(0xFF)};
    T.Write(Header, sizeof Header);
    T.SetPosition(0);
    EXPECT_EQ(SkipCollection16(T), 1);
    EXPECT_EQ(T.GetPosition(), 6 + 65535);
    T.SetPosition(6);
    EXPECT_EQ(SkipCollection16(T), -1);
    EXPECT_EQ(T.GetPosition(), 12);
}

TEST(FileTools, SystemQuestions) {
    SetRegistryFolder(TestTempFolder());
    // The old content has to be replaced by an empty string when the registry has no such value.
    String Dir = QStringLiteral("x");
    GetCommonFilesDir(Dir);
    EXPECT_QEQ(Dir, "");
    {
        // The inner block ends R's life before the value is read back through GetCommonFilesDir.
        TRegistry R;
        R.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(R.OpenKey(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"), true));
        R.WriteString(QStringLiteral("CommonFilesDir"), QStringLiteral("/usr/share/common"));
    }
    GetCommonFilesDir(Dir);
    EXPECT_QEQ(Dir, "/usr/share/common");
    SetRegistryFolder(QString());
    EXPECT_EQ(GetWindowsPlatform(), 2);
}
