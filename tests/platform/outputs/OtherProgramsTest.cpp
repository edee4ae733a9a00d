// Enhanced metafiles written by LibreOffice Draw and Inkscape of one drawing (fixtures/drawing.svg) play
// with every figure at its place: the files kept as fixtures, and the same made again by the programs
// where they are installed.
#include "TestSkips.h"
#include "EmfFixtures.h"
#include "TestSupport.h"

#include "platform/graphics/Metafile.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include "TestPaths.h"

namespace {

// The drawing is 200 x 100 units; it is played about twice that size, in its frame's proportions.
constexpr int Scale = 2;

QImage Play(const QByteArray& Bytes) {
    QString Why;
    HENHMETAFILE E = SetEnhMetaFileBits(Bytes, &Why);
    EXPECT_NE(E, nullptr) << Why.toStdString();
    const TRect F = E ? E->Header.rclFrame : TRect(0, 0, 2, 1);
    const int W = 200 * Scale, H = std::clamp(W * (F.Bottom - F.Top) / std::max(1, F.Right - F.Left), 1, 4 * W);
    QImage I(W, H, QImage::Format_RGB32);
    I.fill(0xFFFFFFFF);
    if (!E) return I;
    TImageTarget T(&I);
    HDC Dc = CreateTargetDC(&T);
    TRect R(0, 0, W, H);
    EXPECT_TRUE(PlayEnhMetaFile(Dc, E, &R));
    DeleteDC(Dc);
    DeleteEnhMetaFile(E);
    return I;
}

QByteArray ReadFile(const QString& Path) {
    QFile F(Path);
    EXPECT_TRUE(F.open(QIODevice::ReadOnly)) << Path.toStdString();
    return F.readAll();
}

// The figures of fixtures/drawing.svg at their places. The programs frame the picture differently
// (LibreOffice: the figures' bounds; Inkscape: the whole page), so places are taken within the box of
// what was drawn, which in the drawing's units is (9.2, 10) - (192.2, 95).
void CheckDrawing(const QByteArray& Bytes) {
    const QImage I = Play(Bytes);
    QRect Box;
    for (int Y = 0; Y < I.height(); ++Y)
        for (int X = 0; X < I.width(); ++X)
            if ((I.pixel(X, Y) & 0xFFFFFF) != 0xFFFFFF) Box |= QRect(X, Y, 1, 1);
    ASSERT_GT(Box.width(), 150 * Scale);
    EXPECT_NEAR(double(Box.width()) / Box.height(), (192.2 - 9.2) / (95 - 10), 0.06);
    auto At = [&](double X, double Y) {
        return I.pixel(Box.left() + int((X - 9.2) / (192.2 - 9.2) * Box.width()), Box.top() + int((Y - 10) / (95 - 10) * Box.height()));
    };
    auto Near = [](QRgb C, int R, int G, int B) {
        return std::abs(qRed(C) - R) < 50 && std::abs(qGreen(C) - G) < 50 && std::abs(qBlue(C) - B) < 50;
    };
    auto Dark = [&](double X, double Y) {
        for (int DY = -2; DY <= 2; ++DY)
            for (int DX = -2; DX <= 2; ++DX) {
                const QRgb C = At(X + DX * 0.5, Y + DY * 0.5);
                if (qRed(C) < 80 && qGreen(C) < 80 && qBlue(C) < 80) return true;
            }
        return false;
    };
    struct TSpot {
        const char* What;
        double X, Y;
        int R, G, B;
    };
    const TSpot Spots[] = {
        {"red rectangle", 40, 30, 255, 0, 0},          {"right of it", 76, 30, 255, 255, 255},
        {"blue ellipse", 110, 30, 0, 0, 255},          {"below it", 110, 49, 255, 255, 255},
        {"left of it", 81, 30, 255, 255, 255},         {"green square's middle", 165, 35, 0, 255, 0},
        {"its turned corner", 169.8, 52.8, 0, 255, 0}, {"where it would be unturned", 152, 21, 255, 255, 255},
        {"the bitmap's top row", 171.7, 65.3, 255, 0, 255}, {"its bottom row", 168.3, 74.7, 0, 255, 255},
        {"its top row turned down on the right", 185.8, 70.4, 255, 0, 255},
        {"its bottom row turned up on the left", 154.2, 69.6, 0, 255, 255},
        {"under the polyline's corner", 50, 75, 255, 255, 255},
    };
    for (const TSpot& S : Spots) {
        const QRgb C = At(S.X, S.Y);
        EXPECT_TRUE(Near(C, S.R, S.G, S.B)) << S.What << ": " << std::hex << (C & 0xFFFFFF);
    }
    EXPECT_TRUE(Dark(30, 76)) << "the polyline";
    EXPECT_TRUE(Dark(70, 76)) << "the polyline's second leg";
    int Ink = 0;  // the text "Ab"
    for (double Y = 80; Y < 95; Y += 0.5)
        for (double X = 100; X < 125; X += 0.5) Ink += Dark(X, Y) ? 1 : 0;
    EXPECT_GT(Ink, 60) << "the text";
    EXPECT_FALSE(Dark(135, 90)) << "right of the text";
}

}  // namespace

TEST(OtherPrograms, LibreOfficeDrawAndInkscapeFilesPlay) {
    for (const char* Name : {"libreoffice-draw.emf", "inkscape.emf"}) {
        SCOPED_TRACE(Name);
        const QByteArray Bytes = ReadFile(SourcePath("/tests/platform/outputs/fixtures/") + QString::fromLatin1(Name));
        // They are what the programs wrote: their own description, LibreOffice's EMF+ comments.
        const QString Who = EnhMetaFileDescription(Bytes).value(0);
        if (QByteArray(Name).startsWith("inkscape")) {
            EXPECT_TRUE(Who.startsWith(QStringLiteral("Inkscape"))) << Who.toStdString();
        } else {
            EXPECT_TRUE(Bytes.contains("EMF+"));
        }
        CheckDrawing(Bytes);
    }
}

// The same files made again by the programs installed here (scripts/setup installs both).
TEST(OtherPrograms, MadeAgainByTheProgramsInstalled) {
    const bool Office = !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty();
    const bool Inkscape = !QStandardPaths::findExecutable(QStringLiteral("inkscape")).isEmpty();
    if (!Office && !Inkscape) SKIP_MISSING() << "neither LibreOffice nor Inkscape is installed (scripts/setup installs them)";
    const QString Dir = TestTempFolder();
    QProcess P;
    P.start(QStringLiteral("bash"), {SourcePath("/tests/platform/outputs/fixtures/make-emf-fixtures"), Dir});
    ASSERT_TRUE(P.waitForFinished(300000));
    ASSERT_EQ(P.exitCode(), 0) << P.readAllStandardError().toStdString();
    if (Office) {
        SCOPED_TRACE("LibreOffice");
        CheckDrawing(ReadFile(Dir + QStringLiteral("/libreoffice-draw.emf")));
    }
    if (Inkscape) {
        SCOPED_TRACE("Inkscape");
        CheckDrawing(ReadFile(Dir + QStringLiteral("/inkscape.emf")));
    }
}
