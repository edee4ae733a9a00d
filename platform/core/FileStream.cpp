/*
 * Moves bytes between memory and POSIX descriptors in three layers: whole transfers on a
 * descriptor, opening and closing a file by name, and small reads served from a block in memory.
 * Reads and writes end in TransferAll, so a short count means the end of the file or an error.
 * While a block is held, the descriptor can stand past the position the caller sees; writes,
 * resizes and seeks outside the block therefore drop it first, which brings the two together.
 */
#include "FileStream.h"

#include <QFile>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_CLASS(THandleStream, TStream)
IMPLEMENT_CLASS(TFileStream, THandleStream)
IMPLEMENT_CLASS(TBufferedFileStream, TFileStream)

namespace {
String ErrorText(int Error) { return QString::fromLocal8Bit(std::strerror(Error)); }
}  // namespace

// Repeats a read or write until Count bytes moved, the end or an error; interrupted calls are retried.
template <class TByte, class TCall>
static int32_t TransferAll(TByte* P, int32_t Count, TCall&& Call) {
    if (Count <= 0) return 0;
    int32_t Done = 0;
    while (Done < Count) {
        const ssize_t N = Call(P + Done, static_cast<size_t>(Count - Done));
        if (N < 0 && errno == EINTR) continue;
        // Zero is the end of the file, a negative value an error; both keep what has moved so far.
        // If 60 of 100 bytes arrive before an error, the result is 60.
        if (N <= 0) break;
        Done += static_cast<int32_t>(N);
    }
    return Done;
}

int32_t THandleStream::Read(void* Buffer, int32_t Count) {
    return TransferAll(static_cast<char*>(Buffer), Count,
                       [this](char* P, size_t N) { return ::read(FHandle, P, N); });
}

int32_t THandleStream::Write(const void* Buffer, int32_t Count) {
    return TransferAll(static_cast<const char*>(Buffer), Count,
                       [this](const char* P, size_t N) { return ::write(FHandle, P, N); });
}

int64_t THandleStream::Seek(int64_t Offset, TSeekOrigin Origin) {
    int Whence = SEEK_SET;
    switch (Origin) {
    case soBeginning: Whence = SEEK_SET; break;
    case soCurrent: Whence = SEEK_CUR; break;
    case soEnd: Whence = SEEK_END; break;
    }
    return ::lseek(FHandle, static_cast<off_t>(Offset), Whence);
}

void THandleStream::SetSize(int64_t NewSize) {
    if (NewSize < 0 || ::ftruncate(FHandle, static_cast<off_t>(NewSize)) != 0)
        throw EWriteError(QStringLiteral("Stream write error"));
    // ftruncate leaves the file offset alone. This call is virtual, so a buffered stream goes
    // through TBufferedFileStream::Seek.
    Seek(NewSize, soBeginning);
}

TFileStream::TFileStream(const String& FileName, Word Mode) : FFileName(FileName) {
    const QByteArray Path = QFile::encodeName(FileName);
    // Any value with the high byte set is a create: fmCreate ORed with a share value stays fmCreate.
    if ((Mode & 0xFF00) == 0xFF00) {
        FHandle = ::open(Path.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (FHandle < 0)
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, ErrorText(errno)));
        return;
    }
    int Flags;
    // The low four bits hold the access, and the share bits are dropped: fmOpenReadWrite with
    // fmShareDenyWrite is 0x0022, which leaves 2.
    switch (Mode & 0x0F) {
    case fmOpenRead: Flags = O_RDONLY; break;
    case fmOpenWrite: Flags = O_WRONLY; break;
    case fmOpenReadWrite: Flags = O_RDWR; break;
    default:
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, ErrorText(EINVAL)));
    }
    FHandle = ::open(Path.constData(), Flags | O_CLOEXEC);
    // Saved at once, because the calls below can overwrite errno.
    int Error = FHandle < 0 ? errno : 0;
    if (FHandle >= 0) {
        // A folder opens for reading on this system but is no file to stream.
        struct stat Info;
        // The descriptor has to be closed in this branch, since the destructor does not run when
        // the constructor throws.
        if (::fstat(FHandle, &Info) == 0 && S_ISDIR(Info.st_mode)) {
            ::close(FHandle);
            FHandle = -1;
            Error = EISDIR;
        }
    }
    if (FHandle < 0)
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, ErrorText(Error)));
}

TFileStream::~TFileStream() {
    if (FHandle >= 0) ::close(FHandle);
}

// ---- TBufferedFileStream ----

TBufferedFileStream::TBufferedFileStream(const String& FileName, Word Mode) : TFileStream(FileName, Mode) {}

TBufferedFileStream::~TBufferedFileStream() { delete[] FBlock; }

void TBufferedFileStream::DropBlock() {
    if (FBlockLength == 0) return;
    // With a block from 0 to 65536 and 10 bytes used, the descriptor goes back from 65536 to 10.
    const int64_t Logical = FBlockStart + FBlockIndex;
    FBlockLength = 0;
    FBlockIndex = 0;
    FBlockStart = Logical;
    THandleStream::Seek(Logical, soBeginning);
}

// Alternates between copying from the block and refilling it. With 100 bytes left and 300 wanted,
// it copies 100, reads a new block and copies 200 from that.
int32_t TBufferedFileStream::Read(void* Buffer, int32_t Count) {
    if (Count <= 0) return 0;
    auto* Out = static_cast<char*>(Buffer);
    int32_t Done = 0;
    for (;;) {
        const int32_t Left = FBlockLength - FBlockIndex;
        const int32_t N = std::min(Left, Count - Done);
        if (N > 0) {
            std::memcpy(Out + Done, FBlock + FBlockIndex, size_t(N));
            FBlockIndex += N;
            Done += N;
        }
        if (Done == Count) return Done;
        // The block is used up: a large rest goes straight to the caller, a small one reads a new block.
        const int64_t Here = FBlockStart + FBlockLength;
        FBlockLength = 0;
        FBlockIndex = 0;
        FBlockStart = Here;
        if (Count - Done >= BlockSize) {
            const int32_t Direct = THandleStream::Read(Out + Done, Count - Done);
            FBlockStart = Here + Direct;
            return Done + Direct;
        }
        if (!FBlock) FBlock = new char[BlockSize];
        FBlockLength = THandleStream::Read(FBlock, BlockSize);
        // A short block is not taken for the end: the loop uses it up and reads again until
        // nothing comes.
        if (FBlockLength == 0) return Done;
    }
}

int32_t TBufferedFileStream::Write(const void* Buffer, int32_t Count) {
    // The bytes must land at the logical position, and a kept block could go on serving content
    // that the write replaced.
    DropBlock();
    const int32_t Written = THandleStream::Write(Buffer, Count);
    FBlockStart += Written;
    return Written;
}

int64_t TBufferedFileStream::Seek(int64_t Offset, TSeekOrigin Origin) {
    if (FBlockLength > 0) {
        int64_t Target = -1;
        if (Origin == soCurrent) Target = FBlockStart + FBlockIndex + Offset;
        if (Origin == soBeginning) Target = Offset;
        // Within the block (its end included) only the index moves.
        if (Target >= FBlockStart && Target <= FBlockStart + FBlockLength) {
            // With the block at 1000, the index at 20 and an offset of 30 from soCurrent, the
            // target is 1050 and the index becomes 50.
            FBlockIndex = int32_t(Target - FBlockStart);
            return Target;
        }
        // lseek counts soCurrent from the descriptor, so that must first stand at the logical
        // position.
        DropBlock();
    }
    const int64_t Result = THandleStream::Seek(Offset, Origin);
    if (Result >= 0) FBlockStart = Result;
    return Result;
}

int64_t TBufferedFileStream::Size() {
    const int64_t Here = FBlockStart + FBlockLength;  // where the descriptor stands
    const int64_t End = THandleStream::Seek(0, soEnd);
    THandleStream::Seek(Here, soBeginning);
    return End;
}

void TBufferedFileStream::SetSize(int64_t NewSize) {
    // A kept block could serve bytes beyond the cut. It must also be empty when the base class
    // calls Seek.
    DropBlock();
    THandleStream::SetSize(NewSize);
    FBlockStart = NewSize;
}
