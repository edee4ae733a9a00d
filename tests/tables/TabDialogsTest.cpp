// The find, replace and format/sort dialogs driven headless through the modal hook.
#include "TableTestSupport.h"
#include "TestSupport.h"

#include "catalog/Cat.h"
#include "components/Groups.h"
#include "components/TextFields.h"
#include "objects/tools/Settings.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/ImgList.h"
#include "platform/forms/Forms.h"
#include "platform/system/MessageBox.h"
#include "platform/system/Registry.h"
#include "platform/windows/TestServices.h"
#include "tables/FSortFormat.h"
#include "tables/Search.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// The dialog calls under test block until their form closes, so each test queues its steps with
// Then before it makes the call. The modal hook takes one step per idle event of an open form and
// hands it that form. A step that closes the form ends the call; one that leaves it open lets the
// next step run on the same form. The search settings are shared by the whole process, so TearDown
// puts them back for the next test.
class TabDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        SetModalHook([this](const TModalEvent& E) {
            // Message boxes also reach the hook but have no form to cast, so they must not use up
            // a step.
            if (E.Kind != TModalKind::Form) return;
            if (E.Phase != TModalPhase::Idle || Steps.empty()) return;
            // The step is moved out and erased before it runs, so an idle event raised while it is
            // working finds the next step and not this one again.
            auto Step = std::move(Steps.front());
            Steps.erase(Steps.begin());
            Step(static_cast<TForm*>(E.Form));
        });
    }
    void TearDown() override {
        // The hook holds this fixture's pointer, so it goes before the fixture does.
        SetModalHook(nullptr);
        TSearchReplace& E = SearchReplace();
        E.FindHistory.Clear();
        E.ReplaceHistory.Clear();
        E.FindText.clear();
        E.ReplaceText.clear();
        E.CaseSensitive = E.WholeWords = E.ScopeSelection = E.ScopeColumn = E.SearchUp = E.FromStart = false;
        E.ReplaceAll = E.LastWasReplace = false;
        // Both sides of a choice are stored as flags of their own, such as SearchUp and
        // SearchDown, so clearing one side above is not enough and the other is set here.
        E.ScopeGlobal = E.SearchDown = E.FromCaret = E.ConfirmReplace = true;
        ResetTestServices();
    }
    // A missing name and a component of another type both give null. The failure is recorded under
    // the name but does not end the step; a caller that cannot go on without the control needs an
    // ASSERT of its own.
    template <class T>
    static T* Find(TForm* F, const char* Name) {
        auto* C = dynamic_cast<T*>(F->FindComponent(QString::fromLatin1(Name)));
        EXPECT_TRUE(C) << Name;
        return C;
    }
    void Then(std::function<void(TForm*)> Step) { Steps.push_back(std::move(Step)); }
    std::vector<std::function<void(TForm*)>> Steps;
    TMessageBoxTestSink Boxes;
};

// Builds titles in the "caption|description" form, numbered from 0: Titles(2) gives "Kolumna
// 0|opis 0" and "Kolumna 1|opis 1". The second argument fills both places marked %2. The prefix is
// read as UTF-8 because it may hold Polish letters.
QStringList Titles(int N, const char* Prefix = "Kolumna ") {
    QStringList L;
    for (int I = 0; I < N; ++I) L << QStringLiteral("%1%2|opis %2").arg(QString::fromUtf8(Prefix)).arg(I);
    return L;
}

}  // namespace

TEST_F(TabDialogs, FindStoresTheDialogsChoicesAndItsHistory) {
    SearchReplace().FindHistory.Add(QStringLiteral("old"));
    // Starts as true so that the check for false after the search proves that the find dialog
    // cleared it.
    SearchReplace().LastWasReplace = true;
    // Set inside the step; if the dialog never opened, the step's own checks would be skipped in
    // silence, and the ASSERT on this pointer catches that.
    TForm* Seen = nullptr;
    Then([&](TForm* F) {
        Seen = F;
        EXPECT_EQ(F->Caption(), QStringLiteral("Znajdź"));
        EXPECT_EQ(F->HelpContext(), 62060);
        auto* Combo = Find<TComboBox>(F, "CB_OldStringS");
        EXPECT_EQ(Combo->Text(), QStringLiteral("rura"));
        Combo->SetText(QStringLiteral("zawór"));
        Find<TCheckBox>(F, "CASESens")->SetCheckedValue(true);
        auto* Up = Find<TRadioButton>(F, "SearchUp");
        Up->SetCheckedValue(true);
        // The handler is called directly, so the caption checked next does not depend on whether
        // setting the value fires it.
        Up->OnClick(Up);
        EXPECT_EQ(Find<TRadioButton>(F, "FromStart")->Caption(), QStringLiteral(" od końca tabeli"));
        Find<TButton>(F, "B_OK")->Click();
    });
    EXPECT_EQ(SearchFind(QStringLiteral("rura")), mrOk);
    ASSERT_TRUE(Seen);
    const TSearchReplace& E = SearchReplace();
    EXPECT_EQ(E.FindText, QStringLiteral("zawór"));
    EXPECT_TRUE(E.CaseSensitive);
    EXPECT_TRUE(E.SearchUp);
    EXPECT_FALSE(E.SearchDown);
    EXPECT_FALSE(E.LastWasReplace);
    // "old" and "zawór" make two, the newest first. "rura" was only offered in the combo and
    // replaced before OK, so it is not among them.
    ASSERT_EQ(E.FindHistory.Count(), 2);
    EXPECT_EQ(E.FindHistory.Strings(0), QStringLiteral("zawór"));
    // Cancelled: nothing changes; a blank value offers the current text.
    Then([&](TForm* F) {
        EXPECT_EQ(Find<TComboBox>(F, "CB_OldStringS")->Text(), QStringLiteral("zawór"));
        // The first run left CaseSensitive true, so clearing the box here would show up afterwards
        // if Cancel stored anything.
        Find<TCheckBox>(F, "CASESens")->SetCheckedValue(false);
        Find<TButton>(F, "B_Cancel")->Click();
    });
    EXPECT_EQ(SearchFind(QStringLiteral("  ")), mrCancel);
    EXPECT_TRUE(SearchReplace().CaseSensitive);
}

TEST_F(TabDialogs, ReplaceWithAllSetsReplaceAll) {
    Then([&](TForm* F) {
        EXPECT_EQ(F->Caption(), QStringLiteral("Zastąp"));
        EXPECT_EQ(Find<TComboBox>(F, "CB_OldStringS")->Width(), 355);
        Find<TComboBox>(F, "CB_NewStrings")->SetText(QStringLiteral("miedź"));
        Find<TCheckBox>(F, "Question")->SetCheckedValue(false);
        Find<TButton>(F, "B_All")->Click();
    });
    // The step leaves the search combo alone, so the "stal" found in FindText below comes from
    // this argument.
    EXPECT_EQ(SearchReplaceText(QStringLiteral("stal"), nullptr), mrAll);
    const TSearchReplace& E = SearchReplace();
    EXPECT_EQ(E.FindText, QStringLiteral("stal"));
    EXPECT_EQ(E.ReplaceText, QStringLiteral("miedź"));
    EXPECT_TRUE(E.ReplaceAll);
    EXPECT_TRUE(E.LastWasReplace);
    EXPECT_FALSE(E.ConfirmReplace);
    EXPECT_EQ(E.ReplaceHistory.Strings(0), QStringLiteral("miedź"));
}

TEST_F(TabDialogs, FormatModeLaysOutManyColumnsInTwoAndNeedsOneTicked) {
    {
        TF_SortFormat F(nullptr, 0, false, AllColumnsMask, Titles(70));
        EXPECT_EQ(F.CheckBoxGroup->Columns(), 2);
        EXPECT_EQ(F.CheckBoxGroup->BoxCount(), 70);
        // All 70 titles get a box, yet the one at index 63 is disabled even with AllColumnsMask
        // passed in.
        EXPECT_FALSE(F.CheckBoxGroup->Boxes(63)->Enabled());
        EXPECT_FALSE(F.GB_FirstLineOnly->Visible());
    }
    {
        // Ten titles as wide as the form is tall fit one column.
        TF_SortFormat F(nullptr, 0, false, AllColumnsMask, Titles(10, "Średnica wewnętrzna przewodu nr "));
        EXPECT_EQ(F.CheckBoxGroup->Columns(), 1);
    }
    TTabFormatRequest R;
    R.Titles = Titles(3);
    // Bit N stands for column N, so 0b101 ticks the first and third of the three columns.
    R.ColMask = 0b101;
    R.Caption = QStringLiteral("Rury - Formatowanie");
    Then([&](TForm* F) {
        auto* G = Find<TQVCheckBoxGroup>(F, "CheckBoxGroup");
        EXPECT_EQ(G->GetChecked(), 0b101u);
        // With nothing ticked, OK brings up a message and the form stays open. The second queued
        // step therefore runs on this same form, within the single RunSortFormatDialog call below.
        G->SetChecked(0);
        Find<TButton>(F, "B_OK")->Click();
    });
    Then([&](TForm* F) {
        // Still open after the message.
        Find<TQVCheckBoxGroup>(F, "CheckBoxGroup")->SetChecked(0b010);
        Find<TButton>(F, "B_OK")->Click();
    });
    EXPECT_TRUE(RunSortFormatDialog(nullptr, R));
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_EQ(Boxes.Last().Text, QStringLiteral("Tabela musi zawierać przynajmniej jedną kolumnę."));
    // Only the second step's choice, column 1, reaches the request.
    EXPECT_EQ(R.ColMask, 0b010);
}

TEST_F(TabDialogs, AFirstLineTitleShowsTheBoxWhichDisablesTheColumns) {
    QStringList T = Titles(3);
    // These two entries are not columns: the one marked %G gives the group box its caption and the
    // one marked %- gives the check box its own, each cut at the bar. Five titles thus make a
    // ColumnCount of 3.
    T << QStringLiteral("%GWiersze|Jak pokazać wiersze") << QStringLiteral("%-Tylko pierwszy wiersz|opis");
    TF_SortFormat F(nullptr, 0, false, 0b111, T);
    EXPECT_EQ(F.ColumnCount(), 3);
    EXPECT_TRUE(F.GB_FirstLineOnly->Visible());
    EXPECT_EQ(F.GB_FirstLineOnly->Caption(), QStringLiteral("Wiersze"));
    EXPECT_EQ(F.CB_FirstLineOnly->Caption(), QStringLiteral("Tylko pierwszy wiersz"));
    EXPECT_TRUE(F.CheckBoxGroup->Enabled());
    F.CB_FirstLineOnly->SetCheckedValue(true);
    F.CB_FirstLineOnly->OnClick(F.CB_FirstLineOnly);
    EXPECT_FALSE(F.CheckBoxGroup->Enabled());
}

TEST_F(TabDialogs, SortModeReturnsTheChosenIndexAndCancelKeepsTheKey) {
    TTabFormatRequest R;
    R.SortMode = true;
    R.Titles = Titles(4);
    R.CompareKey = 1;
    Then([&](TForm* F) {
        auto* G = Find<TQVRadioGroup>(F, "RadioGroup");
        EXPECT_EQ(G->ItemIndex(), 1);
        EXPECT_EQ(F->HelpContext(), 62100);
        G->SetItemIndex(3);
        Find<TButton>(F, "B_OK")->Click();
    });
    EXPECT_TRUE(RunSortFormatDialog(nullptr, R));
    EXPECT_EQ(R.CompareKey, 3);
    // The second run starts from the key 3 stored by the first and picks 0 before cancelling, so a
    // key still at 3 shows that Cancel wrote nothing back.
    Then([&](TForm* F) {
        Find<TQVRadioGroup>(F, "RadioGroup")->SetItemIndex(0);
        Find<TButton>(F, "B_Cancel")->Click();
    });
    EXPECT_FALSE(RunSortFormatDialog(nullptr, R));
    EXPECT_EQ(R.CompareKey, 3);
}

// Both dialogs keep their place (store 2) from one opening to the next, and their labels take the focus
// to their combos.
TEST_F(TabDialogs, SearchDialogsKeepTheirPlaceAndLabelsNameTheirCombos) {
    // The folder is set before the stores are created, so that they work under the test's
    // temporary folder.
    SetRegistryFolder(TestTempFolder() + QStringLiteral("/registry"));
    CreateSettingsStores();
    // Frees the stores on every way out of the test.
    struct TStores {
        ~TStores() { FreeSettingsStores(); }
    } Stores;
    for (bool Replace : {false, true}) {
        SCOPED_TRACE(Replace ? "replace" : "find");
        // Each dialog gets its own position, so the replace dialog cannot pass by reopening where
        // the find dialog was left.
        const Integer Left = Replace ? 131 : 77, Top = Replace ? 93 : 61;
        Then([&](TForm* F) {
            EXPECT_EQ(Find<TLabel>(F, "L_OldString")->FocusControl(), Find<TComboBox>(F, "CB_OldStringS"));
            if (Replace) { EXPECT_EQ(Find<TLabel>(F, "L_NewString")->FocusControl(), Find<TComboBox>(F, "CB_NewStrings")); }
            F->SetBounds(Left, Top, F->Width(), F->Height());
            Find<TButton>(F, "B_Cancel")->Click();
        });
        // The second opening only reads the position. The first was closed with Cancel, so the
        // place has to be kept on that path too.
        Then([&](TForm* F) {
            EXPECT_EQ(F->Left(), Left);
            EXPECT_EQ(F->Top(), Top);
            Find<TButton>(F, "B_Cancel")->Click();
        });
        for (int Time = 0; Time < 2; ++Time) {
            if (Replace) SearchReplaceText(QStringLiteral("x"), nullptr);
            else SearchFind(QStringLiteral("x"));
        }
        // An empty queue proves that both openings ran their step.
        EXPECT_TRUE(Steps.empty());
    }
}

// The replace dialog for a field with a catalogue: its symbol buttons show the catalogue's glyph, F1 in
// either combo runs the field's help, whose symbol becomes that combo's text (no help topic opens); F1 in
// another control shows its hint, and in one without a hint the dialog's help topic. Without a field the
// combos are wide and there are no symbol buttons.
// The symbol buttons' hint, shown as the pointer rests on the button, is drawn whole: "Symbole związane
// z polem" on one line, nothing of it cut at the window's edges (its border took the room measured for it,
// and the last word wrapped out of sight).
TEST_F(TabDialogs, TheSymbolButtonsHintIsDrawnWhole) {
    TCat Cat(nullptr);
    TEventStringField Field(nullptr);
    Field.SetCat(&Cat);
    bool Checked = false;
    Then([&](TForm* F) {
        for (const char* Name : {"SB_OldSymbols", "SB_NewSymbols"}) {
            SCOPED_TRACE(Name);
            auto* B = Find<TSpeedButton>(F, Name);
            ASSERT_TRUE(B);
            InputMouseMove(B->ClientToScreen(TPoint(B->Width() / 2, B->Height() / 2)));
            Application->ProcessMessages();
            Application->HandleMessage();  // idle: the pointer is over the button
            // The test clock is moved on by the hint delay instead of waiting for it, and the
            // messages handled next bring the hint up.
            AdvanceClock(Application->HintPause);
            Application->ProcessMessages();
            THintWindow* H = Application->HintWindow();
            ASSERT_TRUE(H);
            ASSERT_TRUE(IsWindowVisible(H->Handle()));
            EXPECT_EQ(H->Caption(), QStringLiteral("Symbole związane z polem"));
            // Paints at once whatever is pending, so the image read next holds the finished text.
            H->Update();
            const QImage* Img = GetWindowImage(H->Handle());
            ASSERT_TRUE(Img);
            // The text's ink inside the border.
            int Left = Img->width(), Right = -1, Top = Img->height(), Bottom = -1;
            // The outermost row and column on each side are left out, so the border does not count
            // as ink.
            for (int Y = 1; Y + 1 < Img->height(); ++Y)
                for (int X = 1; X + 1 < Img->width(); ++X)
                    if (qGray(Img->pixel(X, Y)) < 100) {
                        Left = std::min(Left, X), Right = std::max(Right, X);
                        Top = std::min(Top, Y), Bottom = std::max(Bottom, Y);
                    }
            ASSERT_GE(Right, Left);
            const Integer TextW = H->Canvas()->TextWidth(H->Caption()), TextH = H->Canvas()->TextHeight(H->Caption());
            // One line, as wide as the whole text, with room below it.
            EXPECT_GE(Right - Left + 1, TextW * 9 / 10) << "ink " << Right - Left + 1 << " of " << TextW;
            EXPECT_LE(Bottom - Top + 1, TextH);
            EXPECT_GE(Bottom - Top + 1, TextH / 2);
            // The last row scanned is height - 2, so ink there touches the border. In an image 20
            // high, rows 1 to 18 are scanned and the ink must end by row 17.
            EXPECT_LT(Bottom, Img->height() - 2) << "cut at the bottom";
            // Takes the hint down so that the second button has to bring up its own.
            Application->CancelHint();
        }
        Checked = true;
        Find<TButton>(F, "B_Cancel")->Click();
    });
    SearchReplaceText(QStringLiteral("stary"), &Field);
    EXPECT_TRUE(Checked);
}

TEST_F(TabDialogs, ReplaceDialogHelpsInItsCombosAndShowsTheCataloguesGlyph) {
    TImageList Glyphs(nullptr);
    Glyphs.SetWidth(16);
    Glyphs.SetHeight(16);
    TBitmap Red;
    Red.SetSize(16, 16);
    Red.Canvas()->Brush()->SetColor(clFuchsia);  // the image list's transparent colour
    Red.Canvas()->FillRect(TRect(0, 0, 16, 16));
    Red.Canvas()->Brush()->SetColor(clRed);
    Red.Canvas()->FillRect(TRect(2, 2, 14, 14));
    Glyphs.Add(&Red, nullptr);
    TCat Cat(nullptr);
    Cat.SetImages(&Glyphs);
    Cat.ImageIndex = 0;
    TEventStringField Field(nullptr);
    Field.SetCat(&Cat);
    QStringList Asked;
    // Stands in for the field's help: it notes the text it was given and answers R-1, then R-2,
    // through the callback, which is how the symbol gets into the combo.
    Field.OnHelp = [&](TObject*, TSetTextEvent OnSetText, const String& Text) {
        Asked << Text;
        if (OnSetText) OnSetText(nullptr, QStringLiteral("R-%1").arg(Asked.size()));
    };
    Application->ClearHelpLog();
    // The key goes to the focused control, so the focus is moved first.
    auto F1 = [](TWinControl* C) {
        C->SetFocus();
        InputKeyPress(VK_F1);
        Application->ProcessMessages();
    };
    // Counts pure red pixels in the control's rectangle on the form's own surface. Left and Top
    // are relative to the parent, so this suits controls placed directly on the form.
    auto RedIn = [](TForm* F, TControl* C) {
        int N = 0;
        HDC Dc = GetDC(F->Handle());
        for (Integer Y = C->Top(); Y < C->Top() + C->Height(); ++Y)
            for (Integer X = C->Left(); X < C->Left() + C->Width(); ++X) N += GetPixel(Dc, X, Y) == COLORREF(RGB(255, 0, 0));
        ReleaseDC(F->Handle(), Dc);
        return N;
    };
    Then([&](TForm* F) {
        auto* Old = Find<TComboBox>(F, "CB_OldStringS");
        auto* New = Find<TComboBox>(F, "CB_NewStrings");
        EXPECT_EQ(Old->Width(), 325);
        for (const char* Name : {"SB_OldSymbols", "SB_NewSymbols"}) {
            SCOPED_TRACE(Name);
            auto* B = Find<TSpeedButton>(F, Name);
            ASSERT_TRUE(B);
            EXPECT_TRUE(B->Caption().isEmpty());
            EXPECT_EQ(B->Hint(), QStringLiteral("Symbole związane z polem"));
            F->Repaint();
            // The square has 144 pixels, so up to 44 may be lost before this fails.
            EXPECT_GE(RedIn(F, B), 100);  // the 12 x 12 red square
        }
        New->SetText(QStringLiteral("nowy"));
        F1(New);
        EXPECT_EQ(New->Text(), QStringLiteral("R-1"));
        EXPECT_EQ(F->ActiveControl(), New);
        F1(Old);
        EXPECT_EQ(Old->Text(), QStringLiteral("R-2"));
        // Each entry is the combo's text from before its symbol replaced it: "nowy" typed above,
        // "stary" from the call's argument.
        EXPECT_EQ(Asked, (QStringList{QStringLiteral("nowy"), QStringLiteral("stary")}));
        EXPECT_TRUE(Application->HelpLog().isEmpty());
        // A control's hint; a control without one opens the dialog's topic.
        auto* Case = Find<TCheckBox>(F, "CASESens");
        // The part before the bar is the short hint; the message box is expected to show only the
        // part after it.
        Case->SetHint(QStringLiteral("Wielkość liter|Rozróżnia wielkie i małe litery."));
        F1(Case);
        ASSERT_EQ(Boxes.Count(), 1);
        EXPECT_EQ(Boxes.Last().Text, QStringLiteral("Rozróżnia wielkie i małe litery."));
        F1(Find<TCheckBox>(F, "WordsOnly"));
        EXPECT_EQ(Application->HelpLog(), QStringList{QStringLiteral("HelpContext 62070")});
        Find<TButton>(F, "B_Cancel")->Click();
    });
    SearchReplaceText(QStringLiteral("stary"), &Field);
    EXPECT_TRUE(Steps.empty());
    // The same dialog without a field: the combo is 355 wide instead of 325, and the symbol button
    // does not exist at all rather than being hidden.
    Then([&](TForm* F) {
        EXPECT_EQ(Find<TComboBox>(F, "CB_OldStringS")->Width(), 355);
        EXPECT_FALSE(F->FindComponent(QStringLiteral("SB_OldSymbols")));
        Find<TButton>(F, "B_Cancel")->Click();
    });
    SearchReplaceText(QStringLiteral("x"), nullptr);
    EXPECT_TRUE(Steps.empty());
    Application->ClearHelpLog();
}
