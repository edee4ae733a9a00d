// The system-menu entry of an MDI frame's main menu: the maximized child's icon, a sub-menu made from the
// child's system menu, and the commands of its entries sent back to the child as WM_SYSCOMMAND.
#include "BarItemControl.h"
#include "BarItems.h"
#include "BarLinks.h"
#include "BarManager.h"
#include "BarRegistry.h"
#include "BarWindows.h"

#include "platform/graphics/Graphics.h"
#include "platform/windows/Resources.h"
#include "platform/windows/WinMenus.h"

#include <algorithm>

namespace {
// The caption-button pictures of the four window commands; other entries take their own bitmaps.
const char* SystemCommandGlyphName(UINT Command) {
    switch (Command) {
    case SC_MINIMIZE: return "BARMINIMIZE";
    case SC_MAXIMIZE: return "BARMAXIMIZE";
    case SC_CLOSE: return "BARCLOSE";
    case SC_RESTORE: return "BARRESTORE";
    default: return nullptr;
    }
}

void SetSystemCommandGlyph(TBarItem* Item, const char* Name) {
    TBitmap B;
    B.LoadFromResourceName(HInstance, QString::fromLatin1(Name));
    Item->SetGlyph(&B);
}

// A copy: the menu's bitmaps stay its owner's.
void CopyGlyph(TBarItem* Item, HBITMAP Bitmap) {
    const QImage* Image = Bitmap ? BitmapImage(Bitmap) : nullptr;
    if (!Image || Image->isNull()) return;
    TBitmap B;
    B.SetImage(Image->copy());
    Item->SetGlyph(&B);
}

void BuildEntries(TCustomBarSubItem* SubItem, HMENU Menu, HWND Window, int Depth) {
    const int Count = GetMenuItemCount(Menu);
    bool Group = false;
    for (int I = 0; I < Count; ++I) {
        MENUITEMINFO Info;
        QString Text;
        Info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_TYPE;
        Info.dwTypeData = &Text;
        Info.cch = 1024;
        if (!GetMenuItemInfo(Menu, UINT(I), TRUE, &Info)) continue;
        if (Info.fType & MFT_SEPARATOR) {
            Group = true;
            continue;
        }
        if (Info.fType & MFT_BITMAP) GetMenuString(Menu, UINT(I), &Text, 1024, MF_BYPOSITION);
        const int Tab = Text.indexOf(QLatin1Char('\t'));
        const String Caption = Tab < 0 ? Text : Text.left(Tab);
        const String ShortCutText = Tab < 0 ? String() : Text.mid(Tab + 1);
        TBarItem* Item;
        // Menus nested deeper than any real system menu are cut off (a menu may name itself as a sub-menu).
        if (Info.hSubMenu && Depth < 16) {
            auto* Sub = new TBarSubItem(SubItem->Owner());
            Sub->AttachToManager(SubItem->BarManager());
            AddTemporaryItem(Sub);
            BuildEntries(Sub, Info.hSubMenu, Window, Depth + 1);
            Item = Sub;
        } else {
            auto* B = new TBarButton(SubItem->Owner());
            B->AttachToManager(SubItem->BarManager());
            AddTemporaryItem(B);
            if (Info.fState & MFS_CHECKED) {
                B->SetButtonStyle(bsChecked);
                B->SetDown(true);
            }
            B->SetTag(Integer(Info.wID));
            B->OnClick = [B, Window](TObject*) {
                if (IsWindow(Window)) SendMessage(Window, WM_SYSCOMMAND, WPARAM(B->Tag()), 0);
            };
            Item = B;
        }
        Item->SetCaption(Caption);
        Item->SetEnabled(!(Info.fState & (MFS_GRAYED | MFS_DISABLED)));
        if (const char* Name = SystemCommandGlyphName(Info.wID); Name && !Info.hSubMenu) {
            SetSystemCommandGlyph(Item, Name);
        } else {
            CopyGlyph(Item, (Info.fState & MFS_CHECKED) ? Info.hbmpChecked : Info.hbmpUnchecked);
            if (Item->Glyph()->Empty() && (Info.fType & MFT_BITMAP)) CopyGlyph(Item, Info.hbmpItem);
        }
        Item->SetShortCut(TextToShortCut(ShortCutText));
        TBarItemLink* L = SubItem->ItemLinks()->Add();
        L->SetItem(Item);
        L->SetBeginGroup(Group);
        Group = false;
    }
}
}  // namespace

void BuildSystemMenuItems(TCustomBarSubItem* SubItem, HMENU Menu) {
    if (!SubItem || !SubItem->ItemLinks() || !IsMenu(Menu)) return;
    auto* S = dynamic_cast<TSystemMenuSubItem*>(SubItem);
    BuildEntries(SubItem, Menu, S ? S->Window() : nullptr, 0);
}

void TSystemMenuSubItem::Click() {
    // The entries of the last click go first (also while a window still shows them, so they never
    // pile up); the item itself is kept even when no window shows it.
    for (int I = ItemLinks()->Count() - 1; I >= 0; --I)
        if (I < ItemLinks()->Count()) {
            TBarItem* Old = ItemLinks()->Items(I)->Item();
            auto& T = TemporaryItems();
            if (Old && std::find(T.begin(), T.end(), Old) != T.end()) FreeObject(Old);
            else if (I < ItemLinks()->Count()) delete ItemLinks()->Items(I);
        }
    auto& T = TemporaryItems();
    const bool Listed = std::find(T.begin(), T.end(), this) != T.end();
    if (Listed) T.erase(std::remove(T.begin(), T.end(), this), T.end());
    FreeUnusedTemporaryItems();
    if (Listed) T.push_back(this);
    BuildSystemMenuItems(this, GetSystemMenu(FWindow, FALSE));
    TCustomBarSubItem::Click();
}

// ----- The icon entry -----

bool TSystemMenuSubItemControl::CanSelect() const {
    TBarManager* M = BarManager();
    return Item() && !(M && M->IsCustomizing());
}

int TSystemMenuSubItemControl::CalcHeight() const { return GetSystemMetrics(SM_CYSMICON); }
int TSystemMenuSubItemControl::CalcWidth() const { return GetSystemMetrics(SM_CXSMICON); }

void TSystemMenuSubItemControl::Draw(const TRect& R, int PaintType) {
    (void)PaintType;
    if (IsRectEmpty(&R) || !Parent()) return;
    HDC Dc = Parent()->Canvas()->Handle();
    auto* S = dynamic_cast<TSystemMenuSubItem*>(Item());
    HWND W = S ? S->Window() : nullptr;
    HICON Icon = nullptr;
    if (W && IsWindow(W)) {
        Icon = reinterpret_cast<HICON>(SendMessage(W, WM_GETICON, ICON_SMALL, 0));
        if (!Icon) Icon = reinterpret_cast<HICON>(SendMessage(W, WM_GETICON, ICON_BIG, 0));
    }
    if (!Icon) {
        FillRect(Dc, &R, Parent()->BackgroundBrush());
        return;
    }
    DrawIconEx(Dc, R.Left, R.Top, Icon, R.Width(), R.Height(), 0, Parent()->BackgroundBrush(), DI_NORMAL);
}

void TSystemMenuSubItemControl::DblClick() {
    TBarSubItemControl::DblClick();
    auto* S = dynamic_cast<TSystemMenuSubItem*>(Item());
    const HWND W = S ? S->Window() : nullptr;
    // The first click of the two opened the sub-menu: it closes with the bar's menus.
    TCustomBarControl* P = Parent();
    if (GetSubMenuControl()) Deactivate(true);
    if (P && IsBarControlAlive(P)) P->HideAllWindows();
    if (!W || !IsWindow(W)) return;
    const UINT Command = GetMenuDefaultItem(GetSystemMenu(W, FALSE), FALSE, 0);
    if (Command != UINT(-1)) SendMessage(W, WM_SYSCOMMAND, Command, 0);
}
