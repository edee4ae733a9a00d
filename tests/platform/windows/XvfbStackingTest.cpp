// The window layer on a real display (Xvfb, no window manager): topmost changed after creation, owned
// windows above their owner, a popup holding the capture that sees a click outside the application, and
// a local loop that ends when the application loses the activation; a window off every monitor is no X
// window until it comes onto one; input the display sent to a window that went before it was taken.
#include "TestSkips.h"
#include "XvfbSupport.h"
#include "XvfbWaits.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include "TestPaths.h"

namespace {
// Client points where two of the three windows overlap: owner (red) and other (green); tool (blue) and
// other; owner and tool.
struct TProbe {
    int X, Y;
};
constexpr TProbe OwnerOther{380, 280}, ToolOther{450, 240}, OwnerTool{330, 200};

struct TSeen {
    QRgb OwnerOther, ToolOther, OwnerTool;
    bool operator==(const TSeen&) const = default;
};

// What the probes show once they show Want: the demo answers before the windows it restacked are painted
// on the display (on a loaded machine, seconds before); what they show then when they never do.
TSeen LookFor(const TXvfbSession& S, const TSeen& Want) {
    TSeen Seen{0, 0, 0};
    ShotWhen(S, [&](const TXwdImage& Img) {
        Seen = {Img.Pixel(OwnerOther.X, OwnerOther.Y), Img.Pixel(ToolOther.X, ToolOther.Y), Img.Pixel(OwnerTool.X, OwnerTool.Y)};
        return Seen == Want;
    });
    return Seen;
}

bool Send(const TXvfbSession& S, const QByteArray& Command, const QByteArray& Answer, int Ms = 5000) {
    S.Demo->write(Command + '\n');
    S.Demo->waitForBytesWritten(1000);
    return S.WaitFor(Answer, Ms);
}

// How the X server has the window of a title: "IsViewable", "IsUnMapped", or empty when there is none.
QString MapState(const QString& Display, const QString& Title) {
    QProcess P;
    P.start(QStringLiteral("xwininfo"), {QStringLiteral("-name"), Title, QStringLiteral("-display"), Display});
    if (!P.waitForFinished(5000) || P.exitCode() != 0) return QString();
    const auto M = QRegularExpression(QStringLiteral("Map State: (\\w+)")).match(QString::fromLocal8Bit(P.readAllStandardOutput()));
    return M.hasMatch() ? M.captured(1) : QStringLiteral("?");
}

QString RootWindow(const QString& Display) {
    QProcess P;
    P.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-display"), Display});
    if (!P.waitForFinished(5000)) return QString();
    const auto M = QRegularExpression(QStringLiteral("Window id: (0x[0-9a-fA-F]+)")).match(QString::fromLocal8Bit(P.readAllStandardOutput()));
    return M.hasMatch() ? M.captured(1) : QString();
}
}  // namespace

TEST(XvfbStackingTest, StackingGrabAndDeactivationOnARealDisplay) {
    const QRgb Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF;  // as the screenshot gives them, without alpha
    struct TWant {
        TSeen Shows;
        const char* When;
    };
    const TWant Want[] = {
        {{Green, Green, Blue}, "as made"},
        {{Red, Blue, Blue}, "owner activated: its tool window comes along, above it"},
        {{Green, Green, Blue}, "other made topmost"},
        {{Red, Blue, Blue}, "other no longer topmost, owner on top"},
    };
    std::vector<TSeen> Seen;
    bool Answered[5] = {};
    QByteArray Outside, LoopEnd;
    const TXvfbRun Run = RunOnXvfb(
        BuiltProgram(ArdPath::WindowsStacking),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")}, {}, [&](const TXvfbSession& S) {
            Seen.push_back(LookFor(S, Want[0].Shows));  // as made: the other form last, on top
            Answered[0] = Send(S, "activate-owner", "OK");
            Seen.push_back(LookFor(S, Want[1].Shows));
            Answered[1] = Send(S, "topmost-other", "OK");
            Seen.push_back(LookFor(S, Want[2].Shows));
            Answered[2] = Send(S, "notopmost-other", "OK");
            Seen.push_back(LookFor(S, Want[3].Shows));
            // A click far from every window of the program reaches the popup through its grab.
            Answered[3] = Send(S, "popup", "GRAB");
            // Its grab comes with its X window, seen once the yellow popup is on the screen.
            ShotWhen(S, [](const TXwdImage& I) { return I.Pixel(750, 550) == 0xFFFF00; }, 5000 * XvfbWaitScale());
            S.Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("900"), QStringLiteral("60"),
                                               QStringLiteral("click"), QStringLiteral("1")});
            S.WaitFor("OUTSIDE", 5000);
            S.WaitFor("OK", 3000);
            // The focus goes elsewhere (the root window): the loop that held the mouse ends.
            Answered[4] = Send(S, "loop", "LOOPING");
            const QString Root = RootWindow(S.Display);
            // Taking the focus away means something only once the program has it.
            PollUntil([&] {
                QByteArray Focused;
                return XdoTool(S, {QStringLiteral("getwindowfocus")}, 5000, &Focused) && !Focused.isEmpty() &&
                       Focused.toULongLong() != Root.toULongLong(nullptr, 0);
            }, 5000 * XvfbWaitScale());
            if (!Root.isEmpty()) S.Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), Root});
            S.WaitFor("LOOP ENDED", 5000);
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    for (bool A : Answered) EXPECT_TRUE(A) << Run.Output.toStdString() << Run.Errors.toStdString();
    ASSERT_EQ(Seen.size(), 4u);
    for (size_t I = 0; I < 4; ++I) {
        SCOPED_TRACE(Want[I].When);
        EXPECT_EQ(Seen[I].OwnerOther, Want[I].Shows.OwnerOther);
        EXPECT_EQ(Seen[I].ToolOther, Want[I].Shows.ToolOther);
        EXPECT_EQ(Seen[I].OwnerTool, Want[I].Shows.OwnerTool);
    }
    EXPECT_TRUE(Run.Output.contains("OUTSIDE 900 60")) << Run.Output.toStdString();
    EXPECT_TRUE(Run.Output.contains("LOOP ENDED INACTIVE")) << Run.Output.toStdString();
}

TEST(XvfbStackingTest, WindowOffEveryMonitorIsMappedOnlyOnceItComesOnOne) {
    const QString Title = QStringLiteral("Daleko");
    QStringList States;
    QRgb Centre[3] = {};
    bool Answered[3] = {};
    const QRgb Cyan = 0x00FFFF;
    // The map state and the centre once they are as Mapped and Shown ask (the demo answers before the
    // display has the window moved and painted); as they are then when they never are. As made there is
    // nothing to wait for: the window must never come.
    auto Look = [&](const TXvfbSession& S, int I, const QString& Mapped, bool Shown) {
        QString State;
        if (I > 0) PollUntil([&] { return (State = MapState(S.Display, Title)) == Mapped; }, 5000 * XvfbWaitScale());
        else State = MapState(S.Display, Title);
        States << State;
        TXwdImage Img;
        if (I > 0) Img.Read(ShotWhen(S, [&](const TXwdImage& Now) { return (Now.Pixel(800, 525) == Cyan) == Shown; }));
        else Img.Read(S.Shot());
        if (Img.Width) Centre[I] = Img.Pixel(800, 525);
    };
    const TXvfbRun Run = RunOnXvfb(
        BuiltProgram(ArdPath::WindowsStacking),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")}, {}, [&](const TXvfbSession& S) {
            Answered[0] = Send(S, "far-make", "OK");
            Look(S, 0, QString(), false);
            Answered[1] = Send(S, "far-on", "OK");
            Look(S, 1, QStringLiteral("IsViewable"), true);
            Answered[2] = Send(S, "far-off", "OK");
            Look(S, 2, QStringLiteral("IsViewable"), false);
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    for (bool A : Answered) EXPECT_TRUE(A) << Run.Output.toStdString() << Run.Errors.toStdString();
    // Made and shown off every monitor: no X window at all; moved on: mapped and painted; off again: still
    // mapped (as any window moved off), out of sight.
    EXPECT_EQ(States, (QStringList{QString(), QStringLiteral("IsViewable"), QStringLiteral("IsViewable")}));
    EXPECT_NE(Centre[0], Cyan);
    EXPECT_EQ(Centre[1], Cyan);
    EXPECT_NE(Centre[2], Cyan);
}

// A dialog closed by Escape, then at once Ctrl+F and a click where the dialog was: the display sent them
// to the dialog, which had its focus and the pointer when they were typed, and the program takes them
// only after the dialog is gone. They reach the focused window and the window under the point, as the
// layer's queue gives every key and click; the click's release is not lost with the dialog (the button
// would stay held). The program takes no events while the input is typed, so the order is certain.
TEST(XvfbStackingTest, InputTypedAheadOfAWindowsGoingReachesTheWindowsThatTakeItThen) {
    QByteArray Answer;
    const TXvfbRun Run = RunOnXvfb(
        BuiltProgram(ArdPath::WindowsStacking),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")}, {}, [&](const TXvfbSession& S) {
            for (int I = 0; I < 2; ++I) {
                const qsizetype From = S.Output->size();
                const QByteArray Ms = QByteArray::number(5000 * XvfbWaitScale());
                if (!Send(S, "typeahead " + Ms, "OK", 3 * 5000)) break;
                const qsizetype At = S.Output->indexOf("TYPEAHEAD", From);
                Answer += S.Output->mid(At, S.Output->indexOf('\n', At) - At) + '\n';
            }
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    // Twice: the second time the first dialog's X window may still be there, retired.
    EXPECT_EQ(Answer, "TYPEAHEAD KEY 1 DOWN 1 UP 1 HELD 0\nTYPEAHEAD KEY 1 DOWN 1 UP 1 HELD 0\n")
        << Run.Output.toStdString() << Run.Errors.toStdString();
}
