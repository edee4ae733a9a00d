#pragma once
// The hint of the bar windows: one window for every manager of the process, shown 1000 ms after a
// command is selected with the mouse, hidden after 10000 ms, when the mouse moves on or when menu mode
// begins; a hint hidden by moving on makes the next one appear at once for 400 ms.
#include "BarTypes.h"

#include "platform/forms/Controls.h"

class TBarHintWindow : public TCustomControl {
    DECLARE_CLASS(TBarHintWindow, TCustomControl)
public:
    explicit TBarHintWindow(TComponent* Owner);
    virtual void ActivateHint(TPoint Point, const String& Text, TBarManager* Manager);

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
};

constexpr UINT BarHintShowDelay = 1000, BarHintHideDelay = 10000, BarHintPause = 400;

// The single request entry: Show with an empty Text asks for the selected control's hint, a Text is
// shown as it is (mark, expand button), Show False hides.
void UpdateBarHint(TBarManager* Manager, bool Show, const String& Text = {});
void ShowBarHintNow(TBarManager* Manager);
// The shared window (nullptr until a hint was first shown).
TBarHintWindow* BarHintWindow();
bool BarHintVisible();
// Frees the window and stops the timers (shut-down, tests).
void FreeBarHint();
