#pragma once
// What a picture the host receives draws: its placeable metafile played into an image.
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Metafiles.h"

#include <QByteArray>
#include <QImage>

// Wmf (a placeable metafile) played into a white Size x Size image.
inline QImage PlayedMetafile(const QByteArray& Wmf, int Size = 300) {
    TMetafile M;
    M.LoadFromBytes(Wmf);
    QImage Image(Size, Size, QImage::Format_RGB32);
    Image.fill(0xFFFFFFFF);
    TImageTarget Target(&Image);
    HDC Dc = CreateTargetDC(&Target);
    const TRect R(0, 0, Size, Size);
    PlayEnhMetaFile(Dc, M.Handle(), &R);
    DeleteDC(Dc);
    return Image;
}
