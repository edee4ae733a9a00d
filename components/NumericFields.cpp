/*
 * Implements numeric fields that hold a float, integer, word or byte and present it as text. A
 * value comes from event handlers, from the field's own data, from a property of a linked object,
 * or from a calculation handler. Text goes through an evaluator, and the result is stored by the
 * concrete field; where a formula is active, reading a data or property field evaluates it again
 * first. Setters compare with the current value, store, bring the formula in line with the new
 * value and then announce the change. Reserved empty values stand for "no value" and are
 * translated whenever a value moves between widths.
 */
#include "components/NumericFields.h"

#include "components/LookUps.h"
#include "objects/ObjStream.h"
#include "objects/tools/Checks.h"
#include "objects/tools/Evaluator.h"
#include "objects/tools/Settings.h"

#include <cmath>

namespace {
// Rounded half to even, kept within Int32 (the empty value stays empty).
Integer RoundToInt(double X) {
    // The empty value and NaN are caught before rounding, because neither has a meaningful integer
    // form.
    if (X == EmptyFloat || std::isnan(X)) return EmptyInt;
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double R = std::nearbyint(X);
    // Both limits are tested before the cast, since converting an out-of-range double to an
    // integer is undefined in C++. So 3e9 becomes 2147483647.
    if (R >= 2147483647.0) return 2147483647;
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the minimum cannot
    // be a plain int literal.
    if (R <= -2147483648.0) return Integer(-2147483647 - 1);
    return Integer(R);
}
}  // namespace

// ---- TQVNumericField ----

IMPLEMENT_CLASS(TQVNumericField, TQVFormulaField)

TQVNumericField::TQVNumericField(TComponent* AOwner) : TQVFormulaField(AOwner) {
    // These two values match the DEFAULT entries for Alignment and SetTextMode in the property
    // tables below; change them together.
    FAlignment = taxRightJustify;
    FSetTextMode = stmInsert;
}

void TQVNumericField::SetAsString(const String& Text) {
    // With formulas enabled the text itself is kept as the formula. Otherwise it is evaluated once
    // and the text is not retained here.
    if (FFormulaEnabled) SetFormula(Text);
    else CalcFormulaAndNotify(Text);
}

// Returns 0 when the text is accepted, otherwise the kind of error. A handler is asked first and
// its verdict is final unless it sets UseDefault; then the range check runs. Details of a
// rejection are left in the shared CheckResult.
Byte TQVNumericField::CheckText(const String& Text, bool ValidateStrict, bool ShowErrMsg) {
    const String Trimmed = TrimStr(Text);
    auto Record = [&](Byte Kind) {
        // A kind that is already set wins, so a handler or the range check can leave a more
        // specific one than the code passed in. The limits, unit and input text are filled in
        // regardless.
        if (CheckResult->Kind() == 0) CheckResult->SetKind(Kind);
        CheckResult->Min = GetMinValue();
        CheckResult->Max = GetMaxValue();
        CheckResult->UnitText = FUnits;
        CheckResult->ValueType = FFieldKind;
        CheckResult->InputText = Text;
    };
    if (OnCheckText) {
        CheckResult->Clear();
        Byte Result = 0;
        bool UseDefault = false;
        // The handler receives the trimmed text, while CheckResult and the built-in check further
        // down work with the text as entered.
        OnCheckText(this, ShowErrMsg, ValidateStrict, Trimmed, Result, UseDefault);
        if (!UseDefault) {
            if (Result != 0) Record(Result);
            return Result;
        }
    }
    // Cleared a second time because a handler that chose the default check may have left details
    // behind, and Record would then keep its stale kind.
    CheckResult->Clear();
    bool Ok;
    {
        // Messages are silenced just for the check. The scope must end before ShowError below,
        // which has to run with messages enabled again.
        TMessagesEnabledScope Quiet(false);
        Ok = CheckFloatText(Text, 0, GetMinValue(), GetMaxValue());
    }
    if (Ok) return 0;
    const Byte Kind = Byte(CheckResult->Kind());
    // The kind is already in CheckResult at this point; the call is needed for the limits, unit,
    // field kind and input text that go with it.
    Record(Kind);
    if (ShowErrMsg) CheckResult->ShowError();
    return Kind;
}

// ---- TCustomFloatField ----

IMPLEMENT_CLASS(TCustomFloatField, TQVNumericField)

TCustomFloatField::TCustomFloatField(TComponent* AOwner) : TQVNumericField(AOwner) { FFieldKind = fkFloat; }

Integer TCustomFloatField::GetAsInteger() { return RoundToInt(GetAsFloat()); }

Word TCustomFloatField::GetAsWord() {
    const double V = GetAsFloat();
    // Empty is translated explicitly, since the integer and word empties are separate constants.
    // Other values are rounded and then cut to the low 16 bits, so 65541.0 yields 5.
    return V == EmptyFloat ? EmptyWord : Word(RoundToInt(V));
}

Byte TCustomFloatField::GetAsByte() {
    const double V = GetAsFloat();
    return V == EmptyFloat ? EmptyByte : Byte(RoundToInt(V));
}

// The three setters turn the empty constant of their own width into EmptyFloat; without that, the
// constant would be stored as an ordinary number.
void TCustomFloatField::SetAsInteger(Integer Value) { SetAsFloat(Value == EmptyInt ? EmptyFloat : double(Value)); }
void TCustomFloatField::SetAsWord(Word Value) { SetAsFloat(Value == EmptyWord ? EmptyFloat : double(Value)); }
void TCustomFloatField::SetAsByte(Byte Value) { SetAsFloat(Value == EmptyByte ? EmptyFloat : double(Value)); }

bool TCustomFloatField::IsEmpty() {
    // A field with a formula counts as filled even if the formula yields no value, and it is not
    // evaluated to find out.
    if (FFormulaEnabled && !IsBlank(Formula())) return false;
    return GetAsFloat() == EmptyFloat;
}

// Gives the stored value without DisplayScale, unlike FormatText. With 0.25 stored and a scale of
// 100, this formats 0.25 while FormatText formats 25.
String TCustomFloatField::GetAsString() { return FloatToStrWD(FDisplayLength, FNumFp, GetAsFloat()); }

double TCustomFloatField::ShownValue() {
    const double V = GetAsFloat();
    // The empty value must skip the multiplication, or it would turn into some other number and no
    // longer be recognised as empty.
    return V == EmptyFloat ? EmptyFloat : V * FDisplayScale;
}

// Produces formula text in displayed units, the inverse of the division in CalcFormula. A stored
// 0.25 with scale 100 is written as 25, and evaluating that gives 25 / 100 = 0.25 again. Digits
// dropped by the formatting are lost to the formula.
String TCustomFloatField::ValueAsFormula(double Stored) {
    const double Shown = Stored == EmptyFloat ? EmptyFloat : Stored * FDisplayScale;
    return TrimStr(FloatToStrWD(FDisplayLength, FNumFp, Shown));
}

void TCustomFloatField::FormatText(String& Text, bool Pad) {
    // Unpadded text shows the formula itself if there is one; padded text shows the value.
    if (!Pad) {
        const String F = Formula();
        if (!F.isEmpty()) {
            Text = F;
            return;
        }
    }
    Text = FloatToStrWD(FDisplayLength, FNumFp, ShownValue());
    // Right alignment needs no step here: the text stays as FloatToStrWD produced it for the given
    // width.
    if (FDisplayLength > 0) {
        if (FAlignment == taxLeftJustify) PadRightStr(Text, FDisplayLength, Text);
        else if (FAlignment == taxCenter) CenterStr(Text, FDisplayLength, Text);
    }
}

// Evaluates text given in displayed units and hands the unscaled result to StoreCalculatedValue,
// which decides where it is kept. The store also happens when evaluation fails, with whatever is
// then in V, which starts out empty. The return value tells the caller whether the text was valid.
bool TCustomFloatField::CalcFormula(const String& Text) {
    TMessagesEnabledScope Quiet(false);
    double V = EmptyFloat;
    const bool Ok = EvaluateFloat(Text, V);
    StoreCalculatedValue(V == EmptyFloat ? EmptyFloat : V / FDisplayScale);
    return Ok;
}

void TCustomFloatField::SaveValueToStream(TObjectStream& Stream) {
    // A blank formula is no formula: the value goes as it is, not as its rounded text.
    if (FFormulaEnabled && !IsBlank(Formula())) {
        // A kind byte precedes the data so that a reader can tell a formula string from a plain
        // double. Both branches must keep this order.
        Stream.WriteByte(fkString);
        Stream.WriteString(Text());
    } else {
        Stream.WriteByte(fkFloat);
        Stream.WriteDouble(GetAsFloat());
    }
}

void TCustomFloatField::SaveToRegistry(const String& Path, Byte Store) {
    const String Section = Path + QLatin1Char('\\') + Name();
    // The formula goes under F and the value under V, in a section made of the path and the field
    // name. V is written even when a formula exists.
    if (FFormulaEnabled) WriteSettingString(Formula(), Section, QStringLiteral("F"), Store);
    WriteSettingFloat(Section, QStringLiteral("V"), Store, GetAsFloat());
}

void TCustomFloatField::LoadFromRegistry(const String& Path, Byte Store) {
    const String Section = Path + QLatin1Char('\\') + Name();
    // The formula is restored first, so the GetAsFloat call on the next line already sees its
    // result.
    if (FFormulaEnabled) SetAsString(ReadSettingString(Section, QStringLiteral("F"), Store, Formula()));
    SetAsVariant(TValue(ReadSettingFloat(Section, QStringLiteral("V"), Store, GetAsFloat())));
}

void TCustomFloatField::SetNumFp(Integer Value) {
    if (FNumFp == Value) return;
    FNumFp = Value;
    UpdateControls(true);
}

void TCustomFloatField::SetDisplayScale(double Value) {
    // Zero and empty fall back to 1, because CalcFormula divides by the scale and ShownValue
    // multiplies by it.
    if (Value == 0 || Value == EmptyFloat) Value = 1;
    if (FDisplayScale == Value) return;
    FDisplayScale = Value;
    UpdateControls(true);
}

// Published properties shared by the event, data and property float fields. C must be the class
// being registered, as the STORED tests cast the object to it. DisplayScale is skipped when it is
// 1, and MaxValue when it is -1.
#define FLOAT_FIELD_PROPERTIES(C)                                                  \
    PROPERTY("Alignment", &C::Alignment, &C::SetAlignment) DEFAULT(taxRightJustify) \
    PROPERTY("InherNumOptions", &C::InherNumOptions, &C::SetInherNumOptions)       \
        DEFAULT(TInherNumOptions{})                                                \
    PROPERTY("SetTextMode", &C::SetTextMode, &C::SetSetTextMode) DEFAULT(stmInsert) \
    PROPERTY("ReadOnly", &C::ReadOnly, &C::SetReadOnly) DEFAULT(false)             \
    PROPERTY("Cat", &C::Cat, &C::SetCat)                                           \
    PROPERTY("LookUp", &C::LookUp, &C::SetLookUp)                                  \
    PROPERTY("NumFp", &C::NumFp, &C::SetNumFp) DEFAULT(0)                          \
    PROPERTY("DisplayScale", &C::DisplayScale, &C::SetDisplayScale)                \
        STORED([](TObject* O) { return static_cast<C*>(O)->DisplayScale() != 1; }) \
    PROPERTY("MinValue", &C::MinValue, &C::SetMinValue)                            \
    PROPERTY("MaxValue", &C::MaxValue, &C::SetMaxValue)                            \
        STORED([](TObject* O) { return static_cast<C*>(O)->MaxValue() != -1; })    \
    PROPERTY("Increment", &C::Increment, &C::SetIncrement)

// ---- Event floats ----

BEGIN_CLASS(TEventFloatField, TCustomFloatField)
    FLOAT_FIELD_PROPERTIES(TEventFloatField)
    PROPERTY("FormulaEnabled", &TEventFloatField::FormulaEnabled, &TEventFloatField::SetFormulaEnabled) DEFAULT(false)
    EVENT("OnGetFormula", &TEventFloatField::OnGetFormula)
    EVENT("OnSetFormula", &TEventFloatField::OnSetFormula)
    EVENT("OnGetValue", &TEventFloatField::OnGetValue)
    EVENT("OnSetValue", &TEventFloatField::OnSetValue)
END_CLASS

double TEventFloatField::GetAsFloat() {
    double V = EmptyFloat;
    // A value handler takes precedence; the formula handler is consulted only without one. With
    // neither, the field reads as empty.
    if (OnGetValue) {
        OnGetValue(this, V);
    } else if (OnGetFormula) {
        String F;
        OnGetFormula(this, F);
        TMessagesEnabledScope Quiet(false);
        // Resets V on failure, so a result left behind by a failed evaluation is not returned.
        if (!EvaluateFloat(F, V)) V = EmptyFloat;
    }
    return V;
}

void TEventFloatField::SetAsFloat(double Value) {
    // Compares with what the handlers currently report, so writing the same value raises no
    // events.
    if (Value == GetAsFloat()) return;
    OnSetValue(this, Value);
    bool UseDefault = false;
    // The formula handler gets the new value as text in displayed units, or an empty string when
    // formulas are off.
    OnSetFormula(this, FFormulaEnabled ? ValueAsFormula(Value) : String(), UseDefault);
    ValueChanged();
}

// ---- Data floats ----

BEGIN_CLASS(TDataFloatField, TCustomFloatField)
    FLOAT_FIELD_PROPERTIES(TDataFloatField)
    PROPERTY("FormulaEnabled", &TDataFloatField::FormulaEnabled, &TDataFloatField::SetFormulaEnabled) DEFAULT(false)
    PROPERTY("Value", &TDataFloatField::Value, &TDataFloatField::SetValue)
        STORED([](TObject* O) { return static_cast<TDataFloatField*>(O)->Value() != EmptyFloat; })
    PROPERTY("Formula", &TDataFloatField::Formula, &TDataFloatField::SetFormula)
END_CLASS

double TDataFloatField::GetAsFloat() {
    // An active formula is evaluated on every read, so the result follows anything the formula
    // depends on. CalcFormula passes it to StoreCalculatedValue before FValue is returned.
    if (FFormulaEnabled && !IsBlank(FFormula)) CalcFormula(FFormula);
    return FValue;
}

void TDataFloatField::SetAsFloat(double Value) {
    if (Value == GetAsFloat()) return;
    // Setting FValue alone would not last while a formula is active, since the next read evaluates
    // the formula again. That is why the text below is replaced as well.
    FValue = Value;
    // The formula follows the value; a blank one stays blank (no formula).
    if (!FFormulaEnabled) FFormula.clear();
    else if (!IsBlank(FFormula)) FFormula = ValueAsFormula(Value);
    ValueChanged();
}

// ---- Property floats ----

BEGIN_CLASS(TPropertyFloatField, TCustomFloatField)
    FLOAT_FIELD_PROPERTIES(TPropertyFloatField)
    PROPERTY("ValueProperty", &TPropertyFloatField::ValueProperty, &TPropertyFloatField::SetValueProperty)
    PROPERTY("FormulaProperty", &TPropertyFloatField::FormulaProperty, &TPropertyFloatField::SetFormulaProperty)
END_CLASS

void TPropertyFloatField::PropertyError(const String& Property) const {
    ShowErrorFmt(msgWrongPropertyName, {Name(), Property});
}

void TPropertyFloatField::SetFormulaProperty(const String& Value) {
    if (FFormulaProperty == Value) return;
    FFormulaProperty = Value;
    // Naming a formula property switches formulas on, and a blank name switches them off.
    SetFormulaEnabled(!IsBlank(Value));
}

double TPropertyFloatField::GetAsFloat() {
    // A blank formula is no formula: evaluating it would write the empty value over the object's value.
    if (FFormulaEnabled) {
        const String F = Formula();
        // Reading has a side effect here: the result is written to the linked object's value
        // property, and the line below then reads it back.
        if (!IsBlank(F)) CalcFormula(F);
    }
    return ReadLinkedValue(FValueProperty, EmptyFloat, [](const TValue& V) { return V.AsDouble(); });
}

// The formula text lives in the linked object, not in the field. It is empty when formulas are
// off.
void TPropertyFloatField::GetFormula(String& Text) {
    Text = FFormulaEnabled ? ReadLinkedValue(FFormulaProperty, String(), [](const TValue& V) { return V.AsString(); })
                           : String();
}

void TPropertyFloatField::SetFormula(const String& Text) {
    // Unchanged text stops here, so setting the same formula again neither writes to the object
    // nor notifies.
    if (!FFormulaEnabled || !GetLinkObject() || Text == Formula()) return;
    // The text is written before the calculation, so that reads made during the notification find
    // the new formula.
    WriteLinkedProperty(FFormulaProperty, TValue(Text));
    CalcFormulaAndNotify(Text);
}

void TPropertyFloatField::SetAsFloat(double Value) {
    if (!GetLinkObject() || Value == GetAsFloat()) return;
    // The formula follows the value; without one (blank) the value is stored as it is, unrounded.
    if (FFormulaEnabled && !IsBlank(Formula())) {
        // Goes through SetFormula, which stores both text and result, so the direct write and
        // ValueChanged below must be skipped.
        SetFormula(ValueAsFormula(Value));
        return;
    }
    WriteLinkedProperty(FValueProperty, TValue(Value));
    ValueChanged();
}

// Does not call ValueChanged, because plain reads also arrive here through CalcFormula.
void TPropertyFloatField::StoreCalculatedValue(double Value) { WriteLinkedProperty(FValueProperty, TValue(Value)); }

// ---- Calculated ----

BEGIN_CLASS(TCalculatedField, TCustomFloatField)
    PROPERTY("Alignment", &TCalculatedField::Alignment, &TCalculatedField::SetAlignment) DEFAULT(taxRightJustify)
    PROPERTY("SetTextMode", &TCalculatedField::SetTextMode, &TCalculatedField::SetSetTextMode) DEFAULT(stmInsert)
    PROPERTY("DisplayScale", &TCalculatedField::DisplayScale, &TCalculatedField::SetDisplayScale)
        STORED([](TObject* O) { return static_cast<TCalculatedField*>(O)->DisplayScale() != 1; })
    PROPERTY("NumFp", &TCalculatedField::NumFp, &TCalculatedField::SetNumFp) DEFAULT(0)
    PROPERTY("MaxValue", &TCalculatedField::MaxValue, &TCalculatedField::SetMaxValue)
        STORED([](TObject* O) { return static_cast<TCalculatedField*>(O)->MaxValue() != -1; })
    PROPERTY("MinValue", &TCalculatedField::MinValue, &TCalculatedField::SetMinValue)
    PROPERTY_READONLY("Value", &TCalculatedField::Value)
    EVENT("OnCalculate", &TCalculatedField::OnCalculate)
END_CLASS

TCalculatedField::TCalculatedField(TComponent* AOwner) : TCustomFloatField(AOwner) {
    // The value is always computed by a handler, so the field starts read-only and with storing
    // turned off.
    FFieldKind = fkCalculated;
    FReadOnly = true;
    FStoreEnabled = false;
}

double TCalculatedField::GetAsFloat() {
    double R = EmptyFloat;
    // The handler runs on every read and nothing is cached. R stays empty if the handler leaves it
    // alone.
    OnCalculate(this, R);
    return R;
}

// A calculated value cannot be assigned, so an attempt is reported as a type error.
void TCalculatedField::SetAsFloat(double) { TypeError("Float"); }

// ---- TQVIntegerField0 ----

IMPLEMENT_CLASS(TQVIntegerField0, TQVNumericField)

TQVIntegerField0::TQVIntegerField0(TComponent* AOwner) : TQVNumericField(AOwner) {}

// Brings a raw integer into the range of the field's width and maps that width's empty constant to
// EmptyInt, the one empty form used inside these classes. In a word field 65541 becomes 5, and -2,
// as a signed 16-bit property might deliver, becomes 65534. Other kinds pass through unchanged.
Integer TQVIntegerField0::Normalize(Integer Value) const {
    if (Value == EmptyInt) return EmptyInt;
    if (FFieldKind == fkWord) {
        const Integer W = Value & 0xFFFF;
        return W == EmptyWord ? EmptyInt : W;
    }
    if (FFieldKind == fkByte) {
        const Integer B = Value & 0xFF;
        return B == EmptyByte ? EmptyInt : B;
    }
    return Value;
}

// Evaluates with the parser for the field's width, then widens the result so that callers need to
// test for EmptyInt alone. For plain integers the caller's variable is passed straight on, so it
// should be initialised beforehand.
bool TQVIntegerField0::Evaluate(const String& Text, Integer& Value) const {
    bool Ok;
    if (FFieldKind == fkWord) {
        Word W = EmptyWord;
        Ok = EvaluateWord(Text, W);
        Value = W == EmptyWord ? EmptyInt : W;
    } else if (FFieldKind == fkByte) {
        Byte B = EmptyByte;
        Ok = EvaluateByte(Text, B);
        Value = B == EmptyByte ? EmptyInt : B;
    } else {
        Ok = EvaluateInt(Text, Value);
    }
    return Ok;
}

void TQVIntegerField0::SetAsFloat(double Value) { SetAsInteger(Value == EmptyFloat ? EmptyInt : RoundToInt(Value)); }

Word TQVIntegerField0::GetAsWord() {
    const Integer V = GetAsInteger();
    // The cast keeps the low 16 bits, so EmptyInt has to be handled before it.
    return V == EmptyInt ? EmptyWord : Word(V);
}

Byte TQVIntegerField0::GetAsByte() {
    const Integer V = GetAsInteger();
    return V == EmptyInt ? EmptyByte : Byte(V);
}

void TQVIntegerField0::SetAsWord(Word Value) { SetAsInteger(Value == EmptyWord ? EmptyInt : Integer(Value)); }
void TQVIntegerField0::SetAsByte(Byte Value) { SetAsInteger(Value == EmptyByte ? EmptyInt : Integer(Value)); }

bool TQVIntegerField0::IsEmpty() {
    if (FFormulaEnabled && !IsBlank(Formula())) return false;
    return GetAsInteger() == EmptyInt;
}

String TQVIntegerField0::GetAsString() { return IntToStrW(GetAsInteger(), FDisplayLength); }

void TQVIntegerField0::SetAsString(const String& Text) {
    // In the two lookup modes the text names a list item and is not evaluated: one mode stores the
    // item's position, the other its id.
    if (FLookUp && FValueMode == vmItemIndex) {
        SetAsInteger(IndexOfText(Text));
        return;
    }
    if (FLookUp && FValueMode == vmItemId) {
        const Integer I = IndexOfText(Text);
        // The index is range-checked before the item is fetched; text that matches no item makes
        // the field empty.
        SetAsInteger(I >= 0 && I < FLookUp->GetCount() ? FLookUp->GetItem(I)->GetId() : EmptyInt);
        return;
    }
    TQVNumericField::SetAsString(Text);
}

void TQVIntegerField0::FormatText(String& Text, bool Pad) {
    if (FLookUp && (FValueMode == vmItemIndex || FValueMode == vmItemId)) {
        const Integer V = GetAsInteger();
        // Both modes are reduced to a list position: an index is used directly, an id is searched
        // for first.
        const Integer Index = FValueMode == vmItemIndex ? V : FLookUp->IndexOfId(V);
        Text = LookUpItemText(Index);
        if (Pad && FDisplayLength > 0) {
            if (FAlignment == taxLeftJustify) PadRightStr(Text, FDisplayLength, Text);
            else if (FAlignment == taxCenter) CenterStr(Text, FDisplayLength, Text);
            else PadLeftStr(Text, FDisplayLength, Text);
        }
        return;
    }
    if (!Pad) {
        const String F = Formula();
        if (!F.isEmpty()) {
            Text = F;
            return;
        }
    }
    IntToStrW(GetAsInteger(), FDisplayLength, Text);
    if (FDisplayLength > 0) {
        if (FAlignment == taxLeftJustify) PadRightStr(Text, FDisplayLength, Text);
        else if (FAlignment == taxCenter) CenterStr(Text, FDisplayLength, Text);
    }
}

bool TQVIntegerField0::CalcFormula(const String& Text) {
    TMessagesEnabledScope Quiet(false);
    Integer V = EmptyInt;
    const bool Ok = Evaluate(Text, V);
    // Stored even after a failed evaluation, as in the float version, but with no scale to divide
    // out.
    StoreCalculatedValue(V);
    return Ok;
}

void TQVIntegerField0::SaveValueToStream(TObjectStream& Stream) {
    if (FFormulaEnabled && !IsBlank(Formula())) {
        Stream.WriteByte(fkString);
        Stream.WriteString(Text());
        return;
    }
    switch (FFieldKind) {
        case fkWord:
            Stream.WriteByte(fkWord);
            // Words travel as signed 16-bit numbers with the same bits, so 65534 is written as -2.
            // A reader has to cast back to Word.
            Stream.WriteSmallInt(SmallInt(GetAsWord()));
            break;
        case fkByte:
            Stream.WriteByte(fkByte);
            Stream.WriteByte(GetAsByte());
            break;
        default:
            Stream.WriteByte(fkInteger);
            Stream.WriteInteger(GetAsInteger());
            break;
    }
}

void TQVIntegerField0::SaveToRegistry(const String& Path, Byte Store) {
    const String Section = Path + QLatin1Char('\\') + Name();
    if (FFormulaEnabled) WriteSettingString(Formula(), Section, QStringLiteral("F"), Store);
    const QString V = QStringLiteral("V");
    switch (FFieldKind) {
        // Each width has its own setting type, which LoadFromRegistry must match.
        case fkWord: WriteSettingWord(GetAsWord(), Section, V, Store); break;
        case fkByte: WriteSettingByte(GetAsByte(), Section, V, Store); break;
        default: WriteSettingInt(GetAsInteger(), Section, V, Store); break;
    }
}

void TQVIntegerField0::LoadFromRegistry(const String& Path, Byte Store) {
    const String Section = Path + QLatin1Char('\\') + Name();
    // Loading the formula first lets the stored value be compared with its result. If they agree,
    // a data field keeps its formula text; if they differ, for example a result of 5 and a stored
    // 6, the setter replaces the formula with 6.
    if (FFormulaEnabled) SetAsString(ReadSettingString(Section, QStringLiteral("F"), Store, Formula()));
    const QString V = QStringLiteral("V");
    switch (FFieldKind) {
        case fkWord: SetAsWord(ReadSettingWord(Section, V, Store, GetAsWord())); break;
        case fkByte: SetAsByte(ReadSettingByte(Section, V, Store, GetAsByte())); break;
        default: SetAsInteger(ReadSettingInt(Section, V, Store, GetAsInteger())); break;
    }
}

// Properties common to the integer, word and byte fields. MinValue and MaxValue are declared by
// each class instead, because their defaults depend on the width.
#define INTEGER_FIELD_PROPERTIES(C)                                                 \
    PROPERTY("Alignment", &C::Alignment, &C::SetAlignment) DEFAULT(taxRightJustify) \
    PROPERTY("InherNumOptions", &C::InherNumOptions, &C::SetInherNumOptions)        \
        DEFAULT(TInherNumOptions{})                                                 \
    PROPERTY("ReadOnly", &C::ReadOnly, &C::SetReadOnly) DEFAULT(false)              \
    PROPERTY("Cat", &C::Cat, &C::SetCat)                                            \
    PROPERTY("LookUp", &C::LookUp, &C::SetLookUp)                                   \
    PROPERTY("Increment", &C::Increment, &C::SetIncrement) DEFAULT(0)               \
    PROPERTY("ValueMode", &C::ValueMode, &C::SetValueMode) DEFAULT(vmDefault)       \
    PROPERTY("SetTextMode", &C::SetTextMode, &C::SetSetTextMode) DEFAULT(stmInsert)

IMPLEMENT_CLASS(TCustomIntegerField, TQVIntegerField0)

IMPLEMENT_CLASS(TCustomWordField, TQVIntegerField0)

TCustomWordField::TCustomWordField(TComponent* AOwner) : TQVIntegerField0(AOwner) {
    FFieldKind = fkWord;
    // The range stops one short of the 16-bit maximum 65535. The property table for
    // TPropertyWordField repeats these limits, so change both together.
    FMinValue = 0;
    FMaxValue = 65534;
}

IMPLEMENT_CLASS(TCustomByteField, TQVIntegerField0)

TCustomByteField::TCustomByteField(TComponent* AOwner) : TQVIntegerField0(AOwner) {
    FFieldKind = fkByte;
    // As with words, the top value of the width, 255, is outside the range; TPropertyByteField
    // repeats these limits.
    FMinValue = 0;
    FMaxValue = 254;
}

// ---- Event integers ----

BEGIN_CLASS(TEventIntegerField, TCustomIntegerField)
    INTEGER_FIELD_PROPERTIES(TEventIntegerField)
    PROPERTY("MinValue", &TEventIntegerField::MinValue, &TEventIntegerField::SetMinValue) DEFAULT(-2147483646)
    PROPERTY("MaxValue", &TEventIntegerField::MaxValue, &TEventIntegerField::SetMaxValue) DEFAULT(2147483647)
    PROPERTY("FormulaEnabled", &TEventIntegerField::FormulaEnabled, &TEventIntegerField::SetFormulaEnabled)
        DEFAULT(false)
    EVENT("OnGetFormula", &TEventIntegerField::OnGetFormula)
    EVENT("OnSetFormula", &TEventIntegerField::OnSetFormula)
    EVENT("OnGetValue", &TEventIntegerField::OnGetValue)
    EVENT("OnSetValue", &TEventIntegerField::OnSetValue)
END_CLASS

Integer TEventIntegerField::GetAsInteger() {
    Integer V = EmptyInt;
    // Same precedence as the float version: the value handler first, then the formula handler,
    // otherwise empty.
    if (OnGetValue) {
        OnGetValue(this, V);
    } else if (OnGetFormula) {
        String F;
        OnGetFormula(this, F);
        TMessagesEnabledScope Quiet(false);
        if (!EvaluateInt(F, V)) V = EmptyInt;
    }
    return V;
}

void TEventIntegerField::SetAsInteger(Integer Value) {
    if (Value == GetAsInteger()) return;
    OnSetValue(this, Value);
    bool UseDefault = false;
    // The number is formatted to the display width and then trimmed, so the handler gets no
    // padding in its formula.
    OnSetFormula(this, FFormulaEnabled ? TrimStr(IntToStrW(Value, FDisplayLength)) : String(), UseDefault);
    ValueChanged();
}

// ---- Data integers ----

BEGIN_CLASS(TDataIntegerField, TCustomIntegerField)
    INTEGER_FIELD_PROPERTIES(TDataIntegerField)
    PROPERTY("MinValue", &TDataIntegerField::MinValue, &TDataIntegerField::SetMinValue) DEFAULT(-2147483646)
    PROPERTY("MaxValue", &TDataIntegerField::MaxValue, &TDataIntegerField::SetMaxValue) DEFAULT(2147483647)
    PROPERTY("FormulaEnabled", &TDataIntegerField::FormulaEnabled, &TDataIntegerField::SetFormulaEnabled)
        DEFAULT(false)
    PROPERTY("Value", &TDataIntegerField::Value, &TDataIntegerField::SetValue) DEFAULT(EmptyInt)
    PROPERTY("Formula", &TDataIntegerField::Formula, &TDataIntegerField::SetFormula)
END_CLASS

Integer TDataIntegerField::GetAsInteger() {
    // Refreshes the value from an active formula before returning it, as the float data field
    // does.
    if (FFormulaEnabled && !IsBlank(FFormula)) CalcFormula(FFormula);
    return FValue;
}

void TDataIntegerField::SetAsInteger(Integer Value) {
    if (Value == GetAsInteger()) return;
    FValue = Value;
    // With formulas off, leftover text is dropped so that it cannot override this value once
    // formulas are enabled again. A blank formula is left as it is.
    if (!FFormulaEnabled) FFormula.clear();
    else if (!IsBlank(FFormula)) FFormula = TrimStr(IntToStrW(Value, FDisplayLength));
    ValueChanged();
}

// ---- Property integers, words and bytes ----

Integer TIntegerPropertyAccess::ReadValue(TQVIntegerField0* Field) {
    // The property-linked integer, word and byte logic is kept here once and works on the field
    // passed in. An active formula is evaluated first, which stores its result; the value is then
    // read back and normalised to the field's width.
    if (Field->FormulaEnabled()) {
        const String F = Field->Formula();
        if (!IsBlank(F)) Field->CalcFormula(F);
    }
    return Field->ReadLinkedValue(FValueProperty, EmptyInt,
                                  [Field](const TValue& V) { return Field->Normalize(V.AsInteger()); });
}

void TIntegerPropertyAccess::StoreValue(TQVIntegerField0* Field, Integer Value) {
    Value = Field->Normalize(Value);
    Integer Raw = Value;
    // The inverse of what Normalize does on reading: EmptyInt is turned into the empty constant of
    // the field's width, so that a word or byte property receives a value it can hold.
    if (Value == EmptyInt) Raw = Field->FieldKind() == fkWord ? EmptyWord : Field->FieldKind() == fkByte ? EmptyByte : EmptyInt;
    Field->WriteLinkedProperty(FValueProperty, TValue(Raw));
}

void TIntegerPropertyAccess::WriteValue(TQVIntegerField0* Field, Integer Value) {
    if (!Field->GetLinkObject()) return;
    // Must come before the comparison, since ReadValue returns normalised values. With 5 stored in
    // a word field, writing 65541 is then seen as no change.
    Value = Field->Normalize(Value);
    if (Value == ReadValue(Field)) return;
    if (Field->FormulaEnabled() && !IsBlank(Field->Formula())) {
        // The formula follows the value; otherwise the next read would evaluate the old formula again
        // and lose what was written.
        WriteFormula(Field, TrimStr(IntToStrW(Value, 0)));
        // WriteFormula stores the text and runs the notifying calculation, so going on would store
        // and announce the value twice.
        return;
    }
    StoreValue(Field, Value);
    Field->ValueChanged();
}

void TIntegerPropertyAccess::ReadFormula(TQVIntegerField0* Field, String& Text) {
    Text = Field->FormulaEnabled()
               ? Field->ReadLinkedValue(FFormulaProperty, String(), [](const TValue& V) { return V.AsString(); })
               : String();
}

void TIntegerPropertyAccess::WriteFormula(TQVIntegerField0* Field, const String& Text) {
    // The comparison goes through the field's own Formula, so identical text causes no write and
    // no notification.
    if (!Field->FormulaEnabled() || !Field->GetLinkObject() || Text == Field->Formula()) return;
    Field->WriteLinkedProperty(FFormulaProperty, TValue(Text));
    Field->CalcFormulaAndNotify(Text);
}

void TIntegerPropertyAccess::ChangeFormulaProperty(TQVIntegerField0* Field, const String& Value) {
    if (FFormulaProperty == Value) return;
    FFormulaProperty = Value;
    // Formulas are enabled exactly when the new property name is not blank.
    Field->SetFormulaEnabled(!IsBlank(Value));
}

// Registers one property-linked field class. The limits are parameters because DEFAULT has to
// agree with the range that belongs to the class's width.
#define INTEGER_PROPERTY_FIELD(C, MinDefault, MaxDefault)                                    \
    BEGIN_CLASS(C, C::inherited)                                                            \
        INTEGER_FIELD_PROPERTIES(C)                                                         \
        PROPERTY("MinValue", &C::MinValue, &C::SetMinValue) DEFAULT(MinDefault)             \
        PROPERTY("MaxValue", &C::MaxValue, &C::SetMaxValue) DEFAULT(MaxDefault)             \
        PROPERTY("ValueProperty", &C::ValueProperty, &C::SetValueProperty)                  \
        PROPERTY("FormulaProperty", &C::FormulaProperty, &C::SetFormulaProperty)            \
    END_CLASS

INTEGER_PROPERTY_FIELD(TPropertyIntegerField, -2147483646, 2147483647)
INTEGER_PROPERTY_FIELD(TPropertyWordField, 0, 65534)
INTEGER_PROPERTY_FIELD(TPropertyByteField, 0, 254)
