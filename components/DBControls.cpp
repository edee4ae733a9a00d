/*
 * Implements labels, an edit, a memo and a check box that are each tied to one field through
 * QVField. Setting the field goes through Rebind, which detaches the old field and attaches the
 * new one, and then refreshes the control. Values travel from field to control in Reload or
 * RefreshLabel, and back in SetFieldData. FUpdating breaks the loop between the two directions,
 * since a write makes the field refresh its controls. The edit and the memo also remember what
 * they last showed, so that an untouched entry is not written back.
 */
#include "components/DBControls.h"

#include "components/LookUps.h"
#include "objects/tools/Checks.h"
#include "objects/tools/ColorHelpers.h"
#include "objects/tools/DrawHelpers.h"
#include "objects/tools/Evaluator.h"
#include "objects/tools/Messages.h"

#include <cmath>

namespace {

// Cuts trailing spaces only: "  12  " becomes "  12", and a text of nothing but spaces becomes
// empty. Tabs and leading spaces stay.
String TrimSpaces(const String& S) {
    int N = S.length();
    while (N > 0 && S.at(N - 1) == QLatin1Char(' ')) --N;
    return S.left(N);
}

// Narrows the field's wider alignment type to the three the controls know; a value other than
// right or centre falls back to left.
TAlignment ToAlignment(TAlignmentEx A) {
    switch (A) {
        case taxRightJustify: return taRightJustify;
        case taxCenter: return taCenter;
        default: return taLeftJustify;
    }
}

// A guard for the control's own writes: the refresh the field sends back meanwhile is ignored.
struct TUpdatingScope {
    // A reference to the control's own flag. The destructor clears it instead of restoring the
    // earlier value, so two scopes on the same flag must not be nested: the inner one would end
    // the guard too early.
    bool& Flag;
    explicit TUpdatingScope(bool& F) : Flag(F) { Flag = true; }
    ~TUpdatingScope() { Flag = false; }
};

// Moves a control from one field to another and keeps both sides in step. Slot already holds the
// new field when AttachControl runs, so a refresh sent from there would read the right field. A
// null Value just detaches.
template <class TControlClass, class TFieldClass>
void Rebind(TControlClass* Control, TFieldClass*& Slot, TFieldClass* Value) {
    if (Slot == Value) return;
    if (Slot) Slot->DetachControl(Control);
    Slot = Value;
    if (Value) Value->AttachControl(Control);
}

}  // namespace

// ---- Labels ----

BEGIN_CLASS(TCustomDBCaptionLabel, TCustomLabel)
    PROPERTY("QVField", &TCustomDBCaptionLabel::QVField, &TCustomDBCaptionLabel::SetQVField)
END_CLASS

BEGIN_CLASS(TQVDBCaptionLabel, TCustomDBCaptionLabel)
END_CLASS

BEGIN_CLASS(TQVDBUnitsLabel, TCustomDBCaptionLabel)
END_CLASS

BEGIN_CLASS(TQVDBTextLabel, TCustomDBCaptionLabel)
    PROPERTY("DisplayStyle", &TQVDBTextLabel::DisplayStyle, &TQVDBTextLabel::SetDisplayStyle) DEFAULT(dsCaption)
    PROPERTY("FieldAlignment", &TQVDBTextLabel::FieldAlignment, &TQVDBTextLabel::SetFieldAlignment) DEFAULT(true)
    PROPERTY("FieldDisplayStyle", &TQVDBTextLabel::FieldDisplayStyle, &TQVDBTextLabel::SetFieldDisplayStyle)
        DEFAULT(true)
END_CLASS

TCustomDBCaptionLabel::TCustomDBCaptionLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}

// The field keeps a link to each attached control, so the label must take itself off before it
// goes. The other destructors here do the same.
TCustomDBCaptionLabel::~TCustomDBCaptionLabel() {
    if (FField) FField->DetachControl(this);
}

void TCustomDBCaptionLabel::SetQVField(TQVField* Value) {
    if (FField == Value) return;
    Rebind(this, FField, Value);
    RefreshLabel();
}

String TCustomDBCaptionLabel::GetLabelText() const {
    const String T = FieldText();
    if (IsDesigning() && (!FField || T.isEmpty())) return QStringLiteral("??");
    return T;
}

// Without a field the label becomes visible and enabled again, so a state taken from an earlier
// field does not stick. The bounds are adjusted before the repaint because the new text may need
// another size.
void TCustomDBCaptionLabel::RefreshLabel() {
    SetVisible(FField ? FField->Visible() : true);
    SetEnabled(FField ? FField->Enabled() : true);
    AdjustBounds();
    Invalidate();
}

TQVDBTextLabel::TQVDBTextLabel(TComponent* AOwner) : TCustomDBCaptionLabel(AOwner) {}

void TQVDBTextLabel::SetDisplayStyle(TDisplayStyle Value) {
    if (FDisplayStyle == Value) return;
    FDisplayStyle = Value;
    Invalidate();
}

// Switching this on takes over the field's alignment at once; switching it off keeps the alignment
// the label has at that moment.
void TQVDBTextLabel::SetFieldAlignment(bool Value) {
    FFieldAlignment = Value;
    if (Value && FField) SetAlignment(ToAlignment(FField->Alignment()));
}

void TQVDBTextLabel::SetFieldDisplayStyle(bool Value) {
    FFieldDisplayStyle = Value;
    if (Value && FField) SetDisplayStyle(FField->DisplayStyle());
}

// The field's style, font colour and alignment are applied before the inherited call, because that
// call runs AdjustBounds, which measures with them.
void TQVDBTextLabel::RefreshLabel() {
    if (FField) {
        if (FFieldDisplayStyle) {
            SetDisplayStyle(FField->DisplayStyle());
            // With clFieldNone the label keeps its present background, whereas the font colour
            // below goes back to clWindowText.
            if (FField->BackGroundColor() != clFieldNone) SetColor(NearestScreenColor(FField->BackGroundColor()));
            Font()->SetColor(FField->FontColor() != clFieldNone ? NearestScreenColor(FField->FontColor())
                                                                 : clWindowText);
        }
        if (FFieldAlignment) SetAlignment(ToAlignment(FField->Alignment()));
    }
    TCustomDBCaptionLabel::RefreshLabel();
}

// Returns -1 and a null LookUp when the field is not a lookup field, so callers test LookUp first.
// With items of Ids 3, 7 and 9, the value 7 gives item 1 when it is an Id, but is passed on as 7
// when the field stores item indexes.
Integer TQVDBTextLabel::LookUpIndex(TCustomLookUp*& LookUp) const {
    LookUp = FField && FField->FieldKind() == fkLookUp ? FField->LookUp() : nullptr;
    if (!LookUp) return -1;
    // The item as the field's value names it: by index or by Id, as the field's glyph finds it.
    const Integer V = FField->GetAsInteger();
    return FField->ValueMode() == vmItemIndex ? V : LookUp->IndexOfId(V);
}

// Sizes the label to what Paint will draw. The inherited sizing is used when there is no field,
// when AutoSize is off and while the form is loading.
void TQVDBTextLabel::AdjustBounds() {
    if (!FField || !AutoSize() || IsLoading()) {
        TCustomDBCaptionLabel::AdjustBounds();
        return;
    }
    // Text is measured on the canvas of a temporary bitmap that carries the label's font, so the
    // label's own canvas is not touched.
    TBitmap Measure;
    TCanvas* C = Measure.Canvas();
    C->Font()->Assign(Font());
    Integer W = 0, H = 0;
    TCustomLookUp* L = nullptr;
    const Integer Index = LookUpIndex(L);
    if (L) {
        Integer GlyphsWidth = 0;
        L->MeasureItem(this, C, GlyphsWidth, H, W, Index, FField->DisplayStyle());
    } else {
        const TSize T = C->TextExtent(GetLabelText());
        // The glyph is not even asked for when only the caption is shown; in the other styles it
        // can be null, which the cases below allow for.
        TBitmap* G = FDisplayStyle == dsCaption ? nullptr : FField->GetGlyph();
        switch (FDisplayStyle) {
            case dsCaption: W = T.cx; H = T.cy; break;
            case dsGlyph:
                if (G) {
                    W = G->Width();
                    H = G->Height();
                }
                break;
            case dsCaptionGlyph:
                // Two pixels separate text and glyph: a text of 40 and a glyph of 16 give a width
                // of 58. Without a glyph the gap goes too.
                W = T.cx + (G ? G->Width() + 2 : 0);
                H = std::max<Integer>(T.cy, G ? G->Height() : 0);
                break;
            default: break;
        }
    }
    // Centred vertically on the old bounds; the right edge stays for right alignment, the middle for
    // centred text.
    Integer X = Left();
    // With Left 10, Width 100 and a new W of 60, right alignment gives X = 50, which keeps the
    // right edge at 110, and centring gives X = 30, which keeps the middle at 60.
    if (Alignment() == taRightJustify) X = Left() + Width() - W;
    else if (Alignment() == taCenter) X = Left() + Integer(std::lround((Width() - W) / 2.0));
    // When the size has not changed, the differences are zero and the label stays put, so repeated
    // refreshes do not make it drift.
    SetBounds(X, Top() + Integer(std::lround((Height() - H) / 2.0)), W, H);
}

void TQVDBTextLabel::Paint() {
    if (!FField) {
        TCustomDBCaptionLabel::Paint();
        return;
    }
    TCanvas* C = Canvas();
    const TRect R = ClientRect();
    if (!Transparent()) {
        C->Brush()->SetColor(Color());
        C->Brush()->SetStyle(bsSolid);
        C->FillRect(R);
    }
    // With a clear brush the text is drawn without a background box of its own, which also keeps a
    // transparent label transparent.
    C->Brush()->SetStyle(bsClear);
    C->Font()->Assign(Font());
    const UINT State = FField->Enabled() ? 0u : UINT(ODS_DISABLED);
    // The drawing helpers take alignment as a number: 0 is left, 1 is right and 2 is centre.
    const Integer Align = Alignment() == taRightJustify ? 1 : Alignment() == taCenter ? 2 : 0;
    TCustomLookUp* L = nullptr;
    const Integer Index = LookUpIndex(L);
    // A lookup draws its own item, so the text and glyph cases below are for fields without one.
    if (L) {
        L->DrawItem(this, C, 0, State, Align, R, 2, Index, FDisplayStyle);
        return;
    }
    switch (FDisplayStyle) {
        case dsCaption: DrawItemTextGlyph(C, 0, R, State, Align, GetLabelText(), nullptr); break;
        case dsGlyph: DrawItemTextGlyph(C, 0, R, State, Align, String(), FField->GetGlyph()); break;
        case dsCaptionGlyph: DrawItemTextGlyph(C, 0, R, State, Align, GetLabelText(), FField->GetGlyph()); break;
        default: break;
    }
}

// ---- TQVDBEdit ----

BEGIN_CLASS(TQVDBEdit, TCustomNumEdit)
    PROPERTY("QVField", &TQVDBEdit::QVField, &TQVDBEdit::SetQVField)
    PROPERTY("SetFieldDataOnExit", &TQVDBEdit::SetFieldDataOnExit, &TQVDBEdit::SetSetFieldDataOnExit) DEFAULT(false)
    PROPERTY("FieldAlignment", &TQVDBEdit::FieldAlignment, &TQVDBEdit::SetFieldAlignment) DEFAULT(true)
    PROPERTY("FieldDisplayStyle", &TQVDBEdit::FieldDisplayStyle, &TQVDBEdit::SetFieldDisplayStyle) DEFAULT(true)
    PROPERTY("Alignment", &TQVDBEdit::Alignment, &TQVDBEdit::SetAlignment) DEFAULT(taLeftJustify)
    PROPERTY("DisplayStyle", &TQVDBEdit::DisplayStyle, &TQVDBEdit::SetDisplayStyle) DEFAULT(dsCaption)
    PROPERTY("LookUp", &TQVDBEdit::LookUp, &TQVDBEdit::SetLookUp)
    PROPERTY("OnlyLookUpText", &TQVDBEdit::OnlyLookUpText, &TQVDBEdit::SetOnlyLookUpText) DEFAULT(false)
    EVENT("OnPullDown", &TQVDBEdit::OnPullDown)
    EVENT("OnHelp", &TQVDBEdit::OnHelp)
    EVENT("OnGetGlyph", &TQVDBEdit::OnGetGlyph)
    EVENT("OnUpClick", &TQVDBEdit::OnUpClick)
    EVENT("OnDownClick", &TQVDBEdit::OnDownClick)
    EVENT("OnAfterUpDownClick", &TQVDBEdit::OnAfterUpDownClick)
END_CLASS

TQVDBEdit::TQVDBEdit(TComponent* AOwner) : TCustomNumEdit(AOwner) {}

TQVDBEdit::~TQVDBEdit() {
    if (FField) FField->DetachControl(this);
}

void TQVDBEdit::SetQVField(TQVField* Value) {
    if (FField == Value) return;
    Rebind(this, FField, Value);
    Reload();
}

void TQVDBEdit::SetFieldAlignment(bool Value) {
    FFieldAlignment = Value;
    if (Value && FField) SetAlignment(ToAlignment(FField->Alignment()));
}

void TQVDBEdit::SetFieldDisplayStyle(bool Value) {
    FFieldDisplayStyle = Value;
    if (Value && FField) SetDisplayStyle(FField->DisplayStyle());
}

// Shows the field's value afresh and sets the baseline for ChangedByUser. FFormula takes the
// field's full text, while the edit shows the display text without its trailing spaces. During the
// edit's own write it returns at once.
void TQVDBEdit::Reload() {
    if (FUpdating) return;
    if (!FField) {
        FFormula.clear();
        SetText(String());
        SetHelpContext(0);
        SetMaxLength(0);
        Invalidate();
        return;
    }
    FFormula = FField->Text();  // stored as it is, no ShowFormula
    SetText(TrimSpaces(FField->DisplayText()));
    SetCharCase(FField->CharCase());
    // Read back from the control after the character case is set, because later comparisons are
    // made with the control's text and not with the field's.
    FShownText = Text();
    FShownFormula = FFormula;
    ApplyFieldSettings();
}

// Takes over everything but the value, so a full update from the field leaves a text being typed
// alone. It needs FUpdating to be off.
void TQVDBEdit::ApplyFieldSettings() {
    if (FUpdating || !FField) return;
    String H;
    FField->GetHint(H);
    // While the entry is invalid the hint may hold the error text that DoExit put there, so it is
    // replaced only when FValid is set. The colours further down follow the same rule.
    if (!H.isEmpty() && FValid) {
        String T;
        FField->GetHintText(T);
        SetHint(T);
    }
    SetHelpContext(FField->HelpContext());
    SetMaxLength(FField->MaxLength());
    SetReadOnly(FField->ReadOnly());
    SetVisible(FField->Visible());
    SetEnabled(FField->Enabled());
    if (FFieldDisplayStyle) SetDisplayStyle(FField->DisplayStyle());
    if (FFieldDisplayStyle && FValid) {
        if (FField->BackGroundColor() != clFieldNone) SetColor(NearestScreenColor(FField->BackGroundColor()));
        else if (FNormalColor != TColor(0x1FFFFFFF) && FNormalColor >= 0) SetColor(NearestScreenColor(FNormalColor));
        else SetColor(clWindow);
        Font()->SetColor(FField->FontColor() != clFieldNone ? NearestScreenColor(FField->FontColor()) : clWindowText);
    }
    if (FFieldAlignment) SetAlignment(ToAlignment(FField->Alignment()));
    auto* FF = dynamic_cast<TQVFormulaField*>(FField);
    // Kept in a member because entering, leaving, checking and writing back all depend on whether
    // the edit works with a formula or with plain text.
    FFormulaEnabled = FF && FF->FormulaEnabled();
    // A calculated result can become invalid without any typing, so it is checked on each settings
    // refresh, except while loading. The check is silent and shows a failure by colour and hint.
    if (dynamic_cast<TCalculatedField*>(FField) && !IsLoading()) {
        if (CheckValue(false)) RestoreNormalLook();
        else {
            SetColor(GetErrorColor());
            SetShowHint(true);
            SetNumErrorHint();
        }
    }
    Invalidate();
}

// Fetches the current result of a calculated field and does nothing for other fields or for none,
// as the cast then gives null. Both checks below call it first, so they judge the present result
// and not an older text.
void TQVDBEdit::ReloadCalculated() {
    if (!dynamic_cast<TCalculatedField*>(FField)) return;
    SetFormula(FField->Text());
    SetText(TrimSpaces(FField->DisplayText()));
    Invalidate();
}

bool TQVDBEdit::CheckText(bool ShowMessages, Integer MsgId) {
    ReloadCalculated();
    return GetRequired() ? TCustomNumEdit::CheckRequiredText(ShowMessages, MsgId)
                         : TCustomNumEdit::CheckText(ShowMessages, MsgId);
}

// Unlike CheckText, this also asks whether a lookup field takes the text. The lookup test is
// skipped when the first check fails, so one entry does not raise two messages.
bool TQVDBEdit::CheckValue(bool ShowMessages) {
    ReloadCalculated();
    const bool Ok = GetRequired() ? TCustomNumEdit::CheckRequiredText(ShowMessages, 0)
                                  : TCustomNumEdit::CheckText(ShowMessages, 0);
    return Ok && CheckLookUpText(ShowMessages);
}

// The write-back stores the empty value for a lookup text the field does not take, so such a text must
// not pass the dialog's check either.
bool TQVDBEdit::CheckLookUpText(bool ShowMessages) {
    // A blank text passes here; whether it may be blank is decided by the required check that runs
    // before.
    if (!FField || FField->FieldKind() != fkLookUp || IsBlank(Text())) return true;
    {
        // The trial runs with messages off, and the scope ends before the error is shown below, so
        // the user sees a message only when ShowMessages asks for it.
        TMessagesEnabledScope Quiet(false);
        if (FField->CheckText(Text(), true, false) == 0) return true;
    }
    if (ShowMessages) {
        TMessagesEnabledScope Scope(true);
        // The field's own error text has priority; without one, a general message is formatted
        // with the entered text.
        if (IsBlank(GetErrorMsg())) ShowErrorFmt(20042, {Text()});
        else ShowErrorText(GetErrorMsg());
        if (Visible()) FocusControlSafe(this);
    }
    return false;
}

// A text equal to either the shown value or the formula counts as untouched. If the field holds
// 3.14159 and shows 3.14, neither of the two is a change, so the rounded form never replaces the
// full one. String fields are compared exactly: there an added space is a change.
bool TQVDBEdit::ChangedByUser(const String& T) const {
    if (FField && FField->FieldKind() == fkString) return T != FShownText && T != FShownFormula;
    // Other kinds show their values padded: the spaces around them are no change.
    const String S = T.trimmed();
    return S != FShownText.trimmed() && S != FShownFormula.trimmed();
}

String TQVDBEdit::ValueText() {
    // A formula field stores the formula, not its rounded display: that is what must pass the checks.
    if (FFormulaEnabled && !(HandleAllocated() && Focused()) && !IsBlank(FFormula)) return FFormula;
    return Text();
}

// Only what the user changed is written: the text shown for an untouched value may be rounded, and an
// entry that fails its check writes nothing (leaving for Cancel must not empty the object).
void TQVDBEdit::SetFieldData() {
    if (!FField || FUpdating) return;
    // While the edit has the focus, its text is the newest entry. Without the focus a formula edit
    // may show only the rounded result, so FFormula is used.
    const String T = (HandleAllocated() && Focused()) || !FFormulaEnabled ? Text() : FFormula;
    if (!ChangedByUser(T)) return;
    TUpdatingScope Scope(FUpdating);
    const Byte Kind = FField->FieldKind();
    bool Written = true;
    if (Kind == fkString) {
        FField->SetText(T);
    } else if (Kind == fkLookUp) {
        // A blank text is written without a check and clears the value; other texts must first be
        // accepted by the field.
        Written = IsBlank(T) || FField->CheckText(T, false, false) == 0;
        if (Written) FField->SetText(T);
    } else if (auto* FF = dynamic_cast<TQVFormulaField*>(FField)) {
        // A blank entry is written only when the field is not required; other entries must pass
        // the full check, silently.
        Written = IsBlank(T) ? !GetRequired() : CheckValue(false);
        if (Written) {
            FField->SetText(T);
            if (!FF->FormulaEnabled()) {
                // The formula is read back from a field that does not keep formulas. The guard is
                // lowered for SetFormula alone and raised again, so the rest of the write stays
                // protected.
                FUpdating = false;
                SetFormula(FField->Text());
                FUpdating = true;
            }
        }
    } else if (dynamic_cast<TCustomBooleanField*>(FField)) {
        FField->SetText(T);
    }
    // After a refused entry the old baseline stays, so the text still counts as changed and the
    // next write-back tries it again.
    if (Written) {
        // The field's refresh is held off while writing: what is shown now is the object's value.
        FShownText = Text();
        FShownFormula = T;
    }
}

// On entry the formula replaces the rounded display, for instance 3.14159 for 3.14, so the user
// edits the full value.
void TQVDBEdit::DoEnter() {
    TCustomNumEdit::DoEnter();
    if (FFormulaEnabled) SetText(FFormula);
}

void TQVDBEdit::DoExit() {
    // The field's OnCheckText handler is consulted only if the entry is still valid. A refusal
    // does not hold the focus: it clears FValid and shows itself by hint and colour.
    if (FField && FValid && FField->OnCheckText) {
        TMessagesEnabledScope Quiet(false);
        if (FField->CheckText(Text(), false, false) != 0) {
            FValid = false;
            String Msg;
            if (CheckResult) CheckResult->GetText(Msg);
            SetHint(Msg);
            SetColor(GetErrorColor());
            SetShowHint(true);
        }
    }
    // Leaving towards Cancel writes nothing, so a cancelled dialog keeps the old value.
    if (FSetFieldDataOnExit && !FocusGoesToCancel()) {
        // FFormula must be set before SetFieldData, which reads it instead of the text once the
        // edit has lost the focus. Texts for a catalog are stored in upper case.
        FFormula = GetCat() ? Text().toUpper() : Text();
        SetFieldData();
    }
    TCustomNumEdit::DoExit();
    Invalidate();
}

void TQVDBEdit::KeyDown(Word& Key, TShiftState Shift) {
    if (Key == VK_F1) {
        // The key is cleared before the help opens, so F1 is not handled a second time.
        Key = 0;
        Help();
        return;
    }
    TCustomNumEdit::KeyDown(Key, Shift);
}

// The field gets the first chance; the inherited help runs when there is no field or the field
// declines. PullDown works the same way.
void TQVDBEdit::Help() {
    if (FField && FField->Help(this, Text(), GetSetTextProc())) return;
    TCustomNumEdit::Help();
}

void TQVDBEdit::PullDown(Integer X, Integer Y, Integer W, Integer H) {
    if (ReadOnly()) return;
    if (CanFocus()) SetFocus();
    // Lets the messages caused by the focus change run first, so the text passed to the pull-down
    // is the one shown after entering, such as the formula.
    if (Application) Application->ProcessMessages();
    if (FField && FField->PullDown(this, Text(), X, Y, W, H, GetSetTextProc())) return;
    TCustomNumEdit::PullDown(X, Y, W, H);
}

String TQVDBEdit::GetErrorMsg() { return FField ? FField->ErrorMsg() : String(); }
TColor TQVDBEdit::GetErrorColor() { return FField ? FField->ErrorColor() : clRed; }
TBtnStyle TQVDBEdit::GetBtnStyle() { return FField ? FField->BtnStyle() : btnsNo; }

void TQVDBEdit::GetBoolTexts(String Texts[2]) {
    // The slots are passed in reverse: the first text from BooleanTexts goes to index 1 and the
    // second to index 0.
    if (FField && IsBoolKind(FField->FieldKind())) FField->BooleanTexts(Texts[1], Texts[0]);
    else TCustomNumEdit::GetBoolTexts(Texts);
}

// A lookup of the field takes precedence over the one set on the edit itself.
TCustomLookUp* TQVDBEdit::GetLookUp() {
    if (FField && FField->LookUp()) return FField->LookUp();
    return FLookUp;
}

TCatalogBase* TQVDBEdit::GetCat() { return FField ? FField->GetCat() : nullptr; }

// A field that is neither integer nor float, or no field at all, gives a step of 1.
double TQVDBEdit::GetIncrement() {
    if (auto* I = dynamic_cast<TQVIntegerField0*>(FField)) return double(I->Increment());
    if (auto* F = dynamic_cast<TCustomFloatField*>(FField)) return F->Increment();
    return 1.0;
}

// Tries the sources in a fixed order: the OnGetGlyph handler, the catalog, the lookup item that
// the typed text names, and last the field's glyph. A handler that clears UseDefault has the final
// word, even with a null glyph.
TBitmap* TQVDBEdit::GetGlyph() {
    TBitmap* G = nullptr;
    bool UseDefault = true;
    OnGetGlyph(this, G, UseDefault);
    if (!UseDefault) return G;
    if (!FField) return nullptr;
    if (TCatalogBase* Cat = FField->GetCat()) return Cat->GetItemTypeGlyph(Text());
    if (TCustomLookUp* L = FField->LookUp()) {
        Integer I = -1;
        // The typed text is matched against the same part of the item that the lookup returns as
        // text: caption, hint, Id or Id string.
        switch (FField->LookUpReturnStr()) {
            case rsCaption: I = L->IndexOfCaption(Text()); break;
            case rsHint: I = L->IndexOfHint(Text()); break;
            case rsId: {
                Integer Id = 0;
                TMessagesEnabledScope Quiet(false);
                if (EvaluateInt(Text(), Id)) I = L->IndexOfId(Id);
                break;
            }
            case rsIdStr: I = L->IndexOfIdStr(Text()); break;
        }
        if (I >= 0)
            if (TCustomLookUpItem* It = L->GetItem(I))
                if (TBitmap* B = It->GetGlyph()) return B;
    }
    return FField->GetGlyph();
}

String TQVDBEdit::GetDisplayText() {
    if (FField && FFormulaEnabled) return FFormula.trimmed().isEmpty() ? FField->DisplayText() : FFormula;
    return Text();
}

// ---- TQVDBMemo ----

BEGIN_CLASS(TQVDBMemo, TQVCustomMemo)
    PROPERTY("QVField", &TQVDBMemo::QVField, &TQVDBMemo::SetQVField)
    PROPERTY("SetFieldDataOnExit", &TQVDBMemo::SetFieldDataOnExit, &TQVDBMemo::SetSetFieldDataOnExit) DEFAULT(false)
    PROPERTY("FieldAlignment", &TQVDBMemo::FieldAlignment, &TQVDBMemo::SetFieldAlignment) DEFAULT(true)
    PROPERTY("FieldDisplayStyle", &TQVDBMemo::FieldDisplayStyle, &TQVDBMemo::SetFieldDisplayStyle) DEFAULT(true)
END_CLASS

TQVDBMemo::TQVDBMemo(TComponent* AOwner) : TQVCustomMemo(AOwner) {}

TQVDBMemo::~TQVDBMemo() {
    if (FField) FField->DetachControl(this);
}

void TQVDBMemo::SetQVField(TQVField* Value) {
    if (FField == Value) return;
    Rebind(this, FField, Value);
    Reload();
}

// Works like the edit's Reload but shows the field's text whole, without trimming and without a
// formula.
void TQVDBMemo::Reload() {
    if (FUpdating) return;
    if (!FField) {
        Lines()->Clear();
        SetHelpContext(0);
        SetMaxLength(0);
        Invalidate();
        return;
    }
    Lines()->SetText(FField->Text());
    SetCharCase(FField->CharCase());
    // Taken from the lines and not from the field, because the lines may join the text with other
    // line breaks than it came with.
    FShownText = Lines()->Text();
    ApplyFieldSettings();
}

void TQVDBMemo::SetFieldAlignment(bool Value) {
    FFieldAlignment = Value;
    if (Value && FField) SetAlignment(ToAlignment(FField->Alignment()));
}

void TQVDBMemo::SetFieldDisplayStyle(bool Value) {
    FFieldDisplayStyle = Value;
    Invalidate();
}

// The memo keeps no error colour, so without a field colour the background goes straight back to
// clWindow.
void TQVDBMemo::ApplyFieldSettings() {
    if (FUpdating || !FField) return;
    ApplyFieldBasics(this, FField);
    SetMaxLength(FField->MaxLength());
    SetReadOnly(FField->ReadOnly());
    if (FFieldDisplayStyle) {
        SetColor(FField->BackGroundColor() != clFieldNone ? NearestScreenColor(FField->BackGroundColor()) : clWindow);
        Font()->SetColor(FField->FontColor() != clFieldNone ? NearestScreenColor(FField->FontColor()) : clWindowText);
    }
    if (FFieldAlignment) SetAlignment(ToAlignment(FField->Alignment()));
}

// The lines come back joined with CR LF: an untouched text with other line breaks is not written over.
void TQVDBMemo::SetFieldData() {
    if (!FField || FUpdating) return;
    const String T = Lines()->Text();
    if (T == FShownText) return;
    {
        TUpdatingScope Scope(FUpdating);
        FField->SetText(T);
    }
    // Moves the baseline on, so a second write-back without further typing does nothing.
    FShownText = T;
}

void TQVDBMemo::DoExit() {
    if (FSetFieldDataOnExit && !FocusGoesToCancel()) SetFieldData();
    TQVCustomMemo::DoExit();
}

// ---- Check boxes ----

BEGIN_CLASS(TQVCustomCheckBox, TCustomCheckBox)
END_CLASS

BEGIN_MESSAGE_MAP(TQVCustomCheckBox, TCustomCheckBox)
END_MESSAGE_MAP

BEGIN_CLASS(TQVCheckBox, TQVCustomCheckBox)
    PROPERTY("ReadOnly", &TQVCheckBox::ReadOnly, &TQVCheckBox::SetReadOnly) DEFAULT(false)
END_CLASS

TQVCustomCheckBox::TQVCustomCheckBox(TComponent* AOwner) : TCustomCheckBox(AOwner) {}

// Read-only blocks toggling, while SetChecked can still change the box, which is how a field's
// value reaches a read-only one.
void TQVCustomCheckBox::Toggle() {
    if (!FReadOnly) TCustomCheckBox::Toggle();
}

void TQVCustomCheckBox::KeyDown(Word& Key, TShiftState Shift) {
    if (Key == VK_F1) {
        HandleHintHelpKey(this, Key);
        Key = 0;
        return;
    }
    TCustomCheckBox::KeyDown(Key, Shift);
}

// Binds to boolean fields only. It shows the value and writes it back, but does not override the
// validation part of the field link as the edit and the memo do.
BEGIN_CLASS(TQVDBCheckBox, TQVCustomCheckBox)
    PROPERTY("QVField", &TQVDBCheckBox::QVField, &TQVDBCheckBox::SetQVField)
    PROPERTY("SetFieldDataAfterClick", &TQVDBCheckBox::SetFieldDataAfterClick,
             &TQVDBCheckBox::SetSetFieldDataAfterClick) DEFAULT(false)
END_CLASS

TQVDBCheckBox::TQVDBCheckBox(TComponent* AOwner) : TQVCustomCheckBox(AOwner) {}

TQVDBCheckBox::~TQVDBCheckBox() {
    if (FField) FField->DetachControl(this);
}

void TQVDBCheckBox::SetQVField(TCustomBooleanField* Value) {
    if (FField == Value) return;
    Rebind(this, FField, Value);
    Reload();
}

void TQVDBCheckBox::Reload() {
    if (FUpdating) return;
    {
        // Showing the value is no click of the user: nothing is written back.
        TUpdatingScope Scope(FUpdating);
        SetChecked(FField ? FField->GetAsBoolean() : false);
    }
    if (!FField) {
        SetCaption(String());
        SetHelpContext(0);
        return;
    }
    // Called after the scope above has ended, since ApplyFieldSettings returns at once while
    // FUpdating is set.
    ApplyFieldSettings();
}

void TQVDBCheckBox::ApplyFieldSettings() {
    if (FUpdating || !FField) return;
    SetCaption(FField->Caption());
    ApplyFieldBasics(this, FField);
    SetReadOnly(FField->ReadOnly());
    if (FField->BackGroundColor() != clFieldNone) SetColor(NearestScreenColor(FField->BackGroundColor()));
}

// No comparison with the shown value is made here: the state is written each time, and the guard
// keeps the field's answering refresh from setting the box again.
void TQVDBCheckBox::SetFieldData() {
    if (!FField || FUpdating) return;
    TUpdatingScope Scope(FUpdating);
    FField->SetAsBoolean(Checked());
}

void TQVDBCheckBox::Click() {
    // Written before OnClick, so handlers see the new value in the field.
    if (FAfterClick && !FUpdating) SetFieldData();
    TQVCustomCheckBox::Click();
}
