// A drawing handed to a second program as an enhanced metafile on the clipboard. Started without
// arguments (the writer), it copies a drawing to the clipboard, plays the metafile it put there, then
// starts itself with "read" (the reader), which plays what it finds on the clipboard. Each prints
// "<WHO> PICTURE <width> <height> <red pixels> <blue pixels> <md5 of the pixels>"; the writer then
// prints READY and waits for a line on its standard input.
#include "drawing/DrawState.h"
#include "drawing/GraphObject.h"
#include "drawing/Layer.h"
#include "drawing/UpdateRegion.h"
#include "drawing/VectPicture.h"
#include "platform/core/Modules.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Metafiles.h"
#include "platform/system/Clipboard.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QImage>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

// A filled box with a circle, a diagonal and a caption inside, in fixed colours.
class TColourBox : public TGraphObject {
public:
    TColourBox(Integer AX, Integer AY, Integer AW, Integer AH, COLORREF AFill)
        : TGraphObject(AX, AY), W(AW), H(AH), Fill(AFill) {}
    Integer W, H;
    COLORREF Fill;

    void Paint(HDC Dc, double) override {
        HPEN Pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 255));
        HBRUSH Brush = CreateSolidBrush(Fill);
        HGDIOBJ OldPen = SelectObject(Dc, Pen), OldBrush = SelectObject(Dc, Brush);
        Rectangle(Dc, X, Y, X + W, Y + H);
        SelectObject(Dc, GetStockObject(WHITE_BRUSH));
        Ellipse(Dc, X + W / 4, Y + H / 4, X + W * 3 / 4, Y + H * 3 / 4);
        MoveToEx(Dc, X, Y, nullptr);
        LineTo(Dc, X + W, Y + H);
        SetBkMode(Dc, TRANSPARENT);
        SetTextColor(Dc, RGB(0, 0, 0));
        TextOut(Dc, X + 4, Y + 4, QStringLiteral("Grzejnik Ż"));
        SelectObject(Dc, OldPen);
        SelectObject(Dc, OldBrush);
        DeleteObject(Pen);
        DeleteObject(Brush);
    }
    void AddToRegion(TUpdateRegion* Region) override {
        if (Region) Region->AddRect(X, Y, X + W + 1, Y + H + 1);
        TGraphObject::AddToRegion(Region);
    }
};

void Say(const char* Who, const QString& What) {
    std::printf("%s %s\n", Who, What.toUtf8().constData());
    std::fflush(stdout);
}

void Wait(int Ms) {
    QEventLoop L;
    QTimer::singleShot(Ms, &L, &QEventLoop::quit);
    L.exec();
}

// The clipboard's enhanced metafile played at its own size, as a PICTURE line.
QString PlayClipboard() {
    if (!OpenClipboard(nullptr)) return QStringLiteral("not-open");
    auto E = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
    const QByteArray Bits = E ? EnhMetaFileBits(E) : QByteArray();
    CloseClipboard();
    if (Bits.isEmpty()) return QStringLiteral("none");
    TMetafile M;
    M.LoadFromBytes(Bits);
    if (M.Width() <= 0 || M.Height() <= 0) return QStringLiteral("empty");
    QImage I(M.Width(), M.Height(), QImage::Format_RGB32);
    I.fill(0xFFFFFFFF);
    {
        TImageTarget T(&I);
        HDC Dc = CreateTargetDC(&T);
        TRect R(0, 0, M.Width(), M.Height());
        PlayEnhMetaFile(Dc, M.Handle(), &R);
        DeleteDC(Dc);
    }
    int Red = 0, Blue = 0;
    QCryptographicHash Md5(QCryptographicHash::Md5);
    for (int Y = 0; Y < I.height(); ++Y) {
        const auto* Row = reinterpret_cast<const QRgb*>(I.constScanLine(Y));
        for (int X = 0; X < I.width(); ++X) {
            const QRgb P = Row[X] & 0xFFFFFF;
            Red += P == 0xFF0000;
            Blue += P == 0x0000FF;
            Md5.addData(QByteArrayView(reinterpret_cast<const char*>(&P), sizeof P));
        }
    }
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(I.width())
        .arg(I.height())
        .arg(Red)
        .arg(Blue)
        .arg(QString::fromLatin1(Md5.result().toHex()));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    InitializePlatform();
    InitializeGraphics();
    InitializeDrawing();
    if (argc > 1 && std::strcmp(argv[1], "read") == 0) {
        for (int Try = 0; Try < 50 && !IsClipboardFormatAvailable(CF_ENHMETAFILE); ++Try) Wait(100);
        Say("READER PICTURE", PlayClipboard());
        return 0;
    }
    // The writer: two boxes far from the origin, on two layers.
    {
        TVectPicture P;
        P.BaseLayer->AddObject(new TColourBox(1000, 500, 120, 80, RGB(255, 0, 0)));
        P.NewLayer(QStringLiteral("A"))->AddObject(new TColourBox(1080, 560, 90, 60, RGB(0, 255, 0)));
        Say("WRITER COPIED", P.CopyMetafileToClipboard(false) ? QStringLiteral("yes") : QStringLiteral("no"));
    }
    Say("WRITER PICTURE", PlayClipboard());

    QProcess Peer;
    Peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QByteArray Got;
    QEventLoop L;
    QObject::connect(&Peer, &QProcess::readyReadStandardOutput, [&] { Got += Peer.readAllStandardOutput(); });
    QObject::connect(&Peer, &QProcess::finished, &L, &QEventLoop::quit);
    QTimer::singleShot(60000, &L, &QEventLoop::quit);
    Peer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("read")});
    L.exec();  // serving the clipboard until the reader is done
    Got += Peer.readAllStandardOutput();
    std::fwrite(Got.constData(), 1, size_t(Got.size()), stdout);
    Say("READY", QString());
    char Line[16];
    if (!std::fgets(Line, sizeof Line, stdin)) return 0;
    return 0;
}
