/*
 * Declares the state and the public surface of controls that draw themselves, and of containers
 * that scroll their children. The panel and scrolling families derive from windowed bases, while
 * the bevel, shape, image, paint box and splitter derive from TGraphicControl. Brush, pen, picture
 * and scroll bar setters pass their argument to Assign on an object the control already owns, so
 * the caller keeps what it passed in. A scrolling control owns two bar objects that point back at
 * it, and friendship in both directions lets the pair work on each other's hidden state.
 */
#pragma once
// Panels, bevels, shapes, images, paint boxes and splitters: controls the class library paints itself.
#include "platform/controls/StdCtrls.h"

#include <memory>

// One enumeration serves both bevels of a panel, through the alias below.
ENUM(TBevelCut, bvNone, bvLowered, bvRaised, bvSpace)
using TPanelBevel = TBevelCut;
// These names are used unqualified and share the bs prefix with TBevelStyle and with the border
// styles bsNone and bsSingle, so a new value must not repeat any of those.
ENUM(TBevelShape, bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer)
ENUM(TBevelStyle, bsLowered, bsRaised)
ENUM(TShapeType, stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle)
ENUM(TResizeStyle, rsNone, rsLine, rsUpdate, rsPattern)

using TCanResizeEvent = TEvent<void(TObject* Sender, Integer& NewSize, bool& Accept)>;

// Draws Width frames inside Rect, top and left in TopColor, bottom and right in BottomColor, and leaves
// Rect as the area inside them.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width);

// A container with an inner and an outer bevel and a plain border, each set on its own. The field
// defaults give a raised outer bevel one unit wide, no inner bevel, no border and centred text.
class TCustomPanel : public TCustomControl {
    DECLARE_CLASS(TCustomPanel, TCustomControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TCustomPanel(TComponent* AOwner);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TPanelBevel BevelInner() const { return FBevelInner; }
    void SetBevelInner(TPanelBevel Value);
    TPanelBevel BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TPanelBevel Value);
    Integer BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(Integer Value);
    Integer BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(Integer Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    bool FullRepaint() const { return FFullRepaint; }
    // Stores the flag and nothing more, so the call itself causes no repaint.
    void SetFullRepaint(bool Value) { FFullRepaint = Value; }
    bool Locked() const { return FLocked; }
    // Like SetFullRepaint, this has no immediate effect on the window.
    void SetLocked(bool Value) { FLocked = Value; }

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void CMTextChanged(TMessage& M);
    // The room the bevels and border take on each side.
    int FrameSize() const;

    TAlignment FAlignment = taCenter;
    TPanelBevel FBevelInner = bvNone;
    TPanelBevel FBevelOuter = bvRaised;
    Integer FBevelWidth = 1;
    Integer FBorderWidth = 0;
    TBorderStyle FBorderStyle = bsNone;
    bool FFullRepaint = true;
    bool FLocked = false;
};

// Adds only its own class entry; the constructor, the state and the behaviour are those of
// TCustomPanel.
class TPanel : public TCustomPanel {
    DECLARE_CLASS(TPanel, TCustomPanel)
public:
    using TCustomPanel::TCustomPanel;
};

class TBevel : public TGraphicControl {
    DECLARE_CLASS(TBevel, TGraphicControl)
public:
    explicit TBevel(TComponent* AOwner);
    TBevelShape Shape() const { return FShape; }
    void SetShape(TBevelShape Value);
    TBevelStyle Style() const { return FStyle; }
    void SetStyle(TBevelStyle Value);

protected:
    void Paint() override;
    TBevelShape FShape = bsBox;
    TBevelStyle FStyle = bsLowered;
};

// Owns its brush and pen through unique_ptr, so both live exactly as long as the shape unless they
// are replaced inside the class.
class TShape : public TGraphicControl {
    DECLARE_CLASS(TShape, TGraphicControl)
public:
    explicit TShape(TComponent* AOwner);
    ~TShape() override;
    TBrush* Brush() const { return FBrush.get(); }
    // Assigns into the existing brush, so a pointer obtained earlier from Brush() still refers to
    // the shape's brush afterwards. SetPen works the same way.
    void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
    TPen* Pen() const { return FPen.get(); }
    void SetPen(TPen* Value) { FPen->Assign(Value); }
    TShapeType Shape() const { return FShape; }
    void SetShape(TShapeType Value);

protected:
    void Paint() override;
    std::unique_ptr<TBrush> FBrush;
    std::unique_ptr<TPen> FPen;
    TShapeType FShape = stRectangle;
};

class TImage : public TGraphicControl {
    DECLARE_CLASS(TImage, TGraphicControl)
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;
    TPicture* Picture() const { return FPicture.get(); }
    // The owned picture object stays in place and takes over the content of Value, so pointers
    // from Picture() remain valid.
    void SetPicture(TPicture* Value) { FPicture->Assign(Value); }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    bool Proportional() const { return FProportional; }
    void SetProportional(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    // The rectangle the picture is drawn into (client coordinates).
    TRect DestRect() const;
    // A canvas over the picture's bitmap (an empty picture becomes a bitmap of the control's size).
    TCanvas* ImageCanvas();

protected:
    void Paint() override;
    void Loaded() override;
    void PictureChanged(TObject* Sender);
    std::unique_ptr<TPicture> FPicture;
    bool FAutoSize = false, FCenter = false, FStretch = false, FProportional = false, FTransparent = false;
};

// Declares no Paint override and no fields, so beyond construction it behaves as TGraphicControl
// does.
class TPaintBox : public TGraphicControl {
    DECLARE_CLASS(TPaintBox, TGraphicControl)
public:
    explicit TPaintBox(TComponent* AOwner);
};

// A drag spans separate mouse down, move and up calls, so whatever has to survive between them is
// kept in fields rather than in locals.
class TSplitter : public TGraphicControl {
    DECLARE_CLASS(TSplitter, TGraphicControl)
public:
    explicit TSplitter(TComponent* AOwner);
    bool AutoSnap() const { return FAutoSnap; }
    void SetAutoSnap(bool Value) { FAutoSnap = Value; }
    bool Beveled() const { return FBeveled; }
    void SetBeveled(bool Value);
    Integer MinSize() const { return FMinSize; }
    // Clamped to at least 1: a call with 0 or -5 stores 1, so the minimum is never zero or
    // negative.
    void SetMinSize(Integer Value) { FMinSize = std::max(1, Value); }
    TResizeStyle ResizeStyle() const { return FResizeStyle; }
    void SetResizeStyle(TResizeStyle Value) { FResizeStyle = Value; }
    TCanResizeEvent OnCanResize;
    TNotifyEvent OnMoved;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // NewSize is passed by reference, as in OnCanResize, so an override can adjust the proposed
    // size as well as refuse it through the result.
    virtual bool CanResize(Integer& NewSize);
    // The control the splitter sizes: the one next to it on the side it is aligned to.
    TControl* FindSizedControl() const;
    // Takes a mouse position and hands back two results through the reference parameters, the size
    // and the split offset.
    void CalcSplitSize(int X, int Y, Integer& NewSize, Integer& Split);
    void UpdateControlSize();
    void DrawLine();
    void StopSizing();

    bool FAutoSnap = true;
    bool FBeveled = false;
    Integer FMinSize = 30;
    TResizeStyle FResizeStyle = rsPattern;
    // A plain pointer that owns nothing: the sized control belongs to others and must not be
    // deleted here. It is null until a control has been found.
    TControl* FSized = nullptr;
    TPoint FDownPos;
    // FOldSize starts at -1, which no real size can equal, while the other values start at 0.
    Integer FMaxSize = 0, FNewSize = 0, FOldSize = -1, FSplit = 0;
    bool FLineVisible = false;
    HDC FLineDC = nullptr;
};

// ---- Scroll boxes ----

class TScrollingWinControl;

// One scroll bar of a scrolling control: the range of its contents and the position shown.
class TControlScrollBar : public TPersistent {
    DECLARE_CLASS(TControlScrollBar, TPersistent)
public:
    // Leaves FControl null and the kind horizontal; a bar that is to serve a control needs the
    // constructor below.
    TControlScrollBar() = default;
    TControlScrollBar(TScrollingWinControl* Control, TScrollBarKind Kind) : FControl(Control), FKind(Kind) {}
    void Assign(TPersistent* Source) override;
    TScrollBarKind Kind() const { return FKind; }
    Integer Increment() const { return FIncrement; }
    // A step below 1 is raised to 1, because a step of 0 would scroll nothing and a negative one
    // would scroll backwards.
    void SetIncrement(Integer Value) { FIncrement = std::max(1, Value); }
    Integer Margin() const { return FMargin; }
    void SetMargin(Integer Value);
    Integer Position() const { return FPosition; }
    void SetPosition(Integer Value);
    Integer Range() const { return FRange; }
    void SetRange(Integer Value);
    bool Tracking() const { return FTracking; }
    void SetTracking(bool Value) { FTracking = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // Whether the bar shows now (its contents do not fit).
    bool IsScrollBarVisible() const;
    // The range the bar works with: the contents' extent when the control scrolls by itself.
    Integer CalcRange() const { return FCalcRange; }
    // The client extent along the bar.
    Integer ControlSize() const;

private:
    // The scrolling control reaches the private Update and ScrollMessage through this friendship;
    // other callers have to use the public setters.
    friend class TScrollingWinControl;
    void Update();
    void ScrollMessage(TMessage& M);
    // Not owned. The control holds the bar in a unique_ptr, so the pointer goes from the owned
    // object back to its owner.
    TScrollingWinControl* FControl = nullptr;
    TScrollBarKind FKind = sbHorizontal;
    // FRange and FCalcRange are separate, so the range asked for and the range in use can differ.
    Integer FIncrement = 8, FMargin = 0, FPosition = 0, FRange = 0, FCalcRange = 0;
    bool FTracking = false, FVisible = true;
};

// Base for windows whose child controls may extend past the client area, with one bar object for
// each direction.
class TScrollingWinControl : public TWinControl {
    DECLARE_CLASS(TScrollingWinControl, TWinControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TScrollingWinControl(TComponent* AOwner);
    ~TScrollingWinControl() override;
    TControlScrollBar* HorzScrollBar() const { return FHorz.get(); }
    // Copies settings into the horizontal bar that already exists; the bar object itself is not
    // exchanged. The vertical setter does the same.
    void SetHorzScrollBar(TControlScrollBar* Value) { FHorz->Assign(Value); }
    TControlScrollBar* VertScrollBar() const { return FVert.get(); }
    void SetVertScrollBar(TControlScrollBar* Value) { FVert->Assign(Value); }
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool Value);
    // Moves the contents (child controls) by DX, DY.
    void ScrollBy(Integer DX, Integer DY);
    // Scrolls so that AControl shows whole.
    void ScrollInView(TControl* AControl);

protected:
    friend class TControlScrollBar;
    void CreateWnd() override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    // Virtual, so a descendant can measure its contents in its own way.
    virtual void CalcAutoRange();
    void UpdateScrollBars();
    void WMHScroll(TMessage& M);
    void WMVScroll(TMessage& M);
    void WMSize(TMessage& M);
    void WMMouseWheel(TMessage& M);

    std::unique_ptr<TControlScrollBar> FHorz, FVert;
    bool FAutoScroll = true;
    // Showing or hiding a native scroll bar changes the client area and can bring WM_SIZE in
    // during an update, so this state has to live on the object.
    bool FUpdatingScrollBars = false;
    bool FAutoRanging = false;
};

// Adds a border, single by default, to the scrolling base and overrides CreateParams to influence
// how the window is created.
class TScrollBox : public TScrollingWinControl {
    DECLARE_CLASS(TScrollBox, TScrollingWinControl)
public:
    explicit TScrollBox(TComponent* AOwner);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);

protected:
    void CreateParams(TCreateParams& Params) override;
    TBorderStyle FBorderStyle = bsSingle;
};
