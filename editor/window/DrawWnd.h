#pragma once
// The drawing window: shows one drawing, maps its world centimetres to pixels through the isotropic
// mapping mode, zooms and scrolls, paints the drawing with its grid and selection, and draws its
// feedback (cross-hair, rubber band, objects being moved or made) in XOR on a device context of the
// window taken outside painting, so that drawing it twice wipes it and nothing is repainted for it.
#include "editor/DrawWindowIntf.h"
#include "objects/tools/Tools.h"
#include "objects/windows/WinBases.h"

#include <functional>

class TVectPicture;
class TDrawWndConfig;
class TDrawWndScroller;
class TQVRuler;
class TDrawWndScrollBar;

enum TDrawWndDisplayStyle { dws_Standatd = 0, ds_ViewOnly = 1 };

// The zoom arithmetic, free of any window.
namespace DrawZoom {
// Zoom in per cent (pixels per metre), smallest first.
constexpr double Table[23] = {1,  1.5, 2,   3,   5,   8,   10,  12,  15,  20,  30, 50,
                              75, 100, 125, 150, 200, 300, 400, 500, 600, 700, 800};
// The entry ZoomIn / ZoomOut goes to from Scale (cm per pixel); 0 when there is none.
double NextIn(double Scale);
double NextOut(double Scale);
// Scale bounded so that a drawing space of XLimit x YLimit is not smaller than a client area of
// Width x Height, and not below the smallest scale (100 / MaxZoom; 1 for a space past 32767).
double Clamp(double Value, Integer XLimit, Integer YLimit, Integer Width, Integer Height, Integer MaxZoom);
// The rectangle ZoomExtents zooms to for the objects' box Box in a client area of Width x Height: a 1 %
// margin, then widened on the shorter side to the client's proportions.
TRect FitExtents(TRect Box, Integer Width, Integer Height);
// A rectangle's span [Lo, Hi] in drawing space (world + 16000) moved inside 0..Limit.
void IntoSpace(Integer& Lo, Integer& Hi, Integer Limit);
}

class TDrawWnd : public TWindow, public IDrawWindow {
    DECLARE_CLASS(TDrawWnd, TWindow)
    DECLARE_MESSAGE_MAP
public:
    using TPaintEvent = std::function<void(TObject* Sender, TCanvas* Canvas, const PAINTSTRUCT& PaintInfo)>;
    using TPictureChangeEvent = std::function<void(TObject* Sender, TVectPicture* NewPicture)>;
    using TScaleEvent = std::function<void(TObject* Sender, double XScale, double YScale, Integer NewXPos, Integer NewYPos)>;
    using TDrawWndEvent = std::function<void(TDrawWnd* Sender, bool& UseDefaultProc)>;
    using TDrawWndEvent2 = std::function<void(TDrawWnd* Sender)>;

    explicit TDrawWnd(TComponent* AOwner);
    ~TDrawWnd() override;

    // ---- Properties ----
    TDrawWndConfig* DrawConfig() const { return FDrawConfig; }
    void SetDrawConfig(TDrawWndConfig* Value);
    bool ReadOnly() const;
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    bool EnableCopy = true;
    TVectPicture* Picture() const { return FPicture; }
    void SetPicture(TVectPicture* Value) override;
    TQVRuler* HRuler() const { return FHRuler; }
    TQVRuler* VRuler() const { return FVRuler; }
    void SetHRuler(TQVRuler* Value);
    void SetVRuler(TQVRuler* Value);
    TDrawWndScrollBar* HScrollBar() const { return FHScrollBar; }
    TDrawWndScrollBar* VScrollBar() const { return FVScrollBar; }
    void SetHScrollBar(TDrawWndScrollBar* Value);
    void SetVScrollBar(TDrawWndScrollBar* Value);
    TDrawWndDisplayStyle DisplayStyle() const { return FDisplayStyle; }
    void SetDisplayStyle(TDrawWndDisplayStyle Value) { FDisplayStyle = Value; }
    Integer MaxZoom = 200;

    TPaintEvent OnPaint;
    TPictureChangeEvent OnPictureChange;
    TScaleEvent OnScaleChange;
    TPosEvent OnHPosChange, OnVPosChange;
    TDrawWndEvent OnEditProperties;
    TDrawWndEvent2 OnDrawParamsChange;

    TDrawWndScroller* DrawScroller() const { return FDrawScroller; }
    // 0, or 1 / 2 while the mouse is over a bound horizontal / vertical ruler or bar: the wheel scrolls
    // that axis.
    Integer WheelTarget = 0;

    // Configuration values with their defaults when there is no configuration.
    Integer GetSnap() const;
    bool GetSnapOn() const;
    Integer GetSnapStep() const;
    Integer GetGridStep() const;
    bool GetShowGrid() const;
    bool GetShowCoords() const;
    // The origin of the rulers, the snap and the grid (the picture's zero position; 0, 0 without one).
    TPoint Origin() const;
    Integer XLimit() const;
    Integer YLimit() const;

    // ---- Coordinates ----
    TPoint ClientToWorld(TPoint P) const;
    TPoint WorldToClient(TPoint P) const;
    TPoint WorldToScreen(TPoint P);
    TPoint ScreenToWorld(TPoint P);
    TRect GetViewRect() const;
    // A client rectangle in world cm, corners by the client rule without clamping.
    TRect DeviceToWorld(const TRect& R) const;

    // ---- Zoom and view ----
    void ZoomIn();
    void ZoomOut();
    void ZoomExtents();
    void ZoomAll();
    bool ZoomPrevious();
    bool ZoomToRect(Integer Left, Integer Top, Integer Right, Integer Bottom);
    void ZoomAt(Integer X, Integer Y, double Factor);
    TRect PrevView() const { return FPrevView; }
    void ShowObject(TGraphObject* Obj);
    void ScrollIntoView(const TRect& Region) override;
    void ReapplyScale() override;
    void UpdateScrollRange() override;
    void UpdateRulerZeros() override;
    void UpdateMapping();

    // ---- Painting and XOR feedback ----
    // The window's background, the mapping and the scroller's origin; FinishDC lets the bars follow.
    void PrepareDC(HDC Dc);
    void FinishDC();
    void PaintObject(TGraphObject* Obj) override;
    void HideCursorMarks() override;
    void ToggleCursorMarks(Integer X, Integer Y);
    void EraseCursorMarks();
    // The mouse moved to world point (X, Y): the marks leave their old place and follow.
    void MoveCursorMarks(Integer X, Integer Y);
    TPoint MarkPos() const { return FMark; }
    bool MarksHidden() const { return FMarksHidden; }
    // The rubber band from the drag anchor to the last mouse position, toggled in XOR.
    void ToggleRubberBand();
    bool RubberBandShown() const;
    void HideXorFeedback() override;
    void ShowXorFeedback() override;
    HDC GetXorDC() override;
    void ReleaseXorDC(HDC Dc) override;

    // ---- IDrawWindow ----
    bool Visible() const override;
    TSize ClientSize() const override;
    double Scale() const override { return FScale; }
    void SetScale(double Value) override;
    double UnitsPerPixelX() const override { return FUnitsX; }
    double UnitsPerPixelY() const override { return FUnitsY; }
    double ScrollPixelsX() const override;
    double ScrollPixelsY() const override;
    void InvalidateRect(const TRect& R, bool Erase) override;
    void Update() override;
    void DrawParamsChanged() override;
    TColor BackColor() const override { return Color(); }
    void Repaint() override;
    bool Destroying() const override;
    Integer Snap() const override { return GetSnap(); }
    bool SnapOn() const override { return GetSnapOn(); }

    // Tool state kept here for the mouse tools (world cm; EmptyInt: none).
    TPoint LastMouse{0, 0};
    TPoint DragAnchor{EmptyInt, EmptyInt};
    TPoint PanPress{EmptyInt, EmptyInt};
    bool Moving = false;
    bool NothingSelected = false;
    bool IgnoreNextPress = false;
    bool RubberBandActive = false;
    TGraphObject* ObjectUnderCursor = nullptr;
    TGraphObject* PickedObject = nullptr;
    TRect PaintView{};

    // Process-wide: while set no drawing window paints.
    static inline Integer PaintLock = 0;

protected:
    void Paint(const PAINTSTRUCT& PS) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void FocusChanged() override;

    void WMSize(TMessage& M);
    void WMHScroll(TMessage& M);
    void WMVScroll(TMessage& M);
    void WMMouseWheel(TMessage& M);
    void WMKillFocus(TMessage& M);
    void WMGetDlgCode(TMessage& M);
    void CMMouseLeave(TMessage& M);

private:
    bool PaintBlocked() const;
    void PaintGrid(HDC Dc, const TRect& World);
    void DrawCursorMarks(HDC Dc, Integer X, Integer Y);
    void DrawRubberBand(HDC Dc);
    void ScrollWithFeedback(const std::function<void()>& Scroll);
    void PositionChanged(bool Horizontal, Integer NewPos);
    // The mapping of a client area without a handle (the window is not yet shown).
    void ComputeMapping(HDC Dc);

    TVectPicture* FPicture = nullptr;
    TDrawWndConfig* FDrawConfig = nullptr;
    TDrawWndScroller* FDrawScroller = nullptr;  // owned by the window as its scroller
    TQVRuler* FHRuler = nullptr;
    TQVRuler* FVRuler = nullptr;
    TDrawWndScrollBar* FHScrollBar = nullptr;
    TDrawWndScrollBar* FVScrollBar = nullptr;
    TDrawWndDisplayStyle FDisplayStyle = dws_Standatd;
    bool FReadOnly = false;
    double FScale = 1.0;
    double FUnitsX = 1.0, FUnitsY = 1.0;
    bool FMarksHidden = false;
    TPoint FMark{EmptyInt, EmptyInt};
    TRect FPrevView{1, 1, -1, -1};
    bool FDestroying = false;
    bool FSettingPicture = false;
};
