/*
 * Implements the text, number and memo input fields of the forms. Without the focus an edit is
 * drawn by its own code, which can show a glyph or a lookup's drawing; with the focus the Windows
 * edit paints itself, and the button is painted on top in both cases. Entering removes the error
 * look; leaving checks the text by field kind and sets FValid, the hint and the colour. The base
 * class leaves numeric kinds to the number edit through FNumCheckPending, so the number edit calls
 * the base DoExit before it looks at that flag. Help and pull-downs write back through the event
 * from GetSetTextProc.
 */
#include "components/Edits.h"

#include "components/BarForm.h"
#include "components/LookUps.h"
#include "objects/tools/Checks.h"
#include "objects/tools/Evaluator.h"
#include "objects/tools/Messages.h"
#include "objects/tools/Tools.h"
#include "platform/controls/Buttons.h"
#include "platform/core/StringTable.h"

#include <climits>
#include <cmath>

namespace {

// Replaces one character by one space, so the length and the caret positions stay valid: a CR LF
// pair becomes two spaces, not one. InsertText and Change rely on this.
String ControlCharsToSpaces(String S) {
    for (QChar& C : S)
        if (C.unicode() < 32) C = QLatin1Char(' ');
    return S;
}

// Rounding of Delphi's Round: to the nearest, halves to even.
double RoundEven(double V) { return std::nearbyint(V); }

}  // namespace

// ---- TCustomQVEdit ----

BEGIN_CLASS(TCustomQVEdit, TCustomEdit)
END_CLASS

BEGIN_MESSAGE_MAP(TCustomQVEdit, TCustomEdit)
    MESSAGE_HANDLER(WM_PAINT, WMPaint)
    MESSAGE_HANDLER(WM_SIZE, WMSize)
    MESSAGE_HANDLER(WM_MOUSEMOVE, WMMouseMove)
    MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus)
    MESSAGE_HANDLER(WM_SETCURSOR, WMSetCursor)
    MESSAGE_HANDLER(CM_WANTSPECIALKEY, CMWantSpecialKey)
END_MESSAGE_MAP

TCustomQVEdit::TCustomQVEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
    // Without csSetCaption a control does not take over its component name as text, so a new edit
    // does not start out showing its own name.
    FControlStyle.Exclude(csSetCaption);
    SetPopupMenu(SharedEditPopupMenu());
}

TCustomQVEdit::~TCustomQVEdit() { FreeTimer(); }

// Registers for the free notification of the linked component, so that Notification can clear the
// pointer when that component is destroyed first. The old link is unregistered before the field is
// overwritten.
void TCustomQVEdit::SetLinkedComponent(TComponent* Value) {
    if (FLinkedComponent == Value) return;
    if (FLinkedComponent) FLinkedComponent->RemoveFreeNotification(this);
    FLinkedComponent = Value;
    if (Value) Value->FreeNotification(this);
}

void TCustomQVEdit::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FLinkedComponent) FLinkedComponent = nullptr;
}

void TCustomQVEdit::SetDisplayStyle(TDisplayStyle Value) {
    if (FDisplayStyle == Value) return;
    FDisplayStyle = Value;
    Invalidate();
}

void TCustomQVEdit::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}

// Index 0 is the false text and index 1 the true text. DoExit and ShowFormula pick the text with
// Texts[B ? 1 : 0], so this order has to stay.
void TCustomQVEdit::GetBoolTexts(String Texts[2]) {
    Texts[0] = LoadStr(msgFalseText);
    Texts[1] = LoadStr(msgTrueText);
}

// Without a catalog of its own an edit uses the one of its lookup. The derived classes put their
// FCat first and fall back to this method.
TCatalogBase* TCustomQVEdit::GetCat() {
    TCustomLookUp* L = GetLookUp();
    return L ? L->GetCatalog() : nullptr;
}

// A read-only edit has no button whatever its style; hit testing, painting and the text rectangle
// follow from this one test.
bool TCustomQVEdit::HasButton() { return GetBtnStyle() != btnsNo && !ReadOnly(); }

TRect TCustomQVEdit::ButtonRect() {
    if (!HasButton()) return TRect();
    const TRect C = ClientRect();
    return TRect(C.Width() - EditButtonWidth, 0, C.Width(), C.Height());
}

// The text rectangle belongs to the window, so it is set again each time the window is created.
void TCustomQVEdit::CreateWnd() {
    inherited::CreateWnd();
    UpdateEditRect();
}

// Centres one line of text vertically and keeps it clear of the button. It has to run again
// whenever the size, the button style or the window changes.
void TCustomQVEdit::UpdateEditRect() {
    // A repeat timer only makes sense for a spin button; a change to another style must not leave
    // it running.
    if (GetBtnStyle() != btnsSpin) FreeTimer();
    if (!HandleAllocated()) return;
    const TRect C = ClientRect();
    TCanvas Cv;
    HDC Dc = GetDC(Handle());
    Cv.SetHandle(Dc);
    Cv.Font()->Assign(Font());
    const int TH = Cv.TextHeight(QStringLiteral("Wy"));
    // The canvas has to let go of the device context before ReleaseDC gives it back.
    Cv.SetHandle(nullptr);
    ReleaseDC(Handle(), Dc);
    // With a client height of 21 and a text height of 13 the top is (21 - 1 - 13) / 2 = 3.5, cut
    // to 3.
    TRect R(1, int(std::trunc((C.Height() - 1 - TH) / 2.0)), HasButton() ? C.Width() - 16 : C.Width(),
            C.Height() + 1);
    // EM_SETRECTNP sets the rectangle without repainting, so setters that need a repaint call
    // Invalidate themselves.
    SendMessage(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&R));
}

void TCustomQVEdit::WMSize(TMessage&) { UpdateEditRect(); }

// Builds the callback through which help, lookups and pull-down handlers deliver a chosen text.
// For a mode other than replace or insert the event stays unbound, which Help tests before calling
// it.
TSetTextEvent TCustomQVEdit::GetSetTextProc() {
    TSetTextEvent E;
    switch (GetSetTextMode()) {
        case stmReplace: E.Bind(this, &TCustomQVEdit::ReplaceText); break;
        case stmInsert: E.Bind(this, &TCustomQVEdit::InsertText); break;
        default: break;
    }
    return E;
}

// Puts the new text in place of the old one and selects it all. The edit counts as modified only
// if the cleaned text differs from the old one, and the flag is set after SetText so that its
// final state comes from this comparison.
void TCustomQVEdit::ReplaceText(TObject*, const String& NewText) {
    if (ReadOnly()) return;
    const String Old = Text();
    const String S = ControlCharsToSpaces(NewText);
    SetText(S);
    SetModified(Old != S);
    SetSelStart(0);
    SetSelLength(INT_MAX);
}

// Inserts at the caret and puts the caret behind the inserted part: "abcd" with the caret at 2 and
// "XY" inserted gives "abXYcd" with the caret at 4. A blank text changes nothing, but the edit
// still takes the focus.
void TCustomQVEdit::InsertText(TObject*, const String& NewText) {
    if (ReadOnly()) return;
    if (!IsBlank(NewText)) {
        const Integer Start = SelStart();
        SetSelLength(0);
        const String Old = Text();
        // Everything after the caret stays (the 255-character cut of old would lose text).
        SetText(Old.left(Start) + ControlCharsToSpaces(NewText) + Old.mid(Start));
        SetSelStart(Start + NewText.length());
    }
    if (CanFocus()) SetFocus();
}

// Remembers the colour as well as showing it, because ShowErrorLook overwrites the visible colour
// and RestoreNormalLook needs the old one back. SetNormalHint does the same for the hint.
void TCustomQVEdit::SetNormalColor(TColor Value) {
    FNormalColor = Value;
    SetColor(Value);
}

void TCustomQVEdit::SetNormalHint(const String& Value) {
    FNormalHint = Value;
    SetHint(Value);
}

// Undoes ShowErrorLook and marks the edit as valid. A caller that wants to report an error
// therefore has to set FValid to false after this call, not before it.
void TCustomQVEdit::RestoreNormalLook() {
    SetColor(FNormalColor);
    SetHint(FNormalHint);
    SetShowHint(FNormalShowHint);
    FValid = true;
}

// A blank error message leaves the hint alone, so a hint that DoExit has just built for the failed
// check stays visible.
void TCustomQVEdit::ShowErrorLook() {
    SetColor(GetErrorColor());
    SetShowHint(true);
    if (!IsBlank(GetErrorMsg())) SetHint(GetErrorMsg());
}

// Takes the colour and hint read from the form as the normal look. This has to wait until loading
// has ended, since the properties do not have their stored values earlier.
void TCustomQVEdit::Loaded() {
    inherited::Loaded();
    SetNormalColor(Color());
    SetNormalHint(Hint());
    FNormalShowHint = ShowHint();
}

// Tries the sources in a fixed order: a read-only edit shows at most its hint, then come OnHelp,
// the catalog, the hint and last the lookup. The first one that applies ends the search, so a
// lookup is opened from here only if there is no hint.
void TCustomQVEdit::Help() {
    // The form's own help must not open for the top-most parent meanwhile.
    TControl* Top = this;
    while (Top->Parent()) Top = Top->Parent();
    const Integer SavedContext = Top->HelpContext();
    Top->SetHelpContext(0);
    // The destructor puts the help context back on each return path and also when a handler
    // throws.
    struct TRestore {
        TControl* C;
        Integer V;
        ~TRestore() { C->SetHelpContext(V); }
    } Restore{Top, SavedContext};

    if (ReadOnly()) {
        if (!IsBlank(Hint())) ShowControlHintHelp(this);
        return;
    }
    if (OnHelp) {
        OnHelp(this, GetSetTextProc(), Text());
        SuppressNextHelpMessage();
        return;
    }
    if (TCatalogBase* Cat = GetCat()) {
        String Chosen;
        // Without a selection the current text is passed on as the chosen one.
        if (!Cat->SelectSymbol(Text(), Chosen)) Chosen = Text();
        if (TSetTextEvent E = GetSetTextProc()) E(this, Chosen);
        return;
    }
    if (!IsBlank(Hint())) {
        ShowControlHintHelp(this);
        return;
    }
    if (TCustomLookUp* L = GetLookUp()) {
        L->PullDown(this, GetLookUpReturnStr(), GetSetTextProc());
        SuppressNextHelpMessage();
    }
}

// The position and size only reach an OnPullDown handler; a lookup positions itself from the edit
// it is given. If there is neither a handler nor a lookup, the button acts like F1.
void TCustomQVEdit::PullDown(Integer X, Integer Y, Integer W, Integer H) {
    if (ReadOnly()) return;
    if (CanFocus()) SetFocus();
    // Lets pending messages, such as those caused by the focus change, be handled before the list
    // opens.
    if (Application) Application->ProcessMessages();
    if (OnPullDown) OnPullDown(this, GetSetTextProc(), Text(), X, Y, W, H);
    else if (TCustomLookUp* L = GetLookUp()) L->PullDown(this, GetLookUpReturnStr(), GetSetTextProc());
    else Help();
}

// OnAfterUpDownClick also fires for a read-only edit, after the beep, so its handlers cannot
// assume that the text has changed.
void TCustomQVEdit::UpClick() {
    if (ReadOnly()) MessageBeep(MB_ICONHAND);
    else OnUpClick(this);
    OnAfterUpDownClick(this);
}

void TCustomQVEdit::DownClick() {
    if (ReadOnly()) MessageBeep(MB_ICONHAND);
    else OnDownClick(this);
    OnAfterUpDownClick(this);
}

// An OnGetGlyph handler that clears UseDefault has the last word, even if it supplies no bitmap.
// Otherwise the catalog comes before the lookup item whose caption equals the text, and a catalog
// ends the search.
TBitmap* TCustomQVEdit::GetGlyph() {
    TBitmap* G = nullptr;
    bool UseDefault = true;
    OnGetGlyph(this, G, UseDefault);
    if (!UseDefault) return G;
    if (TCatalogBase* Cat = GetCat()) return Cat->GetItemTypeGlyph(Text());
    if (TCustomLookUp* L = GetLookUp()) {
        const Integer I = L->IndexOfCaption(Text());
        if (I >= 0)
            if (TCustomLookUpItem* It = L->GetItem(I)) return It->GetGlyph();
    }
    return nullptr;
}

// ---- Entering and leaving ----

void TCustomQVEdit::DoEnter() {
    // Comes before the inherited call, so OnEnter handlers already see the edit without its error
    // look.
    RestoreNormalLook();
    inherited::DoEnter();
    Invalidate();
    if (GetCat()) SetText(Text().trimmed());
    SelectAll();
}

// Checks the text according to the field kind while messages are switched off, so an error appears
// only as colour and hint. A disabled edit is not checked and counts as valid.
void TCustomQVEdit::DoExit() {
    TMessagesEnabledScope Quiet(false);
    FValid = true;
    FNumCheckPending = false;
    try {
        if (Enabled()) {
            const Byte Kind = GetFieldKind();
            TCustomLookUp* L = GetLookUp();
            // No lookup and a blank text both pass; only a text that is not a caption of an
            // existing lookup fails.
            auto InLookUp = [&] { return !L || IsBlank(Text()) || L->IndexOfCaption(Text()) >= 0; };
            if (IsTextKind(Kind) && GetCat()) {
                TCatalogBase* Cat = GetCat();
                // Catalog symbols are compared in upper case, so the typed text is converted first
                // and stays that way.
                SetText(Text().toUpper());
                FValid = IsBlank(Text()) || Cat->HasDisplaySymbol(Text());
                if (!FValid && IsBlank(GetErrorMsg()))
                    SetHint(LoadMessageText(20140, {Cat->CatalogCaption(), Text()}));
            } else if (IsTextKind(Kind) || IsLookUpKind(Kind)) {
                // A text field accepts free text unless FOnlyLookUpText is set; a lookup field
                // always needs a known caption.
                FValid = (IsTextKind(Kind) && !FOnlyLookUpText) || InLookUp();
                if (!FValid && IsBlank(GetErrorMsg())) SetHint(LoadMessageText(20042, {Text()}));
            } else if (IsBoolKind(Kind)) {
                String Texts[2];
                GetBoolTexts(Texts);
                bool B = false;
                FValid = GetRequired() ? CheckBoolTextReq(Text(), Texts, B)
                                       : (IsBlank(Text()) || CheckBoolText(Text(), Texts, B));
                // Replaces the accepted input by the standard false or true text, so that equal
                // values also look equal.
                if (FValid && !IsBlank(Text())) SetText(Texts[B ? 1 : 0]);
                if (!FValid && IsBlank(GetErrorMsg()))
                    SetHint(GetRequired() && IsBlank(Text()) ? LoadStr(20040) : LoadMessageText(20037, {Text()}));
            } else {
                // Numeric kinds are not judged here. TCustomNumEdit::DoExit sees the flag after
                // this method returns and does the check.
                FNumCheckPending = true;
            }
            if (!FValid) ShowErrorLook();
        }
    } catch (...) {
        // The inherited part has to run even if a check throws, or the exit would stay half done;
        // the error then travels on.
        inherited::DoExit();
        throw;
    }
    inherited::DoExit();
    Invalidate();
}

// ---- Keys ----

bool PressOwnerDefaultButton(TWinControl* Control) {
    TCustomForm* Form = GetOwnerForm(Control);
    if (TButton* B = FindDefaultButton(Form)) {
        PostButtonClick(B);
        return true;
    }
    if (Control->Parent()) PostMessage(Control->Parent()->Handle(), WM_KEYDOWN, VK_RETURN, 0);
    return false;
}

void TCustomQVEdit::CMWantSpecialKey(TMessage& M) {
    // Enter comes to the edit: it presses the default button itself (also for forms of other bases).
    M.Result = M.WParam == VK_RETURN ? 1 : 0;
}

// F1, Enter and the spin arrows are handled here and do not reach the inherited method.
void TCustomQVEdit::KeyDown(Word& Key, TShiftState Shift) {
    if (Key == VK_F1) {
        Key = 0;
        Help();
        return;
    }
    // Enter is caught here too, so a spin edit does not raise OnKeyDown for it. The default button
    // is still pressed, because that happens in KeyPress.
    if (GetBtnStyle() == btnsSpin && (Key == VK_UP || Key == VK_DOWN || Key == VK_RETURN)) {
        if (Key == VK_UP) UpClick();
        else if (Key == VK_DOWN) DownClick();
        return;
    }
    if (Key == VK_RETURN) {
        // The inherited method is skipped for Enter, so the event has to be raised by hand.
        OnKeyDown(this, Key, Shift);
        Key = 0;
        return;
    }
    inherited::KeyDown(Key, Shift);
}

void TCustomQVEdit::KeyPress(QChar& Key) {
    if (Key == QChar(13)) {
        // The cleared key does not reach the edit control, which as a single-line edit would
        // answer Enter with a beep.
        Key = QChar(0);
        PressOwnerDefaultButton(this);
        return;
    }
    inherited::KeyPress(Key);
}

// Cleans text that arrived by typing or pasting. If SetText raises Change again, that second pass
// finds nothing left to replace, so the recursion ends there.
void TCustomQVEdit::Change() {
    const String T = Text();
    const String S = ControlCharsToSpaces(T);
    if (S != T) {
        const Integer Start = SelStart();
        SetText(S);
        // SetText moves the caret. The old position still fits because the replacement keeps the
        // length.
        SetSelStart(Start);
    }
    inherited::Change();
}

// ---- Mouse and the button ----

void TCustomQVEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !HasButton() || !PtInRect(ButtonRect(), TPoint(X, Y))) return;
    if (GetBtnStyle() == btnsSpin) {
        // A repeated click finds the timer already there and only restarts it.
        if (!FTimer) {
            FTimer = new TTimer(this);
            FTimer->OnTimer.Bind(this, &TCustomQVEdit::TimerTick);
        }
        FTimer->SetInterval(200);
        FTimer->SetEnabled(true);
        // With a height of 21 the limit is 21 / 2 - 2 = 8: Y from 0 to 7 counts up, from 8 on it
        // counts down.
        if (Y < Height() / 2 - 2) {
            FPressed = 1;
            PaintButton();
            UpClick();
        } else {
            FPressed = 2;
            PaintButton();
            DownClick();
        }
    } else {
        FPressed = 1;
        PaintButton();
        const TPoint P = ClientToScreen(TPoint(0, 0));
        PullDown(P.X, P.Y, Width(), Height());
    }
}

void TCustomQVEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!ReadOnly()) {
        if (Button == mbLeft) FPressed = 0;
        FreeTimer();
        Invalidate();
    }
    inherited::MouseUp(Button, Shift, X, Y);
}

// The field is cleared before the timer is deleted, so code that runs meanwhile no longer finds a
// pointer to it.
void TCustomQVEdit::FreeTimer() {
    if (!FTimer) return;
    TTimer* T = FTimer;
    FTimer = nullptr;
    delete T;
}

// Repeats a held spin button by sending the edit a new mouse press at the current cursor position.
// Moving to the other half therefore reverses the direction, and leaving the button pauses the
// clicks, because MouseDown tests the position again.
void TCustomQVEdit::TimerTick(TObject*) {
    try {
        FTimer->SetInterval(100);
        if (FPressed != 0 && GetCapture() == Handle()) {
            TPoint P;
            GetCursorPos(&P);
            P = ScreenToClient(P);
            SendMessage(Handle(), WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(P));
        }
    } catch (...) {
        // Stops the repetition, so a failing handler does not raise its error again on each tick.
        // The timer may already have been freed while the handler ran, hence the test.
        if (FTimer) FTimer->SetEnabled(false);
        throw;
    }
}

// Remembers whether the pointer is over the button, because WM_SETCURSOR carries no coordinates
// and WMSetCursor needs to know.
void TCustomQVEdit::WMMouseMove(TMessage& M) {
    const TPoint P = LParamToPoint(M.LParam);
    FOverButton = HasButton() && PtInRect(ButtonRect(), P);
    INHERITED_MESSAGE(M);
}

void TCustomQVEdit::WMSetCursor(TMessage& M) {
    if (FOverButton && LOWORD(M.LParam) == HTCLIENT) {
        ::SetCursor(ScreenCursorHandle(crArrow));
        // A result of 1 ends the processing, so the text cursor of the edit does not replace the
        // arrow.
        M.Result = 1;
        return;
    }
    INHERITED_MESSAGE(M);
}

void TCustomQVEdit::WMKillFocus(TMessage& M) {
    INHERITED_MESSAGE(M);
    // A press that loses the focus may never see its mouse release. With 0 here the timer ticks
    // send no more clicks.
    FPressed = 0;
    Invalidate();
}

// Draws through its own device context, so it can run outside WM_PAINT, for instance right after a
// press in MouseDown.
void TCustomQVEdit::PaintButton() {
    if (!HasButton() || !HandleAllocated()) return;
    HDC Dc = GetDC(Handle());
    TCanvas C;
    C.SetHandle(Dc);
    const bool En = Enabled();
    const TRect B = ButtonRect();
    if (GetBtnStyle() == btnsSpin) {
        C.Pen()->SetColor(clBtnFace);
        C.MoveTo(B.Left, B.Bottom - 1);
        C.LineTo(B.Left, B.Top);
        C.LineTo(B.Right - 1, B.Top);
        C.Pen()->SetColor(cl3DDkShadow);
        C.LineTo(B.Right - 1, B.Bottom - 1);
        // LineTo leaves out its end point, so the line goes to Left - 1 to include the pixel at
        // Left.
        C.LineTo(B.Left - 1, B.Bottom - 1);
        const TRect In(B.Left + 1, B.Top, B.Right - 1, B.Bottom - 1);
        // A client height of 20 leaves 19 rows inside the frame; 9.5 is rounded to the even 10, so
        // the upper button gets 10 rows and the lower one 9.
        const int Mid = In.Top + int(RoundEven((In.Bottom - In.Top) / 2.0));
        DrawSpinButton(&C, TRect(In.Left, In.Top, In.Right, Mid), btnsArrowUp, En, FPressed == 1);
        DrawSpinButton(&C, TRect(In.Left, Mid, In.Right, In.Bottom), btnsArrowDown, En, FPressed == 2);
    } else {
        DrawEditButton(&C, B, GetBtnStyle(), En, FPressed != 0);
    }
    C.SetHandle(nullptr);
    ReleaseDC(Handle(), Dc);
}

void TCustomQVEdit::PaintUnfocused(HDC Dc) {
    TCanvas C;
    C.SetHandle(Dc);
    C.Brush()->SetColor(Color());
    C.Font()->Assign(Font());
    TRect R = ClientRect();
    C.FillRect(R);
    R.Left = 1;
    if (HasButton()) R.Right -= 15;
    const UINT State = Enabled() ? 0u : UINT(ODS_DISABLED);
    TCustomLookUp* L = GetLookUp();
    // The lookup draws only valid text. An invalid one has no matching item, so it goes through
    // the plain drawing below and stays readable as typed.
    if (FValid && L && L->DrawStyle() == ldsLookUpDraw) {
        L->DrawItem(this, &C, 0, State, Integer(FAlignment), R, 0, L->IndexOfCaption(Text()), FDisplayStyle);
    } else {
        switch (FDisplayStyle) {
            case dsCaption: DrawItemTextGlyph(&C, 0, R, State, Integer(FAlignment), GetDisplayText(), nullptr); break;
            case dsGlyph: DrawItemTextGlyph(&C, 0, R, State, Integer(FAlignment), String(), GetGlyph()); break;
            case dsCaptionGlyph:
                DrawItemTextGlyph(&C, 0, R, State, Integer(FAlignment), GetDisplayText(), GetGlyph());
                break;
            default: break;
        }
    }
    C.SetHandle(nullptr);
}

// BeginPaint and EndPaint are needed in the unfocused case, since they mark the area as painted;
// otherwise Windows would keep sending WM_PAINT. The button comes last, because both ways of
// painting cover its area.
void TCustomQVEdit::WMPaint(TMessage& M) {
    if (Focused()) {
        INHERITED_MESSAGE(M);
    } else {
        PAINTSTRUCT PS;
        HDC Dc = BeginPaint(Handle(), &PS);
        PaintUnfocused(Dc);
        EndPaint(Handle(), &PS);
    }
    PaintButton();
}

// ---- TQVEdit ----

BEGIN_CLASS(TQVEdit, TCustomQVEdit)
    PROPERTY("Alignment", &TQVEdit::Alignment, &TQVEdit::SetAlignment) DEFAULT(taLeftJustify)
    PROPERTY("Cat", &TQVEdit::Cat, &TQVEdit::SetCat)
    PROPERTY("Required", [](TQVEdit* E) { return E->Required; }, [](TQVEdit* E, bool V) { E->Required = V; })
        DEFAULT(false)
    PROPERTY("BtnStyle", &TQVEdit::BtnStyle, &TQVEdit::SetBtnStyle) DEFAULT(btnsNo)
    PROPERTY("ErrorColor", [](TQVEdit* E) { return E->ErrorColor; }, [](TQVEdit* E, TColor V) { E->ErrorColor = V; })
        DEFAULT(clRed) TYPE_NAME("TColor")
    PROPERTY("ErrorMsg", [](TQVEdit* E) { return E->ErrorMsg; }, [](TQVEdit* E, String V) { E->ErrorMsg = V; })
    PROPERTY("SetTextMode", [](TQVEdit* E) { return E->SetTextModeValue; },
             [](TQVEdit* E, TSetTextMode V) { E->SetTextModeValue = V; }) DEFAULT(stmReplace)
    PROPERTY("LookUp", &TQVEdit::LookUp, &TQVEdit::SetLookUp)
    PROPERTY("DisplayStyle", &TQVEdit::DisplayStyle, &TQVEdit::SetDisplayStyle) DEFAULT(dsCaption)
    PROPERTY("OnlyLookUpText", &TQVEdit::OnlyLookUpText, &TQVEdit::SetOnlyLookUpText) DEFAULT(false)
    PROPERTY("LookUpReturnStr", [](TQVEdit* E) { return E->LookUpReturnStrValue; },
             [](TQVEdit* E, TReturnStr V) { E->LookUpReturnStrValue = V; }) DEFAULT(rsCaption)
    EVENT("OnPullDown", &TQVEdit::OnPullDown)
    EVENT("OnHelp", &TQVEdit::OnHelp)
    EVENT("OnUpClick", &TQVEdit::OnUpClick)
    EVENT("OnDownClick", &TQVEdit::OnDownClick)
    EVENT("OnAfterUpDownClick", &TQVEdit::OnAfterUpDownClick)
    EVENT("OnGetGlyph", &TQVEdit::OnGetGlyph)
END_CLASS

TQVEdit::TQVEdit(TComponent* AOwner) : TCustomQVEdit(AOwner) {}

// Registers for the free notification in the same way as SetLinkedComponent; Notification below
// clears FCat when the catalog is destroyed.
void TQVEdit::SetCat(TCatalogBase* Value) {
    if (FCat == Value) return;
    if (FCat) FCat->RemoveFreeNotification(this);
    FCat = Value;
    if (Value) Value->FreeNotification(this);
}

TCatalogBase* TQVEdit::GetCat() { return FCat ? FCat : TCustomQVEdit::GetCat(); }

void TQVEdit::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomQVEdit::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FCat) FCat = nullptr;
}

void TQVEdit::SetBtnStyle(TBtnStyle Value) {
    if (FBtnStyle == Value) return;
    FBtnStyle = Value;
    // The style decides whether a strip on the right is kept free for the button, so the text
    // rectangle has to follow it.
    UpdateEditRect();
    Invalidate();
}

// ---- TCustomNumEdit0 / TCustomNumEdit ----

BEGIN_CLASS(TCustomNumEdit0, TCustomQVEdit)
END_CLASS

BEGIN_CLASS(TCustomNumEdit, TCustomNumEdit0)
END_CLASS

BEGIN_MESSAGE_MAP(TCustomNumEdit, TCustomNumEdit0)
    MESSAGE_HANDLER(WM_CUT, WMCut)
    MESSAGE_HANDLER(WM_PASTE, WMPaste)
    MESSAGE_HANDLER(CM_ENTER, CMEnter)
    MESSAGE_HANDLER(WM_SHOWFORMULA, WMShowFormula)
END_MESSAGE_MAP

TCustomNumEdit::TCustomNumEdit(TComponent* AOwner) : TCustomNumEdit0(AOwner) {
    SetValue(EmptyFloat);  // the empty value reads no getter of a derived class
    FFormulaEnabled = true;
}

void TCustomNumEdit::SetCat(TCatalogBase* Value) {
    if (FCat == Value) return;
    FCat = Value;
    ShowFormula();
}

TCatalogBase* TCustomNumEdit::GetCat() { return FCat ? FCat : TCustomNumEdit0::GetCat(); }

// The new formula is shown at once unless the edit has the focus. A blank formula leaves the
// displayed text as it is.
void TCustomNumEdit::SetFormula(const String& Value) {
    if (FFormula == Value) return;
    FFormula = Value;
    ShowFormula();
}

// The value is not stored but evaluated from the text on each call. A blank text and one that
// cannot be evaluated both give EmptyFloat, so a caller cannot tell them apart here.
double TCustomNumEdit::GetValue() {
    TMessagesEnabledScope Quiet(false);
    if (IsBlank(Text())) return EmptyFloat;
    double V = EmptyFloat;
    if (!EvaluateFloat(Text(), V)) return EmptyFloat;
    return V;
}

// Writes the value as text, with EmptyFloat giving a blank text. It also makes the edit valid
// again and, outside loading, restores the normal look, so a range check has to follow this call.
void TCustomNumEdit::SetValue(double Value) {
    String S;
    if (Value != EmptyFloat) {
        const Byte Kind = GetFieldKind();
        // Kinds 2 to 5 hold whole numbers. The small push away from zero decides the halves: 2.5
        // becomes 3 and -2.5 becomes -3, where RoundEven alone would give 2 and -2.
        if (Kind >= 2 && Kind <= 5 && std::fabs(Value) <= 2147483647.0)
            Value = Value > 0 ? RoundEven(Value + 1e-11) : RoundEven(Value - 1e-11);
        FloatToStrWD(GetNumLen(), GetNumFP(), S, Value);
    }
    // Setting a value from code must not count as user input, so the flag is kept across SetText.
    const bool WasModified = HandleAllocated() ? Modified() : false;
    SetText(S);
    if (HandleAllocated()) SetModified(WasModified);
    FValid = true;
    if (!IsLoading()) RestoreNormalLook();
}

// Limits the value to the range -2147483646 to 2147483647 before the conversion, since converting
// a double that does not fit is undefined. Halves go to the even number here: 2.5 gives 2.
Integer TCustomNumEdit::GetAsInteger() {
    const double V = GetValue();
    if (V == EmptyFloat) return EmptyInt;
    if (V > 2147483647.0) return 2147483647;
    if (V < -2147483646.0) return -2147483646;
    return Integer(RoundEven(V));
}

// 255 stands for the empty value, so real values are limited to 0 to 254: 300 gives 254 and -5
// gives 0.
Byte TCustomNumEdit::GetAsByte() {
    const double V = GetValue();
    if (V == EmptyFloat) return 255;
    if (V > 254) return 254;
    if (V < 0) return 0;
    return Byte(RoundEven(V));
}

// Shows the result of the formula in place of the formula. It does nothing while the edit has the
// focus, because the user is then editing the formula text itself.
void TCustomNumEdit::ShowFormula() {
    if ((HandleAllocated() && Focused()) || IsBlank(FFormula)) return;
    const Byte Kind = GetFieldKind();
    String S;
    if (IsTextKind(Kind) || IsLookUpKind(Kind)) {
        S = FFormula;
    } else if (IsBoolKind(Kind)) {
        String Texts[2];
        GetBoolTexts(Texts);
        bool B = false;
        S = CheckBoolText(Text(), Texts, B) ? Texts[B ? 1 : 0] : FFormula;
    } else {
        TMessagesEnabledScope Quiet(false);
        double V = EmptyFloat;
        // If the evaluation fails, S stays blank and the edit shows no number.
        if (EvaluateFloat(FFormula, V)) FloatToStrWD(GetNumLen(), GetNumFP(), S, V);
    }
    const Integer W = GetNumLen();
    String R;
    // The alignment is made with blanks, by filling the text up to NumLen characters.
    switch (FAlignment) {
        case taLeftJustify: PadRightStr(S, W, R); break;
        case taRightJustify: PadLeftStr(S, W, R); break;
        default: CenterStr(S, W, R); break;
    }
    SetText(R);
}

// Replaces the displayed result by the formula for editing. SetText drops the selection made by
// the base class, so everything is selected again.
void TCustomNumEdit::DoEnter() {
    TCustomNumEdit0::DoEnter();
    if (!IsBlank(FFormula)) SetText(FFormula);
    SelectAll();
}

void TCustomNumEdit::DoExit() {
    // The typed text is saved first, because the base class and SetValue below may replace it;
    // DoEnter brings it back.
    FFormula = GetCat() ? Text().toUpper() : Text();
    TCustomNumEdit0::DoExit();
    if (FNumCheckPending) {
        TMessagesEnabledScope Quiet(false);
        FValid = true;
        // A blank number stays valid on leaving, even in a required field; CheckRequiredText is
        // what rejects it.
        if (IsBlank(Text())) {
            SetValue(EmptyFloat);
        } else {
            double V = EmptyFloat;
            if (EvaluateFloat(Text(), V)) {
                SetValue(V);
                // Has to come after SetValue, which sets FValid to true. The check thus sees the
                // value as it was rounded and formatted.
                FValid = CheckFloatText(ValueText(), 0, GetMinValue(), GetMaxValue());
            } else {
                FValid = false;
            }
        }
        if (!FValid) SetNumErrorHint();
    }
    // With formulas switched off nothing is kept, so the next entry shows the value and not the
    // earlier input.
    if (!FFormulaEnabled) FFormula.clear();
    if (!FValid) ShowErrorLook();
    Invalidate();
}

// If the text evaluates, the number must have been out of range, and the message gets the value
// and both limits. If not, the hint quotes the text itself.
void TCustomNumEdit::SetNumErrorHint() {
    MessageBeep(MB_ICONHAND);
    const Byte Kind = GetFieldKind();
    double V = EmptyFloat;
    {
        TMessagesEnabledScope Quiet(false);
        if (!EvaluateFloat(ValueText(), V)) V = EmptyFloat;
    }
    if (IsBoolKind(Kind)) {
        SetHint(GetRequired() ? LoadStr(20040) : LoadMessageText(20037, {Text()}));
    } else if (V != EmptyFloat) {
        // The error message is a text of the form resource used as a format: FormatOrAsIs never raises.
        if (IsBlank(GetErrorMsg())) SetHint(LoadMessageText(20046, {V, GetMinValue(), GetMaxValue()}));
        else SetHint(FormatOrAsIs(GetErrorMsg(), {V, GetMinValue(), GetMaxValue()}));
    } else {
        SetHint(LoadMessageText(20065, {Text()}));
    }
}

// Checks on request, where DoExit checks on leaving. With ShowMessages the failed edit also gets
// the focus, provided it is visible.
bool TCustomNumEdit::CheckText(bool ShowMessages, Integer MsgId) {
    TMessagesEnabledScope Scope(ShowMessages);
    const Byte Kind = GetFieldKind();
    bool Ok = true;
    if (IsTextKind(Kind) || IsLookUpKind(Kind)) {
        // A lookup text is a caption, not a number: the bound edit checks it against its lookup.
        Ok = true;
    } else if (IsBoolKind(Kind)) {
        String Texts[2];
        GetBoolTexts(Texts);
        bool B = false;
        Ok = GetRequired() ? CheckBoolTextReq(Text(), Texts, B) : CheckBoolText(Text(), Texts, B);
    } else {
        double V = EmptyFloat;
        if (!EvaluateFloat(ValueText(), V)) Ok = false;
        else if (GetMinValue() > GetMaxValue()) Ok = true;
        else {
            // One box per invalid value: with an error message of its own only that message shows.
            if (!IsBlank(GetErrorMsg())) {
                // The -1 keeps CheckFloatRange from showing a box of its own. A negative MsgId
                // from the caller silences the edit's own message as well.
                Ok = CheckFloatRange(-1, V, GetMinValue(), GetMaxValue());
                if (!Ok && MsgId >= 0) ShowErrorTextFmt(GetErrorMsg(), {V, GetMinValue(), GetMaxValue()});
            } else {
                Ok = CheckFloatRange(MsgId, V, GetMinValue(), GetMaxValue());
            }
        }
    }
    if (!Ok && Visible() && ShowMessages) FocusControlSafe(this);
    return Ok;
}

// Adds the test for missing input. Numbers that are not required and boolean fields go to
// CheckText, which needs no separate blank test for them; what remains is text, lookup and
// required numbers.
bool TCustomNumEdit::CheckRequiredText(bool ShowMessages, Integer MsgId) {
    const Byte Kind = GetFieldKind();
    if (IsNumericKind(Kind) && !GetRequired()) return CheckText(ShowMessages, MsgId);
    if (IsBoolKind(Kind)) return CheckText(ShowMessages, MsgId);
    TMessagesEnabledScope Scope(ShowMessages);
    bool Ok = true;
    if (IsTextKind(Kind) || IsLookUpKind(Kind)) {
        Ok = !(GetRequired() && IsBlank(Text()));
        if (!Ok) ShowError(20041);
    } else {
        // A required edit rejects a blank text also when its range is open.
        double V = EmptyFloat;
        if (IsBlank(ValueText())) {
            Ok = false;
            ShowError(20039);
        } else if (!EvaluateFloat(ValueText(), V)) {
            Ok = false;
        } else if (GetMinValue() <= GetMaxValue()) {
            if (!IsBlank(GetErrorMsg())) {
                Ok = CheckFloatRangeReq(-1, V, GetMinValue(), GetMaxValue());
                if (!Ok && MsgId >= 0) ShowErrorTextFmt(GetErrorMsg(), {V, GetMinValue(), GetMaxValue()});
            } else {
                Ok = CheckFloatRangeReq(MsgId, V, GetMinValue(), GetMaxValue());
            }
        }
    }
    if (!Ok && Visible() && ShowMessages) FocusControlSafe(this);
    return Ok;
}

// Carries out one step up or down. A handler for the direction replaces the built-in step
// completely, including the limits.
void TCustomNumEdit::Step(bool Up) {
    const double Old = GetValue();
    const String OldFormula = FFormula;
    if (ReadOnly()) {
        MessageBeep(MB_ICONHAND);
    } else if (Up && OnUpClick) {
        OnUpClick(this);
    } else if (!Up && OnDownClick) {
        OnDownClick(this);
    } else if (Old == EmptyFloat) {
        // A blank edit starts at the minimum, or at 0 if there is no range, for both directions.
        SetValue(GetMaxValue() >= GetMinValue() ? GetMinValue() : 0.0);
    } else {
        const double Inc = GetIncrement();
        // An increment of practically zero would spoil the division below. It and the value
        // -2147483647.0 leave the number unchanged.
        if (std::fabs(Inc) > 1e-300 && Inc != -2147483647.0) {
            // Steps go along multiples of the increment: 12 with an increment of 5 gives
            // RoundEven(2.4) = 2 and a base of 10, so up leads to 15 and down to 5.
            const double Base = Inc * RoundEven(Old / Inc);
            SetValue(Up ? Base + Inc : Base - Inc);
            if (GetMaxValue() >= GetMinValue()) {
                // Reads the value back from the text, so the limit is compared with the rounded
                // number that is really shown.
                if (Up && GetValue() > GetMaxValue()) {
                    MessageBeep(MB_ICONHAND);
                    SetValue(GetMaxValue());
                } else if (!Up && GetValue() < GetMinValue()) {
                    MessageBeep(MB_ICONHAND);
                    SetValue(GetMinValue());
                }
            }
        }
    }
    // SetValue keeps the old flag, so a change made by a step has to be recorded here. A step that
    // ends at the same value and formula leaves the edit unmodified.
    if (HandleAllocated()) SetModified(GetValue() != Old || FFormula != OldFormula);
    OnAfterUpDownClick(this);
}

void TCustomNumEdit::UpClick() { Step(true); }
void TCustomNumEdit::DownClick() { Step(false); }

// Filters the message itself, so cutting from the popup menu or by keyboard is covered alike;
// WMPaste does the same.
void TCustomNumEdit::WMCut(TMessage& M) {
    if (!ReadOnly()) INHERITED_MESSAGE(M);
}

void TCustomNumEdit::WMPaste(TMessage& M) {
    if (!ReadOnly()) INHERITED_MESSAGE(M);
}

void TCustomNumEdit::CMEnter(TMessage& M) {
    INHERITED_MESSAGE(M);
    // GetKeyState is negative while the key is down. When the edit is entered by a click, nothing
    // is selected here, so the caret can go where the user clicked.
    if (AutoSelect() && GetKeyState(VK_LBUTTON) >= 0) SelectAll();
}

void TCustomNumEdit::WMShowFormula(TMessage&) { ShowFormula(); }

// ---- TNumEdit ----

BEGIN_CLASS(TNumEdit, TCustomNumEdit)
    PROPERTY("Alignment", &TNumEdit::Alignment, &TNumEdit::SetAlignment) DEFAULT(taLeftJustify)
    EVENT("OnPullDown", &TNumEdit::OnPullDown)
    EVENT("OnHelp", &TNumEdit::OnHelp)
    EVENT("OnUpClick", &TNumEdit::OnUpClick)
    EVENT("OnDownClick", &TNumEdit::OnDownClick)
    EVENT("OnAfterUpDownClick", &TNumEdit::OnAfterUpDownClick)
    PROPERTY("Formula", &TNumEdit::Formula, &TNumEdit::SetFormula)
    PROPERTY("FormulaEnabled", &TNumEdit::FormulaEnabled, &TNumEdit::SetFormulaEnabled) DEFAULT(true)
    PROPERTY("ValMin", [](TNumEdit* E) { return E->ValMin; }, [](TNumEdit* E, double V) { E->ValMin = V; })
    PROPERTY("ValMax", [](TNumEdit* E) { return E->ValMax; }, [](TNumEdit* E, double V) { E->ValMax = V; })
    PROPERTY("NumLen", &TNumEdit::NumLen, &TNumEdit::SetNumLen) DEFAULT(0)
    PROPERTY("NumFP", &TNumEdit::NumFP, &TNumEdit::SetNumFP) DEFAULT(2)
    PROPERTY("Required", [](TNumEdit* E) { return E->Required; }, [](TNumEdit* E, bool V) { E->Required = V; })
        DEFAULT(false)
    PROPERTY("Increment", [](TNumEdit* E) { return E->Increment; }, [](TNumEdit* E, double V) { E->Increment = V; })
    PROPERTY("BtnStyle", &TNumEdit::BtnStyle, &TNumEdit::SetBtnStyle) DEFAULT(btnsNo)
    PROPERTY("ErrorColor", [](TNumEdit* E) { return E->ErrorColor; },
             [](TNumEdit* E, TColor V) { E->ErrorColor = V; }) DEFAULT(clRed) TYPE_NAME("TColor")
    PROPERTY("ErrorMsg", [](TNumEdit* E) { return E->ErrorMsg; }, [](TNumEdit* E, String V) { E->ErrorMsg = V; })
    PROPERTY("SetTextMode", [](TNumEdit* E) { return E->SetTextModeValue; },
             [](TNumEdit* E, TSetTextMode V) { E->SetTextModeValue = V; }) DEFAULT(stmInsert)
    PROPERTY("LookUp", &TNumEdit::LookUp, &TNumEdit::SetLookUp)
    PROPERTY("DisplayStyle", &TNumEdit::DisplayStyle, &TNumEdit::SetDisplayStyle) DEFAULT(dsCaption)
    PROPERTY("OnlyLookUpText", &TNumEdit::OnlyLookUpText, &TNumEdit::SetOnlyLookUpText) DEFAULT(false)
    PROPERTY("LookUpReturnStr", [](TNumEdit* E) { return E->LookUpReturnStrValue; },
             [](TNumEdit* E, TReturnStr V) { E->LookUpReturnStrValue = V; }) DEFAULT(rsCaption)
END_CLASS

TNumEdit::TNumEdit(TComponent* AOwner) : TCustomNumEdit(AOwner) { SetText(QStringLiteral("0")); }

// Formats the current value again with the new number of decimals. The value comes from the
// displayed text, so a larger number of decimals cannot bring back digits already dropped, and a
// text that does not evaluate becomes blank.
void TNumEdit::SetNumFP(Byte Value) {
    if (FNumFP == Value) return;
    FNumFP = Value;
    SetValue(GetValue());
}

// Rewrites the text in the same way as SetNumFP, as the length also goes into the formatting.
void TNumEdit::SetNumLen(Byte Value) {
    if (FNumLen == Value) return;
    FNumLen = Value;
    SetValue(GetValue());
}

void TNumEdit::SetBtnStyle(TBtnStyle Value) {
    if (FBtnStyle == Value) return;
    FBtnStyle = Value;
    // Also stops a running repeat timer if the new style is not a spin button.
    UpdateEditRect();
    Invalidate();
}

// ---- Memo ----

BEGIN_CLASS(TQVCustomMemo, TCustomMemo)
END_CLASS

BEGIN_CLASS(TQVMemo, TQVCustomMemo)
END_CLASS

TQVCustomMemo::TQVCustomMemo(TComponent* AOwner) : TCustomMemo(AOwner) { SetPopupMenu(SharedEditPopupMenu()); }

// Only a memo with a hint handles F1 itself; without one the key goes the normal way. The cleared
// key marks it as used.
void TQVCustomMemo::KeyDown(Word& Key, TShiftState Shift) {
    if (Key == VK_F1 && !IsBlank(Hint())) {
        HandleHintHelpKey(this, Key);
        Key = 0;
        return;
    }
    TCustomMemo::KeyDown(Key, Shift);
}

// Returns whether the memo has any text that is not blank. With ShowMessages false it has no
// visible effect, so it can also serve as a plain query.
bool TQVCustomMemo::CheckRequired(bool ShowMessages) {
    if (!IsBlank(Text())) return true;
    if (ShowMessages) {
        TMessagesEnabledScope Scope(true);
        ShowError(20041);
        if (Visible()) FocusControlSafe(this);
    }
    return false;
}
