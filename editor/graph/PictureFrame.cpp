/*
 * Sets up a small drawing surface inside a dialog's panel: a drawing of its own, shown in a window
 * with rulers and scroll bars. The dialog calls Build first, Layout whenever the panel changes
 * size, and Free when it is destroyed. The global current draw window points here in between. The
 * controls belong to the dialog as their owner, while the drawing is deleted by Free.
 */
#include "PictureFrame.h"

#include "GraphDrawWnd.h"

#include "catalog/DMActions.h"
#include "components/PullDowns.h"
#include "drawing/VectPicture.h"
#include "drawing/config/DrawConfig.h"
#include "editor/window/DrawWnd.h"
#include "editor/window/Rulers.h"
#include "objects/tools/ColorHelpers.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/ImgList.h"

void TPictureFrame::Build(TComponent* Owner, TPanel* Panel, TPullDownSBtn* Zoom) {
    P_Draw = Panel;
    Btn_Zoom = Zoom;
    VectPicture = new TVectPicture();
    VectPicture->SetXLimit(32000);
    VectPicture->SetYLimit(32000);
    DrawWndConfig = new TDrawWndConfig(Owner);
    DrawWndConfig->SetShowGrid(false);
    H_Ruler = new TQVRuler(Owner);
    H_Ruler->SetStyle(rlHorizontal);
    V_Ruler = new TQVRuler(Owner);
    V_Ruler->SetStyle(rlVertical);
    ScrollBarH = new TDrawWndScrollBar(Owner);
    ScrollBarH->SetKind(sbHorizontal);
    ScrollBarV = new TDrawWndScrollBar(Owner);
    ScrollBarV->SetKind(sbVertical);
    DrawWnd = new TGraphDrawWindow(Owner);
    // Remembered so that Free can hand the role of current window back.
    PrevDrawTarget = CurrentDrawWindow();
    CurrentDrawWindow() = DrawWnd;
    for (TControl* C : std::initializer_list<TControl*>{H_Ruler, V_Ruler, ScrollBarH, ScrollBarV, DrawWnd})
        C->SetParent(Panel);
    DrawWnd->SetScrollBars(ssNone);
    DrawWnd->SetColor(TColor(NearestScreenColor(TColor(RGB(240, 240, 240)))));
    DrawWnd->SetDrawConfig(DrawWndConfig);
    DrawWnd->SetHRuler(H_Ruler);
    DrawWnd->SetVRuler(V_Ruler);
    DrawWnd->SetHScrollBar(ScrollBarH);
    DrawWnd->SetVScrollBar(ScrollBarV);
    DrawWnd->SetPicture(VectPicture);
    // Comes last because it reads the sizes of the controls made above.
    Layout();
}

// The dialog may take Escape as cancel while the select tool is active; a missing configuration
// counts as that.
bool TPictureFrame::EscapeCancels() const {
    const TGlobalDrawConfig* C = GlobalDrawConfig();
    return !C || C->SelMode == smSelect;
}

void TPictureFrame::Layout() {
    // A resize may arrive before Build.
    if (!DrawWnd) return;
    const Integer W = P_Draw->ClientWidth(), H = P_Draw->ClientHeight();
    const Integer Bw = Btn_Zoom->Width(), Bh = Btn_Zoom->Height();
    ScrollBarH->SetBounds(ScrollBarH->Left(), H - ScrollBarH->Height() - 1, W - ScrollBarV->Width() - 1,
                          ScrollBarH->Height());
    ScrollBarV->SetBounds(W - ScrollBarV->Width() - 1, ScrollBarV->Top(), ScrollBarV->Width(),
                          H - ScrollBarH->Height() - 1);
    // For a panel 400 wide, a button 40 wide and a scroll bar of 16, the ruler starts at 41 and is
    // 342 wide; the window below is 341 wide and ends at 382, just left of the bar at 383.
    H_Ruler->SetBounds(Bw + 1, 1, W - Bw - ScrollBarV->Width() - 2, Bh);
    V_Ruler->SetBounds(1, Bh + 1, Bw, H - Bh - ScrollBarH->Height() - 2);
    DrawWnd->SetBounds(Bw + 1, Bh + 1, H_Ruler->Width() - 1, V_Ruler->Height() - 1);
}

void TPictureFrame::BindViewButtons(TSpeedButton* ZoomIn, TSpeedButton* ZoomOut, TSpeedButton* ZoomExt,
                                    TSpeedButton* ZoomWindow, TSpeedButton* ZoomDynamic, TSpeedButton* Pan,
                                    TSpeedButton* Repaint) {
    TDM_Actions* A = DM_Actions();
    if (!A) return;
    const std::pair<TSpeedButton*, TBasicAction*> Links[] = {
        {ZoomIn, A->act_ViewZoomIn},         {ZoomOut, A->act_ViewZoomOut}, {ZoomExt, A->act_ViewZoomExt},
        {ZoomWindow, A->act_ViewZoomWindow}, {ZoomDynamic, A->act_ViewZoomDynamic},
        {Pan, A->act_ViewPan},               {Repaint, A->act_ViewRepaint}};
    for (const auto& [B, Act] : Links) {
        if (!B || !Act) continue;
        B->SetAction(Act);
        // A glyph instead of the action's caption, which the narrow button would cut.
        B->SetCaption(String());
        auto* C = dynamic_cast<TCustomAction*>(Act);
        TBitmap Glyph;
        if (C && A->ImageList && A->ImageList->GetBitmap(C->ImageIndex(), &Glyph)) B->SetGlyph(&Glyph);
    }
}

void TPictureFrame::Free() {
    // Acts if this window is still the current one; the earlier window may have been destroyed
    // meanwhile, so it is checked before use.
    if (DrawWnd && CurrentDrawWindow() == DrawWnd)
        CurrentDrawWindow() = TGraphDrawWindow::Exists(PrevDrawTarget) ? PrevDrawTarget : nullptr;
    PrevDrawTarget = nullptr;
    // The window outlives this call, so it must let go of the drawing before the drawing is
    // deleted.
    if (DrawWnd) DrawWnd->SetPicture(nullptr);
    delete VectPicture;
    // The dialog's destructor deletes this pointer as well, and null makes that harmless.
    VectPicture = nullptr;
}
