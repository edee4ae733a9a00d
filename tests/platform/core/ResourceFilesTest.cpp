// The compiled-in files: the walk's list, reading a file through what the walk recorded or without it,
// the form index over files registered at run time, and the class a form's first line names.
#include "platform/core/FormResources.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QResource>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {
// The bytes as Qt's file engine reads them: a way of its own to compare with.
QByteArray EngineBytes(const QString& Path) {
    QFile F(Path);
    if (!F.open(QIODevice::ReadOnly)) return QByteArray();
    return F.readAll();
}

void Be16(QByteArray& A, quint16 V) {
    A.append(char(V >> 8));
    A.append(char(V));
}
void Be32(QByteArray& A, quint32 V) {
    Be16(A, quint16(V >> 16));
    Be16(A, quint16(V));
}

struct TRccFile {
    QString Name;
    QByteArray Bytes;
    bool Compressed = false;
};

// A resource tree as rcc writes it (format 1, nodes of 14 bytes), with the files in one folder :/<Folder>/.
QByteArray RccData(const QString& Folder, std::vector<TRccFile> Files) {
    // A folder's children are searched by the hash of their names.
    std::sort(Files.begin(), Files.end(),
              [](const TRccFile& A, const TRccFile& B) { return qt_hash(A.Name) < qt_hash(B.Name); });
    QByteArray Names, Tree, Data;
    auto AddName = [&Names](const QString& N) {
        const auto At = quint32(Names.size());
        Be16(Names, quint16(N.size()));
        Be32(Names, qt_hash(N));
        for (QChar C : N) Be16(Names, C.unicode());
        return At;
    };
    // The root and the folder, then the files.
    Be32(Tree, 0);
    Be16(Tree, 2);
    Be32(Tree, 1);
    Be32(Tree, 1);
    Be32(Tree, AddName(Folder));
    Be16(Tree, 2);
    Be32(Tree, quint32(Files.size()));
    Be32(Tree, 2);
    for (const TRccFile& F : Files) {
        Be32(Tree, AddName(F.Name));
        Be16(Tree, F.Compressed ? 1 : 0);
        Be16(Tree, 0);  // any territory
        Be16(Tree, 1);  // QLocale::C
        Be32(Tree, quint32(Data.size()));
        const QByteArray Stored = F.Compressed ? qCompress(F.Bytes) : F.Bytes;
        Be32(Data, quint32(Stored.size()));
        Data += Stored;
    }
    QByteArray R("qres");
    const quint32 Header = 20;
    Be32(R, 1);
    Be32(R, Header);
    Be32(R, Header + quint32(Tree.size()));
    Be32(R, Header + quint32(Tree.size() + Data.size()));
    return R + Tree + Data + Names;
}
}  // namespace

// Each file of the walk reads as the file engine reads it, before the walk (straight from the resource
// system), from the walk's record, and from the record again; folders and missing files are null.
TEST(ResourceFiles, WalkedAndUnwalkedFilesReadAlike) {
    const QStringList Files = ApplicationResourceFiles();
    RescanFormResources();  // no walk now: files are read straight from the resource system
    ASSERT_TRUE(Files.contains(QStringLiteral(":/tests/TestModule.dfm")));
    ASSERT_TRUE(Files.contains(QStringLiteral(":/tests/data/StreamResource.bin")));  // a name the walk asks about
    std::vector<QByteArray> Before;
    for (const QString& P : Files) Before.push_back(ResourceFileBytes(P));
    EXPECT_EQ(ApplicationResourceFiles(), Files);
    for (int Pass = 0; Pass < 2; ++Pass)
        for (qsizetype I = 0; I < Files.size(); ++I) {
            const QByteArray Bytes = ResourceFileBytes(Files[I]);
            EXPECT_FALSE(Bytes.isNull()) << Files[I].toStdString();
            EXPECT_EQ(Bytes, EngineBytes(Files[I])) << Files[I].toStdString();
            EXPECT_EQ(Bytes, Before[std::size_t(I)]) << Files[I].toStdString();
        }
    for (const char* Missing : {":/tests", ":/tests/", ":/tests/NoSuchFile.dfm", ":/nosuchfolder/x.str", ":"})
        EXPECT_TRUE(ResourceFileBytes(QString::fromLatin1(Missing)).isNull()) << Missing;
}

TEST(ResourceFiles, FilesOnDiskReadWholeAndEmptyOnesAreThere) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString Full = Dir.filePath(QStringLiteral("Full.dfm")), Empty = Dir.filePath(QStringLiteral("Empty.str"));
    for (const auto& [Path, Bytes] : {std::pair{Full, QByteArray("object A: TA\nend\n")}, std::pair{Empty, QByteArray()}}) {
        QFile F(Path);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Bytes);
    }
    EXPECT_EQ(ResourceFileBytes(Full), QByteArray("object A: TA\nend\n"));
    EXPECT_FALSE(ResourceFileBytes(Empty).isNull());
    EXPECT_TRUE(ResourceFileBytes(Empty).isEmpty());
    EXPECT_TRUE(ResourceFileBytes(Dir.filePath(QStringLiteral("Missing.dfm"))).isNull());
}

// Resources registered at run time are read straight away, and indexed once the index is made again;
// two forms of one class are an error, a registered path for the class overrides both; what is
// unregistered is gone after the next rescan.
TEST(ResourceFiles, RescanTakesInResourcesRegisteredAtRunTime) {
    const QByteArray Late = "object LateProbe: TLateProbe\n  Tag = 1\nend\n" + QByteArray(300, ' ') + "\n";
    const QByteArray Twice = "object TwiceProbe: TTwiceProbe\nend\n";
    static const QByteArray Rcc = RccData(QStringLiteral("lateprobe"),
                                          {{QStringLiteral("Late.dfm"), Late, true},
                                           {QStringLiteral("B.dfm"), Twice},
                                           {QStringLiteral("A.dfm"), Twice},
                                           {QStringLiteral("Notes.txt"), QByteArray("notes")},
                                           {QStringLiteral("Upper.DFM"), QByteArray("object UpperProbe: TUpperProbe\nend\n")},
                                           {QStringLiteral("Near.dfn"), QByteArray("object NearProbe: TNearProbe\nend\n")},
                                           {QStringLiteral("dfm"), QByteArray("object BareProbe: TBareProbe\nend\n")}});
    const auto* Data = reinterpret_cast<const uchar*>(Rcc.constData());
    const QString LatePath = QStringLiteral(":/lateprobe/Late.dfm");

    EXPECT_TRUE(FindFormResource(QStringLiteral("TLateProbe")).isEmpty());  // the index is made
    ASSERT_TRUE(QResource::registerResource(Data));
    ASSERT_EQ(QResource(LatePath).compressionAlgorithm(), QResource::ZlibCompression);
    // Not walked: read from the resource system; not indexed until the rescan.
    EXPECT_EQ(ResourceFileBytes(LatePath), Late);
    EXPECT_FALSE(ApplicationResourceFiles().contains(LatePath));
    EXPECT_TRUE(FindFormResource(QStringLiteral("TLateProbe")).isEmpty());

    RescanFormResources();
    const QStringList Files = ApplicationResourceFiles();
    for (const char* P : {":/lateprobe/Late.dfm", ":/lateprobe/A.dfm", ":/lateprobe/B.dfm", ":/lateprobe/Notes.txt"})
        EXPECT_TRUE(Files.contains(QString::fromLatin1(P))) << P;
    EXPECT_EQ(ResourceFileBytes(QStringLiteral(":/lateprobe/Notes.txt")), QByteArray("notes"));
    EXPECT_EQ(FindFormResource(QStringLiteral("tlateprobe")), LatePath);
    // A form file is told by its extension in any case, and only by it.
    EXPECT_EQ(FindFormResource(QStringLiteral("TUpperProbe")), QStringLiteral(":/lateprobe/Upper.DFM"));
    EXPECT_TRUE(FindFormResource(QStringLiteral("TNearProbe")).isEmpty());
    EXPECT_TRUE(FindFormResource(QStringLiteral("TBareProbe")).isEmpty());
    EXPECT_TRUE(Files.contains(QStringLiteral(":/lateprobe/dfm")));
    EXPECT_EQ(FormResourceText(QStringLiteral("TLateProbe")), QString::fromUtf8(Late));
    EXPECT_EQ(FormResourceText(QStringLiteral("TLATEPROBE")), QString::fromUtf8(Late));  // read again
    EXPECT_EQ(ResourceFileBytes(LatePath), Late);
    try {
        FindFormResource(QStringLiteral("TTwiceProbe"));
        ADD_FAILURE() << "two forms of one class";
    } catch (const EResNotFound& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Form resource of TTwiceProbe is ambiguous: :/lateprobe/A.dfm, :/lateprobe/B.dfm"));
    }

    // A class's registered path, here a file on disk, wins over the index and reads as the resource.
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString DiskPath = Dir.filePath(QStringLiteral("Twice.dfm"));
    {
        QFile F(DiskPath);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Twice);
    }
    RegisterFormResource(QStringLiteral("TTwiceProbe"), DiskPath);
    EXPECT_EQ(FindFormResource(QStringLiteral("TTWICEPROBE")), DiskPath);
    EXPECT_EQ(FormResourceText(QStringLiteral("TTwiceProbe")), QString::fromUtf8(ResourceFileBytes(QStringLiteral(":/lateprobe/A.dfm"))));

    ASSERT_TRUE(QResource::unregisterResource(Data));
    RescanFormResources();
    EXPECT_FALSE(ApplicationResourceFiles().contains(LatePath));
    EXPECT_TRUE(FindFormResource(QStringLiteral("TLateProbe")).isEmpty());
    EXPECT_TRUE(FormResourceText(QStringLiteral("TLateProbe")).isNull());
    EXPECT_TRUE(ResourceFileBytes(LatePath).isNull());
}

// A folder at the top that comes with a list of its files (as each library's does, made by the build)
// is taken as listed: the walk does not look into it; the list itself, a hidden name, is no file of it.
// The program's own libraries list every file they hold.
TEST(ResourceFiles, AListedFolderIsTakenAsListed) {
    const QStringList Before = ApplicationResourceFiles();
    EXPECT_TRUE(Before.contains(QStringLiteral(":/platform/res/IDC_MOVE.cur")));
    for (const QString& P : Before) {
        EXPECT_FALSE(P.endsWith(QLatin1String("/.files"))) << P.toStdString();
        EXPECT_FALSE(ResourceFileBytes(P).isNull()) << P.toStdString();  // a list naming a file not there
    }
    static const QByteArray Rcc = RccData(QStringLiteral("listprobe"),
                                          {{QStringLiteral(".files"), QByteArray("Listed.dfm\r\n\n  \nNo/Such.str\n")},
                                           {QStringLiteral("Listed.dfm"), QByteArray("object L: TListedProbe\nend\n")},
                                           {QStringLiteral("Unlisted.dfm"), QByteArray("object U: TUnlistedProbe\nend\n")}});
    const auto* Data = reinterpret_cast<const uchar*>(Rcc.constData());
    ASSERT_TRUE(QResource::registerResource(Data));
    RescanFormResources();
    const QStringList Files = ApplicationResourceFiles();
    EXPECT_TRUE(Files.contains(QStringLiteral(":/listprobe/Listed.dfm")));
    EXPECT_TRUE(Files.contains(QStringLiteral(":/listprobe/No/Such.str")));  // as listed: reads as no file
    EXPECT_TRUE(ResourceFileBytes(QStringLiteral(":/listprobe/No/Such.str")).isNull());
    EXPECT_FALSE(Files.contains(QStringLiteral(":/listprobe/Unlisted.dfm")));
    EXPECT_FALSE(Files.contains(QStringLiteral(":/listprobe/.files")));
    EXPECT_EQ(FindFormResource(QStringLiteral("TListedProbe")), QStringLiteral(":/listprobe/Listed.dfm"));
    EXPECT_TRUE(FindFormResource(QStringLiteral("TUnlistedProbe")).isEmpty());
    ASSERT_TRUE(QResource::unregisterResource(Data));
    RescanFormResources();
    EXPECT_EQ(ApplicationResourceFiles(), Before);
}

TEST(ResourceFiles, FirstLineNamesTheClass) {
    struct TCase {
        const char* Text;
        const char16_t* Class;
    };
    const TCase Cases[] = {
        {"object DM_Cat: TDM_Cat\n  Tag = 1\nend\n", u"TDM_Cat"},
        {"\n \t\r\n  inherited F_X: TF_X [2]\r\n", u"TF_X"},
        {"INLINE Frame1: TFrame1\n", u"TFrame1"},
        {"Object A:TTight", u"TTight"},
        {"object TNoName\n", u"TNoName"},
        {"object A: T_1x9 // rest\n", u"T_1x9"},
        {"object A: TFirst\nobject B: TSecond\n", u"TFirst"},
        {"object A: TA\rB", u"TA"},
        {"object A: 9Lives\n", u"9Lives"},
        {"objectA: TA\n", u""},       // one word
        {"object\tA: TA\n", u""},     // a tab does not end the first word
        {"object  \t\n", u""},
        {"objects A: TA\n", u""},
        {"# object A: TA\n", u""},   // the first line that is not blank names none
        {"end\nobject A: TA\n", u""},
        {"", u""},
        {" \n\t\n", u""},
        {"object A: \n", u""},
        {"object A: -TA\n", u""},
        // Lines beyond ASCII are taken as text: its blanks, a byte order mark, letters that end the name.
        {"\xEF\xBB\xBFobject A: TBom\n", u"TBom"},
        {"\xC2\xA0object A: TNbsp\xC2\xA0\n", u"TNbsp"},
        {"\xE2\x80\x83\n object A: TAfterEmSpace\n", u"TAfterEmSpace"},
        {"object \xC5\x81: T\xC5\x81\xC3\xB3" "d\xC5\xBA\n", u"T"},
        {"inherited \xC5\x81\xC3\xB3" "dka:TX\n", u"TX"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(FormResourceClass(QByteArrayView(C.Text)), QString::fromUtf16(C.Class)) << C.Text;
}
