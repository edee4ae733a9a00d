// The bar windows driven by synthetic input: docked toolbars laid out and painted in their states,
// clicks, the main menu opened by click, by Alt and the arrows and by mnemonic, sub-menus opening on
// hover after their delay, popup menus closed by Escape and by a click outside, shortcuts with the
// focus in an edit, the edit and combo items, and a bar shortened by its dock showing its chevron.
#include "WindowsSupport.h"

#include "toolbars/BarDocks.h"
#include "toolbars/BarHint.h"
#include "toolbars/BarRegistry.h"

TEST_F(BarWindowTest, DockedBarsTakeRowsOfTheTopDockInTheirOrder) {
    TBarControl *M = Window(MainMenu), *T = Window(Tools), *L = Window(Long);
    ASSERT_TRUE(M && T && L);
    TDockControl* Dock = Manager->Bars()->EdgeDock(dsTop);
    EXPECT_EQ(M->Parent(), Dock);
    EXPECT_EQ(M->Top(), 0);
    EXPECT_EQ(T->Top(), M->Height());
    EXPECT_EQ(L->Top(), M->Height() + T->Height());
    EXPECT_EQ(Dock->Height(), M->Height() + T->Height() + L->Height());
    // The main menu takes the whole row; the Tools bar is as long as its items.
    EXPECT_EQ(M->Width(), Dock->ClientWidth());
    EXPECT_LT(T->Width(), Dock->ClientWidth());
    EXPECT_FALSE(T->ItemsHidden);
    // Every link of the Tools bar has a rectangle, the group separator before Cut.
    TBarItemLink* NewL = LinkOf(Tools->ItemLinks(), New);
    TBarItemLink* CutL = LinkOf(Tools->ItemLinks(), Cut);
    TBarItemLink* BoldL = LinkOf(Tools->ItemLinks(), Bold);
    EXPECT_FALSE(IsRectEmpty(&NewL->ItemRect));
    EXPECT_EQ(CutL->ItemRect.Left, BoldL->ItemRect.Right + T->SeparatorSize());
}

TEST_F(BarWindowTest, ABarShortenedByItsDockShowsTheChevronAndHidesTheRest) {
    TBarControl* L = Window(Long);
    ASSERT_TRUE(L->ItemsHidden);
    EXPECT_TRUE(L->HasMark());
    const TRect CR = L->ClientRect();
    const int Placed = [&] {
        int N = 0;
        for (int I = 0; I < Long->ItemLinks()->Count(); ++I) N += !IsRectEmpty(&Long->ItemLinks()->Items(I)->ItemRect);
        return N;
    }();
    EXPECT_GT(Placed, 0);
    EXPECT_LT(Placed, 30);
    for (int I = 0; I < Long->ItemLinks()->Count(); ++I)
        EXPECT_LE(Long->ItemLinks()->Items(I)->ItemRect.Right, CR.Right - BarMarkSize) << I;
    // The chevron is painted in the mark: button-text pixels in the last 11 columns.
    L->Update();
    EXPECT_GT(Count(L, L->GetMarkRect(), Sys(COLOR_BTNTEXT)), 4);
    // Widening the form gives the bar room: it shows everything and the chevron goes.
    Form->SetWidth(2000);
    Pump();
    EXPECT_FALSE(L->ItemsHidden);
    EXPECT_FALSE(IsRectEmpty(&Long->ItemLinks()->Items(29)->ItemRect));
}

TEST_F(BarWindowTest, ButtonStatesPaintNormalHotPressedCheckedAndDisabled) {
    TBarControl* T = Window(Tools);
    T->Update();
    const TRect NR = LinkOf(Tools->ItemLinks(), New)->ItemRect;
    const QRgb Face = Sys(COLOR_BTNFACE), Hi = Sys(COLOR_BTNHIGHLIGHT), Shadow = Sys(COLOR_BTNSHADOW);
    // Normal: no edge, the caption in the button-text colour.
    EXPECT_EQ(Pixel(T, NR.Left, NR.Top), Face);
    EXPECT_GT(Count(T, NR, Sys(COLOR_BTNTEXT)), 10);
    // Hot: the raised edge (light top-left, shadow bottom-right).
    MoveTo(At(Tools->ItemLinks(), New));
    T->Update();
    EXPECT_EQ(Pixel(T, NR.Left, NR.Top), Hi);
    EXPECT_EQ(Pixel(T, NR.Right - 1, NR.Bottom - 1), Shadow);
    // Pressed: the sunken edge while the button is held.
    Down(At(Tools->ItemLinks(), New));
    T->Update();
    EXPECT_EQ(Pixel(T, NR.Left, NR.Top), Shadow);
    EXPECT_EQ(Pixel(T, NR.Right - 1, NR.Bottom - 1), Hi);
    Up(At(Tools->ItemLinks(), New));
    EXPECT_EQ(Log, std::vector<std::string>{"click New"});
    // Checked: a click leaves Bold down, drawn sunken on the dithered face.
    Click(At(Tools->ItemLinks(), Bold));
    EXPECT_TRUE(Bold->Down());
    MoveTo(At(Tools->ItemLinks(), New));
    T->Update();
    const TRect BR = LinkOf(Tools->ItemLinks(), Bold)->ItemRect;
    EXPECT_EQ(Pixel(T, BR.Left, BR.Top), Shadow);
    EXPECT_EQ(Pixel(T, BR.Left + 2, BR.Top + 2) == Hi, Pixel(T, BR.Left + 3, BR.Top + 2) != Hi);  // dither
    // Disabled: embossed caption (shadow and highlight), no button-text pixels, no click.
    const TRect CR = LinkOf(Tools->ItemLinks(), Cut)->ItemRect;
    EXPECT_EQ(Count(T, CR, Sys(COLOR_BTNTEXT)), 0);
    EXPECT_GT(Count(T, CR, Shadow), 10);
    Click(At(Tools->ItemLinks(), Cut));
    EXPECT_EQ(Log.size(), 2u);
}

TEST_F(BarWindowTest, MainMenuOpensByClickAndRunsACommand) {
    Click(At(MainMenu->ItemLinks(), File));
    TBarSubMenuControl* M = Menu(File);
    ASSERT_TRUE(M);
    EXPECT_TRUE(M->Visible());
    // The menu opens below its title, at the title's left edge.
    TPoint TitleBottom(LinkOf(MainMenu->ItemLinks(), File)->ItemRect.Left, LinkOf(MainMenu->ItemLinks(), File)->ItemRect.Bottom);
    ::ClientToScreen(Window(MainMenu)->Handle(), &TitleBottom);
    EXPECT_EQ(M->Left(), TitleBottom.X);
    EXPECT_EQ(M->Top(), TitleBottom.Y);
    // Hovering an entry selects it (highlight), a click runs it and closes the menus.
    MoveTo(At(File->ItemLinks(), Open));
    M->Update();
    const TRect OR = LinkOf(File->ItemLinks(), Open)->ItemRect;
    EXPECT_EQ(Pixel(M, OR.Right - 4, (OR.Top + OR.Bottom) / 2), Sys(COLOR_HIGHLIGHT));
    Click(At(File->ItemLinks(), Open));
    EXPECT_EQ(Log, std::vector<std::string>{"click Open"});
    EXPECT_EQ(Menu(File), nullptr);
    EXPECT_EQ(ActiveBarWindow(), nullptr);
}

TEST_F(BarWindowTest, ClickingAnOpenTitleAgainOrOutsideClosesIt) {
    Click(At(MainMenu->ItemLinks(), File));
    ASSERT_TRUE(Menu(File));
    Click(At(MainMenu->ItemLinks(), File));
    EXPECT_EQ(Menu(File), nullptr);
    EXPECT_EQ(ActiveBarWindow(), nullptr);
    Click(At(MainMenu->ItemLinks(), File));
    ASSERT_TRUE(Menu(File));
    // A click on the form outside closes the menus and reaches the form's edit.
    Click([&] {
        TPoint P(30, 210);
        ::ClientToScreen(Form->Handle(), &P);
        return P;
    }());
    EXPECT_EQ(Menu(File), nullptr);
    EXPECT_EQ(ActiveBarWindow(), nullptr);
}

TEST_F(BarWindowTest, SubMenusOpenAndCloseAfterTheHoverDelay) {
    Click(At(MainMenu->ItemLinks(), File));
    ASSERT_TRUE(Menu(File));
    MoveTo(At(File->ItemLinks(), Recent));
    Wait(SubMenuHoverDelay - 1);
    EXPECT_EQ(Menu(Recent), nullptr);
    Wait(1);
    ASSERT_TRUE(Menu(Recent));
    // The sub-menu opens beside its entry.
    EXPECT_EQ(Menu(Recent)->Left(), [&] {
        TPoint P(LinkOf(File->ItemLinks(), Recent)->ItemRect.Right, 0);
        ::ClientToScreen(Menu(File)->Handle(), &P);
        return P.X;
    }());
    // Moving on to another entry closes it 400 ms later, not before.
    MoveTo(At(File->ItemLinks(), Open));
    Wait(SubMenuHoverDelay - 1);
    EXPECT_TRUE(Menu(Recent));
    Wait(1);
    EXPECT_EQ(Menu(Recent), nullptr);
    // Passing over an entry within the delay cancels its opening.
    MoveTo(At(File->ItemLinks(), Recent));
    Wait(200);
    MoveTo(At(File->ItemLinks(), Exit));
    Wait(SubMenuHoverDelay);
    EXPECT_EQ(Menu(Recent), nullptr);
    Key(VK_ESCAPE);
}

TEST_F(BarWindowTest, KeyboardOpensTheMainMenuWithAltArrowsAndMnemonics) {
    Edit->SetFocus();
    Pump();
    // Alt alone enters menu mode on the first title.
    Key(VK_MENU);
    TBarControl* MM = Window(MainMenu);
    ASSERT_TRUE(MM->IsBarActive());
    EXPECT_EQ(MM->Selected(), LinkOf(MainMenu->ItemLinks(), File)->Control());
    // Right moves to Edit, Down opens it with its first entry selected.
    Key(VK_RIGHT);
    EXPECT_EQ(MM->Selected(), LinkOf(MainMenu->ItemLinks(), EditMenu)->Control());
    Key(VK_DOWN);
    ASSERT_TRUE(Menu(EditMenu));
    EXPECT_EQ(Menu(EditMenu)->Selected(), LinkOf(EditMenu->ItemLinks(), Copy)->Control());
    // Right in a menu moves the main menu on (File opens); Escape goes back one level, then out.
    Key(VK_RIGHT);
    EXPECT_EQ(Menu(EditMenu), nullptr);
    ASSERT_TRUE(Menu(File));
    Key(VK_ESCAPE);
    EXPECT_EQ(Menu(File), nullptr);
    EXPECT_TRUE(MM->IsBarActive());
    Key(VK_ESCAPE);
    EXPECT_FALSE(MM->IsBarActive());
    EXPECT_EQ(GetFocus(), Edit->Handle());  // the focus goes back
    // Alt+F opens File; the mnemonic S runs Save at once (one entry with that letter).
    InputKey(VK_MENU, true);
    InputKeyPress('F', 'f');
    InputKey(VK_MENU, false);
    Pump();
    ASSERT_TRUE(Menu(File));
    Key('S', 's');
    EXPECT_EQ(Log, std::vector<std::string>{"click Save"});
    EXPECT_EQ(ActiveBarWindow(), nullptr);
    // F10 works like Alt when the manager allows it.
    Manager->SetUseF10ForMenu(true);
    Key(VK_F10);
    EXPECT_TRUE(MM->IsBarActive());
    Key(VK_F10);
    EXPECT_FALSE(MM->IsBarActive());
}

TEST_F(BarWindowTest, ShortcutReachesItsItemWithTheFocusInAnEdit) {
    Edit->SetFocus();
    Pump();
    InputKey(VK_CONTROL, true);
    InputKeyPress('S', 's');
    InputKey(VK_CONTROL, false);
    Pump();
    EXPECT_EQ(Log, std::vector<std::string>{"click Save"});
    EXPECT_EQ(Edit->Text(), QString());  // the key did not reach the edit
    // A disabled item's shortcut does nothing.
    Save->SetEnabled(false);
    InputKey(VK_CONTROL, true);
    InputKeyPress('S', 's');
    InputKey(VK_CONTROL, false);
    Pump();
    EXPECT_EQ(Log.size(), 1u);
}

TEST_F(BarWindowTest, PopupMenuAtTheMouseClosesByEscapeAndByAClickOutside) {
    auto* Popup = new TBarPopupMenu(Form);
    Popup->SetBarManager(Manager);
    Link(Popup->ItemLinks(), Item("&Properties"));
    Link(Popup->ItemLinks(), Item("&Delete"));
    int Step = 0;
    TBarSubMenuControl* Seen = nullptr;
    SetWaitHandler([&] {
        if (Step++ == 0) {
            Seen = dynamic_cast<TBarSubMenuControl*>(Popup->ItemLinks()->BarControl());
            InputKeyPress(VK_ESCAPE);
            return true;
        }
        return false;
    });
    Popup->Popup(300, 250);
    ASSERT_TRUE(Seen);
    EXPECT_EQ(Popup->ItemLinks()->BarControl(), nullptr);
    EXPECT_TRUE(Log.empty());

    // A click outside the menu closes it.
    Step = 0;
    TPoint WhereOpened;
    SetWaitHandler([&] {
        if (Step++ == 0) {
            auto* W = dynamic_cast<TBarSubMenuControl*>(Popup->ItemLinks()->BarControl());
            WhereOpened = TPoint(W->Left(), W->Top());
            TPoint Out(150, 250);
            InputMouseMove(Out);
            InputMouseButton(TTestButton::Left, true, Out);
            InputMouseButton(TTestButton::Left, false, Out);
            return true;
        }
        return false;
    });
    Popup->Popup(300, 250);
    EXPECT_EQ(WhereOpened, TPoint(300, 250));
    EXPECT_EQ(Popup->ItemLinks()->BarControl(), nullptr);

    // A popup near the right edge of the screen moves left to stay on it; a choice runs its item.
    Step = 0;
    SetWaitHandler([&] {
        auto* W = dynamic_cast<TBarSubMenuControl*>(Popup->ItemLinks()->BarControl());
        if (Step++ == 0 && W) {
            WhereOpened = TPoint(W->Left() + W->Width(), W->Top());
            W->Update();
            TBarItemLink* L = Popup->ItemLinks()->Items(1);
            TPoint P((L->ItemRect.Left + L->ItemRect.Right) / 2, (L->ItemRect.Top + L->ItemRect.Bottom) / 2);
            ::ClientToScreen(W->Handle(), &P);
            InputMouseMove(P);
            InputMouseButton(TTestButton::Left, true, P);
            InputMouseButton(TTestButton::Left, false, P);
            return true;
        }
        return false;
    });
    Popup->Popup(1020, 100);
    EXPECT_EQ(WhereOpened.X, 1024);
    EXPECT_EQ(Log, std::vector<std::string>{"click Delete"});
}

TEST_F(BarWindowTest, EditItemTakesTypedTextOnEnter) {
    Click(At(Tools->ItemLinks(), Name));
    auto* C = dynamic_cast<TBarEditControl*>(LinkOf(Tools->ItemLinks(), Name)->Control());
    ASSERT_TRUE(C);
    ASSERT_TRUE(C->EditorShown());
    EXPECT_EQ(GetFocus(), C->EditHandle());
    for (char Ch : std::string("Hall")) InputKeyPress(WORD(toupper(Ch)), char32_t(Ch));
    Pump();
    EXPECT_EQ(Name->Text(), QString());
    Key(VK_RETURN);
    EXPECT_EQ(Name->Text(), QStringLiteral("Hall"));
    EXPECT_FALSE(C->EditorShown());
    // Escape drops what was typed.
    Click(At(Tools->ItemLinks(), Name));
    InputKeyPress('X', 'x');
    Key(VK_ESCAPE);
    EXPECT_EQ(Name->Text(), QStringLiteral("Hall"));
}

TEST_F(BarWindowTest, ComboItemStepsThroughItsStringsAndItsDropDownListChoosesAValue) {
    Click(At(Tools->ItemLinks(), Layer, 5));
    auto* C = dynamic_cast<TBarComboControl*>(LinkOf(Tools->ItemLinks(), Layer)->Control());
    ASSERT_TRUE(C && C->EditorShown());
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(C->EditorText(), QStringLiteral("Pipes"));
    Key(VK_RETURN);
    EXPECT_EQ(Layer->ItemIndex(), 1);
    EXPECT_EQ(Layer->Text(), QStringLiteral("Pipes"));
}

TEST_F(BarWindowTest, HintsShowAfterTheDelayAndHideOnLeave) {
    New->SetHint(QStringLiteral("New drawing|Starts an empty drawing"));
    Bold->SetHint(QStringLiteral("Bold"));
    Cut->SetHint(QStringLiteral("Cut"));
    New->SetShortCut(scCtrl | 'N');
    Manager->SetShowShortCutInHint(true);
    MoveTo(At(Tools->ItemLinks(), New));
    Wait(BarHintShowDelay - 1);
    EXPECT_FALSE(BarHintVisible());
    Wait(1);
    ASSERT_TRUE(BarHintVisible());
    EXPECT_EQ(BarHintWindow()->Caption(), QStringLiteral("New drawing (Ctrl+N)"));
    // Below the cursor, painted on the info colour.
    TPoint Cursor;
    GetCursorPos(&Cursor);
    EXPECT_EQ(BarHintWindow()->Top(), Cursor.Y + 20);
    BarHintWindow()->Update();
    EXPECT_EQ(GetWindowImage(BarHintWindow()->Handle())->pixel(3, BarHintWindow()->Height() - 3) & 0xFFFFFF,
              Sys(COLOR_INFOBK));
    // Leaving the bar hides it; a command reached within the pause shows its hint at once.
    MoveTo([&] {
        TPoint P(300, 200);
        ::ClientToScreen(Form->Handle(), &P);
        return P;
    }());
    EXPECT_FALSE(BarHintVisible());
    Wait(BarHintPause - 1);
    MoveTo(At(Tools->ItemLinks(), Bold));
    ASSERT_TRUE(BarHintVisible());
    EXPECT_EQ(BarHintWindow()->Caption(), QStringLiteral("Bold"));
    // It goes by itself after ten seconds.
    Wait(BarHintHideDelay);
    EXPECT_FALSE(BarHintVisible());
    // A disabled command shows its hint only when the manager asks for it.
    for (bool ForDisabled : {true, false}) {
        Manager->SetShowHintForDisabledItems(ForDisabled);
        MoveTo(At(Tools->ItemLinks(), Bold));
        Wait(BarHintPause);
        MoveTo(At(Tools->ItemLinks(), Cut));
        Wait(BarHintShowDelay);
        EXPECT_EQ(BarHintVisible(), ForDisabled);
        UpdateBarHint(Manager, false);
    }
    // Menu mode shows no hints.
    Click(At(MainMenu->ItemLinks(), File));
    MoveTo(At(File->ItemLinks(), Open));
    Wait(BarHintShowDelay);
    EXPECT_FALSE(BarHintVisible());
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
}

TEST_F(BarWindowTest, PopupMenuEntriesPutTheirLongHintOnTheStatusLine) {
    auto* Popup = new TBarPopupMenu(Form);
    Popup->SetBarManager(Manager);
    TBarButton* Props = Item("&Properties");
    Props->SetHint(QStringLiteral("Properties|Shows the properties of the selection"));
    Link(Popup->ItemLinks(), Props);
    String Seen;
    int Step = 0;
    SetWaitHandler([&] {
        if (Step++ == 0) {
            InputKeyPress(VK_DOWN);
            return true;
        }
        if (Step == 2) {
            Seen = Application->Hint();
            InputKeyPress(VK_ESCAPE);
            return true;
        }
        return false;
    });
    Popup->Popup(300, 250);
    EXPECT_EQ(Seen, QStringLiteral("Shows the properties of the selection"));
}

TEST_F(BarWindowTest, ComboDropDownListChoosesAValueWithTheMouse) {
    auto* C = dynamic_cast<TBarComboControl*>(LinkOf(Tools->ItemLinks(), Layer)->Control());
    ASSERT_TRUE(C);
    Window(Tools)->Update();
    // A press on the arrow drops the list down below the combo's value.
    TRect A = C->ArrowRect();
    TPoint P((A.Left + A.Right) / 2, (A.Top + A.Bottom) / 2);
    ::ClientToScreen(Window(Tools)->Handle(), &P);
    Click(P);
    ASSERT_TRUE(C->DroppedDown());
    HWND List = Layer->GetDropDownWindow();
    ASSERT_TRUE(IsWindowVisible(List));
    TRect LR;
    GetWindowRect(List, &LR);
    TPoint Below(LinkOf(Tools->ItemLinks(), Layer)->ItemRect.Left, LinkOf(Tools->ItemLinks(), Layer)->ItemRect.Bottom);
    ::ClientToScreen(Window(Tools)->Handle(), &Below);
    EXPECT_EQ(LR.Top, Below.Y);
    // Moving over the third entry shows it in the combo; a click there chooses it and closes the list.
    auto* LB = dynamic_cast<TCustomListBox*>(TWinControl::FindControl(List));
    ASSERT_TRUE(LB);
    TPoint Third(10, (LB->ItemRect(2).Top + LB->ItemRect(2).Bottom) / 2);
    ::ClientToScreen(List, &Third);
    MoveTo(Third);
    EXPECT_EQ(C->EditorText(), QStringLiteral("Radiators"));
    Click(Third);
    EXPECT_EQ(Layer->ItemIndex(), 2);
    EXPECT_EQ(Layer->Text(), QStringLiteral("Radiators"));
    EXPECT_FALSE(IsWindowVisible(List));
    EXPECT_FALSE(C->DroppedDown());
    // F4 in the edit drops it down again; Escape closes it without a change.
    Click(At(Tools->ItemLinks(), Layer, 5));
    Key(VK_F4);
    EXPECT_TRUE(IsWindowVisible(List));
    Key(VK_ESCAPE);
    EXPECT_FALSE(IsWindowVisible(List));
    EXPECT_EQ(Layer->ItemIndex(), 2);
}

// Pressed on the arrow, dragged into the list and released over an entry: that entry is chosen.
TEST_F(BarWindowTest, ComboListChoosesTheEntryAPressOnTheArrowIsReleasedOver) {
    auto* C = dynamic_cast<TBarComboControl*>(LinkOf(Tools->ItemLinks(), Layer)->Control());
    ASSERT_TRUE(C);
    Window(Tools)->Update();
    TRect A = C->ArrowRect();
    TPoint P((A.Left + A.Right) / 2, (A.Top + A.Bottom) / 2);
    ::ClientToScreen(Window(Tools)->Handle(), &P);
    AdvanceClock(1000);
    MoveTo(P);
    Down(P);
    ASSERT_TRUE(C->DroppedDown());
    HWND List = Layer->GetDropDownWindow();
    auto* LB = dynamic_cast<TCustomListBox*>(TWinControl::FindControl(List));
    ASSERT_TRUE(LB);
    TPoint Second(10, (LB->ItemRect(1).Top + LB->ItemRect(1).Bottom) / 2);
    ::ClientToScreen(List, &Second);
    MoveTo(Second);
    Up(Second);
    EXPECT_EQ(Layer->ItemIndex(), 1);
    EXPECT_EQ(Layer->Text(), QStringLiteral("Pipes"));
    EXPECT_FALSE(IsWindowVisible(List));
    EXPECT_FALSE(C->DroppedDown());
    // Released where it was pressed (on the arrow): the list stays open and nothing is chosen.
    AdvanceClock(1000);
    Down(P);
    Up(P);
    EXPECT_TRUE(IsWindowVisible(List));
    EXPECT_EQ(Layer->ItemIndex(), 1);
    Key(VK_ESCAPE);
}

TEST_F(BarWindowTest, MenusOpenOnTheOtherSideWhenTheScreenEndsAndByTheRightArrow) {
    // Near the bottom of the work area the File menu opens above its title.
    Form->SetTop(680);
    Pump();
    Click(At(MainMenu->ItemLinks(), File));
    TBarSubMenuControl* M = Menu(File);
    ASSERT_TRUE(M);
    EXPECT_TRUE(M->FlippedV);
    TPoint TitleTop(0, LinkOf(MainMenu->ItemLinks(), File)->ItemRect.Top);
    ::ClientToScreen(Window(MainMenu)->Handle(), &TitleTop);
    EXPECT_EQ(M->Top() + M->Height(), TitleTop.Y);
    // The right arrow on a sub-menu entry opens it at once with its first entry selected; a sub-menu
    // that does not fit right of its entry opens to its left.
    Form->SetLeft(1024 - 150);
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    Pump();
    Click(At(MainMenu->ItemLinks(), File));
    ASSERT_TRUE(Menu(File));
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(Menu(File)->Selected(), LinkOf(File->ItemLinks(), Recent)->Control());
    Key(VK_RIGHT);
    TBarSubMenuControl* R = Menu(Recent);
    ASSERT_TRUE(R);
    EXPECT_EQ(R->Selected(), LinkOf(Recent->ItemLinks(), First)->Control());
    EXPECT_TRUE(R->FlippedH);
    EXPECT_LT(R->Left(), Menu(File)->Left());
    // Left goes back one level.
    Key(VK_LEFT);
    EXPECT_EQ(Menu(Recent), nullptr);
    EXPECT_TRUE(Menu(File));
    Key(VK_ESCAPE);
}

TEST_F(BarWindowTest, AMultiLineMainMenuWrapsItsTitlesIntoRowsAndGrows) {
    for (const char* T : {"&View", "&Insert", "F&ormat", "&Tools", "&Table", "&Window", "&Help", "&Catalogue"}) {
        auto* S = new TBarSubItem(Form);
        S->SetCaption(QString::fromLatin1(T));
        Link(MainMenu->ItemLinks(), S);
    }
    ASSERT_TRUE(MainMenu->MultiLine());
    TBarControl* M = Window(MainMenu);
    const int OneRow = M->Height();
    Form->SetWidth(260);
    Pump();
    M->Update();
    EXPECT_GT(M->Height(), OneRow);
    // Every title is placed, within the bar, and some start a new row below the first.
    int Rows = 0;
    for (int I = 0; I < MainMenu->ItemLinks()->Count(); ++I) {
        const TRect R = MainMenu->ItemLinks()->Items(I)->ItemRect;
        EXPECT_FALSE(IsRectEmpty(&R)) << I;
        EXPECT_LE(R.Right, M->ClientWidth()) << I;
        Rows += R.Left == 0;
    }
    EXPECT_GE(Rows, 2);
    EXPECT_FALSE(M->ItemsHidden);
    // The toolbars below move down with it.
    EXPECT_EQ(Window(Tools)->Top(), M->Height());
}

TEST_F(BarWindowTest, FlatStyleStatesPaintWithTheManagersFlatBrushes) {
    Manager->SetStyle(bmsFlat);
    Pump();
    auto Color = [](HBRUSH B) {
        LOGBRUSH LB{};
        GetObject(B, sizeof(LB), &LB);
        return ColorRefToQRgb(LB.lbColor) & 0xFFFFFF;
    };
    TBarControl* T = Window(Tools);
    T->Update();
    const TRect NR = LinkOf(Tools->ItemLinks(), New)->ItemRect;
    const QRgb Back = Color(Manager->FlatBackgroundBrush());
    // Normal: the flat background, no frame.
    EXPECT_EQ(Pixel(T, NR.Left, NR.Top), Back);
    EXPECT_EQ(Pixel(T, NR.Left + 2, NR.Top + 2), Back);
    // Hot: the highlight-colour frame round the selection brush.
    MoveTo(At(Tools->ItemLinks(), New));
    T->Update();
    EXPECT_EQ(Pixel(T, NR.Left, NR.Top), Sys(COLOR_HIGHLIGHT));
    EXPECT_EQ(Pixel(T, NR.Left + 2, NR.Top + 2), Color(Manager->FlatSelectionBrush()));
    // Checked and not under the mouse: the frame round the down brush.
    Click(At(Tools->ItemLinks(), Bold));
    MoveTo(At(Tools->ItemLinks(), New));
    T->Update();
    const TRect BR = LinkOf(Tools->ItemLinks(), Bold)->ItemRect;
    EXPECT_EQ(Pixel(T, BR.Left, BR.Top), Sys(COLOR_HIGHLIGHT));
    EXPECT_EQ(Pixel(T, BR.Left + 2, BR.Top + 2), Color(Manager->FlatDownBrush()));
    // Checked under the mouse: the pressed brush.
    MoveTo(At(Tools->ItemLinks(), Bold));
    T->Update();
    EXPECT_EQ(Pixel(T, BR.Left + 2, BR.Top + 2), Color(Manager->FlatPressedBrush()));
    // Disabled: grey text, not embossed.
    const TRect CR = LinkOf(Tools->ItemLinks(), Cut)->ItemRect;
    EXPECT_GT(Count(T, CR, Sys(COLOR_GRAYTEXT)), 10);
    EXPECT_EQ(Count(T, CR, Sys(COLOR_BTNHIGHLIGHT)), 0);
    // The grab handle is one dotted bar: shadow and background lines alternate.
    const QImage* Img = GetWindowImage(T->Handle());
    const int GX = 1 + 1, GY = 1 + 3;  // inside the 1-px frame, past the offset and the shortening
    EXPECT_EQ(Img->pixel(GX, GY) & 0xFFFFFF, Sys(COLOR_BTNSHADOW));
    EXPECT_NE(Img->pixel(GX, GY + 1) & 0xFFFFFF, Sys(COLOR_BTNSHADOW));
}

TEST_F(BarWindowTest, TheOwnerFormsMessagesReachItsManager) {
    // A change of the system colours reaches the manager through the form: its flat brushes follow.
    const int Index = COLOR_BTNFACE;
    const COLORREF Grey = RGB(100, 100, 100);
    SetSysColors(1, &Index, &Grey);
    SendMessage(Form->Handle(), WM_SYSCOLORCHANGE, 0, 0);
    LOGBRUSH LB{};
    GetObject(Manager->FlatBackgroundBrush(), sizeof(LB), &LB);
    EXPECT_EQ(LB.lbColor, RGB(110, 110, 110));
    ResetSysColors();
    SendMessage(Form->Handle(), WM_SYSCOLORCHANGE, 0, 0);
    GetObject(Manager->FlatBackgroundBrush(), sizeof(LB), &LB);
    EXPECT_NE(LB.lbColor, RGB(110, 110, 110));
}

// A status bar (bottom dock, no border) shows the size grip at its right end while it reaches the form's
// lower right corner; the grip sizes the form by dragging.
TEST_F(BarWindowTest, TheStatusBarSizeGripSizesTheForm) {
    UseManualClock();
    TBar* Status = Manager->Bars()->Add();
    Status->SetCaption(QStringLiteral("Status"));
    Status->SetBorderStyle(bbsNone);
    Status->SetDockingStyle(dsBottom);
    Status->SetWholeRow(true);
    Link(Status->ItemLinks(), Item("Status text"));
    Status->SetVisible(true);
    Pump();
    TBarControl* W = Window(Status);
    ASSERT_TRUE(W && W->SizeGripShown());
    TRect WR;
    GetWindowRect(W->Handle(), &WR);
    const int GW = GetSystemMetrics(SM_CXHSCROLL), GH = GetSystemMetrics(SM_CYHSCROLL);
    const TRect G = W->GetSizeGripRect();
    EXPECT_EQ(G, TRect(WR.Width() - GW, WR.Height() - GH, WR.Width(), WR.Height()));
    EXPECT_EQ(W->ClientWidth(), WR.Width() - GW);
    // The grip's lines in the highlight and shadow colours.
    const QImage Img = *GetWindowImage(W->Handle());
    int Shadow = 0, Light = 0;
    for (int Y = G.Top; Y < G.Bottom; ++Y)
        for (int X = G.Left; X < G.Right; ++X) {
            Shadow += (Img.pixel(X, Y) & 0xFFFFFF) == Sys(COLOR_BTNSHADOW);
            Light += (Img.pixel(X, Y) & 0xFFFFFF) == Sys(COLOR_BTNHIGHLIGHT);
        }
    EXPECT_GT(Shadow, 8);
    EXPECT_GT(Light, 4);
    const TPoint Grip(WR.Left + G.Left + GW / 2, WR.Top + G.Top + GH / 2);
    EXPECT_EQ(SendMessage(W->Handle(), WM_NCHITTEST, 0, MAKELPARAM(Grip.X, Grip.Y)), HTBOTTOMRIGHT);
    EXPECT_EQ(SendMessage(W->Handle(), WM_NCHITTEST, 0, MAKELPARAM(Grip.X - GW, Grip.Y)), HTCLIENT);
    // Dragged by 40 x 30: the form grows, the bar follows and keeps its grip at the corner.
    const TRect Before = Form->BoundsRect();
    AdvanceClock(1000);
    MoveTo(Grip);
    const TPoint To(Grip.X + 40, Grip.Y + 30);
    Script({[=] { InputMouseMove(To); }, [=] { InputMouseButton(TTestButton::Left, false, To); }});
    Down(Grip);
    SetWaitHandler(nullptr);
    Pump();
    EXPECT_EQ(Form->Width(), Before.Width() + 40);
    EXPECT_EQ(Form->Height(), Before.Height() + 30);
    EXPECT_EQ(Form->Left(), Before.Left);
    W = Window(Status);
    ASSERT_TRUE(W);
    EXPECT_TRUE(W->SizeGripShown());
    // No grip: without SizeGrip, on a maximized form, or for a window that ends short of the corner.
    struct TCase {
        const char* Why;
        std::function<void()> Set, Reset;
    };
    const TCase Cases[] = {
        {"SizeGrip off", [&] { Status->SetSizeGrip(false); }, [&] { Status->SetSizeGrip(true); }},
        {"maximized", [&] { Form->SetWindowState(wsMaximized); }, [&] { Form->SetWindowState(wsNormal); }},
        {"short of the corner", [&] { Status->SetWholeRow(false); }, [&] { Status->SetWholeRow(true); }},
    };
    for (const TCase& K : Cases) {
        SCOPED_TRACE(K.Why);
        K.Set();
        Pump();
        ASSERT_TRUE(Window(Status));
        EXPECT_FALSE(Window(Status)->SizeGripShown());
        EXPECT_TRUE(IsRectEmpty(&static_cast<const TRect&>(Window(Status)->GetSizeGripRect())));
        K.Reset();
        Pump();
        ASSERT_TRUE(Window(Status));
        EXPECT_TRUE(Window(Status)->SizeGripShown());
    }
}

// Bar windows take every key a dialog would keep (arrows, Tab, all keys), toolbars and menus alike.
TEST_F(BarWindowTest, BarWindowsWantArrowsTabAndAllKeys) {
    UseManualClock();
    Click(At(MainMenu->ItemLinks(), File));
    ASSERT_TRUE(Menu(File));
    for (TCustomBarControl* W : {static_cast<TCustomBarControl*>(Window(Tools)), static_cast<TCustomBarControl*>(Window(MainMenu)),
                                 static_cast<TCustomBarControl*>(Menu(File))}) {
        SCOPED_TRACE(W->ClassName().toStdString());
        EXPECT_EQ(SendMessage(W->Handle(), WM_GETDLGCODE, 0, 0), LRESULT(DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS));
    }
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
}

// A new font of a bar: the metrics are measured again, the bar is laid out again in the new size and
// the hot item loses its selection (the layout under the cursor changed).
TEST_F(BarWindowTest, ANewBarFontRemeasuresRelaysAndDropsTheSelection) {
    UseManualClock();
    TBarControl* W = Window(Tools);
    AdvanceClock(1000);
    MoveTo(At(Tools->ItemLinks(), New));
    ASSERT_TRUE(W->Selected() && W->Selected()->Item() == New);
    const int Height = W->ItemHeight, Bottom = LinkOf(Tools->ItemLinks(), Name)->ItemRect.Bottom;
    Tools->Font()->SetSize(20);
    Tools->SetUseOwnFont(true);
    Pump();
    W = Window(Tools);
    ASSERT_TRUE(W);
    EXPECT_EQ(W->Selected(), nullptr);
    EXPECT_GT(W->ItemHeight, Height + 5);
    EXPECT_GT(LinkOf(Tools->ItemLinks(), Name)->ItemRect.Bottom, Bottom + 5);  // the edit grew with its text
}

// A drop-down button's menu closed by pressing the button's arrow again stays closed when the button is
// released (the release neither reopens it nor clicks the button); pressed on the button's own part, the
// menu closes and the press clicks the button as usual.
TEST_F(BarWindowTest, PressingTheOpenersArrowClosesItsMenuForGood) {
    UseManualClock();
    auto* Menu = new TBarPopupMenu(Form);
    auto* Drop = new TBarButton(Form);
    Drop->SetCaption(QStringLiteral("Drop"));
    Drop->SetButtonStyle(bsDropDown);
    Drop->SetDropDownMenu(Menu);
    int Clicks = 0;
    Drop->OnClick = [&](TObject*) { ++Clicks; };
    Link(Menu->ItemLinks(), Item("Entry"));
    auto* C = PutOnTools<TBarButtonControl>(Drop);
    ASSERT_TRUE(C);
    const TRect R = LinkOf(Tools->ItemLinks(), Drop)->ItemRect;
    const TPoint Arrow = At(Tools->ItemLinks(), Drop, R.Width() - C->GetArrowWidth() / 2 - 1);
    const TPoint Face = At(Tools->ItemLinks(), Drop, 4);
    auto Open = [&] { return Menu->ItemLinks()->BarControl() != nullptr; };
    Click(Arrow);
    ASSERT_TRUE(Open());
    // The arrow again: closed on the press, and the release changes nothing.
    AdvanceClock(1000);
    MoveTo(Arrow);
    Down(Arrow);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(Window(Tools)->IgnoreMouseButton);
    Up(Arrow);
    Pump();
    EXPECT_FALSE(Open());
    EXPECT_FALSE(Window(Tools)->IgnoreMouseButton);
    EXPECT_EQ(Clicks, 0);
    // The next press on the arrow opens it again.
    Click(Arrow);
    EXPECT_TRUE(Open());
    // Pressed on the button's face: closed, nothing ignored; the press goes on and clicks the button.
    AdvanceClock(1000);
    MoveTo(Face);
    Down(Face);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(Window(Tools)->IgnoreMouseButton);
    Up(Face);
    EXPECT_FALSE(Open());
    EXPECT_EQ(Clicks, 1);
}

// Container items in a menu: a list item's strings and a container's links stand in the menu in place
// of the item's own entry while the menu is open; the menu's links are as before once it closes, and
// the next opening lists them again.
TEST_F(BarWindowTest, ContainersListTheirLinksInPlaceInAMenu) {
    UseManualClock();
    auto* List = new TBarListItem(Form);
    List->SetCaption(QStringLiteral("Windows"));
    List->Items()->Add(QStringLiteral("One"));
    List->Items()->Add(QStringLiteral("Two"));
    List->Items()->Add(QStringLiteral("-"));
    List->Items()->Add(QStringLiteral("Three"));
    int Chosen = -2;
    List->OnClick = [&](TObject*) { Chosen = List->ItemIndex(); };
    auto* Box = new TBarContainerItem(Form);
    Box->SetCaption(QStringLiteral("Box"));
    TBarButton *In1 = Item("Inside one"), *In2 = Item("Inside two");
    Link(Box->ItemLinks(), In1);
    Link(Box->ItemLinks(), In2);
    TBarItemLinks* L = File->ItemLinks();
    LinkOf(L, Save)->SetIndex(L->Count() - 1);  // Open, Recent, Exit, Save
    Link(L, List)->SetIndex(1);                  // Open, List, Recent, Exit, Save
    Link(L, Box)->SetIndex(4);                   // ..., Exit, Box, Save
    auto Captions = [&] {
        std::vector<std::string> R;
        for (int I = 0; I < L->GetVisibleLinkCount(); ++I) R.push_back(L->GetVisibleLink(I)->Item()->Caption().toStdString());
        return R;
    };
    const std::vector<std::string> Closed = Captions();
    const std::vector<std::string> Open = {"&Open",      "&1 One", "&2 Two", "&3 Three", "&Recent", "E&xit",
                                           "Inside one", "Inside two", "&Save"};
    for (int Round = 0; Round < 2; ++Round) {
        SCOPED_TRACE(Round);
        Click(At(MainMenu->ItemLinks(), File));
        TBarSubMenuControl* M = Menu(File);
        ASSERT_TRUE(M && M->ContainersExpanded());
        EXPECT_EQ(Captions(), Open);
        // Groups: the list's first entry and the one after its separator, the container's first link.
        auto Group = [&](int I) { return L->GetVisibleLink(I)->BeginGroup(); };
        EXPECT_TRUE(Group(1));
        EXPECT_FALSE(Group(2));
        EXPECT_TRUE(Group(3));
        EXPECT_TRUE(Group(6));
        for (int I = 0; I < L->GetShownLinkCount(); ++I) EXPECT_FALSE(IsRectEmpty(&L->GetShownLink(I)->ItemRect));
        // The second string chosen by its number.
        Key('2');
        EXPECT_EQ(Chosen, 1);
        EXPECT_EQ(Menu(File), nullptr);
        Pump();
        EXPECT_EQ(Captions(), Closed);
        EXPECT_EQ(LinkOf(L, List)->Index(), 1);
        EXPECT_EQ(LinkOf(L, Box)->Index(), 4);
        Chosen = -2;
    }
}

// A popup menu's side bar: painted by the owner's OnPaintBar at run time; on a form being designed the
// owner's painting is not run and a hatched, framed placeholder marks the bar's place.
TEST_F(BarWindowTest, AMenuSideBarIsPaintedByItsOwnerAndMarkedAtDesignTime) {
    UseManualClock();
    auto* Design = new TForm(Application, TCustomForm::TCreateNew{});
    Design->AfterConstruction();
    Design->SetDesigning(true);
    auto* DM = new TBarManager(Design);
    DM->SetStyle(bmsStandard);
    struct TCase {
        const char* Why;
        TBarManager* M;
        TComponent* Owner;
        bool Designing;
    };
    const TCase Cases[] = {{"run time", Manager, Form, false}, {"design time", DM, Design, true}};
    for (const TCase& K : Cases) {
        SCOPED_TRACE(K.Why);
        auto* P = new TBarPopupMenu(K.Owner);
        P->SetBarSize(20);
        auto* B = new TBarButton(K.Owner);
        B->SetCaption(QStringLiteral("Entry"));
        Link(P->ItemLinks(), B);
        int Painted = 0;
        P->OnPaintBar = [&](TObject*, TCanvas* C, const TRect& R) {
            ++Painted;
            HBRUSH Red = CreateSolidBrush(RGB(255, 0, 0));
            FillRect(C->Handle(), &R, Red);
            DeleteObject(Red);
        };
        P->SetAsDropDown(true);
        P->Popup(300, 200);
        Pump();
        auto* W = dynamic_cast<TBarSubMenuControl*>(BarWindowOf(P->ItemLinks()->BarControl()));
        ASSERT_TRUE(W);
        W->Invalidate();
        Pump();
        const TRect Side(2, 2, 22, W->ClientHeight() - 2);
        EXPECT_EQ(Painted > 0, !K.Designing);
        EXPECT_EQ(Count(W, Side, 0xFF0000) > 0, !K.Designing);
        const int Shadow = Count(W, TRect(Side.Left + 1, Side.Top + 1, Side.Right - 1, Side.Bottom - 1), Sys(COLOR_BTNSHADOW));
        EXPECT_EQ(Shadow > 10, K.Designing);
        if (K.Designing) {
            EXPECT_EQ(Pixel(W, Side.Left, Side.Top + 5), Sys(COLOR_BTNSHADOW));  // the frame
            EXPECT_GT(Count(W, Side, Sys(COLOR_BTNFACE)), 10);                  // the hatch's background
        }
        W->CloseMenu();
        Pump();
    }
}

// While the main menu's close button is held, keys are swallowed (the focused edit gets none); after the
// release they reach it again.
TEST_F(BarWindowTest, KeysAreSwallowedWhileACaptionButtonIsHeld) {
    UseManualClock();
    Manager->SetShowCloseButton(true);
    Pump();
    TBarControl* M = Window(MainMenu);
    const TRect B = M->GetSysButtonRect();
    TPoint On((B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2);
    ::ClientToScreen(M->Handle(), &On);
    Edit->SetFocus();
    Edit->SetText(QString());
    Pump();
    AdvanceClock(1000);
    MoveTo(On);
    Down(On);
    ASSERT_TRUE(M->SysButtonPressed());
    Key('A', U'a');
    EXPECT_EQ(Edit->Text(), QString());
    MoveTo(TPoint(On.X - 100, On.Y));
    Up(TPoint(On.X - 100, On.Y));
    EXPECT_FALSE(M->SysButtonPressed());
    Key('B', U'b');
    EXPECT_EQ(Edit->Text(), QStringLiteral("b"));
}
