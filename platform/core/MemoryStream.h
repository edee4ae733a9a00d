#pragma once
// Streams over a block of memory: TCustomMemoryStream reads a block it is given, TMemoryStream owns
// a growable one.
#include "Streams.h"

#include <QByteArray>

class TCustomMemoryStream : public TStream {
    DECLARE_CLASS(TCustomMemoryStream, TStream)
public:
    // Reads what is left after the position, at most Count bytes; 0 at or after the end.
    int32_t Read(void* Buffer, int32_t Count) override;
    // Any position may be set, also past the end: reading there gives 0 bytes, writing fills the gap
    // with zeros. Negative positions are kept too, and nothing moves there.
    int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
    int64_t Size() override { return FSize; }

    void* Memory() const { return FMemory; }
    // A copy of the whole content, whatever the position.
    QByteArray Bytes() const;

    void SaveToStream(TStream* Stream);
    void SaveToFile(const String& FileName);

protected:
    void SetPointer(void* Ptr, int64_t Size);
    int64_t FPosition = 0;

private:
    void* FMemory = nullptr;
    int64_t FSize = 0;
};

class TMemoryStream : public TCustomMemoryStream {
    DECLARE_CLASS(TMemoryStream, TCustomMemoryStream)
public:
    TMemoryStream() = default;
    ~TMemoryStream() override;

    int32_t Write(const void* Buffer, int32_t Count) override;
    // Bytes added at the end are zero. The position stays unless it was past the new end, then it
    // moves to the end.
    void SetSize(int64_t NewSize) override;

    // Frees the block: size, capacity and position 0.
    void Clear();
    // Replaces the content by the whole of Stream (read from its start); the position is 0 afterwards.
    void LoadFromStream(TStream* Stream);
    void LoadFromFile(const String& FileName);

    // The block is allocated in steps of 8 KB; a capacity below the size cuts the size.
    int64_t Capacity() const { return FCapacity; }
    void SetCapacity(int64_t NewCapacity);

protected:
    // Resizes the block to NewCapacity (rounded up to the step) and returns it; nullptr for 0.
    virtual void* Realloc(int64_t& NewCapacity);

private:
    int64_t FCapacity = 0;
};
