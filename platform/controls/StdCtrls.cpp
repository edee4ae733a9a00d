// TLabel, the buttons, check box, radio button, group box and scroll bar.
#include "platform/controls/StdCtrls.h"

#include "platform/controls/NativeSupport.h"
#include "platform/graphics/ScreenMeasure.h"

#include <algorithm>

// Wraps the native button, check box, radio button and scroll bar windows in component classes,
// and draws labels and group boxes on a canvas. Setters store the value in a field first, then
// push it to a live window by message or rebuild the window; CreateParams and CreateWnd apply the
// same fields again whenever a window is made, so the fields and not the window hold the state.
// User input comes back as CN_ and CM_ messages, which end in the same setters and Click methods
// that code uses. Setters that raise Click or Change hold it back while the component is loading.
// The function below turns the independent ODS_ bits of an owner-draw request into a set, so
// several can be present at once.
TOwnerDrawState OwnerDrawStateOf(UINT S) {
    TOwnerDrawState R;
    if (S & ODS_SELECTED) R.Include(odSelected);
    if (S & ODS_GRAYED) R.Include(odGrayed);
    if (S & ODS_DISABLED) R.Include(odDisabled);
    if (S & ODS_CHECKED) R.Include(odChecked);
    if (S & ODS_FOCUS) R.Include(odFocused);
    if (S & ODS_DEFAULT) R.Include(odDefault);
    if (S & ODS_HOTLIGHT) R.Include(odHotLight);
    if (S & ODS_INACTIVE) R.Include(odInactive);
    if (S & ODS_NOACCEL) R.Include(odNoAccel);
    if (S & ODS_NOFOCUSRECT) R.Include(odNoFocusRect);
    if (S & ODS_COMBOBOXEDIT) R.Include(odComboBoxEdit);
    return R;
}

// ---- TCustomLabel ----

IMPLEMENT_CLASS(TCustomLabel, TGraphicControl)

BEGIN_CLASS(TLabel, TCustomLabel)
    PROPERTY("Alignment", &TCustomLabel::Alignment, &TCustomLabel::SetAlignment) DEFAULT(taLeftJustify)
    PROPERTY("AutoSize", &TCustomLabel::AutoSize, &TCustomLabel::SetAutoSize) DEFAULT(true)
    PROPERTY("Color", &TControl::Color, &TControl::SetColor) DEFAULT(clBtnFace) TYPE_NAME("TColor")
        STORED([](TObject* O) { return !static_cast<TControl*>(O)->ParentColor(); })
    PROPERTY("FocusControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl)
    PROPERTY("Layout", &TCustomLabel::Layout, &TCustomLabel::SetLayout) DEFAULT(tlTop)
    PROPERTY("ParentColor", &TControl::ParentColor, &TControl::SetParentColor) DEFAULT(true)
    PROPERTY("ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar) DEFAULT(true)
    PROPERTY("Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent) DEFAULT(false)
    PROPERTY("WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap) DEFAULT(false)
    PROPERTY("OnMouseEnter", &TControl::OnMouseEnter, &TControl::OnMouseEnter)
    PROPERTY("OnMouseLeave", &TControl::OnMouseLeave, &TControl::OnMouseLeave)
END_CLASS

BEGIN_MESSAGE_MAP(TCustomLabel, TGraphicControl)
    MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged)
    MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
    MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar)
END_MESSAGE_MAP

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    // A label starts opaque because Paint fills its whole rectangle unless FTransparent is set.
    // SetTransparent keeps this flag the opposite of that field.
    FControlStyle.Include(csOpaque);
    FControlStyle.Include(csReplicatable);
    FWidth = 65;
    FHeight = 17;
    FColor = clBtnFace;
    FParentColor = true;
}

// AdjustBounds returns at once while the label is loading, so property values read from a resource
// cause no resizing one by one. This call makes up for it with all of them in place.
void TCustomLabel::Loaded() {
    inherited::Loaded();
    AdjustBounds();
}

// Together with SetFocusControl this keeps FFocusControl from dangling: when the linked control is
// destroyed, the removal notice clears the pointer before CMDialogChar can use it.
void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}

// Turning AutoSize off leaves the present size as it is, because AdjustBounds then returns early;
// turning it on fits the label to its text at once.
void TCustomLabel::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    AdjustBounds();
}

// The notification is withdrawn from the old control before the new one is registered. Setting the
// same control again therefore ends with it registered, and null just drops the link.
void TCustomLabel::SetFocusControl(TWinControl* Value) {
    if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
    FFocusControl = Value;
    if (Value) Value->FreeNotification(this);
}

void TCustomLabel::SetLayout(TTextLayout Value) {
    if (FLayout == Value) return;
    FLayout = Value;
    Invalidate();
}

// The text changes width as well as look: "&File" is drawn as "File" with an underline when this
// is on, and with the ampersand when it is off, so the label is measured again.
void TCustomLabel::SetShowAccelChar(bool Value) {
    if (FShowAccelChar == Value) return;
    FShowAccelChar = Value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    // An opaque control promises to cover everything beneath it. A transparent label skips its
    // background fill, so it must give up that promise or what lies behind would be missing.
    if (Value) FControlStyle.Exclude(csOpaque);
    else FControlStyle.Include(csOpaque);
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    AdjustBounds();
    Invalidate();
}

// Measures the text into Rect without drawing. The width of Rect on entry is the wrapping width
// when Flags holds DT_WORDBREAK, and on return Rect has the size the text needs.
void TCustomLabel::CalcTextRect(HDC Dc, TRect& Rect, UINT Flags) {
    String Text = GetLabelText();
    // Empty text, or a lone "&" that would be taken as a prefix, measures as nothing. The added
    // space gives such a label the height of one line, so autosizing does not collapse it.
    if (Text.isEmpty() || (FShowAccelChar && Text == QLatin1String("&"))) Text += QLatin1Char(' ');
    if (!FShowAccelChar) Flags |= DT_NOPREFIX;
    HGDIOBJ Old = SelectObject(Dc, reinterpret_cast<HGDIOBJ>(Font()->Handle()));
    DrawText(Dc, Text, &Rect, Flags | DT_CALCRECT);
    SelectObject(Dc, Old);
}

// Serves both passes of Paint: with DT_CALCRECT it only measures and changes Rect, otherwise it
// draws inside Rect.
void TCustomLabel::DoDrawText(TRect& Rect, UINT Flags) {
    if (Flags & DT_CALCRECT) {
        CalcTextRect(Canvas()->Handle(), Rect, Flags);
        return;
    }
    String Text = GetLabelText();
    if (!FShowAccelChar) Flags |= DT_NOPREFIX;
    HDC Dc = Canvas()->Handle();
    Canvas()->Font()->Assign(Font());
    HGDIOBJ Old = SelectObject(Dc, reinterpret_cast<HGDIOBJ>(Font()->Handle()));
    SetBkMode(Dc, TRANSPARENT);
    if (!Enabled()) {
        // Embossed, as disabled text is drawn.
        OffsetRect(&Rect, 1, 1);
        // The highlight copy goes down first, one pixel right and down, so the shadow copy drawn
        // next lies on top of it. The second offset also puts Rect back to where it was.
        SetTextColor(Dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawText(Dc, Text, &Rect, Flags);
        OffsetRect(&Rect, -1, -1);
        SetTextColor(Dc, GetSysColor(COLOR_BTNSHADOW));
        DrawText(Dc, Text, &Rect, Flags);
    } else {
        SetTextColor(Dc, COLORREF(ColorToRGB(Font()->Color())));
        DrawText(Dc, Text, &Rect, Flags);
    }
    SelectObject(Dc, Old);
}

void TCustomLabel::Paint() {
    TRect R = ClientRect();
    if (!FTransparent) {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->Brush()->SetStyle(bsSolid);
        Canvas()->FillRect(R);
    }
    // DT_WORDBREAK and DT_EXPANDTABS must match the flags AdjustBounds measures with, or an
    // autosized label would be too small or too large for what is drawn here.
    UINT Flags = DT_EXPANDTABS | (FWordWrap ? UINT(DT_WORDBREAK) : 0u);
    Flags |= FAlignment == taRightJustify ? UINT(DT_RIGHT) : FAlignment == taCenter ? UINT(DT_CENTER) : UINT(DT_LEFT);
    if (FLayout != tlTop) {
        // The text's height first, for the vertical placement.
        TRect Calc = R;
        // Calc starts as a copy of the client rectangle, so wrapped text is measured at the real
        // width while R stays intact. With a client height of 40 and text 16 high, the bottom
        // layout gives 24 to 40 and the centred one (0 + 40 - 16) / 2 = 12 to 28.
        DoDrawText(Calc, Flags | DT_CALCRECT);
        const int H = Calc.Height();
        if (FLayout == tlBottom) R.Top = R.Bottom - H;
        else R.Top = (R.Top + R.Bottom - H) / 2;
        R.Bottom = R.Top + H;
    }
    DoDrawText(R, Flags);
}

// Fits the label to its text when AutoSize is on. With word wrap the current width is the limit
// for the lines, so mostly the height follows the text; without it the width does too.
void TCustomLabel::AdjustBounds() {
    if (IsLoading() || !FAutoSize) return;
    TRect R = ClientRect();
    {
        // Straight on the screen measure: a label that only sizes itself makes no canvas.
        const TScreenMeasure Measure;
        CalcTextRect(Measure.Dc(), R, DT_EXPANDTABS | (FWordWrap ? UINT(DT_WORDBREAK) : 0u));
    }
    // With FLeft 100, FWidth 65 and a measured width of 40, right alignment moves the label to 125
    // so its edge stays at 165, and centring moves it to 100 + 25 / 2 = 112. Left alignment keeps
    // 100.
    int X = FLeft;
    // A right-aligned label keeps its right edge, a centred one its middle.
    if (FAlignment == taRightJustify) X = FLeft + FWidth - R.Right;
    else if (FAlignment == taCenter && !FWordWrap) X = FLeft + (FWidth - R.Right) / 2;
    SetBounds(X, FTop, R.Right, R.Bottom);
}

// Invalidate is needed besides AdjustBounds, which does nothing when AutoSize is off and may find
// the size unchanged for a different text.
void TCustomLabel::CMTextChanged(TMessage&) {
    Invalidate();
    AdjustBounds();
}

void TCustomLabel::CMFontChanged(TMessage&) {
    Invalidate();
    AdjustBounds();
}

// A label cannot take the focus itself, so its accelerator passes the focus to the linked control.
// Result is set only if that control can take it; otherwise the character remains unhandled.
void TCustomLabel::CMDialogChar(TMessage& M) {
    if (!FFocusControl || !Enabled() || !FShowAccelChar) return;
    if (!Native::IsAccel(QChar(char16_t(M.WParam)), Caption())) return;
    if (FFocusControl->CanFocus()) {
        FFocusControl->SetFocus();
        M.Result = 1;
    }
}

// ---- TButtonControl ----

BEGIN_CLASS(TButtonControl, TWinControl)
    PROPERTY("Action", &TButtonControl::Action, &TButtonControl::SetAction)
END_CLASS

BEGIN_MESSAGE_MAP(TButtonControl, TWinControl)
    MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd)
END_MESSAGE_MAP

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {}

TButtonControl::~TButtonControl() = default;

TBasicAction* TButtonControl::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

void TButtonControl::SetAction(TBasicAction* Value) { SetClientAction(this, FActionLink, Value); }

void TButtonControl::InitiateAction() {
    if (FActionLink) FActionLink->Update();
}

void TButtonControl::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    ActionRemoved(AComponent, Operation);
}

void TButtonControl::Loaded() {
    inherited::Loaded();
    ActionLoaded();
}

// Copies the action's values into the control. With CheckDefaults set, values the control already
// has win: a checked state stays checked and an existing OnClick is kept. Without it the action
// overwrites both. A sender that is not a TCustomAction is ignored.
void TButtonControl::ActionChange(TBasicAction* Sender, bool CheckDefaults) {
    auto* A = dynamic_cast<TCustomAction*>(Sender);
    if (!A) return;
    TakeActionValues(this, A, CheckDefaults);
    if (!CheckDefaults || !GetChecked()) SetChecked(A->Checked());
    if (!CheckDefaults || !OnClick) OnClick = A->OnExecute;
}

void TButtonControl::Click() {
    // A click runs the action unless the client has its own OnClick.
    if (OnClick && (!FActionLink || !FActionLink->Action() || !(OnClick == FActionLink->Action()->OnExecute))) {
        OnClick(this);
        return;
    }
    if (FActionLink && FActionLink->Action()) {
        FActionLink->Execute(this);
        return;
    }
    OnClick(this);
}

// A nonzero result tells Windows the background is dealt with, which avoids a flash of erased
// background before the native control paints itself.
void TButtonControl::WMEraseBkgnd(TMessage& M) { M.Result = 1; }

// ---- TButton ----

BEGIN_CLASS(TButton, TButtonControl)
    PROPERTY("Cancel", &TButton::Cancel, &TButton::SetCancel) DEFAULT(false)
    PROPERTY("Default", &TButton::Default, &TButton::SetDefault) DEFAULT(false)
    PROPERTY("ModalResult", &TButton::ModalResult, &TButton::SetModalResult) DEFAULT(0)
    PROPERTY("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop) DEFAULT(true)
END_CLASS

BEGIN_MESSAGE_MAP(TButton, TButtonControl)
    MESSAGE_HANDLER(CN_COMMAND, CNCommand)
    MESSAGE_HANDLER(CM_DIALOGKEY, CMDialogKey)
    MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar)
    MESSAGE_HANDLER(CM_FOCUSCHANGED, CMFocusChanged)
END_MESSAGE_MAP

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
    // This assignment replaces the whole style set from the base constructors rather than adding
    // to it, so a flag wanted from there must be listed here.
    FControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
    FWidth = 75;
    FHeight = 25;
    FTabStop = true;
    FColor = clBtnFace;
}

void TButton::CreateParams(TCreateParams& P) {
    inherited::CreateParams(P);
    CreateSubClass(P, WC_BUTTON);
    P.Style |= (FActive ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

void TButton::CreateWnd() {
    inherited::CreateWnd();
    // A new window starts with the default button active. CMFocusChanged then moves FActive as the
    // focus travels.
    FActive = FDefault;
}

void TButton::SetButtonStyle(bool ADefault) {
    if (!HandleAllocated()) return;
    const DWORD Style = ADefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    // The low four bits of the window style hold the button type. Comparing them first avoids a
    // needless message and repaint on each focus change; the last argument asks for a redraw.
    if ((DWORD(GetWindowLong(FHandle, GWL_STYLE)) & 0xF) != Style) SendMessage(FHandle, BM_SETSTYLE, Style, 1);
}

// FDefault alone does not change which button Enter presses. Sending the form a focus change with
// its current active control lets CMFocusChanged work out FActive again. Before the window exists,
// CreateWnd picks the value up.
void TButton::SetDefault(bool Value) {
    FDefault = Value;
    if (!HandleAllocated()) return;
    TCustomForm* Form = GetParentForm(this);
    if (Form) Form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Form->ActiveControl()));
}

// The modal result is set before the inherited click runs the handler, so OnClick sees it and can
// still change it, for example back to mrNone to keep a dialog open.
void TButton::Click() {
    TCustomForm* Form = GetParentForm(this);
    if (Form && FModalResult != mrNone) Form->SetModalResult(FModalResult);
    inherited::Click();
}

void TButton::CNCommand(TMessage& M) {
    if (HIWORD(M.WParam) == BN_CLICKED) Click();
}

void TButton::CMDialogKey(TMessage& M) {
    // Enter presses the default (or focused) button, Escape the cancel button.
    if (((M.WParam == VK_RETURN && FActive) || (M.WParam == VK_ESCAPE && FCancel)) &&
        KeyDataToShiftState(M.LParam).Empty() && CanFocus()) {
        Click();
        M.Result = 1;
        return;
    }
    INHERITED_MESSAGE(M);
}

void TButton::CMDialogChar(TMessage& M) {
    if (Native::IsAccel(QChar(char16_t(M.WParam)), Caption()) && CanFocus()) {
        Click();
        M.Result = 1;
        return;
    }
    INHERITED_MESSAGE(M);
}

void TButton::CMFocusChanged(TMessage& M) {
    auto* Focused = reinterpret_cast<TWinControl*>(M.LParam);
    // The default button is active unless another button has the focus; a focused button is active.
    if (auto* B = dynamic_cast<TButton*>(Focused)) FActive = B == this;
    else FActive = FDefault;
    SetButtonStyle(FActive);
    INHERITED_MESSAGE(M);
}

// ---- TCustomCheckBox ----

IMPLEMENT_CLASS(TCustomCheckBox, TButtonControl)

BEGIN_CLASS(TCheckBox, TCustomCheckBox)
    PROPERTY("Alignment", &TCustomCheckBox::Alignment, &TCustomCheckBox::SetAlignment) DEFAULT(taRightJustify)
    PROPERTY("AllowGrayed", &TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed) DEFAULT(false)
    PROPERTY("Checked", &TCustomCheckBox::Checked, &TCustomCheckBox::SetCheckedValue) DEFAULT(false)
    PROPERTY("State", &TCustomCheckBox::State, &TCustomCheckBox::SetState) DEFAULT(cbUnchecked)
    PROPERTY("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop) DEFAULT(true)
END_CLASS

BEGIN_MESSAGE_MAP(TCustomCheckBox, TButtonControl)
    MESSAGE_HANDLER(CN_COMMAND, CNCommand)
    MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar)
END_MESSAGE_MAP

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
    FWidth = 97;
    FHeight = 17;
    FTabStop = true;
    FControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
    FColor = clBtnFace;
}

void TCustomCheckBox::CreateParams(TCreateParams& P) {
    inherited::CreateParams(P);
    CreateSubClass(P, WC_BUTTON);
    // BS_3STATE is not an automatic style: Windows reports the click but leaves the mark alone.
    // Toggle decides the next state, and SetState sends it to the window.
    P.Style |= BS_3STATE;
    if (FAlignment == taLeftJustify) P.Style |= BS_LEFTTEXT;
}

void TCustomCheckBox::CreateWnd() {
    inherited::CreateWnd();
    // A new window starts unchecked, so the state is sent again after every creation, including
    // RecreateWnd. The cast needs the order of TCheckBoxState to match the BST_ values 0, 1 and 2.
    SendMessage(FHandle, BM_SETCHECK, WPARAM(FState), 0);
}

void TCustomCheckBox::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    RecreateWnd();
}

// Field and window are updated before Click, so a handler reads the new state. Setting the present
// state again returns early and raises no click; FClicksDisabled holds the click back for a real
// change.
void TCustomCheckBox::SetState(TCheckBoxState Value) {
    if (FState == Value) return;
    FState = Value;
    if (HandleAllocated()) SendMessage(FHandle, BM_SETCHECK, WPARAM(Value), 0);
    // A change made in code is announced as a click, as the class library does (not while reading).
    if (!FClicksDisabled && !IsLoading()) Click();
}

void TCustomCheckBox::SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }

// The cycle is unchecked, grayed, checked, unchecked when AllowGrayed is set, and just unchecked
// and checked otherwise. A grayed state set from code still leads to checked. Every branch changes
// the state, so SetState can raise the click and CNCommand need not.
void TCustomCheckBox::Toggle() {
    switch (FState) {
    case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
    }
}

void TCustomCheckBox::CNCommand(TMessage& M) {
    if (HIWORD(M.WParam) == BN_CLICKED) Toggle();
}

void TCustomCheckBox::CMDialogChar(TMessage& M) {
    if (Native::IsAccel(QChar(char16_t(M.WParam)), Caption()) && CanFocus()) {
        SetFocus();
        // SetFocus may not succeed, for instance when a handler moves the focus elsewhere, so the
        // state changes only if the focus really arrived. The character counts as handled either
        // way.
        if (Focused()) Toggle();
        M.Result = 1;
        return;
    }
    INHERITED_MESSAGE(M);
}

// ---- TRadioButton ----

BEGIN_CLASS(TRadioButton, TButtonControl)
    PROPERTY("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment) DEFAULT(taRightJustify)
    PROPERTY("Checked", &TRadioButton::Checked, &TRadioButton::SetCheckedValue) DEFAULT(false)
END_CLASS

BEGIN_MESSAGE_MAP(TRadioButton, TButtonControl)
    MESSAGE_HANDLER(CN_COMMAND, CNCommand)
    MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar)
END_MESSAGE_MAP

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
    FWidth = 113;
    FHeight = 17;
    FControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
    FColor = clBtnFace;
}

void TRadioButton::CreateParams(TCreateParams& P) {
    inherited::CreateParams(P);
    CreateSubClass(P, WC_BUTTON);
    // As with the check box, this style is not automatic, so Windows neither marks this button nor
    // clears its neighbours. SetChecked does both.
    P.Style |= BS_RADIOBUTTON;
    if (FAlignment == taLeftJustify) P.Style |= BS_LEFTTEXT;
}

void TRadioButton::CreateWnd() {
    inherited::CreateWnd();
    SendMessage(FHandle, BM_SETCHECK, FChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    RecreateWnd();
}

void TRadioButton::SetChecked(bool Value) {
    if (FChecked == Value) return;
    FChecked = Value;
    // The tab stop follows the check mark, so the Tab key enters a group at its checked button and
    // passes over the others.
    SetTabStop(Value);
    if (HandleAllocated()) SendMessage(FHandle, BM_SETCHECK, Value ? BST_CHECKED : BST_UNCHECKED, 0);
    // This return ends the recursion: the loop below calls SetChecked(false) on the siblings,
    // which stop here without a loop or a click of their own. If B is checked while A was, A is
    // cleared quietly and only B raises Click.
    if (!Value) return;
    // The other radio buttons of the same parent go unchecked.
    if (FParent)
        for (int I = 0; I < FParent->ControlCount(); ++I)
            if (auto* R = dynamic_cast<TRadioButton*>(FParent->Controls(I)); R && R != this) R->SetChecked(false);
    // The click comes last, when the siblings are already clear, so a handler sees a consistent
    // group. The group is the direct children of one parent; separate groups need separate
    // containers.
    if (!FClicksDisabled && !IsLoading()) Click();
}

void TRadioButton::CNCommand(TMessage& M) {
    switch (HIWORD(M.WParam)) {
    // Clicking a button that is already checked raises no Click, since SetChecked returns early
    // for an unchanged value.
    case BN_CLICKED: SetChecked(true); break;
    case BN_DOUBLECLICKED: DblClick(); break;
    default: break;
    }
}

void TRadioButton::CMDialogChar(TMessage& M) {
    if (Native::IsAccel(QChar(char16_t(M.WParam)), Caption()) && CanFocus()) {
        SetFocus();
        if (Focused()) SetChecked(true);
        M.Result = 1;
        return;
    }
    INHERITED_MESSAGE(M);
}

// ---- TCustomGroupBox ----

IMPLEMENT_CLASS(TCustomGroupBox, TCustomControl)
BEGIN_CLASS(TGroupBox, TCustomGroupBox)
    PROPERTY("ParentColor", &TControl::ParentColor, &TControl::SetParentColor) DEFAULT(false)
END_CLASS

BEGIN_MESSAGE_MAP(TCustomGroupBox, TCustomControl)
    MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar)
    MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged)
END_MESSAGE_MAP

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csReplicatable};
    FWidth = 185;
    FHeight = 105;
    FColor = clBtnFace;
}

void TCustomGroupBox::Paint() {
    TCanvas* C = Canvas();
    C->Font()->Assign(Font());
    HDC Dc = C->Handle();
    TEXTMETRIC TM;
    HGDIOBJ Old = SelectObject(Dc, reinterpret_cast<HGDIOBJ>(Font()->Handle()));
    GetTextMetrics(Dc, &TM);
    TRect R = ClientRect();
    C->Brush()->SetColor(Color());
    C->FillRect(R);
    // The frame starts at half the text height so that its top edge runs through the middle of the
    // caption: with a height of 16 it begins at 8.
    TRect Frame(0, TM.tmHeight / 2, R.Right, R.Bottom);
    DrawEdge(Dc, &Frame, EDGE_ETCHED, BF_RECT);
    const String Text = Caption();
    if (!Text.isEmpty()) {
        TRect T(0, 0, 0, 0);
        DrawText(Dc, Text, &T, DT_CALCRECT | DT_SINGLELINE);
        // The caption gets two pixels of room on each side. For a text 50 wide the filled strip
        // runs from 8 to 62 and cuts a gap in the frame, and the text starts at 10. The fill must
        // therefore come after DrawEdge and before the text.
        T = Bounds(8, 0, T.Width() + 4, TM.tmHeight);
        HBRUSH B = CreateSolidBrush(COLORREF(ColorToRGB(Color())));
        FillRect(Dc, &T, B);
        DeleteObject(B);
        SetBkMode(Dc, TRANSPARENT);
        T.Left += 2;
        if (Enabled()) {
            SetTextColor(Dc, COLORREF(ColorToRGB(Font()->Color())));
            DrawText(Dc, Text, &T, DT_LEFT | DT_SINGLELINE);
        } else {
            DrawState(Dc, nullptr, &Text, 0, T.Left, T.Top, T.Width(), T.Height(), DST_PREFIXTEXT | DSS_DISABLED);
        }
    }
    SelectObject(Dc, Old);
}

void TCustomGroupBox::AlignControls(TControl* AControl, TRect& Rect) {
    // Aligned controls stay inside the frame, below the caption.
    HDC Dc = GetDC(nullptr);
    HGDIOBJ Old = SelectObject(Dc, reinterpret_cast<HGDIOBJ>(Font()->Handle()));
    TEXTMETRIC TM;
    GetTextMetrics(Dc, &TM);
    SelectObject(Dc, Old);
    ReleaseDC(nullptr, Dc);
    // Rect is narrowed before the inherited call lays out the children in it. An area of 185 by
    // 105 with a text height of 16 becomes 2, 18 to 183, 103.
    Rect.Top += TM.tmHeight;
    InflateRect(&Rect, -2, -2);
    inherited::AlignControls(AControl, Rect);
}

// The accelerator in the caption moves the focus on to a control inside the box rather than to the
// box itself.
void TCustomGroupBox::CMDialogChar(TMessage& M) {
    if (Native::IsAccel(QChar(char16_t(M.WParam)), Caption()) && CanFocus()) {
        SelectNext(nullptr, true, true);
        M.Result = 1;
        return;
    }
    INHERITED_MESSAGE(M);
}

void TCustomGroupBox::CMTextChanged(TMessage& M) {
    Invalidate();
    INHERITED_MESSAGE(M);
}

// ---- TScrollBar ----

BEGIN_CLASS(TScrollBar, TWinControl)
    PROPERTY("Kind", &TScrollBar::Kind, &TScrollBar::SetKind) DEFAULT(sbHorizontal)
    PROPERTY("LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange) DEFAULT(1)
    PROPERTY("Max", &TScrollBar::Max, &TScrollBar::SetMax) DEFAULT(100)
    PROPERTY("Min", &TScrollBar::Min, &TScrollBar::SetMin) DEFAULT(0)
    PROPERTY("PageSize", &TScrollBar::PageSize, &TScrollBar::SetPageSize)
    PROPERTY("Position", &TScrollBar::Position, &TScrollBar::SetPosition) DEFAULT(0)
    PROPERTY("SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange) DEFAULT(1)
    PROPERTY("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop) DEFAULT(true)
    PROPERTY("OnChange", &TScrollBar::OnChange, &TScrollBar::OnChange)
    PROPERTY("OnScroll", &TScrollBar::OnScroll, &TScrollBar::OnScroll)
END_CLASS

BEGIN_MESSAGE_MAP(TScrollBar, TWinControl)
    MESSAGE_HANDLER(CN_HSCROLL, CNHScroll)
    MESSAGE_HANDLER(CN_VSCROLL, CNVScroll)
END_MESSAGE_MAP

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = 121;
    FHeight = GetSystemMetrics(SM_CYHSCROLL);
    FTabStop = true;
    FControlStyle = TControlStyle{csFramed, csDoubleClicks, csOpaque};
}

void TScrollBar::CreateParams(TCreateParams& P) {
    inherited::CreateParams(P);
    CreateSubClass(P, WC_SCROLLBAR);
    P.Style |= FKind == sbVertical ? SBS_VERT : SBS_HORZ;
}

// A fresh native bar knows nothing of the fields, so range, page and position are sent together
// after each creation.
void TScrollBar::CreateWnd() {
    inherited::CreateWnd();
    SCROLLINFO SI;
    SI.fMask = SIF_ALL;
    SI.nMin = FMin;
    SI.nMax = FMax;
    SI.nPage = UINT(FPageSize);
    SI.nPos = FPosition;
    SendMessage(FHandle, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&SI));
}

void TScrollBar::SetKind(TScrollBarKind Value) {
    if (FKind == Value) return;
    FKind = Value;
    // Width and height change places, so a bar of 121 by 17 becomes 17 by 121. While loading this
    // is skipped, as the bounds being read are taken as they stand. The window must be rebuilt
    // because its direction is a creation style.
    if (!IsLoading()) SetBounds(FLeft, FTop, FHeight, FWidth);
    RecreateWnd();
}

// Bad limits throw before any field is touched, so the bar keeps its former values. A position
// outside the limits is clamped instead: 150 in a range of 0 to 100 becomes 100. Change runs last
// and only if the clamped position differs, so lowering the maximum below the position raises it
// too.
void TScrollBar::SetParams(Integer APosition, Integer AMin, Integer AMax) {
    if (AMax < AMin || AMax < FPageSize)
        throw EInvalidOperation(QStringLiteral("Scroll bar property out of range"));
    APosition = std::clamp(APosition, AMin, AMax);
    const bool Changed = APosition != FPosition;
    FMin = AMin, FMax = AMax, FPosition = APosition;
    if (HandleAllocated()) {
        SCROLLINFO SI;
        SI.fMask = SIF_RANGE | SIF_POS;
        SI.nMin = FMin;
        SI.nMax = FMax;
        SI.nPos = FPosition;
        SendMessage(FHandle, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&SI));
    }
    if (Changed && !IsLoading()) Change();
}

void TScrollBar::SetPageSize(Integer Value) {
    // A page larger than the number of positions is ignored without an error, unlike the limits in
    // SetParams. For a range of 0 to 100 the largest page is 101.
    if (Value == FPageSize || Value > FMax - FMin + 1) return;
    FPageSize = Value;
    if (HandleAllocated()) {
        SCROLLINFO SI;
        SI.fMask = SIF_PAGE;
        SI.nPage = UINT(Value);
        SendMessage(FHandle, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&SI));
    }
}

void TScrollBar::Change() { OnChange(this); }

void TScrollBar::Scroll(TScrollCode ScrollCode, Integer& ScrollPos) { OnScroll(this, ScrollCode, ScrollPos); }

// Turns a native scroll request into a new position, offers it to OnScroll, then stores it.
// Unknown codes leave without an event.
void TScrollBar::DoScroll(TMessage& M) {
    const int Code = LOWORD(M.WParam);
    Integer Pos = FPosition;
    // The position marks the start of the page, so the last reachable one lies a page short of the
    // maximum: with a maximum of 100 and a page of 10 it is 91, showing 91 to 100. A page of 0 or
    // 1 leaves 100.
    const Integer MaxPos = FMax - std::max(FPageSize - 1, 0);
    TScrollCode SC = scEndScroll;
    switch (Code) {
    case SB_LINEUP: SC = scLineUp, Pos -= FSmallChange; break;
    case SB_LINEDOWN: SC = scLineDown, Pos += FSmallChange; break;
    case SB_PAGEUP: SC = scPageUp, Pos -= FLargeChange; break;
    case SB_PAGEDOWN: SC = scPageDown, Pos += FLargeChange; break;
    // The cast through int16_t keeps the sign, so 0xFFFF is read as -1 and ranges below zero work.
    // The value stands only if there is no window to ask for the full one.
    case SB_THUMBPOSITION: SC = scPosition, Pos = int(int16_t(HIWORD(M.WParam))); break;
    case SB_THUMBTRACK: SC = scTrack, Pos = int(int16_t(HIWORD(M.WParam))); break;
    case SB_TOP: SC = scTop, Pos = FMin; break;
    case SB_BOTTOM: SC = scBottom, Pos = MaxPos; break;
    case SB_ENDSCROLL: SC = scEndScroll; break;
    default: return;
    }
    // Large ranges travel in a 16-bit thumb position: ask the bar for the whole one.
    if ((Code == SB_THUMBPOSITION || Code == SB_THUMBTRACK) && HandleAllocated()) {
        SCROLLINFO SI;
        SI.fMask = SIF_TRACKPOS;
        SendMessage(FHandle, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&SI));
        Pos = SI.nTrackPos;
    }
    // The inner max keeps the bounds in order, which std::clamp requires. A range of 50 to 60 with
    // a page of 20 gives a MaxPos of 41, and the position is then held at 50.
    Pos = std::clamp(Pos, FMin, std::max(FMin, MaxPos));
    // Pos goes by reference, so an OnScroll handler can change it before SetPosition stores it.
    // Calling these the other way round would take that choice away.
    Scroll(SC, Pos);
    SetPosition(Pos);
}

// Both directions carry the same codes and differ only in the message they arrive by, so they
// share DoScroll.
void TScrollBar::CNHScroll(TMessage& M) { DoScroll(M); }
void TScrollBar::CNVScroll(TMessage& M) { DoScroll(M); }
