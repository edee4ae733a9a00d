// A dialog on the dialog base form whose record is bound to a test object, driven by input as the
// display delivers it on the settable clock: typing, formulas, stepping with limits, checking, the
// error look of invalid input, and the values reaching the object only when the record commits.
#include "BoundDialogFixture.h"

BEGIN_CLASS(TF_BoundDialog, TBar_Form)
    PUBLISHED_FIELD("L_Symbol", &TF_BoundDialog::L_Symbol)
    PUBLISHED_FIELD("L_Nel", &TF_BoundDialog::L_Nel)
    PUBLISHED_FIELD("U_Nel", &TF_BoundDialog::U_Nel)
    PUBLISHED_FIELD("T_L2", &TF_BoundDialog::T_L2)
    PUBLISHED_FIELD("E_Symbol", &TF_BoundDialog::E_Symbol)
    PUBLISHED_FIELD("E_Nel", &TF_BoundDialog::E_Nel)
    PUBLISHED_FIELD("E_L2", &TF_BoundDialog::E_L2)
    PUBLISHED_FIELD("CB_Visible", &TF_BoundDialog::CB_Visible)
    PUBLISHED_FIELD("M_Note", &TF_BoundDialog::M_Note)
    PUBLISHED_FIELD("CB_Typ", &TF_BoundDialog::CB_Typ)
    PUBLISHED_FIELD("LB_Kind", &TF_BoundDialog::LB_Kind)
    PUBLISHED_FIELD("CO_Count", &TF_BoundDialog::CO_Count)
    PUBLISHED_FIELD("LI_Grey", &TF_BoundDialog::LI_Grey)
    PUBLISHED_FIELD("XC_Portrait", &TF_BoundDialog::XC_Portrait)
    PUBLISHED_FIELD("RB_Landscape", &TF_BoundDialog::RB_Landscape)
    PUBLISHED_FIELD("RG_Steps", &TF_BoundDialog::RG_Steps)
    PUBLISHED_FIELD("CG_Level", &TF_BoundDialog::CG_Level)
    PUBLISHED_FIELD("PW_Symbol", &TF_BoundDialog::PW_Symbol)
    PUBLISHED_FIELD("PB_Symbol", &TF_BoundDialog::PB_Symbol)
    PUBLISHED_FIELD("TS_Pages", &TF_BoundDialog::TS_Pages)
    PUBLISHED_FIELD("SP_Parts", &TF_BoundDialog::SP_Parts)
    PUBLISHED_FIELD("P_Style", &TF_BoundDialog::P_Style)
    PUBLISHED_FIELD("P_Note", &TF_BoundDialog::P_Note)
    PUBLISHED_FIELD("E_Style", &TF_BoundDialog::E_Style)
    PUBLISHED_FIELD("T_Style", &TF_BoundDialog::T_Style)
    PUBLISHED_FIELD("PF_Style", &TF_BoundDialog::PF_Style)
    PUBLISHED_FIELD("LU_Types", &TF_BoundDialog::LU_Types)
    PUBLISHED_FIELD("PF_Typ", &TF_BoundDialog::PF_Typ)
    PUBLISHED_FIELD("DF_Kind", &TF_BoundDialog::DF_Kind)
    PUBLISHED_FIELD("PF_Count", &TF_BoundDialog::PF_Count)
    PUBLISHED_FIELD("PF_Grey", &TF_BoundDialog::PF_Grey)
    PUBLISHED_FIELD("PF_Portrait", &TF_BoundDialog::PF_Portrait)
    PUBLISHED_FIELD("PF_Landscape", &TF_BoundDialog::PF_Landscape)
    PUBLISHED_FIELD("DF_Steps", &TF_BoundDialog::DF_Steps)
    PUBLISHED_FIELD("PF_Level", &TF_BoundDialog::PF_Level)
    PUBLISHED_FIELD("B_OK", &TF_BoundDialog::B_OK)
    PUBLISHED_FIELD("B_Cancel", &TF_BoundDialog::B_Cancel)
    PUBLISHED_FIELD("R_Item", &TF_BoundDialog::R_Item)
    PUBLISHED_FIELD("PF_Symbol", &TF_BoundDialog::PF_Symbol)
    PUBLISHED_FIELD("PF_Nel", &TF_BoundDialog::PF_Nel)
    PUBLISHED_FIELD("PF_L2", &TF_BoundDialog::PF_L2)
    PUBLISHED_FIELD("PF_Visible", &TF_BoundDialog::PF_Visible)
    PUBLISHED_FIELD("DF_Note", &TF_BoundDialog::DF_Note)
    PUBLISHED_METHOD("OKClick", &TF_BoundDialog::OKClick)
    PUBLISHED_METHOD("SymbolPullDown", &TF_BoundDialog::SymbolPullDown)
    PUBLISHED_METHOD("PagesChange", &TF_BoundDialog::PagesChange)
END_CLASS

namespace {

// A drawing that fills its extents, in the preview's fixed colour when grayed.
class TTestDrawing : public TPictureDrawing {
public:
    explicit TTestDrawing(TRect E) : Extents(E) {}
    TRect GetExtents() override { return Extents; }
    void Paint(HDC Dc, double Units, const TPreviewPaint& Mode) override {
        ++Paints;
        LastUnits = Units;
        LastMode = Mode;
        HBRUSH B = CreateSolidBrush(Mode.Grayed ? COLORREF(Mode.FixedColor) : RGB(255, 0, 0));
        FillRect(Dc, &Extents, B);
        DeleteObject(B);
    }
    TRect Extents;
    int Paints = 0;
    double LastUnits = 0;
    TPreviewPaint LastMode;
};

// The drawing model's side: items by symbol.
class TTestPictures : public TPictureService {
public:
    TItemPicture FindItemPicture(TCatalogBase*, const String& Symbol) override {
        auto I = Items.find(Symbol);
        return I == Items.end() ? TItemPicture() : I->second;
    }
    std::map<String, TItemPicture> Items;
};

TEST_F(BoundDialog, ControlsShowTheLinkedObject) {
    EXPECT_EQ(F->E_Symbol->Text(), "ZAW-1");
    // Numbers come padded to the field's width; only trailing spaces go.
    EXPECT_EQ(F->E_Nel->Text(), "   3");
    EXPECT_EQ(F->E_L2->Text(), "   5,0");
    EXPECT_EQ(F->L_Symbol->Caption(), QString());  // labels draw the field's text
    EXPECT_FALSE(F->CB_Visible->Checked());
    EXPECT_EQ(F->CB_Visible->Caption(), "Widoczny");
    EXPECT_EQ(F->E_Symbol->Hint(), "Symbol elementu.|Symbol elementu w katalogu.");
    EXPECT_EQ(F->E_Nel->GetBtnStyle(), btnsSpin);

    TTestItem Other;
    Other.Symbol = "K2";
    Other.Nel = 7;
    Other.Visible = true;
    F->R_Item->SetLinkObject(&Other);
    EXPECT_EQ(F->E_Symbol->Text(), "K2");
    EXPECT_EQ(F->E_Nel->Text(), "   7");
    EXPECT_TRUE(F->CB_Visible->Checked());
    EXPECT_EQ(F->E_L2->Text(), "");  // an empty float shows nothing
}

// Every bound box, group and button shows the object, is driven by keys and clicks, and writes its value
// back only when OK commits the record.
TEST_F(BoundDialog, BoxesGroupsAndButtonsWriteOnlyOnCommit) {
    EXPECT_EQ(F->CB_Typ->ItemIndex(), 1);  // Id 7
    EXPECT_EQ(F->CO_Count->ItemIndex(), 1);
    EXPECT_EQ(F->LI_Grey->ItemIndex(), 0);
    EXPECT_EQ(F->CG_Level->GetChecked(), 1u);
    EXPECT_FALSE(F->XC_Portrait->Checked());
    EXPECT_FALSE(F->RB_Landscape->Checked());
    EXPECT_EQ(F->PW_Symbol->QVField(), F->PF_Symbol);

    F->CB_Typ->SetFocus();
    Pump();
    Key(VK_UP);
    EXPECT_EQ(F->CB_Typ->ItemIndex(), 0);  // Id 3
    F->LB_Kind->SetFocus();
    Pump();
    Key(VK_END);
    EXPECT_EQ(F->LB_Kind->ItemIndex(), 2);
    F->CO_Count->SetFocus();
    Pump();
    Key(VK_DOWN);
    EXPECT_EQ(F->CO_Count->ItemIndex(), 2);
    F->LI_Grey->SetFocus();
    Pump();
    Key(VK_DOWN);
    EXPECT_EQ(F->LI_Grey->ItemIndex(), 1);
    InputClick(F->CG_Level->Boxes(2)->Handle(), TPoint(3, 3));
    Pump();
    EXPECT_EQ(F->CG_Level->GetChecked(), 5u);
    InputClick(F->RG_Steps->Buttons(1)->Handle(), TPoint(5, 5));
    Pump();
    EXPECT_EQ(F->RG_Steps->ItemIndex(), 1);
    InputClick(F->XC_Portrait->Handle(), TPoint(5, 5));
    Pump();
    EXPECT_TRUE(F->XC_Portrait->Checked());
    InputClick(F->RB_Landscape->Handle(), TPoint(5, 5));
    Pump();
    EXPECT_TRUE(F->RB_Landscape->Checked());

    // Nothing reached the object or the record's own values yet.
    EXPECT_EQ(Item.Typ, 7);
    EXPECT_EQ(Item.Count, 1);
    EXPECT_EQ(Item.Grey, 0);
    EXPECT_EQ(Item.Level, 1);
    EXPECT_FALSE(Item.Portrait);
    EXPECT_FALSE(Item.Landscape);
    EXPECT_NE(F->DF_Steps->GetAsVariant().AsInteger(), 1);
    EXPECT_NE(F->DF_Kind->GetAsVariant().AsInteger(), 2);

    InputClick(F->B_OK->Handle(), TPoint(5, 5));
    Pump();
    ASSERT_EQ(F->Commits, 1);
    EXPECT_EQ(Item.Typ, 3);
    EXPECT_EQ(Item.Count, 2);
    EXPECT_EQ(Item.Grey, 1);
    EXPECT_EQ(Item.Level, 5);
    EXPECT_TRUE(Item.Portrait);
    EXPECT_TRUE(Item.Landscape);
    EXPECT_EQ(F->DF_Steps->GetAsVariant().AsInteger(), 1);
    EXPECT_EQ(F->DF_Kind->GetAsVariant().AsInteger(), 2);
}

TEST_F(BoundDialog, TypedValuesReachTheObjectOnlyOnCommit) {
    Retype(F->E_Symbol, "ABC");
    Retype(F->E_L2, "2*3");
    EXPECT_EQ(F->E_L2->Text(), "2*3");
    Key(VK_TAB);  // leaves the formula: the value shows, formatted; the formula stays
    EXPECT_EQ(F->E_L2->Text(), "   6,0");
    EXPECT_EQ(F->E_L2->Formula(), "2*3");
    EXPECT_EQ(F->E_L2->GetDisplayText(), "2*3");  // what the unfocused edit paints
    F->CB_Visible->SetFocus();
    Key(VK_SPACE, U' ');
    EXPECT_TRUE(F->CB_Visible->Checked());
    Retype(F->M_Note, "uwaga");

    EXPECT_EQ(Item.Symbol, "ZAW-1");
    EXPECT_EQ(Item.L2, 0.005);
    EXPECT_FALSE(Item.Visible);

    F->E_Symbol->SetFocus();
    Pump();
    F->E_L2->SetFocus();  // entering again shows the expression
    Pump();
    EXPECT_EQ(F->E_L2->Text(), "2*3");

    InputClick(F->B_OK->Handle(), TPoint(5, 5));
    Pump();
    EXPECT_EQ(F->Commits, 1);
    EXPECT_EQ(Item.Symbol, "ABC");
    EXPECT_DOUBLE_EQ(Item.L2, 0.006);
    EXPECT_EQ(Item.L2Formula, "2*3");
    EXPECT_TRUE(Item.Visible);
    EXPECT_EQ(F->DF_Note->Text(), "uwaga");
}

TEST_F(BoundDialog, InvalidInputShowsTheErrorLookAndBlocksTheCommit) {
    struct TCase {
        const char* Typed;
        const char* HintStart;
    } Cases[] = {
        {"abc", "Wprowadzona wielkość 'abc' nie jest liczbą"},
        {"25", "Wprowadzona wartość 25 nie mieści się w przedziale 1 .. 20."},
        {"0,5", "Wprowadzona wartość 0,5 nie mieści się w przedziale 1 .. 20."},
    };
    for (const TCase& C : Cases) {
        Retype(F->E_L2, C.Typed);
        Key(VK_TAB);
        SCOPED_TRACE(C.Typed);
        EXPECT_FALSE(F->E_L2->Valid());
        EXPECT_EQ(F->E_L2->Color(), clRed);
        EXPECT_TRUE(F->E_L2->ShowHint());
        EXPECT_TRUE(F->E_L2->Hint().startsWith(QString::fromUtf8(C.HintStart))) << F->E_L2->Hint().toStdString();
        EXPECT_TRUE(Boxes.isEmpty());  // leaving shows no box
    }
    // The limits themselves pass.
    for (const char* Edge : {"1", "20"}) {
        Retype(F->E_L2, Edge);
        Key(VK_TAB);
        EXPECT_TRUE(F->E_L2->Valid()) << Edge;
        EXPECT_EQ(F->E_L2->Color(), clWindow);
    }

    Retype(F->E_L2, "25");
    Key(VK_TAB);
    InputClick(F->B_OK->Handle(), TPoint(5, 5));
    Pump();
    EXPECT_EQ(F->Refusals, 1);
    EXPECT_EQ(F->Commits, 0);
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].contains("25")) << Boxes[0].toStdString();
    EXPECT_EQ(F->ActiveControl(), F->E_L2);  // the focus goes back to the invalid edit
    EXPECT_EQ(Item.L2, 0.005);

    // Entering restores the normal look.
    EXPECT_EQ(F->E_L2->Color(), clWindow);
}

TEST_F(BoundDialog, SpinButtonStepsWithTheLimitsOnTheClock) {
    TQVDBEdit* E = F->E_Nel;
    const TRect B = E->ButtonRect();
    ASSERT_EQ(B.Width(), EditButtonWidth);
    EXPECT_EQ(B.Right, E->ClientWidth());
    const TPoint Upper = ScreenOf(E, TPoint(B.Left + 5, 2));
    const TPoint Lower = ScreenOf(E, TPoint(B.Left + 5, E->ClientHeight() - 3));

    InputMouseMove(Upper);
    InputMouseButton(TTestButton::Left, true, Upper);
    Pump();
    auto Value = [&] { return E->Text().trimmed(); };
    EXPECT_EQ(Value(), "4");  // one step on the press
    EXPECT_EQ(E->PressedPart(), 1);
    AdvanceClock(199);
    Pump();
    EXPECT_EQ(Value(), "4");
    AdvanceClock(1);  // the first repeat at 200 ms
    Pump();
    EXPECT_EQ(Value(), "5");
    AdvanceClock(199);
    Pump();
    EXPECT_EQ(Value(), "5");
    AdvanceClock(1);  // then one step every 200 ms while held
    Pump();
    EXPECT_EQ(Value(), "6");
    AdvanceClock(200);
    Pump();
    EXPECT_EQ(Value(), "7");
    InputMouseButton(TTestButton::Left, false, Upper);
    Pump();
    EXPECT_EQ(E->PressedPart(), 0);
    EXPECT_FALSE(E->RepeatTimerRunning());
    AdvanceClock(1000);
    Pump();
    EXPECT_EQ(Value(), "7");

    // Up to the limit: 12 stays 12.
    for (int I = 0; I < 8; ++I) E->UpClick();
    EXPECT_EQ(Value(), "12");

    InputMouseMove(Lower);
    InputMouseButton(TTestButton::Left, true, Lower);
    InputMouseButton(TTestButton::Left, false, Lower);
    Pump();
    EXPECT_EQ(Value(), "11");

    // Arrow keys step too; down to the lower limit 1.
    E->SetFocus();
    Pump();
    for (int I = 0; I < 12; ++I) InputKeyPress(VK_DOWN);
    Pump();
    EXPECT_EQ(Value(), "1");
    EXPECT_EQ(Item.Nel, 3);  // nothing reached the object yet
}

TEST_F(BoundDialog, EnterInAnEditPressesTheDefaultButton) {
    Retype(F->E_Symbol, "XY");
    Key(VK_RETURN);
    Pump();
    EXPECT_EQ(F->Commits, 1);
    EXPECT_EQ(Item.Symbol, "XY");
    EXPECT_EQ(F->ModalResult(), mrOk);
}

TEST_F(BoundDialog, NumericEditsFormatRoundAndStep) {
    auto* N = new TNumEdit(F);
    N->SetParent(F);
    N->SetBounds(10, 200, 80, 21);
    EXPECT_EQ(N->Text(), "0");
    N->SetValue(1.234);
    EXPECT_EQ(N->Text(), "1,23");  // 2 decimals by default, any number (ValMin 0 > ValMax -1)
    N->SetValue(EmptyFloat);
    EXPECT_EQ(N->Text(), "");
    N->ValMin = 1;
    N->ValMax = 9999;
    N->UpClick();
    EXPECT_EQ(N->GetValue(), 1);  // from empty to the minimum
    N->SetValue(1.3);
    N->SetNumFP(0);
    N->SetValue(1.3);
    N->UpClick();
    EXPECT_EQ(N->Text(), "2");
    N->SetValue(9999);
    std::vector<TSoundRequest> Sounds;
    SetSoundHook([&](const TSoundRequest& R) { Sounds.push_back(R); });
    N->UpClick();
    SetSoundHook(nullptr);
    EXPECT_EQ(N->GetValue(), 9999);
    ASSERT_EQ(Sounds.size(), 1u);  // beyond the maximum: a beep
    EXPECT_TRUE(Sounds[0].Beep);

    // Integer kinds round halves away after the nudge: 2.5 shows 3, -2.5 shows -3.
    F->E_Nel->SetValue(2.5);
    EXPECT_EQ(F->E_Nel->Text(), "   3");
    F->E_Nel->SetValue(-2.5);
    EXPECT_EQ(F->E_Nel->Text(), "  -3");
}

TEST_F(BoundDialog, SetTextCallbacksReplaceOrInsert) {
    TQVDBEdit* E = F->E_Symbol;
    E->SetFocus();  // entering shows the formula: the texts below are set while focused
    Pump();
    E->SetText("abcdef");
    E->ReplaceText(nullptr, "X\tY");
    EXPECT_EQ(E->Text(), "X Y");
    E->SetText("abcdef");
    E->SetSelStart(3);
    E->SetSelLength(0);
    E->InsertText(nullptr, "12");
    EXPECT_EQ(E->Text(), "abc12def");
    EXPECT_EQ(E->SelStart(), 5);
    E->InsertText(nullptr, "   ");  // blank: only the focus
    EXPECT_EQ(E->Text(), "abc12def");
    EXPECT_TRUE(E->Focused());

    // Text after the caret is kept whole, also beyond 255 characters.
    const String Long(300, QLatin1Char('z'));
    E->SetMaxLength(0);
    E->SetText("a" + Long);
    E->SetSelStart(1);
    E->SetSelLength(0);
    E->InsertText(nullptr, "b");
    EXPECT_EQ(E->Text(), "ab" + Long);
}

}  // namespace

namespace {

// The bounding box of the pixels of colour Colour in the control, and every pixel's colour counted.
struct TPainted {
    TRect Box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    int Count = 0;
};
TPainted FindColour(TControl* C, COLORREF Colour) {
    TPainted R;
    auto* W = dynamic_cast<TWinControl*>(C);
    HDC Dc = GetDC(W->Handle());
    for (int Y = 0; Y < C->Height(); ++Y)
        for (int X = 0; X < C->Width(); ++X)
            if (GetPixel(Dc, X, Y) == Colour) {
                ++R.Count;
                R.Box = TRect(std::min(R.Box.Left, X), std::min(R.Box.Top, Y), std::max(R.Box.Right, X + 1),
                              std::max(R.Box.Bottom, Y + 1));
            }
    ReleaseDC(W->Handle(), Dc);
    return R;
}

// The bound picture window draws the block of the symbol in its field through the drawing interface:
// fitted and centred with a margin, at a fixed scale, grayed; a non-block item gives its description as
// hint, and with HideIfEmpty the window shows exactly while there is a drawing.
TEST_F(BoundDialog, PictureWindowDrawsTheSymbolsBlock) {
    auto* Cat = new TTestCatalog(F);
    TTestPictures Pictures;
    auto Wide = std::make_shared<TTestDrawing>(TRect(0, 0, 400, 200));
    auto Small = std::make_shared<TTestDrawing>(TRect(-10, -5, 10, 5));
    Pictures.Items["ZAW-1"] = TItemPicture{true, true, QString(), Wide};
    Pictures.Items["GRZ-2"] = TItemPicture{true, false, QStringLiteral("Grzejnik płytowy"), Small};
    Pictures.Items["OPIS"] = TItemPicture{true, false, QStringLiteral("Bez rysunku"), nullptr};
    SetPictureService(&Pictures);
    struct TReset {
        ~TReset() { SetPictureService(nullptr); }
    } Reset;
    F->PF_Symbol->SetCat(Cat);
    F->PF_Symbol->UpdateControls(false);
    TQVDBPictureWnd* P = F->PW_Symbol;
    P->Repaint();
    Pump();
    ASSERT_EQ(P->Picture(), Wide.get());
    ASSERT_GE(Wide->Paints, 1);
    EXPECT_EQ(P->Hint(), "");  // a block brings no hint

    // Fitted: 400 x 200 units into 92 x 82 pixels with a tenth to spare, centred.
    const double U = 400.0 / 92 * 1.1;
    EXPECT_NEAR(Wide->LastUnits, U, 1e-9);
    EXPECT_FALSE(Wide->LastMode.Grayed);
    TPainted Red = FindColour(P, RGB(255, 0, 0));
    EXPECT_NEAR(Red.Box.Width(), 400 / U, 1.5);
    EXPECT_NEAR(Red.Box.Height(), 200 / U, 1.5);
    EXPECT_LE(std::abs(Red.Box.Left - (P->Width() - Red.Box.Right)), 1);
    EXPECT_LE(std::abs(Red.Box.Top - (P->Height() - Red.Box.Bottom)), 1);
    // The frame in the border colour, the rest in the control's colour.
    EXPECT_EQ(FindColour(P, RGB(0, 0, 0)).Count, 2 * (P->Width() + P->Height()) - 4);
    const TPainted Face = FindColour(P, COLORREF(ColorToRGB(clBtnFace)));
    EXPECT_EQ(Face.Count + Red.Count + 2 * (P->Width() + P->Height()) - 4, P->Width() * P->Height());

    // A fixed scale of 100 %: one unit a pixel; 0 and negatives come as their size, 0 as 1.
    P->SetScale(-100);
    EXPECT_EQ(P->Scale(), 100);
    P->SetScale(0);
    EXPECT_EQ(P->Scale(), 1);
    P->SetScale(100);
    Retype(F->E_Symbol, "GRZ-2");
    Key(VK_TAB);
    F->R_Item->SetFieldData();  // the symbol reaches the field: the window follows it
    Pump();
    EXPECT_EQ(P->Picture(), Small.get());
    EXPECT_EQ(P->Hint(), QString::fromUtf8("Grzejnik płytowy"));
    EXPECT_TRUE(P->ShowHint());
    P->Repaint();
    Pump();
    Red = FindColour(P, RGB(255, 0, 0));
    EXPECT_EQ(Red.Box.Width(), 20);
    EXPECT_EQ(Red.Box.Height(), 10);
    EXPECT_LE(std::abs(Red.Box.Left - (P->Width() - Red.Box.Right)), 1);

    // Grayed: the drawing paints in the fixed colour.
    P->SetGrayed(true);
    P->Repaint();
    Pump();
    EXPECT_TRUE(Small->LastMode.Grayed);
    EXPECT_EQ(FindColour(P, RGB(255, 0, 0)).Count, 0);
    EXPECT_EQ(FindColour(P, COLORREF(Small->LastMode.FixedColor)).Count, 200);
    P->SetGrayed(false);

    // HideIfEmpty with VisibleAsField False: shown exactly while a drawing is found.
    P->SetHideIfEmpty(true);
    P->SetVisibleAsField(false);
    struct TCase {
        const char* Symbol;
        bool Shown;
        const char* Hint;
    } Cases[] = {{"OPIS", false, ""}, {"NIEMA", false, ""}, {"ZAW-1", true, ""}, {"", false, ""}, {"GRZ-2", true, "Grzejnik płytowy"}};
    for (const TCase& C : Cases) {
        F->PF_Symbol->SetText(QString::fromUtf8(C.Symbol));
        Pump();
        EXPECT_EQ(P->Visible(), C.Shown) << C.Symbol;
        EXPECT_EQ(P->Hint(), QString::fromUtf8(C.Hint)) << C.Symbol;
    }
}

}  // namespace

namespace {

void ClickAt(TPoint Screen) {
    InputMouseMove(Screen);
    InputMouseButton(TTestButton::Left, true, Screen);
    InputMouseButton(TTestButton::Left, false, Screen);
    Application->ProcessMessages();
}

TPoint CellOf(TCustomLookUpList* P, int Index) {
    const TRect R = P->CellRect(Index);
    return P->ClientToScreen(TPoint(R.Left + 5, (R.Top + R.Bottom) / 2));
}

// Presses the button at Screen and holds it through the pull-down delay: no list at 199 ms, the list at 200.
TCustomLookUpList* HoldForPullDown(TPoint Screen) {
    InputMouseButton(TTestButton::Left, true, Screen);
    Application->ProcessMessages();
    AdvanceClock(199);
    Application->ProcessMessages();
    EXPECT_EQ(ActivePopupList(), nullptr);
    AdvanceClock(1);
    Application->ProcessMessages();
    return ActivePopupList();
}

// A lookup field's pull-down opens the popup list from the edit's button; the combo's own list is used
// by mouse; a held pull-down button opens a list whose choice fills the symbol. Each choice waits for OK.
TEST_F(BoundDialog, PullDownsAndListsChooseByMouseAndKeysAndWaitForTheCommit) {
    std::vector<TSoundRequest> Sounds;
    SetSoundHook([&](const TSoundRequest& R) { Sounds.push_back(R); });
    struct TUnhook {
        ~TUnhook() { SetSoundHook(nullptr); }
    } Unhook;
    TQVDBEdit* E = F->E_Style;
    EXPECT_EQ(E->Text(), QString::fromUtf8("Zawór kulowy"));
    EXPECT_EQ(E->GetBtnStyle(), btnsArrowDown);
    const TRect B = E->ButtonRect();
    ClickAt(E->ClientToScreen(TPoint(B.Left + B.Width() / 2, E->ClientHeight() / 2)));
    TCustomLookUpList* P = ActivePopupList();
    ASSERT_NE(P, nullptr);
    // The menu sound, without a default and without waiting.
    ASSERT_EQ(Sounds.size(), 1u);
    EXPECT_EQ(Sounds[0].Sound, "MenuPopup");
    EXPECT_EQ(Sounds[0].Flags, uint32_t(SND_ALIAS | SND_ASYNC | SND_NODEFAULT | SND_NOSTOP | SND_NOWAIT));
    EXPECT_TRUE(P->Visible());
    EXPECT_EQ(P->Count(), 3);
    EXPECT_EQ(F->ActiveControl(), E);  // the list takes no focus
    InputMouseMove(CellOf(P, 2));
    Pump();
    EXPECT_EQ(P->HotIndex(), 2);
    ClickAt(CellOf(P, 2));
    EXPECT_EQ(ActivePopupList(), nullptr);
    EXPECT_EQ(E->Text(), "Kurek");
    // Keys: the list opens again, Escape keeps the text, Down and Enter choose.
    ClickAt(E->ClientToScreen(TPoint(B.Left + B.Width() / 2, E->ClientHeight() / 2)));
    ASSERT_NE(ActivePopupList(), nullptr);
    Key(VK_ESCAPE);
    EXPECT_EQ(ActivePopupList(), nullptr);
    EXPECT_EQ(E->Text(), "Kurek");
    ClickAt(E->ClientToScreen(TPoint(B.Left + B.Width() / 2, E->ClientHeight() / 2)));
    ASSERT_NE(ActivePopupList(), nullptr);
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_EQ(ActivePopupList(), nullptr);
    EXPECT_EQ(E->Text(), "Zasuwa");
    EXPECT_EQ(F->Commits, 0);  // Enter chose in the list; it did not press OK

    // The lookup combo by mouse: its list drops below it and a click takes the item.
    TQVDBLookUpComboBox* C = F->CB_Typ;
    ClickAt(C->ClientToScreen(TPoint(20, 10)));
    ASSERT_TRUE(C->DroppedDown());
    TRect R;
    SendMessage(C->ListHandle(), LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&R));
    TPoint Item2(R.Left + 5, (R.Top + R.Bottom) / 2);
    ClientToScreen(C->ListHandle(), &Item2);
    ClickAt(Item2);
    EXPECT_FALSE(C->DroppedDown());
    EXPECT_EQ(C->ItemIndex(), 2);

    // The pull-down button held for the delay opens the code list; a click there fills the symbol.
    const TPoint Btn = F->PB_Symbol->ClientToScreen(TPoint(5, 5));
    InputMouseMove(Btn);
    P = HoldForPullDown(Btn);
    ASSERT_NE(P, nullptr);
    InputMouseButton(TTestButton::Left, false, Btn);
    Pump();
    EXPECT_EQ(ActivePopupList(), P);  // releasing the button keeps the list open
    ClickAt(CellOf(P, 1));
    EXPECT_EQ(F->E_Symbol->Text(), "ZAS");

    EXPECT_EQ(Item.Style, 3);
    EXPECT_EQ(Item.Typ, 7);
    EXPECT_EQ(Item.Symbol, "ZAW-1");
    ClickAt(F->B_OK->ClientToScreen(TPoint(5, 5)));
    ASSERT_EQ(F->Commits, 1);
    EXPECT_EQ(Item.Style, 7);
    EXPECT_EQ(Item.Typ, 9);
    EXPECT_EQ(Item.Symbol, "ZAS");
}

// A press on the button that pulled a list down closes the list, as a press on a combo box's button closes
// its list: the list neither opens again nor does the press click the button; the next press pulls it
// down again. A press on the edit's text closes the list and goes on to the edit.
TEST_F(BoundDialog, APressOnThePullersButtonClosesItsList) {
    const TRect B = F->E_Style->ButtonRect();
    const TPoint EditButton = F->E_Style->ClientToScreen(TPoint(B.Left + B.Width() / 2, F->E_Style->ClientHeight() / 2));
    const TPoint SpeedButton = F->PB_Symbol->ClientToScreen(TPoint(5, 5));
    int Clicks = 0;
    F->PB_Symbol->OnClick = [&](TObject*) { ++Clicks; };
    struct TCase {
        const char* Name;
        TPoint At;
        bool Held;  // pulls down when held
    } const Cases[] = {{"the edit's button", EditButton, false}, {"the pull-down button", SpeedButton, true}};
    const auto Open = [&](const TCase& C) {
        AdvanceClock(1000);
        InputMouseMove(C.At);
        if (C.Held) {
            TCustomLookUpList* P = HoldForPullDown(C.At);
            InputMouseButton(TTestButton::Left, false, C.At);
            Pump();
            return P;
        }
        ClickAt(C.At);
        return ActivePopupList();
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        ASSERT_NE(Open(C), nullptr);
        const int Before = Clicks;
        AdvanceClock(1000);
        ClickAt(C.At);
        EXPECT_EQ(ActivePopupList(), nullptr);
        // Nothing pulls down later either (a hold started by the press would).
        AdvanceClock(1000);
        Pump();
        EXPECT_EQ(ActivePopupList(), nullptr);
        EXPECT_EQ(Clicks, Before);
        // The next press pulls down again.
        EXPECT_NE(Open(C), nullptr);
        Key(VK_ESCAPE);
        EXPECT_EQ(ActivePopupList(), nullptr);
    }
    // A press on the edit's text beside its button closes the list and goes on to the edit.
    ClickAt(EditButton);
    ASSERT_NE(ActivePopupList(), nullptr);
    ClickAt(F->E_Style->ClientToScreen(TPoint(3, F->E_Style->ClientHeight() / 2)));
    EXPECT_EQ(ActivePopupList(), nullptr);
    EXPECT_EQ(F->ActiveControl(), F->E_Style);
}

// A text that is no item of the lookup shows the error look on leaving and blocks the commit.
TEST_F(BoundDialog, LookUpEditRefusesATextOutsideItsList) {
    Retype(F->E_Style, "Nic");
    Key(VK_TAB);
    EXPECT_FALSE(F->E_Style->Valid());
    EXPECT_EQ(F->E_Style->Color(), clRed);
    EXPECT_TRUE(Boxes.isEmpty());
    ClickAt(F->B_OK->ClientToScreen(TPoint(5, 5)));
    EXPECT_EQ(F->Commits, 0);
    EXPECT_EQ(Boxes.size(), 1);
    EXPECT_EQ(F->ActiveControl(), F->E_Style);
    EXPECT_EQ(Item.Style, 3);
    // A caption typed in other case is the item.
    Retype(F->E_Style, "kurek");
    Key(VK_TAB);
    EXPECT_TRUE(F->E_Style->Valid());
    ClickAt(F->B_OK->ClientToScreen(TPoint(5, 5)));
    EXPECT_EQ(F->Commits, 1);
    EXPECT_EQ(Item.Style, 9);
}

// The tab set switches the second pane off and on; the split bar, the grab bar and the close box work
// inside the dialog, and the edit in a pane still writes back only on OK.
TEST_F(BoundDialog, TabSetAndSplitPanesInsideTheDialog) {
    ToxSplit* S = F->SP_Parts;
    ASSERT_EQ(S->PaneCount(), 2);
    EXPECT_EQ(F->P_Style->BoundsRect(), TRect(0, 0, 180, 150));
    EXPECT_EQ(F->P_Note->BoundsRect(), TRect(184, 0, 380, 150));
    EXPECT_EQ(F->P_Style->ClientHeight(), 150 - 11);  // below its grab bar
    EXPECT_EQ(F->T_Style->Caption(), QString());  // the text label draws the field's text

    TQVTabSet* T = F->TS_Pages;
    T->Layout();
    const TRect Tab1 = T->TabRect(1);
    ClickAt(T->ClientToScreen(TPoint((Tab1.Left + Tab1.Right) / 2, 8)));
    EXPECT_EQ(T->TabIndex(), 1);
    EXPECT_FALSE(F->P_Note->Visible());
    EXPECT_EQ(F->P_Style->BoundsRect(), TRect(0, 0, 380, 150));
    const TRect Tab0 = T->TabRect(0);
    ClickAt(T->ClientToScreen(TPoint((Tab0.Left + Tab0.Right) / 2, 8)));
    EXPECT_EQ(T->TabIndex(), 0);
    EXPECT_TRUE(F->P_Note->Visible());

    // With customizing, a tab dragged off the strip is to be deleted: a predefined one is refused with
    // a message; for another the question comes, and an answer other than Yes keeps it.
    T->SetAllowCustomizing(true);
    auto DragOff = [&](Integer Index) {
        T->Layout();
        const TRect R = T->TabRect(Index);
        const TPoint From = T->ClientToScreen(TPoint((R.Left + R.Right) / 2, 8));
        const TPoint To = T->ClientToScreen(TPoint((R.Left + R.Right) / 2, 60));
        InputMouseMove(From);
        InputMouseButton(TTestButton::Left, true, From);
        Pump();
        InputMouseMove(TPoint(From.X + 1, From.Y));
        Pump();
        InputMouseMove(To);
        Pump();
        InputMouseButton(TTestButton::Left, false, To);
        Pump();
    };
    DragOff(1);
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes[0], "Predefiniowana zakładka 'Styl' nie może być usunięta.");
    EXPECT_EQ(T->Tabs()->Count(), 2);
    T->GetTabObject(1)->Predefined = false;
    DragOff(1);
    ASSERT_EQ(Boxes.size(), 2);
    EXPECT_TRUE(Boxes[1].contains("'Styl'")) << Boxes[1].toStdString();
    EXPECT_EQ(T->Tabs()->Count(), 2);
    T->SetAllowCustomizing(false);
    T->SetTabIndex(0);
    Boxes.clear();

    // The bar dragged 40 pixels to the right.
    const TPoint P0 = S->ClientToScreen(TPoint(181, 75)), P1 = S->ClientToScreen(TPoint(221, 75));
    InputMouseMove(P0);
    InputMouseButton(TTestButton::Left, true, P0);
    Pump();
    InputMouseMove(P1);
    Pump();
    InputMouseButton(TTestButton::Left, false, P1);
    Pump();
    EXPECT_EQ(S->PositionX(), 220);
    EXPECT_EQ(F->P_Note->BoundsRect().Left, 224);

    // The style pane dragged by its grab bar onto the other pane: the two change places.
    TRect W;
    GetWindowRect(F->P_Style->Handle(), &W);
    const TRect Band = F->P_Style->CaptionRect();
    const TPoint Grab(W.Left + Band.Left + 30, W.Top + Band.Top + 5);
    const TPoint Drop = F->P_Note->ClientToScreen(TPoint(50, 50));
    InputMouseMove(Grab);
    InputMouseButton(TTestButton::Left, true, Grab);
    Pump();
    InputMouseMove(TPoint(Grab.X + 10, Grab.Y + 10));
    Pump();
    InputMouseMove(Drop);
    Pump();
    InputMouseButton(TTestButton::Left, false, Drop);
    Pump();
    EXPECT_EQ(F->P_Note->PaneIndex(), 0);
    EXPECT_EQ(F->P_Style->PaneIndex(), 1);
    EXPECT_EQ(F->P_Note->BoundsRect().Left, 0);

    // The title bar's close box hides the note pane.
    GetWindowRect(F->P_Note->Handle(), &W);
    const TRect Box = F->P_Note->CloseBoxRect();
    ClickAt(TPoint(W.Left + (Box.Left + Box.Right) / 2, W.Top + (Box.Top + Box.Bottom) / 2));
    EXPECT_FALSE(F->P_Note->Visible());
    EXPECT_EQ(F->P_Style->BoundsRect(), TRect(0, 0, 380, 150));

    // The edit in the moved pane still takes input and writes it back on OK only.
    Retype(F->E_Style, "Zasuwa");
    Key(VK_TAB);
    EXPECT_EQ(Item.Style, 3);
    ClickAt(F->B_OK->ClientToScreen(TPoint(5, 5)));
    EXPECT_EQ(F->Commits, 1);
    EXPECT_EQ(Item.Style, 7);
}

}  // namespace

namespace {

TBarItemLink* LinkItem(TBarItemLinks* Links, TBarItem* I) {
    TBarItemLink* L = Links->Add();
    L->SetItem(I);
    return L;
}

// The screen point at the centre of an item's link on a bar, or DX, DY into it.
TPoint OnBar(TBarItemLink* L, int DX = -1, int DY = -1) {
    TCustomBarControl* W = BarWindowOf(L->Links()->BarControl());
    TPoint P(DX < 0 ? (L->ItemRect.Left + L->ItemRect.Right) / 2 : L->ItemRect.Left + DX,
             DY < 0 ? (L->ItemRect.Top + L->ItemRect.Bottom) / 2 : L->ItemRect.Top + DY);
    ::ClientToScreen(W->Handle(), &P);
    return P;
}

// The dialog's toolbar: a pull-down button bound to a lookup action executes on a short press, pulls its
// list down when held for the delay or double-clicked, and the choice becomes the action's; the second
// kind pulls down from its arrow part. Shortcuts of the dialog's toolbar popup menu reach an item inside a
// sub-menu, never a disabled one.
TEST_F(BoundDialog, ToolbarPullDownButtonsAndPopupMenuShortcuts) {
    InstallBarWindows();
    BarWindows = true;
    auto* M = new TBarManager(F);
    TBar* Bar = M->Bars()->Add();
    Bar->SetCaption("Narzędzia");
    Bar->SetDockingStyle(dsBottom);
    auto* A = new TLookUpAction(F);
    A->SetCaption("Armatura");
    A->SetLookUp(F->LU_Types);
    int Runs = 0;
    A->OnExecute = [&](TObject*) { ++Runs; };
    auto* PB = new TPullDownBarButton(F);
    PB->SetAction(A);
    PB->OnPullDown = [&](TObject*, TSetTextEvent, const String&, Integer, Integer, Integer, Integer) {
        A->PullDown(PB);
    };
    auto* PB2 = new TPullDown2BarButton(F);
    PB2->SetCaption("Więcej");
    PB2->SetButtonStyle(bsDropDown);
    int Pulls2 = 0;
    PB2->OnPullDown = [&](TObject*, TSetTextEvent, const String&, Integer, Integer, Integer, Integer) { ++Pulls2; };
    TBarItemLink* L1 = LinkItem(Bar->ItemLinks(), PB);
    TBarItemLink* L2 = LinkItem(Bar->ItemLinks(), PB2);
    Bar->SetVisible(true);
    Pump();
    ASSERT_NE(BarWindowOf(Bar->ItemLinks()->BarControl()), nullptr);
    ASSERT_FALSE(IsRectEmpty(L1->ItemRect));

    // A press shorter than the delay executes the action only.
    const TPoint P1 = OnBar(L1);
    AdvanceClock(1000);
    InputMouseMove(P1);
    InputMouseButton(TTestButton::Left, true, P1);
    Pump();
    AdvanceClock(150);
    InputMouseButton(TTestButton::Left, false, P1);
    Pump();
    AdvanceClock(500);
    Pump();
    EXPECT_EQ(Runs, 1);
    EXPECT_EQ(ActivePopupList(), nullptr);

    // Held for the delay: the list drops below the button; a click there is the action's choice.
    AdvanceClock(1000);
    TCustomLookUpList* P = HoldForPullDown(P1);
    ASSERT_NE(P, nullptr);
    TRect Btn = L1->ItemRect;
    TPoint BtnBottom(Btn.Left, Btn.Bottom);
    ::ClientToScreen(BarWindowOf(Bar->ItemLinks()->BarControl())->Handle(), &BtnBottom);
    // Below the button, or above it when the screen ends.
    EXPECT_TRUE(P->Top() == BtnBottom.Y || P->Top() + P->Height() == BtnBottom.Y - Btn.Height()) << P->Top();
    EXPECT_EQ(Runs, 1);
    InputMouseButton(TTestButton::Left, false, P1);
    Pump();
    EXPECT_EQ(Runs, 1);  // releasing the held button clicks nothing
    ClickAt(CellOf(P, 2));
    EXPECT_EQ(ActivePopupList(), nullptr);
    EXPECT_EQ(A->GetItemType(), 9);
    EXPECT_EQ(A->Caption(), "Kurek");
    EXPECT_EQ(Runs, 2);  // the choice executes once; the held press did not click

    // A double click: the first click executes, the second press pulls down at once.
    AdvanceClock(1000);
    InputMouseButton(TTestButton::Left, true, P1);
    InputMouseButton(TTestButton::Left, false, P1);
    Pump();
    EXPECT_EQ(Runs, 3);
    InputMouseMove(TPoint(P1.X + 1, P1.Y));
    Pump();
    InputMouseButton(TTestButton::Left, true, TPoint(P1.X + 1, P1.Y));
    Pump();
    ASSERT_NE(ActivePopupList(), nullptr);
    InputMouseButton(TTestButton::Left, false, P1);
    Key(VK_ESCAPE);
    EXPECT_EQ(ActivePopupList(), nullptr);

    // The black triangle in the corner, and none once switched off.
    auto TrianglePixels = [&] {
        Bar->ItemLinks()->BarControl()->Repaint();
        Pump();
        TCustomBarControl* W = BarWindowOf(Bar->ItemLinks()->BarControl());
        HDC Dc = GetDC(W->Handle());
        int N = 0;
        for (const TPoint& C : PullDownTriangle(L1->ItemRect))
            N += GetPixel(Dc, C.X, C.Y) == COLORREF(ColorToRGB(clBtnText)) ? 1 : 0;
        ReleaseDC(W->Handle(), Dc);
        return N;
    };
    EXPECT_EQ(TrianglePixels(), 3);
    PB->SetDrawBlackTriangle(false);
    EXPECT_EQ(TrianglePixels(), 0);

    // The second kind: its arrow part pulls down, its main part executes.
    int Clicks2 = 0;
    PB2->OnClick = [&](TObject*) { ++Clicks2; };
    Pump();
    ClickAt(OnBar(L2, 3));
    EXPECT_EQ(Clicks2, 1);
    EXPECT_EQ(Pulls2, 0);
    AdvanceClock(1000);
    ClickAt(OnBar(L2, L2->ItemRect.Width() - 3));
    EXPECT_EQ(Pulls2, 1);
    EXPECT_EQ(Clicks2, 1);

    // Shortcuts of the toolbar popup menu: in a sub-menu found, a disabled item passed over.
    auto* Menu = new TBarPopupMenu(F);
    Menu->SetBarManager(M);
    auto* Sub = new TBarSubItem(F);
    Sub->SetCaption("Edycja");
    auto* Copy = new TBarButton(F);
    Copy->SetCaption("Kopiuj symbol");
    Copy->SetShortCut(scCtrl | 'K');
    auto* Off = new TBarButton(F);
    Off->SetCaption("Wyłączone");
    Off->SetShortCut(scCtrl | 'J');
    Off->SetEnabled(false);
    int Copies = 0, Offs = 0;
    Copy->OnClick = [&](TObject*) { ++Copies; };
    Off->OnClick = [&](TObject*) { ++Offs; };
    LinkItem(Menu->ItemLinks(), Sub);
    LinkItem(Sub->ItemLinks(), Off);
    LinkItem(Sub->ItemLinks(), Copy);
    auto* Container = new TBarPopupMenuContainer(F);
    Container->SetBarPopupMenu(Menu);
    F->SetPopupMenu(Container);
    F->E_Symbol->SetFocus();
    Pump();
    ASSERT_EQ(GetFocus(), F->E_Symbol->Handle());
    InputKey(VK_CONTROL, true);
    InputKeyPress('K', 'k');
    InputKeyPress('J', 'j');
    InputKey(VK_CONTROL, false);
    Pump();
    EXPECT_EQ(Copies, 1);
    EXPECT_EQ(Offs, 0);
    EXPECT_EQ(Item.Typ, 7);  // nothing of this touched the record
}

}  // namespace

namespace {

// The shared edit menu: edits and memos take it, an editable combo box without a menu of its own too,
// the owner-drawn lookup combo (no typing) does not.
TEST_F(BoundDialog, SharedEditMenuGoesToWhatTheUserTypesInto) {
    auto* Menu = new TPopupMenu(Application);
    SharedEditPopupMenu() = Menu;
    struct TReset {
        TPopupMenu* M;
        ~TReset() {
            SharedEditPopupMenu() = nullptr;
            delete M;
        }
    } Reset{Menu};
    auto* D = Create<TF_BoundDialog>(Application);
    EXPECT_EQ(D->E_Symbol->PopupMenu(), Menu);
    EXPECT_EQ(D->M_Note->PopupMenu(), Menu);
    EXPECT_EQ(D->CO_Count->PopupMenu(), Menu);
    EXPECT_EQ(D->CB_Typ->PopupMenu(), nullptr);
    EXPECT_EQ(F->E_Symbol->PopupMenu(), nullptr);  // made before the menu was there
    FreeObject(D);
}

}  // namespace

namespace {

// Leaving checks of the other kinds: a boolean edit completes a letter to its text or turns red keeping
// what was typed; a catalogue edit names the catalogue and the upper-cased symbol unless the field has
// an error message of its own; a memo of a required field blocks the commit when empty.
TEST_F(BoundDialog, BooleanCatalogueAndMemoChecks) {
    auto* B = new TQVDBEdit(F);
    B->SetParent(F);
    B->SetBounds(420, 570, 100, 21);
    B->SetQVField(F->PF_Landscape);
    struct TCase {
        const char* Typed;
        bool Valid;
        const char* Shown;
    } Cases[] = {{"p", true, "Prawda"}, {"F", true, "Fałsz"}, {"x", false, "x"}, {"fa", true, "Fałsz"}};
    for (const TCase& C : Cases) {
        Retype(B, QString::fromUtf8(C.Typed));
        Key(VK_TAB);
        EXPECT_EQ(B->Valid(), C.Valid) << C.Typed;
        EXPECT_EQ(B->Text(), QString::fromUtf8(C.Shown)) << C.Typed;
        EXPECT_EQ(B->Color(), C.Valid ? clWindow : clRed) << C.Typed;
    }
    EXPECT_TRUE(Boxes.isEmpty());
    B->SetQVField(nullptr);

    // A catalogue holding every symbol but one.
    struct TAllBut : TTestCatalog {
        using TTestCatalog::TTestCatalog;
        bool HasDisplaySymbol(const String& S) override { return S != QStringLiteral("BRAK"); }
    };
    F->PF_Symbol->SetCat(new TAllBut(F));
    F->PF_Symbol->UpdateControls(true);
    Retype(F->E_Symbol, "brak");
    Key(VK_TAB);
    EXPECT_FALSE(F->E_Symbol->Valid());
    EXPECT_EQ(F->E_Symbol->Text(), "BRAK");
    EXPECT_TRUE(F->E_Symbol->Hint().contains("Bloki")) << F->E_Symbol->Hint().toStdString();
    EXPECT_TRUE(F->E_Symbol->Hint().contains("BRAK")) << F->E_Symbol->Hint().toStdString();
    F->PF_Symbol->SetErrorMsg(QString::fromUtf8("Nie ma takiego bloku."));
    Retype(F->E_Symbol, "brak");
    Key(VK_TAB);
    EXPECT_EQ(F->E_Symbol->Hint(), QString::fromUtf8("Nie ma takiego bloku."));
    Retype(F->E_Symbol, "zaw-1");
    Key(VK_TAB);
    EXPECT_TRUE(F->E_Symbol->Valid());
    EXPECT_EQ(F->E_Symbol->Text(), "ZAW-1");

    // The memo of a required field.
    F->DF_Note->SetRequired(true);
    ClickAt(F->B_OK->ClientToScreen(TPoint(5, 5)));
    EXPECT_EQ(F->Commits, 0);
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes[0], QString::fromUtf8("Pole nie może pozostać puste."));
    EXPECT_EQ(F->ActiveControl(), F->M_Note);
    Type("uwaga");
    ClickAt(F->B_OK->ClientToScreen(TPoint(5, 5)));
    EXPECT_EQ(F->Commits, 1);
    EXPECT_EQ(F->DF_Note->Text(), "uwaga");
}

}  // namespace

namespace {

// Checking a bound radio button unchecks its siblings on the screen only, without their clicks; the
// fields follow when the record writes its controls back.
TEST_F(BoundDialog, RadioButtonUnchecksSiblingsOnScreenOnly) {
    auto* FA = new TDataBooleanField(F);
    auto* FB = new TDataBooleanField(F);
    FA->SetAsBoolean(true);
    auto* RA = new TQVDBRadioButton(F);
    auto* RB = new TQVDBRadioButton(F);
    EXPECT_EQ(RA->Width(), 113);  // as made
    EXPECT_EQ(RA->Height(), 17);
    RA->SetParent(F);
    RB->SetParent(F);
    RA->SetBounds(420, 570, 100, 17);
    RB->SetBounds(420, 590, 100, 17);
    RA->SetQVField(FA);
    RB->SetQVField(FB);
    int ClicksA = 0, ClicksB = 0;
    RA->OnClick = [&](TObject*) { ++ClicksA; };
    RB->OnClick = [&](TObject*) { ++ClicksB; };
    Pump();
    EXPECT_TRUE(RA->Checked());
    EXPECT_FALSE(RB->Checked());

    InputClick(RB->Handle(), TPoint(5, 5));
    Pump();
    EXPECT_TRUE(RB->Checked());
    EXPECT_FALSE(RA->Checked());
    EXPECT_EQ(ClicksB, 1);
    EXPECT_EQ(ClicksA, 0);
    EXPECT_TRUE(FA->GetAsBoolean());  // the fields wait for the write-back
    EXPECT_FALSE(FB->GetAsBoolean());
    FA->SetFieldData();
    FB->SetFieldData();
    EXPECT_FALSE(FA->GetAsBoolean());
    EXPECT_TRUE(FB->GetAsBoolean());
}

}  // namespace
