// The lookup combo's drop-down list on a real toolbar: opened from the arrow, driven by keys and the
// mouse, sized in whole rows, scrolled while the pointer drags beyond it.
#include "WindowsSupport.h"

#include "toolbars/BarLookupCombo.h"

namespace {
class LookupComboTest : public BarWindowTest {
public:
    void SetUp() override {
        BarWindowTest::SetUp();
        Data = new TDataSet(Form);
        Data->AddField(QStringLiteral("Id"));
        Data->AddField(QStringLiteral("Name"))->SetDisplayWidth(12);
        for (int I = 1; I <= 20; ++I) Data->AppendRecord({I, QStringLiteral("Rura %1").arg(I)});
        Data->Open();
        Source = new TDataSource(Form);
        Source->SetDataSet(Data);
        Combo = new TBarLookupCombo(Form);
        Combo->SetName(QStringLiteral("Material"));
        Combo->SetWidth(120);
        Combo->SetListSource(Source);
        Combo->SetKeyField(QStringLiteral("Id"));
        Combo->SetListField(QStringLiteral("Name;Id"));
        Combo->SetRowCount(5);
        Combo->SetKeyValue(3);
        Control = PutOnTools<TBarLookupComboControl>(Combo);
    }
    TPoint Arrow() {
        Window(Tools)->Update();
        TRect A = Control->ArrowRect();
        TPoint P((A.Left + A.Right) / 2, (A.Top + A.Bottom) / 2);
        ::ClientToScreen(Window(Tools)->Handle(), &P);
        return P;
    }
    TPoint RowPoint(int Row) {
        TBarPopupLookupControl* L = Combo->PopupList();
        TPoint P(10, Row * L->RowHeight() + L->RowHeight() / 2);
        ::ClientToScreen(L->Handle(), &P);
        return P;
    }
    TDataSet* Data = nullptr;
    TDataSource* Source = nullptr;
    TBarLookupCombo* Combo = nullptr;
    TBarLookupComboControl* Control = nullptr;
};
}  // namespace

TEST_F(LookupComboTest, TheArrowDropsAListOfWholeRowsAtTheKey) {
    ASSERT_TRUE(Control);
    EXPECT_EQ(Combo->Text(), QStringLiteral("Rura 3"));
    Click(Arrow());
    ASSERT_TRUE(Control->DroppedDown());
    TBarPopupLookupControl* L = Combo->PopupList();
    ASSERT_TRUE(L && IsWindowVisible(L->Handle()));
    EXPECT_TRUE(Combo->ListVisible());
    EXPECT_TRUE(L->ListActive());
    ASSERT_EQ(L->ListFields().size(), 2u);
    EXPECT_EQ(L->VisibleRows(), 5);
    TRect W;
    GetWindowRect(L->Handle(), &W);
    EXPECT_EQ(W.Height(), 5 * L->RowHeight() + 2 + DropDownStripHeight());
    EXPECT_GE(W.Width(), LinkOf(Tools->ItemLinks(), Combo)->ItemRect.Width());
    // Opened at the combo's key: the current record is row 2 of the list.
    EXPECT_EQ(Data->RecNo(), 2);
    EXPECT_EQ(L->TopRecord() + L->ActiveRow(), 2);
    // A resizable drop-down has a grip and a close button below its rows.
    L->Update();
    SendMessage(L->Handle(), WM_NCPAINT, 1, 0);
    EXPECT_FALSE(IsRectEmpty(&L->SizeGripRect()));
    EXPECT_FALSE(IsRectEmpty(&L->CloseButtonRect()));
    {
        // Unlike the tree view's, its close button takes no double click as a press.
        const TRect& X = L->CloseButtonRect();
        const LPARAM Close = MAKELPARAM((X.Left + X.Right) / 2, (X.Top + X.Bottom) / 2);
        ASSERT_EQ(SendMessage(L->Handle(), WM_NCHITTEST, 0, Close), HTBORDER);
        SendMessage(L->Handle(), WM_NCLBUTTONDBLCLK, HTBORDER, Close);
        EXPECT_NE(GetCapture(), L->Handle());
        EXPECT_TRUE(IsWindowVisible(L->Handle()));
    }
    // Resized to between two row multiples: whole rows again; the list grows away from the edit.
    SetWindowPos(L->Handle(), nullptr, 0, 0, W.Width(), W.Height() + 3 * L->RowHeight() + L->RowHeight() / 2,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    TRect W2;
    GetWindowRect(L->Handle(), &W2);
    EXPECT_EQ(W2.Top, W.Top);
    EXPECT_EQ(W2.Height(), 8 * L->RowHeight() + 2 + DropDownStripHeight());
    EXPECT_EQ(L->VisibleRows(), 8);
    // Closing remembers the rows and the width.
    Key(VK_ESCAPE);
    EXPECT_FALSE(Combo->ListVisible());
    EXPECT_EQ(Combo->RowCount(), 8);
    EXPECT_EQ(Combo->PopupWidth(), W2.Width());
}

TEST_F(LookupComboTest, KeysMoveThroughTheRecordsAndAClickChoosesOne) {
    ASSERT_TRUE(Control);
    Click(Arrow());
    TBarPopupLookupControl* L = Combo->PopupList();
    ASSERT_TRUE(L && IsWindowVisible(L->Handle()));
    Key(VK_DOWN);
    EXPECT_EQ(Data->RecNo(), 3);
    EXPECT_EQ(Control->EditorText(), QStringLiteral("Rura 4"));
    Key(VK_NEXT);  // one less than the visible rows
    EXPECT_EQ(Data->RecNo(), 3 + 5 - 1);
    EXPECT_GE(L->ActiveRow(), 0);
    EXPECT_LT(L->ActiveRow(), L->VisibleRows());
    Key(VK_HOME);
    EXPECT_EQ(Data->RecNo(), 0);
    EXPECT_EQ(L->TopRecord(), 0);
    // A click on the fifth row chooses its record and closes the list.
    MoveTo(RowPoint(4));
    Click(RowPoint(4));
    EXPECT_EQ(Combo->KeyValue(), QVariant(5));
    EXPECT_EQ(Combo->Text(), QStringLiteral("Rura 5"));
    EXPECT_FALSE(IsWindowVisible(L->Handle()));
    EXPECT_FALSE(Combo->ListVisible());
    // Enter in the edit takes the record shown.
    Click(Arrow());
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_EQ(Combo->KeyValue(), QVariant(6));
}

TEST_F(LookupComboTest, RowCountsAreKeptInRangeAndDraggingBeyondTheListScrolls) {
    Combo->PopupList()->HandleNeeded();
    TBarPopupLookupControl* L = Combo->PopupList();
    L->SetRowCount(500);
    EXPECT_EQ(L->VisibleRows(), 100);
    L->SetRowCount(0);
    EXPECT_EQ(L->VisibleRows(), 1);
    Combo->SetRowCount(0);
    EXPECT_EQ(Combo->RowCount(), 5);  // kept
    // The tracking scroll: 5 pixels below the list, one record every 125 ms; 14 and more, at once.
    Click(Arrow());
    ASSERT_TRUE(IsWindowVisible(L->Handle()));
    const int H = L->ClientHeight();
    const int Before = Data->RecNo();
    L->TrackingScroll(H - 1 + 5);
    EXPECT_EQ(Data->RecNo(), Before + 1);
    EXPECT_EQ(L->TrackingDelay(), 125u);
    L->TrackingScroll(H - 1 + 14);
    EXPECT_EQ(L->TrackingDelay(), 0u);
    L->TrackingScroll(-3);
    EXPECT_EQ(Data->RecNo(), Before + 1);
    L->TrackingScroll(H / 2);  // inside: the scrolling stops
    EXPECT_EQ(Data->RecNo(), Before + 1);
    Key(VK_ESCAPE);
}

TEST_F(LookupComboTest, AClickOffersTheListInADialog) {
    int Shown = 0;
    bool Visible = false;
    QString Caption;
    SetModalHook([&](const TModalEvent& E) {
        if (E.Phase != TModalPhase::Idle || E.Kind != TModalKind::Form || Shown++) return;
        Caption = E.Caption;
        TBarPopupLookupControl* L = Combo->DialogList();
        ASSERT_TRUE(L);
        Visible = Combo->ListVisible();
        EXPECT_FALSE(L->PopupMode());
        EXPECT_EQ(L->TopRecord() + L->ActiveRow(), 2);  // at the key
        SendMessage(L->Handle(), WM_KEYDOWN, VK_DOWN, 0);
        SendMessage(L->Handle(), WM_KEYDOWN, VK_DOWN, 0);
        E.Close(mrOk);
    });
    Combo->Click();
    EXPECT_EQ(Shown, 1);
    EXPECT_EQ(Caption, QStringLiteral("Select value"));
    EXPECT_TRUE(Visible);
    EXPECT_FALSE(Combo->ListVisible());
    EXPECT_EQ(Combo->DialogList(), nullptr);
    EXPECT_EQ(Combo->KeyValue(), QVariant(5));
    EXPECT_EQ(Combo->Text(), QStringLiteral("Rura 5"));
    // Cancel keeps the key.
    Shown = 0;
    SetModalHook([&](const TModalEvent& E) {
        if (E.Phase != TModalPhase::Idle || E.Kind != TModalKind::Form || Shown++) return;
        SendMessage(Combo->DialogList()->Handle(), WM_KEYDOWN, VK_HOME, 0);
        E.Close(mrCancel);
    });
    Combo->Click();
    SetModalHook(nullptr);
    EXPECT_EQ(Combo->KeyValue(), QVariant(5));
}

// Typing in the edit: with ImmediateDropDown the first letter opens the list; a match completes the text
// with the completed part selected; a letter matching nothing keeps the text and the key and offers the list.
TEST_F(LookupComboTest, TypingSearchesCompletesAndOpensTheList) {
    ASSERT_TRUE(Control);
    auto Selection = [&] {
        DWORD From = 0, To = 0;
        SendMessage(Control->EditHandle(), EM_GETSEL, WPARAM(&From), LPARAM(&To));
        return std::pair<int, int>(int(From), int(To));
    };
    // A letter that starts no entry: the text and the key stay, the list drops down.
    Click(At(Tools->ItemLinks(), Combo, 5));
    ASSERT_TRUE(Control->EditorShown());
    Key('Z', 'z');
    EXPECT_EQ(Control->EditorText(), QStringLiteral("Rura 3"));
    EXPECT_TRUE(Combo->ListVisible());
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    EXPECT_EQ(Combo->KeyValue(), QVariant(3));
    // ImmediateDropDown: the first letter opens the list and completes the first match.
    Combo->SetImmediateDropDown(true);
    Click(At(Tools->ItemLinks(), Combo, 5));
    ASSERT_TRUE(Control->EditorShown());
    EXPECT_FALSE(Combo->ListVisible());
    Key('R', 'r');
    EXPECT_TRUE(Combo->ListVisible());
    EXPECT_EQ(Control->EditorText(), QStringLiteral("Rura 1"));
    EXPECT_EQ(Selection(), std::make_pair(1, 6));
    // A second letter matching nothing keeps the match and the selection after the typed part.
    Key('X', 'x');
    EXPECT_EQ(Control->EditorText(), QStringLiteral("Rura 1"));
    EXPECT_EQ(Selection(), std::make_pair(1, 6));
    Key('U', 'u');
    EXPECT_EQ(Selection(), std::make_pair(2, 6));
    Key(VK_ESCAPE);
}
