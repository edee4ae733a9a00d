/*
 * Opens lists and small forms from buttons that are held or double-clicked, and turns a chosen
 * item into an action's symbol, caption, hint and glyph. Speed buttons and toolbar buttons share
 * one hold timer: a press starts it, an early release cancels it, and its firing leads to
 * OnPullDown with the button's screen rectangle. A lookup action opens its lookup's list and gets
 * the chosen text back in SelectText, which applies the item and executes the action. The
 * pull-down form keeps the mouse captured and passes input to the controls it owns. The menu
 * container forwards popups and shortcuts to a toolbar popup menu.
 */
#include "components/PullDowns.h"

#include "components/Edits.h"
#include "objects/tools/DrawHelpers.h"
#include "objects/tools/Evaluator.h"
#include "objects/tools/Messages.h"
#include "toolbars/BarLinks.h"
#include "toolbars/BarPopupMenu.h"
#include "toolbars/BarRegistry.h"
#include "toolbars/BarWindows.h"

#include <cmath>

namespace {

// The one hold timer of every pull-down button (a thread timer: the settable clock drives it).
UINT_PTR GHoldTimer = 0;
// What the pending hold will do. It is set only together with the timer and emptied by StopHold,
// so an action never outlives its hold.
std::function<void()> GHoldAction;

// Harmless when no hold is pending, so callers need not check first.
void StopHold() {
    if (GHoldTimer) KillTimer(nullptr, GHoldTimer);
    GHoldTimer = 0;
    GHoldAction = nullptr;
}

// Starting a hold drops the previous one, so at most one is pending. The timer has no window: its
// callback runs from the thread's message loop.
void StartHold(UINT Ms, std::function<void()> Action) {
    StopHold();
    GHoldAction = std::move(Action);
    GHoldTimer = SetTimer(nullptr, 0, Ms, [](HWND, UINT, UINT_PTR, DWORD) {
        // The action is moved to a local because StopHold empties GHoldAction. Stopping before the
        // call makes the repeating timer fire once, and lets the action start a new hold without
        // having it cancelled here.
        std::function<void()> A = std::move(GHoldAction);
        StopHold();
        if (A) A();
    });
}

// The part before the first bar, or the whole string without one: "Arrow|Right arrow" gives
// "Arrow".
String CaptionPart(const String& S) {
    const int Bar = S.indexOf(QLatin1Char('|'));
    return Bar < 0 ? S : S.left(Bar);
}
// The part after the first bar. Without a bar it is the whole string too, so one text then serves
// as both short and long hint.
String HintPart(const String& S) {
    const int Bar = S.indexOf(QLatin1Char('|'));
    return Bar < 0 ? S : S.mid(Bar + 1);
}

}  // namespace

bool PullDownHoldPending() { return GHoldTimer != 0; }

// ---- TPullDownSBtn ----

BEGIN_CLASS(TPullDownSBtn, TSpeedButton)
    EVENT("OnPullDown", &TPullDownSBtn::OnPullDown)
    PROPERTY("QuickPullDown", [](TPullDownSBtn* B) { return B->QuickPullDown; },
             [](TPullDownSBtn* B, bool V) { B->QuickPullDown = V; })
    PROPERTY("FocusControl", &TPullDownSBtn::FocusControl, &TPullDownSBtn::SetFocusControl)
END_CLASS

TPullDownSBtn::TPullDownSBtn(TComponent* AOwner) : TSpeedButton(AOwner) { SetMargin(0); }

TPullDownSBtn::~TPullDownSBtn() {
    // A hold of this button must not fire after it is gone.
    if (GHoldTimer) StopHold();
}

// Registers for the control's free notification, so that Notification can clear the pointer when
// the control is destroyed first. The old control is unregistered before the pointer is
// overwritten; null just drops the link.
void TPullDownSBtn::SetFocusControl(TWinControl* Value) {
    if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
    FFocusControl = Value;
    if (Value) Value->FreeNotification(this);
}

void TPullDownSBtn::Notification(TComponent* AComponent, TOperation Operation) {
    TSpeedButton::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

// Ends the hold first, so a pull-down started by a double click or by code is not followed by a
// second one from the timer. Without a handler nothing more happens.
void TPullDownSBtn::PullDown() {
    StopHold();
    if (!OnPullDown) return;
    // The button gives up the mouse before the handler runs; otherwise what the handler opens
    // would compete with it for mouse input.
    if (GetCaptureControl() == this) SetCaptureControl(nullptr);
    // Left and Top are relative to the parent, so the parent does the conversion to screen
    // coordinates. The handler gets the position and size of the button, and an empty set-text
    // event.
    const TPoint P = Parent() ? Parent()->ClientToScreen(TPoint(Left(), Top())) : TPoint(Left(), Top());
    OnPullDown(this, TSetTextEvent(), Caption(), P.X, P.Y, Width(), Height());
}

// Plays a whole click at the moment of the press. The release is reported at 1,1, a point inside
// the button, wherever the real press was. The flag marks it as artificial, so that it does not
// count as the user letting go.
void TPullDownSBtn::PressAndRelease(TShiftState Shift, int X, int Y) {
    TSpeedButton::MouseDown(mbLeft, Shift, X, Y);
    FSyntheticRelease = true;
    TSpeedButton::MouseUp(mbLeft, Shift, 1, 1);
    FSyntheticRelease = false;
}

void TPullDownSBtn::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button != mbLeft) {
        TSpeedButton::MouseDown(Button, Shift, X, Y);
        return;
    }
    // The focus moves only to a control that is a tab stop, can take the focus and does not have
    // it already; setting it again could disturb its state.
    if (FFocusControl && FFocusControl->TabStop() && FFocusControl->CanFocus() && !FFocusControl->Focused())
        FFocusControl->SetFocus();
    StopHold();
    // The quick mode has no delay: the click is played and the pull-down follows within the same
    // press.
    if (QuickPullDown) {
        if (!Down()) PressAndRelease(Shift, X, Y);
        PullDown();
        return;
    }
    // The action captures this as a raw pointer, which is why the destructor has to stop a pending
    // hold. The hold starts before the click is played, so a PullDown called from a click handler
    // also cancels it.
    StartHold(PullDownDelay, [this] { PullDown(); });
    if (!Down()) PressAndRelease(Shift, X, Y);
}

void TPullDownSBtn::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // A real release before the delay makes the press a plain click. An artificial release must
    // leave the hold running, since the mouse button is still down.
    if (Button == mbLeft && !FSyntheticRelease) StopHold();
    TSpeedButton::MouseUp(Button, Shift, X, Y);
}

void TPullDownSBtn::DblClick() {
    TSpeedButton::DblClick();
    PullDown();
}

// Inside an edit the arrow is centred and follows the enabled state of the edit, not of the
// button. Elsewhere it is a small triangle in the lower right corner.
void TPullDownSBtn::Paint() {
    TSpeedButton::Paint();
    TCanvas* C = Canvas();
    if (auto* E = dynamic_cast<TQVEdit*>(Parent())) {
        const bool En = E->Enabled();
        // For a button 17 wide and 18 high, Y1 is 6 and Y2 is 9 (18 / 1.9 = 9.47), which gives the
        // points (4,6), (12,6) and (8,9): a triangle pointing down.
        const int Y1 = int(std::nearbyint(Height() / 3.0)), Y2 = int(std::nearbyint(Height() / 1.9));
        C->Brush()->SetColor(En ? clBlack : clWhite);
        C->Pen()->SetColor(En ? clBlack : TColor(0x808080));
        C->Polygon({TPoint(4, Y1), TPoint(Width() - 5, Y1), TPoint(int(std::nearbyint((Width() - 1) / 2.0)), Y2)});
    } else {
        const TColor Col = Enabled() ? clBlack : TColor(0x808080);
        C->Brush()->SetColor(Col);
        C->Pen()->SetColor(Col);
        // For a 25 by 25 button the points are (18,22), (22,18) and (22,22), a right angle kept
        // three pixels off both edges.
        C->Polygon({TPoint(Width() - 7, Height() - 3), TPoint(Width() - 3, Height() - 7), TPoint(Width() - 3, Height() - 3)});
    }
}

// ---- TPullDownForm ----

BEGIN_CLASS(TPullDownForm, TForm)
    EVENT("OnSetText", &TPullDownForm::OnSetText)
    EVENT("OnEditItems", &TPullDownForm::OnEditItems)
END_CLASS

BEGIN_MESSAGE_MAP(TPullDownForm, TForm)
    MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus)
END_MESSAGE_MAP

TPullDownForm::TPullDownForm(TComponent* AOwner) : TForm(AOwner) {
    // A first position directly under the owning control. DoShow works out the final one, when the
    // size of the form can be taken into account.
    if (auto* C = dynamic_cast<TControl*>(AOwner)) {
        const TPoint P = C->ClientToScreen(TPoint(0, C->Height()));
        FLeft = P.X;
        FTop = P.Y;
    }
}

TPullDownForm::TPullDownForm(TComponent* AOwner, TCreateNew N) : TForm(AOwner, N) {}

void TPullDownForm::Loaded() {
    TForm::Loaded();
    SetFormStyle(fsStayOnTop);
}

// Places a form of size F under the rectangle O, aligned to O's right edge when O is wider and to
// its left edge otherwise. Example: O from (100,700) to (300,720), F 150 by 200, screen 1024 by
// 768. X is 100 + 200 - 150 = 150; Y would be 720, but 920 exceeds 768, so it becomes 720 - 200 -
// 20 = 500 and the form ends at O's top edge.
TPoint TPullDownForm::PlaceBelow(const TRect& O, TSize F, int ScreenWidth, int ScreenHeight) {
    int X = O.Width() > F.cx ? O.Left + O.Width() - F.cx : O.Left;
    int Y = O.Bottom;
    if (Y + F.cy > ScreenHeight) Y = Y - F.cy - O.Height();
    // It fits neither below nor above: the form starts at the top of the screen and moves right by
    // O's width, so that it does not cover the owner.
    if (Y < 0) {
        Y = 0;
        X += O.Width();
    }
    // The right limit is applied before the left one, so a form wider than the screen starts at 0
    // and is cut off on the right. This can push the form back over O.
    if (X + F.cx > ScreenWidth) X = ScreenWidth - F.cx;
    if (X < 0) X = 0;
    return TPoint(X, Y);
}

void TPullDownForm::DoShow() {
    TForm::DoShow();
    // With the capture the form also sees presses outside itself, which is how MouseDown notices
    // that it has to close.
    SetCaptureControl(this);
    if (auto* C = dynamic_cast<TControl*>(Owner())) {
        const TPoint P = C->ClientToScreen(TPoint(0, 0));
        const TPoint At = PlaceBelow(TRect(P.X, P.Y, P.X + C->Width(), P.Y + C->Height()), TSize(Width(), Height()),
                                     GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        SetBounds(At.X, At.Y, Width(), Height());
    }
}

void TPullDownForm::Paint() {
    TForm::Paint();
    TCanvas* C = Canvas();
    C->Brush()->SetColor(clBtnFace);
    C->Pen()->SetColor(clBlack);
    // The clear brush makes Rectangle draw only the black frame and leave the painted background
    // alone. The solid style is put back for later drawing on the same canvas.
    C->Brush()->SetStyle(bsClear);
    C->Rectangle(ClientRect());
    C->Brush()->SetStyle(bsSolid);
}

// Tells the form's own controls from everything else under the pointer. The form itself gives
// null, as does a control with another owner.
TControl* TPullDownForm::OwnedControlAt(TPoint Screen) {
    TControl* C = TControl::FindDragTarget(Screen, false);
    return C && C != this && C->Owner() == this ? C : nullptr;
}

void TPullDownForm::WMKillFocus(TMessage& M) {
    // The focus going to a control of the form itself is not lost; nor is it while the owner edit
    // takes it back below (its SetFocus sends this again).
    const HWND To = HWND(M.WParam);
    if (FLosingFocus || IsDestroying() || (To && HandleAllocated() && (To == Handle() || IsChild(Handle(), To)))) {
        INHERITED_MESSAGE(M);
        return;
    }
    FLosingFocus = true;
    if (GetCaptureControl() == this) SetCaptureControl(nullptr);
    INHERITED_MESSAGE(M);
    if (auto* E = dynamic_cast<TCustomEdit*>(Owner())) {
        // The selection is read before the edit is disabled and focused again, as taking the focus
        // may change it, and is restored afterwards.
        const Integer S = E->SelStart(), L = E->SelLength();
        E->SetEnabled(false);
        E->SetEnabled(true);
        if (E->CanFocus()) E->SetFocus();
        E->SetSelStart(S);
        E->SetSelLength(L);
    }
    // The guard is lifted only after the edit has the focus back, and the form is hidden last.
    FLosingFocus = false;
    Hide();
}

void TPullDownForm::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TForm::MouseDown(Button, Shift, X, Y);
    // Taken again after the inherited handling, so that the next press outside the form still
    // arrives here.
    SetCaptureControl(this);
    if (Button != mbLeft) return;
    const TPoint S = ClientToScreen(TPoint(X, Y));
    TControl* C = TControl::FindDragTarget(S, false);
    // A press on neither the form nor a control it owns closes the form and is repeated on the
    // control it hit, in that control's coordinates, so one press both closes the form and acts
    // there. After Release only the locals C and S are used.
    if (C != this && (!C || C->Owner() != this)) {
        Release();
        if (C) {
            const TPoint P = C->ScreenToClient(S);
            C->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(P));
        }
    }
}

void TPullDownForm::MouseMove(TShiftState Shift, int X, int Y) {
    TForm::MouseMove(Shift, X, Y);
    const TPoint S = ClientToScreen(TPoint(X, Y));
    TControl* C = TControl::FindDragTarget(S, false);
    // Remembers that the pointer has reached the form's own surface; MouseUp needs this. Owned
    // controls get no moves by themselves while the form has the capture, so moves are passed on
    // in their own coordinates.
    if (C == this) FMouseWasOver = true;
    else if (C && C->Owner() == this) C->Perform(WM_MOUSEMOVE, 0, PointToLParam(C->ScreenToClient(S)));
}

void TPullDownForm::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TForm::MouseUp(Button, Shift, X, Y);
    SetCaptureControl(this);
    if (Button != mbLeft) return;
    // Allows press, drag and release in one movement: releasing over an owned control clicks it
    // and closes the form. Elsewhere the release closes the form only once the pointer has been
    // over it, so the release of the press that opened it leaves it open.
    if (TControl* C = OwnedControlAt(ClientToScreen(TPoint(X, Y)))) {
        C->Click();  // the click runs while the control still exists
        Release();
    } else if (FMouseWasOver) {
        Release();
    }
}

// ---- Pull-down actions ----

BEGIN_CLASS(TCustomPullDownAction, TAction)
END_CLASS

TCustomPullDownAction::TCustomPullDownAction(TComponent* AOwner) : TAction(AOwner) {}

// Keeps the caption and hint read from the form resource, so it must run after the inherited
// Loaded. Reset returns to them, and static hints are built from them.
void TCustomPullDownAction::Loaded() {
    TAction::Loaded();
    FDesignHint = Hint();
    FDesignCaption = Caption();
}

void TCustomPullDownAction::SetSymbol(const String& Symbol) {
    FSymbol = Symbol;
    SetHint(Symbol);
}

// Back to the state before any choice: no symbol, the default item type and the design texts. A
// glyph already put in the image list is not restored.
void TCustomPullDownAction::Reset() {
    FSymbol.clear();
    FItemType = DefaultItemType;
    SetHint(FDesignHint);
    SetCaption(FDesignCaption);
}

// Builds a "short|long" hint from the design hint D and the item's hint N. With Static, D
// "Insert|Insert sign" and N "Arrow|Right arrow" give "Insert Arrow|Insert sign Right arrow". If D
// has no bar, it is put before both parts of N.
String TCustomPullDownAction::ComposeHint(bool Static, const String& D, const String& N, const String& Caption) {
    String H;
    if (Static) {
        const bool NBar = N.contains(QLatin1Char('|')), DBar = D.contains(QLatin1Char('|'));
        if (NBar) {
            H = DBar ? CaptionPart(D) + " " + CaptionPart(N) + "|" + HintPart(D) + " " + HintPart(N)
                     : D + " " + CaptionPart(N) + "|" + D + " " + HintPart(N);
        } else {
            H = DBar ? CaptionPart(D) + " " + N + "|" + HintPart(D) + " " + N : D + " " + N;
        }
    } else {
        // Without Static the item's hint replaces the old one. One without a bar becomes the long
        // part after the caption; an empty one gives the caption twice. Caption "Ar&row" thus ends
        // as "Arrow|Arrow", as the accelerator marks are removed below.
        H = N;
        if (N.isEmpty()) H = Caption + "|" + Caption;
        else if (!N.contains(QLatin1Char('|'))) H = Caption + "|" + N;
    }
    return H.remove(QLatin1Char('&'));
}

void TCustomPullDownAction::ApplyItem(const String& Symbol, const String& Caption, const String& Hint,
                                      Integer ItemType, TBitmap* Glyph) {
    FItemType = ItemType;
    FSymbol = Symbol;
    // Built from the design hint, not the current one, so repeated choices do not pile up in a
    // static hint.
    SetHint(ComposeHint(StaticHint, FDesignHint, Hint, Caption));
    if (!StaticGlyph)
        if (TCustomActionList* L = ActionList(); L && L->Images() && ImageIndex() >= 0) {
            // The glyph overwrites the image at this index in the action list's image list, so
            // whatever else draws that index from the list changes too.
            TCustomImageList* Images = L->Images();
            TBitmap Empty;
            // An item without a glyph gets a bitmap filled with the mask colour, which makes the
            // image fully transparent and removes the glyph of the previous choice.
            if (!Glyph) {
                Empty.SetSize(Images->Width(), Images->Height());
                Empty.Canvas()->Brush()->SetColor(clFuchsia);
                Empty.Canvas()->FillRect(TRect(0, 0, Empty.Width(), Empty.Height()));
            }
            Images->ReplaceMasked(ImageIndex(), Glyph ? Glyph : &Empty, clFuchsia);
        }
    if (!StaticCaption) SetCaption(Caption);
}

// The item is applied first, so that the handlers run by Execute already see the new symbol and
// type.
void TCustomPullDownAction::ApplyItemAndExecute(const String& Symbol, const String& Caption, const String& Hint,
                                                Integer ItemType, TBitmap* Glyph) {
    ApplyItem(Symbol, Caption, Hint, ItemType, Glyph);
    Execute();
}

BEGIN_CLASS(TLookUpAction, TCustomPullDownAction)
    PROPERTY("LookUp", &TLookUpAction::LookUp, &TLookUpAction::SetLookUp)
    PROPERTY("LookUpReturnStr", [](TLookUpAction* A) { return A->LookUpReturnStr; },
             [](TLookUpAction* A, TReturnStr V) { A->LookUpReturnStr = V; }) DEFAULT(rsCaption)
    PROPERTY("DefaultItemType", [](TLookUpAction* A) { return A->DefaultItemType; },
             [](TLookUpAction* A, Integer V) { A->DefaultItemType = V; })
    PROPERTY("StaticGlyph", [](TLookUpAction* A) { return A->StaticGlyph; },
             [](TLookUpAction* A, bool V) { A->StaticGlyph = V; }) DEFAULT(false)
    PROPERTY("StaticCaption", [](TLookUpAction* A) { return A->StaticCaption; },
             [](TLookUpAction* A, bool V) { A->StaticCaption = V; }) DEFAULT(false)
    PROPERTY("StaticHint", [](TLookUpAction* A) { return A->StaticHint; },
             [](TLookUpAction* A, bool V) { A->StaticHint = V; }) DEFAULT(false)
    EVENT("OnOnChangeSelItem", &TLookUpAction::OnOnChangeSelItem)
END_CLASS

TLookUpAction::TLookUpAction(TComponent* AOwner) : TCustomPullDownAction(AOwner) {}

// The lookup may outlive the action and must not notify it once it is gone.
TLookUpAction::~TLookUpAction() {
    if (FLookUp) FLookUp->RemoveFreeNotification(this);
}

void TLookUpAction::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomPullDownAction::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FLookUp) FLookUp = nullptr;
}

void TLookUpAction::SetLookUp(TCustomLookUp* Value) {
    if (FLookUp == Value) return;
    if (FLookUp) FLookUp->RemoveFreeNotification(this);
    FLookUp = Value;
    if (Value) Value->FreeNotification(this);
    // FLookUp is already the new lookup here, because Reset may take the item type from its first
    // item. While loading, Reset is skipped: the design texts are stored only in Loaded, and it
    // would overwrite the caption and hint with empty ones.
    if (!IsLoading()) Reset();
    // A catalogue lookup brings its last choice.
    if (Value && Value->GetCatalog()) {
        FSymbol = Value->LastChoice();
        FItemType = Value->LastChoiceType();
    }
}

// When neither a chosen type nor a default is set (both -1), the id of the lookup's first item is
// returned. It is not stored, so it follows later changes of the lookup.
Integer TLookUpAction::GetItemType() {
    if (FItemType == -1 && DefaultItemType == -1 && FLookUp && FLookUp->GetCount() > 0)
        if (TCustomLookUpItem* I = FLookUp->GetItem(0)) return I->GetId();
    return TCustomPullDownAction::GetItemType();
}

void TLookUpAction::Reset() {
    TCustomPullDownAction::Reset();
    if (DefaultItemType == -1 && FLookUp && FLookUp->GetCount() > 0)
        if (TCustomLookUpItem* I = FLookUp->GetItem(0)) FItemType = I->GetId();
}

void TLookUpAction::PullDownAt(Integer X, Integer Y, Integer Width, Integer Height) {
    if (!FLookUp) return;
    TSetTextEvent E;
    E.Bind(this, &TLookUpAction::SelectText);
    FLookUp->PullDownAt(X, Y, Width, Height, LookUpReturnStr, E);
}

void TLookUpAction::PullDown(TComponent* Control) {
    if (!FLookUp) return;
    TSetTextEvent E;
    E.Bind(this, &TLookUpAction::SelectText);
    if (auto* C = dynamic_cast<TControl*>(Control)) {
        FLookUp->PullDown(C, LookUpReturnStr, E);
    } else if (auto* B = dynamic_cast<TBarItem*>(Control)) {
        // A toolbar button: the list drops from the button's active link. The bar tracking the held
        // button gives up the mouse first, so that the release does not click the button as well.
        TRect R;
        // Without an active link that has a control, R stays empty and the list is opened with
        // that empty rectangle.
        if (TBarItemLink* L = B->GetActiveLink(); L && L->Control()) R = BarItemScreenRect(L->Control());
        if (HWND Capture = GetCapture()) {
            SendMessage(Capture, WM_CANCELMODE, 0, 0);
            ReleaseCapture();
        }
        FLookUp->PullDownAt(R.Left, R.Top, R.Width(), R.Height(), LookUpReturnStr, E);
    }
}

// Called with the text of the chosen row. The item is looked up again by the same column that
// LookUpReturnStr made the list return, so this setting must not change while the list is open.
void TLookUpAction::SelectText(TObject*, const String& Text) {
    Integer Index = -1;
    if (FLookUp) {
        switch (LookUpReturnStr) {
            case rsCaption: Index = FLookUp->IndexOfCaption(Text); break;
            case rsHint: Index = FLookUp->IndexOfHint(Text); break;
            case rsId: {
                // The id arrives as text and is evaluated as an expression. Messages are switched
                // off meanwhile, so a text that is no number shows no error and just leaves Index
                // at -1.
                Integer Id = 0;
                TMessagesEnabledScope Quiet(false);
                if (EvaluateInt(Text, Id)) Index = FLookUp->IndexOfId(Id);
                break;
            }
            case rsIdStr: Index = FLookUp->IndexOfIdStr(Text); break;
        }
    }
    // A text that matches no item counts as no choice and resets the action.
    TCustomLookUpItem* Item = Index >= 0 ? FLookUp->GetItem(Index) : nullptr;
    if (!Item) {
        Reset();
    } else {
        Integer ItemType = Item->GetId();
        String Symbol;
        switch (LookUpReturnStr) {
            case rsCaption: Symbol = Item->GetCaption(); break;
            case rsHint: Symbol = Item->GetHint(); break;
            case rsId: Symbol = QString::number(Item->GetId()); break;
            case rsIdStr: Symbol = Item->GetIdStr(); break;
        }
        // A handler takes the place of ApplyItem: symbol, hint, glyph and caption then change only
        // if the handler sees to it.
        if (OnOnChangeSelItem)
            OnOnChangeSelItem(this, Symbol, Item->GetCaption(), Item->GetHint(), ItemType, Item->GetGlyph());
        else ApplyItem(Symbol, Item->GetCaption(), Item->GetHint(), ItemType, Item->GetGlyph());
    }
    // Runs in every case, also after a reset or a handler, so OnExecute has to cope with an empty
    // symbol.
    Execute();
}

// ---- Toolbar bridge ----

TRect BarItemScreenRect(TBarItemControl* Control) {
    // A control that is not placed on a bar has no screen position and gives an empty rectangle.
    if (!Control || !Control->Parent()) return TRect();
    const TRect R = Control->ItemRect();
    const TPoint P = Control->Parent()->ClientToScreen(TPoint(R.Left, R.Top));
    return TRect(P.X, P.Y, P.X + R.Width(), P.Y + R.Height());
}

std::vector<TPoint> PullDownTriangle(const TRect& R) {
    // The legs grow with the height. For R from (0,0) to (23,22), B is 5 (22 / 4.5 = 4.89) and the
    // corners are (18,21), (22,21) and (22,17).
    const int B = int(std::nearbyint(R.Height() / 4.5));
    return {TPoint(R.Right - B, R.Bottom - 1), TPoint(R.Right - 1, R.Bottom - 1), TPoint(R.Right - 1, R.Bottom - B)};
}

BEGIN_CLASS(TPullDownBarButton, TBarButton)
    EVENT("OnPullDown", &TPullDownBarButton::OnPullDown)
    PROPERTY("QuickPullDown", [](TPullDownBarButton* B) { return B->QuickPullDown; },
             [](TPullDownBarButton* B, bool V) { B->QuickPullDown = V; })
    PROPERTY("DrawBlackTriangle", &TPullDownBarButton::DrawBlackTriangle, &TPullDownBarButton::SetDrawBlackTriangle)
        DEFAULT(true)
END_CLASS

TPullDownBarButton::TPullDownBarButton(TComponent* Owner) : TBarButton(Owner) {}

void TPullDownBarButton::SetDrawBlackTriangle(bool Value) {
    if (FDrawBlackTriangle == Value) return;
    FDrawBlackTriangle = Value;
    // One button can be shown by several links; those without a control have nothing to repaint.
    for (int I = 0; I < GetLinkCount(); ++I)
        if (TBarItemLink* L = GetLink(I); L && L->Control()) L->Control()->Repaint();
}

BEGIN_CLASS(TPullDown2BarButton, TBarButton)
    EVENT("OnPullDown", &TPullDown2BarButton::OnPullDown)
END_CLASS

TPullDown2BarButton::TPullDown2BarButton(TComponent* Owner) : TBarButton(Owner) {}

namespace {
// The toolbar control whose press started the hold. The timer goes through this pointer instead of
// capturing the control, and the destructor clears it, so a tick never reaches a destroyed
// control.
TPullDownBarButtonControl* GPressedControl = nullptr;

// The release of a press that pulled down is no click: it only closes the button's bar windows.
bool EndPulledDownPress(TBarItemControl* Control, bool& PulledDown) {
    // The flag is cleared before the windows are closed, so it counts for one release only. The
    // bar is checked to be still alive after Deactivate and before it is used.
    if (!PulledDown) return false;
    PulledDown = false;
    Control->Deactivate(true);
    if (TCustomBarControl* P = Control->Parent(); P && IsBarControlAlive(P)) P->HideAllWindows();
    return true;
}
}  // namespace

BEGIN_CLASS(TPullDownBarButtonControl, TBarButtonControl)
END_CLASS

TPullDownBarButtonControl::~TPullDownBarButtonControl() {
    if (GPressedControl == this) {
        GPressedControl = nullptr;
        StopHold();
    }
}

void TPullDownBarButtonControl::Press(bool ByMouse) {
    TBarButtonControl::Press(ByMouse);
    FPulledDown = false;
    GPressedControl = this;
    auto* B = dynamic_cast<TPullDownBarButton*>(Item());
    // A quick button still goes through the timer, with 1 ms, so its list opens after the press
    // has been handled and not inside it.
    StartHold(B && B->QuickPullDown ? 1 : PullDownDelay, [] {
        if (GPressedControl) GPressedControl->HoldTimerTick();
    });
}

void TPullDownBarButtonControl::HoldTimerTick() {
    // When the delay ends, the button must still be pressed by the mouse with nothing dropped
    // down, or be active without being a check button. Otherwise nothing opens and the release
    // remains a normal click.
    const bool Held = (IsSelected() && IsPressedByMouse() && !DroppedDown()) ||
                      (Active() && GetButtonStyle() != bsChecked);
    if (Held) PullDownNow();
}

void TPullDownBarButtonControl::PullDownNow() {
    StopHold();
    // Set before the handler runs, so that a release handled while the list is open is already
    // known not to be a click.
    FPulledDown = true;
    auto* B = dynamic_cast<TPullDownBarButton*>(Item());
    if (B && B->OnPullDown) {
        const TRect R = BarItemScreenRect(this);
        B->OnPullDown(B, TSetTextEvent(), GetCaption(), R.Left, R.Top, R.Width(), R.Height());
    } else {
        DropDown(true);
    }
}

void TPullDownBarButtonControl::Click(bool ByMouse) {
    // A release before the delay cancels the hold, so a short click executes the button and no
    // list follows.
    StopHold();
    GPressedControl = nullptr;
    // Holding pulls down, it does not execute.
    if (EndPulledDownPress(this, FPulledDown)) return;
    TBarButtonControl::Click(ByMouse);
}

void TPullDownBarButtonControl::DblClick() {
    StopHold();
    PullDownNow();
}

void TPullDownBarButtonControl::Draw(const TRect& R, int PaintType) {
    TBarButtonControl::Draw(R, PaintType);
    auto* B = dynamic_cast<TPullDownBarButton*>(Item());
    if (!B || !B->DrawBlackTriangle() || !IsOnToolbar() || !Parent()) return;
    TCanvas* C = Parent()->Canvas();
    // Only the outline shows the disabled state; the filling keeps the window text colour.
    C->Pen()->SetColor(GetEnabled() ? clBtnText : clBtnShadow);
    C->Brush()->SetColor(clWindowText);
    C->Polygon(PullDownTriangle(R));
}

BEGIN_CLASS(TPullDown2BarButtonControl, TBarButtonControl)
END_CLASS

void TPullDown2BarButtonControl::DropDown(bool ByMouse) {
    // Only an enabled button that is not yet dropped down and has a handler takes the path through
    // OnPullDown. The other cases keep the inherited drop-down.
    auto* B = dynamic_cast<TPullDown2BarButton*>(Item());
    if (DroppedDown() || !GetEnabled() || !GetDropDownEnabled() || !B || !B->OnPullDown) {
        TBarButtonControl::DropDown(ByMouse);
        return;
    }
    // The button is activated and redrawn before the handler runs, so it looks pressed while the
    // list is open.
    if (!Active()) Activate(true);
    Repaint();
    FPulledDown = true;
    const TRect R = BarItemScreenRect(this);
    B->OnPullDown(B, TSetTextEvent(), GetCaption(), R.Left, R.Top, R.Width(), R.Height());
}

void TPullDown2BarButtonControl::Press(bool ByMouse) {
    // Cleared before the inherited press, so that a DropDown made from inside it can set the flag
    // and have it still set at the release.
    FPulledDown = false;
    TBarButtonControl::Press(ByMouse);
}

void TPullDown2BarButtonControl::Click(bool ByMouse) {
    // A press on the arrow part that pulled down does not execute the main part.
    if (EndPulledDownPress(this, FPulledDown)) return;
    TBarButtonControl::Click(ByMouse);
}

// Each control finds its button by casting Item(), so the pairs must match. With another item
// class the cast gives null and the control falls back to the ordinary drop-down.
void RegisterPullDownBarButtons() {
    RegisterBarItemClass(TPullDownBarButton::StaticClass(), TPullDownBarButtonControl::StaticClass(), true);
    RegisterBarItemClass(TPullDown2BarButton::StaticClass(), TPullDown2BarButtonControl::StaticClass(), true);
}

// ---- Popup-menu container ----

BEGIN_CLASS(TBarPopupMenuContainer, TPopupMenu)
    PROPERTY("BarPopupMenu", &TBarPopupMenuContainer::BarPopupMenu, &TBarPopupMenuContainer::SetBarPopupMenu)
END_CLASS

TBarPopupMenuContainer::TBarPopupMenuContainer(TComponent* AOwner) : TPopupMenu(AOwner) {}

void TBarPopupMenuContainer::SetBarPopupMenu(TBarPopupMenu* Value) {
    if (FBarPopupMenu) FBarPopupMenu->RemoveFreeNotification(this);
    FBarPopupMenu = Value;
    if (Value) Value->FreeNotification(this);
}

void TBarPopupMenuContainer::Notification(TComponent* AComponent, TOperation Operation) {
    TPopupMenu::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FBarPopupMenu) FBarPopupMenu = nullptr;
}

// The control the menu was opened for gets the focus first, so that commands depending on the
// focus act on it. Without a toolbar menu the standard menu opens.
void TBarPopupMenuContainer::Popup(int X, int Y) {
    if (auto* W = dynamic_cast<TWinControl*>(PopupComponent()); W && W->CanFocus()) W->SetFocus();
    if (FBarPopupMenu) FBarPopupMenu->Popup(X, Y);
    else TPopupMenu::Popup(X, Y);
}

// Searches the links in order, going down into submenus, clicks the first item that matches and
// stops there. True means the key was used.
bool FindShortCut(TBarItemLinks* Links, TShortCut ShortCut) {
    if (!Links) return false;
    for (int I = 0; I < Links->GetAvailableLinkCount(); ++I) {
        TBarItemLink* L = Links->GetAvailableLink(I);
        TBarItem* Item = L ? L->Item() : nullptr;
        if (!Item) continue;
        // The action is updated first because its enabled state may be out of date while the menu
        // is closed.
        if (TBasicAction* A = Item->GetAction()) A->Update();
        if (!Item->GetEnabled()) continue;
        // Submenus are searched before the visibility test, so a hidden submenu still gives its
        // shortcuts, while a disabled one has already been skipped.
        if (auto* Sub = dynamic_cast<TCustomBarSubItem*>(Item)) {
            if (FindShortCut(Sub->ItemLinks(), ShortCut)) return true;
            continue;
        }
        if (!Item->IsVisibleNow()) continue;
        if (Item->ShortCut() == ShortCut) {
            Item->Click();
            return true;
        }
        if (auto* B = dynamic_cast<TBarButton*>(Item); B && B->ButtonStyle() == bsDropDown && B->DropDownMenu())
            if (FindShortCut(B->DropDownMenu()->ItemLinks(), ShortCut)) return true;
    }
    return false;
}

bool TBarPopupMenuContainer::IsShortCut(TMessage& Message) {
    if (!FBarPopupMenu) return TPopupMenu::IsShortCut(Message);
    // Builds the shortcut value from the key code and the modifier bits: Shift 0x2000, Ctrl
    // 0x4000, Alt 0x8000. Ctrl+Shift+S is 0x53 + 0x2000 + 0x4000 = 0x6053. Alt is read from bit 29
    // of the key message, the others from the key state.
    TShortCut SC = TShortCut(Message.WParam & 0xFFFF);
    if (GetKeyState(VK_SHIFT) < 0) SC += 0x2000;
    if (GetKeyState(VK_CONTROL) < 0) SC += 0x4000;
    if (Message.LParam & (1 << 29)) SC += 0x8000;
    return FindShortCut(FBarPopupMenu->ItemLinks(), SC);
}
