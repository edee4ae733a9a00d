// BMP files and packed DIBs: the first byte chooses the reader (file, packed DIB, a bitmap loaded from
// a stream); an image read is written again and read back.
#include "FuzzSupport.h"

#include "platform/core/MemoryStream.h"
#include "platform/graphics/Bmp.h"
#include "platform/graphics/Graphics.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 1) return 0;
    const QByteArray Bytes = FuzzBytes(Data + 1, Size - 1);
    TDib Dib;
    switch (Data[0] % 3) {
    case 0:
        if (ReadBmp(Bytes, Dib)) FUZZ_CHECK(ReadBmp(WriteBmp(Dib), Dib));
        break;
    case 1:
        if (ReadPackedDib(Bytes, Dib)) FUZZ_CHECK(ReadPackedDib(WritePackedDib(Dib), Dib));
        break;
    default:
        try {
            TMemoryStream M;
            M.Write(Bytes.constData(), int32_t(Bytes.size()));
            M.SetPosition(0);
            TBitmap B;
            B.LoadFromStream(&M);
        } catch (const Exception&) {
        }
    }
    return 0;
}
