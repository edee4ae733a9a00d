/*
 * Keeps window menus as plain data, a list of entries per menu, with no drawing. A handle is the
 * address of a menu object, and the public calls look it up in one shared set of live menus before
 * using it, so creating and freeing must keep that set exact. The set has no lock, so calls have
 * to come from one thread. A window's system menu is built on first request, then has its states
 * recomputed from the window on each later request.
 */
#include "platform/windows/WinMenus.h"

#include "platform/windows/WindowObjects.h"

#include <memory>
#include <unordered_set>

namespace {
struct TMenuObject;

// Sub is owned and freed with the entry's menu, while the bitmap handles are only borrowed.
// Separators and sub-menu entries keep Id 0.
struct TMenuEntry {
    UINT Type = MFT_STRING;
    UINT State = MFS_ENABLED;
    UINT Id = 0;
    TMenuObject* Sub = nullptr;
    HBITMAP Checked = nullptr, Unchecked = nullptr, Bitmap = nullptr;
    QString Text;
};

struct TMenuObject {
    std::vector<TMenuEntry> Entries;
};

std::unordered_set<TMenuObject*>& LiveMenus() {
    // Kept to the end: windows destroyed while the program ends still free their menus.
    static auto* L = new std::unordered_set<TMenuObject*>;
    return *L;
}

// Compares the address with the registry and never reads through it, so a handle already freed
// yields nullptr.
TMenuObject* GetMenu(HMENU H) {
    auto* M = static_cast<TMenuObject*>(H);
    return M && LiveMenus().count(M) ? M : nullptr;
}

TMenuObject* NewMenu() {
    auto* M = new TMenuObject;
    LiveMenus().insert(M);
    return M;
}

// Erasing from the registry comes first: a pointer that is not registered ends the call before
// anything is read through it, and a menu already being freed is not entered twice.
void FreeMenu(TMenuObject* M) {
    if (!LiveMenus().erase(M)) return;
    for (TMenuEntry& E : M->Entries)
        if (E.Sub) FreeMenu(E.Sub);
    delete M;
}

// The entry at a position, or the first with the command (depth first through the sub-menus).
TMenuEntry* FindEntry(TMenuObject* M, UINT Item, bool ByPosition) {
    if (!M) return nullptr;
    if (ByPosition) return Item < M->Entries.size() ? &M->Entries[Item] : nullptr;
    for (TMenuEntry& E : M->Entries) {
        if (!E.Sub && E.Type != MFT_SEPARATOR && E.Id == Item) return &E;
        if (E.Sub)
            if (TMenuEntry* F = FindEntry(E.Sub, Item, false)) return F;
    }
    return nullptr;
}

// On failure nothing is added, and a sub-menu that was passed in stays the caller's.
bool Append(TMenuObject* M, UINT Flags, UINT_PTR Id, const QString& Text, HBITMAP Bitmap) {
    if (!M) return false;
    TMenuEntry E;
    if (Flags & MF_SEPARATOR) {
        E.Type = MFT_SEPARATOR;
    } else {
        E.Type = (Flags & MF_BITMAP) ? MFT_BITMAP : MFT_STRING;
        E.Text = Text;
        E.Bitmap = Bitmap;
        if (Flags & MF_POPUP) {
            // With MF_POPUP the Id argument carries a handle, so it must pass the registry lookup
            // before it is stored as owned. A second owner would free the same menu again.
            E.Sub = GetMenu(reinterpret_cast<HMENU>(Id));
            // A sub-menu is owned once, and never by itself.
            if (!E.Sub || E.Sub == M) return false;
            for (TMenuObject* L : LiveMenus())
                for (const TMenuEntry& X : L->Entries)
                    if (X.Sub == E.Sub) return false;
        } else {
            E.Id = UINT(Id);
        }
        if (Flags & (MF_GRAYED | MF_DISABLED)) E.State |= MFS_GRAYED;
        if (Flags & MF_CHECKED) E.State |= MFS_CHECKED;
    }
    M->Entries.push_back(E);
    return true;
}

// The standard entries with their enabled states and the default entry as the window is now.
void UpdateSystemMenu(TWnd* W, TMenuObject* M) {
    const bool Min = W->Minimized, Max = W->Maximized, Sizeable = (W->Style & WS_THICKFRAME) != 0;
    for (TMenuEntry& E : M->Entries) {
        if (E.Type == MFT_SEPARATOR || E.Sub) continue;
        bool Enabled;
        switch (E.Id) {
        case SC_RESTORE: Enabled = Min || Max; break;
        case SC_MOVE: Enabled = !Max; break;
        case SC_SIZE: Enabled = Sizeable && !Min && !Max; break;
        case SC_MINIMIZE: Enabled = (W->Style & WS_MINIMIZEBOX) && !Min; break;
        case SC_MAXIMIZE: Enabled = (W->Style & WS_MAXIMIZEBOX) && !Max; break;
        case SC_CLOSE: Enabled = !(W->ClassStyle & CS_NOCLOSE); break;
        // Continues the entry loop, so entries with other commands keep the state they were given.
        default: continue;
        }
        // Clears just the grayed and default bits, so a check mark survives. With CS_NOCLOSE on a
        // window that is not minimized, Close ends as 0x1003: grayed, yet still the default.
        E.State = (E.State & ~UINT(MFS_GRAYED | MFS_DEFAULT)) | (Enabled ? 0u : UINT(MFS_GRAYED));
        // A double click on the icon of a minimized window restores it, otherwise it closes it.
        if (E.Id == (Min ? UINT(SC_RESTORE) : UINT(SC_CLOSE))) E.State |= MFS_DEFAULT;
    }
}

// A window with either box gets seven entries, counting the separator; one with no box and no
// sizing frame gets three. States are left enabled here, so UpdateSystemMenu has to follow.
TMenuObject* MakeSystemMenu(TWnd* W) {
    TMenuObject* M = NewMenu();
    const bool Boxes = (W->Style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0;
    const bool Child = (W->Style & WS_CHILD) || (W->ExStyle & WS_EX_MDICHILD);
    if (Boxes) Append(M, MF_STRING, SC_RESTORE, QStringLiteral("&Przywróć"), nullptr);
    Append(M, MF_STRING, SC_MOVE, QStringLiteral("P&rzenieś"), nullptr);
    if (Boxes || (W->Style & WS_THICKFRAME)) Append(M, MF_STRING, SC_SIZE, QStringLiteral("&Rozmiar"), nullptr);
    if (Boxes) {
        Append(M, MF_STRING, SC_MINIMIZE, QStringLiteral("Mi&nimalizuj"), nullptr);
        Append(M, MF_STRING, SC_MAXIMIZE, QStringLiteral("M&aksymalizuj"), nullptr);
    }
    Append(M, MF_SEPARATOR, 0, QString(), nullptr);
    Append(M, MF_STRING, SC_CLOSE, Child ? QStringLiteral("&Zamknij\tCtrl+F4") : QStringLiteral("&Zamknij\tAlt+F4"), nullptr);
    return M;
}
}  // namespace

// FreeMenu checks the pointer against the registry itself, so no lookup is needed before the cast.
void Win::FreeSystemMenu(TWnd* W) {
    if (W->SystemMenu) FreeMenu(static_cast<TMenuObject*>(W->SystemMenu));
    W->SystemMenu = nullptr;
}

HMENU GetSystemMenu(HWND Wnd, BOOL Revert) {
    TWnd* W = Win::Get(Wnd);
    if (!W) return nullptr;
    if (Revert) {
        Win::FreeSystemMenu(W);
        return nullptr;
    }
    if (!(W->Style & WS_SYSMENU)) return nullptr;
    // The lookup makes a fresh menu both when none was made yet and when the stored handle is no
    // longer registered.
    auto* M = GetMenu(W->SystemMenu);
    if (!M) W->SystemMenu = M = MakeSystemMenu(W);
    UpdateSystemMenu(W, M);
    return M;
}

// The caller owns the new menu until it is destroyed or appended to another one as a sub-menu.
HMENU CreatePopupMenu() { return NewMenu(); }

// References are cleared before the free, so neither a parent entry nor a window keeps a dangling
// pointer. The parent's entry itself stays, without a sub-menu, so positions there do not shift.
BOOL DestroyMenu(HMENU Menu) {
    TMenuObject* M = GetMenu(Menu);
    if (!M) return FALSE;
    // A sub-menu leaves its parent's entry; a window's system menu leaves the window.
    for (TMenuObject* L : LiveMenus())
        for (TMenuEntry& E : L->Entries)
            if (E.Sub == M) E.Sub = nullptr;
    for (TWnd* W : Win::AllWindows())
        if (W->SystemMenu == Menu) W->SystemMenu = nullptr;
    FreeMenu(M);
    return TRUE;
}

BOOL IsMenu(HMENU Menu) { return GetMenu(Menu) != nullptr; }

BOOL AppendMenu(HMENU Menu, UINT Flags, UINT_PTR IDNewItem, const QString& NewItem) {
    if (Flags & MF_BITMAP) return FALSE;
    return Append(GetMenu(Menu), Flags, IDNewItem, NewItem, nullptr);
}

BOOL AppendMenu(HMENU Menu, UINT Flags, UINT_PTR IDNewItem, HBITMAP Bitmap) {
    if (!(Flags & MF_BITMAP) || !Bitmap) return FALSE;
    return Append(GetMenu(Menu), Flags, IDNewItem, QString(), Bitmap);
}

int GetMenuItemCount(HMENU Menu) {
    TMenuObject* M = GetMenu(Menu);
    return M ? int(M->Entries.size()) : -1;
}

BOOL GetMenuItemInfo(HMENU Menu, UINT Item, BOOL ByPosition, MENUITEMINFO* Info) {
    TMenuEntry* E = FindEntry(GetMenu(Menu), Item, ByPosition);
    if (!E || !Info) return FALSE;
    const UINT Mask = Info->fMask;
    if (Mask & (MIIM_TYPE | MIIM_FTYPE)) Info->fType = E->Type;
    if (Mask & MIIM_STATE) Info->fState = E->State;
    if (Mask & MIIM_ID) Info->wID = E->Id;
    if (Mask & MIIM_SUBMENU) Info->hSubMenu = E->Sub;
    if (Mask & MIIM_CHECKMARKS) {
        Info->hbmpChecked = E->Checked;
        Info->hbmpUnchecked = E->Unchecked;
    }
    if (Mask & (MIIM_TYPE | MIIM_BITMAP)) Info->hbmpItem = E->Bitmap;
    if (Mask & (MIIM_TYPE | MIIM_STRING)) {
        // The incoming cch is the limit and must be read before it is overwritten with the full
        // length. For "&Rozmiar" and a cch of 4 the caller gets "&Roz" and a cch of 8; with a null
        // dwTypeData just the length comes back.
        if (Info->dwTypeData) *Info->dwTypeData = E->Text.left(int(Info->cch));
        Info->cch = UINT(E->Text.length());
    }
    return TRUE;
}

int GetMenuString(HMENU Menu, UINT Item, QString* Out, int MaxCount, UINT Flags) {
    TMenuEntry* E = FindEntry(GetMenu(Menu), Item, (Flags & MF_BYPOSITION) != 0);
    // QString::left returns the whole string for a negative count, hence the clamp to 0.
    const QString T = E ? E->Text.left(std::max(MaxCount, 0)) : QString();
    if (Out) *Out = T;
    return int(T.length());
}

// Replaces both handles, so passing nullptr for one clears it.
BOOL SetMenuItemBitmaps(HMENU Menu, UINT Item, UINT Flags, HBITMAP Unchecked, HBITMAP Checked) {
    TMenuEntry* E = FindEntry(GetMenu(Menu), Item, (Flags & MF_BYPOSITION) != 0);
    if (!E || E->Type == MFT_SEPARATOR) return FALSE;
    E->Unchecked = Unchecked;
    E->Checked = Checked;
    return TRUE;
}

UINT GetMenuDefaultItem(HMENU Menu, UINT ByPos, UINT Flags) {
    TMenuObject* M = GetMenu(Menu);
    if (!M) return UINT(-1);
    for (size_t I = 0; I < M->Entries.size(); ++I) {
        const TMenuEntry& E = M->Entries[I];
        if (!(E.State & MFS_DEFAULT)) continue;
        // The search stops at the first default entry: if it is grayed, later entries are not
        // tried.
        if ((E.State & MFS_GRAYED) && !(Flags & GMDI_USEDISABLED)) return UINT(-1);
        return ByPos ? UINT(I) : E.Id;
    }
    return UINT(-1);
}
