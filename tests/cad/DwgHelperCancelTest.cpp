// The wait for the DWG helper: a Cancel of the reading (the notice's "Anuluj") ends it while the helper
// converts, and the time limit counts from the helper's last step, so that a drawing read steadily is
// never taken for a hung helper. Stand-in helpers: one that takes the drawing and never answers, one
// that says a step at a time for longer than the limit and then answers.
#include "CadTestSupport.h"
#include "TestSupport.h"

#include "cad/DwgHelper.h"
#include "cad/DxfDocument.h"

#include <QDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

namespace HelperCancel {

struct THelperSettings {
    QString Folder = DwgHelperFolder();
    QString Node = DwgNodeProgram();
    int Timeout = DwgHelperTimeout();
    ~THelperSettings() {
        StopDwgHelper();
        SetDwgHelperFolder(Folder);
        SetDwgNodeProgram(Node);
        SetDwgHelperTimeout(Timeout);
    }
};

// A helper whose engine runs Steps steps, Pause ms each, saying each, then writes Dxf; Steps < 0 never ends.
QString SteppingHelper(int Steps, int Pause) {
    const QString Folder = TestTempFolder() + QStringLiteral("/stepping");
    for (const char* Package : {"libredwg-web", "libdxfrw-web"}) {
        QDir().mkpath(Folder + "/node_modules/@mlightcad/" + Package);
        WriteAll(Folder + "/node_modules/@mlightcad/" + Package + "/package.json", "{}");
    }
    WriteAll(Folder + "/dwg2dxf.mjs",
             "import fs from 'node:fs';\n"
             "import readline from 'node:readline';\n"
             "const steps = " + QByteArray::number(Steps) + ", pause = " + QByteArray::number(Pause) + ";\n"
             "const dxf = '  0\\nSECTION\\n  2\\nENTITIES\\n  0\\nLINE\\n  8\\n0\\n 10\\n0\\n 20\\n0\\n 11\\n1\\n 21\\n1\\n  0\\nENDSEC\\n  0\\nEOF\\n';\n"
             "readline.createInterface({ input: process.stdin }).on('line', (line) => {\n"
             "  const r = JSON.parse(line);\n"
             "  console.log('@ard-dwg-taken');\n"
             "  let done = 0;\n"
             "  const tick = () => {\n"
             "    if (steps >= 0 && done === steps) {\n"
             "      fs.writeFileSync(r.output, dxf);\n"
             "      console.log('@ard-dwg ' + JSON.stringify({ code: 0, engine: 'libredwg', partial: false, message: '' }));\n"
             "      return;\n"
             "    }\n"
             "    ++done;\n"
             "    if (steps >= 0) console.log('@ard-dwg-step read');\n"
             "    setTimeout(tick, pause);\n"
             "  };\n"
             "  tick();\n"
             "});\n");
    return Folder;
}

const QByteArray Dwg = QByteArray("AC1015") + QByteArray(200, 'x');

}  // namespace HelperCancel

using HelperCancel::Dwg;
using HelperCancel::SteppingHelper;

// "Anuluj" while the helper converts: the reading ends as cancelled (no error to show), the helper that
// was busy with the drawing is ended, and the next reading starts a new one.
TEST(DwgHelperCancel, CancelEndsTheReadingWhileTheHelperConverts) {
    const HelperCancel::THelperSettings Keep;
    ClearDwgCache();
    StopDwgHelper();
    SetDwgHelperFolder(SteppingHelper(-1, 100));
    // The limit is far: only the Cancel can end the wait before it (a wait that missed the Cancel ends
    // in error 22 instead).
    SetDwgHelperTimeout(30000);
    TDxfProgress Progress;
    std::atomic<bool> Pressed{false};
    std::chrono::steady_clock::time_point PressedAt;
    std::thread Press([&] {
        while (DwgHelperBusyProcess() == 0) std::this_thread::yield();
        PressedAt = std::chrono::steady_clock::now();
        Progress.Cancel = true;
        Pressed = true;
    });
    bool Cancelled = false;
    int Error = 0;
    {
        const TDxfProgressScope Scope(&Progress);
        try {
            DwgRead(Dwg);
        } catch (const EDxfCancelled&) {
            Cancelled = true;
        } catch (const EDxfError& E) {
            Error = E.Number();
        }
    }
    const auto Answered = std::chrono::steady_clock::now();
    Press.join();
    EXPECT_TRUE(Pressed);
    // Reported, not asserted: how long the reading took to end after the press.
    std::cout << "[          ] the reading ended "
              << std::chrono::duration_cast<std::chrono::milliseconds>(Answered - PressedAt).count()
              << " ms after the Cancel\n";
    EXPECT_TRUE(Cancelled) << "error " << Error;
    EXPECT_EQ(DwgHelperBusyProcess(), 0);
    // Not remembered as the drawing's fault: read again (by a helper that answers), it reads.
    SetDwgHelperFolder(SteppingHelper(0, 0));
    const int Starts = DwgHelperStarts();
    EXPECT_TRUE(DwgRead(Dwg).Dxf.contains("LINE"));
    EXPECT_EQ(DwgHelperStarts(), Starts + 1);
}

// An engine's step grows with the drawing: every 16 MB of DWG count the limit once more. A silence of
// 8 s under a limit of 4 s ends a small drawing's reading (22) and not that of 48 MB, whose limit is 16 s
// (before, the engines' DXF writing of a million entities the product wrote ran past the 120 s once).
// The margins are seconds wide: the helper's start counts in its first silence, and on a loaded
// machine a start took over a second.
TEST(DwgHelperCancel, TheLimitGrowsWithTheDrawingsSize) {
    const HelperCancel::THelperSettings Keep;
    ClearDwgCache();
    StopDwgHelper();
    SetDwgHelperTimeout(4000);
    SetDwgHelperFolder(SteppingHelper(1, 8000));
    int Error = 0;
    try {
        DwgRead(Dwg + "small");
    } catch (const EDxfError& E) {
        Error = E.Number();
    }
    EXPECT_EQ(Error, ceDwgTimeout);
    ClearDwgCache();
    StopDwgHelper();
    EXPECT_TRUE(DwgRead(QByteArray("AC1015") + QByteArray(48 * 1024 * 1024, 'x')).Dxf.contains("LINE"));
}

// A helper that says its steps goes on past the limit, as long as no step takes longer than it: six
// steps of 1.5 s under a limit of 4 s read whole; one that falls silent for longer is ended (22).
TEST(DwgHelperCancel, TheLimitCountsFromTheHelpersLastStep) {
    const HelperCancel::THelperSettings Keep;
    ClearDwgCache();
    StopDwgHelper();
    SetDwgHelperTimeout(4000);
    SetDwgHelperFolder(SteppingHelper(6, 1500));
    EXPECT_TRUE(DwgRead(Dwg).Dxf.contains("LINE"));
    ClearDwgCache();
    StopDwgHelper();
    SetDwgHelperFolder(SteppingHelper(2, 12000));
    int Error = 0;
    try {
        DwgRead(Dwg + "y");
    } catch (const EDxfError& E) {
        Error = E.Number();
    }
    EXPECT_EQ(Error, ceDwgTimeout);
}
