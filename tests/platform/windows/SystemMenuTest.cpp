// Menu handles: the system menu made from a window's styles and show state, and popup menus read back
// through GetMenuItemInfo.
#include "WindowSupport.h"

#include "platform/windows/WinMenus.h"

namespace {
// One line per entry: "-" for a separator, else the text, "(off)" when grayed, "*" when default.
std::vector<std::string> Entries(HMENU M) {
    std::vector<std::string> R;
    // A freed menu counts -1 entries, so the loop does not run and the result is an empty list.
    for (int I = 0; I < GetMenuItemCount(M); ++I) {
        MENUITEMINFO Info;
        QString Text;
        Info.fMask = MIIM_TYPE | MIIM_STATE | MIIM_ID;
        // The text comes back through a QString, not a character buffer, and cch is the most
        // characters taken; 1024 is far above the texts used here.
        Info.dwTypeData = &Text;
        Info.cch = 1024;
        EXPECT_TRUE(GetMenuItemInfo(M, UINT(I), TRUE, &Info));
        if (Info.fType & MFT_SEPARATOR) {
            R.push_back("-");
            continue;
        }
        std::string S = Text.toStdString();
        // The order of the marks is fixed: an entry both grayed and default would read "text (off)
        // *". Expected lists must be written the same way.
        if (Info.fState & MFS_GRAYED) S += " (off)";
        if (Info.fState & MFS_DEFAULT) S += " *";
        R.push_back(S);
    }
    return R;
}

using SystemMenuTest = TWindowFixture;
}  // namespace

// Each case makes its own window, gives it a show state and compares the whole list, so a missing
// entry, an extra one or a wrong order fails as well as a wrong mark.
TEST_F(SystemMenuTest, EntriesFollowTheFrameAndTheShowState) {
    const DWORD Frame = WS_OVERLAPPEDWINDOW;
    struct TCase {
        const char* Name;
        DWORD Style, ExStyle;
        int Show;
        std::vector<std::string> Expected;
    } Cases[] = {
        {"normal", Frame, 0, SW_SHOWNORMAL,
         {"&Przywróć (off)", "P&rzenieś", "&Rozmiar", "Mi&nimalizuj", "M&aksymalizuj", "-", "&Zamknij\tAlt+F4 *"}},
        {"maximized", Frame, 0, SW_SHOWMAXIMIZED,
         {"&Przywróć", "P&rzenieś (off)", "&Rozmiar (off)", "Mi&nimalizuj", "M&aksymalizuj (off)", "-",
          "&Zamknij\tAlt+F4 *"}},
        {"minimized", Frame, 0, SW_MINIMIZE,
         {"&Przywróć *", "P&rzenieś", "&Rozmiar (off)", "Mi&nimalizuj (off)", "M&aksymalizuj", "-", "&Zamknij\tAlt+F4"}},
        // A single frame with only a minimize box: sizing and maximizing stay off.
        {"minimize box only", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, SW_SHOWNORMAL,
         {"&Przywróć (off)", "P&rzenieś", "&Rozmiar (off)", "Mi&nimalizuj", "M&aksymalizuj (off)", "-",
          "&Zamknij\tAlt+F4 *"}},
        {"dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, SW_SHOWNORMAL, {"P&rzenieś", "-", "&Zamknij\tAlt+F4 *"}},
        {"sizeable tool window", WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, WS_EX_TOOLWINDOW, SW_SHOWNORMAL,
         {"P&rzenieś", "&Rozmiar", "-", "&Zamknij\tAlt+F4 *"}},
        {"MDI child", Frame, WS_EX_MDICHILD, SW_SHOWNORMAL,
         {"&Przywróć (off)", "P&rzenieś", "&Rozmiar", "Mi&nimalizuj", "M&aksymalizuj", "-", "&Zamknij\tCtrl+F4 *"}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        HWND W = Make(C.Style, C.ExStyle, TRect(10, 10, 310, 210));
        // The show state has to be set before the menu is asked for, as it decides which entries
        // are grayed and which is the default.
        ShowWindow(W, C.Show);
        EXPECT_EQ(Entries(GetSystemMenu(W, FALSE)), C.Expected);
    }
    // A caption alone gives no menu: without WS_SYSMENU the answer is null, as it is for a null
    // window.
    EXPECT_EQ(GetSystemMenu(Make(WS_CAPTION, 0, TRect(0, 0, 100, 100)), FALSE), nullptr);
    EXPECT_EQ(GetSystemMenu(nullptr, FALSE), nullptr);
}

// Follows one menu handle through its life: the same handle while the window changes state, a new
// one after a revert, and none once the window is destroyed.
TEST_F(SystemMenuTest, TheMenuIsKeptUpdatedRevertedAndFreedWithItsWindow) {
    HWND W = Make(WS_OVERLAPPEDWINDOW, 0, TRect(10, 10, 310, 210));
    ShowWindow(W, SW_SHOWNORMAL);
    HMENU M = GetSystemMenu(W, FALSE);
    ASSERT_TRUE(IsMenu(M));
    EXPECT_EQ(GetMenuDefaultItem(M, FALSE, 0), UINT(SC_CLOSE));
    // By position the same default entry is 6, counted from 0: five commands and the separator
    // stand before it.
    EXPECT_EQ(GetMenuDefaultItem(M, TRUE, 0), 6u);
    // An entry the program added stays; the standard ones follow the window's state.
    EXPECT_TRUE(AppendMenu(M, MF_STRING, 0x100, QStringLiteral("O programie")));
    ShowWindow(W, SW_MINIMIZE);
    // The handle must not change with the show state, else a program holding M would lose the
    // entry it added.
    EXPECT_EQ(GetSystemMenu(W, FALSE), M);
    EXPECT_EQ(GetMenuDefaultItem(M, FALSE, 0), UINT(SC_RESTORE));
    // Seven standard entries and the added one.
    ASSERT_EQ(GetMenuItemCount(M), 8);
    EXPECT_EQ(Entries(M).back(), "O programie");
    // Reverting frees the program's copy; the next call makes the standard menu again.
    EXPECT_EQ(GetSystemMenu(W, TRUE), nullptr);
    // A handle fetched before the revert is dead afterwards, so callers have to ask for the menu
    // again.
    EXPECT_FALSE(IsMenu(M));
    M = GetSystemMenu(W, FALSE);
    EXPECT_EQ(GetMenuItemCount(M), 7);
    DestroyWindow(W);
    EXPECT_FALSE(IsMenu(M));
    // Queries on a dead handle answer -1 instead of failing hard; for the default item that is -1
    // as a UINT.
    EXPECT_EQ(GetMenuItemCount(M), -1);
    EXPECT_EQ(GetMenuDefaultItem(M, FALSE, 0), UINT(-1));
}

TEST_F(SystemMenuTest, PopupMenusReadBackTheirEntries) {
    HMENU Sub = CreatePopupMenu();
    HMENU M = CreatePopupMenu();
    HBITMAP Pic = CreateBitmap(8, 8, 1, 32, nullptr), Mark = CreateBitmap(8, 8, 1, 32, nullptr);
    ASSERT_TRUE(AppendMenu(Sub, MF_STRING | MF_CHECKED, 21, QStringLiteral("Siatka")));
    ASSERT_TRUE(AppendMenu(M, MF_STRING | MF_GRAYED, 11, QStringLiteral("Kopiuj\tCtrl+C")));
    ASSERT_TRUE(AppendMenu(M, MF_SEPARATOR, 0, QString()));
    ASSERT_TRUE(AppendMenu(M, MF_POPUP, UINT_PTR(Sub), QStringLiteral("Widok")));
    ASSERT_TRUE(AppendMenu(M, MF_BITMAP, 12, Pic));
    // Command 21 is in Sub, not in M itself, so the search by command has to go down a level. The
    // null is the unchecked picture, Mark the checked one.
    EXPECT_TRUE(SetMenuItemBitmaps(M, 21, MF_BYCOMMAND, nullptr, Mark));  // found inside the sub-menu
    // A sub-menu has one owner; a text entry cannot be a bitmap one; separators take no bitmaps.
    EXPECT_FALSE(AppendMenu(M, MF_POPUP, UINT_PTR(Sub), QStringLiteral("Again")));
    // A menu inside itself would be a cycle, which neither a search by command nor the freeing of
    // sub-menus could end.
    EXPECT_FALSE(AppendMenu(M, MF_POPUP, UINT_PTR(M), QStringLiteral("Itself")));
    EXPECT_FALSE(AppendMenu(M, MF_STRING | MF_BITMAP, 13, QStringLiteral("x")));
    // Position 1 is the separator.
    EXPECT_FALSE(SetMenuItemBitmaps(M, 1, MF_BYPOSITION, Mark, Mark));
    // Four entries: the refused calls above left nothing behind. The bitmap entry has no text and
    // reads as an empty string.
    EXPECT_EQ(Entries(M), (std::vector<std::string>{"Kopiuj\tCtrl+C (off)", "-", "Widok", ""}));

    MENUITEMINFO Info;
    // The mask names the fields to be filled; Info is reused, so it is set again before other
    // fields are read.
    Info.fMask = MIIM_SUBMENU | MIIM_TYPE | MIIM_ID;
    ASSERT_TRUE(GetMenuItemInfo(M, 2, TRUE, &Info));
    EXPECT_EQ(Info.hSubMenu, Sub);
    ASSERT_TRUE(GetMenuItemInfo(M, 3, TRUE, &Info));
    EXPECT_EQ(Info.fType, UINT(MFT_BITMAP));
    EXPECT_EQ(Info.hbmpItem, Pic);
    EXPECT_EQ(Info.wID, 12u);
    Info.fMask = MIIM_STATE | MIIM_CHECKMARKS;
    // FALSE means 21 is a command, again found in the sub-menu; its check mark comes from the
    // MF_CHECKED it was appended with.
    ASSERT_TRUE(GetMenuItemInfo(M, 21, FALSE, &Info));
    EXPECT_EQ(Info.fState & MFS_CHECKED, UINT(MFS_CHECKED));
    EXPECT_EQ(Info.hbmpChecked, Mark);
    EXPECT_FALSE(GetMenuItemInfo(M, 4, TRUE, &Info));  // one past the last
    EXPECT_FALSE(GetMenuItemInfo(M, 99, FALSE, &Info));
    // Texts are cut at the count asked for, exactly.
    QString T;
    EXPECT_EQ(GetMenuString(M, 11, &T, 6, MF_BYCOMMAND), 6);
    EXPECT_EQ(T, QStringLiteral("Kopiuj"));
    // "Kopiuj", the tab and "Ctrl+C" make 6 + 1 + 6 = 13 characters. A limit of 13 already gives
    // the full text and 14 gives no more, so no place is taken by a terminator.
    EXPECT_EQ(GetMenuString(M, 0, &T, 13, MF_BYPOSITION), 13);
    EXPECT_EQ(GetMenuString(M, 0, &T, 14, MF_BYPOSITION), 13);
    // Position 3 is the bitmap entry, which has no text.
    EXPECT_EQ(GetMenuString(M, 3, &T, 1024, MF_BYPOSITION), 0);
    EXPECT_EQ(GetMenuDefaultItem(M, FALSE, 0), UINT(-1));
    // Freeing the menu frees its sub-menu; bitmaps stay the caller's.
    EXPECT_TRUE(DestroyMenu(M));
    EXPECT_FALSE(IsMenu(Sub));
    EXPECT_FALSE(DestroyMenu(M));
    EXPECT_FALSE(AppendMenu(M, MF_STRING, 1, QStringLiteral("late")));
    DeleteObject(Pic);
    DeleteObject(Mark);
}

TEST_F(SystemMenuTest, WindowIconsAreKeptBySize) {
    HWND W = Make(WS_OVERLAPPEDWINDOW, 0, TRect(10, 10, 310, 210));
    // A 16 by 16 mask of one bit per pixel takes 2 bytes a row, 32 in all.
    const BYTE And[32] = {}, Xor[32] = {};
    HICON Big = CreateIcon(nullptr, 16, 16, 1, 1, And, Xor);
    EXPECT_EQ(SendMessage(W, WM_GETICON, ICON_SMALL2, 0), 0);
    // WM_SETICON answers with the icon it replaces, here none.
    EXPECT_EQ(SendMessage(W, WM_SETICON, ICON_BIG, LPARAM(Big)), 0);
    // ICON_SMALL tells just what was set as the small icon, while ICON_SMALL2 falls back to the
    // big one.
    EXPECT_EQ(SendMessage(W, WM_GETICON, ICON_SMALL, 0), 0);
    EXPECT_EQ(HICON(SendMessage(W, WM_GETICON, ICON_BIG, 0)), Big);
    EXPECT_EQ(HICON(SendMessage(W, WM_GETICON, ICON_SMALL2, 0)), Big);
    DestroyWindow(W);
    // The icon still belongs to the caller after the window is gone, and is freed after the window
    // that used it.
    DestroyIcon(Big);
}
