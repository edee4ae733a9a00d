#pragma once
// Field-bound controls: each shows and edits one field of a record (QVField). The field tells the
// control to show its value (after every change) or to take over all its settings, asks it to validate
// (CheckControls) and to write back (SetFieldData, from the record's commit); a control also writes back
// at its own moments (SetFieldDataOnExit, SetFieldDataAfterClick).
//
// Built here: the three labels, the edit, the memo and the check box.
#include "components/Edits.h"
#include "components/NumericFields.h"
#include "components/TextFields.h"

// ---- Labels ----

class TCustomDBCaptionLabel : public TCustomLabel, public TFieldControlLink {
    DECLARE_CLASS(TCustomDBCaptionLabel, TCustomLabel)
public:
    explicit TCustomDBCaptionLabel(TComponent* AOwner);
    ~TCustomDBCaptionLabel() override;

    TQVField* QVField() const { return FField; }
    void SetQVField(TQVField* Value);
    void FieldUpdate(bool Full) override { (void)Full; RefreshLabel(); }
    void FieldDropped() override { SetQVField(nullptr); }
    virtual void RefreshLabel();

protected:
    // The text the label shows by its kind.
    virtual String FieldText() const = 0;
    String GetLabelText() const override;

    TQVField* FField = nullptr;
};

class TQVDBCaptionLabel : public TCustomDBCaptionLabel {
    DECLARE_CLASS(TQVDBCaptionLabel, TCustomDBCaptionLabel)
public:
    using TCustomDBCaptionLabel::TCustomDBCaptionLabel;

protected:
    String FieldText() const override { return FField ? FField->Caption() : String(); }
};

class TQVDBUnitsLabel : public TCustomDBCaptionLabel {
    DECLARE_CLASS(TQVDBUnitsLabel, TCustomDBCaptionLabel)
public:
    using TCustomDBCaptionLabel::TCustomDBCaptionLabel;

protected:
    String FieldText() const override { return FField ? FField->Units() : String(); }
};

class TQVDBTextLabel : public TCustomDBCaptionLabel {
    DECLARE_CLASS(TQVDBTextLabel, TCustomDBCaptionLabel)
public:
    explicit TQVDBTextLabel(TComponent* AOwner);
    TDisplayStyle DisplayStyle() const { return FDisplayStyle; }
    void SetDisplayStyle(TDisplayStyle Value);
    bool FieldAlignment() const { return FFieldAlignment; }
    void SetFieldAlignment(bool Value);
    bool FieldDisplayStyle() const { return FFieldDisplayStyle; }
    void SetFieldDisplayStyle(bool Value);
    void RefreshLabel() override;

protected:
    String FieldText() const override { return FField ? FField->DisplayText() : String(); }
    // The field's text, glyph or lookup item by DisplayStyle; without a field the label's own way.
    void Paint() override;
    void AdjustBounds() override;

private:
    // The lookup item a lookup field's value names (-1 for none), and the lookup.
    Integer LookUpIndex(TCustomLookUp*& LookUp) const;

    TDisplayStyle FDisplayStyle = dsCaption;
    bool FFieldAlignment = true;
    bool FFieldDisplayStyle = true;
};

// ---- TQVDBEdit ----

class TQVDBEdit : public TCustomNumEdit, public TFieldControlLink {
    DECLARE_CLASS(TQVDBEdit, TCustomNumEdit)
public:
    explicit TQVDBEdit(TComponent* AOwner);
    ~TQVDBEdit() override;

    TQVField* QVField() const { return FField; }
    void SetQVField(TQVField* Value);
    bool SetFieldDataOnExit() const { return FSetFieldDataOnExit; }
    void SetSetFieldDataOnExit(bool Value) { FSetFieldDataOnExit = Value; }
    bool FieldAlignment() const { return FFieldAlignment; }
    void SetFieldAlignment(bool Value);
    bool FieldDisplayStyle() const { return FFieldDisplayStyle; }
    void SetFieldDisplayStyle(bool Value);

    void Reload();
    void ApplyFieldSettings();
    void SetFieldData();
    bool ValidateField(bool ShowMessages) { return CheckValue(ShowMessages); }
    bool CheckLookUpText(bool ShowMessages);

    // The field link.
    void FieldUpdate(bool Full) override { if (Full) ApplyFieldSettings(); else Reload(); }
    bool FieldValidates() const override { return true; }
    bool FieldCheck(bool ShowErrMsg) override { return ValidateField(ShowErrMsg); }
    bool FieldWritesBack() const override { return true; }
    void FieldWriteBack() override { SetFieldData(); }
    void FieldDropped() override { SetQVField(nullptr); }

    // Getters read the field.
    String GetErrorMsg() override;
    TColor GetErrorColor() override;
    TBtnStyle GetBtnStyle() override;
    void GetBoolTexts(String Texts[2]) override;
    TCustomLookUp* GetLookUp() override;
    TCatalogBase* GetCat() override;
    Byte GetFieldKind() override { return FField ? FField->FieldKind() : 0; }
    String GetFieldCaption() override { return FField ? FField->Caption() : String(); }
    bool GetRequired() override { return FField ? FField->Required() : false; }
    TSetTextMode GetSetTextMode() override { return FField ? FField->SetTextMode() : stmReplace; }
    void SetSetTextMode(TSetTextMode Value) override { if (FField) FField->SetSetTextMode(Value); }
    TReturnStr GetLookUpReturnStr() override { return FField ? FField->LookUpReturnStr() : rsCaption; }
    double GetMinValue() override { return FField ? FField->GetMinValue() : -1.1e17; }
    double GetMaxValue() override { return FField ? FField->GetMaxValue() : 1.7e38; }
    Byte GetNumLen() override { return FField ? Byte(FField->DisplayLength() & 0xFF) : 0; }
    Byte GetNumFP() override { return FField ? FField->GetNumFp() : 1; }
    double GetIncrement() override;
    TBitmap* GetGlyph() override;
    String GetDisplayText() override;
    bool CheckText(bool ShowMessages, Integer MsgId) override;
    bool CheckValue(bool ShowMessages) override;
    String ValueText() override;
    void Help() override;
    void PullDown(Integer X, Integer Y, Integer W, Integer H) override;

protected:
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void ReloadCalculated();
    // Whether Text differs from what the last refresh showed (the shown text or the formula).
    bool ChangedByUser(const String& Text) const;

private:
    TQVField* FField = nullptr;
    String FShownText, FShownFormula;
    bool FUpdating = false;
    bool FSetFieldDataOnExit = false;
    bool FFieldAlignment = true;
    bool FFieldDisplayStyle = true;
};

// ---- Memo ----

class TQVDBMemo : public TQVCustomMemo, public TFieldControlLink {
    DECLARE_CLASS(TQVDBMemo, TQVCustomMemo)
public:
    explicit TQVDBMemo(TComponent* AOwner);
    ~TQVDBMemo() override;
    TQVField* QVField() const { return FField; }
    void SetQVField(TQVField* Value);
    bool SetFieldDataOnExit() const { return FSetFieldDataOnExit; }
    void SetSetFieldDataOnExit(bool Value) { FSetFieldDataOnExit = Value; }
    bool FieldAlignment() const { return FFieldAlignment; }
    void SetFieldAlignment(bool Value);
    bool FieldDisplayStyle() const { return FFieldDisplayStyle; }
    void SetFieldDisplayStyle(bool Value);
    void Reload();
    void ApplyFieldSettings();
    void SetFieldData();

    void FieldUpdate(bool Full) override { if (Full) ApplyFieldSettings(); else Reload(); }
    bool FieldValidates() const override { return true; }
    bool FieldCheck(bool ShowErrMsg) override { return FField && FField->Required() ? CheckRequired(ShowErrMsg) : true; }
    bool FieldWritesBack() const override { return true; }
    void FieldWriteBack() override { SetFieldData(); }
    void FieldDropped() override { SetQVField(nullptr); }

protected:
    void DoExit() override;

private:
    TQVField* FField = nullptr;
    String FShownText;  // the lines the last refresh showed, joined: unchanged, nothing is written back
    bool FUpdating = false;
    bool FSetFieldDataOnExit = false;
    bool FFieldAlignment = true;
    bool FFieldDisplayStyle = true;
};

// ---- Check boxes ----

// The standard check box with a read-only mode and F1 hint help.
class TQVCustomCheckBox : public TCustomCheckBox {
    DECLARE_CLASS(TQVCustomCheckBox, TCustomCheckBox)
    DECLARE_MESSAGE_MAP
public:
    explicit TQVCustomCheckBox(TComponent* AOwner);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }

protected:
    void Toggle() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    bool FReadOnly = false;
};

class TQVCheckBox : public TQVCustomCheckBox {
    DECLARE_CLASS(TQVCheckBox, TQVCustomCheckBox)
public:
    using TQVCustomCheckBox::TQVCustomCheckBox;
};

class TQVDBCheckBox : public TQVCustomCheckBox, public TFieldControlLink {
    DECLARE_CLASS(TQVDBCheckBox, TQVCustomCheckBox)
public:
    explicit TQVDBCheckBox(TComponent* AOwner);
    ~TQVDBCheckBox() override;
    TCustomBooleanField* QVField() const { return FField; }
    void SetQVField(TCustomBooleanField* Value);
    bool SetFieldDataAfterClick() const { return FAfterClick; }
    void SetSetFieldDataAfterClick(bool Value) { FAfterClick = Value; }
    // True while the box shows its field's value (or writes it back): an OnClick then is no user's click.
    bool Updating() const { return FUpdating; }
    void Reload();
    void ApplyFieldSettings();
    void SetFieldData();

    void FieldUpdate(bool Full) override { if (Full) ApplyFieldSettings(); else Reload(); }
    bool FieldWritesBack() const override { return true; }
    void FieldWriteBack() override { SetFieldData(); }
    void FieldDropped() override { SetQVField(nullptr); }

protected:
    void Click() override;

private:
    TCustomBooleanField* FField = nullptr;
    bool FUpdating = false;
    bool FAfterClick = false;
};
