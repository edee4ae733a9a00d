// Recording into enhanced metafiles.
#include "platform/graphics/Metafile.h"

HDC CreateEnhMetaFile(HDC Ref, const QString& FileName, const TRect* Frame, const QString& Description) {
    (void)Ref, (void)FileName, (void)Frame, (void)Description;
    return nullptr;
}

HENHMETAFILE CloseEnhMetaFile(HDC Dc) {
    (void)Dc;
    return nullptr;
}

bool IsEnhMetaFileDC(HDC Dc) {
    (void)Dc;
    return false;
}
