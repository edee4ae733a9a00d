#pragma once
// Menu animation: a menu window grows from the corner it is attached at to its full size, showing a
// picture of its finished contents. It runs as steps on a thread timer of the user-interface thread (one
// step per tick of the clock, so the settable clock of the tests drives it); stopping jumps to the end.
#include "BarTypes.h"

#include "platform/graphics/GdiTypes.h"
#include "platform/windows/WinApi.h"

#include <functional>

// Window size of step K (1, 2, ...) of a client area ClientW x ClientH; Steps() is how many there are.
struct TMenuAnimationPlan {
    TBarMenuAnimations Kind = maUnfold;  // maUnfold or maSlide
    int ClientW = 0, ClientH = 0;
    int Diff = 0, Total = 0, Step = 8;
    static TMenuAnimationPlan Make(TBarMenuAnimations Kind, int ClientW, int ClientH);
    int Steps() const { return Step > 0 ? Total / Step : 0; }
    // Client size shown at step K.
    TPoint SizeAt(int K) const;
};

// The one running animation. Start shows the window at the first step (or at once at its full size when
// the plan has no step); each clock tick shows the next; the end puts the window at its final bounds
// and repaints it. Paint draws the finished client area into a memory DC of the client size.
class TMenuAnimation {
public:
    static void Start(HWND Window, TBarMenuAnimations Kind, bool GrowLeft, bool GrowUp,
                      const std::function<void(HDC)>& Paint);
    // Ends the animation of Window at once (before input is handled or the window goes); nothing for
    // another window.
    static void WaitForAnimation(HWND Window);
    static bool Running(HWND Window);
    // maRandom becomes maSlide or maUnfold; settable for tests (a number 0..99, at least 50 slides).
    static std::function<int()> Random;
    // One step per tick of the timers' clock (the shortest interval a timer has).
    static constexpr UINT StepInterval = 10;
};
