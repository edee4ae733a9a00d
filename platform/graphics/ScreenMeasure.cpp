#include "platform/graphics/ScreenMeasure.h"

#include "platform/graphics/GdiObjects.h"

#include <QImage>

#include <vector>

namespace {
// The screen as GetDC(nullptr) gives it: a scratch image that nothing shows.
struct TThreadScreen {
    QImage Image{1, 1, QImage::Format_RGB32};
    TImageTarget Target{&Image};
    HDC Dc = CreateTargetDC(&Target);
    std::vector<TDCState> Saved;  // one per open scope; scopes end in the reverse order
    ~TThreadScreen() { DeleteDC(Dc); }
};

TThreadScreen& Screen() {
    thread_local TThreadScreen S;
    return S;
}

TDeviceContext* Context(HDC Dc) { return static_cast<TDeviceContext*>(static_cast<TGdiObject*>(Dc)); }
}  // namespace

TScreenMeasure::TScreenMeasure() {
    TThreadScreen& S = Screen();
    FDc = S.Dc;
    S.Saved.push_back(Context(FDc)->S);
}

TScreenMeasure::~TScreenMeasure() {
    TDeviceContext* D = Context(FDc);
    std::vector<TDCState>& Saved = Screen().Saved;
    TDCState Back = std::move(Saved.back());
    Saved.pop_back();
    // Objects selected since go back through SelectObject (selection counts); one deleted meanwhile
    // falls back to the stock one, as RestoreDC does.
    auto Put = [this](HGDIOBJ Now, HGDIOBJ Was, int Stock) {
        if (Now != Was) SelectObject(FDc, IsGdiObject(Was) ? Was : GetStockObject(Stock));
    };
    Put(D->S.Pen, Back.Pen, BLACK_PEN);
    Put(D->S.Brush, Back.Brush, WHITE_BRUSH);
    Put(D->S.Font, Back.Font, SYSTEM_FONT);
    Put(D->S.Palette, Back.Palette, DEFAULT_PALETTE);
    Back.Pen = D->S.Pen;
    Back.Brush = D->S.Brush;
    Back.Font = D->S.Font;
    Back.Palette = D->S.Palette;
    Back.Bitmap = D->S.Bitmap;
    D->S = std::move(Back);
}
