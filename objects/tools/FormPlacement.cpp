/*
 * Writes the bounds and window state of forms and controls to a settings store and applies them
 * again later. The functions without a name parameter pass the control's own name to the "As"
 * functions, which do the work. Loading takes the control's current values as defaults, then
 * limits a form step by step: size constraints, virtual desktop, and last KeepOnScreen, which sees
 * the final size. Placement and position functions use the same section and the same "Left" and
 * "Top", so with equal name and store each reads what the other wrote.
 */
#include "FormPlacement.h"

#include "objects/tools/Settings.h"
#include "platform/forms/Forms.h"

#include <algorithm>

namespace {
String Section(const String& Name) { return QStringLiteral("ControlSize\\") + Name; }

const String sMaximized = QStringLiteral("Maximized");
const String sMinimized = QStringLiteral("Minimized");
const String sLeft = QStringLiteral("Left");
const String sTop = QStringLiteral("Top");
const String sWidth = QStringLiteral("Width");
const String sHeight = QStringLiteral("Height");

// Reading a setting with a default cannot tell a stored value from a missing one; this can.
// Without a store the answer is False.
bool StoreHasValue(const String& S, const String& Ident, Byte Store) {
    TRegIniFile* Ini = GetSettingsStore(Store);
    return Ini && Ini->ValueExists(S, Ident);
}

// A rectangle on no monitor at all moves (and shrinks when it must) into the nearest work area.
void KeepOnScreen(Integer& Left, Integer& Top, Integer& Width, Integer& Height) {
    // A width or height of 0 would make an empty rectangle that intersects nothing, so at least 1
    // is used for the test.
    const TRect R = Bounds(Left, Top, std::max(Width, 1), std::max(Height, 1));
    for (int I = 0; I < MonitorCount(); ++I) {
        MONITORINFO MI;
        TRect On;
        // Any overlap with one monitor is enough: a form that is partly visible keeps its place
        // and size.
        if (GetMonitorInfo(MonitorAt(I), &MI) && IntersectRect(&On, &R, &MI.rcMonitor)) return;
    }
    MONITORINFO MI;
    if (!GetMonitorInfo(MonitorFromRect(&R, MONITOR_DEFAULTTONEAREST), &MI)) return;
    const TRect& Work = MI.rcWork;
    // The size is cut first so that Right - Width is not below Left, as std::clamp requires. With
    // a work area from 0 to 1920 and a width of 800, a Left of 3000 becomes 1120.
    Width = std::min(Width, Work.Width());
    Height = std::min(Height, Work.Height());
    Left = std::clamp(Left, Work.Left, Work.Right - Width);
    Top = std::clamp(Top, Work.Top, Work.Bottom - Height);
}
}  // namespace

void SaveFormPlacementAs(TWinControl* Form, const String& Name, Byte Store) {
    if (!Form) return;
    const String S = Section(Name);
    try {
        // Only forms have a window state; for other controls just the bounds are written.
        if (auto* F = dynamic_cast<TCustomForm*>(Form)) {
            WriteSettingBool(F->WindowState() == wsMaximized, S, sMaximized, Store);
            WriteSettingBool(F->WindowState() == wsMinimized, S, sMinimized, Store);
        }
        WriteSettingInt(Form->Left(), S, sLeft, Store);
        WriteSettingInt(Form->Top(), S, sTop, Store);
        WriteSettingInt(Form->Width(), S, sWidth, Store);
        WriteSettingInt(Form->Height(), S, sHeight, Store);
    } catch (Exception&) {
        // Settings are never worth an error message.
    }
}

void SaveFormPlacement(TWinControl* Form, Byte Store) {
    if (Form) SaveFormPlacementAs(Form, Form->Name(), Store);
}

void LoadFormPlacementAs(TWinControl* Form, const String& Name, bool WithSize, Byte Store) {
    if (!Form) return;
    const String S = Section(Name);
    Integer Left = ReadSettingInt(S, sLeft, Store, Form->Left());
    Integer Top = ReadSettingInt(S, sTop, Store, Form->Top());
    auto* F = dynamic_cast<TCustomForm*>(Form);
    if (F) {
        // The current state is the default, so a form without stored values keeps the state it
        // has.
        const bool Maximized = ReadSettingBool(S, sMaximized, Store, F->WindowState() == wsMaximized);
        const bool Minimized = ReadSettingBool(S, sMinimized, Store, F->WindowState() == wsMinimized);
        // Maximized wins when both values are stored as true.
        const TWindowState State = Maximized ? wsMaximized : Minimized ? wsMinimized : wsNormal;
        F->SetWindowState(State);
        // Saved before: the platform must not place the form again.
        if (StoreHasValue(S, sMaximized, Store)) F->SetPosition(poDesigned);
        if (State != wsNormal) {
            Integer W = F->Width(), H = F->Height();
            // W and H are copies: KeepOnScreen may shrink them to find a position, but the form
            // keeps its own size.
            KeepOnScreen(Left, Top, W, H);
            F->SetBounds(Left, Top, F->Width(), F->Height());
            return;
        }
        // Read a second time because the default is the form's current position, which setting the
        // window state may have changed.
        Left = ReadSettingInt(S, sLeft, Store, Form->Left());
        Top = ReadSettingInt(S, sTop, Store, Form->Top());
    }
    Integer Width = WithSize ? ReadSettingInt(S, sWidth, Store, Form->Width()) : Form->Width();
    Integer Height = WithSize ? ReadSettingInt(S, sHeight, Store, Form->Height()) : Form->Height();
    // A stored size that is no size (a damaged store) gives way to the design size.
    if (Width <= 0 || Height <= 0) {
        Width = Form->Width();
        Height = Form->Height();
    }
    if (F) {
        const TSizeConstraints* C = F->Constraints();
        // A constraint of 0 means no limit.
        if (C->MinHeight != 0 && Height < C->MinHeight) Height = C->MinHeight;
        if (C->MaxHeight != 0 && Height > C->MaxHeight) Height = C->MaxHeight;
        if (C->MinWidth != 0 && Width < C->MinWidth) Width = C->MinWidth;
        if (C->MaxWidth != 0 && Width > C->MaxWidth) Width = C->MaxWidth;
        const Integer DesktopWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN);
        const Integer DesktopHeight = GetSystemMetrics(SM_CYVIRTUALSCREEN);
        // This comes after the constraints, so the desktop size wins over a larger minimum size.
        Width = std::min(Width, DesktopWidth);
        Height = std::min(Height, DesktopHeight);
        // With a desktop width of 1920 and a form width of 800, a Left of 2500 becomes 1120. A
        // Left of exactly 1920 passes here and is left to KeepOnScreen.
        if (Left > DesktopWidth) Left = DesktopWidth - Width;
        if (Top > DesktopHeight) Top = DesktopHeight - Height;
        KeepOnScreen(Left, Top, Width, Height);
    }
    // A control that is not a form arrives here with its stored bounds unlimited.
    Form->SetBounds(Left, Top, Width, Height);
}

void LoadFormPlacementEx(TWinControl* Form, bool WithSize, Byte Store) {
    if (Form) LoadFormPlacementAs(Form, Form->Name(), WithSize, Store);
}

void LoadFormPlacement(TWinControl* Form, Byte Store) { LoadFormPlacementEx(Form, true, Store); }

// Leaves the stored size and state alone, so a placement saved under the same name changes only in
// Left and Top.
void SaveFormPositionAs(TWinControl* Form, const String& Name, Byte Store) {
    if (!Form) return;
    const String S = Section(Name);
    try {
        WriteSettingInt(Form->Left(), S, sLeft, Store);
        WriteSettingInt(Form->Top(), S, sTop, Store);
    } catch (Exception&) {
    }
}

void SaveFormPosition(TWinControl* Form, Byte Store) {
    if (Form) SaveFormPositionAs(Form, Form->Name(), Store);
}

void LoadFormPositionAs(TWinControl* Form, const String& Name, Byte Store) {
    if (!Form) return;
    const String S = Section(Name);
    Integer Left = ReadSettingInt(S, sLeft, Store, Form->Left());
    Integer Top = ReadSettingInt(S, sTop, Store, Form->Top());
    if (auto* F = dynamic_cast<TCustomForm*>(Form)) {
        // These are working copies for the limits; SetBounds below uses the form's own size.
        Integer Width = F->Width(), Height = F->Height();
        if (Left > GetSystemMetrics(SM_CXVIRTUALSCREEN)) Left = GetSystemMetrics(SM_CXVIRTUALSCREEN) - Width;
        if (Top > GetSystemMetrics(SM_CYVIRTUALSCREEN)) Top = GetSystemMetrics(SM_CYVIRTUALSCREEN) - Height;
        KeepOnScreen(Left, Top, Width, Height);
        // A form that stays where it is keeps its Position, so its own way of being placed still
        // applies.
        if (Left != F->Left() || Top != F->Top()) F->SetPosition(poDesigned);
    }
    Form->SetBounds(Left, Top, Form->Width(), Form->Height());
}

void LoadFormPosition(TWinControl* Form, Byte Store) {
    if (Form) LoadFormPositionAs(Form, Form->Name(), Store);
}
