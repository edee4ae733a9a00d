// The pictures a host window sends and gets back: the picture blocks of an exchange object over the
// drawing model's picture objects (in one process, with a scripted host), and ard-host sending a
// drawing block to the server process and receiving the rendered picture.
#include "TestSkips.h"
#include "ServerTestSupport.h"
#include "TestSupport.h"

#include "drawing/DwgImageRecord.h"
#include "drawing/PictureObject.h"
#include "platform/hostlink/HostBlocks.h"
#include "server/CatalogModules.h"
#include "server/HostPictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstring>
#include "TestPaths.h"

using namespace HostBlocks;

namespace {
QByteArray F64(double V) {
    QByteArray B(8, '\0');
    std::memcpy(B.data(), &V, 8);
    return B;
}
QByteArray Str(const QByteArray& Cp1250) { return I16(int16_t(Cp1250.size())) + Cp1250; }

// A 24-bit BMP file of W x H pixels, red on the left half, blue on the right.
QByteArray Bmp(int W, int H) {
    const int Row = (W * 3 + 3) & ~3;
    QByteArray Pixels;
    for (int Y = 0; Y < H; ++Y) {
        QByteArray Line;
        for (int X = 0; X < W; ++X) Line += X < W / 2 ? QByteArray("\x00\x00\xff", 3) : QByteArray("\xff\x00\x00", 3);
        Pixels += Line + QByteArray(Row - W * 3, '\0');
    }
    QByteArray Info = I32(40) + I32(W) + I32(H) + I16(1) + I16(24) + I32(0) + I32(int32_t(Pixels.size())) + I32(2835) +
                      I32(2835) + I32(0) + I32(0);
    return QByteArray("BM") + I32(14 + 40 + int32_t(Pixels.size())) + I32(0) + I32(54) + Info + Pixels;
}

// A picture object's current record written from its layout: the rectangle (X, Y, DX, DY, filled),
// date-time, stretched, natural size, frame, the format, filled, the colour modes, the mono colour
// (empty), then the graphic's record.
QByteArray PictureRecord(int32_t X, int32_t Y, int32_t DX, int32_t DY, uint8_t Format, const QByteArray& Graphic) {
    QByteArray R = I32(0) + I16(0) + I32(X) + I32(Y) + I16(0) + QByteArray(1, '\0') + I32(DX) + I32(DY);
    R += QByteArray(1, '\1') + F64(45000.5) + QByteArray("\0\0\1", 3) + QByteArray(1, char(Format));
    R += QByteArray(1, '\1') + QByteArray(2, '\0') + I32(-2147483647);
    return R + Graphic;
}

QByteArray BitmapPicture() {
    const QByteArray B = Bmp(8, 4);
    return PictureRecord(5, 6, 40, 20, 3, Str("ceg\xb3" "a.bmp") + I32(int32_t(B.size())) + B);
}

// A DWG picture whose image record holds a drawing of 1200 x 800 in metres.
QByteArray DwgPicture() {
    QByteArray Img = QByteArray(1, '\2') + F64(0) + F64(0) + F64(12) + F64(8) + I32(1200) + I32(800) + I32(1200) +
                     I32(800) + QByteArray(1, '\x0a') + I32(27);
    Img += I32(3) + QByteArray("abc") + Str("rzut.dwg") + F64(45000.0) + I32(0) + I32(0) + I32(0);
    return PictureRecord(0, 0, 1200, 800, 10, Img);
}

// A host window that answers the server's read requests from Source and collects what comes back.
struct THostSide {
    std::unique_ptr<TCopyDataObject> Obj;
    QByteArray Source;
    qsizetype Pos = 0;
    QByteArray ObjectStream;  // -14 pieces since the last 249
    QByteArray Stream, Header;  // the last -252/-253 transfer and the header that closed it
    int32_t ClosedBy = 0;
    uint32_t Handle = 0;
    THostSide() {
        Obj = std::make_unique<TCopyDataObject>(7, [this](uint32_t, int32_t Code, const QByteArray& Block) {
            QByteArray Data, H, P;
            switch (Code) {
            case 249: Pos = 0; ObjectStream.clear(); return 1;
            case -13: {
                uint16_t N = 0;
                ReadRequestCount(Block, N);
                const QByteArray Piece = Source.mid(Pos, N);
                Pos += Piece.size();
                return Obj->HandleCopyData(-251, Counted(Piece));
            }
            case -14: ReadCounted(Block, Data); ObjectStream += Data; return 1;
            case -252: Stream.clear(); return 1;
            case -253: ReadCounted(Block, Data); Stream += Data; return 1;
            case 7:
            case 11:
                ReadFramed(Block, H, P);
                Handle = qFromLittleEndian<uint32_t>(H.constData());
                return 1;
            default:
                ReadCounted(Block, Header);
                ClosedBy = Code;
                return 1;
            }
        });
    }
    int32_t Send(const QByteArray& Record) {
        Source = Record;
        Handle = 0;
        return Obj->HandleCopyData(12, QByteArray(2, '\0'));
    }
    QByteArray HandleBlock(uint32_t H) {
        QByteArray B(4, '\0');
        qToLittleEndian(H, B.data());
        return Counted(B);
    }
};

struct HostPictures : ::testing::Test {
    std::vector<String> Log;
    void SetUp() override {
        InitializeHostPictures();
        SetHostLog([this](const String& M) { Log.push_back(M); });
    }
    void TearDown() override {
        SetHostLog(nullptr);
        SetHostPicturesFactory(nullptr);
    }
};

TEST_F(HostPictures, ADrawingBlockComesInGoesBackAndRendersAsAPlaceableMetafile) {
    THostSide Host;
    const QByteArray Record = BitmapPicture();
    ASSERT_EQ(Host.Send(Record), 1);
    const uint32_t H = Host.Handle;
    ASSERT_NE(H, 0u);
    EXPECT_EQ(Host.Pos, Record.size());  // the server read the record and nothing more

    // Code 10: the picture writes itself back, byte for byte.
    ASSERT_EQ(Host.Obj->HandleCopyData(10, Host.HandleBlock(H)), 1);
    EXPECT_EQ(Host.ObjectStream.toHex(), Record.toHex());

    // Code 8: the rendering and the record.
    ASSERT_EQ(Host.Obj->HandleCopyData(8, Host.HandleBlock(H)), 1);
    EXPECT_EQ(Host.ClosedBy, -4);
    ASSERT_EQ(Host.Header.size(), qsizetype(sizeof(TCopyDataPictureRec)));
    TCopyDataPictureRec Rec;
    std::memcpy(&Rec, Host.Header.constData(), sizeof(Rec));
    EXPECT_EQ(+Rec.DX, 40);
    EXPECT_EQ(+Rec.DY, 20);
    EXPECT_EQ(+Rec.X, 5);
    EXPECT_EQ(+Rec.Y, 6);
    EXPECT_EQ(+Rec.Width, 8);
    EXPECT_EQ(+Rec.Height, 4);
    EXPECT_EQ(int(Rec.Filled), 1);
    EXPECT_EQ(int(Rec.Units), 255);
    EXPECT_EQ(+Rec.PictureHandle, H);
    EXPECT_EQ(QByteArray(Rec.FileName), QByteArray("ceg\xb3" "a.bmp"));
    ASSERT_GT(Host.Stream.size(), 22);
    EXPECT_EQ(Host.Stream.left(4).toHex(), QByteArray("d7cdc69a"));  // the placeable header's key
    TMetafile M;
    M.LoadFromBytes(Host.Stream);
    EXPECT_GT(M.Width(), 30);

    // Code 7: a copy under a new handle, the same record; 5 frees it, then it is unknown.
    ASSERT_EQ(Host.Obj->HandleCopyData(7, Host.HandleBlock(H)), 1);
    const uint32_t Copy = Host.Handle;
    ASSERT_NE(Copy, H);
    ASSERT_EQ(Host.Obj->HandleCopyData(10, Host.HandleBlock(Copy)), 1);
    EXPECT_EQ(Host.ObjectStream.toHex(), Record.toHex());
    EXPECT_EQ(Host.Obj->HandleCopyData(5, Host.HandleBlock(Copy)), 1);
    EXPECT_EQ(Host.Obj->HandleCopyData(10, Host.HandleBlock(Copy)), -1);
    // Code 3 saves DWG/DXF drawings only.
    QByteArray Save(265, '\0');
    qToLittleEndian(H, Save.data());
    EXPECT_EQ(Host.Obj->HandleCopyData(3, Counted(Save)), -1);
    EXPECT_TRUE(Host.Obj->Pictures()->Contains(H));
}

TEST_F(HostPictures, AMalformedDrawingBlockIsRefusedLoggedAndLeavesNothing) {
    THostSide Host;
    const QByteArray Good = BitmapPicture();
    const QByteArray Cases[] = {
        Good.left(20),                                           // cut in the rectangle
        Good.left(Good.size() - 10),                             // cut in the bitmap
        PictureRecord(0, 0, 1, 1, 3, Str("x") + I32(-5)),        // a negative bitmap size
        PictureRecord(0, 0, 1, 1, 10, QByteArray(20, '\x7f')),   // a DWG record past the end
        PictureRecord(0, 0, 1, 1, 1, Str("x") + I32(100000000)), // a metafile bigger than a transfer
    };
    for (const QByteArray& Bad : Cases) {
        Log.clear();
        EXPECT_EQ(Host.Send(Bad), -1);
        EXPECT_EQ(Host.Handle, 0u);
        ASSERT_EQ(Log.size(), 1u);
        EXPECT_TRUE(Log[0].startsWith(QStringLiteral("block 12 from window 7 failed"))) << Log[0].toStdString();
    }
    EXPECT_LT(Host.Pos, 100000000);
    // The window goes on: a sound block is taken.
    ASSERT_EQ(Host.Send(Good), 1);
    EXPECT_TRUE(Host.Obj->Pictures()->Contains(Host.Handle));
}

TEST_F(HostPictures, ADwgPictureKeepsItsDrawingAndAnswersAsBeforeWhereTheCadExchangeIsNeeded) {
    ASSERT_FALSE(DwgImagesAvailable());
    THostSide Host;
    const QByteArray Record = DwgPicture();
    ASSERT_EQ(Host.Send(Record), 1);
    const uint32_t H = Host.Handle;
    auto* Pics = static_cast<TDrawingHostPictures*>(Host.Obj->Pictures());
    TPictureObject* P = Pics->Picture(H);
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(P->GetPicFormat(), 10);
    EXPECT_EQ(P->GetFileName(), QStringLiteral("rzut.dwg"));
    EXPECT_DOUBLE_EQ(P->Aspect, 1.5);
    ASSERT_EQ(Host.Obj->HandleCopyData(10, Host.HandleBlock(H)), 1);
    EXPECT_EQ(Host.ObjectStream.toHex(), Record.toHex());
    Log.clear();
    EXPECT_EQ(Host.Obj->HandleCopyData(8, Host.HandleBlock(H)), -1);  // rendering needs the CAD exchange
    EXPECT_EQ(Log.size(), 1u);
    // The macros that need the CAD exchange or the properties dialog answer "NotAvailable" as before.
    EXPECT_THROW(Host.Obj->LoadPictureFromFile(), ECatalogNotAvailable);
    EXPECT_THROW(Host.Obj->EditPicture(), ECatalogNotAvailable);
}

// ---- ard-host and the server process ----

class HostPicturesProcess : public ::testing::Test {
protected:
    void SetUp() override {
        Service = NextServiceName();
        ASSERT_TRUE(Server.Start(BuiltProgram(ArdPath::ServerExe), Service, {QStringLiteral("--catalogs"), TestTempFolder()}));
    }
    int Host(const QStringList& Args, QByteArray* Out = nullptr) {
        QProcess P;
        P.start(BuiltProgram(ArdPath::HostExe), QStringList{QStringLiteral("--service"), Service, QStringLiteral("--window"),
                                                          QStringLiteral("4711")} + Args);
        if (!P.waitForFinished(60000)) return -1;
        if (Out) *Out = P.readAllStandardOutput();
        return P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
    }
    QString Service;
    TServerProcess Server;
};

TEST_F(HostPicturesProcess, ArdHostSendsADrawingBlockAndReceivesThePicture) {
    const QString Dir = TestTempFolder();
    const QString In = QDir(Dir).filePath(QStringLiteral("picture.bin")), Wmf = QDir(Dir).filePath(QStringLiteral("picture.wmf"));
    QFile F(In);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(BitmapPicture());
    F.close();
    QByteArray Out;
    ASSERT_EQ(Host({QStringLiteral("picture"), In, Wmf}, &Out), 0);
    EXPECT_GT(Out.trimmed().toUInt(), 0u);
    QFile W(Wmf);
    ASSERT_TRUE(W.open(QIODevice::ReadOnly));
    const QByteArray Bytes = W.readAll();
    EXPECT_EQ(Bytes.left(4).toHex(), QByteArray("d7cdc69a"));

    // A damaged drawing block: refused, logged, and the server goes on.
    QFile Bad(In);
    ASSERT_TRUE(Bad.open(QIODevice::WriteOnly));
    Bad.write(BitmapPicture().left(30));
    Bad.close();
    EXPECT_EQ(Host({QStringLiteral("picture"), In}), 1);
    EXPECT_TRUE(Server.Running());
    F.open(QIODevice::WriteOnly);
    F.write(BitmapPicture());
    F.close();
    EXPECT_EQ(Host({QStringLiteral("picture"), In}), 0);
    QString Err;
    QElapsedTimer T;
    T.start();
    while (!Err.contains(QStringLiteral("block 12")) && T.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        Err += Server.ErrorOutput();
    }
    EXPECT_TRUE(Err.contains(QStringLiteral("block 12 from window 4711 failed"))) << Err.toStdString();
}

}  // namespace

// Code 15 in the server process: an unchanged DWG is written as ".dwg" in place of the host's file (a
// ".TMP" name becomes ".dwg"), a DXF as a DWG R2000; a drawing that cannot be written as DWG is refused
// before the host's file is touched.
TEST_F(HostPicturesProcess, DrawingFilesRewrittenAsDwgOnlyWhenThatCanBeWritten) {
    const QString Dir = TestTempFolder();
    auto Name = [&](const QString& File) {
        const QByteArray N = QDir(Dir).filePath(File).toLocal8Bit() + '\0';
        QByteArray Block(2, '\0');
        qToLittleEndian(uint16_t(N.size()), Block.data());
        const QString F = QDir(Dir).filePath(File + QStringLiteral(".name"));
        QFile Out(F);
        EXPECT_TRUE(Out.open(QIODevice::WriteOnly));
        Out.write(Block + N);
        return F;
    };
    auto Put = [&](const QString& File, const QByteArray& Bytes) {
        QFile F(QDir(Dir).filePath(File));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Bytes);
    };
    auto Get = [&](const QString& File) {
        QFile F(QDir(Dir).filePath(File));
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
    };
    // A DXF (and a DXF under the host's ".TMP" name) becomes a DWG R2000 beside it.
    const QByteArray Dxf = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n";
    for (const QString& File : {QStringLiteral("plan.dxf"), QStringLiteral("host.TMP")}) {
        Put(File, Dxf);
        EXPECT_EQ(Host({QStringLiteral("raw"), QStringLiteral("15"), Name(File)}), 0) << File.toStdString();
        EXPECT_FALSE(QFileInfo::exists(QDir(Dir).filePath(File))) << File.toStdString();
        EXPECT_TRUE(Get(QFileInfo(File).completeBaseName() + QStringLiteral(".dwg")).startsWith("AC1015"));
    }
    // One holding a kind the DWG writer does not cover: refused, the file as it was.
    const QByteArray Unwritable = "0\nSECTION\n2\nENTITIES\n0\nARC_DIMENSION\n8\n0\n0\nENDSEC\n0\nEOF\n";
    Put(QStringLiteral("arc.TMP"), Unwritable);
    EXPECT_EQ(Host({QStringLiteral("raw"), QStringLiteral("15"), Name(QStringLiteral("arc.TMP"))}), 1);
    EXPECT_EQ(Get(QStringLiteral("arc.TMP")), Unwritable);
    EXPECT_FALSE(QFileInfo::exists(QDir(Dir).filePath(QStringLiteral("arc.dwg"))));
    // A drawing cut after any of its sections (no EOF: a copy broken off) did not read whole: refused,
    // the host's file as it was and no DWG beside it.
    const QByteArray Sectioned =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\nRURY\n70\n0\n62\n1\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n"
        "0\nSECTION\n2\nBLOCKS\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nRURY\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n"
        "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n0\nENDSEC\n0\nEOF\n";
    QStringList CutFiles;
    for (qsizetype End = Sectioned.indexOf("ENDSEC\n"); End >= 0; End = Sectioned.indexOf("ENDSEC\n", End + 1)) {
        const QByteArray Cut = Sectioned.left(End + 7);
        const QString File = QStringLiteral("cut%1.TMP").arg(CutFiles.size());
        CutFiles << File;
        Put(File, Cut);
        EXPECT_EQ(Host({QStringLiteral("raw"), QStringLiteral("15"), Name(File)}), 1) << File.toStdString();
        EXPECT_EQ(Get(File), Cut) << File.toStdString();
        EXPECT_FALSE(QFileInfo::exists(QDir(Dir).filePath(QFileInfo(File).completeBaseName() + QStringLiteral(".dwg"))));
    }
    EXPECT_EQ(CutFiles.size(), 5);
    // Whole, the same drawing becomes a DWG.
    Put(QStringLiteral("whole.TMP"), Sectioned);
    EXPECT_EQ(Host({QStringLiteral("raw"), QStringLiteral("15"), Name(QStringLiteral("whole.TMP"))}), 0);
    EXPECT_TRUE(Get(QStringLiteral("whole.dwg")).startsWith("AC1015"));
    // A file that is no drawing, and one that does not exist.
    Put(QStringLiteral("text.TMP"), "hello");
    EXPECT_EQ(Host({QStringLiteral("raw"), QStringLiteral("15"), Name(QStringLiteral("text.TMP"))}), 1);
    EXPECT_EQ(Get(QStringLiteral("text.TMP")), QByteArray("hello"));
    EXPECT_EQ(Host({QStringLiteral("raw"), QStringLiteral("15"), Name(QStringLiteral("missing.TMP"))}), 1);
    EXPECT_TRUE(Server.Running());

    const QString Sample = QDir::cleanPath(SourcePath("/../../shared/cad-samples/sample_2018.dwg"));
    const QString Alt = QStringLiteral("/work/shared/cad-samples/sample_2018.dwg");
    QFile S(QFileInfo::exists(Sample) ? Sample : Alt);
    if (!S.open(QIODevice::ReadOnly)) SKIP_MISSING() << "no DWG samples beside the project";
    if (!QFileInfo::exists(SourcePath("/cad/dwg-helper/node_modules/@mlightcad/libredwg-web/package.json")))
        SKIP_MISSING() << "the DWG helper's packages are not installed (scripts/setup)";
    const QByteArray Dwg = S.readAll();
    // The host's exchange: a ".TMP" file becomes the ".dwg" beside it, in the version read.
    Put(QStringLiteral("exchange.TMP"), Dwg);
    EXPECT_EQ(Host({QStringLiteral("raw"), QStringLiteral("15"), Name(QStringLiteral("exchange.TMP"))}), 0);
    EXPECT_FALSE(QFileInfo::exists(QDir(Dir).filePath(QStringLiteral("exchange.TMP"))));
    EXPECT_EQ(Get(QStringLiteral("exchange.dwg")), Dwg);
    // A ".dwg" rewritten in place keeps its bytes.
    Put(QStringLiteral("same.dwg"), Dwg);
    EXPECT_EQ(Host({QStringLiteral("raw"), QStringLiteral("15"), Name(QStringLiteral("same.dwg"))}), 0);
    EXPECT_EQ(Get(QStringLiteral("same.dwg")), Dwg);
    EXPECT_EQ(QDir(Dir).entryList({QStringLiteral("*.TM?")}, QDir::Files),
              QStringList({QStringLiteral("arc.TMP")}) + CutFiles + QStringList({QStringLiteral("text.TMP")}));
}
