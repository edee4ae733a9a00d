/*
 * Keeps blocks of bytes that several holders share by counting references, and reads, writes and
 * copies them. Each named class calls its parent first and then handles its own field, so the
 * stream order is size, bytes, name, time stamp. FreeData is virtual: when Release drops the last
 * reference, the payload of the object's real class goes, name and stamp included.
 */
#include "SharedBuffers.h"

#include "ObjStream.h"

#include <cstring>
#include <new>

IMPLEMENT_CLASS(TSharedItem, TStreamableObject)
IMPLEMENT_CLASS(TSharedBuffer, TSharedItem)
IMPLEMENT_CLASS(TSharedBufferWithName, TSharedBuffer)
IMPLEMENT_CLASS(TSharedBufferWithNameTimeDate, TSharedBufferWithName)

void TSharedItem::Release() {
    --FRefCount;
    if (FRefCount < 1) {
        FRefCount = 0;
        FreeData();
    }
}

// ---- TSharedBuffer ----

TSharedBuffer::~TSharedBuffer() { TSharedBuffer::FreeData(); }

void TSharedBuffer::FreeData() {
    FData.reset();
    FSize = 0;
}

// Source must not point into the current block, which is freed before the copy. A nil Source gives
// a block of zeros, because make_unique clears the new array.
void TSharedBuffer::SetData(const void* Source, Integer Size) {
    // Only the bytes are replaced: the named kinds keep their name and stamp.
    TSharedBuffer::FreeData();
    if (Size <= 0) return;
    FData = std::make_unique<Byte[]>(size_t(Size));
    if (Source) std::memcpy(FData.get(), Source, size_t(Size));
    FSize = Size;
}

void TSharedBuffer::Load(TObjectStream& S) {
    FData.reset();
    FSize = 0;
    const Integer Stored = S.ReadInteger();
    // The size is checked against what the stream still holds before anything is allocated.
    const int64_t Left = S.Stream() ? S.Stream()->Size() - S.GetPosition() : 0;
    // With 40 bytes left, a stored size of 100 raises the error with 100 and 40 as its arguments.
    if (Stored < 0 || Stored > Left) throw EObjectStream(-15, {Stored, qint64(Left < 0 ? 0 : Left)});
    if (Stored == 0) return;
    std::unique_ptr<Byte[]> Block(new (std::nothrow) Byte[size_t(Stored)]);
    if (!Block) {
        // No memory for the block: skip its bytes so that the rest of the stream stays readable.
        S.SetPosition(S.GetPosition() + Stored);
        return;
    }
    const Integer Got = S.Read(Block.get(), Stored);
    // After a short read the tail is cleared: 7 bytes got of 10 stored leave the last 3 zero.
    if (Got < Stored) std::memset(Block.get() + Got, 0, size_t(Stored - Got));
    FData = std::move(Block);
    FSize = Stored;
}

void TSharedBuffer::Store(TObjectStream& S) {
    S.WriteInteger(FSize);
    if (FSize > 0 && S.Write(FData.get(), FSize) != FSize) throw EWriteError(QStringLiteral("Stream write error"));
}

void TSharedBuffer::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TSharedBuffer> D(Dest);
    inherited::CopyTo(Dest);
    // Virtual, so a named Dest loses its old name and stamp here too; the overrides set theirs
    // after this call returns.
    D->FreeData();
    D->FRefCount = 0;
    D->SetData(FData.get(), FSize);
    D.Commit();
}

// ---- TSharedBufferWithName ----

void TSharedBufferWithName::FreeData() {
    inherited::FreeData();
    Name.clear();
}

void TSharedBufferWithName::Load(TObjectStream& S) {
    inherited::Load(S);
    S.ReadString(Name);
}

void TSharedBufferWithName::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteString(Name);
}

void TSharedBufferWithName::CopyTo(TStreamableObject*& Dest) const {
    // Dest exists before the parent runs, so the parent's TCopyDest creates nothing.
    TCopyDest<TSharedBufferWithName> D(Dest);
    inherited::CopyTo(Dest);
    D->Name = Name;
    D.Commit();
}

// ---- TSharedBufferWithNameTimeDate ----

void TSharedBufferWithNameTimeDate::FreeData() {
    inherited::FreeData();
    TimeDate = 0;
}

void TSharedBufferWithNameTimeDate::Load(TObjectStream& S) {
    inherited::Load(S);
    S.ReadDouble(TimeDate);
}

void TSharedBufferWithNameTimeDate::Store(TObjectStream& S) {
    inherited::Store(S);
    S.WriteDouble(TimeDate);
}

void TSharedBufferWithNameTimeDate::CopyTo(TStreamableObject*& Dest) const {
    TCopyDest<TSharedBufferWithNameTimeDate> D(Dest);
    inherited::CopyTo(Dest);
    D->TimeDate = TimeDate;
    D.Commit();
}
