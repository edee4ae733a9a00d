// A list item lists its strings afresh at every opening, on a toolbar (its own sub-menu) and in a menu
// (in place of its entry): nothing piles up and changed strings show.
#include "WindowsSupport.h"

namespace {
// Both tests share this list of two strings, "One" and "Two". It is linked to nothing here, so
// each test picks the place where it opens.
class ContainerListingTest : public BarWindowTest {
public:
    void SetUp() override {
        BarWindowTest::SetUp();
        UseManualClock();
        List = new TBarListItem(Form);
        List->SetCaption(QStringLiteral("Windows"));
        List->Items()->Add(QStringLiteral("One"));
        List->Items()->Add(QStringLiteral("Two"));
    }
    // Walks every link in order, so a string listed twice shows up as an extra caption; the "&1 "
    // prefixes are part of the result.
    static std::vector<std::string> Captions(TBarItemLinks* L) {
        std::vector<std::string> R;
        for (int I = 0; I < L->Count(); ++I) R.push_back(L->Items(I)->Item()->Caption().toStdString());
        return R;
    }
    TBarListItem* List = nullptr;
};
}  // namespace

TEST_F(ContainerListingTest, AListOnAToolbarListsItsStringsAfreshAtEachOpening) {
    PutOnTools(List);
    const std::vector<std::string> Listed = {"&1 One", "&2 Two"};
    // One opening could not reveal a pile-up: if links stayed behind, round two would read four
    // captions instead of two.
    for (int Round = 0; Round < 3; ++Round) {
        SCOPED_TRACE(Round);
        Click(At(Tools->ItemLinks(), List));
        ASSERT_TRUE(Menu(List));
        EXPECT_EQ(Captions(List->ItemLinks()), Listed);
        Key(VK_ESCAPE);
        Key(VK_ESCAPE);
        Pump();
        EXPECT_EQ(Menu(List), nullptr);
        EXPECT_EQ(List->ItemLinks()->Count(), 0);
    }
    // Changed strings show at the next opening; a choice runs the list with its index.
    List->Items()->SetStrings(1, QStringLiteral("Second"));
    List->Items()->Add(QStringLiteral("Third"));
    // No row has index -1, so a handler that never ran differs from a choice of the first row.
    int Chosen = -1;
    List->OnClick = [&](TObject*) { Chosen = List->ItemIndex(); };
    Click(At(Tools->ItemLinks(), List));
    ASSERT_TRUE(Menu(List));
    EXPECT_EQ(Captions(List->ItemLinks()), (std::vector<std::string>{"&1 One", "&2 Second", "&3 Third"}));
    // The digit is the accelerator in "&3 Third"; the third row has the zero-based index 2.
    Key('3');
    EXPECT_EQ(Chosen, 2);
    Pump();
    EXPECT_EQ(List->ItemLinks()->Count(), 0);
}

TEST_F(ContainerListingTest, AListInAMenuShowsChangedStringsAtTheNextOpening) {
    // Index 1 puts the list between "&Open" and "&Save", where its strings must appear.
    Link(File->ItemLinks(), List)->SetIndex(1);
    // Reads the visible links, in which the strings stand in place of the list's own entry.
    auto Shown = [&] {
        std::vector<std::string> R;
        TBarItemLinks* L = File->ItemLinks();
        for (int I = 0; I < L->GetVisibleLinkCount(); ++I) R.push_back(L->GetVisibleLink(I)->Item()->Caption().toStdString());
        return R;
    };
    Click(At(MainMenu->ItemLinks(), File));
    ASSERT_TRUE(Menu(File));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"&Open", "&1 One", "&2 Two", "&Save", "&Recent", "E&xit"}));
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    List->Items()->SetStrings(0, QStringLiteral("First"));
    List->Items()->Delete(1);
    Click(At(MainMenu->ItemLinks(), File));
    ASSERT_TRUE(Menu(File));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"&Open", "&1 First", "&Save", "&Recent", "E&xit"}));
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    Pump();
    // The four fixed entries plus the list's own link; a string link left behind would make it
    // six.
    EXPECT_EQ(File->ItemLinks()->Count(), 5);
}
