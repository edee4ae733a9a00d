// The application's message box on a real display at 96 dpi: the whole text shows, wrapped as the box's
// font needs, however long it is (a box that measured its text in one font and drew it in another cut
// it after the first line). The box is closed by a real click on its button.
#include "TestSkips.h"
#include "XvfbSupport.h"
#include "XvfbWaits.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include "TestPaths.h"

TEST(XvfbMessageBox, TheWholeTextShowsWrappedInTheBox) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_MISSING() << "xdotool is not installed";
    const QStringList Texts{
        QStringLiteral("Szukany ciąg znaków 'Łącznik' nie został znaleziony."),
        QStringLiteral("Liczba stron wydruku: 3:2. Pomoc do pola opisuje, jak wypełnić komórkę tabeli, "
                       "które symbole katalogu są dozwolone i co oznaczają kolejne kolumny zestawienia."),
    };
    struct TSeen {
        QList<int> Client, Ink;
        QByteArray Shot;
        bool Closed = false;
    };
    std::vector<TSeen> Seen;
    const TXvfbRun Run = RunOnXvfb(
        BuiltProgram(ArdPath::WindowsBoxes),
        {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-dpi"), QStringLiteral("96")},
        {}, [&](const TXvfbSession& S) {
            for (const QString& Text : Texts) {
                const qsizetype From = S.Output->size();
                S.Demo->write("box " + Text.toUtf8() + '\n');
                if (!S.WaitFor("INK", 10000)) return;
                TSeen One;
                One.Client = OutputNumbers(S.Output->mid(From), "CLIENT");
                One.Ink = OutputNumbers(S.Output->mid(From), "INK");
                if (One.Client.size() != 4) return;
                // Once the box's face fills most of its client area on the screen and it settled.
                const QRect Client(QPoint(One.Client[0], One.Client[1]), QPoint(One.Client[2] - 1, One.Client[3] - 1));
                One.Shot = SettledScreen(S, [&](const TXwdImage& I) {
                    const TPaintCount P = CountPaint(I, Client, ScreenRgb(clBtnFace));
                    return P.Background * 2 > P.All ? 1 : 0;
                }, 10000 * XvfbWaitScale());
                // OK, the only button, at the middle of the bottom.
                const QString X = QString::number((One.Client[0] + One.Client[2]) / 2);
                const QString Y = QString::number(One.Client[3] - 12 - 11);
                S.Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), X, Y,
                                                   QStringLiteral("click"), QStringLiteral("1")});
                One.Closed = S.WaitFor("CLOSED", 10000);
                Seen.push_back(One);
                if (!One.Closed) return;
            }
        });
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Errors.toStdString();
    ASSERT_EQ(Seen.size(), std::size_t(Texts.size())) << Run.Output.toStdString() << Run.Errors.toStdString();
    for (std::size_t I = 0; I < Seen.size(); ++I) {
        SCOPED_TRACE(Texts[int(I)].toStdString());
        const TSeen& One = Seen[I];
        EXPECT_TRUE(One.Closed);
        ASSERT_EQ(One.Ink.size(), 2);
        TXwdImage Img;
        ASSERT_TRUE(Img.Read(One.Shot));
        // The text's dark pixels above the button row, as many as the text drawn whole has.
        const QRect Text(QPoint(One.Client[0], One.Client[1]), QPoint(One.Client[2] - 1, One.Client[3] - 1 - 12 - 23 - 4));
        int Ink = 0, Rows = 0;
        for (int Y = Text.top(); Y <= Text.bottom(); ++Y) {
            bool Any = false;
            for (int X = Text.left(); X <= Text.right(); ++X) {
                const QRgb P = Img.Pixel(X, Y);
                if (qRed(P) + qGreen(P) + qBlue(P) < 300) {
                    ++Ink;
                    Any = true;
                }
            }
            Rows += Any;
        }
        // Exactly the reference's: the same process draws both in the same font, and the screen file
        // shows the box's pixels as it painted them.
        EXPECT_EQ(Ink, One.Ink[0]) << "rows " << Rows << " of " << One.Ink[1];
        EXPECT_EQ(Rows, One.Ink[1]);
    }
}
