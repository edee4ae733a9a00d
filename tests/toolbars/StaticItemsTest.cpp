// Static and progress items on a real toolbar: their sizes by caption, glyph, border and indents, their
// selection only while customizing, and the progress bar's blocks.
#include "WindowsSupport.h"

#include "toolbars/ExtItems.h"

namespace {
// Puts items of several kinds on the test toolbar or in the File menu and checks the sizes their
// controls calculate, the pixels they paint and how they react to clicks and keys. Properties are
// set on the item, while sizes are asked of the control found through the item's link. Calculated
// sizes can be read at once, but item rectangles are read after a new layout and pixels after an
// update. A control pointer has to be fetched again after steps that make the windows rebuild
// their controls.
class StaticItemsTest : public BarWindowTest {
public:
    template <typename T> T* Place(const char* Name, const char* Caption) {
        auto* I = new T(Form);
        I->SetName(QString::fromLatin1(Name));
        I->SetCaption(QString::fromLatin1(Caption));
        PutOnTools(I);
        return I;
    }
    TBarItemLink* LinkFor(TBarItem* I) { return LinkOf(Tools->ItemLinks(), I); }
};
}  // namespace

TEST_F(StaticItemsTest, StaticSizesFollowCaptionBorderAndIndents) {
    auto* S = Place<TBarStatic>("Stat", "Stan");
    auto* C = dynamic_cast<TBarStaticControl*>(LinkFor(S)->Control());
    ASSERT_TRUE(C);
    // Without caption and glyph: as wide as a button (plus indents and border).
    S->SetShowCaption(false);
    EXPECT_EQ(C->CalcWidth(), Manager->DefaultButtonWidth());
    // Sizes 1 and 2 are the indents and add 3 + 5 = 8 to the width; sizes 3 and 4, used further
    // down, fix the width and the height.
    S->SetSize(1, 3);
    S->SetSize(2, 5);
    EXPECT_EQ(C->CalcWidth(), Manager->DefaultButtonWidth() + 8);
    // These base sizes still contain the indents, so the differences below come from the border
    // alone.
    const int W = C->CalcWidth(), H = C->CalcHeight();
    S->SetBorderStyle(sbsBump);
    EXPECT_EQ(C->CalcWidth(), W + 4);
    EXPECT_EQ(C->CalcHeight(), H + 4);
    S->SetBorderStyle(sbsLowered);
    EXPECT_EQ(C->CalcWidth(), W + 2);
    // With its caption: the text plus half the item height; fixed sizes win.
    S->SetBorderStyle(sbsNone);
    // The indents go back to zero so that the next width consists of the text and half the item
    // height: a text of 24 in a row of 22 gives 24 + 11 = 35.
    S->SetSize(1, 0);
    S->SetSize(2, 0);
    S->SetShowCaption(true);
    EXPECT_EQ(C->CalcWidth(), Window(Tools)->TextSize(QStringLiteral("Stan")).cx + Window(Tools)->ItemHeight / 2);
    S->SetSize(3, 90);
    S->SetSize(4, 30);
    EXPECT_EQ(C->CalcWidth(), 90);
    EXPECT_EQ(C->CalcHeight(), 30);
    // CalcWidth answers from the current properties, but ItemRect holds the result of the last
    // layout and needs a new one.
    Window(Tools)->RecalcLayout();
    EXPECT_EQ(LinkFor(S)->ItemRect.Width(), 90);
    // Selectable only while customizing; its caption's letter is no accelerator.
    EXPECT_FALSE(C->CanSelect());
    Manager->SetCustomizing(true);  // the windows make their controls again
    C = dynamic_cast<TBarStaticControl*>(LinkFor(S)->Control());
    ASSERT_TRUE(C);
    EXPECT_TRUE(C->CanSelect());
    Manager->SetCustomizing(false);
    // Leaving customizing is handled like entering it: the pointer is fetched anew before it is
    // used.
    C = dynamic_cast<TBarStaticControl*>(LinkFor(S)->Control());
    ASSERT_TRUE(C);
    EXPECT_FALSE(C->CanSelect());
    EXPECT_FALSE(C->RunsItemClick());
    S->SetAllowClick(true);
    EXPECT_TRUE(C->RunsItemClick());
}

TEST_F(StaticItemsTest, ProgressBarIsHalfFilledInBlocksWithGaps) {
    auto* P = Place<TBarProgressItem>("Prog", "");
    P->SetShowCaption(false);
    // Half of the 150 pixel bar is 75, so columns 0 to 74 belong to the filled part and 75 is the
    // first one beyond it.
    P->SetPosition(50);
    Window(Tools)->RecalcLayout();
    Pump();
    auto* C = dynamic_cast<TBarProgressControl*>(LinkFor(P)->Control());
    ASSERT_TRUE(C);
    const TRect R = C->ProgressRect();
    EXPECT_EQ(R.Width(), 150);
    const TRect Item = LinkFor(P)->ItemRect;
    const int T = R.Height();
    // The thickness is two thirds of the height less 2, plus one when the space left over is odd,
    // so that both margins come out equal. For a height of 22, MulDiv gives 13, the remaining 9 is
    // odd, and the bar becomes 14 thick with 4 free on each side.
    EXPECT_EQ(T, MulDiv(Item.Height() - 2, 2, 3) + ((Item.Height() - MulDiv(Item.Height() - 2, 2, 3)) % 2 ? 1 : 0));
    EXPECT_EQ(R.Top - Item.Top, Item.Bottom - R.Bottom);  // centred across the bar
    Window(Tools)->Update();
    const QRgb Fill = Sys(COLOR_HIGHLIGHT);
    // A bar 14 thick has blocks of 9 pixels: columns 0 to 8 are filled, 9 and 10 form the gap, and
    // the next block starts at 11.
    const int Block = MulDiv(T, 2, 3), Y = (R.Top + R.Bottom) / 2;
    EXPECT_EQ(Pixel(Window(Tools), R.Left, Y), Fill);
    EXPECT_EQ(Pixel(Window(Tools), R.Left + Block - 1, Y), Fill);
    EXPECT_NE(Pixel(Window(Tools), R.Left + Block, Y), Fill);      // the gap
    EXPECT_NE(Pixel(Window(Tools), R.Left + Block + 1, Y), Fill);
    EXPECT_EQ(Pixel(Window(Tools), R.Left + Block + 2, Y), Fill);  // the next block
    EXPECT_NE(Pixel(Window(Tools), R.Left + 75, Y), Fill);         // half filled
    EXPECT_NE(Pixel(Window(Tools), R.Right - 1, Y), Fill);
    // Smooth: one run up to the filled length.
    P->SetSmooth(true);
    Window(Tools)->Update();
    EXPECT_EQ(Pixel(Window(Tools), R.Left + Block, Y), Fill);
    EXPECT_EQ(Pixel(Window(Tools), R.Left + 74, Y), Fill);
    EXPECT_NE(Pixel(Window(Tools), R.Left + 76, Y), Fill);
    // An empty range fills nothing.
    P->SetMax(0);
    Window(Tools)->Update();
    EXPECT_NE(Pixel(Window(Tools), R.Left, Y), Fill);
}

TEST_F(StaticItemsTest, LargeButtonSizesAndPicturesFollowItsSources) {
    auto* B = Place<TBarLargeButton>("Big", "Kociol");
    auto* C = dynamic_cast<TBarLargeButtonControl*>(LinkFor(B)->Control());
    ASSERT_TRUE(C);
    // The line height is measured on letters with an ascender and a descender, the width on the
    // caption itself.
    const int TH = Window(Tools)->TextSize(QStringLiteral("Qq")).cy;
    const int TW = Window(Tools)->TextSize(QStringLiteral("Kociol")).cx;
    // No picture anywhere, caption under the glyph place.
    EXPECT_EQ(C->CalcHeight(), 26 + TH + 1);
    // With a caption 34 wide and 13 high the button is max(30, 50) = 50 by 26 + 13 + 1 = 40. With
    // the glyph at the left it becomes 30 + 34 + 6 = 70 by max(26, 19) = 26.
    EXPECT_EQ(C->CalcWidth(), std::max(30, TW + 16));
    B->SetGlyphLayout(glLeft);
    EXPECT_EQ(C->CalcHeight(), std::max(26, TH + 6));
    EXPECT_EQ(C->CalcWidth(), 30 + TW + 6);
    B->SetLowered(true);
    EXPECT_EQ(C->CalcWidth(), 30 + TW + 6 + 2);
    B->SetLowered(false);
    B->SetGlyphLayout(glTop);
    // A large picture counts; a hot one is shown while selected, the large one otherwise.
    TBitmap Large, Hot;
    Large.SetSize(32, 28);
    Large.Canvas()->Brush()->SetColor(clRed);
    Large.Canvas()->FillRect(TRect(0, 0, 32, 28));
    Large.Canvas()->Brush()->SetColor(clWhite);  // the bottom-left pixel is the transparent colour
    // Right and bottom edges are exclusive, so this fills the single pixel at (0, 27). Left red,
    // that corner would make the whole picture transparent.
    Large.Canvas()->FillRect(TRect(0, 27, 1, 28));
    Hot.SetSize(16, 16);
    Hot.Canvas()->Brush()->SetColor(clBlue);
    Hot.Canvas()->FillRect(TRect(0, 0, 16, 16));
    B->SetLargeGlyph(&Large);
    // The picture's own 28 rows plus 6 replace the fixed 26, and its 32 columns plus 10 replace
    // the minimum width of 30.
    EXPECT_EQ(C->CalcHeight(), 28 + 6 + TH + 1);
    EXPECT_EQ(C->CalcWidth(), std::max(32 + 10, TW + 16));
    B->SetHotGlyph(&Hot);
    TBitmap* G = nullptr;
    int Index = 0;
    TCustomImageList* Images = nullptr;
    ASSERT_TRUE(C->GetGlyphSource(true, G, Index, Images));
    EXPECT_EQ(G, B->HotGlyph());
    ASSERT_TRUE(C->GetGlyphSource(false, G, Index, Images));
    EXPECT_EQ(G, B->LargeGlyph());
    // Fixed sizes win; negative ones are ignored.
    B->SetWidth(-5);
    // Zero stands for no fixed width, so the ignored negative value leaves the calculated size in
    // force.
    EXPECT_EQ(B->Width(), 0);
    B->SetWidth(70);
    B->SetHeight(60);
    EXPECT_EQ(C->CalcWidth(), 70);
    EXPECT_EQ(C->CalcHeight(), 60);
    Window(Tools)->RecalcLayout();
    Pump();
    C = dynamic_cast<TBarLargeButtonControl*>(LinkFor(B)->Control());
    ASSERT_TRUE(C);
    Window(Tools)->Update();
    // The large picture is painted centred at the top of the button, grey until the button is selected
    // (the mean of its channels), in its colours without AutoGrayScale.
    const TRect R = LinkFor(B)->ItemRect;
    EXPECT_EQ(R.Width(), 70);
    // Three rows lie above the picture and 14 is half of its 28 rows, so the point falls in its
    // middle, well away from the caption and the white corner.
    const int X = (R.Left + R.Right) / 2, Y = R.Top + 1 + 2 + 14;
    // Pure red has the mean (255 + 0 + 0) / 3 = 85, which is 0x55 in each channel.
    EXPECT_EQ(Pixel(Window(Tools), X, Y), 0x555555u);
    B->SetAutoGrayScale(false);
    Window(Tools)->Update();
    EXPECT_EQ(Pixel(Window(Tools), X, Y), 0xFF0000u);
}

TEST_F(StaticItemsTest, InPlaceSubItemUnfoldsInItsMenuByMouseAndKeys) {
    // This local hides the fixture's Place template, so the item is created, named and linked by
    // hand.
    auto* Place = new TBarInPlaceSubItem(Form);
    Place->SetName(QStringLiteral("Place"));
    Place->SetCaption(QStringLiteral("Ostatnie"));
    Link(Place->ItemLinks(), Open);
    Link(Place->ItemLinks(), Save);
    Link(File->ItemLinks(), Place);
    std::vector<std::string> Events;
    Place->OnAfterExpand = [&](TBarInPlaceSubItem*, TBarItemLink*) { Events.push_back("after"); };
    Place->OnBeforeCollapse = [&](TBarInPlaceSubItem*, TBarItemLink*) { Events.push_back("before"); };
    Click(At(MainMenu->ItemLinks(), File));
    TBarSubMenuControl* M = Menu(File);
    ASSERT_TRUE(M);
    auto* C = dynamic_cast<TBarInPlaceSubItemControl*>(LinkOf(File->ItemLinks(), Place)->Control());
    ASSERT_TRUE(C);
    EXPECT_FALSE(C->IsSubMenuOpener());
    // The width is the caption plus one item height plus 5: a text of 50 in rows of 20 gives 75.
    EXPECT_EQ(C->CalcWidth(), M->TextSize(QStringLiteral("Ostatnie")).cx + M->ItemHeight + 5);
    // The control claims just the arrow that would change its state: Right while folded, Left
    // while unfolded.
    EXPECT_TRUE(C->WantsKey(VK_RIGHT));
    EXPECT_FALSE(C->WantsKey(VK_LEFT));
    // Right unfolds it in place: no menu of its own opens and the File menu stays.
    C->KeyDown(VK_RIGHT);
    Pump();
    EXPECT_TRUE(Place->Expanded());
    EXPECT_EQ(Place->ItemLinks()->BarControl(), nullptr);
    EXPECT_EQ(Menu(File), M);
    // Unfolding changes the menu's entries, so the control is looked up again before the next key
    // goes to it.
    C = dynamic_cast<TBarInPlaceSubItemControl*>(LinkOf(File->ItemLinks(), Place)->Control());
    ASSERT_TRUE(C);
    EXPECT_TRUE(C->WantsKey(VK_LEFT));
    EXPECT_FALSE(C->WantsKey(VK_RIGHT));
    C->KeyDown(VK_LEFT);
    Pump();
    EXPECT_FALSE(Place->Expanded());
    // A click toggles it too and keeps the menu open.
    Click(At(File->ItemLinks(), Place));
    EXPECT_TRUE(Place->Expanded());
    EXPECT_EQ(Menu(File), M);
    // Right unfolds and logs "after", Left folds and logs "before", and the click unfolds once
    // more. Each change therefore raises exactly one of the two events.
    EXPECT_EQ(Events, (std::vector<std::string>{"after", "before", "after"}));
}

TEST_F(StaticItemsTest, ContainerHostsItsControlOnTheBarAndGivesItBack) {
    auto* E = new TEdit(Form);
    E->SetName(QStringLiteral("Szukaj"));
    E->SetBounds(0, 0, 90, 21);
    auto* Host = Place<TBarControlContainerItem>("Host", "");
    // Without a control: a place holder as wide as its name.
    auto* C = dynamic_cast<TBarControlContainerControl*>(LinkFor(Host)->Control());
    ASSERT_TRUE(C);
    EXPECT_GT(C->CalcWidth(), Window(Tools)->TextSize(QStringLiteral("Host")).cx);
    Host->SetControl(E);
    Window(Tools)->RecalcLayout();
    Window(Tools)->Update();
    Pump();
    EXPECT_EQ(LinkFor(Host)->ItemRect.Width(), 90);
    // The edit is not a direct child of the bar: it sits in the holder form, whose window is the
    // child of the bar's window.
    EXPECT_EQ(E->Parent(), Host->HolderForm());
    ASSERT_TRUE(Host->HolderForm()->HandleAllocated());
    EXPECT_EQ(GetParent(Host->HolderForm()->Handle()), Window(Tools)->Handle());
    TRect HR;
    GetWindowRect(Host->HolderForm()->Handle(), &HR);
    // The item rectangle is in client coordinates and GetWindowRect gives screen ones, so the
    // corner is converted before comparing.
    TPoint P(LinkFor(Host)->ItemRect.Left, LinkFor(Host)->ItemRect.Top);
    ::ClientToScreen(Window(Tools)->Handle(), &P);
    EXPECT_EQ(HR.Left, P.X);
    EXPECT_EQ(HR.Top, P.Y);
    // A size changed from outside makes the bar lay itself out again.
    E->SetWidth(150);
    // Messages are pumped on both sides of the repaint, so that a pending layout has run before
    // the rectangle is read.
    Pump();
    Window(Tools)->Update();
    Pump();
    EXPECT_EQ(LinkFor(Host)->ItemRect.Width(), 150);
    EXPECT_EQ(E->Width(), 150);
    // The bar goes: the control stays alive, out of the bar's window.
    Tools->SetVisible(false);
    Pump();
    ASSERT_TRUE(Host->HolderForm()->HandleAllocated());
    // Windows destroys child windows together with their parent, so the holder has to be detached
    // from the bar's window to survive it.
    EXPECT_EQ(GetParent(Host->HolderForm()->Handle()), nullptr);
    EXPECT_FALSE(IsWindowVisible(Host->HolderForm()->Handle()));
    EXPECT_EQ(E->Name(), QStringLiteral("Szukaj"));
    // Another control: the old one gets its own parent back (none).
    auto* E2 = new TEdit(Form);
    Host->SetControl(E2);
    // The edit was created without a parent, so that is the state it returns to.
    EXPECT_EQ(E->Parent(), nullptr);
}

TEST_F(StaticItemsTest, ImageComboClickChoosesInADialogUnlessItHasAHandler) {
    auto* C = new TBarImageCombo(Form);
    for (const char* S : {"jeden", "dwa", "trzy"}) C->Items()->Add(QString::fromLatin1(S));
    C->SetItemIndex(0);
    int Shown = 0, Rows = 0, Selected = -1;
    QString Caption;
    // Prepares the next dialog: the hook selects Row and closes with Result. Both are captured by
    // value because the hook runs after this lambda has returned; the counters are captured by
    // reference so that the test sees them.
    auto Answer = [&](int Row, int Result) {
        SetModalHook([&, Row, Result](const TModalEvent& E) {
            // The increment is reached just for an idle form. The first such call sees 0 and goes
            // on, later ones return, which is why Shown is set back to 0 before each new dialog.
            if (E.Phase != TModalPhase::Idle || E.Kind != TModalKind::Form || Shown++) return;
            Caption = E.Caption;
            TListBox* L = C->DialogList();
            ASSERT_TRUE(L);
            Rows = L->Items()->Count();
            Selected = L->ItemIndex();
            L->SetItemIndex(Row);
            E.Close(Result);
        });
    };
    Answer(2, mrOk);
    // Click returns after the hook has closed the dialog, so the results can be checked straight
    // away.
    C->Click();
    EXPECT_EQ(Shown, 1);
    EXPECT_EQ(Caption, QStringLiteral("Wybierz element"));
    EXPECT_EQ(Rows, 3);
    EXPECT_EQ(Selected, 0);
    EXPECT_EQ(C->ItemIndex(), 2);
    // The list can be reached while the dialog is open and is null again afterwards.
    EXPECT_EQ(C->DialogList(), nullptr);
    Shown = 0;
    // The hook does select row 1, but Cancel must drop it and keep index 2.
    Answer(1, mrCancel);
    C->Click();
    EXPECT_EQ(C->ItemIndex(), 2);
    Shown = 0;
    int Clicks = 0;
    C->OnClick = [&](TObject*) { ++Clicks; };
    C->Click();
    // The hook is still installed, so a count of 0 proves that no dialog opened and the handler
    // took its place.
    EXPECT_EQ(Shown, 0);
    EXPECT_EQ(Clicks, 1);
    // The hook refers to locals of this test and must not outlive them.
    SetModalHook(nullptr);
}

TEST_F(StaticItemsTest, ToolbarsListShowsTheClosableToolbarsExceptWhileCustomizing) {
    auto* List = new TBarToolbarsListItem(Form);
    List->SetName(QStringLiteral("Paski"));
    List->SetCaption(QStringLiteral("Paski"));
    Link(File->ItemLinks(), List);
    Long->SetVisible(false);
    // The two lists run in parallel, one entry for each closable bar that is not hidden, in the
    // manager's order. They are filled before the menu opens, to be compared with what it then
    // builds.
    QStringList Expected;
    std::vector<bool> Down;
    for (int I = 0; I < Manager->Bars()->Count(); ++I)
        if (TBar* B = Manager->Bars()->Items(I); B->CanClose() && !B->Hidden()) {
            Expected << B->Caption();
            Down.push_back(B->Visible());
        }
    ASSERT_FALSE(Expected.isEmpty());
    Click(At(MainMenu->ItemLinks(), File));
    ASSERT_TRUE(Menu(File));
    Click(At(File->ItemLinks(), List));
    TBarSubMenuControl* M = Menu(List);
    ASSERT_TRUE(M);
    TBarItemLinks* Links = List->ItemLinks();
    // More links may follow the toolbars, so the count has a lower bound and the loop compares
    // just the leading entries.
    ASSERT_GE(Links->Count(), Expected.size());
    for (int I = 0; I < Expected.size(); ++I) {
        auto* B = dynamic_cast<TBarButton*>(Links->Items(I)->Item());
        ASSERT_TRUE(B);
        EXPECT_EQ(B->Caption(), Expected[I]);
        EXPECT_EQ(B->ButtonStyle(), bsChecked);
        EXPECT_EQ(B->Down(), Down[std::size_t(I)]) << I;
    }
    // While customizing the same control makes no list.
    auto* C = dynamic_cast<TBarToolbarsListItemControl*>(LinkOf(File->ItemLinks(), List)->Control());
    ASSERT_TRUE(C);
    // Just the state is switched here, since C is used again on the next line; SetCustomizing
    // would make the controls anew.
    Manager->SetCustomizingState(true);
    EXPECT_EQ(C->CreateSubMenuControl(), nullptr);
    Manager->SetCustomizingState(false);
    // One Escape closes the list's menu and the second the File menu.
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    Pump();
}

TEST_F(StaticItemsTest, RecentEntriesWiderThanThreeHundredPixelsKeepStartAndEnd) {
    auto* L = new TBarMRUListItem(Form);
    const String Short = QStringLiteral("C:\\Projekty\\dom.ard");
    String Shown;
    L->GetDisplayText(Short, Shown);
    EXPECT_EQ(Shown, Short);
    const String Long = QStringLiteral("C:\\Projekty\\") + String(60, u'x') + QStringLiteral("\\Instalacja grzewcza\\parter.ard");
    // The limit is in pixels, so where the text is cut depends on the font. The checks therefore
    // cover the dots, both ends and the shorter length, not an exact string.
    L->GetDisplayText(Long, Shown);
    EXPECT_TRUE(Shown.contains(QStringLiteral("...")));
    EXPECT_TRUE(Shown.startsWith(QStringLiteral("C:\\")));
    EXPECT_TRUE(Shown.endsWith(QStringLiteral("parter.ard")));
    EXPECT_LT(Shown.size(), Long.size());
}
