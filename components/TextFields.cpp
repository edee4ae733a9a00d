/*
 * Implements record fields that hold text, a boolean or a lookup number. For each of these a base
 * class does the conversion, checking and display, and its descendants differ in where the value
 * lives: behind event handlers, in a member of the field, or in a property of a linked object. The
 * typed setters compare with the current value first, then store, then call ValueChanged; boolean
 * fields finish by clearing the other fields of their group. Checks report through the shared
 * CheckResult, where 0 means the text is accepted and any other number is the kind of error.
 */
#include "components/TextFields.h"

#include "components/LookUps.h"
#include "components/Records.h"
#include "objects/ObjStream.h"
#include "objects/tools/Checks.h"
#include "objects/tools/Evaluator.h"
#include "objects/tools/Settings.h"
#include "platform/core/Collation.h"
#include "platform/core/StringTable.h"

// ---- Text ----

IMPLEMENT_CLASS(TCustomStringField, TQVFormulaField)

TCustomStringField::TCustomStringField(TComponent* AOwner) : TQVFormulaField(AOwner) { FFieldKind = fkString; }

double TCustomStringField::GetAsFloat() {
    // Message boxes are off while the text is evaluated, so merely reading a text that is no
    // number does not bring one up. The other numeric getters do the same.
    TMessagesEnabledScope Quiet(false);
    double V = EmptyFloat;
    EvaluateFloat(GetAsString(), V);
    return V;
}

Integer TCustomStringField::GetAsInteger() {
    TMessagesEnabledScope Quiet(false);
    Integer V = EmptyInt;
    // The empty value is assigned again on failure, so whatever the evaluator left in V does not
    // get out.
    if (!EvaluateInt(GetAsString(), V)) V = EmptyInt;
    return V;
}

Word TCustomStringField::GetAsWord() {
    TMessagesEnabledScope Quiet(false);
    Word V = EmptyWord;
    if (!EvaluateWord(GetAsString(), V)) V = EmptyWord;
    return V;
}

Byte TCustomStringField::GetAsByte() {
    TMessagesEnabledScope Quiet(false);
    Byte V = EmptyByte;
    if (!EvaluateByte(GetAsString(), V)) V = EmptyByte;
    return V;
}

void TCustomStringField::SetAsFloat(double Value) { SetAsString(FloatToStrWD(0, 0, Value)); }

void TCustomStringField::SetAsInteger(Integer Value) { SetAsString(IntToStrW(Value, FDisplayLength)); }

void TCustomStringField::SetAsWord(Word Value) {
    String S;
    WordToStrW(Value, FDisplayLength, S);
    SetAsString(S);
}

void TCustomStringField::SetAsByte(Byte Value) {
    String S;
    ByteToStrW(Value, FDisplayLength, S);
    SetAsString(S);
}

namespace {
// The letters of message 10068: T t P p (true) F f N n (false).
String BoolLetters() {
    String L = LoadStr(msgBoolLetters);
    // SetAsBoolean takes the letter at index 4 and GetAsBoolean the first four, so a text that is
    // too short is replaced whole by the built-in letters.
    if (L.size() < 8) L = QStringLiteral("TtPpFfNn");
    return L;
}
}  // namespace

bool TCustomStringField::GetAsBoolean() {
    const String S = GetAsString();
    // Only the first character decides, and it is not trimmed: with the built-in letters "True"
    // and "p" are true, while " T", "F" and any other text are false.
    return !S.isEmpty() && BoolLetters().left(4).contains(S.at(0));
}

// Adds a third state to GetAsBoolean: -1 for blank text, otherwise 1 or 0. Text that starts with
// an unknown letter counts as 0, not as unset.
ShortInt TCustomStringField::GetAsBooleanExt() {
    const String S = GetAsString();
    if (IsBlank(S)) return -1;
    return GetAsBoolean() ? 1 : 0;
}

void TCustomStringField::SetAsBoolean(bool Value) {
    const String L = BoolLetters();
    // Stores a single letter, index 0 for True and index 4 for False, which are T and F in the
    // built-in set. GetAsBoolean reads the same letters back.
    SetAsString(String(Value ? L.at(0) : L.at(4)));
}

void TCustomStringField::SetAsBooleanExt(ShortInt Value) {
    // An empty text stands for the unset state, which GetAsBooleanExt reads back as -1.
    if (Value < 0) SetAsString(String());
    else SetAsBoolean(Value > 0);
}

void TCustomStringField::FormatText(String& Text, bool Pad) {
    TCustomQVField::FormatText(Text, Pad);
    // The bars are replaced only in padded text of a multi-line field; with Pad off this step
    // leaves them in place.
    if (Pad && FMultyLine) Text.replace(QLatin1Char('|'), QLatin1Char(' '));
}

// A handler has the first word; unless it asks for the default, its result is final, even when it
// is 0. The default check needs a catalogue and passes blank text. ShowErrMsg only decides whether
// the error is shown: CheckResult is filled and the kind returned either way.
Byte TCustomStringField::CheckText(const String& Text, bool ValidateStrict, bool ShowErrMsg) {
    CheckResult->Clear();
    TCatalogBase* C = GetCat();
    if (OnCheckText) {
        Byte Result = 0;
        bool UseDefault = false;
        String T = Text;
        // With a catalogue the handler sees trimmed text, while the error result below keeps the
        // text as it was entered.
        if (C) TrimSpaces(T);
        OnCheckText(this, ShowErrMsg, ValidateStrict, T, Result, UseDefault);
        if (!UseDefault) {
            if (Result != 0) {
                // Kind 11 keeps the message the handler put into the result.
                if (Result != ckMessageText && CheckResult->Kind() != Result) CheckResult->SetKind(Result);
                CheckResult->ValueType = FFieldKind;
                CheckResult->InputText = Text;
                if (C) CheckResult->ListCaption = C->CatalogCaption();
                if (ShowErrMsg) CheckResult->ShowError();
            }
            return Result;
        }
        // Drops whatever the handler left in the result before it handed over to the default
        // check.
        CheckResult->Clear();
    }
    if (!C || IsBlank(Text)) return 0;
    // Display symbols are looked up trimmed and in upper case, so " ab " is checked as "AB". That
    // form is also the one reported as the input.
    const String Upper = AnsiUpperCase(TrimStr(Text));
    if (C->HasDisplaySymbol(Upper)) return 0;
    CheckResult->SetKind(ckNotInList);
    CheckResult->ValueType = FFieldKind;
    CheckResult->InputText = Upper;
    CheckResult->ListCaption = C->CatalogCaption();
    if (ShowErrMsg) CheckResult->ShowError();
    return ckNotInList;
}

// The text lives behind OnGetText and OnSetText. With no getter the field reads as empty; with no
// setter, writes are dropped without an error.
BEGIN_CLASS(TEventStringField, TCustomStringField)
    PROPERTY("ReadOnly", &TEventStringField::ReadOnly, &TEventStringField::SetReadOnly) DEFAULT(false)
    PROPERTY("Cat", &TEventStringField::Cat, &TEventStringField::SetCat)
    PROPERTY("LenCompare", &TEventStringField::LenCompare, &TEventStringField::SetLenCompare) DEFAULT(false)
    PROPERTY("LookUp", &TEventStringField::LookUp, &TEventStringField::SetLookUp)
    PROPERTY("MultyLine", &TEventStringField::MultyLine, &TEventStringField::SetMultyLine) DEFAULT(false)
    PROPERTY("FormulaEnabled", &TEventStringField::FormulaEnabled, &TEventStringField::SetFormulaEnabled)
        DEFAULT(false)
END_CLASS

String TEventStringField::GetAsString() {
    String Text;
    if (!OnGetText) return Text;
    bool UseDefault = false;
    OnGetText(this, Text, false, UseDefault);
    // When the handler asks for the default, any text it has put in is discarded and the field
    // reads as empty.
    return UseDefault ? String() : Text;
}

void TEventStringField::SetAsString(const String& Value) {
    // The current text is fetched through the handler for this comparison, so OnGetText runs on
    // each write that has a setter. An equal text causes neither OnSetText nor ValueChanged.
    if (!OnSetText || Value == GetAsString()) return;
    bool UseDefault = false;
    OnSetText(this, Value, UseDefault);
    ValueChanged();
}

// Keeps the text in the field itself. Text is published here, so the value can come from the form
// resource like the other properties.
BEGIN_CLASS(TDataStringField, TCustomStringField)
    PROPERTY("ReadOnly", &TDataStringField::ReadOnly, &TDataStringField::SetReadOnly) DEFAULT(false)
    PROPERTY("Cat", &TDataStringField::Cat, &TDataStringField::SetCat)
    PROPERTY("LenCompare", &TDataStringField::LenCompare, &TDataStringField::SetLenCompare) DEFAULT(false)
    PROPERTY("LookUp", &TDataStringField::LookUp, &TDataStringField::SetLookUp)
    PROPERTY("MultyLine", &TDataStringField::MultyLine, &TDataStringField::SetMultyLine) DEFAULT(false)
    PROPERTY("FormulaEnabled", &TDataStringField::FormulaEnabled, &TDataStringField::SetFormulaEnabled)
        DEFAULT(false)
    PROPERTY("Text", &TDataStringField::GetAsString, &TDataStringField::SetAsString)
END_CLASS

void TDataStringField::SetAsString(const String& Value) {
    if (Value == FText) return;
    FText = Value;
    ValueChanged();
}

BEGIN_CLASS(TPropertyStringField, TCustomStringField)
    PROPERTY("ReadOnly", &TPropertyStringField::ReadOnly, &TPropertyStringField::SetReadOnly) DEFAULT(false)
    PROPERTY("Cat", &TPropertyStringField::Cat, &TPropertyStringField::SetCat)
    PROPERTY("LenCompare", &TPropertyStringField::LenCompare, &TPropertyStringField::SetLenCompare) DEFAULT(false)
    PROPERTY("LookUp", &TPropertyStringField::LookUp, &TPropertyStringField::SetLookUp)
    PROPERTY("MultyLine", &TPropertyStringField::MultyLine, &TPropertyStringField::SetMultyLine) DEFAULT(false)
    PROPERTY("FormulaEnabled", &TPropertyStringField::FormulaEnabled, &TPropertyStringField::SetFormulaEnabled)
        DEFAULT(false)
    PROPERTY("ValueProperty", &TPropertyStringField::ValueProperty, &TPropertyStringField::SetValueProperty)
END_CLASS

String TPropertyStringField::GetAsString() {
    return ReadLinkedValue(FValueProperty, String(), [](const TValue& V) { return V.AsString(); });
}

void TPropertyStringField::SetAsString(const String& Value) {
    // Without a linked object there is nowhere to store the text, so the write is dropped and no
    // change is announced.
    if (!GetLinkObject() || Value == GetAsString()) return;
    WriteLinkedProperty(FValueProperty, TValue(Value));
    ValueChanged();
}

// ---- Boolean ----

IMPLEMENT_CLASS(TCustomBooleanField, TQVField)

TCustomBooleanField::TCustomBooleanField(TComponent* AOwner) : TQVField(AOwner) {
    FFieldKind = fkBoolean;
    // Gives a new field its texts at once. They are taken again when the display values or the
    // lookup change and after loading.
    TakeDisplayTexts();
}

String TCustomBooleanField::GetAsString() { return IsEmpty() ? String() : FTexts[1]; }

void TCustomBooleanField::SetAsInteger(Integer Value) {
    // Three-way reading of a number: -1 clears the field, 0 stores False, and 1 or 5 stores True.
    if (Value < 0) Clear();
    else SetAsBoolean(Value > 0);
}

void TCustomBooleanField::SetAsBooleanExt(ShortInt Value) {
    // Nothing is stored here; a positive value only clears the other fields of the group.
    if (Value > 0) ApplyGroupRule(true);
}

// Keeps at most one field of a group true within a record. If A, B and C share group 2 and A
// becomes true, B and C are set to false. Setting a field to false changes no other, so a group
// may have no true field at all. Group 0 means no group.
void TCustomBooleanField::ApplyGroupRule(bool Value) {
    if (!Value || FGroupIndex == 0 || !Record()) return;
    TQVDBRecord* R = Record();
    for (Integer I = 0; I < R->GetFieldCount(); ++I) {
        // The record may hold other kinds of fields; the cast yields null for them and they are
        // skipped.
        auto* F = dynamic_cast<TCustomBooleanField*>(R->GetField(I));
        if (!F || F == this || F->FGroupIndex != FGroupIndex) continue;
        if (F->FieldKind() != fkBoolean && F->FieldKind() != fkBooleanExt) continue;
        // StoreBoolean is used instead of SetAsBoolean, so clearing a neighbour does not start the
        // group rule again. The controls are therefore refreshed explicitly.
        F->StoreBoolean(false);
        F->UpdateControls(false);
    }
}

// Fills FTexts, where index 0 is the text for False and index 1 the text for True. The sources
// rank as follows: DisplayValues if it is not empty, then the lookup, then the standard messages.
// Only one source is used; a gap in it is not filled from the next.
void TCustomBooleanField::TakeDisplayTexts() {
    if (!FDisplayValues.isEmpty()) {
        // The True text comes first: "Yes;No" gives "Yes" for True and "No" for False. Only the
        // first semicolon splits, so "Yes;No;Maybe" makes the False text "No;Maybe".
        const qsizetype Sep = FDisplayValues.indexOf(QLatin1Char(';'));
        if (Sep >= 0) {
            FTexts[1] = FDisplayValues.left(Sep);
            FTexts[0] = FDisplayValues.mid(Sep + 1);
        } else {
            // Without a semicolon the whole value, up to 255 characters, is the True text and
            // False has none. GetGlyph then shows no standard picture for False.
            FTexts[1] = FDisplayValues.left(255);
            FTexts[0].clear();
        }
        return;
    }
    if (FLookUp) {
        // Cleared first, so that an item missing from the lookup leaves an empty text and not the
        // previous one.
        FTexts[0].clear();
        FTexts[1].clear();
        if (TCustomLookUpItem* I = FLookUp->FindItemById(0)) FTexts[0] = I->GetCaption();
        if (TCustomLookUpItem* I = FLookUp->FindItemById(1)) FTexts[1] = I->GetCaption();
        return;
    }
    FTexts[0] = LoadStr(msgFalseText);
    FTexts[1] = LoadStr(msgTrueText);
}

void TCustomBooleanField::SetDisplayValues(const String& Value) {
    if (Value == FDisplayValues) return;
    FDisplayValues = Value;
    // Also right for an emptied value: the texts then fall back to the lookup or the standard
    // messages.
    TakeDisplayTexts();
    UpdateControls(false);
}

void TCustomBooleanField::SetLookUp(TCustomLookUp* Value) {
    TCustomQVField::SetLookUp(Value);
    // DisplayValues outranks the lookup, so with it set the texts stay as they are. During loading
    // the step is left to Loaded.
    if (FDisplayValues.isEmpty() && !IsLoading()) TakeDisplayTexts();
}

void TCustomBooleanField::Loaded() {
    inherited::Loaded();
    // Makes up for the refresh that SetLookUp skips while loading. Texts from DisplayValues were
    // already taken by its setter.
    if (FDisplayValues.isEmpty()) TakeDisplayTexts();
}

void TCustomBooleanField::BooleanTexts(String& TrueText, String& FalseText) {
    TrueText = FTexts[1];
    FalseText = FTexts[0];
}

bool TCustomBooleanField::TextToValue(const String& Text, bool& Value) {
    return TextToBool(TrimStr(Text), FTexts, Value);
}

// The sources are tried in order: the handler, nothing for an unset three-state field, the
// standard pictures, then the lookup items. A lookup with fewer than two items cannot supply both
// states and counts as none. A null result means no picture.
TBitmap* TCustomBooleanField::GetGlyph() {
    if (OnGetGlyph) {
        TBitmap* Glyph = nullptr;
        bool UseDefault = false;
        OnGetGlyph(this, Glyph, UseDefault);
        if (!UseDefault) return Glyph;
    }
    if (FFieldKind == fkBooleanExt && GetAsBooleanExt() < 0) return nullptr;
    const bool V = GetAsBoolean();
    if (!FLookUp || FLookUp->GetCount() <= 1) {
        // The state glyphs of True (2) and False (4): pictures 25 and 26 of the common list.
        if (V) return CommonPicture(25);
        return FTexts[0].isEmpty() ? nullptr : CommonPicture(26);
    }
    // Items are taken by position here, not by id: index 0 for True and index 1 for False. The
    // count check above ensures both positions exist.
    TCustomLookUpItem* Item = FLookUp->GetItem(V ? 0 : 1);
    return Item ? Item->GetGlyph() : nullptr;
}

void TCustomBooleanField::SaveValueToStream(TObjectStream& Stream) {
    // The kind goes first, then the value in one byte, 0 or 1. Whatever reads the stream must
    // follow this order.
    Stream.WriteByte(fkBoolean);
    Stream.WriteByte(GetAsBoolean() ? 1 : 0);
}

void TCustomBooleanField::LoadFromRegistry(const String& Path, Byte Store) {
    // The setting is the entry V under the path plus the field's name, the same place
    // SaveToRegistry writes. The current value is passed as the default.
    SetAsBoolean(ReadSettingBool(Path + QLatin1Char('\\') + Name(), QStringLiteral("V"), Store, GetAsBoolean()));
}

void TCustomBooleanField::SaveToRegistry(const String& Path, Byte Store) {
    WriteSettingBool(GetAsBoolean(), Path + QLatin1Char('\\') + Name(), QStringLiteral("V"), Store);
}

// A handler may settle the check, as in the other CheckText methods. Otherwise blank text passes
// and the rest is tested against the field's True and False texts.
Byte TCustomBooleanField::CheckText(const String& Text, bool ValidateStrict, bool ShowErrMsg) {
    if (OnCheckText) {
        CheckResult->Clear();
        Byte Result = 0;
        bool UseDefault = false;
        OnCheckText(this, ShowErrMsg, ValidateStrict, Text, Result, UseDefault);
        if (!UseDefault) {
            if (Result != 0) FillCheckResult(Result, Text);
            return Result;
        }
    }
    CheckResult->Clear();
    if (IsBlank(Text)) return 0;
    bool V = false;
    bool Ok;
    {
        // Boxes are off during the test so that ValueType can be added to the result before the
        // error is shown below.
        TMessagesEnabledScope Quiet(false);
        Ok = CheckBoolTextReq(TrimStr(Text), FTexts, V);
    }
    if (Ok) return 0;
    // The kind is read from CheckResult, which was cleared before the test, so it comes from this
    // check and not from an earlier one.
    const Byte Kind = Byte(CheckResult->Kind());
    CheckResult->ValueType = FFieldKind;
    if (ShowErrMsg) {
        // Shown even while boxes are off process-wide, as the boolean check always did.
        TMessagesEnabledScope On(true);
        CheckResult->ShowError();
    }
    return Kind;
}

// The property list shared by the two-state boolean classes. It is a macro because each class
// registers pointers to its own members, with C standing for the class name.
#define BOOLEAN_FIELD_PROPERTIES(C)                                                   \
    PROPERTY("ReadOnly", &C::ReadOnly, &C::SetReadOnly) DEFAULT(false)                \
    PROPERTY("Cat", &C::Cat, &C::SetCat)                                              \
    PROPERTY("LookUp", &C::LookUp, &C::SetLookUp)                                     \
    PROPERTY("GroupIndex", &C::GroupIndex, &C::SetGroupIndex) DEFAULT(0)              \
    PROPERTY("DisplayValues", &C::DisplayValues, &C::SetDisplayValues)                \
    PROPERTY("Value", &C::Value, &C::SetValue) DEFAULT(false)

BEGIN_CLASS(TEventBooleanField, TCustomBooleanField)
    BOOLEAN_FIELD_PROPERTIES(TEventBooleanField)
    EVENT("OnGetValue", &TEventBooleanField::OnGetValue)
    EVENT("OnSetValue", &TEventBooleanField::OnSetValue)
END_CLASS

bool TEventBooleanField::GetAsBoolean() {
    bool V = false;
    OnGetValue(this, V);
    return V;
}

void TEventBooleanField::SetAsBoolean(bool Value) {
    // Without a setter the write is ignored. Comparing first keeps an unchanged value from raising
    // OnSetValue and from clearing the group again.
    if (!OnSetValue || Value == GetAsBoolean()) return;
    OnSetValue(this, Value);
    // The field's own change is announced before the group rule touches its neighbours.
    ValueChanged();
    ApplyGroupRule(Value);
}

void TEventBooleanField::SetAsString(const String& Text) {
    if (!OnSetValue) return;
    if (IsBlank(Text)) {
        SetAsBoolean(false);
        return;
    }
    bool V = false;
    // Text that matches neither state leaves the value as it was; only blank text, handled above,
    // counts as False.
    if (TextToValue(Text, V)) SetAsBoolean(V);
}

BEGIN_CLASS(TDataBooleanField, TCustomBooleanField)
    BOOLEAN_FIELD_PROPERTIES(TDataBooleanField)
END_CLASS

void TDataBooleanField::SetAsBoolean(bool Value) {
    // An equal value ends here, so neither ValueChanged nor the group rule runs for it.
    if (Value == FValue) return;
    FValue = Value;
    ValueChanged();
    ApplyGroupRule(Value);
}

void TDataBooleanField::SetAsString(const String& Text) {
    if (IsBlank(Text)) {
        FValue = false;
        return;
    }
    bool V = false;
    if (TextToValue(Text, V)) SetAsBoolean(V);
}

BEGIN_CLASS(TPropertyBooleanField, TCustomBooleanField)
    BOOLEAN_FIELD_PROPERTIES(TPropertyBooleanField)
    PROPERTY("ValueProperty", &TPropertyBooleanField::ValueProperty, &TPropertyBooleanField::SetValueProperty)
END_CLASS

bool TPropertyBooleanField::GetAsBoolean() {
    // False is the default handed to ReadLinkedValue; the lambda converts the property's value to
    // a boolean.
    return ReadLinkedValue(FValueProperty, false, [](const TValue& V) { return V.AsBoolean(); });
}

void TPropertyBooleanField::WriteProperty(bool Value) { WriteLinkedProperty(FValueProperty, TValue(Value)); }

void TPropertyBooleanField::SetAsBoolean(bool Value) {
    if (!GetLinkObject() || Value == GetAsBoolean()) return;
    WriteProperty(Value);
    ValueChanged();
    // The property is read back instead of trusting Value, because the linked object may not have
    // accepted it. If it still reads False, the other fields of the group keep their values.
    ApplyGroupRule(GetAsBoolean());
}

void TPropertyBooleanField::SetAsString(const String& Text) {
    if (IsBlank(Text)) {
        if (GetLinkObject()) WriteProperty(false);
        ValueChanged();
        return;
    }
    bool V = false;
    // Text that is not recognised writes nothing to the linked object.
    if (TextToValue(Text, V)) SetAsBoolean(V);
}

// Called by the group rule of another field. It writes the property without ValueChanged or a
// group rule of its own, and skips the write when the value is already right.
void TPropertyBooleanField::StoreBoolean(bool Value) {
    if (GetLinkObject() && Value != GetAsBoolean()) WriteProperty(Value);
}

// The three-state variant, where -1 means unset. Value is marked STORED(false), unlike in the
// two-state classes, which give it a default of False.
BEGIN_CLASS(TCustomBooleanExtField, TCustomBooleanField)
    PROPERTY("ReadOnly", &TCustomBooleanExtField::ReadOnly, &TCustomBooleanExtField::SetReadOnly) DEFAULT(false)
    PROPERTY("Cat", &TCustomBooleanExtField::Cat, &TCustomBooleanExtField::SetCat)
    PROPERTY("LookUp", &TCustomBooleanExtField::LookUp, &TCustomBooleanExtField::SetLookUp)
    PROPERTY("GroupIndex", &TCustomBooleanExtField::GroupIndex, &TCustomBooleanExtField::SetGroupIndex) DEFAULT(0)
    PROPERTY("DisplayValues", &TCustomBooleanExtField::DisplayValues, &TCustomBooleanExtField::SetDisplayValues)
    PROPERTY("Value", &TCustomBooleanExtField::Value, &TCustomBooleanExtField::SetValue) STORED(false)
END_CLASS

TCustomBooleanExtField::TCustomBooleanExtField(TComponent* AOwner) : TCustomBooleanField(AOwner) {
    // Replaces the kind fkBoolean set by the base constructor. GetGlyph relies on this kind to
    // recognise the unset state.
    FFieldKind = fkBooleanExt;
}

void TCustomBooleanExtField::SaveValueToStream(TObjectStream& Stream) {
    Stream.WriteByte(fkBooleanExt);
    // Written as a signed byte so that the unset state -1 survives, where the two-state form
    // writes only 0 or 1.
    Stream.WriteShortInt(GetAsBooleanExt());
}

// ---- Lookup ----

IMPLEMENT_CLASS(TCustomLookUpField, TQVField)

TCustomLookUpField::TCustomLookUpField(TComponent* AOwner) : TQVField(AOwner) {
    FFieldKind = fkLookUp;
    // The value is an item's id unless vmItemIndex is chosen, in which case it is the item's
    // position in the lookup.
    FValueMode = vmItemId;
}

void TCustomLookUpField::SetValueMode(TValueMode Value) {
    // vmDefault is ignored and the field keeps the mode it has, so the tests for vmItemIndex work
    // on a definite mode.
    if (Value == vmDefault) return;
    TCustomQVField::SetValueMode(Value);
}

// Turns the stored number into display text. EmptyInt gives an empty text, and without a lookup
// the number itself is shown. Example by id: with items 10 and 20, value 20 is found at index 1
// and shows that item's text. Value 30 has no item, so it shows as "30" if FAcceptNotLookUpValues
// is set and as an empty text otherwise.
String TCustomLookUpField::ValueText(Integer Value) const {
    if (Value == EmptyInt) return String();
    if (!FLookUp) return QString::number(Value);
    const Integer Index = FValueMode == vmItemIndex ? Value : FLookUp->IndexOfId(Value);
    if (Index < 0 || Index >= FLookUp->GetCount()) return FAcceptNotLookUpValues ? QString::number(Value) : String();
    return LookUpItemText(Index);
}

String TCustomLookUpField::GetAsString() { return ValueText(GetAsInteger()); }

void TCustomLookUpField::FormatText(String& Text, bool Pad) {
    // The incoming text is ignored and built anew from the value. Padding needs a positive display
    // length.
    Text = ValueText(GetAsInteger());
    if (Pad && FDisplayLength > 0) Text = PadText(Text, FDisplayLength);
}

void TCustomLookUpField::SetAsString(const String& Text) {
    if (FLookUp && FValueMode == vmItemIndex) {
        // In this mode the position is the value, so it is stored without being translated to an
        // id.
        SetAsInteger(IndexOfText(Text));
        return;
    }
    if (FLookUp) {
        const Integer I = IndexOfText(Text);
        // The position found is translated to the item's id, since in this mode the id is what the
        // field stores.
        if (I >= 0 && I < FLookUp->GetCount()) {
            SetAsInteger(FLookUp->GetItem(I)->GetId());
            return;
        }
        Integer V = EmptyInt;
        TMessagesEnabledScope Quiet(false);
        // Text outside the list is kept only if it reads as an integer and such values are
        // allowed: "17" is then stored as 17. Everything else empties the field.
        if (FAcceptNotLookUpValues && !IsBlank(Text) && EvaluateInt(Text, V)) SetAsInteger(V);
        else SetAsInteger(EmptyInt);
        return;
    }
    Integer V = EmptyInt;
    {
        TMessagesEnabledScope Quiet(false);
        // Without a lookup the text can only be a number; anything that cannot be evaluated
        // empties the field.
        if (!EvaluateInt(Text, V)) V = EmptyInt;
    }
    SetAsInteger(V);
}

Byte TCustomLookUpField::CheckText(const String& Text, bool ValidateStrict, bool ShowErrMsg) {
    if (OnCheckText) {
        CheckResult->Clear();
        Byte Result = 0;
        bool UseDefault = false;
        OnCheckText(this, ShowErrMsg, ValidateStrict, Text, Result, UseDefault);
        if (!UseDefault) {
            if (Result != 0) FillCheckResult(Result, Text);
            return Result;
        }
    }
    CheckResult->Clear();
    const String T = TrimStr(Text);
    // Without a lookup there is no list to check against, so any text passes. Blank text passes as
    // well.
    if (!FLookUp || IsBlank(T) || IndexOfText(T) >= 0) return 0;
    if (FAcceptNotLookUpValues) {
        TMessagesEnabledScope Quiet(false);
        Integer V = 0;
        // Accepts the same numbers that SetAsString would store by id. The result is cleared so
        // that nothing the evaluation left there remains.
        if (EvaluateInt(T, V)) {
            CheckResult->Clear();
            return 0;
        }
    }
    // A failed evaluation may have left its own error in the result; it is replaced by the one
    // about the list.
    CheckResult->Clear();
    CheckResult->SetKind(ckNotInTexts);
    CheckResult->ValueType = FFieldKind;
    CheckResult->InputText = T;
    CheckResult->ListCaption = FLookUp->Caption();
    if (ShowErrMsg) CheckResult->ShowError();
    return ckNotInTexts;
}

void TCustomLookUpField::SaveValueToStream(TObjectStream& Stream) {
    Stream.WriteByte(fkLookUp);
    // The raw number is written, be it an id or a position, without the value mode. Reading it
    // back makes sense only under the same mode.
    Stream.WriteInteger(GetAsInteger());
}

void TCustomLookUpField::LoadFromRegistry(const String& Path, Byte Store) {
    // The current value is passed as the default. As in the stream, the entry V holds the raw
    // number and not the item's text.
    SetAsInteger(ReadSettingInt(Path + QLatin1Char('\\') + Name(), QStringLiteral("V"), Store, GetAsInteger()));
}

void TCustomLookUpField::SaveToRegistry(const String& Path, Byte Store) {
    WriteSettingInt(GetAsInteger(), Path + QLatin1Char('\\') + Name(), QStringLiteral("V"), Store);
}

// The property list shared by the lookup classes. The default vmItemId must match the mode set in
// the constructor of TCustomLookUpField.
#define LOOKUP_FIELD_PROPERTIES(C)                                                              \
    PROPERTY("SetTextMode", &C::SetTextMode, &C::SetSetTextMode) DEFAULT(stmReplace)            \
    PROPERTY("ReadOnly", &C::ReadOnly, &C::SetReadOnly) DEFAULT(false)                          \
    PROPERTY("Cat", &C::Cat, &C::SetCat)                                                        \
    PROPERTY("LookUp", &C::LookUp, &C::SetLookUp)                                               \
    PROPERTY("ValueMode", &C::ValueMode, &C::SetValueMode) DEFAULT(vmItemId)                    \
    PROPERTY("AcceptNotLookUpValues", &C::AcceptNotLookUpValues, &C::SetAcceptNotLookUpValues) \
        DEFAULT(false)

BEGIN_CLASS(TEventLookUpField, TCustomLookUpField)
    LOOKUP_FIELD_PROPERTIES(TEventLookUpField)
    EVENT("OnGetValue", &TEventLookUpField::OnGetValue)
    EVENT("OnSetValue", &TEventLookUpField::OnSetValue)
END_CLASS

Integer TEventLookUpField::GetAsInteger() {
    // Starts as empty, so a handler that assigns nothing leaves the field empty instead of giving
    // 0, which could be a real id or position.
    Integer V = EmptyInt;
    OnGetValue(this, V);
    return V;
}

void TEventLookUpField::SetAsInteger(Integer Value) {
    // The current value comes from OnGetValue, so an unchanged number does not reach OnSetValue or
    // announce a change.
    if (!OnSetValue || Value == GetAsInteger()) return;
    OnSetValue(this, Value);
    ValueChanged();
}

// The number is kept in the field. Its published default is EmptyInt, since 0 is an ordinary value
// here.
BEGIN_CLASS(TDataLookUpField, TCustomLookUpField)
    LOOKUP_FIELD_PROPERTIES(TDataLookUpField)
    PROPERTY("Value", &TDataLookUpField::Value, &TDataLookUpField::SetValue) DEFAULT(EmptyInt)
END_CLASS

void TDataLookUpField::SetAsInteger(Integer Value) {
    if (Value == FValue) return;
    FValue = Value;
    ValueChanged();
}

BEGIN_CLASS(TPropertyLookUpField, TCustomLookUpField)
    LOOKUP_FIELD_PROPERTIES(TPropertyLookUpField)
    PROPERTY("ValueProperty", &TPropertyLookUpField::ValueProperty, &TPropertyLookUpField::SetValueProperty)
END_CLASS

Integer TPropertyLookUpField::GetAsInteger() {
    // EmptyInt is the default handed to ReadLinkedValue, so it shows as an empty text through
    // ValueText.
    return ReadLinkedValue(FValueProperty, EmptyInt, [](const TValue& V) { return V.AsInteger(); });
}

void TPropertyLookUpField::SetAsInteger(Integer Value) {
    // With no linked object the write is dropped, and an equal value is not written again.
    if (!GetLinkObject() || Value == GetAsInteger()) return;
    WriteLinkedProperty(FValueProperty, TValue(Value));
    ValueChanged();
}
