#pragma once
// The shape control (lines and frames of dialogs) and the split panes: ToxSplit divides its client area
// into up to four scrolling panes (ToxScrollPane) separated by a vertical and a horizontal bar that the
// user drags; positions are kept in pixels and in percent. TTabPane is a pane kind for form resources.
#include "platform/controls/ExtCtrls.h"
#include "platform/core/Set.h"

#include <memory>
#include <vector>

// The resource names are those of the platform's TShapeType (stRectangle ...); the C++ names differ so that
// both enumerations can be in scope.
enum TQVShapeType : int { stqRectangle, stqSquare, stqRoundRect, stqRoundSquare, stqEllipse, stqCircle, stqLineLTRB,
                          stqLineLBRT, stqLineH, stqLineV };
ENUM_NAMES(TQVShapeType, stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle, stLineLTRB, stLineLBRT,
           stLineH, stLineV)

class TQVShape : public TGraphicControl {
    DECLARE_CLASS(TQVShape, TGraphicControl)
public:
    explicit TQVShape(TComponent* AOwner);
    ~TQVShape() override;
    TQVShapeType Shape() const { return FShape; }
    void SetShape(TQVShapeType Value);
    TPen* Pen() const { return FPen.get(); }
    void SetPen(TPen* Value) { FPen->Assign(Value); }
    TBrush* Brush() const { return FBrush.get(); }
    void SetBrush(TBrush* Value) { FBrush->Assign(Value); }

    // What Paint draws, for a control of Width x Height with a pen PenWidth wide.
    struct TFigure {
        enum TKind { None, Rectangle, RoundRect, Ellipse, Line } Kind = None;
        TRect Rect;          // Rectangle, RoundRect, Ellipse
        int Corner = 0;      // RoundRect corner diameter
        TPoint From, To;     // Line
    };
    static TFigure Figure(TQVShapeType Shape, int Width, int Height, int PenWidth);

protected:
    void Paint() override;
    void StyleChanged(TObject* Sender);

private:
    TQVShapeType FShape = stqRectangle;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
};

ENUM(ToxsOrientation, oxsVert, oxsHorz, oxsLeft, oxsTop, oxsRight, oxsBottom)
ENUM(ToxsStyle, oxsAuto, oxsWin31, oxsWin95, oxsInset, oxsGroove, oxsWin97, oxsRaised, oxsPlain)
ENUM(ToxsOption, oxsHideInvisible, oxsSaveAsPercent, oxsVer1Compat)
using ToxsOptions = TSet<ToxsOption>;
ENUM(ToxsCaptionStyle, oxsNone, oxsTitlebar, oxsGrabBar)

class ToxCustomSplit;

// A pane inside a splitter may carry a caption band (title bar or grab bar, at the top or the left) with a
// close box that hides it. With AutoDock a press on the band or on the pane itself, moved beyond the drag
// threshold, drags the pane; dropped on a pane of a splitter that takes it, it takes that pane's place.
// Panes do not float: a drop anywhere else leaves the pane where it was.
class ToxScrollPane : public TScrollBox {
    DECLARE_CLASS(ToxScrollPane, TScrollBox)
    DECLARE_MESSAGE_MAP
public:
    explicit ToxScrollPane(TComponent* AOwner);
    ~ToxScrollPane() override;
    Integer PaneIndex() const;
    void SetPaneIndex(Integer Value);
    ToxsCaptionStyle CaptionStyle() const { return FCaptionStyle; }
    void SetCaptionStyle(ToxsCaptionStyle Value);
    ToxsOrientation CaptionOrientation() const { return FCaptionOrientation; }
    // Only oxsVert (band at the left) and oxsHorz (band at the top).
    void SetCaptionOrientation(ToxsOrientation Value);
    bool CloseBox() const { return FCloseBox; }
    void SetCloseBox(bool Value);
    bool AutoDock() const { return FAutoDock; }
    void SetAutoDock(bool Value) { FAutoDock = Value; }
    ToxCustomSplit* Splitter() const { return FSplitter; }
    void SetParent(TWinControl* AParent) override;
    void SetVisible(bool Value) override;

    // The band's thickness (0 without one) and, in window coordinates, the band and its close box.
    int CaptionSize() const;
    TRect CaptionRect() const;
    TRect CloseBoxRect() const;

protected:
    void WndProc(TMessage& M) override;
    void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
    void DragDrop(TObject* Source, int X, int Y) override;
    void WMNCCalcSize(TMessage& M);
    void WMNCPaint(TMessage& M);
    void WMNCHitTest(TMessage& M);
    void WMNCLButtonDown(TMessage& M);
    void FrameChanged();
    void PaintCaption(HDC Dc);

private:
    friend class ToxCustomSplit;
    ToxCustomSplit* FSplitter = nullptr;
    ToxsCaptionStyle FCaptionStyle = oxsNone;
    ToxsOrientation FCaptionOrientation = oxsHorz;
    bool FCloseBox = true;
    bool FAutoDock = true;
    bool FClosePressed = false;
};

// A pane kind with one owned component reference.
class TTabPane : public ToxScrollPane {
    DECLARE_CLASS(TTabPane, ToxScrollPane)
public:
    explicit TTabPane(TComponent* AOwner);
    ~TTabPane() override;
    TComponent* OwnedComponent() const { return FOwned; }
    void SetOwnedComponent(TComponent* Value);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TComponent* FOwned = nullptr;
};

class ToxCustomSplit : public TCustomControl {
    DECLARE_CLASS(ToxCustomSplit, TCustomControl)
    DECLARE_MESSAGE_MAP
public:
    explicit ToxCustomSplit(TComponent* AOwner);
    ~ToxCustomSplit() override;

    Integer PositionX() const { return FPosX; }
    void SetPositionX(Integer Value);
    Integer PositionY() const { return FPosY; }
    void SetPositionY(Integer Value);
    Byte PercentX() const { return FPercentX; }
    void SetPercentX(Byte Value);
    Byte PercentY() const { return FPercentY; }
    void SetPercentY(Byte Value);
    Integer BarWidth() const { return FBarWidth; }
    void SetBarWidth(Integer Value);
    ToxsOrientation Orientation() const { return FOrientation; }
    void SetOrientation(ToxsOrientation Value);
    ToxsStyle Style() const { return FStyle; }
    void SetStyle(ToxsStyle Value);
    ToxsOptions Options() const { return FOptions; }
    void SetOptions(ToxsOptions Value);
    bool AutoUpdate() const { return FAutoUpdate; }
    void SetAutoUpdate(bool Value) { FAutoUpdate = Value; }
    bool SyncScroll() const { return FSyncScroll; }
    void SetSyncScroll(bool Value) { FSyncScroll = Value; }
    bool Locked() const { return FLocked; }
    void SetLocked(bool Value) { FLocked = Value; }
    bool DockSite() const { return FDockSite; }
    void SetDockSite(bool Value) { FDockSite = Value; }
    bool AutoDock() const { return FDockSite; }
    void SetAutoDock(bool Value) { FDockSite = Value; }
    bool Hot() const { return FHot; }
    Integer AboutReg() const { return FAboutReg == 0 ? 83887104 : FAboutReg; }
    void SetAboutReg(Integer Value) { FAboutReg = Value; }
    TNotifyEvent OnChange;
    bool PositionsStored() const { return !FOptions.Contains(oxsSaveAsPercent); }
    bool PercentsStored() const { return FOptions.Contains(oxsSaveAsPercent); }

    // The panes that take part in the layout, in order.
    std::vector<ToxScrollPane*> LayoutPanes() const;
    int PaneCount() const { return int(FPanes.size()); }
    ToxScrollPane* Panes(int Index) const { return FPanes.at(size_t(Index)); }
    Integer Inset() const { return FInset; }
    ToxsStyle EffectiveStyle() const { return FEffStyle; }
    // Rectangles of the vertical and the horizontal bar (empty when there is none).
    TRect VertBar();
    TRect HorzBar();
    // The pane rectangles of the layout for N panes.
    std::vector<TRect> PaneRects(int N);
    bool Dragging() const { return FDragBar != 2; }

    void UpdatePositions();
    void UpdatePercents();

    // Docking: whether Source is a pane this splitter takes (its own panes always, one from elsewhere
    // while it holds at most three), and the drop at a screen point.
    bool CanDock(TObject* Source) const;
    void DockPane(ToxScrollPane* Pane, TPoint ScreenPos);
    // With SyncScroll the other panes take From's scroll positions.
    void SyncPanes(ToxScrollPane* From);

protected:
    void Loaded() override;
    void Paint() override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Resize() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
    void DragDrop(TObject* Source, int X, int Y) override;
    void ReadState(TReader* Reader) override;
    void DefineProperties(TFiler* Filer) override;
    void WMSetCursor(TMessage& M);
    void WMEraseBkgnd(TMessage& M);
    void SetHot(bool Value);
    void AddPane(ToxScrollPane* Pane);
    void RemovePane(ToxScrollPane* Pane);
    void ApplyStyle();
    void DrawGhost();
    TPoint Available();
    // -1 the vertical bar, 1 the horizontal, 0 both at their crossing, 2 none.
    int BarAt(TPoint P);

    friend class ToxScrollPane;
    std::vector<ToxScrollPane*> FPanes;
    Integer FPosX = 0, FPosY = 0;
    Byte FPercentX = 50, FPercentY = 50;
    Integer FBarWidth = 6;
    ToxsOrientation FOrientation = oxsVert;
    ToxsStyle FStyle = oxsAuto;
    ToxsStyle FEffStyle = oxsWin95;
    ToxsOptions FOptions{oxsHideInvisible};
    bool FAutoUpdate = false, FSyncScroll = false, FLocked = false, FDockSite = true;
    Integer FAboutReg = 0;
    Integer FInset = 0;
    int FDragBar = 2;
    TPoint FDragPoint, FGrip;
    bool FGhostShown = false;
    bool FHot = false;
    bool FInResize = false;
    bool FSyncing = false;
};

class ToxSplit : public ToxCustomSplit {
    DECLARE_CLASS(ToxSplit, ToxCustomSplit)
public:
    using ToxCustomSplit::ToxCustomSplit;
};
