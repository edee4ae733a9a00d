/*
 * Moves bytes between callers and one memory block described by a pointer, a size and a position.
 * Changes of the block or the size end in SetPointer, so the base class can read without knowing
 * who allocated the memory. In TMemoryStream growth runs from Write or SetSize through SetCapacity
 * to Realloc, and the size is raised only once the larger block exists.
 */
#include "MemoryStream.h"

#include "FileStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

IMPLEMENT_CLASS(TCustomMemoryStream, TStream)
IMPLEMENT_CLASS(TMemoryStream, TCustomMemoryStream)

namespace {
// Must stay a power of two, because Realloc turns it into a bit mask for rounding.
constexpr int64_t MemoryDelta = 0x2000;
// Keeps every size and position arithmetic far from overflow.
constexpr int64_t MaxMemorySize = std::numeric_limits<int64_t>::max() / 4;

[[noreturn]] void MemoryStreamError() {
    throw EStreamError(QStringLiteral("Out of memory while expanding memory stream"));
}
}  // namespace

// Neither frees the previous block nor adjusts the position; both are left to the caller.
void TCustomMemoryStream::SetPointer(void* Ptr, int64_t Size) {
    FMemory = Ptr;
    FSize = Size;
}

int32_t TCustomMemoryStream::Read(void* Buffer, int32_t Count) {
    if (FPosition < 0 || Count <= 0 || FPosition >= FSize) return 0;
    const int64_t N = std::min<int64_t>(FSize - FPosition, Count);
    std::memcpy(Buffer, static_cast<const char*>(FMemory) + FPosition, static_cast<size_t>(N));
    FPosition += N;
    return static_cast<int32_t>(N);
}

int64_t TCustomMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
    int64_t Base = 0;
    switch (Origin) {
    case soBeginning: Base = 0; break;
    case soCurrent: Base = FPosition; break;
    case soEnd: Base = FSize; break;
    }
    int64_t NewPos;
    // Checked before the assignment, so a refused seek leaves the position where it was. The bound
    // also keeps FPosition + Count in Write from overflowing.
    if (__builtin_add_overflow(Base, Offset, &NewPos) || NewPos > MaxMemorySize || NewPos < -MaxMemorySize)
        throw EStreamError(QStringLiteral("Invalid stream operation"));
    FPosition = NewPos;
    return FPosition;
}

QByteArray TCustomMemoryStream::Bytes() const {
    if (FSize == 0) return QByteArray();
    return QByteArray(static_cast<const char*>(FMemory), static_cast<qsizetype>(FSize));
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) { Stream->WriteBufferLarge(FMemory, FSize); }

void TCustomMemoryStream::SaveToFile(const String& FileName) {
    TFileStream Stream(FileName, fmCreate);
    SaveToStream(&Stream);
}

TMemoryStream::~TMemoryStream() { std::free(Memory()); }

void* TMemoryStream::Realloc(int64_t& NewCapacity) {
    if (NewCapacity < 0 || NewCapacity > MaxMemorySize) MemoryStreamError();
    // 10000 becomes 16384, two steps. A capacity equal to the current size is kept exact, so
    // SetCapacity(Size()) trims the slack. The rounded value goes back to the caller through the
    // reference.
    if (NewCapacity > 0 && NewCapacity != Size())
        NewCapacity = (NewCapacity + (MemoryDelta - 1)) & ~(MemoryDelta - 1);
    void* Result = Memory();
    if (NewCapacity == FCapacity) return Result;
    if (NewCapacity == 0) {
        std::free(Result);
        return nullptr;
    }
    Result = std::realloc(Result, static_cast<size_t>(NewCapacity));
    if (!Result) MemoryStreamError();
    return Result;
}

void TMemoryStream::SetCapacity(int64_t NewCapacity) {
    // Realloc throws before the fields below change, so after a failed allocation the old block,
    // size and capacity still hold.
    void* P = Realloc(NewCapacity);
    FCapacity = NewCapacity;
    SetPointer(P, std::min(Size(), NewCapacity));
}

int32_t TMemoryStream::Write(const void* Buffer, int32_t Count) {
    if (FPosition < 0 || Count <= 0) return 0;
    const int64_t Pos = FPosition + Count;
    if (Pos > MaxMemorySize) MemoryStreamError();
    const int64_t OldSize = Size();
    // With a full block of 8192 bytes, appending one byte asks for the larger of 8193 and 10240,
    // which Realloc rounds to 16384.
    if (Pos > OldSize) {
        // Grow by a quarter at least, so that many small writes do not copy the block each time.
        if (Pos > FCapacity) SetCapacity(std::max(Pos, FCapacity + FCapacity / 4));
        // realloc leaves new bytes undefined, so the gap left by seeking past the end has to be
        // zeroed here.
        if (FPosition > OldSize)
            std::memset(static_cast<char*>(Memory()) + OldSize, 0, static_cast<size_t>(FPosition - OldSize));
        SetPointer(Memory(), Pos);
    }
    std::memmove(static_cast<char*>(Memory()) + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition = Pos;
    return Count;
}

void TMemoryStream::SetSize(int64_t NewSize) {
    if (NewSize < 0) MemoryStreamError();
    // Taken first, because SetCapacity cuts the size when the block shrinks.
    const int64_t OldSize = Size();
    SetCapacity(NewSize);
    if (NewSize > OldSize)
        std::memset(static_cast<char*>(Memory()) + OldSize, 0, static_cast<size_t>(NewSize - OldSize));
    SetPointer(Memory(), NewSize);
    if (FPosition > NewSize) FPosition = NewSize;
}

void TMemoryStream::Clear() {
    SetCapacity(0);
    SetPointer(nullptr, 0);
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
    // A stream loaded from itself already holds the content, so only the position is reset.
    if (Stream == this) {
        FPosition = 0;
        return;
    }
    Stream->SetPosition(0);
    const int64_t Count = Stream->Size();
    SetSize(Count);
    FPosition = 0;
    Stream->ReadBufferLarge(Memory(), Count);
}

void TMemoryStream::LoadFromFile(const String& FileName) {
    TFileStream Stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&Stream);
}
