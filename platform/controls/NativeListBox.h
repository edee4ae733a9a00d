#pragma once
// The list window shared by the LISTBOX class and the combo box's list (internal to platform/controls).
#include "platform/controls/NativeSupport.h"

namespace Native {
// Makes a list window that belongs to a combo box: its notifications and owner drawing go to the combo
// box (as the system's ComboLBox does). Popup is true for the drop-down list, false for a simple combo.
HWND CreateComboList(HWND Combo, DWORD ListStyle, bool Popup);
// The combo box a list belongs to (nullptr for a plain list box), and a combo box's list.
HWND ComboOfList(HWND List);
HWND ComboListOf(HWND Combo);
// Private messages between a combo box and its list.
enum : UINT {
    LBCB_STARTTRACK = WM_USER + 0x100,  // the drop-down opened: the list takes the mouse
    LBCB_ENDTRACK,                      // the drop-down closes
    LBCB_HOVER,                         // WParam: item under the mouse while tracking (highlight only)
};
// The combo box tells its edit window that it belongs to it (WParam: the combo box); the edit then offers
// the combo box the keys that drive the list (WParam: the virtual key; a nonzero result: taken).
UINT ComboEditMessage();
UINT ComboKeyMessage();
// Notification codes a combo list sends its combo (WM_COMMAND, as a list box sends LBN_*) besides LBN_*.
enum : UINT { LBN_COMBO_CHOSEN = 0x7F01, LBN_COMBO_CANCEL = 0x7F02 };
}  // namespace Native
