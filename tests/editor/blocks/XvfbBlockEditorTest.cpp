// The block item editor edited with real X input under Xvfb: "Skaluj blok" opens the scaling dialog,
// "Powiększ 2 razy" is chosen and OK pressed, the check box "Maluj na szaro niepodł." is clicked; the edited
// copy goes back into the catalogue, which is saved and read again. ARD_XVFB_SCREENSHOT=<file.png>
// keeps the last screenshot.
#include "XvfbSupport.h"

#include "catalog/Cat.h"
#include "editor/blocks/SystemBlocks.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

bool Click(const TXvfbSession& S, const QList<int>& At) {
    return At.size() == 2 &&
           S.Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(At[0]),
                                              QString::number(At[1])}) &&
           S.Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
}

TEST(XvfbBlockEditor, ScalesTheDrawingAndSetsAFlagByXInputThenSaves) {
    QTemporaryDir Dir;
    QProcess P;
    P.start(QStringLiteral("python3"), {QStringLiteral(ARD_SOURCE_DIR "/tools/make_sample_catalogs.py"), Dir.path()});
    ASSERT_TRUE(P.waitForFinished(60000) && P.exitCode() == 0);
    const QString Saved = Dir.filePath(QStringLiteral("saved.sbl"));
    QByteArray Steps;
    const TXvfbRun Run = RunOnXvfb(
        QStringLiteral(ARD_BLOCK_EDITOR_DEMO),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-dpi"), QStringLiteral("96")},
        {{QStringLiteral("ARD_BLOCKS_FOLDER"), Dir.path() + QLatin1Char('/')}, {QStringLiteral("ARD_BLOCKS_SAVE"), Saved}},
        [&](const TXvfbSession& S) {
            const QList<int> Scale = OutputNumbers(*S.Output, "SCALE"), Grayed = OutputNumbers(*S.Output, "GRAYED");
            Steps += Click(S, Scale) ? "scale " : "no scale ";
            if (!S.WaitFor("DIALOG", 10000)) return;
            // The fourth entry, "Powiększ 2 razy", then OK.
            Steps += Click(S, OutputNumbers(*S.Output, "ITEM")) ? "item " : "no item ";
            Steps += Click(S, OutputNumbers(*S.Output, "OK")) ? "ok " : "no ok ";
            Steps += S.WaitFor("SCALED", 10000) ? "scaled " : "not scaled ";
            Steps += Click(S, Grayed) ? "grayed " : "no grayed ";
            TXwdImage Img;
            if (Img.Read(S.Shot())) Img.SaveIfAsked();
        });
    if (Run.ToolsMissing) GTEST_SKIP() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    EXPECT_TRUE(Run.Output.contains("SCALED")) << Steps.toStdString() << Run.Output.toStdString();
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();

    // The saved catalogue holds the edited block: twice the size, its connection points with it, grey.
    TCat Cat(nullptr);
    Cat.LoadFromFile(Saved, TSystemBlocks::BlocksVerInfo(), false, false);
    Cat.ResolveLinks();
    auto* B = dynamic_cast<TBlock*>(Cat.FindBySymbol(QStringLiteral("ZAW_KUL")));
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->Extents, (TRect{-20, -20, 20, 10}));
    ASSERT_EQ(B->ConnectionPoints->Count(), 2);
    EXPECT_EQ(B->ConnectionPoints->Obj(0)->X, -20);
    EXPECT_EQ(B->ConnectionPoints->Obj(1)->X, 20);
    EXPECT_TRUE(B->DrawGrayed()) << Steps.toStdString();
    EXPECT_EQ(Cat.GetCount(), 20);
}

}  // namespace
