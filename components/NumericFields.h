#pragma once
// The field kinds that hold numbers: floats (7) with decimals, a display scale, limits and an optional
// formula; calculated values (10); 32-bit integers (3), 16-bit words (4) and bytes (5) with limits, an
// optional formula and an optional lookup. Typed text is always evaluated as an expression (2*3,5).
//
// A field with FormulaEnabled keeps the typed expression as its text; its value is the expression's
// result. Floats show their value times DisplayScale: the typed text is in shown units, the stored value
// in base units (DisplayScale 1000 shows metres as millimetres). A value written to a formula field
// becomes the formula text in shown units.
#include "components/TextFields.h"

using TQVFieldGetFormulaEvent = TEvent<void(TObject* Sender, String& Text)>;
using TQVFieldGetDoubleValue = TEvent<void(TObject* Sender, double& Value)>;
using TQVFieldSetDoubleValue = TEvent<void(TObject* Sender, double Value)>;
using TQVFieldCalculateEvent = TEvent<void(TObject* Sender, double& Result)>;

class TQVNumericField : public TQVFormulaField {
    DECLARE_CLASS(TQVNumericField, TQVFormulaField)
public:
    explicit TQVNumericField(TComponent* AOwner);

    // With FormulaEnabled the text becomes the formula; otherwise it is evaluated and stored.
    void SetAsString(const String& Text) override;
    // The expression check against GetMinValue .. GetMaxValue (no limit when Max < Min); a blank text
    // passes. Kind 6 for a number outside, kind 8 for an expression that does not evaluate.
    Byte CheckText(const String& Text, bool ValidateStrict, bool ShowErrMsg) override;
};

// The formula of event fields: OnGetFormula gives it, OnSetFormula takes it.
template <class Base>
class TEventFormulaFieldT : public Base {
public:
    explicit TEventFormulaFieldT(TComponent* AOwner) : Base(AOwner) {}
    void GetFormula(String& Text) override {
        Text.clear();
        if (this->FFormulaEnabled) OnGetFormula(this, Text);
    }
    // A different text is evaluated, handed to OnSetFormula (with FormulaEnabled) and notified.
    void SetFormula(const String& Text) override {
        if (Text == this->Formula()) return;
        this->CalcFormula(Text);
        if (this->FFormulaEnabled && OnSetFormula) {
            bool UseDefault = false;
            OnSetFormula(this, Text, UseDefault);
        }
        this->ValueChanged();
    }

    TQVFieldGetFormulaEvent OnGetFormula;
    TQVFieldSetTextEvent OnSetFormula;
};

// The formula of data fields, kept by the field (and only while FormulaEnabled).
template <class Base>
class TDataFormulaFieldT : public Base {
public:
    explicit TDataFormulaFieldT(TComponent* AOwner) : Base(AOwner) {}
    void GetFormula(String& Text) override { Text = this->FFormulaEnabled ? FFormula : String(); }
    void SetFormula(const String& Text) override {
        if (Text == this->Formula()) return;
        FFormula = Text;
        this->CalcFormula(Text);
        if (!this->FFormulaEnabled) FFormula.clear();
        this->ValueChanged();
    }

protected:
    String FFormula;
};

// ---- Floats ----

class TCustomFloatField : public TQVNumericField {
    DECLARE_CLASS(TCustomFloatField, TQVNumericField)
public:
    explicit TCustomFloatField(TComponent* AOwner);

    TValue GetAsVariant() override { return GetAsFloat(); }
    void AssignVariant(const TValue& Value) override { SetAsFloat(Value.AsDouble()); }
    Integer GetAsInteger() override;
    Word GetAsWord() override;
    Byte GetAsByte() override;
    void SetAsInteger(Integer Value) override;
    void SetAsWord(Word Value) override;
    void SetAsByte(Byte Value) override;
    bool IsEmpty() override;
    // The stored (not scaled) value in DisplayLength with NumFp decimals.
    String GetAsString() override;
    void FormatText(String& Text, bool Pad) override;
    // Evaluates Text (messages off), divides by DisplayScale and stores with StoreCalculatedValue.
    bool CalcFormula(const String& Text) override;
    double GetMinValue() const override { return FMinValue; }
    double GetMaxValue() const override { return FMaxValue; }
    Byte GetNumFp() const override { return Byte(FNumFp); }
    void SaveValueToStream(TObjectStream& Stream) override;
    void LoadFromRegistry(const String& Path, Byte Store) override;
    void SaveToRegistry(const String& Path, Byte Store) override;
    // A computed value written without OnChange and without refreshing the controls.
    virtual void StoreCalculatedValue(double Value) { (void)Value; }

    // The value as shown: stored value x DisplayScale (the empty value stays empty).
    double ShownValue();
    // A value as the formula text it becomes: shown units, DisplayLength and NumFp, trimmed.
    String ValueAsFormula(double Stored);

    Integer NumFp() const { return FNumFp; }
    void SetNumFp(Integer Value);
    double DisplayScale() const { return FDisplayScale; }
    // 0 and the empty value store 1.
    void SetDisplayScale(double Value);
    double MinValue() const { return FMinValue; }
    void SetMinValue(double Value) { FMinValue = Value < -1.1e17 ? -1.1e17 : Value; }
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double Value) { FMaxValue = Value > 1.7e38 ? 1.7e38 : Value; }
    double Increment() const { return FIncrement; }
    void SetIncrement(double Value) { FIncrement = Value; }

protected:
    Integer FNumFp = 0;
    double FDisplayScale = 1;
    double FMinValue = 0;
    double FMaxValue = -1;
    double FIncrement = 0;
};

class TEventFloatField : public TEventFormulaFieldT<TCustomFloatField> {
    DECLARE_CLASS(TEventFloatField, TCustomFloatField)
public:
    explicit TEventFloatField(TComponent* AOwner) : TEventFormulaFieldT(AOwner) {}
    double GetAsFloat() override;
    void SetAsFloat(double Value) override;
    void StoreCalculatedValue(double Value) override { OnSetValue(this, Value); }

    TQVFieldGetDoubleValue OnGetValue;
    TQVFieldSetDoubleValue OnSetValue;
};

class TDataFloatField : public TDataFormulaFieldT<TCustomFloatField> {
    DECLARE_CLASS(TDataFloatField, TCustomFloatField)
public:
    explicit TDataFloatField(TComponent* AOwner) : TDataFormulaFieldT(AOwner) {}
    double GetAsFloat() override;
    void SetAsFloat(double Value) override;
    void StoreCalculatedValue(double Value) override { FValue = Value; }

    double Value() { return GetAsFloat(); }
    void SetValue(double Value) { SetAsFloat(Value); }

private:
    double FValue = EmptyFloat;
};

class TPropertyFloatField : public TCustomFloatField {
    DECLARE_CLASS(TPropertyFloatField, TCustomFloatField)
public:
    explicit TPropertyFloatField(TComponent* AOwner) : TCustomFloatField(AOwner) {}
    double GetAsFloat() override;
    void SetAsFloat(double Value) override;
    void GetFormula(String& Text) override;
    void SetFormula(const String& Text) override;
    void StoreCalculatedValue(double Value) override;

    const String& ValueProperty() const { return FValueProperty; }
    void SetValueProperty(const String& Value) { FValueProperty = Value; }
    const String& FormulaProperty() const { return FFormulaProperty; }
    // A different name switches FormulaEnabled on (a name) or off (blank).
    void SetFormulaProperty(const String& Value);

    // Box 65266: Field "%S" has wrong property name "%S".
    void PropertyError(const String& Property) const override;

private:
    String FValueProperty;
    String FFormulaProperty;
};

class TCalculatedField : public TCustomFloatField {
    DECLARE_CLASS(TCalculatedField, TCustomFloatField)
public:
    explicit TCalculatedField(TComponent* AOwner);
    // -1e17 unless OnCalculate gives a value; computed on every read.
    double GetAsFloat() override;
    // Not supported: box 10066 "Float".
    void SetAsFloat(double Value) override;
    double Value() { return GetAsFloat(); }

    TQVFieldCalculateEvent OnCalculate;
};

// ---- Integers, words and bytes ----

// Common part of the three sizes. Values pass as Integer with EmptyInt for the empty value of every
// size; a word or byte keeps the low 16 or 8 bits, and 0xFFFF or 255 is its empty value.
class TQVIntegerField0 : public TQVNumericField {
    DECLARE_CLASS(TQVIntegerField0, TQVNumericField)
public:
    explicit TQVIntegerField0(TComponent* AOwner);

    // GetAsInteger of an empty value gives -2147483647.0.
    double GetAsFloat() override { return double(GetAsInteger()); }
    void SetAsFloat(double Value) override;
    Word GetAsWord() override;
    Byte GetAsByte() override;
    void SetAsWord(Word Value) override;
    void SetAsByte(Byte Value) override;
    TValue GetAsVariant() override { return GetAsInteger(); }
    void AssignVariant(const TValue& Value) override { SetAsInteger(Value.AsInteger()); }
    bool IsEmpty() override;
    String GetAsString() override;
    void SetAsString(const String& Text) override;
    void FormatText(String& Text, bool Pad) override;
    // Evaluates Text with messages off (the type's limits clamp, halves round to even) and stores it.
    bool CalcFormula(const String& Text) override;
    double GetMinValue() const override { return FMinValue; }
    double GetMaxValue() const override { return FMaxValue; }
    void SaveValueToStream(TObjectStream& Stream) override;
    void LoadFromRegistry(const String& Path, Byte Store) override;
    void SaveToRegistry(const String& Path, Byte Store) override;
    virtual void StoreCalculatedValue(Integer Value) { (void)Value; }

    // Value in the kind's own range: the empty value of every size becomes EmptyInt.
    Integer Normalize(Integer Value) const;

    Integer MinValue() const { return FMinValue; }
    virtual void SetMinValue(Integer Value) { FMinValue = Value; }
    Integer MaxValue() const { return FMaxValue; }
    virtual void SetMaxValue(Integer Value) { FMaxValue = Value; }
    Integer Increment() const { return FIncrement; }
    void SetIncrement(Integer Value) { FIncrement = Value; }

protected:
    bool Evaluate(const String& Text, Integer& Value) const;

    Integer FMinValue = -2147483646;
    Integer FMaxValue = 2147483647;
    Integer FIncrement = 0;
};

class TCustomIntegerField : public TQVIntegerField0 {
    DECLARE_CLASS(TCustomIntegerField, TQVIntegerField0)
public:
    explicit TCustomIntegerField(TComponent* AOwner) : TQVIntegerField0(AOwner) { FFieldKind = fkInteger; }
    // Below -2147483646 stores -2147483646.
    void SetMinValue(Integer Value) override { FMinValue = Value < -2147483646 ? -2147483646 : Value; }
};

class TCustomWordField : public TQVIntegerField0 {
    DECLARE_CLASS(TCustomWordField, TQVIntegerField0)
public:
    explicit TCustomWordField(TComponent* AOwner);
    // Above 65534 stores 65534 (0xFFFF is the empty value).
    void SetMaxValue(Integer Value) override { FMaxValue = Value > 65534 ? 65534 : Value; }
};

class TCustomByteField : public TQVIntegerField0 {
    DECLARE_CLASS(TCustomByteField, TQVIntegerField0)
public:
    explicit TCustomByteField(TComponent* AOwner);
    // Above 254 stores 254 (255 is the empty value).
    void SetMaxValue(Integer Value) override { FMaxValue = Value > 254 ? 254 : Value; }
};

class TEventIntegerField : public TEventFormulaFieldT<TCustomIntegerField> {
    DECLARE_CLASS(TEventIntegerField, TCustomIntegerField)
public:
    explicit TEventIntegerField(TComponent* AOwner) : TEventFormulaFieldT(AOwner) {}
    Integer GetAsInteger() override;
    void SetAsInteger(Integer Value) override;
    void StoreCalculatedValue(Integer Value) override { OnSetValue(this, Value); }

    TQVFieldGetIntegerValue OnGetValue;
    TQVFieldSetIntegerValue OnSetValue;
};

class TDataIntegerField : public TDataFormulaFieldT<TCustomIntegerField> {
    DECLARE_CLASS(TDataIntegerField, TCustomIntegerField)
public:
    explicit TDataIntegerField(TComponent* AOwner) : TDataFormulaFieldT(AOwner) {}
    Integer GetAsInteger() override;
    void SetAsInteger(Integer Value) override;
    void StoreCalculatedValue(Integer Value) override { FValue = Value; }

    Integer Value() { return GetAsInteger(); }
    void SetValue(Integer Value) { SetAsInteger(Value); }

private:
    Integer FValue = EmptyInt;
};

// The property access shared by the integer, word and byte property fields.
class TIntegerPropertyAccess {
public:
    const String& ValueProperty() const { return FValueProperty; }
    const String& FormulaProperty() const { return FFormulaProperty; }

protected:
    Integer ReadValue(TQVIntegerField0* Field);
    void WriteValue(TQVIntegerField0* Field, Integer Value);
    void ReadFormula(TQVIntegerField0* Field, String& Text);
    void WriteFormula(TQVIntegerField0* Field, const String& Text);
    void StoreValue(TQVIntegerField0* Field, Integer Value);
    // Switches FormulaEnabled with the name.
    void ChangeFormulaProperty(TQVIntegerField0* Field, const String& Value);

    String FValueProperty;
    String FFormulaProperty;
};

// The three property fields of the integer sizes.
template <class Base>
class TIntegerPropertyFieldT : public Base, public TIntegerPropertyAccess {
public:
    explicit TIntegerPropertyFieldT(TComponent* AOwner) : Base(AOwner) {}
    Integer GetAsInteger() override { return ReadValue(this); }
    void SetAsInteger(Integer Value) override { WriteValue(this, Value); }
    void GetFormula(String& Text) override { ReadFormula(this, Text); }
    void SetFormula(const String& Text) override { WriteFormula(this, Text); }
    void StoreCalculatedValue(Integer Value) override { StoreValue(this, Value); }
    void SetValueProperty(const String& Value) { FValueProperty = Value; }
    void SetFormulaProperty(const String& Value) { ChangeFormulaProperty(this, Value); }
};

class TPropertyIntegerField : public TIntegerPropertyFieldT<TCustomIntegerField> {
    DECLARE_CLASS(TPropertyIntegerField, TCustomIntegerField)
public:
    explicit TPropertyIntegerField(TComponent* AOwner) : TIntegerPropertyFieldT(AOwner) {}
};

class TPropertyWordField : public TIntegerPropertyFieldT<TCustomWordField> {
    DECLARE_CLASS(TPropertyWordField, TCustomWordField)
public:
    explicit TPropertyWordField(TComponent* AOwner) : TIntegerPropertyFieldT(AOwner) {}
};

class TPropertyByteField : public TIntegerPropertyFieldT<TCustomByteField> {
    DECLARE_CLASS(TPropertyByteField, TCustomByteField)
public:
    explicit TPropertyByteField(TComponent* AOwner) : TIntegerPropertyFieldT(AOwner) {}
};
