/*
 * Implements the fields of a record: each holds settings for caption, look, lookup, catalogue and
 * checks, while the value itself is left to virtual accessors that descendants override. Text goes
 * out through GetText, GetDisplayText or GetTabText and comes in through SetText, with event
 * handlers able to replace the standard conversion. A field keeps a list of attached controls and
 * refreshes them through UpdateControls, where true stands for changed settings and false for a
 * changed value. Catalogue, lookup, source field and controls are not owned, so each link is
 * paired with a free notification that clears it when the other side dies. Settings can also be
 * copied from a source field, chosen by option sets.
 */
#include "components/Fields.h"

#include "components/LookUps.h"
#include "components/Records.h"
#include "objects/ObjStream.h"
#include "objects/tools/Checks.h"
#include "objects/tools/Evaluator.h"
#include "objects/tools/Settings.h"
#include "platform/core/Collation.h"
#include "platform/core/Filer.h"
#include "platform/core/StringTable.h"
#include "platform/controls/StdCtrls.h"
#include "platform/forms/Controls.h"

#include <algorithm>
#include <cmath>

// ---- TQVField0 ----

IMPLEMENT_CLASS(TQVField0, TComponent)

TQVField0::~TQVField0() = default;

// Moves the field by DetachField and AttachField and does not write FRecord itself. The old record
// is left before the new one is entered, so the field is never listed in two.
void TQVField0::SetRecord(TQVDBRecord* Value) {
    if (FRecord == Value) return;
    auto* Self = dynamic_cast<TCustomQVField*>(this);
    if (!Self) return;
    if (FRecord) FRecord->DetachField(Self);
    if (Value) Value->AttachField(Self);
}

void TQVField0::ChangeName(const String& NewName) {
    inherited::ChangeName(NewName);
    // The record is told only after the inherited call, when the new name already holds.
    if (FRecord) FRecord->FieldRenamed();
}

// Gives -1 without a record. The cast away from const serves only the search by pointer.
Integer TQVField0::GetIndex() const {
    return FRecord ? FRecord->IndexOfField(const_cast<TCustomQVField*>(static_cast<const TCustomQVField*>(this))) : -1;
}

TComponent* TQVField0::GetParentComponent() const { return FRecord; }

// While a form is streamed the record acts as the parent. A parent of another class is ignored,
// and the field keeps the record it had.
void TQVField0::SetParentComponent(TComponent* Value) {
    if (auto* R = dynamic_cast<TQVDBRecord*>(Value)) SetRecord(R);
}

void TQVField0::ReadState(TReader* Reader) {
    inherited::ReadState(Reader);
    if (auto* R = dynamic_cast<TQVDBRecord*>(Reader->Parent())) SetRecord(R);
}

// ---- TCustomQVField ----

IMPLEMENT_CLASS(TCustomQVField, TQVField0)

TCustomQVField::TCustomQVField(TComponent* AOwner) : TQVField0(AOwner) {}

// Unhooks the field from both directions: from what it refers to and from what refers to it. The
// record comes last.
TCustomQVField::~TCustomQVField() {
    if (FCat) {
        FCat->RemoveLinkedField(this);
        FCat->RemoveFreeNotification(this);
        FCat = nullptr;
    }
    // Every control drops the field through its own setter, whatever its class.
    while (!FControls.empty()) {
        TComponent* C = FControls.back();
        // The control leaves the list before it is told, so when its setter calls DetachControl
        // the search finds nothing and returns. Each pass removes one entry, which also ends the
        // loop.
        FControls.pop_back();
        C->RemoveFreeNotification(this);
        if (auto* Link = dynamic_cast<TFieldControlLink*>(C)) Link->FieldDropped();
    }
    SetComponentRef(FLookUp, nullptr);
    SetComponentRef(FSourceField, nullptr);
    if (Record()) Record()->DetachField(this);
}

// T is deduced from the slot alone, because type_identity_t blocks deduction from the value. That
// is what lets a plain nullptr be passed. The old target is released from notification before the
// new one is registered.
template <class T>
void TCustomQVField::SetComponentRef(T*& Slot, std::type_identity_t<T>* Value) {
    if (Slot == Value) return;
    if (Slot) Slot->RemoveFreeNotification(this);
    Slot = Value;
    if (Slot) Slot->FreeNotification(this);
}

// The component is being destroyed, so its pointer is only compared and dropped. No setter runs,
// and the attached controls are not refreshed from here.
void TCustomQVField::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FCat) FCat = nullptr;
    if (AComponent == FSourceField) FSourceField = nullptr;
    if (AComponent == FLookUp) FLookUp = nullptr;
    std::erase(FControls, AComponent);
}

TObject* TCustomQVField::GetLinkObject() const { return Record() ? Record()->LinkObject() : nullptr; }

// ---- Base value slots: the kind does not hold such a value ----

void TCustomQVField::TypeError(const char* TypeWord) const { ShowErrorFmt(msgNotOfType, {TypeWord}); }

// The typed accessors of the base report an error and then give back an empty value. A descendant
// overrides those its kind can really serve.
TValue TCustomQVField::GetAsVariant() {
    TypeError("Variant");
    return TValue();
}
void TCustomQVField::SetAsBoolean(bool) { TypeError("Boolean"); }
void TCustomQVField::SetAsBooleanExt(ShortInt) { TypeError("BooleanExt"); }
void TCustomQVField::SetAsFloat(double) { TypeError("Float"); }
void TCustomQVField::SetAsInteger(Integer) { TypeError("Integer"); }
void TCustomQVField::SetAsWord(Word) { TypeError("Word"); }
void TCustomQVField::SetAsByte(Byte) { TypeError("Byte"); }
void TCustomQVField::SetAsString(const String&) { TypeError("String"); }
void TCustomQVField::AssignVariant(const TValue&) { TypeError("Variant"); }
// The base holds no value and so counts as empty, which makes Clear return before it reaches
// SetAsString.
bool TCustomQVField::IsEmpty() { return true; }
bool TCustomQVField::GetAsBoolean() {
    TypeError("Boolean");
    return false;
}
ShortInt TCustomQVField::GetAsBooleanExt() {
    TypeError("BooleanExt");
    return -1;
}
double TCustomQVField::GetAsFloat() {
    TypeError("Double");
    return EmptyFloat;
}
Integer TCustomQVField::GetAsInteger() {
    TypeError("Integer");
    return EmptyInt;
}
Word TCustomQVField::GetAsWord() {
    TypeError("Word");
    return EmptyWord;
}
Byte TCustomQVField::GetAsByte() {
    TypeError("Byte");
    return EmptyByte;
}
String TCustomQVField::GetAsString() {
    TypeError("String");
    return String();
}
// A kind without formulas accepts any text as calculated, so callers need not ask for the kind
// first.
bool TCustomQVField::CalcFormula(const String&) { return true; }

void TCustomQVField::SetAsVariant(const TValue& Value) {
    // Null is an ordinary way to empty the field and must not reach AssignVariant. Only conversion
    // errors become a message with the caption; other exceptions pass through.
    if (Value.IsNull()) {
        Clear();
        return;
    }
    try {
        AssignVariant(Value);
    } catch (const EVariantError&) {
        ShowErrorFmt(msgInvalidVariant, {FCaption});
    }
}

// A field that is already empty is left alone, so neither its value nor its controls are touched.
void TCustomQVField::Clear() {
    if (IsEmpty()) return;
    SetAsString(String());
    UpdateControls(false);
}

// ---- Stream and registry base forms: the text ----

namespace {
// The object stream reads past the end silently; a record stream that ends early is an error.
void Need(TObjectStream& Stream, int64_t Count) {
    // Compares the bytes left with the bytes wanted. Without an underlying stream there is nothing
    // to measure, and the check is skipped.
    TStream* S = Stream.Stream();
    if (S && S->Size() - S->Position() < Count) throw EReadError(QStringLiteral("Record stream ends early"));
}
}  // namespace

// The kind byte comes first, because LoadValueFromStream chooses by it how many bytes to read and
// which setter to call.
void TCustomQVField::SaveValueToStream(TObjectStream& Stream) {
    Stream.WriteByte(fkString);
    Stream.WriteString(Text());
}

// Reads by the stored tag and not by the kind of this field, so data saved by another kind arrives
// through the matching setter, which converts it or reports a type error. Each size is checked
// before the read.
void TCustomQVField::LoadValueFromStream(TObjectStream& Stream) {
    Need(Stream, 1);
    const Byte Tag = Stream.ReadByte();
    switch (Tag) {
        case 1: {
            Need(Stream, 2);
            // The length is taken as unsigned: 40000 is read as the small integer -25536 and
            // becomes 40000 again by the cast.
            const Word Length = Word(Stream.ReadSmallInt());
            Need(Stream, Length);
            // ReadString reads the length itself, so the position goes back over the two bytes
            // that were only looked at for the check.
            Stream.SetPosition(Stream.GetPosition() - 2);
            SetAsString(Stream.ReadString());
            break;
        }
        case 3:
        case 8:
        case 9:
        case 11:
            Need(Stream, 4);
            SetAsInteger(Stream.ReadInteger());
            break;
        case 4:
            Need(Stream, 2);
            SetAsWord(Word(Stream.ReadSmallInt()));
            break;
        case 5:
            Need(Stream, 1);
            SetAsByte(Stream.ReadByte());
            break;
        case 6:
            Need(Stream, 1);
            SetAsBoolean(Stream.ReadByte() != 0);
            break;
        case 7: {
            Need(Stream, 8);
            const double V = Stream.ReadDouble();
            // Values are finite numbers or the empty value; anything else is damaged data.
            if (!std::isfinite(V)) throw EReadError(QStringLiteral("Record stream holds no number for %1").arg(Name()));
            SetAsFloat(V);
            break;
        }
        case 12:
            Need(Stream, 1);
            SetAsBooleanExt(Stream.ReadShortInt());
            break;
        default: break;  // no payload
    }
}

void TCustomQVField::SaveToRegistry(const String& Path, Byte Store) {
    WriteSettingString(Text(), Path + QLatin1Char('\\') + Name(), QStringLiteral("F"), Store);
}

void TCustomQVField::LoadFromRegistry(const String& Path, Byte Store) {
    // The current text is the default of the read, so a setting that is missing leaves the field
    // with the value it has.
    SetAsString(ReadSettingString(Path + QLatin1Char('\\') + Name(), QStringLiteral("F"), Store, Text()));
}

// ---- Text ----

String TCustomQVField::PadText(const String& Text, Integer Width) const {
    // Alignment names where the text stands, so left alignment adds the filling at the right, and
    // right alignment adds it at the left.
    String R;
    switch (FAlignment) {
        case taxLeftJustify: PadRightStr(Text, Width, R); break;
        case taxRightJustify: PadLeftStr(Text, Width, R); break;
        case taxCenter: CenterStr(Text, Width, R); break;
        case taxNoJustify: PadRightRaw(Text, Width, R); break;
    }
    return R;
}

TAlignment TCustomQVField::AlignmentExToAlignment(TAlignmentEx Value, TAlignment Default) {
    switch (Value) {
        case taxLeftJustify:
        case taxNoJustify: return taLeftJustify;
        case taxRightJustify: return taRightJustify;
        case taxCenter: return taCenter;
    }
    // Reached only by a number outside the enumeration, for example one cast from stored data.
    return Default;
}

void TCustomQVField::FormatText(String& Text, bool Pad) {
    Text = GetAsString();
    // A display length of 0 means no padding, even when it is asked for.
    if (Pad && FDisplayLength > 0) Text = PadText(Text, FDisplayLength);
}

// Gives the text for editing, so it is not padded, and for numeric kinds it also loses its outer
// spaces. The handler's third argument is false here and true for display text.
void TCustomQVField::GetText(String& Text) {
    Text.clear();
    // The flag starts as false, so a handler that only fills in the text replaces the standard
    // one. It has to set the flag to get the standard text, and whatever it wrote is then thrown
    // away.
    bool UseDefault = false;
    if (OnGetText) {
        OnGetText(this, Text, false, UseDefault);
        if (!UseDefault) return;
        Text.clear();
    }
    FormatText(Text, false);
    if (IsNumericFieldKind(FFieldKind)) TrimSpaces(Text);
}

void TCustomQVField::GetDisplayText(String& Text) {
    Text.clear();
    bool UseDefault = false;
    if (OnGetText) {
        OnGetText(this, Text, true, UseDefault);
        if (!UseDefault) {
            // The handler's text does not pass through FormatText, so its padding is done here.
            if (FDisplayLength > 0) Text = PadText(Text, FDisplayLength);
            return;
        }
        Text.clear();
    }
    FormatText(Text, true);
}

void TCustomQVField::GetTabText(String& Text) {
    Text.clear();
    bool UseDefault = false;
    const Integer Width = TabDisplayLength();
    bool Done = false;
    if (OnGetText) {
        OnGetText(this, Text, true, UseDefault);
        if (!UseDefault) {
            if (Width > 0) Text = PadText(Text, Width);
            Done = true;
        } else {
            Text.clear();
        }
    }
    if (!Done) {
        FormatText(Text, true);
        // FormatText has already padded to the display length, and the table width is applied on
        // top. With lengths 8 and 12, the text "abc" first becomes 8 characters wide and then 12.
        if (Width > 0) Text = PadText(Text, Width);
    }
    // Table cells take a leading "%" as a format code.
    if (Text.startsWith(QLatin1Char('%'))) Text.prepend(QStringLiteral("%%"));
}

// Entry point for typed text. With a catalogue the outer spaces are dropped first, so that they
// cannot spoil a search for the symbol.
void TCustomQVField::SetText(const String& Text) {
    String T = Text;
    if (GetCat()) TrimSpaces(T);
    if (OnSetText) {
        // The handler sees the text in its final case. The standard path below starts from T
        // instead, since SetTextWithCase converts the case itself.
        String Cased = T;
        if (FCharCase == ecUpperCase) Cased = AnsiUpperCase(Cased);
        else if (FCharCase == ecLowerCase) Cased = AnsiLowerCase(Cased);
        bool UseDefault = false;
        OnSetText(this, Cased, UseDefault);
        // Here the handler has dealt with the text, including any storing, and the field does
        // nothing more.
        if (!UseDefault) return;
    }
    SetTextWithCase(T);
}

void TCustomQVField::SetTextWithCase(const String& Text) {
    if (FCharCase == ecUpperCase) SetAsString(AnsiUpperCase(Text));
    else if (FCharCase == ecLowerCase) SetAsString(AnsiLowerCase(Text));
    else SetAsString(Text);
}

void TCustomQVField::GetHint(String& Text) const { Text = Hint(); }

void TCustomQVField::GetHintText(String& Text) const {
    // A hint that equals the caption is stored as empty, so this is where the caption stands in
    // for it.
    if (IsBlank(FHint)) Text = FCaption;
    else StripAmpersands(FHint, Text);
}

// The catalogue behind the lookup wins, and the field's own one counts only when there is no
// lookup or the lookup has none.
TCatalogBase* TCustomQVField::GetCat() const {
    if (FLookUp)
        if (TCatalogBase* C = FLookUp->GetCatalog()) return C;
    return FCat;
}

// The link is kept on both sides, so the old catalogue must forget the field before the slot
// changes. The comparison uses FCat and not GetCat, which could answer with the lookup's
// catalogue.
void TCustomQVField::SetCat(TCatalogBase* Value) {
    if (FCat == Value) return;
    if (FCat) FCat->RemoveLinkedField(this);
    SetComponentRef(FCat, Value);
    if (FCat) FCat->AddLinkedField(this);
}

// Turns a position in the lookup into the kind of text this field works with. Without a lookup, or
// with a position outside 0 to count - 1, the text is empty.
String TCustomQVField::LookUpItemText(Integer Index) const {
    if (!FLookUp || Index < 0 || Index >= FLookUp->GetCount()) return String();
    TCustomLookUpItem* Item = FLookUp->GetItem(Index);
    if (!Item) return String();
    switch (FLookUpReturnStr) {
        case rsCaption: return Item->GetCaption();
        case rsHint: return Item->GetHint();
        case rsId: return QString::number(Item->GetId());
        case rsIdStr: return Item->GetIdStr();
    }
    return String();
}

// The reverse of LookUpItemText: finds the position of a text, with -1 for not found.
Integer TCustomQVField::IndexOfText(const String& Text) const {
    if (!FLookUp) return -1;
    switch (FLookUpReturnStr) {
        case rsCaption: return FLookUp->IndexOfCaption(Text);
        case rsHint: return FLookUp->IndexOfHint(Text);
        case rsId: {
            // The text may be half typed or no number at all. Messages are off in this block, so
            // such input quietly gives -1.
            TMessagesEnabledScope Quiet(false);
            Integer Id = 0;
            if (IsBlank(Text) || !EvaluateInt(Text, Id)) return -1;
            return FLookUp->IndexOfId(Id);
        }
        case rsIdStr: return FLookUp->IndexOfIdStr(Text);
    }
    return -1;
}

// ---- Validation ----

void TCustomQVField::FillCheckResult(Byte Kind, const String& Text) {
    if (CheckResult->Kind() != Kind) CheckResult->SetKind(Kind);
    CheckResult->ValueType = FFieldKind;
    CheckResult->InputText = Text;
    CheckResult->Min = GetMinValue();
    CheckResult->Max = GetMaxValue();
    CheckResult->UnitText = FUnits;
}

// Asks only the handler; 0 means that the text passes. A result other than 0 becomes the kind
// stored in CheckResult, which is cleared first so that no earlier error shows through.
Byte TCustomQVField::CheckText(const String& Text, bool ValidateStrict, bool ShowErrMsg) {
    CheckResult->Clear();
    if (!OnCheckText) return 0;
    Byte Result = 0;
    bool UseDefault = false;
    String T = Text;
    // The handler checks the trimmed text, as SetText would store it, while CheckResult keeps the
    // text exactly as it was entered.
    if (GetCat()) TrimSpaces(T);
    OnCheckText(this, ShowErrMsg, ValidateStrict, T, Result, UseDefault);
    if (UseDefault) {
        CheckResult->Clear();
        return 0;
    }
    if (Result != 0) {
        if (CheckResult->Kind() != Result) CheckResult->SetKind(Result);
        CheckResult->ValueType = FFieldKind;
        CheckResult->InputText = Text;
    }
    return Result;
}

// A blank text fails at once, without asking the handler and without looking at FRequired, so the
// caller decides whether the field is required. Other texts go on to CheckText in strict mode.
Byte TCustomQVField::CheckRequiredText(const String& Text, bool ShowErrMsg) {
    if (!IsBlank(Text)) return CheckText(Text, true, ShowErrMsg);
    CheckResult->Clear();
    CheckResult->SetKind(ckRequired);
    CheckResult->ValueType = FFieldKind;
    CheckResult->InputText = Text;
    if (ShowErrMsg) CheckResult->ShowError();
    return ckRequired;
}

// ---- Help and pull-down ----

bool TCustomQVField::Help(TControl* Control, const String& Text, const TSetTextEvent& OnSetText) {
    // While the field helps, the control's help context is -1, so that no help file opens for the same
    // F1; the previous context comes back afterwards (it stayed -1 for good before, and with it every
    // control below lost its help).
    TControl* Target = nullptr;
    Integer SavedContext = 0;
    if (Control && Control->Is<TWinControl>()) {
        // Climbs to the nearest control that has a help context, or to the topmost parent, and
        // changes the context there, not necessarily on the control itself.
        Target = Control;
        while (Target->HelpContext() == 0 && Target->Parent()) Target = Target->Parent();
        SavedContext = Target->HelpContext();
        Target->SetHelpContext(-1);
    }
    // The destructor puts the context back on every way out, also when a handler or a dialog
    // throws. With a null control it does nothing.
    struct TRestore {
        TControl* C;
        Integer Saved;
        ~TRestore() {
            if (C) C->SetHelpContext(Saved);
        }
    } Restore{Target, SavedContext};

    // The first source that applies wins: handler, catalogue, read-only hint, lookup, boolean
    // list, then plain hint. The result is false only when it comes down to a hint and that is
    // blank.
    bool Result = true;
    String HintText;
    GetHint(HintText);
    if (OnHelp) {
        OnHelp(Control, OnSetText, Text);
    } else if (TCatalogBase* C = GetCat()) {
        // A read-only field may show the symbol but not choose another. A writable one without a
        // callback does nothing, yet the request still counts as handled.
        if (FReadOnly) {
            C->ViewSymbol(Text);
        } else if (OnSetText) {
            String Chosen;
            if (C->SelectSymbol(Text, Chosen)) OnSetText(Control, Chosen);
        }
    } else if (FReadOnly) {
        if (IsBlank(HintText)) Result = false;
        else ShowControlHintHelp(Control);
    } else if (FLookUp) {
        FLookUp->PullDown(Control, FLookUpReturnStr, OnSetText);
    } else if (FFieldKind == fkBoolean || FFieldKind == fkBooleanExt) {
        if (TLookUpPopupService* S = LookUpPopupService()) {
            // The texts of a boolean field: index 1 true, index 0 false (TextFields.cpp).
            String True, False;
            BooleanTexts(True, False);
            S->PullDownBoolean(Control, True, False, OnSetText);
        }
    } else if (IsBlank(HintText)) {
        Result = false;
    } else {
        ShowControlHintHelp(Control);
    }
    // Done only when help was given. After a result of false, the following help message takes its
    // usual way.
    if (Result) SuppressNextHelpMessage();
    return Result;
}

bool TCustomQVField::PullDown(TControl* Control, const String& Text, Integer X, Integer Y, Integer W, Integer H,
                              const TSetTextEvent& OnSetText) {
    if (OnPullDown) {
        OnPullDown(Control, OnSetText, Text, X, Y, W, H);
        return true;
    }
    // The lookup comes before the catalogue here, the other way round from Help. A lookup that
    // brings its own catalogue therefore drops down its list here, while Help opens the catalogue.
    // A read-only field skips this step and can still view the symbol.
    if (FLookUp && !FReadOnly) {
        FLookUp->PullDown(Control, FLookUpReturnStr, OnSetText);
        return true;
    }
    TCatalogBase* C = GetCat();
    if (C) {
        if (FReadOnly) {
            C->ViewSymbol(Text);
        } else if (OnSetText) {
            String Chosen;
            if (C->SelectSymbol(Text, Chosen)) OnSetText(Control, Chosen);
        }
        return true;
    }
    const bool IsBool = FFieldKind == fkBoolean || FFieldKind == fkBooleanExt;
    // A string field opens the text editor even when read-only, because the editor is told so and
    // can still show the text.
    if (FFieldKind == fkString) {
        if (TTextEditorService* S = TextEditorService()) S->ShowTextEditor(Control, Text, FMultyLine, FReadOnly, FMaxLength, OnSetText);
        return true;
    }
    if (FReadOnly) {
        String HintText;
        GetHint(HintText);
        if (IsBlank(HintText)) return false;
        ShowControlHintHelp(Control);
        return true;
    }
    if (IsBool) {
        if (TLookUpPopupService* S = LookUpPopupService()) {
            String True, False;
            BooleanTexts(True, False);
            S->PullDownBoolean(Control, True, False, OnSetText);
        }
        return true;
    }
    // Only writable fields that are neither string nor boolean and have no lookup or catalogue get
    // here, so Help can offer only its handler or the hint.
    return Help(Control, Text, OnSetText);
}

void TCustomQVField::BooleanTexts(String& TrueText, String& FalseText) {
    TrueText = LoadStr(msgTrueText);
    FalseText = LoadStr(msgFalseText);
}

// ---- Controls ----

void TCustomQVField::AttachControl(TComponent* Control) {
    // A control is listed once however often it is attached, so a single detach is enough to
    // remove it.
    if (!Control || std::find(FControls.begin(), FControls.end(), Control) != FControls.end()) return;
    FControls.push_back(Control);
    Control->FreeNotification(this);
}

// An unknown control is ignored. The destructor relies on this, as controls call back after they
// have already been taken off the list.
void TCustomQVField::DetachControl(TComponent* Control) {
    auto It = std::find(FControls.begin(), FControls.end(), Control);
    if (It == FControls.end()) return;
    FControls.erase(It);
    Control->RemoveFreeNotification(this);
}

void TCustomQVField::UpdateControls(bool Full) {
    // The loop runs over a copy, because a control may attach or detach while it updates, which
    // would invalidate iterators of the real list. A control must not be freed during the pass,
    // since the copy would still hold its pointer.
    const std::vector<TComponent*> Copy = FControls;
    for (TComponent* C : Copy)
        if (auto* Link = dynamic_cast<TFieldControlLink*>(C)) Link->FieldUpdate(Full);
}

// Stops at the first control that fails, so the user sees one message and not a series. Controls
// that do not validate are passed over.
bool TCustomQVField::CheckControls(bool ShowErrMsg) {
    const std::vector<TComponent*> Copy = FControls;
    for (TComponent* C : Copy) {
        auto* Link = dynamic_cast<TFieldControlLink*>(C);
        if (Link && Link->FieldValidates() && !Link->FieldCheck(ShowErrMsg)) return false;
    }
    return true;
}

// Collects the pending input of the controls that write back. A read-only field takes nothing from
// them.
void TCustomQVField::SetFieldData() {
    if (FReadOnly) return;
    const std::vector<TComponent*> Copy = FControls;
    for (TComponent* C : Copy) {
        auto* Link = dynamic_cast<TFieldControlLink*>(C);
        if (Link && Link->FieldWritesBack()) Link->FieldWriteBack();
    }
}

void TCustomQVField::Changed() {
    // Values set while the component is being loaded are not changes by the user or the program,
    // so no event is raised.
    if (!IsLoading()) OnChange(this);
}

bool TCustomQVField::CalcFormulaAndNotify(const String& Text) {
    const bool Result = CalcFormula(Text);
    // Runs also when the formula failed, so dependants are told in both cases and the result only
    // informs the caller.
    ValueChanged();
    return Result;
}

bool FocusGoesToCancel() {
    // A focused window that is no button, or none of this program's controls, gives null from the
    // cast and so false. A button counts when it is the cancel button or closes its form with
    // mrCancel.
    auto* B = dynamic_cast<TButton*>(TWinControl::FindControl(GetFocus()));
    return B && (B->Cancel() || B->ModalResult() == mrCancel);
}

// ---- Glyph ----

TBitmap* TCustomQVField::GetGlyph() {
    if (OnGetGlyph) {
        TBitmap* Glyph = nullptr;
        bool UseDefault = false;
        OnGetGlyph(this, Glyph, UseDefault);
        // A null glyph from the handler is a valid answer meaning no picture. Only the flag leads
        // on to the catalogue and the lookup.
        if (!UseDefault) return Glyph;
    }
    if (TCatalogBase* C = GetCat()) return C->GetItemTypeGlyph(Text());
    if (FLookUp) {
        Integer Index = -1;
        if (FFieldKind == fkLookUp) {
            const Integer V = GetAsInteger();
            // In vmItemIndex mode the value is already the position. Otherwise it is an id that
            // has to be searched: a value of 7 means the eighth item in the first case and the
            // item with id 7 in the second.
            Index = FValueMode == vmItemIndex ? V : FLookUp->IndexOfId(V);
        } else {
            switch (FLookUpReturnStr) {
                case rsCaption: Index = FLookUp->IndexOfCaption(Text()); break;
                case rsHint: Index = FLookUp->IndexOfHint(Text()); break;
                case rsId: Index = FLookUp->IndexOfId(GetAsInteger()); break;
                case rsIdStr: Index = FLookUp->IndexOfIdStr(Text()); break;
            }
        }
        // Catches both the -1 of a failed search and a stored position that lies beyond the list.
        if (Index < 0 || Index >= FLookUp->GetCount()) return nullptr;
        TCustomLookUpItem* Item = FLookUp->GetItem(Index);
        return Item ? Item->GetGlyph() : nullptr;
    }
    return nullptr;
}

// ---- Linked object ----

bool TCustomQVField::ReadLinkedProperty(const String& Name, TValue& Value) const {
    // False leaves the value untouched. It covers a missing object as well as a property that is
    // not published.
    TObject* Obj = GetLinkObject();
    if (!Obj || !IsPublishedProp(Obj, Name)) return false;
    Value = GetPropValue(Obj, Name, true);
    return true;
}

void TCustomQVField::WriteLinkedProperty(const String& Name, const TValue& Value) {
    TObject* Obj = GetLinkObject();
    if (!Obj) return;
    // The name is not tested beforehand, unlike in ReadLinkedProperty. A wrong name or an
    // unsuitable value shows up as an exception and is reported with the property and the field.
    try {
        SetPropValue(Obj, Name, Value);
    } catch (const Exception&) {
        PropertyError(Name);
    }
}

void TCustomQVField::PropertyError(const String& Property) const {
    ShowErrorTextFmt(QStringLiteral("Invalid property name %s - filed %s"), {Property, Name()});
}

// ---- Settings ----

void TCustomQVField::SetCaption(const String& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    // A hint equal to the caption is kept as empty. With the hint "Price" and the new caption
    // "Price" the hint is cleared, and from then on GetHintText follows the caption.
    if (FHint == FCaption) FHint.clear();
    UpdateControls(true);
}

void TCustomQVField::SetHint(const String& Value) {
    // The same rule from the other side: setting the caption's text as hint stores an empty one.
    const String New = Value == FCaption ? String() : Value;
    if (FHint == New) return;
    FHint = New;
    UpdateControls(true);
}

void TCustomQVField::SetUnits(const String& Value) {
    // This and the setters below leave early on an equal value, which spares a refresh of all
    // controls and ends a chain of controls that set the same value back.
    if (FUnits == Value) return;
    FUnits = Value;
    UpdateControls(true);
}

void TCustomQVField::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    UpdateControls(true);
}

void TCustomQVField::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    UpdateControls(true);
}

void TCustomQVField::SetErrorMsg(const String& Value) {
    if (FErrorMsg == Value) return;
    FErrorMsg = Value;
    UpdateControls(true);
}

void TCustomQVField::SetErrorColor(TColor Value) {
    if (FErrorColor == Value) return;
    FErrorColor = Value;
    UpdateControls(true);
}

void TCustomQVField::SetBackGroundColor(TColor Value) {
    if (FBackGroundColor == Value) return;
    FBackGroundColor = Value;
    UpdateControls(true);
}

void TCustomQVField::SetFontColor(TColor Value) {
    if (FFontColor == Value) return;
    FFontColor = Value;
    UpdateControls(true);
}

void TCustomQVField::SetBtnStyle(TBtnStyle Value) {
    if (FBtnStyle == Value) return;
    FBtnStyle = Value;
    UpdateControls(true);
}

void TCustomQVField::SetAlignment(TAlignmentEx Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    UpdateControls(true);
}

void TCustomQVField::SetMaxLength(Integer Value) {
    if (Value < 0) Value = 0;
    // Numeric kinds are limited to 512: a value of 600 becomes 512 there but stays 600 for a
    // string. The limits apply before the comparison, so setting 600 again changes nothing.
    if (IsNumericFieldKind(FFieldKind) && Value > 512) Value = 512;
    if (FMaxLength == Value) return;
    FMaxLength = Value;
    UpdateControls(true);
}

void TCustomQVField::SetCharCase(TEditCharCase Value) {
    if (FCharCase == Value) return;
    FCharCase = Value;
    // An existing string is converted at once to match the new case. Going back to ecNormal cannot
    // restore the old spelling, so nothing is done then, and during loading the value is left
    // alone.
    if (!IsLoading() && FCharCase != ecNormal && FFieldKind == fkString) {
        const String Current = GetAsString();
        SetTextWithCase(Current);
    }
    UpdateControls(true);
}

void TCustomQVField::SetDisplayLength(Integer Value) {
    if (Value < 0) Value = 0;
    if (FDisplayLength == Value) return;
    FDisplayLength = Value;
    UpdateControls(true);
}

void TCustomQVField::SetDisplayStyle(TDisplayStyle Value) {
    if (FDisplayStyle == Value) return;
    FDisplayStyle = Value;
    UpdateControls(true);
}

void TCustomQVField::SetReadOnly(bool Value) {
    if (FReadOnly == Value) return;
    FReadOnly = Value;
    UpdateControls(true);
}

void TCustomQVField::SetLookUp(TCustomLookUp* Value) {
    // A new lookup can also change the result of GetCat, since its catalogue goes before the
    // field's own.
    if (FLookUp == Value) return;
    SetComponentRef(FLookUp, Value);
    UpdateControls(true);
}

void TCustomQVField::SetValueMode(TValueMode Value) {
    if (FValueMode == Value) return;
    FValueMode = Value;
    UpdateControls(true);
}

void TCustomQVField::SetMultyLine(bool Value) {
    if (FMultyLine == Value) return;
    FMultyLine = Value;
    UpdateControls(true);
}

void TCustomQVField::SetSourceField(TCustomQVField* Value) {
    // A field cannot be its own source, and such a value counts as none.
    if (Value == this) Value = nullptr;
    if (FSourceField == Value) return;
    SetComponentRef(FSourceField, Value);
    InheritFromSource();
}

void TCustomQVField::SetInherOptions(TInherOptions Value) {
    if (FInherOptions == Value) return;
    // Copying starts again with the new set. Removing an option does not bring the earlier value
    // back, it only leaves that setting out from now on.
    FInherOptions = Value;
    InheritFromSource();
}

void TCustomQVField::SetInherNumOptions(TInherNumOptions Value) {
    if (FInherNumOptions == Value) return;
    FInherNumOptions = Value;
    InheritFromSource();
}

void TCustomQVField::SetInherEventOptions(TInherEventOptions Value) {
    if (FInherEventOptions == Value) return;
    FInherEventOptions = Value;
    InheritFromSource();
}

namespace {
// Copies a published property by name when both publish it; errors are ignored.
void CopyPropByName(TObject* Dest, TObject* Source, const char* Name) {
    const String N = QString::fromLatin1(Name);
    // Field kinds publish different properties, so a missing one on either side simply means that
    // there is nothing to copy.
    if (!IsPublishedProp(Dest, N) || !IsPublishedProp(Source, N)) return;
    try {
        SetPropValue(Dest, N, GetPropValue(Source, N, true));
    } catch (const Exception&) {
    }
}
}  // namespace

// Copies the chosen settings as they stand at this moment. Those that go through a setter refresh
// the controls when they differ, while those written straight to the member, such as FRequired, do
// not.
void TCustomQVField::InheritFromSource() {
    TCustomQVField* S = FSourceField;
    if (!S) return;
    const TInherOptions O = FInherOptions;
    if (O.Contains(io_LookUpReturnStr)) FLookUpReturnStr = S->FLookUpReturnStr;
    // The caption goes before the hint, because SetHint compares the new hint with the caption
    // already in place.
    if (O.Contains(io_Caption)) SetCaption(S->FCaption);
    if (O.Contains(io_TabCaption)) SetTabCaption(S->TabCaption());
    if (O.Contains(io_TabEditStretch)) FTabEditStretch = S->FTabEditStretch;
    if (O.Contains(io_Hint)) SetHint(S->Hint());
    if (O.Contains(io_Units)) SetUnits(S->FUnits);
    if (O.Contains(io_Enabled)) SetEnabled(S->FEnabled);
    if (O.Contains(io_Visible)) SetVisible(S->FVisible);
    if (O.Contains(io_Required)) FRequired = S->FRequired;
    if (O.Contains(io_SetTextMode)) FSetTextMode = S->FSetTextMode;
    if (O.Contains(io_SampleText)) FSampleText = S->FSampleText;
    if (O.Contains(io_HelpContext)) FHelpContext = S->FHelpContext;
    if (O.Contains(io_StoreEnabled)) FStoreEnabled = S->FStoreEnabled;
    if (O.Contains(io_ErrorMsg)) SetErrorMsg(S->FErrorMsg);
    if (O.Contains(io_ErrorColor)) SetErrorColor(S->FErrorColor);
    if (O.Contains(io_BackGroundColor)) SetBackGroundColor(S->FBackGroundColor);
    if (O.Contains(io_FontColor)) SetFontColor(S->FFontColor);
    if (O.Contains(io_BtnStyle)) SetBtnStyle(S->FBtnStyle);
    if (O.Contains(io_Alignment)) SetAlignment(S->FAlignment);
    if (O.Contains(io_MaxLength)) SetMaxLength(S->FMaxLength);
    if (O.Contains(io_CharCase)) SetCharCase(S->FCharCase);
    if (O.Contains(io_DisplayLength)) SetDisplayLength(S->FDisplayLength);
    if (O.Contains(io_DisplayStyle)) SetDisplayStyle(S->FDisplayStyle);
    if (O.Contains(io_TabDisplayLength)) SetTabDisplayLength(S->TabDisplayLength());
    // Takes the catalogue in effect at the source, which may come from its lookup, and makes it
    // this field's own.
    if (O.Contains(io_Cat)) SetCat(S->GetCat());
    if (O.Contains(io_LookUp)) SetLookUp(S->FLookUp);
    // These properties belong to particular field kinds and are not members of this class, so they
    // are reached by name.
    if (O.Contains(io_ValueProperty)) CopyPropByName(this, S, "ValueProperty");
    if (O.Contains(io_FormulaProperty)) CopyPropByName(this, S, "FormulaProperty");
    if (O.Contains(io_FormulaEnabled)) CopyPropByName(this, S, "FormulaEnabled");
    if (O.Contains(io_MultyLine)) CopyPropByName(this, S, "Multyline");
    const TInherNumOptions N = FInherNumOptions;
    if (N.Contains(io_DisplayScale)) CopyPropByName(this, S, "DisplayScale");
    if (N.Contains(io_Increment)) CopyPropByName(this, S, "Increment");
    if (N.Contains(io_MaxValue)) CopyPropByName(this, S, "MaxValue");
    if (N.Contains(io_MinValue)) CopyPropByName(this, S, "MinValue");
    if (N.Contains(io_NumFp)) CopyPropByName(this, S, "NumFp");
    const TInherEventOptions E = FInherEventOptions;
    if (E.Contains(io_OnChange)) OnChange = S->OnChange;
    if (E.Contains(io_OnCheckText)) OnCheckText = S->OnCheckText;
    if (E.Contains(io_OnGetText)) OnGetText = S->OnGetText;
    if (E.Contains(io_OnSetText)) OnSetText = S->OnSetText;
    if (E.Contains(io_OnPullDown)) OnPullDown = S->OnPullDown;
    if (E.Contains(io_OnGetTabCellStyle)) OnGetTabCellStyle = S->OnGetTabCellStyle;
    if (E.Contains(io_OnGetGlyph)) OnGetGlyph = S->OnGetGlyph;
    // Help follows the source whenever the field has none of its own.
    if (!OnHelp) OnHelp = S->OnHelp;
}

// ---- TQVField ----

BEGIN_CLASS(TQVField, TCustomQVField)
    PROPERTY("Caption", &TQVField::Caption, &TQVField::SetCaption)
    PROPERTY("TabCaption", &TQVField::TabCaption, &TQVField::SetTabCaption) STORED(&TQVField::IsTabCaptionStored)
    PROPERTY("TabEditStretch", &TQVField::TabEditStretch, &TQVField::SetTabEditStretch) DEFAULT(false)
    PROPERTY("Hint", &TQVField::Hint, &TQVField::SetHint) STORED(&TQVField::IsHintStored)
    PROPERTY("Units", &TQVField::Units, &TQVField::SetUnits)
    PROPERTY("Enabled", &TQVField::Enabled, &TQVField::SetEnabled) DEFAULT(true)
    PROPERTY("Visible", &TQVField::Visible, &TQVField::SetVisible) DEFAULT(true)
    PROPERTY("Required", &TQVField::Required, &TQVField::SetRequired) DEFAULT(true)
    PROPERTY("Calculated", &TQVField::Calculated, &TQVField::SetCalculated) DEFAULT(false)
    PROPERTY("SetTextMode", &TQVField::SetTextMode, &TQVField::SetSetTextMode) DEFAULT(stmReplace)
    PROPERTY("ErrorMsg", &TQVField::ErrorMsg, &TQVField::SetErrorMsg)
    PROPERTY("SampleText", &TQVField::SampleText, &TQVField::SetSampleText)
    PROPERTY("ErrorColor", &TQVField::ErrorColor, &TQVField::SetErrorColor) DEFAULT(clRed) TYPE_NAME("TColor")
    PROPERTY("BackGroundColor", &TQVField::BackGroundColor, &TQVField::SetBackGroundColor) DEFAULT(clFieldNone)
        TYPE_NAME("TColor")
    PROPERTY("FontColor", &TQVField::FontColor, &TQVField::SetFontColor) DEFAULT(clFieldNone) TYPE_NAME("TColor")
    PROPERTY("BtnStyle", &TQVField::BtnStyle, &TQVField::SetBtnStyle) DEFAULT(btnsNo)
    PROPERTY("HelpContext", &TQVField::HelpContext, &TQVField::SetHelpContext) DEFAULT(0)
    PROPERTY("Alignment", &TQVField::Alignment, &TQVField::SetAlignment) DEFAULT(taxLeftJustify)
    PROPERTY("MaxLength", &TQVField::MaxLength, &TQVField::SetMaxLength) DEFAULT(0)
    PROPERTY("CharCase", &TQVField::CharCase, &TQVField::SetCharCase) DEFAULT(ecNormal)
    PROPERTY("DisplayLength", &TQVField::DisplayLength, &TQVField::SetDisplayLength) DEFAULT(0)
    PROPERTY("TabDisplayLength", [](TQVField* F) { return F->FTabDisplayLength; }, &TQVField::SetTabDisplayLength)
        DEFAULT(0)
    PROPERTY("DisplayStyle", &TQVField::DisplayStyle, &TQVField::SetDisplayStyle) DEFAULT(dsCaption)
    PROPERTY("LookUpReturnStr", &TQVField::LookUpReturnStr, &TQVField::SetLookUpReturnStr) DEFAULT(rsCaption)
    PROPERTY("StoreEnabled", &TQVField::StoreEnabled, &TQVField::SetStoreEnabled) DEFAULT(true)
    PROPERTY("SourceField", &TQVField::SourceField, &TQVField::SetSourceField)
    PROPERTY("InherOptions", &TQVField::InherOptions, &TQVField::SetInherOptions) DEFAULT(TInherOptions{})
    PROPERTY("InherEventOptions", &TQVField::InherEventOptions, &TQVField::SetInherEventOptions)
        DEFAULT(TInherEventOptions{})
    EVENT("OnChange", &TQVField::OnChange)
    EVENT("OnCheckText", &TQVField::OnCheckText)
    EVENT("OnGetText", &TQVField::OnGetText)
    EVENT("OnSetText", &TQVField::OnSetText)
    EVENT("OnPullDown", &TQVField::OnPullDown)
    EVENT("OnGetTabCellStyle", &TQVField::OnGetTabCellStyle)
    EVENT("OnGetGlyph", &TQVField::OnGetGlyph)
    EVENT("OnHelp", &TQVField::OnHelp)
END_CLASS

// ---- TQVFormulaField ----

IMPLEMENT_CLASS(TQVFormulaField, TQVField)

void TQVFormulaField::SetFormulaEnabled(bool Value) {
    if (FFormulaEnabled == Value) return;
    FFormulaEnabled = Value;
    UpdateControls(true);
}

// Passes on the settings that any control can show. Look and value are left to the control's own
// code.
void ApplyFieldBasics(TControl* C, const TCustomQVField* F) {
    String H;
    F->GetHint(H);
    // A field without a hint leaves the control's hint as it is, so a hint set on the control
    // survives.
    if (!H.isEmpty()) {
        String T;
        F->GetHintText(T);
        C->SetHint(T);
    }
    C->SetHelpContext(F->HelpContext());
    C->SetVisible(F->Visible());
    C->SetEnabled(F->Enabled());
}
