/*
 * Exercises the program-wide drawing settings, the settings shared by registered windows, and the
 * free helper functions for angles, units, greys and distances. Properties are often read and
 * written by their published names, so a renamed property or a changed default shows up only when
 * the tests run. Setters are checked through what they change elsewhere: derived fields, callbacks
 * and the windows' refresh counts. Each test builds its own configuration, so no setting carries
 * over to the next.
 */
#include "drawing/config/DrawConfig.h"

#include "objects/tools/Tools.h"
#include "platform/core/Reflection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Counts the refresh calls, so a test can tell one notification from none or two.
class TFakeWindow : public TNullDrawWindow {
public:
    int Refreshed = 0;
    void DrawParamsChanged() override { ++Refreshed; }
};

TEST(GlobalDrawConfig, DefaultsOfEveryPublishedProperty) {
    TGlobalDrawConfig C;
    struct TCase {
        const char* Name;
        qint64 Value;
    };
    // Two rows depend on each other: LightGrayLevel 230 is 0xE6, which repeated in the three
    // channels gives LightGrayColor 0xE6E6E6.
    const TCase Cases[] = {
        {"DefRipPaintMode", 1}, {"DefColorMode", 1}, {"SelMode", 112}, {"CropSelMode", 0},
        {"MinScreenTextHeigh", 3}, {"MinConnScale", 3}, {"MinSimpleScale", 19}, {"ConSize", 2},
        {"SelectorSize", 4}, {"MinLabelLen", 20}, {"LabelMargin", 20}, {"DimOver", 5}, {"DimLineDist", 20},
        {"DimTextDist", 20}, {"DrawDelay", 150}, {"PanTimerInterval", 2000}, {"IgnoreDistance", 500},
        {"MaxUndoLimit", 1000}, {"StartInvalidateNo", 100}, {"SelectorColor", 0x000000},
        {"ConnectorPenColor", 0x000000}, {"ConnectorBrushColor", 0xFFFFFF}, {"FoundObjectColor", 0x00FF00},
        {"FoundSelObjectColor", 0xFFFF00}, {"SelectedObjectColor", 0x008000}, {"GroupFrameColor", 0},
        {"MovingObjectColor", 0}, {"LightGrayColor", 0xE6E6E6}, {"ThreadCursorColor", 0xC0C0C0},
        {"FrameColor", 0xC0C0C0}, {"GridColor", 0x808080}, {"DefMonoColor", 0x808080}, {"ThreadCursor", -1},
        {"DrawInsertingObject", -1}, {"LightGrayLevel", 230}, {"MovingObjectPenStyle", 2}, {"SelInWindow", -1},
        {"ConnSupport", -1}, {"Orto", 0}, {"MouseWheelScroll", 0}, {"MaxSelectDist", 5}, {"MaxGluDist", 10},
        {"DefaultAutoConnectDist", 6},
    };
    // Booleans read as numbers: True is -1.
    for (const TCase& T : Cases) {
        TValue V = GetPropValue(&C, T.Name, false);
        EXPECT_EQ(V.AsInt64(), T.Value) << T.Name;
    }
    EXPECT_TRUE(GetPropValue(&C, "ForDefMonoColor").AsString().isEmpty());
    EXPECT_EQ(C.AutoConnectDist, 6);
    EXPECT_EQ(C.ZoomAnchorX, EmptyInt);
}

TEST(GlobalDrawConfig, SettersWithSideEffects) {
    TGlobalDrawConfig C;
    // An excessive height is dropped, not clamped: 11 leaves the default 3, where clamping would
    // give 10, the largest value shown to be accepted.
    SetPropValue(&C, "MinScreenTextHeigh", TValue(11));
    EXPECT_EQ(C.MinScreenTextHeigh, 3);
    SetPropValue(&C, "MinScreenTextHeigh", TValue(10));
    EXPECT_EQ(C.MinScreenTextHeigh, 10);
    // EmptyInt is not stored as a colour; the property still reads as the default grey.
    SetPropValue(&C, "DefMonoColor", TValue(EmptyInt));
    EXPECT_EQ(C.DefMonoColor, 0x808080);
    SetPropValue(&C, "LightGrayLevel", TValue(200));
    EXPECT_EQ(C.LightGrayColor(), 0xC8C8C8);
    // Switching the support off zeroes the working distance; switching it on copies the default as
    // it is at that moment, so 9 comes back and not the initial 6.
    SetPropValue(&C, "ConnSupport", TValue(false));
    EXPECT_EQ(C.AutoConnectDist, 0);
    C.DefaultAutoConnectDist = 9;
    SetPropValue(&C, "ConnSupport", TValue(true));
    EXPECT_EQ(C.AutoConnectDist, 9);
    int Finished = 0, Reloaded = 0;
    C.OnFinishConstruction = [&] { ++Finished; };
    C.OnReloadToolCursors = [&] { ++Reloaded; };
    SetPropValue(&C, "SelMode", TValue(5));
    EXPECT_EQ(C.SelMode, 5);
    EXPECT_EQ(Finished, 1);
    SetPropValue(&C, "ThreadCursor", TValue(true));  // unchanged: no reload
    EXPECT_EQ(Reloaded, 0);
    SetPropValue(&C, "ThreadCursor", TValue(false));
    EXPECT_EQ(Reloaded, 1);
}

TEST(GlobalDrawConfig, ActiveAndLastDataWindow) {
    TGlobalDrawConfig C;
    TNullDrawWindow A, B;
    // The two pointers move together: activating a window also makes it the last data window, and
    // clearing either one clears the active window.
    C.SetActiveWindow(&A);
    EXPECT_EQ(C.LastDataWindow, &A);
    C.SetActiveWindow(nullptr);
    EXPECT_EQ(C.ActiveWindow, nullptr);
    EXPECT_EQ(C.LastDataWindow, nullptr);
    C.SetActiveWindow(&B);
    C.SetLastDataWindow(nullptr);
    EXPECT_EQ(C.ActiveWindow, nullptr);
}

TEST(DrawWndConfig, ScaleAndRefresh) {
    TFakeWindow W;
    TDrawWndConfig C(nullptr);
    C.RegisterWindow(&W);
    C.SetScale(0);
    EXPECT_DOUBLE_EQ(W.Scale(), 100.0);  // stored 1: 100 cm a pixel
    // The link works both ways: a scale set on the window is written back to the configuration as
    // 100 / 0.5 = 200.
    W.SetScale(0.5);
    EXPECT_EQ(C.GetScale(), 200);
    C.SetGrid(20);
    // Setting the same grid again must not refresh; the count covers everything since the window
    // was registered.
    C.SetGrid(20);
    EXPECT_EQ(W.Refreshed, 1);
    EXPECT_EQ(GetPropValue(&C, "Snap", false).AsInt64(), 5);
    EXPECT_TRUE(GetPropValue(&C, "SynchroPrevPicture", false).AsBoolean());
}

TEST(DrawWndConfig, FreedConfigurationLetsItsWindowsRefresh) {
    // The window is declared outside the block because the configuration's destructor still calls
    // it.
    TFakeWindow W;
    {
        TDrawWndConfig C(nullptr);
        C.RegisterWindow(&W);
    }
    EXPECT_EQ(W.Refreshed, 1);
}

TEST(DrawConfigHelpers, FindOtherDrawWnd) {
    struct TWin : TNullDrawWindow {
        bool V;
        TSize S;
        TWin(bool AV, TSize AS) : V(AV), S(AS) {}
        bool Visible() const override { return V; }
        TSize ClientSize() const override { return S; }
    };
    TWin A(true, {100, 100}), Hidden(false, {100, 100}), Tiny(true, {1, 1});
    EXPECT_EQ(FindOtherDrawWnd({}, &A), nullptr);
    EXPECT_EQ(FindOtherDrawWnd({&A}, &A), nullptr);
    // With no window to exclude the first entry is taken, hidden or not. Otherwise a visible
    // window of usable size comes first, then a visible tiny one, and a hidden one is the last
    // resort.
    EXPECT_EQ(FindOtherDrawWnd({&Hidden, &A}, nullptr), &Hidden);
    EXPECT_EQ(FindOtherDrawWnd({&Hidden, &Tiny, &A}, &Hidden), &A);
    EXPECT_EQ(FindOtherDrawWnd({&Hidden, &Tiny}, &A), &Tiny);
    EXPECT_EQ(FindOtherDrawWnd({&Hidden, &A}, &A), &Hidden);
}

TEST(DrawConfigHelpers, AnglesUnitsAndGrey) {
    constexpr double Pi = std::numbers::pi;
    EXPECT_DOUBLE_EQ(VectorAngle(0, 0, 10, 0), 0);
    // Y grows downwards while angles grow counter-clockwise, so a point above the start is at a
    // quarter turn. Results stay non-negative: (10, 10) gives 7/4 Pi, not -Pi/4.
    EXPECT_DOUBLE_EQ(VectorAngle(0, 0, 0, -10), Pi / 2);
    EXPECT_DOUBLE_EQ(VectorAngle(0, 0, -10, 0), Pi);
    EXPECT_DOUBLE_EQ(VectorAngle(0, 0, 0, 10), 3 * Pi / 2);
    EXPECT_DOUBLE_EQ(VectorAngle(0, 0, 10, 10), 2 * Pi - Pi / 4);
    // The first argument picks the unit and the second is the amount: unit 0 turns 15 into 1.5. An
    // empty amount passes through unconverted.
    EXPECT_DOUBLE_EQ(UnitsToCm(4, 1), 30.4);
    EXPECT_DOUBLE_EQ(UnitsToCm(0, 15), 1.5);
    EXPECT_DOUBLE_EQ(UnitsToCm(3, 1), 2.54);
    EXPECT_DOUBLE_EQ(UnitsToCm(7, 3), 3);
    EXPECT_DOUBLE_EQ(UnitsToCm(2, EmptyFloat), EmptyFloat);
    // Level 230 without a configuration: black lifts to 230, white stays white.
    EXPECT_EQ(ToLightGray(0x000000), 0xE6E6E6);
    EXPECT_EQ(ToLightGray(0xFFFFFF), 0xFFFFFF);
}

TEST(DrawConfigHelpers, PolyBezierDistance) {
    // A straight cubic from (0,0) to (30,0): 10 samples at x = 0, 3, ... 27 (the end is not sampled).
    TPoint P[4] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    // The nearest sample is (3,0), 4 away; the start point would give 5.
    EXPECT_EQ(PolyBezierDistance(3, 4, P, 4), 4);
    // The last sample is at x = 27, so even the curve's own end point measures 3.
    EXPECT_EQ(PolyBezierDistance(30, 0, P, 4), 3);
    // Too few points for a segment: nothing sampled.
    EXPECT_EQ(PolyBezierDistance(0, 0, P, 3), 2147483647);
    // Both ends at one point: two samples.
    TPoint Q[4] = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
    EXPECT_EQ(PolyBezierDistance(5, 5, Q, 4), 0);
}

}  // namespace

namespace {

// What the editor's records store and load is the published properties by name: every writable one
// read from a changed configuration and written into a fresh one gives the same values.
TEST(GlobalDrawConfig, EveryPropertyRoundTripsByName) {
    TGlobalDrawConfig Changed;
    Changed.SelectorSize = 7;
    Changed.GridColor = 0x123456;
    Changed.ForDefMonoColor = QStringLiteral("RGB(1,2,3)");
    Changed.SetLightGrayLevel(200);
    Changed.SetConnSupport(false);
    Changed.Orto = true;
    Changed.MaxUndoLimit = 50;
    TGlobalDrawConfig Fresh;
    const auto Props = GetPropList(TGlobalDrawConfig::StaticClass());
    EXPECT_EQ(Props.size(), 44u);  // 46 less the two window lists, which are not values
    for (const TPropInfo* P : Props) {
        // Read-only properties cannot be written, but the comparison below still includes them, so
        // they must follow from the written ones.
        if (P->ReadOnly) continue;
        SetPropValue(&Fresh, P->Name, GetPropValue(&Changed, P->Name));
    }
    for (const TPropInfo* P : Props)
        EXPECT_EQ(GetPropValue(&Fresh, P->Name).AsString(), GetPropValue(&Changed, P->Name).AsString()) << P->Name.toStdString();
    // These two values show that writing by name runs the setters and their side effects: level
    // 200 gives 0xC8 in each channel, and the support being off zeroes the distance.
    EXPECT_EQ(Fresh.LightGrayColor(), 0xC8C8C8);
    EXPECT_EQ(Fresh.AutoConnectDist, 0);
}

}  // namespace
