#pragma once
// The drawing window: shows one drawing, maps its world centimetres to pixels through the isotropic
// mapping mode, zooms and scrolls, paints the drawing with its grid and selection, and draws its
// feedback (cross-hair, rubber band, objects being moved or made) in XOR on a device context of the
// window taken outside painting, so that drawing it twice wipes it and nothing is repainted for it.
#include "drawing/EditRecord.h"
#include "drawing/config/DrawWindowIntf.h"
#include "objects/tools/Tools.h"
#include "objects/windows/WinBases.h"

#include <functional>

class TVectPicture;
class TDrawWndConfig;
class TDrawWndScroller;
class TQVRuler;
class TDrawWndScrollBar;
class TUndoMove;
class TUndoMovePoint;
class TUndoMoveLabel;
class TUndoPaste;
class TLayer;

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
    void ForgetObject(TGraphObject* Obj) override;
    void ToggleCursorMarks(Integer X, Integer Y);
    void EraseCursorMarks();
    // The object to insert drawn in XOR at world point (X, Y) (with the button up), remembered with
    // its place; ErasePreview takes back exactly what was drawn, whatever the button or the tool is now.
    void ShowPreview(Integer X, Integer Y);
    void ErasePreview();
    bool PreviewShown() const { return FPreviewShown; }
    // The mouse moved to world point (X, Y): the marks leave their old place and follow.
    void MoveCursorMarks(Integer X, Integer Y);
    // A lookup list has the focus (it drops over the window): the cross-hair stays away.
    static bool LookupFocused();
    TPoint MarkPos() const { return FMark; }
    bool MarksHidden() const { return FMarksHidden; }
    // The rubber band from the drag anchor to the last mouse position, toggled in XOR.
    void ToggleRubberBand();
    bool RubberBandShown() const;
    void HideXorFeedback() override;
    void ShowXorFeedback() override;
    HDC GetXorDC() override;
    void ReleaseXorDC(HDC Dc) override;

    // ---- Tools and mouse ----
    // The nearest object within the pick tolerance (which it also stores process-wide), or nil.
    TGraphObject* FindObjectAt(Integer X, Integer Y);
    // The pick tolerance in cm at a scale: Rnd(MaxSelectDist x Scale) + 1, at least 3.
    static Integer PickTolerance(Integer MaxSelectDist, double Scale);
    // The selection handle under the point (or a crop frame's), or nil.
    TGraphObject* FindHandleAt(Integer X, Integer Y);
    // P onto the snap grid from the picture's origin (not with Alt, snapping off or a step below 2).
    void SnapPoint(TPoint& P) const;
    // The smaller deviation of P from Anchor removed (equal deviations lock y).
    static void OrthoLock(TPoint Anchor, TPoint& P);
    // The status-line text of a world point: metres from the origin, upwards positive.
    String CoordText(TPoint S) const;
    // The screen cursor slot for the tool and what is under the pointer, applied to the window.
    void UpdateCursor();
    Integer CursorSlot() const { return FCursorSlot; }
    void ZoomWindow();
    void ZoomDynamic();
    void StartPan();
    void EndPan();
    // Moves a new object onto the attach point of the object it lands on.
    void AttachToTarget(TGraphObject* Obj);
    void DragHandle(Integer X, Integer Y, Integer DX, Integer DY);
    void MoveSelection(Integer X, Integer Y, Integer DX, Integer DY);
    // The pointer put on a world point (through the platform, so the real pointer follows).
    void MovePointerTo(TPoint World);

    // ---- Commands and enable tests ----
    bool CanUndo() const;
    bool CanRedo() const;
    bool CanCopy() const;
    bool CanPaste() const;
    bool CanDelete() const;
    bool CanChangeLayer() const;
    bool CanGroup() const;
    bool CanUnGroup() const;
    bool CanMirror() const;
    bool CanNext() const;
    bool HasPreviousView() const;
    void CutSelection();
    void CopySelection();
    void StartPaste();
    void DeleteSelection();
    void ChangeLayer();
    void Group();
    void UnGroup();
    void MirrorLeft();
    void MirrorRight();
    void MirrorTop();
    void MirrorBottom();
    void NextTop();
    void NextLeft();
    void NextRight();
    void Undo();
    void Redo();
    void EditProperties();
    TLayer* EditLayers(const String& LayerName, Integer Mode);
    // The drawing properties dialog; set by the editor's dialogs (nil: none). True on OK.
    static inline std::function<bool(TDrawWnd*)> RunPropertiesDialog;
    // The window's own popup menu (the shared drawing menu, whose items' shortcuts then reach the focused
    // window); set by the editor module (nil: none). A window without a menu takes it when made, focused
    // or right-clicked, as the module may come after the window.
    static inline std::function<TComponent*()> DefaultPopupMenu;
    void TakeDefaultPopupMenu();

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
    // Pending undo items of the current drag, until the button is released.
    TUndoMove* PendingMove = nullptr;
    TUndoMovePoint* PendingPoint = nullptr;
    TUndoMoveLabel* PendingLabel = nullptr;
    TUndoPaste* PendingPaste = nullptr;

    // Process-wide: while set no drawing window paints.
    static inline Integer PaintLock = 0;

protected:
    void Paint(const PAINTSTRUCT& PS) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void FocusChanged() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void DoEnter() override;

    void WMSize(TMessage& M);
    void WMHScroll(TMessage& M);
    void WMVScroll(TMessage& M);
    void WMMouseWheel(TMessage& M);
    void WMKillFocus(TMessage& M);
    void WMEraseBkgnd(TMessage& M);
    void WMGetDlgCode(TMessage& M);
    void CMMouseLeave(TMessage& M);
    void WMRButtonDown(TMessage& M);
    void WMCancelMode(TMessage& M);
    void WMContextMenu(TMessage& M);
    void WMMButtonDown(TMessage& M);
    void WMMButtonUp(TMessage& M);
    void WMCommandMessage(TMessage& M);

private:
    bool PaintBlocked() const;
    void PaintGrid(HDC Dc, const TRect& World);
    void DrawCursorMarks(HDC Dc, Integer X, Integer Y);
    void DrawPreview(HDC Dc);
    void DrawRubberBand(HDC Dc);
    void ScrollWithFeedback(const std::function<void()>& Scroll);
    void PositionChanged(bool Horizontal, Integer NewPos);
    // The mapping of a client area without a handle (the window is not yet shown).
    void ComputeMapping(HDC Dc);
    void LeftDown(TShiftState Shift, int X, int Y);
    bool CreateObject(TPoint S);
    void LeftUp(TShiftState Shift, int X, int Y);
    void Hover(TPoint R, TPoint S);
    void DragObjects(TPoint S);
    void ShowHint(TGraphObject* Obj);
    void CtrlArrow(Integer DX, Integer DY);
    void ForgetPending();
    // The step of the edit under way (a drag, a key's step), judged when the edit is done.
    TEditStep FEdit;
    void OpenStep(TUndoItem* Item);
    void SettleEdit();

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
    bool FPreviewShown = false;
    TGraphObject* FPreviewObject = nullptr;
    TPoint FPreviewAt{EmptyInt, EmptyInt};
    TRect FPreviewBox{};
    TRect FPrevView{1, 1, -1, -1};
    bool FDestroying = false;
    bool FSettingPicture = false;
    Integer FCursorSlot = 0;
    bool FModifiedAtPress = false;
    // The press's drag pasted a copy to move (the copy-drag).
    bool FCopiedByDrag = false;
    // A modal box took the mouse from the left drag under way (a paste a frozen layer refuses tells the
    // user so as the copy-drag starts): the release that ends the drag goes to the box, so the drag ends
    // where the pointer is once the handler that opened the box is done.
    bool FMouseTaken = false;
    TComponent* FObjectPopup = nullptr;
    // The last right press ended the object being made (no context menu for its release).
    bool FEndedByRightClick = false;
    // When the draw delay began (the press's message time).
    DWORD FDelayFrom = 0;
    // The draw delay after a press still runs, by the time of the message being handled.
    bool DelayRunning();
};
