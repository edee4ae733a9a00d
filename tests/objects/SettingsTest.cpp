/*
 * Runs the settings stores over a registry kept in a test folder, then drives the file dialog
 * helper with answers queued in a test sink. The fixture sets folder and log before it creates the
 * stores; the tests write and read through functions that name a store by number, 0 lying under
 * the machine root, 1 and 2 under the user root. A read that finds nothing usable gives the
 * caller's default. A failed write returns false and, where the store exists, leaves a line in the
 * log. Restarting drops the stores and reloads the registry, so that the values have to come back
 * from the files.
 */
#include "objects/tools/Settings.h"

#include "ToolsTestSupport.h"

#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>

namespace {
// Stores over a registry of their own in a fresh folder; failed writes are collected.
class SettingsStores : public testing::Test {
protected:
    // Folder and log come first, so that the stores are created over this test's registry and
    // whatever they report lands in Log.
    void SetUp() override {
        SetRegistryFolder(TestTempFolder() + QStringLiteral("/registry"));
        SetSettingsLog([this](const QString& M) { Log.append(M); });
        CreateSettingsStores();
    }
    // Some tests free the stores themselves, so FreeSettingsStores must bear being called twice.
    // The log handler captures this fixture and has to go before the fixture does; the read-only
    // mark and the folder would otherwise carry over into the next test.
    void TearDown() override {
        FreeSettingsStores();
        SetSettingsLog(nullptr);
        SetRegistryRootReadOnly(HKEY_LOCAL_MACHINE, false);
        SetRegistryFolder(QString());
    }
    // The reload falls between freeing and creating, while no store is alive, so a value read
    // afterwards cannot come from a store's own memory.
    void Restart() {
        FreeSettingsStores();
        RegistryReload();
        CreateSettingsStores();
    }
    QStringList Log;
};
}  // namespace

TEST_F(SettingsStores, ValuesRoundTripThroughTheirFilesAcrossARestart) {
    for (Byte Store = 0; Store <= 2; ++Store) {
        const QString Section = QStringLiteral("ControlSize\\F_Cat%1").arg(Store);
        // Several of these Polish letters lie outside Latin-1, so text squeezed through a narrower
        // encoding would not come back equal.
        EXPECT_TRUE(WriteSettingString(QStringLiteral("Zażółć %1").arg(Store), Section, QStringLiteral("S"), Store));
        // 0.1 has no exact binary form and the read below is compared without a tolerance, so the
        // stored form must keep enough digits to give back the same value.
        EXPECT_TRUE(WriteSettingFloat(Section, QStringLiteral("F"), Store, 0.1 + Store));
        EXPECT_TRUE(WriteSettingInt(-7 - Store, Section, QStringLiteral("I"), Store));
        // 65535 is the top of the Word range, and the 200 below would turn negative in a signed
        // byte.
        EXPECT_TRUE(WriteSettingWord(65535, Section, QStringLiteral("W"), Store));
        EXPECT_TRUE(WriteSettingByte(200, Section, QStringLiteral("B"), Store));
        EXPECT_TRUE(WriteSettingBool(true, Section, QStringLiteral("Maximized"), Store));
        // Just the sign bit is set: the lowest Int64, -9223372036854775808.
        EXPECT_TRUE(WriteSettingInt64(Int64(1) << 63, Section, QStringLiteral("ColMask"), Store));
    }
    Restart();
    for (Byte Store = 0; Store <= 2; ++Store) {
        const QString Section = QStringLiteral("ControlSize\\F_Cat%1").arg(Store);
        EXPECT_QEQ(ReadSettingString(Section, QStringLiteral("S"), Store, QString()), QStringLiteral("Zażółć %1").arg(Store));
        // The defaults passed to these reads differ from the stored values, so a read that fell
        // back would fail the comparison.
        EXPECT_EQ(ReadSettingFloat(Section, QStringLiteral("F"), Store, 0), 0.1 + Store);
        EXPECT_EQ(ReadSettingInt(Section, QStringLiteral("I"), Store, 0), -7 - Store);
        EXPECT_EQ(ReadSettingWord(Section, QStringLiteral("W"), Store, 1), 65535);
        EXPECT_EQ(ReadSettingByte(Section, QStringLiteral("B"), Store, 1), 200);
        EXPECT_TRUE(ReadSettingBool(Section, QStringLiteral("Maximized"), Store, false));
        EXPECT_EQ(ReadSettingInt64(Section, QStringLiteral("ColMask"), Store, 0), Int64(1) << 63);
        EXPECT_QEQ(ReadSettingString(Section, QStringLiteral("Missing"), Store, QStringLiteral("def")), "def");
    }
    EXPECT_TRUE(Log.isEmpty());

    // Each store sits under its own key: the edition key of both roots, the product key of the user.
    TRegistry R;
    // Store 1 wrote -7 - 1 = -8, and the integer can be read back here as text.
    ASSERT_TRUE(R.OpenKeyReadOnly(QStringLiteral("Software\\Veltor\\DO16_32_1_0\\ControlSize\\F_Cat1")));
    EXPECT_QEQ(R.ReadString(QStringLiteral("I")), "-8");
    // The leading backslash starts the path at the root again; without it the name would be looked
    // up below the key opened just before.
    ASSERT_TRUE(R.OpenKeyReadOnly(QStringLiteral("\\Software\\Veltor\\DO16_32_1_0_Ardol\\ControlSize\\F_Cat2")));
    R.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(R.OpenKeyReadOnly(QStringLiteral("Software\\Veltor\\DO16_32_1_0_Ardol\\ControlSize\\F_Cat0")));
    // Store 2 wrote under the user root, so its section must not turn up under the machine root,
    // even though both use the same edition key.
    EXPECT_FALSE(R.KeyExists(QStringLiteral("\\Software\\Veltor\\DO16_32_1_0_Ardol\\ControlSize\\F_Cat2")));
    EXPECT_TRUE(QFileInfo::exists(RegistryFileName(HKEY_LOCAL_MACHINE)));
}

// Text is stored through the string writer and read as Int64. Hexadecimal may start with 0x, 0X or
// $, with digits in either case; a bare prefix, a stray letter, an empty text or a fraction gives
// the default -1. Sixteen F digits set all 64 bits, which as a signed number is -1 too.
TEST_F(SettingsStores, NarrowAndInt64ReadsFallBackToTheDefault) {
    struct {
        const char* Stored;
        Int64 Expected;
    } const Int64Cases[] = {{"0xFF", 255}, {"0XfF", 255}, {"$FF", 255}, {"0x", -1}, {"$", -1}, {"12", 12},
                            {"-12", -12}, {"0xFFFFFFFFFFFFFFFF", -1}, {"x12", -1}, {"", -1}, {"1.5", -1}};
    for (const auto& C : Int64Cases) {
        WriteSettingString(QString::fromUtf8(C.Stored), QStringLiteral("Tab"), QStringLiteral("ColMask"), 1);
        EXPECT_EQ(ReadSettingInt64(QStringLiteral("Tab"), QStringLiteral("ColMask"), 1, -1), C.Expected) << C.Stored;
    }
    EXPECT_EQ(ReadSettingInt64(QStringLiteral("Tab"), QStringLiteral("Missing"), 1, 77), 77);

    // A number outside the narrow type gives the default 9 instead of being cut down: 300 fits a
    // Word but not a Byte, where truncation would give 44, and 70000 would become 4464 as a Word.
    // 255 and 0 are the ends of the Byte range and must pass.
    struct {
        Integer Stored;
        Word W;
        Byte B;
    } const NarrowCases[] = {{300, 300, 9}, {70000, 9, 9}, {-1, 9, 9}, {255, 255, 255}, {0, 0, 0}};
    for (const auto& C : NarrowCases) {
        WriteSettingInt(C.Stored, QStringLiteral("Tab"), QStringLiteral("N"), 1);
        EXPECT_EQ(ReadSettingWord(QStringLiteral("Tab"), QStringLiteral("N"), 1, 9), C.W) << C.Stored;
        EXPECT_EQ(ReadSettingByte(QStringLiteral("Tab"), QStringLiteral("N"), 1, 9), C.B) << C.Stored;
    }
}

// Another program (or an older edition) may have stored a value as a number or as bytes: a number
// reads as text and as Int64 just as it reads as an integer; bytes give the default everywhere.
TEST_F(SettingsStores, NumbersReadAsTextAndInt64AndUnreadableValuesGiveTheDefault) {
    // The values go in through TRegistry itself, because the settings writers are not what is
    // tested here. FileName gives the store's key, so the section Tab is opened right below it.
    TRegistry R;
    ASSERT_TRUE(R.OpenKey(GetSettingsStore(1)->FileName() + QStringLiteral("\\Tab"), true));
    R.WriteInteger(QStringLiteral("Num"), -42);
    const char Bytes[3] = {1, 2, 3};
    R.WriteBinaryData(QStringLiteral("Bin"), Bytes, 3);
    R.CloseKey();
    const QString Tab = QStringLiteral("Tab");
    EXPECT_EQ(ReadSettingInt(Tab, QStringLiteral("Num"), 1, 5), -42);
    EXPECT_QEQ(ReadSettingString(Tab, QStringLiteral("Num"), 1, QStringLiteral("def")), "-42");
    EXPECT_EQ(ReadSettingInt64(Tab, QStringLiteral("Num"), 1, 5), -42);
    EXPECT_EQ(ReadSettingInt(Tab, QStringLiteral("Bin"), 1, 5), 5);
    EXPECT_QEQ(ReadSettingString(Tab, QStringLiteral("Bin"), 1, QStringLiteral("def")), "def");
    EXPECT_EQ(ReadSettingInt64(Tab, QStringLiteral("Bin"), 1, 5), 5);
    // The default is true, so bytes taken for false would be noticed.
    EXPECT_EQ(ReadSettingBool(Tab, QStringLiteral("Bin"), 1, true), true);
}

// A store number without a store behind it gives a null pointer, a false write and the default on
// reading. The same must hold for a real store once the stores are freed.
TEST_F(SettingsStores, StoreThreeAndStoresThatDoNotExistGiveTheDefault) {
    EXPECT_EQ(GetSettingsStore(3), nullptr);
    EXPECT_EQ(GetSettingsStore(7), nullptr);
    ASSERT_NE(GetSettingsStore(1), nullptr);
    EXPECT_QEQ(GetSettingsStore(1)->FileName(), "Software\\Veltor\\DO16_32_1_0");
    EXPECT_FALSE(WriteSettingInt(5, QStringLiteral("S"), QStringLiteral("I"), 3));
    EXPECT_EQ(ReadSettingInt(QStringLiteral("S"), QStringLiteral("I"), 3, 42), 42);
    EXPECT_QEQ(ReadSettingString(QStringLiteral("S"), QStringLiteral("I"), 9, QStringLiteral("d")), "d");
    EXPECT_TRUE(Log.isEmpty());  // store 3 is no store: nothing to report

    WriteSettingInt(5, QStringLiteral("S"), QStringLiteral("I"), 1);
    FreeSettingsStores();
    EXPECT_EQ(GetSettingsStore(1), nullptr);
    // The 5 written above is in the registry, yet with the store gone the read gives 42.
    EXPECT_EQ(ReadSettingInt(QStringLiteral("S"), QStringLiteral("I"), 1, 42), 42);
    EXPECT_FALSE(WriteSettingInt(6, QStringLiteral("S"), QStringLiteral("I"), 1));
}

TEST_F(SettingsStores, WritesWithoutRightsFailQuietlyIntoTheLog) {
    // Written while the root still takes writes, so that there is a value to read later. The
    // stores are then freed and created again under the read-only mark, as in a program started
    // without the rights.
    WriteSettingInt(11, QStringLiteral("Machine"), QStringLiteral("Value"), 0);
    FreeSettingsStores();
    SetRegistryRootReadOnly(HKEY_LOCAL_MACHINE, true);
    CreateSettingsStores();

    // The machine's settings can still be read, but not written.
    EXPECT_EQ(ReadSettingInt(QStringLiteral("Machine"), QStringLiteral("Value"), 0, 0), 11);
    EXPECT_FALSE(WriteSettingInt(12, QStringLiteral("Machine"), QStringLiteral("Value"), 0));
    EXPECT_FALSE(WriteSettingBool(true, QStringLiteral("Machine"), QStringLiteral("Flag"), 0));
    // Two refused writes, one entry for each. This is an ASSERT because Log[0] is read next.
    ASSERT_EQ(Log.size(), 2);
    EXPECT_TRUE(Log[0].contains(QStringLiteral("Machine\\Value"))) << Utf8(Log[0]);
    // The refused 12 has not replaced the 11, not even for reads in the same session.
    EXPECT_EQ(ReadSettingInt(QStringLiteral("Machine"), QStringLiteral("Value"), 0, 0), 11);
    // The user's stores are not affected.
    EXPECT_TRUE(WriteSettingInt(1, QStringLiteral("User"), QStringLiteral("Value"), 1));
    EXPECT_EQ(Log.size(), 2);
}

// An ordinary file stands where the path needs a folder, so the registry folder cannot be created
// beneath it. This works whatever rights the test runs with, which changing permissions would not.
TEST_F(SettingsStores, AFileThatCannotBeWrittenIsReported) {
    const QString Folder = TestTempFolder();
    QFile Blocker(Folder + QStringLiteral("/blocker"));
    ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
    Blocker.close();
    FreeSettingsStores();
    SetRegistryFolder(Folder + QStringLiteral("/blocker/registry"));
    CreateSettingsStores();
    EXPECT_FALSE(WriteSettingString(QStringLiteral("v"), QStringLiteral("S"), QStringLiteral("I"), 1));
    EXPECT_FALSE(Log.isEmpty());
    // The failed write is not visible to a later read either.
    EXPECT_QEQ(ReadSettingString(QStringLiteral("S"), QStringLiteral("I"), 1, QStringLiteral("def")), "def");
}

TEST(FileDialog, StartsInTheFileFolderAndKeepsAHistory) {
    TSaveDialog Dialog(nullptr);
    TFileDialogTestSink Sink;
    // The trailing slash marks a folder: the dialog starts there and its name becomes the folder
    // plus *.*, as checked below.
    QString FileName = QStringLiteral("/data/rys/");
    Sink.QueueChoice(QStringLiteral("/data/rys/Plan.rys"));
    EXPECT_TRUE(ExecuteFileDialog(FileName, &Dialog, 321, QStringLiteral("Rysunki|*.rys"), QStringLiteral("rys"),
                                  QStringLiteral("Zapisz rysunek")));
    EXPECT_QEQ(FileName, "/data/rys/Plan.rys");
    const TFileDialogRequest& R = Sink.Last();
    EXPECT_EQ(R.Kind, TFileDialogKind::Save);
    EXPECT_QEQ(R.FileName, "/data/rys/*.*");  // a folder opens with every file shown
    EXPECT_QEQ(R.InitialDir, "/data/rys/");
    EXPECT_QEQ(R.Filter, "Rysunki|*.rys");
    EXPECT_QEQ(R.DefaultExt, "rys");
    EXPECT_QEQ(R.Title, "Zapisz rysunek");
    EXPECT_EQ(R.HelpContext, 321);
    EXPECT_EQ(R.Options, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_ENABLESIZING);
    EXPECT_TRUE(R.HistoryCombo);

    // A name with a file part is passed on unchanged, and its folder, C:\, becomes the starting
    // folder.
    Sink.QueueChoice(QStringLiteral("C:\\Inny.rys"));
    FileName = QStringLiteral("C:\\Plan.rys");
    EXPECT_TRUE(ExecuteFileDialog(FileName, &Dialog, 0, QString(), QString(), QString()));
    EXPECT_QEQ(Sink.Last().FileName, "C:\\Plan.rys");
    EXPECT_QEQ(Sink.Last().InitialDir, "C:\\");
    // The history the dialog was shown holds the first choice but not C:\Inny.rys, since a choice
    // is added after the dialog closes.
    EXPECT_EQ(Sink.Last().History, QStringList{QStringLiteral("/data/rys/Plan.rys")});
    // Chosen again in another case: it moves to the front, once.
    Sink.QueueChoice(QStringLiteral("/DATA/rys/plan.rys"));
    EXPECT_TRUE(ExecuteFileDialog(FileName, &Dialog, 0, QString(), QString(), QString()));
    QStringList History;
    for (Integer I = 0; I < Dialog.HistoryList()->Count(); ++I) History.append(Dialog.HistoryList()->Strings(I));
    // Two entries, not three: names are matched without regard to case, and the latest spelling
    // replaces the earlier one.
    EXPECT_EQ(History, (QStringList{QStringLiteral("/DATA/rys/plan.rys"), QStringLiteral("C:\\Inny.rys")}));

    // Cancelled: the name stays.
    Sink.QueueCancel();
    FileName = QStringLiteral("/x/y.rys");
    EXPECT_FALSE(ExecuteFileDialog(FileName, &Dialog, 0, QString(), QString(), QString()));
    EXPECT_QEQ(FileName, "/x/y.rys");
}
