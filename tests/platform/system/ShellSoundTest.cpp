// The shell's open call and the sounds, through the hooks that record them instead of reaching the desktop.
#include "platform/system/Shell.h"
#include "platform/system/Sound.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Fixture for the ShellExecute tests. The hook takes the place of the desktop: it keeps each
// request it is handed in Requests and returns Answer as the outcome of the opening.
class ShellTest : public testing::Test {
protected:
    void SetUp() override {
        // The lambda captures this, so the hook must not outlive the fixture; TearDown takes it
        // out again after each test.
        SetShellHook([this](const TShellRequest& R) {
            Requests.push_back(R);
            return Answer;
        });
    }
    void TearDown() override { SetShellHook(nullptr); }
    std::vector<TShellRequest> Requests;
    // Read on each hook call, so a test can turn it to false midway to play a desktop that
    // refuses.
    bool Answer = true;
};

// This hook returns nothing, unlike the shell's, so the results the tests check come from
// PlaySound and MessageBeep themselves.
class SoundTest : public testing::Test {
protected:
    void SetUp() override {
        SetSoundHook([this](const TSoundRequest& R) { Played.push_back(R); });
    }
    void TearDown() override { SetSoundHook(nullptr); }
    std::vector<TSoundRequest> Played;
};
}  // namespace

TEST_F(ShellTest, AddressesAndDocumentsReachTheDesktopAsUrls) {
    const QString Folder = TestTempFolder();
    QFile Doc(Folder + QStringLiteral("/Karta katalogowa.pdf"));
    // The document has to exist, because a missing one gives SE_ERR_FNF and no request; an empty
    // file is enough.
    ASSERT_TRUE(Doc.open(QIODevice::WriteOnly));
    Doc.close();
    struct TCase {
        QString Operation, File, Directory;
        QString Url;
    };
    const TCase Cases[] = {
        {QString(), QStringLiteral("http://www.example.pl"), QString(), QStringLiteral("http://www.example.pl")},
        {QStringLiteral("open"), QStringLiteral("mailto:biuro@example.pl?subject=&body= "), QString(),
         QStringLiteral("mailto:biuro@example.pl?subject=&body= ")},
        {QStringLiteral("OPEN"), Folder + QStringLiteral("/Karta katalogowa.pdf"), QString(),
         QUrl::fromLocalFile(Folder + QStringLiteral("/Karta katalogowa.pdf")).toString()},
        // A relative name is taken in the folder given, with either separator.
        {QString(), QStringLiteral("Karta katalogowa.pdf"), Folder,
         QUrl::fromLocalFile(Folder + QStringLiteral("/Karta katalogowa.pdf")).toString()},
        {QString(), QStringLiteral(".\\Karta katalogowa.pdf"), Folder,
         QUrl::fromLocalFile(Folder + QStringLiteral("/Karta katalogowa.pdf")).toString()},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.File.toStdString());
        // Requests gathers over the whole test, so it is emptied for the count below to speak of
        // this case alone.
        Requests.clear();
        // As in the Windows API, a result above 32 means success and the SE_ERR codes lie at or
        // below it.
        EXPECT_GT(ShellResult(ShellExecute(nullptr, C.Operation, C.File, QString(), C.Directory, SW_SHOWNORMAL)), 32);
        // An assertion that stops the test, since Requests[0] would be out of range on an empty
        // list.
        ASSERT_EQ(Requests.size(), 1u);
        EXPECT_EQ(Requests[0].Url.toString(), C.Url);
        EXPECT_EQ(Requests[0].ShowCmd, SW_SHOWNORMAL);
        // File stays as the caller wrote it and only Url is resolved: ".\Karta katalogowa.pdf"
        // keeps its dot and backslash here, while Url holds the full path.
        EXPECT_EQ(Requests[0].File, C.File);
    }
}

TEST_F(ShellTest, FailuresGiveTheirCodesAndOpenNothing) {
    const QString Folder = TestTempFolder();
    struct TCase {
        QString Operation, File;
        int Code;
    };
    const TCase Cases[] = {
        {QString(), Folder + QStringLiteral("/brak.pdf"), SE_ERR_FNF},
        {QString(), Folder + QStringLiteral("/brak/plik.pdf"), SE_ERR_PNF},
        {QString(), QStringLiteral("file://") + Folder + QStringLiteral("/brak.pdf"), SE_ERR_FNF},
        {QString(), QStringLiteral("   "), SE_ERR_FNF},
        {QStringLiteral("print"), QStringLiteral("http://www.example.pl"), SE_ERR_NOASSOC},
    };
    for (const TCase& C : Cases) {
        EXPECT_EQ(ShellResult(ShellExecute(nullptr, C.Operation, C.File, QString(), QString(), SW_SHOWNORMAL)), C.Code)
            << C.File.toStdString();
    }
    // Nothing clears Requests in the loop, so one check covers every case. Answer is still true
    // here, so the codes cannot come from a refusing hook.
    EXPECT_TRUE(Requests.empty());
    // The desktop that cannot open an address: no handler for it.
    Answer = false;
    EXPECT_EQ(ShellResult(ShellExecute(nullptr, QString(), QStringLiteral("http://x.pl"), QString(), QString(), 1)),
              SE_ERR_NOASSOC);
    // This failure differs from those in the table: the request did reach the hook, and its false
    // became the code.
    EXPECT_EQ(Requests.size(), 1u);
}

TEST_F(SoundTest, MenuSoundsAreSilentAlertsRingAndUnknownNamesFallBackUnlessTold) {
    // SND_NODEFAULT is set here, yet the menu sounds return 1: a known alias that is silent is a
    // success, while an unknown name with the same flag returns 0.
    const uint32_t MenuFlags = SND_ALIAS | SND_NOWAIT | SND_NOSTOP | SND_NODEFAULT | SND_ASYNC;
    struct TCase {
        QString Sound;
        uint32_t Flags;
        int32_t Result;
        bool Audible;
    };
    const TCase Cases[] = {
        {QStringLiteral("MenuPopup"), MenuFlags, 1, false},
        {QStringLiteral("MenuCommand"), MenuFlags, 1, false},
        {QStringLiteral("SystemExclamation"), SND_ALIAS | SND_ASYNC, 1, true},
        {QStringLiteral("systemasterisk"), SND_ALIAS, 1, true},
        {QStringLiteral("NoSuchSound"), SND_ALIAS | SND_NODEFAULT, 0, false},
        {QStringLiteral("NoSuchSound"), SND_ALIAS, 1, true},
        {QStringLiteral("MenuPopup"), SND_FILENAME | SND_NODEFAULT, 0, false},  // a file, not the alias
        {QString(), SND_PURGE, 1, false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Sound.toStdString());
        Played.clear();
        EXPECT_EQ(PlaySound(C.Sound, nullptr, C.Flags), C.Result);
        // Silent and failed calls are recorded too, with Audible false, so a missing record would
        // be an error even for "MenuPopup".
        ASSERT_EQ(Played.size(), 1u);
        EXPECT_FALSE(Played[0].Beep);
        // The record keeps the name asked for, even when the default sound stands in:
        // "NoSuchSound" with SND_ALIAS alone is audible under its own name.
        EXPECT_EQ(Played[0].Sound, C.Sound);
        EXPECT_EQ(Played[0].Flags, C.Flags);
        EXPECT_EQ(Played[0].Audible, C.Audible);
    }
}

TEST_F(SoundTest, MessageBeepNamesTheSoundOfItsIcon) {
    const std::pair<uint32_t, const char*> Cases[] = {
        {0, "SystemDefault"},          {0x10, "SystemHand"},    {0x20, "SystemQuestion"},
        {0x30, "SystemExclamation"},   {0x40, "SystemAsterisk"}, {MB_SIMPLEBEEP, ""},
    };
    for (const auto& [Type, Sound] : Cases) {
        Played.clear();
        EXPECT_EQ(MessageBeep(Type), 1);
        ASSERT_EQ(Played.size(), 1u);
        // PlaySound and MessageBeep report through the same hook; Beep tells them apart, and
        // BeepType carries the type as passed.
        EXPECT_TRUE(Played[0].Beep);
        EXPECT_EQ(Played[0].BeepType, Type);
        EXPECT_EQ(Played[0].Sound, QString::fromLatin1(Sound));
        EXPECT_TRUE(Played[0].Audible);
    }
    // Without the hook, offscreen: nothing to ring, and still no failure.
    SetSoundHook(nullptr);
    EXPECT_EQ(MessageBeep(0), 1);
}
