/*
 * Builds the shared operations of TStream on Read, Write and Seek, which descendants supply.
 * ReadBuffer and WriteBuffer turn a short transfer into an exception; the large variants and
 * CopyFrom loop over them, so a failure partway leaves the chunks already moved in place.
 */
#include "Streams.h"

#include <algorithm>
#include <memory>

IMPLEMENT_CLASS(TStream, TObject)

void TStream::ReadBuffer(void* Buffer, int32_t Count) {
    if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError(QStringLiteral("Stream read error"));
}

void TStream::WriteBuffer(const void* Buffer, int32_t Count) {
    if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError(QStringLiteral("Stream write error"));
}

namespace {
constexpr int64_t LargeChunk = 0x40000000;
}  // namespace

void TStream::ReadBufferLarge(void* Buffer, int64_t Count) {
    auto* P = static_cast<char*>(Buffer);
    for (int64_t Left = Count; Left > 0;) {
        // Capped so that N fits the 32-bit count: 2.5 GiB goes as 1, 1 and 0.5 GiB.
        const auto N = static_cast<int32_t>(std::min(Left, LargeChunk));
        ReadBuffer(P, N);
        P += N;
        Left -= N;
    }
}

void TStream::WriteBufferLarge(const void* Buffer, int64_t Count) {
    const auto* P = static_cast<const char*>(Buffer);
    for (int64_t Left = Count; Left > 0;) {
        const auto N = static_cast<int32_t>(std::min(Left, LargeChunk));
        WriteBuffer(P, N);
        P += N;
        Left -= N;
    }
}

int64_t TStream::Size() {
    const int64_t Pos = Seek(0, soCurrent);
    const int64_t Result = Seek(0, soEnd);
    // Measuring moves the position, so it is put back.
    Seek(Pos, soBeginning);
    return Result;
}

void TStream::SetSize(int64_t) {}

int64_t TStream::CopyFrom(TStream* Source, int64_t Count) {
    if (!Source) throw EStreamError(QStringLiteral("Invalid stream operation"));
    if (Count < 0) throw EReadError(QStringLiteral("Stream read error"));
    if (Count == 0) {
        Source->SetPosition(0);
        // Count now holds the source size, which is also what gets returned.
        Count = Source->Size();
    }
    constexpr int64_t MaxBufSize = 0xF000;
    const int64_t BufSize = std::min(Count, MaxBufSize);
    if (BufSize == 0) return 0;
    std::unique_ptr<char[]> Buffer(new char[static_cast<size_t>(BufSize)]);
    int64_t Left = Count;
    while (Left != 0) {
        // The last chunk may be smaller: 100000 bytes go as 61440 and 38560.
        const auto N = static_cast<int32_t>(std::min(Left, BufSize));
        Source->ReadBuffer(Buffer.get(), N);
        WriteBuffer(Buffer.get(), N);
        Left -= N;
    }
    return Count;
}
