#pragma once
// The scroller of a drawing window, in pixel units: the viewport origin puts world point
// (-WorldOffset, -WorldOffset) at the left top of the scrolled area, and automatic scrolling while the
// button is held outside the window keeps the running tool following.
#include "objects/windows/WinBases.h"

class IDrawWindow;

class TDrawWndScroller : public TScroller {
    DECLARE_CLASS(TDrawWndScroller, TScroller)
public:
    TDrawWndScroller(TWindow* AWindow, IDrawWindow* ADrawWnd, DWORD AStyle);

    // World units per pixel of each axis, kept up to date by the window.
    double UnitsPerPixelX = 1;
    double UnitsPerPixelY = 1;
    IDrawWindow* DrawWnd;

    void BeginView(HDC Dc) override;
    void AutoScroll() override;
    // The step of each axis for a cursor at client point P in a client area of Size (scroll units).
    static TPoint AutoScrollSteps(TPoint P, TSize Size);
};
