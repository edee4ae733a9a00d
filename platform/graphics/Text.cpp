// Text output and measurement on device contexts.
#include "Fonts.h"
#include "Raster.h"
#include "KeptByUse.h"

#include <algorithm>
#include <QGlyphRun>
#include <QMutex>
#include <QPainter>

#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>

using namespace Raster;

namespace {

std::vector<char32_t> Chars(const QString& S) {
    std::vector<char32_t> C;
    C.reserve(size_t(S.size()));
    for (char32_t U : S.toUcs4()) C.push_back(U);
    return C;
}

int LogicalX(TDeviceContext* D, double DeviceLen) { return Gdi::Round(DeviceLen / D->LengthScaleX()); }
int LogicalY(TDeviceContext* D, double DeviceLen) { return Gdi::Round(DeviceLen / D->LengthScaleY()); }

std::vector<int> DeviceAdvances(TDeviceContext* D, const TRealizedFont& F, const std::vector<char32_t>& C) {
    std::vector<TCharInfo> Info(C.size());
    F.CharInfos(C.data(), C.size(), Info.data());
    std::vector<int> A;
    A.reserve(C.size());
    int Extra = D->DeviceLengthX(D->S.TextCharExtra);
    for (const TCharInfo& I : Info) A.push_back(I.Advance + Extra);
    return A;
}

// The character cells of a run of width W whose reference point is Ref (device units) aligned by Align:
// the transform from run units to the device, the left end and the baseline in run units.
struct TRunFrame {
    QTransform T;
    double X0 = 0, Base = 0;
    QPolygonF DevCell;
};
TRunFrame RunFrame(const TRealizedFont& F, QPointF Ref, UINT Align, int W) {
    TRunFrame R;
    double& X0 = R.X0;
    if ((Align & TA_CENTER) == TA_CENTER) X0 = -W / 2;
    else if (Align & TA_RIGHT) X0 = -W;
    double& Base = R.Base;
    Base = F.Ascent;
    if ((Align & TA_BASELINE) == TA_BASELINE) Base = 0;
    else if (Align & TA_BOTTOM) Base = -F.Descent;
    R.T.translate(Ref.x(), Ref.y());
    R.T.rotate(-F.Escapement / 10.0);
    R.DevCell = R.T.map(QPolygonF(QRectF(X0, Base - F.Ascent, W, F.Height)));
    return R;
}

// Glyphs larger than this are drawn by the painter, cut to the visible part, instead of being cached.
constexpr int MaxCachedPpem = 128;

// The glyphs' coverage over Ink (device pixels; glyph origins from X0 on the baseline Base), blended as
// the painter blends a run drawn in one go: partly covered pixels of neighbouring glyphs add up.
void BlendCoverage(std::vector<uint8_t>& Cover, const QRect& Ink, const TGlyphMask* const* Masks, const std::vector<int>& Adv,
                   int X0, int Base) {
    Cover.assign(size_t(Ink.width()) * size_t(Ink.height()), 0);
    auto Mul = [](int V, int A) {
        const int T = V * A;
        return (T + (T >> 8) + 0x80) >> 8;
    };
    int X = X0;
    for (size_t I = 0; I < Adv.size(); ++I) {
        const TGlyphMask* G = Masks[I];
        const int GX = X + (G ? G->Left : 0);
        X += Adv[I];
        if (!G || G->Width <= 0) continue;
        const QRect Box = QRect(GX, Base + G->Top, G->Width, G->Height) & Ink;
        for (int Y = Box.top(); Y <= Box.bottom(); ++Y) {
            const uint8_t* Cov = G->Coverage.data() + size_t(Y - (Base + G->Top)) * size_t(G->Width) - GX;
            uint8_t* Out = Cover.data() + size_t(Y - Ink.top()) * size_t(Ink.width()) - Ink.left();
            for (int XX = Box.left(); XX <= Box.right(); ++XX) {
                const int Cv = Cov[XX];
                if (Cv == 255) {
                    Out[XX] = 255;
                } else if (Cv) {
                    const int Sa = Mul(255, Cv);
                    Out[XX] = uint8_t(Sa + Mul(Out[XX], 255 - Sa));
                }
            }
        }
    }
}

// The boxes of a run's glyphs together (glyph origins from X0 on the baseline Base).
QRect InkOf(const TGlyphMask* const* Masks, const std::vector<int>& Adv, int X0, int Base) {
    QRect Ink;
    int X = X0;
    for (size_t I = 0; I < Adv.size(); ++I) {
        if (const TGlyphMask* G = Masks[I]; G && G->Width > 0) Ink |= QRect(X + G->Left, Base + G->Top, G->Width, G->Height);
        X += Adv[I];
    }
    return Ink;
}

// ---- Runs kept with their pixels ----
// A drawing repaints the same texts in the same fonts again and again (every scroll, every repaint), and
// finding each character's glyph and blending the coverage of a run was a tenth of a paint. A run drawn
// from the font's glyphs sets the same pixels wherever it stands (its reference point is on a pixel), so
// those pixels are kept, as spans per row relative to the run's left end on its baseline, keyed by the
// font's glyph cache (files, pixel size, stretch, symbol mapping: what decides the glyphs), the
// characters and their advances. Runs too large to keep are drawn as before, cut to the visible part.

struct TRunInk {
    QRect Box;                       // the glyphs' boxes together, relative to the left end on the baseline
    std::vector<uint32_t> RowStart;  // Box.height() + 1 places in Spans
    std::vector<int16_t> Spans;      // [X0, X1) pairs relative to Box.left(), the pixels covered at least half
};

// The largest run kept: its box's pixels and width (the spans' places are 16-bit).
constexpr int64_t MaxKeptRunPixels = int64_t(1) << 18;
constexpr int MaxKeptRunWidth = 32767;

class TRunCache {
public:
    // The kept pixels of a run, made (from Masks) and kept when they are not there yet; null when the run
    // is too large to keep or no room is given.
    std::shared_ptr<const TRunInk> Find(const TRealizedFont& F, const std::vector<char32_t>& C, const std::vector<int>& Adv) {
        const uint64_t H = Hash(F, C, Adv);
        std::shared_ptr<const TRunInk> Ink;
        if (FKept.Find(
                H, [&](const TEntry& E) { return E.Font.get() == F.Cache.get() && E.Chars == C && E.Adv == Adv; },
                [&](const TEntry& E) { Ink = E.Ink; }))
            return Ink;
        // Nothing is kept without room (none is found then either): the run is drawn from its glyphs.
        if (!FKept.Keeping()) return nullptr;
        Ink = Make(F, C, Adv);
        if (!Ink) return nullptr;
        TEntry E{F.Cache, C, Adv, Ink, 0, 0};
        E.Bytes = sizeof(TEntry) + 64 + (C.size() + Adv.size()) * 4 + Ink->RowStart.size() * 4 + Ink->Spans.size() * 2;
        FKept.Keep(H, std::move(E));
        return Ink;
    }
    void SetRoom(size_t Bytes) { FKept.SetRoom(Bytes); }
    Raster::TGlyphRunCounts Counts() {
        const auto N = FKept.Counts();
        return {N.Found, N.Made, N.Entries, N.Bytes};
    }

private:
    struct TEntry {
        std::shared_ptr<TFontCache> Font;  // held, so that its address names no other font while kept
        std::vector<char32_t> Chars;
        std::vector<int> Adv;
        std::shared_ptr<const TRunInk> Ink;
        uint64_t Used = 0;
        size_t Bytes = 0;
    };
    static uint64_t Hash(const TRealizedFont& F, const std::vector<char32_t>& C, const std::vector<int>& Adv) {
        uint64_t H = uint64_t(reinterpret_cast<uintptr_t>(F.Cache.get())) * 0x9E3779B97F4A7C15ull ^ C.size();
        auto Mix = [&H](uint64_t V) { H = (H ^ V) * 0x100000001B3ull ^ (H >> 29); };
        for (char32_t U : C) Mix(U);
        for (int A : Adv) Mix(uint32_t(A));
        return H;
    }
    static std::shared_ptr<const TRunInk> Make(const TRealizedFont& F, const std::vector<char32_t>& C, const std::vector<int>& Adv) {
        std::vector<TCharInfo> Info(C.size());
        F.CharInfos(C.data(), C.size(), Info.data());
        std::vector<const TGlyphMask*> Masks(C.size());
        F.GlyphMasks(Info.data(), Info.size(), Masks.data());
        const QRect Ink = InkOf(Masks.data(), Adv, 0, 0);
        if (int64_t(Ink.width()) * Ink.height() > MaxKeptRunPixels || Ink.width() > MaxKeptRunWidth) return nullptr;
        auto R = std::make_shared<TRunInk>();
        R->Box = Ink;
        R->RowStart.reserve(size_t(Ink.height()) + 1);
        if (!Ink.isEmpty()) {
            thread_local std::vector<uint8_t> Cover;
            BlendCoverage(Cover, Ink, Masks.data(), Adv, 0, 0);
            const int W = Ink.width();
            for (int Y = 0; Y < Ink.height(); ++Y) {
                R->RowStart.push_back(uint32_t(R->Spans.size()));
                const uint8_t* Row = Cover.data() + size_t(Y) * size_t(W);
                for (int X = 0; X < W;) {
                    while (X < W && Row[X] < 128) ++X;
                    const int X0 = X;
                    while (X < W && Row[X] >= 128) ++X;
                    if (X > X0) {
                        R->Spans.push_back(int16_t(X0));
                        R->Spans.push_back(int16_t(X));
                    }
                }
            }
            if (Cover.capacity() > KeptBytes) std::vector<uint8_t>().swap(Cover);
        }
        R->RowStart.push_back(uint32_t(R->Spans.size()));
        R->Spans.shrink_to_fit();
        return R;
    }
    Raster::TKeptByUse<TEntry> FKept{size_t(32) << 20};
};

TRunCache& RunCache() {
    static TRunCache* C = new TRunCache;  // left to the process's end: a paint may come from a static's destructor
    return *C;
}

// A run drawn from the font's rasterised glyphs: upright, unstretched, the reference point on a pixel,
// onto a DC with pixels. Gives the same pixels as drawing the run with QPainter.
bool DrawRunFromGlyphs(TDeviceContext* D, const TRealizedFont& F, QPointF Ref, const std::vector<char32_t>& C,
                       const std::vector<int>& Adv, const TRunFrame& Frame, int W, const QRect& Bounds, bool Opaque) {
    QImage* Img = D->Surface();
    if (!Img || F.Escapement != 0 || F.XScale != 1 || F.Ppem > MaxCachedPpem || W < 0 || Ref.x() != std::floor(Ref.x()) ||
        Ref.y() != std::floor(Ref.y()) || std::fabs(Ref.x()) > 1e8 || std::fabs(Ref.y()) > 1e8)
        return false;
    const int RX = int(Ref.x()), RY = int(Ref.y());
    const int X0 = RX + int(Frame.X0), Base = RY + int(Frame.Base);
    if (Opaque) {
        const QRect Cell(X0, Base - F.Ascent, W, F.Height);
        PaintRegion(D, QRegion(Cell & Bounds), SolidPaint(D->S.BkColor), R2_COPYPEN);
    }
    const TClipRects Clip = ClipOf(D, Bounds);
    if (Clip.Empty()) return true;
    const uint32_t Pix = 0xFF000000u | RefToPix(D->MonoSurface() ? Gdi::ToMono(D->S.TextColor) : D->S.TextColor);
    const TPixels Px(*Img);
    QRect Dirty;
    // Pixels of a rectangle where Set says so (X, Y relative to the rectangle).
    auto Paint = [&](const QRect& Box, auto&& Set) {
        if (!Box.intersects(Clip.Bound())) return;
        for (const QRect& R : Clip) {
            const QRect I = R & Box;
            if (I.isEmpty()) continue;
            for (int Y = I.top(); Y <= I.bottom(); ++Y) {
                uint32_t* Row = Px.Row(Y);
                for (int X = I.left(); X <= I.right(); ++X)
                    if (Set(X - Box.left(), Y - Box.top())) Row[X] = Pix;
            }
            Dirty |= I;
        }
    };
    // The glyphs' coverage blended as the painter blends a run drawn in one go (partly covered pixels
    // of neighbouring glyphs add up), then the pixels covered at least half are set.
    if (const std::shared_ptr<const TRunInk> Kept = RunCache().Find(F, C, Adv)) {
        // The kept spans, cut to each visible rectangle.
        const QRect Whole = Kept->Box.translated(X0, Base);
        const QRect Ink = Whole & Clip.Bound();
        if (!Ink.isEmpty())
            for (const QRect& R : Clip) {
                const QRect I = R & Ink;
                if (I.isEmpty()) continue;
                const int L = I.left(), Right = I.right() + 1, Left0 = Whole.left();
                for (int Y = I.top(); Y <= I.bottom(); ++Y) {
                    uint32_t* Row = Px.Row(Y);
                    const size_t K = size_t(Y - Whole.top());
                    const int16_t* S = Kept->Spans.data() + Kept->RowStart[K];
                    const int16_t* End = Kept->Spans.data() + Kept->RowStart[K + 1];
                    for (; S < End; S += 2) {
                        const int A = std::max(Left0 + S[0], L), B = std::min(Left0 + S[1], Right);
                        for (int X = A; X < B; ++X) Row[X] = Pix;
                    }
                }
                Dirty |= I;
            }
    } else {
        std::vector<TCharInfo> Info(C.size());
        F.CharInfos(C.data(), C.size(), Info.data());
        std::vector<const TGlyphMask*> Masks(C.size());
        F.GlyphMasks(Info.data(), Info.size(), Masks.data());
        const QRect Ink = InkOf(Masks.data(), Adv, X0, Base) & Clip.Bound();
        if (!Ink.isEmpty()) {
            std::vector<uint8_t> Cover;
            BlendCoverage(Cover, Ink, Masks.data(), Adv, X0, Base);
            const uint8_t* Cov = Cover.data();
            const int IW = Ink.width();
            Paint(Ink, [Cov, IW](int BX, int BY) { return Cov[size_t(BY) * size_t(IW) + size_t(BX)] >= 128; });
        }
    }
    const double S = double(F.Ppem) / F.File->UnitsPerEm;
    auto Line = [&](int Y, int H) { Paint(QRect(X0, Base + Y, W, H), [](int, int) { return true; }); };
    if (F.Underline) {
        Line(Gdi::Round(Frame.Base - F.File->UnderlinePosition * S) - int(Frame.Base),
             std::max(1, Gdi::Round(F.File->UnderlineThickness * S)));
    }
    if (F.StrikeOut) {
        Line(Gdi::Round(Frame.Base - F.File->StrikeoutPosition * S) - int(Frame.Base),
             std::max(1, Gdi::Round(F.File->StrikeoutSize * S)));
    }
    if (!Dirty.isEmpty()) D->SurfaceChanged(Dirty);
    return true;
}

// The device box of a run's cell widened by a font size for overhangs: worked out in floating point and
// kept within int, since a far reference or a huge font must not overflow.
static QRect CellBounds(const QPolygonF& Cell, int Ppem) {
    const QRectF B = Cell.boundingRect().adjusted(-Ppem, -Ppem, Ppem, Ppem);
    constexpr double Far = 1 << 30;
    return QRectF(QPointF(std::clamp(B.left(), -Far, Far), std::clamp(B.top(), -Far, Far)),
                  QPointF(std::clamp(B.right(), -Far, Far), std::clamp(B.bottom(), -Far, Far)))
        .toAlignedRect();
}

// Draws a run of characters whose reference point is Ref (device units) aligned by Align, with the
// given advances (device units). Clip limits the glyphs (device units) when not null; Opaque fills the
// character cells with the background colour first.
int DrawRun(TDeviceContext* D, const TRealizedFont& F, QPointF Ref, const std::vector<char32_t>& C,
            const std::vector<int>& Adv, UINT Align, const QRect* Clip, bool Opaque) {
    int W = 0;
    for (int A : Adv) W = AddAdvance(W, A);
    const TRunFrame Frame = RunFrame(F, Ref, Align, W);
    const QTransform& T = Frame.T;
    const double X0 = Frame.X0, Base = Frame.Base;
    const QPolygonF& DevCell = Frame.DevCell;
    QRect Bounds = CellBounds(DevCell, F.Ppem);
    QRect Visible = D->ClipRegion().boundingRect();
    if (Clip) Visible &= *Clip;
    Bounds &= Visible;
    if (Bounds.isEmpty()) return W;
    if (DrawRunFromGlyphs(D, F, Ref, C, Adv, Frame, W, Bounds, Opaque)) return W;
    if (Opaque) {
        TMask M(Bounds);
        std::vector<QPointF> P(DevCell.begin(), DevCell.end());
        if (!P.empty()) P.pop_back();
        FillPolygons(M, {P}, false);
        PaintMask(D, M, SolidPaint(D->S.BkColor), R2_COPYPEN);
    }
    QImage Img(Bounds.size(), QImage::Format_ARGB32_Premultiplied);
    Img.fill(0);
    {
        QPainter P(&Img);
        P.setRenderHint(QPainter::Antialiasing, false);
        P.setRenderHint(QPainter::TextAntialiasing, false);
        P.translate(-Bounds.topLeft());
        P.setTransform(T, true);
        P.setPen(Qt::black);
        P.setBrush(Qt::black);
        double X = X0;
        size_t I = 0;
        while (I < C.size()) {
            const TFontFile* File = F.FileFor(C[I]);
            QRawFont Raw = RawFontAt(File, F.Ppem);
            QList<quint32> Glyphs;
            QList<QPointF> Pos;
            while (I < C.size() && F.FileFor(C[I]) == File) {
                char32_t M = F.MapChar(C[I]);
                if (M >= 0x20 && M != 0xA0) {
                    QList<quint32> G = Raw.glyphIndexesForString(QString::fromUcs4(&M, 1));
                    if (!G.isEmpty() && G[0] != 0) {
                        Glyphs << G[0];
                        Pos << QPointF(X / F.XScale, Base);
                    }
                }
                X += Adv[I];
                ++I;
            }
            if (Glyphs.isEmpty() || !Raw.isValid()) continue;
            QGlyphRun Run;
            Run.setRawFont(Raw);
            Run.setGlyphIndexes(Glyphs);
            Run.setPositions(Pos);
            P.save();
            if (F.XScale != 1) P.scale(F.XScale, 1);
            // Qt's glyph cache crashes on glyphs FreeType cannot render (a run stretched far more one way
            // than the other by the font width or the transform, or to almost nothing): such runs are
            // filled as outlines.
            const QTransform& W = P.combinedTransform();
            const double Sx = std::hypot(W.m11(), W.m12()), Sy = std::hypot(W.m21(), W.m22());
            if (Sx < 1e-2 || Sy < 1e-2 || Sx > 64 * Sy || Sy > 64 * Sx || Sx * Sy > 1e6) {
                for (qsizetype K = 0; K < Glyphs.size(); ++K)
                    P.fillPath(Raw.pathForGlyph(Glyphs[K]).translated(Pos[K]), Qt::black);
            } else {
                P.drawGlyphRun(QPointF(0, 0), Run);
            }
            P.restore();
        }
        double S = double(F.Ppem) / F.File->UnitsPerEm;
        if (F.Underline) {
            int Y = Gdi::Round(Base - F.File->UnderlinePosition * S);
            int H = std::max(1, Gdi::Round(F.File->UnderlineThickness * S));
            P.fillRect(QRectF(X0, Y, W, H), Qt::black);
        }
        if (F.StrikeOut) {
            int H = std::max(1, Gdi::Round(F.File->StrikeoutSize * S));
            int Y = Gdi::Round(Base - F.File->StrikeoutPosition * S);
            P.fillRect(QRectF(X0, Y, W, H), Qt::black);
        }
    }
    TMask M(Bounds);
    for (int Y = 0; Y < Img.height(); ++Y) {
        const QRgb* Row = reinterpret_cast<const QRgb*>(Img.constScanLine(Y));
        for (int X = 0; X < Img.width(); ++X)
            if (qAlpha(Row[X]) >= 128) M.Set(Bounds.left() + X, Bounds.top() + Y);
    }
    PaintMask(D, M, SolidPaint(D->S.TextColor), R2_COPYPEN);
    return W;
}

QRect DeviceRectOf(TDeviceContext* D, const TRect& R) {
    QPoint A = D->ToDevice(R.Left, R.Top), Z = D->ToDevice(R.Right, R.Bottom);
    return QRect(QPoint(std::min(A.x(), Z.x()), std::min(A.y(), Z.y())),
                 QPoint(std::max(A.x(), Z.x()) - 1, std::max(A.y(), Z.y()) - 1));
}

}  // namespace

Raster::TGlyphRunCounts Raster::GlyphRunCounts() { return RunCache().Counts(); }
void Raster::SetGlyphRunRoom(size_t Bytes) { RunCache().SetRoom(Bytes); }

void Raster::DrawTextCall(TDeviceContext* D, const TTextCall& C) {
    if ((C.Options & ETO_OPAQUE) && C.HasRect && !C.Rect.isEmpty()) {
        PaintRegion(D, QRegion(C.Rect), SolidPaint(D->S.BkColor), R2_COPYPEN);
    }
    if (!C.Font || C.Chars.empty()) return;
    const QRect* Clip = (C.Options & ETO_CLIPPED) && C.HasRect ? &C.Rect : nullptr;
    DrawRun(D, *C.Font, C.Ref, C.Chars, C.Advances, C.Align, Clip, C.OpaqueCells);
}

BOOL ExtTextOut(HDC Dc, int X, int Y, UINT Options, const TRect* R, const QString& Text, const int* Dx) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return FALSE;
    TRealizedFont F = RealizeDCFont(D);
    TTextCall Call;
    Call.Text = Text;
    Call.Options = Options;
    if (R) {
        Call.Rect = DeviceRectOf(D, *R);
        Call.HasRect = true;
        if (Options & ETO_OPAQUE) Call.Bounds = Call.Rect;
    }
    Call.Align = D->S.TextAlign;
    if (!F.Valid() || Text.isEmpty()) {
        D->Driver->Text(D, Call);
        return TRUE;
    }
    Call.Font = &F;
    auto C = Chars(Text);
    std::vector<int> Adv;
    if (Dx) {
        // Dx holds one logical advance per UTF-16 unit of the text.
        int Unit = 0;
        for (char32_t U : C) {
            Adv.push_back(D->DeviceLengthX(Dx[Unit]));
            Unit += U > 0xFFFF ? 2 : 1;
        }
    } else {
        Adv = DeviceAdvances(D, F, C);
    }
    UINT Align = D->S.TextAlign;
    bool UpdateCP = Align & TA_UPDATECP;
    TPoint LRef = UpdateCP ? D->S.CurPos : TPoint(X, Y);
    Call.Ref = D->ToDeviceF(LRef.X, LRef.Y);
    Call.OpaqueCells = D->S.BkMode == OPAQUE && !((Options & ETO_OPAQUE) && R);
    int W = 0;
    for (int A : Adv) W = AddAdvance(W, A);
    Call.Width = W;
    Call.Bounds |= CellBounds(RunFrame(F, Call.Ref, Align, W).DevCell, F.Ppem);
    Call.Chars = std::move(C);
    Call.Advances = std::move(Adv);
    D->Driver->Text(D, Call);
    if (UpdateCP) {
        int LW = LogicalX(D, W);
        if ((Align & TA_CENTER) == TA_CENTER) {
        } else if (Align & TA_RIGHT) {
            D->S.CurPos.X -= LW;
        } else {
            D->S.CurPos.X += LW;
        }
    }
    return TRUE;
}

BOOL TextOut(HDC Dc, int X, int Y, const QString& Text) { return ExtTextOut(Dc, X, Y, 0, nullptr, Text, nullptr); }

// The width of a run in device units: labels and edits measure often, mostly short texts.
static int RunWidth(TDeviceContext* D, const TRealizedFont& F, const QString& Text) {
    const char16_t* P = reinterpret_cast<const char16_t*>(Text.constData());
    return F.RunAdvance(P, P + Text.size(), D->DeviceLengthX(D->S.TextCharExtra));
}

BOOL GetTextExtentPoint32(HDC Dc, const QString& Text, TSize* Size) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || !Size) return FALSE;
    const TRealizedFont& F = DCFontRealization(D).Font;
    if (!F.Valid()) {
        *Size = TSize();
        return FALSE;
    }
    *Size = TSize(LogicalX(D, RunWidth(D, F, Text)), LogicalY(D, F.Height));
    return TRUE;
}

BOOL GetTextExtentExPoint(HDC Dc, const QString& Text, int MaxExtent, int* Fit, int* Dx, TSize* Size) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || !Size) return FALSE;
    TRealizedFont F = RealizeDCFont(D);
    if (!F.Valid()) return FALSE;
    auto C = Chars(Text);
    auto A = DeviceAdvances(D, F, C);
    int W = 0, N = 0, Unit = 0;
    bool Fits = true;
    for (size_t I = 0; I < C.size(); ++I) {
        W = AddAdvance(W, A[I]);
        int L = LogicalX(D, W);
        if (Fits && L <= MaxExtent) N += C[I] > 0xFFFF ? 2 : 1;
        else Fits = false;
        if (Dx) {
            Dx[Unit] = L;
            if (C[I] > 0xFFFF) Dx[Unit + 1] = L;
        }
        Unit += C[I] > 0xFFFF ? 2 : 1;
    }
    if (Fit) *Fit = N;
    *Size = TSize(LogicalX(D, W), LogicalY(D, F.Height));
    return TRUE;
}

// The metrics of a realised font in the DC's logical units.
static void LogicalTextMetric(TDeviceContext* D, const TFontRealization& F, TEXTMETRIC* TM) {
    *TM = F.Metric;
    if (D->LengthScaleX() == 1 && D->LengthScaleY() == 1) return;  // the screen's mapping: logical units are pixels
    TM->tmHeight = LogicalY(D, TM->tmHeight);
    TM->tmAscent = LogicalY(D, TM->tmAscent);
    TM->tmDescent = LogicalY(D, TM->tmDescent);
    TM->tmInternalLeading = LogicalY(D, TM->tmInternalLeading);
    TM->tmExternalLeading = LogicalY(D, TM->tmExternalLeading);
    TM->tmAveCharWidth = LogicalX(D, TM->tmAveCharWidth);
    TM->tmMaxCharWidth = LogicalX(D, TM->tmMaxCharWidth);
}

BOOL GetTextMetrics(HDC Dc, TEXTMETRIC* TM) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || !TM) return FALSE;
    const TFontRealization& F = DCFontRealization(D);
    if (!F.Font.Valid()) return FALSE;
    LogicalTextMetric(D, F, TM);
    return TRUE;
}

// One entry per character First..Last, made from its advance in logical units.
template <class T, class TMake>
static BOOL CharWidths(HDC Dc, UINT First, UINT Last, T* Widths, TMake&& Make) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || !Widths || Last < First || Last - First > 0x10000) return FALSE;
    TRealizedFont F = RealizeDCFont(D);
    if (!F.Valid()) return FALSE;
    for (UINT C = First; C <= Last; ++C) {
        const char32_t U = C;
        TCharInfo I;
        F.CharInfos(&U, 1, &I);
        Widths[C - First] = Make(LogicalX(D, I.Advance));
    }
    return TRUE;
}

BOOL GetCharWidth32(HDC Dc, UINT First, UINT Last, int* Widths) {
    return CharWidths(Dc, First, Last, Widths, [](int Advance) { return Advance; });
}

BOOL GetCharABCWidths(HDC Dc, UINT First, UINT Last, ABC* Widths) {
    return CharWidths(Dc, First, Last, Widths, [](int Advance) { return ABC{0, UINT(Advance), 0}; });
}

BOOL GetTextInkOverhang(HDC Dc, const QString& Text, TInkOverhang* Overhang) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || !Overhang) return FALSE;
    const TFontRealization& Realization = DCFontRealization(D);
    const TRealizedFont& F = Realization.Font;
    if (!F.Valid()) return FALSE;
    const std::u32string C = Text.toStdU32String();
    std::vector<TCharInfo> Info(C.size());
    F.CharInfos(C.data(), C.size(), Info.data());
    std::vector<const TGlyphMask*> Masks(C.size());
    F.GlyphMasks(Info.data(), Info.size(), Masks.data());
    // In device pixels from the cell: the origin's left, the ascent's top.
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    for (std::size_t I = 0; I < C.size(); ++I) {
        const TGlyphMask* M = Masks[I];
        if (!M) continue;
        // The pixels a run sets: covered at least half.
        for (int Y = 0; Y < M->Height; ++Y)
            for (int X = 0; X < M->Width; ++X)
                if (M->Coverage[std::size_t(Y) * std::size_t(M->Width) + std::size_t(X)] >= 128) {
                    const int PX = M->Left + X, PY = F.Ascent + M->Top + Y;
                    Left = std::max(Left, -PX);
                    Right = std::max(Right, PX + 1 - Info[I].Advance);
                    Top = std::max(Top, -PY);
                    Bottom = std::max(Bottom, PY + 1 - F.Height);
                }
    }
    Overhang->Left = LogicalX(D, Left);
    Overhang->Right = LogicalX(D, Right);
    Overhang->Top = LogicalY(D, Top);
    Overhang->Bottom = LogicalY(D, Bottom);
    return TRUE;
}

int GetTextFace(HDC Dc, int Count, QString* Face) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return 0;
    TRealizedFont F = RealizeDCFont(D);
    if (Face) *Face = F.FaceName.left(std::max(0, Count - 1));
    return int(F.FaceName.size()) + 1;
}

int GetTextCharset(HDC Dc) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return DEFAULT_CHARSET;
    TGdiFont* F = Gdi::Font(D->S.Font);
    return F ? int(F->LogFont.lfCharSet) : int(ANSI_CHARSET);
}

LONG TabbedTextOut(HDC Dc, int X, int Y, const QString& Text, int TabCount, const int* Tabs, int TabOrigin) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return 0;
    TEXTMETRIC TM;
    if (!GetTextMetrics(Dc, &TM)) return 0;
    int Step = TabCount == 1 && Tabs ? Tabs[0] : 8 * TM.tmAveCharWidth;
    int Pos = X;
    QStringList Parts = Text.split(QLatin1Char('\t'));
    for (int I = 0; I < Parts.size(); ++I) {
        if (I > 0) {
            int Next = -1;
            if (TabCount > 1 && Tabs) {
                for (int J = 0; J < TabCount; ++J)
                    if (TabOrigin + Tabs[J] > Pos) {
                        Next = TabOrigin + Tabs[J];
                        break;
                    }
            }
            if (Next < 0) Next = Step > 0 ? TabOrigin + ((Pos - TabOrigin) / Step + 1) * Step : Pos;
            Pos = Next;
        }
        ExtTextOut(Dc, Pos, Y, 0, nullptr, Parts[I], nullptr);
        TSize S;
        GetTextExtentPoint32(Dc, Parts[I], &S);
        Pos += S.cx;
    }
    return LONG(((TM.tmHeight & 0xFFFF) << 16) | ((Pos - X) & 0xFFFF));
}

// ---- DrawText ----

namespace {

struct TLine {
    QString Text;
    std::vector<int> Under;  // positions in Text of '&'-marked characters
};

int TabWidth(HDC Dc, UINT Format) {
    TEXTMETRIC TM;
    GetTextMetrics(Dc, &TM);
    int Chars = (Format & DT_TABSTOP) ? int((Format >> 8) & 0xFF) : 8;
    if (Chars == 0) Chars = 8;
    return Chars * TM.tmAveCharWidth;
}

int Measure(HDC Dc, const QString& S, UINT Format, int TabW) {
    if (!(Format & DT_EXPANDTABS) || !S.contains(QLatin1Char('\t'))) {
        TSize Z;
        GetTextExtentPoint32(Dc, S, &Z);
        return Z.cx;
    }
    int X = 0;
    QStringList Parts = S.split(QLatin1Char('\t'));
    for (int I = 0; I < Parts.size(); ++I) {
        if (I > 0 && TabW > 0) X = (X / TabW + 1) * TabW;
        TSize Z;
        GetTextExtentPoint32(Dc, Parts[I], &Z);
        X += Z.cx;
    }
    return X;
}

// Strips '&' markers; returns the positions of the marked characters.
QString StripPrefix(const QString& S, std::vector<int>& Under) {
    if (!S.contains(QLatin1Char('&'))) return S;
    QString Out;
    for (int I = 0; I < S.size(); ++I) {
        if (S[I] == QLatin1Char('&')) {
            if (I + 1 < S.size() && S[I + 1] == QLatin1Char('&')) {
                Out += QLatin1Char('&');
                ++I;
                continue;
            }
            if (I + 1 < S.size()) Under.push_back(int(Out.size()));
            continue;
        }
        Out += S[I];
    }
    return Out;
}

QString EndEllipsis(HDC Dc, const QString& S, int Width, UINT Fmt, int TabW, bool Word) {
    const QString Dots = QStringLiteral("...");
    if (Measure(Dc, S, Fmt, TabW) <= Width) return S;
    for (int N = int(S.size()) - 1; N >= 0; --N) {
        if (Word && N > 0 && N < S.size() && !S[N].isSpace()) continue;
        QString T = S.left(N).trimmed() + Dots;
        if (N == 0) T = Dots;
        if (Measure(Dc, T, Fmt, TabW) <= Width) return T;
    }
    return Word ? EndEllipsis(Dc, S, Width, Fmt, TabW, false) : Dots;
}

QString PathEllipsis(HDC Dc, const QString& S, int Width, UINT Fmt, int TabW) {
    const QString Dots = QStringLiteral("...");
    if (Measure(Dc, S, Fmt, TabW) <= Width) return S;
    int Sep = int(std::max(S.lastIndexOf(QLatin1Char('\\')), S.lastIndexOf(QLatin1Char('/'))));
    if (Sep < 0) return EndEllipsis(Dc, S, Width, Fmt, TabW, false);
    QString Tail = S.mid(Sep);
    for (int N = Sep - 1; N >= 0; --N) {
        QString T = S.left(N) + Dots + Tail;
        if (Measure(Dc, T, Fmt, TabW) <= Width) return T;
    }
    return EndEllipsis(Dc, Dots + Tail, Width, Fmt, TabW, false);
}

// Breaks a paragraph into lines no wider than Width at spaces; a longer word stands alone unless
// EditControl, which breaks it between characters.
std::vector<QString> Wrap(HDC Dc, const QString& P, int Width, UINT Fmt, int TabW, bool EditControl) {
    std::vector<QString> Lines;
    QString Rest = P;
    while (!Rest.isEmpty()) {
        if (Measure(Dc, Rest, Fmt, TabW) <= Width) {
            Lines.push_back(Rest);
            break;
        }
        int Best = -1;
        for (int I = 1; I <= Rest.size(); ++I) {
            if (I < Rest.size() && Rest[I] != QLatin1Char(' ') && Rest[I] != QLatin1Char('\t')) continue;
            if (Measure(Dc, Rest.left(I), Fmt, TabW) <= Width) Best = I;
            else break;
        }
        if (Best <= 0) {
            if (EditControl) {
                int N = 1;
                while (N < Rest.size() && Measure(Dc, Rest.left(N + 1), Fmt, TabW) <= Width) ++N;
                Best = N;
            } else {
                int Sp = int(Rest.indexOf(QLatin1Char(' ')));
                Best = Sp < 0 ? int(Rest.size()) : Sp;
            }
        }
        QString Line = Rest.left(Best);
        while (Line.endsWith(QLatin1Char(' '))) Line.chop(1);
        Lines.push_back(Line);
        Rest = Rest.mid(Best);
        int Skip = 0;
        while (Skip < Rest.size() && Rest[Skip] == QLatin1Char(' ')) ++Skip;
        Rest = Rest.mid(Skip);
    }
    if (Lines.empty()) Lines.push_back(QString());
    return Lines;
}

int DrawTextImpl(HDC Dc, const QString& Text, TRect* R, UINT Fmt, QString* Modified) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D || !R) return 0;
    // Realised once for the metrics and, on the short way below, the width too.
    const TFontRealization& Realization = DCFontRealization(D);
    const TRealizedFont& Font = Realization.Font;
    if (!Font.Valid()) return 0;
    TEXTMETRIC TM;
    LogicalTextMetric(D, Realization, &TM);
    int LineH = TM.tmHeight + ((Fmt & DT_EXTERNALLEADING) ? TM.tmExternalLeading : 0);
    // One look at the text for the characters that take more than measuring a run.
    bool HasTab = false, HasBreak = false, HasAmpersand = false;
    for (const QChar C : Text) {
        const char16_t U = C.unicode();
        if (U > u'&') continue;
        HasTab = HasTab || U == u'\t';
        HasBreak = HasBreak || U == u'\n' || U == u'\r';
        HasAmpersand = HasAmpersand || U == u'&';
    }
    // Only tab stops need the average character width.
    const int TabW = (Fmt & DT_EXPANDTABS) && HasTab ? TabWidth(Dc, Fmt) : 0;
    int Width = R->Right - R->Left;
    bool Single = Fmt & DT_SINGLELINE;
    bool Prefix = !(Fmt & DT_NOPREFIX);

    // Measuring one line (a label sizing itself to its caption): nothing to split, wrap or shorten.
    if ((Fmt & DT_CALCRECT) && !(Fmt & (DT_WORDBREAK | DT_PATH_ELLIPSIS | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) &&
        !(Modified && (Fmt & DT_MODIFYSTRING)) && !HasBreak) {
        std::vector<int> Under;
        const QString Vis = Prefix && HasAmpersand ? StripPrefix(Text, Under) : Text;
        // Taking the prefixes out leaves the tabs.
        const bool Tabs = (Fmt & DT_EXPANDTABS) && HasTab;
        R->Right = R->Left + (Tabs ? Measure(Dc, Vis, Fmt, TabW) : LogicalX(D, RunWidth(D, Font, Vis)));
        R->Bottom = R->Top + LineH;
        return LineH;
    }

    // Paragraphs
    QStringList Paras;
    if (Single) {
        QString S = Text;
        S.remove(QLatin1Char('\r'));
        S.remove(QLatin1Char('\n'));
        Paras << S;
    } else if (!Text.contains(QLatin1Char('\n')) && !Text.contains(QLatin1Char('\r'))) {
        Paras << Text;
    } else {
        QString S = Text;
        S.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        S.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        Paras = S.split(QLatin1Char('\n'));
        if (Paras.size() > 1 && Paras.last().isEmpty()) Paras.removeLast();
    }
    std::vector<TLine> Lines;
    for (const QString& P : Paras) {
        std::vector<int> Under;
        QString Vis = Prefix ? StripPrefix(P, Under) : P;
        std::vector<QString> Parts;
        if ((Fmt & DT_WORDBREAK) && !Single) Parts = Wrap(Dc, Vis, Width, Fmt, TabW, Fmt & DT_EDITCONTROL);
        else Parts.push_back(Vis);
        int Offset = 0;
        for (const QString& Part : Parts) {
            int At = int(Vis.indexOf(Part, Offset));
            if (At < 0) At = Offset;
            TLine L;
            L.Text = Part;
            for (int U : Under)
                if (U >= At && U < At + Part.size()) L.Under.push_back(U - At);
            Offset = At + int(Part.size());
            Lines.push_back(std::move(L));
        }
    }
    // Ellipses
    for (TLine& L : Lines) {
        QString Before = L.Text;
        if (Fmt & DT_PATH_ELLIPSIS) L.Text = PathEllipsis(Dc, L.Text, Width, Fmt, TabW);
        else if (Fmt & DT_END_ELLIPSIS) L.Text = EndEllipsis(Dc, L.Text, Width, Fmt, TabW, false);
        else if (Fmt & DT_WORD_ELLIPSIS) L.Text = EndEllipsis(Dc, L.Text, Width, Fmt, TabW, true);
        if (L.Text != Before && (Fmt & DT_PATH_ELLIPSIS)) L.Under.clear();
    }
    if (Modified && (Fmt & DT_MODIFYSTRING) && !Lines.empty()) {
        QStringList All;
        for (const TLine& L : Lines) All << L.Text;
        *Modified = All.join(QLatin1Char('\n'));
    }
    int MaxW = 0;
    for (const TLine& L : Lines) MaxW = std::max(MaxW, Measure(Dc, L.Text, Fmt, TabW));
    int TotalH = LineH * int(Lines.size());
    if (Fmt & DT_CALCRECT) {
        bool Ellipsis = Fmt & (DT_PATH_ELLIPSIS | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS);
        if (!Ellipsis || MaxW < Width) R->Right = R->Left + MaxW;
        R->Bottom = R->Top + TotalH;
        return TotalH;
    }
    int Y = R->Top;
    if (Single) {
        if (Fmt & DT_VCENTER) Y = R->Top + (R->Bottom - R->Top - LineH) / 2;
        else if (Fmt & DT_BOTTOM) Y = R->Bottom - LineH;
    }
    UINT OldAlign = SetTextAlign(Dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    UINT Options = (Fmt & DT_NOCLIP) ? 0u : UINT(ETO_CLIPPED);
    int StartY = Y;
    for (const TLine& L : Lines) {
        int LW = Measure(Dc, L.Text, Fmt, TabW);
        int X = R->Left;
        if (Fmt & DT_CENTER) X = R->Left + (Width - LW) / 2;
        else if (Fmt & DT_RIGHT) X = R->Right - LW;
        if (!(Fmt & DT_PREFIXONLY)) {
            if ((Fmt & DT_EXPANDTABS) && L.Text.contains(QLatin1Char('\t'))) {
                int PX = 0;
                QStringList Parts = L.Text.split(QLatin1Char('\t'));
                for (int I = 0; I < Parts.size(); ++I) {
                    if (I > 0 && TabW > 0) PX = (PX / TabW + 1) * TabW;
                    ExtTextOut(Dc, X + PX, Y, Options, R, Parts[I], nullptr);
                    PX += Measure(Dc, Parts[I], 0, TabW);
                }
            } else {
                ExtTextOut(Dc, X, Y, Options, R, L.Text, nullptr);
            }
        }
        if (!(Fmt & DT_HIDEPREFIX) && Prefix) {
            for (int U : L.Under) {
                int X0 = X + Measure(Dc, L.Text.left(U), Fmt, TabW);
                int X1 = X + Measure(Dc, L.Text.left(U + 1), Fmt, TabW);
                QPointF A = D->ToDeviceF(X0, Y + TM.tmAscent);
                QPointF B = D->ToDeviceF(X1, Y + TM.tmAscent);
                int DY = Gdi::Round(A.y()) + 1;
                QRect Under(QPoint(Gdi::Round(std::min(A.x(), B.x())), DY),
                            QPoint(Gdi::Round(std::max(A.x(), B.x())) - 1, DY));
                if (!(Fmt & DT_NOCLIP)) Under &= DeviceRectOf(D, *R);
                TRegionCall Call;
                Call.Kind = TRegionKind::Underline;
                Call.Region = QRegion(Under);
                Call.Bounds = Under;
                Call.Paint = SolidPaint(D->S.TextColor);
                D->Driver->Region(D, Call);
            }
        }
        Y += LineH;
    }
    SetTextAlign(Dc, OldAlign);
    if (Single && (Fmt & (DT_VCENTER | DT_BOTTOM))) return StartY - R->Top + TotalH;
    return TotalH;
}

}  // namespace

int DrawText(HDC Dc, const QString& Text, TRect* R, UINT Format) {
    return DrawTextImpl(Dc, Text, R, Format & ~DT_MODIFYSTRING, nullptr);
}

int DrawTextEx(HDC Dc, QString* Text, TRect* R, UINT Format) {
    if (!Text) return 0;
    QString Out;
    int H = DrawTextImpl(Dc, *Text, R, Format, &Out);
    if ((Format & DT_MODIFYSTRING) && !Out.isNull()) *Text = Out;
    return H;
}
