// The demonstration form as a real window on a virtual X display: a screenshot shows its painted frame
// and contents. Runs only where Xvfb and xwd are installed (the setup script installs them).
#include "platform/graphics/Colors.h"

#include <QDir>

#include <algorithm>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

namespace {
// The pixels of an XWD file (the format xwd writes): a big-endian header, colours, then the rows.
struct TXwdImage {
    int Width = 0, Height = 0, BytesPerLine = 0, BitsPerPixel = 0;
    bool Lsb = true;
    uint32_t RedMask = 0, GreenMask = 0, BlueMask = 0;
    QByteArray Pixels;

    static uint32_t Be(const char* P) {
        const auto* U = reinterpret_cast<const unsigned char*>(P);
        return (uint32_t(U[0]) << 24) | (uint32_t(U[1]) << 16) | (uint32_t(U[2]) << 8) | uint32_t(U[3]);
    }
    static uint32_t Le(const char* P) {
        const auto* U = reinterpret_cast<const unsigned char*>(P);
        return (uint32_t(U[3]) << 24) | (uint32_t(U[2]) << 16) | (uint32_t(U[1]) << 8) | uint32_t(U[0]);
    }
    static uint32_t Field(const QByteArray& D, int Index) { return Be(D.constData() + 4 * Index); }

    bool Read(const QByteArray& D) {
        if (D.size() < 100) return false;
        const uint32_t HeaderSize = Field(D, 0), Colors = Field(D, 19);
        Width = int(Field(D, 4)), Height = int(Field(D, 5));
        Lsb = Field(D, 7) == 0;
        BitsPerPixel = int(Field(D, 11)), BytesPerLine = int(Field(D, 12));
        RedMask = Field(D, 14), GreenMask = Field(D, 15), BlueMask = Field(D, 16);
        const qsizetype Offset = qsizetype(HeaderSize) + qsizetype(Colors) * 12;
        Pixels = D.mid(Offset);
        // Depth-24 screens come as 24 or 32 bits per pixel; the rows tell how many bytes a pixel takes.
        return (BitsPerPixel == 24 || BitsPerPixel == 32) && Width > 0 && BytesPerLine / Width >= 3 &&
               Pixels.size() >= qsizetype(BytesPerLine) * Height;
    }

    static int Channel(uint32_t V, uint32_t Mask) {
        if (!Mask) return 0;
        int Shift = 0;
        while (!((Mask >> Shift) & 1)) ++Shift;
        return int((V & Mask) >> Shift);
    }

    QRgb Pixel(int X, int Y) const {
        const int Bytes = BytesPerLine / Width >= 4 ? 4 : 3;
        const char* P = Pixels.constData() + qsizetype(Y) * BytesPerLine + qsizetype(X) * Bytes;
        uint32_t V = 0;
        for (int I = 0; I < Bytes; ++I) {
            const uint32_t B = uint8_t(P[I]);
            V |= Lsb ? B << (8 * I) : B << (8 * (Bytes - 1 - I));
        }
        return qRgb(Channel(V, RedMask), Channel(V, GreenMask), Channel(V, BlueMask)) & 0xFFFFFF;
    }
};

QRgb Rgb(TColor C) { return ColorRefToQRgb(COLORREF(ColorToRGB(C))) & 0xFFFFFF; }

int FreeDisplay() {
    for (int N = 93; N < 200; ++N)
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(N)) && !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(N)))
            return N;
    return -1;
}
}  // namespace

TEST(XvfbDemoTest, DemoFormShowsItsFrameAndContentsOnARealDisplay) {
    const QString Xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString Xwd = QStandardPaths::findExecutable(QStringLiteral("xwd"));
    if (Xvfb.isEmpty() || Xwd.isEmpty()) GTEST_SKIP() << "Xvfb or xwd is not installed";
    const int N = FreeDisplay();
    ASSERT_GT(N, 0);
    const QString Display = QStringLiteral(":%1").arg(N);
    QProcess Server;
    Server.start(Xvfb, {Display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24"),
                        QStringLiteral("-dpi"), QStringLiteral("96"), QStringLiteral("-cc"), QStringLiteral("4"),
                        QStringLiteral("-br"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(Server.waitForStarted(5000));
    for (int I = 0; I < 100 && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(N)); ++I) QThread::msleep(50);

    QProcess Demo;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("DISPLAY"), Display);
    Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    Env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    Demo.setProcessEnvironment(Env);
    Demo.start(QStringLiteral(ARD_WINDOWS_DEMO), {});
    ASSERT_TRUE(Demo.waitForStarted(5000));
    bool Ready = false;
    for (int I = 0; I < 200 && !Ready; ++I) {
        Demo.waitForReadyRead(100);
        Ready = Demo.readAllStandardOutput().contains("READY");
        if (Demo.state() != QProcess::Running) break;
    }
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
    ASSERT_TRUE(Ready) << Demo.readAllStandardError().toStdString();

    TXwdImage Img;
    ASSERT_TRUE(Img.Read(Shot)) << "xwd gave " << Shot.size() << " bytes, " << Img.BitsPerPixel << " bits, " << Img.Width << "x" << Img.Height;
    ASSERT_EQ(Img.Width, 1024);
    // Where each colour of the form lies on the screen: the caption bar on top, the frame, and below the
    // caption the windowed control (red) and the graphic control (blue).
    struct TBox {
        int L = 1 << 30, T = 1 << 30, R = -1, B = -1, N = 0;
        void Add(int X, int Y) { L = std::min(L, X), T = std::min(T, Y), R = std::max(R, X), B = std::max(B, Y), ++N; }
    };
    TBox Caption, Red, Blue, Face;
    for (int Y = 0; Y < Img.Height; ++Y)
        for (int X = 0; X < Img.Width; ++X) {
            const QRgb P = Img.Pixel(X, Y);
            if (P == Rgb(clActiveCaption)) Caption.Add(X, Y);
            else if (P == Rgb(clRed)) Red.Add(X, Y);
            else if (P == Rgb(clBlue)) Blue.Add(X, Y);
            else if (P == Rgb(clBtnFace)) Face.Add(X, Y);
        }
    ASSERT_GT(Caption.N, 100);
    ASSERT_GT(Red.N, 100);
    ASSERT_GT(Blue.N, 100);
    EXPECT_LT(Caption.T, Red.T);
    EXPECT_LT(Caption.T, Blue.T);
    EXPECT_GT(Face.N, 100);
    EXPECT_EQ(Img.Pixel(5, 5), 0u);  // the bare screen
}
