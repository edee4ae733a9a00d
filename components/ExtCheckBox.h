#pragma once
// The image check box: an owner-drawn check box that paints its box from a process-wide picture strip
// (14 styles of four 18 x 18 cells: unchecked, checked, unchecked disabled, checked disabled) or from two
// bitmaps of its own; its field-bound form TQVDBExtCheckBox. Also the field-bound radio button.
#include "components/TextFields.h"
#include "platform/controls/StdCtrls.h"

#include <memory>

ENUM(TQVCBAlignment, cbaLeftJustify, cbaRightJustify)

// The strip (made at start-up; empty before) and the number of its styles.
TBitmap* CheckBoxStrip();
int CheckBoxStripStyles();
// Left edge in the strip of Cell (0..3) of Style (1-based) for a strip Height pixels high.
inline int StripCellLeft(int Height, int Cell, int Style) { return Height * (Cell + Style * 4 - 4); }

class TQVCustomExtCheckBox : public TCustomControl {
    DECLARE_CLASS(TQVCustomExtCheckBox, TCustomControl)
    DECLARE_MESSAGE_MAP
public:
    explicit TQVCustomExtCheckBox(TComponent* AOwner);
    ~TQVCustomExtCheckBox() override;

    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    TQVCBAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TQVCBAlignment Value);
    Integer Style() const { return FStyle; }
    void SetStyle(Integer Value);
    TBitmap* GlyphChecked() const { return FGlyphChecked.get(); }
    void SetGlyphChecked(TBitmap* Value);
    TBitmap* GlyphUnChecked() const { return FGlyphUnChecked.get(); }
    void SetGlyphUnChecked(TBitmap* Value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }

    // Size of the glyph box: the larger of the two pictures (the strip's cell for an empty one).
    TSize GlyphBoxSize() const;
    // The rectangle of the strip (or the own picture) the current state draws; Own tells which.
    TRect PictureSource(bool& Own) const;
    void AdjustSize();
    void Click() override;

protected:
    void Paint() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    void WMKeyUp(TMessage& M);
    void WMEraseBkgnd(TMessage& M);
    void CMTextChanged(TMessage& M);
    void CMFontChanged(TMessage& M);
    void CMEnabledChanged(TMessage& M);
    void WMSetFocus(TMessage& M);
    void WMKillFocus(TMessage& M);

    bool FChecked = false;
    TQVCBAlignment FAlignment = cbaRightJustify;
    Integer FStyle = 1;
    std::unique_ptr<TBitmap> FGlyphChecked, FGlyphUnChecked;
    bool FAllowAllUp = true;
    bool FReadOnly = false;
    bool FFromClick = false;
};

class TQVDBExtCheckBox : public TQVCustomExtCheckBox, public TFieldControlLink {
    DECLARE_CLASS(TQVDBExtCheckBox, TQVCustomExtCheckBox)
public:
    explicit TQVDBExtCheckBox(TComponent* AOwner);
    ~TQVDBExtCheckBox() override;
    TCustomBooleanField* QVField() const { return FField; }
    void SetQVField(TCustomBooleanField* Value);
    bool SetFieldDataAfterClick() const { return FAfterClick; }
    void SetSetFieldDataAfterClick(bool Value) { FAfterClick = Value; }
    void Reload();
    void ApplyFieldSettings();
    void SetFieldData();

    void FieldUpdate(bool Full) override { if (Full) ApplyFieldSettings(); else Reload(); }
    bool FieldWritesBack() const override { return true; }
    void FieldWriteBack() override { SetFieldData(); }
    void FieldDropped() override { SetQVField(nullptr); }
    void Click() override;

private:
    TCustomBooleanField* FField = nullptr;
    bool FUpdating = false;
    bool FAfterClick = false;
};

// A radio button bound to a boolean field: checking it unchecks its siblings on screen only.
class TQVDBRadioButton : public TRadioButton, public TFieldControlLink {
    DECLARE_CLASS(TQVDBRadioButton, TRadioButton)
    DECLARE_MESSAGE_MAP
public:
    explicit TQVDBRadioButton(TComponent* AOwner);
    ~TQVDBRadioButton() override;
    TCustomBooleanField* QVField() const { return FField; }
    void SetQVField(TCustomBooleanField* Value);
    bool SetFieldDataAfterClick() const { return FAfterClick; }
    void SetSetFieldDataAfterClick(bool Value) { FAfterClick = Value; }
    void Reload();
    void ApplyFieldSettings();
    void SetFieldData();

    void FieldUpdate(bool Full) override { if (Full) ApplyFieldSettings(); else Reload(); }
    bool FieldWritesBack() const override { return true; }
    void FieldWriteBack() override { SetFieldData(); }
    void FieldDropped() override { SetQVField(nullptr); }

protected:
    void Click() override;
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    TCustomBooleanField* FField = nullptr;
    bool FUpdating = false;
    bool FAfterClick = false;
};

// Makes the process-wide strip (start-up) and frees it (shutdown).
void InitializeCheckBoxStrip();
void FinalizeCheckBoxStrip();
