#include "LayoutCheck.h"

#include "components/DBControls.h"
#include "components/Edits.h"
#include "components/PopupList.h"
#include "components/Fields.h"
#include "components/TabSets.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ComCtrls.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/ScreenMeasure.h"
#include "platform/windows/TestServices.h"
#include "platform/windows/WinApi.h"
#include "tables/DBTab.h"
#include "tables/TabView.h"

#include <QRegularExpression>

namespace {
// The text a label draws (a data label's comes from its field).
struct TLabelText : TCustomLabel {
    static String Of(const TCustomLabel* L) {
        String (TCustomLabel::*Get)() const = &TLabelText::GetLabelText;
        return (L->*Get)();
    }
};

const char* FaultName(TLayoutFault F) {
    switch (F) {
    case TLayoutFault::Overlap: return "overlaps";
    case TLayoutFault::TextCut: return "text cut";
    case TLayoutFault::Outside: return "outside";
    }
    return "";
}

TRect BoundsOf(TControl* C) { return TRect(C->Left(), C->Top(), C->Left() + C->Width(), C->Top() + C->Height()); }

bool Shows(TControl* C) { return C->Visible() && C->Width() > 0 && C->Height() > 0; }

bool Contains(const TRect& Outer, const TRect& Inner) {
    return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right && Inner.Bottom <= Outer.Bottom;
}

QString RectText(const TRect& R) { return QStringLiteral("(%1,%2 %3x%4)").arg(R.Left).arg(R.Top).arg(R.Width()).arg(R.Height()); }

// A frame drawn behind the controls it surrounds: a bevel or a shape holding the other control whole.
bool Holds(TControl* Frame, TControl* Inner) {
    return (dynamic_cast<TBevel*>(Frame) || dynamic_cast<TShape*>(Frame)) && Contains(BoundsOf(Frame), BoundsOf(Inner));
}

// The widest line of a caption that may hold line breaks.
int WidestLine(TControl* C, const QString& Text) {
    int W = 0;
    for (const QString& L : Text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) W = std::max(W, LayoutTextWidth(C, L));
    return W;
}

// The text a control shows and the room it has for it; false for a control without such a caption.
bool CaptionRoom(TControl* C, QString& Text, int& Need, int& Room) {
    if (auto* L = dynamic_cast<TCustomLabel*>(C)) {
        if (L->WordWrap()) return false;
        Text = TLabelText::Of(L);
        Need = WidestLine(C, Text);
        Room = C->Width();
        return !Text.isEmpty();
    }
    if (dynamic_cast<TCustomCheckBox*>(C) || dynamic_cast<TRadioButton*>(C)) {
        Text = C->Caption();
        // The 13-pixel box and the gap of 4 before the text.
        Need = 13 + 4 + LayoutTextWidth(C, Text);
        Room = C->Width();
        return !Text.isEmpty();
    }
    if (dynamic_cast<TButton*>(C)) {
        Text = C->Caption();
        // The edge and the focus frame on both sides.
        Need = LayoutTextWidth(C, Text) + 8;
        Room = C->Width();
        return !Text.isEmpty();
    }
    if (auto* S = dynamic_cast<TSpeedButton*>(C)) {
        if (S->Glyph() && !S->Glyph()->Empty()) return false;
        Text = C->Caption();
        Need = LayoutTextWidth(C, Text) + 4;
        Room = C->Width();
        return !Text.isEmpty();
    }
    if (dynamic_cast<TCustomGroupBox*>(C)) {
        Text = C->Caption();
        // The caption starts 8 pixels in, with 2 of gap on both sides, inside the frame's corners.
        Need = 8 + 2 + LayoutTextWidth(C, Text) + 2 + 2;
        Room = C->Width();
        return !Text.isEmpty();
    }
    if (auto* P = dynamic_cast<TCustomPanel*>(C)) {
        // A panel's caption shows only while nothing covers it.
        for (int I = 0; I < P->ControlCount(); ++I)
            if (Shows(P->Controls(I))) return false;
        Text = C->Caption();
        Need = WidestLine(C, Text) + 2 * (P->BevelWidth() + P->BorderWidth());
        Room = C->Width();
        return !Text.trimmed().isEmpty();
    }
    return false;
}

// A cell's width in characters: its code ("%c") takes none.
int CellChars(QString Cell) {
    if (Cell.size() >= 2 && Cell[0] == QLatin1Char('%') && Cell[1] != QLatin1Char('%') && Cell[1] != QLatin1Char(' ')) Cell = Cell.mid(2);
    return int(Cell.size());
}

// The columns of a record table whose header caption is wider than the column, and those whose rows'
// cells are narrower than their header (the columns after them then stand under the wrong header): the
// column's width is its cell in header line 0, as the view lays the columns out.
void CheckColumns(TTab* T, const std::function<void(const QString&, const QString&)>& Cut) {
    auto* Data = dynamic_cast<TCustomDBTabData*>(T->TabData());
    if (!Data || !Data->QVDBRecord() || Data->HeaderLines()->Count() > 0) return;
    TCustomQVDBRecord* R = Data->QVDBRecord();
    String Header;
    Data->GetHeaderText(0, Header);
    const QStringList Cells = Header.split(Data->Separator());
    for (Integer I = 0; I < R->GetFieldCount() && I < Cells.size(); ++I) {
        TCustomQVField* F = R->GetField(I);
        if (!F || !F->Visible()) continue;
        const int Chars = CellChars(Cells[int(I)]);
        const String Caption = F->TabCaption().trimmed();
        const int Need = LayoutTextWidth(T, Caption);
        const int Room = Chars * int(T->ViewCharWidth());
        if (Need > Room)
            Cut(QStringLiteral("%1 column \"%2\"").arg(LayoutName(T), Caption),
                QStringLiteral("header %1 px in a column of %2 px").arg(Need).arg(Room));
    }
    // The rows as the view shows them (the columns the user hid left out) against the header line.
    if (T->GetRowCount() <= 0) return;
    String Shown, Row;
    Data->GetHeaderLine(0, Shown);
    Data->GetLine(0, Row);
    const QStringList Head = Shown.split(Data->Separator()), Cols = Row.split(Data->Separator());
    for (int I = 0; I < Head.size(); ++I) {
        const int Width = CellChars(Head[I]), Under = I < Cols.size() ? CellChars(Cols[I]) : 0;
        if (Under != Width)
            Cut(QStringLiteral("%1 column %2 \"%3\"").arg(LayoutName(T)).arg(I + 1).arg(Head[I].mid(Head[I].size() - Width).trimmed()),
                QStringLiteral("rows' cells %1 px under a header of %2 px").arg(Under * int(T->ViewCharWidth())).arg(Width * int(T->ViewCharWidth())));
    }
}
}  // namespace

QString TLayoutViolation::Line() const {
    return QStringLiteral("%1 | %2 | %3: %4 %5").arg(Window, Page, Control, QString::fromLatin1(FaultName(Fault)), Detail);
}

int LayoutTextWidth(TControl* Control, const QString& Text) {
    if (Text.isEmpty()) return 0;
    TScreenMeasure M;
    HGDIOBJ Old = SelectObject(M.Dc(), Control->Font()->Handle());
    TRect R(0, 0, 0, 0);
    DrawText(M.Dc(), Text, &R, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(M.Dc(), Old);
    return R.Width();
}

QString LayoutName(TControl* Control) {
    if (!Control->Name().isEmpty()) return Control->Name();
    return QStringLiteral("%1 \"%2\"").arg(Control->ClassName(), Control->Caption());
}

void TLayoutCheck::Report(const QString& Window, const QString& Page, const QString& Control, TLayoutFault Fault,
                          const QString& Detail) {
    FViolations.push_back({Window, Page, Control, Fault, Detail});
}

bool TLayoutCheck::IsIntended(const TLayoutViolation& V) const {
    for (const TIntendedLayout& I : FIntended) {
        if (I.Fault != V.Fault) continue;
        if (I.Detail && *I.Detail && !V.Detail.contains(QString::fromUtf8(I.Detail))) continue;
        const QString Window = QString::fromUtf8(I.Window);
        if (!Window.isEmpty() && V.Window != Window && !V.Window.endsWith(QStringLiteral(": ") + Window)) continue;
        const QString Name = QString::fromUtf8(I.Control);
        if (V.Control == Name || V.Control.startsWith(Name + QLatin1Char(' ')) || V.Control.endsWith(QLatin1Char(' ') + Name) ||
            V.Control.contains(QStringLiteral(" and ") + Name) || V.Control.startsWith(Name + QStringLiteral(" and ")))
            return true;
    }
    return false;
}

QStringList TLayoutCheck::Faults() const {
    QStringList L;
    for (const TLayoutViolation& V : FViolations)
        if (!IsIntended(V) && !L.contains(V.Line())) L << V.Line();
    return L;
}

QStringList TLayoutCheck::IntendedFound() const {
    QStringList L;
    for (const TLayoutViolation& V : FViolations)
        if (IsIntended(V) && !L.contains(V.Line())) L << V.Line();
    return L;
}

void TLayoutCheck::Check(TWinControl* Root, const QString& Window, const QString& Page) {
    Application->ProcessMessages();
    ++FPages;
    // A window checked while a list of another is being opened (a pull-down that opened a dialog) leaves
    // the other's walk as it was.
    const bool Was = FOpenLists;
    FOpenLists = true;
    Walk(Root, Window, Page);
    FOpenLists = Was;
}

namespace {
// The panes that scrolled C out of sight scrolled to it, outermost first, as the user scrolls to it; what
// they were scrolled to before, to go back to afterwards.
std::vector<std::pair<TScrollingWinControl*, TPoint>> ScrollTo(TControl* C) {
    std::vector<std::pair<TScrollingWinControl*, TPoint>> Scrolled;
    for (TWinControl* P = C->Parent(); P; P = P->Parent())
        if (auto* S = dynamic_cast<TScrollingWinControl*>(P))
            Scrolled.emplace_back(S, TPoint(S->HorzScrollBar()->Position(), S->VertScrollBar()->Position()));
    for (auto It = Scrolled.rbegin(); It != Scrolled.rend(); ++It) It->first->ScrollInView(C);
    Application->ProcessMessages();
    return Scrolled;
}

void ScrollBack(const std::vector<std::pair<TScrollingWinControl*, TPoint>>& Scrolled) {
    for (auto It = Scrolled.rbegin(); It != Scrolled.rend(); ++It) {
        if (It->first->HorzScrollBar()->Position() != It->second.X) It->first->HorzScrollBar()->SetPosition(It->second.X);
        if (It->first->VertScrollBar()->Position() != It->second.Y) It->first->VertScrollBar()->SetPosition(It->second.Y);
    }
    Application->ProcessMessages();
}
}  // namespace

void TLayoutCheck::CheckDropDown(TCustomComboBox* Box, const QString& Window, const QString& Page) {
    if (Box->Style() == csSimple || !Box->Enabled() || !Box->Showing() || !Box->HandleAllocated()) return;
    const HWND Focus = GetFocus();
    // A box scrolled out of its pane's sight is scrolled to first, as the user scrolls to it; the panes
    // go back to where they were afterwards.
    const auto Scrolled = ScrollTo(Box);
    // The arrow button at the box's right edge, as the user clicks it (a drop-down list's field drops too).
    const int Bar = GetSystemMetrics(SM_CXVSCROLL);
    InputClick(Box->Handle(), TPoint(std::max(1, Box->Width() - 2 - Bar / 2), Box->Height() / 2));
    Application->ProcessMessages();
    const QString Name = LayoutName(Box) + QStringLiteral(" list");
    const HWND List = Box->ListHandle();
    if (!Box->DroppedDown() || !List || !IsWindowVisible(List)) {
        Report(Window, Page, Name, TLayoutFault::Outside, QStringLiteral("the list did not open on a click on its button"));
    } else {
        ++FLists;
        TRect R, Work, Client;
        GetWindowRect(List, &R);
        SystemParametersInfo(SPI_GETWORKAREA, 0, &Work, 0);
        if (!Contains(Work, R))
            Report(Window, Page, Name, TLayoutFault::Outside, QStringLiteral("%1 beyond the screen's %2").arg(RectText(R), RectText(Work)));
        // The items as the list draws them: 2 pixels in, in the list's font, in the room its bar leaves.
        GetClientRect(List, &Client);
        const auto Font = reinterpret_cast<HGDIOBJ>(SendMessage(List, WM_GETFONT, 0, 0));
        TScreenMeasure M;
        HGDIOBJ Old = SelectObject(M.Dc(), Font ? Font : Box->Font()->Handle());
        const int Count = int(SendMessage(List, LB_GETCOUNT, 0, 0));
        for (int I = 0; I < Count; ++I) {
            QString Text;
            SendMessage(List, LB_GETTEXT, WPARAM(I), reinterpret_cast<LPARAM>(&Text));
            ++FListItems;
            TRect T(0, 0, 0, 0);
            DrawText(M.Dc(), Text, &T, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            if (2 + T.Width() > Client.Width())
                Report(Window, Page, Name, TLayoutFault::TextCut,
                       QStringLiteral("item \"%1\" needs %2 px, has %3").arg(Text).arg(2 + T.Width()).arg(Client.Width()));
        }
        SelectObject(M.Dc(), Old);
    }
    // Closed as a second click on the button closes it, the choice unchanged.
    if (Box->DroppedDown()) {
        InputClick(Box->Handle(), TPoint(std::max(1, Box->Width() - 2 - Bar / 2), Box->Height() / 2));
        Application->ProcessMessages();
    }
    if (Box->DroppedDown()) Box->SetDroppedDown(false);
    if (Focus && IsWindow(Focus) && GetFocus() != Focus) SetFocus(Focus);
    ScrollBack(Scrolled);
}

void TLayoutCheck::CheckPopupList(TCustomLookUpList* L, const QString& Window, const QString& Page, const QString& Name) {
    ++FLists;
    TRect R, Work;
    GetWindowRect(L->Handle(), &R);
    SystemParametersInfo(SPI_GETWORKAREA, 0, &Work, 0);
    if (!Contains(Work, R))
        Report(Window, Page, Name, TLayoutFault::Outside, QStringLiteral("%1 beyond the screen's %2").arg(RectText(R), RectText(Work)));
    const Integer Count = L->Count();
    if (Count == 0) {
        Report(Window, Page, Name, TLayoutFault::Outside, QStringLiteral("the list opened empty"));
        return;
    }
    // Each cell inside the list's frame, its text as the list draws it (2 pixels in, after the glyph and
    // a gap of 2, without the hint's bar) inside the cell.
    const TRect Client = L->ClientRect();
    const TRect Inside(Client.Left + 1, Client.Top + 1, Client.Right - 1, Client.Bottom - 1);
    const bool Glyphs = L->DisplayStyle() == dsGlyph || L->DisplayStyle() == dsCaptionGlyph;
    const bool Texts = L->DisplayStyle() == dsCaption || L->DisplayStyle() == dsCaptionGlyph;
    for (Integer I = 0; I < Count; ++I) {
        ++FListItems;
        const TRect Cell = L->CellRect(I);
        String Text = Texts ? L->GetItemText(I) : String();
        if (const int Bar = Text.indexOf(QLatin1Char('|')); Bar >= 0) Text.remove(Bar, 1);
        TBitmap* Glyph = Glyphs ? L->GetItemGlyph(I) : nullptr;
        const int Need = 2 + (Glyph && !Glyph->Empty() ? Glyph->Width() + 2 : 0) + LayoutTextWidth(L, Text);
        const QString Item = Text.isEmpty() ? QStringLiteral("%1").arg(I) : Text;
        if (!Contains(Inside, Cell))
            Report(Window, Page, Name, TLayoutFault::Outside,
                   QStringLiteral("item \"%1\" at %2 beyond the list's %3").arg(Item, RectText(Cell), RectText(Inside)));
        else if (Need > Cell.Width())
            Report(Window, Page, Name, TLayoutFault::TextCut,
                   QStringLiteral("item \"%1\" needs %2 px, has %3").arg(Item).arg(Need).arg(Cell.Width()));
    }
}

void TLayoutCheck::CheckPullDown(TCustomQVEdit* E, const QString& Window, const QString& Page) {
    // The windows a pull-down opens are checked, but their own pull-downs are not opened in turn (each
    // such window is reached on its own).
    if (FPulling || !E->Enabled() || !E->Showing() || !E->HandleAllocated() || !E->HasButton() || E->GetBtnStyle() != btnsArrowDown) return;
    FPulling = true;
    struct TReset {
        bool& Flag;
        ~TReset() { Flag = false; }
    } Reset{FPulling};
    const HWND Focus = GetFocus();
    const auto Scrolled = ScrollTo(E);
    ++FPullDowns;
    // What the click opens instead of a list: a window is checked by the modal inspection already running
    // (a common dialog, which it does not know, is cancelled here).
    int Opened = 0;
    const TModalHook Outer = GetModalHook();
    SetModalHook([&](const TModalEvent& Ev) {
        if (Ev.Phase == TModalPhase::Opened) ++Opened;
        if (Ev.Kind == TModalKind::CommonDialog) {
            Ev.Close(IDCANCEL);
            return;
        }
        if (Outer) Outer(Ev);
        else Ev.Close(Ev.Kind == TModalKind::MessageBox ? IDCANCEL : mrCancel);
    });
    const TRect B = E->ButtonRect();
    const TPoint At((B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2);
    InputClick(E->Handle(), At);
    Application->ProcessMessages();
    const QString Name = LayoutName(E) + QStringLiteral(" pull-down");
    TCustomLookUpList* L = ActivePopupList();
    if (L && L->IsPopup() && L->HandleAllocated() && IsWindowVisible(L->Handle())) {
        ++FPullDownLists;
        CheckPopupList(L, Window, Page, Name);
        // Closed as a second click on the button closes it.
        InputClick(E->Handle(), At);
        Application->ProcessMessages();
        if (TCustomLookUpList* Still = ActivePopupList(); Still && Still->IsPopup()) {
            Report(Window, Page, Name, TLayoutFault::Outside, QStringLiteral("the list did not close on a click on its button"));
            Still->Close();
            Application->ProcessMessages();
        }
    } else if (Opened == 0) {
        Report(Window, Page, Name, TLayoutFault::Outside, QStringLiteral("a click on its button opened nothing"));
    }
    SetModalHook(Outer);
    if (Focus && IsWindow(Focus) && GetFocus() != Focus) SetFocus(Focus);
    ScrollBack(Scrolled);
}

void TLayoutCheck::Walk(TWinControl* Parent, const QString& Window, const QString& Page) {
    std::vector<TControl*> Shown;
    for (int I = 0; I < Parent->ControlCount(); ++I)
        if (TControl* C = Parent->Controls(I); Shows(C)) Shown.push_back(C);
    FControls += int(Shown.size());

    // The area the children may take: the client area; a scrolling parent's range along a bar that
    // shows, never under the vertical bar.
    const TRect Client = Parent->ClientRect();
    TRect Area = Client;
    if (auto* S = dynamic_cast<TScrollingWinControl*>(Parent)) {
        TControlScrollBar* V = S->VertScrollBar();
        TControlScrollBar* H = S->HorzScrollBar();
        if (V->IsScrollBarVisible()) {
            Area.Top = -V->Position();
            Area.Bottom = Area.Top + std::max(Client.Height(), V->Range());
        }
        if (H->IsScrollBarVisible()) {
            Area.Left = -H->Position();
            Area.Right = Area.Left + std::max(Client.Width(), H->Range());
        }
    }

    for (size_t I = 0; I < Shown.size(); ++I) {
        TControl* C = Shown[I];
        const TRect R = BoundsOf(C);
        if (!Contains(Area, R))
            Report(Window, Page, LayoutName(C), TLayoutFault::Outside,
                   QStringLiteral("%1 beyond %2's area %3").arg(RectText(R), LayoutName(Parent), RectText(Area)));
        for (size_t J = I + 1; J < Shown.size(); ++J) {
            TControl* D = Shown[J];
            const TRect Q = BoundsOf(D);
            const TRect X(std::max(R.Left, Q.Left), std::max(R.Top, Q.Top), std::min(R.Right, Q.Right), std::min(R.Bottom, Q.Bottom));
            if (X.Right <= X.Left || X.Bottom <= X.Top || Holds(C, D) || Holds(D, C)) continue;
            Report(Window, Page, LayoutName(C) + QStringLiteral(" and ") + LayoutName(D), TLayoutFault::Overlap,
                   QStringLiteral("%1 and %2 share %3").arg(RectText(R), RectText(Q), RectText(X)));
        }
        QString Text;
        int Need = 0, Room = 0;
        if (CaptionRoom(C, Text, Need, Room) && Need > Room)
            Report(Window, Page, LayoutName(C), TLayoutFault::TextCut,
                   QStringLiteral("\"%1\" needs %2 px, has %3").arg(Text).arg(Need).arg(Room));
        if (auto* B = dynamic_cast<TCustomComboBox*>(C); B && FOpenLists) CheckDropDown(B, Window, Page);
        if (auto* E = dynamic_cast<TCustomQVEdit*>(C); E && FOpenLists) CheckPullDown(E, Window, Page);
        if (auto* T = dynamic_cast<TTab*>(C))
            CheckColumns(T, [&](const QString& What, const QString& Detail) {
                Report(Window, Page, What, TLayoutFault::TextCut, Detail);
            });
        if (auto* W = dynamic_cast<TWinControl*>(C)) Walk(W, Window, Page);
    }
}

namespace {
// The tab sets and page controls shown in Root, outermost first.
void FindTabs(TWinControl* Root, std::vector<TControl*>& Tabs) {
    for (int I = 0; I < Root->ControlCount(); ++I) {
        TControl* C = Root->Controls(I);
        if (!C->Visible()) continue;
        if (dynamic_cast<TCustomQVTabSet*>(C) || dynamic_cast<TCustomTabControl*>(C)) Tabs.push_back(C);
        if (auto* W = dynamic_cast<TWinControl*>(C)) FindTabs(W, Tabs);
    }
}
}  // namespace

QString TLayoutCheck::ClassOf(TWinControl* Root) {
    // A form made in code without a class of its own goes by its name (the find and replace dialogs are
    // both a TForm).
    const QString Class = Root->ClassName() == QLatin1String("TForm") && !Root->Name().isEmpty() ? Root->Name() : Root->ClassName();
    if (!FWindows.contains(Class)) FWindows << Class;
    return Class;
}

namespace {
// What a check sees of a window: every control shown, where it stands and what it says.
QString LayoutOf(TWinControl* Parent) {
    QString S;
    for (int I = 0; I < Parent->ControlCount(); ++I) {
        TControl* C = Parent->Controls(I);
        if (!Shows(C)) continue;
        QString Text;
        if (auto* L = dynamic_cast<TCustomLabel*>(C)) Text = TLabelText::Of(L);
        else Text = C->Caption();
        S += QStringLiteral("%1%2 %3;").arg(LayoutName(C), RectText(BoundsOf(C)), Text);
        if (auto* W = dynamic_cast<TWinControl*>(C)) S += QLatin1Char('{') + LayoutOf(W) + QLatin1Char('}');
    }
    return S;
}
}  // namespace

void TLayoutCheck::WatchShownForms(bool On) {
    FWatched.clear();
    if (!On) {
        SetFormShowHook(nullptr);
        return;
    }
    SetFormShowHook([this](TObject* Form, TFormShowPhase Phase) { FormShown(Form, int(Phase)); });
}

void TLayoutCheck::FormShown(TObject* Form, int Phase) {
    auto* F = dynamic_cast<TCustomForm*>(Form);
    if (!F) return;
    auto Seen = std::find_if(FWatched.begin(), FWatched.end(), [F](const auto& W) { return W.first == F; });
    const QString Window = QStringLiteral("shown while working: ") + (F->Caption().isEmpty() ? F->ClassName() : F->Caption());
    // No messages are handled here: the form is checked as the program left it when it showed it.
    if (TFormShowPhase(Phase) == TFormShowPhase::Shown) {
        // A form at the address of one that went unseen is a new one.
        if (Seen != FWatched.end()) FWatched.erase(Seen);
        if (F->Parent() || F->Modal()) return;
        const QString Class = ClassOf(F);
        if (!FShown.contains(Class)) FShown << Class;
        ++FPages;
        Walk(F, Window, QStringLiteral("as it showed"));
        FWatched.emplace_back(F, LayoutOf(F));
        return;
    }
    if (Seen == FWatched.end()) return;
    const bool Changed = Seen->second != LayoutOf(F);
    FWatched.erase(Seen);
    if (!Changed) return;
    ++FPages;
    Walk(F, Window, QStringLiteral("as it went"));
}

void TLayoutCheck::CheckPages(TWinControl* Root, const QString& Window) {
    Application->ProcessMessages();
    ClassOf(Root);
    std::vector<TControl*> Tabs;
    FindTabs(Root, Tabs);
    if (Tabs.empty()) {
        Check(Root, Window, QStringLiteral("-"));
        return;
    }
    for (TControl* T : Tabs) {
        if (auto* Q = dynamic_cast<TCustomQVTabSet*>(T)) {
            const Integer Was = Q->TabIndex();
            for (Integer I = 0; I < Q->Tabs()->Count(); ++I) {
                TTabObject* O = Q->Tabs()->TabObject(I);
                if (!O || !O->Visible() || !O->Enabled) continue;
                Q->SetTabIndex(I);
                if (Q->TabIndex() != I) continue;
                Check(Root, Window, Q->Tabs()->Strings(I));
            }
            Q->SetTabIndex(Was);
        } else if (auto* P = dynamic_cast<TPageControl*>(T)) {
            const Integer Was = P->ActivePageIndex();
            for (int I = 0; I < P->PageCount(); ++I) {
                if (!P->Pages(I)->TabVisible()) continue;
                P->SetActivePageIndex(I);
                Check(Root, Window, P->Pages(I)->Caption());
            }
            P->SetActivePageIndex(Was);
        } else if (auto* C = dynamic_cast<TCustomTabControl*>(T)) {
            const Integer Was = C->TabIndex();
            for (Integer I = 0; I < C->Tabs()->Count(); ++I) {
                C->SetTabIndex(I);
                Check(Root, Window, C->Tabs()->Strings(I));
            }
            C->SetTabIndex(Was);
        }
    }
    Application->ProcessMessages();
}
