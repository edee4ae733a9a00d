/*
 * Exercises the stream classes through their common interface: Read and Write report how many
 * bytes they moved, while ReadBuffer and WriteBuffer raise when the count falls short. The memory,
 * file, resource and string streams are checked against literal bytes, positions and error
 * messages. TFixedStream supplies the bare minimum, so that the base class's own Size and CopyFrom
 * are what gets tested. The buffered file stream is instead compared with the plain one, step by
 * step, under a long repeatable sequence of operations. File tests work in a temporary folder and
 * read the result back through QFile, independently of the streams.
 */
#include "TestSupport.h"
#include "platform/core/FileStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/core/ResourceStream.h"
#include "platform/core/StringStream.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {
// Rewinds first, so the result does not depend on the current position, and leaves the stream at
// its end. ReadBuffer raises if the stream delivers less than Size promised.
QByteArray ReadAll(TStream& S) {
    QByteArray B(static_cast<qsizetype>(S.Size()), '\0');
    S.SetPosition(0);
    S.ReadBuffer(B.data(), static_cast<int32_t>(B.size()));
    return B;
}

void WriteText(TStream& S, const char* Text) { S.WriteBuffer(Text, static_cast<int32_t>(std::strlen(Text))); }

// The marker text keeps a file that cannot be opened apart from an empty one, which gives empty
// bytes.
QByteArray FileBytes(const QString& Name) {
    QFile F(Name);
    if (!F.open(QIODevice::ReadOnly)) return "<missing>";
    return F.readAll();
}

// A failed ASSERT leaves only this helper; the calling test runs on.
void MakeFile(const QString& Name, const QByteArray& Bytes) {
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Bytes);
}

// A stream with only Read/Write/Seek, to see what the base class builds on them.
class TFixedStream : public TStream {
public:
    explicit TFixedStream(QByteArray Data) : FData(std::move(Data)) {}
    int32_t Read(void* Buffer, int32_t Count) override {
        // Limits the count to what is left, and to zero once the position is past the end: with 6
        // bytes and position 2, a request for 10 gives 4.
        const auto N = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(Count, FData.size() - FPos)));
        std::memcpy(Buffer, FData.constData() + FPos, static_cast<size_t>(N));
        FPos += N;
        return N;
    }
    // Accepts nothing; the zero count is what makes the base class's WriteBuffer raise
    // EWriteError.
    int32_t Write(const void*, int32_t) override { return 0; }
    // Does not clamp, so positions before the start or past the end are kept as they come.
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override {
        FPos = (Origin == soBeginning ? 0 : Origin == soCurrent ? FPos : FData.size()) + Offset;
        return FPos;
    }
    QByteArray FData;
    int64_t FPos = 0;
};
}  // namespace

TEST(MemoryStream, ReadsWritesAndSeeksLikeTheClassLibrary) {
    TMemoryStream S;
    WriteText(S, "abcdef");
    EXPECT_EQ(S.Position(), 6);
    EXPECT_EQ(S.Size(), 6);

    // Overwriting inside keeps the rest; writing past the end fills the gap with zeros.
    S.SetPosition(2);
    WriteText(S, "XY");
    // Three past the end of 6 bytes is position 9, so bytes 6 to 8 become the gap and the size
    // ends at 10.
    S.Seek(3, soEnd);
    WriteText(S, "Z");
    EXPECT_EQ(S.Bytes(), QByteArray("abXYef\0\0\0Z", 10));

    // A short read delivers what is left and leaves the rest of the target alone.
    char Buf[8];
    std::memset(Buf, '#', sizeof Buf);
    // Position 7 of 10 leaves three bytes for a request of eight; the '#' filling shows which
    // bytes of the target were not touched.
    S.Seek(-3, soEnd);
    EXPECT_EQ(S.Read(Buf, 8), 3);
    EXPECT_EQ(QByteArray(Buf, 8), QByteArray("\0\0Z#####", 8));
    EXPECT_EQ(S.Read(Buf, 8), 0);
    // Moving past the end is allowed and does not grow the stream; only a write there would.
    S.SetPosition(100);
    EXPECT_EQ(S.Read(Buf, 1), 0);
    EXPECT_EQ(S.Size(), 10);

    S.SetPosition(8);
    try {
        S.ReadBuffer(Buf, 3);
        FAIL() << "short ReadBuffer must raise";
    } catch (const EReadError& E) {
        EXPECT_EQ(E.Message(), "Stream read error");
    }
    // At the end of the data a request for nothing is still met in full, so it does not raise.
    EXPECT_NO_THROW(S.ReadBuffer(Buf, 0));

    // The failed ReadBuffer still moved to the end. Negative positions are kept, and nothing moves there.
    EXPECT_EQ(S.Seek(-20, soCurrent), -10);
    EXPECT_EQ(S.Read(Buf, 1), 0);
    EXPECT_EQ(S.Write("q", 1), 0);
    try {
        S.WriteBuffer("q", 1);
        FAIL() << "WriteBuffer at a negative position must raise";
    } catch (const EWriteError& E) {
        EXPECT_EQ(E.Message(), "Stream write error");
    }
    EXPECT_EQ(S.Size(), 10);
}

TEST(MemoryStream, SizeAndCapacity) {
    TMemoryStream S;
    EXPECT_EQ(S.Capacity(), 0);
    EXPECT_EQ(S.Memory(), nullptr);
    S.WriteBuffer("a", 1);
    EXPECT_EQ(S.Capacity(), 8192);
    void* First = S.Memory();
    // One byte plus 8191 fills the first block exactly, so the memory must not move yet.
    S.WriteBuffer(QByteArray(8191, 'b').constData(), 8191);
    EXPECT_EQ(S.Capacity(), 8192);
    EXPECT_EQ(S.Memory(), First);

    // Many small writes: capacity stays in 8 KB steps and grows by at least a quarter each time.
    int Reallocs = 0;
    int64_t Last = S.Capacity();
    for (int I = 0; I < 100000; ++I) {
        S.WriteBuffer("0123456789", 10);
        if (S.Capacity() != Last) {
            EXPECT_GE(S.Capacity(), Last + Last / 4);
            Last = S.Capacity();
            ++Reallocs;
        }
    }
    EXPECT_EQ(S.Size(), 8192 + 1000000);
    EXPECT_EQ(S.Capacity() % 8192, 0);
    // Growing by a single 8 KB step each time would take over 120 reallocations for this million
    // bytes; growing by a quarter needs about 22.
    EXPECT_LT(Reallocs, 30);

    // SetSize: growth is zeroed, the position stays or moves back to the new end.
    TMemoryStream T;
    WriteText(T, "abc");
    T.SetPosition(1);
    T.SetSize(6);
    EXPECT_EQ(T.Position(), 1);
    EXPECT_EQ(T.Bytes(), QByteArray("abc\0\0\0", 6));
    T.SetPosition(5);
    // Position 5 would lie beyond the new size of 2, so it is pulled back to 2; growing above left
    // position 1 alone.
    T.SetSize(2);
    EXPECT_EQ(T.Position(), 2);
    EXPECT_EQ(T.Bytes(), "ab");
    T.SetSize(0);
    EXPECT_EQ(T.Size(), 0);

    // A capacity below the size cuts the size instead of leaving it past the block.
    TMemoryStream U;
    U.WriteBuffer(QByteArray(20000, 'x').constData(), 20000);
    // The request for 100 is rounded up to one whole 8192 byte block, and the 20000 bytes are cut
    // to that.
    U.SetCapacity(100);
    EXPECT_EQ(U.Capacity(), 8192);
    EXPECT_EQ(U.Size(), 8192);
    U.SetPosition(0);
    char Buf[16];
    EXPECT_EQ(U.Read(Buf, 16), 16);

    U.Clear();
    EXPECT_EQ(U.Size(), 0);
    EXPECT_EQ(U.Capacity(), 0);
    EXPECT_EQ(U.Position(), 0);
    EXPECT_EQ(U.Memory(), nullptr);
}

TEST(MemoryStream, LoadSaveAndCopyFrom) {
    TMemoryStream A;
    WriteText(A, "0123456789");
    TMemoryStream B;
    WriteText(B, "old content, longer than the new");
    // A stands at its end after the write, yet its whole content is loaded. The longer old content
    // of B must leave no tail.
    B.LoadFromStream(&A);
    EXPECT_EQ(B.Bytes(), "0123456789");
    EXPECT_EQ(B.Position(), 0);
    // Loading a stream from itself must not drop the content before it has been read.
    B.LoadFromStream(&B);
    EXPECT_EQ(B.Bytes(), "0123456789");

    // CopyFrom with 0 copies the whole source from its start, otherwise Count from its position.
    TMemoryStream C;
    // The position of 7 must not matter for a count of 0: ten bytes are copied, not three.
    A.SetPosition(7);
    EXPECT_EQ(C.CopyFrom(&A, 0), 10);
    EXPECT_EQ(C.Bytes(), "0123456789");
    A.SetPosition(3);
    EXPECT_EQ(C.CopyFrom(&A, 4), 4);
    EXPECT_EQ(C.Bytes(), "01234567893456");
    EXPECT_EQ(A.Position(), 7);
    // A stands at 7 with three bytes left, so four cannot be had. A negative count is refused with
    // the same error and does not mean the whole source.
    EXPECT_THROW(C.CopyFrom(&A, 4), EReadError);
    EXPECT_THROW(C.CopyFrom(&A, -1), EReadError);

    // Larger than the copy buffer.
    QByteArray Big(200000, '\0');
    // Neighbouring bytes differ by 7, so a piece left as zeros or shifted by a few bytes shows up
    // in the comparison.
    for (int I = 0; I < Big.size(); ++I) Big[I] = static_cast<char>(I * 7);
    TFixedStream Source(Big);
    EXPECT_EQ(Source.Size(), 200000);
    TMemoryStream D;
    EXPECT_EQ(D.CopyFrom(&Source, 0), 200000);
    EXPECT_EQ(D.Bytes(), Big);

    const QString Name = TestTempFolder() + "/mem.bin";
    D.SaveToFile(Name);
    EXPECT_EQ(FileBytes(Name), Big);
    TMemoryStream E;
    E.LoadFromFile(Name);
    EXPECT_EQ(E.Bytes(), Big);
    // A file that cannot be opened must raise before the old content is given up.
    EXPECT_THROW(E.LoadFromFile(Name + ".none"), EFOpenError);
    EXPECT_EQ(E.Bytes(), Big);
}

TEST(StreamBase, SizeGoesThroughSeekAndKeepsThePosition) {
    // The size is found by seeking to the end, so the base class has to seek back to where it was.
    TFixedStream S("abcdef");
    S.SetPosition(2);
    EXPECT_EQ(S.Size(), 6);
    EXPECT_EQ(S.Position(), 2);
    EXPECT_THROW(S.WriteBuffer("x", 1), EWriteError);
}

TEST(FileStream, OpenModes) {
    const QString Dir = TestTempFolder();
    // The space and the Polish letters check that the name reaches the file system unharmed.
    const QString Name = Dir + "/plik ąę.dat";

    {  // create: a new file
        // Each stream lives in its own block: its destructor closes the file before the content is
        // checked or the file is opened in another mode.
        TFileStream S(Name, fmCreate);
        WriteText(S, "0123456789");
        EXPECT_EQ(S.Size(), 10);
        EXPECT_EQ(S.FileName(), Name);
        S.SetPosition(2);
        char Buf[3];
        S.ReadBuffer(Buf, 3);
        EXPECT_EQ(QByteArray(Buf, 3), "234");
    }
    EXPECT_EQ(FileBytes(Name), "0123456789");

    {  // write: keeps the content and writes from the start; reading fails
        TFileStream S(Name, fmOpenWrite | fmShareExclusive);
        WriteText(S, "ab");
        char C;
        S.SetPosition(0);
        EXPECT_EQ(S.Read(&C, 1), 0);
    }
    EXPECT_EQ(FileBytes(Name), "ab23456789");

    {  // read: writing fails without touching the file; reads past the end are short
        TFileStream S(Name, fmOpenRead | fmShareDenyWrite);
        EXPECT_EQ(ReadAll(S), "ab23456789");
        EXPECT_EQ(S.Write("x", 1), 0);
        EXPECT_THROW(S.WriteBuffer("x", 1), EWriteError);
        char Buf[8];
        std::memset(Buf, '#', sizeof Buf);
        // Three of the ten bytes follow position 7. The read ends at the end of the file, so the
        // ReadBuffer below finds not even one byte.
        S.SetPosition(7);
        EXPECT_EQ(S.Read(Buf, 8), 3);
        EXPECT_EQ(QByteArray(Buf, 4), "789#");
        EXPECT_THROW(S.ReadBuffer(Buf, 1), EReadError);
    }

    {  // read-write, with SetSize cutting and extending
        TFileStream S(Name, fmOpenReadWrite | fmShareDenyNone);
        // Unlike the memory stream, which keeps a position inside the new size, the file stream
        // moves from 0 to the new end. The "!" therefore lands at offset 4.
        S.SetSize(4);
        EXPECT_EQ(S.Position(), 4);
        WriteText(S, "!");
        EXPECT_EQ(ReadAll(S), "ab23!");
        S.SetSize(7);
        EXPECT_EQ(ReadAll(S), QByteArray("ab23!\0\0", 7));
    }

    {  // create replaces an existing file
        TFileStream S(Name, fmCreate | fmShareExclusive);
        EXPECT_EQ(S.Size(), 0);
    }
    EXPECT_EQ(FileBytes(Name), "");

    // Two streams hold the file open at once, and the second must open even under
    // fmShareExclusive; a throwing constructor would fail the test.
    for (Word Share : {fmShareCompat, fmShareExclusive, fmShareDenyWrite, fmShareDenyRead, fmShareDenyNone}) {
        TFileStream A(Name, fmOpenReadWrite | Share);
        TFileStream B(Name, fmOpenRead | Share);  // sharing is not enforced
    }
}

TEST(FileStream, OpenErrorsNameTheFile) {
    const QString Dir = TestTempFolder();
    MakeFile(Dir + "/exists.dat", "x");
    // File is appended to the temporary folder, and Create tells which of the two error classes is
    // expected.
    struct TCase {
        const char* File;
        Word Mode;
        bool Create;
    };
    const TCase Cases[] = {
        {"/missing.dat", fmOpenRead, false},
        {"/missing.dat", fmOpenReadWrite | fmShareDenyNone, false},
        {"/no folder/new.dat", fmCreate, true},
        {"", fmOpenRead, false},              // the folder itself
        {"", fmCreate, true},
        {"/exists.dat", 0x0003, false},       // no such access value
    };
    for (const TCase& C : Cases) {
        const QString Name = Dir + C.File;
        SCOPED_TRACE(Name.toStdString());
        try {
            TFileStream S(Name, C.Mode);
            ADD_FAILURE() << "opened";
        } catch (const EStreamError& E) {
            // Both casts are checked, so a plain EStreamError, or one error class in place of the
            // other, fails as well. Only the start of the message is compared; what follows the
            // name is left open.
            EXPECT_EQ(dynamic_cast<const EFCreateError*>(&E) != nullptr, C.Create);
            EXPECT_EQ(dynamic_cast<const EFOpenError*>(&E) != nullptr, !C.Create);
            EXPECT_TRUE(E.Message().startsWith(
                QString(C.Create ? "Cannot create file \"%1\". " : "Cannot open file \"%1\". ").arg(Name)))
                << E.Message().toStdString();
        }
    }
    // QFile creates a missing file when opened for reading and writing, so the fmOpenReadWrite
    // case has to refuse it without leaving one behind.
    EXPECT_FALSE(QFile::exists(Dir + "/missing.dat"));
}

TEST(ResourceStream, FindsCompiledResourcesByName) {
    const QByteArray Expected = "Zasoby\r\nstrumienia\r\n";
    // From the full path down to the bare name in another case, each form has to lead to the same
    // resource.
    const char* Names[] = {":/tests/data/StreamResource.bin", "data/StreamResource.bin", "StreamResource.bin",
                           "streamresource", "STREAMRESOURCE.BIN"};
    for (const char* Name : Names) {
        SCOPED_TRACE(Name);
        TResourceStream S(Name);
        EXPECT_EQ(S.ResourcePath(), ":/tests/data/StreamResource.bin");
        EXPECT_EQ(ReadAll(S), Expected);
    }
    // The type is matched against the extension, again in any case.
    TResourceStream Typed("StreamResource", "BIN");
    EXPECT_EQ(Typed.Size(), Expected.size());

    // The lookup gives an empty path instead of raising. A wrong extension does not match, nor
    // does a name that starts in the middle of a file or folder name: "ta/" is only the tail of
    // "data/".
    EXPECT_EQ(TResourceStream::FindResource("StreamResource", "dfm"), "");
    EXPECT_EQ(TResourceStream::FindResource("amResource.bin"), "");
    EXPECT_EQ(TResourceStream::FindResource("ta/StreamResource.bin"), "");
    try {
        TResourceStream S("NoSuchResource");
        FAIL() << "opened";
    } catch (const EResNotFound& E) {
        EXPECT_EQ(E.Message(), "Resource NoSuchResource not found");
    }

    TResourceStream S("StreamResource");
    EXPECT_THROW(S.WriteBuffer("x", 1), EStreamError);
    TMemoryStream Copy;
    Copy.CopyFrom(&S, 0);
    EXPECT_EQ(Copy.Bytes(), Expected);
}

TEST(StringStream, TextIsWindows1250Bytes) {
    // Six characters make six bytes here, where UTF-8 would take ten, so counts and positions in
    // this stream are the same in bytes and in characters.
    TStringStream S(QString::fromUtf8("Zażółć"));
    EXPECT_EQ(S.Size(), 6);
    EXPECT_EQ(S.Position(), 0);
    EXPECT_EQ(S.Bytes(), QByteArray("Za\xbf\xf3\xb3\xe6"));
    EXPECT_EQ(S.ReadString(3), QString::fromUtf8("Zaż"));
    // Three characters are left; asking for ten gives those, and a further read gives empty text
    // without raising.
    EXPECT_EQ(S.ReadString(10), QString::fromUtf8("ółć"));
    EXPECT_EQ(S.ReadString(1), "");

    // Writing inside the text overwrites it and keeps what follows.
    S.SetPosition(1);
    S.WriteString(QString::fromUtf8("ĄŚ"));
    EXPECT_EQ(S.DataString(), QString::fromUtf8("ZĄŚółć"));
    S.Seek(0, soEnd);
    // This character has no byte in Windows-1250, so a single question mark is stored for it.
    S.WriteString(QString::fromUtf8("\u4e2d"));
    EXPECT_EQ(S.DataString(), QString::fromUtf8("ZĄŚółć?"));

    // Windows-1250 assigns no character to these two bytes, yet they must survive the way to text
    // and back unchanged.
    TStringStream Raw(QByteArray("\x81\x98"));
    EXPECT_EQ(Raw.DataString().size(), 2);
    TStringStream Copy;
    Copy.WriteString(Raw.DataString());
    EXPECT_EQ(Copy.Bytes(), QByteArray("\x81\x98"));
}

// The buffered file stream must be indistinguishable from the plain one: the same operations on two
// copies of a file give the same counts, bytes, positions and file content, across block edges, past
// the end, with writes and size changes in between.
TEST(BufferedFileStream, BehavesAsTheFileStream) {
    const QString Dir = TestTempFolder();
    // Three full blocks and a partial one, so that reads meet block edges as well as a short last
    // block.
    QByteArray Content(3 * TBufferedFileStream::BlockSize + 123, '\0');
    // The I / 251 term slowly shifts the pattern. With I * 7 alone it would repeat after 256
    // bytes, and a block taken from the wrong place could look right.
    for (qsizetype I = 0; I < Content.size(); ++I) Content[I] = char(I * 7 + I / 251);
    MakeFile(Dir + "/plain.dat", Content);
    MakeFile(Dir + "/buffered.dat", Content);

    TFileStream Plain(Dir + "/plain.dat", fmOpenReadWrite);
    TBufferedFileStream Buffered(Dir + "/buffered.dat", fmOpenReadWrite);
    const int32_t Block = TBufferedFileStream::BlockSize;
    uint32_t Seed = 12345;
    // A linear congruential generator with a fixed seed, so a failing step comes back on each run.
    // The low 8 bits are dropped because they repeat after short periods. Gives 0 to Range - 1;
    // Range must not be 0.
    auto Next = [&Seed](uint32_t Range) {
        Seed = Seed * 1103515245u + 12345u;
        return (Seed >> 8) % Range;
    };
    std::vector<char> A(size_t(2 * Block + 10)), B(A.size());
    for (int Step = 0; Step < 4000; ++Step) {
        SCOPED_TRACE(Step);
        const uint32_t Op = Next(100);
        if (Op < 60) {  // reads: mostly small, sometimes over a block
            // Small reads ask for 0 to 39 bytes and are mostly served within a block; the large
            // ones reach almost two blocks and so cross an edge.
            const int32_t Count = Op < 55 ? int32_t(Next(40)) : int32_t(Next(uint32_t(2 * Block)));
            const int32_t GotA = Plain.Read(A.data(), Count);
            const int32_t GotB = Buffered.Read(B.data(), Count);
            ASSERT_EQ(GotA, GotB);
            // Only the delivered bytes are compared; the rest of A and B holds leftovers from
            // earlier steps.
            ASSERT_EQ(std::memcmp(A.data(), B.data(), size_t(GotA)), 0);
        } else if (Op < 85) {  // seeks from every origin, also past the end and before the start
            const TSeekOrigin Origin = TSeekOrigin(Next(3));
            // From the beginning this gives -10 up to 29 past the original size; from the other
            // origins it reaches about half the size either way.
            const int64_t Offset = int64_t(Next(uint32_t(Content.size() + 40))) -
                                   (Origin == soBeginning ? 10 : int64_t(Content.size() / 2));
            ASSERT_EQ(Plain.Seek(Offset, Origin), Buffered.Seek(Offset, Origin));
        } else if (Op < 95) {  // writes
            const int32_t Count = int32_t(Next(30));
            for (int32_t I = 0; I < Count; ++I) A[size_t(I)] = char(Next(256));
            ASSERT_EQ(Plain.Write(A.data(), Count), Buffered.Write(A.data(), Count));
        } else if (Op < 97) {
            // Below the original size, but it may be above the current one after an earlier cut,
            // so this both cuts and extends.
            const int64_t NewSize = int64_t(Next(uint32_t(Content.size())));
            Plain.SetSize(NewSize);
            Buffered.SetSize(NewSize);
        } else {
            ASSERT_EQ(Plain.Size(), Buffered.Size());
        }
        // Checked after each operation, so a drift is reported at the step that caused it and not
        // at some later read.
        ASSERT_EQ(Plain.Position(), Buffered.Position());
    }
    // Both streams are still open here, so the buffered one must already have handed its writes to
    // the file.
    EXPECT_EQ(FileBytes(Dir + "/plain.dat"), FileBytes(Dir + "/buffered.dat"));
}

TEST(BufferedFileStream, OpenModesAndErrorsAsTheFileStream) {
    const QString Dir = TestTempFolder();
    EXPECT_THROW(TBufferedFileStream(Dir + "/missing.dat", fmOpenRead), EFOpenError);
    {
        TBufferedFileStream S(Dir + "/new.dat", fmCreate);
        WriteText(S, "0123456789");
        S.SetPosition(3);
        char Buf[4];
        EXPECT_EQ(S.Read(Buf, 4), 4);
        EXPECT_EQ(QByteArray(Buf, 4), "3456");
        // Four bytes read from position 3 lead to 7, however far the buffer has read ahead in the
        // file. "ab" replaces "78" there.
        WriteText(S, "ab");  // after a read the write lands at the logical position
        EXPECT_EQ(S.Position(), 9);
    }
    EXPECT_EQ(FileBytes(Dir + "/new.dat"), "0123456ab9");
    TBufferedFileStream S(Dir + "/new.dat", fmOpenRead);
    // Code that asks for a TFileStream has to accept the buffered one too.
    EXPECT_TRUE(S.Is<TFileStream>());
    char C;
    EXPECT_EQ(S.Read(&C, 1), 1);
    EXPECT_EQ(S.Write("x", 1), 0);  // a read-only file refuses the write; the position stays
    EXPECT_EQ(S.Position(), 1);
    EXPECT_EQ(FileBytes(Dir + "/new.dat"), "0123456ab9");
}
