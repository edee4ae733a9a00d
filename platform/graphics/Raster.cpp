#include "Raster.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <typeinfo>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <emmintrin.h>
#include <smmintrin.h>

namespace Raster {

static thread_local bool GeneralOnly = false;
bool FastPaths() { return !GeneralOnly; }
TGeneralPaths::TGeneralPaths() : FWas(GeneralOnly) { GeneralOnly = true; }
TGeneralPaths::~TGeneralPaths() { GeneralOnly = FWas; }

void TMask::Init(const QRect& Bounds) {
    B = Bounds.isValid() ? Bounds : QRect();
    Bits.assign(B.isEmpty() ? 0 : size_t(B.width()) * size_t(B.height()), 0);
}

void TMask::Span(int Y, int X0, int X1) {
    if (Y < B.top() || Y > B.bottom()) return;
    X0 = std::max(X0, B.left());
    X1 = std::min(X1, B.right() + 1);
    if (X0 >= X1) return;
    uint8_t* Row = Bits.data() + size_t(Y - B.top()) * size_t(B.width());
    std::fill(Row + (X0 - B.left()), Row + (X1 - B.left()), uint8_t(1));
}

void TMask::Subtract(const TMask& O) {
    const QRect I = B.intersected(O.B);
    if (I.isEmpty()) return;
    const int W = I.width();
    for (int Y = I.top(); Y <= I.bottom(); ++Y) {
        uint8_t* Row = Bits.data() + size_t(Y - B.top()) * size_t(B.width()) + size_t(I.left() - B.left());
        const uint8_t* From = O.Bits.data() + size_t(Y - O.B.top()) * size_t(O.B.width()) + size_t(I.left() - O.B.left());
        for (int X = 0; X < W; ++X)
            if (From[X]) Row[X] = 0;
    }
}

void TMask::Unite(const TMask& O) {
    const QRect I = B.intersected(O.B);
    if (I.isEmpty()) return;
    const int W = I.width();
    for (int Y = I.top(); Y <= I.bottom(); ++Y) {
        uint8_t* Row = Bits.data() + size_t(Y - B.top()) * size_t(B.width()) + size_t(I.left() - B.left());
        const uint8_t* From = O.Bits.data() + size_t(Y - O.B.top()) * size_t(O.B.width()) + size_t(I.left() - O.B.left());
        for (int X = 0; X < W; ++X)
            if (From[X]) Row[X] = 1;
    }
}

void TMask::AddRegion(const QRegion& R) {
    for (const QRect& Q : R) {
        QRect I = Q.intersected(B);
        for (int Y = I.top(); Y <= I.bottom(); ++Y) Span(Y, I.left(), I.right() + 1);
    }
}

void FillPixels(uint32_t* Row, size_t N, uint32_t V) {
    // White and black (a window's background, mostly) are one byte repeated: memset is the fastest
    // store there is; other colours go through the loop the compiler makes of std::fill_n.
    if (((V & 0xFFu) * 0x01010101u) == V) std::memset(Row, int(V & 0xFFu), N * sizeof(uint32_t));
    else std::fill_n(Row, N, V);
}

bool HatchBit(int Hatch, int X, int Y) {
    X &= 7;
    Y &= 7;
    switch (Hatch) {
    case HS_HORIZONTAL: return Y == 0;
    case HS_VERTICAL: return X == 0;
    case HS_FDIAGONAL: return X == Y;
    case HS_BDIAGONAL: return X + Y == 7;
    case HS_CROSS: return X == 0 || Y == 0;
    case HS_DIAGCROSS: return X == Y || X + Y == 7;
    default: return false;
    }
}

static int PosMod(int A, int M) {
    int R = A % M;
    return R < 0 ? R + M : R;
}

// ---- Surface writer ----

TSurfaceWriter::TSurfaceWriter(TDeviceContext* D, const QRect& Bounds) : FD(D) {
    FImage = D->Surface();
    FMono = D->MonoSurface();
    QRegion Clip = D->ClipRegion().intersected(Bounds);
    for (const QRect& R : Clip) FRects.push_back(R);
    if (!FImage && !Clip.isEmpty()) {
        QRect BR = Clip.boundingRect();
        FTemp = QImage(BR.size(), QImage::Format_ARGB32);
        FTemp.fill(0);
        FTempOrigin = BR.topLeft();
    }
}

TSurfaceWriter::~TSurfaceWriter() {
    if (FDirty.isEmpty()) return;
    if (!FImage && FD->Target && FD->Target->Device()) {
        QPainter P(FD->Target->Device());
        P.setRenderHint(QPainter::SmoothPixmapTransform, false);
        P.drawImage(FTempOrigin, FTemp);
    }
    FD->SurfaceChanged(FDirty);
}

uint32_t TSurfaceWriter::Get(int X, int Y) const {
    if (FImage) return reinterpret_cast<const QRgb*>(FImage->constScanLine(Y))[X] & 0xFFFFFF;
    // A vector device reads as white paper under what this writer has put.
    QRgb P = reinterpret_cast<const QRgb*>(FTemp.constScanLine(Y - FTempOrigin.y()))[X - FTempOrigin.x()];
    return qAlpha(P) ? (P & 0xFFFFFF) : 0xFFFFFF;
}

void TSurfaceWriter::Put(int X, int Y, uint32_t Rgb24) {
    if (FMono) Rgb24 = (Rgb24 & 0xFFFFFF) == 0xFFFFFF ? 0xFFFFFF : ((Rgb24 & 0xFFFFFF) == 0 ? 0 : Rgb24);
    if (FImage) reinterpret_cast<QRgb*>(FImage->scanLine(Y))[X] = 0xFF000000u | (Rgb24 & 0xFFFFFF);
    else reinterpret_cast<QRgb*>(FTemp.scanLine(Y - FTempOrigin.y()))[X - FTempOrigin.x()] = 0xFF000000u | (Rgb24 & 0xFFFFFF);
    if (FDirty.isEmpty()) FDirty = QRect(X, Y, 1, 1);
    else FDirty |= QRect(X, Y, 1, 1);
}

// ---- Clip rectangles ----

TClipRects::TClipRects(const QRegion& R) {
    FBound = R.boundingRect();
    if (R.rectCount() > 1) FMany.assign(R.begin(), R.end());
}

TClipRects ClipOf(TDeviceContext* D) {
    // What ClipRegion() gives, for the devices whose visible part is their whole surface.
    QRect Whole;
    if (D->Memory) Whole = QRect(QPoint(0, 0), D->SurfaceSize());
    else if (D->Target && typeid(*D->Target) == typeid(TImageTarget)) Whole = QRect(QPoint(0, 0), D->Target->Size());
    else return TClipRects(D->ClipRegion());
    if (!D->S.ClipRgn) return TClipRects(Whole);
    if (D->S.ClipRgn->rectCount() <= 1) return TClipRects(Whole & D->S.ClipRgn->boundingRect());
    return TClipRects(D->ClipRegion());
}

QRect ClipBound(TDeviceContext* D) {
    // ClipOf's shortcut, without copying the rectangles of a clip of many.
    QRect Whole;
    if (D->Memory) Whole = QRect(QPoint(0, 0), D->SurfaceSize());
    else if (D->Target && typeid(*D->Target) == typeid(TImageTarget)) Whole = QRect(QPoint(0, 0), D->Target->Size());
    else return D->ClipRegion().boundingRect();
    if (!D->S.ClipRgn) return Whole.isValid() ? Whole : QRect();
    if (D->S.ClipRgn->rectCount() <= 1) return Whole & D->S.ClipRgn->boundingRect();
    return D->ClipRegion().boundingRect();
}

TClipRects ClipOf(TDeviceContext* D, const QRect& Within) {
    TClipRects C = ClipOf(D);
    if (C.Single()) return TClipRects(C.Bound() & Within);
    return TClipRects(D->ClipRegion().intersected(Within));
}

bool TClipRects::ContainsBanded(int X, int Y) const {
    // Bands are sorted from the top and do not overlap, so their bottoms grow too.
    auto It = std::lower_bound(FMany.begin(), FMany.end(), Y, [](const QRect& R, int V) { return R.bottom() < V; });
    for (; It != FMany.end() && It->top() <= Y; ++It)
        if (X >= It->left() && X <= It->right()) return true;
    return false;
}

// ---- Paints resolved for a call ----

TPaintSpans::TPaintSpans(const TPaint& P, bool Mono, bool MissingIsBlack) {
    auto Conv = [Mono](COLORREF C) { return RefToPix(Mono ? Gdi::ToMono(C) : C); };
    FOrigin = P.Origin;
    const TGdiBrush* B = P.BrushObj;
    if (P.Kind == TPaint::Solid || !B) {
        FColor = Conv(P.Color);
        return;
    }
    switch (B->Style) {
    case BS_SOLID: FColor = Conv(B->DCBrush ? P.Color : B->Color); return;
    case BS_HATCHED:
        FKind = kHatch;
        FHatch = B->Hatch;
        FColor = Conv(B->Color);
        FBack = Conv(P.BkColor);
        FOpaque = P.Opaque;
        return;
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT:
    case BS_PATTERN8X8: {
        if (B->Pattern.isNull()) {
            FColor = Conv(0);
            return;
        }
        FKind = kPattern;
        FPW = B->Pattern.width();
        FPH = B->Pattern.height();
        FPattern.resize(size_t(FPW) * size_t(FPH));
        for (int Y = 0; Y < FPH; ++Y)
            for (int X = 0; X < FPW; ++X) {
                QRgb Q = B->Pattern.pixel(X, Y);
                COLORREF C = B->MonoPattern ? ((Q & 0xFFFFFF) ? P.BkColor : P.TextColor) : QRgbToColorRef(Q);
                FPattern[size_t(Y) * size_t(FPW) + size_t(X)] = Conv(C);
            }
        return;
    }
    default:
        if (MissingIsBlack) FColor = 0;
        else FKind = kNone;
        return;
    }
}

bool TPaintSpans::At(int X, int Y, uint32_t& Pix) const {
    switch (FKind) {
    case kSolid: Pix = FColor; return true;
    case kHatch:
        if (HatchBit(FHatch, X - FOrigin.x(), Y - FOrigin.y())) {
            Pix = FColor;
            return true;
        }
        Pix = FBack;
        return FOpaque;
    case kPattern:
        Pix = FPattern[size_t(PosMod(Y - FOrigin.y(), FPH)) * size_t(FPW) + size_t(PosMod(X - FOrigin.x(), FPW))];
        return true;
    default: return false;
    }
}

namespace {
// A row of the paint: Values(X) gives the colour of pixel X, Has(X) whether it paints it.
template <class TValue, class THas>
void SpanRop(uint32_t* Row, int X0, int X1, int Rop, TValue&& Value, THas&& Has) {
    const unsigned Code = unsigned(Rop - 1) & 15;
    const uint32_t M1 = (Code & 1) ? ~0u : 0u, M2 = (Code & 2) ? ~0u : 0u, M4 = (Code & 4) ? ~0u : 0u,
                   M8 = (Code & 8) ? ~0u : 0u;
    for (int X = X0; X < X1; ++X) {
        if (!Has(X)) continue;
        const uint32_t P = Value(X), D = Row[X];
        const uint32_t A = (M1 & ~P) | (M4 & P), B = (M2 & ~P) | (M8 & P);
        Row[X] = 0xFF000000u | (((A & ~D) | (B & D)) & 0xFFFFFF);
    }
}
}  // namespace

void TPaintSpans::Span(uint32_t* Row, int Y, int X0, int X1, int Rop) const {
    if (X0 >= X1 || Rop == R2_NOP) return;
    switch (FKind) {
    case kSolid: {
        if (Rop == R2_COPYPEN) {
            FillPixels(Row + X0, size_t(X1 - X0), 0xFF000000u | FColor);
            return;
        }
        const TRop2Terms T(Rop, FColor);
        for (int X = X0; X < X1; ++X) Row[X] = T.Apply(Row[X]);
        return;
    }
    case kHatch: {
        // The hatch row as eight bits, from the pixel whose pattern column is 0.
        unsigned Bits = 0;
        for (int I = 0; I < 8; ++I)
            if (HatchBit(FHatch, I, Y - FOrigin.y())) Bits |= 1u << I;
        const int OX = FOrigin.x();
        const uint32_t Fore = FColor, Back = FBack;
        if (FOpaque)
            SpanRop(Row, X0, X1, Rop, [&](int X) { return (Bits >> ((X - OX) & 7)) & 1 ? Fore : Back; },
                    [](int) { return true; });
        else
            SpanRop(Row, X0, X1, Rop, [&](int) { return Fore; }, [&](int X) { return (Bits >> ((X - OX) & 7)) & 1; });
        return;
    }
    case kPattern: {
        const uint32_t* PRow = FPattern.data() + size_t(PosMod(Y - FOrigin.y(), FPH)) * size_t(FPW);
        int PX = PosMod(X0 - FOrigin.x(), FPW);
        const int PW = FPW;
        // Pixels are visited in order, so the pattern column steps with them.
        SpanRop(Row, X0, X1, Rop,
                [&](int) {
                    uint32_t V = PRow[PX];
                    if (++PX == PW) PX = 0;
                    return V;
                },
                [](int) { return true; });
        return;
    }
    default: return;
    }
}

// Masks painted onto a vector target go through a transparent image (TSurfaceWriter).
static void PaintMaskThroughWriter(TDeviceContext* D, const TMask& M, const TPaint& Paint, int Rop) {
    TSurfaceWriter W(D, M.B);
    const bool Mono = W.Mono();
    for (const QRect& R : W.Rects()) {
        for (int Y = R.top(); Y <= R.bottom(); ++Y) {
            const uint8_t* Row = M.Bits.data() + size_t(Y - M.B.top()) * size_t(M.B.width());
            for (int X = R.left(); X <= R.right(); ++X) {
                if (!Row[X - M.B.left()]) continue;
                COLORREF C;
                if (!Paint.ColorAt(X, Y, C)) continue;
                if (Mono) C = Gdi::ToMono(C);
                uint32_t P = RefToPix(C);
                uint32_t Dst = W.Get(X, Y);
                W.Put(X, Y, Rop == R2_COPYPEN ? P : Rop2(Rop, P, Dst));
            }
        }
    }
}

// The first X from X (before End, rounded down to whole blocks of 16) whose byte is not clear (Clear)
// or not set: the bytes before it are all clear or all set.
static int SkipBytes(const uint8_t* Row, int X, int End, bool Clear) {
    const __m128i Zero = _mm_setzero_si128();
    while (End - X >= 16) {
        const __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Row + X));
        // Bit I: byte I is clear.
        const unsigned Zeros = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(V, Zero)));
        const unsigned Stop = Clear ? (~Zeros & 0xFFFFu) : Zeros;
        if (Stop) return X + __builtin_ctz(Stop);
        X += 16;
    }
    return X;
}

void PaintMask(TDeviceContext* D, const TMask& M, const TPaint& Paint, int Rop) {
    if (M.Empty() || Rop == R2_NOP) return;
    QImage* Img = D->Surface();
    if (!Img) {
        PaintMaskThroughWriter(D, M, Paint, Rop);
        return;
    }
    const TClipRects Clip = ClipOf(D, M.B);
    const TPaintSpans Spans(Paint, D->MonoSurface());
    const TPixels Px(*Img);
    const bool Wide = FastPaths();
    int DX0 = INT_MAX, DY0 = INT_MAX, DX1 = INT_MIN, DY1 = INT_MIN;
    for (const QRect& R : Clip) {
        for (int Y = R.top(); Y <= R.bottom(); ++Y) {
            const uint8_t* Row = M.Bits.data() + size_t(Y - M.B.top()) * size_t(M.B.width()) - M.B.left();
            uint32_t* Out = Px.Row(Y);
            int X = R.left();
            const int End = R.right() + 1;
            while (X < End) {
                // A fill's mask is mostly long runs of set or clear bytes: 16 of them tested at once.
                if (Wide) X = SkipBytes(Row, X, End, true);
                while (X < End && !Row[X]) ++X;
                const int X0 = X;
                if (Wide) X = SkipBytes(Row, X, End, false);
                while (X < End && Row[X]) ++X;
                if (X0 == X) continue;
                Spans.Span(Out, Y, X0, X, Rop);
                DX0 = std::min(DX0, X0);
                DX1 = std::max(DX1, X - 1);
                DY0 = std::min(DY0, Y);
                DY1 = std::max(DY1, Y);
            }
        }
    }
    if (DX0 <= DX1) D->SurfaceChanged(QRect(QPoint(DX0, DY0), QPoint(DX1, DY1)));
}

// The rows of R painted with Spans through ROP2 Rop.
static void FillRows(const TPixels& Px, const TPaintSpans& Spans, const QRect& R, int Rop) {
    if (Spans.Solid() && Rop == R2_COPYPEN) {
        const uint32_t V = 0xFF000000u | Spans.Color();
        const int W = R.width();
        for (int Y = R.top(); Y <= R.bottom(); ++Y) FillPixels(Px.Row(Y) + R.left(), size_t(W), V);
        return;
    }
    for (int Y = R.top(); Y <= R.bottom(); ++Y) Spans.Span(Px.Row(Y), Y, R.left(), R.right() + 1, Rop);
}

void PaintRect(TDeviceContext* D, const QRect& Area, const TPaint& Paint, int Rop) {
    if (Rop == R2_NOP || Area.isEmpty()) return;
    QImage* Img = D->Surface();
    if (!Img) {
        PaintRegion(D, QRegion(Area), Paint, Rop);
        return;
    }
    const TClipRects Clip = ClipOf(D, Area);
    if (Clip.Empty()) return;
    const TPaintSpans Spans(Paint, D->MonoSurface());
    if (Spans.None()) return;
    const TPixels Px(*Img);
    QRect Dirty;
    for (const QRect& R : Clip) {
        if (R.isEmpty()) continue;
        FillRows(Px, Spans, R, Rop);
        Dirty = Dirty.isEmpty() ? R : Dirty.united(R);
    }
    if (!Dirty.isEmpty()) D->SurfaceChanged(Dirty);
}

void PaintRegion(TDeviceContext* D, const QRegion& Area, const TPaint& Paint, int Rop) {
    QImage* Img = D->Surface();
    if (Rop == R2_NOP || Area.isEmpty()) return;
    if (!Img) {
        TMask M(Area.boundingRect().intersected(D->ClipRegion().boundingRect()));
        M.AddRegion(Area);
        PaintMaskThroughWriter(D, M, Paint, Rop);
        return;
    }
    const TClipRects Clip = ClipOf(D);
    // The common case, a rectangle inside a rectangular clip, without region arithmetic.
    const bool OneRect = Area.rectCount() == 1 && Clip.Single();
    QRegion Visible;
    QRect Single;
    if (OneRect) Single = Area.boundingRect() & Clip.Bound();
    else Visible = Area.intersected(D->ClipRegion());
    const TPaintSpans Spans(Paint, D->MonoSurface());
    if (Spans.None()) return;
    const TPixels Px(*Img);
    auto Fill = [&](const QRect& R) { FillRows(Px, Spans, R, Rop); };
    QRect Dirty;
    if (OneRect) {
        if (Single.isEmpty()) return;
        Fill(Single);
        Dirty = Single;
    } else {
        for (const QRect& R : Visible) Fill(R);
        Dirty = Visible.boundingRect();
    }
    if (!Dirty.isEmpty()) D->SurfaceChanged(Dirty);
}

// ---- Lines and chains ----

void LineChain(std::vector<QPoint>& Out, QPoint A, QPoint B, bool IncludeLast) {
    int X0 = A.x(), Y0 = A.y(), X1 = B.x(), Y1 = B.y();
    int DX = std::abs(X1 - X0), DY = std::abs(Y1 - Y0);
    int SX = X0 < X1 ? 1 : -1, SY = Y0 < Y1 ? 1 : -1;
    Room(Out, size_t(std::max(DX, DY)) + 1);
    if (DX >= DY) {
        int Err = 2 * DY - DX;
        for (int I = 0; I < DX; ++I) {
            Out.emplace_back(X0, Y0);
            if (Err > 0) {
                Y0 += SY;
                Err -= 2 * DX;
            }
            Err += 2 * DY;
            X0 += SX;
        }
    } else {
        int Err = 2 * DX - DY;
        for (int I = 0; I < DY; ++I) {
            Out.emplace_back(X0, Y0);
            if (Err > 0) {
                X0 += SX;
                Err -= 2 * DY;
            }
            Err += 2 * DX;
            Y0 += SY;
        }
    }
    if (IncludeLast) Out.emplace_back(X1, Y1);
}

void LineChainClipped(std::vector<QPoint>& Out, QPoint A, QPoint B, bool IncludeLast, const QRect& Limit) {
    QRect Box = QRect(A, B).normalized();
    if (Limit.contains(Box)) {
        LineChain(Out, A, B, IncludeLast);
        return;
    }
    if (!Limit.intersects(Box.adjusted(-1, -1, 1, 1))) return;
    // Only the steps of the whole line's walk that lie inside the limit. A line cut at the limit and
    // walked from its rounded ends would step elsewhere: a repaint of part of the window would then put
    // pixels beside the ones the whole line has, which neither a later paint nor an XOR drawing takes
    // back.
    const int64_t DX = std::abs(int64_t(B.x()) - A.x()), DY = std::abs(int64_t(B.y()) - A.y());
    const int SX = A.x() < B.x() ? 1 : -1, SY = A.y() < B.y() ? 1 : -1;
    const bool XMajor = DX >= DY;
    const int64_t N = XMajor ? DX : DY, M = XMajor ? DY : DX;
    // Step I of LineChain: I along the major axis, K along the minor one (K never falls as I grows).
    auto Minor = [&](int64_t I) { return int64_t((__int128(2) * I * M + N - 1) / (2 * N)); };
    auto At = [&](int64_t I, int64_t K) {
        return XMajor ? QPoint(int(A.x() + SX * I), int(A.y() + SY * K)) : QPoint(int(A.x() + SX * K), int(A.y() + SY * I));
    };
    const int MajorLo = XMajor ? Limit.left() : Limit.top(), MajorHi = XMajor ? Limit.right() : Limit.bottom();
    const int MinorLo = XMajor ? Limit.top() : Limit.left(), MinorHi = XMajor ? Limit.bottom() : Limit.right();
    const int64_t MajorA = XMajor ? A.x() : A.y(), MinorA = XMajor ? A.y() : A.x();
    const int MajorS = XMajor ? SX : SY, MinorS = XMajor ? SY : SX;
    auto MinorOf = [&](int64_t I) { return MinorA + MinorS * Minor(I); };
    if (N > 0) {
        // The steps inside along the major axis, then those inside along the minor one (monotonic in I).
        int64_t First = MajorS > 0 ? MajorLo - MajorA : MajorA - MajorHi;
        int64_t Last = MajorS > 0 ? MajorHi - MajorA : MajorA - MajorLo;
        First = std::max<int64_t>(First, 0);
        Last = std::min<int64_t>(Last, N - 1);
        auto Before = [&](int64_t I) {  // the minor coordinate has not reached the limit yet
            const int64_t V = MinorOf(I);
            return MinorS > 0 ? V < MinorLo : V > MinorHi;
        };
        auto Past = [&](int64_t I) {  // the minor coordinate has left the limit
            const int64_t V = MinorOf(I);
            return MinorS > 0 ? V > MinorHi : V < MinorLo;
        };
        {
            int64_t Lo = First, Hi = Last + 1;
            while (Lo < Hi) {
                const int64_t Mid = Lo + (Hi - Lo) / 2;
                if (Before(Mid)) Lo = Mid + 1;
                else Hi = Mid;
            }
            First = Lo;
        }
        {
            int64_t Lo = First, Hi = Last + 1;
            while (Lo < Hi) {
                const int64_t Mid = Lo + (Hi - Lo) / 2;
                if (Past(Mid)) Hi = Mid;
                else Lo = Mid + 1;
            }
            Last = Lo - 1;
        }
        if (First <= Last) {
            Room(Out, size_t(Last - First) + 2);
            int64_t K = Minor(First);
            int64_t Err = int64_t(__int128(2) * M - N + __int128(2) * First * M - __int128(2) * N * K);
            for (int64_t I = First; I <= Last; ++I) {
                Out.push_back(At(I, K));
                if (Err > 0) {
                    ++K;
                    Err -= 2 * N;
                }
                Err += 2 * M;
            }
        }
    }
    if (IncludeLast && Limit.contains(B)) Out.push_back(B);
}

static inline bool Near8(const QPoint& A, const QPoint& B) {
    return std::abs(A.x() - B.x()) <= 1 && std::abs(A.y() - B.y()) <= 1;
}

namespace {
// How far a sample stays from the centre of its pixel. The chain compares these distances as
// std::hypot gives them; the squares decide wherever they are clearly apart, hypot itself only
// where they are within rounding of each other (ties of symmetric samples, mostly).
struct TDist {
    double DX, DY, Sq;
};
inline TDist DistOf(double DX, double DY) { return TDist{DX, DY, DX * DX + DY * DY}; }
constexpr double SqSlack = 1e-12;
// -1, 0 or 1 as hypot(A) is below, equal to or above hypot(B); 2 when either is no number.
inline int CompareDist(const TDist& A, const TDist& B) {
    if (A.Sq < B.Sq * (1 - SqSlack)) return -1;
    if (B.Sq < A.Sq * (1 - SqSlack)) return 1;
    const double HA = std::hypot(A.DX, A.DY), HB = std::hypot(B.DX, B.DY);
    return HA < HB ? -1 : HA > HB ? 1 : HA == HB ? 0 : 2;
}
// hypot(E) < 1e-9: a vertex of the figure.
inline bool OnVertex(const TDist& E) {
    constexpr double Lim = 1e-18;
    if (E.Sq < Lim * (1 - 1e-9)) return true;
    if (E.Sq > Lim * (1 + 1e-9)) return false;
    return std::hypot(E.DX, E.DY) < 1e-9;
}
}  // namespace

namespace {
// Thins a chain to one pixel and appends it to Out: a pixel whose neighbours touch each other
// diagonally is left out, the one farther from the curve first; the decision does not depend on the
// direction of travel. Rounds, each deciding on the chain as the round before left it, in order along
// it. Written over plain arrays: a byte stored through a vector may alias the vector's own pointers,
// and every access would load them again.
void ThinChain(std::vector<QPoint>& Out, std::vector<QPoint>& CV, std::vector<TDist>& EV, bool Closed) {
    size_t N = CV.size();
    if (N > 3) {
        thread_local std::vector<char> RemV, DropV;
        RemV.resize(N);
        DropV.resize(N);
        QPoint* const C = CV.data();
        TDist* const Err = EV.data();
        char* const Rem = RemV.data();
        char* const Drop = DropV.data();
        for (bool Changed = true; Changed && N > 3;) {
            Changed = false;
            for (size_t I = 0; I < N; ++I) {
                char R = 0;
                if ((Closed || (I != 0 && I + 1 != N)) && !OnVertex(Err[I]))  // a vertex of the figure (a pie's centre) stays
                    R = Near8(C[I == 0 ? N - 1 : I - 1], C[I + 1 == N ? 0 : I + 1]);
                Rem[I] = R;
                Drop[I] = 0;
            }
            for (size_t I = 0; I < N; ++I) {
                if (!Rem[I]) continue;
                const size_t Pv = I == 0 ? N - 1 : I - 1, Nx = I + 1 == N ? 0 : I + 1;
                bool Wins = true;
                if ((Closed || I > 0) && Rem[Pv]) {
                    const int K = CompareDist(Err[I], Err[Pv]);
                    if (!(K == 1 || (K == 0 && !Drop[Pv] && I < Pv))) Wins = false;
                }
                if (Wins && (Closed || I + 1 < N) && Rem[Nx]) {
                    const int K = CompareDist(Err[I], Err[Nx]);
                    if (!(K == 1 || (K == 0 && I < Nx))) Wins = false;
                }
                if (Wins && !Drop[Pv]) {
                    Drop[I] = 1;
                    Changed = true;
                }
            }
            if (!Changed) break;
            size_t W = 0;
            for (size_t I = 0; I < N; ++I)
                if (!Drop[I]) {
                    C[W] = C[I];
                    Err[W] = Err[I];
                    ++W;
                }
            N = W;
        }
    }
    Out.insert(Out.end(), CV.begin(), CV.begin() + ptrdiff_t(N));
}

constexpr uint32_t NoSample = UINT32_MAX;  // a pixel bridging a gap between samples
}  // namespace

namespace {
// The pixels of the samples, halves rounded towards the middle of the curve (Mid), two lanes (x, y) at
// a time and without a branch: ceil and floor through the conversion to int32, exact within 2^31.
inline __m128d RoundHalvesToMiddle(__m128d V, __m128d Mid) {
    const __m128d Half = _mm_set1_pd(0.5), One = _mm_set1_pd(1.0);
    const __m128d A = _mm_sub_pd(V, Half), B = _mm_add_pd(V, Half);
    const __m128d TA = _mm_cvtepi32_pd(_mm_cvttpd_epi32(A)), TB = _mm_cvtepi32_pd(_mm_cvttpd_epi32(B));
    const __m128d CeilA = _mm_add_pd(TA, _mm_and_pd(_mm_cmplt_pd(TA, A), One));
    const __m128d FloorB = _mm_sub_pd(TB, _mm_and_pd(_mm_cmpgt_pd(TB, B), One));
    const __m128d Up = _mm_cmpgt_pd(V, Mid);
    return _mm_or_pd(_mm_and_pd(Up, CeilA), _mm_andnot_pd(Up, FloorB));
}

// The pixel (x in the low half, y in the high half of the key) and the square of the distance from its
// centre of N samples. Written twice: with SSE4.1, roundpd gives the ceil and the floor in one instruction
// each and blendvpd picks one: the same keys and squares as the conversions through int32 (both are
// exact; only a zero's sign may differ, which neither shows). Rounding and measuring were two thirds of
// the time PixelRuns took a sample.
void PixelKeys(const double* PD, size_t N, __m128d Mid, int64_t* Keys, double* Sqs) {
    for (size_t I = 0; I < N; ++I) {
        const __m128d V = _mm_loadu_pd(PD + 2 * I);
        const __m128d R = RoundHalvesToMiddle(V, Mid);
        Keys[I] = _mm_cvtsi128_si64(_mm_cvttpd_epi32(R));
        const __m128d D = _mm_sub_pd(V, R), D2 = _mm_mul_pd(D, D);
        Sqs[I] = _mm_cvtsd_f64(D2) + _mm_cvtsd_f64(_mm_unpackhi_pd(D2, D2));
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("sse4.1")]] void PixelKeysSse41(const double* PD, size_t N, __m128d Mid, int64_t* Keys, double* Sqs) {
    const __m128d Half = _mm_set1_pd(0.5);
    for (size_t I = 0; I < N; ++I) {
        const __m128d V = _mm_loadu_pd(PD + 2 * I);
        const __m128d CeilA = _mm_ceil_pd(_mm_sub_pd(V, Half)), FloorB = _mm_floor_pd(_mm_add_pd(V, Half));
        const __m128d R = _mm_blendv_pd(FloorB, CeilA, _mm_cmpgt_pd(V, Mid));
        Keys[I] = _mm_cvtsi128_si64(_mm_cvttpd_epi32(R));
        const __m128d D = _mm_sub_pd(V, R), D2 = _mm_mul_pd(D, D);
        Sqs[I] = _mm_cvtsd_f64(D2) + _mm_cvtsd_f64(_mm_unpackhi_pd(D2, D2));
    }
}
#endif

// Every pixel the samples pass, in order, with the sample nearest its centre (the first of equals);
// pixels bridging a gap between samples have none. The samples lie within 2^30 and are numbers. The
// samples are rounded and measured a block at a time (no branch, no dependence between samples), then
// walked: each sample's pixel and nearest sample are written over the last one's place, or the next
// where it starts a pixel (ties within the squares' rounding and gaps, both rare, take a branch of their
// own; a loop without the branch where a pixel starts measured slower).
template <bool RoundInsn>
void PixelRuns(const double* PD, size_t NP, __m128d Mid, std::vector<QPoint>& CV, std::vector<uint32_t>& AtV) {
    constexpr size_t Block = 1024;  // 16 KB of keys and squares, in the first level cache
    int64_t Keys[Block];
    double Sqs[Block];
    CV.resize(NP + 1);
    AtV.resize(NP + 1);
    QPoint* C = CV.data();
    uint32_t* At = AtV.data();
    size_t W = 0;  // the place of the pixel of the last sample, plus one
    int64_t Prev = INT64_MIN;  // no pixel: the first sample always starts one
    int PX = 0, PY = 0;
    double BestSq = 0;
    uint32_t BestAt = 0;
    for (size_t B0 = 0; B0 < NP; B0 += Block) {
        const size_t BN = std::min(Block, NP - B0);
#if defined(__x86_64__) && defined(__GNUC__)
        if constexpr (RoundInsn) PixelKeysSse41(PD + 2 * B0, BN, Mid, Keys, Sqs);
        else
#endif
            PixelKeys(PD + 2 * B0, BN, Mid, Keys, Sqs);
        for (size_t J = 0; J < BN; ++J) {
            const size_t I = B0 + J;
            const int64_t Key = Keys[J];
            const double Sq = Sqs[J];
            const int X = int(uint32_t(uint64_t(Key))), Y = int(uint32_t(uint64_t(Key) >> 32));
            const bool New = Key != Prev;
            const bool Less = Sq < BestSq * (1 - SqSlack);
            if (__builtin_expect(New ? W > 0 && (unsigned(X - PX + 1) > 2u || unsigned(Y - PY + 1) > 2u)
                                     : !Less && !(BestSq < Sq * (1 - SqSlack)),
                                 0)) {
                if (New) {
                    // A gap: the pixels of a line between the two samples' pixels.
                    thread_local std::vector<QPoint> L;
                    L.clear();
                    LineChain(L, QPoint(PX, PY), QPoint(X, Y), false);
                    const size_t More = L.size() - 1;
                    CV.resize(CV.size() + More);
                    AtV.resize(AtV.size() + More);
                    C = CV.data();
                    At = AtV.data();
                    for (size_t K = 1; K < L.size(); ++K) {
                        C[W] = L[K];
                        At[W] = NoSample;
                        ++W;
                    }
                } else {
                    // Within rounding of the best so far: hypot decides, as for any two distances.
                    const double* B = PD + 2 * BestAt;
                    const TDist E = DistOf(PD[2 * I] - X, PD[2 * I + 1] - Y), Best = DistOf(B[0] - X, B[1] - Y);
                    if (CompareDist(E, Best) == -1) BestSq = Sq, BestAt = uint32_t(I);
                    At[W - 1] = BestAt;
                    continue;
                }
            }
            W += New;
            const bool Take = New || Less;
            BestSq = Take ? Sq : BestSq;
            BestAt = Take ? uint32_t(I) : BestAt;
            C[W - 1] = QPoint(X, Y);
            At[W - 1] = BestAt;
            Prev = Key;
            PX = X;
            PY = Y;
        }
    }
    CV.resize(W);
    AtV.resize(W);
}

// The chain's body, built twice: for the baseline instruction set and for SSE4.1, whose roundsd gives
// std::ceil and std::floor in one instruction (the same values: both are exact). Samples within 2^30
// go through PixelRuns, whose rounding takes roundpd on SSE4.1.
template <bool RoundInsn>
[[gnu::always_inline]] inline void CurveChainBody(std::vector<QPoint>& Out, const std::vector<QPointF>& Points, bool Closed,
                                                  const QPointF* Middle) {
    // Halves round towards the middle of the curve, so that symmetric curves give symmetric pixels.
    const size_t NP = Points.size();
    if (NP == 0) return;
    static_assert(sizeof(QPointF) == 2 * sizeof(double));
    const double* PD = reinterpret_cast<const double*>(Points.data());
    // minpd and maxpd keep the running value where std::min and std::max keep it (equal values, NaN);
    // NaN is looked for on its own.
    __m128d Lo = _mm_loadu_pd(PD), Hi = Lo, Nan = _mm_cmpunord_pd(Lo, Lo);
    for (size_t I = 1; I < NP; ++I) {
        const __m128d V = _mm_loadu_pd(PD + 2 * I);
        Lo = _mm_min_pd(V, Lo);
        Hi = _mm_max_pd(V, Hi);
        Nan = _mm_or_pd(Nan, _mm_cmpunord_pd(V, V));
    }
    double MinXY[2], MaxXY[2];
    _mm_storeu_pd(MinXY, Lo);
    _mm_storeu_pd(MaxXY, Hi);
    const double CX = Middle ? Middle->x() : (MinXY[0] + MaxXY[0]) / 2, CY = Middle ? Middle->y() : (MinXY[1] + MaxXY[1]) / 2;
    // Working buffers kept per thread: a paint walks thousands of curves.
    thread_local std::vector<QPoint> C, L;
    thread_local std::vector<TDist> Err;
    thread_local std::vector<uint32_t> At;
    const TDist Far = DistOf(1.0, 0.0);
    constexpr double Within = double(1 << 30);
    if (_mm_movemask_pd(Nan) == 0 && MinXY[0] > -Within && MinXY[1] > -Within && MaxXY[0] < Within && MaxXY[1] < Within &&
        NP < NoSample) {
        PixelRuns<RoundInsn>(PD, NP, _mm_setr_pd(CX, CY), C, At);
        const size_t N = C.size();
        Err.resize(N);
        for (size_t I = 0; I < N; ++I)
            Err[I] = At[I] == NoSample ? Far : DistOf(PD[2 * At[I]] - C[I].x(), PD[2 * At[I] + 1] - C[I].y());
    } else {
        // std::ceil and std::floor are calls on the baseline instruction set; these give the same values
        // for the coordinates a chain can have (within 2^62), and fall back to them beyond.
        auto Ceil = [](double V) -> double {
            if constexpr (RoundInsn) return __builtin_ceil(V);
            if (!(std::fabs(V) < 4.0e18)) return std::ceil(V);
            const double I = double(int64_t(V));
            return I < V ? I + 1 : I;
        };
        auto Floor = [](double V) -> double {
            if constexpr (RoundInsn) return __builtin_floor(V);
            if (!(std::fabs(V) < 4.0e18)) return std::floor(V);
            const double I = double(int64_t(V));
            return I > V ? I - 1 : I;
        };
        auto R = [&](double V, double C) { return int(V > C ? Ceil(V - 0.5) : Floor(V + 0.5)); };
        C.clear();
        Err.clear();
        C.reserve(NP);
        Err.reserve(NP);
        for (const QPointF& P : Points) {
            QPoint Q(R(P.x(), CX), R(P.y(), CY));
            const TDist E = DistOf(P.x() - Q.x(), P.y() - Q.y());
            if (!C.empty() && C.back() == Q) {
                if (CompareDist(E, Err.back()) == -1) Err.back() = E;
                continue;
            }
            if (!C.empty() && !Near8(C.back(), Q)) {
                L.clear();
                LineChain(L, C.back(), Q, false);
                for (size_t I = 1; I < L.size(); ++I) {
                    C.push_back(L[I]);
                    Err.push_back(Far);
                }
            }
            C.push_back(Q);
            Err.push_back(E);
        }
    }
    if (Closed) {
        while (C.size() > 1 && C.back() == C.front()) {
            if (CompareDist(Err.back(), Err.front()) == -1) Err.front() = Err.back();
            C.pop_back();
            Err.pop_back();
        }
        if (C.size() > 1 && !Near8(C.back(), C.front())) {
            L.clear();
            LineChain(L, C.back(), C.front(), false);
            for (size_t I = 1; I < L.size(); ++I) {
                C.push_back(L[I]);
                Err.push_back(Far);
            }
        }
    }
    ThinChain(Out, C, Err, Closed);
}

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("sse4.1")]] void CurveChainSse41(std::vector<QPoint>& Out, const std::vector<QPointF>& Points, bool Closed,
                                               const QPointF* Middle) {
    CurveChainBody<true>(Out, Points, Closed, Middle);
}
#endif
}  // namespace

void CurveChain(std::vector<QPoint>& Out, const std::vector<QPointF>& Points, bool Closed, const QPointF* Middle) {
#if defined(__x86_64__) && defined(__GNUC__)
    // ARD_RASTER_NO_SSE41 set takes the baseline walk, to measure what the instruction gives.
    static const bool Sse41 = [] {
        __builtin_cpu_init();  // also right when a static constructor paints first
        return __builtin_cpu_supports("sse4.1") != 0 && !std::getenv("ARD_RASTER_NO_SSE41");
    }();
    if (Sse41) {
        CurveChainSse41(Out, Points, Closed, Middle);
        return;
    }
#endif
    CurveChainBody<false>(Out, Points, Closed, Middle);
}

// ---- Polygon fill ----

namespace {
struct TEdge {
    double X0, Y0, X1, Y1;
    int Dir;
    double YMin() const { return std::min(Y0, Y1); }
    double YMax() const { return std::max(Y0, Y1); }
    double XAt(double Y) const { return X0 + (Y - Y0) * (X1 - X0) / (Y1 - Y0); }
};
}  // namespace

void TSpanMask::Init(const QRect& Bounds) {
    B = Bounds.isValid() ? Bounds : QRect();
    const size_t N = B.isEmpty() ? 0 : size_t(B.height());
    if (Rows.size() < N) Rows.resize(N);
    for (size_t I = 0; I < N; ++I) Rows[I].clear();
}

void TSpanMask::Span(int Y, int X0, int X1) {
    if (Y < B.top() || Y > B.bottom()) return;
    X0 = std::max(X0, B.left());
    X1 = std::min(X1, B.right() + 1);
    if (X0 >= X1) return;
    auto& R = Rows[size_t(Y - B.top())];
    // Spans mostly come from left to right.
    if (R.empty() || X0 > R.back().second) {
        R.emplace_back(X0, X1);
        return;
    }
    if (X0 >= R.back().first) {
        R.back().second = std::max(R.back().second, X1);
        return;
    }
    R.emplace_back(X0, X1);
    std::sort(R.begin(), R.end());
    size_t N = 0;
    for (size_t I = 1; I < R.size(); ++I) {
        if (R[I].first <= R[N].second) R[N].second = std::max(R[N].second, R[I].second);
        else R[++N] = R[I];
    }
    R.resize(N + 1);
}

void PaintSpanMask(TDeviceContext* D, const TSpanMask& M, const TPaint& Paint, int Rop) {
    if (M.Empty() || Rop == R2_NOP) return;
    QImage* Img = D->Surface();
    if (!Img) {
        TMask Bytes(M.B);
        for (int Y = M.B.top(); Y <= M.B.bottom(); ++Y)
            for (const auto& S : M.Rows[size_t(Y - M.B.top())]) Bytes.Span(Y, S.first, S.second);
        PaintMaskThroughWriter(D, Bytes, Paint, Rop);
        return;
    }
    const TClipRects Clip = ClipOf(D, M.B);
    const TPaintSpans Spans(Paint, D->MonoSurface());
    const TPixels Px(*Img);
    QRect Dirty;
    for (const QRect& R : Clip)
        for (int Y = R.top(); Y <= R.bottom(); ++Y)
            for (const auto& S : M.Rows[size_t(Y - M.B.top())]) {
                const int X0 = std::max(S.first, R.left()), X1 = std::min(S.second, R.right() + 1);
                if (X0 >= X1) continue;
                Spans.Span(Px.Row(Y), Y, X0, X1, Rop);
                Dirty |= QRect(X0, Y, X1 - X0, 1);
            }
    if (!Dirty.isEmpty()) D->SurfaceChanged(Dirty);
}

// A coordinate brought into [Lo, Hi] while still a double: the points of a damaged or far-off drawing
// may lie beyond what an int holds (or be no number at all), and only their place against the mask
// matters.
static int ClampToInt(double V, double Lo, double Hi) { return int(std::fmin(std::fmax(V, Lo), Hi)); }

static thread_local uint64_t CrossingsCounted = 0;
uint64_t FillCrossingsCounted() { return CrossingsCounted; }

namespace {

// The polygon fill's sweep: edges added one by one (A to B), then every row's crossings counted. A pixel
// centre on an edge belongs to the side right of it (left edges included) and below it (top edges).
template <class TAnyMask>
class TEdgeFill {
public:
    TEdgeFill(TAnyMask& M, bool Winding)
        : FM(M), FWinding(Winding), FTop(M.B.top()), FRows(M.B.height()), FLeft(M.B.left()), FRight(M.B.right() + 1) {
        // Working buffers kept per thread: a paint fills thousands of small shapes.
        Edges().clear();
        LeftCount().assign(size_t(std::max(FRows, 0)) + 1, 0);
    }
    // Edges above, below or right of the mask change nothing inside it; an edge wholly left of it only
    // adds its direction to the count of the rows it crosses; an edge that crosses no row of pixel
    // centres (a wide pen's bevels and most of its short pieces) changes no row.
    void Add(const QPointF& A, const QPointF& B) {
        if (A.y() == B.y()) return;
        TEdge E{A.x(), A.y(), B.x(), B.y(), B.y() > A.y() ? 1 : -1};
        if (E.YMax() <= FTop || E.YMin() > FM.B.bottom()) return;
        if (std::ceil(E.YMin()) >= E.YMax()) return;
        if (std::min(E.X0, E.X1) >= FRight) return;
        if (std::max(E.X0, E.X1) < FLeft) {
            // Rows Y with YMin <= Y < YMax.
            const int R0 = ClampToInt(std::ceil(E.YMin()) - FTop, 0, FRows);
            const int R1 = ClampToInt(std::ceil(E.YMax()) - FTop, 0, FRows);
            if (R0 < R1) {
                int V = FWinding ? E.Dir : 1;
                LeftCount()[size_t(R0)] += V;
                LeftCount()[size_t(R1)] -= V;
            }
            return;
        }
        Edges().push_back(E);
    }
    void Fill();

private:
    static std::vector<TEdge>& Edges() {
        thread_local std::vector<TEdge> V;
        return V;
    }
    static std::vector<int>& LeftCount() {
        thread_local std::vector<int> V;
        return V;
    }
    TAnyMask& FM;
    const bool FWinding;
    const int FTop, FRows;
    const double FLeft, FRight;
};

template <class TAnyMask>
void TEdgeFill<TAnyMask>::Fill() {
    thread_local std::vector<int> Column;
    thread_local std::vector<const TEdge*> Active;
    thread_local std::vector<std::pair<int, int>> Crossings;
    std::vector<TEdge>& Edges = TEdgeFill::Edges();
    std::vector<int>& LeftCount = TEdgeFill::LeftCount();
    Active.clear();
    const int Top = FTop, Rows = FRows;
    const double Left = FLeft, Right = FRight;
    const bool Winding = FWinding;
    TAnyMask& M = FM;
    for (int R = 1; R <= Rows; ++R) LeftCount[size_t(R)] += LeftCount[size_t(R - 1)];
    // The edges in the order of the first row they cross (where the sweep below takes them up): counted
    // into a bucket a row, since a wide pen's outline has thousands of edges and sorting them was a fifth
    // of its stroke. Each row's crossings are counted whatever their order, so the spans are the same.
    // Edges whose rows are no number keep the sort (its order decides where the sweep stops).
    bool Finite = true;
    for (const TEdge& E : Edges) Finite = Finite && std::isfinite(E.YMin());
    if (Finite && Edges.size() > 16) {
        thread_local std::vector<uint32_t> Start;
        thread_local std::vector<TEdge> ByRow;
        Start.assign(size_t(Rows) + 2, 0);
        auto RowOf = [Top, Rows](const TEdge& E) { return size_t(ClampToInt(std::ceil(E.YMin()) - Top, 0, Rows)); };
        for (const TEdge& E : Edges) ++Start[RowOf(E) + 1];
        for (size_t R = 1; R < Start.size(); ++R) Start[R] += Start[R - 1];
        ByRow.resize(Edges.size());
        for (const TEdge& E : Edges) ByRow[Start[RowOf(E)]++] = E;
        Edges.swap(ByRow);
        if (ByRow.capacity() > 65536) std::vector<TEdge>().swap(ByRow);
    } else {
        std::sort(Edges.begin(), Edges.end(), [](const TEdge& A, const TEdge& B) { return A.YMin() < B.YMin(); });
    }
    // A pixel is inside when the crossings up to its column add up to inside. A row of a few crossings
    // sorts them and walks from one to the next; a row of many (the long edges a wide pen's outline sends
    // to the curve's samples and back) counts them per column instead. The spans are the same.
    // Column K counts the crossings whose span would start at Left - 1 + K.
    const int Width = M.B.width();
    Column.assign(size_t(Width) + 2, 0);
    size_t Next = 0;
    for (int Y = M.B.top(); Y <= M.B.bottom(); ++Y) {
        while (Next < Edges.size() && Edges[Next].YMin() <= Y) Active.push_back(&Edges[Next++]);
        Active.erase(std::remove_if(Active.begin(), Active.end(), [Y](const TEdge* E) { return E->YMax() <= Y; }),
                     Active.end());
        // The left edges stand as one crossing at the mask's left border.
        int Count = LeftCount[size_t(Y - Top)];
        Crossings.clear();
        for (const TEdge* E : Active)
            if (E->YMin() <= Y && Y < E->YMax()) {
                const int X = ClampToInt(std::ceil(E->XAt(Y) - 1e-9), Left - 1, Right);
                Crossings.emplace_back(X, Winding ? E->Dir : 1);
                ++CrossingsCounted;
            }
        if (Crossings.empty() && Count == 0) continue;
        const int L = M.B.left(), R = M.B.right();
        if (Crossings.size() * 8 <= size_t(Width)) {
            std::sort(Crossings.begin(), Crossings.end());
            // From each crossing's column to the next one's, inside or not by the count so far.
            int From = L;
            for (size_t I = 0; I <= Crossings.size(); ++I) {
                const int X = I < Crossings.size() ? Crossings[I].first : R + 1;
                const bool Inside = Winding ? Count != 0 : (Count & 1) != 0;
                if (Inside && X > From) M.Span(Y, From, std::min(X, R + 1));
                if (I == Crossings.size()) break;
                Count += Crossings[I].second;
                From = std::max(X, L);
            }
            continue;
        }
        for (const auto& [X, Dir] : Crossings) Column[size_t(X - L + 1)] += Dir;
        Count += Column[0];
        Column[0] = 0;
        int Open = 0;
        bool In = false;
        for (int X = L; X <= R + 1; ++X) {
            int& C = Column[size_t(X - L + 1)];
            Count += C;  // a direction when winding, a number of crossings otherwise
            C = 0;
            const bool Inside = X <= R && (Winding ? Count != 0 : (Count & 1) != 0);
            if (Inside && !In) Open = X;
            if (!Inside && In) M.Span(Y, Open, X);
            In = Inside;
        }
    }
    // A huge figure's buffers are not kept.
    if (Edges.capacity() > 65536) std::vector<TEdge>().swap(Edges);
    if (Active.capacity() > 65536) std::vector<const TEdge*>().swap(Active);
    if (Column.capacity() > 65536) std::vector<int>().swap(Column);
    if (LeftCount.capacity() > 65536) std::vector<int>().swap(LeftCount);
    if (Crossings.capacity() > 65536) std::vector<std::pair<int, int>>().swap(Crossings);
}

}  // namespace

template <class TAnyMask>
static void FillPolygonsInto(TAnyMask& M, const std::vector<std::vector<QPointF>>& Polys, bool Winding) {
    if (M.Empty()) return;
    TEdgeFill<TAnyMask> Fill(M, Winding);
    for (const auto& P : Polys) {
        if (P.size() < 3) continue;
        for (size_t I = 0; I < P.size(); ++I) Fill.Add(P[I], P[(I + 1) % P.size()]);
    }
    Fill.Fill();
}

void FillPolygons(TMask& M, const std::vector<std::vector<QPointF>>& Polys, bool Winding) {
    FillPolygonsInto(M, Polys, Winding);
}
void FillPolygons(TSpanMask& M, const std::vector<std::vector<QPointF>>& Polys, bool Winding) {
    FillPolygonsInto(M, Polys, Winding);
}

void FillChain(TMask& M, const std::vector<QPoint>& Chain) {
    if (M.Empty() || Chain.size() < 3) return;
    const size_t N = Chain.size();
    // A chain of pixels steps at most one row at a time: each of its edges crosses one row of pixel
    // centres, at its upper end's column exactly (FillPolygons' crossing for such an edge). The
    // crossings are gathered per row and sorted by column instead of walking an edge list and every
    // column of each row; the pixels are the polygon fill's (nonzero winding). A chain with a longer
    // step takes the polygon fill.
    for (size_t I = 0; I < N; ++I)
        if (std::abs(Chain[I + 1 == N ? 0 : I + 1].y() - Chain[I].y()) > 1) {
            thread_local std::vector<std::vector<QPointF>> Polys(1);
            std::vector<QPointF>& P = Polys[0];
            P.clear();
            P.reserve(N);
            for (const QPoint& Q : Chain) P.emplace_back(Q);
            FillPolygons(M, Polys, true);
            return;
        }
    const int Top = M.B.top(), Bottom = M.B.bottom(), Left = M.B.left(), Right = M.B.right() + 1;
    // (row, column + 1 from Left - 1, direction + 1) packed for one sort.
    thread_local std::vector<uint64_t> Keys;
    Keys.clear();
    for (size_t I = 0; I < N; ++I) {
        const QPoint& A = Chain[I];
        const QPoint& B = Chain[I + 1 == N ? 0 : I + 1];
        if (A.y() == B.y()) continue;
        const int Row = std::min(A.y(), B.y());
        if (Row < Top || Row > Bottom) continue;
        // Left of the mask the crossing counts from its left border; at or right of its right end it
        // changes no pixel.
        if (std::min(A.x(), B.x()) >= Right) continue;
        if (std::max(A.x(), B.x()) >= Left) ++CrossingsCounted;
        const int X = A.y() < B.y() ? A.x() : B.x();
        if (X >= Right) continue;
        const int Col = std::max(X, Left - 1) - (Left - 1);
        const int Dir = B.y() > A.y() ? 1 : -1;
        Keys.push_back(uint64_t(Row - Top) << 40 | uint64_t(uint32_t(Col)) << 8 | uint64_t(Dir + 1));
    }
    std::sort(Keys.begin(), Keys.end());
    for (size_t I = 0; I < Keys.size();) {
        const uint64_t Row = Keys[I] >> 40;
        const int Y = Top + int(Row);
        int Count = 0;
        while (I < Keys.size() && (Keys[I] >> 40) == Row) {
            const int X = Left - 1 + int((Keys[I] >> 8) & 0xFFFFFFFFu);
            // Every crossing of this column, then the pixels up to the next one.
            while (I < Keys.size() && (Keys[I] >> 40) == Row && Left - 1 + int((Keys[I] >> 8) & 0xFFFFFFFFu) == X) {
                Count += int(Keys[I] & 0xFF) - 1;
                ++I;
            }
            const int Next = I < Keys.size() && (Keys[I] >> 40) == Row ? Left - 1 + int((Keys[I] >> 8) & 0xFFFFFFFFu) : Right;
            if (Count != 0) M.Span(Y, std::max(X, Left), std::min(Next, Right));
        }
    }
    if (Keys.capacity() > 65536) std::vector<uint64_t>().swap(Keys);
}

namespace {

// One piece of a figure stroked with bevel joins: from A to B, offset by N (half the pen's width across,
// to the side the general stroker takes first).
struct TStrokePiece {
    QPointF A, B, N;
    double Len;
};

// The general stroker's outline of Path with Width, Cap and Join, when it is one polygon.
bool GeneralOutline(QPolygonF& Out, const QPainterPath& Path, double Width, Qt::PenCapStyle Cap, Qt::PenJoinStyle Join) {
    QPainterPathStroker St;
    St.setWidth(Width);
    St.setCapStyle(Cap);
    St.setJoinStyle(Join);
    const QList<QPolygonF> Polys = St.createStroke(Path).toSubpathPolygons();
    if (Polys.size() != 1) return false;
    Out = Polys[0];
    return true;
}

// Points equal within rounding of the coordinates and the pen's width around At.
struct TNearPoints {
    double Tol;
    TNearPoints(const QPointF& At, double Width) : Tol(1e-9 * (1 + std::fabs(At.x()) + std::fabs(At.y()) + Width)) {}
    bool operator()(const QPointF& U, const QPointF& V) const {
        return std::fabs(U.x() - V.x()) <= Tol && std::fabs(U.y() - V.y()) <= Tol;
    }
};

// The round or square end the general stroker gives a piece from A to B at A (Start) or at B: its points
// from the piece's one side round to the other, in the order its outline goes. False when they are not
// where they were looked for.
bool StrokeCap(std::vector<QPointF>& Out, const TStrokePiece& P, const TStroke& S, bool Start) {
    QPainterPath Path;
    Path.moveTo(P.A);
    Path.lineTo(P.B);
    QPolygonF Q;
    if (!GeneralOutline(Q, Path, S.Width, S.Cap, Qt::BevelJoin)) return false;
    // The outline: A + N, B + N, the end round B, B - N, A - N, the end round A back to A + N.
    const TNearPoints Near(P.A, S.Width);
    const qsizetype N = Q.size();
    if (N < 5 || !Near(Q[0], P.A + P.N) || !Near(Q[1], P.B + P.N)) return false;
    for (qsizetype J = 2; J + 1 < N; ++J)
        if (Near(Q[J], P.B - P.N) && Near(Q[J + 1], P.A - P.N)) {
            if (Start) {
                if (!Near(Q[N - 1], P.A + P.N)) return false;
                Out.assign(Q.begin() + J + 2, Q.end());
            } else {
                Out.assign(Q.begin() + 2, Q.begin() + J + 1);
            }
            return true;
        }
    return false;
}

// The round join the general stroker gives two pieces (P's end is Q's start): its points on the side of
// +N (Plus, in the order of the forward side) and of -N (Minus, in the order of the backward side),
// between the two pieces' ends there. False when they are not where they were looked for.
bool StrokeJoin(std::vector<QPointF>& Plus, std::vector<QPointF>& Minus, const TStrokePiece& P, const TStrokePiece& Q,
                const TStroke& S) {
    QPainterPath Path;
    Path.moveTo(P.A);
    Path.lineTo(P.B);
    Path.lineTo(Q.B);
    QPolygonF R;
    if (!GeneralOutline(R, Path, S.Width, Qt::FlatCap, S.Join)) return false;
    // The outline: P.A + N, P.B + N, the join, Q.A + N', Q.B + N', Q.B - N', Q.A - N', the join, P.B - N, P.A - N.
    const TNearPoints Near(P.B, S.Width);
    const qsizetype N = R.size();
    if (N < 8 || !Near(R[0], P.A + P.N) || !Near(R[1], P.B + P.N)) return false;
    qsizetype I = 2;
    while (I + 3 < N && !(Near(R[I], Q.A + Q.N) && Near(R[I + 1], Q.B + Q.N) && Near(R[I + 2], Q.B - Q.N))) ++I;
    if (I + 3 >= N) return false;
    Plus.assign(R.begin() + 2, R.begin() + I);
    qsizetype J = I + 3;
    if (!Near(R[J], Q.A - Q.N)) return false;
    qsizetype K = J + 1;
    while (K + 1 < N && !(Near(R[K], P.B - P.N) && Near(R[K + 1], P.A - P.N))) ++K;
    if (K + 1 >= N) return false;
    Minus.assign(R.begin() + J + 1, R.begin() + K);
    return true;
}

// The outline of a wide pen's solid stroke with bevel or round joins along figures of many short pieces (a
// curve's samples), without the general stroker: the pixels are the same. The general stroker's outline is the
// union of each piece's band (the piece moved half the width to either side), the bevel triangle
// between the ends of two bands on a join's outer side, and the ends: per join it goes straight from one
// band's end to the next's on the outer side and by the joined point on the inner side. Here the inner
// side goes straight as well where the two bands' inner corners lie well inside each other's band (the
// triangle that cuts off lies inside both bands, so every point keeps its count above zero); sharper
// joins are left to the general stroker. A round join is a bevel where the general stroker's arc is flattened to the straight
// way, and the general stroker's own elsewhere, as are the round and square ends. False for figures of
// which that does not hold (dashes, miter joins, turns of 90 degrees or more, a figure of one point,
// coordinates past 2^26): the edges added are then not to be filled.
template <class TAnyMask>
bool StrokeCurveFigures(TEdgeFill<TAnyMask>& Fill, const std::vector<TPathFigure>& Figures, const TStroke& S) {
    const bool Round = S.Join == Qt::RoundJoin;
    if (!S.Dashes.empty() || !(S.Join == Qt::BevelJoin || Round) || !(S.Width > 0 && S.Width < 1 << 20)) return false;
    const double H = S.Width / 2;
    thread_local std::vector<TStrokePiece> Pieces;
    thread_local std::vector<size_t> Ends;  // one past each figure's last piece
    thread_local std::vector<char> Closed;
    thread_local std::vector<QPointF> Cap;
    // Round joins whose arc is more than the straight way between the bands' ends (a pie's corners),
    // as the general stroker makes them: where, and their points on either side.
    thread_local std::vector<size_t> Bends;
    thread_local std::vector<std::vector<QPointF>> BendPlus, BendMinus;
    Bends.clear();
    Pieces.clear();
    Ends.clear();
    Closed.clear();
    constexpr double Far = 1 << 26;
    for (const TPathFigure& F : Figures) {
        if (F.Points.empty()) continue;
        // The pieces the general stroker takes: a point equal to the one before (as QPointF compares) is
        // left out, and a closed figure ends at its first point.
        const size_t First = Pieces.size();
        QPointF Prev = F.Points[0];
        auto To = [&](const QPointF& P) {
            if (P == Prev) return true;
            if (!(std::fabs(P.x()) < Far && std::fabs(P.y()) < Far)) return false;
            // Half the width times the unit normal, as the general stroker scales it: a piece along an axis
            // is offset by exactly H (an outline on whole rows decides which rows its ends take).
            const double DX = P.x() - Prev.x(), DY = P.y() - Prev.y();
            const double Len = std::sqrt(DX * DX + DY * DY);
            const QPointF N(H * (DY / Len), H * (-DX / Len));
            // An edge's end on a row of pixel centres decides whether the edge crosses it, and the last
            // bits of the band's corners may differ from the general stroker's: a corner within rounding of
            // a row (a piece nearly along an axis) leaves the figures to the general stroker. A piece along
            // an axis has the general stroker's corners where they are exact (its rows: the ends' own, or
            // theirs moved by H without rounding, as a pie's radials with whole or half coordinates).
            auto NearRow = [](double Y) {
                // The coordinates lie within 2^26: the fraction from the conversion's truncation.
                const double F = std::fabs(Y - double(int64_t(Y))), Tol = 1e-10 + std::fabs(Y) * 1e-13;
                return F < Tol || F > 1 - Tol;
            };
            if (DY == 0) {
                for (const double D : {H, -H}) {
                    // Y = Prev.y + D without rounding when the sum's error (two-sum) is nothing.
                    const double Y = Prev.y() + D, BV = Y - Prev.y(), AV = Y - BV;
                    if (NearRow(Y) && (Prev.y() - AV) + (D - BV) != 0) return false;
                }
            } else if (DX != 0) {
                for (const double Y : {Prev.y() + N.y(), Prev.y() - N.y(), P.y() + N.y(), P.y() - N.y()})
                    if (NearRow(Y)) return false;
            }
            Pieces.push_back({Prev, P, N, Len});
            Prev = P;
            return true;
        };
        if (!(std::fabs(Prev.x()) < Far && std::fabs(Prev.y()) < Far)) return false;
        for (size_t I = 1; I < F.Points.size(); ++I)
            if (!To(F.Points[I])) return false;
        if (F.Closed && !To(F.Points[0])) return false;
        if (Pieces.size() - First < 2) return false;
        // A figure narrower than the pen (its bands cross one another everywhere) is left to the general
        // stroker: one such pixel in tens of thousands of random shapes differed, not explained.
        double X0 = Prev.x(), X1 = X0, Y0 = Prev.y(), Y1 = Y0;
        for (size_t I = First; I < Pieces.size(); ++I) {
            const QPointF& A = Pieces[I].A;
            X0 = std::min(X0, A.x()), X1 = std::max(X1, A.x()), Y0 = std::min(Y0, A.y()), Y1 = std::max(Y1, A.y());
        }
        if (X1 - X0 < S.Width || Y1 - Y0 < S.Width) return false;
        Ends.push_back(Pieces.size());
        Closed.push_back(Prev == F.Points[0]);
    }
    // Every join turns by less than 90 degrees.
    for (size_t F = 0, First = 0; F < Ends.size(); First = Ends[F++]) {
        for (size_t I = First; I < Ends[F]; ++I) {
            const size_t J = I + 1 < Ends[F] ? I + 1 : First;
            if (J == First && !Closed[F]) break;
            const QPointF& P = Pieces[I].N;
            const QPointF& Q = Pieces[J].N;
            // The general stroker draws a round join's arc as a curve, which it flattens to the straight
            // way between the ends (a bevel) when the arc is short: well within that, the join is a bevel;
            // a longer one (whatever its turn) is taken from the general stroker.
            if (Round && std::fabs(Q.x() - P.x()) + std::fabs(Q.y() - P.y()) >= 0.25) {
                const size_t B = Bends.size();
                if (BendPlus.size() <= B) BendPlus.resize(B + 1), BendMinus.resize(B + 1);
                if (!StrokeJoin(BendPlus[B], BendMinus[B], Pieces[I], Pieces[J], S)) return false;
                Bends.push_back(I);
            } else if (!(P.x() * Q.x() + P.y() * Q.y() > 0)) {
                return false;
            } else if (std::fabs(P.x() * Q.y() - P.y() * Q.x()) / H > 0.5 * std::min(Pieces[I].Len, Pieces[J].Len)) {
                // The inner side goes straight only where the bands' inner corners lie well inside each
                // other's band (the corner lies H sin(turn) along the other piece): a sharper join (the tip
                // of a flat ellipse) leaves the figures to the general stroker.
                return false;
            }
        }
    }
    for (size_t F = 0, First = 0; F < Ends.size(); First = Ends[F++]) {
        const size_t Last = Ends[F] - 1;
        const bool Open = !Closed[F];
        QPointF Start, Prev;
        bool Any = false;
        auto Point = [&](const QPointF& P) {
            if (Any) Fill.Add(Prev, P);
            else Start = P;
            Prev = P;
            Any = true;
        };
        auto Close = [&] {
            if (Any) Fill.Add(Prev, Start);
            Any = false;
        };
        // The side of +N forwards, then (an open figure: after its end's cap) the side of -N backwards.
        // The round join after piece I drawn as the general stroker draws it, if any.
        auto Bend = [&](size_t I) -> int {
            const auto At = std::lower_bound(Bends.begin(), Bends.end(), I);
            return At != Bends.end() && *At == I ? int(At - Bends.begin()) : -1;
        };
        for (size_t I = First; I <= Last; ++I) {
            const TStrokePiece& P = Pieces[I];
            Point(P.A + P.N);
            Point(P.B + P.N);
            if (I == Last && Open) continue;
            if (const int B = Round ? Bend(I) : -1; B >= 0)
                for (const QPointF& C : BendPlus[size_t(B)]) Point(C);
        }
        if (Open) {
            if (S.Cap != Qt::FlatCap) {
                if (!StrokeCap(Cap, Pieces[Last], S, false)) return false;
                for (const QPointF& C : Cap) Point(C);
            }
        } else {
            Close();
        }
        for (size_t I = Last + 1; I-- > First;) {
            const TStrokePiece& P = Pieces[I];
            if (I < Last || !Open) {
                if (const int B = Round ? Bend(I) : -1; B >= 0)
                    for (const QPointF& C : BendMinus[size_t(B)]) Point(C);
            }
            Point(P.B - P.N);
            Point(P.A - P.N);
        }
        if (Open && S.Cap != Qt::FlatCap) {
            if (!StrokeCap(Cap, Pieces[First], S, true)) return false;
            for (const QPointF& C : Cap) Point(C);
        }
        Close();
    }
    return true;
}

}  // namespace

static thread_local uint64_t CurveStrokes = 0;
uint64_t CurveStrokesMade() { return CurveStrokes; }

template <class TAnyMask>
static void StrokeFiguresInto(TAnyMask& M, const std::vector<TPathFigure>& Figures, const TStroke& S) {
    if (M.B.isEmpty()) return;  // nothing of it would show
    if (FastPaths()) {
        TEdgeFill<TAnyMask> Fill(M, true);
        if (StrokeCurveFigures(Fill, Figures, S)) {
            Fill.Fill();
            ++CurveStrokes;
            return;
        }
    }
    QPainterPath Path;
    for (const TPathFigure& F : Figures) {
        if (F.Points.empty()) continue;
        Path.moveTo(F.Points[0]);
        for (size_t I = 1; I < F.Points.size(); ++I) Path.lineTo(F.Points[I]);
        if (F.Points.size() == 1) Path.lineTo(F.Points[0]);
        if (F.Closed) Path.closeSubpath();
    }
    QPainterPathStroker St;
    St.setWidth(S.Width);
    St.setCapStyle(S.Cap);
    St.setJoinStyle(S.Join);
    St.setMiterLimit(10);
    if (!S.Dashes.empty()) St.setDashPattern(QList<qreal>(S.Dashes.begin(), S.Dashes.end()));
    QPainterPath Out = St.createStroke(Path);
    std::vector<std::vector<QPointF>> Polys;
    for (const QPolygonF& Poly : Out.toSubpathPolygons()) Polys.emplace_back(Poly.begin(), Poly.end());
    FillPolygons(M, Polys, true);
}

void StrokeFigures(TMask& M, const std::vector<TPathFigure>& Figures, const TStroke& S) { StrokeFiguresInto(M, Figures, S); }
void StrokeFigures(TSpanMask& M, const std::vector<TPathFigure>& Figures, const TStroke& S) {
    StrokeFiguresInto(M, Figures, S);
}

namespace {

thread_local const QRectF* SampleWindowNow = nullptr;
thread_local uint64_t SamplesMade = 0;

// The cosines and sines of the steps depend only on the span and the count: drawings repeat them
// (every circle of a size, every quarter arc), so the last few sets are kept per thread. The start
// angle is applied as a turn of those steps, since an ellipse drawn as a closed arc starts wherever
// its end points lie and would otherwise miss the cache every time. Span is the span rounded to 2^-32
// of a radian (RoundedSpan).
// Room for a set's values, not cleared when it grows (every value is written before it is read).
class TStepValues {
public:
    void Size(size_t N) {
        if (N > FCap) {
            FP.reset(new double[N]);
            FCap = N;
        }
    }
    double* data() { return FP.get(); }
    double& operator[](size_t I) { return FP[I]; }
    const double& operator[](size_t I) const { return FP[I]; }

private:
    std::unique_ptr<double[]> FP;
    size_t FCap = 0;
};

struct TAngles {
    double Span = 0;
    long N = -1;
    uint64_t Used = 0;  // when last asked for (the small sets' ways)
    TStepValues Cos, Sin;
};

// A full turn worked out from a start angle (T0 + 2 pi - T0) differs in its last bits from ellipse to
// ellipse, and must still find the turn's steps.
double RoundedSpan(double Span) { return std::ldexp(std::nearbyint(std::ldexp(Span, 32)), -32); }

const TAngles& CachedAngles(double Span, long N) {
    // Sets of up to 1,024 steps (curves up to some 160 pixels in radius, the bulk of a drawing's) get 512
    // places of their own (8 MB at most), the larger ones 64 as before: a drawing of many sizes of small
    // circles and arcs then finds its sets again instead of making them anew on every paint.
    // The small ones go four ways to a place (the one asked for longest ago giving way), and a set
    // gets a place only when asked for the second time: an arc's span mostly comes from its radials and
    // is its own, and a paint of a thousand such arcs pushed every circle's set out, to be made anew on
    // the next paint. A set asked for once is made in a place of its own, valid until the next call.
    constexpr size_t SmallSlots = 512, Ways = 4, LargeSlots = 64, Seen = 4096;
    constexpr long SmallSteps = 1024;
    thread_local std::vector<TAngles> Small(SmallSlots), Large(LargeSlots);
    thread_local std::vector<uint64_t> AskedFor(Seen);
    thread_local TAngles Once;
    thread_local uint64_t Asked = 0;
    uint64_t B1;
    std::memcpy(&B1, &Span, 8);
    const uint64_t H = (B1 * 0xC2B2AE3D27D4EB4Full) ^ uint64_t(N) * 0x165667B19E3779F9ull;
    auto Holds = [&](const TAngles& A) { return A.N == N && std::memcmp(&A.Span, &Span, 8) == 0; };
    TAngles* Found = nullptr;
    if (N <= SmallSteps) {
        uint64_t& Before = AskedFor[size_t(H >> 40) % Seen];
        const bool Again = Before == (H | 1);
        Before = H | 1;
        TAngles* Set = &Small[size_t(H >> 55) % (SmallSlots / Ways) * Ways];
        for (size_t W = 0; W < Ways && !Found; ++W)
            if (Holds(Set[W])) Found = &Set[W];
        if (!Found && !Again) Found = &Once;
    }
    if (Found) {
        // in its place, or asked for once
    } else if (N <= SmallSteps) {
        TAngles* Set = &Small[size_t(H >> 55) % (SmallSlots / Ways) * Ways];
        Found = Set;
        for (size_t W = 1; W < Ways; ++W)
            if (Set[W].Used < Found->Used) Found = &Set[W];
    } else {
        Found = &Large[size_t(H >> 58) % LargeSlots];
    }
    TAngles& A = *Found;
    A.Used = ++Asked;
    if (!Holds(A)) {
        A.Span = Span;
        A.N = N;
        A.Cos.Size(size_t(N) + 1);
        A.Sin.Size(size_t(N) + 1);
        // Sizes rarely repeat in a real drawing, so a set is mostly made anew: the steps between exact
        // values every 32 are turned by the step's own cosine and sine (a few units in the last place
        // of error, far below a pixel at any radius), which costs a sixteenth of the sines and cosines.
        // Each block of 32 turns from its own exact start, so four blocks are turned side by side: one
        // chain of turns waited for each multiplication before (a fifth of a first paint of large
        // circles); the values are the same.
        const double Step = Span / double(N), CD = std::cos(Step), SD = std::sin(Step);
        double* Co = A.Cos.data();
        double* Si = A.Sin.data();
        for (long I = 0; I <= N; I += 32) {
            const double T = Span * double(I) / double(N);
            Co[I] = std::cos(T);
            Si[I] = std::sin(T);
        }
        long I0 = 0;
        for (; I0 + 4 * 32 <= N + 1; I0 += 4 * 32) {
            double* C = Co + I0;
            double* S = Si + I0;
            for (int K = 1; K < 32; ++K)
                for (int B = 0; B < 4 * 32; B += 32) {
                    const double PC = C[B + K - 1], PS = S[B + K - 1];
                    C[B + K] = PC * CD - PS * SD;
                    S[B + K] = PS * CD + PC * SD;
                }
        }
        for (long I = I0 + 1; I <= N; ++I)
            if (I % 32 != 0) {
                const double C = Co[I - 1], S = Si[I - 1];
                Co[I] = C * CD - S * SD;
                Si[I] = S * CD + C * SD;
            }
    }
    return A;
}

// One sample of an arc of N steps, worked out exactly as the whole set works it out (the same
// expressions in the same order), so that a sample taken alone equals its place in the set.
struct TArcPoints {
    double CX = 0, CY = 0, RX = 0, RY = 0, T0 = 0, Span = 0;
    int64_t N = 0;
    // The sets of up to 8192 steps turn cached steps of the span rounded to 2^-32 (SpanR) by T0.
    bool Turned = false;
    double SpanR = 0, C0 = 1, S0 = 0;
    const TAngles* Steps = nullptr;  // the cached steps of SpanR, when Turned
    QPointF At(int64_t I) const {
        if (Turned) {
            const double Co = Steps->Cos[size_t(I)], Si = Steps->Sin[size_t(I)];
            if (T0 == 0) return QPointF(CX + RX * Co, CY - RY * Si);
            const double C2 = C0 * Co - S0 * Si, S2 = S0 * Co + C0 * Si;
            return QPointF(CX + RX * C2, CY - RY * S2);
        }
        const double T = T0 + Span * double(I) / double(N);
        return QPointF(CX + RX * std::cos(T), CY - RY * std::sin(T));
    }
};

// The samples of an arc that can meet a window, in order, with each run of steps wholly outside the
// window replaced by its end points pulled onto the window's border. The steps are split in halves
// down to a few; a part whose bounding box misses the window is left out whole. The bounding box of
// the part between two samples at most a quarter turn apart is that of its end points grown by the
// arc's bulge over its chord (1 - cos(half the angle), times each radius).
class TWindowWalk {
public:
    TWindowWalk(const TArcPoints& A, const QRectF& W, std::vector<QPointF>& Out)
        : FA(A), FW(W), FOut(Out), FStep(std::fabs(A.Span) / double(A.N)), FRX(std::fabs(A.RX)), FRY(std::fabs(A.RY)) {}
    void Run() {
        const QPointF P0 = FA.At(0), PN = FA.At(FA.N);
        Visit(0, FA.N, P0, PN);
        if (FLast != FA.N) FOut.push_back(PN);
    }

private:
    static constexpr int64_t Leaf = 16;
    void Visit(int64_t I0, int64_t I1, const QPointF& P0, const QPointF& P1) {
        const double Angle = FStep * double(I1 - I0);
        if (Angle <= 3.14159265358979323846 / 2) {
            const double S = std::sin(Angle / 4), Bulge = 2 * S * S;
            // A pixel more for the rounding of points far from the origin.
            const double MX = FRX * Bulge + 1, MY = FRY * Bulge + 1;
            const double X0 = std::min(P0.x(), P1.x()) - MX, X1 = std::max(P0.x(), P1.x()) + MX;
            const double Y0 = std::min(P0.y(), P1.y()) - MY, Y1 = std::max(P0.y(), P1.y()) + MY;
            if (X1 < FW.left() || X0 > FW.right() || Y1 < FW.top() || Y0 > FW.bottom()) {
                Skip(I0, P0, P1);
                return;
            }
            if (I1 - I0 <= Leaf) {
                Emit(I0, P0);
                for (int64_t I = I0 + 1; I < I1; ++I) Emit(I, FA.At(I));
                Emit(I1, P1);
                return;
            }
        }
        const int64_t M = I0 + (I1 - I0) / 2;
        const QPointF PM = FA.At(M);
        Visit(I0, M, P0, PM);
        Visit(M, I1, PM, P1);
    }
    void Emit(int64_t I, const QPointF& P) {
        if (FLast == I) return;
        FOut.push_back(P);
        FLast = I;
    }
    // A part wholly outside the window: its box lies beyond one side (or a corner), so both its ends
    // pulled onto the border lie on that side, and the straight way between them stays off the window.
    void Skip(int64_t I0, const QPointF& P0, const QPointF& P1) {
        if (I0 == 0 && FLast < 0) Emit(0, P0);  // the figure starts where the arc starts
        if (FLast == I0) Border(P0);
        Border(P1);
        FLast = -1;
    }
    void Border(const QPointF& P) {
        const QPointF Q(std::clamp(P.x(), FW.left(), FW.right()), std::clamp(P.y(), FW.top(), FW.bottom()));
        if (!FOut.empty() && FOut.back() == Q) return;
        FOut.push_back(Q);
    }
    const TArcPoints& FA;
    const QRectF FW;
    std::vector<QPointF>& FOut;
    const double FStep, FRX, FRY;
    int64_t FLast = -1;  // the step of the last point given when it is a sample
};

}  // namespace

TSampleWindow::TSampleWindow(const QRectF& Window) : FWindow(Window), FOuter(SampleWindowNow) { SampleWindowNow = &FWindow; }
TSampleWindow::~TSampleWindow() { SampleWindowNow = FOuter; }
uint64_t EllipseSamplesMade() { return SamplesMade; }

static void AllEllipseSamples(std::vector<QPointF>& Out, QPointF C, double RX, double RY, double T0, double T1);

namespace {
constexpr double MaxSampleWindow = 65536;
constexpr int64_t MaxWideWindowSteps = int64_t(1) << 18;
}  // namespace

void EllipseSamples(std::vector<QPointF>& Out, QPointF C, double RX, double RY, double T0, double T1) {
    const size_t Before = Out.size();
    const QRectF* W = SampleWindowNow;
    // Only an arc that reaches out of the window is walked part by part, and only one of enough steps
    // for the walk to cost less than taking every cached step (a few hundred points cost less than the
    // walk's bisection).
    if (W && std::max(std::fabs(RX), std::fabs(RY)) * std::fabs(T1 - T0) > 1024 * 0.25 && std::isfinite(T0) && std::isfinite(T1) && std::isfinite(RX) && std::isfinite(RY) && std::isfinite(C.x()) &&
        std::isfinite(C.y()) &&
        !W->contains(QRectF(QPointF(C.x() - std::fabs(RX), C.y() - std::fabs(RY)),
                            QPointF(C.x() + std::fabs(RX), C.y() + std::fabs(RY))))) {
        const double R = std::max({std::fabs(RX), std::fabs(RY), 1.0});
        double Span = T1 - T0;
        constexpr double Turn = 2 * 3.14159265358979323846;
        if (std::fabs(Span) > Turn) Span = std::copysign(Turn + std::fmod(std::fabs(Span), Turn), Span);
        const double Want = std::ceil(std::fabs(Span) / (0.25 / R));
        // The steps of the whole set up to its limit of 65536; beyond it, still a quarter of a pixel
        // (only the visible ones are made).
        int64_t N = Want > 1e12 ? int64_t(1e12) : Want > 8 ? int64_t(Want) : 8;
        // A window grown by a pen far wider than any screen (a hostile metafile's pen of millions of
        // pixels) would take millions of visible samples, and the stroke gigabytes: there a step of some
        // tens of pixels on a radius of millions is as exact (its chords stray by 10^-3 pixel).
        if (W->width() + W->height() > MaxSampleWindow && N > MaxWideWindowSteps) N = MaxWideWindowSteps;
        N = (N + 3) / 4 * 4;
        TArcPoints A;
        A.CX = C.x(); A.CY = C.y(); A.RX = RX; A.RY = RY; A.T0 = T0; A.Span = Span; A.N = N;
        if (N <= 8192) {
            A.Turned = true;
            A.SpanR = RoundedSpan(Span);
            A.Steps = &CachedAngles(A.SpanR, long(N));
            A.C0 = std::cos(T0);
            A.S0 = std::sin(T0);
        }
        TWindowWalk(A, *W, Out).Run();
        SamplesMade += Out.size() - Before;
        return;
    }
    AllEllipseSamples(Out, C, RX, RY, T0, T1);
    SamplesMade += Out.size() - Before;
}

static void AllEllipseSamples(std::vector<QPointF>& Out, QPointF C, double RX, double RY, double T0, double T1) {
    double R = std::max({std::fabs(RX), std::fabs(RY), 1.0});
    double Step = 0.25 / R;
    double Span = T1 - T0;
    // More than a turn draws the circle once and ends where the whole sweep would.
    constexpr double Turn = 2 * 3.14159265358979323846;
    if (std::fabs(Span) > Turn) Span = std::copysign(Turn + std::fmod(std::fabs(Span), Turn), Span);
    // Counted in double first: a span that is huge or no number must not overflow the conversion.
    const double Want = std::ceil(std::fabs(Span) / Step);
    // At most 65536 samples: the chords then stay within a pixel of a full circle up to a radius of some
    // 10^8 pixels (far beyond any page), and a drawing of many huge arcs must not take seconds each.
    long N = Want >= 65536 ? 65536L : Want > 8 ? long(Want) : 8L;
    N = (N + 3) / 4 * 4;  // symmetric samples about both axes
    if (N > 8192) {
        Out.reserve(Out.size() + size_t(N) + 1);
        for (long I = 0; I <= N; ++I) {
            double T = T0 + Span * double(I) / double(N);
            Out.emplace_back(C.x() + RX * std::cos(T), C.y() - RY * std::sin(T));
        }
        return;
    }
    const TAngles& A = CachedAngles(RoundedSpan(Span), N);
    const size_t Base = Out.size();
    Out.resize(Base + size_t(N) + 1);
    QPointF* O = Out.data() + Base;
    const double CX = C.x(), CY = C.y();
    if (T0 == 0) {
        for (size_t I = 0; I <= size_t(N); ++I) O[I] = QPointF(CX + RX * A.Cos[I], CY - RY * A.Sin[I]);
        return;
    }
    const double C0 = std::cos(T0), S0 = std::sin(T0);
    for (size_t I = 0; I <= size_t(N); ++I) {
        const double Co = C0 * A.Cos[I] - S0 * A.Sin[I], Si = S0 * A.Cos[I] + C0 * A.Sin[I];
        O[I] = QPointF(CX + RX * Co, CY - RY * Si);
    }
}

void ThinSamples(std::vector<QPointF>& Points, double Tolerance, double MaxTurn) {
    if (Points.size() < 3) return;
    constexpr double Pi = 3.14159265358979323846;
    auto Wrap = [&](double A) { return A > Pi ? A - 2 * Pi : A < -Pi ? A + 2 * Pi : A; };
    // From the last point kept (the anchor), the directions a chord may take to stay within Tolerance
    // of the points it replaces narrow to a cone: a point at distance D leaves those within
    // asin(Tolerance / D) of its own. The curve's own turn since the anchor is summed over its steps
    // (the tip of a flat ellipse turns half a turn within far less than Tolerance, and its stroke is
    // round there only through the joins). A point outside the cone, or a turn beyond MaxTurn, makes
    // the point before it the next anchor, and that point is taken again from there.
    std::vector<QPointF> Out;
    Out.reserve(Points.size() / 8 + 2);
    Out.push_back(Points[0]);
    size_t AnchorI = 0;
    double Lo = 0, Hi = 0, Turn = 0, PrevDir = 0;
    bool Open = false, HasDir = false;
    for (size_t I = 1; I < Points.size(); ++I) {
        const QPointF S = Points[I] - Points[I - 1];
        const bool Moves = S.x() != 0 || S.y() != 0;
        const double Dir = Moves ? std::atan2(S.y(), S.x()) : PrevDir;
        bool Break = false;
        if (Moves && HasDir) {
            Turn += Wrap(Dir - PrevDir);
            Break = !(std::fabs(Turn) <= MaxTurn);
        }
        if (!Break) {
            const QPointF V = Points[I] - Points[AnchorI];
            const double D = std::hypot(V.x(), V.y());
            if (D > Tolerance) {
                double A = std::atan2(V.y(), V.x());
                if (Open) A = (Lo + Hi) / 2 + Wrap(A - (Lo + Hi) / 2);
                if (Open && (A < Lo || A > Hi)) Break = true;
                else {
                    const double Half = std::asin(std::min(1.0, Tolerance / D));
                    Lo = Open ? std::max(Lo, A - Half) : A - Half;
                    Hi = Open ? std::min(Hi, A + Half) : A + Half;
                    Open = true;
                }
            }
        }
        if (!Break) {
            if (Moves) {
                PrevDir = Dir;
                HasDir = true;
            }
            continue;
        }
        const size_t K = I - 1 == AnchorI ? I : I - 1;
        Out.push_back(Points[K]);
        AnchorI = K;
        Open = false;
        Turn = 0;
        const QPointF SK = Points[K] - Points[K - 1];
        if (SK.x() != 0 || SK.y() != 0) PrevDir = std::atan2(SK.y(), SK.x());
        I = K;
    }
    if (AnchorI != Points.size() - 1) Out.push_back(Points.back());
    Points.swap(Out);
}

QRect BoundsOf(const std::vector<QPointF>& P, int Margin) {
    if (P.empty()) return QRect();
    double X0 = P[0].x(), X1 = X0, Y0 = P[0].y(), Y1 = Y0;
    for (const QPointF& Q : P) {
        X0 = std::min(X0, Q.x()); X1 = std::max(X1, Q.x());
        Y0 = std::min(Y0, Q.y()); Y1 = std::max(Y1, Q.y());
    }
    auto Clamp = [](double V) { return int(std::clamp(V, -1.0e8, 1.0e8)); };
    return QRect(QPoint(Clamp(std::floor(X0)) - Margin, Clamp(std::floor(Y0)) - Margin),
                 QPoint(Clamp(std::ceil(X1)) + Margin, Clamp(std::ceil(Y1)) + Margin));
}

}  // namespace Raster

// ---- Paints ----

using Raster::HatchBit;
using Raster::PosMod;

bool TPaint::ColorAt(int X, int Y, COLORREF& C) const {
    if (Kind == Solid || !BrushObj) {
        C = Color;
        return true;
    }
    const TGdiBrush* B = BrushObj;
    switch (B->Style) {
    case BS_SOLID: C = B->DCBrush ? Color : B->Color; return true;
    case BS_HATCHED:
        if (HatchBit(B->Hatch, X - Origin.x(), Y - Origin.y())) {
            C = B->Color;
            return true;
        }
        if (!Opaque) return false;
        C = BkColor;
        return true;
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT:
    case BS_PATTERN8X8: {
        if (B->Pattern.isNull()) {
            C = 0;
            return true;
        }
        QRgb P = B->Pattern.pixel(PosMod(X - Origin.x(), B->Pattern.width()), PosMod(Y - Origin.y(), B->Pattern.height()));
        if (B->MonoPattern) C = (P & 0xFFFFFF) ? BkColor : TextColor;
        else C = QRgbToColorRef(P);
        return true;
    }
    default: return false;
    }
}

TPaint SolidPaint(COLORREF C) {
    TPaint P;
    P.Kind = TPaint::Solid;
    P.Color = C & 0xFFFFFF;
    return P;
}

TPaint BrushPaint(TDeviceContext* D, const TGdiBrush* B) {
    TPaint P;
    P.Kind = TPaint::Brush;
    P.BrushObj = B;
    P.TextColor = D->S.TextColor;
    P.BkColor = D->S.BkColor;
    P.Opaque = D->S.BkMode != TRANSPARENT;
    P.Origin = QPoint(D->S.BrushOrg.X, D->S.BrushOrg.Y);
    P.Color = B && B->DCBrush ? D->S.DCBrushColor : (B ? B->Color : 0);
    return P;
}

