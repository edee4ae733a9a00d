// The visual controls of the component library one by one: groups, image check box, shape, split panes,
// tab sets, popup list, lookup boxes and pull-downs, on a plain form with input as the display gives it.
#include "TestItems.h"

#include "components/BarForm.h"
#include "components/ExtCheckBox.h"
#include "components/GeneratedLookUps.h"
#include "components/Groups.h"
#include "components/LookUpControls.h"
#include "components/PopupList.h"
#include "components/PullDowns.h"
#include "components/Split.h"
#include "components/TabSets.h"
#include "objects/tools/DrawHelpers.h"
#include "platform/controls/ActnList.h"
#include "platform/core/FormResources.h"
#include "platform/windows/TestServices.h"
#include "toolbars/BarRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Controls : public testing::Test {
protected:
    void SetUp() override {
        ResetTestServices();
        Form = new TForm(Application, TCustomForm::TCreateNew{});
        Form->AfterConstruction();
        Form->SetBounds(100, 100, 500, 400);
        Form->Show();
        Pump();
        SetModalHook([this](const TModalEvent& E) {
            if (E.Kind == TModalKind::MessageBox && E.Phase == TModalPhase::Opened) {
                Boxes.push_back(E.Text);
                E.Close(Answer);
            }
        });
    }
    void TearDown() override {
        SetModalHook(nullptr);
        while (Screen->FormCount() > 0) FreeObject(Screen->Forms(0));
        Pump();
        ResetTestServices();
    }
    static void Pump() { Application->ProcessMessages(); }
    template <class T>
    T* Make(int L, int T0, int W, int H) {
        auto* C = new T(Form);
        C->SetParent(Form);
        C->SetBounds(L, T0, W, H);
        Pump();
        return C;
    }
    // A pane of the splitter, owned by the form.
    ToxScrollPane* PaneIn(ToxSplit* S) {
        auto* P = new ToxScrollPane(Form);
        P->SetParent(S);
        return P;
    }
    // Down Downs times in the open popup list, then Enter.
    static void ChooseByKeys(int Downs) {
        for (int I = 0; I < Downs; ++I) InputKeyPress(VK_DOWN);
        InputKeyPress(VK_RETURN);
        Pump();
    }
    static TPoint At(TControl* C, int X, int Y) { return C->ClientToScreen(TPoint(X, Y)); }
    static void Click(TControl* C, int X, int Y) {
        const TPoint P = At(C, X, Y);
        InputMouseMove(P);
        InputMouseButton(TTestButton::Left, true, P);
        InputMouseButton(TTestButton::Left, false, P);
        Pump();
    }

    TForm* Form = nullptr;
    QStringList Boxes;
    int Answer = IDOK;
};

// ---- Groups ----

TEST_F(Controls, GroupRowsColumnsAndLayout) {
    String C, H;
    SplitGroupRow("A|B", C, H);
    EXPECT_EQ(C, "A");
    EXPECT_EQ(H, "B");
    SplitGroupRow("Sam", C, H);
    EXPECT_EQ(C, "Sam");
    EXPECT_EQ(H, "Sam");

    const TGroupLayout Five = CalcGroupLayout(5, 2, 200, 100, 13);
    EXPECT_EQ(Five.Rows, 3);
    EXPECT_EQ(Five.ColumnWidth, 95);
    EXPECT_EQ(Five.Button(3).Left, 103);  // the second column
    EXPECT_EQ(Five.Button(2).Left, 8);
    const TGroupLayout Four = CalcGroupLayout(4, 1, 200, 100, 13);
    EXPECT_EQ(Four.RowHeight, 20);   // free height 82
    EXPECT_EQ(Four.TopOffset, 15);

    auto* G = Make<TQVRadioGroup>(10, 10, 200, 120);
    for (auto [In, Out] : {std::pair{0, 1}, std::pair{20, 16}, std::pair{16, 16}, std::pair{1, 1}}) {
        G->SetColumns(In);
        EXPECT_EQ(G->Columns(), Out) << In;
    }
}

TEST_F(Controls, RadioGroupIndexDisabledRowsAndShrinking) {
    auto* G = Make<TQVRadioGroup>(10, 10, 200, 120);
    int Clicks = 0;
    G->OnClick = [&](TObject*) { ++Clicks; };
    G->Items()->SetText("Jeden\n%-Dwa|wyłączony\nTrzy");
    ASSERT_EQ(G->ButtonCount(), 3);
    EXPECT_EQ(G->Buttons(1)->Caption(), "Dwa");
    EXPECT_FALSE(G->Buttons(1)->Enabled());
    EXPECT_EQ(G->Buttons(1)->Hint(), "wyłączony");
    G->SetItemIndex(7);
    EXPECT_EQ(G->ItemIndex(), 2);
    EXPECT_TRUE(G->Buttons(2)->Checked());
    EXPECT_EQ(Clicks, 1);  // checking counts as the button's click
    G->SetItemIndex(-5);
    EXPECT_EQ(G->ItemIndex(), -1);
    for (int I = 0; I < 3; ++I) EXPECT_FALSE(G->Buttons(I)->Checked());

    G->SetItemIndex(2);
    G->Items()->Delete(2);
    EXPECT_EQ(G->ItemIndex(), 1);  // the last row

    // A click on a button chooses it.
    G->Items()->Add("Cztery");
    Click(G->Buttons(2), 5, 5);
    EXPECT_EQ(G->ItemIndex(), 2);
}

TEST_F(Controls, CheckBoxGroupSetAndBoundField) {
    auto* G = Make<TQVCheckBoxGroup>(10, 10, 200, 120);
    G->Items()->SetText("a\nb\nc\n%-d");
    G->SetChecked(uint64_t(1) << 2 | uint64_t(1) << 3);
    EXPECT_TRUE(G->Boxes(2)->Checked());
    EXPECT_FALSE(G->Boxes(3)->Checked());  // a disabled row never shows checked
    Click(G->Boxes(2), 3, 3);
    EXPECT_EQ(G->GetChecked(), uint64_t(1) << 3);  // only bit 2 cleared
    EXPECT_EQ(G->ItemIndex(), 2);
    Click(G->Boxes(3), 3, 3);  // disabled: no bit
    EXPECT_EQ(G->GetChecked(), uint64_t(1) << 3);
}

// The field under a bound group is 32, 16 or 8 bits wide and has an empty value: a set it cannot
// store as it is gets refused instead of losing rows.
TEST_F(Controls, BoundCheckBoxGroupLosesNoRowOfItsField) {
    TDataIntegerField Int(nullptr);
    TPropertyWordField Wd(nullptr);
    TPropertyByteField By(nullptr);
    struct Case {
        TQVIntegerField0* Field;
        uint64_t Set;
        bool Holds;
    };
    const Case Cases[] = {
        {&Int, uint64_t(1) << 31, true},  {&Int, uint64_t(1) << 32, false}, {&Int, uint64_t(1) << 63, false},
        {&Int, 0x80000001u, false},       {&Int, 0x80000002u, true},        {&Int, 0, true},
        {&Wd, uint64_t(1) << 15, true},   {&Wd, uint64_t(1) << 16, false},  {&Wd, 0xFFFF, false},
        {&Wd, 0xFFFE, true},              {&By, 0x80, true},                {&By, 0x100, false},
        {&By, 0xFF, false},               {&By, 0xFE, true},
    };
    auto* Probe = Make<TQVDBCheckBoxGroup>(0, 0, 10, 10);
    for (const Case& C : Cases) {
        Probe->SetQVField(C.Field);
        EXPECT_EQ(Probe->FieldHolds(C.Set), C.Holds) << C.Field->ClassName().toStdString() << " " << C.Set;
    }
    Probe->SetQVField(nullptr);

    auto* F = new TDataIntegerField(Form);
    F->SetCaption(QStringLiteral("Punkty"));
    auto* G = Make<TQVDBCheckBoxGroup>(5, 5, 490, 390);
    G->SetColumns(8);
    QStringList Rows;
    for (int I = 0; I < 64; ++I) Rows << QStringLiteral("R%1").arg(I);
    G->Items()->SetText(Rows.join(QLatin1Char('\n')));
    G->SetSetFieldDataOnClick(true);
    G->SetQVField(F);
    int Clicks = 0;
    G->OnClick = [&](TObject*) { ++Clicks; };
    Pump();

    // Row 31 is the field's top bit: written and read back alone.
    Click(G->Boxes(31), 3, 3);
    EXPECT_EQ(F->GetAsInteger(), Integer(0x80000000u));
    F->SetAsInteger(0);
    F->SetAsInteger(Integer(0x80000000u));
    EXPECT_EQ(G->GetChecked(), uint64_t(1) << 31);
    EXPECT_FALSE(G->Boxes(32)->Checked());
    EXPECT_EQ(Clicks, 1);

    // Row 0 beside row 31 would be the field's empty value; rows 32 and 63 do not fit at all.
    for (int Row : {0, 32, 63}) {
        Boxes.clear();
        Click(G->Boxes(Row), 3, 3);
        ASSERT_EQ(Boxes.size(), 1) << Row;
        EXPECT_TRUE(Boxes[0].contains(QStringLiteral("'Punkty'"))) << Boxes[0].toStdString();
        EXPECT_FALSE(G->Boxes(Row)->Checked()) << Row;
        EXPECT_EQ(G->GetChecked(), uint64_t(1) << 31) << Row;
        EXPECT_EQ(G->ItemIndex(), 31) << Row;
        EXPECT_EQ(F->GetAsInteger(), Integer(0x80000000u)) << Row;
        EXPECT_EQ(Clicks, 1) << Row;
    }

    // A set given from code is not cut down to the field: nothing written, the record's check fails.
    G->SetChecked(uint64_t(1) << 63 | 4);
    Boxes.clear();
    G->SetFieldData();
    EXPECT_EQ(Boxes.size(), 1);
    EXPECT_EQ(F->GetAsInteger(), Integer(0x80000000u));
    EXPECT_FALSE(F->CheckControls(false));
    EXPECT_EQ(Boxes.size(), 1);
    G->SetChecked(uint64_t(1) << 31 | 4);
    EXPECT_TRUE(F->CheckControls(true));
    G->SetFieldData();
    EXPECT_EQ(F->GetAsInteger(), Integer(0x80000004u));
    EXPECT_EQ(Boxes.size(), 1);
    G->SetQVField(nullptr);
}

// ---- Image check box ----

// The strip is read on first use, only between the unit's start and end; a second start changes nothing.
TEST_F(Controls, ImageCheckBoxStripIsReadWhenFirstAsked) {
    FinalizeCheckBoxStrip();
    EXPECT_EQ(CheckBoxStrip(), nullptr);
    EXPECT_EQ(CheckBoxStripStyles(), 0);
    InitializeCheckBoxStrip();
    TBitmap* S = CheckBoxStrip();
    ASSERT_NE(S, nullptr);
    EXPECT_EQ(S->Width(), 1008);
    EXPECT_EQ(S->Height(), 18);
    InitializeCheckBoxStrip();
    EXPECT_EQ(CheckBoxStrip(), S);
    EXPECT_EQ(CheckBoxStripStyles(), 14);
}

TEST_F(Controls, ImageCheckBoxStripStylesAndReadOnly) {
    ASSERT_EQ(CheckBoxStripStyles(), 14);
    ASSERT_EQ(CheckBoxStrip()->Width(), 1008);
    auto* B = Make<TQVDBExtCheckBox>(10, 10, 100, 17);
    for (auto [In, Out] : {std::pair{0, 1}, std::pair{20, 14}, std::pair{14, 14}, std::pair{1, 1}}) {
        B->SetStyle(In);
        EXPECT_EQ(B->Style(), Out) << In;
    }
    B->SetStyle(14);
    bool Own = true;
    for (int Cell = 0; Cell < 4; ++Cell) EXPECT_EQ(StripCellLeft(18, Cell, 14), 936 + 18 * Cell);
    B->SetStyle(2);
    B->SetEnabled(false);
    EXPECT_EQ(B->PictureSource(Own).Left, 108);  // unchecked and disabled
    EXPECT_FALSE(Own);
    B->SetEnabled(true);

    TBitmap Wide;
    Wide.SetSize(24, 12);
    B->SetGlyphChecked(&Wide);
    EXPECT_EQ(B->GlyphBoxSize().cx, 24);
    EXPECT_EQ(B->GlyphBoxSize().cy, 18);
    B->SetChecked(true);
    B->PictureSource(Own);
    EXPECT_TRUE(Own);
    B->SetChecked(false);
    B->PictureSource(Own);
    EXPECT_FALSE(Own);  // the unchecked state still comes from the strip

    int Clicks = 0;
    B->OnClick = [&](TObject*) { ++Clicks; };
    B->SetReadOnly(true);
    Click(B, 5, 5);
    EXPECT_FALSE(B->Checked());
    EXPECT_EQ(Clicks, 1);  // a read-only box still reports the click
    B->SetChecked(true);   // from code: changes and clicks
    EXPECT_TRUE(B->Checked());
    EXPECT_EQ(Clicks, 2);

    B->SetGlyphChecked(nullptr);
    B->SetCaption("Opis");
    B->AdjustSize();
    EXPECT_EQ(B->Width(), B->Canvas()->TextWidth("Opis") + 18 + 4);
}

// The box is painted from the strip with its key colour replaced by the control's colour, on and off.
TEST_F(Controls, ImageCheckBoxPaintsTheTickOnTheControlColour) {
    auto* B = Make<TQVDBExtCheckBox>(10, 10, 60, 18);
    B->SetColor(clWhite);
    B->SetStyle(1);  // ticks in navy
    for (bool Checked : {true, false}) {
        B->SetChecked(Checked);
        B->Repaint();
        Pump();
        HDC Dc = GetDC(B->Handle());
        int Key = 0, Tick = 0;
        for (int Y = 0; Y < 18; ++Y)
            for (int X = 0; X < 18; ++X) {
                const COLORREF P = GetPixel(Dc, X, Y);
                Key += P == COLORREF(ColorToRGB(clFuchsia)) ? 1 : 0;
                Tick += P == RGB(0, 0, 0x80) ? 1 : 0;
            }
        EXPECT_EQ(GetPixel(Dc, 0, 0), RGB(255, 255, 255)) << Checked;
        ReleaseDC(B->Handle(), Dc);
        EXPECT_EQ(Key, 0) << Checked;
        EXPECT_EQ(Tick > 0, Checked) << Tick;
    }
}

// ---- Toolbar bridge ----

// The framework's twenty-one shown classes and the library's two pull-down buttons after them.
TEST(ToolbarBridge, TwoPullDownButtonsMakeTwentyThreeCustomizableClasses) {
    ASSERT_TRUE(BarUnitStarted());
    EXPECT_EQ(GetCustomizingItemClassCount(), 23);
    EXPECT_EQ(GetCustomizingItemClass(20)->ClassName(), QStringLiteral("TBarLookupCombo"));
    EXPECT_EQ(GetCustomizingItemClass(21), TPullDownBarButton::StaticClass());
    EXPECT_EQ(GetCustomizingItemClass(22), TPullDown2BarButton::StaticClass());
    EXPECT_EQ(GetCustomizingItemClass(23), nullptr);
    int Found = 0;
    for (const TBarItemClassInfo& I : BarItemClasses()) {
        if (I.ItemClass == TPullDownBarButton::StaticClass()) {
            EXPECT_EQ(I.ControlClass, TPullDownBarButtonControl::StaticClass());
            ++Found;
        } else if (I.ItemClass == TPullDown2BarButton::StaticClass()) {
            EXPECT_EQ(I.ControlClass, TPullDown2BarButtonControl::StaticClass());
            ++Found;
        }
    }
    EXPECT_EQ(Found, 2);  // registered once each
    EXPECT_EQ(GetClass(QStringLiteral("TPullDownBarButton")), TPullDownBarButton::StaticClass());
}

// ---- Shape ----

TEST_F(Controls, ShapeFigures) {
    struct TCase {
        TQVShapeType Shape;
        int W, H, Pen;
        TQVShape::TFigure::TKind Kind;
        TRect Rect;
        TPoint From, To;
    } Cases[] = {
        {stqLineH, 100, 2, 1, TQVShape::TFigure::Line, {}, {0, 1}, {100, 1}},
        {stqLineV, 2, 100, 1, TQVShape::TFigure::Line, {}, {1, 100}, {1, 0}},
        {stqCircle, 65, 40, 1, TQVShape::TFigure::Ellipse, {12, 0, 52, 40}, {}, {}},
        {stqRectangle, 65, 65, 1, TQVShape::TFigure::Rectangle, {0, 0, 65, 65}, {}, {}},
        {stqRectangle, 65, 65, 0, TQVShape::TFigure::Rectangle, {0, 0, 65, 65}, {}, {}},
        {stqRectangle, 65, 65, 3, TQVShape::TFigure::Rectangle, {1, 1, 64, 64}, {}, {}},
        {stqLineLBRT, 10, 20, 1, TQVShape::TFigure::Line, {}, {0, 20}, {10, 0}},
    };
    for (const TCase& C : Cases) {
        const TQVShape::TFigure F = TQVShape::Figure(C.Shape, C.W, C.H, C.Pen);
        EXPECT_EQ(F.Kind, C.Kind) << int(C.Shape);
        if (F.Kind == TQVShape::TFigure::Line) {
            EXPECT_EQ(F.From, C.From) << int(C.Shape);
            EXPECT_EQ(F.To, C.To) << int(C.Shape);
        } else {
            EXPECT_EQ(F.Rect, C.Rect) << int(C.Shape) << " pen " << C.Pen;
        }
    }
    EXPECT_EQ(TQVShape::Figure(stqRoundSquare, 80, 40, 1).Corner, 10);
}

// ---- Split panes ----

TEST_F(Controls, SplitPanesLayOutKeepPercentAndDrag) {
    auto* S = Make<ToxSplit>(0, 0, 400, 300);
    S->SetStyle(oxsPlain);
    S->SetBarWidth(4);
    auto* A = PaneIn(S);
    auto* B = PaneIn(S);
    S->SetPositionX(221);
    Pump();
    EXPECT_EQ(A->BoundsRect().Right, 221);
    EXPECT_EQ(B->BoundsRect().Left, 225);
    EXPECT_EQ(A->PaneIndex(), 0);
    EXPECT_EQ(B->PaneIndex(), 1);

    S->SetPositionX(-10);
    EXPECT_EQ(S->PositionX(), 0);

    // Percent kept through a resize.
    S->SetOptions(ToxsOptions{oxsHideInvisible, oxsSaveAsPercent});
    S->SetPercentX(40);
    EXPECT_EQ(S->PositionX(), (400 - 4) * 40 / 100);
    S->SetBounds(0, 0, 604, 300);
    EXPECT_EQ(S->PositionX(), 600 * 40 / 100);

    // Three panes, one hidden: a pair.
    auto* C = PaneIn(S);
    S->SetOptions(ToxsOptions{oxsHideInvisible});
    S->SetPositionX(100);
    S->SetPositionY(150);
    EXPECT_EQ(S->LayoutPanes().size(), 3u);
    EXPECT_EQ(C->BoundsRect(), TRect(104, 154, 604, 300));
    B->SetVisible(false);
    EXPECT_EQ(S->LayoutPanes().size(), 2u);
    EXPECT_EQ(C->BoundsRect(), TRect(104, 0, 604, 300));
    B->SetVisible(true);

    // Dragging the vertical bar without AutoUpdate moves the panes once, on release.
    int Changes = 0;
    S->OnChange = [&](TObject*) { ++Changes; };
    S->SetPositionY(0);
    const TRect V = S->VertBar();
    ASSERT_FALSE(IsRectEmpty(V));
    const TPoint P0 = At(S, V.Left + 1, 200), P1 = At(S, V.Left + 51, 200);
    InputMouseMove(P0);
    InputMouseButton(TTestButton::Left, true, P0);
    Pump();
    EXPECT_TRUE(S->Dragging());
    InputMouseMove(P1);
    Pump();
    EXPECT_EQ(S->PositionX(), 100);  // the panes wait for the release
    InputMouseButton(TTestButton::Left, false, P1);
    Pump();
    EXPECT_EQ(S->PositionX(), 150);
    EXPECT_EQ(Changes, 1);
    EXPECT_FALSE(S->Dragging());

    // Over a bar the splitter is hot, over a pane not; Locked keeps it cold.
    S->SetStyle(oxsWin97);
    const TRect V2 = S->VertBar();
    InputMouseMove(At(S, V2.Left + 1, 100));
    Pump();
    EXPECT_TRUE(S->Hot());
    InputMouseMove(At(A, 20, 20));
    Pump();
    EXPECT_FALSE(S->Hot());
    S->SetLocked(true);
    InputMouseMove(At(S, V2.Left + 1, 100));
    Pump();
    EXPECT_FALSE(S->Hot());
}

// Caption bands take their size from the top or the left of the pane; the close box hides the pane;
// a pane dragged by its band onto another pane takes its place, and a splitter holding four panes takes
// none from elsewhere while one holding three does.
TEST_F(Controls, SplitPaneCaptionBandsCloseBoxAndDocking) {
    auto* S = Make<ToxSplit>(0, 0, 400, 300);
    S->SetStyle(oxsPlain);
    S->SetBarWidth(4);
    S->SetPositionX(200);
    auto* A = PaneIn(S);
    auto* B = PaneIn(S);
    Pump();
    EXPECT_EQ(A->ClientHeight(), 300);

    struct TCase {
        ToxsCaptionStyle Style;
        ToxsOrientation Side;
        int Size;
    } Cases[] = {{oxsGrabBar, oxsHorz, 11}, {oxsGrabBar, oxsVert, 11},
                 {oxsTitlebar, oxsHorz, GetSystemMetrics(SM_CYSMCAPTION)},
                 {oxsTitlebar, oxsVert, GetSystemMetrics(SM_CYSMCAPTION)}};
    for (const TCase& C : Cases) {
        A->SetCaptionStyle(C.Style);
        A->SetCaptionOrientation(C.Side);
        Pump();
        SCOPED_TRACE(int(C.Style) * 10 + int(C.Side));
        EXPECT_EQ(A->CaptionSize(), C.Size);
        EXPECT_EQ(A->ClientHeight(), C.Side == oxsHorz ? 300 - C.Size : 300);
        EXPECT_EQ(A->ClientWidth(), C.Side == oxsVert ? 200 - C.Size : 200);
        const TRect Box = A->CloseBoxRect();
        EXPECT_EQ(Box.Width(), C.Size - 2);
        EXPECT_EQ(Box.Height(), C.Size - 2);
        // The close box sits at the band's far end: right of the top band, top of the left one.
        if (C.Side == oxsHorz) EXPECT_EQ(Box.Right, 199);
        else EXPECT_EQ(Box.Top, 1);
    }
    // The title bar in the caption colour, its text in the caption font.
    A->SetCaption("Lista");
    A->SetCaptionOrientation(oxsHorz);
    A->Repaint();
    Pump();
    {
        HDC Dc = GetWindowDC(A->Handle());
        EXPECT_EQ(GetPixel(Dc, 0, 0), COLORREF(ColorToRGB(clActiveCaption)));
        ReleaseDC(A->Handle(), Dc);
    }
    // Not in a splitter: no band.
    auto* Loose = Make<ToxScrollPane>(410, 0, 80, 60);
    Loose->SetCaptionStyle(oxsTitlebar);
    Pump();
    EXPECT_EQ(Loose->CaptionSize(), 0);
    EXPECT_EQ(Loose->ClientHeight(), 60);

    // A press on the close box released elsewhere keeps the pane; a click hides it, the other takes all.
    auto ScreenOfBox = [&](ToxScrollPane* P) {
        TRect W;
        GetWindowRect(P->Handle(), &W);
        const TRect Box = P->CloseBoxRect();
        return TPoint(W.Left + (Box.Left + Box.Right) / 2, W.Top + (Box.Top + Box.Bottom) / 2);
    };
    const TPoint Close = ScreenOfBox(A);
    InputMouseMove(Close);
    InputMouseButton(TTestButton::Left, true, Close);
    Pump();
    InputMouseMove(At(B, 50, 50));
    InputMouseButton(TTestButton::Left, false, At(B, 50, 50));
    Pump();
    EXPECT_TRUE(A->Visible());
    InputMouseMove(Close);
    InputMouseButton(TTestButton::Left, true, Close);
    InputMouseButton(TTestButton::Left, false, Close);
    Pump();
    EXPECT_FALSE(A->Visible());
    EXPECT_EQ(B->BoundsRect(), TRect(0, 0, 400, 300));
    A->SetVisible(true);
    A->SetCloseBox(false);
    Pump();
    EXPECT_TRUE(IsRectEmpty(A->CloseBoxRect()));

    // Docking: A dragged by its band onto B takes B's place.
    auto Drag = [&](TPoint From, TPoint To) {
        InputMouseMove(From);
        InputMouseButton(TTestButton::Left, true, From);
        Pump();
        InputMouseMove(TPoint(From.X + 10, From.Y + 10));
        Pump();
        InputMouseMove(To);
        Pump();
        InputMouseButton(TTestButton::Left, false, To);
        Pump();
    };
    auto BandPoint = [&](ToxScrollPane* P) {
        TRect W;
        GetWindowRect(P->Handle(), &W);
        const TRect Band = P->CaptionRect();
        return TPoint(W.Left + Band.Left + 20, W.Top + Band.Top + Band.Height() / 2);
    };
    // A click on the band (no move) drags nothing.
    InputMouseMove(BandPoint(A));
    InputMouseButton(TTestButton::Left, true, BandPoint(A));
    InputMouseButton(TTestButton::Left, false, BandPoint(A));
    Pump();
    EXPECT_EQ(A->PaneIndex(), 0);
    EXPECT_TRUE(A->Visible());
    Drag(BandPoint(A), At(B, 100, 150));
    EXPECT_EQ(A->PaneIndex(), 1);
    EXPECT_EQ(B->PaneIndex(), 0);
    EXPECT_EQ(B->BoundsRect().Left, 0);
    EXPECT_EQ(A->BoundsRect().Left, 204);
    // Dropped outside any splitter: nothing changes (panes do not float).
    Drag(BandPoint(A), At(Loose, 20, 20));
    EXPECT_EQ(A->Splitter(), S);
    EXPECT_EQ(A->PaneIndex(), 1);

    // From a second splitter: taken while S holds three, refused once it holds four.
    auto* S2 = Make<ToxSplit>(0, 305, 400, 60);
    S2->SetStyle(oxsPlain);
    S2->SetPositionX(200);
    S2->SetPositionY(20);
    auto* C = PaneIn(S2);
    auto* D = PaneIn(S2);
    auto* E = PaneIn(S2);
    for (ToxScrollPane* P : {C, D, E}) P->SetCaptionStyle(oxsGrabBar);
    PaneIn(S);  // a third pane
    S->SetOrientation(oxsVert);
    S->SetPositionY(150);
    Pump();
    ASSERT_EQ(S->PaneCount(), 3);
    Drag(BandPoint(C), At(B, 20, 20));
    EXPECT_EQ(C->Splitter(), S);  // three held: taken, at B's place
    EXPECT_EQ(C->PaneIndex(), 0);
    EXPECT_EQ(S->PaneCount(), 4);
    EXPECT_EQ(S2->PaneCount(), 2);
    Drag(BandPoint(D), At(B, 20, 20));
    EXPECT_EQ(D->Splitter(), S2);  // four held: refused
    EXPECT_EQ(S->PaneCount(), 4);
    // Not a dock site: refused too.
    S2->SetDockSite(false);
    Drag(BandPoint(C), At(D, 20, 20));
    EXPECT_EQ(C->Splitter(), S);
}

// ---- Tab sets ----

TEST_F(Controls, TabSetHintsSelectionAndMargins) {
    auto* T = Make<TQVTabSet>(0, 300, 400, 21);
    T->Tabs()->Add("A|alpha");
    T->Tabs()->Add("B");
    T->Tabs()->Add("C");
    EXPECT_EQ(T->Tabs()->Hint(0), "alpha");
    EXPECT_EQ(T->Tabs()->Hint(1), "B");
    EXPECT_EQ(T->Tabs()->Caption(0), "A");

    T->SetTabIndex(0);
    T->GetTabObject(1)->Enabled = false;
    T->SetTabIndex(1);
    EXPECT_EQ(T->TabIndex(), 2);  // the next selectable
    T->SetTabIndex(0);
    T->GetTabObject(2)->Enabled = false;
    T->SetTabIndex(2);
    EXPECT_EQ(T->TabIndex(), 0);  // nothing selectable but the current one: no change
    T->GetTabObject(1)->Enabled = true;
    T->SetTabIndex(2);
    EXPECT_EQ(T->TabIndex(), 1);  // the one before when none follows

    // A refused change keeps the tab.
    T->OnChange = [](TObject*, Integer, bool& Allow) { Allow = false; };
    T->SetTabIndex(0);
    EXPECT_EQ(T->TabIndex(), 1);
    T->OnChange = TChangeTabEvent();

    T->SetStyle(qtsStandard);
    T->SetMargin(2);
    EXPECT_EQ(T->Margin(), 9);
    T->SetStyle(qtsEnhanced);
    T->SetMargin(2);
    EXPECT_EQ(T->Margin(), 4);
    T->SetStyle(qtsFlat);
    T->SetMargin(0);
    EXPECT_EQ(T->Margin(), 1);

    // A click on a tab selects it.
    T->GetTabObject(2)->Enabled = true;
    T->Layout();
    const TRect R = T->TabRect(2);
    Click(T, (R.Left + R.Right) / 2, 8);
    EXPECT_EQ(T->TabIndex(), 2);
}

TEST_F(Controls, TabSetDeletingAndDragging) {
    auto* T = Make<TQVTabSet>(0, 300, 400, 21);
    for (const char* S : {"A", "B", "C"}) T->Tabs()->Add(S);
    for (int I = 0; I < 3; ++I) T->GetTabObject(I)->Predefined = false;
    int Clicks = 0;
    T->OnClick = [&](TObject*) { ++Clicks; };
    T->SetTabIndex(2);
    Clicks = 0;
    Answer = IDYES;
    EXPECT_TRUE(T->DeleteTab(2));
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].contains("'C'"));
    EXPECT_EQ(T->TabIndex(), 1);  // the new last tab
    EXPECT_GE(Clicks, 1);

    // A predefined tab stays and the answer says so.
    T->GetTabObject(0)->Predefined = true;
    EXPECT_FALSE(T->DeleteTab(0));
    ASSERT_EQ(Boxes.size(), 2);
    EXPECT_EQ(Boxes[1], "Predefiniowana zakładka 'A' nie może być usunięta.");
    EXPECT_EQ(T->Tabs()->Count(), 2);
    // No from the question keeps the tab too; a handler can switch the question off.
    Answer = IDNO;
    EXPECT_FALSE(T->DeleteTab(1));
    EXPECT_EQ(T->Tabs()->Count(), 2);
    T->OnDeleteTab = [](TObject*, Integer, bool&, bool& Show) { Show = false; };
    EXPECT_TRUE(T->DeleteTab(1));
    EXPECT_EQ(Boxes.size(), 3u);
    EXPECT_EQ(T->Tabs()->Count(), 1);

    // Dragging with customizing allowed.
    T->Tabs()->Add("X");
    T->Tabs()->Add("Y");
    T->SetAllowCustomizing(true);
    T->Layout();
    auto Drag = [&](Integer From, TPoint To) {
        const TRect R = T->TabRect(From);
        const TPoint P0 = At(T, (R.Left + R.Right) / 2, 8);
        InputMouseMove(P0);
        InputMouseButton(TTestButton::Left, true, P0);
        Pump();
        const TPoint Mid(P0.X + 1, P0.Y);
        InputMouseMove(Mid);
        Pump();
        InputMouseMove(To);
        Pump();
        InputMouseButton(TTestButton::Left, false, To);
        Pump();
    };
    // Tab 0 dropped on tab 1: nothing moves.
    const TRect R1 = T->TabRect(1);
    Drag(0, At(T, (R1.Left + R1.Right) / 2, 8));
    EXPECT_EQ(T->Tabs()->Strings(0), "A");
    // Dropped after the last tab: to the end.
    T->Layout();
    Drag(0, At(T, 390, 8));
    EXPECT_EQ(T->Tabs()->Strings(2), "A");
    EXPECT_EQ(T->Tabs()->Strings(0), "X");
    EXPECT_EQ(T->TabIndex(), 2);
}

// The dithered background beside the tabs: every other pixel white, in a checker, the rest the
// background colour.
TEST_F(Controls, TabSetBackgroundIsDitheredWithWhite) {
    auto* T = Make<TQVTabSet>(0, 300, 240, 21);
    T->Tabs()->Add(QStringLiteral("A"));
    T->Tabs()->Add(QStringLiteral("B"));
    T->SetTabIndex(0);
    T->SetBackgroundColor(TColor(0x00336699));
    Pump();
    const QImage* Img = GetWindowImage(T->Handle());
    ASSERT_TRUE(Img);
    const int Left = T->TabRect(1).Right + 8;
    ASSERT_LT(Left, 200);
    const QRgb White = qRgb(255, 255, 255), Background = qRgb(0x99, 0x66, 0x33);
    const int Phase = (Left + 4 + (Img->pixel(Left, 4) == White ? 0 : 1)) % 2;
    int Whites = 0;
    for (int Y = 4; Y < 18; ++Y)
        for (int X = Left; X < 230; ++X) {
            const QRgb P = Img->pixel(X, Y);
            if ((X + Y) % 2 == Phase) {
                ASSERT_EQ(P, White) << X << "," << Y;
                ++Whites;
            } else {
                ASSERT_EQ(P, Background) << X << "," << Y;
            }
        }
    EXPECT_GT(Whites, 100);
}

// A tab dragged beyond the strip's end scrolls it one tab at most every 400 ms.
TEST_F(Controls, TabDraggedOffTheEndScrollsOncePerPeriod) {
    auto* T = Make<TQVTabSet>(0, 300, 200, 21);
    for (int I = 0; I < 12; ++I) T->Tabs()->Add(QStringLiteral("Zakładka %1").arg(I));
    T->SetAllowCustomizing(true);
    T->SetTabIndex(0);
    T->Layout();
    const TRect R = T->TabRect(0);
    const TPoint P0 = At(T, (R.Left + R.Right) / 2, 8);
    InputMouseMove(P0);
    InputMouseButton(TTestButton::Left, true, P0);
    Pump();
    InputMouseMove(TPoint(P0.X + 1, P0.Y));
    Pump();
    auto Outside = [&](int DX) {
        InputMouseMove(At(T, 200 + DX, 8));
        Pump();
    };
    Outside(10);
    EXPECT_EQ(T->FirstIndex(), 1);
    Outside(12);
    AdvanceClock(399);
    Outside(14);
    EXPECT_EQ(T->FirstIndex(), 1);  // within the period
    AdvanceClock(1);
    Pump();
    Outside(16);
    EXPECT_EQ(T->FirstIndex(), 2);
    AdvanceClock(400);
    Pump();
    Outside(18);
    EXPECT_EQ(T->FirstIndex(), 3);
    InputKeyPress(VK_ESCAPE);
    const TPoint Back = At(T, 100, 8);
    InputMouseMove(Back);
    InputMouseButton(TTestButton::Left, false, Back);
    Pump();
}

// ---- Popup list ----

class TRecorder : public TObject {
public:
    std::vector<String> Texts;
    void SetText(TObject*, const String& T) { Texts.push_back(T); }
    TSetTextEvent Event() {
        TSetTextEvent E;
        E.Bind(this, &TRecorder::SetText);
        return E;
    }
};

TLookUp* MakeLookUp(TComponent* Owner, int N, bool EditRow = false) {
    auto* L = new TLookUp(Owner);
    for (int I = 0; I < N; ++I) {
        TLookUpItem* It = L->Items()->Add();
        It->SetCaption(I == 1 ? QStringLiteral("&Druga|pozycja") : QStringLiteral("Pozycja %1").arg(I));
        It->SetId(100 + I);
        It->SetIdStr(QStringLiteral("P%1").arg(I));
    }
    L->SetAddEditItem(EditRow);
    return L;
}

TEST_F(Controls, PopupGridAndPlacement) {
    TLookUpGridInput In;
    In.Count = 40;
    In.CellWidth = 80;
    In.CellHeight = 18;
    In.OwnerRect = TRect(100, 600, 200, 621);
    In.ScreenWidth = 1024;
    In.ScreenHeight = 768;
    // A wide grid with more room above than below: the space above, (600 - 4) / 18 rows, 2 columns.
    TLookUpGrid G = CalcLookUpGrid(In);
    EXPECT_EQ(G.Columns, 2);
    EXPECT_EQ(G.Rows, 20);
    // A grid higher than wide stays below: (768 - 621 - 4) / 18 = 7 rows, 6 columns.
    In.CellWidth = 20;
    G = CalcLookUpGrid(In);
    EXPECT_EQ(G.Columns, 6);
    EXPECT_EQ(G.Rows, 7);
    // A list wider than the screen takes the whole height.
    In.CellWidth = 400;
    In.Count = 200;
    G = CalcLookUpGrid(In);
    EXPECT_EQ(G.Columns, 5);  // 200 items in (768 - 4) / 18 = 42 rows, then spread over 5 columns
    EXPECT_EQ(G.Rows, 40);
    // No items: the initial 100 by 100.
    In.Count = 0;
    G = CalcLookUpGrid(In);
    EXPECT_EQ(G.Width, 100);
    EXPECT_EQ(G.Height, 100);

    EXPECT_EQ(PlaceUnder(TRect(1000, 100, 1020, 120), TSize(80, 50), 1024, 768), TPoint(944, 120));
    EXPECT_EQ(PlaceUnder(TRect(100, 740, 200, 760), TSize(80, 50), 1024, 768), TPoint(120, 690));
    EXPECT_EQ(PlaceUnder(TRect(100, 10, 200, 30), TSize(80, 760), 1024, 768), TPoint(220, 0));
}

TEST_F(Controls, PopupListKeysMouseAndReturnKinds) {
    TRecorder Rec;
    TLookUp* L = MakeLookUp(Form, 4);
    auto* Owner = Make<TEdit>(10, 10, 120, 21);
    Owner->SetFocus();
    Pump();

    L->PullDown(Owner, rsCaption, Rec.Event());
    Pump();
    TCustomLookUpList* P = ActivePopupList();
    ASSERT_NE(P, nullptr);
    EXPECT_TRUE(P->Visible());
    EXPECT_EQ(P->GetItemText(1), "Druga|pozycja");  // no '&'
    InputKeyPress('A', U'a');  // a letter leaves it open
    Pump();
    EXPECT_EQ(ActivePopupList(), P);
    InputKeyPress(VK_RETURN);  // no hot item: nothing
    Pump();
    EXPECT_EQ(ActivePopupList(), P);
    ChooseByKeys(2);
    EXPECT_EQ(ActivePopupList(), nullptr);
    ASSERT_EQ(Rec.Texts.size(), 1u);
    EXPECT_EQ(Rec.Texts[0], "Druga");  // the caption up to '|'

    struct TCase {
        TReturnStr Kind;
        const char* Text;
    } Cases[] = {{rsHint, "pozycja"}, {rsId, "101"}, {rsIdStr, "P1"}};
    for (const TCase& C : Cases) {
        L->PullDown(Owner, C.Kind, Rec.Event());
        Pump();
        P = ActivePopupList();
        ASSERT_NE(P, nullptr);
        // The mouse: over the second cell, then a click.
        const TRect R(1, 1 + P->Grid().Rows > 1 ? 0 : 0, 0, 0);
        (void)R;
        const TPoint Cell = P->ClientToScreen(TPoint(5, 1 * 18 + 5));
        InputMouseMove(Cell);
        Pump();
        ASSERT_EQ(P->HotIndex(), 1);
        InputMouseButton(TTestButton::Left, true, Cell);
        InputMouseButton(TTestButton::Left, false, Cell);
        Pump();
        EXPECT_EQ(Rec.Texts.back(), C.Text) << int(C.Kind);
        EXPECT_EQ(ActivePopupList(), nullptr);
    }

    // Escape closes without a choice; a click outside closes and reaches the window clicked.
    const size_t Before = Rec.Texts.size();
    L->PullDown(Owner, rsCaption, Rec.Event());
    Pump();
    InputKeyPress(VK_ESCAPE);
    Pump();
    EXPECT_EQ(ActivePopupList(), nullptr);
    auto* B = Make<TButton>(300, 300, 80, 25);
    int Clicked = 0;
    B->OnClick = [&](TObject*) { ++Clicked; };
    L->PullDown(Owner, rsCaption, Rec.Event());
    Pump();
    Click(B, 5, 5);
    EXPECT_EQ(ActivePopupList(), nullptr);
    EXPECT_EQ(Clicked, 1);
    EXPECT_EQ(Rec.Texts.size(), Before);
}

TEST_F(Controls, PopupEditRowOutlivesItsOwnCallback) {
    TRecorder Rec;
    TLookUp* L = MakeLookUp(Form, 2, true);
    auto* Owner = Make<TEdit>(10, 10, 120, 21);
    int Edits = 0;
    // The editor takes the activation: the hooks close the list while the editor still runs.
    L->OnEditItems = [&](TObject*, TSetTextEvent OnSetText) {
        ++Edits;
        auto* Dialog = new TForm(Application, TCustomForm::TCreateNew{});
        Dialog->AfterConstruction();
        Dialog->Show();
        Pump();
        FreeObject(Dialog);
        Pump();
        OnSetText(nullptr, "nowa");
    };
    L->PullDown(Owner, rsCaption, Rec.Event());
    Pump();
    TCustomLookUpList* P = ActivePopupList();
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(P->Count(), 3);
    EXPECT_EQ(P->GetItemText(2), "Edytuj");
    ChooseByKeys(3);
    EXPECT_EQ(Edits, 1);
    EXPECT_EQ(ActivePopupList(), nullptr);
    ASSERT_EQ(Rec.Texts.size(), 1u);
    EXPECT_EQ(Rec.Texts[0], "nowa");
}

// Choosing in the list of an actions lookup gives the caption and runs the row's action once; the custom
// row of a colour lookup with RGB colours opens the colour choice and gives no text itself.
TEST_F(Controls, PopupListRunsActionsAndOpensTheCustomColour) {
    TRecorder Rec;
    auto* Owner = Make<TEdit>(10, 10, 120, 21);
    auto* List = new TActionList(Form);
    auto* Zoom = new TAction(Form);
    Zoom->SetCaption(QStringLiteral("Powiększ"));
    Zoom->SetActionList(List);
    int Runs = 0;
    Zoom->OnExecute = [&](TObject*) { ++Runs; };
    auto* Pan = new TAction(Form);
    Pan->SetCaption(QStringLiteral("Przesuń"));
    Pan->SetActionList(List);
    int Pans = 0;
    Pan->OnExecute = [&](TObject*) { ++Pans; };
    auto* L = new TActionsLookUp(Form);
    for (TCustomAction* A : std::initializer_list<TCustomAction*>{Zoom, Pan}) {
        auto* C = new TActionContainer(Form);
        C->SetAction(A);
        C->SetParentComponent(L);
    }
    L->PullDown(Owner, rsCaption, Rec.Event());
    Pump();
    ASSERT_NE(ActivePopupList(), nullptr);
    ChooseByKeys(2);
    EXPECT_EQ(ActivePopupList(), nullptr);
    ASSERT_EQ(Rec.Texts.size(), 1u);
    EXPECT_EQ(Rec.Texts[0], QString::fromUtf8("Przesuń"));
    EXPECT_EQ(Pans, 1);
    EXPECT_EQ(Runs, 0);

    auto* Colors = new TColorLookUp(Form);
    int Dialogs = 0;
    Colors->OnEditItems = [&](TObject*, TSetTextEvent) { ++Dialogs; };
    for (bool Rgb : {true, false}) {
        Colors->SetRGBColors(Rgb);
        Rec.Texts.clear();
        Colors->PullDown(Owner, rsCaption, Rec.Event());
        Pump();
        ASSERT_NE(ActivePopupList(), nullptr);
        const int Last = Colors->GetCount() - 1;
        ChooseByKeys(Last + 1);
        EXPECT_EQ(ActivePopupList(), nullptr) << Rgb;
        EXPECT_EQ(Dialogs, 1) << Rgb;  // only the custom row with RGB colours
        EXPECT_EQ(Rec.Texts.size(), Rgb ? 0u : 1u) << Rgb;
    }

    // A list on a form (read from its resource) follows the enabled state of its actions every 100 ms.
    auto* Embedded = static_cast<TLookUpList*>(
        ReadComponentFromText(QStringLiteral("object LL: TLookUpList\nend\n"), new TLookUpList(Form)));
    Embedded->SetParent(Form);
    Embedded->SetBounds(200, 200, 150, 80);
    Embedded->SetLookUp(L);
    Pump();
    EXPECT_TRUE(Embedded->Refreshing());
    bool Allowed = false;
    Zoom->OnUpdate = [&](TObject*) { Zoom->SetEnabled(Allowed); };
    ASSERT_TRUE(L->Container(0)->CachedEnabled());
    AdvanceClock(99);
    Pump();
    EXPECT_TRUE(L->Container(0)->CachedEnabled());
    AdvanceClock(1);
    Pump();
    EXPECT_FALSE(L->Container(0)->CachedEnabled());
    Allowed = true;
    AdvanceClock(100);
    Pump();
    EXPECT_TRUE(L->Container(0)->CachedEnabled());
    // A popup list of the same lookup does not poll.
    L->PullDown(Owner, rsCaption, Rec.Event());
    Pump();
    auto* Popup = dynamic_cast<TLookUpList*>(ActivePopupList());
    ASSERT_NE(Popup, nullptr);
    EXPECT_FALSE(Popup->Refreshing());
    InputKeyPress(VK_ESCAPE);
    Pump();
}

namespace {
// A catalogue lookup as far as the list and the actions see it: it remembers the last choice.
class TRememberingLookUp : public TLookUp {
public:
    using TLookUp::TLookUp;
    TCatalogBase* GetCatalog() const override { return Cat; }
    void SetLastChoice(const String& Text) override { Last = Text; }
    String LastChoice() const override { return Last; }
    Integer LastChoiceType() override { return LastType; }
    TCatalogBase* Cat = nullptr;
    String Last;
    Integer LastType = -1;
};
}  // namespace

// A catalogue lookup keeps the text chosen in its list; an action taking it starts from that choice.
TEST_F(Controls, CatalogueLookUpRemembersTheChoiceForActions) {
    auto* L = new TRememberingLookUp(Form);
    L->Cat = new TTestCatalog(Form);
    for (int I = 0; I < 3; ++I) {
        TLookUpItem* It = L->Items()->Add();
        It->SetCaption(QStringLiteral("Blok %1").arg(I));
        It->SetId(200 + I);
    }
    L->Last = QStringLiteral("Blok 2");
    L->LastType = 202;
    auto* A = new TLookUpAction(Form);
    int Runs = 0;
    A->OnExecute = [&](TObject*) { ++Runs; };
    A->SetLookUp(L);
    EXPECT_EQ(A->Symbol(), "Blok 2");
    EXPECT_EQ(A->GetItemType(), 202);
    // Without a catalogue the lookup is an ordinary one: the action starts from nothing chosen.
    L->Cat = nullptr;
    auto* B = new TLookUpAction(Form);
    B->SetLookUp(L);
    EXPECT_EQ(B->Symbol(), "");
    EXPECT_EQ(B->GetItemType(), 200);
    L->Cat = new TTestCatalog(Form);

    auto* Owner = Make<TEdit>(10, 10, 120, 21);
    A->PullDown(Owner);
    Pump();
    ASSERT_NE(ActivePopupList(), nullptr);
    ChooseByKeys(2);
    EXPECT_EQ(L->Last, "Blok 1");
    EXPECT_EQ(A->GetItemType(), 201);
    EXPECT_EQ(Runs, 1);
}

// ---- Lookup boxes ----

TEST_F(Controls, LookUpComboEditRowAndUnknownText) {
    TLookUp* L = MakeLookUp(Form, 3, true);
    auto* C = Make<TLookUpComboBox>(10, 10, 150, 21);
    C->SetLookUp(L);
    ASSERT_EQ(C->Items()->Count(), 4);
    EXPECT_EQ(C->Items()->Strings(3), "Edytuj");
    EXPECT_FALSE(C->CheckSelection(false));
    EXPECT_TRUE(Boxes.isEmpty());

    C->SetItemIndex(0);
    int Edits = 0;
    L->OnEditItems = [&](TObject*, TSetTextEvent) { ++Edits; };
    C->SetItemIndex(3);
    SendMessage(Form->Handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), LPARAM(C->Handle()));
    Pump();
    EXPECT_EQ(Edits, 1);
    EXPECT_NE(C->ItemIndex(), 3);  // never the edit row

    TLookUp* Plain = MakeLookUp(Form, 3);
    auto* L2 = Make<TLookUpListBox>(10, 50, 150, 80);
    L2->SetLookUp(Plain);
    EXPECT_EQ(L2->Items()->Count(), 3);
    EXPECT_FALSE(L2->CheckSelection(false));
    L2->SetItemIndex(1);
    EXPECT_TRUE(L2->CheckSelection(false));
}

// ---- Pull-downs ----

namespace {
// A pull-down form with two rows of its own, counting their clicks and telling when it is gone.
class TTwoRowPullDown : public TPullDownForm {
public:
    TTwoRowPullDown(TComponent* Owner, std::vector<int>& Picks, bool& Gone)
        : TPullDownForm(Owner, TCreateNew{}), FGone(Gone) {
        SetBorderStyle(bsNone);
        SetBounds(0, 0, 120, 60);
        for (int I = 0; I < 2; ++I) {
            Rows[I] = new TSpeedButton(this);
            Rows[I]->SetParent(this);
            Rows[I]->SetBounds(2, 2 + 28 * I, 116, 26);
            Rows[I]->OnClick = [&Picks, I](TObject*) { Picks.push_back(I); };
        }
    }
    ~TTwoRowPullDown() override { FGone = true; }
    TSpeedButton* Rows[2] = {};

private:
    bool& FGone;
};
}  // namespace

// The form pulled down by a press on its button takes the mouse: dragged into the form while held and
// released on a row, the row clicks once and the form goes, the button is not clicked again. A release
// on the button keeps the form; then a click on a row picks it, a press elsewhere closes the form and
// reaches the control there, and a release on the form's frame after the mouse was over it closes it.
TEST_F(Controls, PullDownFormTakesTheHeldMouseFromItsButton) {
    auto* B = Make<TPullDownSBtn>(10, 10, 25, 25);
    auto* Other = Make<TEdit>(200, 200, 120, 21);
    int Clicks = 0;
    std::vector<int> Picks;
    bool Gone = true;
    TTwoRowPullDown* F = nullptr;
    B->OnClick = [&](TObject*) { ++Clicks; };
    B->OnPullDown = [&](TObject*, TSetTextEvent, const String&, Integer, Integer, Integer, Integer) {
        Gone = false;
        F = new TTwoRowPullDown(B, Picks, Gone);
        F->AfterConstruction();
        F->Show();
    };
    const TPoint P = At(B, 5, 5);
    // Pulls the form down, at once or after the hold delay.
    auto PressOnTheButton = [&](bool Quick) {
        B->QuickPullDown = Quick;
        InputMouseMove(P);
        InputMouseButton(TTestButton::Left, true, P);
        Pump();
        if (!Quick) {
            EXPECT_TRUE(Gone);
            AdvanceClock(PullDownDelay);
            Pump();
        }
    };

    for (bool Quick : {true, false}) {
        SCOPED_TRACE(Quick ? "quick" : "held");
        Clicks = 0;
        Picks.clear();
        PressOnTheButton(Quick);
        ASSERT_FALSE(Gone);
        EXPECT_EQ(Clicks, 1);
        EXPECT_EQ(F->Left(), B->ClientToScreen(TPoint(0, 0)).X);  // below the button
        EXPECT_EQ(F->Top(), B->ClientToScreen(TPoint(0, B->Height())).Y);
        const TPoint Row1 = At(F->Rows[1], 20, 10);
        std::vector<TPoint> Moves;
        F->Rows[1]->OnMouseMove = [&](TObject*, TShiftState, int X, int Y) { Moves.push_back(TPoint(X, Y)); };
        InputMouseMove(At(F->Rows[0], 20, 10));
        Pump();
        InputMouseMove(Row1);
        Pump();
        EXPECT_EQ(Moves, std::vector<TPoint>{TPoint(20, 10)});  // passed on in the row's coordinates
        InputMouseButton(TTestButton::Left, false, Row1);
        Pump();
        EXPECT_EQ(Picks, std::vector<int>{1});
        EXPECT_TRUE(Gone);
        EXPECT_EQ(Clicks, 1);
        EXPECT_EQ(GetCapture(), HWND(nullptr));
    }

    Picks.clear();
    PressOnTheButton(true);
    InputMouseButton(TTestButton::Left, false, P);
    Pump();
    ASSERT_FALSE(Gone);
    EXPECT_TRUE(F->Visible());
    Click(F->Rows[0], 20, 10);
    EXPECT_EQ(Picks, std::vector<int>{0});
    EXPECT_TRUE(Gone);

    Picks.clear();
    PressOnTheButton(true);
    InputMouseButton(TTestButton::Left, false, P);
    Pump();
    const TPoint O = At(Other, 10, 10);
    InputMouseMove(O);
    InputMouseButton(TTestButton::Left, true, O);
    Pump();
    InputMouseButton(TTestButton::Left, false, O);
    Pump();
    EXPECT_TRUE(Gone);
    EXPECT_TRUE(Picks.empty());
    EXPECT_TRUE(Other->Focused());
    EXPECT_EQ(GetCapture(), HWND(nullptr));

    PressOnTheButton(true);
    InputMouseButton(TTestButton::Left, false, P);
    Pump();
    const TPoint Frame = F->ClientToScreen(TPoint(60, 57));
    InputMouseMove(Frame);
    Pump();
    InputMouseButton(TTestButton::Left, true, Frame);
    Pump();
    EXPECT_FALSE(Gone);
    InputMouseButton(TTestButton::Left, false, Frame);
    Pump();
    EXPECT_TRUE(Gone);
    EXPECT_TRUE(Picks.empty());
}

// A form pulled down from an edit: a click on a row picks it and the form goes; the edit has the focus
// again with its selection as it was.
TEST_F(Controls, PullDownFormOfAnEditGivesTheFocusBackWithTheSelection) {
    auto* E = Make<TEdit>(10, 10, 120, 21);
    E->SetText(QStringLiteral("abcdefgh"));
    E->SetFocus();
    E->SetSelStart(2);
    E->SetSelLength(3);
    Pump();
    std::vector<int> Picks;
    bool Gone = false;
    auto* F = new TTwoRowPullDown(E, Picks, Gone);
    F->AfterConstruction();
    F->Show();
    Pump();
    EXPECT_EQ(F->Top(), E->ClientToScreen(TPoint(0, E->Height())).Y);
    EXPECT_EQ(F->Left(), E->ClientToScreen(TPoint(E->Width() - F->Width(), 0)).X);  // right-aligned
    Click(F->Rows[1], 20, 10);
    Pump();
    EXPECT_EQ(Picks, std::vector<int>{1});
    EXPECT_TRUE(Gone);
    EXPECT_TRUE(E->Focused());
    EXPECT_EQ(E->SelStart(), 2);
    EXPECT_EQ(E->SelLength(), 3);
    EXPECT_EQ(GetCapture(), HWND(nullptr));

    // A form with a windowed control of its own stays down while that control takes the focus, and
    // still has the mouse: a press outside closes it.
    Gone = false;
    F = new TTwoRowPullDown(E, Picks, Gone);
    auto* Inner = new TEdit(F);
    Inner->SetParent(F);
    Inner->SetBounds(2, 2, 60, 20);
    Inner->SetTabOrder(0);
    F->AfterConstruction();
    F->Show();
    Pump();
    Inner->SetFocus();
    Pump();
    EXPECT_TRUE(F->Visible());
    EXPECT_EQ(GetCapture(), F->Handle());
    Click(Form, 300, 300);
    EXPECT_TRUE(Gone);
    EXPECT_EQ(GetCapture(), HWND(nullptr));
}

TEST_F(Controls, PullDownButtonHoldQuickAndSharedTimer) {
    auto* B = Make<TPullDownSBtn>(10, 10, 25, 25);
    auto* B2 = Make<TPullDownSBtn>(50, 10, 25, 25);
    int Clicks = 0, Pulls = 0, Pulls2 = 0;
    B->OnClick = [&](TObject*) { ++Clicks; };
    B->OnPullDown = [&](TObject*, TSetTextEvent, const String&, Integer, Integer, Integer, Integer) { ++Pulls; };
    B2->OnPullDown = [&](TObject*, TSetTextEvent, const String&, Integer, Integer, Integer, Integer) { ++Pulls2; };
    const TPoint P = At(B, 5, 5);
    InputMouseMove(P);
    InputMouseButton(TTestButton::Left, true, P);
    Pump();
    EXPECT_EQ(Clicks, 1);  // the click comes with the press
    AdvanceClock(150);
    InputMouseButton(TTestButton::Left, false, P);
    Pump();
    AdvanceClock(500);
    Pump();
    EXPECT_EQ(Pulls, 0);  // released before the delay: a click only

    InputMouseButton(TTestButton::Left, true, P);
    Pump();
    AdvanceClock(199);
    Pump();
    EXPECT_EQ(Pulls, 0);
    AdvanceClock(1);
    Pump();
    EXPECT_EQ(Pulls, 1);  // held: pulls down
    InputMouseButton(TTestButton::Left, false, P);
    Pump();

    // A second button pressed while the first is held takes the one timer.
    InputMouseButton(TTestButton::Left, true, P);
    Pump();
    const TPoint P2 = At(B2, 5, 5);
    B2->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(TPoint(5, 5)));
    AdvanceClock(300);
    Pump();
    EXPECT_EQ(Pulls, 1);
    EXPECT_EQ(Pulls2, 1);
    (void)P2;
    InputMouseButton(TTestButton::Left, false, P);
    B2->Perform(WM_LBUTTONUP, 0, PointToLParam(TPoint(5, 5)));
    Pump();

    B->QuickPullDown = true;
    Click(B, 5, 5);
    EXPECT_EQ(Pulls, 2);  // at once
}

TEST_F(Controls, PullDownActionTakesOverTheChoice) {
    struct TCase {
        bool Static;
        const char* Design;
        const char* Item;
        const char* Caption;
        const char* Hint;
    } Cases[] = {
        {true, "A|B", "C|D", "X", "A C|B D"},
        {true, "A", "C|D", "X", "A C|A D"},
        {true, "A|B", "C", "X", "A C|B C"},
        {true, "A", "C", "X", "A C"},
        {false, "A|B", "", "Kap", "Kap|Kap"},
        {false, "A|B", "opis", "Kap", "Kap|opis"},
        {false, "A|B", "K&a|op&is", "Kap", "Ka|opis"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(TCustomPullDownAction::ComposeHint(C.Static, C.Design, C.Item, C.Caption), C.Hint) << C.Item;

    TLookUp* L = MakeLookUp(Form, 3);
    auto* A = new TLookUpAction(Form);
    int Runs = 0;
    A->OnExecute = [&](TObject*) { ++Runs; };
    A->SetLookUp(L);
    EXPECT_EQ(A->GetItemType(), 100);  // the first item's Id before any choice
    A->SelectText(nullptr, "Pozycja 2");
    EXPECT_EQ(A->GetItemType(), 102);
    EXPECT_EQ(A->Caption(), "Pozycja 2");
    EXPECT_EQ(A->Hint(), "Pozycja 2|Pozycja 2");
    EXPECT_EQ(Runs, 1);
    A->SelectText(nullptr, "nic takiego");
    EXPECT_EQ(A->Symbol(), "");
    EXPECT_EQ(A->GetItemType(), 100);
    EXPECT_EQ(Runs, 2);  // executes also after a reset
}

TEST_F(Controls, PullDownTriangleAndPlacementOfThePopupForm) {
    const std::vector<TPoint> T = PullDownTriangle(TRect(0, 0, 23, 22));
    ASSERT_EQ(T.size(), 3u);
    EXPECT_EQ(T[0], TPoint(23 - 5, 21));  // b = round(22 / 4.5) = 5
    EXPECT_EQ(T[2], TPoint(22, 22 - 5));
    EXPECT_EQ(TPullDownForm::PlaceBelow(TRect(100, 740, 200, 760), TSize(150, 100), 1024, 768), TPoint(100, 640));
    EXPECT_EQ(TPullDownForm::PlaceBelow(TRect(950, 100, 1000, 120), TSize(150, 100), 1024, 768), TPoint(874, 120));
}

}  // namespace
