#pragma once
// Streams over operating-system files: THandleStream over an open descriptor, TFileStream opening a
// file by name with the class library's mode values, TBufferedFileStream the same with reads served
// from a block read ahead.
#include "Streams.h"

// Open modes: one access value, optionally ORed with one share value.
constexpr Word fmCreate = 0xFFFF;  // create or replace the file, open for reading and writing
constexpr Word fmOpenRead = 0x0000;
constexpr Word fmOpenWrite = 0x0001;
constexpr Word fmOpenReadWrite = 0x0002;
// Share values are accepted and not enforced: files are not locked against other processes.
constexpr Word fmShareCompat = 0x0000;
constexpr Word fmShareExclusive = 0x0010;
constexpr Word fmShareDenyWrite = 0x0020;
constexpr Word fmShareDenyRead = 0x0030;
constexpr Word fmShareDenyNone = 0x0040;

class THandleStream : public TStream {
    DECLARE_CLASS(THandleStream, TStream)
public:
    // Does not take ownership of the descriptor.
    explicit THandleStream(int AHandle) : FHandle(AHandle) {}

    // A failing call moves 0 bytes; ReadBuffer / WriteBuffer turn that into an error.
    int32_t Read(void* Buffer, int32_t Count) override;
    int32_t Write(const void* Buffer, int32_t Count) override;
    // Returns -1 and leaves the position when the descriptor cannot seek there.
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    // Cuts or extends the file and leaves the position at NewSize; raises EWriteError on failure.
    void SetSize(int64_t NewSize) override;

    int Handle() const { return FHandle; }

protected:
    THandleStream() = default;
    int FHandle = -1;
};

class TFileStream : public THandleStream {
    DECLARE_CLASS(TFileStream, THandleStream)
public:
    // Raises EFCreateError (fmCreate) or EFOpenError naming the file and the reason. fmOpenWrite
    // keeps the content and writes over it from the start.
    TFileStream(const String& FileName, Word Mode);
    ~TFileStream() override;

    const String& FileName() const { return FFileName; }

private:
    String FFileName;
};

// A file stream that reads ahead in blocks, for readers that take a few bytes at a time (object
// streams). It behaves as TFileStream does: the same positions, the same short reads at the end, and
// writes go straight to the file (a failing write is seen by the caller at once). Whoever works on
// Handle() directly must not mix that with this stream's reads.
class TBufferedFileStream : public TFileStream {
    DECLARE_CLASS(TBufferedFileStream, TFileStream)
public:
    static constexpr int32_t BlockSize = 64 * 1024;

    TBufferedFileStream(const String& FileName, Word Mode);
    ~TBufferedFileStream() override;

    int32_t Read(void* Buffer, int32_t Count) override;
    int32_t Write(const void* Buffer, int32_t Count) override;
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    // Measured on the descriptor: the block read ahead stays (readers ask for the size per collection).
    int64_t Size() override;
    void SetSize(int64_t NewSize) override;

private:
    // Puts the descriptor back at the logical position and forgets the block.
    void DropBlock();

    char* FBlock = nullptr;
    int64_t FBlockStart = 0;  // file offset of FBlock[0]; the descriptor stands at FBlockStart + FBlockLength
    int32_t FBlockLength = 0;
    int32_t FBlockIndex = 0;  // the logical position is FBlockStart + FBlockIndex
};
