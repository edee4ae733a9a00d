#pragma once
// The screen as the drawing layer sees it: resolution, size and depth. One settable service, so that
// no measurement depends on the machine; the windows layer extends it with the system metrics.
#include <QSize>

struct TScreenInfo {
    int PixelsPerInch = 96;
    QSize Size{1024, 768};
    int BitsPerPixel = 32;
    QSize IconSize{32, 32};
    QSize SmallIconSize{16, 16};
    QSize CursorSize{32, 32};
};

const TScreenInfo& GetScreenInfo();
void SetScreenInfo(const TScreenInfo& Info);
// Back to the defaults above.
void ResetScreenInfo();
