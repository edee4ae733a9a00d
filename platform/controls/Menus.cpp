// Menu items, menus, popup menus and the loop that runs a popup menu.
#include "platform/controls/Menus.h"

#include "platform/controls/NativeSupport.h"
#include "platform/core/Filer.h"
#include "platform/core/Modules.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {
const QString PopupMenuClass = QStringLiteral("ArdPopupMenu");
const QString PopupListClass = QStringLiteral("ArdPopupList");

// The map is a local static, so it exists by the time the first item is built, whatever order
// globals are constructed in. It does not own the items: NewCommand adds an entry and the item's
// destructor erases it.
std::map<Word, TMenuItem*>& Commands() {
    static std::map<Word, TMenuItem*> M;
    return M;
}

// Command ids run from 1 to 0xFFFF and then wrap: after 0xFFFF the next candidate is 1. Ids still
// in the map are skipped, and the counter moves on instead of reusing the lowest free id, so a
// freed id comes back late. 0 is not a valid id; it means that no id was free.
Word NewCommand(TMenuItem* Item) {
    static Word Next = 0;
    for (int Tries = 0; Tries < 0xFFFF; ++Tries) {
        Next = Next == 0xFFFF ? 1 : Word(Next + 1);
        if (!Commands().count(Next)) {
            Commands()[Next] = Item;
            return Next;
        }
    }
    return 0;
}

HWND GPopupList = nullptr;
TPopupMenu* GActivePopup = nullptr;

// The hidden window a chosen item's command is posted to, so that its click runs after the menu closed.
LRESULT PopupListProc(HWND W, UINT Msg, WPARAM WP, LPARAM LP) {
    // The high word of WP is 0 for a command that comes from a menu. The item is looked up by id,
    // so if it was destroyed after the command was posted the lookup fails and nothing runs.
    if (Msg == WM_COMMAND && HIWORD(WP) == 0) {
        auto It = Commands().find(Word(LOWORD(WP)));
        if (It != Commands().end()) {
            try {
                // Exceptions are stopped here because they must not pass through the window
                // procedure into the system. EAbort ends the click silently; other exceptions go
                // to the application's handler.
                It->second->Click();
            } catch (EAbort&) {
            } catch (Exception&) {
                if (Application) Application->HandleException(It->second);
            }
        }
        return 0;
    }
    return DefWindowProc(W, Msg, WP, LP);
}

HWND PopupList() {
    // Created on first use and shared by the menus. IsWindow is tested too, so a window that was
    // destroyed meanwhile is created again rather than returned as a dead handle.
    if (!GPopupList || !IsWindow(GPopupList)) {
        Native::RegisterControlClass(PopupListClass, 0, PopupListProc);
        GPopupList = CreateWindowEx(WS_EX_TOOLWINDOW, PopupListClass, QString(), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                    nullptr, nullptr);
    }
    return GPopupList;
}

// The handle belongs to the Screen font or to Native, so callers select it but must not delete it.
HFONT MenuFont() { return Screen ? Screen->MenuFont()->Handle() : Native::DefaultFont(); }

// ---- The popup menu windows and their loop ----

struct TLevel {
    TMenuItem* Parent = nullptr;
    HWND Wnd = nullptr;
    std::vector<TMenuItem*> Items;  // the visible items
    std::vector<TRect> Rects;       // client rectangles of Items
    int Hot = -1;
};

class TMenuLoop;
// The running loop, or null. The loop object lives on the stack of TPopupMenu::Popup, and this
// pointer is how the window procedure and CloseMenu reach it.
TMenuLoop* GLoop = nullptr;

constexpr int Frame = 3;
constexpr int SeparatorHeight = 9;
// The timer id used on the first menu window to open a sub-menu after the pointer has rested on
// its item.
constexpr UINT_PTR SubMenuTimer = 1;

// Runs one popup menu modally. Run opens the first window and pumps messages, handing input to
// Mouse, Key and Char; these move the highlight, open or close deeper levels, or set FDone. The
// chosen item is returned, not clicked, so that the caller can tear the menu down first.
class TMenuLoop {
public:
    TMenuLoop(TPopupMenu* Menu) : FMenu(Menu) {}
    TMenuItem* Run(TPoint At);
    void Paint(HWND W);
    // Only sets the flag. Run notices it after the message being handled, so this may be called
    // from an event handler while the menu is open.
    void Cancel() { FDone = true; }

private:
    int LevelOf(HWND W) const {
        for (size_t I = 0; I < FLevels.size(); ++I)
            if (FLevels[I].Wnd == W) return int(I);
        return -1;
    }
    bool Open(TMenuItem* Parent, TPoint At, const TRect* Beside);
    void CloseFrom(size_t Level);
    void SetHot(size_t Level, int Index);
    int ItemAt(size_t Level, TPoint Screen) const;
    // Disabled items count as selectable: the keyboard can highlight them, though Choose refuses
    // them. Only separator lines are skipped.
    bool Selectable(const TMenuItem* I) const { return !I->IsLine(); }
    void Choose(TMenuItem* Item);
    void OpenSub(size_t Level);
    void Mouse(UINT Msg, TPoint Screen);
    void Key(WORD Vk);
    void Char(QChar Ch);
    TSize Measure(TMenuItem* Item, HDC Dc, int& ShortcutWidth);

    TPopupMenu* FMenu;
    // The open windows, from the first menu to the deepest sub-menu; each level's Parent is an
    // item of the level before it. While Run is looping there is at least one level, which Key and
    // Char rely on when they subtract 1 from the size.
    std::vector<TLevel> FLevels;
    // Stays null when the menu is dismissed without a choice.
    TMenuItem* FChosen = nullptr;
    bool FDone = false;
    // The level whose highlighted item the pending timer should open, or -1.
    int FTimerLevel = -1;
};

// The wanted font must already be selected into Dc. ShortcutWidth is a running maximum over the
// items of one menu, because the shortcuts share a column; it is not part of the returned width.
TSize TMenuLoop::Measure(TMenuItem* Item, HDC Dc, int& ShortcutWidth) {
    if (Item->IsLine()) return TSize(0, SeparatorHeight);
    TEXTMETRIC TM;
    GetTextMetrics(Dc, &TM);
    TRect R(0, 0, 0, 0);
    DrawText(Dc, Item->Caption(), &R, DT_CALCRECT | DT_SINGLELINE);
    // The row fits the text, the check mark and the image, whichever is tallest. With a text
    // height of 16, a check height of 15 and images 24 high: 22, then max(22, 19) = 22, then
    // max(22, 28) = 28.
    int H = std::max<int>(TM.tmHeight + 6, GetSystemMetrics(SM_CYMENUCHECK) + 4);
    if (TCustomImageList* Images = FMenu->Images()) H = std::max(H, Images->Height() + 4);
    int W = R.Width();
    if (Item->ShortCut() != scNone) {
        TRect S(0, 0, 0, 0);
        DrawText(Dc, ShortCutToText(Item->ShortCut()), &S, DT_CALCRECT | DT_SINGLELINE);
        ShortcutWidth = std::max(ShortcutWidth, S.Width());
    }
    if (Item->OnMeasureItem) {
        // The handler receives the computed size and may replace it. The canvas only borrows Dc,
        // so it is detached again before it goes out of scope.
        TCanvas C;
        C.SetHandle(Dc);
        Integer MW = W, MH = H;
        Item->OnMeasureItem(Item, &C, MW, MH);
        C.SetHandle(nullptr);
        W = MW, H = MH;
    }
    return TSize(W, H);
}

// Builds a level for the visible items of Parent, lays it out and shows it. At is used for the
// first menu and Beside, in screen coordinates, for a sub-menu. Returns false, with FLevels
// unchanged, when no item is visible or the window can't be created.
bool TMenuLoop::Open(TMenuItem* Parent, TPoint At, const TRect* Beside) {
    TLevel L;
    L.Parent = Parent;
    for (int I = 0; I < Parent->Count(); ++I)
        if (Parent->Items(I)->Visible()) L.Items.push_back(Parent->Items(I));
    if (L.Items.empty()) return false;
    // A memory device context is enough for measuring, since the window does not exist until its
    // size is known.
    HDC Dc = CreateCompatibleDC(nullptr);
    HGDIOBJ Old = SelectObject(Dc, reinterpret_cast<HGDIOBJ>(MenuFont()));
    int TextW = 0, ShortcutW = 0;
    std::vector<TSize> Sizes;
    for (TMenuItem* I : L.Items) {
        Sizes.push_back(Measure(I, Dc, ShortcutW));
        TextW = std::max(TextW, Sizes.back().cx);
    }
    SelectObject(Dc, Old);
    DeleteDC(Dc);
    const int CheckW = std::max(GetSystemMetrics(SM_CXMENUCHECK), FMenu->Images() ? FMenu->Images()->Width() : 0) + 6;
    // Frame on both sides, check column, text, an optional shortcut column with a gap of 16, and
    // 16 at the right for the sub-menu arrow. With CheckW 22, TextW 80 and ShortcutW 40 this gives
    // 6 + 22 + 80 + 56 + 16 = 180.
    const int Width = Frame * 2 + CheckW + TextW + (ShortcutW ? 16 + ShortcutW : 0) + 16;
    // Rows are stacked without gaps. Heights of 22, 9 and 22 give rows at 3 to 25, 25 to 34 and 34
    // to 56, and a window height of 59.
    int Y = Frame;
    for (const TSize& S : Sizes) {
        L.Rects.push_back(TRect(Frame, Y, Width - Frame, Y + S.cy));
        Y += S.cy;
    }
    const int Height = Y + Frame;
    // On the screen: beside the parent item (or left of it), or at the point (flipped when it does not fit).
    TRect Work;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &Work, 0);
    int X = At.X, Top = At.Y;
    if (Beside) {
        // A sub-menu overlaps its parent window by Frame, and its first row lines up with the
        // parent item. For a parent from 700 to 900, a width of 180 and a work area ending at
        // 1000, X is 897; 1077 does not fit, so it goes left to 700 - 180 + 3 = 523.
        X = Beside->Right - Frame;
        Top = Beside->Top - Frame;
        if (X + Width > Work.Right) X = Beside->Left - Width + Frame;
    } else {
        if (FMenu->Alignment() == paRight) X -= Width;
        else if (FMenu->Alignment() == paCenter) X -= Width / 2;
        if (X + Width > Work.Right) X -= Width;
    }
    // A sub-menu that is too low slides up until it fits, while the first menu flips to end at the
    // point.
    if (Top + Height > Work.Bottom) Top = Beside ? Work.Bottom - Height : Top - Height;
    // Comes last so that the left and top edges win when the menu is larger than the room it has.
    X = std::max(X, Work.Left);
    Top = std::max(Top, Work.Top);
    // WS_EX_NOACTIVATE keeps the active window and the keyboard focus where they were; Run takes
    // key messages from the queue instead.
    L.Wnd = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, PopupMenuClass, QString(),
                           WS_POPUP, X, Top, Width, Height, PopupList(), nullptr, nullptr, nullptr);
    if (!L.Wnd) return false;
    // The level has to be in the list before the window is shown, because UpdateWindow paints at
    // once and Paint finds the items through LevelOf. Adding a level may move the others in
    // memory, so a TLevel reference held by a caller is invalid afterwards.
    FLevels.push_back(L);
    SetWindowPos(L.Wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    UpdateWindow(L.Wnd);
    return true;
}

// Closes windows from the deepest down until Level of them remain; 0 closes the whole menu. Each
// level leaves the list before its window is destroyed, so messages sent during the destruction no
// longer find it.
void TMenuLoop::CloseFrom(size_t Level) {
    while (FLevels.size() > Level) {
        HWND W = FLevels.back().Wnd;
        FLevels.pop_back();
        if (W && IsWindow(W)) DestroyWindow(W);
    }
    // A pending timer must not open a sub-menu for a level that is gone.
    if (FTimerLevel >= int(FLevels.size())) FTimerLevel = -1;
    if (!FLevels.empty()) {
        // The capture stays with the first menu window while the menu runs.
        if (GetCapture() != FLevels.front().Wnd) SetCapture(FLevels.front().Wnd);
    }
}

void TMenuLoop::SetHot(size_t Level, int Index) {
    TLevel& L = FLevels[Level];
    // Stops repainting and resending the hint on each mouse move within the same row.
    if (L.Hot == Index) return;
    auto Invalidate = [&](int I) {
        if (I >= 0 && I < int(L.Rects.size())) InvalidateRect(L.Wnd, &L.Rects[size_t(I)], FALSE);
    };
    Invalidate(L.Hot);
    L.Hot = Index;
    Invalidate(Index);
    // Paints at once, so the highlight keeps up with the input instead of waiting until the queue
    // is empty.
    UpdateWindow(L.Wnd);
    // The status line hears the item's long hint.
    if (Application) Application->SetHint(Index >= 0 ? GetLongHint(L.Items[size_t(Index)]->Hint()) : String());
}

// Separators are found like other items, so callers must allow for them. The result is -1 on the
// frame or outside. PtInRect leaves out the right and bottom edges, so a point on the border of
// two rows belongs to the lower one.
int TMenuLoop::ItemAt(size_t Level, TPoint Screen) const {
    const TLevel& L = FLevels[Level];
    TPoint P = Screen;
    ScreenToClient(L.Wnd, &P);
    for (size_t I = 0; I < L.Rects.size(); ++I)
        if (PtInRect(L.Rects[I], P)) return int(I);
    return -1;
}

void TMenuLoop::Choose(TMenuItem* Item) {
    // Clicking a disabled item or a line leaves the menu open.
    if (!Item->Enabled() || Item->IsLine()) return;
    FChosen = Item;
    FDone = true;
}

// Opens the sub-menu of the highlighted item at Level, replacing a deeper one that belongs to
// another item. Nothing happens without a highlight, for an item without sub-items, or for a
// disabled item.
void TMenuLoop::OpenSub(size_t Level) {
    TLevel& L = FLevels[Level];
    if (L.Hot < 0) return;
    TMenuItem* Item = L.Items[size_t(L.Hot)];
    if (Item->Count() == 0 || !Item->Enabled()) return;
    // Already open: a timer that fires after a click must not close and rebuild the same sub-menu.
    if (FLevels.size() > Level + 1 && FLevels[Level + 1].Parent == Item) return;
    CloseFrom(Level + 1);
    TRect R = L.Rects[size_t(L.Hot)];
    TPoint TL = R.TopLeft(), BR = R.BottomRight();
    ClientToScreen(L.Wnd, &TL);
    ClientToScreen(L.Wnd, &BR);
    TRect WR;
    GetWindowRect(L.Wnd, &WR);
    // The sides come from the whole window and the top and bottom from the item's row, so the
    // sub-menu sits beside the window but level with its item.
    TRect Beside(WR.Left, TL.Y, WR.Right, BR.Y);
    // Actions are updated before Open collects the items, since an update may change which of them
    // are visible and what they say.
    for (int I = 0; I < Item->Count(); ++I) Item->Items(I)->InitiateAction();
    // L must not be used after this call, because Open may move the levels in memory.
    Open(Item, TPoint(), &Beside);
}

// Takes the pointer in screen coordinates and a client-area message kind. The search starts at the
// deepest level because sub-menus overlap their parents by a few pixels and lie on top there.
void TMenuLoop::Mouse(UINT Msg, TPoint Screen) {
    // The deepest menu window under the pointer.
    for (int Lv = int(FLevels.size()) - 1; Lv >= 0; --Lv) {
        TRect WR;
        GetWindowRect(FLevels[size_t(Lv)].Wnd, &WR);
        if (!PtInRect(WR, Screen)) continue;
        const int I = ItemAt(size_t(Lv), Screen);
        const size_t L = size_t(Lv);
        switch (Msg) {
        case WM_MOUSEMOVE:
            // On the frame the highlight and any open sub-menu stay as they are.
            if (I < 0) return;
            SetHot(L, I);
            // Moving to another item closes the sub-menu of the previous one at once; only opening
            // waits for the timer.
            if (FLevels.size() > L + 1 && FLevels[L + 1].Parent != FLevels[L].Items[size_t(I)]) CloseFrom(L + 1);
            if (FLevels[L].Items[size_t(I)]->Count() > 0) {
                UINT Delay = 400;
                SystemParametersInfo(SPI_GETMENUSHOWDELAY, 0, &Delay, 0);
                FTimerLevel = Lv;
                // Setting the same timer id again restarts the wait, so the sub-menu opens once
                // the pointer has rested. If the pointer has since moved to an item without
                // sub-items, OpenSub finds nothing to open when the timer fires.
                SetTimer(FLevels.front().Wnd, SubMenuTimer, std::max<UINT>(Delay, 1), nullptr);
            }
            return;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            // A press only highlights the item and opens its sub-menu. The choice is made on
            // release, so one can press, drag to another item and let go there.
            if (I < 0) return;
            SetHot(L, I);
            OpenSub(L);
            return;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            // With tbLeftButton a right-button release chooses nothing.
            if (Msg == WM_RBUTTONUP && FMenu->TrackButton() == tbLeftButton) return;
            if (I < 0) return;
            if (FLevels[L].Items[size_t(I)]->Count() > 0) {
                SetHot(L, I);
                OpenSub(L);
                return;
            }
            Choose(FLevels[L].Items[size_t(I)]);
            return;
        default: return;
        }
    }
    // Outside every menu window: a press dismisses the menu.
    if (Msg == WM_LBUTTONDOWN || Msg == WM_RBUTTONDOWN || Msg == WM_MBUTTONDOWN || Msg == WM_NCLBUTTONDOWN ||
        Msg == WM_NCRBUTTONDOWN)
        FDone = true;
}

// Acts on the deepest open menu only. Opening a sub-menu by key calls Key(VK_HOME) again, which
// then works on the new deepest level and highlights its first item.
void TMenuLoop::Key(WORD Vk) {
    const size_t Deep = FLevels.size() - 1;
    TLevel& L = FLevels[Deep];
    const int N = int(L.Items.size());
    // Finds the next item that is not a line, wrapping at both ends, and returns -1 if there is
    // none. With N = 4, going down from 3 gives (3 + 1) % 4 = 0; going up from 0 gives -1 % 4 =
    // -1, and adding N makes it 3. Starting at -1 or N reaches the first or last item. N is not 0,
    // because Open refuses an empty menu.
    auto Step = [&](int From, int Dir) {
        for (int K = 1; K <= N; ++K) {
            const int I = ((From + Dir * K) % N + N) % N;
            if (Selectable(L.Items[size_t(I)])) return I;
        }
        return -1;
    };
    switch (Vk) {
    case VK_DOWN: SetHot(Deep, Step(L.Hot < 0 ? -1 : L.Hot, 1)); break;
    case VK_UP: SetHot(Deep, Step(L.Hot < 0 ? N : L.Hot, -1)); break;
    case VK_HOME: SetHot(Deep, Step(-1, 1)); break;
    case VK_END: SetHot(Deep, Step(N, -1)); break;
    case VK_RIGHT:
        if (L.Hot >= 0 && L.Items[size_t(L.Hot)]->Count() > 0) {
            OpenSub(Deep);
            // The size is checked because OpenSub may have opened nothing, for example when the
            // item is disabled; the highlight must then stay where it is.
            if (FLevels.size() > Deep + 1) Key(VK_HOME);
        }
        break;
    case VK_LEFT:
        if (Deep > 0) CloseFrom(Deep);
        break;
    case VK_ESCAPE:
        // Escape goes back one level at a time and ends the menu only from the first one.
        if (Deep > 0) CloseFrom(Deep);
        else FDone = true;
        break;
    case VK_RETURN:
    case VK_SPACE:
        if (L.Hot < 0) break;
        if (L.Items[size_t(L.Hot)]->Count() > 0) {
            OpenSub(Deep);
            if (FLevels.size() > Deep + 1) Key(VK_HOME);
        } else if (L.Items[size_t(L.Hot)]->Enabled()) {
            Choose(L.Items[size_t(L.Hot)]);
        } else {
            // Unlike a mouse click, Enter or Space on a disabled item dismisses the menu, with
            // nothing chosen.
            FDone = true;
        }
        break;
    case VK_MENU:
    case VK_F10: FDone = true; break;
    default: break;
    }
}

void TMenuLoop::Char(QChar Ch) {
    const size_t Deep = FLevels.size() - 1;
    TLevel& L = FLevels[Deep];
    // The items whose accelerator (or, without one, first letter) the character is.
    std::vector<int> Match;
    for (size_t I = 0; I < L.Items.size(); ++I) {
        TMenuItem* It = L.Items[I];
        if (It->IsLine()) continue;
        QChar A = Native::AcceleratorOf(It->Caption());
        // The first letter counts only for an item without an accelerator of its own.
        if (A.isNull()) {
            const String S = StripHotkey(It->Caption());
            if (!S.isEmpty()) A = S[0].toLower();
        }
        if (!A.isNull() && A == Ch.toLower()) Match.push_back(int(I));
    }
    if (Match.empty()) return;
    // A single match acts at once: it opens its sub-menu or is chosen. If it is disabled it is
    // only highlighted, since Choose ignores it.
    if (Match.size() == 1) {
        SetHot(Deep, Match.front());
        if (L.Items[size_t(Match.front())]->Count() > 0) {
            OpenSub(Deep);
            if (FLevels.size() > Deep + 1) Key(VK_HOME);
        } else {
            Choose(L.Items[size_t(Match.front())]);
        }
        return;
    }
    // Several: each press goes to the next one.
    auto Next = std::upper_bound(Match.begin(), Match.end(), L.Hot);
    SetHot(Deep, Next == Match.end() ? Match.front() : *Next);
}

// Blocks until the menu is done and returns the chosen item, or null when it was dismissed or had
// nothing to show.
TMenuItem* TMenuLoop::Run(TPoint At) {
    if (!Open(FMenu->Items(), At, nullptr)) return nullptr;
    HWND Top = FLevels.front().Wnd;
    // With the capture on the first window, mouse input outside the menu arrives here too, which
    // is how a press elsewhere can dismiss it.
    SetCapture(Top);
    MSG M;
    while (!FDone) {
        if (!GetMessage(&M, nullptr, 0, 0)) {
            // The quit message is posted again so that the outer message loop also sees it and
            // ends.
            PostQuitMessage(int(M.wParam));
            break;
        }
        // GetMessage can deliver sent messages while it waits, and a handler may have called
        // Cancel. The message just fetched is then dropped.
        if (FDone) break;
        const UINT Msg = M.message;
        if ((Msg >= WM_MOUSEFIRST && Msg <= WM_MOUSELAST) || (Msg >= WM_NCMOUSEMOVE && Msg <= WM_NCMBUTTONDBLCLK)) {
            UINT Kind = Msg;
            // Non-client messages are mapped to their client counterparts, which follow in the
            // same order: WM_NCLBUTTONDOWN is one above WM_NCMOUSEMOVE, as WM_LBUTTONDOWN is one
            // above WM_MOUSEMOVE.
            if (Msg <= WM_NCMBUTTONDBLCLK) Kind = Msg - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
            // The second press of a quick pair arrives as a double click; the menu treats it as an
            // ordinary press.
            if (Kind == WM_LBUTTONDBLCLK) Kind = WM_LBUTTONDOWN;
            if (Kind == WM_RBUTTONDBLCLK) Kind = WM_RBUTTONDOWN;
            // The message position is already in screen coordinates, whichever window it was meant
            // for. Mouse messages are not dispatched, so the press that dismisses the menu does
            // not also act on the window under it.
            Mouse(Kind, M.pt);
            continue;
        }
        if (Msg == WM_KEYDOWN || Msg == WM_SYSKEYDOWN) {
            Key(WORD(M.wParam));
            // Turns the key into the WM_CHAR or WM_SYSCHAR that Char needs. The key itself is not
            // dispatched, so the focused control does not receive it.
            TranslateMessage(&M);
            continue;
        }
        if (Msg == WM_CHAR || Msg == WM_SYSCHAR) {
            Char(QChar(char16_t(M.wParam)));
            continue;
        }
        if (Msg == WM_KEYUP || Msg == WM_SYSKEYUP) continue;
        if (Msg == WM_TIMER && M.hwnd == Top && M.wParam == SubMenuTimer) {
            // Windows timers repeat, so it is stopped to make it fire once.
            KillTimer(Top, SubMenuTimer);
            if (FTimerLevel >= 0 && FTimerLevel < int(FLevels.size())) OpenSub(size_t(FTimerLevel));
            FTimerLevel = -1;
            continue;
        }
        // Other messages take their normal way, which keeps painting and the program's timers
        // working while the menu is open.
        TranslateMessage(&M);
        DispatchMessage(&M);
        // Something else took the mouse (or destroyed the menu): the menu goes.
        if (!IsWindow(Top) || GetCapture() != Top) break;
    }
    // The window may already be gone if something destroyed it during the loop. The capture is
    // released only if the menu still holds it, so that a new holder keeps it.
    if (IsWindow(Top)) KillTimer(Top, SubMenuTimer);
    if (GetCapture() == Top) ReleaseCapture();
    CloseFrom(0);
    if (Application) Application->SetHint(String());
    return FChosen;
}

// Draws the whole window of the level that W belongs to. Rows use the rectangles computed by Open,
// so the columns here must follow the same arithmetic.
void TMenuLoop::Paint(HWND W) {
    PAINTSTRUCT PS;
    HDC Dc = BeginPaint(W, &PS);
    if (!Dc) return;
    const int Lv = LevelOf(W);
    TRect C;
    GetClientRect(W, &C);
    Native::FillSys(Dc, C, COLOR_MENU);
    TRect E = C;
    DrawEdge(Dc, &E, EDGE_RAISED, BF_RECT);
    // A window without a level gets only its background and edge, but BeginPaint still has to be
    // matched by EndPaint.
    if (Lv < 0) {
        EndPaint(W, &PS);
        return;
    }
    const TLevel& L = FLevels[size_t(Lv)];
    HGDIOBJ OldFont = SelectObject(Dc, reinterpret_cast<HGDIOBJ>(MenuFont()));
    SetBkMode(Dc, TRANSPARENT);
    TCustomImageList* Images = FMenu->Images();
    // Must stay equal to CheckW in Open, or the text would not fit the width reserved for it.
    const int CheckW = std::max(GetSystemMetrics(SM_CXMENUCHECK), Images ? Images->Width() : 0) + 6;
    for (size_t I = 0; I < L.Items.size(); ++I) {
        TMenuItem* It = L.Items[I];
        TRect R = L.Rects[I];
        if (It->IsLine()) {
            // A thin etched line in the middle of the row: for a row from 25 to 34 it lies at 28
            // to 30.
            TRect Line(R.Left + 1, R.Top + R.Height() / 2 - 1, R.Right - 1, R.Top + R.Height() / 2 + 1);
            DrawEdge(Dc, &Line, EDGE_ETCHED, BF_TOP);
            continue;
        }
        const bool Hot = int(I) == L.Hot;
        // An item with a draw handler paints its entire row itself, including highlight, text and
        // arrow.
        if (It->OnDrawItem) {
            TCanvas Cv;
            Cv.SetHandle(Dc);
            It->OnDrawItem(It, &Cv, R, Hot);
            Cv.SetHandle(nullptr);
            continue;
        }
        if (Hot) Native::FillSys(Dc, R, COLOR_HIGHLIGHT);
        const COLORREF TextColor = !It->Enabled() ? GetSysColor(COLOR_GRAYTEXT)
                                   : Hot          ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                  : GetSysColor(COLOR_MENUTEXT);
        // The check, the bullet of a radio item, or the item's image.
        TRect Box(R.Left, R.Top, R.Left + CheckW, R.Bottom);
        // An image index outside the list falls through to the check mark. With a valid image, the
        // checked state is shown as a sunken frame one pixel around it.
        if (Images && It->ImageIndex() >= 0 && It->ImageIndex() < Images->Count()) {
            TCanvas Cv;
            Cv.SetHandle(Dc);
            const int X = Box.Left + (Box.Width() - Images->Width()) / 2, Y = Box.Top + (Box.Height() - Images->Height()) / 2;
            Images->Draw(&Cv, X, Y, It->ImageIndex(), It->Enabled());
            Cv.SetHandle(nullptr);
            if (It->Checked()) {
                TRect F(X - 1, Y - 1, X + Images->Width() + 1, Y + Images->Height() + 1);
                DrawEdge(Dc, &F, BDR_SUNKENOUTER, BF_RECT);
            }
        } else if (It->Checked()) {
            const int S = GetSystemMetrics(SM_CXMENUCHECK);
            TRect M = Bounds(Box.Left + (Box.Width() - S) / 2, Box.Top + (Box.Height() - S) / 2, S, S);
            DrawFrameControl(Dc, &M, DFC_MENU, It->RadioItem() ? DFCS_MENUBULLET : DFCS_MENUCHECK);
        }
        // The 16 pixels left free at the right hold the sub-menu arrow. Caption and shortcut are
        // drawn into this same rectangle, one aligned left and the other right.
        TRect T(Box.Right, R.Top, R.Right - 16, R.Bottom);
        UINT Fmt = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
        HFONT Bold = nullptr;
        if (It->Default()) {
            LOGFONT LF;
            GetObject(reinterpret_cast<HGDIOBJ>(MenuFont()), sizeof LF, &LF);
            LF.lfWeight = FW_BOLD;
            Bold = CreateFontIndirect(&LF);
            SelectObject(Dc, reinterpret_cast<HGDIOBJ>(Bold));
        }
        // A disabled item looks embossed: a light copy one pixel down and right, then the dark
        // text over it. On the highlight bar it is drawn once in grey instead. Rc is a copy, so
        // shifting it does not affect the caller.
        auto Text = [&](const String& S, TRect Rc, UINT F) {
            if (!It->Enabled() && !Hot) {
                OffsetRect(&Rc, 1, 1);
                SetTextColor(Dc, GetSysColor(COLOR_BTNHIGHLIGHT));
                DrawText(Dc, S, &Rc, F);
                OffsetRect(&Rc, -1, -1);
                SetTextColor(Dc, GetSysColor(COLOR_BTNSHADOW));
            } else {
                SetTextColor(Dc, TextColor);
            }
            DrawText(Dc, S, &Rc, F);
        };
        Text(It->Caption(), T, Fmt);
        if (It->ShortCut() != scNone) Text(ShortCutToText(It->ShortCut()), T, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        if (Bold) {
            // The bold font has to be deselected before it is deleted, and the next item expects
            // the normal font again.
            SelectObject(Dc, reinterpret_cast<HGDIOBJ>(MenuFont()));
            DeleteObject(Bold);
        }
        if (It->Count() > 0) {
            const int S = GetSystemMetrics(SM_CXMENUCHECK);
            TRect A = Bounds(R.Right - S - 2, R.Top + (R.Height() - S) / 2, S, S);
            DrawFrameControl(Dc, &A, DFC_MENU, DFCS_MENUARROW);
        }
    }
    SelectObject(Dc, OldFont);
    EndPaint(W, &PS);
}

LRESULT PopupMenuProc(HWND W, UINT Msg, WPARAM WP, LPARAM LP) {
    switch (Msg) {
    // Reports the background as erased, because Paint fills the whole client area itself; erasing
    // first would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
        if (GLoop) GLoop->Paint(W);
        else {
            PAINTSTRUCT PS;
            // Even with nothing to draw, BeginPaint and EndPaint are needed to validate the
            // window; otherwise WM_PAINT would keep coming.
            BeginPaint(W, &PS);
            EndPaint(W, &PS);
        }
        return 0;
    // A click in the menu must not take the activation away from the window that was working
    // before.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
        // Kept from DefWindowProc, which releases the capture on WM_CANCELMODE. Losing the capture
        // is noticed by Run, which checks it after each dispatched message.
        return 0;
    default: return DefWindowProc(W, Msg, WP, LP);
    }
}
}  // namespace

// The popup menu now on screen, the innermost one if they are nested, or null.
TPopupMenu* ActivePopupMenu() { return GActivePopup; }

// Caption and shortcut are separated by a tab, the usual form for Windows menu text; without a
// shortcut it is the caption alone.
String MenuItemText(const TMenuItem* Item) {
    String S = Item->Caption();
    if (Item->ShortCut() != scNone) S += QLatin1Char('\t') + ShortCutToText(Item->ShortCut());
    return S;
}

// Has to run before the first Popup, as Open creates windows of this class. The hidden window's
// class is registered by PopupList when needed.
void InitializeMenus() {
    Native::RegisterControlClass(PopupMenuClass, CS_SAVEBITS | CS_DBLCLKS, PopupMenuProc);
}

void FinalizeMenus() {
    if (GPopupList && IsWindow(GPopupList)) DestroyWindow(GPopupList);
    GPopupList = nullptr;
}

// ---- TMenuActionLink ----

TMenuActionLink::TMenuActionLink(TMenuItem* AClient) : TActionLink(AClient), FItem(AClient) {}

// A property counts as linked only while the item still has the same value as the action. Once the
// item is given its own caption, for instance, later caption changes of the action leave it alone.
// The other tests below follow the same rule.
bool TMenuActionLink::IsCaptionLinked() const { return TActionLink::IsCaptionLinked() && FItem->Caption() == CustomAction()->Caption(); }
bool TMenuActionLink::IsCheckedLinked() const { return TActionLink::IsCheckedLinked() && FItem->Checked() == CustomAction()->Checked(); }
bool TMenuActionLink::IsEnabledLinked() const { return TActionLink::IsEnabledLinked() && FItem->Enabled() == CustomAction()->Enabled(); }
bool TMenuActionLink::IsHelpContextLinked() const {
    return TActionLink::IsHelpContextLinked() && FItem->HelpContext() == CustomAction()->HelpContext();
}
bool TMenuActionLink::IsHintLinked() const { return TActionLink::IsHintLinked() && FItem->Hint() == CustomAction()->Hint(); }
bool TMenuActionLink::IsImageIndexLinked() const {
    return TActionLink::IsImageIndexLinked() && FItem->ImageIndex() == CustomAction()->ImageIndex();
}
bool TMenuActionLink::IsShortCutLinked() const { return TActionLink::IsShortCutLinked() && FItem->ShortCut() == CustomAction()->ShortCut(); }
bool TMenuActionLink::IsVisibleLinked() const { return TActionLink::IsVisibleLinked() && FItem->Visible() == CustomAction()->Visible(); }

// The link is tested against the action's current value, so this and the setters below must be
// called while the action still holds its old value. If the action stored the new one first, the
// comparison would fail and the item would not follow.
void TMenuActionLink::SetCaption(const String& Value) {
    if (IsCaptionLinked()) FItem->SetCaption(Value);
}
void TMenuActionLink::SetChecked(bool Value) {
    if (IsCheckedLinked()) FItem->SetChecked(Value);
}
void TMenuActionLink::SetEnabled(bool Value) {
    if (IsEnabledLinked()) FItem->SetEnabled(Value);
}
void TMenuActionLink::SetHelpContext(Integer Value) {
    if (IsHelpContextLinked()) FItem->SetHelpContext(Value);
}
void TMenuActionLink::SetHint(const String& Value) {
    if (IsHintLinked()) FItem->SetHint(Value);
}
void TMenuActionLink::SetImageIndex(Integer Value) {
    if (IsImageIndexLinked()) FItem->SetImageIndex(Value);
}
void TMenuActionLink::SetShortCut(TShortCut Value) {
    if (IsShortCutLinked()) FItem->SetShortCut(Value);
}
void TMenuActionLink::SetVisible(bool Value) {
    if (IsVisibleLinked()) FItem->SetVisible(Value);
}

// ---- TMenuItem ----

BEGIN_CLASS(TMenuItem, TComponent)
    PROPERTY("Action", &TMenuItem::Action, &TMenuItem::SetAction)
    PROPERTY("AutoCheck", &TMenuItem::AutoCheck, &TMenuItem::SetAutoCheck) DEFAULT(false)
    PROPERTY("Bitmap", &TMenuItem::Bitmap, &TMenuItem::SetBitmap)
    PROPERTY("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption)
    PROPERTY("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked) DEFAULT(false)
    PROPERTY("Default", &TMenuItem::Default, &TMenuItem::SetDefault) DEFAULT(false)
    PROPERTY("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled) DEFAULT(true)
    PROPERTY("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex) DEFAULT(0)
    PROPERTY("HelpContext", &TMenuItem::HelpContext, &TMenuItem::SetHelpContext) DEFAULT(0)
    PROPERTY("Hint", &TMenuItem::Hint, &TMenuItem::SetHint)
    PROPERTY("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex) DEFAULT(-1)
    PROPERTY("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem) DEFAULT(false)
    PROPERTY("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut) DEFAULT(0)
    PROPERTY("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible) DEFAULT(true)
    PROPERTY("OnClick", &TMenuItem::OnClick, &TMenuItem::OnClick)
    PROPERTY("OnDrawItem", &TMenuItem::OnDrawItem, &TMenuItem::OnDrawItem)
    PROPERTY("OnMeasureItem", &TMenuItem::OnMeasureItem, &TMenuItem::OnMeasureItem)
END_CLASS

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {
    FBitmap = std::make_unique<TBitmap>();
    // Makes the item reachable by command id for as long as it lives.
    FCommand = NewCommand(this);
}

// Sub-items are only detached here, not freed; BeforeDestruction has already freed those without
// an owner. Dropping the command id makes a click that is still queued for this item find nothing.
TMenuItem::~TMenuItem() {
    Commands().erase(FCommand);
    for (TMenuItem* I : FItems) I->FParent = nullptr;
    FItems.clear();
    if (FParent) FParent->Remove(this);
}

void TMenuItem::BeforeDestruction() {
    // Sub-items that no owner frees go with their parent.
    for (TMenuItem* I : std::vector<TMenuItem*>(FItems))
        if (!I->Owner()) {
            // Remove changes FItems, so the loop runs over a copy. Taking the item out first also
            // means that its own destruction has no parent left to leave.
            Remove(I);
            FreeObject(I);
        }
    if (FParent) FParent->Remove(this);
    inherited::BeforeDestruction();
}

TMenuItem* TMenuItem::Items(int Index) const {
    if (Index < 0 || Index >= Count()) throw EMenuError(QStringLiteral("Menu index out of range"));
    return FItems[size_t(Index)];
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

// Index is clamped, so with three items an index of 9 appends. A null item is ignored, and an item
// that already has a parent is refused: it must be removed there first. Insertion does not change
// who owns the item.
void TMenuItem::Insert(int Index, TMenuItem* Item) {
    if (!Item) return;
    if (Item->FParent) throw EMenuError(QStringLiteral("Menu inserted twice"));
    Index = std::clamp(Index, 0, Count());
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
    // A checked radio item that joins wins over the one checked so far in its group.
    if (Item->FRadioItem && Item->FChecked) Item->TurnSiblingsOff();
    MenuChanged(true);
}

// Frees the item whoever owns it; Remove only takes it out and leaves it to the caller. An index
// out of range throws from Items.
void TMenuItem::Delete(int Index) {
    TMenuItem* I = Items(Index);
    Remove(I);
    FreeObject(I);
}

// An item that is not a direct sub-item is ignored.
void TMenuItem::Remove(TMenuItem* Item) {
    auto It = std::find(FItems.begin(), FItems.end(), Item);
    if (It == FItems.end()) return;
    FItems.erase(It);
    Item->FParent = nullptr;
    if (!IsDestroying()) MenuChanged(true);
}

void TMenuItem::Clear() {
    while (!FItems.empty()) Delete(Count() - 1);
}

int TMenuItem::IndexOf(TMenuItem* Item) const {
    auto It = std::find(FItems.begin(), FItems.end(), Item);
    return It == FItems.end() ? -1 : int(It - FItems.begin());
}

// Searches direct sub-items only, comparing captions without hotkey marks and without regard to
// case. The first match wins.
TMenuItem* TMenuItem::Find(const String& ACaption) const {
    const String Want = StripHotkey(ACaption);
    for (TMenuItem* I : FItems)
        if (StripHotkey(I->FCaption).compare(Want, Qt::CaseInsensitive) == 0) return I;
    return nullptr;
}

void TMenuItem::SetMenuIndex(int Value) {
    if (!FParent) return;
    TMenuItem* P = FParent;
    auto& L = P->FItems;
    auto It = std::find(L.begin(), L.end(), this);
    if (It == L.end()) return;
    L.erase(It);
    // The index counts positions after the item was taken out. With A, B, C, moving A to 2 leaves
    // B, C and then gives B, C, A; larger values give the same result.
    Value = std::clamp(Value, 0, int(L.size()));
    L.insert(L.begin() + Value, this);
    P->MenuChanged(true);
}

// Only the root item that TMenu creates carries FMenu, so the search climbs to the top. The result
// is null for an item that is not in a menu.
TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* I = this;
    while (I->FParent) I = I->FParent;
    return I->FMenu;
}

TComponent* TMenuItem::GetParentComponent() const {
    // Items at the top of a menu name the menu itself as their parent, hiding the internal root
    // item; SetParentComponent makes the reverse step.
    if (FParent && FParent->FMenu) return FParent->FMenu;
    return FParent;
}

// Leaves the old parent first, because Insert refuses an item that has one. With a value that is
// neither a menu nor an item, it stays without a parent.
void TMenuItem::SetParentComponent(TComponent* Value) {
    if (FParent) FParent->Remove(this);
    if (auto* M = dynamic_cast<TMenu*>(Value)) M->Items()->Add(this);
    else if (auto* I = dynamic_cast<TMenuItem*>(Value)) I->Add(this);
}

void TMenuItem::ReadState(TReader* Reader) {
    inherited::ReadState(Reader);
    if (!FParent && Reader->Parent()) SetParentComponent(Reader->Parent());
}

void TMenuItem::GetChildren(TGetChildProc Proc, TComponent* Root) {
    for (TMenuItem* I : FItems)
        if (I->Owner() == Root) Proc(I);
}

void TMenuItem::SetChildOrder(TComponent* Child, int Order) {
    if (auto* I = dynamic_cast<TMenuItem*>(Child); I && I->FParent == this) I->SetMenuIndex(Order);
}

void TMenuItem::Loaded() {
    inherited::Loaded();
    // The action is applied again now that the item's own values are loaded; passing true keeps
    // those that differ from their defaults.
    if (FActionLink && FActionLink->Action()) ActionChange(FActionLink->Action(), true);
}

void TMenuItem::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // The action is being destroyed, so the link to it must go before it dangles.
    if (Operation == opRemove && FActionLink && AComponent == FActionLink->Action()) SetAction(nullptr);
}

// Climbs to the root and tells the menu. Rebuild is true when captions, order or visibility
// change, and false for state such as checked or enabled. Changes during loading are not reported
// one by one; TMenu::Loaded reports once at the end.
void TMenuItem::MenuChanged(bool Rebuild) {
    if (IsLoading() || IsDestroying()) return;
    const TMenuItem* Root = this;
    while (Root->FParent) Root = Root->FParent;
    if (Root->FMenu) Root->FMenu->MenuChanged(this, const_cast<TMenuItem*>(this), Rebuild);
}

void TMenuItem::SetCaption(const String& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    MenuChanged(true);
}

// Keeps at most one radio item checked per GroupIndex under one parent. It writes FChecked
// directly, so the siblings raise no notification of their own; the callers raise MenuChanged
// afterwards.
void TMenuItem::TurnSiblingsOff() {
    if (!FParent) return;
    for (TMenuItem* I : FParent->FItems)
        if (I != this && I->FRadioItem && I->FGroupIndex == FGroupIndex && I->FChecked) {
            I->FChecked = false;
            if (I->FActionLink) I->FActionLink->SetChecked(false);
        }
}

// Checking a radio item clears the rest of its group, but unchecking one does not check another,
// so a group may have none checked.
void TMenuItem::SetChecked(bool Value) {
    if (FChecked == Value) return;
    FChecked = Value;
    if (Value && FRadioItem) TurnSiblingsOff();
    MenuChanged(false);
}

void TMenuItem::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    MenuChanged(false);
}

void TMenuItem::SetDefault(bool Value) {
    if (FDefault == Value) return;
    if (Value && FParent)
        for (TMenuItem* I : FParent->FItems) I->FDefault = false;
    FDefault = Value;
    MenuChanged(false);
}

void TMenuItem::SetRadioItem(bool Value) {
    if (FRadioItem == Value) return;
    FRadioItem = Value;
    if (FChecked && Value) TurnSiblingsOff();
    MenuChanged(false);
}

void TMenuItem::SetGroupIndex(Byte Value) {
    if (FGroupIndex == Value) return;
    FGroupIndex = Value;
    if (FChecked && FRadioItem) TurnSiblingsOff();
    MenuChanged(false);
}

void TMenuItem::SetImageIndex(Integer Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    MenuChanged(false);
}

void TMenuItem::SetShortCut(TShortCut Value) {
    if (FShortCut == Value) return;
    FShortCut = Value;
    MenuChanged(false);
}

void TMenuItem::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    MenuChanged(true);
}

void TMenuItem::SetBitmap(TBitmap* Value) {
    FBitmap->Assign(Value);
    MenuChanged(false);
}

TBasicAction* TMenuItem::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

// Attaches, replaces or, with null, removes the action. After removal the item keeps the values it
// had copied. FreeNotification and RemoveFreeNotification are paired so that Notification hears
// when the current action dies.
void TMenuItem::SetAction(TBasicAction* Value) {
    if (!Value) {
        if (FActionLink && FActionLink->Action()) FActionLink->Action()->RemoveFreeNotification(this);
        FActionLink.reset();
        return;
    }
    if (!FActionLink) FActionLink = std::make_unique<TMenuActionLink>(this);
    if (FActionLink->Action()) FActionLink->Action()->RemoveFreeNotification(this);
    FActionLink->SetAction(Value);
    // Later changes of the action are copied in full, without the check for defaults.
    FActionLink->OnChange = [this](TObject*) {
        if (FActionLink && FActionLink->Action()) ActionChange(FActionLink->Action(), false);
    };
    // While loading, values already read for the item take precedence; otherwise the action's
    // values replace them.
    ActionChange(Value, IsLoading());
    Value->FreeNotification(this);
}

// Copies the action's properties to the item. With CheckDefaults only those still at their default
// are taken: an item captioned Open keeps that caption, while an empty one gets the action's. An
// action that is not a TCustomAction is ignored.
void TMenuItem::ActionChange(TBasicAction* Sender, bool CheckDefaults) {
    auto* A = dynamic_cast<TCustomAction*>(Sender);
    if (!A) return;
    if (!CheckDefaults || FCaption.isEmpty()) SetCaption(A->Caption());
    if (!CheckDefaults || !FChecked) SetChecked(A->Checked());
    if (!CheckDefaults || FEnabled) SetEnabled(A->Enabled());
    if (!CheckDefaults || FHelpContext == 0) SetHelpContext(A->HelpContext());
    if (!CheckDefaults || FHint.isEmpty()) SetHint(A->Hint());
    if (!CheckDefaults || FImageIndex == -1) SetImageIndex(A->ImageIndex());
    if (!CheckDefaults || FShortCut == scNone) SetShortCut(A->ShortCut());
    if (!CheckDefaults || FVisible) SetVisible(A->Visible());
    if (!CheckDefaults || !FAutoCheck) SetAutoCheck(A->AutoCheck());
    if (!CheckDefaults || FGroupIndex == 0) SetGroupIndex(Byte(A->GroupIndex()));
    if (!CheckDefaults || !OnClick) OnClick = A->OnExecute;
}

void TMenuItem::InitiateAction() {
    if (FActionLink) FActionLink->Update();
}

void TMenuItem::Click() {
    if (!FEnabled) return;
    // An action with AutoCheck is left to handle the checked state itself; toggling here as well
    // would switch it twice.
    if (FAutoCheck && !(FActionLink && FActionLink->Action() && dynamic_cast<TCustomAction*>(FActionLink->Action()) &&
                        static_cast<TCustomAction*>(FActionLink->Action())->AutoCheck()))
        SetChecked(!FChecked);
    // ActionChange copies OnExecute into OnClick, so an equal handler means that the item has none
    // of its own and the action is executed through its link. A different handler runs instead of
    // the action.
    if (OnClick && FActionLink && FActionLink->Action() && !(OnClick == FActionLink->Action()->OnExecute)) {
        OnClick(this);
    } else if (FActionLink && FActionLink->Action()) {
        FActionLink->Execute(this);
    } else {
        OnClick(this);
    }
}

// ---- TMenu ----

BEGIN_CLASS(TMenu, TComponent)
    PROPERTY("Images", &TMenu::Images, &TMenu::SetImages)
    PROPERTY("OnChange", &TMenu::OnChange, &TMenu::OnChange)
END_CLASS

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner) {
    // The root item has no owner and is held by the menu. Setting its FMenu is what ties the whole
    // tree of items to this menu.
    FItems = std::make_unique<TMenuItem>(nullptr);
    FItems->FMenu = this;
    FImageChangeLink = std::make_unique<TChangeLink>();
    FImageChangeLink->OnChange = [this](TObject*) { MenuChanged(this, nullptr, false); };
}

TMenu::~TMenu() {
    // The image list must forget the change link before the link is destroyed with this menu.
    if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
    // Items owned by someone else leave the menu; the rest go with it.
    for (TMenuItem* I : std::vector<TMenuItem*>(FItems->FItems)) {
        FItems->Remove(I);
        if (!I->Owner()) FreeObject(I);
    }
}

void TMenu::SetImages(TCustomImageList* Value) {
    if (FImages == Value) return;
    LinkImageList(this, FImages, FImageChangeLink.get(), Value);
    MenuChanged(this, nullptr, false);
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // The list is being destroyed; Measure, Open and Paint would otherwise use it through this
    // pointer.
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

void TMenu::Loaded() {
    inherited::Loaded();
    MenuChanged(this, nullptr, true);
}

void TMenu::MenuChanged(TObject*, TMenuItem* Source, bool Rebuild) {
    if (IsLoading() || IsDestroying()) return;
    OnChange(this, Source, Rebuild);
}

void TMenu::GetChildren(TGetChildProc Proc, TComponent* Root) { FItems->GetChildren(Proc, Root); }

void TMenu::SetChildOrder(TComponent* Child, int Order) { FItems->SetChildOrder(Child, Order); }

// The command map covers the items of all menus, so a hit counts only if the item belongs to this
// one.
TMenuItem* TMenu::FindItemByCommand(Word Command) const {
    auto It = Commands().find(Command);
    if (It == Commands().end()) return nullptr;
    return It->second->GetParentMenu() == this ? It->second : nullptr;
}

// Searches depth first, an item before its sub-items, and returns the first match even if it is
// hidden or disabled. scNone is ruled out because it would match the first item without a
// shortcut.
TMenuItem* TMenu::FindItemByShortCut(TShortCut SC) const {
    std::function<TMenuItem*(TMenuItem*)> Search = [&](TMenuItem* P) -> TMenuItem* {
        for (int I = 0; I < P->Count(); ++I) {
            TMenuItem* It = P->Items(I);
            if (It->ShortCut() == SC) return It;
            if (TMenuItem* R = Search(It)) return R;
        }
        return nullptr;
    };
    return SC == scNone ? nullptr : Search(FItems.get());
}

// Returns true only when an item was run. A disabled item gives false, so the caller can treat the
// key as not handled.
bool TMenu::IsShortCut(TMessage& Message) {
    TMenuItem* Item = FindItemByShortCut(ShortCutOfMessage(Message));
    if (!Item) return false;
    // The item and the items it sits in are brought up to date before it runs.
    for (TMenuItem* P = Item; P; P = P->Parent()) P->InitiateAction();
    if (!Item->Enabled()) return false;
    Item->Click();
    return true;
}

// The hidden window is shared, so different menus return the same handle.
HWND TMenu::WindowHandle() const { return PopupList(); }

// ---- TMainMenu ----

BEGIN_CLASS(TMainMenu, TMenu)
    PROPERTY("AutoMerge", &TMainMenu::AutoMerge, &TMainMenu::SetAutoMerge) DEFAULT(false)
END_CLASS

// ---- TPopupMenu ----

BEGIN_CLASS(TPopupMenu, TMenu)
    PROPERTY("Alignment", &TPopupMenu::Alignment, &TPopupMenu::SetAlignment) DEFAULT(paLeft)
    PROPERTY("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup) DEFAULT(true)
    PROPERTY("TrackButton", &TPopupMenu::TrackButton, &TPopupMenu::SetTrackButton) DEFAULT(tbRightButton)
    PROPERTY("OnPopup", &TPopupMenu::OnPopup, &TPopupMenu::OnPopup)
END_CLASS

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

TPopupMenu::~TPopupMenu() {
    if (GActivePopup == this) GActivePopup = nullptr;
}

// Asks to be told when the component is destroyed, so that Notification can clear the pointer.
void TPopupMenu::SetPopupComponent(TComponent* Value) {
    if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
    FPopupComponent = Value;
    if (Value) Value->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

void TPopupMenu::DoPopup(TObject* Sender) { OnPopup(Sender); }

void TPopupMenu::CloseMenu() {
    FCloseRequested = true;
    // Only the innermost active menu can be cancelled this way, since GLoop always belongs to it.
    if (GActivePopup == this && GLoop) GLoop->Cancel();
}

// Shows the menu at a screen point and returns after it has closed, but before the chosen item's
// click. A second call while this menu is showing is ignored.
void TPopupMenu::Popup(int X, int Y) {
    if (FShowing) return;
    // The event comes before the items are counted, so a handler can still fill an empty menu.
    DoPopup(this);
    // The items are brought up to date before they show.
    for (int I = 0; I < Items()->Count(); ++I) Items()->Items(I)->InitiateAction();
    if (Items()->Count() == 0) return;
    FShowing = true;
    FCloseRequested = false;
    // Another popup menu may be opened from a message handled while one is running; the outer one
    // is restored afterwards.
    TPopupMenu* SavedActive = GActivePopup;
    TMenuLoop* SavedLoop = GLoop;
    TMenuLoop Loop(this);
    GActivePopup = this;
    GLoop = &Loop;
    TMenuItem* Chosen = nullptr;
    try {
        Chosen = Loop.Run(TPoint(X, Y));
    } catch (...) {
        // Loop is a local object, so GLoop must not keep pointing at it once the exception leaves
        // this function.
        GLoop = SavedLoop;
        GActivePopup = SavedActive;
        FShowing = false;
        throw;
    }
    GLoop = SavedLoop;
    GActivePopup = SavedActive;
    FShowing = false;
    // The choice runs once the menu is gone, from the message queue.
    if (Chosen) PostMessage(PopupList(), WM_COMMAND, MAKEWPARAM(Chosen->Command(), 0), 0);
}
