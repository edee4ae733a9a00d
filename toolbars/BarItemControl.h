#pragma once
// The item control: the visual instance of one item link on one bar window. The link owns it; the
// item sends it its change notifications. This header holds what the model needs of it (creation from
// the registered class, the notifications, the active flag); the measuring, painting and mouse protocol
// come with the bar windows, which extend these classes.
#include "BarTypes.h"

#include "platform/core/Object.h"
#include "platform/graphics/GdiTypes.h"

class TBarItemControl : public TObject {
    DECLARE_CLASS(TBarItemControl, TObject)
public:
    TBarItemControl() = default;
    ~TBarItemControl() override;
    // Created through the registry's class (default constructor), then bound to its link.
    virtual void SetItemLink(TBarItemLink* Link) { FItemLink = Link; }
    TBarItemLink* ItemLink() const { return FItemLink; }
    TBarItem* Item() const;
    // The control's rectangle in its bar window's client area (its link's); empty without a link.
    TRect ItemRect() const;

    // Active: a pressed button, an open sub-menu, a dropped combo, an edited window control.
    bool Active() const { return FActive; }
    virtual void Activate() { FActive = true; }
    virtual void Deactivate() { FActive = false; }
    bool IsWindowControl() const { return FIsWindowControl; }
    // Button controls: pressed with the mouse (the drop-down of a button opens "by mouse").
    virtual bool IsPressedByMouse() const { return false; }
    // Window controls: the in-place window is shown; its text and the combo's current index.
    virtual bool EditorShown() const { return false; }
    virtual String EditorText() const { return {}; }
    virtual void SetEditorText(const String&) {}
    // Combo controls.
    virtual bool DroppedDown() const { return false; }
    virtual void SetDroppedDown(bool) {}
    virtual Integer CurItemIndex() const { return -1; }
    virtual void SetCurItemIndex(Integer) {}
    // Whether the control can be selected with the keyboard.
    virtual bool CanSelect() const { return true; }

    // Notifications from the item and the link.
    virtual void CaptionChanged() {}
    virtual void EnabledChanged() {}
    virtual void GlyphChanged() {}
    virtual void ShortCutChanged() {}
    virtual void BeginGroupChanged() {}
    virtual void ButtonStyleChanged() {}
    virtual void DownChanged() {}
    virtual void DropDownEnabledChanged() {}
    virtual void PaintStyleChanged() {}
    virtual void WidthChanged() {}
    virtual void SizeChanged() {}
    virtual void Repaint() {}
    // The control asks its bar window to recompute the layout.
    virtual void RecalcBar() {}

protected:
    TBarItemLink* FItemLink = nullptr;
    bool FActive = false;
    bool FIsWindowControl = false;
};

// The control classes the start-up registers with the item classes. Their behaviour comes with the bar
// windows; here they only exist so that the registry can name them.
#define ARD_BAR_CONTROL_CLASS(Name, Base)      \
    class Name : public Base {                 \
        DECLARE_CLASS(Name, Base)              \
    public:                                    \
        Name() = default;                      \
    };

ARD_BAR_CONTROL_CLASS(TBarButtonControl, TBarItemControl)
class TBarWinControl : public TBarItemControl {
    DECLARE_CLASS(TBarWinControl, TBarItemControl)
public:
    TBarWinControl() { FIsWindowControl = true; }
};
ARD_BAR_CONTROL_CLASS(TBarEditControl, TBarWinControl)
ARD_BAR_CONTROL_CLASS(TCustomBarComboControl, TBarEditControl)
ARD_BAR_CONTROL_CLASS(TBarComboControl, TCustomBarComboControl)
ARD_BAR_CONTROL_CLASS(TBarSubItemControl, TBarItemControl)
ARD_BAR_CONTROL_CLASS(TBarContainerItemControl, TBarSubItemControl)
ARD_BAR_CONTROL_CLASS(TBarQuickCustExtButtonControl, TBarButtonControl)
ARD_BAR_CONTROL_CLASS(TBarQuickCustItemControl, TBarButtonControl)
ARD_BAR_CONTROL_CLASS(TSystemMenuSubItemControl, TBarSubItemControl)
