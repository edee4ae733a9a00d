#pragma once
// The field kinds that hold a text (1), a yes/no value (6, three-state 12) or a choice from a lookup
// (11), each in an event, a data and a property variant:
//   event      the value comes from and goes to handlers of the form or data module
//   data       the field keeps the value and publishes it
//   property   the value is the published property ValueProperty of the record's linked object
#include "components/Fields.h"
#include "objects/tools/Tools.h"

using TQVFieldGetBooleanValue = TEvent<void(TObject* Sender, bool& Value)>;
using TQVFieldSetBooleanValue = TEvent<void(TObject* Sender, bool Value)>;
using TQVFieldGetIntegerValue = TEvent<void(TObject* Sender, Integer& Value)>;
using TQVFieldSetIntegerValue = TEvent<void(TObject* Sender, Integer Value)>;

// ---- Text ----

class TCustomStringField : public TQVFormulaField {
    DECLARE_CLASS(TCustomStringField, TQVFormulaField)
public:
    explicit TCustomStringField(TComponent* AOwner);

    // The text evaluated as an expression (blank: the empty value).
    double GetAsFloat() override;
    Integer GetAsInteger() override;
    Word GetAsWord() override;
    Byte GetAsByte() override;
    // The general 15-digit form with the locale's separator.
    void SetAsFloat(double Value) override;
    // Right-aligned in DisplayLength; the empty value as spaces.
    void SetAsInteger(Integer Value) override;
    void SetAsWord(Word Value) override;
    void SetAsByte(Byte Value) override;
    TValue GetAsVariant() override { return GetAsString(); }
    void AssignVariant(const TValue& Value) override { SetAsString(Value.AsString()); }
    bool IsEmpty() override { return GetAsString().isEmpty(); }
    // Letters of message 10068 "TtPpFfNn": a text starting with T or P (either case) is True; True is
    // written as "T", False as "F", the three-state -1 as "".
    bool GetAsBoolean() override;
    ShortInt GetAsBooleanExt() override;
    void SetAsBoolean(bool Value) override;
    void SetAsBooleanExt(ShortInt Value) override;
    // With Pad and MultyLine every "|" shows as a space.
    void FormatText(String& Text, bool Pad) override;
    Byte CheckText(const String& Text, bool ValidateStrict, bool ShowErrMsg) override;

    void SetCat(TCatalogBase* Value) { TCustomQVField::SetCat(Value); }
};

class TEventStringField : public TCustomStringField {
    DECLARE_CLASS(TEventStringField, TCustomStringField)
public:
    explicit TEventStringField(TComponent* AOwner) : TCustomStringField(AOwner) {}
    String GetAsString() override;
    void SetAsString(const String& Value) override;
};

class TDataStringField : public TCustomStringField {
    DECLARE_CLASS(TDataStringField, TCustomStringField)
public:
    explicit TDataStringField(TComponent* AOwner) : TCustomStringField(AOwner) {}
    String GetAsString() override { return FText; }
    void SetAsString(const String& Value) override;

private:
    String FText;
};

class TPropertyStringField : public TCustomStringField {
    DECLARE_CLASS(TPropertyStringField, TCustomStringField)
public:
    explicit TPropertyStringField(TComponent* AOwner) : TCustomStringField(AOwner) {}
    String GetAsString() override;
    void SetAsString(const String& Value) override;
    const String& ValueProperty() const { return FValueProperty; }
    void SetValueProperty(const String& Value) { FValueProperty = Value; }

private:
    String FValueProperty;
};

// ---- Boolean ----

class TCustomBooleanField : public TQVField {
    DECLARE_CLASS(TCustomBooleanField, TQVField)
public:
    explicit TCustomBooleanField(TComponent* AOwner);

    // A false value counts as empty.
    bool IsEmpty() override { return !GetAsBoolean(); }
    // '' when false, else the true text.
    String GetAsString() override;
    ShortInt GetAsBooleanExt() override { return IsEmpty() ? -1 : 1; }
    // Negative: Clear; otherwise SetAsBoolean(Value > 0).
    void SetAsInteger(Integer Value) override;
    // Only the group rule, for Value > 0.
    void SetAsBooleanExt(ShortInt Value) override;
    TValue GetAsVariant() override { return GetAsBoolean(); }
    void AssignVariant(const TValue& Value) override { SetAsBoolean(Value.AsBoolean()); }
    TBitmap* GetGlyph() override;
    void SaveValueToStream(TObjectStream& Stream) override;
    void LoadFromRegistry(const String& Path, Byte Store) override;
    void SaveToRegistry(const String& Path, Byte Store) override;
    Byte CheckText(const String& Text, bool ValidateStrict, bool ShowErrMsg) override;
    void BooleanTexts(String& TrueText, String& FalseText) override;
    // The write of the group rule: no OnChange, no refresh.
    virtual void StoreBoolean(bool Value) = 0;

    // "true;false" (or the true text alone); empty: from the lookup's items with Id 1 and 0, else
    // "Prawda" and "Fałsz".
    const String& DisplayValues() const { return FDisplayValues; }
    void SetDisplayValues(const String& Value);
    // Index 0 the false text, 1 the true text.
    const String& BoolText(int Index) const { return FTexts[Index & 1]; }
    Word GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Word Value) { FGroupIndex = Value; }
    bool Value() { return GetAsBoolean(); }
    void SetValue(bool Value) { SetAsBoolean(Value); }
    void SetLookUp(TCustomLookUp* Value) override;
    void SetCat(TCatalogBase* Value) { TCustomQVField::SetCat(Value); }

protected:
    void Loaded() override;
    // Fields of the record with the same non-zero GroupIndex become false (without OnChange).
    void ApplyGroupRule(bool Value);
    // Blank: False; otherwise TextToBool on the display texts and SetAsBoolean.
    bool TextToValue(const String& Text, bool& Value);
    void TakeDisplayTexts();

    String FDisplayValues;
    String FTexts[2];
    Word FGroupIndex = 0;
};

class TEventBooleanField : public TCustomBooleanField {
    DECLARE_CLASS(TEventBooleanField, TCustomBooleanField)
public:
    explicit TEventBooleanField(TComponent* AOwner) : TCustomBooleanField(AOwner) {}
    bool GetAsBoolean() override;
    void SetAsBoolean(bool Value) override;
    void SetAsString(const String& Text) override;
    void StoreBoolean(bool Value) override { OnSetValue(this, Value); }

    TQVFieldGetBooleanValue OnGetValue;
    TQVFieldSetBooleanValue OnSetValue;
};

class TDataBooleanField : public TCustomBooleanField {
    DECLARE_CLASS(TDataBooleanField, TCustomBooleanField)
public:
    explicit TDataBooleanField(TComponent* AOwner) : TCustomBooleanField(AOwner) {}
    bool GetAsBoolean() override { return FValue; }
    void SetAsBoolean(bool Value) override;
    void SetAsString(const String& Text) override;
    void StoreBoolean(bool Value) override { FValue = Value; }

private:
    bool FValue = false;
};

class TPropertyBooleanField : public TCustomBooleanField {
    DECLARE_CLASS(TPropertyBooleanField, TCustomBooleanField)
public:
    explicit TPropertyBooleanField(TComponent* AOwner) : TCustomBooleanField(AOwner) {}
    bool GetAsBoolean() override;
    void SetAsBoolean(bool Value) override;
    void SetAsString(const String& Text) override;
    void StoreBoolean(bool Value) override;
    const String& ValueProperty() const { return FValueProperty; }
    void SetValueProperty(const String& Value) { FValueProperty = Value; }

private:
    void WriteProperty(bool Value);
    String FValueProperty;
};

// The three-state kind (-1 undetermined, 0 false, 1 true); nothing of the system creates one.
class TCustomBooleanExtField : public TCustomBooleanField {
    DECLARE_CLASS(TCustomBooleanExtField, TCustomBooleanField)
public:
    explicit TCustomBooleanExtField(TComponent* AOwner);
    bool GetAsBoolean() override { return false; }
    void SetAsBoolean(bool) override {}
    void SetAsString(const String&) override {}
    void StoreBoolean(bool) override {}
    void SaveValueToStream(TObjectStream& Stream) override;
    ShortInt Value() { return GetAsBooleanExt(); }
    void SetValue(ShortInt Value) { SetAsBooleanExt(Value); }
};

// ---- Lookup ----

class TCustomLookUpField : public TQVField {
    DECLARE_CLASS(TCustomLookUpField, TQVField)
public:
    explicit TCustomLookUpField(TComponent* AOwner);

    bool IsEmpty() override { return GetAsInteger() == EmptyInt; }
    TValue GetAsVariant() override { return GetAsInteger(); }
    void AssignVariant(const TValue& Value) override { SetAsInteger(Value.AsInteger()); }
    String GetAsString() override;
    void SetAsString(const String& Text) override;
    void FormatText(String& Text, bool Pad) override;
    Byte CheckText(const String& Text, bool ValidateStrict, bool ShowErrMsg) override;
    void SaveValueToStream(TObjectStream& Stream) override;
    void LoadFromRegistry(const String& Path, Byte Store) override;
    void SaveToRegistry(const String& Path, Byte Store) override;

    // vmDefault is refused.
    void SetValueMode(TValueMode Value) override;
    bool AcceptNotLookUpValues() const { return FAcceptNotLookUpValues; }
    void SetAcceptNotLookUpValues(bool Value) { FAcceptNotLookUpValues = Value; }
    void SetCat(TCatalogBase* Value) { TCustomQVField::SetCat(Value); }

protected:
    // Text for a value by the lookup (or the number without one).
    String ValueText(Integer Value) const;
    bool FAcceptNotLookUpValues = false;
};

class TEventLookUpField : public TCustomLookUpField {
    DECLARE_CLASS(TEventLookUpField, TCustomLookUpField)
public:
    explicit TEventLookUpField(TComponent* AOwner) : TCustomLookUpField(AOwner) {}
    Integer GetAsInteger() override;
    void SetAsInteger(Integer Value) override;

    TQVFieldGetIntegerValue OnGetValue;
    TQVFieldSetIntegerValue OnSetValue;
};

class TDataLookUpField : public TCustomLookUpField {
    DECLARE_CLASS(TDataLookUpField, TCustomLookUpField)
public:
    explicit TDataLookUpField(TComponent* AOwner) : TCustomLookUpField(AOwner) {}
    Integer GetAsInteger() override { return FValue; }
    void SetAsInteger(Integer Value) override;
    Integer Value() const { return FValue; }
    void SetValue(Integer Value) { SetAsInteger(Value); }

private:
    Integer FValue = EmptyInt;
};

class TPropertyLookUpField : public TCustomLookUpField {
    DECLARE_CLASS(TPropertyLookUpField, TCustomLookUpField)
public:
    explicit TPropertyLookUpField(TComponent* AOwner) : TCustomLookUpField(AOwner) {}
    Integer GetAsInteger() override;
    void SetAsInteger(Integer Value) override;
    const String& ValueProperty() const { return FValueProperty; }
    void SetValueProperty(const String& Value) { FValueProperty = Value; }

private:
    String FValueProperty;
};
