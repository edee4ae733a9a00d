#pragma once
// Shared pieces of the standard control windows of this layer (the EDIT, LISTBOX, COMBOBOX, BUTTON,
// SCROLLBAR and common-control window classes): per-window state, notifications to the parent, the
// colours the parent hands out, fonts and text measuring. Not for callers outside platform/controls.
#include "platform/controls/ControlMessages.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Native {

// State every control window keeps.
struct TBaseData {
    HWND Wnd = nullptr;
    HFONT Font = nullptr;
    bool Dead = false;  // the window went (WM_NCDESTROY)
    int Busy = 0;       // window procedure frames using the state
    DWORD Bars = 0;     // WS_HSCROLL / WS_VSCROLL the window was made with (the bars come and go)
    virtual ~TBaseData() = default;
};

// Keeps a window's state alive while its procedure runs: a window destroyed from inside a notification
// frees its state only when the outermost frame leaves.
class TUse {
public:
    explicit TUse(TBaseData* D) : FData(D) { ++FData->Busy; }
    ~TUse() {
        if (--FData->Busy == 0 && FData->Dead) delete FData;
    }
    TUse(const TUse&) = delete;
    TUse& operator=(const TUse&) = delete;

private:
    TBaseData* FData;
};

// The per-window state of one window class, made at WM_NCCREATE and dropped at WM_NCDESTROY.
template <class T>
class TStateTable {
public:
    ~TStateTable() {
        for (auto& [W, D] : FMap) delete D;
    }
    T* Get(HWND W) const {
        auto It = FMap.find(W);
        return It == FMap.end() ? nullptr : It->second;
    }
    T* Create(HWND W) {
        Remove(W);
        auto* D = new T;
        D->Wnd = W;
        FMap[W] = D;
        return D;
    }
    void Remove(HWND W) {
        auto It = FMap.find(W);
        if (It == FMap.end()) return;
        T* D = It->second;
        FMap.erase(It);
        D->Dead = true;
        if (D->Busy == 0) delete D;
    }

private:
    std::unordered_map<HWND, T*> FMap;
};

// Registers a control window class (no background brush: the controls paint all of it).
void RegisterControlClass(const QString& Name, UINT ClassStyle, const WNDPROC& Proc, int CursorId = IDC_ARROW);

// WM_COMMAND to the parent with the window's id and a notification code.
void NotifyParent(HWND W, UINT Code);
// WM_NOTIFY to the parent; fills the header's window, id and code.
LRESULT NotifyParent(HWND W, NMHDR* Header, int Code);

// The background brush for painting W: the parent's answer to Msg (WM_CTLCOLOR*), which also sets the
// DC's text and background colours, else the system colours DefaultBack and DefaultText.
HBRUSH ControlColor(HWND W, HDC Dc, UINT Msg, int DefaultBack, int DefaultText);

// The font a control draws with when none was set (WM_SETFONT).
HFONT DefaultFont();
HFONT FontOf(const TBaseData* D);

// A DC for measuring text in a font (no pixels).
class TMeasureDC {
public:
    explicit TMeasureDC(HFONT Font);
    ~TMeasureDC();
    TMeasureDC(const TMeasureDC&) = delete;
    TMeasureDC& operator=(const TMeasureDC&) = delete;
    HDC Dc() const { return FDc; }
    int Width(const QString& Text) const;
    int LineHeight() const;
    int AveCharWidth() const;

private:
    HDC FDc;
    HGDIOBJ FOld;
};

// Window style bits.
inline DWORD Style(HWND W) { return DWORD(GetWindowLong(W, GWL_STYLE)); }
inline bool HasStyle(HWND W, DWORD Bits) { return (Style(W) & Bits) == Bits; }
// Fills R with the brush of a system colour.
void FillSys(HDC Dc, const TRect& R, int Color);
// A caption with '&' accelerators: its accelerator character (lower case; 0 for none).
QChar AcceleratorOf(const QString& Caption);
// Whether Key (a character from WM_CHAR or CM_DIALOGCHAR) is the accelerator of Caption.
bool IsAccel(QChar Key, const QString& Caption);
// A caption as shown: without the '&' marks ("&&" is one '&').
QString StripPrefix(const QString& S);

}  // namespace Native

// Registers the standard control window classes of this layer (once).
void RegisterStandardControlClasses();
void RegisterEditClass();
void RegisterListBoxClass();
void RegisterComboBoxClass();
void RegisterButtonClass();
void RegisterScrollBarClass();
void RegisterTreeViewClass();
void RegisterTabControlClass();
void RegisterProgressClass();
void RegisterStatusBarClass();
