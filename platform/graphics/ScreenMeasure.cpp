#include "platform/graphics/ScreenMeasure.h"

#include <QImage>

namespace {
// The screen as GetDC(nullptr) gives it: a scratch image that nothing shows.
struct TThreadScreen {
    QImage Image{1, 1, QImage::Format_RGB32};
    TImageTarget Target{&Image};
    HDC Dc = CreateTargetDC(&Target);
    ~TThreadScreen() { DeleteDC(Dc); }
};
}  // namespace

TScreenMeasure::TScreenMeasure() {
    thread_local TThreadScreen Screen;
    FDc = Screen.Dc;
    FSaved = SaveDC(FDc);
}

TScreenMeasure::~TScreenMeasure() { RestoreDC(FDc, FSaved); }
