#pragma once
// The rulers and the external scroll bars a drawing window keeps in step with its view.
#include "platform/controls/StdCtrls.h"
#include "objects/tools/Tools.h"
#include "platform/forms/Controls.h"

#include <functional>

class TDrawWnd;

enum TQVRulerStyle { rlHorizontal, rlVertical };

class TQVRuler : public TGraphicControl {
    DECLARE_CLASS(TQVRuler, TGraphicControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TQVRuler(TComponent* AOwner);

    // Drawing-space cm: the scroll position, the zero mark (origin + 16000), the extent.
    Integer Pos() const { return FPos; }
    // Value: the window's scroll position in pixels.
    void SetPos(Integer Value);
    Integer ZeroPos() const { return FZeroPos; }
    void SetZeroPos(Integer Value);
    Integer Start() const { return FStart; }
    void SetStart(Integer Value);
    Integer Range() const { return FRange; }
    void SetRange(Integer Value);
    // Pixels per cm.
    double Scale() const { return FScale; }
    void SetScale(double Value);
    TQVRulerStyle Style() const { return FStyle; }
    void SetStyle(TQVRulerStyle Value);
    // The mouse mark in drawing-space cm (EmptyInt: none), drawn in XOR.
    Integer MousePos() const { return FMousePos; }
    void SetMousePos(Integer Value);
    std::function<void(TObject* Sender, bool IsVisible)> OnVisibleChange;

    Integer MajorStep() const { return FMajor; }
    Integer HalfStep() const { return FHalf; }
    Integer MinorStep() const { return FMinor; }
    // The major tick step in cm for a scale in pixels per cm.
    static Integer MajorStepFor(double Scale);
    // The number written at drawing-space position D cm from the zero mark.
    Integer LabelAt(Integer D) const;

    TDrawWnd* Window = nullptr;  // set by the window's HRuler / VRuler

protected:
    void Paint() override;
    void Click() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CMVisibleChanged(TMessage& M);
    void CMMouseEnter(TMessage& M);
    void CMMouseLeave(TMessage& M);

private:
    void Steps();
    void DrawMark(HDC Dc);
    void ToggleMark();
    Integer FPos = 0, FZeroPos = 0, FStart = 0, FRange = 100;
    double FScale = 1.0;
    TQVRulerStyle FStyle = rlHorizontal;
    Integer FMousePos = EmptyInt;
    Integer FMajor = 100, FHalf = 50, FMinor = 10;
};

class TDrawWndScrollBar : public TScrollBar {
    DECLARE_CLASS(TDrawWndScrollBar, TScrollBar)
    DECLARE_MESSAGE_MAP
public:
    explicit TDrawWndScrollBar(TComponent* AOwner);
    // The window's position changed (scroll units on the bar's axis).
    void SetFromWindow(Integer Pos);
    // The window's mapping or size changed: the steps follow its line and page.
    void UpdateSteps();
    TDrawWnd* Window = nullptr;  // set by the window's HScrollBar / VScrollBar

protected:
    void Change() override;
    void DoEnter() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CMMouseEnter(TMessage& M);
    void CMMouseLeave(TMessage& M);

private:
    Integer AxisRange() const;
    bool FFromWindow = false;
};
