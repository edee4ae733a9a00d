// Controls the class library paints itself: panels, bevels, shapes, images, speed buttons in groups,
// bitmap buttons, splitters and scroll boxes.
#include "ControlsSupport.h"

#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/core/FormResources.h"

namespace {
class ExtTest : public ControlsTest {
public:
    // A pixel of the form's client area (graphic controls paint there).
    QRgb FormPixel(int X, int Y) { return Pixel(Form, X, Y); }
};
}  // namespace

TEST_F(ExtTest, PanelBevelsCaptionAndAlignedChildren) {
    auto* P = Add<TPanel>(10, 10, 200, 100);
    P->SetBevelOuter(bvRaised);
    P->SetBevelInner(bvLowered);
    P->SetBorderWidth(3);
    P->SetCaption(QStringLiteral("Panel"));
    auto* Top = Add<TPanel>(0, 0, 50, 20, P);
    Top->SetAlign(alTop);
    ShowForm();
    UpdateWindow(P->Handle());
    // Outer raised bevel: light at the top left, dark at the bottom right; the border in the panel's
    // colour, then the lowered inner bevel.
    EXPECT_EQ(Pixel(P, 0, 50), Rgb(clBtnHighlight));
    EXPECT_EQ(Pixel(P, 199, 50), Rgb(clBtnShadow));
    EXPECT_EQ(Pixel(P, 2, 50), Rgb(clBtnFace));
    EXPECT_EQ(Pixel(P, 4, 50), Rgb(clBtnShadow));
    EXPECT_EQ(Pixel(P, 195, 50), Rgb(clBtnHighlight));
    // An aligned child sits inside the bevels and the border.
    EXPECT_EQ(Top->BoundsRect(), TRect(5, 5, 195, 25));
    // The caption is centred.
    EXPECT_GT(CountColor(P, TRect(60, 30, 140, 95), clWindowText), 10);
    EXPECT_EQ(CountColor(P, TRect(6, 30, 40, 95), clWindowText), 0);
}

TEST_F(ExtTest, BevelAndShapePaintByTheRules) {
    auto* B = Add<TBevel>(10, 10, 50, 40);
    B->SetShape(bsFrame);
    auto* Line = Add<TBevel>(100, 10, 60, 2);
    Line->SetShape(bsTopLine);
    auto* S = Add<TShape>(10, 100, 65, 40);
    S->SetShape(stCircle);
    S->Brush()->SetColor(clRed);
    ShowForm();
    UpdateWindow(Form->Handle());
    // A lowered frame: the shadow line outside, the highlight inside it.
    EXPECT_EQ(FormPixel(10, 20), Rgb(clBtnShadow));
    EXPECT_EQ(FormPixel(11, 20), Rgb(clBtnHighlight));
    EXPECT_EQ(FormPixel(130, 10), Rgb(clBtnShadow));
    EXPECT_EQ(FormPixel(130, 11), Rgb(clBtnHighlight));
    // A circle in a 65 x 40 shape: centred, 40 across, filled with the brush.
    EXPECT_EQ(FormPixel(10 + 32, 100 + 20), Rgb(clRed));
    EXPECT_EQ(FormPixel(10 + 5, 100 + 20), Rgb(clBtnFace));  // left of the circle (x 12..52)
    EXPECT_EQ(FormPixel(10 + 12, 100 + 20), Rgb(clBlack));   // its edge
    S->Pen()->SetColor(clBlue);
    S->SetShape(stRectangle);
    UpdateWindow(Form->Handle());
    EXPECT_EQ(FormPixel(10, 100), Rgb(clBlue));
    EXPECT_EQ(FormPixel(10 + 64, 100 + 39), Rgb(clBlue));
}

TEST_F(ExtTest, ImageDrawsItsPicture) {
    auto* I = Add<TImage>(10, 10, 40, 40);
    TBitmap Bmp;
    QImage Q(10, 10, QImage::Format_RGB32);
    Q.fill(qRgb(0, 255, 0));
    Bmp.SetImage(Q);
    I->Picture()->SetGraphic(&Bmp);
    ShowForm();
    UpdateWindow(Form->Handle());
    EXPECT_EQ(FormPixel(12, 12), Rgb(clLime));
    EXPECT_EQ(FormPixel(30, 30), Rgb(clBtnFace));
    I->SetStretch(true);
    UpdateWindow(Form->Handle());
    EXPECT_EQ(FormPixel(45, 45), Rgb(clLime));
    I->SetStretch(false);
    I->SetCenter(true);
    EXPECT_EQ(I->DestRect(), TRect(15, 15, 25, 25));
    I->SetAutoSize(true);
    EXPECT_EQ(I->Width(), 10);
}

TEST_F(ExtTest, SpeedButtonsOfAGroupStayDownOneAtATime) {
    TSpeedButton* B[3];
    int Clicks = 0;
    for (int I = 0; I < 3; ++I) {
        B[I] = Add<TSpeedButton>(10 + 30 * I, 10, 25, 25);
        B[I]->SetGroupIndex(1);
        B[I]->OnClick = [&](TObject*) { ++Clicks; };
    }
    auto* Free = Add<TSpeedButton>(150, 10, 25, 25);
    Free->SetGroupIndex(2);
    Free->SetAllowAllUp(true);
    ShowForm();
    InputClick(Form->Handle(), TPoint(20, 20));
    Pump();
    EXPECT_TRUE(B[0]->Down());
    InputClick(Form->Handle(), TPoint(50, 20));
    Pump();
    EXPECT_FALSE(B[0]->Down());
    EXPECT_TRUE(B[1]->Down());
    // Without AllowAllUp the last one down stays down.
    InputClick(Form->Handle(), TPoint(50, 20));
    Pump();
    EXPECT_TRUE(B[1]->Down());
    EXPECT_EQ(Clicks, 3);
    // With AllowAllUp a second click lets it up.
    InputClick(Form->Handle(), TPoint(160, 20));
    Pump();
    EXPECT_TRUE(Free->Down());
    InputClick(Form->Handle(), TPoint(160, 20));
    Pump();
    EXPECT_FALSE(Free->Down());
    // Set in code; a button released outside itself does not click.
    B[2]->SetDown(true);
    EXPECT_FALSE(B[1]->Down());
    EXPECT_EQ(B[2]->State(), bsExclusive);
    InputMouseButton(TTestButton::Left, true, Form->ClientToScreen(TPoint(20, 20)));
    InputMouseMove(Form->ClientToScreen(TPoint(200, 200)));
    InputMouseButton(TTestButton::Left, false, Form->ClientToScreen(TPoint(200, 200)));
    Pump();
    EXPECT_FALSE(B[0]->Down());
    EXPECT_EQ(Clicks, 3);
}

TEST_F(ExtTest, FlatSpeedButtonShowsItsFrameUnderTheMouse) {
    auto* B = Add<TSpeedButton>(10, 10, 25, 25);
    B->SetFlat(true);
    ShowForm();
    UpdateWindow(Form->Handle());
    EXPECT_EQ(FormPixel(10, 20), Rgb(clBtnFace));
    InputMouseMove(Form->ClientToScreen(TPoint(20, 20)));
    Idle();
    EXPECT_TRUE(B->MouseInControl());
    UpdateWindow(Form->Handle());
    EXPECT_EQ(FormPixel(10, 20), Rgb(clBtnHighlight));
    InputMouseMove(Form->ClientToScreen(TPoint(200, 200)));
    Idle();
    UpdateWindow(Form->Handle());
    EXPECT_EQ(FormPixel(10, 20), Rgb(clBtnFace));
}

TEST_F(ExtTest, BitBtnKindsGiveCaptionResultAndRole) {
    struct TCase {
        TBitBtnKind Kind;
        const char* Caption;
        TModalResult Result;
        bool Default, Cancel;
    } Cases[] = {
        {bkOK, "OK", mrOk, true, false},         {bkCancel, "Anuluj", mrCancel, false, true},
        {bkYes, "&Tak", mrYes, true, false},     {bkNo, "&Nie", mrNo, false, true},
        {bkClose, "&Zamknij", mrNone, false, false}, {bkHelp, "Pomo&c", mrNone, false, false},
        {bkAll, "&Wszystkie", mrAll, false, false},
    };
    for (const TCase& C : Cases) {
        auto* B = Add<TBitBtn>(10, 10, 90, 25);
        B->SetKind(C.Kind);
        EXPECT_EQ(B->Caption(), QString::fromUtf8(C.Caption));
        EXPECT_EQ(B->ModalResult(), C.Result);
        EXPECT_EQ(B->Default(), C.Default);
        EXPECT_EQ(B->Cancel(), C.Cancel);
        EXPECT_FALSE(B->Glyph()->Empty());
        FreeObject(B);
    }
    // A caption the form gives stays when the kind is read after it.
    auto* B = new TBitBtn(Form);
    ReadComponentFromText(QStringLiteral("object B: TBitBtn\n  Caption = '&Zamknij okno'\n  Kind = bkClose\nend\n"), B);
    EXPECT_EQ(B->Caption(), QStringLiteral("&Zamknij okno"));
    EXPECT_EQ(B->Kind(), bkClose);
}

TEST_F(ExtTest, BitBtnPaintsItsGlyphAndAClosingKindClosesTheForm) {
    auto* B = Add<TBitBtn>(10, 10, 90, 30);
    B->SetKind(bkCancel);
    ShowForm();
    UpdateWindow(B->Handle());
    EXPECT_GT(CountColor(B, TRect(0, 0, 90, 30), TColor(0x0000C0)), 5);  // the red cross
    B->SetKind(bkClose);
    bool Closed = false;
    Form->OnClose = [&](TObject*, TCloseAction& A) {
        Closed = true;
        A = caHide;
    };
    Click(B, TPoint(45, 15));
    EXPECT_TRUE(Closed);
    EXPECT_FALSE(Form->Visible());
}

TEST_F(ExtTest, SplitterSizesTheControlBesideIt) {
    auto* Left = Add<TPanel>(0, 0, 100, 100);
    Left->SetAlign(alLeft);
    auto* S = Add<TSplitter>(100, 0, 4, 100);
    S->SetAlign(alLeft);
    S->SetResizeStyle(rsUpdate);
    auto* Rest = Add<TPanel>(0, 0, 50, 50);
    Rest->SetAlign(alClient);
    int Moved = 0;
    S->OnMoved = [&](TObject*) { ++Moved; };
    ShowForm();
    ASSERT_EQ(S->Left(), 100);
    const TPoint Down = Form->ClientToScreen(TPoint(101, 50));
    InputMouseButton(TTestButton::Left, true, Down);
    InputMouseMove(TPoint(Down.X + 40, Down.Y));
    InputMouseButton(TTestButton::Left, false, TPoint(Down.X + 40, Down.Y));
    Pump();
    EXPECT_EQ(Left->Width(), 140);
    EXPECT_EQ(S->Left(), 140);
    EXPECT_EQ(Rest->Left(), 144);
    EXPECT_GE(Moved, 1);
    // Dragged below the minimum size, it snaps shut.
    const TPoint Down2 = Form->ClientToScreen(TPoint(141, 50));
    InputMouseButton(TTestButton::Left, true, Down2);
    InputMouseMove(TPoint(Down2.X - 120, Down2.Y));
    InputMouseButton(TTestButton::Left, false, TPoint(Down2.X - 120, Down2.Y));
    Pump();
    EXPECT_EQ(Left->Width(), 0);
}

TEST_F(ExtTest, ScrollBoxScrollsItsContents) {
    auto* Box = Add<TScrollBox>(10, 10, 200, 150);
    auto* Far = Add<TPanel>(300, 400, 50, 50, Box);
    ShowForm();
    auto* V = Box->VertScrollBar();
    auto* H = Box->HorzScrollBar();
    EXPECT_EQ(H->Range(), 350);
    EXPECT_EQ(V->Range(), 450);
    EXPECT_TRUE(V->IsScrollBarVisible());
    EXPECT_TRUE(GetWindowLong(Box->Handle(), GWL_STYLE) & WS_VSCROLL);
    V->SetPosition(100);
    EXPECT_EQ(Far->Top(), 300);
    // The scroll bar's line down moves by the increment.
    SendMessage(Box->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(V->Position(), 108);
    EXPECT_EQ(Far->Top(), 292);
    // Bringing a control into view.
    Box->ScrollInView(Far);
    EXPECT_LE(Far->Top() + Far->Height(), Box->ClientHeight());
    EXPECT_LE(Far->Left() + Far->Width(), Box->ClientWidth());
    EXPECT_GE(Far->Left(), 0);
    // Without the far control nothing needs scrolling.
    FreeObject(Far);
    Pump();
    EXPECT_FALSE(V->IsScrollBarVisible());
    EXPECT_EQ(V->Position(), 0);
}

// A control brought into view is scrolled by exactly what it lies beyond the part of the box that shows:
// its edge then meets that part's edge. The part is the box's client area, without its bars, as far as
// the box's parents show it (a box lower than the panel it stands on shows only its top); a control
// inside a bordered panel is measured inside the border.
TEST_F(ExtTest, ScrollInViewScrollsByWhatTheControlLiesBeyond) {
    struct TCase {
        const char* Name;
        bool TallerThanHolder;  // the box reaches 150 px below its holder's client area
        bool InBorderedPanel;   // the control stands in a panel with a client edge
        TRect Far;              // the control's bounds in its parent
    } const Cases[] = {
        {"below the box", false, false, TRect(10, 400, 60, 430)},
        {"under the vertical bar", false, false, TRect(150, 20, 190, 40)},
        {"in a bordered panel below the box", false, true, TRect(10, 60, 60, 90)},
        {"below the part of the box its holder shows", true, false, TRect(10, 200, 60, 230)},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto* Holder = Add<TPanel>(10, 10, 220, 150);
        Holder->SetBevelOuter(bvNone);
        auto* Box = Add<TScrollBox>(0, 0, 200, C.TallerThanHolder ? 300 : 150, Holder);
        // Contents beyond the box both ways: both bars show.
        Add<TPanel>(0, 500, 260, 10, Box);
        TWinControl* In = Box;
        if (C.InBorderedPanel) {
            auto* Bordered = Add<TPanel>(0, 200, 180, 100, Box);
            Bordered->SetBorderStyle(bsSingle);
            In = Bordered;
        }
        auto* Far = Add<TPanel>(C.Far.Left, C.Far.Top, C.Far.Width(), C.Far.Height(), In);
        ShowForm();
        ASSERT_TRUE(Box->VertScrollBar()->IsScrollBarVisible());
        const auto ScreenOf = [](TControl* X) {
            const TPoint P = X->Parent()->ClientToScreen(TPoint(X->Left(), X->Top()));
            return TRect(P.X, P.Y, P.X + X->Width(), P.Y + X->Height());
        };
        const auto ClientOnScreen = [](TWinControl* X) {
            const TPoint P = X->ClientToScreen(TPoint(0, 0));
            return TRect(P.X, P.Y, P.X + X->ClientWidth(), P.Y + X->ClientHeight());
        };
        const TRect Before = ScreenOf(Far);
        TRect Shows = ClientOnScreen(Box);
        const TRect H = ClientOnScreen(Holder);
        Shows = TRect(std::max(Shows.Left, H.Left), std::max(Shows.Top, H.Top), std::min(Shows.Right, H.Right),
                      std::min(Shows.Bottom, H.Bottom));
        const int Down = std::max(0, Before.Bottom - Shows.Bottom), Right = std::max(0, Before.Right - Shows.Right);
        ASSERT_GT(Down + Right, 0) << "the control shows already";
        Box->ScrollInView(Far);
        const TRect After = ScreenOf(Far);
        EXPECT_EQ(Box->VertScrollBar()->Position(), Down);
        EXPECT_EQ(Box->HorzScrollBar()->Position(), Right);
        EXPECT_EQ(After.Bottom, Down ? Shows.Bottom : Before.Bottom);
        EXPECT_EQ(After.Right, Right ? Shows.Right : Before.Right);
        FreeObject(Holder);
        Pump();
    }
}

TEST_F(ExtTest, AFormReadPlacesAlignedPanelsAndSizesLabelsOnceLoaded) {
    Form->Font()->SetHeight(-20);
    ReadComponentFromText(QStringLiteral("object F: TForm\n"
                                         "  object Top1: TPanel\n    Align = alTop\n    Height = 40\n    BevelOuter = bvNone\n"
                                         "    object Inner: TPanel\n      Align = alClient\n      BevelOuter = bvNone\n"
                                         "      object L1: TLabel\n        Caption = 'Średnica'\n      end\n"
                                         "      object L2: TLabel\n        Top = 20\n        Caption = 'Średnica'\n"
                                         "        Font.Height = -9\n      end\n"
                                         "    end\n  end\n"
                                         "  object Top2: TPanel\n    Align = alTop\n    Height = 30\n  end\n"
                                         "  object Rest: TPanel\n    Align = alClient\n"
                                         "    object Stretched: TPanel\n      Left = 10\n      Top = 10\n      Width = 100\n"
                                         "      Height = 20\n      Anchors = [akLeft, akTop, akRight]\n    end\n"
                                         "    object Held: TPanel\n      Left = 10\n      Top = 40\n      Width = 100\n"
                                         "      Height = 20\n    end\n"
                                         "  end\n"
                                         "end\n"),
                          Form);
    auto* Top1 = static_cast<TPanel*>(Form->FindComponent(QStringLiteral("Top1")));
    auto* Inner = static_cast<TPanel*>(Form->FindComponent(QStringLiteral("Inner")));
    auto* L1 = static_cast<TLabel*>(Form->FindComponent(QStringLiteral("L1")));
    auto* L2 = static_cast<TLabel*>(Form->FindComponent(QStringLiteral("L2")));
    ASSERT_TRUE(Top1 && Inner && L1 && L2);
    const TRect C = Form->ClientRect();
    ASSERT_GT(C.Height(), 70);
    // Each aligned panel below the one before it, the last filling the rest; nested ones too.
    EXPECT_EQ(Top1->BoundsRect(), TRect(0, 0, C.Width(), 40));
    const auto Bounds = [&](const char* Name) {
        return static_cast<TControl*>(Form->FindComponent(QString::fromLatin1(Name)))->BoundsRect();
    };
    EXPECT_EQ(Bounds("Top2"), TRect(0, 40, C.Width(), 70));
    EXPECT_EQ(Bounds("Rest"), TRect(0, 70, C.Width(), C.Height()));
    EXPECT_EQ(Inner->BoundsRect(), TRect(0, 0, C.Width(), 40));
    // A label takes the font of its parent unless it has its own, and is sized to its text in it.
    EXPECT_EQ(L1->Font()->Height(), -20);
    EXPECT_TRUE(L1->ParentFont());
    EXPECT_EQ(L2->Font()->Height(), -9);
    EXPECT_FALSE(L2->ParentFont());
    EXPECT_GT(L1->Width(), L2->Width());
    const TRect Sized = L1->BoundsRect();
    L1->SetAutoSize(false);
    L1->SetBounds(0, 0, 5, 5);
    L1->SetAutoSize(true);
    EXPECT_EQ(L1->BoundsRect(), Sized);
    // Anchored to the right, a control read with the form follows its parent's width; one held left
    // and top stays.
    Form->SetBounds(Form->Left(), Form->Top(), Form->Width() + 50, Form->Height());
    EXPECT_EQ(Bounds("Stretched"), TRect(10, 10, 160, 30));
    EXPECT_EQ(Bounds("Held"), TRect(10, 40, 110, 60));
}
