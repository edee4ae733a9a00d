#pragma once
// What the drawing model and the configuration need of a drawing window, as an interface: the window
// class itself comes with the editor's window, and until then (and in tests) a null window stands in.
#include "platform/core/Types.h"
#include "platform/graphics/Gdi.h"

class TGraphObject;
class TVectPicture;

class IDrawWindow {
public:
    virtual ~IDrawWindow() = default;
    // Shown on screen.
    virtual bool Visible() const = 0;
    // Client area in pixels.
    virtual TSize ClientSize() const = 0;
    // World centimetres per pixel (the window's Scale), one value for both axes.
    virtual double Scale() const = 0;
    virtual void SetScale(double Value) = 0;
    // World units per pixel of each axis (kept by the window from its mapping).
    virtual double UnitsPerPixelX() const = 0;
    virtual double UnitsPerPixelY() const = 0;
    // Scroll position in pixels (XPos x XUnit, YPos x YUnit of the scroller).
    virtual double ScrollPixelsX() const = 0;
    virtual double ScrollPixelsY() const = 0;
    // Marks a client rectangle (pixels) for repainting; Update repaints what is marked at once.
    virtual void InvalidateRect(const TRect& R, bool Erase) = 0;
    virtual void Update() = 0;
    // Paints one object at once on the window's screen device context.
    virtual void PaintObject(TGraphObject* Obj) = 0;
    // The configuration changed: the window refreshes what depends on it and repaints.
    virtual void DrawParamsChanged() = 0;
    // Background colour of the window (the colour an erased object is drawn in).
    virtual TColor BackColor() const = 0;
    // Wipes and draws again the XOR feedback (cross-hair, rubber band, moving objects) around a scroll.
    virtual void HideXorFeedback() {}
    virtual void ShowXorFeedback() {}
    // The drawing shown (set by the drawing when it attaches or lets go of the window).
    virtual void SetPicture(TVectPicture*) {}
    // The drawing's limits or zero position changed.
    virtual void UpdateScrollRange() {}
    virtual void ReapplyScale() {}
    virtual void UpdateRulerZeros() {}
    // Repaints the whole client area at once.
    virtual void Repaint() {}
    // The window is being destroyed (no repaint then).
    virtual bool Destroying() const { return false; }
    // Snap step in world units and whether snapping is on.
    virtual Integer Snap() const { return 5; }
    virtual bool SnapOn() const { return false; }
    // Scrolls so that the world rectangle is in view.
    virtual void ScrollIntoView(const TRect&) {}
    // Wipes the cursor marks (cross-hair) before objects go.
    virtual void HideCursorMarks() {}
    // The drawing is letting go of an object that is being freed.
    virtual void ForgetObject(TGraphObject*) {}
    // A device context of the window's screen outside painting, prepared with the window's mapping, for
    // XOR feedback; nil when the window has none. Given back with ReleaseXorDC.
    virtual HDC GetXorDC() { return nullptr; }
    virtual void ReleaseXorDC(HDC) {}
};

// Nothing there: invisible, no client area, scale 1; every request is ignored.
class TNullDrawWindow : public IDrawWindow {
public:
    bool Visible() const override { return false; }
    TSize ClientSize() const override { return TSize{0, 0}; }
    double Scale() const override { return FScale; }
    void SetScale(double Value) override { FScale = Value; }
    double UnitsPerPixelX() const override { return FScale; }
    double UnitsPerPixelY() const override { return FScale; }
    double ScrollPixelsX() const override { return 0; }
    double ScrollPixelsY() const override { return 0; }
    void InvalidateRect(const TRect&, bool) override {}
    void Update() override {}
    void PaintObject(TGraphObject*) override {}
    void DrawParamsChanged() override {}
    TColor BackColor() const override { return 0xFFFFFF; }

private:
    double FScale = 1;
};
