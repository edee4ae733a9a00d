#pragma once
// The plot preview: all sheets of a drawing's tiling laid together with the drawing painted at scale over
// them, the sheet boundaries dotted and each sheet numbered. TPlotPrev is the zooming scroll box (97 to
// 500 percent of the fitted size), TPlotPrev0 the sheet window inside it. The application's drawing view
// actions reach it as TPlotPrevTarget.
#include "catalog/DMActions.h"
#include "platform/controls/ExtCtrls.h"
#include "printing/Plotting.h"

class TPlotPrev;

class TPlotPrev0 : public TCustomControl {
    DECLARE_CLASS(TPlotPrev0, TCustomControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TPlotPrev0(TComponent* AOwner);
    TPlotPrev* Preview = nullptr;
    // The sheets whose labels the last paint laid out (those in view).
    Integer LaidOutSheets() const { return FLaidOutSheets; }
    // Whether the last paint drew the sheets as outlines only (each smaller than its label).
    bool OutlinesOnly() const { return FOutlinesOnly; }

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    // Paints again once the paint that laid the window out is over.
    void WMRepaintLater(TMessage& M);
    Integer FLaidOutSheets = 0;
    bool FOutlinesOnly = false;
};

class TPlotPrev : public TScrollBox, public TPlotPrevTarget {
    DECLARE_CLASS(TPlotPrev, TScrollBox)
    DECLARE_MESSAGE_MAP
public:
    static constexpr Integer ZoomSteps[] = {97, 150, 200, 300, 400, 500};
    // The program's zoom messages (zoom in, zoom out, zoom all) to a preview's window.
    static constexpr UINT WM_PLOTZOOMIN = 4083, WM_PLOTZOOMOUT = 4084, WM_PLOTZOOMALL = 4085;
    explicit TPlotPrev(TComponent* AOwner);
    ~TPlotPrev() override;

    TCustomPicturePlotData* PlotData() const { return FPlotData; }
    void SetPlotData(TCustomPicturePlotData* Value);
    Integer Scale() const { return FScale; }
    // Kept within 97..500; lays the sheet window out again.
    void SetScale(Integer Value) override;
    void ZoomIn();
    void ZoomOut();
    void ZoomAll();
    TPlotPrev0* SheetWindow() const { return FSheet; }
    // Sizes and places the sheet window for the sheets and the scale.
    void LayoutSheetWindow();

    // ---- TPlotPrevTarget ----
    bool HasPlotData() override { return FPlotData != nullptr; }
    bool HasLayout() override { return FPlotData && FPlotData->PictureLayOut(); }
    bool HasHandler(TPlotPrevCommand Command) override;
    void PlotPrevCommand(TPlotPrevCommand Command) override;
    bool ShowPagination() override { return HasLayout() && FPlotData->PictureLayOut()->ShowPagenation; }
    void SetShowPagination(bool Value) override;
    bool ShowPageNumbers() override { return HasLayout() && FPlotData->PictureLayOut()->ShowPageNumbers; }
    void SetShowPageNumbers(bool Value) override;

protected:
    void Resize() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TPlotPrev0;
    void WMZoom(TMessage& M);
    void PlaceShadow(Integer Offset);
    TCustomPicturePlotData* FPlotData = nullptr;
    Integer FScale = 97;
    TPlotPrev0* FSheet = nullptr;
    TPanel* FShadow = nullptr;
    bool FLayingOut = false;
};
