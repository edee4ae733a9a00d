#pragma once
// Shared buffers: reference-counted blocks of bytes, optionally with a name and a time stamp, which
// several holders share (embedded picture files of drawings). They exist in layout A only and are never
// framed by a code: the owner creates one and calls Load, or calls Store, directly.
//
// Stream form: 32-bit Size and Size bytes; then the name (16-bit length and characters); then the time
// stamp (8-byte double), as far as the class has them.
#include "Streamable.h"

#include <memory>

class TSharedItem : public TStreamableObject {
    DECLARE_CLASS(TSharedItem, TStreamableObject)
public:
    Integer RefCount() const { return FRefCount; }
    void AddRef() { ++FRefCount; }
    // Lowers the count; below 1 it becomes 0 and the payload goes (the object stays with its owner).
    void Release();
    // Releases the payload; nothing here.
    virtual void FreeData() {}
    bool IsEmpty() const override { return FRefCount < 1; }

protected:
    Integer FRefCount = 0;
};

class TSharedBuffer : public TSharedItem {
    DECLARE_CLASS(TSharedBuffer, TSharedItem)
public:
    TSharedBuffer() = default;
    ~TSharedBuffer() override;

    Integer Size() const { return FSize; }
    // The block, or nil when the buffer holds none.
    const Byte* Data() const { return FData.get(); }
    Byte* Data() { return FData.get(); }
    // Releases the old block and keeps a fresh copy of Size bytes of Source.
    void SetData(const void* Source, Integer Size);

    void FreeData() override;
    // A stored size that is negative or larger than the data left raises EObjectStream -15. When the
    // block cannot be obtained, the bytes are skipped and the buffer stays empty.
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    // Into a nil Dest: a new object of this class. Dest's payload is released and its count reset to 0;
    // then the size, a copy of the bytes and (as far as the class has them) name and time stamp.
    void CopyTo(TStreamableObject*& Dest) const override;

private:
    std::unique_ptr<Byte[]> FData;
    Integer FSize = 0;
};

class TSharedBufferWithName : public TSharedBuffer {
    DECLARE_CLASS(TSharedBufferWithName, TSharedBuffer)
public:
    String Name;

    void FreeData() override;
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void CopyTo(TStreamableObject*& Dest) const override;
};

class TSharedBufferWithNameTimeDate : public TSharedBufferWithName {
    DECLARE_CLASS(TSharedBufferWithNameTimeDate, TSharedBufferWithName)
public:
    TDateTime TimeDate = 0;

    void FreeData() override;
    void Load(TObjectStream& S) override;
    void Store(TObjectStream& S) override;
    void CopyTo(TStreamableObject*& Dest) const override;
};
