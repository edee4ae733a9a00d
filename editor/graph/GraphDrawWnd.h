#pragma once
// TF_GraphDrawWnd: the drawing-window frame that editor windows place into a pane: a drawing window with
// its rulers, scroll bars and zoom button, and a column of toggle buttons (grid, snap, connection
// support, ortho, crossing selection, the grey previous drawing, the drawing properties). A thin border
// marks the frame whose window is active. Every live frame is in one list, so that a toggle in one
// frame refreshes the buttons of all.
#include "catalog/DMActions.h"
#include "components/BarForm.h"
#include "editor/window/DrawWnd.h"

#include <vector>

class TDrawWnd;
class TDrawWndScrollBar;
class TPullDownSBtn;
class TQVRuler;
class TShape;
class TSpeedButton;

// The frame's drawing window: the shared drawing commands of the actions module (edit, group, mirror,
// zoom, properties) reach it while it has the focus or is the current drawing window. Commands with no
// counterpart in the window (layers, labels, plotting) are not offered.
class TCustomPicturePlotData;

class TGraphDrawWindow : public TDrawWnd, public TDrawTarget {
    DECLARE_CLASS(TGraphDrawWindow, TDrawWnd)
public:
    explicit TGraphDrawWindow(TComponent* AOwner);
    ~TGraphDrawWindow() override;
    // Whether W is a drawing window of this class that still exists.
    static bool Exists(const TWinControl* W);
    bool CanDrawCommand(TDrawCommand Command) override;
    void DrawCommand(TDrawCommand Command) override;
    double Scale() override { return TDrawWnd::Scale(); }
    using TDrawWnd::Scale;
    void SetScale(double Value) override { TDrawWnd::SetScale(Value); }

private:
    // The plot job the picture is in; nil when none.
    TCustomPicturePlotData* Job();
};

class TF_GraphDrawWnd : public TBar_Form {
    DECLARE_CLASS(TF_GraphDrawWnd, TBar_Form)
public:
    explicit TF_GraphDrawWnd(TComponent* AOwner);
    ~TF_GraphDrawWnd() override;

    // ---- from the resource ----
    TShape* Selection = nullptr;
    TSpeedButton *Btn_Grid = nullptr, *Btn_Snap = nullptr, *Btn_AutoConn = nullptr, *Btn_Orto = nullptr,
                 *Btn_SelCross = nullptr, *Btn_GrayPrevPicture = nullptr, *SB_PicPropR = nullptr;
    TPullDownSBtn* Btn_Zoom = nullptr;
    // Made with the frame (the window library's controls have no resource form).
    TQVRuler *RulerV = nullptr, *RulerH = nullptr;
    TDrawWndScrollBar *ScrollBarH = nullptr, *ScrollBarV = nullptr;
    TDrawWnd* DrawWindow = nullptr;

    // Applied to DrawWindow when the frame is shown (True after creation).
    bool WindowVisible = true;

    void UpdateButtons();
    void LayoutControls();
    // Makes this frame's window the active one (focus, border, active window).
    void DrawWindowEnter(TObject* Sender);

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormResize(TObject* Sender);
    void Btn_GridClick(TObject* Sender);
    void Btn_SnapClick(TObject* Sender);
    void Btn_AutoConnClick(TObject* Sender);
    void Btn_OrtoClick(TObject* Sender);
    void Btn_SelCrossClick(TObject* Sender);
    void Btn_GrayPrevPictureClick(TObject* Sender);
    void SB_PicPropRClick(TObject* Sender);
    void Btn_ZoomClick(TObject* Sender);
    void ControlMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    // The frames alive now, in creation order.
    static const std::vector<TF_GraphDrawWnd*>& Frames();

private:
    void DrawWindowResize();
    void UpdateOwnButtons();
    bool FUpdating = false;
    // The window was sized to nothing: the first real size fits the drawing.
    bool FFitPending = false;
};
