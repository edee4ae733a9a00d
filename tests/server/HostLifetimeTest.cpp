// The lifetime of what a host's dialog works on: the server as shipped (tests/server/dialogserver, which
// only adds a hook that tells the test its dialogs and clicks their buttons), one host window on one bus
// connection. While each dialog that a host command opens is open, the same connection sends every block
// code the server takes (the host client serves its event loop while its Execute waits, as the host's
// own timers do); then the dialog is closed by its OK and, in another run, by its "Anuluj". Every block
// answers as docs/host-protocol.md says, the command answers as it says, and the server is still there:
// under the sanitizer tree a use after free or undefined behaviour ends the process (halt_on_error).
#include "ServerTestSupport.h"
#include "TestSupport.h"
#include "catalogs/SampleCatalogs.h"

#include "platform/hostlink/HostBlocks.h"
#include "server/CopyData.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include "TestPaths.h"

using namespace HostBlocks;

namespace {

// A picture object's record of Format holding Graphic (its file name "a.bmp").
QByteArray PictureRecord(char Format, const QByteArray& Graphic) {
    double Date = 45000.5;
    QByteArray R = I32(0) + I16(0) + I32(5) + I32(6) + I16(0) + QByteArray(1, '\0') + I32(40) + I32(20);
    R += QByteArray(1, '\1') + QByteArray(reinterpret_cast<const char*>(&Date), 8) + QByteArray("\0\0\1", 3) + QByteArray(1, Format);
    R += QByteArray(1, '\1') + QByteArray(2, '\0') + I32(-2147483647);
    return R + I16(5) + QByteArray("a.bmp") + I32(int32_t(Graphic.size())) + Graphic;
}

// A picture object's record holding a 2 x 2 bitmap (the drawing block of code 12).
QByteArray BitmapPicture() {
    QByteArray Pixels;
    for (int Y = 0; Y < 2; ++Y) Pixels += QByteArray("\x00\x00\xff\xff\x00\x00", 6) + QByteArray(2, '\0');
    const QByteArray Info = I32(40) + I32(2) + I32(2) + I16(1) + I16(24) + I32(0) + I32(int32_t(Pixels.size())) + I32(2835) +
                            I32(2835) + I32(0) + I32(0);
    const QByteArray Bmp = QByteArray("BM") + I32(14 + 40 + int32_t(Pixels.size())) + I32(0) + I32(54) + Info + Pixels;
    return PictureRecord('\3', Bmp);
}

const QByteArray Dxf = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n100\n0\nENDSEC\n0\nEOF\n";

class HostLifetime : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Sample = std::make_unique<QTemporaryDir>();
        SampleDir = MakeSampleCatalogs(*Sample);
    }
    static void TearDownTestSuite() { Sample.reset(); }

    void SetUp() override {
        ASSERT_FALSE(SampleDir.isEmpty()) << "the sample catalogues could not be made";
        Dialogs = TestTempFolder() + QStringLiteral("/dialogs");
        ASSERT_TRUE(QDir().mkpath(Dialogs));
        Service = NextServiceName();
        ASSERT_TRUE(Server.Start(BuiltProgram(ArdPath::DialogServerExe), Service, {QStringLiteral("--catalogs"), SampleDir},
                                 {QStringLiteral("ARD_DIALOG_DIR=") + Dialogs,
                                  QStringLiteral("UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")}));
        ASSERT_TRUE(OpenClient(Host, Service));
        Host.OnBlock = [this](int32_t Code, const QByteArray& Block) -> int32_t {
            if (Code == -251) return ReadCounted(Block, ReadBack) ? 1 : -1;
            return Host.HandleServerBlock(Code, Block);
        };
        ASSERT_TRUE(Host.Execute({"LoadCatDoc", "", "", SampleDir.toLocal8Bit()}));
        DxfFile = Dialogs + QStringLiteral("/plan.dxf");
        QFile F(DxfFile);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Dxf);
    }
    void TearDown() override {
        // The server ends as asked: nothing died under it, nothing leaked past the sanitizer's check.
        if (!Server.Running()) return;
        EXPECT_TRUE(Host.Execute({"CloseEnabled"}));
        EXPECT_TRUE(Host.Disconnect());
        EXPECT_TRUE(Server.WaitForEnd(60000));
    }

    // The window's state before a command: picture H1 (block 12) named by the record (9), the parameter
    // area naming the DXF (2) and, last (a block of code 0 or more starts the stream afresh), the
    // calculation's input.
    void Prepare() {
        Host.StreamSource = BitmapPicture();
        Host.LastHandle = 0;
        ASSERT_EQ(Host.SendRaw(12, QByteArray(2, '\0')), 1);
        H1 = Host.LastHandle;
        ASSERT_NE(H1, 0u);
        TCopyDataPictureRec Rec;
        Rec.PictureHandle = H1;
        ASSERT_EQ(Host.SendRaw(9, Counted(reinterpret_cast<const char*>(&Rec), sizeof(Rec))), 1);
        ASSERT_EQ(Host.SendRaw(2, Counted(QByteArray(8, '\0') + DxfFile.toLocal8Bit() + '\0')), 1);
        QFile Calc(SourcePath("/tests/catalogs/underfloor/fixtures/calcufrad-sample.bin"));
        ASSERT_TRUE(Calc.open(QIODevice::ReadOnly));
        ASSERT_TRUE(Host.AppendStream(Calc.readAll(), true));
        Alive = true;
    }

    // Waits for the next dialog the server tells; its class name, empty after a message box or none.
    QString WaitDialog() {
        const QString Open = Dialogs + QStringLiteral("/open-%1").arg(Next), Box = Dialogs + QStringLiteral("/box-%1").arg(Next);
        QElapsedTimer T;
        T.start();
        while (T.elapsed() < 120000 && Server.Running()) {
            if (QFile::exists(Box)) {
                QFile F(Box);
                F.open(QIODevice::ReadOnly);
                ADD_FAILURE() << "a message box: " << F.readAll().toStdString();
                ++Next;
                return QString();
            }
            QFile F(Open);
            if (F.open(QIODevice::ReadOnly)) {
                const QByteArray Text = F.readAll();
                if (Text.contains('\n')) return QString::fromUtf8(Text.left(Text.indexOf('\n')));
            }
            Host.Serve(10);
        }
        return QString();
    }
    void CloseDialog(bool Ok) {
        QFile F(Dialogs + QStringLiteral("/close-%1.tmp").arg(Next));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Ok ? "ok" : "cancel");
        F.close();
        ASSERT_TRUE(F.rename(Dialogs + QStringLiteral("/close-%1").arg(Next)));
        ++Next;
    }

    // Every block code from this window while a dialog is open, each with the answer the protocol gives
    // it then. Edited: the picture H1 is the one the open dialog edits. Last: the window also says it is
    // gone (250) and a block after it starts a new exchange object.
    void EveryBlock(bool Edited, bool Last) {
        struct TBlock {
            int32_t Code;
            QByteArray Data;
            int32_t Expected;
        };
        const QByteArray Scratch = (Dialogs + QStringLiteral("/scratch.txt")).toLocal8Bit();
        QByteArray Save = U32(H1) + I32(-1) + QByteArray(1, '\0') + Scratch;
        Save += QByteArray(265 - Save.size(), '\0');
        const int32_t OnH1 = Alive ? 1 : -1;
        std::vector<TBlock> Blocks = {
            {2, Counted(QByteArray(8, '\0') + DxfFile.toLocal8Bit() + '\0'), 1},
            {9, Counted(QByteArray(reinterpret_cast<const char*>(&Record), sizeof(Record))), OnH1},
            {7, Counted(U32(H1)), OnH1},
            {8, Counted(U32(H1)), OnH1},
            {10, Counted(U32(H1)), OnH1},
            {12, QByteArray(2, '\0'), 1},
            {13, ReadRequest(16), 1},
            {14, Counted(QByteArray("abc")), 1},
            {-14, Counted(QByteArray("def")), 1},
            {-13, ReadRequest(4), 1},
            {3, Counted(Save), -1},  // a bitmap holds no drawing to save
            {15, Counted(Scratch), -1},  // no drawing file
            {16, QByteArray(), -1},      // its dialog would open inside this one
            {-254, Total(10), 1},  // a chunked payload goes negative: 0 or more starts afresh
            {-255, Counted(QByteArray(10, 'x')), 1},
            {249, QByteArray(), -1},
            {251, Counted(QByteArray("x")), 1},
            {-5, QByteArray(), 1},  // H2 below: the picture block 12 made
            {5, Counted(U32(H1)), Edited ? -1 : 1},
            {6, QByteArray(), -1},
            {99, QByteArray(), -1},
        };
        if (Last) {
            Blocks.push_back({250, QByteArray(), -1});
            Blocks.push_back({13, ReadRequest(4), 1});
        }
        for (TBlock& B : Blocks) {
            SCOPED_TRACE(B.Code);
            if (B.Code == 12) {
                Host.StreamSource = BitmapPicture();
                Host.LastHandle = 0;
            }
            if (B.Code == -5) {
                B.Code = 5;
                B.Data = Counted(U32(H2));
            }
            QString Error;
            EXPECT_EQ(Host.SendRaw(B.Code, B.Data, &Error), B.Expected) << Error.toStdString();
            ASSERT_TRUE(Server.Running()) << "the server died at block " << B.Code;
            if (B.Code == 12) H2 = Host.LastHandle;
        }
        // A picture no dialog holds is gone after 5 and 6.
        Alive = Edited;
    }

    // Runs Command with one dialog after another (Closes: OK or "Anuluj" for each), every block sent
    // during each; the command's refusal and its item afterwards.
    struct TResult {
        bool Served = false;
        QList<QByteArray> Before, After;
        QStringList Dialogs;
    };
    TResult Run(const QList<QByteArray>& Command, const std::vector<bool>& Closes, bool EditsH1) {
        TResult R;
        R.Before = Host.Request().value_or(QList<QByteArray>{"?"});
        TCopyDataPictureRec Rec;
        Rec.PictureHandle = H1;
        Record = Rec;
        bool Done = false;
        QTimer::singleShot(0, [&] {
            for (size_t I = 0; I < Closes.size(); ++I) {
                const QString Dialog = WaitDialog();
                if (Dialog.isEmpty()) break;
                R.Dialogs << Dialog;
                EveryBlock(EditsH1, I + 1 == Closes.size());
                if (!Server.Running()) break;
                CloseDialog(Closes[I]);
            }
            Done = true;
        });
        R.Served = Host.Execute(Command);
        EXPECT_TRUE(Done);
        R.After = Host.Request().value_or(QList<QByteArray>{"?"});
        return R;
    }

    static inline std::unique_ptr<QTemporaryDir> Sample;
    static inline QString SampleDir;
    QString Dialogs, Service, DxfFile;
    TServerProcess Server;
    THostClient Host{4711};
    uint32_t H1 = 0, H2 = 0;
    bool Alive = false;
    int Next = 1;
    QByteArray ReadBack;
    TCopyDataPictureRec Record;
};
// In suites of their own, so that each CTest entry stays short on a loaded machine.
class HostLifetimeAnswers : public HostLifetime {};
class HostLifetimeCatalogues : public HostLifetime {};

// Each command's answer is its own. A conversation starts with the item's one empty line, not with another
// host's last answer; a command refused under another's dialog is told as a refusal (the Execute call's
// error, ard-host's status 1 and its reason) besides its "Busy"; and the command under it, answering
// nothing, reads what its conversation read before it, not the refusal's "Busy".
TEST_F(HostLifetimeAnswers, EachCommandsAnswerIsItsOwn) {
    ASSERT_EQ(Host.Request(), QList<QByteArray>{"LoadOK"});
    THostClient Other(4712);
    ASSERT_TRUE(OpenClient(Other, Service));
    EXPECT_EQ(Other.Request(), QList<QByteArray>{""});
    struct TNested {
        QByteArray Outer, Argument;
        bool Ok;
    } const Cases[] = {{"ViewRad", "P22-600", false}, {"CalcUFRad", "4711", true}, {"InfoProd", "VALTEC", true}};
    for (const TNested& C : Cases) {
        SCOPED_TRACE(C.Outer.toStdString());
        Prepare();
        bool NestedServed = true;
        QString Refusal;
        QList<QByteArray> NestedItem;
        QByteArray ArdOut, ArdErr;
        int ArdStatus = -1;
        QTimer::singleShot(0, [&] {
            if (WaitDialog().isEmpty()) return;
            // The same conversation, inside its own dialog.
            NestedServed = Host.Execute({"SelectRad", "CZ-AL-600", ""}, nullptr, &Refusal);
            NestedItem = Host.Request().value_or(QList<QByteArray>{"?"});
            QProcess Ard;
            Ard.start(BuiltProgram(ArdPath::HostExe), {QStringLiteral("--service"), Service, QStringLiteral("macro"),
                                                     QStringLiteral("ViewProd"), QStringLiteral("VALTEC")});
            if (Ard.waitForFinished(60000)) {
                ArdStatus = Ard.exitCode();
                ArdOut = Ard.readAllStandardOutput();
                ArdErr = Ard.readAllStandardError();
            }
            CloseDialog(C.Ok);
        });
        EXPECT_TRUE(Host.Execute({C.Outer, C.Argument, ""}));
        EXPECT_FALSE(NestedServed);
        EXPECT_EQ(Refusal, QStringLiteral("Busy: a dialog is open"));
        EXPECT_EQ(NestedItem, QList<QByteArray>{"Busy"});
        EXPECT_EQ(ArdStatus, 1);
        EXPECT_EQ(ArdOut, QByteArray("Busy\n"));
        EXPECT_TRUE(ArdErr.contains("refused: Busy: a dialog is open")) << ArdErr.toStdString();
        EXPECT_EQ(Host.Request(), QList<QByteArray>{"LoadOK"});
    }
    // Another host's conversation never saw any of it, and a new one starts afresh.
    EXPECT_EQ(Other.Request(), QList<QByteArray>{""});
    THostClient Third(4713);
    ASSERT_TRUE(OpenClient(Third, Service));
    EXPECT_EQ(Third.Request(), QList<QByteArray>{""});
}

TEST_F(HostLifetimeCatalogues, CatalogueDialogsClosedByOkAndByCancel) {
    struct TCase {
        QByteArray Command, Symbol;
        bool Answers;  // a Select: the symbol; else the item stays as it was
    } const Cases[] = {
        {"SelectRad", "CZ-AL-600", true}, {"ViewRad", "P22-600", false},   {"InfoRad", "P11-500", false},
        {"SelectDzt", "ZK-20", true},     {"ViewDzt", "ZK-20", false},     {"InfoDzt", "ZK-20", false},
        {"SelectPipe", "CU-R220", true},  {"ViewPipe", "CU-R220", false},  {"InfoPipe", "STAL-OC", false},
        {"SelectProd", "CALORA", true},   {"ViewProd", "VALTEC", false},   {"InfoProd", "VALTEC", false},
    };
    for (const TCase& C : Cases)
        for (bool Ok : {true, false}) {
            SCOPED_TRACE(C.Command.toStdString() + (Ok ? " OK" : " Anuluj"));
            Prepare();
            const TResult R = Run({C.Command, C.Symbol, ""}, {Ok}, false);
            ASSERT_TRUE(Server.Running());
            ASSERT_EQ(R.Dialogs.size(), 1);
            EXPECT_TRUE(R.Served);
            if (C.Answers) EXPECT_EQ(R.After, QList<QByteArray>{C.Symbol});
            else EXPECT_EQ(R.After, R.Before);
        }
}

TEST_F(HostLifetime, PictureDialogsClosedByOkAndByCancel) {
    struct TCase {
        QByteArray Command;
        std::vector<bool> Closes;
        QList<QByteArray> Answer;
    } const Cases[] = {
        // The edited picture goes back rendered whether the dialog was confirmed or cancelled.
        {"VipImageEdit", {true}, {"OK"}},
        {"VipImageEdit", {false}, {"OK"}},
        // Loading from a file: the units, then the properties; a cancelled one loads nothing.
        {"VipImageLoadFromFile", {true, true}, {"OK"}},
        {"VipImageLoadFromFile", {true, false}, {}},
        {"VipImageLoadFromFile", {false}, {}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Command.toStdString() + " " + std::to_string(C.Closes.size()) + (C.Closes.back() ? " OK" : " Anuluj"));
        Prepare();
        const bool Edit = C.Command == "VipImageEdit";
        const TResult R = Run({C.Command, "4711"}, C.Closes, Edit);
        ASSERT_TRUE(Server.Running());
        EXPECT_EQ(R.Dialogs.size(), qsizetype(C.Closes.size())) << R.Dialogs.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(R.Served);
        EXPECT_EQ(R.After, C.Answer);
    }
}

TEST_F(HostLifetime, CalculationDialogClosedByOkAndByCancel) {
    for (bool Ok : {true, false}) {
        SCOPED_TRACE(Ok ? "OK" : "Anuluj");
        Prepare();
        const TResult R = Run({"CalcUFRad", "4711"}, {Ok}, false);
        ASSERT_TRUE(Server.Running());
        ASSERT_EQ(R.Dialogs.size(), 1);
        EXPECT_TRUE(R.Served);
        EXPECT_EQ(R.After, R.Before);
    }
}

// Blocks whose reading fails where the server's model would show a message box: the hidden server has
// nobody to close it and the host waits behind it (the box waited for ever). Each is answered -1 at once
// with its reason in the server's log, keeps nothing, and shows no box; also while a dialog of the
// window is open. The server then takes and renders a sound picture.
class HostBlockErrors : public HostLifetime {};

TEST_F(HostBlockErrors, DamagedBlocksAreRefusedAndLoggedWithoutAMessageBox) {
    Prepare();
    const QByteArray Sound = BitmapPicture();
    QByteArray NotABitmap = Sound;
    NotABitmap.replace(NotABitmap.indexOf("BM"), 2, "XX");
    // A placeable metafile's key, then nothing a metafile holds.
    const QByteArray NotAMetafile = PictureRecord('\2', QByteArray("\xd7\xcd\xc6\x9a", 4) + QByteArray(40, '\x7f'));
    const QString Damaged = Dialogs + QStringLiteral("/damaged.dxf");
    {
        QFile F(Damaged);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Dxf.left(Dxf.size() / 2));
    }
    QFile CalcFile(SourcePath("/tests/catalogs/underfloor/fixtures/calcufrad-sample.bin"));
    ASSERT_TRUE(CalcFile.open(QIODevice::ReadOnly));
    const QByteArray Calc = CalcFile.readAll();
    const auto Picture = [this](const QByteArray& Record) {
        return [this, Record] {
            Host.StreamSource = Record;
            Host.LastHandle = 0;
            const int32_t R = Host.SendRaw(12, QByteArray(2, '\0'));
            // Nothing kept: no handle went to the host.
            EXPECT_EQ(Host.LastHandle, 0u);
            return R;
        };
    };
    const auto Stream = [this](const QByteArray& Bytes, int32_t Code, const QByteArray& Block) {
        return [this, Bytes, Code, Block] {
            EXPECT_TRUE(Host.AppendStream(Bytes, true));
            return Host.SendRaw(Code, Block);
        };
    };
    QByteArray Save = U32(H1) + I32(-1) + QByteArray(1, '\0') + (Dialogs + QStringLiteral("/saved.dwg")).toLocal8Bit();
    Save += QByteArray(265 - Save.size(), '\0');
    struct TCase {
        const char* What;
        std::function<int32_t()> Send;
    };
    const std::vector<TCase> Cases = {
        {"12, a bitmap that is none", Picture(NotABitmap)},
        {"12, a metafile that is none", Picture(NotAMetafile)},
        {"12, a record cut inside its graphic", Picture(Sound.left(Sound.size() - 20))},
        {"15, a drawing file cut in half", [&] { return Host.SendRaw(15, Counted(Damaged.toLocal8Bit())); }},
        {"3, a save of a picture holding no drawing", [&] { return Host.SendRaw(3, Counted(Save)); }},
        {"16, a calculation block cut short", Stream(Calc.left(Calc.size() / 3), -16, QByteArray())},
        {"16, a calculation block of noise", Stream(QByteArray(600, '\x5a'), -16, QByteArray())},
    };
    const auto Boxes = [this] { return QDir(Dialogs).entryList({QStringLiteral("box-*")}); };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        EXPECT_EQ(C.Send(), -1);
        ASSERT_TRUE(Server.Running());
        EXPECT_EQ(Boxes(), QStringList()) << "a message box showed";
    }
    // The same during the window's picture dialog: the box would have stood over it.
    TCopyDataPictureRec Rec;
    Rec.PictureHandle = H1;
    ASSERT_EQ(Host.SendRaw(9, Counted(reinterpret_cast<const char*>(&Rec), sizeof(Rec))), 1);
    bool Done = false;
    QTimer::singleShot(0, [&] {
        EXPECT_FALSE(WaitDialog().isEmpty());
        for (const QByteArray& Record : {NotABitmap, NotAMetafile}) {
            EXPECT_EQ(Picture(Record)(), -1);
            EXPECT_EQ(Boxes(), QStringList()) << "a message box showed over the dialog";
        }
        CloseDialog(true);
        Done = true;
    });
    EXPECT_TRUE(Host.Execute({"VipImageEdit", "4711"}));
    EXPECT_TRUE(Done);
    ASSERT_TRUE(Server.Running());
    // Sound: a picture is taken and rendered.
    Host.StreamSource = Sound;
    Host.LastHandle = 0;
    ASSERT_EQ(Host.SendRaw(12, QByteArray(2, '\0')), 1);
    ASSERT_NE(Host.LastHandle, 0u);
    EXPECT_EQ(Host.SendRaw(8, Counted(U32(Host.LastHandle))), 1);
    EXPECT_EQ(Boxes(), QStringList());
    // The box's text went to the log under its block.
    const QString Log = Server.ErrorOutput();
    EXPECT_TRUE(Log.contains(QStringLiteral("block 12 from window 4711: "))) << Log.toStdString();
}

// The picture record the host sends before its properties dialog is outside data too: a place or size
// past the records' range is limited as a record's is on reading, on both sides of the range and of
// the 32-bit range, so that the picture's copy (block 7) and render (block 8) stay within 32 bits. The
// record that goes back (after the dialog's own fitting) stays within the range.
TEST_F(HostBlockErrors, APictureRecordPastTheCoordinateRangeIsLimited) {
    constexpr int32_t Edge = 1 << 24;
    constexpr int32_t Top = std::numeric_limits<int32_t>::max(), Bottom = std::numeric_limits<int32_t>::min();
    struct TCase {
        const char* What;
        int32_t X, Y, DX, DY;
    } const Cases[] = {
        {"the place at the top of the 32-bit range", Top, Top, 20, 20},
        {"the place at its bottom", Bottom, Bottom, 20, 20},
        {"the size at the top", 0, 0, Top, Top},
        {"the size at the bottom", 5, 5, Bottom, Bottom},
        {"one past the records' range", Edge + 1, -Edge - 1, Edge + 1, -Edge - 1},
        {"at the records' range", Edge, -Edge, Edge, -Edge},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        Prepare();
        TCopyDataPictureRec Rec;
        Rec.PictureHandle = H1;
        Rec.X = C.X;
        Rec.Y = C.Y;
        Rec.DX = C.DX;
        Rec.DY = C.DY;
        ASSERT_EQ(Host.SendRaw(9, Counted(reinterpret_cast<const char*>(&Rec), sizeof(Rec))), 1);
        Host.Transfers.clear();
        bool Done = false;
        QTimer::singleShot(0, [&] {
            EXPECT_FALSE(WaitDialog().isEmpty());
            CloseDialog(true);
            Done = true;
        });
        EXPECT_TRUE(Host.Execute({"VipImageEdit", "4711"}));
        EXPECT_TRUE(Done);
        ASSERT_TRUE(Server.Running());
        ASSERT_FALSE(Host.Transfers.empty());
        TCopyDataPictureRec Back;
        ASSERT_EQ(Host.Transfers.back().Header.size(), qsizetype(sizeof(Back)));
        std::memcpy(&Back, Host.Transfers.back().Header.constData(), sizeof(Back));
        EXPECT_LE(std::abs(int64_t(Back.X)), Edge);
        EXPECT_LE(std::abs(int64_t(Back.Y)), Edge);
        EXPECT_LE(std::abs(int64_t(Back.DX)), Edge);
        EXPECT_LE(std::abs(int64_t(Back.DY)), Edge);
        // A copy and a render of the edited picture.
        Host.LastHandle = 0;
        EXPECT_EQ(Host.SendRaw(7, Counted(U32(H1))), 1);
        EXPECT_NE(Host.LastHandle, 0u);
        EXPECT_EQ(Host.SendRaw(8, Counted(U32(H1))), 1);
        ASSERT_TRUE(Server.Running());
    }
}
}  // namespace
