/*
 * Shows the tiled sheets of a plot job on screen and lets the user zoom them. The scroll box fits
 * the sheet window to the layout's SheetWidth and SheetHeight, and the sheet window's paint then
 * maps drawing units onto that size, so both have to work from the same layout. A new job, picture
 * or format only sets NeedsLayout and invalidates; the next paint fetches the extents, updates the
 * layout and resizes the window before it draws. Job and preview point at each other, so attaching
 * and detaching go through SetPlotData, which keeps both ends in step.
 */
#include "printing/PlotPreview.h"

#include "catalog/DMBarPopUpMenus.h"

#include "drawing/DrawAttrs.h"
#include "drawing/DrawState.h"
#include "objects/tools/Messages.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS(TPlotPrev0, TCustomControl)
IMPLEMENT_CLASS(TPlotPrev, TScrollBox)

namespace {
// Posted by Paint to its own window, so it is handled only after that paint has returned.
constexpr UINT WM_REPAINTLATER = WM_APP + 0x2A1;
}  // namespace

BEGIN_MESSAGE_MAP(TPlotPrev0, TCustomControl)
    MESSAGE_HANDLER(WM_REPAINTLATER, WMRepaintLater)
END_MESSAGE_MAP

void TPlotPrev0::WMRepaintLater(TMessage&) { Invalidate(); }

BEGIN_MESSAGE_MAP(TPlotPrev, TScrollBox)
    MESSAGE_HANDLER(TPlotPrev::WM_PLOTZOOMIN, WMZoom)
    MESSAGE_HANDLER(TPlotPrev::WM_PLOTZOOMOUT, WMZoom)
    MESSAGE_HANDLER(TPlotPrev::WM_PLOTZOOMALL, WMZoom)
END_MESSAGE_MAP

void TPlotPrev::WMZoom(TMessage& M) {
    // The message map sends just the three zoom messages here, so the last branch stands for
    // WM_PLOTZOOMALL.
    if (M.Msg == WM_PLOTZOOMIN) ZoomIn();
    else if (M.Msg == WM_PLOTZOOMOUT) ZoomOut();
    else ZoomAll();
}

// ---- TPlotPrev0 ----

TPlotPrev0::TPlotPrev0(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }

void TPlotPrev0::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // A click on the sheet gives the keyboard focus to the scroll box around it, as a click beside
    // the sheet does in TPlotPrev::MouseDown.
    if (Preview && Preview->CanFocus()) Preview->SetFocus();
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

// Works in three stages: a blank white sheet, the drawing through a mapping in drawing units, then
// sheet boundaries and labels in pixels. Without a job, a layout or the two handlers the blank
// sheet is all there is.
void TPlotPrev0::Paint() {
    TCanvas* C = Canvas();
    TCustomPicturePlotData* Job = Preview ? Preview->FPlotData : nullptr;
    TPictureLayOut* L = Job ? Job->PictureLayOut() : nullptr;
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clWhite);
    C->Pen()->SetColor(clBlack);
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetWidth(1);
    C->Rectangle(ClientRect());
    // A plot run handles messages between its sheets while it steps the same layout through the
    // pictures. Laying out here at that time would replace the extents the run is working with, so
    // nothing more is painted.
    if (!Job || !L || Job->Plotting || !Job->OnDrawPicture || !Job->OnGetExtents) return;
    if (Job->NeedsLayout) {
        // Cleared before the layout work: a Resize of the box on the way sets the flag again, and
        // that request has to last until the next paint.
        Job->NeedsLayout = false;
        SetCurrentPrinter(L->PrinterIndex());
        // Update counts columns and rows from the extents, so these are fetched first;
        // LayoutSheetWindow then needs the sheet size that results.
        Job->SetExtents(Job->CurrentIndex());
        L->Update();
        const TRect Was = BoundsRect();
        Preview->LayoutSheetWindow();
        // This paint goes on; a new size is painted whole once it is over (an invalidation made while
        // painting would be lost).
        if (BoundsRect() != Was) PostMessage(Handle(), WM_REPAINTLATER, 0, 0);
    }
    // Read again, since the layout step may have resized the window; the mapping and the labels
    // below are scaled to this rectangle.
    const TRect Client = ClientRect();
    C->Rectangle(Client);
    const HDC Dc = C->Handle();
    Job->Painting = true;
    // The destructor resets the flag and releases the drawing objects on every way out, also when
    // the draw handler throws.
    struct TEnd {
        TCustomPicturePlotData* Job;
        HDC Dc;
        ~TEnd() {
            Job->Painting = false;
            ReleaseDrawObjects(Dc);
        }
    } End{Job, Dc};
    {
        // Only the ratio of the two extents counts, and both are a tenth of the full measure. A
        // sheet 2100 wide at scale 100 in a window of 600 pixels maps 210 units to 60 pixels.
        const int Saved = SaveDC(Dc);
        const Integer S = L->Scale;
        SetMapMode(Dc, MM_ANISOTROPIC);
        SetWindowExtEx(Dc, RoundEven(L->SheetWidth * S / 1000.0), RoundEven(L->SheetHeight * S / 1000.0), nullptr);
        SetViewportExtEx(Dc, RoundEven(Client.Width() / 10.0), RoundEven(Client.Height() / 10.0), nullptr);
        // The drawing's corner lies on the first sheet's margins.
        const TRect E = L->Extents;
        // A margin times 100 is in the layout's tenths of a millimetre, and Scale / 100 turns
        // these into drawing units, which leaves MargL() * S. A margin of 1.5 at scale 100 puts
        // the origin 150 units left of the extents.
        SetWindowOrgEx(Dc, E.Left - RoundEven(L->MargL() * S), E.Top - RoundEven(L->MargT() * S), nullptr);
        SetViewportOrgEx(Dc, 0, 0, nullptr);
        // A plotted window is cut exactly at its edges. A whole drawing gets 9 units more on each
        // side, so that what reaches slightly past the extents still shows.
        if (L->PlotWindow) IntersectClipRect(Dc, E.Left, E.Top, E.Right, E.Bottom);
        else IntersectClipRect(Dc, E.Left - 9, E.Top - 9, E.Right + 9, E.Bottom + 9);
        // Undoes the mapping and the clipping at the end of this block, because the boundaries and
        // labels that follow are placed in pixels.
        struct TRestore {
            HDC Dc;
            int Saved;
            ~TRestore() { RestoreDC(Dc, Saved); }
        } Restore{Dc, Saved};
        Job->DrawPicture(Dc);
    }
    // The handler drew on the bare device context, so the canvas has to select its own pen, brush
    // and font again before it is used.
    C->Refresh();
    // Reset before the returns below, so that neither value is left over from an earlier paint
    // when the sheets are not marked.
    FLaidOutSheets = 0;
    FOutlinesOnly = false;
    if (!L->ShowPagenation || L->SheetWidth <= 0 || L->SheetHeight <= 0) return;
    // Rows and columns can each reach 100000, and their product then passes 32 bits.
    const Int64 Sheets = Int64(L->Rows) * L->Columns;
    if (Sheets > TCustomPicturePlotData::MaxSheets) {
        // Absurd tilings (mostly a stray object far away) are neither divided nor numbered: the message says why.
        TRect T = Client;
        InflateRect(&T, -4, -4);
        const String Text = LoadMessageText(20107, {QString::number(Sheets), Integer(TCustomPicturePlotData::MaxSheets)});
        SetBkMode(Dc, TRANSPARENT);
        SetTextColor(Dc, RGB(255, 0, 0));
        HFONT Old = SelectFont(Dc, Font()->Handle());
        DrawText(Dc, Text, &T, DT_WORDBREAK | DT_NOPREFIX);
        SelectFont(Dc, Old);
        return;
    }
    // Pixels for one layout unit: sheets 4000 wide in a window of 800 pixels give A = 0.2.
    // Dividing pixels by A or B leads back to layout units.
    const double A = double(Client.Width()) / L->SheetWidth, B = double(Client.Height()) / L->SheetHeight;
    // Only the sheets in view are laid out: the part of the window the paint covers and the box shows.
    TRect View = Client;
    TRect Box;
    if (GetClipBox(Dc, &Box) != NULLREGION) IntersectRect(&View, &View, &Box);
    if (Preview) {
        // The box's client area in the sheet window's own coordinates. Scrolled to Left = -300 in
        // a box 500 wide, the part from 300 to 800 shows.
        const TRect Shown(-Left(), -Top(), Preview->ClientWidth() - Left(), Preview->ClientHeight() - Top());
        IntersectRect(&View, &View, &Shown);
    }
    if (View.Right <= View.Left || View.Bottom <= View.Top) return;
    // The first and last tile (0-based) that a span of the window touches, one more on each side for the
    // labels, which stand out of their tiles a little.
    auto Tiles = [](double From, double To, double First, double Next, Integer Count) {
        // Tile 0 ends at First and each later one is Next long. With First 2000 and Next 1900, X =
        // 4000 gives 1 + floor(2000 / 1900) = 2, the third tile.
        auto At = [&](double X) -> Int64 {
            if (X < First || Next <= 0) return 0;
            return 1 + Int64(std::floor((X - First) / Next));
        };
        const Int64 Lo = std::max<Int64>(0, At(From) - 1), Hi = std::min<Int64>(Count - 1, At(To) + 1);
        return std::pair<Integer, Integer>(Integer(Lo), Integer(Hi));
    };
    const auto [C0, C1] = Tiles(View.Left / A, View.Right / A, L->FirstColumnAdvance, L->ColumnAdvance, L->Columns);
    const auto [R0, R1] = Tiles(View.Top / B, View.Bottom / B, L->FirstRowAdvance, L->RowAdvance, L->Rows);
    // The sheet labels take a font of their own: the layout's font is the one printed.
    TFont Label;
    Label.SetName(QStringLiteral("Arial"));
    Label.SetSize(8);
    Label.SetStyle(TFontStyles{fsBold});
    Label.SetColor(clRed);
    Label.SetCharset(238);
    C->Font()->Assign(&Label);
    C->Pen()->SetColor(clRed);
    C->Pen()->SetWidth(0);
    // A clear brush keeps the drawing visible through the label boxes. The paths that end the
    // paint after this set the brush back to solid.
    C->Brush()->SetStyle(bsClear);
    // A sheet smaller than its label is drawn as an outline only: near the sheet limit the fitted zoom
    // showed thousands of labels and dotted lines as one red block, and laying them out took seconds.
    const String Widest = QString::number(Sheets);
    // Compared with the size the label boxes get further down: the widest number with "(W)"
    // across, and 2.5 text heights down.
    const double TileW = L->ColumnAdvance * A, TileH = L->RowAdvance * B;
    FOutlinesOnly = TileW < C->TextWidth(Widest + QStringLiteral("(W)")) || TileH < 2.5 * C->TextHeight(Widest);
    if (FOutlinesOnly) {
        C->Pen()->SetStyle(psSolid);
        // Sheets narrower than a few pixels would only fill the tiling with lines: its outline alone.
        constexpr double MinOutlinePixels = 8;
        // Width and height are judged apart, so narrow but tall sheets can lose their column lines
        // and keep their row lines.
        if (TileW >= MinOutlinePixels)
            for (Integer K = std::max<Integer>(0, C0 - 1); K <= std::min<Integer>(C1, L->Columns - 2); ++K) {
                const Integer X = RoundEven((L->FirstColumnAdvance + double(K) * L->ColumnAdvance) * A);
                C->MoveTo(X, 0);
                C->LineTo(X, RoundEven(L->SheetHeight * B));
            }
        if (TileH >= MinOutlinePixels)
            for (Integer K = std::max<Integer>(0, R0 - 1); K <= std::min<Integer>(R1, L->Rows - 2); ++K) {
                const Integer Y = RoundEven((L->FirstRowAdvance + double(K) * L->RowAdvance) * B);
                C->MoveTo(0, Y);
                C->LineTo(RoundEven(L->SheetWidth * A), Y);
            }
        C->Rectangle(0, 0, RoundEven(L->SheetWidth * A), RoundEven(L->SheetHeight * B));
        C->Brush()->SetStyle(bsSolid);
        return;
    }
    C->Pen()->SetStyle(psDot);
    // Line K parts columns K and K + 1.
    for (Integer K = std::max<Integer>(0, C0 - 1); K <= std::min<Integer>(C1, L->Columns - 2); ++K) {
        const Integer X = RoundEven((L->FirstColumnAdvance + double(K) * L->ColumnAdvance) * A);
        C->MoveTo(X, 0);
        C->LineTo(X, RoundEven(L->SheetHeight * B));
    }
    for (Integer K = std::max<Integer>(0, R0 - 1); K <= std::min<Integer>(R1, L->Rows - 2); ++K) {
        const Integer Y = RoundEven((L->FirstRowAdvance + double(K) * L->RowAdvance) * B);
        C->MoveTo(0, Y);
        C->LineTo(RoundEven(L->SheetWidth * A), Y);
    }
    if (!L->ShowPageNumbers) {
        C->Brush()->SetStyle(bsSolid);
        return;
    }
    C->Pen()->SetStyle(psSolid);
    // The X passed to TextOut is now the middle of the text, which is why the labels are given
    // BoxL + W / 2.
    SetTextAlign(Dc, TA_CENTER | TA_TOP);
    for (Integer R = R0 + 1; R <= R1 + 1; ++R)
        for (Integer Col = C0 + 1; Col <= C1 + 1; ++Col) {
            // Sheets are numbered along the rows, as RunPlotLoop does: with 4 columns, row 2 and
            // column 3 give 7. The number counts within this picture, whereas a run over several
            // pictures adds the sheets of the earlier ones.
            const Integer N = (R - 1) * L->Columns + Col;
            const String Text = QString::number(N);
            // Col starts at 1 here, so column 2 begins at FirstColumnAdvance and each later one a
            // ColumnAdvance further.
            const double TileL = Col == 1 ? 0 : (L->FirstColumnAdvance + double(Col - 2) * L->ColumnAdvance) * A;
            const double TileT = R == 1 ? 0 : (L->FirstRowAdvance + double(R - 2) * L->RowAdvance) * B;
            const Integer W = C->TextWidth(Text + QStringLiteral("(W)"));
            const Integer H = C->TextHeight(Text);
            const Integer BoxL = RoundEven(TileL + L->ColumnAdvance * A / 2 - W / 2.0);
            const Integer BoxT = RoundEven(TileT + L->RowAdvance * B / 2 - 1.25 * H);
            // Room for two lines with a quarter of a line above and below: text 16 high gives a
            // box of 40 with the lines at 4 and 20.
            const Integer BoxH = RoundEven(2.5 * H);
            ++FLaidOutSheets;
            C->Rectangle(BoxL, BoxT, BoxL + W, BoxT + BoxH);
            C->TextOut(BoxL + W / 2, BoxT + RoundEven(H / 4.0), Text);
            C->TextOut(BoxL + W / 2, BoxT + RoundEven(1.25 * H), QStringLiteral("(") + Text + QStringLiteral(")"));
        }
    C->Brush()->SetStyle(bsSolid);
}

// ---- TPlotPrev ----

TPlotPrev::TPlotPrev(TComponent* AOwner) : TScrollBox(AOwner) {
    SetBounds(Left(), Top(), 200, 100);
    SetTabStop(true);
    if (TDM_BarPopUpMenus* M = DM_BarPopUpMenus()) SetPopupMenu(M->PMC_PlotPrev);
    FShadow = new TPanel(this);
    FShadow->SetParent(this);
    FShadow->SetBevelOuter(bvNone);
    FShadow->SetBevelInner(bvNone);
    FShadow->SetColor(clBtnShadow);
    FSheet = new TPlotPrev0(this);
    // The sheet window reaches the job, the scroll position and the focus through this pointer;
    // while it is null, it paints just a blank sheet.
    FSheet->Preview = this;
    FSheet->SetParent(this);
}

TPlotPrev::~TPlotPrev() {
    // The sheet window and the panel went with the other children before.
    FSheet = nullptr;
    FShadow = nullptr;
    // Takes the repaint callback, which captures this object, off the job. FSheet is null by now,
    // so the call does not invalidate the sheet window.
    SetPlotData(nullptr);
}

void TPlotPrev::SetPlotData(TCustomPicturePlotData* Value) {
    if (FPlotData == Value) return;
    if (FPlotData) {
        // Another preview may have taken the job over in the meantime; its links must then stay as
        // they are.
        if (FPlotData->PlotPreview == this) {
            FPlotData->PlotPreview = nullptr;
            FPlotData->RepaintPreview = nullptr;
        }
        FPlotData->RemoveFreeNotification(this);
    }
    FPlotData = Value;
    if (Value) {
        Value->PlotPreview = this;
        Value->RepaintPreview = [this] {
            if (FSheet) FSheet->Invalidate();
        };
        // The new job's extents have not been fetched for this preview, so the next paint has to
        // lay out first.
        Value->NeedsLayout = true;
        Value->FreeNotification(this);
    }
    if (FSheet) FSheet->Invalidate();
}

void TPlotPrev::Notification(TComponent* AComponent, TOperation Operation) {
    TScrollBox::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // A job being freed is only forgotten; going through SetPlotData would write to it while it is
    // destroyed.
    if (AComponent == FPlotData) FPlotData = nullptr;
    if (AComponent == FSheet) FSheet = nullptr;
    if (AComponent == FShadow) FShadow = nullptr;
}

void TPlotPrev::SetScale(Integer Value) {
    // At 97 the sheets take 97 percent of the client area in the tighter direction, so a narrow
    // border stays free.
    Value = std::clamp<Integer>(Value, 97, 500);
    if (Value == FScale) return;
    FScale = Value;
    LayoutSheetWindow();
    PlaceShadow(2);
}

// Zooming out and back to the whole sheet take effect at once, as zooming in does.
void TPlotPrev::ZoomIn() {
    // Relies on ZoomSteps being in ascending order: the first step above the scale is taken, 120
    // going to 150. At 500 there is none and the scale stays.
    for (Integer S : ZoomSteps)
        if (S > FScale) {
            SetScale(S);
            break;
        }
    Invalidate();
}

void TPlotPrev::ZoomOut() {
    Integer Next = FScale;
    // The last step below the scale wins: 250 passes 97 and 150 and ends at 200. At 97 Next stays
    // as it is and SetScale returns at once.
    for (Integer S : ZoomSteps)
        if (S < FScale) Next = S;
    SetScale(Next);
    Invalidate();
}

void TPlotPrev::ZoomAll() {
    SetScale(97);
    Invalidate();
}

void TPlotPrev::PlaceShadow(Integer Offset) {
    if (!FShadow || !FSheet) return;
    FShadow->SetBounds(FSheet->Left() + Offset, FSheet->Top() + Offset, FSheet->Width(), FSheet->Height());
    // Behind the sheet window, which it only edges.
    FShadow->SendToBack();
}

void TPlotPrev::LayoutSheetWindow() {
    // Sizing the sheet window can bring scroll bars up or away, and the Resize that follows calls
    // this method again; the flag stops that nested call.
    if (FLayingOut || !FSheet) return;
    FLayingOut = true;
    struct TEnd {
        bool& F;
        ~TEnd() { F = false; }
    } End{FLayingOut};
    // Without a layout the blank sheet takes this upright shape.
    double SW = 2100, SH = 2970;
    TPictureLayOut* L = FPlotData ? FPlotData->PictureLayOut() : nullptr;
    if (L) {
        L->Update();
        SW = L->SheetWidth;
        SH = L->SheetHeight;
    }
    // Twice when the first pass made the scroll bars come or go, which changes the client area.
    for (int Pass = 0; Pass < 2; ++Pass) {
    const Integer CW = ClientWidth(), CH = ClientHeight();
    const double AW = std::max<Integer>(1, RoundEven(CW * FScale / 100.0));
    const double AH = std::max<Integer>(1, RoundEven(CH * FScale / 100.0));
    // Layout units per pixel, the larger ratio deciding so that both directions fit. Sheets of
    // 2100 by 2970 in a client area of 500 by 400 at 97 percent give 2100 / 485 = 4.33 and 2970 /
    // 388 = 7.65; with 7.65 the window becomes 274 wide.
    const double Div = std::max(SW / AW, SH / AH);
    if (Div <= 0) return;
    const Integer W = Integer(SW / Div), H = Integer(SH / Div);
    Integer Left = 0, Top = 0;
    // A sheet window that fits is centred and its scroll position dropped; a larger one keeps the
    // position, which is its negative offset in the box.
    if (CW >= W) {
        HorzScrollBar()->SetPosition(0);
        Left = std::max<Integer>(0, RoundEven((CW - W) / 2.0));
    } else {
        Left = -HorzScrollBar()->Position();
    }
    if (CH >= H) {
        VertScrollBar()->SetPosition(0);
        Top = std::max<Integer>(0, RoundEven((CH - H) / 2.0));
    } else {
        Top = -VertScrollBar()->Position();
    }
    FSheet->SetBounds(Left, Top, W, H);
    PlaceShadow(1);
    // Two passes are the limit, so a size at which the bars come and go in turn cannot loop.
    if (ClientWidth() == CW && ClientHeight() == CH) break;
    }
}

void TPlotPrev::Resize() {
    TScrollBox::Resize();
    // The layout as it stands is fitted to the new size at once; the next paint then works it out
    // again from fresh extents.
    if (FPlotData) FPlotData->NeedsLayout = true;
    LayoutSheetWindow();
}

void TPlotPrev::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (CanFocus()) SetFocus();
    TScrollBox::MouseDown(Button, Shift, X, Y);
}

// Tells whether a command is available. Editing layers or labels needs a handler on the job, while
// the other commands need only the job itself.
bool TPlotPrev::HasHandler(TPlotPrevCommand Command) {
    if (!FPlotData) return false;
    switch (Command) {
    case ppPlot:
    case ppPlotFormat: return true;
    case ppEditLayers: return bool(FPlotData->OnEditLayers);
    case ppEditLabels: return bool(FPlotData->OnEditLabels);
    default: return true;
    }
}

void TPlotPrev::PlotPrevCommand(TPlotPrevCommand Command) {
    switch (Command) {
    case ppZoomIn: ZoomIn(); break;
    case ppZoomOut: ZoomOut(); break;
    case ppZoomAll: ZoomAll(); break;
    case ppRepaint:
        // More than a repaint: extents and tiling are worked out anew too.
        if (FPlotData) FPlotData->NeedsLayout = true;
        if (FSheet) FSheet->Invalidate();
        break;
    case ppPlot:
        if (FPlotData) FPlotData->Plot();
        break;
    case ppPlotFormat:
        if (FPlotData) FPlotData->PlotFormat();
        break;
    case ppEditLabels:
        if (FPlotData) FPlotData->EditLabels();
        break;
    case ppEditLayers:
        // The view action's layer editing: no layer named, mode 2.
        if (FPlotData) FPlotData->EditLayers(nullptr, 2);
        break;
    default: break;
    }
}

// The flag changes only what Paint draws over the picture, not the tiling, so an invalidation is
// enough.
void TPlotPrev::SetShowPagination(bool Value) {
    if (!HasLayout()) return;
    FPlotData->PictureLayOut()->ShowPagenation = Value;
    if (FSheet) FSheet->Invalidate();
}

// Has a visible effect only while ShowPagenation is on, since Paint returns before the labels
// otherwise.
void TPlotPrev::SetShowPageNumbers(bool Value) {
    if (!HasLayout()) return;
    FPlotData->PictureLayOut()->ShowPageNumbers = Value;
    if (FSheet) FSheet->Invalidate();
}
