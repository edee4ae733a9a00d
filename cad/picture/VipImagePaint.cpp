// Rendering the drawing into the cached metafile and replaying it, record by record, into a DC: records
// outside the clip box are skipped, and in the colour modes pens, pixels and fills are recoloured.
#include "cad/picture/VipImage.h"

#include "cad/CadRender.h"

#include "cad/picture/PictureDialogs.h"
#include "drawing/DrawState.h"
#include "drawing/PictureHolders.h"
#include "platform/forms/WaitCursor.h"
#include "platform/graphics/Metafiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// The drawing open under Handle rendered into a new metafile of Width x Height over a world of
// WorldWidth x WorldHeight; the DC and the pens are this thread's own. A Cancel of the thread's progress
// (also after the last step) raises EDxfCancelled and leaves nothing.
HENHMETAFILE RenderHandle(TVIPHandle Handle, Integer Width, Integer Height, Integer WorldWidth, Integer WorldHeight) {
    HDC Dc = CreateCadMetafileDC(Width, Height, WorldWidth, WorldHeight);
    if (!Dc) return nullptr;
    try {
        VIPDraw(Handle, Dc, TRect(-32000, -32000, 32000, 32000), 0);
        if (TDxfProgress* P = TDxfProgressScope::Current(); P && P->Cancel) throw EDxfCancelled(QString());
    } catch (...) {
        DeleteEnhMetaFile(CloseEnhMetaFile(Dc));
        throw;
    }
    return CloseEnhMetaFile(Dc);
}
}  // namespace

void TVIPImage::RenderToMetafile() {
    if (FMetafile) DeleteEnhMetaFile(FMetafile);
    FMetafile = nullptr;
    // Sizes outside what loading computes come from a damaged record: nothing is rendered.
    auto Sound = [](Integer V) { return V > 1 && V <= 32000; };
    if (!Sound(FWidth) || !Sound(FHeight) || !Sound(FWorldWidth) || !Sound(FWorldHeight) || !(FScale > 0)) return;
    TPictureProgressMessage Message(10426);
    TWaitCursor Wait;
    struct TRendering {
        bool& B;
        explicit TRendering(bool& R) : B(R) { B = true; }
        ~TRendering() { B = false; }
    } Rendering{FRendering};
    if (!OpenFromMemory(int64_t(FWorldWidth) + 1, int64_t(FWorldHeight) + 1)) return;
    VIPSetPenColor(7, 0);
    VIPSetLwDisplay(FHandle, -1);
    VIPSetModelSpaceLineWeightScale(FHandle, 254000.0 / (FWidth - 1) / FScale);
    VIPRegen(FHandle);
    if (!(ShowWaitForm && PictureProgressNotice)) {
        FMetafile = RenderHandle(FHandle, FWidth, FHeight, FWorldWidth, FWorldHeight);
        return;
    }
    // With the wait notice the render runs on the reading's thread, with the same progress and Cancel,
    // while the interface's events run. That thread owns the open drawing meanwhile: the image lets go of
    // its handle (an operation of the interface meanwhile opens one of its own) and takes it back after;
    // the metafile, its DC and pens are made there and only the finished picture comes back.
    const TVIPHandle Drawing = FHandle;
    FHandle = 0;
    HENHMETAFILE Made = nullptr;
    const Integer W = FWidth, H = FHeight, WW = FWorldWidth, WH = FWorldHeight;
    auto TakeBack = [&] {
        if (FHandle == 0)
            FHandle = Drawing;
        else
            VIPClose(Drawing);
    };
    try {
        ReadInBackground([&] { Made = RenderHandle(Drawing, W, H, WW, WH); });
    } catch (...) {
        if (Made) DeleteEnhMetaFile(Made);
        TakeBack();
        throw;
    }
    TakeBack();
    if (FMetafile) DeleteEnhMetaFile(FMetafile);
    FMetafile = Made;
}

namespace {
struct TBox {
    long L, T, R, B;  // in the metafile's units, y up: T below B
    bool Inside(long X, long Y) const { return X >= L && X <= R && Y >= T && Y <= B; }
};

int32_t I32At(const ENHMETARECORD* R, size_t Offset) {
    int32_t V;
    std::memcpy(&V, reinterpret_cast<const char*>(R) + Offset, 4);
    return V;
}

double Cross(double AX, double AY, double BX, double BY, double CX, double CY) {
    return (BX - AX) * (CY - AY) - (BY - AY) * (CX - AX);
}

bool SegmentsCross(double AX, double AY, double BX, double BY, double CX, double CY, double DX, double DY) {
    const double D1 = Cross(CX, CY, DX, DY, AX, AY), D2 = Cross(CX, CY, DX, DY, BX, BY);
    const double D3 = Cross(AX, AY, BX, BY, CX, CY), D4 = Cross(AX, AY, BX, BY, DX, DY);
    return ((D1 <= 0 && D2 >= 0) || (D1 >= 0 && D2 <= 0)) && ((D3 <= 0 && D4 >= 0) || (D3 >= 0 && D4 <= 0));
}

// Whether the segment can show inside the box: its box meets the box, and a slanted one that has no end
// inside crosses one of the box's diagonals.
bool SegmentShows(const TBox& C, long X1, long Y1, long X2, long Y2) {
    if (std::max(X1, X2) < C.L || std::min(X1, X2) > C.R || std::max(Y1, Y2) < C.T || std::min(Y1, Y2) > C.B)
        return false;
    if (X1 == X2 || Y1 == Y2 || C.Inside(X1, Y1) || C.Inside(X2, Y2)) return true;
    return SegmentsCross(X1, Y1, X2, Y2, C.L, C.T, C.R, C.B) || SegmentsCross(X1, Y1, X2, Y2, C.L, C.B, C.R, C.T);
}

}  // namespace

void TVIPImage::PaintTo(HDC Dc, Integer X, Integer Y, Integer W, Integer H) {
    // A paint while the picture renders (its events run meanwhile) leaves the picture out.
    if (W == 0 || H == 0 || FRendering) return;
    if (!FMetafile) {
        RenderToMetafile();
        CloseDrawing();
    }
    if (!FMetafile) return;
    TRect Clip;
    GetClipBox(Dc, &Clip);
    const double KX = double(FWorldWidth) / std::abs(W), KY = double(FWorldHeight) / std::abs(H);
    TBox C;
    C.L = std::lround(W > 0 ? (Clip.Left - X - 1) * KX : (X - Clip.Right - 1) * KX);
    C.R = C.L + std::lround((Clip.Right - Clip.Left + 2) * KX);
    C.T = std::lround(H > 0 ? (Y + H - Clip.Bottom - 1) * KY : (Clip.Top - Y - H - 1) * KY);
    C.B = C.T + std::lround((Clip.Bottom - Clip.Top + 2) * KY);
    const Integer Mode = DrawState().DrawColorMode;
    const bool Colored = Mode >= 2 && Mode <= 8;
    const bool Filled = FFilled;
    long CurX = 0, CurY = 0;
    const TRect Rect(X, Y, X + W, Y + H);
    const int Saved = SaveDC(Dc);
    struct TRestore {
        HDC Dc;
        int Saved;
        ~TRestore() { RestoreDC(Dc, Saved); }
    } Restore{Dc, Saved};
    EnumEnhMetaFile(
        Dc, FMetafile,
        [&](HDC D, HANDLETABLE* Table, const ENHMETARECORD* R, int Objects, void*) -> int {
            // A record with a colour at Offset: in the mode's colour in the colour modes.
            auto PlayColour = [&](DWORD Offset) {
                if (Colored)
                    PlayRecordRecoloured(D, Table, R, Objects, Offset);
                else
                    PlayEnhMetaFileRecord(D, Table, R, UINT(Objects));
            };
            switch (R->iType) {
            case EMR_SETPIXELV:
                if (R->nSize >= 20 && C.Inside(I32At(R, 8), I32At(R, 12))) PlayColour(16);
                return 1;
            case EMR_MOVETOEX:
                if (R->nSize >= 16) {
                    CurX = I32At(R, 8);
                    CurY = I32At(R, 12);
                }
                return 1;
            case EMR_LINETO: {
                if (R->nSize < 16) return 1;
                const long NX = I32At(R, 8), NY = I32At(R, 12);
                if (SegmentShows(C, CurX, CurY, NX, NY)) {
                    const int32_t Move[4] = {EMR_MOVETOEX, 16, int32_t(CurX), int32_t(CurY)};
                    PlayEnhMetaFileRecord(D, Table, reinterpret_cast<const ENHMETARECORD*>(Move), UINT(Objects));
                    PlayEnhMetaFileRecord(D, Table, R, UINT(Objects));
                }
                CurX = NX;
                CurY = NY;
                return 1;
            }
            case EMR_CREATEPEN:
                PlayColour(24);
                return 1;
            case EMR_POLYGON16: {
                if (R->nSize < 28) return 1;
                const uint32_t N = uint32_t(I32At(R, 24));
                if (N == 0 || N > (R->nSize - 28) / 4) return 1;
                long L = 0, T = 0, Rt = 0, B = 0;
                const char* P = reinterpret_cast<const char*>(R) + 28;
                for (uint32_t I = 0; I < N; ++I) {
                    int16_t PX, PY;
                    std::memcpy(&PX, P + I * 4, 2);
                    std::memcpy(&PY, P + I * 4 + 2, 2);
                    if (I == 0) {
                        L = Rt = PX;
                        T = B = PY;
                    } else {
                        L = std::min<long>(L, PX);
                        Rt = std::max<long>(Rt, PX);
                        T = std::min<long>(T, PY);
                        B = std::max<long>(B, PY);
                    }
                }
                if (Rt >= C.L && L <= C.R && B >= C.T && T <= C.B) PlayFilledRecord(D, Table, R, Objects, Filled, Colored);
                return 1;
            }
            default:
                PlayEnhMetaFileRecord(D, Table, R, UINT(Objects));
                return 1;
            }
        },
        nullptr, &Rect);
}
