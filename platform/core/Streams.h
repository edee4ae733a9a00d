#pragma once
// Byte streams of the class library: the abstract TStream and its standard descendants.
#include "Object.h"

#include <QByteArray>

enum TSeekOrigin : int { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class TStream : public TObject {
    DECLARE_CLASS(TStream, TObject)
public:
    // Reads up to Count bytes; returns the number read (fewer at the end of the stream).
    virtual int32_t Read(void* Buffer, int32_t Count) = 0;
    // Writes up to Count bytes; returns the number written.
    virtual int32_t Write(const void* Buffer, int32_t Count) = 0;
    virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;

    // Raise EReadError / EWriteError when fewer bytes move than asked.
    void ReadBuffer(void* Buffer, int32_t Count);
    void WriteBuffer(const void* Buffer, int32_t Count);
    // The same for counts beyond what one call moves, in chunks of 1 GiB.
    void ReadBufferLarge(void* Buffer, int64_t Count);
    void WriteBufferLarge(const void* Buffer, int64_t Count);

    int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(int64_t Pos) { Seek(Pos, soBeginning); }
    virtual int64_t Size();
    virtual void SetSize(int64_t NewSize);

    // Copies Count bytes from Source at its position (the whole of Source from its start when Count is 0).
    int64_t CopyFrom(TStream* Source, int64_t Count);
};
