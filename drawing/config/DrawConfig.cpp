/*
 * Holds the display settings of drawing windows and publishes them as named properties, next to
 * helpers for colours, units, angles and curve distances. One class serves the windows registered
 * with it: a setter stores the value and then calls those windows back, so they must be registered
 * before a change to hear of it. The other class holds program-wide values, reached through one
 * global pointer that may be null; its setters exist where a second value or a callback hangs on
 * the field. The window lookup picks a partner for a given window from a list.
 */
#include "drawing/config/DrawConfig.h"

#include "objects/tools/Tools.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Colors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

// ---------------------------------------------------------------------------------------------------------
// TDrawWndConfig

BEGIN_CLASS(TDrawWndConfig, TComponent)
    PROPERTY("Scale", &TDrawWndConfig::GetScale, &TDrawWndConfig::SetScale)
    PROPERTY("Grid", &TDrawWndConfig::Grid, &TDrawWndConfig::SetGrid)
    PROPERTY("Snap", &TDrawWndConfig::Snap, &TDrawWndConfig::SetSnap)
    PROPERTY("ShowGrid", &TDrawWndConfig::ShowGrid, &TDrawWndConfig::SetShowGrid)
    PROPERTY("HRulerVisible", &TDrawWndConfig::HRulerVisible, &TDrawWndConfig::SetHRulerVisible)
    PROPERTY("VRulerVisible", &TDrawWndConfig::VRulerVisible, &TDrawWndConfig::SetVRulerVisible)
    PROPERTY("SnapOn", &TDrawWndConfig::SnapOn, &TDrawWndConfig::SnapOn)
    PROPERTY("ShowCords", &TDrawWndConfig::ShowCords, &TDrawWndConfig::ShowCords)
    PROPERTY("GrayPrevPicture", &TDrawWndConfig::GrayPrevPicture, &TDrawWndConfig::SetGrayPrevPicture)
    PROPERTY("SynchroPrevPicture", &TDrawWndConfig::SynchroPrevPicture, &TDrawWndConfig::SetSynchroPrevPicture)
END_CLASS

TDrawWndConfig::TDrawWndConfig(TComponent* AOwner) : TComponent(AOwner) { SetDefaults(); }

TDrawWndConfig::~TDrawWndConfig() {
    // The windows keep using the defaults without a configuration.
    std::vector<IDrawWindow*> Windows;
    // The list is emptied before the calls, so a window that unregisters itself in its callback
    // changes the member and not the vector being walked.
    Windows.swap(FWindows);
    for (IDrawWindow* W : Windows) W->DrawParamsChanged();
}

// Writes the fields directly, so the windows get a single notification at the end. The scale is
// only stored: no window is told to zoom to it.
void TDrawWndConfig::SetDefaults() {
    FScale = 100;
    FGrid = 10;
    FSnap = 5;
    FShowGrid = FHRulerVisible = FVRulerVisible = true;
    SnapOn = ShowCords = true;
    FGrayPrevPicture = false;
    FSynchroPrevPicture = true;
    ParamsChanged();
}

// Null and repeated registrations are ignored, so a window is notified once per change. The order
// matters: GetScale reads the front window.
void TDrawWndConfig::RegisterWindow(IDrawWindow* Wnd) {
    if (Wnd && std::find(FWindows.begin(), FWindows.end(), Wnd) == FWindows.end()) FWindows.push_back(Wnd);
}

void TDrawWndConfig::UnregisterWindow(IDrawWindow* Wnd) {
    FWindows.erase(std::remove(FWindows.begin(), FWindows.end(), Wnd), FWindows.end());
}

// Walks the live list, so a window must not register or unregister from within DrawParamsChanged.
void TDrawWndConfig::ParamsChanged() {
    for (IDrawWindow* W : FWindows) W->DrawParamsChanged();
}

// The percentage is the inverse of the window's own factor: a factor of 0.5 reads as 200, a factor
// of 4 as 25. Without windows, or with a factor that is not positive, the stored value answers.
Integer TDrawWndConfig::GetScale() const {
    if (!FWindows.empty()) {
        double S = FWindows.front()->Scale();
        if (S > 0) return Integer(Round(100.0 / S));
    }
    return FScale;
}

void TDrawWndConfig::SetScale(Integer Value) {
    // Zero and negative values become 1, which keeps the division below defined.
    if (double(Value) < 1e-12) Value = 1;
    // The windows zoom on their own, so the stored value alone may not be what they show.
    if (Value == FScale && Value == GetScale()) return;
    FScale = Value;
    for (IDrawWindow* W : FWindows) W->SetScale(100.0 / Value);
}

// An unchanged value returns early and causes no notification. SnapOn and ShowCords have no such
// setter, so assigning them notifies no window.
#define ARD_CONFIG_SETTER(Name, Type, Field)                     \
    void TDrawWndConfig::Set##Name(Type Value) {                 \
        if (Value == Field) return;                              \
        Field = Value;                                           \
        ParamsChanged();                                         \
    }
ARD_CONFIG_SETTER(Grid, Integer, FGrid)
ARD_CONFIG_SETTER(Snap, Integer, FSnap)
ARD_CONFIG_SETTER(ShowGrid, bool, FShowGrid)
ARD_CONFIG_SETTER(HRulerVisible, bool, FHRulerVisible)
ARD_CONFIG_SETTER(VRulerVisible, bool, FVRulerVisible)
ARD_CONFIG_SETTER(GrayPrevPicture, bool, FGrayPrevPicture)
ARD_CONFIG_SETTER(SynchroPrevPicture, bool, FSynchroPrevPicture)
#undef ARD_CONFIG_SETTER

// ---------------------------------------------------------------------------------------------------------
// TGlobalDrawConfig

#define P(Name) PROPERTY(#Name, &TGlobalDrawConfig::Name, &TGlobalDrawConfig::Name)
#define PC(Name) PROPERTY(#Name, &TGlobalDrawConfig::Name, &TGlobalDrawConfig::Name) TYPE_NAME("TColor")
BEGIN_CLASS(TGlobalDrawConfig, TObject)
    P(DefRipPaintMode)
    P(DefColorMode)
    PROPERTY("SelMode", &TGlobalDrawConfig::SelMode, &TGlobalDrawConfig::SetSelMode)
    P(CropSelMode)
    PROPERTY("MinScreenTextHeigh", &TGlobalDrawConfig::MinScreenTextHeigh, &TGlobalDrawConfig::SetMinScreenTextHeigh)
    P(MinConnScale)
    P(MinSimpleScale)
    P(ConSize)
    P(SelectorSize)
    P(MinLabelLen)
    P(LabelMargin)
    P(DimOver)
    P(DimLineDist)
    P(DimTextDist)
    P(DrawDelay)
    P(PanTimerInterval)
    P(IgnoreDistance)
    P(MaxUndoLimit)
    P(StartInvalidateNo)
    PC(SelectorColor)
    PC(ConnectorPenColor)
    PC(ConnectorBrushColor)
    PC(FoundObjectColor)
    PC(FoundSelObjectColor)
    PC(SelectedObjectColor)
    PC(GroupFrameColor)
    PC(MovingObjectColor)
    PROPERTY_READONLY("LightGrayColor", &TGlobalDrawConfig::LightGrayColor) TYPE_NAME("TColor")
    PC(ThreadCursorColor)
    PC(FrameColor)
    PC(GridColor)
    PROPERTY("DefMonoColor", &TGlobalDrawConfig::DefMonoColor, &TGlobalDrawConfig::SetDefMonoColor) TYPE_NAME("TColor")
    P(ForDefMonoColor)
    PROPERTY("ThreadCursor", &TGlobalDrawConfig::ThreadCursor, &TGlobalDrawConfig::SetThreadCursor)
    P(DrawInsertingObject)
    PROPERTY("LightGrayLevel", &TGlobalDrawConfig::LightGrayLevel, &TGlobalDrawConfig::SetLightGrayLevel)
    P(MovingObjectPenStyle)
    P(SelInWindow)
    PROPERTY("ConnSupport", &TGlobalDrawConfig::ConnSupport, &TGlobalDrawConfig::SetConnSupport)
    P(Orto)
    P(MouseWheelScroll)
    P(MaxSelectDist)
    P(MaxGluDist)
    P(DefaultAutoConnectDist)
END_CLASS
#undef P
#undef PC

TGlobalDrawConfig::TGlobalDrawConfig() { SetDefaults(); }

TGlobalDrawConfig::~TGlobalDrawConfig() {
    FDataDrawWindows.clear();
    FResDrawWindows.clear();
}

// Assigns the fields without their setters, so neither callback fires. Colours carry red in the
// low byte: 0xFFFF00 is cyan, not yellow.
void TGlobalDrawConfig::SetDefaults() {
    DefRipPaintMode = 1;
    DefColorMode = 1;
    SelMode = smSelect;
    CropSelMode = false;
    MinScreenTextHeigh = 3;
    MinConnScale = 3;
    MinSimpleScale = 19;
    ConSize = 2;
    SelectorSize = 4;
    MinLabelLen = 20;
    LabelMargin = 20;
    DimOver = 5;
    DimLineDist = 20;
    DimTextDist = 20;
    DrawDelay = 150;
    PanTimerInterval = 2000;
    IgnoreDistance = 500;
    MaxUndoLimit = 1000;
    StartInvalidateNo = 100;
    SelectorColor = 0x000000;
    ConnectorPenColor = 0x000000;
    ConnectorBrushColor = 0xFFFFFF;
    FoundObjectColor = 0x00FF00;
    FoundSelObjectColor = 0xFFFF00;
    SelectedObjectColor = 0x008000;
    GroupFrameColor = 0x000000;
    MovingObjectColor = 0x000000;
    ThreadCursorColor = 0xC0C0C0;
    FrameColor = 0xC0C0C0;
    GridColor = 0x808080;
    DefMonoColor = 0x808080;
    ForDefMonoColor.clear();
    ThreadCursor = true;
    DrawInsertingObject = true;
    // Goes through the setter because the gray colour is derived from the level.
    SetLightGrayLevel(230);
    MovingObjectPenStyle = 2;
    SelInWindow = true;
    ConnSupport = true;
    Orto = false;
    MouseWheelScroll = false;
    MaxSelectDist = 5;
    MaxGluDist = 10;
    DefaultAutoConnectDist = 6;
    // Must be set here as well, since writing ConnSupport directly skips the setter that derives
    // it.
    AutoConnectDist = 6;
    ZoomAnchorX = ZoomAnchorY = EmptyInt;
}

// Runs the callback even when the mode stays the same, after the new mode is stored.
void TGlobalDrawConfig::SetSelMode(Byte Value) {
    SelMode = Value;
    if (OnFinishConstruction) OnFinishConstruction();
}

// A value above 10 falls back to the default instead of being cut to the limit: 10 stays 10, 11
// becomes 3.
void TGlobalDrawConfig::SetMinScreenTextHeigh(Integer Value) { MinScreenTextHeigh = Value > 10 ? 3 : Value; }

void TGlobalDrawConfig::SetDefMonoColor(TColor Value) { DefMonoColor = Value == EmptyInt ? 0x808080 : Value; }

void TGlobalDrawConfig::SetThreadCursor(bool Value) {
    if (Value == ThreadCursor) return;
    ThreadCursor = Value;
    if (OnReloadToolCursors) OnReloadToolCursors();
}

// Level and colour change together; 230 gives 0xE6E6E6.
void TGlobalDrawConfig::SetLightGrayLevel(Byte Value) {
    FLightGrayLevel = Value;
    FLightGrayColor = TColor(RGB(Value, Value, Value));
}

// Copies the default distance at the moment of the call, so a later change of
// DefaultAutoConnectDist needs another call to take effect here.
void TGlobalDrawConfig::SetConnSupport(bool Value) {
    ConnSupport = Value;
    AutoConnectDist = Value ? DefaultAutoConnectDist : 0;
}

IDrawWindow* TGlobalDrawConfig::GetDataDrawWnd(IDrawWindow* Wnd) const { return FindOtherDrawWnd(FDataDrawWindows, Wnd); }

IDrawWindow* TGlobalDrawConfig::GetResDrawWnd(IDrawWindow* Wnd) const { return FindOtherDrawWnd(FResDrawWindows, Wnd); }

void TGlobalDrawConfig::SetActiveWindow(IDrawWindow* Wnd) {
    // Compared before ActiveWindow is overwritten: clearing the active window also clears the last
    // data window if both were the same, while a different one is kept.
    if (!Wnd && LastDataWindow == ActiveWindow) LastDataWindow = nullptr;
    ActiveWindow = Wnd;
    if (Wnd) LastDataWindow = Wnd;
}

// Clearing works as in SetActiveWindow, but setting a window leaves ActiveWindow alone.
void TGlobalDrawConfig::SetLastDataWindow(IDrawWindow* Wnd) {
    if (!Wnd && ActiveWindow == LastDataWindow) ActiveWindow = nullptr;
    LastDataWindow = Wnd;
}

namespace {
TGlobalDrawConfig* GConfig = nullptr;
}

TGlobalDrawConfig* GlobalDrawConfig() { return GConfig; }
// Only swaps the pointer; the previous configuration is not freed.
void SetGlobalDrawConfig(TGlobalDrawConfig* Config) { GConfig = Config; }

// Tries ever weaker choices: a visible window with a real client area, then a visible one, then
// the last in the list, hidden or not. Wnd itself is never returned; if it is the only entry the
// result is null. A null Wnd gets the front window without any test.
IDrawWindow* FindOtherDrawWnd(const std::vector<IDrawWindow*>& Windows, IDrawWindow* Wnd) {
    if (Windows.empty()) return nullptr;
    if (!Wnd) return Windows.front();
    for (IDrawWindow* W : Windows)
        if (W != Wnd && W->Visible() && W->ClientSize().cx > 1 && W->ClientSize().cy > 1) return W;
    for (IDrawWindow* W : Windows)
        if (W != Wnd && W->Visible()) return W;
    for (auto It = Windows.rbegin(); It != Windows.rend(); ++It)
        if (*It != Wnd) return *It;
    return nullptr;
}

// Takes the colour's brightness and squeezes it into the range from the gray level up to white.
// With level 230 black becomes 230, a gray of 128 becomes 243 and white stays 255. Works without a
// configuration, using 230.
TColor ToLightGray(TColor Color) {
    // System colours must be resolved first, as the channels are read from the bits.
    TColor C = ColorToRGB(Color);
    double Level = (GConfig ? GConfig->LightGrayLevel() : 230) / 255.0;
    double L = (0.3 * GetRValue(C) + 0.59 * GetGValue(C) + 0.11 * GetBValue(C)) / 255.0;
    Integer G = Integer(Round((Level + (1 - Level) * L) * 255));
    G = std::clamp(G, 0, 255);
    return TColor(RGB(G, G, G));
}

double UnitsToCm(Integer Units, double Value) {
    // The empty marker passes through unconverted, so an unset value stays recognisable.
    if (Value == EmptyFloat) return Value;
    switch (Units) {
    case 0: return Value / 10;
    case 1: return Value;
    case 2: return Value * 100;
    case 3: return Value * 2.54;
    case 4: return Value * 30.4;
    default: return Value;
    }
}

// Angle in radians, counterclockwise as seen on a screen whose Y grows downwards. From (0,0), the
// point (10,-10) gives Pi/4, (-10,0) gives Pi and (10,10) gives 7*Pi/4.
double VectorAngle(Integer X1, Integer Y1, Integer X2, Integer Y2) {
    constexpr double Pi = std::numbers::pi;
    // Vertical lines are taken out first because the quotient below would divide by zero. Two
    // equal points also end here and give 3*Pi/2.
    if (X2 == X1) return Y2 < Y1 ? Pi / 2 : 3 * Pi / 2;
    double A = std::atan(std::fabs(double(Y2) - Y1) / std::fabs(double(X2) - X1));
    if (X2 <= X1) return Y2 < Y1 ? Pi - A : Pi + A;
    return Y2 > Y1 ? 2 * Pi - A : A;
}

// Approximates the distance by sampling each cubic segment and keeping the nearest sample.
// Neighbouring segments share a point, hence the step of 3: seven points make two segments.
// Leftover points are ignored, and fewer than four points return the largest Integer.
Integer PolyBezierDistance(Integer X, Integer Y, const TPoint* Points, Integer Count) {
    Integer Best = std::numeric_limits<Integer>::max();
    for (Integer I = 0; I < Count - 1 && I + 3 < Count; I += 3) {
        const TPoint& P0 = Points[I];
        const TPoint& P1 = Points[I + 1];
        const TPoint& P2 = Points[I + 2];
        const TPoint& P3 = Points[I + 3];
        // About one sample per 3 units of the longer side between the end points: ends 90 by 30
        // apart give 30 steps. The cap bounds the work on long segments.
        Integer N = Integer(Round(std::max(std::abs(double(P3.X) - P0.X), std::abs(double(P3.Y) - P0.Y)) / 3));
        if (N > 600) N = 600;
        // End points at most 1 unit apart round to zero steps, yet the curve may still loop away,
        // so its start and middle are tested.
        if (N == 0) N = 2;
        for (Integer K = 0; K < N; ++K) {
            double T = double(K) / N, U = 1 - T;
            double SX = U * U * U * P0.X + 3 * U * U * T * P1.X + 3 * U * T * T * P2.X + T * T * T * P3.X;
            double SY = U * U * U * P0.Y + 3 * U * U * T * P1.Y + 3 * U * T * T * P2.Y + T * T * T * P3.Y;
            // Samples this far out are left out of the search; if that applies to all of them, the
            // largest Integer is returned.
            if (std::fabs(SX) >= 64000 || std::fabs(SY) >= 64000) continue;
            double DX = double(X) - double(Round(SX)), DY = double(Y) - double(Round(SY));
            double Sq = DX * DX + DY * DY;
            // Both differences are whole numbers, so a square sum below 0.5 means an exact hit.
            Integer D = Sq < 0.5 ? 0 : Integer(Round(std::sqrt(Sq)));
            Best = std::min(Best, D);
        }
    }
    return Best;
}
