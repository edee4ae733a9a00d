// The classic look of 3-D edges, frame controls and state drawing, painted with the system colours.
#include "Raster.h"

#include <cmath>

using namespace Raster;

namespace {

void Line(HDC Dc, int X0, int Y0, int X1, int Y1, int SysColor) {
    // A one-pixel line [X0, X1) x [Y0, Y1) filled with the system colour.
    if (X1 <= X0 || Y1 <= Y0) return;
    TRect R(X0, Y0, X1, Y1);
    FillRect(Dc, &R, GetSysColorBrush(SysColor));
}

// DrawEdge can pass an inverted rectangle: two rings take 4 pixels from each direction, so a box 3
// pixels wide ends with Right one less than Left. Nothing is filled then.
void FillSys(HDC Dc, const TRect& R, int SysColor) {
    if (R.Right <= R.Left || R.Bottom <= R.Top) return;
    FillRect(Dc, &R, GetSysColorBrush(SysColor));
}

// One ring of an edge: the top-left colour on the top and left sides, the bottom-right colour on the
// bottom and right sides, which own the corners they share.
void Ring(HDC Dc, TRect& R, UINT Flags, int TopLeft, int BottomRight) {
    // For a 10 by 10 box at 0, 0 with all four sides, the top covers x 0 to 8, the left y 0 to 8,
    // the bottom x 0 to 9 and the right y 0 to 9. Without a right side the top line runs the full
    // width, since no other line owns that corner.
    if (Flags & BF_TOP) Line(Dc, R.Left, R.Top, R.Right - ((Flags & BF_RIGHT) ? 1 : 0), R.Top + 1, TopLeft);
    if (Flags & BF_LEFT) Line(Dc, R.Left, R.Top, R.Left + 1, R.Bottom - ((Flags & BF_BOTTOM) ? 1 : 0), TopLeft);
    if (Flags & BF_BOTTOM) Line(Dc, R.Left, R.Bottom - 1, R.Right, R.Bottom, BottomRight);
    if (Flags & BF_RIGHT) Line(Dc, R.Right - 1, R.Top, R.Right, R.Bottom, BottomRight);
    // R shrinks only at the sides drawn, so the next ring lies directly inside this one and a
    // later fill reaches the open sides.
    if (Flags & BF_LEFT) ++R.Left;
    if (Flags & BF_TOP) ++R.Top;
    if (Flags & BF_RIGHT) --R.Right;
    if (Flags & BF_BOTTOM) --R.Bottom;
}

// Paints Shape (black pixels of a monochrome image) in a colour at device offset.
void PaintShape(HDC Dc, const QImage& Shape, int X, int Y, COLORREF Color) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return;
    // Only the origin goes through the DC's mapping. The shape's pixels are then placed one to one
    // in device units, so the mapping mode and world transform move a glyph but do not scale or
    // turn it.
    QPoint P = D->ToDevice(X, Y);
    TPixelCall C;
    for (int SY = 0; SY < Shape.height(); ++SY)
        for (int SX = 0; SX < Shape.width(); ++SX)
            if ((Shape.pixel(SX, SY) & 0xFFFFFF) == 0) C.Points.emplace_back(P.x() + SX, P.y() + SY);
    // The scan visits each pixel once, which keeps TPixelCall's rule that points are unique. Rop2
    // stays at its default, so the DC's own ROP2 plays no part here.
    C.Paint = SolidPaint(Color);
    C.Bounds = QRect(P, Shape.size());
    D->Driver->Pixel(D, C);
}

// White means unpainted, so a shape starts empty. Raising the size to at least 1 by 1 gives a real
// image even for an empty or inverted rectangle.
QImage BlankShape(int W, int H) {
    QImage I(std::max(W, 1), std::max(H, 1), QImage::Format_RGB32);
    I.fill(0xFFFFFFFFu);
    return I;
}

void Dot(QImage& S, int X, int Y) {
    // Drops points outside the image, so the shape builders need no size checks: a pattern 7 wide
    // in a shape 3 wide starts at x = -2 and loses its outer columns.
    if (X >= 0 && Y >= 0 && X < S.width() && Y < S.height()) S.setPixel(X, Y, 0xFF000000u);
}

// A filled triangle arrow pointing in a direction, centred in W x H.
QImage ArrowShape(int W, int H, int Dir /*0 up, 1 down, 2 left, 3 right*/) {
    QImage S = BlankShape(W, H);
    int Size = std::min(W, H);
    // For 16 by 16, Half is (16 - 4) / 4 + 1 = 4 and Base is 7, giving rows of 7, 5, 3 and 1 dots.
    // The odd base is what leaves a single dot as the tip.
    int Half = std::max(1, (Size - 4) / 4 + 1);  // rows of the triangle
    int Base = 2 * Half - 1;
    bool Vertical = Dir < 2;
    int CX = (W - (Vertical ? Base : Half)) / 2, CY = (H - (Vertical ? Half : Base)) / 2;
    for (int I = 0; I < Half; ++I) {
        int Len = Base - 2 * I;
        for (int J = 0; J < Len; ++J) {
            switch (Dir) {
            case 0: Dot(S, CX + I + J, CY + Half - 1 - I); break;
            case 1: Dot(S, CX + I + J, CY + I); break;
            case 2: Dot(S, CX + Half - 1 - I, CY + I + J); break;
            default: Dot(S, CX + I, CY + I + J); break;
            }
        }
    }
    return S;
}

// A small pattern ('X' = dot) centred in a shape of W by H.
template <int Width, int Height>
void CentredPattern(QImage& S, int W, int H, const char* const (&Rows)[Height]) {
    int X0 = (W - Width) / 2, Y0 = (H - Height) / 2;
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X)
            if (Rows[Y][X] == 'X') Dot(S, X0 + X, Y0 + Y);
}

QImage CheckShape(int W, int H) {
    static const char* const Rows[7] = {"......X", ".....XX", "X...XXX", "XX.XXX.", "XXXXX..", ".XXX...", "..X...."};
    QImage S = BlankShape(W, H);
    CentredPattern<7, 7>(S, W, H, Rows);
    return S;
}

// A window outline of Size pixels at X0, Y0 with a two-pixel title bar.
void WindowBox(QImage& S, int X0, int Y0, int Size) {
    for (int X = 0; X < Size; ++X) {
        Dot(S, X0 + X, Y0);
        Dot(S, X0 + X, Y0 + 1);
        Dot(S, X0 + X, Y0 + Size - 1);
    }
    for (int Y = 0; Y < Size; ++Y) {
        Dot(S, X0, Y0 + Y);
        Dot(S, X0 + Size - 1, Y0 + Y);
    }
}

QImage CaptionShape(int W, int H, UINT Kind) {
    QImage S = BlankShape(W, H);
    int Size = std::min(W, H);
    // Taking off the remainder makes G even: sizes 14 and 15 both give 8. Very small buttons get
    // 4.
    int G = std::max(4, Size - 6 - (Size - 6) % 2);  // glyph box
    int X0 = (W - G) / 2, Y0 = (H - G) / 2;
    switch (Kind & 0xFF) {
    case DFCS_CAPTIONCLOSE:
        // Two strokes, each two dots wide, cross in G - 1 rows. With G = 8, row 0 has dots at 0, 1
        // and 6, 7, in row 3 both strokes meet on 3, 4, and row 6 looks like row 0 again.
        for (int I = 0; I < G - 1; ++I) {
            Dot(S, X0 + I, Y0 + I);
            Dot(S, X0 + I + 1, Y0 + I);
            Dot(S, X0 + G - 2 - I, Y0 + I);
            Dot(S, X0 + G - 1 - I, Y0 + I);
        }
        break;
    case DFCS_CAPTIONMIN:
        for (int X = 0; X < G - 2; ++X) {
            Dot(S, X0 + X, Y0 + G - 2);
            Dot(S, X0 + X, Y0 + G - 1);
        }
        break;
    case DFCS_CAPTIONMAX: WindowBox(S, X0, Y0, G); break;
    case DFCS_CAPTIONRESTORE: {
        int B = G * 2 / 3;
        WindowBox(S, X0 + G - B, Y0, B);
        WindowBox(S, X0, Y0 + G - B, B);
        break;
    }
    default: {  // help: a question mark
        static const char* const Q[7] = {".XXX.", "X...X", "....X", "...X.", "..X..", ".....", "..X.."};
        CentredPattern<5, 7>(S, W, H, Q);
        break;
    }
    }
    return S;
}

void Glyph(HDC Dc, const TRect& R, const QImage& Shape, bool Inactive, int Offset) {
    if (Inactive) {
        // The highlight copy goes first, one pixel down and right, and the shadow copy over it.
        // The light rim that remains makes the glyph look engraved; in reverse order it would
        // cover parts of the dark glyph.
        PaintShape(Dc, Shape, R.Left + 1 + Offset, R.Top + 1 + Offset, GetSysColor(COLOR_BTNHIGHLIGHT));
        PaintShape(Dc, Shape, R.Left + Offset, R.Top + Offset, GetSysColor(COLOR_BTNSHADOW));
    } else {
        PaintShape(Dc, Shape, R.Left + Offset, R.Top + Offset, GetSysColor(COLOR_BTNTEXT));
    }
}

void ButtonFace(HDC Dc, TRect& R, UINT State) {
    // DFCS_FLAT wins over pushed and checked. BF_ADJUST leaves R as the inside of the edge, where
    // callers centre their glyph: 20 by 20 becomes 18 by 18 when flat and 16 by 16 with the two
    // rings of the other styles.
    if (State & DFCS_FLAT) {
        DrawEdge(Dc, &R, BDR_SUNKENOUTER, BF_RECT | BF_FLAT | BF_MIDDLE | BF_ADJUST);
    } else if (State & (DFCS_PUSHED | DFCS_CHECKED)) {
        DrawEdge(Dc, &R, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_ADJUST);
    } else {
        DrawEdge(Dc, &R, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    }
}

}  // namespace

BOOL DrawEdge(HDC Dc, TRect* Rc, UINT Edge, UINT Flags) {
    if (!Gdi::DC(Dc) || !Rc) return FALSE;
    TRect R = *Rc;
    // Each ring is chosen on its own and may be absent. With both bits of a pair set, the mono and
    // flat branches still draw that ring, while the shaded branch matches neither value and draws
    // none.
    UINT Outer = Edge & BDR_OUTER, Inner = Edge & BDR_INNER;
    if (Flags & BF_DIAGONAL) {
        // A diagonal edge: one line in the outer colour from corner to corner.
        int C = Outer == BDR_SUNKENOUTER ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW;
        HPEN P = CreatePen(PS_SOLID, 1, GetSysColor(C));
        HGDIOBJ Old = SelectObject(Dc, P);
        // BF_TOP and BF_RIGHT name the corner where the line ends; it starts at the opposite one.
        // This branch returns before the fill and adjust steps, so *Rc keeps its value.
        bool EndTop = Flags & BF_TOP, EndRight = Flags & BF_RIGHT;
        MoveToEx(Dc, EndRight ? R.Left : R.Right - 1, EndTop ? R.Bottom - 1 : R.Top, nullptr);
        LineTo(Dc, EndRight ? R.Right - 1 : R.Left, EndTop ? R.Top : R.Bottom - 1);
        SelectObject(Dc, Old);
        DeleteObject(P);
        return TRUE;
    }
    if (Flags & BF_MONO) {
        if (Outer) Ring(Dc, R, Flags, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
        if (Inner) Ring(Dc, R, Flags, COLOR_WINDOW, COLOR_WINDOW);
    } else if (Flags & BF_FLAT) {
        if (Outer) Ring(Dc, R, Flags, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
        if (Inner) Ring(Dc, R, Flags, COLOR_BTNFACE, COLOR_BTNFACE);
    } else {
        // BF_SOFT swaps the top-left colours of the outer and inner ring and leaves the
        // bottom-right ones alone. The outer ring has to come first, because Ring shrinks R and so
        // decides where the inner one goes.
        bool Soft = Flags & BF_SOFT;
        if (Outer == BDR_RAISEDOUTER) Ring(Dc, R, Flags, Soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW);
        else if (Outer == BDR_SUNKENOUTER) Ring(Dc, R, Flags, Soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
        if (Inner == BDR_RAISEDINNER) Ring(Dc, R, Flags, Soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
        else if (Inner == BDR_SUNKENINNER) Ring(Dc, R, Flags, Soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    }
    if (Flags & BF_MIDDLE) FillSys(Dc, R, (Flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE);
    if (Flags & BF_ADJUST) *Rc = R;
    return TRUE;
}

BOOL DrawFrameControl(HDC Dc, TRect* Rc, UINT Type, UINT State) {
    if (!Gdi::DC(Dc) || !Rc) return FALSE;
    TRect R = *Rc;
    bool Inactive = State & DFCS_INACTIVE;
    int Press = (State & DFCS_PUSHED) && !(State & DFCS_FLAT) ? 1 : 0;
    switch (Type) {
    case DFC_BUTTON: {
        UINT Kind = State & 0xFF;
        // This bit is tested first, and push buttons are the one kind that honours
        // DFCS_ADJUSTRECT. A button that passes neither this test nor the radio test is drawn as a
        // check box.
        if (Kind & DFCS_BUTTONPUSH) {
            ButtonFace(Dc, R, State);
            if (State & DFCS_ADJUSTRECT) *Rc = R;
            return TRUE;
        }
        if (Kind & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK)) {
            int S = std::min(std::min(R.Width(), R.Height()), 12);
            TRect B(R.Left + (R.Width() - S) / 2, R.Top + (R.Height() - S) / 2, 0, 0);
            B.Right = B.Left + S;
            B.Bottom = B.Top + S;
            auto Circle = [&](const TRect& C, int Sys, bool Fill) {
                HPEN P = CreatePen(PS_SOLID, 1, GetSysColor(Sys));
                HBRUSH Br = Fill ? CreateSolidBrush(GetSysColor(Sys)) : static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
                HGDIOBJ OP = SelectObject(Dc, P), OB = SelectObject(Dc, Br);
                Ellipse(Dc, C.Left, C.Top, C.Right, C.Bottom);
                // Pen and brush leave the DC before they are deleted. The null brush is a shared
                // stock object, so only a brush created here is deleted.
                SelectObject(Dc, OP);
                SelectObject(Dc, OB);
                DeleteObject(P);
                if (Fill) DeleteObject(Br);
            };
            auto HalfArc = [&](const TRect& C, int Sys, bool TopLeft) {
                HPEN P = CreatePen(PS_SOLID, 1, GetSysColor(Sys));
                HGDIOBJ OP = SelectObject(Dc, P);
                // Running counterclockwise from top right to bottom left gives the upper-left
                // half, and swapping the two points gives the other half. This counts on the DC's
                // arc direction being counterclockwise.
                if (TopLeft) Arc(Dc, C.Left, C.Top, C.Right, C.Bottom, C.Right, C.Top, C.Left, C.Bottom);
                else Arc(Dc, C.Left, C.Top, C.Right, C.Bottom, C.Left, C.Bottom, C.Right, C.Top);
                SelectObject(Dc, OP);
                DeleteObject(P);
            };
            if (Kind & DFCS_BUTTONRADIOMASK) {
                Circle(B, COLOR_WINDOWTEXT, true);
                return TRUE;
            }
            Circle(B, (Inactive || (State & DFCS_PUSHED)) ? COLOR_BTNFACE : COLOR_WINDOW, true);
            HalfArc(B, COLOR_BTNSHADOW, true);
            HalfArc(B, COLOR_BTNHIGHLIGHT, false);
            TRect In(B.Left + 1, B.Top + 1, B.Right - 1, B.Bottom - 1);
            HalfArc(In, COLOR_3DDKSHADOW, true);
            HalfArc(In, COLOR_3DLIGHT, false);
            if (State & DFCS_CHECKED) {
                // With S = 12 a third is 4, so the dot takes the middle 4 by 4 pixels.
                int C = S / 3;
                TRect DotR(B.Left + C, B.Top + C, B.Right - C, B.Bottom - C);
                Circle(DotR, Inactive ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT, true);
            }
            return TRUE;
        }
        // Check box: a 13 x 13 sunken box.
        int S = std::min(std::min(R.Width(), R.Height()), 13);
        TRect B(R.Left + (R.Width() - S) / 2, R.Top + (R.Height() - S) / 2, 0, 0);
        B.Right = B.Left + S;
        B.Bottom = B.Top + S;
        // None of these edges asks for BF_MIDDLE, because the inside gets the window or face
        // colour below. B shrinks to that inside: from 13 to 11 pixels with one ring and to 9 with
        // two.
        if (State & DFCS_FLAT) DrawEdge(Dc, &B, BDR_SUNKENOUTER, BF_RECT | BF_FLAT | BF_ADJUST);
        else if (State & DFCS_MONO) DrawEdge(Dc, &B, BDR_SUNKENOUTER, BF_RECT | BF_MONO | BF_ADJUST);
        else DrawEdge(Dc, &B, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        FillSys(Dc, B, (Inactive || (State & DFCS_PUSHED)) ? COLOR_BTNFACE : COLOR_WINDOW);
        if (State & DFCS_CHECKED) {
            QImage Shape = CheckShape(B.Width(), B.Height());
            PaintShape(Dc, Shape, B.Left, B.Top, GetSysColor(Inactive ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT));
        }
        return TRUE;
    }
    case DFC_CAPTION: {
        ButtonFace(Dc, R, State);
        Glyph(Dc, R, CaptionShape(R.Width(), R.Height(), State), Inactive, Press);
        return TRUE;
    }
    case DFC_SCROLL: {
        UINT Kind = State & 0xFF;
        if (Kind == DFCS_SCROLLSIZEGRIP || Kind == DFCS_SCROLLSIZEGRIPRIGHT) {
            FillSys(Dc, R, COLOR_BTNFACE);
            // Three pairs of diagonal lines in the bottom-right corner.
            int S = std::min(R.Width(), R.Height());
            for (int I = 0; I < 3; ++I) {
                // Groups repeat every 4 pixels: one highlight line, two shadow lines and one left
                // in the face colour. In a 13 by 13 box at 0, 0 the first group lies on x + y =
                // 12, 13 and 14, and the next starts at 16.
                int Off = I * 4;
                HPEN H = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
                HPEN Sh = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
                HGDIOBJ Old = SelectObject(Dc, H);
                MoveToEx(Dc, R.Right - 1, R.Bottom - S + Off, nullptr);
                LineTo(Dc, R.Right - S + Off - 1, R.Bottom);
                SelectObject(Dc, Sh);
                for (int T = 1; T <= 2; ++T) {
                    MoveToEx(Dc, R.Right - 1, R.Bottom - S + Off + T, nullptr);
                    LineTo(Dc, R.Right - S + Off + T - 1, R.Bottom);
                }
                SelectObject(Dc, Old);
                DeleteObject(H);
                DeleteObject(Sh);
            }
            return TRUE;
        }
        ButtonFace(Dc, R, State);
        int Dir = Kind == DFCS_SCROLLUP ? 0 : Kind == DFCS_SCROLLLEFT ? 2 : Kind == DFCS_SCROLLRIGHT ? 3 : 1;
        Glyph(Dc, R, ArrowShape(R.Width(), R.Height(), Dir), Inactive, Press);
        return TRUE;
    }
    case DFC_MENU:
    case DFC_POPUPMENU: {
        // Menu glyphs are black on white, for use as masks.
        FillRect(Dc, &R, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        UINT Kind = State & 0xFF;
        QImage Shape;
        if (Kind == DFCS_MENUCHECK) {
            Shape = CheckShape(R.Width(), R.Height());
        } else if (Kind == DFCS_MENUBULLET) {
            Shape = BlankShape(R.Width(), R.Height());
            int C = std::min(R.Width(), R.Height()) / 3;
            for (int Y = 0; Y < R.Height(); ++Y)
                for (int X = 0; X < R.Width(); ++X) {
                    // For even sizes the centre falls between pixels, which keeps the dot
                    // symmetric. For 16 by 16 it is 7.5, C is 5 and the limit 12.5, so the offsets
                    // 3.5, 0.5 and 2.5, 2.5 are just inside.
                    double DX = X - (R.Width() - 1) / 2.0, DY = Y - (R.Height() - 1) / 2.0;
                    if (DX * DX + DY * DY <= C * C / 2.0) Dot(Shape, X, Y);
                }
        } else {
            Shape = ArrowShape(R.Width(), R.Height(), 3);
        }
        PaintShape(Dc, Shape, R.Left, R.Top, RGB(0, 0, 0));
        return TRUE;
    }
    default: return FALSE;
    }
}

BOOL DrawState(HDC Dc, HBRUSH Brush, const QString* Text, uintptr_t Data, int X, int Y, int W, int H, UINT Flags) {
    TDeviceContext* D = Gdi::DC(Dc);
    if (!D) return FALSE;
    UINT Kind = Flags & 0x000F;
    bool IsText = Kind == DST_TEXT || Kind == DST_PREFIXTEXT;
    if (IsText && !Text) return FALSE;
    // A zero width or height asks for the item's own size, and only the missing one is filled in.
    // Prefix text is measured with its prefixes processed, so a prefix ampersand adds no width.
    if (W == 0 || H == 0) {
        if (IsText) {
            TRect R(0, 0, 0, 0);
            DrawText(Dc, *Text, &R, DT_CALCRECT | DT_SINGLELINE | (Kind == DST_TEXT ? DT_NOPREFIX : 0u));
            if (W == 0) W = R.Width();
            if (H == 0) H = R.Height();
        } else if (Kind == DST_BITMAP) {
            TGdiBitmap* B = Gdi::Bitmap(reinterpret_cast<HBITMAP>(Data));
            if (!B) return FALSE;
            if (W == 0) W = B->Image.width();
            if (H == 0) H = B->Image.height();
        } else if (Kind == DST_ICON) {
            ICONINFO II;
            if (!GetIconInfo(reinterpret_cast<HICON>(Data), &II)) return FALSE;
            TGdiBitmap* M = Gdi::Bitmap(II.hbmMask);
            if (W == 0) W = M->Image.width();
            if (H == 0) H = M->Image.height();
            // GetIconInfo hands out bitmaps that the caller owns, so both are deleted once the
            // size is read.
            DeleteObject(II.hbmMask);
            DeleteObject(II.hbmColor);
        }
    }
    if (W <= 0 || H <= 0) return TRUE;
    UINT State = Flags & 0xFFF0;
    // Renders the item in its own colours at (PX, PY) on a DC.
    auto Render = [&](HDC Target, int PX, int PY) {
        if (IsText) {
            TRect R(PX, PY, PX + W, PY + H);
            UINT Fmt = DT_SINGLELINE | DT_NOCLIP;
            if (Kind == DST_TEXT) Fmt |= DT_NOPREFIX;
            if (State & DSS_HIDEPREFIX) Fmt |= DT_HIDEPREFIX;
            if (State & DSS_PREFIXONLY) Fmt |= DT_PREFIXONLY;
            if (State & DSS_RIGHT) Fmt |= DT_RIGHT;
            DrawText(Target, *Text, &R, Fmt);
        } else if (Kind == DST_BITMAP) {
            HDC Mem = CreateCompatibleDC(Target);
            HGDIOBJ Old = SelectObject(Mem, reinterpret_cast<HBITMAP>(Data));
            BitBlt(Target, PX, PY, W, H, Mem, 0, 0, SRCCOPY);
            SelectObject(Mem, Old);
            DeleteDC(Mem);
        } else if (Kind == DST_ICON) {
            DrawIconEx(Target, PX, PY, reinterpret_cast<HICON>(Data), W, H, 0, nullptr, DI_NORMAL);
        }
    };
    if (!(State & (DSS_DISABLED | DSS_MONO | DSS_UNION))) {
        Render(Dc, X, Y);
        return TRUE;
    }
    // The item's shape: its non-white pixels drawn on a white monochrome bitmap.
    HDC Mem = CreateCompatibleDC(Dc);
    HBITMAP Bmp = CreateBitmap(W, H, 1, 1, nullptr);
    HGDIOBJ Old = SelectObject(Mem, Bmp);
    TRect All(0, 0, W, H);
    FillRect(Mem, &All, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // A new memory DC starts with the system font; the caller's font is needed for the shape to
    // match the size measured above.
    HGDIOBJ OldFont = SelectObject(Mem, D->S.Font);
    SetTextColor(Mem, RGB(0, 0, 0));
    SetBkMode(Mem, TRANSPARENT);
    if (Kind == DST_BITMAP) {
        // Colour to monochrome: white stays white, everything else becomes the shape.
        HDC Src = CreateCompatibleDC(Dc);
        HGDIOBJ OS = SelectObject(Src, reinterpret_cast<HBITMAP>(Data));
        // Going from colour to one bit compares with the source's background colour: pixels equal
        // to it turn white, the others black.
        SetBkColor(Src, RGB(255, 255, 255));
        BitBlt(Mem, 0, 0, W, H, Src, 0, 0, SRCCOPY);
        SelectObject(Src, OS);
        DeleteDC(Src);
    } else {
        Render(Mem, 0, 0);
    }
    // The deep copy has to be taken before Bmp is deleted, because PaintShape reads the shape
    // afterwards.
    QImage Shape = BitmapImage(Bmp)->copy();
    SelectObject(Mem, OldFont);
    SelectObject(Mem, Old);
    DeleteDC(Mem);
    DeleteObject(Bmp);
    // Disabled wins over mono, and mono over union. The highlight copy goes under the shadow copy,
    // as in Glyph.
    if (State & DSS_DISABLED) {
        PaintShape(Dc, Shape, X + 1, Y + 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        PaintShape(Dc, Shape, X, Y, GetSysColor(COLOR_BTNSHADOW));
    } else if (State & DSS_MONO) {
        // Without a usable brush the shape takes the DC's text colour.
        TGdiBrush* B = Gdi::Brush(Brush);
        PaintShape(Dc, Shape, X, Y, B ? B->Color : GetTextColor(Dc));
    } else {
        Render(Dc, X, Y);
        // Every other pixel of the shape in the highlight colour.
        QImage Half = Shape;
        // Whitens the dots whose x + y is odd, counted from the item's corner, so the item painted
        // above shows through in a checkerboard.
        for (int YY = 0; YY < Half.height(); ++YY)
            for (int XX = 0; XX < Half.width(); ++XX)
                if ((XX + YY) & 1) Half.setPixel(XX, YY, 0xFFFFFFFFu);
        PaintShape(Dc, Half, X, Y, GetSysColor(COLOR_HIGHLIGHT));
    }
    return TRUE;
}
