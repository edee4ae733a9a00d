#pragma once
// A read-only stream over a block of bytes that remembers a short read. Catalogue readers parse each
// record inside the bytes up to its end position, so a damaged record can never read into the next one,
// and a record that asks for more than it has is known to be damaged (object-stream reads themselves
// do not fail at the end of the data).
#include "platform/core/MemoryStream.h"

class TRecordView : public TCustomMemoryStream {
    DECLARE_CLASS(TRecordView, TCustomMemoryStream)
public:
    TRecordView() = default;
    TRecordView(const void* Data, int64_t Size) { View(Data, Size); }
    // Shows Size bytes at Data (kept by the caller); position 0, no overrun.
    void View(const void* Data, int64_t Size) {
        SetPointer(const_cast<void*>(Data), Size);
        FPosition = 0;
        Overrun = false;
    }
    // Moves the end of the view (not beyond the block the caller keeps).
    void SetLimit(const void* Data, int64_t Size) { SetPointer(const_cast<void*>(Data), Size); }
    int32_t Read(void* Buffer, int32_t Count) override {
        const int32_t Got = TCustomMemoryStream::Read(Buffer, Count);
        if (Got < Count) Overrun = true;
        return Got;
    }
    int32_t Write(const void*, int32_t) override { return 0; }
    bool Overrun = false;
};
