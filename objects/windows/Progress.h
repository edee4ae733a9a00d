#pragma once
// The progress display and the status line of long operations (loading and saving catalogues, drawing,
// printing, calculations): one process-wide TApplProgress and one TApplPosLine. Neither owns a window: a
// form that shows progress attaches its own controls, and every operation works with none attached, and
// touches no control while the application terminates.
//
// Progress may be reported for part of the bar: after Start a caller sets a sub-range (40 to 70 percent)
// and reports 0 to 100 percent of its own work within it.
#include "platform/core/Object.h"
#include "platform/core/SysUtils.h"

#include <memory>

class TControl;
class TProgressBar;

// A reference to an attached control that clears itself when the control is freed, so that a form that
// goes away without detaching leaves nothing dangling. Assign a control or nullptr.
class TControlLink {
public:
    TControlLink();
    ~TControlLink();
    TControlLink(const TControlLink&) = delete;
    TControlLink& operator=(const TControlLink&) = delete;
    TControlLink& operator=(TControl* Control);
    TControl* Get() const { return FControl; }
    operator TControl*() const { return FControl; }
    TControl* operator->() const { return FControl; }

private:
    class TWatcher;
    TControl* FControl = nullptr;
    std::unique_ptr<TWatcher> FWatcher;
};

// The same for a control of a particular class (complete where the reference is used).
template <class T>
class TControlRef {
public:
    TControlRef& operator=(T* Control) {
        FLink = Control;
        return *this;
    }
    T* Get() const { return static_cast<T*>(FLink.Get()); }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }

private:
    TControlLink FLink;
};

class TApplProgress : public TObject {
    DECLARE_CLASS(TApplProgress, TObject)
public:
    TApplProgress();

    TControlLink Panel;          // shown while progress runs
    TControlLink StatusPanel;    // the form's normal status panel, hidden meanwhile
    TControlRef<TProgressBar> Bar;   // the main bar, positions 0 to 100
    TControlLink PercentLabel;   // the main bar's percentage
    TControlLink MessageLabel;   // the progress message
    TControlRef<TProgressBar> Bar2;  // an optional second (overall) bar
    TControlLink PercentLabel2;  // its percentage
    double Total = 0;            // amount of work for SetValue; 0: not set
    double Value = 0;            // amount done
    Byte Lo = 0, Hi = 100;       // sub-range of the main bar, percent
    Byte Lo2 = 0, Hi2 = 100;     // sub-range of the second bar
    bool Active = false;         // between Start and Finish

    // Shows the panel with Msg (formatted with one empty string, so "%s" drops out), the bar at 0,
    // and hides the status panel. Starting again starts over.
    void Start(const String& Msg);
    void StartRes(Integer MsgId);
    void Finish();
    void SetRange(Byte ALo, Byte AHi);
    // Percent (0..100) of the current sub-range on the bar(s); the result is kept within 0..100.
    void SetPercent(Integer Percent);
    // The main bar's position as a percentage of the sub-range; -1 without a bar, while the application
    // terminates, or when the sub-range is empty.
    Integer GetPercent();
    // Value := V, and the bar shows V of Total (when Total > 0).
    void SetValue(double V);
    void AddValue(double Delta);
    void SetMessage(const String& Text);
    void SetMessageFmt(const String& Fmt, TConstArray Args);
    void SetMessageRes(Integer MsgId, TConstArray Args);

private:
    void ShowPercent(Integer Percent, Byte ALo, Byte AHi, TProgressBar* ABar, TControl* ALabel);
    bool FStatusVisible = false;
};

class TApplPosLine : public TObject {
    DECLARE_CLASS(TApplPosLine, TObject)
public:
    TApplPosLine() = default;
    String Text;           // the last text set
    TControlLink Control;  // the status-text control
    // The control shows S and is visible exactly when S is not empty.
    void SetText(const String& S);
    void SetTextFmt(const String& Fmt, TConstArray Args);
    void SetTextRes(Integer MsgId, TConstArray Args);
};

// The process-wide objects, from InitializeWindowBases to FinalizeWindowBases.
extern TApplProgress* ApplProgress;
extern TApplPosLine* ApplPosLine;

// Start-up of the window bases: the forms and controls under them, and the progress and status objects.
void InitializeWindowBases();
void FinalizeWindowBases();
