/*
 * Measures, places, paints and runs the lists that offer a lookup's items, either as popups under
 * a control or embedded in a form. The popup service creates a list, binds it to the lookup and
 * pops it up without taking the focus, so thread hooks pass keys and mouse presses to the list
 * named by a shared pointer. A choice is turned into text, handed to the caller's event and
 * followed by closing the popup. Closing hides the window at once but frees the object later
 * through a posted message, and waits for callbacks that are still running.
 */
#include "components/PopupList.h"

#include "components/Edits.h"
#include "components/GeneratedLookUps.h"
#include "components/LookUpControls.h"
#include "objects/tools/ColorHelpers.h"
#include "objects/tools/DrawHelpers.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/core/StringTable.h"
#include "platform/forms/Forms.h"
#include "platform/system/Sound.h"

#include <algorithm>
#include <cmath>

namespace {

// The list the hooks act on. It is null once that list closes and while a choice runs its
// callbacks.
TCustomLookUpList* GActive = nullptr;
HHOOK GKeyHook = nullptr, GMouseHook = nullptr, GCallHook = nullptr;
// Posted by a closed list to itself; its handler deletes the object.
constexpr UINT CM_RELEASELIST = WM_USER + 0x1F3;

// Division rounded up: 10 items in 4 rows need 3 columns. A divisor of 0 or less gives 0.
int CeilDiv(int A, int B) { return B <= 0 ? 0 : (A + B - 1) / B; }

void RemoveHooks() {
    if (GKeyHook) UnhookWindowsHookEx(GKeyHook);
    if (GMouseHook) UnhookWindowsHookEx(GMouseHook);
    if (GCallHook) UnhookWindowsHookEx(GCallHook);
    GKeyHook = GMouseHook = GCallHook = nullptr;
}

// The popup never gets the focus, so keys meant for the focused control are sent to the list
// instead. Bit 31 of L tells a release from a press, and returning 1 keeps the key from the
// focused control.
LRESULT KeyboardHook(int Code, WPARAM W, LPARAM L) {
    if (Code >= 0 && GActive && !GActive->Closing() && GActive->HandleAllocated()) {
        SendMessage(GActive->Handle(), (L & (1u << 31)) ? WM_KEYUP : WM_KEYDOWN, W, L);
        return 1;
    }
    return CallNextHookEx(GKeyHook, Code, W, L);
}

// Sees messages sent to this thread's windows before they arrive. Deactivation, a change of MDI
// child or the destruction of another window closes the list.
LRESULT CallWndHook(int Code, WPARAM W, LPARAM L) {
    if (Code >= 0 && GActive && L) {
        const auto* C = reinterpret_cast<const CWPSTRUCT*>(L);
        const bool Deactivate = C->message == WM_ACTIVATE && LOWORD(C->wParam) == WA_INACTIVE;
        if (Deactivate || C->message == WM_CHILDACTIVATE || C->message == WM_MDIACTIVATE ||
            C->message == WM_DESTROY) {
            // The list's own WM_DESTROY is left out, so that recreating its window after a
            // property change does not close it.
            if (!(C->message == WM_DESTROY && GActive->HandleAllocated() && C->hwnd == GActive->Handle())) {
                GActive->Close();
                return 0;
            }
        }
    }
    return CallNextHookEx(GCallHook, Code, W, L);
}

LRESULT MouseHook(int Code, WPARAM W, LPARAM L) {
    if (Code >= 0 && GActive && !GActive->Closing()) {
        const UINT Msg = UINT(W);
        const bool Press = Msg == WM_LBUTTONDOWN || Msg == WM_RBUTTONDOWN || Msg == WM_MBUTTONDOWN ||
                           Msg == WM_LBUTTONDBLCLK || Msg == WM_RBUTTONDBLCLK || Msg == WM_MBUTTONDBLCLK ||
                           Msg == WM_NCLBUTTONDOWN || Msg == WM_NCRBUTTONDOWN || Msg == WM_NCMBUTTONDOWN ||
                           Msg == WM_NCLBUTTONDBLCLK || Msg == WM_NCRBUTTONDBLCLK || Msg == WM_NCMBUTTONDBLCLK;
        if (Press) {
            const auto* MH = reinterpret_cast<const MOUSEHOOKSTRUCT*>(L);
            TRect R;
            GetWindowRect(GActive->Handle(), &R);
            // A left press inside the list is sent on in client coordinates and swallowed; the
            // choice itself follows on the button's release, in MouseUp.
            if ((Msg == WM_LBUTTONDOWN || Msg == WM_NCLBUTTONDOWN) && PtInRect(R, MH->pt)) {
                const TPoint P = GActive->ScreenToClient(MH->pt);
                SendMessage(GActive->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(P));
                return 1;
            }
            // A press on what pulled the list down closes it, as a press on a combo box's button closes
            // its list; a press elsewhere closes the list and goes on to the window clicked.
            const bool Left = Msg == WM_LBUTTONDOWN || Msg == WM_NCLBUTTONDOWN || Msg == WM_LBUTTONDBLCLK || Msg == WM_NCLBUTTONDBLCLK;
            // Read before Close, which clears GActive.
            const TRect Puller = Left ? GActive->PullerRect() : TRect();
            GActive->Close();
            // Swallowed, since the control that pulled the list down would otherwise get this
            // press and could open the list again.
            if (!IsRectEmpty(Puller) && PtInRect(Puller, MH->pt)) return 1;
        }
    }
    return CallNextHookEx(GMouseHook, Code, W, L);
}

// Each hook is set just when it is missing, so creating the window again does not stack a second
// one. They cover the calling thread alone.
void InstallHooks() {
    if (!GKeyHook) GKeyHook = SetWindowsHookEx(WH_KEYBOARD, KeyboardHook, nullptr, GetCurrentThreadId());
    if (!GCallHook) GCallHook = SetWindowsHookEx(WH_CALLWNDPROC, CallWndHook, nullptr, GetCurrentThreadId());
    if (!GMouseHook) GMouseHook = SetWindowsHookEx(WH_MOUSE, MouseHook, nullptr, GetCurrentThreadId());
}

// The control's rectangle on the screen. Without a parent, Left and Top are screen coordinates
// already; an owner that is no control gives an empty rectangle, which the callers take as no
// owner.
TRect PullDownOwnerRect(TComponent* Owner) {
    if (auto* C = dynamic_cast<TControl*>(Owner)) {
        const TPoint P = C->Parent() ? C->Parent()->ClientToScreen(TPoint(C->Left(), C->Top()))
                                     : TPoint(C->Left(), C->Top());
        return TRect(P.X, P.Y, P.X + C->Width(), P.Y + C->Height());
    }
    return TRect();
}

TColor ListBackColor(bool Selected, bool Flat) {
    if (Flat && Selected) {
        // Lightens the highlight colour channel by channel, red in the low byte, with 255 as the
        // ceiling: (0, 120, 215) becomes (172, 255, 255).
        const TColor H = ColorToRGB(clHighlight);
        const int R = std::min(255, int(H & 0xFF) + 172), G = std::min(255, int((H >> 8) & 0xFF) + 153),
                  B = std::min(255, int((H >> 16) & 0xFF) + 104);
        return NearestScreenColor(TColor(R | (G << 8) | (B << 16)));
    }
    if (Flat) return clWindow;
    return Selected ? clHighlight : clBtnFace;
}

// Flat selection has a light background, so its text keeps the normal colour.
TColor ListTextColor(bool Selected, bool Flat) { return Selected && !Flat ? clHighlightText : clBtnText; }

}  // namespace

// ---- Grid arithmetic ----

TLookUpGrid CalcLookUpGrid(const TLookUpGridInput& In) {
    // Items fill the grid column by column. With no items or no cell height the control's own size
    // comes back unchanged.
    TLookUpGrid G;
    G.Width = In.OwnWidth;
    G.Height = In.OwnHeight;
    if (In.Count <= 0 || In.CellHeight <= 0) return G;
    const bool OwnerEmpty = IsRectEmpty(In.OwnerRect);
    const int Margin = In.Flat ? 6 : 4;
    // Flat cells without text overlap by one pixel, so that neighbouring frames share a line;
    // hence the CellW - 1 in the widths.
    const bool FlatNoText = In.Flat && !In.ShowsText;
    int CellW = In.CellWidth;
    auto TotalWidth = [&](int Cols) {
        const int Extra = In.Embedded ? (FlatNoText ? 4 : 3) : (FlatNoText ? 5 : 5);
        return Cols * (FlatNoText ? CellW - 1 : CellW) + Extra;
    };
    auto TotalHeight = [&](int Rows) { return Rows * In.CellHeight + (In.Embedded ? 4 : 6); };
    int Cols;
    if (In.FixedColumns != 0) Cols = In.FixedColumns;
    else if (In.Embedded || OwnerEmpty) Cols = 1;
    else {
        const int Below = In.ScreenHeight - In.OwnerRect.Bottom - Margin;
        const int Above = In.OwnerRect.Top - Margin;
        // As many rows as fit below the owner. With the screen 1000 high, the owner from 780 to
        // 800, cells of 100 x 20 and a margin of 4, 196 pixels hold 9 rows, so 25 items need 3
        // columns.
        int Rows = std::max(1, Below / In.CellHeight);
        Cols = CeilDiv(In.Count, Rows);
        // A block wider than it is high moves above the owner when there is more room. In that
        // example 305 is wider than 186 is high, and the 776 pixels above hold 38 rows, so one
        // column is enough.
        if (TotalHeight(CeilDiv(In.Count, Cols)) < TotalWidth(Cols) && Below < Above) {
            Rows = std::max(1, Above / In.CellHeight);
            Cols = CeilDiv(In.Count, Rows);
        }
        // Still too wide for the screen: the full screen height is used for rows, even if the list
        // then covers its owner.
        if (TotalWidth(Cols) > In.ScreenWidth) {
            Rows = std::max(1, (In.ScreenHeight - Margin) / In.CellHeight);
            Cols = CeilDiv(In.Count, Rows);
        }
    }
    // Counted back from the columns, so the last column may be short but no row is left empty.
    const int Rows = CeilDiv(In.Count, Cols);
    // With EveryItem the cell size includes a gap of 3 pixels, which is not needed after the last
    // column and row.
    const int M = In.EveryItem ? -3 : 0;
    if (In.AutoSize && In.Embedded) {
        G.Width = FlatNoText ? Cols * (CellW - 1) + 4 + M : Cols * CellW + 3 + M;
        G.Height = Rows * In.CellHeight + 4 + M;
    } else if (In.AutoSize) {
        // A popup narrower than its owner is widened to match: one column under an owner 200 wide
        // gets cells of 195, and 195 + 5 is 200 again.
        if (!OwnerEmpty && TotalWidth(Cols) < In.OwnerRect.Width())
            CellW = (In.OwnerRect.Width() - 5) / Cols + (FlatNoText ? 1 : 0);
        G.Width = FlatNoText ? Cols * (CellW - 1) + 5 + M : Cols * CellW + 5 + M;
        G.Height = Rows * In.CellHeight + 6 + M;
    } else {
        // A size fixed by the user of the control is kept, and the columns share its width
        // instead: an embedded list 203 wide with 2 columns gets cells of 100.
        CellW = (In.Flat && !In.Embedded ? In.OwnWidth - 5 : In.OwnWidth - 3) / Cols;
        if (FlatNoText) CellW += 1;
        if (In.EveryItem) CellW += 3;
    }
    G.Rows = Rows;
    G.Columns = Cols;
    G.CellWidth = CellW;
    return G;
}

// Puts the list below the owner O, or above it when the desktop ends first. With O from 900 to
// 920, a list 150 high and a desktop of 1000, 1070 is too low, so Y becomes 920 - 150 - 20 = 750
// and the list ends at the owner's top.
TPoint PlaceUnder(const TRect& O, TSize Size, int DesktopWidth, int DesktopHeight) {
    // A list narrower than its owner lines up with the owner's right edge, others with the left.
    int X = Size.cx < O.Width() ? O.Right - Size.cx : O.Left;
    int Y = O.Bottom;
    if (Y + Size.cy > DesktopHeight) Y = Y - Size.cy - O.Height();
    // Fits neither below nor above: the list starts at the top of the desktop, beside the owner so
    // as not to cover it.
    if (Y < 0) {
        Y = 0;
        X += O.Width();
    }
    if (X + Size.cx > DesktopWidth) X = DesktopWidth - Size.cx;
    // Last, so that a list wider than the desktop still shows its left edge.
    if (X < 0) X = 0;
    return TPoint(X, Y);
}

// ---- TCustomLookUpList ----

BEGIN_CLASS(TCustomLookUpList, TCustomControl)
END_CLASS

BEGIN_MESSAGE_MAP(TCustomLookUpList, TCustomControl)
    MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
    MESSAGE_HANDLER(CM_RELEASELIST, CMReleaseList)
END_MESSAGE_MAP

TCustomLookUpList::TCustomLookUpList(TComponent* AOwner) : TCustomControl(AOwner) {
    FWidth = 100;
    FHeight = 100;
    // Without capture, moves and releases outside the list go to the window under the pointer.
    FControlStyle.Exclude(csCaptureMouse);
    if (Screen) Font()->Assign(Screen->MenuFont());
    FColor = clBtnFace;
}

TCustomLookUpList::~TCustomLookUpList() {
    if (GActive == this) GActive = nullptr;
    if (!FEmbedded) RemoveHooks();
}

void TCustomLookUpList::SetDisplayStyle(TDisplayStyle Value) {
    FDisplayStyle = Value;
    // A new window passes through CreateWnd and is measured again. Before there is a handle the
    // value is just kept for the first measuring. The setters below work the same way.
    if (HandleAllocated()) RecreateWnd();
}
void TCustomLookUpList::SetColumns(Integer Value) {
    FColumns = Value;
    if (HandleAllocated()) RecreateWnd();
}
void TCustomLookUpList::SetStyle(TLookUpListStyle Value) {
    FStyle = Value;
    if (HandleAllocated()) RecreateWnd();
}
void TCustomLookUpList::SetBorderStyle(TLookUpListBorderStyle Value) {
    FBorderStyle = Value;
    if (HandleAllocated()) RecreateWnd();
}
void TCustomLookUpList::SetAutoSize(bool Value) {
    FAutoSize = Value;
    if (HandleAllocated()) RecreateWnd();
}

// These base answers describe the extra edit row; TLookUpList falls back to them for an index
// beyond its lookup's items.
String TCustomLookUpList::GetItemText(Integer) { return LoadStr(msgEditRow); }
String TCustomLookUpList::GetItemHint(Integer) { return LoadStr(msgEditRowHint); }
TBitmap* TCustomLookUpList::GetItemGlyph(Integer) { return CommonPicture(96); }

void TCustomLookUpList::Loaded() {
    TCustomControl::Loaded();
    // A list loaded with its form is a child window from here on: it gets no popup style, installs
    // no hooks and stays open after a choice.
    FEmbedded = true;
}

void TCustomLookUpList::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    if (!FEmbedded) {
        // Replaces the child style altogether. The window has no parent, so a form's edges do not
        // clip it, and it gets no taskbar button.
        Params.Style = WS_POPUP;
        Params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
        Params.WndParent = nullptr;
    } else if (FBorderStyle != lbsNone) {
        Params.Style |= WS_BORDER;
    }
}

void TCustomLookUpList::CreateWnd() {
    TCustomControl::CreateWnd();
    // After the inherited call, because the resizing inside applies to the window just created.
    MeasureLayout();
    // Silent when the alias has no sound, and a sound already playing is not cut off.
    PlaySound(QStringLiteral("MenuPopup"), nullptr, SND_ALIAS | SND_ASYNC | SND_NODEFAULT | SND_NOSTOP | SND_NOWAIT);
    GActive = this;
    // An embedded list gets its keys and mouse messages as an ordinary child control and needs no
    // hooks.
    if (FEmbedded) return;
    InstallHooks();
}

// Finds the largest glyph and text, adds the allowances of the style and lets CalcLookUpGrid
// arrange the cells. It runs again whenever items or settings change; with no items the last
// layout stays.
void TCustomLookUpList::MeasureLayout() {
    const Integer N = Count();
    if (N == 0) return;
    const bool Glyphs = FDisplayStyle == dsGlyph || FDisplayStyle == dsCaptionGlyph;
    const bool Texts = FDisplayStyle == dsCaption || FDisplayStyle == dsCaptionGlyph;
    const bool Flat = FStyle == lsFlat;
    FCellW = FCellH = FGlyphW = 0;
    if (Glyphs) {
        int GW = 0, GH = 0;
        for (Integer I = 0; I < N; ++I)
            if (TBitmap* B = GetItemGlyph(I)) {
                GW = std::max(GW, B->Width());
                GH = std::max(GH, B->Height());
            }
        // No item has a glyph: an empty glyph column of 19 pixels is kept, so that texts still
        // line up.
        if (GW <= 0) {
            FGlyphW = 19;
            FCellH = FSlimRows ? 16 : 19;
        } else {
            FGlyphW = GW + 3;
            FCellH = GH + (FSlimRows ? 0 : 3);
        }
        FCellW = FGlyphW;
    }
    if (Texts) {
        TCanvas* C = Canvas();
        // Texts are measured on a screen context, outside any painting. The canvas must let go of
        // it before it is released.
        HDC Dc = GetDC(nullptr);
        C->SetHandle(Dc);
        C->Font()->Assign(Font());
        for (Integer I = 0; I < N; ++I) FCellW = std::max(FCellW, C->TextWidth(GetItemText(I)) + FGlyphW + 6);
        // The sample has a capital and a descender, so the row height does not depend on the
        // items' texts.
        FCellH = std::max(FCellH, C->TextHeight(QStringLiteral("Wy")) + (FSlimRows ? 0 : 4));
        C->SetHandle(nullptr);
        ReleaseDC(nullptr, Dc);
    }
    // A 16 x 16 glyph with a text of 60 x 13 gives a default cell of 85 x 19; flat style makes it
    // 88 x 23 with a glyph strip of 22.
    if (Flat) {
        if (Glyphs) FGlyphW += 3;
        FCellH += 4;
        if (Texts) FCellW += 3;
        else {
            FGlyphW += 4;
            FCellW += 4;
        }
    }
    // Room for the separator lines; CellRect takes these 3 pixels off again.
    if (FBorderStyle == lbsEveryItem) {
        FCellH += 3;
        FCellW += 3;
    }
    TLookUpGridInput In;
    In.Count = N;
    In.CellWidth = FCellW;
    In.CellHeight = FCellH;
    In.FixedColumns = FColumns;
    In.Embedded = FEmbedded;
    In.Flat = Flat;
    In.ShowsText = Texts;
    In.EveryItem = FBorderStyle == lbsEveryItem;
    In.AutoSize = FAutoSize;
    In.OwnerRect = FPlaceOwner ? PullDownOwnerRect(FPlaceOwner) : FPullRect;
    In.ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    In.ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    In.OwnWidth = Width();
    In.OwnHeight = Height();
    FGrid = CalcLookUpGrid(In);
    // The grid may have stretched or squeezed the cells, and painting and hit testing must use the
    // same width.
    FCellW = FGrid.CellWidth;
    if (FAutoSize) SetBounds(Left(), Top(), FGrid.Width, FGrid.Height);
}

void TCustomLookUpList::Popup(TComponent* PlaceOwner, const TRect& PullRect) {
    // Stored before the handle is created, since CreateWnd already measures against the owner.
    FPlaceOwner = PlaceOwner;
    FPullRect = PullRect;
    HandleNeeded();
    // Needed when the window existed before and CreateWnd did not run for this owner.
    MeasureLayout();
    const TSize Size(Width(), Height());
    TPoint P;
    if (FPlaceOwner) {
        const TRect O = PullDownOwnerRect(FPlaceOwner);
        P = IsRectEmpty(O) ? TPoint(Left(), Top())
                           : PlaceUnder(O, Size, GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
    } else if (!IsRectEmpty(PullRect)) {
        const int SW = GetSystemMetrics(SM_CXSCREEN), SH = GetSystemMetrics(SM_CYSCREEN);
        // Below the rectangle, else above it. With the bottom at 970, a height of 100 and a screen
        // of 1000, the list ends at the rectangle's top instead.
        int Y = PullRect.Bottom;
        if (Y + Size.cy > SH) Y = PullRect.Top - Size.cy;
        // A negative Y means there is no room above either, so the list goes to the right of the
        // rectangle and is then pushed back onto the screen.
        int X = Y < 0 ? PullRect.Right : PullRect.Left;
        if (X + Size.cx > SW) X = SW - Size.cx;
        P = TPoint(std::max(X, 0), std::max(Y, 0));
    }
    SetBounds(P.X, P.Y, Size.cx, Size.cy);
    // Shown without activation: the focus stays with the control that pulled the list down, which
    // is why the keys come through the hook.
    SetWindowPos(Handle(), HWND_TOPMOST, P.X, P.Y, Size.cx, Size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    FVisible = true;
    GActive = this;
}

// The screen area whose press closes the list without reaching the control: an edit's button if it
// has one, otherwise the whole control. For a form or no control it is the rectangle the popup was
// given.
TRect TCustomLookUpList::PullerRect() {
    auto* C = dynamic_cast<TControl*>(FPlaceOwner);
    if (C && !dynamic_cast<TCustomForm*>(C)) {
        if (auto* E = dynamic_cast<TCustomQVEdit*>(C); E && E->HasButton()) {
            TRect B = E->ButtonRect();
            const TPoint P = E->ClientToScreen(TPoint(B.Left, B.Top));
            return TRect(P.X, P.Y, P.X + B.Width(), P.Y + B.Height());
        }
        return PullDownOwnerRect(C);
    }
    return FPullRect;
}

// Posts the release instead of deleting here, because the caller is often a message handler or
// method of this very object. The flag keeps a second message from being posted.
void TCustomLookUpList::FreeSoon() {
    if (FFreePending) return;
    FFreePending = true;
    if (HandleAllocated()) PostMessage(Handle(), CM_RELEASELIST, 0, 0);
}

void TCustomLookUpList::Close() {
    if (FClosing) return;
    // This flag and GActive change before the window is hidden, so messages sent during hiding
    // find no active list and a nested Close returns at once.
    FClosing = true;
    if (GActive == this) GActive = nullptr;
    if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
    FVisible = false;
    if (!FEmbedded) RemoveHooks();
    // Never freed from inside a callback of its own: the object stays until the callback returns.
    if (FCallbackDepth == 0) FreeSoon();
}

void TCustomLookUpList::CMReleaseList(TMessage&) {
    // A callback may run a message loop of its own, and that loop must not free the list under it.
    if (FCallbackDepth > 0) return;
    // Nothing may touch the object after this.
    delete this;
}

// Runs a callback with the depth counted. Close does not free the list while the depth is above 0;
// the outermost call does so on its way out, also when the callback throws.
template <class F>
void TCustomLookUpList::Guarded(F&& Call) {
    ++FCallbackDepth;
    try {
        Call();
    } catch (...) {
        --FCallbackDepth;
        if (FCallbackDepth == 0 && FClosing) FreeSoon();
        throw;
    }
    --FCallbackDepth;
    if (FCallbackDepth == 0 && FClosing) FreeSoon();
}

// Turns the choice into text for OnSetText, or opens the editor for the row after the items. A
// popup closes afterwards even if the index matched nothing; an embedded list stays.
void TCustomLookUpList::SelectItem(Integer Index) {
    TCustomLookUpList* Saved = GActive;
    GActive = nullptr;  // the callbacks' own windows are not the list's business
    Guarded([&] {
        if (Index >= 0 && Index < GetItemCount()) {
            if (OnSetText) {
                String T;
                switch (LookUpReturnStr) {
                    // Captions hold the value before the bar: "M8|Bolt" returns "M8". Without a
                    // bar the whole caption is returned.
                    case rsCaption: {
                        T = GetItemText(Index);
                        const int Bar = T.indexOf(QLatin1Char('|'));
                        if (Bar >= 0) T = T.left(Bar);
                        break;
                    }
                    // Hints are used the other way round, with the part after the bar: "Short|Long
                    // text" returns "Long text".
                    case rsHint: {
                        T = GetItemHint(Index);
                        const int Bar = T.indexOf(QLatin1Char('|'));
                        if (Bar >= 0) T = T.mid(Bar + 1);
                        T = T.trimmed();
                        break;
                    }
                    case rsId: T = QString::number(GetItemId(Index)); break;
                    case rsIdStr: T = GetItemIdStr(Index); break;
                }
                // Told before the event, so the choice is already recorded when the receiver
                // reacts.
                ChoiceMade(Index, T);
                OnSetText(this, T);
            }
        } else if (Index >= GetItemCount() && GetAddEditItem()) {
            EditItems();
        }
    });
    // Taken back unless the callback closed this list or another list has become active meanwhile.
    if (!FClosing && GActive == nullptr) GActive = Saved;
    if (!FEmbedded) Close();
}

// Column by column: with 4 rows and cells of 100 x 20, item 5 is in column 1, row 1, and starts at
// (101, 21). Before the first measuring there are no rows and the rectangle is empty.
TRect TCustomLookUpList::CellRect(Integer Index) {
    if (FGrid.Rows <= 0) return TRect();
    const int Col = Index / FGrid.Rows, Row = Index % FGrid.Rows;
    const bool FlatNoText = FStyle == lsFlat && FDisplayStyle == dsGlyph;
    const int L = (FlatNoText ? Col * (FCellW - 1) : Col * FCellW) + 1;
    const int T = Row * FCellH + 1;
    const int Less = FBorderStyle == lbsEveryItem ? 3 : 0;
    return TRect(L, T, L + FCellW - Less, T + FCellH - Less);
}

void TCustomLookUpList::DrawCell(TCanvas* C, Integer Index) {
    const TRect R = CellRect(Index);
    const bool Flat = FStyle == lsFlat;
    const bool Sel = Index == FHot;
    const bool En = IsItemEnabled(Index);
    const bool Glyphs = FDisplayStyle == dsGlyph || FDisplayStyle == dsCaptionGlyph;
    const bool Texts = FDisplayStyle == dsCaption || FDisplayStyle == dsCaptionGlyph;
    // A disabled item is never painted as selected, even when it is the hot one.
    C->Brush()->SetColor(ListBackColor(Sel && En, Flat));
    C->FillRect(R);
    String Text = Texts ? GetItemText(Index) : String();
    const int Bar = Text.indexOf(QLatin1Char('|'));
    // The bar only separates the parts of a caption, so it is dropped and both parts are drawn.
    if (Bar >= 0) Text.remove(Bar, 1);
    TBitmap* Glyph = Glyphs ? GetItemGlyph(Index) : nullptr;
    UINT State = 0;
    // Flat style paints its own selection, a light fill with a frame, so the drawing routine is
    // not told of it.
    if (Sel && En && !Flat) State |= ODS_SELECTED;
    if (!En) State |= ODS_DISABLED;
    C->Font()->Assign(Font());
    C->Font()->SetColor(En ? ListTextColor(Sel, Flat) : clGrayText);
    if (Glyphs && Flat) {
        TRect G(R.Left, R.Top, R.Left + FGlyphW, R.Bottom);
        C->Brush()->SetColor(Sel && En ? ListBackColor(true, true) : clBtnFace);
        C->FillRect(G);
        // Puts the cell colour back after the glyph strip, before the text is drawn.
        C->Brush()->SetColor(ListBackColor(Sel && En, Flat));
    }
    DrawItemTextGlyph(C, 2, R, State, 0, Text, Glyph);
    if (Flat && Sel && En) {
        C->Brush()->SetColor(clHighlight);
        C->FrameRect(R);
    }
    // R already excludes the gap, so these lines fall just outside the cell and separate it from
    // its neighbours.
    if (FBorderStyle == lbsEveryItem) {
        C->Pen()->SetColor(clBtnText);
        C->MoveTo(R.Left, R.Bottom);
        C->LineTo(R.Right, R.Bottom);
        C->LineTo(R.Right, R.Top - 1);
    }
}

void TCustomLookUpList::Paint() {
    TCanvas* C = Canvas();
    C->Brush()->SetColor(ListBackColor(false, FStyle == lsFlat));
    C->FillRect(ClientRect());
    for (Integer I = 0; I < Count(); ++I) DrawCell(C, I);
    // An embedded list has its border from the window style; a popup paints its own.
    if (!FEmbedded && FBorderStyle != lbsNone) {
        TRect R = ClientRect();
        if (FStyle == lsFlat) {
            C->Brush()->SetColor(clBtnText);
            C->FrameRect(TRect(R.Left, R.Top, R.Right - 2, R.Bottom - 2));
            C->Brush()->SetColor(TColor(0x808080));
            // A shadow two pixels wide on the right and at the bottom; it starts two pixels in, so
            // that it looks cast by the frame.
            C->FillRect(TRect(R.Right - 2, R.Top + 2, R.Right, R.Bottom));
            C->FillRect(TRect(R.Left + 2, R.Bottom - 2, R.Right, R.Bottom));
        } else {
            Frame3D(C, R, clBtnHighlight, cl3DDkShadow, 1);
            Frame3D(C, R, clBtnFace, clBtnShadow, 1);
        }
    }
}

void TCustomLookUpList::SetHot(Integer Index) {
    if (Index == FHot) return;
    // -1 stands for no hot item. The hint shown belongs to the previous one and goes away with it.
    FHot = Index;
    if (Application) Application->CancelHint();
    Invalidate();
}

// Moves the hot item, chooses with Enter and closes a popup on other keys such as Escape. A key
// set to 0 counts as handled.
void TCustomLookUpList::KeyDown(Word& Key, TShiftState Shift) {
    const Integer N = Count();
    Integer H = FHot;
    switch (Key) {
        case VK_TAB: H = H + 1 >= N ? 0 : H + 1; break;
        case VK_UP: H = H - 1; break;
        case VK_DOWN: H = H + 1; break;
        // The neighbouring column is one full column of items away.
        case VK_LEFT: H = H - FGrid.Rows; break;
        case VK_RIGHT: H = H + FGrid.Rows; break;
        case VK_RETURN:
            Key = 0;
            if (FHot >= 0 && IsItemEnabled(FHot)) SelectItem(FHot);
            return;
        default:
            // Letters, digits, function keys and modifiers leave the list open and go to the
            // inherited handling.
            if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z') || (Key >= VK_F1 && Key <= VK_F12) ||
                Key == VK_SHIFT || Key == VK_CONTROL || Key == VK_MENU) {
                TCustomControl::KeyDown(Key, Shift);
                return;
            }
            Key = 0;
            if (!FEmbedded) Close();
            return;
    }
    Key = 0;
    // Moves stop at the ends, while Tab wraps. With 10 items in 4 rows, Right from item 6 gives 10
    // and lands on 9; with no hot item, Down starts at 0.
    if (N > 0) SetHot(std::clamp(H, 0, N - 1));
}

void TCustomLookUpList::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (FGrid.Rows <= 0 || FCellW <= 0 || FCellH <= 0) return;
    const int Col = std::clamp(X / FCellW, 0, std::max(FGrid.Columns - 1, 0));
    const int Row = std::clamp(Y / FCellH, 0, FGrid.Rows - 1);
    // The last column may be short: with 10 items in 4 rows, column 2 and row 3 give 11, which
    // becomes 9. Without items the result is -1.
    const Integer I = std::min(Col * FGrid.Rows + Row, Count() - 1);
    if (I != FHot) {
        SetHot(I);
        // After SetHot, which cancels the old hint.
        SetHint(I >= 0 ? GetItemHint(I) : String());
        if (Application && ShowHint()) Application->ActivateHint(ClientToScreen(TPoint(X, Y)));
    }
}

void TCustomLookUpList::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    // The item chosen is the hot one, set by the mouse moves before, not one worked out from X and
    // Y.
    if (Button == mbLeft && FHot >= 0 && IsItemEnabled(FHot)) SelectItem(FHot);
}

void TCustomLookUpList::CMMouseLeave(TMessage& M) {
    INHERITED_MESSAGE(M);
    // Leaves nothing hot, so Enter or a release does not choose an item the pointer has left.
    SetHot(-1);
}

void TCustomLookUpList::WMNCPaint(TMessage& M) { INHERITED_MESSAGE(M); }
void TCustomLookUpList::WMNCCalcSize(TMessage& M) { INHERITED_MESSAGE(M); }

// ---- TLookUpList ----

BEGIN_CLASS(TLookUpList, TCustomLookUpList)
    PROPERTY("LookUp", &TLookUpList::LookUp, &TLookUpList::SetLookUp)
    PROPERTY("Columns", &TLookUpList::Columns, &TLookUpList::SetColumns) DEFAULT(0)
    PROPERTY("DisplayStyle", &TLookUpList::DisplayStyle, &TLookUpList::SetDisplayStyle) DEFAULT(dsCaptionGlyph)
    PROPERTY("Style", &TLookUpList::Style, &TLookUpList::SetStyle) DEFAULT(lsDefault)
    PROPERTY("BorderStyle", &TLookUpList::BorderStyle, &TLookUpList::SetBorderStyle) DEFAULT(lbsSingle)
    PROPERTY("AutoSize", &TLookUpList::AutoSize, &TLookUpList::SetAutoSize) DEFAULT(true)
END_CLASS

TLookUpList::TLookUpList(TComponent* AOwner) : TCustomLookUpList(AOwner) {}

TLookUpList::~TLookUpList() {
    // A lookup the list owns itself is still alive here, since members are destroyed after this
    // body.
    if (FLookUp) FLookUp->DetachControl(this);
}

void TLookUpList::SetLookUp(TCustomLookUp* Value) {
    if (FLookUp == Value) return;
    if (FLookUp) FLookUp->DetachControl(this);
    FLookUp = Value;
    if (Value) {
        Value->AttachControl(this);
        // Taken over before the window is recreated, because the row height depends on it.
        FSlimRows = Value->SlimRows();
    }
    if (HandleAllocated()) RecreateWnd();
}

void TLookUpList::LookUpItemsChanged(TCustomLookUp*) {
    // A closing list waits only to be freed and is not laid out again.
    if (HandleAllocated() && !FClosing) {
        MeasureLayout();
        Invalidate();
    }
}

namespace {
// The lookup's updating flag set while the list reads captions and glyphs (no reload meanwhile).
struct TReading {
    TCustomLookUp* L;
    bool Was;
    // The former state is remembered, so that nested reading, or an update already running, does
    // not end early.
    explicit TReading(TCustomLookUp* A) : L(A), Was(A->Updating()) { L->SetUpdatingFlag(true); }
    ~TReading() { L->SetUpdatingFlag(Was); }
};
}  // namespace

String TLookUpList::GetItemText(Integer Index) {
    if (FLookUp && Index >= 0 && Index < FLookUp->GetCount()) {
        TReading R(FLookUp);
        // The ampersands that mark access keys are removed from the text shown and returned.
        if (TCustomLookUpItem* I = FLookUp->GetItem(Index)) return I->GetCaption().remove(QLatin1Char('&'));
    }
    return TCustomLookUpList::GetItemText(Index);
}

String TLookUpList::GetItemHint(Integer Index) {
    if (FLookUp && Index >= 0 && Index < FLookUp->GetCount())
        if (TCustomLookUpItem* I = FLookUp->GetItem(Index)) return I->GetHint();
    return TCustomLookUpList::GetItemHint(Index);
}

String TLookUpList::GetItemIdStr(Integer Index) {
    if (FLookUp && Index >= 0 && Index < FLookUp->GetCount())
        if (TCustomLookUpItem* I = FLookUp->GetItem(Index)) return I->GetIdStr();
    return String();
}

Integer TLookUpList::GetItemId(Integer Index) {
    if (FLookUp && Index >= 0 && Index < FLookUp->GetCount())
        if (TCustomLookUpItem* I = FLookUp->GetItem(Index)) return I->GetId();
    // The empty Integer value, for rows without an item.
    return -2147483647;
}

TBitmap* TLookUpList::GetItemGlyph(Integer Index) {
    if (FLookUp && Index >= 0 && Index < FLookUp->GetCount()) {
        TReading R(FLookUp);
        if (TCustomLookUpItem* I = FLookUp->GetItem(Index)) return I->GetGlyph();
        // An index in range without an item gets no glyph, not the one of the edit row.
        return nullptr;
    }
    return TCustomLookUpList::GetItemGlyph(Index);
}

bool TLookUpList::IsItemEnabled(Integer Index) {
    if (FLookUp && Index >= 0 && Index < FLookUp->GetCount())
        if (TCustomLookUpItem* I = FLookUp->GetItem(Index)) return Enabled() && I->GetEnabled();
    return Enabled();
}

void TLookUpList::CreateWnd() {
    TCustomLookUpList::CreateWnd();
    // Actions change their enabled state without notice, so an embedded list of them is polled
    // while the program runs. A popup does not live long enough to need it.
    const bool Wanted = FEmbedded && !IsDesigning() && dynamic_cast<TActionsLookUp*>(FLookUp);
    if (Wanted && !FRefreshTimer) {
        FRefreshTimer = new TTimer(this);
        FRefreshTimer->OnTimer.Bind(this, &TLookUpList::RefreshTick);
        FRefreshTimer->SetInterval(100);  // arms the timer now that it has its handler
    } else if (!Wanted && FRefreshTimer) {
        // Reached when the window is recreated after the lookup was exchanged for one of another
        // kind.
        delete FRefreshTimer;
        FRefreshTimer = nullptr;
    }
}

bool TLookUpList::Refreshing() const { return FRefreshTimer && FRefreshTimer->Enabled() && FRefreshTimer->OnTimer; }

// Compares each row's remembered state with the one after its update and repaints just the cells
// that differ. Their background is not erased first, as DrawCell fills it.
void TLookUpList::RefreshTick(TObject*) {
    auto* Actions = dynamic_cast<TActionsLookUp*>(FLookUp);
    if (!Actions || !HandleAllocated()) return;
    for (Integer I = 0; I < Actions->GetCount(); ++I) {
        const bool Before = Actions->Container(I)->CachedEnabled();
        Actions->GetItem(I);  // updates the action and what the row saw
        if (Actions->Container(I)->CachedEnabled() != Before) {
            const TRect R = CellRect(I);
            InvalidateRect(Handle(), &R, FALSE);
        }
    }
}

void TLookUpList::ChoiceMade(Integer, const String& Text) {
    // A last choice is kept only for lookups that have a catalogue.
    if (FLookUp && FLookUp->GetCatalog()) FLookUp->SetLastChoice(Text);
}

void TLookUpList::SelectItem(Integer Index) {
    auto* Colors = dynamic_cast<TColorLookUp*>(FLookUp);
    // The last entry of an RGB colour lookup opens the editor instead of returning a text. The
    // test for a negative index matters when there are no items, as -1 would match.
    if (Colors && Colors->RGBColors() && Index >= 0 && Index == GetItemCount() - 1) {
        // Hidden first, so that the topmost list does not cover the editor.
        if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
        Guarded([&] { EditItems(); });
        if (!FEmbedded) Close();
        return;
    }
    // Remembered before the choice and compared after it, because the callbacks may change the
    // lookup. The action runs last, when a popup is already closed.
    auto* Actions = dynamic_cast<TActionsLookUp*>(FLookUp);
    TCustomLookUpList::SelectItem(Index);
    // The list is closed but still here (it is freed from the queue); the lookup may be gone.
    if (Actions && FLookUp == Actions && Index >= 0 && Index < Actions->GetCount()) Actions->ExecuteItem(Index);
}

void TLookUpList::EditItems() {
    if (!FLookUp) return;
    auto* C = dynamic_cast<TControl*>(Owner());
    String Hint;
    if (C) {
        // The editor gets the long part of the owner's hint, after the bar.
        Hint = C->Hint();
        const int Bar = Hint.indexOf(QLatin1Char('|'));
        if (Bar >= 0) Hint = Hint.mid(Bar + 1);
    }
    FLookUp->EditItems(C, Hint, OnSetText);
}

// ---- Starting popups ----

TCustomLookUpList* ActivePopupList() { return GActive; }

namespace {

// Ends a drag, menu or other mouse mode still running, since a window that kept the capture would
// take the mouse messages meant for the list.
void CancelModes(TControl* Control) {
    if (auto* F = dynamic_cast<TCustomForm*>(Control))
        if (F->ActiveControl()) F->ActiveControl()->Perform(WM_CANCELMODE, 0, 0);
    if (HWND C = GetCapture()) {
        SendMessage(C, WM_CANCELMODE, 0, 0);
        ReleaseCapture();
    }
}

class TPopupService : public TLookUpPopupService {
public:
    void PullDown(TCustomLookUp* LookUp, TControl* Control, const TRect& At, TReturnStr ReturnStr,
                  const TSetTextEvent& OnSetText) override {
        if (Control) CancelModes(Control);
        // A popup still open goes first.
        if (GActive && !GActive->Closing() && GActive->IsPopup()) GActive->Close();
        // The control owns the list, but a popup normally frees itself after Close.
        auto* L = new TLookUpList(Control);
        L->LookUpReturnStr = ReturnStr;
        L->OnSetText = OnSetText;
        // Set while the list has no window yet, so none of these calls recreates one.
        L->SetDisplayStyle(LookUp->DisplayStyle());
        L->SetColumns(LookUp->Columns());
        L->SetLookUp(LookUp);
        // With glyphs alone the hint is the only text that tells the items apart.
        if (LookUp->DisplayStyle() != dsCaption && LookUp->DisplayStyle() != dsCaptionGlyph) L->SetShowHint(true);
        L->Popup(Control, At);
    }
    void PullDownBoolean(TControl* Control, const String& TrueText, const String& FalseText,
                         const TSetTextEvent& OnSetText) override {
        // ShowChoicePopup expects the false text at 0 and the true text at 1.
        const String Texts[2] = {FalseText, TrueText};
        ShowChoicePopup(Control, Texts, OnSetText);
    }
    bool IsPopupList(TControl* Control) const override { return dynamic_cast<TCustomLookUpList*>(Control); }
};

TPopupService& Service() {
    // Created on first use and kept until the program ends, so the registered pointer stays valid.
    static TPopupService S;
    return S;
}

}  // namespace

void ShowChoicePopup(TControl* Control, const String Texts[2], const TSetTextEvent& OnSetText) {
    if (Control) CancelModes(Control);
    if (GActive && !GActive->Closing() && GActive->IsPopup()) GActive->Close();
    auto* L = new TLookUpList(Control);
    // This lookup exists for one popup, so the list owns it and it goes when the list is freed.
    L->FOwnLookUp = std::make_unique<TLookUp>(nullptr);
    // The tick and the cross are pictures of the common image list.
    L->FOwnLookUp->SetImages(CommonImages());
    // The true text comes first in the list, although it is second in the array.
    TLookUpItem* T = L->FOwnLookUp->Items()->Add();
    T->SetCaption(Texts[1]);
    T->SetImageIndex(2);
    TLookUpItem* F = L->FOwnLookUp->Items()->Add();
    F->SetCaption(Texts[0]);
    F->SetImageIndex(4);
    L->LookUpReturnStr = rsCaption;
    L->OnSetText = OnSetText;
    L->SetLookUp(L->FOwnLookUp.get());
    // The empty rectangle leaves the placing to the control.
    L->Popup(Control, TRect());
}

void InstallLookUpPopupService() { SetLookUpPopupService(&Service()); }
