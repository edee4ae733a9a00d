/*
 * Draws button faces, glyphs and cell-spaced text, builds cursors and icons, and offers a few
 * control helpers. The button routines paint a face, shrink a rectangle ring by ring and place an
 * arrow or dots in what is left. Glyph drawing treats the bottom-left pixel as the transparent
 * colour, or derives a disabled look from the black pixels. GetImageListBitmap and MakeColorGlyph
 * return the same scratch bitmap, so a result lasts only until the next such call.
 * InitializeDrawHelpers creates the default fonts and FinalizeDrawHelpers frees them.
 */
#include "DrawHelpers.h"

#include "objects/tools/ColorHelpers.h"
#include "objects/tools/Tools.h"
#include "platform/controls/ComCtrls.h"
#include "platform/core/SysUtils.h"
#include "platform/forms/Forms.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

TFont* DefaultFontTemplate = nullptr;
TFont* DefaultTableFont = nullptr;
TFont* DefaultPrintFont = nullptr;
Word PullDownDelay = 200;
HHOOK HelpHook = nullptr;

namespace {
TBitmap* GScratch = nullptr;

// Halves go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int Rnd(double V) { return int(std::nearbyint(V)); }

// The canvas selects its font and brush only for its own drawing; the cell text below calls the
// platform directly and asks for them first.
struct TCanvasState : TCanvas {
    // Naming the member through the derived class is what makes the protected RequiredState
    // reachable for an ordinary TCanvas.
    static void Require(TCanvas* C, TSet<TCanvasStates> S) { (C->*(&TCanvasState::RequiredState))(S); }
};

void SetPenAndBrush(TCanvas* C, TColor Color) {
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetMode(pmCopy);
    C->Pen()->SetWidth(1);
    C->Pen()->SetColor(Color);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color);
}

void Face(TCanvas* C, const TRect& R) {
    SetPenAndBrush(C, clBtnFace);
    C->Rectangle(R);
}

// One ring of a 3-D frame; R shrinks by a pixel on every side.
void Ring(TCanvas* C, TRect& R, TColor TopLeft, TColor BottomRight) {
    // Right and bottom are exclusive, so a 20 by 20 rectangle at the origin has its corners at 0
    // and 19. A line leaves out its last point: the second polyline therefore starts at the top
    // right corner the first one omitted, and runs to L - 1 so that the bottom left pixel is
    // covered.
    const int L = R.Left, T = R.Top, Rt = R.Right - 1, B = R.Bottom - 1;
    C->Pen()->SetColor(TopLeft);
    C->Polyline({TPoint(L, B), TPoint(L, T), TPoint(Rt, T)});
    C->Pen()->SetColor(BottomRight);
    C->Polyline({TPoint(Rt, T), TPoint(Rt, B), TPoint(L - 1, B)});
    InflateRect(&R, -1, -1);
}

// A filled triangle in black, or in the shadow colour with its highlight line when disabled.
void Triangle(TCanvas* C, const std::vector<TPoint>& Points, TPoint HlFrom, TPoint HlTo, bool Enabled) {
    SetPenAndBrush(C, Enabled ? clBlack : clBtnShadow);
    C->Polygon(Points);
    if (Enabled) return;
    // The highlight line comes after the polygon so that it stays visible where the two meet.
    C->Pen()->SetColor(clBtnHighlight);
    C->MoveTo(HlFrom.X, HlFrom.Y);
    C->LineTo(HlTo.X, HlTo.Y);
}

void Arrow(TCanvas* C, const TRect& R, TBtnStyle Kind, bool Enabled, bool Spin) {
    const int W = R.Width(), H = R.Height();
    const int L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
    const int Cx = Rnd((L + Rt) / 2.0), M = Rnd((T + B) / 2.0);
    int Dx, Dy;
    if (Kind == btnsArrowDown || Kind == btnsArrowUp) {
        // Dx and Dy are insets from the edges. In a 16 by 16 area a normal arrow gets Dx = 4 and
        // Dy = 6 and is 4 high; a spin arrow gets Dy = 4 and is 8 high, which uses more of a low
        // button.
        Dx = Rnd(W / 4.0);
        Dy = Rnd(H / (Spin ? 4.0 : 2.6));
    } else {
        Dx = Rnd(W / 3.6);
        Dy = Rnd(H / 3.6);
    }
    switch (Kind) {
    case btnsArrowDown:
        Triangle(C, {TPoint(L + Dx, T + Dy), TPoint(Rt - Dx, T + Dy), TPoint(Cx, B - Dy)}, TPoint(Cx + 1, B - Dy + 1),
                 TPoint(Rt - Dx + 1, T + Dy), Enabled);
        break;
    case btnsArrowUp:
        Triangle(C, {TPoint(L + Dx, B - Dy), TPoint(Rt - Dx, B - Dy), TPoint(Cx, T + Dy)},
                 TPoint(L + Dx + 1, B - Dy + 1), TPoint(Rt - Dx + 1, B - Dy + 1), Enabled);
        break;
    case btnsArrowRight:
        Triangle(C, {TPoint(L + Dx, T + Dy), TPoint(Rt - Dx, M), TPoint(L + Dx, B - Dy)}, TPoint(L + Dx + 1, B - Dy + 1),
                 TPoint(Rt - Dx + 1, M + 1), Enabled);
        break;
    case BtnsArrowLeft:
        Triangle(C, {TPoint(L + Dx, M), TPoint(Rt - Dx, T + Dy), TPoint(Rt - Dx, B - Dy)}, TPoint(L + Dx + 1, M + 1),
                 TPoint(Rt - Dx + 1, B - Dy + 1), Enabled);
        break;
    default: break;
    }
}

void Dots(TCanvas* C, const TRect& R, bool Enabled) {
    const int W = R.Width(), H = R.Height();
    const int Cx = Rnd((R.Left + R.Right) / 2.0);
    const int Dx = Rnd(W / 5.0), Dy = Rnd(H / 4.0);
    const int Y = R.Bottom - Dy;
    // The third dot mirrors the first about the centre, so rounding cannot make the gaps uneven: a
    // width of 20 from 0 gives 4, 10 and 16.
    const int Xs[3] = {R.Left + Dx, Cx, 2 * Cx - R.Left - Dx};
    // A width of 20 gives S = 2 and Radius = 1, an ellipse 3 pixels across. Below a width of 10 S
    // is not positive, and each dot is a single pixel.
    const int S = int(std::trunc((W - 2) / 8.0));
    const int Radius = std::max(1, Rnd(S / 1.5));
    auto Dot = [&](int X, int Y0, TColor Color) {
        if (S <= 0) {
            C->SetPixels(X, Y0, Color);
            return;
        }
        SetPenAndBrush(C, Color);
        C->Ellipse(X - Radius, Y0 - Radius, X + Radius + 1, Y0 + Radius + 1);  // centred on the dot
    };
    // The highlight dots are drawn first, one pixel down and to the right, so the shadow dots
    // cover all but their edge.
    if (!Enabled)
        for (int X : Xs) Dot(X + 1, Y + 1, clBtnHighlight);
    for (int X : Xs) Dot(X, Y, Enabled ? clBlack : clBtnShadow);
}

QRgb BottomLeft(TBitmap* B) {
    const QImage Img = B->Image();
    // A bitmap without an image answers opaque white, as there is no pixel to read.
    return Img.isNull() ? 0xFFFFFFFFu : Img.pixel(0, Img.height() - 1);
}

// Copies a part of Source onto the canvas, leaving out the pixels of Source's bottom-left colour.
void DrawTransparent(TCanvas* Canvas, int X, int Y, int W, int H, TBitmap* Source, int SrcX, int SrcW, int SrcH) {
    // The key is read from the whole source, so a strip of several images uses the bottom-left
    // pixel of its first image for all of them.
    const COLORREF Key = QRgbToColorRef(BottomLeft(Source));
    TransparentBlt(Canvas->Handle(), X, Y, W, H, Source->Canvas()->Handle(), SrcX, 0, SrcW, SrcH, Key);
}
}  // namespace

// ---- Start-up ----

void InitializeDrawHelpers() {
    HelpHook = nullptr;
    DefaultFontTemplate = new TFont;
    DefaultFontTemplate->SetName(QStringLiteral("Courier New"));
    DefaultFontTemplate->SetSize(10);
    DefaultFontTemplate->SetStyle(TFontStyles{fsBold});
    DefaultFontTemplate->SetCharset(EASTEUROPE_CHARSET);
    DefaultTableFont = new TFont;
    DefaultTableFont->Assign(DefaultFontTemplate);
    DefaultPrintFont = new TFont;
    DefaultPrintFont->Assign(DefaultFontTemplate);
    GScratch = new TBitmap;
    PullDownDelay = 200;
}

void FinalizeDrawHelpers() {
    // The hook removes itself when it fires, so it is still installed here only if no message has
    // reached it since the request.
    if (HelpHook) UnhookWindowsHookEx(HelpHook);
    HelpHook = nullptr;
    delete GScratch;
    GScratch = nullptr;
    delete DefaultPrintFont;
    delete DefaultTableFont;
    delete DefaultFontTemplate;
    DefaultPrintFont = DefaultTableFont = DefaultFontTemplate = nullptr;
}

// ---- Help suppression ----

void SuppressNextHelpMessage() {
    // One request can be pending at a time; asking again before the hook has fired changes
    // nothing.
    if (HelpHook) return;
    HelpHook = SetWindowsHookEx(
        WH_CALLWNDPROC,
        [](int Code, WPARAM WParam, LPARAM LParam) -> LRESULT {
            // The hook works once: it uninstalls itself on its first call, whatever the message
            // is. The handle is kept in Self because HelpHook is already cleared, so that a new
            // request can be made, while CallNextHookEx still takes it.
            HHOOK Self = HelpHook;
            HelpHook = nullptr;
            UnhookWindowsHookEx(Self);
            auto* Msg = reinterpret_cast<CWPSTRUCT*>(LParam);
            if (Code < 0 || !Msg || Msg->message != WM_HELP) return CallNextHookEx(Self, Code, WParam, LParam);
            Msg->message = WM_NULL;
            // The window layer delivers the message it was sent, so the window's procedure is bypassed
            // for this one message: it takes the procedure back at once and swallows the request.
            HWND Wnd = Msg->hwnd;
            WNDPROC Previous = GetWindowProc(Wnd);
            SetWindowProc(Wnd, [Wnd, Previous](HWND W, UINT M, WPARAM WP, LPARAM LP) -> LRESULT {
                // Putting the old procedure back comes first, so the replacement handles one
                // message only; anything other than the help request or its WM_NULL form is passed
                // on unchanged.
                SetWindowProc(Wnd, Previous);
                if (M == WM_HELP || M == WM_NULL) return 0;
                return CallWindowProc(Previous, W, M, WP, LP);
            });
            return 0;
        },
        nullptr, GetCurrentThreadId());
}

// ---- Control helpers ----

void CenterInParent(TControl* Button, TControl* Parent) {
    if (!Button || !Parent) return;
    // Only the horizontal position changes. A button wider than its parent gets a negative Left
    // and sticks out equally on both sides.
    Button->SetLeft(Rnd((Parent->Width() - Button->Width()) / 2.0));
}

void ShowControlPage(TControl* Control) {
    // From the control outwards: every tab sheet on the way (the control itself included) becomes the
    // active page of its page control, which may itself sit on a sheet further out.
    for (TControl* C = Control; C; C = C->Parent())
        if (auto* Sheet = dynamic_cast<TTabSheet*>(C))
            if (TPageControl* Pages = Sheet->PageControl()) Pages->SetActivePage(Sheet);
}

void FocusControlSafe(TWinControl* Control) {
    if (!Control) return;
    try {
        // The pages are switched first, because a control on a hidden page cannot take the focus.
        ShowControlPage(Control);
        Control->SetFocus();
    } catch (Exception&) {
        // A hidden or disabled control keeps the focus where it was.
    }
}

TCustomForm* GetOwnerForm(TComponent* Control) {
    // The search follows owners, not parents, and starts above Control, so a form passed in is not
    // itself the answer; null comes back when no owner is a form.
    for (TComponent* C = Control ? Control->Owner() : nullptr; C; C = C->Owner())
        if (auto* F = dynamic_cast<TCustomForm*>(C)) return F;
    return nullptr;
}

// ---- Edit-field and spin buttons ----

void DrawEditButton(TCanvas* Canvas, const TRect& Rect, TBtnStyle Kind, bool Enabled, bool Pressed) {
    if (Kind == btnsNo || Kind == btnsSpin) return;
    TRect R = Rect;
    Face(Canvas, R);
    // Both looks use two rings, so R has shrunk by two pixels a side either way and the picture
    // keeps its place and size when the button is pressed.
    if (Pressed) {
        Ring(Canvas, R, clBtnShadow, clBtnShadow);
        Ring(Canvas, R, clBtnFace, clBtnFace);
    } else {
        Ring(Canvas, R, cl3DLight, cl3DDkShadow);
        Ring(Canvas, R, clBtnHighlight, clBtnShadow);
    }
    // The comparison in the second branch depends on the order of TBtnStyle: a kind declared after
    // BtnsArrowLeft, other than btnsDots, gets a frame without a picture.
    if (Kind == btnsDots) Dots(Canvas, R, Enabled);
    else if (Kind <= BtnsArrowLeft) Arrow(Canvas, R, Kind, Enabled, false);
}

void DrawSpinButton(TCanvas* Canvas, const TRect& Rect, TBtnStyle Kind, bool Enabled, bool Pressed) {
    if (Kind != btnsArrowDown && Kind != btnsArrowUp) return;
    TRect R = Rect;
    Face(Canvas, R);
    if (Pressed) Ring(Canvas, R, clBtnShadow, clBtnShadow);
    else Ring(Canvas, R, clBtnHighlight, clBtnShadow);
    // The arrow's area takes back one row at the top: a button 12 high leaves 10 inside the ring
    // and 11 for the arrow, whose inset is then 3.
    --R.Top;
    Arrow(Canvas, R, Kind, Enabled, true);
}

// ---- Bitmaps and glyphs ----

void DrawDisabledBitmap(TCanvas* Canvas, TPoint Point, TBitmap* Bitmap) {
    if (!Canvas || !Bitmap || Bitmap->Empty()) return;
    const int W = Bitmap->Width(), H = Bitmap->Height();
    // The monochrome copy: the black pixels of the bitmap are set, everything else clear.
    TBitmap Mono;
    Mono.SetMonochrome(true);
    Mono.SetSize(W, H);
    HDC Src = Bitmap->Canvas()->Handle();
    // Copying from colour to monochrome sets the pixels that equal the source's background colour
    // and clears the others, so black has to be the background during the copy. The old colour is
    // put back right after it.
    const COLORREF OldSrcBk = SetBkColor(Src, RGB(0, 0, 0));
    BitBlt(Mono.Canvas()->Handle(), 0, 0, W, H, Src, 0, 0, SRCCOPY);
    SetBkColor(Src, OldSrcBk);

    HDC Dc = Canvas->Handle();
    HDC M = Mono.Canvas()->Handle();
    const COLORREF OldText = GetTextColor(Dc), OldBk = GetBkColor(Dc);
    // Set bits print in the background colour, clear ones in the text colour.
    SetTextColor(Dc, RGB(255, 255, 255));
    SetBkColor(Dc, RGB(0, 0, 0));
    // MERGEPAINT inverts the source before combining it by OR: set bits arrive as black and turn
    // the target white, clear bits arrive as white and leave it alone. The copy is shifted by one
    // pixel, so after the next two steps only its lower right edge still shows.
    BitBlt(Dc, Point.X + 1, Point.Y + 1, W, H, M, 0, 0, MERGEPAINT);  // the highlight edge
    BitBlt(Dc, Point.X, Point.Y, W, H, M, 0, 0, SRCAND);              // the shape cut out in black
    // With black as the text colour, the clear bits add nothing in the OR copy, and only the area
    // just cut out in black takes the shadow colour.
    SetTextColor(Dc, RGB(0, 0, 0));
    SetBkColor(Dc, COLORREF(ColorToRGB(clBtnShadow)));
    BitBlt(Dc, Point.X, Point.Y, W, H, M, 0, 0, SRCPAINT);  // and filled with the shadow colour
    SetTextColor(Dc, OldText);
    SetBkColor(Dc, OldBk);
    Canvas->SetCopyMode(cmSrcCopy);
}

void DrawButtonGlyph(TCanvas* Canvas, const TRect& Rect, TBitmap* Glyph, bool Enabled) {
    if (!Canvas || !Glyph || Glyph->Empty()) return;
    // The glyph is taken as a row of roughly square images: 32 by 16 gives N = 2 and IW = 16. The
    // first image is the enabled look, the second the disabled one.
    const int N = std::max(1, Rnd(double(Glyph->Width()) / Glyph->Height()));
    const int IW = Rnd(double(Glyph->Width()) / N), IH = Glyph->Height();
    const int X = Rect.Left, Y = Rect.Top + Rnd((Rect.Height() - IH) / 2.0);
    // With a single image there is no disabled picture to pick, so one is derived from the black
    // pixels.
    if (!Enabled && N == 1) {
        DrawDisabledBitmap(Canvas, TPoint(X, Y), Glyph);
        return;
    }
    const int Index = Enabled ? 0 : 1;
    DrawTransparent(Canvas, X, Y, IW, IH, Glyph, Index * IW, IW, IH);
}

void DrawItemTextGlyph(TCanvas* Canvas, Integer Margin, const TRect& Rect, UINT State, Integer Alignment,
                       const String& Text, TBitmap* Glyph) {
    if (!Canvas) return;
    const bool HasGlyph = Glyph && !Glyph->Empty();
    const bool Scaled = (State & odsScaleGlyph) != 0;
    const bool Gray = (State & (ODS_GRAYED | ODS_DISABLED)) != 0;
    const int RH = Rect.Height();
    int GW = 0, GH = 0;
    if (HasGlyph) {
        // A scaled glyph is square whatever its own proportions: a row 20 high gives 14 by 14.
        if (Scaled) GW = GH = int(std::trunc(0.7 * RH));
        else GW = Glyph->Width(), GH = Glyph->Height();
    }
    // Other items keep the font colour the caller chose. The grey is not undone on return, so the
    // colour has to be chosen again before the next item.
    if (Gray) Canvas->Font()->SetColor(clGrayText);
    String S = Text;
    int TextX, GlyphX;
    if (Alignment == 1) {
        // Right alignment puts the glyph to the right of the text. With Right = 100, Margin = 4, a
        // text 30 wide and a glyph 16 wide, the text starts at 48 and the glyph at 80, leaving the
        // gap of 2.
        TextX = Rect.Right - Margin - Canvas->TextWidth(S) - (HasGlyph ? GW + 2 : 0);
        GlyphX = Rect.Right - GW - Margin;
    } else if (Alignment == 2) {
        S = Trim(S);
        const int TW = Canvas->TextWidth(S);
        if (HasGlyph) {
            // Glyph, gap and text are centred as one block: between 0 and 100 with Margin = 4, a
            // text of 30 and a glyph of 16, the text starts at 44 and the glyph at 26, so the
            // block spans 26 to 74.
            TextX = Rect.Left + Margin + GW + 2 + Rnd((Rect.Right - Rect.Left - 2 * Margin - TW - GW - 2) / 2.0);
        } else {
            TextX = Rect.Left + Rnd((Rect.Right - Rect.Left - Margin - TW) / 2.0);
        }
        GlyphX = TextX - GW - 2;
    } else {
        GlyphX = Rect.Left + Margin;
        TextX = Rect.Left + Margin + (HasGlyph ? GW + 2 : 0);
    }
    // The height comes from a fixed sample with a capital and a descender, so the vertical
    // position does not depend on the text, an empty one included.
    const int TextY = Rect.Top + (RH - Canvas->TextHeight(QStringLiteral("Wy"))) / 2;
    Canvas->TextOut(TextX, TextY, S);
    if (!HasGlyph) return;
    const int GlyphY = Rect.Top + Rnd((RH - GH) / 2.0);
    if (Gray) {
        if (!Scaled) {
            DrawDisabledBitmap(Canvas, TPoint(GlyphX, GlyphY), Glyph);
            return;
        }
        // DrawDisabledBitmap draws a bitmap at its own size, so the glyph has to be stretched into
        // a temporary bitmap beforehand.
        TBitmap Small;
        Small.SetSize(GW, GH);
        StretchBlt(Small.Canvas()->Handle(), 0, 0, GW, GH, Glyph->Canvas()->Handle(), 0, 0, Glyph->Width(),
                   Glyph->Height(), SRCCOPY);
        DrawDisabledBitmap(Canvas, TPoint(GlyphX, GlyphY), &Small);
        return;
    }
    DrawTransparent(Canvas, GlyphX, GlyphY, GW, GH, Glyph, 0, Glyph->Width(), Glyph->Height());
}

// The bitmap stays owned here and is shared by all callers: they must not delete it, and must
// finish with its contents before anything else draws into it.
TBitmap* ScratchBitmap() {
    if (!GScratch) GScratch = new TBitmap;  // before start-up (tools used on their own)
    return GScratch;
}

TBitmap* GetImageListBitmap(TCustomImageList* ImageList, Integer Index) {
    if (!ImageList) return nullptr;
    // The conversion turns -1 into 65535, so the single comparison with Count also turns away the
    // usual "no image" index.
    const Word I = Word(Index);
    if (I >= ImageList->Count()) return nullptr;
    TBitmap* B = ScratchBitmap();
    B->SetSize(ImageList->Width(), ImageList->Height());
    TCanvas* C = B->Canvas();
    C->Brush()->SetStyle(bsSolid);
    // Fuchsia marks the parts the image leaves free; where the bottom-left pixel is one of them,
    // DrawTransparent takes it as the key and leaves the background out.
    C->Brush()->SetColor(clFuchsia);
    C->FillRect(TRect(0, 0, B->Width(), B->Height()));
    ImageList->Draw(C, 0, 0, I);
    return B;
}

TBitmap* MakeColorGlyph(TColor Color, TColor DefaultColor, Integer Width, Integer Height) {
    TBitmap* B = ScratchBitmap();
    B->SetSize(Width, Height);
    TCanvas* C = B->Canvas();
    C->Brush()->SetStyle(bsSolid);
    // The surround must differ from the swatch, or the swatch would vanish with it when drawn
    // transparently; a fuchsia swatch therefore gets a white surround.
    C->Brush()->SetColor(Color == clFuchsia ? clWhite : clFuchsia);
    C->FillRect(TRect(0, 0, Width, Height));
    C->Brush()->SetColor(Color == EmptyInt ? DefaultColor : Color);
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetMode(pmCopy);
    C->Pen()->SetWidth(1);
    C->Pen()->SetColor(clBlack);
    // The rectangle stops short of the last column and row. That keeps the bottom-left pixel in
    // the surround colour, where the transparent drawing looks for its key.
    C->Rectangle(0, 0, Width - 1, Height - 1);
    return B;
}

TCursorPlanes GlyphCursorPlanes(TBitmap* Glyph, Cardinal Colors, bool CrossHair) {
    const int CX = GetSystemMetrics(SM_CXCURSOR), CY = GetSystemMetrics(SM_CYCURSOR);
    TCursorPlanes P;
    P.And = QImage(CX, CY, QImage::Format_RGB32);
    // The screen is combined with And and then with Xor. White in And with black in Xor leaves the
    // screen as it is, so the cursor starts fully transparent; white in both inverts the screen,
    // and black in And shows the Xor pixel itself.
    P.And.fill(0xFFFFFFFFu);
    P.Xor = QImage(CX, CY, QImage::Format_RGB32);
    P.Xor.fill(0xFF000000u);
    if (Glyph && !Glyph->Empty()) {
        const QImage G = Glyph->Image();
        // The glyph sits in the bottom right corner: 16 by 16 in a 32 by 32 cursor starts at (16,
        // 16). A larger glyph gives negative offsets, and its left and top parts are skipped.
        const int OX = CX - G.width(), OY = CY - G.height();
        for (int I = 0; I < 32; ++I) {
            // Bits 0 to 15 select standard colours to show solid, bits 16 to 31 the same colours
            // in a checkerboard. Bit 23, for instance, shows index 7, white, on the pixels where X
            // + Y is odd.
            if (!(Colors & (Cardinal(1) << I))) continue;
            const QRgb Target = ColorRefToQRgb(COLORREF(StandardColors[I % 16])) & 0xFFFFFF;
            for (int GY = 0; GY < G.height(); ++GY)
                for (int GX = 0; GX < G.width(); ++GX) {
                    const int X = OX + GX, Y = OY + GY;
                    if (X < 0 || Y < 0 || (G.pixel(GX, GY) & 0xFFFFFF) != Target) continue;
                    if (I >= 16 && (X + Y) % 2 == 0) continue;
                    P.Xor.setPixel(X, Y, 0xFFFFFFFFu);
                }
        }
    }
    if (CrossHair) {
        auto Line = [](QImage& Img, TPoint A, TPoint B, QRgb Color) {
            // Axis-parallel, without its last point, as LineTo draws.
            const int DX = (B.X > A.X) - (B.X < A.X), DY = (B.Y > A.Y) - (B.Y < A.Y);
            // The loop ends only on meeting B exactly, so the end points must lie on one
            // horizontal or vertical line. Equal points draw nothing.
            for (TPoint Q = A; Q != B; Q = TPoint(Q.X + DX, Q.Y + DY))
                if (Img.valid(Q.X, Q.Y)) Img.setPixel(Q.X, Q.Y, Color);
        };
        const QRgb Black = 0xFF000000u, White = 0xFFFFFFFFu;
        // The arms are cleared in And while Xor stays black, which makes them black on any screen;
        // the pixels around (7, 7) stay open.
        Line(P.And, TPoint(1, 7), TPoint(5, 7), Black);
        Line(P.And, TPoint(9, 7), TPoint(13, 7), Black);
        Line(P.And, TPoint(7, 1), TPoint(7, 5), Black);
        Line(P.And, TPoint(7, 9), TPoint(7, 13), Black);
        const TPoint Outline[] = {{6, 0},  {8, 0}, {8, 6}, {14, 6}, {14, 8}, {8, 8}, {8, 14},
                                  {6, 14}, {6, 8}, {0, 8}, {0, 6},  {6, 6},  {6, 0}};
        // Each segment leaves its end to the next one, and the first point is repeated at the end
        // of the list to close the outline. Black in And with white in Xor makes it plain white.
        for (size_t I = 0; I + 1 < std::size(Outline); ++I) {
            Line(P.And, Outline[I], Outline[I + 1], Black);
            Line(P.Xor, Outline[I], Outline[I + 1], White);
        }
    }
    return P;
}

HCURSOR CreateGlyphCursor(Integer HotX, Integer HotY, TBitmap* Glyph, Cardinal Colors, bool CrossHair) {
    const TCursorPlanes P = GlyphCursorPlanes(Glyph, Colors, CrossHair);
    const int W = P.And.width(), H = P.And.height();
    // Each row is padded to a whole number of 16-bit words: 32 pixels take 4 bytes, 33 take 6.
    const int RowBytes = ((W + 15) / 16) * 2;
    std::vector<uint8_t> And(size_t(RowBytes) * size_t(H)), Xor(And.size());
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            const size_t Byte0 = size_t(Y) * size_t(RowBytes) + size_t(X / 8);
            // The leftmost pixel is the highest bit, so X = 10 lands in byte 1 of its row with the
            // mask 0x20.
            const uint8_t Bit = uint8_t(0x80 >> (X % 8));
            if (P.And.pixel(X, Y) & 0xFFFFFF) And[Byte0] |= Bit;
            if (P.Xor.pixel(X, Y) & 0xFFFFFF) Xor[Byte0] |= Bit;
        }
    return CreateCursor(nullptr, HotX, HotY, W, H, And.data(), Xor.data());
}

TIcon* BitmapToIcon(TBitmap* Bitmap) {
    const int CX = GetSystemMetrics(SM_CXICON), CY = GetSystemMetrics(SM_CYICON);
    TBitmap Color;
    Color.SetSize(CX, CY);
    if (Bitmap && !Bitmap->Empty())
        StretchBlt(Color.Canvas()->Handle(), 0, 0, CX, CY, Bitmap->Canvas()->Handle(), 0, 0, Bitmap->Width(),
                   Bitmap->Height(), SRCCOPY);
    const QRgb Key = Bitmap && !Bitmap->Empty() ? ColorRefToQRgb(COLORREF(Bitmap->TransparentColor())) : 0xFFFFFFFFu;
    QImage Pixels = Color.Image().copy();
    QImage Mask(CX, CY, QImage::Format_RGB32);
    for (int Y = 0; Y < CY; ++Y)
        for (int X = 0; X < CX; ++X) {
            // Alpha is forced to opaque on both sides, so only the colour parts are compared.
            const bool Transparent = (Pixels.pixel(X, Y) | 0xFF000000u) == (Key | 0xFF000000u);
            Mask.setPixel(X, Y, Transparent ? 0xFFFFFFFFu : 0xFF000000u);
            // A white mask keeps the screen only if the colour pixel is black, since the two are
            // combined by XOR; any other colour would tint the background.
            if (Transparent) Pixels.setPixel(X, Y, 0xFF000000u);
        }
    ICONINFO Info{};
    Info.fIcon = TRUE;
    Info.hbmMask = CreateBitmapFromImage(Mask, 1);
    Info.hbmColor = CreateBitmapFromImage(Pixels);
    HICON Handle = CreateIconIndirect(&Info);
    // The icon holds its own copies of both bitmaps, so these two have to be deleted here.
    DeleteObject(Info.hbmMask);
    DeleteObject(Info.hbmColor);
    auto* Icon = new TIcon;
    Icon->SetHandle(Handle);
    return Icon;
}

// ---- Text in character cells ----

namespace {
// Draws text with every character in a cell of equal width, where '#' prints the character after
// it in the Symbol font. The text is split into ordinary runs and single symbols, each drawn by
// Out at the advancing X. The result is that of the last piece drawn, or -1 when nothing was
// drawn.
Integer CellText(TCanvas* Canvas, Integer X, Integer Y, Integer Len, const String& Text, TRect* Clip, UINT Options,
                 Integer CellWidth) {
    if (Len <= 0 || !Canvas) return -1;
    Len = std::min<Integer>(Len, Integer(Text.length()));
    // The default width is measured before any switch to Symbol, so all pieces share the cell of
    // the caller's font.
    if (CellWidth == 0) CellWidth = Canvas->TextWidth(QStringLiteral("W"));
    Integer Result = -1;
    auto Out = [&](const String& Piece) {
        TCanvasState::Require(Canvas, TSet<TCanvasStates>{csHandleValid, csFontValid, csBrushValid});
        const std::vector<int> Dx(size_t(Piece.length()), CellWidth);
        Result = ExtTextOut(Canvas->Handle(), X, Y, Options, Clip, Piece, Dx.data());
        X += CellWidth * Integer(Piece.length());
        // The rectangle's left edge moves along with the text, so an opaque background for the
        // next piece does not wipe out the cells already drawn. The caller's rectangle is changed
        // by this.
        if (Clip) Clip->Left = X;
    };
    const QChar Escape = QLatin1Char('#');
    for (Integer I = 0; I < Len;) {
        // The escape takes no cell: "a#bc" with cells of 10 puts a at 0, the symbol for b at 10
        // and c at 20. A '#' that is last within Len has nothing to escape and prints as itself.
        if (Text[I] == Escape && I + 1 < Len) {
            TFont* F = Canvas->Font();
            const String Name = F->Name();
            const Integer Size = F->Size();
            F->SetName(QStringLiteral("Symbol"));
            F->SetSize(Rnd(0.8 * Size));
            try {
                Out(Text.mid(I + 1, 1));
            } catch (...) {
                // The font belongs to the caller's canvas, so its name and size are restored
                // before the exception travels on.
                F->SetName(Name);
                F->SetSize(Size);
                throw;
            }
            F->SetName(Name);
            F->SetSize(Size);
            I += 2;
            continue;
        }
        Integer J = I + 1;
        while (J < Len && !(Text[J] == Escape && J + 1 < Len)) ++J;
        Out(Text.mid(I, J - I));
        I = J;
    }
    return Result;
}
}  // namespace

Integer ExtTextOutCells(TCanvas* Canvas, Integer X, Integer Y, Integer Len, const String& Text, TRect& Rect,
                        UINT Options, Integer CellWidth) {
    // Rect is passed on by address, so on return its left edge lies after the last cell drawn.
    return CellText(Canvas, X, Y, Len, Text, &Rect, Options, CellWidth);
}

Integer TextOutCells(TCanvas* Canvas, Integer X, Integer Y, Integer Len, const String& Text, Integer CellWidth) {
    return CellText(Canvas, X, Y, Len, Text, nullptr, 0, CellWidth);
}
