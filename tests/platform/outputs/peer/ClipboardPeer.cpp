// Two programs sharing the clipboard on one display. Started without arguments (the writer), it puts
// 8-bit text, an enhanced metafile, a bitmap and a registered format on the clipboard, then starts
// itself with "read" (the reader) and keeps serving the clipboard while the reader prints every form it
// got. The reader then puts the other forms there (Unicode text, a metafile picture, a DIB, the
// registered format) and waits; the writer reads every form of them and prints it, tells the reader to
// finish, and prints READY. Lines: "READER ..." and "WRITER ...".
#include "../GlobalBlocks.h"
#include "platform/core/Codec.h"
#include "platform/core/Modules.h"
#include "platform/graphics/Bmp.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Metafile.h"
#include "platform/system/Clipboard.h"

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {


HENHMETAFILE RedPicture() {
    HDC M = CreateEnhMetaFile(nullptr, QString(), nullptr, QString());
    HBRUSH B = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ Old = SelectObject(M, B);
    Rectangle(M, 0, 0, 40, 30);
    SelectObject(M, Old);
    DeleteObject(B);
    return CloseEnhMetaFile(M);
}

// "ok red" when the picture plays with red in its middle.
QString PictureState(HENHMETAFILE E) {
    if (!E) return QStringLiteral("none");
    QImage I(40, 30, QImage::Format_RGB32);
    I.fill(0xFFFFFFFF);
    TImageTarget T(&I);
    HDC Dc = CreateTargetDC(&T);
    TRect R(0, 0, 40, 30);
    PlayEnhMetaFile(Dc, E, &R);
    DeleteDC(Dc);
    return (I.pixel(20, 15) & 0xFFFFFF) == 0xFF0000 ? QStringLiteral("ok red") : QStringLiteral("ok other");
}

QString ImageState(const QImage& I) {
    if (I.isNull()) return QStringLiteral("none");
    return QStringLiteral("%1x%2 %3").arg(I.width()).arg(I.height()).arg(I.pixel(3, 3) & 0xFFFFFF, 6, 16, QChar('0'));
}

void Say(const char* Who, const QString& What) {
    std::printf("%s %s\n", Who, What.toUtf8().constData());
    std::fflush(stdout);
}

void Wait(int Ms) {
    QEventLoop L;
    QTimer::singleShot(Ms, &L, &QEventLoop::quit);
    L.exec();
}

// Reads every form, with a few tries while the other side's data arrives.
void ReadAll(const char* Who, UINT Registered) {
    for (int Try = 0; Try < 50 && !IsClipboardFormatAvailable(CF_TEXT); ++Try) Wait(100);
    OpenClipboard(nullptr);
    QByteArray A = Bytes(GetClipboardData(CF_TEXT));
    Say(Who, QStringLiteral("TEXT ") + AnsiDecode(A.left(A.indexOf('\0'))));
    QByteArray U = Bytes(GetClipboardData(CF_UNICODETEXT));
    Say(Who, QStringLiteral("UNICODE ") + QString::fromUtf16(reinterpret_cast<const char16_t*>(U.constData())));
    Say(Who, QStringLiteral("EMF ") + PictureState(static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE))));
    QByteArray P = Bytes(GetClipboardData(CF_METAFILEPICT));
    QString Pict = QStringLiteral("none");
    if (P.size() >= qsizetype(sizeof(METAFILEPICT))) {
        METAFILEPICT MP;
        std::memcpy(&MP, P.constData(), sizeof(MP));
        QByteArray W;
        if (IsMetaFile(MP.hMF)) W = MP.hMF->Bits;
        HENHMETAFILE E = SetWinMetaFileBits(UINT(W.size()), reinterpret_cast<const BYTE*>(W.constData()), nullptr, &MP);
        Pict = PictureState(E);
        DeleteEnhMetaFile(E);
    }
    Say(Who, QStringLiteral("PICT ") + Pict);
    QImage* B = BitmapImage(static_cast<HBITMAP>(GetClipboardData(CF_BITMAP)));
    Say(Who, QStringLiteral("BITMAP ") + ImageState(B ? *B : QImage()));
    TDib D;
    ReadPackedDib(Bytes(GetClipboardData(CF_DIB)), D);
    Say(Who, QStringLiteral("DIB ") + ImageState(D.Image));
    if (Registered) Say(Who, QStringLiteral("REGISTERED ") + QString::fromLatin1(Bytes(GetClipboardData(Registered)).toHex()));
    CloseClipboard();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    InitializePlatform();
    InitializeGraphics();
    const bool Reader = argc > 1 && std::strcmp(argv[1], "read") == 0;
    const UINT Registered = RegisterClipboardFormat(QStringLiteral("Ardol Objects"));
    if (Reader) {
        ReadAll("READER", Registered);
        // Now this side puts its own data and keeps it while the writer reads.
        OpenClipboard(nullptr);
        EmptyClipboard();
        QString T = QStringLiteral("Odpowiedź");
        QByteArray U(reinterpret_cast<const char*>(T.utf16()), T.size() * 2);
        SetClipboardData(CF_UNICODETEXT, Block(U + QByteArray(2, '\0')));
        HENHMETAFILE E = RedPicture();
        QByteArray Records = WinMetaFileBits(E, MM_ANISOTROPIC, nullptr);
        METAFILEPICT Pict;
        Pict.xExt = E->Header.rclFrame.Right - E->Header.rclFrame.Left;
        Pict.yExt = E->Header.rclFrame.Bottom - E->Header.rclFrame.Top;
        Pict.hMF = SetMetaFileBitsEx(UINT(Records.size()), reinterpret_cast<const BYTE*>(Records.constData()));
        DeleteEnhMetaFile(E);
        SetClipboardData(CF_METAFILEPICT, Block(QByteArray(reinterpret_cast<const char*>(&Pict), sizeof(Pict))));
        TDib D;
        D.Image = QImage(5, 5, QImage::Format_RGB32);
        D.Image.fill(qRgb(0, 255, 0));
        D.BitsPixel = 24;
        SetClipboardData(CF_DIB, Block(WritePackedDib(D)));
        SetClipboardData(Registered, Block(QByteArray("\x0a\x0b", 2)));
        CloseClipboard();
        Say("SET", QString());
        QEventLoop L;
        // Finish on a line from the writer (standard input), serving the clipboard until then.
        QSocketNotifier In(0, QSocketNotifier::Read);
        QObject::connect(&In, &QSocketNotifier::activated, &L, &QEventLoop::quit);
        QTimer::singleShot(30000, &L, &QEventLoop::quit);
        L.exec();
        return 0;
    }
    // The writer.
    OpenClipboard(nullptr);
    EmptyClipboard();
    SetClipboardData(CF_TEXT, Block(AnsiEncode(QStringLiteral("Zażółć gęślą jaźń")) + QByteArray(1, '\0')));
    SetClipboardData(CF_ENHMETAFILE, RedPicture());
    QImage I(12, 7, QImage::Format_RGB32);
    I.fill(qRgb(0x78, 0, 0));
    SetClipboardData(CF_BITMAP, CreateBitmapFromImage(I));
    SetClipboardData(Registered, Block(QByteArray("\x01\x02\x00\x03", 4)));
    CloseClipboard();

    QProcess Peer;
    Peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QByteArray Got;
    QEventLoop L;
    QObject::connect(&Peer, &QProcess::readyReadStandardOutput, [&] {
        Got += Peer.readAllStandardOutput();
        if (Got.contains("SET")) L.quit();
    });
    QObject::connect(&Peer, &QProcess::finished, &L, &QEventLoop::quit);
    QTimer::singleShot(60000, &L, &QEventLoop::quit);
    Peer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("read")});
    L.exec();
    std::fwrite(Got.constData(), 1, size_t(Got.size()), stdout);
    std::fflush(stdout);
    if (Got.contains("SET")) {
        ReadAll("WRITER", Registered);
        Peer.write("done\n");
        Peer.closeWriteChannel();
        Peer.waitForFinished(10000);
    }
    Say("READY", QString());
    // Waits for the line that ends the run (as the Xvfb helper sends it).
    char Line[16];
    if (!std::fgets(Line, sizeof Line, stdin)) return 0;
    return 0;
}
