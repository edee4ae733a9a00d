// Recording into enhanced metafiles: the recorder driver.
//
// The DC above the driver maps, clips and realises; the recorder writes each call in the reference
// device's pixels (the metafile's own mapping stays MM_TEXT), with the objects and attributes the call
// depends on written first when they changed. Box shapes, polygons, lines, text with its advances and
// bit transfers are written as the records of the same GDI calls, so a picture played back at its own
// size gives the pixels of drawing directly; curves sampled by the DC (Beziers, paths) are written as
// lines through their samples.
#include "platform/graphics/Bmp.h"
#include "platform/graphics/DCDriver.h"
#include "platform/graphics/Fonts.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/ScreenInfo.h"

#include <QSaveFile>

#include <cstring>

#include <cmath>
#include <optional>

namespace {

// The device a recording answers GetDeviceCaps for: the reference DC's, without a drawing limit.
class TRecordTarget : public TDCTarget {
public:
    QSize Pixels{1024, 768};
    QSize MM{271, 203};
    int PpiX = 96, PpiY = 96;
    int Tech = DT_RASDISPLAY;
    QImage* Image() override { return nullptr; }
    QSize Size() const override { return Pixels; }
    QSize Resolution() const override { return Pixels; }
    QSize SizeMM() const override { return MM; }
    int LogPixelsX() const override { return PpiX; }
    int LogPixelsY() const override { return PpiY; }
    int Technology() const override { return Tech; }
    QRegion VisibleRegion() const override { return QRegion(QRect(-(1 << 28), -(1 << 28), 1 << 29, 1 << 29)); }
};

// Handle slots of the records.
enum : DWORD { hPen = 1, hBrush = 2, hFont = 3, hTempBrush = 4, hCount = 5 };

struct TPenKey {
    bool Extended = false;
    UINT Style = 0;
    int Width = 0;
    COLORREF Color = 0;
    std::vector<DWORD> UserStyle;
    bool operator==(const TPenKey&) const = default;
};

struct TBrushKey {
    UINT Style = BS_SOLID;
    COLORREF Color = 0;
    int Hatch = 0;
    qint64 Pattern = 0;  // image cache key
    bool Mono = false;
    bool operator==(const TBrushKey&) const = default;
};

QByteArray DibOf(const QImage& Image, bool Mono, QByteArray* Bits) {
    TDib D;
    D.Image = Image.convertToFormat(QImage::Format_RGB32);
    D.BitsPixel = Mono ? 1 : 32;
    if (Mono) D.Palette = {0xFF000000, 0xFFFFFFFF};
    QByteArray Packed = WritePackedDib(D);
    // Header and colour table, then the rows.
    int HeaderAndTable = 40 + (Mono ? 8 : 0);
    *Bits = Packed.mid(HeaderAndTable);
    return Packed.left(HeaderAndTable);
}

class TEmfRecorder : public TDCDriver {
public:
    TRecordTarget Target;
    TEmfWriter W;
    std::optional<TRect> Frame;
    QString Description;
    QString FileName;

    // Room for the header before the records, so that closing does not copy the picture.
    TEmfRecorder() { W.ReserveHeader(1024); }

    void Figures(TDeviceContext* D, const TFigureCall& C) override;
    void Text(TDeviceContext* D, const TTextCall& C) override;
    bool Transfer(TDeviceContext* D, const TTransferCall& C) override;
    void Region(TDeviceContext* D, const TRegionCall& C) override;
    void Pixel(TDeviceContext* D, const TPixelCall& C) override;

    // The picture, made once: the records are handed over to it, not copied.
    QByteArray Finish() {
        if (!FFinished) {
            W.SetHandleCount(hCount);
            FResult = W.TakeFinished(Frame ? &*Frame : nullptr, TSize(Target.Pixels.width(), Target.Pixels.height()),
                                     TSize(Target.MM.width(), Target.MM.height()), Description);
            FFinished = true;
        }
        return FResult;
    }

private:
    bool FFinished = false;
    QByteArray FResult;
    // What was last written.
    std::optional<TPenKey> FPen;
    std::optional<TBrushKey> FBrush;
    std::optional<LOGFONT> FFont;
    bool FFontSet = false;
    std::optional<QRegion> FClip;  // none: no clip
    bool FClipWritten = false;
    int FRop2 = R2_COPYPEN, FBkMode = OPAQUE, FFillMode = ALTERNATE, FArcDir = AD_COUNTERCLOCKWISE;
    COLORREF FText = 0, FBk = 0xFFFFFF;
    UINT FAlign = 0;
    QPoint FBrushOrg;
    // The mapping last written, and the DC of the call being written.
    bool FMapWritten = false;
    int FMapMode = MM_TEXT;
    TPoint FWO, FVO;
    TSize FWE{1, 1}, FVE{1, 1};
    TDeviceContext* FD = nullptr;

    // Coordinates are written in the DC's logical units with its mapping, as GDI records them; the
    // device values the DC computed come back exactly through the same mapping.
    void Mapping(TDeviceContext* D) {
        FD = D;
        const TDCState& S = D->S;
        const int Mode = S.MapMode == MM_TEXT ? MM_TEXT : MM_ANISOTROPIC;
        if (FMapWritten && Mode == FMapMode && S.WindowOrg == FWO && S.ViewportOrg == FVO &&
            (Mode == MM_TEXT || (S.WindowExt == FWE && S.ViewportExt == FVE)))
            return;
        if (!FMapWritten || Mode != FMapMode) W.Record(EMR_SETMAPMODE, {Mode});
        // The extents as the DC has them (isotropic adjustment done), so the mode is always anisotropic.
        if (Mode == MM_ANISOTROPIC) {
            W.Record(EMR_SETWINDOWEXTEX, {S.WindowExt.cx, S.WindowExt.cy});
            W.Record(EMR_SETVIEWPORTEXTEX, {S.ViewportExt.cx, S.ViewportExt.cy});
        }
        W.Record(EMR_SETWINDOWORGEX, {S.WindowOrg.X, S.WindowOrg.Y});
        W.Record(EMR_SETVIEWPORTORGEX, {S.ViewportOrg.X, S.ViewportOrg.Y});
        FMapWritten = true;
        FMapMode = Mode;
        FWO = S.WindowOrg;
        FVO = S.ViewportOrg;
        FWE = S.WindowExt;
        FVE = S.ViewportExt;
    }
    // The DC's world transform is not written: figures come in device units (turned shapes already as
    // outlines), and are written in page units.
    QPoint Log(QPointF P) const {
        QPointF L = FD->DeviceToPageF(P.x(), P.y());
        return QPoint(Gdi::Round(L.x()), Gdi::Round(L.y()));
    }
    // A logical length giving Device pixels along x (or y), the nearest when none does.
    int LogLength(int Device, bool Y) const {
        const double Scale = std::fabs(Y ? FD->ScaleY() : FD->ScaleX());
        const int Sign = Device < 0 ? -1 : 1;
        const int Want = std::abs(Device);
        const int Guess = Scale > 0 ? Gdi::Round(Want / Scale) : Want;
        for (int K : {0, -1, 1, -2, 2}) {
            int L = Guess + K;
            if (L >= 0 && Gdi::Round(std::fabs(L * (Y ? FD->ScaleY() : FD->ScaleX()))) == Want) return Sign * L;
        }
        return Sign * Guess;
    }

    void Attr(DWORD Type, int& Last, int Value) {
        if (Last == Value) return;
        Last = Value;
        W.Record(Type, {Value});
    }
    void Colours(COLORREF Text, COLORREF Bk) {
        if (Text != FText) {
            FText = Text;
            W.Record(EMR_SETTEXTCOLOR, {int32_t(Text)});
        }
        if (Bk != FBk) {
            FBk = Bk;
            W.Record(EMR_SETBKCOLOR, {int32_t(Bk)});
        }
    }
    void Clip(TDeviceContext* D) {
        const std::optional<QRegion>& R = D->S.ClipRgn;
        if (FClipWritten && R == FClip) return;
        FClipWritten = true;
        FClip = R;
        if (!R) {
            W.Record(EMR_EXTSELECTCLIPRGN, {0, RGN_COPY});
            return;
        }
        W.Begin(EMR_EXTSELECTCLIPRGN);
        PutRegion(*R, true);
        W.End();
    }
    // RGNDATA (with its size first when Sized, as EMR_EXTSELECTCLIPRGN has it).
    void PutRegion(const QRegion& R, bool Sized, int Mode = RGN_COPY) {
        int N = 0;
        for (auto It = R.begin(); It != R.end(); ++It) ++N;
        if (Sized) {
            W.Put32(DWORD(32 + 16 * N));
            W.PutInt(Mode);
        }
        QRect B = R.boundingRect();
        W.Put32(32);
        W.Put32(1);  // RDH_RECTANGLES
        W.Put32(DWORD(N));
        W.Put32(DWORD(16 * N));
        W.PutRect(TRect(B.left(), B.top(), B.left() + B.width(), B.top() + B.height()));
        for (const QRect& Q : R) W.PutRect(TRect(Q.left(), Q.top(), Q.left() + Q.width(), Q.top() + Q.height()));
    }
    void Bounds(TDeviceContext* D, const QRect& B) {
        QRect R = B;
        if (D->S.ClipRgn) R = R.intersected(D->S.ClipRgn->boundingRect());
        if (R.isEmpty()) return;
        W.AddBounds(TRect(R.left(), R.top(), R.right(), R.bottom()));
    }
    void Pen(TDeviceContext* D, const TDevicePen& Real) {
        TGdiPen* P = Gdi::Pen(D->S.Pen);
        TPenKey K;
        if (P) {
            K.Extended = P->Extended;
            K.Style = P->Style;
            K.Width = Real.Null ? 0 : P->Width;
            // A world transform scaled the width: written as the page width that gives the same pixels.
            if (D->HasWorld() && K.Width > 0 && !Real.Thin) K.Width = LogLength(Real.Width, false);
            K.Color = Real.Color;
            K.UserStyle = P->UserStyle;
        } else {
            K.Style = PS_NULL;
        }
        if (FPen && *FPen == K) return;
        if (FPen) {
            W.Record(EMR_SELECTOBJECT, {int32_t(ENHMETA_STOCK_OBJECT | BLACK_PEN)});
            W.Record(EMR_DELETEOBJECT, {hPen});
        }
        FPen = K;
        if (K.Extended) {
            W.Begin(EMR_EXTCREATEPEN);
            W.Put32(hPen);
            W.Put32(0);
            W.Put32(0);
            W.Put32(0);
            W.Put32(0);
            W.Put32(K.Style);
            W.Put32(DWORD(K.Width));
            W.Put32(BS_SOLID);
            W.Put32(K.Color);
            W.Put32(0);
            W.Put32(DWORD(K.UserStyle.size()));
            for (DWORD V : K.UserStyle) W.Put32(V);
            W.End();
        } else {
            W.Record(EMR_CREATEPEN, {hPen, int32_t(K.Style), K.Width, 0, int32_t(K.Color)});
        }
        W.Record(EMR_SELECTOBJECT, {hPen});
    }
    void PutBrush(DWORD Slot, const TGdiBrush* B, COLORREF Color) {
        if (B && B->Style == BS_PATTERN && !B->Pattern.isNull()) {
            QByteArray Bits, Bmi = DibOf(B->Pattern, B->MonoPattern, &Bits);
            W.Begin(B->MonoPattern ? EMR_CREATEMONOBRUSH : EMR_CREATEDIBPATTERNBRUSHPT);
            W.Put32(Slot);
            W.Put32(DIB_RGB_COLORS);
            W.Put32(32);
            W.Put32(DWORD(Bmi.size()));
            W.Put32(DWORD(32 + Bmi.size()));
            W.Put32(DWORD(Bits.size()));
            W.PutBytes(Bmi);
            W.PutBytes(Bits);
            W.End();
            return;
        }
        UINT Style = B ? B->Style : BS_SOLID;
        W.Record(EMR_CREATEBRUSHINDIRECT, {int32_t(Slot), int32_t(Style), int32_t(Color), B ? B->Hatch : 0});
    }
    static TBrushKey KeyOf(const TGdiBrush* B, COLORREF Color) {
        TBrushKey K;
        if (!B) return K;
        K.Style = B->Style;
        K.Color = Color;
        K.Hatch = B->Hatch;
        K.Pattern = B->Pattern.isNull() ? 0 : B->Pattern.cacheKey();
        K.Mono = B->MonoPattern;
        return K;
    }
    void Brush(TDeviceContext* D) {
        TGdiBrush* B = Gdi::Brush(D->S.Brush);
        COLORREF Color = B ? (B->DCBrush ? D->S.DCBrushColor : B->Color) : 0;
        TBrushKey K = KeyOf(B, Color);
        if (!(FBrush && *FBrush == K)) {
            if (FBrush) {
                W.Record(EMR_SELECTOBJECT, {int32_t(ENHMETA_STOCK_OBJECT | WHITE_BRUSH)});
                W.Record(EMR_DELETEOBJECT, {hBrush});
            }
            FBrush = K;
            PutBrush(hBrush, B, Color);
            W.Record(EMR_SELECTOBJECT, {hBrush});
        }
        Origin(QPoint(D->S.BrushOrg.X, D->S.BrushOrg.Y));
    }
    void Origin(QPoint P) {
        if (P == FBrushOrg) return;
        FBrushOrg = P;
        W.Record(EMR_SETBRUSHORGEX, {P.x(), P.y()});
    }
    // The common state of drawing calls.
    void State(TDeviceContext* D, int Rop2) {
        Mapping(D);
        Clip(D);
        Attr(EMR_SETROP2, FRop2, Rop2);
        Attr(EMR_SETBKMODE, FBkMode, D->S.BkMode);
        Colours(D->S.TextColor, D->S.BkColor);
    }
    // A brush for a paint of a region or pixel call in the temporary slot, with the paint's colours.
    void PaintBrush(const TPaint& P) {
        Colours(P.TextColor, P.BkColor);
        Attr(EMR_SETBKMODE, FBkMode, P.Opaque ? OPAQUE : TRANSPARENT);
        Origin(P.Origin);
        const TGdiBrush* B = P.Kind == TPaint::Brush ? P.BrushObj : nullptr;
        PutBrush(hTempBrush, B, P.Color);
    }
    // Points are written in 16 bits when they all fit, as GDI does (POLYGON16 and kin).
    static DWORD Small(DWORD Type) {
        switch (Type) {
        case EMR_POLYBEZIER: return EMR_POLYBEZIER16;
        case EMR_POLYGON: return EMR_POLYGON16;
        case EMR_POLYLINE: return EMR_POLYLINE16;
        case EMR_POLYBEZIERTO: return EMR_POLYBEZIERTO16;
        case EMR_POLYLINETO: return EMR_POLYLINETO16;
        case EMR_POLYPOLYLINE: return EMR_POLYPOLYLINE16;
        case EMR_POLYPOLYGON: return EMR_POLYPOLYGON16;
        default: return Type;
        }
    }
    std::vector<QPoint> Rounded(const std::vector<QPointF>& Pts) const {
        std::vector<QPoint> R;
        R.reserve(Pts.size());
        for (const QPointF& P : Pts) R.push_back(Log(P));
        return R;
    }
    void PutPoints(DWORD Type, const std::vector<std::vector<QPoint>>& Figs, bool Multi) {
        QRect B;
        bool Fits = true;
        for (const auto& F : Figs)
            for (const QPoint& P : F) {
                B = B.isNull() ? QRect(P, P) : B.united(QRect(P, P));
                Fits = Fits && P.x() >= -32768 && P.x() <= 32767 && P.y() >= -32768 && P.y() <= 32767;
            }
        W.Begin(Fits ? Small(Type) : Type);
        W.PutRect(B.isNull() ? TRect(0, 0, -1, -1) : TRect(B.left(), B.top(), B.right(), B.bottom()));
        DWORD Total = 0;
        for (const auto& F : Figs) Total += DWORD(F.size());
        if (Multi) {
            W.Put32(DWORD(Figs.size()));
            W.Put32(Total);
            for (const auto& F : Figs) W.Put32(DWORD(F.size()));
        } else {
            W.Put32(Total);
        }
        for (const auto& F : Figs)
            for (const QPoint& P : F) {
                if (Fits) {
                    W.Put16(uint16_t(int16_t(P.x())));
                    W.Put16(uint16_t(int16_t(P.y())));
                } else {
                    W.PutPoint(P.x(), P.y());
                }
            }
        W.End();
    }
    void Points(DWORD Type, const std::vector<QPointF>& Pts) { PutPoints(Type, {Rounded(Pts)}, false); }
    void Poly(DWORD Type, const std::vector<TPathFigure>& Figs) {
        std::vector<std::vector<QPoint>> L;
        for (const TPathFigure& F : Figs) L.push_back(Rounded(F.Points));
        PutPoints(Type, L, true);
    }
};

static bool IsBoxShape(TFigureKind K) {
    return K == TFigureKind::Rectangle || K == TFigureKind::Ellipse || K == TFigureKind::RoundRect ||
           K == TFigureKind::Arc || K == TFigureKind::Chord || K == TFigureKind::Pie;
}

void TEmfRecorder::Figures(TDeviceContext* D, const TFigureCall& C) {
    State(D, D->S.Rop2);
    Pen(D, C.Pen);
    if (C.Fill) {
        Brush(D);
        Attr(EMR_SETPOLYFILLMODE, FFillMode, C.Winding ? WINDING : ALTERNATE);
    }
    // Bounds as GDI keeps them: the pixels of the figure (the call's own bounds allow a margin).
    QRect Tight = C.Box;
    if (Tight.isNull() || C.Kind == TFigureKind::Polyline || C.Kind == TFigureKind::PolyPolyline ||
        C.Kind == TFigureKind::PolyBezier || C.Kind == TFigureKind::Polygon || C.Kind == TFigureKind::PolyPolygon ||
        C.Kind == TFigureKind::Path) {
        // The figures' extent (nothing: an empty box at the origin).
        double L = 0, T = 0, R = 0, B = 0;
        bool Any = false;
        for (const TPathFigure& Fig : C.Figures)
            for (const QPointF& P : Fig.Points) {
                if (!Any) {
                    L = R = P.x();
                    T = B = P.y();
                    Any = true;
                    continue;
                }
                L = std::min(L, P.x()), R = std::max(R, P.x());
                T = std::min(T, P.y()), B = std::max(B, P.y());
            }
        Tight = QRect(QPoint(int(std::floor(L)), int(std::floor(T))), QPoint(int(std::ceil(R)), int(std::ceil(B))));
    }
    if (!C.Pen.Null && !C.Pen.Thin && !C.Pen.InsideFrame) {
        int M = (C.Pen.Width + 1) / 2;
        Tight.adjust(-M, -M, M, M);
    }
    Bounds(D, Tight.intersected(C.Bounds));
    const QRect& B = C.Box;
    // The box's corners in logical units (in the order the mapping gives them), for the box shapes.
    TRect Box;
    if (IsBoxShape(C.Kind)) {
        const QPoint LA = Log(QPointF(B.left(), B.top())), LZ = Log(QPointF(B.right() + 1, B.bottom() + 1));
        Box = TRect(LA.x(), LA.y(), LZ.x(), LZ.y());
    }
    switch (C.Kind) {
    case TFigureKind::Rectangle: W.Record(EMR_RECTANGLE, {Box.Left, Box.Top, Box.Right, Box.Bottom}); return;
    case TFigureKind::Ellipse: W.Record(EMR_ELLIPSE, {Box.Left, Box.Top, Box.Right, Box.Bottom}); return;
    case TFigureKind::RoundRect:
        W.Record(EMR_ROUNDRECT, {Box.Left, Box.Top, Box.Right, Box.Bottom, LogLength(C.Corner.width(), false),
                                 LogLength(C.Corner.height(), true)});
        return;
    case TFigureKind::Arc:
    case TFigureKind::Chord:
    case TFigureKind::Pie: {
        Attr(EMR_SETARCDIRECTION, FArcDir, C.ArcDirection);
        // Radials scaled away from the centre of the box as drawn keep their direction through rounding.
        QPointF Ctr((B.left() + B.right()) / 2.0, (B.top() + B.bottom()) / 2.0);
        const double Unit = std::max({1.0, 1 / std::fabs(D->ScaleX()), 1 / std::fabs(D->ScaleY())});
        auto R = [&](QPointF P) {
            QPointF V = P - Ctr;
            double Len = std::hypot(V.x(), V.y()) * Unit;
            double K = Len > 0 ? std::max(1.0, std::min(4096.0, 1e8 / Len)) : 1;
            QPoint L = Log(Ctr + V * K);
            return TPoint(L.x(), L.y());
        };
        TPoint S = R(C.Start), E = R(C.End);
        DWORD T = C.Kind == TFigureKind::Arc ? EMR_ARC : C.Kind == TFigureKind::Chord ? EMR_CHORD : EMR_PIE;
        W.Record(T, {Box.Left, Box.Top, Box.Right, Box.Bottom, S.X, S.Y, E.X, E.Y});
        return;
    }
    case TFigureKind::Polygon:
    case TFigureKind::PolyPolygon:
        Brush(D);
        Attr(EMR_SETPOLYFILLMODE, FFillMode, C.Winding ? WINDING : ALTERNATE);
        if (C.Figures.size() == 1) Points(EMR_POLYGON, C.Figures[0].Points);
        else Poly(EMR_POLYPOLYGON, C.Figures);
        return;
    case TFigureKind::Polyline:
    case TFigureKind::PolyPolyline:
    case TFigureKind::PolyBezier:
    case TFigureKind::Path:
        if (!C.Fill) {
            // Open strokes (closed figures of a stroked path come back to their start).
            for (const TPathFigure& F : C.Figures) {
                if (!C.Curved && F.Points.size() + (F.Closed ? 1 : 0) == 2) {
                    // A line, as MoveToEx and LineTo record it (the commonest call: no copies made).
                    const QPoint A = Log(F.Points.front()), B2 = Log(F.Closed ? F.Points.front() : F.Points.back());
                    W.Record(EMR_MOVETOEX, {A.x(), A.y()});
                    W.Record(EMR_LINETO, {B2.x(), B2.y()});
                    continue;
                }
                std::vector<QPointF> Pts = F.Points;
                if (F.Closed && !Pts.empty()) Pts.push_back(Pts.front());
                Points(EMR_POLYLINE, Pts);
            }
            return;
        }
        // A filled path: the figures as a path, filled and stroked as the call says.
        W.Record(EMR_BEGINPATH, {});
        for (const TPathFigure& F : C.Figures) {
            if (F.Points.empty()) continue;
            QPoint M = Log(F.Points[0]);
            W.Record(EMR_MOVETOEX, {M.x(), M.y()});
            std::vector<QPointF> Rest(F.Points.begin() + 1, F.Points.end());
            if (!Rest.empty()) Points(EMR_POLYLINETO, Rest);
            if (F.Closed) W.Record(EMR_CLOSEFIGURE, {});
        }
        W.Record(EMR_ENDPATH, {});
        W.Record(C.Pen.Null ? EMR_FILLPATH : EMR_STROKEANDFILLPATH, {0, 0, -1, -1});
        return;
    }
}

void TEmfRecorder::Text(TDeviceContext* D, const TTextCall& C) {
    Mapping(D);
    Clip(D);
    Colours(D->S.TextColor, D->S.BkColor);
    Attr(EMR_SETBKMODE, FBkMode, C.OpaqueCells ? OPAQUE : TRANSPARENT);
    UINT Align = C.Align & ~UINT(TA_UPDATECP);
    if (Align != FAlign) {
        FAlign = Align;
        W.Record(EMR_SETTEXTALIGN, {int32_t(Align)});
    }
    // The font as selected, in logical units; its height as the em height that gives the same pixel
    // size through the mapping (a cell height would be rounded twice).
    TGdiFont* F = Gdi::Font(D->S.Font);
    LOGFONT LF = F ? F->LogFont : LOGFONT();
    if (C.Font && C.Font->Ppem > 0) LF.lfHeight = -std::abs(LogLength(C.Font->Ppem, true));
    if (C.Font) {
        // The angle as realised (a world transform turns the text).
        LF.lfOrientation += C.Font->Escapement - LF.lfEscapement;
        LF.lfEscapement = C.Font->Escapement;
    }
    if (!FFontSet || std::memcmp(&*FFont, &LF, sizeof(LF)) != 0) {
        if (FFontSet) {
            W.Record(EMR_SELECTOBJECT, {int32_t(ENHMETA_STOCK_OBJECT | SYSTEM_FONT)});
            W.Record(EMR_DELETEOBJECT, {hFont});
        }
        FFont = LF;
        FFontSet = true;
        W.Begin(EMR_EXTCREATEFONTINDIRECTW);
        W.Put32(hFont);
        for (int32_t V : {LF.lfHeight, LF.lfWidth, LF.lfEscapement, LF.lfOrientation, LF.lfWeight}) W.PutInt(V);
        for (BYTE B : {LF.lfItalic, LF.lfUnderline, LF.lfStrikeOut, LF.lfCharSet, LF.lfOutPrecision, LF.lfClipPrecision,
                       LF.lfQuality, LF.lfPitchAndFamily})
            W.PutBytes(QByteArray(1, char(B)));
        for (int I = 0; I < LF_FACESIZE; ++I) W.Put16(LF.lfFaceName[I]);
        W.End();
        W.Record(EMR_SELECTOBJECT, {hFont});
    }
    Bounds(D, C.Bounds);
    // One advance per UTF-16 unit: a character outside the BMP advances on its first unit.
    std::vector<int> Dx;
    size_t Ci = 0;
    for (qsizetype I = 0; I < C.Text.size(); ++I) {
        if (C.Text[I].isLowSurrogate() && I > 0 && C.Text[I - 1].isHighSurrogate()) {
            Dx.push_back(0);
            continue;
        }
        Dx.push_back(Ci < C.Advances.size() ? LogLength(C.Advances[Ci], false) : 0);
        ++Ci;
    }
    const QPoint Ref = Log(C.Ref);
    UINT Options = C.Options & (ETO_OPAQUE | ETO_CLIPPED | ETO_RTLREADING);
    TRect Rect;
    if (C.HasRect) {
        QPoint A = Log(QPointF(C.Rect.left(), C.Rect.top())), Z = Log(QPointF(C.Rect.right() + 1, C.Rect.bottom() + 1));
        Rect = TRect(A.x(), A.y(), Z.x(), Z.y());
    } else {
        Options &= ~UINT(ETO_OPAQUE | ETO_CLIPPED);
    }
    const QRect& B = C.Bounds;
    W.ExtTextOutW(B.isValid() ? TRect(B.left(), B.top(), B.right(), B.bottom()) : TRect(0, 0, -1, -1), Ref.x(), Ref.y(),
                  Options, Rect, C.Text, Dx);
}

bool TEmfRecorder::Transfer(TDeviceContext* D, const TTransferCall& C) {
    State(D, D->S.Rop2);
    Brush(D);  // patterns of the ROP3 code
    const QRect& Dst = C.Dest;
    const QPoint LA = Log(QPointF(Dst.left(), Dst.top())), LZ = Log(QPointF(Dst.right() + 1, Dst.bottom() + 1));
    if (!C.Source) {
        Bounds(D, C.Bounds);
        W.Begin(EMR_BITBLT);
        W.PutRect(TRect(Dst.left(), Dst.top(), Dst.right(), Dst.bottom()));
        W.PutInt(LA.x());
        W.PutInt(LA.y());
        W.PutInt(LZ.x() - LA.x());
        W.PutInt(LZ.y() - LA.y());
        W.Put32(C.Rop);
        // Source point, identity transform, colour, usage and an absent DIB.
        for (int I = 0; I < 14; ++I) W.Put32(I == 2 || I == 5 ? 0x3F800000 : 0);
        W.End();
        return true;
    }
    QImage* Pix = C.Source->Driver ? C.Source->Driver->Pixels(C.Source) : nullptr;
    if (!Pix) return false;
    QImage Part = Pix->copy(C.SourceRect);
    if (C.MirrorX || C.MirrorY) Part = Part.mirrored(C.MirrorX, C.MirrorY);
    const bool Mono = C.Source->MonoSurface();
    QByteArray Bits, Bmi = DibOf(Part, Mono, &Bits);
    Bounds(D, C.Bounds);
    const bool Transparent = C.HasTransparent;
    W.Begin(Transparent ? EMR_TRANSPARENTBLT : EMR_STRETCHBLT);
    W.PutRect(TRect(Dst.left(), Dst.top(), Dst.right(), Dst.bottom()));
    W.PutInt(LA.x());
    W.PutInt(LA.y());
    W.PutInt(LZ.x() - LA.x());
    W.PutInt(LZ.y() - LA.y());
    if (Transparent) {
        uint32_t T = C.Transparent;
        W.Put32(((T & 0xFF) << 16) | (T & 0xFF00) | ((T >> 16) & 0xFF));
    } else {
        W.Put32(C.Rop);
    }
    W.PutInt(0);
    W.PutInt(0);
    for (float V : {1.f, 0.f, 0.f, 1.f, 0.f, 0.f}) W.PutFloat(V);
    W.Put32(D->S.BkColor);
    W.Put32(DIB_RGB_COLORS);
    W.Put32(108);
    W.Put32(DWORD(Bmi.size()));
    W.Put32(DWORD(108 + Bmi.size()));
    W.Put32(DWORD(Bits.size()));
    W.PutInt(Part.width());
    W.PutInt(Part.height());
    W.PutBytes(Bmi);
    W.PutBytes(Bits);
    W.End();
    return true;
}

void TEmfRecorder::Region(TDeviceContext* D, const TRegionCall& C) {
    Clip(D);
    Bounds(D, C.Bounds);
    if (C.Rop2 == R2_NOT) {
        W.Begin(EMR_INVERTRGN);
        QRect B = C.Region.boundingRect();
        W.PutRect(TRect(B.left(), B.top(), B.right(), B.bottom()));
        W.Put32(DWORD(32 + 16 * C.Region.rectCount()));
        PutRegion(C.Region, false);
        W.End();
        return;
    }
    PaintBrush(C.Paint);
    QRect B = C.Region.boundingRect();
    if (C.Rop2 == R2_COPYPEN) {
        W.Begin(EMR_FILLRGN);
        W.PutRect(TRect(B.left(), B.top(), B.right(), B.bottom()));
        W.Put32(DWORD(32 + 16 * C.Region.rectCount()));
        W.Put32(hTempBrush);
        PutRegion(C.Region, false);
        W.End();
    } else {
        // Another ROP2: painted with the brush selected and the ROP2 set, the DC's brush put back after.
        Attr(EMR_SETROP2, FRop2, C.Rop2);
        W.Record(EMR_SELECTOBJECT, {hTempBrush});
        W.Begin(EMR_PAINTRGN);
        W.PutRect(TRect(B.left(), B.top(), B.right(), B.bottom()));
        W.Put32(DWORD(32 + 16 * C.Region.rectCount()));
        PutRegion(C.Region, false);
        W.End();
        W.Record(EMR_SELECTOBJECT, {FBrush ? int32_t(hBrush) : int32_t(ENHMETA_STOCK_OBJECT | WHITE_BRUSH)});
    }
    W.Record(EMR_DELETEOBJECT, {hTempBrush});
}

void TEmfRecorder::Pixel(TDeviceContext* D, const TPixelCall& C) {
    Mapping(D);
    Clip(D);
    Bounds(D, C.Bounds);
    if (C.Rop2 == R2_COPYPEN && C.Paint.Kind == TPaint::Solid) {
        for (const QPoint& P : C.Points) {
            QPoint L = Log(QPointF(P));
            W.Record(EMR_SETPIXELV, {L.x(), L.y(), int32_t(C.Paint.Color)});
        }
        return;
    }
    QRegion R;
    for (const QPoint& P : C.Points) R += QRect(P, QSize(1, 1));
    TRegionCall RC;
    RC.Region = R;
    RC.Paint = C.Paint;
    RC.Rop2 = C.Rop2;
    RC.Bounds = C.Bounds;
    Region(D, RC);
}

}  // namespace

std::unique_ptr<TDCDriver> MakeEmfRecorderDriver(TSize Pixels, TSize MM, const TRect* Frame) {
    auto R = std::make_unique<TEmfRecorder>();
    R->Target.Pixels = QSize(Pixels.cx, Pixels.cy);
    R->Target.MM = QSize(MM.cx, MM.cy);
    if (Frame) R->Frame = *Frame;
    return R;
}

QByteArray FinishEmfRecorderDriver(TDCDriver* Driver) {
    auto* R = dynamic_cast<TEmfRecorder*>(Driver);
    return R ? R->Finish() : QByteArray();
}

namespace {

TEmfRecorder* Recorder(HDC Dc) {
    if (GetObjectType(Dc) != OBJ_ENHMETADC) return nullptr;
    return dynamic_cast<TEmfRecorder*>(GetDCDriver(Dc));
}

}  // namespace

HDC CreateEnhMetaFile(HDC Ref, const QString& FileName, const TRect* Frame, const QString& Description) {
    if (Ref && !Gdi::DC(Ref)) return nullptr;
    auto R = std::make_unique<TEmfRecorder>();
    TRecordTarget& T = R->Target;
    if (Ref) {
        T.Pixels = QSize(GetDeviceCaps(Ref, HORZRES), GetDeviceCaps(Ref, VERTRES));
        T.MM = QSize(GetDeviceCaps(Ref, HORZSIZE), GetDeviceCaps(Ref, VERTSIZE));
        T.PpiX = GetDeviceCaps(Ref, LOGPIXELSX);
        T.PpiY = GetDeviceCaps(Ref, LOGPIXELSY);
        T.Tech = GetDeviceCaps(Ref, TECHNOLOGY);
    } else {
        const TScreenInfo& S = GetScreenInfo();
        T.Pixels = S.Size;
        T.PpiX = T.PpiY = S.PixelsPerInch;
        T.MM = QSize(int(std::lround(S.Size.width() * 25.4 / S.PixelsPerInch)),
                     int(std::lround(S.Size.height() * 25.4 / S.PixelsPerInch)));
    }
    if (T.Pixels.width() <= 0 || T.Pixels.height() <= 0) T.Pixels = QSize(1024, 768);
    if (T.MM.width() <= 0 || T.MM.height() <= 0) T.MM = QSize(271, 203);
    if (Frame) {
        // Frames are kept in the order they are given, as GDI stores them.
        R->Frame = *Frame;
    }
    R->Description = Description;
    R->FileName = FileName;
    TRecordTarget* TP = &R->Target;
    return CreateDriverDC(TP, std::move(R), OBJ_ENHMETADC);
}

HENHMETAFILE CloseEnhMetaFile(HDC Dc) {
    TEmfRecorder* R = Recorder(Dc);
    if (!R) return nullptr;
    QByteArray Bits = R->Finish();
    QString File = R->FileName;
    DeleteDC(Dc);
    if (!File.isEmpty()) {
        QSaveFile F(File);
        if (!F.open(QIODevice::WriteOnly) || F.write(Bits) != Bits.size() || !F.commit()) return nullptr;
    }
    return SetRecordedEnhMetaFileBits(Bits);
}

bool IsEnhMetaFileDC(HDC Dc) { return Recorder(Dc) != nullptr; }
