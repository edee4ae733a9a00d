// The gallery form as a real window on a virtual X display: a screenshot shows its controls painted at
// their places. Runs only where Xvfb and xwd are installed. ARD_XVFB_SCREENSHOT=<file.png> keeps the
// screenshot.
#include "platform/graphics/Colors.h"

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {
// The pixels of an XWD file (the format xwd writes): a big-endian header, colours, then the rows.
struct TXwdImage {
    int Width = 0, Height = 0, BytesPerLine = 0, BitsPerPixel = 0;
    bool Lsb = true;
    uint32_t RedMask = 0, GreenMask = 0, BlueMask = 0;
    QByteArray Pixels;

    static uint32_t Field(const QByteArray& D, int Index) {
        const auto* U = reinterpret_cast<const unsigned char*>(D.constData() + 4 * Index);
        return (uint32_t(U[0]) << 24) | (uint32_t(U[1]) << 16) | (uint32_t(U[2]) << 8) | uint32_t(U[3]);
    }
    bool Read(const QByteArray& D) {
        if (D.size() < 100 || Field(D, 2) != 2) return false;  // ZPixmap only
        const uint32_t HeaderSize = Field(D, 0), Colors = Field(D, 19);
        Width = int(Field(D, 4)), Height = int(Field(D, 5));
        Lsb = Field(D, 7) == 0;
        BitsPerPixel = int(Field(D, 11)), BytesPerLine = int(Field(D, 12));
        RedMask = Field(D, 14), GreenMask = Field(D, 15), BlueMask = Field(D, 16);
        Pixels = D.mid(qsizetype(HeaderSize) + qsizetype(Colors) * 12);
        return (BitsPerPixel == 24 || BitsPerPixel == 32) && Width > 0 && Height > 0 &&
               BytesPerLine >= Width * (BitsPerPixel / 8) && Pixels.size() >= qsizetype(BytesPerLine) * Height;
    }
    static int Channel(uint32_t V, uint32_t Mask) {
        if (!Mask) return 0;
        int Shift = 0;
        while (!((Mask >> Shift) & 1)) ++Shift;
        return int((V & Mask) >> Shift);
    }
    QRgb Pixel(int X, int Y) const {
        const int Bytes = BitsPerPixel / 8;
        const char* P = Pixels.constData() + qsizetype(Y) * BytesPerLine + qsizetype(X) * Bytes;
        uint32_t V = 0;
        for (int I = 0; I < Bytes; ++I) {
            const uint32_t B = uint8_t(P[I]);
            V |= Lsb ? B << (8 * I) : B << (8 * (Bytes - 1 - I));
        }
        return qRgb(Channel(V, RedMask), Channel(V, GreenMask), Channel(V, BlueMask)) & 0xFFFFFF;
    }
    // The smallest rectangle holding every pixel of one colour inside Area, and how many there are.
    QRect Box(QRgb Colour, const QRect& Area, int* Count) const {
        int L = 1 << 30, T = 1 << 30, R = -1, B = -1, N = 0;
        for (int Y = std::max(0, Area.top()); Y <= std::min(Height - 1, Area.bottom()); ++Y)
            for (int X = std::max(0, Area.left()); X <= std::min(Width - 1, Area.right()); ++X)
                if (Pixel(X, Y) == Colour) L = std::min(L, X), T = std::min(T, Y), R = std::max(R, X), B = std::max(B, Y), ++N;
        *Count = N;
        return N ? QRect(QPoint(L, T), QPoint(R, B)) : QRect();
    }
};

QRgb Rgb(TColor C) { return ColorRefToQRgb(COLORREF(ColorToRGB(C))) & 0xFFFFFF; }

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
    if (const QByteArray Keep = qgetenv("ARD_XVFB_SCREENSHOT"); !Keep.isEmpty()) {
        QImage Png(Img.Width, Img.Height, QImage::Format_RGB32);
        for (int Y = 0; Y < Img.Height; ++Y)
            for (int X = 0; X < Img.Width; ++X) Png.setPixel(X, Y, Img.Pixel(X, Y) | 0xFF000000u);
        Png.save(QString::fromLocal8Bit(Keep));
    }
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
    EXPECT_EQ(Img.Box(Rgb(clLime), Form, &Count), QRect(Shape + QPoint(1, 1), QSize(46, 46)));
    EXPECT_EQ(Count, 46 * 46);
    EXPECT_EQ(Img.Pixel(Shape.x(), Shape.y()), Rgb(clBlack));
    // The paint box, painted by the form's handler.
    const QPoint Paint = At.at("PaintBox1");
    EXPECT_EQ(Img.Box(Rgb(clFuchsia), Form, &Count), QRect(Paint, QSize(64, 48)));
    EXPECT_EQ(Count, 64 * 48);
    // The picture from the resource, stretched three times: yellow round a navy middle.
    const QPoint Image = At.at("Image1");
    EXPECT_EQ(Img.Pixel(Image.x() + 1, Image.y() + 1), Rgb(clYellow));
    EXPECT_EQ(Img.Pixel(Image.x() + 24, Image.y() + 24), Rgb(clNavy));
    EXPECT_EQ(Img.Pixel(Image.x() + 46, Image.y() + 46), Rgb(clYellow));
    // The panel's colour round them.
    EXPECT_EQ(Img.Pixel(Client.x() + 540, Client.y() + 390), Rgb(clTeal));
    // The owner-drawn list box: a swatch of each item's colour.
    const QPoint List = At.at("ListBox1");
    EXPECT_EQ(Img.Pixel(List.x() + 10, List.y() + 9), Rgb(clRed));
    EXPECT_EQ(Img.Pixel(List.x() + 10, List.y() + 18 + 9), Rgb(clGreen));
    EXPECT_EQ(Img.Pixel(List.x() + 10, List.y() + 36 + 9), Rgb(clBlue));
    // The edit shows its text (selected, as the focused control of the form).
    const QPoint Edit = At.at("Edit1");
    Img.Box(Rgb(clHighlight), QRect(Edit, QSize(150, 17)), &Count);
    EXPECT_GT(Count, 100);
    Img.Box(Rgb(clHighlightText), QRect(Edit, QSize(150, 17)), &Count);
    EXPECT_GT(Count, 20);
}
