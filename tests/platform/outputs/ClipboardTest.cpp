// The clipboard: formats, conversions between their forms, and what other programs see of them.
#include "TestSkips.h"
#include "EmfFixtures.h"
#include "TestSupport.h"
#include "XvfbSupport.h"

#include "GlobalBlocks.h"
#include "platform/core/Codec.h"
#include "platform/graphics/Bmp.h"
#include "platform/graphics/Metafiles.h"
#include "platform/system/Clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <cstring>
#include "TestPaths.h"

namespace {


QString Wide(HANDLE H) {
    QByteArray B = Bytes(H);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(B.constData()));
}

// Puts one format on the clipboard (emptied first).
bool Put(UINT Format, HANDLE Data) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    bool Ok = SetClipboardData(Format, Data) != nullptr;
    CloseClipboard();
    return Ok;
}

struct TOpen {
    TOpen() { EXPECT_TRUE(OpenClipboard(nullptr)); }
    ~TOpen() { CloseClipboard(); }
};

HENHMETAFILE RedRectangle() { return SetEnhMetaFileBits(LibreOfficeStyleEmf()); }

}  // namespace

TEST(Clipboard, TextInWindows1250AndUnicodeWithWindowsLineEnds) {
    const QString Polish = QStringLiteral("Zażółć gęślą jaźń\r\ndruga linia");
    ASSERT_TRUE(Put(CF_TEXT, Block(AnsiEncode(Polish) + QByteArray(1, '\0'))));
    // Other programs get text/plain with their line ends.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Zażółć gęślą jaźń\ndruga linia"));
    {
        TOpen O;
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
        EXPECT_FALSE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
        EXPECT_EQ(Wide(GetClipboardData(CF_UNICODETEXT)), Polish);
        QByteArray A = Bytes(GetClipboardData(CF_TEXT));
        EXPECT_EQ(A, AnsiEncode(Polish) + QByteArray(1, '\0'));
        EXPECT_EQ(uint8_t(A[2]), 0xBF);  // "ż" in Windows-1250
    }
    EXPECT_EQ(Clipboard()->AsText(), Polish);
    Clipboard()->SetAsText(QStringLiteral("Łódź"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Łódź"));
    TOpen O;
    EXPECT_EQ(Bytes(GetClipboardData(CF_TEXT)), AnsiEncode(QStringLiteral("Łódź")) + QByteArray(1, '\0'));
}

TEST(Clipboard, EnhancedMetafileAndMetafilePicture) {
    HENHMETAFILE E = RedRectangle();
    const QByteArray Bits = EnhMetaFileBits(E);
    ASSERT_TRUE(Put(CF_ENHMETAFILE, E));
    EXPECT_FALSE(IsEnhMetaFile(nullptr));
    const QMimeData* M = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(M, nullptr);
    EXPECT_EQ(M->data(QStringLiteral("image/emf")), Bits);
    {
        TOpen O;
        auto* Back = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
        ASSERT_NE(Back, nullptr);
        EXPECT_EQ(EnhMetaFileBits(Back), Bits);
        // The same picture as a Windows metafile picture, its suggested size the frame.
        auto* P = static_cast<HGLOBAL>(GetClipboardData(CF_METAFILEPICT));
        ASSERT_NE(P, nullptr);
        METAFILEPICT Pict;
        std::memcpy(&Pict, GlobalLock(P), sizeof(Pict));
        GlobalUnlock(P);
        EXPECT_EQ(Pict.mm, MM_ANISOTROPIC);
        EXPECT_EQ(Pict.xExt, Back->Header.rclFrame.Right);
        EXPECT_TRUE(IsMetaFile(Pict.hMF));
        EXPECT_EQ(CheckWinMetaFile(Pict.hMF->Bits), QString());
        // The clipboard's data cannot be freed by the caller.
        EXPECT_EQ(GlobalFree(P), P);
    }

    // A metafile picture put on the clipboard: a placeable WMF for other programs, an EMF for us.
    // (E belongs to the clipboard now: the picture is made again.)
    HENHMETAFILE Again = RedRectangle();
    QByteArray Records = WinMetaFileBits(Again, MM_ANISOTROPIC, nullptr);
    DeleteEnhMetaFile(Again);
    METAFILEPICT Pict;
    Pict.xExt = HundredthsMM(200);
    Pict.yExt = PixelFrame(200, 100).Bottom;
    Pict.hMF = SetMetaFileBitsEx(UINT(Records.size()), reinterpret_cast<const BYTE*>(Records.constData()));
    ASSERT_TRUE(Put(CF_METAFILEPICT, Block(QByteArray(reinterpret_cast<const char*>(&Pict), sizeof(Pict)))));
    QByteArray Wmf = QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/x-wmf"));
    TPlaceableHeader H;
    QByteArray R;
    bool Placeable = false;
    ASSERT_TRUE(ReadPlaceableMetaFile(Wmf, H, R, &Placeable));
    EXPECT_TRUE(Placeable);
    EXPECT_EQ(R, Records);
    TOpen O;
    auto* Emf = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
    ASSERT_NE(Emf, nullptr);
    QImage I(200, 100, QImage::Format_RGB32);
    I.fill(0xFFFFFFFF);
    TImageTarget T(&I);
    HDC Dc = CreateTargetDC(&T);
    TRect Rc(0, 0, 200, 100);
    PlayEnhMetaFile(Dc, Emf, &Rc);
    DeleteDC(Dc);
    EXPECT_EQ(I.pixel(70, 40) & 0xFFFFFF, 0xFF0000u);
}

TEST(Clipboard, BitmapAndDib) {
    QImage Img(12, 7, QImage::Format_RGB32);
    for (int Y = 0; Y < 7; ++Y)
        for (int X = 0; X < 12; ++X) Img.setPixel(X, Y, qRgb(X * 20, Y * 30, 99));
    ASSERT_TRUE(Put(CF_BITMAP, CreateBitmapFromImage(Img)));
    QImage Png;
    ASSERT_TRUE(Png.loadFromData(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/png")), "PNG"));
    EXPECT_EQ(Png.convertToFormat(QImage::Format_RGB32), Img);
    {
        TOpen O;
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
        TDib D;
        ASSERT_TRUE(ReadPackedDib(Bytes(GetClipboardData(CF_DIB)), D));
        EXPECT_EQ(D.Image, Img);
        QImage* B = BitmapImage(static_cast<HBITMAP>(GetClipboardData(CF_BITMAP)));
        ASSERT_NE(B, nullptr);
        EXPECT_EQ(*B, Img);
    }
    // A DIB put on the clipboard comes back as a bitmap, and through the class library.
    TDib D;
    D.Image = Img;
    D.BitsPixel = 24;
    ASSERT_TRUE(Put(CF_DIB, Block(WritePackedDib(D))));
    TPicture P;
    Clipboard()->AssignTo(&P);
    ASSERT_NE(dynamic_cast<TBitmap*>(P.Graphic()), nullptr);
    EXPECT_EQ(static_cast<TBitmap*>(P.Graphic())->Image(), Img);
    // And a metafile through the class library.
    TMetafile Meta;
    Meta.SetHandle(RedRectangle());
    Clipboard()->Assign(&Meta);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_ENHMETAFILE));
    EXPECT_TRUE(Clipboard()->HasFormat(CF_METAFILEPICT));
    EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
    TMetafile Back;
    Clipboard()->AssignTo(&Back);
    EXPECT_EQ(EnhMetaFileBits(Back.Handle()), EnhMetaFileBits(Meta.Handle()));
    TBitmap NoPicture;
    EXPECT_THROW(Clipboard()->AssignTo(&NoPicture), EInvalidGraphic);
}

TEST(Clipboard, RegisteredFormatsAndRules) {
    UINT F = RegisterClipboardFormat(QStringLiteral("Ardol Objects"));
    EXPECT_GE(F, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat(QStringLiteral("ardol objects")), F);
    UINT G = RegisterClipboardFormat(QStringLiteral("Ardol Tabela"));
    EXPECT_EQ(G, F + 1);
    EXPECT_EQ(RegisterClipboardFormat(QString()), 0u);
    QString Name;
    EXPECT_EQ(GetClipboardFormatName(F, &Name), 13);
    EXPECT_EQ(Name, QStringLiteral("Ardol Objects"));

    // Two formats in one session, both kept.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr));  // already open
    EmptyClipboard();
    EXPECT_NE(SetClipboardData(F, Block(QByteArray("\x01\x02\x00\x03", 4))), nullptr);
    EXPECT_NE(SetClipboardData(CF_UNICODETEXT, Block(QByteArray("A\0\0\0", 4))), nullptr);
    // A handle that does not fit its format is refused.
    EXPECT_EQ(SetClipboardData(CF_BITMAP, Block(QByteArray("x"))), nullptr);
    EXPECT_EQ(SetClipboardData(CF_ENHMETAFILE, nullptr), nullptr);
    EXPECT_EQ(SetClipboardData(0xC000 + 999, Block(QByteArray("x"))), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(ClipboardMimeType(F)));
    {
        TOpen O;
        EXPECT_EQ(Bytes(GetClipboardData(F)), QByteArray("\x01\x02\x00\x03", 4));
        EXPECT_EQ(Bytes(GetClipboardData(CF_TEXT)), QByteArray("A\0", 2));
        EXPECT_EQ(GetClipboardData(G), nullptr);
        std::vector<UINT> Listed;
        for (UINT Fmt = EnumClipboardFormats(0); Fmt; Fmt = EnumClipboardFormats(Fmt)) Listed.push_back(Fmt);
        EXPECT_EQ(Listed, (std::vector<UINT>{CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT, F}));
        EXPECT_EQ(CountClipboardFormats(), 4);
    }
    // Closed: nothing to set or get; emptied: nothing there.
    EXPECT_EQ(GetClipboardData(F), nullptr);
    HGLOBAL Mine = Block(QByteArray("x"));
    EXPECT_EQ(SetClipboardData(F, Mine), nullptr);
    EXPECT_EQ(GlobalFree(Mine), nullptr);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(F));
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    CloseClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

TEST(Clipboard, WhatOtherProgramsPut) {
    // Text and a PNG image from another program.
    auto* M = new QMimeData;
    M->setText(QStringLiteral("z innego programu"));
    QImage Img(3, 2, QImage::Format_RGB32);
    Img.fill(qRgb(1, 2, 3));
    QByteArray Png;
    {
        QBuffer B(&Png);
        B.open(QIODevice::WriteOnly);
        Img.save(&B, "PNG");
    }
    M->setData(QStringLiteral("image/png"), Png);
    M->setData(QStringLiteral("image/x-emf"), QByteArray("damaged"));
    QGuiApplication::clipboard()->setMimeData(M);
    TOpen O;
    EXPECT_EQ(Bytes(GetClipboardData(CF_TEXT)), QByteArray("z innego programu\0", 18));
    QImage* B = BitmapImage(static_cast<HBITMAP>(GetClipboardData(CF_BITMAP)));
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->pixel(1, 1) & 0xFFFFFF, 0x010203u);
    // A damaged picture is no picture.
    EXPECT_EQ(GetClipboardData(CF_ENHMETAFILE), nullptr);
}

// Two processes on one X display: each reads what the other put on the clipboard, every format. (A suite
// of its own, named for Xvfb as every test that starts one, so that the runs of the Xvfb entries find it.)
TEST(XvfbClipboard, ExchangedWithASecondProcess) {
    const TXvfbRun Run = RunOnXvfb(BuiltProgram(ArdPath::ClipboardPeer),
                                   {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("640x480x24")}, {});
    if (Run.ToolsMissing) SKIP_MISSING() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(Run.Failure.isEmpty()) << Run.Failure.toStdString();
    ASSERT_TRUE(Run.Ready) << Run.Output.toStdString() << Run.Errors.toStdString();
    const QString Out = QString::fromUtf8(Run.Output);
    // What the second process read of the first one's clipboard (8-bit text, an EMF, a bitmap), and the
    // other way round (Unicode text, a metafile picture, a DIB): every form of each, and registered data.
    for (const char* Line : {"READER TEXT Zażółć gęślą jaźń", "READER UNICODE Zażółć gęślą jaźń", "READER EMF ok red",
                             "READER PICT ok red", "READER BITMAP 12x7 780000", "READER DIB 12x7 780000",
                             "READER REGISTERED 01020003", "WRITER TEXT Odpowiedź", "WRITER UNICODE Odpowiedź",
                             "WRITER EMF ok red", "WRITER PICT ok red", "WRITER BITMAP 5x5 00ff00",
                             "WRITER DIB 5x5 00ff00", "WRITER REGISTERED 0a0b"})
        EXPECT_TRUE(Out.contains(QString::fromUtf8(Line))) << Line << "\n" << Out.toStdString() << Run.Errors.toStdString();
}
