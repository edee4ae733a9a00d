// Edits and memos: typing, selection and caret keys, limits, read-only, password, clipboard, undo, the
// EM_* messages, and what they paint.
#include "ControlsSupport.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {
// Each test starts on a shown form with an empty, focused edit, so keys can be typed at once.
// Changes counts OnChange from before the form shows and is not reset on its own; a test that
// counts from a later point sets it to 0 first.
class EditTest : public ControlsTest {
public:
    void SetUp() override {
        ControlsTest::SetUp();
        Edit = Add<TEdit>(10, 10, 150, 21);
        Edit->OnChange = [this](TObject*) { ++Changes; };
        ShowForm();
        Edit->SetFocus();
        Pump();
    }
    DWORD Sel() { return DWORD(SendMessage(Edit->Handle(), EM_GETSEL, 0, 0)); }
    TEdit* Edit = nullptr;
    int Changes = 0;
};
}  // namespace

TEST_F(EditTest, TypingEditsTheTextAndReportsEachChange) {
    Type(QStringLiteral("Zażółć"));
    EXPECT_EQ(Edit->Text(), QStringLiteral("Zażółć"));
    // One report for each typed character: the six letters of the word, accented or not, give six
    // changes and leave the caret at 6.
    EXPECT_EQ(Changes, 6);
    EXPECT_TRUE(Edit->Modified());
    EXPECT_EQ(Edit->SelStart(), 6);
    // Left twice, Shift+Home selects what is before the caret; typing replaces the selection.
    Key(VK_LEFT);
    Key(VK_LEFT);
    // The caret went from 6 to 4, so the selection runs from 4 back to 0, and SelStart gives its
    // lower end, not the place it was begun.
    KeyWith({VK_SHIFT}, VK_HOME);
    EXPECT_EQ(Edit->SelStart(), 0);
    EXPECT_EQ(Edit->SelLength(), 4);
    EXPECT_EQ(Edit->SelText(), QStringLiteral("Zażó"));
    Type(QStringLiteral("X"));
    EXPECT_EQ(Edit->Text(), QStringLiteral("Xłć"));
    // Backspace and Delete; Ctrl+Left jumps over a word.
    Key(VK_BACK);
    // After the X the caret stands at 1: Backspace takes the X before it, Delete the ł behind it,
    // and only ć is left.
    Key(VK_DELETE);
    EXPECT_EQ(Edit->Text(), QStringLiteral("ć"));
    Edit->SetText(QStringLiteral("jeden dwa trzy"));
    Key(VK_END);
    // The words start at 0, 6 and 10. From the end at 14 the first jump lands on 10; the next,
    // with Shift, goes on to 6 and so selects the blank after "dwa" as well.
    KeyWith({VK_CONTROL}, VK_LEFT);
    EXPECT_EQ(Edit->SelStart(), 10);
    KeyWith({VK_CONTROL, VK_SHIFT}, VK_LEFT);
    EXPECT_EQ(Edit->SelText(), QStringLiteral("dwa "));
}

TEST_F(EditTest, SettingTheTextReportsAChangeAndClearsModified) {
    Type(QStringLiteral("ab"));
    // Typing two letters has already been counted, so the count starts again for SetText alone.
    Changes = 0;
    Edit->SetText(QStringLiteral("nowy"));
    EXPECT_EQ(Changes, 1);
    EXPECT_FALSE(Edit->Modified());
    Edit->SetText(QStringLiteral("nowy"));  // unchanged: no report
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(GetWindowText(Edit->Handle()), QStringLiteral("nowy"));
    // Text set in code puts the caret at its start; the text survives a new window.
    EXPECT_EQ(Edit->SelStart(), 0);
    Key(VK_END);
    Type(QStringLiteral("!"));
    // The limit of 3 is below the five characters already there. It must not shorten them, not
    // even when the new window is given the text again.
    Edit->SetMaxLength(3);
    Edit->SetBorderStyle(bsNone);  // recreates the window
    EXPECT_EQ(Edit->Text(), QStringLiteral("nowy!"));
}

TEST_F(EditTest, LimitsReadOnlyAndCharacterCase) {
    Edit->SetMaxLength(4);
    Type(QStringLiteral("123456"));
    EXPECT_EQ(Edit->Text(), QStringLiteral("1234"));
    Edit->SetReadOnly(true);
    Key(VK_BACK);
    Type(QStringLiteral("x"));
    EXPECT_EQ(Edit->Text(), QStringLiteral("1234"));
    EXPECT_TRUE(GetWindowLong(Edit->Handle(), GWL_STYLE) & ES_READONLY);
    Edit->SetReadOnly(false);
    // A limit of 0 means no limit: the text can then grow past four characters to six.
    Edit->SetMaxLength(0);
    Edit->SetCharCase(ecUpperCase);
    Key(VK_END);
    Type(QStringLiteral("ąb"));
    EXPECT_EQ(Edit->Text(), QStringLiteral("1234ĄB"));
}

TEST_F(EditTest, PasswordEditShowsTheMaskAndKeepsTheText) {
    Edit->SetPasswordChar(QLatin1Char('*'));
    Type(QStringLiteral("tajne"));
    EXPECT_EQ(Edit->Text(), QStringLiteral("tajne"));
    EXPECT_EQ(SendMessage(Edit->Handle(), EM_GETPASSWORDCHAR, 0, 0), '*');
    // The clipboard never gets a password.
    QGuiApplication::clipboard()->setText(QStringLiteral("przed"));
    // The clipboard holds a known word beforehand, so a copy that does nothing can be told from
    // one that puts the password or an empty text there.
    Edit->SelectAll();
    Edit->CopyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("przed"));
}

TEST_F(EditTest, ClipboardAndUndoByKeysAndMessages) {
    Type(QStringLiteral("abc def"));
    KeyWith({VK_SHIFT}, VK_HOME);
    // The last argument is the ASCII control character that belongs to the key: 0x03 for Ctrl+C,
    // and below 0x16 for Ctrl+V and 0x1A for Ctrl+Z.
    KeyWith({VK_CONTROL}, 'C', 0x03);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("abc def"));
    // End drops the selection first; otherwise the paste would replace the text with itself
    // instead of doubling it.
    Key(VK_END);
    KeyWith({VK_CONTROL}, 'V', 0x16);
    EXPECT_EQ(Edit->Text(), QStringLiteral("abc defabc def"));
    EXPECT_TRUE(Edit->CanUndo());
    KeyWith({VK_CONTROL}, 'Z', 0x1A);
    EXPECT_EQ(Edit->Text(), QStringLiteral("abc def"));
    // A second undo redoes.
    Edit->Undo();
    EXPECT_EQ(Edit->Text(), QStringLiteral("abc defabc def"));
    // Shift+Del cuts, Shift+Ins pastes; WM_CLEAR deletes the selection.
    SendMessage(Edit->Handle(), EM_SETSEL, 0, 4);
    // The cut takes "abc " and leaves the caret at 0, which is why the paste after it restores the
    // text exactly.
    KeyWith({VK_SHIFT}, VK_DELETE);
    EXPECT_EQ(Edit->Text(), QStringLiteral("defabc def"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("abc "));
    KeyWith({VK_SHIFT}, VK_INSERT);
    EXPECT_EQ(Edit->Text(), QStringLiteral("abc defabc def"));
    // Characters 3 to 7 are " def", the end position not included.
    SendMessage(Edit->Handle(), EM_SETSEL, 3, 7);
    SendMessage(Edit->Handle(), WM_CLEAR, 0, 0);
    EXPECT_EQ(Edit->Text(), QStringLiteral("abcabc def"));
    Edit->ClearUndo();
    EXPECT_FALSE(Edit->CanUndo());
    // Pasting text with a line break into one line keeps the first line.
    QGuiApplication::clipboard()->setText(QStringLiteral("jeden\r\ndwa"));
    Edit->SelectAll();
    Edit->PasteFromClipboard();
    EXPECT_EQ(Edit->Text(), QStringLiteral("jeden"));
}

TEST_F(EditTest, SelectionMessages) {
    Edit->SetText(QStringLiteral("0123456789"));
    struct TCase {
        WPARAM Start;
        LPARAM End;
        DWORD WantStart, WantEnd;
    } Cases[] = {
        {2, 5, 2, 5},
        {7, 3, 3, 7},          // reversed: the lower is the start
        {0, -1, 0, 10},        // everything
        {4, 100, 4, 10},       // beyond the end
        {WPARAM(-1), 0, 10, 10},  // -1 drops the selection, the caret stays where it was
    };
    // The cases build on each other and must keep their order: the last expects 10, 10 because the
    // case before it left the selection ending at 10.
    for (const TCase& C : Cases) {
        SendMessage(Edit->Handle(), EM_SETSEL, C.Start, C.End);
        DWORD S = 0, E = 0;
        SendMessage(Edit->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&S), reinterpret_cast<LPARAM>(&E));
        EXPECT_EQ(S, C.WantStart) << C.Start << "," << C.End;
        EXPECT_EQ(E, C.WantEnd) << C.Start << "," << C.End;
    }
    SendMessage(Edit->Handle(), EM_SETSEL, 2, 4);
    // EM_REPLACESEL takes the address of a String here, not of a character array. TRUE asks for a
    // replacement that can be undone, which EM_CANUNDO then confirms.
    String New = QStringLiteral("ab");
    SendMessage(Edit->Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(&New));
    EXPECT_EQ(Edit->Text(), QStringLiteral("01ab456789"));
    EXPECT_TRUE(SendMessage(Edit->Handle(), EM_CANUNDO, 0, 0));
    // DLGC_WANTALLKEYS is in the mask but not in the expected value, so the check also fails if
    // the single-line edit claims all keys.
    EXPECT_EQ(SendMessage(Edit->Handle(), WM_GETDLGCODE, 0, 0) & (DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTALLKEYS),
              DLGC_WANTCHARS | DLGC_HASSETSEL);
    // The caret goes where the mouse clicks; a double click selects a word.
    Edit->SetText(QStringLiteral("ala ma kota"));
    // Character 4 is the "m" of "ma". One pixel right of its left edge is still in its first half,
    // so the caret goes before it, not after.
    const LRESULT Pos = SendMessage(Edit->Handle(), EM_POSFROMCHAR, 4, 0);
    Click(Edit, TPoint(GET_X_LPARAM(Pos) + 1, 5));
    EXPECT_EQ(Edit->SelStart(), 4);
    EXPECT_EQ(Edit->SelLength(), 0);
    // Time passes so that the single click above cannot count as the first half of the double
    // click.
    AdvanceClock(1000);
    DoubleClick(Edit, TPoint(GET_X_LPARAM(Pos) + 3, 5));
    EXPECT_EQ(Edit->SelText(), QStringLiteral("ma "));
}

TEST_F(EditTest, TabbingInSelectsAllAndThePaintShowsTextAndSelection) {
    auto* Other = Add<TEdit>(10, 50, 150, 21);
    Edit->SetText(QStringLiteral("Wybrany tekst"));
    Other->SetFocus();
    Pump();
    KeyWith({VK_SHIFT}, VK_TAB);
    EXPECT_EQ(GetFocus(), Edit->Handle());
    EXPECT_EQ(Edit->SelLength(), 13);
    UpdateWindow(Edit->Handle());
    // Two pixels are left out on each side to keep the edge out of the colour counts. The counts
    // are compared with rough bounds, as the exact number depends on the font.
    const TRect Inside(2, 2, Edit->ClientWidth() - 2, Edit->ClientHeight() - 2);
    EXPECT_GT(CountColor(Edit, Inside, clHighlight), 100);
    Key(VK_END);
    UpdateWindow(Edit->Handle());
    EXPECT_EQ(CountColor(Edit, Inside, clHighlight), 0);
    EXPECT_GT(CountColor(Edit, Inside, clWindowText), 20);
    // Read-only shows the button face; the colour of the control paints a normal edit.
    Edit->SetColor(clYellow);
    UpdateWindow(Edit->Handle());
    EXPECT_EQ(Pixel(Edit, Edit->ClientWidth() - 3, 3), Rgb(clYellow));
}

namespace {
// No control is made in advance, since the tests need different memos, one of them filled before
// it has a parent.
class MemoTest : public ControlsTest {};
}  // namespace

TEST_F(MemoTest, LinesWithAndWithoutAWindow) {
    auto* M = new TMemo(Form);
    M->Lines()->Add(QStringLiteral("jeden"));
    M->Lines()->Add(QStringLiteral("dwa"));
    // Each added line ends with a line break, the last one too, yet Count does not take the empty
    // rest after it for a third line.
    EXPECT_EQ(M->Text(), QStringLiteral("jeden\r\ndwa\r\n"));
    EXPECT_EQ(M->Lines()->Count(), 2);
    M->SetBounds(10, 10, 200, 100);
    M->SetParent(Form);
    ShowForm();
    ASSERT_TRUE(M->HandleAllocated());
    EXPECT_EQ(M->Lines()->Count(), 2);
    EXPECT_EQ(M->Lines()->Strings(1), QStringLiteral("dwa"));
    // The lines go from jeden, dwa to jeden, półtora, dwa, then to półtora, dwa, and last to
    // półtora, trzy.
    M->Lines()->Insert(1, QStringLiteral("półtora"));
    M->Lines()->Delete(0);
    M->Lines()->SetStrings(1, QStringLiteral("trzy"));
    EXPECT_EQ(M->Text(), QStringLiteral("półtora\r\ntrzy\r\n"));
    EXPECT_EQ(SendMessage(M->Handle(), EM_GETLINECOUNT, 0, 0), 3);  // the empty last line
    // Lone line feeds and carriage returns both become full line breaks. None is added after "c",
    // so three lines are counted.
    M->Lines()->SetText(QStringLiteral("a\nb\rc"));
    EXPECT_EQ(M->Text(), QStringLiteral("a\r\nb\r\nc"));
    EXPECT_EQ(M->Lines()->Count(), 3);
}

TEST_F(MemoTest, EnterBreaksTheLineOrPressesTheDefaultButton) {
    auto* M = Add<TMemo>(10, 10, 200, 100);
    auto* B = Add<TButton>(10, 120, 75, 25);
    B->SetDefault(true);
    int Clicks = 0;
    B->OnClick = [&](TObject*) { ++Clicks; };
    ShowForm();
    M->SetFocus();
    Pump();
    Type(QStringLiteral("ab"));
    Key(VK_RETURN);
    Type(QStringLiteral("cd"));
    EXPECT_EQ(M->Text(), QStringLiteral("ab\r\ncd"));
    EXPECT_EQ(Clicks, 0);
    // X is the column and Y the line, both from 0: behind "cd" in the second line.
    EXPECT_EQ(M->CaretPos(), TPoint(2, 1));
    M->SetWantReturns(false);
    Key(VK_RETURN);
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(M->Text(), QStringLiteral("ab\r\ncd"));
    // Tab is a dialog key unless the memo wants tabs.
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), B->Handle());
    M->SetWantTabs(true);
    M->SetFocus();
    Pump();
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), M->Handle());
    // The tab is added at the end, so the caret kept its place while the button had the focus.
    EXPECT_EQ(M->Text(), QStringLiteral("ab\r\ncd\t"));
}

TEST_F(MemoTest, WordWrapBreaksLongLinesAtBlanks) {
    auto* M = Add<TMemo>(10, 10, 80, 100);
    ShowForm();
    M->SetText(QStringLiteral("aaaa bbbb cccc dddd eeee ffff"));
    const int Wrapped = int(SendMessage(M->Handle(), EM_GETLINECOUNT, 0, 0));
    EXPECT_GT(Wrapped, 2);
    // Every wrapped line starts at a word.
    for (int L = 1; L < Wrapped; ++L) {
        const int I = int(SendMessage(M->Handle(), EM_LINEINDEX, WPARAM(L), 0));
        EXPECT_NE(M->Text()[I], QLatin1Char(' '));
        EXPECT_EQ(M->Text()[I - 1], QLatin1Char(' '));
    }
    M->SetWordWrap(false);
    EXPECT_EQ(SendMessage(M->Handle(), EM_GETLINECOUNT, 0, 0), 1);
}

TEST_F(EditTest, TheCaretShowsWhereTypingGoesBlinksAndGoesWithTheFocus) {
    TPoint P0, P1;
    ASSERT_TRUE(GetCaretPos(&P0));
    // The caret inverts what is under it, so on the white edit black means shown and white means
    // hidden. The point two pixels below its top lies well within it.
    EXPECT_EQ(Pixel(Edit, P0.X, P0.Y + 2), 0x000000u);  // inverted white
    Type(QStringLiteral("Wiii"));
    ASSERT_TRUE(GetCaretPos(&P1));
    EXPECT_GT(P1.X, P0.X);
    EXPECT_EQ(P1.Y, P0.Y);
    EXPECT_EQ(Pixel(Edit, P1.X, P1.Y + 2), 0x000000u);
    // Off after the blink time, on after another.
    AdvanceClock(GetCaretBlinkTime());
    // The caret blinks by the test clock, which is moved by exactly one blink time; pumping then
    // lets the change happen.
    Pump();
    EXPECT_EQ(Pixel(Edit, P1.X, P1.Y + 2), 0xFFFFFFu);
    AdvanceClock(GetCaretBlinkTime());
    Pump();
    EXPECT_EQ(Pixel(Edit, P1.X, P1.Y + 2), 0x000000u);
    // Another control takes the focus: no caret is left behind in the edit.
    auto* Other = Add<TEdit>(10, 50, 150, 21);
    Other->SetFocus();
    Pump();
    EXPECT_EQ(Pixel(Edit, P1.X, P1.Y + 2), 0xFFFFFFu);
    TPoint P2;
    ASSERT_TRUE(GetCaretPos(&P2));
    // The position is relative to the window that has the caret. Both edits are the same size and
    // the other one is empty, so it equals the first edit's starting position.
    EXPECT_EQ(P2, P0);  // the other edit's, at its start
    EXPECT_EQ(Pixel(Other, P2.X, P2.Y + 2), 0x000000u);
}
