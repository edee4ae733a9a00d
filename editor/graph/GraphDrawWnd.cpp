/*
 * Builds the drawing-window frame around the controls that come from its resource and runs it.
 * FormCreate makes the rulers, scroll bars and window and wires their events; focus changes and
 * mouse presses on them lead to DrawWindowEnter, which makes the window both the active one of the
 * global configuration and the current one for shared commands. The toggle buttons write to the
 * window's or the global configuration, and UpdateButtons copies the state back to the frames in
 * the shared list. LayoutControls places the parts by hand, and shared commands arrive through
 * DrawCommand, which asks CanDrawCommand first.
 */
#include "GraphDrawWnd.h"

#include "DMGraph.h"
#include "catalog/DMActions.h"
#include "components/PullDowns.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "editor/window/DrawWnd.h"
#include "editor/window/EditorTools.h"
#include "editor/window/Rulers.h"
#include "objects/tools/Messages.h"
#include "printing/Plotting.h"
#include "objects/tools/Tools.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/core/Reflection.h"
#include "platform/system/MessageBox.h"

#include <algorithm>

// The quoted names tie the resource's components and events to these members, so a rename has to
// be made in both places. The rulers, scroll bars and window are absent because FormCreate makes
// them.
BEGIN_CLASS(TF_GraphDrawWnd, TBar_Form)
    PUBLISHED_FIELD("Selection", &TF_GraphDrawWnd::Selection)
    PUBLISHED_FIELD("Btn_Grid", &TF_GraphDrawWnd::Btn_Grid)
    PUBLISHED_FIELD("Btn_Snap", &TF_GraphDrawWnd::Btn_Snap)
    PUBLISHED_FIELD("Btn_AutoConn", &TF_GraphDrawWnd::Btn_AutoConn)
    PUBLISHED_FIELD("Btn_Orto", &TF_GraphDrawWnd::Btn_Orto)
    PUBLISHED_FIELD("Btn_SelCross", &TF_GraphDrawWnd::Btn_SelCross)
    PUBLISHED_FIELD("Btn_GrayPrevPicture", &TF_GraphDrawWnd::Btn_GrayPrevPicture)
    PUBLISHED_FIELD("SB_PicPropR", &TF_GraphDrawWnd::SB_PicPropR)
    PUBLISHED_FIELD("Btn_Zoom", &TF_GraphDrawWnd::Btn_Zoom)
    PUBLISHED_METHOD("FormCreate", &TF_GraphDrawWnd::FormCreate)
    PUBLISHED_METHOD("FormShow", &TF_GraphDrawWnd::FormShow)
    PUBLISHED_METHOD("FormResize", &TF_GraphDrawWnd::FormResize)
    PUBLISHED_METHOD("Btn_GridClick", &TF_GraphDrawWnd::Btn_GridClick)
    PUBLISHED_METHOD("Btn_SnapClick", &TF_GraphDrawWnd::Btn_SnapClick)
    PUBLISHED_METHOD("Btn_AutoConnClick", &TF_GraphDrawWnd::Btn_AutoConnClick)
    PUBLISHED_METHOD("Btn_OrtoClick", &TF_GraphDrawWnd::Btn_OrtoClick)
    PUBLISHED_METHOD("Btn_SelCrossClick", &TF_GraphDrawWnd::Btn_SelCrossClick)
    PUBLISHED_METHOD("Btn_GrayPrevPictureClick", &TF_GraphDrawWnd::Btn_GrayPrevPictureClick)
    PUBLISHED_METHOD("SB_PicPropRClick", &TF_GraphDrawWnd::SB_PicPropRClick)
    PUBLISHED_METHOD("Btn_ZoomClick", &TF_GraphDrawWnd::Btn_ZoomClick)
    PUBLISHED_METHOD("ControlMouseDown", &TF_GraphDrawWnd::ControlMouseDown)
END_CLASS

IMPLEMENT_CLASS(TGraphDrawWindow, TDrawWnd)

namespace {
// A function-local static, so the list exists by the time the first window registers itself. The
// pointers are not owned.
std::vector<const TWinControl*>& LiveDrawWindows() {
    static std::vector<const TWinControl*> L;
    return L;
}
}  // namespace

// Adding here and erasing in the destructor keeps the list equal to the windows alive, which
// Exists relies on.
TGraphDrawWindow::TGraphDrawWindow(TComponent* AOwner) : TDrawWnd(AOwner) { LiveDrawWindows().push_back(this); }

TGraphDrawWindow::~TGraphDrawWindow() {
    // Shared commands go through this pointer, so it must not outlast the window; when another
    // window is current, it stays current.
    if (CurrentDrawWindow() == this) CurrentDrawWindow() = nullptr;
    auto& L = LiveDrawWindows();
    L.erase(std::remove(L.begin(), L.end(), this), L.end());
}

bool TGraphDrawWindow::Exists(const TWinControl* W) {
    const auto& L = LiveDrawWindows();
    // W is only compared by address and never dereferenced; null gives false.
    return W && std::find(L.begin(), L.end(), W) != L.end();
}

bool TGraphDrawWindow::CanDrawCommand(TDrawCommand Command) {
    switch (Command) {
    case dcCopy: return CanCopy();
    // Cutting removes what it has copied, so both must be possible.
    case dcCut: return CanCopy() && CanDelete();
    case dcDelete: return CanDelete();
    case dcPaste: return CanPaste();
    case dcUndo: return CanUndo();
    case dcRedo: return CanRedo();
    case dcGroup: return CanGroup();
    case dcUnGroup: return CanUnGroup();
    case dcMirrorL:
    case dcMirrorR:
    case dcMirrorT:
    case dcMirrorB: return CanMirror();
    case dcChangeLayer: return CanChangeLayer();
    case dcNextTop:
    case dcNextLeft:
    case dcNextRight: return CanNext();
    case dcZoomPrev: return HasPreviousView();
    case dcZoomIn:
    case dcZoomOut:
    case dcZoomExt:
    case dcZoomAll:
    case dcZoomWindow:
    case dcZoomDynamic:
    case dcPan:
    case dcRepaint: return Picture() != nullptr;
    // Only a window whose owner answers for the dialog: without the handler EditProperties shows nothing.
    case dcEditProperties: return bool(OnEditProperties);
    case dcPlot: return Picture() != nullptr;
    // The drawing's own handler, or its plot job's.
    case dcPlotPrev: return Picture() && (Picture()->OnPlotPrev || Job());
    case dcPlotFormat: return Picture() && (Picture()->OnPlotFormat || Job());
    // For layers and labels a plot job alone is not enough, unlike the two cases above: the job
    // must have the handler itself.
    case dcEditLayers: return Picture() && (Picture()->OnEditLayers || (Job() && Job()->OnEditLayers));
    case dcEditLabels: return Picture() && (Picture()->OnEditLabels || (Job() && Job()->OnEditLabels));
    // A command not listed here is refused, so DrawCommand ignores it as well.
    default: return false;
    }
}

// The cast turns plot data of another class into null, just like missing data, so callers test
// only the result.
TCustomPicturePlotData* TGraphDrawWindow::Job() {
    return Picture() ? dynamic_cast<TCustomPicturePlotData*>(Picture()->PlotData) : nullptr;
}

void TGraphDrawWindow::DrawCommand(TDrawCommand Command) {
    // This is also the null guard for the plot and label cases below: they use Picture() untested
    // because CanDrawCommand accepts them only when there is a picture.
    if (!CanDrawCommand(Command)) return;
    switch (Command) {
    case dcCopy: CopySelection(); break;
    case dcCut: CutSelection(); break;
    case dcDelete: DeleteSelection(); break;
    case dcPaste: StartPaste(); break;
    case dcUndo: Undo(); break;
    case dcRedo: Redo(); break;
    case dcGroup: Group(); break;
    case dcUnGroup: UnGroup(); break;
    case dcMirrorL: MirrorLeft(); break;
    case dcMirrorR: MirrorRight(); break;
    case dcMirrorT: MirrorTop(); break;
    case dcMirrorB: MirrorBottom(); break;
    case dcChangeLayer: ChangeLayer(); break;
    case dcNextTop: NextTop(); break;
    case dcNextLeft: NextLeft(); break;
    case dcNextRight: NextRight(); break;
    case dcZoomPrev: ZoomPrevious(); break;
    case dcZoomIn: ZoomIn(); break;
    case dcZoomOut: ZoomOut(); break;
    case dcZoomExt: ZoomExtents(); break;
    case dcZoomAll: ZoomAll(); break;
    case dcZoomWindow: ZoomWindow(); break;
    case dcZoomDynamic: ZoomDynamic(); break;
    case dcPan: StartPan(); break;
    case dcRepaint: Repaint(); break;
    case dcEditProperties: EditProperties(); break;
    case dcPlot: Picture()->Plot(); break;
    case dcPlotPrev: Picture()->PlotPrev(); break;
    case dcPlotFormat: Picture()->PlotFormat(); break;
    case dcEditLayers: EditLayers(String(), 2); break;
    case dcEditLabels: Picture()->EditLabels(nullptr); break;
    default: break;
    }
}

namespace {
std::vector<TF_GraphDrawWnd*>& FrameList() {
    static std::vector<TF_GraphDrawWnd*> List;
    return List;
}
}  // namespace

// This is the live list itself, not a copy: creating or destroying a frame while looping over it
// invalidates the iterators.
const std::vector<TF_GraphDrawWnd*>& TF_GraphDrawWnd::Frames() { return FrameList(); }

TF_GraphDrawWnd::TF_GraphDrawWnd(TComponent* AOwner) : TBar_Form(AOwner) {}

TF_GraphDrawWnd::~TF_GraphDrawWnd() {
    auto& L = FrameList();
    // For a frame whose FormCreate never ran, remove finds nothing and the erase is empty.
    L.erase(std::remove(L.begin(), L.end(), this), L.end());
}

// The resource's controls must be in place before this runs, since the zoom and toggle buttons are
// wired here and the closing LayoutControls measures them.
void TF_GraphDrawWnd::FormCreate(TObject*) {
    FrameList().push_back(this);
    // The rulers, bars and window in the order of the frame's components.
    RulerV = new TQVRuler(this);
    RulerV->SetName(QStringLiteral("RulerV"));
    RulerV->SetStyle(rlVertical);
    RulerH = new TQVRuler(this);
    RulerH->SetName(QStringLiteral("RulerH"));
    RulerH->SetStyle(rlHorizontal);
    for (TQVRuler* R : {RulerV, RulerH}) {
        R->SetParent(this);
        // Zero lies halfway along the 32000-unit range, leaving 16000 units on either side of it.
        R->SetZeroPos(16000);
        R->SetStart(0);
        R->SetRange(32000);
        R->SetScale(1);
        R->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) { ControlMouseDown(S, B, Sh, X, Y); };
    }
    ScrollBarH = new TDrawWndScrollBar(this);
    ScrollBarH->SetName(QStringLiteral("ScrollBarH"));
    ScrollBarH->SetKind(sbHorizontal);
    ScrollBarV = new TDrawWndScrollBar(this);
    ScrollBarV->SetName(QStringLiteral("ScrollBarV"));
    ScrollBarV->SetKind(sbVertical);
    // Each bar is paired with its large and small step: 446 and 47 for the horizontal one, 291 and
    // 30 for the vertical one.
    const std::pair<TDrawWndScrollBar*, std::pair<int, int>> Steps[] = {{ScrollBarH, {446, 47}}, {ScrollBarV, {291, 30}}};
    for (const auto& [B, S] : Steps) {
        B->SetParent(this);
        B->SetMax(32000);
        B->SetLargeChange(S.first);
        B->SetSmallChange(S.second);
        B->OnEnter = [this](TObject* Sender) { DrawWindowEnter(Sender); };
    }
    // Made after the rulers and scroll bars because it is given pointers to all four below.
    DrawWindow = new TGraphDrawWindow(this);
    DrawWindow->SetName(QStringLiteral("DrawWindow"));
    DrawWindow->SetParent(this);
    DrawWindow->SetHint(QStringLiteral("Przestrzeń rysowania"));
    // The window's own scroll bars are off; the frame's two separate bars are attached instead.
    DrawWindow->SetScrollBars(ssNone);
    DrawWindow->SetReadOnly(false);
    DrawWindow->SetScale(1);
    DrawWindow->SetHRuler(RulerH);
    DrawWindow->SetVRuler(RulerV);
    DrawWindow->SetHScrollBar(ScrollBarH);
    DrawWindow->SetVScrollBar(ScrollBarV);
    DrawWindow->OnEnter = [this](TObject* S) { DrawWindowEnter(S); };
    DrawWindow->OnScaleChange = [this](TObject*, double XScale, double, Integer, Integer) {
        // The caption is the zoom in percent, the inverse of the scale: a scale of 2 gives 50 and
        // 0.5 gives 200. The test keeps zero out of the division.
        if (XScale > 0) Btn_Zoom->SetCaption(FloatToStrWD(3, 0, 100.0 / XScale));
    };
    DrawWindow->OnDrawParamsChange = [this](TDrawWnd*) {
        // The buttons come first because this step shows or hides some of them, and the layout
        // then stacks only the visible ones.
        UpdateButtons();
        LayoutControls();
    };
    // The properties request goes to the window's own dialog.
    DrawWindow->OnEditProperties = [](TDrawWnd*, bool& UseDefaultProc) { UseDefaultProc = true; };
    DrawWindow->OnResize = [this](TObject*) { DrawWindowResize(); };
    Btn_Zoom->OnPullDown = [this](TObject*, TSetTextEvent, const String&, Integer, Integer, Integer, Integer) {
        // The zoom list belongs to the data module, not to the frame; without the module the
        // button drops nothing down.
        if (TDM_Graph* M = DM_Graph(); M && M->ZoomLookUp) M->ZoomLookUp->PullDown(Btn_Zoom, rsCaption, TSetTextEvent());
    };
    // A press on a button also activates the frame, so using a toggle in an inactive frame makes
    // its window the active one.
    for (TControl* C : std::initializer_list<TControl*>{Btn_Grid, Btn_Snap, Btn_AutoConn, Btn_Orto, Btn_SelCross,
                                                         Btn_GrayPrevPicture, SB_PicPropR, Btn_Zoom})
        C->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) { ControlMouseDown(S, B, Sh, X, Y); };
    LayoutControls();
}

void TF_GraphDrawWnd::ControlMouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) { DrawWindowEnter(Sender); }

void TF_GraphDrawWnd::DrawWindowEnter(TObject*) {
    // A hidden or disabled window cannot take the focus, and one that already has it is not asked
    // again. The activation below goes on in either case.
    if (DrawWindow->CanFocus() && !DrawWindow->Focused()) DrawWindow->SetFocus();
    TGlobalDrawConfig* G = GlobalDrawConfig();
    if (!G) return;
    // Must run before SetActiveWindow, while the configuration still holds the previous window:
    // that window's frame gets its plain border back. A window whose owner is not such a frame has
    // no border to reset.
    if (auto* Active = dynamic_cast<TDrawWnd*>(G->ActiveWindow))
        if (auto* Other = dynamic_cast<TF_GraphDrawWnd*>(Active->Owner()); Other && Other != this)
            Other->Selection->Pen()->SetColor(clBtnFace);
    Selection->Pen()->SetColor(clHighlight);
    // The active window's drawing is the one CurrentPicture answers (while nothing is being plotted).
    G->SetActiveWindow(DrawWindow);
    // The shared drawing commands serve this window also while the focus is elsewhere.
    CurrentDrawWindow() = DrawWindow;
}

// The down states from the configurations; the buttons a results drawing has no use for are hidden.
void TF_GraphDrawWnd::UpdateOwnButtons() {
    // Grid, snap and the grey previous drawing are kept per window; crossing selection, ortho and
    // connection support are global. Without both configurations the buttons stay as they are.
    TDrawWndConfig* C = DrawWindow->DrawConfig();
    TGlobalDrawConfig* G = GlobalDrawConfig();
    if (!C || !G) return;
    Btn_Grid->SetDown(C->ShowGrid());
    Btn_Snap->SetDown(C->SnapOn);
    Btn_GrayPrevPicture->SetDown(C->GrayPrevPicture());
    // The button shows the opposite of SelInWindow; Btn_SelCrossClick inverts it in the same way
    // when writing.
    Btn_SelCross->SetDown(!G->SelInWindow);
    Btn_Orto->SetDown(G->Orto);
    // There is no separate flag: a distance above zero counts as on, zero as off.
    Btn_AutoConn->SetDown(G->AutoConnectDist > 0);
    const bool Results = DrawWindow->Picture() && DrawWindow->Picture()->ResultPicture;
    for (TSpeedButton* B : {Btn_Snap, Btn_AutoConn, Btn_Orto, Btn_SelCross}) B->SetVisible(!Results);
}

void TF_GraphDrawWnd::UpdateButtons() {
    // The flag makes a nested call return at once, should setting a button lead back here through
    // a change event.
    if (FUpdating || !DrawWindow->DrawConfig()) return;
    FUpdating = true;
    UpdateOwnButtons();
    // Half of the toggles show global settings, so a change made in one frame must appear in the
    // others too.
    for (TF_GraphDrawWnd* F : FrameList())
        if (F != this && !F->FUpdating) {
            // While this is set, an UpdateButtons call on F returns at once, so F does not start
            // its own round over the list.
            F->FUpdating = true;
            F->UpdateOwnButtons();
            F->FUpdating = false;
        }
    FUpdating = false;
}

void TF_GraphDrawWnd::LayoutControls() {
    // A resize can arrive before FormCreate has made the window. The window is made last, so once
    // it is set the rulers and scroll bars exist too.
    if (!DrawWindow) return;
    const Integer W = ClientWidth(), H = ClientHeight();
    Selection->SetBounds(0, 0, W, H);
    TDrawWndConfig* C = DrawWindow->DrawConfig();
    // Without a configuration both rulers are shown.
    const bool HR = !C || C->HRulerVisible();
    const bool VR = !C || C->VRulerVisible();
    RulerH->SetVisible(HR);
    RulerV->SetVisible(VR);
    // The zoom button fills the corner where the rulers meet, so it is shown only when both are.
    Btn_Zoom->SetVisible(HR && VR);
    const Integer A = VR ? Btn_Zoom->Width() : 0;
    // The ruler ends where the button column begins. With W 500, a zoom button 40 wide and a
    // properties button 20 wide, it starts at 41 and is 437 wide, ending at 478, which is also the
    // left edge of that button, 500 - 20 - 2.
    RulerH->SetBounds(A + 1, 1, W - A - SB_PicPropR->Width() - 3, Btn_Zoom->Height());
    const Integer B = HR ? Btn_Zoom->Height() : 0;
    RulerV->SetBounds(1, B + 1, Btn_Zoom->Width(), H - B - ScrollBarH->Height() - 2);
    const Integer Ch = SB_PicPropR->Height();
    // The bar is 4 lower than the properties button and shares its bottom edge: with H 400 and Ch
    // 24 it starts at 380 and is 20 high.
    ScrollBarH->SetBounds(0, H - Ch + 4, W - SB_PicPropR->Width() - 2, Ch - 4);
    // The button column, bottom up, hidden buttons skipped.
    TSpeedButton* Top = nullptr;
    // Adding the 4 back gives the top of the lowest button when that is the properties button: 380
    // - 4 = 376, and 24 more reach the frame's bottom at 400.
    Integer Bottom = ScrollBarH->Top() - 4;
    bool First = true;
    for (TSpeedButton* Btn : {SB_PicPropR, Btn_GrayPrevPicture, Btn_SelCross, Btn_Orto, Btn_AutoConn, Btn_Snap, Btn_Grid}) {
        if (!Btn->Visible()) continue;
        // Each further button sits directly on the last visible one: above a button at 376, one 22
        // high goes to 354. Hidden buttons do not move Top, so they leave no gap.
        const Integer T = First ? Bottom : Top->Top() - Btn->Height();
        Btn->SetBounds(W - Btn->Width() - 2, T, Btn->Width(), Btn->Height());
        Top = Btn;
        First = false;
    }
    // The vertical bar takes the part of the column left above the topmost button, so it has to be
    // placed after the loop.
    if (Top) ScrollBarV->SetBounds(Top->Left() + 1, 2, SB_PicPropR->Width() - 1, Top->Top() - 1);
    const Integer TopW = Top ? Top->Width() : SB_PicPropR->Width();
    // With both rulers the window copies its left edge and width from the horizontal one and its
    // top and height from the vertical one, so the rulers must be placed before it.
    if (HR && VR)
        DrawWindow->SetBounds(RulerH->Left(), RulerV->Top(), RulerH->Width(), RulerV->Height());
    else if (HR)
        DrawWindow->SetBounds(1, RulerH->Height() + 1, RulerH->Width(), H - Ch - 2);
    else if (VR)
        DrawWindow->SetBounds(RulerV->Width() + 1, 1, W - TopW - 2, RulerV->Height());
    else
        DrawWindow->SetBounds(1, 1, W - TopW - 2, H - Ch - 2);
}

// A fit needs a real size, so it is put off while either side is 0. Going from 0 by 0 to 800 by
// 600 fits the drawing once and clears the flag; later resizes leave the user's view alone.
void TF_GraphDrawWnd::DrawWindowResize() {
    if (DrawWindow->ClientWidth() == 0 || DrawWindow->ClientHeight() == 0) {
        FFitPending = true;
    } else if (FFitPending) {
        FFitPending = false;
        DrawWindow->ZoomExtents();
    }
}

void TF_GraphDrawWnd::FormShow(TObject*) {
    DrawWindow->SetVisible(WindowVisible);
    UpdateButtons();
}

void TF_GraphDrawWnd::FormResize(TObject*) { LayoutControls(); }

void TF_GraphDrawWnd::Btn_GridClick(TObject*) {
    if (TDrawWndConfig* C = DrawWindow->DrawConfig()) C->SetShowGrid(Btn_Grid->Down());
}

void TF_GraphDrawWnd::Btn_SnapClick(TObject*) {
    // Only switching snap off is asked about. Any answer but yes presses the button again, and the
    // next line then stores the unchanged state.
    if (!Btn_Snap->Down() && AskYesNo(10358) != IDYES) Btn_Snap->SetDown(true);
    if (TDrawWndConfig* C = DrawWindow->DrawConfig()) C->SnapOn = Btn_Snap->Down();
}

void TF_GraphDrawWnd::Btn_AutoConnClick(TObject*) {
    TGlobalDrawConfig* G = GlobalDrawConfig();
    if (!G) return;
    if (Btn_AutoConn->Down()) G->SetConnSupport(true);
    else if (AskYesNo(10357) != IDYES) Btn_AutoConn->SetDown(true);
    // Reads the button again because a refusal has pressed it back: switching off and answering no
    // ends with support still on. UpdateButtons then takes the shown state from the resulting
    // distance.
    G->SetConnSupport(Btn_AutoConn->Down());
    UpdateButtons();
}

void TF_GraphDrawWnd::Btn_OrtoClick(TObject*) {
    if (TGlobalDrawConfig* G = GlobalDrawConfig()) G->Orto = Btn_Orto->Down();
    // The user's choice is also kept apart from the global Orto, which CreateNewGraphObject
    // switches off for some tools.
    EditorToolState().SavedOrto = Btn_Orto->Down();
    UpdateButtons();
}

void TF_GraphDrawWnd::Btn_SelCrossClick(TObject*) {
    if (TGlobalDrawConfig* G = GlobalDrawConfig()) G->SelInWindow = !Btn_SelCross->Down();
    UpdateButtons();
}

void TF_GraphDrawWnd::Btn_GrayPrevPictureClick(TObject*) {
    if (TDrawWndConfig* C = DrawWindow->DrawConfig()) C->SetGrayPrevPicture(Btn_GrayPrevPicture->Down());
}

void TF_GraphDrawWnd::SB_PicPropRClick(TObject*) {
    // The shared command, when a drawing target takes it; else this frame's window asks for its dialog.
    if (TDM_Actions* A = DM_Actions(); A && A->act_ViewDrawProperties && A->act_ViewDrawProperties->Execute()) return;
    // Reached when the actions module or its action is absent, or when Execute returned false.
    DrawWindow->EditProperties();
}

void TF_GraphDrawWnd::Btn_ZoomClick(TObject*) {
    // A click on the zoom button gives the focus back to the drawing.
    if (DrawWindow->CanFocus()) DrawWindow->SetFocus();
}
