#pragma once
// The drawing configuration: TDrawWndConfig, shared by the drawing windows registered with it (scale,
// grid, snap, rulers, coordinates), and TGlobalDrawConfig, the one process-wide object with the current
// tool, the colours, distances and limits every drawing object and window reads. Both publish their
// values, so that the editor's records store them and its dialogs edit them by name.
#include "drawing/config/DrawWindowIntf.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

#include <functional>
#include <vector>

// Tool ids (SelMode): below 112 a tool makes an object of that kind.
constexpr Byte smSelect = 112;
constexpr Byte smZoomWindow = 113;
constexpr Byte smPaste = 114;
constexpr Byte smZoomDynamic = 115;
constexpr Byte smPan = 116;
constexpr Byte smCopyDrag = 117;
constexpr Byte smSynchro1 = 118;
constexpr Byte smSynchro2 = 119;
constexpr Byte smCut = 120;
constexpr Byte smGlue = 121;

class TDrawWndConfig : public TComponent {
    DECLARE_CLASS(TDrawWndConfig, TComponent)
public:
    explicit TDrawWndConfig(TComponent* AOwner);
    ~TDrawWndConfig() override;

    void SetDefaults();
    // Windows register themselves through their configuration property and unregister before they go;
    // not owned. A configuration freed first lets each registered window refresh with the defaults.
    void RegisterWindow(IDrawWindow* Wnd);
    void UnregisterWindow(IDrawWindow* Wnd);
    const std::vector<IDrawWindow*>& Windows() const { return FWindows; }

    // Zoom in per cent: 100 / the first registered window's Scale, else the stored value.
    Integer GetScale() const;
    void SetScale(Integer Value);
    Integer Grid() const { return FGrid; }
    void SetGrid(Integer Value);
    Integer Snap() const { return FSnap; }
    void SetSnap(Integer Value);
    bool ShowGrid() const { return FShowGrid; }
    void SetShowGrid(bool Value);
    bool HRulerVisible() const { return FHRulerVisible; }
    void SetHRulerVisible(bool Value);
    bool VRulerVisible() const { return FVRulerVisible; }
    void SetVRulerVisible(bool Value);
    bool GrayPrevPicture() const { return FGrayPrevPicture; }
    void SetGrayPrevPicture(bool Value);
    bool SynchroPrevPicture() const { return FSynchroPrevPicture; }
    void SetSynchroPrevPicture(bool Value);

    bool SnapOn = true;
    bool ShowCords = true;

private:
    void ParamsChanged();
    Integer FScale = 100;
    Integer FGrid = 10;
    Integer FSnap = 5;
    bool FShowGrid = true;
    bool FHRulerVisible = true;
    bool FVRulerVisible = true;
    bool FGrayPrevPicture = false;
    bool FSynchroPrevPicture = true;
    std::vector<IDrawWindow*> FWindows;
};

class TGlobalDrawConfig : public TObject {
    DECLARE_CLASS(TGlobalDrawConfig, TObject)
public:
    TGlobalDrawConfig();
    ~TGlobalDrawConfig() override;
    void SetDefaults();

    Integer DefRipPaintMode;
    Integer DefColorMode;
    Byte SelMode;
    void SetSelMode(Byte Value);
    bool CropSelMode;
    Integer MinScreenTextHeigh;
    void SetMinScreenTextHeigh(Integer Value);
    Integer MinConnScale;
    Integer MinSimpleScale;
    Integer ConSize;
    Integer SelectorSize;
    Integer MinLabelLen;
    Integer LabelMargin;
    Integer DimOver;
    Integer DimLineDist;
    Integer DimTextDist;
    Integer DrawDelay;
    Integer PanTimerInterval;
    Integer IgnoreDistance;
    Integer MaxUndoLimit;
    Integer StartInvalidateNo;
    TColor SelectorColor;
    TColor ConnectorPenColor;
    TColor ConnectorBrushColor;
    TColor FoundObjectColor;
    TColor FoundSelObjectColor;
    TColor SelectedObjectColor;
    TColor GroupFrameColor;
    TColor MovingObjectColor;
    TColor LightGrayColor() const { return FLightGrayColor; }
    TColor ThreadCursorColor;
    TColor FrameColor;
    TColor GridColor;
    TColor DefMonoColor;
    void SetDefMonoColor(TColor Value);
    String ForDefMonoColor;
    bool ThreadCursor;
    void SetThreadCursor(bool Value);
    bool DrawInsertingObject;
    Byte LightGrayLevel() const { return FLightGrayLevel; }
    void SetLightGrayLevel(Byte Value);
    Integer MovingObjectPenStyle;
    bool SelInWindow;
    bool ConnSupport;
    void SetConnSupport(bool Value);
    bool Orto;
    bool MouseWheelScroll;
    Integer MaxSelectDist;
    Integer MaxGluDist;
    Integer DefaultAutoConnectDist;
    std::vector<IDrawWindow*>& DataDrawWindows() { return FDataDrawWindows; }
    std::vector<IDrawWindow*>& ResDrawWindows() { return FResDrawWindows; }

    // Editor state shared by all windows.
    IDrawWindow* ActiveWindow = nullptr;
    IDrawWindow* LastDataWindow = nullptr;
    IDrawWindow* MarkWindow = nullptr;
    Integer AutoConnectDist = 6;
    TGraphObject* ConstructedObject = nullptr;
    bool ConstructionMoved = false;
    bool VertexPending = false;
    bool LastVertexFixed = false;
    bool PreviewHidden = false;
    Integer ZoomAnchorX;
    Integer ZoomAnchorY;
    double ZoomAnchorRelX = 0;
    double ZoomAnchorRelY = 0;

    IDrawWindow* GetDataDrawWnd(IDrawWindow* Wnd) const;
    IDrawWindow* GetResDrawWnd(IDrawWindow* Wnd) const;
    void SetActiveWindow(IDrawWindow* Wnd);
    void SetLastDataWindow(IDrawWindow* Wnd);

    // Hooks filled by the editor's tool state: ending a construction when the tool changes, and
    // reloading the tool cursors when the cross-hair option changes. Empty: nothing happens.
    std::function<void()> OnFinishConstruction;
    std::function<void()> OnReloadToolCursors;

private:
    TColor FLightGrayColor;
    Byte FLightGrayLevel;
    std::vector<IDrawWindow*> FDataDrawWindows;
    std::vector<IDrawWindow*> FResDrawWindows;
};

// The process-wide configuration (made by the drawing model's start-up; nil before it and after its end).
TGlobalDrawConfig* GlobalDrawConfig();
void SetGlobalDrawConfig(TGlobalDrawConfig* Config);

// A window of Windows other than Wnd: nil for an empty list; the first entry when Wnd is nil; else the
// first other one that is visible and larger than 1 x 1 pixel, else the first other visible one, else
// the last other one (nil when there is none).
IDrawWindow* FindOtherDrawWnd(const std::vector<IDrawWindow*>& Windows, IDrawWindow* Wnd);

// A grey lifted towards white by the configuration's LightGrayLevel (colour mode 5).
TColor ToLightGray(TColor Color);
// A length in the unit Units (0 mm, 1 cm, 2 m, 3 in, 4 ft) in cm; any other code returns Value; the
// empty floating value passes unchanged. The foot is 30.4 cm, as the stored drawings of feet assume.
double UnitsToCm(Integer Units, double Value);
// Direction of the vector from point 1 to point 2 in radians, 0..2 pi, anticlockwise with Y down.
double VectorAngle(Integer X1, Integer Y1, Integer X2, Integer Y2);
// Smallest distance from (X, Y) to a poly-Bezier of Count points (3n + 1), sampled.
Integer PolyBezierDistance(Integer X, Integer Y, const TPoint* Points, Integer Count);
