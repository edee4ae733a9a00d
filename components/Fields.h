#pragma once
// Fields: non-visual components that stand for one value of a record (Records.h). A field knows where
// its value lives (events, its own storage, or a published property of the record's linked object),
// how to show it as text in edits and table cells, how to validate typed text into the process-wide
// CheckResult, what to offer on help and pull-down, which controls show it, and how its value goes to
// record streams and the registry.
//
//   TQVField0          the record link
//   TCustomQVField     settings, value slots (the base shows box 10066 for any typed access), text,
//                      validation, help and pull-down, controls, stream and registry base forms
//   TQVField           publishes the settings every kind shares
//   TQVFormulaField    the formula slots (base of string and numeric kinds)
// The kinds are in TextFields.h (string, boolean, lookup) and NumericFields.h (float, calculated,
// integer, word, byte).
#include "components/ComponentTypes.h"
#include "objects/tools/DrawHelpers.h"
#include "platform/controls/StdCtrls.h"
#include "platform/core/Value.h"

#include <vector>
#include <type_traits>

class TObjectStream;
class TQVDBRecord;

// Field kinds, as every field reports them (also the value tags of record streams).
enum : Byte {
    fkBase = 0,
    fkString = 1,
    fkInteger = 3,
    fkWord = 4,
    fkByte = 5,
    fkBoolean = 6,
    fkFloat = 7,
    fkCalculated = 10,
    fkLookUp = 11,
    fkBooleanExt = 12,
};
// Kinds 2 to 5 and 7 to 10 are numeric (MaxLength cap, comparisons).
inline bool IsNumericFieldKind(Byte Kind) { return (Kind >= 2 && Kind <= 5) || (Kind >= 7 && Kind <= 10); }

// Colour that means "the control keeps its own".
constexpr TColor clFieldNone = TColor(0x1FFFFFFF);

ENUM(TInherOption, io_LookUpReturnStr, io_Caption, io_TabCaption, io_TabEditStretch, io_Hint, io_Units, io_Enabled,
     io_Visible, io_Required, io_SetTextMode, io_SampleText, io_HelpContext, io_StoreEnabled, io_ErrorMsg,
     io_ErrorColor, io_BackGroundColor, io_FontColor, io_BtnStyle, io_Alignment, io_MaxLength, io_CharCase,
     io_DisplayLength, io_DisplayStyle, io_TabDisplayLength, io_Cat, io_LookUp, io_ValueProperty,
     io_FormulaProperty, io_FormulaEnabled, io_MultyLine)
ENUM(TInherNumOption, io_DisplayScale, io_Increment, io_MaxValue, io_MinValue, io_NumFp)
ENUM(TInherEventOption, io_OnChange, io_OnCheckText, io_OnGetText, io_OnSetText, io_OnPullDown, io_OnGetTabCellStyle,
     io_OnGetGlyph, io_OnHelp)
using TInherOptions = TSet<TInherOption>;
using TInherNumOptions = TSet<TInherNumOption>;
using TInherEventOptions = TSet<TInherEventOption>;

using TQVFieldNotifyEvent = TNotifyEvent;
using TQVFieldCheckTextEvent = TEvent<void(TObject* Sender, bool ShowErrMsg, bool ValidateStrict, const String& Text,
                                           Byte& Result, bool& UseDefaultProc)>;
using TQVFieldGetTextEvent = TEvent<void(TObject* Sender, String& Text, bool DisplayText, bool& UseDefaultProc)>;
using TQVFieldSetTextEvent = TEvent<void(TObject* Sender, const String& Text, bool& UseDefaultProc)>;
using TQVPullDownEvent = TEvent<void(TObject* Sender, TSetTextEvent OnSetText, const String& Text, Integer X,
                                     Integer Y, Integer W, Integer H)>;
using TQVFieldGetTabCellStyleEvent = TEvent<void(TObject* Sender, QChar& Style)>;
using TQVFieldGetGlyphEvent = TEvent<void(TObject* Sender, TBitmap*& Glyph, bool& UseDefaultProc)>;
using TQVHelpEvent = TEvent<void(TObject* Sender, TSetTextEvent OnSetText, const String& Text)>;

// ---- TQVField0 ----

class TQVField0 : public TComponent {
    DECLARE_CLASS(TQVField0, TComponent)
public:
    explicit TQVField0(TComponent* AOwner) : TComponent(AOwner) {}
    ~TQVField0() override;

    TQVDBRecord* Record() const { return FRecord; }
    // Leaves the old record and attaches to the new one; nothing when unchanged.
    void SetRecord(TQVDBRecord* Value);
    // The index in the record; -1 without one.
    virtual Integer GetIndex() const;

    // The record is the parent component, so resources nest fields inside their record.
    bool HasParent() const override { return FRecord != nullptr; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;

protected:
    void ReadState(TReader* Reader) override;
    void ChangeName(const String& NewName) override;

private:
    friend class TQVDBRecord;
    TQVDBRecord* FRecord = nullptr;
};

// ---- TCustomQVField ----

class TCustomQVField : public TQVField0 {
    DECLARE_CLASS(TCustomQVField, TQVField0)
public:
    explicit TCustomQVField(TComponent* AOwner);
    ~TCustomQVField() override;

    Byte FieldKind() const { return FFieldKind; }
    // The record's linked object; nil without a record.
    TObject* GetLinkObject() const;

    // ---- Value slots ----
    virtual TValue GetAsVariant();
    virtual void SetAsBoolean(bool Value);
    virtual void SetAsBooleanExt(ShortInt Value);
    virtual void SetAsFloat(double Value);
    virtual void SetAsInteger(Integer Value);
    virtual void SetAsWord(Word Value);
    virtual void SetAsByte(Byte Value);
    virtual void SetAsString(const String& Value);
    // A Null clears the field; anything else goes to AssignVariant. A value that does not convert shows
    // box 10065 with the Caption.
    virtual void SetAsVariant(const TValue& Value);
    virtual void AssignVariant(const TValue& Value);
    virtual bool IsEmpty();
    virtual TBitmap* GetGlyph();
    virtual void LoadValueFromStream(TObjectStream& Stream);
    virtual void SaveValueToStream(TObjectStream& Stream);
    virtual void LoadFromRegistry(const String& Path, Byte Store);
    virtual void SaveToRegistry(const String& Path, Byte Store);
    virtual void Clear();
    virtual bool GetAsBoolean();
    virtual ShortInt GetAsBooleanExt();
    virtual double GetAsFloat();
    virtual Integer GetAsInteger();
    virtual Word GetAsWord();
    virtual Byte GetAsByte();
    virtual String GetAsString();
    virtual bool CalcFormula(const String& Text);
    virtual double GetMinValue() const { return -1.1e17; }
    virtual double GetMaxValue() const { return 1.7e38; }
    virtual Byte GetNumFp() const { return 0; }
    virtual Byte CheckText(const String& Text, bool ValidateStrict, bool ShowErrMsg);
    virtual Byte CheckRequiredText(const String& Text, bool ShowErrMsg);
    virtual void SetTextWithCase(const String& Text);
    virtual void FormatText(String& Text, bool Pad);

    // ---- Text ----
    // The field's text (numeric kinds trimmed).
    void GetText(String& Text);
    String Text() { String S; GetText(S); return S; }
    // For edits: padded to DisplayLength.
    void GetDisplayText(String& Text);
    String DisplayText() { String S; GetDisplayText(S); return S; }
    // For table cells: padded to TabDisplayLength; a leading "%" doubled twice ("%%" before it).
    void GetTabText(String& Text);
    void SetText(const String& Text);
    void GetHint(String& Text) const;
    // The hint controls show: the Caption as it stands for a blank hint, else the hint without '&'.
    void GetHintText(String& Text) const;
    // The lookup's catalogue for a catalogue lookup, else the own one.
    TCatalogBase* GetCat() const;
    void SetCat(TCatalogBase* Value);
    // Text padded to Width by Alignment.
    String PadText(const String& Text, Integer Width) const;
    static TAlignment AlignmentExToAlignment(TAlignmentEx Value, TAlignment Default);

    // ---- Help and pull-down (edits, their buttons, table cells) ----
    bool Help(TControl* Control, const String& Text, const TSetTextEvent& OnSetText);
    bool PullDown(TControl* Control, const String& Text, Integer X, Integer Y, Integer W, Integer H,
                  const TSetTextEvent& OnSetText);
    // The texts of the two-value choice: "Prawda" and "Fałsz"; boolean kinds give their display texts.
    virtual void BooleanTexts(String& TrueText, String& FalseText);

    // ---- Controls ----
    void AttachControl(TComponent* Control);
    void DetachControl(TComponent* Control);
    const std::vector<TComponent*>& Controls() const { return FControls; }
    void UpdateControls(bool Full);
    bool CheckControls(bool ShowErrMsg);
    void SetFieldData();

    // ---- Value helpers ----
    // OnChange, unless the field is being loaded from its resource.
    void Changed();
    // Changed, then the controls show the new value: what every setter does after a change.
    void ValueChanged() {
        Changed();
        UpdateControls(false);
    }
    bool CalcFormulaAndNotify(const String& Text);

    // ---- The linked object's published properties ----
    // Property Name of the linked object converted by Convert; Empty without an object, without such a
    // property or for a Null value. A failure shows the property error box and gives Empty.
    template <class T, class F>
    T ReadLinkedValue(const String& Name, T Empty, F Convert) const {
        try {
            TValue V;
            if (!ReadLinkedProperty(Name, V) || V.IsNull()) return Empty;
            return Convert(V);
        } catch (const Exception&) {
            PropertyError(Name);
            return Empty;
        }
    }
    // Writes property Name of the linked object (nothing without one); a failure shows the error box.
    void WriteLinkedProperty(const String& Name, const TValue& Value);
    // The box of a property that cannot be read or written: "Invalid property name %S - filed %S".
    virtual void PropertyError(const String& Property) const;

    // ---- Settings ----
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& Value);
    String TabCaption() const { return FTabCaption.isEmpty() ? FCaption : FTabCaption; }
    void SetTabCaption(const String& Value) { FTabCaption = Value == FCaption ? String() : Value; }
    bool IsTabCaptionStored() const { return !FTabCaption.isEmpty() && FTabCaption != FCaption; }
    bool TabEditStretch() const { return FTabEditStretch; }
    void SetTabEditStretch(bool Value) { FTabEditStretch = Value; }
    String Hint() const { return FHint.isEmpty() ? FCaption : FHint; }
    // A hint equal to the Caption is not kept.
    void SetHint(const String& Value);
    bool IsHintStored() const { return !FHint.isEmpty() && FHint != FCaption; }
    const String& Units() const { return FUnits; }
    void SetUnits(const String& Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Required() const { return FRequired; }
    void SetRequired(bool Value) { FRequired = Value; }
    bool Calculated() const { return false; }
    void SetCalculated(bool) {}
    TSetTextMode SetTextMode() const { return FSetTextMode; }
    void SetSetTextMode(TSetTextMode Value) { FSetTextMode = Value; }
    const String& ErrorMsg() const { return FErrorMsg; }
    void SetErrorMsg(const String& Value);
    const String& SampleText() const { return FSampleText; }
    void SetSampleText(const String& Value) { FSampleText = Value; }
    TColor ErrorColor() const { return FErrorColor; }
    void SetErrorColor(TColor Value);
    TColor BackGroundColor() const { return FBackGroundColor; }
    void SetBackGroundColor(TColor Value);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor Value);
    TBtnStyle BtnStyle() const { return FBtnStyle; }
    void SetBtnStyle(TBtnStyle Value);
    Integer HelpContext() const { return FHelpContext; }
    void SetHelpContext(Integer Value) { FHelpContext = Value; }
    TAlignmentEx Alignment() const { return FAlignment; }
    void SetAlignment(TAlignmentEx Value);
    Integer MaxLength() const { return FMaxLength; }
    // Negative becomes 0; numeric kinds are capped at 512.
    void SetMaxLength(Integer Value);
    TEditCharCase CharCase() const { return FCharCase; }
    // Converts the current text at once.
    void SetCharCase(TEditCharCase Value);
    Integer DisplayLength() const { return FDisplayLength; }
    void SetDisplayLength(Integer Value);
    Integer TabDisplayLength() const { return FTabDisplayLength == 0 ? FDisplayLength : FTabDisplayLength; }
    void SetTabDisplayLength(Integer Value) { FTabDisplayLength = Value < 0 ? 0 : Value; }
    TDisplayStyle DisplayStyle() const { return FDisplayStyle; }
    void SetDisplayStyle(TDisplayStyle Value);
    TReturnStr LookUpReturnStr() const { return FLookUpReturnStr; }
    void SetLookUpReturnStr(TReturnStr Value) { FLookUpReturnStr = Value; }
    bool StoreEnabled() const { return FStoreEnabled; }
    void SetStoreEnabled(bool Value) { FStoreEnabled = Value; }
    TCustomQVField* SourceField() const { return FSourceField; }
    void SetSourceField(TCustomQVField* Value);
    TInherOptions InherOptions() const { return FInherOptions; }
    void SetInherOptions(TInherOptions Value);
    TInherNumOptions InherNumOptions() const { return FInherNumOptions; }
    void SetInherNumOptions(TInherNumOptions Value);
    TInherEventOptions InherEventOptions() const { return FInherEventOptions; }
    void SetInherEventOptions(TInherEventOptions Value);

    // Kept by every field, published by the kinds that use them.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    TCatalogBase* Cat() const { return FCat; }
    TCustomLookUp* LookUp() const { return FLookUp; }
    virtual void SetLookUp(TCustomLookUp* Value);
    bool LenCompare() const { return FLenCompare; }
    void SetLenCompare(bool Value) { FLenCompare = Value; }
    TValueMode ValueMode() const { return FValueMode; }
    virtual void SetValueMode(TValueMode Value);
    bool MultyLine() const { return FMultyLine; }
    void SetMultyLine(bool Value);

    // Events.
    TQVFieldNotifyEvent OnChange;
    TQVFieldCheckTextEvent OnCheckText;
    TQVFieldGetTextEvent OnGetText;
    TQVFieldSetTextEvent OnSetText;
    TQVPullDownEvent OnPullDown;
    TQVFieldGetTabCellStyleEvent OnGetTabCellStyle;
    TQVFieldGetGlyphEvent OnGetGlyph;
    TQVHelpEvent OnHelp;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Copies the settings InherOptions, InherNumOptions and InherEventOptions name from SourceField.
    void InheritFromSource();
    // Box 10066 for a typed access the kind does not support.
    void TypeError(const char* TypeWord) const;
    // The check result after a handler or check failed with Kind: kind, limits, units, value type, text.
    void FillCheckResult(Byte Kind, const String& Text);
    // The linked object's property Name: false (Value untouched) without an object or such a property.
    bool ReadLinkedProperty(const String& Name, TValue& Value) const;
    // The text of lookup item Index by LookUpReturnStr; "" for an index outside the items.
    String LookUpItemText(Integer Index) const;
    // The lookup item of a text by LookUpReturnStr (rsId: the text as an integer); -1 when none.
    Integer IndexOfText(const String& Text) const;

    Byte FFieldKind = fkBase;
    String FCaption;
    String FTabCaption;
    bool FTabEditStretch = false;
    String FHint;
    String FUnits;
    bool FEnabled = true;
    bool FVisible = true;
    bool FRequired = true;
    TSetTextMode FSetTextMode = stmReplace;
    String FErrorMsg;
    String FSampleText;
    TColor FErrorColor = clRed;
    TColor FBackGroundColor = clFieldNone;
    TColor FFontColor = clFieldNone;
    TBtnStyle FBtnStyle = btnsNo;
    Integer FHelpContext = 0;
    TAlignmentEx FAlignment = taxLeftJustify;
    Integer FMaxLength = 0;
    TEditCharCase FCharCase = ecNormal;
    Integer FDisplayLength = 0;
    Integer FTabDisplayLength = 0;
    TDisplayStyle FDisplayStyle = dsCaption;
    TReturnStr FLookUpReturnStr = rsCaption;
    bool FStoreEnabled = true;
    TCustomQVField* FSourceField = nullptr;
    TInherOptions FInherOptions;
    TInherNumOptions FInherNumOptions;
    TInherEventOptions FInherEventOptions;
    bool FReadOnly = false;
    TCatalogBase* FCat = nullptr;
    TCustomLookUp* FLookUp = nullptr;
    bool FLenCompare = false;
    TValueMode FValueMode = vmDefault;
    bool FMultyLine = false;

private:
    friend class TCustomQVDBRecord;  // SetReadOnly of a record refreshes nothing
    // Stores Value in Slot, moving the free notification to it (a slot of the component's own type: a
    // slot cast to TComponent*& would be stored through the wrong type).
    template <class T>
    void SetComponentRef(T*& Slot, std::type_identity_t<T>* Value);
    std::vector<TComponent*> FControls;
};

// ---- TQVField: publishes the shared settings ----

class TQVField : public TCustomQVField {
    DECLARE_CLASS(TQVField, TCustomQVField)
public:
    explicit TQVField(TComponent* AOwner) : TCustomQVField(AOwner) {}
};

// What every control bound to a field takes from it: the hint (when the field has one), the help
// context, whether it is visible and whether it is enabled.
void ApplyFieldBasics(TControl* C, const TCustomQVField* F);

// ---- TQVFormulaField ----

class TQVFormulaField : public TQVField {
    DECLARE_CLASS(TQVFormulaField, TQVField)
public:
    explicit TQVFormulaField(TComponent* AOwner) : TQVField(AOwner) {}

    bool FormulaEnabled() const { return FFormulaEnabled; }
    // Full refresh of the controls.
    void SetFormulaEnabled(bool Value);
    virtual void GetFormula(String& Text) { Text.clear(); }
    String Formula() { String S; GetFormula(S); return S; }
    virtual void SetFormula(const String& Text) { (void)Text; }

protected:
    bool FFormulaEnabled = false;
};

// Messages of fields that are not in the string table of the object library.
constexpr Integer msgInvalidVariant = 10065;   // "Próba przypisania nieprawidłowej wartości do pola '%S'."
constexpr Integer msgNotOfType = 10066;        // "Pole nie zawiera wartości typu '%S'."
constexpr Integer msgFieldAttached = 10067;    // "Pole '%S' jest już przyłączone."
constexpr Integer msgBoolLetters = 10068;      // "TtPpFfNn"
constexpr Integer msgTrueText = 10297;         // "Prawda"
constexpr Integer msgFalseText = 10298;        // "Fałsz"
constexpr Integer msgWrongPropertyName = 65266;  // Field "%S" has wrong property name "%S".
