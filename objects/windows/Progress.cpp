/*
 * Drives the attached controls from busy code, repainting them directly as progress is reported. A
 * value passes from SetValue through SetPercent to ShowPercent, which maps it into the sub-range
 * of each bar; GetPercent maps the main bar's position back. Controls are held by links whose
 * watcher hears of a control's removal and clears the pointer, so the methods test a link before
 * they use it. InitializeWindowBases must run before the two global objects are used.
 */
#include "Progress.h"

#include "objects/tools/Messages.h"
#include "objects/tools/Tools.h"
#include "objects/windows/WinBases.h"
#include "platform/core/StringTable.h"
#include "platform/controls/ComCtrls.h"
#include "platform/controls/PlatformControls.h"
#include "platform/forms/Forms.h"

#include <algorithm>
#include <cmath>

TApplProgress* ApplProgress = nullptr;
TApplPosLine* ApplPosLine = nullptr;

namespace {
bool Terminating() { return Application && Application->Terminated(); }

// Shows and hides a control and paints it at once, so that progress shows while the thread is busy.
void ShowNow(TControl* C, bool Visible) {
    C->SetVisible(Visible);
    C->Update();
}
void SetTextNow(TControl* C, const String& Text) {
    C->SetText(Text);
    C->Update();
}
}  // namespace

// ---- TControlLink ----

class TControlLink::TWatcher : public TComponent {
public:
    explicit TWatcher(TControlLink* ALink) : TComponent(nullptr), FLink(ALink) {}

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        // The watcher compares the component because only the removal of the linked control may
        // clear the link. That control is already going, so its notification is not taken back.
        if (Operation == opRemove && AComponent == FLink->FControl) FLink->FControl = nullptr;
    }

private:
    TControlLink* FLink;
};

TControlLink::TControlLink() : FWatcher(std::make_unique<TWatcher>(this)) {}

// Assigning nullptr takes the watcher off the control's notification list while FWatcher still
// exists; otherwise the control would later notify a freed object.
TControlLink::~TControlLink() { *this = nullptr; }

TControlLink& TControlLink::operator=(TControl* Control) {
    if (Control == FControl) return *this;
    if (FControl) FControl->RemoveFreeNotification(FWatcher.get());
    FControl = Control;
    if (FControl) FControl->FreeNotification(FWatcher.get());
    return *this;
}

// ---- TApplProgress ----

IMPLEMENT_CLASS(TApplProgress, TObject)

TApplProgress::TApplProgress() = default;

void TApplProgress::Start(const String& Msg) {
    Total = 0;
    Value = 0;
    if (Terminating()) return;
    Lo = 0;
    Hi = 100;
    if (Panel) ShowNow(Panel, true);
    if (StatusPanel) {
        // A start while running keeps what the first start saw: Finish shows the panel again.
        if (!Active) FStatusVisible = StatusPanel->Visible();
        ShowNow(StatusPanel, false);
    }
    if (MessageLabel) {
        MessageLabel->Update();
        // One empty argument makes a "%s" in the message disappear. A message that other placeholders
        // (or a lone "%") do not let format is shown as it stands.
        SetTextNow(MessageLabel, QLatin1Char(' ') + FormatOrAsIs(Msg, {TVarRec(String())}));
    }
    if (Bar) {
        Bar->SetMin(0);
        Bar->SetMax(100);
        ShowNow(Bar, true);
    }
    // Comes after the reset of Lo and Hi, so the main bar starts at 0. Lo2 and Hi2 are not reset:
    // the second bar goes to Lo2.
    SetPercent(0);
    Active = true;
}

void TApplProgress::StartRes(Integer MsgId) { Start(LoadStr(MsgId)); }

void TApplProgress::Finish() {
    if (Terminating()) return;
    if (Panel) Panel->Hide();
    if (Bar) Bar->Hide();
    if (MessageLabel) MessageLabel->SetText(String());
    if (StatusPanel && FStatusVisible) ShowNow(StatusPanel, true);
    Total = 0;
    Value = 0;
    Active = false;
}

void TApplProgress::SetRange(Byte ALo, Byte AHi) {
    Lo = ALo;
    Hi = AHi;
}

void TApplProgress::ShowPercent(Integer Percent, Byte ALo, Byte AHi, TProgressBar* ABar, TControl* ALabel) {
    // With Lo 40, Hi 70 and Percent 50 this is 40 + 0.5 * 30 = 55. Percent itself is not limited,
    // so 120 runs past Hi to 76; only the ends 0 and 100 hold.
    const double P = std::clamp(ALo + Percent / 100.0 * (AHi - ALo), 0.0, 100.0);
    if (ALabel) SetTextNow(ALabel, FloatToStrWD(5, 1, P) + QLatin1Char('%'));
    ABar->SetPosition(Integer(std::nearbyint(P)));
    ABar->Update();
}

void TApplProgress::SetPercent(Integer Percent) {
    if (!Bar || Terminating()) return;
    ShowPercent(Percent, Lo, Hi, Bar, PercentLabel);
    if (Bar2) ShowPercent(Percent, Lo2, Hi2, Bar2, PercentLabel2);
}

Integer TApplProgress::GetPercent() {
    // The way back from ShowPercent: position 55 in the range 40 to 70 gives 50. Lo >= Hi is
    // turned away because the division below needs a width above 0.
    if (!Bar || Terminating() || Lo >= Hi) return -1;
    return Integer(std::nearbyint((Bar->Position() - Lo) / double(Hi - Lo) * 100));
}

void TApplProgress::SetValue(double V) {
    Value = V;
    // 30 of a Total of 120 shows 25 percent. Value keeps the full V even when it passes Total;
    // only the percentage stops at 100.
    if (Total > 0) SetPercent(Integer(std::nearbyint(std::min(V / Total * 100, 100.0))));
}

void TApplProgress::AddValue(double Delta) {
    // Without a Total nothing is added up, whereas SetValue stores its value regardless.
    if (Total > 0) SetValue(Value + Delta);
}

void TApplProgress::SetMessage(const String& Text) {
    if (MessageLabel && !Terminating()) SetTextNow(MessageLabel, Text);
}

void TApplProgress::SetMessageFmt(const String& Fmt, TConstArray Args) { SetMessage(FormatOrAsIs(Fmt, Args)); }

void TApplProgress::SetMessageRes(Integer MsgId, TConstArray Args) { SetMessage(FormatOrAsIs(LoadStr(MsgId), Args)); }

// ---- TApplPosLine ----

IMPLEMENT_CLASS(TApplPosLine, TObject)

void TApplPosLine::SetText(const String& S) {
    // Stored before the test, so Text holds the last text even with no control attached.
    Text = S;
    if (!Control || Terminating()) return;
    Control->SetText(S);
    Control->SetVisible(!S.isEmpty());
    Control->Update();
}

void TApplPosLine::SetTextFmt(const String& Fmt, TConstArray Args) { SetText(FormatOrAsIs(Fmt, Args)); }

void TApplPosLine::SetTextRes(Integer MsgId, TConstArray Args) { SetText(FormatOrAsIs(LoadStr(MsgId), Args)); }

// ---- Start-up ----

void InitializeWindowBases() {
    InitializePlatformControls();
    RegisterClasses({TWindow::StaticClass(), TFontWindow::StaticClass()});
    ApplProgress = new TApplProgress;
    ApplPosLine = new TApplPosLine;
}

void FinalizeWindowBases() {
    delete ApplPosLine;
    ApplPosLine = nullptr;
    delete ApplProgress;
    ApplProgress = nullptr;
}
