// The layer dialog as a real window, edited with real X input (xdotool): the name cell of "Okna" is
// clicked and "Drzwi" typed, its visibility cell gets "N", and "Wybierz" picks it. The drawing's layers
// change and the picked layer becomes the active one. ARD_XVFB_SCREENSHOT=<file.png> keeps the dialog.
// The delete button's confirmation, a box over the dialog, shows painted.
#include "TestSkips.h"
#include "XvfbSupport.h"
#include "XvfbWaits.h"

#include <gtest/gtest.h>
#include "TestPaths.h"

namespace {

bool ClickAt(const TXvfbSession& S, const QList<int>& At) {
    return At.size() == 2 &&
           S.Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(At[0]),
                                              QString::number(At[1])}) &&
           S.Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
}

bool Key(const TXvfbSession& S, const QString& Name) {
    return S.Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), Name});
}

TEST(XvfbLayers, RenamesAndHidesALayerThenPicksIt) {
    QByteArray Steps;
    const TXvfbRun Run = RunOnXvfb(
        BuiltProgram(ArdPath::LayersDemo),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-dpi"), QStringLiteral("96")},
        {}, [&](const TXvfbSession& S) {
            const QList<int> Name = OutputNumbers(*S.Output, "NAME"), Visible = OutputNumbers(*S.Output, "VISIBLE"),
                             Select = OutputNumbers(*S.Output, "SELECT");
            Steps += ClickAt(S, Name) ? "name " : "no name ";
            Steps += TypeText(S, QStringLiteral("Drzwi")) ? "typed " : "not typed ";
            Steps += ClickAt(S, Visible) ? "visible " : "no visible ";
            Steps += TypeText(S, QStringLiteral("N")) ? "typed " : "not typed ";
            // Back on the row's name cell, which commits the visibility cell.
            Steps += ClickAt(S, Name) ? "row " : "no row ";
            TXwdImage Img;
            if (Img.Read(S.Shot())) Img.SaveIfAsked();
            Steps += ClickAt(S, Select) ? "select " : "no select ";
            Steps += S.WaitFor("DONE", 10000) ? "done" : "not done";
            (void)Key;
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
    const QByteArray& Out = Run.Output;
    EXPECT_TRUE(Out.contains("LAYER Sciany 1 0\n")) << Steps.toStdString() << "\n" << Out.toStdString();
    EXPECT_TRUE(Out.contains("LAYER Drzwi 0 0\n")) << Steps.toStdString() << "\n" << Out.toStdString();
    EXPECT_TRUE(Out.contains("LAYER Opisy 1 0\n")) << Out.toStdString();
    EXPECT_FALSE(Out.contains("LAYER Okna")) << Out.toStdString();
    EXPECT_TRUE(Out.contains("ACTIVE Drzwi\n")) << Steps.toStdString() << "\n" << Out.toStdString();
}

TEST(XvfbLayers, TheDeleteConfirmationShowsPainted) {
    QByteArray Steps;
    QRect Box;
    TXwdImage Shown;
    const TXvfbRun Run = RunOnXvfb(
        BuiltProgram(ArdPath::LayersDemo),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-dpi"), QStringLiteral("96")},
        {}, [&](const TXvfbSession& S) {
            const QList<int> Name = OutputNumbers(*S.Output, "NAME"), Remove = OutputNumbers(*S.Output, "REMOVE"),
                             Select = OutputNumbers(*S.Output, "SELECT");
            Steps += ClickAt(S, Name) ? "name " : "no name ";
            // The screen the box is told from once the click's paint has settled on it.
            const TXwdImage Before = SettledShot(S, [](const TXwdImage&) { return true; });
            if (!Before.Width) return;
            const qsizetype From = S.Output->size();
            Steps += ClickAt(S, Remove) ? "remove " : "no remove ";
            if (!S.WaitFor("BOX ", 10000)) return;
            const QList<int> B = OutputNumbers(S.Output->mid(From), "BOX");
            if (B.size() != 4) return;
            Box = QRect(QPoint(B[0], B[1]), QPoint(B[2] - 1, B[3] - 1));
            // Once the box has come onto the screen and settled.
            Shown = SettledShot(S, [&](const TXwdImage& Now) { return DifferingPixels(Before, Now, Box) > Box.width() * Box.height() / 4; },
                                10000 * XvfbWaitScale());
            // "Nie", the second of the two buttons centred at the foot (75 wide, 6 apart): the layer stays.
            Steps += ClickAt(S, QList<int>{Box.center().x() + 40, Box.bottom() - 12 - 11}) ? "no " : "not no ";
            Steps += ClickAt(S, Select) ? "select " : "no select ";
            Steps += S.WaitFor("DONE", 10000) ? "done" : "not done";
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    ASSERT_FALSE(Box.isEmpty()) << Steps.toStdString() << "\n" << Run.Output.toStdString();
    EXPECT_GT(Box.width(), 150);  // the text and both buttons
    const TPaintCount P = CountPaint(Shown, Box, ScreenRgb(clBtnFace));
    EXPECT_TRUE(P.Painted(50)) << P;
    EXPECT_TRUE(Steps.endsWith(" done")) << Steps.toStdString() << "\n" << Run.Output.toStdString();
    EXPECT_TRUE(Run.Output.contains("LAYER Okna 1 0\n")) << Run.Output.toStdString();
    EXPECT_EQ(Run.ExitCode, 0) << Run.Errors.toStdString();
}

// Two clicks into the same name cell (the second lands in its cell editor) leave the buttons alive:
// "Usuń" asks its question, "Zamknij" closes the dialog.
TEST(XvfbLayers, AfterTwoClicksIntoANameCellTheButtonsWork) {
    struct TCase {
        const char* Button;
        QByteArray Answer;  // what the demo prints once the button took the click
    } Cases[] = {{"REMOVE", "BOX "}, {"CLOSE", "DONE"}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Button);
        QByteArray Steps;
        const TXvfbRun Run = RunOnXvfb(
            BuiltProgram(ArdPath::LayersDemo),
            {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-dpi"), QStringLiteral("96")},
            {}, [&](const TXvfbSession& S) {
                const QList<int> Name = OutputNumbers(*S.Output, "NAME"), Button = OutputNumbers(*S.Output, C.Button);
                // Apart by more than the double-click square, so that the second is a click of its own.
                const QList<int> Beside = Name.size() == 2 ? QList<int>{Name[0] + 12, Name[1]} : QList<int>{};
                Steps += ClickAt(S, Name) && ClickAt(S, Beside) ? "twice " : "not twice ";
                Steps += ClickAt(S, Button) ? "button " : "no button ";
                if (!S.WaitFor(C.Answer, 10000)) {
                    Steps += "dead";
                    // Closed some other way, so that the demo ends.
                    Key(S, QStringLiteral("Escape"));
                    return;
                }
                Steps += "works";
                if (C.Answer == "BOX ") {
                    // "Nie" (the second of the box's two buttons centred at its foot), then "Zamknij".
                    const QList<int> B = OutputNumbers(*S.Output, "BOX");
                    if (B.size() == 4) ClickAt(S, QList<int>{(B[0] + B[2]) / 2 + 40, B[3] - 1 - 12 - 11});
                    ClickAt(S, OutputNumbers(*S.Output, "CLOSE"));
                    S.WaitFor("DONE", 10000);
                }
            });
        if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb is not installed";
        ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
        ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
        EXPECT_EQ(Steps.toStdString(), "twice button works") << Run.Output.toStdString();
        EXPECT_TRUE(Run.Output.contains("LAYER Okna 1 0\n")) << Run.Output.toStdString();
    }
}

}  // namespace
