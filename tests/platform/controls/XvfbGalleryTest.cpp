// The gallery form as a real window on a virtual X display: a screenshot shows its controls painted at
// their places. Runs only where Xvfb and xwd are installed. ARD_XVFB_SCREENSHOT=<file.png> keeps the
// screenshot.
#include "XvfbSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <map>

namespace {
// "WORD a b" and "AT name x y" lines of the demo's output.
std::map<QByteArray, QPoint> Places(const QByteArray& Output) {
    std::map<QByteArray, QPoint> M;
    for (const QByteArray& Line : Output.split('\n')) {
        const QList<QByteArray> P = Line.trimmed().split(' ');
        if (P.value(0) == "CLIENT" && P.size() == 3) M["CLIENT"] = QPoint(P[1].toInt(), P[2].toInt());
        if (P.value(0) == "AT" && P.size() == 4) M[P[1]] = QPoint(P[2].toInt(), P[3].toInt());
    }
    return M;
}
}  // namespace

TEST(XvfbGalleryTest, GalleryFormShowsItsControlsOnARealDisplay) {
    const QString Xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString Xwd = QStandardPaths::findExecutable(QStringLiteral("xwd"));
    if (Xvfb.isEmpty() || Xwd.isEmpty()) GTEST_SKIP() << "Xvfb or xwd is not installed";
    QProcess Server;
    Server.start(Xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1024x768x24"), QStringLiteral("-dpi"), QStringLiteral("96"), QStringLiteral("-br"),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(Server.waitForStarted(5000));
    QByteArray Number;
    for (int I = 0; I < 100 && !Number.contains('\n') && Server.state() == QProcess::Running; ++I) {
        Server.waitForReadyRead(100);
        Number += Server.readAllStandardOutput();
    }
    bool NumberOk = false;
    const int N = Number.trimmed().toInt(&NumberOk);
    ASSERT_TRUE(NumberOk && Number.contains('\n')) << "Xvfb gave no display number";
    const QString Display = QStringLiteral(":%1").arg(N);

    QProcess Demo;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("DISPLAY"), Display);
    Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    Env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    Env.insert(QStringLiteral("LANG"), QStringLiteral("pl_PL.UTF-8"));
    Demo.setProcessEnvironment(Env);
    Demo.start(QStringLiteral(ARD_CONTROLS_DEMO), {});
    ASSERT_TRUE(Demo.waitForStarted(5000));
    QByteArray Output;
    for (int I = 0; I < 300 && !Output.contains("READY"); ++I) {
        Demo.waitForReadyRead(100);
        Output += Demo.readAllStandardOutput();
        if (Demo.state() != QProcess::Running) break;
    }
    const bool Ready = Output.contains("READY");
    QByteArray Shot;
    if (Ready) {
        QThread::msleep(300);
        QProcess Grab;
        Grab.start(Xwd, {QStringLiteral("-root"), QStringLiteral("-silent"), QStringLiteral("-display"), Display});
        Grab.waitForFinished(10000);
        Shot = Grab.readAllStandardOutput();
    }
    Demo.write("quit\n");
    Demo.closeWriteChannel();
    if (!Demo.waitForFinished(10000)) Demo.kill();
    Server.terminate();
    Server.waitForFinished(5000);
    const QByteArray Errors = Demo.readAllStandardError();
    ASSERT_TRUE(Ready) << Errors.toStdString();
    EXPECT_EQ(Demo.exitCode(), 0) << Errors.toStdString();

    TXwdImage Img;
    ASSERT_TRUE(Img.Read(Shot)) << "xwd gave " << Shot.size() << " bytes";
    Img.SaveIfAsked();
    const auto At = Places(Output);
    ASSERT_EQ(At.size(), 6u) << Output.toStdString();
    const QPoint Client = At.at("CLIENT");
    // The form's client area: 640 x 440 from the form's place in the resource plus its frame.
    const QRect Form(Client, QSize(640, 440));
    EXPECT_GT(Client.x(), 60);
    EXPECT_GT(Client.y(), 40);

    // The shape: a black frame round lime, 48 pixels square, nowhere else.
    int Count = 0;
    const QPoint Shape = At.at("Shape1");
    EXPECT_EQ(Shape - Client, QPoint(440 + 64, 8));
    EXPECT_EQ(Img.Box(ScreenRgb(clLime), Form, &Count), QRect(Shape + QPoint(1, 1), QSize(46, 46)));
    EXPECT_EQ(Count, 46 * 46);
    EXPECT_EQ(Img.Pixel(Shape.x(), Shape.y()), ScreenRgb(clBlack));
    // The paint box, painted by the form's handler.
    const QPoint Paint = At.at("PaintBox1");
    EXPECT_EQ(Img.Box(ScreenRgb(clFuchsia), Form, &Count), QRect(Paint, QSize(64, 48)));
    EXPECT_EQ(Count, 64 * 48);
    // The picture from the resource, stretched three times: yellow round a navy middle.
    const QPoint Image = At.at("Image1");
    EXPECT_EQ(Img.Pixel(Image.x() + 1, Image.y() + 1), ScreenRgb(clYellow));
    EXPECT_EQ(Img.Pixel(Image.x() + 24, Image.y() + 24), ScreenRgb(clNavy));
    EXPECT_EQ(Img.Pixel(Image.x() + 46, Image.y() + 46), ScreenRgb(clYellow));
    // The panel's colour round them.
    EXPECT_EQ(Img.Pixel(Client.x() + 540, Client.y() + 390), ScreenRgb(clTeal));
    // The owner-drawn list box: a swatch of each item's colour.
    const QPoint List = At.at("ListBox1");
    EXPECT_EQ(Img.Pixel(List.x() + 10, List.y() + 9), ScreenRgb(clRed));
    EXPECT_EQ(Img.Pixel(List.x() + 10, List.y() + 18 + 9), ScreenRgb(clGreen));
    EXPECT_EQ(Img.Pixel(List.x() + 10, List.y() + 36 + 9), ScreenRgb(clBlue));
    // The edit shows its text (selected, as the focused control of the form).
    const QPoint Edit = At.at("Edit1");
    Img.Box(ScreenRgb(clHighlight), QRect(Edit, QSize(150, 17)), &Count);
    EXPECT_GT(Count, 100);
    Img.Box(ScreenRgb(clHighlightText), QRect(Edit, QSize(150, 17)), &Count);
    EXPECT_GT(Count, 20);
}
