// Shared buffers: reference counting, copies and their layout-A stream form.
#include "StreamTestSupport.h"

#include "objects/SharedBuffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// The size is passed explicitly, so zero bytes inside the data do not end it early; a buffer
// without data gives an empty array.
QByteArray Content(const TSharedBuffer& B) {
    return B.Data() ? QByteArray(reinterpret_cast<const char*>(B.Data()), B.Size()) : QByteArray();
}

// The stream form is a four-byte size of 0 and nothing after it. Loading it leaves a null pointer,
// not a block of length zero.
TEST(SharedBuffers, EmptyBufferStoresItsSizeOnly) {
    TSharedBuffer B;
    TObjectStream S;
    B.Store(S);
    EXPECT_EQ(StreamBytes(S), HexBytes("00000000"));
    S.SetPosition(0);
    TSharedBuffer Back;
    Back.Load(S);
    EXPECT_EQ(Back.Size(), 0);
    EXPECT_EQ(Back.Data(), nullptr);
}

// Little-endian throughout: the size 2 in four bytes, the bytes of "ab", the name's length 8 in
// two bytes, its eight characters, then 1.5 as an eight-byte double.
TEST(SharedBuffers, StreamFormOfEachClass) {
    TSharedBufferWithNameTimeDate B;
    B.SetData("ab", 2);
    B.Name = QStringLiteral("Plan.dwg");
    B.TimeDate = 1.5;
    TObjectStream S;
    B.Store(S);
    EXPECT_EQ(StreamBytes(S).toHex(' '),
              HexBytes("02000000 6162  0800 506C616E2E647767  000000000000F83F").toHex(' '));

    S.SetPosition(0);
    TSharedBufferWithNameTimeDate Back;
    Back.Load(S);
    EXPECT_EQ(Content(Back), "ab");
    EXPECT_EQ(Back.Name, "Plan.dwg");
    EXPECT_EQ(Back.TimeDate, 1.5);
    EXPECT_EQ(Back.RefCount(), 0);

    // the plain and the named forms are prefixes of it
    S.SetPosition(0);
    std::unique_ptr<TSharedBufferWithName> Named(LoadNew<TSharedBufferWithName>(S));
    EXPECT_EQ(Named->Name, "Plan.dwg");
    // Four bytes of size and two of data, then two of length and eight of name; the stamp is left
    // unread.
    EXPECT_EQ(S.GetPosition(), 6 + 10);
    S.SetPosition(0);
    EXPECT_THROW(LoadNew<TSharedBuffer>(S, &TStreamableObject::Load16), EAbstractError);  // layout A only
}

// IsEmpty looks at the count, not at the bytes: with three bytes held and no reference it is still
// true. Two AddRef calls and one Release leave 1 and keep the content; the Release that reaches 0
// clears bytes, name and stamp together.
TEST(SharedBuffers, ReferenceCountKeepsOrReleasesTheBytes) {
    TSharedBufferWithNameTimeDate B;
    B.SetData("xyz", 3);
    B.Name = "n";
    B.TimeDate = 2;
    EXPECT_TRUE(B.IsEmpty());
    B.AddRef();
    B.AddRef();
    B.Release();
    EXPECT_EQ(B.RefCount(), 1);
    EXPECT_EQ(Content(B), "xyz");
    EXPECT_FALSE(B.IsEmpty());
    B.Release();
    EXPECT_EQ(B.RefCount(), 0);
    EXPECT_EQ(B.Data(), nullptr);
    EXPECT_EQ(B.Size(), 0);
    EXPECT_EQ(B.Name, "");
    EXPECT_EQ(B.TimeDate, 0);

    TSharedBuffer Fresh;
    Fresh.SetData("q", 1);
    Fresh.Release();  // from 0: the bytes go, the count stays 0
    EXPECT_EQ(Fresh.RefCount(), 0);
    EXPECT_EQ(Fresh.Data(), nullptr);
}

TEST(SharedBuffers, CopyToReplacesBytesNameAndStampAndResetsTheCount) {
    TSharedBufferWithNameTimeDate Source;
    Source.SetData("new", 3);
    Source.Name = "source";
    Source.TimeDate = 44000.25;
    Source.AddRef();

    // The target starts with longer bytes and a count of 2, so that anything left over from it
    // would show.
    TSharedBufferWithNameTimeDate Target;
    Target.SetData("old bytes", 9);
    Target.Name = "target";
    Target.TimeDate = 1;
    Target.AddRef();
    Target.AddRef();
    // CopyTo takes the pointer by reference; as it already points to an object, that object is
    // filled in place.
    TStreamableObject* Dest = &Target;
    Source.CopyTo(Dest);
    EXPECT_EQ(Content(Target), "new");
    // The bytes are copied, not shared, so releasing one buffer cannot pull them from under the
    // other.
    EXPECT_NE(Target.Data(), Source.Data());
    EXPECT_EQ(Target.Name, "source");
    EXPECT_EQ(Target.TimeDate, 44000.25);
    EXPECT_EQ(Target.RefCount(), 0);

    // Asked for through the base type, the copy still has the source's own class and keeps the
    // stamp.
    std::unique_ptr<TSharedBufferWithName> Made(CopyObject<TSharedBufferWithName>(&Source));
    EXPECT_TRUE(Made->Is<TSharedBufferWithNameTimeDate>());
    EXPECT_EQ(static_cast<TSharedBufferWithNameTimeDate*>(Made.get())->TimeDate, 44000.25);

    TSharedBuffer Plain;
    TStreamableObject* Wrong = &Plain;  // a plain buffer cannot take a name and a stamp
    EXPECT_THROW(Source.CopyTo(Wrong), EInvalidCast);
}

// Each case declares a size the stream cannot back: a negative one, 5 with four bytes left, and
// the largest Integer with one byte left. Load must raise before the buffer takes any data, and
// the message must name the size.
TEST(SharedBuffers, StoredSizeOutsideTheDataRaises) {
    struct TCase {
        const char* Hex;
        Integer Size;
    };
    for (const TCase& C : {TCase{"FFFFFFFF 0102", -1}, TCase{"05000000 01020304", 5},
                           TCase{"FFFFFF7F 00", 0x7FFFFFFF}}) {
        SCOPED_TRACE(C.Hex);
        TObjectStream S;
        FillStream(S, HexBytes(C.Hex));
        TSharedBuffer B;
        try {
            B.Load(S);
            FAIL() << "a size of " << C.Size << " was taken";
        } catch (const EObjectStream& E) {
            EXPECT_EQ(E.ErrorCode(), -15);
            EXPECT_TRUE(E.Message().contains(QString::number(C.Size))) << E.Message().toStdString();
        }
        EXPECT_EQ(B.Data(), nullptr);
    }
    // The limit itself is allowed: a size of 4 with exactly four bytes left loads.
    TObjectStream Exact;
    FillStream(Exact, HexBytes("04000000 01020304"));
    TSharedBuffer B;
    B.Load(Exact);
    EXPECT_EQ(Content(B), QByteArray("\x01\x02\x03\x04", 4));
}

TEST(SharedBuffers, ReplacingTheBytesKeepsNameAndStamp) {
    TSharedBufferWithNameTimeDate B;
    B.Name = QStringLiteral("kocioł.bmp");
    B.TimeDate = 45000.5;
    B.SetData("abc", 3);
    B.SetData("de", 2);
    EXPECT_EQ(Content(B), "de");
    EXPECT_EQ(B.Name, QStringLiteral("kocioł.bmp"));
    EXPECT_EQ(B.TimeDate, 45000.5);
}

// A stream that takes only the first Room bytes written to it.
class TFullStream : public TMemoryStream {
public:
    explicit TFullStream(int32_t ARoom) : Room(ARoom) {}
    // Takes what still fits and reports that number, as a full disk would. With Room 10, the
    // four-byte size goes in whole and a write of ten bytes then returns 6. The lower bound of 0
    // covers a position already past Room.
    int32_t Write(const void* Buffer, int32_t Count) override {
        const int32_t N = std::max(0, std::min(Count, Room - int32_t(Position())));
        return N > 0 ? TMemoryStream::Write(Buffer, N) : 0;
    }
    int32_t Room;
};

TEST(SharedBuffers, AShortWriteOfTheBytesRaises) {
    TSharedBuffer B;
    B.SetData("0123456789", 10);
    TFullStream Full(4 + 6);  // the size and six of the ten bytes
    TObjectStream S(&Full);
    EXPECT_THROW(B.Store(S), EWriteError);
    TFullStream Enough(4 + 10);
    TObjectStream T(&Enough);
    // Exactly enough room, 14 bytes, must not raise.
    B.Store(T);
    EXPECT_EQ(T.GetPosition(), 14);
}

// Changing the caller's array after SetData leaves the buffer as it was; the change shows once
// SetData is called again. A null pointer with size 0 empties the buffer.
TEST(SharedBuffers, SetDataKeepsAFreshCopy) {
    char Source[] = "abc";
    TSharedBuffer B;
    B.SetData(Source, 3);
    Source[0] = 'X';
    EXPECT_EQ(Content(B), "abc");
    B.SetData(Source, 2);
    EXPECT_EQ(Content(B), "Xb");
    B.SetData(nullptr, 0);
    EXPECT_EQ(B.Data(), nullptr);
    EXPECT_EQ(B.Size(), 0);
}

}  // namespace
