#pragma once
// The edit family of the component library: TCustomQVEdit (an edit with a button inside its right edge,
// its own look while unfocused, a check on leaving that colours the edit and puts the error into its
// hint, and the help and pull-down protocol with a set-text callback), TQVEdit, the numeric edits
// TCustomNumEdit0 / TCustomNumEdit / TNumEdit (arithmetic input kept as a formula, formatting, range,
// stepping) and the memo TQVCustomMemo / TQVMemo.
//
// Most behaviour reads virtual getters (error text and colour, button style, boolean captions, field
// kind, required, catalogue, set-text mode, lookup return kind), so one tree serves plain, numeric and
// field-bound edits (TQVDBEdit overrides them from its field).
#include "components/ComponentTypes.h"
#include "components/Fields.h"
#include "objects/tools/DrawHelpers.h"
#include "objects/tools/Tools.h"
#include "platform/controls/StdCtrls.h"
#include "platform/forms/Forms.h"

class TCustomLookUp;

using TGetGlyphEvent = TEvent<void(TObject* Sender, TBitmap*& aGlyph, bool& UseDefaultProc)>;

// Field kinds as the edits group them.
inline bool IsTextKind(Byte Kind) { return Kind == 0 || Kind == 1; }
inline bool IsBoolKind(Byte Kind) { return Kind == 6 || Kind == 12; }
inline bool IsLookUpKind(Byte Kind) { return Kind == 11; }
inline bool IsNumericKind(Byte Kind) { return !IsTextKind(Kind) && !IsBoolKind(Kind) && !IsLookUpKind(Kind); }

constexpr UINT WM_SHOWFORMULA = WM_USER + 112;
constexpr Integer EditButtonWidth = 14;

class TCustomQVEdit : public TCustomEdit {
    DECLARE_CLASS(TCustomQVEdit, TCustomEdit)
    DECLARE_MESSAGE_MAP
public:
    explicit TCustomQVEdit(TComponent* AOwner);
    ~TCustomQVEdit() override;

    TComponent* LinkedComponent() const { return FLinkedComponent; }
    void SetLinkedComponent(TComponent* Value);
    TDisplayStyle DisplayStyle() const { return FDisplayStyle; }
    virtual void SetDisplayStyle(TDisplayStyle Value);
    TAlignment Alignment() const { return FAlignment; }
    virtual void SetAlignment(TAlignment Value);
    bool OnlyLookUpText() const { return FOnlyLookUpText; }
    void SetOnlyLookUpText(bool Value) { FOnlyLookUpText = Value; }
    // A plain reference: the lookup must outlive the edit.
    TCustomLookUp* LookUp() const { return FLookUp; }
    void SetLookUp(TCustomLookUp* Value) { FLookUp = Value; Invalidate(); }

    TQVPullDownEvent OnPullDown;
    TGetGlyphEvent OnGetGlyph;
    TQVHelpEvent OnHelp;
    TNotifyEvent OnUpClick, OnDownClick, OnAfterUpDownClick;

    // Slots.
    virtual String GetErrorMsg() { return String(); }
    virtual TColor GetErrorColor() { return clRed; }
    virtual TBtnStyle GetBtnStyle() { return btnsNo; }
    virtual void GetBoolTexts(String Texts[2]);
    virtual TCustomLookUp* GetLookUp() { return FLookUp; }
    virtual void UpdateEditRect();
    virtual void Help();
    virtual void PullDown(Integer X, Integer Y, Integer W, Integer H);
    virtual void SetCat(TCatalogBase* Cat) { (void)Cat; }
    virtual TCatalogBase* GetCat();
    virtual void UpClick();
    virtual void DownClick();
    virtual Byte GetFieldKind() { return 0; }
    virtual String GetFieldCaption() { return String(); }
    virtual bool GetRequired() { return false; }
    virtual void SetRequired(bool Value) { (void)Value; }
    virtual TBitmap* GetGlyph();
    virtual TSetTextMode GetSetTextMode() { return stmReplace; }
    virtual void SetSetTextMode(TSetTextMode Value) { (void)Value; }
    virtual TReturnStr GetLookUpReturnStr() { return rsCaption; }
    virtual void SetLookUpReturnStr(TReturnStr Value) { (void)Value; }
    virtual String GetDisplayText() { return Text(); }

    // The set-text callback by GetSetTextMode.
    TSetTextEvent GetSetTextProc();
    void ReplaceText(TObject* Sender, const String& NewText);
    void InsertText(TObject* Sender, const String& NewText);

    void SetNormalColor(TColor Value);
    void SetNormalHint(const String& Value);
    void RestoreNormalLook();
    TColor NormalColor() const { return FNormalColor; }
    bool Valid() const { return FValid; }

    // The button inside the right edge (empty without a button style or when read-only).
    bool HasButton();
    TRect ButtonRect();
    // 0 none, 1 the button or the upper spin half, 2 the lower spin half.
    Byte PressedPart() const { return FPressed; }
    bool RepeatTimerRunning() const { return FTimer != nullptr; }

protected:
    void CreateWnd() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Change() override;
    void PaintButton();
    void PaintUnfocused(HDC Dc);
    void FreeTimer();
    void TimerTick(TObject* Sender);
    // Sets the error look: the error colour, the hint shown, and the error message as hint when set.
    void ShowErrorLook();

    void WMPaint(TMessage& M);
    void WMSize(TMessage& M);
    void WMMouseMove(TMessage& M);
    void WMKillFocus(TMessage& M);
    void WMSetCursor(TMessage& M);
    void CMWantSpecialKey(TMessage& M);

    TComponent* FLinkedComponent = nullptr;
    TDisplayStyle FDisplayStyle = dsCaption;
    TAlignment FAlignment = taLeftJustify;
    bool FOnlyLookUpText = false;
    TCustomLookUp* FLookUp = nullptr;
    Byte FPressed = 0;
    TTimer* FTimer = nullptr;
    bool FValid = true;
    bool FNumCheckPending = false;
    TColor FNormalColor = clWindow;
    String FNormalHint;
    bool FNormalShowHint = false;
    bool FOverButton = false;
};

class TQVEdit : public TCustomQVEdit {
    DECLARE_CLASS(TQVEdit, TCustomQVEdit)
public:
    explicit TQVEdit(TComponent* AOwner);

    String ErrorMsg;
    TColor ErrorColor = clRed;
    bool Required = false;
    TSetTextMode SetTextModeValue = stmReplace;
    TReturnStr LookUpReturnStrValue = rsCaption;
    TCatalogBase* Cat() const { return FCat; }
    void SetCat(TCatalogBase* Value) override;
    TBtnStyle BtnStyle() const { return FBtnStyle; }
    void SetBtnStyle(TBtnStyle Value);

    String GetErrorMsg() override { return ErrorMsg; }
    TColor GetErrorColor() override { return ErrorColor; }
    TBtnStyle GetBtnStyle() override { return FBtnStyle; }
    TCatalogBase* GetCat() override;
    Byte GetFieldKind() override { return 1; }
    bool GetRequired() override { return Required; }
    void SetRequired(bool Value) override { Required = Value; }
    TSetTextMode GetSetTextMode() override { return SetTextModeValue; }
    void SetSetTextMode(TSetTextMode Value) override { SetTextModeValue = Value; }
    TReturnStr GetLookUpReturnStr() override { return LookUpReturnStrValue; }
    void SetLookUpReturnStr(TReturnStr Value) override { LookUpReturnStrValue = Value; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TCatalogBase* FCat = nullptr;
    TBtnStyle FBtnStyle = btnsNo;
};

class TCustomNumEdit0 : public TCustomQVEdit {
    DECLARE_CLASS(TCustomNumEdit0, TCustomQVEdit)
public:
    using TCustomQVEdit::TCustomQVEdit;
    virtual double GetValue() { return EmptyFloat; }
    virtual void SetValue(double Value) { (void)Value; }
};

class TCustomNumEdit : public TCustomNumEdit0 {
    DECLARE_CLASS(TCustomNumEdit, TCustomNumEdit0)
    DECLARE_MESSAGE_MAP
public:
    explicit TCustomNumEdit(TComponent* AOwner);

    TCatalogBase* NumCat() const { return FCat; }
    void SetCat(TCatalogBase* Value) override;
    TCatalogBase* GetCat() override;
    bool FormulaEnabled() const { return FFormulaEnabled; }
    void SetFormulaEnabled(bool Value) { FFormulaEnabled = Value; }
    const String& Formula() const { return FFormula; }
    void SetFormula(const String& Value);

    virtual double GetMinValue() { return -1.1e17; }
    virtual double GetMaxValue() { return 1.7e38; }
    virtual Byte GetNumLen() { return 0; }
    virtual Byte GetNumFP() { return 1; }
    virtual double GetIncrement() { return 1.0; }
    virtual bool CheckText(bool ShowMessages, Integer MsgId);
    virtual bool CheckValue(bool ShowMessages) { return CheckText(ShowMessages, 0); }
    virtual bool CheckRequiredText(bool ShowMessages, Integer MsgId);
    virtual bool CheckRequiredValue(bool ShowMessages) { return CheckRequiredText(ShowMessages, 0); }
    // The text whose value the edit gives away, which is what the checks look at: here the text shown.
    virtual String ValueText() { return Text(); }

    double GetValue() override;
    void SetValue(double Value) override;
    Integer GetAsInteger();
    Byte GetAsByte();
    void ShowFormula();
    void UpClick() override;
    void DownClick() override;

protected:
    void DoEnter() override;
    void DoExit() override;
    void SetNumErrorHint();
    void Step(bool Up);
    void WMCut(TMessage& M);
    void WMPaste(TMessage& M);
    void CMEnter(TMessage& M);
    void WMShowFormula(TMessage& M);

    TCatalogBase* FCat = nullptr;
    bool FFormulaEnabled = true;
    String FFormula;
};

class TNumEdit : public TCustomNumEdit {
    DECLARE_CLASS(TNumEdit, TCustomNumEdit)
public:
    explicit TNumEdit(TComponent* AOwner);

    double ValMin = 0;
    double ValMax = -1;
    double Increment = 1;
    String ErrorMsg;
    TColor ErrorColor = clRed;
    bool Required = false;
    TSetTextMode SetTextModeValue = stmInsert;
    TReturnStr LookUpReturnStrValue = rsCaption;
    Byte NumFP() const { return FNumFP; }
    void SetNumFP(Byte Value);
    Byte NumLen() const { return FNumLen; }
    void SetNumLen(Byte Value);
    TBtnStyle BtnStyle() const { return FBtnStyle; }
    void SetBtnStyle(TBtnStyle Value);

    double GetMinValue() override { return ValMin; }
    double GetMaxValue() override { return ValMax; }
    Byte GetNumLen() override { return FNumLen; }
    Byte GetNumFP() override { return FNumFP; }
    double GetIncrement() override { return Increment; }
    String GetErrorMsg() override { return ErrorMsg; }
    TColor GetErrorColor() override { return ErrorColor; }
    TBtnStyle GetBtnStyle() override { return FBtnStyle; }
    Byte GetFieldKind() override { return 7; }
    bool GetRequired() override { return Required; }
    void SetRequired(bool Value) override { Required = Value; }
    TSetTextMode GetSetTextMode() override { return SetTextModeValue; }
    void SetSetTextMode(TSetTextMode Value) override { SetTextModeValue = Value; }
    TReturnStr GetLookUpReturnStr() override { return LookUpReturnStrValue; }

private:
    Byte FNumFP = 2;
    Byte FNumLen = 0;
    TBtnStyle FBtnStyle = btnsNo;
};

class TQVCustomMemo : public TCustomMemo {
    DECLARE_CLASS(TQVCustomMemo, TCustomMemo)
public:
    explicit TQVCustomMemo(TComponent* AOwner);
    // A blank text fails; with ShowMessages the "empty field" box and the focus back.
    bool CheckRequired(bool ShowMessages);

protected:
    void KeyDown(Word& Key, TShiftState Shift) override;
};

class TQVMemo : public TQVCustomMemo {
    DECLARE_CLASS(TQVMemo, TQVCustomMemo)
public:
    using TQVCustomMemo::TQVCustomMemo;
};

// The first Default, enabled and visible TButton or TBitBtn among the components of the form that owns
// Control, pressed by a posted click; without one, Enter goes on to Control's parent. True when a
// button was found.
bool PressOwnerDefaultButton(TWinControl* Control);
