/*
 * Paints a check box from a shared picture strip or from two bitmaps of its own, and binds such a
 * box and a radio button to a boolean field. The strip lives in file-wide state:
 * InitializeCheckBoxStrip only permits it, the first measuring or painting loads it, and
 * FinalizeCheckBoxStrip frees it. A mouse click or the space key ends in Click, which toggles the
 * state, reports it and, in the bound classes, may write it to the field. The field answers
 * through Reload and ApplyFieldSettings, and FUpdating keeps the two directions from calling each
 * other in a circle.
 */
#include "components/ExtCheckBox.h"

#include "objects/tools/ColorHelpers.h"
#include "objects/tools/Messages.h"
#include "platform/windows/Resources.h"

#include <algorithm>

namespace {

// Cell size used for measuring while there is no strip bitmap at all.
constexpr int StripCell = 18;
bool StripWanted = false;
TBitmap* StripBitmap = nullptr;

// The strip is read when a box first measures or paints itself: start-up initialises the unit long
// before any box shows. Null before InitializeCheckBoxStrip and after FinalizeCheckBoxStrip.
TBitmap* Strip() {
    // The flag is tested too, so that a box painted after FinalizeCheckBoxStrip does not bring the
    // strip back to life.
    if (!StripBitmap && StripWanted) {
        StripBitmap = new TBitmap;
        // A failure to load leaves the strip empty: the boxes then show no picture.
        if (HBITMAP B = LoadBitmap(HInstance, QStringLiteral("CHECKBOX"))) StripBitmap->SetHandle(B);
    }
    return StripBitmap;
}

}  // namespace

void InitializeCheckBoxStrip() { StripWanted = true; }

void FinalizeCheckBoxStrip() {
    delete StripBitmap;
    StripBitmap = nullptr;
    StripWanted = false;
}

TBitmap* CheckBoxStrip() { return Strip(); }

int CheckBoxStripStyles() {
    TBitmap* S = Strip();
    // An empty bitmap must leave here, because its height of 0 would be the divisor below.
    if (!S || S->Empty()) return 0;
    // Cells are square and four make a style, so a strip 18 high and 1008 wide holds 1008 / 72 =
    // 14 styles.
    return S->Width() / (S->Height() * 4);
}

// ---- TQVCustomExtCheckBox ----

BEGIN_CLASS(TQVCustomExtCheckBox, TCustomControl)
END_CLASS

BEGIN_MESSAGE_MAP(TQVCustomExtCheckBox, TCustomControl)
    MESSAGE_HANDLER(WM_KEYUP, WMKeyUp)
    MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd)
    MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged)
    MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
    MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged)
    MESSAGE_HANDLER(WM_SETFOCUS, WMSetFocus)
    MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus)
END_MESSAGE_MAP

TQVCustomExtCheckBox::TQVCustomExtCheckBox(TComponent* AOwner)
    : TCustomControl(AOwner), FGlyphChecked(std::make_unique<TBitmap>()),
      FGlyphUnChecked(std::make_unique<TBitmap>()) {
    FWidth = 100;
    FHeight = 17;
    FTabStop = true;
    // With double clicks enabled, a fast second press arrives in DblClick, which has to toggle as
    // well.
    FControlStyle.Include(csDoubleClicks);
    FControlStyle.Include(csClickEvents);
}

TQVCustomExtCheckBox::~TQVCustomExtCheckBox() = default;

// A change made by code raises OnClick here. During Click the flag FFromClick holds it back,
// because the inherited Click reports that change.
void TQVCustomExtCheckBox::SetChecked(bool Value) {
    if (FChecked == Value) return;
    FChecked = Value;
    Invalidate();
    if (!FFromClick) OnClick(this);
}

void TQVCustomExtCheckBox::SetAlignment(TQVCBAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}

// The count is raised to at least 1 because std::clamp needs a low bound not above the high one.
// Without a loaded strip the value therefore becomes 1.
void TQVCustomExtCheckBox::SetStyle(Integer Value) {
    const int Styles = std::max(CheckBoxStripStyles(), 1);
    FStyle = std::clamp(Value, 1, Styles);
    Invalidate();
}

// The bitmap object itself stays for the life of the box. Null only empties it, and an empty
// bitmap means that the strip is used for this state.
void TQVCustomExtCheckBox::SetGlyphChecked(TBitmap* Value) {
    if (Value) FGlyphChecked->Assign(Value);
    else FGlyphChecked->SetSize(0, 0);
    AdjustSize();
}

void TQVCustomExtCheckBox::SetGlyphUnChecked(TBitmap* Value) {
    if (Value) FGlyphUnChecked->Assign(Value);
    else FGlyphUnChecked->SetSize(0, 0);
    AdjustSize();
}

// Both states are measured, so toggling never shifts the caption. With a checked bitmap of 24 x
// 20, no unchecked one and a strip of 18, the result is 24 x 20.
TSize TQVCustomExtCheckBox::GlyphBoxSize() const {
    TBitmap* S = Strip();
    const int Cell = S ? S->Height() : StripCell;
    const int CW = FGlyphChecked->Empty() ? Cell : FGlyphChecked->Width();
    const int CH = FGlyphChecked->Empty() ? Cell : FGlyphChecked->Height();
    const int UW = FGlyphUnChecked->Empty() ? Cell : FGlyphUnChecked->Width();
    const int UH = FGlyphUnChecked->Empty() ? Cell : FGlyphUnChecked->Height();
    return TSize(std::max(CW, UW), std::max(CH, UH));
}

TRect TQVCustomExtCheckBox::PictureSource(bool& Own) const {
    TBitmap* G = FChecked ? FGlyphChecked.get() : FGlyphUnChecked.get();
    Own = !G->Empty();
    if (Own) return TRect(0, 0, G->Width(), G->Height());
    TBitmap* S = Strip();
    const int H = S ? S->Height() : StripCell;
    // Bit 0 is the checked state and adding 2 selects the disabled pair. Style 2, checked and
    // disabled gives cell 3, whose left edge is 18 * (3 + 8 - 4) = 126.
    const int Cell = (FChecked ? 1 : 0) + (Enabled() ? 0 : 2);
    const int X = StripCellLeft(H, Cell, FStyle);
    return TRect(X, 0, X + H, H);
}

// Fits the control to picture and caption. A caption 60 wide and 13 high beside an 18 pixel cell
// gives a width of 82 and a height of max(18, 15) = 18.
void TQVCustomExtCheckBox::AdjustSize() {
    // Measured on the screen: the box may have no window yet.
    HDC Dc = GetDC(nullptr);
    TCanvas C;
    C.SetHandle(Dc);
    C.Font()->Assign(Font());
    const TSize G = GlyphBoxSize();
    const int TH = C.TextHeight(QStringLiteral("Wg"));
    const int TW = C.TextWidth(Caption());
    // The canvas has to let go of the screen DC before it is released, or it would keep a dead
    // handle.
    C.SetHandle(nullptr);
    ReleaseDC(nullptr, Dc);
    SetBounds(Left(), Top(), TW + G.cx + 4, std::max(G.cy, TH + 2));
}

// Everything is drawn into a buffer and copied to the window in one step. WMEraseBkgnd suppresses
// the background erase, so the buffer has to cover the whole control.
void TQVCustomExtCheckBox::Paint() {
    TBitmap Buffer;
    Buffer.SetSize(Width(), Height());
    TCanvas* B = Buffer.Canvas();
    B->Brush()->SetColor(Color());
    B->FillRect(TRect(0, 0, Width(), Height()));
    const TSize G = GlyphBoxSize();
    const int GTop = (Height() - G.cy) / 2;
    // The alignment names the side of the caption, not of the box: cbaRightJustify puts the box at
    // the left edge.
    const TRect Box = FAlignment == cbaRightJustify ? TRect(0, GTop, G.cx, GTop + G.cy)
                                                    : TRect(Width() - G.cx, GTop, Width(), GTop + G.cy);
    bool Own = false;
    const TRect Src = PictureSource(Own);
    TBitmap* Pic = Own ? (FChecked ? FGlyphChecked.get() : FGlyphUnChecked.get()) : Strip();
    if (Pic && !Pic->Empty()) {
        // The glyph box has the larger size of the two pictures, so a smaller one is centred in
        // it.
        const int X = Box.Left + (Box.Width() - Src.Width()) / 2;
        const int Y = Box.Top + (Box.Height() - Src.Height()) / 2;
        B->Brush()->SetColor(Color());
        // Fuchsia pixels of the picture are replaced by the brush colour, which was just set to
        // the control's own colour.
        B->BrushCopy(TRect(X, Y, X + Src.Width(), Y + Src.Height()), Pic, Src, clFuchsia);
    }
    B->Font()->Assign(Font());
    const int TW = B->TextWidth(Caption());
    const int TH = B->TextHeight(Caption()) + 1;
    TRect R;
    if (FAlignment == cbaRightJustify) {
        R = TRect(G.cx + 2, (Height() - TH) / 2, G.cx + TW + 6, (Height() - TH) / 2 + TH);
    } else {
        // The right end stops 2 pixels before the glyph box, so a long caption is cut instead of
        // running into the picture.
        R = TRect(0, (Height() - TH) / 2 - 2, std::min(TW + 2, Width() - G.cx - 2), (Height() - TH) / 2 + TH + 2);
    }
    // The rectangle can exceed the control. With an 18 pixel box and a caption of 60, the right
    // edge is 84, while AdjustSize made the control 82 wide.
    R = TRect(std::max(R.Left, 0), std::max(R.Top, 0), std::min(R.Right, Width()), std::min(R.Bottom, Height()));
    TRect Text(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
    B->Brush()->SetStyle(bsClear);
    if (Enabled()) {
        B->TextRect(Text, Text.Left, Text.Top, Caption());
    } else {
        // A disabled caption is drawn twice, white and one pixel lower right first, then grey over
        // it, which gives the engraved look.
        B->Font()->SetColor(clWhite);
        B->TextRect(TRect(Text.Left + 1, Text.Top + 1, Text.Right + 1, Text.Bottom + 1), Text.Left + 1, Text.Top + 1,
                    Caption());
        B->Font()->SetColor(TColor(0x808080));
        B->TextRect(Text, Text.Left, Text.Top, Caption());
    }
    B->Brush()->SetStyle(bsSolid);
    if (HandleAllocated() && Focused() && !Caption().isEmpty()) B->DrawFocusRect(R);
    Canvas()->Draw(0, 0, &Buffer);
}

// A read-only box keeps its state but still runs the inherited Click and takes the focus.
void TQVCustomExtCheckBox::Click() {
    if (!FReadOnly) {
        FFromClick = true;
        SetChecked(!FChecked);
        FFromClick = false;
    }
    TCustomControl::Click();
    if (CanFocus()) SetFocus();
}

void TQVCustomExtCheckBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TQVCustomExtCheckBox::DblClick() {
    // Each press of a double click toggles.
    Click();
    TCustomControl::DblClick();
}

void TQVCustomExtCheckBox::WMKeyUp(TMessage& M) {
    // The toggle waits for the key to be released, so the repeated key-down messages of a held
    // space bar do not make it flicker.
    if (M.WParam == VK_SPACE) Click();
    INHERITED_MESSAGE(M);
}

void TQVCustomExtCheckBox::KeyDown(Word& Key, TShiftState Shift) {
    if (Key == VK_F1) {
        HandleHintHelpKey(this, Key);
        Key = 0;
        return;
    }
    TCustomControl::KeyDown(Key, Shift);
}

void TQVCustomExtCheckBox::WMEraseBkgnd(TMessage& M) { M.Result = 1; }

void TQVCustomExtCheckBox::CMTextChanged(TMessage& M) {
    INHERITED_MESSAGE(M);
    // Without a window the size stays as it was set, and only a repaint is requested.
    if (HandleAllocated()) AdjustSize();
    Invalidate();
}

void TQVCustomExtCheckBox::CMFontChanged(TMessage& M) {
    INHERITED_MESSAGE(M);
    AdjustSize();
}

void TQVCustomExtCheckBox::CMEnabledChanged(TMessage& M) {
    INHERITED_MESSAGE(M);
    Invalidate();
}

void TQVCustomExtCheckBox::WMSetFocus(TMessage& M) {
    INHERITED_MESSAGE(M);
    Invalidate();
}

void TQVCustomExtCheckBox::WMKillFocus(TMessage& M) {
    INHERITED_MESSAGE(M);
    Invalidate();
}

// ---- Bound image check box ----

namespace {

// The caption is set here because ApplyFieldBasics covers only hint, help context, visibility and
// enabled state.
void ApplyBooleanSettings(TControl* C, TCustomBooleanField* F) {
    C->SetCaption(F->Caption());
    ApplyFieldBasics(C, F);
}

}  // namespace

BEGIN_CLASS(TQVDBExtCheckBox, TQVCustomExtCheckBox)
    PROPERTY("QVField", &TQVDBExtCheckBox::QVField, &TQVDBExtCheckBox::SetQVField)
    PROPERTY("SetFieldDataAfterClick", &TQVDBExtCheckBox::SetFieldDataAfterClick,
             &TQVDBExtCheckBox::SetSetFieldDataAfterClick) DEFAULT(false)
    PROPERTY("Checked", &TQVDBExtCheckBox::Checked, &TQVDBExtCheckBox::SetChecked) DEFAULT(false)
    PROPERTY("Alignment", &TQVDBExtCheckBox::Alignment, &TQVDBExtCheckBox::SetAlignment) DEFAULT(cbaRightJustify)
    PROPERTY("Style", &TQVDBExtCheckBox::Style, &TQVDBExtCheckBox::SetStyle) DEFAULT(1)
    PROPERTY("GlyphChecked", &TQVDBExtCheckBox::GlyphChecked, &TQVDBExtCheckBox::SetGlyphChecked)
    PROPERTY("GlyphUnChecked", &TQVDBExtCheckBox::GlyphUnChecked, &TQVDBExtCheckBox::SetGlyphUnChecked)
    PROPERTY("AllowAllUp", &TQVDBExtCheckBox::AllowAllUp, &TQVDBExtCheckBox::SetAllowAllUp) DEFAULT(true)
END_CLASS

TQVDBExtCheckBox::TQVDBExtCheckBox(TComponent* AOwner) : TQVCustomExtCheckBox(AOwner) {}

TQVDBExtCheckBox::~TQVDBExtCheckBox() {
    if (FField) FField->DetachControl(this);
}

// Also the way out when the field dies: FieldDropped passes null, and Reload then clears state,
// caption and help context.
void TQVDBExtCheckBox::SetQVField(TCustomBooleanField* Value) {
    if (FField == Value) return;
    if (FField) FField->DetachControl(this);
    FField = Value;
    if (Value) Value->AttachControl(this);
    Reload();
}

void TQVDBExtCheckBox::Reload() {
    if (FUpdating) return;
    // SetChecked can raise OnClick, and the flag stops a handler from writing the half-loaded
    // state back. It must be down again before ApplyFieldSettings, which returns at once while it
    // is up.
    FUpdating = true;
    SetChecked(FField ? FField->GetAsBoolean() : false);
    FUpdating = false;
    if (!FField) {
        SetCaption(String());
        SetHelpContext(0);
        return;
    }
    ApplyFieldSettings();
}

void TQVDBExtCheckBox::ApplyFieldSettings() {
    if (FUpdating || !FField) return;
    ApplyBooleanSettings(this, FField);
    FReadOnly = FField->ReadOnly();
    Invalidate();
}

// While the field takes the value it may refresh its controls, and the flag makes the resulting
// Reload do nothing. It is reset on an exception too, or the box would ignore its field from then
// on.
void TQVDBExtCheckBox::SetFieldData() {
    if (!FField || FUpdating) return;
    FUpdating = true;
    try {
        FField->SetAsBoolean(FChecked);
    } catch (...) {
        FUpdating = false;
        throw;
    }
    FUpdating = false;
}

void TQVDBExtCheckBox::Click() {
    TQVCustomExtCheckBox::Click();  // OnClick first, then the field
    // Without this option the value reaches the field only when SetFieldData is called, for
    // example through FieldWriteBack.
    if (FAfterClick) SetFieldData();
}

// ---- Bound radio button ----

BEGIN_CLASS(TQVDBRadioButton, TRadioButton)
    PROPERTY("QVField", &TQVDBRadioButton::QVField, &TQVDBRadioButton::SetQVField)
    PROPERTY("SetFieldDataAfterClick", &TQVDBRadioButton::SetFieldDataAfterClick,
             &TQVDBRadioButton::SetSetFieldDataAfterClick) DEFAULT(false)
END_CLASS

BEGIN_MESSAGE_MAP(TQVDBRadioButton, TRadioButton)
END_MESSAGE_MAP

TQVDBRadioButton::TQVDBRadioButton(TComponent* AOwner) : TRadioButton(AOwner) {}

TQVDBRadioButton::~TQVDBRadioButton() {
    if (FField) FField->DetachControl(this);
}

void TQVDBRadioButton::SetQVField(TCustomBooleanField* Value) {
    if (FField == Value) return;
    if (FField) FField->DetachControl(this);
    FField = Value;
    if (Value) Value->AttachControl(this);
    Reload();
}

void TQVDBRadioButton::Reload() {
    if (FUpdating) return;
    FUpdating = true;
    // Clicks are switched off around SetChecked, so that loading a value from the field does not
    // count as a user's click.
    FClicksDisabled = true;
    SetChecked(FField ? FField->GetAsBoolean() : false);
    FClicksDisabled = false;
    FUpdating = false;
    if (!FField) {
        SetCaption(String());
        SetHelpContext(0);
        return;
    }
    ApplyFieldSettings();
}

void TQVDBRadioButton::ApplyFieldSettings() {
    if (!FUpdating && FField) ApplyBooleanSettings(this, FField);
}

void TQVDBRadioButton::SetFieldData() {
    if (!FField || FUpdating) return;
    FUpdating = true;
    try {
        FField->SetAsBoolean(Checked());
    } catch (...) {
        FUpdating = false;
        throw;
    }
    FUpdating = false;
}

void TQVDBRadioButton::Click() {
    TRadioButton::Click();
    // The test of FUpdating repeats the one in SetFieldData: a click that arises during Reload
    // must not be written back.
    if (FAfterClick && !FUpdating) SetFieldData();
}

void TQVDBRadioButton::KeyDown(Word& Key, TShiftState Shift) {
    if (Key == VK_F1) {
        HandleHintHelpKey(this, Key);
        // The key is cleared so that it counts as handled, and the inherited handler is skipped.
        Key = 0;
        return;
    }
    TRadioButton::KeyDown(Key, Shift);
}
