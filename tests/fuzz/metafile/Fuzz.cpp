// Enhanced metafiles and placeable Windows metafiles (the first byte chooses): a picture that is
// accepted is played onto an image, walked record by record, turned into Windows metafile records
// (which must be sound) and back, and loaded as a TMetafile.
#include "FuzzSupport.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Metafiles.h"
#include "platform/graphics/WmfRecords.h"

#include <QImage>

namespace {

void Play(HENHMETAFILE E) {
    QImage I(64, 48, QImage::Format_RGB32);
    I.fill(0xFFFFFFFF);
    TImageTarget T(&I);
    HDC Dc = CreateTargetDC(&T);
    TRect R(0, 0, 64, 48);
    PlayEnhMetaFile(Dc, E, &R);
    TRect Mirror(64, 48, 0, 0);
    EnumEnhMetaFile(Dc, E, [](HDC D, HANDLETABLE* Table, const ENHMETARECORD* Rec, int N, void*) {
        PlayEnhMetaFileRecord(D, Table, Rec, UINT(N));
        return 1;
    }, nullptr, &Mirror);
    DeleteDC(Dc);
    const QByteArray Wmf = WinMetaFileBits(E, MM_ANISOTROPIC, nullptr);
    FUZZ_CHECK(CheckWinMetaFile(Wmf).isEmpty());
    HENHMETAFILE Back = SetWinMetaFileBits(UINT(Wmf.size()), reinterpret_cast<const BYTE*>(Wmf.constData()), nullptr, nullptr);
    FUZZ_CHECK(Back != nullptr);
    DeleteEnhMetaFile(Back);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartUp();
    InitializeGraphics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 1) return 0;
    const QByteArray Bytes = FuzzBytes(Data + 1, Size - 1);
    if (Data[0] % 2 == 0) {
        if (HENHMETAFILE E = SetEnhMetaFileBits(Bytes)) {
            FUZZ_CHECK(CheckEnhMetaFile(EnhMetaFileBits(E)).isEmpty());
            Play(E);
            DeleteEnhMetaFile(E);
        }
    } else {
        TPlaceableHeader H;
        QByteArray Records;
        bool Placeable = false;
        if (ReadPlaceableMetaFile(Bytes, H, Records, &Placeable)) {
            HENHMETAFILE E = Placeable ? EnhMetaFileFromPlaceable(H, Records, nullptr)
                                       : SetWinMetaFileBits(UINT(Records.size()), reinterpret_cast<const BYTE*>(Records.constData()),
                                                            nullptr, nullptr);
            FUZZ_CHECK(E != nullptr);
            Play(E);
            DeleteEnhMetaFile(E);
        }
    }
    try {
        TMetafile M;
        M.LoadFromBytes(Bytes);
        M.SaveToBytes();
    } catch (const Exception&) {
        // a clear error is the right answer to damaged bytes
    }
    return 0;
}
