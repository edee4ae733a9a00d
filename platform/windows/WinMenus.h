#pragma once
// Menu handles: the system menu of a window and small menus made with CreatePopupMenu/AppendMenu.
// The layer draws no menus of its own; the toolbar framework reads them (the system-menu entry of an
// MDI frame's main menu). A stale or foreign handle makes every call fail instead of touching memory.
//
// The system menu of a window with WS_SYSMENU is made on the first GetSystemMenu: Restore, Move, Size,
// Minimize, Maximize, a separator and Close (a window with neither a minimize nor a maximize box gets
// only Move, Size when it is sizeable, and Close). Every GetSystemMenu brings the enabled states and
// the default entry up to date with the window's show state and styles. It is freed with the window.
#include "platform/windows/WinApi.h"

enum : UINT {
    MF_STRING = 0x0000, MF_ENABLED = 0x0000, MF_UNCHECKED = 0x0000, MF_BYCOMMAND = 0x0000, MF_GRAYED = 0x0001,
    MF_DISABLED = 0x0002, MF_BITMAP = 0x0004, MF_CHECKED = 0x0008, MF_POPUP = 0x0010, MF_BYPOSITION = 0x0400,
    MF_SEPARATOR = 0x0800,
};
enum : UINT { MFT_STRING = 0x0000, MFT_BITMAP = 0x0004, MFT_SEPARATOR = 0x0800 };
enum : UINT { MFS_ENABLED = 0x0000, MFS_GRAYED = 0x0003, MFS_DISABLED = 0x0003, MFS_CHECKED = 0x0008, MFS_DEFAULT = 0x1000 };
enum : UINT {
    MIIM_STATE = 0x0001, MIIM_ID = 0x0002, MIIM_SUBMENU = 0x0004, MIIM_CHECKMARKS = 0x0008, MIIM_TYPE = 0x0010,
    MIIM_DATA = 0x0020, MIIM_STRING = 0x0040, MIIM_BITMAP = 0x0080, MIIM_FTYPE = 0x0100,
};
enum : UINT { GMDI_USEDISABLED = 0x0001 };

// dwTypeData receives the text of a string entry (at most cch characters; cch gets the text's length);
// the bitmap of a bitmap entry comes in hbmpItem (with MIIM_TYPE or MIIM_BITMAP).
struct MENUITEMINFO {
    UINT cbSize = sizeof(MENUITEMINFO);
    UINT fMask = 0;
    UINT fType = 0;
    UINT fState = 0;
    UINT wID = 0;
    HMENU hSubMenu = nullptr;
    HBITMAP hbmpChecked = nullptr;
    HBITMAP hbmpUnchecked = nullptr;
    UINT_PTR dwItemData = 0;
    QString* dwTypeData = nullptr;
    UINT cch = 0;
    HBITMAP hbmpItem = nullptr;
};

// Revert False: the window's system menu (nullptr without WS_SYSMENU or for a bad handle). Revert True:
// the window's menu is put back to the standard one (freed; the next call makes it again); nullptr.
HMENU GetSystemMenu(HWND Wnd, BOOL Revert);
HMENU CreatePopupMenu();
// Frees the menu and its sub-menus. Bitmaps stay the caller's.
BOOL DestroyMenu(HMENU Menu);
BOOL IsMenu(HMENU Menu);
// MF_POPUP: IDNewItem is the sub-menu's HMENU, which the menu then owns. MF_SEPARATOR ignores the text.
BOOL AppendMenu(HMENU Menu, UINT Flags, UINT_PTR IDNewItem, const QString& NewItem);
// MF_BITMAP: an entry that shows Bitmap instead of a text.
BOOL AppendMenu(HMENU Menu, UINT Flags, UINT_PTR IDNewItem, HBITMAP Bitmap);
// -1 for a bad handle.
int GetMenuItemCount(HMENU Menu);
// Item is a position with ByPosition, else a command (searched through the sub-menus too).
BOOL GetMenuItemInfo(HMENU Menu, UINT Item, BOOL ByPosition, MENUITEMINFO* Info);
// The entry's text, cut to MaxCount characters; answers its length, 0 when there is none.
int GetMenuString(HMENU Menu, UINT Item, QString* Out, int MaxCount, UINT Flags);
BOOL SetMenuItemBitmaps(HMENU Menu, UINT Item, UINT Flags, HBITMAP Unchecked, HBITMAP Checked);
// The default entry's command (ByPos False) or position; UINT(-1) when none. A disabled default entry
// counts only with GMDI_USEDISABLED.
UINT GetMenuDefaultItem(HMENU Menu, UINT ByPos, UINT Flags);
