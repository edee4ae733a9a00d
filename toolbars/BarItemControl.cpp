/*
 * Gives bar items their visible form: sizes, painting, selection, clicks and keys for buttons,
 * edits, combos and sub-menu openers. A control reaches its item, manager and window through the
 * link given to SetItemLink; the Calc methods supply sizes, and Draw paints into the window's
 * canvas. ControlClick calls Press and then Click, while Activate and Deactivate open and close
 * what hangs on the control. Handlers run on the way may destroy the control or its window, so the
 * code keeps locals and asks IsBarControlAlive and HasControl before it goes on.
 */
#include "BarItemControl.h"

#include "BarHelpers.h"
#include "BarItems.h"
#include "BarLinks.h"
#include "BarManager.h"
#include "BarPopupMenu.h"
#include "BarRegistry.h"
#include "BarWindows.h"
#include "Bars.h"

#include "platform/controls/ControlMessages.h"

// The keyboard hook's handling of a key an in-place edit hands on (toolbars/BarWindows.cpp).
LRESULT BarKeyFromInPlaceEdit(WPARAM Key, LPARAM KeyData);
#include "platform/forms/Forms.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/ImgList.h"

#include <algorithm>

IMPLEMENT_CLASS(TBarItemControl, TObject)
IMPLEMENT_CLASS(TBarButtonControl, TBarItemControl)
IMPLEMENT_CLASS(TBarWinControl, TBarItemControl)
IMPLEMENT_CLASS(TBarEditControl, TBarWinControl)
IMPLEMENT_CLASS(TCustomBarComboControl, TBarEditControl)
IMPLEMENT_CLASS(TBarComboControl, TCustomBarComboControl)
IMPLEMENT_CLASS(TBarSubItemControl, TBarItemControl)
IMPLEMENT_CLASS(TBarContainerItemControl, TBarSubItemControl)
IMPLEMENT_CLASS(TBarQuickCustExtButtonControl, TBarButtonControl)
IMPLEMENT_CLASS(TBarQuickCustItemControl, TBarButtonControl)
IMPLEMENT_CLASS(TSystemMenuSubItemControl, TBarSubItemControl)

namespace {
COLORREF SysRgb(int Index) { return GetSysColor(Index); }

// An empty rectangle is skipped, so callers may compute parts that vanish in a narrow item.
void FillWith(HDC Dc, TRect R, HBRUSH B) {
    if (!IsRectEmpty(&R)) FillRect(Dc, &R, B);
}
void FrameWith(HDC Dc, TRect R, HBRUSH B) {
    if (!IsRectEmpty(&R)) FrameRect(Dc, &R, B);
}
void FrameColor(HDC Dc, TRect R, int SysColor) { FrameWith(Dc, R, GetSysColorBrush(SysColor)); }

TSize Extent(HDC Dc, const String& S) {
    TSize Sz{0, 0};
    GetTextExtentPoint32(Dc, S, &Sz);
    return Sz;
}

// A filled triangle pointing down (Right false) or right, of Size pixels along its base.
void Triangle(HDC Dc, int X, int Y, int Size, bool Right, COLORREF Color) {
    HPEN Pen = CreatePen(PS_SOLID, 1, Color);
    HGDIOBJ OldPen = SelectObject(Dc, Pen);
    for (int I = 0; I < Size; ++I) {
        // LineTo leaves out the end pixel, so a line has exactly Len pixels: Size 3 gives lines of
        // 5, 3 and 1, each starting one pixel further in.
        const int Len = 2 * (Size - I) - 1;
        if (Len <= 0) break;
        if (Right) {
            MoveToEx(Dc, X + I, Y + I, nullptr);
            LineTo(Dc, X + I, Y + I + Len);
        } else {
            MoveToEx(Dc, X + I, Y + I, nullptr);
            LineTo(Dc, X + I + Len, Y + I);
        }
    }
    SelectObject(Dc, OldPen);
    DeleteObject(Pen);
}

// The arrow of drop-downs and sub-menus: grey and embossed when disabled (not flat).
void DrawArrowIn(HDC Dc, TRect R, int Size, bool Right, bool Enabled, bool Flat, COLORREF Color) {
    // The arrow's box is Size by 2 * Size - 1, turned with the direction. Size 3 pointing down is
    // 5 wide and 3 high, so in an R from 0 to 15 it begins at X 5.
    const int X = Right ? (R.Left + R.Right - Size) / 2 : (R.Left + R.Right - (2 * Size - 1)) / 2;
    const int Y = Right ? (R.Top + R.Bottom - (2 * Size - 1)) / 2 : (R.Top + R.Bottom - Size) / 2;
    if (!Enabled) {
        // The highlight copy goes first, one pixel down and right, so that the grey arrow drawn
        // over it leaves just an embossed edge.
        if (!Flat) Triangle(Dc, X + 1, Y + 1, Size, Right, SysRgb(COLOR_BTNHIGHLIGHT));
        Triangle(Dc, X, Y, Size, Right, SysRgb(COLOR_GRAYTEXT));
    } else {
        Triangle(Dc, X, Y, Size, Right, Color);
    }
}

bool IsSubMenuWindow(const TCustomBarControl* P) { return P && P->IsMenuLike(); }
}  // namespace

// ===== TBarItemControl =====

TBarItemControl::~TBarItemControl() {
    // The manager and the window both hold plain pointers to the selected control, and both must
    // let go of it before its memory is freed.
    TBarManager* M = BarManager();
    if (M && M->SelectedControl() == this) M->SetSelectedControl(nullptr);
    if (FParent && IsBarControlAlive(FParent) && FParent->Selected() == this) {
        // A control whose link is no longer shown, or whose window is being destroyed, is simply
        // deselected; otherwise the window goes through SelectAndOpen. The test below covers the
        // case that this left the control selected.
        if (!FItemLink || FItemLink->ShownIndex() < 0 || FParent->Destroying()) FParent->SetSelectedControl(nullptr);
        else FParent->SelectAndOpen(nullptr);
        if (FParent->Selected() == this) FParent->SetSelectedControl(nullptr);
    }
}

// The window is looked up here and cached, so a link that moves to another bar needs a new call. A
// link without a collection leaves the control without a parent, and Repaint and RecalcBar then do
// nothing.
void TBarItemControl::SetItemLink(TBarItemLink* Link) {
    FItemLink = Link;
    FParent = Link && Link->Links() ? BarWindowOf(Link->Links()->BarControl()) : nullptr;
}

TBarItem* TBarItemControl::Item() const { return FItemLink ? FItemLink->Item() : nullptr; }
TBarManager* TBarItemControl::BarManager() const { return FItemLink ? FItemLink->BarManager() : nullptr; }
TRect TBarItemControl::ItemRect() const { return FItemLink ? FItemLink->ItemRect : TRect(); }

// Reads the cursor and the button anew on each call instead of remembering a press. Dragging off
// the item with the button held turns the result false, and dragging back turns it true again.
bool TBarItemControl::IsPressedByMouse() const {
    if (!GetEnabled() || !FParent || !FParent->HandleAllocated()) return false;
    TPoint P;
    GetCursorPos(&P);
    ScreenToClient(FParent->Handle(), &P);
    const TRect R = ItemRect();
    return PtInRect(&R, P) && (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
}

// An item can be customized when it belongs to the same manager as its link; an item of another
// manager qualifies only if this manager carries csAncestor.
bool TBarItemControl::IsCustomizable() const {
    TBarManager* M = BarManager();
    return Item() && (Item()->BarManager() == M || (M && M->ComponentState().Contains(csAncestor)));
}

// While customizing, only items that can be customized are selectable. Otherwise having an item is
// enough, so disabled items can be selected too.
bool TBarItemControl::CanSelect() const {
    TBarManager* M = BarManager();
    if (M && M->IsCustomizing()) return IsCustomizable();
    return Item() != nullptr;
}

// The selection is dropped first, so that the item is then painted unselected.
void TBarItemControl::EnabledChanged() {
    if (!GetEnabled() && FParent && FParent->Selected() == this) FParent->SetSelectedControl(nullptr);
    Repaint();
}

// Shortcuts are painted in menu entries and widen them; on a toolbar they take no room, so the
// layout stays.
void TBarItemControl::ShortCutChanged() {
    if (IsSubMenuWindow(FParent)) RecalcBar();
}

void TBarItemControl::Repaint() {
    if (FParent && !FParent->Destroying()) FParent->DrawItem(this);
}

void TBarItemControl::RecalcBar() {
    if (FParent && !FParent->Destroying()) FParent->RebuildLayout();
}

// Press may open a menu or start an editor, and the bar may be rebuilt on the way. P is therefore
// kept in a local, and the click follows only if that window still lives and still holds this
// control.
void TBarItemControl::ControlClick(bool ByMouse) {
    if (!GetEnabled()) return;
    TCustomBarControl* P = FParent;
    Press(ByMouse);
    if (P && IsBarControlAlive(P) && P->HasControl(this)) Click(ByMouse);
}

// The click: the link is marked used, the open menus close, then the item runs. The control and its
// window may be gone once the menus are closed; only locals are used after that.
void TBarItemControl::Click(bool ByMouse) {
    (void)ByMouse;
    TCustomBarControl* P = FParent;
    if (P && P->IsMenuLike() && dynamic_cast<TBarButtonControl*>(this)) PlayMenuSound(msMenuCommand);
    // For a listed entry the base link is the one it stands for. Usage is recorded on it and, when
    // the two differ, on the control's own link as well.
    TBarItemLink* Base = FItemLink ? FItemLink->BaseLink() : nullptr;
    TBarItemLink* Own = FItemLink;
    // The control's own item runs (a listed entry's button), told the link it stands for.
    TBarItem* It = Item();
    // Both virtual methods are asked now, because after HideAllWindows there may be no object left
    // to ask.
    const bool Runs = RunsItemClick();
    const bool Closes = ClosesMenus();
    if (Closes && Base) {
        // A failure to record the usage does not keep the command from running.
        try {
            Base->MarkUsed(true);
            if (Own != Base) Own->MarkUsed(true);
        } catch (...) {
        }
    }
    // True when the control stays visible while its command runs and should look pressed: a
    // toolbar button, or a menu entry that leaves its menu open. An entry that closes its menu is
    // excluded, and so is a button with UnclickAfterDoing off.
    const bool Hold = [&] {
        const auto* B = dynamic_cast<const TBarButton*>(It);
        const bool Unclick = B ? B->UnclickAfterDoing() : true;
        return Unclick && (!Closes || (P && !P->IsMenuLike()));
    }();
    if (Hold) SetDoing(true);
    // A destructor resets the pressed look, so this also happens when the command throws. The
    // window is tested first, and Self is used only once the window confirms that it still holds
    // it.
    struct TEnd {
        bool Hold;
        TCustomBarControl* P;
        TBarItemControl* Self;
        ~TEnd() {
            if (Hold && P && IsBarControlAlive(P) && P->HasControl(Self)) Self->SetDoing(false);
        }
    } End{Hold, P, this};
    // The menus close before the item runs, so a command that shows a dialog or takes long does
    // not leave them on the screen.
    if (Closes && P && IsBarControlAlive(P)) P->HideAllWindows();
    if (Runs && It) It->ClickThrough(Base);
}

// A disabled item selected with the mouse is not shown as selected. Reached with the keyboard it
// is, so the user can see where the arrow keys have led.
bool TBarItemControl::IsSelected() const {
    return FParent && FParent->Selected() == this && (GetEnabled() || !SelectedByMouse);
}

bool TBarItemControl::ShowsHint() const { return !GetHint().isEmpty() && FParent && !FParent->IsMenuLike(); }

String TBarItemControl::GetCaption() const { return FItemLink ? FItemLink->Caption() : String(); }
bool TBarItemControl::GetEnabled() const { return Item() && Item()->GetEnabled(); }
String TBarItemControl::GetHint() const { return Item() ? Item()->Hint() : String(); }
TShortCut TBarItemControl::GetShortCut() const { return Item() ? Item()->ShortCut() : TShortCut(0); }
TBitmap* TBarItemControl::GetGlyph() const { return FItemLink ? FItemLink->Glyph() : nullptr; }

TCustomImageList* TBarItemControl::GetImages() const {
    TBarManager* M = BarManager();
    return M ? M->Images() : nullptr;
}

Integer TBarItemControl::GetImageIndex() const { return Item() ? Item()->ImageIndex() : -1; }

// An index outside the list counts as no image, so a standard toolbar button with such an index
// falls back to its caption.
bool TBarItemControl::HasListImage() const {
    TCustomImageList* IL = GetImages();
    const Integer Index = GetImageIndex();
    return IL && Index >= 0 && Index < IL->Count();
}

bool TBarItemControl::HasGlyph() const {
    TBitmap* G = GetGlyph();
    return (G && !G->Empty()) || HasListImage();
}

// The width of the band DrawMenuEntry paints at the left: the square glyph column and a 1 pixel
// strip or, in the flat style, 1 pixel of frame, the column and a 2 pixel strip. ItemHeight 20
// gives 21 and 23.
int TBarItemControl::GetMenuBandWidth() const {
    if (!IsSubMenuWindow(FParent)) return 0;
    return FParent->ItemHeight + (IsFlat() ? 3 : 1);
}

bool TBarItemControl::IsFlat() const { return BarManager() && BarManager()->IsFlat(); }
bool TBarItemControl::IsOnToolbar() const { return FParent && !FParent->IsMenuLike(); }
// A bar docked left or right is vertical, but its items are turned only when the bar is also
// rotated; the two questions must be asked separately.
bool TBarItemControl::IsOnVerticalBar() const {
    return IsOnToolbar() && (FParent->DockStyle() == dsLeft || FParent->DockStyle() == dsRight);
}
bool TBarItemControl::IsOnRotatedBar() const {
    auto* T = dynamic_cast<TBarControl*>(FParent);
    return T && T->IsRotated();
}

// Alignment counts only in windows that can align items; elsewhere the item is treated as
// left-aligned.
TBarItemAlign TBarItemControl::GetAlign() const {
    if (!Item() || !FParent || !FParent->CanAlignItems()) return iaLeft;
    return Item()->Align();
}

// A client-aligned item reports only its minimum along the bar. On a rotated bar its length runs
// downwards, so the minimum width is the height here.
int TBarItemControl::GetHeight() const {
    if (GetAlign() == iaClient && IsOnVerticalBar()) return IsOnRotatedBar() ? CalcMinWidth() : CalcMinHeight();
    return CalcHeight();
}

int TBarItemControl::GetWidth() const {
    if (GetAlign() == iaClient && !IsOnVerticalBar()) return CalcMinWidth();
    return CalcWidth();
}

// Turning the state on paints at once with UpdateWindow, since the command that follows may keep
// the message loop waiting. Turning it off needs no such push.
void TBarItemControl::SetDoing(bool Value) {
    if (FDoing == Value) return;
    FDoing = Value;
    if (!Value) Repaint();
    else if (FParent && FParent->HandleAllocated()) {
        Repaint();
        UpdateWindow(FParent->Handle());
    }
}

// ---- Painters ----

void TBarItemControl::DrawGlyph(TRect R, int PaintType, bool CaptionOnly, bool Selected, bool Down, bool Pressed,
                                bool WholeArea, bool NoMenuBand) {
    TCustomBarControl* P = FParent;
    TBarManager* M = BarManager();
    if (!P || !M) return;
    HDC Dc = P->Canvas()->Handle();
    const bool Flat = IsFlat();
    TRect Area = R;
    // Beside a caption the glyph is centred in a default-sized button at the start of R, while
    // WholeArea centres it in all of R. In a menu R is already the glyph column.
    if (!WholeArea && PaintType == ptToolbar) Area.Right = Area.Left + M->DefaultButtonWidth();
    if (!WholeArea && PaintType == ptRotated) Area.Bottom = Area.Top + M->DefaultButtonHeight();
    const bool Glyph = !CaptionOnly && HasGlyph();
    int GW = 0, GH = 0;
    if (Glyph) {
        // The item's own bitmap wins over the image list, here and in the DrawItemGlyph call
        // below. Large icons double the size, but not in menus.
        if (TBitmap* G = GetGlyph(); G && !G->Empty()) GW = G->Width(), GH = G->Height();
        else GW = GetImages()->Width(), GH = GetImages()->Height();
        if (PaintType != ptMenu && M->LargeIcons()) GW *= 2, GH *= 2;
    }
    TRect GR = Bounds(Area.Left + (Area.Width() - GW) / 2, Area.Top + (Area.Height() - GH) / 2, GW, GH);
    // The two shifts add up: a checked button held down moves its glyph by 2 pixels.
    if (!Flat && Down) OffsetRect(&GR, 1, 1);
    if (!Flat && Pressed) OffsetRect(&GR, 1, 1);
    const bool Enabled = GetEnabled();
    HBRUSH Bg;
    // The order of the tests matters: an enabled checked item takes its pressed or checked brush
    // before the selection is looked at. Outside the flat style, selection changes the background
    // only in a menu entry with neither glyph nor check.
    if (Down && Enabled) Bg = Selected ? P->PressedBrush() : P->CheckedBrush();
    else if (Selected && (Flat || (PaintType == ptMenu && !Glyph && !Down))) Bg = P->HighlightBrush();
    else if (PaintType == ptMenu && Flat && !NoMenuBand) Bg = M->FlatBackgroundBrush();
    else Bg = P->BackgroundBrush();
    // Room means that a one-pixel frame fits around the glyph: a 16 x 16 glyph needs 18 x 18. In a
    // smaller cell the background is filled to the edge and the plain frame is left out.
    const int Need = Glyph ? std::max(GW, GH) + 2 : M->GlyphSize() + 2;
    const bool Room = R.Width() >= Need && R.Height() >= Need;
    TRect Inner = R;
    if (Room) InflateRect(&Inner, -1, -1);
    if (!Glyph) {
        FillWith(Dc, Inner, Bg);
        if (PaintType == ptMenu && Down) DrawCheckMark(Dc, R);
    } else {
        TBitmap* G = GetGlyph();
        DrawItemGlyph(Dc, Bg, Inner, GR, G && !G->Empty() ? G : nullptr, GetImages(), GetImageIndex(), Enabled,
                      false, Flat, Selected, Down, COLORREF(ColorToRGB(M->ImageListBkColor())));
    }
    // In a menu, selection frames the cell only when there is a glyph and the style is not flat; a
    // checked cell is framed in either style.
    if (Down || (Selected && (PaintType != ptMenu || (Glyph && !Flat)))) {
        TRect F = R;
        if (Flat) FrameColor(Dc, F, COLOR_HIGHLIGHT);
        else DrawEdge(Dc, &F, (Down || Pressed) ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    } else if (Room) {
        // Painting the frame in the background brush wipes out a selection frame left by an
        // earlier painting.
        FrameWith(Dc, R, P->BackgroundBrush());
    }
}

// The mark is built from strokes stacked one pixel apart on a grid of U pixels, 9 U wide and 7 U
// high. U becomes 2 from 16 points on; a font height of 11 at 96 dots per inch gives 11 * 72 / 96
// = 8 points and so U 1.
void TBarItemControl::DrawCheckMark(HDC Dc, const TRect& R) {
    TCustomBarControl* P = FParent;
    const bool Flat = IsFlat();
    LOGFONT LF{};
    GetObject(P->ItemFontHandle(), sizeof(LF), &LF);
    const int Points = std::abs(int(LF.lfHeight)) * 72 / std::max(1, GetDeviceCaps(Dc, LOGPIXELSY));
    const int U = Points < 16 ? 1 : 2;
    const int X = (R.Left + R.Right - 9 * U) / 2, Y = (R.Top + R.Bottom - 7 * U) / 2;
    auto Stroke = [&](int I, COLORREF C) {
        HPEN Pen = CreatePen(PS_SOLID, 1, C);
        HGDIOBJ Old = SelectObject(Dc, Pen);
        const POINT Pts[3] = {{X + U, Y + I + 2 * U}, {X + 3 * U, Y + I + 4 * U}, {X + 8 * U, Y + I - U}};
        Polyline(Dc, Pts, 3);
        SelectObject(Dc, Old);
        DeleteObject(Pen);
    };
    auto Line = [&](int X1, int Y1, int X2, int Y2, COLORREF C) {
        HPEN Pen = CreatePen(PS_SOLID, 1, C);
        HGDIOBJ Old = SelectObject(Dc, Pen);
        MoveToEx(Dc, X1, Y1, nullptr);
        LineTo(Dc, X2, Y2);
        SelectObject(Dc, Old);
        DeleteObject(Pen);
    };
    if (GetEnabled()) {
        // A black mark would vanish on a black button face, so there it turns white.
        const COLORREF Mark = SysRgb(COLOR_BTNFACE) == RGB(0, 0, 0) ? RGB(255, 255, 255) : RGB(0, 0, 0);
        int I = 0;
        if (!Flat)
            for (int K = 0; K < U; ++K) Stroke(I++, RGB(192, 192, 192));
        for (int K = 0; K < 2 * U; ++K) Stroke(I++, Mark);
        if (!Flat) {
            const COLORREF Opp = Mark == RGB(0, 0, 0) ? RGB(255, 255, 255) : RGB(0, 0, 0);
            for (int K = 0; K < U; ++K) Stroke(I++, Opp);
            Line(X + U - 1, Y + 2 * U + 1, X + U - 1, Y + 6 * U - 1, Opp);
            Line(X + 8 * U, Y - U + 2, X + 8 * U, Y + 3 * U, Opp);
        }
    } else {
        // Starting at 1 puts the disabled mark where the enabled non-flat one lies at U 1.
        for (int K = 0; K < 2 * U; ++K) Stroke(1 + K, SysRgb(COLOR_BTNSHADOW));
        if (!Flat)
            for (int J = 0; J < U; ++J) {
                Line(X + 3 * U + 1, Y + 7 * U - 1 - J, X + 9 * U, Y + U - J, SysRgb(COLOR_BTNHIGHLIGHT));
                Line(X + 4 * U, Y + 7 * U - J, X + 9 * U, Y + 2 * U - J, SysRgb(COLOR_BTNHIGHLIGHT));
            }
    }
}

// Paints the entry from left to right: a glyph column as wide as the entry is high, a narrow
// strip, then the text part. The parts meet without gaps, so nothing has to be erased beforehand.
void TBarItemControl::DrawMenuEntry(HDC Dc, TRect R, bool Down, bool ShowGlyph, bool Selected) {
    TCustomBarControl* P = FParent;
    TBarManager* M = BarManager();
    const bool Flat = IsFlat();
    if (Flat) {
        if (Selected) {
            FrameColor(Dc, R, COLOR_HIGHLIGHT);
        } else {
            // The frame of an unselected flat entry takes the colours of the two areas it crosses
            // and so does not show. An entry 22 high gets a band part 23 wide, which is what
            // GetMenuBandWidth gives for ItemHeight 20.
            TRect L = R;
            L.Right = R.Left + R.Height() + 1;
            FrameWith(Dc, L, M->FlatBackgroundBrush());
            TRect Rt = R;
            Rt.Left = L.Right - 1;
            FrameWith(Dc, Rt, P->BackgroundBrush());
        }
        InflateRect(&R, -1, -1);
    }
    TRect Col = R;
    Col.Right = R.Left + R.Height();
    const bool Glyph = HasGlyph() && ShowGlyph;
    DrawGlyph(Col, ptMenu, !Glyph, Selected, Down, false, false, false);
    TRect Strip = R;
    Strip.Left = Col.Right;
    Strip.Right = Col.Right + 1 + (Flat ? 1 : 0);
    // The strip joins the highlight, except in the non-flat style beside a glyph or check cell,
    // which has its own look; there the highlight begins with the text.
    HBRUSH SB = Selected && (Flat || (!Glyph && !Down)) ? P->HighlightBrush()
                : Flat                                  ? M->FlatBackgroundBrush()
                                                        : P->BackgroundBrush();
    FillWith(Dc, Strip, SB);
    TRect Text = R;
    Text.Left = Strip.Right;
    FillWith(Dc, Text, Selected ? P->HighlightBrush() : P->BackgroundBrush());
    Text.Left += Flat ? 8 : 2;
    DrawItemCaption(this, Dc, GetCaption(), Flat, false, false, Selected, GetEnabled(), 0, Text);
}

// Uses up the 2 pixels that the button size calculations add for a lowered button, and leaves R as
// the inside of the frame.
void TBarItemControl::DrawLoweredFrame(HDC Dc, TRect& R) {
    if (IsFlat()) FrameColor(Dc, R, COLOR_BTNSHADOW);
    else DrawEdge(Dc, &R, BDR_SUNKENOUTER, BF_RECT);
    InflateRect(&R, -1, -1);
}

// R comes back as the filled inside. The unselected state paints its border too, in the background
// brush, to remove an earlier selection frame; the fill changes only for a flat selection.
void TBarItemControl::DrawSelectionFrame(HDC Dc, TRect& R, bool Sunken, bool Selected) {
    HBRUSH Fill = FParent->BackgroundBrush();
    if (!Selected) {
        FrameWith(Dc, R, Fill);
    } else if (IsFlat()) {
        FrameColor(Dc, R, COLOR_HIGHLIGHT);
        Fill = FParent->HighlightBrush();
    } else {
        TRect E = R;
        DrawEdge(Dc, &E, Sunken ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    }
    InflateRect(&R, -1, -1);
    FillWith(Dc, R, Fill);
}

// Outside the flat style the colours stay as they are; selection is shown there by the edge the
// caller draws.
void TBarItemControl::GetArrowPartColors(bool Selected, bool Dropped, COLORREF& Color, HBRUSH& Brush) {
    Color = SysRgb(COLOR_BTNTEXT);
    Brush = FParent->BackgroundBrush();
    if (IsFlat() && Selected) {
        if (Dropped) Color = SysRgb(COLOR_HIGHLIGHTTEXT), Brush = FParent->PressedBrush();
        else Brush = FParent->HighlightBrush();
    }
}

// Measures and draws with the font already selected in Dc, so that must be set beforehand.
// Alignment is 0 for left, 1 for centre and 2 for right, or top, centre and bottom when Vertical.
// Disabled text is embossed only when it is neither selected nor flat.
void DrawItemCaption(TBarItemControl* Control, HDC Dc, const String& Caption, bool Flat, bool Clip, bool Vertical,
                     bool Selected, bool Enabled, int Alignment, TRect R) {
    (void)Control;
    const int OldMode = SetBkMode(Dc, TRANSPARENT);
    UINT Flags = DT_SINGLELINE | (Clip ? 0u : UINT(DT_NOCLIP));
    if (!Vertical) Flags |= (Alignment == 1 ? DT_CENTER : Alignment == 2 ? DT_RIGHT : DT_LEFT) | DT_VCENTER;
    String Text = Caption;
    if (Vertical) {
        // The rotated font runs the text downwards; '&' marks are dropped.
        Text = StripAccelerators(Caption);
        Flags |= DT_NOPREFIX;
        TSize Sz = Extent(Dc, Text);
        const int Off = Alignment == 0 ? 0 : Alignment == 1 ? (R.Height() - Sz.cx) / 2 : R.Height() - Sz.cx;
        // Text turned downwards lies to the left of its starting point, so that point is set half
        // a line height right of the middle: width 22 and text height 12 give an offset of 17.
        OffsetRect(&R, (R.Width() + Sz.cy) / 2, Off);
        R.Right = R.Left + R.Height();
    }
    auto Draw = [&](TRect Where, COLORREF C) {
        SetTextColor(Dc, C);
        if (Vertical) ExtTextOut(Dc, Where.Left, Where.Top, 0, nullptr, Text, nullptr);
        else DrawText(Dc, Text, &Where, Flags);
    };
    if (Enabled) {
        Draw(R, SysRgb(Selected && !Flat ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    } else if (Selected || Flat) {
        Draw(R, SysRgb(COLOR_GRAYTEXT));
    } else {
        TRect E = R;
        OffsetRect(&E, 1, 1);
        Draw(E, SysRgb(COLOR_BTNHIGHLIGHT));
        Draw(R, SysRgb(COLOR_BTNSHADOW));
    }
    SetBkMode(Dc, OldMode == TRANSPARENT ? OPAQUE : OldMode);
    SetBkMode(Dc, OPAQUE);
}

// ===== TBarButtonControl =====

TBarButtonStyle TBarButtonControl::GetButtonStyle() const {
    // An item that is not a TBarButton counts as a default button; the getters below fall back to
    // false in the same way.
    auto* B = dynamic_cast<TBarButton*>(Item());
    return B ? B->ButtonStyle() : bsDefault;
}
bool TBarButtonControl::GetDown() const {
    auto* B = dynamic_cast<TBarButton*>(Item());
    return B && B->Down();
}
bool TBarButtonControl::GetDropDownEnabled() const {
    auto* B = dynamic_cast<TBarButton*>(Item());
    return B && B->DropDownEnabled();
}
bool TBarButtonControl::GetLowered() const {
    auto* B = dynamic_cast<TBarButton*>(Item());
    return B && B->Lowered();
}
TBarPaintStyle TBarButtonControl::GetPaintStyle() const {
    TBarPaintStyle S = FItemLink ? FItemLink->PaintStyle() : psStandard;
    // A standard toolbar button without a glyph would be empty, so it shows its caption instead.
    if (S == psStandard && IsOnToolbar() && !HasGlyph()) S = psCaption;
    return S;
}

// In a menu the window decides the width. On a toolbar it is made odd, so that a centred arrow has
// a middle column; the flat style takes a pixel off again, as DrawArrowPart adds one at the left.
// A width of 11 gives 11, or 10 when flat; large icons make it 22, raised to 23.
int TBarButtonControl::GetArrowWidth() const {
    if (auto* S = dynamic_cast<TBarSubMenuControl*>(FParent)) return S->DropDownPartWidth();
    TBarManager* M = BarManager();
    if (!M) return 0;
    int W = M->ButtonArrowWidth() * (M->LargeIcons() ? 2 : 1);
    if (W % 2 == 0) ++W;
    return M->IsFlat() ? W - 1 : W;
}

// In the standard style a gained or lost glyph can switch the button between glyph and caption,
// which changes its size; the other styles need only painting.
void TBarButtonControl::GlyphChanged() {
    if (FItemLink && FItemLink->PaintStyle() == psStandard) RecalcBar();
    else Repaint();
}

// Menu entries follow the window's ItemHeight, with 2 pixels for the flat frame. On a toolbar the
// styles without a caption take the default height, while captioned ones grow with the font but do
// not fall below the default size.
int TBarButtonControl::CalcButtonHeight() const {
    TBarManager* M = BarManager();
    if (!M || !FParent) return 0;
    int H;
    if (FParent->IsMenuLike()) {
        H = FParent->ItemHeight + (IsFlat() ? 2 : 0);
    } else {
        const TBarPaintStyle S = GetPaintStyle();
        const int Def = IsOnRotatedBar() ? M->DefaultButtonWidth() : M->DefaultButtonHeight();
        H = (S == psStandard || S == psCaptionInMenu) ? M->DefaultButtonHeight() : std::max(FParent->ItemHeight, Def);
    }
    return H + (GetLowered() ? 2 : 0);
}

int TBarButtonControl::CalcButtonWidth() const {
    TBarManager* M = BarManager();
    if (!M || !FParent) return 0;
    int W;
    if (FParent->IsMenuLike()) {
        // Two item heights leave room for the glyph column and for as much at the right end.
        // Caption 50 and ItemHeight 20 give 96; a 30 pixel shortcut adds 44, making 140, and the
        // flat style brings it to 149.
        W = FParent->TextSize(StripAccelerators(GetCaption())).cx + 2 * FParent->ItemHeight + 6;
        if (TShortCut SC = GetShortCut()) W += FParent->TextSize(ShortCutToText(SC)).cx + FParent->ItemHeight - 6;
        if (IsFlat()) W += 9;
    } else {
        const TBarPaintStyle S = GetPaintStyle();
        if (S == psStandard || S == psCaptionInMenu) {
            W = M->DefaultButtonWidth();
        } else {
            const int Cap = FParent->TextSize(StripAccelerators(GetCaption())).cx;
            LOGFONT LF{};
            GetObject(FParent->ItemFontHandle(), sizeof(LF), &LF);
            // Font height in points at a fixed 96 dots per inch, rounded to the nearest: 13 gives
            // (936 + 48) / 96 = 10. Draw starts a lone caption at half of this, so it is the
            // margin of both ends together.
            const int Points = (std::abs(int(LF.lfHeight)) * 72 + 48) / 96;
            W = S == psCaption ? Cap + Points
                               : Cap + (IsOnRotatedBar() ? M->DefaultButtonHeight() : M->DefaultButtonWidth()) + 4;
        }
    }
    return W + (GetLowered() ? 2 : 0);
}

// On a rotated bar a captioned button lies along the bar, so its width calculation yields the
// height; CalcWidth swaps the other way. A button without a caption is not turned.
int TBarButtonControl::CalcHeight() const {
    const bool Cap = GetPaintStyle() == psCaption || GetPaintStyle() == psCaptionGlyph;
    return IsOnRotatedBar() && Cap ? CalcButtonWidth() : CalcButtonHeight();
}

int TBarButtonControl::CalcWidth() const {
    const bool Cap = GetPaintStyle() == psCaption || GetPaintStyle() == psCaptionGlyph;
    int W = IsOnRotatedBar() && Cap ? CalcButtonHeight() : CalcButtonWidth();
    // In a menu the arrow is painted within the entry's own width and adds nothing.
    if (IsOnToolbar() && GetButtonStyle() == bsDropDown) W += GetArrowWidth();
    return W;
}

// A toolbar button closes the open menus; a menu entry can keep them open through
// CloseSubMenuOnClick. Click also uses the answer to decide about the pressed look.
bool TBarButtonControl::ClosesMenus() const {
    if (IsOnToolbar()) return true;
    auto* B = dynamic_cast<TBarButton*>(Item());
    return !B || B->CloseSubMenuOnClick();
}

// A customizing window does not show its selected button as hot, yet a running command (FDoing)
// keeps the button lit in either case.
bool TBarButtonControl::IsSelected() const {
    return ((!FParent || !FParent->IsCustomizingWindow()) && TBarItemControl::IsSelected()) || FDoing;
}

bool TBarButtonControl::IsMouseOverArrow() const {
    if (!FParent || !FParent->HandleAllocated()) return false;
    TPoint P;
    GetCursorPos(&P);
    ScreenToClient(FParent->Handle(), &P);
    TRect R = ItemRect();
    R.Left = R.Right - GetArrowWidth();
    return PtInRect(&R, P);
}

bool TBarButtonControl::IsArrowPressed() const { return IsPressedByMouse() && IsMouseOverArrow(); }

// ControlClick calls Click right after this. Click returns at once while FDroppedDown is set,
// which keeps a press that opened the menu from running the command as well.
void TBarButtonControl::Press(bool ByMouse) {
    if (GetButtonStyle() == bsDropDown && ByMouse && IsArrowPressed()) DropDown(true);
    else if (IsOnToolbar() || GetButtonStyle() == bsDropDown) Repaint();
}

void TBarButtonControl::Click(bool ByMouse) {
    if (FDroppedDown) return;
    // The state flips before the item runs, so the item's handlers already see the new Down.
    if (GetButtonStyle() == bsChecked)
        if (auto* B = dynamic_cast<TBarButton*>(Item())) B->SetDown(!B->Down());
    Deactivate(true);
    TBarItemControl::Click(ByMouse);
}

// The menu's window is not stored here: it is found through the links of the item's drop-down
// menu, which may have no window at the moment.
void TBarButtonControl::Deactivate(bool Immediate) {
    TBarItemControl::Deactivate(Immediate);
    if (GetButtonStyle() == bsDropDown)
        if (auto* B = dynamic_cast<TBarButton*>(Item()); B && B->DropDownMenu())
            if (IBarWindow* W = B->DropDownMenu()->ItemLinks()->BarControl()) W->HideAll();
}

void TBarButtonControl::KeyDown(Word Key) {
    if (Key == VK_UP || Key == VK_RIGHT || Key == VK_DOWN) DropDown(false);
}

// On a toolbar Up and Down open the menu, and Left and Right stay free for the bar; in a menu it
// is Right, and Up and Down stay free.
bool TBarButtonControl::WantsKey(Word Key) const {
    if (GetButtonStyle() != bsDropDown) return false;
    return IsOnToolbar() ? (Key == VK_UP || Key == VK_DOWN) : Key == VK_RIGHT;
}

void TBarButtonControl::DropDown(bool ByMouse) {
    auto* B = dynamic_cast<TBarButton*>(Item());
    if (FDroppedDown || !GetEnabled() || !GetDropDownEnabled() || !B || !B->DropDownMenu()) return;
    // Set before anything opens, so that a second call or a click in the meantime returns early.
    FDroppedDown = true;
    if (!FActive) Activate(true);
    Repaint();
    const TRect R = ItemRect();
    TPoint P;
    // Beside a menu entry the drop-down is raised by the border, so that its first entry lines up
    // with this one. On a vertical bar it opens to the right, otherwise below.
    if (auto* S = dynamic_cast<TBarSubMenuControl*>(FParent)) P = TPoint(R.Right, R.Top - S->MenuBorderOffset());
    else if (IsOnVerticalBar()) P = TPoint(R.Right, R.Top);
    else P = TPoint(R.Left, R.Bottom);
    ::ClientToScreen(FParent->Handle(), &P);
    TCustomBarControl* Par = FParent;
    B->DropDown(P.X, P.Y, ByMouse);
    // The bar may be gone after DropDown. Only while it lives is the menu's window tied to it and
    // to this button.
    if (IsBarControlAlive(Par))
        if (auto* W = dynamic_cast<TBarSubMenuControl*>(BarWindowOf(B->DropDownMenu()->ItemLinks()->BarControl()))) {
            W->OpenerButton = this;
            W->SetParentBarControl(Par);
        }
}

// The counterpart of DropDown, without effect when no menu is open. A toolbar leaves KeyboardMode
// together with the menu.
void TBarButtonControl::CloseUp() {
    if (!FDroppedDown) return;
    FDroppedDown = false;
    if (auto* T = dynamic_cast<TBarControl*>(FParent)) T->KeyboardMode = false;
    Repaint();
}

void TBarButtonControl::DrawArrowPart(TRect R, bool Selected, int PaintType) {
    HDC Dc = FParent->Canvas()->Handle();
    const bool Flat = IsFlat();
    R.Left = R.Right - GetArrowWidth();
    COLORREF Color;
    HBRUSH Brush;
    GetArrowPartColors(Selected, FDroppedDown, Color, Brush);
    if (Flat) {
        // One pixel further left lays this frame over the button's right border, so that the two
        // do not form a double line.
        if (PaintType != ptMenu) R.Left -= 1;
        if (Selected) FrameColor(Dc, R, COLOR_HIGHLIGHT);
        else if (PaintType == ptMenu) FrameColor(Dc, R, COLOR_BTNSHADOW);
        else FrameWith(Dc, R, FParent->BackgroundBrush());
        TRect In = R;
        InflateRect(&In, -1, -1);
        FillWith(Dc, In, Brush);
    } else {
        FillWith(Dc, R, Brush);
        if (Selected) {
            TRect E = R;
            DrawEdge(Dc, &E, FDroppedDown ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        } else if (PaintType == ptMenu) {
            TRect E(R.Left - 1, R.Top, R.Left + 1, R.Bottom);
            DrawEdge(Dc, &E, EDGE_ETCHED, BF_LEFT);
        }
    }
    const bool Enabled = GetEnabled() && GetDropDownEnabled();
    TRect A = R;
    if (PaintType == ptMenu) {
        if (FDroppedDown && !Flat) OffsetRect(&A, 1, 1);
        DrawArrowIn(Dc, A, FParent->TextMargin, true, Enabled, Flat, Color);
    } else {
        InflateRect(&A, 2, 0);
        // A part of 9 pixels or less is too narrow for the shift that shows the open state.
        if (FDroppedDown && !Flat && R.Width() > 9) OffsetRect(&A, 1, 1);
        DrawArrowIn(Dc, A, 3, false, Enabled, Flat, Color);
    }
}

void TBarButtonControl::Draw(const TRect& Rect, int PaintType) {
    if (IsRectEmpty(&Rect) || !FParent) return;
    HDC Dc = FParent->Canvas()->Handle();
    TRect R = Rect;
    if (GetLowered()) DrawLoweredFrame(Dc, R);
    const bool Selected = IsSelected();
    TBarManager* M = BarManager();
    if (PaintType == ptMenu) {
        // In the other two styles the glyph is left out, and its column stays empty but for a
        // check mark.
        DrawMenuEntry(Dc, R, GetDown(), GetPaintStyle() == psStandard || GetPaintStyle() == psCaptionGlyph, Selected);
        if (TShortCut SC = GetShortCut()) {
            TRect T = R;
            // The shortcut is right-aligned and ends Height + 5 pixels before the edge: with
            // R.Right 200 and a height of 20 it ends at 175.
            T.Right -= R.Height() + 5;
            DrawItemCaption(this, Dc, ShortCutToText(SC), IsFlat(), false, false, Selected, GetEnabled(), 2, T);
        }
        if (GetButtonStyle() == bsDropDown) DrawArrowPart(R, Selected, PaintType);
        return;
    }
    TRect Part = R;
    if (GetButtonStyle() == bsDropDown) Part.Right -= GetArrowWidth();
    // The pressed look follows the mouse, but a press on the arrow or an open menu does not count.
    // While the command runs FDoing takes over, except for checked buttons, whose Down already
    // shows the result.
    const bool Pressed = (Selected && FParent->IsBarActive() && IsPressedByMouse() && !IsArrowPressed() && !FDroppedDown) ||
                         (FDoing && GetButtonStyle() != bsChecked);
    const TBarPaintStyle S = GetPaintStyle();
    DrawGlyph(Part, PaintType, S == psCaption, Selected, GetDown(), Pressed, false, false);
    if (S == psCaption || S == psCaptionGlyph) {
        TRect C = Part;
        LOGFONT LF{};
        GetObject(FParent->ItemFontHandle(), sizeof(LF), &LF);
        const int Points = (std::abs(int(LF.lfHeight)) * 72 + 48) / 96;
        // The caption starts where the size calculation left room: behind a default-sized glyph
        // cell or, without a glyph, after half of the point margin.
        const int Start = S == psCaption ? Points / 2 : (PaintType == ptRotated ? M->DefaultButtonHeight() : M->DefaultButtonWidth());
        if (PaintType == ptRotated) C.Top += Start;
        else C.Left += Start;
        if (!IsFlat()) {
            if (GetDown()) OffsetRect(&C, 1, 1);
            if (Pressed) OffsetRect(&C, 1, 1);
        }
        DrawItemCaption(this, Dc, GetCaption(), IsFlat(), false, PaintType == ptRotated, false, GetEnabled(), 0, C);
    }
    if (GetButtonStyle() == bsDropDown) DrawArrowPart(R, Selected, PaintType);
}

// ===== Window controls =====

TBarWinControl::~TBarWinControl() { DestroyEditWindow(); }

void TBarWinControl::SetItemLink(TBarItemLink* Link) { TBarItemControl::SetItemLink(Link); }

// On a rotated bar a click runs the item; elsewhere the editor that Press opens takes the place of
// a command.
bool TBarWinControl::RunsItemClick() const { return IsOnRotatedBar(); }

void TBarWinControl::Deactivate(bool Immediate) {
    TBarItemControl::Deactivate(Immediate);
    SetFocused(false);
}

// In customizing mode a press selects the item for moving or resizing; it opens no editor.
void TBarWinControl::Press(bool ByMouse) {
    if (!FParent || !FParent->IsCustomizingWindow()) SetFocused(true);
    TBarItemControl::Press(ByMouse);
}

// The edit is a child window and would go down with its parent. Removing it first gives the focus
// back and takes the replaced procedure off while both windows still exist.
void TBarWinControl::ParentWindowDestroying() { DestroyEditWindow(); }

String TBarWinControl::EditorText() const { return FHandle ? GetWindowText(FHandle).left(255) : String(); }

void TBarWinControl::SetEditorText(const String& S) {
    if (!FHandle) return;
    // Marks a change made by the code, so that EditWndProc does not report it to the item as
    // typing.
    FSettingText = true;
    SetWindowText(FHandle, S);
    FSettingText = false;
    SendMessage(FHandle, EM_SETSEL, 0, -1);
    if (auto* W = dynamic_cast<TBarWindowItem*>(Item()); W && W->HideEditor()) Repaint();
}

// Uses the rectangle left by the last Draw, so the control must have been painted before it is
// edited. With HideEditor the width is zero: the window can hold the focus and receive keys while
// the painted value stays in view.
TRect TBarWinControl::GetEditRect() const {
    if (!GetEnabled()) return TRect();
    TRect R = FEditRect;
    if (auto* W = dynamic_cast<TBarWindowItem*>(Item()); W && W->HideEditor()) R.Right = R.Left;
    return R;
}

void TBarWinControl::CreateEditWindow() {
    if (FHandle || !FParent) return;
    // Created hidden and with a provisional size; SetFocused places and shows it.
    FHandle = CreateWindowEx(0, WC_EDIT, QString(), DWORD(WS_CHILD) | ES_AUTOHSCROLL, 0, 0, 100, 100, FParent->Handle(),
                             nullptr, nullptr, nullptr);
    if (!FHandle) return;
    if (auto* W = dynamic_cast<TBarWindowItem*>(Item())) SetEditorText(W->Text());
    // A MaxLength of 0 leaves the edit's own limit in force.
    if (auto* E = dynamic_cast<TBarEdit*>(Item()); E && E->MaxLength() > 0) SendMessage(FHandle, EM_LIMITTEXT, E->MaxLength(), 0);
    // The procedure is replaced last, because EditWndProc passes messages on through FOldProc,
    // which is not known until now.
    FOldProc = SetWindowProc(FHandle, [this](HWND, UINT Msg, WPARAM W, LPARAM L) { return EditWndProc(Msg, W, L); });
}

// The order counts. Editing ends while the window still exists, since SetFocused reads its text;
// then the old procedure goes back, and FHandle is cleared before DestroyWindow so that nothing
// called meanwhile uses the dying window.
void TBarWinControl::DestroyEditWindow() {
    if (!FHandle) return;
    SetFocused(false);
    HWND H = FHandle;
    SetWindowProc(H, FOldProc);
    FHandle = nullptr;
    DestroyWindow(H);
}

LRESULT TBarWinControl::CallOld(UINT Msg, WPARAM W, LPARAM L) { return CallWindowProc(FOldProc, FHandle, Msg, W, L); }

// The in-place window is made the first time the control is edited (its bar window has a parent by
// then).
void TBarWinControl::SetFocused(bool Value) {
    if (Value && !FHandle && FParent && FParent->HandleAllocated()) CreateEditWindow();
    if (Value == FFocused || !FHandle) return;
    // Set before the focus moves, because SetFocus sends its messages straight away. A
    // WM_KILLFOCUS caused by a planned end thus finds FFocused false and does not close the bar
    // windows.
    FFocused = Value;
    TBarManager* M = BarManager();
    if (Value) {
        FPrevFocus = GetFocus();
        SendMessage(FHandle, WM_SETFONT, WPARAM(FParent->ItemFontHandle()), 0);
        // With HideEditor the edit is read-only: keys arrive, but the hidden text cannot change.
        if (auto* E = dynamic_cast<TBarEdit*>(Item())) SendMessage(FHandle, EM_SETREADONLY, E->ReadOnly() || E->HideEditor(), 0);
        if (!FActive) Activate(true);
        const TRect R = GetEditRect();
        SetWindowPos(FHandle, nullptr, R.Left, R.Top, R.Width(), R.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        // The window is kept between edits, so its text is brought up to date with the item each
        // time.
        if (auto* W = dynamic_cast<TBarWindowItem*>(Item())) {
            FSettingText = true;
            SetWindowText(FHandle, W->Text());
            FSettingText = false;
        }
        SendMessage(FHandle, EM_SETSEL, 0, -1);
        SetFocus(FHandle);
        Repaint();
    } else {
        // The text is taken first, since moving the focus runs the item's Exit.
        const String Text = GetWindowText(FHandle);
        ShowWindow(FHandle, SW_HIDE);
        // The focus returns to the window that had it or, if that is gone or hidden, to the
        // manager's owner form.
        HWND Back = FPrevFocus && IsWindowVisible(FPrevFocus) ? FPrevFocus : nullptr;
        if (!Back && M && M->OwnerForm() && M->OwnerForm()->HandleAllocated()) Back = M->OwnerForm()->Handle();
        FPrevFocus = nullptr;
        // If the user has clicked into another window, that one keeps the focus.
        if (GetFocus() == FHandle && Back) SetFocus(Back);
        // Escape on its own discards the text. Together with Ctrl or Alt it belongs to a system
        // key combination, and AlwaysSaveText still applies.
        const bool Escape = (GetKeyState(VK_ESCAPE) & 0x8000) && !(GetKeyState(VK_CONTROL) & 0x8000) &&
                            !(GetKeyState(VK_MENU) & 0x8000);
        if (M && M->AlwaysSaveText() && !Escape)
            if (auto* W = dynamic_cast<TBarWindowItem*>(Item())) W->SetText(Text);
        Repaint();
    }
}

void TBarWinControl::Commit(bool MarkUsed) {
    auto* W = dynamic_cast<TBarWindowItem*>(Item());
    if (!W || !FHandle) return;
    // Usage is counted on the base link, and only on request: Enter asks for it, Tab merely stores
    // the text.
    if (MarkUsed && FItemLink) FItemLink->BaseLink()->MarkUsed(true);
    W->SetText(GetWindowText(FHandle));
}

LRESULT TBarWinControl::EditWndProc(UINT Msg, WPARAM W, LPARAM L) {
    auto* Item_ = dynamic_cast<TBarWindowItem*>(Item());
    // Kept in a local because the item's events and the bar calls below can end the editing and
    // remove this control.
    TCustomBarControl* P = FParent;
    switch (Msg) {
    case WM_SETFOCUS:
        if (Item_) Item_->Enter();
        return CallOld(Msg, W, L);
    case WM_KILLFOCUS: {
        const LRESULT R = CallOld(Msg, W, L);
        // FFocused is still set when the focus was taken from outside, for instance by a click
        // elsewhere; then the bar windows close too. SetFocused(false) has cleared it by this
        // time.
        const bool Was = FFocused;
        if (Was && P && IsBarControlAlive(P)) P->HideAllWindows();
        if (Item_) Item_->Exit();
        return R;
    }
    case WM_KEYDOWN: {
        Word Key = Word(W);
        if (Item_) Item_->KeyDown(Key, KeyDataToShiftState(L));
        // A handler that sets the key to 0 has dealt with it, and the edit does not see it.
        if (Key == 0) return 0;
        if (Key == VK_TAB) {
            if (P) P->HandleKey(VK_TAB);
            return 0;
        }
        if (Key == VK_RETURN || Key == VK_ESCAPE) {
            if (P && IsBarControlAlive(P)) {
                // Selecting nothing ends the editing (and closes a combo's list).
                P->SelectControl(nullptr);
                // After Escape the control is selected again without its editor, so the keyboard
                // stays on the bar; after Enter all bar windows close.
                if (Key == VK_ESCAPE) {
                    if (IsBarControlAlive(P) && P->HasControl(this)) P->SetSelectedControl(this);
                } else if (IsBarControlAlive(P)) {
                    P->HideAllWindows();
                }
            }
            return 0;
        }
        return CallOld(Msg, Word(Key), L);
    }
    case WM_CHAR: {
        QChar Ch{char16_t(W)};
        if (Item_) Item_->KeyPress(Ch);
        // Enter, Escape and Tab were dealt with in WM_KEYDOWN, and a single-line edit would beep
        // at their characters. A null character is one that the handler has swallowed.
        if (Ch.isNull() || Ch == QChar(13) || Ch == QChar(27) || Ch == QChar(9)) return 0;
        return CallOld(Msg, Ch.unicode(), L);
    }
    case WM_KEYUP: {
        Word Key = Word(W);
        if (Item_) Item_->KeyUp(Key, KeyDataToShiftState(L));
        if (Key == 0) return 0;
        return CallOld(Msg, Key, L);
    }
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: {
        // The release of a system key pressed before the editing began (the Alt + letter that opened
        // the editor) is not for it.
        if (Msg == WM_SYSKEYDOWN) {
            // Counts the presses the edit has seen, so that a release without a press of its own
            // can be told apart.
            ++FSysKeyCount;
        } else {
            if (FSysKeyCount == 0) return 0;
            --FSysKeyCount;
        }
        // The press of Alt is the edit's; anything else (Alt + a key, Alt released alone) ends the
        // editing and goes the form's way (shortcuts, the menus' letters, the main menu on Alt), as it
        // would without an editor open. Shift+F10 is no context menu here.
        if (Msg == WM_SYSKEYDOWN && W == VK_MENU) return CallOld(Msg, W, L);
        FSysKeyCount = 0;
        if (P && IsBarControlAlive(P)) P->HideAllWindows();
        if (W == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000)) return 0;
        // A non-zero answer means that the bars have used the key; otherwise the edit's own
        // procedure gets it.
        if (BarKeyFromInPlaceEdit(W, L)) return 0;
        return CallOld(Msg, W, L);
    }
    default: break;
    }
    return CallOld(Msg, W, L);
}

// ---- Edit control ----

bool TBarEditControl::ShowsCaption() const {
    // A menu entry shows its caption whatever ShowCaption says.
    if (IsSubMenuWindow(FParent)) return true;
    auto* E = dynamic_cast<TBarEdit*>(Item());
    return E && E->ShowCaption();
}

// The 11 or 6 pixels are the gaps DrawCaptionPart lays out: 11 inside the flat caption box, or 2
// inside the non-flat one and 4 behind it. The two methods must change together.
int TBarEditControl::GetCaptionWidth() const {
    if (!ShowsCaption() || !FParent) return 0;
    return FParent->TextSize(StripAccelerators(GetCaption())).cx + (IsFlat() ? 11 : 6);
}

// The control stays lit while it is being edited, even if the bar's selection is elsewhere.
bool TBarEditControl::IsSelected() const { return TBarItemControl::IsSelected() || FFocused; }

int TBarEditControl::CalcHeight() const {
    if (!FParent) return 0;
    int H = FParent->FontItemHeight;
    if (ShowsCaption()) H = std::max(H, FParent->ItemHeight);
    return H;
}

int TBarEditControl::CalcMinWidth() const { return GetCaptionWidth() + 20; }

// The width of the edit part comes from the link, so the caption is added to it and does not
// narrow it; without a link 100 is assumed.
int TBarEditControl::CalcWidth() const { return GetCaptionWidth() + (FItemLink ? FItemLink->Width() : 100); }

void TBarEditControl::DrawCaptionPart(HDC Dc, TRect& R, bool Selected, int PaintType) {
    if (!ShowsCaption()) return;
    const bool Flat = IsFlat();
    const bool MenuSel = Selected && PaintType == ptMenu;
    // The bare text width again. R.Left is then moved past the caption, so that the callers paint
    // just the edit part afterwards.
    const int CapW = GetCaptionWidth() - (Flat ? 11 : 6);
    TRect Box = R;
    if (Flat) {
        Box.Right = Box.Left + CapW + 11;
        R.Left = Box.Right;
        if (MenuSel) {
            TRect F = Box;
            // One pixel wider, so that the right side of this frame falls under the edit frame,
            // which is painted later.
            F.Right += 1;
            FrameColor(Dc, F, COLOR_HIGHLIGHT);
            InflateRect(&Box, -1, -1);
        }
    } else {
        Box.Right = Box.Left + CapW + 2;
        R.Left = Box.Right + 4;
    }
    FillWith(Dc, Box, MenuSel ? FParent->HighlightBrush() : FParent->BackgroundBrush());
    // The caption is right-aligned; 5 pixels keep it off the edit frame.
    if (Flat) Box.Right -= 5;
    DrawItemCaption(this, Dc, GetCaption(), Flat, false, false, MenuSel, GetEnabled(), 2, Box);
    if (!Flat) FillWith(Dc, TRect(Box.Right, Box.Top, R.Left, Box.Bottom), FParent->BackgroundBrush());
}

// Takes 1 pixel off each side in the flat style and 2 otherwise, and leaves R as the area for the
// value.
void TBarEditControl::DrawEditFrame(HDC Dc, TRect& R, bool Selected, int PaintType) {
    const bool Flat = IsFlat();
    const bool Enabled = GetEnabled();
    if (Selected) {
        if (Flat) FrameColor(Dc, R, COLOR_HIGHLIGHT);
        else {
            TRect E = R;
            DrawEdge(Dc, &E, BDR_SUNKENOUTER, BF_RECT);
        }
    } else if (!Flat || (PaintType != ptMenu && Enabled)) {
        // An enabled flat edit on a toolbar has no visible border until it is selected; painting
        // it in the background brush removes the old one.
        FrameWith(Dc, R, FParent->BackgroundBrush());
    } else {
        FrameColor(Dc, R, COLOR_BTNSHADOW);
    }
    InflateRect(&R, -1, -1);
    if (!Flat) {
        if (Enabled) FrameWith(Dc, R, FParent->BackgroundBrush());
        else FrameColor(Dc, R, COLOR_BTNHIGHLIGHT);
        InflateRect(&R, -1, -1);
    }
}

void TBarEditControl::DrawValue(const TRect& R) {
    HDC Dc = FParent->Canvas()->Handle();
    const bool Enabled = GetEnabled();
    // A disabled edit outside the flat style shows no value, just the background.
    if (!Enabled && !IsFlat()) {
        FillWith(Dc, R, FParent->BackgroundBrush());
        return;
    }
    TCanvas* C = FParent->Canvas();
    // Saving the DC and clipping it keep an item that paints its own value inside R and undo what
    // it changes in the DC.
    const int Saved = SaveDC(Dc);
    IntersectClipRect(Dc, R.Left, R.Top, R.Right, R.Bottom);
    C->Font()->SetColor(Enabled ? clWindowText : clGrayText);
    C->Brush()->SetColor(clWindow);
    SelectObject(C->Handle(), FParent->ItemFontHandle());
    if (auto* E = dynamic_cast<TBarEdit*>(Item())) E->DrawValue(C, R, FItemLink);
    RestoreDC(Dc, Saved);
}

void TBarEditControl::Draw(const TRect& Rect, int PaintType) {
    if (IsRectEmpty(&Rect) || !FParent) return;
    HDC Dc = FParent->Canvas()->Handle();
    TRect R = Rect;
    const bool Selected = IsSelected();
    DrawCaptionPart(Dc, R, Selected, PaintType);
    DrawEditFrame(Dc, R, Selected, PaintType);
    // Remembered for GetEditRect, which puts the edit window here.
    if (GetEnabled()) FEditRect = R;
    if (!(FFocused && GetEnabled())) DrawValue(R);
}

LRESULT TBarEditControl::EditWndProc(UINT Msg, WPARAM W, LPARAM L) {
    if (Msg == WM_KEYDOWN && (W == VK_RETURN || W == VK_TAB)) {
        // Commit runs the item's handlers, which may close the bar and delete this control. The
        // handle is kept in a local, as it is all that may still be asked afterwards; a window
        // gone or hidden ends the handling of the key.
        HWND H = FHandle;
        Commit(W == VK_RETURN);
        if (!H || !IsWindowVisible(H)) return 0;
    }
    if (Msg == WM_COMMAND && HIWORD(W) == EN_CHANGE && !FSettingText)
        if (auto* It = dynamic_cast<TBarWindowItem*>(Item())) It->CurChange();
    return TBarWinControl::EditWndProc(Msg, W, L);
}

// ---- Combo controls ----

void TCustomBarComboControl::Deactivate(bool Immediate) {
    // The list closes before the base class ends the editing and hides the edit window.
    SetDroppedDown(false);
    TBarEditControl::Deactivate(Immediate);
}

void TCustomBarComboControl::Draw(const TRect& Rect, int PaintType) {
    if (IsRectEmpty(&Rect) || !FParent) return;
    HDC Dc = FParent->Canvas()->Handle();
    TRect R = Rect;
    const bool Selected = IsSelected();
    const bool Flat = IsFlat();
    const bool Enabled = GetEnabled();
    DrawCaptionPart(Dc, R, Selected, PaintType);
    DrawEditFrame(Dc, R, Selected, PaintType);
    const int DW = FParent->DoubleDigitWidth;
    TRect Value = R;
    // The drop-down button is DoubleDigitWidth wide, with 1 pixel between it and the value. With R
    // from 0 to 100 and a width of 16 the value ends at 83 and the button begins at 84.
    Value.Right -= DW + 1;
    FEditRect = Enabled ? Value : TRect();
    auto* W = dynamic_cast<TBarWindowItem*>(Item());
    // With HideEditor the value is painted during editing as well, because the edit window has no
    // width and covers nothing.
    if (!Enabled || !FFocused || (W && W->HideEditor())) DrawValue(Value);
    TRect A = R;
    A.Left = A.Right - DW;
    FArrowRect = A;
    COLORREF Color;
    HBRUSH Brush;
    GetArrowPartColors(Selected, FDroppedDown, Color, Brush);
    if (Selected && Flat) {
        TRect F = A;
        // Grown by a pixel, the frame runs over the separator at the left and over the edit frame
        // on the other sides.
        InflateRect(&F, 1, 1);
        FrameColor(Dc, F, COLOR_HIGHLIGHT);
        FillWith(Dc, A, Brush);
    } else {
        HBRUSH Sep;
        if (Selected && Enabled) {
            TRect E = A;
            DrawEdge(Dc, &E, FDroppedDown ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
            Sep = FParent->BackgroundBrush();
        } else {
            Sep = Enabled ? GetSysColorBrush(COLOR_BTNHIGHLIGHT) : FParent->BackgroundBrush();
            FrameWith(Dc, A, Sep);
        }
        FillWith(Dc, TRect(A.Left - 1, A.Top, A.Left, A.Bottom), Sep);
        TRect In = A;
        InflateRect(&In, -1, -1);
        FillWith(Dc, In, Brush);
    }
    TRect In = A;
    InflateRect(&In, -1, -1);
    // An odd S gives the arrow a tip of one pixel: 11 pixels inside give S 5 and Half 3, so lines
    // of 5, 3 and 1.
    int S = In.Width() / 2;
    if (S % 2 == 0) ++S;
    int X = (In.Left + In.Right - S) / 2, Y = (In.Top + In.Bottom - S / 2) / 2;
    if (FDroppedDown && !Flat) ++X, ++Y;
    const int Half = S / 2 + 1;
    if (Enabled) {
        Triangle(Dc, X, Y, Half, false, Color);
    } else {
        if (!Flat) Triangle(Dc, X + 1, Y + 1, Half, false, SysRgb(COLOR_BTNHIGHLIGHT));
        Triangle(Dc, X, Y, Half, false, SysRgb(COLOR_GRAYTEXT));
    }
}

void TCustomBarComboControl::SetDroppedDown(bool Value) {
    auto* C = dynamic_cast<TCustomBarCombo*>(Item());
    // An unchanged state or a read-only combo ends here. The flag changes before CloseUp or
    // DropDown runs, so a call back with the same value also returns here.
    if (Value == FDroppedDown || !C || C->ReadOnly()) return;
    FDroppedDown = Value;
    Repaint();
    if (!Value) {
        C->CloseUp();
        return;
    }
    const TRect R = ItemRect();
    // In a menu or on a vertical bar the list opens to the right of the item, otherwise below the
    // edit part, past the caption.
    TPoint P = (IsSubMenuWindow(FParent) || IsOnVerticalBar()) ? TPoint(R.Right, R.Top)
                                                               : TPoint(R.Left + GetCaptionWidth(), R.Bottom);
    ::ClientToScreen(FParent->Handle(), &P);
    C->DropDown(P.X, P.Y);
}

LRESULT TCustomBarComboControl::EditWndProc(UINT Msg, WPARAM W, LPARAM L) {
    auto* C = dynamic_cast<TCustomBarCombo*>(Item());
    if (Msg == WM_KEYDOWN || Msg == WM_KEYUP || Msg == WM_CHAR) {
        if (Msg == WM_KEYDOWN && W == VK_F4) {
            SetDroppedDown(!FDroppedDown);
            return 0;
        }
        // The list gets a key only if the combo claims it for its window. WM_CHAR is left out
        // because its W is a character and not a virtual key.
        if (FDroppedDown && C && Msg != WM_CHAR)
            if (HWND D = C->GetDropDownWindow(); D && C->CheckKeyForDropDownWindow(Word(W), KeyDataToShiftState(L)))
                return SendMessage(D, Msg, W, L);
    }
    if ((Msg == WM_SYSKEYDOWN || Msg == WM_SYSKEYUP) && (W == VK_UP || W == VK_DOWN)) {
        // Alt with Up or Down toggles the list on the press; the release is swallowed, so it does
        // not toggle back.
        if (Msg == WM_SYSKEYDOWN) SetDroppedDown(!FDroppedDown);
        FSysKeyCount = 0;  // Alt went with a key: its release opens no menu
        return 0;
    }
    HWND H = FHandle;
    const LRESULT R = TBarEditControl::EditWndProc(Msg, W, L);
    if (!H || !IsWindowVisible(H)) return R;
    return R;
}

// Changes only the choice shown during editing; the combo's ItemIndex is set when Enter or Tab
// confirms it. An index outside the list, such as -1, shows the combo's Text.
void TBarComboControl::SetCurItemIndex(Integer Index) {
    auto* C = dynamic_cast<TBarCustomCombo*>(Item());
    FCurItemIndex = Index;
    if (!C) return;
    SetEditorText(Index >= 0 && Index < C->Items()->Count() ? C->Items()->Strings(Index) : C->Text());
    if (C->HideEditor()) Repaint();
}

void TBarComboControl::SetFocused(bool Value) {
    // The choice starts from the item's index. It is applied again after the base class has opened
    // the editor, since that fills in the item's Text.
    if (Value && !FFocused)
        if (auto* C = dynamic_cast<TBarCustomCombo*>(Item())) FCurItemIndex = C->ItemIndex();
    TCustomBarComboControl::SetFocused(Value);
    if (Value && FFocused) SetCurItemIndex(FCurItemIndex);
}

LRESULT TBarComboControl::EditWndProc(UINT Msg, WPARAM W, LPARAM L) {
    auto* C = dynamic_cast<TBarCustomCombo*>(Item());
    if (Msg == WM_KEYDOWN && C) {
        if (W == VK_RETURN || W == VK_TAB) {
            // True when the text no longer matches the chosen entry, and the base class then
            // stores it as free text. With the entries Red and Green, index 1 and the text Green
            // it is false, and SetItemIndex(1) runs instead.
            const bool Typed = FCurItemIndex < 0 || FCurItemIndex >= C->Items()->Count() ||
                               GetWindowText(FHandle) != C->Items()->Strings(FCurItemIndex);
            if (!Typed) {
                HWND H = FHandle;
                C->SetItemIndex(FCurItemIndex);
                if (!H || !IsWindowVisible(H)) return 0;
                // Goes straight to TBarWinControl, past TBarEditControl, whose Commit would set
                // the text a second time.
                return TBarWinControl::EditWndProc(Msg, W, L);
            }
        } else if ((W == VK_UP || W == VK_DOWN) && !FDroppedDown && !(GetKeyState(VK_SHIFT) & 0x8000) &&
                   !(GetKeyState(VK_CONTROL) & 0x8000)) {
            // The choice stops at both ends without wrapping, and the key is used up there too, so
            // the caret does not move. With the list open, or with Shift or Ctrl held, the key
            // goes to the base class.
            if (W == VK_UP && FCurItemIndex > 0) SetCurItemIndex(FCurItemIndex - 1);
            else if (W == VK_DOWN && FCurItemIndex < C->Items()->Count() - 1) SetCurItemIndex(FCurItemIndex + 1);
            return 0;
        }
    }
    return TCustomBarComboControl::EditWndProc(Msg, W, L);
}

// ===== Sub-item controls =====

namespace {
// One delayed opening or closing can wait at a time, for all menus together; GPendingOpen tells
// which of the two it is.
TBarSubItemControl* GPending = nullptr;
UINT_PTR GPendingTimer = 0;
bool GPendingOpen = false;

void KillPending() {
    if (GPendingTimer) KillTimer(nullptr, GPendingTimer);
    GPendingTimer = 0;
    GPending = nullptr;
}

void StartPending(TBarSubItemControl* C, bool Open) {
    KillPending();
    GPending = C;
    GPendingOpen = Open;
    GPendingTimer = SetTimer(nullptr, 0, SubMenuHoverDelay, [](HWND, UINT, UINT_PTR, DWORD) {
        // Copied out before KillPending clears it. The timer is stopped before the call, because
        // Activate and Deactivate change the waiting state themselves.
        TBarSubItemControl* C = GPending;
        const bool Open = GPendingOpen;
        KillPending();
        if (!C) return;
        // No exception may leave a callback that the system has called.
        try {
            if (Open) C->Activate(true);
            else C->Deactivate(true);
        } catch (...) {
        }
    });
}
}  // namespace

TBarSubItemControl* PendingSubItemControl() { return GPending; }
// Leaves the waiting action of another control alone. The destructor depends on this call, as the
// timer would otherwise reach a deleted control.
void CancelPendingSubItem(TBarSubItemControl* Control) {
    if (GPending == Control) KillPending();
}

TBarSubItemControl::~TBarSubItemControl() {
    CancelPendingSubItem(this);
    // Only the control that opened the menu closes it. OpenerItem is cleared first, so that the
    // closing menu does not turn to a control being destroyed.
    if (TBarSubMenuControl* S = GetSubMenuControl(); S && S->OpenerItem == this) {
        S->OpenerItem = nullptr;
        S->CloseMenu();
    }
    FActive = false;
}

// Finds the menu's window without creating one. The window hangs on the item's links, so all
// controls of one item find the same window, and OpenerItem tells which of them opened it.
TBarSubMenuControl* TBarSubItemControl::GetSubMenuControl() const {
    auto* S = dynamic_cast<TCustomBarSubItem*>(Item());
    return S && S->ItemLinks() ? dynamic_cast<TBarSubMenuControl*>(BarWindowOf(S->ItemLinks()->BarControl())) : nullptr;
}

TBarSubMenuControl* TBarSubItemControl::CreateSubMenuControl() {
    auto* S = dynamic_cast<TCustomBarSubItem*>(Item());
    if (!S || !S->ItemLinks()) return nullptr;
    return dynamic_cast<TBarSubMenuControl*>(BarWindowOf(S->ItemLinks()->CreateBarControl()));
}

// Marks the control active and then opens the menu at once, starts the hover delay or leaves the
// menu closed, depending on the window, the item's state and Immediate.
void TBarSubItemControl::Activate(bool Immediate) {
    if (!CanOpen()) return;
    auto* S = dynamic_cast<TCustomBarSubItem*>(Item());
    if (!S || !FParent) {
        TBarItemControl::Activate(Immediate);
        return;
    }
    // The item's menu exists already. If this control is its opener, a waiting close is cancelled,
    // as when the mouse comes back in time; if another control of the same item opened it, that
    // one closes first.
    if (GetSubMenuControl()) {
        TBarItemLink* A = S->GetActiveLink();
        if (!A || A->Control() == this) {
            CancelPendingSubItem(this);
            return;
        }
        if (auto* Other = dynamic_cast<TBarSubItemControl*>(A->Control())) Other->Deactivate(true);
    }
    TBarItemControl::Activate(Immediate);
    TBarManager* M = BarManager();
    // A disabled item becomes active but opens nothing, except while designing.
    if (!GetEnabled() && !(M && M->Designing())) return;
    const bool Customizing = M && M->IsCustomizing();
    if (IsOnToolbar()) {
        auto* T = dynamic_cast<TBarControl*>(FParent);
        // On a toolbar the menu opens only while the bar is in KeyboardMode or being customized.
        if (!Customizing && !(T && T->KeyboardMode)) return;
    } else if (!Immediate && !Customizing) {
        if (GPending && GPending != this) {
            TBarSubItemControl* Prev = GPending;
            KillPending();
            // A waiting control in the parent window is left open: the mouse has probably moved
            // from the opener into its menu. Any other waiting control, such as a neighbour about
            // to close, is closed now.
            if (Prev->Parent() != FParent->ParentBarControl()) try {
                    Prev->Deactivate(true);
                } catch (...) {
                }
        }
        StartPending(this, true);
        return;
    }
    CancelPendingSubItem(this);
    TCustomBarControl* P = FParent;
    // Popup and Click let the program change the items, so they run before the window is made.
    // They may also rebuild the bar, which the next test catches.
    S->Popup();
    S->Click();
    if (!IsBarControlAlive(P) || !P->HasControl(this)) return;
    TBarSubMenuControl* Sub = CreateSubMenuControl();
    if (!Sub) return;
    const TRect R = ItemRect();
    TPoint Pt;
    // The item's width is handed over when the menu opens sideways, its height when it opens
    // below; the other value stays 0.
    Sub->AvoidWidth = Sub->AvoidHeight = 0;
    if (auto* PM = dynamic_cast<TBarSubMenuControl*>(P)) {
        Pt = TPoint(R.Right, R.Top - PM->MenuBorderOffset());
        Sub->AvoidWidth = R.Width();
    } else if (IsOnVerticalBar()) {
        Pt = TPoint(R.Right, R.Top);
        Sub->AvoidWidth = R.Width();
    } else {
        Pt = TPoint(R.Left, R.Bottom);
        Sub->AvoidHeight = R.Height();
    }
    Sub->OpenerItem = this;
    ::ClientToScreen(P->Handle(), &Pt);
    Sub->SetPosition(Pt.X, Pt.Y);
    P->SetChildMenu(Sub);
    Sub->SetParentBarControl(P);
    if (IsOnToolbar()) Repaint();
    // OpenByMouse holds for one opening: it is passed to the menu and reset.
    Sub->SetByMouse(OpenByMouse);
    OpenByMouse = false;
    Sub->ShowMenu();
}

void TBarSubItemControl::Deactivate(bool Immediate) {
    if (!CanOpen()) return;
    TBarManager* M = BarManager();
    // In a menu the closing waits for the hover delay. If another action is waiting already, this
    // one is carried out at once instead of taking over the timer.
    if (!IsOnToolbar() && !Immediate && !GPending && FParent && !FParent->Destroying() && !(M && M->IsCustomizing())) {
        StartPending(this, false);
        return;
    }
    TBarSubMenuControl* Sub = GetSubMenuControl();
    // Cleared before CloseMenu, so that closing the window does not lead back to this control.
    if (Sub && Sub->OpenerItem == this) Sub->OpenerItem = nullptr;
    TBarItemControl::Deactivate(Immediate);
    CancelPendingSubItem(this);
    if (Sub) Sub->CloseMenu();
    if (IsOnToolbar()) Repaint();
    if (auto* S = dynamic_cast<TCustomBarSubItem*>(Item())) S->CloseUp();
}

void TBarSubItemControl::Press(bool ByMouse) {
    TBarManager* M = BarManager();
    if (GetSubMenuControl() && FActive) {
        // A second press closes the open menu while customizing and in the bmsStandard style;
        // otherwise the menu stays open.
        if ((M && M->IsCustomizing()) || (M && M->Style() == bmsStandard)) Deactivate(true);
        return;
    }
    Activate(true);
    // Opened from the keyboard, the menu starts with its first selectable entry selected, so that
    // the arrow keys have a starting point.
    if (!ByMouse)
        if (TBarSubMenuControl* Sub = GetSubMenuControl()) Sub->SelectLink(Sub->ItemLinks()->FirstSelectableLink());
}

void TBarSubItemControl::KeyDown(Word Key) {
    if (Key == VK_RIGHT) ControlClick(false);
}

bool TBarSubItemControl::WantsKey(Word Key) const { return Key == VK_RIGHT && !IsOnToolbar(); }

// The size across the bar: a default button's if there is a glyph or no caption, raised to
// ItemHeight when a caption needs more. On a rotated bar the default width takes the place of the
// height.
int TBarSubItemControl::CalcSizeAcross() const {
    TBarManager* M = BarManager();
    if (!FParent || !M) return 0;
    if (FParent->IsMenuLike()) return FParent->ItemHeight + (IsFlat() ? 2 : 0);
    auto* S = dynamic_cast<TCustomBarSubItem*>(Item());
    const bool Cap = S && S->ShowCaption();
    int V = 0;
    if (HasGlyph() || !Cap) V = IsOnRotatedBar() ? M->DefaultButtonWidth() : M->DefaultButtonHeight();
    if (V == 0 || (Cap && V < FParent->ItemHeight)) V = FParent->ItemHeight;
    return V;
}

int TBarSubItemControl::CalcSizeAlong() const {
    TBarManager* M = BarManager();
    if (!FParent || !M) return 0;
    const int Cap = FParent->TextSize(StripAccelerators(GetCaption())).cx;
    if (FParent->IsMenuLike()) return Cap + 2 * FParent->ItemHeight + 3 + (IsFlat() ? 9 : 0);
    auto* S = dynamic_cast<TCustomBarSubItem*>(Item());
    const bool ShowCap = S && S->ShowCaption();
    int V = ShowCap ? Cap : 0;
    if (HasGlyph() || !ShowCap) {
        V += IsOnRotatedBar() ? M->DefaultButtonHeight() : M->DefaultButtonWidth();
        if (ShowCap) V += 4;
    } else {
        LOGFONT LF{};
        GetObject(FParent->ItemFontHandle(), sizeof(LF), &LF);
        // lfHeight is negative for a font given by its character height, so subtracting it widens
        // the item: -11 becomes -10 and adds 10. Draw starts the caption at half the font height,
        // which leaves about as much at the other end.
        int H = LF.lfHeight;
        if (H % 2) H += 1;
        V -= H;
    }
    auto* T = dynamic_cast<TBarControl*>(FParent);
    // Room for the arrow; items of the main menu have none.
    if (!(T && T->Bar()->IsMainMenu())) V += FParent->ItemHeight / 2;
    return V;
}

int TBarSubItemControl::CalcHeight() const { return IsOnRotatedBar() ? CalcSizeAlong() : CalcSizeAcross(); }
int TBarSubItemControl::CalcWidth() const { return IsOnRotatedBar() ? CalcSizeAcross() : CalcSizeAlong(); }

void TBarSubItemControl::DrawSubArrow(const TRect& R) {
    HDC Dc = FParent->Canvas()->Handle();
    LOGFONT LF{};
    GetObject(FParent->ItemFontHandle(), sizeof(LF), &LF);
    const bool Menu = FParent->IsMenuLike();
    const int Size = Menu ? FParent->TextMargin : FParent->TextMargin - 1;
    const bool Selected = IsSelected();
    COLORREF Color = SysRgb(Menu && Selected && !IsFlat() ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    TRect A = R;
    if (Menu) {
        A.Left = R.Right + Size - FParent->ItemHeight;
        A.Right = A.Left + Size;
        DrawArrowIn(Dc, A, Size, true, GetEnabled(), IsFlat(), Color);
    } else if (IsOnRotatedBar()) {
        // On a rotated bar the arrow sits at the lower end, where the turned caption ends, and
        // points to the right.
        A.Top = R.Bottom + LF.lfHeight / 2 - FParent->ItemHeight / 2;
        A.Bottom = A.Top + Size;
        DrawArrowIn(Dc, A, Size, true, GetEnabled(), IsFlat(), Color);
    } else {
        // A negative lfHeight moves the arrow left: R.Right 100, lfHeight -11 and ItemHeight 20
        // give 100 - 5 - 10 = 85. With Size 3 the box then reaches to 90.
        A.Left = R.Right + LF.lfHeight / 2 - FParent->ItemHeight / 2;
        A.Right = A.Left + 2 * Size - 1;
        DrawArrowIn(Dc, A, Size, false, GetEnabled(), IsFlat(), Color);
    }
}

void TBarSubItemControl::Draw(const TRect& R, int PaintType) {
    if (IsRectEmpty(&R) || !FParent) return;
    HDC Dc = FParent->Canvas()->Handle();
    const bool Selected = IsSelected();
    // FActive alone is not enough: on a toolbar Activate can mark the control active without
    // opening a menu.
    const bool Open = FActive && GetSubMenuControl();
    if (PaintType == ptMenu) {
        DrawMenuEntry(Dc, R, false, true, Selected);
        DrawSubArrow(R);
        return;
    }
    TBarManager* M = BarManager();
    // Outside the flat style an open item is painted like a checked button, and its caption is
    // shifted below to match.
    DrawGlyph(R, PaintType, false, Selected, Open && !IsFlat(), false, false, false);
    auto* S = dynamic_cast<TCustomBarSubItem*>(Item());
    TRect C = R;
    LOGFONT LF{};
    GetObject(FParent->ItemFontHandle(), sizeof(LF), &LF);
    const int Start = (HasGlyph() || !(S && S->ShowCaption()))
                          ? (PaintType == ptRotated ? M->DefaultButtonHeight() : M->DefaultButtonWidth())
                          : (-LF.lfHeight) / 2;
    if (PaintType == ptRotated) C.Top += Start;
    else C.Left += Start;
    if (Open && !IsFlat()) OffsetRect(&C, 1, 1);
    if (S && S->ShowCaption())
        DrawItemCaption(this, Dc, GetCaption(), IsFlat(), false, PaintType == ptRotated, false, GetEnabled(), 0, C);
    auto* T = dynamic_cast<TBarControl*>(FParent);
    if (!(T && T->Bar()->IsMainMenu())) DrawSubArrow(R);
}

// ----- Container controls -----

bool TBarContainerItemControl::IsPlainEntry() const {
    if (IsOnToolbar()) return true;
    auto* C = dynamic_cast<TCustomBarContainerItem*>(Item());
    return !C || !C->ReplacedByList();
}

// Parentheses set off a menu entry whose container is replaced by its list.
String TBarContainerItemControl::GetCaption() const {
    const String C = TBarItemControl::GetCaption();
    return IsPlainEntry() ? C : QStringLiteral("(") + C + QStringLiteral(")");
}

// While customizing, the container is an ordinary entry and opens nothing; CreateSubMenuControl
// refuses in the same way.
bool TBarContainerItemControl::IsSubMenuOpener() const {
    TBarManager* M = BarManager();
    return !(M && M->IsCustomizing());
}

void TBarContainerItemControl::Draw(const TRect& R, int PaintType) {
    if (PaintType != ptMenu) {
        TBarSubItemControl::Draw(R, PaintType);
        return;
    }
    if (IsRectEmpty(&R) || !FParent) return;
    // In a menu the container's entry gets neither an arrow nor a selection highlight.
    DrawMenuEntry(FParent->Canvas()->Handle(), R, false, true, false);
}

TBarSubMenuControl* TBarContainerItemControl::CreateSubMenuControl() {
    TBarManager* M = BarManager();
    if (M && M->IsCustomizing()) return nullptr;
    auto* C = dynamic_cast<TCustomBarContainerItem*>(Item());
    if (!C || !C->ItemLinks()) return nullptr;
    // The links are listed before the base class makes the window, so that they are there when the
    // menu is built.
    C->AddListedLinks(C->ItemLinks(), 0, FItemLink, true);
    // The listed links live as long as this menu: closing takes them out again and the next opening
    // lists the container's present state.
    auto Watch = std::make_shared<TBarFreeWatch>(C);
    // The container may be freed while its menu is open; the watch then keeps this callback from
    // touching it. The watch is shared because OnCloseUp keeps its own copy of the lambda.
    auto Collapse = [C, Watch] {
        if (Watch->Gone()) return;
        C->DeleteListedLinks(C->ItemLinks(), 0);
        C->SetListStale(true);
    };
    TBarSubMenuControl* S = TBarSubItemControl::CreateSubMenuControl();
    // Without a window no closing will follow, so the listed links are taken out at once.
    if (!S) Collapse();
    else S->OnCloseUp = Collapse;
    return S;
}
