// The cell editor of the table view: what opening selects and how the first keys move between cells,
// the full buffer, protected cells, the clear-only style, paste, undo and redo, a refused value that
// keeps the editor, and the editor following its row when the view scrolls.
#include "TableTestSupport.h"

#include "CellEditorInk.h"

#include "objects/windows/Progress.h"
#include "objects/tools/DrawHelpers.h"
#include "objects/tools/Messages.h"
#include "platform/controls/StdCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/system/Clipboard.h"
#include "platform/system/MessageBox.h"
#include "platform/windows/TestServices.h"
#include "tables/TabEdit.h"
#include "tables/TabView.h"

#include <gtest/gtest.h>

namespace {

// Two columns, "Name" 4 characters and "Qty" 3; the owner stores what its check accepts. Message boxes
// run as the product runs them (a real modal loop) unless a fixture catches them.
class TabEditBoxes : public TTabFormTest {
protected:
    void SetUp() override {
        MakeFormAndData("Name|Qty");
        Data->OnCheckCell = [this](TObject*, Integer R, Integer C, const String& Up, const String& Cell, bool& Ok) {
            Checks.push_back(std::to_string(R) + "," + std::to_string(C) + " " + Up.toStdString() + "/" +
                             Cell.toStdString());
            Ok = Accept;
            if (!Ok) return;
            QStringList Cells = Rows[std::size_t(R)].split(TabSeparator);
            Cells[C] = Cell.leftJustified(C == 0 ? 4 : 3, QLatin1Char(' '), true);
            Rows[std::size_t(R)] = Cells.join(TabSeparator);
        };
        for (int I = 0; I < 20; ++I) Rows.push_back(Row(("ab" + std::to_string(I % 10) + " |" + std::to_string(I % 10) + "  ").c_str()));
        Data->HeaderChanged();
        W = new TTab(Form);
        W->SetParent(Form);
        W->SetBounds(10, 10, 300, 200);
        W->SetTabData(Data);
        Form->Show();
        Application->ProcessMessages();
        W->SetFocus();
        Application->ProcessMessages();
    }
    void TearDown() override {
        FreeObject(Form);
        Application->ProcessMessages();
        ResetTestServices();
    }
    TTabEdit* E() const { return W->Editor(); }
    void Key(WORD K, bool Shift = false) {
        if (Shift) SetKeyDown(VK_SHIFT, true);
        InputKeyPress(K);
        Application->ProcessMessages();
        if (Shift) SetKeyDown(VK_SHIFT, false);
    }
    void Type(const char* Text) {
        for (const char* P = Text; *P; ++P) InputKeyPress(WORD(toupper(*P)), char32_t(*P));
        Application->ProcessMessages();
    }
    TTab* W = nullptr;
    std::vector<std::string> Checks;
    bool Accept = true;
};

class TabEdit : public TabEditBoxes {
protected:
    TMessageBoxTestSink Boxes;
};

}  // namespace

TEST_F(TabEdit, OpeningSelectsTheTextSoTheFirstCharacterReplacesIt) {
    ASSERT_TRUE(E());
    EXPECT_TRUE(W->EditorFocused());
    EXPECT_EQ(E()->Cell(), TPoint(0, 0));
    EXPECT_EQ(E()->GetText(), QStringLiteral("ab0 "));
    Integer S = -1, End = -1;
    E()->GetSelection(S, End);
    EXPECT_EQ(S, 0);
    EXPECT_EQ(End, 4);
    EXPECT_EQ(E()->Capacity(), 6);  // the longer of the text and the cell width + 1, plus 1
    Type("xy");
    EXPECT_EQ(E()->GetText(), QStringLiteral("xy"));
    EXPECT_TRUE(E()->IsModified());
    // Leaving the cell writes it through the table's check: trimmed and upper-cased, and as typed.
    Key(VK_RETURN);
    ASSERT_EQ(Checks.size(), 1u);
    EXPECT_EQ(Checks[0], "0,0 XY/xy");
    EXPECT_EQ(Shown(Rows[0]), "xy  |0  ");
    EXPECT_TRUE(Data->Modified);
    EXPECT_EQ(W->Current(), TPoint(0, 1));
    ASSERT_TRUE(E());
    EXPECT_EQ(E()->Cell(), TPoint(0, 1));
    // An editor left unchanged is written too (the table decides), but marks nothing modified.
    Data->Modified = false;
    Key(VK_DOWN);
    EXPECT_FALSE(Data->Modified);
}

TEST_F(TabEdit, FirstArrowsMoveBetweenCellsThenTheCaret) {
    Key(VK_RIGHT);
    EXPECT_EQ(W->Current(), TPoint(1, 0));
    ASSERT_TRUE(E());
    EXPECT_TRUE(E()->Fresh());
    Key(VK_LEFT);
    EXPECT_EQ(W->Current(), TPoint(0, 0));
    // A click in the text places the caret: the arrows then stay in the cell until its ends.
    const TPoint In(E()->Left() + E()->Width() / 2, E()->Top() + E()->Height() / 2);
    TPoint P = In;
    ClientToScreen(W->Handle(), &P);
    InputMouseButton(TTestButton::Left, true, P);
    InputMouseButton(TTestButton::Left, false, P);
    Application->ProcessMessages();
    ASSERT_TRUE(E());
    EXPECT_FALSE(E()->Fresh());
    const Integer Caret = E()->GetCaret();
    Key(VK_LEFT);
    EXPECT_EQ(E()->GetCaret(), Caret - 1);
    EXPECT_EQ(W->Current(), TPoint(0, 0));
    Key(VK_END);
    EXPECT_EQ(E()->GetCaret(), 4);
    Key(VK_RIGHT);  // at the end: the next cell
    EXPECT_EQ(W->Current(), TPoint(1, 0));
}

TEST_F(TabEdit, AFullBufferDropsASpaceAtItsEndThenAtItsStartElseTakesNothing) {
    struct Case {
        const char* Text;
        Integer Caret;
        const char* After;
        Integer CaretAfter;
    };
    const Case Cases[] = {
        {"ab ", 1, "axb", 2},   // the trailing space goes
        {" ab", 3, "abx", 3},   // the leading one, the caret one left first
        {"abc", 1, "abc", 1},   // no room: nothing taken
        {"ab", 2, "abx", 3},    // room left
    };
    for (const Case& C : Cases) {
        W->CloseEditor();
        const String Text = QString::fromLatin1(C.Text);
        Data->OnGetCellEditText = [&](TObject*, Integer, Integer, String& S) { S = Text; };
        Data->OnGetCellEditOptions = [](TObject*, Integer, Integer, Integer& MaxLen, Word&, TBtnStyle&, void*&) {
            MaxLen = 3;
        };
        W->ShowEditor();
        ASSERT_TRUE(E());
        SendMessage(E()->Handle(), EM_SETSEL, WPARAM(C.Caret), LPARAM(C.Caret));
        E()->TypeChar(QLatin1Char('x'));
        EXPECT_EQ(E()->GetText(), QString::fromLatin1(C.After)) << C.Text;
        EXPECT_EQ(E()->GetCaret(), C.CaretAfter) << C.Text;
    }
}

TEST_F(TabEdit, ProtectedCellsOpenReadOnlyAndAreNeverWritten) {
    Rows[2] = Row("%Dkg  |%R7  ");
    struct Case {
        int Col;
        Word Style;
    };
    for (const Case& C : {Case{0, esRed | esReadOnlyCell | esGray}, Case{1, esRed | esReadOnlyCell}}) {
        W->GoToCell(2, C.Col);
        ASSERT_TRUE(E());
        EXPECT_EQ(E()->Style(), C.Style) << C.Col;
        EXPECT_TRUE(E()->ReadOnly());
        Type("z");
        EXPECT_EQ(E()->GetText().trimmed(), C.Col == 0 ? QStringLiteral("kg") : QStringLiteral("7"));
    }
    // The grey cell copies nothing.
    W->GoToCell(2, 0);
    Clipboard()->SetAsText(QStringLiteral("before"));
    SendMessage(E()->Handle(), EM_SETSEL, 0, -1);
    SendMessage(E()->Handle(), WM_COPY, 0, 0);
    EXPECT_EQ(Clipboard()->AsText(), QStringLiteral("before"));
    Key(VK_DOWN);
    EXPECT_TRUE(Checks.empty());
    // SetCellText passes them over too.
    EXPECT_TRUE(W->SetCellText(2, 0, QStringLiteral("new")));
    EXPECT_TRUE(Checks.empty());
}

TEST_F(TabEdit, ClearOnlyCellsTakeNoTypingButBackspaceAndDeleteEmptyThem) {
    Data->OnGetCellEditOptions = [](TObject*, Integer, Integer, Integer&, Word& Style, TBtnStyle&, void*&) {
        Style |= esClearOnly;
    };
    W->CloseEditor();
    W->ShowEditor();
    ASSERT_TRUE(E());
    EXPECT_TRUE(E()->ReadOnly());
    Type("q");
    EXPECT_EQ(E()->GetText(), QStringLiteral("ab0 "));
    Key(VK_BACK);  // the whole text was selected
    EXPECT_EQ(E()->GetText(), QString());
    W->CloseEditor();
    W->ShowEditor();
    SendMessage(E()->Handle(), EM_SETSEL, 0, 0);
    Key(VK_DELETE);
    EXPECT_EQ(E()->GetText(), QStringLiteral("b0 "));
}

TEST_F(TabEdit, PasteInsertsOneWordAtTheCaretAndUndoRedoStayInTheEditor) {
    Clipboard()->SetAsText(QStringLiteral("kg"));
    SendMessage(E()->Handle(), EM_SETSEL, 2, 2);
    SendMessage(E()->Handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(E()->GetText(), QStringLiteral("abkg0"));  // five characters fit: the trailing space made room
    EXPECT_EQ(E()->GetCaret(), 4);
    // Text of more cells is not the editor's: it goes on to the view.
    Clipboard()->SetAsText(QStringLiteral("a\tb"));
    SendMessage(E()->Handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(E()->GetText(), QStringLiteral("abkg0"));

    EXPECT_TRUE(E()->CanUndo());
    SendMessage(E()->Handle(), WM_UNDO, 0, 0);
    EXPECT_EQ(E()->GetText(), QStringLiteral("ab0 "));
    EXPECT_FALSE(E()->IsModified());
    EXPECT_TRUE(E()->CanRedo());
    SendMessage(E()->Handle(), TM_REDO, 0, 0);
    EXPECT_EQ(E()->GetText(), QStringLiteral("abkg0"));
    EXPECT_TRUE(E()->IsModified());
    // A typed character after an undo forgets the redo.
    SendMessage(E()->Handle(), WM_UNDO, 0, 0);
    Type("q");
    EXPECT_FALSE(E()->CanRedo());
}

TEST_F(TabEdit, ARefusedValueKeepsTheEditorOnItsCell) {
    Accept = false;
    Type("bad");
    Key(VK_DOWN);
    EXPECT_EQ(W->Current(), TPoint(0, 0));
    ASSERT_TRUE(E());
    EXPECT_EQ(E()->GetText(), QStringLiteral("bad"));
    EXPECT_TRUE(W->EditorFocused());
    // A click on another cell does not leave it either.
    TPoint P(W->CharWidth * 2, W->LineHeight * 4 + 3);
    ClientToScreen(W->Handle(), &P);
    InputMouseButton(TTestButton::Left, true, P);
    InputMouseButton(TTestButton::Left, false, P);
    Application->ProcessMessages();
    EXPECT_EQ(W->Current(), TPoint(0, 0));
    Accept = true;
    Key(VK_DOWN);
    EXPECT_EQ(W->Current(), TPoint(0, 1));
    EXPECT_EQ(Shown(Rows[0]), "bad |0  ");
}

TEST_F(TabEdit, TheEditorFollowsItsRowAndHidesWhileItIsScrolledAway) {
    W->GoToCell(1, 0);
    ASSERT_TRUE(E());
    const Integer LH = W->LineHeight;
    EXPECT_EQ(E()->Top(), 2 * LH);
    TPoint P(20, 3 * LH);
    ClientToScreen(W->Handle(), &P);
    InputMouseWheel(-WHEEL_DELTA, P);
    Application->ProcessMessages();
    EXPECT_EQ(E()->Top(), LH);
    InputMouseWheel(-WHEEL_DELTA, P);
    Application->ProcessMessages();
    EXPECT_EQ(E()->Top(), -32000);
    InputMouseWheel(WHEEL_DELTA, P);
    Application->ProcessMessages();
    EXPECT_EQ(E()->Top(), LH);
}

TEST_F(TabEdit, LeavingForAnotherControlWritesTheCellUnlessItIsACancelButton) {
    auto* Ok = new TButton(Form);
    Ok->SetParent(Form);
    Ok->SetBounds(400, 10, 60, 20);
    auto* Cancel = new TButton(Form);
    Cancel->SetParent(Form);
    Cancel->SetBounds(400, 40, 60, 20);
    Cancel->SetCancel(true);
    struct Case {
        TButton* To;
        bool Written;
    };
    for (const Case& C : {Case{Cancel, false}, Case{Ok, true}}) {
        Checks.clear();
        W->SetFocus();
        Application->ProcessMessages();
        ASSERT_TRUE(E());
        SendMessage(E()->Handle(), EM_SETSEL, 0, -1);
        Type("new");
        C.To->SetFocus();
        Application->ProcessMessages();
        EXPECT_EQ(Checks.size(), C.Written ? 1u : 0u);
        EXPECT_FALSE(W->Active());
        if (C.Written) {
            EXPECT_EQ(W->Editor(), nullptr);
        }
    }
    EXPECT_EQ(Shown(Rows[0]), "new |0  ");
}

TEST_F(TabEdit, TheEditorPaintsItsFrameTextColourAndFillHandle) {
    Rows[0] = Row("%Rab  |1  ");
    W->CloseEditor();
    W->ShowEditor();
    ASSERT_TRUE(E());
    // The text unselected and the caret in its off phase: the text's own colour shows (inverted, red was
    // seen only where the caret happened to invert it back).
    SendMessage(E()->Handle(), EM_SETSEL, 0, 0);
    HideCaret(E()->Handle());
    E()->Update();
    const QImage* Img = GetWindowImage(E()->Handle());
    ASSERT_TRUE(Img);
    auto At = [&](int X, int Y) { return Img->pixel(X, Y) & 0xFFFFFF; };
    const int Wd = E()->Width(), Ht = E()->Height();
    EXPECT_EQ(At(0, Ht / 2), 0u);
    EXPECT_EQ(At(1, Ht / 2), 0u);
    EXPECT_EQ(At(Wd - 3, Ht - 3), 0u);  // the fill handle of an editable view
    EXPECT_EQ(At(Wd - 8, Ht - 3), ColorRefToQRgb(COLORREF(ColorToRGB(W->Color()))) & 0xFFFFFF);
    // Some pixel of the text is red (code R).
    bool Red = false;
    for (int Y = 2; Y < Ht - 2 && !Red; ++Y)
        for (int X = 2; X < Wd - 8 && !Red; ++X) Red = At(X, Y) == 0xFF0000;
    EXPECT_TRUE(Red);
}

TEST_F(TabEdit, AGrowingEditorWidensWithItsTextOthersScrollTheText) {
    for (bool Grow : {true, false}) {
        Data->OnGetCellEditOptions = [Grow](TObject*, Integer, Integer, Integer& MaxLen, Word& Style, TBtnStyle&,
                                            void*&) {
            MaxLen = 20;
            if (Grow) Style |= esGrow;
        };
        W->GoToCell(3, 1);
        W->CloseEditor();
        W->ShowEditor();
        ASSERT_TRUE(E());
        const Integer Cw = W->CharWidth;
        const Integer Orig = E()->Width();
        EXPECT_EQ(Orig, 4 * Cw);  // the cell's three characters and its separator column
        Type("abcdefghij");
        ASSERT_EQ(E()->GetText(), QStringLiteral("abcdefghij"));
        if (Grow) {
            EXPECT_EQ(E()->Width(), 11 * Cw);  // the text and one character more
            EXPECT_EQ(E()->FirstVisible(), 0);
        } else {
            EXPECT_EQ(E()->Width(), Orig);
            // Scrolled so that the caret stays inside the editor.
            EXPECT_GT(E()->FirstVisible(), 0);
            EXPECT_LT((E()->GetCaret() - E()->FirstVisible()) * Cw, Orig);
        }
    }
}

TEST_F(TabEdit, ThePullDownButtonAsksTheTableAndItsAnswerReplacesTheText) {
    Rows[1] = Row("%Pab  |1  ");
    std::vector<std::string> Calls;
    Data->OnCellPullDown = [&](TObject* Sender, Integer R, Integer C, Integer X, Integer Y, Integer Wd, Integer H,
                               const String& Text, bool& Default) {
        Calls.push_back(std::to_string(R) + "," + std::to_string(C) + " " + Text.toStdString());
        auto* Ed = dynamic_cast<TTabEdit*>(Sender);
        ASSERT_TRUE(Ed);
        const TPoint Org = Ed->ClientToScreen(TPoint(0, 0));
        EXPECT_EQ(TPoint(X, Y), Org);
        EXPECT_EQ(Wd, Ed->Width());
        EXPECT_EQ(H, Ed->Height());
        Ed->SetTextSelected(QStringLiteral("XYZ"));
        Default = false;
    };
    W->GoToCell(1, 0);
    ASSERT_TRUE(E());
    EXPECT_EQ(E()->Style() & esPullDown, esPullDown);
    EXPECT_EQ(E()->BtnStyle(), btnsArrowDown);
    // A press on the button at the right edge.
    TPoint P(E()->Width() - 2, E()->Height() / 2);
    P = E()->ClientToScreen(P);
    InputMouseButton(TTestButton::Left, true, P);
    InputMouseButton(TTestButton::Left, false, P);
    Application->ProcessMessages();
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0], "1,0 ab");  // the text trimmed
    EXPECT_EQ(E()->GetText(), QStringLiteral("XYZ"));
    EXPECT_TRUE(E()->IsModified());
    // A press in the text is not the button's.
    AdvanceClock(1000);
    TPoint T = E()->ClientToScreen(TPoint(3, E()->Height() / 2));
    InputMouseButton(TTestButton::Left, true, T);
    InputMouseButton(TTestButton::Left, false, T);
    Application->ProcessMessages();
    EXPECT_EQ(Calls.size(), 1u);
}

TEST_F(TabEdit, PolishLettersTypedOrPastedAreStoredAndCharactersOutsideTheCodePageAreNot) {
    Data->OnGetCellEditOptions = [](TObject*, Integer, Integer, Integer& MaxLen, Word&, TBtnStyle&, void*&) { MaxLen = 40; };
    W->CloseEditor();
    W->ShowEditor();
    ASSERT_TRUE(E());
    const String Polish = QStringLiteral("Łódź Świętokrzyska");
    for (QChar Ch : Polish) InputKeyPress(WORD('A'), char32_t(Ch.unicode()));
    Application->ProcessMessages();
    EXPECT_EQ(E()->GetText(), Polish);
    Key(VK_RETURN);
    ASSERT_EQ(Checks.size(), 1u);
    EXPECT_EQ(Checks[0], "0,0 ŁÓDŹ ŚWIĘTOKRZYSKA/Łódź Świętokrzyska");

    // Pasted text keeps them too; what 1250 has no byte for is left out, as are control characters.
    W->GoToCell(0, 0);
    ASSERT_TRUE(E());
    Clipboard()->SetAsText(QStringLiteral("Żółć€ Ω→ß"));
    SendMessage(E()->Handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(E()->GetText(), QStringLiteral("Żółć€ ß"));

    const struct {
        char16_t Ch;
        bool Taken;
    } Cases[] = {{u' ', true},  {u'~', true},   {u'Ł', true},   {u'ź', true},   {u'€', true},  {u'„', true},
                 {u'ß', true},  {u'\x7f', false}, {u'\x81', false}, {u'\x1f', false}, {u'Ω', false}, {u'ё', false},
                 {u'ä', true},  {u'à', false}};
    for (const auto& C : Cases) {
        E()->SetText(String());
        E()->TypeChar(QChar(C.Ch));
        EXPECT_EQ(E()->GetText(), C.Taken ? String(QChar(C.Ch)) : String()) << int(C.Ch);
    }
}

TEST_F(TabEdit, ControlKeyCharactersLeaveTheTextAlone) {
    // Ctrl+A, C, V, X and Z arrive as the characters 1, 3, 22, 24 and 26 after their keys.
    Clipboard()->SetAsText(QStringLiteral("zz"));
    const struct {
        WORD Key;
        char32_t Ch;
    } Keys[] = {{'A', 1}, {'C', 3}, {'V', 22}, {'X', 24}, {'Z', 26}};
    for (const auto& K : Keys) {
        SetKeyDown(VK_CONTROL, true);
        InputKeyPress(K.Key, K.Ch);
        SetKeyDown(VK_CONTROL, false);
        Application->ProcessMessages();
        ASSERT_TRUE(E());
        EXPECT_EQ(E()->GetText(), QStringLiteral("ab0 ")) << char(K.Key);
        EXPECT_FALSE(E()->IsModified()) << char(K.Key);
        Integer S = -1, End = -1;
        E()->GetSelection(S, End);
        EXPECT_EQ(End - S, 4) << char(K.Key);  // still all selected
    }
    Key(VK_DOWN);
    EXPECT_EQ(Shown(Rows[0]), "ab0 |0  ");
    EXPECT_FALSE(Data->Modified);
}

TEST_F(TabEdit, NoEditorOpensOnARowWhoseCellsAreAllMasked) {
    // Row 3 has only the first cell, and the mask shows only the second column.
    Rows[3] = Row("ab");
    W->CloseEditor();
    Data->SetColMask(0b10);
    W->GoToCell(3, 0);
    EXPECT_EQ(W->Current().Y, 3);
    EXPECT_EQ(E(), nullptr);
    Key(VK_DOWN);
    EXPECT_EQ(W->Current(), TPoint(0, 4));
    ASSERT_TRUE(E());
    EXPECT_EQ(E()->GetText(), QStringLiteral("4  "));
    EXPECT_TRUE(Checks.empty());
    EXPECT_EQ(Shown(Rows[3]), "ab");
}

TEST_F(TabEdit, F1AndADoubleClickShowTheCellsHelpOrTheTablesOwn) {
    Data->OnGetHint = [](TObject*, Integer Row, Integer Col, String& Hint) {
        Hint = Col == 0 ? QStringLiteral("Nazwa") + TabSeparator + QStringLiteral("Nazwa wiersza %1").arg(Row) : String();
    };
    // F1 in the editor: the hint's part after the separator in a help box.
    Key(VK_F1);
    ASSERT_EQ(Boxes.Count(), 1);
    EXPECT_EQ(Boxes.Last().Text, QStringLiteral("Nazwa wiersza 0"));
    EXPECT_EQ(Boxes.Last().Caption, LoadMessageText(502, {}));
    // A double click in the editor asks the same.
    ASSERT_TRUE(E());
    TPoint P(E()->Width() / 2, E()->Height() / 2);
    ClientToScreen(E()->Handle(), &P);
    for (int I = 0; I < 2; ++I) {
        InputMouseButton(TTestButton::Left, true, P);
        InputMouseButton(TTestButton::Left, false, P);
    }
    Application->ProcessMessages();
    ASSERT_EQ(Boxes.Count(), 2);
    EXPECT_EQ(Boxes.Last().Text, QStringLiteral("Nazwa wiersza 0"));
    // A cell without a hint shows nothing.
    W->GoToCell(0, 1);
    ASSERT_EQ(W->Current(), TPoint(1, 0));
    Key(VK_F1);
    EXPECT_EQ(Boxes.Count(), 2);

    // The table's own help takes the cell text and gives the editor a new one; no box then.
    std::vector<std::string> Asked;
    Data->OnHelp = [&](TObject*, Integer Row, Integer Col, String& Cell, TSetTextMode&, const String& Default, bool& Show) {
        Asked.push_back(std::to_string(Row) + "," + std::to_string(Col) + " " + Cell.toStdString() + " " + Default.toStdString());
        Cell = QStringLiteral("kg");
        Show = false;
    };
    W->GoToCell(0, 0);
    Key(VK_F1);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], "0,0 ab0 " + Row("Nazwa|Nazwa wiersza 0").toStdString());
    EXPECT_EQ(Boxes.Count(), 2);
    ASSERT_TRUE(E());
    EXPECT_EQ(E()->GetText(), QStringLiteral("kg"));
}

TEST_F(TabEdit, AClosedEditorIsForgottenAsTheControlUnderTheMouse) {
    // The application's idle work looks at the control under the mouse; it must not be the freed editor.
    Application->OnIdle = [](TObject*, bool& Done) { Done = false; };
    ASSERT_TRUE(E());
    TPoint P(E()->Width() / 2, E()->Height() / 2);
    ClientToScreen(E()->Handle(), &P);
    InputMouseMove(P);
    Application->ProcessMessages();
    Application->HandleMessage();
    W->CloseEditor();
    EXPECT_EQ(E(), nullptr);
    InputMouseMove(TPoint(P.X, P.Y + 3 * W->LineHeight));
    Application->ProcessMessages();
    Application->HandleMessage();
    Application->OnIdle = nullptr;
    EXPECT_EQ(E(), nullptr);
}

TEST_F(TabEditBoxes, F1HelpRunsItsModalLoopWhileTheEditorStaysOnTheCell) {
    // The help box is a modal window of its own: it takes the focus and processes messages while it
    // shows, and the key handler that opened it runs on afterwards.
    Data->OnGetHint = [](TObject*, Integer, Integer Col, String& Hint) {
        Hint = Col == 0 ? QStringLiteral("Nazwa") + TabSeparator + QStringLiteral("Nazwa wiersza") : String();
    };
    // The box runs a modal loop as the product's box does: a modal form, closed once its loop is idle.
    std::vector<QString> Shown;
    TMessageBoxTestSink Boxes;
    Boxes.SetAnswerer([&](const TMessageBoxRequest& Box) {
        Shown.push_back(Box.Text);
        std::unique_ptr<TForm, TFreeObject> F(new TForm(Application, TCustomForm::TCreateNew{}));
        F->AfterConstruction();
        F->SetBounds(50, 50, 200, 100);
        F->ShowModal();
        return IDOK;
    });
    SetModalHook([&](const TModalEvent& Ev) {
        if (Ev.Phase == TModalPhase::Idle) Ev.Close(mrOk);
    });
    Type("xy");
    for (int Time = 0; Time < 2; ++Time) {
        Key(VK_F1);
        ASSERT_EQ(Shown.size(), std::size_t(Time + 1));
        EXPECT_EQ(Shown.back(), QStringLiteral("Nazwa wiersza"));
        ASSERT_TRUE(E());
        EXPECT_EQ(E()->Cell(), TPoint(0, 0));
    }
    SetModalHook(nullptr);
    // Nothing was written while the box showed; typing goes on in the same editor.
    EXPECT_TRUE(Checks.empty());
    Type("z");
    Key(VK_DOWN);
    ASSERT_EQ(Checks.size(), 1u);
    EXPECT_EQ(Checks[0], "0,0 XYZ/xyz");
}

TEST_F(TabEdit, F1WithTheTablesOwnHelpLeavesTextItDidNotChange) {
    // The handler sees the text without its padding; handing it back unchanged must not make the cell
    // typed (a write, an undo step and the modified mark on leaving it).
    String Given;
    Data->OnHelp = [&](TObject*, Integer, Integer, String& Cell, TSetTextMode&, const String&, bool& Show) {
        Given = Cell;
        Show = false;
    };
    Data->SetUndoEnabled(true);
    Data->Modified = false;
    for (const char* Cell : {"ab0 ", "ab1 "}) {
        ASSERT_TRUE(E());
        Key(VK_F1);
        EXPECT_EQ(Given, Trim(QString::fromLatin1(Cell)));
        ASSERT_TRUE(E());
        EXPECT_EQ(E()->GetText(), QString::fromLatin1(Cell));
        EXPECT_FALSE(E()->IsModified());
        Key(VK_DOWN);
    }
    // Leaving a cell hands its text to the owner's check in any case; only a typed one is a step.
    EXPECT_FALSE(Data->Modified);
    EXPECT_EQ(Data->UndoList()->Count(), 0);
    // A handler that changes the text still puts it into the editor.
    Data->OnHelp = [&](TObject*, Integer, Integer, String& Cell, TSetTextMode&, const String&, bool& Show) {
        Cell = QStringLiteral("kg");
        Show = false;
    };
    Key(VK_F1);
    ASSERT_TRUE(E());
    EXPECT_EQ(E()->GetText(), QStringLiteral("kg"));
    Key(VK_DOWN);
    ASSERT_FALSE(Checks.empty());
    EXPECT_EQ(Checks.back(), "2,0 KG/kg");
    EXPECT_TRUE(Data->Modified);
    EXPECT_EQ(Data->UndoList()->Count(), 1);
}

TEST_F(TabEdit, MovingOntoARowWithoutAShownCellClosesTheEditorOfTheRowAbove) {
    // Rows 5 and 7 lack the quantity, the only column shown: no cell to edit there, and what is typed
    // must not land in the row the editor was opened on.
    Rows[5] = Row("ab5 ");
    Rows[7] = Row("ab7 ");
    W->CloseEditor();
    Data->SetColMask(0b10);
    for (Integer From : {4, 6}) {
        W->GoToCell(From, 0);
        ASSERT_TRUE(E()) << From;
        ASSERT_EQ(E()->Cell().Y, From);
        Key(VK_DOWN);
        EXPECT_EQ(W->Current().Y, From + 1);
        EXPECT_EQ(E(), nullptr) << From;
        Type("Z");
    }
    for (const std::string& C : Checks) EXPECT_EQ(C.find('Z'), std::string::npos) << C;
    EXPECT_EQ(Shown(Rows[4]), "ab4 |4  ");
    EXPECT_EQ(Shown(Rows[6]), "ab6 |6  ");
}

// Every table's cell editor shows its text whole, opened by a click on its cell: view fonts of a fixed and
// a proportional face, rows of the usual height and rows lower than the text (ccYMul 1.0 and 0.9), cells
// without a button, with a pull-down or a button and growing ones, texts with accented capitals and
// descenders, as long as the cell and three times longer (a colour's name in a narrow column), handed
// over at opening and picked from a list. Inside its frame, clear of its button and fill handle, the
// editor's picture is its text drawn alone, and the editor lies over its cell.
namespace {
class TabEditText : public TTabFormTest {
protected:
    void TearDown() override {
        FreeObject(Form);
        Application->ProcessMessages();
        ResetTestServices();
    }
};
}  // namespace

TEST_F(TabEditText, EveryCellEditorShowsItsWholeText) {
    struct TFace {
        const char* Name;  // nullptr: the tables' own font
        int Size;
        bool Bold;
    } Faces[] = {{nullptr, 0, false}, {"Courier New", 12, false}, {"Arial", 9, true}};
    const Word Styles[] = {0, esPullDown, esButton, esGrow};
    const char* Texts[] = {"Ściany", "ŻÓŁWj", "Ciemnopurpurowy", "gęś"};
    MakeFormAndData("Kolor|Ilość");
    for (int I = 0; I < 3; ++I) Rows.push_back(Row("xxxxx|1    "));
    Data->HeaderChanged();
    auto* W = new TTab(Form);
    W->SetParent(Form);
    W->SetBounds(10, 10, 460, 300);
    W->SetTabData(Data);
    Form->Show();
    Application->ProcessMessages();
    String Opening, Picked;
    Word Style = 0;
    Data->OnGetCellEditText = [&](TObject*, Integer, Integer C, String& S) {
        if (C == 0) S = Opening;
    };
    Data->OnGetCellEditOptions = [&](TObject*, Integer, Integer C, Integer& MaxLen, Word& St, TBtnStyle& Btn, void*&) {
        if (C != 0) return;
        MaxLen = 20;
        St |= Style;
        if (Style & (esPullDown | esButton)) Btn = btnsArrowDown;
    };
    int Cases = 0;
    for (const TFace& Face : Faces)
        for (double YMul : {1.4, 1.0, 0.9}) {
            if (Face.Name) {
                W->SetDefaultFont(false);
                W->Font()->SetName(QString::fromLatin1(Face.Name));
                W->Font()->SetSize(Face.Size);
                W->Font()->SetStyle(Face.Bold ? TFontStyles{fsBold} : TFontStyles{});
            }
            W->SetccYMul(YMul);
            Application->ProcessMessages();
            for (Word St : Styles)
                for (const char* T : Texts)
                    for (bool Pick : {false, true}) {
                        SCOPED_TRACE(testing::Message() << (Face.Name ? Face.Name : "table font") << " x" << YMul << " style "
                                                        << St << " " << T << (Pick ? " picked" : ""));
                        Style = St;
                        Opening = Pick ? QStringLiteral("a") : QString::fromUtf8(T);
                        W->CloseEditor();
                        const TRect Cell = W->CellRect(0, 1, 0, 1);
                        AdvanceClock(GetDoubleClickTime() + 1);
                        InputClick(W->Handle(), TPoint((Cell.Left + Cell.Right) / 2, (Cell.Top + Cell.Bottom) / 2));
                        Application->ProcessMessages();
                        TTabEdit* E = W->Editor();
                        ASSERT_TRUE(E);
                        ASSERT_EQ(E->Cell(), TPoint(0, 1));
                        if (Pick) E->SetTextSelected(QString::fromUtf8(T));  // as a pull-down's choice comes
                        ASSERT_EQ(E->GetText(), QString::fromUtf8(T));
                        ExpectEditorOverItsCellWithItsWholeText(E, Cell);
                        ++Cases;
                    }
        }
    EXPECT_EQ(Cases, 3 * 3 * 4 * 4 * 2);
}
