// The demonstration form as a real window on a virtual X display: a screenshot shows its painted frame
// and contents at their exact places. Runs only where Xvfb and xwd are installed (the setup script
// installs them).
#include "platform/graphics/Colors.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>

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
    static uint32_t Field(const QByteArray& D, int Index) { return Be(D.constData() + 4 * Index); }

    bool Read(const QByteArray& D) {
        if (D.size() < 100 || Field(D, 2) != 2) return false;  // ZPixmap only
        const uint32_t HeaderSize = Field(D, 0), Colors = Field(D, 19);
        Width = int(Field(D, 4)), Height = int(Field(D, 5));
        Lsb = Field(D, 7) == 0;
        BitsPerPixel = int(Field(D, 11)), BytesPerLine = int(Field(D, 12));
        RedMask = Field(D, 14), GreenMask = Field(D, 15), BlueMask = Field(D, 16);
        const qsizetype Offset = qsizetype(HeaderSize) + qsizetype(Colors) * 12;
        Pixels = D.mid(Offset);
        // A depth-24 screen comes as 24 or 32 bits per pixel, and rows may be longer than their pixels:
        // with windows shown, xwd gives packed 24-bit pixels in rows as long as 32-bit ones. Reading a
        // pixel size off the row length shrinks everything to 3/4 across.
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
};

QRgb Rgb(TColor C) { return ColorRefToQRgb(COLORREF(ColorToRGB(C))) & 0xFFFFFF; }

// The smallest rectangle holding every pixel of one colour, and how many there are.
struct TBox {
    int L = 1 << 30, T = 1 << 30, R = -1, B = -1, N = 0;
    void Add(int X, int Y) { L = std::min(L, X), T = std::min(T, Y), R = std::max(R, X), B = std::max(B, Y), ++N; }
};
TBox BoxOf(const TXwdImage& Img, QRgb Colour) {
    TBox Box;
    for (int Y = 0; Y < Img.Height; ++Y)
        for (int X = 0; X < Img.Width; ++X)
            if (Img.Pixel(X, Y) == Colour) Box.Add(X, Y);
    return Box;
}

// Numbers after a word at the start of a line of the demo's output ("BOUNDS 100 100 320 200").
QList<int> Numbers(const QByteArray& Output, const QByteArray& Word) {
    for (const QByteArray& Line : Output.split('\n')) {
        const QList<QByteArray> Parts = Line.trimmed().split(' ');
        if (Parts.value(0) != Word) continue;
        QList<int> L;
        for (qsizetype I = 1; I < Parts.size(); ++I) L.push_back(Parts[I].toInt());
        return L;
    }
    return {};
}
}  // namespace

// The environment asks Qt to scale windows by 0.75 (and for a font resolution that would scale them by
// 1.5); the layer turns that off, so the form shows at its bounds in device pixels. The form has just
// been moved and sized in many quick steps: the layer and the display agree on where it ended.
TEST(XvfbDemoTest, DemoFormShowsAtItsBoundsWithItsFrameAndContents) {
    const QString Xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString Xwd = QStandardPaths::findExecutable(QStringLiteral("xwd"));
    if (Xvfb.isEmpty() || Xwd.isEmpty()) GTEST_SKIP() << "Xvfb or xwd is not installed";
    // Xvfb takes a free display number and writes it once it accepts connections.
    QProcess Server;
    Server.start(Xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1152x864x24"), QStringLiteral("-dpi"), QStringLiteral("96"), QStringLiteral("-cc"),
                        QStringLiteral("4"), QStringLiteral("-br"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(Server.waitForStarted(5000));
    QByteArray Number;
    for (int I = 0; I < 100 && !Number.contains('\n') && Server.state() == QProcess::Running; ++I) {
        Server.waitForReadyRead(100);
        Number += Server.readAllStandardOutput();
    }
    bool NumberOk = false;
    const int N = Number.trimmed().toInt(&NumberOk);
    ASSERT_TRUE(NumberOk && Number.contains('\n')) << "Xvfb gave no display number: " << Server.readAllStandardError().toStdString();
    const QString Display = QStringLiteral(":%1").arg(N);

    QProcess Demo;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("DISPLAY"), Display);
    Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    Env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    Env.insert(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), QStringLiteral("1"));
    Env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("0.75"));
    Env.insert(QStringLiteral("QT_SCREEN_SCALE_FACTORS"), QStringLiteral("0.75"));
    Env.insert(QStringLiteral("QT_FONT_DPI"), QStringLiteral("144"));
    Demo.setProcessEnvironment(Env);
    Demo.start(QStringLiteral(ARD_WINDOWS_DEMO), {});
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
    EXPECT_FALSE(Errors.contains("scales windows")) << Errors.toStdString();

    // Where the layer has the form after the steps, and the screen it took from the display.
    EXPECT_EQ(Numbers(Output, "BOUNDS"), QList<int>({100, 100, 320, 200}));
    EXPECT_EQ(Numbers(Output, "SCREEN"), QList<int>({1152, 864, 1152, 864}));

    TXwdImage Img;
    ASSERT_TRUE(Img.Read(Shot)) << "xwd gave " << Shot.size() << " bytes, " << Img.BitsPerPixel << " bits, " << Img.Width << "x" << Img.Height;
    ASSERT_EQ(Img.Width, 1152);
    ASSERT_EQ(Img.Height, 864);
    if (const QByteArray Keep = qgetenv("ARD_XVFB_SCREENSHOT"); !Keep.isEmpty()) {
        QImage Png(Img.Width, Img.Height, QImage::Format_RGB32);
        for (int Y = 0; Y < Img.Height; ++Y)
            for (int X = 0; X < Img.Width; ++X) Png.setPixel(X, Y, Img.Pixel(X, Y) | 0xFF000000u);
        Png.save(QString::fromLocal8Bit(Keep));
    }

    // The form covers (100, 100)-(419, 299): a raised frame 4 pixels wide, the active caption 18 pixels
    // high under it with a line of button face below, and the client area from (104, 123).
    struct TPixel {
        int X, Y;
        TColor Colour;
        const char* What;
    };
    const TPixel Pixels[] = {
        {99, 99, clBlack, "screen above left of the form"},
        {420, 300, clBlack, "screen below right of the form"},
        {100, 100, cl3DLight, "outer frame, top left"},
        {100, 299, cl3DDkShadow, "outer frame, bottom left"},
        {419, 100, cl3DDkShadow, "outer frame, top right"},
        {419, 299, cl3DDkShadow, "outer frame, bottom right"},
        {101, 101, clBtnHighlight, "inner frame, top left"},
        {418, 298, clBtnShadow, "inner frame, bottom right"},
        {102, 200, clBtnFace, "frame, left"},
        {417, 200, clBtnFace, "frame, right"},
        {104, 104, clActiveCaption, "caption, top left"},
        {104, 121, clActiveCaption, "caption, bottom left"},
        {415, 104, clActiveCaption, "caption, top right"},
        {104, 122, clBtnFace, "line below the caption"},
        {104, 123, clBtnFace, "client area, top left"},
        {415, 295, clBtnFace, "client area, bottom right"},
        {123, 142, clBtnFace, "client area above left of the windowed control"},
        {124, 143, clRed, "windowed control, top left"},
        {223, 202, clRed, "windowed control, bottom right"},
        {224, 203, clBtnFace, "client area below right of the windowed control"},
        {254, 143, clBlue, "graphic control, top left"},
        {313, 202, clBlue, "graphic control, bottom right"},
        {314, 170, clBtnFace, "client area right of the graphic control"},
    };
    for (const TPixel& P : Pixels)
        EXPECT_EQ(Img.Pixel(P.X, P.Y), Rgb(P.Colour)) << P.What << " at (" << P.X << ", " << P.Y << ")";

    // Each control wholly in its place at its size, nowhere else on the screen.
    const TBox Red = BoxOf(Img, Rgb(clRed)), Blue = BoxOf(Img, Rgb(clBlue));
    EXPECT_EQ(QRect(QPoint(Red.L, Red.T), QPoint(Red.R, Red.B)), QRect(124, 143, 100, 60));
    EXPECT_EQ(Red.N, 100 * 60);
    EXPECT_EQ(QRect(QPoint(Blue.L, Blue.T), QPoint(Blue.R, Blue.B)), QRect(254, 143, 60, 60));
    EXPECT_EQ(Blue.N, 60 * 60);
    const TBox Caption = BoxOf(Img, Rgb(clActiveCaption));
    EXPECT_EQ(QRect(QPoint(Caption.L, Caption.T), QPoint(Caption.R, Caption.B)), QRect(104, 104, 312, 18));
}
