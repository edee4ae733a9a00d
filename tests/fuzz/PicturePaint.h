#pragma once
// Shared by the targets that hold a drawing in a DWG/DXF picture: the picture painted through its replay
// as it is and, in a colour mode, mirrored.
#include "cad/picture/VipImage.h"
#include "drawing/DrawState.h"
#include "platform/graphics/Graphics.h"

#include <QImage>

inline void PaintPictureBothWays(TVIPImage& Image, int W, int H)
{
    QImage Out(2 * W + 4, H + 4, QImage::Format_RGB32);
    Out.fill(0xFFFFFFFF);
    TImageTarget Target(&Out);
    HDC Dc = CreateTargetDC(&Target);
    Image.PaintTo(Dc, 2, 2, W, H);
    DrawState().DrawColorMode = 4;
    Image.PaintTo(Dc, 2 * W + 2, 2, -W, H);
    DrawState().DrawColorMode = 1;
    DeleteDC(Dc);
}
